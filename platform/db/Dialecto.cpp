#include "platform/db/Dialecto.h"
#include "platform/db/TextoEspanol.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>

namespace {
enum class tTipo { Espacio, Palabra, Numero, Cadena, Comillas, Operador, Abre, Cierra, Coma, Punto, Otro };
struct tToken {
    tTipo Tipo;
    QString Texto;
};

bool Es_Inicio_Palabra(QChar c) { return c.isLetter() || c == u'_'; }
bool Es_Palabra(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

std::vector<tToken> Tokenizar(const QString& s) {
    std::vector<tToken> r;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        qsizetype j = i + 1;
        tTipo t = tTipo::Otro;
        if (c.isSpace()) {
            while (j < n && s[j].isSpace()) ++j;
            t = tTipo::Espacio;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (j < n && s[j] != u'\n') ++j;
            t = tTipo::Espacio;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype f = s.indexOf(QStringLiteral("*/"), i + 2);
            j = f < 0 ? n : f + 2;
            t = tTipo::Espacio;
        } else if (c == u'\'' || c == u'"') {
            // Quotes inside are doubled in both forms.
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                    ++j;
                    break;
                }
                ++j;
            }
            t = c == u'\'' ? tTipo::Cadena : tTipo::Comillas;
        } else if (Es_Inicio_Palabra(c)) {
            while (j < n && Es_Palabra(s[j])) ++j;
            t = tTipo::Palabra;
        } else if (c.isDigit()) {
            while (j < n && (s[j].isDigit() || s[j] == u'.')) ++j;
            t = tTipo::Numero;
        } else if (c == u'(') {
            t = tTipo::Abre;
        } else if (c == u')') {
            t = tTipo::Cierra;
        } else if (c == u',') {
            t = tTipo::Coma;
        } else if (c == u'.') {
            t = tTipo::Punto;
        } else if (QStringLiteral("<>=!").contains(c)) {
            while (j < n && QStringLiteral("<>=").contains(s[j]) && j - i < 2) ++j;
            t = tTipo::Operador;
        }
        r.push_back({t, s.mid(i, j - i)});
        i = j;
    }
    return r;
}

QString Unir(const std::vector<tToken>& t) {
    QString r;
    for (const tToken& x : t) r += x.Texto;
    return r;
}

bool Es(const tToken& t, const char* Palabra) {
    return t.Tipo == tTipo::Palabra && t.Texto.compare(QLatin1String(Palabra), Qt::CaseInsensitive) == 0;
}

// Index of the next token that is not blank, or -1.
int Siguiente(const std::vector<tToken>& t, int i) {
    for (int k = i + 1; k < int(t.size()); ++k)
        if (t[k].Tipo != tTipo::Espacio) return k;
    return -1;
}
int Anterior(const std::vector<tToken>& t, int i) {
    for (int k = i - 1; k >= 0; --k)
        if (t[k].Tipo != tTipo::Espacio) return k;
    return -1;
}

