// The structure upgrade of a database made by an older program.
#include "data/ActualizarEstructuraBd.h"

#include "data/EnlacesNombres.h"
#include "data/FilasPrimeraEjecucion.h"
#include "data/EstructuraBd.h"
#include "base/IndicadorProgreso.h"
#include "data/MantenimientoBd.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcEstructura, "tevo.db.structure", QtWarningMsg)

namespace {

// What each structure version of a table brought; a step runs while the table's version is
// below Hasta. Tamano: the field was widened (to its size in the schema) rather than added.
struct tPaso {
    const char* Tabla;
    int Hasta;
    bool Tamano;
    const char* Campo;
};
constexpr tPaso kPasos[] = {
    {"BdLibros", 2, false, "pPropiedad"},      {"BdLibros", 3, true, "sISBN"},
    {"BdRevistas", 2, false, "pPropiedad"},    {"BdRevistas", 3, false, "sISSN"},
    {"BdPeliculas", 2, false, "fVersionOriginal"},
    {"BdProgramas", 2, false, "pPropiedad"},   {"BdProgramas", 3, false, "Anio"},
    {"BdTipoRevista", 2, false, "sISSN"},
    {"BdRedUsuarios", 2, false, "pPrivilegios"},
};

bool Tiene_Pasos(const QString& Tabla) {
    return std::any_of(std::begin(kPasos), std::end(kPasos),
                       [&](const tPaso& p) { return Tabla.compare(QLatin1String(p.Tabla), Qt::CaseInsensitive) == 0; });
}

// The state of the running pass: the backup is offered at most once.
struct tEstadoPasada {
    bool Ofrecer = false;
    bool Ofrecido = false;
    tRutinaBackup Rutina;
} g_pasada;

bool Es_Postgres(tConexion& C) { return C.Motor() != tMotor::Sqlite; }

bool Existe_Tabla(tConexion& C, const QString& Tabla) {
    const QStringList t = C.Tablas();
    return std::any_of(t.begin(), t.end(), [&](const QString& x) { return x.compare(Tabla, Qt::CaseInsensitive) == 0; });
}

// Lower-cased field name -> declared size of a text field (0 for any other).
QHash<QString, int> Columnas(tConexion& C, const QString& Tabla) {
    QHash<QString, int> r;
    if (!Es_Postgres(C)) {
        static const QRegularExpression tamano(QStringLiteral("\\((\\d+)\\)"));
        for (const tFila& f : C.Consultar(QStringLiteral("PRAGMA table_info(%1)").arg(Tabla))) {
            const QRegularExpressionMatch m = tamano.match(f.at(2).toString());
            r.insert(f.at(1).toString().toLower(), m.hasMatch() ? m.captured(1).toInt() : 0);
        }
    } else {
        for (const tFila& f : C.Consultar(QStringLiteral("SELECT column_name, character_maximum_length FROM "
                                                         "information_schema.columns WHERE table_schema = "
                                                         "current_schema() AND table_name = ?"),
                                          {Tabla.toLower()}))
            r.insert(f.at(0).toString().toLower(), f.at(1).toInt());
    }
    return r;
}

void Escribir_Version(tConexion& C, const QString& Tabla, int Version) {
    if (C.Ejecutar(QStringLiteral("UPDATE %1 SET Version = ? WHERE lower(sTabla) = lower(?)").arg(QLatin1String(TABLA_VERSIONES_BD)),
                   {Version, Tabla}) == 0)
        C.Ejecutar(QStringLiteral("INSERT INTO %1 (sTabla, Version) VALUES (?, ?)").arg(QLatin1String(TABLA_VERSIONES_BD)),
                   {Tabla, Version});
}

// SQLite cannot change a column's declared size in place: the table is made again under the
// program's structure, its rows copied with their keys, and its indexes made anew. A field the
// structure does not know would be lost on the way, so such a table is refused instead.
void Reconstruir_Tabla_Sqlite(tConexion& C, const TablaBd& T) {
    const QStringList viejas = Columnas(C, T.Nombre).keys();
    QStringList lista;
    for (const QString& c : viejas) {
        const CampoBd* campo = T.Campo(c);
        if (!campo)
            throw tExcepcionBd(0, QStringLiteral("The field \"%1\" is not part of the table's structure").arg(c), T.Nombre);
        lista << campo->Nombre;
    }
    TablaBd nueva = T;
    nueva.Nombre = T.Nombre + QStringLiteral("_Nueva");
    C.Ejecutar(Sentencias_Crear_Tabla(nueva, MotorBd::SQLite).first());
    C.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(nueva.Nombre, lista.join(QStringLiteral(", ")), T.Nombre));
    // A deleted last key is never handed out again: the counter goes across with the rows.
    const QVariant contador = C.Valor(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {T.Nombre});
    C.Ejecutar(QStringLiteral("DROP TABLE %1").arg(T.Nombre));
    C.Ejecutar(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nueva.Nombre, T.Nombre));
    if (contador.isValid() && !contador.isNull())
        C.Ejecutar(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"),
                   {contador, T.Nombre, contador});
    for (const QString& s : Sentencias_Crear_Tabla(T, MotorBd::SQLite).mid(1)) C.Ejecutar(s);
}

