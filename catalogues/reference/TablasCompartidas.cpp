// The groups, the address book and the file types.
#include "catalogues/reference/TablasCompartidas.h"

namespace {
using E = tExtraReferencia;

// Supplies the descriptors that let many kinds of record run on the shared lookup frames. Small
// builders fill in what a family has in common, and the public functions keep the finished
// descriptors in static storage and hand out const references. The groups differ in function
// number, dataset, action and caption, as do the plain address book kinds; the movie people, the
// file types, the music collections and the music contacts bring their own classes or columns. Two
// predicates tell from a function number whether it belongs to one of the two plain families, and
// their case lists must match the rows built here.
std::vector<tColumnaReferencia> Columnas_Grupo() {
    return {{"sNombre", 350}, {"mNotas", 200}, {"FechaModif", 0}, {"FechaCreacion", 0}};
}

// The address book's columns; the window hides the ones the user seldom needs.
std::vector<tColumnaReferencia> Columnas_Agenda() {
    return {{"sNombre", 200},   {"sCodigoCliente", 120}, {"sContacto", 170}, {"sTelefono", 120},
            {"sMovil", 120},    {"sFax", 120},           {"sEmail", 150},    {"sWeb", 150},
            {"sId", 100},       {"mDireccion", 120},     {"sCodigo", 100},   {"sPoblacion", 150},
            {"sProvincia", 150}, {"sPais", 100},         {"mNotas", 150},    {"FechaModif", 0},
            {"FechaCreacion", 0}};
}

// Works on its own copy of the address book's columns, so the plain kinds stay without the
// activities. Inserting at position 1 gives sNombre, sActividades, sCodigoCliente and so on.
std::vector<tColumnaReferencia> Columnas_Agenda_Peliculas() {
    std::vector<tColumnaReferencia> c = Columnas_Agenda();
    c.insert(c.begin() + 1, {"sActividades", 150});
    return c;
}

// The values are positional and follow the field order of tDescTablaReferencia, so a field added
// in the middle of that struct shifts them here and in the rows written out below. The false at
// the end is Enfocar_Grid: the groups do not take the focus back, while the address book does.
tDescTablaReferencia Grupo(quint8 Funcion, const char* Dataset, const char* Accion, const char* Caption) {
    return {Funcion, "BdGrupos", Dataset,          "TFormEditarGrupo", "TFormGrupos", Accion, Caption, "&Nombre", 100,
            E::Ninguno, true, 610, 350, Columnas_Grupo(), false};
}

tDescTablaReferencia Agenda(quint8 Funcion, const char* Dataset, const char* Accion, const char* Caption) {
    return {Funcion,   "BdAgenda", Dataset, "TFormEditarAgenda", "TFormAgenda", Accion, Caption, "No&mbre", 100,
            E::Ninguno, true,      654,     480,                 Columnas_Agenda(), true};
}
}  // namespace

