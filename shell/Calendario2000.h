// The month grid of the date picker: the week starts on the locale's first day, the Sunday
// column's numbers are drawn in the holiday colour, today's cell is ringed in red, and the
// selected day may be drawn like any other.
#pragma once

#include <QCalendarWidget>
#include <QColor>

class tCalendario2000 : public QCalendarWidget {
    Q_OBJECT
   public:
    explicit tCalendario2000(QWidget* Padre = nullptr);

    void SetColorFontFiesta(const QColor& Color);
    QColor ColorFontFiesta() const { return m_color_fiesta; }
    // The selected day highlighted (default) or drawn as any other.
    void SetMarcarDiaSelec(bool Marcar);
    bool fMarcarDiaSelec() const { return m_marcar; }

   protected:
    void paintCell(QPainter* Lienzo, const QRect& Rectangulo, QDate Fecha) const override;

   private:
    QColor m_color_fiesta = Qt::red;
    bool m_marcar = true;
};
