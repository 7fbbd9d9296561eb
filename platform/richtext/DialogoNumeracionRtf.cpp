/*
 * Puts the cursor's paragraphs into a bulleted or numbered list, or takes them out of theirs. The
 * dialog turns its selected row into a list style through kOpciones, and Aplicar_Numeracion_Rtf
 * makes the change, so that function can also be used without the dialog.
 */
#include "platform/richtext/DialogoNumeracionRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVBoxLayout>

namespace {
struct tOpcion {
    const char* Texto;
    int Estilo;
};
// Row i of the list is entry i here, so Estilo() and the constructor depend on the order. 0 can
// mean "None" because the QTextListFormat styles are negative numbers.
const tOpcion kOpciones[] = {{"None", 0},
                             {"\u2022 Bullet", QTextListFormat::ListDisc},
                             {"\u25E6 Circle", QTextListFormat::ListCircle},
                             {"\u25AA Square", QTextListFormat::ListSquare},
                             {"1. 2. 3.", QTextListFormat::ListDecimal},
                             {"a. b. c.", QTextListFormat::ListLowerAlpha},
                             {"A. B. C.", QTextListFormat::ListUpperAlpha},
                             {"i. ii. iii.", QTextListFormat::ListLowerRoman},
                             {"I. II. III.", QTextListFormat::ListUpperRoman}};
}  // namespace

tDialogoNumeracionRtf::tDialogoNumeracionRtf(const QTextCursor& Cursor, QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPNumberingDlg"));
    setWindowTitle(QStringLiteral("Numbers"));
    lbEstilos = new QListWidget(this);
    lbEstilos->setObjectName(QStringLiteral("lbEstilos"));
    for (const tOpcion& o : kOpciones) lbEstilos->addItem(QString::fromUtf8(o.Texto));
    edNivel = new QSpinBox(this);
    edNivel->setObjectName(QStringLiteral("edNivel"));
    edNivel->setRange(1, 9);
    // With no list at the cursor, or a list style that isn't in the table, "None" is selected.
    int actual = 0;
    if (QTextList* l = Cursor.currentList()) {
        for (int i = 0; i < int(std::size(kOpciones)); ++i)
            if (kOpciones[i].Estilo == l->format().style()) actual = i;
        edNivel->setValue(qBound(1, l->format().indent(), 9));
    }
    lbEstilos->setCurrentRow(actual);
    auto* botones = Botones_Aceptar_Cancelar(this);
    connect(lbEstilos, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Level"), edNivel);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lbEstilos);
    l->addLayout(forma);
    l->addWidget(botones);
}

int tDialogoNumeracionRtf::Estilo() const {
    const int i = lbEstilos->currentRow();
    return i >= 0 && i < int(std::size(kOpciones)) ? kOpciones[i].Estilo : 0;
}

int tDialogoNumeracionRtf::Nivel() const { return edNivel->value(); }

void Aplicar_Numeracion_Rtf(const QTextCursor& Cursor, int Estilo, int Nivel) {
    QTextDocument* d = Cursor.document();
    if (!d) return;
    QTextCursor c(Cursor);
    c.beginEditBlock();
    if (Estilo == 0) {
        // The block holding the selection's end is included; without a selection both ends fall in
        // the same block and the loop runs once.
        const QTextBlock fin = d->findBlock(Cursor.selectionEnd());
        for (QTextBlock b = d->findBlock(Cursor.selectionStart()); b.isValid(); b = b.next()) {
            if (QTextList* l = b.textList()) l->remove(b);
            // Read after remove(), which changes the block's format: one read earlier would still
            // carry the list's object index and put the block back. The indent is cleared because
            // remove() adds the list's indent to the block's.
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            QTextCursor(b).setBlockFormat(f);
            if (b == fin) break;
        }
    } else {
        QTextListFormat f;
        f.setStyle(QTextListFormat::Style(Estilo));
        f.setIndent(qBound(1, Nivel, 9));
        // Without a selection the whole list around the cursor changes, not just its paragraph.
        // With one, or outside a list, createList makes a new list of the paragraphs concerned.
        if (QTextList* l = c.currentList(); l && !c.hasSelection())
            l->setFormat(f);
        else
            c.createList(f);
    }
    c.endEditBlock();
}

bool Dialogo_Numeracion_Rtf(QWidget* Padre, const QTextCursor& Cursor) {
    tDialogoNumeracionRtf d(Cursor, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    Aplicar_Numeracion_Rtf(Cursor, d.Estilo(), d.Nivel());
    return true;
}
