/*
 * Edits a page's paper, orientation and margins in twips. The size boxes start with the paper
 * upright whichever way it lies, and Pagina() puts the longer side across for landscape. The paper
 * list and the size boxes drive each other: choosing a paper fills the boxes, and typing a size
 * moves the list to "User defined", with m_cambiando keeping the first from setting off the
 * second.
 */
#include "platform/richtext/DialogoPaginaRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include "platform/richtext/UnidadesRtf.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
struct tPapel {
    const char* Nombre;
    int Ancho, Alto;  // twips, upright
};
// The rows of cbPapel follow this order, and "User defined" comes right after, at index 7. For A4,
// 210 mm / 25.4 * 1440 = 11905.5, rounded to 11906 twips.
const tPapel kPapeles[] = {{"A4 (210 x 297 mm)", 11906, 16838},      {"Letter (8.5 x 11 in)", 12240, 15840},
                           {"Legal (8.5 x 14 in)", 12240, 20160},    {"A5 (148 x 210 mm)", 8391, 11906},
                           {"B5 (176 x 250 mm)", 9979, 14173},       {"Executive (7.25 x 10.5 in)", 10440, 15120},
                           {"A3 (297 x 420 mm)", 16838, 23811}};
constexpr int kTolerancia = 30;  // twips: a paper read from a printer in other units still matches
}  // namespace

tDialogoPaginaRtf::tDialogoPaginaRtf(const tPaginaRtf& P, QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPPageSetupDlg"));
    setWindowTitle(QStringLiteral("Page Layout"));
    auto* papel = new QGroupBox(QStringLiteral("Paper"), this);
    auto* fp = new QFormLayout(papel);
    cbPapel = new QComboBox(papel);
    cbPapel->setObjectName(QStringLiteral("cbPapel"));
    for (const tPapel& t : kPapeles) cbPapel->addItem(QLatin1String(t.Nombre));
    cbPapel->addItem(QStringLiteral("User defined"));
    edAncho = new tMedidaRtf(papel, 1440, 31680);
    edAlto = new tMedidaRtf(papel, 1440, 31680);
    edAncho->setObjectName(QStringLiteral("edAncho"));
    edAlto->setObjectName(QStringLiteral("edAlto"));
    fp->addRow(QStringLiteral("&Size"), cbPapel);
    fp->addRow(QStringLiteral("&Width"), edAncho);
    fp->addRow(QStringLiteral("&Height"), edAlto);
    auto* orientacion = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* fo = new QHBoxLayout(orientacion);
    rbVertical = new QRadioButton(QStringLiteral("&Portrait"), orientacion);
    rbHorizontal = new QRadioButton(QStringLiteral("&Landscape"), orientacion);
    rbVertical->setObjectName(QStringLiteral("rbVertical"));
    rbHorizontal->setObjectName(QStringLiteral("rbHorizontal"));
    fo->addWidget(rbVertical);
    fo->addWidget(rbHorizontal);
    auto* margenes = new QGroupBox(QStringLiteral("Margins"), this);
    auto* fm = new QFormLayout(margenes);
    auto medida = [&](const char* Nombre, const char* Texto, int Twips) {
        auto* m = new tMedidaRtf(margenes, 0, 15840);
        m->setObjectName(QLatin1String(Nombre));
        m->Fijar_Twips(Twips);
        fm->addRow(QLatin1String(Texto), m);
        return m;
    };
    edArriba = medida("edArriba", "&Top", P.Arriba);
    edAbajo = medida("edAbajo", "&Bottom", P.Abajo);
    edIzquierda = medida("edIzquierda", "L&eft", P.Izquierda);
    edDerecha = medida("edDerecha", "&Right", P.Derecha);
    edCabecera = medida("edCabecera", "He&ader from edge", P.Cabecera);
    edPie = medida("edPie", "&Footer from edge", P.Pie);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addWidget(papel);
    l->addWidget(orientacion);
    l->addWidget(margenes);
    l->addWidget(botones);

    // Upright measures in the boxes; the orientation says how the paper lies.
    const int ancho = qMin(P.Ancho, P.Alto), alto = qMax(P.Ancho, P.Alto);
    // A landscape A4 of 16838 x 11906 shows as 11906 wide and 16838 high, with Landscape chosen.
    edAncho->Fijar_Twips(ancho);
    edAlto->Fijar_Twips(alto);
    (P.Horizontal ? rbHorizontal : rbVertical)->setChecked(true);
    // Starts at "User defined" and stays there unless both sides are within kTolerancia of a
    // paper: 11900 x 16840 is taken as A4, 11906 x 16900 isn't.
    int indice = cbPapel->count() - 1;
    for (int i = 0; i < int(std::size(kPapeles)); ++i)
        if (qAbs(kPapeles[i].Ancho - ancho) <= kTolerancia && qAbs(kPapeles[i].Alto - alto) <= kTolerancia) indice = i;
    cbPapel->setCurrentIndex(indice);
    // Connected after the initial values are in. Otherwise selecting A4 for a sheet of 11900 x
    // 16840 would overwrite its measures with the table's.
    connect(cbPapel, qOverload<int>(&QComboBox::currentIndexChanged), this, &tDialogoPaginaRtf::Papel_Elegido);
    auto propio = [this] {
        if (!m_cambiando) cbPapel->setCurrentIndex(cbPapel->count() - 1);
    };
    connect(edAncho, qOverload<double>(&QDoubleSpinBox::valueChanged), this, propio);
    connect(edAlto, qOverload<double>(&QDoubleSpinBox::valueChanged), this, propio);
}

void tDialogoPaginaRtf::Papel_Elegido(int Indice) {
    // "User defined" lies past the end of the table, so choosing it leaves the measures as they
    // are.
    if (Indice < 0 || Indice >= int(std::size(kPapeles))) return;
    // Held over both calls: a change in the width alone would otherwise make propio select "User
    // defined" while a standard paper is being set.
    m_cambiando = true;
    edAncho->Fijar_Twips(kPapeles[Indice].Ancho);
    edAlto->Fijar_Twips(kPapeles[Indice].Alto);
    m_cambiando = false;
}

tPaginaRtf tDialogoPaginaRtf::Pagina() const {
    tPaginaRtf p;
    const int a = edAncho->Twips(), b = edAlto->Twips();
    p.Horizontal = rbHorizontal->isChecked();
    // The orientation decides which side is the width, whatever order the sides were typed in:
    // 20000 x 10000 with Portrait gives 10000 x 20000.
    p.Ancho = p.Horizontal ? qMax(a, b) : qMin(a, b);
    p.Alto = p.Horizontal ? qMin(a, b) : qMax(a, b);
    p.Izquierda = edIzquierda->Twips();
    p.Derecha = edDerecha->Twips();
    p.Arriba = edArriba->Twips();
    p.Abajo = edAbajo->Twips();
    p.Cabecera = edCabecera->Twips();
    p.Pie = edPie->Twips();
    p.Acotar();
    return p;
}

bool Dialogo_Pagina_Rtf(QWidget* Padre, tPaginaRtf& Pagina) {
    tDialogoPaginaRtf d(Pagina, Padre);
    if (d.exec() != QDialog::Accepted) return false;
    Pagina = d.Pagina();
    return true;
}
