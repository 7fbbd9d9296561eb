// The vertical scroll bar of a table view.
#include "platform/grid/BarraVertical.h"

#include <QStyleOptionSlider>

tBarraVertical::tBarraVertical(QWidget* Padre) : QScrollBar(Qt::Vertical, Padre) {}

tBarraVertical::tAspecto tBarraVertical::Aspecto() const {
    QStyleOptionSlider o;
    initStyleOption(&o);
    tAspecto a;
    a.Deslizador = style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, this);
    a.En_Minimo = o.sliderValue == o.minimum;
    a.En_Maximo = o.sliderValue == o.maximum;
    return a;
}

void tBarraVertical::sliderChange(SliderChange Cambio) {
    // Compared with what the last paint drew: a paint already asked for draws the value it finds.
    if (Cambio == SliderValueChange && m_hay_pintado && isVisible() && Aspecto() == m_pintado) {
        ++m_sin_pintar;
        return;
    }
    QScrollBar::sliderChange(Cambio);
}

void tBarraVertical::paintEvent(QPaintEvent* E) {
    m_pintado = Aspecto();
    m_hay_pintado = true;
    QScrollBar::paintEvent(E);
}
