// The administration program's names, folders and start-up state.
#include "servertool/ComunAdmin.h"

#include "base/CarpetaPrograma.h"
#include "base/UtilFechas.h"
#include "base/UtilFicheros.h"
#include "base/UtilTexto.h"
#include "data/FicheroConfigPostgres.h"
#include "servertool/OpcionesAdmin.h"
#include "servertool/RegistroTraza.h"
#include "shell/AspectoFormBase.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Admin {

namespace {
// Start-up state, empty or false until Inicializar_Comun fills it; the functions below only hand
// it out. Only the first-connection flag can be changed later, with Fijar_Primera_Conexion.
QString g_fichero_opciones;
bool g_primera_conexion = false;
bool g_local = false;

// What the local server's tools answer, in at most Ms milliseconds.
int Ejecutar(const QString& Programa, const QStringList& Args, QString* Salida, int Ms = 60000) {
    QProcess p;
    // Error output is merged into the normal output, so that Salida also carries the tool's own
    // explanation when it fails.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Programa, Args);
    if (!p.waitForStarted(5000)) {
        if (Salida) *Salida = QStringLiteral("%1 could not be started").arg(Programa);
        return -1;
    }
    if (!p.waitForFinished(Ms)) {
        // A tool that overruns its time is killed and then given up to two seconds to end, so that
        // the process is not destroyed while still running.
        p.kill();
        p.waitForFinished(2000);
        if (Salida) *Salida = QStringLiteral("%1 did not answer in time").arg(Programa);
        return -1;
    }
    if (Salida) *Salida = QString::fromLocal8Bit(p.readAll()).trimmed();
    // A crash has no usable exit code and gives -1, like a failed start or a timeout; callers need
    // only compare with 0.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
}  // namespace

QString Nombre_Corto_Programa() { return QStringLiteral("Admin Tevo Collections"); }
QString Nombre_Largo_Programa() { return QStringLiteral("Administrator of Tevo Collections"); }
QString Version_Programa() { return QStringLiteral("3.00"); }
QString Fecha_Version() { return Fecha_Texto(false, QDate(2011, 12, 21)); }
QString Titulo_Con_Version() { return Nombre_Largo_Programa() + QLatin1Char(' ') + Version_Programa(); }
QString Base_Datos_Coleccion() { return QStringLiteral("ColeccionesTEVOMU"); }
QString Usuario_Inicial() { return QStringLiteral("user1"); }

QString Fichero_Opciones_Admin() { return g_fichero_opciones; }
bool Primera_Conexion() { return g_primera_conexion; }
void Fijar_Primera_Conexion(bool Valor) { g_primera_conexion = Valor; }
bool Modo_Local() { return g_local; }

// The order matters: the options path must be known before the file is looked for, and the default
// appearance must be set before its parts are read back below.
void Inicializar_Comun(const QStringList& Argumentos) {
    Instalar_Registro_Traza();
    Fijar_Opciones_Cargadas(false);
    // An executable named "ADMIN.exe" gives "Admin.opc" in its own folder.
    g_fichero_opciones = Componer_Ruta(Carpeta_Ejecutable(),
                                       Primera_Mayuscula(Minusculas_Con_Acentos(QFileInfo(Nombre_Ejecutable()).completeBaseName())) +
                                           QStringLiteral(".opc"));
    g_primera_conexion = !Existe_Fichero(g_fichero_opciones);
    Opciones_Admin_Por_Defecto(false);
    // Argument 0 is the program itself, so the switch is looked for at index 1; "LOCAL" and
    // "local" both count.
    g_local = Argumentos.size() > 1 && Argumentos.at(1).toLower() == QLatin1String("local");
    // The windows' appearance on: Arial 8, what is typed into edit controls in bold.
    Aspecto_Por_Defecto();
    const tAspectoFormBase& a = Aspecto_FormBase;
    // Only the second font is replaced; the other parts are passed back as the defaults left them.
    Usar_Aspecto(a.fuFormularios, Crear_Info_Fuente(QStringLiteral("Arial"), 8, fsNegrita, 0, 0), a.fuCabeceraGrids,
                 a.fuGrids, a.fuImpresion, a.fuMemosImpresion, a.cGrids, a.fBarrasMultilinea);
}

// Both texts become whole hundredths before they are compared, so binary rounding of the decimals
// cannot make equal versions differ: "3.00" gives 300 and "2.95" gives 295, so the result is 1. As
// these are plain numbers, "3.1" is 310 and higher than "3.09". An unreadable text counts as -1,
// that is -100, below any version from zero up.
int Comparar_Versiones(const QString& A, const QString& B) {
    const auto numero = [](const QString& v) {
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        return ok ? d : -1.0;
    };
    const double a = numero(A), b = numero(B);
    // Hundredths are the finest step a version has.
    const qint64 x = qRound64(a * 100), y = qRound64(b * 100);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Finds the two tools, lists the clusters, chooses one and starts it if needed. Each step that
// fails returns its own message, and an empty string means success.
QString Arrancar_Servidor_Local(int Puerto) {
    const QString lista = QStandardPaths::findExecutable(QStringLiteral("pg_lsclusters"));
    const QString ctl = QStandardPaths::findExecutable(QStringLiteral("pg_ctlcluster"));
    if (lista.isEmpty() || ctl.isEmpty())
        return QStringLiteral("The local database server's tools (postgresql-common) are not installed.");
    QString salida;
    if (Ejecutar(lista, {QStringLiteral("--no-header")}, &salida) != 0)
        return QStringLiteral("The local database servers could not be listed: %1").arg(salida);
    tClusterLocal c;
    if (!Elegir_Cluster_Local(salida, Puerto, c))
        return QStringLiteral("There is no local PostgreSQL 15 server on this computer.");
    // A cluster that is already online is left as it is; starting it again would be reported as a
    // failure if the tool refused.
    if (c.Estado == QLatin1String("online")) return QString();
    QString error;
    if (Ejecutar(ctl, {c.Version, c.Nombre, QStringLiteral("start")}, &error) != 0)
        return QStringLiteral("The local database server %1/%2 could not be started: %3").arg(c.Version, c.Nombre, error);
    return QString();
}

}  // namespace Admin
