// The grid layer's one logging category, quiet unless turned on (QT_LOGGING_RULES="tevo.grid=true").
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcGrid)
