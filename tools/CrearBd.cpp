// Creating the collection database on SQLite and PostgreSQL.
#include "tools/CrearBd.h"

#include "data/EstructuraBd.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/TextoEspanol.h"

#include <libpq-fe.h>
#include <sqlite3.h>

// na and nb are byte counts, so neither buffer needs a closing zero. Both are decoded from UTF-8
// before TextoEspanol orders them.
int Comparar_Sin_Mayusculas(const char* a, int na, const char* b, int nb) {
    return TextoEspanol::Comparar_Orden(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
}

// The engine's own text functions and collation: the generated file's indexes must be ordered
// exactly as the program will read them.
bool Registrar_Colacion_Sqlite(sqlite3* Bd) {
    Registrar_Funciones_Texto(Bd);
    return true;
}

bool Ejecutar_Sqlite(sqlite3* Bd, const QStringList& Sentencias, QString* Error) {
    auto Ejecutar = [&](const QString& s) {
        char* msg = nullptr;
        if (sqlite3_exec(Bd, s.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        // SQLite may fail without setting msg, hence the fallback text. The message is copied
        // before sqlite3_free releases it.
        if (Error) *Error = QString::fromUtf8(msg ? msg : "unknown error") + QLatin1String("\nin: ") + s;
        sqlite3_free(msg);
        return false;
    };
    if (!Ejecutar(QStringLiteral("BEGIN"))) return false;
    for (const QString& s : Sentencias)
        if (!Ejecutar(s)) {
            // Sent outside the lambda, so that Error keeps the message of the statement that
            // failed.
            sqlite3_exec(Bd, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    return Ejecutar(QStringLiteral("COMMIT"));
}

bool Ejecutar_Postgres(pg_conn* Conexion, const QStringList& Sentencias, QString* Error) {
    auto Ejecutar = [&](const QString& s) {
        PGresult* r = PQexec(Conexion, s.toUtf8().constData());
        // A statement that returns rows ends in PGRES_TUPLES_OK, so a SELECT in the list counts as
        // success too.
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // libpq ends its messages with a newline, so none is added before "in: ".
        if (!ok && Error) *Error = QString::fromUtf8(PQerrorMessage(Conexion)) + QLatin1String("in: ") + s;
        PQclear(r);
        return ok;
    };
    if (!Ejecutar(QStringLiteral("BEGIN"))) return false;
    for (const QString& s : Sentencias)
        if (!Ejecutar(s)) {
            PQclear(PQexec(Conexion, "ROLLBACK"));
            return false;
        }
    return Ejecutar(QStringLiteral("COMMIT"));
}

bool Crear_Esquema_Sqlite(sqlite3* Bd, QString* Error) {
    // SQLite can't create an index that names a collation the connection doesn't know, so
    // registration comes first.
    if (!Registrar_Colacion_Sqlite(Bd)) {
        if (Error) *Error = QStringLiteral("cannot register the collation %1").arg(QLatin1String(NOMBRE_COLACION_BD));
        return false;
    }
    // The version is set inside the same transaction, so a failed creation leaves neither tables
    // nor version.
    return Ejecutar_Sqlite(Bd,
                           Sentencias_Crear_Bd(MotorBd::SQLite)
                               << QStringLiteral("PRAGMA user_version = %1").arg(VERSION_INDICES_BD),
                           Error);
}

bool Crear_Esquema_Postgres(pg_conn* Conexion, QString* Error) {
    return Ejecutar_Postgres(Conexion, Sentencias_Crear_Bd(MotorBd::PostgreSQL), Error);
}
