// The document editor's settings block: the defaults read back as the editor expects them,
// what the editor writes comes back, and the print preview's bytes are left alone.
#include "base/ConfigDocRtf.h"

#include <QtTest>
#include <cstring>

// Checks the conversion between a fixed-size byte block and the settings struct, plus the
// conversion of the autosave interval to minutes. Some byte positions are asserted directly,
// because a round trip alone would not notice a layout changed equally in reader and writer.
class tst_ConfigDocRtf : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void defecto() {
        tBloque<TAMANIO_CONFIG_DOCRTF> b;
        // Filled with non-zero bytes first, so a setting the defaults forget to write is not
        // mistaken for zero.
        std::memset(b.b, 0xAB, sizeof(b.b));
        Valores_Defecto_Config_DocRtf(b);
        const tConfigDocRtf c = Leer_Config_DocRtf(b);
        for (const auto& barra : c.Barras) QVERIFY(barra.Visible);
        QVERIFY(c.VerCuadricula);
        QVERIFY(c.VerReglas);
        QVERIFY(!c.AjusteLinea);
        QCOMPARE(c.Diseno, 3);
        QCOMPARE(c.Zoom, 0);
        QVERIFY(!c.Centimetros);
        QCOMPARE(c.Intervalo_Autoguardado, 300000);
        QCOMPARE(Minutos_Autoguardado(c.Intervalo_Autoguardado), 5);
    }

    void ida_y_vuelta() {
        tBloque<TAMANIO_CONFIG_DOCRTF> b;
        Valores_Defecto_Config_DocRtf(b);
        // Each byte keeps the low 8 bits of its index, so 307 becomes 51, and a shifted copy would
        // show.
        for (int i = 307; i < 378; ++i) b.b[i] = static_cast<unsigned char>(i);  // the preview's
        tConfigDocRtf c = Leer_Config_DocRtf(b);
        c.Barras[4].Visible = false;
        c.Barras[4].Fila = 2;
        c.Barras[4].Posicion = -7;
        c.AjusteLinea = true;
        c.VerTextoOculto = true;
        c.Wysiwyg = true;
        c.Intervalo_Autoguardado = 0;
        Escribir_Config_DocRtf(c, b);
        QCOMPARE(b.b[283], 1);  // word wrap
        QCOMPARE(b.b[291], 1);  // hidden text
        // Toolbar records are 9 bytes apart, so number 4 starts at byte 36 with its visible flag.
        QCOMPARE(b.b[4 * 9], 0);
        for (int i = 307; i < 378; ++i) QCOMPARE(int(b.b[i]), i & 0xFF);
        const tConfigDocRtf r = Leer_Config_DocRtf(b);
        QCOMPARE(r.Barras[4].Fila, 2);
        QCOMPARE(r.Barras[4].Posicion, -7);
        QVERIFY(!r.Barras[4].Visible);
        QVERIFY(r.AjusteLinea && r.VerTextoOculto && r.Wysiwyg);
        QCOMPARE(r.Intervalo_Autoguardado, 0);
    }

    void minutos_data() {
        QTest::addColumn<int>("intervalo");
        QTest::addColumn<int>("minutos");
        QTest::newRow("off") << 0 << 0;
        QTest::newRow("2 min") << 120000 << 2;
        QTest::newRow("30 min") << 1800000 << 30;
        // Milliseconds are cut to whole minutes: 600500 / 60000 gives 10. A result that is not an
        // offered choice, such as 7, becomes 0.
        QTest::newRow("a bit over 10") << 600500 << 10;
        QTest::newRow("7 min is no choice") << 420000 << 0;
        QTest::newRow("negative") << -60000 << 0;
    }
    void minutos() {
        QFETCH(int, intervalo);
        QFETCH(int, minutos);
        QCOMPARE(Minutos_Autoguardado(intervalo), minutos);
    }
};

QTEST_MAIN(tst_ConfigDocRtf)
#include "tst_ConfigDocRtf.moc"
