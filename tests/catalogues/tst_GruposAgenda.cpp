// The groups, the address book and the file types on a copy of the generated sample data: each
// kind's own list window and name, a row of one kind never in another kind's list, creating
// every kind from a name typed into a combo (the collections dialog's publisher included), the
// address book's defaults for new entries only, its country keys, what its dial, mail and web
// buttons hand to the desktop, its information pane's page selection and the state the five
// kinds share, and the file types' accept rule, stored line ends and the type a file then gets.
#include "catalogues/reference/Agenda.h"
#include "catalogues/reference/EditarAgenda.h"
#include "catalogues/reference/EditarGrupo.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/TablasCompartidas.h"
#include "catalogues/reference/TiposFichero.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/grid/VerticalGrid.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "shell/MensajesVentana.h"
#include "tests/common/RecortesVentana.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAbstractItemView>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

// Stands in for the desktop: records what would have been opened.
class tEscritorio : public QObject {
    Q_OBJECT
   public:
    QList<QUrl> Abiertas;
   public Q_SLOTS:
    void abrir(const QUrl& Url) { Abiertas.append(Url); }
};

namespace {
const char* const kEsquemas[] = {"http", "https", "mailto", "tel", "file", "javascript", "ftp", "data", "sh"};

const std::map<int, QString> kSingular = {
    {19, "Book group"},  {20, "Magazine group"}, {21, "Movie group"},  {22, "Music group"},
    {23, "Program group"}, {37, "Video format"}, {38, "Audio format"}, {40, "Movie genre"},
    {41, "Movie type"},  {42, "Movie color"},    {43, "Movie certification"}, {44, "Music type"},
    {45, "Music genre"}, {6, "Publisher"}, {9, "Author"},       {25, "Contact"},
    {27, "Shop"},        {35, "Manufacturer"}};

tDataset* Vista(quint8 Funcion) { return FormModuloDatos->Dataset_De_Funcion(Funcion); }

QVariant Valor(const QString& Sql, const QVariantList& Parametros = {}) {
    return FormModuloDatos->DbBds->Conexion().Valor(Sql, Parametros);
}

// The names a kind's view shows.
QStringList Nombres(quint8 Funcion) {
    tDataset* d = Vista(Funcion);
    if (!d->Active()) d->Open();
    QStringList r;
    d->First();
    while (!d->Eof()) {
        r << d->FieldByName("sNombre").AsString();
        d->Next();
    }
    return r;
}

void Cancelar(TFormEditarReferencia* E) {
    tGrabadorAvisos avisos({true});
    E->reject();
}
}  // namespace

