/*
 * Edits a copy of a paragraph's tab stops and hands it back only when the dialog is accepted. Row
 * i of the list shows element i of m_tabs, and the buttons and the selection rely on that match,
 * so each change to m_tabs is followed by Mostrar, which rebuilds the list. The stops hold pixels
 * while the position box works in twips, and the conversion is made on the way in and out.
 */
#include "platform/richtext/DialogoTabuladoresRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include "platform/richtext/UnidadesRtf.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A stop at 96 pixels is 96 * 15 = 1440 twips, one inch.
constexpr double Twips_Por_Pixel = 15.0;
// Parallel to kNombres and to the rows of the alignment box. A new kind needs an entry at the same
// index in both arrays, and the 4 in Indice_Tipo and the 3 in Fijar raised.
const QTextOption::TabType kTipos[] = {QTextOption::LeftTab, QTextOption::CenterTab, QTextOption::RightTab,
                                       QTextOption::DelimiterTab};
const char* const kNombres[] = {"Left", "Center", "Right", "Decimal"};
int Indice_Tipo(QTextOption::TabType T) {
    for (int i = 0; i < 4; ++i)
        if (kTipos[i] == T) return i;
    // A type not in the table counts as the first one, Left.
    return 0;
}
}  // namespace

tDialogoTabuladoresRtf::tDialogoTabuladoresRtf(const QList<QTextOption::Tab>& Tabs, QWidget* Padre)
    : QDialog(Padre), m_tabs(Tabs) {
    setObjectName(QStringLiteral("WPTabDlg"));
    setWindowTitle(QStringLiteral("Tabstops"));
    lbTabs = new QListWidget(this);
    lbTabs->setObjectName(QStringLiteral("lbTabs"));
    edPosicion = new tMedidaRtf(this, 0, 31680);
    edPosicion->setObjectName(QStringLiteral("edPosicion"));
    cbAlineacion = new QComboBox(this);
    cbAlineacion->setObjectName(QStringLiteral("cbAlineacion"));
    for (const char* n : kNombres) cbAlineacion->addItem(QLatin1String(n));
    BtnFijar = new QPushButton(QStringLiteral("&Set"), this);
    BtnBorrar = new QPushButton(QStringLiteral("&Clear"), this);
    BtnBorrarTodo = new QPushButton(QStringLiteral("Clear &all"), this);
    BtnFijar->setObjectName(QStringLiteral("BtnFijar"));
    BtnBorrar->setObjectName(QStringLiteral("BtnBorrar"));
    BtnBorrarTodo->setObjectName(QStringLiteral("BtnBorrarTodo"));
    connect(BtnFijar, &QPushButton::clicked, this, &tDialogoTabuladoresRtf::Fijar);
    connect(BtnBorrar, &QPushButton::clicked, this, [this] {
        // The row is read before Mostrar clears the list. With no row selected it is -1 and
        // nothing is removed.
        const int i = lbTabs->currentRow();
        if (i >= 0 && i < m_tabs.size()) m_tabs.removeAt(i);
        Mostrar();
    });
    connect(BtnBorrarTodo, &QPushButton::clicked, this, [this] {
        m_tabs.clear();
        Mostrar();
    });
    connect(lbTabs, &QListWidget::currentRowChanged, this, [this](int i) {
        // A row of -1 means that no stop is current; the boxes then keep their values.
        if (i < 0 || i >= m_tabs.size()) return;
        edPosicion->Fijar_Twips(qRound(m_tabs[i].position * Twips_Por_Pixel));
        cbAlineacion->setCurrentIndex(Indice_Tipo(m_tabs[i].type));
    });
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Position"), edPosicion);
    forma->addRow(QStringLiteral("A&lignment"), cbAlineacion);
    auto* acciones = new QHBoxLayout;
    acciones->addWidget(BtnFijar);
    acciones->addWidget(BtnBorrar);
    acciones->addWidget(BtnBorrarTodo);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(lbTabs);
    l->addLayout(forma);
    l->addLayout(acciones);
    l->addWidget(botones);
    Mostrar();
}

void tDialogoTabuladoresRtf::Fijar() {
    const double posicion = edPosicion->Twips() / Twips_Por_Pixel;
    const QTextOption::TabType tipo = kTipos[qBound(0, cbAlineacion->currentIndex(), 3)];
    // A stop less than half a pixel (7.5 twips) away counts as the same place and is replaced:
    // 96.3 gives way to 96. Going backwards, a removal does not shift the elements still to be
    // looked at.
    for (int i = int(m_tabs.size()) - 1; i >= 0; --i)
        if (qAbs(m_tabs[i].position - posicion) < 0.5) m_tabs.removeAt(i);
    // Just the decimal kind carries a delimiter, the point at which the numbers line up.
    m_tabs.append(QTextOption::Tab(posicion, tipo, tipo == QTextOption::DelimiterTab ? QChar(u'.') : QChar()));
    // The new stop was appended at the end; sorting puts it in its place from left to right.
    std::sort(m_tabs.begin(), m_tabs.end(),
              [](const QTextOption::Tab& a, const QTextOption::Tab& b) { return a.position < b.position; });
    Mostrar();
}

void tDialogoTabuladoresRtf::Mostrar() {
    lbTabs->clear();
    for (const QTextOption::Tab& t : m_tabs)
        lbTabs->addItem(QStringLiteral("%1 %2  %3")
                            .arg(Twips_A_Unidad(qRound(t.position * Twips_Por_Pixel)), 0, 'f', 2)
                            .arg(Unidad_Centimetros_Rtf() ? QStringLiteral("cm") : QStringLiteral("in"))
                            .arg(QLatin1String(kNombres[Indice_Tipo(t.type)])));
}

bool Dialogo_Tabuladores_Rtf(QWidget* Padre, QList<QTextOption::Tab>& Tabs) {
    tDialogoTabuladoresRtf d(Tabs, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    // The caller's list is untouched on cancel.
    Tabs = d.Tabs();
    return true;
}
