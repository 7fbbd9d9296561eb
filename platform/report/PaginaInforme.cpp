// One page of a report: its items, their bytes and their painting.
#include "platform/report/PaginaInforme.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Sizes a page may have (tenths of a millimetre): from 1 cm up to 2 m a side.
constexpr int MIN_LADO = 100, MAX_LADO = 20000;
// Items lie on the page or close to it; anything far out is not a page of ours.
constexpr int MAX_COORD = 40000;

// A wrapped text taller than its cell: the lines that fit, the last of them ending in an ellipsis
// over what is left, so the reader sees there is more. An empty text when it all fits.
QString Cortar_Ajustado(const QString& Texto, const QFont& Fuente, const QFontMetricsF& Medidas,
                        QPaintDevice* Dispositivo, const QRectF& Rect) {
    QString texto = Texto;
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout capa(texto, Fuente, Dispositivo);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    capa.beginLayout();
    QStringList lineas;
    int inicio_ultima = 0;
    qreal alto = 0;
    bool cortado = false;
    for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
        l.setLineWidth(Rect.width());
        if (!lineas.isEmpty() && alto + l.height() > Rect.height()) {
            cortado = true;
            break;
        }
        alto += l.height();
        inicio_ultima = l.textStart();
        QString s = texto.mid(l.textStart(), l.textLength());
        while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar::LineSeparator)) s.chop(1);
        lineas << s;
    }
    capa.endLayout();
    if (!cortado) return QString();
    QString resto = texto.mid(inicio_ultima);
    resto.replace(QChar::LineSeparator, QLatin1Char(' '));
    // The rest with an ellipsis of its own: cut, it ends in the one elision puts there; whole
    // (a short last word), in this one. Either way the line says the text goes on.
    lineas.back() = Medidas.elidedText(resto + QChar(0x2026), Qt::ElideRight, Rect.width());
    return lineas.join(QLatin1Char('\n'));
}

void Poner_U8(QByteArray& B, quint8 V) { B.append(char(V)); }
void Poner_U16(QByteArray& B, quint16 V) {
    char c[2];
    qToLittleEndian(V, c);
    B.append(c, 2);
}
void Poner_U32(QByteArray& B, quint32 V) {
    char c[4];
    qToLittleEndian(V, c);
    B.append(c, 4);
}
void Poner_I32(QByteArray& B, qint32 V) { Poner_U32(B, quint32(V)); }
void Poner_Bytes(QByteArray& B, const QByteArray& D) {
    Poner_U32(B, quint32(D.size()));
    B.append(D);
}

// Reads from a block of bytes; every read fails (and stays failed) past the end.
class tLector {
   public:
    explicit tLector(const QByteArray& D) : m_d(D) {}
    bool Bien() const { return m_bien; }
    qsizetype Quedan() const { return m_d.size() - m_pos; }
    quint8 U8() { return Tomar(1) ? quint8(m_d[m_pos - 1]) : 0; }
    quint16 U16() { return Tomar(2) ? qFromLittleEndian<quint16>(m_d.constData() + m_pos - 2) : 0; }
    quint32 U32() { return Tomar(4) ? qFromLittleEndian<quint32>(m_d.constData() + m_pos - 4) : 0; }
    qint32 I32() { return qint32(U32()); }
    QByteArray Bytes() {
        const quint32 n = U32();
        if (!m_bien || qsizetype(n) > Quedan()) {
            m_bien = false;
            return {};
        }
        m_pos += n;
        return m_d.mid(m_pos - n, n);
    }
    void Fallo() { m_bien = false; }

   private:
    bool Tomar(qsizetype N) {
        if (!m_bien || Quedan() < N) {
            m_bien = false;
            return false;
        }
        m_pos += N;
        return true;
    }
    const QByteArray& m_d;
    qsizetype m_pos = 0;
    bool m_bien = true;
};

bool Coord_Valida(int V) { return V > -MAX_COORD && V < MAX_COORD; }
}  // namespace

quint16 tPaginaInforme::Indice_Fuente(const tFuentePagina& F) {
    for (int i = 0; i < Fuentes.size(); ++i)
        if (Fuentes.at(i) == F) return quint16(i);
    Fuentes.append(F);
    return quint16(Fuentes.size() - 1);
}

void tPaginaInforme::Texto(const QRect& R, const QString& T, quint16 Fuente, Qt::Alignment A, QRgb Color, quint8 Marcas) {
    tElementoInforme e;
    e.Tipo = tTipoElemento::Texto;
    e.Rect = R;
    e.Texto = T;
    e.Fuente = Fuente;
    e.Alineacion = quint16(A);
    e.Color = Color;
    e.Marcas = Marcas;
    Elementos.append(e);
}

