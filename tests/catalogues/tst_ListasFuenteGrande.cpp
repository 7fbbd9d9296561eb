// The list windows at a larger general font, on the default data: every module's information
// pane and the address book's record panel show their captions whole, and the lookup and address
// book lists show every toolbar button with no overflow arrow; both when the window is built at
// that font and when the font grows while it is open. The year filter measures its years in
// whatever font it has.
#include "catalogues/books/Libros.h"
#include "catalogues/common/ModuloLista.h"
#include "catalogues/magazines/Revistas.h"
#include "catalogues/movies/Peliculas.h"
#include "catalogues/music/Musica.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/TablasCompartidas.h"
#include "catalogues/reference/TablasReferencia.h"
#include "catalogues/software/Programas.h"
#include "base/Configuracion.h"
#include "base/InfoFuente.h"
#include "data/ModuloDatos.h"
#include "platform/grid/VerticalGrid.h"
#include "shell/Comun.h"
#include "shell/FormMdi.h"
#include "shell/grids/InfocxGrid.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/RecortesVentana.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {
void Usar_Fuente_General(int Puntos) {
    Asignar_Info_Fuente(Opciones.fuGeneral, QStringLiteral("Liberation Sans"), Puntos, 0, 0, 1);
    Aplicar_Opciones_Aspecto();
}

// The captions of the panel's rows that its row header cuts, in the font the view draws with:
// a caption is drawn 4 pixels in from each side of its cell, the cell starting after the row's
// indentation.
QString Titulos_Cortados(tVerticalGrid* G) {
    QTreeView* v = G->Vista();
    const QFontMetrics fm(v->font());
    QStringList cortados;
    for (int i = 0; i < G->RowCount(); ++i) {
        const tFilaVerticalGrid* f = G->Rows(i);
        if (f->Kind() == tTipoFilaVG::Categoria) continue;
        int nivel = v->rootIsDecorated() ? 1 : 0;
        for (const tFilaVerticalGrid* p = f->ParentRow(); p; p = p->ParentRow()) ++nivel;
        if (v->columnWidth(0) - nivel * v->indentation() - 8 < fm.horizontalAdvance(f->Caption()))
            cortados << f->Caption();
    }
    return cortados.join(QStringLiteral(", "));
}

// The widest caption of the panel in the view's font.
QString Titulo_Mas_Ancho(tVerticalGrid* G) {
    const QFontMetrics fm(G->Vista()->font());
    QString ancho;
    for (int i = 0; i < G->RowCount(); ++i)
        if (G->Rows(i)->Kind() != tTipoFilaVG::Categoria &&
            fm.horizontalAdvance(G->Rows(i)->Caption()) > fm.horizontalAdvance(ancho))
            ancho = G->Rows(i)->Caption();
    return ancho;
}

// The toolbar's buttons that are not in sight, or its overflow arrow when it shows.
QString Botones_Ocultos(QToolBar* B) {
    QStringList ocultos;
    for (QToolButton* ext : B->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        if (ext->isVisible()) ocultos << QStringLiteral("the overflow arrow shows");
    for (QAction* a : B->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        QWidget* w = B->widgetForAction(a);
        if (!w || !w->isVisible() || !B->rect().contains(w->geometry()))
            ocultos << (w && !w->objectName().isEmpty() ? w->objectName() : a->text());
    }
    return ocultos.join(QStringLiteral(", "));
}
}  // namespace

