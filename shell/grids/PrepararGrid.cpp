// Grid set-up.
#include "shell/grids/PrepararGrid.h"
#include "shell/grids/MenucxGrid.h"

#include "data/EstructuraBd.h"
#include "data/RegistrosBd.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/grid/Grid.h"
#include "platform/grid/NavegadorGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"
#include "base/TablaIdioma.h"
#include "base/Avisos.h"
#include "shell/FormBase.h"
#include "shell/UtilSistema.h"
#include "base/UtilTexto.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/FiltroSqlVista.h"
#include "shell/grids/InfocxGrid.h"

#include <QLoggingCategory>
#include <QToolButton>
#include <algorithm>

Q_LOGGING_CATEGORY(lcGrids, "tevo.grids", QtWarningMsg)

namespace {
QString Palabra_Tipo(tTipoVista T) {
    switch (T) {
        case tTipoVista::Tarjetas: return QStringLiteral("Cards");
        case tTipoVista::Bandas: return QStringLiteral("Bands");
        default: return QStringLiteral("Table");
    }
}

// What every view shows alike: read-only rows selected whole, the filter box, incremental
// search and hints, and the navigator without the editing buttons.
void Opciones_Vista(tVistaGrid* v) {
    v->SetCellSelect(false);
    tControladorDatos* c = v->DataController();
    c->Filter().CaseInsensitive = true;
    c->Filter().IgnoreNull = true;
    c->Summary().IgnoreNullValues = false;
    v->SetNavigatorVisible(true);
    if (tNavegadorGrid* n = v->Navigator()) {
        for (auto b : {tNavegadorGrid::nbInsert, tNavegadorGrid::nbDelete, tNavegadorGrid::nbEdit,
                       tNavegadorGrid::nbPost, tNavegadorGrid::nbCancel})
            if (n->Boton(b)) n->Boton(b)->setVisible(false);
        n->SetHint(tNavegadorGrid::nbFirst, QStringLiteral("Go to the first record"));
        n->SetHint(tNavegadorGrid::nbPriorPage, QStringLiteral("Go to the previous page"));
        n->SetHint(tNavegadorGrid::nbPrior, QStringLiteral("Go to the previous record"));
        n->SetHint(tNavegadorGrid::nbNext, QStringLiteral("Go to the next record"));
        n->SetHint(tNavegadorGrid::nbNextPage, QStringLiteral("Go to the next page"));
        n->SetHint(tNavegadorGrid::nbLast, QStringLiteral("Go to the last record"));
        n->SetHint(tNavegadorGrid::nbRefresh, QStringLiteral("Refresh the table information"));
        n->SetHint(tNavegadorGrid::nbSaveBookmark, QStringLiteral("Mark current record"));
        n->SetHint(tNavegadorGrid::nbGotoBookmark, QStringLiteral("Go to the last marked record"));
        n->SetHint(tNavegadorGrid::nbFilter, QStringLiteral("Show the filter builder dialog"));
        QObject::connect(n, &tNavegadorGrid::FiltroPedido, v, [v]() { v->Constructor_Filtro(); });
    }
    v->SetColumnFiltering(true);
}

void Opciones_Tabla(tVistaTablaGrid* t) {
    t->PreviewMaxLineCount = 10;
    t->SetGroupByBox(false);
    t->SetFilterBox(true);
    t->SetFilterBoxPosition(tVistaTablaGrid::fpTop);
    t->SetGroupFooters(tModoPieGrupo::gfVisibleWhenExpanded);
    // Long texts wrap up to ten lines rather than ending in an ellipsis.
    t->SetCellAutoHeight(true);
    t->SetCellTextMaxLineCount(10);
    t->SetCellEndEllipsis(false);
    auto& s = t->DataController()->Summary();
    if (t->ColumnCount() > 0 && s.FooterSummaryItems.empty()) {
        const QString campo = t->Columns(0)->FieldName();
        s.Anadir_Pie(campo, tTipoSumario::skCount);
        s.Anadir_Grupo(campo, tTipoSumario::skCount, tPosicionSumario::spGroupFooter);
        s.Anadir_Grupo(campo, tTipoSumario::skCount, tPosicionSumario::spGroupRow);
    }
    t->SetFooter(true);
    t->SetGridLines(tVistaTablaGrid::glBoth);
    t->SetColumnAutoWidth(true);
    t->SetIndicator(true);
    QObject::connect(t, &tVistaGrid::GroupingChanged, t, [t]() {
        if (!t->DataController()->GridMode() && (!EstadoGrids.Expandir_Grupos || *EstadoGrids.Expandir_Grupos))
            t->DataController()->FullExpand(true);
    });
}

// The table of a view whose list reads it page by page; null for any other view.
tTabla* Tabla_Paginada(tVistaGrid* Vista) {
    tDataset* d = Vista ? Vista->DataController()->DataSet() : nullptr;
    tInfocxGrid* info = d && Vista->Grid() ? Info_Grid(Vista->Grid()) : nullptr;
    return info && info->Tabla_Paginada ? dynamic_cast<tTabla*>(d) : nullptr;
}

// The view's ORDER BY list for its table: columns of the table only (a lookup's text is none),
// texts in the order of the case-insensitive name indexes, so that the index on the sorted
// column gives the first page without a sort of the whole table. Told from the schema, since a
// closed table has no data fields yet.
QString Orden_Tabla(tVistaGrid* Vista, const TablaBd& T, const QString& Lista_Fichas) {
    const auto ordenable = [&T](const QString& Nombre) {
        const CampoBd* c = T.Campo(Nombre);
        return c && c->Tipo != TipoCampoBd::Memo && c->Tipo != TipoCampoBd::Blob;
    };
    QStringList partes;
    for (const QString& parte : Orden_Sql_Vista(Vista, Lista_Fichas, ordenable).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        const QString nombre = p.section(QLatin1Char(' '), 0, 0);
        if (!ordenable(nombre)) continue;
        partes << (T.Campo(nombre)->Tipo == TipoCampoBd::Texto
                       ? nombre + QStringLiteral(" COLLATE TEVO_NOCASE") + p.mid(nombre.size())
                       : p);
    }
    return partes.join(QLatin1String(", "));
}

void Opciones_Tarjetas(tVistaTarjetasGrid* t) {
    t->CardBorderWidth = 1;
    t->CardWidth = 300;
    t->EmptyRows = false;
}
}  // namespace

