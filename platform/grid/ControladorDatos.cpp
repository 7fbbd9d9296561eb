// The data controller: in-memory rows outside grid mode, a window of pages in grid mode.
#include "platform/grid/ControladorDatos.h"

#include "platform/grid/OrdenValores.h"

#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/LogGrid.h"

#include <algorithm>
#include <limits>

namespace {
// Datasets a controller is reading right now. Reading moves the dataset; when it cannot be put
// back on its record, its EnableControls tells every data source that the data changed, and the
// controllers of the other views on the same dataset must not take that for a change, or two
// views in grid mode would make each other read again for ever.
QSet<const tDataset*>& Datasets_Leyendo() {
    // One set for the whole process, since the controllers that must know of a read belong to
    // different views.
    static QSet<const tDataset*> s;
    return s;
}

// Reads with the dataset's controls disabled and puts it back on its record afterwards, its ends
// as they were: a read that ran into the end of the rows would otherwise leave the dataset at its
// end, and its controls would be told of that as of a change.
class tLectura {
   public:
    // The position and the end flags are taken before anything moves; the destructor compares
    // against them.
    explicit tLectura(tDataset& D) : m_d(D), m_recno(D.RecNo()), m_bof(D.Bof()), m_eof(D.Eof()) {
        Datasets_Leyendo().insert(&m_d);
        m_d.DisableControls();
    }
    ~tLectura() {
        try {
            // A position below 1 means there was no record to return to. If nothing moved, no
            // SetRecNo is made. The end flags count too, because a dataset can stand on the same
            // record number and yet be at its end.
            if (m_recno > 0 && (m_d.RecNo() != m_recno || m_d.Bof() != m_bof || m_d.Eof() != m_eof))
                m_d.SetRecNo(m_recno);
        } catch (...) {
            // Put back as far as it goes; the error of the read itself, if any, is on its way.
        }
        // Must come before the removal below: the notifications it sends are to find the dataset
        // still marked as being read, or the controllers would reload on them.
        m_d.EnableControls();
        Datasets_Leyendo().remove(&m_d);
    }

   private:
    tDataset& m_d;
    qint64 m_recno;
    bool m_bof, m_eof;
};

// The record as a row of the grid: its values are made when a cell of a visible column is drawn
// or compared, not for every column here.
tFila Leer_Registro(tDataset& D) {
    tFila f = D.Valores_Registro();
    // Brings the row to one entry per field, so code that indexes a row with a field's position
    // stays in range.
    f.resize(size_t(D.FieldCount()));
    return f;
}
}  // namespace

tControladorDatos::tControladorDatos(QObject* Padre)
    : QObject(Padre), m_filtro(new tCriteriosFiltro(this)), m_sumario(new tSumarioVista(this)) {
    setObjectName(QStringLiteral("DataController"));
    connect(m_filtro, &tCriteriosFiltro::Cambiado, this, &tControladorDatos::Filtro_Cambiado);
}

tControladorDatos::~tControladorDatos() {
    for (auto& c : m_conexiones) disconnect(c);
}

tDataset* tControladorDatos::DataSet() const { return m_fuente ? m_fuente->DataSet() : nullptr; }

// True while this controller reads a page or while another one reads the same dataset; the
// handlers connected in SetDataSource then ignore what the dataset reports.
bool tControladorDatos::Leyendo() const {
    const tDataset* d = DataSet();
    return m_leyendo || (d && Datasets_Leyendo().contains(d));
}

