// Removing the sample records on both engines: the user's rows and every sample row they refer
// to stay, the basic lists stay whole (even when an older database marked them as samples),
// and the rest of the samples go, rows that refer to each other included.
#include "data/EstructuraBd.h"
#include "data/RegistrosPrueba.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dialecto.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

namespace {
qint64 Valor(tBaseDatos& Bd, const QString& Sql) {
    return Bd.Conexion().Valor(Dialecto::Traducir(Sql, Bd.Motor()).Sql).toLongLong();
}
qint64 Insertar(tBaseDatos& Bd, const QString& Sql) {
    Bd.Ejecutar_Sql(Sql);
    return Valor(Bd, QStringLiteral("select max(Id) from %1").arg(Sql.section(QLatin1Char(' '), 2, 2)));
}
}  // namespace

class tst_RegistrosPrueba : public QObject {
    Q_OBJECT

    struct tClaves {
        qint64 Ingles, Frances, AutorUsado, AutorMuestra, Editorial, Materia, MateriaSola, Tema, Salon, Estante,
            LibroMuestra, LibroPrestado, PrestamoMuestra, LibroUsuario, LibroNulo, PrestamoUsuario;
    };

    // An older database: every list row, the basic ones included, marked as a sample.
    static tClaves Llenar(tBaseDatos& Bd) {
        tClaves k{};
        auto I = [&](const QString& s) { return Insertar(Bd, s); };
        k.Ingles = I(QStringLiteral("insert into BdIdiomas (sNombre, fPrueba) values ('English', True)"));
        k.Frances = I(QStringLiteral("insert into BdIdiomas (sNombre, fPrueba) values ('French', True)"));
        k.AutorUsado = I(QStringLiteral("insert into BdAgenda (pFuncion, sNombre, fPrueba) values (9, 'Used author', True)"));
        k.AutorMuestra = I(QStringLiteral("insert into BdAgenda (pFuncion, sNombre, fPrueba) values (9, 'Sample author', True)"));
        k.Editorial = I(QStringLiteral("insert into BdAgenda (pFuncion, sNombre, fPrueba) values (6, 'Unused press', True)"));
        k.Materia = I(QStringLiteral("insert into BdMaterias (sNombre, fPrueba) values ('History', True)"));
        k.MateriaSola = I(QStringLiteral("insert into BdMaterias (sNombre, fPrueba) values ('Science', True)"));
        k.Tema = I(QStringLiteral("insert into BdTemas (sNombre, pMateria, fPrueba) values ('Middle Ages', %1, True)")
                       .arg(k.Materia));
        k.Salon = I(QStringLiteral("insert into BdUbicaciones (sNombre, fPrueba) values ('Living room', True)"));
        k.Estante = I(QStringLiteral("insert into BdUbicaciones (sNombre, pPadre, fPrueba) values ('Shelf', %1, True)")
                          .arg(k.Salon));
        k.LibroMuestra = I(QStringLiteral("insert into BdLibros (sTitulo, pAutor, pIdioma, fPrueba) "
                                          "values ('Sample book', %1, %2, True)")
                               .arg(k.AutorMuestra).arg(k.Frances));
        k.PrestamoMuestra = I(QStringLiteral("insert into BdPrestamos (pFuncion, pRegistro, sNombre, fPrueba) "
                                             "values (1, %1, 'Sample book', True)")
                                  .arg(k.LibroMuestra));
        Bd.Ejecutar_Sql(QStringLiteral("update BdLibros set pPrestamo = %1 where Id = %2").arg(k.PrestamoMuestra).arg(k.LibroMuestra));
        k.LibroPrestado = I(QStringLiteral("insert into BdLibros (sTitulo, fPrueba) values ('Sample lent by me', True)"));
        k.LibroUsuario = I(QStringLiteral("insert into BdLibros (sTitulo, pAutor, pIdioma, pTema, pMateria, pUbicacion, "
                                          "fPrueba) values ('My book', %1, %2, %3, %4, %5, False)")
                               .arg(k.AutorUsado).arg(k.Ingles).arg(k.Tema).arg(k.Materia).arg(k.Estante));
        // Rows written by older copies leave the flag empty: they are the user's too.
        k.LibroNulo = I(QStringLiteral("insert into BdLibros (sTitulo, pAutor) values ('Mine, no flag', %1)").arg(k.AutorUsado));
        k.PrestamoUsuario = I(QStringLiteral("insert into BdPrestamos (pFuncion, pRegistro, sNombre, fPrueba) "
                                             "values (1, %1, 'Sample lent by me', False)")
                                  .arg(k.LibroPrestado));
        return k;
    }

