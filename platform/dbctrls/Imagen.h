// The picture control: shows one picture, as the design's image control does. It can size
// itself to the picture (auto size), stretch it over its whole area, keep its proportions
// inside the area (proportional), and centre it; otherwise the picture sits at the alignment's
// corner at its own size, clipped by the control.
#pragma once

#include <QImage>
#include <QWidget>

class tImagen : public QWidget {
    Q_OBJECT
   public:
    explicit tImagen(QWidget* Padre = nullptr);

    const QImage& Imagen() const { return m_imagen; }
    void SetImagen(const QImage& Imagen);
    void Clear() { SetImagen(QImage()); }
    bool Vacia() const { return m_imagen.isNull(); }

    bool AutoSize() const { return m_auto; }
    void SetAutoSize(bool A);
    bool Stretch() const { return m_estirar; }
    void SetStretch(bool E);
    bool Proportional() const { return m_proporcional; }
    void SetProportional(bool P);
    bool Center() const { return m_centrar; }
    void SetCenter(bool C);
    Qt::Alignment Alignment() const { return m_alineacion; }
    void SetAlignment(Qt::Alignment A);

    // Where the picture is drawn inside the control, by the options above.
    QRect Rect_Dibujo() const;
    QSize sizeHint() const override;

   protected:
    void paintEvent(QPaintEvent* E) override;

   private:
    QImage m_imagen;
    bool m_auto = false, m_estirar = false, m_proporcional = false, m_centrar = false;
    Qt::Alignment m_alineacion = Qt::AlignLeft | Qt::AlignTop;
};
