// The address book's edit dialog.
#include "catalogues/reference/EditarAgenda.h"

#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/TablasCompartidas.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "shell/AbrirDocumento.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/IconosPrograma.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// The top bit of Funcion is dropped before the base sees it: 153 (0x99) becomes 25 (0x19). The
// base constructor has already made the panel, the name and notes controls and the data source Ds;
// this one adds the address controls, then empties the panel's grid and lays everything out again.
// With Preparar_Ya false the derived constructor must call Preparar itself.
TFormEditarAgenda::TFormEditarAgenda(QWidget* Propietario, quint8 Funcion, bool Preparar_Ya)
    : TFormEditarReferencia(quint8(Funcion & 0x7F), Propietario) {
    // The shortcut sits on the O because NIF/CIF below takes the N. The captions set in this
    // constructor each use a different letter; a new one should too, since Qt does not activate a
    // control directly when two share a shortcut.
    LblNotas->setText(QStringLiteral("N&otas"));
    mNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto etiqueta = [this](const char* Nombre, const QString& Texto) {
        auto* l = new QLabel(Texto, PanelDatos);
        l->setObjectName(QString::fromLatin1(Nombre));
        return l;
    };
    // Binds an edit to one field of the record behind Ds. The buddy makes the label's shortcut
    // focus the edit, and each change has the OK button's state worked out again.
    auto edit = [this](const char* Nombre, const char* Campo, QLabel* Etiqueta) {
        auto* e = new tDBEdit(PanelDatos);
        e->setObjectName(QString::fromLatin1(Nombre));
        e->SetDataSource(Ds);
        e->SetDataField(QString::fromLatin1(Campo));
        Etiqueta->setBuddy(e);
        connect(e, &tDBEdit::Cambiado, this, &TFormEditarAgenda::Actualizar_Boton_Aceptar);
        return e;
    };
    auto boton = [this](const char* Nombre, const QString& Icono, const QString& Ayuda) {
        auto* b = new QToolButton(PanelDatos);
        b->setObjectName(QString::fromLatin1(Nombre));
        b->setIcon(Icono_Programa(Icono));
        b->setIconSize(QSize(24, 18));
        b->setToolTip(Ayuda);
        // Without focus the button stays out of the tab order, and a click leaves the cursor in
        // the edit where it was.
        b->setFocusPolicy(Qt::NoFocus);
        Marcar_Texto_Programa(b);
        return b;
    };

    LblCodigoCliente = etiqueta("LblCodigoCliente", QStringLiteral("Cód&igo"));
    edCodigoCliente = edit("edCodigoCliente", "sCodigoCliente", LblCodigoCliente);
    LblTelefono = etiqueta("LblTelefono", QStringLiteral("Telé&fono"));
    edTelefono = edit("edTelefono", "sTelefono", LblTelefono);
    BtnTfno = boton("BtnTfno", QStringLiteral("call-start"), QStringLiteral("Make a phone call to the phone number"));
    LblMovil = etiqueta("LblMovil", QStringLiteral("Móvi&l"));
    edMovil = edit("edMovil", "sMovil", LblMovil);
    BtnMovil = boton("BtnMovil", QStringLiteral("pda"),
                     QStringLiteral("Make a phone call to the mobile phone number"));
    LblFax = etiqueta("LblFax", QStringLiteral("Fa&x"));
    edFax = edit("edFax", "sFax", LblFax);
    BtnFax = boton("BtnFax", QStringLiteral("modem"), QStringLiteral("Make a phone call to the fax number"));
    LblEmail = etiqueta("LblEmail", QStringLiteral("&Email"));
    edEmail = edit("edEmail", "sEmail", LblEmail);
    BtnMail = boton("BtnMail", QStringLiteral("mail-message-new"), QStringLiteral("Send an eMail to the electronic mail address"));
    LblWeb = etiqueta("LblWeb", QStringLiteral("&Web"));
    edWeb = edit("edWeb", "sWeb", LblWeb);
    BtnWeb = boton("BtnWeb", QStringLiteral("web-browser"), QStringLiteral("Visit the web page"));
    LblContacto = etiqueta("LblContacto", QStringLiteral("Con&tacto"));
    edContacto = edit("edContacto", "sContacto", LblContacto);
    LblNif = etiqueta("LblNif", QStringLiteral("&NIF/CIF"));
    // The tax number lives in the field sId, which is not to be confused with the Id that keys the
    // country list below.
    edNif = edit("edNif", "sId", LblNif);
    LblDireccion = etiqueta("LblDireccion", QStringLiteral("&Dirección"));
    mDireccion = new tDBMemo(PanelDatos);
    mDireccion->setObjectName(QStringLiteral("mDireccion"));
    mDireccion->SetDataSource(Ds);
    mDireccion->SetDataField(QStringLiteral("mDireccion"));
    // Unwrapped, the address shows the line breaks as they were typed; a long line scrolls
    // instead.
    mDireccion->setLineWrapMode(QPlainTextEdit::NoWrap);
    LblDireccion->setBuddy(mDireccion);
    connect(mDireccion, &tDBMemo::Cambiado, this, &TFormEditarAgenda::Actualizar_Boton_Aceptar);
    LblCodigo = etiqueta("LblCodigo", QStringLiteral("C. Po&stal"));
    // sCodigo is the postal code; the entry's own code is sCodigoCliente, bound above.
    edCodigo = edit("edCodigo", "sCodigo", LblCodigo);
    LblPoblacion = etiqueta("LblPoblacion", QStringLiteral("Po&blación"));
    edPoblacion = edit("edPoblacion", "sPoblacion", LblPoblacion);
    LblProvincia = etiqueta("LblProvincia", QStringLiteral("Pro&vincia"));
    edProvincia = edit("edProvincia", "sProvincia", LblProvincia);
    LblPais = etiqueta("LblPais", QStringLiteral("&País"));
    // The record stores the country's Id in pPais while the combo shows its sNombre.
    luPais = new tDBLookupComboBox(PanelDatos);
    luPais->setObjectName(QStringLiteral("luPais"));
    luPais->SetDataSource(Ds);
    luPais->SetDataField(QStringLiteral("pPais"));
    luPais->SetKeyField(QStringLiteral("Id"));
    luPais->SetListField(QStringLiteral("sNombre"));
    luPais->setMaxVisibleItems(10);
    // Without the data module the combo has no list source, which is why FormShow tests the list's
    // dataset before opening it.
    if (FormModuloDatos) luPais->SetListSource(FormModuloDatos->Fuente_Datos(QStringLiteral("DsPaises")));
    LblPais->setBuddy(luPais);
    connect(luPais, &tDBLookupComboBox::Cambiado, this, &TFormEditarAgenda::Actualizar_Boton_Aceptar);
    // Backspace and Delete clear the country rather than edit its name.
    luPais->installEventFilter(this);
    // In an editable combo the line edit has the focus and gets the keys first, so watching the
    // combo alone would miss them.
    if (luPais->lineEdit()) luPais->lineEdit()->installEventFilter(this);

    // The three dial buttons share one handler, and the button passed tells it which number to
    // read.
    connect(BtnTfno, &QToolButton::clicked, this, [this] { BtnTfnoClick(BtnTfno); });
    connect(BtnMovil, &QToolButton::clicked, this, [this] { BtnTfnoClick(BtnMovil); });
    connect(BtnFax, &QToolButton::clicked, this, [this] { BtnTfnoClick(BtnFax); });
    connect(BtnMail, &QToolButton::clicked, this, &TFormEditarAgenda::BtnMailClick);
    connect(BtnWeb, &QToolButton::clicked, this, &TFormEditarAgenda::BtnWebClick);

    // Two columns: who and how to reach them on the left, where on the right, notes below.
    auto* rejilla = static_cast<QGridLayout*>(PanelDatos->layout());
    while (QLayoutItem* i = rejilla->takeAt(0)) delete i;
    // Taking the items out deletes only the layout items: the widgets stay on the panel, and the
    // grid keeps its old stretches. These rows now hold single-line edits and must not grow.
    for (int f = 0; f < 3; ++f) rejilla->setRowStretch(f, 0);
    rejilla->setColumnStretch(1, 0);
    rejilla->addWidget(LblNombre, 0, 0);
    rejilla->addWidget(edNombre, 0, 1, 1, 5);
    // One entry per row of the left column; the null ones have no button beside them.
    const std::tuple<QLabel*, QWidget*, QToolButton*> izquierda[] = {
        {LblCodigoCliente, edCodigoCliente, nullptr}, {LblTelefono, edTelefono, BtnTfno},
        {LblMovil, edMovil, BtnMovil},                {LblFax, edFax, BtnFax},
        {LblEmail, edEmail, BtnMail},                 {LblWeb, edWeb, BtnWeb},
        {LblContacto, edContacto, nullptr},           {LblNif, edNif, nullptr}};
    // Row 0 holds the name, so the eight entries fill rows 1 to 8: the mobile number, third in the
    // table, lands in row 3. Adding an entry would run into the notes in row 9.
    int fila = 1;
    for (const auto& [l, e, b] : izquierda) {
        rejilla->addWidget(l, fila, 0);
        rejilla->addWidget(e, fila, 1);
        if (b) rejilla->addWidget(b, fila, 2);
        ++fila;
    }
    rejilla->addWidget(LblDireccion, 1, 4, Qt::AlignTop);
    // The address spans rows 1 to 4, so the postal code starts at row 5 and the country ends in
    // row 8, level with the last row on the left.
    rejilla->addWidget(mDireccion, 1, 5, 4, 1);
    rejilla->addWidget(LblCodigo, 5, 4);
    rejilla->addWidget(edCodigo, 5, 5);
    rejilla->addWidget(LblPoblacion, 6, 4);
    rejilla->addWidget(edPoblacion, 6, 5);
    rejilla->addWidget(LblProvincia, 7, 4);
    rejilla->addWidget(edProvincia, 7, 5);
    rejilla->addWidget(LblPais, 8, 4);
    rejilla->addWidget(luPais, 8, 5);
    rejilla->addWidget(LblNotas, 9, 0, Qt::AlignTop);
    rejilla->addWidget(mNotas, 9, 1, 1, 5);
    // Only the notes take the spare height.
    rejilla->setRowStretch(9, 1);
    // Column 3 holds no widget; it is the gap between the two halves.
    rejilla->setColumnMinimumWidth(3, 12);
    // Columns 1 and 5 share the spare width equally, while labels and buttons keep their own.
    rejilla->setColumnStretch(1, 1);
    rejilla->setColumnStretch(5, 1);

    // Tab goes down the left column, then down the right one, and ends in the notes. The grid does
    // not set this order, so a new control has to be entered here as well.
    QWidget* orden[] = {edNombre,  edCodigoCliente, edTelefono, edMovil,     edFax,       edEmail, edWeb, edContacto,
                        edNif,     mDireccion,      edCodigo,   edPoblacion, edProvincia, luPais,  mNotas};
    // Each call links a control to the one before it, so the fifteen controls take fourteen calls
    // and the loop starts at 1.
    for (size_t i = 1; i < std::size(orden); ++i) setTabOrder(orden[i - 1], orden[i]);
    setMinimumSize(640, 480);
    // Comes last so that every control above exists by then.
    if (Preparar_Ya) Preparar();
}

