// The workbook model: sorting, the undo history of named actions, change signals, the read-only
// switch, emptying a book, the palette's nearest colour and the shared style table.
#include "platform/sheet/Libro.h"

#include <QSignalSpy>
#include <QtTest>

// Exercises the workbook model through its public calls: an edit returns whether it was accepted,
// leaves a named action in the undo history and announces itself with signals. Cases build their
// own tLibro, change it, and then check values, styles and sheet shape after the edit and often
// again after undo or redo. Rows, columns and sheets are zero-based, and a range is written as top
// row, left column, bottom row, right column, both ends included. The remaining cases cover
// refused edits, the palette's colour search and the sharing of styles between cells.
Q_DECLARE_METATYPE(tRango)

class tst_LibroHoja : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // QSignalSpy keeps signal arguments as QVariants, and senales takes ranges back out of them
    // with value<tRango>(), so the type is registered before the cases run.
    void initTestCase() { qRegisterMetaType<tRango>(); }
    void ordenar_data();
    void ordenar();
    void ordenar_mueve_filas_y_formulas();
    void ordenar_rechaza_combinadas();
    void historia_con_nombres();
    void historia_limite_y_rehacer();
    void historia_de_forma_y_hojas();
    void senales();
    void solo_lectura();
    void vaciar_conserva_solo_lectura();
    void paleta_mas_cercano_data();
    void paleta_mas_cercano();
    void estilos_compartidos();
    void valores_fuera_de_limites();
};

void tst_LibroHoja::ordenar_data() {
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<bool>("ascendente");
    QTest::addColumn<QStringList>("esperado");
    // Entries go in as typed text, so "10", "TRUE" and "#N/A" become a number, a Boolean and an
    // error. That is why 2 sorts before 10 here.
    const QStringList mezcla = {"b", "", "10", "A", "2", "TRUE", "#N/A", "a", "-1"};
    QTest::newRow("ascending: numbers, texts without case, Booleans, errors, blanks")
        << mezcla << true << QStringList{"-1", "2", "10", "A", "a", "b", "TRUE", "#N/A", ""};
    // This is not the ascending result reversed: "A" still comes before "a", since equal keys keep
    // their order in both directions, and the blank stays at the end.
    QTest::newRow("descending keeps blanks last")
        << mezcla << false << QStringList{"#N/A", "TRUE", "b", "A", "a", "10", "2", "-1", ""};
    QTest::newRow("equal keys keep their order") << QStringList{"x", "X", "x"} << true << QStringList{"x", "X", "x"};
    // By code point É and Ñ would land after Z. An accent still separates otherwise equal words:
    // "nu" goes before "Ñu" although it was entered after it, unlike "x" and "X" above, which
    // count as equal.
    QTest::newRow("accented letters beside their plain ones")
        << QStringList{"Ñu", "oca", "nu", "Zeta", "Éter", "esto"} << true
        << QStringList{"esto", "Éter", "nu", "Ñu", "oca", "Zeta"};
}

void tst_LibroHoja::ordenar() {
    QFETCH(QStringList, valores);
    QFETCH(bool, ascendente);
    QFETCH(QStringList, esperado);
    tLibro l;
    // Values start in B2, leaving B1 for a header outside the sorted range.
    for (int i = 0; i < valores.size(); ++i) l.Poner_Texto(0, i + 1, 1, valores[i]);
    l.Poner_Texto(0, 0, 1, "header stays");
    // The range runs from row index 1 to valores.size(), in column 1 alone; the argument after it
    // is the key column, counted from the sheet's edge.
    QVERIFY(l.Ordenar(0, {1, 1, int(valores.size()), 1}, 1, ascendente));
    QStringList r;
    for (int i = 0; i < valores.size(); ++i) r << Texto_Valor(l.Valor(0, i + 1, 1));
    QCOMPARE(r, esperado);
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 1)), QString("header stays"));
    if (esperado == valores) return;  // nothing moved: nothing to undo
    // The newest action comes first in the list, so this is the sort and not one of the entries
    // before it.
    QCOMPARE(l.Acciones_Deshacer().first(), ascendente ? QString("Sort ascending") : QString("Sort descending"));
    QVERIFY(l.Deshacer());
    for (int i = 0; i < valores.size(); ++i) QCOMPARE(Texto_Valor(l.Valor(0, i + 1, 1)), valores[i]);
}