void tPaginaInforme::Linea(const QPoint& A, const QPoint& B, quint16 Grosor, QRgb Color) {
    tElementoInforme e;
    e.Tipo = tTipoElemento::Linea;
    e.Rect = QRect(A, B);
    e.Grosor = Grosor;
    e.Color = Color;
    Elementos.append(e);
}

void tPaginaInforme::Caja(const QRect& R, QRgb Relleno, quint16 Grosor, QRgb Color) {
    tElementoInforme e;
    e.Tipo = tTipoElemento::Caja;
    e.Rect = R;
    e.Relleno = Relleno;
    e.Grosor = Grosor;
    e.Color = Color;
    Elementos.append(e);
}

void tPaginaInforme::Imagen(const QRect& R, const QImage& I) {
    tElementoInforme e;
    e.Tipo = tTipoElemento::Imagen;
    e.Rect = R;
    // Kept at no more than 300 dpi over its rectangle: finer than paper shows a photograph, and
    // a saved report of pictures then loads within the memory a page and a file are allowed.
    const double por_decima = 300.0 / 254.0;
    const QSize util(qMax(1, int(std::ceil(qAbs(R.width()) * por_decima))), qMax(1, int(std::ceil(qAbs(R.height()) * por_decima))));
    e.Imagen = I.width() > util.width() && I.height() > util.height()
                   ? I.scaled(util, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                   : I;
    Elementos.append(e);
}

QByteArray tPaginaInforme::Escribir() const {
    QByteArray b;
    b.reserve(64 + Elementos.size() * 48);
    Poner_I32(b, Ancho);
    Poner_I32(b, Alto);
    Poner_U16(b, quint16(Fuentes.size()));
    for (const tFuentePagina& f : Fuentes) {
        Poner_Bytes(b, f.Familia.toUtf8());
        Poner_U16(b, quint16(qRound(f.Puntos * 10)));
        Poner_U8(b, quint8((f.Negrita ? 1 : 0) | (f.Cursiva ? 2 : 0)));
    }
    Poner_U32(b, quint32(Elementos.size()));
    for (const tElementoInforme& e : Elementos) {
        Poner_U8(b, quint8(e.Tipo));
        Poner_I32(b, e.Rect.left());
        Poner_I32(b, e.Rect.top());
        Poner_I32(b, e.Rect.width());
        Poner_I32(b, e.Rect.height());
        Poner_U32(b, e.Color);
        switch (e.Tipo) {
            case tTipoElemento::Texto:
                Poner_U16(b, e.Alineacion);
                Poner_U16(b, e.Fuente);
                Poner_U8(b, e.Marcas);
                Poner_Bytes(b, e.Texto.toUtf8());
                break;
            case tTipoElemento::Linea: Poner_U16(b, e.Grosor); break;
            case tTipoElemento::Caja:
                Poner_U32(b, e.Relleno);
                Poner_U16(b, e.Grosor);
                break;
            case tTipoElemento::Imagen: {
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                e.Imagen.save(&buf, "PNG");
                Poner_Bytes(b, png);
                break;
            }
        }
    }
    return b;
}

bool tPaginaInforme::Leer(const QByteArray& Datos, qint64* Pixeles_Libres, QString* Motivo) {
    tLector l(Datos);
    tPaginaInforme p;
    qint64 pixeles = 0;
    p.Ancho = l.I32();
    p.Alto = l.I32();
    if (!l.Bien() || p.Ancho < MIN_LADO || p.Ancho > MAX_LADO || p.Alto < MIN_LADO || p.Alto > MAX_LADO) return false;
    const quint16 nf = l.U16();
    // The smallest font takes 7 bytes: a count is never larger than what is left allows.
    if (!l.Bien() || qsizetype(nf) * 7 > l.Quedan()) return false;
    for (int i = 0; i < nf && l.Bien(); ++i) {
        tFuentePagina f;
        const QByteArray fam = l.Bytes();
        if (fam.size() > 200) return false;
        f.Familia = QString::fromUtf8(fam);
        const quint16 decimas = l.U16();
        const quint8 estilo = l.U8();
        if (decimas < 10 || decimas > 2000 || estilo > 3) return false;
        f.Puntos = float(decimas) / 10;
        f.Negrita = estilo & 1;
        f.Cursiva = estilo & 2;
        p.Fuentes.append(f);
    }
    const quint32 n = l.U32();
    // The smallest item takes 23 bytes.
    if (!l.Bien() || qsizetype(n) * 23 > l.Quedan()) return false;
    p.Elementos.reserve(int(n));
    for (quint32 i = 0; i < n && l.Bien(); ++i) {
        tElementoInforme e;
        const quint8 tipo = l.U8();
        if (tipo < 1 || tipo > 4) return false;
        e.Tipo = tTipoElemento(tipo);
        const int x = l.I32(), y = l.I32(), w = l.I32(), h = l.I32();
        if (!Coord_Valida(x) || !Coord_Valida(y) || !Coord_Valida(w) || !Coord_Valida(h)) return false;
        e.Rect = QRect(x, y, w, h);
        e.Color = l.U32();
        switch (e.Tipo) {
            case tTipoElemento::Texto: {
                e.Alineacion = l.U16();
                e.Fuente = l.U16();
                e.Marcas = l.U8();
                if (e.Fuente >= p.Fuentes.size() && l.Bien()) return false;
                e.Texto = QString::fromUtf8(l.Bytes());
                break;
            }
            case tTipoElemento::Linea: e.Grosor = l.U16(); break;
            case tTipoElemento::Caja:
                e.Relleno = l.U32();
                e.Grosor = l.U16();
                break;
            case tTipoElemento::Imagen: {
                const QByteArray png = l.Bytes();
                if (!l.Bien()) return false;
                QBuffer buf;
                buf.setData(png);
                buf.open(QIODevice::ReadOnly);
                QImageReader r(&buf, "PNG");
                // A picture on a page is never larger than the page at print resolution.
                const QSize s = r.size();
                if (!s.isValid() || s.width() > 8000 || s.height() > 8000) return false;
                pixeles += qint64(s.width()) * s.height();
                if (pixeles > MAX_PIXELES_PAGINA) {
                    if (Motivo) *Motivo = QStringLiteral("the pictures of the page are larger than a page can hold");
                    return false;
                }
                if (Pixeles_Libres && pixeles > *Pixeles_Libres) {
                    if (Motivo) *Motivo = QStringLiteral("the pictures of the report are larger than the program can load");
                    return false;
                }
                if (!r.read(&e.Imagen)) return false;
                break;
            }
        }
        if (e.Grosor > 1000) return false;
        p.Elementos.append(e);
    }
    if (!l.Bien() || l.Quedan() != 0) return false;
    if (Pixeles_Libres) *Pixeles_Libres -= pixeles;
    *this = std::move(p);
    return true;
}

QString Expandir_Macros(const QString& Texto, int Numero, int Total) {
    QString t = Texto;
    t.replace(QLatin1String("[Page # of Pages #]"), QStringLiteral(" %1 of %2").arg(Numero).arg(Total));
    t.replace(QLatin1String("[Pages #]"), QString::number(Total));
    t.replace(QLatin1String("[Page #]"), QString::number(Numero));
    return t;
}

QFont Fuente_Qt(const tFuentePagina& F, double Dpi_Dispositivo) {
    QFont f(F.Familia.isEmpty() ? QStringLiteral("Liberation Sans") : F.Familia);
    // Items are placed in tenths of a millimetre (254 per inch) and the painter is scaled to the
    // device: the font is sized so that after that scale it has its size in points.
    f.setPointSizeF(double(F.Puntos) * 254.0 / Dpi_Dispositivo);
    f.setBold(F.Negrita);
    f.setItalic(F.Cursiva);
    // The same layout on screen, paper and PDF: no hinting that would move glyphs to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void tPaginaInforme::Pintar(QPainter& P, double Escala, int Numero, int Total) const {
    P.save();
    P.scale(Escala, Escala);
    P.setRenderHint(QPainter::Antialiasing, true);
    P.setRenderHint(QPainter::TextAntialiasing, true);
    const double dpi = P.device() ? P.device()->logicalDpiY() : 96.0;
    std::vector<QFont> fuentes;
    std::vector<QFontMetricsF> medidas;
    fuentes.reserve(size_t(Fuentes.size()));
    medidas.reserve(size_t(Fuentes.size()));
    for (const tFuentePagina& f : Fuentes) {
        fuentes.push_back(Fuente_Qt(f, dpi));
        medidas.emplace_back(fuentes.back(), P.device());
    }
    for (const tElementoInforme& e : Elementos) {
        switch (e.Tipo) {
            case tTipoElemento::Texto: {
                if (e.Fuente < fuentes.size()) P.setFont(fuentes[e.Fuente]);
                P.setPen(QColor::fromRgba(e.Color));
                const QString t = (e.Marcas & tElementoInforme::Macros) ? Expandir_Macros(e.Texto, Numero, Total) : e.Texto;
                int banderas = int(e.Alineacion);
                if (e.Marcas & tElementoInforme::Ajustar) banderas |= Qt::TextWordWrap;
                // A text that fits its rectangle needs no clipping (which costs much in a PDF file).
                const bool cabe = !(e.Marcas & tElementoInforme::Ajustar) && e.Fuente < medidas.size() &&
                                  medidas[e.Fuente].horizontalAdvance(t) * Escala <= e.Rect.width() * Escala - 1;
                if ((e.Marcas & tElementoInforme::SinRecorte) || cabe) {
                    P.drawText(e.Rect, banderas | Qt::TextDontClip, t);
                } else {
                    // A line cut at the cell's edge ends in an ellipsis, so the reader sees that
                    // there is more; a wrapped text cut at the cell's foot ends its last line so.
                    const bool linea = !(e.Marcas & tElementoInforme::Ajustar) && e.Fuente < medidas.size() &&
                                       !t.contains(QLatin1Char('\n'));
                    P.save();
                    P.setClipRect(e.Rect, Qt::IntersectClip);
                    QString cortado;
                    if ((e.Marcas & tElementoInforme::Ajustar) && e.Fuente < medidas.size())
                        cortado = Cortar_Ajustado(t, fuentes[e.Fuente], medidas[e.Fuente], P.device(), e.Rect);
                    if (!cortado.isEmpty())
                        P.drawText(e.Rect, banderas & ~int(Qt::TextWordWrap), cortado);
                    else
                        P.drawText(e.Rect, banderas,
                                   linea ? medidas[e.Fuente].elidedText(t, Qt::ElideRight, e.Rect.width()) : t);
                    P.restore();
                }
                break;
            }
            case tTipoElemento::Linea:
                P.setPen(QPen(QColor::fromRgba(e.Color), e.Grosor));
                P.drawLine(e.Rect.topLeft(), e.Rect.topLeft() + QPoint(e.Rect.width(), e.Rect.height()));
                break;
            case tTipoElemento::Caja:
                if (qAlpha(e.Relleno)) P.fillRect(e.Rect, QColor::fromRgba(e.Relleno));
                if (e.Grosor) {
                    P.setPen(QPen(QColor::fromRgba(e.Color), e.Grosor));
                    P.setBrush(Qt::NoBrush);
                    P.drawRect(e.Rect);
                }
                break;
            case tTipoElemento::Imagen: P.drawImage(e.Rect, e.Imagen); break;
        }
    }
    P.restore();
}

QVector<QStringList> tPaginaInforme::Lineas_Texto(int Numero, int Total) const {
    // Items whose tops meet share a line; a text's place on its line is its left edge.
    std::map<int, std::vector<std::pair<int, QString>>> lineas;
    for (const tElementoInforme& e : Elementos) {
        if (e.Tipo != tTipoElemento::Texto) continue;
        const QString t = (e.Marcas & tElementoInforme::Macros) ? Expandir_Macros(e.Texto, Numero, Total) : e.Texto;
        lineas[e.Rect.top()].emplace_back(e.Rect.left(), t);
    }
    QVector<QStringList> r;
    for (auto& [y, celdas] : lineas) {
        Q_UNUSED(y);
        std::stable_sort(celdas.begin(), celdas.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
        QStringList l;
        for (const auto& c : celdas) l << c.second;
        r.append(l);
    }
    return r;
}

namespace {
// A device of 254 dots per inch measures in tenths of a millimetre.
QImage& Medida() {
    static QImage i = [] {
        QImage m(4, 4, QImage::Format_RGB32);
        m.setDotsPerMeterX(10000);
        m.setDotsPerMeterY(10000);
        return m;
    }();
    return i;
}
}  // namespace

int Alto_Linea(const tFuentePagina& F) { return int(std::ceil(QFontMetricsF(Fuente_Qt(F, 254), &Medida()).height())); }

QStringList Partir_Lineas(const QString& Parrafo, const tFuentePagina& F, int Ancho) {
    if (Parrafo.isEmpty()) return {QString()};
    QTextLayout l(Parrafo, Fuente_Qt(F, 254), &Medida());
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.setTextOption(o);
    QStringList r;
    l.beginLayout();
    for (QTextLine t = l.createLine(); t.isValid(); t = l.createLine()) {
        t.setLineWidth(Ancho);
        QString s = Parrafo.mid(t.textStart(), t.textLength());
        while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
        r << s;
    }
    l.endLayout();
    if (r.isEmpty()) r << QString();
    return r;
}
