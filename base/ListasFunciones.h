// Function numbers and their display names: every kind of record is named by a number
// (1 books ... 49 songs of an album, 0 none). Filled once at start-up, read directly.
#pragma once

#include <QStringList>
#include <array>
#include <cstdint>

constexpr int NUM_FUNCIONES = 50;

extern QStringList Lista_Funciones;            // plural display names, index = function number
extern QStringList Lista_Funciones_Singular;   // singular display names
extern std::array<uint32_t, NUM_FUNCIONES> Colores_Funciones;  // 0x00BBGGRR
extern QStringList Lista_Actividades_Peliculas;  // roles of movie people, in bit order
extern QStringList Lista_Actividades_Musica;     // roles of music people, in bit order

void Inicializar_Listas_Funciones();

// The names of the roles whose character in sActividad is "1", joined with ", ".
QString Texto_Actividades(const QString& sActividad, const QStringList& Actividades);
