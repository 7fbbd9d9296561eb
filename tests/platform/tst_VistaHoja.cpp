// The on-screen sheet on an offscreen window: number formats as cells show them, typing and
// formulas through the in-cell editor, hidden rows left out of the geometry and of the arrow
// keys, selections growing over merges, header clicks selecting whole rows and columns, and
// cut, copy and paste through the desktop clipboard (ours with formulas, foreign text as values).
#include "platform/sheet/Libro.h"
#include "platform/sheet/vista/VistaHoja.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTabBar>
#include <QtTest>

// Feeds keystrokes, mouse clicks and direct calls into a view set on a workbook, then reads the
// result back from the workbook, the selection or the tab bar. Qt Test runs the slots in turn and
// calls a test once per row of its _data slot. Tests with a view build their own book and view,
// the book declared first so that it outlives the view holding its address. Rows, columns and
// sheets count from 0. The desktop clipboard is the one state shared between tests, so those that
// paste fill it first.
class tst_VistaHoja : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void formato_data();
    void formato();
    void escribir_en_celda_data();
    void escribir_en_celda();
    void filas_ocultas();
    void seleccion_sobre_combinadas();
    void cabeceras();
    void copiar_pegar();
    void pegar_texto_ajeno();
    void solo_lectura();
    void pestanas();
    void pestana_muestra_nombre_data();
    void pestana_muestra_nombre();
};

void tst_VistaHoja::formato_data() {
    QTest::addColumn<double>("numero");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("texto");
    QTest::newRow("general") << 1234.5 << "General" << "1234.5";
    QTest::newRow("two decimals") << 2.0 / 3 << "0.00" << "0.67";
    QTest::newRow("thousands") << 1234567.0 << "#,##0" << "1,234,567";
    QTest::newRow("percent") << 0.125 << "0.0%" << "12.5%";
    // Dates are day counts, with 45000 falling on 15 March 2023.
    QTest::newRow("date") << 45000.0 << "dd/mm/yyyy" << "15/03/2023";
    // The fraction is the time of day: 0.5 is twelve hours and 5/1440 is five of a day's 1440
    // minutes. The same mm gives the month in the date row above, so its meaning depends on the hh
    // beside it.
    QTest::newRow("time: minutes, not months") << 0.5 + 5.0 / 1440 << "hh:mm" << "12:05";
    // The section after the semicolon takes negative numbers and supplies its own marks, so -3
    // shows in brackets without a minus sign.
    QTest::newRow("negative section") << -3.0 << "0.00;(0.00)" << "(3.00)";
    QTest::newRow("currency, padding dropped") << 12.5 << "_($#,##0.00_)" << "$12.50";
    QTest::newRow("quoted unit") << 3.0 << "0 \"kg\"" << "3 kg";
}

void tst_VistaHoja::formato() {
    QFETCH(double, numero);
    QFETCH(QString, formato);
    QFETCH(QString, texto);
    QCOMPARE(Texto_Con_Formato(tValor::De_Numero(numero), formato), texto);
}

void tst_VistaHoja::escribir_en_celda_data() {
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("formula");
    QTest::newRow("number") << "12" << "12" << "";
    // The test puts 4 in A1, so the value is 4*2+1 = 9.
    QTest::newRow("formula") << "=A1*2+1" << "9" << "=A1*2+1";
    QTest::newRow("text") << "hello" << "hello" << "";
    // Input that can't be parsed is stored as plain text, which is why the formula column is empty
    // here.
    QTest::newRow("broken formula kept as typed") << "=SUM(" << "=SUM(" << "";
}

void tst_VistaHoja::escribir_en_celda() {
    QFETCH(QString, tecleado);
    QFETCH(QString, valor);
    QFETCH(QString, formula);
    tLibro l;
    l.Poner_Texto(0, 0, 0, "4");
    tVistaHoja v;
    v.Poner_Libro(&l);
    v.resize(600, 400);
    v.show();
    v.Seleccionar_Celda(1, 0);
    // A menu key is no typing.
    QTest::keyClick(&v, Qt::Key_I, Qt::AltModifier);
    QVERIFY(!v.Editando());
    // The first character goes to the view, which opens the editor with it; the rest must go to
    // the editor itself, as it then takes the typing.
    QTest::keyClicks(&v, tecleado.left(1));
    QVERIFY(v.Editando());
    auto* editor = v.viewport()->findChild<QLineEdit*>("EditorCelda");
    QTest::keyClicks(editor, tecleado.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(!v.Editando());
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 0)), valor);
    QCOMPARE(l.Texto_Formula_Celda(0, 1, 0), formula);
    QCOMPARE(v.Fila_Activa(), 2);  // Enter moves down
    // Escape leaves the cell as it was.
    v.Seleccionar_Celda(1, 0);
    v.Editar_Celda("other");
    // This pointer was found during the first edit, so the step relies on the view using the same
    // editor object again.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 0)), valor);
}

