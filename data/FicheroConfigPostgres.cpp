// The listen address and port of a local PostgreSQL cluster in its configuration files.
#include "data/FicheroConfigPostgres.h"

#include "base/Excepciones.h"
#include "data/ServidorMultiusuario.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kNoEscrita = "The server configuration could not be written";

// One setting line: name, "=" or blanks, a value (quoted or bare), then only blanks or a comment
// (a line with more after its value is no setting: the server refuses it, and it is never
// rewritten).
const QRegularExpression& Patron_Linea() {
    static const QRegularExpression re(
        QStringLiteral("^(\\s*)([A-Za-z_][A-Za-z0-9_.]*)(\\s*=\\s*|\\s+)('(?:[^'\\\\]|\\\\.|'')*'|[^\\s#']*)(\\s*(?:#.*)?)$"));
    return re;
}

QString Sin_Comillas(const QString& v) {
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\''))) {
        QString r = v.mid(1, v.size() - 2);
        r.replace(QLatin1String("''"), QLatin1String("'"));
        r.replace(QLatin1String("\\'"), QLatin1String("'"));
        return r;
    }
    return v;
}

// Byte for byte (Latin-1 both ways): the lines not rewritten keep their bytes whatever their
// encoding, and the two settings' names and values are plain ASCII.
QStringList Lineas(const QByteArray& b) { return QString::fromLatin1(b).split(QLatin1Char('\n')); }

// Reads Fichero (and what it includes, up to a depth the server also refuses beyond) into the
// two values: a later line wins, as for the server.
void Leer_Fichero(const QString& Fichero, bool Incluido, int Profundidad, tConfigCluster& C, bool Obligatorio) {
    if (Profundidad > 10) return;
    QFile f(Fichero);
    if (!f.exists()) {
        if (Obligatorio) throw EErrorEntradaSalida(QStringLiteral("Missing configuration file %1").arg(Fichero).toStdString());
        return;
    }
    if (!f.open(QIODevice::ReadOnly))
        throw EErrorEntradaSalida(QStringLiteral("The server configuration could not be read: %1").arg(Fichero).toStdString());
    const QStringList l = Lineas(f.readAll());
    const QString carpeta = QFileInfo(Fichero).absolutePath();
    for (int i = 0; i < l.size(); ++i) {
        const QRegularExpressionMatch m = Patron_Linea().match(l[i]);
        if (!m.hasMatch()) continue;
        const QString nombre = m.captured(2).toLower();
        const QString valor = Sin_Comillas(m.captured(4));
        if (nombre == QLatin1String("include") || nombre == QLatin1String("include_if_exists")) {
            const QString ruta = QDir(carpeta).absoluteFilePath(valor);
            Leer_Fichero(ruta, true, Profundidad + 1, C, nombre == QLatin1String("include"));
        } else if (nombre == QLatin1String("include_dir")) {
            const QDir d(QDir(carpeta).absoluteFilePath(valor));
            for (const QString& n : d.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name))
                Leer_Fichero(d.absoluteFilePath(n), true, Profundidad + 1, C, false);
        } else if (nombre == QLatin1String("listen_addresses") || nombre == QLatin1String("port")) {
            tValorConfigPostgres& v = nombre == QLatin1String("port") ? C.Puerto : C.Direcciones;
            v.Valor = valor;
            v.Fichero = Fichero;
            v.Linea = i;
            v.Incluido = Incluido;
        }
    }
}

// The file's bytes with line Linea's value replaced (or, Linea -1, the setting appended).
QByteArray Cambiar_Linea(const QByteArray& Antes, int Linea, const QString& Nombre, const QString& Valor) {
    QStringList l = Lineas(Antes);
    if (Linea < 0) {
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        l << QStringLiteral("%1 = %2").arg(Nombre, Valor) << QString();
    } else {
        const QRegularExpressionMatch m = Patron_Linea().match(l.value(Linea));
        if (!m.hasMatch()) throw EErrorEntradaSalida(kNoEscrita);
        l[Linea] = m.captured(1) + m.captured(2) + m.captured(3) + Valor + m.captured(5);
    }
    return l.join(QLatin1Char('\n')).toLatin1();
}

// Writes Nuevo over Fichero: a temporary file beside it with its owner and mode, the old bytes
// kept as ".bak", then the rename. Nothing changes when any step fails.
void Escribir_Fichero(const QString& Fichero, const QByteArray& Antes, const QByteArray& Nuevo) {
    const QFileInfo fi(Fichero);
    const bool existe = fi.exists();
    const QString tmp = Fichero + QStringLiteral(".tmp%1").arg(QCoreApplication::applicationPid());
    QFile t(tmp);
    bool ok = t.open(QIODevice::WriteOnly | QIODevice::Truncate) && t.write(Nuevo) == Nuevo.size() && t.flush();
    if (ok) ok = ::fsync(t.handle()) == 0;
    if (ok && existe) {
        struct stat st {};
        ok = ::stat(QFile::encodeName(Fichero).constData(), &st) == 0 &&
             ::fchmod(t.handle(), st.st_mode & 07777) == 0;
        // The owner only changes when it differs (which takes the rights of the file's owner).
        if (ok && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            ok = ::fchown(t.handle(), st.st_uid, st.st_gid) == 0;
    }
    t.close();
    if (ok && existe) {
        QFile b(Fichero + QStringLiteral(".bak"));
        ok = b.open(QIODevice::WriteOnly | QIODevice::Truncate) && b.write(Antes) == Antes.size();
        b.close();
    }
    if (ok) ok = ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(Fichero).constData()) == 0;
    if (!ok) {
        QFile::remove(tmp);
        throw EErrorEntradaSalida(kNoEscrita);
    }
}

}  // namespace

