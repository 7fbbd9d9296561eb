// Font settings of the configuration record.
#include "shell/InfoFuente.h"

void Asignar_Info_Fuente(trInfoFuente& Info, const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color,
                         uint8_t Charset) {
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

QColor Color_Windows(uint32_t Color) { return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF)); }

QFont Info_A_Fuente(const trInfoFuente& Info) {
    QFont f(Info.Nombre.Texto());
    const int tamanio = Info.Tamanio;
    if (tamanio > 0) f.setPointSize(tamanio);
    f.setBold(Info.Estilo & fsNegrita);
    f.setItalic(Info.Estilo & fsCursiva);
    f.setUnderline(Info.Estilo & fsSubrayado);
    f.setStrikeOut(Info.Estilo & fsTachado);
    return f;
}
