/*
 * Runs the engine's SQL on a PostgreSQL server through libpq and turns results, errors and values
 * into the engine's own types. A statement gets its "?" marks rewritten and its values turned into
 * libpq's parallel arrays, and a failed result becomes a tExcepcionBd with one of the engine's
 * codes. Selects come back whole in the client's memory and are handed out row by row. Calls that
 * may change data first have this thread's part-read readers finish and afterwards raise the
 * generation, so open results know to look again. A COPY is a three-step state on the connection,
 * and record locks are advisory locks numbered from the table's name.
 */
#include "platform/db/ConexionPostgres.h"

#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/LogBd.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <exception>
#include <QFile>
#include <algorithm>
#include <libpq-fe.h>

using namespace CodigosErrorBd;

namespace {
// Type oids of the server's built-in types.
enum : Oid {
    OID_BOOL = 16, OID_BYTEA = 17, OID_INT8 = 20, OID_INT2 = 21, OID_INT4 = 23, OID_TEXT = 25, OID_FLOAT4 = 700,
    OID_FLOAT8 = 701, OID_BPCHAR = 1042, OID_VARCHAR = 1043, OID_DATE = 1082, OID_TIME = 1083, OID_TIMESTAMP = 1114,
    OID_TIMESTAMPTZ = 1184, OID_NUMERIC = 1700
};

// Exact codes are compared first and class 08 (connection trouble) by its prefix. A state not
// listed gives ERROR_NINGUNO, which here means "no special code": the exception still carries the
// server's message and the raw SQLSTATE.
int Codigo_Sqlstate(const QByteArray& s, const QString& Mensaje) {
    if (s == "23505") return ERROR_CLAVE_DUPLICADA;
    if (s == "55P03") return ERROR_REGISTRO_BLOQUEADO;
    if (s == "40P01" || s == "40001") return ERROR_TABLA_BLOQUEADA;
    if (s == "42501") return ERROR_SIN_PRIVILEGIO;
    // The server uses these states both for a bad login and for a computer that pg_hba.conf does
    // not let in, so only the message can tell the two apart.
    if (s == "28P01" || s == "28000") return Mensaje.contains(QLatin1String("pg_hba")) ? ERROR_EQUIPO_NO_PERMITIDO
                                                                                       : ERROR_USUARIO_PASSWORD;
    if (s == "53300") return ERROR_MAXIMO_CONEXIONES;
    if (s == "57P03") return ERROR_SERVIDOR_NO_ACEPTA;
    if (s == "3D000") return ERROR_NO_CONECTA;
    if (s.startsWith("08") || s == "57P01" || s == "57P02") return ERROR_CONEXION_PERDIDA;
    if (s == "58030") return ERROR_ESCRITURA;
    if (s == "XX001" || s == "XX002") return ERROR_LECTURA;
    return ERROR_NINGUNO;
}

// With a null r the reason is taken from the connection, as for calls that fail before giving a
// result. Everything is copied out of r, so the caller may clear it as soon as this returns, but
// not before.
tExcepcionBd Error_Resultado(pg_conn* pg, const PGresult* r) {
    const QString mensaje = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg)).trimmed();
    const QByteArray estado = r ? QByteArray(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QByteArray();
    int codigo = Codigo_Sqlstate(estado, mensaje);
    // Comes after the SQLSTATE so that it wins: when the link drops, libpq makes the error itself
    // and there is often no state to go by.
    if (PQstatus(pg) == CONNECTION_BAD) codigo = ERROR_CONEXION_PERDIDA;
    return tExcepcionBd(codigo, mensaje, QString(), QString(), QString::fromLatin1(estado));
}

// A failed connection has no SQLSTATE: the message tells the reason.
tExcepcionBd Error_Conexion(pg_conn* pg, const QString& Servidor) {
    // The first group of texts that matches decides; a message matching none stays
    // ERROR_NO_CONECTA. The message is copied, so the caller can finish the connection afterwards.
    const QString m = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
    int codigo = ERROR_NO_CONECTA;
    if (m.contains(QLatin1String("password authentication failed")) || m.contains(QLatin1String("no password supplied")) ||
        m.contains(QLatin1String("role \"")))
        codigo = ERROR_USUARIO_PASSWORD;
    else if (m.contains(QLatin1String("too many clients")) || m.contains(QLatin1String("remaining connection slots")) ||
             m.contains(QLatin1String("too many connections for")))
        codigo = ERROR_MAXIMO_CONEXIONES;
    else if (m.contains(QLatin1String("pg_hba.conf")))
        codigo = ERROR_EQUIPO_NO_PERMITIDO;
    else if (m.contains(QLatin1String("starting up")) || m.contains(QLatin1String("shutting down")))
        codigo = ERROR_SERVIDOR_NO_ACEPTA;
    return tExcepcionBd(codigo, m, QString(), QStringLiteral("Connecting to the server %1").arg(Servidor));
}

