// Two users on one PostgreSQL database: record locks and changes made by the other one.
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

class tst_BloqueosPostgres : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void registro_bloqueado_tras_reintentos() {
        tBdPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tSesion s2 = p.Sesion();
        s2.LockRetryCount = 3;
        s2.LockWaitTime = 20;
        auto bd2 = p.Otra_Conexion(s2);
        tTabla a(p.Bd(), QStringLiteral("TblLibros")), b(*bd2, QStringLiteral("TblLibros"));
        a.TableName = b.TableName = QStringLiteral("BdLibros");
        a.Open();
        b.Open();
        a.Edit();
        int avisos = 0;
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
        QCOMPARE(avisos, 1);
        QCOMPARE(b.State(), dsBrowse);
        // Another record is free, and the first one once the other user posts.
        b.Next();
        b.Edit();
        b.Cancel();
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
            QCOMPARE(a.FieldByName(QStringLiteral("VecesVista")).AsInteger(), 9);
            a.Cancel();
        } else {
            QVERIFY(a.FieldByName(QStringLiteral("Id")).AsInteger() != 1);
        }
    }
};

QTEST_GUILESS_MAIN(tst_BloqueosPostgres)
#include "tst_BloqueosPostgres.moc"
