// Inserting and deleting cells, rows and columns in the workbook model: the formulas of the
// whole book follow the moved cells (this sheet and other sheets' 3-D references), references
// to deleted cells become #REF!, ranges grow and shrink, merges and line sizes move with their
// lines, each command is one history action that undo takes back whole, and the adjusted
// formulas survive a save to .xls and a reload.
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

#include <QtTest>

namespace {

// Two sheets, "Uno" and "Dos"; each entry "Dos!B2=text" or "A1=text" (sheet Uno).
void Llenar(tLibro& l, const QStringList& Celdas) {
    // Needs a fresh book, since it renames sheet 0 and adds "Dos" as sheet 1. The QVERIFY2 checks
    // below return only from this helper: a bad entry marks the test as failed, but the caller
    // still runs on.
    l.Renombrar_Hoja(0, "Uno");
    l.Anadir_Hoja("Dos");
    for (const QString& e : Celdas) {
        // Only the first "=" separates name from content, so "A5==SUM(A1:A3)" gives the cell A5
        // and the text "=SUM(A1:A3)", a formula.
        const int igual = int(e.indexOf('='));
        QString nombre = e.left(igual);
        int h = 0;
        if (nombre.startsWith("Dos!")) {
            h = 1;
            nombre = nombre.mid(4);
        }
        int f, c;
        QVERIFY2(Leer_Nombre_Celda(nombre, &f, &c), qPrintable(e));
        QVERIFY2(l.Poner_Texto(h, f, c, e.mid(igual + 1)), qPrintable(l.Error()));
    }
}

// A cell as the user sees it: "=SUM(A1:A4) -> 6" for a formula, the value otherwise.
QString Mostrar(const tLibro& l, int h, const QString& Nombre) {
    int f, c;
    if (!Leer_Nombre_Celda(Nombre, &f, &c)) return "bad name";
    const QString formula = l.Texto_Formula_Celda(h, f, c);
    const QString valor = Texto_Valor(l.Valor(h, f, c));
    // A cell without content gives an empty text, which is why the tables expect "A2: " with
    // nothing after the blank.
    return formula.isEmpty() ? valor : formula + " -> " + valor;
}

// Everything the commands may change, to compare before, after, undo and redo.
QStringList Foto(const tLibro& l) {
    QStringList r;
    for (int h = 0; h < l.Hojas(); ++h) {
        const tHoja& hoja = l.Hoja(h);
        // Each line holds both the formula and its result, so an undo that restored the formula
        // but left an old result would still show up as a difference.
        for (const auto& [clave, celda] : hoja.Celdas)
            r << QString("%1!%2: %3 style %4")
                     .arg(h)
                     .arg(Nombre_Celda(Fila_Clave(clave), Columna_Clave(clave)))
                     .arg(Mostrar(l, h, Nombre_Celda(Fila_Clave(clave), Columna_Clave(clave))))
                     .arg(celda.Estilo);
        for (const tRango& m : hoja.Forma.Combinadas) r << QString("%1 merge %2").arg(h).arg(Nombre_Rango(m));
        for (const auto& [i, m] : hoja.Forma.Filas) r << QString("%1 row %2: %3 %4").arg(h).arg(i).arg(m.Tamano).arg(m.Oculta);
        for (const auto& [i, m] : hoja.Forma.Columnas)
            r << QString("%1 column %2: %3 %4").arg(h).arg(i).arg(m.Tamano).arg(m.Oculta);
    }
    return r;
}

// The tables also pass a single cell name such as "A2", which stands for a range of one cell.
tRango Rango(const QString& Texto) {
    tRango r;
    Leer_Nombre_Rango(Texto, &r);
    return r;
}

}  // namespace

// Stays outside the anonymous namespace because the macro specialises a template from Qt's own
// namespace. The "modo" columns of the test tables carry this type through QMetaType.
Q_DECLARE_METATYPE(tDesplazamiento)