void tst_VistaHoja::filas_ocultas() {
    tLibro l;
    QVERIFY(l.Ocultar_Filas(0, 2, 4, true));
    tVistaHoja v;
    v.Poner_Libro(&l);
    v.resize(600, 400);
    v.show();
    QCOMPARE(v.Rect_Celda(2, 0).height(), 0);
    // Hidden rows 2 to 4 take no height, so row 5 starts exactly where row 2 would.
    QCOMPARE(v.Rect_Celda(5, 0).top(), v.Rect_Celda(2, 0).top());
    int f = -1, c = -1;
    // The reverse lookup, from point to cell, must skip the zero-height rows too.
    QVERIFY(v.Celda_En(v.Rect_Celda(5, 1).center(), &f, &c));
    QCOMPARE(f, 5);
    QCOMPARE(c, 1);
    v.Seleccionar_Celda(1, 0);
    QTest::keyClick(&v, Qt::Key_Down);
    QCOMPARE(v.Fila_Activa(), 5);
    QTest::keyClick(&v, Qt::Key_Up);
    QCOMPARE(v.Fila_Activa(), 1);
    // The last row of a full sheet is reachable.
    QTest::keyClick(&v, Qt::Key_Down, Qt::NoModifier);
    v.Seleccionar_Celda(Max_Filas_Hoja - 1, 0);
    QVERIFY(!v.Mover_Celda_Activa(1, 0));
}

void tst_VistaHoja::seleccion_sobre_combinadas() {
    tLibro l;
    QVERIFY(l.Combinar(0, {1, 1, 2, 3}));
    tVistaHoja v;
    v.Poner_Libro(&l);
    // The range touches the merge (rows 1 to 2, columns 1 to 3) only at its corner cell 1,1, yet
    // must grow to hold all of it: rows 0 to 2, columns 0 to 3.
    v.Seleccionar({0, 0, 1, 1}, 0, 0);
    QCOMPARE(v.Seleccion(), (tRango{0, 0, 2, 3}));
    v.Seleccionar_Celda(1, 1);
    v.Mover_Celda_Activa(0, 1);
    QCOMPARE(v.Columna_Activa(), 4);  // stepped past the merge
}

void tst_VistaHoja::cabeceras() {
    tLibro l;
    tVistaHoja v;
    v.Poner_Libro(&l);
    v.resize(600, 400);
    v.show();
    const QRect c = v.Rect_Celda(0, 2);
    // Cell rectangles are in viewport coordinates, headers included, so the cell's centre gives x
    // and half the header height gives y.
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(c.center().x(), v.Alto_Cabecera() / 2));
    QCOMPARE(v.Seleccion(), (tRango{0, 2, Max_Filas_Hoja - 1, 2}));
    const QRect f = v.Rect_Celda(3, 0);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(v.Ancho_Cabecera() / 2, f.center().y()));
    QCOMPARE(v.Seleccion(), (tRango{3, 0, 3, Max_Columnas_Hoja - 1}));
    // Shift keeps row 3 from the previous click as the anchor and extends to row 5.
    QTest::mouseClick(v.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(v.Ancho_Cabecera() / 2, v.Rect_Celda(5, 0).center().y()));
    QCOMPARE(v.Seleccion(), (tRango{3, 0, 5, Max_Columnas_Hoja - 1}));
}

void tst_VistaHoja::copiar_pegar() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "1");
    l.Poner_Texto(0, 0, 1, "=A1+1");
    l.Cambiar_Estilo(0, tRango::Celda(0, 1), [](tEstiloCelda& e) { e.Estilo_Fuente = Fuente_Negrita; });
    tVistaHoja v;
    v.Poner_Libro(&l);
    v.Seleccionar({0, 0, 0, 1}, 0, 0);
    v.Copiar();
    // The plain text carries shown results, not formulas: tabs between cells and a newline after
    // the row.
    QCOMPARE(QApplication::clipboard()->text(), "1\t2\n");
    v.Seleccionar_Celda(4, 2);
    QVERIFY(v.Pegar());
    // The block moves from 0,0 to 4,2, four rows down and two columns right, so the reference A1
    // becomes C5. C5 now holds the pasted 1, which makes the result 2.
    QCOMPARE(l.Texto_Formula_Celda(0, 4, 3), "=C5+1");  // moved with the cell
    QCOMPARE(l.Valor(0, 4, 3).Numero, 2.0);
    QVERIFY(l.Estilo_Celda(0, 4, 3).Negrita());
    // The undo list has its newest action first.
    QCOMPARE(l.Acciones_Deshacer().constFirst(), "Paste");
    // Cut: the origin is emptied, the paste brings it back elsewhere.
    v.Seleccionar_Celda(0, 0);
    v.Cortar();
    // The cell is emptied by the cut itself, before any paste.
    QVERIFY(l.Valor(0, 0, 0).Es_Vacio());
    v.Seleccionar_Celda(9, 0);
    QVERIFY(v.Pegar());
    QCOMPARE(l.Valor(0, 9, 0).Numero, 1.0);
}

