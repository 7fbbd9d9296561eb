// The book editor.
#include "catalogues/books/EditarLibro.h"

#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "base/Avisos.h"
#include "shell/BotonFecha.h"
#include "shell/FormBase.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/UtilSistemaEntrada.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

// Builds the book form page by page, then keeps two pairs of lookups in step. The constructor
// makes the data, additional and edition pages before it calls Preparar, so by then the control
// pointers declared in this class are set. Changes in the subject or topic combo lead to
// Filtrar_Temas, and changes in the publisher or collection combo to Filtrar_Colecciones; both
// hand the work to Filtrar_Hijo. The remaining overrides extend the base editor's validation, tab
// marking, input setup and display. Registrar_Editor_Libros ties the class to function 1, the same
// number the constructor gives its base.
TFormEditarLibro::TFormEditarLibro(tFormMdi* Lista, QWidget* Padre)
    : TFormEditarItem(Lista, 1, 32020, true, QStringLiteral("sTitulo"), Padre) {
    setObjectName(QStringLiteral("FormEditarLibro"));
    Crear_Pagina_Datos();
    Crear_Pagina_Adicional();
    Crear_Pagina_Edicion();
    resize(659, 530);
    setMinimumSize(659, 530);
    Preparar();
}

// tsDatos, edTitulo, cbPropiedad and gbPrestamo are not members of this class: they come from the
// base and are used here without being created, so the base constructor must have made them.
void TFormEditarLibro::Crear_Pagina_Datos() {
    auto* g = new QGridLayout(tsDatos);
    // Next free grid row, shared by the lambda and the direct addWidget calls. The title takes row
    // 0, ISBN and code share row 2, format and level share row 8, and the loan box takes row 9.
    int f = 0;
    // Puts a label in column 0 and the control from column 1 on, then moves to the next row. For a
    // lookup the placed widget is the whole row with its buttons, so the combo must be passed as
    // Buddy or the label's shortcut would target the container.
    auto fila = [&](const QString& Lbl, const QString& Texto, QWidget* Control, QWidget* Buddy = nullptr,
                    int Columnas = 3) {
        g->addWidget(Etiqueta(tsDatos, Lbl, Texto, Buddy ? Buddy : Control), f, 0);
        g->addWidget(Control, f++, 1, 1, Columnas);
    };
    // The base creates this edit, so the book's own length limit has to be set here.
    edTitulo->setMaxLength(70);
    fila(QStringLiteral("LblTitulo"), QStringLiteral("&Título"), edTitulo);
    edSubtitulo = Edit(tsDatos, QStringLiteral("edSubtitulo"), QStringLiteral("sSubtitulo"), 70);
    fila(QStringLiteral("LblSubtitulo"), QStringLiteral("&Subtítulo"), edSubtitulo);
    edISBN = Edit(tsDatos, QStringLiteral("edISBN"), QStringLiteral("sISBN"), 17);
    edCodigo = Edit(tsDatos, QStringLiteral("edCodigo"), QStringLiteral("sCodigo"), 30);
    // Two label and edit pairs share this row, so f is raised only by the last of the four calls.
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblISBN"), QStringLiteral("EAN / IS&BN"), edISBN), f, 0);
    g->addWidget(edISBN, f, 1);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblCodigo"), QStringLiteral("Cód&igo"), edCodigo), f, 2);
    g->addWidget(edCodigo, f++, 3);
    // One column instead of three keeps this combo as narrow as the ISBN edit above it.
    fila(QStringLiteral("LblPropiedad"), QStringLiteral("&Propiedad"), cbPropiedad, nullptr, 1);

    // Crear_Lookup returns two things to keep apart: Combo, stored in the member for later
    // filtering, and Fila, the widget that goes into the grid.
    const tFilaLookup autor = Crear_Lookup(tsDatos, QStringLiteral("luAutor"), QStringLiteral("pAutor"), 9,
                                           QStringLiteral("BtnAutores"), QStringLiteral("BtnLimpiarAutor"));
    luAutor = autor.Combo;
    fila(QStringLiteral("LblAutor"), QStringLiteral("A&utor"), autor.Fila, luAutor);
    tFilaLookup materia, tema;
    // Both rows are filled through reference arguments in one call; the two combos must be stored
    // before the connections at the end of this method use them.
    Crear_Materia_Tema(tsDatos, materia, tema);
    luMateria = materia.Combo;
    luTema = tema.Combo;
    fila(QStringLiteral("LblMateria"), QStringLiteral("&Materia"), materia.Fila, luMateria);
    fila(QStringLiteral("LblTema"), QStringLiteral("T&ema"), tema.Fila, luTema);
    const tFilaLookup grupo = Crear_Lookup(tsDatos, QStringLiteral("luGrupo"), QStringLiteral("pGrupo"), 19,
                                           QStringLiteral("BtnGrupos"), QStringLiteral("BtnLimpiarGrupo"));
    luGrupo = grupo.Combo;
    fila(QStringLiteral("LblGrupo"), QStringLiteral("&Grupo"), grupo.Fila, luGrupo);
    const tFilaLookup formato = Crear_Lookup(tsDatos, QStringLiteral("luFormato"), QStringLiteral("pFormato"), 7,
                                             QStringLiteral("BtnFormatos"), QStringLiteral("BtnLimpiarFormato"));
    luFormato = formato.Combo;
    const tFilaLookup nivel = Crear_Lookup(tsDatos, QStringLiteral("luNivel"), QStringLiteral("pNivel"), 13,
                                           QStringLiteral("BtnNiveles"), QStringLiteral("BtnLimpiarNivel"));
    luNivel = nivel.Combo;
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblFormato"), QStringLiteral("&Formato"), luFormato), f, 0);
    g->addWidget(formato.Fila, f, 1);
    g->addWidget(Etiqueta(tsDatos, QStringLiteral("LblNivel"), QStringLiteral("&Nivel"), luNivel), f, 2);
    g->addWidget(nivel.Fila, f++, 3);
    g->addWidget(gbPrestamo, f++, 0, 1, 4);
    // f is now 10, one past the loan box. That empty row takes the spare height, so the rows above
    // stay together at the top.
    g->setRowStretch(f, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // Topics follow the subject, collections the publisher: each on its combo's own list.
    connect(luMateria, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Temas(); });
    // The topic's own change runs the same method as the subject's, so the pair is matched again
    // whichever of the two moves.
    connect(luTema, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Temas(); });
}

