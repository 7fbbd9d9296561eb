#include "platform/db/BaseDatos.h"

#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/FabricaConexion.h"
#include "platform/db/LogBd.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace CodigosErrorBd;

tBaseDatos::tBaseDatos(tSesion& Sesion, const QString& Nombre) : DatabaseName(Nombre), m_sesion(Sesion) {}

tBaseDatos::~tBaseDatos() {
    try {
        Close();
    } catch (...) {
    }
    for (tDataset* d : m_datasets) d->Olvidar_Base_Datos();
}

tMotor tBaseDatos::Motor() const {
    return m_sesion.SessionType == tTipoSesion::stRemote ? tMotor::Postgres : tMotor::Sqlite;
}

QString tBaseDatos::Fichero_Local() const { return QDir(Directory).filePath(kFicheroLocal); }

void tBaseDatos::Open() {
    if (m_conexion) return;
    m_conexion = Fabrica_Conexion(*this)();
}

void tBaseDatos::Close() {
    for (tDataset* d : m_datasets) d->Close();
    m_conexion.reset();
    m_columnas.clear();
    m_indices.clear();
}

tConexion& tBaseDatos::Conexion() {
    if (!m_conexion) Open();
    return *m_conexion;
}

qint64 tBaseDatos::Ejecutar_Sql(const QString& Sql, const QVariantList& Parametros) {
    static const QRegularExpression estructura(QStringLiteral(R"(^\s*(create|drop|alter)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (estructura.match(Sql).hasMatch()) {
        m_columnas.clear();
        m_indices.clear();
    }
    const Dialecto::tTraduccion t = Dialecto::Traducir(Sql, Motor());
    for (const QString& previa : t.Previas) Conexion().Ejecutar(previa);
    return Conexion().Ejecutar(t.Sql, Parametros);
}

QString tBaseDatos::Nombre_Tabla_Valido(const QString& Tabla) const {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(Tabla).hasMatch())
        throw tExcepcionBd(ERROR_NINGUNO, QStringLiteral("Invalid table name"), Tabla);
    return Tabla;
}

QStringList tBaseDatos::Tablas(const QString& Mascara) {
    QString m = Mascara;
    // The design's masks name files ("Bd*.dat"); the tables are what they select.
    if (m.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) m.chop(4);
    m = QFileInfo(m).fileName();
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(m),
                                QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    for (const QString& t : Conexion().Tablas())
        if (re.match(t).hasMatch()) r << t;
    return r;
}

qint64 tBaseDatos::Num_Registros_Fisicos(const QString& Tabla) {
    try {
        return Conexion().Valor(QStringLiteral("SELECT count(*) FROM %1").arg(Nombre_Tabla_Valido(Tabla))).toLongLong();
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(Tabla);
    }
}

void tBaseDatos::Reparar_Tabla(const QString& Tabla) {
    const QString t = Nombre_Tabla_Valido(Tabla);
    try {
        if (Motor() == tMotor::Postgres) {
            Conexion().Ejecutar(QStringLiteral("REINDEX TABLE %1").arg(t));
            return;
        }
        auto comprobar = [&]() {
            const std::vector<tFila> r = Conexion().Consultar(QStringLiteral("PRAGMA integrity_check"));
            return r.size() == 1 && r[0][0].toString() == QLatin1String("ok");
        };
        if (comprobar()) return;
        // Damaged indexes are rebuilt from the rows; damaged rows cannot be mended here.
        Conexion().Ejecutar(QStringLiteral("REINDEX %1").arg(t));
        if (!comprobar()) throw tExcepcionBd(ERROR_LECTURA, QStringLiteral("The database file is damaged"), t);
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(Tabla);
    }
}

void tBaseDatos::Optimizar_Tabla(const QString& Tabla) {
    const QString t = Nombre_Tabla_Valido(Tabla);
    try {
        // SQLite compacts the whole file at once; the datasets must be closed for it.
        Conexion().Ejecutar(Motor() == tMotor::Postgres ? QStringLiteral("VACUUM ANALYZE %1").arg(t)
                                                          : QStringLiteral("VACUUM"));
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(Tabla);
    }
}

