// Adding the names written into a multi-name text field ("Ann Smith (Lucy), Bob Jones") to their
// reference table after the item was saved: each name the table lacks is inserted; a person
// already there gains the role of the field. A name is looked up first (case-insensitive, as the
// table's unique name index compares), so adding never relies on a failed insert, which on
// PostgreSQL would abort the transaction around it; the unique index stays the last guard against
// a row another user added meanwhile, which is no error.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class tConexion;
class tDataset;
class tQuery;
enum class tMotor;

// "sNombre equals the parameter" in the engine's SQL, compared as the unique name indexes compare
// (capitals, the accented ones too: "étoile" is "ÉTOILE", "Etoile" is another name), written so
// that those indexes serve it.
QString Condicion_Nombre_Igual(tMotor Motor);

// The names of a multi-name text: split at ",", trimmed, a trailing comment in brackets dropped,
// empty pieces skipped.
QStringList Nombres_De_Texto(const QString& Texto);

// Where a field's names go.
struct tDestinoNombres {
    QString Tabla;            // BdGrupos, BdPaises, BdIdiomas, BdAgendaPeliculas...
    tDataset* Datos = nullptr;  // the dataset new rows are appended to (its post rules apply)
    int Funcion = 0;          // pFuncion of a new row (a kind of group, 39 movie people); 0: none
    bool Por_Funcion = false; // the name is unique within its pFuncion only (groups)
    int Rol = -1;             // people: the bit of Actividad the field gives (-1: none)
    // People: the row of that key gains Bit in Actividad (a live query positioned on it, its
    // before-post rule keeping sActividad in step). Only with Rol >= 0.
    std::function<void(qint64 Id, qint64 Bit)> Anadir_Rol;
};

// What adding did, for the log and the tests.
struct tResultadoNombres {
    int Insertados = 0, Roles = 0, Fallos = 0;
};

// Adds each name of Texto to Destino. Never throws: a name that cannot be added is logged and the
// next one follows.
tResultadoNombres Anadir_Nombres(tConexion& Conexion, const QString& Texto, const tDestinoNombres& Destino);

// The people row Id gains Bit, through Vivo (a live query on BdAgendaPeliculas or BdAgendaMusica
// whose before-post rule writes sActividad): reopened on that row alone, edited, posted, closed.
void Anadir_Rol_Persona(tQuery& Vivo, const QString& Tabla, qint64 Id, qint64 Bit);
