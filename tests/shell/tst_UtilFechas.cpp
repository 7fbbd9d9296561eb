// Date texts, week numbers, relative days and the program's date formats.
#include "base/UtilFechas.h"

#include <QStandardPaths>
#include <QtTest>

// Compares date texts, week numbers, day and minute differences and derived formats with fixed
// results, mostly through data tables. Two settings outside the class steer the texts: Mes_Primero
// puts the month before the day, and Formato_Hora shapes the time. A test has to set them before
// it asks for a text, and cleanup returns Mes_Primero to false after each row so that the next one
// starts with the day first. The format calculation is tested through the structure it returns,
// not through those settings.
class tst_UtilFechas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // hora_texto expects day-first text without setting the order itself, so it depends on this
    // reset after the "month first" row.
    void cleanup() { Mes_Primero = false; }

    // ISO 8601 weeks run from Monday and belong to the year that holds their Thursday. 1 January
    // 2021 is a Friday, its Thursday is 31 December 2020, and so it falls in week 53. 31 December
    // 2024 is a Tuesday whose Thursday is 2 January 2025, which makes it week 1.
    void semana_data() {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<int>("semana");
        QTest::newRow("1 Jan 2021 belongs to 2020's week 53") << QDate(2021, 1, 1) << 53;
        QTest::newRow("3 Jan 2021 still week 53") << QDate(2021, 1, 3) << 53;
        QTest::newRow("4 Jan 2021 week 1") << QDate(2021, 1, 4) << 1;
        QTest::newRow("31 Dec 2024 is week 1 of 2025") << QDate(2024, 12, 31) << 1;
    }
    void semana() {
        QFETCH(QDate, fecha);
        QFETCH(int, semana);
        QCOMPARE(Semana_Del_Anio(fecha), semana);
    }

    // 2024 began on a Monday, so week 1 starts on 1 January. 5 March is day 65 of that leap year;
    // 64 days after the first are nine full weeks and one day, which gives week 10.
    void textos_data() {
        QTest::addColumn<bool>("mes_primero");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("largo");
        QTest::addColumn<QString>("corto");
        QTest::addColumn<QString>("dia_semana");
        QTest::newRow("day first") << false << QDate(2024, 3, 5) << "5 March 2024" << "5-Mar-2024"
                                   << "Tuesday, 5 March 2024, week 10";
        QTest::newRow("month first") << true << QDate(2024, 3, 5) << "March 5, 2024" << "Mar-5-2024"
                                     << "Tuesday, March 5, 2024, week 10";
        QTest::newRow("week 53 day first") << false << QDate(2021, 1, 1) << "1 January 2021" << "1-Jan-2021"
                                           << "Friday, 1 January 2021, week 53";
        // Sunday is the last day of an ISO week: 10 March still counts as week 10, where a week
        // starting on Sunday would move it on.
        QTest::newRow("sunday") << false << QDate(2024, 3, 10) << "10 March 2024" << "10-Mar-2024"
                                << "Sunday, 10 March 2024, week 10";
    }
    void textos() {
        QFETCH(bool, mes_primero);
        QFETCH(QDate, fecha);
        QFETCH(QString, largo);
        QFETCH(QString, corto);
        QFETCH(QString, dia_semana);
        // Has to come before the calls, which take no order argument and read this setting.
        Mes_Primero = mes_primero;
        QCOMPARE(Fecha_Texto(false, fecha), largo);
        QCOMPARE(Fecha_Corta_Texto(false, fecha), corto);
        QCOMPARE(Fecha_Texto_Dia(true, fecha), dia_semana);
        // With true the long text gains the week at its end. Qt's own weekNumber serves as an
        // independent reference, and the start of the text is left unchecked here.
        QVERIFY(Fecha_Texto(true, fecha).endsWith(QStringLiteral(", week %1").arg(fecha.weekNumber())));
    }

    // The flag asks for a capital first letter. It comes first in the day and date routines but
    // second in Nombre_Mes. Month 13 gives an empty text instead of an error.
    void nombres() {
        QCOMPARE(Nombre_Dia(false, QDate(2024, 3, 10)), QStringLiteral("sunday"));
        QCOMPARE(Nombre_Dia(true, QDate(2024, 3, 9)), QStringLiteral("Saturday"));
        QCOMPARE(Nombre_Mes(12, true), QStringLiteral("December"));
        QCOMPARE(Nombre_Mes(13, true), QString());
        QCOMPARE(Nombre_Mes_Fecha(false, QDate(2024, 5, 1)), QStringLiteral("may"));
    }

    void hora_texto() {
        // Set here because the time part follows it: HH turns hour 9 into "09".
        Formato_Hora = QStringLiteral("HH:mm");
        QCOMPARE(Fecha_Hora_Texto(QDateTime(QDate(2024, 3, 5), QTime(9, 7))),
                 QStringLiteral("Tuesday, 5 March 2024 at 09:07"));
    }

    // A positive difference reads "to go" and a negative one "ago", with the singular for one day.
    // In the "yesterday" row the capital is requested but changes nothing, as the text begins with
    // a digit.
    void relativo_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("mayuscula");
        QTest::addColumn<QString>("texto");
        QTest::newRow("today") << 0 << false << "today";
        QTest::newRow("today capitalised") << 0 << true << "Today";
        QTest::newRow("tomorrow") << 1 << false << "1 day to go";
        QTest::newRow("three days back") << -3 << false << "3 days ago";
        QTest::newRow("yesterday") << -1 << true << "1 day ago";
        QTest::newRow("ten to go") << 10 << false << "10 days to go";
    }
    void relativo() {
        QFETCH(int, dias);
        QFETCH(bool, mayuscula);
        QFETCH(QString, texto);
        // Late in the evening against early in the morning: only calendar days count.
        const QDateTime a(QDate(2024, 2, 28), QTime(23, 50));
        // With dias at 1 the two moments are just 15 minutes apart, yet the answer is one day.
        // With 0, b lies 23 hours and 45 minutes before a, and the answer is still "today".
        const QDateTime b(a.date().addDays(dias), QTime(0, 5));
        QCOMPARE(Texto_Dias_Relativo(mayuscula, a, b), texto);
    }

    // Halves go to the even neighbour: 150 s is 2.5 minutes and gives 2, while 210 s is 3.5 and
    // gives 4. -89 s is about -1.48 and rounds to -1.
    void minutos_data() {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<qint64>("minutos");
        QTest::newRow("exact") << 120 << qint64(2);
        QTest::newRow("half to even down") << 150 << qint64(2);
        QTest::newRow("half to even up") << 210 << qint64(4);
        QTest::newRow("negative") << -89 << qint64(-1);
    }
    void minutos() {
        QFETCH(int, segundos);
        QFETCH(qint64, minutos);
        const QDateTime a(QDate(2024, 1, 1), QTime(12, 0));
        QCOMPARE(Minutos_Entre_Fechas(a, a.addSecs(segundos)), minutos);
    }

    void sin_milisegundos() {
        const QDateTime t = Ahora_Sin_Milisegundos();
        QCOMPARE(t.time().msec(), 0);
        // Dropping the milliseconds can put t up to a second behind, and the clock moves on
        // between the two readings, so two seconds are allowed.
        QVERIFY(qAbs(t.secsTo(QDateTime::currentDateTime())) <= 2);
    }

    // The system's patterns are reduced to a few fixed shapes: slashes, two-digit day and month,
    // four-digit year and two-digit hour. "M/d/yy" thus becomes "MM/dd/yyyy", and "H:mm" becomes
    // "HH:mm". Seconds are kept when the pattern has them, as the iso row shows. The AP mark goes
    // with the 12-hour flag.
    void formatos_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("hora");
        QTest::addColumn<bool>("mes_primero");
        QTest::addColumn<bool>("doce");
        QTest::addColumn<QString>("fecha_corta");
        QTest::addColumn<QString>("formato_hora");
        QTest::newRow("spanish") << "dd/MM/yy" << "H:mm" << false << false << "dd/MM/yyyy" << "HH:mm";
        QTest::newRow("us") << "M/d/yy" << "h:mm AP" << true << true << "MM/dd/yyyy" << "hh:mm AP";
        // The year's place is dropped and just the order of month and day survives, so yyyy-MM-dd
        // ends up like the American pattern.
        QTest::newRow("iso year first counts as month first") << "yyyy-MM-dd" << "HH:mm:ss" << true << false
                                                               << "MM/dd/yyyy" << "HH:mm:ss";
        QTest::newRow("dotted time gets colons") << "dd.MM.yyyy" << "HH.mm" << false << false << "dd/MM/yyyy"
                                                 << "HH:mm";
    }
    void formatos() {
        QFETCH(QString, fecha);
        QFETCH(QString, hora);
        QFETCH(bool, mes_primero);
        QFETCH(bool, doce);
        QFETCH(QString, fecha_corta);
        QFETCH(QString, formato_hora);
        const tFormatosFecha f = Calcular_Formatos_Fecha(fecha, hora);
        QCOMPARE(f.Mes_Primero, mes_primero);
        QCOMPARE(f.Formato_12_Horas, doce);
        QCOMPARE(f.Fecha_Corta, fecha_corta);
        QCOMPARE(f.Hora, formato_hora);
    }
};

QTEST_MAIN(tst_UtilFechas)
#include "tst_UtilFechas.moc"