void tBaseDatos::Vaciar_Buffers() {
    // Every post is committed on its own and reaches the file at once (synchronous=FULL);
    // a write-ahead log, if someone turned it on, is folded into the file here. Without one
    // there is nothing to fold; with one, a list still reading its rows keeps part of the log
    // in use, and what cannot be folded now is folded next time: that is not an error.
    if (Motor() != tMotor::Sqlite || !m_conexion) return;
    const std::vector<tFila> modo = Conexion().Consultar(QStringLiteral("PRAGMA journal_mode"));
    if (modo.empty() || modo.front().empty() ||
        modo.front().front().toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return;
    try {
        Conexion().Consultar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const tExcepcionBd& e) {
        if (e.Codigo() != CodigosErrorBd::ERROR_TABLA_BLOQUEADA) throw;
        qCDebug(lcBd) << "write-ahead log not folded now:" << e.what();
    }
}

bool tBaseDatos::Tiene_Columna(const QString& Tabla, const QString& Columna) {
    const QString t = Tabla.toLower();
    auto it = m_columnas.constFind(t);
    if (it == m_columnas.constEnd()) {
        QStringList nombres;
        try {
            // No row is read: the statement's columns are all that is wanted.
            const auto lector = Conexion().Abrir_Lector(
                QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Nombre_Tabla_Valido(Tabla)), {}, 0, -1);
            for (const tColumna& c : lector->Columnas()) nombres << c.Nombre.toLower();
        } catch (const tExcepcionBd& e) {
            // Not kept: the table may be made later in the session.
            qCDebug(lcBd) << "columns of" << Tabla << "not known:" << e.what();
            return false;
        }
        it = m_columnas.insert(t, nombres);
    }
    return it->contains(Columna.toLower());
}

const std::vector<std::vector<tBaseDatos::tClaveIndice>>& tBaseDatos::Indices(const QString& Tabla) {
    const QString t = Tabla.toLower();
    auto it = m_indices.constFind(t);
    if (it != m_indices.constEnd()) return *it;
    std::vector<std::vector<tClaveIndice>> indices;
    try {
        if (Motor() == tMotor::Postgres) {
            // Each key of each index as the server writes it back: a plain column by its name, a
            // case-insensitive one as the key expression of Dialecto::Clave_Sin_Caso_Postgres,
            // "((translate(upper(snombre::text), ...".
            static const QRegularExpression sin_caso(QStringLiteral(R"(^\(*translate\(upper\(\(?([a-z_][a-z0-9_]*)\)?(::[a-z ]+)?\),)"));
            static const QRegularExpression columna(QStringLiteral(R"x(^"?([a-z_][a-z0-9_]*)"?$)x"));
            qint64 actual = -1;
            for (const tFila& f : Conexion().Consultar(
                     QStringLiteral("SELECT i.indexrelid::bigint, pg_get_indexdef(i.indexrelid, k, true) FROM pg_index i "
                                    "CROSS JOIN generate_series(1, i.indnkeyatts) AS k WHERE i.indrelid = to_regclass(?) "
                                    "AND i.indpred IS NULL ORDER BY 1, k"),
                     {t})) {
                if (f[0].toLongLong() != actual) {
                    actual = f[0].toLongLong();
                    indices.emplace_back();
                }
                const QString clave = f[1].toString();
                QRegularExpressionMatch m = sin_caso.match(clave);
                if (m.hasMatch()) indices.back().push_back({m.captured(1), true});
                else if ((m = columna.match(clave)).hasMatch()) indices.back().push_back({m.captured(1), false});
                else indices.back().push_back({QString(), false});
            }
        } else {
            const QString nombre = Nombre_Tabla_Valido(Tabla);
            for (const tFila& i : Conexion().Consultar(QStringLiteral("PRAGMA index_list(%1)").arg(nombre))) {
                // seq, name, unique, origin, partial
                if (i.size() < 5 || i[4].toInt() != 0) continue;
                std::vector<tClaveIndice> claves;
                const QString indice = i[1].toString();
                // seqno, cid, name, desc, coll, key: the key columns first, then the row id.
                for (const tFila& c : Conexion().Consultar(QStringLiteral("PRAGMA index_xinfo(%1)").arg(Dialecto::Literal_Texto(indice)))) {
                    if (c.size() < 6 || c[5].toInt() == 0) break;
                    claves.push_back({c[2].isNull() ? QString() : c[2].toString().toLower(),
                                      c[4].toString().compare(QLatin1String("TEVO_NOCASE"), Qt::CaseInsensitive) == 0});
                }
                indices.push_back(std::move(claves));
            }
        }
    } catch (const tExcepcionBd& e) {
        // Not kept: the table may be made later in the session. Its order stays as written.
        qCDebug(lcBd) << "indexes of" << Tabla << "not known:" << e.what();
        static const std::vector<std::vector<tClaveIndice>> ninguno;
        return ninguno;
    }
    return *m_indices.insert(t, std::move(indices));
}

