// The program options dialog.
#include "shell/Opciones.h"

#include "shell/IconosPrograma.h"
#include "base/ClaveApiPeliculas.h"

#include "base/ClavesPrograma.h"
#include "shell/ConexionServidor.h"
#include "data/ModuloDatos.h"
#include "data/ParamBd.h"
#include "data/PeticionCddb.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "shell/ElegirCarpeta.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/ControlFuente.h"
#include "shell/LabelTevo.h"
#include "shell/PalabraAcceso.h"
#include "base/PasswordDatos.h"
#include "base/TevoSoft.h"
#include "shell/UtilInternet.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"
#include "base/Version.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

// Edits the program's options in a dialog that works on the global Opciones record itself. The
// first show copies the record to m_copia and fills the controls from it. The buttons for defaults
// and passwords change the record at once, while most other edits wait in the controls until
// BtnAceptarClick has Guardar_Controles write them back and then saves the configuration. Unless
// the result is Accepted, done() puts the copy back. The conversions at the top turn field text
// and item positions into stored values.
int Puerto_De_Texto(const QString& Texto, bool* Valido) {
    bool ok = false;
    const int p = Texto.trimmed().toInt(&ok);
    // Text that is no number, blank included, counts as valid and gives 0, so the port can be left
    // out. A number has to lie between 1 and 65535, and that is told through Valido, not through
    // the result: "8080" gives 8080 and valid, "70000" gives 70000 and not valid.
    if (Valido) *Valido = !ok || (p >= 1 && p <= 65535);
    return ok ? p : 0;
}

// Text that is no number gives 7 days, and a number below 1 is raised to 1. So a blank field gives
// 7, "0" gives 1 and "30" stays 30.
int Dias_Prestamo_De_Texto(const QString& Texto) {
    bool ok = false;
    const int d = Texto.trimmed().toInt(&ok);
    if (!ok) return 7;
    return d < 1 ? 1 : d;
}

// Item 1 is stored as 6 and any other item as 0. The way back is wider, since
// Item_De_Tipo_Conexion takes any non-zero type as item 1: a stored 3 is shown as item 1 and
// written back as 6.
int Tipo_Conexion_De_Item(int Item) { return Item == 1 ? 6 : 0; }
int Item_De_Tipo_Conexion(int Tipo) { return Tipo != 0 ? 1 : 0; }

// Keeps "no item" as -1 and sends a position beyond the end of the list to its first item. With
// one element, 3 gives 0, 0 stays 0 and -1 stays -1.
int Item_Sitio_Peliculas(int Indice, int Elementos) {
    if (Indice < 0) return -1;
    return Indice >= Elementos ? 0 : Indice;
}

namespace {
// The page last shown in each page control, for the whole run.
int s_pagina = 0, s_pagina_funciones = 0, s_pagina_apariencia = 0;

// Help contexts of the pages.
constexpr int kAyudaServidor = 41102, kAyudaGeneral = 4110, kAyudaVentanas = 4112, kAyudaApariencia = 4113,
              kAyudaDirectorios = 4114, kAyudaInicio = 4120, kAyudaSeguridad = 4150, kAyudaOtra = 4105;

// Property of a colour field that holds the colour number itself. Guardar_Controles and
// Elegir_Color read the colour from here and not from the palette, so a colour has to be put on a
// field through Mostrar_Color.
const char* const kPropColor = "tevo_color";

// The page goes to the end of the tab control, so the order of the calls is the order of the tabs,
// and the remembered positions (s_pagina and the two beside it) count in that order.
QWidget* Pagina(QTabWidget* Padre, const char* Nombre, const QString& Texto) {
    auto* w = new QWidget(Padre);
    w->setObjectName(QString::fromLatin1(Nombre));
    Padre->addTab(w, Texto);
    return w;
}

// The box gets a parent and a name but no place on the page: the caller still has to add it to a
// layout.
QCheckBox* Casilla(QWidget* Padre, const char* Nombre, const QString& Texto) {
    auto* c = new QCheckBox(Texto, Padre);
    c->setObjectName(QString::fromLatin1(Nombre));
    return c;
}

// Maximo is the longest text in characters. With 0 the limit of QLineEdit itself stays, which is
// enough for the font and colour fields because nothing is typed in them.
QLineEdit* Edit(QWidget* Padre, const char* Nombre, int Maximo) {
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QString::fromLatin1(Nombre));
    if (Maximo > 0) e->setMaxLength(Maximo);
    return e;
}

// Control is the widget that takes the focus when the key marked with & in the label is pressed.
// Null gives a label without a target, such as the words that follow a number field.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto, QWidget* Control) {
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    if (Control) l->setBuddy(Control);
    return l;
}

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto) {
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever of them has the focus. With this off, Enter is left to BtnAceptar, which the
    // constructor makes the default button.
    b->setAutoDefault(false);
    return b;
}

// A radio group: the buttons are the group's direct children, so the translator finds them.
QGroupBox* Grupo_Radio(QWidget* Padre, const char* Nombre, const QString& Titulo, const QStringList& Items) {
    auto* g = new QGroupBox(Titulo, Padre);
    g->setObjectName(QString::fromLatin1(Nombre));
    auto* l = new QVBoxLayout(g);
    for (int i = 0; i < Items.size(); ++i) {
        auto* r = new QRadioButton(Items[i], g);
        // The name is the group's name and the item's position, for example rgVentanaIni_0 for the
        // first button of rgVentanaIni.
        r->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(Nombre)).arg(i));
        l->addWidget(r);
    }
    return g;
}

// Qt gives the direct children in the order in which they were added, so a button's place in this
// list is its item number. Another radio button created directly in the group would shift the
// numbers that are stored.
QList<QRadioButton*> Radios(QGroupBox* Grupo) {
    return Grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}
