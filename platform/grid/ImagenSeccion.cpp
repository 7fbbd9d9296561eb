// A header's section drawn once into a picture.
#include "platform/grid/ImagenSeccion.h"

#include <QPainter>
#include <QSize>

// Runs Dibujar on a transparent picture set up like the view's painter, then scans the alpha of
// the pixels to learn whether the drawing covered them all.
tImagenSeccion Imagen_Seccion(const QPainter& Modelo, const QSize& Tamano, qreal Escala,
                               const std::function<void(QPainter&)>& Dibujar) {
    tImagenSeccion d;
    // Sized in device pixels: 100 x 20 at 1.5 gives 150 x 30, while the ratio set next lets
    // Dibujar keep logical coordinates.
    d.Dibujo = QImage(Tamano * Escala, QImage::Format_ARGB32_Premultiplied);
    d.Dibujo.setDevicePixelRatio(Escala);
    d.Dibujo.fill(Qt::transparent);
    QPainter p(&d.Dibujo);
    p.setPen(Modelo.pen());
    p.setBrush(Modelo.brush());
    p.setFont(Modelo.font());
    p.setBackground(Modelo.background());
    p.setLayoutDirection(Modelo.layoutDirection());
    p.setRenderHints(Modelo.renderHints());
    Dibujar(p);
    p.end();
    for (int y = 0; y < d.Dibujo.height() && d.Opaco; ++y) {
        const QRgb* fila = reinterpret_cast<const QRgb*>(d.Dibujo.constScanLine(y));
        for (int x = 0; x < d.Dibujo.width(); ++x)
            if (qAlpha(fila[x]) != 255) {
                d.Opaco = false;
                break;
            }
    }
    return d;
}
