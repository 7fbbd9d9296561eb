// Rebuilding a damaged single-user database file: a new file made from every row that can still
// be read, the damaged file kept aside unchanged, and an account of the rows that were lost.
#pragma once

#include <QString>
#include <vector>

struct tFilasTabla {
    QString Tabla;
    qint64 Salvadas = 0;
    // Rows known to exist that could not be read; -1 when the table could not be read at all.
    qint64 Perdidas = 0;
    // Of the rows saved, those brought back from the file's pages by SQLite's own recovery
    // where the table's own structure could no longer lead to them.
    qint64 Recuperadas = 0;
    // The table's key counter: no record of it ever had a higher key, so there were at most
    // this many (0 when not known).
    qint64 Maximo = 0;
};

struct tResultadoReconstruccion {
    bool Hecha = false;         // the rebuilt file is in place
    QString Fichero;            // the database file
    QString Apartado;           // where the damaged file was kept
    std::vector<tFilasTabla> Tablas;
    QString Error;              // why the rebuild did not happen (the damaged file is where it was)
    // Why SQLite's page recovery could not help (empty when it ran).
    QString Recuperacion;
    // Records the page recovery found whose table could not be told: not put back.
    qint64 Sin_Tabla = 0;
    // The share of the pages the file's header announces that the file still holds (a cut file).
    double Parte_Presente = 1.0;
    bool Perdidas() const;
    // Records of the user's own were lost (not only the program's saved layouts or fixed lists,
    // which it makes again).
    bool Perdidas_Registros() const;
    // Little or nothing came back: none at all, fewer rows saved than lost, or well under half
    // of the file left.
    bool Poco_Salvado() const;
};

// The name of the page-table extension that lets the sqlite3 program's ".recover" read a damaged
// file, without its platform suffix; it lies beside the program.
inline constexpr char EXTENSION_PAGINAS_SQLITE[] = "tevo_paginas_sqlite";

// Whether the engine reports the file as damaged (not a database, or failing its check). A
// missing or sound file is not damaged.
bool Bd_Sqlite_Danada(const QString& Fichero);

// Builds a new file from the damaged one at Fichero: its own structure when that can still be read
// (otherwise the program's), every readable row with its key, then its indexes. The damaged file
// (and its journal) are renamed aside, never written. Nothing is changed when the new file cannot
// be completed.
tResultadoReconstruccion Reconstruir_Bd_Sqlite(const QString& Fichero);

// The account shown to the user, in the user's words: what was lost of each kind of record
// ("Books: 2 of 2 lost"), never the program's own tables.
QString Informe_Reconstruccion(const tResultadoReconstruccion& Resultado);
