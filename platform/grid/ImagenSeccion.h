// A header's section (a column caption, a row's indicator cell) drawn once into a picture for the
// look it has, so that it is drawn from that picture while the look stays.
#pragma once

#include <QImage>

#include <functional>

class QPainter;
class QSize;

struct tImagenSeccion {
    QImage Dibujo;
    // Every pixel covered: only then may the picture stand for the section (a see-through
    // pixel would leave on the screen what was there before).
    bool Opaco = true;
};

// Draws into a picture of Tamano at the pixel ratio Escala through Dibujar, with the painter
// settings a section's drawing takes from the view's painter Modelo (pen, brush, font,
// background, direction, render hints).
tImagenSeccion Imagen_Seccion(const QPainter& Modelo, const QSize& Tamano, qreal Escala,
                               const std::function<void(QPainter&)>& Dibujar);
