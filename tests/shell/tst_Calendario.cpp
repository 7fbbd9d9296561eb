// The date picker: where it opens for the edit's text (years outside 1900-2099 warn and open
// on today), the button following a data-aware edit's state and writing the chosen date, the
// repeat button on a clock of the test's own, the month list's key, the week's first day.
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "shell/BotonFecha.h"
#include "shell/Calendario.h"
#include "shell/Calendario2000.h"
#include "shell/RepButton.h"
#include "base/UtilFechas.h"
#include "shell/UtilSistemaEntrada.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
// The repeat timer driven by the test: it fires when told to.
class tRelojPrueba : public tRelojRepeticion {
   public:
    void Iniciar(int Ms) override {
        m_intervalo = Ms;
        m_activo = true;
    }
    void Cambiar_Intervalo(int Ms) override { m_intervalo = Ms; }
    void Parar() override { m_activo = false; }
    bool Activo() const override { return m_activo; }
    int Intervalo() const override { return m_intervalo; }
    void Vencer() {
        if (m_activo && AlVencer) AlVencer();
    }

   private:
    int m_intervalo = 0;
    bool m_activo = false;
};
}  // namespace

class tst_Calendario : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Mes_Primero = false;
        Formato_Fecha_Corta = QStringLiteral("dd/MM/yyyy");
    }

    void abre_en_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("vacia");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<QDate>("inicio");
        const QDate hoy = QDate::currentDate();
        QTest::newRow("year 1899") << "15/06/1899" << false << true << hoy;
        QTest::newRow("year 2100") << "15/06/2100" << false << true << hoy;
        QTest::newRow("not a date") << "99/99/2000" << false << true << hoy;
        QTest::newRow("in range") << "15/06/2000" << false << false << QDate(2000, 6, 15);
        QTest::newRow("blank may be empty") << "" << true << false << hoy;
        QTest::newRow("blank") << "" << false << false << hoy;
    }
    void abre_en() {
        QFETCH(QString, texto);
        QFETCH(bool, vacia);
        QFETCH(bool, aviso);
        QFETCH(QDate, inicio);
        QWidget ventana;
        auto* edit = new QLineEdit(texto, &ventana);
        auto* boton = new tBotonFecha(&ventana);
        boton->SetEditComp(edit);
        boton->fVacia = vacia;
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QVERIFY(boton->isEnabled());
        tGrabadorAvisos avisos;
        QDate abierto;
        // Today's button then OK: the edit gets today in the short date format.
        Responder_Modal_De<TFmCalendario>([&abierto](TFmCalendario* Selector) {
            abierto = Selector->GetFecha();
            Selector->BtnAceptar->click();
        });
        boton->Elegir_Fecha();
        QCOMPARE(avisos.Textos.size(), aviso ? 1 : 0);
        QCOMPARE(avisos.Textos.value(0), aviso ? QStringLiteral("\"%1\" is not a valid date").arg(texto) : QString());
        QCOMPARE(abierto, inicio);
        QCOMPARE(edit->text(), inicio.toString("dd/MM/yyyy"));
    }

    // The button follows a data-aware edit: disabled while its record is only browsed; the chosen
    // date and the right click's today reach the field.
    void boton_en_edit_de_datos() {
        tBdPrueba bd("sqlite");
        const tMotor m = bd.Bd().Motor();
        bd.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdFechas (Id %1, Fecha %2)")
                                 .arg(Dialecto::Tipo_Sql(tTipoCampo::AutoInc, 0, m),
                                      Dialecto::Tipo_Sql(tTipoCampo::Date, 0, m)));
        bd.Bd().Ejecutar_Sql("INSERT INTO BdFechas (Fecha) VALUES ('2001-02-03')");
        tTabla tabla(bd.Bd(), "TblFechas");
        tabla.TableName = "BdFechas";
        tFuenteDatos fuente;
        fuente.SetDataSet(&tabla);
        tabla.Open();
        QWidget ventana;
        auto* edit = new tDBEdit(&ventana);
        edit->SetDataSource(&fuente);
        edit->SetDataField("Fecha");
        edit->setObjectName("edFecha");
        Asignar_Control_Fecha(edit, true);
        auto* boton = new tBotonFecha(&ventana);
        boton->SetEditComp(edit);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QVERIFY(!boton->isEnabled());
        tabla.Edit();
        QVERIFY(boton->isEnabled());
        Responder_Modal_De<TFmCalendario>([](TFmCalendario* Selector) {
            Selector->SetFecha(QDate(2010, 5, 6));
            Selector->BtnAceptar->click();
        });
        boton->Elegir_Fecha();
        QCOMPARE(tabla.FieldByName("Fecha").AsDate(), QDate(2010, 5, 6));
        QTest::mouseClick(boton, Qt::RightButton);
        QCOMPARE(tabla.FieldByName("Fecha").AsDate(), QDate::currentDate());
        tabla.Cancel();
        QVERIFY(!boton->isEnabled());
    }

    // Held down: a click InitRepeatPause after the press, then one every RepeatPause, and the
    // ordinary click on release; a tick while the mouse is off the button clicks nothing.
    void repeticion() {
        tRepButton boton;
        boton.fRepeticion = true;
        boton.RepeatPause = 100;
        boton.setToolTip("Mes anterior");
        auto* reloj = new tRelojPrueba;
        boton.Usar_Reloj(std::unique_ptr<tRelojRepeticion>(reloj));
        boton.resize(30, 30);
        boton.show();
        QVERIFY(QTest::qWaitForWindowExposed(&boton));
        int clics = 0;
        connect(&boton, &QToolButton::clicked, this, [&clics] { ++clics; });
        QTest::mousePress(&boton, Qt::LeftButton);
        QVERIFY(reloj->Activo());
        QCOMPARE(reloj->Intervalo(), 400);
        QCOMPARE(boton.toolTip(), QString());
        QCOMPARE(clics, 0);
        reloj->Vencer();
        QCOMPARE(clics, 1);
        QCOMPARE(reloj->Intervalo(), 100);
        reloj->Vencer();
        QCOMPARE(clics, 2);
        boton.setDown(false);  // the mouse moved off the button
        reloj->Vencer();
        QCOMPARE(clics, 2);
        boton.setDown(true);
        QTest::mouseRelease(&boton, Qt::LeftButton);
        QCOMPARE(clics, 3);
        QVERIFY(!reloj->Activo());
        QCOMPARE(boton.toolTip(), QString("Mes anterior"));
    }

    // The letter after "&" in the month button opens the month list, without Alt; once open it
    // stays open; a click in the list jumps to that month.
    void lista_de_meses() {
        TFmCalendario selector;
        selector.SetFecha(QDate(2020, 1, 31));
        selector.show();
        QVERIFY(QTest::qWaitForWindowActive(&selector));
        QTest::keyClick(selector.Cal2000, Qt::Key_M);
        QVERIFY(selector.lbMeses->isVisible());
        QCOMPARE(selector.lbMeses->currentRow(), 0);
        QTest::keyClick(selector.lbMeses, Qt::Key_M);
        QVERIFY(selector.lbMeses->isVisible());
        QListWidgetItem* febrero = selector.lbMeses->item(1);
        QTest::mouseClick(selector.lbMeses->viewport(), Qt::LeftButton, {},
                          selector.lbMeses->visualItemRect(febrero).center());
        QVERIFY(!selector.lbMeses->isVisible());
        QCOMPARE(selector.GetFecha(), QDate(2020, 2, 29));
        // The year arrows step whole years.
        selector.BtnAnoSig->click();
        QCOMPARE(selector.GetFecha(), QDate(2021, 2, 28));
    }

    void primer_dia_data() {
        QTest::addColumn<QLocale>("local");
        QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Spain") << QLocale(QLocale::Spanish, QLocale::Spain);
    }
    void primer_dia() {
        QFETCH(QLocale, local);
        QLocale::setDefault(local);
        tCalendario2000 c;
        QCOMPARE(c.firstDayOfWeek(), local.firstDayOfWeek());
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(tst_Calendario)
#include "tst_Calendario.moc"
