// The magazine issue editor.
#include "catalogues/magazines/EditarRevista.h"

#include "catalogues/magazines/EditarTipoRevista.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Fila.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/EventosControl.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/UtilFechas.h"
#include "shell/BotonFecha.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/UtilSistemaEntrada.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Edits one magazine issue and fills its empty fields from the chosen magazine type. Entrar_Tipo
// notes the type's key in m_tipo_al_entrar, Salir_Tipo settles what was typed and compares, and a
// changed key sends control to Tomar_Datos_Tipo, which reads the type's row and then calls
// Filtrar_Temas so that the topic fits the subject. Mostrar_Propio and the handler for a newly
// typed type also set m_tipo_al_entrar, so one change is taken once. Registrar_Editor_Revistas
// hands the list windows a factory for this editor and has to run before they ask for it.
bool Mismas_Claves(const QVariant& A, const QVariant& B) {
    // An invalid key equals only another invalid one. Without this test toLongLong would turn it
    // into 0, and having no type would compare equal to a type with key 0.
    if (!A.isValid() || !B.isValid()) return A.isValid() == B.isValid();
    return A.toLongLong() == B.toLongLong();
}
}  // namespace

TFormEditarRevista::TFormEditarRevista(tFormMdi* Lista, QWidget* Padre)
    : TFormEditarItem(Lista, 2, 33020, true, QStringLiteral("sTitulo"), Padre) {
    setObjectName(QStringLiteral("FormEditarRevista"));
    // The pages come first because the event handlers below need luTipoRevista, which
    // Crear_Pagina_Datos creates; Preparar comes last, once those handlers are taken.
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional();
    resize(659, 560);
    setMinimumSize(659, 560);
    // The type combo's own entering and leaving, before the frame gives every other control the
    // focus colours (it passes over a control whose handlers are taken).
    tEventosControl& ev = tEventosControl::De(luTipoRevista);
    ev.OnEnter = [this](QWidget*) { Entrar_Tipo(); };
    ev.OnExit = [this](QWidget*) { Salir_Tipo(); };
    Preparar();
}

