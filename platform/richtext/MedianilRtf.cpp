/*
 * Paints a strip of short marks level with the editor's paragraphs. It keeps no copy of the
 * document: each paint reads the blocks, their formats and their style names afresh, and the
 * editor's signals for a changed view or text only ask for a repaint. Block positions come from
 * the document's layout and are turned into gutter coordinates through the editor.
 */
#include "platform/richtext/MedianilRtf.h"

#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/EstilosRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>

tMedianilRtf::tMedianilRtf(tEditorRtfPaginado* Editor, QWidget* Padre) : QWidget(Padre), m_editor(Editor) {
    setObjectName(QStringLiteral("Gutter"));
    setFixedWidth(34);
    if (Editor) {
        connect(Editor, &tEditorRtfPaginado::Vista_Cambiada, this, qOverload<>(&QWidget::update));
        connect(Editor, &QTextEdit::textChanged, this, qOverload<>(&QWidget::update));
    }
}

void tMedianilRtf::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEC, 0xEC, 0xE4));
    p.setPen(QColor(0xB0, 0xB0, 0xA8));
    p.drawLine(width() - 1, 0, width() - 1, height());
    if (!m_editor) return;
    QTextDocument* d = m_editor->document();
    QAbstractTextDocumentLayout* l = d->documentLayout();
    // The gutter and the editor's viewport need not start at the same height, so both are mapped
    // to the window and the difference is what moves a mark from one to the other.
    const QPoint arriba = m_editor->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    // Painting starts at the block under the viewport's top corner, so a long document is not
    // walked from its beginning.
    const int inicio = m_editor->Cursor_En(QPoint(0, 0)).position();
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    const tDatosDocRtf& datos = Leer_Datos_Doc_Rtf(d);
    for (QTextBlock b = d->findBlock(inicio); b.isValid(); b = b.next()) {
        const QRectF r = m_editor->Doc_A_Vista(l->blockBoundingRect(b)).translated(0, arriba.y());
        if (r.top() > height()) break;
        if (r.bottom() < 0) continue;
        QString marca;
        const int esquema = Nivel_Esquema(b);
        // One mark per paragraph, by precedence: outline level, then heading level, then the first
        // four letters of the style name. Outline levels count from 0, so level 0 shows as "1."; a
        // negative value means none.
        if (esquema >= 0)
            marca = QStringLiteral("%1.").arg(esquema + 1);
        else if (b.blockFormat().headingLevel() > 0)
            marca = QStringLiteral("H%1").arg(b.blockFormat().headingLevel());
        else if (const int e = Estilo_Parrafo(b); e >= 0)
            if (const tEstiloRtf* est = datos.Estilo(e)) marca = est->Nombre.left(4);
        if (!marca.isEmpty()) {
            p.setPen(QColor(0x50, 0x50, 0x80));
            p.drawText(QRectF(2, r.top(), width() - 4, 12), Qt::AlignLeft | Qt::AlignVCenter, marca);
        }
        if (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
            p.setPen(QPen(QColor(0x90, 0x30, 0x30), 1, Qt::DashLine));
            p.drawLine(QPointF(2, r.top()), QPointF(width() - 3, r.top()));
        }
    }
}
