// Loading, emptying and locking the spreadsheet book of a record.
#include "shell/grids/HojaCalculoGrid.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"
#include "base/Avisos.h"
#include "shell/UtilSistema.h"
#include "platform/report/FuenteInforme.h"
#include "platform/report/Informe.h"
#include "platform/report/RenderizadorBandas.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "base/Excepciones.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"

#include <optional>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <exception>

// Loads a record's stored spreadsheet into a book, attaches the data a sheet view needs for
// reports, and prints or previews a sheet. Loading ends either with the stored book or with an
// emptied one, and the result says which. Informe_Hoja_Calculo takes its printer and default title
// from the object that Preparar_cxSpreadSheet attaches, so without that call it prints nothing.
// The page generator works in tenths of a millimetre: its constructor picks the paper and splits
// the columns into strips as wide as the page, then each call of Generar_Pagina continues from the
// row and strip where the last one stopped.
bool Cargar_Hoja_Calculo(tLibro& Libro, tDataset* Tabla, int Funcion, int Registro, const QString& Hoja) {
    bool cargada = false;
    // Locate leaves the table on the row it finds, which is why Blob can be read without another
    // search. Ignoring case matters for the sheet name, the one text among the keys.
    if (Tabla && Tabla->Locate(QStringLiteral("TipoBlob;pFuncion;pRegistro;sNombre"), {2, Funcion, Registro, Hoja},
                               loCaseInsensitive)) {
        tCursorEspera espera;
        // The book is unlocked while the reader fills it, and its earlier state is put back
        // afterwards. That happens after a failed read too, because the catch turns the exception
        // into a plain false.
        const bool soloLectura = Libro.Solo_Lectura();
        Libro.Poner_Solo_Lectura(false);
        QString error;
        try {
            cargada = Leer_Libro_Xls(Tabla->FieldByName(QStringLiteral("Blob")).Value().toByteArray(), Libro, &error);
        } catch (const std::exception&) {
            cargada = false;
        }
        Libro.Poner_Solo_Lectura(soloLectura);
        // The warning is for a row that was found but could not be read. A record with no stored
        // sheet is an ordinary case and gives an empty book without a message.
        if (!cargada)
            Avisar(QString(), QStringLiteral("Invalid or incompatible data has been found in the database spreadsheet."),
                   taAdvertencia);
    }
    // A read that failed halfway may have left part of its content in the book, so it is emptied
    // as well.
    if (!cargada) Vaciar_Hoja_Calculo(Libro);
    return cargada;
}

void Vaciar_Hoja_Calculo(tLibro& Libro) { Libro.Vaciar(); }

void Hoja_Calculo_Solo_Lectura(tLibro& Libro, bool SoloLectura) { Libro.Poner_Solo_Lectura(SoloLectura); }

tInfocxGrid* Preparar_cxSpreadSheet(tVistaHoja* Hoja, QWidget* Form, int Id_Usuario, const QString& Caption,
                                    tRepositorioEstilos*, tImpresoraInforme* Impresora,
                                    const std::function<QString()>& Texto_Cabecera,
                                    const std::function<QString()>& Texto_Pie) {
    if (!Hoja) return nullptr;
    tCursorEspera cursor;
    // Informe_Hoja_Calculo looks this object up by the view and this name, so the name must be the
    // same in both places.
    auto* info = new tInfocxGrid(Form ? Form : Hoja, Hoja, QStringLiteral("InfoSpreadSheet"));
    info->Caption = Caption;
    info->Id_Usuario = Id_Usuario;
    info->Texto_Cabecera = Texto_Cabecera;
    info->Texto_Pie = Texto_Pie;
    // The printer may be null; the view can still be used, but Informe_Hoja_Calculo then returns
    // without a report.
    info->Impresora = Impresora;
    Asignar_Estilos_Impresora(Impresora);
    // The view itself refuses to edit a read-only sheet; rows keep their stored heights.
    Hoja->Poner_Estilo_XP(true);
    return info;
}

