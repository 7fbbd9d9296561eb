// The grid as a real widget on the offscreen platform: levels as tabs, header clicks that sort
// (Ctrl adds a key), dragging a header onto the group-by box, group rows that expand, the
// editors' texts and pictures, content styles, incremental search, the navigator, the footer,
// the card view, and hit testing of every area the pop-up menus tell apart.
// With TEVO_GRID_CAPTURAS set to a folder, it also leaves pictures of the views there.
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/Grid.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/NavegadorGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/grid/VistaTarjetasGrid.h"
#include "tests/common/ContadorPinturas.h"
#include "tests/platform/LibrosGrid.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QToolButton>
#include <QPainter>
#include <QScrollBar>
#include <QPaintEvent>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

namespace {
// What changes in a list whose column header is watched.
enum tCambioLista { Leidas_Otra_Vez, Menos_Filas, Columna_Nueva, Columna_Filtrada };

QIcon Icono(Qt::GlobalColor C) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setBrush(QColor(C));
    g.drawEllipse(2, 2, 12, 12);
    return QIcon(p);
}

// The books grid of a list window: table, card and banded levels over one query.
struct tVentana {
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    QWidget Form;
    tGrid* Grid;
    tVistaTablaGrid* Tabla;
    tVistaTarjetasGrid* Tarjetas;
    tVistaBandasGrid* Bandas;
    tEstiloGrid Rojo;

    tVentana() {
        Libros.Ocho_Libros();
        Qry.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, pPropiedad, FechaCompra, mNotas, bPortada "
                                  "FROM BdLibros");
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Form.setObjectName(QStringLiteral("FormLibros"));
        Form.resize(1000, 560);
        Grid = new tGrid(&Form);
        Grid->setGeometry(0, 0, 1000, 560);
        Tabla = static_cast<tVistaTablaGrid*>(Grid->CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView1")));
        Tarjetas = static_cast<tVistaTarjetasGrid*>(Grid->CreateView(tTipoVista::Tarjetas, QStringLiteral("cxGridDBCardView1")));
        Bandas = static_cast<tVistaBandasGrid*>(Grid->CreateView(tTipoVista::Bandas, QStringLiteral("cxGridDBBandedTableView1")));
        Grid->Levels(0)->SetCaption(QStringLiteral("Books (table)"));
        Grid->Levels(1)->SetCaption(QStringLiteral("Books (cards)"));
        Grid->Levels(2)->SetCaption(QStringLiteral("Books (bands)"));
        for (tVistaGrid* v : {static_cast<tVistaGrid*>(Tabla), static_cast<tVistaGrid*>(Tarjetas), static_cast<tVistaGrid*>(Bandas)}) {
            v->SetDataSource(&Ds);
            v->CreateAllItems();
            Preparar(*v);
        }
        Tabla->SetFooter(true);
        Tabla->SetGroupByBox(true);
        Tabla->SetNavigatorVisible(true);
        Tabla->DataController()->Summary().Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        Tabla->DataController()->Summary().Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        Tabla->DataController()->Summary().Anadir_Grupo(QStringLiteral("sTitulo"), tTipoSumario::skCount, tPosicionSumario::spGroupRow);
        Tabla->DataController()->Refrescar();
        Tabla->GetColumnByFieldName(QStringLiteral("Precio"))->FooterAlignmentHorz = Qt::AlignRight;
        Tabla->SetPreviewColumn(Tabla->GetColumnByFieldName(QStringLiteral("mNotas")));
        Bandas->AddBand(QStringLiteral("Book"));
        Bandas->AddBand(QStringLiteral("Purchase"));
        for (int i = 0; i < Bandas->ColumnCount(); ++i) Bandas->Columns(i)->Band = i < 4 ? 0 : 1;
        Rojo.TextColor = Qt::red;
        QFont f = Form.font();
        f.setBold(true);
        Rojo.Font = f;
    }
    void Preparar(tVistaGrid& V) {
        V.GetColumnByFieldName(QStringLiteral("Id"))->SetVisible(false);
        V.GetColumnByFieldName(QStringLiteral("sTitulo"))->SetCaption(QStringLiteral("Title"));
        V.GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(170);
        V.GetColumnByFieldName(QStringLiteral("sAutor"))->SetCaption(QStringLiteral("Author"));
        V.GetColumnByFieldName(QStringLiteral("Anio"))->SetCaption(QStringLiteral("Year"));
        V.GetColumnByFieldName(QStringLiteral("Anio"))->SetWidth(60);
        V.GetColumnByFieldName(QStringLiteral("Precio"))->SetCaption(QStringLiteral("Price"));
        V.GetColumnByFieldName(QStringLiteral("Precio"))->Crear_Propiedades(tTipoEditor::Moneda).CurrencySymbol = QStringLiteral("$");
        tColumnaGrid* prestado = V.GetColumnByFieldName(QStringLiteral("fPrestado"));
        prestado->SetCaption(QStringLiteral("On loan"));
        prestado->SetWidth(70);
        prestado->Crear_Propiedades(tTipoEditor::Booleano);
        tColumnaGrid* prop = V.GetColumnByFieldName(QStringLiteral("pPropiedad"));
        prop->SetCaption(QStringLiteral("Ownership"));
        tPropiedadesEditor& p = prop->Crear_Propiedades(tTipoEditor::ImagenLookup);
        p.Images = {Icono(Qt::darkGreen), Icono(Qt::darkYellow), Icono(Qt::gray)};
        p.Items = {{1, 0, QStringLiteral("In my collection")}, {2, 1, QStringLiteral("Borrowed")}, {3, 2, QStringLiteral("Not in my collection")}};
        V.GetColumnByFieldName(QStringLiteral("FechaCompra"))->SetCaption(QStringLiteral("Bought"));
        V.GetColumnByFieldName(QStringLiteral("mNotas"))->SetCaption(QStringLiteral("Notes"));
        V.GetColumnByFieldName(QStringLiteral("mNotas"))->Crear_Propiedades(tTipoEditor::Memo);
        V.GetColumnByFieldName(QStringLiteral("bPortada"))->SetCaption(QStringLiteral("Cover"));
        V.GetColumnByFieldName(QStringLiteral("bPortada"))->SetWidth(50);
        V.GetColumnByFieldName(QStringLiteral("bPortada"))->Crear_Propiedades(tTipoEditor::Imagen);
    }
    void Mostrar() {
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
    }
    // What the screen shows of W is what W draws now.
    void Pantalla_Como_Dibujo(QWidget* W) {
        const QPoint en = W->mapTo(&Form, QPoint(0, 0));
        const QImage pantalla = Form.screen()->grabWindow(Form.winId(), en.x(), en.y(), W->width(), W->height()).toImage();
        QCOMPARE(pantalla.convertToFormat(QImage::Format_RGB32), W->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
    // The window shown and W painted, then the books after the year read: W's paints since.
    void Pinturas_Al_Filtrar(QWidget* W, int Anio, int& Pinturas) {
        tContadorPinturas c;
        W->installEventFilter(&c);
        Mostrar();
        QTRY_VERIFY(c.Pinturas > 0);
        QCoreApplication::processEvents();
        c.Pinturas = 0;
        Libros_Tras(Anio);
        QCoreApplication::processEvents();
        W->removeEventFilter(&c);
        Pinturas = c.Pinturas;
    }
    // The view's filter made anew: the books after the year, or every book for a negative year.
    void Libros_Tras(int Anio) {
        tCriteriosFiltro& f = Tabla->DataController()->Filter();
        f.Root().Clear();
        if (Anio >= 0) f.Root().AddItem(QStringLiteral("Anio"), tOperadorCriterio::foGreater, Anio);
        f.Changed();
    }
    QPoint Centro_Cabecera(tVistaTablaGrid* V, const QString& Campo) const {
        QHeaderView* h = V->Tabla()->horizontalHeader();
        const int s = V->GetColumnByFieldName(Campo)->Index();
        return QPoint(h->sectionViewportPosition(s) + h->sectionSize(s) / 2, h->height() / 2);
    }
    // Every role of every cell of the table view as a paint asks them all at once (multiData)
    // against each asked alone (data()): the first that differs, empty when none does.
    QString Roles_Distintos() const {
        const tModeloGrid* m = Tabla->Modelo();
        const int roles[] = {Qt::FontRole, Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::CheckStateRole, Qt::DecorationRole,
                             Qt::DisplayRole, Qt::BackgroundRole, Qt::ToolTipRole, Qt::EditRole, tModeloGrid::RolValor,
                             tModeloGrid::RolImagen, tModeloGrid::RolGrupo, tModeloGrid::RolNivel, tModeloGrid::RolRegistro,
                             tModeloGrid::RolExpandido, tModeloGrid::RolPieGrupo, tModeloGrid::RolVistaPrevia};
        for (int f = 0; f < m->rowCount(); ++f)
            for (int c = 0; c < m->columnCount(); ++c) {
                std::vector<QModelRoleData> juntos;
                for (int r : roles) juntos.emplace_back(r);
                const QModelIndex i = m->index(f, c);
                m->multiData(i, juntos);
                for (const QModelRoleData& d : juntos) {
                    const QVariant solo = m->data(i, d.role());
                    // Icons compare by the picture they hold.
                    const bool igual = solo.metaType().id() == QMetaType::QIcon
                                           ? d.data().metaType() == solo.metaType() &&
                                                 d.data().value<QIcon>().cacheKey() == solo.value<QIcon>().cacheKey()
                                           : d.data() == solo && d.data().metaType() == solo.metaType();
                    if (!igual) return QStringLiteral("row %1, column %2, role %3").arg(f).arg(c).arg(d.role());
                }
            }
        return QString();
    }
    QString Titulos(tVistaGrid* V) const {
        QStringList r;
        tModeloGrid* m = V->Modelo();
        const int c = V->GetColumnByFieldName(QStringLiteral("sTitulo"))->Index();
        for (int f = 0; f < m->rowCount(); ++f)
            r << (m->index(f, 0).data(tModeloGrid::RolGrupo).toBool() ? QStringLiteral("G") : m->index(f, c).data().toString());
        return r.join(QLatin1Char('|'));
    }
};

void Capturar(QWidget* W, const QString& Nombre) {
    const QString dir = qEnvironmentVariable("TEVO_GRID_CAPTURAS");
    if (dir.isEmpty()) return;
    QVERIFY(W->grab().save(dir + QStringLiteral("/grid_") + Nombre + QStringLiteral(".png")));
}
}  // namespace

class tst_GridVista : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // A standard icon is made once per application style and is the style's own picture; a
    // widget drawn by its own style sheet is asked each time; a new application style starts afresh.
    void Iconos_Estandar_data() {
        QTest::addColumn<int>("Icono");
        QTest::newRow("sort arrow") << int(QStyle::SP_ArrowUp);
        QTest::newRow("current row") << int(QStyle::SP_MediaPlay);
        QTest::newRow("remove filter") << int(QStyle::SP_DialogCloseButton);
    }
    void Iconos_Estandar() {
        QFETCH(int, Icono);
        const auto sp = QStyle::StandardPixmap(Icono);
        const QIcon a = Icono_Estandar(sp);
        QVERIFY(!a.isNull());
        QCOMPARE(Icono_Estandar(QApplication::style(), sp).cacheKey(), a.cacheKey());
        QCOMPARE(a.pixmap(16, 16).toImage(), QApplication::style()->standardIcon(sp).pixmap(16, 16).toImage());
        QWidget propio;
        propio.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        QVERIFY(propio.style() != QApplication::style());
        QVERIFY(Icono_Estandar(propio.style(), sp).cacheKey() != a.cacheKey());
        QApplication::setStyle(QStringLiteral("Fusion"));
        const QIcon b = Icono_Estandar(sp);
        QVERIFY(b.cacheKey() != a.cacheKey());
        QCOMPARE(Icono_Estandar(sp).cacheKey(), b.cacheKey());
    }

    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void niveles_como_pestanas() {
        tVentana w;
        w.Mostrar();
        QCOMPARE(w.Grid->objectName(), QStringLiteral("cxGrid"));
        QVERIFY(w.Grid->Tabs()->isVisible());
        QCOMPARE(w.Grid->Tabs()->count(), 3);
        QCOMPARE(w.Grid->ActiveView(), w.Tabla);
        QSignalSpy s(w.Grid, &tGrid::ActiveTabChanged);
        w.Grid->Tabs()->setCurrentIndex(1);
        QCOMPARE(w.Grid->ActiveView(), w.Tarjetas);
        QCOMPARE(s.count(), 1);
        w.Grid->Levels(2)->SetVisible(false);
        QCOMPARE(w.Grid->Tabs()->count(), 2);
        QCOMPARE(w.Grid->ActiveView(), w.Tarjetas);
        // A level hidden before others and shown again, a caption changed: each tab stands for
        // its level, in the levels' order, with its caption.
        w.Grid->Levels(0)->SetVisible(false);
        w.Grid->Levels(0)->SetVisible(true);
        w.Grid->Levels(1)->SetCaption(QStringLiteral("Fichas"));
        const auto pestanas = [&w]() {
            QStringList t;
            for (int i = 0; i < w.Grid->Tabs()->count(); ++i)
                t << QStringLiteral("%1:%2").arg(w.Grid->Tabs()->tabData(i).toInt()).arg(w.Grid->Tabs()->tabText(i));
            return t;
        };
        QCOMPARE(pestanas(), (QStringList{QStringLiteral("0:") + w.Grid->Levels(0)->Caption(), QStringLiteral("1:Fichas")}));
        QCOMPARE(w.Grid->Tabs()->currentIndex(), 1);
        w.Grid->Tabs()->setCurrentIndex(0);
        QCOMPARE(w.Grid->ActiveView(), w.Tabla);
        // One level: no tabs.
        tGrid solo;
        solo.CreateView(tTipoVista::Tabla);
        solo.show();
        QVERIFY(!solo.Tabs()->isVisible());
    }

