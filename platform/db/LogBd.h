// The database layer's one logging category, quiet unless turned on (QT_LOGGING_RULES="tevo.db=true").
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcBd)
