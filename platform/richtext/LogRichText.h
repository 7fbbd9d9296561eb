// The rich-text layer's logging category, quiet unless turned on (QT_LOGGING_RULES="tevo.richtext=true").
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcRichText)
