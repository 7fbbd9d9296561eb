// Rebuilding a damaged database file: real SQLite files damaged byte-wise, every readable row
// saved with its key, the damaged file kept aside byte for byte, the lost rows counted per table.
#include "data/EstructuraBd.h"
#include "data/ReconstruirBd.h"
#include "platform/db/ConexionSqlite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {
constexpr int kPagina = 4096;
constexpr int kLibros = 600;
constexpr int kAutores = 40;

QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Ejecutar(sqlite3* db, const QString& Sql) { QCOMPARE(sqlite3_exec(db, Sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK); }

// Two tables with the program's collation on an index, books long enough to fill many pages.
void Crear(const QString& Fichero) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(Fichero).constData(), &db), SQLITE_OK);
    Registrar_Funciones_Texto(db);
    Ejecutar(db, QStringLiteral("PRAGMA page_size = %1").arg(kPagina));
    Ejecutar(db, "CREATE TABLE BdAutores (Id INTEGER PRIMARY KEY AUTOINCREMENT, sNombre VARCHAR(50))");
    Ejecutar(db, "CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY AUTOINCREMENT, sTitulo VARCHAR(200), iAutor INTEGER)");
    Ejecutar(db, "CREATE UNIQUE INDEX BdLibros_Titulo ON BdLibros (sTitulo COLLATE TEVO_NOCASE)");
    Ejecutar(db, "BEGIN");
    for (int i = 1; i <= kAutores; ++i) Ejecutar(db, QStringLiteral("INSERT INTO BdAutores (sNombre) VALUES ('Author %1')").arg(i));
    for (int i = 1; i <= kLibros; ++i)
        Ejecutar(db, QStringLiteral("INSERT INTO BdLibros (sTitulo, iAutor) VALUES ('Título %1 %2', %3)")
                         .arg(i)
                         .arg(QString(150, QLatin1Char('x')))
                         .arg(i % kAutores + 1));
    Ejecutar(db, "COMMIT");
    sqlite3_close(db);
}

// The pages of a table's rows (its leaves), by the engine's own page list.
QList<int> Hojas(const QString& Fichero, const char* Tabla) {
    QList<int> r;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(Fichero).constData(), &db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, Tabla, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) r << sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

void Danar(const QString& Fichero, qint64 Desde, const QByteArray& Bytes) {
    QFile f(Fichero);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(Desde));
    QCOMPARE(f.write(Bytes), Bytes.size());
}

// The rows on each leaf page of a table: page number -> rows.
QMap<int, int> Filas_Por_Hoja(const QString& Fichero, const char* Tabla) {
    QMap<int, int> r;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(Fichero).constData(), &db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf'", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, Tabla, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) r.insert(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// Every row of a table as "key|values".
QStringList Filas(const QString& Fichero, const char* Tabla, const char* Columnas = "*") {
    QStringList r;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(Fichero).constData(), &db);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + Columnas + " FROM " + Tabla + " ORDER BY Id";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList v;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                v << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            r << v.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

QString Comprobar(const QString& Fichero) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(Fichero).constData(), &db);
    Registrar_Funciones_Texto(db);
    sqlite3_stmt* st = nullptr;
    QString r;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