// Gives the position of the button that is on, or -1 when none is. The caller has to decide what
// -1 means for its field: rgEdicionLookup adds 1 and stores 0, while rgInicioProg raises it to 0.
int Item_Radio(QGroupBox* Grupo) {
    const QList<QRadioButton*> r = Radios(Grupo);
    for (int i = 0; i < r.size(); ++i)
        if (r[i]->isChecked()) return i;
    return -1;
}
// A number outside the group is not moved to the nearest item. It leaves the group without a
// choice, and Item_Radio then gives -1 until the user picks a button.
void Poner_Item_Radio(QGroupBox* Grupo, int Item) {
    const QList<QRadioButton*> r = Radios(Grupo);
    if (Item >= 0 && Item < r.size()) {
        r[Item]->setChecked(true);
        return;
    }
    // No item: every button off (exclusive buttons refuse that unless told).
    for (QRadioButton* b : r) {
        // Exclusivity goes off and on again around one button at a time, so the group is exclusive
        // as before when the loop ends.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

tFlag Flag(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }
}  // namespace

// Builds the pages, fills the fixed lists and connects the handlers, but loads no option values.
// That waits for the first showEvent, which also loads the countries. The fixed lists have to be
// complete by then, because Rellenar_Controles chooses their items by position.
TFormOpciones::TFormOpciones(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormOpciones"));
    // Modal over the main window it stays above it. Not a stay-on-top window: a message box
    // turns such windows into normal ones while it is up, and re-creating a window that runs
    // its own modal loop would end that loop under the handler that asked.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // A dash, not a hyphen, between the window's name and the program's, as desktop titles join them.
    setWindowTitle(QStringLiteral("Program options \u2013 %1").arg(Titulo_Programa()));
    Marcar_Texto_Programa(this);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    fCentradoPantalla = true;
    resize(652, 516);
    // The server mode is used twice: here it hides the groups that do not apply, and in showEvent
    // it decides which page is taken out of the tab control.
    const bool mu = Es_Multiusuario();

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // ---- Servidor
    tsServidor = Pagina(PageControl, "tsServidor", QStringLiteral("Servidor"));
    {
        auto* f = new QFormLayout(tsServidor);
        const tEditsServidor servidor = Crear_Edits_Servidor(tsServidor, f, this);
        edHost = servidor.edHost;
        edIP = servidor.edIP;
        edPuerto = servidor.edPuerto;
        edUsuario = Edit(tsServidor, "edUsuario", 15);
        f->addRow(Etiqueta(tsServidor, "LblUsuario", QStringLiteral("&Nombre de usuario"), edUsuario), edUsuario);
        // The two radio buttons come back through the last two arguments. Their position is not
        // what gets stored: Tipo_Conexion_De_Item turns it into 0 or 6.
        rgTipoConexion = Crear_Tipo_Conexion(tsServidor, rbRedLocal, rbInternet);
        f->addRow(rgTipoConexion);
    }

    // ---- General
    tsGeneral = Pagina(PageControl, "tsGeneral", QStringLiteral("General"));
    chbBotonera = Casilla(tsGeneral, "chbBotonera", QStringLiteral("Ver la &botonera principal"));
    cbPosBotonera = new QComboBox(tsGeneral);
    cbPosBotonera->setObjectName(QStringLiteral("cbPosBotonera"));
    LblPosBotonera = new tLabelTevo(QStringLiteral("&Posición:"), tsGeneral);
    LblPosBotonera->setObjectName(QStringLiteral("LblPosBotonera"));
    LblPosBotonera->setBuddy(cbPosBotonera);
    chbNombresBotones = Casilla(tsGeneral, "chbNombresBotones", QStringLiteral("Ver los &nombres de los botones"));
    chbBarraModulosAbiertos =
        Casilla(tsGeneral, "chbBarraModulosAbiertos", QStringLiteral("Ver la barra de &módulos abiertos"));
    chbBarraEstado = Casilla(tsGeneral, "chbBarraEstado", QStringLiteral("Ver la barra de &estado"));
    chbShowHint = Casilla(tsGeneral, "chbShowHint", QStringLiteral("Mostrar &sugerencias sobre los controles"));
    chbBarraTareas = Casilla(tsGeneral, "chbBarraTareas", QStringLiteral("Permitir minimizar a la bandeja del &sistema"));
    chbIconizarInicio = Casilla(tsGeneral, "chbIconizarInicio", QStringLiteral("&Iniciar el programa en la bandeja"));
    chbAvisarDatosInseguros = Casilla(tsGeneral, "chbAvisarDatosInseguros",
                                      QStringLiteral("&Avisar al salir si los datos no están protegidos"));
    // The position of an item is the value kept in iModuloInicio: 0 is Libros, 5 the window active
    // at closing and 6 none. An item put in between would change the meaning of options already
    // saved.
    rgVentanaIni = Grupo_Radio(tsGeneral, "rgVentanaIni", QStringLiteral(" Ventana al iniciar el programa "),
                               {QStringLiteral("Libros"), QStringLiteral("Revistas"), QStringLiteral("Películas"),
                                QStringLiteral("Música"), QStringLiteral("Programas"),
                                QStringLiteral("La activa al cerrar"), QStringLiteral("Ninguna")});
    {
        auto* g = new QGridLayout(tsGeneral);
        auto* izq = new QVBoxLayout;
        izq->addWidget(chbBotonera);
        auto* pos = new QHBoxLayout;
        // The indent marks what hangs from the box above. Actualizar_Estados switches the position
        // label and the button names together with chbBotonera.
        pos->addSpacing(20);
        pos->addWidget(LblPosBotonera);
        pos->addWidget(cbPosBotonera);
        pos->addStretch();
        izq->addLayout(pos);
        auto* nombres = new QHBoxLayout;
        nombres->addSpacing(20);
        nombres->addWidget(chbNombresBotones);
        izq->addLayout(nombres);
        izq->addWidget(chbBarraModulosAbiertos);
        izq->addWidget(chbBarraEstado);
        izq->addWidget(chbShowHint);
        izq->addWidget(chbBarraTareas);
        auto* icono = new QHBoxLayout;
        icono->addSpacing(20);
        icono->addWidget(chbIconizarInicio);
        izq->addLayout(icono);
        izq->addWidget(chbAvisarDatosInseguros);
        izq->addStretch();
        g->addLayout(izq, 0, 0);
        g->addWidget(rgVentanaIni, 0, 1, Qt::AlignTop);
    }

    // ---- Ventanas and its sub-pages
    tsVentanas = Pagina(PageControl, "tsVentanas", QStringLiteral("Ventanas"));
    pcFunciones = new QTabWidget(tsVentanas);
    pcFunciones->setObjectName(QStringLiteral("pcFunciones"));
    (new QVBoxLayout(tsVentanas))->addWidget(pcFunciones);
    tsTodas = Pagina(pcFunciones, "tsTodas", QStringLiteral("Todas"));
    chbPosicionVentanas = Casilla(tsTodas, "chbPosicionVentanas", QStringLiteral("Recordar la &posición y el tamaño de las ventanas"));
    chbParamVentanas = Casilla(tsTodas, "chbParamVentanas", QStringLiteral("Recordar &filtros, páginas y configuración de las tablas"));
    chbGridsBold = Casilla(tsTodas, "chbGridsBold", QStringLiteral("&Resaltar los textos importantes"));
    chbWrapToolBars = Casilla(tsTodas, "chbWrapToolBars", QStringLiteral("Botoneras en &varias líneas"));
    chbDibujarGradiente = Casilla(tsTodas, "chbDibujarGradiente", QStringLiteral("Botoneras con fondo &degradado"));
    chbPanelTitulo = Casilla(tsTodas, "chbPanelTitulo", QStringLiteral("Ver el panel de &título en las ventanas"));
    chbMaximizarMemos = Casilla(tsTodas, "chbMaximizarMemos", QStringLiteral("Doble clic en las notas las &amplía"));
    chbVerTabsInfo = Casilla(tsTodas, "chbVerTabsInfo", QStringLiteral("Ver los &nombres de las páginas de información"));
    chbCambiarVentanaInfo = Casilla(tsTodas, "chbCambiarVentanaInfo",
                                    QStringLiteral("La información &sigue al registro activo"));
    chbVerRegBorrar = Casilla(tsTodas, "chbVerRegBorrar", QStringLiteral("&Mostrar el registro antes de borrarlo"));
    chbConfirmarBorrar = Casilla(tsTodas, "chbConfirmarBorrar", QStringLiteral("&Confirmar antes de borrar un registro"));
    {
        auto* l = new QVBoxLayout(tsTodas);
        for (QCheckBox* c : {chbPosicionVentanas, chbParamVentanas, chbGridsBold, chbWrapToolBars, chbDibujarGradiente,
                             chbPanelTitulo, chbMaximizarMemos, chbVerTabsInfo, chbCambiarVentanaInfo, chbVerRegBorrar,
                             chbConfirmarBorrar})
            l->addWidget(c);
        l->addStretch();
    }
    tsPeliculas = Pagina(pcFunciones, "tsPeliculas", QStringLiteral("Películas"));
    cbWebIMDB = new QComboBox(tsPeliculas);
    cbWebIMDB->setObjectName(QStringLiteral("cbWebIMDB"));
    cbCampoIMDB = new QComboBox(tsPeliculas);
    cbCampoIMDB->setObjectName(QStringLiteral("cbCampoIMDB"));
    // The filter gives these lists a way back to "nothing chosen": Backspace or a full stop sets
    // position -1, which Guardar_Controles stores as it is.
    for (QComboBox* c : {cbWebIMDB, cbCampoIMDB}) c->installEventFilter(this);
    // The user's own key of the movie database: masked, as a password is.
    edClaveIMDB = Edit(tsPeliculas, "edClaveIMDB", 255);
    edClaveIMDB->setEchoMode(QLineEdit::Password);
    // The hints ask input methods and on-screen keyboards not to show, predict or remember what is
    // typed here.
    edClaveIMDB->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    {
        auto* f = new QFormLayout(tsPeliculas);
        f->addRow(Etiqueta(tsPeliculas, "LblWebIMDB", QStringLiteral("&Web de búsqueda:"), cbWebIMDB), cbWebIMDB);
        f->addRow(Etiqueta(tsPeliculas, "LblCampoIMDB", QStringLiteral("&Buscar por:"), cbCampoIMDB), cbCampoIMDB);
        f->addRow(Etiqueta(tsPeliculas, "LblClaveIMDB", QStringLiteral("C&lave de la API:"), edClaveIMDB), edClaveIMDB);
    }
    tsMusica = Pagina(pcFunciones, "tsMusica", QStringLiteral("Música"));
    // Guardar_Controles cuts to the same lengths when it saves: 250 for the server, 100 for the
    // path and 100 for the e-mail address. A limit changed here has to be changed there too.
    edServidorCDDB = Edit(tsMusica, "edServidorCDDB", 250);
    edServidorCDDBAdicional = Edit(tsMusica, "edServidorCDDBAdicional", 100);
    edServidorCDDBPuerto = Edit(tsMusica, "edServidorCDDBPuerto", 5);
    edCorreoCDDB = Edit(tsMusica, "edCorreoCDDB", 100);
    {
        auto* f = new QFormLayout(tsMusica);
        f->addRow(Etiqueta(tsMusica, "LblServidorCDDB", QStringLiteral("&Servidor CDDB:"), edServidorCDDB), edServidorCDDB);
        f->addRow(Etiqueta(tsMusica, "LblServidorCDDBAdicional", QStringLiteral("&Ruta:"), edServidorCDDBAdicional),
                  edServidorCDDBAdicional);
        f->addRow(Etiqueta(tsMusica, "LblServidorCDDBPuerto", QStringLiteral("&Puerto:"), edServidorCDDBPuerto),
                  edServidorCDDBPuerto);
        // Public servers answer only requests that name a reachable sender; the program never
        // makes one up from the login or the computer's name.
        f->addRow(Etiqueta(tsMusica, "LblCorreoCDDB", QStringLiteral("&Correo electrónico:"), edCorreoCDDB), edCorreoCDDB);
        // Said as the address is typed: a server asked over plain HTTP gets the e-mail address
        // (and which album is looked up) across the network in clear.
        LblCifradoCDDB = new QLabel(QStringLiteral("This server is asked over plain HTTP: your e-mail address and the "
                                                   "albums you look up travel unencrypted. If the server offers "
                                                   "HTTPS, write https:// before its name or use port 443."),
                                    tsMusica);
        LblCifradoCDDB->setObjectName(QStringLiteral("LblCifradoCDDB"));
        LblCifradoCDDB->setWordWrap(true);
        Marcar_Texto_Programa(LblCifradoCDDB);
        // Hidden from the start, because the check below runs on textChanged. If the three fields
        // are blank and are filled with blank text, that signal does not come and nothing else
        // would hide the note.
        LblCifradoCDDB->hide();
        f->addRow(LblCifradoCDDB);
        // Judges the text in the fields, not the saved options. It runs for a change in the
        // server, the path or the port, also when Rellenar_Controles is the one that sets the
        // text.
        const auto cifrado = [this] {
            const QString servidor = edServidorCDDB->text(), puerto = edServidorCDDBPuerto->text();
            // All three blank: the defaults, which ask over HTTPS.
            const bool defecto = servidor.trimmed().isEmpty() && edServidorCDDBAdicional->text().trimmed().isEmpty() &&
                                 puerto.trimmed().isEmpty();
            // The path counts for telling whether the defaults apply, but the check itself gets
            // just the server and the port. A path typed alone makes defecto false, and Https_Cddb
            // is then asked with a blank server and a blank port.
            LblCifradoCDDB->setVisible(!defecto && !Https_Cddb(trServidorCddb{servidor, QString(), puerto, QString()}));
        };
        for (QLineEdit* e : {edServidorCDDB, edServidorCDDBAdicional, edServidorCDDBPuerto})
            connect(e, &QLineEdit::textChanged, this, cifrado);
    }
    tsAgenda = Pagina(pcFunciones, "tsAgenda", QStringLiteral("Agenda"));
    edPoblacionDef = Edit(tsAgenda, "edPoblacionDef", 40);
    edProvinciaDef = Edit(tsAgenda, "edProvinciaDef", 30);
    luPais = new QComboBox(tsAgenda);
    luPais->setObjectName(QStringLiteral("luPais"));
    luPais->setMaxVisibleItems(10);
    // In this list the same two keys go to item 0, the blank country, instead of -1.
    luPais->installEventFilter(this);
    BtnLimpiarPais = Boton(tsAgenda, "BtnLimpiarPais", QString());
    BtnLimpiarPais->setIcon(Icono_Programa(QStringLiteral("edit-clear-symbolic.symbolic")));
    BtnLimpiarPais->setToolTip(QStringLiteral("Sin país"));
    {
        auto* f = new QFormLayout(tsAgenda);
        f->addRow(new QLabel(QStringLiteral("Valores para los contactos nuevos:"), tsAgenda));
        // The label was created inside the call above, so it is fetched back from row 0 to get its
        // name. A row put before it would receive the name instead.
        f->itemAt(0, QFormLayout::SpanningRole)->widget()->setObjectName(QStringLiteral("LblAgenda"));
        f->addRow(Etiqueta(tsAgenda, "LblPoblacionDef", QStringLiteral("P&oblación:"), edPoblacionDef), edPoblacionDef);
        f->addRow(Etiqueta(tsAgenda, "LblProvinciaDef", QStringLiteral("P&rovincia:"), edProvinciaDef), edProvinciaDef);
        auto* pais = new QHBoxLayout;
        pais->addWidget(luPais, 1);
        pais->addWidget(BtnLimpiarPais);
        f->addRow(Etiqueta(tsAgenda, "LblPais", QStringLiteral("&País:"), luPais), pais);
    }
    tsPrestamos = Pagina(pcFunciones, "tsPrestamos", QStringLiteral("Préstamos"));
    edDiasPrestamoProximo = Edit(tsPrestamos, "edDiasPrestamoProximo", 3);
    edDiasPrestamoProximo->setMaximumWidth(60);
    {
        auto* l = new QHBoxLayout;
        l->addWidget(Etiqueta(tsPrestamos, "LblDiasPrestamo1", QStringLiteral("Préstamos &próximos a vencer:"),
                              edDiasPrestamoProximo));
        l->addWidget(edDiasPrestamoProximo);
        l->addWidget(Etiqueta(tsPrestamos, "LblDiasPrestamo2", QStringLiteral("días antes"), nullptr));
        l->addStretch();
        auto* v = new QVBoxLayout(tsPrestamos);
        v->addLayout(l);
        v->addStretch();
    }
    tsCamposReferenciados = Pagina(pcFunciones, "tsCamposReferenciados", QStringLiteral("Campos referenciados"));
    // This group is stored counting from 1: the first item is 1, the second 2, and a stored 0
    // leaves both buttons off. The next group, rgFiltroLookup, is stored counting from 0.
    rgEdicionLookup = Grupo_Radio(tsCamposReferenciados, "rgEdicionLookup", QStringLiteral(" Edición "),
                                  {QStringLiteral("Permitir texto libre y crear los valores nuevos"),
                                   QStringLiteral("Sólo valores existentes")});
    rgFiltroLookup = Grupo_Radio(tsCamposReferenciados, "rgFiltroLookup", QStringLiteral(" Listas desplegables "),
                                 {QStringLiteral("Todos los valores"),
                                  QStringLiteral("Sólo los valores que coinciden con el texto escrito")});
    {
        auto* v = new QVBoxLayout(tsCamposReferenciados);
        v->addWidget(rgEdicionLookup);
        v->addWidget(rgFiltroLookup);
        v->addStretch();
    }
    tsInformes = Pagina(pcFunciones, "tsInformes", QStringLiteral("Informes"));
    chbTextoUsrCabInformes = Casilla(tsInformes, "chbTextoUsrCabInformes", QStringLiteral("Texto en la &cabecera:"));
    edTextoUsrCabInformes = Edit(tsInformes, "edTextoUsrCabInformes", 50);
    chbTextoUsrPieInformes = Casilla(tsInformes, "chbTextoUsrPieInformes", QStringLiteral("Texto en el &pie:"));
    edTextoUsrPieInformes = Edit(tsInformes, "edTextoUsrPieInformes", 50);
    {
        auto* g = new QGridLayout(tsInformes);
        g->addWidget(chbTextoUsrCabInformes, 0, 0);
        g->addWidget(edTextoUsrCabInformes, 0, 1);
        g->addWidget(chbTextoUsrPieInformes, 1, 0);
        g->addWidget(edTextoUsrPieInformes, 1, 1);
        g->setRowStretch(2, 1);
    }

    // ---- Apariencia
    tsApariencia = Pagina(PageControl, "tsApariencia", QStringLiteral("Apariencia"));
    pcApariencia = new QTabWidget(tsApariencia);
    pcApariencia->setObjectName(QStringLiteral("pcApariencia"));
    BtnInicializarApariencia =
        Boton(tsApariencia, "BtnInicializarApariencia", QStringLiteral("&Inicializar toda la apariencia"));
    {
        auto* v = new QVBoxLayout(tsApariencia);
        v->addWidget(pcApariencia);
        auto* h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(BtnInicializarApariencia);
        v->addLayout(h);
    }
    tsFuentes = Pagina(pcApariencia, "tsFuentes", QStringLiteral("Fuentes"));
    auto* gbPantalla = new QGroupBox(QStringLiteral(" En pantalla "), tsFuentes);
    gbPantalla->setObjectName(QStringLiteral("gbPantalla"));
    auto* gbImpresora = new QGroupBox(QStringLiteral(" En impresora "), tsFuentes);
    gbImpresora->setObjectName(QStringLiteral("gbImpresora"));
    // One row of the table of font fields. Edit points to the form's own member pointer, so the
    // loop can create the control and set the member in one pass. Grupo is the parent of the
    // control and also decides which of the two layouts receives it.
    struct tCampoFuente {
        QLineEdit** Edit;
        const char* Nombre;
        const char* Etiqueta;
        const char* Texto;
        QGroupBox* Grupo;
    };
    // The order is a contract with Mostrar_Fuentes and Guardar_Controles, which pair m_fuentes[i]
    // with the fonts of the record by position: 0 is fuGeneral, 4 fuMemoAmpliado and 6
    // fuImpresion. A new row needs the same place in the three lists and room in m_fuentes.
    const tCampoFuente fuentes[] = {
        {&edFontForms, "edFontForms", "LblFontForms", "&General:", gbPantalla},
        {&edFontCabeceraGrids, "edFontCabeceraGrids", "LblFontCabeceraGrids", "&Cabeceras de las tablas:", gbPantalla},
        {&edFontGrids, "edFontGrids", "LblFontGrids", "&Tablas:", gbPantalla},
        {&edFontEdicion, "edFontEdicion", "LblFontEdicion", "&Edición de datos:", gbPantalla},
        {&edFontEdicionMemo, "edFontEdicionMemo", "LblFontEdicionMemo", "&Notas ampliadas:", gbPantalla},
        {&edFontInfo, "edFontInfo", "LblFontInfo", "&Información:", gbPantalla},
        {&edFontImp, "edFontImp", "LblFontImp", "&Informes:", gbImpresora},
        {&edFontMemoImp, "edFontMemoImp", "LblFontMemoImp", "N&otas en informes:", gbImpresora},
    };
    auto* fPantalla = new QFormLayout(gbPantalla);
    auto* fImpresora = new QFormLayout(gbImpresora);
    for (size_t i = 0; i < std::size(fuentes); ++i) {
        const tCampoFuente& c = fuentes[i];
        QLineEdit* e = Edit(c.Grupo, c.Nombre, 0);
        // Nothing is typed in these fields. eventFilter catches a click or Enter on them and opens
        // the font dialog.
        e->setReadOnly(true);
        e->setCursor(Qt::PointingHandCursor);
        e->installEventFilter(this);
        *c.Edit = e;
        m_fuentes[i] = e;
        (c.Grupo == gbPantalla ? fPantalla : fImpresora)
            ->addRow(Etiqueta(c.Grupo, c.Etiqueta, QString::fromUtf8(c.Texto), e), e);
    }
    BtnInicializarFuentes = Boton(tsFuentes, "BtnInicializarFuentes", QStringLiteral("Inicializar &fuentes"));
    BtnPropagarFontForms =
        Boton(tsFuentes, "BtnPropagarFontForms", QStringLiteral("&Asignar la fuente general a todas"));
    {
        auto* v = new QVBoxLayout(tsFuentes);
        v->addWidget(gbPantalla);
        v->addWidget(gbImpresora);
        auto* h = new QHBoxLayout;
        h->addWidget(BtnPropagarFontForms);
        h->addStretch();
        h->addWidget(BtnInicializarFuentes);
        v->addLayout(h);
        v->addStretch();
    }
    tsColores = Pagina(pcApariencia, "tsColores", QStringLiteral("Colores"));
    // One row of the table of colour fields, built on the same idea as the font rows: Edit leads
    // to the member that receives the new control.
    struct tCampoColor {
        QLineEdit** Edit;
        const char* Nombre;
        const char* Etiqueta;
        const char* Texto;
    };
    // The position is again the link to the record. m_colores[3], the field for the focus colour,
    // is paired with cCampoFoco in both Rellenar_Controles and Guardar_Controles, so the three
    // lists have to change together.
    const tCampoColor colores[] = {
        {&edColorTextoResaltado, "edColorTextoResaltado", "LblColorTextoResaltado", "Texto &resaltado:"},
        {&edColorGrids, "edColorGrids", "LblColorGrids", "Fondo de las &tablas:"},
        {&edColorEspecialGrids, "edColorEspecialGrids", "LblColorEspecialGrids", "&Columnas especiales:"},
        {&edColorCamposConFoco, "edColorCamposConFoco", "LblColorCamposConFoco", "Campo con el &foco:"},
        {&edColorControlesInfo, "edColorControlesInfo", "LblColorControlesInfo", "Campos de &información:"},
    };
    BtnInicializarColores = Boton(tsColores, "BtnInicializarColores", QStringLiteral("Inicializar &colores"));
    {
        auto* v = new QVBoxLayout(tsColores);
        auto* f = new QFormLayout;
        for (size_t i = 0; i < std::size(colores); ++i) {
            QLineEdit* e = Edit(tsColores, colores[i].Nombre, 0);
            e->setReadOnly(true);
            e->setCursor(Qt::PointingHandCursor);
            e->setMaximumWidth(120);
            e->installEventFilter(this);
            *colores[i].Edit = e;
            m_colores[i] = e;
            f->addRow(Etiqueta(tsColores, colores[i].Etiqueta, QString::fromUtf8(colores[i].Texto), e), e);
        }
        v->addLayout(f);
        auto* h = new QHBoxLayout;
        h->addStretch();
        h->addWidget(BtnInicializarColores);
        v->addLayout(h);
        v->addStretch();
    }

    // ---- Directorios
    tsDirectorios = Pagina(PageControl, "tsDirectorios", QStringLiteral("Directorios"));
    edDirBackup = Edit(tsDirectorios, "edDirBackup", 255);
    BtnBuscarDirBackup = Boton(tsDirectorios, "BtnBuscarDirBackup", QStringLiteral("..."));
    BtnBuscarDirBackup->setToolTip(QStringLiteral("Select a directory"));
    Marcar_Texto_Programa(BtnBuscarDirBackup);
    {
        auto* v = new QVBoxLayout(tsDirectorios);
        v->addWidget(Etiqueta(tsDirectorios, "LblDirBackup", QStringLiteral("Directorio de las &copias de seguridad:"),
                              edDirBackup));
        auto* h = new QHBoxLayout;
        h->addWidget(edDirBackup, 1);
        h->addWidget(BtnBuscarDirBackup);
        v->addLayout(h);
        v->addStretch();
    }

    // ---- Inicio
    tsInicio = Pagina(PageControl, "tsInicio", QStringLiteral("Inicio"));
    // The positions 0, 1 and 2 are the values kept in bInicioWindows, so the order of the items
    // belongs to the saved data.
    rgInicioProg = Grupo_Radio(tsInicio, "rgInicioProg", QStringLiteral(" Iniciar el programa "),
                               {QStringLiteral("Sólo desde el menú"), QStringLiteral("Al iniciar cada sesión"),
                                QStringLiteral("Al iniciar la sesión si estaba abierto al cerrarla")});
    gbAvisarBackup = new QGroupBox(QStringLiteral(" Copias de seguridad "), tsInicio);
    gbAvisarBackup->setObjectName(QStringLiteral("gbAvisarBackup"));
    chbAvisarBackup = Casilla(gbAvisarBackup, "chbAvisarBackup", QStringLiteral("&Recordar hacer una copia de seguridad"));
    seDiasBackup = new QSpinBox(gbAvisarBackup);
    seDiasBackup->setObjectName(QStringLiteral("seDiasBackup"));
    // The range also limits what is loaded. A stored 0 is shown as 1 and a stored 120 as 99, and
    // accepting the dialog saves the number shown.
    seDiasBackup->setRange(1, 99);
    seDiasBackup->setSingleStep(5);
    LblDiasBackup1 = Etiqueta(gbAvisarBackup, "LblDiasBackup1", QStringLiteral("&Cada"), seDiasBackup);
    LblDiasBackup2 = Etiqueta(gbAvisarBackup, "LblDiasBackup2", QStringLiteral("días"), nullptr);
    {
        auto* v = new QVBoxLayout(gbAvisarBackup);
        v->addWidget(chbAvisarBackup);
        auto* h = new QHBoxLayout;
        h->addSpacing(20);
        h->addWidget(LblDiasBackup1);
        h->addWidget(seDiasBackup);
        h->addWidget(LblDiasBackup2);
        h->addStretch();
        v->addLayout(h);
        auto* p = new QVBoxLayout(tsInicio);
        p->addWidget(rgInicioProg);
        p->addWidget(gbAvisarBackup);
        p->addStretch();
    }

    // ---- Seguridad
    tsSeguridad = Pagina(PageControl, "tsSeguridad", QStringLiteral("Seguridad"));
    gbPassword = new QGroupBox(QStringLiteral(" Solicitar la clave de acceso "), tsSeguridad);
    gbPassword->setObjectName(QStringLiteral("gbPassword"));
    chbPasswordGeneral = Casilla(gbPassword, "chbPasswordGeneral", QStringLiteral("Al &iniciar el programa"));
    chbPasswordRestaurar = Casilla(gbPassword, "chbPasswordRestaurar", QStringLiteral("Al &restaurar desde la bandeja"));
    chbPasswordOpciones = Casilla(gbPassword, "chbPasswordOpciones", QStringLiteral("Al abrir las &opciones del programa"));
    chbPasswordSeguridad = Casilla(gbPassword, "chbPasswordSeguridad", QStringLiteral("Al abrir la página de &seguridad"));
    // Created without a caption because the text depends on whether a password is stored.
    // Actualizar_Estados writes it.
    BtnPassword = Boton(tsSeguridad, "BtnPassword", QString());
    Marcar_Texto_Programa(BtnPassword);
    BtnEliminarPassword = Boton(tsSeguridad, "BtnEliminarPassword", QStringLiteral("&Eliminar la clave de acceso"));
    gbEncriptar = new QGroupBox(QStringLiteral(" Encriptar datos "), tsSeguridad);
    gbEncriptar->setObjectName(QStringLiteral("gbEncriptar"));
    LblEncriptar = new QLabel(QStringLiteral("Specify if you want the data to be encrypted after closing the program.\n\n"
                                             "Data encryption will prevent unauthorized access."),
                              gbEncriptar);
    LblEncriptar->setObjectName(QStringLiteral("LblEncriptar"));
    LblEncriptar->setWordWrap(true);
    Marcar_Texto_Programa(LblEncriptar);
    chbEmpaquetarDatos = Casilla(gbEncriptar, "chbEmpaquetarDatos", QStringLiteral("E&ncriptar los datos al salir del programa"));
    {
        auto* vp = new QVBoxLayout(gbPassword);
        for (QCheckBox* c : {chbPasswordGeneral, chbPasswordRestaurar, chbPasswordOpciones, chbPasswordSeguridad})
            vp->addWidget(c);
        auto* ve = new QVBoxLayout(gbEncriptar);
        ve->addWidget(LblEncriptar);
        ve->addWidget(chbEmpaquetarDatos);
        auto* botones = new QVBoxLayout;
        botones->addWidget(BtnPassword);
        botones->addWidget(BtnEliminarPassword);
        botones->addStretch();
        auto* arriba = new QHBoxLayout;
        arriba->addWidget(gbPassword, 1);
        arriba->addLayout(botones);
        auto* v = new QVBoxLayout(tsSeguridad);
        v->addLayout(arriba);
        v->addWidget(gbEncriptar);
        v->addStretch();
    }

    // ---- Buttons
    BtnDefecto = Boton(this, "BtnDefecto", QStringLiteral("De&fecto"));
    BtnAceptar = Boton(this, "BtnAceptar", QStringLiteral("&Aceptar"));
    // Enter presses this button from an ordinary field. The font and colour fields take the key
    // for themselves in eventFilter.
    BtnAceptar->setDefault(true);
    BtnCancelar = Boton(this, "BtnCancelar", QStringLiteral("&Cancelar"));
    {
        auto* h = new QHBoxLayout;
        h->addWidget(BtnDefecto);
        h->addStretch();
        h->addWidget(BtnAceptar);
        h->addWidget(BtnCancelar);
        auto* v = new QVBoxLayout(this);
        v->addWidget(PageControl, 1);
        v->addLayout(h);
    }

    // Items the program fills itself, in English.
    cbPosBotonera->addItems({QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Right")});
    // With a single site in the list, Item_Sitio_Peliculas can answer 0 or -1: a saved position of
    // 2, for example, selects this item.
    cbWebIMDB->addItem(QStringLiteral("TMDB (The Movie Database)"));
    // Positions 0 and 1 are stored in iCampoPeliculas without conversion.
    cbCampoIMDB->addItems({QStringLiteral("Title"), QStringLiteral("Original title")});
    for (QWidget* w : {static_cast<QWidget*>(cbPosBotonera), static_cast<QWidget*>(cbWebIMDB),
                       static_cast<QWidget*>(cbCampoIMDB), static_cast<QWidget*>(luPais)})
        Marcar_Texto_Programa(w);

    Asignar_Control_Numero(edPuerto, 0, false);
    Asignar_Control_Numero(edDiasPrestamoProximo, 0, false);
    Asignar_Control_Numero(edServidorCDDBPuerto, 0, false);
    Colorear_Controles(PageControl, 1);
    for (QLineEdit* e : m_fuentes) Habilitar_Edicion_Control(e, 0, true);
    for (QLineEdit* e : m_colores) Habilitar_Edicion_Control(e, 0, true);
    Asignar_Eventos_Foco(PageControl);

    // With a server these options are hidden, not removed. Rellenar_Controles still loads them and
    // Guardar_Controles still reads them, so the controls have to exist in both modes.
    if (mu) {
        gbEncriptar->setVisible(false);
        gbAvisarBackup->setVisible(false);
        chbPasswordGeneral->setVisible(false);
        chbAvisarDatosInseguros->setVisible(false);
    }

    // ---- Handlers
    connect(BtnAceptar, &QPushButton::clicked, this, &TFormOpciones::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnDefecto, &QPushButton::clicked, this, &TFormOpciones::BtnDefectoClick);
    // The number says what goes back to its defaults: 0 the whole appearance, 1 the fonts, 2 the
    // colours.
    connect(BtnInicializarApariencia, &QPushButton::clicked, this, [this]() { Inicializar_Apariencia(0); });
    connect(BtnInicializarFuentes, &QPushButton::clicked, this, [this]() { Inicializar_Apariencia(1); });
    connect(BtnInicializarColores, &QPushButton::clicked, this, [this]() { Inicializar_Apariencia(2); });
    connect(BtnPropagarFontForms, &QPushButton::clicked, this, &TFormOpciones::BtnPropagarFontFormsClick);
    connect(BtnPassword, &QPushButton::clicked, this, &TFormOpciones::BtnPasswordClick);
    connect(BtnEliminarPassword, &QPushButton::clicked, this, &TFormOpciones::BtnEliminarPasswordClick);
    // Item 0 is the blank entry that Cargar_Paises adds first, with 0 as its country id.
    connect(BtnLimpiarPais, &QPushButton::clicked, this, [this]() { luPais->setCurrentIndex(0); });
    connect(BtnBuscarDirBackup, &QPushButton::clicked, this, [this]() {
        Seleccionar_Directorio_Edit(QStringLiteral("Select the destination directory for backup files"),
                                    Directorio_Inicial(edDirBackup->text(), QString()), edDirBackup);
    });
    // The inner tab controls share the handler of the main one because several buttons are enabled
    // by sub-page, not just by page.
    for (QTabWidget* t : {PageControl, pcFunciones, pcApariencia})
        connect(t, &QTabWidget::currentChanged, this, [this]() { Cambio_Pagina(); });
    // These boxes switch other controls on and off. The handler also runs while the controls are
    // being filled, which does no harm: it computes the states afresh from what is checked at that
    // moment.
    for (QCheckBox* c : {chbBotonera, chbBarraTareas, chbAvisarBackup, chbTextoUsrCabInformes, chbTextoUsrPieInformes})
        connect(c, &QCheckBox::toggled, this, &TFormOpciones::Actualizar_Estados);
    for (QCheckBox* c : {chbVerRegBorrar, chbConfirmarBorrar})
        connect(c, &QCheckBox::toggled, this, &TFormOpciones::Aviso_Borrado);
    // The questions for the options and for the security page exclude each other: ticking one
    // unticks the other. The untick arrives here as Marcada false and does nothing, so the two
    // handlers do not call each other in a circle. During a fill the boxes are left as the record
    // has them.
    connect(chbPasswordOpciones, &QCheckBox::toggled, this, [this](bool Marcada) {
        if (!m_rellenando && Marcada) chbPasswordSeguridad->setChecked(false);
    });
    connect(chbPasswordSeguridad, &QCheckBox::toggled, this, [this](bool Marcada) {
        if (!m_rellenando && Marcada) chbPasswordOpciones->setChecked(false);
    });
    // Encryption and the start-up question depend on each other, and either handler may change the
    // other one's box. Both do it with that box's signals blocked, so that one click does not lead
    // to a second question.
    connect(chbEmpaquetarDatos, &QCheckBox::toggled, this, &TFormOpciones::Cambio_Encriptar);
    connect(chbPasswordGeneral, &QCheckBox::toggled, this, &TFormOpciones::Cambio_Password_General);

    Preparar_Formulario();
}

// A dialog that was not shown has no copy in m_copia, and one that went through done() has settled
// the record already. Without the m_cerrado test, destroying an accepted dialog would bring the
// old options back into memory.
TFormOpciones::~TFormOpciones() {
    // Closed by any other way than done() (its window hidden under it): the record still goes back.
    if (m_mostrado && !m_cerrado) std::memcpy(&Opciones, &m_copia, sizeof(trOpciones));
    m_password_nueva.fill(QChar(0));
}

// The loading belongs to the first show. A later show of the same dialog returns at once, since
// loading again would replace the copy and lose what the user has changed in the controls.
void TFormOpciones::showEvent(QShowEvent* e) {
    tFormBaseDialogo::showEvent(e);
    if (m_mostrado) return;
    m_mostrado = true;
    // Taken before any handler can touch the record, because this copy is what Cancel returns to.
    // Copying the bytes is valid only while trOpciones is trivially copyable: a QString or another
    // owning member in it would break this copy and the ones that put it back.
    std::memcpy(&m_copia, &Opciones, sizeof(trOpciones));
    m_seguridad_pasada = false;
    const bool mu = Es_Multiusuario();
    {
        // The signals stay blocked while tabs are removed and chosen. Otherwise Cambio_Pagina
        // would run before the controls have their values, and might ask for the password too
        // soon.
        const QSignalBlocker b(PageControl);
        // A server leaves out the directories page, and local data leave out the server page.
        // removeTab does not delete the page, so its controls can still be filled through the
        // member pointers.
        PageControl->removeTab(PageControl->indexOf(mu ? tsDirectorios : tsServidor));
        PageControl->setCurrentWidget(mu ? tsServidor : tsGeneral);
        // The remembered position counts the tabs that are left after the removal. In local mode 0
        // is General and 3 Directorios; with a server 0 is Servidor and 3 Apariencia. A position
        // past the end is ignored and the first choice stays.
        if (s_pagina >= 0 && s_pagina < PageControl->count()) PageControl->setCurrentIndex(s_pagina);
    }
    {
        // Blocked for the same reason as the main control. One call to Cambio_Pagina at the end
        // covers the three tab controls.
        const QSignalBlocker b1(pcFunciones), b2(pcApariencia);
        if (s_pagina_funciones < pcFunciones->count()) pcFunciones->setCurrentIndex(s_pagina_funciones);
        if (s_pagina_apariencia < pcApariencia->count()) pcApariencia->setCurrentIndex(s_pagina_apariencia);
    }
    // The countries come before the values: Rellenar_Controles looks the stored country up in this
    // list, and with an empty list it would not find it.
    Cargar_Paises();
    Rellenar_Controles();
    // No page counts as visited yet. If the password is refused on a remembered security page,
    // Cambio_Pagina has nowhere to return to and takes the first tab.
    m_pagina_actual = nullptr;
    // The page change asks the security password when the remembered page is that one: not
    // before the dialog is on the screen.
    QTimer::singleShot(0, this, [this]() {
        // The dialog may be closed before the timer fires, and then no password should be asked.
        // If it is destroyed, Qt drops the call because the dialog is the timer's context object.
        if (!m_cerrado) Cambio_Pagina();
    });
}

// Rebuilds the list of countries from the shared country table. The rows are collected first and
// added after sorting, so the order in the list does not depend on the order of the table.
void TFormOpciones::Cargar_Paises() {
    luPais->clear();
    // The blank entry is added before anything can fail. Without the data module the list still
    // has it, and position 0 can be relied on as "no country".
    luPais->addItem(QString(), 0);
    if (!FormModuloDatos || !FormModuloDatos->TblPaises) return;
    tDataset& paises = *FormModuloDatos->TblPaises;
    std::vector<std::pair<QString, int>> lista;
    Ejecutar_Protegido([&]() {
        // The table belongs to the data module and other code may be using it. Its state is taken
        // before it is opened and moved through, and Restaurar is called when the loop is over.
        tParamBd estado(paises);
        if (!paises.Active()) paises.Open();
        for (paises.First(); !paises.Eof(); paises.Next())
            lista.emplace_back(paises.FieldByName(QStringLiteral("sNombre")).AsString(),
                               int(paises.FieldByName(QStringLiteral("Id")).AsInteger()));
        estado.Restaurar();
    });
    // Names are compared in upper case and by the rules of the user's language, so case does not
    // separate them. The blank entry is already in the list and takes no part in the sort, which
    // keeps it first.
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.first.toUpper(), b.first.toUpper()) < 0;
    });
    for (const auto& [nombre, id] : lista) luPais->addItem(nombre, id);
}

