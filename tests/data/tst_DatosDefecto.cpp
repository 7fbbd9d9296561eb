// The default data folder the build lays out beside the program: its database holds the schema,
// the fixed and basic lists and the invented sample collection, every sample row flagged and every
// reference pointing at an existing row. And the build never overwrites a database the user has
// worked on.
#include "data/CarpetasTrabajo.h"
#include "data/EstructuraBd.h"
#include "data/RegistrosPrueba.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Tabla.h"
#include "tools/CrearBd.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

// Checks the database the build generates by querying it with the SQLite C interface. initTestCase
// opens it read-only in m_bd, the checks share that connection, and cleanupTestCase closes it.
// Valor queries whichever connection m_bd holds, so a check that wants another file swaps its
// handle in and swaps it back before closing it. Checks that write use a copy or a freshly
// generated file in a temporary folder, which leaves the build's own file unchanged. Slots ending
// in _data supply the rows for the slot of the same name.
class tst_DatosDefecto : public QObject {
    Q_OBJECT

    sqlite3* m_bd = nullptr;

    // Returns the first column of the first row. A statement that does not compile, or one that
    // gives no row, yields -1, which no count can equal, so comparisons with a count fail by
    // themselves. An SQL NULL reads as 0.
    qint64 Valor(const QString& Sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_bd, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            qWarning() << sqlite3_errmsg(m_bd) << Sql;
            return -1;
        }
        // The value is read before the finalize, which frees the row along with the statement.
        const qint64 r = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return r;
    }

    // The default mode lacks the create flag, so a missing file is an error and not a new empty
    // database. The collation belongs to a connection, not to the file, so each handle opened here
    // registers it again, and only once the open has succeeded.
    static bool Abrir(const QString& Ruta, sqlite3** Bd, int Modo = SQLITE_OPEN_READONLY) {
        return sqlite3_open_v2(QFile::encodeName(Ruta).constData(), Bd, Modo, nullptr) == SQLITE_OK &&
               Registrar_Colacion_Sqlite(*Bd);
    }

    // Waits for the generator to end and returns its exit code. A program that cannot start or
    // that crashes gives a negative value, so comparing with 0 covers those cases too.
    static int Generar(const QString& Destino, const QString& Huella) {
        return QProcess::execute(QStringLiteral(TEVO_GENERADOR_DATOS), {Destino, Huella});
    }

    // Gives the digest as lowercase hexadecimal text, the form generador writes to the stamp file,
    // or an empty array when the file cannot be opened.
    static QByteArray Sha256(const QString& Ruta) {
        QFile f(Ruta);
        if (!f.open(QIODevice::ReadOnly)) return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }

   private Q_SLOTS:
    void initTestCase() {
        // Sends the standard per-user locations to Qt's test folders, so the run does not touch
        // the user's own settings or data.
        QStandardPaths::setTestModeEnabled(true);
        const QString ruta = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") +
                             QLatin1String(NOMBRE_FICHERO_BD);
        QVERIFY2(QFileInfo::exists(ruta), qPrintable(ruta));
        QVERIFY(Abrir(ruta, &m_bd));
        sqlite3_stmt* st = nullptr;
        // A sound database answers with the single row "ok", and a damaged one with descriptions
        // of its problems, so the first row is enough. Checking the name indexes needs the
        // collation registered by Abrir.
        QCOMPARE(sqlite3_prepare_v2(m_bd, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(st), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), QByteArray("ok"));
        sqlite3_finalize(st);
    }
    // Closing a null handle does nothing, so this also works when initTestCase stopped before
    // opening the file.
    void cleanupTestCase() { sqlite3_close(m_bd); }

    // The program's own engine opens the generated file, every table of it, and its
    // case-insensitive name indexes answer to the engine's collation.
    void abre_con_el_motor() {
        QTemporaryDir dir;
        const QString origen = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") +
                               QLatin1String(NOMBRE_FICHERO_BD);
        // The engine works on a copy because the duplicate-name check below tries to write.
        QVERIFY(QFile::copy(origen, dir.filePath(QLatin1String(NOMBRE_FICHERO_BD))));
        tSesion sesion(QStringLiteral("Prueba"));
        tBaseDatos bd(sesion, QStringLiteral("Colecciones"));
        bd.Directory = dir.path();
        bd.Open();
        QCOMPARE(QFileInfo(bd.Fichero_Local()).fileName(), QLatin1String(NOMBRE_FICHERO_BD));
        for (const TablaBd& t : Tablas_Bd()) {
            tTabla tabla(bd, QStringLiteral("Tbl") + t.Nombre);
            tabla.TableName = t.Nombre;
            tabla.Campo_Clave = t.Clave;  // the server tables are keyed by IdRegistro
            tabla.Open();
            QVERIFY2(tabla.Active(), qPrintable(t.Nombre));
            tabla.Close();
        }
        tTabla idiomas(bd, QStringLiteral("TblIdiomas"));
        idiomas.TableName = QStringLiteral("BdIdiomas");
        idiomas.Open();
        // The next step reads a name from the current record, so the list must hold at least one.
        QVERIFY(!idiomas.IsEmpty());
        const QString existente = idiomas.FieldByName(QStringLiteral("sNombre")).AsString();
        idiomas.Append();
        // Only the letter case changes: "English" would become "ENGLISH". A unique index comparing
        // bytes would accept that, while one using the engine's collation refuses it.
        idiomas.FieldByName(QStringLiteral("sNombre")).SetValue(existente.toUpper());
        try {
            idiomas.Post();
            QFAIL("a name differing only in case was accepted");
        } catch (const tExcepcionBd& e) {
            // The code is compared because another database error, such as a locked file, would
            // also arrive here and prove nothing about the index.
            QCOMPARE(e.Codigo(), CodigosErrorBd::ERROR_CLAVE_DUPLICADA);
        }
        // Post threw, so the appended record is discarded before the database is closed.
        idiomas.Cancel();
        bd.Close();
        sqlite3* directo = nullptr;
        QVERIFY(Abrir(dir.filePath(QLatin1String(NOMBRE_FICHERO_BD)), &directo));
        // Valor has no connection parameter, so the copy's handle takes the place of m_bd for one
        // query. The second swap must come before the close, or the shared connection would be
        // closed and m_bd would keep the copy's.
        std::swap(directo, m_bd);
        QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check <> 'ok'")), 0);
        std::swap(directo, m_bd);
        sqlite3_close(directo);
    }

    // Every table of the structure is there with its structure version.
    void tablas() {
        for (const TablaBd& t : Tablas_Bd()) {
            // An empty table gives 0 and passes; a missing one makes the statement fail to compile
            // and gives -1.
            QVERIFY2(Valor(QStringLiteral("SELECT count(*) FROM %1").arg(t.Nombre)) >= 0, qPrintable(t.Nombre));
            QCOMPARE(Valor(QStringLiteral("SELECT Version FROM BdVersiones WHERE sTabla = '%1'").arg(t.Nombre)),
                     qint64(t.Version));
        }
    }

    // The numbers are minimums, so samples can be added without changing these rows.
    void muestras_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("minimo");
        QTest::newRow("books") << "BdLibros" << 3;
        QTest::newRow("magazine types") << "BdTipoRevista" << 1;
        QTest::newRow("magazine issues") << "BdRevistas" << 2;
        QTest::newRow("articles") << "BdArticulos" << 3;
        QTest::newRow("movies") << "BdPeliculas" << 3;
        QTest::newRow("albums") << "BdMusica" << 2;
        QTest::newRow("songs") << "BdMusicaCanciones" << 5;
        QTest::newRow("software") << "BdProgramas" << 3;
        QTest::newRow("address book") << "BdAgenda" << 8;
        QTest::newRow("movie people") << "BdAgendaPeliculas" << 2;
        QTest::newRow("music people") << "BdAgendaMusica" << 2;
        QTest::newRow("groups and kinds") << "BdGrupos" << 10;
        QTest::newRow("subjects") << "BdMaterias" << 3;
        QTest::newRow("topics") << "BdTemas" << 3;
        QTest::newRow("languages") << "BdIdiomas" << 3;
        QTest::newRow("countries") << "BdPaises" << 3;
        QTest::newRow("formats") << "BdFormatos" << 2;
        QTest::newRow("ratings") << "BdValoraciones" << 3;
        QTest::newRow("locations") << "BdUbicaciones" << 2;
        QTest::newRow("storage media") << "BdSoportes" << 1;
        QTest::newRow("loans") << "BdPrestamos" << 1;
    }
    // The sample rows are there, and all of them carry the flag that removes them at once; the
    // basic lists are there as ordinary rows, which the removal keeps.
    void muestras() {
        QFETCH(QString, tabla);
        QFETCH(int, minimo);
        const qint64 todas = Valor(QStringLiteral("SELECT count(*) FROM %1").arg(tabla));
        QVERIFY2(todas >= minimo, qPrintable(QString::number(todas)));
        // A sample table with 3 rows needs 3 flagged ones; a basic list with 3 rows needs 0.
        QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE fPrueba = 1").arg(tabla)),
                 Es_Lista_Basica(tabla) ? 0 : todas);
    }

    // The lists the program reads by their codes, not sample data.
    void listas_fijas_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QString>("primera");
        QTest::newRow("functions") << "BdFunciones" << 5 << "Books";
        QTest::newRow("months") << "BdMeses" << 12 << "January";
        QTest::newRow("ownership") << "BdPropiedad" << 3 << "In my collection";
    }
    void listas_fijas() {
        QFETCH(QString, tabla);
        QFETCH(int, filas);
        QFETCH(QString, primera);
        QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)), qint64(filas));
        // Together with the row count this shows the codes have no gaps: 12 months with distinct
        // positive keys and a highest Id of 12 must be numbered 1 to 12.
        QCOMPARE(Valor(QStringLiteral("SELECT max(Id) FROM %1").arg(tabla)), qint64(filas));
        QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE Id = 1 AND sNombre = '%2'").arg(tabla, primera)), 1);
    }

    // Every p* field names an existing row of its table, and there are references to check.
    void referencias() {
        qint64 comprobadas = 0;
        for (const TablaBd& t : Tablas_Bd())
            for (const CampoBd& c : t.Campos) {
                if (c.Tabla_Referencia.isEmpty()) continue;
                // NULL means no reference and is allowed. Any other value must match an Id, so a 0
                // counts as broken unless the table has a row 0.
                const qint64 rotas = Valor(QStringLiteral("SELECT count(*) FROM %1 a WHERE a.%2 IS NOT NULL AND NOT EXISTS "
                                                          "(SELECT 1 FROM %3 b WHERE b.Id = a.%2)")
                                               .arg(t.Nombre, c.Nombre, c.Tabla_Referencia));
                QVERIFY2(rotas == 0, qPrintable(t.Nombre + QLatin1Char('.') + c.Nombre));
                // Counting the column, not the rows, leaves out NULLs, so only real references are
                // added. Without this total, a database whose references were all NULL would pass.
                comprobadas += Valor(QStringLiteral("SELECT count(%2) FROM %1").arg(t.Nombre, c.Nombre));
            }
        QVERIFY2(comprobadas > 200, qPrintable(QString::number(comprobadas)));
    }

    // The names in the sample movies' multi-name fields are in their reference tables, as a save
    // through the editor would have left them: the genre filter and the value picker offer each
    // one, and each person carries the role the field stands for.
    void nombres_de_muestra_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("genres") << "sGenero" << "SELECT count(*) FROM BdGrupos WHERE pFuncion = 40 AND sNombre = ?";
        QTest::newRow("nationality") << "sPais" << "SELECT count(*) FROM BdPaises WHERE sNombre = ?";
        // Actividad holds one bit per role, so one person can have several: a value of 3 satisfies
        // both the director test (1) and the cast test (2).
        QTest::newRow("director") << "sDirector"
                                  << "SELECT count(*) FROM BdAgendaPeliculas WHERE sNombre = ? AND (Actividad & 1) <> 0";
        QTest::newRow("cast") << "mReparto"
                              << "SELECT count(*) FROM BdAgendaPeliculas WHERE sNombre = ? AND (Actividad & 2) <> 0";
        QTest::newRow("music") << "sMusica"
                               << "SELECT count(*) FROM BdAgendaPeliculas WHERE sNombre = ? AND (Actividad & 16) <> 0";
    }
    void nombres_de_muestra() {
        QFETCH(QString, campo);
        QFETCH(QString, condicion);
        sqlite3_stmt* filas = nullptr;
        // A column name cannot be a bound parameter, so it goes into the text. The comparison with
        // '' also drops NULL fields.
        QCOMPARE(sqlite3_prepare_v2(m_bd, QStringLiteral("SELECT %1 FROM BdPeliculas WHERE %1 <> ''").arg(campo).toUtf8().constData(),
                                    -1, &filas, nullptr),
                 SQLITE_OK);
        sqlite3_stmt* busca = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_bd, condicion.toUtf8().constData(), -1, &busca, nullptr), SQLITE_OK);
        int nombres = 0;
        QStringList faltan;
        while (sqlite3_step(filas) == SQLITE_ROW) {
            const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(filas, 0)));
            for (QString nombre : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                nombre = nombre.trimmed();
                // Removes a closing bracketed part, such as a character's name: "Ann Smith (Lucy)"
                // is looked up as "Ann Smith". Only the last pair goes, so "A (b) (c)" becomes "A
                // (b)".
                if (nombre.endsWith(QLatin1Char(')')) && nombre.contains(QLatin1Char('(')))
                    nombre = nombre.left(nombre.lastIndexOf(QLatin1Char('('))).trimmed();
                if (nombre.isEmpty()) continue;
                ++nombres;
                const QByteArray utf8 = nombre.toUtf8();
                // The lookup is prepared once and reused. SQLite refuses to bind to a statement
                // that has been stepped and not reset.
                sqlite3_reset(busca);
                sqlite3_bind_text(busca, 1, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
                // Missing names are collected, not failed one by one, so the final message lists
                // them all.
                if (sqlite3_step(busca) != SQLITE_ROW || sqlite3_column_int(busca, 0) < 1) faltan << nombre;
            }
        }
        sqlite3_finalize(busca);
        sqlite3_finalize(filas);
        QVERIFY(nombres > 0);
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QStringLiteral(", "))));
    }

    // Rows of the shared tables belong to a function whose table that is; loans and the record
    // lent name each other.
    void funciones() {
        for (const char* tabla : {"BdGrupos", "BdAgenda", "BdAgendaPeliculas", "BdAgendaMusica"}) {
            sqlite3_stmt* st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(m_bd, QByteArray("SELECT DISTINCT pFuncion FROM ") .append(tabla).constData(), -1,
                                        &st, nullptr),
                     SQLITE_OK);
            int n = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                ++n;
                // Each function number found in a shared table must map back to that same table.
                QCOMPARE(Nombre_Tabla_Funcion(quint8(sqlite3_column_int(st, 0))), QString::fromLatin1(tabla));
            }
            sqlite3_finalize(st);
            QVERIFY(n > 0);
        }
        sqlite3_stmt* st = nullptr;
        QCOMPARE(sqlite3_prepare_v2(m_bd, "SELECT Id, pFuncion, pRegistro, FechaDevolucion IS NULL FROM BdPrestamos", -1,
                                    &st, nullptr),
                 SQLITE_OK);
        int abiertos = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString tabla = Nombre_Tabla_Funcion(quint8(sqlite3_column_int(st, 1)));
            const qint64 registro = sqlite3_column_int64(st, 2);
            QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE Id = %2").arg(tabla).arg(registro)), 1);
            if (sqlite3_column_int(st, 3)) {  // still out: the record says so and names this loan
                ++abiertos;
                // The flag is part of the condition, so a record not marked as lent gives no row
                // and hence -1, which differs from the loan's Id. One comparison thus checks both
                // the flag and the link back.
                QCOMPARE(Valor(QStringLiteral("SELECT pPrestamo FROM %1 WHERE Id = %2 AND fPrestado = 1").arg(tabla).arg(registro)),
                         sqlite3_column_int64(st, 0));
            }
        }
        sqlite3_finalize(st);
        QCOMPARE(abiertos, 1);
        QCOMPARE(Valor(QStringLiteral("SELECT count(*) FROM BdMusica m WHERE NumCanciones <> "
                                      "(SELECT count(*) FROM BdMusicaCanciones c WHERE c.pAlbum = m.Id)")),
                 0);
    }

    // The build's generator: writes a missing file, replaces the file it wrote itself, and leaves
    // a file the user has changed as it is.
    void generador_data() {
        QTest::addColumn<QString>("antes");  // "none", "own" or "user"
        QTest::addColumn<bool>("reemplazado");
        QTest::newRow("missing") << "none" << true;
        QTest::newRow("written by the build") << "own" << true;
        QTest::newRow("changed by the user") << "user" << false;
    }
    void generador() {
        QFETCH(QString, antes);
        QFETCH(bool, reemplazado);
        QTemporaryDir dir;
        const QString bd = dir.filePath(QStringLiteral("Datos/") + QLatin1String(NOMBRE_FICHERO_BD));
        const QString huella = dir.filePath(QStringLiteral("huella"));
        if (antes != QLatin1String("none")) {
            QCOMPARE(Generar(bd, huella), 0);
            sqlite3* b = nullptr;
            QVERIFY(Abrir(bd, &b, SQLITE_OPEN_READWRITE));
            // The extra language marks the file: whether it survives the second run tells if the
            // file was replaced. It also changes the file's digest, so the stamp from the first
            // run no longer matches.
            QCOMPARE(sqlite3_exec(b, "INSERT INTO BdIdiomas (sNombre) VALUES ('Euskera')", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(b);
            if (antes == QLatin1String("own")) {  // as if this were what the build wrote last time
                QFile f(huella);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                // With the stamp rewritten for the changed file, the generator takes it for its
                // own work. In the "user" case the old stamp stays and the digests differ. The
                // file object closes at the end of this block, so the stamp is on disk before the
                // next run.
                f.write(Sha256(bd) + '\n');
            }
        }
        QCOMPARE(Generar(bd, huella), 0);
        sqlite3* b = nullptr;
        QVERIFY(Abrir(bd, &b));
        std::swap(b, m_bd);
        const qint64 euskera = Valor(QStringLiteral("SELECT count(*) FROM BdIdiomas WHERE sNombre = 'Euskera'"));
        const qint64 libros = Valor(QStringLiteral("SELECT count(*) FROM BdLibros"));
        std::swap(b, m_bd);
        sqlite3_close(b);
        QVERIFY(libros > 0);
        // Expects 0 for "none", where the language was never added, and for "own", where the new
        // file lost it, but 1 for "user", where the file was kept.
        QCOMPARE(euskera, reemplazado ? 0 : 1);
        // No temporary file may remain beside the database, whether it was written, replaced or
        // kept.
        QVERIFY(!QFileInfo::exists(bd + QLatin1String(".generando")));
    }
};

QTEST_GUILESS_MAIN(tst_DatosDefecto)
#include "tst_DatosDefecto.moc"