namespace {
// Screen pixels (96 per inch) and twips to tenths of a millimetre.
int Decimas_Pixeles(double Px) { return int(std::lround(Px * 254.0 / 96.0)); }
// There are 1440 twips to an inch and 254 tenths of a millimetre: a row of 255 twips gives 44.98,
// rounded to 45, or 4.5 mm.
int Decimas_Twips(int Twips) { return int(std::lround(Twips * 254.0 / 1440.0)); }
constexpr int RELLENO_CELDA = 5;  // about two screen pixels between a cell's edge and its text

// A sheet printed as it is laid out: the cells' fonts, colours, fills, alignment, borders and
// merges at their column widths and row heights, without row and column headings or grid
// lines. Pages go down the rows first, then across to the columns that did not fit.
class tGeneradorHoja : public tGeneradorInforme {
   public:
    // Settles the range, the paper and the strips once for the whole report. It also writes the
    // paper size into Informe, so making a generator already changes the report it is given.
    tGeneradorHoja(const tLibro& L, int H, const tRango* Area, const tDisenoInforme& D, tInforme& Informe)
        : m_libro(L), m_hoja(H), m_diseno(D) {
        const tHoja& hoja = L.Hoja(H);
        // This first cell remains the range when no area is given and nothing in the sheet would
        // show, so an empty sheet still has a row and a column to lay out.
        tRango r{0, 0, 0, 0};
        if (Area) {
            r = *Area;
        } else {
            bool alguna = false;
            const auto incluir = [&](const tRango& x) {
                // The first cell replaces the starting range instead of widening it; otherwise the
                // print would always begin at row 0, column 0. Cells at row 2, column 1 and row 4,
                // column 3 give rows 2 to 4 and columns 1 to 3.
                r = alguna ? tRango{std::min(r.Fila1, x.Fila1), std::min(r.Columna1, x.Columna1),
                                    std::max(r.Fila2, x.Fila2), std::max(r.Columna2, x.Columna2)}
                           : x;
                alguna = true;
            };
            // What shows on paper: values, formulas, fills and borders.
            for (const auto& [clave, celda] : hoja.Celdas) {
                const tEstiloCelda& e = L.Estilos().Estilo(celda.Estilo);
                // A fill index of 0 means no fill, here and when the boxes are painted. An empty
                // cell with only a font or number format does not extend the range.
                const bool marcada = e.Color_Fondo != 0 || e.Bordes[0] || e.Bordes[1] || e.Bordes[2] || e.Bordes[3];
                if (celda.Valor.Es_Vacio() && !celda.Es_Formula() && !marcada) continue;
                incluir(tRango::Celda(Fila_Clave(clave), Columna_Clave(clave)));
            }
            for (const tRango& c : hoja.Forma.Combinadas)
                if (alguna && c.Se_Solapa(r)) incluir(c);
        }
        // Hidden rows are dropped here, and hidden columns below. Both lists stay in ascending
        // order, which the binary searches in Generar_Pagina depend on.
        for (int f = r.Fila1; f <= r.Fila2; ++f)
            if (!L.Fila_Oculta(H, f)) m_filas.append(f);
        QVector<int> columnas;
        QVector<int> anchos;
        int total = 0;
        for (int c = r.Columna1; c <= r.Columna2; ++c)
            if (!L.Columna_Oculta(H, c)) {
                columnas.append(c);
                // The stored width is in 1/256 of a character, taken as 7 pixels per character
                // plus 5. A width of 2560 is 10 characters, so 75 pixels and 198 tenths. No
                // visible column gets less than 1 mm.
                anchos.append(qMax(10, Decimas_Pixeles(L.Ancho_Columna(H, c) / 256.0 * 7 + 5)));
                total += anchos.back();
            }
        for (const tRango& c : hoja.Forma.Combinadas) m_combinadas.append(c);
        // A page size set in the design wins. Without one the paper is A4, turned to landscape
        // when the columns do not fit upright: with margins of 100 on each side 1900 are left, so
        // columns adding up to 2000 turn it unless Forzar_Vertical is set.
        const int margenes = D.Margen_Izquierdo() + D.Margen_Derecho();
        if (D.Pagina.Definida()) {
            Informe.Ancho_Papel = D.Pagina.Ancho;
            Informe.Alto_Papel = D.Pagina.Alto;
        } else if (total > 2100 - margenes && !D.Forzar_Vertical) {
            Informe.Ancho_Papel = 2970;
            Informe.Alto_Papel = 2100;
        } else {
            Informe.Ancho_Papel = 2100;
            Informe.Alto_Papel = 2970;
        }
        m_ancho_papel = Informe.Ancho_Papel;
        m_alto_papel = Informe.Alto_Papel;
        // The columns in strips as wide as the page; a column wider than the page is cut to it.
        const int util = m_ancho_papel - margenes;
        QVector<int> tira, anchos_tira;
        int ancho = 0;
        for (int i = 0; i < columnas.size(); ++i) {
            const int a = qMin(anchos[i], util);
            // A strip closes when the next column would pass the usable width: with 1900 usable,
            // columns of 800, 700 and 600 give one strip of two and another of one. The test for
            // an empty strip keeps a strip without columns from being added.
            if (!tira.isEmpty() && ancho + a > util) {
                m_tiras.append(tira);
                m_anchos.append(anchos_tira);
                tira.clear();
                anchos_tira.clear();
                ancho = 0;
            }
            tira.append(columnas[i]);
            anchos_tira.append(a);
            ancho += a;
        }
        // The loop stores a strip only when the next one begins, so the last is stored here.
        if (!tira.isEmpty()) {
            m_tiras.append(tira);
            m_anchos.append(anchos_tira);
        }
    }

