// The locate window on both engines (a SQLite file and the test PostgreSQL server): typed
// texts that are quotes, wildcards or SQL find exactly themselves, accents and case are folded,
// the list's condition and filter narrow it, a number is matched through its text, and the key
// of the record chosen comes back (-1 when none); a window closed before its list opened.
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "shell/LocalizarRegistro.h"
#include "tests/common/BdPrueba.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {
const QStringList kTitulos = {QStringLiteral("Álvarez"),  QStringLiteral("Alvarez"),  QStringLiteral("O'Brien"),
                              QStringLiteral("OBrien"),   QStringLiteral("100%"),     QStringLiteral("1000"),
                              QStringLiteral("a_b"),      QStringLiteral("axb"),      QStringLiteral("a\\b"),
                              QStringLiteral("'; DROP TABLE BdLibros; --"), QStringLiteral("Zola")};

// BdLibros with the titles above (Id 1.., Anio 1990 + Id).
std::unique_ptr<tBdPrueba> Base(const QString& Motor) {
    auto b = std::make_unique<tBdPrueba>(Motor);
    if (!b->Disponible()) return b;
    const tMotor m = b->Bd().Motor();
    b->Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, Anio %3)")
                             .arg(Dialecto::Tipo_Sql(tTipoCampo::AutoInc, 0, m), Dialecto::Tipo_Sql(tTipoCampo::String, 60, m),
                                  Dialecto::Tipo_Sql(tTipoCampo::Integer, 0, m)));
    for (int i = 0; i < kTitulos.size(); ++i)
        b->Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, Anio) VALUES (?, ?)"),
                             {kTitulos[i], 1991 + i});
    return b;
}

QStringList Filas(const TFormLocalizarRegistro& F) {
    QStringList r;
    const QAbstractItemModel* m = F.GridDatos->model();
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, 0).data().toString();
    return r;
}

// Shows the window and waits until its list is open.
void Abrir(TFormLocalizarRegistro& F) {
    F.show();
    QTRY_VERIFY(F.Query() && F.Query()->Active());
}

// Types a text and waits for the pause after it to pass.
void Escribir(TFormLocalizarRegistro& F, const QString& T) {
    F.edTexto->setText(T);
    QVERIFY(F.Timer->isActive());
    QTRY_VERIFY(!F.Timer->isActive());
}

void Motores() {
    QTest::addColumn<QString>("motor");
}
}  // namespace

