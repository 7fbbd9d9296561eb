// The frame of the paged record dialogs on a table.
#include "catalogues/common/EditarFicha.h"

#include "catalogues/reference/EdicionReferencia.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "shell/BotonesDialogo.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Frames a modal dialog that shows, adds, edits or deletes one record of a function's dataset, on
// pages for data, additional fields, description and notes. The helpers build watched controls and
// lookup rows, and Preparar finishes the set-up. Ejecutar resets the run's state and hands its
// steps to the shared reference-edit routine; FormShow then fills the screen and raises m_listo,
// after which changes update the accept button. BtnAceptarClick validates and posts, or deletes,
// and done cancels an edit still open when the dialog closes.
TFormEditarFicha::TFormEditarFicha(quint8 Funcion, const QString& Campo_Titulo, int Contexto_Ayuda, QWidget* Padre)
    : tFormBaseDialogo(Padre), m_funcion(Funcion), m_campo_titulo(Campo_Titulo) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    iContextoAyuda = Contexto_Ayuda;
    Ds = new tFuenteDatos(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    Ds->AutoEdit = false;
    // Without the data module no dataset is set here, and Ejecutar on a source without one returns
    // Rejected at once.
    if (FormModuloDatos) Ds->SetDataSet(FormModuloDatos->Dataset_De_Funcion(Funcion));
    // A change the user makes after the show step is no longer what the dialog prepared.
    connect(Ds, &tFuenteDatos::RegistroCambiado, this, [this](tCampo*) {
        if (m_listo) m_tocado = true;
    });
    m_lookups = std::make_unique<tLookupsDialogo>(this, Ds, [this] { Actualizar_Boton_Aceptar(); });

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    auto* v = new QVBoxLayout(PanelDatos);
    v->setContentsMargins(2, 2, 2, 2);
    PageControl = new QTabWidget(PanelDatos);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    v->addWidget(PageControl);

    tsDatos = new QWidget(PageControl);
    tsDatos->setObjectName(QStringLiteral("tsDatos"));
    PageControl->addTab(tsDatos, QStringLiteral("Datos"));
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    PageControl->addTab(tsAdicional, QStringLiteral("Adicional"));
    tsDescripcion = Nueva_Pagina_Memo(PageControl, QStringLiteral("tsDescripcion"), Ds, m_campo_titulo, mDescripcion,
                                      QStringLiteral("mDescripcion"));
    PageControl->addTab(tsDescripcion, QStringLiteral("Descripción"));
    tsNotas = Nueva_Pagina_Memo(PageControl, QStringLiteral("tsNotas"), Ds, m_campo_titulo, mNotas,
                                QStringLiteral("mNotas"));
    PageControl->addTab(tsNotas, QStringLiteral("Notas"));
    // The memos exist only once Nueva_Pagina_Memo has made their pages, so they are watched after
    // both calls.
    Vigilar(mDescripcion);
    Vigilar(mNotas);
    // Connected after the pages are added: the first addTab already emits currentChanged, and
    // Marcar_Pestanas works on pages that would not exist yet.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { Marcar_Pestanas(); });

    edTitulo = Edit(tsDatos, QStringLiteral("edTitulo"), m_campo_titulo, 70);

    PanelBotones = Nuevo_Panel_Botones(this, BtnAceptar, BtnCancelar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (FormComun) FormComun->Poner_Grip(PanelBotones);

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(0);
    disposicion->addWidget(PanelDatos, 1);
    disposicion->addWidget(PanelBotones);
}

TFormEditarFicha::~TFormEditarFicha() = default;

// Works on the controls the pages hold at this point, so it belongs after the dialog has built
// them; Preparar_Formulario comes last, over the finished content.
void TFormEditarFicha::Preparar() {
    PageControl->setCurrentWidget(tsDatos);
    Ordenar_Tabulacion({tsDatos, tsAdicional}, {BtnAceptar, BtnCancelar});
    Asignar_Eventos_Foco(PanelDatos);
    if (FormComun) {
        FormComun->Asignar_Memo(mDescripcion);
        FormComun->Asignar_Memo(mNotas);
    }
    Preparar_Formulario();
}

tDataset* TFormEditarFicha::Dataset() const { return Ds->DataSet(); }

tFilaLookup TFormEditarFicha::Crear_Lookup(QWidget* Padre, const QString& Nombre, const QString& Campo,
                                           quint8 Funcion_Lista, const QString& Boton_Lista,
                                           const QString& Boton_Limpiar, std::function<QString()> Padre_Nombre) {
    return m_lookups->Crear(Padre, Nombre, Campo, Funcion_Lista, Boton_Lista, Boton_Limpiar, std::move(Padre_Nombre));
}

void TFormEditarFicha::Crear_Materia_Tema(QWidget* Padre, tFilaLookup& Materia, tFilaLookup& Tema) {
    // The dataset is passed as a function, so it is taken from Ds when asked for and not fixed
    // while the rows are being built.
    m_lookups->Crear_Materia_Tema(Padre, [this] { return Dataset(); }, Materia, Tema);
    luMateria = Materia.Combo;
    luTema = Tema.Combo;
    // A change in either combo asks for the topics to be narrowed again; Filtrar_Temas itself
    // drops the calls that come at the wrong moment.
    connect(luMateria, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Temas(); });
    connect(luTema, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Temas(); });
}

