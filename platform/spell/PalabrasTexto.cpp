/*
 * Scans a text once from left to right and returns the place of each word, flagged by whether it
 * should be checked.
 */
#include "platform/spell/PalabrasTexto.h"

namespace {
bool Es_Apostrofo(QChar c) { return c == u'\'' || c == QChar(0x2019); }
// Combining marks count as letters, so an accent stored as its own character does not split a
// word.
bool Es_Letra(QChar c) { return c.isLetter() || c.isMark(); }
bool Es_De_Palabra(QChar c) { return Es_Letra(c) || c.isDigit() || c == u'_' || Es_Apostrofo(c); }
}  // namespace

QVector<tPalabraTexto> Palabras_Texto(const QString& Texto) {
    QVector<tPalabraTexto> r;
    const int n = int(Texto.size());
    int i = 0;
    while (i < n) {
        if (!Es_De_Palabra(Texto[i]) || Es_Apostrofo(Texto[i])) {
            ++i;
            continue;
        }
        int fin = i;
        while (fin < n && Es_De_Palabra(Texto[fin])) ++fin;
        // In "'don't'" the opening quote was skipped, the run is 1 to 7, and dropping the closing
        // quote leaves start 1, length 5.
        int ultimo = fin;
        while (ultimo > i && Es_Apostrofo(Texto[ultimo - 1])) --ultimo;  // a closing quote is not part of it
        tPalabraTexto p;
        p.Inicio = i;
        p.Longitud = ultimo - i;
        bool letras = false;
        for (int k = i; k < ultimo; ++k) {
            if (Texto[k].isDigit() || Texto[k] == u'_') p.Revisable = false;
            if (Es_Letra(Texto[k])) letras = true;
        }
        if (!letras) p.Revisable = false;
        r.append(p);
        i = fin;
    }
    return r;
}