void tControladorDatos::SetDataSource(tFuenteDatos* F) {
    // The old source's handlers go first, or its changes would still reload this controller after
    // the switch.
    for (auto& c : m_conexiones) disconnect(c);
    m_conexiones.clear();
    m_fuente = F;
    if (F) {
        m_conexiones.push_back(connect(F, &tFuenteDatos::DatosCambiados, this, [this]() {
            if (!Leyendo()) Datos_Cambiados();
        }));
        m_conexiones.push_back(connect(F, &tFuenteDatos::Desplazado, this, [this]() {
            if (!Leyendo()) Q_EMIT RegistroActualCambiado(Fila_Actual());
        }));
        m_conexiones.push_back(connect(F, &tFuenteDatos::RegistroCambiado, this, [this](tCampo*) {
            tDataset* d = DataSet();
            if (Leyendo() || !d || !d->Active() || d->RecNo() < 1) return;
            // Record numbers start at 1 in the dataset and at 0 here.
            const qint64 r = d->RecNo() - 1;
            if (m_modo_grid) {
                // With pages of 50, record 120 is in page 2 at place 20. If that page is not in
                // the window nothing is patched; it is read when a cell needs it.
                auto it = m_ventana.find(r / GridModeBufferCount);
                if (it != m_ventana.end() && size_t(r % GridModeBufferCount) < it->second.size())
                    it->second[size_t(r % GridModeBufferCount)] = Leer_Registro(*d);
            } else if (size_t(r) < m_registros.size()) {
                // Only the values are replaced: the row keeps its place, as neither the filter nor
                // the sort is applied again here.
                m_registros[size_t(r)] = Leer_Registro(*d);
            }
            Q_EMIT RegistroCambiado(r);
        }));
        connect(F, &QObject::destroyed, this, [this]() {
            m_fuente = nullptr;
            m_conexiones.clear();
            Vaciar();
            Q_EMIT FilasCambiadas();
        });
    }
    Datos_Cambiados();
}

void tControladorDatos::SetGridMode(bool M) {
    if (M == m_modo_grid) return;
    m_modo_grid = M;
    qCDebug(lcGrid) << objectName() << "grid mode" << M;
    // Grid mode has no groups; RowCount and the other row methods rely on rows and records being
    // the same there.
    if (M) m_grupos.clear();
    Datos_Cambiados();
}

// The window and its order of use are emptied together, because Fila_Registro expects each page
// held to be in both.
void tControladorDatos::Vaciar() {
    m_registros.clear();
    m_filtradas.clear();
    m_filas.clear();
    m_ventana.clear();
    m_uso.clear();
    m_total = 0;
}

void tControladorDatos::Refrescar() { Datos_Cambiados(); }

// Follows a change of a single row in grid mode without giving up the window. False means that
// nothing was touched and the caller must reload; true means that the signals have been sent.
bool tControladorDatos::Seguir_Fila() {
    tDataset* d = DataSet();
    if (!m_modo_grid || !d || !d->Active() || d->State() != dsBrowse) return false;
    const tCambioFilas& c = d->Cambio_Datos();
    if (c.Tipo == tCambioFilas::Todas || c.Pos < 0 || d->FieldCount() != m_campos.size()) return false;
    // Cached rows are indexed by field position, so they can be kept only if the dataset still has
    // the same fields in the same order.
    for (int i = 0; i < d->FieldCount(); ++i)
        if (d->Fields(i).FieldName != m_campos[i]) return false;
    const qint64 pagina = c.Pos / GridModeBufferCount;
    if (c.Tipo == tCambioFilas::Reemplazada) {
        // A position beyond the known rows means that the count here is out of date, which takes a
        // reload.
        if (c.Pos >= m_total) return false;
        auto it = m_ventana.find(pagina);
        if (it != m_ventana.end()) {
            const size_t i = size_t(c.Pos % GridModeBufferCount);
            // The dataset stands on the patched record: its values are at hand.
            if (d->RecNo() - 1 == c.Pos && i < it->second.size()) {
                it->second[i] = Leer_Registro(*d);
            } else {
                // The values are not at hand, so the page is forgotten and Fila_Registro reads it
                // again when it is asked for.
                m_ventana.erase(it);
                m_uso.remove(pagina);
            }
        }
        Calcular_Pie();
        Q_EMIT RegistroCambiado(c.Pos);
        Q_EMIT RegistroActualCambiado(Fila_Actual());
        return true;
    }
    // An added row: the rows from it on move one down, so the pages holding them go (read again
    // from the dataset's rows when shown); those before stay.
    if (c.Pos > m_total || m_total >= std::numeric_limits<int>::max()) return false;
    const qint64 total = d->RecordCount();
    // The count must have grown by exactly one: from 200 rows to 201. Any other difference means
    // more happened than this one insertion.
    if (total != m_total + 1) return false;
    for (auto it = m_ventana.begin(); it != m_ventana.end();) {
        // With pages of 50 and a row added at 120, pages 2 and up are dropped while 0 and 1 stay.
        if (it->first >= pagina) {
            m_uso.remove(it->first);
            it = m_ventana.erase(it);
        } else {
            ++it;
        }
    }
    // Listeners hear of the row twice: here while RowCount still gives the old number, and below
    // once it gives the new one. A Qt model needs that order around its own row insertion.
    Q_EMIT FilaPorInsertar(int(c.Pos));
    m_total = total;
    qCDebug(lcGrid) << objectName() << "grid mode row added at" << c.Pos << "rows" << m_total;
    Q_EMIT FilaInsertada(int(c.Pos));
    Calcular_Pie();
    return true;
}

