// The songs of one album, read-only, in track order: number, title, artist, composer and
// length. The album editor's and the music window's songs pages show it; it reads the songs
// again whenever the album changes or a song command has run.
#pragma once

#include <QTableWidget>

class TFormModuloDatos;

class tListaCancionesAlbum : public QTableWidget {
    Q_OBJECT
   public:
    explicit tListaCancionesAlbum(QWidget* Padre = nullptr);
    // Shows the songs under the album's key (0: none); the number shown.
    int Mostrar_Album(TFormModuloDatos* M, qint64 Album);
    qint64 Album() const { return m_album; }

   private:
    qint64 m_album = 0;
};
