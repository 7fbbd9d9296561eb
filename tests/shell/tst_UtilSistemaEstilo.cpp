// Control styling: darkening and gradient bands as numbers and rectangles, the centring of two
// buttons, the modes of the edit controls, the panel styles, the page enabling walk, a list's
// own drawing kept, and a real toolbar painted with its gradient.
#include "base/Avisos.h"
#include "base/InfoFuente.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QItemDelegate>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

using tListaBandas = QList<QPair<QRect, uint>>;

// Checks the styling routines at two levels: the calculations for shades, bands and button
// positions are compared with tables, and the routines that act on controls are run on real
// widgets and read back through palette, geometry, enabled state or grabbed pixels. Raw colours
// are numbers with red in the lowest byte and blue in the third, so 0x0000FF is red, and
// Color_De_Windows turns them into a QColor. Each test builds its own widgets and shares nothing.
// Where a routine must refuse to replace existing drawing, a recorder is created first and its
// first text is compared.
class tst_UtilSistemaEstilo : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void oscurecer_data() {
        QTest::addColumn<uint>("color");
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<uint>("resultado");
        // A percentage of 0 stands for the default 20: 0xF4 is 244, and 80 % of it is 195.2,
        // rounded to 195 or 0xC3.
        QTest::newRow("default 20") << 0xF4F4F4u << 0 << 0xC3C3C3u;
        // Values outside 1 to 99 are pulled to the nearest limit. At 99 % only 2.44 of 244 is
        // left, giving 2; at 1 % in the next row 241.56 gives 242, or 0xF2.
        QTest::newRow("150 acts as 99") << 0xF4F4F4u << 150 << 0x020202u;
        QTest::newRow("-5 acts as 1") << 0xF4F4F4u << -5 << 0xF2F2F2u;
        // Each byte is halved by itself and exact halves go to the even number: 255 gives 127.5
        // and then 128, while 5 gives 2.5 and then 2. Rounding halves up would return 3 for the
        // middle byte.
        QTest::newRow("halves to even") << 0xFF0580u << 50 << 0x800240u;
        // Only the three colour bytes take part; whatever sits in the top byte must not show up in
        // the result.
        QTest::newRow("top byte dropped") << 0x12F4F4F4u << 0 << 0xC3C3C3u;
    }
    void oscurecer() {
        QFETCH(uint, color);
        QFETCH(int, porcentaje);
        QFETCH(uint, resultado);
        QCOMPARE(uint(Oscurecer_Color(color, porcentaje)), resultado);
    }

    void bandas_data() {
        QTest::addColumn<uint>("desde");
        QTest::addColumn<uint>("hasta");
        QTest::addColumn<int>("bandas");
        QTest::addColumn<QRect>("rectangulo");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<tListaBandas>("esperado");
        // Zero bands would mean a division by zero, so it counts as one band. That band is also
        // one pixel longer than its share, 41 for a width of 40, and the end colour plays no part.
        QTest::newRow("0 bands: one in the start colour")
            << 0x102030u << 0xFFFFFFu << 0 << QRect(5, 5, 40, 10) << true
            << tListaBandas{{QRect(5, 5, 41, 10), 0x102030u}};
        // Red from 0 to 255 in 4 bands of 25 pixels: deltas 0, 63.75, 127.5 and 191.25 rounded
        // to even; each band one pixel longer than its share.
        QTest::newRow("4 across")
            << 0x000000u << 0x0000FFu << 4 << QRect(0, 0, 100, 10) << true
            << tListaBandas{{QRect(0, 0, 26, 10), 0u}, {QRect(25, 0, 26, 10), 64u}, {QRect(50, 0, 26, 10), 128u},
                            {QRect(75, 0, 26, 10), 191u}};
        // 10 pixels in 3 bands: starts at 0, 3 and 7; blue falls from 0x90 by 16 a band.
        QTest::newRow("3 down, darker")
            << 0x900000u << 0x600000u << 3 << QRect(0, 20, 50, 10) << false
            << tListaBandas{{QRect(0, 20, 50, 4), 0x900000u}, {QRect(0, 23, 50, 4), 0x800000u},
                            {QRect(0, 27, 50, 4), 0x700000u}};
    }
    void bandas() {
        QFETCH(uint, desde);
        QFETCH(uint, hasta);
        QFETCH(int, bandas);
        QFETCH(QRect, rectangulo);
        QFETCH(bool, horizontal);
        QFETCH(tListaBandas, esperado);
        tListaBandas obtenido;
        for (const tBandaDegradado& b : Bandas_Degradado(desde, hasta, bandas, rectangulo, horizontal))
            obtenido.append({b.Rectangulo, uint(b.Color)});
        // Comparing whole lists also fixes the number of bands and their order. The order matters
        // because bands overlap: in the row across, the first covers pixels 0 to 25 and the second
        // starts at 25, so painting in sequence hides the extra pixel. In the row down, the second
        // band covers 23 to 26 and meets the third at 27 with no gap.
        QCOMPARE(obtenido, esperado);
    }

    void centrar_botones_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("izquierdo");
        QTest::addColumn<int>("derecho");
        // Buttons and gap take 80 + 10 + 80 = 170 pixels. In 300 that leaves 130, half of it on
        // the left: 65, and the right button starts at 65 + 80 + 10 = 155.
        QTest::newRow("wide") << 300 << 65 << 155;
        QTest::newRow("narrower than the buttons") << 100 << -35 << 55;
        // 101 - 170 is -69, and half of that is -34.5. Integer division gives -34; rounding down
        // would give -35 and shift both buttons by a pixel.
        QTest::newRow("odd negative truncates toward zero") << 101 << -34 << 56;
    }
    void centrar_botones() {
        QFETCH(int, panel);
        QFETCH(int, izquierdo);
        QFETCH(int, derecho);
        // Buttons 80 wide, 10 apart.
        const tPosicionesBotones p = Posiciones_Centrar_Botones(panel, 10, 80, 100, 80);
        QCOMPARE(p.Izquierdo, izquierdo);
        QCOMPARE(p.Derecho, derecho);
        QFrame f;
        f.resize(panel, 40);
        QPushButton a(&f), b(&f);
        a.setGeometry(10, 5, 80, 30);
        b.setGeometry(100, 5, 80, 30);
        // The same positions applied to real widgets. The gap of 10 comes from where the buttons
        // stood before the call, so it has to survive the move.
        Centrar_Botones(&f, &a, &b);
        QCOMPARE(a.x(), izquierdo);
        QCOMPARE(b.x() - (a.x() + a.width()), 10);
    }

    void modos_de_edicion_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("solo_lectura");
        QTest::addColumn<uint>("color");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<bool>("combo_activo");
        // Viewing changes several things at once: the edit becomes read-only, loses its frame,
        // takes the read-only colour and drops out of the tab order, and the combo is disabled.
        QTest::newRow("0 view") << 0 << true << COLOR_SOLO_LECTURA << false << false;
        QTest::newRow("1 edit") << 1 << false << COLOR_EDITABLE << true << true;
        // Mode 3 leaves the edit as it was (editable, its own colour) but disables the combo.
        QTest::newRow("3 delete") << 3 << false << 0x123456u << true << false;
    }
    void modos_de_edicion() {
        QFETCH(int, modo);
        QFETCH(bool, solo_lectura);
        QFETCH(uint, color);
        QFETCH(bool, tab);
        QFETCH(bool, combo_activo);
        QWidget panel;
        // The controls sit one level below the panel passed in, so the routine has to go down
        // through nested containers to reach them.
        auto* interior = new QWidget(&panel);
        auto* e = new QLineEdit(interior);
        // A colour that neither mode uses. It lets the row for mode 3 prove that the edit was left
        // alone and not merely repainted as editable.
        Poner_Color_Control(e, Color_De_Windows(0x123456));
        auto* c = new QComboBox(interior);
        Habilitar_Edicion_Controles(&panel, modo, true);
        QCOMPARE(e->isReadOnly(), solo_lectura);
        QCOMPARE(e->hasFrame(), !solo_lectura);
        QCOMPARE(Color_Control(e), Color_De_Windows(color));
        QCOMPARE(bool(e->focusPolicy() & Qt::TabFocus), tab);
        QCOMPARE(c->isEnabled(), combo_activo);
    }

    void panel_estilo_0() {
        QFrame p;
        Colorear_Panel(&p, 0);
        QCOMPARE(p.palette().color(QPalette::Window), QColor(0xFF, 0xE3, 0xFF));
        QCOMPARE(p.palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
        QVERIFY(p.font().bold());
        QFrame otro;
        // The background is noted before the call. Style 7 must leave it as it is and still make
        // the font bold.
        const QColor fondo = otro.palette().color(QPalette::Window);
        Colorear_Panel(&otro, 7);
        QCOMPARE(otro.palette().color(QPalette::Window), fondo);
        QVERIFY(otro.font().bold());
    }

    // Buttons and check boxes follow, what shows data stays enabled; panels are walked.
    void habilitar_pagina() {
        QTabWidget paginas;
        // Pages are created without a parent; addTab hands them to the tab widget, which then
        // deletes them with their controls.
        auto* p1 = new QWidget;
        auto* boton = new QPushButton(p1);
        auto* etiqueta = new QLabel("x", p1);
        auto* edit = new QLineEdit(p1);
        auto* p2 = new QWidget;
        auto* panel = new QFrame(p2);
        auto* marca = new QCheckBox(panel);
        paginas.addTab(p1, "a");
        paginas.addTab(p2, "b");
        Habilitar_Controles_Pagina(&paginas, false);
        QVERIFY(!boton->isEnabled());
        QVERIFY(!marca->isEnabled());
        // The frame must stay enabled while the check box inside it is disabled. In Qt disabling a
        // parent disables all its children, so turning off the frame would also take any data
        // controls in it.
        QVERIFY(panel->isEnabled());
        QVERIFY(etiqueta->isEnabled());
        QVERIFY(edit->isEnabled());
        Habilitar_Controles_Pagina(&paginas, true);
        QVERIFY(boton->isEnabled() && marca->isEnabled());
    }

    void mostrar_componente() {
        QAction a(nullptr);
        // Visibility and enabling go together in both directions, so the second call has to
        // restore both.
        Mostrar_Componente(&a, false);
        QVERIFY(!a.isVisible() && !a.isEnabled());
        Mostrar_Componente(&a, true);
        QVERIFY(a.isVisible() && a.isEnabled());
    }

    void lista_con_dibujo_propio() {
        QListWidget lista;
        lista.setObjectName("lbPropia");
        // A list has a delegate from the start, so having one doesn't show that a dialog draws its
        // own items. A QItemDelegate is used because it is not of the default QStyledItemDelegate
        // class.
        auto* propio = new QItemDelegate(&lista);
        lista.setItemDelegate(propio);
        tGrabadorAvisos avisos;
        Asignar_Dibujo_Lista(&lista);
        const QString texto = avisos.Textos.value(0);
        QCOMPARE(texto, QString("The event \"OnDrawItem\" is already assigned to the control \"lbPropia\""));
        // The very same object must still be in place: the warning comes instead of the
        // replacement, not along with it.
        QCOMPARE(lista.itemDelegate(), propio);
    }

    // An unfocused list shows its selection in the unfocused selection colour.
    void seleccion_sin_foco() {
        QWidget ventana;
        auto* l = new QVBoxLayout(&ventana);
        auto* lista = new QListWidget(&ventana);
        lista->addItems({"uno", "dos"});
        auto* otro = new QLineEdit(&ventana);
        l->addWidget(lista);
        l->addWidget(otro);
        Asignar_Dibujo_Lista(lista);
        lista->setCurrentRow(1);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        // Focus goes to the other control because a focused list may draw its selection in another
        // colour.
        otro->setFocus();
        QTRY_VERIFY(otro->hasFocus());
        // The pixel is taken near the right end of the row, past the short text, so that only
        // background is measured. Item rectangles use viewport coordinates, so the viewport is
        // grabbed and not the whole list.
        const QRect r = lista->visualItemRect(lista->item(1));
        const QImage imagen = lista->viewport()->grab().toImage();
        QCOMPARE(imagen.pixelColor(r.right() - 2, r.center().y()), Color_De_Windows(0x808000));
    }

    // The toolbar's background runs from 0xF4F4F4 at the top to its darker shade at the bottom.
    void toolbar_degradado() {
        QToolBar barra;
        barra.setObjectName("tbPrueba");
        // A fixed toolbar has no drag handle that would paint over the gradient.
        barra.setMovable(false);
        barra.addAction("a");
        barra.resize(200, 40);
        Asignar_Degradado_Toolbar(&barra, true);
        barra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&barra));
        const QImage imagen = barra.grab().toImage();
        // Samples a column close to the right edge, away from the single button at the left.
        const int x = imagen.width() - 3;
        QCOMPARE(imagen.pixelColor(x, 0), Color_De_Windows(0xF4F4F4));
        // One band per pixel row: the last one is 0xF4 + round((h - 1) x (0xC3 - 0xF4) / h).
        const int h = imagen.height();
        // With 40 rows this is 39 x -49 / 40 = -47.775, rounded to -48, so 244 becomes 196 or
        // 0xC4. The last row stays a step short of 0xC3 because each band takes the colour of its
        // start.
        const int gris = 0xF4 + int(std::nearbyint(double(h - 1) * (0xC3 - 0xF4) / h));
        QCOMPARE(imagen.pixelColor(x, h - 1), QColor(gris, gris, gris));
        // A second assignment warns and changes nothing.
        tGrabadorAvisos avisos;
        Asignar_Degradado_Toolbar(&barra, true);
        const QString texto = avisos.Textos.value(0);
        QCOMPARE(texto, QString("Error: tbPrueba.OnCustomDraw is already assigned"));
    }
};

QTEST_MAIN(tst_UtilSistemaEstilo)
#include "tst_UtilSistemaEstilo.moc"