void Esperar(int Ms) {
    QEventLoop bucle;
    QTimer::singleShot(Ms, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

bool Duenyo_Tablas(tConexion& C) {
    return C.Valor(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                                  "NOT pg_has_role(current_user, tableowner, 'USAGE')"))
               .toLongLong() == 0;
}

}  // namespace

int Pausa_Fin_Estructura_Ms = 2000;

bool Actualizar_Formato_Tablas(const QString& Carpeta, bool Ofrecer, const tRutinaBackup& Rutina) {
    // Nothing to convert (see the header): no window, no question.
    Q_UNUSED(Ofrecer);
    Q_UNUSED(Rutina);
    Borrar_Ficheros_Obsoletos_Bd(Carpeta, QStringLiteral("Bd*"), false);
    return false;
}

void Ofrecer_Backup() {
    if (g_pasada.Ofrecido || !g_pasada.Ofrecer || !g_pasada.Rutina) return;
    g_pasada.Ofrecido = true;
    if (Confirmar(QString(),
                  QStringLiteral("Warning: the structure of the program databases is going to be changed.\r\rBefore "
                                 "performing this operation you should make a backup of your data.\r\rDo you want to "
                                 "save your data now? (recommended)"),
                  false, taConfirmacion, tbSiNo))
        g_pasada.Rutina();
}

int Version_Tabla(tConexion& C, const QString& Tabla) {
    if (!Existe_Tabla(C, QLatin1String(TABLA_VERSIONES_BD))) return 1;
    const QVariant v = C.Valor(
        QStringLiteral("SELECT Version FROM %1 WHERE lower(sTabla) = lower(?)").arg(QLatin1String(TABLA_VERSIONES_BD)), {Tabla});
    return v.isValid() && !v.isNull() ? v.toInt() : 1;
}

QHash<QString, int> Versiones_Tablas(tConexion& C) {
    QHash<QString, int> r;
    if (!Existe_Tabla(C, QLatin1String(TABLA_VERSIONES_BD))) return r;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT lower(sTabla), Version FROM %1").arg(QLatin1String(TABLA_VERSIONES_BD)))) {
        const int v = f.at(1).isValid() && !f.at(1).isNull() ? f.at(1).toInt() : 1;
        const QString t = f.at(0).toString();
        if (!r.contains(t) || r.value(t) < v) r.insert(t, v);
    }
    return r;
}

QStringList Tablas_A_Actualizar(tConexion& C) {
    QStringList r;
    const QStringList existentes = C.Tablas();
    // Read at once: a statement per table cost every start on the server a round trip each.
    QHash<QString, int> versiones;
    try {
        versiones = Versiones_Tablas(C);
    } catch (const std::exception& e) {
        qCWarning(lcEstructura) << "versions of the tables not read:" << e.what();
        return r;
    }
    for (const TablaBd& t : Tablas_Bd()) {
        const bool existe = std::any_of(existentes.begin(), existentes.end(),
                                        [&](const QString& x) { return x.compare(t.Nombre, Qt::CaseInsensitive) == 0; });
        if (existe && versiones.value(t.Nombre.toLower(), 1) < t.Version) r << t.Nombre;
    }
    return r;
}

void Alterar_Tabla(tConexion& C, const TablaBd& T) {
    const int version = Version_Tabla(C, T.Nombre);
    if (version >= T.Version) return;
    const bool pg = Es_Postgres(C);
    const QHash<QString, int> columnas = Columnas(C, T.Nombre);
    bool reconstruir = false;
    for (const tPaso& p : kPasos) {
        if (T.Nombre.compare(QLatin1String(p.Tabla), Qt::CaseInsensitive) != 0 || version >= p.Hasta) continue;
        const CampoBd* campo = T.Campo(QLatin1String(p.Campo));
        if (!campo) continue;
        const QString nombre = campo->Nombre.toLower();
        // A field already there (a step half done by hand, a file from another build) is not
        // added twice.
        if (!columnas.contains(nombre)) {
            QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(T.Nombre, campo->Nombre, Tipo_Sql_Campo(*campo, pg ? MotorBd::PostgreSQL : MotorBd::SQLite));
            if (!campo->Defecto.isEmpty()) sql += QStringLiteral(" DEFAULT ") + campo->Defecto;
            C.Ejecutar(sql);
        } else if (p.Tamano && columnas.value(nombre) != campo->Tamano) {
            if (pg)
                C.Ejecutar(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                               .arg(T.Nombre, campo->Nombre, Tipo_Sql_Campo(*campo, MotorBd::PostgreSQL)));
            else
                reconstruir = true;
        }
    }
    if (reconstruir) Reconstruir_Tabla_Sqlite(C, T);
    Escribir_Version(C, T.Nombre, T.Version);
}

