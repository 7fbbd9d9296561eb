// The loans list.
#include "catalogues/loans/Prestamos.h"

#include "shell/ListasImagenesComunes.h"

#include "catalogues/common/ColorPrestamo.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/FiltrosLista.h"
#include "catalogues/loans/EditarPrestamo.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "shell/ComboUpDn.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/EstilosGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace {
// One grid column: the object name it gets, the dataset field it shows, its caption, its width and
// whether the table view shows it at first. The constructor builds both views from these rows, but
// the card view takes just the field and the caption.
struct tColumnaPrestamo {
    const char* Nombre;
    const char* Campo;
    const char* Titulo;
    int Ancho;  // 0: the grid's own
    bool Visible;
};
// The order here is the table view's column order. The card view finds its rows in this array by
// field name, so a field renamed here must be renamed in kCampos_Fichas too, or its card column is
// silently left out.
const tColumnaPrestamo kColumnas[] = {
    {"gvTablesFuncion", "sFuncion", "Catalogue", 120, true},
    {"gvTablesNombre", "sNombre", "Name", 200, true},
    {"gvTablesPrestadoA", "sPrestadoA", "Lent to", 150, true},
    {"gvTableFechaPrestamo", "FechaPrestamo", "Date lent", 0, true},
    {"gvTableFechaLimiteDevolucion", "FechaLimiteDevolucion", "Due date", 0, true},
    {"gvTableFechaDevolucion", "FechaDevolucion", "Returned", 0, true},
    {"gvTablemNotas", "mNotas", "Notes", 0, false},
    {"gvTableFechaModif", "FechaModif", "Modified", 75, true},
    {"gvTableFechaCreacion", "FechaCreacion", "Created", 75, false},
};
// The card view's order.
const char* const kCampos_Fichas[] = {"sNombre",         "sFuncion", "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion",
                                      "FechaDevolucion", "mNotas",   "FechaModif", "FechaCreacion"};

// Turns a cell value into a date, giving an invalid QDate for an empty cell. Color_Celda_Prestamo
// reads that invalid date as "no date": not yet returned, or no due date.
QDate Como_Fecha(const QVariant& V) {
    if (!V.isValid() || V.isNull()) return {};
    return V.toDate().isValid() ? V.toDate() : V.toDateTime().date();
}
}  // namespace

// The states overlap: an expired open loan also matches epPrestado. The limits differ too: an open
// loan due on the 10th counts as expired on the 10th itself (<=), while one returned on the 10th
// is not late, and one returned on the 11th is (>). A value outside the enum, such as -1 for no
// choice, gives an empty condition.
QString Condicion_Estado_Prestamo(int Estado, const QDate& Hoy) {
    switch (Estado) {
        case epPrestado:
            return QStringLiteral("FechaDevolucion = NULL");
        case epPrestadoVencido:
            // A loan without a due date never expires: it must not pass as due because a missing
            // date compares below every date.
            return QStringLiteral(
                       "FechaDevolucion = NULL and FechaLimiteDevolucion <> NULL and FechaLimiteDevolucion <= '%1'")
                .arg(Hoy.toString(QStringLiteral("yyyy-MM-dd")));
        case epDevuelto:
            return QStringLiteral("FechaDevolucion <> NULL");
        case epDevueltoVencido:
            return QStringLiteral(
                "FechaDevolucion <> NULL and FechaLimiteDevolucion <> NULL and FechaDevolucion > FechaLimiteDevolucion");
        default:
            return {};
    }
}

