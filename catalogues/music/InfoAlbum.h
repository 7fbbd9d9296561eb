#pragma once
// What the CD look-up hands to the album editor: one disc's entry as read from the server.
#include <QString>
#include <QVector>

struct trPistaAlbum {
  QString Titulo;     // the track's title as the entry gives it (may carry "artist / title")
  int Segundos = 0;   // the track's length in seconds, from the disc's own table of contents
};

struct trInfoAlbum {
  QString Titulo;
  QString TituloOriginal;  // the look-up never fills it
  QString Anio;
  QString Duracion;        // disc length in whole minutes, as text
  QString Estilo;
  QString Interprete;
  QString Notas;
  QString Canciones;       // display text of the tracks, one line per track
  QVector<trPistaAlbum> Pistas;  // disc order
};
