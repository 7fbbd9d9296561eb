// The SQL-dialect adapter: the system's SQL gets its engine meaning on SQLite and PostgreSQL.
//  - select ... into "\memory\X": a temporary table (dropped first, as the engine overwrote it);
//    "\memory\X" elsewhere names that temporary table;
//  - SUBSTRING(x FROM a FOR b) on SQLite becomes substr(x, a, b);
//  - x = NULL and x <> NULL are null tests;
//  - comparisons keep the two-valued rule: NULL equals only NULL and sorts below every value,
//    so "fPrestado <> True" and "not (VecesVista > 0)" take rows where the field is NULL; only
//    comparisons whose result would differ are rewritten, so indexes still serve = and ranges;
//    PostgreSQL sorts NULLs first ascending, as SQLite does;
//  - "x COLLATE TEVO_NOCASE" (compared or sorted without regard to case, accents sorting with
//    their letters) is Clave_Sin_Caso_Postgres(x) on PostgreSQL, the expression its
//    case-insensitive indexes are built on;
//  - True/False and date-time literals ("2009-03-05 01:02:03 pm") written each engine's way.
// Values reach SQL text only through Literal_Texto (or as bound "?" parameters).
#pragma once
#include "platform/db/TiposCampo.h"
#include <QStringList>

namespace Dialecto {
struct tTraduccion {
    QStringList Previas;  // statements to run first (dropping an old memory table)
    QString Sql;
};
tTraduccion Traducir(const QString& Sql, tMotor Motor);

// A text as a single-quoted SQL literal: every quote doubled (PostgreSQL runs with
// standard_conforming_strings, so backslashes are plain characters).
QString Literal_Texto(const QString& Texto);
// A text for use inside LIKE '...' ESCAPE '\': its own % _ and \ match only themselves.
QString Escapar_Like(const QString& Texto);
// "?" placeholders outside literals become $1, $2, ... for libpq.
QString Parametros_Postgres(const QString& Sql);
// Whether the statement already limits its rows at the outer level.
bool Tiene_Limit(const QString& Sql);
// Whether the statement puts a condition on its rows at the outer level (a WHERE of a sub-select
// or inside a literal does not count).
bool Tiene_Where(const QString& Sql);
// The statement without its outer ORDER BY, for counting its rows: the order does not change
// how many rows there are, and sorting a large result only to count it costs a full sort.
// Unchanged when the order is followed by LIMIT or OFFSET (then it picks the rows).
QString Sin_Orden(const QString& Sql);
// An ORDER BY list (without the words "order by") made total by the key column: rows that sort
// alike on the list's keys keep one order from one statement to the next (PostgreSQL gives no
// order to ties, so a row could show on two pages of a list read window by window, and another
// on none). The key follows the last key's direction, so that an index read backwards still
// serves the order on SQLite (its indexes end with the row id). Unchanged when the key is
// already in the list, or the list is more than names, each as name [COLLATE x] [ASC|DESC].
QString Orden_Con_Clave(const QString& Orden, const QString& Clave);
// PostgreSQL's expression ordering Expresion as SQLite's TEVO_NOCASE collation does (letters
// without accents first, then capitals with them); equal only when equal in capitals.
QString Clave_Sin_Caso_Postgres(const QString& Expresion);
// Name of the temporary table standing for "\memory\X".
QString Tabla_Memoria(const QString& X);

// Column type for DDL, so both engines report the same field types and sizes back.
QString Tipo_Sql(tTipoCampo Tipo, int Tamano, tMotor Motor);
// A unique index on a name that refuses the same name in other capitals (accented ones too).
QString Indice_Unico_Sin_Caso(const QString& Indice, const QString& Tabla, const QString& Campo, tMotor Motor);
}  // namespace Dialecto
