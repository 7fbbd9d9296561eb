// The preview control of a report.
#include "platform/report/VistaPreviaInforme.h"

#include "platform/report/Informe.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

namespace {
constexpr int BORDE = 12;  // grey around the page
}

tVistaPreviaInforme::tVistaPreviaInforme(QWidget* Padre) : QAbstractScrollArea(Padre) {
    setObjectName(QStringLiteral("QRPreview"));
    // paintEvent fills the whole exposed area itself, so a background painted beforehand would be
    // wasted.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
}

// A null report empties the view. The page is assigned directly, so PaginaCambiada is not emitted
// here; a report that has no page yet starts at 0, and its first PaginaDisponible takes it to page
// 1 through SetPageNumber.
void tVistaPreviaInforme::SetInforme(tInforme* I) {
    // Otherwise pages of the previous report would still reach the lambda, which compares them
    // with the page number of the new one.
    if (m_informe) disconnect(m_informe, nullptr, this, nullptr);
    m_informe = I;
    m_pagina = I && I->Paginas() > 0 ? 1 : 0;
    if (I)
        connect(I, &tInforme::PaginaDisponible, this, [this](int N) {
            if (m_pagina == 0) SetPageNumber(1);
            else if (N == m_pagina) viewport()->update();
        });
    Actualizar_Barras();
    viewport()->update();
}

void tVistaPreviaInforme::SetPageNumber(int N) {
    if (!m_informe || m_informe->Paginas() == 0) return;
    N = qBound(1, N, m_informe->Paginas());
    // Asking for the page already in sight, also after clamping, ends here without a signal, so a
    // handler that sets the page again does not loop.
    if (N == m_pagina) return;
    m_pagina = N;
    Actualizar_Barras();
    viewport()->update();
    Q_EMIT PaginaCambiada(N);
}

// Pixels per tenth of a millimetre. An inch has 254 of them, so at 96 dpi and 100% the factor is
// about 0.378 and paper 2100 wide takes 794 pixels.
double tVistaPreviaInforme::Escala() const {
    // At 100% a tenth of a millimetre takes what it takes on the screen.
    return logicalDpiX() / 254.0 * m_zoom / 100.0;
}

QSize tVistaPreviaInforme::Tamanio_Pagina() const {
    const int ancho = m_informe ? m_informe->Ancho_Papel : 2100;
    const int alto = m_informe ? m_informe->Alto_Papel : 2970;
    return QSize(int(std::lround(ancho * Escala())) + 2 * BORDE, int(std::lround(alto * Escala())) + 2 * BORDE);
}

void tVistaPreviaInforme::SetZoom(int Porcentaje) {
    m_zoom = qBound(5, Porcentaje, 1000);
    Actualizar_Barras();
    viewport()->update();
}

void tVistaPreviaInforme::ZoomToWidth() {
    const int ancho = m_informe ? m_informe->Ancho_Papel : 2100;
    // The vertical bar is there once the page is wider than the window: leave its room.
    const int util = viewport()->width() - 2 * BORDE - (verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Rounded down so that the page does not outgrow the room: 1000 free pixels, paper 2100 and 96
    // dpi give 125.99, hence 125%.
    SetZoom(qMax(5, int(std::floor(util * 254.0 * 100.0 / (ancho * logicalDpiX())))));
}

void tVistaPreviaInforme::ZoomToFit() {
    const int ancho = m_informe ? m_informe->Ancho_Papel : 2100;
    const int alto = m_informe ? m_informe->Alto_Papel : 2970;
    const double zx = (viewport()->width() - 2 * BORDE) * 254.0 * 100.0 / (ancho * logicalDpiX());
    const double zy = (viewport()->height() - 2 * BORDE) * 254.0 * 100.0 / (alto * logicalDpiY());
    SetZoom(qMax(5, int(std::floor(qMin(zx, zy)))));
}

// Each bar covers just the part of the page that overflows the viewport, 0 when it fits. It must
// run after any change of report, page, zoom or window size, since paintEvent takes its offsets
// from the bars.
void tVistaPreviaInforme::Actualizar_Barras() {
    const QSize t = Tamanio_Pagina();
    horizontalScrollBar()->setRange(0, qMax(0, t.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, t.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
}

void tVistaPreviaInforme::resizeEvent(QResizeEvent* E) {
    QAbstractScrollArea::resizeEvent(E);
    Actualizar_Barras();
}

void tVistaPreviaInforme::paintEvent(QPaintEvent* E) {
    QPainter p(viewport());
    p.fillRect(E->rect(), QColor(0x80, 0x80, 0x80));
    if (!m_informe || m_pagina < 1 || m_pagina > m_informe->Paginas()) return;
    const QSize t = Tamanio_Pagina();
    // A page narrower than the window sits in its middle.
    const int x0 = t.width() < viewport()->width() ? (viewport()->width() - t.width()) / 2 : -horizontalScrollBar()->value();
    const int y0 = t.height() < viewport()->height() ? (viewport()->height() - t.height()) / 2 : -verticalScrollBar()->value();
    const QRect papel(x0 + BORDE, y0 + BORDE, t.width() - 2 * BORDE, t.height() - 2 * BORDE);
    p.fillRect(papel.translated(4, 4), QColor(0x40, 0x40, 0x40));
    p.fillRect(papel, Qt::white);
    // The clip is set while the painter still works in viewport coordinates; after the translation
    // the same rectangle would lie displaced. It keeps the report's drawing off the grey border.
    p.setClipRect(papel);
    p.translate(papel.topLeft());
    m_informe->Pintar_Pagina(p, m_pagina - 1, Escala());
}