// Keeps the number in the property and paints the field with the same colour. It changes the field
// alone: the record gets the colour in Guardar_Controles.
void TFormOpciones::Mostrar_Color(QLineEdit* Campo, uint32_t Color) {
    Campo->setProperty(kPropColor, Color);
    QPalette p = Campo->palette();
    p.setColor(QPalette::Base, Color_De_Windows(Color));
    p.setColor(QPalette::Window, Color_De_Windows(Color));
    Campo->setPalette(p);
    Campo->setAutoFillBackground(true);
    // A style sheet takes precedence over the palette in Qt, so the background is set here as
    // well. The two have to be given the same colour.
    Campo->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(Color_De_Windows(Color).name()));
}

// Shows the fonts as the record has them, in the order of the table in the constructor. A font
// that is to be shown has to be in Opciones before this is called.
void TFormOpciones::Mostrar_Fuentes() {
    const trInfoFuente* info[] = {&Opciones.fuGeneral, &Opciones.fuCabeceraGrids, &Opciones.fuGrids,
                                  &Opciones.fuEdicion, &Opciones.fuMemoAmpliado, &Opciones.fuCamposInfo,
                                  &Opciones.fuImpresion, &Opciones.fuMemosImpresion};
    for (size_t i = 0; i < m_fuentes.size(); ++i) Mostrar_Info_Fuente(*info[i], m_fuentes[i]);
}

