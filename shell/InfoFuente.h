// A font setting as stored in the configuration record (116 bytes, part of the options file).
#pragma once

#include "platform/system/TiposBinarios.h"

#include <QColor>
#include <QFont>

enum : uint8_t { fsNegrita = 1, fsCursiva = 2, fsSubrayado = 4, fsTachado = 8 };

struct trInfoFuente {
    tCadenaCorta<50> Nombre;   // 0: font name
    uint8_t Reservado1;        // 51
    tEntero Tamanio;           // 52: size in points
    uint8_t Estilo;            // 56: fsNegrita | fsCursiva | fsSubrayado | fsTachado
    uint8_t Reservado2[3];     // 57
    tEntero Color;             // 60: Windows colour 0x00BBGGRR
    uint8_t Charset;           // 64: character set
    uint8_t Reservado3[51];    // 65
};
static_assert(sizeof(trInfoFuente) == 116, "trInfoFuente must be 116 bytes");

// A font setting; the name is cut to 50 characters. Reserved bytes keep what they held.
void Asignar_Info_Fuente(trInfoFuente& Info, const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color,
                         uint8_t Charset);
trInfoFuente Crear_Info_Fuente(const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color, uint8_t Charset);

// A Windows colour 0x00BBGGRR as a Qt colour.
QColor Color_Windows(uint32_t Color);
// The font a setting describes (name, size in points, style); its colour is separate
// (Color_Windows of Info.Color), because a Qt font carries none.
QFont Info_A_Fuente(const trInfoFuente& Info);
