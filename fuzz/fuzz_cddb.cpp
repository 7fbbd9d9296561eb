// Fuzz harness of the CDDB answer and entry readers: any bytes read as an HTTP answer (never a
// body longer than what came), as a CDDB answer at both protocol levels, as match lines and as an entry (alone and for a disc), never fault; a match
// that comes out always has a lower-case category and an eight-digit hexadecimal disc id, and
// an entry read for a disc has one song per audio track, none with a negative length.
#include "data/ClienteCddb.h"
#include "data/DiscoCddb.h"
#include "data/EntradaCddb.h"
#include "data/RespuestaCddb.h"
#include "fuzz/Fuzz.h"

#include <QByteArray>
#include <QRegularExpression>

namespace {
const trDiscoCddb& Disco() {
    static const trDiscoCddb d = [] {
        trTocCd toc;
        Leer_Toc_Texto(QStringLiteral("track 0\ntrack 15600\ntrack 32475 data\nleadout 44850\n"), toc);
        return Disco_Cddb(toc);
    }();
    return d;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    const QByteArray cuerpo(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    const trRespuestaHttp http = Leer_Respuesta_Http(cuerpo);
    if (http.Cuerpo.size() > cuerpo.size()) Fallo_Fuzz("an HTTP body longer than the answer");
    static const QRegularExpression kCategoria(QStringLiteral("^[a-z]{1,20}$")), kId(QStringLiteral("^[0-9a-f]{8}$"));
    for (int nivel : {5, 6}) {
        const trRespuestaCddb r = Analizar_Respuesta_Cddb(cuerpo, nivel);
        if (r.Codigo < 0 || r.Codigo > 999) Fallo_Fuzz("answer code out of range");
        for (const trCoincidenciaCddb& c : Coincidencias_Cddb(r)) {
            if (!kCategoria.match(c.Categoria).hasMatch() || !kId.match(c.Id).hasMatch())
                Fallo_Fuzz("an unchecked category or disc id came out of a match line");
            (void)Texto_Coincidencia_Cddb(1, c);
        }
        QStringList lineas = r.Lineas;
        if (r.Codigo == 0) lineas = (nivel == 6 ? QString::fromUtf8(cuerpo) : QString::fromLatin1(cuerpo)).split(QLatin1Char('\n'));
        const trEntradaCddb sola = Analizar_Entrada_Cddb(lineas);
        if (sola.Pistas.size() > 99) Fallo_Fuzz("more than 99 tracks");
        const trEntradaCddb e = Analizar_Entrada_Cddb(lineas, &Disco());
        if (e.Pistas.size() != 2) Fallo_Fuzz("the songs are not the disc's audio tracks");
        for (const trEntradaCddb* x : {&sola, &e})
            for (const trPistaEntradaCddb& p : x->Pistas)
                if (p.Segundos < 0) Fallo_Fuzz("a negative length");
    }
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    return {
        {"query-200.txt", "200 rock 11025603 The Band / First Record\r\n"},
        {"http-chunked.txt", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1a\r\n200 rock 11025603 A / B\r\n\r\n0\r\n\r\n"},
        {"http-chunk-huge.txt", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\nab\r\n0\r\n\r\n"},
        {"http-length.txt", "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n202 No match\r\nextra"},
        {"http10-not-chunked.txt", "HTTP/1.0 200 OK\r\nServer: cddb-cache\r\nX-Cache-Info: not chunked\r\n"
                                   "Content-Type: text/plain\r\n\r\n200 rock 11025603 The Band / First Record\r\n"},
        {"query-211.txt", "211 Found inexact matches\r\nrock 11025603 A / B\r\nmisc 0a0b0c0d C\r\nro&ck 1 x\r\n.\r\n"},
        {"query-202.txt", "202 No match for disc ID 11025603.\r\n"},
        {"read-210.txt",
         "210 rock 11025603 CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n"
         "# Track frame offsets:\r\n#\t150\r\n#\t15750\r\n#\t32625\r\n#\r\n# Disc length: 600 seconds\r\n#\r\n"
         "DISCID=11025603\r\nDTITLE=The Band / First Rec\r\nDTITLE=ord\r\nDYEAR=1999\r\nDGENRE=Rock\r\n"
         "TTITLE0=Ann / One\r\nTTITLE1=Bob / Tw\r\nTTITLE1=o\r\nTTITLE2=Data\r\nEXTD=Live\\nat home\\\\\r\n"
         "EXTD=\\t!\r\nPLAYORDER=\r\n.\r\n"},
        {"read-latin1.txt", "210 rock 11025603 x\r\nDTITLE=\xd1" "and\xfa / Canci\xf3n\r\nTTITLE0=\xc1rbol\r\n.\r\n"},
        {"entry-odd.txt", "# Track frame offsets:\n#\t150\n#\tx\n#\n#\t99999999999\n# Disc length 12\nTTITLE98=z\n"
                          "TTITLE-1=y\nTTITLE=w\n"},
    };
}
