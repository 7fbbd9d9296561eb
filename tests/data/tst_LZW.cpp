// The package's LZW coder: round trips, the exact stream layout, the width schedule and a
// decoder that survives truncated, random and mutated streams.
#include "data/LZW.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
constexpr qsizetype MAXIMO_TROZO = 256000;  // the package's chunk size

QByteArray Aleatorio(qsizetype n, quint32 semilla, int alfabeto = 256) {
    QByteArray b(n, '\0');
    QRandomGenerator azar(semilla);
    for (char& c : b) c = char(azar.bounded(alfabeto));
    return b;
}

QByteArray Comprimir(const QByteArray& d) { return Comprimir_LZW(d.constData(), d.size()); }
QByteArray Descomprimir(const QByteArray& f, qsizetype maximo = MAXIMO_TROZO) {
    return Descomprimir_LZW(f.constData(), f.size(), maximo);
}

// Reads the stream's codes as the format defines them, following the width commands, and
// reports the commands and how many data codes came before each. Independent of the decoder's
// dictionary, so it checks the coder's schedule on its own.
struct tTraza {
    QList<int> ordenes;      // command after each escape
    QList<int> datos_antes;  // data codes since the previous command
    int bits_hasta_fin = -1;
};
tTraza Trazar(const QByteArray& f) {
    tTraza t;
    int ancho = 9, bit = 0, datos = 0;
    const int total = int(f.size()) * 8;
    auto leer = [&](int& c) {
        if (bit + ancho > total) return false;
        c = 0;
        for (int i = 0; i < ancho; ++i, ++bit)
            if (quint8(f[bit / 8]) & (1 << (bit % 8))) c |= 1 << i;
        return true;
    };
    int c;
    while (leer(c)) {
        if (c != 256) {
            ++datos;
            continue;
        }
        int o;
        if (!leer(o)) break;
        t.ordenes << o;
        t.datos_antes << datos;
        datos = 0;
        if (o == 1) ++ancho;
        if (o == 2) ancho = 9;
        if (o == 3) {
            t.bits_hasta_fin = bit;
            break;
        }
    }
    return t;
}
}  // namespace