// A Funcion that is not one of the address book's kinds is ignored and the combo is left as it
// was.
void TFormEditarAgenda::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, quint8 Funcion) {
    if (!Es_Funcion_Agenda(Funcion)) return;
    Crear_Desde_Combo_Referencia(Funcion, Combo, Texto);
}

// The base's own work comes first. A country table that fails to open is reported, and the dialog
// still shows, so the rest of the entry can be edited.
void TFormEditarAgenda::FormShow() {
    TFormEditarReferencia::FormShow();
    // The countries must be open to be offered; the memos open in the memo viewer on a double click.
    try {
        if (tDataset* paises = luPais->ListDataSet(); paises && !paises->Active()) paises->Open();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    // FormComun may be absent, and then the memos simply go without the viewer.
    if (FormComun) {
        FormComun->Asignar_Memo(mDireccion);
        FormComun->Asignar_Memo(mNotas);
    }
}

// Writes straight into the fields of Ds's dataset, so the new record must already have been
// appended. Derived dialogs override this to add their own first values.
void TFormEditarAgenda::Registro_Nuevo(bool Copia) {
    // A copy keeps the address of the entry it copies; only a new entry takes the defaults.
    if (Copia) return;
    tDataset* d = Ds->DataSet();
    if (!d) return;
    const QString poblacion = Opciones.sPoblacionContactos.Texto();
    const QString provincia = Opciones.sProvinciaContactos.Texto();
    // An empty option writes nothing, so the field keeps whatever the append gave it.
    if (!poblacion.isEmpty()) d->FieldByName(QStringLiteral("sPoblacion")).SetValue(poblacion);
    if (!provincia.isEmpty()) d->FieldByName(QStringLiteral("sProvincia")).SetValue(provincia);
    // No default country is an empty country, not a country 0 that no list holds.
    const int pais = int(quint16(Opciones.wPaisContactos));
    if (pais > 0) d->FieldByName(QStringLiteral("pPais")).SetValue(pais);
}

// Overrides the base's OK so that the key which picks a country does not also save the record.
// With the list closed, the base does all the work.
void TFormEditarAgenda::BtnAceptarClick() {
    // Enter while the country list is open picks the highlighted country and leaves the
    // dialog open.
    if (luPais->view() && luPais->view()->isVisible()) {
        // The highlighted row is read before the popup is hidden, while the view still holds the
        // choice.
        const QModelIndex i = luPais->view()->currentIndex();
        luPais->hidePopup();
        // The item's data, not its text, carries the country's key. With no valid row nothing is
        // set, yet the return below still keeps the dialog open.
        if (i.isValid() && luPais->SetKeyValue(luPais->itemData(i.row()))) Actualizar_Boton_Aceptar();
        return;
    }
    TFormEditarReferencia::BtnAceptarClick();
}

// A button other than the mobile or fax one means the telephone. The number comes from the edit,
// not the field, so one just typed can be dialled before it is saved. Trimming serves only the
// test for emptiness: a number of blanks does nothing, and any other is passed on as typed.
void TFormEditarAgenda::BtnTfnoClick(QToolButton* Boton) {
    const tDBEdit* numero = Boton == BtnMovil ? edMovil : Boton == BtnFax ? edFax : edTelefono;
    if (numero->text().trimmed().isEmpty()) return;
    Marcar_Telefono(edNombre->text(), numero->text());
}

// Takes the text on screen, so an address not yet saved can be used too; the web button does the
// same.
void TFormEditarAgenda::BtnMailClick() { Abrir_Correo(edEmail->text()); }

void TFormEditarAgenda::BtnWebClick() { Abrir_Web(edWeb->text()); }

// Only the plain keys are taken over; with Ctrl or Shift held they go on to the base like other
// events.
bool TFormEditarAgenda::eventFilter(QObject* Objeto, QEvent* Evento) {
    if ((Objeto == luPais || Objeto == luPais->lineEdit()) && Evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(Evento);
        if ((k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) && k->modifiers() == Qt::NoModifier) {
            // The country is cleared only while the record is being edited or inserted; a record
            // shown for deletion stays as it is.
            if (Ds->DataSet() && (Ds->DataSet()->State() == dsEdit || Ds->DataSet()->State() == dsInsert)) {
                luPais->Limpiar();
                Actualizar_Boton_Aceptar();
            }
            // The key is swallowed even when nothing was cleared, so that it never removes single
            // letters from the country's name.
            return true;
        }
    }
    return TFormEditarReferencia::eventFilter(Objeto, Evento);
}