// With base "A", kind 3 and state epDevuelto the result is "(A) and (pFuncion = 3) and
// (FechaDevolucion <> NULL)". Kind 0 is a real kind and is filtered on; a negative one adds
// nothing.
QString Filtro_Prestamos(const QString& Filtro_Base, qint64 Funcion, int Estado, const QDate& Hoy) {
    QStringList partes;
    if (!Filtro_Base.isEmpty()) partes << Filtro_Base;
    if (Funcion >= 0) partes << QStringLiteral("pFuncion = %1").arg(Funcion);
    const QString estado = Condicion_Estado_Prestamo(Estado, Hoy);
    if (!estado.isEmpty()) partes << estado;
    // The parentheses keep an "or" inside the caller's base filter from mixing with the conditions
    // joined after it.
    for (QString& p : partes) p = QLatin1Char('(') + p + QLatin1Char(')');
    return partes.join(QStringLiteral(" and "));
}

// Fields other than the two dates get 0. For a loan due on the 10th and returned on the 12th, the
// return date turns red; returned on the 10th, it stays plain. With either date missing the return
// date is never coloured.
int Color_Celda_Prestamo(const QString& Campo, const QDate& Limite, const QDate& Devolucion, const QDate& Hoy,
                         int Dias) {
    if (Campo.compare(QLatin1String("FechaLimiteDevolucion"), Qt::CaseInsensitive) == 0) {
        // Only an open loan is due; a returned one is history.
        return int(Color_Prestamo(!Devolucion.isValid(), Limite, Hoy, Dias));
    }
    // Returned after its due date: late, in red.
    if (Campo.compare(QLatin1String("FechaDevolucion"), Qt::CaseInsensitive) == 0)
        return Limite.isValid() && Devolucion.isValid() && Limite < Devolucion ? int(tColorPrestamo::Rojo) : 0;
    return 0;
}

TFormPrestamos::TFormPrestamos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormPrestamos"));
    iContextoAyuda = 37010;
    resize(900, 560);
    // Taken before Aplicar_Filtros first replaces the table's filter. Read later, it would already
    // hold this window's own conditions, and they would pile up with each choice.
    if (tDataset* d = Dataset(); d && d->Filtered()) m_filtro_base = d->Filter();

    // The editing images of the shared commands where they are loaded.
    const auto imagen = [](int Indice) { return FormComun ? FormComun->ilEdicion->Icono(Indice) : QIcon(); };
    AccEditar = Nueva_Accion_Registro(this, orEditar, imagen(2));
    AccEliminar = Nueva_Accion_Registro(this, orEliminar, imagen(5));
    AccInformes = Nueva_Accion_Registro(this, orInformes, imagen(6));
    AccCerrarFuncion = Nueva_Accion_Cerrar(this);

    // The return button uses the shell's shared action, not one of this window's, which is why
    // Al_Desplazar checks which window is in front before changing it.
    tbPpal = Nueva_Barra_Comandos(this,
                                  {{"BtnEditar", AccEditar},
                                   {"BtnDevolver", FormComun ? FormComun->AccDevolverPrestamo : nullptr},
                                   {"BtnEliminar", AccEliminar},
                                   {"BtnInformes", AccInformes}},
                                  AccCerrarFuncion);
    if (auto* num = tbPpal->findChild<QLabel*>(QStringLiteral("PanelNumReg"))) {
        num->setToolTip(QStringLiteral("Número de registros"));
        num->setMinimumWidth(50);
        num->setAlignment(Qt::AlignCenter);
    }

    // The filter bar: kind of item and loan state.
    tDefFiltrosLista filtros;
    filtros.Nombre = QStringLiteral("Funcion");
    filtros.Etiqueta = QStringLiteral("Objeto ");
    filtros.Hint = QStringLiteral("Filtrar registros por tipo de objeto prestado");
    filtros.Hint_Suprimir = QStringLiteral("Suprimir el filtro de objeto");
    filtros.Lista = FormModuloDatos ? FormModuloDatos->Fuente_Datos(QStringLiteral("DsFunciones")) : nullptr;
    filtros.Estados = {QStringLiteral("On loan"), QStringLiteral("On loan and expired"), QStringLiteral("Returned"),
                       QStringLiteral("Returned and expired")};
    // On loan, on loan and expired, then not on loan for both returned states.
    filtros.Imagenes_Estados = {PRIMER_ESTADO_COMUN, PRIMER_ESTADO_COMUN + 1, PRIMER_ESTADO_COMUN + 2,
                                PRIMER_ESTADO_COMUN + 2};
    // The bar gets Aplicar_Filtros as its callback. The members set below are the bar's own
    // controls under this window's names.
    Filtros = new tFiltrosLista(this, filtros, [this] { Aplicar_Filtros(); });
    ToolBarFiltros2 = Filtros->Barra;
    luFuncion = Filtros->Lookup;
    cbEstado = Filtros->cbEstado;
    tComboUpDn1 = Filtros->UpDn1;
    tComboUpDn2 = Filtros->UpDn2;
    BtnSupFiltroFuncion = Filtros->BtnSupLookup;
    BtnSupFiltroEstado = Filtros->BtnSupEstado;

    tGrid* grid = Nuevo_Grid_Tabla_Fichas(this, Ds);
    tVistaGrid* tabla = grid->Views(0);
    tVistaGrid* fichas = grid->Views(1);
    for (const tColumnaPrestamo& c : kColumnas) {
        tColumnaGrid* col = tabla->CreateColumn(QString::fromLatin1(c.Campo), QString::fromLatin1(c.Titulo));
        col->setObjectName(QString::fromLatin1(c.Nombre));
        if (c.Ancho > 0) col->SetWidth(c.Ancho);
        col->SetVisible(c.Visible);
    }
    // Card columns get no object name, width or visibility from kColumnas, so the notes and the
    // creation date, hidden in the table, are not hidden here.
    for (const char* campo : kCampos_Fichas) {
        for (const tColumnaPrestamo& c : kColumnas)
            if (QLatin1String(c.Campo) == QLatin1String(campo))
                fichas->CreateColumn(QString::fromLatin1(c.Campo), QString::fromLatin1(c.Titulo));
    }
    // The handler holds a pointer to this window, so the destructor has to remove it from both
    // views.
    for (tVistaGrid* v : {tabla, fichas})
        v->OnGetContentStyle = [this](tVistaGrid& Vista, qint64 Registro, tColumnaGrid& Columna) -> tEstiloGrid* {
            return Estilo_Celda(Vista, Registro, Columna.FieldName());
        };

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    disposicion->addWidget(ToolBarFiltros2);
    disposicion->addWidget(grid, 1);
    Preparar_Lista();
}