bool Orden_Ascendente(const QString& Item) {
    if (Item.isEmpty()) return false;
    const QChar c = Item.at(0);
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QChar(0x00D1);
}

void Aplicar_Orden_Vista(tVistaGrid* Vista, const QString& Lista_Orden) {
    if (!Vista || Vista->Kind() == tTipoVista::Tarjetas) return;
    Vista->ClearSorting();
    for (const QString& bruto : Lista_Orden.split(QLatin1Char(';'))) {
        const QString item = bruto.trimmed();
        if (item.isEmpty()) continue;
        tColumnaGrid* c = Vista->GetColumnByFieldName(item);
        if (!c) continue;
        c->SetSortOrder(Orden_Ascendente(item) ? Qt::AscendingOrder : Qt::DescendingOrder, true);
    }
}

void Aplicar_Sql_Tabla(tVistaGrid* Vista) {
    tTabla* t = Tabla_Paginada(Vista);
    if (!t || !Vista->DataController()->GridMode()) return;
    const TablaBd* estructura = Buscar_Tabla_Bd(Nombre_Tabla_Bd(*t));
    if (!estructura) {
        qCWarning(lcGrids) << "no known table behind" << t->Name() << ": its list is not sorted by SQL";
        return;
    }
    tInfocxGrid* info = Info_Grid(Vista->Grid());
    const QString orden = Orden_Tabla(Vista, *estructura, info ? info->Orden_Fichas : QString());
    QString condicion;
    try {
        // The table's columns by its schema: a closed table has no data fields to ask.
        condicion = Filtro_Sql_Vista(Vista, QString(), QVariant(), QDate::currentDate(),
                                     [estructura](const QString& Campo) { return estructura->Campo(Campo) != nullptr; });
    } catch (const tErrorFiltroSql& e) {
        Quitar_Filtro_Rechazado(*Vista, e);
    }
    t->Fijar_Orden_Condicion(orden, condicion);
}

