// The thirteen lookup tables (subjects, topics, collections, book formats, levels, ratings,
// languages, storage types, bindings, countries, platforms, program types, licence types) share
// one list window and one edit dialog; what tells them apart is this table: the data-module
// table, the function number, the window and dialog classes, the menu action, the name field's
// label and size, and the extra fields of four of them.
#pragma once

#include <QtGlobal>
#include <vector>

// The extra controls of a member's dialog.
enum class tExtraReferencia : quint8 {
    Ninguno,
    Materia,    // topics: the subject (pMateria) in a lookup combo
    Editorial,  // collections: the publisher (pEditorial) in a lookup combo
    Numero,     // ratings: the rating as a number of at most two digits
};

struct tColumnaReferencia {
    const char* Campo;
    int Ancho;  // pixels; 0: the grid's own width
};

struct tDescTablaReferencia {
    quint8 Funcion;
    const char* Tabla;           // BdIdiomas
    const char* Dataset;         // TblIdiomas, a table of the data module
    const char* Editor;          // TFormEditarIdioma
    const char* Lista;           // TFormIdiomas
    const char* Accion;          // the main window's action that opens the list
    const char* Caption_Accion;  // its design caption
    const char* Etiqueta_Nombre; // the label of sNombre in the dialog (design text)
    int Tamano_Nombre;           // characters of sNombre
    tExtraReferencia Extra;
    bool Notas;                  // the table has mNotas (all but the countries)
    int Ancho, Alto;             // the dialog's design size, also its minimum
    std::vector<tColumnaReferencia> Columnas;
    // After each record command the grid takes the focus back.
    bool Enfocar_Grid;
};

// Every member, in the order of the menus' auxiliary tables.
const std::vector<tDescTablaReferencia>& Tablas_Referencia();
// The member of a function number (bit 0x80 ignored), or null; also the descriptors of the
// groups, the address book and the file types (TablasCompartidas.h), which use the same frames.
const tDescTablaReferencia* Tabla_Referencia(quint8 Funcion);
