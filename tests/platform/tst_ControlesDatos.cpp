// The data-aware controls on a real SQLite table: each shows its field's value and follows the
// dataset when it scrolls; a user change writes back into the field, starting the edit when the
// data source allows automatic editing and changing nothing when it does not; a read-only
// dataset keeps them read-only. A lookup combo reads a key's name once while nothing can have
// changed it. The navigator's buttons follow position and state.
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBFecha.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBNavigator.h"
#include "platform/dbctrls/DBNumero.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/db/Query.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/ContadorSql.h"

#include <QLineEdit>
#include <QStandardPaths>
#include <QToolButton>
#include <QPushButton>
#include <QtTest>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextCursor>
#include <QSyntaxHighlighter>
#include <memory>

namespace {
// One kind of control: how to make it, what it shows, and how a user changes it.
struct tTipoControl {
    QString Campo;
    std::function<QWidget*(tFuenteDatos*, tFuenteDatos* Lista)> Crear;
    std::function<QString(QWidget*)> Mostrado;
    std::function<void(QWidget*)> Cambiar;  // the user's change
    QVariant Nuevo;                         // what the change puts into the field
    QString Fila1, Fila2;                   // shown on rows 1 and 2
};

template <class T>
T* Como(QWidget* W) {
    return static_cast<T*>(W);
}

std::map<QString, tTipoControl> Tipos() {
    std::map<QString, tTipoControl> t;
    t["edit"] = {"sTexto",
                 [](tFuenteDatos* F, tFuenteDatos*) {
                     auto* c = new tDBEdit;
                     c->SetDataSource(F);
                     c->SetDataField("sTexto");
                     return c;
                 },
                 [](QWidget* W) { return Como<tDBEdit>(W)->text(); },
                 [](QWidget* W) {
                     Como<tDBEdit>(W)->selectAll();
                     QTest::keyClicks(W, "Zeta");
                 },
                 QString("Zeta"), "Uno", "Dos"};
    t["memo"] = {"mMemo",
                 [](tFuenteDatos* F, tFuenteDatos*) {
                     auto* c = new tDBMemo;
                     c->SetDataSource(F);
                     c->SetDataField("mMemo");
                     return c;
                 },
                 [](QWidget* W) { return Como<tDBMemo>(W)->toPlainText(); },
                 [](QWidget* W) {
                     // Typing at the end, as the user does in an editable memo.
                     auto* m = Como<tDBMemo>(W);
                     m->moveCursor(QTextCursor::End);
                     QTest::keyClicks(m, "!");
                 },
                 QString("nota uno!"), "nota uno", "nota dos"};
    t["check"] = {"fMarca",
                  [](tFuenteDatos* F, tFuenteDatos*) {
                      auto* c = new tDBCheckBox;
                      c->SetDataSource(F);
                      c->SetDataField("fMarca");
                      return c;
                  },
                  [](QWidget* W) { return QString::number(int(Como<tDBCheckBox>(W)->isChecked())); },
                  [](QWidget* W) { Como<tDBCheckBox>(W)->click(); },
                  false, "1", "0"};
    t["number"] = {"Numero",
                   [](tFuenteDatos* F, tFuenteDatos*) {
                       auto* c = new tDBNumero;
                       c->SetFormato(2, false);
                       c->SetDataSource(F);
                       c->SetDataField("Numero");
                       return c;
                   },
                   [](QWidget* W) { return Como<tDBNumero>(W)->text(); },
                   [](QWidget* W) {
                       Como<tDBNumero>(W)->selectAll();
                       // A sign and a third digit are refused: two digits at most.
                       QTest::keyClicks(W, "-987");
                   },
                   qint64(98), "7", "42"};
    t["date"] = {"Fecha",
                 [](tFuenteDatos* F, tFuenteDatos*) {
                     auto* c = new tDBFecha;
                     c->SetDataSource(F);
                     c->SetDataField("Fecha");
                     return c;
                 },
                 [](QWidget* W) { return Como<tDBFecha>(W)->Fecha().toString(Qt::ISODate); },
                 [](QWidget* W) { Como<tDBFecha>(W)->setDate(QDate(2011, 3, 2)); },
                 QDate(2011, 3, 2), "2020-01-31", ""};
    t["combo"] = {"sOpcion",
                  [](tFuenteDatos* F, tFuenteDatos*) {
                      auto* c = new tDBComboBox;
                      c->addItems({"rojo", "verde", "azul"});
                      c->SetDataSource(F);
                      c->SetDataField("sOpcion");
                      return c;
                  },
                  [](QWidget* W) { return Como<tDBComboBox>(W)->currentText(); },
                  [](QWidget* W) {
                      // What the combo reports when the user picks an item from its list.
                      auto* c = Como<tDBComboBox>(W);
                      c->setCurrentIndex(2);
                      Q_EMIT c->textActivated(c->currentText());
                  },
                  QString("azul"), "rojo", "verde"};
    t["lookup"] = {"pRef",
                   [](tFuenteDatos* F, tFuenteDatos* L) {
                       auto* c = new tDBLookupComboBox;
                       c->SetDataSource(F);
                       c->SetDataField("pRef");
                       c->SetListSource(L);
                       return c;
                   },
                   [](QWidget* W) { return Como<tDBLookupComboBox>(W)->currentText(); },
                   [](QWidget* W) {
                       // A name typed in another case, settled as leaving the combo does.
                       auto* c = Como<tDBLookupComboBox>(W);
                       c->lineEdit()->setText("GAMMA");
                       c->Confirmar_Texto();
                   },
                   qint64(3), "Alfa", "Beta"};
    return t;
}
}  // namespace

