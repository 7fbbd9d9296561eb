/*
 * Shows the printable characters that a font really has, one Unicode range at a time, in a grid of
 * 16 columns, and inserts the one picked at a text cursor. A new font or range refills the grid; a
 * change of the grid's current cell records its character and shows its code; the Insert button or
 * a double click accepts. The function at the end runs the dialog modally and reads the character
 * and the font family back afterwards, so the cursor's text changes only when the dialog was
 * accepted with a character.
 */
#include "platform/richtext/DialogoSimboloRtf.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
// Desde and Hasta both belong to the range. Being char16_t, they hold a single UTF-16 unit, so a
// range above U+FFFF would need wider types here, in Llenar and in m_caracter.
struct tRango {
    const char* Nombre;
    char16_t Desde, Hasta;
};
const tRango kRangos[] = {{"Latin-1", 0x20, 0xFF},           {"Latin Extended", 0x100, 0x24F},
                          {"Greek", 0x370, 0x3FF},            {"Punctuation", 0x2000, 0x206F},
                          {"Currency", 0x20A0, 0x20CF},       {"Letterlike", 0x2100, 0x214F},
                          {"Arrows", 0x2190, 0x21FF},         {"Mathematical", 0x2200, 0x22FF},
                          {"Box Drawing", 0x2500, 0x257F},    {"Geometric Shapes", 0x25A0, 0x25FF},
                          {"Miscellaneous Symbols", 0x2600, 0x26FF}};
constexpr int Columnas = 16;
}  // namespace

tDialogoSimboloRtf::tDialogoSimboloRtf(const QFont& Fuente, QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPSymbolDlg"));
    setWindowTitle(QStringLiteral("Symbol"));
    cbFuente = new QFontComboBox(this);
    cbFuente->setObjectName(QStringLiteral("cbFuente"));
    cbFuente->setCurrentFont(Fuente);
    cbRango = new QComboBox(this);
    cbRango->setObjectName(QStringLiteral("cbRango"));
    for (const tRango& r : kRangos) cbRango->addItem(QLatin1String(r.Nombre));
    tbCaracteres = new QTableWidget(this);
    tbCaracteres->setObjectName(QStringLiteral("tbCaracteres"));
    tbCaracteres->setColumnCount(Columnas);
    tbCaracteres->horizontalHeader()->hide();
    tbCaracteres->verticalHeader()->hide();
    tbCaracteres->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tbCaracteres->setSelectionMode(QAbstractItemView::SingleSelection);
    tbCaracteres->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tbCaracteres->horizontalHeader()->setDefaultSectionSize(28);
    tbCaracteres->verticalHeader()->setDefaultSectionSize(28);
    tbCaracteres->setMinimumSize(28 * Columnas + 24, 28 * 8);
    LblCodigo = new QLabel(this);
    LblCodigo->setObjectName(QStringLiteral("LblCodigo"));
    // Connected after the boxes have their first values, so setting them up does not fill the
    // grid; the call of Llenar at the end of the constructor does that once.
    connect(cbFuente, &QFontComboBox::currentFontChanged, this, &tDialogoSimboloRtf::Llenar);
    connect(cbRango, qOverload<int>(&QComboBox::currentIndexChanged), this, &tDialogoSimboloRtf::Llenar);
    // A cell past the last character has no item, so moving there clears the character and the
    // label, and accepting then inserts nothing.
    connect(tbCaracteres, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem* i) {
        m_caracter = i && !i->text().isEmpty() ? i->text().at(0) : QChar();
        // Four hexadecimal digits padded with zeros: the letter A, 0x41, shows as U+0041.
        LblCodigo->setText(m_caracter.isNull() ? QString()
                                               : QStringLiteral("U+%1").arg(m_caracter.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    });
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Insert"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(tbCaracteres, &QTableWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Font"), cbFuente);
    forma->addRow(QStringLiteral("&Subset"), cbRango);
    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addWidget(tbCaracteres);
    l->addWidget(LblCodigo);
    l->addWidget(botones);
    Llenar();
}

void tDialogoSimboloRtf::Llenar() {
    const tRango& r = kRangos[qBound(0, cbRango->currentIndex(), int(std::size(kRangos)) - 1)];
    const QFont f = Fuente();
    const QFontMetrics m(f);
    QList<QChar> caracteres;
    // Hasta is included. The highest one is 0x26FF, so the 16-bit counter passes it and the loop
    // ends; a range up to 0xFFFF would wrap to 0 and never end.
    for (char16_t c = r.Desde; c <= r.Hasta; ++c)
        if (QChar(c).isPrint() && m.inFont(QChar(c))) caracteres << QChar(c);
    tbCaracteres->clearContents();
    // Rounded up to whole rows: 95 characters need (95 + 15) / 16 = 6 rows, the last one partly
    // empty.
    tbCaracteres->setRowCount((int(caracteres.size()) + Columnas - 1) / Columnas);
    for (int i = 0; i < caracteres.size(); ++i) {
        auto* item = new QTableWidgetItem(QString(caracteres[i]));
        item->setFont(f);
        item->setTextAlignment(Qt::AlignCenter);
        tbCaracteres->setItem(i / Columnas, i % Columnas, item);
    }
    // Making the first cell current fires currentItemChanged, which sets the character and its
    // label.
    if (!caracteres.isEmpty()) tbCaracteres->setCurrentCell(0, 0);
}

QFont tDialogoSimboloRtf::Fuente() const {
    QFont f = cbFuente->currentFont();
    // The size serves the grid alone; the insertion takes just the family from the font box.
    f.setPointSize(14);
    return f;
}

bool Dialogo_Simbolo_Rtf(QWidget* Padre, QTextCursor& Cursor) {
    tDialogoSimboloRtf d(Cursor.charFormat().font(), Padre);
    if (d.exec() != QDialog::Accepted || d.Caracter().isNull()) return false;
    QTextCharFormat f = Cursor.charFormat();
    // The family is replaced in a copy of the cursor's format, so size, weight and colour stay
    // those of the text around the symbol.
    f.setFontFamilies(QStringList{d.cbFuente->currentFont().family()});
    Cursor.insertText(QString(d.Caracter()), f);
    return true;
}
