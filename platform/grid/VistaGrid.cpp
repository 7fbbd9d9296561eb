// The part every grid view shares: columns, controller, model, sort and grouping, navigator.
#include "platform/grid/VistaGrid.h"

#include "platform/db/Dataset.h"
#include "platform/grid/DialogoFiltroColumna.h"
#include "platform/grid/DialogoMemoGrid.h"
#include "platform/grid/ConstructorFiltro.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ListaFiltroGrid.h"
#include "platform/grid/LogGrid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/NavegadorGrid.h"
#include "platform/grid/TextosGrid.h"

#include <QMessageBox>
#include <QPointer>
#include <algorithm>

// Keeps a view's list of columns in step with its data controller and its item model. Signals from
// each column arrive through the connections made in Columna_Anadida and lead to Actualizar_Orden,
// Actualizar_Agrupacion or the derived view's Columna_Cambiada; the first two rebuild the whole
// sort or group list from the columns and hand it to the controller. m_actualizando and m_lote
// mute those reactions while many columns change, and the bulk operations then notify the model
// and the listeners themselves. Filtering edits the controller's criteria, and the filter and memo
// dialogs run modally over the view.
tVistaGrid::tVistaGrid(tTipoVista Tipo, QWidget* Padre)
    : QWidget(Padre),
      m_tipo(Tipo),
      m_controlador(new tControladorDatos(this)),
      m_estilos(new tEstilosVista(this)),
      m_modelo(nullptr) {
    m_modelo = new tModeloGrid(this);
    connect(m_controlador, &tControladorDatos::FilasCambiadas, this, [this]() { Filas_Cambiadas(); });
    // After the model's own handler (made first), which inserts the row.
    connect(m_controlador, &tControladorDatos::FilaInsertada, this, [this](int Fila) { Fila_Insertada(Fila); });
}

tVistaGrid::~tVistaGrid() {
    // Columns go first, while the view they tell about still stands.
    m_actualizando = true;
    // A column deleted later, by the QWidget base destructor, still emits destroyed; without this
    // the lambda would search m_columnas after that member is gone.
    for (tColumnaGrid* c : m_columnas) c->disconnect(this);
}

void tVistaGrid::Repintar() {
    update();
    // findChildren goes down the whole tree, so widgets nested inside child widgets are reached
    // too. update only schedules a paint, so repeated calls merge.
    for (QWidget* w : findChildren<QWidget*>()) w->update();
}

tGrid* tVistaGrid::Grid() const {
    // Climbs through every ancestor, because the view may sit several widgets below its grid; null
    // when no ancestor is one.
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* g = qobject_cast<tGrid*>(p)) return g;
    return nullptr;
}

void tVistaGrid::Anadir_Navegador() {
    m_navegador = new tNavegadorGrid(this);
}

// isHidden looks at the navigator's own state, so it still counts as visible when only a parent,
// such as an inactive tab page, is hidden. Without a navigator the answer is false.
bool tVistaGrid::NavigatorVisible() const { return m_navegador && !m_navegador->isHidden(); }

void tVistaGrid::SetNavigatorVisible(bool V) {
    if (m_navegador) m_navegador->setVisible(V);
}

tColumnaGrid* tVistaGrid::CreateColumn(const QString& Campo, const QString& Titulo) {
    auto* c = new tColumnaGrid(this);
    c->m_campo = Campo;
    // Only a null title falls back to the field name; an empty but non-null one stays as an empty
    // caption.
    c->m_titulo = Titulo.isNull() ? Campo : Titulo;
    c->setObjectName(QStringLiteral("%1Column%2").arg(objectName()).arg(m_columnas.size() + 1));
    // Comes last, so that the field, caption and object name are in place when listeners hear of
    // the column.
    Columna_Anadida(c);
    return c;
}

void tVistaGrid::Columna_Anadida(tColumnaGrid* C) {
    m_columnas.push_back(C);
    connect(C, &tColumnaGrid::Cambiada, this, [this, C]() {
        if (!Callado()) Columna_Cambiada(C);
    });
    connect(C, &tColumnaGrid::OrdenCambiado, this, [this]() {
        if (!Callado()) Actualizar_Orden();
    });
    connect(C, &tColumnaGrid::GrupoCambiado, this, [this]() {
        if (!Callado()) Actualizar_Agrupacion();
    });
    // Not subject to Callado, unlike the connections above: the list must drop the pointer even
    // during a silent bulk change. When destroyed fires, the tColumnaGrid part of the object is
    // already gone, so Columna_Quitada may compare C but must not call it.
    connect(C, &QObject::destroyed, this, [this, C]() { Columna_Quitada(C); });
    if (!Callado()) {
        m_modelo->Columnas_Cambiadas();
        Q_EMIT ColumnasCambiadas();
    }
}