class tst_LibroInsertarCeldas : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // QtTest runs these slots in the order declared, and fills the table of each test from the
    // slot of the same name ending in _data.
    void formulas_siguen_celdas_data();
    void formulas_siguen_celdas();
    void combinadas_y_lineas_data();
    void combinadas_y_lineas();
    void rechazos_data();
    void rechazos();
    void formulas_sobreviven_al_fichero();
};

void tst_LibroInsertarCeldas::formulas_siguen_celdas_data() {
    QTest::addColumn<QStringList>("celdas");
    // True calls Insertar_Celdas, false Eliminar_Celdas, both on sheet 0 (Uno).
    QTest::addColumn<bool>("insertar");
    // With dsFilas only the rows of the range count, and with dsColumnas only its columns: "B1:B2"
    // with dsFilas inserts two whole rows and so moves column A as well.
    QTest::addColumn<QString>("rango");
    QTest::addColumn<tDesplazamiento>("modo");
    QTest::addColumn<QStringList>("esperado");  // "A6: =SUM(A1:A4) -> 6", "Dos!A1: ..."

    const QStringList columnaA = {"A1=1", "A2=2", "A3=3", "A5==SUM(A1:A3)"};
    QTest::newRow("row inserted inside the range: it grows, the formula moves down")
        << columnaA << true << "A2" << dsFilas
        << QStringList{"A1: 1", "A2: ", "A3: 2", "A4: 3", "A5: ", "A6: =SUM(A1:A4) -> 6"};
    // Two rows go in at the top, so both ends of A1:A3 move by two to A3:A5, and the formula goes
    // from A5 to A7.
    QTest::newRow("rows inserted above the range: it moves whole")
        << columnaA << true << "B1:B2" << dsFilas << QStringList{"A3: 1", "A7: =SUM(A3:A5) -> 6"};
    QTest::newRow("row inserted below everything changes nothing")
        << columnaA << true << "A9" << dsFilas << QStringList{"A5: =SUM(A1:A3) -> 6"};
    // The $ signs make no difference here: all four references name A3, whose 7 is now in A4, and
    // 4 * 7 = 28.
    QTest::newRow("absolute and relative references move alike")
        << QStringList{"A3=7", "B1==$A$3+A3+$A3+A$3"} << true << "A2" << dsFilas
        << QStringList{"B1: =$A$4+A4+$A4+A$4 -> 28"};
    // B1 loses the cell it reads and its result becomes the error too, while B2 follows its 1 from
    // A4 up to A3.
    QTest::newRow("a deleted cell's reference becomes #REF!")
        << QStringList{"A3=7", "A4=1", "B1==A3*2", "B2==A4"} << false << "A3" << dsFilas
        << QStringList{"B1: =#REF!*2 -> #REF!", "B2: =A3 -> 1"};
    QTest::newRow("rows deleted inside the range: it shrinks")
        << QStringList{"A1=1", "A2=2", "A3=3", "A4=4", "A5=5", "A6==SUM(A1:A5)"} << false << "A2:A3" << dsFilas
        << QStringList{"A4: =SUM(A1:A3) -> 10"};
    // Row 3, the top of A3:A4, is gone and row 4 becomes row 2. What remains is written as the
    // range A2:A2, not as a plain A2.
    QTest::newRow("rows deleted across the range's top: it shrinks from there")
        << QStringList{"A1=1", "A2=2", "A3=3", "A4=4", "C6==SUM(A3:A4)"} << false << "A2:A3" << dsFilas
        << QStringList{"C4: =SUM(A2:A2) -> 4"};
    QTest::newRow("the whole range deleted gives #REF!")
        << QStringList{"A2=1", "A3=2", "C1==SUM(A2:A3)"} << false << "A2:A3" << dsFilas
        << QStringList{"C1: =SUM(#REF!) -> #REF!"};
    QTest::newRow("column inserted inside the range")
        << QStringList{"A1=1", "B1=2", "C1=3", "A2==SUM(A1:C1)"} << true << "B5" << dsColumnas
        << QStringList{"A2: =SUM(A1:D1) -> 6", "C1: 2"};
    QTest::newRow("column deleted between references")
        << QStringList{"A1=1", "B1=2", "C1=3", "E1==A1+C1"} << false << "B1" << dsColumnas
        << QStringList{"D1: =A1+B1 -> 4", "B1: 3"};
    // Only row 1 shifts. A2 stays in its place, yet its references are rewritten to B1 and C1,
    // giving 5 + 5 = 10.
    QTest::newRow("shift right: the row's cells and their readers move, the formula's own refs do not")
        << QStringList{"A1=5", "B1==A1", "A2==A1+B1", "Z1==A1"} << true << "A1" << dsHorizontal
        << QStringList{"A1: ", "B1: 5", "C1: =B1 -> 5", "A2: =B1+C1 -> 10", "AA1: =B1 -> 5"};
    // Only column A moves, so the single reference A1 becomes A2. The range A1:B1 also covers
    // column B, which stays, so it is left as it was; A1 is now empty and the sum drops from 3 to
    // 2.
    QTest::newRow("shift down in one column: a range across the band stays")
        << QStringList{"A1=1", "B1=2", "A3==A1+B1", "C1==SUM(A1:B1)"} << true << "A1" << dsVertical
        << QStringList{"A1: ", "A2: 1", "B1: 2", "A4: =A2+B1 -> 3", "C1: =SUM(A1:B1) -> 2"};
    QTest::newRow("shift up closes the gap")
        << QStringList{"A1=1", "A2=2", "A3=3", "B1==A3", "B2==SUM(A1:A3)"} << false << "A1" << dsVertical
        << QStringList{"A1: 2", "A2: 3", "A3: ", "B1: =A2 -> 3", "B2: =SUM(A1:A2) -> 5"};
    // The formula moves from C1 to B1 and its two references part ways: A1 was deleted, while B1
    // is now A1.
    QTest::newRow("shift left over a read cell")
        << QStringList{"A1=1", "B1=2", "C1==A1+B1"} << false << "A1" << dsHorizontal
        << QStringList{"A1: 2", "B1: =#REF!+A1 -> #REF!", "C1: "};
    // The row goes into Uno alone. In Dos!A1 the reference with the sheet name moves to A4 and the
    // plain A3, which means Dos!A3, stays: 7 + 100 = 107.
    QTest::newRow("another sheet's 3-D references follow; its own do not")
        << QStringList{"A3=7", "Dos!A3=100", "Dos!A1==Uno!A3+A3"} << true << "A2" << dsFilas
        << QStringList{"Dos!A1: =Uno!A4+A3 -> 107", "Dos!A3: 100"};
    // Dos!B1 loses its whole range. Dos!B2 keeps rows 1 and 4 as A1:A2, both empty, hence 0 and
    // not an error.
    QTest::newRow("another sheet's range deleted whole")
        << QStringList{"A2=1", "A3=2", "Dos!B1==SUM(Uno!A2:A3)", "Dos!B2==SUM(Uno!A1:A4)"} << false << "A2:A3"
        << dsFilas << QStringList{"Dos!B1: =SUM(#REF!) -> #REF!", "Dos!B2: =SUM(Uno!A1:A2) -> 0"};
    QTest::newRow("a 3-D reference to its own sheet follows too")
        << QStringList{"A1=4", "C3==Uno!A1*2"} << true << "A1" << dsColumnas << QStringList{"D3: =Uno!B1*2 -> 8"};
    // The end of the range is already the last row, 65536. It cannot move to 65537, so it stays
    // there while the 2 in A9 goes down to A10.
    QTest::newRow("a whole column range keeps reaching the sheet's end")
        << QStringList{"A1=1", "A9=2", "B1==SUM(A1:A65536)"} << true << "A3" << dsFilas
        << QStringList{"B1: =SUM(A1:A65536) -> 3", "A10: 2"};
}

