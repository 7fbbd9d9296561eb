// The import of a looked-up movie into the movie editor: the details the look-up accepted are
// copied into the editor's controls before anything is saved (only empty fields unless the user
// chose to overwrite, lists cut at their separators to the field's size, the certification found
// or added, the cover stored as JPEG), each changed control marked by its colour. Nothing is
// posted but a new certification; the user reviews the record and accepts or cancels as usual.
#pragma once

#include "data/RespuestaTmdb.h"

#include <QByteArray>
#include <QString>

class QLabel;
class TFormEditarPelicula;
class tDataset;
class tImagen;

// What the editor takes from an accepted look-up.
struct trImportacionPelicula {
    trDetallesTmdb Detalles;
    QString Web_Pelicula;
    QString Web_Base;      // the movie database's web-site address (the start of Web_Pelicula)
    QByteArray Caratula;   // the cover's bytes as downloaded, a decodable picture
    bool Hay_Caratula = false;
    bool Modificar_Campos = false;
    bool Descargar_Imagen = true;
    bool Reducir_Imagen = true;
};

// Copies the details into the editor's record (in edit or insert state), in the order of the
// editor's pages, then the cover.
void Importar_Datos_Internet(TFormEditarPelicula& Editor, const trImportacionPelicula& Datos);

// A ", "-joined list cut to Tamanio characters at its separators: the leading elements that fit
// whole; the first element alone when it does not fit, cut to the size (never inside a
// character). A value without ", " is cut to the size.
QString Recortar_Lista(const QString& Valor, int Tamanio);

// Whether an address is on the movie database's web host (the host of Web_Base) or on one of
// the movie-data sites whose pages a record may hold: compared by host, not by text.
bool Es_Web_Conocida(const QString& Direccion, const QString& Web_Base);

// Finds the certification (case-insensitive) among the certifications, adding it when missing,
// and sets the editor's combo to it. A certification that cannot be added changes nothing.
void Importar_Clasificacion(TFormEditarPelicula& Editor, const QString& Clasificacion, bool Sobrescribir);

// Stores the cover into the record's picture: a JPEG byte for byte unless Reducir, any other
// picture (or a reduced one) as JPEG of quality 25 at its own size. The control shows it and the
// label the stored size. Throws tErrorImagen when the bytes are no sound picture.
void Guardar_Imagen_Importada(tDataset& Dataset, const QByteArray& Caratula, bool Reducir, tImagen* Imagen,
                              QLabel* Etiqueta);
