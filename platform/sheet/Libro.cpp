// The workbook model, its history and its recalculation.
#include "platform/sheet/Libro.h"

#include "platform/sheet/EvaluadorFormulas.h"
#include "platform/sheet/Formula.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <unordered_set>

// Keeps a workbook in memory: sheets of sparse cells, styles, a palette, undo history and formula
// results. Public setters check their input and build the new content first, then run inside an
// action (Comenzar_Accion to Terminar_Accion) that calls the private *_Interna primitives. Those
// primitives write the state, record their own inverse through Registrar and queue what has to be
// calculated. Closing the outermost action files the inverses for Deshacer and, when calculation
// is automatic, evaluates the queued cells and the formulas that read them. Deshacer and Rehacer
// replay the inverses through the same primitives, which thereby record the way back.
bool tFormaHoja::operator==(const tFormaHoja& o) const {
    return Nombre == o.Nombre && Combinadas == o.Combinadas && Columnas == o.Columnas && Filas == o.Filas &&
           Ancho_Defecto == o.Ancho_Defecto && Alto_Defecto == o.Alto_Defecto &&
           Mostrar_Rejilla == o.Mostrar_Rejilla && Mostrar_Cabeceras == o.Mostrar_Cabeceras &&
           Mostrar_Formulas == o.Mostrar_Formulas;
}

// The cells as the evaluator reads them.
class tLibro::tFuente : public tFuenteCeldas {
   public:
    // Holds a reference to the book and copies nothing, so the book must outlive it. Evaluar
    // relies on this: a result it has just stored is what the next formula reads through Valor or
    // Recorrer.
    explicit tFuente(const tLibro& l) : m_libro(l) {}
    int Hojas() const override { return m_libro.Hojas(); }
    tValor Valor(int h, int f, int c) const override { return m_libro.Valor(h, f, c); }
    void Recorrer(int h, const tRango& r, const std::function<void(const tValor&)>& Visitar) const override {
        const auto& celdas = m_libro.Hoja(h).Celdas;
        // The map is ordered by row and then by column, so the span between the two corner keys
        // also holds cells of the rows in between that lie beside the range. For B2:C4 it runs
        // through D2 and A3, which is why the column is tested on each step.
        const auto fin = celdas.upper_bound(Clave_Celda(r.Fila2, r.Columna2));
        for (auto it = celdas.lower_bound(Clave_Celda(r.Fila1, r.Columna1)); it != fin; ++it) {
            const int c = Columna_Clave(it->first);
            if (c < r.Columna1 || c > r.Columna2) continue;
            // Cells stored just for their format hold no value and are not handed to the
            // evaluator.
            if (!it->second.Valor.Es_Vacio()) Visitar(it->second.Valor);
        }
    }

   private:
    const tLibro& m_libro;
};

// A new book starts with one sheet, the minimum that Borrar_Hoja also keeps. It is put in place
// directly, so it leaves nothing to undo.
tLibro::tLibro(QObject* Padre) : QObject(Padre) {
    m_hojas.push_back(std::make_unique<tHoja>());
    m_hojas.back()->Forma.Nombre = QStringLiteral("Sheet 1");
}

tLibro::~tLibro() = default;

QString tLibro::Nombre_Hoja(int i) const { return i >= 0 && i < Hojas() ? Hoja(i).Forma.Nombre : QString(); }