void tControladorDatos::Datos_Cambiados() {
    tDataset* d = DataSet();
    // While a record is edited the dataset cannot move: keep the rows as they are.
    if (d && d->Active() && d->State() != dsBrowse) return;
    // Tried before Vaciar, since it works on the window and the field list of the last load.
    if (Seguir_Fila()) return;
    Vaciar();
    // The name cache goes with the field list: its positions are valid for these fields alone.
    m_campos.clear();
    m_indices.clear();
    if (d && d->Active())
        for (int i = 0; i < d->FieldCount(); ++i) {
            m_campos << d->Fields(i).FieldName;
            m_indices.insert(m_campos.back(), i);
        }
    if (m_modo_grid) {
        // Just the count is taken; the records come page by page through Fila_Registro.
        m_total = d && d->Active() ? d->RecordCount() : 0;
        qCDebug(lcGrid) << objectName() << "grid mode rows" << m_total;
    } else {
        Cargar_Todo();
        Reordenar();
    }
    // Comes after Reordenar because the totals run over the filtered records.
    Calcular_Pie();
    Q_EMIT FilasCambiadas();
}

void tControladorDatos::Cargar_Todo() {
    tDataset* d = DataSet();
    if (!d || !d->Active() || d->IsEmpty()) return;
    // Holds the dataset's controls off and restores its position when the method ends, also if
    // reading throws.
    tLectura l(*d);
    d->First();
    while (!d->Eof()) {
        // Kept in the dataset's own order, so place r here is record number r + 1 there.
        // Fila_Actual and Ir_A_Fila depend on that; sorting is done on indices instead.
        m_registros.push_back(Leer_Registro(*d));
        d->Next();
    }
    qCDebug(lcGrid) << objectName() << "read" << m_registros.size() << "records";
}

int tControladorDatos::Indice_Campo(const QString& Nombre) const {
    // Asked for every cell painted: the name as the dataset spells it is found at once.
    if (const auto i = m_indices.constFind(Nombre); i != m_indices.cend()) return i.value();
    // Spelt otherwise (PostgreSQL's names are in lower case): found once, then kept as asked.
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].compare(Nombre, Qt::CaseInsensitive) == 0) {
            // The next request with this spelling is answered by the lookup above. Unknown names
            // are not kept and search the list again.
            m_indices.insert(Nombre, i);
            return i;
        }
    return -1;
}

void tControladorDatos::SetOrden(const QVector<tClaveOrden>& O) {
    if (O == m_orden) return;
    m_orden = O;
    if (m_modo_grid) {
        // The shell re-orders the query; the dataset's reopening brings the rows here.
        if (OnSortingChanged) OnSortingChanged(m_orden);
        Q_EMIT SortingChanged(m_orden);
        // No FilasCambiadas here: the rows held are still in the old order until the dataset
        // reports its new ones.
        return;
    }
    Reordenar();
    // The rows are already in the new order when listeners hear of it.
    Q_EMIT SortingChanged(m_orden);
    Q_EMIT FilasCambiadas();
}

void tControladorDatos::SetAgrupacion(const QStringList& Campos) {
    if (m_modo_grid) {
        if (!Campos.isEmpty()) qCWarning(lcGrid) << objectName() << "grid mode does not group";
        return;
    }
    if (Campos == m_grupos) return;
    m_grupos = Campos;
    Reordenar();
    Q_EMIT FilasCambiadas();
}

void tControladorDatos::Filtro_Cambiado() {
    if (m_modo_grid) {
        // The records are not filtered here in grid mode: the callback receives the criteria, and
        // the rows stay as they are until the dataset changes.
        if (OnFilterChanged) OnFilterChanged(*m_filtro);
        Q_EMIT FilterChanged();
        return;
    }
    Reordenar();
    // The footer covers the filtered records, so a new filter means new totals; a new sort or
    // grouping does not.
    Calcular_Pie();
    Q_EMIT FilterChanged();
    Q_EMIT FilasCambiadas();
}

