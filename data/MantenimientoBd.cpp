// Table maintenance by mask and the removal of leftover backup files.
#include "data/MantenimientoBd.h"
#include "base/IndicadorProgreso.h"

#include "data/EnlacesNombres.h"
#include "data/EstructuraBd.h"
#include "data/ReconstruirBd.h"
#include "platform/db/TransaccionBd.h"

#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/ExcepcionBd.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/FileWipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {

// The SQL wait cursor set straight on the screen (not through the cursor stack), the previous
// one back in every case.
class tCursorSql {
   public:
    tCursorSql() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::BusyCursor), m_puesto = true;
    }
    ~tCursorSql() {
        if (m_puesto) QGuiApplication::restoreOverrideCursor();
    }

   private:
    bool m_puesto = false;
};

bool Recorrer_Tablas(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra, const QString& Texto_Error,
                     const std::function<void(const QString&, int)>& Operacion) {
    tCursorSql cursor;
    QStringList tablas;
    try {
        tablas = Tablas_Mascara_Bd(Bd, Mascara);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, Texto_Error.arg(Mascara));
        return false;
    }
    if (tablas.isEmpty()) {
        Avisar(QString(), QStringLiteral("There are no files associated with the following mask:\r\"%1\"").arg(Mascara),
               taError);
        return false;
    }
    if (Barra) {
        Barra->Limites(0, int(tablas.size()));
        Barra->Posicion(0);
    }
    bool todas = true;
    for (int i = 0; i < tablas.size(); ++i) {
        if (Barra) {
            Barra->Avanzar();
            QCoreApplication::processEvents();
        }
        try {
            Operacion(tablas[i], i);
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, Texto_Error.arg(tablas[i]));
            todas = false;
            break;
        }
    }
    if (Barra) Barra->Posicion(Barra->Maximo());
    return todas;
}

// On a server a program administrator owns none of the tables, and REINDEX and VACUUM are the
// owner's: the server's routine does it for the administrators (True). A session that owns the
// table (the server's set-up) does it itself.
bool Por_Rutina_Servidor(tBaseDatos& Bd, const QString& Tabla) {
    if (Bd.Motor() != tMotor::Postgres) return false;
    return Bd.Conexion()
        .Valor(QStringLiteral("SELECT to_regprocedure('tevo_mantener_tabla(text, boolean)') IS NOT NULL AND "
                              "NOT coalesce((SELECT pg_has_role(c.relowner, 'USAGE') FROM pg_class c "
                              "WHERE c.oid = to_regclass(quote_ident(lower(?)))), false)"),
               {Tabla})
        .toBool();
}

void Mantener_Tabla(tBaseDatos& Bd, const QString& Tabla, bool Reparar) {
    if (Por_Rutina_Servidor(Bd, Tabla))
        Bd.Conexion().Valor(QStringLiteral("SELECT tevo_mantener_tabla(?, ?)"), {Tabla, Reparar});
    else if (Reparar)
        Bd.Reparar_Tabla(Tabla);
    else
        Bd.Optimizar_Tabla(Tabla);
}

}  // namespace

QStringList Tablas_Mascara_Bd(tBaseDatos& Bd, const QString& Mascara) {
    if (Bd.Motor() == tMotor::Postgres) return Bd.Tablas();
    // The mask names files of the data folder; our tables all live in the one database file of
    // that folder, so a mask for any other folder selects nothing of this database.
    const QString carpeta = Mascara.contains(QLatin1Char('/')) || Mascara.contains(QLatin1Char('\\'))
                                ? QFileInfo(QDir::fromNativeSeparators(Mascara)).absolutePath()
                                : QFileInfo(Bd.Directory).absoluteFilePath();
    if (QDir::cleanPath(carpeta) != QDir::cleanPath(QFileInfo(Bd.Directory).absoluteFilePath())) return {};
    const QString nombre = QFileInfo(QDir::fromNativeSeparators(Mascara)).fileName();
    if (nombre.isEmpty()) return {};
    return Bd.Tablas(nombre);
}

bool Reparar_Tablas_Bd(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra) {
    return Recorrer_Tablas(Bd, Mascara, Barra, QStringLiteral("Error repairing the file \"%1\""),
                           [&](const QString& Tabla, int) { Mantener_Tabla(Bd, Tabla, true); });
}

bool Optimizar_Tablas_Bd(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra, bool Mantener_Copias) {
    // The engine keeps no backup copies of a compacted table, so there is nothing to keep.
    Q_UNUSED(Mantener_Copias);
    const bool local = Bd.Motor() == tMotor::Sqlite;
    return Recorrer_Tablas(Bd, Mascara, Barra, QStringLiteral("Error compressing the file \"%1\""),
                           [&](const QString& Tabla, int Indice) {
                               // SQLite compacts the whole file at once: the first table does it
                               // for all of them; the others are only checked to exist.
                               if (!local || Indice == 0)
                                   Mantener_Tabla(Bd, Tabla, false);
                               else
                                   Bd.Num_Registros_Fisicos(Tabla);
                           });
}

