// The database layer's one logging category, quiet unless turned on (QT_LOGGING_RULES="tevo.db=true").
#pragma once
#include <QLoggingCategory>
Q_DECLARE_LOGGING_CATEGORY(lcBd)
// The trace of the server connections, when the connection settings ask for it: each call's
// name and duration, never its statement, values or credentials. Off until Fijar_Traza_Bd.
Q_DECLARE_LOGGING_CATEGORY(lcTrazaBd)
void Fijar_Traza_Bd(bool Activa);
