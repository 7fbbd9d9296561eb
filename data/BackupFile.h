// The program's backup archives (".bck"): a title, a total, a file count, then the stored files
// in blocks of at most 16,384 bytes, each an independent zlib stream or kept raw, enciphered with
// the program cipher when a password is set, optionally spread over fixed-size volumes. Both
// programs write and read this one layout, and archives of older versions (LZRW1/KH segments)
// are still read.
//
// An archive is outside input: every length is checked against what can be there before
// anything is allocated or read, a stored name is restored only inside the target folder, and a
// block that does not inflate to at most one block of bytes is an error. A backup first goes to
// temporary files beside the archive; only a complete archive that has been read back block by
// block gets the archive's name.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <stdexcept>

class QDateTime;
class QIODevice;

enum TBackupMode { bmAll, bmIncremental };
enum TCompressionLevel { clFastest, clNone, clDefault, clMax };
enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
using TPercentage = int;  // 0..100

class TBackupFile;
// Progress and cancel: clearing Continue ends the run after the current block.
using TProgressEvent =
    std::function<void(TBackupFile* Sender, const QString& Filename, TPercentage Percent, bool& Continue)>;
// The next volume is wanted (written or read); clearing Continue cancels the run.
using TNeedDiskEvent = std::function<void(TBackupFile* Sender, uint16_t DiskID, bool& Continue)>;
// Before a file is restored: may change the target path (it must stay inside the target
// folder) or refuse the file. FA is the stored DOS date and time.
using TRestoreFileEvent = std::function<void(TBackupFile* Sender, QString& Filename, int FA, bool& DoRestore)>;
// The run's error, reported once at its end (at once for ReadHeader).
using TBackupErrorEvent = std::function<void(TBackupFile* Sender, int Error, const QString& ErrString)>;

// The error codes of a run.
enum : int {
    beNinguno = 0,
    beLeerFichero = 1,        // "Cannot read file"
    beSobrescribir = 2,       // "Overwriting file failed"
    beLeerArchivo = 3,        // "Cannot read archive"
    beEscribirArchivo = 4,    // "Cannot write to archive"
    beTipoArchivo = 5,        // "Invalid archive type"
    beCompresion = 6,         // "Compression error"
    beFicheroIds = 7,         // "Cannot create temporary file to save the file IDs"
    beNombreInseguro = 8,     // "Unsafe file name in archive"
};
QString Texto_Error_Backup(int Error);

// A failure that the design passes to the caller instead of an error code (an unreadable header
// in Restore, a foreign segment outside a restored file).
class tErrorBackup : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

class TBackupFile : public QObject {
    Q_OBJECT
   public:
    static constexpr int TAMANO_BLOQUE = 16384;
    // Room kept free at the end of a volume for one block, the end mark and the volume entry
    // (plus the longest entry of the run, so a file entry after the last block fits too).
    static constexpr int MARGEN_VOLUMEN = 16484;
    // The name that makes Backup write to OutputStream and Restore or ReadHeader read InputStream.
    static const QString NOMBRE_STREAM;

    explicit TBackupFile(QObject* parent = nullptr);
    ~TBackupFile() override;

    // Always "3.00".
    QString Version() const { return QStringLiteral("3.00"); }

    // Raw title bytes, written as they are (the dialogs put an enciphered text here).
    QByteArray BackupTitle;
    TBackupMode BackupMode() const { return m_modo; }
    // bmIncremental also switches SetArchiveFlag on.
    void SetBackupMode(TBackupMode Modo);
    TCompressionLevel CompressionLevel = clMax;
    TRestoreMode RestoreMode = rmAll;
    // Volume size in bytes; 0 = a single volume. Every volume after the first takes at least one
    // block, so sizes below about 16.5 KB give volumes of one block each rather than no progress.
    qint64 MaxSize = 0;
    bool SetArchiveFlag = false;
    bool RestoreFullPath = false;
    bool SaveFileID = false;

    TProgressEvent OnProgress;
    // Without these two the program's message boxes ask for the disk and show the error.
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TBackupErrorEvent OnError;

    // Empty = no cipher. Otherwise 2 to 16 bytes, the program cipher's key for every block.
    QByteArray BackupPassword;
    // Used when the archive name is NOMBRE_STREAM; not owned. The output stream must be open for
    // reading and writing and seekable, because the archive is read back from it before it
    // counts as written; a stream holds one volume (MaxSize must be 0).
    QIODevice* OutputStream = nullptr;
    QIODevice* InputStream = nullptr;

    // Writes the matching files into the archive. A mask may end in "/s" to take matching files
    // in subfolders too. True when the archive was written, closed and read back complete; a
    // failed or cancelled run leaves no archive (nor volumes) behind.
    bool Backup(const QStringList& Masks, const QString& ArchiveName);
    // Restores the stored files under TargetFolder (which must be given). True when no error
    // occurred and the run was not cancelled. A file is written under a temporary name and takes
    // its own name only once it is complete, so a damaged archive never destroys the file it
    // would have replaced. Throws tErrorBackup when the header cannot be read.
    bool Restore(const QString& ArchiveName, const QString& TargetFolder);
    // Reads the header (title, total, file count) and, when List is given and the archive begins
    // with "FILE:LIST", that list. A missing archive leaves Title empty.
    void ReadHeader(const QString& ArchiveName, QStringList* List, QByteArray& Title);

    // The state of the last run.
    int Error() const { return m_error; }
    bool Busy() const { return m_busy; }
    qint64 TotalBytes() const { return m_total; }
    qint64 ProcessedBytes() const { return m_procesados; }
    int FileCount() const { return m_ficheros_cabecera; }
    int FilesProcessed() const { return m_ficheros; }
    QString CurrentFile() const { return m_fichero_actual; }
    int CurrentVolume() const { return m_volumen; }

    // The path of volume Numero (2 and up) of Archivo: its extension replaced by ".002" etc.
    static QString Nombre_Volumen(const QString& Archivo, int Numero);

   private:
    friend class tEscritorBackup;
    friend class tLectorBackup;
    void Iniciar_Run();
    void Poner_Error(int Error);
    void Informar_Error();
    bool Pedir_Disco(int Numero);
    void Progreso(const QString& Nombre, qint64 Procesados);

    TBackupMode m_modo = bmAll;
    bool m_continuar = true;
    int m_error = beNinguno;
    bool m_busy = false;
    qint64 m_total = 0;
    qint64 m_procesados = 0;
    int m_ficheros_cabecera = 0;
    int m_ficheros = 0;
    QString m_fichero_actual;
    int m_volumen = 1;
};

// DOS packed date and time (date in the high word, local time) of a moment, and back.
int32_t Fecha_Dos(const QDateTime& Momento);
QDateTime Fecha_De_Dos(int32_t Fecha);
