// The spell checker's logging category, quiet unless turned on (QT_LOGGING_RULES="tevo.spell=true").
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcOrtografia)
