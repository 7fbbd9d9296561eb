/*
 * Adds an outline and page thumbnails to a finished PDF by appending an incremental update,
 * leaving the existing bytes as they are. The reader first collects object offsets, trailer,
 * catalogue and page objects from the file. New objects are then numbered from the trailer's /Size
 * upwards, while changed pages and the catalogue are written again under their old numbers, which
 * makes the later copy count. Everything is gathered by number before any of it is written, and
 * the caller's array is replaced only at the very end, so an error leaves it untouched.
 */
#include "platform/richtext/ComplementosPdf.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QVector>

namespace {

// Reads just enough of a PDF to extend it: a classic cross-reference table and uncompressed
// dictionaries. It keeps a reference to the bytes, so they must outlive it and stay unchanged
// while it is in use. Leer must succeed before the other values mean anything.
class tLectorPdf {
   public:
    explicit tLectorPdf(const QByteArray& Pdf) : m_pdf(Pdf) {}

    bool Leer(QString* Error) {
        // The last startxref belongs to the newest state of the file. The one section it points to
        // supplies all the offsets, so it has to list the catalogue and the pages.
        const int sx = m_pdf.lastIndexOf("startxref");
        if (sx < 0) return Fallo(Error, QStringLiteral("the file has no cross-reference table"));
        int i = sx + 9;
        m_xref = Numero(i);
        if (m_xref <= 0 || m_xref >= m_pdf.size() || !m_pdf.mid(m_xref, 4).startsWith("xref"))
            return Fallo(Error, QStringLiteral("the file's cross-reference is a stream, not a table"));
        i = m_xref + 4;
        // Subsections "first count", then 20-byte entries.
        for (;;) {
            Saltar_Blancos(i);
            if (m_pdf.mid(i, 7) == "trailer") break;
            const qint64 primero = Numero(i), cuantos = Numero(i);
            if (primero < 0 || cuantos < 0) return Fallo(Error, QStringLiteral("the cross-reference table is damaged"));
            Saltar_Blancos(i);
            for (qint64 k = 0; k < cuantos; ++k, i += 20) {
                // An entry is a ten-digit offset, a space, a five-digit generation, a space and
                // the letter at index 17. Only those 18 bytes are required, so the line end of the
                // last entry may be missing.
                if (i + 18 > m_pdf.size()) return Fallo(Error, QStringLiteral("the cross-reference table is cut short"));
                // Entries marked 'f' are free numbers and have no object to find. Numbers run on
                // from the subsection's first: with "3 2" the entries are objects 3 and 4.
                if (m_pdf.at(i + 17) == 'n') m_objetos.insert(int(primero + k), m_pdf.mid(i, 10).toLongLong());
            }
        }
        const int t = m_pdf.indexOf("<<", i);
        if (t < 0) return Fallo(Error, QStringLiteral("the file has no trailer"));
        m_trailer = Diccionario(t);
        m_tamano = Entero(m_trailer, "/Size");
        m_raiz = Referencia(m_trailer, "/Root");
        // /Info is optional: it stays -1 when absent, and the new trailer then leaves it out.
        m_info = Referencia(m_trailer, "/Info");
        if (m_tamano <= 0 || m_raiz <= 0) return Fallo(Error, QStringLiteral("the trailer names no catalogue"));
        m_catalogo = Diccionario_Objeto(m_raiz);
        const int paginas = Referencia(m_catalogo, "/Pages");
        if (paginas <= 0) return Fallo(Error, QStringLiteral("the catalogue names no pages"));
        Recorrer_Paginas(paginas, 0);
        if (m_paginas.isEmpty()) return Fallo(Error, QStringLiteral("the file has no pages"));
        return true;
    }

    int Tamano() const { return m_tamano; }
    int Raiz() const { return m_raiz; }
    int Info() const { return m_info; }
    qint64 Xref() const { return m_xref; }
    const QByteArray& Catalogo() const { return m_catalogo; }
    const QVector<int>& Paginas() const { return m_paginas; }
    QByteArray Diccionario_Objeto(int Objeto) const {
        const qint64 o = m_objetos.value(Objeto, -1);
        if (o < 0 || o >= m_pdf.size()) return {};
        const int d = m_pdf.indexOf("<<", int(o));
        const int fin = m_pdf.indexOf("endobj", int(o));
        // An object that is not a dictionary has no "<<" before its "endobj"; without this test
        // the dictionary of the following object would be returned for it.
        if (d < 0 || (fin >= 0 && d > fin)) return {};
        return Diccionario(d);
    }
    QByteArray Trailer() const { return m_trailer; }

