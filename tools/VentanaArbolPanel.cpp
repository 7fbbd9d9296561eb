// A test window of the tree list and the information panel: a tree of places from a throwaway
// SQLite table on the left, and on the right a book record shown in a vertical grid prepared as
// the list windows prepare theirs, its empty rows hidden after every move (the second book has
// no notes, is not lent and has no picture link). Buttons move between the books. With
// "--capturas FOLDER" it saves the window on the first book, on the second, with the tree
// collapsed and its incremental search used, and with the panel's menu open, then quits.
#include "platform/db/BaseDatos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Sesion.h"
#include "platform/db/Tabla.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VerticalGrid.h"
#include "base/UtilFechas.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/MenucxVerticalGrid.h"
#include "shell/grids/PrepararControles.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {
// The circle covers pixels 2 to 14 of a 16-pixel square, which leaves a transparent margin so the
// smoothed outline is not cut at the edges.
QIcon Punto(const QColor& Color) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter l(&p);
    l.setRenderHint(QPainter::Antialiasing);
    l.setBrush(Color);
    l.setPen(Color.darker());
    l.drawEllipse(2, 2, 12, 12);
    return QIcon(p);
}
}  // namespace

// Data comes first, then the window that reads it, then the optional chain of captures; nothing
// scheduled runs until app.exec() at the end. Everything the timers and handlers use is a local of
// main or a child of ventana, so it lives until the event loop returns.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Configurar_Formato_Fecha();
    // Declared before the session and the database, so it is destroyed after them and the folder
    // is removed last.
    QTemporaryDir carpeta;
    tSesion sesion(QStringLiteral("SesionArbol"));
    tBaseDatos bd(sesion, QStringLiteral("DbArbol"));
    bd.Directory = carpeta.path();
    // The folder is new and empty, so Open has no database to find and must be allowed to create
    // one.
    bd.CrearSiFalta = true;
    bd.Open();
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdUbicaciones (Id INTEGER PRIMARY KEY, pPadre INTEGER, sNombre VARCHAR(40), "
                                   "sDescripcion VARCHAR(60))"));
    // Each row is Id, parent Id, name and description, in the column order of the table, because
    // the INSERT names no columns. A null parent makes a root: Home, Office and Lent out. Row 4
    // shows the depth: Top shelf hangs from 3 (Bookcase), that from 2 (Living room), and that from
    // 1 (Home).
    const QList<QVariantList> lugares = {
        {1, QVariant(), "Home", "Where I live"},       {2, 1, "Living room", QVariant()},
        {3, 2, "Bookcase", "Oak, five shelves"},       {4, 3, "Top shelf", QVariant()},
        {5, 3, "Bottom shelf", "Large books"},         {6, 1, "Study", QVariant()},
        {7, 6, "Desk drawer", "Discs and software"},   {8, QVariant(), "Office", "Second copies"},
        {9, 8, "Cabinet", QVariant()},                 {10, QVariant(), "Lent out", "Items away from home"}};
    for (const QVariantList& f : lugares)
        bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdUbicaciones VALUES (?, ?, ?, ?)"), f);
    bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY, sTitulo VARCHAR(70), sAutor VARCHAR(40), "
                                   "Anio INTEGER, Precio CURRENCY, fPrestado BOOLEAN, FechaCompra DATE, sWeb VARCHAR(80), "
                                   "mNotas MEMO)"));
    // This book has a value in every column, while the next has NULL in Precio and mNotas, an
    // empty sWeb and fPrestado 0. Moving between them therefore changes which rows of the panel
    // have something to show.
    bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros VALUES (1, 'The Name of the Rose', 'Umberto Eco', 1980, 18.5, 1, "
                                   "'2011-03-04', 'http://example.org/rose', 'A murder mystery in a medieval abbey. "
                                   "First edition, signed on the title page; the dust jacket is torn at the top.')"));
    bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros VALUES (2, 'Foucault''s Pendulum', 'Umberto Eco', 1988, NULL, 0, "
                                   "'2012-07-01', '', NULL)"));

    // Two separate pairs of table and source: the tree follows ubicaciones and the panel follows
    // libros, so the book buttons do not move the tree.
    tTabla ubicaciones(bd, QStringLiteral("TbUbicaciones"));
    ubicaciones.TableName = QStringLiteral("BdUbicaciones");
    tFuenteDatos ds_ubicaciones;
    ds_ubicaciones.SetDataSet(&ubicaciones);
    ubicaciones.Open();
    tTabla libros(bd, QStringLiteral("TbLibros"));
    libros.TableName = QStringLiteral("BdLibros");
    tFuenteDatos ds_libros;
    ds_libros.SetDataSet(&libros);
    libros.Open();

    // Declared after the tables and their sources, so the window and its controls are destroyed
    // before the data they point to.
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("FormArbolPanel"));
    ventana.setWindowTitle(QStringLiteral("Tree list and information panel"));
    auto* l = new QVBoxLayout(&ventana);
    // A QSplitter takes its children in the order they are created, so the tree built first is on
    // the left and the panel on the right. The sizes given further down follow the same order.
    auto* division = new QSplitter(&ventana);
    l->addWidget(division);

    auto* tree = new tTreeList(division);
    tree->CreateColumn(QStringLiteral("sNombre"), QStringLiteral("Location"));
    tree->CreateColumn(QStringLiteral("sDescripcion"), QStringLiteral("Description"));
    tree->SetDataSource(&ds_ubicaciones);
    tParamPrepararTreeList pt;
    pt.Form = &ventana;
    pt.Caption = QStringLiteral("Locations");
    pt.Campos_Busqueda = QStringLiteral("sNombre");
    pt.Lista_Orden = QStringLiteral("SNombre");  // a capital first: ascending
    Preparar_cxTreeList(tree, pt);
    tree->FullExpand();

    auto* panel = new tVerticalGrid(division);
    tFilaVerticalGrid* general = panel->AddCategory(QStringLiteral("General"));
    panel->AddEditorRow(QStringLiteral("sTitulo"), QStringLiteral("Title"), general);
    panel->AddEditorRow(QStringLiteral("sAutor"), QStringLiteral("Author"), general);
    // One row with two editors. For the second book only half of it is empty: Anio is 1988 while
    // Precio is NULL.
    tFilaVerticalGrid* anio = panel->AddMultiEditorRow(general);
    anio->AddEditor(QStringLiteral("Anio"), QStringLiteral("Year"));
    anio->AddEditor(QStringLiteral("Precio"), QStringLiteral("Price")).Properties.Tipo = tTipoEditor::Moneda;
    tFilaVerticalGrid* web = panel->AddEditorRow(QStringLiteral("sWeb"), QStringLiteral("Web page"), general);
    // The colour is read as 0xRRGGBB, here red 0x20, green 0x60 and blue 0xC0, and is opaque
    // because this QColor constructor ignores the alpha byte.
    web->Editors(0).Buttons = {{Punto(QColor(0x2060C0)), QString(), QStringLiteral("Open the web page"), true}};
    // The handler is empty, so pressing the button opens nothing.
    web->Editors(0).OnButtonClick = [](tFilaVerticalGrid&, int, int) {};
    web->Changed();
    tFilaVerticalGrid* estado = panel->AddCategory(QStringLiteral("State"));
    tFilaVerticalGrid* prestado = panel->AddEditorRow(QStringLiteral("fPrestado"), QStringLiteral("Lent"), estado);
    tPropiedadesEditor& b = prestado->Editors(0).Properties;
    b.Tipo = tTipoEditor::ImagenLookup;
    b.Images = {Punto(Qt::red)};
    // Each item pairs a field value with an index into Images and a text. True gives picture 0 and
    // "Lent"; false gives -1, no picture, and an empty text, so a book that is not lent has
    // nothing to draw.
    b.Items = {{false, -1, QString()}, {true, 0, QStringLiteral("Lent")}};
    panel->AddEditorRow(QStringLiteral("FechaCompra"), QStringLiteral("Bought"), estado);
    // No parent is passed, so this row stands at the top level, outside both categories.
    tFilaVerticalGrid* notas = panel->AddEditorRow(QStringLiteral("mNotas"), QStringLiteral("Notes"));
    notas->Editors(0).Properties.Tipo = tTipoEditor::Memo;
    notas->Editors(0).Properties.MemoLines = 5;
    panel->SetDataSource(&ds_libros);
    tParamPrepararVerticalGrid pv;
    pv.Form = &ventana;
    pv.Caption = QStringLiteral("Books");
    pv.Campos_Titulo = QStringLiteral("sTitulo");
    pv.Impresora = new tImpresoraInforme(&ventana);
    // The title is read when the function is called, not now, so a report carries the name of the
    // book current at that moment.
    pv.Titulo_Informe = [&libros] { return libros.FieldByName(QStringLiteral("sTitulo")).AsString(); };
    Preparar_cxVerticalGrid(panel, pv);
    // The catalogue windows hide the empty rows after every move.
    libros.AfterScroll = [panel](tDataset&) { Ocultar_Filas_Vacias(panel); };
    // libros was opened before AfterScroll had a handler, so the first book needs this call of its
    // own.
    Ocultar_Filas_Vacias(panel);
    division->setSizes({520, 440});

    auto* botones = new QHBoxLayout;
    auto* anterior = new QPushButton(QStringLiteral("Previous book"), &ventana);
    auto* siguiente = new QPushButton(QStringLiteral("Next book"), &ventana);
    // The buttons only move the table; the panel's rows are hidden or shown again through
    // AfterScroll.
    QObject::connect(anterior, &QPushButton::clicked, [&libros] { libros.Prior(); });
    QObject::connect(siguiente, &QPushButton::clicked, [&libros] { libros.Next(); });
    botones->addStretch();
    botones->addWidget(anterior);
    botones->addWidget(siguiente);
    l->addLayout(botones);
    ventana.resize(1000, 480);
    ventana.show();

    const QStringList args = app.arguments();
    const int i = int(args.indexOf(QStringLiteral("--capturas")));
    // Kept outside the if block because the timers hold it by reference and fire after that block
    // has ended. The folder must already exist, since saving a pixmap does not create it.
    const QDir destino(i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString());
    if (i >= 0 && i + 1 < args.size()) {
        // Each step schedules the next one and returns, which gives the event loop time to repaint
        // before the following grab.
        QTimer::singleShot(300, [&] {
            ventana.grab().save(destino.filePath(QStringLiteral("1-first-book.png")));
            siguiente->click();
            QTimer::singleShot(200, [&] {
                ventana.grab().save(destino.filePath(QStringLiteral("2-second-book.png")));
                tree->FullCollapse();
                tree->Vista()->setFocus();
                // The keys go straight to the view. "Desk drawer" lies under Home and Study, which
                // have just been collapsed, so the search is tried on a node that is not on view.
                QTest::keyClicks(tree->Vista(), QStringLiteral("desk"));
                QTimer::singleShot(200, [&] {
                    ventana.grab().save(destino.filePath(QStringLiteral("3-tree-search.png")));
                    anterior->click();
                    TFormMenucxVerticalGrid* m = Menu_cxVerticalGrid(panel);
                    // The author is filled in for both books, so its row is there to point at. The
                    // point is in the panel's coordinates and is mapped to the screen only for
                    // popup.
                    const QPoint punto = panel->Rect_Valor(panel->RowByFieldName(QStringLiteral("sAutor"))).center();
                    m->MenucxVerticalGridPopup(punto);
                    m->MenucxVerticalGrid->popup(panel->mapToGlobal(punto));
                    // popup returns at once, unlike exec, so this timer can be set with the menu
                    // open. m is copied because it is a local of the enclosing step, which has
                    // ended by the time the timer fires.
                    QTimer::singleShot(300, [&, m] {
                        m->MenucxVerticalGrid->grab().save(destino.filePath(QStringLiteral("4-panel-menu.png")));
                        app.quit();
                    });
                });
            });
        });
    }
    return app.exec();
}
