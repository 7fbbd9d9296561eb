// The information pane's tab bar drawn from its kept pictures: back in a state it showed, the
// bar shows it without drawing its tabs again; any other change (a mark on another tab, the
// current tab, a text, a disabled tab, the width, the palette) is drawn as the bar draws it. The
// screen always shows the bar as it draws now.
#include "shell/ComunImagenes.h"
#include "shell/EstiloPestanasPanel.h"

#include <QCursor>
#include <QPalette>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {
class tBarra : public QTabBar {
   public:
    int Pinturas = 0;

   protected:
    void paintEvent(QPaintEvent* E) override {
        ++Pinturas;
        QTabBar::paintEvent(E);
    }
};

class tPaginas : public QTabWidget {
   public:
    tPaginas() {
        setTabBar(new tBarra);
        setDocumentMode(true);
        for (const char* t : {"Información completa", "Información", "Canciones", "Notas", "Documento de texto",
                              "Hoja de cálculo", "Imagen"})
            addTab(new QWidget, QString::fromUtf8(t));
        Estilo_Pestanas_Panel(tabBar());
        resize(700, 120);
    }
    tBarra* Barra() const { return static_cast<tBarra*>(tabBar()); }
    QImage Pantalla() const {
        const QPoint en = Barra()->mapTo(this, QPoint(0, 0));
        return screen()->grabWindow(winId(), en.x(), en.y(), Barra()->width(), Barra()->height()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage Dibujo() const { return Barra()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};
}  // namespace

class tst_DibujoPestanas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void vuelta_a_un_estado_data() {
        QTest::addColumn<int>("cambio");
        QTest::newRow("mark on another tab") << 0;
        QTest::newRow("current tab") << 1;
        QTest::newRow("tab text") << 2;
        QTest::newRow("disabled tab") << 3;
        QTest::newRow("narrower, scroll buttons") << 4;
        QTest::newRow("palette") << 5;
    }
    void vuelta_a_un_estado() {
        QFETCH(int, cambio);
        tPaginas w;
        // Away from the mouse: a bar under it is drawn as always (its tabs light up under it).
        w.move(QCursor::pos() + QPoint(50, 50));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* canciones = w.widget(2);
        // The bar's own paints on the screen (a picture taken of it paints it too).
        int pinturas = 0;
        const auto paso = [&](const std::function<void()>& Cambio) {
            const int antes = w.Barra()->Pinturas;
            Cambio();
            QCoreApplication::processEvents();
            pinturas += w.Barra()->Pinturas - antes;
            QCOMPARE(w.Pantalla(), w.Dibujo());
        };
        // Marked, unmarked: each drawn once; then each again, from the kept pictures.
        paso([&] { Marcar_Pestana(&w, canciones, true); });
        paso([&] { Marcar_Pestana(&w, canciones, false); });
        const int dos = pinturas;
        paso([&] { Marcar_Pestana(&w, canciones, true); });
        paso([&] { Marcar_Pestana(&w, canciones, false); });
        paso([&] { Marcar_Pestana(&w, canciones, true); });
        QCOMPARE(pinturas, dos);
        QVERIFY(Pestana_Marcada(&w, 2));
        // Another change is drawn; undone, the bar is back in a state it keeps.
        const QPalette paleta = w.palette();
        const auto cambiar = [&](bool Hacer) {
            switch (cambio) {
                case 0: Marcar_Pestana(&w, w.widget(3), Hacer); break;
                case 1: w.setCurrentIndex(Hacer ? 4 : 0); break;
                case 2: w.setTabText(1, Hacer ? QStringLiteral("Info") : QStringLiteral("Información")); break;
                case 3: w.setTabEnabled(5, !Hacer); break;
                case 4: w.resize(Hacer ? 300 : 700, 120); break;
                case 5: {
                    QPalette p = paleta;
                    p.setColor(QPalette::WindowText, Qt::darkRed);
                    w.setPalette(Hacer ? p : paleta);
                    break;
                }
            }
        };
        paso([&] { cambiar(true); });
        QVERIFY(pinturas > dos);
        paso([&] { cambiar(false); });
        const int despues = pinturas;
        paso([&] { Marcar_Pestana(&w, canciones, false); });
        paso([&] { Marcar_Pestana(&w, canciones, true); });
        QCOMPARE(pinturas, despues);
    }
};

QTEST_MAIN(tst_DibujoPestanas)
#include "tst_DibujoPestanas.moc"