namespace {
// First-run rows an earlier program wrote in Spanish: looked for at every pass (a look-up by name
// when there is nothing to do). A failure changes nothing and is logged; the next start tries again.
void Traducir_Filas(tConexion& C) {
    try {
        Traducir_Filas_Primera_Ejecucion(C);
    } catch (const std::exception& e) {
        qCWarning(lcEstructura) << "first-run rows not put into English:" << e.what();
    }
}
}  // namespace

namespace {
// The name filters' links, made with the structure window when the file lacks them (a file of an
// older program: every item's names are read once). Derived from the items, so their backup is
// not offered; a failure is logged and the filters read the items' text meanwhile.
void Enlazar_Nombres(tConexion& C) {
    try {
        if (!Faltan_Enlaces_Nombres(C)) return;
        auto ventana = Abrir_Progreso(tVentanaProgreso::Estructura_Bd);
        Poner_Al_Dia_Enlaces_Nombres(C, ventana.get());
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
    }
}
}  // namespace

bool Actualizacion_Solo_Duenyo(tConexion& C) {
    return Es_Postgres(C) && !Tablas_A_Actualizar(C).isEmpty() && !Duenyo_Tablas(C);
}

QStringList Actualizar_Estructura_Bd(tConexion& C, bool Mostrar_Errores) {
    // On the server, shared rows are the tables' owner's to change, as their structure is.
    if (!Es_Postgres(C) || Duenyo_Tablas(C)) Traducir_Filas(C);
    const QStringList marcadas = Tablas_A_Actualizar(C);
    if (marcadas.isEmpty()) return {};
    const bool pg = Es_Postgres(C);
    // Only the owner of the server's tables may alter them: another user works on as the
    // database is until the administrator connects.
    if (pg && !Duenyo_Tablas(C)) {
        qCWarning(lcEstructura) << "structure of the server database not upgraded: the tables belong to another role";
        return {};
    }
    auto ventana = Abrir_Progreso(tVentanaProgreso::Estructura_Bd);
    ventana->Limites(0, int(marcadas.size()));
    ventana->Posicion(0);
    QStringList fallidas;
    {
        // One transaction for the whole pass: a table that fails leaves every table as it was
        // before the pass, and the next start tries again.
        tTransaccionBd transaccion(C);
        if (pg) C.Ejecutar(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
        if (!Existe_Tabla(C, QLatin1String(TABLA_VERSIONES_BD)))
            for (const QString& s : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(QLatin1String(TABLA_VERSIONES_BD)),
                                                           pg ? MotorBd::PostgreSQL : MotorBd::SQLite))
                C.Ejecutar(s);
        for (const QString& t : marcadas) {
            if (Tiene_Pasos(t)) {
                tTransaccionBd paso(C);
                try {
                    Alterar_Tabla(C, *Buscar_Tabla_Bd(t));
                    paso.Commit();
                } catch (const std::exception& e) {
                    Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
                    fallidas << t;
                }
            }
            ventana->Avanzar();
            QCoreApplication::processEvents();
        }
        if (fallidas.isEmpty()) transaccion.Commit();
    }
    ventana->Posicion(ventana->Maximo());
    if (!fallidas.isEmpty()) {
        if (Mostrar_Errores)
            Avisar(QString(),
                   QStringLiteral("Errors have been found while upgrading the following databases:\r\r%1")
                       .arg(fallidas.join(QStringLiteral(", "))),
                   taError);
        QCoreApplication::processEvents();
    } else {
        Esperar(Pausa_Fin_Estructura_Ms);
    }
    return fallidas;
}

bool Actualizar_Estructura_Bd(const QString& Carpeta, bool Ofrecer, bool Mostrar_Errores, const tRutinaBackup& Rutina) {
    g_pasada = tEstadoPasada{Ofrecer, false, Rutina};
    auto fin = qScopeGuard([] { g_pasada = tEstadoPasada{}; });
    try {
        const bool convertido = Actualizar_Formato_Tablas(Carpeta, Ofrecer, Rutina);
        tSesion sesion(QStringLiteral("SesionEstructura"));
        auto bd = std::make_unique<tBaseDatos>(sesion, QStringLiteral("BdEstructura"));
        bd->Directory = Carpeta;
        bd->Open();
        bool hecho = true;
        if (Tablas_A_Actualizar(bd->Conexion()).isEmpty()) {
            Traducir_Filas(bd->Conexion());
        } else {
            if (Ofrecer && !convertido && Rutina) {
                // The backup reads the data files: this pass's connection is not kept open under it.
                bd->Close();
                Ofrecer_Backup();
                bd->Open();
            }
            hecho = Actualizar_Estructura_Bd(bd->Conexion(), Mostrar_Errores).isEmpty();
        }
        Enlazar_Nombres(bd->Conexion());
        return hecho;
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QString::fromUtf8(e.what()));
    }
    return false;
}
