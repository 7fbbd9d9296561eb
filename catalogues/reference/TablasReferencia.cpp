// The thirteen lookup tables.
#include "catalogues/reference/TablasReferencia.h"

#include "catalogues/reference/TablasCompartidas.h"

namespace {
using E = tExtraReferencia;
// Holds the descriptors of the lookup tables and finds the descriptor that belongs to a function
// number. Tables with the plain layout take their columns from a helper that varies just the
// name's width; those with an extra field, and the countries, which have no notes, spell theirs
// out. The search goes through this vector first, then the shared tables and finally the two music
// descriptors, so the frames need a single entry point. What it returns points into static storage
// that lives until the program ends.
std::vector<tColumnaReferencia> Columnas(int Ancho_Nombre) {
    return {{"sNombre", Ancho_Nombre}, {"mNotas", 200}, {"FechaModif", 0}, {"FechaCreacion", 0}};
}
}  // namespace

// In the three tables with an extra field, Extra and Columnas have to agree: topics show sMateria
// and collections sEditorial ahead of the name, and ratings show Numero after it.
const std::vector<tDescTablaReferencia>& Tablas_Referencia() {
    static const std::vector<tDescTablaReferencia> v = {
        {10, "BdMaterias", "TblMaterias", "TFormEditarMateria", "TFormMaterias", "AccMaterias", "Materias",
         "&Materia", 100, E::Ninguno, true, 610, 350, Columnas(350), false},
        {11, "BdTemas", "TblTemas", "TFormEditarTema", "TFormTemas", "AccTemas", "Temas", "&Tema", 100, E::Materia,
         true, 610, 350,
         {{"sMateria", 200}, {"sNombre", 225}, {"mNotas", 200}, {"FechaModif", 0}, {"FechaCreacion", 0}}, false},
        {8, "BdColecciones", "TblColecciones", "TFormEditarColeccion", "TFormColecciones", "AccColecciones",
         "Colecciones", "C&olección", 100, E::Editorial, true, 610, 350,
         {{"sEditorial", 150}, {"sNombre", 250}, {"mNotas", 200}, {"FechaModif", 0}, {"FechaCreacion", 0}}, false},
        {7, "BdFormatos", "TblFormatos", "TFormEditarFormato", "TFormFormatos", "AccFormatos", "Formatos", "&Formato",
         50, E::Ninguno, true, 610, 350, Columnas(350), false},
        {13, "BdNiveles", "TblNiveles", "TFormEditarNivel", "TFormNiveles", "AccNiveles", "Niveles", "&Nivel", 100,
         E::Ninguno, true, 610, 350, Columnas(350), false},
        {14, "BdValoraciones", "TblValoraciones", "TFormEditarValoracion", "TFormValoraciones", "AccValoraciones",
         "Valoraciones", "&Valoración", 100, E::Numero, true, 610, 350,
         {{"sNombre", 250}, {"Numero", 150}, {"mNotas", 200}, {"FechaModif", 0}, {"FechaCreacion", 0}}, false},
        {12, "BdIdiomas", "TblIdiomas", "TFormEditarIdioma", "TFormIdiomas", "AccIdiomas", "Idiomas", "&Idioma", 50,
         E::Ninguno, true, 610, 350, Columnas(350), false},
        {17, "BdTipoSoporte", "TblTipoSoporte", "TFormEditarTipoSoporte", "TFormTipoSoporte", "AccTipoSoporte",
         "Tipos de soporte", "&Tipo de soporte", 50, E::Ninguno, true, 610, 350, Columnas(251), true},
        {24, "BdEncuadernacion", "TblEncuadernacion", "TFormEditarEncuadernacion", "TFormEncuadernacion",
         "AccEncuadernacion", "Encuadernación", "&Encuadernación", 100, E::Ninguno, true, 640, 350, Columnas(350),
         false},
        {26, "BdPaises", "TblPaises", "TFormEditarPais", "TFormPaises", "AccPaises", "Países", "&País", 25, E::Ninguno,
         false, 375, 132, {{"sNombre", 250}, {"FechaModif", 0}, {"FechaCreacion", 0}}, true},
        {33, "BdPlataformas", "TblPlataformas", "TFormEditarPlataforma", "TFormPlataformas", "AccPlataformas",
         "Plataformas", "&Plataforma", 50, E::Ninguno, true, 610, 350, Columnas(350), false},
        {34, "BdTipoPrograma", "TblTipoPrograma", "TFormEditarTipoPrograma", "TFormTipoPrograma", "AccTipoPrograma",
         "Tipos de programa", "&Tipo", 50, E::Ninguno, true, 610, 350, Columnas(350), false},
        {36, "BdTipoLicencia", "TblTipoLicencia", "TFormEditarTipoLicencia", "TFormTipoLicencia", "AccTipoLicencia",
         "Tipos de licencia", "&Licencia", 50, E::Ninguno, true, 610, 350, Columnas(350), false},
    };
    return v;
}

// Bit 0x80 is ignored throughout: 0x8A is 138, which becomes 10, the subjects. The first match
// wins, so a number must be unique across the four sources or the later descriptor could not be
// reached.
const tDescTablaReferencia* Tabla_Referencia(quint8 Funcion) {
    // The loop variable is a reference, so the address returned is that of the stored element and
    // not of a copy that ends with the loop.
    for (const tDescTablaReferencia& d : Tablas_Referencia())
        if (d.Funcion == (Funcion & 0x7F)) return &d;
    // The groups, the address book and the file types ride on the same frames.
    for (const tDescTablaReferencia& d : Tablas_Compartidas())
        if (d.Funcion == (Funcion & 0x7F)) return &d;
    // 47 and 46 live outside both vectors, and without these two tests they would end as unknown.
    if ((Funcion & 0x7F) == Tabla_Colecciones_Musica().Funcion) return &Tabla_Colecciones_Musica();
    if ((Funcion & 0x7F) == Tabla_Agenda_Musica().Funcion) return &Tabla_Agenda_Musica();
    // A number without a descriptor, such as 15 for the locations or 18 for the storage media,
    // gives null, so callers must test the result.
    return nullptr;
}