void tVistaGrid::Columna_Quitada(tColumnaGrid* C) {
    auto it = std::find(m_columnas.begin(), m_columnas.end(), C);
    if (it == m_columnas.end()) return;
    m_columnas.erase(it);
    if (IncSearchItem == C) IncSearchItem = nullptr;
    // The erase above happens in any case; only the notice is held back, and whoever muted the
    // view sends it once at the end.
    if (Callado()) return;
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
}

void tVistaGrid::CreateAllItems() {
    tDataset* d = m_controlador->DataSet();
    if (!d) return;
    // Silences CreateColumn, which would otherwise refresh the model and emit ColumnasCambiadas
    // once per field. The new columns go after those already in the view; nothing is cleared
    // first.
    m_actualizando = true;
    for (int i = 0; i < d->FieldCount(); ++i) {
        const tCampo& f = d->Fields(i);
        tColumnaGrid* c = CreateColumn(f.FieldName, f.DisplayLabel.isEmpty() ? f.FieldName : f.DisplayLabel);
        c->m_visible = f.Visible;
    }
    // This is a plain flag, not a count like m_lote: a bulk operation nested inside another would
    // end the silence early.
    m_actualizando = false;
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
}

void tVistaGrid::BeginUpdate() { ++m_lote; }

void tVistaGrid::EndUpdate() {
    // Only the outermost call goes on: with a depth of 2 the first EndUpdate leaves 1 and returns,
    // the second reaches 0 and notifies. A call without its BeginUpdate is ignored.
    if (m_lote == 0 || --m_lote > 0) return;
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
    // Only what the columns ask for: a new order reads the rows again.
    if (std::any_of(m_columnas.begin(), m_columnas.end(), [](const tColumnaGrid* c) { return c->Sorted(); }))
        Actualizar_Orden();
    if (std::any_of(m_columnas.begin(), m_columnas.end(), [](const tColumnaGrid* c) { return c->GroupIndex() >= 0; }))
        Actualizar_Agrupacion();
    // Null stands for "no single column, take them all", so every override of Columna_Cambiada
    // must accept it.
    Columna_Cambiada(nullptr);
}

void tVistaGrid::ClearItems() {
    m_actualizando = true;
    // Works on a copy because each delete runs Columna_Quitada, which erases from m_columnas and
    // would invalidate a loop over it.
    const std::vector<tColumnaGrid*> cs = m_columnas;
    for (tColumnaGrid* c : cs) delete c;
    m_actualizando = false;
    m_modelo->Columnas_Cambiadas();
    // With no columns left this hands the controller an empty order, so the old sort does not
    // survive its columns.
    Actualizar_Orden();
    Actualizar_Agrupacion();
    Q_EMIT ColumnasCambiadas();
}

tColumnaGrid* tVistaGrid::GetColumnByFieldName(const QString& Campo) const {
    // Names of another length cannot match (case folds letter for letter), and one spelt alike
    // needs no folding: a window's set-up asks for its columns by name some thousands of times.
    for (tColumnaGrid* c : m_columnas) {
        const QString& n = c->m_campo;
        if (n.size() == Campo.size() && (n == Campo || n.compare(Campo, Qt::CaseInsensitive) == 0)) return c;
    }
    return nullptr;
}

int tVistaGrid::VisibleColumnCount() const {
    return int(std::count_if(m_columnas.begin(), m_columnas.end(), [](tColumnaGrid* c) { return c->Visible(); }));
}

// Picks the sorted or the grouped columns and puts them in order of their index. The sort is
// stable, so equal indexes keep the column order: A, B, C with group indexes 2, 0, 2 come out as
// B, A, C.
static std::vector<tColumnaGrid*> Ordenadas_Por(const std::vector<tColumnaGrid*>& Cs, bool Grupo) {
    std::vector<tColumnaGrid*> r;
    for (tColumnaGrid* c : Cs)
        if (Grupo ? c->GroupIndex() >= 0 : c->Sorted()) r.push_back(c);
    std::stable_sort(r.begin(), r.end(), [Grupo](tColumnaGrid* a, tColumnaGrid* b) {
        return Grupo ? a->GroupIndex() < b->GroupIndex() : a->SortIndex() < b->SortIndex();
    });
    return r;
}

