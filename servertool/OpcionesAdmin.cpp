// The administration program's options record and connection settings.
#include "servertool/OpcionesAdmin.h"

#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "platform/db/LogBd.h"
#include "platform/db/Sesion.h"
#include "servertool/ComunAdmin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QHash>
#include <cstring>

namespace Admin {

namespace {
trOpcionesAdmin g_opciones;
bool g_cargadas = false;
const QString kSeccion = QStringLiteral("Admin Info");

QString Ruta_Ini(const QString& Carpeta, const QString& Nombre) {
    QString c = Carpeta.trimmed();
    if (!c.isEmpty() && !c.endsWith(QLatin1Char('/')) && !c.endsWith(QLatin1Char('\\'))) c += QLatin1Char('/');
    return c + Nombre.trimmed() + QStringLiteral(".ini");
}

// The section "Admin Info" is written as the administrator reads it, its name and keys with their
// blanks ("[Admin Info]", "Remote Port=5432"), in place of an earlier one and without touching the
// rest of the file. The Qt settings class would escape every blank ("[Admin%20Info]"); files it
// wrote are still read: a header or key is compared with its escapes undone and without regard to
// case (a file edited by hand may spell them either way).
QString Sin_Escapes(const QString& Texto) {
    return Texto.contains(QLatin1Char('%')) ? QString::fromUtf8(QByteArray::fromPercentEncoding(Texto.toUtf8())) : Texto;
}

bool Es_Cabecera(const QString& Linea, QString* Seccion) {
    const QString t = Linea.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    *Seccion = Sin_Escapes(t.mid(1, t.size() - 2).trimmed());
    return true;
}

bool Es_Seccion(const QString& Seccion) { return Seccion.compare(kSeccion, Qt::CaseInsensitive) == 0; }

// The keys of the section (lower case, escapes undone) with their values.
QHash<QString, QString> Leer_Seccion(const QString& Ruta) {
    QHash<QString, QString> r;
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return r;
    bool dentro = false;
    for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        QString s;
        if (Es_Cabecera(l, &s)) {
            dentro = Es_Seccion(s);
            continue;
        }
        const QString t = l.trimmed();
        if (!dentro || t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) continue;
        const int igual = t.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        QString valor = t.mid(igual + 1).trimmed();
        // A value the settings class quoted.
        if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
            valor = valor.mid(1, valor.size() - 2);
        r.insert(Sin_Escapes(t.left(igual).trimmed()).toLower(), valor);
    }
    return r;
}

// A number of the section cut to its field's width; the default when missing or unreadable.
template <typename T>
T Numero(const QHash<QString, QString>& V, const char* Clave, T Defecto) {
    const auto i = V.constFind(QString::fromLatin1(Clave).toLower());
    bool ok = false;
    const qlonglong v = i == V.constEnd() ? 0 : i->toLongLong(&ok);
    return ok ? T(v) : Defecto;
}

// A Boolean of the section: 1 or 0 as written here, true or false as the settings class wrote it.
bool Logico(const QHash<QString, QString>& V, const char* Clave, bool Defecto) {
    const auto i = V.constFind(QString::fromLatin1(Clave).toLower());
    if (i == V.constEnd()) return Defecto;
    if (*i == QLatin1String("1") || i->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (*i == QLatin1String("0") || i->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    return Defecto;
}

// A value kept on its line.
QString Una_Linea(const QString& Texto) {
    QString t = Texto;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}
}  // namespace

trOpcionesAdmin& Opciones_Admin() { return g_opciones; }
bool Opciones_Cargadas() { return g_cargadas; }
void Fijar_Opciones_Cargadas(bool Valor) { g_cargadas = Valor; }

void Opciones_Admin_Por_Defecto(bool Grabar) {
    std::memset(&g_opciones, 0, sizeof g_opciones);
    g_opciones.Usuario = Usuario_Inicial();
    if (Grabar) {
        g_cargadas = true;
        Grabar_Opciones_Admin();
    }
}

void Leer_Opciones_Admin() {
    const QString ruta = Fichero_Opciones_Admin();
    if (QFileInfo::exists(ruta)) {
        Opciones_Admin_Por_Defecto(false);
        QFile f(ruta);
        bool leido = false;
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray datos = f.read(qint64(sizeof g_opciones));
            leido = f.error() == QFileDevice::NoError;
            if (leido) std::memcpy(&g_opciones, datos.constData(), size_t(datos.size()));
            f.close();
        }
        if (!leido) {
            Avisar(QString(), QStringLiteral("Error reading the configuration file"), taError);
            Opciones_Admin_Por_Defecto(true);
        }
    } else {
        Opciones_Admin_Por_Defecto(true);
    }
    g_cargadas = true;
}

bool Grabar_Opciones_Admin(QString* Error) {
    if (!g_cargadas) return false;
    QSaveFile f(Fichero_Opciones_Admin());
    bool ok = f.open(QIODevice::WriteOnly) &&
              f.write(reinterpret_cast<const char*>(&g_opciones), qint64(sizeof g_opciones)) == qint64(sizeof g_opciones);
    ok = ok && f.commit();
    if (!ok && Error) *Error = f.errorString();
    return ok;
}

void Leer_Conexion_Ini(const QString& Carpeta, const QString& Nombre, trParamSesionRemota& P) {
    const QHash<QString, QString> v = Leer_Seccion(Ruta_Ini(Carpeta, Nombre));
    const trParamSesionRemota d;
    const auto texto = [&v](const char* Clave, const QString& Defecto) {
        const auto i = v.constFind(QString::fromLatin1(Clave).toLower());
        return (i == v.constEnd() ? Defecto : *i).left(255);
    };
    P.Host = texto("Remote Host", d.Host);
    P.Direccion = texto("Remote Address", d.Direccion);
    P.Puerto = Numero<quint16>(v, "Remote Port", d.Puerto);
    P.Servicio = texto("Remote Service", d.Servicio);
    P.Compresion = Numero<quint8>(v, "Remote Compression", d.Compresion);
    P.Traza = Logico(v, "Remote Tracing", d.Traza);
    P.Ping = Logico(v, "Remote Pinging", d.Ping);
    P.Intervalo_Ping = Numero<quint16>(v, "Remote Ping Interval", d.Intervalo_Ping);
    P.Tiempo_Espera = Numero<quint16>(v, "Remote Timeout", d.Tiempo_Espera);
}

void Grabar_Conexion_Ini(const QString& Carpeta, const QString& Nombre, const trParamSesionRemota& P) {
    const QStringList seccion = {
        QLatin1Char('[') + kSeccion + QLatin1Char(']'),
        QStringLiteral("Remote Host=") + Una_Linea(P.Host),
        QStringLiteral("Remote Address=") + Una_Linea(P.Direccion),
        QStringLiteral("Remote Port=%1").arg(P.Puerto),
        QStringLiteral("Remote Service=") + Una_Linea(P.Servicio),
        QStringLiteral("Remote Compression=%1").arg(P.Compresion),
        QStringLiteral("Remote Tracing=%1").arg(P.Traza ? 1 : 0),
        QStringLiteral("Remote Pinging=%1").arg(P.Ping ? 1 : 0),
        QStringLiteral("Remote Ping Interval=%1").arg(P.Intervalo_Ping),
        QStringLiteral("Remote Timeout=%1").arg(P.Tiempo_Espera),
    };
    const QString ruta = Ruta_Ini(Carpeta, Nombre);
    // The rest of the file as it stands: the section takes the place of the one it replaces
    // (in either form), or goes last.
    QStringList lineas;
    {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    }
    QStringList r;
    bool dentro = false, puesta = false;
    for (const QString& l : std::as_const(lineas)) {
        QString s;
        if (Es_Cabecera(l, &s)) {
            dentro = Es_Seccion(s);
            if (dentro && !puesta) {
                r << seccion;
                puesta = true;
            }
            if (dentro) continue;
        }
        if (!dentro) r << l;
    }
    if (!puesta) {
        if (!r.isEmpty() && !r.last().trimmed().isEmpty()) r << QString();
        r << seccion;
    }
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write((r.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
        !f.commit())
        qWarning("the connection settings could not be written to %s: %s", qPrintable(ruta), qPrintable(f.errorString()));
}

void Aplicar_Conexion_Sesion(tSesion& S, bool Con_Direccion, const trParamSesionRemota& P) {
    S.SessionType = tTipoSesion::stRemote;
    if (Con_Direccion) {
        S.RemoteAddress = P.Host.trimmed().isEmpty() ? P.Direccion.trimmed() : P.Host.trimmed();
        S.RemotePort = P.Puerto;
        S.RemoteService = P.Servicio.trimmed();
    }
    S.RemoteCompression = P.Compresion;
    S.RemoteKeepalive = P.Ping;
    S.RemoteKeepaliveInterval = P.Intervalo_Ping;
    // One trace for the program: its sessions all follow the settings of "Admin Info".
    Fijar_Traza_Bd(P.Traza);
    S.RemoteTimeout = P.Tiempo_Espera;
}

bool IP_Valida(const QString& Texto) {
    const QStringList partes = Texto.split(QLatin1Char('.'));
    if (partes.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        QString p = partes[i];
        // The masked boxes pad each part with leading blanks; the last part is taken as it stands
        // after them, so a trailing blank makes it unreadable.
        if (i < 3) p = p.trimmed();
        else
            while (p.startsWith(QLatin1Char(' '))) p.remove(0, 1);
        if (p.isEmpty() || p.size() > 3) return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        if (p.toInt() > 255) return false;
    }
    return true;
}

QString Carpeta_Valida(const QString& Primera, const QString& Segunda) {
    QString r;
    for (const QString& c : {Primera.trimmed(), Segunda.trimmed()})
        if (!c.isEmpty() && QFileInfo(c).isDir()) {
            r = c;
            break;
        }
    if (r.isEmpty()) r = Carpeta_Ejecutable();
    if (!r.endsWith(QLatin1Char('/')) && !r.endsWith(QDir::separator())) r += QDir::separator();
    return r;
}

void Seleccionar_Carpeta(const QString& Etiqueta, const QString& Inicio, QLineEdit* Edit) {
    QFileDialog d(QApplication::activeWindow(), QStringLiteral("Folder selection"),
                  QFileInfo(Inicio.trimmed()).absoluteFilePath());
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    d.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
    d.setLabelText(QFileDialog::LookIn, Etiqueta);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() && Edit)
        Edit->setText(QDir::toNativeSeparators(d.selectedFiles().first()));
    if (Edit) Edit->setFocus();
}

bool Seleccionar_Directorio(QString& Carpeta) {
    const QString r = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                        QStringLiteral("Select the directory"), Carpeta,
                                                        QFileDialog::ShowDirsOnly);
    if (r.isEmpty()) return false;
    Carpeta = r;
    return true;
}

}  // namespace Admin
