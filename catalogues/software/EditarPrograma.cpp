// The software editor.
#include "catalogues/software/EditarPrograma.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "shell/BotonFecha.h"
#include "shell/ComunImagenes.h"
#include "shell/FormBase.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/UtilSistemaEntrada.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

// Builds the software item's edit dialog on the common item editor and registers it for function
// 5. The constructor renames two inherited components, fills the data page and the additional
// page, and calls Preparar once both exist. Controls are bound to dataset fields by name as they
// are created, so the two page builders hold most of the link between dialog and table. The
// overrides then tell the frame which fields serve as filters, which controls mark the additional
// tab and how the number and date boxes take their input.
TFormEditarPrograma::TFormEditarPrograma(tFormMdi* Lista, QWidget* Padre)
    : TFormEditarItem(Lista, 5, 36020, true, QStringLiteral("sNombre"), Padre) {
    setObjectName(QStringLiteral("FormEditarPrograma"));
    // This dialog's own names for two of the frame's components.
    Toolbar->setObjectName(QStringLiteral("ToolBar"));
    // edNombre is a second pointer to the frame's title box, not another control: changes through
    // either one reach the same widget.
    edNombre = edTitulo;
    edNombre->setObjectName(QStringLiteral("edNombre"));
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional();
    resize(659, 530);
    setMinimumSize(659, 530);
    Preparar();
    // The registration key has the memos' menu and opens in the memo viewer on a double click.
    if (FormComun) FormComun->Asignar_Memo(mClaveRegistro);
}