void tVistaGrid::Actualizar_Orden() {
    QVector<tClaveOrden> orden;
    const auto cs = Ordenadas_Por(m_columnas, false);
    // Sort indexes stay dense (0, 1, 2...) whatever was removed.
    for (size_t i = 0; i < cs.size(); ++i) {
        // Written to the member and not through a setter, so no OrdenCambiado comes back into this
        // method. If indexes 0 and 2 are left after a removal, they become 0 and 1.
        cs[i]->m_indice_orden = int(i);
        orden.push_back({cs[i]->FieldName(), cs[i]->SortOrder()});
    }
    m_controlador->SetOrden(orden);
    // The max keeps the last section at 0 when there are no columns, instead of -1.
    Q_EMIT m_modelo->headerDataChanged(Qt::Horizontal, 0, std::max(0, ColumnCount() - 1));
    Q_EMIT SortingChanged();
}

void tVistaGrid::Actualizar_Agrupacion() {
    if (m_controlador->GridMode()) {
        // Grid mode does not group: the columns keep no grouping either.
        m_actualizando = true;
        // Returns without SetAgrupacion, Columna_Cambiada or GroupingChanged, so listeners hear
        // nothing in this case.
        for (tColumnaGrid* c : m_columnas) c->m_indice_grupo = -1;
        m_actualizando = false;
        return;
    }
    QStringList grupos;
    const auto cs = Ordenadas_Por(m_columnas, true);
    for (size_t i = 0; i < cs.size(); ++i) {
        cs[i]->m_indice_grupo = int(i);
        grupos << cs[i]->FieldName();
    }
    m_controlador->SetAgrupacion(grupos);
    Columna_Cambiada(nullptr);
    Q_EMIT GroupingChanged();
}

void tVistaGrid::ClearSorting() {
    // Muted so that the controller gets one empty order at the end instead of a new one for each
    // column cleared.
    m_actualizando = true;
    for (tColumnaGrid* c : m_columnas) c->ClearSort();
    m_actualizando = false;
    Actualizar_Orden();
}

int tVistaGrid::SortedItemCount() const { return int(Ordenadas_Por(m_columnas, false).size()); }
// Builds the sorted list again on each call, so a loop over it repeats that work. An index out of
// range throws std::out_of_range; a negative one does too, since the cast makes it huge.
tColumnaGrid* tVistaGrid::SortedColumns(int I) const { return Ordenadas_Por(m_columnas, false).at(size_t(I)); }
int tVistaGrid::GroupedColumnCount() const { return int(Ordenadas_Por(m_columnas, true).size()); }
tColumnaGrid* tVistaGrid::GroupedColumns(int I) const { return Ordenadas_Por(m_columnas, true).at(size_t(I)); }

void tVistaGrid::ClearGrouping() {
    m_actualizando = true;
    for (tColumnaGrid* c : m_columnas) c->SetGroupIndex(-1);
    m_actualizando = false;
    Actualizar_Agrupacion();
}

int tVistaGrid::RowCount() const { return m_controlador->RowCount(); }

int tVistaGrid::Buscar_Incremental(const QString& Texto, int Desde) {
    if (!IncSearchItem || Texto.isEmpty()) return -1;
    const int n = RowCount();
    tDataset* d = m_controlador->DataSet();
    if (m_controlador->GridMode() && d && d->Active()) {
        // In grid mode the rows are not here: the dataset finds the record by its field.
        const qint64 antes = d->RecNo();
        // RecNo counts from 1 and rows from 0, so record 5 is row 4. A hit leaves the dataset on
        // the found record; one that lies above Desde counts as not found.
        if (d->Locate(IncSearchItem->FieldName(), {Texto}, loCaseInsensitive | loPartialKey) && d->RecNo() - 1 >= Desde)
            return int(d->RecNo() - 1);
        // Locate may have moved the dataset to a rejected record, so it goes back to where it was,
        // provided it had a current record.
        if (d->RecNo() != antes && antes > 0) d->SetRecNo(antes);
        return -1;
    }
    for (int f = std::max(0, Desde); f < n; ++f) {
        if (m_controlador->Es_Grupo(f)) continue;
        // Compares the text the model makes of the value, not the raw value, so that typing
        // matches what the user reads.
        const QString t = m_modelo->Texto_Valor(*IncSearchItem, m_controlador->Valor(m_controlador->Registro(f), IncSearchItem->FieldName()));
        if (t.startsWith(Texto, Qt::CaseInsensitive)) return f;
    }
    return -1;
}