qint64 Valor(const QString& Fichero, const char* Sql) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(Fichero).constData(), &db);
    sqlite3_stmt* st = nullptr;
    qint64 r = -1;
    if (sqlite3_prepare_v2(db, Sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The books' leaf page with the highest keys (the right-most leaf of the table's tree).
int Ultima_Hoja(const QString& Fichero) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(Fichero).constData(), &db);
    sqlite3_stmt* st = nullptr;
    int r = 0;
    // The leaves in page order are not the leaves in key order; their paths down the tree are.
    if (sqlite3_prepare_v2(db,
                           "SELECT pageno FROM dbstat WHERE name = 'BdLibros' AND pagetype = 'leaf' "
                           "ORDER BY path DESC LIMIT 1",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        r = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

const tFilasTabla* Tabla(const tResultadoReconstruccion& R, const QString& Nombre) {
    for (const tFilasTabla& t : R.Tablas)
        if (t.Tabla == Nombre) return &t;
    return nullptr;
}
}  // namespace

class tst_ReconstruirBd : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_fichero;

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_fichero = m_dir->filePath(QStringLiteral("Colecciones.db"));
        Crear(m_fichero);
    }

    void fichero_sano_no_esta_danado() {
        QVERIFY(!Bd_Sqlite_Danada(m_fichero));
        QVERIFY(!Bd_Sqlite_Danada(m_dir->filePath(QStringLiteral("missing.db"))));
    }

    // Damage of one kind each: what can be read comes back, the rest is counted.
    void reconstruccion_data() {
        QTest::addColumn<QString>("dano");
        QTest::addColumn<bool>("libros_parciales");  // some books lost, the rest saved
        QTest::addColumn<bool>("todo_salvado");
        QTest::newRow("one page of books") << "hoja" << true << false;
        QTest::newRow("the last page of books") << "ultima" << true << false;
        QTest::newRow("header overwritten") << "cabecera" << false << true;
        QTest::newRow("nothing readable") << "todo" << false << false;
    }
    void reconstruccion() {
        QFETCH(QString, dano);
        QFETCH(bool, libros_parciales);
        QFETCH(bool, todo_salvado);
        const QStringList libros = Filas(m_fichero, "BdLibros");
        const QStringList autores = Filas(m_fichero, "BdAutores");
        QCOMPARE(libros.size(), kLibros);
        if (dano == QLatin1String("hoja") || dano == QLatin1String("ultima")) {
            const QList<int> hojas = Hojas(m_fichero, "BdLibros");
            QVERIFY2(hojas.size() > 10, "the engine's page list is needed to find a page of rows");
            // The leaves in key order: the last one holds the highest keys.
            const int hoja = dano == QLatin1String("ultima") ? Ultima_Hoja(m_fichero) : hojas[hojas.size() / 2];
            Danar(m_fichero, qint64(hoja - 1) * kPagina, QByteArray(kPagina, '\xA5'));
        } else if (dano == QLatin1String("cabecera")) {
            Danar(m_fichero, 0, QByteArray(16, 'Z'));
        } else {
            Danar(m_fichero, 0, QByteArray(QFileInfo(m_fichero).size(), 'x'));
        }
        QVERIFY(Bd_Sqlite_Danada(m_fichero));
        const QByteArray danado = Leer(m_fichero);

        const tResultadoReconstruccion r = Reconstruir_Bd_Sqlite(m_fichero);
        QVERIFY2(r.Hecha, qPrintable(r.Error));
        // The damaged file is kept aside exactly as it was, and the new one is sound.
        QCOMPARE(Leer(r.Apartado), danado);
        QVERIFY(QFileInfo(r.Apartado).fileName().startsWith(QLatin1String("Colecciones.db.damaged-")));
        QCOMPARE(Comprobar(m_fichero), QStringLiteral("ok"));
        QVERIFY(!Bd_Sqlite_Danada(m_fichero));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);  // no work file left behind

        const QStringList nuevos = Filas(m_fichero, "BdLibros");
        const tFilasTabla* l = Tabla(r, QStringLiteral("BdLibros"));
        const tFilasTabla* a = Tabla(r, QStringLiteral("BdAutores"));
        QVERIFY(l && (a || dano == QLatin1String("todo")));
        const QString informe = Informe_Reconstruccion(r);
        QVERIFY(informe.contains(QDir::toNativeSeparators(m_fichero)) && informe.contains(r.Apartado));
        if (todo_salvado) {
            QCOMPARE(nuevos, libros);
            QCOMPARE(Filas(m_fichero, "BdAutores"), autores);
            QVERIFY(!r.Perdidas());
            QVERIFY(informe.contains(QLatin1String("No record has been lost.")));
        } else if (libros_parciales) {
            // Every saved row is the row it was, under its own key; the count adds up.
            QVERIFY(!nuevos.isEmpty() && nuevos.size() < kLibros);
            for (const QString& f : nuevos) QVERIFY2(libros.contains(f), qPrintable(f));
            QCOMPARE(l->Salvadas, qint64(nuevos.size()));
            QCOMPARE(l->Perdidas, qint64(kLibros - nuevos.size()));
            QCOMPARE(Filas(m_fichero, "BdAutores"), autores);
            QCOMPARE(a->Perdidas, 0);
            // In the user's words, with how many there were; the program's own tables unnamed.
            QVERIFY2(informe.contains(QStringLiteral("Books: %1 of %2 lost").arg(l->Perdidas).arg(kLibros)), qPrintable(informe));
            QVERIFY(!informe.contains(QLatin1String("BdAutores")) && !informe.contains(QLatin1String("BdLibros")));
            // The key counter goes on from the highest key the damaged file gave: a lost book's
            // key is never handed out again.
            QCOMPARE(Valor(m_fichero, "SELECT seq FROM sqlite_sequence WHERE name = 'BdLibros'"), qint64(kLibros));
            QCOMPARE(l->Maximo, qint64(kLibros));
            // The unique index is back: a saved title cannot be entered twice.
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(m_fichero).constData(), &db);
            Registrar_Funciones_Texto(db);
            const QByteArray otra = "INSERT INTO BdLibros (sTitulo) SELECT upper(sTitulo) FROM BdLibros LIMIT 1";
            QCOMPARE(sqlite3_exec(db, otra.constData(), nullptr, nullptr, nullptr), SQLITE_CONSTRAINT);
            sqlite3_close(db);
        } else {
            // Nothing could be read: the program's own empty structure, every table unaccounted.
            QVERIFY(nuevos.isEmpty());
            QCOMPARE(l->Perdidas, -1);
            QVERIFY2(informe.contains(QLatin1String("None of the records could be read")), qPrintable(informe));
            QVERIFY(!informe.contains(QLatin1String("BdLibros")));
            QVERIFY(informe.startsWith(QLatin1String("Nothing could be saved")));
            QVERIFY(r.Poco_Salvado());
            QCOMPARE(r.Tablas.size(), size_t(Tablas_Bd().size()));
        }
    }