void TFormEditarPrograma::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    // The current grid row. Helpers and paired rows advance it once the last control of a row is
    // placed, so inserting a row needs no renumbering below.
    int f = 0;
    // Puts the label in column 0 and the control across the columns from 1, three unless told
    // otherwise. The label's shortcut goes to Buddy when given, which is for a control wrapped
    // inside another widget, and to the control itself if not.
    auto fila = [&](const QString& Lbl, const QString& Texto, QWidget* Control, QWidget* Buddy = nullptr,
                    int Columnas = 3) {
        g->addWidget(Etiqueta(tsDatos, Lbl, Texto, Buddy ? Buddy : Control), f, 0);
        g->addWidget(Control, f++, 1, 1, Columnas);
    };
    edNombre->setMaxLength(100);
    fila(QStringLiteral("LblNombre"), QStringLiteral("&Nombre"), edNombre);
    edVersion = Edit(tsDatos, QStringLiteral("edVersion"), QStringLiteral("sVersion"), 15);
    edCodigo = Edit(tsDatos, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    // Version and code share row 1 of the grid, so f stays as it is until the last of the four
    // widgets, where f++ moves on to row 2.
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblVersion"), QStringLiteral("&Versión"), edVersion), f, 0);
    g->addWidget(edVersion, f, 1);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblCodigo"), QStringLiteral("Cód&igo"), edCodigo), f, 2);
    g->addWidget(edCodigo, f++, 3);
    edNumSerie = Edit(tsDatos, QStringLiteral("edNumSerie"), QStringLiteral("sNumSerie"), 50);
    fila(QStringLiteral("LblNumSerie"), QStringLiteral("Nú&mero de serie"), edNumSerie);
    // A year of the common era, four digits at most: no sign typed or pasted gets in.
    edAnio = Edit(tsDatos, QStringLiteral("edAnio"), QStringLiteral("Anio"), 4);
    Solo_Digitos(edAnio, 4);
    edAnio->setMaximumWidth(80);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblAnio"), QStringLiteral("Añ&o"), edAnio), f, 0);
    g->addWidget(edAnio, f, 1, Qt::AlignLeft);
    // cbPropiedad is not created here; it comes from the frame, as gbPrestamo does further down,
    // and this page just gives it a place.
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblPropiedad"), QStringLiteral("P&ropiedad"), cbPropiedad), f, 2);
    g->addWidget(cbPropiedad, f++, 3);

    // By now f is 4: name 0, version and code 1, serial number 2, year and ownership 3. Each entry
    // gives the member that receives the combo, the names of its parts, the bound field and the
    // function number of the lookup table: 34 program types, 35 manufacturers, 33 platforms, 36
    // licence types, 23 program groups. A wrong number would tie the field to another table.
    Crear_Filas_Lookup(
        tsDatos, g, f,
        {{&luTipoPrograma, "luTipoPrograma", "pTipoPrograma", 34, "BtnTipoPrograma", "BtnLimpiarTipoPrograma",
          "LblTipoPrograma", "&Tipo de programa"},
         {&luFabricante, "luFabricante", "pFabricante", 35, "BtnFabricantes", "BtnLimpiarFabricante", "LblFabricante",
          "&Fabricante"},
         {&luPlataforma, "luPlataforma", "pPlataforma", 33, "BtnPlataformas", "BtnLimpiarPlataforma", "LblPlataforma",
          "&Plataforma"},
         {&luTipoLicencia, "luTipoLicencia", "pTipoLicencia", 36, "BtnTipoLicencia", "BtnLimpiarTipoLicencia",
          "LblTipoLicencia", "Tipo de &licencia"},
         {&luGrupo, "luGrupo", "pGrupo", 23, "BtnGrupos", "BtnLimpiarGrupo", "LblGrupo", "&Grupo"}});
    g->addWidget(gbPrestamo, f++, 0, 1, 4);
    // The empty row after the last one takes the spare height, so the rows stay together at the
    // top when the dialog grows.
    g->setRowStretch(f, 1);
    // Columns 1 and 3 share the extra width equally, which keeps paired boxes such as version and
    // code in proportion.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

void TFormEditarPrograma::Crear_Pagina_Adicional() {
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);

    // The purchase group is built by the frame and returned as a set of pointers. They are copied
    // into members because Marcar_Pestanas_Propias and Preparar_Entrada use them later.
    const tGrupoCompra compra = Crear_Grupo_Compra(tsAdicional);
    gbCompra = compra.Grupo;
    luPropietario = compra.Propietario;
    luCompradoEn = compra.Comprado_En;
    edCompra = compra.Fecha;
    BtnCompra = compra.Boton_Fecha;
    edPrecio = compra.Precio;
    v->addWidget(gbCompra);

    gbInfoAdicional = new QGroupBox(QStringLiteral(" Información adicional "), tsAdicional);
    gbInfoAdicional->setObjectName(QStringLiteral("gbInfoAdicional"));
    auto* gi = new QGridLayout(gbInfoAdicional);
    // Crear_Lookup returns two things: Combo, the bound control that is kept and serves as the
    // label's buddy, and Fila, the widget that goes into the layout. Placing Combo in the grid
    // instead would take it out of its row.
    const tFilaLookup valoracion = Crear_Lookup(gbInfoAdicional, QStringLiteral("luValoracion"),
                                                QStringLiteral("pValoracion"), 14, QStringLiteral("BtnValoraciones"),
                                                QStringLiteral("BtnLimpiarValoracion"));
    luValoracion = valoracion.Combo;
    // Ratings show their number beside the name.
    luValoracion->SetListField(QStringLiteral("sNombre;Numero"));
    // The list is 300 wide, the sum of its two columns: 200 for the name and 100 for the number,
    // in the order of the list fields.
    luValoracion->SetDropDownWidth(300, {200, 100});
    const tFilaLookup idioma = Crear_Lookup(gbInfoAdicional, QStringLiteral("luIdioma"), QStringLiteral("pIdioma"), 12,
                                            QStringLiteral("BtnIdiomas"), QStringLiteral("BtnLimpiarIdioma"));
    luIdioma = idioma.Combo;
    const tFilaLookup tipo_soporte = Crear_Lookup(gbInfoAdicional, QStringLiteral("luTipoSoporte"),
                                                  QStringLiteral("pTipoSoporte"), 17, QStringLiteral("BtnTipoSoporte"),
                                                  QStringLiteral("BtnLimpiarTipoSoporte"));
    luTipoSoporte = tipo_soporte.Combo;
    edNumDiscos = Edit(gbInfoAdicional, QStringLiteral("edNumDiscos"), QStringLiteral("NumDiscos"), 5);
    edNumDiscos->setMaximumWidth(80);
    mClaveRegistro = new tDBMemo(gbInfoAdicional);
    mClaveRegistro->setObjectName(QStringLiteral("mClaveRegistro"));
    mClaveRegistro->SetDataSource(Ds);
    mClaveRegistro->SetDataField(QStringLiteral("mClaveRegistro"));
    // A key is copied letter for letter: it is kept as typed, never wrapped into another line.
    mClaveRegistro->setLineWrapMode(QPlainTextEdit::NoWrap);
    Vigilar(mClaveRegistro);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblValoracion"), QStringLiteral("&Valoración"), luValoracion),
                  0, 0);
    gi->addWidget(valoracion.Fila, 0, 1, 1, 3);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblIdioma"), QStringLiteral("&Idioma"), luIdioma), 1, 0);
    gi->addWidget(idioma.Fila, 1, 1, 1, 3);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblTipoSoporte"), QStringLiteral("&Tipo de soporte"),
                           luTipoSoporte),
                  2, 0);
    // Takes one column where the rows above take three, because the number of discs shares this
    // row in columns 2 and 3.
    gi->addWidget(tipo_soporte.Fila, 2, 1);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblNumDiscos"), QStringLiteral("Númer&o de discos"),
                           edNumDiscos),
                  2, 2);
    gi->addWidget(edNumDiscos, 2, 3);
    gi->addWidget(Etiqueta(gbInfoAdicional, QStringLiteral("LblClaveRegistro"),
                           QStringLiteral("C&lave de registro necesaria para hacer funcionar el programa"),
                           mClaveRegistro),
                  3, 0, 1, 4);
    gi->addWidget(mClaveRegistro, 4, 0, 1, 4);
    // The key's memo, in row 4, takes the extra height; the rows above keep theirs.
    gi->setRowStretch(4, 1);
    gi->setColumnStretch(1, 1);
    // The factor 1 gives the spare height of the page to this group, while the purchase group,
    // added without one, keeps its natural height.
    v->addWidget(gbInfoAdicional, 1);
    Insertar_Pagina(tsAdicional, QStringLiteral("Adicional"));
}

