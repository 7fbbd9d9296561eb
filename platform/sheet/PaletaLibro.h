// The workbook's 56-colour palette (entries 8 to 63 as the .xls format numbers them) and the
// nearest-colour look-up that turns any chosen colour into a palette entry.
#pragma once

#include <array>
#include <cstdint>

constexpr int Primer_Color_Paleta = 8;
constexpr int Colores_Paleta = 56;
constexpr uint16_t Color_Automatico = 0x7FFF;  // "automatic" font colour in the files

class tPaleta {
   public:
    tPaleta();  // the default palette
    // 0xRRGGBB of entry Indice (8..63); black for anything else.
    uint32_t Color(int Indice) const;
    void Poner_Color(int Indice, uint32_t Rgb);
    // The entry (8..63) closest to Rgb in RGB space; the lowest entry wins a tie.
    int Mas_Cercano(uint32_t Rgb) const;
    bool Es_Defecto() const;
    bool operator==(const tPaleta& o) const { return m_colores == o.m_colores; }

   private:
    std::array<uint32_t, Colores_Paleta> m_colores;
};