// Sets the controls from the record. It runs at the first show and again after an action that
// changed the record directly, such as the defaults or the removal of the password. While
// m_rellenando is on, the handlers that warn, ask or untick another box stay quiet.
void TFormOpciones::Rellenar_Controles() {
    m_rellenando = true;
    const trOpciones& o = Opciones;
    // Servidor
    edHost->setText(o.Conexion.Host.Texto());
    edIP->setText(Formatear_IP(o.Conexion.Direccion.Texto()));
    edPuerto->setText(QString::number(int32_t(o.Conexion.Puerto)));
    edUsuario->setText(o.Conexion.Usuario.Texto());
    (Item_De_Tipo_Conexion(int32_t(o.Conexion.TipoConexion)) == 1 ? rbInternet : rbRedLocal)->setChecked(true);
    // General
    chbBotonera->setChecked(o.fVerBarraHerramientas);
    // The position is stored from 1, and the list counts from 0: 1 selects Top and 4 Right. A
    // stored 0 selects nothing, and Guardar_Controles turns that -1 back into 0.
    cbPosBotonera->setCurrentIndex(int(o.bPosicionBarra) - 1);
    chbNombresBotones->setChecked(o.fVerTextosBarra);
    chbBarraModulosAbiertos->setChecked(o.fBarraModulos);
    chbBarraEstado->setChecked(o.fVerBarraEstado);
    chbShowHint->setChecked(o.fVerSugerencias);
    chbBarraTareas->setChecked(o.fPermitirBandeja);
    chbIconizarInicio->setChecked(o.fIniciarEnBandeja);
    chbAvisarDatosInseguros->setChecked(o.fAvisoDatosInseguros);
    Poner_Item_Radio(rgVentanaIni, int32_t(o.iModuloInicio));
    // Ventanas
    chbPosicionVentanas->setChecked(o.fRecordarPosiciones);
    chbParamVentanas->setChecked(o.fRecordarParametros);
    chbGridsBold->setChecked(o.fResaltarTexto);
    chbWrapToolBars->setChecked(o.fBarrasMultilinea);
    chbDibujarGradiente->setChecked(o.fBarrasDegradado);
    chbPanelTitulo->setChecked(o.fPanelTitulo);
    chbMaximizarMemos->setChecked(o.fMemoAmpliado);
    chbVerTabsInfo->setChecked(o.fNombresPestanas);
    chbCambiarVentanaInfo->setChecked(o.fInfoSigueRegistro);
    chbVerRegBorrar->setChecked(o.fVerDatosBorrado);
    chbConfirmarBorrar->setChecked(o.fConfirmarBorrado);
    // A site the list does not have falls back to the first one. The search field below is
    // stricter: a position outside its list leaves it without a choice.
    cbWebIMDB->setCurrentIndex(Item_Sitio_Peliculas(int32_t(o.iSitioPeliculas), cbWebIMDB->count()));
    const int campo = int32_t(o.iCampoPeliculas);
    cbCampoIMDB->setCurrentIndex(campo >= 0 && campo < cbCampoIMDB->count() ? campo : -1);
    edClaveIMDB->setText(Clave_Api_Peliculas(o));
    edServidorCDDB->setText(o.sServidorCddb.Texto());
    edServidorCDDBAdicional->setText(o.sRutaCddb.Texto());
    edServidorCDDBPuerto->setText(o.sPuertoCddb.Texto());
    edCorreoCDDB->setText(o.DialogoCddb.sCorreoCddb.Texto());
    edPoblacionDef->setText(o.sPoblacionContactos.Texto());
    edProvinciaDef->setText(o.sProvinciaContactos.Texto());
    // The data of the items are ints, so the id is searched as an int, after being read as an
    // unsigned 16-bit number, the width in which it is saved. An id that is not in the list shows
    // the blank country, and accepting then stores 0.
    const int pais = luPais->findData(int(uint16_t(o.wPaisContactos)));
    luPais->setCurrentIndex(pais < 0 ? 0 : pais);
    edDiasPrestamoProximo->setText(QString::number(int32_t(o.iDiasPrestamo)));
    // From the stored count to the position: 2 turns on the second button, and 0 becomes -1, which
    // turns both off.
    Poner_Item_Radio(rgEdicionLookup, int32_t(o.iEdicionLookup) - 1);
    Poner_Item_Radio(rgFiltroLookup, int32_t(o.iListasLookup));
    chbTextoUsrCabInformes->setChecked(o.fTextoCabecera);
    edTextoUsrCabInformes->setText(o.sTextoCabecera.Texto());
    chbTextoUsrPieInformes->setChecked(o.fTextoPie);
    edTextoUsrPieInformes->setText(o.sTextoPie.Texto());
    // Apariencia
    Mostrar_Fuentes();
    // Same order as the colour fields in the constructor. The numbers are handled as unsigned from
    // here on, and Guardar_Controles turns them back.
    const int32_t colores[] = {o.cTextoResaltado, o.cGrids, o.cColumnasEspeciales, o.cCampoFoco, o.cCamposInfo};
    for (size_t i = 0; i < m_colores.size(); ++i) Mostrar_Color(m_colores[i], uint32_t(colores[i]));
    // Directorios
    edDirBackup->setText(o.sDirBackup.Texto());
    // Inicio
    Poner_Item_Radio(rgInicioProg, int(o.bInicioWindows));
    chbAvisarBackup->setChecked(o.fRecordarBackup);
    seDiasBackup->setValue(int32_t(o.iDiasBackup));
    // Seguridad
    chbPasswordGeneral->setChecked(o.fPasswordInicio);
    chbPasswordRestaurar->setChecked(o.fPasswordBandeja);
    chbPasswordOpciones->setChecked(o.fPasswordOpciones);
    chbPasswordSeguridad->setChecked(o.fPasswordSeguridad);
    chbEmpaquetarDatos->setChecked(o.fEncriptarDatos);
    m_rellenando = false;
    // Needed although the boxes have handlers: toggled is not emitted for a box that already had
    // the right state, and the password buttons depend on the record, not on a box.
    Actualizar_Estados();
}

