// Copying and deleting a list of files and folders as one operation, as the desktop's file
// manager would: into a folder, for good, or to the desktop's trash. An object serves one
// operation: every run empties its list.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The operations Execute knows.
enum tOperacionFicheros : int { FO_COPY = 2, FO_DELETE = 3 };

class TShellFileOp : public QObject {
   public:
    explicit TShellFileOp(QObject* Owner = nullptr);

    // A wildcard name in the list selects files only, not folders.
    bool FilesOnly = false;
    // No questions: existing files are replaced, a missing target folder is made, deletions go
    // ahead.
    bool NoConfirmation = false;
    // A missing target folder is made without asking.
    bool AutoMakeDir = false;
    // A copy onto an existing file gets a new name ("name (2).ext") instead of replacing it.
    bool RenameOnCollision = false;
    // Shows the progress window while the operation runs (with a cancel button).
    bool Animate = false;
    // The progress window's caption (a default one when empty).
    QString ProgressTitle;

    // Adds paths to the list (kept sorted; a path already there is not added twice). A path
    // whose name holds "*" or "?" stands for what matches it when the operation runs.
    void AddFiles(const QStringList& Lista);
    const QStringList& Ficheros() const { return m_lista; }
    QString Destino() const { return m_destino; }

    // Copies every entry (folders with their contents) into the folder Destino.
    bool CopyTo(const QString& Destino);
    // Removes every entry for good.
    bool Delete();
    // Moves every entry to the desktop's trash, from where the user can take it back.
    bool DeleteToRecycleBin();
    // Runs an operation on the list: False for an empty list (nothing changes), an unknown
    // operation, a failure (reported to the user, the rest of the list left alone) or a cancel
    // by the user. The list is emptied in every case but the empty one; the target stays.
    bool Execute(int Operacion);

   private:
    bool Copiar(const QStringList& Entradas);
    bool Borrar(const QStringList& Entradas);
    QStringList Entradas() const;

    QStringList m_lista;
    QString m_destino;
    bool m_deshacer = false;
};
