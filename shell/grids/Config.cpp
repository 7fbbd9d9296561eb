// The layout store: rows of BdConfig written and read for grid views, controls and toolbars.
#include "shell/grids/Config.h"

#include "data/ParamBd.h"
#include "data/TextoSql.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/GestorBarras.h"
#include "shell/grids/EditarConfig.h"
#include "shell/grids/FormConfig.h"
#include "shell/grids/InfocxGrid.h"

#include <QFileInfo>
#include <algorithm>
#include <QHash>
#include <QToolBar>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTextStream>
#include <functional>
#include <stdexcept>
#include <vector>

// Keeps component layouts as rows of BdConfig, keyed by user, window, named flag, component and
// layout name. The grid and control routines wrap their component as a tPieza, whose functions
// produce and apply the text, and work on the table through a tMarco; toolbars talk to their
// manager directly. Restoring the last layout first records the present one as the default when
// that is missing, outdated or forced, so this must happen before a stored text changes the
// component. A last layout that cannot be applied is reported and the default row is tried in its
// place.
Q_LOGGING_CATEGORY(lcLayouts, "tevo.grid.layouts", QtWarningMsg)

const char* const kErrorRestaurarConfig =
    "An error has occurred while restoring a configuration for the following table (its default configuration "
    "will be restored instead):\r\r%1";
const char* const kErrorRestaurarDefecto =
    "An error has occurred while restoring the default configuration for this table:\r\r%1";
const char* const kErrorRestaurarBarras =
    "An error has occurred while restoring the configuration for the toolbars of current module. The default "
    "configuration has been restored.";

namespace {

// Borrowed, not owned: set through Usar_Base_Datos_Config, and null until then, which makes
// Crear_Tabla_Config throw.
tBaseDatos* g_bd = nullptr;

// Names of the automatic rows, and part of their key: changing either text leaves the rows already
// stored unfound.
const QString kDefecto = QStringLiteral("Defecto");
const QString kUltima = QStringLiteral("Ultima");
// Localizar gives its values in this same order; the two must change together.
const QString kClave = QStringLiteral("pUsuario;sForm;fUsuario;sComponente;sNombre");
const QString kSeccionTreeList = QStringLiteral("[ConfigUsr]");

// What cannot be read is an error of its own, so that the reporter shows why.
class tErrorLayout : public std::runtime_error {
   public:
    // Restaurar reports an unreadable text by returning false; Aplicar_Fila turns that into this
    // exception so that it takes the same path as a database error.
    tErrorLayout() : std::runtime_error("The stored layout cannot be read for this component") {}
};

// One stored component: a view of a grid, a control or a bar manager.
struct tPieza {
    QString Nombre;
    // The number of columns or fields, stored as NumCampos. A last layout is applied only while
    // its stored count equals this one.
    int Tamano = 0;
    // When true, NumCampos is stored as 0 and the counts are not compared.
    bool Grafico = false;
    QString Titulo;
    // An empty result means there is nothing to store, and no row is written for it.
    std::function<QString()> Guardar;
    std::function<bool(const QString&)> Restaurar;  // false: unreadable, nothing changed
    std::function<void()> Ir_Primero;
    std::function<void()> Antes, Despues;  // around a restore of the last layout
};

// The live readings in order of construction, the outermost first. A local static, so it exists by
// the time the first reading registers itself.
std::vector<tLecturaConfig*>& Lecturas() {
    static std::vector<tLecturaConfig*> l;
    return l;
}
}  // namespace

// The table a reading of a user's window shares, opened when first needed; null when no
// reading of that window lives.
class tAccesoLecturaConfig {
   public:
    static std::shared_ptr<tTabla> Tabla(int Usuario, const QString& Form, const std::function<std::unique_ptr<tTabla>()>& Abrir) {
        // The first reading of the window: one nested in it shares its table.
        for (tLecturaConfig* l : Lecturas()) {
            // The window name is compared without case, as the row look-up does; otherwise two
            // spellings of one window would open two tables.
            if (l->m_usuario != Usuario || l->m_form.compare(Form, Qt::CaseInsensitive) != 0) continue;
            // Opened on first use and kept in the reading. If opening throws, the reading stays
            // without a table and the next operation tries again.
            if (!l->m_tabla) l->m_tabla = Abrir();
            return l->m_tabla;
        }
        return nullptr;
    }
};

tLecturaConfig::tLecturaConfig(int Usuario, const QString& Form) : m_usuario(Usuario), m_form(Form) {
    // The address itself is registered, so the object must stay where it was built until its
    // destructor takes it out.
    Lecturas().push_back(this);
}

tLecturaConfig::~tLecturaConfig() {
    auto& l = Lecturas();
    // Taken out before the table is closed, so that no new operation can find a reading that is
    // ending.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // A layout operation still under way keeps the table until it ends; otherwise it closes here.
    if (m_tabla && m_tabla.use_count() == 1) {
        // An exception leaving a destructor would end the program, so a failed close is only
        // logged.
        try {
            m_tabla->Close();
        } catch (const std::exception& e) {
            qCWarning(lcLayouts) << "layout table not closed:" << e.what();
        }
    }
}

namespace {
// The table the operation works on: the layout list window's while it exists (its state kept
// and given back), otherwise an object of its own opened here and closed at the end. Given a
// user and a window, the own table holds only their rows: every window's open and close restores
// and stores its layouts, and reading every stored layout of every window (tens of kilobytes
// each) each time cost more the more windows a user had arranged, over the network on a server.
class tMarco {
   public:
    tMarco() : tMarco(nullptr, QString()) {}
    // The user travels as a pointer so that null can mean the whole table. It points to a
    // parameter and is used only while the constructor runs.
    tMarco(int Usuario, const QString& Form) : tMarco(&Usuario, Form) {}
    tMarco(const tMarco&) = delete;
    tMarco& operator=(const tMarco&) = delete;
    ~tMarco() {
        try {
            if (m_propia) {
                // A row still in edit or insert here was left by an operation that failed half
                // way; it is discarded rather than stored incomplete.
                if (m_propia->State() == dsEdit || m_propia->State() == dsInsert) m_propia->Cancel();
                m_propia->Close();
            } else if (m_compartida) {
                // Left open for the next operation of the same reading; a row left half written
                // by a failure is dropped, as the table's close would drop it.
                if (m_compartida->State() == dsEdit || m_compartida->State() == dsInsert) m_compartida->Cancel();
            } else if (m_param.Dataset) {
                // The table belongs to the list window, so it is neither closed nor cancelled
                // here: only the state saved by the constructor goes back.
                Restaurar_Param_Bd(*m_t, m_param);
                // The work ran on the whole table: the list's count and commands were set for
                // every row of it, and follow the list's own filter again.
                if (TFormConfig* f = TFormConfig::Activo(); f && f->TblConfig == m_t) f->Habilitar_Acciones(-1);
            }
        } catch (const std::exception& e) {
            qCWarning(lcLayouts) << "layout table not put back:" << e.what();
        }
    }
    tTabla& T() { return *m_t; }
    bool Solo_Lectura() const { return m_solo_lectura; }

