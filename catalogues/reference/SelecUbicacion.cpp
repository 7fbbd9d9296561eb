// The location picker.
#include "catalogues/reference/SelecUbicacion.h"

#include "data/ArbolUbicaciones.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Tabla.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEstilo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHash>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
// Each node carries its location's Id under this role. Nodo and BtnAceptarClick read it back, so
// two locations with the same name stay distinct.
constexpr int ROL_ID = Qt::UserRole + 1;
}

TFormSelecUbicacion::TFormSelecUbicacion(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormSelecUbicacion"));
    setWindowTitle(QStringLiteral("Seleccione una ubicación"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    iContextoAyuda = 515;

    DBTreeView = new QTreeWidget(this);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setHeaderHidden(true);
    DBTreeView->setColumnCount(1);
    DBTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    DBTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBTreeView->setSortingEnabled(true);
    DBTreeView->sortByColumn(0, Qt::AscendingOrder);
    // A double click chooses the node (it does not only open it).
    DBTreeView->setExpandsOnDoubleClick(false);
    // Going through the button keeps one rule for what may be chosen: a double click does nothing
    // while the current node is one that Actualizar_Boton_Aceptar refuses.
    connect(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (BtnAceptar->isEnabled()) BtnAceptar->click();
    });
    connect(DBTreeView, &QTreeWidget::currentItemChanged, this, [this] { Actualizar_Boton_Aceptar(); });

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnAceptar->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormSelecUbicacion::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    // Centred whatever the width.
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addSpacing(16);
    botones->addWidget(BtnCancelar);
    botones->addStretch();
    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(4, 4, 4, 4);
    disposicion->addWidget(DBTreeView, 1);
    disposicion->addLayout(botones);
    resize(600, 450);
    setMinimumSize(300, 200);
    Preparar_Formulario();
}

// Walks the whole tree, nested nodes included, and compares the stored Id, so the cost grows with
// the number of locations.
QTreeWidgetItem* TFormSelecUbicacion::Nodo(qint64 Id) const {
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->data(0, ROL_ID).toLongLong() == Id) return *it;
    return nullptr;
}

