// The movie database's addresses that the movie look-up uses: its API host, the web site of its
// movie pages and the host of its covers. They are settings of the maker's file (section
// "[Peliculas]" of "ColeccionesTevo_fabricante.ini", written by the build), not texts of the
// source; tests point them at loopback.
#pragma once

#include <QString>

struct tDireccionesPeliculas {
    QString Api;
    QString Web;
    QString Imagenes;
};

// Read anew at every call, without a trailing "/"; a missing file or setting gives an empty text.
tDireccionesPeliculas Direcciones_Peliculas();
