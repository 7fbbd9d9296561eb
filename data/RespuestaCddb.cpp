// The CDDB server's answers and match lines.
#include "data/RespuestaCddb.h"

// Turns the raw bytes of a server answer into a code, a text and lines, and then turns those into
// checked matches and the strings a list shows. Analizar_Respuesta_Cddb only splits the answer and
// does not judge what the code means. Coincidencias_Cddb picks the lines to read from that code,
// passes each to Leer_Coincidencia_Cddb and counts the ones refused. Texto_Coincidencia_Cddb then
// formats one accepted match. The functions share no state, so each result depends on the
// arguments alone.
trRespuestaCddb Analizar_Respuesta_Cddb(const QByteArray& Cuerpo, int Nivel) {
    trRespuestaCddb r;
    const QString texto = Nivel >= 6 ? QString::fromUtf8(Cuerpo) : QString::fromLatin1(Cuerpo);
    QStringList lineas = texto.split(QLatin1Char('\n'));
    // The text after the last line break is no line (an empty remainder, or an answer cut short).
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    if (lineas.isEmpty()) return r;
    const QString& primera = lineas.first();
    const auto digito = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
    if (primera.size() < 3 || !digito(primera[0]) || !digito(primera[1]) || !digito(primera[2]) ||
        (primera.size() > 3 && primera[3] != QLatin1Char(' ')))
        return r;
    // For "210 Found" this gives 210 and "Found"; a bare "200" gives an empty text, since mid
    // beyond the end is empty.
    r.Codigo = primera.left(3).toInt();
    r.Texto = primera.mid(4).trimmed();
    for (int i = 1; i < lineas.size(); ++i) {
        if (lineas[i] == QLatin1String(".")) {
            r.Terminada = true;
            break;
        }
        // The last piece without its line break is no line yet.
        if (i == lineas.size() - 1) break;
        r.Lineas << lineas[i];
    }
    return r;
}

bool Respuesta_Con_Lineas(int Codigo, bool Query) {
    return Query ? Codigo == 210 || Codigo == 211 : Codigo == 210;
}

bool Leer_Coincidencia_Cddb(const QString& Linea, trCoincidenciaCddb& Coincidencia) {
    const QString l = Linea.trimmed();
    const int b1 = l.indexOf(QLatin1Char(' '));
    // The line is already trimmed, so this means a single word or an empty line, which cannot hold
    // both category and id.
    if (b1 <= 0) return false;
    const QString categoria = l.left(b1);
    const QString resto = l.mid(b1 + 1).trimmed();
    const int b2 = resto.indexOf(QLatin1Char(' '));
    const QString id = b2 < 0 ? resto : resto.left(b2);
    if (categoria.size() > 20 || id.size() != 8) return false;
    for (const QChar c : categoria)
        if (c.unicode() < 'a' || c.unicode() > 'z') return false;
    for (const QChar c : id)
        if (!((c.unicode() >= '0' && c.unicode() <= '9') || (c.unicode() >= 'a' && c.unicode() <= 'f'))) return false;
    // Written only after every check has passed, so a refused line leaves the caller's
    // Coincidencia as it was.
    Coincidencia.Categoria = categoria;
    Coincidencia.Id = id;
    Coincidencia.Titulo = b2 < 0 ? QString() : resto.mid(b2 + 1).trimmed();
    return true;
}

QVector<trCoincidenciaCddb> Coincidencias_Cddb(const trRespuestaCddb& Respuesta, int* Saltadas) {
    QVector<trCoincidenciaCddb> r;
    int saltadas = 0;
    QStringList lineas;
    if (Respuesta.Codigo == 200)
        lineas << Respuesta.Texto;
    else if (Respuesta_Con_Lineas(Respuesta.Codigo, true))
        lineas = Respuesta.Lineas;
    for (const QString& l : lineas) {
        // The limit counts accepted matches; lines after it are neither read nor added to
        // saltadas.
        if (r.size() >= MAX_COINCIDENCIAS_CDDB) break;
        if (l.trimmed().isEmpty()) continue;
        trCoincidenciaCddb c;
        if (Leer_Coincidencia_Cddb(l, c))
            r << c;
        else
            ++saltadas;
    }
    if (Saltadas) *Saltadas = saltadas;
    return r;
}

QString Texto_Coincidencia_Cddb(int N, const trCoincidenciaCddb& Coincidencia) {
    // The first " / " divides: "A / B / C" is shown as "B / C - A". The texts go into one arg
    // call, so a "%1" inside a title is not taken for a placeholder.
    const int barra = Coincidencia.Titulo.indexOf(QLatin1String(" / "));
    if (barra >= 0)
        return QStringLiteral("%1: %2 - %3 (%4, %5)")
            .arg(N, 2, 10, QLatin1Char('0'))
            .arg(Coincidencia.Titulo.mid(barra + 3).trimmed(), Coincidencia.Titulo.left(barra).trimmed(),
                 Coincidencia.Categoria, Coincidencia.Id);
    return QStringLiteral("%1: %2 (%3, %4)")
        .arg(N, 2, 10, QLatin1Char('0'))
        .arg(Coincidencia.Titulo, Coincidencia.Categoria, Coincidencia.Id);
}