void Cambiar_Modo_Grid(tVistaGrid* Vista, bool Activo) {
    if (!Vista) return;
    tCursorEspera cursor(Qt::BusyCursor);
    tControladorDatos* c = Vista->DataController();
    if (c->GridMode() != Activo) {
        if (Activo && Vista->Kind() != tTipoVista::Tarjetas) {
            while (Vista->GroupedColumnCount() > 0) {
                tColumnaGrid* g = Vista->GroupedColumns(0);
                g->SetGroupIndex(-1);
                g->SetVisible(true);
            }
        }
        c->SetGridMode(Activo);
    }
    // In grid mode the grid cannot sort, filter, count or sum the records it does not hold: the
    // data module rebuilds the query reading the view's sort and filter as SQL, and the footer
    // and the filter drop-downs are asked of the database. A view left unbound while another
    // view of the same list is shown (only the shown one is bound) keeps that list's handlers:
    // dropped, its column filter would go, and the footer handler its window gave it with them.
    tDataset* d = c->DataSet();
    if (tGrid* g = Vista->Grid(); !d && g && g->ActiveView() != Vista)
        if (tInfocxGrid* info = Info_Grid(g)) d = info->Dataset;
    const bool query = d && dynamic_cast<tQuery*>(d);
    // A table read page by page is sorted and filtered by SQL as a browse query is, in the
    // table's own order and condition rather than in a rebuilt statement.
    tTabla* paginada = Tabla_Paginada(Vista);
    const bool con_sql = Activo && (query || paginada);
    const bool tarjetas = Vista->Kind() == tTipoVista::Tarjetas;
    bool refrescar = false;
    if (paginada) {
        if (Activo) Aplicar_Sql_Tabla(Vista);
        else paginada->Fijar_Orden_Condicion(QString(), QString());
    }
    if (con_sql != bool(c->OnFilterChanged)) {
        if (con_sql && paginada) {
            c->OnFilterChanged = [Vista](tCriteriosFiltro&) {
                if (EstadoGrids.Eventos_Activos) Aplicar_Sql_Tabla(Vista);
            };
            Vista->OnGetFilterValues = Evento_Valores_Filtro_Sql;
        } else if (con_sql) {
            c->OnFilterChanged = [c](tCriteriosFiltro&) {
                if (EstadoGrids.Eventos_Activos && EstadoGrids.Callback_Construir_Query && c->DataSet())
                    EstadoGrids.Callback_Construir_Query(*c->DataSet());
            };
            Vista->OnGetFilterValues = Evento_Valores_Filtro_Sql;
        } else {
            c->OnFilterChanged = nullptr;
            Vista->OnGetFilterValues = nullptr;
        }
        // A filter set in one mode means nothing to the other (in memory against SQL): it goes.
        // In grid mode clearing it rebuilds the query; out of it the query still holds it in its
        // where line, so it is rebuilt here.
        if (!c->Filter().IsEmpty()) {
            c->Filter().Clear();
            if (!con_sql && query && d->Active() && EstadoGrids.Eventos_Activos && EstadoGrids.Callback_Construir_Query)
                EstadoGrids.Callback_Construir_Query(*d);
        }
        refrescar = true;
    }
    const bool ordenar_sql = con_sql && !tarjetas;
    if (ordenar_sql != bool(c->OnSortingChanged)) {
        if (ordenar_sql && paginada) {
            // A layout being restored sorts with the events off: the restore applies it once.
            c->OnSortingChanged = [Vista](const QVector<tClaveOrden>&) {
                if (EstadoGrids.Eventos_Activos) Aplicar_Sql_Tabla(Vista);
            };
        } else if (ordenar_sql) {
            c->OnSortingChanged = [c](const QVector<tClaveOrden>&) {
                tDataset* d = c->DataSet();
                if (!d) return;
                if (EstadoGrids.Eventos_Activos && EstadoGrids.Callback_Construir_Query) {
                    // The rebuild reopens the query on its record and tells the detail panes.
                    EstadoGrids.Callback_Construir_Query(*d);
                    return;
                }
                // A layout being restored sorts without a rebuild; the panes still follow.
                if (d->AfterScroll) {
                    try {
                        d->AfterScroll(*d);
                    } catch (const std::exception& e) {
                        qCWarning(lcGrids) << "AfterScroll after a sort failed:" << e.what();
                    }
                }
            };
        } else {
            c->OnSortingChanged = nullptr;
        }
    }
    if (ordenar_sql != bool(c->OnAfterSummary)) {
        if (ordenar_sql) {
            c->OnAfterSummary = [Vista](tSumarioVista&) { Evento_Sumarios_Sql(*Vista); };
        } else {
            c->OnAfterSummary = nullptr;
        }
        refrescar = true;
    }
    // The rows and the footer again, now under the handlers of this mode.
    if (refrescar) c->Refrescar();
    if (tGrid* g = Vista->Grid()) {
        for (int i = 0; i < g->LevelCount(); ++i) {
            tNivelGrid* n = g->Levels(i);
            if (n->GridView() != Vista) continue;
            QString t = Minusculas(n->Caption());
            if (!t.isEmpty()) t[0] = t.at(0).toUpper();
            n->SetCaption(t);
        }
    }
}