    // Adds one page and returns whether another follows. The rows run to their end for one strip
    // before the next strip starts again at the first row: 100 rows at 40 to a page in two strips
    // make pages of 40, 40, 20, 40, 40 and 20 rows. A call after the last page adds nothing.
    bool Generar_Pagina(tInforme& Informe) override {
        if (m_tira >= m_tiras.size() && m_paginas > 0) return false;
        tPaginaInforme p;
        p.Ancho = m_ancho_papel;
        p.Alto = m_alto_papel;
        // The last argument is true for the first page only, so this must come before m_paginas is
        // increased.
        const int y0 = Bandas_Pagina_Informe(p, m_diseno, m_paginas == 0);
        const int limite = Fin_Cuerpo_Informe(m_diseno, m_alto_papel);
        ++m_paginas;
        if (m_tira >= m_tiras.size()) {  // nothing in the sheet: one page with the bands
            Informe.Anadir_Pagina(p);
            return false;
        }
        const QVector<int>& cols = m_tiras[m_tira];
        const QVector<int>& anchos = m_anchos[m_tira];
        // The rows of this page and where each begins.
        QVector<int> filas, ys;
        int y = y0;
        while (m_fila < m_filas.size()) {
            // At least one tenth, so two rows on a page never begin at the same height.
            const int h = qMax(1, Decimas_Twips(m_libro.Alto_Fila(m_hoja, m_filas[m_fila])));
            // The first row of a page is taken even when it is taller than the body. Otherwise
            // m_fila would never move on and the pages would never end.
            if (!filas.isEmpty() && y + h > limite) break;
            filas.append(m_filas[m_fila]);
            ys.append(y);
            y += h;
            ++m_fila;
        }
        // ys gets one entry more than there are rows, the bottom edge of the last one, so that the
        // height of row i is ys[i + 1] - ys[i].
        ys.append(y);
        // xs works in the same way across: a left margin of 100 and widths of 198 and 300 give
        // 100, 298 and 598.
        QVector<int> xs{m_diseno.Margen_Izquierdo()};
        for (int a : anchos) xs.append(xs.back() + a);
        // Gives the position of the first row on this page that is not before Fila, or the number
        // of rows if there is none. A hidden row thus leads to the next visible one.
        const auto indice_fila = [&](int Fila) { return int(std::lower_bound(filas.begin(), filas.end(), Fila) - filas.begin()); };
        const auto indice_columna = [&](int Col) { return int(std::lower_bound(cols.begin(), cols.end(), Col) - cols.begin()); };
        // The rectangle of a cell on this page, a merged range's over the part of it here.
        const auto rectangulo = [&](int Fi, int Ci, const tRango* Comb) {
            // The end of a merged range is where the first visible row after it begins. With rows
            // 2, 3, 5 and 6 on the page, a range over rows 2 to 4 searches for 5, gets position 2
            // and ends at ys[2]. A range that goes on past the page ends at the page's last edge.
            const int f2 = Comb ? qMin(indice_fila(Comb->Fila2 + 1), int(filas.size())) : Fi + 1;
            const int c2 = Comb ? qMin(indice_columna(Comb->Columna2 + 1), int(cols.size())) : Ci + 1;
            return QRect(xs[Ci], ys[Fi], xs[c2] - xs[Ci], ys[f2] - ys[Fi]);
        };
        // Cells are collected first and drawn in three passes: fills, texts, borders. Drawn cell
        // by cell, the fill of a cell would cover text running into it from the left and the
        // border it shares with its neighbour. Celda and Estilo point into the book and are used
        // only during this call.
        struct tDibujo {
            QRect R;
            const tCelda* Celda;
            const tEstiloCelda* Estilo;
            int Fi, Ci;
            bool Combinada;
            std::array<uint8_t, 4> Bordes;
        };
        // A box drawn round a merged range is kept by the cells on its edges: the right side by
        // the cells of its last column, the bottom by those of its last row.
        const auto bordes = [&](int Fo, int Co, const tRango* Comb) {
            std::array<uint8_t, 4> b;
            const tEstiloCelda& e = m_libro.Estilo_Celda(m_hoja, Fo, Co);
            for (int l = 0; l < 4; ++l) b[size_t(l)] = e.Bordes[l];
            if (Comb) {
                // Fo and Co are the first cell of the range, which has already given the left and
                // top sides.
                b[Lado_Derecho] = m_libro.Estilo_Celda(m_hoja, Fo, Comb->Columna2).Bordes[Lado_Derecho];
                b[Lado_Inferior] = m_libro.Estilo_Celda(m_hoja, Comb->Fila2, Co).Bordes[Lado_Inferior];
            }
            return b;
        };
        QVector<tDibujo> dibujos;
        for (int fi = 0; fi < filas.size(); ++fi)
            for (int ci = 0; ci < cols.size(); ++ci) {
                const int f = filas[fi], c = cols[ci];
                const tRango* comb = nullptr;
                for (const tRango& x : m_combinadas)
                    if (x.Contiene(f, c)) comb = &x;
                // A merged range is drawn once, from its first cell on this page.
                if (comb && (qMax(comb->Fila1, filas.first()) != f || qMax(comb->Columna1, cols.first()) != c)) continue;
                // Text and style come from the first cell of the range even when that cell is on
                // an earlier page. For a range over rows 3 to 12 and a page that begins at row 10,
                // the range is drawn from row 10 with the content of row 3.
                const int fo = comb ? comb->Fila1 : f, co = comb ? comb->Columna1 : c;
                const tCelda* celda = m_libro.Celda(m_hoja, fo, co);
                const tEstiloCelda& e = m_libro.Estilo_Celda(m_hoja, fo, co);
                dibujos.append({rectangulo(fi, ci, comb), celda, &e, fi, ci, comb != nullptr, bordes(fo, co, comb)});
            }
        const tPaleta& paleta = m_libro.Paleta();
        // An index outside the palette gives the caller's default, white for fills and black for
        // text. Palette colours get full opacity added.
        const auto color = [&](uint16_t Indice, QRgb Defecto) {
            return Indice >= Primer_Color_Paleta && Indice < Primer_Color_Paleta + Colores_Paleta
                       ? QRgb(0xFF000000u | paleta.Color(Indice))
                       : Defecto;
        };
        for (const tDibujo& d : dibujos)
            if (d.Estilo->Color_Fondo != 0) p.Caja(d.R, color(d.Estilo->Color_Fondo, 0xFFFFFFFF), 0);
        for (const tDibujo& d : dibujos) {
            // A cell that is not stored has a null pointer here, yet its style still counts for
            // the fill and the borders.
            if (!d.Celda || d.Celda->Valor.Es_Vacio()) continue;
            const tEstiloCelda& e = *d.Estilo;
            const QString texto = Texto_Con_Formato(d.Celda->Valor, e.Formato);
            if (texto.isEmpty()) continue;
            // The stored size is in twentieths of a point, so 200 prints at 10 points; the result
            // is kept between 1 and 200 points.
            tFuentePagina fuente{e.Fuente, qBound(1.0f, float(e.Tamano) / 20.0f, 200.0f), e.Negrita(),
                                 (e.Estilo_Fuente & Fuente_Cursiva) != 0};
            Qt::Alignment h = Qt::AlignLeft;
            switch (e.Horizontal) {
                case tAlineacionH::General:
                    // With no alignment chosen, numbers go right and texts left; other kinds of
                    // value, such as Booleans, are centred.
                    h = d.Celda->Valor.Tipo == tTipoValor::Numero ? Qt::AlignRight
                        : d.Celda->Valor.Tipo == tTipoValor::Texto ? Qt::AlignLeft
                                                                   : Qt::AlignHCenter;
                    break;
                case tAlineacionH::Centro: case tAlineacionH::Centro_Seleccion: h = Qt::AlignHCenter; break;
                case tAlineacionH::Derecha: h = Qt::AlignRight; break;
                default: h = Qt::AlignLeft; break;
            }
            const Qt::Alignment v = e.Vertical == tAlineacionV::Centro ? Qt::AlignVCenter
                                    : e.Vertical == tAlineacionV::Abajo ? Qt::AlignBottom
                                                                        : Qt::AlignTop;
            // A copy, since the text box may be widened below while the borders still need the
            // cell's own rectangle.
            QRect r = d.R;
            quint8 marcas = e.Ajustar_Texto ? tElementoInforme::Ajustar : 0;
            // Text that does not wrap runs on over the empty cells to its right, as on screen.
            if (!e.Ajustar_Texto && !d.Combinada && h == Qt::AlignLeft)
                for (int ci = d.Ci + 1; ci < cols.size(); ++ci) {
                    // Stops at the first neighbour that holds a value or belongs to a merged
                    // range, or at the end of the strip. From column 0, with 1 and 2 empty and 3
                    // filled, the box ends at xs[3]. A neighbour that has only a fill does not
                    // stop the text.
                    const tCelda* vecina = m_libro.Celda(m_hoja, filas[d.Fi], cols[ci]);
                    if ((vecina && !vecina->Valor.Es_Vacio()) || Combinada(filas[d.Fi], cols[ci])) break;
                    r.setWidth(xs[ci + 1] - r.x());
                }
            p.Texto(r.adjusted(RELLENO_CELDA, 0, -RELLENO_CELDA, 0), texto, p.Indice_Fuente(fuente), h | v,
                    color(e.Color, 0xFF000000), marcas);
        }
        for (const tDibujo& d : dibujos) {
            const QRect& r = d.R;
            // The order left, top, right, bottom has to match the index of Bordes, because l picks
            // both the line and its style.
            const std::pair<QPoint, QPoint> lados[4] = {{r.topLeft(), r.bottomLeft()},
                                                        {r.topLeft(), r.topRight()},
                                                        {r.topRight(), r.bottomRight()},
                                                        {r.bottomLeft(), r.bottomRight()}};
            for (int l = 0; l < 4; ++l) {
                const uint8_t b = d.Bordes[size_t(l)];
                if (b == Borde_Ninguno) continue;
                const auto [a, z] = lados[l];
                if (b == Borde_Doble) {
                    // A double border is two thin lines, one 0.3 mm to each side of the edge. The
                    // shift is across the line: sideways for left and right, up and down for top
                    // and bottom.
                    const QPoint paso = (l == Lado_Izquierdo || l == Lado_Derecho) ? QPoint(3, 0) : QPoint(0, 3);
                    p.Linea(a - paso, z - paso, 2);
                    p.Linea(a + paso, z + paso, 2);
                } else {
                    // Thick lines are 0.5 mm and fine ones 0.2 mm; every other kind of border is
                    // drawn as a plain line of 0.3 mm.
                    p.Linea(a, z, b == Borde_Grueso ? 5 : b == Borde_Fino ? 2 : 3);
                }
            }
        }
        Informe.Anadir_Pagina(p);
        if (m_fila >= m_filas.size()) {
            m_fila = 0;
            ++m_tira;
        }
        return m_tira < m_tiras.size();
    }

