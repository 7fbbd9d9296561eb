// The structure of every table of the collection database, described once and independently of
// the engine, and turned into the DDL of SQLite (single-user data file) or PostgreSQL (the
// multi-user server database). Names are written unquoted: PostgreSQL folds them to lower case,
// so anything that reads a field back by name compares without regard to case.
#pragma once

#include "base/CarpetaDatos.h"

#include <QString>
#include <QStringList>
#include <QVector>
// The multi-user database on the PostgreSQL server.
inline constexpr char NOMBRE_BD_MULTIUSUARIO[] = "ColeccionesTEVOMU";
// The SQLite collation of the case-insensitive indexes: a-z and the Spanish accented capitals
// (Á É Í Ó Ú Ü Ñ) fold to lower case; whoever opens the file must register it before writing.
inline constexpr char NOMBRE_COLACION_BD[] = "TEVO_NOCASE";
// One row per table with the structure version its columns correspond to (sTabla, Version).
inline constexpr char TABLA_VERSIONES_BD[] = "BdVersiones";
// The songs without an album (older data has 0 where a newer program leaves NULL): the songs
// window filters on this very text, which a partial index of the songs holds in title order. One
// comparison, not "pAlbum = NULL or pAlbum = 0": the album index would serve each half of that,
// and the engines then fetch the rows by album and sort them all before the first page.
inline constexpr char CONDICION_CANCIONES_SIN_ALBUM[] = "coalesce(pAlbum, 0) = 0";

// Version of the index set and of the order its case-insensitive indexes hold (accents sort
// with their letters since 1). A single-user file with an older one has every index rebuilt when
// it is opened (Poner_Al_Dia_Indices_Bd): an index ordered by an older collation would be read in
// the wrong order. Kept in the SQLite file as PRAGMA user_version.
inline constexpr int VERSION_INDICES_BD = 1;

enum class MotorBd { SQLite, PostgreSQL };

enum class TipoCampoBd {
    Autoincremento,  // integer key numbered by the engine
    Entero,
    Texto,           // text of at most `Tamano` characters
    Memo,            // text of any length
    Blob,
    Logico,
    Fecha,
    Hora,
    FechaHora,
    Real,            // floating point
    Moneda           // money: exact, four decimals
};

struct CampoBd {
    QString Nombre;
    TipoCampoBd Tipo = TipoCampoBd::Entero;
    int Tamano = 0;            // characters of a Texto field; 0 for every other type
    bool Requerido = false;    // NOT NULL
    QString Defecto;           // SQL literal of the default value, empty for none
    QString Tabla_Referencia;  // the table whose Id a p* field holds, empty when none
};

struct IndiceBd {
    QString Nombre;            // the design's index name ("IndNombre", "IndId", ...)
    QStringList Campos;
    bool Unico = false;
    bool Sin_Mayusculas = false;  // its text fields compare without regard to case or accents' case
    // A partial index: the condition of the rows it holds, in the program's SQL (the dialect
    // gives it each engine's meaning), written as the lists' filters write it, so that a list
    // filtered on it reads the index in its order; empty for every row.
    QString Condicion;
    // Made on the server only: its planner needs it where SQLite's is served by another index.
    bool Solo_Servidor = false;
};

struct TablaBd {
    QString Nombre;
    int Version = 1;           // structure version of this table's columns
    QString Clave;             // primary key field
    QVector<CampoBd> Campos;   // in the order of the table
    QVector<IndiceBd> Indices;

    const CampoBd* Campo(const QString& Nombre_Campo) const;  // case-insensitive; null when missing
};

// Every table of the collection database, server tables and BdVersiones included.
const QVector<TablaBd>& Tablas_Bd();
// The table of that name (case-insensitive), or null.
const TablaBd* Buscar_Tabla_Bd(const QString& Nombre);

// "sqlite" or "postgresql" (any case); false for any other text.
bool Motor_Bd_De_Texto(const QString& Texto, MotorBd* Motor);

// The column type of a field on the engine, e.g. VARCHAR(50), TEXT, BYTEA.
QString Tipo_Sql_Campo(const CampoBd& Campo, MotorBd Motor);
// The index name in the database: the table name, "_", the design's index name (index names
// are shared by all tables of a database on both engines).
QString Nombre_Indice_Sql(const TablaBd& Tabla, const IndiceBd& Indice);
// CREATE TABLE followed by its CREATE INDEX statements. An index on the primary key alone is
// served by the key and not created.
QStringList Sentencias_Crear_Tabla(const TablaBd& Tabla, MotorBd Motor);
// Every table and index, then the rows of BdVersiones: one statement per entry, no semicolons.
QStringList Sentencias_Crear_Bd(MotorBd Motor);
// The same as one script, each statement ended by ";" and a line break.
QString Ddl_Bd(MotorBd Motor);