class tst_ControlesDatos : public QObject {
    Q_OBJECT
    std::unique_ptr<tBdPrueba> m_bd;
    std::unique_ptr<tTabla> m_tabla, m_lista;
    std::unique_ptr<tFuenteDatos> m_fuente, m_fuente_lista;

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() { Preparar("sqlite"); }
    void cleanup() {
        m_fuente.reset();
        m_fuente_lista.reset();
        m_tabla.reset();
        m_lista.reset();
        m_bd.reset();
    }

   private:
    // The two tables on the engine given, both open: False when its server is not there.
    bool Preparar(const QString& Motor) {
        cleanup();
        m_bd = std::make_unique<tBdPrueba>(Motor);
        if (!m_bd->Disponible()) return false;
        tBaseDatos& bd = m_bd->Bd();
        const tMotor m = bd.Motor();
        auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
        bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdRef (Id %1, sNombre %2)").arg(t(tTipoCampo::AutoInc),
                                                                                      t(tTipoCampo::String, 20)));
        bd.Ejecutar_Sql("INSERT INTO BdRef (sNombre) VALUES ('Alfa'), ('Beta'), ('Gamma')");
        bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdControles (Id %1, sTexto %2, mMemo %3, fMarca %4, Numero %5, "
                                       "Fecha %6, sOpcion %7, pRef %5)")
                            .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::String, 20), t(tTipoCampo::Memo),
                                 t(tTipoCampo::Boolean), t(tTipoCampo::Integer), t(tTipoCampo::Date),
                                 t(tTipoCampo::String, 10)));
        bd.Ejecutar_Sql("INSERT INTO BdControles (sTexto, mMemo, fMarca, Numero, Fecha, sOpcion, pRef) VALUES "
                        "('Uno', 'nota uno', True, 7, '2020-01-31', 'rojo', 1), "
                        "('Dos', 'nota dos', False, 42, NULL, 'verde', 2)");
        m_tabla = std::make_unique<tTabla>(bd, "TblControles");
        m_tabla->TableName = "BdControles";
        m_lista = std::make_unique<tTabla>(bd, "TblRef");
        m_lista->TableName = "BdRef";
        m_fuente = std::make_unique<tFuenteDatos>();
        m_fuente->SetDataSet(m_tabla.get());
        m_fuente_lista = std::make_unique<tFuenteDatos>();
        m_fuente_lista->SetDataSet(m_lista.get());
        m_lista->Open();
        m_tabla->Open();
        return true;
    }

   private Q_SLOTS:

    void controles_data() {
        QTest::addColumn<QString>("tipo");
        for (const auto& [nombre, t] : Tipos()) QTest::newRow(qPrintable(nombre)) << nombre;
    }
    void controles() {
        QFETCH(QString, tipo);
        const tTipoControl t = Tipos().at(tipo);
        // Without automatic editing a browsing dataset is not changed by the user.
        m_fuente->AutoEdit = false;
        {
            std::unique_ptr<QWidget> c(t.Crear(m_fuente.get(), m_fuente_lista.get()));
            c->show();
            // Follows scrolling.
            QCOMPARE(t.Mostrado(c.get()), t.Fila1);
            m_tabla->Next();
            QCOMPARE(t.Mostrado(c.get()), t.Fila2);
            m_tabla->First();
            QCOMPARE(t.Mostrado(c.get()), t.Fila1);
            t.Cambiar(c.get());
            QCOMPARE(m_tabla->State(), dsBrowse);
            QCOMPARE(t.Mostrado(c.get()), t.Fila1);
            // Once the dataset edits, the same change lands in the field.
            m_tabla->Edit();
            t.Cambiar(c.get());
            QCOMPARE(m_tabla->FieldByName(t.Campo).Value(), t.Nuevo);
            m_tabla->Cancel();
            QCOMPARE(t.Mostrado(c.get()), t.Fila1);
        }

        // With automatic editing the change starts the edit and lands in the field.
        m_fuente->AutoEdit = true;
        std::unique_ptr<QWidget> c(t.Crear(m_fuente.get(), m_fuente_lista.get()));
        c->show();
        t.Cambiar(c.get());
        QCOMPARE(m_tabla->State(), dsEdit);
        QCOMPARE(m_tabla->FieldByName(t.Campo).Value(), t.Nuevo);
        m_tabla->Post();
        m_tabla->Refresh();
        m_tabla->First();
        QCOMPARE(m_tabla->FieldByName(t.Campo).Value(), t.Nuevo);

        // A read-only dataset keeps the control from changing anything.
        m_tabla->First();
        m_tabla->Close();
        m_tabla->ReadOnly = true;
        m_tabla->Open();
        auto* enlace = c->findChild<tEnlaceDatos*>();
        QVERIFY(enlace);
        QVERIFY(!enlace->Editable());
        t.Cambiar(c.get());
        QCOMPARE(m_tabla->State(), dsBrowse);
        QCOMPARE(m_tabla->FieldByName(t.Campo).Value(), t.Nuevo);
    }

    // Entering the name of no record hands it to the new-lookup-text handler; the combo then
    // shows what the field holds (the handler's new record, or the old value when it adds none).
    void lookup_texto_nuevo_data() {
        QTest::addColumn<bool>("crear");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("added") << true << "Delta";
        QTest::newRow("not added") << false << "Alfa";
    }
    void lookup_texto_nuevo() {
        QFETCH(bool, crear);
        QFETCH(QString, mostrado);
        tDBLookupComboBox c;
        c.SetDataSource(m_fuente.get());
        c.SetDataField("pRef");
        c.SetListSource(m_fuente_lista.get());
        m_tabla->Edit();
        QString recibido;
        c.OnNewLookupDisplayText = [&](tDBLookupComboBox& Combo, const QString& Texto) {
            recibido = Texto;
            if (!crear) return;
            m_lista->Insert();
            m_lista->FieldByName("sNombre").SetValue(Texto);
            m_lista->Post();
            Combo.SetKeyValue(m_lista->FieldByName("Id").Value());
        };
        c.lineEdit()->setText("Delta");
        QTest::keyClick(&c, Qt::Key_Return);
        QCOMPARE(recibido, QString("Delta"));
        QCOMPARE(c.currentText(), mostrado);
        QCOMPARE(m_tabla->FieldByName("pRef").AsString(),
                 m_lista->Lookup("sNombre", mostrado, "Id").toString());
        // The list offers the new record too.
        c.showPopup();
        QCOMPARE(c.findText("Delta") >= 0, crear);
        c.hidePopup();
        // The clear button empties the field.
        c.Limpiar();
        QVERIFY(m_tabla->FieldByName("pRef").IsNull());
        QCOMPARE(c.currentText(), QString());
    }

    // A name of no record typed, then a click elsewhere: a click on a dialog's Cancel (a button
    // that discards) drops the text unoffered, the field's value shown again; any other control
    // takes it as a new entry.
    void lookup_texto_al_salir_data() {
        QTest::addColumn<bool>("descarta");
        QTest::newRow("to Cancel") << true;
        QTest::newRow("to another control") << false;
    }
    void lookup_texto_al_salir() {
        QFETCH(bool, descarta);
        QWidget w;
        auto* c = new tDBLookupComboBox(&w);
        auto* boton = new QPushButton(QStringLiteral("Cancel"), &w);
        boton->move(0, 60);
        if (descarta) boton->setProperty(kPropiedadDescarta, true);
        c->SetDataSource(m_fuente.get());
        c->SetDataField("pRef");
        c->SetListSource(m_fuente_lista.get());
        m_tabla->Edit();
        QStringList recibidos;
        c->OnNewLookupDisplayText = [&](tDBLookupComboBox&, const QString& Texto) { recibidos << Texto; };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        c->setFocus();
        QTRY_VERIFY(c->hasFocus() || c->lineEdit()->hasFocus());
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), QStringLiteral("Delta"));
        boton->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(recibidos, descarta ? QStringList() : QStringList{QStringLiteral("Delta")});
        // Left for Cancel, the combo shows what its field holds, not the text dropped.
        if (descarta) QCOMPARE(c->currentText(), m_lista->Lookup("Id", m_tabla->FieldByName("pRef").Value(), "sNombre").toString());
        m_tabla->Cancel();
    }

    // A rich edit in a record being edited (as a record dialog's) tells of a change and writes
    // its document back only for the user's own changes: a pass that only marks the text (as
    // checking as you type does when the page shows) changes nothing; typing does; typing undone
    // puts the field's text back.
    void rich_edit_solo_cambios_del_usuario_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("cambiado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("words marked") << "marcar" << false << "nota uno";
        QTest::newRow("typed") << "escribir" << true << "nota unoX";
        QTest::newRow("typed, then undone") << "deshacer" << true << "nota uno";
    }
    void rich_edit_solo_cambios_del_usuario() {
        QFETCH(QString, accion);
        QFETCH(bool, cambiado);
        QFETCH(QString, texto);
        class tMarcas : public QSyntaxHighlighter {
           public:
            using QSyntaxHighlighter::QSyntaxHighlighter;
            void highlightBlock(const QString& T) override {
                QTextCharFormat f;
                f.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
                setFormat(0, int(T.size()), f);
            }
        };
        m_tabla->Edit();
        const QVariant antes = m_tabla->FieldByName("mMemo").Value();
        QWidget w;
        auto* r = new tDBRichEdit(&w);
        r->SetDataSource(m_fuente.get());
        r->SetDataField("mMemo");
        QSignalSpy avisos(r, &tDBRichEdit::Cambiado);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(r->toPlainText(), QStringLiteral("nota uno"));
        if (accion == QLatin1String("marcar")) {
            new tMarcas(r->document());
            QCoreApplication::processEvents();
        } else {
            QTextCursor c(r->document());
            c.movePosition(QTextCursor::End);
            c.insertText(QStringLiteral("X"));
            if (accion == QLatin1String("deshacer")) r->document()->undo();
        }
        QCoreApplication::processEvents();
        QCOMPARE(!avisos.isEmpty(), cambiado);
        QCOMPARE(r->toPlainText(), texto);
        // The field holds what the control shows; untouched, it holds what it held.
        QTextDocument leido;
        Leer_Documento_Campo(m_tabla->FieldByName("mMemo"), &leido);
        QCOMPARE(leido.toPlainText(), texto);
        if (!cambiado) QCOMPARE(m_tabla->FieldByName("mMemo").Value(), antes);
        m_tabla->Cancel();
    }

    // The first key typed into a lookup combo reads its list; the edit keeps its selection and
    // cursor through that, so the key replaces a selected name or goes where the cursor stands.
    void lookup_primera_tecla_data() {
        QTest::addColumn<int>("inicio");    // selection start (or cursor when no selection)
        QTest::addColumn<int>("largo");     // selection length (0: none)
        QTest::addColumn<QString>("esperado");
        QTest::newRow("all selected") << 0 << 4 << "Delta";
        QTest::newRow("part selected, backwards") << 4 << -2 << "AlDelta";
        QTest::newRow("cursor at the start") << 0 << 0 << "DeltaAlfa";
        QTest::newRow("cursor inside") << 2 << 0 << "AlDeltafa";
    }
    void lookup_primera_tecla() {
        QFETCH(int, inicio);
        QFETCH(int, largo);
        QFETCH(QString, esperado);
        QWidget w;
        auto* c = new tDBLookupComboBox(&w);
        c->SetDataSource(m_fuente.get());
        c->SetDataField("pRef");
        c->SetListSource(m_fuente_lista.get());
        m_tabla->Edit();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
        QCOMPARE(c->currentText(), QStringLiteral("Alfa"));
        QVERIFY(!c->Lista_Leida());
        if (largo) c->lineEdit()->setSelection(inicio, largo);
        else c->lineEdit()->setCursorPosition(inicio);
        // Keys go to the focused combo, as a user's do.
        QTest::keyClicks(c, QStringLiteral("Delta"));
        QVERIFY(c->Lista_Leida());
        QCOMPARE(c->currentText(), esperado);
        m_tabla->Cancel();
    }

    // The name a lookup combo shows is read once for its key and kept while nothing can have
    // changed it: the record's states and a move back to the same key read nothing more. A
    // write through the connection (a statement, a post in the list's own dataset) or the
    // record's dataset opened again has it read afresh, and a renamed row shows its new name.
    void lookup_nombre_leido_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("paso");
        QTest::addColumn<int>("lecturas");
        QTest::addColumn<QString>("mostrado");
        for (const char* motor : {"sqlite", "postgres"}) {
            const auto fila = [motor](const char* Paso, int Lecturas, const char* Mostrado) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(motor), QLatin1String(Paso))))
                    << QString(QLatin1String(motor)) << QString(QLatin1String(Paso)) << Lecturas << QString(QLatin1String(Mostrado));
            };
            fila("edit and cancel", 0, "Alfa");
            fila("another record and back", 2, "Alfa");
            fila("renamed by a statement", 1, "Alef");
            fila("renamed in the list", 1, "Alef");
            fila("renamed, then edit", 1, "Alef");
            fila("reopened", 1, "Alfa");
        }
    }
    void lookup_nombre_leido() {
        QFETCH(QString, motor);
        QFETCH(QString, paso);
        QFETCH(int, lecturas);
        QFETCH(QString, mostrado);
        if (!Preparar(motor)) QSKIP("Run through ./test.sh, which starts the test database server");
        m_fuente->AutoEdit = false;
        tDBLookupComboBox c;
        c.SetDataSource(m_fuente.get());
        c.SetDataField("pRef");
        c.SetListSource(m_fuente_lista.get());
        QCOMPARE(c.currentText(), QString("Alfa"));
        const tContadorSql cuenta(QRegularExpression(QStringLiteral("sNombre FROM BdRef WHERE Id ="),
                                                     QRegularExpression::CaseInsensitiveOption));
        // Each of these tells the combo to show its field again.
        m_tabla->Edit();
        m_tabla->Cancel();
        if (paso == "another record and back") {
            m_tabla->Next();
            QCOMPARE(c.currentText(), QString("Beta"));
            m_tabla->First();
        } else if (paso == "renamed by a statement") {
            m_bd->Bd().Ejecutar_Sql("UPDATE BdRef SET sNombre = 'Alef' WHERE Id = 1");
            m_tabla->Refresh();
        } else if (paso == "renamed in the list") {
            QVERIFY(m_lista->Locate("Id", {1}));
            m_lista->Edit();
            m_lista->FieldByName("sNombre").SetValue("Alef");
            m_lista->Post();
            m_tabla->Refresh();
        } else if (paso == "renamed, then edit") {
            // Nothing tells the combo of the statement: the record's next notice shows the name.
            m_bd->Bd().Ejecutar_Sql("UPDATE BdRef SET sNombre = 'Alef' WHERE Id = 1");
            m_tabla->Edit();
            m_tabla->Cancel();
            m_tabla->Edit();
            m_tabla->Cancel();
        } else if (paso == "reopened") {
            m_tabla->Close();
            m_tabla->Open();
        }
        QCOMPARE(c.currentText(), mostrado);
        QCOMPARE(cuenta.Cuenta(), lecturas);
    }

    // First, prior, next and last at the ends of the rows, on an empty and a one-row result, and
    // at the edge of a page the dataset holds (the row after it not read yet), also on a twin
    // that took another list's place: right on both engines, and the rows never counted to tell.
    // Placed at: -1 the first record (opened plainly), -2 the last (Last), else that row opened
    // by its key; with ties ("n" alone orders the rows) the engine may put the record on either
    // tied row.
    void navegador_en_los_extremos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("filas");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<int>("lugar");
        QTest::addColumn<bool>("gemelo");
        QTest::addColumn<QString>("botones");  // first prior next last
        for (const char* m : {"sqlite", "postgres"}) {
            auto fila = [m](const char* Nombre, int Filas, const char* Orden, int Lugar, bool Gemelo, const char* Botones) {
                QTest::addRow("%s %s", m, Nombre) << QString::fromLatin1(m) << Filas << QString::fromLatin1(Orden) << Lugar
                                                  << Gemelo << QString::fromLatin1(Botones);
            };
            fila("empty", 0, "n, Id", -1, false, "0000");
            fila("one row", 1, "n, Id", -1, false, "0000");
            fila("first", 3000, "n, Id", -1, false, "0011");
            fila("last", 3000, "n, Id", -2, false, "1100");
            fila("last by key", 3000, "n, Id", 2999, false, "1100");
            fila("end of a page", 3000, "n, Id", 99, false, "1111");
            fila("end of a page, descending", 3000, "n DESC, Id DESC", 199, false, "1111");
            fila("twin at the end of a page", 3000, "n, Id", 99, true, "1111");
            fila("twin on the last", 3000, "n, Id", 2999, true, "1100");
            fila("tied at the end", 101, "n", 99, false, "");
        }
    }
    void navegador_en_los_extremos() {
        QFETCH(QString, motor);
        QFETCH(int, filas);
        QFETCH(QString, orden);
        QFETCH(int, lugar);
        QFETCH(bool, gemelo);
        QFETCH(QString, botones);
        tBdPrueba p(motor);
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tBaseDatos& bd = p.Bd();
        bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
        bd.Ejecutar_Sql(QStringLiteral("CREATE INDEX IdxN ON BdNumeros (n)"));
        bd.StartTransaction();
        // With ties the last two rows share the greatest n, across the edge of the first page.
        for (int i = 1; i <= filas; ++i)
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (?, ?)"),
                            {i, botones.isEmpty() ? std::min(i, filas - 1) : (i * 37) % 1000});
        bd.Commit();
        QVector<qint64> claves;
        for (const tFila& f : bd.Conexion().Consultar(QStringLiteral("SELECT Id FROM BdNumeros ORDER BY ") + orden))
            claves << f[0].toLongLong();
        tQuery lista(bd, QStringLiteral("QryLista")), otro(bd, QStringLiteral("QryOtro"));
        lista.SQL << QStringLiteral("select * from BdNumeros") << QStringLiteral("order by ") + orden;
        otro.SQL = lista.SQL;
        if (lugar >= 0) lista.Open(claves[lugar]);
        else lista.Open();
        if (lugar == -2) lista.Last();
        tQuery* d = &lista;
        if (gemelo) {
            otro.Tomar_Lugar(lista);
            otro.Open();
            QVERIFY(otro.Locate(QStringLiteral("Id"), {claves[lugar]}));
            d = &otro;
        }
        if (botones.isEmpty()) {
            // Either tied row: the buttons follow where the record stands.
            QVERIFY(d->RecNo() == lugar + 1 || d->RecNo() == lugar + 2);
            botones = d->RecNo() == filas ? QStringLiteral("1100") : QStringLiteral("1111");
        } else if (lugar >= 0) {
            QCOMPARE(d->RecNo(), qint64(lugar + 1));
        }
        tFuenteDatos fuente;
        fuente.SetDataSet(d);
        tDBNavigator n;
        QString activos;
        {
            const tContadorSql cuentas(QRegularExpression(QStringLiteral("count\\("), QRegularExpression::CaseInsensitiveOption));
            n.SetDataSource(&fuente);
            for (tBotonNavegador b : {nbFirst, nbPrior, nbNext, nbLast}) activos += n.Boton(b)->isEnabled() ? '1' : '0';
            QCOMPARE(cuentas.Cuenta(), 0);
        }
        QCOMPARE(activos, botones);
        // Next does what its button promised: it moves while enabled, and at the end it stays.
        const qint64 antes = d->RecNo();
        d->Next();
        QCOMPARE(d->RecNo() > antes, botones[2] == QLatin1Char('1'));
        QCOMPARE(d->RecordCount(), qint64(filas));
    }

    // The buttons by position and state.
    void navegador() {
        tDBNavigator n;
        n.SetDataSource(m_fuente.get());
        auto activos = [&n] {
            QString s;
            for (int i = 0; i < NUM_BOTONES_NAVEGADOR; ++i) s += n.Boton(tBotonNavegador(i))->isEnabled() ? '1' : '0';
            return s;
        };
        // first prior next last insert delete edit post cancel refresh
        QCOMPARE(activos(), QString("0011111001"));
        n.BtnClick(nbNext);
        QCOMPARE(m_tabla->RecNo(), 2);
        QCOMPARE(activos(), QString("1100111001"));
        n.BtnClick(nbEdit);
        QCOMPARE(m_tabla->State(), dsEdit);
        QCOMPARE(activos(), QString("0000000110"));
        n.BtnClick(nbCancel);
        n.Confirmar_Borrado = [] { return false; };
        n.BtnClick(nbDelete);
        QCOMPARE(m_tabla->RecordCount(), 2);
        n.Confirmar_Borrado = [] { return true; };
        n.BtnClick(nbDelete);
        QCOMPARE(m_tabla->RecordCount(), 1);
        m_tabla->Close();
        m_tabla->ReadOnly = true;
        m_tabla->Open();
        QCOMPARE(activos(), QString("0000000001"));
    }
};

QTEST_MAIN(tst_ControlesDatos)
#include "tst_ControlesDatos.moc"
