// Column filter drop-downs, the filter panel and the two filter dialogs on a real table view
// over the books file: the lists offered (from the rows, from the view's handler), what picking
// an entry does outside and inside grid mode, the custom filter of one column and the filter
// builder driven through their widgets.
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/ConstructorFiltro.h"
#include "platform/grid/DialogoFiltroColumna.h"
#include "tests/common/GuionModal.h"
#include "tests/platform/VistaLibros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Opens a column's drop-down with a click on its header's filter button; the list it shows.
QListView* Abrir_Lista(tVistaLibros& W, const char* Campo) {
    // The cast is unchecked, so the view's header has to be a tCabeceraGrid. The popup is looked
    // up straight after the click, without waiting, so the drop-down must open while the click is
    // being handled.
    auto* cab = static_cast<tCabeceraGrid*>(W.Cabecera());
    // The rectangle is used in viewport coordinates, as the click goes to the header's viewport at
    // its centre. A null rectangle means the column has no filter button, and the caller gets a
    // null list.
    const QRect b = cab->Rect_Boton_Filtro(W.Columna(Campo)->Index());
    if (b.isNull()) return nullptr;
    QTest::mouseClick(cab->viewport(), Qt::LeftButton, {}, b.center());
    QWidget* p = QApplication::activePopupWidget();
    if (!p || p->objectName() != QLatin1String("FilterDropDown")) return nullptr;
    return p->findChild<QListView*>(QStringLiteral("FilterValues"));
}

// Joins the texts of the rows in model order, so that one string comparison checks content, order
// and number of entries together. L must not be null.
QString Entradas(const QListView* L) {
    QStringList r;
    const QAbstractItemModel* m = L->model();
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, 0).data().toString();
    return r.join(QLatin1Char('|'));
}

// Picks an entry by its exact text with a real click. The QVERIFY checks return only from this
// helper: a null list or a missing entry marks the test as failed, but the calling test goes on
// with its next line.
void Pulsar(QListView* L, const QString& Texto) {
    QVERIFY(L);
    // The -1 asks for every match from the first row on, so the size check below catches a
    // repeated text as well as an absent one.
    const QModelIndexList i =
        L->model()->match(L->model()->index(0, 0), Qt::DisplayRole, Texto, -1, Qt::MatchExactly);
    QVERIFY2(i.size() == 1, qPrintable(Texto));
    // Without the scroll an entry far down the list would have its rectangle outside the viewport,
    // and the click would miss it.
    L->scrollTo(i[0]);
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualRect(i[0]).center());
}

// The entries that head each list, before any value. In grid mode without a handler they are the
// whole list.
const QString kFijas = QStringLiteral("(All)|(Custom...)|(Blanks)|(Non blanks)");
}  // namespace

