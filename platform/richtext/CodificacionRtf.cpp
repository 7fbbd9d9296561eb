/*
 * Turns the charset and code page numbers of RTF into text, and characters back into single bytes.
 * A charset is first mapped to a page, where 0 tells the caller to use the document's own, and the
 * bytes are then decoded with that page. Windows-1252 goes through Ansi_A_Texto in both
 * directions, so what is read and what is written agree.
 */
#include "platform/richtext/CodificacionRtf.h"

#include "platform/richtext/LogRichText.h"
#include "platform/system/TiposBinarios.h"

#include <QStringDecoder>
#include <array>

int Pagina_Codigos_De_Charset(int Charset) {
    switch (Charset) {
        case 77: return 10000;   // Mac Roman
        case 128: return 932;    // Shift-JIS
        case 129: return 949;    // Korean
        case 130: return 1361;   // Johab
        case 134: return 936;    // Simplified Chinese
        case 136: return 950;    // Traditional Chinese
        case 161: return 1253;   // Greek
        case 162: return 1254;   // Turkish
        case 163: return 1258;   // Vietnamese
        case 177: return 1255;   // Hebrew
        case 178: return 1256;   // Arabic
        case 186: return 1257;   // Baltic
        case 204: return 1251;   // Cyrillic
        case 222: return 874;    // Thai
        case 238: return 1250;   // Central European
        case 254: return 437;    // PC 437
        case 255: return 850;    // OEM
        default: return 0;       // 0 ANSI, 1 default, 2 symbol and the rest: the document's page
    }
}

bool Es_Pagina_Doble_Byte(int Pagina) {
    return Pagina == 932 || Pagina == 936 || Pagina == 949 || Pagina == 950 || Pagina == 1361;
}

namespace {
// The names under which QStringDecoder looks for a converter. Pages without a case follow the
// pattern, so 1251 becomes "windows-1251"; a name it does not know makes the decoder invalid,
// which Decodificar_Pagina handles.
QByteArray Nombre_Pagina(int Pagina) {
    switch (Pagina) {
        case 932: return "Shift_JIS";
        case 936: return "GBK";
        case 949: return "windows-949";
        case 950: return "Big5";
        case 10000: return "macintosh";
        case 437: return "IBM437";
        case 850: return "IBM850";
        case 874: return "windows-874";
        case 1361: return "johab";
        default: return "windows-" + QByteArray::number(Pagina);
    }
}
}  // namespace

QString Decodificar_Pagina(const QByteArray& Bytes, int Pagina) {
    if (Bytes.isEmpty()) return {};
    // A charset result of 0 passed on unchanged is thus read as Windows-1252.
    if (Pagina == 1252 || Pagina <= 0) return Ansi_A_Texto(Bytes);
    if (Pagina == 65001) return QString::fromUtf8(Bytes);
    // A new decoder for each call keeps no state, so a double-byte character split between two
    // calls would not be joined.
    QStringDecoder decodificador(Nombre_Pagina(Pagina).constData());
    if (!decodificador.isValid()) {
        qCDebug(lcRichText) << "code page" << Pagina << "unknown, read as Windows-1252";
        return Ansi_A_Texto(Bytes);
    }
    QString texto = decodificador.decode(Bytes);
    return texto;
}

// Characters below 0x80 are their own byte. The others are searched for in the table: the euro
// sign is byte 0x80 in Windows-1252, so it is found at index 0 and gives 128.
int Byte_Ansi_De(QChar Caracter) {
    // Built once: the 1252 byte of every character in the upper half of the code page.
    static const std::array<char16_t, 128> superior = [] {
        std::array<char16_t, 128> t{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char c = char(b);
            t[size_t(b - 0x80)] = Ansi_A_Texto(&c, 1).at(0).unicode();
        }
        return t;
    }();
    const char16_t u = Caracter.unicode();
    if (u < 0x80) return u;
    for (size_t i = 0; i < superior.size(); ++i)
        if (superior[i] == u) return int(0x80 + i);
    return -1;
}
