// The default palette of the .xls format and the nearest-colour look-up.
#include "platform/sheet/PaletaLibro.h"

namespace {
// Holds the 56 default colours and answers look-ups by palette entry. Callers number entries from
// 8, the array from 0, so each access shifts by Primer_Color_Paleta: entry 10 is element 2,
// 0xFF0000.
const std::array<uint32_t, Colores_Paleta> kDefecto = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
}

tPaleta::tPaleta() : m_colores(kDefecto) {}

uint32_t tPaleta::Color(int Indice) const {
    const int i = Indice - Primer_Color_Paleta;
    // An entry outside the palette, such as the automatic colour, is caught before it can index
    // the array.
    return i >= 0 && i < Colores_Paleta ? m_colores[i] : 0;
}

void tPaleta::Poner_Color(int Indice, uint32_t Rgb) {
    const int i = Indice - Primer_Color_Paleta;
    // The mask drops whatever lies above the 24 colour bits, such as an alpha byte, which would
    // otherwise make equal colours compare as different.
    if (i >= 0 && i < Colores_Paleta) m_colores[i] = Rgb & 0xFFFFFF;
}

int tPaleta::Mas_Cercano(uint32_t Rgb) const {
    const int r = (Rgb >> 16) & 0xFF, g = (Rgb >> 8) & 0xFF, b = Rgb & 0xFF;
    int mejor = 0;
    long mejorDistancia = -1;
    for (int i = 0; i < Colores_Paleta; ++i) {
        const int dr = r - int((m_colores[i] >> 16) & 0xFF), dg = g - int((m_colores[i] >> 8) & 0xFF),
                  db = b - int(m_colores[i] & 0xFF);
        const long d = long(dr) * dr + long(dg) * dg + long(db) * db;
        // The strict comparison matters because the default palette repeats colours: 0x0000FF is
        // both entry 12 and entry 39, and 12 is returned.
        if (mejorDistancia < 0 || d < mejorDistancia) {
            mejorDistancia = d;
            mejor = i;
        }
    }
    return mejor + Primer_Color_Paleta;
}

bool tPaleta::Es_Defecto() const { return m_colores == kDefecto; }
