// SQL text of the data layer: dates and texts written as literals, filters joined, and the
// parts of a query's SQL lines (its where and order by lines, the table it reads). A value
// typed by the user reaches SQL text only through Comillas_Sql.
#pragma once

#include <QDateTime>
#include <QString>

class tQuery;

// "yyyy-mm-dd"; callers put it between single quotes.
QString Fecha_Sql(const QDate& Fecha);
// Fecha_Sql, a blank and the time on the 12-hour clock: "2009-03-05 01:02:03 pm".
QString Fecha_Hora_Sql(const QDateTime& Fecha);

// Any text made safe between single quotes on both engines: every quote is doubled, always
// (a text holding "''" already is two quotes, not one written twice), and NUL characters,
// which neither engine keeps in a text, are dropped. PostgreSQL runs with
// standard_conforming_strings, so a backslash is a plain character there as it is in SQLite.
QString Comillas_Sql(const QString& Texto);
// Comillas_Sql between the quotes.
QString Literal_Sql(const QString& Texto);

// AND-joins Condicion to Filtro keeping the meaning of both: a blank condition leaves the
// filter alone, an empty filter becomes the condition; chained calls give "(a) and (b) and (c)",
// and a filter that is anything else is put in parentheses as a whole, so "(a) or (b)" joined
// with "c" gives "((a) or (b)) and (c)".
void Anadir_Filtro(const QString& Condicion, QString& Filtro);

// Index (from 0) of the first SQL line that, trimmed and lower-cased (Spanish capitals too),
// begins with "order by"; -1 when none.
int Linea_Order_By(const tQuery& Query);
// The same for a line that begins with "where ".
int Linea_Where(const tQuery& Query);
// The where line as stored without its first "where " (any case); empty when there is none.
QString Clausula_Where(const tQuery& Query);
// The lower-cased name that follows the word "from" in the query's SQL; empty without one.
QString Tabla_Sql(const tQuery& Query);
