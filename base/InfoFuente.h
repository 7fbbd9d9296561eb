// A font setting as stored in the configuration record (116 bytes, part of the options file).
// The controls that show one are in shell/ControlFuente.h.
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

// Copies name (cut to 50), size, style and colour of a font into Info; a missing font leaves
// Info unchanged. Qt fonts carry no character set: Info keeps the one it had.
void Fuente_A_Info(const QFont* Fuente, const QColor& Color, trInfoFuente& Info);
// Name, size and style of Info into Fuente, its colour into Color; null targets are skipped.
void Info_A_Fuente(const trInfoFuente& Info, QFont* Fuente, QColor* Color);
// Windows colour value 0x00BBGGRR to and from QColor.
QColor Color_De_Windows(uint32_t Color);
uint32_t Color_A_Windows(const QColor& Color);
// The style bits (fsNegrita...) of a font, and a font given the style bits.
uint8_t Estilo_De_Fuente(const QFont& Fuente);
void Aplicar_Estilo_Fuente(QFont& Fuente, uint8_t Estilo);
