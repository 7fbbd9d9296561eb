// The articles on an empty database of each engine: a new article of one issue stored with that
// issue and its magazine type, the issue shown as fixed text; a new article of the full list that
// needs an issue and a title; an article of a deleted issue that shows the notice and still
// saves; the issue's new type reaching an article only when the article is saved; the checks of
// the dialog; the reading states ("Read" whatever the start date); the issue's narrowing kept
// under every type and state choice; the window's remembered type and state; and the whole list
// read a page at a time, sorted and filtered by the engine.
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/FiltrosLista.h"
#include "catalogues/magazines/Articulos.h"
#include "catalogues/magazines/EditarArticulo.h"
#include "catalogues/magazines/Revistas.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "base/Configuracion.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/SumarioGrid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
bool Con_Dialogo(TFormEditarArticulo& E, int Modo, qint64 Revista, std::function<void(TFormEditarArticulo*)> Paso) {
    return Con_Dialogo_De<TFormEditarArticulo>([&] { return E.Editar_Registro(Modo, Revista); }, Paso) ==
           QDialog::Accepted;
}

struct tRevistas {
    qint64 Tipo = 0, Otro_Tipo = 0, Byte = 0, Wired = 0;
};

// Two types and one issue of each.
tRevistas Fixture(tModuloPrueba& p) {
    tRevistas r;
    r.Tipo = p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {"Byte Magazine"});
    r.Otro_Tipo = p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {"Wired"});
    r.Byte = p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, IdAnio, IdNumero, pMes, sIdRevista) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {"Byte", r.Tipo, 2011, 42, 3, "2011-0042/03 March"});
    r.Wired = p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, IdAnio, sIdRevista) VALUES (?, ?, ?, ?)",
                         {"Wired", r.Otro_Tipo, 2012, "2012"});
    return r;
}

QStringList Titulos(tDataset* D) {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next()) r << D->FieldByName("sTitulo").AsString();
    r.sort();
    return r;
}
}  // namespace

