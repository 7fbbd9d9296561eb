// The import of a folder of MP3 files as songs of one album: the files counted and asked about,
// each read with the MP3 reader and posted with its tag's texts (or its file name as title),
// its duration, bit rate and rate, its folder and storage medium; titles already in the album
// skipped in any letter case; songs posted in batches of one transaction each, each batch one
// statement, so a cancelled import keeps every batch done and a song is never half written; the
// artists and genres met added to the music contacts and styles; and a summary that names every
// file that could not be read or stored, with its reason.
#pragma once

#include "platform/system/LectorMp3.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariant>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TFormModuloDatos;
class tDataset;
class tTransaccionBd;

struct trFicheroRechazado {
    QString Nombre, Motivo;
};

struct trResultadoImportacionMp3 {
    int Ficheros = 0;   // what the question named
    int Anadidas = 0;
    int Repetidas = 0;  // titles already in the album
    QList<trFicheroRechazado> Rechazados;
    bool Cancelada = false;
    bool Confirmada = false;
};

// The plain files of Carpeta whose extension is Extension ("mp3") in any letter case, by name;
// folders, links to folders and hidden files are not taken, sub-folders are not entered. Names
// that are not valid UTF-8 and broken links are taken, for the import to name them.
QStringList Ficheros_Carpeta(const QString& Carpeta, const QString& Extension);

class tImportacionMp3 {
   public:
    // Canciones: the album's songs (the data module's songs table filtered on the album key).
    tImportacionMp3(TFormModuloDatos& M, tDataset& Canciones, qint64 Album);
    ~tImportacionMp3();

    // The whole import of one folder, with its messages, question and progress window.
    trResultadoImportacionMp3 Leer_Directorio(const QString& Carpeta, const QString& Mascara = QStringLiteral("*.mp3"));

    // The text of the closing summary.
    static QString Resumen(const trResultadoImportacionMp3& R);

    // Songs per INSERT statement.
    int Tamano_Lote = 50;
    // How long one transaction gathers statements before it commits: a commit waits for the disk,
    // so a batch is what the import reads in that time rather than a fixed number of songs (a
    // cancelled import commits what it has read all the same).
    int Intervalo_Transaccion_Ms = 1000;
    // How long the full bar stays after an import that was not cancelled; an import starts with
    // the program's pause (Pausa_Final_Defecto_Ms), which a caller that imports for other ends
    // than the eye's (a test of what the import leaves) may set to nothing.
    static inline int Pausa_Final_Defecto_Ms = 1500;
    int Pausa_Final_Ms = Pausa_Final_Defecto_Ms;
    // The least time between two updates of the progress window: more often than the eye
    // follows only costs the import its time. Cancel is looked at before every file all the same.
    int Intervalo_Progreso_Ms = 50;

   private:
    enum class tEstado { Anadida, Repetida, Rechazada };
    struct trCancion;
    // Queues the song of the file Nombre, read into m_lector (Leido: what the reading returned),
    // for the batch being gathered.
    tEstado Anadir_Cancion_Mp3(const QString& Nombre, bool Leido, QString& Motivo);
    // Writes the queued songs in one statement within the open transaction (begun if none is);
    // a song the engine refuses is named in R.
    void Escribir_Lote(trResultadoImportacionMp3& R);
    // Commits the open transaction and counts its songs into R as added; when the commit fails,
    // they are named in R with the reason instead.
    void Confirmar_Transaccion(trResultadoImportacionMp3& R);

    TFormModuloDatos& m_modulo;
    tDataset& m_canciones;
    qint64 m_album;
    tLectorMp3 m_lector;
    qint64 m_path = 0;
    QVariant m_soporte;
    // What every song of this import shares: its owner, file type by extension, time written.
    QVariant m_usuario;
    QHash<QString, QVariant> m_tipos;
    QStringList m_interpretes, m_generos;
    QSet<QString> m_nombres_vistos;  // case-folded, with a mark of the list they went into
    // The album's titles, case-folded, with those of the songs queued.
    QSet<QString> m_titulos;
    std::vector<trCancion> m_lote;
    // The transaction being gathered, and the songs written in it (kept whole until it commits:
    // a server that refuses a song ends the transaction, and they are written again).
    std::unique_ptr<tTransaccionBd> m_transaccion;
    std::vector<trCancion> m_escritas;
};
