// Defaults of the document editor's view settings.
#include "base/ConfigDocRtf.h"

#include <cstring>

// Named settings are kept at fixed offsets in a 1378-byte block, and the functions here copy them
// between that block and two structs. One struct covers the editor's bars, flags and values up to
// byte 306; the other covers the preview window from byte 307 on, so neither writer disturbs the
// other's bytes. Readers take any nonzero byte as true, while writers store exactly 0 or 1.
// Writers leave unnamed bytes alone, so the block must already hold defaults or a stored record.
void Valores_Defecto_Config_DocRtf(tBloque<TAMANIO_CONFIG_DOCRTF>& Config) {
    std::memset(Config.b, 0, sizeof(Config.b));
    for (int i = 0; i < 10; ++i) Config.b[i * 9] = 1;  // ten 9-byte entries, each switched on
    // Counted from byte 279, offsets 280 and 286 are flags 1 and 7, VerCuadricula and VerReglas.
    Config.b[280] = 1;
    Config.b[286] = 1;
    detalle::Escribir_LE<int32_t>(Config.b + 292, 3);
    detalle::Escribir_LE<int32_t>(Config.b + 296, 0);
    Config.b[300] = 0;
    detalle::Escribir_LE<int32_t>(Config.b + 302, 300000);  // autosave interval in milliseconds
}

namespace {
constexpr int kFlags = 279;  // 13 view flags, 279 to 291
}

tConfigDocRtf Leer_Config_DocRtf(const tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque) {
    const unsigned char* b = Bloque.b;
    tConfigDocRtf c;
    // Each bar takes 9 bytes, one for Visible and four each for Fila and Posicion: bar 2 starts at
    // 18, with its row at 19 and its position at 23.
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) {
        c.Barras[i].Visible = b[i * 9] != 0;
        c.Barras[i].Fila = detalle::Leer_LE<int32_t>(b + i * 9 + 1);
        c.Barras[i].Posicion = detalle::Leer_LE<int32_t>(b + i * 9 + 5);
    }
    // The order here is the stored format: entry i lives at byte 279 + i, so VerTextoOculto, entry
    // 12, is byte 291. Moving an entry changes the meaning of existing records.
    bool* flags[] = {&c.VerMarcadores, &c.VerCuadricula, &c.VerCaracteresEspeciales, &c.VerAnclas, &c.AjusteLinea,
                     &c.VerMarcaAgua,  &c.VerFondo,      &c.VerReglas,               &c.VerPaginas, &c.VerMargen,
                     &c.VerAreaEdicion, &c.VerEtiquetas, &c.VerTextoOculto};
    for (int i = 0; i < 13; ++i) *flags[i] = b[kFlags + i] != 0;
    c.Diseno = detalle::Leer_LE<int32_t>(b + 292);
    c.Zoom = detalle::Leer_LE<int32_t>(b + 296);
    c.Centimetros = b[300] != 0;
    c.GraficosIncrustados = b[301] != 0;
    c.Intervalo_Autoguardado = detalle::Leer_LE<int32_t>(b + 302);
    c.Wysiwyg = b[306] != 0;
    return c;
}

void Escribir_Config_DocRtf(const tConfigDocRtf& c, tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque) {
    unsigned char* b = Bloque.b;
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) {
        b[i * 9] = c.Barras[i].Visible ? 1 : 0;
        detalle::Escribir_LE<int32_t>(b + i * 9 + 1, c.Barras[i].Fila);
        detalle::Escribir_LE<int32_t>(b + i * 9 + 5, c.Barras[i].Posicion);
    }
    // Must list the flags in the same order as Leer_Config_DocRtf, or settings swap places on the
    // next read.
    const bool flags[] = {c.VerMarcadores, c.VerCuadricula, c.VerCaracteresEspeciales, c.VerAnclas, c.AjusteLinea,
                          c.VerMarcaAgua,  c.VerFondo,      c.VerReglas,               c.VerPaginas, c.VerMargen,
                          c.VerAreaEdicion, c.VerEtiquetas, c.VerTextoOculto};
    for (int i = 0; i < 13; ++i) b[kFlags + i] = flags[i] ? 1 : 0;
    detalle::Escribir_LE<int32_t>(b + 292, c.Diseno);
    detalle::Escribir_LE<int32_t>(b + 296, c.Zoom);
    b[300] = c.Centimetros ? 1 : 0;
    b[301] = c.GraficosIncrustados ? 1 : 0;
    detalle::Escribir_LE<int32_t>(b + 302, c.Intervalo_Autoguardado);
    b[306] = c.Wysiwyg ? 1 : 0;
}

int Minutos_Autoguardado(int32_t Intervalo) {
    if (Intervalo <= 0) return 0;
    // Division drops part minutes: 300000 gives 5 and so does 330000, while 60000 gives 1, which
    // is not a choice, and ends as 0.
    for (int m : MINUTOS_AUTOGUARDADO)
        if (m == Intervalo / 60000) return m;
    return 0;
}

tVistaPreviaDocRtf Leer_Vista_Previa_DocRtf(const tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque) {
    const unsigned char* b = Bloque.b;
    tVistaPreviaDocRtf v;
    v.Estado = b[307];
    v.Izquierda = detalle::Leer_LE<int32_t>(b + 308);
    v.Arriba = detalle::Leer_LE<int32_t>(b + 312);
    v.Ancho = detalle::Leer_LE<int32_t>(b + 316);
    v.Alto = detalle::Leer_LE<int32_t>(b + 320);
    // The zoom lies apart from the placement, which ends at byte 323.
    v.Zoom = detalle::Leer_LE<int32_t>(b + 374);
    return v;
}

void Escribir_Vista_Previa_DocRtf(const tVistaPreviaDocRtf& v, tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque) {
    unsigned char* b = Bloque.b;
    // Clamped because the field is a single byte: -1 is stored as 0 and 5 as 2, where a plain cast
    // would turn 256 into 0.
    b[307] = static_cast<unsigned char>(qBound(0, v.Estado, 2));
    detalle::Escribir_LE<int32_t>(b + 308, v.Izquierda);
    detalle::Escribir_LE<int32_t>(b + 312, v.Arriba);
    detalle::Escribir_LE<int32_t>(b + 316, v.Ancho);
    detalle::Escribir_LE<int32_t>(b + 320, v.Alto);
    detalle::Escribir_LE<int32_t>(b + 374, v.Zoom);
}
