// Fuzz harness of the saved grid layouts: any text is taken or refused by a books view; what
// the view then saves is taken again.
#include "fuzz/Fuzz.h"
#include "tests/platform/VistaLibros.h"

namespace {
tVistaLibros* g_vista = nullptr;
QString g_inicial;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    g_vista = new tVistaLibros();
    // The view lives until the end; only its books file's folder is removed at exit.
    Borrar_Al_Salir_Fuzz(g_vista->Libros.Bd().Directory);
    g_inicial = g_vista->Vista->Guardar_Layout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    // Every input starts from the same view, so a failing input fails on its own.
    if (!g_vista->Vista->Restaurar_Layout(g_inicial)) Fallo_Fuzz("the view's first layout was refused");
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    if (g_vista->Vista->Restaurar_Layout(texto) && !g_vista->Vista->Restaurar_Layout(g_vista->Vista->Guardar_Layout()))
        Fallo_Fuzz("the view refused its own layout");
    g_vista->Titulos();
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    tVistaLibros w;
    tVistaTablaGrid* v = w.Vista;
    r.emplace_back("plain.json", v->Guardar_Layout().toStdString());
    v->Mover_Columna(w.Columna("FechaCompra"), 1);
    w.Columna("sAutor")->SetWidth(222);
    w.Columna("mNotas")->SetVisible(false);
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
    v->SetFooter(true);
    v->SetGroupByBox(true);
    v->SetGroupFooters(tModoPieGrupo::gfAlwaysVisible);
    v->SetCellEndEllipsis(true);
    v->SetGridLines(tVistaTablaGrid::glHorizontal);
    r.emplace_back("sorted-grouped-filtered.json", v->Guardar_Layout().toStdString());
    return r;
}