// Sheet names are compared without case, so "data" finds "Data". Returns -1 when there is none;
// formulas being parsed and the duplicate checks of Anadir_Hoja and Renombrar_Hoja both go through
// here.
int tLibro::Indice_Hoja(const QString& Nombre) const {
    for (int i = 0; i < Hojas(); ++i)
        if (Hoja(i).Forma.Nombre.compare(Nombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Takes the lowest free number: with "Sheet 1" and "Sheet 3" in the book it gives "Sheet 2". The
// loop ends because the book has a finite number of sheets.
QString tLibro::Nombre_Nueva_Hoja() const {
    for (int n = 1;; ++n) {
        const QString nombre = QStringLiteral("Sheet %1").arg(n);
        if (Indice_Hoja(nombre) < 0) return nombre;
    }
}

// Returns nullptr for an unknown sheet or a cell that is not stored. The pointer leads into the
// sheet's map, so it must not be kept across a change that erases the cell or replaces the map.
const tCelda* tLibro::Celda(int h, int Fila, int Columna) const {
    if (h < 0 || h >= Hojas()) return nullptr;
    const auto& c = Hoja(h).Celdas;
    const auto it = c.find(Clave_Celda(Fila, Columna));
    return it == c.end() ? nullptr : &it->second;
}

tValor tLibro::Valor(int h, int Fila, int Columna) const {
    const tCelda* c = Celda(h, Fila, Columna);
    return c ? c->Valor : tValor();
}

// Style 0 is the default one and serves for cells that are not stored.
const tEstiloCelda& tLibro::Estilo_Celda(int h, int Fila, int Columna) const {
    const tCelda* c = Celda(h, Fila, Columna);
    return m_estilos.Estilo(c ? c->Estilo : 0);
}

// Tokens carry sheet indexes and function numbers, so the names are looked up at the time of the
// call. A renamed sheet therefore shows its new name without its formulas being touched.
QString tLibro::Texto_Formula_Celda(int h, int Fila, int Columna, bool R1C1) const {
    const tCelda* c = Celda(h, Fila, Columna);
    if (!c || !c->Es_Formula()) return QString();
    return Texto_Formula(c->Formula, [this](int i) { return Nombre_Hoja(i); }, Fila, Columna, R1C1,
                         [this](int i) { return Nombre_Funcion(i); });
}

namespace {
// The prefix the files give the names of the functions newer than the format.
const QString kPrefijoFuncion = QStringLiteral("_xlfn.");
}  // namespace

// Numbers count from 1, as the name tokens do. The file prefix is cut for display, so
// "_xlfn.IFERROR" is shown as "IFERROR"; a name without the prefix is returned whole.
QString tLibro::Nombre_Funcion(int Indice) const {
    if (Indice < 1 || Indice > m_funciones.size()) return QString();
    const QString& n = m_funciones[Indice - 1].Nombre;
    return n.startsWith(kPrefijoFuncion, Qt::CaseInsensitive) ? n.mid(kPrefijoFuncion.size()) : n;
}

// The reverse of Nombre_Funcion: accepts the stored name with or without its prefix, in any case,
// so both "iferror" and "_xlfn.IFERROR" find the same entry. 0 means that the book has no such
// function.
int tLibro::Indice_Funcion(const QString& Nombre) const {
    if (Nombre.isEmpty()) return 0;
    for (int i = 0; i < m_funciones.size(); ++i) {
        const QString& n = m_funciones[i].Nombre;
        if (n.compare(Nombre, Qt::CaseInsensitive) == 0 ||
            (n.startsWith(kPrefijoFuncion, Qt::CaseInsensitive) &&
             QStringView(n).mid(kPrefijoFuncion.size()).compare(Nombre, Qt::CaseInsensitive) == 0))
            return i + 1;
    }
    return 0;
}

// Returns the number, from 1, that tokens use for the function. A name already present keeps its
// entry and number. New ones go at the end, because inserting in the middle would renumber the
// functions that stored tokens refer to.
int tLibro::Anadir_Funcion_Carga(const tFuncionNombrada& Funcion) {
    for (int i = 0; i < m_funciones.size(); ++i)
        if (m_funciones[i].Nombre.compare(Funcion.Nombre, Qt::CaseInsensitive) == 0) return i + 1;
    m_funciones.append(Funcion);
    return int(m_funciones.size());
}

// The text to put in an editor: the formula when there is one, rather than its result, otherwise
// the value as text. A cell that is not stored gives an empty string.
QString tLibro::Texto_Edicion(int h, int Fila, int Columna, bool R1C1) const {
    const tCelda* c = Celda(h, Fila, Columna);
    if (!c) return QString();
    if (c->Es_Formula()) return Texto_Formula_Celda(h, Fila, Columna, R1C1);
    return Texto_Valor(c->Valor);
}

// Filas holds entries just for rows that differ from the default, so a row without one is visible.
bool tLibro::Fila_Oculta(int h, int Fila) const {
    const auto& f = Hoja(h).Forma.Filas;
    const auto it = f.find(Fila);
    return it != f.end() && it->second.Oculta;
}

bool tLibro::Columna_Oculta(int h, int Columna) const {
    const auto& c = Hoja(h).Forma.Columnas;
    const auto it = c.find(Columna);
    return it != c.end() && it->second.Oculta;
}

// A negative Tamano means that the column has no width of its own, for instance when its entry
// exists because it is hidden. With a default of 8 characters the result is 8 * 256 + 182 = 2230.
int tLibro::Ancho_Columna(int h, int Columna) const {
    const auto& forma = Hoja(h).Forma;
    const auto it = forma.Columnas.find(Columna);
    // the default width in characters plus the cell margins, in 1/256 of a character
    return it != forma.Columnas.end() && it->second.Tamano >= 0 ? it->second.Tamano : (forma.Ancho_Defecto * 256 + 182);
}

// Follows the rule of Ancho_Columna: a stored size of 0 or more wins, a negative one falls back to
// the sheet's default height.
int tLibro::Alto_Fila(int h, int Fila) const {
    const auto& forma = Hoja(h).Forma;
    const auto it = forma.Filas.find(Fila);
    return it != forma.Filas.end() && it->second.Tamano >= 0 ? it->second.Tamano : forma.Alto_Defecto;
}

// The active sheet is not content: an index outside the book is ignored, and the change is neither
// recorded in the history nor blocked by read-only.
void tLibro::Poner_Hoja_Activa(int i) {
    if (i >= 0 && i < Hojas()) m_hojaActiva = i;
}

// ------------------------------------------------------------------ history machinery

bool tLibro::Puede_Cambiar(int h, const QString& Que) {
    // The previous error is cleared here, so setters call this before the checks that write their
    // own message.
    m_error.clear();
    if (h < 0 || h >= Hojas()) {
        m_error = QStringLiteral("There is no such sheet.");
        return false;
    }
    // Either flag blocks the change: the book's own or that of the single sheet.
    if (m_soloLectura || Hoja(h).Solo_Lectura) {
        m_error = QStringLiteral("The spreadsheet is read-only.");
        return false;
    }
    Q_UNUSED(Que);
    return true;
}

// True means outside, with m_error already set, so callers can return false straight away. Rows
// and columns count from 0.
bool tLibro::Fuera(int Fila, int Columna) {
    if (Fila < 0 || Fila >= Max_Filas_Hoja || Columna < 0 || Columna >= Max_Columnas_Hoja) {
        m_error = QStringLiteral("The cell lies outside the sheet.");
        return true;
    }
    return false;
}

// Without an open action the inverse is dropped, so a primitive called outside one changes the
// book with no way back. Inverses pile up in the order of the changes and are run from last to
// first.
void tLibro::Registrar(std::function<void()> Inverso) {
    if (m_actual) m_actual->Inversos.push_back(std::move(Inverso));
}

// Actions nest. Just the outermost call creates the record; inner ones add their inverses to it,
// so several setters called between one Comenzar_Accion and its Terminar_Accion are undone in one
// step.
void tLibro::Comenzar_Accion(const QString& Nombre) {
    if (m_profundidadAccion++ == 0) {
        m_actual = std::make_unique<tAccion>();
        m_actual->Nombre = Nombre;
    } else if (m_actual && m_actual->Nombre.isEmpty()) {
        // an unnamed outer action takes the name of the first change it holds
        m_actual->Nombre = Nombre;
    }
}

void tLibro::Terminar_Accion() {
    // An unmatched call does nothing, and an inner one merely lowers the depth. The rest runs when
    // the outermost action closes.
    if (m_profundidadAccion == 0 || --m_profundidadAccion > 0) return;
    std::unique_ptr<tAccion> accion = std::move(m_actual);
    // An action that changed nothing recorded no inverses and is not filed, so setting a cell to
    // what it already holds adds no step to undo.
    if (!m_enHistoria && accion && !accion->Inversos.empty()) {
        m_deshacer.push_back(std::move(*accion));
        while (int(m_deshacer.size()) > m_limiteHistoria) m_deshacer.pop_front();
        // The inverses waiting to be redone were recorded against the state before this change.
        // Running them on the new state would overwrite it, so a fresh action discards them.
        m_rehacer.clear();
        Q_EMIT Historia_Cambiada();
    } else if (m_enHistoria && accion) {
        m_actual = std::move(accion);  // handed back to Deshacer/Rehacer
    }
    // Calculation waits until here so that an action with many changes evaluates once. It also
    // runs after an undo or redo, since the replayed primitives queue their cells too. Results are
    // written without Registrar and so never enter the history.
    if (m_calculoAutomatico) Recalcular_Pendientes();
}

// Opens and closes an action around Hacer, as a step of its own or as part of one already open.
void tLibro::Accion_Simple(const QString& Nombre, const std::function<void()>& Hacer) {
    Comenzar_Accion(Nombre);
    try {
        Hacer();
    } catch (...) {
        // Without this the depth would stay above zero after an exception: later changes would all
        // join the same action and Deshacer would refuse to run. What was changed before the throw
        // remains, filed with its inverses.
        Terminar_Accion();
        throw;
    }
    Terminar_Accion();
}

namespace {
// Runs one recorded action's inverses while a new action records the way back.
template <class Pila>
bool Aplicar_Historia(tLibro* libro, Pila& desde, Pila& hacia, int n, bool& enHistoria,
                      const std::function<void(const QString&)>& comenzar, const std::function<void()>& terminar,
                      const std::function<typename Pila::value_type()>& recoger) {
    // Asking for more steps than there are does nothing at all, rather than undoing as many as
    // possible.
    if (n <= 0 || int(desde.size()) < n) return false;
    for (int k = 0; k < n; ++k) {
        // The action is taken off its stack before it runs, so the stack does not hold it while
        // its inverses change the book.
        auto accion = std::move(desde.back());
        desde.pop_back();
        // Must be set before terminar(): it makes Terminar_Accion leave the new record in m_actual
        // for recoger(), where otherwise it would file it as a fresh change and clear the redo
        // list.
        enHistoria = true;
        comenzar(accion.Nombre);
        // Run backwards because a later change may rest on an earlier one. If a cell went from 1
        // to 2 and then to 3, the inverses first restore 2 and then 1; the other order would end
        // at 2.
        for (auto it = accion.Inversos.rbegin(); it != accion.Inversos.rend(); ++it) (*it)();
        terminar();
        // The record made during the replay becomes the step in the opposite direction, under the
        // same name. The same function can therefore serve both undo and redo.
        hacia.push_back(recoger());
        enHistoria = false;
    }
    Q_UNUSED(libro);
    return true;
}
}  // namespace

// Undoes the given number of actions, or none if there are fewer. Refused while an action is open,
// because the replay needs m_actual for its own record.
bool tLibro::Deshacer(int Acciones) {
    if (m_soloLectura || m_profundidadAccion > 0) return false;
    const bool ok = Aplicar_Historia<std::deque<tAccion>>(
        this, m_deshacer, m_rehacer, Acciones, m_enHistoria, [this](const QString& n) { Comenzar_Accion(n); },
        [this] { Terminar_Accion(); }, [this] { auto a = std::move(*m_actual); m_actual.reset(); return a; });
    if (ok) Q_EMIT Historia_Cambiada();
    return ok;
}

// The mirror of Deshacer with the two stacks exchanged, under the same conditions.
bool tLibro::Rehacer(int Acciones) {
    if (m_soloLectura || m_profundidadAccion > 0) return false;
    const bool ok = Aplicar_Historia<std::deque<tAccion>>(
        this, m_rehacer, m_deshacer, Acciones, m_enHistoria, [this](const QString& n) { Comenzar_Accion(n); },
        [this] { Terminar_Accion(); }, [this] { auto a = std::move(*m_actual); m_actual.reset(); return a; });
    if (ok) Q_EMIT Historia_Cambiada();
    return ok;
}

// The names run from the most recent action back, so the position in the list plus one is the
// count to pass to Deshacer to undo up to that entry.
QStringList tLibro::Acciones_Deshacer() const {
    QStringList l;
    for (auto it = m_deshacer.rbegin(); it != m_deshacer.rend(); ++it) l << it->Nombre;
    return l;
}

// Nearest action first, in the order in which Rehacer would run them.
QStringList tLibro::Acciones_Rehacer() const {
    QStringList l;
    for (auto it = m_rehacer.rbegin(); it != m_rehacer.rend(); ++it) l << it->Nombre;
    return l;
}

void tLibro::Limpiar_Historia() {
    m_deshacer.clear();
    m_rehacer.clear();
    Q_EMIT Historia_Cambiada();
}

void tLibro::Poner_Limite_Historia(int Acciones) {
    // A negative limit counts as 0, which keeps no undo steps: Terminar_Accion then drops each
    // action right after filing it. Lowering the limit discards the oldest steps first.
    m_limiteHistoria = std::max(0, Acciones);
    while (int(m_deshacer.size()) > m_limiteHistoria) m_deshacer.pop_front();
}

// ------------------------------------------------------------------ primitives

void tLibro::Poner_Celda_Interna(int h, uint32_t Clave, const tCelda& Nueva) {
    // The one place that writes a single cell for the setters. The sheet index and key must
    // already have been checked; nothing is validated here.
    auto& celdas = m_hojas[size_t(h)]->Celdas;
    const auto it = celdas.find(Clave);
    // Copied before the write, since the entry may be erased or overwritten below and the inverse
    // needs the old content. A cell that was not stored counts as an empty one, so undoing its
    // creation erases it again.
    const tCelda vieja = it == celdas.end() ? tCelda() : it->second;
    // No change means no inverse, no signal and nothing to recalculate. This also keeps actions
    // that alter nothing out of the history.
    if (vieja == Nueva) return;
    // Empty cells are erased rather than stored, which keeps the map sparse for the loops that
    // walk it.
    if (Nueva.Es_Vacia()) {
        if (it != celdas.end()) celdas.erase(it);
    } else if (it != celdas.end()) {
        it->second = Nueva;
    } else {
        celdas.emplace(Clave, Nueva);
    }
    Registrar([this, h, Clave, vieja] { Poner_Celda_Interna(h, Clave, vieja); });
    // The dependency index is made from the formulas alone, so a new value or style leaves it
    // usable and spares a rebuild.
    if (vieja.Formula != Nueva.Formula) Marcar_Dependencias_Sucias();
    // Queued by sheet and key; Recalcular_Desde later works out which formulas read the cell.
    m_pendientes.append({h, Clave});
    // Bulk setters raise m_silencio and send one signal for the whole range, instead of one for
    // each cell.
    if (m_silencio == 0) Q_EMIT Celdas_Cambiadas(h, tRango::Celda(Fila_Clave(Clave), Columna_Clave(Clave)));
}

// Replaces names, merges, sizes and view options as one block, so a single snapshot undoes any of
// them. An identical form returns early without an inverse.
void tLibro::Poner_Forma_Interna(int h, const tFormaHoja& Forma) {
    tFormaHoja vieja = m_hojas[size_t(h)]->Forma;
    if (vieja == Forma) return;
    const bool renombrada = vieja.Nombre != Forma.Nombre;
    m_hojas[size_t(h)]->Forma = Forma;
    Registrar([this, h, vieja] { Poner_Forma_Interna(h, vieja); });
    Q_EMIT Forma_Cambiada(h);
    // A rename concerns whoever lists the sheets, so it is announced for the book as well.
    // Formulas need no change, as they hold the sheet's index and not its name.
    if (renombrada) Q_EMIT Hojas_Cambiadas();
}

void tLibro::Insertar_Hoja_Interna(int Indice, std::unique_ptr<tHoja> H) {
    // Indice may equal the number of sheets, which appends. The sheet is put in before the loop so
    // that the loop sees the final numbering.
    m_hojas.insert(m_hojas.begin() + Indice, std::move(H));
    // references to the sheets after the new one move along with them
    for (int i = 0; i < Hojas(); ++i) {
        // The new sheet's own tokens are left alone. When an undo brings back a removed sheet, its
        // copy was taken before the others were renumbered, so its indexes already fit the book as
        // it is again.
        if (i == Indice) continue;
        for (auto& [clave, celda] : m_hojas[size_t(i)]->Celdas)
            if (celda.Es_Formula())
                celda.Formula = Cambiar_Hojas_Formula(celda.Formula, [Indice](int x) { return x >= Indice ? x + 1 : x; });
    }
    Marcar_Dependencias_Sucias();
    // Quitar_Hoja_Interna is the inverse and records this function's counterpart in turn, so undo
    // and redo alternate between the two.
    Registrar([this, Indice] { Quitar_Hoja_Interna(Indice); });
    if (m_hojaActiva >= Hojas()) m_hojaActiva = Hojas() - 1;
    Q_EMIT Hojas_Cambiadas();
}

// Hands the removed sheet to the caller, who may drop it, since the history keeps a copy of its
// own. With Indice 1, references to sheet 1 become #REF! tokens, those to sheet 2 now say 1 and
// those to sheet 0 stay.
std::unique_ptr<tHoja> tLibro::Quitar_Hoja_Interna(int Indice) {
    std::unique_ptr<tHoja> h = std::move(m_hojas[size_t(Indice)]);
    m_hojas.erase(m_hojas.begin() + Indice);
    // formulas of the other sheets that read the removed one keep their tokens but point
    // nowhere; the history restores them exactly, so keep the old tokens for the way back
    std::vector<std::tuple<int, uint32_t, QByteArray>> antiguas;
    for (int i = 0; i < Hojas(); ++i)
        for (auto& [clave, celda] : m_hojas[size_t(i)]->Celdas)
            if (celda.Es_Formula()) {
                QByteArray nueva = Cambiar_Hojas_Formula(celda.Formula, [Indice](int x) {
                    return x == Indice ? -1 : x > Indice ? x - 1 : x;
                });
                if (nueva != celda.Formula) {
                    // kept under the sheet's number once the removed sheet is back
                    antiguas.emplace_back(i < Indice ? i : i + 1, clave, celda.Formula);
                    celda.Formula = nueva;
                }
            }
    Marcar_Dependencias_Sucias();
    // The sheet goes back to the caller, so the history needs its own copy. It is shared because a
    // std::function must be copyable, which a lambda holding a unique_ptr is not.
    auto copia = std::make_shared<tHoja>(*h);
    Registrar([this, Indice, copia, antiguas] {
        // The sheet must come back first: its insertion renumbers the references and makes the
        // stored sheet indexes valid. The saved tokens are then written over the result, which
        // restores the references that had become #REF! and could not be worked out again.
        Insertar_Hoja_Interna(Indice, std::make_unique<tHoja>(*copia));
        for (const auto& [i, clave, formula] : antiguas) {
            auto& celdas = m_hojas[size_t(i)]->Celdas;
            const auto it = celdas.find(clave);
            if (it != celdas.end()) it->second.Formula = formula;
        }
    });
    if (m_hojaActiva >= Hojas()) m_hojaActiva = Hojas() - 1;
    Q_EMIT Hojas_Cambiadas();
    return h;
}

void tLibro::Poner_Celdas_Interna(int h, std::map<uint32_t, tCelda> Celdas) {
    auto& actuales = m_hojas[size_t(h)]->Celdas;
    // The old map is moved out rather than copied and then shared, so that copying the inverse's
    // std::function does not duplicate a whole sheet. It is const because a replay takes a copy
    // from it.
    auto vieja = std::make_shared<const std::map<uint32_t, tCelda>>(std::move(actuales));
    actuales = std::move(Celdas);
    // a whole sheet rearranged: every formula of the book is recalculated once, rather than
    // following the dependencies of each moved cell
    m_recalculoTotal = true;
    Marcar_Dependencias_Sucias();
    Registrar([this, h, vieja] { Poner_Celdas_Interna(h, *vieja); });
    // Any cell may have moved, so the signal covers the full sheet.
    if (m_silencio == 0) Q_EMIT Celdas_Cambiadas(h, {0, 0, Max_Filas_Hoja - 1, Max_Columnas_Hoja - 1});
}

// The palette is replaced whole, with the old one kept for the inverse. The change concerns all
// sheets, hence the signal for the book.
void tLibro::Poner_Paleta_Interna(const tPaleta& Paleta) {
    const tPaleta vieja = m_paleta;
    m_paleta = Paleta;
    Registrar([this, vieja] { Poner_Paleta_Interna(vieja); });
    Q_EMIT Hojas_Cambiadas();
}

// ------------------------------------------------------------------ changes

bool tLibro::Poner_Valor(int h, int Fila, int Columna, const tValor& V) {
    // Each setter starts with these checks; a refusal leaves the reason in m_error and the book as
    // it was.
    if (!Puede_Cambiar(h) || Fuera(Fila, Columna)) return false;
    if (V.Tipo == tTipoValor::Texto && V.Texto.size() > Max_Caracteres_Celda) {
        m_error = QStringLiteral("A cell may hold at most 32,767 characters.");
        return false;
    }
    if (V.Tipo == tTipoValor::Error && !Es_Codigo_Error(V.Error)) {
        m_error = QStringLiteral("Unknown error value.");
        return false;
    }
    const tCelda* actual = Celda(h, Fila, Columna);
    tCelda c;
    // The cell is built anew, so any formula it had is gone, while its format is carried over. An
    // empty V therefore clears the content and keeps the look.
    c.Estilo = actual ? actual->Estilo : 0;
    c.Valor = V;
    // Infinities and NaN are not stored as numbers: the cell gets the Error_Num value instead and
    // the call still succeeds.
    if (V.Tipo == tTipoValor::Numero && !std::isfinite(V.Numero)) c.Valor = tValor::De_Error(Error_Num);
    Accion_Simple(QStringLiteral("Cell change"), [&] { Poner_Celda_Interna(h, Clave_Celda(Fila, Columna), c); });
    return true;
}

bool tLibro::Poner_Formula(int h, int Fila, int Columna, const QString& Texto) {
    if (!Puede_Cambiar(h) || Fuera(Fila, Columna)) return false;
    QByteArray tokens;
    QString error;
    // Compiled before anything is touched: a syntax error, an unknown sheet or an unknown function
    // leaves the cell with its former content and passes the parser's message on in m_error.
    if (!Compilar_Formula(Texto, [this](const QString& n) { return Indice_Hoja(n); }, &tokens, &error,
                          [this](const QString& n) { return Indice_Funcion(n); })) {
        m_error = error;
        return false;
    }
    const tCelda* actual = Celda(h, Fila, Columna);
    tCelda c;
    c.Estilo = actual ? actual->Estilo : 0;
    c.Formula = tokens;
    // until it is calculated, a formula we cannot evaluate shows #NAME?
    c.Valor = tValor::De_Error(Error_Nombre);
    Accion_Simple(QStringLiteral("Cell change"), [&] { Poner_Celda_Interna(h, Clave_Celda(Fila, Columna), c); });
    return true;
}

// Decides what typed text means by trying, in order, formula, blank, number, percentage, TRUE or
// FALSE, error code and finally plain text. A lone "=" is not a formula and ends as text.
bool tLibro::Poner_Texto(int h, int Fila, int Columna, const QString& Texto) {
    if (Texto.startsWith(QLatin1Char('=')) && Texto.size() > 1) return Poner_Formula(h, Fila, Columna, Texto);
    const QString t = Texto.trimmed();
    if (t.isEmpty()) return Poner_Valor(h, Fila, Columna, tValor());
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok && std::isfinite(n)) return Poner_Valor(h, Fila, Columna, tValor::De_Numero(n));
    if (t.endsWith(QLatin1Char('%'))) {
        // "12.5%" is cut to "12.5" and stored as 0.125; the percent sign itself is not kept. Space
        // before the sign is allowed.
        const double p = t.chopped(1).trimmed().toDouble(&ok);
        if (ok && std::isfinite(p)) return Poner_Valor(h, Fila, Columna, tValor::De_Numero(p / 100));
    }
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return Poner_Valor(h, Fila, Columna, tValor::De_Booleano(true));
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return Poner_Valor(h, Fila, Columna, tValor::De_Booleano(false));
    const int err = Codigo_Error(t);
    if (err >= 0) return Poner_Valor(h, Fila, Columna, tValor::De_Error(uint8_t(err)));
    // The text is stored as typed, with its outer spaces; the trimmed form served just for
    // recognising the other types.
    return Poner_Valor(h, Fila, Columna, tValor::De_Texto(Texto));
}

namespace {
// Demands an ordered range (first corner not after the second) that lies wholly on the sheet. The
// map scans and size computations of the callers depend on both.
bool Rango_Valido(const tRango& r) {
    return r.Fila1 >= 0 && r.Columna1 >= 0 && r.Fila1 <= r.Fila2 && r.Columna1 <= r.Columna2 &&
           r.Fila2 < Max_Filas_Hoja && r.Columna2 < Max_Columnas_Hoja;
}
}  // namespace

// Clears values and formulas within the range but keeps each cell's format. Cells that are not
// stored have nothing to clear, so the cost follows the content and not the size of the range.
bool tLibro::Borrar_Celdas(int h, const tRango& R) {
    if (!Puede_Cambiar(h)) return false;
    if (!Rango_Valido(R)) { m_error = QStringLiteral("The range lies outside the sheet."); return false; }
    // The new cells are gathered first because Poner_Celda_Interna may erase entries of the very
    // map being walked, which would invalidate the iterator.
    std::vector<std::pair<uint32_t, tCelda>> cambios;
    const auto& celdas = Hoja(h).Celdas;
    const auto fin = celdas.upper_bound(Clave_Celda(R.Fila2, R.Columna2));
    for (auto it = celdas.lower_bound(Clave_Celda(R.Fila1, R.Columna1)); it != fin; ++it) {
        const int c = Columna_Clave(it->first);
        if (c < R.Columna1 || c > R.Columna2) continue;
        tCelda n;
        n.Estilo = it->second.Estilo;
        cambios.emplace_back(it->first, n);
    }
    ++m_silencio;
    Accion_Simple(QStringLiteral("Clear cells"), [&] {
        for (const auto& [clave, celda] : cambios) Poner_Celda_Interna(h, clave, celda);
    });
    --m_silencio;
    Q_EMIT Celdas_Cambiadas(h, R);
    return true;
}

bool tLibro::Cambiar_Estilo(int h, const tRango& R, const std::function<void(tEstiloCelda&)>& Cambio,
                            const QString& Accion) {
    if (!Puede_Cambiar(h)) return false;
    if (!Rango_Valido(R)) { m_error = QStringLiteral("The range lies outside the sheet."); return false; }
    // Blank cells can take a format too, so the loop visits each position of the range and not
    // just stored cells. The limit is 1,048,576 positions: 65,536 rows by 16 columns just fits, a
    // 17th column does not. The 64-bit product keeps the test from overflowing.
    if (qint64(R.Fila2 - R.Fila1 + 1) * (R.Columna2 - R.Columna1 + 1) > (1 << 20)) {
        m_error = QStringLiteral("Select fewer cells to format at once.");
        return false;
    }
    // Cambio runs once for each distinct old style, not for each cell, so it must depend on the
    // style it is given and on nothing about the cell.
    QHash<uint16_t, uint16_t> hechos;  // old style -> new style
    std::vector<std::pair<uint32_t, tCelda>> cambios;
    try {
        for (int f = R.Fila1; f <= R.Fila2; ++f)
            for (int c = R.Columna1; c <= R.Columna2; ++c) {
                const tCelda* actual = Celda(h, f, c);
                tCelda n = actual ? *actual : tCelda();
                auto it = hechos.constFind(n.Estilo);
                if (it == hechos.constEnd()) {
                    // A copy is edited, because other cells, inside the range or out of it, may
                    // share the old style. Indice then gives the number under which the edited
                    // style is held.
                    tEstiloCelda e = m_estilos.Estilo(n.Estilo);
                    Cambio(e);
                    it = hechos.insert(n.Estilo, m_estilos.Indice(e));
                }
                n.Estilo = it.value();
                cambios.emplace_back(Clave_Celda(f, c), n);
            }
    } catch (const std::length_error&) {
        // The exception comes while the new cells are still being gathered, so no cell has changed
        // and no action is open.
        m_error = QStringLiteral("The workbook holds too many different cell formats.");
        return false;
    }
    ++m_silencio;
    Accion_Simple(Accion.isEmpty() ? QStringLiteral("Format change") : Accion, [&] {
        for (const auto& [clave, celda] : cambios) Poner_Celda_Interna(h, clave, celda);
    });
    --m_silencio;
    Q_EMIT Celdas_Cambiadas(h, R);
    return true;
}

// The common path for sheet layout changes: Cambio edits a copy and may refuse by returning false,
// with its reason in m_error, before an action opens. If the copy ends equal to the current form,
// Poner_Forma_Interna records nothing.
bool tLibro::Cambiar_Forma(int h, const QString& Accion, const std::function<bool(tFormaHoja&)>& Cambio) {
    if (!Puede_Cambiar(h)) return false;
    tFormaHoja f = Hoja(h).Forma;
    if (!Cambio(f)) return false;
    Accion_Simple(Accion, [&] { Poner_Forma_Interna(h, f); });
    return true;
}

bool tLibro::Combinar(int h, const tRango& R) {
    if (!Rango_Valido(R)) { m_error = QStringLiteral("The range lies outside the sheet."); return false; }
    // A merge of one cell would have no effect, so none is stored. Mover_Celdas keeps the same
    // rule when a deletion shrinks a merge to one cell.
    if (R.Es_Celda()) return true;
    return Cambiar_Forma(h, QStringLiteral("Merge cells"), [&](tFormaHoja& f) {
        // a merge swallows the merges it overlaps, as the range the user now sees
        f.Combinadas.erase(std::remove_if(f.Combinadas.begin(), f.Combinadas.end(),
                                          [&](const tRango& m) { return m.Se_Solapa(R); }),
                           f.Combinadas.end());
        // Counted after the overlapped merges are gone, so a sheet at the limit can still replace
        // one merge by another.
        if (f.Combinadas.size() >= 65535) { m_error = QStringLiteral("The sheet holds too many merged ranges."); return false; }
        f.Combinadas.append(R);
        return true;
    });
}

// Removes whole each merge that touches the range, even if the range covers just a part of it.
bool tLibro::Separar(int h, const tRango& R) {
    return Cambiar_Forma(h, QStringLiteral("Split cells"), [&](tFormaHoja& f) {
        f.Combinadas.erase(std::remove_if(f.Combinadas.begin(), f.Combinadas.end(),
                                          [&](const tRango& m) { return m.Se_Solapa(R); }),
                           f.Combinadas.end());
        return true;
    });
}

bool tLibro::Ocultar_Filas(int h, int Desde, int Hasta, bool Ocultar) {
    if (Desde < 0 || Hasta >= Max_Filas_Hoja || Desde > Hasta) { m_error = QStringLiteral("The rows lie outside the sheet."); return false; }
    return Cambiar_Forma(h, Ocultar ? QStringLiteral("Hide rows") : QStringLiteral("Unhide rows"), [&](tFormaHoja& f) {
        for (int i = Desde; i <= Hasta; ++i) {
            auto& m = f.Filas[i];
            m.Oculta = Ocultar;
            // An entry is worth keeping when the row is hidden or has its own height. Once neither
            // holds it is erased, so that showing rows again leaves the form equal to one where
            // they were never hidden.
            if (!m.Oculta && m.Tamano < 0) f.Filas.erase(i);
        }
        return true;
    });
}

bool tLibro::Ocultar_Columnas(int h, int Desde, int Hasta, bool Ocultar) {
    if (Desde < 0 || Hasta >= Max_Columnas_Hoja || Desde > Hasta) { m_error = QStringLiteral("The columns lie outside the sheet."); return false; }
    return Cambiar_Forma(h, Ocultar ? QStringLiteral("Hide columns") : QStringLiteral("Unhide columns"), [&](tFormaHoja& f) {
        for (int i = Desde; i <= Hasta; ++i) {
            auto& m = f.Columnas[i];
            m.Oculta = Ocultar;
            // The same tidying as for rows: a visible column without its own width needs no entry.
            if (!m.Oculta && m.Tamano < 0) f.Columnas.erase(i);
        }
        return true;
    });
}

// Width in 1/256 of a character, the unit Ancho_Columna returns, up to 255 characters (65,280). It
// sets the size alone, so a hidden column stays hidden.
bool tLibro::Poner_Ancho_Columna(int h, int Columna, int Ancho) {
    if (Columna < 0 || Columna >= Max_Columnas_Hoja || Ancho < 0 || Ancho > 255 * 256) { m_error = QStringLiteral("Invalid column width."); return false; }
    return Cambiar_Forma(h, QStringLiteral("Column width"), [&](tFormaHoja& f) { f.Columnas[Columna].Tamano = Ancho; return true; });
}

// The height shares its unit with the sheet's default, twips (1/20 of a point), so the maximum of
// 8192 is 409.6 points.
bool tLibro::Poner_Alto_Fila(int h, int Fila, int Alto) {
    if (Fila < 0 || Fila >= Max_Filas_Hoja || Alto < 0 || Alto > 8192) { m_error = QStringLiteral("Invalid row height."); return false; }
    return Cambiar_Forma(h, QStringLiteral("Row height"), [&](tFormaHoja& f) { f.Filas[Fila].Tamano = Alto; return true; });
}

// Unlike Poner_Ancho_Columna this takes whole characters; Ancho_Columna does the conversion and
// adds the margins. Columns with their own width are not affected.
bool tLibro::Poner_Ancho_Defecto(int h, int Caracteres) {
    if (Caracteres < 0 || Caracteres > 255) { m_error = QStringLiteral("Invalid column width."); return false; }
    return Cambiar_Forma(h, QStringLiteral("Default column width"), [&](tFormaHoja& f) { f.Ancho_Defecto = Caracteres; return true; });
}

bool tLibro::Poner_Alto_Defecto(int h, int Twips) {
    if (Twips < 0 || Twips > 8192) { m_error = QStringLiteral("Invalid row height."); return false; }
    return Cambiar_Forma(h, QStringLiteral("Default row height"), [&](tFormaHoja& f) { f.Alto_Defecto = Twips; return true; });
}

bool tLibro::Poner_Opciones_Vista(int h, bool Rejilla, bool Cabeceras, bool Formulas) {
    if (h < 0 || h >= Hojas()) return false;
    // view options are no content: they change even in a read-only book and leave no history
    auto& f = m_hojas[size_t(h)]->Forma;
    f.Mostrar_Rejilla = Rejilla;
    f.Mostrar_Cabeceras = Cabeceras;
    f.Mostrar_Formulas = Formulas;
    Q_EMIT Forma_Cambiada(h);
    return true;
}

namespace {
// Expects a valid error pointer and writes it just on failure. The blank test trims the name but
// the length is measured on the name as given, so outer spaces count towards the 31 characters.
bool Nombre_Hoja_Valido(const QString& n, QString* error) {
    if (n.trimmed().isEmpty() || n.size() > 31) {
        *error = QStringLiteral("A sheet name has 1 to 31 characters.");
        return false;
    }
    for (QChar c : n)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 32) {
            *error = QStringLiteral("A sheet name cannot contain any of [ ] : * ? / \\.");
            return false;
        }
    if (n.startsWith(QLatin1Char('\'')) || n.endsWith(QLatin1Char('\''))) {
        *error = QStringLiteral("A sheet name cannot begin or end with an apostrophe.");
        return false;
    }
    return true;
}
}  // namespace

bool tLibro::Anadir_Hoja(const QString& Nombre) {
    m_error.clear();
    if (m_soloLectura) { m_error = QStringLiteral("The spreadsheet is read-only."); return false; }
    // An empty name asks for an automatic one. It passes through the same checks as a typed name.
    const QString n = Nombre.isEmpty() ? Nombre_Nueva_Hoja() : Nombre;
    if (!Nombre_Hoja_Valido(n, &m_error)) return false;
    if (Indice_Hoja(n) >= 0) { m_error = QStringLiteral("There is already a sheet named \"%1\".").arg(n); return false; }
    if (Hojas() >= 4096) { m_error = QStringLiteral("The workbook holds too many sheets."); return false; }
    auto h = std::make_unique<tHoja>();
    h->Forma.Nombre = n;
    // The lambda captures by reference because a std::function could not hold the unique_ptr
    // itself; Accion_Simple runs it at once, while h is still alive. The sheet goes to the end, so
    // no existing reference has to be renumbered.
    Accion_Simple(QStringLiteral("Insert sheet"), [&] { Insertar_Hoja_Interna(Hojas(), std::move(h)); });
    return true;
}

bool tLibro::Borrar_Hoja(int h) {
    if (!Puede_Cambiar(h)) return false;
    if (Hojas() <= 1) { m_error = QStringLiteral("A workbook keeps at least one sheet."); return false; }
    // The sheet handed back is dropped here; the inverse recorded by Quitar_Hoja_Interna holds the
    // copy that an undo needs.
    Accion_Simple(QStringLiteral("Delete sheet"), [&] { Quitar_Hoja_Interna(h); });
    return true;
}

bool tLibro::Renombrar_Hoja(int h, const QString& Nombre) {
    if (!Puede_Cambiar(h)) return false;
    if (!Nombre_Hoja_Valido(Nombre, &m_error)) return false;
    const int otra = Indice_Hoja(Nombre);
    // Finding the sheet itself is no clash, which lets a rename change just the case, as from
    // "data" to "Data".
    if (otra >= 0 && otra != h) { m_error = QStringLiteral("There is already a sheet named \"%1\".").arg(Nombre); return false; }
    return Cambiar_Forma(h, QStringLiteral("Rename sheet"), [&](tFormaHoja& f) { f.Nombre = Nombre; return true; });
}

bool tLibro::Poner_Color_Paleta(int Indice, uint32_t Rgb) {
    if (m_soloLectura) { m_error = QStringLiteral("The spreadsheet is read-only."); return false; }
    if (Indice < Primer_Color_Paleta || Indice >= Primer_Color_Paleta + Colores_Paleta) return false;
    // Edited as a copy, so that the primitive still finds the old palette in place when it records
    // the inverse.
    tPaleta p = m_paleta;
    p.Poner_Color(Indice, Rgb);
    Accion_Simple(QStringLiteral("Palette change"), [&] { Poner_Paleta_Interna(p); });
    return true;
}

// ------------------------------------------------------------------ inserting and deleting cells

tMovimientoCeldas tMovimientoCeldas::De(const tRango& R, tDesplazamiento Modo, bool Insertar) {
    // Reduces the four kinds of move to one axis: Filas tells whether cells move along the rows,
    // Desde and Cuantas give the start and length on that axis, and the band limits the other
    // axis. Inserting B3:C4 downwards gives Desde 2, Cuantas 2 and the band of columns 1 to 2,
    // counting from 0.
    tMovimientoCeldas m;
    m.Insercion = Insertar;
    m.Filas = Modo == dsVertical || Modo == dsFilas;
    m.Desde = m.Filas ? R.Fila1 : R.Columna1;
    m.Cuantas = m.Filas ? R.Fila2 - R.Fila1 + 1 : R.Columna2 - R.Columna1 + 1;
    switch (Modo) {
        case dsHorizontal: m.Banda1 = R.Fila1; m.Banda2 = R.Fila2; break;
        case dsVertical: m.Banda1 = R.Columna1; m.Banda2 = R.Columna2; break;
        case dsColumnas: m.Banda1 = 0; m.Banda2 = Max_Filas_Hoja - 1; break;
        default: m.Banda1 = 0; m.Banda2 = Max_Columnas_Hoja - 1;
    }
    return m;
}

// Moves an ordered range in place and returns false when nothing of it is left on the sheet.
// Cells, merges, line sizes and references all go through it, which keeps them in step with each
// other.
bool tMovimientoCeldas::Mover_Rango(tRango* R) const {
    const int b1 = Filas ? R->Columna1 : R->Fila1, b2 = Filas ? R->Columna2 : R->Fila2;
    // A range that sticks out of the band would be moved in part and would no longer be a
    // rectangle, so it stays as it is.
    if (b1 < Banda1 || b2 > Banda2) return true;
    int& a1 = Filas ? R->Fila1 : R->Columna1;
    int& a2 = Filas ? R->Fila2 : R->Columna2;
    const int maximo = Filas ? Max_Filas_Hoja : Max_Columnas_Hoja;
    if (Insercion) {
        // Inserting 2 lines at 3 turns 3..4 into 5..6, stretches 1..4 to 1..6 and leaves 1..2
        // alone. False means that the whole range was pushed past the edge.
        if (a1 >= Desde) {
            a1 += Cuantas;
            a2 += Cuantas;
            if (a1 >= maximo) return false;
        } else if (a2 >= Desde) {
            a2 += Cuantas;
        }
        // a range that reaches the sheet's edge (a whole column) keeps reaching it
        a2 = std::min(a2, maximo - 1);
        return true;
    }
    const int ultima = Desde + Cuantas - 1;
    if (a1 >= Desde && a2 <= ultima) return false;
    // Ends beyond the deleted lines move back and ends inside them close up on the gap. Deleting
    // 3..5 turns 4..8 into 3..5 and 1..4 into 1..2. A range wholly inside was already reported as
    // gone, so the result is never inverted.
    const int n1 = a1 < Desde ? a1 : a1 > ultima ? a1 - Cuantas : Desde;
    const int n2 = a2 < Desde ? a2 : a2 > ultima ? a2 - Cuantas : Desde - 1;
    a1 = n1;
    a2 = n2;
    return true;
}

bool tMovimientoCeldas::Corta(const tRango& R) const {
    const int b1 = Filas ? R.Columna1 : R.Fila1, b2 = Filas ? R.Columna2 : R.Fila2;
    if (b2 < Banda1 || b1 > Banda2) return false;  // beside the band: nothing moves under it
    if (b1 >= Banda1 && b2 <= Banda2) return false;  // inside the band: it moves whole
    // It lies partly across the band, so it is cut if it reaches the line where the movement
    // starts. A range that ends before that line is not disturbed.
    return (Filas ? R.Fila2 : R.Columna2) >= Desde;
}

bool tLibro::Insertar_Celdas(int h, const tRango& R, tDesplazamiento Modo) { return Mover_Celdas(h, R, Modo, true); }

bool tLibro::Eliminar_Celdas(int h, const tRango& R, tDesplazamiento Modo) { return Mover_Celdas(h, R, Modo, false); }

// Ties a change kept outside the cells to the open action. Undoing calls this again with the two
// functions exchanged, which runs Deshacer and records Hacer for the redo, and so on. It must be
// called inside an action, or Registrar drops the inverse.
void tLibro::Cambio_Asociado(const std::function<void()>& Hacer, const std::function<void()>& Deshacer) {
    Hacer();
    Registrar([this, Hacer, Deshacer] { Cambio_Asociado(Deshacer, Hacer); });
}

// Works out the new layout, cells and formulas entirely on copies and applies them at the end, so
// a refusal halfway leaves the book untouched.
bool tLibro::Mover_Celdas(int h, const tRango& R, tDesplazamiento Modo, bool Insertar) {
    if (!Puede_Cambiar(h)) return false;
    if (!Rango_Valido(R)) { m_error = QStringLiteral("The range lies outside the sheet."); return false; }
    const tMovimientoCeldas m = tMovimientoCeldas::De(R, Modo, Insertar);
    const tHoja& hoja = Hoja(h);

    // Merges move, grow and shrink as the cells they cover; one cut by the move would leave a
    // merge that covers other cells than the user merged, so the move is refused instead.
    tFormaHoja forma = hoja.Forma;
    QVector<tRango> combinadas;
    for (tRango c : forma.Combinadas) {
        if (m.Corta(c)) {
            m_error = QStringLiteral("This would move part of a merged range: select all of it, or split it first.");
            return false;
        }
        // A merge whose cells are all deleted disappears, as does one reduced to a single cell.
        if (m.Mover_Rango(&c) && !c.Es_Celda()) combinadas.append(c);
    }
    forma.Combinadas = combinadas;
    // Heights, widths and hidden states belong to whole lines, so only whole lines carry them.
    if (Modo == dsFilas || Modo == dsColumnas) {
        auto& lineas = m.Filas ? forma.Filas : forma.Columnas;
        std::map<int, tMedidaLinea> movidas;
        for (const auto& [i, medida] : lineas) {
            tRango r = m.Filas ? tRango::Celda(i, 0) : tRango::Celda(0, i);
            // Sizes of deleted lines are dropped and the rest are filed under their new number.
            // The column or row given as 0 is just a filler: in these two modes the band spans the
            // whole sheet.
            if (m.Mover_Rango(&r)) movidas.emplace(m.Filas ? r.Fila1 : r.Columna1, medida);
        }
        lineas = std::move(movidas);
    }

    std::map<uint32_t, tCelda> celdas;
    bool movida = false;
    for (const auto& [clave, celda] : hoja.Celdas) {
        tRango r = tRango::Celda(Fila_Clave(clave), Columna_Clave(clave));
        if (m.Mover_Rango(&r)) {
            const uint32_t nueva = Clave_Celda(r.Fila1, r.Columna1);
            // Records whether any cell really changes place. If none does and no formula on the
            // sheet changes, the map is not replaced and no total recalculation is asked for.
            movida |= nueva != clave;
            // every move but one down a band of columns keeps the cells' order: then each
            // lands at the end, in constant time
            celdas.emplace_hint(celdas.end(), nueva, celda);
            continue;
        }
        // Reached by deleted cells and by those pushed off the edge. In the second case a cell
        // that carries nothing but a format may go; one with a value or formula stops the
        // operation.
        movida = true;
        // an insertion that would push content off the sheet would lose it without a word
        if (Insertar && (!celda.Valor.Es_Vacio() || celda.Es_Formula())) {
            m_error = QStringLiteral("Cells that are not empty would be pushed off the sheet: delete or move "
                                     "their contents first.");
            return false;
        }
    }

    // Every formula of the book that reads this sheet follows the moved cells.
    auto ajustar = [&](int Hoja_Formula, QByteArray& Tokens) {
        const QByteArray nueva = Cambiar_Referencias_Formula(Tokens, [&](int Hoja_Ref, tRango* Rango) {
            // A reference without a sheet means the sheet of the formula that holds it. References
            // to other sheets answer true unchanged; for this one, false from Mover_Rango turns
            // the reference into #REF!.
            return (Hoja_Ref < 0 ? Hoja_Formula : Hoja_Ref) != h || m.Mover_Rango(Rango);
        });
        if (nueva == Tokens) return false;
        Tokens = nueva;
        return true;
    };
    for (auto& [clave, celda] : celdas)
        if (celda.Es_Formula()) movida |= ajustar(h, celda.Formula);
    // Formulas of other sheets do not move, but their references to this sheet may. Just the cells
    // whose tokens really changed are gathered and later written one by one.
    std::vector<std::tuple<int, uint32_t, tCelda>> otras;
    for (int i = 0; i < Hojas(); ++i) {
        if (i == h) continue;
        for (const auto& [clave, celda] : Hoja(i).Celdas) {
            if (!celda.Es_Formula()) continue;
            tCelda c = celda;
            if (ajustar(i, c.Formula)) otras.emplace_back(i, clave, std::move(c));
        }
    }

    QString nombre;
    if (Modo == dsFilas) nombre = Insertar ? QStringLiteral("Insert rows") : QStringLiteral("Delete rows");
    else if (Modo == dsColumnas) nombre = Insertar ? QStringLiteral("Insert columns") : QStringLiteral("Delete columns");
    else nombre = Insertar ? QStringLiteral("Insert cells") : QStringLiteral("Delete cells");
    ++m_silencio;
    Accion_Simple(nombre, [&] {
        Poner_Forma_Interna(h, forma);
        if (movida) Poner_Celdas_Interna(h, std::move(celdas));
        for (auto& [i, clave, c] : otras) Poner_Celda_Interna(i, clave, c);
    });
    --m_silencio;
    const tRango todo{0, 0, Max_Filas_Hoja - 1, Max_Columnas_Hoja - 1};
    // One signal for each affected sheet, however many of its formulas changed.
    QSet<int> avisadas{h};
    Q_EMIT Celdas_Cambiadas(h, todo);
    for (const auto& o : otras)
        if (!avisadas.contains(std::get<0>(o))) {
            avisadas.insert(std::get<0>(o));
            Q_EMIT Celdas_Cambiadas(std::get<0>(o), todo);
        }
    return true;
}

// Sorts the rows of the range by the values of one column, moving just the cells inside the range.
// Formulas are compared by their stored result.
bool tLibro::Ordenar(int h, const tRango& R, int Columna, bool Ascendente) {
    if (!Puede_Cambiar(h)) return false;
    if (!Rango_Valido(R) || Columna < R.Columna1 || Columna > R.Columna2) {
        m_error = QStringLiteral("The sort column lies outside the range.");
        return false;
    }
    // Merges belong to the form and would not travel with the rows, so a range that touches one is
    // refused.
    for (const tRango& m : Hoja(h).Forma.Combinadas)
        if (m.Se_Solapa(R)) {
            m_error = QStringLiteral("A range with merged cells cannot be sorted.");
            return false;
        }
    const int filas = R.Fila2 - R.Fila1 + 1;
    // After sorting, orden[i] is the old position of the row that goes to position i. The values
    // 3, 1, 2 in ascending order give 1, 2, 0.
    std::vector<int> orden(static_cast<size_t>(filas));
    for (int i = 0; i < filas; ++i) orden[size_t(i)] = i;
    std::vector<tValor> claves(static_cast<size_t>(filas));
    // texts compare without case and with accented letters beside their plain ones (e, é;
    // n, ñ), then by themselves, so "nu" < "Ñu" < "oca"
    std::vector<QString> plegados(static_cast<size_t>(filas));
    for (int i = 0; i < filas; ++i) {
        claves[size_t(i)] = Valor(h, R.Fila1 + i, Columna);
        if (claves[size_t(i)].Tipo != tTipoValor::Texto) continue;
        QString p;
        // Form D splits an accented letter into the plain letter and its mark, and the marks are
        // then skipped: "Ñu" becomes "Nu" and, with its case folded, "nu". Done once for each row,
        // as the sort compares each key many times.
        for (QChar c : claves[size_t(i)].Texto.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing) p += c;
        plegados[size_t(i)] = p.toCaseFolded();
    }
    // Values of different types are ranked by type: numbers, texts, booleans, errors. Descending
    // order reverses that ranking as well, except for blanks.
    auto clase = [](const tValor& v) {
        switch (v.Tipo) {
            case tTipoValor::Numero: return 0;
            case tTipoValor::Texto: return 1;
            case tTipoValor::Booleano: return 2;
            case tTipoValor::Error: return 3;
            default: return 4;
        }
    };
    // The sort is stable, so rows with equal keys keep their order. This lets a user sort by a
    // second column first and then by the main one.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        const tValor& x = claves[size_t(a)];
        const tValor& y = claves[size_t(b)];
        const int cx = clase(x), cy = clase(y);
        if (cx == 4 || cy == 4) return cx != 4 && cy == 4;  // blanks last either way
        int c;
        if (cx != cy) c = cx < cy ? -1 : 1;
        else if (cx == 1) {
            c = plegados[size_t(a)].compare(plegados[size_t(b)]);
            if (c == 0) c = x.Texto.compare(y.Texto, Qt::CaseInsensitive);
        }
        else if (cx == 3) c = x.Error < y.Error ? -1 : x.Error > y.Error ? 1 : 0;
        else c = x.Numero < y.Numero ? -1 : x.Numero > y.Numero ? 1 : 0;
        return Ascendente ? c < 0 : c > 0;
    });
    // the new content of every cell of the range, computed before anything changes
    std::vector<std::pair<uint32_t, tCelda>> cambios;
    for (int i = 0; i < filas; ++i) {
        const int destino = R.Fila1 + i, origen = R.Fila1 + orden[size_t(i)];
        for (int c = R.Columna1; c <= R.Columna2; ++c) {
            const tCelda* o = Celda(h, origen, c);
            tCelda n = o ? *o : tCelda();
            // Relative references move by the same number of rows as the formula, as in a copy: a
            // row going from 7 to 4 shifts them by -3. Formulas outside the range are not
            // adjusted.
            if (n.Es_Formula()) n.Formula = Desplazar_Formula(n.Formula, destino - origen, 0);
            cambios.emplace_back(Clave_Celda(destino, c), n);
        }
    }
    ++m_silencio;
    Accion_Simple(Ascendente ? QStringLiteral("Sort ascending") : QStringLiteral("Sort descending"), [&] {
        for (const auto& [clave, celda] : cambios) Poner_Celda_Interna(h, clave, celda);
    });
    --m_silencio;
    Q_EMIT Celdas_Cambiadas(h, R);
    return true;
}

