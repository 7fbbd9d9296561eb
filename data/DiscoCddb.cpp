// The disc id and query command of the CDDB protocol.
#include "data/DiscoCddb.h"

namespace {
constexpr int FRAMES_SEGUNDO = 75;
constexpr int PREGAP = 150;
}  // namespace

int Suma_Digitos_Cddb(int n) {
    int r = 0;
    // Digits come off from the right, so 602 gives 2 + 0 + 6 = 8; zero or a negative n gives 0.
    for (; n > 0; n /= 10) r += n % 10;
    return r;
}

int trDiscoCddb::Segundos_Pista(int Pista) const {
    if (Pista < 0 || Pista >= Offsets.size()) return 0;
    const int siguiente = Pista + 1 < Offsets.size() ? Offsets[Pista + 1] : Offset_Final;
    // A next offset that is not beyond this one gives 0, never a negative length; part seconds are
    // dropped, so 299 frames give 3.
    return siguiente > Offsets[Pista] ? (siguiente - Offsets[Pista]) / FRAMES_SEGUNDO : 0;
}

trDiscoCddb Disco_Cddb(const trTocCd& Toc) {
    trDiscoCddb d;
    uint32_t suma = 0;
    for (const trPistaCd& p : Toc.Pistas) {
        d.Offsets << p.Lba + PREGAP;
        d.Datos << p.Datos;
        suma += uint32_t(Suma_Digitos_Cddb((p.Lba + PREGAP) / FRAMES_SEGUNDO));
    }
    d.Offset_Final = Toc.Lba_Final + PREGAP;
    d.Segundos_Totales = d.Offset_Final / FRAMES_SEGUNDO;
    // first() needs a non-empty list, so a disc with no tracks counts from 0.
    const int primero = d.Offsets.isEmpty() ? 0 : d.Offsets.first() / FRAMES_SEGUNDO;
    // Checksum in the top byte, seconds in the middle two, track count in the lowest. One track at
    // Lba 0 with the lead-out at 16850: digit sum 2, 226 - 2 = 224 seconds, id 0200e001.
    const uint32_t id = ((suma % 255) << 24) | ((uint32_t(d.Segundos_Totales - primero) & 0xFFFF) << 8) | uint32_t(d.Pistas());
    d.Id = QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
    return d;
}

QString Comando_Query_Cddb(const trDiscoCddb& Disco) {
    QString r = QStringLiteral("cddb query %1 %2").arg(Disco.Id).arg(Disco.Pistas());
    for (int o : Disco.Offsets) r += QLatin1Char(' ') + QString::number(o);
    return r + QLatin1Char(' ') + QString::number(Disco.Segundos_Totales);
}
