// The table structures, created on a fresh SQLite file and on a fresh PostgreSQL database of the
// test server, read back from each engine's own catalogue.
#include "data/EstructuraBd.h"
#include "tools/CrearBd.h"

#include <QTemporaryDir>
#include <QtTest>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Builds the whole table structure once on each engine, then checks what the engine reports about
// it and how it behaves when rows go in. initTestCase opens the shared connections, the tests use
// them in turn, and cleanupTestCase closes them and drops the PostgreSQL database. Rows written by
// one test stay there for the tests after it. The reading helpers turn both catalogues into the
// same Columna list, so one data row can hold the expected result for both engines. Tests that use
// both engines do the SQLite half first.
struct Columna {
    QString Nombre;
    QString Tipo;  // SQLite: declared type; PostgreSQL: data_type
    // Length of a character column, 0 for other types; both readers fill it by that rule so that
    // one expected number fits both.
    int Tamano = 0;
    QString Defecto;
};

// Quotes a text as an SQL literal by doubling each single quote: O'Higgins becomes 'O''Higgins'.
// The quoting is standard SQL, so versiones can send the same statement to SQLite too.
QByteArray Literal_Pg(const QString& s) { return "'" + s.toUtf8().replace("'", "''") + "'"; }

}  // namespace

class tst_EstructuraBd : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    sqlite3* m_lite = nullptr;
    // Stays connected to the "postgres" database for the whole run, because PostgreSQL cannot drop
    // a database from a session that is connected to it.
    PGconn* m_admin = nullptr;
    PGconn* m_pg = nullptr;
    // Empty until initTestCase has chosen a name; cleanupTestCase drops a database only when this
    // is set.
    QByteArray m_nombre_pg;

    // Hands back a connection object even when connecting failed, so the caller has to test
    // PQstatus, and PQfinish is due in both cases. The client encoding is fixed to UTF8 because
    // results are decoded with fromUtf8 and parameters are sent as UTF-8.
    static PGconn* Conectar(const QByteArray& Bd) {
        const QByteArray c = "host=" + qgetenv("TEVO_PG_HOST") + " port=" + qgetenv("TEVO_PG_PORT") + " user=" +
                             qgetenv("TEVO_PG_USER") + " dbname=" + Bd + " client_encoding=UTF8";
        return PQconnectdb(c.constData());
    }

    // Reads table_info, which gives one row per column in declaration order; indexes 1, 2 and 4
    // are its name, declared type and default. An unknown table gives no rows instead of an error,
    // so callers see an empty list.
    QVector<Columna> Columnas_Sqlite(const QString& Tabla) {
        QVector<Columna> r;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = "PRAGMA table_info(" + Tabla.toUtf8() + ")";
        if (sqlite3_prepare_v2(m_lite, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return r;
        while (sqlite3_step(st) == SQLITE_ROW) {
            Columna c;
            c.Nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            c.Tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            c.Defecto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
            // Takes a single number in parentheses at the end of the type: VARCHAR(17) gives 17.
            // NUMERIC(19,4) does not match because of its comma, and the VARCHAR test keeps the
            // length of other types at 0, as on PostgreSQL.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\d+)\\)$")).match(c.Tipo);
            if (c.Tipo.startsWith(QLatin1String("VARCHAR")) && m.hasMatch()) c.Tamano = m.captured(1).toInt();
            r << c;
        }
        sqlite3_finalize(st);
        return r;
    }

    QVector<Columna> Columnas_Pg(const QString& Tabla) {
        QVector<Columna> r;
        // PostgreSQL folds unquoted names to lower case and information_schema compares them as
        // plain text, hence the toLower. The coalesce calls turn a missing length into 0 and a
        // missing default into an empty text. Without the ORDER BY the column order would not be
        // certain, and tablas_completas compares it.
        const QByteArray sql = "SELECT column_name, data_type, coalesce(character_maximum_length, 0), "
                               "coalesce(column_default, '') FROM information_schema.columns "
                               "WHERE table_schema = 'public' AND table_name = " + Literal_Pg(Tabla.toLower()) +
                               " ORDER BY ordinal_position";
        PGresult* res = PQexec(m_pg, sql.constData());
        // A failed query has a result without tuples, so the list comes back empty, just as for an
        // unknown table.
        for (int i = 0; i < PQntuples(res); ++i)
            r << Columna{QString::fromUtf8(PQgetvalue(res, i, 0)), QString::fromUtf8(PQgetvalue(res, i, 1)),
                         QByteArray(PQgetvalue(res, i, 2)).toInt(), QString::fromUtf8(PQgetvalue(res, i, 3))};
        PQclear(res);
        return r;
    }

    // The pointer returned points into v, so the caller must keep the list in a variable of its
    // own while using it, as campos does. Case is ignored because SQLite reports names as declared
    // and PostgreSQL in lower case.
    static const Columna* Buscar(const QVector<Columna>& v, const QString& Nombre) {
        for (const Columna& c : v)
            if (c.Nombre.compare(Nombre, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }

    // Inserts one row with the values as text (the engines convert them to the column types);
    // returns false when the engine refuses it.
    bool Insertar_Sqlite(const QString& Tabla, const QStringList& Campos, const QStringList& Valores) {
        QStringList m;
        // One placeholder per field. Values can be bound but names cannot, so the table and field
        // names go into the statement text; Campos and Valores must run in parallel and have the
        // same length.
        for (int i = 0; i < Campos.size(); ++i) m << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(Tabla, Campos.join(QLatin1Char(',')), m.join(QLatin1Char(',')))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        // Prints the engine's message because a statement that does not compile returns the same
        // false as a row that is refused; without it the two would look alike in a test that
        // expects a refusal.
        if (sqlite3_prepare_v2(m_lite, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
            qWarning() << sqlite3_errmsg(m_lite);
            return false;
        }
        for (int i = 0; i < Valores.size(); ++i) {
            bool entero = false;
            const qint64 n = Valores[i].toLongLong(&entero);
            // A value that reads wholly as a number is bound as an integer ("19" as 19), anything
            // else as text. Parameters count from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite
            // copy the text, which is needed because the temporary byte array is gone before the
            // statement runs.
            if (entero)
                sqlite3_bind_int64(st, i + 1, n);
            else
                sqlite3_bind_text(st, i + 1, Valores[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        // An INSERT gives no rows, so success is SQLITE_DONE at the first step; a broken
        // constraint gives another code. The result is kept so that the statement can be finalized
        // in both cases.
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    bool Insertar_Pg(const QString& Tabla, const QStringList& Campos, const QStringList& Valores) {
        QStringList m;
        for (int i = 0; i < Campos.size(); ++i) m << QStringLiteral("$%1").arg(i + 1);
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(Tabla, Campos.join(QLatin1Char(',')), m.join(QLatin1Char(',')))
                                   .toUtf8();
        QVector<QByteArray> datos;
        QVector<const char*> punteros;
        // punteros only borrows the bytes held in datos, so datos is filled first and has to live
        // until PQexecParams returns.
        for (const QString& v : Valores) datos << v.toUtf8();
        for (const QByteArray& d : datos) punteros << d.constData();
        // With no types given the server infers each parameter from its column, so the text "19"
        // is accepted for an integer field. No lengths or formats are needed because all values
        // are zero-terminated text.
        PGresult* r = PQexecParams(m_pg, sql.constData(), int(punteros.size()), nullptr, punteros.constData(), nullptr,
                                   nullptr, 0);
        // Each call is its own transaction, so a refused row leaves the connection ready for the
        // next statement.
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

    void Sin_Pg() {
        if (!m_pg) QSKIP("Run through ./test.sh, which starts the test database server");
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        const QByteArray ruta = QFile::encodeName(m_dir.filePath(QLatin1String(NOMBRE_FICHERO_BD)));
        QCOMPARE(sqlite3_open(ruta.constData(), &m_lite), SQLITE_OK);
        QString error;
        QVERIFY2(Crear_Esquema_Sqlite(m_lite, &error), qPrintable(error));

        // Without a server address m_admin and m_pg stay null, which tablas_completas and
        // cleanupTestCase test before using them; the SQLite database is already complete at this
        // point.
        if (qEnvironmentVariableIsEmpty("TEVO_PG_HOST")) return;
        m_admin = Conectar("postgres");
        QVERIFY2(PQstatus(m_admin) == CONNECTION_OK, PQerrorMessage(m_admin));
        // Process number and time keep runs on the same server apart. The name has only lower-case
        // letters, digits and underscores, so it can stand unquoted in CREATE and DROP DATABASE.
        m_nombre_pg = "tevo_estructura_" + QByteArray::number(QCoreApplication::applicationPid()) + "_" +
                      QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        // template0 is the untouched template: nothing added locally to template1 gets into the
        // tables' database, and it allows an encoding other than the template's own.
        PGresult* r = PQexec(m_admin, QByteArray("CREATE DATABASE " + m_nombre_pg + " TEMPLATE template0 ENCODING 'UTF8'").constData());
        QVERIFY2(PQresultStatus(r) == PGRES_COMMAND_OK, PQerrorMessage(m_admin));
        PQclear(r);
        m_pg = Conectar(m_nombre_pg);
        QVERIFY2(PQstatus(m_pg) == CONNECTION_OK, PQerrorMessage(m_pg));
        QVERIFY2(Crear_Esquema_Postgres(m_pg, &error), qPrintable(error));
    }

    // The order matters: PostgreSQL refuses to drop a database with open sessions, so m_pg is
    // closed before the DROP, and m_admin, which sends it, comes last. Each handle is tested
    // because initTestCase may have stopped before opening it, and IF EXISTS covers a name whose
    // CREATE failed.
    void cleanupTestCase() {
        if (m_lite) sqlite3_close(m_lite);
        if (m_pg) PQfinish(m_pg);
        if (m_admin) {
            if (!m_nombre_pg.isEmpty()) PQclear(PQexec(m_admin, QByteArray("DROP DATABASE IF EXISTS " + m_nombre_pg).constData()));
            PQfinish(m_admin);
        }
    }

    // Every table holds its fields in their order, on both engines, and nothing was left out.
    void tablas_completas() {
        // Comparing whole lists catches a missing, an extra and a misplaced field alike, and a
        // table that was not created fails with an empty list. SQLite's names are lowered here;
        // PostgreSQL has already folded its own.
        for (const TablaBd& t : Tablas_Bd()) {
            QStringList esperado, lite, pg;
            for (const CampoBd& c : t.Campos) esperado << c.Nombre.toLower();
            for (const Columna& c : Columnas_Sqlite(t.Nombre)) lite << c.Nombre.toLower();
            QCOMPARE(lite, esperado);
            if (!m_pg) continue;
            for (const Columna& c : Columnas_Pg(t.Nombre)) pg << c.Nombre;
            QCOMPARE(pg, esperado);
        }
    }

    void campos_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("pg");
        // One length serves both engines though it comes from different places: for sISBN the 17
        // is cut out of "VARCHAR(17)" on SQLite, while PostgreSQL reports "character varying" and
        // gives 17 in a column of its own.
        QTest::addColumn<int>("tamano");
        const QString vc = QStringLiteral("character varying");
        QTest::newRow("ISBN") << "BdLibros" << "sISBN" << "VARCHAR(17)" << vc << 17;
        QTest::newRow("original language is a key") << "BdLibros" << "pIdiomaOriginal" << "INTEGER" << "integer" << 0;
        QTest::newRow("price") << "BdLibros" << "PrecioCompra" << "NUMERIC(19,4)" << "numeric" << 0;
        QTest::newRow("cover") << "BdLibros" << "Imagen" << "BLOB" << "bytea" << 0;
        QTest::newRow("lent") << "BdLibros" << "fPrestado" << "BOOLEAN" << "boolean" << 0;
        QTest::newRow("bought") << "BdLibros" << "FechaCompra" << "DATE" << "date" << 0;
        QTest::newRow("description") << "BdRevistas" << "mDescripcion" << "TEXT" << "text" << 0;
        QTest::newRow("web score") << "BdPeliculas" << "Puntuacion" << "DOUBLE PRECISION" << "double precision" << 0;
        QTest::newRow("subtitles") << "BdPeliculas" << "sSubtitulos" << "VARCHAR(125)" << vc << 125;
        QTest::newRow("song length") << "BdMusicaCanciones" << "Duracion" << "TIME" << "time without time zone" << 0;
        QTest::newRow("modified") << "BdIdiomas" << "FechaModif" << "TIMESTAMP" << "timestamp without time zone" << 0;
        QTest::newRow("full location") << "BdUbicaciones" << "sNombreCompleto" << "VARCHAR(123)" << vc << 123;
        QTest::newRow("roles") << "BdAgendaPeliculas" << "sActividad" << "VARCHAR(32)" << vc << 32;
        QTest::newRow("ISSN") << "BdTipoRevista" << "sISSN" << "VARCHAR(15)" << vc << 15;
        QTest::newRow("folder") << "BdPaths" << "sPath" << "VARCHAR(250)" << vc << 250;
        QTest::newRow("layout") << "BdConfig" << "bConfig" << "BLOB" << "bytea" << 0;
        QTest::newRow("layout form") << "BdConfig" << "sForm" << "VARCHAR(50)" << vc << 50;
        QTest::newRow("server user") << "BdRedUsuarios" << "sUsuario" << "VARCHAR(15)" << vc << 15;
        QTest::newRow("server key") << "BdRedUsuarios" << "IdRegistro" << "INTEGER" << "integer" << 0;
        QTest::newRow("version") << "BdVersiones" << "Version" << "INTEGER" << "integer" << 0;
    }
    void campos() {
        QFETCH(QString, tabla);
        QFETCH(QString, campo);
        QFETCH(QString, sqlite);
        QFETCH(QString, pg);
        QFETCH(int, tamano);
        const QVector<Columna> l = Columnas_Sqlite(tabla);
        const Columna* c = Buscar(l, campo);
        QVERIFY(c);
        QCOMPARE(c->Tipo, sqlite);
        QCOMPARE(c->Tamano, tamano);
        Sin_Pg();
        const QVector<Columna> p = Columnas_Pg(tabla);
        c = Buscar(p, campo);
        QVERIFY(c);
        QCOMPARE(c->Tipo, pg);
        QCOMPARE(c->Tamano, tamano);
    }

    // Keys numbered by the engine never come back: the key of a deleted last row is not handed
    // out again (attachments and loans of the deleted record still carry it).
    void claves_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("campo");
        QTest::newRow("languages") << "BdIdiomas" << "Id" << "sNombre";
        QTest::newRow("books") << "BdLibros" << "Id" << "sTitulo";
        QTest::newRow("server users") << "BdRedUsuarios" << "IdRegistro" << "sUsuario";
    }
    void claves() {
        QFETCH(QString, tabla);
        QFETCH(QString, clave);
        QFETCH(QString, campo);
        // The highest key in the table is the key of the row just inserted, as long as keys only
        // grow; both engines use this same statement.
        const QByteArray ultima = QStringLiteral("SELECT max(%1) FROM %2").arg(clave, tabla).toUtf8();
        const QByteArray borrar = QStringLiteral("DELETE FROM %1 WHERE %2 = ").arg(tabla, clave).toUtf8();
        auto Ultima_Sqlite = [&] {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(m_lite, ultima.constData(), -1, &st, nullptr);
            sqlite3_step(st);
            const qint64 r = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            return r;
        };
        QVERIFY(Insertar_Sqlite(tabla, {campo}, {QStringLiteral("k1")}));
        QVERIFY(Insertar_Sqlite(tabla, {campo}, {QStringLiteral("k2")}));
        const qint64 k2 = Ultima_Sqlite();
        QVERIFY(k2 > 1);
        QCOMPARE(sqlite3_exec(m_lite, QByteArray(borrar + QByteArray::number(k2)).constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(Insertar_Sqlite(tabla, {campo}, {QStringLiteral("k3")}));
        // If k2 received key 8 and was deleted, k3 must receive 9. An SQLite key without
        // AUTOINCREMENT would be the highest one left plus 1, which gives 8 again.
        QCOMPARE(Ultima_Sqlite(), k2 + 1);

        Sin_Pg();
        auto Ultima_Pg = [&] {
            PGresult* r = PQexec(m_pg, ultima.constData());
            const qint64 k = QByteArray(PQgetvalue(r, 0, 0)).toLongLong();
            PQclear(r);
            return k;
        };
        QVERIFY(Insertar_Pg(tabla, {campo}, {QStringLiteral("k1")}));
        QVERIFY(Insertar_Pg(tabla, {campo}, {QStringLiteral("k2")}));
        const qint64 p2 = Ultima_Pg();
        QVERIFY(p2 > 1);
        PQclear(PQexec(m_pg, QByteArray(borrar + QByteArray::number(p2)).constData()));
        QVERIFY(Insertar_Pg(tabla, {campo}, {QStringLiteral("k3")}));
        // A PostgreSQL sequence does not step back when a row is deleted, so the next key follows
        // p2 even though p2 is no longer in the table.
        QCOMPARE(Ultima_Pg(), p2 + 1);
    }

    // rechazado says whether the second row must be refused after the first was accepted. Accepted
    // rows are not removed, so a new case needs names that no earlier case has left in the same
    // table.
    void nombres_unicos_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("primero");
        QTest::addColumn<QStringList>("segundo");
        QTest::addColumn<bool>("rechazado");
        const QStringList n{QStringLiteral("sNombre")};
        const QStringList fn{QStringLiteral("pFuncion"), QStringLiteral("sNombre")};
        QTest::newRow("accented capitals") << "BdIdiomas" << n << QStringList{"Álvarez"} << QStringList{"ÁLVAREZ"} << true;
        QTest::newRow("same name") << "BdIdiomas" << n << QStringList{"Gaélico"} << QStringList{"Gaélico"} << true;
        QTest::newRow("accent is another letter")
            << "BdIdiomas" << n << QStringList{"Tamil"} << QStringList{"Támil"} << false;
        QTest::newRow("Ñ and Ú") << "BdPaises" << n << QStringList{"Ñuñoa Úbeda"} << QStringList{"ñUÑOA úBEDA"} << true;
        QTest::newRow("Ü and Í") << "BdUbicaciones" << n << QStringList{"Pingüino Íñigo"} << QStringList{"PINGÜINO ÍÑIGO"} << true;
        QTest::newRow("movie people") << "BdAgendaPeliculas" << n << QStringList{"Óscar Éboli"} << QStringList{"óscar ÉBOLI"} << true;
        QTest::newRow("music people") << "BdAgendaMusica" << n << QStringList{"Coro Río"} << QStringList{"CORO RÍO"} << true;
        QTest::newRow("group of the same function")
            << "BdGrupos" << fn << QStringList{"19", "Clásicos"} << QStringList{"19", "CLÁSICOS"} << true;
        QTest::newRow("group name of another function")
            << "BdGrupos" << fn << QStringList{"19", "Ensayo"} << QStringList{"21", "Ensayo"} << false;
        QTest::newRow("second loan of one item")
            << "BdPrestamos" << QStringList{"pFuncion", "pRegistro", "sNombre"} << QStringList{"1", "7", "Un título"}
            << QStringList{"1", "7", "Un título"} << false;
        QTest::newRow("folders differing in case")
            << "BdPaths" << QStringList{"sPath"} << QStringList{"/datos/Libros"} << QStringList{"/datos/libros"} << false;
        QTest::newRow("same folder")
            << "BdPaths" << QStringList{"sPath"} << QStringList{"/datos/Cine"} << QStringList{"/datos/Cine"} << true;
        QTest::newRow("two contacts of one name")
            << "BdAgenda" << fn << QStringList{"25", "Ana Gil"} << QStringList{"25", "ANA GIL"} << false;
    }
    void nombres_unicos() {
        QFETCH(QString, tabla);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, primero);
        QFETCH(QStringList, segundo);
        QFETCH(bool, rechazado);
        // The first row has to go in, or else a refusal of the second would prove nothing about
        // uniqueness.
        QVERIFY(Insertar_Sqlite(tabla, campos, primero));
        QCOMPARE(!Insertar_Sqlite(tabla, campos, segundo), rechazado);
        Sin_Pg();
        QVERIFY(Insertar_Pg(tabla, campos, primero));
        QCOMPARE(!Insertar_Pg(tabla, campos, segundo), rechazado);
    }

    // The collation orders as well as it compares: an index walk or ORDER BY on it is usable.
    void colacion_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("signo");
        QTest::newRow("ascii") << "Casa" << "cASA" << 0;
        QTest::newRow("accented capitals") << "ÁÉÍÓÚÜÑ" << "áéíóúüñ" << 0;
        // Only the accented letters of the case above are folded. À and à therefore stay
        // different, and À comes first, as in their UTF-8 bytes (C3 80 before C3 A0).
        QTest::newRow("other accents keep their case") << "À" << "à" << -1;
        QTest::newRow("prefix") << "ana" << "ANAS" << -1;
        QTest::newRow("order ignores case") << "b" << "A" << 1;
        // Ñ is a letter of its own between n and o, unlike an accented vowel, which sorts with its
        // plain letter.
        QTest::newRow("ñ after n") << "Ñ" << "n" << 1;
        QTest::newRow("ñ before o") << "Ñ" << "o" << -1;
        QTest::newRow("an accent sorts with its letter") << "Álvarez" << "Zola" << -1;
        QTest::newRow("the plain spelling first") << "ALVAREZ" << "álvarez" << -1;
        // An accent only breaks a tie between texts that are otherwise equal. If Ó against O were
        // decided at the first letter, "Óscar" would come after "Oscaro"; here the missing last
        // letter decides first.
        QTest::newRow("shorter first whatever the accent") << "Óscar" << "Oscaro" << -1;
    }
    void colacion() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, signo);
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        // The lengths are bytes of UTF-8, not characters: the seven letters of "ÁÉÍÓÚÜÑ" are
        // passed as 14.
        const int r = Comparar_Sin_Mayusculas(x.constData(), int(x.size()), y.constData(), int(y.size()));
        // Only the sign counts, so the result is reduced to -1, 0 or 1: for r = -32 this is 0 - 1
        // = -1.
        QCOMPARE((r > 0) - (r < 0), signo);
        // Swapping the texts must turn the sign round; a sort or an index built on a comparison
        // without this property would be inconsistent.
        const int s = Comparar_Sin_Mayusculas(y.constData(), int(y.size()), x.constData(), int(x.size()));
        QCOMPARE((s > 0) - (s < 0), -signo);
    }

    // The structure version of every table, for the later upgrade.
    void versiones_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("version");
        QTest::newRow("books") << "BdLibros" << 3;
        QTest::newRow("magazines") << "BdRevistas" << 3;
        QTest::newRow("movies") << "BdPeliculas" << 2;
        QTest::newRow("software") << "BdProgramas" << 3;
        QTest::newRow("magazine types") << "BdTipoRevista" << 2;
        QTest::newRow("music") << "BdMusica" << 1;
        QTest::newRow("server control") << "BdRedConfig" << 1;
        QTest::newRow("layouts") << "BdConfig" << 1;
    }
    void versiones() {
        QFETCH(QString, tabla);
        QFETCH(int, version);
        // The inner count is repeated beside the version, so one row answers both questions: the
        // version of this table, and whether BdVersiones has as many rows as Tablas_Bd() has
        // tables.
        const QByteArray sql = "SELECT Version, (SELECT count(*) FROM BdVersiones) FROM BdVersiones WHERE sTabla = " +
                               Literal_Pg(tabla);
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_lite, sql.constData(), -1, &st, nullptr), SQLITE_OK);
        // A table without a version row ends here, since the first step then gives SQLITE_DONE; on
        // PostgreSQL the tuple count of 0 shows the same.
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(st, 0), version);
        QCOMPARE(sqlite3_column_int(st, 1), int(Tablas_Bd().size()));
        sqlite3_finalize(st);
        Sin_Pg();
        PGresult* r = PQexec(m_pg, sql.constData());
        QCOMPARE(PQntuples(r), 1);
        QCOMPARE(QByteArray(PQgetvalue(r, 0, 0)).toInt(), version);
        QCOMPARE(QByteArray(PQgetvalue(r, 0, 1)).toInt(), int(Tablas_Bd().size()));
        PQclear(r);
    }

    // A movie written without the original-version flag reads back False, not NULL.
    void valor_por_defecto() {
        QVERIFY(Insertar_Sqlite(QStringLiteral("BdPeliculas"), {QStringLiteral("sTitulo")}, {QStringLiteral("Sin versión")}));
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_lite, "SELECT fVersionOriginal FROM BdPeliculas WHERE sTitulo = 'Sin versión'", -1,
                                    &st, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        // The type has to be checked as well as the value, because sqlite3_column_int also returns
        // 0 for NULL.
        QCOMPARE(sqlite3_column_type(st, 0), SQLITE_INTEGER);
        QCOMPARE(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        Sin_Pg();
        QVERIFY(Insertar_Pg(QStringLiteral("BdPeliculas"), {QStringLiteral("sTitulo")}, {QStringLiteral("Sin versión")}));
        PGresult* r = PQexec(m_pg, "SELECT fVersionOriginal FROM BdPeliculas WHERE sTitulo = 'Sin versión'");
        QCOMPARE(PQntuples(r), 1);
        // In text form PostgreSQL writes false as "f". PQgetvalue gives an empty text for NULL, so
        // this comparison also rules NULL out.
        QCOMPARE(QByteArray(PQgetvalue(r, 0, 0)), QByteArray("f"));
        PQclear(r);
    }

    // The script form runs as it is (the way a person or a tool would feed it to the engine).
    void guion_sqlite() {
        QTemporaryDir d;
        sqlite3* bd = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(d.filePath(QStringLiteral("g.db"))).constData(), &bd), SQLITE_OK);
        // A collation belongs to one connection, so this new one needs its own before the script
        // runs; SQLite stops at a statement that needs a collation it does not know.
        QVERIFY(Registrar_Colacion_Sqlite(bd));
        char* msg = nullptr;
        // sqlite3_exec runs the statements of the script one after another and stops at the first
        // error, leaving its message in msg.
        const int rc = sqlite3_exec(bd, Ddl_Bd(MotorBd::SQLite).toUtf8().constData(), nullptr, nullptr, &msg);
        // The message is copied before it is freed, and the check comes last because a failing
        // QVERIFY2 returns at once and would leave the database open.
        const QString error = QString::fromUtf8(msg ? msg : "");
        sqlite3_free(msg);
        sqlite3_close(bd);
        QVERIFY2(rc == SQLITE_OK, qPrintable(error));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_EstructuraBd)
#include "tst_EstructuraBd.moc"
