#include "platform/db/LogBd.h"
Q_LOGGING_CATEGORY(lcBd, "tevo.db", QtWarningMsg)