   private:
    tMarco(const int* Usuario, const QString& Form) {
        TFormConfig* f = TFormConfig::Activo();
        if (f && f->TblConfig) {
            // The list window's table comes first, even when a reading of the same window lives,
            // so that the list and the operation work on the same rows.
            m_t = f->TblConfig;
            Guardar_Param_Bd(m_t, m_param);
            m_t->CheckBrowseMode();
            // The list's filter can hide the automatic rows (Restaurar_Config_Grabada shows named
            // ones only), and a row hidden from Localizar would be taken as missing and added
            // again.
            m_t->SetFiltered(false);
            if (!m_t->Active()) m_t->Open();
        } else {
            const auto abrir = [&] {
                std::unique_ptr<tTabla> t = Crear_Tabla_Config();
                if (Usuario) {
                    // Compared as the look-up compares them (and as the key's index holds them),
                    // so that no stored row it would find is left out and a second one written.
                    t->SetFilter(QStringLiteral("pUsuario = %1 and sForm COLLATE TEVO_NOCASE = %2 COLLATE TEVO_NOCASE")
                                     .arg(*Usuario)
                                     .arg(Literal_Sql(Form)));
                    t->SetFiltered(true);
                }
                t->Open();
                return t;
            };
            // Without a user the whole table is wanted, which a reading's filtered table cannot
            // give, so that case goes straight to a table of its own.
            if (Usuario) m_compartida = tAccesoLecturaConfig::Tabla(*Usuario, Form, abrir);
            if (m_compartida) {
                m_t = m_compartida.get();
                if (!m_t->Active()) m_t->Open();
            } else {
                m_propia = abrir();
                m_t = m_propia.get();
            }
        }
        // Worked out once per operation. The writing routines test it before they touch a row,
        // while Restaurar_Ultima can still read and apply layouts from a store that cannot be
        // written.
        m_solo_lectura = Tabla_Config_Solo_Lectura(*m_t);
    }

