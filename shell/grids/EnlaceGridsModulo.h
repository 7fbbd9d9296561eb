// Hands the data module to the grid framework: its work query for every SQL count, summary and
// value list, and its callbacks that rebuild a browse query and give the list window's filter.
#pragma once

#include <QtGlobal>

class TFormModuloDatos;

// Recordar_Parametros and Expandir_Grupos point at the options the framework follows (whether a
// grid keeps its query parameters, whether groups open expanded); null leaves the defaults.
void Enlazar_Grids_Modulo(TFormModuloDatos& M, const quint8* Recordar_Parametros = nullptr,
                          const quint8* Expandir_Grupos = nullptr);
