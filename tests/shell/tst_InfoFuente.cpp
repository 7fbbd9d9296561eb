// The 116-byte font setting of the configuration record and its exchange with Qt fonts.
#include "shell/ControlFuente.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>
#include <cstring>

// Checks the record both as raw bytes and as values. One test pins each field to its offset, since
// the layout is that of a stored record, and others convert to and from QFont, QColor and a line
// edit. The control holds the setting as " name, size" text, while style and colour travel in its
// font and palette. Each test builds its own record, so their order does not matter.
class tst_InfoFuente : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every field at its offset, little-endian, and back again from the bytes.
    void bytes() {
        trInfoFuente info;
        std::memset(&info, 0xAA, sizeof info);  // reserved bytes must survive as they were
        Asignar_Info_Fuente(info, QString::fromUtf8("Tahoma ñ"), -12, fsNegrita | fsTachado, 0x00112233u, 161);
        QByteArray b(reinterpret_cast<const char*>(&info), int(sizeof info));
        QCOMPARE(b.size(), 116);
        // The name starts with its length: 8 characters, one byte each, with ñ stored as F1.
        QCOMPARE(uint8_t(b[0]), uint8_t(8));
        QCOMPARE(b.mid(1, 8), QByteArray("Tahoma \xF1"));
        // The length byte and 50 characters fill offsets 0 to 50, so 51 is a filler byte before
        // the size at 52.
        QCOMPARE(uint8_t(b[51]), uint8_t(0xAA));
        // -12 is 0xFFFFFFF4, lowest byte first.
        QCOMPARE(b.mid(52, 4), QByteArray("\xF4\xFF\xFF\xFF", 4));
        QCOMPARE(uint8_t(b[56]), uint8_t(0x09));
        QCOMPARE(b.mid(57, 3), QByteArray(3, '\xAA'));
        QCOMPARE(b.mid(60, 4), QByteArray("\x33\x22\x11\x00", 4));
        QCOMPARE(uint8_t(b[64]), uint8_t(161));
        // The rest of the record: 65 + 51 = 116 bytes.
        QCOMPARE(b.mid(65), QByteArray(51, '\xAA'));

        trInfoFuente leido;
        std::memcpy(&leido, b.constData(), sizeof leido);
        QCOMPARE(leido.Nombre.Texto(), QString::fromUtf8("Tahoma ñ"));
        QCOMPARE(int32_t(leido.Tamanio), -12);
        QCOMPARE(leido.Estilo, uint8_t(fsNegrita | fsTachado));
        QCOMPARE(uint32_t(int32_t(leido.Color)), 0x00112233u);
        QCOMPARE(leido.Charset, uint8_t(161));
    }

    void nombre_cortado() {
        const trInfoFuente info = Crear_Info_Fuente(QString(60, QLatin1Char('x')), 10, 0, 0, 0);
        // Longer names are cut to the 50 characters the field can hold.
        QCOMPARE(info.Nombre.Texto().size(), 50);
    }

    void fuente_y_vuelta() {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(11);
        f.setItalic(true);
        f.setUnderline(true);
        // Starts with charset 7, which the font conversion must leave alone.
        trInfoFuente info = Crear_Info_Fuente(QStringLiteral("x"), 1, 0, 0, 7);
        Fuente_A_Info(&f, QColor(0x10, 0x20, 0x30), info);
        QCOMPARE(info.Nombre.Texto(), QStringLiteral("Arial"));
        QCOMPARE(int32_t(info.Tamanio), 11);
        QCOMPARE(info.Estilo, uint8_t(fsCursiva | fsSubrayado));
        // Red sits in the lowest byte: 0x10, 0x20, 0x30 is stored as 0x302010.
        QCOMPARE(uint32_t(int32_t(info.Color)), 0x302010u);
        QCOMPARE(info.Charset, uint8_t(7));
        // The red passed here must be ignored as well; the colour read back at the end of the test
        // shows that it was.
        Fuente_A_Info(nullptr, Qt::red, info);  // a missing font changes nothing
        QCOMPARE(info.Nombre.Texto(), QStringLiteral("Arial"));

        QFont g;
        QColor c;
        Info_A_Fuente(info, &g, &c);
        QCOMPARE(g.family(), QStringLiteral("Arial"));
        QCOMPARE(g.pointSize(), 11);
        QVERIFY(g.italic() && g.underline() && !g.bold());
        QCOMPARE(c, QColor(0x10, 0x20, 0x30));
    }

    void control_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("tamanio");
        QTest::newRow("shown form") << " Verdana, 14" << "Verdana" << 14;
        // A size that is not a number, or is missing, becomes 8. The record starts zeroed, so the
        // 8 cannot be a leftover.
        QTest::newRow("unreadable size") << "Verdana, big" << "Verdana" << 8;
        QTest::newRow("no comma") << "Verdana" << "Verdana" << 8;
    }
    void control() {
        QFETCH(QString, texto);
        QFETCH(QString, nombre);
        QFETCH(int, tamanio);
        QLineEdit edit;
        edit.setText(texto);
        trInfoFuente info{};
        Info_Fuente_De_Control(&edit, info);
        QCOMPARE(info.Nombre.Texto(), nombre);
        QCOMPARE(int32_t(info.Tamanio), tamanio);
    }

    void mostrar() {
        QLineEdit edit;
        const trInfoFuente info = Crear_Info_Fuente(QStringLiteral("Courier New"), 13, fsNegrita, 0x0000FF, 0);
        Mostrar_Info_Fuente(info, &edit);
        QCOMPARE(edit.text(), QStringLiteral(" Courier New, 13"));
        QCOMPARE(edit.font().pointSize(), 13);
        QVERIFY(edit.font().bold());
        // 0x0000FF has only its low byte set, which is red in this byte order.
        QCOMPARE(edit.palette().color(QPalette::Text), QColor(Qt::red));
        trInfoFuente vuelta{};
        Info_Fuente_De_Control(&edit, vuelta);
        QCOMPARE(vuelta.Nombre.Texto(), QStringLiteral("Courier New"));
        QCOMPARE(int32_t(vuelta.Tamanio), 13);
        // The text does not mention bold, so the style must come from the control's font.
        QCOMPARE(vuelta.Estilo, uint8_t(fsNegrita));
    }
};

// QLineEdit needs a full QApplication, which this macro creates.
QTEST_MAIN(tst_InfoFuente)
#include "tst_InfoFuente.moc"