// ------------------------------------------------------------------ the book as a whole

void tLibro::Vaciar() {
    m_hojas.clear();
    auto h = std::make_unique<tHoja>();
    h->Forma.Nombre = QStringLiteral("Sheet 1");
    h->Solo_Lectura = m_soloLectura;
    m_hojas.push_back(std::move(h));
    m_estilos.Limpiar(m_estiloDefecto);
    m_paleta = tPaleta();
    m_funciones.clear();
    m_hojaActiva = 0;
    m_pendientes.clear();
    m_recalculoTotal = false;
    Marcar_Dependencias_Sucias();
    m_deshacer.clear();
    m_rehacer.clear();
    Q_EMIT Hojas_Cambiadas();
    Q_EMIT Historia_Cambiada();
}

void tLibro::Poner_Fuente_Defecto(const QString& Fuente, int Tamano) {
    // Remembered apart from the style table so that Vaciar can start the next empty book with the
    // same font.
    m_estiloDefecto.Fuente = Fuente;
    m_estiloDefecto.Tamano = Tamano;
    // Changes just the font and size of style 0 and keeps its other attributes. Cells with a
    // different style are not altered, and the change is not recorded in the history.
    tEstiloCelda e = m_estilos.Estilo(0);
    e.Fuente = Fuente;
    e.Tamano = Tamano;
    m_estilos.Poner_Defecto(e);
    for (int h = 0; h < Hojas(); ++h) Q_EMIT Forma_Cambiada(h);
}

