#include "ColorPrestamo.h"

tColorPrestamo Color_Prestamo(bool Prestado, const QDate& Limite, const QDate& Hoy, int Dias_Aviso) {
    if (!Prestado || !Limite.isValid() || !Hoy.isValid()) return tColorPrestamo::Ninguno;
    // A negative warning period would colour nothing before the due day; treat it as none.
    if (Limite > Hoy.addDays(qMax(0, Dias_Aviso))) return tColorPrestamo::Ninguno;
    return Limite > Hoy ? tColorPrestamo::Granate : tColorPrestamo::Rojo;
}

QColor Color_Texto_Prestamo(tColorPrestamo Color) {
    switch (Color) {
        case tColorPrestamo::Granate: return QColor(128, 0, 0);
        case tColorPrestamo::Rojo: return QColor(255, 0, 0);
        case tColorPrestamo::Ninguno: break;
    }
    return {};
}
