/*
 * Defines both logging categories, silent below warnings, and the trace's runtime switch.
 */
#include "platform/db/LogBd.h"
Q_LOGGING_CATEGORY(lcBd, "tevo.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTrazaBd, "tevo.db.trace", QtWarningMsg)

void Fijar_Traza_Bd(bool Activa) { const_cast<QLoggingCategory&>(lcTrazaBd()).setEnabled(QtInfoMsg, Activa); }
