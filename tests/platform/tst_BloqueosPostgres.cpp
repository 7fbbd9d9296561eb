// Two users on one PostgreSQL database: record locks, changes made by the other one, and the
// database's exclusive use refused while another is connected.
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Conexion.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

// Each test plays both users in one thread: one works through the fixture's own connection or a
// session copied from it, the other through a second connection from Otra_Conexion. Conflicts
// arrive as tExcepcionBd and are told apart by code, and the record tests then check that the
// table is back in browse state. The class has no fields, so the tests share nothing through it,
// and each one skips itself when no server is available.
class tst_BloqueosPostgres : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    // Test mode sends QStandardPaths to separate folders, so the user's real files stay out of
    // these tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void registro_bloqueado_tras_reintentos() {
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tSesion s2 = p.Sesion();
        // The wait for a lock has to be bounded: a and b run in the same thread, so a cannot post
        // while b.Edit() is still waiting.
        s2.LockRetryCount = 3;
        s2.LockWaitTime = 20;
        auto bd2 = p.Otra_Conexion(s2);
        // Declared after p and bd2, so both tables are destroyed before the connections they use.
        tTabla a(p.Bd(), QStringLiteral("TblLibros")), b(*bd2, QStringLiteral("TblLibros"));
        a.TableName = b.TableName = QStringLiteral("BdLibros");
        a.Open();
        b.Open();
        a.Edit();
        int avisos = 0;
        // daFail makes Edit() give up and let the exception out to the catch below.
        b.OnEditError = [&avisos](tDataset&, const tExcepcionBd& e, tAccionError& accion) {
            ++avisos;
            QCOMPARE(e.Codigo(), CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO);
            accion = tAccionError::daFail;
        };
        try {
            b.Edit();
            QFAIL("A record locked by another user was edited");
        } catch (const tExcepcionBd& e) {
            QCOMPARE(e.Codigo(), CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO);
            QCOMPARE(e.Tabla(), QStringLiteral("BdLibros"));
        }
        // One notice despite three retries: the handler hears of the final refusal, not of each
        // attempt.
        QCOMPARE(avisos, 1);
        QCOMPARE(b.State(), dsBrowse);
        // Another record is free, and the first one once the other user posts.
        b.Next();
        b.Edit();
        b.Cancel();
        // Going back to the record needs no lock, so b can stand on it while a still holds it.
        b.First();
        a.Post();
        b.Edit();
        QCOMPARE(b.State(), dsEdit);
        b.Cancel();
    }

    void cambio_de_otro_usuario_detectado_data() {
        QTest::addColumn<bool>("borrar");
        QTest::newRow("changed") << false;
        QTest::newRow("deleted") << true;
    }
    void cambio_de_otro_usuario_detectado() {
        QFETCH(bool, borrar);
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tSesion s2 = p.Sesion();
        auto bd2 = p.Otra_Conexion(s2);
        tTabla a(p.Bd(), QStringLiteral("TblLibros"));
        a.TableName = QStringLiteral("BdLibros");
        a.Open();  // the user sees "Uno"
        // The row changes after a has read it and with no lock held, so only a comparison with the
        // stored row can reveal it.
        bd2->Ejecutar_Sql(borrar ? QStringLiteral("DELETE FROM BdLibros WHERE Id = 1")
                                 : QStringLiteral("UPDATE BdLibros SET VecesVista = 9 WHERE Id = 1"));
        int codigo = 0;
        try {
            a.Edit();
        } catch (const tExcepcionBd& e) {
            codigo = e.Codigo();
        }
        QCOMPARE(codigo, CodigosErrorBd::ERROR_REGISTRO_CAMBIADO);
        QCOMPARE(a.State(), dsBrowse);
        // After a refresh the record can be edited (when it is still there).
        a.Refresh();
        if (!borrar) {
            a.Edit();
            // The 9 written by the other user shows that Refresh() brought in the new row.
            QCOMPARE(a.FieldByName(QStringLiteral("VecesVista")).AsInteger(), 9);
            a.Cancel();
        } else {
            QVERIFY(a.FieldByName(QStringLiteral("Id")).AsInteger() != 1);
        }
    }

    // Exclusive use is granted alone and refused while another user is connected, whoever asks:
    // the server shows a user who is not its superuser little of other users' sessions.
    void uso_exclusivo_data() {
        QTest::addColumn<bool>("superusuario");
        QTest::newRow("the server's superuser") << true;
        QTest::newRow("users who are not") << false;
    }
    void uso_exclusivo() {
        QFETCH(bool, superusuario);
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tSesion s1 = p.Sesion(), s2 = p.Sesion();
        // Roles belong to the whole server, not to one database, so a random suffix keeps runs
        // from clashing over names.
        const QString sufijo = QString::number(QRandomGenerator::global()->generate());
        QStringList roles;
        // Runs on every way out, including a failed check, which returns early. By then a and b,
        // declared later, are already gone, and the fixture's connection may need reopening
        // because the test closes it.
        const auto quitar = qScopeGuard([&] {
            try {
                if (!p.Bd().Connected()) p.Bd().Open();
                for (const QString& r : roles) {
                    p.Bd().Conexion().Valor(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                                           "WHERE usename = ?"),
                                            {r});
                    p.Bd().Ejecutar_Sql(QStringLiteral("DROP ROLE IF EXISTS %1").arg(r));
                }
            } catch (...) {
            }
        });
        if (!superusuario) {
            for (tSesion* s : {&s1, &s2}) {
                const QString r = QStringLiteral("tevo_exclusivo_%1_%2").arg(roles.size()).arg(sufijo);
                p.Bd().Ejecutar_Sql(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'clave'").arg(r));
                // Noted only once created; the list's size also numbers the names, 0 and then 1.
                roles << r;
                s->RemoteUser = r;
                s->RemotePassword = QStringLiteral("clave");
            }
        }
        auto a = p.Otra_Conexion(s1);
        const auto en_uso = [&] {
            try {
                a->Abrir_Exclusivo();
            } catch (const tExcepcionBd& e) {
                return e.Codigo() == CodigosErrorBd::ERROR_BD_EN_USO;
            }
            return false;
        };
        // the fixture's own session is there, then only this one
        QVERIFY(en_uso());
        p.Bd().Close();
        // Polled because the server may take a moment to drop a session after its client
        // disconnects; every poll is a new attempt to open.
        QTRY_VERIFY(!en_uso());
        auto b = p.Otra_Conexion(s2);
        QVERIFY(en_uso());
        b.reset();
        QTRY_VERIFY(!en_uso());
    }
};

QTEST_GUILESS_MAIN(tst_BloqueosPostgres)
#include "tst_BloqueosPostgres.moc"