void Ajustar_Modo_Grid(tGrid* Grid) {
    if (!Grid) return;
    tInfocxGrid* info = Info_Grid(Grid);
    const bool saltar_queries = !info || info->Sin_Modo_Grid;
    tDataset* anterior = nullptr;
    for (int i = 0; i < Grid->ViewCount(); ++i) {
        tVistaGrid* v = Grid->Views(i);
        tDataset* d = v->DataController()->DataSet();
        if (!d && info && Grid->ActiveView() != v) d = info->Dataset;  // an unbound view of the same list
        if (!d) continue;
        if (!dynamic_cast<tQuery*>(d) && !(info && info->Tabla_Paginada && dynamic_cast<tTabla*>(d))) {
            Cambiar_Modo_Grid(v, false);
            continue;
        }
        if (saltar_queries) continue;
        bool activo;
        if (d == anterior) {
            activo = true;
        } else {
            const qint64 umbral = EstadoGrids.Umbral_Modo_Grid ? *EstadoGrids.Umbral_Modo_Grid : 0;
            qint64 fisicos = -1;
            try {
                // Only whether the table reaches the threshold: a whole count of a million rows
                // before the list's first paint told nothing more.
                fisicos = Num_Registros_Fisicos_Bd(*d, std::max<qint64>(umbral, 0));
            } catch (const std::exception& e) {
                qCWarning(lcGrids) << "record count of" << Grid->objectName() << "failed:" << e.what();
            }
            activo = fisicos >= 0 && fisicos >= umbral;
            anterior = d;
        }
        Cambiar_Modo_Grid(v, activo);
    }
}

