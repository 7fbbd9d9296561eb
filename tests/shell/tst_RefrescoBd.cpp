// Refreshing a dataset on its record and carrying a record posted or deleted through a live
// twin into the canned browse result, on SQLite and on the test PostgreSQL server.
#include "data/NombreTipoCampo.h"
#include "data/RefrescoBd.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// BdLibros: Id 1..6, n = Id * 10.
void Crear_Libros(tBaseDatos& Bd) {
    // The column types come from the dialect of the engine under test, so one CREATE TABLE text
    // serves both; only sTitulo passes a length, 40.
    const tMotor m = Bd.Motor();
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, n %3, mNotas %4, Precio %5)")
                        .arg(Dialecto::Tipo_Sql(tTipoCampo::AutoInc, 0, m), Dialecto::Tipo_Sql(tTipoCampo::String, 40, m),
                             Dialecto::Tipo_Sql(tTipoCampo::Integer, 0, m), Dialecto::Tipo_Sql(tTipoCampo::Memo, 0, m),
                             Dialecto::Tipo_Sql(tTipoCampo::Currency, 0, m)));
    // The keys are generated in insertion order, so book 3 gets Id 3 and n = 30. The tests count
    // on this pairing when they locate by n and compare titles.
    for (int i = 1; i <= 6; ++i)
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES (?, ?)"),
                        {QStringLiteral("Libro %1").arg(i), i * 10});
}

// Walks the whole dataset in its own order and then returns to the record it started on, so a test
// can look at the list between steps without moving it.
QStringList Titulos(tDataset& D) {
    // Looking does not count as the user's scrolling.
    const tDataset::tEvento desplazado = std::move(D.AfterScroll);
    // A moved-from handler is not guaranteed to be empty, so it is cleared explicitly before the
    // walk.
    D.AfterScroll = nullptr;
    QStringList r;
    const auto marca = D.GetBookmark();
    for (D.First(); !D.Eof(); D.Next()) r << D.FieldByName(QStringLiteral("sTitulo")).AsString();
    // The return to the bookmark comes before the handler is put back; the other way round, this
    // move could reach the scroll counter of replicar.
    D.GotoBookmark(marca);
    D.AfterScroll = desplazado;
    return r;
}

// Shared by the _data slots: each test runs once per row and fetches the engine name from the
// "motor" column.
void Motores() {
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}
}  // namespace