// Writes the controls to the record in memory; saving the file is left to BtnAceptarClick. The
// password flags are first copied from their boxes and corrected at the end, so the rules there
// have the last word.
void TFormOpciones::Guardar_Controles() {
    trOpciones& o = Opciones;
    // Without a server its page is not in the dialog, and the connection data in the record stay
    // as they were.
    if (Es_Multiusuario()) {
        o.Conexion.Host = edHost->text().trimmed();
        // Spaces between the groups of the address are removed before it is formatted, so the way
        // it was typed or shown does not reach the stored value.
        o.Conexion.Direccion = Formatear_IP(edIP->text().remove(QLatin1Char(' ')));
        // The range was checked by BtnAceptarClick before this call. A field without a number is
        // stored as 0.
        o.Conexion.Puerto = Puerto_De_Texto(edPuerto->text());
        o.Conexion.Usuario = edUsuario->text();
        // The options file never keeps a server password given here.
        o.Conexion.Password = QString();
        o.Conexion.TipoConexion = Tipo_Conexion_De_Item(rbInternet->isChecked() ? 1 : 0);
    }
    o.fVerBarraHerramientas = Flag(chbBotonera);
    // With nothing selected the position is -1 and 0 is stored, which Rellenar_Controles reads as
    // nothing selected.
    o.bPosicionBarra = uint8_t(cbPosBotonera->currentIndex() + 1);
    o.fVerTextosBarra = Flag(chbNombresBotones);
    o.fBarraModulos = Flag(chbBarraModulosAbiertos);
    o.fVerBarraEstado = Flag(chbBarraEstado);
    o.fVerSugerencias = Flag(chbShowHint);
    o.fPermitirBandeja = Flag(chbBarraTareas);
    o.fIniciarEnBandeja = Flag(chbIconizarInicio);
    o.fAvisoDatosInseguros = Flag(chbAvisarDatosInseguros);
    o.iModuloInicio = Item_Radio(rgVentanaIni);
    o.fRecordarPosiciones = Flag(chbPosicionVentanas);
    o.fRecordarParametros = Flag(chbParamVentanas);
    o.fResaltarTexto = Flag(chbGridsBold);
    o.fBarrasMultilinea = Flag(chbWrapToolBars);
    o.fBarrasDegradado = Flag(chbDibujarGradiente);
    o.fPanelTitulo = Flag(chbPanelTitulo);
    o.fMemoAmpliado = Flag(chbMaximizarMemos);
    o.fNombresPestanas = Flag(chbVerTabsInfo);
    o.fInfoSigueRegistro = Flag(chbCambiarVentanaInfo);
    o.fVerDatosBorrado = Flag(chbVerRegBorrar);
    o.fConfirmarBorrado = Flag(chbConfirmarBorrar);
    o.iSitioPeliculas = cbWebIMDB->currentIndex();
    o.iCampoPeliculas = cbCampoIMDB->currentIndex();
    // Blanks around the key, easily picked up when it is pasted, are dropped before the cut to 255
    // characters.
    Asignar_Clave_Api_Peliculas(o, edClaveIMDB->text().trimmed().left(255));
    const QString servidor = edServidorCDDB->text().left(250), ruta = edServidorCDDBAdicional->text().left(100),
                  puerto = edServidorCDDBPuerto->text();
    // The three fields count as one setting. When they hold nothing but blanks, the defaults are
    // put in the record; if one has text, the three are stored as typed, the blank ones included.
    if (servidor.trimmed().isEmpty() && ruta.trimmed().isEmpty() && puerto.trimmed().isEmpty()) {
        Cddb_Por_Defecto();
    } else {
        o.sServidorCddb = servidor;
        o.sRutaCddb = ruta;
        o.sPuertoCddb = puerto;
    }
    o.DialogoCddb.sCorreoCddb = edCorreoCDDB->text().trimmed().left(100);
    o.sPoblacionContactos = edPoblacionDef->text();
    o.sProvinciaContactos = edProvinciaDef->text();
    // Stores the id kept with the item, not its position, which depends on the sorting. No
    // selection gives 0, the same as the blank country.
    o.wPaisContactos = uint16_t(luPais->currentIndex() < 0 ? 0 : luPais->currentData().toInt());
    // A blank field saves 7 and a 0 saves 1, so the stored number of days is at least 1.
    o.iDiasPrestamo = Dias_Prestamo_De_Texto(edDiasPrestamoProximo->text());
    o.iEdicionLookup = Item_Radio(rgEdicionLookup) + 1;
    o.iListasLookup = Item_Radio(rgFiltroLookup);
    o.fTextoCabecera = Flag(chbTextoUsrCabInformes);
    o.sTextoCabecera = edTextoUsrCabInformes->text();
    o.fTextoPie = Flag(chbTextoUsrPieInformes);
    o.sTextoPie = edTextoUsrPieInformes->text();
    // These are pointers to the record's fonts in the order of m_fuentes, the same order as in
    // Mostrar_Fuentes. A swap in one of the two lists would save a font under another use.
    trInfoFuente* info[] = {&o.fuGeneral, &o.fuCabeceraGrids, &o.fuGrids, &o.fuEdicion, &o.fuMemoAmpliado,
                            &o.fuCamposInfo, &o.fuImpresion, &o.fuMemosImpresion};
    for (size_t i = 0; i < m_fuentes.size(); ++i) Info_Fuente_De_Control(m_fuentes[i], *info[i]);
    tEntero* colores[] = {&o.cTextoResaltado, &o.cGrids, &o.cColumnasEspeciales, &o.cCampoFoco, &o.cCamposInfo};
    // The number travels as unsigned in the property and returns to a signed field. A stored -1
    // becomes 4294967295 in Rellenar_Controles and is -1 again here.
    for (size_t i = 0; i < m_colores.size(); ++i) *colores[i] = int32_t(m_colores[i]->property(kPropColor).toUInt());
    // With a server the directories page is taken out, so the directory in the record is left
    // alone.
    if (!Es_Multiusuario()) o.sDirBackup = edDirBackup->text().left(255);
    // Without a button on, Item_Radio gives -1, which would be stored as 255 in an unsigned byte.
    // It is raised to 0, the first item.
    o.bInicioWindows = uint8_t(qMax(0, Item_Radio(rgInicioProg)));
    o.fRecordarBackup = Flag(chbAvisarBackup);
    o.iDiasBackup = seDiasBackup->value();
    o.fPasswordInicio = Flag(chbPasswordGeneral);
    o.fPasswordBandeja = Flag(chbPasswordRestaurar);
    o.fPasswordOpciones = Flag(chbPasswordOpciones);
    o.fPasswordSeguridad = Flag(chbPasswordSeguridad);
    o.fEncriptarDatos = Flag(chbEmpaquetarDatos);
    // Encrypted data opens only with the start-up password: without a stored one nothing may ask
    // for it, and encryption brings the start-up question with it.
    if (!o.fPasswordGuardado) {
        // fPasswordSeguridad may stay on: Cambio_Pagina looks for a stored password before it
        // asks, so the flag has no effect without one.
        o.fEncriptarDatos = 0;
        o.fPasswordInicio = 0;
        o.fPasswordBandeja = 0;
        o.fPasswordOpciones = 0;
    } else if (o.fEncriptarDatos) {
        // Set whatever the box says, so that the record does not hold encrypted data without the
        // start-up question.
        o.fPasswordInicio = 1;
    }
}

