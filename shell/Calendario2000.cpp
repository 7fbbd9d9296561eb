// The month grid of the date picker.
#include "shell/Calendario2000.h"

#include <QLocale>
#include <QPainter>
#include <QTextCharFormat>

// Adapts a QCalendarWidget through its text formats and its cell painting. The constructor sets
// the formats; paintCell draws the selected day itself when m_marcar is off, leaves other cells to
// Qt, and adds today's ring last in either case. The holiday colour lives both in m_color_fiesta
// and in the Sunday format, so change it through SetColorFontFiesta.
tCalendario2000::tCalendario2000(QWidget* Padre) : QCalendarWidget(Padre) {
    setObjectName(QStringLiteral("Cal2000"));
    setFirstDayOfWeek(QLocale().firstDayOfWeek());
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(true);
    // The row of day names: grey, never bold.
    QTextCharFormat cabecera;
    cabecera.setBackground(QColor(0xE7, 0xE7, 0xE7));
    cabecera.setFontWeight(QFont::Normal);
    setHeaderTextFormat(cabecera);
    // Saturday is an ordinary day; only Sunday is a holiday.
    QTextCharFormat sabado;
    // Qt colours both weekend days red by default, so Saturday needs an explicit colour.
    sabado.setForeground(palette().color(QPalette::Text));
    setWeekdayTextFormat(Qt::Saturday, sabado);
    SetColorFontFiesta(m_color_fiesta);
}

void tCalendario2000::SetColorFontFiesta(const QColor& Color) {
    m_color_fiesta = Color;
    QTextCharFormat domingo;
    domingo.setForeground(Color);
    setWeekdayTextFormat(Qt::Sunday, domingo);
}

void tCalendario2000::SetMarcarDiaSelec(bool Marcar) {
    m_marcar = Marcar;
    // Setting the flag repaints nothing by itself.
    updateCells();
}

void tCalendario2000::paintCell(QPainter* Lienzo, const QRect& Rectangulo, QDate Fecha) const {
    if (!m_marcar && Fecha == selectedDate()) {
        Lienzo->save();
        Lienzo->fillRect(Rectangulo, palette().color(QPalette::Base));
        // Text drawn by hand bypasses the weekday formats, so Sunday's colour is chosen again.
        Lienzo->setPen(Fecha.dayOfWeek() == Qt::Sunday ? m_color_fiesta : palette().color(QPalette::Text));
        Lienzo->setFont(font());
        Lienzo->drawText(Rectangulo, Qt::AlignCenter, QString::number(Fecha.day()));
        Lienzo->restore();
    } else {
        QCalendarWidget::paintCell(Lienzo, Rectangulo, Fecha);
    }
    if (Fecha == QDate::currentDate()) {
        Lienzo->save();
        Lienzo->setRenderHint(QPainter::Antialiasing);
        Lienzo->setPen(QPen(Qt::red, 2));
        Lienzo->setBrush(Qt::NoBrush);
        // Half of the 2-pixel pen falls outside the ellipse; the inset of 2 keeps it within the
        // cell.
        Lienzo->drawEllipse(QRectF(Rectangulo).adjusted(2, 2, -2, -2));
        Lienzo->restore();
    }
}