// Describes a column from the result's header alone, so it also works when there are no rows. The
// type chosen here later decides how Valor reads the text of each cell.
tColumna Columna(const PGresult* r, int i) {
    tColumna c;
    c.Nombre = QString::fromUtf8(PQfname(r, i));
    switch (PQftype(r, i)) {
        case OID_BOOL: c.Tipo = tTipoCampo::Boolean; break;
        case OID_BYTEA: c.Tipo = tTipoCampo::Blob; break;
        case OID_INT8: c.Tipo = tTipoCampo::Largeint; break;
        case OID_INT2: c.Tipo = tTipoCampo::Smallint; break;
        case OID_INT4: c.Tipo = tTipoCampo::Integer; break;
        case OID_TEXT: c.Tipo = tTipoCampo::Memo; break;
        case OID_FLOAT4:
        case OID_FLOAT8: c.Tipo = tTipoCampo::Float; break;
        case OID_NUMERIC: c.Tipo = tTipoCampo::Currency; break;
        case OID_BPCHAR:
        case OID_VARCHAR:
            c.Tipo = tTipoCampo::String;
            // The server's type modifier for these types is the declared length plus 4:
            // varchar(30) arrives as 34 and gives 30. Without a declared length it is -1, and the
            // size becomes 0.
            c.Tamano = PQfmod(r, i) > 4 ? PQfmod(r, i) - 4 : 0;
            break;
        case OID_DATE: c.Tipo = tTipoCampo::Date; break;
        case OID_TIME: c.Tipo = tTipoCampo::Time; break;
        case OID_TIMESTAMP:
        case OID_TIMESTAMPTZ: c.Tipo = tTipoCampo::DateTime; break;
        // Types without a case of their own are still readable: Valor gives their text as the
        // server wrote it.
        default: c.Tipo = tTipoCampo::Desconocido;
    }
    return c;
}

// Reads one cell from the server's text format, which is why statements here are run with result
// format 0. SQL null gives an invalid QVariant, kept apart from an empty text by the test on the
// first line.
QVariant Valor(const PGresult* r, int f, int c, tTipoCampo Tipo) {
    if (PQgetisnull(r, f, c)) return QVariant();
    const char* p = PQgetvalue(r, f, c);
    const int n = PQgetlength(r, f, c);
    switch (Tipo) {
        case tTipoCampo::Boolean: return QVariant(p[0] == 't');
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
        // fromRawData wraps the result's own bytes without copying them; the wrapper lives only
        // for this expression, while r is still there.
        case tTipoCampo::AutoInc: return QVariant(QByteArray::fromRawData(p, n).toLongLong());
        case tTipoCampo::Float:
        case tTipoCampo::Currency: return QVariant(QByteArray::fromRawData(p, n).toDouble());
        // Expects the server's hex form of bytea, its default: "\x414243" has n = 8, the two
        // leading characters are skipped and six digits give three bytes. An empty value is just
        // "\x" and gives no bytes.
        case tTipoCampo::Blob: return QByteArray::fromHex(QByteArray(p + 2, n - 2));
        case tTipoCampo::Date: return QDate::fromString(QString::fromLatin1(p, n), Qt::ISODate);
        // The server sends up to six decimals and QTime holds milliseconds: "12:34:56.123456" is
        // cut to "12:34:56.123".
        case tTipoCampo::Time: return QTime::fromString(QString::fromLatin1(p, n).left(12), Qt::ISODateWithMs);
        case tTipoCampo::DateTime: {
            const QString s = QString::fromLatin1(p, n);
            // Cut by position, which relies on the ISO DateStyle asked for when connecting: in
            // "2024-03-05 12:34:56.789123" the first 10 characters are the date, position 10 is
            // the space and the next 12 give "12:34:56.789".
            return QDateTime(QDate::fromString(s.left(10), Qt::ISODate),
                             QTime::fromString(s.mid(11, 12), Qt::ISODateWithMs));
        }
        default: return QString::fromUtf8(p, n);
    }
}

