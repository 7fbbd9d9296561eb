// The band renderer: lays a tFuenteInforme out on pages. Every page gets the page header (left,
// centre and right texts) and the page footer; the first page the report title; every page the
// column headers; then the rows (group rows shaded and indented by level, records, group
// footers), and after the last row the footer summaries. A4, portrait while the columns fit its
// width, else landscape; wider than that, the columns shrink to the page.
#pragma once
#include "platform/report/FuenteInforme.h"
#include "platform/report/Informe.h"

struct tTextosBanda {
    QString Izquierda, Centro, Derecha;
};

// The page of a print style, in tenths of a millimetre: the paper as it prints (landscape is
// wider than high), its margins, and how far the page header and footer sit from the paper's
// top and bottom edges. Ancho 0: no style.
struct tPaginaEstilo {
    int Ancho = 0, Alto = 0;
    int Izquierdo = 0, Superior = 0, Derecho = 0, Inferior = 0;
    int Cabecera = 0, Pie = 0;
    bool Definida() const { return Ancho > 0 && Alto > 0; }
};

struct tDisenoInforme {
    QString Titulo;            // on the first page only; empty: none
    tTextosBanda Cabecera;     // texts may hold page macros ("[Page # of Pages #]")
    tTextosBanda Pie;
    tFuentePagina Fuente_Titulo{QString(), 12, false, false};
    tFuentePagina Fuente_Bandas{QString(), 8, false, false};  // page header and footer
    tFuentePagina Fuente_Datos{QString(), 9, false, false};
    int Margen = 100;          // tenths of a millimetre on every side
    // Paper: portrait or landscape by the columns' width; Forzar_Vertical keeps portrait.
    bool Forzar_Vertical = false;
    // A print style's page: its paper, orientation and margins rule instead of the three above
    // (columns wider than its page shrink to it).
    tPaginaEstilo Pagina;

    int Margen_Izquierdo() const { return Pagina.Definida() ? Pagina.Izquierdo : Margen; }
    int Margen_Derecho() const { return Pagina.Definida() ? Pagina.Derecho : Margen; }
    // Where the page header's line and the page footer's line of text begin on paper Alto high.
    int Y_Cabecera() const { return Pagina.Definida() ? Pagina.Cabecera : Margen; }
    int Y_Pie(int Alto) const;
};

// The height of a line of text in the font, in tenths of a millimetre.
int Alto_Texto_Informe(const tFuentePagina& F);
// Puts the page header and footer of Diseno on P (the page's own size), and on the first page
// the report title; returns where the page's body begins.
int Bandas_Pagina_Informe(tPaginaInforme& P, const tDisenoInforme& Diseno, bool Primera);
// Where the page's body ends (above the page footer and the bottom margin).
int Fin_Cuerpo_Informe(const tDisenoInforme& Diseno, int Alto);

class tRenderizadorBandas : public tGeneradorInforme {
   public:
    // Fuente must outlive the generation. Sets the report's paper.
    tRenderizadorBandas(tFuenteInforme& Fuente, const tDisenoInforme& Diseno, tInforme& Informe);
    bool Generar_Pagina(tInforme& Informe) override;

    // Widths of the columns on paper (tenths of a millimetre), once laid out.
    const QVector<int>& Anchos() const { return m_anchos; }

   private:
    int Alto_Texto(const tFuentePagina& F) const;
    int Bandas_Pagina(tPaginaInforme& P, bool Primera);
    int Cabeceras_Columnas(tPaginaInforme& P, int Y);
    tFuenteInforme& m_fuente;
    tDisenoInforme m_diseno;
    QVector<int> m_anchos;
    int m_ancho_papel = 2100, m_alto_papel = 2970;
    int m_fila = 0;            // the next row to place
    int m_filas = -1;
    bool m_pie_hecho = false;  // the footer summaries are placed
    int m_paginas = 0;
};
