// The desktop's calculator and text editor.
#include "shell/ProgramasEscritorio.h"

#include "shell/AbrirDocumento.h"
#include "base/Avisos.h"
#include "shell/Fabricante.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Reads a setting that may hold one name or several, since toStringList turns a single string into
// a one-entry list. Each entry is trimmed and blank ones go, so " a ", "" and "b" give "a" and
// "b".
QStringList Lista(const QVariant& Valor) {
    QStringList r;
    for (const QString& s : Valor.toStringList())
        if (!s.trimmed().isEmpty()) r << s.trimmed();
    return r;
}
}  // namespace

tProgramaEscritorio Programa_Escritorio(const QString& Clave) {
    tProgramaEscritorio p;
    const QString ruta = Fichero_Fabricante();
    // Without the file both lists stay empty, which Iniciar_Programa_Escritorio ends up reporting
    // as no program found.
    if (!QFileInfo::exists(ruta)) return p;
    QSettings ini(ruta, QSettings::IniFormat);
    // A settings file laid out by an earlier version names the group and its keys in Spanish.
    QString grupo = QStringLiteral("Tools"), clave = Clave;
    // The group decides the layout, not the key: once [Tools] exists the Spanish group is no
    // longer read, even for a key that [Tools] lacks.
    if (!ini.childGroups().contains(grupo)) {
        grupo = QStringLiteral("Herramientas");
        if (Clave == QLatin1String("Calculator")) clave = QStringLiteral("Calculadora");
        else if (Clave == QLatin1String("TextEditor")) clave = QStringLiteral("EditorTextos");
    }
    ini.beginGroup(grupo);
    p.Candidatos = Lista(ini.value(clave));
    // Arguments keep their inner blanks; only empty entries go.
    const QString argumentos = grupo == QLatin1String("Tools") ? clave + QStringLiteral("Arguments")
                                                                : QStringLiteral("Argumentos") + clave;
    // For "Calculator" the entry read is CalculatorArguments, or ArgumentosCalculadora in the
    // Spanish layout.
    for (const QString& a : ini.value(argumentos).toStringList())
        if (!a.isEmpty()) p.Argumentos << a;
    return p;
}

// Order is preference: the first match ends the search, and an unusable candidate only passes the
// turn to the next one.
QString Buscar_Programa(const QStringList& Candidatos) {
    for (const QString& c : Candidatos) {
        if (QDir::isAbsolutePath(c)) {
            const QFileInfo fi(c);
            if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
            continue;
        }
        // A relative path with folders would depend on the current folder: only bare names.
        if (c.contains(QLatin1Char('/'))) continue;
        const QString r = QStandardPaths::findExecutable(c);
        if (!r.isEmpty()) return r;
    }
    return QString();
}

bool Iniciar_Programa_Escritorio(const QString& Clave, const QString& Clase, const QString& Carpeta,
                                 const QString& Descripcion) {
    const tProgramaEscritorio p = Programa_Escritorio(Clave);
    const QString programa = Buscar_Programa(p.Candidatos);
    if (programa.isEmpty()) {
        // The three texts go in through one arg call, so a "%1" inside the path or the description
        // is not replaced in turn.
        Avisar(QString(),
               QStringLiteral("No %1 was found on this computer.\r\rInstall one, or name yours in the setting \"%2\" "
                              "of the [Tools] section of:\r%3")
                   .arg(Descripcion, Clave, QDir::toNativeSeparators(Fichero_Fabricante())),
               taAdvertencia);
        return false;
    }
    if (!Ejecutar_Programa(programa, p.Argumentos, Carpeta, 1, Clase, true)) {
        Avisar(QString(), QStringLiteral("The %1 \"%2\" could not be started.").arg(Descripcion, programa), taError);
        return false;
    }
    return true;
}
