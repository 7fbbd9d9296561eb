/*
 * Edits a character format through a set of controls with a live sample. The constructor fills the
 * controls from the format given, and Formato() reads them back into a new one; the two colours
 * have no control that holds them and are kept in m_color and m_fondo. The sample takes its font
 * from that same Formato(), so it follows what the caller would get. An invalid m_fondo means no
 * background.
 */
#include "platform/richtext/DialogoFuenteRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// An invalid colour gives a transparent swatch, which is how a missing background shows.
void Pintar_Boton(QPushButton* B, const QColor& C) {
    QPixmap p(16, 12);
    p.fill(C.isValid() ? C : QColor(Qt::transparent));
    B->setIcon(QIcon(p));
}
}  // namespace

tDialogoFuenteRtf::tDialogoFuenteRtf(const QTextCharFormat& F, bool Oculto, QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPFontDlg"));
    setWindowTitle(QStringLiteral("Font"));
    cbFuente = new QFontComboBox(this);
    cbFuente->setObjectName(QStringLiteral("cbFuente"));
    cbTamano = new QComboBox(this);
    cbTamano->setObjectName(QStringLiteral("cbTamano"));
    cbTamano->setEditable(true);
    for (int t : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) cbTamano->addItem(QString::number(t));
    cbPosicion = new QComboBox(this);
    cbPosicion->setObjectName(QStringLiteral("cbPosicion"));
    cbPosicion->addItems({QStringLiteral("Normal"), QStringLiteral("Superscript"), QStringLiteral("Subscript")});
    // Ticking a box redraws the sample at once, also when the constructor does it. The combo
    // boxes, the check boxes and LblMuestra must therefore exist before the format is loaded
    // below, as Actualizar_Muestra needs them.
    auto casilla = [this](const char* Nombre, const char* Texto) {
        auto* c = new QCheckBox(QLatin1String(Texto), this);
        c->setObjectName(QLatin1String(Nombre));
        connect(c, &QCheckBox::toggled, this, &tDialogoFuenteRtf::Actualizar_Muestra);
        return c;
    };
    chbNegrita = casilla("chbNegrita", "&Bold");
    chbCursiva = casilla("chbCursiva", "&Italic");
    chbSubrayado = casilla("chbSubrayado", "&Underline");
    chbTachado = casilla("chbTachado", "S&trikeout");
    chbOculto = casilla("chbOculto", "&Hidden");
    BtnColor = new QPushButton(QStringLiteral("Text &color..."), this);
    BtnFondo = new QPushButton(QStringLiteral("Bac&kground..."), this);
    BtnColor->setObjectName(QStringLiteral("BtnColor"));
    BtnFondo->setObjectName(QStringLiteral("BtnFondo"));
    LblMuestra = new QLabel(QStringLiteral("AaBbYyZz"), this);
    LblMuestra->setObjectName(QStringLiteral("LblMuestra"));
    LblMuestra->setMinimumHeight(50);
    LblMuestra->setAlignment(Qt::AlignCenter);
    LblMuestra->setFrameShape(QFrame::StyledPanel);
    // Without this the label wouldn't paint the Window colour that Actualizar_Muestra sets as the
    // background.
    LblMuestra->setAutoFillBackground(true);

    const QFont f = F.font();
    cbFuente->setCurrentFont(f);
    // A format without a point size reports 0, and the box then starts at 12.
    const double puntos = F.fontPointSize() > 0 ? F.fontPointSize() : 12;
    cbTamano->setCurrentText(QString::number(puntos));
    chbNegrita->setChecked(F.fontWeight() >= QFont::Bold);
    chbCursiva->setChecked(F.fontItalic());
    chbSubrayado->setChecked(F.fontUnderline());
    chbTachado->setChecked(F.fontStrikeOut());
    chbOculto->setChecked(Oculto);
    // Formato() reads rows 0, 1 and 2 back in the same order; other alignments show as Normal.
    cbPosicion->setCurrentIndex(F.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                                : F.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2 : 0);
    m_color = F.hasProperty(QTextFormat::ForegroundBrush) ? F.foreground().color() : QColor(Qt::black);
    // The property has to be tested first: an unset brush has the colour black, so reading it
    // straight would turn no background into a black one.
    m_fondo = F.hasProperty(QTextFormat::BackgroundBrush) ? F.background().color() : QColor();
    Pintar_Boton(BtnColor, m_color);
    Pintar_Boton(BtnFondo, m_fondo);
    connect(BtnColor, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_color, this, QStringLiteral("Text color"));
        // A cancelled colour dialog returns an invalid colour, and the old one stays.
        if (!c.isValid()) return;
        m_color = c;
        Pintar_Boton(BtnColor, c);
        Actualizar_Muestra();
    });
    connect(BtnFondo, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_fondo.isValid() ? m_fondo : QColor(Qt::white), this,
                                                QStringLiteral("Background color"));
        if (!c.isValid()) return;
        m_fondo = c;
        Pintar_Boton(BtnFondo, c);
        Actualizar_Muestra();
    });
    // Connected after the load, so filling these two doesn't redraw the sample; the call at the
    // end of the constructor does, once the colours are known. cbPosicion isn't connected, as a
    // QFont holds no superscript or subscript.
    connect(cbFuente, &QFontComboBox::currentFontChanged, this, &tDialogoFuenteRtf::Actualizar_Muestra);
    connect(cbTamano, &QComboBox::currentTextChanged, this, &tDialogoFuenteRtf::Actualizar_Muestra);

    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Font"), cbFuente);
    forma->addRow(QStringLiteral("&Size"), cbTamano);
    forma->addRow(QStringLiteral("&Position"), cbPosicion);
    auto* efectos = new QGridLayout;
    efectos->addWidget(chbNegrita, 0, 0);
    efectos->addWidget(chbCursiva, 0, 1);
    efectos->addWidget(chbSubrayado, 1, 0);
    efectos->addWidget(chbTachado, 1, 1);
    efectos->addWidget(chbOculto, 2, 0);
    efectos->addWidget(BtnColor, 3, 0);
    efectos->addWidget(BtnFondo, 3, 1);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addLayout(efectos);
    l->addWidget(LblMuestra);
    l->addWidget(botones);
    Actualizar_Muestra();
}