    static bool Existe(tBaseDatos& Bd, const char* Tabla, qint64 Id) {
        return Valor(Bd, QStringLiteral("select count(*) from %1 where Id = %2").arg(QLatin1String(Tabla)).arg(Id)) == 1;
    }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void borrar_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void borrar() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tBaseDatos& Bd = p.Bd();
        for (const QString& s : Sentencias_Crear_Bd(motor == QLatin1String("sqlite") ? MotorBd::SQLite : MotorBd::PostgreSQL))
            Bd.Conexion().Ejecutar(s);
        const tClaves k = Llenar(Bd);
        // A sample album that keeps its place for a song of the user's added to it: it loses its
        // two sample songs, and its song count follows. A sample album with its sample song goes
        // whole. An album of the user's whose count differs from its songs (songs added by
        // another route) keeps its count.
        auto I = [&](const QString& S) { return Insertar(Bd, S); };
        const qint64 album = I(QStringLiteral("insert into BdMusica (sTitulo, NumCanciones, fPrueba) values ('Sample album', 3, True)"));
        for (const char* c : {"One", "Two"})
            I(QStringLiteral("insert into BdMusicaCanciones (pAlbum, sTitulo, fPrueba) values (%1, '%2', True)").arg(album).arg(QLatin1String(c)));
        I(QStringLiteral("insert into BdMusicaCanciones (pAlbum, sTitulo, fPrueba) values (%1, 'Mine', False)").arg(album));
        const qint64 solo = I(QStringLiteral("insert into BdMusica (sTitulo, NumCanciones, fPrueba) values ('Lone sample', 1, True)"));
        I(QStringLiteral("insert into BdMusicaCanciones (pAlbum, sTitulo, fPrueba) values (%1, 'Lone', True)").arg(solo));
        const qint64 mio = I(QStringLiteral("insert into BdMusica (sTitulo, NumCanciones, fPrueba) values ('My album', 0, False)"));
        I(QStringLiteral("insert into BdMusicaCanciones (pAlbum, sTitulo) values (%1, 'Another route')").arg(mio));

        // The question's counts: nothing is changed by asking.
        const QVector<trTablaPrueba> plan = Registros_Prueba_A_Borrar(Bd);
        QMap<QString, qint64> cuenta;
        for (const trTablaPrueba& t : plan) cuenta[t.Tabla] = t.Filas;
        QMap<QString, qint64> esperada{{QStringLiteral("BdAgenda"), 2}, {QStringLiteral("BdMaterias"), 1},
                                       {QStringLiteral("BdLibros"), 1}, {QStringLiteral("BdPrestamos"), 1},
                                       {QStringLiteral("BdMusica"), 1}, {QStringLiteral("BdMusicaCanciones"), 3}};
        QCOMPARE(cuenta, esperada);
        QCOMPARE(Valor(Bd, QStringLiteral("select count(*) from BdIdiomas where fPrueba = True")), 2);
        QCOMPARE(Valor(Bd, QStringLiteral("select count(*) from BdLibros")), 4);

        const QVector<trTablaPrueba> hecho = Borrar_Registros_Prueba(Bd);
        QCOMPARE(hecho.size(), plan.size());
        // Gone: the unused samples, and the sample book with its own sample loan.
        QVERIFY(!Existe(Bd, "BdAgenda", k.AutorMuestra));
        QVERIFY(!Existe(Bd, "BdAgenda", k.Editorial));
        QVERIFY(!Existe(Bd, "BdMaterias", k.MateriaSola));
        QVERIFY(!Existe(Bd, "BdLibros", k.LibroMuestra));
        QVERIFY(!Existe(Bd, "BdPrestamos", k.PrestamoMuestra));
        // Kept: the user's rows, every value they point to (through a chain: the shelf keeps its
        // room), the sample book the user's loan names, and the basic lists whole.
        for (qint64 id : {k.LibroUsuario, k.LibroNulo, k.LibroPrestado}) QVERIFY(Existe(Bd, "BdLibros", id));
        QVERIFY(Existe(Bd, "BdPrestamos", k.PrestamoUsuario));
        QVERIFY(Existe(Bd, "BdAgenda", k.AutorUsado));
        QVERIFY(Existe(Bd, "BdTemas", k.Tema));
        QVERIFY(Existe(Bd, "BdMaterias", k.Materia));
        QVERIFY(Existe(Bd, "BdUbicaciones", k.Estante));
        QVERIFY(Existe(Bd, "BdUbicaciones", k.Salon));
        QVERIFY(Existe(Bd, "BdIdiomas", k.Ingles));
        QVERIFY(Existe(Bd, "BdIdiomas", k.Frances));
        QVERIFY(!Existe(Bd, "BdMusica", solo));
        QCOMPARE(Valor(Bd, QStringLiteral("select NumCanciones from BdMusica where Id = %1").arg(album)), 1);
        QCOMPARE(Valor(Bd, QStringLiteral("select NumCanciones from BdMusica where Id = %1").arg(mio)), 0);
        // What stays is ordinary now: a second run finds nothing to delete.
        QVERIFY(Registros_Prueba_A_Borrar(Bd).isEmpty());
        QVERIFY(Borrar_Registros_Prueba(Bd).isEmpty());
        QCOMPARE(Valor(Bd, QStringLiteral("select count(*) from BdLibros")), 3);
    }
};

QTEST_GUILESS_MAIN(tst_RegistrosPrueba)
#include "tst_RegistrosPrueba.moc"
