// The single-user engine: one SQLite file. Our upper(), lower() and TEVO_NOCASE collation are
// registered on the connection so that names compare with the Spanish accented capitals; LIKE
// is case-sensitive as on PostgreSQL; a busy file is waited for (retries x wait) before the
// table-locked error.
#pragma once
#include "platform/db/Conexion.h"

#include <QHash>
#include <deque>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Our upper(), lower() and the TEVO_NOCASE collation (a-z and the Spanish accented letters) on a
// SQLite connection. Every connection that writes an indexed name must use exactly these, or the
// case-insensitive indexes of the file would be ordered two different ways.
void Registrar_Funciones_Texto(sqlite3* Bd);

// The file that the rollback journal beside the SQLite file Fichero names as its super-journal
// (the journal of one transaction across several database files), or empty. Rolling such a
// journal back makes the engine delete the file it names, wherever that is; this program never
// runs such a transaction, so a journal that names one came from elsewhere.
QString Super_Diario_Sqlite(const QString& Fichero);

// Whether SQLite sorts the statement's rows in a temporary b-tree (an order no index serves), as
// its query plan says; false for a statement with a LIMIT, and on any other engine.
bool Ordena_En_Temporal_Sqlite(tConexion& Conexion, const QString& Sql);

// Passes over up to N rows of a reader of this engine without reading their values; how many
// there were. -1 when the reader is not one of SQLite's.
qint64 Saltar_Filas_Sqlite(tLectorFilas& Lector, qint64 N);

// One row a write changed, as SQLite's update hook reported it.
struct tFilaEscrita {
    enum tOperacion { Insercion, Cambio, Borrado };
    tOperacion Operacion;
    QString Tabla;  // as the statement named it (lower case compares)
    qint64 Rowid;
};

// The rows written on the connection while its generation went from Desde to Hasta, when SQLite
// vouched for every one of them (see tConexionSqlite::Filas_Escritas); false otherwise and on any
// other engine.
bool Filas_Escritas_Sqlite(tConexion& Conexion, quint64 Desde, quint64 Hasta, std::vector<tFilaEscrita>& Filas);

// The table (of the main schema) whose rowid column Columna of the statement's rows is, as its
// INTEGER PRIMARY KEY; empty when it is not such a column, and on any other engine.
QString Tabla_De_Rowid_Sqlite(tConexion& Conexion, const QString& Sql, int Columna);

// Whether SQLite reads the statement's rows in the rowid order of the table it names: its plan a
// plain scan of that table alone, with no index and nothing sorted. False on any other engine.
bool Lee_En_Orden_De_Rowid_Sqlite(tConexion& Conexion, const QString& Sql, const QString& Tabla);

// Pages of a file on a fixed disk of this machine are read from the system's cache of the file,
// mapped, instead of being copied one by one into the engine's own small cache: a list filtered
// or counted over a million rows reads two to three times faster. The system keeps those pages;
// they stay the file's and are given back under memory pressure. Elsewhere (a share, a stick, a
// disk of unknown kind) a read error of a mapped file would stop the program at once instead of
// reaching the user as an error, so there pages are read as before. Every connection of the
// program to a file is set so.
void Leer_Mapeado(sqlite3* Db, const QString& Fichero);

class tConexionSqlite : public tConexion {
   public:
    // Opens (creating when Crear) the file; Espera_Ms is the busy time-out.
    tConexionSqlite(const QString& Fichero, int Espera_Ms, bool Crear);
    ~tConexionSqlite() override;
    tMotor Motor() const override { return tMotor::Sqlite; }
    qint64 Ejecutar(const QString& Sql, const QVariantList& Parametros = {}) override;
    qint64 Ejecutar_Preparada(const QString& Sql, const QVariantList& Parametros) override;
    std::unique_ptr<tLectorFilas> Abrir_Lector(const QString& Sql, const QVariantList& Parametros, qint64 Desde,
                                               qint64 Maximo) override;
    QVariant Insertar(const QString& Sql, const QVariantList& Parametros, const QString& Campo_Clave) override;
    bool Intentar_Bloqueo(const QString&, qint64) override { return true; }
    void Liberar_Bloqueo(const QString&, qint64) override {}
    QStringList Tablas() override;
    // Whether a transaction is open on this connection (begun and not yet ended).
    bool En_Transaccion() const;
    sqlite3* Manejador() const { return m_db; }
    // Whether SQLite sorts the statement's rows in a temporary b-tree (see the free function
    // below); the answer is kept per statement text until the file changes.
    bool Ordena_En_Temporal(const QString& Sql);
    const QString& Fichero() const { return m_fichero; }
    // Prepared selects kept for the next open of the same text; how many wait now.
    int Sentencias_Guardadas() const;