// Sets the flag on the book and on each of its sheets, since Puede_Cambiar looks at both.
void tLibro::Poner_Solo_Lectura(bool Valor) {
    m_soloLectura = Valor;
    for (auto& h : m_hojas) h->Solo_Lectura = Valor;
}

// Takes over the content of another book, such as one just loaded, and leaves this book's former
// content in Otro. Read-only state, default font and history limit remain this book's own.
void tLibro::Reemplazar(tLibro& Otro) {
    std::swap(m_hojas, Otro.m_hojas);
    std::swap(m_estilos, Otro.m_estilos);
    std::swap(m_paleta, Otro.m_paleta);
    std::swap(m_funciones, Otro.m_funciones);
    m_calculoAutomatico = Otro.m_calculoAutomatico;
    // The other book's active sheet is limited to the sheets that have just been taken over.
    m_hojaActiva = std::min(Otro.m_hojaActiva, Hojas() - 1);
    for (auto& h : m_hojas) h->Solo_Lectura = m_soloLectura;
    // Pending cells, dependencies and history all described the former content, so none may
    // survive the swap. Nothing is recalculated here: the formulas keep the results they came
    // with.
    m_pendientes.clear();
    m_recalculoTotal = false;
    Marcar_Dependencias_Sucias();
    m_deshacer.clear();
    m_rehacer.clear();
    Q_EMIT Hojas_Cambiadas();
    Q_EMIT Historia_Cambiada();
}

