// The magazine type's edit dialog.
#include "catalogues/magazines/EditarTipoRevista.h"

#include "catalogues/reference/EdicionReferencia.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/BotonFecha.h"
#include "shell/CrearDesdeLookup.h"
#include "shell/PreguntasEdicion.h"
#include "shell/UtilSistemaEntrada.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
// Edits one magazine type, and also creates one from a name typed in a lookup combo.
// Crear_Desde_Combo builds the dialog and passes Editar_Registro as the step that runs it;
// Editar_Registro fills the new record through a callback given to Ejecutar. Validar_Datos refuses
// a name that another type holds, and Borrar_Registro, when deletions are to be confirmed, counts
// the issues and articles that refer to the type before asking. The name is edited in the base
// class's own title edit, so edNombre and edTitulo are one widget.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const char* Texto, QWidget* Control) {
    return Nueva_Etiqueta(Padre, QLatin1String(Nombre), QString::fromUtf8(Texto), Control);
}
}  // namespace

TFormEditarTipoRevista::TFormEditarTipoRevista(QWidget* Padre)
    : TFormEditarFicha(30, QStringLiteral("sNombre"), 33025, Padre) {
    setObjectName(QStringLiteral("FormEditarTipoRevista"));
    // The alias must be set before Crear_Pagina_Datos, which places edNombre in the grid; as it is
    // the same object, renaming it renames edTitulo too.
    edNombre = edTitulo;
    edNombre->setObjectName(QStringLiteral("edNombre"));
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional_Tipo();
    resize(650, 480);
    setMinimumSize(650, 480);
    Preparar();
}

