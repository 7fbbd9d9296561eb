// The band renderer: pages of a grid-like source.
#include "platform/report/RenderizadorBandas.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace {
constexpr QRgb GRIS_CABECERA = 0xFFE4E4E4;
constexpr QRgb GRIS_GRUPO = 0xFFF0F0F0;
constexpr QRgb GRIS_LINEA = 0xFFC8C8C8;
constexpr int RELLENO = 12;      // space around a cell's text
constexpr int SANGRIA = 40;      // per grouping level

// Screen pixels (96 per inch) to tenths of a millimetre.
int Decimas_De_Pixeles(int Px) { return int(std::lround(Px * 254.0 / 96.0)); }
}  // namespace

tRenderizadorBandas::tRenderizadorBandas(tFuenteInforme& Fuente, const tDisenoInforme& Diseno, tInforme& Informe)
    : m_fuente(Fuente), m_diseno(Diseno) {
    int total = 0;
    for (int c = 0; c < m_fuente.Columnas(); ++c) {
        m_anchos << qMax(60, Decimas_De_Pixeles(m_fuente.Ancho_Columna(c)));
        total += m_anchos.back();
    }
    const int margenes = m_diseno.Margen_Izquierdo() + m_diseno.Margen_Derecho();
    if (m_diseno.Pagina.Definida()) {
        m_ancho_papel = m_diseno.Pagina.Ancho;
        m_alto_papel = m_diseno.Pagina.Alto;
    } else if (total > 2100 - margenes && !m_diseno.Forzar_Vertical) {
        m_ancho_papel = 2970;
        m_alto_papel = 2100;
    }
    const int util = m_ancho_papel - margenes;
    if (total > util) {
        // Shrunk to the page: every column keeps its share of the width.
        int suma = 0;
        for (int& a : m_anchos) {
            a = int(qint64(a) * util / total);
            suma += a;
        }
        if (!m_anchos.isEmpty()) m_anchos.back() += util - suma;
    }
    Informe.Ancho_Papel = m_ancho_papel;
    Informe.Alto_Papel = m_alto_papel;
    if (Informe.Titulo.isEmpty()) Informe.Titulo = m_diseno.Titulo;
}

int tRenderizadorBandas::Alto_Texto(const tFuentePagina& F) const { return Alto_Texto_Informe(F); }

int tDisenoInforme::Y_Pie(int Alto) const {
    return Alto - (Pagina.Definida() ? Pagina.Pie : Margen) - Alto_Texto_Informe(Fuente_Bandas);
}