void TFormEditarRevista::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    int f = 0;
    // With no Buddy the label's shortcut goes to the control itself; lookup rows pass the combo,
    // since their Control is the container around it. f advances once per row, in the second call.
    auto fila = [&](const QString& Lbl, const QString& Texto, QWidget* Control, QWidget* Buddy = nullptr) {
        g->addWidget(Etiqueta(tsDatos, Lbl, Texto, Buddy ? Buddy : Control), f, 0);
        g->addWidget(Control, f++, 1, 1, 3);
    };
    auto par = [&](const QString& Lbl1, const QString& Texto1, QWidget* C1, QWidget* B1, const QString& Lbl2,
                   const QString& Texto2, QWidget* C2, QWidget* B2) {
        g->addWidget(Etiqueta(tsDatos, Lbl1, Texto1, B1), f, 0);
        g->addWidget(C1, f, 1);
        g->addWidget(Etiqueta(tsDatos, Lbl2, Texto2, B2), f, 2);
        g->addWidget(C2, f++, 3);
    };
    const tFilaLookup tipo = Crear_Lookup(tsDatos, QStringLiteral("luTipoRevista"), QStringLiteral("pTipoRevista"), 30,
                                          QStringLiteral("BtnTipoRevista"), QStringLiteral("BtnLimpiarTipoRevista"));
    luTipoRevista = tipo.Combo;
    // A type typed that the list lacks opens the type's dialog with that name; the new type's
    // values then fill the empty fields at once.
    luTipoRevista->OnNewLookupDisplayText = [this](tDBLookupComboBox& Combo, const QString& Texto) {
        TFormEditarTipoRevista::Crear_Desde_Combo(Combo, Texto);
        // If the combo's key is still the one it had on entering, nothing is taken. Otherwise the
        // new key is noted as well: entering with 4 and creating 9 fills the fields and stores 9,
        // so Salir_Tipo later compares 9 with 9 and does not fill a second time.
        if (!Mismas_Claves(luTipoRevista->KeyValue(), m_tipo_al_entrar)) {
            Tomar_Datos_Tipo();
            m_tipo_al_entrar = luTipoRevista->KeyValue();
        }
    };
    fila(QStringLiteral("LblTipoRevista"), QStringLiteral("Tipo de re&vista"), tipo.Fila, luTipoRevista);
    edTitulo->setMaxLength(70);
    fila(QStringLiteral("LblTitulo"), QStringLiteral("&Título"), edTitulo);
    edSubtitulo = Edit(tsDatos, QStringLiteral("edSubtitulo"), QStringLiteral("sSubtitulo"), 70);
    fila(QStringLiteral("LblSubtitulo"), QStringLiteral("S&ubtítulo"), edSubtitulo);
    edISSN = Edit(tsDatos, QStringLiteral("edISSN"), QStringLiteral("sISSN"), 15);
    edCodigo = Edit(tsDatos, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    par(QStringLiteral("LblISSN"), QStringLiteral("&ISSN"), edISSN, edISSN, QStringLiteral("LblCodigo"),
        QStringLiteral("Có&digo"), edCodigo, edCodigo);
    // Whole numbers without sign, typed or pasted: four digits at most.
    edIdNumero = Edit(tsDatos, QStringLiteral("edIdNumero"), QStringLiteral("IdNumero"));
    Solo_Digitos(edIdNumero, 4);
    edIdAnio = Edit(tsDatos, QStringLiteral("edIdAnio"), QStringLiteral("IdAnio"));
    Solo_Digitos(edIdAnio, 4);
    par(QStringLiteral("LblIdNumero"), QStringLiteral("Núme&ro"), edIdNumero, edIdNumero, QStringLiteral("LblIdAnio"),
        QStringLiteral("Añ&o"), edIdAnio, edIdAnio);
    // The twelve months in their order, picked from the list only: nothing is created from a text.
    luMes = new tDBLookupComboBox(tsDatos);
    luMes->setObjectName(QStringLiteral("luMes"));
    luMes->SetDataSource(Ds);
    luMes->SetDataField(QStringLiteral("pMes"));
    luMes->SetKeyField(QStringLiteral("Id"));
    luMes->SetListField(QStringLiteral("sNombre"));
    luMes->setMaxVisibleItems(12);
    if (FormModuloDatos) luMes->SetListSource(FormModuloDatos->DataSource_De_Funcion(32));
    connect(luMes, &tDBLookupComboBox::Cambiado, this, [this] { Actualizar_Boton_Aceptar(); });
    // Backspace and Delete clear the month rather than edit its name.
    luMes->installEventFilter(this);
    // An editable combo passes the keyboard to its line edit, so the filter goes on both objects
    // and eventFilter tests for either.
    luMes->lineEdit()->installEventFilter(this);
    par(QStringLiteral("LblMes"), QStringLiteral("Me&s"), luMes, luMes, QStringLiteral("LblPropiedad"),
        QStringLiteral("&Propiedad"), cbPropiedad, cbPropiedad);

    tFilaLookup materia, tema;
    Crear_Materia_Tema(tsDatos, materia, tema);
    luMateria = materia.Combo;
    luTema = tema.Combo;
    fila(QStringLiteral("LblMateria"), QStringLiteral("&Materia"), materia.Fila, luMateria);
    fila(QStringLiteral("LblTema"), QStringLiteral("T&ema"), tema.Fila, luTema);
    // A change of subject can leave the topic out of place, and so can a change of topic, so both
    // signals lead to the same check.
    connect(luMateria, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Temas(); });
    connect(luTema, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Temas(); });
    Crear_Filas_Lookup(tsDatos, g, f,
                       {{&luGrupo, "luGrupo", "pGrupo", 20, "BtnGrupos", "BtnLimpiarGrupo", "LblGrupo", "&Grupo"}});
    const tFilaLookup formato = Crear_Lookup(tsDatos, QStringLiteral("luFormato"), QStringLiteral("pFormato"), 7,
                                             QStringLiteral("BtnFormatos"), QStringLiteral("BtnLimpiarFormato"));
    luFormato = formato.Combo;
    const tFilaLookup nivel = Crear_Lookup(tsDatos, QStringLiteral("luNivel"), QStringLiteral("pNivel"), 13,
                                           QStringLiteral("BtnNiveles"), QStringLiteral("BtnLimpiarNivel"));
    luNivel = nivel.Combo;
    par(QStringLiteral("LblFormato"), QStringLiteral("&Formato"), formato.Fila, luFormato, QStringLiteral("LblNivel"),
        QStringLiteral("&Nivel"), nivel.Fila, luNivel);
    g->addWidget(gbPrestamo, f++, 0, 1, 4);
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void TFormEditarRevista::Crear_Pagina_Adicional() {
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);
    v->addWidget(Barra_Titulo_Pagina(tsAdicional, QStringLiteral("PanelInfoAdicional"), Ds, QStringLiteral("sTitulo")));

    gbInfoAdicional = new QGroupBox(QStringLiteral(" Información adicional "), tsAdicional);
    gbInfoAdicional->setObjectName(QStringLiteral("gbInfoAdicional"));
    auto* gi = new QGridLayout(gbInfoAdicional);
    edPaginas = Edit(gbInfoAdicional, QStringLiteral("edPaginas"), QStringLiteral("NumPaginas"));
    Solo_Digitos(edPaginas, 5);
    edCopias = Edit(gbInfoAdicional, QStringLiteral("edCopias"), QStringLiteral("NumEjemplares"));
    Solo_Digitos(edCopias, 5);
    const tFilaLookup idioma = Crear_Lookup(gbInfoAdicional, QStringLiteral("luIdioma"), QStringLiteral("pIdioma"), 12,
                                            QStringLiteral("BtnIdiomas"), QStringLiteral("BtnLimpiarIdioma"));
    luIdioma = idioma.Combo;
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblPaginas"), QStringLiteral("Página&s"), edPaginas), 0, 0);
    gi->addWidget(edPaginas, 0, 1);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblCopias"), QStringLiteral("Eje&mplares"), edCopias), 0, 2);
    gi->addWidget(edCopias, 0, 3);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblIdioma"), QStringLiteral("Idi&oma"), luIdioma), 1, 0);
    gi->addWidget(idioma.Fila, 1, 1, 1, 3);
    gi->setColumnStretch(1, 1);
    gi->setColumnStretch(3, 1);
    v->addWidget(gbInfoAdicional);

    // The base class builds the purchase and reading groups and returns their controls; they are
    // kept in members because filling, validation and tab marking refer to them by name.
    const tGrupoCompra compra = Crear_Grupo_Compra(tsAdicional);
    gbCompra = compra.Grupo;
    luPropietario = compra.Propietario;
    luCompradoEn = compra.Comprado_En;
    edCompra = compra.Fecha;
    BtnCompra = compra.Boton_Fecha;
    edPrecio = compra.Precio;
    Importe_Sin_Signo(edPrecio, 10);
    v->addWidget(gbCompra);

    const tGrupoLectura lectura = Crear_Grupo_Lectura(tsAdicional);
    gbLectura = lectura.Grupo;
    luValoracion = lectura.Valoracion;
    edInicioLectura = lectura.Inicio;
    BtnInicioLectura = lectura.Boton_Inicio;
    edFinLectura = lectura.Fin;
    BtnFinLectura = lectura.Boton_Fin;
    v->addWidget(gbLectura);
    v->addStretch(1);
    Insertar_Pagina(tsAdicional, QStringLiteral("Adicional"));
}

