// The books module window.
#include "catalogues/books/Libros.h"

#include "catalogues/common/DefinicionModulo.h"
#include "base/Configuracion.h"

// Describes the books module as data and builds its list window from that description.
// Definicion_Libros fills one tDefinicionModulo with filters, reading states, columns and
// information fields, and the constructor hands it to the common list window, which is then
// started by Preparar_Modulo. The class adds no behaviour of its own, so changes to the list are
// made mostly in the definition. Registrar_Ventana_Libros makes the window available under
// function 1.
tDefinicionModulo TFormLibros::Definicion_Libros() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormLibros");
    // Must stay equal to the number used by Registrar_Ventana_Libros and Registrar_Editor_Libros.
    d.Funcion = 1;
    d.Contexto_Ayuda = 32010;
    d.Accion_Modulo = QStringLiteral("AccLibros");
    d.Menu = QStringLiteral("&Libros");
    Textos_Acciones_Modulo(d, QStringLiteral("libro"), QStringLiteral("libros"));
    // Joined in this order: author, group, subject; the settings block keeps the first bar's
    // two lookups at 5 and 13 and the second bar's at 9.
    d.Filtros = {
        Filtro_Lookup_Modulo(QStringLiteral("Autor"), 9, QStringLiteral("Autor "), QStringLiteral("autor"), 1, 5),
        Filtro_Lookup_Modulo(QStringLiteral("Grupo"), 19, QStringLiteral("Grupo "), QStringLiteral("grupo"), 1, 13),
        Filtro_Lookup_Modulo(QStringLiteral("Materia"), 10, QStringLiteral("Materia "), QStringLiteral("materia"), 2, 9),
    };
    d.Campo_Anio = QStringLiteral("AnioEdicion");
    d.Etiqueta_Titulo = QStringLiteral("Título ");
    // The states do not overlap: a book with an end date is read, even if its start date is empty;
    // without an end date, the start date decides between the other two.
    d.Estados_Propios = {
        {QStringLiteral("Reading started"), QStringLiteral("FechaInicioLectura <> NULL and FechaFinLectura = NULL")},
        {QStringLiteral("Read"), QStringLiteral("FechaFinLectura <> NULL")},
        {QStringLiteral("Not read"), QStringLiteral("FechaInicioLectura = NULL and FechaFinLectura = NULL")},
    };
    // Points at the block inside the global Opciones, not at a copy. The positions 5, 13 and 9
    // given to the filters refer to this block, so its layout cannot change without them.
    d.Bloque = reinterpret_cast<unsigned char*>(&Opciones.VentanaLibros);
    d.Columnas = Columnas_Modulo_Items(QStringList{
        "Imagen", "sISBN", "sTitulo", "sSubtitulo", "sCodigo", "pPropiedad", "sMateria", "sTema", "sGrupo",
        "sColeccion", "sAutor", "sCoAutor", "sTraductor", "sPrologista", "sIlustrador", "sEditorial", "NumEdicion",
        "AnioEdicion", "sLugarEdicion", "sEncuadernacion", "NumPaginas", "NumVolumenes", "NumEjemplares",
        "FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario", "FechaInicioLectura", "FechaFinLectura",
        "sIdioma", "sIdiomaOriginal", "sTituloOriginal", "sSubtituloOriginal", "sNivel", "ValoracionNum",
        "sValoracion", "sFormato"});
    d.Columnas_Visibles = QStringList{"Imagen",    "sISBN",       "sTitulo",      "sMateria",      "sTema",    "sAutor",
                                      "sEditorial", "FechaCompra", "PrecioCompra", "ValoracionNum", "fPrestado"};
    d.Columnas_Centradas = QStringList{"NumEdicion",    "AnioEdicion",   "NumPaginas",   "NumVolumenes",
                                       "NumEjemplares", "ValoracionNum", "VecesPrestado"};
    // Every column listed above except Imagen appears in exactly one category, so a new column
    // needs an entry here too.
    d.Categorias = {
        {QStringLiteral("Book"),
         {"sTitulo", "sSubtitulo", "sISBN", "sCodigo", "pPropiedad", "sAutor", "sMateria", "sTema", "sGrupo", "sFormato",
          "sNivel", "sCoAutor", "sTraductor", "sPrologista", "sIlustrador"}},
        {QStringLiteral("Edition"),
         {"sEditorial", "NumEdicion", "AnioEdicion", "sLugarEdicion", "NumPaginas", "NumVolumenes", "NumEjemplares",
          "sColeccion", "sEncuadernacion", "sIdioma", "sIdiomaOriginal", "sTituloOriginal", "sSubtituloOriginal"}},
        {QStringLiteral("Additional"), {"ValoracionNum", "sValoracion", "FechaInicioLectura", "FechaFinLectura"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
    };
    // Caption and field pairs; lookups are shown through their text fields, such as sAutor, not
    // through keys like pAutor.
    d.Campos_Info = {
        {QStringLiteral("Título"), "sTitulo"},
        {QStringLiteral("Subtítulo"), "sSubtitulo"},
        {QStringLiteral("EAN / ISBN"), "sISBN"},
        {QStringLiteral("Código"), "sCodigo"},
        {QStringLiteral("Autor"), "sAutor"},
        {QStringLiteral("Materia"), "sMateria"},
        {QStringLiteral("Tema"), "sTema"},
        {QStringLiteral("Grupo"), "sGrupo"},
        {QStringLiteral("Formato"), "sFormato"},
        {QStringLiteral("Nivel"), "sNivel"},
        {QStringLiteral("Editorial"), "sEditorial"},
        {QStringLiteral("Año"), "AnioEdicion"},
        {QStringLiteral("Número de páginas"), "NumPaginas"},
        {QStringLiteral("Colección"), "sColeccion"},
        {QStringLiteral("Encuadernación"), "sEncuadernacion"},
        {QStringLiteral("Idioma"), "sIdioma"},
        {QStringLiteral("Idioma original"), "sIdiomaOriginal"},
        {QStringLiteral("Título original"), "sTituloOriginal"},
        {QStringLiteral("Subtítulo original"), "sSubtituloOriginal"},
    };
    // Works on the definition filled so far, so keep it after the assignments.
    Completar_Definicion_Items(d);
    return d;
}

// Definicion_Libros is passed as a function, not called here. Preparar_Modulo runs in the body
// because during the base constructor virtual calls would not yet reach this class.
TFormLibros::TFormLibros(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, Definicion_Con_Funcion(Definicion_Libros, Funcion), Imagen, Modal) {
    Preparar_Modulo();
}

void Registrar_Ventana_Libros() { Registrar_Ventana_Modulo<TFormLibros>(1); }
