// Install folders and the program mode.
#include "shell/TevoSoft.h"

#include "shell/UtilFicheros.h"

bool Es_Multiusuario() { return Existe_Fichero(Fichero_Programa(QStringLiteral(".mu"), false)); }