// Computes what is enabled from the boxes, the pages in front and the stored password. It keeps no
// state of its own, so it can be called after any change, in any order and more than once.
void TFormOpciones::Actualizar_Estados() {
    LblPosBotonera->Habilitar(chbBotonera->isChecked());
    chbNombresBotones->setEnabled(chbBotonera->isChecked());
    chbIconizarInicio->setEnabled(chbBarraTareas->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(LblDiasBackup1), static_cast<QWidget*>(LblDiasBackup2),
                       static_cast<QWidget*>(seDiasBackup)})
        w->setEnabled(chbAvisarBackup->isChecked());
    // The text stays in the field when its box is off, and Guardar_Controles saves it along with
    // the flag. Turning the box on again brings the old text back into use.
    edTextoUsrCabInformes->setReadOnly(!chbTextoUsrCabInformes->isChecked());
    edTextoUsrCabInformes->setEnabled(chbTextoUsrCabInformes->isChecked());
    edTextoUsrPieInformes->setReadOnly(!chbTextoUsrPieInformes->isChecked());
    edTextoUsrPieInformes->setEnabled(chbTextoUsrPieInformes->isChecked());

    QWidget* p = PageControl->currentWidget();
    const bool apariencia = p == tsApariencia;
    // These buttons are enabled while their own page is in front, so a page change has to end in a
    // call to this method, as Cambio_Pagina does.
    BtnLimpiarPais->setEnabled(p == tsVentanas && pcFunciones->currentWidget() == tsAgenda);
    BtnInicializarApariencia->setEnabled(apariencia);
    BtnInicializarFuentes->setEnabled(apariencia && pcApariencia->currentWidget() == tsFuentes);
    BtnPropagarFontForms->setEnabled(apariencia && pcApariencia->currentWidget() == tsFuentes);
    BtnInicializarColores->setEnabled(apariencia && pcApariencia->currentWidget() == tsColores);
    edColorTextoResaltado->setEnabled(apariencia && pcApariencia->currentWidget() == tsColores);
    BtnBuscarDirBackup->setEnabled(p == tsDirectorios && !Es_Multiusuario());
    // Read from the record and not from m_copia, so a password entered or removed in this dialog
    // counts at once. Without one, the password boxes and encryption are disabled.
    const bool guardado = Opciones.fPasswordGuardado != 0;
    BtnPassword->setEnabled(p == tsSeguridad);
    BtnEliminarPassword->setEnabled(p == tsSeguridad && guardado);
    gbPassword->setEnabled(guardado);
    chbEmpaquetarDatos->setEnabled(guardado);
    BtnPassword->setText(guardado ? QStringLiteral("Modify current pass&word") : QStringLiteral("Enter a new pass&word"));
}

