// The drive reader on libcdio, read from a real disc image (a cue sheet and its sectors) as the
// library reads a drive: each track's start counted from the program area, audio told from
// data, the lead-out; and a drive that is not there told as one that cannot be opened.
#include "platform/system/LectorCd.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_LectorCd : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void imagen() {
        QTemporaryDir carpeta;
        QFile bin(carpeta.filePath(QStringLiteral("disc.bin")));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        QVERIFY(bin.resize(4 * 75 * 2352));  // 4 seconds of raw sectors
        bin.close();
        QFile cue(carpeta.filePath(QStringLiteral("disc.cue")));
        QVERIFY(cue.open(QIODevice::WriteOnly));
        cue.write("FILE \"disc.bin\" BINARY\n"
                  "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n    INDEX 01 00:02:00\n"
                  "  TRACK 03 MODE1/2352\n    INDEX 01 00:03:00\n");
        cue.close();
        auto lector = Crear_Lector_Cdio({cue.fileName()});
        const QStringList unidades = lector->Unidades();
        QCOMPARE(unidades.last(), cue.fileName());
        const trTocCd toc = lector->Leer_Toc(int(unidades.size()) - 1);
        QCOMPARE(int(toc.Estado), int(tEstadoToc::Leido));
        QCOMPARE(toc.Primera, 1);
        QCOMPARE(toc.Pistas.size(), 3);
        QCOMPARE(toc.Pistas[0].Lba, 0);
        QCOMPARE(toc.Pistas[1].Lba, 150);
        QCOMPARE(toc.Pistas[2].Lba, 225);
        QVERIFY(!toc.Pistas[0].Datos);
        QVERIFY(!toc.Pistas[1].Datos);
        QVERIFY(toc.Pistas[2].Datos);
        QCOMPARE(toc.Lba_Final, 300);
    }

    void no_abre() {
        auto lector = Crear_Lector_Cdio({QStringLiteral("/dev/no-such-cd-drive")});
        const trTocCd toc = lector->Leer_Toc(int(lector->Unidades().size()) - 1);
        QCOMPARE(int(toc.Estado), int(tEstadoToc::NoAbre));
        QVERIFY2(toc.Error.contains(QStringLiteral("No such file")), qPrintable(toc.Error));
        QCOMPARE(int(lector->Leer_Toc(-1).Estado), int(tEstadoToc::SinUnidad));
    }
};

QTEST_GUILESS_MAIN(tst_LectorCd)
#include "tst_LectorCd.moc"
