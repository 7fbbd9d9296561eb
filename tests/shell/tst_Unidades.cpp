// Drive types, labels and volume serials, read from a block-device tree built by the test.
#include "shell/Unidades.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Makes the missing parent folders first, because opening a QFile for writing does not create
// them. A failed open or a short write gives false, which the QVERIFY round each call turns into a
// test failure. Empty datos compares 0 with 0, so an empty file counts as written.
bool Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}
// The text of destino goes into the symbolic link unresolved, so a relative target is read from
// the folder that holds the link. For instance "../../sdb1" placed in dev/disk/by-uuid leads to
// dev/sdb1. An existing enlace makes the call fail.
bool Enlace(const QString& destino, const QString& enlace) {
    QDir().mkpath(QFileInfo(enlace).absolutePath());
    return QFile::link(destino, enlace);
}
}  // namespace

// Runs the drive routines against an imitation of /sys and /dev kept below raiz. initTestCase
// builds the tree and then points the routines at it, and the table-driven slots read it without
// changing it. raiz is a member because the tree has to last through every slot; it is deleted
// together with the test object.
class tst_Unidades : public QObject {
    Q_OBJECT
    QTemporaryDir raiz;

   private Q_SLOTS:
    // A USB stick (sdb, partition sdb1, reported non-removable), a SATA disk with a removable flag
    // (sdc1), an NVMe disk (nvme0n1p2), and a device nobody links to (sdd1).
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(raiz.isValid());
        const QString r = raiz.path();
        // The tree holds no file that names the bus. What sets the three disks apart is the path
        // itself: usb2, ata3 and nvme are components of the folders that the class links lead to.
        const QString usb = r + "/sys/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb";
        const QString sata = r + "/sys/devices/pci0000:00/0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0/block/sdc";
        const QString nvme = r + "/sys/devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0/nvme0n1";
        // The stick denies being removable on purpose: dispositivos still expects drive type 2 for
        // it, so the type cannot rest on this flag alone.
        QVERIFY(Escribir(usb + "/removable", "0\n"));
        // Vendor and model carry padding blanks and a newline; vendedor expects them without
        // either.
        QVERIFY(Escribir(usb + "/device/vendor", "SanDisk \n"));
        QVERIFY(Escribir(usb + "/device/model", "Cruzer Blade    \n"));
        // The partition folder has just its number. The removable flag and the device folder
        // belong to the disk one level up, so a query for sdb1 has to climb to sdb.
        QVERIFY(Escribir(usb + "/sdb1/partition", "1\n"));
        QVERIFY(Escribir(sata + "/removable", "1\n"));
        QVERIFY(Escribir(sata + "/sdc1/partition", "1\n"));
        QVERIFY(Escribir(nvme + "/removable", "0\n"));
        QVERIFY(Escribir(nvme + "/nvme0n1p2/partition", "2\n"));
        // These links are the way from a device name to its folder. For sdb and sdc the partition
        // alone is linked, while the NVMe disk has a link of its own as well.
        QVERIFY(Enlace(usb + "/sdb1", r + "/sys/class/block/sdb1"));
        QVERIFY(Enlace(sata + "/sdc1", r + "/sys/class/block/sdc1"));
        QVERIFY(Enlace(nvme + "/nvme0n1p2", r + "/sys/class/block/nvme0n1p2"));
        QVERIFY(Enlace(nvme, r + "/sys/class/block/nvme0n1"));
        // Plain empty files take the place of device nodes. sdd1 gets one too, though it has no
        // class link and no uuid or label.
        for (const char* dev : {"sdb1", "sdc1", "nvme0n1p2", "nvme0n1", "sdd1"})
            QVERIFY(Escribir(r + "/dev/" + dev, ""));
        QVERIFY(Enlace("../../sdb1", r + "/dev/disk/by-uuid/1A2B-3C4D"));
        // A blank in a label is stored in the link's name as the four characters \x20, so the
        // routine has to decode it to give "Mis Fotos".
        QVERIFY(Enlace("../../sdb1", r + "/dev/disk/by-label/Mis\\x20Fotos"));
        QVERIFY(Enlace("../../sdc1", r + "/dev/disk/by-uuid/01D2A3B4C5D6E7F8"));
        QVERIFY(Enlace("../../nvme0n1p2", r + "/dev/disk/by-uuid/a1b2c3d4-e5f6-4711-8899-aabbccddeeff"));
        QVERIFY(Enlace("../../nvme0n1p2", r + "/dev/disk/by-label/sistema"));
        // Comes last, once the whole tree is in place: from here on the routines look below r.
        Usar_Raiz_Sistema(r);
    }
    // Undoes the redirection, since the folder it names goes away with the test object.
    void cleanupTestCase() { Usar_Raiz_Sistema(QString()); }

    // The serial is 32 bits, taken from a different place for each length of uuid. Eight digits
    // are used whole, sixteen give their last eight (01D2A3B4C5D6E7F8 becomes C5D6E7F8), and the
    // long form gives its first eight. Text that fits none of these yields 0.
    void serie_data() {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<uint>("serie");
        QTest::addColumn<QString>("texto");
        QTest::newRow("FAT") << "1A2B-3C4D" << 0x1A2B3C4Du << "1A2B-3C4D";
        QTest::newRow("NTFS low 32 bits") << "01D2A3B4C5D6E7F8" << 0xC5D6E7F8u << "C5D6-E7F8";
        QTest::newRow("ext4 first 32 bits") << "a1b2c3d4-e5f6-4711-8899-aabbccddeeff" << 0xA1B2C3D4u << "A1B2-C3D4";
        QTest::newRow("leading zeros kept") << "0000-00A1" << 0xA1u << "0000-00A1";
        QTest::newRow("not hexadecimal") << "zzzz-zzzz" << 0u << "0000-0000";
        // 1A2B is valid hexadecimal, yet four digits do not make a serial: the answer is 0, not
        // 0x1A2B.
        QTest::newRow("too short") << "1A2B" << 0u << "0000-0000";
    }
    // The second check feeds the computed serial to the text routine, so each row also fixes the
    // layout: capitals, two groups of four, zeros kept.
    void serie() {
        QFETCH(QString, uuid);
        QFETCH(uint, serie);
        QFETCH(QString, texto);
        QCOMPARE(Serie_Desde_Uuid(uuid), serie);
        QCOMPARE(Texto_Numero_Serie(Serie_Desde_Uuid(uuid)), texto);
    }

    // sdb1 and nvme0n1p2 both report extraible as false but expect types 2 and 3, so these rows
    // show that more than the flag decides the type.
    void dispositivos_data() {
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<uint>("serie");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<int>("bus");
        QTest::addColumn<bool>("extraible");
        QTest::addColumn<int>("tipo");
        QTest::newRow("USB stick reported fixed") << "/dev/sdb1" << 0x1A2B3C4Du << "Mis Fotos" << 7 << false << 2;
        // No by-label link leads to sdc1, hence the empty label.
        QTest::newRow("removable SATA") << "/dev/sdc1" << 0xC5D6E7F8u << "" << 11 << true << 2;
        QTest::newRow("NVMe system disk") << "/dev/nvme0n1p2" << 0xA1B2C3D4u << "sistema" << 17 << false << 3;
    }
    void dispositivos() {
        QFETCH(QString, dispositivo);
        QFETCH(uint, serie);
        QFETCH(QString, etiqueta);
        QFETCH(int, bus);
        QFETCH(bool, extraible);
        QFETCH(int, tipo);
        QCOMPARE(Numero_Serie_Dispositivo(dispositivo), serie);
        QCOMPARE(Etiqueta_Dispositivo(dispositivo), etiqueta);
        QString fabricante, producto, numero, error;
        int tipo_bus = -1;
        // Starts as the opposite of the expected value, and tipo_bus as -1, so the comparisons
        // pass only if the call really wrote its results.
        bool es_extraible = !extraible;
        Consultar_Unidad(dispositivo, fabricante, producto, numero, tipo_bus, es_extraible, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(tipo_bus, bus);
        QCOMPARE(es_extraible, extraible);
        // "vfat" is passed for every row, the NVMe disk included, so the differing types come from
        // the device.
        QCOMPARE(Tipo_Unidad_Dispositivo("vfat", dispositivo), tipo);
    }

    // The tree has no serial number file for the stick, so numero has to stay empty while the
    // other two are filled.
    void vendedor() {
        QString fabricante, producto, numero, error;
        int bus = 0;
        bool extraible = false;
        Consultar_Unidad("/dev/sdb1", fabricante, producto, numero, bus, extraible, error);
        QCOMPARE(fabricante, QStringLiteral("SanDisk"));
        QCOMPARE(producto, QStringLiteral("Cruzer Blade"));
        QCOMPARE(numero, QString());
    }

    // Two kinds of failure: sdd1 exists under /dev but leads to no disk, and "missing" does not
    // exist at all. Both give serial 0, and the query for sdd1 must also explain itself in error.
    void sin_disco() {
        QString f, p, s, error;
        int bus = 0;
        bool e = false;
        Consultar_Unidad("/dev/sdd1", f, p, s, bus, e, error);
        QVERIFY(!error.isEmpty());
        QCOMPARE(Numero_Serie_Dispositivo("/dev/sdd1"), 0u);
        QCOMPARE(Numero_Serie_Dispositivo("/dev/missing"), 0u);
        QCOMPARE(Etiqueta_Dispositivo("/dev/sdd1"), QString());
    }

    // Where the file system settles the type, the device need not exist: /dev/sr0 is not in the
    // tree and still gives 5. The last row covers a device without a class link, which falls back
    // to 3.
    void tipos_data() {
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<int>("tipo");
        QTest::newRow("network share") << "cifs" << "//server/share" << 4;
        QTest::newRow("nfs") << "nfs4" << "server:/export" << 4;
        QTest::newRow("cd") << "iso9660" << "/dev/sr0" << 5;
        QTest::newRow("ram") << "tmpfs" << "tmpfs" << 6;
        QTest::newRow("overlay") << "overlay" << "overlay" << 0;
        QTest::newRow("mapper device") << "ext4" << "/dev/sdd1" << 3;
    }
    void tipos() {
        QFETCH(QString, sistema);
        QFETCH(QString, dispositivo);
        QFETCH(int, tipo);
        QCOMPARE(Tipo_Unidad_Dispositivo(sistema, dispositivo), tipo);
    }

    // On the real mount of a temporary folder: every routine answers without failing.
    void ruta_real() {
        // The temporary folder lies on a real device that the built tree does not know, so the
        // redirection has to be lifted first.
        Usar_Raiz_Sistema(QString());
        QTemporaryDir t;
        QVERIFY(Tipo_Unidad(t.path()) != tuSinRaiz);
        QCOMPARE(Tipo_Unidad(QString()), int(tuDesconocida));
        // Nine characters are four digits, a hyphen and four digits. That holds without a serial
        // too, as 0 is written 0000-0000.
        QCOMPARE(Numero_Serie_Volumen_Texto(t.path()).size(), 9);
        QCOMPARE(Numero_Serie_Volumen(QString()), 0u);
        QCOMPARE(Etiqueta_Volumen(QString()), QString());
        // Linux paths start with "/": labels read through them are in capitals.
        const QString etiqueta = Etiqueta_Volumen(t.path());
        QCOMPARE(etiqueta, etiqueta.toUpper());
        // Puts the built tree back for any slot that runs after this one.
        Usar_Raiz_Sistema(raiz.path());
    }
};

// Supplies main with a QApplication. The moc file is included below because a Q_OBJECT class
// declared in a .cpp needs its generated code in the same unit.
QTEST_MAIN(tst_Unidades)
#include "tst_Unidades.moc"
