// The find window over a real SQLite file: the matching rule, where a search starts and ends
// over the rows of a grid and over the dataset, a grouped grid searched with its groups
// expanded, and a long search cancelled half-way going back to its record without a word.
#include "platform/grid/ControladorDatos.h"
#include "shell/BuscarTexto.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/platform/LibrosGrid.h"

#include <QProgressBar>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
struct tEntorno {
    tLibrosGrid Libros;
    tQuery Qry{Libros.Bd(), QStringLiteral("QryLibros")};
    tFuenteDatos Ds;
    tControladorDatos Controlador;
    explicit tEntorno(qint64 Generados = 0) {
        if (Generados > 0)
            Libros.Generar(Generados);
        else
            Libros.Ocho_Libros();
        Qry.SQL << QStringLiteral("SELECT * FROM BdLibros ORDER BY Id");
        Ds.SetDataSet(&Qry);
        Qry.Open();
        Controlador.SetDataSource(&Ds);
    }
};

// Runs one search as the user does: a new one is started with OK, find again starts itself.
// A window that stays open is closed after a while, so that a fault cannot hold the suite.
void Ejecutar(TFormBuscarTexto& F, tDataset* D, tControladorDatos* C, bool Repetir) {
    if (!Repetir) QTimer::singleShot(0, &F, [&F] { F.BtnAceptar->click(); });
    QTimer reserva;
    reserva.setSingleShot(true);
    QObject::connect(&reserva, &QTimer::timeout, &F, [&F] { F.reject(); });
    reserva.start(60000);
    F.Buscar(D, Repetir, C, QStringLiteral("Books"));
}
}  // namespace