// These names must match the fields bound to luTipoPrograma, luGrupo and luFabricante on the data
// page.
QStringList TFormEditarPrograma::Campos_Filtro() const {
    return {QStringLiteral("pTipoPrograma"), QStringLiteral("pGrupo"), QStringLiteral("pFabricante")};
}

void TFormEditarPrograma::Marcar_Pestanas_Propias() {
    // Lists the nine data controls of the additional page, from both of its groups. A control
    // added to that page must be added here too, or text in it would not count towards marking the
    // tab.
    Marcar_Pestana(PageControl, tsAdicional,
                   Controles_Con_Texto({mClaveRegistro, luTipoSoporte, edNumDiscos, luPropietario, luCompradoEn,
                                        edCompra, edPrecio, luValoracion, luIdioma}));
}

void TFormEditarPrograma::Preparar_Entrada(bool Editable) {
    Asignar_Control_Numero(edNumDiscos, 0, false);
    Asignar_Control_Numero(edAnio, 0, false);
    Asignar_Control_Numero(edPrecio, 2, false);
    // The number boxes are set up in either case, but the date box just when the record can be
    // edited.
    if (Editable) Asignar_Control_Fecha(edCompra, true);
}

void Registrar_Editor_Programas() {
    // Function 5 is the same number the constructor passes to the frame, and the two must agree.
    // The factory returns a unique_ptr to the base type, so the caller owns the dialog without
    // knowing its class.
    tFormMdi::Registrar_Editor(5, [](tFormMdi& Lista) -> std::unique_ptr<tEditorItem> {
        return std::make_unique<TFormEditarPrograma>(&Lista);
    });
}