// Runs after the tab has changed. It decides first whether the security page may stay in front,
// then notes the page, refreshes the states and sets the help context for the page that is finally
// shown.
void TFormOpciones::Cambio_Pagina() {
    QWidget* activa = PageControl->currentWidget();
    // The flag comes from the copy, so ticking the box now has no effect on the visit under way.
    // The stored password comes from the record, so one removed in this dialog is not asked for.
    // After the page has been entered once, the dialog does not ask again.
    if (activa == tsSeguridad && m_copia.fPasswordSeguridad && !m_seguridad_pasada && Opciones.fPasswordGuardado != 0) {
        if (!Pedir_Password_Programa(QStringLiteral("Access to security options"))) {
            // Refused: back to the page the user was on (the first one when the dialog opened here).
            const QSignalBlocker b(PageControl);
            // With the signals blocked this does not call the method a second time. The code below
            // goes on with the page returned to.
            PageControl->setCurrentWidget(m_pagina_actual && m_pagina_actual != tsSeguridad ? m_pagina_actual
                                                                                            : PageControl->widget(0));
            activa = PageControl->currentWidget();
        } else {
            // The right answer may have turned an earlier version's stored password into a
            // verifier (nothing else on the page has changed yet): a Cancel keeps that.
            m_copia.fPasswordGuardado = Opciones.fPasswordGuardado;
            // The flag, the password and its verifier are copied as a group. Taking one without
            // the others would leave the copy with a password that does not match its flag or
            // verifier.
            m_copia.sPassword = Opciones.sPassword;
            m_copia.VerificadorPassword = Opciones.VerificadorPassword;
        }
    }
    m_pagina_actual = activa;
    // Noted even when no password was needed. If the user enters the page freely, goes to another
    // and comes back, no question appears on the way.
    m_seguridad_pasada = m_seguridad_pasada || activa == tsSeguridad;
    Actualizar_Estados();
    // The pages are compared by pointer because their positions depend on the mode: Apariencia is
    // tab 2 with local data and tab 3 with a server.
    iContextoAyuda = activa == tsServidor      ? kAyudaServidor
                     : activa == tsGeneral     ? kAyudaGeneral
                     : activa == tsVentanas    ? kAyudaVentanas
                     : activa == tsApariencia  ? kAyudaApariencia
                     : activa == tsDirectorios ? kAyudaDirectorios
                     : activa == tsInicio      ? kAyudaInicio
                     : activa == tsSeguridad   ? kAyudaSeguridad
                                               : kAyudaOtra;
}

// Warns without changing the boxes, and does so when the last of the two is unticked. With one
// still on, the record is shown or a question asked before deleting, and there is nothing to warn
// about.
void TFormOpciones::Aviso_Borrado() {
    if (m_rellenando) return;
    if (!chbVerRegBorrar->isChecked() && !chbConfirmarBorrar->isChecked())
        Avisar(QString(),
               QStringLiteral("Warning: if both deletion verification checkboxes are unchecked, the program will delete "
                              "the active record of any function when the DELETE key is pressed without asking for "
                              "confirmation.\r\rThis configuration may cause the accidental deletion of some record if "
                              "the DELETE key is pressed unintentionally. Please, use this configuration with caution."),
               taAdvertencia);
}

void TFormOpciones::Cambio_Encriptar() {
    if (m_rellenando) return;
    // The question is for data that a stored password protects. Without one, Guardar_Controles
    // clears the flag anyway.
    if (Opciones.fPasswordGuardado && !chbEmpaquetarDatos->isChecked()) {
        if (!Confirmar(QStringLiteral("Deactivate data encryption"),
                       QStringLiteral("Warning: if data encryption is deactivated, your information could be accessed "
                                      "from outside the program.\r\rDo you want to deactivate data encryption?"),
                       true, taConfirmacion, tbSiNo)) {
            // After a No the tick is put back with the signals blocked, otherwise this method
            // would run again from inside itself.
            const QSignalBlocker b(chbEmpaquetarDatos);
            chbEmpaquetarDatos->setChecked(true);
        }
    }
    // Reached after ticking the box and also after a refused untick. In both cases encryption is
    // on, so the start-up question has to be on too.
    if (chbEmpaquetarDatos->isChecked()) {
        const QSignalBlocker b(chbPasswordGeneral);
        chbPasswordGeneral->setChecked(true);
    }
}

void TFormOpciones::Cambio_Password_General() {
    // Encrypted data can only be opened with the password asked at start-up: turning the
    // question off while encryption is on turns encryption off too, after the same question.
    if (m_rellenando || chbPasswordGeneral->isChecked() || !chbEmpaquetarDatos->isChecked()) return;
    if (Confirmar(QStringLiteral("Deactivate data encryption"),
                  QStringLiteral("Warning: if data encryption is deactivated, your information could be accessed "
                                 "from outside the program.\r\rDo you want to deactivate data encryption?"),
                  true, taConfirmacion, tbSiNo)) {
        // Blocked so that Cambio_Encriptar does not repeat the question the user has just
        // answered.
        const QSignalBlocker b(chbEmpaquetarDatos);
        chbEmpaquetarDatos->setChecked(false);
    } else {
        // A No keeps encryption, so the start-up question goes back on, again without calling this
        // handler.
        const QSignalBlocker b(chbPasswordGeneral);
        chbPasswordGeneral->setChecked(true);
    }
}

// Checks, stores in memory, saves to file and closes, in that order. The record is not touched
// until the checks have passed.
void TFormOpciones::BtnAceptarClick() {
    // While the country list is open, accepting closes the list and not the dialog. A second press
    // is needed to accept.
    if (luPais->view() && luPais->view()->isVisible()) {
        luPais->hidePopup();
        return;
    }
    // Takes the focus away from the field being edited, so that whatever it does on losing the
    // focus is done before the values are read.
    BtnAceptar->setFocus();
    // The port matters with a server alone. A port of 70000 stops here and the user is taken to
    // the field with its text selected; a blank one goes on and is stored as 0.
    if (Es_Multiusuario()) {
        bool valido = true;
        Puerto_De_Texto(edPuerto->text(), &valido);
        if (!valido) {
            Avisar(QString(), QStringLiteral("The port must be a number from 1 to 65535."), taAdvertencia);
            PageControl->setCurrentWidget(tsServidor);
            edPuerto->setFocus();
            edPuerto->selectAll();
            return;
        }
    }
    // If saving then fails and the user cancels, done() takes these values out of the record
    // again.
    Guardar_Controles();
    // A write failure is reported; the dialog stays open with the new values in memory.
    if (Ejecutar_Protegido([]() { Guardar_Configuracion(); })) accept();
}