void TFormEditarLibro::Crear_Pagina_Adicional() {
    tsAdicional = new QWidget(PageControl);
    tsAdicional->setObjectName(QStringLiteral("tsAdicional"));
    auto* v = new QVBoxLayout(tsAdicional);
    v->setContentsMargins(2, 2, 2, 2);

    gbOtrosAutores = new QGroupBox(QStringLiteral(" Otros autores "), tsAdicional);
    gbOtrosAutores->setObjectName(QStringLiteral("gbOtrosAutores"));
    auto* go = new QGridLayout(gbOtrosAutores);
    // One row of the table below. Combo points to the member pointer itself, so the loop can store
    // the new lookup straight into the class.
    struct tAutor {
        tDBLookupComboBox** Combo;
        const char *Nombre, *Campo, *Lista, *Limpiar, *Lbl, *Texto;
    };
    // To add another contributor, add a row here and a member in the header; the loop makes the
    // lookup, label and grid row.
    const tAutor autores[] = {
        {&luCoautor, "luCoautor", "pCoAutor", "BtnCoautor", "BtnLimpiarCoautor", "LblCoautor", "C&oautor"},
        {&luTraductor, "luTraductor", "pTraductor", "BtnTraductor", "BtnLimpiarTraductor", "LblTraductor",
         "&Traductor"},
        {&luPrologista, "luPrologista", "pPrologista", "BtnPrologista", "BtnLimpiarPrologista", "LblPrologista",
         "&Prologista"},
        {&luIlustrador, "luIlustrador", "pIlustrador", "BtnIlustrador", "BtnLimpiarIlustrador", "LblIlustrador",
         "&Ilustrador"}};
    int f = 0;
    for (const tAutor& a : autores) {
        const tFilaLookup l = Crear_Lookup(gbOtrosAutores, QString::fromLatin1(a.Nombre), QString::fromLatin1(a.Campo),
                                           9, QString::fromLatin1(a.Lista), QString::fromLatin1(a.Limpiar));
        *a.Combo = l.Combo;
        go->addWidget(Etiqueta(gbOtrosAutores, QString::fromLatin1(a.Lbl), QString::fromUtf8(a.Texto), l.Combo), f, 0);
        go->addWidget(l.Fila, f++, 1);
    }
    go->setColumnStretch(1, 1);
    v->addWidget(gbOtrosAutores);

    // The helper owns the making of the group and returns its controls. They are copied into
    // members because Preparar_Entrada later sets up the price and the purchase date through them.
    const tGrupoCompra compra = Crear_Grupo_Compra(tsAdicional);
    gbCompra = compra.Grupo;
    luPropietario = compra.Propietario;
    luCompradoEn = compra.Comprado_En;
    edCompra = compra.Fecha;
    BtnCompra = compra.Boton_Fecha;
    edPrecio = compra.Precio;
    v->addWidget(gbCompra);

    // Both reading dates are needed again in Preparar_Entrada, and the end date edit also in
    // Validar_Datos.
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

// The controls are created first and laid out afterwards. The publisher combo comes before the
// collection, whose lookup takes a function that reads luEditorial when it is called, not when it
// is made.
void TFormEditarLibro::Crear_Pagina_Edicion() {
    tsEdicion = new QWidget(PageControl);
    tsEdicion->setObjectName(QStringLiteral("tsEdicion"));
    auto* v = new QVBoxLayout(tsEdicion);
    v->setContentsMargins(2, 2, 2, 2);

    gbEdicion = new QGroupBox(QStringLiteral(" Edición "), tsEdicion);
    gbEdicion->setObjectName(QStringLiteral("gbEdicion"));
    auto* ge = new QGridLayout(gbEdicion);
    const tFilaLookup editorial = Crear_Lookup(gbEdicion, QStringLiteral("luEditorial"), QStringLiteral("pEditorial"), 6,
                                               QStringLiteral("BtnEditoriales"), QStringLiteral("BtnLimpiarEditorial"));
    luEditorial = editorial.Combo;
    edLugarEdicion = Edit(gbEdicion, QStringLiteral("edLugarEdicion"), QStringLiteral("sLugarEdicion"), 50);
    edEdicion = Edit(gbEdicion, QStringLiteral("edEdicion"), QStringLiteral("NumEdicion"), 5);
    edPaginas = Edit(gbEdicion, QStringLiteral("edPaginas"), QStringLiteral("NumPaginas"), 5);
    edCopias = Edit(gbEdicion, QStringLiteral("edCopias"), QStringLiteral("NumEjemplares"), 5);
    edAnioEdicion = Edit(gbEdicion, QStringLiteral("edAnioEdicion"), QStringLiteral("AnioEdicion"), 5);
    edVolumenes = Edit(gbEdicion, QStringLiteral("edVolumenes"), QStringLiteral("NumVolumenes"), 5);
    // A collection typed here is created under the publisher shown.
    const tFilaLookup coleccion = Crear_Lookup(gbEdicion, QStringLiteral("luColeccion"), QStringLiteral("pColeccion"), 8,
                                               QStringLiteral("BtnColecciones"), QStringLiteral("BtnLimpiarColeccion"),
                                               [this] { return luEditorial->currentText(); });
    luColeccion = coleccion.Combo;
    const tFilaLookup encuadernacion =
        Crear_Lookup(gbEdicion, QStringLiteral("luEncuadernacion"), QStringLiteral("pEncuadernacion"), 24,
                     QStringLiteral("BtnEncuadernacion"), QStringLiteral("BtnLimpiarEncuadernacion"));
    luEncuadernacion = encuadernacion.Combo;
    int f = 0;
    ge->addWidget(Etiqueta(gbEdicion, QStringLiteral("LblEditorial"), QStringLiteral("&Editorial"), luEditorial), f, 0);
    ge->addWidget(editorial.Fila, f++, 1, 1, 5);
    ge->addWidget(Etiqueta(gbEdicion, QStringLiteral("LblLugarEdicion"), QStringLiteral("&Lugar de edición"),
                           edLugarEdicion),
                  f, 0);
    ge->addWidget(edLugarEdicion, f++, 1, 1, 5);
    // The pointers are copied into this table, so the five edits must already exist. The captions
    // hold accented letters and are read as UTF-8, while the object names are plain ASCII.
    const std::pair<tDBEdit*, std::pair<const char*, const char*>> numeros[] = {
        {edEdicion, {"LblEdicion", "&Nº de edición"}},  {edPaginas, {"LblPaginas", "Página&s"}},
        {edCopias, {"LblCopias", "Eje&mplares"}},       {edAnioEdicion, {"LblAnioEdicion", "Año &de edición"}},
        {edVolumenes, {"LblVolumenes", "&Volúmenes"}}};
    int n = 0;
    for (const auto& [e, l] : numeros) {
        e->setMaximumWidth(80);
        // Three pairs fit on a line, each taking two columns. With f at 2, the fifth entry (n = 4)
        // gets row 2 + 4 / 3 = 3 and its label column (4 % 3) * 2 = 2, with the edit in column 3.
        ge->addWidget(Etiqueta(gbEdicion, QString::fromLatin1(l.first), QString::fromUtf8(l.second), e), f + n / 3,
                      (n % 3) * 2);
        ge->addWidget(e, f + n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    // Five entries fill two lines, three and two. A sixth would still fit, but a seventh would
    // need 3 here or it would share the collection's row.
    f += 2;
    ge->addWidget(Etiqueta(gbEdicion, QStringLiteral("LblColeccion"), QStringLiteral("Colecc&ión"), luColeccion), f, 0);
    ge->addWidget(coleccion.Fila, f++, 1, 1, 5);
    ge->addWidget(Etiqueta(gbEdicion, QStringLiteral("LblEncuadernacion"), QStringLiteral("Enc&uadernación"),
                           luEncuadernacion),
                  f, 0);
    ge->addWidget(encuadernacion.Fila, f++, 1, 1, 5);
    ge->setColumnStretch(1, 1);
    ge->setColumnStretch(3, 1);
    ge->setColumnStretch(5, 1);
    v->addWidget(gbEdicion);

    // The helper also returns its grid, which is extended below with rows 1 and 2 for the original
    // title and subtitle; row 0 is left alone.
    const tGrupoIdiomas idiomas = Crear_Grupo_Idiomas(tsEdicion);
    gbIdiomas = idiomas.Grupo;
    luIdioma = idiomas.Idioma;
    luIdiomaOriginal = idiomas.Idioma_Original;
    QGridLayout* gi = idiomas.Rejilla;
    edTituloOriginal = Edit(gbIdiomas, QStringLiteral("edTituloOriginal"), QStringLiteral("sTituloOriginal"), 70);
    edSubtituloOriginal = Edit(gbIdiomas, QStringLiteral("edSubtituloOriginal"), QStringLiteral("sSubtituloOriginal"), 70);
    gi->addWidget(Etiqueta(gbIdiomas, QStringLiteral("LblTituloOriginal"), QStringLiteral("&Título original"),
                           edTituloOriginal),
                  1, 0);
    gi->addWidget(edTituloOriginal, 1, 1, 1, 3);
    gi->addWidget(Etiqueta(gbIdiomas, QStringLiteral("LblSubtituloOriginal"), QStringLiteral("Su&btítulo original"),
                           edSubtituloOriginal),
                  2, 0);
    gi->addWidget(edSubtituloOriginal, 2, 1, 1, 3);
    v->addWidget(gbIdiomas);
    v->addStretch(1);
    Insertar_Pagina(tsEdicion, QStringLiteral("Edición"));

    // The dataset is passed as a function, so it is asked for when needed instead of being fixed
    // while the form is still being built. luColeccion must be set before this call.
    Enlazar_Lista_Hija(luColeccion, [this] { return Dataset(); }, QStringLiteral("pEditorial"));
    connect(luEditorial, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Colecciones(); });
    connect(luColeccion, &tDBLookupComboBox::Cambiado, this, [this] { Filtrar_Colecciones(); });
}

// The same three fields, in the same order, as the filters in TFormLibros::Definicion_Libros; look
// at both lists when changing either.
QStringList TFormEditarLibro::Campos_Filtro() const {
    return {QStringLiteral("pAutor"), QStringLiteral("pGrupo"), QStringLiteral("pMateria")};
}

// If the data module does not exist, a null table is passed on instead of reading a member through
// a null pointer.
void TFormEditarLibro::Filtrar_Temas() {
    Filtrar_Hijo(luTema, QStringLiteral("pMateria"), QStringLiteral("pTema"),
            FormModuloDatos ? FormModuloDatos->TblTemas : nullptr);
}

void TFormEditarLibro::Filtrar_Colecciones() {
    Filtrar_Hijo(luColeccion, QStringLiteral("pEditorial"), QStringLiteral("pColeccion"),
            FormModuloDatos ? FormModuloDatos->TblColecciones : nullptr);
}

// The base check runs first, and && stops there if it fails, so the reading dates are compared
// only once the common rules hold.
bool TFormEditarLibro::Validar_Datos() {
    return TFormEditarItem::Validar_Datos() &&
           Rango_Fechas_Valido(Dataset(), QStringLiteral("FechaInicioLectura"), QStringLiteral("FechaFinLectura"),
                               PageControl, tsAdicional, edFinLectura);
}

// Only the two pages created by this class are handled; each tab's mark is worked out again from
// its page's present content.
void TFormEditarLibro::Marcar_Pestanas_Propias() {
    Marcar_Pestana(PageControl, tsAdicional, Pagina_Con_Texto(tsAdicional));
    Marcar_Pestana(PageControl, tsEdicion, Pagina_Con_Texto(tsEdicion));
}

// Number rules are set whether or not the record is editable; the date setup below is applied only
// for editing.
void TFormEditarLibro::Preparar_Entrada(bool Editable) {
    for (tDBEdit* e : {edPaginas, edVolumenes, edCopias, edEdicion}) Asignar_Control_Numero(e, 0, false);
    Asignar_Control_Numero(edPrecio, 2, false);
    // Years before the common era are written as negative numbers.
    Asignar_Control_Numero(edAnioEdicion, 0, true);
    if (Editable)
        for (tDBEdit* e : {edInicioLectura, edFinLectura, edCompra}) Asignar_Control_Fecha(e, true);
}

void TFormEditarLibro::Mostrar_Propio() {
    // The narrowed lists start from the record's own subject and publisher.
    luTema->Refiltrar();
    // Only the child combos are refiltered; subject and publisher are the parents and have nothing
    // above them to narrow by.
    luColeccion->Refiltrar();
}

// Each call of the factory makes a new editor, owned by the returned unique_ptr. No Padre is
// given, so no Qt parent can delete the form as well.
void Registrar_Editor_Libros() {
    tFormMdi::Registrar_Editor(1, [](tFormMdi& Lista) -> std::unique_ptr<tEditorItem> {
        return std::make_unique<TFormEditarLibro>(&Lista);
    });
}
