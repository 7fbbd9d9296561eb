// The name links of a SQLite database checked against the items themselves: every piece of every
// linked field (cut at ",", "(", ")" and line breaks, trimmed of spaces) linked to its row and
// field, no other link, each table's names holding at least the pieces its rows hold (a name no
// row holds any more may stay, linked to nothing), and the full-text table of the names in step
// with them, and each name's stored count of links in a field as many as its links there.
// Worked out here on its own, not by the program's SQL.
#pragma once

#include <QString>
#include <QStringList>

class tConexion;

// The pieces of a field's text as the links hold them, each once.
QStringList Piezas_Prueba(const QString& Texto);
// Empty when the links match the items; otherwise what differs, line by line.
QString Diferencias_Enlaces(tConexion& Conexion);