    std::unique_ptr<tTabla> m_propia;
    std::shared_ptr<tTabla> m_compartida;
    tTabla* m_t = nullptr;
    trParamBd m_param;
    bool m_solo_lectura = false;
};

// Moves the table to the row as a side effect: callers edit or read the current row straight after
// a true result.
bool Localizar(tTabla& T, int Usuario, const QString& Form, bool Nombrada, const QString& Componente,
               const QString& Nombre) {
    return T.Locate(kClave, {Usuario, Form, Nombrada, Componente, Nombre}, loCaseInsensitive);
}

// Leaves the row in insert state, not yet stored; Escribir_Texto then posts or cancels it. The
// false fUsuario marks it as an automatic layout, the kind Borrar_Configuraciones_Automaticas
// deletes.
void Nueva_Fila(tTabla& T, int Usuario, const QString& Form, const QString& Componente, const QString& Nombre,
                int Num_Campos) {
    T.Append();
    T.FieldByName(QStringLiteral("pUsuario")).SetValue(Usuario);
    T.FieldByName(QStringLiteral("NumCampos")).SetValue(Num_Campos);
    T.FieldByName(QStringLiteral("sForm")).SetValue(Form);
    T.FieldByName(QStringLiteral("fUsuario")).SetValue(false);
    T.FieldByName(QStringLiteral("fBorrar")).SetValue(false);
    T.FieldByName(QStringLiteral("sComponente")).SetValue(Componente);
    T.FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
}

// The text into bConfig and post; an empty text (nothing to store) cancels the row.
void Escribir_Texto(tTabla& T, const QString& Texto) {
    if (Texto.isEmpty()) {
        T.Cancel();
        return;
    }
    T.FieldByName(QStringLiteral("bConfig")).SetValue(Texto.toUtf8());
    T.Post();
}

// The counterpart of Escribir_Texto: bConfig holds UTF-8 bytes, so accents in captions and field
// names survive.
QString Texto_Fila(tTabla& T) { return QString::fromUtf8(T.FieldByName(QStringLiteral("bConfig")).Value().toByteArray()); }

// Applies the current row's text; an empty one applies nothing. Raises when it cannot be read.
void Aplicar_Fila(tTabla& T, const tPieza& P) {
    const QString texto = Texto_Fila(T);
    if (texto.isEmpty()) return;
    if (!P.Restaurar(texto)) throw tErrorLayout();
}

void Informar(const std::exception& E, const QString& Mensaje) { Control_Excepciones().Tratar_Excepcion(E, Mensaje); }

// Errors end here with a message, so one bad default does not keep Restaurar_Ultima from the
// remaining pieces. With no default row the component stays as it is.
void Aplicar_Defecto(tTabla& T, const tPieza& P, int Usuario, const QString& Form) {
    try {
        if (Localizar(T, Usuario, Form, false, P.Nombre, kDefecto)) Aplicar_Fila(T, P);
    } catch (const std::exception& e) {
        Informar(e, QString::fromLatin1(kErrorRestaurarDefecto).arg(P.Titulo));
    }
}

// Records the present layout as the default. An existing row is kept unless forced or its column
// count has changed: a default stored with 8 columns is written again once the view has 9.
void Defecto(tMarco& M, const std::vector<tPieza>& Piezas, bool Forzar, int Usuario, const QString& Form) {
    if (M.Solo_Lectura()) return;
    tTabla& t = M.T();
    for (const tPieza& p : Piezas) {
        const int tamano = p.Grafico ? 0 : p.Tamano;
        if (Localizar(t, Usuario, Form, false, p.Nombre, kDefecto)) {
            if (!Forzar && (p.Grafico || t.FieldByName(QStringLiteral("NumCampos")).AsInteger() == p.Tamano)) continue;
            t.Edit();
            t.FieldByName(QStringLiteral("NumCampos")).SetValue(tamano);
        } else {
            Nueva_Fila(t, Usuario, Form, p.Nombre, kDefecto, tamano);
        }
        // An empty text cancels the row, and with it the NumCampos just set above, so an existing
        // default stays whole.
        Escribir_Texto(t, p.Guardar());
    }
}

// Stores the present layout over the previous last one, adding the row the first time.
void Ultima(tMarco& M, const std::vector<tPieza>& Piezas, int Usuario, const QString& Form) {
    if (M.Solo_Lectura()) return;
    tTabla& t = M.T();
    for (const tPieza& p : Piezas) {
        // Asked for before the row is touched, so a component with nothing to store keeps its
        // earlier last layout.
        const QString texto = p.Guardar();
        if (texto.isEmpty()) continue;
        if (Localizar(t, Usuario, Form, false, p.Nombre, kUltima)) {
            t.Edit();
            // Never lowered: after columns were removed the default keeps being applied until a reset.
            if (!p.Grafico && t.FieldByName(QStringLiteral("NumCampos")).AsInteger() < p.Tamano)
                t.FieldByName(QStringLiteral("NumCampos")).SetValue(p.Tamano);
        } else {
            Nueva_Fila(t, Usuario, Form, p.Nombre, kUltima, p.Grafico ? 0 : p.Tamano);
        }
        Escribir_Texto(t, texto);
    }
}

// With 8 columns stored and 9 in the view, the last layout is passed over and the default, just
// renewed by Defecto, is applied. A component without a last row is left as it stands.
void Restaurar_Ultima(tMarco& M, const std::vector<tPieza>& Piezas, bool Forzar, int Usuario, const QString& Form) {
    // Must come first: the default is taken from the component as it is now, and after a restore
    // it would record the user's arrangement instead.
    Defecto(M, Piezas, Forzar, Usuario, Form);
    tTabla& t = M.T();
    for (const tPieza& p : Piezas) {
        // Wraps the fallback to the default too, so the view is cut from its data once even when
        // two texts are tried.
        if (p.Antes) p.Antes();
        try {
            if (Localizar(t, Usuario, Form, false, p.Nombre, kUltima)) {
                if (p.Grafico || t.FieldByName(QStringLiteral("NumCampos")).AsInteger() == p.Tamano) {
                    try {
                        Aplicar_Fila(t, p);
                    } catch (const std::exception& e) {
                        Informar(e, QString::fromLatin1(kErrorRestaurarConfig).arg(p.Titulo));
                        Aplicar_Defecto(t, p, Usuario, Form);
                    }
                } else {
                    Aplicar_Defecto(t, p, Usuario, Form);
                }
            }
        } catch (...) {
            // Runs on the way out of a failure as well; otherwise the view would stay without its
            // data source and its multiple selection.
            if (p.Despues) p.Despues();
            throw;
        }
        if (p.Despues) p.Despues();
    }
}

// The title shown in error messages: the level's caption, then the grid's, then the object name,
// whichever is the first not empty.
QString Caption_Nivel(tVistaGrid* V) {
    tGrid* g = V->Grid();
    if (g)
        for (int i = 0; i < g->LevelCount(); ++i)
            if (g->Levels(i)->GridView() == V && !g->Levels(i)->Caption().isEmpty()) return g->Levels(i)->Caption();
    if (g && Info_Grid(g) && !Info_Grid(g)->Caption.isEmpty()) return Info_Grid(g)->Caption;
    return V->objectName();
}

// The functions hold the bare view pointer, so a piece must not outlive its view.
tPieza Pieza_Vista(tVistaGrid* V) {
    tPieza p;
    p.Nombre = V->objectName();
    p.Tamano = V->ColumnCount();
    p.Titulo = Caption_Nivel(V);
    p.Guardar = [V]() { return Guardar_Layout_Vista(V); };
    p.Restaurar = [V](const QString& T) { return Restaurar_Layout_Vista(V, T); };
    p.Ir_Primero = [V]() {
        // An empty view has no row 0 to focus.
        if (V->RowCount() > 0) V->SetFocusedRow(0);
    };
    // A restore with several records selected would select again at every moved column, and a
    // view bound to its data would read or sort its rows again at every restored column, sort
    // and filter: it is cut from its data source for the restore and bound again once, after it.
    auto multiple = std::make_shared<bool>(false);
    // Antes and Despues are separate functions and get copied with the piece; the shared pointers
    // give the copies one common state. The QPointer turns null if the data source is destroyed
    // meanwhile, and then nothing is bound again.
    auto fuente = std::make_shared<QPointer<tFuenteDatos>>();
    p.Antes = [V, multiple, fuente]() {
        *multiple = V->MultiSelect();
        if (*multiple) V->SetMultiSelect(false);
        *fuente = V->DataController()->DataSource();
        if (*fuente) V->SetDataSource(nullptr);
    };
    p.Despues = [V, multiple, fuente]() {
        if (*multiple) V->SetMultiSelect(true);
        if (*fuente) V->SetDataSource(*fuente);
    };
    return p;
}

// Each view of the grid gets a piece, and so a row, under its own object name; views of one window
// need different names to keep their layouts apart.
std::vector<tPieza> Piezas_Grid(tGrid* G) {
    std::vector<tPieza> v;
    for (int i = 0; i < G->ViewCount(); ++i) v.push_back(Pieza_Vista(G->Views(i)));
    return v;
}

// The tree list's text: its own layout, then the section of its user options.
tPieza Pieza_Control(tControlConfig* C) {
    tPieza p;
    QWidget* w = C->Widget_Config();
    p.Nombre = w->objectName();
    p.Tamano = C->Num_Campos_Config();
    p.Titulo = Titulo_Info_Grid(w);
    p.Guardar = [C]() -> QString {
        QString t = C->Guardar_Layout_Config();
        // An empty text is returned as it is: with the options section added it would look like a
        // layout worth storing.
        if (t.isEmpty() || !C->Es_TreeList()) return t;
        // The section is later found by the line break before its heading, so one must be there.
        if (!t.endsWith(QLatin1Char('\n'))) t += QLatin1Char('\n');
        return t + Guardar_Opciones_TreeList(C->Opciones_TreeList());
    };
    p.Restaurar = [C](const QString& T) -> bool {
        if (!C->Es_TreeList()) return C->Restaurar_Layout_Config(T);
        // Searched from the end, since the section was added last. In
        // "A=1\n[ConfigUsr]\nHeaders=1\n" the match is at 3: the control gets "A=1\n" and the
        // options reader gets the text from position 4.
        const int k = T.lastIndexOf(QLatin1Char('\n') + kSeccionTreeList);
        const QString propio = k >= 0 ? T.left(k + 1) : T;
        if (!C->Restaurar_Layout_Config(propio)) return false;
        C->Quitar_Vista_Previa();
        // Reached only when the control accepted its own part. A text without the section gives an
        // empty string, and so the default values of tOpcionesTreeList.
        C->Aplicar_Opciones_TreeList(Leer_Opciones_TreeList(k >= 0 ? T.mid(k + 1) : QString()));
        return true;
    };
    p.Ir_Primero = [C]() { C->Ir_Primero_Config(); };
    return p;
}

// The piece a single-layout routine works on: a grid's active view, or the control.
bool Pieza_Activa(QWidget* Control, tPieza& P) {
    if (auto* g = qobject_cast<tGrid*>(Control)) {
        if (!g->ActiveView()) return false;
        P = Pieza_Vista(g->ActiveView());
        return true;
    }
    if (auto* c = dynamic_cast<tControlConfig*>(Control)) {
        P = Pieza_Control(c);
        return true;
    }
    return false;
}

// Stored text helpers for views.
QJsonObject Leer_Objeto(const QString& Texto, bool& Ok) {
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(Texto.toUtf8(), &e);
    // Valid JSON that is not an object, such as an array, is refused too, because callers look
    // values up by name.
    Ok = e.error == QJsonParseError::NoError && d.isObject();
    return Ok ? d.object() : QJsonObject();
}

const char* const kPropiedades = "Propiedades";

// V is changed only on success. A missing key or another type returns false, so a text stored
// without that option leaves the view's own setting alone.
bool Bool_Opcion(const QJsonObject& O, const char* K, bool& V) {
    const QJsonValue j = O.value(QLatin1String(K));
    if (!j.isBool()) return false;
    V = j.toBool();
    return true;
}

bool Entero_Opcion(const QJsonObject& O, const char* K, int Min, int Max, int& V) {
    const QJsonValue j = O.value(QLatin1String(K));
    if (!j.isDouble()) return false;
    // JSON numbers arrive as doubles. The range is tested before the conversion to int, which is
    // undefined for a value that does not fit; 2.5 becomes 2, differs from the original and is
    // refused.
    const double d = j.toDouble();
    if (d < Min || d > Max || d != double(int(d))) return false;
    V = int(d);
    return true;
}

// Null when the view belongs to no grid or is not the view of one of its levels; callers must test
// for it.
tNivelGrid* Nivel_Vista(tVistaGrid* V) {
    tGrid* g = V->Grid();
    if (!g) return nullptr;
    for (int i = 0; i < g->LevelCount(); ++i)
        if (g->Levels(i)->GridView() == V) return g->Levels(i);
    return nullptr;
}

}  // namespace

