// The sample records shipped with the data and their removal. A sample row that a record of the
// user's refers to (their book's language, the publisher of a collection they filled) stays and
// becomes an ordinary row, so that removing the samples never blanks a value of the user's. The
// basic lists (languages, countries, formats, ratings...) are never removed: databases made
// before they shipped as ordinary rows have them marked as samples, and lose the mark here.
#pragma once

#include <QString>
#include <QVector>

class tBaseDatos;

struct trTablaPrueba {
    QString Tabla;       // as the schema names it ("BdLibros")
    qint64 Filas = 0;    // sample rows that go
};

// What the removal would delete, table by table (only tables with rows to delete), in the
// schema's order; nothing is changed.
QVector<trTablaPrueba> Registros_Prueba_A_Borrar(tBaseDatos& Bd);

// Deletes the sample rows no record of the user's refers to, in one transaction (all or
// nothing: a failure undoes everything and raises). Gives what was deleted.
QVector<trTablaPrueba> Borrar_Registros_Prueba(tBaseDatos& Bd);

// The tables of the basic lists: they ship as ordinary rows and are never sample data.
bool Es_Lista_Basica(const QString& Tabla);
