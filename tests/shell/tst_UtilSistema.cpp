// Cursor stack, monitor placement and menu copies.
#include "shell/UtilSistema.h"

#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QtTest>

// Exercises the cursor stack, the placing of windows on the monitor and the copying of menus with
// real Qt objects. The cursor stack is shared by the whole program, so each cursor test resets it
// before counting levels. The window tests show a widget first, since the frame that counts in its
// size exists only then, and compare the outcome with the primary screen's rectangle. The menu
// test copies twice into the same target and then looks at which actions are shared and which are
// new.
class tst_UtilSistema : public QObject {
    Q_OBJECT
    QRect Monitor() const { return QGuiApplication::primaryScreen()->geometry(); }

   private Q_SLOTS:
    void pila_de_cursores() {
        Reiniciar_Cursor(Qt::ArrowCursor);
        Poner_Cursor(Qt::IBeamCursor);  // the cursor "from before the first call" of the long work
        // Read instead of assumed, for use in the pops below. With a base of 1, the first 19
        // pushes of the loop reach level 20 and the last one is already refused; 19 pops then lead
        // back to the IBeam cursor.
        const int base = Niveles_Cursor();
        for (int i = 0; i < 20; ++i) Poner_Cursor(i % 2 ? Qt::BusyCursor : Qt::WaitCursor);
        QCOMPARE(Niveles_Cursor(), 20);
        const Qt::CursorShape vigesimo = Cursor_Pantalla();
        Poner_Cursor(Qt::CrossCursor);  // the 21st push changes nothing
        QCOMPARE(Cursor_Pantalla(), vigesimo);
        QCOMPARE(Niveles_Cursor(), 20);
        for (int i = 0; i < 20 - base; ++i) Restaurar_Cursor();
        QCOMPARE(Cursor_Pantalla(), Qt::IBeamCursor);
        // The stack's own answer is not enough: the cursor Qt really shows has to agree with it.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        Restaurar_Cursor();
        QCOMPARE(Cursor_Pantalla(), Qt::ArrowCursor);
        Restaurar_Cursor();  // popping an empty stack shows the default arrow
        QCOMPARE(Cursor_Pantalla(), Qt::ArrowCursor);
        // No override may be left behind, or widgets could not show their own cursors.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void cursor_con_excepcion() {
        Reiniciar_Cursor();
        try {
            // Declared inside the try block so that leaving it by the exception runs the
            // destructor, which has to take the wait cursor away. The checks after the catch
            // depend on that.
            tCursorEspera espera;
            QCOMPARE(Cursor_Pantalla(), Qt::WaitCursor);
            throw std::runtime_error("x");
        } catch (const std::exception&) {
        }
        QCOMPARE(Cursor_Pantalla(), Qt::ArrowCursor);
        QCOMPARE(Niveles_Cursor(), 0);
    }

    // A percentage above 0 sets the size as a share of the monitor, with 100 as the ceiling. 0
    // keeps the size the window had, up to the monitor's.
    void ajustar_a_monitor_data() {
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<QSize>("tamanio_inicial");
        QTest::newRow("95") << 95 << QSize(300, 200);
        QTest::newRow("whole") << 100 << QSize(300, 200);
        QTest::newRow("over 100") << 150 << QSize(300, 200);
        // Odd measures make the centring divide odd differences, where the halves are rounded to
        // whole pixels.
        QTest::newRow("keep size") << 0 << QSize(301, 199);
        // Width and height are limited separately: the width is cut to the monitor's while the
        // small height stays.
        QTest::newRow("cut to monitor") << 0 << QSize(5000, 100);
    }
    void ajustar_a_monitor() {
        QFETCH(int, porcentaje);
        QFETCH(QSize, tamanio_inicial);
        QWidget w;
        w.resize(tamanio_inicial);
        w.move(10, 10);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Measured before the call, because the "keep size" rows compare with the size from before
        // the move.
        const QSize exterior = Limites_Formulario(&w).size();  // the frame included
        Ajustar_Formulario_Monitor(&w, porcentaje);
        const QRect m = Monitor();
        QSize esperado;
        // On a monitor 800 pixels wide, 95 gives 95 * 800 / 100 = 760 and a left margin of (800 -
        // 760) / 2 = 20. The multiplication has to come first, as 95 / 100 is 0 in whole numbers.
        if (porcentaje >= 100)
            esperado = m.size();
        else if (porcentaje > 0)
            esperado = QSize(porcentaje * m.width() / 100, porcentaje * m.height() / 100);
        else
            esperado = exterior.boundedTo(m.size());
        const QRect r = Limites_Formulario(&w);
        QCOMPARE(r.size(), esperado);
        QCOMPARE(r.left(), m.left() + (m.width() - esperado.width()) / 2);
        QCOMPARE(r.top(), m.top() + (m.height() - esperado.height()) / 2);
        QVERIFY(Formulario_Dentro_Monitor(&w));
    }

