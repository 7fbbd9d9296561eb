// The books module window.
#include "catalogues/books/Libros.h"

#include "shell/Configuracion.h"

tDefinicionModulo TFormLibros::Definicion_Libros() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormLibros");
    d.Funcion = 1;
    d.Contexto_Ayuda = 32010;
    d.Accion_Modulo = QStringLiteral("AccLibros");
    d.Menu = QStringLiteral("Libros");
    d.Ver = QStringLiteral("&Ver libros");
    d.Ver_Hint = QStringLiteral("Ver información de libros");
    d.Editar = QStringLiteral("&Editar libro");
    d.Editar_Hint = QStringLiteral("Editar el libro actual");
    d.Crear = QStringLiteral("&Añadir libro");
    d.Crear_Hint = QStringLiteral("Añadir un nuevo libro");
    d.Copiar = QStringLiteral("Copiar libro");
    d.Copiar_Hint = QStringLiteral("Añadir un nuevo libro con los datos del registro actual");
    d.Eliminar = QStringLiteral("E&liminar libro");
    d.Eliminar_Hint = QStringLiteral("Eliminar el libro actual");
    d.Informes_Hint = QStringLiteral("Presentar informes de libros");
    // Joined in this order: author, group, subject; the settings block keeps the first bar's
    // two lookups at 5 and 13 and the second bar's at 9.
    d.Filtros = {
        {QStringLiteral("Autor"), QStringLiteral("pAutor"), 9, QStringLiteral("Autor "),
         QStringLiteral("Filtrar registros por autor"), QStringLiteral("Suprimir el filtro de autor"), 1, 5},
        {QStringLiteral("Grupo"), QStringLiteral("pGrupo"), 19, QStringLiteral("Grupo "),
         QStringLiteral("Filtrar registros por grupo"), QStringLiteral("Suprimir el filtro de grupo"), 1, 13},
        {QStringLiteral("Materia"), QStringLiteral("pMateria"), 10, QStringLiteral("Materia "),
         QStringLiteral("Filtrar registros por materia"), QStringLiteral("Suprimir el filtro de materia"), 2, 9},
    };
    d.Campo_Anio = QStringLiteral("AnioEdicion");
    d.Etiqueta_Titulo = QStringLiteral("Título ");
    d.Estados_Propios = {
        {QStringLiteral("Reading started"), QStringLiteral("FechaInicioLectura <> NULL and FechaFinLectura = NULL")},
        {QStringLiteral("Read"), QStringLiteral("FechaFinLectura <> NULL")},
        {QStringLiteral("Not read"), QStringLiteral("FechaInicioLectura = NULL and FechaFinLectura = NULL")},
    };
    d.Bloque = reinterpret_cast<unsigned char*>(&Opciones.VentanaLibros);
    d.Columnas = QStringList{
        "Imagen", "sISBN", "sTitulo", "sSubtitulo", "sCodigo", "pPropiedad", "sMateria", "sTema", "sGrupo",
        "sColeccion", "sAutor", "sCoAutor", "sTraductor", "sPrologista", "sIlustrador", "sEditorial", "NumEdicion",
        "AnioEdicion", "sLugarEdicion", "sEncuadernacion", "NumPaginas", "NumVolumenes", "NumEjemplares",
        "FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario", "FechaInicioLectura", "FechaFinLectura",
        "sIdioma", "sIdiomaOriginal", "sTituloOriginal", "sSubtituloOriginal", "sNivel", "ValoracionNum",
        "sValoracion", "sFormato", "sUbicacionNombre", "sUbicacionCodigo", "sUbicacionCompleta",
        "sUbicacionDetallada", "sSoporte", "sPath", "sFichero", "sTipoFichero", "sExtension", "fPrestado",
        "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion", "VecesPrestado", "mDescripcion", "mNotas",
        "FechaModif", "FechaCreacion"};
    d.Columnas_Visibles = QStringList{"Imagen",    "sISBN",       "sTitulo",      "sMateria",      "sTema",    "sAutor",
                                      "sEditorial", "FechaCompra", "PrecioCompra", "ValoracionNum", "fPrestado"};
    d.Ocultas_Tarjetas = QStringList{"sUbicacionNombre", "sUbicacionCodigo"};
    d.Columnas_Centradas = QStringList{"NumEdicion",    "AnioEdicion",   "NumPaginas",   "NumVolumenes",
                                       "NumEjemplares", "ValoracionNum", "VecesPrestado"};
    d.Categorias = {
        {QStringLiteral("Book"),
         {"sTitulo", "sSubtitulo", "sISBN", "sCodigo", "pPropiedad", "sAutor", "sMateria", "sTema", "sGrupo", "sFormato",
          "sNivel", "sCoAutor", "sTraductor", "sPrologista", "sIlustrador"}},
        {QStringLiteral("Edition"),
         {"sEditorial", "NumEdicion", "AnioEdicion", "sLugarEdicion", "NumPaginas", "NumVolumenes", "NumEjemplares",
          "sColeccion", "sEncuadernacion", "sIdioma", "sIdiomaOriginal", "sTituloOriginal", "sSubtituloOriginal"}},
        {QStringLiteral("Additional"), {"ValoracionNum", "sValoracion", "FechaInicioLectura", "FechaFinLectura"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
        {QStringLiteral("Location"),
         {"sUbicacionNombre", "sUbicacionCodigo", "sUbicacionCompleta", "sUbicacionDetallada", "sPath", "sFichero",
          "sSoporte", "sExtension", "sTipoFichero"}},
        {QStringLiteral("Loan"), {"fPrestado", "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion", "VecesPrestado"}},
        {QStringLiteral("Miscelaneous"), {"mDescripcion", "mNotas", "FechaModif", "FechaCreacion"}},
        {QStringLiteral("Image"), {"Imagen"}},
    };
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
        {QStringLiteral("Ubicación"), "sUbicacionCompleta"},
        {QStringLiteral("Soporte"), "sSoporte"},
    };
    return d;
}

TFormLibros::TFormLibros(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, [Funcion] {
          tDefinicionModulo d = Definicion_Libros();
          d.Funcion = Funcion;
          return d;
      }(), Imagen, Modal) {
    Preparar_Modulo();
}

void Registrar_Ventana_Libros() {
    tFormMdi::Registrar(1, [](QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) -> tFormMdi* {
        return new TFormLibros(Propietario, Funcion, Imagen, Modal);
    });
}