void tst_VistaHoja::pegar_texto_ajeno() {
    tLibro l;
    tVistaHoja v;
    v.Poner_Libro(&l);
    QApplication::clipboard()->setText("name\t3.5\r\nx\tTRUE\r\n");
    v.Seleccionar_Celda(1, 1);
    QVERIFY(v.Pegar());
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 1)), "name");
    QCOMPARE(l.Valor(0, 1, 2).Numero, 3.5);
    QCOMPARE(l.Valor(0, 2, 2).Tipo, tTipoValor::Booleano);
    // The line break ending the text must not add a further row to the paste.
    QVERIFY(l.Valor(0, 3, 1).Es_Vacio());
}

void tst_VistaHoja::solo_lectura() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "kept");
    l.Poner_Solo_Lectura(true);
    tVistaHoja v;
    v.Poner_Libro(&l);
    v.show();
    v.Seleccionar_Celda(0, 0);
    QTest::keyClick(&v, Qt::Key_X);
    QVERIFY(!v.Editando());
    QTest::keyClick(&v, Qt::Key_Delete);
    v.Cortar();
    // With text on the clipboard, the refused paste can only come from the read-only state, not
    // from having nothing to paste.
    QApplication::clipboard()->setText("y");
    QVERIFY(!v.Pegar());
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), "kept");
}

void tst_VistaHoja::pestanas() {
    tLibro l;
    tVistaHoja v;
    v.Poner_Libro(&l);
    QCOMPARE(v.Pestanas()->count(), 1);
    QVERIFY(l.Anadir_Hoja("Second"));
    // The tab bar follows the book by itself; the view isn't told about the new sheet.
    QCOMPARE(v.Pestanas()->count(), 2);
    QCOMPARE(v.Pestanas()->tabText(1), "Second");
    // The spy starts after the sheet is added, so it counts only the tab switch.
    QSignalSpy cambio(&v, &tVistaHoja::Hoja_Activa_Cambiada);
    v.Pestanas()->setCurrentIndex(1);
    QCOMPARE(l.Hoja_Activa(), 1);
    QCOMPARE(cambio.count(), 1);
    // Deleting the active sheet must bring the view back to one that exists.
    QVERIFY(l.Borrar_Hoja(1));
    QCOMPARE(v.Pestanas()->count(), 1);
    QCOMPARE(v.Hoja(), 0);
}

// A sheet's tab shows its whole name: as wide as the name and as high as the letters, also for
// names with descenders and wide letters.
void tst_VistaHoja::pestana_muestra_nombre_data() {
    QTest::addColumn<QString>("nombre");
    QTest::newRow("default name") << "Sheet 1";
    QTest::newRow("descenders") << "Gypsy quay";
    QTest::newRow("wide letters") << "WWWWWWWWWWWW";
}

void tst_VistaHoja::pestana_muestra_nombre() {
    QFETCH(QString, nombre);
    tLibro l;
    QVERIFY(l.Renombrar_Hoja(0, nombre));
    tVistaHoja v;
    v.Poner_Libro(&l);
    v.resize(900, 300);
    v.show();
    // Tab sizes are measured only once the window is exposed and its layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QTabBar* t = v.Pestanas();
    const QFontMetrics fm(t->font());
    const QRect r = t->tabRect(0);
    QVERIFY2(r.width() >= fm.horizontalAdvance(nombre) + 10, qPrintable(QStringLiteral("width %1").arg(r.width())));
    QVERIFY2(r.height() >= fm.height(), qPrintable(QStringLiteral("height %1 for letters %2").arg(r.height()).arg(fm.height())));
    // The bar must be at least as high as its tab, or it would cut off a tab that measures
    // correctly.
    QVERIFY(t->geometry().height() >= r.height());
}

// The macro supplies a main with a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(tst_VistaHoja)
#include "tst_VistaHoja.moc"