class tst_LZW : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void ida_y_vuelta_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("A");
        QTest::newRow("one zero byte") << QByteArray(1, '\0');
        QTest::newRow("two bytes") << QByteArray("\xFF\xFF", 2);
        QTest::newRow("run of one byte") << QByteArray(100000, 'z');
        QTest::newRow("repeated phrase") << QByteArray("TOBEORNOTTOBEORTOBEORNOT#").repeated(4000);
        QTest::newRow("small alphabet") << Aleatorio(200000, 11, 4);
        QTest::newRow("random, full chunk") << Aleatorio(256000, 12);
        QTest::newRow("random, odd size") << Aleatorio(8191, 13);
    }
    void ida_y_vuelta() {
        QFETCH(QByteArray, datos);
        const QByteArray flujo = Comprimir(datos);
        QCOMPARE(Descomprimir(flujo), datos);
        // The package reserves 512,000 bytes for a 256,000-byte chunk.
        QVERIFY(flujo.size() <= 2 * datos.size() + 8);
    }

    // 256 2, the byte, 256 3, 0 0 at 9 bits: 63 bits, seven bytes leave; seven bits of padding stay.
    void un_byte_exacto() {
        const QByteArray flujo = Comprimir("A");
        QCOMPARE(flujo.toHex().toUpper(), QByteArray("00050401380000"));
        QCOMPARE(Descomprimir(flujo), QByteArray("A"));
    }

    // Nothing to code: only the start, the end and the padding (no stray current code).
    void vacio_exacto() {
        const QByteArray flujo = Comprimir(QByteArray());
        const tTraza t = Trazar(flujo);
        QCOMPARE(t.ordenes, (QList<int>{2, 3}));
        QCOMPARE(t.datos_antes, (QList<int>{0, 0}));
        QCOMPARE(flujo.size(), 6);  // 6 codes of 9 bits = 54 bits
        QCOMPARE(Descomprimir(flujo), QByteArray());
    }

    // Widening right after codes 511, 1,023 and 2,047 are added, a reset right after 4,095:
    // 255, 512, 1,024 and 2,048 data codes between the commands, then the cycle again.
    void calendario_de_anchos() {
        const QByteArray datos = Aleatorio(30000, 21);
        const QByteArray flujo = Comprimir(datos);
        const tTraza t = Trazar(flujo);
        QVERIFY(t.ordenes.size() >= 10);
        QCOMPARE(t.ordenes.mid(0, 10), (QList<int>{2, 1, 1, 1, 2, 1, 1, 1, 2, 1}));
        QCOMPARE(t.datos_antes.mid(0, 10), (QList<int>{0, 255, 512, 1024, 2048, 255, 512, 1024, 2048, 255}));
        QCOMPARE(t.ordenes.last(), 3);
        QCOMPARE(Descomprimir(flujo), datos);
    }

    // Every cut before the end command is reported; a cut only into the padding decodes fully.
    void flujo_truncado() {
        const QByteArray datos = QByteArray("abracadabra ").repeated(300) + Aleatorio(3000, 5);
        const QByteArray flujo = Comprimir(datos);
        const int fin = Trazar(flujo).bits_hasta_fin;
        QVERIFY(fin > 0);
        for (int n = 0; n < flujo.size(); ++n) {
            const QByteArray cortado = flujo.left(n);
            if (n * 8 >= fin) {
                QCOMPARE(Descomprimir(cortado), datos);
            } else {
                QVERIFY_THROWS_EXCEPTION(tErrorLZW, Descomprimir(cortado));
            }
        }
    }

    void limite_de_salida() {
        const QByteArray datos(100000, 'q');
        const QByteArray flujo = Comprimir(datos);
        QCOMPARE(Descomprimir(flujo, datos.size()), datos);
        QVERIFY_THROWS_EXCEPTION(tErrorLZW, Descomprimir(flujo, datos.size() - 1));
    }

    void flujos_hostiles_data() {
        QTest::addColumn<QList<int>>("codigos");  // all at 9 bits, except after a widen
        QTest::newRow("string before any") << QList<int>{256, 2, 257};
        QTest::newRow("code beyond the next") << QList<int>{256, 2, 65, 300};
        QTest::newRow("unknown command") << QList<int>{256, 2, 65, 256, 7};
        QTest::newRow("no end mark") << QList<int>{256, 2, 65, 66, 67};
        QTest::newRow("widen past 12 bits") << QList<int>{256, 1, 256, 1, 256, 1, 256, 1, 0, 0, 0};
    }
    void flujos_hostiles() {
        QFETCH(QList<int>, codigos);
        QByteArray f;
        quint32 acc = 0;
        int bits = 0, ancho = 9;
        for (int i = 0; i < codigos.size(); ++i) {
            acc |= quint32(codigos[i]) << bits;
            bits += ancho;
            while (bits >= 8) {
                f.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
            if (i > 0 && codigos[i - 1] == 256 && codigos[i] == 1) ++ancho;
        }
        if (bits) f.append(char(acc));
        QVERIFY_THROWS_EXCEPTION(tErrorLZW, Descomprimir(f));
    }

    // Random and mutated streams: each either decodes within the limit or is refused with
    // tErrorLZW; nothing else may happen. Fixed seed, a few seconds at most.
    void fuzz() {
        QRandomGenerator azar(20240604);
        const qsizetype limite = 65536;
        int decodificados = 0, rechazados = 0;
        auto probar = [&](const QByteArray& f) {
            try {
                QVERIFY(Descomprimir(f, limite).size() <= limite);
                ++decodificados;
            } catch (const tErrorLZW&) {
                ++rechazados;
            }
        };
        for (int i = 0; i < 3000; ++i) {
            QByteArray f(azar.bounded(1, 2048), '\0');
            for (char& c : f) c = char(azar.bounded(256));
            if (i % 2) f.prepend(QByteArray::fromHex("0005"));  // a valid start, so the body is reached
            probar(f);
        }
        const QByteArray base = Comprimir(QByteArray("la la land ").repeated(500) + Aleatorio(6000, 3, 16));
        for (int i = 0; i < 3000; ++i) {
            QByteArray f = base;
            const int cambios = azar.bounded(1, 8);
            for (int k = 0; k < cambios; ++k) {
                const int pos = azar.bounded(int(f.size()));
                switch (azar.bounded(4)) {
                    case 0: f[pos] = char(quint8(f[pos]) ^ (1 << azar.bounded(8))); break;
                    case 1: f[pos] = char(azar.bounded(256)); break;
                    case 2: f.remove(pos, azar.bounded(1, 16)); break;
                    default: f.insert(pos, char(azar.bounded(256))); break;
                }
                if (f.isEmpty()) f = base;
            }
            probar(f);
        }
        QVERIFY(rechazados > 0);
        QVERIFY(decodificados + rechazados == 6000);
    }
};

QTEST_GUILESS_MAIN(tst_LZW)
#include "tst_LZW.moc"