    void ordenar_con_la_cabecera() {
        tVentana w;
        w.Mostrar();
        QWidget* cab = w.Tabla->Tabla()->horizontalHeader()->viewport();
        QTest::mouseClick(cab, Qt::LeftButton, {}, w.Centro_Cabecera(w.Tabla, QStringLiteral("sTitulo")));
        QCOMPARE(w.Titulos(w.Tabla), QStringLiteral("abejas|árbol|El Quijote|La Galatea|Niebla|Órbita|San Manuel Bueno|Zoo"));
        QTest::mouseClick(cab, Qt::LeftButton, {}, w.Centro_Cabecera(w.Tabla, QStringLiteral("sTitulo")));
        QCOMPARE(w.Titulos(w.Tabla).section(QLatin1Char('|'), 0, 0), QStringLiteral("Zoo"));
        // A plain click on another column replaces the sort; Ctrl+click adds a key after it.
        QTest::mouseClick(cab, Qt::LeftButton, {}, w.Centro_Cabecera(w.Tabla, QStringLiteral("fPrestado")));
        QTest::mouseClick(cab, Qt::LeftButton, Qt::ControlModifier, w.Centro_Cabecera(w.Tabla, QStringLiteral("Anio")));
        QTest::mouseClick(cab, Qt::LeftButton, Qt::ControlModifier, w.Centro_Cabecera(w.Tabla, QStringLiteral("Anio")));
        const QVector<tClaveOrden> o = w.Tabla->DataController()->Orden();
        QCOMPARE(o.size(), 2);
        QCOMPARE(o[0].Campo, QStringLiteral("fPrestado"));
        QCOMPARE(o[1].Campo, QStringLiteral("Anio"));
        QCOMPARE(o[1].Orden, Qt::DescendingOrder);
        QCOMPARE(w.Titulos(w.Tabla), QStringLiteral("abejas|Zoo|Órbita|Niebla|La Galatea|árbol|San Manuel Bueno|El Quijote"));
        QCOMPARE(w.Tabla->Modelo()->headerData(w.Tabla->GetColumnByFieldName(QStringLiteral("Anio"))->Index(), Qt::Horizontal).toString(),
                 QStringLiteral("Year (2)"));
        // A column that may not be sorted ignores the click.
        w.Tabla->GetColumnByFieldName(QStringLiteral("sAutor"))->Sorting = false;
        QTest::mouseClick(cab, Qt::LeftButton, {}, w.Centro_Cabecera(w.Tabla, QStringLiteral("sAutor")));
        QCOMPARE(w.Tabla->SortedItemCount(), 2);
    }