void Usar_Base_Datos_Config(tBaseDatos* Bd) { g_bd = Bd; }
tBaseDatos* Base_Datos_Config() { return g_bd; }

std::unique_ptr<tTabla> Crear_Tabla_Config() {
    if (!g_bd) throw std::runtime_error("The layouts' database is not open");
    auto t = std::make_unique<tTabla>(*g_bd, QStringLiteral("TblConfig"));
    t->TableName = QStringLiteral("BdConfig");
    return t;
}

// Answers true when in doubt, so that a store which may not be written is read but not changed.
bool Tabla_Config_Solo_Lectura(tTabla& Tabla) {
    if (Tabla.ReadOnly) return true;
    tBaseDatos* bd = Tabla.Database();
    if (!bd) return true;
    try {
        if (bd->Motor() == tMotor::Sqlite) {
            // A connection can refuse writes although its file allows them, so the connection is
            // asked first and the file after.
            if (bd->Conexion().Valor(QStringLiteral("PRAGMA query_only")).toInt() != 0) return true;
            const QFileInfo f(bd->Fichero_Local());
            // A database with no file on disk counts as writable here.
            return f.exists() && !f.isWritable();
        }
        // The engines other than SQLite are asked with PostgreSQL's functions, in one query that
        // covers the transaction's mode and the user's rights on the table.
        return !bd->Conexion()
                    .Valor(QStringLiteral("SELECT current_setting('transaction_read_only') = 'off' AND "
                                          "has_table_privilege('bdconfig', 'INSERT, UPDATE')"))
                    .toBool();
    } catch (const std::exception& e) {
        qCWarning(lcLayouts) << "cannot tell whether the layouts may be written:" << e.what();
        return true;
    }
}

// The result is part of the key (sForm): renaming a form's object leaves its stored layouts
// unfound. The search starts at the parent, so a base form given as Componente is not taken for
// its own container. With none around it the top window's name is used, and a null component gives
// an empty name.
QString Nombre_Form_Config(const QWidget* Componente) {
    for (const QWidget* w = Componente ? Componente->parentWidget() : nullptr; w; w = w->parentWidget())
        if (Form_Base(const_cast<QWidget*>(w))) return w->objectName();
    return Componente && Componente->window() ? Componente->window()->objectName() : QString();
}

void Borrar_Configuraciones_Automaticas(int Usuario) {
    try {
        std::unique_ptr<tTabla> t = Crear_Tabla_Config();
        // User 0 stands for the automatic layouts of every user. Named layouts have fUsuario set
        // and stay out of the filter, so the loop below cannot reach them.
        t->SetFilter(Usuario != 0 ? QStringLiteral("(pUsuario = %1) and not fUsuario").arg(Usuario)
                                  : QStringLiteral("not fUsuario"));
        t->SetFiltered(true);
        t->Open();
        t->First();
        while (!t->IsEmpty()) t->Delete();
        t->Close();
    } catch (const std::exception& e) {
        qCWarning(lcLayouts) << "automatic layouts not deleted:" << e.what();
    }
}

