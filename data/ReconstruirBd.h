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
};

struct tResultadoReconstruccion {
    bool Hecha = false;         // the rebuilt file is in place
    QString Fichero;            // the database file
    QString Apartado;           // where the damaged file was kept
    std::vector<tFilasTabla> Tablas;
    QString Error;              // why the rebuild did not happen (the damaged file is where it was)
    bool Perdidas() const;
};

// Whether the engine reports the file as damaged (not a database, or failing its check). A
// missing or sound file is not damaged.
bool Bd_Sqlite_Danada(const QString& Fichero);

// Builds a new file from the damaged one at Fichero: its own structure when that can still be read
// (otherwise the program's), every readable row with its key, then its indexes. The damaged file
// (and its journal) are renamed aside, never written. Nothing is changed when the new file cannot
// be completed.
tResultadoReconstruccion Reconstruir_Bd_Sqlite(const QString& Fichero);

// The account shown to the user.
QString Informe_Reconstruccion(const tResultadoReconstruccion& Resultado);