void tVistaGrid::SetColumnFiltering(bool V) {
    if (V == m_filtrar_columnas) return;
    m_filtrar_columnas = V;
    Repintar();
}

tTipoCampo tVistaGrid::Tipo_Columna(const tColumnaGrid& C) const {
    tDataset* d = m_controlador->DataSet();
    // Without a dataset, or when it has no such field, the type is Desconocido.
    if (tCampo* f = d ? d->FindField(C.FieldName()) : nullptr) return f->DataType;
    return tTipoCampo::Desconocido;
}

QVector<tValorListaFiltro> tVistaGrid::Valores_Filtro(tColumnaGrid& C) {
    QVector<tValorListaFiltro> r;
    // The handler is asked before any check of the type, so it can also offer values for picture
    // columns.
    if (OnGetFilterValues) {
        OnGetFilterValues(*this, C, r);
        return r;
    }
    const tPropiedadesEditor* p = C.Properties();
    const bool por_texto = p && (p->Tipo == tTipoEditor::Lookup || p->Tipo == tTipoEditor::ImagenLookup);
    const tTipoCampo tipo = Tipo_Columna(C);
    if (tipo == tTipoCampo::Blob || (p && p->Tipo == tTipoEditor::Imagen)) return r;  // pictures have no text to pick
    return m_controlador->Valores_Distintos(C.FieldName(), [&](const QVariant& V) { return Texto_Valor_Filtro(C, V); }, por_texto);
}

QString tVistaGrid::Texto_Valor_Filtro(const tColumnaGrid& C, const QVariant& V) const {
    if (V.isNull()) return {};
    QString t = m_modelo->Texto_Valor(C, V);
    const tPropiedadesEditor* p = C.Properties();
    // Flags show as check boxes without text: the lists name the two values.
    if (t.isEmpty() && (V.metaType().id() == QMetaType::Bool || (p && p->Tipo == tTipoEditor::Booleano)))
        t = V.toBool() ? TextosGrid::Verdadero() : TextosGrid::Falso();
    // Trims the ends and turns inner runs of spaces and line breaks into one space, so a text of
    // several lines fits one list entry.
    return t.simplified();
}

void tVistaGrid::Filtrar_Columna(tColumnaGrid& C, tEleccionFiltro Eleccion, const QVariant& Valor, const QString& Texto) {
    tCriteriosFiltro& f = m_controlador->Filter();
    f.BeginUpdate();
    f.Quitar_Campo(C.FieldName());
    switch (Eleccion) {
        case tEleccionFiltro::Todos: break;
        case tEleccionFiltro::Valor:
            f.Root().AddItem(C.FieldName(), tOperadorCriterio::foEqual, Valor, Texto.isNull() ? Valor.toString() : Texto);
            break;
        // A null QVariant as the operand stands for "empty": foEqual keeps the empty values,
        // foNotEqual below the others.
        case tEleccionFiltro::Vacios: f.Root().AddItem(C.FieldName(), tOperadorCriterio::foEqual, QVariant()); break;
        case tEleccionFiltro::No_Vacios: f.Root().AddItem(C.FieldName(), tOperadorCriterio::foNotEqual, QVariant()); break;
    }
    // Picking a value means "show me these": a filter switched off comes back on.
    if (Eleccion != tEleccionFiltro::Todos) {
        f.SetActive(true);
        f.Changed();
    }
    f.EndUpdate();
    Repintar();
}

bool tVistaGrid::Columna_Filtrada(const tColumnaGrid& C) const {
    const tCriteriosFiltro& f = m_controlador->Filter();
    return f.En_Uso() && f.Root().Usa_Campo(C.FieldName());
}