// The window name is worked out once, for both the table's filter and the row key; if they
// differed, Localizar would miss rows that exist.
void Guardar_Config_Defecto(tGrid* Grid, bool Forzar, int Usuario) {
    const QString form = Nombre_Form_Config(Grid);
    tMarco m(Usuario, form);
    Defecto(m, Piezas_Grid(Grid), Forzar, Usuario, form);
}

void Guardar_Config_Defecto(tControlConfig* Control, bool Forzar, int Usuario) {
    const QString form = Nombre_Form_Config(Control->Widget_Config());
    tMarco m(Usuario, form);
    Defecto(m, {Pieza_Control(Control)}, Forzar, Usuario, form);
}

void Guardar_Config_Ultima(tGrid* Grid, int Usuario) {
    const QString form = Nombre_Form_Config(Grid);
    tMarco m(Usuario, form);
    Ultima(m, Piezas_Grid(Grid), Usuario, form);
}

void Guardar_Config_Ultima(tControlConfig* Control, int Usuario) {
    const QString form = Nombre_Form_Config(Control->Widget_Config());
    tMarco m(Usuario, form);
    Ultima(m, {Pieza_Control(Control)}, Usuario, form);
}

// Works on every view of the grid, not just the active one. Forzar goes to Defecto and renews the
// default from the present layout before the last one is applied.
void Restaurar_Config_Ultima(tGrid* Grid, bool Forzar, int Usuario) {
    const QString form = Nombre_Form_Config(Grid);
    tMarco m(Usuario, form);
    Restaurar_Ultima(m, Piezas_Grid(Grid), Forzar, Usuario, form);
}

void Restaurar_Config_Ultima(tControlConfig* Control, bool Forzar, int Usuario) {
    const QString form = Nombre_Form_Config(Control->Widget_Config());
    tMarco m(Usuario, form);
    Restaurar_Ultima(m, {Pieza_Control(Control)}, Forzar, Usuario, form);
}

// Applies the default to the active view or the control alone; the stored last layout is not
// changed here. A read-only store or a missing default leaves the component as it is.
void Restaurar_Config_Defecto(QWidget* Control, int Usuario) {
    tPieza p;
    if (!Pieza_Activa(Control, p)) return;
    const QString form = Nombre_Form_Config(Control);
    tMarco m(Usuario, form);
    if (m.Solo_Lectura()) return;
    tTabla& t = m.T();
    if (!Localizar(t, Usuario, form, false, p.Nombre, kDefecto)) return;
    try {
        Aplicar_Fila(t, p);
    } catch (const std::exception& e) {
        Informar(e, QString::fromLatin1(kErrorRestaurarDefecto).arg(p.Titulo));
        return;
    }
    // The layout is already applied at this point, so a failure to move to the first record is
    // ignored rather than shown as a failed restore.
    try {
        p.Ir_Primero();
    } catch (const std::exception&) {
    }
}

void Guardar_Config_Con_Nombre(QWidget* Control, int Usuario) {
    tPieza p;
    if (!Pieza_Activa(Control, p)) return;
    // Opened without user or window, so the dialog gets the whole table instead of one window's
    // automatic rows.
    tMarco m;
    if (m.Solo_Lectura()) return;
    tTabla& t = m.T();
    // Declared after the marco so that it is destroyed first: its data source points to the
    // marco's table and must be gone before that table closes.
    TFormEditarConfig dialogo(Control->window());
    dialogo.Ds->SetDataSet(&t);
    if (!dialogo.Editar_Config(TFormEditarConfig::mcGuardar, Nombre_Form_Config(Control), p.Nombre, Usuario)) return;
    const QString texto = p.Guardar();
    // Edits whatever row is current, so Editar_Config must return true with the table on the row
    // the user chose.
    t.Edit();
    t.FieldByName(QStringLiteral("pUsuario")).SetValue(Usuario);
    t.FieldByName(QStringLiteral("bConfig")).SetValue(texto.toUtf8());
    t.Post();
}

void Restaurar_Config_Grabada(QWidget* Control, int Usuario) {
    tPieza p;
    if (!Pieza_Activa(Control, p)) return;
    const QString form = Nombre_Form_Config(Control);
    auto lista = std::make_unique<TFormConfig>(nullptr, Usuario);
    // The list owns this table; the reference is valid only while lista lives.
    tTabla& t = *lista->TblConfig;
    // Closes the list's table and takes its filter off on whichever path leaves the routine.
    // Declared after lista, it runs while the list still exists.
    struct tFin {
        TFormConfig* L;
        ~tFin() {
            try {
                L->TblConfig->Close();
                L->TblConfig->SetFiltered(false);
            } catch (const std::exception& e) {
                qCWarning(lcLayouts) << "layout list not closed:" << e.what();
            }
        }
    } fin{lista.get()};
    if (Tabla_Config_Solo_Lectura(t)) return;
    // Shows the user's named layouts for this component of this window, without those marked
    // fBorrar. The two texts go in with one arg call, so a "%3" inside the window's name is not
    // mistaken for a place to fill.
    t.SetFilter(QStringLiteral("pUsuario = %1 and sForm = %2 and sComponente = %3 and fUsuario and not fBorrar")
                    .arg(Usuario)
                    .arg(Literal_Sql(form), Literal_Sql(p.Nombre)));
    t.SetFiltered(true);
    t.Open();
    const QString caption = QStringLiteral("Table configurations: %1").arg(p.Titulo);
    lista->setWindowTitle(caption);
    Marcar_Texto_Programa(lista.get());
    Asignar_Titulo_Info_Grid(lista->cxGrid, caption);
    // Accepting leaves the table on the chosen row, which Aplicar_Fila reads below. An empty list
    // can be accepted too, and there is then nothing to apply.
    if (lista->exec() != QDialog::Accepted || t.IsEmpty()) return;
    try {
        Aplicar_Fila(t, p);
        try {
            p.Ir_Primero();
        } catch (const std::exception&) {
        }
    } catch (const std::exception& e) {
        Informar(e, QString::fromLatin1(kErrorRestaurarConfig).arg(caption));
        // The list's filter lets only named rows through and the default is an automatic one, so
        // the default is looked for through a marco, which works without that filter. It ends with
        // this block, before fin closes the list's table.
        tMarco m(Usuario, form);
        try {
            if (Localizar(m.T(), Usuario, form, false, p.Nombre, kDefecto)) Aplicar_Fila(m.T(), p);
        } catch (const std::exception& e2) {
            Informar(e2, QString::fromLatin1(kErrorRestaurarDefecto).arg(caption));
        }
    }
}

