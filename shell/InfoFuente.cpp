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
