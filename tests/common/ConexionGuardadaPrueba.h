// The connection an earlier start of the multi-user program saved on this computer: the test
// server's address, a user and its password, kept as an older program kept it (the program moves
// it to the saved passwords), so that the main window's first showing connects on its own.
#pragma once
#include <QString>

void Guardar_Conexion_Prueba(const QString& Usuario, const QString& Password);