// Rebuilds the view from the records in memory: picks the places of those that pass the filter,
// sorts these places, then lays out group rows. m_registros itself is not moved.
void tControladorDatos::Reordenar() {
    m_filtradas.clear();
    m_filas.clear();
    if (m_modo_grid) return;
    // The day only matters to a filter in use; asking the clock for it reads the time zone
    // again, a visible part of every refresh of a short list.
    const bool filtra = m_filtro->En_Uso();
    const QDate hoy = filtra ? QDate::currentDate() : QDate();
    m_filtradas.reserve(m_registros.size());
    for (size_t r = 0; r < m_registros.size(); ++r) {
        const tFila& f = m_registros[r];
        const bool pasa = !filtra || m_filtro->Cumple(
            [&](const QString& Campo) {
                const int c = Indice_Campo(Campo);
                // A field the dataset does not have is handed to the filter as a null value.
                return c >= 0 ? f[size_t(c)] : QVariant();
            },
            hoy);
        if (pasa) m_filtradas.push_back(int(r));
    }
    // Grouped fields sort first (ascending unless they are sort keys themselves), then the keys.
    std::vector<std::pair<int, bool>> claves;  // field, descending
    for (const QString& g : m_grupos) {
        const int c = Indice_Campo(g);
        // Keys on fields the dataset lacks are left out of the sort.
        if (c < 0) continue;
        bool desc = false;
        for (const tClaveOrden& o : m_orden)
            if (o.Campo.compare(g, Qt::CaseInsensitive) == 0) desc = o.Orden == Qt::DescendingOrder;
        claves.emplace_back(c, desc);
    }
    // A grouped field that is also a sort key comes in twice, harmlessly: grouping by A and
    // sorting by B, A gives A, B, A, and the last one compares equal whenever it is reached.
    for (const tClaveOrden& o : m_orden) {
        const int c = Indice_Campo(o.Campo);
        if (c >= 0) claves.emplace_back(c, o.Orden == Qt::DescendingOrder);
    }
    if (!claves.empty()) {
        const bool ci = m_filtro->CaseInsensitive;
        // Stable, so records equal in all keys stay in the dataset's order; with no keys at all
        // that order is kept as it is.
        std::stable_sort(m_filtradas.begin(), m_filtradas.end(), [&](int a, int b) {
            for (const auto& [c, desc] : claves) {
                const int r = Comparar_Orden_Valores(m_registros[size_t(a)][size_t(c)], m_registros[size_t(b)][size_t(c)], ci);
                // Descending turns the test round instead of reversing the result, so equal
                // records keep their order in both directions.
                if (r != 0) return desc ? r > 0 : r < 0;
            }
            return false;
        });
    }
    Hacer_Filas();
}

// Names a group by its values from the outermost level down, not by its row, so that it stays open
// when rows move. Level 1 with the values Madrid and Norte gives "madrid" and "norte", each
// followed by the character 0x1F, which keeps neighbouring values apart.
QString tControladorDatos::Ruta_Grupo(int Desde, int Nivel) const {
    QString ruta;
    // Any record of the group would do as the source; the callers pass the first of its range.
    const tFila& f = m_registros[size_t(m_filtradas[size_t(Desde)])];
    for (int n = 0; n <= Nivel && n < m_grupos.size(); ++n) {
        const int c = Indice_Campo(m_grupos[n]);
        ruta += (c >= 0 ? f[size_t(c)].toString().toLower() : QString()) + QChar(0x1F);
    }
    return ruta;
}

