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
#include <QSettings>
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

// A number of the settings file cut to its field's width.
template <typename T>
T Numero(const QSettings& S, const QString& Clave, T Defecto) {
    bool ok = false;
    const qlonglong v = S.value(Clave, qlonglong(Defecto)).toLongLong(&ok);
    return ok ? T(v) : Defecto;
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
    QSettings s(Ruta_Ini(Carpeta, Nombre), QSettings::IniFormat);
    s.beginGroup(kSeccion);
    const trParamSesionRemota d;
    P.Host = s.value(QStringLiteral("Remote Host"), d.Host).toString().left(255);
    P.Direccion = s.value(QStringLiteral("Remote Address"), d.Direccion).toString().left(255);
    P.Puerto = Numero<quint16>(s, QStringLiteral("Remote Port"), d.Puerto);
    P.Servicio = s.value(QStringLiteral("Remote Service"), d.Servicio).toString().left(255);
    P.Compresion = Numero<quint8>(s, QStringLiteral("Remote Compression"), d.Compresion);
    P.Traza = s.value(QStringLiteral("Remote Tracing"), d.Traza).toBool();
    P.Ping = s.value(QStringLiteral("Remote Pinging"), d.Ping).toBool();
    P.Intervalo_Ping = Numero<quint16>(s, QStringLiteral("Remote Ping Interval"), d.Intervalo_Ping);
    P.Tiempo_Espera = Numero<quint16>(s, QStringLiteral("Remote Timeout"), d.Tiempo_Espera);
}

void Grabar_Conexion_Ini(const QString& Carpeta, const QString& Nombre, const trParamSesionRemota& P) {
    QSettings s(Ruta_Ini(Carpeta, Nombre), QSettings::IniFormat);
    s.beginGroup(kSeccion);
    s.setValue(QStringLiteral("Remote Host"), P.Host);
    s.setValue(QStringLiteral("Remote Address"), P.Direccion);
    s.setValue(QStringLiteral("Remote Port"), int(P.Puerto));
    s.setValue(QStringLiteral("Remote Service"), P.Servicio);
    s.setValue(QStringLiteral("Remote Compression"), int(P.Compresion));
    s.setValue(QStringLiteral("Remote Tracing"), P.Traza);
    s.setValue(QStringLiteral("Remote Pinging"), P.Ping);
    s.setValue(QStringLiteral("Remote Ping Interval"), int(P.Intervalo_Ping));
    s.setValue(QStringLiteral("Remote Timeout"), int(P.Tiempo_Espera));
    s.endGroup();
    s.sync();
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