void tst_LibroInsertarCeldas::formulas_siguen_celdas() {
    QFETCH(QStringList, celdas);
    QFETCH(bool, insertar);
    QFETCH(QString, rango);
    QFETCH(tDesplazamiento, modo);
    QFETCH(QStringList, esperado);
    tLibro l;
    Llenar(l, celdas);
    // Drops the actions recorded while filling the book, so that the count below sees only the
    // command under test.
    l.Limpiar_Historia();
    const QStringList antes = Foto(l);
    const bool ok = insertar ? l.Insertar_Celdas(0, Rango(rango), modo) : l.Eliminar_Celdas(0, Rango(rango), modo);
    QVERIFY2(ok, qPrintable(l.Error()));
    for (const QString& e : esperado) {
        // The first ": " ends the cell name. The colon inside a range such as A1:A4 has no blank
        // after it and comes later in the text.
        const int dos = int(e.indexOf(": "));
        QString nombre = e.left(dos);
        const int h = nombre.startsWith("Dos!") ? 1 : 0;
        if (h) nombre = nombre.mid(4);
        // Both sides carry the cell name, so a failure message says which cell is wrong.
        QCOMPARE(e.left(dos) + ": " + Mostrar(l, h, nombre), e);
    }
    const QStringList despues = Foto(l);
    // one action, and undo brings back every sheet, formulas and results included
    QCOMPARE(l.Acciones_Deshacer().size(), antes == despues ? 0 : 1);
    if (antes == despues) return;
    QVERIFY(l.Deshacer());
    QCOMPARE(Foto(l), antes);
    QVERIFY(l.Rehacer());
    QCOMPARE(Foto(l), despues);
}

