// Copy, delete and trash of a list of files as one operation.
#include "base/ShellFileOp.h"

#include "base/Avisos.h"
#include "base/IndicadorProgreso.h"
#include "base/UtilFicheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <functional>

namespace {

// Copies, deletes or trashes a list of files as one operation, with questions, error boxes and an
// optional progress window. AddFiles collects the paths; CopyTo, Delete or DeleteToRecycleBin then
// sets the target or mode and calls Execute, which expands wildcards through Entradas and passes
// the result to Copiar or Borrar. The list is emptied afterwards and must be filled again for
// another operation. An error ends the run, and what was already done stays done. Nombre_Libre
// finds the name for a renamed copy by counting up from 2: "foto.jpg" becomes "foto (2).jpg".
QString Nombre_Libre(const QString& Ruta) {
    const QFileInfo fi(Ruta);
    const QString base = fi.completeBaseName(), ext = fi.suffix();
    for (int i = 2;; ++i) {
        const QString nombre = ext.isEmpty() ? QStringLiteral("%1 (%2)").arg(base).arg(i)
                                             : QStringLiteral("%1 (%2).%3").arg(base).arg(i).arg(ext);
        const QString r = fi.dir().filePath(nombre);
        if (!QFileInfo::exists(r) && !QFileInfo(r).isSymLink()) return r;
    }
}

void Error(const QString& Texto) { Avisar(QString(), Texto, taError); }

}  // namespace

TShellFileOp::TShellFileOp(QObject* Owner) : QObject(Owner) {}

// The list stays sorted and free of duplicates, which the binary search depends on: adding b, a, b
// leaves a, b. Paths are compared as exact text, so two spellings of one path both stay.
void TShellFileOp::AddFiles(const QStringList& Lista) {
    for (const QString& r : Lista) {
        const auto pos = std::lower_bound(m_lista.begin(), m_lista.end(), r);
        if (pos == m_lista.end() || *pos != r) m_lista.insert(pos, r);
    }
}

bool TShellFileOp::CopyTo(const QString& Destino) {
    m_destino = Destino;
    return Execute(FO_COPY);
}

bool TShellFileOp::Delete() {
    // Set on each call, so the mode of an earlier deletion does not carry over into this one.
    m_deshacer = false;
    return Execute(FO_DELETE);
}

bool TShellFileOp::DeleteToRecycleBin() {
    m_deshacer = true;
    return Execute(FO_DELETE);
}

// A path without wildcards passes unchecked, so that Copiar or Borrar can report it when it is
// missing; a pattern with no match simply adds nothing. Only the last part of the path is searched
// for wildcards.
QStringList TShellFileOp::Entradas() const {
    QStringList r;
    for (const QString& ruta : m_lista) {
        const QFileInfo fi(ruta);
        const QString nombre = fi.fileName();
        if (!nombre.contains(QLatin1Char('*')) && !nombre.contains(QLatin1Char('?'))) {
            r << ruta;
            continue;
        }
        QDir::Filters filtros = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // QDir::Dirs, unlike AllDirs, applies the name pattern to folders too.
        if (!FilesOnly) filtros |= QDir::Dirs;
        const QDir dir = fi.absoluteDir();
        for (const QFileInfo& e : dir.entryInfoList({nombre}, filtros, QDir::Name)) r << e.absoluteFilePath();
    }
    return r;
}

bool TShellFileOp::Execute(int Operacion) {
    if (m_lista.isEmpty()) return false;
    // Empties the list on every way out from here, exceptions included. The work below uses the
    // expanded copy.
    const auto vaciar = qScopeGuard([this]() { m_lista.clear(); });
    if (Operacion != FO_COPY && Operacion != FO_DELETE) return false;
    const QStringList entradas = Entradas();
    if (entradas.isEmpty()) return false;
    return Operacion == FO_COPY ? Copiar(entradas) : Borrar(entradas);
}