TFormPrestamos::~TFormPrestamos() {
    // The grid outlives this part of the window and repaints while the base puts the table back:
    // its cells no longer reach the styles kept here.
    if (cxGrid)
        for (int i = 0; i < cxGrid->ViewCount(); ++i) cxGrid->Views(i)->OnGetContentStyle = nullptr;
    // The handler set in FormShow captures this window; the dataset must not keep it once the
    // window is gone.
    if (tDataset* d = Dataset()) d->AfterScroll = nullptr;
    m_editor.reset();
    // The window below refreshes its detail pane and its commands for where it is now.
    tFormMdi* activa = FormMdiActivo;
    if (activa && activa != this) {
        if (tDataset* d = activa->Dataset(); d && d->Active() && d->AfterScroll) {
            // An exception leaving a destructor would end the program, so a failure in the other
            // window's handler is dropped here.
            try {
                d->AfterScroll(*d);
            } catch (...) {
            }
        }
    }
}

// Reads both dates from the record being drawn, not from the dataset's current row, because the
// grid paints many rows while the cursor stays on one. A null result means the default look.
tEstiloGrid* TFormPrestamos::Estilo_Celda(tVistaGrid& Vista, qint64 Registro, const QString& Campo) {
    try {
        if (Campo.compare(QLatin1String("FechaLimiteDevolucion"), Qt::CaseInsensitive) != 0 &&
            Campo.compare(QLatin1String("FechaDevolucion"), Qt::CaseInsensitive) != 0)
            return nullptr;
        const QDate limite = Como_Fecha(Vista.DataController()->Valor(Registro, QStringLiteral("FechaLimiteDevolucion")));
        const QDate devolucion = Como_Fecha(Vista.DataController()->Valor(Registro, QStringLiteral("FechaDevolucion")));
        const int dias = int(Opciones.iDiasPrestamo);
        const int color = Color_Celda_Prestamo(Campo, limite, devolucion, Hoy(), dias);
        if (color == 0) return nullptr;
        // Each view owns the two styles made for it, made once.
        auto& estilos = m_estilos[&Vista];
        // The first access for a view inserts a pair of null pointers. The reference into the map
        // lets the style created below be stored there for the next cells.
        tEstiloGrid*& e = color == 1 ? estilos.first : estilos.second;
        // The colours hold red in the low byte: 0x000080 is the maroon of a loan falling due,
        // 0x0000FF the red of a late one.
        if (!e) e = Crear_Estilo(nullptr, &Vista, color == 1 ? 0x000080 : 0x0000FF, true, COLOR_NINGUNO);
        return e;
    } catch (...) {
        // A cell that cannot be styled keeps its default look.
        return nullptr;
    }
}

