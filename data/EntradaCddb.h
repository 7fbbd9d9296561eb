// A CDDB entry (the xmcd format) read by its keys: "TTITLEn" belongs to track n, a keyword
// repeated on several lines is one value joined in order (a long title, DTITLE too), and "\n",
// "\t" and "\\" are decoded in the values. The track lengths come from the entry's frame offsets
// and disc length; given the disc in the drive, its tracks decide how many songs there are
// (data tracks become none), a title for a track the disc lacks is ignored, and when the entry
// counts another number of tracks the songs keep the disc's own lengths.
#pragma once

#include "data/DiscoCddb.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct trPistaEntradaCddb {
    QString Titulo;
    int Segundos = 0;
};

struct trEntradaCddb {
    QString Titulo, Interprete, Anio, Estilo, Notas;
    int Segundos_Disco = -1;  // the entry's disc length; -1 when it gives none
    QVector<trPistaEntradaCddb> Pistas;  // the songs, disc order (no data track)
    QStringList Lineas_Canciones;        // "%.2d - %s (%s)": number, title, "mm:ss"
    bool Con_Barra = false;   // a song's title reads "artist / title"
    bool Difiere = false;     // the entry counts another number of tracks than the disc
    int Pistas_Entrada = 0;   // the tracks the entry's offsets count
    bool Con_Titulos = false;  // the entry named at least one of the songs
};

// Disco: the disc the entry was read for, or null to take the tracks from the entry alone.
trEntradaCddb Analizar_Entrada_Cddb(const QStringList& Lineas, const trDiscoCddb* Disco = nullptr);
// "\n", "\t" and "\\" of an entry's value decoded; any other backslash stays.
QString Decodificar_Valor_Cddb(const QString& Valor);
// Seconds as "mm:ss".
QString Texto_Duracion_Cddb(int Segundos);