// Turns the sorted records into visible rows. A group is a run of neighbours with equal values, so
// Reordenar must have sorted by the grouped fields first. With one field and the values x, x, y,
// all open, the rows are: group 0-2, record 0, record 1, group 2-3, record 2.
void tControladorDatos::Hacer_Filas() {
    m_filas.clear();
    if (m_grupos.isEmpty()) return;  // the rows are m_filtradas itself
    std::vector<int> campos;
    for (const QString& g : m_grupos) campos.push_back(Indice_Campo(g));
    const bool ci = m_filtro->CaseInsensitive;
    std::function<void(int, int, int)> hacer = [&](int Nivel, int Desde, int Hasta) {
        if (Nivel == int(campos.size())) {
            // Below the last group level, one row per record, with a range of one; its level is
            // the number of grouped fields.
            for (int i = Desde; i < Hasta; ++i) m_filas.push_back({Nivel, i, i + 1, false});
            return;
        }
        const int c = campos[size_t(Nivel)];
        int i = Desde;
        while (i < Hasta) {
            const QVariant v = c >= 0 ? m_registros[size_t(m_filtradas[size_t(i)])][size_t(c)] : QVariant();
            int j = i + 1;
            while (j < Hasta && c >= 0 &&
                   Comparar_Valores(m_registros[size_t(m_filtradas[size_t(j)])][size_t(c)], v, ci) == 0)
                ++j;
            // The range is half open and refers to places in m_filtradas, not to record numbers.
            m_filas.push_back({Nivel, i, j, true});
            const bool abierto = m_todo_expandido || m_siempre_expandidos || m_expandidos.contains(Ruta_Grupo(i, Nivel));
            // A closed group adds nothing for its content, so its records have no row until it is
            // opened.
            if (abierto) hacer(Nivel + 1, i, j);
            if (m_pies == tModoPieGrupo::gfAlwaysVisible || (abierto && m_pies == tModoPieGrupo::gfVisibleWhenExpanded))
                m_filas.push_back({Nivel, i, j, false, true});
            i = j;
        }
    };
    hacer(0, 0, int(m_filtradas.size()));
}

int tControladorDatos::RowCount() const {
    // Rows are counted in int, so a larger dataset is cut at the largest int.
    if (m_modo_grid) return int(std::min<qint64>(m_total, std::numeric_limits<int>::max()));
    return m_grupos.isEmpty() ? int(m_filtradas.size()) : int(m_filas.size());
}

// Accepts any row number: out of range, in grid mode or without groups the answer is false, and
// callers may then use m_filas[Fila] when it is true.
bool tControladorDatos::Es_Grupo(int Fila) const {
    return !m_modo_grid && !m_grupos.isEmpty() && Fila >= 0 && size_t(Fila) < m_filas.size() && m_filas[size_t(Fila)].Grupo;
}

bool tControladorDatos::Es_Pie_Grupo(int Fila) const {
    return !m_modo_grid && !m_grupos.isEmpty() && Fila >= 0 && size_t(Fila) < m_filas.size() && m_filas[size_t(Fila)].Pie;
}

void tControladorDatos::SetGroupFooters(tModoPieGrupo M) {
    if (M == m_pies) return;
    m_pies = M;
    if (m_modo_grid || m_grupos.isEmpty()) return;
    Hacer_Filas();
    Q_EMIT FilasCambiadas();
}

int tControladorDatos::Nivel(int Fila) const {
    if (m_modo_grid || m_grupos.isEmpty() || Fila < 0 || size_t(Fila) >= m_filas.size()) return 0;
    return m_filas[size_t(Fila)].Nivel;
}

// Record behind a visible row, or -1. In grid mode both numbers are the same; without groups the
// row is a place in m_filtradas; with groups it goes through m_filas, where group and footer rows
// have no record of their own.
qint64 tControladorDatos::Registro(int Fila) const {
    if (Fila < 0) return -1;
    if (m_modo_grid) return Fila < m_total ? Fila : -1;
    if (m_grupos.isEmpty()) return size_t(Fila) < m_filtradas.size() ? m_filtradas[size_t(Fila)] : -1;
    if (size_t(Fila) >= m_filas.size() || m_filas[size_t(Fila)].Grupo || m_filas[size_t(Fila)].Pie) return -1;
    return m_filtradas[size_t(m_filas[size_t(Fila)].Desde)];
}

bool tControladorDatos::Expandido(int Fila) const {
    if (!Es_Grupo(Fila)) return false;
    const size_t f = size_t(Fila);
    // Read from the rows instead of the stored state: a group has at least one record, so an open
    // one is followed by a deeper row. The footer of a closed group has the group's own level and
    // does not count.
    return f + 1 < m_filas.size() && m_filas[f + 1].Nivel > m_filas[f].Nivel;
}

