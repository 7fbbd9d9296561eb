// Defaults of the document editor's view settings.
#include "shell/ConfigDocRtf.h"

#include <cstring>

void Valores_Defecto_Config_DocRtf(tBloque<TAMANIO_CONFIG_DOCRTF>& Config) {
    std::memset(Config.b, 0, sizeof(Config.b));
    for (int i = 0; i < 10; ++i) Config.b[i * 9] = 1;  // ten 9-byte entries, each switched on
    Config.b[280] = 1;
    Config.b[286] = 1;
    detalle::Escribir_LE<int32_t>(Config.b + 292, 3);
    detalle::Escribir_LE<int32_t>(Config.b + 296, 0);
    Config.b[300] = 0;
    detalle::Escribir_LE<int32_t>(Config.b + 302, 300000);  // autosave interval in milliseconds
}
