// The band renderer: lays a tFuenteInforme out on pages. Every page gets the page header (left,
// centre and right texts) and the page footer; the first page the report title; every page the
// column headers; then the rows (group rows shaded and indented by level, records, group
// footers), and after the last row the footer summaries. Each column is as wide as its content
// needs (its caption, its texts, its summaries); A4, portrait while the columns fit its width,
// else landscape; wider than that, the widest columns give up room and their texts wrap onto
// more lines, so nothing is cut, least of all a total.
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
    // (columns wider than its page wrap their texts on it).
    tPaginaEstilo Pagina;
    // The width each column needs to show its content on one line, and the least it may take
    // (its summaries whole), in tenths of a millimetre; measured by the renderer when they do
    // not match the source's columns (Medir_Columnas_Informe).
    QVector<int> Anchos_Contenido, Anchos_Minimos;

    int Margen_Izquierdo() const { return Pagina.Definida() ? Pagina.Izquierdo : Margen; }
    int Margen_Derecho() const { return Pagina.Definida() ? Pagina.Derecho : Margen; }
    // Where the page header's line and the page footer's line of text begin on paper Alto high.
    int Y_Cabecera() const { return Pagina.Definida() ? Pagina.Cabecera : Margen; }
    int Y_Pie(int Alto) const;
};

// The height of a line of text in the font, in tenths of a millimetre.
int Alto_Texto_Informe(const tFuentePagina& F);
// The width of a text on one line in the font, in tenths of a millimetre, with the room a
// printer's rounding may take.
int Ancho_Texto_Informe(const QString& Texto, const tFuentePagina& F);
// The rows of a source measured to size its columns: the first ones only, as a report of
// thousands of rows would otherwise be read twice; a longer text further down wraps.
constexpr int MAX_FILAS_MEDIDAS = 2000;
// Fills Diseno's content and least widths for the columns of Fuente in Diseno's fonts.
void Medir_Columnas_Informe(tFuenteInforme& Fuente, tDisenoInforme& Diseno);
// The width the columns take together at their content's width (measured when needed).
int Ancho_Contenido_Informe(tFuenteInforme& Fuente, tDisenoInforme& Diseno);
// The columns' widths on a page Util wide: each its content width while they all fit; else
// the narrow ones keep theirs and the wide ones share what is left alike, none below its least
// width (nor all of them together below Util, where the least widths are scaled down too).
QVector<int> Repartir_Anchos_Informe(const QVector<int>& Contenido, const QVector<int>& Minimos, int Util);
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
    // The lines a cell's text takes in its column's width.
    int Lineas_Celda(const QString& Texto, const tFuentePagina& F, int Ancho) const;
    // The height of a row of cells (texts per column) in the font: the tallest cell's lines.
    int Alto_Celdas(const QStringList& Textos, const tFuentePagina& F) const;
    // Puts the cells of a row at Y, Alto high; a text wider than its column wraps.
    void Poner_Celdas(tPaginaInforme& P, const QStringList& Textos, int Y, int Alto, quint16 Fuente,
                      const tFuentePagina& F);
    tFuenteInforme& m_fuente;
    tDisenoInforme m_diseno;
    QVector<int> m_anchos;
    int m_ancho_papel = 2100, m_alto_papel = 2970;
    int m_fila = 0;            // the next row to place
    int m_filas = -1;
    bool m_pie_hecho = false;  // the footer summaries are placed
    int m_paginas = 0;
};