class tst_ListasFuenteGrande : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    trInfoFuente m_antes;

    std::unique_ptr<tFormMdi> Ventana(int Funcion) {
        switch (Funcion) {
            case 1: return std::make_unique<TFormLibros>(nullptr, 1, 0, false);
            case 2: return std::make_unique<TFormRevistas>(nullptr, 2, 0, false);
            case 3: return std::make_unique<TFormPeliculas>(nullptr, 3, 0, false);
            case 4: return std::make_unique<TFormMusica>(nullptr, 4, 0, false);
            case 5: return std::make_unique<TFormProgramas>(nullptr, 5, 0, false);
            default: return std::unique_ptr<tFormMdi>(tFormMdi::Crear(nullptr, quint8(Funcion), 0, true));
        }
    }

    // The window built and shown at a general font of Desde points, then given Puntos while open
    // as the options dialog's change reaches every open window.
    std::unique_ptr<tFormMdi> Abrir_Con_Fuente(int Funcion, int Desde, int Puntos, QSize Tamanio = QSize()) {
        Usar_Fuente_General(Desde);
        std::unique_ptr<tFormMdi> w = Ventana(Funcion);
        if (!w) return w;
        if (Tamanio.isValid()) w->resize(Tamanio);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        if (Puntos != Desde) {
            Usar_Fuente_General(Puntos);
            w->Aplicar_Aspecto_Visual();
        }
        QCoreApplication::processEvents();
        return w;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Registrar_Tablas_Referencia();
        m_antes = Opciones.fuGeneral;
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        TFormModuloDatos* m = m_datos.get();
        // The grid framework wired to the data module, as the program's start does.
        Enlazar_Grids_Modulo(*m, &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
    }
    void cleanup() {
        Opciones.fuGeneral = m_antes;
        Aplicar_Opciones_Aspecto();
        Inicializar_UtilDevExpress(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        m_datos.reset();
        m_programa.reset();
    }

    // The information pane of every module and the record panel of the authors' and publishers'
    // lists: the label column fits the widest caption of the font in use, the width the window
    // gives it kept where that is wider.
    void panel_info_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("puntos");
        const std::pair<const char*, int> ventanas[] = {{"books", 1},   {"magazines", 2}, {"movies", 3}, {"music", 4},
                                                        {"programs", 5}, {"authors", 9},  {"publishers", 6}};
        for (const auto& [nombre, funcion] : ventanas)
            QTest::newRow(qPrintable(QStringLiteral("%1, 14 pt").arg(QLatin1String(nombre)))) << funcion << 14 << 14;
        QTest::newRow("books, 8 pt") << 1 << 8 << 8;
        QTest::newRow("books, 8 to 14 pt while open") << 1 << 8 << 14;
        QTest::newRow("authors, 8 to 14 pt while open") << 9 << 8 << 14;
    }
    void panel_info() {
        QFETCH(int, funcion);
        QFETCH(int, desde);
        QFETCH(int, puntos);
        std::unique_ptr<tFormMdi> w = Abrir_Con_Fuente(funcion, desde, puntos, QSize(1000, 760));
        QVERIFY(w && w->isVisible());
        auto* grid = w->findChild<tVerticalGrid*>(QStringLiteral("cxVerticalGrid"));
        QVERIFY(grid);
        auto* paginas = w->findChild<QTabWidget*>(QStringLiteral("pcInfo"));
        QVERIFY(paginas);
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(grid)) paginas->setCurrentIndex(i);
        QCoreApplication::processEvents();
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->Vista()->font().pointSize(), puntos);
        Capturar_Ventana(w.get());
        const QString cortados = Titulos_Cortados(grid);
        QVERIFY2(cortados.isEmpty(), qPrintable(QStringLiteral("cut at %1 pt (widest \"%2\"): %3")
                                                    .arg(puntos)
                                                    .arg(Titulo_Mas_Ancho(grid), cortados)));
        // Never shown narrower than the width the window gave.
        QVERIFY(grid->Ancho_Cabecera_Visible() >= grid->RowHeaderWidth());
    }

    // The year filter of a module's filter bar is as wide as its years measure in the font it
    // has, its least width too, and its drop-down lists them in that font: as built, at a larger
    // font given while open, and in the next window, built at its own font again.
    void anio_filtro() {
        const auto comprobar = [](QComboBox* Anio) {
            QComboBox medida;
            medida.setFont(Anio->font());
            for (int i = 0; i < Anio->count(); ++i) medida.addItem(Anio->itemText(i));
            QCOMPARE(Anio->count(), 200);
            QCOMPARE(Anio->sizeHint(), medida.sizeHint());
            QCOMPARE(Anio->minimumSizeHint(), medida.minimumSizeHint());
            Anio->showPopup();
            QVERIFY(Anio->view()->isVisible());
            QCOMPARE(Anio->view()->font(), Anio->font());
            Anio->hidePopup();
        };
        std::unique_ptr<tFormMdi> w = Abrir_Con_Fuente(1, 8, 8);
        QVERIFY(w && w->isVisible());
        QComboBox* anio = static_cast<TFormModuloLista*>(w.get())->cbFiltroAnio;
        QVERIFY(anio->font().bold());
        comprobar(anio);
        if (QTest::currentTestFailed()) return;
        const int antes = anio->sizeHint().width();
        QFont grande = anio->font();
        grande.setPointSize(16);
        anio->setFont(grande);
        comprobar(anio);
        if (QTest::currentTestFailed()) return;
        QVERIFY(anio->sizeHint().width() > antes);
        std::unique_ptr<tFormMdi> otra = Abrir_Con_Fuente(1, 8, 8);
        QVERIFY(otra && otra->isVisible());
        QComboBox* anio_otra = static_cast<TFormModuloLista*>(otra.get())->cbFiltroAnio;
        comprobar(anio_otra);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(anio_otra->sizeHint().width(), antes);
    }

    // The toolbar of every lookup list and address book list shows all its buttons, with no
    // overflow arrow, at a larger font.
    void barra_listas_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("puntos");
        for (const auto* tablas : {&Tablas_Referencia(), &Tablas_Compartidas()})
            for (const tDescTablaReferencia& d : *tablas) {
                if (d.Funcion == 39) continue;  // the movie people's windows are the movies'
                QTest::newRow(qPrintable(QStringLiteral("%1 %2, 12 pt").arg(QLatin1String(d.Lista)).arg(d.Funcion)))
                    << int(d.Funcion) << 12 << 12;
            }
        QTest::newRow("authors, 8 pt") << 9 << 8 << 8;
        QTest::newRow("authors, 14 pt") << 9 << 14 << 14;
        QTest::newRow("authors, 8 to 12 pt while open") << 9 << 8 << 12;
    }
    void barra_listas() {
        QFETCH(int, funcion);
        QFETCH(int, desde);
        QFETCH(int, puntos);
        std::unique_ptr<tFormMdi> w = Abrir_Con_Fuente(funcion, desde, puntos);
        QVERIFY(w && w->isVisible());
        auto* barra = w->findChild<QToolBar*>(QStringLiteral("tbPpal"));
        QVERIFY(barra);
        QTRY_COMPARE_WITH_TIMEOUT(Botones_Ocultos(barra), QString(), 2000);
        Capturar_Ventana(w.get());
        // Where the screen has room, the buttons keep their texts.
        if (puntos == 8)
            QCOMPARE(barra->findChild<QToolButton*>(QStringLiteral("BtnEditar"))->toolButtonStyle(),
                     Qt::ToolButtonTextBesideIcon);
        QVERIFY(w->rect().contains(QRect(barra->mapTo(w.get(), QPoint(0, 0)), barra->size())));
    }
};

QTEST_MAIN(tst_ListasFuenteGrande)
#include "tst_ListasFuenteGrande.moc"