// Parameters go as text, binary data as binary.
struct tParametrosPg {
    // These own the bytes that valores points into, so the object has to outlive the libpq call it
    // is given to.
    std::vector<QByteArray> datos;
    std::vector<const char*> valores;
    std::vector<int> longitudes, formatos;
    explicit tParametrosPg(const QVariantList& p) {
        datos.reserve(p.size());
        for (const QVariant& v : p) {
            int formato = 0;
            // A null still takes a place in datos, so that the four lists stay in step; the null
            // pointer put in valores below is what makes it SQL NULL. An empty text has a pointer
            // and length 0, and stays an empty text.
            if (v.isNull()) datos.emplace_back();
            else if (v.metaType().id() == QMetaType::Bool) datos.push_back(v.toBool() ? "true" : "false");
            else if (v.metaType().id() == QMetaType::QByteArray) { datos.push_back(v.toByteArray()); formato = 1; }
            else if (v.metaType().id() == QMetaType::QDate) datos.push_back(v.toDate().toString(Qt::ISODate).toLatin1());
            else if (v.metaType().id() == QMetaType::QDateTime)
                datos.push_back(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1());
            else if (v.metaType().id() == QMetaType::QTime)
                datos.push_back(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1());
            else datos.push_back(v.toString().toUtf8());
            valores.push_back(v.isNull() ? nullptr : datos.back().constData());
            longitudes.push_back(int(datos.back().size()));
            formatos.push_back(formato);
        }
    }
};

// Walks a result that libpq has already received in full. Nothing is left running on the server,
// so this reader has no need to register with Anotar_Lectura, and other statements can use the
// connection while it is open.
class tLectorPostgres : public tLectorFilas {
   public:
    // Takes ownership of r, which the destructor clears.
    explicit tLectorPostgres(PGresult* r) : m_r(r) {
        for (int i = 0; i < PQnfields(r); ++i) m_columnas.push_back(Columna(r, i));
    }
    ~tLectorPostgres() override { PQclear(m_r); }
    const std::vector<tColumna>& Columnas() const override { return m_columnas; }
    bool Siguiente(tFila& Fila) override {
        if (m_fila >= PQntuples(m_r)) return false;
        // Texts wait as their bytes until their column is asked for, as on SQLite; the other
        // types are made now (their text form is the server's own, read here only).
        if (!m_bloque || qsizetype(m_bloque->Bytes.size()) >= kBloque || m_bloque->Celdas.size() >= kCeldas) {
            // A block is changed only between rows, so one row's texts stay together and a block
            // may go past its limits by one row. It is shared: a row still holding the former
            // block keeps its bytes alive after this.
            m_bloque = tBloqueFilas::Nuevo(8192, 0);
        }
        // The row's cells start here and are found by index, since later growth can move the
        // vector. At most kPendientes columns get a cell.
        const size_t primera = m_bloque->Celdas.size();
        m_bloque->Celdas.resize(primera + std::min(m_columnas.size(), tFila::kPendientes));
        Fila.Empezar(m_columnas.size(), m_bloque, primera);
        for (size_t c = 0; c < m_columnas.size(); ++c) {
            // Nulls, columns from kPendientes on and types that are not text skip this branch and
            // get their value from Valor at once.
            if (c < tFila::kPendientes && Es_Texto(m_columnas[c].Tipo) && !PQgetisnull(m_r, m_fila, int(c))) {
                const int n = PQgetlength(m_r, m_fila, int(c));
                tValorPendiente& v = m_bloque->Celdas[primera + c];
                // Must be taken before the append below: with 100 bytes already in the block, a
                // text of 7 gets Desde 100 and Largo 7, and the next one starts at 107.
                v.Desde = quint32(m_bloque->Bytes.size());
                v.Largo = n;
                v.Clase = tFila::Texto;
                m_bloque->Bytes.append(PQgetvalue(m_r, m_fila, int(c)), size_t(n));
                Fila.Pendiente(c);
                continue;
            }
            Fila[c] = Valor(m_r, m_fila, int(c), m_columnas[c].Tipo);
        }
        ++m_fila;
        return true;
    }

