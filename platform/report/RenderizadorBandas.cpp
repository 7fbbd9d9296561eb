// The band renderer: pages of a grid-like source.
#include "platform/report/RenderizadorBandas.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <deque>

namespace {
constexpr QRgb GRIS_CABECERA = 0xFFE4E4E4;
constexpr QRgb GRIS_GRUPO = 0xFFF0F0F0;
constexpr QRgb GRIS_LINEA = 0xFFC8C8C8;
// In tenths of a millimetre and taken on both sides: measuring a column adds 24 to its text, and
// wrapping and placing a cell take the same 24 off again. The measuring and the placing code must
// keep agreeing on it.
constexpr int RELLENO = 12;      // space around a cell's text
constexpr int SANGRIA = 40;      // per grouping level
constexpr int MAX_LINEAS_CELDA = 12;  // the lines a wrapped cell may take
}  // namespace

// Settles the paper and one set of column widths that every page then shares. Measured widths go
// into the renderer's own m_diseno, not into the caller's design.
tRenderizadorBandas::tRenderizadorBandas(tFuenteInforme& Fuente, const tDisenoInforme& Diseno, tInforme& Informe)
    : m_fuente(Fuente), m_diseno(Diseno) {
    // Must come before the widths are shared out below: it fills the design's content and least
    // widths when they don't match the source's columns.
    const int total = Ancho_Contenido_Informe(m_fuente, m_diseno);
    const int margenes = m_diseno.Margen_Izquierdo() + m_diseno.Margen_Derecho();
    // A defined page decides the paper by itself. Otherwise the sheet is turned to landscape when
    // the content is wider than an A4 portrait less its margins: with margins of 100 on each side,
    // from 1901 on.
    if (m_diseno.Pagina.Definida()) {
        m_ancho_papel = m_diseno.Pagina.Ancho;
        m_alto_papel = m_diseno.Pagina.Alto;
    } else if (total > 2100 - margenes && !m_diseno.Forzar_Vertical) {
        m_ancho_papel = 2970;
        m_alto_papel = 2100;
    }
    m_anchos = Repartir_Anchos_Informe(m_diseno.Anchos_Contenido, m_diseno.Anchos_Minimos, m_ancho_papel - margenes);
    Informe.Ancho_Papel = m_ancho_papel;
    Informe.Alto_Papel = m_alto_papel;
    if (Informe.Titulo.isEmpty()) Informe.Titulo = m_diseno.Titulo;
}

namespace {
// A device of 254 dots per inch measures in tenths of a millimetre.
const QImage& Medida() {
    // 10000 dots per metre are 254 per inch, so one dot is a tenth of a millimetre and font
    // measures need no conversion. Only the resolution matters; nothing is painted on this image.
    static const QImage medida = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(10000);
        i.setDotsPerMeterY(10000);
        return i;
    }();
    return medida;
}

// The measures of a page font, made once: a report measures every cell it places.
const QFontMetricsF& Medidas_Fuente(const tFuentePagina& F) {
    // A deque, because adding at its end leaves references to earlier entries valid, and callers
    // get a reference.
    static std::deque<std::pair<tFuentePagina, QFontMetricsF>> hechas;
    for (const auto& [fuente, medidas] : hechas)
        if (fuente == F) return medidas;
    // Up to 17 fonts are kept; one more empties the list and starts again. That ends every
    // reference handed out before, so use a result before asking for another font.
    if (hechas.size() > 16) hechas.clear();
    hechas.emplace_back(F, QFontMetricsF(Fuente_Qt(F, 254), &Medida()));
    return hechas.back().second;
}

tFuentePagina Variante(tFuentePagina F, bool Negrita, bool Cursiva) {
    F.Negrita = Negrita;
    F.Cursiva = Cursiva;
    return F;
}
}  // namespace