void tControladorDatos::Expandir(int Fila, bool Si) {
    if (!Es_Grupo(Fila) || Expandido(Fila) == Si || (m_siempre_expandidos && !Si)) return;
    const tFilaVista& f = m_filas[size_t(Fila)];
    // Taken before Hacer_Filas, which empties m_filas and with it the row that f refers to.
    const QString ruta = Ruta_Grupo(f.Desde, f.Nivel);
    if (Si) m_expandidos.insert(ruta);
    else {
        m_expandidos.remove(ruta);
        if (m_todo_expandido) {
            // From "all expanded" to a set: every group but this one stays open.
            m_todo_expandido = false;
            // While everything is expanded, m_filas holds a row for each group at each level, so
            // this loop misses none.
            for (const tFilaVista& g : m_filas)
                if (g.Grupo) m_expandidos.insert(Ruta_Grupo(g.Desde, g.Nivel));
            // The loop has just put the clicked group back in, so it is taken out again.
            m_expandidos.remove(ruta);
        }
    }
    Hacer_Filas();
    Q_EMIT FilasCambiadas();
}

void tControladorDatos::SetGroupsAlwaysExpanded(bool Si) {
    if (Si == m_siempre_expandidos) return;
    m_siempre_expandidos = Si;
    if (m_modo_grid || m_grupos.isEmpty()) return;
    Hacer_Filas();
    Q_EMIT FilasCambiadas();
}

void tControladorDatos::FullExpand(bool Si) {
    m_todo_expandido = Si;
    // Single exceptions are dropped in both directions: after expanding, the flag alone opens the
    // groups; after collapsing, an empty set closes them, unless groups are set to stay expanded.
    m_expandidos.clear();
    Hacer_Filas();
    Q_EMIT FilasCambiadas();
}

QString tControladorDatos::Campo_Grupo(int Fila) const {
    return Es_Grupo(Fila) ? m_grupos.value(m_filas[size_t(Fila)].Nivel) : QString();
}

QVariant tControladorDatos::Valor_Grupo(int Fila) {
    if (!Es_Grupo(Fila)) return {};
    const tFilaVista& f = m_filas[size_t(Fila)];
    // The records of a group compare equal in its field, so the first one's value stands for the
    // group.
    return Valor(m_filtradas[size_t(f.Desde)], m_grupos.value(f.Nivel));
}

int tControladorDatos::Registros_Grupo(int Fila) const {
    return Es_Grupo(Fila) ? m_filas[size_t(Fila)].Hasta - m_filas[size_t(Fila)].Desde : 0;
}

// Runs over all records in memory, including those the current filter hides, so the list does not
// shrink as filters are applied. Grid mode and unknown fields give an empty list.
QVector<tValorListaFiltro> tControladorDatos::Valores_Distintos(const QString& Campo,
                                                               const std::function<QString(const QVariant&)>& Texto,
                                                               bool Por_Texto) const {
    QVector<tValorListaFiltro> r;
    const int c = Indice_Campo(Campo);
    if (m_modo_grid || c < 0) return r;
    std::vector<QVariant> valores;
    for (const tFila& f : m_registros) {
        const QVariant& v = f[size_t(c)];
        // Nulls and empty strings get no entry.
        if (v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) continue;
        valores.push_back(v);
    }
    // Values equal as the filter compares them are one entry: picking it finds all of them.
    const bool ci = m_filtro->CaseInsensitive;
    std::stable_sort(valores.begin(), valores.end(), [ci](const QVariant& a, const QVariant& b) { return Comparar_Orden_Valores(a, b, ci) < 0; });
    for (size_t i = 0; i < valores.size(); ++i) {
        // Looks just at the neighbour before it, which is why the values are sorted first. Of
        // several equal values the first in the sort represents them.
        if (i > 0 && Comparar_Valores(valores[i], valores[i - 1], ci) == 0) continue;
        const QString t = Texto ? Texto(valores[i]) : valores[i].toString();
        // A value whose shown text is empty would be a blank line to pick, so it is left out.
        if (t.isEmpty()) continue;
        r.push_back({valores[i], t});
    }
    if (!Por_Texto) return r;
    // Values shown as something else (lookups, image descriptions) read in the order of the shown text.
    std::stable_sort(r.begin(), r.end(), [ci](const tValorListaFiltro& a, const tValorListaFiltro& b) {
        return Comparar_Orden_Valores(a.Texto, b.Texto, ci) < 0;
    });
    return r;
}

qint64 tControladorDatos::FilteredRecordCount() const { return m_modo_grid ? m_total : qint64(m_filtradas.size()); }

// Counts filtered records whether or not their groups are open, unlike Registro, which counts
// visible rows.
qint64 tControladorDatos::Registro_Filtrado(qint64 I) const {
    if (I < 0) return -1;
    if (m_modo_grid) return I < m_total ? I : -1;
    return size_t(I) < m_filtradas.size() ? m_filtradas[size_t(I)] : -1;
}