class tst_BuscarTexto : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Texto is given as the window hands it over: upper-cased unless case-sensitive.
    void coincide_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("exacto");
        QTest::addColumn<bool>("sensible");
        QTest::addColumn<bool>("coincide");
        const int s = int(tTipoCampo::String), b = int(tTipoCampo::Boolean);
        QTest::newRow("part, any case") << "QUIJ" << QVariant("El Quijote") << s << false << false << true;
        QTest::newRow("accented capitals") << "ÁRBOL" << QVariant("un árbol") << s << false << false << true;
        QTest::newRow("case-sensitive refuses") << "quij" << QVariant("El Quijote") << s << false << true << false;
        QTest::newRow("case-sensitive takes") << "Quij" << QVariant("El Quijote") << s << false << true << true;
        QTest::newRow("exact whole") << "EL QUIJOTE" << QVariant("El Quijote") << s << true << false << true;
        QTest::newRow("exact refuses a part") << "QUIJOTE" << QVariant("El Quijote") << s << true << false << false;
        QTest::newRow("null never holds text") << "A" << QVariant() << s << false << false << false;
        QTest::newRow("yes finds True") << "YES" << QVariant(true) << b << false << false << true;
        QTest::newRow("true finds True") << "True" << QVariant(true) << b << false << true << true;
        QTest::newRow("no finds False") << "NO" << QVariant(false) << b << false << false << true;
        QTest::newRow("false refuses True") << "FALSE" << QVariant(true) << b << false << false << false;
        QTest::newRow("other word on a flag") << "TR" << QVariant(true) << b << false << false << false;
        QTest::newRow("null flag is neither") << "NO" << QVariant() << b << false << false << false;
        QTest::newRow("blob never") << "A" << QVariant(QByteArray("AAAA")) << int(tTipoCampo::Blob) << false << false
                                    << false;
        QTest::newRow("number as text") << "20.5" << QVariant(20.5) << int(tTipoCampo::Float) << false << false << true;
        QTest::newRow("memo part") << "O'NEIL" << QVariant("O'Neil\r\nx") << int(tTipoCampo::Memo) << false << false
                                   << true;
    }
    void coincide() {
        QFETCH(QString, texto);
        QFETCH(QVariant, valor);
        QFETCH(int, tipo);
        QFETCH(bool, exacto);
        QFETCH(bool, sensible);
        QFETCH(bool, coincide);
        QCOMPARE(TFormBuscarTexto::Coincide_Valor(texto, valor, tTipoCampo(tipo), exacto, sensible), coincide);
    }

    // The eight books in record order: 0 El Quijote, 1 La Galatea (both Cervantes), 2 Niebla,
    // 3 San Manuel Bueno, 4 Órbita, 5 abejas, 6 Zoo, 7 árbol (the last row).
    void inicio_y_fin_data() {
        QTest::addColumn<bool>("por_filas");
        QTest::addColumn<bool>("desde_inicio");
        QTest::addColumn<bool>("repetir");
        QTest::addColumn<int>("actual");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QString>("mensaje");
        const QString otra = QStringLiteral("has not been found again in any field");
        const QString nunca = QStringLiteral("has not been found in any field");
        for (const bool filas : {true, false}) {
            const char* m = filas ? "rows: " : "dataset: ";
            auto fila = [m](const char* n) -> QTestData& { return QTest::newRow(qPrintable(QLatin1String(m) + QLatin1String(n))); };
            fila("the current record is skipped") << filas << false << false << 2 << "niebla" << 2 << otra;
            fila("from the first record") << filas << true << false << 5 << "quijote" << 0 << "";
            fila("the next match after the current one") << filas << false << false << 0 << "cervantes" << 1 << "";
            fila("only before the current record") << filas << false << false << 4 << "galatea" << 4 << otra;
            fila("nowhere") << filas << true << false << 3 << "xyz" << 3 << nunca;
            fila("find again goes on") << filas << false << true << 0 << "cervantes" << 1 << "";
            fila("find again on the last row") << filas << false << true << 7 << "árbol" << 7 << otra;
        }
        // The last row cannot move on, so a new search there looks at it; the dataset always
        // starts after the current record.
        QTest::newRow("rows: the last row is looked at once") << true << false << false << 7 << "ÁRBOL" << 7 << "";
        QTest::newRow("dataset: past the last record") << false << false << false << 7 << "ÁRBOL" << 7 << otra;
    }
    void inicio_y_fin() {
        QFETCH(bool, por_filas);
        QFETCH(bool, desde_inicio);
        QFETCH(bool, repetir);
        QFETCH(int, actual);
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        QFETCH(QString, mensaje);
        tEntorno e;
        tGrabadorAvisos avisos;
        TFormBuscarTexto f;
        f.cbTextoBuscado->setEditText(texto);
        f.chbBuscarDesdeInicio->setChecked(desde_inicio);
        e.Qry.SetRecNo(actual + 1);
        Ejecutar(f, &e.Qry, por_filas ? &e.Controlador : nullptr, repetir);
        QCOMPARE(e.Qry.RecNo() - 1, esperado);
        QCOMPARE(f.Encontrado, mensaje.isEmpty());
        if (mensaje.isEmpty()) {
            QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        } else {
            QCOMPARE(avisos.Textos.size(), 1);
            QCOMPARE(avisos.Textos[0], QStringLiteral("The text \"%1\"\n%2").arg(texto, mensaje));
            QCOMPARE(avisos.Avisos[0].Tipo, uint8_t(taAdvertencia));
        }
        QVERIFY(!f.Buscando);
        QVERIFY(f.PanelDatos->isEnabled());
        QVERIFY(!e.Qry.ControlsDisabled());
    }

    // One field chosen: a text elsewhere in the record does not count; its message names the field.
    void un_campo() {
        tEntorno e;
        tGrabadorAvisos avisos;
        TFormBuscarTexto f;
        // The first showing fills the field list; closed unused.
        QTimer::singleShot(0, &f, [&f] { f.reject(); });
        f.Buscar(&e.Qry, false, nullptr, QString());
        const int autor = f.cbCampoBusqueda->findText(QStringLiteral("sAutor"));
        QVERIFY(autor > 0);
        f.cbCampoBusqueda->setCurrentIndex(autor);
        f.cbTextoBuscado->setEditText(QStringLiteral("quijote"));
        Ejecutar(f, &e.Qry, nullptr, false);
        QCOMPARE(avisos.Textos.value(0), QStringLiteral("The text \"quijote\"\nhas not been found in field \"sAutor\""));
        f.cbTextoBuscado->setEditText(QStringLiteral("unamuno"));
        Ejecutar(f, &e.Qry, nullptr, false);
        QCOMPARE(e.Qry.RecNo(), 3);
    }

    // A grouped grid is searched in the order it shows, its groups opened.
    void grupos_expandidos() {
        tEntorno e;
        tGrabadorAvisos avisos;
        e.Controlador.SetAgrupacion({QStringLiteral("sAutor")});
        e.Controlador.FullExpand(false);
        TFormBuscarTexto f;
        f.cbTextoBuscado->setEditText(QStringLiteral("niebla"));
        f.chbBuscarDesdeInicio->setChecked(true);
        Ejecutar(f, &e.Qry, &e.Controlador, false);
        QVERIFY(f.Encontrado);
        QCOMPARE(e.Qry.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Niebla"));
        for (int r = 0; r < e.Controlador.RowCount(); ++r)
            if (e.Controlador.Es_Grupo(r)) QVERIFY(e.Controlador.Expandido(r));
        QVERIFY(e.Controlador.Fila_Actual() >= 0);
    }

    // Cancel during a long search: it stops, says nothing and the list is back where it was.
    void cancelar() {
        tEntorno e(30000);
        tGrabadorAvisos avisos;
        TFormBuscarTexto f;
        f.cbTextoBuscado->setEditText(QStringLiteral("not in any book"));
        f.chbBuscarDesdeInicio->setChecked(true);
        e.Qry.SetRecNo(10);
        QTimer::singleShot(0, &f, [&f] {
            QTimer::singleShot(0, &f, [&f] {
                QVERIFY(f.Buscando);
                QVERIFY(!f.PanelDatos->isEnabled());
                f.BtnCancelar->click();
            });
            f.BtnAceptar->click();
        });
        f.Buscar(&e.Qry, false, nullptr, QStringLiteral("Books"));
        QVERIFY(f.Cancelado);
        QVERIFY(!f.Encontrado);
        QVERIFY(f.ProgressBar->value() < f.ProgressBar->maximum());
        QCOMPARE(e.Qry.RecNo(), 10);
        QVERIFY(avisos.Textos.isEmpty());
        QVERIFY(!e.Qry.ControlsDisabled());
    }
};

QTEST_MAIN(tst_BuscarTexto)
#include "tst_BuscarTexto.moc"
