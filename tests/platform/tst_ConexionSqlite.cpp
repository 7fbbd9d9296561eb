// The text functions SQLite runs for the lists' filters: upper() and lower() on the database's
// own UTF-8 text give exactly what the Spanish capitals of the rest of the program give, for
// every text (plain, accented, other scripts, broken sequences at the end), so a filter matches
// the same rows whichever form the engine calls. And a data folder from elsewhere cannot make the
// engine delete a file through a journal beside the database.
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/TextoEspanol.h"
#include "platform/db/ExcepcionBd.h"
#include "tests/common/DiarioSqlitePrueba.h"

#include <QTemporaryDir>
#include <sqlite3.h>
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

    // TEVO_NOCASE on a UTF-8 database compares the texts without converting them, in exactly the
    // order of its UTF-16 form (the one every index of the file was built with): every pair of a
    // set of texts, plain, accented, of other scripts, beyond the basic plane (whose halves sort
    // below U+E000 in UTF-16) and byte sequences that are not UTF-8, compares the same both ways.
    void orden_sin_caso_utf8() {
        QTemporaryDir dir;
        tConexionSqlite cx(dir.filePath(QStringLiteral("t.db")), 1000, true);
        // The UTF-16 form alone, under another name.
        sqlite3_create_collation_v2(
            cx.Manejador(), "ORDEN16", SQLITE_UTF16, nullptr,
            [](void*, int n1, const void* a, int n2, const void* b) {
                return TextoEspanol::Comparar_Orden(QStringView(static_cast<const char16_t*>(a), n1 / 2),
                                                    QStringView(static_cast<const char16_t*>(b), n2 / 2));
            },
            nullptr);
        cx.Ejecutar(QStringLiteral("create table t (id integer primary key, s text)"));
        for (const char* t : {"", "a", "A", "ab", "aB", "Ab", "b", "Z", "z", "Álvarez", "alvarez", "ALVAREZ", "álvarez",
                              "Zola", "año", "AÑO", "anos", "pingüino", "PINGÜINO", "çà", "Ç", "ÿ", "Ÿ", "ß", "Война", "東京",
                              "\xF0\x9D\x84\x9E clef", "\xEE\x80\x80 private", "\xEF\xBF\xBD", "a\xF0\x9F\x98\x80",
                              "a\xEE\x80\x80", "x\xC3\xA9y", "x\xC3\x89y", "xey"})
            cx.Ejecutar(QStringLiteral("insert into t (s) values (?)"), {QString::fromUtf8(t)});
        // Not UTF-8: a lone continuation byte, a lead byte cut short or at the end, an overlong
        // form, a surrogate, a non-character, values past U+FFFF from three and four bytes and
        // past U+10FFFF, a lead byte no UTF-8 has.
        for (const char* h : {"80", "41C3", "C328", "C0AF", "EDA080", "EFBFBE", "DFBFBF", "E1808080", "F4908080",
                              "F7BFBFBF", "FF80808080", "61FE", "C3A9", "C389"})
            cx.Ejecutar(QStringLiteral("insert into t (s) values (CAST(x'%1' AS TEXT))").arg(QLatin1String(h)));
        QCOMPARE(cx.Valor(QStringLiteral("select count(*) from t a, t b where (a.s < b.s COLLATE TEVO_NOCASE) <> "
                                         "(a.s < b.s COLLATE ORDEN16) or (a.s = b.s COLLATE TEVO_NOCASE) <> "
                                         "(a.s = b.s COLLATE ORDEN16)"))
                     .toInt(),
                 0);
        QCOMPARE(cx.Valor(QStringLiteral("select group_concat(id) from (select id from t order by s COLLATE TEVO_NOCASE, id)")),
                 cx.Valor(QStringLiteral("select group_concat(id) from (select id from t order by s COLLATE ORDEN16, id)")));
        // Long texts take the units from the heap.
        const QString largo = QString(300, u'x') + QStringLiteral("é");
        QCOMPARE(cx.Valor(QStringLiteral("select ? < ? COLLATE TEVO_NOCASE"), {largo, QString(QString(300, u'X') + QStringLiteral("F"))}).toInt(),
                 1);
    }

    // The lists' text filters, "upper(field) like 'TEXT'", are run by the engine alone (no call of
    // upper() for every row): the translated condition keeps exactly the rows upper() keeps,
    // wildcards, escapes, quotes, accents and letters upper() leaves alone included.
    void like_en_mayusculas_data() {
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<bool>("nativa");  // upper() no longer called
        QTest::newRow("a name") << "upper(s) like '%ANN%' ESCAPE '\\'" << true;
        QTest::newRow("no escape clause") << "upper(s) like '%ANN%'" << true;
        QTest::newRow("at the start") << "upper(s) like 'ANN%' ESCAPE '\\'" << true;
        QTest::newRow("accented capital") << "upper(s) like '%JOSÉ%' ESCAPE '\\'" << true;
        QTest::newRow("eñe") << "upper(s) like '%AÑO%' ESCAPE '\\'" << true;
        QTest::newRow("quote") << "upper(s) like '%L''ATELIER%' ESCAPE '\\'" << true;
        QTest::newRow("percent escaped") << "upper(s) like '%50\\% FILMS%' ESCAPE '\\'" << true;
        QTest::newRow("underscore escaped") << "upper(s) like '%A\\_B%' ESCAPE '\\'" << true;
        QTest::newRow("underscore") << "upper(s) like '%A_B%' ESCAPE '\\'" << true;
        QTest::newRow("glob's own signs") << "upper(s) like '%[X]*?%' ESCAPE '\\'" << true;
        QTest::newRow("accent upper() keeps") << "upper(s) like '%À LA%' ESCAPE '\\'" << true;
        QTest::newRow("sharp s") << "upper(s) like '%STRASSE%' ESCAPE '\\'" << true;
        QTest::newRow("only digits") << "upper(s) like '%50%' ESCAPE '\\'" << true;
        QTest::newRow("empty pattern") << "upper(s) like '' ESCAPE '\\'" << true;
        QTest::newRow("several fields") << "(upper(s) like '%ANN%' ESCAPE '\\' or upper(s2) like '%ANN%' ESCAPE '\\') "
                                           "and not upper(s) like '%ANNA%' ESCAPE '\\'"
                                        << true;
        QTest::newRow("small letter upper() never writes") << "upper(s) like '%ann%' ESCAPE '\\'" << false;
        QTest::newRow("escape at the end") << "upper(s) like '%ANN\\' ESCAPE '\\'" << false;
        QTest::newRow("joined before") << "'A' || upper(s) like '%AANN%' ESCAPE '\\'" << false;
        QTest::newRow("joined after") << "upper(s) like '%ANN' || '%' ESCAPE '\\'" << false;
        QTest::newRow("pattern bound") << "upper(s) like upper(?) ESCAPE '\\'" << false;
    }
    void like_en_mayusculas() {
        QFETCH(QString, condicion);
        QFETCH(bool, nativa);
        QTemporaryDir dir;
        tConexionSqlite cx(dir.filePath(QStringLiteral("t.db")), 1000, true);
        cx.Ejecutar(QStringLiteral("create table t (id integer primary key, s text, s2 text)"));
        const QStringList textos{"Ann Baker", "ANNA", "joanne", "José Pérez", "JOSÉ", "Jose", "año nuevo", "AÑO",
                                 "L'Atelier", "50% Films", "50 Films", "a_b", "axb", "a\\_b", "[x]*?", "[X]**",
                                 "à la mode", "À LA", "straße", "STRASSE", "", "Ñandú", "annotated ann\\"};
        for (const QString& x : textos) cx.Ejecutar(QStringLiteral("insert into t (s, s2) values (?, ?)"), {x, x.mid(2)});
        cx.Ejecutar(QStringLiteral("insert into t (s, s2) values (null, 'ANN')"));
        const QString sql = QStringLiteral("select group_concat(id) from (select id from t where %1 order by id)").arg(condicion);
        const QString traducida = Dialecto::Traducir(sql, tMotor::Sqlite).Sql;
        QCOMPARE(!traducida.contains(QLatin1String("upper("), Qt::CaseInsensitive), nativa);
        const QVariantList parametros = condicion.contains(QLatin1String("(?)")) ? QVariantList{QStringLiteral("%ann%")} : QVariantList{};
        QCOMPARE(cx.Valor(traducida, parametros).toString(), cx.Valor(sql, parametros).toString());
    }

    // The title box's "field COLLATE TEVO_NOCASE like 'TEXT'" keeps the rows whose text matches
    // the pattern letter by letter without regard to case or accents (both folded to the capitals
    // without accents the lists sort by), whichever first pass the engine is given.
    void like_sin_caso_data() {
        QTest::addColumn<QString>("tecleado");
        for (const char* t : {"river", "RÍVER", "canción", "l'atelier", "50%", "a_b", "o'brien 100%", "ç", "ab", "x",
                              "ver b", "\\", "v\\r"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void like_sin_caso() {
        QFETCH(QString, tecleado);
        QTemporaryDir dir;
        tConexionSqlite cx(dir.filePath(QStringLiteral("t.db")), 1000, true);
        cx.Ejecutar(QStringLiteral("create table t (id integer primary key, s text)"));
        const QStringList textos{"The River", "RÍVER bank", "rivers", "Riber", "Silver Bay", "Canción triste", "CANCION",
                                 "cancion", "L'Atelier", "50% off", "50 off", "a_b", "axb", "Ça va", "ça", "ABBA",
                                 "", "O'Brien 100%", "o'brien 1000", "x", "v\\r", "v\\\\r", "back\\slash"};
        for (const QString& x : textos) cx.Ejecutar(QStringLiteral("insert into t (s) values (?)"), {x});
        cx.Ejecutar(QStringLiteral("insert into t (s) values (null)"));
        const QString patron = u'%' + Dialecto::Escapar_Like(TextoEspanol::Mayusculas(tecleado)) + u'%';
        const QString sql = QStringLiteral("select group_concat(id) from (select id from t where s COLLATE TEVO_NOCASE like %1 "
                                           "ESCAPE '\\' order by id)")
                                .arg(Dialecto::Literal_Texto(patron));
        const QString traducida = Dialecto::Traducir(sql, tMotor::Sqlite).Sql;
        QVERIFY2(!traducida.contains(QLatin1String("COLLATE TEVO_NOCASE like"), Qt::CaseInsensitive), qPrintable(traducida));
        const auto plegado = [](const QString& x) { return TextoEspanol::Clave_Orden(x).left(x.size()); };
        QStringList esperados;
        for (qsizetype i = 0; i < textos.size(); ++i)
            if (Like(plegado(textos[i]), plegado(patron), u'\\')) esperados << QString::number(i + 1);
        QCOMPARE(cx.Valor(traducida).toString(), esperados.join(u','));
    }

    // A database with a hot journal beside it: one that names another file as its super-journal
    // (by its full path, or by a name from the working folder) was not written by this program,
    // and the connection is refused before the engine rolls it back and deletes that file; the
    // journal stays for the user to look at. A journal naming no file is rolled back as ever.
    void diario_que_nombra_otro_fichero_data() {
        QTest::addColumn<QString>("nombre");  // the name in the journal; "@" stands for the victim's full path
        QTest::addColumn<bool>("abre");
        QTest::newRow("full path") << "@" << false;
        QTest::newRow("from the working folder") << "victima.txt" << false;
        QTest::newRow("no file named") << "" << true;
    }
    void diario_que_nombra_otro_fichero() {
        QFETCH(QString, nombre);
        QFETCH(bool, abre);
        QTemporaryDir dir;
        const QString bd = dir.filePath(QStringLiteral("Colecciones.db"));
        const QString victima = dir.filePath(QStringLiteral("victima.txt"));
        {
            QFile v(victima);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("precious");
        }
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(bd).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES('kept')", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const QByteArray super = nombre == QLatin1String("@") ? QFile::encodeName(victima) : nombre.toUtf8();
        QVERIFY(Escribir_Diario_Con_Super(bd, super));
        QCOMPARE(Super_Diario_Sqlite(bd), QFile::decodeName(super));
        const QString antes = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QString error;
        QString valor;
        try {
            tConexionSqlite cx(bd, 1000, false);
            valor = cx.Valor(QStringLiteral("SELECT x FROM t")).toString();
        } catch (const tExcepcionBd& e) {
            error = e.Texto();
        }
        QDir::setCurrent(antes);
        QVERIFY(QFileInfo::exists(victima));
        QCOMPARE(error.isEmpty(), abre);
        QCOMPARE(valor, abre ? QStringLiteral("kept") : QString());
        QCOMPARE(QFileInfo::exists(bd + QStringLiteral("-journal")), !abre);
        if (!abre) QVERIFY2(error.contains(QFile::decodeName(super)), qPrintable(error));
    }

   private:
    // LIKE's own rule: "%" any run, "_" one character, the escape character before one of them
    // or before itself that character.
    static bool Like(QStringView T, QStringView P, QChar E) {
        if (P.isEmpty()) return T.isEmpty();
        if (P[0] == u'%') {
            for (qsizetype k = 0; k <= T.size(); ++k)
                if (Like(T.mid(k), P.mid(1), E)) return true;
            return false;
        }
        const bool escapado = P[0] == E && P.size() > 1;
        const QChar c = escapado ? P[1] : P[0];
        if (T.isEmpty() || (!escapado && c == u'_' ? false : T[0] != c)) return false;
        return Like(T.mid(1), P.mid(escapado ? 2 : 1), E);
    }
};

QTEST_GUILESS_MAIN(tst_ConexionSqlite)
#include "tst_ConexionSqlite.moc"