// The values of a record, read from the dataset if its page is not in the window. In grid mode the
// pointer holds only until another page is read or the rows change, since its page may then be
// dropped: copy what is needed, as Valor does.
const tFila* tControladorDatos::Fila_Registro(qint64 R) {
    if (R < 0) return nullptr;
    if (!m_modo_grid) return size_t(R) < m_registros.size() ? &m_registros[size_t(R)] : nullptr;
    if (R >= m_total) return nullptr;
    const qint64 p = R / GridModeBufferCount;
    auto it = m_ventana.find(p);
    if (it == m_ventana.end()) {
        Leer_Pagina(p);
        it = m_ventana.find(p);
        // No page was added because the dataset is closed or being edited; the cell stays empty
        // and a later request tries again.
        if (it == m_ventana.end()) return nullptr;
    } else if (m_uso.front() != p) {
        // m_uso runs from the most to the least recently used page. Moving the page to the front
        // protects it from the next eviction; cells of the page already in front skip this.
        m_uso.remove(p);
        m_uso.push_front(p);
    }
    const size_t i = size_t(R % GridModeBufferCount);
    // The last page may be shorter than the others.
    return i < it->second.size() ? &it->second[i] : nullptr;
}

void tControladorDatos::Leer_Pagina(qint64 P) {
    tDataset* d = DataSet();
    // Reading moves the dataset, which must not happen while a record is being edited.
    if (!d || !d->Active() || d->State() != dsBrowse) return;
    std::vector<tFila> filas;
    filas.reserve(size_t(GridModeBufferCount));
    {
        // Set before tLectura exists and cleared after the block has destroyed it, so the
        // notifications of its EnableControls also find this controller reading.
        m_leyendo = true;
        tLectura l(*d);
        // With pages of 50, page 2 starts at record number 101.
        d->SetRecNo(P * GridModeBufferCount + 1);
        // If the dataset did not reach that record, no rows are read and the page is stored empty.
        if (d->RecNo() == P * GridModeBufferCount + 1) {
            for (int i = 0; i < GridModeBufferCount && !d->Eof(); ++i) {
                filas.push_back(Leer_Registro(*d));
                // Not past the page's last row: stepping onto the next page's first row would
                // read that page too, and on a sort no index serves, sort every row for it.
                if (i + 1 < GridModeBufferCount) d->Next();
            }
        }
    }
    m_leyendo = false;
    ++m_paginas_leidas;
    // Makes room before the new page goes in: with a limit of three and three held, the least
    // recently used one goes. A limit below 1 counts as 1, so the page just read can be kept.
    while (int(m_ventana.size()) >= std::max(1, Paginas_Ventana) && !m_uso.empty()) {
        m_ventana.erase(m_uso.back());
        m_uso.pop_back();
    }
    m_ventana.emplace(P, std::move(filas));
    m_uso.push_front(P);
    qCDebug(lcGrid) << objectName() << "read page" << P << "window" << m_ventana.size();
}

// Returns a copy, or a null value when the field, the record or its page is not available.
QVariant tControladorDatos::Valor(qint64 Registro, int Campo) {
    if (Campo < 0) return {};
    const tFila* f = Fila_Registro(Registro);
    return f && size_t(Campo) < f->size() ? (*f)[size_t(Campo)] : QVariant();
}

QVariant tControladorDatos::Valor(qint64 Registro, const QString& Campo) { return Valor(Registro, Indice_Campo(Campo)); }

