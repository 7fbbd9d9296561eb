// The lookup tables on a copy of the generated sample data: the dialog's caption and accept
// rules in every mode for all thirteen members, the rating's number, deleting with the options
// to confirm and to show the record, a duplicate name refused with what was typed kept, creating
// a record from a name typed into a lookup combo (a topic with its subject preselected by name)
// and the refusal without the right to create in multi-user mode.
#include "catalogues/reference/MiembrosReferencia.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBNumero.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/CrearDesdeLookup.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {
// The singular names the captions use, by function number.
const std::map<int, QString> kSingular = {{10, "Subject"},      {11, "Topic"},        {8, "Collection"},
                                          {7, "Book format"},   {13, "Level"},        {14, "Rating"},
                                          {12, "Language"},     {17, "Storage type"}, {24, "Binding"},
                                          {26, "Country"},      {33, "Computer"},     {34, "Program type"},
                                          {36, "License type"}};

TFormEditarReferencia* Editor(QWidget* W) { return qobject_cast<TFormEditarReferencia*>(W); }

tDataset* Tabla(quint8 Funcion) {
    return FormModuloDatos->Dataset(QString::fromLatin1(Tabla_Referencia(Funcion)->Dataset));
}

// Cancels the dialog, answering Yes to the cancel question when there is one to ask.
void Cancelar(TFormEditarReferencia* E) {
    // The question about what was typed, when there is one, is answered Yes.
    tGrabadorAvisos avisos({true});
    E->reject();
}

qint64 Contar(const QString& Tabla, const QString& Nombre) {
    return FormModuloDatos->DbBds->Conexion()
        .Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE sNombre = ?").arg(Tabla), {Nombre})
        .toLongLong();
}
}  // namespace