   private:
    // The types Valor makes with QString::fromUtf8 of the whole value.
    static bool Es_Texto(tTipoCampo Tipo) {
        switch (Tipo) {
            case tTipoCampo::Boolean:
            case tTipoCampo::Smallint:
            case tTipoCampo::Integer:
            case tTipoCampo::Largeint:
            case tTipoCampo::AutoInc:
            case tTipoCampo::Float:
            case tTipoCampo::Currency:
            case tTipoCampo::Blob:
            case tTipoCampo::Date:
            case tTipoCampo::Time:
            case tTipoCampo::DateTime: return false;
            // Has to mirror the default case of Valor: a type given a case of its own there must
            // be listed above too, or its columns would go on being kept as plain text.
            default: return true;
        }
    }
    PGresult* m_r;
    std::vector<tColumna> m_columnas;
    int m_fila = 0;
    static constexpr qsizetype kBloque = 32 * 1024;
    static constexpr size_t kCeldas = 4096;
    std::shared_ptr<tBloqueFilas> m_bloque;  // where the rows' texts wait
};

// The common path for statements with bound values. The caller owns the result and must clear it;
// a failure throws and leaves nothing to clear. It neither finishes part-read readers nor raises
// the generation: methods that write do both themselves.
PGresult* Ejecutar_Pg(pg_conn* pg, const QString& Sql, const QVariantList& Parametros) {
    // A statement that carries a password's verifier is not written out, even to the debug log.
    if (Sql.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive))
        qCDebug(lcBd) << "PostgreSQL: a statement with a password (not shown)";
    else
        qCDebug(lcBd).noquote() << "PostgreSQL:" << Sql;
    const QByteArray sql = Dialecto::Parametros_Postgres(Sql).toUtf8();
    tParametrosPg p(Parametros);
    // No parameter types are passed, so the server infers each from where it stands; where it
    // cannot, the SQL needs a cast such as ?::int4.
    PGresult* r = PQexecParams(pg, sql.constData(), int(p.valores.size()), nullptr, p.valores.data(),
                               p.longitudes.data(), p.formatos.data(), 0);
    const ExecStatusType e = PQresultStatus(r);
    if (e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK) {
        // Built before PQclear because the message and the SQLSTATE live inside the result.
        tExcepcionBd error = Error_Resultado(pg, r);
        PQclear(r);
        throw error;
    }
    return r;
}

// One call's line of the trace: its name and how long it took, written when it ends (also when it
// fails). Nothing of what it sends or receives.
class tTrazaLlamada {
   public:
    // Keeps only the pointer, so Nombre must outlive the object, as a literal does. With the trace
    // off it stays null and the clock is never started.
    explicit tTrazaLlamada(const char* Nombre) : m_nombre(lcTrazaBd().isInfoEnabled() ? Nombre : nullptr) {
        if (m_nombre) m_t.start();
    }
    ~tTrazaLlamada() {
        if (m_nombre)
            qCInfo(lcTrazaBd, "PostgreSQL %s: %.3f ms%s", m_nombre, double(m_t.nsecsElapsed()) / 1e6,
                   std::uncaught_exceptions() > m_excepciones ? " (failed)" : "");
    }

   private:
    const char* m_nombre;
    QElapsedTimer m_t;
    // Counted when the call starts: the destructor reports a failure only if more exceptions are
    // in flight than then, so a call made while another error unwinds is not marked as failed.
    int m_excepciones = std::uncaught_exceptions();
};

quint32 Hash_Tabla(const QString& Tabla) {
    // FNV-1a of the lower-cased name: the same number in every process.
    quint32 h = 2166136261u;
    // Lower-casing makes "Clientes" and "clientes" share one number, so programs that write the
    // name differently still meet on the same lock.
    for (char c : Tabla.toLower().toUtf8()) {
        h ^= quint8(c);
        // Unsigned arithmetic wraps at 32 bits, which the hash relies on.
        h *= 16777619u;
    }
    return h;
}
}  // namespace