void tst_LibroHoja::ordenar_mueve_filas_y_formulas() {
    tLibro l;
    // A: name, B: amount, C: =B*2 (relative), D: =$B$1 (absolute), E outside the range
    const QStringList nombres = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i) {
        l.Poner_Texto(0, i, 0, nombres[i]);
        l.Poner_Texto(0, i, 1, QString::number((i + 1) * 10));
        l.Poner_Texto(0, i, 2, QString("=B%1*2").arg(i + 1));
        l.Poner_Texto(0, i, 3, "=$B$1");
        l.Poner_Texto(0, i, 4, QString::number(i));
    }
    l.Cambiar_Estilo(0, tRango::Celda(0, 0), [](tEstiloCelda& e) { e.Estilo_Fuente = Fuente_Negrita; });
    // Sorting A1:D3 by column A turns the rows c/10, a/20, b/30 into a/20, b/30, c/10.
    QVERIFY(l.Ordenar(0, {0, 0, 2, 3}, 0, true));
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("a"));
    // The row of "a" held =B2*2; moved up one row it reads =B1*2, and gives 20*2 = 40.
    QCOMPARE(l.Texto_Edicion(0, 0, 2), QString("=B1*2"));       // follows its row
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 2)), QString("40"));
    QCOMPARE(l.Texto_Edicion(0, 0, 3), QString("=$B$1"));       // absolute stays
    // The reference still names B1, which now holds 20 instead of 10, so the value changes though
    // the text does not.
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 3)), QString("20"));
    QVERIFY(l.Estilo_Celda(0, 2, 0).Negrita());                  // the style moved with "c"
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 4)), QString("0"));       // outside the range: untouched
}

void tst_LibroHoja::ordenar_rechaza_combinadas() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "b");
    l.Poner_Texto(0, 1, 0, "a");
    // The merge covers A2:B2, inside the range sorted next. Its cells cannot move apart, so the
    // sort is refused as a whole and the order is left as it was.
    QVERIFY(l.Combinar(0, {1, 0, 1, 1}));
    QVERIFY(!l.Ordenar(0, {0, 0, 1, 1}, 0, true));
    QVERIFY(l.Error().contains("merged"));
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("b"));
}

void tst_LibroHoja::historia_con_nombres() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "1");
    l.Cambiar_Estilo(0, {0, 0, 1, 1}, [](tEstiloCelda& e) { e.Bordes[Lado_Inferior] = Borde_Doble; },
                     QStringLiteral("Borders change"));
    l.Combinar(0, {0, 0, 1, 1});
    // Changes made between Comenzar_Accion and Terminar_Accion share one history entry; outside
    // such a pair, each of the calls above made its own.
    l.Comenzar_Accion(QStringLiteral("Paste"));
    l.Poner_Texto(0, 3, 0, "x");
    l.Poner_Texto(0, 4, 0, "y");
    l.Terminar_Accion();
    QCOMPARE(l.Acciones_Deshacer(), (QStringList{"Paste", "Merge cells", "Borders change", "Cell change"}));
    QVERIFY(l.Deshacer(2));  // one action puts back both cells of the paste, then the merge
    QCOMPARE(l.Valor(0, 3, 0).Tipo, tTipoValor::Vacio);
    QCOMPARE(l.Valor(0, 4, 0).Tipo, tTipoValor::Vacio);
    QVERIFY(l.Hoja(0).Forma.Combinadas.isEmpty());
    // The list to redo starts with the action that would be redone next, the last one undone, so
    // the merge stands before the paste.
    QCOMPARE(l.Acciones_Rehacer(), (QStringList{"Merge cells", "Paste"}));
    QCOMPARE(l.Estilo_Celda(0, 1, 1).Bordes[Lado_Inferior], uint8_t(Borde_Doble));
    QVERIFY(l.Deshacer());
    QCOMPARE(l.Estilo_Celda(0, 1, 1).Bordes[Lado_Inferior], uint8_t(Borde_Ninguno));
    // Three actions were undone in two steps, 2 + 1, and one call brings them back in their
    // original order.
    QVERIFY(l.Rehacer(3));
    QCOMPARE(Texto_Valor(l.Valor(0, 4, 0)), QString("y"));
    QCOMPARE(l.Hoja(0).Forma.Combinadas.size(), 1);
    QVERIFY(!l.Rehacer());
    // a new change drops what could be redone
    QVERIFY(l.Deshacer());
    l.Poner_Texto(0, 9, 9, "z");
    QVERIFY(l.Acciones_Rehacer().isEmpty());
}