// Starts filling the book from a file. It has no sheets until Anadir_Hoja_Carga adds one, and no
// signals are sent, so the book should not be on show while it is in this state.
void tLibro::Empezar_Carga() {
    m_hojas.clear();
    m_estilos.Limpiar();
    m_paleta = tPaleta();
    m_funciones.clear();
    m_hojaActiva = 0;
}

// Returns the index of the sheet. The name is taken as the file gives it, without the checks of
// Anadir_Hoja, and nothing goes into the history.
int tLibro::Anadir_Hoja_Carga(const QString& Nombre) {
    auto h = std::make_unique<tHoja>();
    h->Forma.Nombre = Nombre;
    m_hojas.push_back(std::move(h));
    return Hojas() - 1;
}

// ------------------------------------------------------------------ calculation

void tLibro::Poner_Calculo_Automatico(bool Valor) {
    m_calculoAutomatico = Valor;
    // While calculation is manual the changed cells stay queued, so switching it on brings the
    // book up to date at once.
    if (Valor) Recalcular_Pendientes();
}

void tLibro::Recalcular_Pendientes() {
    // A total recalculation covers the formulas that the queued cells would lead to, so it takes
    // precedence and clears the queue itself.
    if (m_recalculoTotal) {
        Recalcular();
    } else if (!m_pendientes.isEmpty()) {
        // Taken out of the member before evaluating, so the queue is already empty for whatever is
        // added from then on. The clear() gives the moved-from vector a definite state.
        const auto pendientes = std::move(m_pendientes);
        m_pendientes.clear();
        Recalcular_Desde(pendientes);
    }
}

