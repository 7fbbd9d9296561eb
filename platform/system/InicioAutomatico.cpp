// Starting the program with the user's desktop session.
#include "platform/system/InicioAutomatico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

// Writes and removes the desktop entry that starts a program at logon. Registering and removing
// both get the path from this function, so the same Nombre must be given to both for the entry to
// be found again. The program's path goes through Linea_Exec_Inicio_Automatico before it enters
// the text.
QString Fichero_Inicio_Automatico(const QString& Nombre) {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/") + Nombre + QStringLiteral(".desktop"));
}

QString Linea_Exec_Inicio_Automatico(const QString& Programa) {
    // Inside the quotes the Exec key reserves ", `, $ and \ (each escaped with a backslash) and
    // "%" (doubled); the key's string value then escapes every backslash once more.
    QString citado;
    for (const QChar c : Programa) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            citado += QLatin1Char('\\');
        if (c == QLatin1Char('%')) citado += QLatin1Char('%');
        citado += c;
    }
    // Must follow the loop, so that the backslashes added there are doubled too: /a$b becomes
    // /a\$b and then /a\\$b.
    citado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + citado + QLatin1Char('"');
}

bool Registrar_Inicio_Automatico(const QString& Nombre, const QString& Programa) {
    const QString fichero = Fichero_Inicio_Automatico(Nombre);
    if (!QDir().mkpath(QFileInfo(fichero).absolutePath())) return false;
    QString nombre = Nombre;
    // A line break in the name would end the Name line and start another key.
    nombre.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString texto = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(nombre, Linea_Exec_Inicio_Automatico(Programa));
    QSaveFile f(fichero);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray datos = texto.toUtf8();
    // A short write returns before commit(), so the QSaveFile is discarded and an earlier entry
    // stays as it was.
    return f.write(datos) == datos.size() && f.commit();
}

bool Quitar_Inicio_Automatico(const QString& Nombre) {
    const QString fichero = Fichero_Inicio_Automatico(Nombre);
    return !QFile::exists(fichero) || QFile::remove(fichero);
}