// The defaults go straight into the record, and the controls are then filled from it. Nothing is
// saved by this method, and on Cancel the record gets its copy back.
void TFormOpciones::BtnDefectoClick() {
    if (!Confirmar(QStringLiteral("Assign default options"),
                   QStringLiteral("Warning: default values are going to be assigned to the program options and to all "
                                  "the windows.\r\rThis action may change current options values, but will maintain "
                                  "security information, the program password and data encryption.\r\rDo you want to "
                                  "get default values now?"),
                   true, taConfirmacion, tbSiNo))
        return;
    Opciones_Por_Defecto();
    Rellenar_Controles();
}

// Tipo chooses both the question and what is reset, so the order of the messages has to follow the
// numbers used in the constructor: 0 all, 1 fonts, 2 colours.
void TFormOpciones::Inicializar_Apariencia(int Tipo) {
    static const char* const mensajes[] = {
        "The program's appearance is about to be set back to its defaults.\r\rDo you want to use the default "
        "appearance?",
        "The program's fonts are about to be set back to their defaults.\r\rDo you want to use the default fonts?",
        "The program's colors are about to be set back to their defaults.\r\rDo you want to use the default colors?"};
    // Tested before Tipo is used as an index into the three messages.
    if (Tipo < 0 || Tipo > 2) return;
    if (Confirmar(QStringLiteral("Assign default appearance options"), QString::fromLatin1(mensajes[Tipo]), true,
                  taConfirmacion, tbSiNo)) {
        Apariencia_Por_Defecto(uint8_t(Tipo));
        Rellenar_Controles();
    }
    pcApariencia->setFocus();
}

void TFormOpciones::BtnPropagarFontFormsClick() {
    if (!Confirmar(QString(),
                   QStringLiteral("Do you want to assign General font to all screen fonts? (sizes, colors and styles "
                                  "will not be changed)"),
                   true, taConfirmacion, tbSiNo))
        return;
    // The general font is taken from its field first, because a font just chosen there has not
    // reached the record yet.
    Info_Fuente_De_Control(edFontForms, Opciones.fuGeneral);
    // The five other screen fonts. The two for printing are not in the list and keep their family.
    for (trInfoFuente* f : {&Opciones.fuCabeceraGrids, &Opciones.fuGrids, &Opciones.fuEdicion, &Opciones.fuCamposInfo,
                            &Opciones.fuMemoAmpliado}) {
        // The family goes with its character set, while the other members of each font, such as
        // the size, are left as they are.
        f->Nombre = Opciones.fuGeneral.Nombre;
        f->Charset = Opciones.fuGeneral.Charset;
    }
    Mostrar_Fuentes();
}

void TFormOpciones::BtnPasswordClick() {
    TFormPalabraAcceso dlg(this);
    // On acceptance the password goes into the record at once, which lets Actualizar_Estados
    // enable the options that need one. Closing the password dialog in another way changes
    // nothing.
    if (dlg.exec() == QDialog::Accepted) {
        Guardar_Password(dlg.EditPassword->text());
        // The session takes the new password when the dialog is accepted (keys made from now on
        // come from it); a Cancel puts the record back and leaves the session as it was.
        m_password_nueva.fill(QChar(0));
        m_password_nueva = dlg.EditPassword->text();
        // A first password turns on the start-up question by itself. With a server that box is
        // hidden and is not touched.
        if (!Es_Multiusuario()) chbPasswordGeneral->setChecked(true);
    }
    Actualizar_Estados();
}

void TFormOpciones::BtnEliminarPasswordClick() {
    // The button is disabled without a stored password; the test covers the method being called in
    // another way.
    if (!Opciones.fPasswordGuardado) return;
    if (!Confirmar(QStringLiteral("Remove program password"),
                   QStringLiteral("Warning: if you remove the program password, your information will be unprotected "
                                  "against unauthorized access.\r\rDo you want to remove the password?"),
                   true, taConfirmacion, tbSiNo))
        return;
    Quitar_Password();
    m_password_nueva.fill(QChar(0));
    // A password entered earlier in this dialog has to go too. done() looks at the stored flag
    // first, but a later password would otherwise start from an old text.
    m_password_nueva.clear();
    // Filled again from the record, so that the boxes show what it holds now that the password has
    // been taken out.
    Rellenar_Controles();
}

// Starts from the font in the field and leaves the choice in the field, so a font picked twice
// builds on the first choice. The record gets it when the dialog is accepted.
void TFormOpciones::Elegir_Fuente(QLineEdit* Campo) {
    trInfoFuente info{};
    Info_Fuente_De_Control(Campo, info);
    QFont f;
    Info_A_Fuente(info, &f, nullptr);
    // A family this system lacks (the settings' "Arial" on a desktop without it) is shown as the
    // family that stands in for it: the dialog would otherwise select the first family of its
    // list in its first style, and a user who only changes the size would get that.
    if (!QFontDatabase::hasFamily(f.family())) f.setFamily(QFontInfo(f).family());
    // Named by its style too: without a name the dialog may take a family's first style (DejaVu
    // Sans' "Oblique") for the plain one.
    if (f.styleName().isEmpty()) f.setStyleName(QFontInfo(f).styleName());
    bool ok = false;
    const bool impresora = Campo == edFontImp || Campo == edFontMemoImp;
    // For the two printing fonts the dialog is asked to list scalable fonts; the screen fonts have
    // no such limit.
    const QFontDialog::FontDialogOptions opciones =
        impresora ? QFontDialog::FontDialogOptions(QFontDialog::ScalableFonts) : QFontDialog::FontDialogOptions();
    QFont elegida = QFontDialog::getFont(&ok, f, this, QString(), opciones);
    if (ok) {
        // Fields without effects keep neither underline nor strike-out.
        if (Campo == edFontEdicionMemo || Campo == edFontImp) {
            elegida.setUnderline(false);
            elegida.setStrikeOut(false);
        }
        // The general report font prints only at 8 to 10 points.
        if (Campo == edFontImp) elegida.setPointSize(qBound(8, elegida.pointSize(), 10));
        // The font dialog gives no text colour, so the colour the field already has is put back
        // into the description.
        Fuente_A_Info(&elegida, Campo->palette().color(QPalette::WindowText), info);
        Mostrar_Info_Fuente(info, Campo);
    }
    pcApariencia->setFocus();
}

void TFormOpciones::Elegir_Color(QLineEdit* Campo) {
    const QColor actual = Color_De_Windows(Campo->property(kPropColor).toUInt());
    const QColor c = QColorDialog::getColor(actual, this);
    // QColorDialog gives an invalid colour when it is cancelled, and the field then keeps its own.
    if (c.isValid()) Mostrar_Color(Campo, Color_A_Windows(c));
}

// Gives the fields their own keys and clicks. Returning true means the event ends here; the rest
// goes on to the base class, including the keys accepted for edIP.
bool TFormOpciones::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        if (o == edIP) {
            if (Tecla_Ip_Rechazada(edIP, e)) return true;
        } else if (o == luPais || o == cbWebIMDB || o == cbCampoIMDB) {
            if (k->key() == Qt::Key_Backspace || t == QLatin1String(".")) {
                auto* c = static_cast<QComboBox*>(o);
                // The country list has a blank entry at 0 to go to. The two film lists have none,
                // so they are left without a selection.
                c->setCurrentIndex(o == luPais ? 0 : -1);
                return true;
            }
        } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter on a font field opens its dialog. Since the key ends here, it does not go on
            // to press BtnAceptar, which would close the window.
            for (QLineEdit* f : m_fuentes)
                if (o == f) {
                    Elegir_Fuente(f);
                    return true;
                }
            for (QLineEdit* c : m_colores)
                if (o == c) {
                    Elegir_Color(c);
                    return true;
                }
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        for (QLineEdit* f : m_fuentes)
            if (o == f) {
                Elegir_Fuente(f);
                return true;
            }
        // A colour field that Actualizar_Estados has disabled does not open the colour dialog.
        for (QLineEdit* c : m_colores)
            if (o == c && c->isEnabled()) {
                Elegir_Color(c);
                return true;
            }
    }
    return tFormBaseDialogo::eventFilter(o, e);
}

// The common end for Accept, Cancel and the window's close button. The record and the session
// password are settled before the base class closes the dialog.
void TFormOpciones::done(int Resultado) {
    if (!m_cerrado) {
        // Set first, so that a second call, the pending timer and the destructor find the dialog
        // closed and leave the record alone.
        m_cerrado = true;
        // Undoes what was written to the record while the dialog was open: defaults, passwords and
        // an acceptance whose saving failed. Without a first show there is no copy to put back.
        if (Resultado != QDialog::Accepted && m_mostrado) std::memcpy(&Opciones, &m_copia, sizeof(trOpciones));
        if (Resultado == QDialog::Accepted) {
            // The session follows the record on acceptance: no stored password makes it forget its
            // own, and a new one replaces it. When neither happened, the session keeps the
            // password it had.
            if (!Opciones.fPasswordGuardado)
                Olvidar_Password_Sesion();
            else if (!m_password_nueva.isEmpty())
                Recordar_Password_Sesion(m_password_nueva);
        }
        // The text of the password is overwritten before it is cleared, and this is done for a
        // cancelled dialog as well.
        m_password_nueva.fill(QChar(0));
        m_password_nueva.clear();
        // The pages are remembered after a Cancel too, so the next dialog in this run opens where
        // this one was left.
        s_pagina = PageControl->currentIndex();
        s_pagina_funciones = pcFunciones->currentIndex();
        s_pagina_apariencia = pcApariencia->currentIndex();
        luPais->hidePopup();
    }
    tFormBaseDialogo::done(Resultado);
}
