// The CDDB entry reader.
#include "data/EntradaCddb.h"

#include <QMap>

namespace {
// Turns the lines of a CDDB entry into album data and a song list. One pass gathers frame offsets
// and disc length from the "#" remarks and joins the KEY=value lines; decoding waits until the
// joining is done. Offsets then become seconds, at the 75 frames a second of CD audio, and a last
// loop pairs lengths with titles by track position, the disc given, if there is one, setting the
// track count.
constexpr int FRAMES_SEGUNDO = 75;
// A disc holds at most 99 tracks; a key beyond them names no track.
constexpr int MAX_PISTAS = 99;
}  // namespace

// An escape is consumed as a pair, so two backslashes followed by n give one backslash and the
// letter n, not a line break. A backslash at the very end has no partner and is copied.
QString Decodificar_Valor_Cddb(const QString& Valor) {
    QString r;
    r.reserve(Valor.size());
    for (int i = 0; i < Valor.size(); ++i) {
        const QChar c = Valor[i];
        if (c == QLatin1Char('\\') && i + 1 < Valor.size()) {
            const QChar s = Valor[i + 1];
            if (s == QLatin1Char('n')) {
                r += QLatin1Char('\n'), ++i;
                continue;
            }
            if (s == QLatin1Char('t')) {
                r += QLatin1Char('\t'), ++i;
                continue;
            }
            if (s == QLatin1Char('\\')) {
                r += QLatin1Char('\\'), ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

// Minutes are not carried into hours: 3725 seconds give "62:05".
QString Texto_Duracion_Cddb(int Segundos) {
    return QStringLiteral("%1:%2").arg(Segundos / 60, 2, 10, QLatin1Char('0')).arg(Segundos % 60, 2, 10, QLatin1Char('0'));
}

trEntradaCddb Analizar_Entrada_Cddb(const QStringList& Lineas, const trDiscoCddb* Disco) {
    trEntradaCddb e;
    QVector<int> offsets;
    bool en_offsets = false;
    // Values joined per key in the order of their lines.
    QString dtitle, extd;
    QMap<int, QString> titulos;
    for (const QString& linea : Lineas) {
        if (linea.startsWith(QLatin1Char('#'))) {
            const QString resto = linea.mid(1).trimmed();
            if (resto.startsWith(QLatin1String("Track frame offsets:"), Qt::CaseInsensitive)) {
                en_offsets = true;
                offsets.clear();
                continue;
            }
            if (resto.startsWith(QLatin1String("Disc length"), Qt::CaseInsensitive)) {
                en_offsets = false;
                const int dos_puntos = resto.indexOf(QLatin1Char(':'));
                if (dos_puntos < 0) continue;
                // "2234 seconds", "2234 secs": the number before the first blank.
                const QString valor = resto.mid(dos_puntos + 1).trimmed().section(QLatin1Char(' '), 0, 0);
                bool ok = false;
                const int l = valor.toInt(&ok);
                // The bound of 360000 seconds keeps the later product with 75 at 27000000 at most,
                // well inside an int. A rejected number leaves the length as it was.
                if (ok && l >= 0 && l <= 100 * 60 * 60) e.Segundos_Disco = l;
                continue;
            }
            if (en_offsets) {
                bool ok = false;
                const int c = resto.toInt(&ok);
                // Offsets must rise strictly, so a repeated or falling number is dropped and the
                // subtractions between neighbours stay positive.
                if (ok && c >= 0 && offsets.size() < MAX_PISTAS && (offsets.isEmpty() || c > offsets.last()))
                    offsets << c;
                // A lone "#" or a remark between the offsets neither counts nor ends them.
            }
            continue;
        }
        en_offsets = false;
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        const QString clave = linea.left(igual).trimmed().toUpper();
        // Left untrimmed: a blank at a line's end may be the gap between two words of a value
        // continued on the next line.
        const QString valor = linea.mid(igual + 1);
        if (clave == QLatin1String("DTITLE"))
            dtitle += valor;
        else if (clave == QLatin1String("DYEAR"))
            e.Anio += valor;
        else if (clave == QLatin1String("DGENRE"))
            e.Estilo += valor;
        else if (clave == QLatin1String("EXTD"))
            extd += valor;
        else if (clave.startsWith(QLatin1String("TTITLE"))) {
            bool ok = false;
            const int n = clave.mid(6).toInt(&ok);
            if (ok && n >= 0 && n < MAX_PISTAS) titulos[n] += valor;
        }
    }

    // Decoding after the joining also covers an escape cut in two by a line end.
    dtitle = Decodificar_Valor_Cddb(dtitle);
    // The first " / " divides: "A / B / C" gives artist "A" and title "B / C".
    const int barra = dtitle.indexOf(QLatin1String(" / "));
    if (barra >= 0) {
        e.Interprete = dtitle.left(barra).trimmed();
        e.Titulo = dtitle.mid(barra + 3).trimmed();
    } else {
        e.Titulo = dtitle.trimmed();
    }
    e.Anio = Decodificar_Valor_Cddb(e.Anio).trimmed();
    e.Estilo = Decodificar_Valor_Cddb(e.Estilo).trimmed();
    e.Notas = Decodificar_Valor_Cddb(extd).trimmed();
    e.Pistas_Entrada = int(offsets.size());

    // The entry's own lengths: offset to offset, the last one to the disc length.
    QVector<int> segundos_entrada;
    for (int i = 0; i < offsets.size(); ++i) {
        const int fin = i + 1 < offsets.size() ? offsets[i + 1]
                        : e.Segundos_Disco >= 0 ? e.Segundos_Disco * FRAMES_SEGUNDO
                                                : -1;
        // Offsets 150 and 18150 give 18000 / 75 = 240 seconds; with a disc length of 500 the last
        // track gets (37500 - 18150) / 75 = 258. Without a disc length the last one gets 0.
        segundos_entrada << (fin > offsets[i] ? (fin - offsets[i]) / FRAMES_SEGUNDO : 0);
    }

    // The tracks: the disc's when it is known, else the entry's offsets, else its titles.
    int n = 0;
    if (Disco)
        n = Disco->Pistas();
    else if (!offsets.isEmpty())
        n = int(offsets.size());
    else if (!titulos.isEmpty())
        n = titulos.lastKey() + 1;
    e.Difiere = Disco && !offsets.isEmpty() && offsets.size() != Disco->Pistas();
    int numero = 0;
    for (int i = 0; i < n; ++i) {
        // A data track is skipped but still uses up its position: with data at position 0, TTITLE1
        // becomes song "01".
        if (Disco && Disco->Datos.value(i)) continue;
        int s = 0;
        if (Disco && (e.Difiere || offsets.isEmpty() || (i == n - 1 && e.Segundos_Disco < 0)))
            s = Disco->Segundos_Pista(i);
        else
            s = segundos_entrada.value(i);
        const QString titulo = Decodificar_Valor_Cddb(titulos.value(i)).trimmed();
        e.Con_Titulos = e.Con_Titulos || titulos.contains(i);
        e.Con_Barra = e.Con_Barra || titulo.contains(QLatin1String(" / "));
        e.Pistas.push_back({titulo, s});
        e.Lineas_Canciones << QStringLiteral("%1 - %2 (%3)")
                                  .arg(++numero, 2, 10, QLatin1Char('0'))
                                  .arg(titulo, Texto_Duracion_Cddb(s));
    }
    // Filled in after the loop, because the loop reads a negative value as "the entry gave no
    // length" when it chooses the last track's seconds.
    if (e.Segundos_Disco < 0 && Disco) e.Segundos_Disco = Disco->Segundos_Totales;
    return e;
}
