// Font settings of the configuration record.
#include "base/InfoFuente.h"

void Asignar_Info_Fuente(trInfoFuente& Info, const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color,
                         uint8_t Charset) {
    // Names are cut to 50 characters before they are stored.
    Info.Nombre = Nombre.left(50);
    Info.Tamanio = Tamanio;
    Info.Estilo = Estilo;
    Info.Color = int32_t(Color);
    Info.Charset = Charset;
}

trInfoFuente Crear_Info_Fuente(const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color, uint8_t Charset) {
    trInfoFuente r{};
    Asignar_Info_Fuente(r, Nombre, Tamanio, Estilo, Color, Charset);
    return r;
}

uint8_t Estilo_De_Fuente(const QFont& f) {
    return uint8_t((f.bold() ? fsNegrita : 0) | (f.italic() ? fsCursiva : 0) | (f.underline() ? fsSubrayado : 0) |
                   (f.strikeOut() ? fsTachado : 0));
}

void Aplicar_Estilo_Fuente(QFont& f, uint8_t e) {
    f.setBold(e & fsNegrita);
    f.setItalic(e & fsCursiva);
    f.setUnderline(e & fsSubrayado);
    f.setStrikeOut(e & fsTachado);
}

// Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
// ignored.
QColor Color_De_Windows(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// The inverse packing; alpha is dropped and the top byte stays 0.
uint32_t Color_A_Windows(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// A null font leaves Info as it was, colour included. QFont offers no charset, so the record's own
// value is handed back to it.
void Fuente_A_Info(const QFont* Fuente, const QColor& Color, trInfoFuente& Info) {
    if (!Fuente) return;
    Asignar_Info_Fuente(Info, Fuente->family(), Fuente->pointSize(), Estilo_De_Fuente(*Fuente),
                        Color_A_Windows(Color), Info.Charset);
}

void Info_A_Fuente(const trInfoFuente& Info, QFont* Fuente, QColor* Color) {
    if (Fuente) {
        Fuente->setFamily(Info.Nombre.Texto());
        // QFont reports a point size of -1 when its size was set in pixels, and Fuente_A_Info
        // stores that; such a record leaves the target's size unchanged.
        if (int32_t(Info.Tamanio) > 0) Fuente->setPointSize(Info.Tamanio);
        Aplicar_Estilo_Fuente(*Fuente, Info.Estilo);
    }
    if (Color) *Color = Color_De_Windows(uint32_t(int32_t(Info.Color)));
}