   private:
    bool Combinada(int Fila, int Columna) const {
        for (const tRango& x : m_combinadas)
            if (x.Contiene(Fila, Columna)) return true;
        return false;
    }
    // Only a reference is kept, so the book must outlive the generator. The design below is a
    // copy, so the caller may change or drop its own.
    const tLibro& m_libro;
    int m_hoja;
    tDisenoInforme m_diseno;
    QVector<int> m_filas;
    // Both are indexed by strip and then by column within it, so they must be filled together.
    QVector<QVector<int>> m_tiras, m_anchos;
    QVector<tRango> m_combinadas;
    int m_ancho_papel = 2100, m_alto_papel = 2970;
    // Where the next page starts, as positions in m_filas and m_tiras rather than sheet rows and
    // columns, and the pages made so far.
    int m_fila = 0, m_tira = 0, m_paginas = 0;
};
}  // namespace

std::unique_ptr<tGeneradorInforme> Generador_Informe_Hoja(const tLibro& Libro, int Hoja, const tRango* Area,
                                                          const tDisenoInforme& Diseno, tInforme& Informe) {
    // Area is read only while the generator is being constructed, so the caller's range may go
    // after this returns; Libro may not.
    return std::make_unique<tGeneradorHoja>(Libro, Hoja, Area, Diseno, Informe);
}

