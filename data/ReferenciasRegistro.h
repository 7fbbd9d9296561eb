// The records that refer to one row: before a lookup row, an author, a location or an item is
// deleted, the user is told how many records use it, so no key is left pointing nowhere without
// their yes.
#pragma once

#include <QString>
#include <QVector>

class tBaseDatos;

struct trReferencia {
    QString Tabla;   // the referring table, as the schema names it
    qint64 Registros = 0;
};

// Per referring table (in the schema's order, only tables with rows that refer to it): the rows
// whose fields hold the key Id of Tabla, through the fields the schema knows, and the loans and
// attachments that name it by function. A table referring to itself (a location's parent) is
// left out when Sin_Propia.
QVector<trReferencia> Referencias_Registro(tBaseDatos& Bd, const QString& Tabla, qint64 Id, bool Sin_Propia = false);

// "3 books and 1 magazine issue"; empty for none.
QString Texto_Referencias(const QVector<trReferencia>& Referencias);

// The deletion question for a row that records use: what uses it and what happens to them.
QString Texto_Borrar_Usado(const QString& Nombre, const QVector<trReferencia>& Referencias);
