// The tree list over a real SQLite table of places (key Id, parent pPadre): the tree it builds
// (orphans and loops shown at the top), the item model checked by QAbstractItemModelTester
// while it is rebuilt, sorted and changed, drag and drop refused onto the dragged node and
// below it and written to the file when allowed, following the dataset both ways, expanded
// nodes kept across a reread, incremental search and the layout text.
#include "platform/db/BaseDatos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Sesion.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ModeloTreeList.h"
#include "platform/grid/TreeList.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {
// 1 Europa
//   2 España
//     4 Madrid
//     5 Barcelona
//   3 Francia
// 6 América
//   7 Perú
// 8 Atlántida (its parent 99 does not exist)
// 9 Ida <-> 10 Vuelta (each the other's parent)
struct tLugares {
    QTemporaryDir Dir;
    tSesion Sesion{QStringLiteral("SesionTree")};
    std::unique_ptr<tBaseDatos> Bd;
    std::unique_ptr<tTabla> Tabla;
    tFuenteDatos Ds;
    tLugares() {
        Bd = std::make_unique<tBaseDatos>(Sesion, QStringLiteral("DbTree"));
        Bd->Directory = Dir.path();
        Bd->CrearSiFalta = true;
        Bd->Open();
        Bd->Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLugares (Id INTEGER PRIMARY KEY, pPadre INTEGER, sNombre VARCHAR(40), "
                                        "Habitantes INTEGER)"));
        const QList<QVariantList> filas = {{1, QVariant(), "Europa", 740}, {2, 1, "España", 47},  {3, 1, "Francia", 68},
                                           {4, 2, "Madrid", 3},            {5, 2, "Barcelona", 2}, {6, QVariant(), "América", 1000},
                                           {7, 6, "Perú", 33},             {8, 99, "Atlántida", 0}, {9, 10, "Ida", 1},
                                           {10, 9, "Vuelta", 1}};
        for (const QVariantList& f : filas)
            Bd->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLugares (Id, pPadre, sNombre, Habitantes) VALUES (?, ?, ?, ?)"), f);
        Tabla = std::make_unique<tTabla>(*Bd, QStringLiteral("TbLugares"));
        Tabla->TableName = QStringLiteral("BdLugares");
        Ds.SetDataSet(Tabla.get());
        Tabla->Open();
    }
    // What the file holds, read past the dataset.
    QVariant Padre_En_Fichero(int Id) {
        tTabla t(*Bd, QStringLiteral("Comprobar"));
        t.TableName = QStringLiteral("BdLugares");
        t.Open();
        return t.Locate(QStringLiteral("Id"), {Id}) ? t.FieldByName(QStringLiteral("pPadre")).Value() : QVariant(QStringLiteral("?"));
    }
};

struct tArbol {
    tLugares Lugares;
    QWidget Ventana;
    tTreeList* Tree;
    tArbol() {
        Ventana.resize(600, 400);
        Tree = new tTreeList(&Ventana);
        Tree->setGeometry(0, 0, 600, 400);
        Tree->CreateColumn(QStringLiteral("sNombre"), QStringLiteral("Name"));
        Tree->CreateColumn(QStringLiteral("Habitantes"), QStringLiteral("People"));
        Tree->SetDataSource(&Lugares.Ds);
        Ventana.show();
    }
};

QStringList Nombres(tTreeList& T, const QVariant& Padre = QVariant()) {
    QStringList r;
    for (const QVariant& k : T.ChildKeys(Padre)) r << T.Texto_Celda(k, T.GetColumnByFieldName(QStringLiteral("sNombre")));
    return r;
}
}  // namespace