QTextCharFormat tDialogoFuenteRtf::Formato() const {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{cbFuente->currentFont().family()});
    bool ok = false;
    const double puntos = cbTamano->currentText().toDouble(&ok);
    // The size is set only for a positive number, held between 1 and 1638: 10.5 stays, 2000
    // becomes 1638, and "abc" leaves the format without a size, so merging it keeps the sizes in
    // the text.
    if (ok && puntos > 0) f.setFontPointSize(qBound(1.0, puntos, 1638.0));
    f.setFontWeight(chbNegrita->isChecked() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chbCursiva->isChecked());
    f.setFontUnderline(chbSubrayado->isChecked());
    f.setFontStrikeOut(chbTachado->isChecked());
    f.setVerticalAlignment(cbPosicion->currentIndex() == 1   ? QTextCharFormat::AlignSuperScript
                           : cbPosicion->currentIndex() == 2 ? QTextCharFormat::AlignSubScript
                                                             : QTextCharFormat::AlignNormal);
    f.setForeground(m_color);
    // An unset background is left out, so merging the format doesn't touch backgrounds already
    // there.
    if (m_fondo.isValid()) f.setBackground(m_fondo);
    return f;
}

bool tDialogoFuenteRtf::Oculto() const { return chbOculto->isChecked(); }

// The font goes in by setFont and the colours by the palette; without a background the sample
// takes the dialog's Base colour.
void tDialogoFuenteRtf::Actualizar_Muestra() {
    const QTextCharFormat f = Formato();
    QFont fuente = f.font();
    LblMuestra->setFont(fuente);
    QPalette p = LblMuestra->palette();
    p.setColor(QPalette::WindowText, m_color);
    p.setColor(QPalette::Window, m_fondo.isValid() ? m_fondo : palette().color(QPalette::Base));
    LblMuestra->setPalette(p);
}

// On cancel both arguments stay untouched. On OK Formato is replaced by a newly built format,
// which holds just the properties the dialog sets.
bool Dialogo_Fuente_Rtf(QWidget* Padre, QTextCharFormat& Formato, bool& Oculto) {
    tDialogoFuenteRtf d(Formato, Oculto, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    Formato = d.Formato();
    Oculto = d.Oculto();
    return true;
}