// ---- Toolbars ----

void Guardar_Config_Barras_Defecto(tGestorBarras* Gestor, bool Forzar, int Usuario) {
    const QString form = Gestor->Ventana()->objectName();
    tMarco m(Usuario, form);
    if (m.Solo_Lectura()) return;
    tTabla& t = m.T();
    // Unlike the grids, a changed item count does not renew the toolbars' default.
    if (Localizar(t, Usuario, form, false, Gestor->objectName(), kDefecto)) {
        // The default is left alone unless forced, even when the number of items differs.
        if (!Forzar) return;
        t.Edit();
        t.FieldByName(QStringLiteral("NumCampos")).SetValue(Gestor->Num_Items());
    } else {
        Nueva_Fila(t, Usuario, form, Gestor->objectName(), kDefecto, Gestor->Num_Items());
    }
    Escribir_Texto(t, Gestor->Guardar_Layout());
}

void Guardar_Config_Barras_Ultima(tGestorBarras* Gestor, int Usuario) {
    const QString form = Gestor->Ventana()->objectName();
    tMarco m(Usuario, form);
    if (m.Solo_Lectura()) return;
    tTabla& t = m.T();
    const QString texto = Gestor->Guardar_Layout();
    // Left before the look-up, so a manager with nothing to store keeps its earlier last layout.
    if (texto.isEmpty()) return;
    if (Localizar(t, Usuario, form, false, Gestor->objectName(), kUltima)) {
        t.Edit();
        // Only ever raised, as for the grids: with 12 stored and 10 items now it stays 12.
        if (t.FieldByName(QStringLiteral("NumCampos")).AsInteger() < Gestor->Num_Items())
            t.FieldByName(QStringLiteral("NumCampos")).SetValue(Gestor->Num_Items());
    } else {
        Nueva_Fila(t, Usuario, form, Gestor->objectName(), kUltima, Gestor->Num_Items());
    }
    Escribir_Texto(t, texto);
}

void Restaurar_Config_Barras_Ultima(tGestorBarras* Gestor, bool Forzar, int Usuario) {
    // Comes before the restore so that a missing default is taken from the bars as the program
    // built them. Its marco has already ended when the one below opens.
    Guardar_Config_Barras_Defecto(Gestor, Forzar, Usuario);
    const QString form = Gestor->Ventana()->objectName();
    tMarco m(Usuario, form);
    tTabla& t = m.T();
    if (!Localizar(t, Usuario, form, false, Gestor->objectName(), kUltima)) {
        // With no stored layout the bars keep their present titles, and those are the ones
        // recorded.
        Guardar_Titulos_Barras(Gestor);
        return;
    }
    const QString texto = Texto_Fila(t);
    if (texto.isEmpty()) return;
    if (Gestor->Restaurar_Layout(texto)) {
        Guardar_Titulos_Barras(Gestor);
        return;
    }
    // The manager reports failure by returning false, while Informar needs an exception; this
    // object serves both messages below.
    const tErrorLayout error;
    Informar(error, QString::fromLatin1(kErrorRestaurarBarras));
    if (!Localizar(t, Usuario, form, false, Gestor->objectName(), kDefecto)) return;
    const QString defecto = Texto_Fila(t);
    if (defecto.isEmpty()) return;
    // The titles are recorded only after a restore that worked, since a layout may change them. If
    // the default fails as well there is nothing further to try, and the user is told again.
    if (Gestor->Restaurar_Layout(defecto))
        Guardar_Titulos_Barras(Gestor);
    else
        Informar(error, QString::fromLatin1(kErrorRestaurarBarras));
}

// Writes the current titles into the manager's Estado_Inicial. Keys go by position: window F and
// manager B give "F.B.Bar0" for the first bar, so the order of Barras() decides which title
// belongs to which key.
void Guardar_Titulos_Barras(tGestorBarras* Gestor) {
    const QString form = Gestor->Ventana()->objectName();
    const QList<QToolBar*> barras = Gestor->Barras();
    for (int n = 0; n < barras.size(); ++n)
        Gestor->Estado_Inicial[QStringLiteral("%1.%2.Bar%3").arg(form, Gestor->objectName()).arg(n)]
                              [QStringLiteral("Caption")] = barras.at(n)->windowTitle();
}

// ---- The tree list's section ----

QString Guardar_Opciones_TreeList(const tOpcionesTreeList& O) {
    // Writes one "name=value" line per option under the section heading. The names must match
    // those in Leer_Opciones_TreeList, which ignores a name it does not know without any message.
    QString s;
    QTextStream t(&s);
    const auto b = [](bool V) { return V ? QStringLiteral("1") : QStringLiteral("0"); };
    t << kSeccionTreeList << '\n';
    t << "CellAutoHeight=" << b(O.CellAutoHeight) << '\n';
    t << "CellTextMaxLineCount=" << O.CellTextMaxLineCount << '\n';
    t << "ColumnAutoWidth=" << b(O.ColumnAutoWidth) << '\n';
    t << "CellSelect=" << b(O.CellSelect) << '\n';
    t << "GridLines=" << O.GridLines << '\n';
    t << "Headers=" << b(O.Headers) << '\n';
    t << "Footer=" << b(O.Footer) << '\n';
    t << "CellEndEllipsis=" << b(O.CellEndEllipsis) << '\n';
    t << "Indicator=" << b(O.Indicator) << '\n';
    t << "CellHints=" << b(O.CellHints) << '\n';
    t << "PreviewField=" << O.PreviewField << '\n';
    // Left out when there is no preview field; the reader then keeps the default line count.
    if (!O.PreviewField.isEmpty()) t << "PreviewMaxLineCount=" << O.PreviewMaxLineCount << '\n';
    t << "SummaryIgnoreNulls=" << b(O.SummaryIgnoreNulls) << '\n';
    t << "InvertSelect=" << b(O.InvertSelect) << '\n';
    t.flush();
    return s;
}

