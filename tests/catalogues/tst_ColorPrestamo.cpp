// The loan colour rule on its own: the warning window, the due day, a missing due date and an
// item that is not out.
#include "catalogues/common/ColorPrestamo.h"

#include <QtTest>

// Checks the loan colour rule as a function of its arguments alone: regla runs once per row of
// regla_data, turning the row's day offset into a due date, and colores fixes the exact shades.
// The rows sit on the rule's edges: red on the due day and after, maroon from tomorrow through the
// last warning day, nothing beyond.
class tst_ColorPrestamo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void regla_data() {
        QTest::addColumn<bool>("prestado");
        QTest::addColumn<int>("dias");  // due date relative to today; 999 = no due date
        QTest::addColumn<int>("aviso");
        QTest::addColumn<int>("color");
        const int ninguno = int(tColorPrestamo::Ninguno), granate = int(tColorPrestamo::Granate),
                  rojo = int(tColorPrestamo::Rojo);
        QTest::newRow("long overdue") << true << -30 << 7 << rojo;
        QTest::newRow("due today") << true << 0 << 7 << rojo;
        QTest::newRow("due tomorrow") << true << 1 << 7 << granate;
        QTest::newRow("on the last warning day") << true << 7 << 7 << granate;
        QTest::newRow("one day beyond the warning") << true << 8 << 7 << ninguno;
        QTest::newRow("no warning days, due tomorrow") << true << 1 << 0 << ninguno;
        QTest::newRow("no warning days, due today") << true << 0 << 0 << rojo;
        // Day -1 lies outside a window of -5, yet red is expected: being overdue does not depend
        // on the warning.
        QTest::newRow("negative warning, overdue") << true << -1 << -5 << rojo;
        QTest::newRow("no due date") << true << 999 << 7 << ninguno;
        QTest::newRow("not out, overdue date left behind") << false << -3 << 7 << ninguno;
        QTest::newRow("not out, no due date") << false << 999 << 7 << ninguno;
    }
    void regla() {
        QFETCH(bool, prestado);
        QFETCH(int, dias);
        QFETCH(int, aviso);
        QFETCH(int, color);
        // A fixed today keeps results off the clock: +1 gives 29 February, +7 gives 6 March.
        const QDate hoy(2024, 2, 28);  // across a leap day
        const QDate limite = dias == 999 ? QDate() : hoy.addDays(dias);
        QCOMPARE(int(Color_Prestamo(prestado, limite, hoy, aviso)), color);
        const QColor texto = Color_Texto_Prestamo(tColorPrestamo(color));
        // Ninguno must give an invalid QColor, the other two a valid one.
        QCOMPARE(texto.isValid(), color != int(tColorPrestamo::Ninguno));
    }
    void colores() {
        QCOMPARE(Color_Texto_Prestamo(tColorPrestamo::Granate), QColor(128, 0, 0));
        QCOMPARE(Color_Texto_Prestamo(tColorPrestamo::Rojo), QColor(255, 0, 0));
    }
};

// No application object is created; QDate and QColor need none.
QTEST_APPLESS_MAIN(tst_ColorPrestamo)
#include "tst_ColorPrestamo.moc"
