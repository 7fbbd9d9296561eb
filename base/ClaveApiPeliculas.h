// The user's own API key (or read-access token) of the movie database, which the movie look-up
// sends: kept with the user's options, in the options record at 11640 (the first 256 bytes of
// the movie look-up's reserved settings, one length byte and up to 255 characters), so older
// records read it as empty. A new record starts with the keys file's key (never one of the
// source). Never log or show what these return.
#pragma once

#include "base/trOpciones.h"

#include <QString>

QString Clave_Api_Peliculas(const trOpciones& Registro);
// Stores the key and marks the record as one that has the field (the byte after it), so that an
// empty key the user chose stays empty.
void Asignar_Clave_Api_Peliculas(trOpciones& Registro, const QString& Clave);
// A record read from a file written before the key field (no mark) gets the keys file's key, as a
// new record does; a key it somehow holds already is kept. Records with the mark are left alone.
void Completar_Clave_Api_Peliculas(trOpciones& Registro);

// The keys file's setting "ClaveApiPeliculas": empty when it is missing, not a plausible key, or
// the file cannot be read.
QString Clave_Api_Peliculas_Inicial();