std::function<void(const QString& Informe)> Ofrecer_Restaurar_Backup;

bool Reparar_Bd(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra, bool* Informado) {
    if (Informado) *Informado = false;
    if (Bd.Motor() == tMotor::Sqlite && Bd_Sqlite_Danada(Bd.Fichero_Local())) {
        tResultadoReconstruccion r;
        {
            tCursorSql cursor;
            if (Barra) Barra->Limites(0, 0);
            r = Reconstruir_Bd_Sqlite(Bd.Fichero_Local());
            if (Barra) Barra->Limites(0, 1), Barra->Posicion(1);
        }
        if (Informado) *Informado = true;
        const QString informe = Informe_Reconstruccion(r);
        // The account and the offer of the last backup in one message, when records were lost.
        if (r.Hecha && r.Perdidas_Registros() && Ofrecer_Restaurar_Backup)
            Ofrecer_Restaurar_Backup(informe);
        else
            Avisar(QStringLiteral("Repair of the databases"), informe,
                   !r.Hecha ? taError : r.Perdidas_Registros() ? taAdvertencia : taInformacion);
        return r.Hecha;
    }
    return Reparar_Tablas_Bd(Bd, Mascara, Barra);
}

const QStringList& Extensiones_Obsoletas_Bd() {
    static const QStringList e{QStringLiteral(".BBK"), QStringLiteral(".DBK"), QStringLiteral(".IBK"),
                               QStringLiteral(".BUP"), QStringLiteral(".IUP"), QStringLiteral(".DUP")};
    return e;
}

void Borrar_Ficheros_Obsoletos_Bd(const QString& Carpeta, const QString& Mascara, bool Borrado_Seguro) {
    try {
        // Only a plain name pattern: a mask that reaches into another folder deletes nothing.
        if (Mascara.isEmpty() || Mascara.contains(QLatin1Char('/')) || Mascara.contains(QLatin1Char('\\')) ||
            Mascara.contains(QLatin1String("..")))
            return;
        const QDir dir(Carpeta);
        if (Carpeta.isEmpty() || !dir.exists()) return;
        const QString vivo = tBaseDatos::kFicheroLocal;
        for (const QString& ext : Extensiones_Obsoletas_Bd()) {
            const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(Mascara + ext),
                                        QRegularExpression::CaseInsensitiveOption);
            const QFileInfoList ficheros =
                dir.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
            for (const QFileInfo& f : ficheros) {
                if (!re.match(f.fileName()).hasMatch()) continue;
                // The live database and its journals are never leftovers, whatever the mask.
                if (f.fileName().startsWith(vivo, Qt::CaseInsensitive)) continue;
                const QStringList uno{f.absoluteFilePath()};
                if (Borrado_Seguro) Sobrescribir_Ficheros(uno, 3);
                if (!Borrar_Lista_Ficheros(uno))
                    throw EErrorEntradaSalida(QStringLiteral("\"%1\" cannot be deleted").arg(f.absoluteFilePath()).toStdString());
            }
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("Error deleting obsolete database files"));
    }
}

namespace {
// Where a database keeps the version of its index set: SQLite in PRAGMA user_version, the
// server in the comment of the versions table (only the tables' owner may change either, as
// only the owner may make the indexes again).
int Version_Indices(tConexion& C) {
    if (C.Motor() == tMotor::Sqlite) return C.Valor(QStringLiteral("PRAGMA user_version")).toInt();
    const QString marca = C.Valor(QStringLiteral("SELECT obj_description(to_regclass(?), 'pg_class')"),
                                  {QString::fromLatin1(TABLA_VERSIONES_BD).toLower()})
                              .toString();
    const QString prefijo = QLatin1String(MARCA_VERSION_INDICES_BD) + QLatin1Char(' ');
    return marca.startsWith(prefijo) ? marca.mid(prefijo.size()).toInt() : 0;
}

// Every table of the server database is owned by the role that may drop and make its indexes.
bool Duenyo_Tablas(tConexion& C) {
    return C.Valor(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                                  "NOT pg_has_role(current_user, tableowner, 'USAGE')"))
               .toLongLong() == 0;
}
// Indexes an older program made that a newer one has replaced.
const char* const kIndicesSustituidos[] = {"BdRevistas_IndTipoRevista", "BdArticulos_IndRevista"};

