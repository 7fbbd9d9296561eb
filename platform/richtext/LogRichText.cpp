/*
 * Defines the logging category lcRichText, which lets warnings and worse through by default.
 */
#include "platform/richtext/LogRichText.h"
Q_LOGGING_CATEGORY(lcRichText, "tevo.richtext", QtWarningMsg)