class tst_Articulos : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void init() {
        Opciones.fVerDatosBorrado = 1;
        Opciones.fConfirmarBorrado = 0;
        Opciones.fRecordarParametros = 1;
        std::memset(&Opciones.VentanaArticulos, 0, sizeof(Opciones.VentanaArticulos));
    }

    // A new article of one issue: the issue shown fixed, stored with it and with its type.
    void nuevo_de_revista_data() { Motores(); }
    void nuevo_de_revista() {
        MODULO(p);
        const tRevistas r = Fixture(p);
        TFormEditarArticulo e;
        QVERIFY(Con_Dialogo(e, 2, r.Byte, [&](TFormEditarArticulo* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("New Article"));
            QVERIFY(d->edRevista->isVisibleTo(d));
            QVERIFY(!d->luRevista->isVisibleTo(d));
            QCOMPARE(d->edRevista->text(), QStringLiteral("Byte / Byte Magazine / 2011-0042/03 March"));
            QCOMPARE(d->LblRevista->buddy(), static_cast<QWidget*>(d->edRevista));
            QVERIFY(!d->BtnAceptar->isEnabled());
            d->edTitulo->Escribir_Texto(QStringLiteral("Assembler at home"));
            QVERIFY(d->BtnAceptar->isEnabled());
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT pRevista FROM BdArticulos").toLongLong(), r.Byte);
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdArticulos").toLongLong(), r.Tipo);
    }

    // A new article of the full list: the issue is chosen in the combo, and both it and a title
    // are needed; the article takes the chosen issue's type.
    void nuevo_de_lista_completa_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("revista");
        QTest::addColumn<bool>("titulo");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " neither")) << m << false << false;
            QTest::newRow(qPrintable(m + " issue only")) << m << true << false;
            QTest::newRow(qPrintable(m + " title only")) << m << false << true;
            QTest::newRow(qPrintable(m + " both")) << m << true << true;
        }
    }
    void nuevo_de_lista_completa() {
        MODULO(p);
        QFETCH(bool, revista);
        QFETCH(bool, titulo);
        const tRevistas r = Fixture(p);
        TFormEditarArticulo e;
        const bool hecho = Con_Dialogo(e, 2, -1, [&](TFormEditarArticulo* d) {
            QVERIFY(!d->edRevista->isVisibleTo(d));
            QVERIFY(d->luRevista->isVisibleTo(d));
            // The issues' list: title, type and complete number of each issue.
            d->luRevista->showPopup();
            d->luRevista->hidePopup();
            QCOMPARE(d->luRevista->count(), 2);
            if (revista) {
                d->luRevista->SetKeyValue(r.Wired);
                Q_EMIT d->luRevista->Cambiado();
            }
            if (titulo) d->edTitulo->Escribir_Texto(QStringLiteral("Hyperlinks"));
            QCOMPARE(d->BtnAceptar->isEnabled(), revista && titulo);
            // Tab goes from the issue to the title, then the subtitle (the row's buttons are the mouse's).
            QCOMPARE(Siguiente_Por_Tab(d, d->luRevista), static_cast<QWidget*>(d->edTitulo));
            QCOMPARE(Siguiente_Por_Tab(d, d->edTitulo), static_cast<QWidget*>(d->edSubtitulo));
            if (d->BtnAceptar->isEnabled()) d->BtnAceptarClick();
        });
        QCOMPARE(hecho, revista && titulo);
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdArticulos").toInt(), hecho ? 1 : 0);
        if (hecho) {
            QCOMPARE(p.Valor("SELECT pRevista FROM BdArticulos").toLongLong(), r.Wired);
            QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdArticulos").toLongLong(), r.Otro_Tipo);
        }
    }

    // A text naming no issue is dropped: no issue is created from it.
    void revista_solo_de_la_lista() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        Fixture(p);
        TFormEditarArticulo e;
        Con_Dialogo(e, 2, -1, [&](TFormEditarArticulo* d) {
            d->luRevista->setFocus();
            d->luRevista->lineEdit()->setText(QStringLiteral("Nonexistent"));
            d->luRevista->Confirmar_Texto();
            QVERIFY(d->luRevista->currentText().isEmpty());
            QVERIFY(d->Dataset()->FieldByName("pRevista").IsNull());
        });
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdRevistas").toInt(), 2);
    }

    // An article whose issue was deleted shows the notice and can still be edited and saved; its
    // type stays as it was.
    void revista_borrada_data() { Motores(); }
    void revista_borrada() {
        MODULO(p);
        const tRevistas r = Fixture(p);
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) VALUES (?, ?, ?)", {"Orphan", 999, r.Tipo});
        m.TblArticulos->Open();
        TFormEditarArticulo e;
        QVERIFY(Con_Dialogo(e, 1, -1, [&](TFormEditarArticulo* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit Article"));
            QVERIFY(d->edRevista->isVisibleTo(d));
            QCOMPARE(d->edRevista->text(), QStringLiteral("The magazine to which the article belongs, does not exist"));
            d->edSubtitulo->Escribir_Texto(QStringLiteral("Still here"));
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT sSubtitulo FROM BdArticulos").toString(), QStringLiteral("Still here"));
        QCOMPARE(p.Valor("SELECT pRevista FROM BdArticulos").toLongLong(), 999);
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdArticulos").toLongLong(), r.Tipo);
    }

    // The issues as they stand, though some were added, renamed or deleted since the articles last
    // looked (in the magazines window, which writes through its own query, or by another user):
    // the dialog offers every issue there is and no other, and the list names each article's
    // issue as it is called now, or not at all once it is gone.
    void revistas_al_dia_data() { Motores(); }
    void revistas_al_dia() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        Registrar_Revistas();
        const tRevistas r = Fixture(p);
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) VALUES (?, ?, ?)", {"Bits", r.Byte, r.Tipo});
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) VALUES (?, ?, ?)",
                   {"Links", r.Wired, r.Otro_Tipo});
        tGrabadorAvisos avisos;
        TFormEditarArticulo e;
        const auto ofrecidas = [&] {
            QStringList t;
            Con_Dialogo(e, 2, -1, [&](TFormEditarArticulo* d) {
                d->luRevista->showPopup();
                d->luRevista->hidePopup();
                for (int i = 0; i < d->luRevista->count(); ++i) t << d->luRevista->itemText(i);
            });
            t.sort();
            return t;
        };
        // The issue each article of the whole list names, in title order.
        const auto nombradas = [] {
            std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, 31, 0, true));
            w->show();
            QCoreApplication::processEvents();
            tControladorDatos* c = w->cxGrid->ActiveView()->DataController();
            QStringList t;
            for (int i = 0; i < c->RowCount(); ++i) t << c->Valor(i, QStringLiteral("sRevista")).toString();
            w->close();
            return t;
        };
        QCOMPARE(ofrecidas(), (QStringList{"Byte", "Wired"}));
        QCOMPARE(nombradas(), (QStringList{"Byte", "Wired"}));
        p.Insertar("INSERT INTO BdRevistas (sTitulo, pTipoRevista, IdAnio, sIdRevista) VALUES (?, ?, ?, ?)",
                   {"Fresh", r.Tipo, 2013, "2013"});
        m.DbBds->Ejecutar_Sql("UPDATE BdRevistas SET sTitulo = ? WHERE Id = ?", {"Byte II", r.Byte});
        m.DbBds->Ejecutar_Sql("DELETE FROM BdRevistas WHERE Id = ?", {r.Wired});
        QCOMPARE(nombradas(), (QStringList{"Byte II", ""}));
        QCOMPARE(ofrecidas(), (QStringList{"Byte II", "Fresh"}));
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QStringLiteral("; "))));
    }

    // An issue moved to another type changes an article's type only when the article is saved.
    void tipo_al_guardar_data() { Motores(); }
    void tipo_al_guardar() {
        MODULO(p);
        const tRevistas r = Fixture(p);
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) VALUES (?, ?, ?)", {"Bits", r.Byte, r.Tipo});
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) VALUES (?, ?, ?)", {"Bytes", r.Byte, r.Tipo});
        m.DbBds->Ejecutar_Sql("UPDATE BdRevistas SET pTipoRevista = ? WHERE Id = ?", {r.Otro_Tipo, r.Byte});
        QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdArticulos WHERE pTipoRevista = ?", {r.Tipo}).toInt(), 2);
        m.TblArticulos->Open();
        QVERIFY(m.TblArticulos->Locate("sTitulo", {"Bits"}));
        TFormEditarArticulo e;
        QVERIFY(Con_Dialogo(e, 1, -1, [&](TFormEditarArticulo* d) {
            QCOMPARE(d->edRevista->text(), QStringLiteral("Byte / Wired / 2011-0042/03 March"));
            d->edCodigo->Escribir_Texto(QStringLiteral("B1"));
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdArticulos WHERE sTitulo = 'Bits'").toLongLong(), r.Otro_Tipo);
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdArticulos WHERE sTitulo = 'Bytes'").toLongLong(), r.Tipo);
    }

    // The dialog's checks: a title; reading that ends before it starts refused on "Adicional".
    void validar_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("blank title") << " " << QDate() << QDate() << "This field cannot be empty";
        QTest::newRow("end before start") << "Bits" << QDate(2026, 1, 2) << QDate(2026, 1, 1)
                                          << "The end date cannot be before the start date";
        QTest::newRow("same day") << "Bits" << QDate(2026, 1, 2) << QDate(2026, 1, 2) << "";
        QTest::newRow("start alone") << "Bits" << QDate(2026, 1, 2) << QDate() << "";
    }
    void validar() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        QFETCH(QString, titulo);
        QFETCH(QDate, inicio);
        QFETCH(QDate, fin);
        QFETCH(QString, aviso);
        const tRevistas r = Fixture(p);
        TFormEditarArticulo e;
        tGrabadorAvisos avisos;
        const bool hecho = Con_Dialogo(e, 2, r.Byte, [&](TFormEditarArticulo* d) {
            d->edTitulo->Escribir_Texto(titulo);
            if (inicio.isValid()) d->Dataset()->FieldByName("FechaInicioLectura").SetValue(inicio);
            if (fin.isValid()) d->Dataset()->FieldByName("FechaFinLectura").SetValue(fin);
            d->BtnAceptarClick();
            if (d->isVisible() && !fin.isNull()) QCOMPARE(d->PageControl->currentWidget(), d->tsAdicional);
        });
        QCOMPARE(hecho, aviso.isEmpty());
        if (!aviso.isEmpty()) QCOMPARE(avisos.Cuantos(aviso), 1);
    }

    // The reading states as conditions, over articles with every combination of dates: "Read"
    // lists the articles with an end date whatever their start date.
    void estados_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("titulos");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " reading started")) << m << 0 << QStringList{"Started"};
            QTest::newRow(qPrintable(m + " read")) << m << 1 << QStringList{"Ended only", "Read"};
            QTest::newRow(qPrintable(m + " not read")) << m << 2 << QStringList{"Untouched"};
            QTest::newRow(qPrintable(m + " none")) << m << -1 << QStringList{"Ended only", "Read", "Started", "Untouched"};
        }
    }
    void estados() {
        MODULO(p);
        QFETCH(int, estado);
        QFETCH(QStringList, titulos);
        const tRevistas r = Fixture(p);
        const QVariant n;
        const QString sql = "INSERT INTO BdArticulos (sTitulo, pRevista, FechaInicioLectura, FechaFinLectura) VALUES (?, ?, ?, ?)";
        p.Insertar(sql, {"Started", r.Byte, QDate(2024, 1, 1), n});
        p.Insertar(sql, {"Read", r.Byte, QDate(2024, 1, 1), QDate(2024, 2, 1)});
        p.Insertar(sql, {"Ended only", r.Byte, n, QDate(2024, 2, 1)});
        p.Insertar(sql, {"Untouched", r.Byte, n, n});
        tDataset* d = m.TblArticulos;
        const QString filtro = TFormArticulos::Filtro_Articulos(QString(), -1, estado);
        d->SetFilter(filtro);
        d->SetFiltered(!filtro.isEmpty());
        d->Open();
        QCOMPARE(Titulos(d), titulos);
        d->SetFiltered(false);
    }

    // The window's filter: the base first, then the type and the state, each in parentheses.
    void filtro() {
        QCOMPARE(TFormArticulos::Filtro_Articulos(QString(), -1, -1), QString());
        QCOMPARE(TFormArticulos::Filtro_Articulos(QStringLiteral("pRevista = 5"), 7, 1),
                 QStringLiteral("(pRevista = 5) and (pTipoRevista = 7) and (FechaFinLectura <> NULL)"));
        QCOMPARE(TFormArticulos::Filtro_Articulos(QString(), 0, -1), QStringLiteral("(pTipoRevista = 0)"));
    }

    // The window of one issue: its articles under every type and state choice; new articles
    // belong to it; the type and state chosen are remembered at 10523 and 10527 and come back.
    void ventana_de_revista_data() { Motores(); }
    void ventana_de_revista() {
        MODULO(p);
        Registrar_Revistas();
        const tRevistas r = Fixture(p);
        const QString sql = "INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista, FechaFinLectura) VALUES (?, ?, ?, ?)";
        p.Insertar(sql, {"Bits", r.Byte, r.Tipo, QDate(2024, 1, 1)});
        p.Insertar(sql, {"Bytes", r.Byte, r.Tipo, QVariant()});
        p.Insertar(sql, {"Links", r.Wired, r.Otro_Tipo, QDate(2024, 1, 1)});
        tTabla* t = m.TblArticulos;
        t->SetFilter(QStringLiteral("pRevista = %1").arg(r.Byte));
        t->SetFiltered(true);
        tGrabadorAvisos avisos;
        {
            std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, 31, 0, true));
            auto* a = dynamic_cast<TFormArticulos*>(w.get());
            QVERIFY(a);
            a->Id_Revista = r.Byte;
            QCOMPARE(a->Filtro_Base(), QStringLiteral("pRevista = %1").arg(r.Byte));
            QVERIFY(!t->Active());
            {
                // The issue's articles are read once when the window shows, not again under the
                // same filter.
                const tContadorSql lecturas(QRegularExpression(QStringLiteral("FROM BdArticulos WHERE \\(*pRevista"),
                                                               QRegularExpression::CaseInsensitiveOption));
                a->show();
                QVERIFY(QTest::qWaitForWindowExposed(a));
                QCOMPARE(lecturas.Cuenta(), 1);
            }
            QCOMPARE(Titulos(t), (QStringList{"Bits", "Bytes"}));
            // Made while the table was closed, its columns take their captions once it opens.
            for (int v = 0; v < 2; ++v)
                QCOMPARE(a->cxGrid->Views(v)->GetColumnByFieldName("sTitulo")->Caption(),
                         t->FieldByName("sTitulo").DisplayLabel);
            QVERIFY(t->FieldByName("sTitulo").DisplayLabel != QLatin1String("sTitulo"));
            for (qint64 tipo : {qint64(-1), r.Tipo, r.Otro_Tipo})
                for (int estado = -1; estado < 3; ++estado) {
                    a->luTipoRevista->SetKeyValue(tipo);
                    a->Filtros->LookupClick();
                    a->cbEstado->setCurrentIndex(estado);
                    a->Filtros->EstadoClick();
                    for (const QString& titulo : Titulos(t))
                        QVERIFY2(titulo.startsWith(QLatin1String("Byt")) || titulo == QLatin1String("Bits"),
                                 qPrintable(titulo));
                }
            // A new article from this window belongs to the issue.
            Responder_Modal_De<TFormEditarArticulo>([&](TFormEditarArticulo* e) {
                QVERIFY(e->edRevista->isVisibleTo(e));
                e->edTitulo->Escribir_Texto(QStringLiteral("Byte sized"));
                e->BtnAceptarClick();
            });
            a->luTipoRevista->SetKeyValue(r.Tipo);
            a->Filtros->LookupClick();
            a->cbEstado->setCurrentIndex(2);
            a->Filtros->EstadoClick();
            tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
            QCoreApplication::sendEvent(a, &nuevo);
            QCOMPARE(p.Valor("SELECT pRevista FROM BdArticulos WHERE sTitulo = 'Byte sized'").toLongLong(), r.Byte);
            a->close();
        }
        QCOMPARE(Opciones.VentanaArticulos.Marcador, 255);
        QCOMPARE(qint64(qint32(Opciones.VentanaArticulos.iTipoRevista)), r.Tipo);
        QCOMPARE(int(qint32(Opciones.VentanaArticulos.iEstado)), 2);
        // Reopened on every article: the type and state come back from the block.
        t->SetFiltered(false);
        std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, 31, 0, true));
        auto* a = dynamic_cast<TFormArticulos*>(w.get());
        a->show();
        QCOMPARE(a->luTipoRevista->KeyValue(), r.Tipo);
        QCOMPARE(a->cbEstado->currentIndex(), 2);
        QVERIFY(a->BtnSupFiltroTipoRevista->isEnabled());
        QCOMPARE(Titulos(t), (QStringList{"Byte sized", "Bytes"}));
        // Backspace in the type's combo removes that filter.
        QTest::keyClick(a->luTipoRevista, Qt::Key_Backspace);
        QCOMPARE(a->luTipoRevista->KeyValue(), -1);
        QVERIFY(!a->BtnSupFiltroTipoRevista->isEnabled());
        a->close();
    }

    // The audit and notes columns of the articles and magazine types lists are captioned as the
    // table labels those fields, whether the table was open when the window was made or the
    // window opened it.
    void titulos_de_columnas_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<bool>("abierta");
        for (const char* motor : {"sqlite", "postgres"})
            for (int funcion : {30, 31})
                for (bool abierta : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(motor)).arg(funcion).arg(
                        abierta ? QLatin1String("open") : QLatin1String("closed"))))
                        << QString::fromLatin1(motor) << funcion << abierta;
    }
    void titulos_de_columnas() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        QFETCH(int, funcion);
        QFETCH(bool, abierta);
        Registrar_Revistas();
        tGrabadorAvisos avisos;
        tTabla* t = funcion == 30 ? m.TblTipoRevista : m.TblArticulos;
        if (abierta)
            t->Open();
        else
            t->Close();
        std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, quint8(funcion), 0, true));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(t->Active());
        auto* grid = w->findChild<tGrid*>(QStringLiteral("cxGrid"));
        QVERIFY(grid);
        for (const char* campo : {"FechaModif", "FechaCreacion", "mNotas"}) {
            const QString etiqueta = t->FieldByName(QLatin1String(campo)).DisplayLabel;
            QVERIFY(!etiqueta.isEmpty());
            for (int v = 0; v < 2; ++v)
                QCOMPARE(grid->Views(v)->GetColumnByFieldName(QLatin1String(campo))->Caption(), etiqueta);
        }
        w->close();
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
    }

    // Backspace and Delete in a filter combo of the active window remove that filter alone.
    // Delete is also the shared "delete record" key: in the combo it must neither delete the
    // article the grid shows nor ask about it.
    void teclas_de_los_filtros_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("estado");  // the state's combo, else the type's
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QStringList>("titulos");  // what the other filter leaves
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            for (const auto& [tecla, nombre] : {std::pair{int(Qt::Key_Backspace), "Backspace"}, {int(Qt::Key_Delete), "Delete"}}) {
                QTest::newRow(qPrintable(m + " type " + nombre)) << m << false << tecla << QStringList{"Bits", "Wires"};
                QTest::newRow(qPrintable(m + " state " + nombre)) << m << true << tecla << QStringList{"Bits", "Unread bits"};
            }
        }
    }
    void teclas_de_los_filtros() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        QFETCH(bool, estado);
        QFETCH(int, tecla);
        QFETCH(QStringList, titulos);
        Registrar_Revistas();
        const tRevistas r = Fixture(p);
        const QString sql = "INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista, FechaFinLectura) VALUES (?, ?, ?, ?)";
        p.Insertar(sql, {"Bits", r.Byte, r.Tipo, QDate(2024, 2, 1)});
        p.Insertar(sql, {"Unread bits", r.Byte, r.Tipo, QVariant()});
        p.Insertar(sql, {"Wires", r.Wired, r.Otro_Tipo, QDate(2024, 3, 1)});
        // The shared commands (and their keys) are there, and a deletion would not stop to show
        // the record: a key that reached the delete command would be seen at once.
        auto comun = std::make_unique<TFormComun>();
        Opciones.fVerDatosBorrado = 0;
        tGrabadorAvisos avisos;
        avisos.No_Sin_Guion = true;
        {
            std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, 31, 0, true));
            auto* a = dynamic_cast<TFormArticulos*>(w.get());
            QVERIFY(a);
            a->show();
            QApplication::setActiveWindow(a);
            QVERIFY(QTest::qWaitForWindowActive(a));
            a->luTipoRevista->SetKeyValue(r.Tipo);
            a->Filtros->LookupClick();
            a->cbEstado->setCurrentIndex(1);
            a->Filtros->EstadoClick();
            QCOMPARE(Titulos(m.TblArticulos), QStringList{"Bits"});
            QWidget* combo = estado ? static_cast<QWidget*>(a->cbEstado) : a->luTipoRevista;
            combo->setFocus();
            QTRY_VERIFY(combo->hasFocus());
            const int antes = int(avisos.Textos.size());
            QTest::keyClick(combo, Qt::Key(tecla));
            QVERIFY2(avisos.Textos.size() == antes, qPrintable(avisos.Textos.mid(antes).join(QLatin1Char('|'))));
            QCOMPARE(p.Valor("SELECT COUNT(*) FROM BdArticulos").toInt(), 3);
            if (estado) {
                QCOMPARE(a->cbEstado->currentIndex(), -1);
                QVERIFY(!a->BtnSupFiltroEstado->isEnabled());
                QCOMPARE(a->luTipoRevista->KeyValue(), r.Tipo);
            } else {
                QCOMPARE(a->luTipoRevista->KeyValue(), -1);
                QVERIFY(!a->BtnSupFiltroTipoRevista->isEnabled());
                QCOMPARE(a->cbEstado->currentIndex(), 1);
            }
            QCOMPARE(Titulos(m.TblArticulos), titulos);
            a->close();
        }
    }

    // The whole list (no issue) reads the table a page at a time: shown, it has read only the
    // pages in sight yet counts every article, in title order without regard to case; a column's
    // sort and filter and the type filter are the engine's; a new article reaches the list; and
    // the table is given back without the list's order when the window goes.
    void lista_completa_paginada_data() { Motores(); }
    void lista_completa_paginada() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        Registrar_Revistas();
        const tRevistas r = Fixture(p);
        // Ten pages of the grid's: titles against the key's order, every other one of each issue.
        m.DbBds->Ejecutar_Sql(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
            "INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista) "
            "SELECT CASE WHEN i = 500 THEN 'article 1500b' ELSE 'Article ' || (1999 - i) END, "
            "CASE WHEN i % 2 = 0 THEN %1 ELSE %2 END, CASE WHEN i % 2 = 0 THEN %3 ELSE %4 END FROM n")
                                  .arg(r.Byte)
                                  .arg(r.Wired)
                                  .arg(r.Tipo)
                                  .arg(r.Otro_Tipo));
        tTabla* t = m.TblArticulos;
        tGrabadorAvisos avisos;
        {
            std::unique_ptr<tFormMdi> w(tFormMdi::Crear(nullptr, 31, 0, true));
            auto* a = dynamic_cast<TFormArticulos*>(w.get());
            QVERIFY(a);
            a->resize(870, 640);
            // The articles are counted once, by the list: its footer's count is that count. (The
            // engine's look at the table's columns counts no row.)
            const auto cuentas = [] {
                return std::make_unique<tContadorSql>(
                    QRegularExpression(QStringLiteral("^(?!.*LIMIT 0).*count\\(\\*\\).* from (\\(select \\* from )?BdArticulos"),
                                       QRegularExpression::CaseInsensitiveOption));
            };
            std::unique_ptr<tContadorSql> contadas = cuentas();
            a->show();
            QVERIFY(QTest::qWaitForWindowExposed(a));
            QCoreApplication::processEvents();
            QCOMPARE(contadas->Cuenta(), 1);
            contadas.reset();
            // Nothing to say on the way up (the list is no browse query to rebuild).
            QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QStringLiteral("; "))));
            tVistaGrid* v = a->cxGrid->ActiveView();
            tControladorDatos* c = v->DataController();
            QVERIFY(c->GridMode());
            QCOMPARE(c->RowCount(), 1000);
            QCOMPARE(Num_Registros_Disponibles(v), 1000);
            const auto pie = [c]() -> QVariant {
                for (const tItemSumario& i : c->Summary().FooterSummaryItems)
                    if (i.Kind == tTipoSumario::skCount) return i.Value;
                return QStringLiteral("no count in the footer");
            };
            QCOMPARE(pie().toLongLong(), 1000);
            QVERIFY2(c->Paginas_Leidas() <= 2, qPrintable(QString::number(c->Paginas_Leidas())));
            QCOMPARE(c->Valor(0, QStringLiteral("sTitulo")).toString(), QStringLiteral("Article 1000"));
            QCOMPARE(c->Valor(500, QStringLiteral("sTitulo")).toString(), QStringLiteral("article 1500b"));

            // The title column sorted the other way round, by the engine.
            tColumnaGrid* titulo = v->GetColumnByFieldName(QStringLiteral("sTitulo"));
            titulo->SetSortOrder(Qt::DescendingOrder);
            QCOMPARE(c->RowCount(), 1000);
            QCOMPARE(c->Valor(0, QStringLiteral("sTitulo")).toString(), QStringLiteral("Article 1999"));

            // A filter on the lookup column of the type, then the type chosen in the filter bar.
            c->Filter().Root().AddItem(QStringLiteral("sTipoRevista"), tOperadorCriterio::foEqual, QStringLiteral("Wired"));
            c->Filter().Changed();
            QCOMPARE(c->RowCount(), 500);
            QCOMPARE(Num_Registros_Disponibles(v), 500);
            QCOMPARE(c->Valor(0, QStringLiteral("sTitulo")).toString(), QStringLiteral("Article 1998"));
            c->Filter().Clear();
            QCOMPARE(c->RowCount(), 1000);
            contadas = cuentas();
            a->luTipoRevista->SetKeyValue(r.Tipo);
            a->Filtros->LookupClick();
            QCoreApplication::processEvents();
            QCOMPARE(contadas->Cuenta(), 1);
            contadas.reset();
            QCOMPARE(c->RowCount(), 500);
            QCOMPARE(pie().toLongLong(), 500);
            QCOMPARE(c->Valor(0, QStringLiteral("sTitulo")).toString(), QStringLiteral("Article 1999"));

            // A new article of that type's issue: in the list and its count.
            Responder_Modal_De<TFormEditarArticulo>([&](TFormEditarArticulo* e) {
                e->luRevista->SetKeyValue(r.Byte);
                Q_EMIT e->luRevista->Cambiado();
                e->edTitulo->Escribir_Texto(QStringLiteral("Zeta"));
                e->BtnAceptarClick();
            });
            tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
            QCoreApplication::sendEvent(a, &nuevo);
            QCOMPARE(c->RowCount(), 501);
            QCOMPARE(Num_Registros_Disponibles(v), 501);
            QCoreApplication::processEvents();
            QCOMPARE(pie().toLongLong(), 501);
            QCOMPARE(c->Valor(0, QStringLiteral("sTitulo")).toString(), QStringLiteral("Zeta"));
            a->close();
        }
        // The table keeps neither the list's order nor its filter.
        QVERIFY(t->Orden_Lista().isEmpty());
        QVERIFY(t->Condicion_Lista().isEmpty());
    }
};

QTEST_MAIN(tst_Articulos)
#include "tst_Articulos.moc"