// "\memory\X" (either quote form) gives X.
QString Nombre_Memoria(const tToken& t) {
    if (t.Tipo != tTipo::Comillas && t.Tipo != tTipo::Cadena) return QString();
    static const QRegularExpression re(QStringLiteral(R"(^["']\\?memory\\(\w+)["']$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(t.Texto);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The design's date-time text "yyyy-mm-dd hh:mm:ss am/pm" becomes a 24-hour ISO text.
QString Fecha_Hora_Iso(const QString& Literal) {
    static const QRegularExpression re(
        QStringLiteral(R"(^'(\d{4}-\d{2}-\d{2}) (\d{1,2}):(\d{2})(?::(\d{2}))? ?([aApP][mM])'$)"));
    const auto m = re.match(Literal);
    if (!m.hasMatch()) return Literal;
    int h = m.captured(2).toInt();
    const bool pm = m.captured(5).startsWith(u'p', Qt::CaseInsensitive);
    if (h == 12) h = 0;
    if (pm) h += 12;
    return QStringLiteral("'%1 %2:%3:%4'")
        .arg(m.captured(1))
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m.captured(3))
        .arg(m.captured(4).isEmpty() ? QStringLiteral("00") : m.captured(4));
}

bool Es_Literal(const tToken& t) {
    return t.Tipo == tTipo::Numero || t.Tipo == tTipo::Cadena || Es(t, "true") || Es(t, "false");
}

// Words after which an operand starts a fresh condition (so "a + b > 1" is left alone).
bool Abre_Condicion(const std::vector<tToken>& t, int k) {
    if (k < 0) return true;
    if (t[k].Tipo == tTipo::Abre) return true;
    for (const char* w : {"and", "or", "not", "where", "on", "having", "when"})
        if (Es(t[k], w)) return true;
    return false;
}
bool Cierra_Condicion(const std::vector<tToken>& t, int k) {
    if (k < 0) return true;
    if (t[k].Tipo == tTipo::Cierra || t[k].Tipo == tTipo::Otro) return t[k].Tipo == tTipo::Cierra || t[k].Texto == QLatin1String(";");
    for (const char* w : {"and", "or", "order", "group", "having", "limit", "then", "else", "end", "union"})
        if (Es(t[k], w)) return true;
    return false;
}

// The two-valued comparison rule, as described in the header.
void Comparaciones_Dos_Valores(std::vector<tToken>& t) {
    std::vector<bool> paridad{false};  // true under an odd number of NOTs
    bool no_pendiente = false;
    for (int i = 0; i < int(t.size()); ++i) {
        const tToken& x = t[i];
        if (x.Tipo == tTipo::Abre) {
            const int a = Anterior(t, i);
            const bool negado = a >= 0 && Es(t[a], "not");
            paridad.push_back(paridad.back() != negado);
            no_pendiente = false;
            continue;
        }
        if (x.Tipo == tTipo::Cierra) {
            if (paridad.size() > 1) paridad.pop_back();
            continue;
        }
        if (Es(x, "and") || Es(x, "or")) { no_pendiente = false; continue; }
        if (Es(x, "not")) {
            const int s = Siguiente(t, i);
            if (s >= 0 && t[s].Tipo == tTipo::Palabra && !Es(t[s], "exists") && !Es(t[s], "in") &&
                !Es(t[s], "like") && !Es(t[s], "between") && !Es(t[s], "null"))
                no_pendiente = true;
            continue;
        }
        if (x.Tipo != tTipo::Operador) continue;
        const QString op = x.Texto == QLatin1String("!=") ? QStringLiteral("<>") : x.Texto;
        bool nulo_verdadero;  // what the design engine answers for a NULL field
        if (op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String("<="))
            nulo_verdadero = true;
        else if (op == QLatin1String("=") || op == QLatin1String(">") || op == QLatin1String(">="))
            nulo_verdadero = false;
        else
            continue;
        // Operand: a plain or qualified column name.
        int fin_operando = Anterior(t, i);
        if (fin_operando < 0 || t[fin_operando].Tipo != tTipo::Palabra) continue;
        int ini_operando = fin_operando;
        while (ini_operando >= 2 && t[ini_operando - 1].Tipo == tTipo::Punto && t[ini_operando - 2].Tipo == tTipo::Palabra)
            ini_operando -= 2;
        if (!Abre_Condicion(t, Anterior(t, ini_operando))) continue;
        int lit = Siguiente(t, i);
        if (lit < 0) continue;
        if (t[lit].Texto == QLatin1String("-")) lit = Siguiente(t, lit);
        if (lit < 0 || !Es_Literal(t[lit]) || !Cierra_Condicion(t, Siguiente(t, lit))) continue;
        const bool impar = paridad.back() != no_pendiente;
        if (!nulo_verdadero && !impar) continue;  // unknown already counts as false here
        QString columna;
        for (int k = ini_operando; k <= fin_operando; ++k) columna += t[k].Texto;
        t[ini_operando].Texto.prepend(u'(');
        t[lit].Texto += nulo_verdadero ? QStringLiteral(" OR %1 IS NULL)").arg(columna)
                                       : QStringLiteral(" AND %1 IS NOT NULL)").arg(columna);
        i = lit;
    }
}

// PostgreSQL: NULLs sort first ascending and last descending, as in SQLite and the design.
void Orden_Nulos_Postgres(std::vector<tToken>& t) {
    for (int i = 0; i < int(t.size()); ++i) {
        if (!Es(t[i], "order")) continue;
        const int by = Siguiente(t, i);
        if (by < 0 || !Es(t[by], "by")) continue;
        int nivel = 0, ultimo = -1;
        bool descendente = false, tiene_nulos = false;
        auto cerrar_elemento = [&]() {
            if (ultimo >= 0 && !tiene_nulos)
                t[ultimo].Texto += descendente ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            ultimo = -1;
            descendente = tiene_nulos = false;
        };
        int k = by + 1;
        for (; k < int(t.size()); ++k) {
            const tToken& x = t[k];
            if (x.Tipo == tTipo::Espacio) continue;
            if (x.Tipo == tTipo::Abre) { ++nivel; ultimo = k; continue; }
            if (x.Tipo == tTipo::Cierra) {
                if (nivel == 0) break;
                --nivel;
                ultimo = k;
                continue;
            }
            if (nivel == 0) {
                if (x.Tipo == tTipo::Coma) { cerrar_elemento(); continue; }
                if (Es(x, "limit") || Es(x, "offset") || x.Texto == QLatin1String(";") || Es(x, "union")) break;
                if (Es(x, "desc")) descendente = true;
                if (Es(x, "nulls")) tiene_nulos = true;
            }
            ultimo = k;
        }
        cerrar_elemento();
        i = k - 1;
    }
}

// Where the operand ending at token Fin begins: a name (qualified or not), a literal, or a
// parenthesised expression with its function's name; -1 when it is none of these.
int Inicio_Operando(const std::vector<tToken>& t, int Fin) {
    int desde = Fin;
    if (desde < 0) return -1;
    if (t[desde].Tipo == tTipo::Cierra) {
        // Back to the matching parenthesis, and the function's name before it.
        int nivel = 0;
        for (; desde >= 0; --desde) {
            if (t[desde].Tipo == tTipo::Cierra) ++nivel;
            else if (t[desde].Tipo == tTipo::Abre && --nivel == 0) break;
        }
        if (desde < 0) return -1;
        const int f = Anterior(t, desde);
        if (f >= 0 && t[f].Tipo == tTipo::Palabra) desde = f;
    } else if (t[desde].Tipo == tTipo::Palabra || t[desde].Tipo == tTipo::Comillas) {
        // A qualified name: a.b
        for (int p = Anterior(t, desde); p >= 0 && t[p].Tipo == tTipo::Punto; p = Anterior(t, desde)) {
            const int n = Anterior(t, p);
            if (n < 0 || (t[n].Tipo != tTipo::Palabra && t[n].Tipo != tTipo::Comillas)) break;
            desde = n;
        }
    } else if (t[desde].Tipo != tTipo::Cadena && t[desde].Tipo != tTipo::Otro) {
        return -1;
    }
    return desde;
}

// PostgreSQL: "x COLLATE TEVO_NOCASE" becomes the key expression its case-insensitive indexes
// are built on, so a sort or comparison without regard to case (or accents) is served by them
// and orders as on SQLite.
void Sin_Caso_Postgres(std::vector<tToken>& t) {
    for (int i = 0; i < int(t.size()); ++i) {
        if (!Es(t[i], "collate")) continue;
        const int c = Siguiente(t, i);
        if (c < 0 || !Es(t[c], "tevo_nocase")) continue;
        const int fin = Anterior(t, i);
        const int desde = Inicio_Operando(t, fin);
        if (desde < 0) continue;
        QString x;
        for (int k = desde; k <= fin; ++k) x += t[k].Texto;
        t[desde].Texto = Dialecto::Clave_Sin_Caso_Postgres(x);
        for (int k = desde + 1; k <= c; ++k) t[k] = {tTipo::Espacio, QString()};
        i = c;
    }
}

// A text in capitals without accents, as the lists' order compares it first.
QString Plegado(const QString& Texto) { return TextoEspanol::Clave_Orden(Texto).left(Texto.size()); }

// A LIKE literal's text: its quotes undone.
QString Valor_Cadena(const QString& Literal) { return Literal.mid(1, Literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")); }

// Whether the units from I are a surrogate pair: one character beyond the basic plane (an emoji,
// a musical sign), which both engines count as one, as "_" takes it. None has another case or an
// accented form here: it matches only itself.
bool Es_Par(const QString& Texto, qsizetype I) {
    return I + 1 < Texto.size() && Texto[I].isHighSurrogate() && Texto[I + 1].isLowSurrogate();
}

// A literal's text as the engine reads it: the statement goes as UTF-8, where a lone half of a
// surrogate pair (a text cut inside a character) is written "?", a plain character to LIKE; it
// has to be that plain "?" in the rewritten pattern too, not GLOB's any-character sign.
QString Como_Llega(const QString& Texto) {
    for (const QChar c : Texto)
        if (c.isSurrogate()) return QString::fromUtf8(Texto.toUtf8());
    return Texto;
}

// The spellings a character stands for when case and accents are ignored: a letter's capital,
// small letter and accented forms; any other character, itself (and its other case, if it has one).
// A character of two units is never asked for: it is only itself (see Es_Par).
QString Formas(QChar C) {
    static const QString con = TextoEspanol::Letras_Con_Acento();
    static const QString base = TextoEspanol::Letras_Base();
    const QChar b = Plegado(QString(C)).at(0);
    QString forma;
    if (b >= u'A' && b <= u'Z') {
        forma += b;
        forma += QChar(b.unicode() + 32);
        for (qsizetype k = 0; k < con.size(); ++k)
            if (base[k] == b) forma += con[k];
    } else {
        forma += C;
        for (const QChar o : {TextoEspanol::Mayusculas(QString(C)).at(0), TextoEspanol::Minusculas(QString(C)).at(0)})
            if (!forma.contains(o)) forma += o;
    }
    return forma;
}

// SQLite's GLOB pattern matching what a LIKE pattern matches without regard to case or accents:
// each letter becomes the set of its spellings ("[aAáÁ...]"); % and _ become * and ?; a
// character escaped, and GLOB's own *, ? and [, match only themselves.
QString Glob_Sin_Caso(const QString& Patron, QChar Escape, QString (*Formas_De)(QChar) = Formas) {
    QString r;
    for (qsizetype i = 0; i < Patron.size(); ++i) {
        QChar c = Patron[i];
        if (!Escape.isNull() && c == Escape && i + 1 < Patron.size()) {
            c = Patron[++i];
        } else if (c == u'%') {
            r += u'*';
            continue;
        } else if (c == u'_') {
            r += u'?';
            continue;
        }
        if (Es_Par(Patron, i)) {
            r += Patron.mid(i++, 2);
            continue;
        }
        const QString forma = Formas_De(c);
        if (forma.isEmpty()) return QString();
        if (forma.size() > 1) r += u'[' + forma + u']';
        else if (c == u'*' || c == u'?' || c == u'[') r += u'[' + QString(c) + u']';
        else r += c;
    }
    return r;
}

// A GLOB every text matching the pattern also matches, that the engine checks at the speed of a
// plain search: it begins with a literal character, which the engine finds by a scan, where a
// set of spellings would be tried at every place of every text. The longest run of characters
// that are their only spelling (digits, spaces, signs), or else the rarest plain letter in either
// case; empty when the pattern has neither (then the GLOB alone decides).
QString Glob_Previo(const QString& Operando, const QString& Patron, QChar Escape, QString (*Formas_De)(QChar) = Formas) {
    QString tramo, mejor;
    QChar letra;
    static const QString frecuentes = QStringLiteral("ETAOINSRHLDCUMFPGWYBVKXJQZ");
    const auto cerrar = [&] {
        if (tramo.size() > mejor.size()) mejor = tramo;
        tramo.clear();
    };
    for (qsizetype i = 0; i < Patron.size(); ++i) {
        QChar c = Patron[i];
        if (!Escape.isNull() && c == Escape && i + 1 < Patron.size()) {
            c = Patron[++i];
        } else if (c == u'%' || c == u'_') {
            cerrar();
            continue;
        }
        if (Es_Par(Patron, i)) {
            tramo += Patron.mid(i++, 2);
            continue;
        }
        const QString forma = Formas_De(c);
        if (forma.size() == 1 && c != u'*' && c != u'?' && c != u'[') {
            tramo += c;
            continue;
        }
        cerrar();
        if (forma.size() == 2 && forma[0] >= u'A' && forma[0] <= u'Z' &&
            (letra.isNull() || frecuentes.indexOf(forma[0]) > frecuentes.indexOf(letra)))
            letra = forma[0];
    }
    cerrar();
    if (!mejor.isEmpty())
        return QStringLiteral("%1 GLOB %2").arg(Operando, Dialecto::Literal_Texto(u'*' + mejor + u'*'));
    if (letra.isNull()) return QString();
    return QStringLiteral("(%1 GLOB %2 OR %1 GLOB %3)")
        .arg(Operando, Dialecto::Literal_Texto(QStringLiteral("*%1*").arg(letra)),
             Dialecto::Literal_Texto(QStringLiteral("*%1*").arg(letra.toLower())));
}

// A first pass in one scan of each text, by the engine's own LIKE matcher without regard to the
// case of A to Z (like_ascii_sin_caso, see ConexionSqlite), that every text the pattern matches
// passes; empty when none is worth its pass.
// - A character whose spellings are no more than itself and its other case in A to Z stays as it
//   is; any other becomes "_", one character whatever it is. Taken when two characters or more
//   stay.
// - Otherwise (most letters have accented forms, as in "canción"), a text of ASCII characters
//   alone can only match with each letter in A to Z: the pattern with each character's ASCII
//   spelling, for those texts, and any text with another character left to the exact match
//   (found by its length in bytes, which the engine keeps, against its length in characters).
QString Like_Previo(const QString& Operando, const QString& Patron, QChar Escape, QString (*Formas_De)(QChar)) {
    QString todos, ascii;
    int literales_todos = 0, literales_ascii = 0;
    bool ascii_posible = true;
    const auto literal = [&](QString& Destino, QChar C) {
        if (!Escape.isNull() && (C == u'%' || C == u'_' || C == Escape)) Destino += Escape;
        Destino += C;
    };
    for (qsizetype i = 0; i < Patron.size(); ++i) {
        QChar c = Patron[i];
        if (!Escape.isNull() && c == Escape && i + 1 < Patron.size()) {
            c = Patron[++i];
        } else if (c == u'%' || c == u'_') {
            todos += c;
            ascii += c;
            continue;
        }
        if (Es_Par(Patron, i)) {
            // One character, as the engine's LIKE counts, and none a text of ASCII alone holds.
            ++i;
            todos += u'_';
            ascii_posible = false;
            continue;
        }
        const QString forma = Formas_De(c);
        bool solo_ascii = c.unicode() < 0x80 && !forma.isEmpty();
        QChar en_ascii;
        for (const QChar f : forma) {
            if (f.unicode() >= 0x80 || f.toLower() != c.toLower()) solo_ascii = false;
            if (f.unicode() < 0x80 && en_ascii.isNull()) en_ascii = f;
        }
        if (solo_ascii) {
            literal(todos, c);
            literal(ascii, c);
            ++literales_todos;
            ++literales_ascii;
            continue;
        }
        todos += u'_';
        if (en_ascii.isNull()) {
            ascii_posible = false;
        } else {
            literal(ascii, en_ascii);
            ++literales_ascii;
        }
    }
    const auto llamada = [&](const QString& Like) {
        return Escape.isNull() ? QStringLiteral("like_ascii_sin_caso(%1, %2)").arg(Dialecto::Literal_Texto(Like), Operando)
                               : QStringLiteral("like_ascii_sin_caso(%1, %2, %3)")
                                     .arg(Dialecto::Literal_Texto(Like), Operando, Dialecto::Literal_Texto(QString(Escape)));
    };
    if (literales_todos >= 2) return llamada(todos);
    const QString no_ascii = QStringLiteral("length(CAST(%1 AS BLOB)) <> length(%1)").arg(Operando);
    if (!ascii_posible) return no_ascii;
    if (literales_ascii >= 2) return QStringLiteral("(%1 OR %2)").arg(llamada(ascii), no_ascii);
    return QString();
}

// The GLOB condition on Operando that a LIKE pattern stands for on SQLite, each character matching
// the spellings Formas_De gives it, after a quick one that leaves out most texts; empty when a
// character matches nothing.
QString Glob_Sqlite(const QString& Operando, const QString& Patron, QChar Escape, QString (*Formas_De)(QChar)) {
    const QString glob = Glob_Sin_Caso(Patron, Escape, Formas_De);
    if (glob.isEmpty() && !Patron.isEmpty()) return QString();
    QString previo = Like_Previo(Operando, Patron, Escape, Formas_De);
    if (previo.isEmpty()) previo = Glob_Previo(Operando, Patron, Escape, Formas_De);
    QString r;
    // A first letter of few spellings is written as one GLOB per spelling: each begins with a
    // literal the engine finds by a scan instead of trying the set at every place.
    const qsizetype cierre = glob.startsWith(QLatin1String("*[")) ? glob.indexOf(u']') : -1;
    if (cierre > 3 && cierre <= 6) {  // a set of two to four, not an escaped sign
        QStringList partes;
        for (const QChar c : glob.mid(2, cierre - 2))
            partes << QStringLiteral("%1 GLOB %2").arg(Operando, Dialecto::Literal_Texto(u'*' + QString(c) + glob.mid(cierre + 1)));
        r = u'(' + partes.join(QLatin1String(" OR ")) + u')';
    } else {
        r = QStringLiteral("%1 GLOB %2").arg(Operando, Dialecto::Literal_Texto(glob));
    }
    return previo.isEmpty() ? r : QStringLiteral("(%1 AND %2)").arg(previo, r);
}

// The characters whose capital, as the program's upper() writes it, is C: C and its small
// letter, or C alone; none for a small letter upper() always changes.
QString Formas_Mayuscula(QChar C) {
    const QString c(C);
    if (TextoEspanol::Mayusculas(c) != c) return QString();
    const QString m = TextoEspanol::Minusculas(c);
    return m != c ? c + m : c;
}

// "LIKE 'pattern' [ESCAPE 'e']" from token Like on: the pattern's text, its escape character (none
// without the clause) and the last token read. False when it is not written so (a pattern bound
// as a parameter or made by an expression, an escape of more than one character).
bool Leer_Like(const std::vector<tToken>& t, int Like, QString& Patron, QChar& Escape, int& Fin) {
    if (Like < 0 || !Es(t[Like], "like")) return false;
    const int p = Siguiente(t, Like);
    if (p < 0 || t[p].Tipo != tTipo::Cadena) return false;
    Fin = p;
    Escape = QChar();
    if (const int e = Siguiente(t, p); e >= 0 && Es(t[e], "escape")) {
        const int v = Siguiente(t, e);
        if (v < 0 || t[v].Tipo != tTipo::Cadena) return false;
        const QString x = Como_Llega(Valor_Cadena(t[v].Texto));
        if (x.size() != 1) return false;
        Escape = x[0];
        Fin = v;
    }
    Patron = Como_Llega(Valor_Cadena(t[p].Texto));
    return true;
}

// Whether the tokens before I and after Fin end an operand there, so that the comparison from I
// to Fin stands alone (a "||" or an arithmetic sign around it would bind tighter than LIKE).
bool Comparacion_Suelta(const std::vector<tToken>& t, int I, int Fin) {
    static const char* const antes[] = {"and", "or", "not", "where", "when", "then", "else", "on", "having", "select"};
    static const char* const despues[] = {"and", "or", "order", "group", "limit", "then", "when", "else", "end", "union", "having"};
    const auto una_de = [&](int k, const auto& Palabras) {
        for (const char* p : Palabras)
            if (Es(t[k], p)) return true;
        return false;
    };
    const int a = Anterior(t, I), d = Siguiente(t, Fin);
    const bool antes_ok = a < 0 || t[a].Tipo == tTipo::Abre || t[a].Tipo == tTipo::Coma || una_de(a, antes);
    const bool despues_ok = d < 0 || t[d].Tipo == tTipo::Cierra || t[d].Tipo == tTipo::Coma ||
                            t[d].Texto == QLatin1String(";") || una_de(d, despues);
    return antes_ok && despues_ok;
}

// SQLite: "upper(x) LIKE 'PATTERN' [ESCAPE 'e']", as the lists' text filters write it, is the same
// match done by the engine alone: each character of the pattern stands for the characters
// upper() turns into it, as a GLOB (case is compared on this engine, so GLOB and LIKE agree on
// every other character). upper() is the program's own function, called for every row; the GLOB
// is the engine's, and its quick first pass leaves out most texts without decoding them. A
// pattern with a character upper() never writes is left as it is.
void Mayusculas_Like_Sqlite(std::vector<tToken>& t) {
    for (int i = 0; i < int(t.size()); ++i) {
        if (!Es(t[i], "upper")) continue;
        const int abre = Siguiente(t, i);
        if (abre < 0 || t[abre].Tipo != tTipo::Abre) continue;
        int cierra = -1, nivel = 0;
        for (int k = abre; k < int(t.size()); ++k) {
            if (t[k].Tipo == tTipo::Abre) ++nivel;
            else if (t[k].Tipo == tTipo::Cierra && --nivel == 0) {
                cierra = k;
                break;
            }
        }
        if (cierra < 0) continue;
        QString patron;
        QChar escape;
        int fin = -1;
        if (!Leer_Like(t, Siguiente(t, cierra), patron, escape, fin) || !Comparacion_Suelta(t, i, fin)) continue;
        // A pattern ending in its escape character matches nothing: left to the engine.
        if (!escape.isNull()) {
            qsizetype n = 0;
            while (n < patron.size() && patron[patron.size() - 1 - n] == escape) ++n;
            if (n % 2 == 1) continue;
        }
        QString operando;
        for (int k = abre + 1; k < cierra; ++k) operando += t[k].Texto;
        operando = operando.trimmed();
        if (operando.isEmpty()) continue;
        const QString glob = Glob_Sqlite(operando, patron, escape, Formas_Mayuscula);
        if (glob.isEmpty()) continue;
        t[i] = {tTipo::Otro, u'(' + glob + u')'};
        for (int k = i + 1; k <= fin; ++k) t[k] = {tTipo::Espacio, QString()};
        i = fin;
    }
}

// "x COLLATE TEVO_NOCASE LIKE 'pattern' [ESCAPE 'e']": the pattern matched without regard to
// case or accents, by the engine alone (no call into the program for every row). SQLite: a GLOB
// whose letters are sets of their spellings; PostgreSQL: LIKE on the text folded as its
// case-insensitive indexes fold it.
void Contiene_Sin_Caso(std::vector<tToken>& t, tMotor Motor) {
    for (int i = 0; i < int(t.size()); ++i) {
        if (!Es(t[i], "collate")) continue;
        const int c = Siguiente(t, i);
        if (c < 0 || !Es(t[c], "tevo_nocase")) continue;
        QString patron;
        QChar escape;
        int fin = -1;
        if (!Leer_Like(t, Siguiente(t, c), patron, escape, fin)) continue;
        const int hasta = Anterior(t, i);
        const int desde = Inicio_Operando(t, hasta);
        if (desde < 0) continue;
        QString operando;
        for (int k = desde; k <= hasta; ++k) operando += t[k].Texto;
        QString nuevo;
        if (Motor == tMotor::Sqlite) {
            // LIKE compares case on this engine (as the design's did): a GLOB of the spellings.
            nuevo = Glob_Sqlite(operando, patron, escape, Formas);
        } else {
            static const QString con = Dialecto::Literal_Texto(TextoEspanol::Letras_Con_Acento());
            static const QString base = Dialecto::Literal_Texto(TextoEspanol::Letras_Base());
            // The escape character itself is no letter: folding keeps it where it is.
            nuevo = QStringLiteral("translate(upper(%1), %2, %3) LIKE %4").arg(operando, con, base,
                                                                                Dialecto::Literal_Texto(Plegado(patron)));
            if (!escape.isNull()) nuevo += QStringLiteral(" ESCAPE ") + Dialecto::Literal_Texto(QString(escape));
        }
        t[desde] = {tTipo::Otro, nuevo};
        for (int k = desde + 1; k <= fin; ++k) t[k] = {tTipo::Espacio, QString()};
        i = fin;
    }
}

// SQLite: SUBSTRING(x FROM a FOR b) becomes substr(x, a, b).
void Substring_Sqlite(std::vector<tToken>& t) {
    for (int i = 0; i < int(t.size()); ++i) {
        if (!Es(t[i], "substring")) continue;
        const int abre = Siguiente(t, i);
        if (abre < 0 || t[abre].Tipo != tTipo::Abre) continue;
        t[i].Texto = QStringLiteral("substr");
        int nivel = 0;
        for (int k = abre + 1; k < int(t.size()); ++k) {
            if (t[k].Tipo == tTipo::Abre) ++nivel;
            else if (t[k].Tipo == tTipo::Cierra) { if (nivel-- == 0) break; }
            else if (nivel == 0 && (Es(t[k], "from") || Es(t[k], "for"))) t[k].Texto = QStringLiteral(",");
        }
    }
}
}  // namespace

namespace Dialecto {
QString Tabla_Memoria(const QString& X) { return QStringLiteral("memoria_") + X; }

namespace {
tTraduccion Traducir_Texto(const QString& Sql, tMotor Motor) {
    tTraduccion r;
    std::vector<tToken> t = Tokenizar(Sql);
    QString tabla_into;
    // Inside an UPDATE's SET list "= NULL" assigns: only a comparison becomes IS NULL.
    int nivel = 0, nivel_set = -1;
    for (int i = 0; i < int(t.size()); ++i) {
        tToken& x = t[i];
        if (x.Tipo == tTipo::Abre) ++nivel;
        else if (x.Tipo == tTipo::Cierra) {
            if (nivel == nivel_set) nivel_set = -1;
            --nivel;
        } else if (Es(x, "set")) nivel_set = nivel;
        else if (nivel == nivel_set && (Es(x, "where") || Es(x, "from") || Es(x, "returning")))
            nivel_set = -1;
        if (Es(x, "into")) {
            const int s = Siguiente(t, i);
            const QString m = s >= 0 ? Nombre_Memoria(t[s]) : QString();
            if (!m.isEmpty() && Anterior(t, i) >= 0 && !Es(t[Anterior(t, i)], "insert")) {
                tabla_into = Tabla_Memoria(m);
                for (int k = i; k <= s; ++k) t[k].Texto.clear();
                if (s + 1 < int(t.size()) && t[s + 1].Tipo == tTipo::Espacio) t[s + 1].Texto.clear();
                i = s;
                continue;
            }
        }
        const QString m = Nombre_Memoria(x);
        if (!m.isEmpty()) {
            x = {tTipo::Palabra, Tabla_Memoria(m)};
            continue;
        }
        if (x.Tipo == tTipo::Cadena) {
            x.Texto = Fecha_Hora_Iso(x.Texto);
            continue;
        }
        if (x.Tipo == tTipo::Operador) {
            const int s = Siguiente(t, i);
            // "SET a = NULL" or ", b = NULL" at the SET list's own level assigns.
            const int a = Anterior(t, i), aa = a >= 0 ? Anterior(t, a) : -1;
            const bool asigna = nivel == nivel_set && a >= 0 &&
                                (t[a].Tipo == tTipo::Palabra || t[a].Tipo == tTipo::Comillas) && aa >= 0 &&
                                (Es(t[aa], "set") || t[aa].Tipo == tTipo::Coma);
            if (s >= 0 && Es(t[s], "null") && !asigna) {
                if (x.Texto == QLatin1String("=") || x.Texto == QLatin1String("==")) {
                    x.Texto = QStringLiteral("IS");
                    if (t[i - 1].Tipo != tTipo::Espacio) x.Texto.prepend(u' ');
                } else if (x.Texto == QLatin1String("<>") || x.Texto == QLatin1String("!=")) {
                    x.Texto = QStringLiteral("IS NOT");
                    if (t[i - 1].Tipo != tTipo::Espacio) x.Texto.prepend(u' ');
                }
                if (s == i + 1) x.Texto += u' ';
            }
        }
    }
    if (Motor == tMotor::Sqlite) {
        for (int i = 0; i < int(t.size()); ++i) {
            const int a = Anterior(t, i), s = Siguiente(t, i);
            const bool es_nombre = (a >= 0 && t[a].Tipo == tTipo::Punto) || (s >= 0 && t[s].Tipo == tTipo::Abre);
            if (es_nombre) continue;
            if (Es(t[i], "true")) t[i] = {tTipo::Numero, QStringLiteral("1")};
            else if (Es(t[i], "false")) t[i] = {tTipo::Numero, QStringLiteral("0")};
        }
    }
    Comparaciones_Dos_Valores(t);
    Contiene_Sin_Caso(t, Motor);
    if (Motor == tMotor::Sqlite) {
        Mayusculas_Like_Sqlite(t);
        Substring_Sqlite(t);
    } else {
        Sin_Caso_Postgres(t);
        Orden_Nulos_Postgres(t);
    }
    r.Sql = Unir(t).trimmed();
    if (!tabla_into.isEmpty()) {
        r.Previas << QStringLiteral("DROP TABLE IF EXISTS %1%2")
                         .arg(Motor == tMotor::Sqlite ? QStringLiteral("temp.") : QStringLiteral("pg_temp."), tabla_into);
        r.Sql = QStringLiteral("CREATE TEMPORARY TABLE %1 AS %2").arg(tabla_into, r.Sql);
    }
    return r;
}
}  // namespace

tTraduccion Traducir(const QString& Sql, tMotor Motor) {
    // The same texts come again and again (a list reopened, a post's INSERT or UPDATE of each
    // record, a lookup's select): each is worked out once per engine. The translation depends
    // on the text and the engine only. Bounded, as texts with values written into them are
    // each new.
    thread_local QHash<QString, tTraduccion> hechas[2];
    QHash<QString, tTraduccion>& h = hechas[Motor == tMotor::Postgres ? 1 : 0];
    const auto it = h.constFind(Sql);
    if (it != h.constEnd()) return *it;
    if (h.size() >= 256) h.clear();
    return *h.insert(Sql, Traducir_Texto(Sql, Motor));
}

QString Literal_Texto(const QString& Texto) {
    QString r = Texto;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

QString Escapar_Like(const QString& Texto) {
    QString r;
    for (QChar c : Texto) {
        if (c == u'%' || c == u'_' || c == u'\\') r += u'\\';
        r += c;
    }
    return r;
}

QString Parametros_Postgres(const QString& Sql) {
    std::vector<tToken> t = Tokenizar(Sql);
    int n = 0;
    for (tToken& x : t)
        if (x.Tipo == tTipo::Otro && x.Texto == QLatin1String("?")) x.Texto = QStringLiteral("$%1").arg(++n);
    return Unir(t);
}

bool Tiene_Limit(const QString& Sql) {
    const std::vector<tToken> t = Tokenizar(Sql);
    int nivel = 0;
    for (const tToken& x : t) {
        if (x.Tipo == tTipo::Abre) ++nivel;
        else if (x.Tipo == tTipo::Cierra) --nivel;
        else if (nivel == 0 && (Es(x, "limit") || Es(x, "offset"))) return true;
    }
    return false;
}

bool Tiene_Where(const QString& Sql) {
    int nivel = 0;
    for (const tToken& x : Tokenizar(Sql)) {
        if (x.Tipo == tTipo::Abre) ++nivel;
        else if (x.Tipo == tTipo::Cierra) --nivel;
        else if (nivel == 0 && Es(x, "where")) return true;
    }
    return false;
}

QString Orden_Con_Clave(const QString& Orden, const QString& Clave) {
    static const QRegularExpression elemento(
        QStringLiteral(R"(^(?:\w+\.)?(\w+)(?:\s+collate\s+\w+)?(?:\s+(asc|desc))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList partes = Orden.split(QLatin1Char(','));
    if (Orden.trimmed().isEmpty() || Clave.isEmpty()) return Orden;
    bool descendente = false;
    for (const QString& p : partes) {
        const QRegularExpressionMatch m = elemento.match(p.simplified());
        if (!m.hasMatch()) return Orden;
        if (m.captured(1).compare(Clave, Qt::CaseInsensitive) == 0) return Orden;
        descendente = m.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    }
    return Orden.trimmed() + QStringLiteral(", ") + Clave + (descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString Sin_Orden(const QString& Sql) {
    const std::vector<tToken> t = Tokenizar(Sql);
    int nivel = 0, orden = -1;
    for (int i = 0; i < int(t.size()); ++i) {
        const tToken& x = t[i];
        if (x.Tipo == tTipo::Abre) ++nivel;
        else if (x.Tipo == tTipo::Cierra) --nivel;
        else if (nivel == 0 && Es(x, "order")) {
            const int by = Siguiente(t, i);
            if (by >= 0 && Es(t[by], "by")) orden = i;
        } else if (nivel == 0 && orden >= 0 &&
                   (Es(x, "limit") || Es(x, "offset") || Es(x, "union") || Es(x, "fetch") || x.Texto == QLatin1String(";")))
            return Sql;  // the order picks rows, or a later part follows it: keep it whole
    }
    if (orden < 0) return Sql;
    QString r;
    for (int i = 0; i < orden; ++i) r += t[i].Texto;
    return r;
}

QString Tipo_Sql(tTipoCampo Tipo, int Tamano, tMotor Motor) {
    const bool pg = Motor == tMotor::Postgres;
    switch (Tipo) {
        case tTipoCampo::String: return QStringLiteral("VARCHAR(%1)").arg(Tamano);
        case tTipoCampo::Smallint: return QStringLiteral("SMALLINT");
        case tTipoCampo::Integer: return QStringLiteral("INTEGER");
        case tTipoCampo::Largeint: return QStringLiteral("BIGINT");
        case tTipoCampo::AutoInc:
            return pg ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case tTipoCampo::Boolean: return QStringLiteral("BOOLEAN");
        case tTipoCampo::Float: return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
        case tTipoCampo::Currency: return QStringLiteral("NUMERIC(19,4)");
        case tTipoCampo::Date: return QStringLiteral("DATE");
        case tTipoCampo::Time: return QStringLiteral("TIME");
        case tTipoCampo::DateTime: return QStringLiteral("TIMESTAMP");
        case tTipoCampo::Memo: return QStringLiteral("TEXT");
        case tTipoCampo::Blob: return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        case tTipoCampo::Desconocido: break;
    }
    return QString();
}

QString Indice_Unico_Sin_Caso(const QString& Indice, const QString& Tabla, const QString& Campo, tMotor Motor) {
    if (Motor == tMotor::Sqlite)
        return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3 COLLATE TEVO_NOCASE)").arg(Indice, Tabla, Campo);
    return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3 NULLS FIRST)").arg(Indice, Tabla, Clave_Sin_Caso_Postgres(Campo));
}

QString Clave_Sin_Caso_Postgres(const QString& Expresion) {
    // The letters without accents, a separator below every character (so a shorter text sorts
    // before a longer one it begins), then the capitals with accents to tell those apart;
    // compared byte by byte whatever the server's locale, as SQLite's collation compares.
    static const QString desde = Literal_Texto(TextoEspanol::Letras_Con_Acento());
    static const QString hacia = Literal_Texto(TextoEspanol::Letras_Base());
    return QStringLiteral("(translate(upper(%1), %2, %3) || chr(1) || upper(%1)) COLLATE \"C\"")
        .arg(Expresion, desde, hacia);
}
}  // namespace Dialecto