class tst_GruposAgenda : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    tEscritorio m_escritorio;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("no generated data beside the program (run through ctest)");
        Registrar_Tablas_Referencia();
        for (const char* e : kEsquemas)
            QDesktopServices::setUrlHandler(QString::fromLatin1(e), &m_escritorio, "abrir");
    }
    void cleanupTestCase() {
        for (const char* e : kEsquemas) QDesktopServices::unsetUrlHandler(QString::fromLatin1(e));
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_datos = std::make_unique<TFormModuloDatos>();
        Opciones.fConfirmarBorrado = 0;
        Opciones.fVerDatosBorrado = 0;
        Opciones.fRecordarParametros = 1;
        Opciones.bAgendaMarcador = 0;
        Opciones.sPoblacionContactos = QString();
        Opciones.sProvinciaContactos = QString();
        Opciones.wPaisContactos = 0;
        m_escritorio.Abiertas.clear();
    }
    void cleanup() {
        m_datos.reset();
        m_programa.reset();
    }

    // Every kind opens its own window class on its own view, named after its kind so that its
    // position and layouts are its own; its dialog is the family's.
    void ventanas_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("editor");
        for (const tDescTablaReferencia& d : Tablas_Compartidas()) {
            // The movie people have windows of their own, checked with the movies.
            if (d.Funcion == 39) continue;
            const QString base = QString::fromLatin1(d.Lista).mid(1);
            const QString nombre = d.Funcion == 16 ? base : base + QString::number(d.Funcion);
            QTest::newRow(qPrintable(nombre)) << int(d.Funcion) << nombre << QString::fromLatin1(d.Editor);
        }
    }
    void ventanas() {
        QFETCH(int, funcion);
        QFETCH(QString, nombre);
        QFETCH(QString, editor);
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, quint8(funcion), 0, true));
        QVERIFY(lista);
        QCOMPARE(lista->objectName(), nombre);
        QCOMPARE(lista->Dataset(), Vista(quint8(funcion)));
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
        QVERIFY(e);
        QCOMPARE(QString::fromLatin1(e->metaObject()->className()), editor);
        QCOMPARE(e->Ds->DataSet(), Vista(quint8(funcion)));
    }

    // A record added in one kind's window carries that kind and shows in no other kind's list,
    // not even one of the same name in the other kind.
    void una_clase_por_lista_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("otra");
        QTest::newRow("movie genre, not a book group") << 40 << 19;
        QTest::newRow("book group, not a movie genre") << 19 << 40;
        QTest::newRow("music genre, not a music type") << 45 << 44;
        QTest::newRow("publisher, not an author") << 6 << 9;
        QTest::newRow("shop, not a manufacturer") << 27 << 35;
    }
    void una_clase_por_lista() {
        QFETCH(int, funcion);
        QFETCH(int, otra);
        const QString nombre = QStringLiteral("Solo de %1").arg(funcion);
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, quint8(funcion), 0, true));
        lista->show();
        QString caption;
        Responder_Modal([&](QWidget* W) {
            auto* e = qobject_cast<TFormEditarReferencia*>(W);
            caption = e->windowTitle();
            QTest::keyClicks(e->edNombre, nombre);
            e->BtnAceptar->click();
        });
        QVERIFY(Enviar_Mensaje(lista.get(), WM_OPERACION_REGISTRO, orNuevo));
        lista->close();
        QCOMPARE(caption, "New " + kSingular.at(funcion));
        const QString tabla = Es_Funcion_Grupo(quint8(funcion)) ? "BdGrupos" : "BdAgenda";
        QCOMPARE(Valor(QStringLiteral("SELECT pFuncion FROM %1 WHERE sNombre = ?").arg(tabla), {nombre}).toInt(),
                 funcion);
        QVERIFY(Nombres(quint8(funcion)).contains(nombre));
        QVERIFY(!Nombres(quint8(otra)).contains(nombre));
        // The same name in the other kind is a record of its own there.
        std::unique_ptr<tFormMdi> otra_lista(tFormMdi::Crear(nullptr, quint8(otra), 0, true));
        otra_lista->show();
        Responder_Modal([&](QWidget* W) {
            auto* e = qobject_cast<TFormEditarReferencia*>(W);
            QTest::keyClicks(e->edNombre, nombre);
            e->BtnAceptar->click();
        });
        QVERIFY(Enviar_Mensaje(otra_lista.get(), WM_OPERACION_REGISTRO, orNuevo));
        otra_lista->close();
        QCOMPARE(Nombres(quint8(funcion)).count(nombre), 1);
        QCOMPARE(Nombres(quint8(otra)).count(nombre), 1);
    }

    // A name typed into an item's combo of any kind opens that kind's dialog in mode new with the
    // name; accepted, the record is of that kind, the combo shows it and the item holds its key.
    void crear_desde_combo_data() {
        QTest::addColumn<int>("funcion");
        for (const auto& [f, s] : kSingular) QTest::newRow(qPrintable(s)) << f;
    }
    void crear_desde_combo() {
        QFETCH(int, funcion);
        Opciones.sPoblacionContactos = QStringLiteral("Ourense");
        tTabla libro(*FormModuloDatos->DbBds, "TblLibroPrueba");
        libro.TableName = "BdLibros";
        libro.Open();
        libro.Edit();
        tFuenteDatos fuente;
        fuente.SetDataSet(&libro);
        tDBLookupComboBox combo;
        combo.SetDataSource(&fuente);
        combo.SetDataField("pGrupo");
        combo.SetListSource(FormModuloDatos->DataSource_De_Funcion(quint8(funcion)));
        const QString nombre = QStringLiteral("Nuevo %1").arg(funcion);
        QString caption, mostrado;
        bool aceptar = false;
        Responder_Modal([&](QWidget* W) {
            auto* e = qobject_cast<TFormEditarReferencia*>(W);
            caption = e->windowTitle();
            mostrado = e->edNombre->text();
            aceptar = e->BtnAceptar->isEnabled();
            e->BtnAceptar->click();
        });
        if (Es_Funcion_Grupo(quint8(funcion)))
            TFormEditarGrupo::Crear_Desde_Combo(combo, nombre, quint8(funcion));
        else
            TFormEditarAgenda::Crear_Desde_Combo(combo, nombre, quint8(funcion));
        QCOMPARE(caption, "New " + kSingular.at(funcion));
        QCOMPARE(mostrado, nombre);
        QVERIFY(aceptar);
        tDataset* v = Vista(quint8(funcion));
        QVERIFY(v->Locate("sNombre", {nombre}));
        QCOMPARE(v->FieldByName("pFuncion").AsInteger(), qint64(funcion));
        // An address-book entry made from a combo also takes the defaults of new entries.
        if (Es_Funcion_Agenda(quint8(funcion))) QCOMPARE(v->FieldByName("sPoblacion").AsString(), QString("Ourense"));
        QCOMPARE(combo.currentText(), nombre);
        QCOMPARE(libro.FieldByName("pGrupo").AsInteger(), v->FieldByName("Id").AsInteger());
        libro.Cancel();
    }

    // Cancelling a new record asks before dropping what the user typed, but not what the dialog
    // filled in by itself (the kind, the defaults of new entries).
    void cancelar_nuevo_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("group untouched") << 40 << "" << false;
        QTest::newRow("group typed") << 40 << "Western" << true;
        QTest::newRow("entry with defaults untouched") << 25 << "" << false;
        QTest::newRow("entry with defaults typed") << 25 << "Ana" << true;
    }
    void cancelar_nuevo() {
        QFETCH(int, funcion);
        QFETCH(QString, tecleado);
        QFETCH(bool, pregunta);
        Opciones.sPoblacionContactos = QStringLiteral("Ourense");
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(quint8(funcion), nullptr));
        tGrabadorAvisos avisos({true});
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(e->edNombre, tecleado);
            e->reject();
        });
        e->Editar_Registro(TFormEditarReferencia::meNuevo);
        QCOMPARE(avisos.Avisos.size(), pregunta ? 1 : 0);
        QCOMPARE(Vista(quint8(funcion))->State(), dsBrowse);
    }

    // The collections dialog creates the publisher typed into its combo through the address book.
    void editorial_de_coleccion() {
        std::unique_ptr<TFormEditarReferencia> coleccion(Crear_Editor_Referencia(8, nullptr));
        QVERIFY(coleccion->BtnListaPadre->isEnabled());
        QString caption;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(coleccion->edNombre, "Clasicos de bolsillo");
            Responder_Modal([&](QWidget* W) {
                auto* e = qobject_cast<TFormEditarAgenda*>(W);
                QVERIFY(e);
                caption = e->windowTitle();
                e->BtnAceptar->click();
            });
            coleccion->luPadre->lineEdit()->setText("Ediciones del Faro");
            coleccion->luPadre->Confirmar_Texto();
            coleccion->BtnAceptar->click();
        });
        QCOMPARE(coleccion->Editar_Registro(TFormEditarReferencia::meNuevo), int(QDialog::Accepted));
        QCOMPARE(caption, QString("New Publisher"));
        const QVariant id = Valor("SELECT Id FROM BdAgenda WHERE sNombre = 'Ediciones del Faro' AND pFuncion = 6");
        QVERIFY(!id.isNull());
        QCOMPARE(Valor("SELECT pEditorial FROM BdColecciones WHERE sNombre = 'Clasicos de bolsillo'").toLongLong(),
                 id.toLongLong());
    }

    // A new entry takes the town, province and country of the options; a copy keeps those of
    // the entry it copies; no default country leaves the country empty (null, never 0).
    void valores_defecto_data() {
        QTest::addColumn<bool>("copia");
        QTest::addColumn<bool>("con_pais");
        QTest::newRow("new") << false << true;
        QTest::newRow("new without a default country") << false << false;
        QTest::newRow("copy") << true << true;
    }
    void valores_defecto() {
        QFETCH(bool, copia);
        QFETCH(bool, con_pais);
        const int pais = Valor("SELECT MIN(Id) FROM BdPaises").toInt();
        QVERIFY(pais > 0);
        Opciones.sPoblacionContactos = QStringLiteral("Lugo");
        Opciones.sProvinciaContactos = QStringLiteral("Galicia");
        Opciones.wPaisContactos = quint16(con_pais ? pais : 0);
        tDataset* d = Vista(9);
        d->Open();
        d->Append();
        d->FieldByName("sNombre").SetValue("Original");
        d->FieldByName("sPoblacion").SetValue("Vigo");
        d->Post();
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(9, nullptr));
        auto* agenda = qobject_cast<TFormEditarAgenda*>(e.get());
        QString poblacion, provincia, pais_mostrado;
        Responder_Modal([&](QWidget*) {
            poblacion = agenda->edPoblacion->text();
            provincia = agenda->edProvincia->text();
            pais_mostrado = agenda->luPais->currentText();
            agenda->edNombre->clear();
            QTest::keyClicks(agenda->edNombre, "Nueva");
            agenda->BtnAceptar->click();
        });
        d->CopyOnAppend = copia;
        e->Editar_Registro(TFormEditarReferencia::meNuevo);
        d->CopyOnAppend = false;
        QCOMPARE(poblacion, copia ? QString("Vigo") : QString("Lugo"));
        QCOMPARE(provincia, copia ? QString() : QString("Galicia"));
        const QVariant guardado = Valor("SELECT pPais FROM BdAgenda WHERE sNombre = 'Nueva'");
        if (copia || !con_pais) {
            QVERIFY(guardado.isNull());
            QVERIFY(pais_mostrado.isEmpty());
        } else {
            QCOMPARE(guardado.toInt(), pais);
            QCOMPARE(pais_mostrado, Valor("SELECT sNombre FROM BdPaises WHERE Id = ?", {pais}).toString());
        }
    }

    // Backspace and Delete in the country combo clear the country.
    void tecla_borra_pais_data() {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    void tecla_borra_pais() {
        QFETCH(int, tecla);
        Opciones.wPaisContactos = quint16(Valor("SELECT MIN(Id) FROM BdPaises").toInt());
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(25, nullptr));
        auto* agenda = qobject_cast<TFormEditarAgenda*>(e.get());
        QVariant antes, despues;
        QString texto;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(agenda->edNombre, "Contacto sin pais");
            antes = agenda->luPais->KeyValue();
            agenda->luPais->setFocus();
            QTest::keyClick(agenda->luPais->lineEdit(), Qt::Key(tecla));
            despues = agenda->luPais->KeyValue();
            texto = agenda->luPais->currentText();
            agenda->BtnAceptar->click();
        });
        e->Editar_Registro(TFormEditarReferencia::meNuevo);
        QVERIFY(antes.isValid());
        QVERIFY(!despues.isValid());
        QVERIFY(texto.isEmpty());
        QVERIFY(Valor("SELECT pPais FROM BdAgenda WHERE sNombre = 'Contacto sin pais'").isNull());
    }

    // Accepting while the country list is dropped down picks the highlighted country and
    // leaves the dialog open.
    void aceptar_con_lista_abierta() {
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(27, nullptr));
        auto* agenda = qobject_cast<TFormEditarAgenda*>(e.get());
        bool abierto = false;
        QVariant elegido;
        QString mostrado;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(agenda->edNombre, "Tienda del puerto");
            agenda->luPais->showPopup();
            QVERIFY(agenda->luPais->view()->isVisible());
            agenda->luPais->view()->setCurrentIndex(agenda->luPais->model()->index(1, 0));
            mostrado = agenda->luPais->model()->index(1, 0).data().toString();
            agenda->BtnAceptar->click();
            abierto = agenda->isVisible();
            elegido = agenda->luPais->KeyValue();
            agenda->BtnAceptar->click();
        });
        QCOMPARE(e->Editar_Registro(TFormEditarReferencia::meNuevo), int(QDialog::Accepted));
        QVERIFY(abierto);
        QVERIFY(elegido.isValid());
        QCOMPARE(Valor("SELECT b.sNombre FROM BdAgenda a JOIN BdPaises b ON b.Id = a.pPais WHERE a.sNombre = ?",
                       {"Tienda del puerto"}).toString(),
                 mostrado);
    }

    // What the dial, mail and web buttons hand to the desktop: only a tel: number, a mailto:
    // with one plain address, an http or https page; anything else is refused with a message
    // and nothing is opened. An empty field does nothing at all.
    void botones_data() {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("abierta");  // empty: nothing opened
        QTest::addColumn<bool>("aviso");
        QTest::newRow("web without scheme") << "BtnWeb" << "www.example.org" << "http://www.example.org" << false;
        QTest::newRow("web https") << "BtnWeb" << "https://example.org/a?b=1" << "https://example.org/a?b=1" << false;
        QTest::newRow("web host and port") << "BtnWeb" << "example.org:8080/x" << "http://example.org:8080/x" << false;
        QTest::newRow("web file") << "BtnWeb" << "file:///bin/sh" << "" << true;
        QTest::newRow("web javascript") << "BtnWeb" << "javascript:alert(1)" << "" << true;
        QTest::newRow("web ftp") << "BtnWeb" << "ftp://example.org/x" << "" << true;
        QTest::newRow("web command") << "BtnWeb" << "; rm -rf /" << "" << true;
        QTest::newRow("web blank inside") << "BtnWeb" << "www.exa mple.org" << "" << true;
        QTest::newRow("web path") << "BtnWeb" << "/usr/bin/xterm" << "" << true;
        QTest::newRow("web empty") << "BtnWeb" << "" << "" << false;
        QTest::newRow("mail") << "BtnMail" << " ana@example.org " << "mailto:ana@example.org" << false;
        QTest::newRow("mail with scheme") << "BtnMail" << "mailto:ana@example.org" << "mailto:ana@example.org" << false;
        QTest::newRow("mail with attachment") << "BtnMail" << "ana@example.org?attach=/etc/passwd" << "" << true;
        QTest::newRow("mail two addresses") << "BtnMail" << "ana@example.org,eva@example.org" << "" << true;
        QTest::newRow("mail file") << "BtnMail" << "file:///bin/sh" << "" << true;
        QTest::newRow("mail web page") << "BtnMail" << "http://example.org" << "" << true;
        QTest::newRow("mail blank inside") << "BtnMail" << "ana maria@example.org" << "" << true;
        QTest::newRow("phone") << "BtnTfno" << "+34 (91) 555-12-34" << "tel:+34915551234" << false;
        QTest::newRow("mobile") << "BtnMovil" << "600 11 22 33" << "tel:600112233" << false;
        QTest::newRow("fax") << "BtnFax" << "981 00 00 00" << "tel:981000000" << false;
        QTest::newRow("phone command") << "BtnTfno" << "; rm -rf /" << "" << true;
        QTest::newRow("phone file") << "BtnTfno" << "file:///bin/sh" << "" << true;
        QTest::newRow("phone empty") << "BtnTfno" << "" << "" << false;
    }
    void botones() {
        QFETCH(QString, boton);
        QFETCH(QString, texto);
        QFETCH(QString, abierta);
        QFETCH(bool, aviso);
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(6, nullptr));
        auto* agenda = qobject_cast<TFormEditarAgenda*>(e.get());
        // Each button reads its own field: the other numbers hold something else.
        const std::map<QString, tDBEdit*> campos = {{"BtnWeb", agenda->edWeb},
                                                   {"BtnMail", agenda->edEmail},
                                                   {"BtnTfno", agenda->edTelefono},
                                                   {"BtnMovil", agenda->edMovil},
                                                   {"BtnFax", agenda->edFax}};
        tGrabadorAvisos avisos;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(agenda->edNombre, "Editorial de prueba");
            for (const auto& [b, c] : campos) QTest::keyClicks(c, b == boton ? texto : QStringLiteral("999"));
            if (boton != "BtnTfno") agenda->edTelefono->clear();
            agenda->findChild<QToolButton*>(boton)->click();
            Cancelar(agenda);
        });
        e->Editar_Registro(TFormEditarReferencia::meNuevo);
        QCOMPARE(m_escritorio.Abiertas.size(), abierta.isEmpty() ? 0 : 1);
        if (!abierta.isEmpty()) QCOMPARE(m_escritorio.Abiertas.first().toString(), abierta);
        QCOMPARE(avisos.Avisos.size() > 0, aviso);
    }

    // The information pages: -1 goes to the next page and wraps, an index past the end selects
    // the last ("none"), which collapses the pane; another page brings the height back.
    void seleccionar_pagina_data() {
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("plegado");
        QTest::newRow("first") << QList<int>{0} << 0 << false;
        QTest::newRow("past the end") << QList<int>{7} << 2 << true;
        QTest::newRow("menu index of none") << QList<int>{3} << 2 << true;
        QTest::newRow("next") << QList<int>{0, -1} << 1 << false;
        QTest::newRow("next is none") << QList<int>{1, -1} << 2 << true;
        QTest::newRow("next wraps") << QList<int>{1, -1, -1} << 0 << false;
        QTest::newRow("none, then notes") << QList<int>{7, 1} << 1 << false;
    }
    void seleccionar_pagina() {
        QFETCH(QList<int>, indices);
        QFETCH(int, pagina);
        QFETCH(bool, plegado);
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 6, 0, true));
        auto* agenda = qobject_cast<TFormAgenda*>(lista.get());
        QVERIFY(agenda);
        agenda->show();
        QVERIFY(QTest::qWaitForWindowExposed(agenda));
        QCoreApplication::processEvents();
        const int altura = agenda->Altura_Panel();
        QVERIFY(altura > 0);
        for (int i : indices) agenda->Seleccionar_Pagina_Info(i);
        QCOMPARE(agenda->pcInfo->currentIndex(), pagina);
        QCOMPARE(agenda->Altura_Panel() == 0, plegado);
        QCOMPARE(agenda->PanelInfo->isVisible(), !plegado);
        if (plegado) QCOMPARE(agenda->Altura_Info(), altura);
        else QCOMPARE(agenda->Altura_Panel(), altura);
        // The menu's check follows the page.
        const QList<QAction*> menu = agenda->MenuInfo->actions();
        QVERIFY(menu.at(pagina == 2 ? 3 : pagina)->isChecked());
        agenda->close();
    }

    // The pane's page and height are one state for the five kinds, kept when remembering the
    // windows' settings is on; each kind keeps its own window name all the same.
    void estado_compartido_data() {
        QTest::addColumn<bool>("recordar");
        QTest::addColumn<int>("pagina");
        QTest::newRow("notes remembered") << true << 1;
        QTest::newRow("none remembered") << true << 2;
        QTest::newRow("not remembered") << false << 1;
    }
    void estado_compartido() {
        QFETCH(bool, recordar);
        QFETCH(int, pagina);
        Opciones.fRecordarParametros = recordar ? 1 : 0;
        {
            std::unique_ptr<tFormMdi> editoriales(tFormMdi::Crear(nullptr, 6, 0, true));
            auto* a = qobject_cast<TFormAgenda*>(editoriales.get());
            a->show();
            QCoreApplication::processEvents();
            a->Seleccionar_Pagina_Info(pagina);
            a->close();
        }
        QCOMPARE(int(Opciones.bAgendaMarcador), 255);
        QCOMPARE(int(Opciones.bAgendaPagina), pagina);
        std::unique_ptr<tFormMdi> autores(tFormMdi::Crear(nullptr, 9, 0, true));
        auto* b = qobject_cast<TFormAgenda*>(autores.get());
        b->show();
        QCoreApplication::processEvents();
        QCOMPARE(b->objectName(), QString("FormAgenda9"));
        QCOMPARE(b->pcInfo->currentIndex(), recordar ? pagina : 0);
        QCOMPARE(b->Altura_Panel() == 0, recordar && pagina == 2);
        // Back to the notes, the pane has its height again.
        b->Seleccionar_Pagina_Info(1);
        QVERIFY(b->Altura_Panel() >= 120);
        b->close();
    }

    // The full-information page shows the entry's fields by category, without the empty ones;
    // its row buttons open the address as the dialog's buttons do.
    void panel_completo_data() {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("abierta");
        QTest::newRow("web page") << "www.example.org" << "http://www.example.org";
        QTest::newRow("a program's path") << "file:///bin/sh" << "";
    }
    void panel_completo() {
        QFETCH(QString, web);
        QFETCH(QString, abierta);
        tDataset* d = Vista(6);
        d->Open();
        d->Append();
        d->FieldByName("sNombre").SetValue("AAA Ediciones");
        d->FieldByName("sWeb").SetValue(web);
        d->Post();
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 6, 0, true));
        auto* a = qobject_cast<TFormAgenda*>(lista.get());
        a->show();
        QCoreApplication::processEvents();
        a->Seleccionar_Pagina_Info(0);
        QVERIFY(d->Locate("sNombre", {"AAA Ediciones"}));
        QCoreApplication::processEvents();
        tVerticalGrid* vg = a->cxVerticalGrid;
        QCOMPARE(vg->DataSource(), a->Ds);
        auto fila = [vg](const char* n) { return vg->RowByName(QLatin1String(n)); };
        QVERIFY(fila("cxVerticalGridsWeb")->Visible());
        QVERIFY(!fila("cxVerticalGridsFax")->Visible());
        QVERIFY(fila("cxVerticalGridCategoryComunicacion")->Visible());
        // Nothing of the address is filled in: its category goes too.
        QVERIFY(!fila("cxVerticalGridCategoryDireccion")->Visible());
        QCOMPARE(fila("cxVerticalGridCategoryContacto")->Caption(), QString("Publisher"));
        tGrabadorAvisos avisos;
        QVERIFY(vg->Pulsar_Boton(fila("cxVerticalGridsWeb"), 0, 0));
        QCOMPARE(m_escritorio.Abiertas.size(), abierta.isEmpty() ? 0 : 1);
        if (!abierta.isEmpty()) QCOMPARE(m_escritorio.Abiertas.first().toString(), abierta);
        QCOMPARE(avisos.Avisos.size(), abierta.isEmpty() ? 1 : 0);
        // On another page the grid follows nothing.
        a->Seleccionar_Pagina_Info(1);
        QVERIFY(!vg->DataSource());
        a->close();
    }

    // The notes page follows the current entry, in the information fields' colour.
    void pagina_notas() {
        const auto color_info = qScopeGuard([antes = Opciones.cCamposInfo] { Opciones.cCamposInfo = antes; });
        Opciones.cCamposInfo = 0x0080C0FF;
        tDataset* d = Vista(6);
        d->Open();
        d->Append();
        d->FieldByName("sNombre").SetValue("AAA con notas");
        d->FieldByName("mNotas").SetValue("Publica poesia");
        d->Post();
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 6, 0, true));
        auto* a = qobject_cast<TFormAgenda*>(lista.get());
        a->show();
        QCoreApplication::processEvents();
        QVERIFY(d->Locate("sNombre", {"AAA con notas"}));
        QCoreApplication::processEvents();
        QCOMPARE(a->mNotasInfo->toPlainText(), QString("Publica poesia"));
        QVERIFY(a->mNotasInfo->isReadOnly());
        // The notes tab wears the mark of a page with something in it.
        QVERIFY(!a->pcInfo->tabIcon(a->pcInfo->indexOf(a->tsNotas)).isNull());
        a->Seleccionar_Pagina_Info(1);
        QCoreApplication::processEvents();
        const QImage visto = a->mNotasInfo->viewport()->grab().toImage();
        QCOMPARE(QColor(visto.pixel(4, visto.height() - 4)), QColor(255, 192, 128));
        // The list's report, as on the other lists, after the record buttons.
        auto* informe = a->tbPpal->findChild<QToolButton*>(QStringLiteral("BtnInformes"));
        QVERIFY(informe);
        QVERIFY(informe->isVisible() && informe->isEnabled());
        QVERIFY(informe->x() > a->tbPpal->findChild<QToolButton*>(QStringLiteral("BtnEliminar"))->x());
        Capturar_Ventana(a);
        a->close();
    }

    // A file type is accepted with a name and at least one extension; blank lines are none.
    void tipo_fichero_aceptar_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("extensiones");
        QTest::addColumn<bool>("activo");
        QTest::newRow("no extension") << "Ebook" << "" << false;
        QTest::newRow("blank lines") << "Ebook" << "  \n\n " << false;
        QTest::newRow("no name") << "" << "epub" << false;
        QTest::newRow("name and extension") << "Ebook" << "epub" << true;
    }
    void tipo_fichero_aceptar() {
        QFETCH(QString, nombre);
        QFETCH(QString, extensiones);
        QFETCH(bool, activo);
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(16, nullptr));
        auto* t = qobject_cast<TFormEditarTipoFichero*>(e.get());
        QVERIFY(t);
        bool resultado = !activo;
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(t->edNombre, nombre);
            t->mExtensiones->setPlainText(extensiones);
            resultado = t->BtnAceptar->isEnabled();
            Cancelar(t);
        });
        e->Editar_Registro(TFormEditarReferencia::meNuevo);
        QCOMPARE(resultado, activo);
    }

    // The list as stored: every line ended by CR LF (the last one too), except a list of two
    // characters; the list's column shows it on one line; a book's file then gets the type by
    // its extension, whatever its case or a leading dot in the list.
    void tipo_fichero_guardado_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<bool>("encontrado");
        QTest::newRow("one extension") << "pdfx" << "pdfx\r\n" << "pdfx " << "Manual.PDFX" << true;
        QTest::newRow("two letters unterminated") << "js" << "js" << "js" << "app.js" << true;
        QTest::newRow("leading dot, last line unterminated") << "mobi\n.js" << "mobi\r\n.js\r\n" << "mobi .js "
                                                             << "app.JS" << true;
        QTest::newRow("last of two extensions") << "tar\ntgz" << "tar\r\ntgz\r\n" << "tar tgz " << "a.tar.tgz" << true;
        QTest::newRow("not part of an entry") << "xpdfx" << "xpdfx\r\n" << "xpdfx " << "informe.pdfx" << false;
    }
    void tipo_fichero_guardado() {
        QFETCH(QString, tecleado);
        QFETCH(QString, guardado);
        QFETCH(QString, columna);
        QFETCH(QString, fichero);
        QFETCH(bool, encontrado);
        std::unique_ptr<TFormEditarReferencia> e(Crear_Editor_Referencia(16, nullptr));
        auto* t = qobject_cast<TFormEditarTipoFichero*>(e.get());
        Responder_Modal([&](QWidget*) {
            QTest::keyClicks(t->edNombre, "Tipo de prueba");
            t->mExtensiones->setPlainText(tecleado);
            t->BtnAceptar->click();
        });
        QCOMPARE(e->Editar_Registro(TFormEditarReferencia::meNuevo), int(QDialog::Accepted));
        const QVariant id = Valor("SELECT Id FROM BdTiposFichero WHERE sNombre = 'Tipo de prueba'");
        QCOMPARE(Valor("SELECT mExtensiones FROM BdTiposFichero WHERE Id = ?", {id}).toString(), guardado);
        tDataset* tipos = Vista(16);
        QVERIFY(tipos->Locate("sNombre", {"Tipo de prueba"}));
        QCOMPARE(tipos->FieldByName("sExtensionesStr").AsString(), columna);
        // A book with that file.
        TFormModuloDatos& m = *FormModuloDatos;
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *m.QryLibrosVivo);
        m.QryLibrosVivo->Open();
        m.QryLibrosVivo->Append();
        m.QryLibrosVivo->FieldByName("sTitulo").SetValue("Con fichero");
        m.QryLibrosVivo->FieldByName("sFichero").SetValue(fichero);
        m.QryLibrosVivo->Post();
        const QVariant tipo = m.QryLibrosVivo->FieldByName("pTipoFichero").Value();
        if (encontrado) QCOMPARE(tipo.toLongLong(), id.toLongLong());
        else QVERIFY(tipo.isNull() || tipo.toLongLong() != id.toLongLong());
    }
};

QTEST_MAIN(tst_GruposAgenda)
#include "tst_GruposAgenda.moc"