namespace {

// The progress window of an animated operation; Cancelado follows its cancel button.
class tProgresoOperacion {
   public:
    // Without Mostrar the window pointer stays null: Paso then does nothing and Cancelado is
    // false, so callers need no test of their own.
    tProgresoOperacion(bool Mostrar, const QString& Titulo, const QString& Info, int Total) {
        if (!Mostrar) return;
        m_ventana = Abrir_Progreso(tVentanaProgreso::General, Titulo, Info);
        m_ventana->Limites(0, Total);
    }
    void Paso(const QString& Ruta) {
        if (m_ventana) m_ventana->Paso(QFileInfo(Ruta).fileName(), 1);
    }
    bool Cancelado() const { return m_ventana && m_ventana->Cancelado(); }

   private:
    std::unique_ptr<tIndicadorProgreso> m_ventana;
};

}  // namespace

bool TShellFileOp::Copiar(const QStringList& Entradas) {
    const QString destino = Componer_Ruta(QString(), m_destino);
    if (m_destino.trimmed().isEmpty()) return false;
    if (!QFileInfo(destino).isDir()) {
        // The question appears only when neither flag is set; answering No ends the operation
        // before anything is copied.
        if (!NoConfirmation && !AutoMakeDir &&
            !Confirmar(QString(),
                       QStringLiteral("The following directory does not exist:\r%1\r\rDo you want to create it?").arg(destino),
                       true, taConfirmacion, tbSiNo))
            return false;
        if (!QDir().mkpath(destino)) {
            Error(QStringLiteral("The following directory cannot be created:\r\r%1").arg(destino));
            return false;
        }
    }
    // The total counts entries of the expanded list, not files inside folders: a folder with 500
    // files is one step.
    tProgresoOperacion progreso(Animate, ProgressTitle.isEmpty() ? QStringLiteral("Copying files") : ProgressTitle,
                                QStringLiteral("Copying files to \"%1\"").arg(destino), int(Entradas.size()));
    // Copies one entry into the folder Carpeta; False ends the operation.
    std::function<bool(const QString&, const QString&)> copiar = [&](const QString& Origen, const QString& Carpeta) {
        const QFileInfo fi(Origen);
        // exists() follows links, so a link whose target is gone looks missing; the isSymLink()
        // test lets it be copied all the same.
        if (!fi.exists() && !fi.isSymLink()) {
            Error(QStringLiteral("The file \"%1\" cannot be found.").arg(Origen));
            return false;
        }
        QString destino_entrada = QDir(Carpeta).filePath(fi.fileName());
        const bool existe = QFileInfo::exists(destino_entrada) || QFileInfo(destino_entrada).isSymLink();
        // With RenameOnCollision a taken name is never reused: copying "a.txt" into its own folder
        // gives "a (2).txt", and a folder gets a new name instead of being merged. Without it,
        // only a copy onto itself is refused here.
        if (existe && (RenameOnCollision || Mismo_Fichero(Origen, destino_entrada))) {
            if (!RenameOnCollision) {
                Error(QStringLiteral("The file \"%1\" cannot be copied onto itself.").arg(Origen));
                return false;
            }
            destino_entrada = Nombre_Libre(destino_entrada);
        }
        // Must come before the folder test, because isDir() is also true for a link to a folder,
        // whose whole content would then be copied.
        if (fi.isSymLink()) {
            // The link itself is copied, not what it points to.
            if (QFileInfo(destino_entrada).isSymLink() || QFileInfo::exists(destino_entrada)) QFile::remove(destino_entrada);
            if (!QFile::link(fi.symLinkTarget(), destino_entrada)) {
                Error(QStringLiteral("The file \"%1\" could not be copied to \"%2\".").arg(Origen, Carpeta));
                return false;
            }
            return true;
        }
        if (fi.isDir()) {
            // A folder copied into itself would never end.
            const QString o = QDir::cleanPath(fi.absoluteFilePath()) + QLatin1Char('/');
            // The closing slash makes the comparison respect whole names: "/a/fotos2/" does not
            // start with "/a/fotos/", but "/a/fotos/x/fotos/" does and is refused.
            const QString d = QDir::cleanPath(QFileInfo(destino_entrada).absoluteFilePath()) + QLatin1Char('/');
            if (d.startsWith(o)) {
                Error(QStringLiteral("The folder \"%1\" cannot be copied into itself.").arg(Origen));
                return false;
            }
            // mkpath also succeeds when the folder is already there, so the children are then
            // merged into it.
            if (!QDir().mkpath(destino_entrada)) {
                Error(QStringLiteral("The following directory cannot be created:\r\r%1").arg(destino_entrada));
                return false;
            }
            // Hidden and System are needed to bring along dot files and broken links.
            const QFileInfoList hijos = QDir(Origen).entryInfoList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            // The lambda calls itself through the std::function that holds it; the first failure
            // climbs out through all levels and ends the whole copy.
            for (const QFileInfo& h : hijos)
                if (!copiar(h.absoluteFilePath(), destino_entrada)) return false;
            return true;
        }
        // A renamed entry has a free name by now and raises no question. With NoConfirmation an
        // existing file goes straight to Copiar_Fichero.
        if (QFileInfo::exists(destino_entrada) && !NoConfirmation &&
            !Confirmar(QString(),
                       QStringLiteral("The file already exists:\r%1\r\rDo you want to overwrite it?").arg(destino_entrada),
                       true, taConfirmacion, tbSiNo))
            return true;  // this file is left as it is; the others go on
        if (!Copiar_Fichero(Origen, destino_entrada, false)) {
            Error(QStringLiteral("The file \"%1\" could not be copied to \"%2\".").arg(Origen, Carpeta));
            return false;
        }
        return true;
    };
    for (const QString& e : Entradas) {
        progreso.Paso(e);
        // Cancelling is noticed between entries of the list, so a folder under way is finished
        // first.
        if (progreso.Cancelado()) return false;
        if (!copiar(e, destino)) return false;
    }
    return !progreso.Cancelado();
}