// Gives the width of the widest line of the text, rounded up, plus 2% and 4 units: a measure of
// 500 gives 514. An empty text gives 0, without the allowance.
int Ancho_Texto_Informe(const QString& Texto, const tFuentePagina& F) {
    if (Texto.isEmpty()) return 0;
    int ancho = 0;
    const QFontMetricsF& m = Medidas_Fuente(F);
    if (!Texto.contains(QLatin1Char('\n')))
        ancho = int(std::ceil(m.horizontalAdvance(Texto)));
    else
        for (const QString& linea : Texto.split(QLatin1Char('\n')))
            ancho = qMax(ancho, int(std::ceil(m.horizontalAdvance(linea))));
    // A printer lays the glyphs out at its own resolution: a little room keeps a text that fits
    // here from reaching the cell's edge there.
    return ancho + ancho / 50 + 4;
}

// Finds two widths for each column: the one that shows its texts unwrapped, and the least it may
// be squeezed to. Captions, the first rows and the report's totals each can raise them; ordinary
// cells raise only the first, which is why they are what wraps when room is short.
void Medir_Columnas_Informe(tFuenteInforme& Fuente, tDisenoInforme& Diseno) {
    const int n = Fuente.Columnas();
    const tFuentePagina datos = Diseno.Fuente_Datos;
    const tFuentePagina negrita = Variante(datos, true, false), cursiva = Variante(datos, false, true);
    QVector<int> contenido(n, 0), minimo(n, 0);
    for (int c = 0; c < n; ++c) {
        // A caption may wrap at its blanks: its longest word is the least it needs.
        const QString titulo = Fuente.Titulo_Columna(c);
        contenido[c] = Ancho_Texto_Informe(titulo, negrita);
        for (const QString& palabra : titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            minimo[c] = qMax(minimo[c], Ancho_Texto_Informe(palabra, negrita));
    }
    // Only the first rows are measured, to bound the work on a long source. A wider cell further
    // down doesn't widen its column; it wraps when placed.
    const int filas = qMin(Fuente.Filas(), MAX_FILAS_MEDIDAS);
    for (int f = 0; f < filas; ++f) {
        const tFuenteInforme::tTipoFila tipo = Fuente.Tipo_Fila(f);
        // A group's text runs across the whole table, so it says nothing about a single column.
        if (tipo == tFuenteInforme::tTipoFila::Grupo) continue;
        const bool pie = tipo == tFuenteInforme::tTipoFila::PieGrupo;
        for (int c = 0; c < n; ++c) {
            const int a = Ancho_Texto_Informe(Fuente.Texto_Celda(f, c), pie ? cursiva : datos);
            contenido[c] = qMax(contenido[c], a);
            // A group's summary is a total too: never cut.
            if (pie) minimo[c] = qMax(minimo[c], a);
        }
    }
    if (Fuente.Hay_Pie())
        for (int c = 0; c < n; ++c) {
            const int a = Ancho_Texto_Informe(Fuente.Texto_Pie(c), negrita);
            contenido[c] = qMax(contenido[c], a);
            minimo[c] = qMax(minimo[c], a);
        }
    for (int c = 0; c < n; ++c) {
        // Padding is added and 60 is the floor: a text of 20 gives 44, raised to 60, and one of
        // 100 gives 124.
        contenido[c] = qMax(60, contenido[c] + 2 * RELLENO);
        // Capped so that the least width doesn't pass the content width, which the sharing out
        // relies on.
        minimo[c] = qMin(contenido[c], qMax(60, minimo[c] + 2 * RELLENO));
    }
    Diseno.Anchos_Contenido = contenido;
    Diseno.Anchos_Minimos = minimo;
}

// Measures only when the stored widths don't match the number of columns. Widths of the right
// count are taken as they are, even if the source's texts have changed since; empty them to force
// a new measuring.
int Ancho_Contenido_Informe(tFuenteInforme& Fuente, tDisenoInforme& Diseno) {
    if (Diseno.Anchos_Contenido.size() != Fuente.Columnas() || Diseno.Anchos_Minimos.size() != Fuente.Columnas())
        Medir_Columnas_Informe(Fuente, Diseno);
    int total = 0;
    for (int a : Diseno.Anchos_Contenido) total += a;
    return total;
}

QVector<int> Repartir_Anchos_Informe(const QVector<int>& Contenido, const QVector<int>& Minimos, int Util) {
    QVector<int> r = Contenido;
    qint64 total = 0;
    for (int a : r) total += a;
    // When everything fits, the widths stay as measured and the table may end short of the right
    // margin; spare room is not shared out.
    if (total <= Util || r.isEmpty()) return r;
    const auto minimo = [&](int C) { return C < Minimos.size() ? qMin(Minimos[C], Contenido[C]) : qMin(60, Contenido[C]); };
    qint64 minimos = 0;
    for (int c = 0; c < r.size(); ++c) minimos += minimo(c);
    if (minimos >= Util) {
        // Not even the least widths fit: all of them give up room alike.
        qint64 suma = 0;
        for (int c = 0; c < r.size(); ++c) {
            // Each column gets its share of its least width: 100, 100 and 100 in a room of 200
            // give 66 each. The product is made in 64 bits to keep it from overflowing.
            r[c] = int(qint64(minimo(c)) * Util / qMax<qint64>(1, minimos));
            suma += r[c];
        }
        // The division rounds down, so the last column takes the remainder: in that example 2,
        // making it 68 and the sum exactly 200.
        r.back() += int(Util - suma);
        return r;
    }
    // The widest columns are cut down to a common width T, none below its least: the largest T
    // whose widths fit.
    const auto ancho = [&](int C, int T) { return qMin(Contenido[C], qMax(T, minimo(C))); };
    const auto suma_con = [&](int T) {
        qint64 s = 0;
        for (int c = 0; c < r.size(); ++c) s += ancho(c, T);
        return s;
    };
    // Binary search for T. The sum grows with T, and T = 0 is known to fit because the least
    // widths add up to less than the room. Contents of 200, 500 and 900 with least widths of 60 in
    // a room of 1000 give T = 400: 200 + 400 + 400.
    int bajo = 0, alto = *std::max_element(Contenido.begin(), Contenido.end());
    while (bajo < alto) {
        // Rounded up on purpose: with alto just one above bajo, rounding down would give bajo
        // again and the loop would not end.
        const int medio = bajo + (alto - bajo + 1) / 2;
        if (suma_con(medio) <= Util) bajo = medio;
        else alto = medio - 1;
    }
    qint64 suma = 0;
    for (int c = 0; c < r.size(); ++c) {
        r[c] = ancho(c, bajo);
        suma += r[c];
    }
    // What rounding leaves over goes to the columns that were cut, one unit each.
    for (int c = 0; c < r.size() && suma < Util; ++c)
        if (r[c] < Contenido[c]) {
            // One pass is enough: T + 1 did not fit, so less is left over than there are cut
            // columns. With a room of 1001 in the example above, the second column becomes 401.
            ++r[c];
            ++suma;
        }
    return r;
}

int tRenderizadorBandas::Alto_Texto(const tFuentePagina& F) const { return Alto_Texto_Informe(F); }

// Top of the footer's text, counted up from the paper's lower edge. On a height of 2970 with a
// distance of 100 and a text height of 40 it is 2830.
int tDisenoInforme::Y_Pie(int Alto) const {
    return Alto - (Pagina.Definida() ? Pagina.Pie : Margen) - Alto_Texto_Informe(Fuente_Bandas);
}

int Fin_Cuerpo_Informe(const tDisenoInforme& Diseno, int Alto) {
    // The footer's line is drawn 10 above its text, so this leaves 20 clear between the body and
    // that line.
    const int sobre_pie = Diseno.Y_Pie(Alto) - 30;
    // A defined page may also set a bottom margin; whichever limit is higher on the paper ends the
    // body.
    return Diseno.Pagina.Definida() ? qMin(sobre_pie, Alto - Diseno.Pagina.Inferior) : sobre_pie;
}

int Alto_Texto_Informe(const tFuentePagina& F) {
    // A device of 254 dots per inch measures in tenths of a millimetre.
    static QImage medida = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(10000);
        i.setDotsPerMeterY(10000);
        return i;
    }();
    return int(std::ceil(QFontMetricsF(Fuente_Qt(F, 254), &medida).height()));
}

