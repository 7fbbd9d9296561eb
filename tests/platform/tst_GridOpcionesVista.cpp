// Options of the table view on a real window over the books file: moving columns by their
// headers, layouts saved as text and restored (also from garbage and from layouts of other
// columns), the memo-with-button editor, the end ellipsis, and cell and header auto height (also
// when the list is read again with other rows).
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/DialogoMemoGrid.h"
#include "platform/grid/ModeloGrid.h"
#include "tests/common/GuionModal.h"
#include "tests/platform/VistaLibros.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString Orden_Columnas(const tVistaGrid* V) {
    QStringList r;
    for (int i = 0; i < V->ColumnCount(); ++i) r << V->Columns(i)->FieldName();
    return r.join(QLatin1Char(','));
}
const QString kOrden = QStringLiteral("Id,sTitulo,sAutor,Anio,Precio,fPrestado,pPropiedad,FechaCompra,mNotas");
}  // namespace

class tst_GridOpcionesVista : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void mover_columnas_data() {
        QTest::addColumn<bool>("permitido");
        QTest::addColumn<bool>("columna_movible");
        QTest::addColumn<QString>("orden");
        QTest::newRow("moved") << true << true << QStringLiteral("Id,sAutor,Anio,Precio,sTitulo,fPrestado,pPropiedad,FechaCompra,mNotas");
        QTest::newRow("view forbids") << false << true << kOrden;
        QTest::newRow("column forbids") << true << false << kOrden;
    }
    void mover_columnas() {
        QFETCH(bool, permitido);
        QFETCH(bool, columna_movible);
        QFETCH(QString, orden);
        tVistaLibros w;
        w.Vista->ColumnMoving = permitido;
        w.Columna("sTitulo")->Moving = columna_movible;
        w.Columna("sTitulo")->SetWidth(177);
        w.Mostrar();
        QCOMPARE(Orden_Columnas(w.Vista), kOrden);
        // The header's own move, as a drag ends: Title from the second place to the fifth.
        w.Cabecera()->moveSection(1, 4);
        QCOMPARE(Orden_Columnas(w.Vista), orden);
        // The header, the model and the columns keep one order: section i is column i.
        for (int i = 0; i < w.Vista->ColumnCount(); ++i) {
            QCOMPARE(w.Cabecera()->visualIndex(i), i);
            QCOMPARE(w.Vista->Modelo()->headerData(i, Qt::Horizontal).toString(), w.Vista->Columns(i)->Caption());
            QCOMPARE(w.Vista->Columns(i)->Index(), i);
        }
        const int t = w.Columna("sTitulo")->Index();
        QCOMPARE(w.Vista->Tabla()->columnWidth(t), 177);
        QCOMPARE(w.Vista->Modelo()->index(0, t).data().toString(), QStringLiteral("El Quijote"));
        QVERIFY(w.Vista->Tabla()->isColumnHidden(w.Columna("Id")->Index()));
        // The order is what the layout keeps.
        tVistaLibros otra;
        QVERIFY(otra.Vista->Restaurar_Layout(w.Vista->Guardar_Layout()));
        QCOMPARE(Orden_Columnas(otra.Vista), orden);
    }

    void layout_ida_y_vuelta() {
        tVistaLibros w;
        w.Mostrar();
        tVistaTablaGrid* v = w.Vista;
        w.Vista->Mover_Columna(w.Columna("FechaCompra"), 1);
        w.Columna("sAutor")->SetWidth(222);
        w.Columna("mNotas")->SetVisible(false);
        w.Columna("Id")->SetVisible(true);
        w.Columna("Anio")->SetSortOrder(Qt::DescendingOrder);
        w.Columna("sTitulo")->SetSortOrder(Qt::AscendingOrder, true);
        w.Columna("fPrestado")->SetGroupIndex(0);
        tCriteriosFiltro& f = v->DataController()->Filter();
        f.BeginUpdate();
        f.Root().AddItem(QStringLiteral("FechaCompra"), tOperadorCriterio::foBetween, QVariantList{QDate(2010, 12, 1), QDate(2010, 12, 31)});
        tListaCriterios& o = f.Root().AddItemList(tOperadorLogico::fboNotOr);
        o.AddItem(QStringLiteral("Precio"), tOperadorCriterio::foGreater, 25.5);
        o.AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foLike, QStringLiteral("L%"));
        f.Root().AddItem(QStringLiteral("sAutor"), tOperadorCriterio::foNotEqual, QVariant());
        f.Root().AddItem(QStringLiteral("Anio"), tOperadorCriterio::foInList, QVariantList{1605, 1990, qint64(2001)});
        f.Changed();
        f.EndUpdate();
        f.SetActive(false);
        v->SetFooter(true);
        v->SetGroupByBox(true);
        v->SetGroupFooters(tModoPieGrupo::gfAlwaysVisible);
        v->SetCellEndEllipsis(true);
        v->SetGridLines(tVistaTablaGrid::glHorizontal);
        const QString texto = v->Guardar_Layout();

        tVistaLibros r;
        r.Mostrar();
        int filtros = 0, ordenes = 0;
        connect(r.Vista->DataController(), &tControladorDatos::FilterChanged, this, [&]() { ++filtros; });
        connect(r.Vista->DataController(), &tControladorDatos::SortingChanged, this, [&]() { ++ordenes; });
        QVERIFY(r.Vista->Restaurar_Layout(texto));
        QCOMPARE(filtros, 1);
        QCOMPARE(ordenes, 1);
        QCOMPARE(Orden_Columnas(r.Vista), QStringLiteral("Id,FechaCompra,sTitulo,sAutor,Anio,Precio,fPrestado,pPropiedad,mNotas"));
        QCOMPARE(r.Columna("sAutor")->Width(), 222);
        QCOMPARE(r.Vista->Tabla()->columnWidth(r.Columna("sAutor")->Index()), 222);
        QVERIFY(!r.Columna("mNotas")->Visible());
        QVERIFY(r.Columna("Id")->Visible());
        QCOMPARE(r.Vista->SortedItemCount(), 2);
        QCOMPARE(r.Vista->SortedColumns(0), r.Columna("Anio"));
        QCOMPARE(r.Vista->SortedColumns(0)->SortOrder(), Qt::DescendingOrder);
        QCOMPARE(r.Vista->SortedColumns(1), r.Columna("sTitulo"));
        QCOMPARE(r.Vista->GroupedColumnCount(), 1);
        QCOMPARE(r.Vista->GroupedColumns(0), r.Columna("fPrestado"));
        const tCriteriosFiltro& g = r.Vista->DataController()->Filter();
        QCOMPARE(g.Texto(), f.Texto());
        QVERIFY(!g.Active());
        // Values come back with their types: the between bounds are dates, the in-list numbers.
        const auto& entre = static_cast<const tItemCriterio&>(g.Root().Items(0));
        QCOMPARE(entre.Value.toList().at(0).metaType().id(), int(QMetaType::QDate));
        QCOMPARE(entre.Value.toList().at(1).toDate(), QDate(2010, 12, 31));
        QVERIFY(static_cast<const tItemCriterio&>(g.Root().Items(2)).Value.isNull());
        QCOMPARE(static_cast<const tListaCriterios&>(g.Root().Items(1)).BoolOperatorKind, tOperadorLogico::fboNotOr);
        QCOMPARE(static_cast<const tItemCriterio&>(static_cast<const tListaCriterios&>(g.Root().Items(1)).Items(0)).Value.toDouble(), 25.5);
        QVERIFY(r.Vista->Footer());
        QVERIFY(r.Vista->GroupByBox());
        QCOMPARE(r.Vista->GroupFooters(), tModoPieGrupo::gfAlwaysVisible);
        QVERIFY(r.Vista->CellEndEllipsis());
        QCOMPARE(r.Vista->GridLines(), tVistaTablaGrid::glHorizontal);
        // The same layout text again: nothing to tell apart.
        QCOMPARE(r.Vista->Guardar_Layout(), texto);
    }

    void layout_basura_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("leido");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("filtro");
        QTest::newRow("not json") << "[Layout]\nColumns=3\x01\x02" << false << kOrden << "";
        QTest::newRow("empty") << "" << false << kOrden << "";
        QTest::newRow("array") << "[1,2,3]" << false << kOrden << "";
        QTest::newRow("no columns") << R"({"filter":{"op":"and","items":[{"field":"Anio","operator":"foEqual","value":{"i":"1914"}}]}})"
                                    << false << kOrden << "";
        QTest::newRow("unknown columns and fields")
            << R"({"columns":[{"field":"sIsbn","width":90},{"field":"Anio","width":-5,"visible":"yes"},{"field":"sTitulo","sortIndex":"x"}],)"
               R"("filter":{"op":"and","items":[{"field":"sIsbn","operator":"foEqual","value":{"s":"1"}},)"
               R"({"field":"Anio","operator":"foSomething","value":{"i":"1"}},{"field":"Anio","operator":"foGreater","value":{"i":"19x"}},)"
               R"({"field":"Anio","operator":"foBetween","value":{"i":"1900"}},{"field":"Anio","operator":"foGreater","value":{"i":"1950"}},)"
               R"({"op":"xor","items":[]},{"op":"or","items":[{"field":"FechaCompra","operator":"foEqual","value":{"d":"2010-02-30"}}]}]},)"
               R"("options":{"Footer":"on","GridLines":9,"GroupFooters":-1,"CellTextMaxLineCount":1e99,"Mystery":true}})"
            << true << "Anio,sTitulo,Id,sAutor,Precio,fPrestado,pPropiedad,FechaCompra,mNotas" << "(Anio > 1950)";
    }
    void layout_basura() {
        QFETCH(QString, texto);
        QFETCH(bool, leido);
        QFETCH(QString, orden);
        QFETCH(QString, filtro);
        tVistaLibros w;
        w.Mostrar();
        const int ancho = w.Columna("Anio")->Width();
        QCOMPARE(w.Vista->Restaurar_Layout(texto), leido);
        QCOMPARE(Orden_Columnas(w.Vista), orden);
        QCOMPARE(w.Vista->DataController()->Filter().Texto(), filtro);
        // What the text did not hold with a sound value stays as it was.
        QCOMPARE(w.Columna("Anio")->Width(), ancho);
        QVERIFY(w.Columna("Anio")->Visible());
        QVERIFY(!w.Columna("sTitulo")->Sorted());
        QVERIFY(!w.Vista->Footer());
        QCOMPARE(w.Vista->GridLines(), tVistaTablaGrid::glBoth);
        QCOMPARE(w.Vista->GroupFooters(), tModoPieGrupo::gfNever);
        QCOMPARE(w.Vista->CellTextMaxLineCount(), 10);
        QCOMPARE(w.Vista->RowCount(), leido ? 4 : 8);
    }

    void memo_con_boton_data() {
        QTest::addColumn<bool>("edita");
        QTest::addColumn<bool>("rechazado");  // the dataset refuses the write meanwhile
        QTest::addColumn<QString>("guardado");
        QTest::newRow("read-only view") << false << false << "O'Neil\r\nx";
        QTest::newRow("editing view") << true << false << "Nuevo texto";
        QTest::newRow("write refused") << true << true << "O'Neil\r\nx";
    }
    void memo_con_boton() {
        QFETCH(bool, edita);
        QFETCH(bool, rechazado);
        QFETCH(QString, guardado);
        tVistaLibros w;
        // A query of every column is one the engine can write back through.
        w.Qry.Close();
        w.Qry.SQL = QStringList{QStringLiteral("SELECT * FROM BdLibros")};
        w.Qry.Open();
        w.Vista->Editing = edita;
        w.Columna("mNotas")->SetWidth(120);
        w.Mostrar();
        const int c = w.Columna("mNotas")->Index();
        const int fila = 5;  // abejas: "O'Neil", a line break and "x"
        // The cell shows the first line only, beside its button.
        QCOMPARE(w.Vista->Modelo()->index(fila, c).data().toString(), QStringLiteral("O'Neil"));
        QCOMPARE(w.Vista->Texto_Celda(fila, c), QStringLiteral("O'Neil"));
        const QRect b = w.Vista->Rect_Boton_Memo(fila, c);
        QVERIFY(!b.isNull());
        QVERIFY(w.Vista->Rect_Boton_Memo(fila, w.Columna("sTitulo")->Index()).isNull());
        bool solo_lectura = false;
        QString visto;
        tGuionModal guion("tDialogoMemoGrid", {[&](QWidget* D) {
                              auto* d = static_cast<tDialogoMemoGrid*>(D);
                              solo_lectura = d->Editor()->isReadOnly();
                              visto = d->Editor()->toPlainText();
                              auto* botones = d->findChild<QDialogButtonBox*>();
                              if (solo_lectura) {
                                  QCOMPARE(botones->button(QDialogButtonBox::Close)->text(), QStringLiteral("Close"));
                                  QTest::mouseClick(botones->button(QDialogButtonBox::Close), Qt::LeftButton);
                                  return;
                              }
                              d->Editor()->selectAll();
                              QTest::keyClicks(d->Editor(), QStringLiteral("Nuevo texto"));
                              if (rechazado) w.Qry.ReadOnly = true;
                              QTest::mouseClick(botones->button(QDialogButtonBox::Ok), Qt::LeftButton);
                          }});
        QTest::mouseClick(w.Vista->Tabla()->viewport(), Qt::LeftButton, {}, b.center());
        QTRY_VERIFY(guion.Pasos_Pendientes() == 0 && !QApplication::activeModalWidget());
        QVERIFY(!guion.Colgado);
        // A refused write is told, and the record is left in browse state as it was.
        QCOMPARE(guion.Avisos.size(), rechazado ? 1 : 0);
        if (rechazado) {
            QVERIFY2(guion.Avisos[0].startsWith(QStringLiteral("Notes|")), qPrintable(guion.Avisos[0]));
            QCOMPARE(w.Qry.State(), dsBrowse);
        }
        QCOMPARE(solo_lectura, !edita);
        QCOMPARE(visto, QStringLiteral("O'Neil\nx"));
        // What the file holds now, read again from it.
        tQuery q(w.Libros.Bd(), QStringLiteral("QryComprobar"));
        q.SQL << QStringLiteral("SELECT mNotas FROM BdLibros WHERE Id = 6");
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("mNotas")).AsString(), guardado);
        QCOMPARE(w.Vista->Modelo()->index(fila, c).data().toString(), guardado.section(QLatin1Char('\r'), 0, 0));
    }

    void elipsis_data() {
        QTest::addColumn<bool>("elipsis");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("recortado");
        QTest::newRow("off") << false << 50 << false;
        QTest::newRow("on, narrow") << true << 50 << true;
        QTest::newRow("on, wide enough") << true << 300 << false;
    }
    void elipsis() {
        QFETCH(bool, elipsis);
        QFETCH(int, ancho);
        QFETCH(bool, recortado);
        tVistaLibros w;
        w.Vista->SetCellEndEllipsis(elipsis);
        w.Columna("sTitulo")->SetWidth(ancho);
        w.Mostrar();
        const int c = w.Columna("sTitulo")->Index();
        const QString t = w.Vista->Texto_Celda(3, c);  // San Manuel Bueno
        QCOMPARE(t.endsWith(QChar(0x2026)), recortado);
        if (!recortado) {
            QCOMPARE(t, QStringLiteral("San Manuel Bueno"));
            return;
        }
        QVERIFY(QStringLiteral("San Manuel Bueno").startsWith(t.chopped(1)));
        QVERIFY(w.Vista->fontMetrics().horizontalAdvance(t) <= ancho);
    }

    void alto_automatico() {
        tVistaLibros w;
        w.Columna("sTitulo")->SetWidth(60);
        w.Columna("pPropiedad")->SetWidth(250);
        w.Mostrar();
        QTableView* t = w.Vista->Tabla();
        const int una = w.Vista->Alto_Linea();
        QCOMPARE(t->rowHeight(3), una);
        w.Vista->SetCellAutoHeight(true);
        // "San Manuel Bueno" needs three lines at 60 pixels; "Zoo" one.
        QVERIFY2(t->rowHeight(3) >= una + w.Vista->fontMetrics().lineSpacing() - 2, qPrintable(QString::number(t->rowHeight(3))));
        QCOMPARE(t->rowHeight(6), una);
        // The line limit caps the row; wider columns shrink it back.
        w.Vista->SetCellTextMaxLineCount(2);
        QVERIFY(t->rowHeight(3) <= 2 * w.Vista->fontMetrics().lineSpacing() + 6);
        QVERIFY(t->rowHeight(3) > una);
        w.Columna("sTitulo")->SetWidth(300);
        QCOMPARE(t->rowHeight(3), una);
        w.Vista->SetCellAutoHeight(false);
        QCOMPARE(t->rowHeight(3), una);
    }

    // The list read again with other rows (another album's songs, another filter): the columns
    // keep their widths and hidden state, and every row is as tall as its own texts need at those
    // widths, whether the new rows are fewer, more or as many as before (the header keeps the
    // heights of as many rows as it had).
    void alto_automatico_filas_nuevas_data() {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<bool>("alta");  // a row after the change needs more than one line
        QTest::newRow("fewer rows, the long title gone")
            << QString() << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')") << false;
        QTest::newRow("more rows, the long title come")
            << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')")
            << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo', 'San Manuel Bueno')") << true;
        QTest::newRow("as many rows, one now wraps")
            << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')") << QStringLiteral("WHERE sTitulo IN ('San Manuel Bueno', 'Zoo')")
            << true;
        QTest::newRow("as many rows, none wraps now")
            << QStringLiteral("WHERE sTitulo IN ('San Manuel Bueno', 'Zoo')") << QStringLiteral("WHERE sTitulo IN ('Niebla', 'Zoo')")
            << false;
    }
    void alto_automatico_filas_nuevas() {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(bool, alta);
        tVistaLibros w;
        const QString sql = w.Qry.SQL.join(QLatin1Char(' ')) + QLatin1Char(' ');
        w.Columna("sTitulo")->SetWidth(60);
        w.Columna("sAutor")->SetVisible(false);
        w.Columna("FechaCompra")->SetWidth(140);
        w.Columna("pPropiedad")->SetWidth(250);
        w.Vista->SetCellAutoHeight(true);
        w.Qry.Close();
        w.Qry.SQL = QStringList{sql + antes};
        w.Qry.Open();
        w.Mostrar();
        QTableView* t = w.Vista->Tabla();
        const auto columnas = [&] {
            QStringList r;
            for (int i = 0; i < w.Vista->ColumnCount(); ++i)
                r << QStringLiteral("%1:%2").arg(t->isColumnHidden(i) ? 0 : 1).arg(t->columnWidth(i));
            return r.join(QLatin1Char(','));
        };
        const QString vistas = columnas();
        w.Qry.Close();
        w.Qry.SQL = QStringList{sql + despues};
        w.Qry.Open();
        QApplication::processEvents();
        QCOMPARE(columnas(), vistas);
        QCOMPARE(t->columnWidth(w.Columna("sTitulo")->Index()), 60);
        QVERIFY(t->isColumnHidden(w.Columna("sAutor")->Index()));
        // Each row as tall as its tallest text laid out at its column's width.
        const int una = w.Vista->Alto_Linea();
        const int tope = w.Vista->CellTextMaxLineCount() * w.Vista->fontMetrics().lineSpacing() + 6;
        const QAbstractItemModel* m = t->model();
        QVERIFY(m->rowCount() > 0);
        bool alguna_alta = false;
        for (int f = 0; f < m->rowCount(); ++f) {
            int esperado = una;
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString texto = m->index(f, c).data().toString();
                if (t->isColumnHidden(c) || texto.isEmpty()) continue;
                QFont fuente = w.Vista->font();
                if (const QVariant v = m->index(f, c).data(Qt::FontRole); v.isValid()) fuente = v.value<QFont>();
                const int alto = QFontMetrics(fuente)
                                     .boundingRect(QRect(0, 0, std::max(8, t->columnWidth(c) - 8), 100000), Qt::TextWordWrap, texto)
                                     .height();
                esperado = std::max(esperado, std::min(alto + 6, tope));
            }
            QCOMPARE(t->rowHeight(f), esperado);
            alguna_alta = alguna_alta || esperado > una;
        }
        QCOMPARE(alguna_alta, alta);
    }

    void cabecera_alto_automatico() {
        tVistaLibros w;
        w.Columna("sAutor")->SetCaption(QStringLiteral("Author of the book, as the cover names him"));
        w.Columna("sAutor")->SetWidth(90);
        w.Mostrar();
        const int antes = w.Cabecera()->height();
        w.Vista->SetHeaderAutoHeight(true);
        QTRY_VERIFY(w.Cabecera()->height() > antes + w.Vista->fontMetrics().lineSpacing());
        // The rows move down under the taller header.
        QVERIFY(w.Vista->Tabla()->viewport()->geometry().top() >= w.Cabecera()->geometry().bottom());
        w.Vista->SetHeaderAutoHeight(false);
        QTRY_COMPARE(w.Cabecera()->height(), antes);
    }
};

QTEST_MAIN(tst_GridOpcionesVista)
#include "tst_GridOpcionesVista.moc"
