// The vertical scroll bar of a table view: a move of the list that leaves the slider where it is
// drawn (over a long list the slider moves one pixel every few hundred rows) paints nothing
// again; any other change paints as the scroll bar always does.
#pragma once
#include <QRect>
#include <QScrollBar>

class tBarraVertical : public QScrollBar {
    Q_OBJECT
   public:
    explicit tBarraVertical(QWidget* Padre);
    // How many value changes asked for no paint.
    qint64 Cambios_Sin_Pintar() const { return m_sin_pintar; }

   protected:
    void sliderChange(SliderChange Cambio) override;
    void paintEvent(QPaintEvent* E) override;

   private:
    // What the value decides in the drawing: the slider's place and the arrows at the ends.
    struct tAspecto {
        QRect Deslizador;
        bool En_Minimo = false, En_Maximo = false;
        bool operator==(const tAspecto& O) const {
            return Deslizador == O.Deslizador && En_Minimo == O.En_Minimo && En_Maximo == O.En_Maximo;
        }
    };
    tAspecto Aspecto() const;
    tAspecto m_pintado;
    bool m_hay_pintado = false;
    qint64 m_sin_pintar = 0;
};