int tRenderizadorBandas::Bandas_Pagina(tPaginaInforme& P, bool Primera) {
    return Bandas_Pagina_Informe(P, m_diseno, Primera);
}

// Places the header, the footer and, on the first page, the title, and returns the height at which
// the body starts. P needs its width and height set before, since the bands are placed from them.
int Bandas_Pagina_Informe(tPaginaInforme& P, const tDisenoInforme& Diseno, bool Primera) {
    const int m = Diseno.Margen_Izquierdo();
    const int ancho = P.Ancho - m - Diseno.Margen_Derecho();
    const quint16 fb = P.Indice_Fuente(Diseno.Fuente_Bandas);
    const int hb = Alto_Texto_Informe(Diseno.Fuente_Bandas);
    const auto banda = [&](const tTextosBanda& T, int Y) {
        const QRect r(m, Y, ancho, hb);
        const auto texto = [&](const QString& S, Qt::Alignment A) {
            if (S.isEmpty()) return;
            // The page macros begin with a bracket, so a text without one is not marked for
            // expansion.
            const quint8 marcas = S.contains(QLatin1Char('[')) ? tElementoInforme::Macros : 0;
            P.Texto(r, S, fb, A | Qt::AlignVCenter, 0xFF000000, marcas);
        };
        texto(T.Izquierda, Qt::AlignLeft);
        texto(T.Centro, Qt::AlignHCenter);
        texto(T.Derecha, Qt::AlignRight);
    };
    const int y_cabecera = Diseno.Y_Cabecera();
    banda(Diseno.Cabecera, y_cabecera);
    // The line lies 10 below the header's text and the body starts 30 below the line: a header at
    // 100 with a text height of 40 gives 150 and 180.
    P.Linea(QPoint(m, y_cabecera + hb + 10), QPoint(m + ancho, y_cabecera + hb + 10), 3);
    const int y_pie = Diseno.Y_Pie(P.Alto);
    P.Linea(QPoint(m, y_pie - 10), QPoint(m + ancho, y_pie - 10), 3);
    banda(Diseno.Pie, y_pie);
    // The body starts below the header's line, and not above a style's top margin.
    int y = y_cabecera + hb + 40;
    if (Diseno.Pagina.Definida()) y = qMax(y, Diseno.Pagina.Superior);
    if (Primera && !Diseno.Titulo.isEmpty()) {
        const int ht = Alto_Texto_Informe(Diseno.Fuente_Titulo) + 20;
        P.Texto(QRect(m, y, ancho, ht), Diseno.Titulo, P.Indice_Fuente(Diseno.Fuente_Titulo), Qt::AlignCenter);
        y += ht + 30;
    }
    return y;
}

