// The grid layer's logging category; only warnings show unless the rules turn it on.
#include "platform/grid/LogGrid.h"
Q_LOGGING_CATEGORY(lcGrid, "tevo.grid", QtWarningMsg)
