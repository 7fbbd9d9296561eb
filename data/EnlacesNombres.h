// The names inside the items' multi-name text fields (a movie's director, cast and crew, an
// album's or a song's artists, composers, conductors, record label and style), so that a name
// chosen in a list window's filter finds its items through an index instead of reading the text
// of every item. On SQLite the database keeps them itself: each distinct name once per table
// (BdNombresCampos) and a link from it to every item whose field holds it (BdEnlacesNombres),
// written by triggers on the item tables whoever writes the items (the editors, the imports, the
// CD look-up, plain SQL, the sample records' removal). A name no item holds any more stays among
// the names, linked to nothing, until the links are next made afresh. Each name's number of links
// in each field is kept beside them (BdEnlacesNombresCuentas), by triggers on the links, so that a
// list filtered by a name many items hold is counted without walking its links. On PostgreSQL the
// same fields carry trigram indexes that serve the filters' own LIKE (EstructuraBd), so no links
// are kept there.
//
// A field's text is cut into pieces at ",", "(", ")" and line breaks, each piece trimmed of
// spaces; a name with none of those characters and no space at either end lies inside one piece
// wherever the field holds it. So "the name contained in the field" and "the name contained in
// one of the field's pieces" are the same rows, and the filters find them among the few distinct
// pieces and follow their links.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class tConexion;
class tIndicadorProgreso;

// One field whose names are linked: its table, its name and the code the links give it
// (hundreds: the table, 1 movies, 2 albums, 3 songs; units: the field).
struct tCampoNombres {
    const char* Tabla;
    const char* Campo;
    int Codigo;
};
const std::vector<tCampoNombres>& Campos_Nombres();
// The code of that field (any letter case), -1 when its names are not linked.
int Codigo_Campo_Nombres(const QString& Tabla, const QString& Campo);

// Whether the rows that hold Nombre can be found through the links: a name with neither of
// ",", "(", ")" nor a line break, and no space at either end.
bool Nombre_En_Piezas(const QString& Nombre);

// The filter "Nombre contained in one of Campos of Tabla, in any letter case": with Enlaces
// (the database keeps the links) and a name and fields the links serve, the items' keys are taken
// from them; otherwise, as ever, "upper(Campo) like '%NOMBRE%' ESCAPE '\'" for each field joined
// by " or " (the name's quotes doubled, its wildcards matching only themselves). Both give the
// same rows. Empty for an empty name or no field.
QString Condicion_Nombre_En_Campos(const QString& Tabla, const QStringList& Campos, const QString& Nombre,
                                   bool Enlaces);

// SQLite: whether the database holds the links as this program keeps them (both tables, their
// indexes and every trigger, each as this program writes it). False on any other engine and
// when an item table is missing.
bool Enlaces_Nombres_Al_Dia(tConexion& Conexion);
// SQLite: whether Poner_Al_Dia_Enlaces_Nombres has something to make (the item tables are there
// and the links are not as this program keeps them).
bool Faltan_Enlaces_Nombres(tConexion& Conexion);
// SQLite: makes the links when they are missing or not as this program keeps them (an older
// program's, a table made again without its triggers): whatever there is of them goes, the
// tables and triggers are made and filled from the items, in one transaction. True when it had
// to make them; false when they were in place, on another engine, or without the item tables.
// Barra (may be null) shows the tables filled. Engine failures raise, the database unchanged.
bool Poner_Al_Dia_Enlaces_Nombres(tConexion& Conexion, tIndicadorProgreso* Barra = nullptr);
// The links' tables, indexes and triggers as they are made, one statement each (SQLite).
QStringList Sentencias_Enlaces_Nombres();
// PostgreSQL: the name of the trigram index of a field ("BdPeliculas_Trg_sDirector").
QString Nombre_Indice_Trigramas(const tCampoNombres& Campo);
// PostgreSQL, as one statement: the trigram extension made when the server has it and the
// connection may (a server without it keeps its filters, only slower), then, when its operator
// class is there, the trigram index over upper(Campo) of every field, which serves the filters'
// "upper(Campo) like '%NOMBRE%'". Ends the statements that make a server database.
QString Sentencia_Trigramas_Postgres();
// PostgreSQL: makes the trigram indexes the database lacks (and the extension when it can);
// true when it made any. A server that cannot have them is logged and left as it is.
bool Poner_Al_Dia_Trigramas(tConexion& Conexion);
// Whether Nombre names one of the links' tables, indexes or triggers (any letter case): rows and
// rules derived from the items, made again from them rather than copied.
bool Es_Objeto_Enlaces_Nombres(const QString& Nombre);