// Qt Test runs each private slot as a test, and one with a _data companion runs once per row of
// it. Each test builds its own tVistaLibros, so no filter passes from one test to the next and
// their order does not matter.
class tst_GridFiltroColumnas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        // Sends the standard paths to Qt's test locations, so that a run does not touch the user's
        // own settings.
        QStandardPaths::setTestModeEnabled(true);
        // Fixes the locale that a default QLocale takes, so the results do not hang on the
        // regional settings of the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void lista_de_valores_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valores");
        // Texts in the order the lists sort them (an accented capital among its letter), the
        // blank author left out.
        QTest::newRow("author") << "sAutor" << "Álvarez|Cervantes|pérez|Unamuno";
        // Numbers by value, not by text.
        QTest::newRow("year") << "Anio" << "1585|1605|1914|1931|1990|1999|2001|2020";
        // An image lookup lists its descriptions, in their order.
        QTest::newRow("ownership") << "pPropiedad" << "Borrowed|In my collection|Not in my collection";
        // Flags shown as check boxes still name their two values.
        QTest::newRow("on loan") << "fPrestado" << "False|True";
    }
    void lista_de_valores() {
        QFETCH(QString, campo);
        QFETCH(QString, valores);
        tVistaLibros w;
        w.Mostrar();
        // The Latin-1 copy is a temporary that lives until the end of this statement. That is long
        // enough for the call, but its pointer could not be kept for later lines.
        QListView* l = Abrir_Lista(w, campo.toLatin1().constData());
        QVERIFY(l);
        QCOMPARE(Entradas(l), kFijas + QLatin1Char('|') + valores);
        // The list sits inside the popup, so its window is the drop-down itself; it is closed here
        // because no entry was picked to close it.
        l->window()->close();
    }

    // Each row gives the field, the entry to pick, the titles left in view order and the filter
    // text. That text uses the column's caption and the entry as shown: a text value is quoted,
    // while the year 1914 is not.
    void elegir_filtra_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("titulos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("value") << "sAutor" << "Cervantes" << "El Quijote|La Galatea" << "[Author] = 'Cervantes'";
        QTest::newRow("value shown by description") << "pPropiedad" << "Borrowed" << "La Galatea|Órbita" << "[Ownership] = 'Borrowed'";
        QTest::newRow("blanks") << "sAutor" << "(Blanks)" << "Zoo" << "[Author] is blank";
        QTest::newRow("non-blanks") << "Precio" << "(Non blanks)" << "El Quijote|La Galatea|Niebla|Órbita|abejas|Zoo|árbol"
                                    << "[Price] is not blank";
        QTest::newRow("number") << "Anio" << "1914" << "Niebla" << "[Year] = 1914";
    }
    void elegir_filtra() {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(QString, titulos);
        QFETCH(QString, texto);
        tVistaLibros w;
        w.Vista->SetFooter(true);
        // The count goes in the footer before the view is shown and before any filter, so the
        // check further down proves that it is worked out again when rows drop out.
        w.Vista->DataController()->Summary().Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        w.Mostrar();
        tColumnaGrid* c = w.Columna(campo.toLatin1().constData());
        QVERIFY(!w.Vista->Columna_Filtrada(*c));
        QListView* l = Abrir_Lista(w, campo.toLatin1().constData());
        QVERIFY(l);
        Pulsar(l, entrada);
        // The popup may close only once events are processed, so this waits for it instead of
        // checking a single time.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w.Titulos(), titulos);
        QVERIFY(w.Vista->Columna_Filtrada(*c));
        QCOMPARE(w.Vista->Texto_Filtro(), texto);
        // The panel shows the same text; the footer counts what is left.
        QWidget* caja = w.Vista->findChild<QWidget*>(QStringLiteral("FilterBox"));
        QVERIFY(caja->isVisible());
        QCOMPARE(caja->findChild<QLabel*>(QStringLiteral("FilterText"))->text(), texto);
        // The expected count comes from the separators: "El Quijote|La Galatea" has one bar, so
        // two rows. This holds only while every data row expects at least one title, since an
        // empty string would also give 1.
        QCOMPARE(w.Vista->DataController()->Summary().FooterSummaryItems[0].Value.toInt(), titulos.count(QLatin1Char('|')) + 1);
        // A second pick on the same column replaces the first; (All) takes it out.
        l = Abrir_Lista(w, campo.toLatin1().constData());
        Pulsar(l, QStringLiteral("(All)"));
        QCOMPARE(w.Vista->RowCount(), 8);
        QVERIFY(!w.Vista->Columna_Filtrada(*c));
        QVERIFY(!caja->isVisible());
    }

    // Conditions on different columns are joined with AND. Unamuno alone leaves two books, and
    // adding the loan flag leaves one of them.
    void columnas_se_suman_y_el_panel_apaga() {
        tVistaLibros w;
        w.Mostrar();
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("Unamuno"));
        Pulsar(Abrir_Lista(w, "fPrestado"), QStringLiteral("True"));
        QCOMPARE(w.Titulos(), QStringLiteral("San Manuel Bueno"));
        QCOMPARE(w.Vista->Texto_Filtro(), QStringLiteral("[Author] = 'Unamuno' AND [On loan] = 'True'"));
        // Only the author's condition is replaced; the one on the loan flag stays. That is why a
        // single Cervantes title is left and not both.
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("Cervantes"));
        QCOMPARE(w.Titulos(), QStringLiteral("El Quijote"));
        // Switching the filter off keeps it, shows every row, and the buttons no longer show it.
        QWidget* caja = w.Vista->findChild<QWidget*>(QStringLiteral("FilterBox"));
        caja->findChild<QCheckBox*>(QStringLiteral("FilterActive"))->click();
        QCOMPARE(w.Vista->RowCount(), 8);
        QVERIFY(!w.Vista->Columna_Filtrada(*w.Columna("sAutor")));
        // The second click switches the same filter on again, and the one row comes back without
        // anything being picked anew.
        caja->findChild<QCheckBox*>(QStringLiteral("FilterActive"))->click();
        QCOMPARE(w.Vista->RowCount(), 1);
        QTest::mouseClick(caja->findChild<QToolButton*>(QStringLiteral("FilterClear")), Qt::LeftButton);
        QCOMPARE(w.Vista->RowCount(), 8);
        // All eight rows would also show with the filter merely switched off, so the criteria
        // themselves are checked to be empty.
        QVERIFY(w.Vista->DataController()->Filter().IsEmpty());
    }

    void boton_marca_el_filtro() {
        tVistaLibros w;
        w.Mostrar();
        auto* cab = static_cast<tCabeceraGrid*>(w.Cabecera());
        const int s = w.Columna("sAutor")->Index();
        const QRect b = cab->Rect_Boton_Filtro(s);
        // Colours at the button's edge (its frame when filtered) and at its arrow.
        auto pixeles = [&]() {
            // The header is painted afresh on each call, while the button's rectangle was taken
            // once before filtering. The two samples compare only because the button stays in the
            // same place.
            const QImage i = cab->grab().toImage();
            return std::make_pair(i.pixelColor(b.left() + 2, b.top() + 2), i.pixelColor(b.center()));
        };
        const auto [borde, flecha] = pixeles();
        QVERIFY2(flecha != borde, "the arrow is drawn");
        // If the edge already had the highlight colour before filtering, finding that colour
        // afterwards would prove nothing.
        QVERIFY(borde != cab->palette().color(QPalette::Highlight));
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("Cervantes"));
        const auto [borde2, flecha2] = pixeles();
        QCOMPARE(borde2, cab->palette().color(QPalette::Highlight));
        QVERIFY(flecha2 != borde2);
        // The other columns' buttons stay plain.
        const QImage i = cab->grab().toImage();
        const QRect otro = cab->Rect_Boton_Filtro(w.Columna("Anio")->Index());
        // The plain edge colour sampled on the author's button before filtering serves as the
        // reference for another column's button now.
        QCOMPARE(i.pixelColor(otro.left() + 2, otro.top() + 2), borde);
    }

    void sin_filtrado_no_hay_boton() {
        tVistaLibros w;
        w.Columna("sAutor")->Filtering = false;
        w.Mostrar();
        auto* cab = static_cast<tCabeceraGrid*>(w.Cabecera());
        QVERIFY(cab->Rect_Boton_Filtro(w.Columna("sAutor")->Index()).isNull());
        QVERIFY(!cab->Rect_Boton_Filtro(w.Columna("Anio")->Index()).isNull());
        // A click where the button would be sorts, as on any header.
        const int s = w.Columna("sAutor")->Index();
        // The point lies 8 pixels inside the section's right edge at mid height: a section
        // starting at 100 and 120 wide is clicked at x = 212.
        QTest::mouseClick(cab->viewport(), Qt::LeftButton, {}, QPoint(cab->sectionViewportPosition(s) + cab->sectionSize(s) - 8, cab->height() / 2));
        QVERIFY(w.Columna("sAutor")->Sorted());
        // The switch for the whole view takes the button away from the year column too, although
        // that column's own Filtering was not changed here.
        w.Vista->SetColumnFiltering(false);
        QVERIFY(cab->Rect_Boton_Filtro(w.Columna("Anio")->Index()).isNull());
    }

    void manejador_llena_la_lista() {
        tVistaLibros w;
        int llamadas = 0;
        // The handler fills the list with pairs, first the value to filter by and then the text to
        // show. The values it gives replace those found in the rows: "Nobody" is offered although
        // the filter on its value is never tried.
        w.Vista->OnGetFilterValues = [&](tVistaGrid& V, tColumnaGrid& C, QVector<tValorListaFiltro>& Valores) {
            ++llamadas;
            QCOMPARE(&V, static_cast<tVistaGrid*>(w.Vista));
            QCOMPARE(C.FieldName(), QStringLiteral("sAutor"));
            Valores = {{QStringLiteral("Unamuno"), QStringLiteral("Don Miguel")}, {QStringLiteral("Nadie"), QStringLiteral("Nobody")}};
        };
        w.Mostrar();
        QListView* l = Abrir_Lista(w, "sAutor");
        QCOMPARE(Entradas(l), kFijas + QStringLiteral("|Don Miguel|Nobody"));
        Pulsar(l, QStringLiteral("Don Miguel"));
        // One opening asks the handler once; picking the entry and applying the filter do not ask
        // it again.
        QCOMPARE(llamadas, 1);
        QCOMPARE(w.Titulos(), QStringLiteral("Niebla|San Manuel Bueno"));
        // The filter reads as the entry picked (a looked-up column's name, not its key).
        QCOMPARE(w.Vista->Texto_Filtro(), QStringLiteral("[Author] = 'Don Miguel'"));
    }

    void modo_grid_pasa_el_filtro_al_manejador() {
        // The argument puts the view in grid mode, which is checked first because the rest of the
        // test means nothing without it.
        tVistaLibros w(true);
        tControladorDatos* c = w.Vista->DataController();
        QVERIFY(c->GridMode());
        w.Mostrar();
        // Without a handler grid mode offers no values: its rows are only a window of the list.
        QListView* l = Abrir_Lista(w, "sAutor");
        QCOMPARE(Entradas(l), kFijas);
        l->window()->close();
        w.Vista->OnGetFilterValues = [](tVistaGrid&, tColumnaGrid&, QVector<tValorListaFiltro>& Valores) {
            Valores = {{QStringLiteral("Cervantes"), QStringLiteral("Cervantes")}};
        };
        int llamadas = 0;
        QString pedido;
        // In grid mode the change of filter is handed to this handler, which decides the rows.
        // Here it closes the query before changing its SQL and opens it again, and the view shows
        // what the query then returns.
        c->OnFilterChanged = [&](tCriteriosFiltro& F) {
            ++llamadas;
            pedido = F.Texto();
            // The shell turns the criteria into SQL and reopens its query; the rows follow it.
            w.Qry.Close();
            w.Qry.SQL = QStringList{QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, pPropiedad, FechaCompra, mNotas "
                                                   "FROM BdLibros WHERE sAutor = 'Cervantes'")};
            w.Qry.Open();
        };
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("Cervantes"));
        QCOMPARE(llamadas, 1);
        // The criteria's own text uses field names and plain values, unlike Texto_Filtro, which
        // uses captions and quotes.
        QCOMPARE(pedido, QStringLiteral("(sAutor = Cervantes)"));
        QCOMPARE(w.Titulos(), QStringLiteral("El Quijote|La Galatea"));
        QVERIFY(w.Vista->Columna_Filtrada(*w.Columna("sAutor")));
        // Blanks reach the handler as a null value (the shell writes IS NULL).
        Pulsar(Abrir_Lista(w, "Precio"), QStringLiteral("(Blanks)"));
        // The handler's SQL is fixed to Cervantes and ignores the second condition, so only the
        // call and the criteria are checked here, not the rows.
        QCOMPARE(llamadas, 2);
        QCOMPARE(pedido, QStringLiteral("(sAutor = Cervantes) and (Precio = blank)"));
    }

    void filtro_personalizado_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("op1");
        QTest::addColumn<QString>("valor1");
        QTest::addColumn<bool>("o");
        QTest::addColumn<QString>("op2");
        QTest::addColumn<QString>("valor2");
        QTest::addColumn<QString>("criterios");  // empty: the dialog refuses and stays open
        QTest::addColumn<int>("filas");
        // Of the eight years, 1990, 1999 and 2001 lie strictly between 1950 and 2010, hence three
        // rows.
        QTest::newRow("range with and") << "Anio" << "is greater than" << "1950" << false << "is less than" << "2010"
                                        << "((Anio > 1950) and (Anio < 2010))" << 3;
        // Five titles contain a plain "a": La Galatea, Niebla, San Manuel Bueno, Órbita and
        // abejas. The accented "árbol" does not count as a match, and the blank half adds no row.
        QTest::newRow("like or blank") << "sTitulo" << "like" << "%a%" << true << "is blank" << ""
                                       << "((sTitulo like %a%) or (sTitulo = blank))" << 5;
        QTest::newRow("one condition") << "Precio" << "is greater than or equal to" << "15" << false << "" << ""
                                       << "(Precio >= 15)" << 3;
        QTest::newRow("picked by its text") << "pPropiedad" << "does not equal" << "In my collection" << false << "" << ""
                                            << "(pPropiedad <> In my collection)" << 4;
        QTest::newRow("date") << "FechaCompra" << "is less than" << "2010-12-01" << false << "" << "" << "(FechaCompra < 2010-12-01)" << 2;
        // A refused value leaves the view unfiltered, so all eight rows are expected. The next
        // case is refused in the same way because February has no 30th.
        QTest::newRow("not a number") << "Anio" << "is greater than" << "abc" << false << "" << "" << "" << 8;
        QTest::newRow("not a date") << "FechaCompra" << "equals" << "2010-02-30" << false << "" << "" << "" << 8;
    }
    void filtro_personalizado() {
        QFETCH(QString, campo);
        QFETCH(QString, op1);
        QFETCH(QString, valor1);
        QFETCH(bool, o);
        QFETCH(QString, op2);
        QFETCH(QString, valor2);
        QFETCH(QString, criterios);
        QFETCH(int, filas);
        tVistaLibros w;
        w.Mostrar();
        // The dialog is shown without running it modally, so the test can drive its widgets
        // directly, in order, and look at it after OK.
        tDialogoFiltroColumna d(*w.Vista, *w.Vista->GetColumnByFieldName(campo));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Custom Filter"));
        const QStringList ops{op1, op2};
        const QStringList valores{valor1, valor2};
        for (int i = 0; i < 2; ++i) {
            if (ops[i].isEmpty()) continue;
            const int o_ = d.Operador(i)->findText(ops[i]);
            // findText gives -1 for an unknown text. Index 0 is refused as well, so the operator
            // must be found after the first entry of the box.
            QVERIFY2(o_ > 0, qPrintable(ops[i]));
            d.Operador(i)->setCurrentIndex(o_);
            // An empty value in the data stands for an operator that takes none, such as "is
            // blank", and its value box must then be disabled.
            QCOMPARE(d.Valor(i)->isEnabled(), !valores[i].isEmpty());
            if (!valores[i].isEmpty()) {
                d.Valor(i)->lineEdit()->clear();
                QTest::keyClicks(d.Valor(i)->lineEdit(), valores[i]);
            }
        }
        // The second condition is joined with "and" unless this button is clicked; the range case
        // relies on that default.
        if (o) QTest::mouseClick(d.O(), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(d.isVisible(), criterios.isEmpty());
        QCOMPARE(w.Vista->DataController()->Filter().Texto(), criterios);
        QCOMPARE(w.Vista->RowCount(), filas);
    }

    void personalizado_desde_la_lista_y_de_vuelta() {
        tVistaLibros w;
        w.Mostrar();
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("Cervantes"));
        // (Custom...) opens the dialog on the column's present condition; OK replaces it.
        QString visto;
        // The script has to exist before the entry is picked, because its step runs on the dialog
        // while that is open. What it reads is copied to visto for checking once the dialog has
        // closed.
        tGuionModal guion("tDialogoFiltroColumna",
                          {[&](QWidget* D) {
                               auto* d = static_cast<tDialogoFiltroColumna*>(D);
                               visto = d->Operador(0)->currentText() + QLatin1Char(' ') + d->Valor(0)->currentText();
                               d->Operador(0)->setCurrentIndex(d->Operador(0)->findText(QStringLiteral("does not equal")));
                               QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                           }});
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("(Custom...)"));
        QTRY_VERIFY(guion.Pasos_Pendientes() == 0 && !QApplication::activeModalWidget());
        QVERIFY(guion.Avisos.isEmpty());
        QCOMPARE(visto, QStringLiteral("equals Cervantes"));
        QCOMPARE(w.Vista->Texto_Filtro(), QStringLiteral("[Author] <> 'Cervantes'"));
        // The blank author is neither Cervantes nor anything else: it fails like any comparison.
        QCOMPARE(w.Vista->RowCount(), 5);
    }

    void constructor_de_filtro() {
        tVistaLibros w;
        w.Mostrar();
        Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("Cervantes"));
        QWidget* caja = w.Vista->findChild<QWidget*>(QStringLiteral("FilterBox"));
        QToolButton* personalizar = caja->findChild<QToolButton*>(QStringLiteral("FilterCustomize"));
        QCOMPARE(personalizar->text(), QStringLiteral("Customize..."));

        // Cancel leaves the filter as it was, whatever was done in the dialog.
        tGuionModal cancelar("tConstructorFiltro", {[](QWidget* D) {
                                 auto* d = static_cast<tConstructorFiltro*>(D);
                                 // A condition is added before cancelling, so that an unchanged
                                 // filter proves the dialog's edits were dropped and not just that
                                 // nothing was edited.
                                 QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("AnadirCondicion")), Qt::LeftButton);
                                 QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                             }});
        QTest::mouseClick(personalizar, Qt::LeftButton);
        QTRY_VERIFY(cancelar.Pasos_Pendientes() == 0 && !QApplication::activeModalWidget());
        QCOMPARE(w.Vista->DataController()->Filter().Texto(), QStringLiteral("(sAutor = Cervantes)"));

        // Cervantes and (year before 1600 or after 2000), built row by row; a stray row deleted.
        tGuionModal guion("tConstructorFiltro", {[](QWidget* D) {
                              auto* d = static_cast<tConstructorFiltro*>(D);
                              QTreeWidget* t = d->Arbol();
                              QCOMPARE(d->windowTitle(), QStringLiteral("Filter Builder"));
                              QCOMPARE(t->topLevelItemCount(), 1);
                              QTreeWidgetItem* raiz = t->topLevelItem(0);
                              QCOMPARE(raiz->childCount(), 1);
                              QCOMPARE(d->Campo(raiz->child(0))->currentText(), QStringLiteral("Author"));
                              QCOMPARE(d->Valor(raiz->child(0))->text(), QStringLiteral("Cervantes"));
                              // The current item decides where a new row goes. With the root
                              // current the group lands beside the Cervantes condition, and the
                              // new group then becomes the current item.
                              t->setCurrentItem(raiz);
                              QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("AnadirGrupo")), Qt::LeftButton);
                              QTreeWidgetItem* grupo = t->currentItem();
                              QVERIFY(d->Es_Grupo(grupo));
                              d->Union(grupo)->setCurrentIndex(d->Union(grupo)->findText(QStringLiteral("or")));
                              for (const auto& [op, valor] : {std::pair<const char*, const char*>{"is less than", "1600"}, {"is greater than", "2000"}}) {
                                  // Each added condition becomes the current item, so the group is
                                  // made current again before the next one is added.
                                  t->setCurrentItem(grupo);
                                  QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("AnadirCondicion")), Qt::LeftButton);
                                  QTreeWidgetItem* c = t->currentItem();
                                  d->Campo(c)->setCurrentIndex(d->Campo(c)->findText(QStringLiteral("Year")));
                                  d->Operador(c)->setCurrentIndex(d->Operador(c)->findText(QString::fromLatin1(op)));
                                  QTest::keyClicks(d->Valor(c), QString::fromLatin1(valor));
                              }
                              // This time the current item is a condition, not the group, and the
                              // new row still joins the same group: three children. The new row is
                              // then current, so Borrar removes it and leaves the two wanted ones.
                              QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("AnadirCondicion")), Qt::LeftButton);
                              QCOMPARE(grupo->childCount(), 3);
                              QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("Borrar")), Qt::LeftButton);
                              QCOMPARE(grupo->childCount(), 2);
                              QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
                          }});
        QTest::mouseClick(personalizar, Qt::LeftButton);
        QTRY_VERIFY(guion.Pasos_Pendientes() == 0 && !QApplication::activeModalWidget());
        QVERIFY(!guion.Colgado);
        QCOMPARE(w.Vista->DataController()->Filter().Texto(), QStringLiteral("(sAutor = Cervantes) and ((Anio < 1600) or (Anio > 2000))"));
        // La Galatea is from 1585, before 1600; El Quijote, from 1605, meets neither half of the
        // "or".
        QCOMPARE(w.Titulos(), QStringLiteral("La Galatea"));
        QCOMPARE(w.Vista->Texto_Filtro(), QStringLiteral("[Author] = 'Cervantes' AND ([Year] < 1600 OR [Year] > 2000)"));
    }

    void constructor_rechaza_valores_malos() {
        tVistaLibros w;
        w.Mostrar();
        tConstructorFiltro d(*w.Vista);
        d.show();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("AnadirCondicion")), Qt::LeftButton);
        QTreeWidgetItem* c = d.Arbol()->currentItem();
        d.Campo(c)->setCurrentIndex(d.Campo(c)->findText(QStringLiteral("Bought")));
        d.Operador(c)->setCurrentIndex(d.Operador(c)->findText(QStringLiteral("between")));
        QTest::keyClicks(d.Valor(c), QStringLiteral("2010-12-01"));
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Between needs two dates: the dialog stays, the filter is untouched.
        QVERIFY(d.isVisible());
        QVERIFY(w.Vista->DataController()->Filter().IsEmpty());
        // The typed text is added to what the box already holds, giving "2010-12-01;2010-12-31",
        // the two ends parted by a semicolon. The item c is still good because the refused OK left
        // the dialog and its tree as they were.
        QTest::keyClicks(d.Valor(c), QStringLiteral(";2010-12-31"));
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(w.Titulos(), QStringLiteral("El Quijote|La Galatea|Órbita|Zoo|árbol"));
        // The date ranges are offered for dates and take no value.
        d.show();
        // The condition is fetched from the tree again after the dialog is reopened, not reached
        // through the earlier pointer.
        QTreeWidgetItem* hoy = d.Arbol()->topLevelItem(0)->child(0);
        d.Operador(hoy)->setCurrentIndex(d.Operador(hoy)->findText(QStringLiteral("is today")));
        QVERIFY(!d.Valor(hoy)->isEnabled());
    }

    // The grid goes while one of its filter dialogs is open (its window closed as the session
    // ends): the dialog goes with it and its caller returns without touching either.
    void la_vista_se_va_con_un_dialogo_abierto_data() {
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<QString>("como");
        QTest::newRow("custom from the list") << "tDialogoFiltroColumna" << "lista";
        QTest::newRow("custom of a column") << "tDialogoFiltroColumna" << "columna";
        QTest::newRow("filter builder") << "tConstructorFiltro" << "constructor";
        QTest::newRow("a cell's text") << "tDialogoMemoGrid" << "memo";
    }
    void la_vista_se_va_con_un_dialogo_abierto() {
        QFETCH(QString, dialogo);
        QFETCH(QString, como);
        tVistaLibros w;
        w.Mostrar();
        // A QPointer turns null when its object is destroyed, so it can tell afterwards that the
        // dialog went with the grid.
        QPointer<QDialog> abierto;
        tGuionModal guion(qPrintable(dialogo), {[&](QWidget* D) {
                              abierto = qobject_cast<QDialog*>(D);
                              // Deleting the grid here also takes the view and the open dialog, so
                              // from this point on neither D nor w.Vista may be used.
                              delete w.Grid;
                          }});
        // This way in has no result to check, while the three direct calls must return false. The
        // click is the last thing Pulsar does, so it does not touch the list after the grid has
        // gone.
        if (como == QLatin1String("lista")) Pulsar(Abrir_Lista(w, "sAutor"), QStringLiteral("(Custom...)"));
        else if (como == QLatin1String("columna")) QVERIFY(!w.Vista->Filtro_Personalizado(*w.Columna("sAutor")));
        else if (como == QLatin1String("memo")) QVERIFY(!w.Vista->Editar_Memo(0, *w.Columna("sAutor")));
        else QVERIFY(!w.Vista->Constructor_Filtro());
        QTRY_VERIFY(guion.Pasos_Pendientes() == 0 && !QApplication::activeModalWidget());
        QVERIFY(!abierto);
        QVERIFY(!guion.Colgado);
        // No widget may be left under the form, which shows that neither the grid nor a dialog
        // stayed behind.
        QVERIFY(w.Form.findChildren<QWidget*>().isEmpty());
    }
};

// Supplies main with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(tst_GridFiltroColumnas)
#include "tst_GridFiltroColumnas.moc"
