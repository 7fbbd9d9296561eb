// The picture control.
#include "platform/dbctrls/Imagen.h"

#include <QPainter>
#include <cmath>

// Paints an image inside the widget, placed and scaled by a few settings. The setters store their
// value and ask for a repaint or resize; Rect_Dibujo then works out the target rectangle afresh at
// each paint, so a resized widget needs no extra step.
tImagen::tImagen(QWidget* Padre) : QWidget(Padre) {}

void tImagen::SetImagen(const QImage& Imagen) {
    m_imagen = Imagen;
    if (m_auto && !m_imagen.isNull()) resize(m_imagen.size());
    updateGeometry();
    update();
}

void tImagen::SetAutoSize(bool A) {
    m_auto = A;
    if (m_auto && !m_imagen.isNull()) resize(m_imagen.size());
}
void tImagen::SetStretch(bool E) {
    m_estirar = E;
    update();
}
void tImagen::SetProportional(bool P) {
    m_proporcional = P;
    update();
}
void tImagen::SetCenter(bool C) {
    m_centrar = C;
    update();
}
void tImagen::SetAlignment(Qt::Alignment A) {
    m_alineacion = A;
    update();
}

QSize tImagen::sizeHint() const { return m_auto && !m_imagen.isNull() ? m_imagen.size() : QWidget::sizeHint(); }

// Size first, then position. A 400x200 image in a 100x100 widget, proportional and centred,
// shrinks to 100x50 and lands at (0, 25).
QRect tImagen::Rect_Dibujo() const {
    if (m_imagen.isNull()) return {};
    const QSize area = size();
    QSize tam = m_imagen.size();
    // Stretching wins over the proportional setting and ignores the aspect ratio.
    if (m_estirar) {
        tam = area;
    } else if (m_proporcional && (tam.width() > area.width() || tam.height() > area.height())) {
        // Shrunk to fit, never enlarged.
        tam.scale(area, Qt::KeepAspectRatio);
    }
    int x = 0, y = 0;
    // Centring overrides the alignment. An image larger than the widget gets a negative offset, so
    // both sides are cropped alike.
    if (m_centrar) {
        x = (area.width() - tam.width()) / 2;
        y = (area.height() - tam.height()) / 2;
    } else {
        if (m_alineacion & Qt::AlignRight) x = area.width() - tam.width();
        else if (m_alineacion & Qt::AlignHCenter) x = (area.width() - tam.width()) / 2;
        if (m_alineacion & Qt::AlignBottom) y = area.height() - tam.height();
        else if (m_alineacion & Qt::AlignVCenter) y = (area.height() - tam.height()) / 2;
    }
    return QRect(QPoint(x, y), tam);
}

void tImagen::paintEvent(QPaintEvent*) {
    if (m_imagen.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(Rect_Dibujo(), m_imagen);
}