QStringList TFormEditarRevista::Campos_Filtro() const {
    return {QStringLiteral("pTipoRevista"), QStringLiteral("pGrupo"), QStringLiteral("pMateria")};
}

void TFormEditarRevista::Valores_Nuevo() {
    // A new issue is of this year; the type the window filters by takes nothing from the type
    // until the type is chosen in the dialog.
    Dataset()->FieldByName(QStringLiteral("IdAnio")).SetValue(Anio_Actual());
}

bool TFormEditarRevista::Aceptable() const {
    // Looks at the text, not the key: a key whose type no longer exists shows no name and must not
    // pass.
    return !luTipoRevista->currentText().isEmpty() && TFormEditarItem::Aceptable();
}

bool TFormEditarRevista::Validar_Datos() {
    if (!TFormEditarItem::Validar_Datos()) return false;
    // The button asks for a type already; a type deleted meanwhile shows no name either.
    if (luTipoRevista->currentText().isEmpty()) {
        Avisar(QStringLiteral("Warning"), QStringLiteral("This field cannot be empty"), taAdvertencia);
        // The page is brought forward before the focus is set, as the combo may be on a page that
        // is not showing.
        PageControl->setCurrentWidget(tsDatos);
        luTipoRevista->setFocus();
        return false;
    }
    return Rango_Fechas_Valido(Dataset(), QStringLiteral("FechaInicioLectura"), QStringLiteral("FechaFinLectura"),
                               PageControl, tsAdicional, edFinLectura);
}

