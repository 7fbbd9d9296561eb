// MP3 files made by the tests: MPEG-1 Layer III frames of silence (constant bit rate, or
// variable with a Xing header), tagged with TagLib as a tagging program would, and a hand-made
// ID3v2.3 tag for texts a tagger would rewrite.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Tramas frames of 128 kbit/s at 44,100 Hz (417 bytes each, 1152 samples: 26.12 ms each).
QByteArray Audio_Mpeg(int Tramas);
// A VBR stream: a first frame with a Xing header that declares Tramas_Declaradas frames, then
// Tramas frames alternating 64 and 128 kbit/s.
QByteArray Audio_Vbr(int Tramas, int Tramas_Declaradas);

struct trEtiquetaPrueba {
    int Version = 4;   // ID3v2 version 3 or 4; 0 for no ID3v2 tag
    bool V1 = false;   // an ID3v1 tag as well
    // Text encoding of the v2 frames: 0 ISO-8859-1, 1 UTF-16 with BOM, 2 UTF-16BE, 3 UTF-8.
    int Codificacion = 0;
    QString Titulo, Interprete, Album, Comentario, Pista, Anio;
    QStringList Generos;
    // The v1 tag's own texts when they differ from the v2 ones (null: the same as v2's).
    QString Titulo_V1, Interprete_V1;
    int Genero_V1 = 255;
    // A front cover picture of this many bytes (0: none).
    int Imagen = 0;
};

// Writes Audio to Ruta and tags it with TagLib. False when TagLib could not save it.
bool Escribir_Mp3(const QString& Ruta, const QByteArray& Audio, const trEtiquetaPrueba& E);

// An ID3v2.3 tag written byte by byte: frames (id, text) each as ISO-8859-1 text.
QByteArray Etiqueta_V23(const QList<QPair<QByteArray, QByteArray>>& Marcos);
