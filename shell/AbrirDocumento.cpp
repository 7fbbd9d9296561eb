// Opening documents and addresses, starting helper programs.
#include "shell/AbrirDocumento.h"

#include "base/Avisos.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <map>
#include <signal.h>

// Opens documents and addresses through the desktop and starts helper programs. Text becomes an
// address in two steps, Destino_Documento and Url_Documento, and Abrir_Documento refuses local
// programs before handing it over; Ejecutar_Programa falls back on that path when its file is not
// executable. Started programs are kept by class name in one map, with process id and start time,
// and both are checked before a signal is sent. Typed web and e-mail texts take the stricter
// Url_Web and Url_Correo, where an empty address means refused.
Q_LOGGING_CATEGORY(lcAbrir, "tevo.shell.open", QtWarningMsg)

namespace {
constexpr int kEsperaCierreMs = 5000;  // bound on waiting for a helper program to end

struct tProceso {
    qint64 Pid = 0;
    QByteArray Inicio;  // start time from /proc, so a reused process id is never mistaken for ours
};
// The map holds one process per class name; a later start under the same name replaces the entry.
std::map<QString, tProceso>& Procesos() {
    static std::map<QString, tProceso> procesos;
    return procesos;
}

// The process's start time and whether it is still alive (not a zombie).
QByteArray Inicio_Proceso(qint64 Pid, bool* Vivo) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(Pid));
    *Vivo = false;
    // No such entry means the process is gone: Vivo stays false and the start time is empty.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    const QByteArray stat = f.readAll();
    // The command name in parentheses may hold blanks: fields are counted after its ')'.
    const int cierre = int(stat.lastIndexOf(')'));
    if (cierre < 0) return QByteArray();
    // Skipping ") " makes index 0 the state, which is field 3 of the line, so field 22 is index 19
    // and at least 20 parts are needed.
    const QList<QByteArray> campos = stat.mid(cierre + 2).split(' ');
    if (campos.size() < 20) return QByteArray();
    *Vivo = campos[0] != "Z" && campos[0] != "X";
    return campos[19];  // field 22 of the whole line
}

// The id alone proves nothing once the process has ended; the start time read now must equal the
// one stored at launch.
bool Vivo(const tProceso& p) {
    bool vivo = false;
    const QByteArray inicio = Inicio_Proceso(p.Pid, &vivo);
    return vivo && inicio == p.Inicio;
}

// A name with a slash is resolved against Carpeta, or the current folder when that is empty; a
// bare name is looked up in the PATH only, never in Carpeta. isFile is needed because folders
// carry the execute permission too.
bool Es_Ejecutable(const QString& Fichero, const QString& Carpeta, QString* Ruta) {
    QString r;
    if (Fichero.contains(QLatin1Char('/'))) {
        const QFileInfo fi(QDir(Carpeta.isEmpty() ? QDir::currentPath() : Carpeta), Fichero);
        if (fi.isFile() && fi.isExecutable()) r = fi.absoluteFilePath();
    } else {
        r = QStandardPaths::findExecutable(Fichero);
    }
    if (Ruta) *Ruta = r;
    return !r.isEmpty();
}
}  // namespace

QString Destino_Documento(const QString& Fichero) {
    const QString t = Fichero.trimmed().toLower();
    if (t.isEmpty()) return QString();
    const bool web = t.startsWith(QLatin1String("http://")) || t.startsWith(QLatin1String("https://")) ||
                     t.startsWith(QLatin1String("ftp://"));
    if (t.contains(QLatin1Char('@')) && !web && !t.startsWith(QLatin1String("mailto:")))
        return QStringLiteral("mailto:") + Fichero.trimmed();
    return Fichero;
}

QUrl Url_Documento(const QString& Destino, const QString& Carpeta) {
    const QString t = Destino.trimmed();
    if (t.isEmpty()) return QUrl();
    const QString minus = t.toLower();
    for (const char* esquema : {"http://", "https://", "ftp://", "mailto:", "file://"})
        if (minus.startsWith(QLatin1String(esquema))) return QUrl(t, QUrl::TolerantMode);
    // An empty Carpeta leaves a relative path to the current folder. With Carpeta "/srv",
    // "docs/../a.txt" ends as "/srv/a.txt" after cleanPath.
    const QString ruta =
        QDir::isAbsolutePath(t) || Carpeta.isEmpty() ? QDir(t).absolutePath() : QDir(Carpeta).absoluteFilePath(t);
    return QUrl::fromLocalFile(QDir::cleanPath(ruta));
}

