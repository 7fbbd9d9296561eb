// The conditions of the music window's own filters: the two people filters, each with its
// activity (artist, composer, conductor, record label, or all four), and the style filter.
// Albums keep their people and styles as free text (names joined by ", "), so a chosen name
// is matched as contained text, exactly: its quotes doubled, its "%", "_" and "\" matching only
// themselves.
#pragma once

#include <QString>

// The field that holds the names of an activity of the filter combo: 1 sInterprete,
// 2 sCompositor, 3 sDirector, 4 sDiscografica; empty for 0 ("All activities") or another index.
QString Campo_Actividad_Musica(int Indice);

// One people filter: with an activity, the name contained in its field; with "All activities"
// (index 0), in any of the four fields, as one part. Empty for an empty name or a bad index.
// With Enlaces (the database keeps the name links, EnlacesNombres) the albums' keys may come from
// the links: the same rows.
QString Condicion_Persona_Musica(int Indice_Actividad, const QString& Nombre, bool Enlaces = false);

// Texto contained in Campo, in any letter case: "upper(Campo) like '%TEXTO%'", its quotes doubled
// and its wildcards matching only themselves. Empty for an empty text.
QString Condicion_Contiene_Musica(const QString& Campo, const QString& Texto);

// The same people filter over a song's fields: with "All activities" the artist, composer and
// conductor (a song has no record label).
QString Condicion_Persona_Cancion(int Indice_Actividad, const QString& Nombre, bool Enlaces = false);

// The style filter: the style's name contained in sEstilo; empty for an empty name. An album's,
// and a song's.
QString Condicion_Estilo_Musica(const QString& Estilo, bool Enlaces = false);
QString Condicion_Estilo_Cancion(const QString& Estilo, bool Enlaces = false);

// The activity filter text of a people list: "SUBSTRING(sActividad FROM i FOR 1) = '1'" for the
// activity with index i (1 to 4 as in the combos); empty for "All activities".
QString Filtro_Actividad_Musica(int Indice);