// The filters are put in place before AfterScroll is connected, so the moves they cause do not
// reach Al_Desplazar; it is called once at the end instead.
void TFormPrestamos::FormShow() {
    Filtros->Preparar_Estados();
    if (!m_editor) m_editor = std::make_unique<TFormEditarPrestamo>();
    // The loans made since the table was last read (here or by another user) are listed too.
    if (tDataset* d = Dataset(); d && d->Active()) d->Refresh();
    const trVentanaPrestamos& v = Opciones.VentanaPrestamos;
    // The saved filter is tried when the option is on and FormClose has left a nonzero Marcador.
    // If any of the tests fails, Aplicar_Filtros runs with the bar as it stands.
    const bool aplicado =
        Opciones.fRecordarParametros && v.Marcador != 0 && Filtros->Restaurar(int(v.iFuncion), int(v.iEstado));
    if (!aplicado) Aplicar_Filtros();
    if (tDataset* d = Dataset()) d->AfterScroll = [this](tDataset&) { Al_Desplazar(); };
    // Must be set before the call below, since Al_Desplazar does nothing while it is false. The
    // queued count checks it as well, because the window may close before that event runs.
    m_mostrada = true;
    Al_Desplazar();
    // The grid reads the table once it is laid out: the count and the commands follow it then.
    QMetaObject::invokeMethod(
        this, [this] { Ejecutar_Protegido([this] { if (m_mostrada) Contar_Registros(); }); }, Qt::QueuedConnection);
}

// Saves the kind and state even when remembering is switched off, as FormShow is where that option
// is tested. The editor is released here and made again at the next showing.
void TFormPrestamos::FormClose() {
    if (tDataset* d = Dataset()) d->AfterScroll = nullptr;
    Filtros->Cerrar_Listas();
    trVentanaPrestamos& v = Opciones.VentanaPrestamos;
    v.iFuncion = qint32(Filtros->Clave());
    v.iEstado = qint32(Filtros->Estado());
    v.Marcador = 255;
    m_mostrada = false;
    m_editor.reset();
}

