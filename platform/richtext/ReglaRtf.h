// The rulers of the rich-text control, in centimetres or inches. The horizontal ruler shows the
// cursor's page across: its margins, the paragraph's indents (first line, left, right) and its
// tab stops, which the mouse moves (a click on the ruler sets a left tab stop, a stop dragged
// off the ruler goes away). The vertical ruler shows the page from top to bottom with its top
// and bottom margins.
#pragma once

#include <QPointer>
#include <QTextBlockFormat>
#include <QWidget>

class tEditorRtfPaginado;

class tReglaRtf : public QWidget {
    Q_OBJECT
   public:
    tReglaRtf(Qt::Orientation Orientacion, tEditorRtfPaginado* Editor, QWidget* Padre = nullptr);

    void Fijar_Centimetros(bool Centimetros);
    bool Centimetros() const { return m_cm; }
    QSize sizeHint() const override;

   Q_SIGNALS:
    // The user moved an indent or a tab stop: the paragraph format to merge into the cursor's
    // paragraphs.
    void Parrafo_Cambiado(const QTextBlockFormat& Formato);

   protected:
    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;

   private:
    enum tMarca { Ninguna, Primera, Izquierda, Derecha, Tab };
    // The viewport's left (or top) edge in the ruler's coordinates.
    qreal Origen() const;
    qreal Pixeles_Por_Twip() const;
    // The ruler's x of a format length from the text's start, and back.
    qreal X_De(qreal Formato) const;
    qreal Formato_De(qreal X) const;
    void Dibujar_Horizontal(QPainter& P);
    void Dibujar_Vertical(QPainter& P);
    void Dibujar_Escala(QPainter& P, qreal Cero, qreal Desde, qreal Hasta, bool Horizontal);

    Qt::Orientation m_orientacion;
    QPointer<tEditorRtfPaginado> m_editor;
    bool m_cm = false;
    tMarca m_arrastre = Ninguna;
    int m_tab = -1;
    qreal m_x = 0;
};