void tst_LibroInsertarCeldas::combinadas_y_lineas_data() {
    QTest::addColumn<bool>("insertar");
    QTest::addColumn<QString>("rango");
    QTest::addColumn<tDesplazamiento>("modo");
    // The order counts, as the lists are compared entry by entry: the merge made from B2:C3 comes
    // before the one from E6:F6.
    QTest::addColumn<QStringList>("combinadas");  // after, in the order they were made
    // Row and column numbers here start at 0. A size of -1 belongs to a line that was hidden
    // without being given a size: "4: -1 1" is row 5, hidden.
    QTest::addColumn<QStringList>("filas");       // "row: height hidden" after
    QTest::addColumn<QStringList>("columnas");

    // before: merges B2:C3 and E6:F6; row 2 (index 1) 600 twips, row 5 hidden; column B 4000
    // wide, column D hidden
    QTest::newRow("rows inserted above: merges, heights and hidden rows move down")
        << true << "A1:A2" << dsFilas << QStringList{"B4:C5", "E8:F8"}
        << QStringList{"3: 600 0", "6: -1 1"} << QStringList{"1: 4000 0", "3: -1 1"};
    QTest::newRow("row inserted inside a merge: it grows")
        << true << "A3" << dsFilas << QStringList{"B2:C4", "E7:F7"} << QStringList{"1: 600 0", "5: -1 1"}
        << QStringList{"1: 4000 0", "3: -1 1"};
    QTest::newRow("row deleted inside a merge: it shrinks; a deleted row's height goes")
        << false << "A2" << dsFilas << QStringList{"B2:C2", "E5:F5"} << QStringList{"3: -1 1"}
        << QStringList{"1: 4000 0", "3: -1 1"};
    // Rows 2 to 5 take with them all of B2:C3, the height of row 2 and the hidden row 5, so no row
    // entry is left. E6:F6 moves up four rows to E2:F2.
    QTest::newRow("a merge shrunk to one cell is no merge")
        << false << "A2:A5" << dsFilas << QStringList{"E2:F2"} << QStringList{}
        << QStringList{"1: 4000 0", "3: -1 1"};
    QTest::newRow("columns inserted: widths and hidden columns move right")
        << true << "A1" << dsColumnas << QStringList{"C2:D3", "F6:G6"} << QStringList{"1: 600 0", "4: -1 1"}
        << QStringList{"2: 4000 0", "4: -1 1"};
    QTest::newRow("column deleted inside a merge")
        << false << "C9" << dsColumnas << QStringList{"B2:B3", "D6:E6"} << QStringList{"1: 600 0", "4: -1 1"}
        << QStringList{"1: 4000 0", "2: -1 1"};
    // The band B:C holds the full width of B2:C3, so that merge can move whole. Heights belong to
    // entire rows and stay, since only two columns shift.
    QTest::newRow("cells shifted down: merges in the band move, line heights stay")
        << true << "B1:C1" << dsVertical << QStringList{"B3:C4", "E6:F6"} << QStringList{"1: 600 0", "4: -1 1"}
        << QStringList{"1: 4000 0", "3: -1 1"};
    // Two cells go from row 6, so E6:F6 moves two columns left to C6:D6. The merge in rows 2 and 3
    // and the column widths are not touched.
    QTest::newRow("cells shifted left past a merge")
        << false << "A6:B6" << dsHorizontal << QStringList{"B2:C3", "C6:D6"} << QStringList{"1: 600 0", "4: -1 1"}
        << QStringList{"1: 4000 0", "3: -1 1"};
}