// Builds the filter afresh from the base and the bar's current choices, so a new choice replaces
// the last one.
void TFormPrestamos::Aplicar_Filtros() {
    tDataset* d = Dataset();
    if (!d) return;
    const QString filtro = Filtro_Prestamos(m_filtro_base, Filtros->Clave(), Filtros->Estado(), Hoy());
    d->SetFilter(filtro);
    d->SetFiltered(!filtro.isEmpty());
    // Opened after the filter is set, so a closed table is narrowed from its first read.
    if (!d->Active()) d->Open();
    Contar_Registros();
    if (d->Active()) d->First();
    // Called directly so that the commands follow the new rows even if First did not move the
    // cursor. During FormShow the handler may not be set yet.
    if (d->Active() && d->AfterScroll) d->AfterScroll(*d);
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

// Prefers the active view's count and falls back on the table's. With the table closed the number
// shown is left alone.
void TFormPrestamos::Contar_Registros() {
    tDataset* d = Dataset();
    if (!d || !d->Active()) return;
    Mostrar_Num_Registros(cxGrid && cxGrid->ActiveView() ? Num_Registros_Disponibles(cxGrid->ActiveView())
                                                          : int(d->RecordCount()));
}

// The base goes first, so that whatever it does to the shared create and copy commands is
// overridden here. They are touched only while this is the active list, as other windows use them
// too.
void TFormPrestamos::Habilitar_Acciones(int Num_Registros) {
    tFormMdi::Habilitar_Acciones(Num_Registros);
    // Loans are made from the module windows: this list neither adds nor copies.
    if (FormComun && FormMdiActivo == this) {
        FormComun->AccCrear->setEnabled(false);
        FormComun->AccCopiar->setEnabled(false);
    }
    Al_Desplazar();
}

// Sets the shared return command for the current row. A closed or empty table, a missing field or
// a loan already returned disables it.
void TFormPrestamos::Al_Desplazar() {
    tDataset* d = Dataset();
    if (!FormComun || !d || !m_mostrada) return;
    // While a row is being edited or inserted the command keeps its state, since the return date
    // may be half changed.
    if (d->Active() && d->State() != dsBrowse) return;
    // Leaves the command alone when another window has the focus and this is not the active list.
    // The grid's filter dialog is let through, as is the case of no active window at all.
    QWidget* activa = QApplication::activeWindow();
    if (activa && activa != this && activa->objectName() != QLatin1String("fmFilterControlDialog") &&
        FormMdiActivo != this)
        return;
    bool abierto = false;
    if (d->Active() && !d->IsEmpty()) {
        const int registros = cxGrid && cxGrid->ActiveView() ? Num_Registros_Disponibles(cxGrid->ActiveView())
                                                             : int(d->RecordCount());
        const tCampo* devolucion = d->FindField(QStringLiteral("FechaDevolucion"));
        abierto = registros > 0 && devolucion && devolucion->IsNull();
    }
    // Only an open loan can be returned, and only when the program has the loan editor.
    FormComun->AccDevolverPrestamo->setEnabled(abierto && bool(TFormComun::Editor_Prestamo));
}

void TFormPrestamos::luFuncionClick() { Filtros->LookupClick(); }
void TFormPrestamos::cbEstadoClick() { Filtros->EstadoClick(); }
void TFormPrestamos::BtnSupFiltroFuncionClick() { Filtros->SupLookupClick(); }
void TFormPrestamos::BtnSupFiltroEstadoClick() { Filtros->SupEstadoClick(); }

// Handles edit and delete and ignores other operations. The return inside the protected block
// leaves just that block, so the count and the focus are still updated after the warning for an
// empty list.
void TFormPrestamos::Operacion_Registro(int Operacion) {
    tDataset* d = Dataset();
    if (!d || (Operacion != orEditar && Operacion != orEliminar)) return;
    Ejecutar_Protegido([&] {
        if (!d->Active() || d->IsEmpty()) {
            Avisar(QString(), QStringLiteral("This list has no records"), taAdvertencia);
            return;
        }
        // The editor may be absent if a command arrives before FormShow or after FormClose.
        if (!m_editor) m_editor = std::make_unique<TFormEditarPrestamo>();
        m_editor->Mostrar_Prestamo(Operacion == orEditar ? TFormEditarPrestamo::meEditar : TFormEditarPrestamo::meBorrar,
                                   false, 0);
    });
    Contar_Registros();
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

// The shell makes the window from its function number through this factory. Until the loan editor
// is registered as well, Al_Desplazar keeps the return command disabled.
void Registrar_Prestamos() {
    tFormMdi::Registrar(FUNCION_PRESTAMOS,
                        [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormPrestamos(P, F, I, M); });
    Registrar_Editor_Prestamos();
}
