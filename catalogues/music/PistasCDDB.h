// The tracks of a CD entry written as the songs of an album: each track's title (a person
// before " / " taken apart), number, length, year and style; a title the album already has
// (in any letter case) skipped, or overwritten when the user chose to overwrite. All of a CD's
// songs are written in one transaction: a track that cannot be written leaves none of them.
#pragma once

#include "catalogues/music/InfoAlbum.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

class TFormModuloDatos;
class tDataset;

// A track's text split at its first " / ": the person before it and the title after it, both
// trimmed; without " / " the whole trimmed text is the title and the person is empty.
void Separar_Pista(const QString& Texto, QString& Persona, QString& Titulo);
// A title cut to Maximo characters without splitting a character in two.
QString Cortar_Texto(const QString& Texto, int Maximo);

// What the album gives every song.
struct trDatosAlbumPistas {
    qint64 Album = 0;      // the album's key (a provisional one for a new album)
    QString Interprete;    // the album's artist
    QString Estilo;
    QString Anio;
};

// A track that could not be written: which one, and why.
class tErrorPista : public std::runtime_error {
   public:
    tErrorPista(int Pista, const QString& Titulo, const QString& Motivo);
    int Pista;
    QString Titulo;
};

// Writes the tracks into Canciones (the album's songs table, filtered to the album) in one
// transaction. Tipo_Artistas: 1 the person goes to sInterprete, 2 to sCompositor, 0 nowhere.
// Returns the persons met, to be added as artists or composers once the songs are written.
// Raises tErrorPista, with every song of the CD undone, when a track fails.
QStringList Escribir_Pistas_CDDB(TFormModuloDatos& M, tDataset& Canciones, const trInfoAlbum& Info,
                                 const trDatosAlbumPistas& Album, int Tipo_Artistas, bool Modificar);
