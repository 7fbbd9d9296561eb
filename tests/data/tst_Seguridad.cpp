// The cipher entry points: lengths, round trips, key checks and the key-length warning.
#include "base/Seguridad.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
// The generator is seeded with a fixed value, so the same n and semilla give the same bytes on
// each run and a failing row can be repeated. bounded(256) excludes its limit, which gives 0 to
// 255.
QByteArray Aleatorio(int n, quint32 semilla) {
    QByteArray b(n, '\0');
    QRandomGenerator azar(semilla);
    for (char& c : b) c = char(azar.bounded(256));
    return b;
}

// Both lists grow together, one entry per warning, so the same index in each belongs to the same
// warning.
struct tAvisosRecogidos {
    QStringList titulos, mensajes;
};
}  // namespace

class tst_Seguridad : public QObject {
    Q_OBJECT
    tAvisosRecogidos avisos;

   private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a warning
    // raised by one row is never counted in the next.
    void init() {
        avisos = {};
        Asignar_Aviso_Clave([this](const QString& t, const QString& m) {
            avisos.titulos << t;
            avisos.mensajes << m;
        });
    }
    // The handler captures this, so it is taken out before the test object is destroyed.
    void cleanupTestCase() { Asignar_Aviso_Clave(nullptr); }

    void ida_y_vuelta_data() {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QByteArray>("clave");
        QTest::newRow("empty text") << QByteArray() << QByteArray("clave");
        QTest::newRow("one byte") << QByteArray("x") << QByteArray("ab");
        // The explicit length 6 keeps the zeros: without it QByteArray would stop at the first one
        // and hold just "a". The key has 16 bytes, the longest accepted.
        QTest::newRow("zero bytes inside") << QByteArray("a\0b\0\0c", 6) << QByteArray("clave16bytes!!!!");
        QTest::newRow("bytes above 127") << QByteArray("\xD1\xE1\xFF\x80 se\xF1or", 10) << QByteArray("\x80\xFF\x01", 3);
        QTest::newRow("50 asterisks") << QByteArray(50, '*') << QByteArray("ClaveInterna14");
        QTest::newRow("backup block") << Aleatorio(16384, 7) << QByteArray("Password");
    }
    void ida_y_vuelta() {
        QFETCH(QByteArray, texto);
        QFETCH(QByteArray, clave);
        const QByteArray cifrado = Encripta(texto, clave);
        QCOMPARE(cifrado.size(), texto.size());
        // A short text could match its own cipher text by chance, and an empty one must, so the
        // rows of 0, 1 and 6 bytes skip this check.
        if (texto.size() >= 8) QVERIFY(cifrado != texto);
        QCOMPARE(Desencripta(cifrado, clave), texto);
        QCOMPARE(EncriptaBuffer(texto.constData(), texto.size(), clave), cifrado);
        QCOMPARE(DesencriptaBuffer(cifrado.constData(), cifrado.size(), clave), texto);
        QVERIFY(avisos.titulos.isEmpty());
    }

    // No stored vector: the same text under the same key always gives the same bytes.
    void determinista() { QCOMPARE(Encripta("password", "clave"), Encripta("password", "clave")); }

    void primer_byte_depende_solo_de_clave_y_primer_byte() {
        const QByteArray ab = Encripta("ab", "clave");
        const QByteArray ac = Encripta("ac", "clave");
        QCOMPARE(ab.at(0), ac.at(0));
        // The key and the preceding byte are the same here, so equal cipher bytes would leave "b"
        // and "c" impossible to tell apart when decrypting.
        QVERIFY(ab.at(1) != ac.at(1));
    }

    // The length 8 passes "clave" plus three real zero bytes, and the result must equal that of
    // the 5-byte key.
    void ceros_finales_de_la_clave_no_cuentan() {
        const QByteArray texto = "texto de prueba";
        QCOMPARE(Encripta(texto, QByteArray("clave\0\0\0", 8)), Encripta(texto, "clave"));
    }

    // A wrong key gives other bytes of the same length, never a failure.
    void clave_equivocada_data() {
        QTest::addColumn<QByteArray>("otra");
        QTest::newRow("one bit off") << QByteArray("clavf");
        QTest::newRow("longer") << QByteArray("clave2");
        QTest::newRow("16 bytes") << QByteArray("0123456789abcdef");
    }
    void clave_equivocada() {
        QFETCH(QByteArray, otra);
        const QByteArray texto = "un texto suficientemente largo";
        const QByteArray cifrado = Encripta(texto, "clave");
        const QByteArray mal = Desencripta(cifrado, otra);
        QCOMPARE(mal.size(), texto.size());
        // With 30 bytes, a wrong key giving back the text by chance is out of the question.
        QVERIFY(mal != texto);
        QVERIFY(Encripta(texto, otra) != cifrado);
    }

    // The lengths 0, 1 and 17 lie just outside the accepted range of 2 to 16. The number in
    // operacion picks the function in the switch of the test.
    void longitud_de_clave_incorrecta_data() {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<QByteArray>("clave");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Encripta, empty key") << 0 << QByteArray() << "Encripta";
        QTest::newRow("Encripta, 1") << 0 << QByteArray("k") << "Encripta";
        QTest::newRow("Desencripta, 17") << 1 << QByteArray(17, 'k') << "Desencripta";
        QTest::newRow("EncriptaBuffer, 1") << 2 << QByteArray("k") << "Encripta buffer";
        QTest::newRow("DesencriptaBuffer, 17") << 3 << QByteArray(17, 'k') << "Desencripta buffer";
    }
    void longitud_de_clave_incorrecta() {
        QFETCH(int, operacion);
        QFETCH(QByteArray, clave);
        QFETCH(QString, titulo);
        const QByteArray texto = "texto";
        QByteArray r;
        switch (operacion) {
            case 0: r = Encripta(texto, clave); break;
            case 1: r = Desencripta(texto, clave); break;
            case 2: r = EncriptaBuffer(texto.constData(), texto.size(), clave); break;
            default: r = DesencriptaBuffer(texto.constData(), texto.size(), clave); break;
        }
        // The text has 5 bytes and output keeps the input's length, so an empty result can only
        // mean that the key was refused.
        QVERIFY(r.isEmpty());
        // Comparing the whole list also proves that a refusal warns exactly once, under the title
        // of the function called.
        QCOMPARE(avisos.titulos, QStringList{titulo});
        QCOMPARE(avisos.mensajes, QStringList{QStringLiteral("El tamaño de la clave encriptadora no es correcto")});
    }

    // Both ends of the range are inclusive: 2 and 16 bytes encrypt without a warning.
    void longitudes_limite_aceptadas() {
        QCOMPARE(Encripta("t", "kk").size(), 1);
        QCOMPARE(Encripta("t", QByteArray(16, 'k')).size(), 1);
        QVERIFY(avisos.titulos.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_Seguridad)
#include "tst_Seguridad.moc"
