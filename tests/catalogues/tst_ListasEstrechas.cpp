// The list windows with date columns at a narrow width and at a common one, on the default data,
// with their rows as tall as their texts need: a date, a time or a date and time keeps to one
// line (elided when its column is too narrow), and a column's caption is shown whole or, cut,
// ends in an ellipsis before the filter button and shows whole as the header's tooltip.
#include "catalogues/books/Libros.h"
#include "catalogues/loans/Prestamos.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/music/Musica.h"
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "base/Configuracion.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/Comun.h"
#include "shell/FormMdi.h"
#include "shell/grids/InfocxGrid.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/RecortesVentana.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {
// A null dataset or a field name it does not know gives false, so the caller skips that column
// instead of failing on it.
bool Es_Fecha(const tDataset* D, const QString& Campo) {
    const tCampo* c = D ? D->FindField(Campo) : nullptr;
    return c && (c->DataType == tTipoCampo::Date || c->DataType == tTipoCampo::Time || c->DataType == tTipoCampo::DateTime);
}
}  // namespace

// Each data row gets its own program folder and data module: init builds them, the row's window
// works on them, and cleanup drops them. The window is a local of the test function, so it is
// destroyed before cleanup releases the module, even when a check returns early.
class tst_ListasEstrechas : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // Declared after the folder so that member destruction, which runs in reverse, also ends the
    // module before its folder.
    std::unique_ptr<TFormModuloDatos> m_datos;

    // Functions 1 and 4 are constructed directly as their own classes; the others go through the
    // factory by number. The number is narrowed to quint8 there, so it must stay within 0 to 255.
    // The caller owns the result and checks it for null.
    static std::unique_ptr<tFormMdi> Ventana(int Funcion) {
        switch (Funcion) {
            case 1: return std::make_unique<TFormLibros>(nullptr, 1, 0, false);
            case 4: return std::make_unique<TFormMusica>(nullptr, 4, 0, false);
            default: return std::unique_ptr<tFormMdi>(tFormMdi::Crear(nullptr, quint8(Funcion), 0, true));
        }
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A skip raised in initTestCase skips every row of the class, not just this function.
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Registrar_Tablas_Referencia();
        Registrar_Prestamos();
        Registrar_Agenda_Peliculas();
        Registrar_Musica();
        Registrar_Musica_Canciones();
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        // The window of the previous row is already destroyed, so each row starts with no active
        // window recorded.
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        TFormModuloDatos* m = m_datos.get();
        // The grid framework wired to the data module, as the program's start does.
        Enlazar_Grids_Modulo(*m, &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
    }
    void cleanup() {
        // The grid hooks are cleared while the module still exists; the module goes next and its
        // folder last, the reverse of init.
        Inicializar_UtilDevExpress(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        m_datos.reset();
        m_programa.reset();
    }

    // Crosses ten windows with two widths, giving twenty rows with names such as "books, 720 px".
    void fechas_y_titulos_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("ancho");
        const std::pair<const char*, int> ventanas[] = {{"publishers", 6}, {"authors", 9},       {"contacts", 25},
                                                        {"shops", 27},     {"manufacturers", 35}, {"loans", 28},
                                                        {"movie people", 39}, {"music people", 46}, {"songs", 48},
                                                        {"books", 1}};
        for (const auto& [nombre, funcion] : ventanas)
            for (int ancho : {720, 1170})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 px").arg(QLatin1String(nombre)).arg(ancho))) << funcion << ancho;
    }
    void fechas_y_titulos() {
        QFETCH(int, funcion);
        QFETCH(int, ancho);
        std::unique_ptr<tFormMdi> w = Ventana(funcion);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Sized once shown: showing puts back the size the window last had.
        w->resize(ancho, 640);
        // The window system may apply a resize late, so the width is polled until it matches
        // before anything is measured.
        QTRY_COMPARE(w->width(), ancho);
        QCoreApplication::processEvents();
        QVERIFY(w->cxGrid);
        auto* v = dynamic_cast<tVistaTablaGrid*>(w->cxGrid->ActiveView());
        QVERIFY(v);
        // Rows as tall as their texts (the grid menu's auto height), as the lists are designed.
        if (!v->CellAutoHeight()) v->SetCellAutoHeight(true);
        QCoreApplication::processEvents();
        Capturar_Ventana(w.get());
        QTableView* t = v->Tabla();
        const tDataset* d = v->DataController()->DataSet();
        QVERIFY(d && d->Active());
        const QStyle* st = t->style();
        // What the cell's text has of its width: the focus frame's margin on either side.
        const int margen = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        const QFontMetrics fm(t->font());
        // The reference height comes from the same wrapping call used on the cells, so the two
        // compare directly. "Mg" has no space to break at and the rectangle is huge, so it stays
        // on one line.
        const int una_linea = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextWordWrap, QStringLiteral("Mg")).height();
        // Counts the non-empty cells examined, so a list without dates fails instead of passing
        // with nothing checked.
        int fechas = 0;
        QStringList mal;
        for (int c = 0; c < v->ColumnCount(); ++c) {
            if (t->isColumnHidden(c) || !Es_Fecha(d, v->Columns(c)->FieldName())) continue;
            for (int f = 0; f < t->model()->rowCount(); ++f) {
                const QString texto = v->Texto_Celda(f, c);
                if (texto.isEmpty()) continue;
                ++fechas;
                const int ancho_texto = t->columnWidth(c) - 2 * margen;
                const int alto = fm.boundingRect(QRect(0, 0, ancho_texto, 100000), Qt::TextWordWrap, texto).height();
                // Two tests, because each misses a case. A date and time too wide for its column
                // can break at the space, which the height reveals; a lone date with no break
                // point stays one line high while overflowing, which only the advance reveals. A
                // column narrower than its margins gives a negative width, and its text is
                // reported too.
                if (alto > una_linea || fm.horizontalAdvance(texto) > ancho_texto)
                    mal << QStringLiteral("%1 row %2: \"%3\" in %4 px takes %5 px high").arg(v->Columns(c)->FieldName()).arg(f).arg(texto).arg(ancho_texto).arg(alto);
            }
        }
        QVERIFY2(fechas > 0, "the list shows dates");
        QVERIFY2(mal.isEmpty(), qPrintable(mal.join(QLatin1Char('\n'))));

        // Every caption whole, or elided before the filter button with the whole caption as
        // the header's tooltip.
        auto* cabecera = qobject_cast<tCabeceraGrid*>(t->horizontalHeader());
        QVERIFY(cabecera);
        const int margen_cabecera = st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        QStringList cortados;
        for (int c = 0; c < v->ColumnCount(); ++c) {
            if (t->isColumnHidden(c)) continue;
            const QString titulo = t->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (titulo.isEmpty()) continue;
            bool cortado = false;
            // Returns the caption as the header paints it and sets cortado when it had to be
            // shortened; both are checked against the model's full caption.
            const QString pintado = cabecera->Titulo_Pintado(c, &cortado);
            const int izquierda = cabecera->sectionViewportPosition(c) + margen_cabecera;
            const QRect boton = cabecera->Rect_Boton_Filtro(c);
            // The caption's right limit is the filter button less a 2 px gap, or the section's end
            // less the margin when there is no button. A section at 100, 80 px wide with a margin
            // of 4, gives 104 to 176; with a button starting at 160 the limit is 158, leaving 54
            // px.
            const int derecha = boton.isEmpty() ? cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c) - margen_cabecera
                                                : boton.left() - 2;
            // The model may give a column its own header font; measuring in the header's general
            // font would then yield the wrong width.
            const QVariant fuente = t->model()->headerData(c, Qt::Horizontal, Qt::FontRole);
            const QFontMetrics fc(fuente.isValid() ? fuente.value<QFont>() : cabecera->font());
            // Applies to whole and shortened captions alike, so an uncut caption that runs under
            // the button is also reported.
            if (fc.horizontalAdvance(pintado) > derecha - izquierda) {
                cortados << QStringLiteral("\"%1\" wider than its %2 px").arg(pintado).arg(derecha - izquierda);
                continue;
            }
            if (pintado == titulo) continue;
            // A changed caption must both be flagged as cut and end in the single ellipsis
            // character; three separate dots would not match.
            if (!cortado || !pintado.endsWith(QChar(0x2026))) {
                cortados << QStringLiteral("\"%1\" shown as \"%2\"").arg(titulo, pintado);
                continue;
            }
            // Only cut captions get this far. The point lies 4 px inside the section at mid
            // height, in viewport coordinates, so it follows any horizontal scrolling.
            const QPoint p(cabecera->sectionViewportPosition(c) + 4, cabecera->height() / 2);
            QHelpEvent ayuda(QEvent::ToolTip, p, cabecera->viewport()->mapToGlobal(p));
            // Sent to the viewport, where an item view receives its help events, and delivered
            // synchronously, so the tooltip can be read on the next line without waiting for a
            // hover.
            QApplication::sendEvent(cabecera->viewport(), &ayuda);
            // Visibility alone is not enough: a tooltip still up from an earlier column would also
            // be visible, so the text has to match this caption.
            if (!QToolTip::isVisible() || QToolTip::text() != titulo)
                cortados << QStringLiteral("\"%1\" cut with no tooltip (\"%2\")").arg(titulo, QToolTip::text());
            QToolTip::hideText();
        }
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
        w->close();
    }
};

QTEST_MAIN(tst_ListasEstrechas)
#include "tst_ListasEstrechas.moc"