// Totals the whole filtered set when Fila_Grupo is negative, otherwise the records of that group
// or group footer row. A row of another kind gives null, and so does grid mode, where the records
// are not all in memory.
QVariant tControladorDatos::Calcular_Sumario(tTipoSumario Tipo, const QString& Campo, int Fila_Grupo) {
    if (m_modo_grid || Tipo == tTipoSumario::skNone) return {};
    int desde = 0, hasta = int(m_filtradas.size());
    if (Fila_Grupo >= 0) {
        if (!Es_Grupo(Fila_Grupo) && !Es_Pie_Grupo(Fila_Grupo)) return {};
        desde = m_filas[size_t(Fila_Grupo)].Desde;
        hasta = m_filas[size_t(Fila_Grupo)].Hasta;
    }
    const int c = Indice_Campo(Campo);
    const bool sin_nulos = m_sumario->IgnoreNullValues;
    // Needs no pass over the records: nulls count too, or there is no field whose nulls could be
    // looked at. Counting with nulls ignored goes on to the loop.
    if (Tipo == tTipoSumario::skCount && (!sin_nulos || c < 0)) return qint64(hasta - desde);
    if (c < 0) return {};
    qint64 n = 0;
    double suma = 0;
    QVariant extremo;
    bool entero = true;
    for (int i = desde; i < hasta; ++i) {
        const QVariant& v = m_registros[size_t(m_filtradas[size_t(i)])][size_t(c)];
        // Nulls stay out of every total below, so an average divides by the values present: 4,
        // null and 8 give 6.
        if (v.isNull()) continue;
        ++n;
        if (Tipo == tTipoSumario::skMin || Tipo == tTipoSumario::skMax) {
            const int r = extremo.isNull() ? 0 : Comparar_Valores(v, extremo, m_filtro->CaseInsensitive);
            // The first value found is taken without comparing; on a tie the earlier one stays.
            if (extremo.isNull() || (Tipo == tTipoSumario::skMin ? r < 0 : r > 0)) extremo = v;
        } else if (Tipo == tTipoSumario::skSum || Tipo == tTipoSumario::skAverage) {
            const int t = v.metaType().id();
            // One value that is not an integer or Boolean makes the whole sum a double: 2 and 3
            // give the integer 5, while 2 and 1.5 give 3.5.
            if (t != QMetaType::Int && t != QMetaType::LongLong && t != QMetaType::UInt && t != QMetaType::ULongLong &&
                t != QMetaType::Bool)
                entero = false;
            suma += v.toDouble();
        }
    }
    switch (Tipo) {
        case tTipoSumario::skCount: return n;
        case tTipoSumario::skMin:
        case tTipoSumario::skMax: return extremo;
        // Without any values the sum is the integer 0, whereas the average below is null.
        case tTipoSumario::skSum: return entero ? QVariant(qint64(suma)) : QVariant(suma);
        case tTipoSumario::skAverage: return n ? QVariant(suma / double(n)) : QVariant();
        default: return {};
    }
}

// In grid mode the items keep the values they have, unless the callback sets them. The callback
// runs before the two notifications, so what it changes is already in place when listeners read
// the totals.
void tControladorDatos::Calcular_Pie() {
    for (tItemSumario& i : m_sumario->FooterSummaryItems)
        if (!m_modo_grid) i.Value = Calcular_Sumario(i.Kind, i.FieldName);
    if (OnAfterSummary) OnAfterSummary(*m_sumario);
    m_sumario->Changed();
    Q_EMIT SumariosCalculados();
}

int tControladorDatos::Fila_De_Registro(qint64 Registro) const {
    if (Registro < 0) return -1;
    if (m_modo_grid) return Registro < m_total ? int(Registro) : -1;
    if (m_grupos.isEmpty()) {
        // A search through the filtered records, as their order follows the sort; a record the
        // filter hides gives -1.
        auto it = std::find(m_filtradas.begin(), m_filtradas.end(), int(Registro));
        return it == m_filtradas.end() ? -1 : int(it - m_filtradas.begin());
    }
    // Only record rows match. A record inside a closed group has no row, so the result is -1
    // although it passes the filter.
    for (size_t i = 0; i < m_filas.size(); ++i)
        if (!m_filas[i].Grupo && !m_filas[i].Pie && m_filtradas[size_t(m_filas[i].Desde)] == Registro) return int(i);
    return -1;
}

int tControladorDatos::Fila_Actual() const {
    tDataset* d = DataSet();
    if (!d || !d->Active() || d->RecNo() < 1) return -1;
    return Fila_De_Registro(d->RecNo() - 1);
}

void tControladorDatos::Ir_A_Fila(int Fila) {
    tDataset* d = DataSet();
    if (!d || !d->Active()) return;
    qint64 r = Registro(Fila);
    // A group or footer row leads to the first record of its group, even when the group is closed.
    if (r < 0 && (Es_Grupo(Fila) || Es_Pie_Grupo(Fila))) r = m_filtradas[size_t(m_filas[size_t(Fila)].Desde)];
    // Already on the record, so the dataset is not moved and sends no needless notifications.
    if (r < 0 || d->RecNo() == r + 1) return;
    d->SetRecNo(r + 1);
}
