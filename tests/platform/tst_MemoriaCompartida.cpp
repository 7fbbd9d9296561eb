// The single-instance guard within one process: first and later holder of a name, wake-up.
#include "platform/system/MemoriaCompartida.h"

#include <QLocalSocket>
#include <QtTest>

namespace {
// Stands in for the program's main object: counts the wake-up events it receives and passes other
// events on to QObject.
struct tReceptor : QObject {
    int despertares = 0;
    bool event(QEvent* e) override {
        if (int(e->type()) == MENSAJE_ACTIVAR_INSTANCIA) {
            ++despertares;
            return true;
        }
        return QObject::event(e);
    }
};
}  // namespace

class tst_MemoriaCompartida : public QObject {
    Q_OBJECT
    QTemporaryDir runtime;

   private Q_SLOTS:
    void initTestCase() {
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set before a guard is created, because mensaje_ajeno_ignorado looks for the guard's
        // socket in this folder. The folder is first limited to its owner, as Qt expects of a
        // runtime folder.
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }

    void primera_y_segunda() {
        tReceptor primero;
        tSharedMem a(&primero, QStringLiteral("Prueba instancia"));
        QVERIFY(!a.Existia);
        QVERIFY(!a.Activar_Instancia_Previa());  // the first instance wakes nobody

        tSharedMem b(nullptr, QStringLiteral("Prueba instancia"));
        QVERIFY(b.Existia);
        QVERIFY(b.Activar_Instancia_Previa());
        // The wake-up arrives through the event loop, which this macro keeps running until the
        // count is 1 or its time runs out.
        QTRY_COMPARE(primero.despertares, 1);

        tSharedMem otro(nullptr, QStringLiteral("Otro programa"));
        QVERIFY(!otro.Existia);
    }

    void nombre_libre_al_terminar() {
        { tSharedMem a(nullptr, QStringLiteral("Efimero")); QVERIFY(!a.Existia); }
        // The first holder was destroyed at the end of its block, so the name must be free again.
        tSharedMem b(nullptr, QStringLiteral("Efimero"));
        QVERIFY(!b.Existia);
    }

    void mensaje_ajeno_ignorado() {
        tReceptor primero;
        tSharedMem a(&primero, QStringLiteral("Selectivo"));
        QLocalSocket s;
        s.connectToServer(runtime.filePath(QStringLiteral("Selectivo.socket")));
        QVERIFY(s.waitForConnected(2000));
        s.write("rm -rf /\n");
        QVERIFY(s.waitForBytesWritten(2000));
        // A message that must have no effect gives nothing to wait for, so the event loop runs for
        // a fixed time before the count is read.
        QTest::qWait(200);
        QCOMPARE(primero.despertares, 0);
    }
};

QTEST_GUILESS_MAIN(tst_MemoriaCompartida)
#include "tst_MemoriaCompartida.moc"
