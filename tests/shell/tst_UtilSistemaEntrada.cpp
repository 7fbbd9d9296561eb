// Entry checks of the edit dialogs: the date, duration and number text rules as tables, then the
// sink on real data-aware edits over a SQLite table in a real window: a refused date keeps the
// focus, the focus colour comes and goes, the number filter on real keys, and handlers a dialog
// assigned itself are kept.
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/EventosControl.h"
#include "base/Avisos.h"
#include "base/UtilFechas.h"
#include "shell/UtilSistemaEntrada.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// tLectura is used as a QTest column type, and test data travels in Qt's variant storage; this
// declaration makes the type known to it, so addColumn and QFETCH in the tables below can name it.
Q_DECLARE_METATYPE(tLectura)

class tst_UtilSistemaEntrada : public QObject {
    Q_OBJECT
    std::unique_ptr<tBdPrueba> m_bd;
    // The table is built on a reference to the database and the source points at the table, so the
    // members are declared in that order. Destruction runs backwards, which releases each one
    // before what it depends on, the same order cleanup() uses.
    std::unique_ptr<tTabla> m_tabla;
    std::unique_ptr<tFuenteDatos> m_fuente;

   private Q_SLOTS:
    void initTestCase() {
        // Sends QStandardPaths to its test locations, so a run doesn't touch the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        // The window test expects 31/01/2020 on screen and types 05032024 for 5 March, so part
        // order and format are pinned here. The table test for dates doesn't rely on this value:
        // it passes its order as an argument.
        Mes_Primero = false;
        Formato_Fecha_Corta = QStringLiteral("dd/MM/yyyy");
    }

