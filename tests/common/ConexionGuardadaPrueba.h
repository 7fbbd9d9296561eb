// The connection an earlier start of the multi-user program saved on this computer: the test
// server's address, a user and its password, kept as an older program kept it (the program moves
// it to the saved passwords), so that the main window's first showing connects on its own.
#pragma once
#include <QString>

class TFormPrincipal;

void Guardar_Conexion_Prueba(const QString& Usuario, const QString& Password);
// Shows the main window and waits until it has connected with the saved connection (20 s) and
// is ready for commands (10 s); false when it did not.
bool Mostrar_Principal_Conectado(TFormPrincipal& Principal);
