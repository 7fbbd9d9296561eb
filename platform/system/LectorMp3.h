// The reader of MP3 files: what one file holds in its ID3v1 tag, its ID3v2 tag (versions 2.2,
// 2.3 and 2.4) and its MPEG audio, read with TagLib on a read-only stream (a file read is never
// written). Each reading starts from empty values, so nothing of the previous file remains.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TagLib {
class IOStream;
}

struct trId3v1Mp3 {
    bool Existe = false;
    // ID3v1 texts are ISO-8859-1.
    QString Titulo, Interprete, Album, Anio, Comentario;
    int Pista = 0;      // 0 to 255; 0 when absent
    int Genero = 255;   // 0 to 255; 255 is "none"
};

struct trId3v2Mp3 {
    bool Existe = false;
    QString Titulo, Interprete, Album, Anio, Comentario;
    // The genre frame's texts as stored: "(17)", "17", "(17)Rock", "Rock", several in v2.4.
    QStringList Generos;
    int Pista = 0;      // 0 to 255; 0 when absent or unreadable
};

struct trMpegMp3 {
    // A frame header with a plausible bit rate and at least a tenth of a second of audio.
    bool Valido = false;
    double Duracion = 0;   // seconds (a VBR file's from its Xing or VBRI header)
    int BitRate = 0;       // kbit/s
    int Frecuencia = 0;    // Hz
};

class tLectorMp3 {
   public:
    // Reads the file at Ruta. False when it cannot be opened; the values are then empty.
    bool Leer(const QString& Ruta);
    // The same reading over bytes in memory (what a file would hold).
    void Leer_Datos(const QByteArray& Datos);

    trId3v1Mp3 Id3v1;
    trId3v2Mp3 Id3v2;
    trMpegMp3 Mpeg;
    // Why the last file could not be read (empty when it could).
    QString Error;

   private:
    void Reiniciar();
    void Leer_Flujo(TagLib::IOStream& Flujo);
};
