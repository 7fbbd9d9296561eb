/*
 * Cuts RTF bytes into tokens, one for each call of Siguiente, which chooses the kind by the byte
 * at m_pos: a brace, a backslash or the start of a run of text. The position is all that is kept
 * between calls, so matching the braces and giving the words a meaning is left to the caller. At
 * the end of the input the token stays Fin, as it does on every later call.
 */
#include "platform/richtext/TokenizadorRtf.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>

namespace {
bool Es_Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Es_Digito(char c) { return c >= '0' && c <= '9'; }
int Valor_Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// RTF limits names to 32 letters; longer runs are still consumed, only the name is cut.
constexpr int Longitud_Maxima_Nombre = 32;
}  // namespace

tTokenRtf tTokenizadorRtf::Siguiente() {
    tTokenRtf t;
    const qsizetype n = m_rtf.size();
    const char* d = m_rtf.constData();
    // Line ends are not text in RTF; skip them between tokens.
    while (m_pos < n && (d[m_pos] == '\r' || d[m_pos] == '\n')) ++m_pos;
    if (m_pos >= n) return t;
    const char c = d[m_pos];
    if (c == '{') {
        ++m_pos;
        t.Tipo = tTokenRtf::AbreGrupo;
        return t;
    }
    if (c == '}') {
        ++m_pos;
        t.Tipo = tTokenRtf::CierraGrupo;
        return t;
    }
    if (c == '\\') {
        ++m_pos;
        if (m_pos >= n) {
            t.Tipo = tTokenRtf::Simbolo;
            t.Nombre = "\\";  // a lone backslash at the end: taken as itself
            return t;
        }
        const char s = d[m_pos];
        if (!Es_Letra(s)) {
            ++m_pos;
            t.Tipo = tTokenRtf::Simbolo;
            t.Nombre = QByteArray(1, s);
            if (s == '\'') {
                // \'hh: the byte travels as text data; a malformed escape yields nothing.
                const int h1 = m_pos < n ? Valor_Hex(d[m_pos]) : -1;
                const int h2 = m_pos + 1 < n ? Valor_Hex(d[m_pos + 1]) : -1;
                if (h1 >= 0 && h2 >= 0) {
                    // For \'e9 the byte is 14 * 16 + 9 = 233.
                    t.Datos = QByteArray(1, char(h1 * 16 + h2));
                    m_pos += 2;
                } else if (h1 >= 0) {
                    // In \'4z the 4 is consumed as part of the broken escape, and z begins the
                    // next token.
                    ++m_pos;
                }
            } else if (s == '\r' || s == '\n') {
                // Of a \r\n pair only the \r is taken here; the next call skips the \n, so one
                // break gives one par.
                t.Tipo = tTokenRtf::Palabra;  // backslash before a line end means \par
                t.Nombre = "par";
            }
            return t;
        }
        t.Tipo = tTokenRtf::Palabra;
        const qsizetype inicio = m_pos;
        while (m_pos < n && Es_Letra(d[m_pos])) ++m_pos;
        t.Nombre = m_rtf.mid(inicio, qMin<qsizetype>(m_pos - inicio, Longitud_Maxima_Nombre));
        bool negativo = false;
        // A minus belongs to the word only before a digit: \li-5 has the parameter -5, while
        // \par-x is par followed by the text "-x".
        if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && Es_Digito(d[m_pos + 1])) {
            negativo = true;
            ++m_pos;
        }
        if (m_pos < n && Es_Digito(d[m_pos])) {
            qint64 v = 0;
            while (m_pos < n && Es_Digito(d[m_pos])) {
                // Further digits are consumed but not added, so v stays below 100,000,000,000 and
                // cannot overflow before the clamp.
                if (v < 10000000000LL) v = v * 10 + (d[m_pos] - '0');
                ++m_pos;
            }
            if (negativo) v = -v;
            t.Tiene_Parametro = true;
            t.Parametro = int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
        }
        if (m_pos < n && d[m_pos] == ' ') ++m_pos;  // the delimiting space belongs to the word
        if (t.Nombre == "bin" && t.Tiene_Parametro) {
            // Must follow the skipping of the space, which would otherwise count as the first data
            // byte. A negative count takes nothing.
            const qsizetype cuantos = std::clamp<qsizetype>(t.Parametro, 0, n - m_pos);
            t.Tipo = tTokenRtf::Binario;
            t.Datos = m_rtf.mid(m_pos, cuantos);
            m_pos += cuantos;
        }
        return t;
    }
    t.Tipo = tTokenRtf::Texto;
    const qsizetype inicio = m_pos;
    // A run also ends at a line end, so text over two lines comes as two tokens.
    while (m_pos < n && d[m_pos] != '\\' && d[m_pos] != '{' && d[m_pos] != '}' && d[m_pos] != '\r' &&
           d[m_pos] != '\n')
        ++m_pos;
    t.Datos = m_rtf.mid(inicio, m_pos - inicio);
    return t;
}
