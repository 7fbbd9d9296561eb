// The answers of the movie database's web service (its JSON API, version 3) read into what the
// movie look-up shows: the matches of a title search and one movie's details with its credits
// and certifications. The answers are outside bytes: a member that is missing, null or of another
// type reads as empty, an id that is not all digits is no movie, a poster path that is not one
// plain file name is no cover, and nothing read here ever becomes part of an address's host.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The matches of a search: line i of Titulos is what the list shows ("01: Alien (1979)"), line
// i of Direcciones the movie's page address (Web + "/movie/" + id).
struct trResultadosTmdb {
    QStringList Titulos;
    QStringList Direcciones;
};

// Reads a search answer. False when the answer is not a JSON object with a "results" array (it
// could not be read); true with no lines for a valid answer without matches.
bool Leer_Resultados_Tmdb(const QByteArray& Respuesta, const QString& Web, trResultadosTmdb& Resultados);

// The 21 details a movie's answer gives, named after the look-up's labels, and its cover's path
// on the image host (empty when it has none or the path is not a plain file name).
struct trDetallesTmdb {
    QString Titulo, TituloOriginal, Anio, Genero, Nacionalidad, Duracion, Puntuacion, Clasificacion, Sinopsis,
        Director, Reparto, Productor, Guion, Musica, Fotografia, Vestuario, Montaje, DireccionArtistica,
        EfectosEspeciales, Estudio, Distribuidora;
    QString Ruta_Caratula;
};

// Reads a details answer (asked with "append_to_response=credits,release_dates"; the older
// "releases" form is read too). False when the answer is not a JSON object.
bool Leer_Detalles_Tmdb(const QByteArray& Respuesta, trDetallesTmdb& Detalles);

// A list text made one line: trimmed, "&amp;" as "&", line breaks as ", ", without trailing
// separators or final periods.
QString Limpiar_Texto_Lista(const QString& Texto);

// A movie id as the service gives it: digits only, at most 12.
bool Id_Tmdb_Valido(const QString& Id);
// A poster path: "/" and a plain file name (no further "/", no "..", no "\", no "?" or "#",
// no ":"), at most 200 characters.
bool Ruta_Caratula_Valida(const QString& Ruta);
