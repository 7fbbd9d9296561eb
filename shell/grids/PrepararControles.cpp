// Set-up of tree lists and information panels, and the hiding of the panel's empty rows.
#include "shell/grids/PrepararControles.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VerticalGrid.h"
#include "base/TablaIdioma.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/UtilSistema.h"
#include "base/UtilTexto.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/MenucxGrid.h"
#include "shell/grids/MenucxVerticalGrid.h"
#include "shell/grids/PrepararGrid.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QTreeView>

Q_DECLARE_LOGGING_CATEGORY(lcGrids)

namespace {
// Whether a ";"-separated list names the field (whole entries, without regard to case).
bool En_Lista(const QString& Lista, const QString& Campo) {
    const QString lista = QLatin1Char(';') + Minusculas(Lista) + QLatin1Char(';');
    return lista.contains(QLatin1Char(';') + Minusculas(Campo) + QLatin1Char(';'));
}

// A value the panel shows: not null, not an empty text, and not the false of a flag that an
// image combo shows only by its picture (its first item has no description).
bool Valor_Presente(const tEditorVG& E, const QVariant& V) {
    if (V.isNull()) return false;
    if (V.metaType().id() == QMetaType::QString && V.toString().isEmpty()) return false;
    const tPropiedadesEditor& p = E.Properties;
    if (V.metaType().id() == QMetaType::Bool && !V.toBool() && p.Tipo == tTipoEditor::ImagenLookup && p.ShowDescriptions &&
        !p.Items.empty() && p.Items.front().Description.isEmpty())
        return false;
    return true;
}
}  // namespace

tInfocxGrid* Preparar_cxTreeList(tTreeList* Tree, const tParamPrepararTreeList& P) {
    if (!Tree) return nullptr;
    tCursorEspera cursor;
    // 1. The information object, with the tree's data source and dataset.
    auto* info = new tInfocxGrid(P.Form ? P.Form : Tree, Tree);
    info->Caption = P.Caption;
    info->DataSource = Tree->DataSource();
    info->Dataset = Tree->DataSet();

    // 2. Look: texts up to ten lines without ellipsis, no lines, whole rows selected, read-only,
    // incremental search and hints on, no expanding on a double click (that opens the record),
    // nodes dragged about; the first column counts its values in the footer.
    Aplicar_LookAndFeel_Componente(Tree);
    tOpcionesTreeList o = Tree->Opciones();
    o.CellAutoHeight = true;
    o.CellTextMaxLineCount = 10;
    o.CellEndEllipsis = false;
    o.GridLines = 0;
    o.Indicator = true;
    o.CellSelect = false;
    o.CellHints = true;
    o.SummaryIgnoreNulls = false;
    o.PreviewMaxLineCount = 10;
    o.Footer = true;
    o.ColumnAutoWidth = true;
    Tree->SetOpciones(o);
    Tree->IncSearch = true;
    Tree->DragDrop = true;
    if (Tree->ColumnCount() > 0) Tree->Columns(0)->FooterCount = true;

    // 3. What the object keeps.
    info->Num_Registros = P.Num_Registros;
    info->Id_Usuario = P.Id_Usuario;
    info->Texto_Cabecera = P.Texto_Cabecera;
    info->Texto_Pie = P.Texto_Pie;
    info->Impresora = P.Impresora;
    Asignar_Estilos_Impresora(P.Impresora);

    // 4. The search fields: marked, the first one searched incrementally.
    if (!P.Campos_Busqueda.isEmpty())
        for (int i = 0; i < Tree->ColumnCount(); ++i) {
            tColumnaTreeList* c = Tree->Columns(i);
            if (!En_Lista(P.Campos_Busqueda, c->FieldName())) continue;
            c->Tag = 1;
            if (!Tree->IncSearchItem) Tree->IncSearchItem = c;
        }

    // 5. The sort list adds to whatever sort the tree was designed with.
    const QString orden = P.Lista_Orden.isEmpty() ? P.Campos_Busqueda : P.Lista_Orden;
    for (const QString& bruto : orden.split(QLatin1Char(';'))) {
        const QString item = bruto.trimmed();
        if (item.isEmpty()) continue;
        if (tColumnaTreeList* c = Tree->GetColumnByFieldName(item))
            c->SetSortOrder(Orden_Ascendente(item) ? Qt::AscendingOrder : Qt::DescendingOrder);
    }

    // 6. The dataset's handlers keep the record count.
    if (info->Dataset)
        info->Encadenar_Eventos();
    else
        qCWarning(lcGrids) << Tree->objectName() << "has no dataset";

    // 7. Double click: a tree that has its own keeps it.
    if (!Tree->OnDblClick)
        Tree->OnDblClick = P.Doble_Clic;
    else if (P.Doble_Clic)
        Avisar(QStringLiteral("Error"), Texto_Mensaje(QStringLiteral("DobleClicAsignado"), QStringLiteral("cxTreeList.OnDblClick asignada por código")), taAdvertencia);

    // 8. Its configuration menu outside the nodes, the window's own menu over them.
    Asignar_Menu_cxTreeList(P.Form ? P.Form : Tree, Tree, P.Boton_Menu, P.Imagen_Menu, P.Menu, P.Id_Usuario, P.Campo_Notas);

    // A node the user dropped that cannot be written is reported like any failed post.
    Tree->OnMoveError = [](const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The item could not be moved"));
    };
    return info;
}