tOpcionesTreeList Leer_Opciones_TreeList(const QString& Texto) {
    QHash<QString, QString> claves;
    // Lines before the heading or under another one are ignored, so a text that holds other
    // sections does no harm.
    bool en_seccion = false;
    for (const QString& linea0 : Texto.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return of texts with Windows line ends.
        const QString linea = linea0.trimmed();
        if (linea.startsWith(QLatin1Char('['))) {
            en_seccion = linea == kSeccionTreeList;
            continue;
        }
        // Split at the first "=", so a value may contain more of them. A line that begins with "="
        // has no name and is skipped; of a repeated name the last line counts.
        const int k = linea.indexOf(QLatin1Char('='));
        if (en_seccion && k > 0) claves.insert(linea.left(k), linea.mid(k + 1));
    }
    tOpcionesTreeList o;
    // Anything but "1" or "0", a missing key included, leaves the default value in place.
    const auto b = [&claves](const char* K, bool& V) {
        const QString v = claves.value(QLatin1String(K));
        if (v == QLatin1String("1"))
            V = true;
        else if (v == QLatin1String("0"))
            V = false;
    };
    // A missing key reads as an empty text, which fails the conversion; that and a number out of
    // range keep the default. GridLines=7 is therefore ignored, as its range ends at 3.
    const auto e = [&claves](const char* K, int& V, int Min, int Max) {
        bool ok = false;
        const int n = claves.value(QLatin1String(K)).toInt(&ok);
        if (ok && n >= Min && n <= Max) V = n;
    };
    b("CellAutoHeight", o.CellAutoHeight);
    e("CellTextMaxLineCount", o.CellTextMaxLineCount, 0, 1000);
    b("ColumnAutoWidth", o.ColumnAutoWidth);
    b("CellSelect", o.CellSelect);
    e("GridLines", o.GridLines, 0, 3);
    b("Headers", o.Headers);
    b("Footer", o.Footer);
    b("CellEndEllipsis", o.CellEndEllipsis);
    b("Indicator", o.Indicator);
    b("CellHints", o.CellHints);
    o.PreviewField = claves.value(QStringLiteral("PreviewField"));
    e("PreviewMaxLineCount", o.PreviewMaxLineCount, 0, 1000);
    b("SummaryIgnoreNulls", o.SummaryIgnoreNulls);
    b("InvertSelect", o.InvertSelect);
    return o;
}

// ---- A view's stored text ----

