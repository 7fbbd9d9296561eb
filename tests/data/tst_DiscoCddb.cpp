// The disc as the CDDB protocol names it, from table-of-contents fixtures read by the fixture
// drive reader: disc id, frame offsets, total seconds and query command, and the drive states
// (no disc, a disc without audio, a drive that cannot be opened, no drive at all) told apart.
#include "data/DiscoCddb.h"
#include "platform/system/LectorCd.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A fixture line per track at the given LBAs, the last LBA being the lead-out.
QString Toc(const QList<int>& Lbas, int Datos = -1) {
    QString r;
    for (int i = 0; i + 1 < Lbas.size(); ++i)
        r += QStringLiteral("track %1%2\n").arg(Lbas[i]).arg(i == Datos ? QStringLiteral(" data") : QString());
    return r + QStringLiteral("leadout %1\n").arg(Lbas.last());
}
}  // namespace

class tst_DiscoCddb : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void tabla_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("comando");
        // Tracks at 0:02:00, 3:30:00 and 7:15:00, lead-out 10:00:00 (minute:second:frame).
        QTest::newRow("three tracks") << Toc({0, 15600, 32475, 44850}) << int(tEstadoToc::Leido) << "11025603"
                                      << "cddb query 11025603 3 150 15750 32625 600";
        // 10 seconds: digit sum of 2 is 2; length 12 - 2 = 10.
        QTest::newRow("one track") << Toc({0, 750}) << int(tEstadoToc::Leido) << "02000a01"
                                   << "cddb query 02000a01 1 150 12";
        QList<int> noventa_y_nueve;
        for (int i = 0; i < 100; ++i) noventa_y_nueve << i * 1500;  // 20 s each
        QString comando = QStringLiteral("cddb query %1 99");
        int suma = 0;
        for (int i = 0; i < 99; ++i) {
            comando += QStringLiteral(" %1").arg(i * 1500 + 150);
            suma += Suma_Digitos_Cddb((i * 1500 + 150) / 75);
        }
        const QString id99 = QStringLiteral("%1").arg(((suma % 255) << 24) | ((1982 - 2) << 8) | 99, 8, 16, QLatin1Char('0'));
        QTest::newRow("99 tracks") << Toc(noventa_y_nueve) << int(tEstadoToc::Leido) << id99
                                   << comando.arg(id99) + QStringLiteral(" 1982");
        // An enhanced CD: the data track counts in the id and the query.
        QTest::newRow("enhanced cd") << Toc({0, 15600, 32475, 44850}, 2) << int(tEstadoToc::Leido) << "11025603"
                                     << "cddb query 11025603 3 150 15750 32625 600";
        QTest::newRow("only data") << Toc({0, 44850}, 0) << int(tEstadoToc::SinAudio) << "" << "";
        QTest::newRow("no disc") << "nodisc\n" << int(tEstadoToc::SinDisco) << "" << "";
        QTest::newRow("cannot be opened") << "noopen Permission denied\n" << int(tEstadoToc::NoAbre) << "" << "";
        QTest::newRow("tracks out of order") << "track 100\ntrack 50\nleadout 900\n" << int(tEstadoToc::NoAbre) << ""
                                             << "";
        QTest::newRow("no lead-out") << "track 0\n" << int(tEstadoToc::NoAbre) << "" << "";
    }
    void tabla() {
        QFETCH(QString, fixture);
        QFETCH(int, estado);
        QFETCH(QString, id);
        QFETCH(QString, comando);
        QTemporaryDir carpeta;
        QFile f(carpeta.filePath(QStringLiteral("Drive A.toc")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fixture.toUtf8());
        f.close();
        auto lector = Crear_Lector_Cd_Fijo(carpeta.path());
        QCOMPARE(lector->Unidades(), QStringList{QStringLiteral("Drive A")});
        const trTocCd toc = lector->Leer_Toc(0);
        QCOMPARE(int(toc.Estado), estado);
        if (toc.Estado == tEstadoToc::NoAbre) QVERIFY(!toc.Error.isEmpty());
        if (id.isEmpty()) return;
        const trDiscoCddb d = Disco_Cddb(toc);
        QCOMPARE(d.Id, id);
        QCOMPARE(Comando_Query_Cddb(d), comando);
    }

    // The fixture folder's drives are its files by name; no folder, or an empty one, no drive.
    void sin_unidad() {
        QTemporaryDir carpeta;
        auto vacio = Crear_Lector_Cd_Fijo(carpeta.path());
        QVERIFY(vacio->Unidades().isEmpty());
        QCOMPARE(int(vacio->Leer_Toc(0).Estado), int(tEstadoToc::SinUnidad));
        QVERIFY(Crear_Lector_Cd_Fijo(carpeta.filePath(QStringLiteral("missing")))->Unidades().isEmpty());
        qputenv("TEVO_CD_FIXTURES", carpeta.path().toUtf8());
        QVERIFY(Crear_Lector_Cd()->Unidades().isEmpty());
        qunsetenv("TEVO_CD_FIXTURES");
    }

    // The lengths the songs get from the disc itself.
    void segundos_pista() {
        trTocCd toc;
        QVERIFY(Leer_Toc_Texto(Toc({0, 15600, 32475, 44850}), toc));
        const trDiscoCddb d = Disco_Cddb(toc);
        QCOMPARE(d.Offsets, (QVector<int>{150, 15750, 32625}));
        QCOMPARE(d.Segundos_Totales, 600);
        QCOMPARE(d.Segundos_Pista(0), 208);
        QCOMPARE(d.Segundos_Pista(1), 225);
        QCOMPARE(d.Segundos_Pista(2), 165);
        QCOMPARE(d.Segundos_Pista(3), 0);
    }
};

QTEST_GUILESS_MAIN(tst_DiscoCddb)
#include "tst_DiscoCddb.moc"