void tLibro::Recalcular() {
    m_recalculoTotal = false;
    QVector<std::pair<int, uint32_t>> todas;
    // Just the formulas are listed, in sheet and cell order; Evaluar finds the order in which they
    // have to be computed.
    for (int h = 0; h < Hojas(); ++h)
        for (const auto& [clave, celda] : Hoja(h).Celdas)
            if (celda.Es_Formula()) todas.append({h, clave});
    m_pendientes.clear();
    Evaluar(todas);
}

namespace {
// Packs sheet and cell into one number for the hash tables, with the sheet in the upper 32 bits:
// sheet 2 with key 5 is 2 * 4294967296 + 5 = 8589934597. Evaluar takes it apart again in the same
// way.
uint64_t Clave_Global(int h, uint32_t clave) { return uint64_t(uint32_t(h)) << 32 | clave; }
}  // namespace

// Builds the index from a cell to the formulas that read it. References to one cell go into a hash
// table and are found at once; ranges go into a list that has to be searched. =A1+SUM(B1:B9) adds
// one entry to each.
void tLibro::Construir_Dependencias() {
    m_dependencias.clear();
    m_dependenciasCelda.clear();
    for (int h = 0; h < Hojas(); ++h)
        for (const auto& [clave, celda] : Hoja(h).Celdas) {
            if (!celda.Es_Formula()) continue;
            for (const tReferencia& r : Referencias_Formula(celda.Formula)) {
                const int hr = r.Hoja < 0 ? h : r.Hoja;
                if (r.Rango.Es_Celda())
                    m_dependenciasCelda[Clave_Global(hr, Clave_Celda(r.Rango.Fila1, r.Rango.Columna1))].push_back({h, clave});
                else
                    m_dependencias.push_back({hr, r.Rango, h, clave});
            }
        }
    m_dependenciasValidas = true;
}