void TFormEditarTipoRevista::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    int f = 0;
    const auto fila = [&](const char* Lbl, const char* Texto, QWidget* Control, QWidget* Buddy) {
        g->addWidget(Etiqueta(tsDatos, Lbl, Texto, Buddy), f, 0);
        g->addWidget(Control, f++, 1, 1, 3);
    };
    fila("LblNombre", "&Nombre", edNombre, edNombre);
    // Bound to sISSN despite the control's name; the issue editor copies that column into an issue
    // whose own ISSN is empty.
    edISBN = Edit(tsDatos, QStringLiteral("edISBN"), QStringLiteral("sISSN"), 15);
    edCodigo = Edit(tsDatos, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    g->addWidget(Etiqueta(tsDatos, "LblISBN", "I&SSN", edISBN), f, 0);
    g->addWidget(edISBN, f, 1);
    g->addWidget(Etiqueta(tsDatos, "LblCodigo", "Có&digo", edCodigo), f, 2);
    g->addWidget(edCodigo, f++, 3);
    tFilaLookup materia, tema;
    Crear_Materia_Tema(tsDatos, materia, tema);
    fila("LblMateria", "&Materia", materia.Fila, luMateria);
    fila("LblTema", "&Tema", tema.Fila, luTema);
    // Each entry ties a combo member to its field, function number, buttons and label; the members
    // are null until this call has run, so settings such as the rating's columns come afterwards.
    Crear_Filas_Lookup(
        g, f,
        {{&luGrupo, "luGrupo", "pGrupo", 20, "BtnGrupos", "BtnLimpiarGrupo", "LblGrupo", "&Grupo"},
         {&luFormato, "luFormato", "pFormato", 7, "BtnFormatos", "BtnLimpiarFormato", "LblFormato", "&Formato"},
         {&luNivel, "luNivel", "pNivel", 13, "BtnNiveles", "BtnLimpiarNivel", "LblNivel", "N&ivel"},
         {&luEditorial, "luEditorial", "pEditorial", 6, "BtnEditoriales", "BtnLimpiarEditorial", "LblEditorial",
          "&Editorial"},
         {&luDirector, "luDirector", "pDirector", 25, "BtnDirector", "BtnLimpiarDirector", "LblDirector", "Di&rector"},
         {&luIdioma, "luIdioma", "pIdioma", 12, "BtnIdiomas", "BtnLimpiarIdioma", "LblIdioma", "Idi&oma"},
         {&luValoracion, "luValoracion", "pValoracion", 14, "BtnValoraciones", "BtnLimpiarValoracion", "LblValoracion",
          "&Valoración"}});
    // Ratings show their number beside the name, in a fixed ascending column.
    luValoracion->SetListField(QStringLiteral("sNombre;Numero"));
    luValoracion->SetDropDownWidth(300, {200, 100});
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void TFormEditarTipoRevista::Crear_Pagina_Adicional_Tipo() {
    QWidget* p = Crear_Pagina_Adicional();
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);

    gbCompra = new QGroupBox(QStringLiteral(" Compra "), p);
    gbCompra->setObjectName(QStringLiteral("gbCompra"));
    auto* gc = new QGridLayout(gbCompra);
    const tFilaLookup comprado = Crear_Lookup(gbCompra, QStringLiteral("luCompradoEn"), QStringLiteral("pCentroCompra"),
                                              27, QStringLiteral("BtnCompradoEn"), QStringLiteral("BtnLimpiarCompradoEn"));
    luCompradoEn = comprado.Combo;
    edPrecio = Edit(gbCompra, QStringLiteral("edPrecio"), QStringLiteral("PrecioCompra"), 10);
    edPrecio->setMaximumWidth(120);
    gc->addWidget(Etiqueta(gbCompra, "LblCompradoEn", "Co&mprado en", luCompradoEn), 0, 0);
    gc->addWidget(comprado.Fila, 0, 1);
    gc->addWidget(Etiqueta(gbCompra, "LblPrecio", "P&recio de compra", edPrecio), 1, 0);
    gc->addWidget(edPrecio, 1, 1, Qt::AlignLeft);
    gc->setColumnStretch(1, 1);
    v->addWidget(gbCompra);

    gbSuscripcion = new QGroupBox(QStringLiteral(" Suscripción "), p);
    gbSuscripcion->setObjectName(QStringLiteral("gbSuscripcion"));
    auto* gs = new QGridLayout(gbSuscripcion);
    chbSuscripcion = new tDBCheckBox(gbSuscripcion);
    chbSuscripcion->setObjectName(QStringLiteral("chbSuscripcion"));
    chbSuscripcion->setText(QStringLiteral("&Suscripción (¿estamos suscritos a la revista?)"));
    chbSuscripcion->SetDataSource(Ds);
    chbSuscripcion->SetDataField(QStringLiteral("fSuscripcion"));
    Vigilar(chbSuscripcion);
    edInicioSuscripcion = Edit(gbSuscripcion, QStringLiteral("edInicioSuscripcion"), QStringLiteral("FechaInicioSuscripcion"));
    BtnInicioSuscripcion = Nuevo_Boton_Fecha(gbSuscripcion, QStringLiteral("BtnInicioSuscripcion"), edInicioSuscripcion,
                                             QStringLiteral("Inicio suscripción"));
    edFinSuscripcion = Edit(gbSuscripcion, QStringLiteral("edFinSuscripcion"), QStringLiteral("FechaFinSuscripcion"));
    BtnFinSuscripcion = Nuevo_Boton_Fecha(gbSuscripcion, QStringLiteral("BtnFinSuscripcion"), edFinSuscripcion,
                                          QStringLiteral("Fin suscripción"));
    // edInicio and edFin are the base class's names for the two ends of a period; they and the
    // fields given to Rango_Fechas must mean the same pair.
    edInicio = edInicioSuscripcion;
    edFin = edFinSuscripcion;
    Rango_Fechas(QStringLiteral("FechaInicioSuscripcion"), QStringLiteral("FechaFinSuscripcion"));
    gs->addWidget(chbSuscripcion, 0, 0, 1, 4);
    gs->addWidget(Etiqueta(gbSuscripcion, "LblInicioSuscripcion", "I&nicio suscripción", edInicioSuscripcion), 1, 0);
    gs->addLayout(Fila_Fecha(edInicioSuscripcion, BtnInicioSuscripcion), 1, 1);
    gs->addWidget(Etiqueta(gbSuscripcion, "LblFinSuscripcion", "Fin s&uscripción", edFinSuscripcion), 1, 2);
    gs->addLayout(Fila_Fecha(edFinSuscripcion, BtnFinSuscripcion), 1, 3);
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(3, 1);
    v->addWidget(gbSuscripcion);
    v->addStretch(1);
}

int TFormEditarTipoRevista::Editar_Registro(int Modo, const QString& Nombre) {
    // Nombre is captured by reference, which holds because Ejecutar returns only with the dialog's
    // result, while the argument is still alive.
    return Ejecutar(Modo, [this, &Nombre] {
        tDataset* d = Dataset();
        // A new magazine is not subscribed until the user says so.
        d->FieldByName(QStringLiteral("fSuscripcion")).SetValue(false);
        if (Nombre.isEmpty()) return false;
        // A longer name is cut to 70 characters: of 75 typed, the last 5 are dropped. The callback
        // returns true only when a name was put in, false when the record starts without one.
        d->FieldByName(QStringLiteral("sNombre")).SetValue(Nombre.left(70));
        return true;
    });
}

void TFormEditarTipoRevista::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto) {
    // Declared outside the try so that the dialog lives to the end of the method. If building it
    // fails, the error is shown and the combo is left as it was.
    std::unique_ptr<TFormEditarTipoRevista> dialogo;
    try {
        dialogo = std::make_unique<TFormEditarTipoRevista>();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return;
    }
    TFormEditarTipoRevista* d = dialogo.get();
    // The lambda holds a plain pointer, so it must run before this method returns and destroys the
    // dialog. The modal result is dropped here: the lambda returns nothing to Crear_Desde_Lookup.
    Crear_Desde_Lookup(Combo, Texto, [d](int Modo, const QString& Nombre) { d->Editar_Registro(Modo, Nombre); });
}

