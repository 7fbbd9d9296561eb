/*
 * Lets the user choose which pages of a document to print and how, and turns those choices into
 * print parameters. The constructor builds and wires the widgets, and Reiniciar puts them at their
 * defaults both there and on each show, so a choice does not survive from one show to the next.
 * While the dialog is open, the radio buttons drive the page-list field and an event filter limits
 * what can be typed in the combos. accept checks the list against the page count before it lets
 * the dialog close. Poner_Parametros then reads the widgets without checking the list again, so it
 * belongs after an accepted dialog.
 */
#include "documents/EditarDocRtfPages.h"

#include "base/Avisos.h"
#include "shell/UtilSistemaEntrada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormEditarDocRtfPages::TFormEditarDocRtfPages(QWidget* Padre, int Paginas) : tFormBaseDialogo(Padre), m_paginas(Paginas) {
    fIgnorarIdioma = true;
    fCentradoPantalla = true;
    setObjectName(QStringLiteral("FormEditarDocRtfPages"));
    setWindowTitle(QStringLiteral("Print selected pages"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    gbPages = new QGroupBox(QStringLiteral(" Pages "), this);
    gbPages->setObjectName(QStringLiteral("gbPages"));
    rbAllPages = new QRadioButton(QStringLiteral("&All pages"), gbPages);
    rbAllPages->setObjectName(QStringLiteral("rbAllPages"));
    rbCurrentPage = new QRadioButton(QStringLiteral("C&urrent page"), gbPages);
    rbCurrentPage->setObjectName(QStringLiteral("rbCurrentPage"));
    rbSelectedPages = new QRadioButton(QStringLiteral("&Selected pages (like 1, 3, 5, 8-13)"), gbPages);
    rbSelectedPages->setObjectName(QStringLiteral("rbSelectedPages"));
    edPages = new QLineEdit(gbPages);
    edPages->setObjectName(QStringLiteral("edPages"));
    auto* lp = new QVBoxLayout(gbPages);
    lp->addWidget(rbAllPages);
    lp->addWidget(rbCurrentPage);
    lp->addWidget(rbSelectedPages);
    lp->addWidget(edPages);
    gbOptions = new QGroupBox(QStringLiteral(" Options "), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    cbCopies = new QComboBox(gbOptions);
    cbCopies->setObjectName(QStringLiteral("cbCopies"));
    cbCopies->setEditable(true);
    for (int i = 1; i <= 10; ++i) cbCopies->addItem(QString::number(i));
    cbCopies->lineEdit()->setMaxLength(3);
    cbPageSides = new QComboBox(gbOptions);
    cbPageSides->setObjectName(QStringLiteral("cbPageSides"));
    cbPageSides->addItems({QStringLiteral("All selected pages"), QStringLiteral("Only even pages"),
                           QStringLiteral("Only odd pages")});
    chbMirror = new QCheckBox(QStringLiteral("&Mirror the margins on even pages for binding"), gbOptions);
    chbMirror->setObjectName(QStringLiteral("chbMirror"));
    auto* lo = new QFormLayout(gbOptions);
    auto* lCopias = new QLabel(QStringLiteral("&Number of copies"), gbOptions);
    lCopias->setBuddy(cbCopies);
    auto* lCaras = new QLabel(QStringLiteral("Pag&es sides"), gbOptions);
    lCaras->setBuddy(cbPageSides);
    lo->addRow(lCopias, cbCopies);
    lo->addRow(lCaras, cbPageSides);
    lo->addRow(chbMirror);
    Button1 = new QPushButton(QStringLiteral("&Print"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Button1);
    botones->addWidget(Button2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(gbPages);
    l->addWidget(gbOptions);
    l->addLayout(botones);
    l->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &TFormEditarDocRtfPages::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // toggled fires for the button that goes off as well as for the one that goes on; testing
    // Activo leaves one call to Elegir_Paginas per change.
    for (QRadioButton* r : {rbAllPages, rbCurrentPage, rbSelectedPages})
        connect(r, &QRadioButton::toggled, this, [this](bool Activo) {
            if (Activo) Elegir_Paginas();
        });
    // An editable combo receives its typing in the inner line edit, so the filter sits there; the
    // sides combo is not editable and takes the keys itself.
    cbCopies->lineEdit()->installEventFilter(this);
    cbPageSides->installEventFilter(this);
    Reiniciar();
    Preparar_Formulario();
}

void TFormEditarDocRtfPages::Reiniciar() {
    cbPageSides->setCurrentIndex(0);
    cbCopies->setCurrentIndex(0);
    cbCopies->setEditText(QStringLiteral("1"));
    rbAllPages->setChecked(true);
    chbMirror->setChecked(false);
    // Called outright because setChecked emits nothing when the button was already checked, and
    // the list field must match the choice in that case too.
    Elegir_Paginas();
}

void TFormEditarDocRtfPages::FormShow() {
    Reiniciar();
    rbAllPages->setFocus();
    Asignar_Eventos_Foco(this);
}

void TFormEditarDocRtfPages::Elegir_Paginas() {
    const bool lista = rbSelectedPages->isChecked();
    edPages->setEnabled(lista);
    // The focus moves only while the dialog is on screen, so the reset done by the constructor
    // does not ask for it.
    if (lista && isVisible()) edPages->setFocus();
}

bool TFormEditarDocRtfPages::eventFilter(QObject* Objeto, QEvent* Evento) {
    // The combos take digits, Backspace and Enter; other keys that type are refused.
    if (Evento->type() == QEvent::KeyPress &&
        (Objeto == cbCopies->lineEdit() || Objeto == cbPageSides)) {
        auto* k = static_cast<QKeyEvent*>(Evento);
        const QString t = k->text();
        // Backspace and Enter carry control characters and arrows carry no text, so none of them
        // counts as typing. A "7" goes on to the base filter, while "a" or a space stops here.
        const bool teclea = !t.isEmpty() && t.at(0).isPrint();
        if (teclea && !(t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9')) return true;
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

void TFormEditarDocRtfPages::accept() {
    if (rbSelectedPages->isChecked()) {
        // Returning without calling the base accept is what keeps the dialog open. An empty list
        // is refused without a message.
        if (edPages->text().trimmed().isEmpty()) return;
        QString error;
        // Only the verdict and the error text are wanted here, so no place is given for the parsed
        // pages.
        if (!Analizar_Lista_Paginas(edPages->text(), m_paginas, nullptr, &error)) {
            Avisar(QString(), error, taAdvertencia);
            edPages->setFocus();
            return;
        }
    }
    tFormBaseDialogo::accept();
}

void TFormEditarDocRtfPages::Poner_Parametros(tParametrosImpresionRtf& P, int Pagina_Actual) const {
    if (rbCurrentPage->isChecked()) {
        P.Todas = false;
        // Pages count from 1, so a current page of 0 or less becomes "1".
        P.Lista = QString::number(qMax(1, Pagina_Actual));
    } else if (rbSelectedPages->isChecked()) {
        P.Todas = false;
        P.Lista = edPages->text();
    } else {
        P.Todas = true;
        P.Lista.clear();
    }
    P.Copias = Copias_De_Texto(cbCopies->currentText());
    // The combo's order is the stored value: 0 all, 1 even, 2 odd. With nothing selected the index
    // is -1, which becomes 0.
    P.Caras = qBound(0, cbPageSides->currentIndex(), 2);
    P.Espejo = chbMirror->isChecked();
}
