// What the MP3 folder import takes from a file the reader has read: title, artist, album,
// track, year, genre and comment. Per field the ID3v2 value wins when it is not empty and the
// ID3v1 value fills the gaps: a v1 title is cut to 30 characters and holds Latin letters only,
// so it never overrides a v2 text. The genre names are the program's own list (148 names in
// the standard order), by which genre numbers become names.
#pragma once

#include "platform/system/LectorMp3.h"

#include <QString>
#include <QStringList>

// The 148 genre names, numbers 0 to 147 in their standard order.
const QStringList& Lista_Generos_Mp3();
// The default genre, "Other".
constexpr int kGeneroOtro = 12;
// The position of a genre text in the list: "(17)", "17", "(17)Rock", "Rock", in any letter
// case, and the corrected spellings of the list's misspelt entries; 12 when it is not there.
int Indice_Genero_Texto(const QString& Texto);

bool Tiene_Etiqueta(const tLectorMp3& L);
QString Titulo_Mp3(const tLectorMp3& L);
QString Interprete_Mp3(const tLectorMp3& L);
QString Album_Mp3(const tLectorMp3& L);
QString Anio_Mp3(const tLectorMp3& L);
QString Comentario_Mp3(const tLectorMp3& L);
int Pista_Mp3(const tLectorMp3& L);
// The v2 genre (the first of several) when the v2 tag has one; else the v1 genre number; else
// 12 when there is a tag at all; 12 without any tag.
int Indice_Genero_Mp3(const tLectorMp3& L);
// The name at Indice_Genero_Mp3, or empty beyond the list (a v1 genre of 148 or more).
QString Genero_Mp3(const tLectorMp3& L);
