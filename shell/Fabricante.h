// The maker's name, web address and e-mail address that the splash and the about box show. They
// are settings of the program folder's "ColeccionesTevo_fabricante.ini" (written by the build),
// not texts of the source.
#pragma once

#include <QString>

struct tFabricante {
    QString Nombre;
    QString Web;
    QString Email;
    // The maker's news page and download page (the Internet menu).
    QString Noticias;
    QString Descargas;
};

// The program's own "<program>_fabricante.ini" beside it, else the collection manager's one
// in the same folder.
QString Fichero_Fabricante();
// Read anew at every call; a missing file or setting gives empty texts (the windows then leave
// those parts out).
tFabricante Datos_Fabricante();
