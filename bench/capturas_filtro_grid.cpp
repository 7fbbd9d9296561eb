// Pictures of the books grid for a look by eye, not figures: the filter drop-down of the
// Author column opened over the table, and the table grouped by author with group footers,
// the footer and the filter panel. Run it on a real display (xvfb-run) so the drop-down, a
// window of its own, is in the picture: capturas_filtro_grid <folder>.
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/grid/CabeceraGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "tests/platform/LibrosGrid.h"
#include "shell/InstalarVentanas.h"

#include "platform/grid/ListaFiltroGrid.h"

#include <QTableView>
#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <cstdio>

// Waits Ms milliseconds while a local event loop keeps delivering events, so windows go on being
// laid out and painted. A plain sleep would freeze them.
static void Esperar(int Ms) {
    QEventLoop l;
    QTimer::singleShot(Ms, &l, &QEventLoop::quit);
    l.exec();
}

// Saves a picture of the whole primary screen, which is how a drop-down in its own window gets in
// beside the form. The pause first lets the latest change reach the screen. QPixmap takes the
// format from the file's extension and does not create a missing folder; the result is then false.
static bool Guardar(const QString& Fichero) {
    Esperar(400);
    const QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool ok = p.save(Fichero);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(Fichero));
    return ok;
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    // Fixes the default locale before the widgets exist, so numbers and dates that follow it look
    // the same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    tLibrosGrid libros;
    libros.Ocho_Libros();
    tQuery q(libros.Bd(), QStringLiteral("QryLibros"));
    q.SQL << QStringLiteral("SELECT Id, sTitulo, sAutor, Anio, Precio, fPrestado, pPropiedad, mNotas FROM BdLibros");
    tFuenteDatos ds;
    ds.SetDataSet(&q);
    q.Open();
    // Declared after the query and the data source, so it is destroyed before them, together with
    // the grid it owns.
    QWidget form;
    form.setWindowTitle(QStringLiteral("Books"));
    form.setGeometry(20, 20, 1000, 560);
    auto* grid = new tGrid(&form);
    grid->setGeometry(0, 0, 1000, 560);
    auto* v = static_cast<tVistaTablaGrid*>(grid->CreateView(tTipoVista::Tabla, QStringLiteral("cxGridDBTableView1")));
    v->SetDataSource(&ds);
    v->CreateAllItems();
    const std::pair<const char*, const char*> titulos[] = {{"sTitulo", "Title"}, {"sAutor", "Author"}, {"Anio", "Year"}, {"Precio", "Price"},
                                                           {"fPrestado", "On loan"}, {"pPropiedad", "Ownership"}, {"mNotas", "Notes"}};
    // The columns exist only once CreateAllItems has run. The result is used without a check, so
    // every field named here must also be in the SELECT above.
    for (const auto& [campo, titulo] : titulos) v->GetColumnByFieldName(QString::fromLatin1(campo))->SetCaption(QString::fromLatin1(titulo));
    v->GetColumnByFieldName(QStringLiteral("Id"))->SetVisible(false);
    v->GetColumnByFieldName(QStringLiteral("sTitulo"))->SetWidth(170);
    v->GetColumnByFieldName(QStringLiteral("Precio"))->Crear_Propiedades(tTipoEditor::Moneda).CurrencySymbol = QStringLiteral("$");
    v->GetColumnByFieldName(QStringLiteral("Precio"))->FooterAlignmentHorz = Qt::AlignRight;
    tPropiedadesEditor& p = v->GetColumnByFieldName(QStringLiteral("pPropiedad"))->Crear_Propiedades(tTipoEditor::ImagenLookup);
    // Pairs the stored number with the text to show: a book whose pPropiedad is 2 reads
    // "Borrowed".
    p.Items = {{1, -1, QStringLiteral("In my collection")}, {2, -1, QStringLiteral("Borrowed")}, {3, -1, QStringLiteral("Not in my collection")}};
    v->GetColumnByFieldName(QStringLiteral("pPropiedad"))->SetWidth(140);
    v->GetColumnByFieldName(QStringLiteral("mNotas"))->Crear_Propiedades(tTipoEditor::MemoBoton);
    v->GetColumnByFieldName(QStringLiteral("mNotas"))->SetWidth(140);
    tSumarioVista& s = v->DataController()->Summary();
    s.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
    s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
    // The value takes the place of %1, so a smallest year of 1605 would read "From 1605".
    s.Anadir_Pie(QStringLiteral("Anio"), tTipoSumario::skMin).Format = QStringLiteral("From %1");
    s.Anadir_Grupo(QStringLiteral("sTitulo"), tTipoSumario::skCount, tPosicionSumario::spGroupFooter);
    s.Anadir_Grupo(QStringLiteral("Precio"), tTipoSumario::skSum, tPosicionSumario::spGroupFooter);
    s.Anadir_Grupo(QStringLiteral("Anio"), tTipoSumario::skAverage, tPosicionSumario::spGroupFooter);
    // sTitulo is counted twice per group on purpose: the entry above places the count in the
    // group's footer, this one in the group's own row.
    s.Anadir_Grupo(QStringLiteral("sTitulo"), tTipoSumario::skCount, tPosicionSumario::spGroupRow);
    // Called once, after all seven summaries have been added.
    v->DataController()->Refrescar();
    v->SetFooter(true);
    v->SetGroupByBox(true);
    v->SetNavigatorVisible(true);
    v->SetCellEndEllipsis(true);
    form.show();
    // The header's position on the screen is read next, so the form must be shown and laid out by
    // then.
    Esperar(500);

    // The drop-down of the Author column, where its button opens it.
    auto* cab = static_cast<tCabeceraGrid*>(v->Tabla()->horizontalHeader());
    tColumnaGrid* autor = v->GetColumnByFieldName(QStringLiteral("sAutor"));
    // The list opens at the lower left corner of the Author header: the section's left edge and
    // the header's height, turned from viewport into screen coordinates.
    auto* lista = static_cast<tListaFiltroGrid*>(
        v->Mostrar_Lista_Filtro(*autor, cab->viewport()->mapToGlobal(QPoint(cab->sectionViewportPosition(autor->Index()), cab->height()))));
    // Taken while the list is still open, so it has to come before a value is chosen from it.
    bool ok = Guardar(dir + QStringLiteral("/grid_lista_filtro.png"));
    // Pick "Cervantes" out of it and show the result with its panel and the button marked.
    const QModelIndexList i = lista->Modelo()->match(lista->Modelo()->index(0, 0), Qt::DisplayRole,
                                                     QStringLiteral("Cervantes"), 1, Qt::MatchExactly);
    // If no entry matches exactly, nothing is chosen and the remaining pictures are still taken.
    if (!i.isEmpty()) lista->Elegir(i[0].row());
    // Guardar stands to the left of && so that it runs even after an earlier picture failed, while
    // ok still remembers the failure.
    ok = Guardar(dir + QStringLiteral("/grid_filtrado.png")) && ok;
    // Without this the grouped picture would show only the books that passed the author filter.
    v->DataController()->Filter().Clear();

    // Grouped by author, every group open, with group footers.
    v->SetGroupFooters(tModoPieGrupo::gfVisibleWhenExpanded);
    v->GetColumnByFieldName(QStringLiteral("sAutor"))->SetGroupIndex(0);
    // Groups exist only after the column has been given its group index, so this follows it. The
    // footers were set to show for expanded groups, and a closed group would leave its footer out
    // of the picture.
    v->DataController()->FullExpand();
    ok = Guardar(dir + QStringLiteral("/grid_pies_de_grupo.png")) && ok;
    return ok ? 0 : 1;
}