class tst_TablasReferencia : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Registrar_Tablas_Referencia();
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        Opciones.fConfirmarBorrado = 0;
        Opciones.fVerDatosBorrado = 0;
    }
    void cleanup() {
        tFormMdi::Derechos_Usuario_Dataset = nullptr;
        QFile::remove(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        Servidor_Conectado = false;
        m_datos.reset();
        m_programa.reset();
    }

    // The menus open every member's own list window by its function number.
    void registro_data() {
        QTest::addColumn<int>("funcion");
        for (const tDescTablaReferencia& d : Tablas_Referencia()) QTest::newRow(d.Lista) << int(d.Funcion);
    }
    void registro() {
        QFETCH(int, funcion);
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, quint8(funcion), 0, true));
        QVERIFY(lista);
        QCOMPARE(QString::fromLatin1(lista->metaObject()->className()),
                 QString::fromLatin1(Tabla_Referencia(quint8(funcion))->Lista));
        QCOMPARE(lista->Dataset(), Tabla(quint8(funcion)));
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
        QCOMPARE(QString::fromLatin1(e->metaObject()->className()),
                 QString::fromLatin1(Tabla_Referencia(quint8(funcion))->Editor));
    }

    // Caption, accept button and data panel by mode, for every member.
    void modos_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("operacion");
        QTest::addColumn<QString>("prefijo");
        QTest::addColumn<bool>("aceptar");
        QTest::addColumn<bool>("panel");
        for (const tDescTablaReferencia& d : Tablas_Referencia()) {
            const QString m = QString::fromLatin1(d.Lista);
            // Opening a record for editing leaves accepting off until something changes.
            QTest::newRow(qPrintable(m + " edit")) << int(d.Funcion) << int(orEditar) << "Edit " << false << true;
            QTest::newRow(qPrintable(m + " new")) << int(d.Funcion) << int(orNuevo) << "New " << false << true;
            // A copy carries the name (and the rating's number): it may be accepted at once.
            QTest::newRow(qPrintable(m + " copy")) << int(d.Funcion) << int(orCopiar) << "Copy " << true << true;
            QTest::newRow(qPrintable(m + " delete")) << int(d.Funcion) << int(orEliminar) << "Delete " << true
                                                     << false;
        }
    }
    void modos() {
        QFETCH(int, funcion);
        QFETCH(int, operacion);
        QFETCH(QString, prefijo);
        QFETCH(bool, aceptar);
        QFETCH(bool, panel);
        Opciones.fVerDatosBorrado = 1;
        tDataset* d = Tabla(quint8(funcion));
        d->Open();
        // Every member gets a complete record to edit, copy and delete.
        d->Insert();
        d->FieldByName("sNombre").SetValue("Registro de prueba");
        if (tCampo* n = d->FindField("Numero")) n->SetValue(5);
        d->Post();
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, quint8(funcion), 0, true));
        lista->show();
        // Shown on a table with records: the count and the commands that need records.
        QCOMPARE(lista->findChild<QLabel*>("PanelNumReg")->text(), QString::number(d->RecordCount()));
        QVERIFY(lista->findChild<QAction*>("AccEditar")->isEnabled());
        QVERIFY(lista->findChild<QAction*>("AccEliminar")->isEnabled());
        d->Locate("sNombre", {"Registro de prueba"});
        QString caption;
        bool aceptar_activo = false, panel_activo = false;
        Responder_Modal([&](QWidget* W) {
            TFormEditarReferencia* e = Editor(W);
            QVERIFY(e);
            caption = e->windowTitle();
            aceptar_activo = e->BtnAceptar->isEnabled();
            panel_activo = e->PanelDatos->isEnabled();
            Cancelar(e);
        });
        QVERIFY(Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, operacion));
        QCOMPARE(caption, prefijo + kSingular.at(funcion));
        QCOMPARE(aceptar_activo, aceptar);
        QCOMPARE(panel_activo, panel);
        // Whatever the mode, the table is left browsing and nothing was added or removed.
        QCOMPARE(d->State(), dsBrowse);
        QCOMPARE(Contar(Tabla_Referencia(quint8(funcion))->Tabla, "Registro de prueba"), 1);
        lista->close();
    }

    // On an empty list, edit, copy and delete open no dialog and say there is no record to work
    // on; the copy's flag is off again afterwards, so the next new record is not a copy.
    void sin_registros_data() {
        QTest::addColumn<int>("operacion");
        QTest::newRow("edit") << int(orEditar);
        QTest::newRow("copy") << int(orCopiar);
        QTest::newRow("delete") << int(orEliminar);
    }
    void sin_registros() {
        QFETCH(int, operacion);
        FormModuloDatos->DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(Tabla_Referencia(36)->Tabla));
        tDataset* d = Tabla(36);
        if (d->Active()) d->Close();
        d->Open();
        QVERIFY(d->IsEmpty());
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 36, 0, true));
        lista->show();
        bool dialogo = false;
        // A dialog that should not come is closed at once rather than left blocking the test.
        Responder_Modal(
            [&](QWidget* W) {
                dialogo = true;
                if (TFormEditarReferencia* e = Editor(W)) Cancelar(e);
            },
            300);
        tGrabadorAvisos avisos;
        QVERIFY(Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, operacion));
        QCOMPARE(avisos.Cuantos(QStringLiteral("This list has no records")), 1);
        QVERIFY(!d->CopyOnAppend);
        // The answerer gives up before the next test can meet it.
        QTest::qWait(400);
        QVERIFY(!dialogo);
        lista->close();
    }

    // The accept button: a name (blanks alone are none), and for a rating a number; a parent does
    // not count.
    void aceptar_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("activo");
        QTest::newRow("language without name") << 12 << "" << "" << false;
        QTest::newRow("language of blanks") << 12 << "  " << "" << false;
        QTest::newRow("rating of blanks") << 14 << "   " << "7" << false;
        QTest::newRow("language") << 12 << "Euskera" << "" << true;
        QTest::newRow("topic without subject") << 11 << "Algebra" << "" << true;
        QTest::newRow("rating without number") << 14 << "Good" << "" << false;
        QTest::newRow("rating without name") << 14 << "" << "7" << false;
        QTest::newRow("rating") << 14 << "Good" << "7" << true;
    }
    void aceptar() {
        QFETCH(int, funcion);
        QFETCH(QString, nombre);
        QFETCH(QString, numero);
        QFETCH(bool, activo);
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
        bool resultado = !activo;
        Responder_Modal([&](QWidget* W) {
            QTest::keyClicks(e->edNombre, nombre);
            if (e->edNumero) QTest::keyClicks(e->edNumero, numero);
            resultado = e->BtnAceptar->isEnabled();
            Cancelar(Editor(W));
        });
        e->Editar_Registro(TFormEditarReferencia::meNuevo);
        QCOMPARE(resultado, activo);
    }

    // A rating's number: whole, unsigned, at most two digits; it is stored as typed.
    void numero_valoracion_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<int>("guardado");
        QTest::newRow("two digits") << "42" << 42;
        QTest::newRow("a third digit refused") << "123" << 12;
        QTest::newRow("no sign") << "-7" << 7;
        QTest::newRow("no decimals") << "3.5" << 35;
    }
    void numero_valoracion() {
        QFETCH(QString, tecleado);
        QFETCH(int, guardado);
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(14, nullptr));
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(e->edNombre, "Rating " + tecleado);
            QTest::keyClicks(e->edNumero, tecleado);
            e->BtnAceptar->click();
        });
        QCOMPARE(e->Editar_Registro(TFormEditarReferencia::meNuevo), int(QDialog::Accepted));
        tDataset* d = Tabla(14);
        QVERIFY(d->Locate("sNombre", {QVariant("Rating " + tecleado)}));
        QCOMPARE(d->FieldByName("Numero").AsInteger(), guardado);
    }

    // Deleting: without showing the record it goes at once (asked first when confirming is on);
    // with showing on, the dialog shows it and accepting deletes it (again asked when confirming).
    void borrar_data() {
        QTest::addColumn<bool>("ver");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<bool>("borrado");
        QTest::newRow("at once") << false << false << false << true;
        QTest::newRow("asked, yes") << false << true << true << true;
        QTest::newRow("asked, no") << false << true << false << false;
        QTest::newRow("shown") << true << false << false << true;
        QTest::newRow("shown and asked, no") << true << true << false << false;
    }
    void borrar() {
        QFETCH(bool, ver);
        QFETCH(bool, confirmar);
        QFETCH(bool, respuesta);
        QFETCH(bool, borrado);
        Opciones.fVerDatosBorrado = ver;
        Opciones.fConfirmarBorrado = confirmar;
        tDataset* d = Tabla(12);
        d->Open();
        d->Insert();
        d->FieldByName("sNombre").SetValue("Euskera");
        d->Post();
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 12, 0, true));
        lista->show();
        QVERIFY(d->Locate("sNombre", {"Euskera"}));
        QString caption;
        tGrabadorAvisos avisos;
        if (confirmar) avisos.Responder(respuesta);
        if (ver) {
            Responder_Modal([&](QWidget* W) {
                caption = W->windowTitle();
                Editor(W)->BtnAceptar->click();
            });
        }
        Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, orEliminar);
        const QString pregunta = avisos.Textos.join(QLatin1Char('\n'));
        QCOMPARE(caption, ver ? QString("Delete Language") : QString());
        QCOMPARE(pregunta.contains("Do you want to DELETE this record?") && pregunta.contains("\"Euskera\""),
                 confirmar);
        QCOMPARE(Contar("BdIdiomas", "Euskera"), borrado ? 0 : 1);
        QCOMPARE(d->State(), dsBrowse);
        lista->close();
    }

    // A row that records use is never deleted without asking, whatever the options say: the
    // question names what uses it; No keeps it, Yes deletes it.
    void borrar_usado_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("usos");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("respuesta");
        const QString libros = QStringLiteral("INSERT INTO BdLibros (sTitulo, pIdioma) VALUES ('A', %1), ('B', %1)");
        const QString materia = QStringLiteral("INSERT INTO BdTemas (sNombre, pMateria) VALUES ('Z', %1);"
                                               "INSERT INTO BdLibros (sTitulo, pMateria) VALUES ('C', %1)");
        for (bool si : {false, true}) {
            const char* r = si ? ": yes" : ": no";
            QTest::newRow(qPrintable(QStringLiteral("language") + r)) << 12 << "BdIdiomas" << libros << "used by 2 books" << si;
            QTest::newRow(qPrintable(QStringLiteral("subject") + r))
                << 10 << "BdMaterias" << materia << "used by 1 topic and 1 book" << si;
        }
    }
    void borrar_usado() {
        QFETCH(int, funcion);
        QFETCH(QString, tabla);
        QFETCH(QString, usos);
        QFETCH(QString, texto);
        QFETCH(bool, respuesta);
        Opciones.fVerDatosBorrado = false;
        Opciones.fConfirmarBorrado = false;
        tDataset* d = Tabla(quint8(funcion));
        d->Open();
        d->Insert();
        d->FieldByName("sNombre").SetValue("Used row");
        d->Post();
        const qint64 id = d->FieldByName("Id").AsInteger();
        for (const QString& s : usos.arg(id).split(QLatin1Char(';'))) FormModuloDatos->DbBds->Ejecutar_Sql(s);
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, quint8(funcion), 0, true));
        lista->show();
        QVERIFY(d->Locate("sNombre", {"Used row"}));
        tGrabadorAvisos avisos({respuesta});
        Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, orEliminar);
        QCOMPARE(avisos.Textos.size(), 1);
        QVERIFY2(avisos.Textos[0].contains(texto) && avisos.Textos[0].contains("\"Used row\""), qPrintable(avisos.Textos[0]));
        QCOMPARE(Contar(tabla, "Used row"), respuesta ? 0 : 1);
        QCOMPARE(d->State(), dsBrowse);
        lista->close();
    }

    // A name is stored without the blanks around it, in every member; a name that was only blanks
    // arriving from a combo is refused with a message and nothing is stored.
    void nombre_recortado_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("guardado");
        for (const tDescTablaReferencia& d : Tablas_Referencia())
            QTest::newRow(d.Lista) << int(d.Funcion) << "  Basque \t" << "Basque";
        QTest::newRow("blanks only") << 12 << "   " << "";
    }
    void nombre_recortado() {
        QFETCH(int, funcion);
        QFETCH(QString, escrito);
        QFETCH(QString, guardado);
        const tDescTablaReferencia& desc = *Tabla_Referencia(quint8(funcion));
        tDataset* d = Tabla(quint8(funcion));
        d->Open();
        const qint64 antes = d->RecordCount();
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
        bool abierto = false;
        tGrabadorAvisos avisos;
        Responder_Modal([&](QWidget* W) {
            if (e->edNumero) QTest::keyClicks(e->edNumero, "7");
            if (guardado.isEmpty()) {
                // The accept button stays off for blanks; the dialog itself refuses them too.
                e->BtnAceptarClick();
                abierto = e->isVisible();
                Cancelar(Editor(W));
            } else {
                e->BtnAceptar->click();
            }
        });
        // As a lookup combo hands over a typed name.
        e->Editar_Registro(TFormEditarReferencia::meNuevo, escrito);
        QCOMPARE(d->State(), dsBrowse);
        if (guardado.isEmpty()) {
            QVERIFY(abierto);
            QCOMPARE(avisos.Textos.value(0), QStringLiteral("Please enter a name."));
            QCOMPARE(d->RecordCount(), antes);
            return;
        }
        QCOMPARE(Contar(QString::fromLatin1(desc.Tabla), guardado), 1);
        QCOMPARE(Contar(QString::fromLatin1(desc.Tabla), escrito), 0);
    }

    // Names are unique whatever the case: the second "euskera" is refused with a clear message,
    // the dialog stays open with what was typed, and a corrected name is then accepted.
    void nombre_duplicado() {
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 12, 0, true));
        lista->show();
        auto nuevo = [&](const QString& Nombre, const QString& Notas) {
            Responder_Modal([=](QWidget* W) {
                TFormEditarReferencia* e = Editor(W);
                QTest::keyClicks(e->edNombre, Nombre);
                QTest::keyClicks(e->mNotas, Notas);
                e->BtnAceptar->click();
            });
            Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, orNuevo);
        };
        nuevo("Euskera", "first");
        QCOMPARE(Contar("BdIdiomas", "Euskera"), 1);

        QString nombre_tras_aviso, notas_tras_aviso;
        bool abierto_tras_aviso = false;
        tGrabadorAvisos avisos;
        Responder_Modal([&](QWidget* W) {
            TFormEditarReferencia* e = Editor(W);
            QTest::keyClicks(e->edNombre, "euskera");
            QTest::keyClicks(e->mNotas, "second");
            e->BtnAceptar->click();
            abierto_tras_aviso = e->isVisible();
            tDataset* d = e->Ds->DataSet();
            nombre_tras_aviso = d->FieldByName("sNombre").AsString();
            notas_tras_aviso = d->FieldByName("mNotas").AsString();
            QCOMPARE(e->edNombre->text(), QString("euskera"));
            // Corrected, it goes in with the notes typed before.
            e->edNombre->selectAll();
            QTest::keyClicks(e->edNombre, "Euskara");
            e->BtnAceptar->click();
        });
        Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, orNuevo);
        const QString aviso = avisos.Textos.value(0);
        QVERIFY2(aviso.contains("already") && aviso.contains("\"euskera\"") && aviso.contains("language"),
                 qPrintable(aviso));
        QVERIFY(abierto_tras_aviso);
        QCOMPARE(nombre_tras_aviso, QString("euskera"));
        QCOMPARE(notas_tras_aviso, QString("second"));
        QCOMPARE(Contar("BdIdiomas", "euskera"), 0);
        QCOMPARE(Contar("BdIdiomas", "Euskara"), 1);
        tDataset* d = Tabla(12);
        QVERIFY(d->Locate("sNombre", {"Euskara"}));
        QCOMPARE(d->FieldByName("mNotas").AsString(), QString("second"));
        lista->close();
    }

    // A subject typed into the topic dialog's subject combo: "New Subject" opens with the name
    // and accepting enabled; accepted, the combo shows it and the topic takes its key.
    void crear_desde_combo() {
        std::unique_ptr<TFormEditarReferencia> tema(Crear_Editor_Referencia(11, nullptr));
        QString caption, nombre;
        bool aceptar = false;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(tema->edNombre, "Topologia");
            Responder_Modal([&](QWidget* W) {
                TFormEditarReferencia* materia = Editor(W);
                caption = materia->windowTitle();
                nombre = materia->edNombre->text();
                aceptar = materia->BtnAceptar->isEnabled();
                materia->BtnAceptar->click();
            });
            tema->luPadre->lineEdit()->setText("Matematicas puras");
            tema->luPadre->Confirmar_Texto();
            QCOMPARE(tema->luPadre->currentText(), QString("Matematicas puras"));
            tema->BtnAceptar->click();
        });
        QCOMPARE(tema->Editar_Registro(TFormEditarReferencia::meNuevo), int(QDialog::Accepted));
        QCOMPARE(caption, QString("New Subject"));
        QCOMPARE(nombre, QString("Matematicas puras"));
        QVERIFY(aceptar);
        tDataset* materias = Tabla(10);
        QVERIFY(materias->Locate("sNombre", {"Matematicas puras"}));
        tDataset* temas = Tabla(11);
        QVERIFY(temas->Locate("sNombre", {"Topologia"}));
        QCOMPARE(temas->FieldByName("pMateria").AsInteger(), materias->FieldByName("Id").AsInteger());
    }

    // A subject typed in another case into the topic dialog's subject combo is that subject:
    // nothing is created, even when the subjects' table was closed until the dialog showed.
    void materia_existente() {
        Tabla(10)->Close();
        const qint64 antes = FormModuloDatos->DbBds->Conexion().Valor("SELECT COUNT(*) FROM BdMaterias").toLongLong();
        std::unique_ptr<TFormEditarReferencia> tema(Crear_Editor_Referencia(11, nullptr));
        QString mostrado;
        QVariant clave;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(tema->edNombre, "Renacimiento");
            tema->luPadre->lineEdit()->setText("history");
            tema->luPadre->Confirmar_Texto();
            mostrado = tema->luPadre->currentText();
            clave = tema->luPadre->KeyValue();
            tema->BtnAceptar->click();
        });
        QCOMPARE(tema->Editar_Registro(TFormEditarReferencia::meNuevo), int(QDialog::Accepted));
        QCOMPARE(mostrado, QString("History"));
        QCOMPARE(clave.toLongLong(),
                 FormModuloDatos->DbBds->Conexion()
                     .Valor("SELECT Id FROM BdMaterias WHERE sNombre = 'History'")
                     .toLongLong());
        QCOMPARE(FormModuloDatos->DbBds->Conexion().Valor("SELECT COUNT(*) FROM BdMaterias").toLongLong(), antes);
    }

    // A topic created from an item's topic combo starts with the subject named by the item's
    // subject combo (found whatever the case); an unknown or empty subject leaves it empty.
    void tema_con_materia_data() {
        QTest::addColumn<QString>("padre");
        QTest::addColumn<bool>("preseleccionado");
        QTest::newRow("same case") << "History" << true;
        QTest::newRow("other case") << "HISTORY" << true;
        QTest::newRow("unknown") << "Alquimia" << false;
        QTest::newRow("empty") << "" << false;
    }
    void tema_con_materia() {
        QFETCH(QString, padre);
        QFETCH(bool, preseleccionado);
        tDataset* materias = Tabla(10);
        materias->Open();
        if (!materias->Locate("sNombre", {"History"})) {
            materias->Insert();
            materias->FieldByName("sNombre").SetValue("History");
            materias->Post();
        }
        const qint64 historia = materias->FieldByName("Id").AsInteger();
        // An item's topic combo: a book being edited.
        tTabla libro(*FormModuloDatos->DbBds, "TblLibroPrueba");
        libro.TableName = "BdLibros";
        libro.Open();
        libro.Edit();
        tFuenteDatos fuente;
        fuente.SetDataSet(&libro);
        tDBLookupComboBox combo;
        combo.SetDataSource(&fuente);
        combo.SetDataField("pTema");
        combo.SetListSource(FormModuloDatos->Fuente_Datos("DsTemas"));
        QString caption, mostrado;
        Responder_Modal([&](QWidget* W) {
            TFormEditarReferencia* e = Editor(W);
            caption = e->windowTitle();
            mostrado = e->luPadre->currentText();
            e->BtnAceptar->click();
        });
        TFormEditarTema::Crear_Desde_Combo(combo, "Tema de prueba", padre);
        QCOMPARE(caption, QString("New Topic"));
        QCOMPARE(mostrado, preseleccionado ? QString("History") : QString());
        tDataset* temas = Tabla(11);
        QVERIFY(temas->Locate("sNombre", {"Tema de prueba"}));
        QCOMPARE(temas->FieldByName("pMateria").IsNull(), !preseleccionado);
        if (preseleccionado) QCOMPARE(temas->FieldByName("pMateria").AsInteger(), historia);
        // The combo shows the new topic and the book holds its key.
        QCOMPARE(combo.currentText(), QString("Tema de prueba"));
        QCOMPARE(libro.FieldByName("pTema").AsInteger(), temas->FieldByName("Id").AsInteger());
        libro.Cancel();
    }

    // In multi-user mode a name typed into a combo creates a record only with the rights to
    // change auxiliary tables and to create (or as administrator), and only while connected;
    // otherwise the user is told why the name was not taken.
    void derechos_data() {
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("derechos");
        QTest::addColumn<bool>("creado");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no rights") << true << 0 << false << "auxiliary tables";
        QTest::newRow("auxiliary tables without create") << true << int(drTablasAuxiliares | drModificar) << false
                                                         << "create records";
        QTest::newRow("create without auxiliary tables") << true << int(drCrear) << false << "auxiliary tables";
        QTest::newRow("auxiliary tables and create") << true << int(drTablasAuxiliares | drCrear) << true << "";
        QTest::newRow("administrator") << true << int(drAdministrador) << true << "";
        QTest::newRow("connection lost") << false << int(drAdministrador) << false << "connection";
    }
    void derechos() {
        QFETCH(bool, conectado);
        QFETCH(int, derechos);
        QFETCH(bool, creado);
        QFETCH(QString, motivo);
        QFile mu(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(mu.open(QIODevice::WriteOnly));
        mu.close();
        QVERIFY(Es_Multiusuario());
        Servidor_Conectado = conectado;
        tFormMdi::Derechos_Usuario_Dataset = [derechos](const QString&, tDataset&) { return quint8(derechos); };

        tTabla libro(*FormModuloDatos->DbBds, "TblLibroPrueba");
        libro.TableName = "BdLibros";
        libro.Open();
        libro.Edit();
        tFuenteDatos fuente;
        fuente.SetDataSet(&libro);
        tDBLookupComboBox combo;
        combo.SetDataSource(&fuente);
        combo.SetDataField("pIdioma");
        combo.SetListSource(FormModuloDatos->Fuente_Datos("DsIdiomas"));
        const QVariant antes = libro.FieldByName("pIdioma").Value();
        combo.OnNewLookupDisplayText = [](tDBLookupComboBox& C, const QString& T) {
            TFormEditarIdioma::Crear_Desde_Combo(C, T);
        };
        bool abierto = false;
        Responder_Modal(
            [&](QWidget* W) {
                abierto = true;
                Editor(W)->BtnAceptar->click();
            },
            1500);
        combo.lineEdit()->setText("Euskera");
        tGrabadorAvisos avisos;
        combo.Confirmar_Texto();
        if (!creado) QTest::qWait(1700);  // the answer gives up: no dialog came
        if (creado) {
            QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY2(avisos.Textos.constFirst().contains(QStringLiteral("Euskera")) &&
                         avisos.Textos.constFirst().contains(motivo),
                     qPrintable(avisos.Textos.constFirst()));
        }
        QCOMPARE(abierto, creado);
        QCOMPARE(Contar("BdIdiomas", "Euskera"), creado ? 1 : 0);
        QCOMPARE(combo.currentText(), creado ? QString("Euskera") : combo.Texto_Mostrado());
        if (!creado) QCOMPARE(libro.FieldByName("pIdioma").Value(), antes);
        libro.Cancel();
    }
};

QTEST_MAIN(tst_TablasReferencia)
#include "tst_TablasReferencia.moc"