// The indexes of the schema a database of the current index set lacks (a newer program added
// them), made without touching the others; true when any was made.
bool Crear_Indices_Nuevos(tConexion& C) {
    const bool pg = C.Motor() != tMotor::Sqlite;
    const QString sql = pg ? QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()")
                           : QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'index'");
    QSet<QString> hay;
    {
        const std::unique_ptr<tLectorFilas> l = C.Abrir_Lector(sql, {}, 0, -1);
        tFila f;
        while (l->Siguiente(f))
            if (!f.empty()) hay.insert(f[0].toString());
    }
    const QStringList tablas = C.Tablas();
    const MotorBd motor = pg ? MotorBd::PostgreSQL : MotorBd::SQLite;
    QStringList sentencias, nuevos;
    for (const TablaBd& t : Tablas_Bd()) {
        if (!std::any_of(tablas.begin(), tablas.end(), [&t](const QString& x) { return x.compare(t.Nombre, Qt::CaseInsensitive) == 0; }))
            continue;
        for (const IndiceBd& i : t.Indices) {
            if (hay.contains(Nombre_Indice_Sql(t, i).toLower())) continue;
            TablaBd uno = t;
            uno.Indices = {i};
            const QStringList s = Sentencias_Crear_Tabla(uno, motor).mid(1);
            if (s.isEmpty()) continue;  // the key serves it
            sentencias += s;
            nuevos << Nombre_Indice_Sql(t, i);
        }
    }
    if (pg && !Duenyo_Tablas(C)) return false;
    // The server's name filters read trigram indexes, which need an extension the server may lack.
    const bool trigramas = Poner_Al_Dia_Trigramas(C);
    if (sentencias.isEmpty()) {
        if (trigramas) C.Ejecutar(QStringLiteral("ANALYZE"));
        return trigramas;
    }
    tTransaccionBd transaccion(C);
    if (pg) C.Ejecutar(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
    for (const char* viejo : kIndicesSustituidos) C.Ejecutar(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(viejo)));
    for (const QString& s : sentencias) C.Ejecutar(s);
    transaccion.Commit();
    // The planner learns what the new indexes hold at once.
    if (pg) C.Ejecutar(QStringLiteral("ANALYZE"));
    else
        for (const QString& n : nuevos) C.Ejecutar(QStringLiteral("ANALYZE %1").arg(n));
    return true;
}
}  // namespace

bool Poner_Al_Dia_Indices_Bd(tConexion& C) {
    if (Version_Indices(C) >= VERSION_INDICES_BD) return Crear_Indices_Nuevos(C);
    const bool pg = C.Motor() != tMotor::Sqlite;
    // A user of the server who does not own the tables cannot make their indexes: the lists work
    // as they are until the administrator connects.
    if (pg && !Duenyo_Tablas(C)) return false;
    // A file made by hand or by an older program may lack a table: its indexes wait for it.
    const QStringList tablas = C.Tablas();
    auto existe = [&tablas](const QString& t) {
        return std::any_of(tablas.begin(), tablas.end(), [&t](const QString& x) { return x.compare(t, Qt::CaseInsensitive) == 0; });
    };
    tTransaccionBd transaccion(C);
    // Dropping an index locks its table: rather than wait behind another user's long work (and
    // hold the tables already taken meanwhile), give up and try again at the next connection.
    if (pg) C.Ejecutar(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
    const MotorBd motor = pg ? MotorBd::PostgreSQL : MotorBd::SQLite;
    for (const char* viejo : kIndicesSustituidos) C.Ejecutar(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(viejo)));
    for (const TablaBd& t : Tablas_Bd()) {
        if (!existe(t.Nombre)) continue;
        for (const IndiceBd& i : t.Indices)
            C.Ejecutar(QStringLiteral("DROP INDEX IF EXISTS %1").arg(Nombre_Indice_Sql(t, i)));
        for (const QString& s : Sentencias_Crear_Tabla(t, motor).mid(1)) C.Ejecutar(s);
    }
    if (!pg)
        C.Ejecutar(QStringLiteral("PRAGMA user_version = %1").arg(VERSION_INDICES_BD));
    else if (existe(QLatin1String(TABLA_VERSIONES_BD)))
        C.Ejecutar(Sentencia_Version_Indices_Postgres());
    transaccion.Commit();
    Poner_Al_Dia_Trigramas(C);
    // The planner learns the new expression indexes' contents at once, not at the next autovacuum.
    if (pg) C.Ejecutar(QStringLiteral("ANALYZE"));
    return true;
}

bool Poner_Al_Dia_Indices_Bd(tBaseDatos& Bd) { return Poner_Al_Dia_Indices_Bd(Bd.Conexion()); }

QString Sentencia_Version_Indices_Postgres() {
    return QStringLiteral("COMMENT ON TABLE %1 IS '%2 %3'")
        .arg(QLatin1String(TABLA_VERSIONES_BD), QLatin1String(MARCA_VERSION_INDICES_BD))
        .arg(VERSION_INDICES_BD);
}
