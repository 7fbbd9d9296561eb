// File and folder routines used across the program.
#include "base/UtilFicheros.h"

#include "base/CarpetaPrograma.h"
#include "base/Avisos.h"
#include "base/FileWipe.h"
#include "base/ShellFileOp.h"
#include "base/Cursores.h"
#include "base/UtilTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <sys/stat.h>

// Builds, tests, lists, copies and deletes paths for the rest of the program. Componer_Ruta gives
// paths one absolute form with forward slashes, and the listing, counting and comparing routines
// start from it. Copying or deleting by mask first turns the mask into a list of full paths
// through Listar_Ficheros, then hands that list to TShellFileOp or, for a complete deletion, to
// the overwriting routines. Copiar_Fichero works alone on a single file and writes it through a
// temporary one.
QString Componer_Ruta(const QString& Carpeta, const QString& Nombre) {
    QString r = Carpeta.isEmpty() ? Nombre : Carpeta + QLatin1Char('/') + Nombre;
    r = r.trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A path starting with "//" names a network share and must keep both slashes. The search for
    // doubled slashes then starts at 1, so "//server//x" becomes "//server/x".
    const bool recurso_red = r.startsWith(QLatin1String("//"));
    int i;
    while ((i = r.indexOf(QLatin1String("//"), recurso_red ? 1 : 0)) > 0) r.remove(i, 1);
    if (r.isEmpty()) return r;
    const QString absoluta = QDir::cleanPath(QFileInfo(r).absoluteFilePath());
    // If cleaning has reduced the leading pair to one slash, the other is put back.
    return recurso_red && !absoluta.startsWith(QLatin1String("//")) ? QLatin1Char('/') + absoluta : absoluta;
}