    // The value after a key of a dictionary: a reference "n 0 R" (its object number) or a number.
    static int Referencia(const QByteArray& Dic, const char* Clave) {
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+R"));
        const int k = Clave_En(Dic, Clave);
        if (k < 0) return -1;
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(Dic.mid(k, 40)));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Reads the first digits only, so it is meant for keys with a direct number: a reference "12 0
    // R" would also give 12.
    static int Entero(const QByteArray& Dic, const char* Clave) {
        static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)"));
        const int k = Clave_En(Dic, Clave);
        if (k < 0) return -1;
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(Dic.mid(k, 40)));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // Where the value of a key starts; -1 without the key. A key is a name followed by a
    // delimiter ("/Pages" is not "/PagesX").
    static int Clave_En(const QByteArray& Dic, const char* Clave) {
        const QByteArray c(Clave);
        for (int k = Dic.indexOf(c); k >= 0; k = Dic.indexOf(c, k + 1)) {
            const int f = k + c.size();
            if (f >= Dic.size()) return -1;
            const char s = Dic.at(f);
            if (s == ' ' || s == '\n' || s == '\r' || s == '\t' || s == '/' || s == '[' || s == '<' || s == '(') return f;
        }
        return -1;
    }
    // The numbers of the references in an array value ("[3 0 R 5 0 R]").
    static QVector<int> Referencias(const QByteArray& Dic, const char* Clave) {
        QVector<int> r;
        const int k = Clave_En(Dic, Clave);
        if (k < 0) return r;
        const int a = Dic.indexOf('[', k), b = Dic.indexOf(']', k);
        if (a < 0 || b < a) return r;
        static const QRegularExpression re(QStringLiteral("(\\d+)\\s+(\\d+)\\s+R"));
        auto it = re.globalMatch(QString::fromLatin1(Dic.mid(a + 1, b - a - 1)));
        while (it.hasNext()) r << it.next().captured(1).toInt();
        return r;
    }

   private:
    // Returns false so that a caller can report and leave in one statement; a null Error is
    // allowed.
    static bool Fallo(QString* Error, const QString& Texto) {
        if (Error) *Error = Texto;
        return false;
    }
    void Saltar_Blancos(int& I) const {
        while (I < m_pdf.size() && QByteArrayView(" \r\n\t").contains(m_pdf.at(I))) ++I;
    }
    qint64 Numero(int& I) const {
        Saltar_Blancos(I);
        const int inicio = I;
        while (I < m_pdf.size() && m_pdf.at(I) >= '0' && m_pdf.at(I) <= '9') ++I;
        return I > inicio ? m_pdf.mid(inicio, I - inicio).toLongLong() : -1;
    }
    // The dictionary that starts at Inicio ("<<"), nested dictionaries, strings and hex strings
    // passed over whole.
    QByteArray Diccionario(int Inicio) const {
        int nivel = 0;
        for (int i = Inicio; i + 1 < m_pdf.size(); ++i) {
            const char c = m_pdf.at(i);
            if (c == '(') {
                int parentesis = 1;
                for (++i; i < m_pdf.size() && parentesis > 0; ++i) {
                    // A backslash hides the next character, so "\)" does not close the string.
                    if (m_pdf.at(i) == '\\') ++i;
                    else if (m_pdf.at(i) == '(') ++parentesis;
                    else if (m_pdf.at(i) == ')') --parentesis;
                }
                // The inner loop ends one past the closing parenthesis and the outer loop advances
                // again; without the step back, the character after the string would be missed.
                --i;
            } else if (c == '<' && m_pdf.at(i + 1) == '<') {
                ++nivel;
                ++i;
            } else if (c == '>' && m_pdf.at(i + 1) == '>') {
                --nivel;
                ++i;
                if (nivel == 0) return m_pdf.mid(Inicio, i + 1 - Inicio);
            } else if (c == '<') {
                const int f = m_pdf.indexOf('>', i);
                if (f < 0) break;
                // Jumping to the end of the hex string keeps its '>' from being paired with a
                // following one: in "<AB>>>" the first '>' closes the string and the other two the
                // dictionary.
                i = f;
            }
        }
        return {};
    }
    void Recorrer_Paginas(int Objeto, int Profundidad) {
        // The depth limit ends the descent when /Kids leads back to a node above.
        if (Profundidad > 32) return;
        const QByteArray d = Diccionario_Objeto(Objeto);
        // A node with /Kids is a branch, any other readable dictionary a page. Children are
        // visited in array order, so m_paginas follows page order and its index is the zero-based
        // page number.
        if (Clave_En(d, "/Kids") >= 0) {
            for (int hijo : Referencias(d, "/Kids")) Recorrer_Paginas(hijo, Profundidad + 1);
        } else if (!d.isEmpty()) {
            m_paginas << Objeto;
        }
    }