QStringList tBaseDatos::Orden_Por_Indices(const QString& Tabla, const QStringList& Campos) {
    QStringList r;
    for (const QString& c : Campos) r << Nombre_Tabla_Valido(c);
    // The index whose first keys match most of the order's first columns.
    const std::vector<tClaveIndice>* mejor = nullptr;
    int largo = 0;
    for (const std::vector<tClaveIndice>& indice : Indices(Tabla)) {
        int n = 0;
        while (n < int(indice.size()) && n < int(Campos.size()) &&
               indice[size_t(n)].Columna.compare(Campos[n], Qt::CaseInsensitive) == 0)
            ++n;
        if (n > largo) {
            largo = n;
            mejor = &indice;
        }
    }
    for (int i = 0; i < largo; ++i)
        if ((*mejor)[size_t(i)].Sin_Caso) r[i] += QStringLiteral(" COLLATE TEVO_NOCASE");
    return r;
}

void tBaseDatos::Anadir_Campo(const QString& Tabla, const QString& Campo, tTipoCampo Tipo, int Tamano) {
    const QString t = Nombre_Tabla_Valido(Tabla), c = Nombre_Tabla_Valido(Campo);
    m_columnas.remove(t.toLower());
    m_indices.remove(t.toLower());
    try {
        Conexion().Ejecutar(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t, c, Dialecto::Tipo_Sql(Tipo, Tamano, Motor())));
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(Tabla);
    }
}

void tBaseDatos::Abrir_Exclusivo() {
    if (Motor() == tMotor::Postgres) {
        // Only users count: the server's own workers (autovacuum) visit the database at any time.
        // A user's session is listed with its user to anyone; its other columns (its kind among
        // them) only to the server's superuser and the session's own user.
        const qint64 otras = Conexion()
                                 .Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND pid <> pg_backend_pid() AND "
                                                       "usesysid IS NOT NULL"))
                                 .toLongLong();
        if (otras > 0)
            throw tExcepcionBd(ERROR_BD_EN_USO, QStringLiteral("The database is being used by another user"),
                               QString(), RemoteDatabase);
        return;
    }
    try {
        Conexion().Consultar(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        Conexion().Ejecutar(QStringLiteral("BEGIN EXCLUSIVE"));
        Conexion().Ejecutar(QStringLiteral("COMMIT"));
    } catch (const tExcepcionBd& e) {
        Conexion().Consultar(QStringLiteral("PRAGMA locking_mode = NORMAL"));
        throw tExcepcionBd(ERROR_BD_EN_USO, e.Mensaje(), QString(), Fichero_Local(), e.Codigo_Nativo());
    }
}

void tBaseDatos::StartTransaction() { Conexion().Ejecutar(QStringLiteral("BEGIN")); }
void tBaseDatos::Commit() { Conexion().Ejecutar(QStringLiteral("COMMIT")); }
void tBaseDatos::Rollback() { Conexion().Ejecutar(QStringLiteral("ROLLBACK")); }

void tBaseDatos::Registrar(tDataset* D) { m_datasets.push_back(D); }
void tBaseDatos::Quitar(tDataset* D) { m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), D), m_datasets.end()); }