bool Modo_Ssl_Valido(const QString& Modo) {
    static const QStringList validos{QStringLiteral("disable"), QStringLiteral("allow"),     QStringLiteral("prefer"),
                                     QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return validos.contains(Modo);
}

bool Exige_Tls(const QString& Modo) {
    return Modo == QLatin1String("require") || Modo == QLatin1String("verify-ca") ||
           Modo == QLatin1String("verify-full");
}

tConexionPostgres::tConexionPostgres(const tDatosConexionPostgres& d) {
    // A mistyped mode is refused by name: taken for "prefer" it would connect unencrypted
    // wherever the server allows it, against what the setting asked for.
    if (!d.Modo_Ssl.isEmpty() && !Modo_Ssl_Valido(d.Modo_Ssl))
        throw tExcepcionBd(ERROR_NO_CONECTA,
                           QStringLiteral("The TLS mode \"%1\" of the server connection is not valid: use disable, "
                                          "allow, prefer, require, verify-ca or verify-full.")
                               .arg(d.Modo_Ssl),
                           QString(), QStringLiteral("Connecting to the server %1").arg(d.Servidor));
    // These are named variables because valores below keeps bare pointers into them until the
    // connection is made. The wait is held between 1 and 60 seconds: the default of 300 becomes
    // 60, and 0 becomes 1, since libpq takes 0 as waiting without end.
    const QByteArray host = d.Servidor.toUtf8(), puerto = QByteArray::number(d.Puerto), bd = d.Base_Datos.toUtf8(),
                     usuario = d.Usuario.toUtf8(), password = d.Password.toUtf8(),
                     espera = QByteArray::number(qMax(1, qMin(d.Tiempo_Espera_S, 60)));
    const QByteArray ssl = (d.Modo_Ssl.isEmpty() ? QStringLiteral("prefer") : d.Modo_Ssl).toLatin1();
    const QByteArray raiz = QFile::encodeName(d.Certificado_Raiz);
    const QByteArray servicio = d.Servicio.toUtf8(), keepalive = d.Keepalive ? "1" : "0",
                     intervalo = QByteArray::number(qMax(1, d.Intervalo_Keepalive));
    // With a service name the service file says where the server is, unless a host is given too.
    const bool con_servicio = !servicio.isEmpty();
    // Paired with valores by position and ended by a null key, so an entry added or removed here
    // needs the same change at the same place there.
    const char* claves[] = {"host", "port", "dbname", "user", "password", "connect_timeout", "client_encoding",
                            "application_name", "options", "sslmode", "sslrootcert", "keepalives",
                            "keepalives_idle", "service", "channel_binding", nullptr};
    // A null value counts as not given. With a service and no host, the port is left out as well,
    // or it would override the one in the service file. The DateStyle in the options is what Valor
    // needs to cut dates by position.
    const char* valores[] = {(con_servicio && host.isEmpty()) ? nullptr : host.constData(),
                             con_servicio && host.isEmpty() ? nullptr : puerto.constData(), bd.constData(),
                             usuario.constData(), password.isEmpty() ? nullptr : password.constData(),
                             espera.constData(), "UTF8", "ColeccionesTevo",
                             "-c standard_conforming_strings=on -c DateStyle=ISO", ssl.constData(),
                             raiz.isEmpty() ? nullptr : raiz.constData(), keepalive.constData(), intervalo.constData(),
                             con_servicio ? servicio.constData() : nullptr,
                             Exige_Tls(QString::fromLatin1(ssl)) ? "require" : nullptr, nullptr};
    tTrazaLlamada traza("connect");
    // The final 0 has dbname taken literally as a name, not expanded as a connection string.
    m_pg = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(m_pg) != CONNECTION_OK) {
        // The message belongs to the connection, so it is read before PQfinish. The connection
        // must be finished here because the destructor does not run when a constructor throws.
        tExcepcionBd e = Error_Conexion(m_pg, d.Servidor);
        PQfinish(m_pg);
        m_pg = nullptr;
        throw e;
    }
    // The password is never logged.
    qCDebug(lcBd) << "PostgreSQL connected to" << d.Servidor << d.Puerto << d.Base_Datos << "as" << d.Usuario;
}

tConexionPostgres::~tConexionPostgres() {
    if (m_pg) PQfinish(m_pg);
}

qint64 tConexionPostgres::Ejecutar(const QString& Sql, const QVariantList& Parametros) {
    Acabar_Lecturas();  // readers part-way on any connection of this thread, as before any write
    tTrazaLlamada traza("execute");
    PGresult* r = Ejecutar_Pg(m_pg, Sql, Parametros);
    // libpq gives the count as text, "3" for three rows, and an empty text for statements that
    // have none, such as CREATE TABLE, which becomes 0.
    const qint64 n = QByteArray(PQcmdTuples(r)).toLongLong();
    // PGRES_COMMAND_OK is the status of a statement that returns no rows, so a select run through
    // here leaves the generation alone. A failed statement has already thrown.
    if (PQresultStatus(r) == PGRES_COMMAND_OK) Nueva_Generacion();
    PQclear(r);
    return n;
}

