// The filter bar's lookup combo over a people table on each engine: before the user needs the
// list it holds the chosen person alone, asked by key with the list's filter applied; dropping it
// down, a key typed and the stepper read the whole list (the filter's rows, by name); a change of
// the filter makes it read again at the next need and keeps the person only while listed.
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/reference/AgendaActividades.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "shell/ComboUpDn.h"
#include "tests/common/ModuloPrueba.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {
// Directors (role 0 first in sActividad) and actors (second), one person both.
struct tPersonas {
    qint64 Ana = 0, Bruno = 0, Carla = 0, Dario = 0;
};
tPersonas Poblar(tModuloPrueba& P) {
    const QString sql = QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) "
                                       "VALUES (39, ?, ?, ?)");
    tPersonas r;
    r.Dario = P.Insertar(sql, {QStringLiteral("Darío Director"), 1, QStringLiteral("1000")});
    r.Bruno = P.Insertar(sql, {QStringLiteral("bruno actor"), 2, QStringLiteral("0100")});
    r.Ana = P.Insertar(sql, {QStringLiteral("Ana Both"), 3, QStringLiteral("1100")});
    r.Carla = P.Insertar(sql, {QStringLiteral("Carla Director"), 1, QStringLiteral("1000")});
    return r;
}

// The people of one role, as a module window's people slot lists them.
struct tListaRol {
    tTabla Tabla;
    tFuenteDatos Ds;
    tListaRol(TFormModuloDatos& M, int Rol) : Tabla(*M.DbBds, QStringLiteral("TblPrueba")) {
        Tabla.TableName = QStringLiteral("BdAgendaPeliculas");
        Tabla.SetFilter(Condicion_Actividad(Rol));
        Tabla.SetFiltered(true);
        Ds.SetDataSet(&Tabla);
    }
};

QStringList Textos(const QComboBox& C) {
    QStringList r;
    for (int i = 0; i < C.count(); ++i) r << C.itemText(i);
    return r;
}
}  // namespace

