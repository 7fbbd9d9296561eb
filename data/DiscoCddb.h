// A disc as the CDDB protocol names it: each track's frame offset (its start plus the 150-frame
// pre-gap), the disc's total seconds, the 32-bit disc id written as eight lower-case hexadecimal
// digits, and the "cddb query" command that carries them. A data track (an enhanced CD's last
// track) counts in all of them, as the protocol requires.
#pragma once

#include "platform/system/LectorCd.h"

#include <QString>
#include <QVector>

struct trDiscoCddb {
    QVector<int> Offsets;     // frame offsets, disc order
    QVector<bool> Datos;      // per track: a data track (no song)
    int Offset_Final = 0;     // the lead-out's frame offset
    int Segundos_Totales = 0;  // the lead-out's offset in whole seconds
    QString Id;               // "%08x"

    int Pistas() const { return int(Offsets.size()); }
    // The track's length in whole seconds, from its offset to the next one (or the lead-out).
    int Segundos_Pista(int Pista) const;
};

// The decimal digit sum of n, as the disc id's checksum adds them.
int Suma_Digitos_Cddb(int n);
// The disc of a table of contents read as tEstadoToc::Leido.
trDiscoCddb Disco_Cddb(const trTocCd& Toc);
// "cddb query ID N offset... seconds".
QString Comando_Query_Cddb(const trDiscoCddb& Disco);