// Every test creates its own BdLibros through Crear_Libros, so record counts start from six and no
// slot depends on another having run.
class tst_RefrescoBd : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        // Qt's test mode redirects the standard paths, which keeps the user's own settings and
        // data out of the run.
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    // What the twin posts or deletes reaches the browse result without the browse query being
    // run again: a row added behind both by another user stays invisible until a refresh.
    void replicar_data() { Motores(); }
    void replicar() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        // Without its database the row is skipped rather than failed; QSKIP also leaves the
        // function, so nothing below runs without a connection.
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Libros(p.Bd());
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by n")};
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL = lista.SQL;
        // RequestLive is set before Open; the two checks after opening confirm that only the twin
        // is live, which the patching below depends on.
        vivo.RequestLive = true;
        lista.Open();
        vivo.Open();
        QVERIFY(!Resultado_Vivo(lista));
        QVERIFY(Resultado_Vivo(vivo));
        int desplazamientos = 0;
        lista.AfterScroll = [&](tDataset&) { ++desplazamientos; };
        // Inserted once both queries are open. With n = 5 it would sort ahead of "Libro 1", so any
        // rerun of the browse query would show up in the title comparisons.
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES ('Ajeno', 5)"));

        // An edit.
        QVERIFY(vivo.Locate(QStringLiteral("n"), {30}));
        // The key is kept in a variable because the deletion further down needs it after the twin
        // has lost the record.
        const qint64 id3 = vivo.FieldByName(QStringLiteral("Id")).AsInteger();
        vivo.Edit();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Libro 3, corregido"));
        vivo.Post();
        Replicar_Registro_Queries_Similares(vivo, lista, QStringLiteral("Id"), id3);
        QCOMPARE(Titulos(lista), (QStringList{"Libro 1", "Libro 2", "Libro 3, corregido", "Libro 4", "Libro 5", "Libro 6"}));
        // Titulos must have given the handler back; otherwise the later count of zero scrolls
        // would prove nothing.
        QVERIFY(lista.AfterScroll);

        // A new record.
        vivo.Append();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Libro 7"));
        vivo.FieldByName(QStringLiteral("n")).SetValue(70);
        vivo.Post();
        // The engine generates the key, so it is asked for rather than assumed: "Ajeno" already
        // took 7, and "Libro 7" gets 8.
        const qint64 id7 = vivo.Ultima_Clave_Insertada().toLongLong();
        QVERIFY(id7 > 0);
        Replicar_Registro_Queries_Similares(vivo, lista, QStringLiteral("Id"), id7);
        QVERIFY(Titulos(lista).contains(QStringLiteral("Libro 7")));
        QVERIFY(!Titulos(lista).contains(QStringLiteral("Ajeno")));

        // A deletion: the twin no longer has the record, the list drops it.
        QVERIFY(vivo.Locate(QStringLiteral("Id"), {id3}));
        vivo.Delete();
        Replicar_Registro_Queries_Similares(vivo, lista, QStringLiteral("Id"), id3);
        QVERIFY(!Titulos(lista).contains(QStringLiteral("Libro 3, corregido")));
        // Six books plus "Libro 7" minus "Libro 3" gives 6; with "Ajeno" it would be 7.
        QCOMPARE(lista.RecordCount(), 6);
        // Three replications have moved through the list by now, and none may be reported as a
        // scroll.
        QCOMPARE(desplazamientos, 0);

        // A refresh on a record runs the query again and lands on the key.
        Refrescar_Bd_Id(lista, QStringLiteral("Id"), id7, true);
        QVERIFY(Titulos(lista).contains(QStringLiteral("Ajeno")));
        QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), id7);
        // The refresh reports its landing exactly once, however many moves it makes inside.
        QCOMPARE(desplazamientos, 1);
        QVERIFY(!lista.ControlsDisabled());
    }

    // A key neither the source nor the target has: the warning, and nothing changes.
    void replicar_clave_desconocida_data() { Motores(); }
    void replicar_clave_desconocida() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Libros(p.Bd());
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by n")};
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL = lista.SQL;
        vivo.RequestLive = true;
        lista.Open();
        vivo.Open();
        const QStringList antes = Titulos(lista);
        QString aviso;
        // The answer is set up before the call because the warning is modal. The text is read
        // before the click closes the box, and an empty text fails the check below.
        Responder_Modal([&](QWidget* w) {
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("LblMensaje"))) aviso = l->text();
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnAceptar"))) b->click();
        });
        Replicar_Registro_Queries_Similares(vivo, lista, QStringLiteral("Id"), 999);
        QVERIFY2(aviso.contains(QLatin1String("not found")), qPrintable(aviso));
        QCOMPARE(Titulos(lista), antes);
    }

    // A live target is read again rather than patched; key -1 keeps the current record, and a
    // dataset without the key field refreshes without moving.
    void refrescar_data() { Motores(); }
    void refrescar() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Libros(p.Bd());
        tTabla tabla(p.Bd(), QStringLiteral("TblLibros"));
        tabla.TableName = QStringLiteral("BdLibros");
        tabla.IndexFieldNames = QStringLiteral("n");
        tabla.Open();
        QVERIFY(tabla.Locate(QStringLiteral("n"), {40}));
        // With n = 1 this row sorts first and pushes n = 40 from fourth to fifth place. A refresh
        // that kept the row number instead of the key would land on 30.
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES ('Primero', 1)"));
        Refrescar_Bd(tabla, QStringLiteral("Id"));
        QCOMPARE(tabla.RecordCount(), 7);
        QCOMPARE(tabla.FieldByName(QStringLiteral("n")).AsInteger(), 40);

        tQuery sin_clave(p.Bd(), QStringLiteral("QrySinClave"));
        // Id is left out of the select, so the refresh below has no key field to search by.
        sin_clave.SQL = QStringList{QStringLiteral("select sTitulo, n from BdLibros order by n")};
        sin_clave.Open();
        sin_clave.Last();
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES ('Ultimo', 99)"));
        Refrescar_Bd_Id(sin_clave, QStringLiteral("Id"), -1, false);
        QCOMPARE(sin_clave.RecordCount(), 8);

        // The live twin as the replication target: refreshed, so the other user's row shows.
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by n")};
        vivo.RequestLive = true;
        vivo.Open();
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, n) VALUES ('Otro', 98)"));
        // The target is live, so it is reopened on key 2 instead of patched. Three rows added to
        // the original six make 9, and the twin moves off "Primero", its first record.
        Replicar_Registro_Queries_Similares(tabla, vivo, QStringLiteral("Id"), 2);
        QCOMPARE(vivo.RecordCount(), 9);
        QCOMPARE(vivo.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
    }

    void nombre_tipo_campo_data() { Motores(); }
    void nombre_tipo_campo() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Libros(p.Bd());
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        t.Open();
        // These names come from the field types read back from the engine, so each column created
        // through the dialect must return as the same logical type.
        QCOMPARE(Nombre_Tipo_Campo(t.FieldByName(QStringLiteral("sTitulo"))), QStringLiteral("String"));
        QCOMPARE(Nombre_Tipo_Campo(t.FieldByName(QStringLiteral("n"))), QStringLiteral("Integer"));
        QCOMPARE(Nombre_Tipo_Campo(t.FieldByName(QStringLiteral("mNotas"))), QStringLiteral("Memo"));
        QCOMPARE(Nombre_Tipo_Campo(t.FieldByName(QStringLiteral("Precio"))), QStringLiteral("Currency"));
        // The overload taking a type needs no column, which covers types BdLibros does not have.
        QCOMPARE(Nombre_Tipo_Campo(tTipoCampo::DateTime), QStringLiteral("Date and Time"));
        QCOMPARE(Nombre_Tipo_Campo(tTipoCampo::Desconocido), QStringLiteral("Unknown"));
    }
};

// The message boxes need a QApplication, which QTEST_MAIN creates when Qt Widgets is in use.
QTEST_MAIN(tst_RefrescoBd)
#include "tst_RefrescoBd.moc"