const std::vector<tDescTablaReferencia>& Tablas_Compartidas() {
    // Built on the first call and kept until the program ends. Tabla_Referencia hands out pointers
    // to these elements, so the vector must stay const: growing it could move them.
    static const std::vector<tDescTablaReferencia> v = {
        Grupo(19, "TblGruposLibros", "AccGruposLibros", "Grupos de libros"),
        Grupo(20, "TblGruposRevistas", "AccGruposRevistas", "Grupos de revistas"),
        Grupo(21, "TblGruposPeliculas", "AccGruposPeliculas", "Grupos de peliculas"),
        Grupo(22, "TblGruposMusica", "AccGruposMusica", "Grupos de música"),
        Grupo(23, "TblGruposProgramas", "AccGruposProgramas", "Grupos de programas"),
        Grupo(37, "TblFormatosVideo", "AccFormatosVideo", "Formatos de vídeo"),
        Grupo(38, "TblFormatosAudio", "AccFormatosAudio", "Formatos de audio"),
        Grupo(40, "TblGenerosPeliculas", "AccGenerosPeliculas", "Géneros de películas"),
        Grupo(41, "TblTiposPeliculas", "AccTiposPeliculas", "Tipos de películas"),
        Grupo(42, "TblColorPeliculas", "AccColorPeliculas", "Color"),
        Grupo(43, "TblClasificacionPeliculas", "AccClasificacionPeliculas", "Clasificación"),
        Grupo(44, "TblTiposMusica", "AccTiposMusica", "Tipos de música"),
        Grupo(45, "TblEstilosMusica", "AccEstilosMusica", "Estilos de música"),
        Agenda(6, "TblEditoriales", "AccEditoriales", "Editoriales"),
        Agenda(9, "TblAutores", "AccAutores", "Autores"),
        Agenda(25, "TblContactos", "AccContactos", "Contactos"),
        Agenda(27, "TblCentrosCompra", "AccCentrosCompra", "Centros de compra"),
        Agenda(35, "TblFabricantes", "AccFabricantes", "Fabricantes"),
        // The movie people: the address book with the roles, on its browse query.
        {39, "BdAgendaPeliculas", "QryAgendaPeliculas", "TFormEditarAgendaPeliculas", "TFormAgendaPeliculas",
         "AccAgendaPeliculas", "Agenda de películas", "No&mbre", 100, E::Ninguno, true, 654, 510,
         Columnas_Agenda_Peliculas(), true},
        {16, "BdTiposFichero", "TblTiposFichero", "TFormEditarTipoFichero", "TFormTiposFichero", "AccTiposFichero",
         "Tipos de fichero", "&Tipo de fichero", 50, E::Ninguno, true, 610, 350,
         {{"sNombre", 250}, {"sExtensionesStr", 200}, {"mExtensiones", 100}, {"mNotas", 200}, {"FechaModif", 0},
          {"FechaCreacion", 0}},
         true},
    };
    return v;
}

// Kept apart from the vector above, so code that walks Tablas_Compartidas does not meet function
// 47; Tabla_Referencia tests for it separately.
const tDescTablaReferencia& Tabla_Colecciones_Musica() {
    static const tDescTablaReferencia d = {
        47, "BdColeccionesMusica", "TblColeccionesMusica", "TFormEditarColeccionMusica", "TFormColeccionesMusica",
        "AccColeccionesMusica", "Colecciones de música", "C&olección", 100, E::Ninguno, true, 620, 400,
        {{"sNombre", 200}, {"FechaEdicion", 0}, {"sEstilo", 100}, {"sDiscografica", 100}, {"NumDiscos", 0},
         {"Precio", 0}, {"mNotas", 0}, {"FechaModif", 0}, {"FechaCreacion", 0}},
        true};
    return d;
}

const tDescTablaReferencia& Tabla_Agenda_Musica() {
    // The lambda runs once, on the first call. It starts from a plain address book descriptor,
    // keeping BdAgenda, the label, the size of 100 and the 654 by 480 dialog, and then changes the
    // two classes and adds the activities as the second column.
    static const tDescTablaReferencia d = [] {
        tDescTablaReferencia r = Agenda(46, "QryAgendaMusica", "AccAgendaMusica", "Agenda de música");
        r.Editor = "TFormEditarAgendaMusica";
        r.Lista = "TFormAgendaMusica";
        r.Columnas.insert(r.Columnas.begin() + 1, {"sActividades", 150});
        return r;
    }();
    return d;
}

bool Es_Funcion_Grupo(quint8 Funcion) {
    // The mask drops bit 0x80 before the comparison: 0x93 is 147, which becomes 19, the book
    // groups. A new row made with Grupo needs its number added here as well.
    switch (Funcion & 0x7F) {
        case 19: case 20: case 21: case 22: case 23: case 37: case 38:
        case 40: case 41: case 42: case 43: case 44: case 45:
            return true;
        default:
            return false;
    }
}

// Covers the kinds that use the common address book classes. The movie people (39) and the music
// contacts (46) have classes of their own and give false.
bool Es_Funcion_Agenda(quint8 Funcion) {
    switch (Funcion & 0x7F) {
        case 6: case 9: case 25: case 27: case 35:
            return true;
        default:
            return false;
    }
}