bool TFormEditarTipoRevista::Validar_Datos() {
    if (!TFormEditarFicha::Validar_Datos()) return false;
    tDataset* d = Dataset();
    // With no database to ask, the base class's checks are enough and the name passes.
    if (!d || !d->Database()) return true;
    const QString nombre = edNombre->text().trimmed();
    const tCampo* id = d->FindField(QStringLiteral("Id"));
    // Leaves the record itself out of the count, or saving a type without renaming it would clash
    // with its own row. A record with no Id yet uses -1, meant to match no row.
    const QVariant propio = id && !id->IsNull() ? id->Value() : QVariant(qint64(-1));
    // The names the way the name tables' unique indexes compare them: without regard to case.
    const qint64 otros = d->Database()
                             ->Conexion()
                             .Valor(QStringLiteral("SELECT COUNT(*) FROM BdTipoRevista WHERE UPPER(sNombre) = UPPER(?) AND Id <> ?"),
                                    {nombre, propio})
                             .toLongLong();
    // With "Orbit" stored under Id 5, saving Id 5 as "ORBIT" counts 0 and passes; a new type
    // "orbit" counts 1 and is refused.
    if (otros == 0) return true;
    Avisar(QString(),
           QStringLiteral("There is already a magazine type named \"%1\" (names are compared without regard to "
                          "case).\r\rPlease enter a different name.")
               .arg(nombre),
           taAdvertencia);
    // Shows the page, then selects the whole name, so that typing replaces it.
    PageControl->setCurrentWidget(tsDatos);
    edNombre->setFocus();
    edNombre->selectAll();
    return false;
}

// The check box has no entered text for Controles_Con_Texto to find, so it is asked separately.
bool TFormEditarTipoRevista::Adicional_Con_Datos() const {
    // A type that is only subscribed, without dates, shop or price, is marked too.
    return chbSuscripcion->isChecked() ||
           Controles_Con_Texto({luCompradoEn, edPrecio, edInicioSuscripcion, edFinSuscripcion});
}

void TFormEditarTipoRevista::Preparar_Entrada() {
    Asignar_Control_Numero(edPrecio, 2, false);
    Importe_Sin_Signo(edPrecio, 10);
}

QString TFormEditarTipoRevista::Texto_Borrar_Tipo(const QString& Nombre, qint64 Revistas, qint64 Articulos) {
    // The second paragraph appears when either count is above zero: 3 and 0 give "3 issue(s) and 0
    // article(s)". The counts are put into that literal before it is joined to t, so a %1 inside
    // Nombre is not taken for a place to fill.
    QString t = Texto_Eliminar_Registro(Nombre);
    if (Revistas > 0 || Articulos > 0)
        t += QStringLiteral("\r\r%1 issue(s) and %2 article(s) refer to this magazine type. They will keep it and "
                            "show no magazine type name.")
                 .arg(Revistas)
                 .arg(Articulos);
    return t;
}

// False covers three outcomes alike: no record to delete, a refusal and an error; only the error
// is reported from here.
bool TFormEditarTipoRevista::Borrar_Registro() {
    tDataset* d = Dataset();
    if (!d || !d->Active() || d->IsEmpty()) return false;
    const QString nombre = d->FieldByName(QStringLiteral("sNombre")).AsString();
    // Asked when the options ask for deletions to be confirmed, as every record's deletion is.
    if (Opciones.fConfirmarBorrado && FormModuloDatos) {
        const QVariant id = d->FieldByName(QStringLiteral("Id")).Value();
        tConexion& c = FormModuloDatos->DbBds->Conexion();
        const qint64 revistas = c.Valor(QStringLiteral("SELECT COUNT(*) FROM BdRevistas WHERE pTipoRevista = ?"), {id})
                                    .toLongLong();
        // Articles carry their own copy of the type key, so they are counted by it and not through
        // their issues; an article not saved since its issue changed type still counts here.
        const qint64 articulos = c.Valor(QStringLiteral("SELECT COUNT(*) FROM BdArticulos WHERE pTipoRevista = ?"), {id})
                                     .toLongLong();
        if (!Confirmar(QStringLiteral("Delete record"), Texto_Borrar_Tipo(nombre, revistas, articulos), true,
                       taConfirmacion, tbSiNo))
            return false;
    }
    try {
        // Only the type's row is deleted; this method leaves pTipoRevista in issues and articles
        // as it is, which is what the question's text announces.
        d->Delete();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
    return true;
}
