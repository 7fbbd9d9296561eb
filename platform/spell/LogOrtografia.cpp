/*
 * Defines the spelling code's logging category, with warnings and above enabled by default.
 */
#include "platform/spell/LogOrtografia.h"
Q_LOGGING_CATEGORY(lcOrtografia, "tevo.spell", QtWarningMsg)