int Fin_Cuerpo_Informe(const tDisenoInforme& Diseno, int Alto) {
    const int sobre_pie = Diseno.Y_Pie(Alto) - 30;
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

int Bandas_Pagina_Informe(tPaginaInforme& P, const tDisenoInforme& Diseno, bool Primera) {
    const int m = Diseno.Margen_Izquierdo();
    const int ancho = P.Ancho - m - Diseno.Margen_Derecho();
    const quint16 fb = P.Indice_Fuente(Diseno.Fuente_Bandas);
    const int hb = Alto_Texto_Informe(Diseno.Fuente_Bandas);
    const auto banda = [&](const tTextosBanda& T, int Y) {
        const QRect r(m, Y, ancho, hb);
        const auto texto = [&](const QString& S, Qt::Alignment A) {
            if (S.isEmpty()) return;
            const quint8 marcas = S.contains(QLatin1Char('[')) ? tElementoInforme::Macros : 0;
            P.Texto(r, S, fb, A | Qt::AlignVCenter, 0xFF000000, marcas);
        };
        texto(T.Izquierda, Qt::AlignLeft);
        texto(T.Centro, Qt::AlignHCenter);
        texto(T.Derecha, Qt::AlignRight);
    };
    const int y_cabecera = Diseno.Y_Cabecera();
    banda(Diseno.Cabecera, y_cabecera);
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

int tRenderizadorBandas::Cabeceras_Columnas(tPaginaInforme& P, int Y) {
    if (m_anchos.isEmpty()) return Y;
    tFuentePagina f = m_diseno.Fuente_Datos;
    f.Negrita = true;
    const quint16 fi = P.Indice_Fuente(f);
    const int h = Alto_Texto(f) + 2 * RELLENO;
    int x = m_diseno.Margen_Izquierdo();
    int total = 0;
    for (int a : m_anchos) total += a;
    P.Caja(QRect(x, Y, total, h), GRIS_CABECERA, 2);
    for (int c = 0; c < m_anchos.size(); ++c) {
        const QRect r(x, Y, m_anchos[c], h);
        P.Texto(r.adjusted(RELLENO, 0, -RELLENO, 0), m_fuente.Titulo_Columna(c), fi,
                (m_fuente.Alineacion_Columna(c) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        if (c > 0) P.Linea(QPoint(x, Y), QPoint(x, Y + h), 2);
        x += m_anchos[c];
    }
    return Y + h;
}

bool tRenderizadorBandas::Generar_Pagina(tInforme& Informe) {
    if (m_pie_hecho) return false;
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
    const quint16 fd = p.Indice_Fuente(m_diseno.Fuente_Datos);
    tFuentePagina negrita = m_diseno.Fuente_Datos;
    negrita.Negrita = true;
    tFuentePagina cursiva = m_diseno.Fuente_Datos;
    cursiva.Cursiva = true;
    const quint16 fg = p.Indice_Fuente(negrita), fp = p.Indice_Fuente(cursiva);
    const int h = Alto_Texto(m_diseno.Fuente_Datos) + 2 * RELLENO;
    int en_pagina = 0;
    const auto celdas = [&](int Fila, int Y, quint16 Fuente) {
        int x = m;
        for (int c = 0; c < m_anchos.size(); ++c) {
            const QString t = Fila < 0 ? m_fuente.Texto_Pie(c) : m_fuente.Texto_Celda(Fila, c);
            if (!t.isEmpty())
                p.Texto(QRect(x + RELLENO, Y, m_anchos[c] - 2 * RELLENO, h), t, Fuente,
                        (m_fuente.Alineacion_Columna(c) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
            x += m_anchos[c];
        }
    };
    while (m_fila < m_filas) {
        if (y + h > limite && en_pagina > 0) break;
        switch (m_fuente.Tipo_Fila(m_fila)) {
            case tFuenteInforme::tTipoFila::Grupo: {
                const int sangria = m_fuente.Nivel_Fila(m_fila) * SANGRIA;
                p.Caja(QRect(m + sangria, y, total - sangria, h), GRIS_GRUPO, 0);
                p.Texto(QRect(m + sangria + RELLENO, y, total - sangria - 2 * RELLENO, h), m_fuente.Texto_Grupo(m_fila), fg);
                break;
            }
            case tFuenteInforme::tTipoFila::PieGrupo:
                p.Linea(QPoint(m, y), QPoint(m + total, y), 1, GRIS_LINEA);
                celdas(m_fila, y, fp);
                break;
            case tFuenteInforme::tTipoFila::Registro:
                celdas(m_fila, y, fd);
                p.Linea(QPoint(m, y + h), QPoint(m + total, y + h), 1, GRIS_LINEA);
                break;
        }
        y += h;
        ++m_fila;
        ++en_pagina;
    }
    if (m_fila >= m_filas) {
        if (!m_fuente.Hay_Pie())
            m_pie_hecho = true;
        else if (y + h + 20 <= limite || en_pagina == 0) {
            y += 10;
            p.Linea(QPoint(m, y), QPoint(m + total, y), 4);
            celdas(-1, y + 10, fg);
            m_pie_hecho = true;
        }
    }
    Informe.Anadir_Pagina(p);
    ++m_paginas;
    return true;
}