// Binds the new edit to Ds and watches it, so that a change in it works out the accept button
// again. An edit made directly with Nuevo_Edit needs its own call to Vigilar.
tDBEdit* TFormEditarFicha::Edit(QWidget* Padre, const QString& Nombre, const QString& Campo, int Longitud) {
    tDBEdit* e = Nuevo_Edit(Padre, Ds, Nombre, Campo, Longitud);
    Vigilar(e);
    return e;
}

void TFormEditarFicha::Vigilar(QWidget* Control) {
    Vigilar_Control(this, Control, [this] { Actualizar_Boton_Aceptar(); });
}

void TFormEditarFicha::Crear_Filas_Lookup(QGridLayout* Rejilla, int& Fila, std::initializer_list<tDefFilaLookup> Filas) {
    m_lookups->Crear_Filas(tsDatos, Rejilla, Fila, Filas);
}

// Naming a start field is what turns on the date check in Validar_Datos; while it is empty, no
// dates are compared.
void TFormEditarFicha::Rango_Fechas(const QString& Campo_Inicio, const QString& Campo_Fin) {
    m_campo_inicio = Campo_Inicio;
    m_campo_fin = Campo_Fin;
}

// To be called once per dialog, since a widget takes a single layout and a second one would not be
// installed. The panel returned has no layout yet: the caller gives it one.
QWidget* TFormEditarFicha::Crear_Pagina_Adicional() {
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(tsAdicional, QStringLiteral("PanelInfoAdicional"), Ds, m_campo_titulo));
    auto* contenido = new QWidget(tsAdicional);
    contenido->setObjectName(QStringLiteral("PanelAdicional"));
    v->addWidget(contenido, 1);
    return contenido;
}

// ---- A run

int TFormEditarFicha::Ejecutar(int Modo, const std::function<bool()>& Al_Nuevo) {
    tDataset* d = Dataset();
    if (!d) return QDialog::Rejected;
    // The same dialog can be run again, so mode, flags and result left by the previous run are
    // cleared before any step reads them.
    m_modo = Modo;
    m_solo_preparado = false;
    m_tocado = false;
    m_listo = false;
    setResult(QDialog::Rejected);
    // Keeps the low seven bits, so 0x85 and 0x05 both give 5. A result of 0 makes the call below
    // fall back on the function given to the constructor.
    const quint8 f = FormModuloDatos ? quint8(FormModuloDatos->Funcion_De_Dataset(d) & 0x7F) : m_funcion;
    tPasosEdicion pasos;
    pasos.Antes = [this] { Preparar_Registro(); };
    pasos.Preparar_Controles = [this](int Modo_Color) {
        // Only a Modo_Color of 1 opens the pages, lookup buttons and memos to input; any other
        // value locks them.
        const bool editable = Modo_Color == 1;
        Colorear_Controles(PanelDatos, Modo_Color);
        Habilitar_Controles_Pagina(PageControl, editable);
        m_lookups->Habilitar_Botones(editable);
        for (tDBMemo* m : {mDescripcion, mNotas}) m->setReadOnly(!editable);
        // A new record starts on the data page whatever page the last run left showing; the other
        // modes keep the current one.
        if (m_modo == meNuevo) PageControl->setCurrentWidget(tsDatos);
    };
    // Captures Ejecutar's locals and Al_Nuevo by reference, so this step must run before Ejecutar
    // returns and cannot be stored for later.
    pasos.Nuevo = [&] {
        // A copy starts as the current record (the list's copy command sets copy-on-append).
        const bool copia = d->CopyOnAppend;
        d->Append();
        // Al_Nuevo is not called for a copy. When it returns true the record counts as holding the
        // user's data, as a copy does, so m_solo_preparado stays false and done does not report it
        // as merely prepared.
        const bool del_usuario = !copia && Al_Nuevo && Al_Nuevo();
        m_solo_preparado = !copia && !del_usuario;
    };
    pasos.Borrar = [this] { return Borrar_Registro(); };
    BtnAceptar->setEnabled(false);
    return Ejecutar_Edicion_Referencia(*this, *d, Modo, Lista_Funciones_Singular.value(f ? f : m_funcion), BtnAceptar,
                                       pasos);
}