// Damage the table walk cannot get past: SQLite's own recovery reads the file page by page, so
    // every row on a sound page comes back, under its key and unchanged; the account says when
    // little came back.
    void recuperacion_paginas_data() {
        QTest::addColumn<QString>("dano");
        QTest::addColumn<bool>("poco");
        QTest::newRow("cut to half") << "mitad" << false;
        QTest::newRow("cut to a tenth") << "decima" << true;
        QTest::newRow("a page of zeros in the middle") << "ceros" << false;
        QTest::newRow("header damaged") << "cabecera" << false;
    }
    void recuperacion_paginas() {
        QFETCH(QString, dano);
        QFETCH(bool, poco);
        // Key and title: when the damaged file's structure cannot be read the program's own
        // tables take the rows, under the same names.
        const QStringList libros = Filas(m_fichero, "BdLibros", "Id, sTitulo");
        const QMap<int, int> hojas = Filas_Por_Hoja(m_fichero, "BdLibros");
        const qint64 tamano = QFileInfo(m_fichero).size();
        const int paginas = int(tamano / kPagina);
        QVERIFY(hojas.size() > 10 && paginas > 20);
        // The rows on the pages the damage spares.
        int sanas = 0;
        if (dano == QLatin1String("mitad") || dano == QLatin1String("decima")) {
            const int quedan = dano == QLatin1String("mitad") ? paginas / 2 : paginas / 10;
            QFile f(m_fichero);
            QVERIFY(f.resize(qint64(quedan) * kPagina));
            for (auto i = hojas.cbegin(); i != hojas.cend(); ++i)
                if (i.key() <= quedan) sanas += i.value();
        } else if (dano == QLatin1String("ceros")) {
            const int pagina = hojas.keys().at(hojas.size() / 2);
            Danar(m_fichero, qint64(pagina - 1) * kPagina, QByteArray(kPagina, '\0'));
            sanas = kLibros - hojas.value(pagina);
        } else {
            // The name, the change counter and the page count of the header.
            Danar(m_fichero, 0, QByteArray(16, '\x5A'));
            Danar(m_fichero, 24, QByteArray(8, '\x5A'));
            sanas = kLibros;
        }
        QVERIFY(Bd_Sqlite_Danada(m_fichero));
        const tResultadoReconstruccion r = Reconstruir_Bd_Sqlite(m_fichero);
        QVERIFY2(r.Hecha, qPrintable(r.Error));
        QVERIFY2(r.Recuperacion.isEmpty(), qPrintable(r.Recuperacion));
        QCOMPARE(Comprobar(m_fichero), QStringLiteral("ok"));
        const QStringList nuevos = Filas(m_fichero, "BdLibros", "Id, sTitulo");
        for (const QString& f : nuevos) QVERIFY2(libros.contains(f), qPrintable(f));
        QVERIFY2(nuevos.size() >= sanas, qPrintable(QStringLiteral("%1 of %2").arg(nuevos.size()).arg(sanas)));
        const tFilasTabla* l = Tabla(r, QStringLiteral("BdLibros"));
        QVERIFY(l);
        QCOMPARE(l->Salvadas, qint64(nuevos.size()));
        QCOMPARE(r.Poco_Salvado(), poco);
        const QString informe = Informe_Reconstruccion(r);
        QCOMPARE(informe.startsWith(QLatin1String("Little could be saved")), poco);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 2);  // no work file left behind
    }

    // A file cut short whose lost part held only the program's own rows (the lists' saved layouts,
    // written after the records): every record comes back, and the account says so without
    // calling it little.
    void corte_sin_perdidas_de_registros() {
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(m_fichero).constData(), &db), SQLITE_OK);
        Ejecutar(db, "CREATE TABLE BdConfig (Id INTEGER PRIMARY KEY, sNombre VARCHAR(50), mDatos TEXT)");
        Ejecutar(db, "BEGIN");
        for (int i = 1; i <= 400; ++i)
            Ejecutar(db, QStringLiteral("INSERT INTO BdConfig (sNombre, mDatos) VALUES ('layout %1', '%2')")
                             .arg(i)
                             .arg(QString(2000, QLatin1Char('v'))));
        Ejecutar(db, "COMMIT");
        sqlite3_close(db);
        // Key and title: a cut file's own structure may not be read, and the program's tables
        // then take the rows under the same names.
        const QStringList libros = Filas(m_fichero, "BdLibros", "Id, sTitulo");
        const int paginas = int(QFileInfo(m_fichero).size() / kPagina);
        const int quedan = paginas * 3 / 10;
        QVERIFY2(Hojas(m_fichero, "BdLibros").last() <= quedan, "the books must lie before the cut");
        QVERIFY(QFile(m_fichero).resize(qint64(quedan) * kPagina));
        const tResultadoReconstruccion r = Reconstruir_Bd_Sqlite(m_fichero);
        QVERIFY2(r.Hecha, qPrintable(r.Error));
        QCOMPARE(Filas(m_fichero, "BdLibros", "Id, sTitulo"), libros);
        QVERIFY(!r.Perdidas_Registros());
        const QString informe = Informe_Reconstruccion(r);
        QVERIFY2(!informe.contains(QLatin1String("could be saved")), qPrintable(informe));
        QVERIFY2(informe.contains(QLatin1String("No record has been lost.")), qPrintable(informe));
        QVERIFY2(informe.contains(QLatin1String("saved layouts")), qPrintable(informe));
    }
};

QTEST_GUILESS_MAIN(tst_ReconstruirBd)
#include "tst_ReconstruirBd.moc"