void TFormEditarRevista::Entrar_Tipo() {
    // The frame passes over this combo because its handlers are taken, so the focus colours it
    // gives other controls are applied here and in Salir_Tipo.
    Entrar_Control(luTipoRevista);
    if (Editable()) m_tipo_al_entrar = luTipoRevista->KeyValue();
}

void TFormEditarRevista::Salir_Tipo() {
    Salir_Control(luTipoRevista);
    if (!Editable() || !Listo()) return;
    // What was typed is settled first, as leaving would: the type proposed under the edit is
    // taken, else the typed name (a type created from it included).
    if (!luTipoRevista->Tomar_Propuesta()) luTipoRevista->Confirmar_Texto();
    // Read only after the text is settled, as settling can change the key or, for a new name, run
    // the type's dialog.
    const QVariant tipo = luTipoRevista->KeyValue();
    if (Mismas_Claves(tipo, m_tipo_al_entrar)) return;
    // Leaving with 4 after entering with 4 has already stopped above; leaving with 7 stores 7 and
    // fills the fields. An emptied combo stores the invalid key, and Tomar_Datos_Tipo then returns
    // without filling.
    m_tipo_al_entrar = tipo;
    Tomar_Datos_Tipo();
}

void TFormEditarRevista::Tomar_Datos_Tipo() {
    tDataset* d = Dataset();
    if (!Editable() || !d || !FormModuloDatos) return;
    const QVariant tipo = luTipoRevista->KeyValue();
    if (!tipo.isValid()) return;
    // The column order is a contract with the code below: 0 to 7 match the combos array one by
    // one, 8 is the price and 9 the ISSN. A column inserted in the middle would send values to the
    // wrong fields.
    const std::vector<tFila> filas = FormModuloDatos->DbBds->Conexion().Consultar(
        QStringLiteral("SELECT pMateria, pTema, pGrupo, pFormato, pNivel, pValoracion, pIdioma, pCentroCompra, "
                       "PrecioCompra, sISSN FROM BdTipoRevista WHERE Id = ?"),
        {tipo});
    if (filas.empty()) return;
    const tFila& t = filas.front();
    // Into the lookups whose combo shows nothing, in this order; then the price and the ISSN.
    tDBLookupComboBox* const combos[] = {luMateria, luTema,       luGrupo, luFormato, luNivel,
                                         luValoracion, luIdioma, luCompradoEn};
    // The subject goes in before the topic, so that the topic is judged against a subject already
    // in place.
    for (size_t i = 0; i < std::size(combos); ++i) {
        const QVariant v = t[i];
        // Only a combo with no text takes the type's value: an issue with its own format keeps it
        // while an empty level is filled. A null in the type's row is passed over.
        if (combos[i]->currentText().isEmpty() && v.isValid() && !v.isNull()) combos[i]->SetKeyValue(v);
    }
    // Price and ISSN are plain edits, so emptiness is read from the dataset; a text of blanks
    // counts as empty.
    const auto vacio = [d](const char* Campo) {
        const tCampo& c = d->FieldByName(QLatin1String(Campo));
        return c.IsNull() || c.AsString().trimmed().isEmpty();
    };
    if (vacio("PrecioCompra") && !t[8].isNull()) d->FieldByName(QStringLiteral("PrecioCompra")).SetValue(t[8]);
    if (vacio("sISSN") && !t[9].isNull() && !t[9].toString().isEmpty())
        d->FieldByName(QStringLiteral("sISSN")).SetValue(t[9]);
    // A topic taken from the type that is not of the issue's own subject goes, as any topic would.
    Filtrar_Temas();
    // Brings the tab marks and the accept button in line with values that were filled in without
    // the user typing.
    Marcar_Pestanas();
    Actualizar_Boton_Aceptar();
}

