// The internet look-up dialogs' shared panel and page.
#include "catalogues/common/PanelBusquedaInternet.h"

#include "shell/FormBase.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the widgets that the internet look-up dialogs have in common: a search panel with its two
// entry rows and buttons, and a tabbed page with a list of titles over a details area. The two
// builders return plain structs of pointers, while the widgets themselves belong to their Qt
// parents, so a struct can be copied or dropped freely but its pointers die with the parent. No
// signals are connected here; the caller wires the controls and fills them.
QLabel* Etiqueta_Busqueda(QWidget* Padre, const char* Nombre, const QString& Texto) {
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    return l;
}

// The label starts empty and takes its text later.
QLabel* Valor_Busqueda(QWidget* Padre, const char* Nombre, bool Negrita, bool Ajustar) {
    QLabel* l = Etiqueta_Busqueda(Padre, Nombre, QString());
    if (Negrita) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->setWordWrap(Ajustar);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text keeps markup in a value literal: "<b>x</b>" shows its tags instead of a bold x.
    l->setTextFormat(Qt::PlainText);
    Marcar_Texto_Programa(l);
    return l;
}

// Segundo is the caller's own control for the second row; the panel's layout reparents it, so the
// panel deletes it from then on.
tPanelBusquedaInternet Crear_Panel_Busqueda_Internet(QWidget* Padre, const char* Nombre_Panel, const char* Nombre_Sitio,
                                                     const char* Etiqueta_Sitio, QWidget* Segundo,
                                                     const char* Etiqueta_Segundo, const QString& Texto_Segundo) {
    tPanelBusquedaInternet p;
    p.Panel = new QFrame(Padre);
    p.Panel->setObjectName(QString::fromLatin1(Nombre_Panel));
    p.cbSitio = new QComboBox(p.Panel);
    p.cbSitio->setObjectName(QString::fromLatin1(Nombre_Sitio));
    Marcar_Texto_Programa(p.cbSitio);
    p.BtnBuscar = new QPushButton(QStringLiteral("&Buscar"), p.Panel);
    p.BtnBuscar->setObjectName(QStringLiteral("BtnBuscar"));
    // Both buttons start disabled, so the caller must enable them as its search state changes.
    p.BtnBuscar->setEnabled(false);
    p.BtnDetener = new QPushButton(QStringLiteral("&Detener"), p.Panel);
    p.BtnDetener->setObjectName(QStringLiteral("BtnDetener"));
    p.BtnDetener->setEnabled(false);
    // Without this, a push button in a dialog becomes the default while focused and Enter would
    // press it.
    p.BtnDetener->setAutoDefault(false);
    auto* g = new QGridLayout(p.Panel);
    g->setContentsMargins(0, 0, 0, 0);
    auto* l1 = Etiqueta_Busqueda(p.Panel, Etiqueta_Sitio, QStringLiteral("&Sitio en internet"));
    l1->setBuddy(p.cbSitio);
    auto* l2 = Etiqueta_Busqueda(p.Panel, Etiqueta_Segundo, Texto_Segundo);
    l2->setBuddy(Segundo);
    g->addWidget(l1, 0, 0);
    g->addWidget(p.cbSitio, 0, 1);
    g->addWidget(p.BtnBuscar, 0, 2);
    g->addWidget(l2, 1, 0);
    g->addWidget(Segundo, 1, 1);
    g->addWidget(p.BtnDetener, 1, 2);
    g->setColumnStretch(1, 1);
    // Tab goes down the first column, then to the buttons, as the panel reads.
    QWidget::setTabOrder(p.cbSitio, Segundo);
    // The order is set after the layout has taken Segundo in, because Qt only chains widgets of
    // the same window.
    QWidget::setTabOrder(Segundo, p.BtnBuscar);
    QWidget::setTabOrder(p.BtnBuscar, p.BtnDetener);
    return p;
}

tPaginaTitulos Crear_Pagina_Titulos(QWidget* Padre, const QString& Titulo, const char* Nombre_Datos, QWidget* Detalles,
                                    int Minimo_Lista, int Estirar_Lista, int Estirar_Datos) {
    tPaginaTitulos p;
    p.PageControl = new QTabWidget(Padre);
    p.PageControl->setObjectName(QStringLiteral("PageControl"));
    // The page's caption carries the number of matches: the program writes it.
    Marcar_Texto_Programa(p.PageControl);
    p.tsTitulos = new QWidget(p.PageControl);
    p.tsTitulos->setObjectName(QStringLiteral("tsTitulos"));
    p.PageControl->addTab(p.tsTitulos, Titulo);
    p.Splitter = new QSplitter(Qt::Vertical, p.tsTitulos);
    p.Splitter->setObjectName(QStringLiteral("Splitter"));
    p.Splitter->setChildrenCollapsible(false);
    p.lbTitulos = new QListWidget(p.Splitter);
    p.lbTitulos->setObjectName(QStringLiteral("lbTitulos"));
    p.lbTitulos->setMinimumHeight(Minimo_Lista);
    p.Datos = new QScrollArea(p.Splitter);
    p.Datos->setObjectName(QString::fromLatin1(Nombre_Datos));
    p.Datos->setWidgetResizable(true);
    // The scroll area takes ownership of Detalles and, being resizable, stretches it to the
    // viewport.
    p.Datos->setWidget(Detalles);
    // Adding them again fixes their positions, list at 0 and details at 1, which the stretch
    // factors below refer to.
    p.Splitter->addWidget(p.lbTitulos);
    p.Splitter->addWidget(p.Datos);
    p.Splitter->setStretchFactor(0, Estirar_Lista);
    p.Splitter->setStretchFactor(1, Estirar_Datos);
    (new QVBoxLayout(p.tsTitulos))->addWidget(p.Splitter);
    return p;
}