// Works in passes: reads the rows into memory, makes one node per row, then links them. A child
// may come before its parent in the table, so linking has to wait until the nodes exist.
void TFormSelecUbicacion::Cargar() {
    DBTreeView->clear();
    // With no table or database to read, the tree is left empty and the accept button stays
    // disabled.
    if (!FormModuloDatos || !FormModuloDatos->TblUbicaciones || !FormModuloDatos->TblUbicaciones->Database()) return;
    // Its own read of the table: the window's and the editors' cursors stay where they are.
    tTabla tabla(*FormModuloDatos->TblUbicaciones->Database(), QStringLiteral("TblUbicaciones"));
    // Takes the name from the shared table, so the private cursor reads the same table as the rest
    // of the program.
    tabla.TableName = FormModuloDatos->TblUbicaciones->TableName;
    tabla.Open();
    struct tFilaUbicacion {
        qint64 Id, Padre;
        QString Nombre;
    };
    std::vector<tFilaUbicacion> filas;
    tPadresUbicaciones padres;
    for (tabla.First(); !tabla.Eof(); tabla.Next()) {
        const tCampo& p = tabla.FieldByName(QStringLiteral("pPadre"));
        // A null parent is stored as 0, which the linking pass treats as a top-level location.
        filas.push_back({tabla.FieldByName(QStringLiteral("Id")).AsInteger(), p.IsNull() ? 0 : p.AsInteger(),
                         tabla.FieldByName(QStringLiteral("sNombreCompleto")).AsString()});
        // Only real parents enter the map, so a top-level location has no entry in it.
        if (filas.back().Padre > 0) padres.insert(filas.back().Id, filas.back().Padre);
    }
    tabla.Close();

    QHash<qint64, QTreeWidgetItem*> nodos;
    for (const tFilaUbicacion& f : filas) {
        auto* n = new QTreeWidgetItem(QStringList{f.Nombre});
        n->setData(0, ROL_ID, f.Id);
        n->setToolTip(0, f.Nombre);
        nodos.insert(f.Id, n);
    }
    // A parent that no longer exists, or a loop left by older data, puts the node at the top:
    // every location stays reachable.
    for (const tFilaUbicacion& f : filas) {
        QTreeWidgetItem* n = nodos.value(f.Id);
        QTreeWidgetItem* padre = f.Padre > 0 ? nodos.value(f.Padre) : nullptr;
        if (padre && Padre_Valido(padres, f.Id, f.Padre)) {
            bool ciclo = false;
            // Climbs from the intended parent through the links made so far; meeting n means the
            // new link would close a loop. With 3 already under 7, hanging 7 under 3 climbs 3,
            // then 7, and stops: 7 goes to the top and 3 stays below it. A location that is its
            // own parent is caught at the first step.
            for (QTreeWidgetItem* a = padre; a && !ciclo; a = a->parent()) ciclo = a == n;
            if (!ciclo) {
                padre->addChild(n);
                continue;
            }
        }
        // Reached only by nodes that were not hung under a parent; the continue above keeps a node
        // from being added in two places.
        DBTreeView->addTopLevelItem(n);
    }
    // The excluded location and everything under it are shown but cannot be chosen.
    if (QTreeWidgetItem* x = Excluir > 0 ? nodos.value(Excluir) : nullptr) {
        // An explicit stack replaces recursion. It runs out because the links made above contain
        // no loop.
        std::vector<QTreeWidgetItem*> pila{x};
        while (!pila.empty()) {
            QTreeWidgetItem* n = pila.back();
            pila.pop_back();
            // The selectable flag is what FormShow, Actualizar_Boton_Aceptar and BtnAceptarClick
            // test, so clearing it here is enough to bar the node in all three.
            n->setFlags(n->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            // Greyed whatever colours the data areas use, and saying why.
            n->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
            n->setToolTip(0, Texto_Padre_No_Valido());
            for (int i = 0; i < n->childCount(); ++i) pila.push_back(n->child(i));
        }
    }
    DBTreeView->sortItems(0, Qt::AscendingOrder);
    DBTreeView->collapseAll();
    DBTreeView->expandAll();
}

void TFormSelecUbicacion::FormShow() {
    // The result is reset before loading, so a choice from an earlier showing cannot remain if
    // this one is cancelled.
    Id_Elegido = -1;
    Nombre_Elegido.clear();
    Ejecutar_Protegido([this] {
        tCursorEspera cursor(Qt::WaitCursor);
        Cargar();
    });
    Resaltar_Fuente(DBTreeView, Ajustes_Estilo().Resaltado_Negrita, Ajustes_Estilo().Color_Resaltado);
    // The first node that may be chosen starts selected.
    QTreeWidgetItem* primero = nullptr;
    // The iterator goes down the tree in display order, parents before children. If the exclusion
    // covers the whole tree, no node is found and none is made current here.
    for (QTreeWidgetItemIterator it(DBTreeView); *it && !primero; ++it)
        if ((*it)->flags() & Qt::ItemIsSelectable) primero = *it;
    if (primero) DBTreeView->setCurrentItem(primero);
    // Called directly as well as by the signal, because with no node to select the current item
    // may not change at all.
    Actualizar_Boton_Aceptar();
    DBTreeView->setFocus();
}

void TFormSelecUbicacion::Actualizar_Boton_Aceptar() {
    QTreeWidgetItem* n = DBTreeView->currentItem();
    BtnAceptar->setEnabled(n && (n->flags() & Qt::ItemIsSelectable));
}

void TFormSelecUbicacion::BtnAceptarClick() {
    QTreeWidgetItem* n = DBTreeView->currentItem();
    // Tested again here so that a result is written only for a node that may be chosen, whatever
    // state the button is in.
    if (!n || !(n->flags() & Qt::ItemIsSelectable)) return;
    Id_Elegido = n->data(0, ROL_ID).toLongLong();
    Nombre_Elegido = Id_Elegido > 0 ? n->text(0) : QString();
    accept();
}

// The nodes can go because BtnAceptarClick has already copied the Id and name into members, which
// Seleccionar_Ubicacion reads after exec returns.
void TFormSelecUbicacion::FormClose() { DBTreeView->clear(); }

void Seleccionar_Ubicacion(qint64& Id, QString& Nombre, qint64 Excluir) {
    // The outputs take their "nothing chosen" values first, so cancelling needs no further work.
    // Excluir comes by value, so a caller may pass the same variable as Id and Excluir.
    Id = -1;
    Nombre.clear();
    auto f = std::make_unique<TFormSelecUbicacion>();
    // Has to be set before exec: Cargar reads it while the dialog is being shown.
    f->Excluir = Excluir;
    if (f->exec() != QDialog::Accepted) return;
    Id = f->Id_Elegido;
    Nombre = Id > 0 ? f->Nombre_Elegido : QString();
}