// Looks the statement up by its exact text, still with "?" marks: another spacing is another
// entry. Entries stay until the connection ends, so this suits a few texts run many times with the
// values bound, not texts with values written into them.
qint64 tConexionPostgres::Ejecutar_Preparada(const QString& Sql, const QVariantList& Parametros) {
    Acabar_Lecturas();
    tTrazaLlamada traza("execute prepared");
    auto i = m_preparadas.constFind(Sql);
    if (i == m_preparadas.constEnd()) {
        // Parsed once; its values' types are those the server infers from where they go. A
        // statement sent unnamed is parsed and planned again at every run, which for a batch of
        // rows costs more than writing them.
        qCDebug(lcBd).noquote() << "PostgreSQL prepare:" << Sql;
        // Names are tevo_p1, tevo_p2 and so on. They do not repeat because entries are only ever
        // added, and a failed prepare adds none, so its name is used by the next attempt.
        const QByteArray nombre = "tevo_p" + QByteArray::number(m_preparadas.size() + 1);
        PGresult* r = PQprepare(m_pg, nombre.constData(), Dialecto::Parametros_Postgres(Sql).toUtf8().constData(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            tExcepcionBd error = Error_Resultado(m_pg, r);
            PQclear(r);
            throw error;
        }
        PQclear(r);
        i = m_preparadas.insert(Sql, nombre);
    }
    qCDebug(lcBd).noquote() << "PostgreSQL (prepared):" << Sql.left(200);
    tParametrosPg p(Parametros);
    PGresult* r = PQexecPrepared(m_pg, i.value().constData(), int(p.valores.size()), p.valores.data(), p.longitudes.data(),
                                 p.formatos.data(), 0);
    const ExecStatusType e = PQresultStatus(r);
    if (e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK) {
        tExcepcionBd error = Error_Resultado(m_pg, r);
        PQclear(r);
        throw error;
    }
    const qint64 n = QByteArray(PQcmdTuples(r)).toLongLong();
    // Raised after any successful run, whether or not the statement returned rows.
    Nueva_Generacion();
    PQclear(r);
    return n;
}

std::unique_ptr<tLectorFilas> tConexionPostgres::Abrir_Lector(const QString& Sql, const QVariantList& Parametros,
                                                               qint64 Desde, qint64 Maximo) {
    QString sql = Sql;
    // From row 200 with Maximo 50 this adds " LIMIT 50 OFFSET 200"; from row 10 with -1, " LIMIT
    // ALL OFFSET 10"; from 0 with -1 the text is left as it is. Maximo is a real limit here: the
    // reader ends after that many rows even if the select has more.
    if (Desde > 0 || Maximo >= 0) {
        const QString limite = QStringLiteral(" LIMIT %1 OFFSET %2")
                                   .arg(Maximo >= 0 ? QString::number(Maximo) : QStringLiteral("ALL"))
                                   .arg(Desde);
        // A select with its own LIMIT cannot take a second one, so it becomes a subquery and the
        // page is counted within the rows it already limits.
        sql = Dialecto::Tiene_Limit(Sql) ? QStringLiteral("SELECT * FROM (%1) AS t").arg(Sql) + limite : Sql + limite;
    }
    tTrazaLlamada traza("query");
    // The whole answer is received before the reader exists, so errors of the select come out here
    // and not from Siguiente, and the traced time includes the transfer.
    return std::make_unique<tLectorPostgres>(Ejecutar_Pg(m_pg, sql, Parametros));
}

QVariant tConexionPostgres::Insertar(const QString& Sql, const QVariantList& Parametros, const QString& Campo_Clave) {
    Acabar_Lecturas();
    tTrazaLlamada traza("insert");
    // The clause is added to the end of the text, so Sql must be a bare INSERT with no closing
    // semicolon and no RETURNING of its own.
    PGresult* r = Ejecutar_Pg(m_pg, Sql + QStringLiteral(" RETURNING ") + Campo_Clave, Parametros);
    Nueva_Generacion();
    QVariant v;
    // The key is read as a whole number. If no row was inserted, as ON CONFLICT DO NOTHING allows,
    // or the key is null, the result is an invalid QVariant.
    if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) v = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
    PQclear(r);
    return v;
}