void tst_LibroHoja::historia_limite_y_rehacer() {
    tLibro l;
    // With 130 entries and room for 100, the history covers rows 30 to 129; rows 0 to 29 can no
    // longer be undone.
    for (int i = 0; i < 130; ++i) l.Poner_Texto(0, i, 0, QString::number(i));
    QCOMPARE(l.Acciones_Deshacer().size(), 100);
    QVERIFY(l.Deshacer(100));
    QVERIFY(!l.Deshacer());
    // the 30 oldest changes are beyond the history and stay
    QCOMPARE(Texto_Valor(l.Valor(0, 29, 0)), QString("29"));
    QCOMPARE(l.Valor(0, 30, 0).Tipo, tTipoValor::Vacio);
    QCOMPARE(l.Acciones_Rehacer().size(), 100);
    l.Limpiar_Historia();
    QVERIFY(l.Acciones_Rehacer().isEmpty());
}

void tst_LibroHoja::historia_de_forma_y_hojas() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "a");
    QVERIFY(l.Ocultar_Filas(0, 2, 4, true));
    QVERIFY(l.Ocultar_Columnas(0, 1, 1, true));
    QVERIFY(l.Poner_Ancho_Columna(0, 3, 20 * 256));
    QVERIFY(l.Poner_Alto_Defecto(0, 300));
    QVERIFY(l.Anadir_Hoja());
    QCOMPARE(l.Nombre_Hoja(1), QString("Sheet 2"));
    QVERIFY(l.Renombrar_Hoja(1, "Ñandú €"));
    // Refused edits leave no action behind. The counts passed to Deshacer below depend on this:
    // they reckon with eight accepted changes.
    QVERIFY(!l.Renombrar_Hoja(1, "Sheet 1"));  // taken, whatever the case
    QVERIFY(!l.Renombrar_Hoja(1, "a/b"));
    QVERIFY(l.Borrar_Hoja(0));
    QVERIFY(!l.Borrar_Hoja(0));  // the last sheet stays
    QCOMPARE(l.Nombre_Hoja(0), QString("Ñandú €"));
    // Undoes the deletion, the renaming and the adding of the second sheet. The first sheet must
    // come back with its content, hidden rows and widths, not just its name.
    QVERIFY(l.Deshacer(3));
    QCOMPARE(l.Hojas(), 1);
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("a"));
    QVERIFY(l.Fila_Oculta(0, 3));
    QVERIFY(l.Columna_Oculta(0, 1));
    QCOMPARE(l.Ancho_Columna(0, 3), 20 * 256);
    // Takes back the default height, the column width and the two hidings, leaving the first text
    // entry. Row 7 then has the starting height of 255 again instead of 300.
    QVERIFY(l.Deshacer(4));
    QVERIFY(!l.Fila_Oculta(0, 3));
    QVERIFY(!l.Columna_Oculta(0, 1));
    QCOMPARE(l.Alto_Fila(0, 7), 255);
}