class tst_ComboFiltroLookup : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The combo takes the size a combo sized by its least number of characters and a picture's
    // room takes (its own policy), whatever it holds, in any font or style, and keeps it as its
    // list is read.
    void medida_data() {
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<int>("puntos");
        QTest::addColumn<QString>("hoja");
        const QStringList largos{QStringLiteral("A name far longer than eighteen characters, with more"), QStringLiteral("Bo")};
        QTest::newRow("empty") << QStringList() << 0 << QString();
        QTest::newRow("short name") << QStringList{QStringLiteral("Bo")} << 0 << QString();
        QTest::newRow("long names") << largos << 0 << QString();
        QTest::newRow("large font") << largos << 20 << QString();
        QTest::newRow("style sheet") << largos << 0 << QStringLiteral("QComboBox { padding: 6px 20px; font-size: 15px; }");
    }
    void medida() {
        QFETCH(QStringList, nombres);
        QFETCH(int, puntos);
        QFETCH(QString, hoja);
        QWidget ventana;
        auto* l = new QHBoxLayout(&ventana);
        auto* nuestro = new tComboFiltroLookup(&ventana);
        auto* comun = new QComboBox(&ventana);
        comun->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        comun->setMinimumContentsLength(18);
        for (QComboBox* c : {static_cast<QComboBox*>(nuestro), comun}) {
            if (puntos > 0) {
                QFont f = c->font();
                f.setPointSize(puntos);
                c->setFont(f);
            }
            c->setStyleSheet(hoja);
            c->addItems(nombres);
            l->addWidget(c);
        }
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QCOMPARE(nuestro->sizeHint(), comun->sizeHint());
        QCOMPARE(nuestro->minimumSizeHint(), comun->minimumSizeHint());
        QCOMPARE(nuestro->size(), comun->size());
        nuestro->addItem(QStringLiteral("Another name longer than eighteen characters"));
        comun->addItem(QStringLiteral("Another name longer than eighteen characters"));
        QCOMPARE(nuestro->sizeHint(), comun->sizeHint());
    }

    void clave_sin_leer_lista_data() { Motores(); }
    void clave_sin_leer_lista() {
        MODULO(p);
        const tPersonas g = Poblar(p);
        tListaRol lista(m, 0);
        tTabla& t = lista.Tabla;
        tFuenteDatos& ds = lista.Ds;
        tComboFiltroLookup c;
        c.SetListSource(&ds);
        QVERIFY(!c.Lista_Leida());
        QCOMPARE(c.count(), 0);
        // A director: shown alone, the table never opened.
        c.SetKeyValue(g.Carla);
        QCOMPARE(c.KeyValue(), g.Carla);
        QCOMPARE(c.currentText(), QStringLiteral("Carla Director"));
        QCOMPARE(c.count(), 1);
        QVERIFY(!t.Active());
        QVERIFY(!c.Lista_Leida());
        // An actor is not among the directors: nothing chosen, nothing shown.
        c.SetKeyValue(g.Bruno);
        QCOMPARE(c.KeyValue(), qint64(-1));
        QVERIFY(c.currentText().isEmpty());
        c.SetKeyValue(987654);
        QCOMPARE(c.KeyValue(), qint64(-1));

        // The filter turned to actors: the person stays only while listed.
        c.SetKeyValue(g.Ana);
        t.SetFilter(Condicion_Actividad(1));
        c.Cargar();
        c.SetKeyValue(c.KeyValue());
        QCOMPARE(c.KeyValue(), g.Ana);
        QCOMPARE(c.currentText(), QStringLiteral("Ana Both"));
        c.SetKeyValue(g.Dario);
        QCOMPARE(c.KeyValue(), qint64(-1));
    }

    // What reads the list: the drop-down, a key typed, the stepper; each offers the filter's rows
    // by name (case aside) with the chosen person kept.
    void lectura_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("como");
        for (const char* motor : {"sqlite", "postgres"})
            for (const char* como : {"popup", "key", "stepper"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(motor), QLatin1String(como))))
                    << QString::fromLatin1(motor) << QString::fromLatin1(como);
    }
    void lectura() {
        QFETCH(QString, como);
        MODULO(p);
        const tPersonas g = Poblar(p);
        tListaRol lista(m, 0);
        tTabla& t = lista.Tabla;
        tFuenteDatos& ds = lista.Ds;
        QWidget barra;
        auto* c = new tComboFiltroLookup(&barra);
        auto* paso = new tComboUpDn(&barra);
        paso->SetAssociate(c);
        c->SetListSource(&ds);
        c->SetKeyValue(g.Ana);
        barra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&barra));
        QVERIFY(!c->Lista_Leida());
        if (como == QLatin1String("popup")) {
            c->showPopup();
            QCOMPARE(c->currentText(), QStringLiteral("Ana Both"));
            c->hidePopup();
        } else if (como == QLatin1String("key")) {
            c->setFocus();
            QTest::keyClick(c, Qt::Key_C);
            // The combo's own search went to the name the key begins.
            QCOMPARE(c->currentText(), QStringLiteral("Carla Director"));
        } else {
            paso->BtnAbajo->click();
            QCOMPARE(c->currentText(), QStringLiteral("Carla Director"));
            QCOMPARE(c->KeyValue(), g.Carla);
        }
        QVERIFY(c->Lista_Leida());
        QCOMPARE(Textos(*c), (QStringList{QStringLiteral("Ana Both"), QStringLiteral("Carla Director"),
                                          QStringLiteral("Darío Director")}));
        // A new person in the list: read again at the next need, not at once.
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) "
                                  "VALUES (39, 'Bea Director', 1, '1000')"));
        t.Refresh();
        QVERIFY(!c->Lista_Leida());
        c->showPopup();
        c->hidePopup();
        QCOMPARE(c->count(), 4);
    }
};

QTEST_MAIN(tst_ComboFiltroLookup)
#include "tst_ComboFiltroLookup.moc"
