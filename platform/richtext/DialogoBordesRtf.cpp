/*
 * Reads the current borders, padding and shading from a cursor into the dialog's controls, and
 * writes the choices back once the dialog is accepted. The constructor and Aplicar each ask the
 * cursor for its table, and that decides between cell and paragraph formats. m_sombra carries the
 * shading between them: while it is an invalid colour, no background is written.
 */
#include "platform/richtext/DialogoBordesRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QTextTable>
#include <QVBoxLayout>

tDialogoBordesRtf::tDialogoBordesRtf(const QTextCursor& Cursor, QWidget* Padre)
    : QDialog(Padre), m_tabla(Cursor.currentTable() != nullptr) {
    setObjectName(QStringLiteral("WPBorderDlg"));
    setWindowTitle(QStringLiteral("Borders"));
    edBorde = new QDoubleSpinBox(this);
    edBorde->setObjectName(QStringLiteral("edBorde"));
    edBorde->setRange(0, 6);
    edBorde->setSingleStep(0.5);
    edBorde->setSuffix(QStringLiteral(" pt"));
    edRelleno = new QDoubleSpinBox(this);
    edRelleno->setObjectName(QStringLiteral("edRelleno"));
    edRelleno->setRange(0, 20);
    edRelleno->setSuffix(QStringLiteral(" pt"));
    BtnSombra = new QPushButton(QStringLiteral("&Shading..."), this);
    BtnSombra->setObjectName(QStringLiteral("BtnSombra"));
    if (QTextTable* t = Cursor.currentTable()) {
        // The format's value times 0.75 gives the points shown, and Aplicar divides by the same
        // factor, so the two must change together: a border of 2 shows as 1.5 pt and goes back as
        // 2.
        edBorde->setValue(t->format().border() * 0.75);
        edRelleno->setValue(t->format().cellPadding() * 0.75);
        const QTextCharFormat fc = t->cellAt(Cursor).format();
        // Without a background of its own the cell leaves m_sombra invalid, which means "no
        // shading chosen" rather than white.
        if (fc.hasProperty(QTextFormat::BackgroundBrush)) m_sombra = fc.background().color();
    } else if (Cursor.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) {
        m_sombra = Cursor.blockFormat().background().color();
    }
    connect(BtnSombra, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_sombra.isValid() ? m_sombra : QColor(Qt::white), this,
                                                QStringLiteral("Shading"));
        // A cancelled colour dialog returns an invalid colour, so the earlier choice is kept.
        if (c.isValid()) m_sombra = c;
    });
    auto* forma = new QFormLayout;
    if (m_tabla) {
        forma->addRow(QStringLiteral("&Border width"), edBorde);
        forma->addRow(QStringLiteral("&Cell padding"), edRelleno);
    } else {
        // Outside a table these two boxes join no layout, yet they are children of the dialog;
        // left visible they would be drawn over its other controls.
        edBorde->hide();
        edRelleno->hide();
    }
    forma->addRow(QString(), BtnSombra);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addWidget(botones);
}

// The cursor is taken by value, so the caller's own position and selection are not moved by this
// call.
void tDialogoBordesRtf::Aplicar(QTextCursor Cursor) const {
    Cursor.beginEditBlock();
    if (QTextTable* t = Cursor.currentTable()) {
        QTextTableFormat f = t->format();
        f.setBorder(edBorde->value() / 0.75);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setCellPadding(edRelleno->value() / 0.75);
        t->setFormat(f);
        if (m_sombra.isValid()) {
            int fila, filas, col, cols;
            if (Cursor.hasSelection())
                Cursor.selectedTableCells(&fila, &filas, &col, &cols);
            else {
                // With no selection the area is the single cell that holds the cursor.
                const QTextTableCell c = t->cellAt(Cursor);
                fila = c.row();
                col = c.column();
                filas = cols = 1;
            }
            for (int r = fila; r < fila + qMax(1, filas); ++r)
                for (int k = col; k < col + qMax(1, cols); ++k) {
                    QTextTableCell c = t->cellAt(r, k);
                    if (!c.isValid()) continue;
                    // Starts from the cell's present format because setFormat replaces it whole; a
                    // fresh format would lose the cell's other properties.
                    QTextTableCellFormat fc = c.format().toTableCellFormat();
                    fc.setBackground(m_sombra);
                    c.setFormat(fc);
                }
        }
    } else if (m_sombra.isValid()) {
        // Holds nothing but the background, so merging it leaves alignment, indents and the other
        // properties of the paragraphs as they were.
        QTextBlockFormat f;
        f.setBackground(m_sombra);
        Cursor.mergeBlockFormat(f);
    }
    Cursor.endEditBlock();
}

// Runs modally; on cancel it returns false before Aplicar, so the document is not touched.
bool Dialogo_Bordes_Rtf(QWidget* Padre, const QTextCursor& Cursor) {
    tDialogoBordesRtf d(Cursor, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    d.Aplicar(Cursor);
    return true;
}