void tst_LibroHoja::senales() {
    tLibro l;
    QSignalSpy celdas(&l, &tLibro::Celdas_Cambiadas);
    QSignalSpy forma(&l, &tLibro::Forma_Cambiada);
    QSignalSpy hojas(&l, &tLibro::Hojas_Cambiadas);
    QSignalSpy historia(&l, &tLibro::Historia_Cambiada);
    l.Poner_Texto(0, 1, 2, "1");
    QCOMPARE(celdas.size(), 1);
    // The second signal argument is the changed range.
    QCOMPARE(celdas.last().at(1).value<tRango>(), tRango::Celda(1, 2));
    l.Poner_Texto(0, 2, 2, "=C2*2");
    celdas.clear();
    l.Poner_Texto(0, 1, 2, "5");  // the cell and, once calculated, the formula
    // The typed cell C2 is announced first and the recalculated C3 after it, so a listener hears
    // of the two separately.
    QCOMPARE(celdas.size(), 2);
    QCOMPARE(celdas.last().at(1).value<tRango>(), tRango::Celda(2, 2));
    celdas.clear();
    l.Borrar_Celdas(0, {0, 0, 9, 9});  // one signal for the range, then the recalculation
    QCOMPARE(celdas.first().at(1).value<tRango>(), (tRango{0, 0, 9, 9}));
    l.Ocultar_Filas(0, 1, 1, true);
    QCOMPARE(forma.size(), 1);
    l.Anadir_Hoja();
    QCOMPARE(hojas.size(), 1);
    // Three entries, one clearing, one hiding and one added sheet make six; the recalculations add
    // none.
    QCOMPARE(historia.size(), 6);  // one per action
    l.Deshacer();
    QCOMPARE(historia.size(), 7);
    QCOMPARE(hojas.size(), 2);
}

void tst_LibroHoja::solo_lectura() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "a");
    l.Poner_Solo_Lectura(true);
    // The switch on the book is carried to its sheets, which hold a flag of their own.
    QVERIFY(l.Hoja(0).Solo_Lectura);
    QVERIFY(!l.Poner_Texto(0, 0, 0, "b"));
    QCOMPARE(l.Error(), QString("The spreadsheet is read-only."));
    QVERIFY(!l.Cambiar_Estilo(0, {0, 0, 0, 0}, [](tEstiloCelda& e) { e.Tamano = 400; }));
    QVERIFY(!l.Combinar(0, {0, 0, 1, 1}));
    QVERIFY(!l.Ordenar(0, {0, 0, 1, 0}, 0, true));
    QVERIFY(!l.Anadir_Hoja());
    // Undo changes the content too, so it is refused like any edit, though the first entry is
    // still in the history.
    QVERIFY(!l.Deshacer());
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("a"));
    l.Poner_Solo_Lectura(false);
    QVERIFY(l.Poner_Texto(0, 0, 0, "b"));
}

void tst_LibroHoja::vaciar_conserva_solo_lectura() {
    tLibro l;
    l.Anadir_Hoja();
    l.Poner_Texto(1, 0, 0, "x");
    l.Poner_Solo_Lectura(true);
    // Unlike the edits in solo_lectura, emptying works on a read-only book. It goes back to one
    // blank sheet and an empty history, and the fresh sheet must take over the read-only flag.
    l.Vaciar();
    QCOMPARE(l.Hojas(), 1);
    QVERIFY(l.Hoja(0).Celdas.empty());
    QVERIFY(l.Solo_Lectura());
    QVERIFY(l.Hoja(0).Solo_Lectura);
    QVERIFY(l.Acciones_Deshacer().isEmpty());
}