void Informe_Hoja_Calculo(tVistaHoja* Hoja, const QString& Titulo, const tRango* Area, bool Vertical, bool Imprimir) {
    if (!Hoja || !Hoja->Libro()) return;
    tInfocxGrid* info = Info_Grid(Hoja, QStringLiteral("InfoSpreadSheet"));
    tImpresoraInforme* impresora = info ? info->Impresora : nullptr;
    if (!impresora) return;
    try {
        tDisenoInforme diseno;
        impresora->Titulo_Impresion = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        // The title is the only line of the page header's left part: a sheet has no report title.
        const QString titulo = Titulo.isEmpty() ? info->Caption : Titulo;
        tInformeEnCurso en_curso(info, titulo);
        // The sheet's own page set-up may ask for an upright page: a landscape style is turned.
        const auto erguir = [Vertical](tDisenoInforme& D) {
            if (Vertical && D.Pagina.Ancho > D.Pagina.Alto) std::swap(D.Pagina.Ancho, D.Pagina.Alto);
        };
        Preparar_Pagina_Estilo(impresora, diseno);
        // The page is turned before Estilo_Impresion_Cambiado is called, so that it is given the
        // page as it will be printed.
        erguir(diseno);
        Estilo_Impresion_Cambiado(diseno);
        diseno.Titulo.clear();
        // erguir turns a page size the design already has. When it has none, this flag keeps the
        // generator from choosing landscape for a wide sheet.
        diseno.Forzar_Vertical = Vertical;
        auto informe = std::make_shared<tInforme>();
        informe->Titulo = titulo;
        const tLibro* libro = Hoja->Libro();
        const int hoja = Hoja->Hoja();
        informe->Poner_Generador(Generador_Informe_Hoja(*libro, hoja, Area, diseno, *informe));
        // The print area is copied: the caller's may be gone when another style is picked.
        std::optional<tRango> area = Area ? std::optional<tRango>(*Area) : std::nullopt;
        Ofrecer_Estilos_Informe(impresora, *informe, diseno,
                                [libro, hoja, area, erguir](const tDisenoInforme& D, tInforme& I) {
                                    // The style picked is read-only here, so the turn is made on a
                                    // copy. The generator keeps its own copy of the design, so
                                    // this one may end with the call.
                                    tDisenoInforme d = D;
                                    erguir(d);
                                    return Generador_Informe_Hoja(*libro, hoja, area ? &*area : nullptr, d, I);
                                });
        Imprimir_O_Previsualizar_Informe(impresora, informe, Imprimir);
        // The pages read the book: nothing may go on making them once the call is over.
        informe->Cancelar();
    } catch (const std::exception& e) {
        // A failure while the report is being prepared or shown is handled here and does not reach
        // the caller, which gets no result to test.
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
}