class tst_LocalizarRegistro : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void texto_exacto_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QStringList>("esperado");
        for (const char* m : {"sqlite", "postgres"}) {
            auto fila = [m](const char* n) -> QTestData& { return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(m), QLatin1String(n)))); };
            fila("capitals find the accented name") << m << "ÁLVAREZ" << QStringList{"Álvarez"};
            fila("lower case too") << m << "álvarez" << QStringList{"Álvarez"};
            fila("a quote") << m << "O'Brien" << QStringList{"O'Brien"};
            fila("a percent sign") << m << "100%" << QStringList{"100%"};
            fila("an underscore") << m << "a_b" << QStringList{"a_b"};
            fila("a backslash") << m << "a\\b" << QStringList{"a\\b"};
            fila("SQL typed in") << m << "'; DROP TABLE" << QStringList{"'; DROP TABLE BdLibros; --"};
            fila("a part, in title order") << m << "brien" << QStringList{"O'Brien", "OBrien"};
            fila("nothing") << m << "qqq" << QStringList{};
        }
    }
    void texto_exacto() {
        QFETCH(QString, motor);
        QFETCH(QString, escrito);
        QFETCH(QStringList, esperado);
        auto b = Base(motor);
        if (!b->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        TFormLocalizarRegistro f;
        f.Preparar(b->Bd(), QStringLiteral("Books"), QStringLiteral("BdLibros"), QStringLiteral("Id"),
                   QStringLiteral("sTitulo"), QStringLiteral("Title"), QString(), false, QString(), true);
        QCOMPARE(f.Retardo(), 200);
        Abrir(f);
        QCOMPARE(Filas(f).size(), kTitulos.size());
        QCOMPARE(f.windowTitle(), QStringLiteral("Locating books"));
        Escribir(f, escrito);
        QCOMPARE(Filas(f), esperado);
        QCOMPARE(f.PanelNumReg->text(), QString::number(esperado.size()));
        QCOMPARE(f.BtnAceptar->isEnabled(), !esperado.isEmpty());
        // The typed text went to the engine as a value; the table is still there.
        QVERIFY(!f.Query()->Filter().contains(escrito));
        QCOMPARE(b->Bd().Num_Registros_Fisicos(QStringLiteral("BdLibros")), qint64(kTitulos.size()));
        // Emptying the text brings every title back.
        Escribir(f, QString());
        QCOMPARE(Filas(f).size(), kTitulos.size());
    }

    // The list's condition and filter come along; the typed text narrows what they leave, and
    // the pause is the longer one.
    void condicion_y_filtro_data() { Motores(); QTest::newRow("sqlite") << "sqlite"; QTest::newRow("postgres") << "postgres"; }
    void condicion_y_filtro() {
        QFETCH(QString, motor);
        auto b = Base(motor);
        if (!b->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        TFormLocalizarRegistro f;
        f.Preparar(b->Bd(), QStringLiteral("Books"), QStringLiteral("BdLibros"), QStringLiteral("Id"),
                   QStringLiteral("sTitulo"), QStringLiteral("Title"), QStringLiteral("Anio < 2000"), true,
                   QStringLiteral("sTitulo <> 'OBrien'"), true);
        QCOMPARE(f.Retardo(), 500);
        Abrir(f);
        // Punctuation sorts each engine's way: the titles are compared as a set.
        auto conjunto = [&f] {
            QStringList l = Filas(f);
            l.sort();
            return l;
        };
        QStringList esperado{"100%", "1000", "a_b", "a\\b", "Alvarez", "Álvarez", "axb", "O'Brien"};
        esperado.sort();
        QCOMPARE(conjunto(), esperado);
        Escribir(f, QStringLiteral("b"));
        esperado = QStringList{"a_b", "a\\b", "axb", "O'Brien"};
        esperado.sort();
        QCOMPARE(conjunto(), esperado);
    }

    // A number is matched through its text.
    void titulo_numerico_data() { Motores(); QTest::newRow("sqlite") << "sqlite"; QTest::newRow("postgres") << "postgres"; }
    void titulo_numerico() {
        QFETCH(QString, motor);
        auto b = Base(motor);
        if (!b->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        TFormLocalizarRegistro f;
        f.Preparar(b->Bd(), QStringLiteral("Years"), QStringLiteral("BdLibros"), QStringLiteral("Id"),
                   QStringLiteral("Anio"), QStringLiteral("Year"), QString(), false, QString(), false);
        Abrir(f);
        Escribir(f, QStringLiteral("99"));
        QCOMPARE(Filas(f), (QStringList{"1991", "1992", "1993", "1994", "1995", "1996", "1997", "1998", "1999"}));
    }

    // OK gives the chosen record's key; Down goes into the list one record on; Cancel and an
    // empty list give -1.
    void eleccion() {
        auto b = Base(QStringLiteral("sqlite"));
        auto preparar = [&b](TFormLocalizarRegistro& F) {
            F.Preparar(b->Bd(), QStringLiteral("Books"), QStringLiteral("BdLibros"), QStringLiteral("Id"),
                       QStringLiteral("sTitulo"), QStringLiteral("Title"), QString(), false, QString(), true);
            Abrir(F);
        };
        {
            TFormLocalizarRegistro f;
            preparar(f);
            Escribir(f, QStringLiteral("brien"));
            QTest::keyClick(f.edTexto, Qt::Key_Down);
            QCOMPARE(f.GridDatos->currentIndex().row(), 1);
            f.BtnAceptar->click();
            QCOMPARE(f.Resultado(), qint64(4));  // OBrien
        }
        {
            TFormLocalizarRegistro f;
            preparar(f);
            Escribir(f, QStringLiteral("zola"));
            f.GridDatos->doubleClicked(f.GridDatos->model()->index(0, 0));
            QCOMPARE(f.Resultado(), qint64(11));
        }
        {
            TFormLocalizarRegistro f;
            preparar(f);
            Escribir(f, QStringLiteral("zola"));
            f.BtnCancelar->click();
            QCOMPARE(f.Resultado(), qint64(-1));
        }
        {
            TFormLocalizarRegistro f;
            preparar(f);
            Escribir(f, QStringLiteral("nothing like it"));
            QVERIFY(!f.BtnAceptar->isEnabled());
            f.GridDatos->doubleClicked(QModelIndex());
            QCOMPARE(f.Resultado(), qint64(-1));
        }
    }

    // Closed while it lets the desktop draw it, just before it opens its list (Escape pressed at
    // once): it opens nothing and nothing breaks.
    void cerrada_antes_de_abrir() {
        auto b = Base(QStringLiteral("sqlite"));
        TFormLocalizarRegistro f;
        f.Preparar(b->Bd(), QStringLiteral("Books"), QStringLiteral("BdLibros"), QStringLiteral("Id"),
                   QStringLiteral("sTitulo"), QStringLiteral("Title"), QString(), false, QString(), true);
        bool cerrada = false;
        // Posted before the window's own opening, this posts the close that comes while it opens.
        QTimer::singleShot(0, &f, [&] {
            QTimer::singleShot(0, &f, [&] {
                f.reject();
                cerrada = true;
            });
        });
        f.show();
        QTRY_VERIFY(cerrada);
        QTest::qWait(50);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.Query());
        QCOMPARE(f.Resultado(), qint64(-1));
    }

    // A name outside the schema's form never reaches the SQL.
    void nombres_no_validos() {
        auto b = Base(QStringLiteral("sqlite"));
        TFormLocalizarRegistro f;
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 f.Preparar(b->Bd(), QStringLiteral("Books"), QStringLiteral("BdLibros; DROP TABLE x"),
                                            QStringLiteral("Id"), QStringLiteral("sTitulo"), QStringLiteral("Title"),
                                            QString(), false, QString(), true));
    }
};

QTEST_MAIN(tst_LocalizarRegistro)
#include "tst_LocalizarRegistro.moc"
