// The magazine types on an empty database of each engine: the dialog's captions and accept button
// by mode, a new type not subscribed, a name typed into an issue's type combo opening the dialog
// with that name and the combo showing the type once accepted, the checks (a name; a
// subscription ending before it starts refused on "Adicional", one date or the same day
// accepted), the "Adicional" tab marked for a type only subscribed, the deletion's question with
// the issues and articles that still refer to the type (which keep it), and the list window: its
// record commands, the copy flag off again whatever happens, its columns.
#include "catalogues/magazines/EditarTipoRevista.h"
#include "catalogues/magazines/Revistas.h"
#include "catalogues/magazines/TipoRevista.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
bool Con_Dialogo(TFormEditarTipoRevista& E, int Modo, const QString& Nombre,
                 std::function<void(TFormEditarTipoRevista*)> Paso) {
    return Con_Dialogo_De<TFormEditarTipoRevista>([&] { return E.Editar_Registro(Modo, Nombre); }, Paso) ==
           QDialog::Accepted;
}

bool Marcada(QTabWidget* P, QWidget* Pagina) { return !P->tabIcon(P->indexOf(Pagina)).isNull(); }
}  // namespace

class tst_TipoRevista : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void init() {
        Opciones.fVerDatosBorrado = 1;
        Opciones.fConfirmarBorrado = 0;
    }

    // Caption and accept button by mode; a new type is not subscribed, a passed name is filled
    // in and may be accepted at once.
    void modos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("aceptar");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " edit")) << m << 1 << "" << "Edit Magazine type" << false;
            QTest::newRow(qPrintable(m + " new")) << m << 2 << "" << "New Magazine type" << false;
            QTest::newRow(qPrintable(m + " new with a name")) << m << 2 << "Wired" << "New Magazine type" << true;
            QTest::newRow(qPrintable(m + " delete")) << m << 3 << "" << "Delete Magazine type" << true;
        }
    }
    void modos() {
        MODULO(p);
        // The module's start put the options at their defaults: the deletion is shown first.
        Opciones.fVerDatosBorrado = 1;
        Opciones.fConfirmarBorrado = 0;
        QFETCH(int, modo);
        QFETCH(QString, nombre);
        QFETCH(QString, caption);
        QFETCH(bool, aceptar);
        p.Insertar("INSERT INTO BdTipoRevista (sNombre, fSuscripcion) VALUES (?, ?)", {"Byte", true});
        m.TblTipoRevista->Open();
        TFormEditarTipoRevista e;
        bool visto = false;
        Con_Dialogo(e, modo, nombre, [&](TFormEditarTipoRevista* d) {
            visto = true;
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(d->BtnAceptar->isEnabled(), aceptar);
            QCOMPARE(d->findChild<QToolButton*>("BtnLimpiarMateria")->isEnabled(), modo != 3);
            if (modo == 2) {
                // Tab goes as the page reads: the name, the ISSN, the code, the subject.
                QCOMPARE(Siguiente_Por_Tab(d, d->edNombre), static_cast<QWidget*>(d->edISBN));
                QCOMPARE(Siguiente_Por_Tab(d, d->edCodigo), static_cast<QWidget*>(d->luMateria));
                QCOMPARE(d->edNombre->text(), nombre);
                QVERIFY(!d->chbSuscripcion->isChecked());
                QCOMPARE(d->Dataset()->FieldByName("fSuscripcion").AsBoolean(), false);
                QVERIFY(!d->Dataset()->FieldByName("fSuscripcion").IsNull());
            }
        });
        QVERIFY(visto);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdTipoRevista").toInt(), 1);
    }

    // The checks: a name, one no other type has (as the lookup tables refuse one), and a
    // subscription that ends before it starts, refused on "Adicional".
    void validar_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("existente");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("pagina");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " blank name")) << m << "" << " " << QDate() << QDate()
                                                         << "This field cannot be empty" << "tsDatos";
            QTest::newRow(qPrintable(m + " end before start"))
                << m << "" << "Byte" << QDate(2024, 5, 2) << QDate(2024, 5, 1)
                << "The end date cannot be before the start date" << "tsAdicional";
            QTest::newRow(qPrintable(m + " same day")) << m << "" << "Byte" << QDate(2024, 5, 2) << QDate(2024, 5, 2) << "" << "";
            QTest::newRow(qPrintable(m + " start alone")) << m << "" << "Byte" << QDate(2024, 5, 2) << QDate() << "" << "";
            QTest::newRow(qPrintable(m + " end alone")) << m << "" << "Byte" << QDate() << QDate(2024, 5, 2) << "" << "";
            QTest::newRow(qPrintable(m + " another type's name"))
                << m << "Sea Monthly" << " sea MONTHLY" << QDate() << QDate()
                << "There is already a magazine type named" << "tsDatos";
            QTest::newRow(qPrintable(m + " a name holding another's"))
                << m << "Sea Monthly" << "Sea Mon" << QDate() << QDate() << "" << "";
        }
    }
    void validar() {
        MODULO(p);
        QFETCH(QString, existente);
        QFETCH(QString, nombre);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fin);
        QFETCH(QString, aviso);
        QFETCH(QString, pagina);
        if (!existente.isEmpty()) p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {existente});
        TFormEditarTipoRevista e;
        tGrabadorAvisos avisos;
        const bool hecho = Con_Dialogo(e, 2, QString(), [&](TFormEditarTipoRevista* d) {
            d->edNombre->Escribir_Texto(nombre);
            if (inicio.isValid()) d->Dataset()->FieldByName("FechaInicioSuscripcion").SetValue(inicio);
            if (fin.isValid()) d->Dataset()->FieldByName("FechaFinSuscripcion").SetValue(fin);
            d->BtnAceptarClick();
            if (d->isVisible()) QCOMPARE(d->PageControl->currentWidget()->objectName(), pagina);
        });
        QCOMPARE(hecho, aviso.isEmpty());
        if (!aviso.isEmpty()) QCOMPARE(avisos.Cuantos(aviso), 1);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdTipoRevista").toInt(), (existente.isEmpty() ? 0 : 1) + (aviso.isEmpty() ? 1 : 0));
    }

    // The "Adicional" tab is marked by what it shows: a type only subscribed is marked too.
    void pestana_adicional_data() {
        QTest::addColumn<bool>("suscrito");
        QTest::addColumn<QVariant>("precio");
        QTest::addColumn<bool>("marcada");
        QTest::newRow("nothing") << false << QVariant() << false;
        QTest::newRow("only subscribed") << true << QVariant() << true;
        QTest::newRow("only a price") << false << QVariant(4.5) << true;
    }
    void pestana_adicional() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(bool, suscrito);
        QFETCH(QVariant, precio);
        QFETCH(bool, marcada);
        p.Insertar("INSERT INTO BdTipoRevista (sNombre, fSuscripcion, PrecioCompra) VALUES (?, ?, ?)",
                   {"Byte", suscrito, precio});
        m.TblTipoRevista->Open();
        TFormEditarTipoRevista e;
        Con_Dialogo(e, 1, QString(), [&](TFormEditarTipoRevista* d) {
            QCOMPARE(Marcada(d->PageControl, d->tsAdicional), marcada);
            // Ticking it marks the page at once.
            if (!suscrito) {
                d->chbSuscripcion->click();
                QVERIFY(Marcada(d->PageControl, d->tsAdicional));
            }
        });
    }

    // A name typed into an issue's type combo: the dialog in mode new with the name, accepted
    // at once; the combo shows the new type and its field holds its key.
    void crear_desde_combo_data() { Motores(); }
    void crear_desde_combo() {
        MODULO(p);
        m.TblTipoRevista->Open();
        tTabla revista(*m.DbBds, "TblRevistaPrueba");
        revista.TableName = "BdRevistas";
        revista.Open();
        revista.Append();
        tFuenteDatos fuente;
        fuente.SetDataSet(&revista);
        tDBLookupComboBox combo;
        combo.SetDataSource(&fuente);
        combo.SetDataField("pTipoRevista");
        combo.SetListSource(m.DataSource_De_Funcion(30));
        QString caption;
        bool habilitado = false;
        Responder_Modal_De<TFormEditarTipoRevista>([&](TFormEditarTipoRevista* d) {
            caption = d->windowTitle();
            habilitado = d->BtnAceptar->isEnabled();
            QCOMPARE(d->edNombre->text(), QStringLiteral("Wired"));
            d->BtnAceptar->click();
        });
        TFormEditarTipoRevista::Crear_Desde_Combo(combo, QStringLiteral("Wired"));
        QCOMPARE(caption, QStringLiteral("New Magazine type"));
        QVERIFY(habilitado);
        const qint64 id = p.Valor("SELECT Id FROM BdTipoRevista WHERE sNombre = 'Wired'").toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(combo.currentText(), QStringLiteral("Wired"));
        QCOMPARE(revista.FieldByName("pTipoRevista").AsInteger(), id);
        QCOMPARE(p.Valor("SELECT fSuscripcion FROM BdTipoRevista").toBool(), false);
        revista.Cancel();
    }

    // Deleting a type: the question says how many issues and articles still refer to it, and
    // they keep the reference (showing no type name).
    void borrar_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("respuesta");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 yes").arg(motor))) << QString(motor) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 no").arg(motor))) << QString(motor) << false;
        }
    }
    void borrar() {
        MODULO(p);
        QFETCH(bool, respuesta);
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 1;
        const qint64 tipo = p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {"Byte"});
        const qint64 revista =
            p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista) VALUES (?, ?)", {"Byte 1", tipo});
        p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista) VALUES (?, ?)", {"Byte 2", tipo});
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) VALUES (?, ?, ?)", {"Bits", revista, tipo});
        m.TblTipoRevista->Open();
        TFormEditarTipoRevista e;
        tGrabadorAvisos avisos({respuesta});
        e.Editar_Registro(3);
        QCOMPARE(avisos.Avisos.size(), 1);
        QCOMPARE(avisos.Textos.first(),
                 TFormEditarTipoRevista::Texto_Borrar_Tipo("Byte", 2, 1).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        QVERIFY(avisos.Textos.first().contains(QStringLiteral("2 issue(s) and 1 article(s)")));
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdTipoRevista").toInt(), respuesta ? 0 : 1);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdRevistas WHERE pTipoRevista = ?", {tipo}).toInt(), 2);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdArticulos WHERE pTipoRevista = ?", {tipo}).toInt(), 1);
        // An issue of a deleted type shows no type name.
        if (respuesta) {
            m.TblRevistas->Open();
            QVERIFY(m.TblRevistas->Locate("Id", {revista}));
            QVERIFY(m.TblRevistas->FieldByName("sTipoRevista").AsString().isEmpty());
        }
        // Without references the question is the plain one.
        QCOMPARE(TFormEditarTipoRevista::Texto_Borrar_Tipo("Byte", 0, 0),
                 QStringLiteral("Do you want to DELETE this record?\r\r\"Byte\""));
    }

    // The list window: the record message's operations through the dialog, the copy flag off
    // again after a copy whatever happens, the rating centred and money on the cards aligned left.
    void lista() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        Registrar_Revistas();
        p.Insertar("INSERT INTO BdTipoRevista (sNombre, PrecioCompra) VALUES (?, ?)", {"Byte", 3.5});
        tGrabadorAvisos avisos;
        std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, 30, 0, true));
        QVERIFY(dynamic_cast<TFormTipoRevista*>(w.get()));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        tDataset* d = w->Dataset();
        QCOMPARE(d, static_cast<tDataset*>(m.TblTipoRevista));
        // A copy: "Copy Magazine type", and the flag goes whatever the dialog does.
        QString caption;
        Responder_Modal_De<TFormEditarTipoRevista>([&](TFormEditarTipoRevista* e) {
            caption = e->windowTitle();
            QCOMPARE(e->edNombre->text(), QStringLiteral("Byte"));
            e->edNombre->Escribir_Texto(QStringLiteral("Byte Copy"));
            e->BtnAceptarClick();
        });
        tEventoMensaje copiar(WM_OPERACION_REGISTRO, orCopiar, 0);
        QCoreApplication::sendEvent(w.get(), &copiar);
        QCOMPARE(caption, QStringLiteral("Copy Magazine type"));
        QVERIFY(!d->CopyOnAppend);
        QCOMPARE(p.Valor("SELECT PrecioCompra FROM BdTipoRevista WHERE sNombre = 'Byte Copy'").toDouble(), 3.5);
        Responder_Modal_De<TFormEditarTipoRevista>([&](TFormEditarTipoRevista* e) {
            caption = e->windowTitle();
            // A copy cancelled: the question whether to lose it, answered yes.
            tGrabadorAvisos si({true});
            e->reject();
        });
        QCoreApplication::sendEvent(w.get(), &copiar);
        QVERIFY(!d->CopyOnAppend);
        // A new one from the list starts with no name.
        Responder_Modal_De<TFormEditarTipoRevista>([&](TFormEditarTipoRevista* e) {
            caption = e->windowTitle();
            QVERIFY(e->edNombre->text().isEmpty());
            e->reject();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(w.get(), &nuevo);
        QCOMPARE(caption, QStringLiteral("New Magazine type"));
        tGrid* grid = w->cxGrid;
        QVERIFY(grid);
        tColumnaGrid* valoracion = grid->Views(0)->GetColumnByFieldName("ValoracionNum");
        QVERIFY(valoracion && valoracion->Properties());
        QCOMPARE(valoracion->Properties()->Alignment & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignHCenter));
        tColumnaGrid* precio = grid->Views(1)->GetColumnByFieldName("PrecioCompra");
        QVERIFY(precio && precio->Properties());
        QCOMPARE(precio->Properties()->Alignment & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
        QVERIFY(!grid->Views(0)->GetColumnByFieldName("sCodigo")->Visible());
        QVERIFY(grid->Views(0)->GetColumnByFieldName("sNombre")->Visible());
        w->close();
    }
};

QTEST_MAIN(tst_TipoRevista)
#include "tst_TipoRevista.moc"