void tst_LibroInsertarCeldas::combinadas_y_lineas() {
    QFETCH(bool, insertar);
    QFETCH(QString, rango);
    QFETCH(tDesplazamiento, modo);
    QFETCH(QStringList, combinadas);
    QFETCH(QStringList, filas);
    QFETCH(QStringList, columnas);
    tLibro l;
    // The calls below take indexes from 0, so row 1 is the sheet's row 2 and column 3 is D. No
    // cell gets content: the test is about merges and line sizes alone.
    QVERIFY(l.Combinar(0, Rango("B2:C3")));
    QVERIFY(l.Combinar(0, Rango("E6:F6")));
    QVERIFY(l.Poner_Alto_Fila(0, 1, 600));
    QVERIFY(l.Ocultar_Filas(0, 4, 4, true));
    QVERIFY(l.Poner_Ancho_Columna(0, 1, 4000));
    QVERIFY(l.Ocultar_Columnas(0, 3, 3, true));
    l.Limpiar_Historia();
    const QStringList antes = Foto(l);
    const bool ok = insertar ? l.Insertar_Celdas(0, Rango(rango), modo) : l.Eliminar_Celdas(0, Rango(rango), modo);
    QVERIFY2(ok, qPrintable(l.Error()));
    const tFormaHoja& f = l.Hoja(0).Forma;
    QStringList m, fs, cs;
    for (const tRango& r : f.Combinadas) m << Nombre_Rango(r);
    for (const auto& [i, x] : f.Filas) fs << QString("%1: %2 %3").arg(i).arg(x.Tamano).arg(x.Oculta);
    for (const auto& [i, x] : f.Columnas) cs << QString("%1: %2 %3").arg(i).arg(x.Tamano).arg(x.Oculta);
    QCOMPARE(m, combinadas);
    QCOMPARE(fs, filas);
    QCOMPARE(cs, columnas);
    // A single undo must bring back merges, heights, widths and hidden lines together.
    QVERIFY(l.Deshacer());
    QCOMPARE(Foto(l), antes);
}

void tst_LibroInsertarCeldas::rechazos_data() {
    QTest::addColumn<QStringList>("celdas");
    QTest::addColumn<bool>("insertar");
    QTest::addColumn<QString>("rango");
    QTest::addColumn<tDesplazamiento>("modo");
    // A part of the message that Error() must contain, not its whole text.
    QTest::addColumn<QString>("error");

    // A65536 is in the last row, so one more row above it would need a row 65537.
    QTest::newRow("content pushed off the bottom")
        << QStringList{"A65536=last"} << true << "B3" << dsFilas << "pushed off the sheet";
    // IV is the last column, the 256th. The shift affects row 2 only, but that is the row holding
    // the content.
    QTest::newRow("content pushed off the right edge")
        << QStringList{"IV2=last"} << true << "A2" << dsHorizontal << "pushed off the sheet";
    // Shifting column A alone would tear A5 and A6 away from B5 and B6, so the command is refused
    // instead of splitting the merge.
    QTest::newRow("a merge cut by shifting part of it down")
        << QStringList{"merge A5:B6"} << true << "A1" << dsVertical << "merged range";
    QTest::newRow("a merge cut by deleting part of its columns upwards")
        << QStringList{"merge A5:B6"} << false << "B5" << dsVertical << "merged range";
}