bool Elegir_Cluster_Local(const QString& Lista, int Puerto, tClusterLocal& Cluster) {
    bool hay = false;
    // "15 main 5432 online postgres /var/lib/postgresql/15/main /var/log/..." per cluster.
    for (const QString& l : Lista.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = l.simplified().split(QLatin1Char(' '));
        if (c.size() < 6 || c[0] != QLatin1String("15")) continue;
        tClusterLocal este;
        este.Version = c[0];
        este.Nombre = c[1];
        este.Puerto = c[2].toInt();
        este.Estado = c[3];
        este.Datos = c[5];
        if (Puerto > 0 && este.Puerto == Puerto) {
            Cluster = este;
            return true;
        }
        if (!hay) Cluster = este;
        hay = true;
    }
    return hay;
}

bool Localizar_Cluster_Local(QString& Conf, QString& Auto, QString* Error, int Puerto) {
    const QString lista = QStandardPaths::findExecutable(QStringLiteral("pg_lsclusters"));
    if (lista.isEmpty()) {
        if (Error) *Error = QStringLiteral("The local database server's tools (postgresql-common) are not installed.");
        return false;
    }
    QProcess p;
    p.start(lista, {QStringLiteral("--no-header")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        if (Error) *Error = QStringLiteral("The local database servers could not be listed.");
        return false;
    }
    tClusterLocal c;
    if (!Elegir_Cluster_Local(QString::fromLocal8Bit(p.readAllStandardOutput()), Puerto, c)) {
        if (Error) *Error = QStringLiteral("There is no local PostgreSQL 15 server on this computer.");
        return false;
    }
    Conf = QStringLiteral("/etc/postgresql/%1/%2/postgresql.conf").arg(c.Version, c.Nombre);
    Auto = QDir(c.Datos).absoluteFilePath(QStringLiteral("postgresql.auto.conf"));
    return true;
}

tConfigCluster Leer_Config_Cluster(const QString& Conf, const QString& Auto) {
    tConfigCluster c;
    c.Fichero_Conf = Conf;
    c.Fichero_Auto = Auto;
    c.Direcciones.Valor = QStringLiteral("localhost");
    c.Puerto.Valor = QStringLiteral("5432");
    Leer_Fichero(Conf, false, 0, c, false);
    Leer_Fichero(Auto, false, 0, c, false);
    return c;
}

void Escribir_Config_Cluster(const tConfigCluster& Actual, const QString& Direcciones, int Puerto) {
    QString dir = Direcciones.trimmed();
    // The value in force given back unchanged ("localhost", a list) is left as it is.
    if (dir != QLatin1String("*") && dir != Actual.Direcciones.Valor.trimmed()) {
        dir = Ip_Sin_Ceros(dir);
        if (dir.isEmpty()) throw EErrorEntradaSalida("The server address is not a valid IP address.");
    }
    if (Puerto < 1 || Puerto > 65535) throw EErrorEntradaSalida("The port must be a number from 1 to 65535.");
    struct tCambio {
        const tValorConfigPostgres* Actual;
        const char* Nombre;
        QString Valor;  // as written in the file
        QString Comparado;
    };
    const tCambio cambios[] = {{&Actual.Direcciones, "listen_addresses", QLatin1Char('\'') + dir + QLatin1Char('\''), dir},
                               {&Actual.Puerto, "port", QString::number(Puerto), QString::number(Puerto)}};
    // Every change planned before any file is written.
    QMap<QString, QByteArray> antes, nuevos;
    for (const tCambio& c : cambios) {
        if (c.Actual->Valor.trimmed() == c.Comparado) continue;
        if (c.Actual->Incluido)
            throw EErrorEntradaSalida(QStringLiteral("%1 is set in the included file %2: change it there.")
                                          .arg(QLatin1String(c.Nombre), c.Actual->Fichero)
                                          .toStdString());
        const QString fichero = c.Actual->Fichero.isEmpty() ? Actual.Fichero_Conf : c.Actual->Fichero;
        if (!antes.contains(fichero)) {
            QFile f(fichero);
            if (f.exists() && !f.open(QIODevice::ReadOnly)) throw EErrorEntradaSalida(kNoEscrita);
            antes[fichero] = f.isOpen() ? f.readAll() : QByteArray();
            nuevos[fichero] = antes[fichero];
        }
        nuevos[fichero] = Cambiar_Linea(nuevos[fichero], c.Actual->Fichero.isEmpty() ? -1 : c.Actual->Linea,
                                        QLatin1String(c.Nombre), c.Valor);
    }
    QStringList escritos;
    try {
        for (auto i = nuevos.cbegin(); i != nuevos.cend(); ++i) {
            Escribir_Fichero(i.key(), antes[i.key()], i.value());
            escritos << i.key();
        }
    } catch (const EErrorEntradaSalida&) {
        // Both settings or neither: a file already written gets its old bytes back.
        for (const QString& f : escritos) try {
                Escribir_Fichero(f, nuevos[f], antes[f]);
            } catch (const EErrorEntradaSalida&) {
            }
        throw;
    }
}
