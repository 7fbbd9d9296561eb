// Windows-1252 conversion for the binary file types.
#include "platform/system/TiposBinarios.h"

namespace {
// Code points of bytes 0x80-0x9F; 0 marks the five bytes the code page leaves undefined,
// which are read as the C1 control character of the same value (as Windows does).
const char16_t Tabla_80_9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString Ansi_A_Texto(const char* Datos, int Longitud) {
    QString r;
    r.reserve(Longitud);
    for (int i = 0; i < Longitud; ++i) {
        const unsigned char c = static_cast<unsigned char>(Datos[i]);
        if (c >= 0x80 && c <= 0x9F && Tabla_80_9F[c - 0x80] != 0)
            r.append(QChar(Tabla_80_9F[c - 0x80]));
        else
            r.append(QChar(char16_t(c)));
    }
    return r;
}

QByteArray Texto_A_Ansi(const QString& Texto, bool* Sin_Perdida) {
    QByteArray r;
    r.reserve(Texto.size());
    bool ok = true;
    for (const QChar ch : Texto) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r.append(char(u));
            continue;
        }
        int byte = -1;
        for (int i = 0; i < 32; ++i) {
            if (Tabla_80_9F[i] == u) {
                byte = 0x80 + i;
                break;
            }
        }
        if (byte < 0 && u >= 0x80 && u <= 0x9F && Tabla_80_9F[u - 0x80] == 0) byte = u;  // the undefined bytes, read back as themselves
        if (byte < 0) {
            ok = false;
            byte = '?';
        }
        r.append(char(byte));
    }
    if (Sin_Perdida) *Sin_Perdida = ok;
    return r;
}