// Counts the lines a text takes in a column of this width, padding included in Ancho. An empty
// text still counts as one, so that a blank row keeps its height.
int tRenderizadorBandas::Lineas_Celda(const QString& Texto, const tFuentePagina& F, int Ancho) const {
    if (Texto.isEmpty()) return 1;
    // A column squeezed to 24 or less has no room inside its padding; the floor keeps the wrapping
    // width positive.
    const int util = qMax(1, Ancho - 2 * RELLENO);
    // If the widest line fits, nothing wraps and only the text's own line breaks count, which
    // spares breaking up the paragraphs.
    if (Ancho_Texto_Informe(Texto, F) <= util) return int(Texto.count(QLatin1Char('\n'))) + 1;
    int lineas = 0;
    for (const QString& parrafo : Texto.split(QLatin1Char('\n'))) lineas += int(Partir_Lineas(parrafo, F, util).size());
    // A cell holds a paragraph, not a page: a text of more lines is cut at its foot.
    return qBound(1, lineas, MAX_LINEAS_CELDA);
}

// The tallest cell sets the height of the row: with a text height of 40, a cell of three lines
// makes it 3 * 40 + 24 = 144.
int tRenderizadorBandas::Alto_Celdas(const QStringList& Textos, const tFuentePagina& F) const {
    int lineas = 1;
    for (int c = 0; c < m_anchos.size() && c < Textos.size(); ++c) lineas = qMax(lineas, Lineas_Celda(Textos[c], F, m_anchos[c]));
    return lineas * Alto_Texto(F) + 2 * RELLENO;
}