    const QByteArray& m_pdf;
    QHash<int, qint64> m_objetos;
    qint64 m_xref = -1;
    QByteArray m_trailer, m_catalogo;
    int m_tamano = 0, m_raiz = -1, m_info = -1;
    QVector<int> m_paginas;
};

// A dictionary without some keys (and their values up to the next key), with an addition before
// its closing ">>". The keys removed here have simple values (a name, a reference, a number).
QByteArray Con_Claves(QByteArray Dic, const QList<QByteArray>& Quitar, const QByteArray& Anadir) {
    for (const QByteArray& clave : Quitar) {
        const int v = tLectorPdf::Clave_En(Dic, clave.constData());
        if (v < 0) continue;
        const int k = v - clave.size();
        int f = Dic.indexOf('/', v + 1);
        const int cierre = Dic.lastIndexOf(">>");
        if (f < 0 || f > cierre) f = cierre;
        Dic.remove(k, f - k);
    }
    // Searched for again because each removal has moved the closing brackets.
    const int cierre = Dic.lastIndexOf(">>");
    Dic.insert(cierre, Anadir);
    return Dic;
}

// A text string in UTF-16 with its byte order mark, as hexadecimal: any character survives.
QByteArray Texto_Pdf(const QString& Texto) {
    QByteArray r("<FEFF");
    for (QChar c : Texto) r += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return r + '>';
}

// Fixed notation, as PDF numbers have no exponent form.
QByteArray Real(qreal V) { return QByteArray::number(V, 'f', 2); }

// A node of the outline tree. Its links are PDF object numbers, not indexes, with 0 for none;
// Entrada is the index of its entry, -1 for the root.
struct tNodo {
    int Objeto = 0, Padre = 0, Anterior = 0, Siguiente = 0, Primero = 0, Ultimo = 0, Descendientes = 0, Nivel = 0;
    int Entrada = -1;
};

}  // namespace