void tst_LibroHoja::paleta_mas_cercano_data() {
    QTest::addColumn<uint>("rgb");
    QTest::addColumn<int>("indice");
    QTest::newRow("exact red") << 0xFF0000u << 10;
    QTest::newRow("black") << 0x000000u << 8;
    QTest::newRow("near white") << 0xFEFEFDu << 9;
    QTest::newRow("dark red goes to maroon") << 0x7A0505u << 16;
    // The same colour occurs more than once in the palette, so the search must keep the first
    // index on a tie.
    QTest::newRow("duplicate entries: the first wins") << 0x0000FFu << 12;
    QTest::newRow("orange") << 0xFF9A02u << 52;
}

void tst_LibroHoja::paleta_mas_cercano() {
    QFETCH(uint, rgb);
    QFETCH(int, indice);
    tPaleta p;
    QCOMPARE(p.Mas_Cercano(rgb), indice);
    // a changed entry is found by its new colour
    tPaleta q;
    q.Poner_Color(40, rgb);
    // Entry 40 now matches exactly, but an equally exact default entry with a lower index still
    // wins. For 0xFF9A02 the default answer is 52, which is not below 40, so 40 is expected.
    QCOMPARE(q.Mas_Cercano(rgb), rgb == p.Color(indice) && indice < 40 ? indice : 40);
}

void tst_LibroHoja::estilos_compartidos() {
    tLibro l;
    auto negrita = [](tEstiloCelda& e) { e.Estilo_Fuente |= Fuente_Negrita; };
    // Rows 0 to 99 by columns 0 to 9 are 1,000 cells, and the next call adds A201.
    l.Cambiar_Estilo(0, {0, 0, 99, 9}, negrita);
    l.Cambiar_Estilo(0, {200, 0, 200, 0}, negrita);
    QCOMPARE(l.Estilos().Cantidad(), 2);  // the default and one bold style for 1,001 cells
    QCOMPARE(l.Celda(0, 200, 0)->Estilo, l.Celda(0, 5, 5)->Estilo);
    // a formatted empty cell is kept; clearing keeps the format
    l.Poner_Texto(0, 0, 0, "v");
    l.Borrar_Celdas(0, {0, 0, 0, 0});
    QVERIFY(l.Celda(0, 0, 0));
    QVERIFY(l.Estilo_Celda(0, 0, 0).Negrita());
    // Empty cells are stored once they have a format, as seen above; a format for the entire sheet
    // is refused.
    QVERIFY(!l.Cambiar_Estilo(0, {0, 0, Max_Filas_Hoja - 1, Max_Columnas_Hoja - 1}, negrita));
}

void tst_LibroHoja::valores_fuera_de_limites() {
    tLibro l;
    // The limits are counts and indices start at zero, so the limit itself is the first index
    // refused.
    QVERIFY(!l.Poner_Texto(0, Max_Filas_Hoja, 0, "x"));
    QVERIFY(!l.Poner_Texto(0, 0, Max_Columnas_Hoja, "x"));
    QVERIFY(!l.Poner_Texto(5, 0, 0, "x"));
    // 32,767 characters is the longest text a cell takes; one more is refused rather than cut.
    QVERIFY(!l.Poner_Valor(0, 0, 0, tValor::De_Texto(QString(32768, 'x'))));
    QVERIFY(l.Poner_Valor(0, 0, 0, tValor::De_Texto(QString(32767, 'x'))));
    // An infinite number is accepted as input but becomes the error value #NUM!, so the call
    // returns true.
    QVERIFY(l.Poner_Valor(0, 1, 0, tValor::De_Numero(std::numeric_limits<double>::infinity())));
    QCOMPARE(Texto_Valor(l.Valor(0, 1, 0)), QString("#NUM!"));
    QVERIFY(!l.Ocultar_Filas(0, 5, Max_Filas_Hoja, true));
    QVERIFY(!l.Combinar(0, {0, 0, 0, Max_Columnas_Hoja}));
}

QTEST_GUILESS_MAIN(tst_LibroHoja)
#include "tst_LibroHoja.moc"