// Alto is expected from Alto_Celdas with the same texts and font; otherwise the wrapped lines and
// the room given to them don't match.
void tRenderizadorBandas::Poner_Celdas(tPaginaInforme& P, const QStringList& Textos, int Y, int Alto, quint16 Fuente,
                                       const tFuentePagina& F) {
    int x = m_diseno.Margen_Izquierdo();
    // In a row of one line the texts are centred over its full height. In a taller row a short
    // cell gets only the first line's height, so that it stays level with the first line of its
    // wrapped neighbours.
    const bool una_linea = Alto <= Alto_Texto(F) + 2 * RELLENO;
    for (int c = 0; c < m_anchos.size(); ++c) {
        const QString t = c < Textos.size() ? Textos[c] : QString();
        if (!t.isEmpty()) {
            // The source decides only the horizontal alignment; the vertical one depends on
            // whether the cell wraps.
            const Qt::Alignment h = m_fuente.Alineacion_Columna(c) & Qt::AlignHorizontal_Mask;
            // The same width test as in Lineas_Celda, so a cell is wrapped here when its height
            // was counted for wrapping.
            const bool ajustar = Ancho_Texto_Informe(t, F) > m_anchos[c] - 2 * RELLENO || t.contains(QLatin1Char('\n'));
            if (ajustar)
                P.Texto(QRect(x + RELLENO, Y + RELLENO, m_anchos[c] - 2 * RELLENO, Alto - 2 * RELLENO), t, Fuente,
                        h | Qt::AlignTop, 0xFF000000, tElementoInforme::Ajustar);
            else
                P.Texto(QRect(x + RELLENO, una_linea ? Y : Y + RELLENO, m_anchos[c] - 2 * RELLENO,
                              una_linea ? Alto : Alto_Texto(F)),
                        t, Fuente, h | Qt::AlignVCenter);
        }
        x += m_anchos[c];
    }
}

int tRenderizadorBandas::Cabeceras_Columnas(tPaginaInforme& P, int Y) {
    if (m_anchos.isEmpty()) return Y;
    const tFuentePagina f = Variante(m_diseno.Fuente_Datos, true, false);
    const quint16 fi = P.Indice_Fuente(f);
    QStringList titulos;
    for (int c = 0; c < m_anchos.size(); ++c) titulos << m_fuente.Titulo_Columna(c);
    // A caption wraps in a narrowed column, so the header's height follows from the final widths.
    const int h = Alto_Celdas(titulos, f);
    int x = m_diseno.Margen_Izquierdo();
    int total = 0;
    for (int a : m_anchos) total += a;
    P.Caja(QRect(x, Y, total, h), GRIS_CABECERA, 2);
    // Starts at the second column: the box's border already draws the outer edges.
    for (int c = 1; c < m_anchos.size(); ++c) {
        x += m_anchos[c - 1];
        P.Linea(QPoint(x, Y), QPoint(x, Y + h), 2);
    }
    Poner_Celdas(P, titulos, Y, h, fi, f);
    return Y + h;
}