    void devolver_al_monitor() {
        QWidget w;
        w.resize(200, 150);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize exterior = Limites_Formulario(&w).size();
        const QRect m = Monitor();
        // Dragged right until only 30 pixels remain on the monitor.
        w.move(m.right() - 29, m.top() + 40);
        // QRect::right() is the last column inside. On a monitor from 0 to 799 the window starts
        // at 770, which leaves columns 770 to 799, 30 in all. That is too little to count as
        // visible.
        QVERIFY(!Formulario_Dentro_Monitor(&w));
        QVERIFY(!Formulario_Visible_En_Monitor(&w));
        Devolver_Formulario_Monitor(&w);
        const QRect r = Limites_Formulario(&w);
        // The window moves just far enough for its right edge to meet the monitor's; its height on
        // the screen and its size stay as they were. Adding the width to left avoids the
        // off-by-one of right().
        QCOMPARE(r.left() + r.width(), m.left() + m.width());
        QCOMPARE(r.top(), m.top() + 40);
        QCOMPARE(r.size(), exterior);
        // Above the monitor's top: moved down to it.
        w.move(m.left() + 5, m.top() - 60);
        Devolver_Formulario_Monitor(&w);
        QCOMPARE(Limites_Formulario(&w).topLeft(), QPoint(m.left() + 5, m.top()));
    }

    // Actions that belong to the window are placed in the copy as they are, while those the menu
    // made itself are created anew. The source has one of each, plus a separator and a submenu
    // that mixes both kinds again.
    void copiar_menu() {
        QMainWindow ventana;
        // Declared after its parent ventana, so it is destroyed first and removes itself from it;
        // in the other order the window would try to delete a local object.
        QAction compartida(QStringLiteral("Shared"), &ventana);  // an action of the window's action list
        int clics_propios = 0;
        QMenu origen;
        origen.addAction(&compartida);
        QAction* propia = origen.addAction(QStringLiteral("Own item"));
        propia->setCheckable(true);
        propia->setData(7);
        propia->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        // Connected to the original alone, so a click on the copy reaches the counter only if the
        // copy passes it on.
        connect(propia, &QAction::triggered, [&clics_propios]() { ++clics_propios; });
        origen.addSeparator();
        QMenu* sub = origen.addMenu(QStringLiteral("Sub"));
        sub->addAction(&compartida);
        sub->addAction(QStringLiteral("Deep"));

        QMenu destino;
        // Must be gone after the copy, which the count of four below confirms.
        destino.addAction(QStringLiteral("old item"));
        Copiar_Menu(&origen, &destino);
        Copiar_Menu(&origen, &destino);  // copying again replaces, never duplicates
        const auto acciones = destino.actions();
        QCOMPARE(acciones.size(), 4);
        QCOMPARE(acciones.at(0), &compartida);  // the same action serves both menus
        QVERIFY(acciones.at(1) != propia);
        QCOMPARE(acciones.at(1)->text(), QStringLiteral("Own item"));
        QVERIFY(acciones.at(1)->isCheckable());
        QCOMPARE(acciones.at(1)->data().toInt(), 7);
        QCOMPARE(acciones.at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
        acciones.at(1)->trigger();
        // Exactly one click, although the menu was copied twice.
        QCOMPARE(clics_propios, 1);
        QVERIFY(acciones.at(2)->isSeparator());
        QMenu* sub_copia = acciones.at(3)->menu();
        // The submenu has to be a new QMenu, filled by the same rules: its shared action is again
        // the same object and "Deep" is matched by its text.
        QVERIFY(sub_copia && sub_copia != sub);
        QCOMPARE(sub_copia->title(), QStringLiteral("Sub"));
        QCOMPARE(sub_copia->actions().size(), 2);
        QCOMPARE(sub_copia->actions().at(0), &compartida);
        QCOMPARE(sub_copia->actions().at(1)->text(), QStringLiteral("Deep"));
    }
};

QTEST_MAIN(tst_UtilSistema)
#include "tst_UtilSistema.moc"