tInfocxGrid* Preparar_cxGrid(tGrid* Grid, const tParamPrepararGrid& P) {
    tCursorEspera cursor;
    // 1. The information object and the data source of the first view that has one.
    auto* info = new tInfocxGrid(P.Form, Grid);
    info->Grid = Grid;
    info->Caption = P.Caption;
    for (int i = 0; i < Grid->LevelCount() && !info->DataSource; ++i)
        info->DataSource = Grid->Levels(i)->GridView()->DataController()->DataSource();
    info->Dataset = info->DataSource ? info->DataSource->DataSet() : nullptr;

    // 2. Appearance; the tabs only when there is something to switch between.
    Aplicar_LookAndFeel_Componente(Grid);
    Grid->SetTabsVisible(Grid->LevelCount() >= 2);

    // 3.-4. Per view.
    for (int i = 0; i < Grid->LevelCount(); ++i) {
        tNivelGrid* n = Grid->Levels(i);
        tVistaGrid* v = n->GridView();
        Opciones_Vista(v);
        if (auto* t = dynamic_cast<tVistaTarjetasGrid*>(v)) Opciones_Tarjetas(t);
        if (auto* t = dynamic_cast<tVistaTablaGrid*>(v)) Opciones_Tabla(t);
        if (n->Caption().isEmpty())
            n->SetCaption(QStringLiteral("%1 (%2)").arg(P.Caption, Minusculas(Palabra_Tipo(v->Kind()))));
        Aplicar_Hoja_Estilos(v, P.Estilos);
    }

    // 5. What the object keeps.
    info->Id_Usuario = P.Id_Usuario;
    info->Num_Registros = P.Num_Registros;
    info->Texto_Cabecera = P.Texto_Cabecera;
    info->Texto_Pie = P.Texto_Pie;
    info->Sin_Modo_Grid = P.Sin_Modo_Grid;
    info->Tabla_Paginada = P.Tabla_Paginada;
    info->Orden_Fichas = P.Lista_Orden.isEmpty() ? P.Campos_Busqueda : P.Lista_Orden;

    // 6. The search fields: marked for the appearance, the first one searched incrementally.
    if (!P.Campos_Busqueda.isEmpty()) {
        const QString lista = QLatin1Char(';') + Minusculas(P.Campos_Busqueda) + QLatin1Char(';');
        for (int i = 0; i < Grid->ViewCount(); ++i) {
            tVistaGrid* v = Grid->Views(i);
            if (v->Kind() == tTipoVista::Tarjetas) continue;
            for (int k = 0; k < v->ColumnCount(); ++k) {
                tColumnaGrid* c = v->Columns(k);
                if (!lista.contains(QLatin1Char(';') + Minusculas(c->FieldName()) + QLatin1Char(';'))) continue;
                c->Tag = 1;
                if (!v->IncSearchItem) v->IncSearchItem = c;
            }
        }
    }

    // 7. A browse query is sorted by SQL: memo, picture and calculated columns cannot be. Nor,
    // in a table read page by page, a lookup column: its text is no column of the table.
    const bool query = info->Dataset && (dynamic_cast<tQuery*>(info->Dataset) || P.Tabla_Paginada);
    for (int i = 0; i < Grid->ViewCount(); ++i) {
        tVistaGrid* v = Grid->Views(i);
        for (int k = 0; k < v->ColumnCount(); ++k) {
            tColumnaGrid* c = v->Columns(k);
            tCampo* campo = info->Dataset ? info->Dataset->FindField(c->FieldName()) : nullptr;
            if (!campo) continue;
            const bool calculado = campo->FieldKind == tClaseCampo::fkCalculated;
            const bool memo = campo->DataType == tTipoCampo::Memo || campo->DataType == tTipoCampo::Blob;
            if (calculado) c->Filtering = false;
            const bool lookup = P.Tabla_Paginada && campo->FieldKind == tClaseCampo::fkLookup;
            if (query && v->Kind() != tTipoVista::Tarjetas && (calculado || memo || lookup))
                c->Sorting = false;
        }
    }

    // 8. The initial sort.
    const QString orden = P.Lista_Orden.isEmpty() ? P.Campos_Busqueda : P.Lista_Orden;
    {
        // Putting the initial sort is no user's sort change: the query is built with it anyway.
        tEventosGridInactivos inactivos;
        for (int i = 0; i < Grid->ViewCount(); ++i) Aplicar_Orden_Vista(Grid->Views(i), orden);
    }

    // 9. Chain the events.
    QObject::connect(Grid, &tGrid::ActiveTabChanged, info, [info](tNivelGrid* n) { info->Evento_ActiveTabChanged(n); });
    for (int i = 0; i < Grid->ViewCount(); ++i) {
        tControladorDatos* c = Grid->Views(i)->DataController();
        QObject::connect(c, &tControladorDatos::FilterChanged, info, [info]() { info->Evento_FilterChanged(); });
    }
    info->Encadenar_Eventos();

    // 10. Double click: a view that has its own keeps it.
    for (int i = 0; i < Grid->ViewCount(); ++i) {
        tVistaGrid* v = Grid->Views(i);
        if (!v->OnCellDblClick)
            v->OnCellDblClick = P.Doble_Clic;
        else if (P.Doble_Clic)
            Avisar(QStringLiteral("Error"), Texto_Mensaje(QStringLiteral("DobleClicCeldaAsignado"), QStringLiteral("cxGrid.Views[Ind].OnCellDblClick asignada por código")),
                   taAdvertencia);
    }

    // 11. Grid mode and the grid's configuration menu.
    Ajustar_Modo_Grid(Grid);
    Asignar_Menu_cxGrid(P.Form, Grid, P.Boton_Menu, P.Imagen_Menu, P.Menu, P.Id_Usuario, P.Campo_Notas);
    // The grid's own texts (navigator hints, captions made from the list's name) are the
    // program's, already English: the window's translation has nothing to do with them. One mark
    // on the grid covers the hundreds of parts it holds: a mark set on each of them was a third of
    // the grid's preparation.
    Marcar_Textos_Programa_Dentro(Grid);
    Actualizar_Num_Registros(info);
    return info;
}