// Adds one page per call and returns false once the report is complete, so it is called until
// then. The next row, the page count and whether the totals are done carry over between calls. A
// source without rows still gets one page, with its column captions.
bool tRenderizadorBandas::Generar_Pagina(tInforme& Informe) {
    if (m_pie_hecho) return false;
    // Negative means not asked yet; the count is taken once and holds for all the pages.
    if (m_filas < 0) m_filas = m_fuente.Filas();
    tPaginaInforme p;
    p.Ancho = m_ancho_papel;
    p.Alto = m_alto_papel;
    int y = Bandas_Pagina(p, m_paginas == 0);
    y = Cabeceras_Columnas(p, y);
    const int limite = Fin_Cuerpo_Informe(m_diseno, m_alto_papel);
    const int m = m_diseno.Margen_Izquierdo();
    int total = 0;
    for (int a : m_anchos) total += a;
    const tFuentePagina datos = m_diseno.Fuente_Datos;
    const tFuentePagina negrita = Variante(datos, true, false), cursiva = Variante(datos, false, true);
    // Font indices belong to one page's list, so they are looked up anew for each page.
    const quint16 fd = p.Indice_Fuente(datos);
    const quint16 fg = p.Indice_Fuente(negrita), fp = p.Indice_Fuente(cursiva);
    const auto textos = [&](int Fila) {
        QStringList t;
        // A negative row stands for the report's totals.
        for (int c = 0; c < m_anchos.size(); ++c) t << (Fila < 0 ? m_fuente.Texto_Pie(c) : m_fuente.Texto_Celda(Fila, c));
        return t;
    };
    int en_pagina = 0;
    while (m_fila < m_filas) {
        const tFuenteInforme::tTipoFila tipo = m_fuente.Tipo_Fila(m_fila);
        QStringList celdas;
        QString grupo;
        int sangria = 0, h = 0;
        if (tipo == tFuenteInforme::tTipoFila::Grupo) {
            // Each level moves the box 40 to the right and narrows it by as much: level 2 starts
            // at 80. The height is counted with that narrower width.
            sangria = m_fuente.Nivel_Fila(m_fila) * SANGRIA;
            grupo = m_fuente.Texto_Grupo(m_fila);
            h = Lineas_Celda(grupo, negrita, total - sangria) * Alto_Texto(negrita) + 2 * RELLENO;
        } else {
            celdas = textos(m_fila);
            h = Alto_Celdas(celdas, tipo == tFuenteInforme::tTipoFila::PieGrupo ? cursiva : datos);
        }
        // Rows are not split: one that doesn't fit waits for the next page, where it is measured
        // again. The first row of a page is placed even if too tall; otherwise it would be put off
        // forever, adding pages without end.
        if (y + h > limite && en_pagina > 0) break;
        switch (tipo) {
            case tFuenteInforme::tTipoFila::Grupo: {
                p.Caja(QRect(m + sangria, y, total - sangria, h), GRIS_GRUPO, 0);
                const bool ajustar = h > Alto_Texto(negrita) + 2 * RELLENO;
                p.Texto(QRect(m + sangria + RELLENO, ajustar ? y + RELLENO : y, total - sangria - 2 * RELLENO,
                              ajustar ? h - 2 * RELLENO : h),
                        grupo, fg, Qt::AlignLeft | (ajustar ? Qt::AlignTop : Qt::AlignVCenter), 0xFF000000,
                        ajustar ? tElementoInforme::Ajustar : quint8(0));
                break;
            }
            case tFuenteInforme::tTipoFila::PieGrupo:
                p.Linea(QPoint(m, y), QPoint(m + total, y), 1, GRIS_LINEA);
                Poner_Celdas(p, celdas, y, h, fp, cursiva);
                break;
            case tFuenteInforme::tTipoFila::Registro:
                Poner_Celdas(p, celdas, y, h, fd, datos);
                p.Linea(QPoint(m, y + h), QPoint(m + total, y + h), 1, GRIS_LINEA);
                break;
        }
        y += h;
        ++m_fila;
        ++en_pagina;
    }
    if (m_fila >= m_filas) {
        if (!m_fuente.Hay_Pie()) {
            m_pie_hecho = true;
        } else {
            const QStringList pie = textos(-1);
            const int h = Alto_Celdas(pie, negrita);
            // The 20 are the gaps of 10 above and below the totals' line. Without room,
            // m_pie_hecho stays false and the next call makes a page with the totals alone, where
            // en_pagina is 0 and they are placed whatever their height.
            if (y + h + 20 <= limite || en_pagina == 0) {
                y += 10;
                p.Linea(QPoint(m, y), QPoint(m + total, y), 4);
                Poner_Celdas(p, pie, y + 10, h, fg, negrita);
                m_pie_hecho = true;
            }
        }
    }
    Informe.Anadir_Pagina(p);
    ++m_paginas;
    return true;
}