tInfocxGrid* Preparar_cxVerticalGrid(tVerticalGrid* Grid, const tParamPrepararVerticalGrid& P) {
    if (!Grid) return nullptr;
    tCursorEspera cursor;
    // 1.-2. The information object (no record count: the panel shows one record).
    auto* info = new tInfocxGrid(P.Form ? P.Form : Grid, Grid, QStringLiteral("InfoVerticalGrid"));
    info->Caption = P.Caption;
    info->DataSource = Grid->DataSource();
    info->Dataset = Grid->DataSet();
    info->Id_Usuario = P.Id_Usuario;
    info->Texto_Cabecera = P.Texto_Cabecera;
    info->Texto_Pie = P.Texto_Pie;
    info->Impresora = P.Impresora;
    Asignar_Estilos_Impresora(P.Impresora);

    // 3. Look: 150 pixels of captions, 250 of values, values up to five lines ending in an
    // ellipsis, silver lines.
    Aplicar_LookAndFeel_Componente(Grid);
    Grid->SetRowHeaderWidth(150);
    Grid->SetValueWidth(250);
    Grid->CellTextMaxLineCount = 5;
    Grid->CellEndEllipsis = true;
    Grid->GridLineColor = QColor(0xC0, 0xC0, 0xC0);
    // 4. The panel is read-only whatever it is given: only button editors act (on their own).

    // 6. The title fields' rows are marked.
    if (!P.Campos_Titulo.isEmpty())
        for (int i = 0; i < Grid->RowCount(); ++i) {
            tFilaVerticalGrid* f = Grid->Rows(i);
            for (int e = 0; e < f->EditorCount(); ++e)
                if (En_Lista(P.Campos_Titulo, f->Editors(e).FieldName)) f->Tag = 1;
        }

    // 8. Its pop-up menu.
    Asignar_Menu_cxVerticalGrid(P.Form ? P.Form : Grid, Grid, P.Impresora, nullptr, P.Id_Usuario, P.Titulo_Informe,
                                P.Campos_Copia, P.Funcion_Copia);
    return info;
}

void Ocultar_Filas_Vacias(QWidget* Componente) {
    auto* g = qobject_cast<tVerticalGrid*>(Componente);
    if (!g) return;
    try {
        tDataset* d = g->DataSet();
        if (d && d->Active()) {
            // Bulk work moves the dataset with its controls silenced: the panel waits for the end.
            if (d->ControlsDisabled()) return;
            const bool hay = !d->IsEmpty();
            g->BeginUpdate();
            try {
                for (int i = 0; i < g->RowCount(); ++i) {
                    tFilaVerticalGrid* f = g->Rows(i);
                    if (f->Kind() == tTipoFilaVG::Categoria) continue;
                    bool alguno = false;
                    for (int e = 0; e < f->EditorCount(); ++e) {
                        tEditorVG& ed = f->Editors(e);
                        const bool presente = Valor_Presente(ed, g->Valor(f, e));
                        alguno = alguno || presente;
                        // A button with a picture acts on the value: useless without one.
                        if (f->Kind() == tTipoFilaVG::MultiEditor && ed.Es_Boton() && !ed.Buttons.front().Glyph.isNull() &&
                            ed.Buttons.front().Enabled != presente) {
                            ed.Buttons.front().Enabled = presente;
                            f->Changed();
                        }
                    }
                    f->SetVisible(hay && alguno);
                }
                // Last to first, so that a category inside another is settled before its parent.
                for (int i = g->RowCount() - 1; i >= 0; --i) {
                    tFilaVerticalGrid* f = g->Rows(i);
                    if (f->Kind() != tTipoFilaVG::Categoria) continue;
                    bool visible = false;
                    for (int k = 0; k < f->ChildCount() && !visible; ++k) visible = f->Children(k)->Visible();
                    f->SetVisible(visible);
                }
            } catch (...) {
                g->EndUpdate();
                throw;
            }
            g->EndUpdate();
        } else {
            g->BeginUpdate();
            for (int i = 0; i < g->RowCount(); ++i) g->Rows(i)->SetVisible(false);
            g->EndUpdate();
        }
    } catch (const std::exception& e) {
        qCInfo(lcGrids) << "hiding the empty rows failed:" << e.what();
    } catch (...) {
        qCInfo(lcGrids) << "hiding the empty rows failed";
    }
}