// Answers at once, without waiting: false means another session holds the record. The lock belongs
// to the session, not the transaction, so it outlives a commit or rollback until Liberar_Bloqueo
// or the end of the connection. The server counts repeated grants to one session, and each needs
// its own release.
bool tConexionPostgres::Intentar_Bloqueo(const QString& Tabla, qint64 Clave) {
    tTrazaLlamada traza("lock");
    // A database the multi-user set-up prepared lets nobody take a lock on any number: its
    // routine takes the same lock (the table's number computed the same way) for a user who may
    // change or delete the table's rows. Asked once per connection.
    if (m_rutina_bloqueo < 0) {
        // to_regprocedure gives null for a missing routine where calling it would be an error,
        // which would also abort an open transaction. If this query itself throws, the field stays
        // at -1 and the next lock asks again.
        PGresult* r = Ejecutar_Pg(m_pg, QStringLiteral("SELECT to_regprocedure('tevo_bloquear_registro(text, integer)') IS "
                                                       "NOT NULL"), {});
        m_rutina_bloqueo = PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't' ? 1 : 0;
        PQclear(r);
    }
    // The routine is given the lower-cased name and works out the number itself; the direct call
    // sends the number. qint32 keeps the hash's bits, so one above 2147483647 goes as a negative
    // number: 4294967295 is sent as -1.
    PGresult* r = m_rutina_bloqueo ? Ejecutar_Pg(m_pg, QStringLiteral("SELECT tevo_bloquear_registro(?, ?::int4)"),
                                                 {Tabla.toLower(), qint32(Clave)})
                                   : Ejecutar_Pg(m_pg, QStringLiteral("SELECT pg_try_advisory_lock(?::int4, ?::int4)"),
                                                 {qint32(Hash_Tabla(Tabla)), qint32(Clave)});
    const bool ok = PQntuples(r) == 1 && PQgetvalue(r, 0, 0)[0] == 't';
    PQclear(r);
    return ok;
}

void tConexionPostgres::Liberar_Bloqueo(const QString& Tabla, qint64 Clave) {
    tTrazaLlamada traza("unlock");
    // Released by number even when the routine took the lock, so Hash_Tabla and the routine must
    // go on agreeing. The server's answer is not looked at: releasing a lock that is not held
    // passes without an exception.
    PQclear(Ejecutar_Pg(m_pg, QStringLiteral("SELECT pg_advisory_unlock(?::int4, ?::int4)"),
                        {qint32(Hash_Tabla(Tabla)), qint32(Clave)}));
}

QStringList tConexionPostgres::Tablas() {
    QStringList r;
    // Views are left out, and so are tables of other schemas. information_schema lists only tables
    // the connected role has some right on.
    for (const tFila& f : Consultar(QStringLiteral(
             "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
             "AND table_type = 'BASE TABLE' ORDER BY table_name")))
        r << f[0].toString();
    return r;
}

int tConexionPostgres::Pid_Servidor() const { return PQbackendPID(m_pg); }

// Anything but idle counts, including a transaction that an error has aborted and that still waits
// for its ROLLBACK.
bool tConexionPostgres::En_Transaccion() const { return m_pg && PQtransactionStatus(m_pg) != PQTRANS_IDLE; }

bool tConexionPostgres::Usa_Ssl() const { return m_pg && PQsslInUse(m_pg) == 1; }

QByteArray tConexionPostgres::Verificador_Password(const QString& Rol, const QString& Password) {
    QByteArray clave = Password.toUtf8();
    // Naming the method spares libpq from asking the server which one it uses. The salt is random,
    // so the same password gives a different text each time and two results cannot be compared.
    char* v = PQencryptPasswordConn(m_pg, clave.constData(), Rol.toUtf8().constData(), "scram-sha-256");
    // Wipes this local copy as soon as it has been used, before the error path can leave; the
    // caller's Password is not touched.
    clave.fill('\0');
    if (!v)
        throw tExcepcionBd(ERROR_NINGUNO, QString::fromUtf8(PQerrorMessage(m_pg)).trimmed(), QString(),
                           QStringLiteral("Preparing the password of a server user"));
    const QByteArray r(v);
    // The text was allocated by libpq, so it is copied first and given back with libpq's own
    // function.
    PQfreemem(v);
    return r;
}