    // The kept prepared selects (see Tomar_Sentencia); shared with the readers that hold one, so
    // that a reader outliving the connection finalizes its statement itself.
    struct tSentenciasGuardadas;

    // The rows each write on this connection changed, so that what was read before it can be
    // carried over it instead of read again. A write is vouched for only when SQLite's update
    // hook reported every row it changed: a plain INSERT, UPDATE or DELETE that succeeded, with
    // as many rows reported as SQLite counted, few of them, no REPLACE, no rollback, no trigger
    // nor REPLACE constraint on a table written, no view in the file and no foreign key actions.
    // False when any write from generation Desde to Hasta was not (or is too old to be
    // remembered).
    bool Filas_Escritas(quint64 Desde, quint64 Hasta, std::vector<tFilaEscrita>& Filas);
    // At most this many rows in one write are followed; a larger one is not vouched for.
    static constexpr size_t kMaximoFilasSeguidas = 64;

   private:
    struct tEscrituraSeguida {
        quint64 Generacion;  // the connection's generation the write moved it to
        bool Conocida;
        std::vector<tFilaEscrita> Filas;
    };
    void Instalar_Seguimiento();
    void Empezar_Seguimiento();
    // After the statement ran (Ok) or failed: moves the generation when it may have written, and
    // keeps what the hook saw of it.
    void Terminar_Seguimiento(const QString& Sql, sqlite3_stmt* St, bool Ok);
    static void Hook_Fila(void* Yo, int Operacion, const char* Bd, const char* Tabla, long long Rowid);
    std::deque<tEscrituraSeguida> m_escrituras;  // the last writes, oldest first
    std::vector<tFilaEscrita> m_filas_hook;      // rows reported while the statement runs
    bool m_hook_desbordado = false;              // more rows than are followed
    bool m_rollback = false;                     // a transaction was rolled back
    bool m_sin_transaccion = true;               // the statement began outside a transaction
    qint64 m_cambios_totales = 0;                // sqlite3_total_changes64 after the last statement
    // The last answer of Filas_Escritas on whether the file lets the tables written be vouched
    // for, with the connection's generation and the file's data version it was given at.
    struct tAjeno {
        bool Valido = false;
        quint64 Generacion = 0;
        unsigned int Version = 0;
        QStringList Tablas;  // lower case, sorted
        bool Ajeno = false;
    };
    tAjeno m_ajeno;
    // A prepared statement for the select (taken from those kept, or prepared now), with its
    // columns when they were kept with it (null: to be read from the statement). A taken
    // statement belongs to its reader alone until it gives it back.
    sqlite3_stmt* Tomar_Sentencia(const QString& Sql, std::shared_ptr<const std::vector<tColumna>>& Columnas);
    // A statement that changes the schema makes every kept statement's columns stale.
    void Olvidar_Sentencias_Si_Estructura(const QString& Sql);
    // Runs a prepared statement to its end with the values bound.
    qint64 Correr(const QString& Sql, sqlite3_stmt* St, const QVariantList& Parametros);

    sqlite3* m_db = nullptr;
    // The statements of Ejecutar_Preparada, by text; finalized before the connection closes.
    QHash<QString, sqlite3_stmt*> m_preparadas;
    std::shared_ptr<tSentenciasGuardadas> m_sentencias;
    QString m_fichero;
    QHash<QString, bool> m_planes;  // statement text -> sorts in a temporary b-tree
    unsigned int m_version_planes = 0;
};