bool TShellFileOp::Borrar(const QStringList& Entradas) {
    if (!NoConfirmation) {
        // The count is taken after wildcard expansion: a pattern matching three files asks about
        // "these 3 items", while a single match is named.
        const QString que = Entradas.size() == 1 ? QStringLiteral("\"%1\"").arg(Entradas[0])
                                                 : QStringLiteral("these %1 items").arg(Entradas.size());
        const QString pregunta = m_deshacer ? QStringLiteral("Do you want to move %1 to the trash?").arg(que)
                                            : QStringLiteral("Do you want to delete %1 for good?").arg(que);
        if (!Confirmar(QString(), pregunta, true, taConfirmacion, tbSiNo)) return false;
    }
    tProgresoOperacion progreso(Animate, ProgressTitle.isEmpty() ? QStringLiteral("Deleting files") : ProgressTitle,
                                m_deshacer ? QStringLiteral("Moving files to the trash") : QStringLiteral("Deleting files"),
                                int(Entradas.size()));
    for (const QString& e : Entradas) {
        progreso.Paso(e);
        if (progreso.Cancelado()) return false;
        const QFileInfo fi(e);
        if (!fi.exists() && !fi.isSymLink()) {
            Error(QStringLiteral("The file \"%1\" cannot be found.").arg(e));
            return false;
        }
        if (m_deshacer) {
            if (!QFile::moveToTrash(e)) {
                Error(QStringLiteral("The file \"%1\" could not be moved to the trash.").arg(e));
                return false;
            }
            continue;
        }
        // A link to a folder goes to QFile::remove, which takes away the link alone;
        // removeRecursively is kept for real folders.
        const bool hecho = fi.isDir() && !fi.isSymLink() ? QDir(e).removeRecursively() : QFile::remove(e);
        if (!hecho) {
            Error(QStringLiteral("The file \"%1\" could not be deleted.").arg(e));
            return false;
        }
    }
    // A cancel during the last entry also gives False, though every entry has been handled.
    return !progreso.Cancelado();
}
