// The text functions SQLite runs for the lists' filters: upper() and lower() on the database's
// own UTF-8 text give exactly what the Spanish capitals of the rest of the program give, for
// every text (plain, accented, other scripts, broken sequences at the end), so a filter matches
// the same rows whichever form the engine calls.
#include "platform/db/ConexionSqlite.h"
#include "platform/db/TextoEspanol.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_ConexionSqlite : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void mayusculas_minusculas_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("The Name of the Rose, 2nd ed. [1980] az AZ @`{~");
        QTest::newRow("spanish small") << QStringLiteral("canción pingüino año ÁRBOL útil índice éxito");
        QTest::newRow("spanish capitals") << QStringLiteral("CANCIÓN PINGÜINO AÑO ÉXITO ÍNDICE ÚTIL");
        // Letters outside the lists' set stay as they are in either function.
        QTest::newRow("other latin") << QStringLiteral("à la française, Ça, Øre, ß, Ÿ ÿ ã Ã");
        QTest::newRow("other scripts") << QStringLiteral("Война и мир 東京 😀 Ωmega");
        QTest::newRow("C3 at the end") << QStringLiteral("fin é");
    }
    void mayusculas_minusculas() {
        QFETCH(QString, texto);
        QTemporaryDir dir;
        tConexionSqlite cx(dir.filePath(QStringLiteral("t.db")), 1000, true);
        QCOMPARE(cx.Valor(QStringLiteral("select upper(?)"), {texto}).toString(), TextoEspanol::Mayusculas(texto));
        QCOMPARE(cx.Valor(QStringLiteral("select lower(?)"), {texto}).toString(), TextoEspanol::Minusculas(texto));
        // Stored and filtered as the lists do: the row is found by its own text in capitals.
        cx.Ejecutar(QStringLiteral("create table t (s text)"));
        cx.Ejecutar(QStringLiteral("insert into t values (?)"), {texto});
        QCOMPARE(cx.Valor(QStringLiteral("select count(*) from t where upper(s) like ?"),
                          {QString(QStringLiteral("%") + TextoEspanol::Mayusculas(texto) + QStringLiteral("%"))})
                     .toInt(),
                 1);
        QVERIFY(cx.Valor(QStringLiteral("select upper(null)")).isNull());
    }
};

QTEST_GUILESS_MAIN(tst_ConexionSqlite)
#include "tst_ConexionSqlite.moc"
