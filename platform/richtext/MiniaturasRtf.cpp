/*
 * Paints a column of page thumbnails and turns clicks on them into Pagina_Elegida. The editor
 * draws the pages and reports the cursor's page, which reaches the strip through
 * Fijar_Pagina_Actual. Two positions are kept apart: m_primera, the first page in sight, counted
 * from 0, and m_actual, the cursor's page, counted from 1. A change of the scroll bar by the user
 * sets the first, while Actualizar_Barra puts the bar on the second.
 */
#include "platform/richtext/MiniaturasRtf.h"

#include "platform/richtext/EditorRtfPaginado.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

tMiniaturasRtf::tMiniaturasRtf(tEditorRtfPaginado* Editor, QWidget* Padre) : QWidget(Padre), m_editor(Editor) {
    setObjectName(QStringLiteral("PanelPreviewPages"));
    m_barra = new QScrollBar(Qt::Vertical, this);
    m_barra->setObjectName(QStringLiteral("ScrollPreviewPages"));
    connect(m_barra, &QScrollBar::valueChanged, this, [this](int v) {
        // The bar's range ends at m_paginas, one beyond the last page index, so the value is
        // bounded here: with 5 pages, a value of 5 gives first page 4.
        m_primera = qBound(0, v, qMax(0, m_paginas - 1));
        update();
    });
    if (Editor) {
        connect(Editor, &tEditorRtfPaginado::Pagina_Cambiada, this, &tMiniaturasRtf::Fijar_Pagina_Actual);
        connect(Editor, &tEditorRtfPaginado::Vista_Cambiada, this, qOverload<>(&QWidget::update));
        connect(Editor, &QTextEdit::textChanged, this, qOverload<>(&QWidget::update));
    }
    Actualizar_Barra();
}

int tMiniaturasRtf::Filas() const {
    const int ancho = width() - m_barra->sizeHint().width();
    // Before the strip has a real width this would divide by zero or less. With 100 pixels left
    // beside the bar and a height of 300, the result is 3 rows.
    if (ancho <= 0) return 1;
    return qMax(1, height() / ancho);
}

QRect tMiniaturasRtf::Celda(int Fila) const {
    const int ancho = qMax(1, width() - m_barra->sizeHint().width());
    const int alto = qMax(1, height() / Filas());
    return QRect(0, Fila * alto, ancho, alto);
}

void tMiniaturasRtf::Actualizar_Barra() {
    // Signals are blocked because valueChanged would set m_primera: placing the bar on the
    // cursor's page would then scroll the strip to it, even when that page is already in sight.
    const QSignalBlocker b(m_barra);
    m_barra->setRange(0, m_paginas);
    m_barra->setPageStep(Filas());
    m_barra->setValue(m_actual - 1);
}

// With 3 rows and first page 0, page 4 has index 3, out of sight below, so the strip starts at 3.
// With first page 6, page 6 has index 5, just above, so the strip goes back to 3.
void tMiniaturasRtf::Fijar_Pagina_Actual(int Pagina, int Paginas) {
    m_paginas = qMax(1, Paginas);
    m_actual = qBound(1, Pagina, m_paginas);
    const int filas = Filas();
    const int indice = m_actual - 1;
    if (indice >= m_primera + filas)
        m_primera = indice;
    else if (indice < m_primera)
        m_primera = qMax(0, m_primera - filas);
    Actualizar_Barra();
    update();
}

void tMiniaturasRtf::resizeEvent(QResizeEvent*) {
    const int w = m_barra->sizeHint().width();
    m_barra->setGeometry(width() - w, 0, w, height());
    // The number of rows depends on the new size, and the bar's page step with it.
    Actualizar_Barra();
}

void tMiniaturasRtf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    if (!m_editor) return;
    const tPaginaRtf pag = m_editor->Pagina();
    for (int f = 0; f < Filas(); ++f) {
        const int pagina = m_primera + f;
        if (pagina >= m_paginas) break;
        const QRect c = Celda(f).adjusted(6, 6, -6, -6);
        // The page keeps its proportions inside the cell and is centred in it, leaving the 6-pixel
        // margin free for the frame and number.
        QSizeF t(pag.Ancho, pag.Alto);
        t.scale(c.size(), Qt::KeepAspectRatio);
        const QRectF r(c.left() + (c.width() - t.width()) / 2, c.top() + (c.height() - t.height()) / 2, t.width(),
                       t.height());
        m_editor->Dibujar_Pagina(p, pagina, r);
        p.setPen(QPen(pagina + 1 == m_actual ? Qt::black : QColor(0x60, 0x60, 0x60), pagina + 1 == m_actual ? 2 : 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-1, -1, 1, 1));
        p.setPen(Qt::white);
        p.drawText(QRectF(c.left(), r.bottom(), c.width(), 6 + 4), Qt::AlignCenter, QString::number(pagina + 1));
    }
}

void tMiniaturasRtf::mousePressEvent(QMouseEvent* E) {
    if (E->button() != Qt::LeftButton) return;
    for (int f = 0; f < Filas(); ++f)
        if (Celda(f).contains(E->position().toPoint())) {
            const int pagina = m_primera + f + 1;
            // Rows below the last page are empty, and a click there chooses nothing.
            if (pagina <= m_paginas) Q_EMIT Pagina_Elegida(pagina);
            return;
        }
}

void tMiniaturasRtf::wheelEvent(QWheelEvent* E) {
    m_barra->setValue(m_primera + (E->angleDelta().y() < 0 ? 1 : -1));
    E->accept();
}