bool Anadir_Esquema_Miniaturas_Pdf(QByteArray& Pdf, const QList<tEntradaEsquemaPdf>& Entradas,
                                   const QList<QImage>& Miniaturas, QString* Error) {
    if (Entradas.isEmpty() && Miniaturas.isEmpty()) return true;
    tLectorPdf lector(Pdf);
    if (!lector.Leer(Error)) return false;
    const QVector<int>& paginas = lector.Paginas();
    // Checked before anything is built, because the page index is used below without a further
    // test. Surplus thumbnails, by contrast, are simply ignored.
    for (const tEntradaEsquemaPdf& e : Entradas)
        if (e.Pagina < 0 || e.Pagina >= paginas.size()) {
            if (Error) *Error = QStringLiteral("a heading lies on page %1 of %2").arg(e.Pagina + 1).arg(paginas.size());
            return false;
        }

    // /Size is one more than the highest object number in use, so it is the first free one.
    int siguiente = lector.Tamano();
    // Sorted by number, which the cross-reference section needs to form its runs.
    QMap<int, QByteArray> objetos;  // number -> the object's body (between "obj" and "endobj")

    // The outline: a root, then one node per entry; each entry's parent is the nearest entry
    // above it of a lower level (a level skipped is no level at all).
    int raiz_esquema = 0;
    if (!Entradas.isEmpty()) {
        raiz_esquema = siguiente++;
        // Given its full size at once, so the references n and padre stay valid in the loop.
        QVector<tNodo> nodos(Entradas.size() + 1);
        nodos[0].Objeto = raiz_esquema;
        nodos[0].Nivel = -1;
        // The indexes of the open branch from the root down. The root's level of -1 is below any
        // entry's, so it is never removed and the stack is never empty.
        QVector<int> pila{0};
        for (int i = 0; i < Entradas.size(); ++i) {
            tNodo& n = nodos[i + 1];
            n.Objeto = siguiente++;
            n.Entrada = i;
            n.Nivel = qMax(0, Entradas[i].Nivel);
            while (nodos[pila.last()].Nivel >= n.Nivel) pila.removeLast();
            // For levels 0, 2, 1 the second entry goes under the first; the third removes the
            // second from the stack and also goes under the first, as its sibling.
            tNodo& padre = nodos[pila.last()];
            n.Padre = padre.Objeto;
            if (padre.Ultimo) {
                n.Anterior = padre.Ultimo;
                for (tNodo& h : nodos)
                    if (h.Objeto == padre.Ultimo) h.Siguiente = n.Objeto;
            } else {
                padre.Primero = n.Objeto;
            }
            padre.Ultimo = n.Objeto;
            // The stack now holds exactly the ancestors of the new node, so each /Count includes
            // descendants of every depth. A positive count shows the branch open.
            for (int p : pila) ++nodos[p].Descendientes;  // every item stays open
            pila << i + 1;
        }
        QHash<int, QByteArray> alturas;  // page object -> its height in points
        for (const tNodo& n : nodos) {
            QByteArray d;
            if (n.Entrada < 0) {
                d = "<<\n/Type /Outlines\n/First " + QByteArray::number(n.Primero) + " 0 R\n/Last " +
                    QByteArray::number(n.Ultimo) + " 0 R\n/Count " + QByteArray::number(n.Descendientes) + "\n>>";
            } else {
                const tEntradaEsquemaPdf& e = Entradas[n.Entrada];
                const int pagina = paginas[e.Pagina];
                // The height of A4 in points, used when the page's own dictionary has no
                // /MediaBox, which may be inherited from its parents.
                qreal alto = 842;
                const QByteArray dp = lector.Diccionario_Objeto(pagina);
                const int mb = tLectorPdf::Clave_En(dp, "/MediaBox");
                if (mb >= 0) {
                    const int a = dp.indexOf('[', mb), b = dp.indexOf(']', mb);
                    const QList<QByteArray> v = dp.mid(a + 1, b - a - 1).simplified().split(' ');
                    if (v.size() == 4) alto = v[3].toDouble() - v[1].toDouble();
                }
                d = "<<\n/Title " + Texto_Pdf(e.Titulo) + "\n/Parent " + QByteArray::number(n.Padre) + " 0 R\n";
                if (n.Anterior) d += "/Prev " + QByteArray::number(n.Anterior) + " 0 R\n";
                if (n.Siguiente) d += "/Next " + QByteArray::number(n.Siguiente) + " 0 R\n";
                if (n.Primero)
                    d += "/First " + QByteArray::number(n.Primero) + " 0 R\n/Last " + QByteArray::number(n.Ultimo) +
                         " 0 R\n/Count " + QByteArray::number(n.Descendientes) + "\n";
                // PDF measures upwards from the bottom: a heading 100 below the top of a page 842
                // high gets 742.00. The value is kept within the page, and null leaves the
                // reader's zoom as it is.
                d += "/Dest [" + QByteArray::number(pagina) + " 0 R /XYZ 0 " + Real(qBound<qreal>(0, alto - e.Arriba, alto)) +
                     " null]\n>>";
            }
            objetos.insert(n.Objeto, d);
        }
    }

    // The thumbnails: RGB pictures, deflated, each named by its page.
    QHash<int, int> miniatura_de;  // page object -> thumbnail object
    // Picture i belongs to page i. A null picture leaves its page without a new thumbnail and its
    // object unwritten.
    for (int i = 0; i < Miniaturas.size() && i < paginas.size(); ++i) {
        if (Miniaturas[i].isNull()) continue;
        const QImage img = Miniaturas[i].convertToFormat(QImage::Format_RGB888);
        QByteArray pixeles;
        pixeles.reserve(img.width() * img.height() * 3);
        // Copied line by line because QImage pads its lines to multiples of four bytes, while the
        // PDF expects them without gaps: 5 pixels are 15 bytes in a line of 16.
        for (int y = 0; y < img.height(); ++y)
            pixeles.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 3);
        // qCompress gives the zlib stream after four bytes of its own (the length).
        const QByteArray zlib = qCompress(pixeles, 9).mid(4);
        const int n = siguiente++;
        miniatura_de.insert(paginas[i], n);
        objetos.insert(n, "<<\n/Width " + QByteArray::number(img.width()) + "\n/Height " + QByteArray::number(img.height()) +
                              "\n/ColorSpace /DeviceRGB\n/BitsPerComponent 8\n/Filter /FlateDecode\n/Length " +
                              QByteArray::number(zlib.size()) + "\n>>\nstream\n" + zlib + "\nendstream");
    }
    // The page is written again with its old number, so references to it remain valid and the rest
    // of its dictionary is kept.
    for (auto it = miniatura_de.cbegin(); it != miniatura_de.cend(); ++it)
        objetos.insert(it.key(), Con_Claves(lector.Diccionario_Objeto(it.key()), {"/Thumb"},
                                            "/Thumb " + QByteArray::number(it.value()) + " 0 R\n"));
    // Without entries the catalogue is not rewritten, and an outline the file already has stays in
    // force.
    if (raiz_esquema)
        objetos.insert(lector.Raiz(), Con_Claves(lector.Catalogo(), {"/Outlines", "/PageMode"},
                                                 "/Outlines " + QByteArray::number(raiz_esquema) +
                                                     " 0 R\n/PageMode /UseOutlines\n"));

    // The update: the objects, a cross-reference section of one subsection per run of numbers,
    // and a trailer that points back to the original section.
    QByteArray r = Pdf;
    if (!r.endsWith('\n')) r += '\n';
    QMap<int, qint64> posiciones;
    for (auto it = objetos.cbegin(); it != objetos.cend(); ++it) {
        // Offsets count from the start of the whole file, so each is taken from the array's size
        // just before its object is appended.
        posiciones.insert(it.key(), r.size());
        r += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const qint64 xref = r.size();
    r += "xref\n";
    // One subsection per unbroken run: objects 3, 7 and 8 give "3 1" with one entry and "7 2" with
    // two.
    for (auto it = posiciones.cbegin(); it != posiciones.cend();) {
        auto fin = it;
        int n = 0;
        while (fin != posiciones.cend() && fin.key() == it.key() + n) {
            ++fin;
            ++n;
        }
        r += QByteArray::number(it.key()) + ' ' + QByteArray::number(n) + '\n';
        // Each entry must be exactly 20 bytes, ten for the offset and ten for the rest, because
        // readers, Leer included, step through them by that length.
        for (; it != fin; ++it) r += QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    }
    // siguiente has passed every number handed out, so it is the new /Size.
    r += "trailer\n<<\n/Size " + QByteArray::number(siguiente) + "\n/Root " + QByteArray::number(lector.Raiz()) + " 0 R\n";
    if (lector.Info() > 0) r += "/Info " + QByteArray::number(lector.Info()) + " 0 R\n";
    const QByteArray trailer = lector.Trailer();
    const int id = tLectorPdf::Clave_En(trailer, "/ID");
    // The file's identifier, when there is one, is carried over unchanged, since readers take the
    // newest trailer.
    if (id >= 0) {
        const int a = trailer.indexOf('[', id), b = trailer.indexOf(']', id);
        if (a >= 0 && b > a) r += "/ID " + trailer.mid(a, b - a + 1) + '\n';
    }
    // /Prev leads readers to the earlier section for all the objects not written again here.
    r += "/Prev " + QByteArray::number(lector.Xref()) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    Pdf = r;
    return true;
}