void tLibro::Recalcular_Desde(const QVector<std::pair<int, uint32_t>>& Cambiadas) {
    if (!m_dependenciasValidas) Construir_Dependencias();
    // Marks what has already been queued. Without it, formulas that read each other would be
    // queued without end and one reached by two paths would be listed twice.
    std::unordered_set<uint64_t> vistas;
    QVector<std::pair<int, uint32_t>> cola, formulas;
    for (const auto& c : Cambiadas)
        if (vistas.insert(Clave_Global(c.first, c.second)).second) cola.append(c);
    // The queue grows while it is walked: readers of a cell are added behind it, then the readers
    // of those. If A1 changes, with B1 =A1 and C1 =B1, the queue becomes A1, B1, C1 and the last
    // two are evaluated.
    for (int i = 0; i < cola.size(); ++i) {
        const auto [h, clave] = cola[i];
        // A queued cell may belong to a sheet that has been removed since.
        if (h >= Hojas()) continue;
        const tCelda* celda = Celda(h, Fila_Clave(clave), Columna_Clave(clave));
        if (celda && celda->Es_Formula()) formulas.append(cola[i]);
        auto siguiente = [&](const std::pair<int, uint32_t>& f) {
            if (vistas.insert(Clave_Global(f.first, f.second)).second) cola.append(f);
        };
        const auto it = m_dependenciasCelda.find(Clave_Global(h, clave));
        if (it != m_dependenciasCelda.end())
            for (const auto& f : it->second) siguiente(f);
        const int fila = Fila_Clave(clave), col = Columna_Clave(clave);
        for (const tDependencia& d : m_dependencias)
            if (d.Hoja == h && d.Rango.Contiene(fila, col)) siguiente({d.Hoja_Formula, d.Clave_Formula});
    }
    if (!formulas.isEmpty()) Evaluar(formulas);
}