bool Es_Programa(const QString& Ruta) {
    const QFileInfo fi(Ruta);
    // Folders and missing files are not programs, so Abrir_Documento still hands them to the
    // desktop.
    if (!fi.isFile()) return false;
    static const char* const kTipos[] = {"application/x-executable",    "application/x-sharedlib",
                                         "application/x-pie-executable", "application/x-shellscript",
                                         "application/x-desktop",        "application/x-ms-dos-executable",
                                         "application/x-msdownload",     "application/x-java-archive",
                                         "application/x-perl",           "application/x-python-bytecode",
                                         "text/x-python",                "application/x-msi",
                                         "application/vnd.appimage",     "application/x-executable-script"};
    // The type comes from both name and content, and inherits also accepts types derived from
    // those in the list.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(fi);
    for (const char* t : kTipos)
        if (tipo.inherits(QLatin1String(t))) return true;
    // A script with a "#!" line and the execute permission would be run by some desktops.
    if (fi.isExecutable()) {
        QFile f(Ruta);
        if (f.open(QIODevice::ReadOnly) && f.read(2) == "#!") return true;
    }
    return false;
}

bool Abrir_Documento(const QString& Fichero, const QString& Parametros, const QString& Carpeta,
                     int Modo_Ventana) {
    Q_UNUSED(Parametros)
    Q_UNUSED(Modo_Ventana)
    const QString destino = Destino_Documento(Fichero);
    if (destino.isEmpty()) return false;
    const QUrl url = Url_Documento(destino, Carpeta);
    if (!url.isValid()) return false;
    if (url.isLocalFile() && Es_Programa(url.toLocalFile())) {
        qCWarning(lcAbrir) << "Not opening a program as a document:" << url.toLocalFile();
        return false;
    }
    // True means the address was handed over. With the handler of Instalar_Abridor_Escritorio in
    // place, a failing opener is reported later, in its own box.
    return QDesktopServices::openUrl(url);
}

// The query also tidies up: the entry of a program that has ended is erased here, so after True
// the entry surely exists.
bool Programa_En_Marcha(const QString& Clase) {
    const auto it = Procesos().find(Clase);
    if (it == Procesos().end()) return false;
    if (Vivo(it->second)) return true;
    Procesos().erase(it);
    return false;
}

bool Cerrar_Ventana_Clase(const QString& Clase, const QString& Titulo) {
    Q_UNUSED(Titulo)
    if (!Programa_En_Marcha(Clase)) return false;
    // The check above must come first: for an unknown class, [] would insert a process id of 0,
    // and kill with 0 signals this program's whole process group. True means the signal was sent,
    // not that the program has ended.
    return ::kill(pid_t(Procesos()[Clase].Pid), SIGTERM) == 0;
}

bool Ejecutar_Programa(const QString& Fichero, const QString& Parametros, const QString& Carpeta, int Modo_Ventana,
                       const QString& Clase_Ventana, bool Unica) {
    // splitCommand splits at blanks and keeps double-quoted parts together: -a "b c" gives two
    // arguments.
    return Ejecutar_Programa(Fichero, QProcess::splitCommand(Parametros), Carpeta, Modo_Ventana, Clase_Ventana, Unica);
}

bool Ejecutar_Programa(const QString& Fichero, const QStringList& Argumentos, const QString& Carpeta, int Modo_Ventana,
                       const QString& Clase_Ventana, bool Unica) {
    // Without Unica no running program is looked for, yet the new one is still recorded under its
    // class below.
    const bool con_clase = Unica && !Clase_Ventana.isEmpty();
    if (con_clase && Programa_En_Marcha(Clase_Ventana)) {
        if (Modo_Ventana != 0) return true;  // already there: nothing is started twice
        // A copy, so that the waiting loop and the second signal keep to this very process. The
        // loop blocks the calling thread, asking every 20 ms for at most 5 seconds.
        const tProceso p = Procesos()[Clase_Ventana];
        ::kill(pid_t(p.Pid), SIGTERM);
        QElapsedTimer espera;
        espera.start();
        while (Vivo(p) && espera.elapsed() < kEsperaCierreMs) QThread::msleep(20);
        // Asked again right before the forced stop, since the process may have ended in the
        // meantime and its id passed to another.
        if (Vivo(p)) {
            qCWarning(lcAbrir) << "Helper program" << Clase_Ventana << "did not end; stopping it";
            ::kill(pid_t(p.Pid), SIGKILL);
        }
        // Erased before the new start, so a failed start leaves no entry of the old program
        // behind.
        Procesos().erase(Clase_Ventana);
    }
    QString programa;
    // On this branch the arguments are dropped and nothing is recorded under the class.
    if (!Es_Ejecutable(Fichero, Carpeta, &programa)) return Abrir_Documento(Fichero, QString(), Carpeta, Modo_Ventana);
    qint64 pid = 0;
    if (!QProcess::startDetached(programa, Argumentos, Carpeta, &pid)) return false;
    if (!Clase_Ventana.isEmpty()) {
        bool vivo = false;
        tProceso p;
        p.Pid = pid;
        // A program that has already ended gives an empty start time; the entry then counts as not
        // running and goes at the next query.
        p.Inicio = Inicio_Proceso(pid, &vivo);
        Procesos()[Clase_Ventana] = p;
    }
    return true;
}