QString tVistaGrid::Texto_Filtro() const {
    // The criteria may name a field that has no column here; its field name and plain value are
    // shown then.
    return m_controlador->Filter().Texto_Legible(
        [this](const QString& Campo) {
            const tColumnaGrid* c = GetColumnByFieldName(Campo);
            return c ? c->Caption() : Campo;
        },
        [this](const QString& Campo, const QVariant& V) {
            const tColumnaGrid* c = GetColumnByFieldName(Campo);
            return c ? Texto_Valor_Filtro(*c, V) : V.toString();
        });
}

QWidget* tVistaGrid::Mostrar_Lista_Filtro(tColumnaGrid& C, const QPoint& Global) {
    auto* l = new tListaFiltroGrid(*this, C);
    l->Mostrar(Global);
    return l;
}

// The filter dialogs are the view's children, and the view can go while one is open (its
// window closed at the end of the session): each lives on the heap, so that going with the
// view ends it instead of freeing an object of this stack frame.
bool tVistaGrid::Filtro_Personalizado(tColumnaGrid& C) {
    QPointer<tDialogoFiltroColumna> d = new tDialogoFiltroColumna(*this, C, this);
    const bool aceptado = d->exec() == QDialog::Accepted;
    // If the view went during exec it took the dialog along and the QPointer is null, which makes
    // this delete harmless. From exec on, only locals may be used.
    delete d;
    return aceptado;
}

bool tVistaGrid::Constructor_Filtro() {
    QPointer<tConstructorFiltro> d = new tConstructorFiltro(*this, this);
    const bool aceptado = d->exec() == QDialog::Accepted;
    delete d;
    return aceptado;
}

bool tVistaGrid::Mover_Columna(tColumnaGrid* C, int Nuevo) {
    auto it = std::find(m_columnas.begin(), m_columnas.end(), C);
    if (it == m_columnas.end() || !ColumnMoving || !C->Moving) return false;
    // At least one column exists here, since C was found, so the upper bound is never below 0.
    Nuevo = std::clamp(Nuevo, 0, ColumnCount() - 1);
    const int viejo = int(it - m_columnas.begin());
    if (viejo == Nuevo) return false;
    m_columnas.erase(it);
    // Nuevo is the final index, counted with C already taken out: moving A to 2 in A B C D leaves
    // B C D, then gives B C A D.
    m_columnas.insert(m_columnas.begin() + Nuevo, C);
    qCDebug(lcGrid) << objectName() << "column" << C->FieldName() << "moved to" << Nuevo;
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
    return true;
}

bool tVistaGrid::Editar_Memo(int Fila, tColumnaGrid& C) {
    const qint64 r = m_controlador->Registro(Fila);
    if (r < 0) return false;
    tDataset* d = m_controlador->DataSet();
    tCampo* campo = d ? d->FindField(C.FieldName()) : nullptr;
    // Only a view that edits, on a dataset that can change that field, gets a writable editor.
    const bool escribir = Editing && campo && !campo->ReadOnly && !campo->Calculado() && d->CanModify();
    // On the heap, as the filter dialogs: the view can go while the text is open.
    const QPointer<tVistaGrid> vista(this);
    QPointer<tDialogoMemoGrid> dlg =
        new tDialogoMemoGrid(C.Caption(), m_controlador->Valor(r, C.FieldName()).toString(), !escribir, this);
    const bool aceptado = dlg->exec() == QDialog::Accepted;
    // Must come before any use of members, d or campo: when the view has gone there is nothing
    // left to write to.
    if (!vista || !dlg) return false;
    const bool modificado = dlg->Modificado();
    const QString texto = dlg->Texto();
    delete dlg;
    if (!aceptado || !escribir || !modificado) return false;
    m_controlador->Ir_A_Fila(Fila);
    // r counts from 0 and RecNo from 1, so r = 6 must now be record 7. If the move ended
    // elsewhere, the text would overwrite another record.
    if (d->RecNo() != r + 1) return false;
    try {
        d->Edit();
        campo->SetValue(texto);
        d->Post();
    } catch (const std::exception& e) {
        // This runs from a click on the cell: an exception must not leave the event handler.
        // The record stays as it was and the user is told why the text was not kept.
        try {
            // When Edit itself failed the dataset is still browsing and there is nothing to
            // cancel. An exception from Cancel is swallowed so that the user sees the first error.
            if (d->State() != dsBrowse) d->Cancel();
        } catch (const std::exception&) {
        }
        qCWarning(lcGrid) << objectName() << "memo not written:" << e.what();
        QMessageBox::warning(this, C.Caption(), QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}