    void agrupar_arrastrando_y_expandir() {
        tVentana w;
        w.Mostrar();
        QSignalSpy s(w.Tabla, &tVistaGrid::GroupingChanged);
        QWidget* cab = w.Tabla->Tabla()->horizontalHeader()->viewport();
        QWidget* caja = w.Tabla->findChild<QWidget*>(QStringLiteral("GroupByBox"));
        QVERIFY(caja && caja->isVisible());
        QTest::mousePress(cab, Qt::LeftButton, {}, w.Centro_Cabecera(w.Tabla, QStringLiteral("sAutor")));
        QTest::mouseRelease(cab, Qt::LeftButton, {}, cab->mapFrom(&w.Form, caja->mapTo(&w.Form, QPoint(40, 10))));
        QCOMPARE(s.count(), 1);
        QCOMPARE(w.Tabla->GroupedColumnCount(), 1);
        QCOMPARE(w.Titulos(w.Tabla), QStringLiteral("G|G|G|G|G"));
        QCOMPARE(w.Tabla->Modelo()->index(1, 0).data().toString(), QStringLiteral("Author : Álvarez (Count = 2)"));
        QVERIFY(!w.Tabla->Tabla()->isColumnHidden(w.Tabla->GetColumnByFieldName(QStringLiteral("sAutor"))->Index()));
        w.Tabla->SetColumnHidingOnGrouping(true);
        QVERIFY(w.Tabla->Tabla()->isColumnHidden(w.Tabla->GetColumnByFieldName(QStringLiteral("sAutor"))->Index()));
        w.Tabla->SetColumnHidingOnGrouping(false);
        // The expand button of the second group opens it.
        QTableView* t = w.Tabla->Tabla();
        const QPoint boton = w.Tabla->Rect_Boton_Expandir(1).center();
        QCOMPARE(w.Tabla->HitTest(t->viewport()->mapTo(w.Tabla, boton)).HitTestCode, htExpandButton);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, boton);
        QCOMPARE(w.Titulos(w.Tabla), QStringLiteral("G|G|Órbita|abejas|G|G|G"));
        // A double click on a group row closes it again; Right opens it from the keyboard.
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, QPoint(200, t->rowViewportPosition(1) + 5));
        QCOMPARE(w.Titulos(w.Tabla), QStringLiteral("G|G|G|G|G"));
        w.Tabla->SetFocusedRow(4);
        QTest::keyClick(t, Qt::Key_Right);
        QCOMPARE(w.Titulos(w.Tabla), QStringLiteral("G|G|G|G|G|Niebla|San Manuel Bueno"));
        // Records under groups leave the level indent free; it has its own hit area.
        const QRect celda = t->visualRect(w.Tabla->Modelo()->index(5, w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->Index()));
        QCOMPARE(w.Tabla->HitTest(t->viewport()->mapTo(w.Tabla, celda.topLeft() + QPoint(4, 4))).HitTestCode, htRowLevelIndent);
        w.Tabla->DataController()->FullExpand();
        QVERIFY2(w.Roles_Distintos().isEmpty(), qPrintable(w.Roles_Distintos()));
        Capturar(&w.Form, QStringLiteral("grupos"));
        // Dragging the grouped column out of the box ungroups it.
        const QPoint ficha = caja->rect().topLeft() + QPoint(20, 12);
        QTest::mousePress(caja, Qt::LeftButton, {}, ficha);
        QTest::mouseRelease(caja, Qt::LeftButton, {}, QPoint(20, caja->height() + 80));
        QCOMPARE(w.Tabla->GroupedColumnCount(), 0);
        QCOMPARE(w.Tabla->RowCount(), 8);
    }

    void editores_y_estilos() {
        tVentana w;
        w.Tabla->OnGetContentStyle = [&w](tVistaGrid& V, qint64 Registro, tColumnaGrid& C) -> tEstiloGrid* {
            if (C.FieldName() != QLatin1String("Precio")) return nullptr;
            return V.DataController()->Valor(Registro, QStringLiteral("Precio")).toDouble() > 20 ? &w.Rojo : nullptr;
        };
        w.Tabla->Styles().Content.Color = QColor(250, 250, 235);
        w.Mostrar();
        tModeloGrid* m = w.Tabla->Modelo();
        auto celda = [&](int Fila, const char* Campo) { return m->index(Fila, w.Tabla->GetColumnByFieldName(QLatin1String(Campo))->Index()); };
        QCOMPARE(celda(0, "Precio").data().toString(), QStringLiteral("$20.50"));
        QCOMPARE(celda(0, "Precio").data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(celda(3, "Precio").data().toString(), QString());
        QCOMPARE(celda(0, "Precio").data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(celda(0, "Precio").data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!celda(1, "Precio").data(Qt::ForegroundRole).isValid());
        QCOMPARE(celda(1, "Precio").data(Qt::BackgroundRole).value<QColor>(), QColor(250, 250, 235));
        QCOMPARE(celda(0, "fPrestado").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(celda(1, "fPrestado").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!celda(5, "fPrestado").data(Qt::CheckStateRole).isValid());  // null: no check at all
        QCOMPARE(celda(1, "pPropiedad").data().toString(), QStringLiteral("Borrowed"));
        QVERIFY(celda(1, "pPropiedad").data(Qt::DecorationRole).canConvert<QIcon>());
        QVERIFY(!celda(6, "pPropiedad").data(Qt::DecorationRole).isValid());
        QCOMPARE(celda(5, "mNotas").data().toString(), QStringLiteral("O'Neil"));
        QCOMPARE(celda(5, "mNotas").data(Qt::ToolTipRole).toString(), QStringLiteral("O'Neil\r\nx"));
        QCOMPARE(celda(0, "bPortada").data(tModeloGrid::RolImagen).value<QImage>().size(), QSize(40, 60));
        QVERIFY(!celda(1, "bPortada").data(tModeloGrid::RolImagen).isValid());
        QCOMPARE(celda(0, "FechaCompra").data().toString(), QLocale().toString(QDate(2010, 12, 20), QLocale::ShortFormat));
        QVERIFY2(w.Roles_Distintos().isEmpty(), qPrintable(w.Roles_Distintos()));
        // Without a description the image lookup shows its picture only.
        w.Tabla->GetColumnByFieldName(QStringLiteral("pPropiedad"))->Properties()->ShowDescriptions = false;
        QCOMPARE(celda(1, "pPropiedad").data().toString(), QString());
        // A lookup column shows the list dataset's text for the key.
        tQuery autores(w.Libros.Bd(), QStringLiteral("QryAutores"));
        autores.SQL << QStringLiteral("SELECT 1 AS Id, 'Mine' AS sNombre UNION SELECT 2, 'Lent to me'");
        autores.Open();
        tPropiedadesEditor& l = w.Tabla->GetColumnByFieldName(QStringLiteral("pPropiedad"))->Crear_Propiedades(tTipoEditor::Lookup);
        l.ListSource = &autores;
        l.KeyFieldNames = QStringLiteral("Id");
        l.ListFieldNames = QStringLiteral("sNombre");
        QCOMPARE(celda(1, "pPropiedad").data().toString(), QStringLiteral("Lent to me"));
        QCOMPARE(celda(2, "pPropiedad").data().toString(), QString());
        QVERIFY2(w.Roles_Distintos().isEmpty(), qPrintable(w.Roles_Distintos()));
        // A flag shown by an image lookup with two items, false then true.
        tPropiedadesEditor& b = w.Tabla->GetColumnByFieldName(QStringLiteral("fPrestado"))->Crear_Propiedades(tTipoEditor::ImagenLookup);
        b.Images = {Icono(Qt::gray), Icono(Qt::darkGreen)};
        b.Items = {{false, 0, QStringLiteral("Not on loan")}, {true, 1, QStringLiteral("On loan")}};
        QCOMPARE(celda(0, "fPrestado").data().toString(), QStringLiteral("On loan"));
        QCOMPARE(celda(1, "fPrestado").data().toString(), QStringLiteral("Not on loan"));
        QVERIFY(!celda(0, "fPrestado").data(Qt::CheckStateRole).isValid());
        QCOMPARE(celda(5, "fPrestado").data().toString(), QString());
        QVERIFY2(w.Roles_Distintos().isEmpty(), qPrintable(w.Roles_Distintos()));
        // A preview that loses its column stays, without text.
        w.Tabla->SetPreviewVisible(true);
        const int alto = w.Tabla->Tabla()->rowHeight(0);
        w.Tabla->SetPreviewColumn(nullptr);
        QCOMPARE(w.Tabla->Tabla()->rowHeight(0), alto);
        QVERIFY(!w.Tabla->Rect_Previa(0).isEmpty());
    }

    void busqueda_incremental() {
        tVentana w;
        w.Mostrar();
        w.Tabla->IncSearchItem = w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"));
        w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetSortOrder(Qt::AscendingOrder);
        QTableView* t = w.Tabla->Tabla();
        t->setFocus();
        QTest::keyClicks(t, QStringLiteral("la"));
        QCOMPARE(w.Qry.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("La Galatea"));
        QTest::keyClicks(t, QStringLiteral("x"));  // no title begins so: stays
        QCOMPARE(w.Qry.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("La Galatea"));
        QTest::keyClick(t, Qt::Key_Down);  // moving forgets the search
        QTest::keyClicks(t, QStringLiteral("Z"));
        QCOMPARE(w.Qry.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Zoo"));
    }

    void navegador_y_registro_actual() {
        tVentana w;
        w.Mostrar();
        tNavegadorGrid* n = w.Tabla->Navigator();
        QVERIFY(n->isVisible());
        QVERIFY(!n->Boton(tNavegadorGrid::nbPrior)->isEnabled());
        n->Pulsar(tNavegadorGrid::nbLast);
        QCOMPARE(w.Qry.RecNo(), 8);
        QCOMPARE(w.Tabla->Modelo()->FilaActual(), 7);
        QVERIFY(!n->Boton(tNavegadorGrid::nbNext)->isEnabled());
        n->Pulsar(tNavegadorGrid::nbSaveBookmark);
        n->Pulsar(tNavegadorGrid::nbFirst);
        QCOMPARE(w.Qry.RecNo(), 1);
        n->Pulsar(tNavegadorGrid::nbGotoBookmark);
        QCOMPARE(w.Qry.RecNo(), 8);
        // The dataset moved by code: every view follows.
        w.Qry.SetRecNo(3);
        QCOMPARE(w.Tabla->FocusedRow(), 2);
        QCOMPARE(w.Tarjetas->FocusedRow(), 2);
        QCOMPARE(w.Bandas->FocusedRow(), 2);
        // The filter button only asks.
        QSignalSpy s(n, &tNavegadorGrid::FiltroPedido);
        QTest::mouseClick(n->Boton(tNavegadorGrid::nbFilter), Qt::LeftButton);
        QCOMPARE(s.count(), 1);
        QCOMPARE(n->findChild<QToolButton*>(QStringLiteral("Insert"))->isVisible(), false);
    }

    // A move of the current record draws again the two rows it concerns and their indicator
    // cells, not the whole table nor the column header: stepping through a long list would
    // otherwise lay out and paint every visible cell, and both headers, on every move.
    void paso_pinta_dos_filas_data() {
        QTest::addColumn<int>("Desde");
        QTest::addColumn<int>("Hasta");
        QTest::newRow("next") << 2 << 3;
        QTest::newRow("back two") << 4 << 2;
        QTest::newRow("first") << 3 << 0;
    }
    void paso_pinta_dos_filas() {
        QFETCH(int, Desde);
        QFETCH(int, Hasta);
        tVentana w;
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        QWidget* indicador = t->verticalHeader()->viewport();
        // What each of the two areas painted since the last look.
        struct tPintado : QObject {
            QRegion Tabla, Indicador, Cabecera;
            QWidget *T, *I;
            bool eventFilter(QObject* O, QEvent* E) override {
                if (E->type() == QEvent::Paint)
                    (O == T ? Tabla : O == I ? Indicador : Cabecera) += static_cast<QPaintEvent*>(E)->region();
                return false;
            }
        } pintado;
        pintado.T = t->viewport();
        pintado.I = indicador;
        t->viewport()->installEventFilter(&pintado);
        indicador->installEventFilter(&pintado);
        t->horizontalHeader()->viewport()->installEventFilter(&pintado);
        w.Qry.SetRecNo(Desde + 1);
        QTRY_COMPARE(w.Tabla->FocusedRow(), Desde);
        QTest::qWait(50);
        pintado.Tabla = pintado.Indicador = pintado.Cabecera = QRegion();
        w.Qry.SetRecNo(Hasta + 1);
        QCOMPARE(w.Tabla->Modelo()->FilaActual(), Hasta);
        QTRY_VERIFY(!pintado.Indicador.isEmpty());
        QTest::qWait(50);
        const auto filas = [](QWidget* V, QTableView* T, int A, int B) {
            QRegion r;
            for (const int f : {A, B}) r += QRect(0, T->rowViewportPosition(f), V->width(), T->rowHeight(f));
            return r;
        };
        // The arrow left one cell and reached the other; the table drew those two rows only.
        QVERIFY(pintado.Indicador.contains(QPoint(indicador->width() / 2, t->rowViewportPosition(Hasta) + 2)));
        QVERIFY(pintado.Indicador.contains(QPoint(indicador->width() / 2, t->rowViewportPosition(Desde) + 2)));
        QVERIFY(pintado.Tabla.intersects(filas(t->viewport(), t, Hasta, Hasta)));
        QCOMPARE(pintado.Indicador.subtracted(filas(indicador, t, Desde, Hasta)), QRegion());
        QCOMPARE(pintado.Tabla.subtracted(filas(t->viewport(), t, Desde, Hasta)), QRegion());
        QCOMPARE(pintado.Cabecera, QRegion());
        QVERIFY(!w.Tabla->Modelo()->headerData(Desde, Qt::Vertical, Qt::DecorationRole).isValid());
        QVERIFY(w.Tabla->Modelo()->headerData(Hasta, Qt::Vertical, Qt::DecorationRole).isValid());
    }

    // The rows read again (another album's songs in the music window): the column header keeps
    // its sections and the widths the user gave them and is not drawn again, as nothing in it
    // changed; a column added, or a filter that fills a column's button, still lays it out and
    // draws it anew.
    void cabecera_tras_cambiar_filas_data() {
        QTest::addColumn<int>("Cambio");
        QTest::addColumn<bool>("Cabecera_Pintada");
        QTest::newRow("rows read again") << int(Leidas_Otra_Vez) << false;
        QTest::newRow("fewer rows") << int(Menos_Filas) << false;
        QTest::newRow("column added") << int(Columna_Nueva) << true;
        QTest::newRow("column filtered") << int(Columna_Filtrada) << true;
    }
    void cabecera_tras_cambiar_filas() {
        QFETCH(int, Cambio);
        QFETCH(bool, Cabecera_Pintada);
        tVentana w;
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        auto* h = qobject_cast<tCabeceraGrid*>(t->horizontalHeader());
        QVERIFY(h);
        const int titulo = w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->Index();
        const int autor = w.Tabla->GetColumnByFieldName(QStringLiteral("sAutor"))->Index();
        // A width the user dragged the section to.
        h->resizeSection(titulo, 233);
        const int filas = w.Tabla->Modelo()->rowCount();
        struct tPintado : QObject {
            QRegion Cabecera;
            bool eventFilter(QObject*, QEvent* E) override {
                if (E->type() == QEvent::Paint) Cabecera += static_cast<QPaintEvent*>(E)->region();
                return false;
            }
        } pintado;
        h->viewport()->installEventFilter(&pintado);
        // Until the header is at rest (the width set above drawn).
        for (int i = 0; i < 40; ++i) {
            pintado.Cabecera = QRegion();
            QTest::qWait(50);
            if (pintado.Cabecera.isEmpty()) break;
        }
        QCOMPARE(pintado.Cabecera, QRegion());
        QSignalSpy reinicios(w.Tabla->Modelo(), &QAbstractItemModel::modelReset);
        switch (tCambioLista(Cambio)) {
            case Leidas_Otra_Vez: w.Tabla->DataController()->Refrescar(); break;
            case Menos_Filas:
                w.Qry.Close();
                w.Qry.SQL.last() += QStringLiteral(" WHERE Anio >= 1990");
                w.Qry.Open();
                break;
            case Columna_Nueva: w.Tabla->CreateColumn(QStringLiteral("sAutor"))->SetCaption(QStringLiteral("Author again")); break;
            case Columna_Filtrada:
                w.Tabla->Filtrar_Columna(*w.Tabla->Columns(autor), tEleccionFiltro::No_Vacios);
                break;
        }
        QVERIFY(reinicios.count() >= 1);
        QTest::qWait(100);
        QCOMPARE(h->count(), w.Tabla->Modelo()->columnCount());
        QCOMPARE(h->sectionSize(titulo), 233);
        QCOMPARE(w.Tabla->Columns(titulo)->Width(), 233);
        if (Cambio == Menos_Filas) QVERIFY(w.Tabla->Modelo()->rowCount() < filas);
        if (!Cabecera_Pintada) {
            QCOMPARE(pintado.Cabecera, QRegion());
        } else if (Cambio == Columna_Nueva) {
            const int nueva = w.Tabla->ColumnCount() - 1;
            QVERIFY(!h->isSectionHidden(nueva));
            QCOMPARE(h->model()->headerData(nueva, Qt::Horizontal).toString(), QStringLiteral("Author again"));
            QVERIFY(!pintado.Cabecera.isEmpty());
        } else {
            QVERIFY(!h->Rect_Boton_Filtro(autor).isEmpty());
            QVERIFY(pintado.Cabecera.intersects(h->Rect_Boton_Filtro(autor)));
        }
    }

    // The column header draws each section as it looks now, on the screen and in a picture, after
    // it was drawn as it looked before: the sort mark moved to another column, a filtered
    // column's button, another font, a palette and a narrower section; as a second grid of the
    // same books in the same window, drawn for the first time in that state, draws it.
    void cabecera_como_recien_dibujada_data() {
        QTest::addColumn<QString>("Cambios");
        QTest::newRow("sorted") << QStringLiteral("sort");
        QTest::newRow("filtered") << QStringLiteral("filter");
        QTest::newRow("font") << QStringLiteral("font");
        QTest::newRow("palette") << QStringLiteral("palette");
        QTest::newRow("narrower") << QStringLiteral("width");
        QTest::newRow("sorted, filtered, font") << QStringLiteral("sort filter font");
    }
    void cabecera_como_recien_dibujada() {
        QFETCH(QString, Cambios);
        // Made first, so that the window it goes into is gone before its data.
        tVentana otra;
        tVentana w;
        // Sorted by title: a sort mark moved keeps the header's height.
        for (tVentana* v : {&w, &otra}) v->Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetSortOrder(Qt::AscendingOrder);
        w.Form.resize(1000, 1120);
        w.Mostrar();
        QHeaderView* h = w.Tabla->Tabla()->horizontalHeader();
        QTRY_VERIFY(!h->viewport()->grab().isNull());
        QTest::qWait(50);
        const auto cambiar = [&](tVentana& V) {
            tColumnaGrid* autor = V.Tabla->GetColumnByFieldName(QStringLiteral("sAutor"));
            if (Cambios.contains(QLatin1String("sort"))) autor->SetSortOrder(Qt::DescendingOrder);
            if (Cambios.contains(QLatin1String("filter"))) V.Tabla->Filtrar_Columna(*autor, tEleccionFiltro::No_Vacios);
            if (Cambios.contains(QLatin1String("font"))) {
                QFont f = V.Tabla->font();
                f.setPointSizeF(f.pointSizeF() + 1.5);
                V.Tabla->setFont(f);
            }
            if (Cambios.contains(QLatin1String("width"))) autor->SetWidth(autor->Width() - 37);
            if (Cambios.contains(QLatin1String("palette"))) {
                QHeaderView* c = V.Tabla->Tabla()->horizontalHeader();
                QPalette p = c->palette();
                p.setColor(QPalette::Button, QColor(200, 220, 160));
                p.setColor(QPalette::ButtonText, QColor(90, 20, 20));
                c->setPalette(p);
            }
        };
        cambiar(w);
        cambiar(otra);
        otra.Grid->setParent(&w.Form);
        otra.Grid->setGeometry(0, 560, 1000, 560);
        otra.Grid->show();
        QHeaderView* h2 = otra.Tabla->Tabla()->horizontalHeader();
        QTRY_COMPARE(h2->size(), h->size());
        QTest::qWait(50);
        QCOMPARE(h2->palette(), h->palette());
        QCOMPARE(otra.Tabla->SortedItemCount(), 1);
        w.Pantalla_Como_Dibujo(h->viewport());
        QCOMPARE(h->viewport()->grab().toImage(), h2->viewport()->grab().toImage());
        w.Pantalla_Como_Dibujo(h2->viewport());
    }

    // A list read page by page, sorted again (or the current record found again): the rows keep
    // their number, the current record moves to another row, and the arrow leaves the row it was
    // on: that indicator cell is drawn again, not left with a stale arrow.
    void indicador_tras_ordenar_data() {
        QTest::addColumn<bool>("Modo_Grid");
        QTest::addColumn<int>("Sentido");  // 0 sorted again, 1 a record found far off
        QTest::newRow("sorted, all rows") << false << 0;
        QTest::newRow("found, all rows") << false << 1;
        QTest::newRow("found, page by page") << true << 1;
    }
    void indicador_tras_ordenar() {
        QFETCH(bool, Modo_Grid);
        QFETCH(int, Sentido);
        tVentana w;
        if (Modo_Grid) {
            w.Tabla->DataController()->GridModeBufferCount = 3;
            w.Tabla->DataController()->SetGridMode(true);
        }
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        QWidget* indicador = t->verticalHeader()->viewport();
        struct tPintado : QObject {
            QRegion Region;
            bool eventFilter(QObject*, QEvent* E) override {
                if (E->type() == QEvent::Paint) Region += static_cast<QPaintEvent*>(E)->region();
                return false;
            }
        } pintado;
        indicador->installEventFilter(&pintado);
        tColumnaGrid* titulo = w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"));
        titulo->SetSortOrder(Qt::AscendingOrder);
        QCoreApplication::processEvents();
        const int antes = 2;
        t->setCurrentIndex(w.Tabla->Modelo()->index(antes, 1));
        QCOMPARE(w.Tabla->FocusedRow(), antes);
        const QString registro = w.Qry.FieldByName(QStringLiteral("sTitulo")).AsString();
        QTest::qWait(50);
        pintado.Region = QRegion();
        if (Sentido == 0) {
            titulo->SetSortOrder(Qt::DescendingOrder);
            QCOMPARE(w.Qry.FieldByName(QStringLiteral("sTitulo")).AsString(), registro);
        } else {
            // Found again: a record the rows read do not hold.
            w.Qry.Last();
        }
        const int ahora = w.Tabla->FocusedRow();
        QVERIFY2(ahora != antes, qPrintable(QString::number(ahora)));
        QTest::qWait(50);
        QVERIFY(pintado.Region.contains(QPoint(indicador->width() / 2, t->rowViewportPosition(antes) + 2)));
        QVERIFY(pintado.Region.contains(QPoint(indicador->width() / 2, t->rowViewportPosition(ahora) + 2)));
        QVERIFY(!w.Tabla->Modelo()->headerData(antes, Qt::Vertical, Qt::DecorationRole).isValid());
        QVERIFY(w.Tabla->Modelo()->headerData(ahora, Qt::Vertical, Qt::DecorationRole).isValid());
    }

    // The rows' indicator draws each cell as a plain header of the same rows draws it, on the
    // screen and in a picture: the current row's mark where the record is, as the rows are
    // stepped through, at rows of several heights (wrapped texts), in a palette changed on the way.
    void indicador_como_cabecera_qt_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("current row stepped") << 0;
        QTest::newRow("wrapped rows") << 1;
        QTest::newRow("palette") << 2;
    }
    void indicador_como_cabecera_qt() {
        QFETCH(int, caso);
        tVentana w;
        if (caso == 1) {
            w.Tabla->SetCellAutoHeight(true);
            w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(60);
        }
        QTableView* t = w.Tabla->Tabla();
        QHeaderView* v = t->verticalHeader();
        // In the same window, beside the grid's right edge, far from the indicator.
        auto& plano = *new QHeaderView(Qt::Vertical, &w.Form);
        plano.setModel(w.Tabla->Modelo());
        plano.setSelectionModel(new QItemSelectionModel(w.Tabla->Modelo(), &plano));
        plano.setSectionsClickable(true);
        plano.setHighlightSections(true);
        plano.setSectionResizeMode(QHeaderView::Fixed);
        plano.move(950, 0);
        w.Mostrar();
        for (int paso = 0; paso < 4; ++paso) {
            if (caso == 2 && paso == 2) {
                QPalette p = w.Form.palette();
                p.setColor(QPalette::Button, QColor(200, 220, 160));
                w.Form.setPalette(p);
            }
            w.Qry.SetRecNo(paso + 2);
            QCoreApplication::processEvents();
            QCOMPARE(w.Tabla->FocusedRow(), paso + 1);
            plano.setDefaultSectionSize(v->defaultSectionSize());
            for (int f = 0; f < v->count(); ++f) plano.resizeSection(f, v->sectionSize(f));
            plano.resize(v->size());
            w.Pantalla_Como_Dibujo(v->viewport());
            QCOMPARE(v->viewport()->grab().toImage(), plano.viewport()->grab().toImage());
            QCOMPARE(plano.palette(), v->palette());
        }
        if (caso == 1) QVERIFY(v->sectionSize(0) != v->sectionSize(3));
    }

    void seleccion() {
        tVentana w;
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        auto fila = [t](int F) { return QPoint(60, t->rowViewportPosition(F) + 5); };
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, fila(1));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, fila(3));
        QCOMPARE(w.Tabla->SelectedRows(), (QList<int>{1, 3}));
        QCOMPARE(w.Qry.RecNo(), 4);  // the last one clicked is the current record
        w.Tabla->SetMultiSelect(false);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, fila(5));
        QCOMPARE(w.Tabla->SelectedRows(), (QList<int>{5}));
        w.Tabla->SetCellSelect(true);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, fila(2));
        QCOMPARE(t->selectionModel()->selectedIndexes().size(), 1);
    }

    void caja_de_filtro_y_pie() {
        tVentana w;
        w.Mostrar();
        tCriteriosFiltro& f = w.Tabla->DataController()->Filter();
        f.Root().AddItem(QStringLiteral("Anio"), tOperadorCriterio::foGreater, 1950);
        f.Changed();
        QWidget* caja = w.Tabla->findChild<QWidget*>(QStringLiteral("FilterBox"));
        QVERIFY(caja->isVisible());
        QCOMPARE(w.Tabla->RowCount(), 4);
        QCOMPARE(w.Tabla->DataController()->Summary().FooterSummaryItems[1].Value.toDouble(), 57.25);
        // Unticking the box keeps the criteria but shows every row.
        caja->findChild<QCheckBox*>(QStringLiteral("FilterActive"))->click();
        QCOMPARE(w.Tabla->RowCount(), 8);
        QVERIFY(caja->isVisible());
        QTest::mouseClick(caja->findChild<QToolButton*>(QStringLiteral("FilterClear")), Qt::LeftButton);
        QVERIFY(!caja->isVisible());
        QVERIFY(f.IsEmpty());
    }

    // The footer is drawn again when its sums change, not when the list is read again with the
    // same sums; either way the screen shows the footer as it draws now.
    void pie_pintado_si_cambia_data() {
        QTest::addColumn<int>("desde");  // books of 1950 or later first (-1: all of them)
        QTest::addColumn<int>("hasta");
        QTest::addColumn<bool>("pinta");
        QTest::newRow("read again, the same sums") << -1 << -1 << false;
        QTest::newRow("filtered, other sums") << -1 << 1950 << true;
        QTest::newRow("filtered again, the same sums") << 1950 << 1950 << false;
    }
    void pie_pintado_si_cambia() {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(bool, pinta);
        tVentana w;
        w.Libros_Tras(desde);
        QWidget* pie = w.Tabla->findChild<QWidget*>(QStringLiteral("Footer"));
        int pinturas = -1;
        w.Pinturas_Al_Filtrar(pie, hasta, pinturas);  // the same criteria built again read the list again
        QCOMPARE(pinturas > 0, pinta);
        w.Pantalla_Como_Dibujo(pie);
    }

    // A summary's text wider than its column is read whole: it takes the footer's free room beside
    // its box (on the side its alignment reads from) rather than showing a middle part of it.
    void pie_texto_mas_ancho_que_columna_data() {
        QTest::addColumn<int>("alineacion");
        QTest::newRow("left") << int(Qt::AlignLeft);
        QTest::newRow("centre") << int(Qt::AlignHCenter);
        QTest::newRow("right") << int(Qt::AlignRight);
    }
    void pie_texto_mas_ancho_que_columna() {
        QFETCH(int, alineacion);
        tVentana w;
        tColumnaGrid* titulo = w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"));
        titulo->FooterAlignmentHorz = Qt::Alignment(alineacion);
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        QWidget* pie = w.Tabla->findChild<QWidget*>(QStringLiteral("Footer"));
        // Wide enough to show the summary's text only in part.
        t->setColumnWidth(titulo->Index(), 30);
        QCoreApplication::processEvents();
        const QString texto = w.Tabla->DataController()->Summary().FooterSummaryItems.at(0).Texto(
            w.Tabla->DataController()->Summary().FooterSummaryItems.at(0).Value);
        QVERIFY(texto.contains(QLatin1Char('8')));
        const int ancho = pie->fontMetrics().horizontalAdvance(texto);
        QVERIFY(ancho > 40);
        const int x =
            pie->mapFrom(&w.Form, t->viewport()->mapTo(&w.Form, QPoint(t->columnViewportPosition(titulo->Index()), 0))).x();
        // The ink of the text around the column: as wide as the text.
        const QImage img = pie->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb tinta = pie->palette().color(QPalette::ButtonText).rgb();
        int primera = INT_MAX, ultima = INT_MIN;
        for (int px = std::max(0, x - ancho - 10); px < std::min(img.width(), x + 30 + ancho + 10); ++px)
            for (int py = 3; py < img.height() - 3; ++py)
                if (qGray(img.pixel(px, py)) < qGray(tinta) + 60) {
                    primera = std::min(primera, px);
                    ultima = std::max(ultima, px);
                }
        QVERIFY2(ultima - primera + 1 >= ancho - 3, qPrintable(QStringLiteral("%1 of %2").arg(ultima - primera + 1).arg(ancho)));
        w.Pantalla_Como_Dibujo(pie);
    }

    // A list with no rows read again with none (other criteria, nothing found again) leaves its
    // rows' area as drawn; rows found are drawn. The screen shows the area as it draws now.
    void lista_vacia_leida_otra_vez_data() {
        QTest::addColumn<int>("anio");  // the books after this year
        QTest::addColumn<bool>("pinta");
        QTest::newRow("none again") << 4000 << false;
        QTest::newRow("some found") << 1950 << true;
    }
    void lista_vacia_leida_otra_vez() {
        QFETCH(int, anio);
        QFETCH(bool, pinta);
        tVentana w;
        w.Libros_Tras(3000);
        QCOMPARE(w.Tabla->RowCount(), 0);
        QWidget* filas = w.Tabla->Tabla()->viewport();
        int pinturas = -1;
        w.Pinturas_Al_Filtrar(filas, anio, pinturas);
        QCOMPARE(pinturas > 0, pinta);
        QCOMPARE(w.Tabla->RowCount() > 0, pinta);
        w.Pantalla_Como_Dibujo(filas);
    }

    // A list whose rows all go (read again, nothing found) shows none of their indicator cells
    // once the events have run: the screen shows the indicator as it draws now, without the
    // current row's mark.
    void indicador_lista_vaciada() {
        tVentana w;
        w.Mostrar();
        w.Qry.SetRecNo(3);
        QCoreApplication::processEvents();
        w.Qry.Close();
        w.Qry.SQL.back() += QStringLiteral(" WHERE Anio > 3000");
        w.Qry.Open();
        QCoreApplication::processEvents();
        QCOMPARE(w.Tabla->RowCount(), 0);
        w.Pantalla_Como_Dibujo(w.Tabla->Tabla()->verticalHeader()->viewport());
    }

    // Columns sized to the list's width take the width the list has once it shows, though the
    // list had no rows before it showed and has none after (nothing read again lays it out):
    // sized while hidden, a hidden list's few pixels left every column a sliver.
    void anchos_automaticos_lista_vacia() {
        tVentana w;
        w.Tabla->SetColumnAutoWidth(true);
        w.Libros_Tras(3000);
        QCOMPARE(w.Tabla->RowCount(), 0);
        w.Mostrar();
        w.Libros_Tras(4000);
        QCoreApplication::processEvents();
        QTableView* t = w.Tabla->Tabla();
        int total = 0;
        for (int i = 0; i < t->horizontalHeader()->count(); ++i)
            if (!t->isColumnHidden(i)) total += t->columnWidth(i);
        QVERIFY2(std::abs(total - t->viewport()->width()) <= 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(total).arg(t->viewport()->width())));
    }

    // A move to the next row, in the middle of the list or past its last row shown (a scroll),
    // paints the rows in one rectangle; the screen shows the list as it draws.
    void fila_siguiente_un_rectangulo_data() {
        QTest::addColumn<int>("alto");  // of the grid
        QTest::addColumn<int>("desde");  // -1: the first row shown after a scroll from the end
        QTest::newRow("middle") << 560 << 2;
        QTest::newRow("past the last row shown") << 150 << 2;
        QTest::newRow("back up past the first row shown") << 150 << -1;
    }
    void fila_siguiente_un_rectangulo() {
        QFETCH(int, alto);
        QFETCH(int, desde);
        const bool atras = desde < 0;
        tVentana w;
        w.Grid->resize(1000, alto);
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        if (desde < 0) {
            w.Qry.Last();
            QCoreApplication::processEvents();
            desde = w.Tabla->FocusedRow();
            while (t->rowViewportPosition(desde) > 0) {
                w.Qry.Prior();
                QCoreApplication::processEvents();
                desde = w.Tabla->FocusedRow();
            }
        } else {
            w.Qry.SetRecNo(desde + 1);
        }
        QCoreApplication::processEvents();
        QWidget* filas = t->viewport();
        struct tRectangulos : QObject {
            QList<int> Cuentas;
            bool eventFilter(QObject*, QEvent* E) override {
                if (E->type() == QEvent::Paint) Cuentas << static_cast<QPaintEvent*>(E)->region().rectCount();
                return false;
            }
        } r;
        filas->installEventFilter(&r);
        const int antes = t->verticalScrollBar()->value();
        if (atras) {
            w.Qry.Prior();
        } else {
            w.Qry.Next();
        }
        QCoreApplication::processEvents();
        QCOMPARE(r.Cuentas, QList<int>{1});
        QCOMPARE(t->verticalScrollBar()->value() != antes, alto < 560);
        w.Pantalla_Como_Dibujo(filas);
    }

    void hit_test_data() {
        QTest::addColumn<QString>("zona");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("campo");
        QTest::newRow("pestaña") << "tab" << int(htTab) << "";
        QTest::newRow("caja de grupos") << "caja" << int(htGroupByBox) << "";
        QTest::newRow("cabecera") << "cabecera" << int(htColumnHeader) << "sAutor";
        QTest::newRow("esquina del indicador") << "esquina" << int(htIndicator) << "";
        QTest::newRow("indicador de fila") << "indicador" << int(htRowIndicator) << "";
        QTest::newRow("celda") << "celda" << int(htCell) << "Anio";
        QTest::newRow("vista previa") << "previa" << int(htPreview) << "mNotas";
        QTest::newRow("a la derecha de las columnas") << "derecha" << int(htRecord) << "";
        QTest::newRow("bajo las filas") << "vacio" << int(htNone) << "";
        QTest::newRow("celda del pie con sumario") << "pie_sumario" << int(htFooterCell) << "Precio";
        QTest::newRow("pie sin sumario") << "pie" << int(htFooter) << "Anio";
        QTest::newRow("navegador") << "navegador" << int(htNavigator) << "";
        QTest::newRow("cabecera de banda") << "banda" << int(htBandHeader) << "";
        QTest::newRow("tarjeta: título de fila") << "tarjeta_titulo" << int(htRowCaption) << "Anio";
        QTest::newRow("tarjeta: valor") << "tarjeta_valor" << int(htCell) << "Anio";
        QTest::newRow("tarjetas: hueco") << "tarjeta_hueco" << int(htNone) << "";
    }
    void hit_test() {
        QFETCH(QString, zona);
        QFETCH(int, codigo);
        QFETCH(QString, campo);
        tVentana w;
        w.Tabla->SetPreviewVisible(true);
        w.Tabla->SetColumnAutoWidth(false);
        w.Tabla->GetColumnByFieldName(QStringLiteral("mNotas"))->SetVisible(false);
        w.Mostrar();
        QTableView* t = w.Tabla->Tabla();
        auto en_grid = [&](QWidget* W, QPoint P) { return W->mapTo(w.Grid, P); };
        auto columna = [&](const char* c) { return w.Tabla->GetColumnByFieldName(QLatin1String(c))->Index(); };
        QPoint p;
        if (zona == QLatin1String("tab")) p = en_grid(w.Grid->Tabs(), w.Grid->Tabs()->tabRect(1).center());
        else if (zona == QLatin1String("caja")) p = en_grid(w.Tabla->findChild<QWidget*>(QStringLiteral("GroupByBox")), QPoint(300, 10));
        else if (zona == QLatin1String("cabecera")) p = en_grid(t->horizontalHeader()->viewport(), w.Centro_Cabecera(w.Tabla, QStringLiteral("sAutor")));
        else if (zona == QLatin1String("esquina")) p = en_grid(t, QPoint(t->frameWidth() + 3, t->frameWidth() + 3));
        else if (zona == QLatin1String("indicador")) p = en_grid(t->verticalHeader()->viewport(), QPoint(5, t->rowViewportPosition(1) + 5));
        else if (zona == QLatin1String("celda")) p = en_grid(t->viewport(), t->visualRect(w.Tabla->Modelo()->index(1, columna("Anio"))).topLeft() + QPoint(5, 5));
        else if (zona == QLatin1String("previa")) p = en_grid(t->viewport(), w.Tabla->Rect_Previa(0).center());
        else if (zona == QLatin1String("derecha")) {
            // Narrow columns leave room on the right of the last one.
            for (int i = 0; i < w.Tabla->ColumnCount(); ++i) w.Tabla->Columns(i)->SetWidth(40);
            p = en_grid(t->viewport(), QPoint(t->viewport()->width() - 5, t->rowViewportPosition(0) + 5));
        } else if (zona == QLatin1String("vacio")) {
            w.Tabla->SetPreviewVisible(false);
            p = en_grid(t->viewport(), QPoint(100, t->viewport()->height() - 3));
        }
        else if (zona == QLatin1String("pie_sumario") || zona == QLatin1String("pie")) {
            QWidget* pie = w.Tabla->findChild<QWidget*>(QStringLiteral("Footer"));
            const int c = columna(zona == QLatin1String("pie") ? "Anio" : "Precio");
            const int x = pie->mapFrom(w.Grid, t->viewport()->mapTo(w.Grid, QPoint(t->columnViewportPosition(c) + 10, 0))).x();
            p = en_grid(pie, QPoint(x, pie->height() / 2));
        } else if (zona == QLatin1String("navegador")) p = en_grid(w.Tabla->Navigator(), QPoint(5, 5));
        else if (zona == QLatin1String("banda")) {
            w.Grid->SetActiveLevel(w.Grid->Levels(2));
            QApplication::processEvents();
            p = en_grid(w.Bandas->findChild<QWidget*>(QStringLiteral("BandHeader")), QPoint(30, 5));
        } else {
            w.Grid->SetActiveLevel(w.Grid->Levels(1));
            QApplication::processEvents();
            const QRect r = w.Tarjetas->Rect_Tarjeta(0);
            QVERIFY(!r.isNull());
            const int linea = w.Tarjetas->Area()->fontMetrics().height() + 6;
            // The rows after the caption: Title is the caption, Author the first row, Year the second.
            const int y = r.top() + linea + 4 + linea + linea / 2;
            if (zona == QLatin1String("tarjeta_titulo")) p = en_grid(w.Tarjetas->Area(), QPoint(r.left() + 10, y));
            else if (zona == QLatin1String("tarjeta_valor")) p = en_grid(w.Tarjetas->Area(), QPoint(r.right() - 10, y));
            else p = en_grid(w.Tarjetas->Area(), QPoint(r.right() + 4, r.top() + 5));
        }
        const tInfoHitTest h = w.Grid->HitTest(p);
        QCOMPARE(int(h.HitTestCode), codigo);
        QCOMPARE(h.Column ? h.Column->FieldName() : QString(), campo);
        // The pop-up menu's set: every area but footer cells, group-footer cells and group summaries.
        QCOMPARE(h.En(0xFF5FFF), codigo != htFooterCell);
    }

    // Columns created and set up inside an update: the model hears of them once, at its end, and
    // the view ends as one built column by column (captions, hidden columns, widths, and the
    // order a column asked for while the view was silent).
    void columnas_en_una_actualizacion_data() {
        QTest::addColumn<int>("nivel");
        QTest::newRow("table") << 0;
        QTest::newRow("cards") << 1;
        QTest::newRow("bands") << 2;
    }
    void columnas_en_una_actualizacion() {
        QFETCH(int, nivel);
        tVentana w;
        tVistaGrid* referencia = w.Grid->Views(nivel);
        referencia->GetColumnByFieldName(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder);
        tVistaGrid* v = w.Grid->CreateView(referencia->Kind(), QStringLiteral("EnLote"));
        v->SetDataSource(&w.Ds);
        QSignalSpy reinicios(v->Modelo(), &QAbstractItemModel::modelReset);
        v->BeginUpdate();
        for (int i = 0; i < w.Qry.FieldCount(); ++i) v->CreateColumn(w.Qry.Fields(i).FieldName);
        w.Preparar(*v);
        v->GetColumnByFieldName(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder);
        QCOMPARE(reinicios.count(), 0);
        QCOMPARE(v->Modelo()->columnCount(), 0);
        v->EndUpdate();
        QVERIFY(reinicios.count() >= 1);
        QAbstractItemModelTester probador(v->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(v->Modelo()->columnCount(), referencia->Modelo()->columnCount());
        for (int c = 0; c < v->ColumnCount(); ++c) {
            QCOMPARE(v->Modelo()->headerData(c, Qt::Horizontal).toString(),
                     referencia->Modelo()->headerData(c, Qt::Horizontal).toString());
            QCOMPARE(v->Columns(c)->Visible(), referencia->Columns(c)->Visible());
            QCOMPARE(v->Columns(c)->Width(), referencia->Columns(c)->Width());
        }
        QCOMPARE(w.Titulos(v), w.Titulos(referencia));
        QCOMPARE(w.Titulos(v).section(QLatin1Char('|'), 0, 1), QStringLiteral("Zoo|Órbita"));
        if (auto* t = dynamic_cast<tVistaTablaGrid*>(v)) {
            auto* r = static_cast<tVistaTablaGrid*>(referencia);
            for (int c = 0; c < v->ColumnCount(); ++c) {
                QCOMPARE(t->Tabla()->isColumnHidden(c), r->Tabla()->isColumnHidden(c));
                QCOMPARE(t->Tabla()->columnWidth(c), r->Tabla()->columnWidth(c));
            }
        }
    }

    void tarjetas() {
        tVentana w;
        w.Mostrar();
        w.Grid->SetActiveLevel(w.Grid->Levels(1));
        QApplication::processEvents();
        QWidget* area = w.Tarjetas->Area();
        const QRect r = w.Tarjetas->Rect_Tarjeta(4);
        QVERIFY(!r.isNull());
        QTest::mouseClick(area, Qt::LeftButton, {}, r.center());
        QCOMPARE(w.Qry.RecNo(), 5);
        QTest::keyClick(area->parentWidget(), Qt::Key_Right);
        QCOMPARE(w.Qry.RecNo(), 6);
        // Sorting a card view sorts its cards.
        w.Tarjetas->GetColumnByFieldName(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder);
        QCOMPARE(w.Titulos(w.Tarjetas).section(QLatin1Char('|'), 0, 1), QStringLiteral("Zoo|Órbita"));
        // Without empty rows, Zoo's card (no author) shows its year on the first row.
        const QRect zoo = w.Tarjetas->Rect_Tarjeta(0);
        const int linea = area->fontMetrics().height() + 6;
        const QPoint primera_fila = area->mapTo(w.Tarjetas, QPoint(zoo.right() - 10, zoo.top() + linea + 4 + linea / 2));
        QCOMPARE(w.Tarjetas->HitTest(primera_fila).Column->FieldName(), QStringLiteral("sAutor"));
        w.Tarjetas->EmptyRows = false;
        QCOMPARE(w.Tarjetas->HitTest(primera_fila).Column->FieldName(), QStringLiteral("Anio"));
        Capturar(&w.Form, QStringLiteral("tarjetas"));
    }

    // A picture first among the card's fields does not take the caption band: the band shows
    // the first text (the title), and the picture is a row of the card, drawn.
    void tarjeta_con_imagen_primero() {
        tVentana w;
        w.Mostrar();
        w.Tarjetas->Mover_Columna(w.Tarjetas->GetColumnByFieldName(QStringLiteral("bPortada")), 0);
        w.Grid->SetActiveLevel(w.Grid->Levels(1));
        QApplication::processEvents();
        QWidget* area = w.Tarjetas->Area();
        const QRect r = w.Tarjetas->Rect_Tarjeta(0);
        QVERIFY(!r.isNull());
        const int linea = area->fontMetrics().height() + 6;
        auto columna = [&](int Y) {
            const tInfoHitTest h = w.Tarjetas->HitTest(area->mapTo(w.Tarjetas, QPoint(r.right() - 10, Y)));
            return h.Column ? h.Column->FieldName() : QString();
        };
        QCOMPARE(columna(r.top() + linea / 2), QStringLiteral("sTitulo"));
        QCOMPARE(columna(r.top() + linea + 4 + linea / 2), QStringLiteral("bPortada"));
        // The first book's cover (40 x 60, drawn in its colour) shows in that row.
        const QImage pintado = area->grab().toImage();
        const QRect fila(r.left() + r.width() * 2 / 5, r.top() + linea + 4, r.width() * 3 / 5 - 6, 4 * linea);
        int distintos = 0;
        const QRgb fondo = pintado.pixel(r.right() - 3, r.bottom() - 3);
        for (int y = fila.top() + 2; y < fila.bottom(); y += 2)
            for (int x = fila.left(); x < fila.left() + 40; x += 2)
                if (pintado.pixel(x, y) != fondo) ++distintos;
        QVERIFY2(distintos > 50, qPrintable(QString::number(distintos)));
        Capturar(&w.Form, QStringLiteral("tarjeta_imagen_primero"));
    }

    void captura_tabla_y_bandas() {
        if (qEnvironmentVariableIsEmpty("TEVO_GRID_CAPTURAS")) QSKIP("Set TEVO_GRID_CAPTURAS to a folder for the pictures");
        tVentana w;
        w.Tabla->OnGetContentStyle = [&w](tVistaGrid& V, qint64 Registro, tColumnaGrid& C) -> tEstiloGrid* {
            if (C.FieldName() != QLatin1String("Precio")) return nullptr;
            return V.DataController()->Valor(Registro, QStringLiteral("Precio")).toDouble() > 20 ? &w.Rojo : nullptr;
        };
        w.Tabla->SetPreviewVisible(true);
        w.Tabla->GetColumnByFieldName(QStringLiteral("mNotas"))->SetVisible(false);
        w.Tabla->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetSortOrder(Qt::AscendingOrder);
        w.Tabla->GetColumnByFieldName(QStringLiteral("Anio"))->SetSortOrder(Qt::DescendingOrder, true);
        w.Mostrar();
        w.Tabla->SetFocusedRow(2);
        Capturar(&w.Form, QStringLiteral("tabla"));
        w.Grid->SetActiveLevel(w.Grid->Levels(2));
        Capturar(&w.Form, QStringLiteral("bandas"));
    }
};

QTEST_MAIN(tst_GridVista)
#include "tst_GridVista.moc"