bool Existe_Fichero(const QString& Ruta) {
    if (Ruta.trimmed().isEmpty()) return false;
    const QFileInfo fi(Ruta);
    // Without wildcards the name is looked up directly, and a folder counts as existing too. With
    // them, one match in the folder is enough, hidden entries and folders included.
    if (!Ruta.contains(QLatin1Char('*')) && !Ruta.contains(QLatin1Char('?'))) return fi.exists();
    const QDir dir = fi.absoluteDir();
    return !dir.entryList({fi.fileName()}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

qint64 Tamanio_Fichero(const QString& Ruta) {
    QFile f(Ruta);
    // A file that cannot be opened gives 0, the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.size();
}

// Extension must bring its own dot. Only the last one is replaced: "a.tar.gz" with ".zip" gives
// "a.tar.zip". A dot in first place is part of the name, so ".profile" with ".bak" gives
// ".profile.bak".
QString Cambiar_Extension(const QString& Nombre, const QString& Extension) {
    const QFileInfo fi(Nombre);
    const QString carpeta = Nombre.left(Nombre.size() - fi.fileName().size());
    const QString nombre = fi.fileName();
    const int punto = nombre.lastIndexOf(QLatin1Char('.'));
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    return carpeta + base + Extension;
}

// With Minusculas_Capital the whole name is lowered first and then its first letter raised:
// "ABC.exe" with ".mu" gives "Abc.mu".
QString Fichero_Programa(const QString& Extension, bool Minusculas_Capital) {
    QString nombre = Cambiar_Extension(Nombre_Ejecutable(), Extension);
    if (Minusculas_Capital) {
        nombre = Minusculas(nombre);
        if (!nombre.isEmpty()) nombre[0] = Mayusculas(nombre.left(1)).at(0);
    }
    return Componer_Ruta(Carpeta_Programa(), nombre);
}

int Contar_Ficheros(const QString& Carpeta, const QString& Mascara) {
    const QFileInfo ruta(Componer_Ruta(Carpeta, Mascara));
    const QDir dir = ruta.absoluteDir();
    if (!dir.exists()) return 0;
    // Hidden files are not counted, although Listar_Ficheros does list them, so the two can differ
    // for the same mask.
    return int(dir.entryList({ruta.fileName()}, QDir::Files | QDir::NoDotAndDotDot).size());
}

void Listar_Ficheros(const QString& Mascara, QStringList& Lista, bool Rutas_Completas, bool Con_Extension,
                     bool Incluir_Carpetas) {
    // Matches are appended to Lista without clearing it, in whatever order the file system gives.
    const QFileInfo mascara(Componer_Ruta(QString(), Mascara));
    const QDir dir = mascara.absoluteDir();
    QDir::Filters filtros = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (Incluir_Carpetas) filtros |= QDir::Dirs;
    for (const QFileInfo& fi : dir.entryInfoList({mascara.fileName()}, filtros, QDir::Unsorted)) {
        QString nombre = fi.fileName();
        if (!Con_Extension) {
            const int punto = int(nombre.lastIndexOf(QLatin1Char('.')));
            // As in Cambiar_Extension, a leading dot does not start an extension.
            if (punto > 0) nombre.truncate(punto);
        }
        Lista.append(Rutas_Completas ? dir.absoluteFilePath(nombre) : nombre);
    }
}

// Different texts can still name one file through a link, so device and inode are compared as
// well. If either file does not exist the answer is False, which is the usual case for a new
// copy's target.
bool Mismo_Fichero(const QString& Origen, const QString& Destino) {
    const QString a = Componer_Ruta(QString(), Origen);
    const QString b = Componer_Ruta(QString(), Destino);
    if (a == b) return true;
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Copiar_Fichero(const QString& Origen, const QString& Destino, bool Preguntar) {
    // Comes before anything is opened, so that a file is never copied onto itself.
    if (Mismo_Fichero(Origen, Destino)) return false;
    if (Preguntar && QFileInfo::exists(Destino) &&
        !Confirmar(QString(),
                   QStringLiteral("The file already exists:\r%1\r\rDo you want to overwrite it?").arg(Destino), true,
                   taConfirmacion, tbSiNo))
        return false;
    tCursorEspera cursor(Qt::WaitCursor);
    QFile origen(Origen);
    if (!origen.open(QIODevice::ReadOnly)) return false;
    // QSaveFile writes to a temporary file and puts it in the target's place only at commit, so a
    // copy that fails while reading or writing leaves an existing target as it was.
    QSaveFile destino(Destino);
    if (!destino.open(QIODevice::WriteOnly)) return false;
    char bloque[1 << 16];
    for (;;) {
        const qint64 n = origen.read(bloque, sizeof bloque);
        if (n < 0) {
            destino.cancelWriting();
            return false;
        }
        if (n == 0) break;
        if (destino.write(bloque, n) != n) {
            destino.cancelWriting();
            return false;
        }
    }
    if (!destino.commit()) return false;
    // Set after the commit, when the new contents carry the target's name.
    QFile::setPermissions(Destino, origen.permissions());
    return true;
}

Q_LOGGING_CATEGORY(lcFicheros, "tevo.shell.files", QtWarningMsg)

namespace {
// Full paths with their extension and no folders, as the operations that take the list need them.
QStringList Ficheros_Mascara(const QString& Carpeta, const QString& Mascara) {
    QStringList l;
    Listar_Ficheros(Componer_Ruta(Carpeta, Mascara), l, true, true, false);
    return l;
}
}  // namespace

void Copiar_Ficheros(const QString& Carpeta, const QString& Mascara, const QString& Destino) {
    const QStringList l = Ficheros_Mascara(Carpeta, Mascara);
    if (l.isEmpty()) return;
    TShellFileOp op;
    // Existing files in the target are replaced without a question.
    op.NoConfirmation = true;
    op.AddFiles(l);
    op.CopyTo(Destino);
}

// Deletes in one of two ways: an ordinary deletion, to the trash or for good, or a complete one
// that overwrites the files first. A mask that matches nothing ends quietly.
void Borrar_Ficheros(const QString& Carpeta, const QString& Mascara, bool Papelera, bool Borrado_Total) {
    tCursorEspera cursor(Qt::WaitCursor);
    const QStringList l = Ficheros_Mascara(Carpeta, Mascara);
    if (l.isEmpty()) return;
    if (!Borrado_Total) {
        TShellFileOp op;
        op.NoConfirmation = true;
        op.AddFiles(l);
        if (!(Papelera ? op.DeleteToRecycleBin() : op.Delete()))
            qCWarning(lcFicheros) << "Not every file of" << Componer_Ruta(Carpeta, Mascara) << "could be deleted";
        return;
    }
    // The trash keeps files recoverable, which contradicts a complete deletion, so the combination
    // is refused and nothing is deleted.
    if (Papelera) {
        Avisar(QString(), QStringLiteral("A complete deletion cannot be done while sending the deleted files to the trash"),
               taAdvertencia);
        return;
    }
    bool hecho = false;
    QString motivo;
    try {
        // Files are removed only after the overwriting has reported success. An exception from
        // either step counts as a failure: its text goes to the log, while the user sees the
        // general message.
        hecho = Sobrescribir_Ficheros(l, 3) && Borrar_Lista_Ficheros(l);
    } catch (const std::exception& e) {
        motivo = QString::fromUtf8(e.what());
    }
    if (!hecho) {
        qCWarning(lcFicheros) << "The secure deletion of" << Componer_Ruta(Carpeta, Mascara) << "failed" << motivo;
        Avisar(QString(),
               QStringLiteral("An error has occurred while deleting the following files:\r\r%1").arg(Componer_Ruta(Carpeta, Mascara)),
               taAdvertencia);
    }
}
