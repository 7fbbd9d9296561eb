// The appearance settings that the base form gives every window (fonts, colours, list sizes):
// unit data of the base form, filled from the configuration record at start-up and whenever the
// view options are applied. The base form only reads them; it never reads the record itself.
#pragma once

#include "shell/InfoFuente.h"

#include <cstdint>

struct tAspectoFormBase {
    bool Cargado = false;            // the configuration has been applied at start-up
    trInfoFuente FuenteFormularios;  // forms font
    trInfoFuente FuenteEdicion;      // edit-controls font
    trInfoFuente FuenteCabeceraGrids;
    trInfoFuente FuenteGrids;
    trInfoFuente FuenteInformes;     // reports font
    trInfoFuente FuenteMemosInformes;
    bool AjustarBarras = true;       // toolbars wrap their buttons
    uint32_t ColorGrids = 0xEAE8E8;  // Windows colour 0x00BBGGRR
    bool ResaltarTexto = false;      // important data shown in bold
    uint32_t ColorFoco = 0xFFFFE0;   // background of the focused edit control
    uint32_t ColorResaltado = 0x800000;
    bool BarrasDegradado = true;     // toolbars with a gradient background
    int FilasDesplegables = 0;       // rows of drop-down lists, and row height of grids

    tAspectoFormBase();
};

extern tAspectoFormBase Aspecto_FormBase;

// Rows of drop-down lists (and grid row height in pixels) for a monitor of that width:
// 25 above 1,024 pixels, 20 above 799, else 15.
int Filas_Desplegables_Pantalla(int Ancho_Pantalla);