void tLibro::Evaluar(const QVector<std::pair<int, uint32_t>>& Formulas) {
    // depth-first over the formulas to evaluate, without recursion (a column of 65,536 chained
    // formulas must not exhaust the stack); a formula met again while still open is a cycle
    std::unordered_map<uint64_t, uint8_t> estado;  // 0 pending, 1 open, 2 done, 3 circular
    estado.reserve(size_t(Formulas.size()) * 2);
    for (const auto& f : Formulas) estado[Clave_Global(f.first, f.second)] = 0;
    const tFuente fuente(*this);
    // Read once for the whole run, so that all formulas see the same moment. The serial number is
    // the day plus the fraction of it gone by: noon adds 43,200,000 / 86,400,000 = 0.5.
    const QDateTime ahora = QDateTime::currentDateTime();
    const double serieAhora = Serie_De_Fecha(ahora.date().year(), ahora.date().month(), ahora.date().day()) +
                              ahora.time().msecsSinceStartOfDay() / 86400000.0;
    // An inverted box for each sheet, with the first corner beyond the end and the second at -1.
    // The min and max in calcular then work from the first changed cell on, and a Fila2 still at
    // -1 means that the sheet had no changes.
    QVector<tRango> cambiadas(Hojas(), tRango{Max_Filas_Hoja, Max_Columnas_Hoja, -1, -1});

    // Lists the formulas of this run that a formula reads directly. Formulas outside the run are
    // left out, since their stored result is current as far as this calculation goes, and so are
    // cells with plain values.
    auto precedentes = [&](int h, uint32_t clave) {
        std::vector<uint64_t> p;
        const tCelda* c = Celda(h, Fila_Clave(clave), Columna_Clave(clave));
        if (!c) return p;
        for (const tReferencia& r : Referencias_Formula(c->Formula)) {
            const int hr = r.Hoja < 0 ? h : r.Hoja;
            if (hr < 0 || hr >= Hojas()) continue;
            const auto& celdas = Hoja(hr).Celdas;
            const auto fin = celdas.upper_bound(Clave_Celda(r.Rango.Fila2, r.Rango.Columna2));
            for (auto it = celdas.lower_bound(Clave_Celda(r.Rango.Fila1, r.Rango.Columna1)); it != fin; ++it) {
                const int col = Columna_Clave(it->first);
                if (col < r.Rango.Columna1 || col > r.Rango.Columna2 || !it->second.Es_Formula()) continue;
                const uint64_t g = Clave_Global(hr, it->first);
                if (estado.count(g)) p.push_back(g);
            }
        }
        return p;
    };
    // Stores the result of one formula. Its inputs must be settled first, because the evaluator
    // reads their stored values through fuente.
    auto calcular = [&](uint64_t g, bool circular) {
        const int h = int(g >> 32);
        const uint32_t clave = uint32_t(g);
        auto& celdas = m_hojas[size_t(h)]->Celdas;
        const auto it = celdas.find(clave);
        if (it == celdas.end()) return;
        tValor v;
        if (circular) v = tValor::De_Error(Error_Ref);
        else if (Formula_Evaluable(it->second.Formula)) v = Evaluar_Formula(it->second.Formula, fuente, h, serieAhora);
        else return;  // kept with its stored result
        // An unchanged result is not reported, which keeps the signalled area to cells whose value
        // is really different.
        if (it->second.Valor == v) return;
        it->second.Valor = v;
        tRango& r = cambiadas[h];
        const int f = Fila_Clave(clave), c = Columna_Clave(clave);
        r = {std::min(r.Fila1, f), std::min(r.Columna1, c), std::max(r.Fila2, f), std::max(r.Columna2, c)};
    };

    // One level of the walk: a formula, the formulas it reads and the next of them to look at. It
    // stands in for the stack frame that a recursive function would have.
    struct tMarco {
        uint64_t Nodo;
        std::vector<uint64_t> Siguientes;
        size_t Pos = 0;
    };
    std::vector<tMarco> pila;
    for (const auto& f : Formulas) {
        const uint64_t raiz = Clave_Global(f.first, f.second);
        // Already settled as the input of an earlier formula in the list.
        if (estado[raiz] != 0) continue;
        estado[raiz] = 1;
        pila.push_back({raiz, precedentes(f.first, f.second)});
        while (!pila.empty()) {
            tMarco& m = pila.back();
            if (m.Pos < m.Siguientes.size()) {
                // Pos must advance before the push_back below, which may move the stack's storage
                // and leave m dangling. That is also why the branch ends in continue without using
                // m again.
                const uint64_t s = m.Siguientes[m.Pos++];
                uint8_t& e = estado[s];
                if (e == 0) {
                    e = 1;
                    pila.push_back({s, precedentes(int(s >> 32), uint32_t(s))});
                } else if (e == 1) {
                    // every formula from s up to the top of the stack reads itself
                    for (auto it = pila.rbegin(); it != pila.rend(); ++it) {
                        // With A1 =B1 and B1 =A1, B1 finds A1 open: B1 and A1 are marked, and both
                        // receive the Error_Ref value. A formula that reads itself is the shortest
                        // case, where just the top of the stack is marked.
                        estado[it->Nodo] = 3;
                        if (it->Nodo == s) break;
                    }
                }
                continue;
            }
            // All inputs have been visited, so the formula can be computed. The walk thus stores
            // results from the inputs upwards, whatever order the list had.
            const uint64_t nodo = m.Nodo;
            uint8_t& e = estado[nodo];
            calcular(nodo, e == 3);
            e = e == 3 ? 3 : 2;
            pila.pop_back();
            // a formula that opened while its reader was already marked circular stays open
            // in the marking above; it is settled here once its own inputs are done
        }
    }
    // Signals go out once everything is computed, one for each sheet, with the box that encloses
    // its changed cells. They do not depend on m_silencio.
    for (int h = 0; h < cambiadas.size(); ++h)
        if (cambiadas[h].Fila2 >= 0) Q_EMIT Celdas_Cambiadas(h, cambiadas[h]);
}
