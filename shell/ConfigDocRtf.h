// Defaults of the document editor's view settings, a block inside the configuration record.
#pragma once

#include "platform/system/TiposBinarios.h"

constexpr int TAMANIO_CONFIG_DOCRTF = 1378;

void Valores_Defecto_Config_DocRtf(tBloque<TAMANIO_CONFIG_DOCRTF>& Config);
