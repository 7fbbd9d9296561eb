// The printed page of a picture: one page holding the picture, sized as asked (its real size,
// stretched over the printable area, or fitted keeping its proportions), with the page header
// (the title at the left, the header text at the right) and footer (the footer text at the
// left, the date and time of printing at the right) unless only the picture is wanted.
#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class tInforme;

// The paper names of the print dialog, in the order of its list (the index is stored).
const QStringList& Nombres_Papel();
// The paper at that index, upright, in millimetres; the first ("Default") and any index out of
// the list is A4.
QSizeF Tamano_Papel(int Indice);
constexpr int PAPEL_A4 = 9;

enum tTamanoImagenImpresa { tiReal = 0, tiAjustada = 1, tiProporcional = 2 };

struct tOpcionesImagenImpresa {
    int Papel = PAPEL_A4;
    bool Apaisado = false;
    int Tamano = tiProporcional;
    bool Solo_Imagen = false;
};

// Where a picture of Imagen's size (in the page's unit) lies in an area Ancho x Alto (origin at
// the area's top left), by the size choice; the result never leaves the area on the right or
// bottom and never starts left of it or above it.
QRect Colocar_Imagen_Impresa(QSize Imagen, int Ancho, int Alto, int Tamano);

// The one-page report of the picture. The picture at its real size counts a screen pixel as
// 1/96 inch; a picture larger than the area at real size is cut to it (its top left part shows).
std::shared_ptr<tInforme> Informe_Imagen(const QImage& Imagen, const tOpcionesImagenImpresa& Opciones,
                                         const QString& Titulo, const QString& Cabecera, const QString& Pie);