// Runs with m_listo down until the end: opening the lists and filling the controls emit changes
// that must neither count as the user's nor enable the accept button.
void TFormEditarFicha::FormShow() {
    m_listo = false;
    m_lookups->Abrir_Listas();
    if (Editable()) {
        if (PageControl->currentWidget() == tsDatos)
            if (QWidget* w = Primer_Control()) w->setFocus();
        if (edInicio) Asignar_Control_Fecha(edInicio, true);
        if (edFin) Asignar_Control_Fecha(edFin, true);
    } else {
        BtnCancelar->setFocus();
    }
    for (const char* n : {"PanelInfoAdicional", "PanelInfoDescripcion", "PanelInfoNotas"})
        if (auto* w = findChild<QWidget*>(QLatin1String(n))) Colorear_Controles(w, 0);
    Preparar_Entrada();
    // The narrowed topic list starts from the record's own subject.
    if (luTema) luTema->Refiltrar();
    Mostrar_Propio();
    Marcar_Pestanas();
    m_listo = true;
    // A new record may already have an acceptable title from its preparation, so the button is
    // worked out now; in edit mode that is left to the first change.
    if (m_modo == meNuevo) Actualizar_Boton_Aceptar();
}

QWidget* TFormEditarFicha::Primer_Control() const { return edTitulo; }

// A title made only of spaces counts as empty, here as in Validar_Datos, so the button and the
// final check agree.
bool TFormEditarFicha::Aceptable() const { return !edTitulo->text().trimmed().isEmpty(); }

void TFormEditarFicha::Actualizar_Boton_Aceptar() {
    // When deleting, the button does not depend on the title, so it is left as the run set it up.
    if (!m_listo || m_modo == meBorrar) return;
    BtnAceptar->setEnabled(Editable() && Aceptable());
    Marcar_Pestanas();
}

void TFormEditarFicha::Marcar_Pestanas() {
    tDataset* d = Dataset();
    if (!d || !d->Active()) return;
    Marcar_Pestana_Datos(d, PageControl, tsDescripcion, QStringLiteral("mDescripcion"));
    Marcar_Pestana_Datos(d, PageControl, tsNotas, QStringLiteral("mNotas"));
    Marcar_Pestana(PageControl, tsAdicional, Adicional_Con_Datos());
}

void TFormEditarFicha::Filtrar_Temas() {
    tDataset* d = Dataset();
    // Changes that arrive while the dialog is hidden, or while the record is in neither edit nor
    // insert state, are ignored; FormShow gives the topic list its starting rows.
    if (!isVisible() || !luTema || !d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    Filtrar_Lista_Hija(luTema, d, QStringLiteral("pMateria"), QStringLiteral("pTema"),
                       FormModuloDatos ? FormModuloDatos->TblTemas : nullptr);
    Actualizar_Boton_Aceptar();
}

bool TFormEditarFicha::Validar_Datos() {
    if (edTitulo->text().trimmed().isEmpty()) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("This field cannot be empty"), taAdvertencia);
        PageControl->setCurrentWidget(tsDatos);
        edTitulo->setFocus();
        return false;
    }
    return m_campo_inicio.isEmpty() ||
           Rango_Fechas_Valido(Dataset(), m_campo_inicio, m_campo_fin, PageControl, tsAdicional, edFin);
}

bool TFormEditarFicha::Borrar_Registro() { return Borrar_Registro_Referencia(Dataset(), edTitulo->text()); }

void TFormEditarFicha::BtnAceptarClick() {
    // What the user typed last is settled first, as leaving the control would; a check that
    // failed keeps the dialog open with the focus on its control.
    if (!m_lookups->Asentar_Entrada(BtnAceptar)) return;
    tDataset* d = Dataset();
    if (!d) return;
    if (m_modo == meBorrar) {
        Ejecutar_Protegido([this] { Borrar_Registro(); });
        // Also when the deletion was declined: the command is over.
        m_listo = false;
        accept();
        return;
    }
    // Checked again even though the button follows Aceptable: that looks at the title alone, while
    // Validar_Datos also covers the date range and moves the focus to a failing title.
    if (!Editable() || !Validar_Datos()) return;
    try {
        // Inside the try, so an exception here is reported like one from Post and nothing is
        // posted after it; m_listo stays up and the dialog keeps responding to changes.
        Antes_De_Grabar();
        d->Post();
    } catch (const std::exception& e) {
        // The record stays in the dialog, still being edited, for the user to mend or cancel.
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return;
    }
    // Lowered before accept, so that changes emitted while closing no longer reach the accept
    // button or count as the user's.
    m_listo = false;
    accept();
}

// ---- Close

void TFormEditarFicha::done(int Resultado) {
    // Accept and reject both pass through here. The last argument is true only for a new record
    // holding nothing but what the dialog prepared, untouched since it was shown. A refusal
    // returns before anything is cancelled, so the edit goes on.
    if (!Puede_Cerrar_Edicion(*this, BtnCancelar, Dataset(), Resultado, m_solo_preparado && !m_tocado)) return;
    m_listo = false;
    // After a successful accept the record has already been posted; this is for the edit given up
    // by cancelling.
    Cancelar_Edicion(Dataset());
    tFormBaseDialogo::done(Resultado);
}

void TFormEditarFicha::FormClose() {
    Cancelar_Edicion(Dataset());
    // The topics' own list goes back to every topic for the next run.
    if (luTema) luTema->Refiltrar();
}
