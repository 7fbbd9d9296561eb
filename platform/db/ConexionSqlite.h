// The single-user engine: one SQLite file. Our upper(), lower() and TEVO_NOCASE collation are
// registered on the connection so that names compare with the Spanish accented capitals; LIKE
// is case-sensitive as on PostgreSQL; a busy file is waited for (retries x wait) before the
// table-locked error.
#pragma once
#include "platform/db/Conexion.h"

#include <QHash>

struct sqlite3;

// Our upper(), lower() and the TEVO_NOCASE collation (a-z and the Spanish accented letters) on a
// SQLite connection. Every connection that writes an indexed name must use exactly these, or the
// case-insensitive indexes of the file would be ordered two different ways.
void Registrar_Funciones_Texto(sqlite3* Bd);

// Whether SQLite sorts the statement's rows in a temporary b-tree (an order no index serves), as
// its query plan says; false for a statement with a LIMIT, and on any other engine.
bool Ordena_En_Temporal_Sqlite(tConexion& Conexion, const QString& Sql);

// Passes over up to N rows of a reader of this engine without reading their values; how many
// there were. -1 when the reader is not one of SQLite's.
qint64 Saltar_Filas_Sqlite(tLectorFilas& Lector, qint64 N);

class tConexionSqlite : public tConexion {
   public:
    // Opens (creating when Crear) the file; Espera_Ms is the busy time-out.
    tConexionSqlite(const QString& Fichero, int Espera_Ms, bool Crear);
    ~tConexionSqlite() override;
    tMotor Motor() const override { return tMotor::Sqlite; }
    qint64 Ejecutar(const QString& Sql, const QVariantList& Parametros = {}) override;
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

   private:
    sqlite3* m_db = nullptr;
    QString m_fichero;
    QHash<QString, bool> m_planes;  // statement text -> sorts in a temporary b-tree
    unsigned int m_version_planes = 0;
};