class tst_TreeList : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void Arbol_Y_Modelo() {
        tArbol a;
        QAbstractItemModelTester probador(a.Tree->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(a.Tree->NodeCount(), 10);
        // Designed order is the table's; the orphan and the loop show at the top, none lost.
        QCOMPARE(Nombres(*a.Tree), (QStringList{"Europa", "América", "Atlántida", "Ida"}));
        QCOMPARE(Nombres(*a.Tree, 9), QStringList{"Vuelta"});
        QCOMPARE(Nombres(*a.Tree, 2), (QStringList{"Madrid", "Barcelona"}));
        // Sorting sorts every level; a second key only breaks ties.
        a.Tree->GetColumnByFieldName(QStringLiteral("sNombre"))->SetSortOrder(Qt::AscendingOrder);
        QCOMPARE(Nombres(*a.Tree), (QStringList{"América", "Atlántida", "Europa", "Ida"}));
        QCOMPARE(Nombres(*a.Tree, 2), (QStringList{"Barcelona", "Madrid"}));
        a.Tree->ClearSorting();
        a.Tree->GetColumnByFieldName(QStringLiteral("Habitantes"))->SetSortOrder(Qt::DescendingOrder);
        QCOMPARE(Nombres(*a.Tree, 1), (QStringList{"Francia", "España"}));
        // Rebuilt while the tester watches: a new record, a deleted one, the dataset closed.
        a.Lugares.Tabla->Append();
        a.Lugares.Tabla->FieldByName(QStringLiteral("Id")).SetValue(11);
        a.Lugares.Tabla->FieldByName(QStringLiteral("pPadre")).SetValue(3);
        a.Lugares.Tabla->FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("París"));
        a.Lugares.Tabla->Post();
        QCOMPARE(Nombres(*a.Tree, 3), QStringList{"París"});
        a.Tree->Expand(1, true);
        QVERIFY(a.Tree->Expanded(2));
        QVERIFY(a.Lugares.Tabla->Locate(QStringLiteral("Id"), {5}));
        a.Lugares.Tabla->Delete();
        QCOMPARE(Nombres(*a.Tree, 2), QStringList{"Madrid"});
        QVERIFY2(a.Tree->Expanded(2), "expanded nodes stay expanded across a reread");
        a.Lugares.Tabla->Close();
        QCOMPARE(a.Tree->NodeCount(), 0);
    }

    void Mover_Nodo_data() {
        QTest::addColumn<int>("Nodo");
        QTest::addColumn<QVariant>("Destino");
        QTest::addColumn<bool>("Permitido");
        QTest::newRow("onto itself") << 2 << QVariant(2) << false;
        QTest::newRow("onto its child") << 2 << QVariant(4) << false;
        QTest::newRow("onto a grandchild") << 1 << QVariant(5) << false;
        QTest::newRow("onto its own parent") << 4 << QVariant(2) << false;
        QTest::newRow("onto a sibling") << 4 << QVariant(5) << true;
        QTest::newRow("onto another branch") << 2 << QVariant(7) << true;
        QTest::newRow("child onto its grandparent") << 4 << QVariant(1) << true;
        QTest::newRow("to the top") << 7 << QVariant() << true;
        QTest::newRow("top node to the top") << 1 << QVariant() << false;
    }

    void Mover_Nodo() {
        QFETCH(int, Nodo);
        QFETCH(QVariant, Destino);
        QFETCH(bool, Permitido);
        tArbol a;
        QAbstractItemModelTester probador(a.Tree->Modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QVariant antes = a.Lugares.Padre_En_Fichero(Nodo);
        tModeloTreeList* m = a.Tree->Modelo();
        // Dropped as the view drops: the dragged node's data onto the target's item.
        std::unique_ptr<QMimeData> datos(m->mimeData({m->Indice(Nodo)}));
        QVERIFY(datos);
        const QModelIndex destino = m->Indice(Destino);
        QCOMPARE(m->canDropMimeData(datos.get(), Qt::MoveAction, -1, -1, destino), Permitido);
        QCOMPARE(a.Tree->Puede_Mover(Nodo, Destino), Permitido);
        QVERIFY2(!m->dropMimeData(datos.get(), Qt::MoveAction, -1, -1, destino), "the view never removes the dragged row");
        QTest::qWait(0);  // the move runs once the drop is over
        QTRY_COMPARE(a.Lugares.Padre_En_Fichero(Nodo).toString(), Permitido ? Destino.toString() : antes.toString());
        QCOMPARE(a.Tree->ParentKey(Nodo).toString(), Permitido ? Destino.toString() : antes.toString());
        QCOMPARE(a.Tree->NodeCount(), 10);
        if (Permitido) QCOMPARE(a.Tree->FocusedKey().toInt(), Nodo);
    }

    void Sigue_Al_Dataset() {
        tArbol a;
        // The dataset's move focuses the node, opening its branch.
        QVERIFY(a.Lugares.Tabla->Locate(QStringLiteral("Id"), {4}));
        QCOMPARE(a.Tree->FocusedKey().toInt(), 4);
        QVERIFY(a.Tree->Expanded(2));
        // The user's focus moves the dataset.
        a.Tree->Vista()->setCurrentIndex(a.Tree->Modelo()->Indice(7));
        QCOMPARE(a.Lugares.Tabla->FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Perú"));
        // A change of the current record shows at once.
        a.Lugares.Tabla->Edit();
        a.Lugares.Tabla->FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("Lima"));
        a.Lugares.Tabla->Post();
        QCOMPARE(a.Tree->Modelo()->data(a.Tree->Modelo()->Indice(7)).toString(), QStringLiteral("Lima"));
    }

    void Busqueda_Incremental() {
        tArbol a;
        a.Tree->IncSearchItem = a.Tree->GetColumnByFieldName(QStringLiteral("sNombre"));
        a.Tree->FullCollapse();
        a.Tree->Vista()->setFocus();
        // Typed into the view: found inside a collapsed branch, without regard to case.
        QTest::keyClicks(a.Tree->Vista(), QStringLiteral("bar"));
        QCOMPARE(a.Tree->FocusedKey().toInt(), 5);
        QVERIFY(a.Tree->Expanded(2));
        QCOMPARE(a.Lugares.Tabla->FieldByName(QStringLiteral("Id")).AsInteger(), 5);
        QTest::qWait(1100);
        QVERIFY(!a.Tree->Buscar_Incremental(QStringLiteral("zz")));
        QCOMPARE(a.Tree->FocusedKey().toInt(), 5);
    }

    void Layout() {
        tArbol a;
        tColumnaTreeList* nombre = a.Tree->GetColumnByFieldName(QStringLiteral("sNombre"));
        tColumnaTreeList* gente = a.Tree->GetColumnByFieldName(QStringLiteral("Habitantes"));
        tOpcionesTreeList o = a.Tree->Opciones();
        o.ColumnAutoWidth = false;
        a.Tree->SetOpciones(o);
        gente->SetWidth(77);
        gente->SetSortOrder(Qt::DescendingOrder);
        a.Tree->MoveColumn(gente, 0);
        nombre->SetVisible(false);
        const QString texto = a.Tree->Guardar_Layout();
        // Back to the design, then the stored layout again.
        a.Tree->MoveColumn(nombre, 0);
        nombre->SetVisible(true);
        a.Tree->ClearSorting();
        gente->SetWidth(150);
        for (const QString& malo : {QStringLiteral("{"), QStringLiteral("[]"), QStringLiteral("{\"kind\":\"grid\"}")})
            QVERIFY(!a.Tree->Restaurar_Layout(malo));
        QCOMPARE(a.Tree->Columns(0), nombre);
        QVERIFY(a.Tree->Restaurar_Layout(texto));
        QCOMPARE(a.Tree->Columns(0), gente);
        QVERIFY(!nombre->Visible());
        QVERIFY(a.Tree->Vista()->header()->isSectionHidden(1));
        QCOMPARE(gente->Width(), 77);
        QVERIFY(gente->Sorted());
        QCOMPARE(gente->SortOrder(), Qt::DescendingOrder);
        QCOMPARE(a.Tree->Guardar_Layout(), texto);
    }
};

QTEST_MAIN(tst_TreeList)
#include "tst_TreeList.moc"