QString Guardar_Layout_Vista(const tVistaGrid* Vista) {
    // Takes the view's own JSON and adds to it, so that one text serves both the view and the
    // options below. If the view's text is no JSON object the result is empty, and the callers
    // store nothing.
    bool ok = false;
    QJsonObject o = Leer_Objeto(Vista->Guardar_Layout(), ok);
    if (!ok) return QString();
    // The helpers and casts below want a view that is not const; here it is only read.
    auto* v = const_cast<tVistaGrid*>(Vista);
    auto* tabla = dynamic_cast<tVistaTablaGrid*>(v);
    const bool bandas = tabla && tabla->Banded();
    QJsonObject p;
    // The options the framework adds, each only for the view kinds it applies to.
    tNivelGrid* nivel = Nivel_Vista(v);
    p[QStringLiteral("LevelActive")] = nivel && v->Grid() && v->Grid()->ActiveLevel() == nivel;
    if (tabla) {
        p[QStringLiteral("Indicator")] = tabla->Indicator();
        p[QStringLiteral("ColumnAutoWidth")] = tabla->ColumnAutoWidth();
        p[QStringLiteral("CellEndEllipsis")] = tabla->CellEndEllipsis();
        p[QStringLiteral("CellAutoHeight")] = tabla->CellAutoHeight();
        // Banded views leave this option out, and Restaurar_Layout_Vista skips it for them too;
        // the conditions on both sides must stay alike.
        if (!bandas) p[QStringLiteral("CellTextMaxLineCount")] = tabla->CellTextMaxLineCount();
        p[QStringLiteral("GridLines")] = int(tabla->GridLines());
        // Without a visible preview the field is empty and the line count -1. On restore the -1
        // falls outside 0 to 1000, so the view keeps the count it has.
        const bool previa = tabla->PreviewVisible() && tabla->PreviewColumn();
        p[QStringLiteral("PreviewField")] = previa ? tabla->PreviewColumn()->FieldName() : QString();
        p[QStringLiteral("PreviewMaxLineCount")] = previa ? tabla->PreviewMaxLineCount : -1;
    }
    p[QStringLiteral("ColumnFiltering")] = Vista->ColumnFiltering();
    p[QStringLiteral("CellSelect")] = Vista->CellSelect();
    if (auto* tarjetas = dynamic_cast<tVistaTarjetasGrid*>(v)) p[QStringLiteral("EmptyRows")] = tarjetas->EmptyRows;
    if (tabla) {
        p[QStringLiteral("ColumnHidingOnGrouping")] = tabla->ColumnHidingOnGrouping();
        p[QStringLiteral("SumariosNoVacios")] = Vista->DataController()->Summary().IgnoreNullValues;
        if (bandas) p[QStringLiteral("BandHeaders")] = tabla->BandHeaders();
    }
    p[QStringLiteral("Navigator")] = Vista->NavigatorVisible();
    if (tabla) p[QStringLiteral("HeaderAutoHeight")] = tabla->HeaderAutoHeight();
    o[QLatin1String(kPropiedades)] = p;

    // Each column with its field name and, in plain table views, its footer's alignment.
    QJsonArray columnas = o.value(QStringLiteral("columns")).toArray();
    for (int i = 0; i < columnas.size(); ++i) {
        // A copy: JSON values are held by value, so the changed column goes back into the array,
        // and the array into the object after the loop.
        QJsonObject c = columnas.at(i).toObject();
        tColumnaGrid* col = Vista->GetColumnByFieldName(c.value(QStringLiteral("field")).toString());
        // The field is stored a second time under this name, which Religar_Columnas and the footer
        // step of the restore read.
        c[QStringLiteral("NombreColumna")] = c.value(QStringLiteral("field"));
        if (col && tabla && !bandas)
            c[QStringLiteral("FooterAlignmentHorz")] = int((col->FooterAlignmentHorz & Qt::AlignHorizontal_Mask).toInt());
        columnas[i] = c;
    }
    o[QStringLiteral("columns")] = columnas;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

namespace {
// A stored column named like one of the view's, and bound to another field, binds that column to
// the stored field before the layout is applied (the layout finds its columns by field). A field
// another column already shows is left alone: two columns would show the same field.
void Religar_Columnas(tVistaGrid* Vista, const QJsonArray& Columnas) {
    // A stored column "ColA" with field "Price" rebinds the view's "ColA" from "Cost" to "Price",
    // unless another column already shows "Price". Column names are compared exactly, the column's
    // present field without case.
    for (const QJsonValue& j : Columnas) {
        const QJsonObject c = j.toObject();
        const QString nombre = c.value(QStringLiteral("name")).toString();
        const QString campo = c.value(QStringLiteral("NombreColumna")).toString();
        if (nombre.isEmpty() || campo.isEmpty()) continue;
        tColumnaGrid* col = nullptr;
        for (int i = 0; i < Vista->ColumnCount() && !col; ++i)
            if (Vista->Columns(i)->objectName() == nombre) col = Vista->Columns(i);
        if (!col || col->FieldName().compare(campo, Qt::CaseInsensitive) == 0 || Vista->GetColumnByFieldName(campo))
            continue;
        col->SetFieldName(campo);
    }
}
}  // namespace

// Runs in a fixed order: columns are bound to their stored fields, the view applies its own
// layout, then the added options are set. False reaches the user as a tErrorLayout through
// Aplicar_Fila.
bool Restaurar_Layout_Vista(tVistaGrid* Vista, const QString& Texto) {
    bool ok = false;
    const QJsonObject o = Leer_Objeto(Texto, ok);
    // A text of another view (or of something else) is not applied: it would rearrange this one
    // by a stranger's columns.
    if (!ok || !o.value(QStringLiteral("columns")).isArray() ||
        o.value(QStringLiteral("view")).toString() != Vista->objectName()) {
        qCWarning(lcLayouts) << Vista->objectName() << "stored layout refused";
        return false;
    }
    auto* tabla = dynamic_cast<tVistaTablaGrid*>(Vista);
    // No column keeps the preview role while columns are bound again and moved; the stored one is
    // chosen afterwards, from the final fields.
    if (tabla) tabla->SetPreviewColumn(nullptr);
    Religar_Columnas(Vista, o.value(QStringLiteral("columns")).toArray());
    // Gets the whole text, added keys included, and must succeed before the added options are set.
    if (!Vista->Restaurar_Layout(Texto)) return false;
    const QJsonObject p = o.value(QLatin1String(kPropiedades)).toObject();
    const bool bandas = tabla && tabla->Banded();
    bool b = false;
    int n = 0;
    // The stored active level is only marked in its Tag, 1 or 0; this routine does not switch
    // levels.
    if (Bool_Opcion(p, "LevelActive", b))
        if (tNivelGrid* nivel = Nivel_Vista(Vista)) nivel->Tag = b ? 1 : 0;
    if (tabla) {
        if (Bool_Opcion(p, "Indicator", b)) tabla->SetIndicator(b);
        if (Bool_Opcion(p, "ColumnAutoWidth", b)) tabla->SetColumnAutoWidth(b);
        if (Bool_Opcion(p, "CellEndEllipsis", b)) tabla->SetCellEndEllipsis(b);
        if (Bool_Opcion(p, "CellAutoHeight", b)) tabla->SetCellAutoHeight(b);
        if (!bandas && Entero_Opcion(p, "CellTextMaxLineCount", 0, 1000, n)) tabla->SetCellTextMaxLineCount(n);
        if (Entero_Opcion(p, "GridLines", 0, 3, n)) tabla->SetGridLines(tVistaTablaGrid::tLineas(n));
        const QString previa = p.value(QStringLiteral("PreviewField")).toString();
        // A preview field that no column shows any more is passed over, and the view stays without
        // a preview column.
        if (!previa.isEmpty() && tabla->GetColumnByFieldName(previa)) {
            tabla->SetPreviewColumn(tabla->GetColumnByFieldName(previa));
            tabla->SetPreviewVisible(true);
        }
        if (Entero_Opcion(p, "PreviewMaxLineCount", 0, 1000, n)) tabla->PreviewMaxLineCount = n;
        if (Bool_Opcion(p, "ColumnHidingOnGrouping", b)) tabla->SetColumnHidingOnGrouping(b);
        if (Bool_Opcion(p, "SumariosNoVacios", b)) Vista->DataController()->Summary().IgnoreNullValues = b;
        if (bandas && Bool_Opcion(p, "BandHeaders", b)) tabla->SetBandHeaders(b);
        if (Bool_Opcion(p, "HeaderAutoHeight", b)) tabla->SetHeaderAutoHeight(b);
        if (!bandas)
            for (const QJsonValue& j : o.value(QStringLiteral("columns")).toArray()) {
                const QJsonObject c = j.toObject();
                tColumnaGrid* col = tabla->GetColumnByFieldName(c.value(QStringLiteral("NombreColumna")).toString());
                // Only one plain alignment is accepted. Left is 1, right 2 and centre 4 in Qt, so
                // a stored 3, left and right together, passes the range but is refused here.
                if (col && Entero_Opcion(c, "FooterAlignmentHorz", 0, 0xFF, n) &&
                    (n == Qt::AlignLeft || n == Qt::AlignRight || n == Qt::AlignHCenter))
                    col->FooterAlignmentHorz = Qt::Alignment(n);
            }
    }
    // From here on the options are not tied to table views, so they are read for the other kinds
    // as well.
    if (Bool_Opcion(p, "ColumnFiltering", b)) Vista->SetColumnFiltering(b);
    if (Bool_Opcion(p, "CellSelect", b)) Vista->SetCellSelect(b);
    if (auto* tarjetas = dynamic_cast<tVistaTarjetasGrid*>(Vista); tarjetas && Bool_Opcion(p, "EmptyRows", b))
        tarjetas->EmptyRows = b;
    if (Bool_Opcion(p, "Navigator", b)) Vista->SetNavigatorVisible(b);
    // Once at the end, after the last option, so the view is drawn with its final settings.
    Vista->Repintar();
    return true;
}
