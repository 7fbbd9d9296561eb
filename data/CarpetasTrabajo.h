// The two work folders under the program folder: "Temp" (copies made by the structure upgrade)
// and "DatosTemp" (the database engine's private folder in single-user mode).
#pragma once

#include <QString>

QString Carpeta_Temp();
void Crear_Dir_Temp();     // created, or emptied when present
void Vaciar_Dir_Temp();    // every file in it deleted
void Borrar_Dir_Temp();    // emptied and removed

QString Carpeta_Datos_Temp();
void Crear_Dir_Datos_Temp();
void Vaciar_Dir_Datos_Temp();
void Borrar_Dir_Datos_Temp();