namespace {
// A scheme in front ("javascript:", "file:", "http:"), but not a host followed by its port
// ("example.org:8080"), which is a web address without its scheme.
bool Tiene_Esquema(const QString& Texto, QString* Esquema) {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(Texto);
    if (!m.hasMatch()) return false;
    static const QRegularExpression puerto(QStringLiteral("^\\d+(/.*)?$"), QRegularExpression::DotMatchesEverythingOption);
    // "example.org:8080/x" splits into "example.org" and "8080/x" and has no scheme. The dot is
    // required so that "tel:123" still counts as one.
    if (m.captured(1).contains(QLatin1Char('.')) && puerto.match(m.captured(2)).hasMatch()) return false;
    if (Esquema) *Esquema = m.captured(1).toLower();
    return true;
}

// Url_Web and Url_Correo trim first, so what is found here lies inside the text. Control
// characters are refused along with every kind of Unicode space.
bool Tiene_Blancos(const QString& Texto) {
    for (const QChar c : Texto)
        if (c.isSpace() || c.category() == QChar::Other_Control) return true;
    return false;
}
}  // namespace

QUrl Url_Web(const QString& Texto) {
    QString t = Texto.trimmed();
    if (t.isEmpty() || Tiene_Blancos(t)) return QUrl();
    QString esquema;
    if (!Tiene_Esquema(t, &esquema)) {
        t.prepend(QStringLiteral("http://"));
        esquema = QStringLiteral("http");
    }
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https")) return QUrl();
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    // A host is letters, digits, dots and hyphens (or an address in brackets).
    static const QRegularExpression host(QStringLiteral("^[\\p{L}\\p{N}.\\-]+$|^\\[[0-9A-Fa-f:.]+\\]$"));
    if (!host.match(url.host(QUrl::FullyDecoded)).hasMatch()) return QUrl();
    return url;
}

QUrl Url_Correo(const QString& Texto) {
    QString t = Texto.trimmed();
    // The prefix is cut off in any case, as it is put back through setScheme; 7 is the length of
    // "mailto:".
    if (t.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) t = t.mid(7);
    if (t.isEmpty() || Tiene_Blancos(t)) return QUrl();
    // One plain address: no second address, no "?subject=...&attach=..." for the mail program.
    static const QRegularExpression re(
        QStringLiteral("^[^@\\s<>()\\[\\],;:\"?&/\\\\%]+@[\\p{L}\\p{N}\\-]+(\\.[\\p{L}\\p{N}\\-]+)*$"));
    if (!re.match(t).hasMatch()) return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address is set as literal path text instead of being parsed, so none of its characters
    // can start another part of the address.
    url.setPath(t, QUrl::DecodedMode);
    return url.isValid() ? url : QUrl();
}

namespace {
// Url must come from the same Texto: an empty Url beside a text that is not blank is what marks a
// refusal. Blank text returns False without a box.
bool Abrir_Direccion(const QString& Texto, const QUrl& Url, const QString& Rechazo) {
    if (Texto.trimmed().isEmpty()) return false;
    if (Url.isEmpty()) {
        Avisar(QString(), Rechazo.arg(Texto.trimmed()), taAdvertencia);
        return false;
    }
    if (!QDesktopServices::openUrl(Url)) {
        Avisar(QString(), QStringLiteral("The desktop has no program to open \"%1\".").arg(Url.toString()), taError);
        return false;
    }
    return true;
}
}  // namespace

bool Abrir_Web(const QString& Texto) {
    return Abrir_Direccion(Texto, Url_Web(Texto),
                           QStringLiteral("\"%1\" is not a web address.\r\rOnly web pages (http or https) are opened."));
}

bool Abrir_Correo(const QString& Texto) {
    return Abrir_Direccion(Texto, Url_Correo(Texto),
                           QStringLiteral("\"%1\" is not an e-mail address.\r\rOnly one address (name@domain) is opened."));
}
