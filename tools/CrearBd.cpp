// Creating the collection database on SQLite and PostgreSQL.
#include "tools/CrearBd.h"

#include "data/EstructuraBd.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The byte at position i with the folding applied. The Spanish accented capitals are the two-byte
// sequences C3 81 (Á), C3 89 (É), C3 8D (Í), C3 93 (Ó), C3 9A (Ú), C3 9C (Ü), C3 91 (Ñ); their
// small letters differ only by 0x20 in the second byte. 0xC3 is never a continuation byte, so a
// byte after it is its continuation.
unsigned char Plegado(const unsigned char* s, int i) {
    const unsigned char c = s[i];
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (i > 0 && s[i - 1] == 0xC3) {
        switch (c) {
            case 0x81: case 0x89: case 0x8D: case 0x93: case 0x9A: case 0x9C: case 0x91: return c + 0x20;
            default: break;
        }
    }
    return c;
}

int Colacion(void*, int na, const void* a, int nb, const void* b) {
    return Comparar_Sin_Mayusculas(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

}  // namespace

int Comparar_Sin_Mayusculas(const char* a, int na, const char* b, int nb) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        const unsigned char p = Plegado(x, i), q = Plegado(y, i);
        if (p != q) return p < q ? -1 : 1;
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

bool Registrar_Colacion_Sqlite(sqlite3* Bd) {
    return sqlite3_create_collation_v2(Bd, NOMBRE_COLACION_BD, SQLITE_UTF8, nullptr, Colacion, nullptr) == SQLITE_OK;
}

bool Ejecutar_Sqlite(sqlite3* Bd, const QStringList& Sentencias, QString* Error) {
    auto Ejecutar = [&](const QString& s) {
        char* msg = nullptr;
        if (sqlite3_exec(Bd, s.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        if (Error) *Error = QString::fromUtf8(msg ? msg : "unknown error") + QLatin1String("\nin: ") + s;
        sqlite3_free(msg);
        return false;
    };
    if (!Ejecutar(QStringLiteral("BEGIN"))) return false;
    for (const QString& s : Sentencias)
        if (!Ejecutar(s)) {
            sqlite3_exec(Bd, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    return Ejecutar(QStringLiteral("COMMIT"));
}

bool Ejecutar_Postgres(pg_conn* Conexion, const QStringList& Sentencias, QString* Error) {
    auto Ejecutar = [&](const QString& s) {
        PGresult* r = PQexec(Conexion, s.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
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
    if (!Registrar_Colacion_Sqlite(Bd)) {
        if (Error) *Error = QStringLiteral("cannot register the collation %1").arg(QLatin1String(NOMBRE_COLACION_BD));
        return false;
    }
    return Ejecutar_Sqlite(Bd, Sentencias_Crear_Bd(MotorBd::SQLite), Error);
}

bool Crear_Esquema_Postgres(pg_conn* Conexion, QString* Error) {
    return Ejecutar_Postgres(Conexion, Sentencias_Crear_Bd(MotorBd::PostgreSQL), Error);
}
