// The import of a folder of MP3 files as songs of one album: the files counted and asked about,
// each read with the MP3 reader and posted with its tag's texts (or its file name as title),
// its duration, bit rate and rate, its folder and storage medium; titles already in the album
// skipped in any letter case; songs posted in batches of one transaction each, each song in a
// savepoint of its own, so a cancelled import keeps every batch done and a song is never half
// written; the artists and genres met added to the music contacts and styles; and a summary
// that names every file that could not be read or stored, with its reason.
#pragma once

#include "platform/system/LectorMp3.h"

#include <QList>
#include <QSet>
#include <QVariant>
#include <QString>
#include <QStringList>

class TFormModuloDatos;
class tDataset;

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

    // The whole import of one folder, with its messages, question and progress window.
    trResultadoImportacionMp3 Leer_Directorio(const QString& Carpeta, const QString& Mascara = QStringLiteral("*.mp3"));

    // The text of the closing summary.
    static QString Resumen(const trResultadoImportacionMp3& R);

    // Songs per transaction.
    int Tamano_Lote = 50;
    // How long the full bar stays after an import that was not cancelled.
    int Pausa_Final_Ms = 1500;

   private:
    enum class tEstado { Anadida, Repetida, Rechazada };
    tEstado Anadir_Cancion_Mp3(const QString& Ruta, QString& Motivo);

    TFormModuloDatos& m_modulo;
    tDataset& m_canciones;
    qint64 m_album;
    tLectorMp3 m_lector;
    qint64 m_path = 0;
    QVariant m_soporte;
    QStringList m_interpretes, m_generos;
    // The album's titles, case-folded.
    QSet<QString> m_titulos;
};
