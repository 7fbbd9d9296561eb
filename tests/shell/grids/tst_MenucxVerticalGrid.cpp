// The information panel's pop-up menu: which items the opening enables (the report item
// hidden without printer and disabled on an empty list, Copy only over a value), the value it
// takes (an image combo's description, never True or False), the copy check by whole entries of
// the field list, and expanding and collapsing every category.
#include "platform/report/Informe.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/MenucxVerticalGrid.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/shell/grids/PanelLibros.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

class tst_MenucxVerticalGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

    static QPoint Centro_Cabecera(tPanelLibros& p, tFilaVerticalGrid* f) {
        return p.Grid->Vista()->viewport()->mapTo(p.Grid, p.Grid->Vista()->visualRect(p.Grid->Modelo()->Indice(f, 0)).center());
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
    }

    void Copia_Necesita_Permiso_data() {
        QTest::addColumn<QString>("Campo");
        QTest::addColumn<QString>("Lista");
        QTest::addColumn<bool>("Pregunta");
        QTest::newRow("whole entry") << "sNombre" << "SNOMBRE" << true;
        QTest::newRow("among others, with a trailing separator") << "sNombre" << "sTitulo;sNombre;" << true;
        QTest::newRow("first of several") << "sTitulo" << "sTitulo;sNombre" << true;
        QTest::newRow("end of another name") << "NOMBRE" << "SNOMBRE;" << false;
        QTest::newRow("start of another name") << "sNombre" << "sNombre2;x" << false;
        QTest::newRow("empty list") << "sNombre" << "" << false;
        QTest::newRow("no field") << "" << "a;;b" << false;
        QTest::newRow("accented capitals") << "sAÑo" << "sAño" << true;
    }
    void Copia_Necesita_Permiso() {
        QFETCH(QString, Campo);
        QFETCH(QString, Lista);
        QFETCH(bool, Pregunta);
        QCOMPARE(::Copia_Necesita_Permiso(Campo, Lista), Pregunta);
    }

    void Apertura() {
        tPanelLibros p;
        tImpresoraInforme impresora(&p.Ventana);
        TFormMenucxVerticalGrid* m =
            Asignar_Menu_cxVerticalGrid(&p.Ventana, p.Grid, &impresora, nullptr, 0, nullptr, QString(), nullptr);
        QCOMPARE(m->OpcCopiar->text(), QStringLiteral("Copy"));
        QCOMPARE(m->OpcExpandir->text(), QStringLiteral("Expand all groups"));
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {1}));
        // Over a value: its text, ready to copy.
        m->MenucxVerticalGridPopup(p.Grid->Rect_Valor(p.Titulo).center());
        QCOMPARE(m->Texto_Valor, QStringLiteral("El Quijote"));
        QCOMPARE(m->Nombre_Campo, QStringLiteral("sTitulo"));
        QVERIFY(m->OpcCopiar->isEnabled());
        QVERIFY(m->OpcInforme->isVisible() && m->OpcInforme->isEnabled());
        m->OpcCopiarClick();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("El Quijote"));
        // A flag shown by an image combo copies its description.
        m->MenucxVerticalGridPopup(p.Grid->Rect_Valor(p.Prestado).center());
        QCOMPARE(m->Texto_Valor, QStringLiteral("Lent"));
        // The second editor of a multi-editor row.
        m->MenucxVerticalGridPopup(p.Grid->Rect_Valor(p.AnioPrecio, 0).center());
        QCOMPARE(m->Texto_Valor, QStringLiteral("1605"));
        QCOMPARE(m->Nombre_Campo, QStringLiteral("Anio"));
        // A row header, a category or empty space: nothing to copy.
        for (const QPoint& punto : {Centro_Cabecera(p, p.Titulo), Centro_Cabecera(p, p.General), QPoint(200, 515)}) {
            m->MenucxVerticalGridPopup(punto);
            QVERIFY(!m->OpcCopiar->isEnabled());
            QVERIFY(m->Texto_Valor.isEmpty());
        }
        // A null value: nothing either.
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {2}));
        m->MenucxVerticalGridPopup(p.Grid->Rect_Valor(p.Notas).center());
        QVERIFY(!m->OpcCopiar->isEnabled());
        // An empty list: no report; a window without printer: no report item at all.
        p.Tabla.SetFilter(QStringLiteral("Id < 0"));
        p.Tabla.SetFiltered(true);
        m->MenucxVerticalGridPopup(QPoint());
        QVERIFY(m->OpcInforme->isVisible() && !m->OpcInforme->isEnabled());
        m->Impresora = nullptr;
        m->MenucxVerticalGridPopup(QPoint());
        QVERIFY(!m->OpcInforme->isVisible());
    }

    void Copia_Con_Permiso_data() {
        QTest::addColumn<QString>("Campos");
        QTest::addColumn<bool>("Respuesta");
        QTest::addColumn<int>("Preguntas");
        QTest::addColumn<bool>("Copiado");
        QTest::newRow("listed, allowed") << "sAutor;sTitulo" << true << 1 << true;
        QTest::newRow("listed, refused") << "sTitulo" << false << 1 << false;
        QTest::newRow("only a longer name listed") << "XsTitulo" << false << 0 << true;
    }
    void Copia_Con_Permiso() {
        QFETCH(QString, Campos);
        QFETCH(bool, Respuesta);
        QFETCH(int, Preguntas);
        QFETCH(bool, Copiado);
        tPanelLibros p;
        int preguntas = 0;
        TFormMenucxVerticalGrid* m = Asignar_Menu_cxVerticalGrid(&p.Ventana, p.Grid, nullptr, nullptr, 0, nullptr, Campos,
                                                                 [&] { ++preguntas; return Respuesta; });
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {5}));
        m->MenucxVerticalGridPopup(p.Grid->Rect_Valor(p.Titulo).center());
        m->OpcCopiar->trigger();
        QCOMPARE(preguntas, Preguntas);
        QCOMPARE(QApplication::clipboard()->text(), Copiado ? QStringLiteral("Órbita") : QStringLiteral("before"));
    }

    void Expandir_Contraer_Y_Clic() {
        tPanelLibros p;
        TFormMenucxVerticalGrid* m = Asignar_Menu_cxVerticalGrid(&p.Ventana, p.Grid, nullptr, nullptr, 0, nullptr, QString(), nullptr);
        QCOMPARE(Menu_cxVerticalGrid(p.Grid), m);
        m->OpcContraer->trigger();
        for (tFilaVerticalGrid* f : {p.General, p.Estado, p.Compra}) QVERIFY(!f->Expanded());
        m->OpcExpandir->trigger();
        for (tFilaVerticalGrid* f : {p.General, p.Estado, p.Compra}) QVERIFY(f->Expanded());
        // A right-click on the panel opens the menu with the value under the mouse.
        QVERIFY(p.Tabla.Locate(QStringLiteral("Id"), {1}));
        const QPoint punto = p.Grid->Vista()->viewport()->mapFrom(p.Grid, p.Grid->Rect_Valor(p.Autor).center());
        QContextMenuEvent e(QContextMenuEvent::Mouse, punto, p.Grid->Vista()->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(p.Grid->Vista()->viewport(), &e);
        QTRY_VERIFY(m->MenucxVerticalGrid->isVisible());
        QCOMPARE(m->Texto_Valor, QStringLiteral("Cervantes"));
        m->MenucxVerticalGrid->close();
    }
};

QTEST_MAIN(tst_MenucxVerticalGrid)
#include "tst_MenucxVerticalGrid.moc"
