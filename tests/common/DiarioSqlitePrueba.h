// A hot rollback journal beside a SQLite file, as a transaction across several database files
// leaves it when the process dies during its commit: a valid header, no pages, and the record
// that names the transaction's super-journal. The engine's roll-back of such a journal deletes
// the file it names (relative names from the current folder), unless another journal still
// points to that file.
#pragma once

#include <QByteArray>
#include <QString>

// Writes "<Bd>-journal" naming Super; the database Bd must exist (its page size and page count
// go into the header, so the roll-back leaves its pages as they are). False when it cannot.
bool Escribir_Diario_Con_Super(const QString& Bd, const QByteArray& Super);
