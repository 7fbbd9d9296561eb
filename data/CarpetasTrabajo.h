// The table behind every function number, and the two work folders under the program folder:
// "Temp" (copies made by the structure upgrade) and "DatosTemp" (the database engine's private
// folder in single-user mode).
#pragma once

#include <QString>

// The table that holds the records of a function (1 to 49). The number travels in a byte whose
// bit 0x80 carries other meaning, so 129 names the same table as 1. Empty for an unknown number.
// Several functions share one table (BdAgenda, BdGrupos, BdMusicaCanciones); their rows carry
// the function number in pFuncion.
QString Nombre_Tabla_Funcion(quint8 Funcion);
// The tables in list order, for walks over every table: position p is the table of function
// p + 1, position 49 the server control table. Empty outside 0 to 49.
QString Nombre_Tabla_Indice(quint8 Posicion);
inline constexpr int NUM_POSICIONES_TABLAS = 50;

QString Carpeta_Temp();
void Crear_Dir_Temp();     // created, or emptied when present
void Vaciar_Dir_Temp();    // every file in it deleted
void Borrar_Dir_Temp();    // emptied and removed

QString Carpeta_Datos_Temp();
void Crear_Dir_Datos_Temp();
void Vaciar_Dir_Datos_Temp();
void Borrar_Dir_Datos_Temp();