void tConexionPostgres::Empezar_Copia(const QString& Sql) {
    Acabar_Lecturas();
    tTrazaLlamada traza("copy");
    // Sql goes to the server as written: "?" marks are not rewritten and there are no values to
    // bind.
    qCDebug(lcBd).noquote() << "PostgreSQL:" << Sql;
    // The extended protocol takes one statement only.
    PGresult* r = PQexecParams(m_pg, Sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        // A server error keeps its own message and code. A statement that ran but was no COPY FROM
        // STDIN, such as a select, gets the fixed text.
        tExcepcionBd error = PQresultStatus(r) == PGRES_FATAL_ERROR
                                 ? Error_Resultado(m_pg, r)
                                 : tExcepcionBd(ERROR_NINGUNO, QStringLiteral("Not a COPY FROM STDIN statement."));
        PQclear(r);
        // Whatever the statement started is ended before the connection is used again.
        while ((r = PQgetResult(m_pg)) != nullptr) PQclear(r);
        throw error;
    }
    PQclear(r);
    // From here until Terminar_Copia the server expects copy data, so other statements cannot run
    // on this connection.
    m_en_copia = true;
}

void tConexionPostgres::Enviar_Copia(const QByteArray& Datos) {
    if (!m_en_copia) throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("No COPY is in progress."));
    if (Datos.isEmpty()) return;
    // Success means the bytes were queued, not that the rows were accepted: a malformed row
    // normally shows up in Terminar_Copia. The copy stays marked as in progress after a failure,
    // so Terminar_Copia can still be called.
    if (PQputCopyData(m_pg, Datos.constData(), int(Datos.size())) != 1) throw Error_Resultado(m_pg, nullptr);
}

qint64 tConexionPostgres::Terminar_Copia(const QString& Abandonar) {
    if (!m_en_copia) throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("No COPY is in progress."));
    // Cleared before anything can throw, so a failed ending does not leave the object believing a
    // copy is running.
    m_en_copia = false;
    const QByteArray motivo = Abandonar.toUtf8();
    // Null, not empty, is what tells the two endings apart: QString() completes the copy, while an
    // empty but non-null text abandons it without a reason.
    if (PQputCopyEnd(m_pg, Abandonar.isNull() ? nullptr : motivo.constData()) != 1) throw Error_Resultado(m_pg, nullptr);
    PGresult* r = PQgetResult(m_pg);
    const bool bien = PQresultStatus(r) == PGRES_COMMAND_OK;
    tExcepcionBd error = bien ? tExcepcionBd(ERROR_NINGUNO, QString()) : Error_Resultado(m_pg, r);
    const qint64 n = bien ? QByteArray(PQcmdTuples(r)).toLongLong() : 0;
    PQclear(r);
    while ((r = PQgetResult(m_pg)) != nullptr) PQclear(r);
    // Raised even when the copy failed or was abandoned; at worst open results look again without
    // need.
    Nueva_Generacion();
    // When the caller abandons the copy, the server's failure is the expected answer, so it is not
    // thrown and the count is 0.
    if (!bien && Abandonar.isNull()) throw error;
    return n;
}

void tConexionPostgres::Escribir_Fichero_Servidor(const QString& Ruta, const QByteArray& Contenido) {
    // Bound as binary, so the bytes arrive unchanged. The 0 lets the server choose the number of
    // the new large object, which the next steps use to find it.
    PGresult* r = Ejecutar_Pg(m_pg, QStringLiteral("SELECT lo_from_bytea(0, ?)"), {Contenido});
    const QByteArray oid(PQgetvalue(r, 0, 0));
    PQclear(r);
    // Swallows its own errors so that a failed export keeps its original exception. Inside a
    // transaction that export has aborted, the unlink fails too, but the rollback then removes the
    // object.
    const auto borrar = [&]() {
        try {
            PQclear(Ejecutar_Pg(m_pg, QStringLiteral("SELECT lo_unlink(?::oid)"), {QString::fromLatin1(oid)}));
        } catch (...) {
        }
    };
    try {
        PQclear(Ejecutar_Pg(m_pg, QStringLiteral("SELECT lo_export(?::oid, ?)"), {QString::fromLatin1(oid), Ruta}));
    } catch (...) {
        borrar();
        throw;
    }
    borrar();
}
