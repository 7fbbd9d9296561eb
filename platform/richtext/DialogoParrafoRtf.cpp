/*
 * Edits a paragraph format. The constructor loads the controls and Formato() builds a new format
 * from them, so the two must agree on what each row of the combo boxes means. Lengths are pixels
 * in the format and twips in the boxes. Line spacing is spread over three controls: its kind in
 * cbInterlineado, a length in edMedida and a factor in edVeces.
 */
#include "platform/richtext/DialogoParrafoRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include "platform/richtext/UnidadesRtf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {
// 1440 twips to the inch over 15 gives 96 pixels to the inch. Being a double, it also keeps the
// divisions in Formato() from dropping fractions: 100 twips become 6.67 pixels, not 6.
constexpr double Twips_Por_Pixel = 15.0;
// Rounds to the nearest twip, so 2.03 pixels (30.45 twips) give 30.
int Twips(double Pixeles) { return qRound(Pixeles * Twips_Por_Pixel); }
}  // namespace

tDialogoParrafoRtf::tDialogoParrafoRtf(const QTextBlockFormat& F, QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPParagraphDlg"));
    setWindowTitle(QStringLiteral("Paragraph"));
    cbAlineacion = new QComboBox(this);
    cbAlineacion->setObjectName(QStringLiteral("cbAlineacion"));
    cbAlineacion->addItems({QStringLiteral("Left"), QStringLiteral("Centered"), QStringLiteral("Right"),
                            QStringLiteral("Justified")});
    auto medida = [this](const char* Nombre, int Minimo) {
        auto* m = new tMedidaRtf(this, Minimo, 31680);
        m->setObjectName(QLatin1String(Nombre));
        return m;
    };
    edIzquierda = medida("edIzquierda", 0);
    edDerecha = medida("edDerecha", 0);
    // The first line may go negative, for a hanging indent.
    edPrimera = medida("edPrimera", -31680);
    edAntes = medida("edAntes", 0);
    edDespues = medida("edDespues", 0);
    cbInterlineado = new QComboBox(this);
    cbInterlineado->setObjectName(QStringLiteral("cbInterlineado"));
    cbInterlineado->addItems({QStringLiteral("Single"), QStringLiteral("1.5 lines"), QStringLiteral("Double"),
                              QStringLiteral("At least"), QStringLiteral("Exactly"), QStringLiteral("Multiple")});
    edMedida = medida("edMedida", 0);
    edVeces = new QDoubleSpinBox(this);
    edVeces->setObjectName(QStringLiteral("edVeces"));
    edVeces->setRange(0.5, 10);
    edVeces->setSingleStep(0.25);
    edVeces->setValue(1);
    chbSalto = new QCheckBox(QStringLiteral("Page &break before"), this);
    chbSalto->setObjectName(QStringLiteral("chbSalto"));
    cbNivel = new QComboBox(this);
    cbNivel->setObjectName(QStringLiteral("cbNivel"));
    cbNivel->addItem(QStringLiteral("Body text"));
    for (int i = 1; i <= 9; ++i) cbNivel->addItem(QStringLiteral("Level %1").arg(i));

    // The mask drops the vertical flags. A paragraph with none of the three flags tested shows as
    // "Left".
    const Qt::Alignment a = F.alignment() & Qt::AlignHorizontal_Mask;
    cbAlineacion->setCurrentIndex((a & Qt::AlignJustify) ? 3 : (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0);
    edIzquierda->Fijar_Twips(Twips(F.leftMargin()));
    edDerecha->Fijar_Twips(Twips(F.rightMargin()));
    edPrimera->Fijar_Twips(Twips(F.textIndent()));
    edAntes->Fijar_Twips(Twips(F.topMargin()));
    edDespues->Fijar_Twips(Twips(F.bottomMargin()));
    // Turns the line height's type and value into a row. Proportional heights are percentages: 150
    // and 200 have rows of their own, 100 stays on "Single", and 175 goes to "Multiple" as 1.75.
    // Minimum and fixed heights are pixels, so 20 shows as 300 twips. Other types leave the box on
    // "Single".
    switch (F.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (qFuzzyCompare(F.lineHeight(), 150.0)) cbInterlineado->setCurrentIndex(1);
            else if (qFuzzyCompare(F.lineHeight(), 200.0)) cbInterlineado->setCurrentIndex(2);
            else if (!qFuzzyCompare(F.lineHeight(), 100.0)) {
                cbInterlineado->setCurrentIndex(5);
                edVeces->setValue(F.lineHeight() / 100.0);
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            cbInterlineado->setCurrentIndex(3);
            edMedida->Fijar_Twips(Twips(F.lineHeight()));
            break;
        case QTextBlockFormat::FixedHeight:
            cbInterlineado->setCurrentIndex(4);
            edMedida->Fijar_Twips(Twips(F.lineHeight()));
            break;
        default: break;
    }
    chbSalto->setChecked(F.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // Level 0 is body text, so the heading level is also the row; levels above 9 show as 9.
    cbNivel->setCurrentIndex(qBound(0, F.headingLevel(), 9));
    // The length serves rows 3 and 4, the factor row 5; a box that the chosen row doesn't use is
    // disabled.
    auto estado = [this] {
        const int i = cbInterlineado->currentIndex();
        edMedida->setEnabled(i == 3 || i == 4);
        edVeces->setEnabled(i == 5);
    };
    connect(cbInterlineado, qOverload<int>(&QComboBox::currentIndexChanged), this, estado);
    // Called by hand, because the row was chosen before the connection was made.
    estado();

    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Alignment"), cbAlineacion);
    forma->addRow(QStringLiteral("&Left indent"), edIzquierda);
    forma->addRow(QStringLiteral("&Right indent"), edDerecha);
    forma->addRow(QStringLiteral("&First line"), edPrimera);
    forma->addRow(QStringLiteral("Spacing &before"), edAntes);
    forma->addRow(QStringLiteral("Spacing &after"), edDespues);
    forma->addRow(QStringLiteral("Line &spacing"), cbInterlineado);
    forma->addRow(QStringLiteral("&At"), edMedida);
    forma->addRow(QStringLiteral("&Multiple"), edVeces);
    forma->addRow(QStringLiteral("&Outline level"), cbNivel);
    forma->addRow(QString(), chbSalto);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addWidget(botones);
}

QTextBlockFormat tDialogoParrafoRtf::Formato() const {
    QTextBlockFormat f;
    static const Qt::Alignment alineaciones[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // The array follows the rows of cbAlineacion; qBound keeps an index of -1, when no row is
    // current, inside it.
    f.setAlignment(alineaciones[qBound(0, cbAlineacion->currentIndex(), 3)]);
    f.setLeftMargin(edIzquierda->Twips() / Twips_Por_Pixel);
    f.setRightMargin(edDerecha->Twips() / Twips_Por_Pixel);
    f.setTextIndent(edPrimera->Twips() / Twips_Por_Pixel);
    f.setTopMargin(edAntes->Twips() / Twips_Por_Pixel);
    f.setBottomMargin(edDespues->Twips() / Twips_Por_Pixel);
    // "Single" is written as 100 percent, so a format that came in without a line height goes out
    // with one. A factor of 1.5 under "Multiple" becomes 150 and shows as "1.5 lines" the next
    // time.
    switch (cbInterlineado->currentIndex()) {
        case 0: f.setLineHeight(100, QTextBlockFormat::ProportionalHeight); break;
        case 1: f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
        case 2: f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
        case 3: f.setLineHeight(edMedida->Twips() / Twips_Por_Pixel, QTextBlockFormat::MinimumHeight); break;
        case 4: f.setLineHeight(edMedida->Twips() / Twips_Por_Pixel, QTextBlockFormat::FixedHeight); break;
        default: f.setLineHeight(edVeces->value() * 100, QTextBlockFormat::ProportionalHeight); break;
    }
    f.setPageBreakPolicy(chbSalto->isChecked() ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    f.setHeadingLevel(cbNivel->currentIndex());
    return f;
}

// Formato is replaced, not merged, so afterwards it holds just what the dialog sets; on cancel it
// isn't touched.
bool Dialogo_Parrafo_Rtf(QWidget* Padre, QTextBlockFormat& Formato) {
    tDialogoParrafoRtf d(Formato, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    Formato = d.Formato();
    return true;
}
