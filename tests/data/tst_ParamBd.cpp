// A dataset's state kept around modal work: what the work changes comes back after it, also
// when the work throws, on SQLite and on the test PostgreSQL server.
#include "data/ParamBd.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>
#include <stdexcept>

namespace {
// BdLibros: Id 1..8, n = Id, every even one marked visto.
void Crear_Libros(tBaseDatos& Bd) {
    const tMotor m = Bd.Motor();
    // Column types are spelled per engine by Dialecto, so one statement serves both servers. The
    // key is left out of the inserts below: the engine numbers the rows in insertion order, which
    // is what makes Id equal n.
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, n %3, fVisto %4)")
                        .arg(Dialecto::Tipo_Sql(tTipoCampo::AutoInc, 0, m), Dialecto::Tipo_Sql(tTipoCampo::String, 40, m),
                             Dialecto::Tipo_Sql(tTipoCampo::Integer, 0, m), Dialecto::Tipo_Sql(tTipoCampo::Boolean, 0, m)));
    for (int i = 1; i <= 8; ++i)
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n, fVisto) VALUES (?, ?, ?)"),
                        {QStringLiteral("Libro %1").arg(i), i, i % 2 == 0});
}

// Counts the events that reach the test's own handlers, and in Ajenos those that reach the work's.
// The handlers hold a pointer to this object, so a copy of it is a frozen snapshot that no later
// event changes.
struct tContadores {
    int Open = 0, Post = 0, Delete = 0, Scroll = 0, Ajenos = 0;
    void Enganchar(tDataset& D) {
        D.AfterOpen = [this](tDataset&) { ++Open; };
        D.AfterPost = [this](tDataset&) { ++Post; };
        D.AfterDelete = [this](tDataset&) { ++Delete; };
        D.AfterScroll = [this](tDataset&) { ++Scroll; };
    }
    // What the work puts in their place.
    void Sustituir(tDataset& D) {
        D.AfterOpen = D.AfterPost = D.AfterDelete = D.AfterScroll = [this](tDataset&) { ++Ajenos; };
    }
};

// The modal work: changes everything that is kept, leaves an edit unposted and a disabling
// undone, then ends or throws.
void Trabajo(tDataset& D, tContadores& C, bool Lanza) {
    // The handlers are swapped first, so the events raised by the rest of the work land in Ajenos
    // and leave the test's own counts alone.
    C.Sustituir(D);
    D.DisableControls();
    D.SetFiltered(false);
    // No row has n above 100, so this text left behind would give an empty dataset as soon as
    // filtering is on again.
    D.SetFilter(QStringLiteral("n > 100"));
    // Range and index exist on tables and SQL on queries; the casts let one piece of work disturb
    // either kind.
    if (auto* t = dynamic_cast<tTabla*>(&D)) {
        t->CancelRange();
        t->IndexFieldNames = QStringLiteral("sTitulo");
    }
    if (auto* q = dynamic_cast<tQuery*>(&D)) {
        // Closed before its text changes, so the Open below runs the new SQL, which gives one row.
        q->Close();
        q->SQL = QStringList{QStringLiteral("select * from BdLibros where n = 1")};
    }
    D.Open();
    // Moves the cursor off the row the test located: a table now ends on n = 8, the query on its
    // single row n = 1.
    D.Last();
    D.Edit();
    D.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("cambiado"));
    // Thrown last, so both endings leave the dataset equally disturbed.
    if (Lanza) throw std::runtime_error("the work failed");
}
}  // namespace