void TFormEditarRevista::Filtrar_Temas() {
    Filtrar_Hijo(luTema, QStringLiteral("pMateria"), QStringLiteral("pTema"),
                 FormModuloDatos ? FormModuloDatos->TblTemas : nullptr);
}

void TFormEditarRevista::Marcar_Pestanas_Propias() {
    // The list has to name each data control of the page; one left out could hold data without its
    // tab being marked.
    Marcar_Pestana(PageControl, tsAdicional,
                   Controles_Con_Texto({luPropietario, luCompradoEn, edCompra, edPrecio, luValoracion, edInicioLectura,
                                        edFinLectura, edPaginas, edCopias, luIdioma}));
}

void TFormEditarRevista::Preparar_Entrada(bool Editable) {
    // Number formats are set in all modes, date entry only when the record can be edited.
    for (tDBEdit* e : {edIdNumero, edIdAnio, edPaginas, edCopias}) Asignar_Control_Numero(e, 0, false);
    Asignar_Control_Numero(edPrecio, 2, false);
    if (Editable)
        for (tDBEdit* e : {edInicioLectura, edFinLectura, edCompra}) Asignar_Control_Fecha(e, true);
}

void TFormEditarRevista::Mostrar_Propio() {
    // The months must be open to be offered.
    if (tDataset* meses = luMes->ListDataSet(); meses && !meses->Active()) {
        // A failure here is reported but does not stop the editor, which goes on with no months to
        // offer.
        try {
            meses->Open();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
    luTema->Refiltrar();
    // The starting point for the record on screen. Keeping the key of the previous record would
    // make the first leaving of the combo look like a change of type.
    m_tipo_al_entrar = luTipoRevista->KeyValue();
    if (Editable() && PageControl->currentWidget() == tsDatos) luTipoRevista->setFocus();
}

bool TFormEditarRevista::eventFilter(QObject* Objeto, QEvent* Evento) {
    if ((Objeto == luMes || Objeto == luMes->lineEdit()) && Evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(Evento);
        // Only the bare keys are taken; with Ctrl or Shift they go on to the base class.
        if ((k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) && k->modifiers() == Qt::NoModifier) {
            if (Editable()) luMes->Limpiar();
            // Swallowed in view mode too, so that the key does not reach the line edit and the
            // month's name.
            return true;
        }
    }
    return TFormEditarItem::eventFilter(Objeto, Evento);
}

void Registrar_Editor_Revistas() {
    // Each request makes a new editor, owned by whoever asked for it. The editor is given the
    // address of the list window, so that window has to outlive it.
    tFormMdi::Registrar_Editor(2, [](tFormMdi& Lista) -> std::unique_ptr<tEditorItem> {
        return std::make_unique<TFormEditarRevista>(&Lista);
    });
}
