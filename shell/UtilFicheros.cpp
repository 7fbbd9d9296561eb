// File and folder routines used across the program.
#include "shell/UtilFicheros.h"

#include "shell/CarpetaPrograma.h"
#include "shell/UtilTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Builds full paths, tests and measures files, and derives the names of the program's companion
// files. Fichero_Programa chains the others: Cambiar_Extension makes the name and this function
// places it in the program folder. Here a leading "//" is remembered and restored if path cleaning
// reduces it to one slash.
QString Componer_Ruta(const QString& Carpeta, const QString& Nombre) {
    QString r = Carpeta.isEmpty() ? Nombre : Carpeta + QLatin1Char('/') + Nombre;
    r = QDir::fromNativeSeparators(r.trimmed());
    const bool recurso_red = r.startsWith(QLatin1String("//"));
    int i;
    while ((i = r.indexOf(QLatin1String("//"), recurso_red ? 1 : 0)) > 0) r.remove(i, 1);
    if (r.isEmpty()) return r;
    const QString absoluta = QDir::cleanPath(QFileInfo(r).absoluteFilePath());
    return recurso_red && !absoluta.startsWith(QLatin1String("//")) ? QLatin1Char('/') + absoluta : absoluta;
}

bool Existe_Fichero(const QString& Ruta) {
    if (Ruta.trimmed().isEmpty()) return false;
    const QFileInfo fi(Ruta);
    // Without wildcards the path is tested directly; otherwise only its last part is a pattern,
    // and the folder is taken literally.
    if (!Ruta.contains(QLatin1Char('*')) && !Ruta.contains(QLatin1Char('?'))) return fi.exists();
    const QDir dir = fi.absoluteDir();
    return !dir.entryList({fi.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

qint64 Tamanio_Fichero(const QString& Ruta) {
    QFile f(Ruta);
    // An empty file also gives 0, so 0 does not prove a failure.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.size();
}

QString Cambiar_Extension(const QString& Nombre, const QString& Extension) {
    const QFileInfo fi(Nombre);
    const QString carpeta = Nombre.left(Nombre.size() - fi.fileName().size());
    const QString nombre = fi.fileName();
    const int punto = nombre.lastIndexOf(QLatin1Char('.'));
    // A dot in first position is part of the name: "a.tar.gz" with ".mu" gives "a.tar.mu", but
    // ".abc" gives ".abc.mu".
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    return carpeta + base + Extension;
}

QString Fichero_Programa(const QString& Extension, bool Minusculas_Capital) {
    QString nombre = Cambiar_Extension(Nombre_Ejecutable(), Extension);
    if (Minusculas_Capital) {
        nombre = Minusculas(nombre);
        // The emptiness test protects at(0), which needs at least one character.
        if (!nombre.isEmpty()) nombre[0] = Mayusculas(nombre.left(1)).at(0);
    }
    return Componer_Ruta(Carpeta_Programa(), nombre);
}