class tst_ParamBd : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // Sends the standard paths to test locations, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void estado_restaurado_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("clase");
        QTest::addColumn<bool>("lanza");
        // Two engines, two dataset classes and two endings give eight cases, named like "sqlite
        // tabla lanza".
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
            for (const QString& clase : {QStringLiteral("tabla"), QStringLiteral("query")})
                for (bool lanza : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(motor, clase, lanza ? "lanza" : "termina")))
                        << motor << clase << lanza;
    }
    void estado_restaurado() {
        QFETCH(QString, motor);
        QFETCH(QString, clase);
        QFETCH(bool, lanza);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Libros(p.Bd());
        // Declared after the database holder, so the dataset is destroyed before the database it
        // uses.
        std::unique_ptr<tDataset> d;
        const QStringList sql = {QStringLiteral("select * from BdLibros"), QStringLiteral("where n >= 2"),
                                 QStringLiteral("order by n desc")};
        if (clase == QLatin1String("tabla")) {
            auto t = std::make_unique<tTabla>(p.Bd(), QStringLiteral("TblLibros"));
            t->TableName = QStringLiteral("BdLibros");
            t->IndexFieldNames = QStringLiteral("n");
            // The bounds apply to the index field set just above, so they keep n from 2 to 7.
            t->SetRange(2, 7);
            d = std::move(t);
        } else {
            auto q = std::make_unique<tQuery>(p.Bd(), QStringLiteral("QryLibros"));
            q->SQL = sql;
            // The query is edited, posted and deleted from further down, so it asks for an
            // updatable result.
            q->RequestLive = true;
            d = std::move(q);
        }
        tContadores c;
        c.Enganchar(*d);
        d->SetFilter(QStringLiteral("fVisto = True"));
        d->SetFiltered(true);
        d->Open();
        // The cursor rests in the middle, second of 2 4 6 or third of 8 6 4 2, so a restore that
        // merely went to the first or last row would be noticed.
        QVERIFY(d->Locate(QStringLiteral("n"), {4}));
        // Tables: 2 4 6 in range 2..7; query: 8 6 4 2.
        const int filas = clase == QLatin1String("tabla") ? 3 : 4;
        QCOMPARE(d->RecordCount(), filas);
        const int recno = int(d->RecNo());
        const tContadores antes = c;

        // When the work ends, Restaurar is called by hand. When it throws, that call is skipped
        // and the destructor of guardado has to restore while the stack unwinds, before the catch
        // body runs.
        try {
            tParamBd guardado(*d);
            Trabajo(*d, c, lanza);
            guardado.Restaurar();
            QVERIFY(!lanza);
        } catch (const std::runtime_error&) {
            QVERIFY(lanza);
        }

        QVERIFY(d->Active());
        QCOMPARE(d->State(), dsBrowse);
        QVERIFY(d->Filtered());
        QCOMPARE(d->Filter(), QStringLiteral("fVisto = True"));
        QVERIFY(!d->ControlsDisabled());
        if (auto* t = dynamic_cast<tTabla*>(d.get())) {
            QVERIFY(t->RangeActive());
            QCOMPARE(t->RangeStart().toInt(), 2);
            QCOMPARE(t->RangeEnd().toInt(), 7);
            QCOMPARE(t->IndexFieldNames, QStringLiteral("n"));
        } else {
            QCOMPARE(static_cast<tQuery*>(d.get())->SQL, sql);
        }
        QCOMPARE(d->RecordCount(), filas);
        // Position and record are checked separately: the same number under another order or
        // filter would be another book.
        QCOMPARE(d->RecNo(), recno);
        QCOMPARE(d->FieldByName(QStringLiteral("n")).AsInteger(), 4);
        // The work's unposted edit was dropped, not posted.
        QCOMPARE(p.Bd().Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdLibros WHERE sTitulo = 'cambiado'")).toInt(), 0);

        // The restore called the kept AfterScroll; from now on the kept handlers answer, not the work's.
        QVERIFY(c.Scroll > antes.Scroll);
        // Read after the restore, so the counts from here on show which handlers are now attached.
        const int ajenos = c.Ajenos, scroll = c.Scroll;
        // Leaves n = 4 for n = 2 in the table or n = 8 in the query: one move, one scroll event.
        d->First();
        QCOMPARE(c.Scroll, scroll + 1);
        d->Edit();
        d->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("otro"));
        d->Post();
        // One post in all since the snapshot, so the restore did not post the abandoned edit
        // through the kept handler either.
        QCOMPARE(c.Post, antes.Post + 1);
        d->Delete();
        QCOMPARE(c.Delete, antes.Delete + 1);
        d->Close();
        d->Open();
        // The reopening just above counts once. For the query one more is expected, from the
        // restore opening it again with its own SQL; for the table the restore raises none.
        QCOMPARE(c.Open, antes.Open + 1 + (clase == QLatin1String("query") ? 1 : 0));
        QCOMPARE(c.Ajenos, ajenos);
    }

    // A dataset closed at the save is closed again, whatever the work opened.
    void cerrado_sigue_cerrado_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("lanza");
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")})
            for (bool lanza : {false, true})
                QTest::newRow(qPrintable(motor + (lanza ? " lanza" : " termina"))) << motor << lanza;
    }
    void cerrado_sigue_cerrado() {
        QFETCH(QString, motor);
        QFETCH(bool, lanza);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Libros(p.Bd());
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        tContadores c;
        c.Enganchar(t);
        try {
            // Restaurar is not called here, so the destructor does the restoring in both endings.
            tParamBd guardado(t);
            Trabajo(t, c, lanza);
        } catch (const std::runtime_error&) {
            QVERIFY(lanza);
        }
        QVERIFY(!t.Active());
        QVERIFY(!t.Filtered());
        QVERIFY(t.Filter().isEmpty());
        QVERIFY(!t.RangeActive());
        QVERIFY(t.IndexFieldNames.isEmpty());
        QVERIFY(!t.ControlsDisabled());
        t.Open();
        // All eight rows appear, so neither filter nor range is left over. The single counted
        // opening is this one: the work's went to Ajenos.
        QCOMPARE(t.RecordCount(), 8);
        QCOMPARE(c.Open, 1);
    }

    // A record saved from another dataset changes nothing; a restore applies its state once.
    void otro_dataset_no_cambia() {
        tBdPrueba p(QStringLiteral("sqlite"));
        Crear_Libros(p.Bd());
        // Both datasets read the same table, so the dataset itself is what tells the saved record
        // apart.
        tTabla a(p.Bd(), QStringLiteral("TblA")), b(p.Bd(), QStringLiteral("TblB"));
        a.TableName = b.TableName = QStringLiteral("BdLibros");
        trParamBd r;
        Guardar_Param_Bd(&a, r);
        b.SetFilter(QStringLiteral("n = 1"));
        b.SetFiltered(true);
        b.Open();
        // The record holds the state of a closed, unfiltered dataset; applied to b it would close
        // it and drop its filter.
        Restaurar_Param_Bd(b, r);
        QVERIFY(b.Active());
        QVERIFY(b.Filtered());
        QCOMPARE(b.RecordCount(), 1);
        // Saving from null leaves the record without a dataset, and restoring from it must leave b
        // open too.
        Guardar_Param_Bd(nullptr, r);
        QVERIFY(!r.Dataset);
        Restaurar_Param_Bd(b, r);
        QVERIFY(b.Active());
    }

    // Controls disabled by the caller before the save stay disabled after the restore.
    void controles_desactivados_antes() {
        tBdPrueba p(QStringLiteral("sqlite"));
        Crear_Libros(p.Bd());
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        // Disabled once here and enabled once at the end: if the guard left a disabling of its own
        // behind, that single call would not be enough.
        t.DisableControls();
        {
            tParamBd guardado(t);
            t.Open();
        }
        QVERIFY(t.ControlsDisabled());
        t.EnableControls();
        QVERIFY(!t.ControlsDisabled());
    }
};

QTEST_MAIN(tst_ParamBd)
#include "tst_ParamBd.moc"