void tst_LibroInsertarCeldas::rechazos() {
    QFETCH(QStringList, celdas);
    QFETCH(bool, insertar);
    QFETCH(QString, rango);
    QFETCH(tDesplazamiento, modo);
    QFETCH(QString, error);
    tLibro l;
    for (const QString& c : celdas) {
        // An entry "merge A5:B6" makes a merge; the prefix is six characters long. Other entries
        // go to Llenar, which adds the sheet "Dos" on each call, so a row should hold at most one
        // cell entry.
        if (c.startsWith("merge ")) {
            QVERIFY(l.Combinar(0, Rango(c.mid(6))));
            continue;
        }
        Llenar(l, {c});
    }
    l.Limpiar_Historia();
    const QStringList antes = Foto(l);
    QVERIFY(!(insertar ? l.Insertar_Celdas(0, Rango(rango), modo) : l.Eliminar_Celdas(0, Rango(rango), modo)));
    QVERIFY2(l.Error().contains(error), qPrintable(l.Error()));
    // A refused command must leave the book exactly as it was and record no action.
    QCOMPARE(Foto(l), antes);
    QVERIFY(l.Acciones_Deshacer().isEmpty());
}

void tst_LibroInsertarCeldas::formulas_sobreviven_al_fichero() {
    tLibro l;
    Llenar(l, {"A1=1", "A2=2", "A3=3", "A5==SUM(A1:A3)", "C1==$A$3*2", "C2==A2", "Dos!A1==Uno!A3+SUM(Uno!A1:A3)"});
    QVERIFY(l.Combinar(0, Rango("C4:D5")));
    QVERIFY(l.Insertar_Celdas(0, Rango("A2"), dsFilas));
    QVERIFY(l.Eliminar_Celdas(0, Rango("B1"), dsColumnas));
    // The row insertion moves the 2 to A3 and the 3 to A4, and deleting column B brings the
    // formulas of C to B. Deleting A3 upwards then removes the 2: the sum is 1 + 3 = 4, $A$3*2 is
    // 6, the formula that read the 2 becomes #REF!, and Dos!A1 gives 3 + 4 = 7.
    QVERIFY(l.Eliminar_Celdas(0, Rango("A3"), dsVertical));
    const QStringList esperado = {"=SUM(A1:A3) -> 4", "=$A$3*2 -> 6", "=#REF! -> #REF!", "=Uno!A3+SUM(Uno!A1:A3) -> 7"};
    QCOMPARE((QStringList{Mostrar(l, 0, "A5"), Mostrar(l, 0, "B1"), Mostrar(l, 0, "B3"), Mostrar(l, 1, "A1")}), esperado);
    QByteArray datos;
    QString error;
    QVERIFY2(Escribir_Libro_Xls(l, &datos, &error), qPrintable(error));
    tLibro leido;
    QVERIFY2(Leer_Libro_Xls(datos, leido, &error), qPrintable(error));
    QCOMPARE((QStringList{Mostrar(leido, 0, "A5"), Mostrar(leido, 0, "B1"), Mostrar(leido, 0, "B3"), Mostrar(leido, 1, "A1")}),
             esperado);
    // Goes beyond the four formulas: the merge, line sizes and style numbers of both sheets must
    // also come back equal from the file.
    QCOMPARE(Foto(leido), Foto(l));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_LibroInsertarCeldas)
#include "tst_LibroInsertarCeldas.moc"