    // QtTest runs this before every test and again before every data row, so each row starts from
    // the same two records and an edit made in one can't reach the next.
    void init() {
        m_bd = std::make_unique<tBdPrueba>("sqlite");
        tBaseDatos& bd = m_bd->Bd();
        const tMotor m = bd.Motor();
        // Column types come from the dialect of the engine in use, not from fixed SQL words. The
        // size defaults to 0 and is given only for the name column, 20.
        auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
        bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdEntrada (Id %1, Fecha %2, Duracion %3, Precio %4, sNombre %5)")
                            .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::Date), t(tTipoCampo::Time),
                                 t(tTipoCampo::Float), t(tTipoCampo::String, 20)));
        // Tests lean on the order of these records. The first holds 31 January 2020 and 83 seconds
        // and is current after Open(); the second holds no date and a zero duration, for the blank
        // displays. Id is left out so that the engine numbers it.
        bd.Ejecutar_Sql("INSERT INTO BdEntrada (Fecha, Duracion, Precio, sNombre) VALUES "
                        "('2020-01-31', '00:01:23', 12.5, 'Uno'), (NULL, '00:00:00', NULL, 'Dos')");
        // The table name is set before Open(), and opening comes last so that the source is
        // already attached when the data arrives.
        m_tabla = std::make_unique<tTabla>(bd, "TblEntrada");
        m_tabla->TableName = "BdEntrada";
        m_fuente = std::make_unique<tFuenteDatos>();
        m_fuente->SetDataSet(m_tabla.get());
        m_tabla->Open();
    }
    // Releases in reverse order of creation: the source holds a pointer to the table, and the
    // table works on the database. Windows built inside a test are gone by now, so no edit is left
    // holding the source.
    void cleanup() {
        m_fuente.reset();
        m_tabla.reset();
        m_bd.reset();
        Leer_Resultado_Verificacion();
    }

    void fechas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("mes_primero");
        QTest::addColumn<tLectura>("resultado");
        QTest::addColumn<QDate>("fecha");
        // An untouched mask must read as Vacia, not Invalida, whether its places show as blanks or
        // underscores. Only then can a caller accept an empty date and still refuse a wrong one.
        QTest::newRow("empty") << "" << false << tLectura::Vacia << QDate();
        QTest::newRow("blank mask") << "  /  /    " << false << tLectura::Vacia << QDate();
        QTest::newRow("underscore mask") << "__/__/____" << false << tLectura::Vacia << QDate();
        // This row and the next use the same text and differ only in the flag: 05/03/2024 is 5
        // March with false and 3 May with true.
        QTest::newRow("day first") << "05/03/2024" << false << tLectura::Valida << QDate(2024, 3, 5);
        QTest::newRow("month first") << "05/03/2024" << true << tLectura::Valida << QDate(2024, 5, 3);
        QTest::newRow("short parts") << "5/3/2024" << false << tLectura::Valida << QDate(2024, 3, 5);
        // The shape is right but February has no day 31, so checking digits and separators is not
        // enough; the date must exist in the calendar.
        QTest::newRow("no such day") << "31/02/2024" << false << tLectura::Invalida << QDate();
        // Day and month are filled and the year isn't. Since something was typed this is Invalida,
        // which keeps a half-finished date from passing as a blank one.
        QTest::newRow("half typed") << "12/03/____" << false << tLectura::Invalida << QDate();
        QTest::newRow("letters") << "ab/cd/efgh" << false << tLectura::Invalida << QDate();
        // A year before 1900 must come back as an ordinary date and not be taken for an empty
        // value.
        QTest::newRow("year 1899 is a date") << "15/06/1899" << false << tLectura::Valida << QDate(1899, 6, 15);
    }
    void fechas() {
        QFETCH(QString, texto);
        QFETCH(bool, mes_primero);
        QFETCH(tLectura, resultado);
        QFETCH(QDate, fecha);
        const tFechaLeida f = Leer_Texto_Fecha(texto, mes_primero);
        QCOMPARE(f.Resultado, resultado);
        // Rows that are Vacia or Invalida expect a null QDate here, so a refused text may not hand
        // back a partly read date.
        QCOMPARE(f.Fecha, fecha);
    }

    void duraciones_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<tLectura>("resultado");
        QTest::addColumn<int>("segundos");
        // The text is minutes and seconds: 1 x 60 + 23 = 83.
        QTest::newRow("83 s") << "01:23" << tLectura::Valida << 83;
        QTest::newRow("unfilled mask") << "__:__" << tLectura::Vacia << 0;
        QTest::newRow("colon only") << ":" << tLectura::Vacia << 0;
        // An unfilled place is accepted before a lone minute digit, so " 1:23" and "_1:23" are
        // both 83 seconds. The same gap after the digit, as in "1 :23", is refused by the rows
        // further down.
        QTest::newRow("blank before a single minute") << " 1:23" << tLectura::Valida << 83;
        QTest::newRow("mask place before a single minute") << "_1:23" << tLectura::Valida << 83;
        QTest::newRow("blank before the colon") << "1 :23" << tLectura::Invalida << 0;
        QTest::newRow("mask place before the colon") << "1_:23" << tLectura::Invalida << 0;
        QTest::newRow("seconds half typed") << "05:7_" << tLectura::Invalida << 0;
        // Minutes alone are enough: "05" is 5 x 60 = 300 seconds. A second that was begun but not
        // finished, as in the row above, is refused instead.
        QTest::newRow("no seconds") << "05" << tLectura::Valida << 300;
        // The largest value is 59 x 60 + 59 = 3599 seconds. The next two rows step just past it,
        // one in each part: 60 is neither a valid minute nor a valid second, and it isn't carried
        // over.
        QTest::newRow("last minute") << "59:59" << tLectura::Valida << 3599;
        QTest::newRow("60 minutes") << "60:00" << tLectura::Invalida << 0;
        QTest::newRow("60 seconds") << "10:60" << tLectura::Invalida << 0;
        QTest::newRow("letters") << "ab:cd" << tLectura::Invalida << 0;
    }
    void duraciones() {
        QFETCH(QString, texto);
        QFETCH(tLectura, resultado);
        QFETCH(int, segundos);
        const tDuracionLeida d = Leer_Texto_Duracion(texto);
        QCOMPARE(d.Resultado, resultado);
        // Only valid rows have a duration to compare; in the others segundos is a filler 0. The
        // text is also built again from the value, so " 1:23" must return as "01:23" and "05" as
        // "05:00".
        if (resultado == tLectura::Valida) {
            QCOMPARE(QTime(0, 0).secsTo(d.Duracion), segundos);
            // Shown back with two digits each.
            QCOMPARE(Texto_Duracion(d.Duracion),
                     QStringLiteral("%1:%2").arg(segundos / 60, 2, 10, QChar('0')).arg(segundos % 60, 2, 10, QChar('0')));
        }
    }

    // Zero is shown as an empty text and not as "00:00"; duracion_en_edit sees the same rule on
    // screen as an unfilled mask.
    void duracion_cero_vacia() { QCOMPARE(Texto_Duracion(QTime(0, 0)), QString()); }

    // The tag packs two settings: the decimals allowed, plus 10 when a sign is allowed. So 12
    // takes a sign and decimals, 2 only decimals, 10 only a sign and 0 neither. numero_tecleado
    // gets its 12 from 2 decimals and true.
    void tecla_numero_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QChar>("tecla");
        QTest::addColumn<QChar>("separador");
        QTest::addColumn<bool>("aceptada");
        QTest::addColumn<QChar>("caracter");
        const QChar coma(','), punto('.');
        // A sign is accepted only with the caret at 0 and no sign present. With "5" and caret 1
        // the minus is refused for its position; with "-5" and caret 0 it is refused because one
        // is already there.
        QTest::newRow("12: minus at the start") << "" << 0 << 12 << QChar('-') << coma << true << QChar('-');
        QTest::newRow("12: minus after a digit") << "5" << 1 << 12 << QChar('-') << coma << false << QChar('-');
        QTest::newRow("12: second minus") << "-5" << 0 << 12 << QChar('-') << coma << false << QChar('-');
        QTest::newRow("12: plus once") << "5" << 0 << 12 << QChar('+') << coma << true << QChar('+');
        // The filter may change the key as well as accept it: the full stop goes in as a comma
        // here, which is why the expected character has a column of its own.
        QTest::newRow("12: full stop becomes the separator") << "1" << 1 << 12 << punto << coma << true << coma;
        QTest::newRow("12: second separator") << "1,5" << 3 << 12 << coma << coma << false << coma;
        // With the caret at 0 of "-5", anything inserted would land before the sign. That rules
        // out the separator here and the digit 7 in the next row, while the same 7 at caret 1 is
        // fine.
        QTest::newRow("12: separator before the sign") << "-5" << 0 << 12 << coma << coma << false << coma;
        QTest::newRow("12: digit before the sign") << "-5" << 0 << 12 << QChar('7') << coma << false << QChar('7');
        QTest::newRow("12: digit after the sign") << "-5" << 1 << 12 << QChar('7') << coma << true << QChar('7');
        QTest::newRow("2: minus refused") << "" << 0 << 2 << QChar('-') << coma << false << QChar('-');
        QTest::newRow("2: separator") << "3" << 1 << 2 << coma << coma << true << coma;
        // With no decimals allowed, the separator is refused even when the key typed is exactly
        // the configured one.
        QTest::newRow("0: full stop refused") << "3" << 1 << 0 << punto << punto << false << punto;
        QTest::newRow("0: comma refused") << "3" << 1 << 0 << coma << coma << false << coma;
        QTest::newRow("10: sign but no decimals") << "3" << 1 << 10 << punto << punto << false << punto;
        QTest::newRow("letter") << "3" << 1 << 12 << QChar('e') << punto << false << QChar('e');
        // Character 8 is backspace. Control characters have to get through even with tag 0, or the
        // user couldn't correct the text.
        QTest::newRow("backspace passes") << "3" << 1 << 0 << QChar(8) << punto << true << QChar(8);
    }
    void tecla_numero() {
        QFETCH(QString, texto);
        QFETCH(int, caret);
        QFETCH(int, tag);
        QFETCH(QChar, tecla);
        QFETCH(QChar, separador);
        QFETCH(bool, aceptada);
        QFETCH(QChar, caracter);
        const tTeclaNumero r = Filtrar_Tecla_Numero(texto, caret, tag, tecla, separador);
        QCOMPARE(r.Aceptada, aceptada);
        // A refused key is never inserted, so its character has no meaning and is not compared.
        if (aceptada) QCOMPARE(r.Caracter, caracter);
    }

    // The caret picks the part that moves: 0 and 1 are the hour, 3 and 4 the minute, and 2 is the
    // colon, where nothing changes. Values stop at their limits instead of wrapping round, and the
    // flag lowers the top hour from 23 to 12.
    void flechas_hora_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("arriba");
        QTest::addColumn<bool>("doce_horas");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("23 stays in 24-hour") << "23:10" << 0 << true << false << "23:10";
        QTest::newRow("12 stays in 12-hour") << "12:10" << 1 << true << true << "12:10";
        QTest::newRow("22 up") << "22:10" << 1 << true << false << "23:10";
        QTest::newRow("0 stays down") << "00:10" << 0 << false << false << "00:10";
        // An hour not yet typed counts as 0, so one step up gives 01 and the minutes stay as they
        // were.
        QTest::newRow("unfilled hour reads 0") << "__:10" << 0 << true << false << "01:10";
        // Minute 59 neither wraps to 00 nor carries into the hour; the text comes back unchanged.
        QTest::newRow("minute 59 stays") << "10:59" << 3 << true << false << "10:59";
        QTest::newRow("minute down") << "10:30" << 4 << false << false << "10:29";
        QTest::newRow("caret on the colon") << "10:30" << 2 << true << false << "10:30";
    }
    void flechas_hora() {
        QFETCH(QString, texto);
        QFETCH(int, caret);
        QFETCH(bool, arriba);
        QFETCH(bool, doce_horas);
        QFETCH(QString, resultado);
        QCOMPARE(Paso_Flecha_Hora(texto, caret, arriba, doce_horas), resultado);
    }

    void numeros_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("real");
        QTest::addColumn<tLectura>("resultado");
        QTest::newRow("empty real") << "" << true << tLectura::Vacia;
        QTest::newRow("real with comma") << "-1,5" << true << tLectura::Valida;
        // Reading is stricter than typing. The key filter turns a full stop into the comma, but a
        // text that already contains one is refused when the separator is a comma.
        QTest::newRow("real with full stop") << "1.5" << true << tLectura::Invalida;
        QTest::newRow("integer") << "42" << false << tLectura::Valida;
        QTest::newRow("integer with decimals") << "4,2" << false << tLectura::Invalida;
    }
    void numeros() {
        QFETCH(QString, texto);
        QFETCH(bool, real);
        QFETCH(tLectura, resultado);
        // Both readers return a result with the same Resultado member, so one test serves both.
        // Only the real reader needs a separator; the integer one refuses "4,2" whatever the
        // locale.
        QCOMPARE((real ? Leer_Texto_Real(texto, ',') : Leer_Texto_Entero(texto)).Resultado, resultado);
    }

    // A required date left blank warns, keeps the field and keeps the focus; a valid date reaches
    // the field; on a field that may be empty the blank clears it.
    void fecha_en_ventana_data() {
        // An empty aviso means that the text is expected to be accepted. campo is what the field
        // must hold afterwards: the refused rows keep 31 January 2020 from init(), and a null date
        // stands for a cleared field.
        QTest::addColumn<bool>("vacio_permitido");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QDate>("campo");
        QTest::newRow("required blank") << false << "" << "The date field cannot be empty" << QDate(2020, 1, 31);
        // Only digits are typed because the mask supplies the slashes: 31023000 is seen as
        // 31/02/3000, and the warning quotes it in that form. Blanks being allowed doesn't excuse
        // a wrong date.
        QTest::newRow("invalid") << true << "31023000" << "\"31/02/3000\" is not a valid date" << QDate(2020, 1, 31);
        QTest::newRow("may be empty") << true << "" << "" << QDate();
        QTest::newRow("valid") << false << "05032024" << "" << QDate(2024, 3, 5);
    }
    void fecha_en_ventana() {
        QFETCH(bool, vacio_permitido);
        QFETCH(QString, texto);
        QFETCH(QString, aviso);
        QFETCH(QDate, campo);
        QWidget ventana;
        auto* l = new QVBoxLayout(&ventana);
        auto* fecha = new tDBEdit(&ventana);
        fecha->setObjectName("edFecha");
        fecha->SetDataSource(m_fuente.get());
        fecha->SetDataField("Fecha");
        auto* nombre = new tDBEdit(&ventana);
        nombre->setObjectName("edNombre");
        nombre->SetDataSource(m_fuente.get());
        nombre->SetDataField("sNombre");
        l->addWidget(fecha);
        l->addWidget(nombre);
        // The record goes into edit state so that an accepted date can be written to the field;
        // Cancel() at the end drops the change.
        m_tabla->Edit();
        Asignar_Control_Fecha(fecha, vacio_permitido);
        Asignar_Eventos_Foco(&ventana);
        QCOMPARE(fecha->displayText(), QString("31/01/2020"));
        // Taken before the window is shown and any control has focus, as this is the colour that
        // must return when the date is left.
        const QColor antes = Color_Control(fecha);
        ventana.show();
        // A widget reports hasFocus() only inside the active window, so activation has to be
        // waited for before the focus checks mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        fecha->setFocus();
        QTRY_VERIFY(fecha->hasFocus());
        // Painted in the focus colour while it has the focus.
        QCOMPARE(Color_Control(fecha), Color_Foco());
        // Clears the date already shown. In the rows with an empty text nothing is typed after
        // this, and the edit is left with a blank mask.
        fecha->selectAll();
        QTest::keyClick(fecha, Qt::Key_Delete);
        QTest::keyClicks(fecha, texto);
        QString mostrado;
        // The answer is arranged before the focus moves, because leaving the date is what raises
        // the warning. Its text ends up in mostrado.
        if (!aviso.isEmpty()) Responder_Aviso(true, &mostrado);
        nombre->setFocus();
        if (!aviso.isEmpty()) {
            QTRY_COMPARE(mostrado, aviso);
            // The focus comes back to the refused date, once.
            QTRY_COMPARE(ventana.focusWidget(), fecha);
            // Gives the event loop one more turn, so a focus change still waiting in the queue
            // would show up in the next comparison.
            QTest::qWait(0);
            QCOMPARE(ventana.focusWidget(), fecha);
        } else {
            QTRY_COMPARE(ventana.focusWidget(), nombre);
            QCOMPARE(Color_Control(fecha), antes);
        }
        // The field is read before Cancel(), which would put the old value back and hide what the
        // edit wrote.
        tCampo& c = m_tabla->FieldByName("Fecha");
        QCOMPARE(c.IsNull() ? QDate() : c.AsDate(), campo);
        m_tabla->Cancel();
    }

    // Follows one duration through the edit: shown from the field, blank for zero, changed with an
    // arrow key and written back.
    void duracion_en_edit() {
        auto* d = new tDBEdit;
        std::unique_ptr<QWidget> ventana(d);
        d->setObjectName("edDuracion");
        d->SetDataSource(m_fuente.get());
        d->SetDataField("Duracion");
        Asignar_Control_Duracion(d, true);
        QCOMPARE(d->displayText(), QString("01:23"));
        m_tabla->Next();
        // A zero duration shows an empty edit.
        QCOMPARE(d->displayText(), QString("__:__"));
        // Returns to the first record before editing, so the arrow key works on 01:23 and not on
        // the zero duration.
        m_tabla->Prior();
        m_tabla->Edit();
        d->show();
        d->setFocus();
        // Position 0 lies in the minutes, so Up adds a minute, 01:23 to 02:23, and the seconds
        // stay.
        d->setCursorPosition(0);
        // Arrow Up on the minutes, then typed seconds; the field gets them when the edit is left.
        QTest::keyClick(d, Qt::Key_Up);
        QCOMPARE(d->displayText(), QString("02:23"));
        // Writes the text to the field without moving the focus. 02:23 must arrive as 2 x 60 + 23
        // = 143 seconds.
        d->Actualizar_Registro();
        QCOMPARE(QTime(0, 0).secsTo(m_tabla->FieldByName("Duracion").Value().toTime()), 143);
        m_tabla->Cancel();
    }

    // The filter on real keys: Tag 12 with a comma separator.
    void numero_tecleado() {
        // Spanish as used in Spain writes decimals with a comma. It is set before the edit is
        // prepared, so the filter works with that separator.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QLineEdit e;
        e.setObjectName("edPrecio");
        Asignar_Control_Numero(&e, 2, true);
        QCOMPARE(e.property("Tag").toInt(), 12);
        e.show();
        // Key by key: the minus opens the text, 1 and 2 follow, the first full stop turns into a
        // comma and 5 goes in. The second full stop is refused, 3 goes in, and the last minus and
        // the x are refused, which leaves -12,53.
        QTest::keyClicks(&e, "-12.5.3-x");
        QCOMPARE(e.text(), QString("-12,53"));
        QLocale::setDefault(QLocale::c());
    }

    void manejadores_propios_se_conservan() {
        QWidget ventana;
        auto* propio = new QLineEdit(&ventana);
        propio->setObjectName("edPropio");
        int entradas = 0;
        // The dialog's handler is installed first. The focus setup must then fill only what is
        // free: OnExit gets a handler, while OnEnter still runs this counter.
        tEventosControl::De(propio).OnEnter = [&entradas](QWidget*) { ++entradas; };
        Asignar_Eventos_Foco(&ventana);
        tEventosControl* ev = tEventosControl::Buscar(propio);
        QVERIFY(ev->OnExit);
        ev->OnEnter(propio);
        QCOMPARE(entradas, 1);
        // A combo with its own key handler: the error box, and the handler stays.
        auto* combo = new QComboBox(&ventana);
        combo->setObjectName("cbPropio");
        bool propia = false;
        tEventosControl::De(combo).OnKeyPress = [&propia](QWidget*, QChar&) { propia = true; };
        // Has to exist before the call below, since it collects the warnings raised from here on.
        tGrabadorAvisos avisos;
        Asignar_Intro_Combo(combo);
        const QString texto = avisos.Textos.value(0);
        QCOMPARE(texto, QString("The event \"OnKeyPress\" is already assigned to the control \"cbPropio\""));
        // The handler takes the character by reference so that it can change it, hence a named
        // variable and not a temporary.
        QChar t('a');
        tEventosControl::De(combo).OnKeyPress(combo, t);
        QVERIFY(propia);
    }

    // Enter on a combo closes its list, runs its click and is swallowed.
    void intro_en_combo() {
        QComboBox combo;
        combo.setObjectName("cbIntro");
        combo.addItems({"a", "b"});
        int clics = 0;
        // Counts the runs of the click handler; one press and release of Enter must cause exactly
        // one.
        tEventosControl::De(&combo).OnClick = [&clics](QWidget*) { ++clics; };
        Asignar_Intro_Combo(&combo);
        combo.show();
        QTest::keyClick(&combo, Qt::Key_Return);
        QCOMPARE(clics, 1);
    }
};

QTEST_MAIN(tst_UtilSistemaEntrada)
#include "tst_UtilSistemaEntrada.moc"
