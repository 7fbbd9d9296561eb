// The table views' vertical scroll bar on the offscreen platform: a move over a long list that
// leaves the slider on the same pixels paints nothing, any other move paints; either way the
// screen shows what a plain scroll bar at the new value shows.
#include "platform/grid/BarraVertical.h"
#include "tests/common/ContadorPinturas.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {
constexpr int kMaximo = 1000000;

// A plain scroll bar at the value, as the style draws it.
QImage Dibujo_Plano(const QScrollBar& Modelo, int Valor) {
    QScrollBar b(Qt::Vertical);
    b.setStyle(Modelo.style());
    b.setRange(Modelo.minimum(), Modelo.maximum());
    b.setPageStep(Modelo.pageStep());
    b.setValue(Valor);
    b.resize(Modelo.size());
    return b.grab().toImage();
}
}  // namespace

class tst_BarraVertical : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void movimientos_data() {
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<bool>("pinta");
        QTest::newRow("next row of a long list") << 400007 << 400008 << false;
        QTest::newRow("a hundred rows on") << 400007 << 400107 << false;
        QTest::newRow("far down") << 500000 << 700000 << true;
        QTest::newRow("to the first row") << 1 << 0 << true;
        QTest::newRow("off the first row") << 0 << 1 << true;
        QTest::newRow("to the last row") << kMaximo - 1 << kMaximo << true;
    }
    void movimientos() {
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(bool, pinta);
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        auto* b = new tBarraVertical(&w);
        l->addWidget(b);
        b->setRange(0, kMaximo);
        b->setPageStep(20);
        b->setValue(desde);
        w.resize(40, 300);
        tContadorPinturas c;
        b->installEventFilter(&c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(c.Pinturas > 0);
        QCoreApplication::processEvents();
        c.Pinturas = 0;
        b->setValue(hasta);
        QCoreApplication::processEvents();
        QCOMPARE(c.Pinturas > 0, pinta);
        QCOMPARE(b->Cambios_Sin_Pintar(), qint64(pinta ? 0 : 1));
        const QPoint en = b->mapTo(&w, QPoint(0, 0));
        const QImage pantalla =
            w.screen()->grabWindow(w.winId(), en.x(), en.y(), b->width(), b->height()).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(pantalla, Dibujo_Plano(*b, hasta).convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(tst_BarraVertical)
#include "tst_BarraVertical.moc"
