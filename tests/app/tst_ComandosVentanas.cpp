// The commands of the windows as a new user meets them, on a copy of the generated sample data
// with the main window shown: no key is bound twice in any list window the program opens; the
// record keys do their work on a real lookup list; every enabled menu item and toolbar button of
// the main window and of the windows it opens has a handler; the commands whose work is not built
// yet are off; the sample records can be deleted as the first-run notice says; and the help asked
// for at close shows its text.
#include "catalogues/books/EditarLibro.h"
#include "catalogues/books/Libros.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/ModuloLista.h"
#include "catalogues/loans/Prestamos.h"
#include "catalogues/magazines/Revistas.h"
#include "catalogues/movies/Peliculas.h"
#include "catalogues/music/Musica.h"
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "catalogues/software/Programas.h"
#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/Soportes.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "documents/EditorRtf.h"
#include "platform/db/Conexion.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Dataset.h"
#include "platform/grid/Grid.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "base/ListasFunciones.h"
#include "shell/FormMdi.h"
#include "shell/HacerBackup.h"
#include "shell/ReindexarBD.h"
#include "shell/MensajesVentana.h"
#include "shell/Opciones.h"
#include "shell/Principal.h"
#include "base/TablaIdioma.h"
#include "base/UsuarioActual.h"
#include "shell/grids/Config.h"
#include "shell/grids/FormConfig.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "platform/report/Informe.h"
#include "platform/report/PaginaInforme.h"
#include "shell/ImpresoraPrograma.h"
#include "shell/LocalizarRegistro.h"
#include "shell/MenuTeclas.h"
#include "shell/VisorAyuda.h"
#include "tests/common/RecortesVentana.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/EditorPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTextBrowser>
#include <QMenu>
#include <algorithm>
#include <QMenuBar>
#include <QScopeGuard>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>
#include <memory>

namespace {
// Counts the receivers of an object's signal from outside it (QObject keeps that protected).
struct tReceptores : QObject {
    static int De(const QObject* O, const char* Senal) { return (O->*(&tReceptores::receivers))(Senal); }
};

// Whether something answers the action: Qt's own menus and buttons listen to every action they
// show, so only receivers beyond theirs count; a group's handler serves its actions.
bool Tiene_Manejador(const QAction* A) {
    if (A->menu()) return true;
    int propias = 0;
    for (QObject* o : A->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QToolButton*>(o) || qobject_cast<QMenuBar*>(o)) ++propias;
    if (A->actionGroup()) {
        ++propias;
        if (tReceptores::De(A->actionGroup(), SIGNAL(triggered(QAction*))) > 0) return true;
    }
    return tReceptores::De(A, SIGNAL(triggered(bool))) > propias || tReceptores::De(A, SIGNAL(toggled(bool))) > 0;
}

QString Nombre(const QObject* O) {
    const auto* a = qobject_cast<const QAction*>(O);
    return QStringLiteral("%1 \"%2\"").arg(O->objectName(), a ? a->text() : QString());
}

// The enabled, visible items of a menu (and its sub-menus) that nothing answers.
void Sin_Manejador(const QMenu* M, QStringList& Fallos) {
    for (QAction* a : M->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        if (a->menu())
            Sin_Manejador(a->menu(), Fallos);
        else if (!Tiene_Manejador(a))
            Fallos << M->objectName() + QLatin1Char('/') + Nombre(a);
    }
}

// The enabled, visible buttons of a window's toolbars and button rows that do nothing.
void Botones_Sin_Manejador(QWidget* Ventana, QStringList& Fallos) {
    for (QAbstractButton* b : Ventana->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(Ventana) || !b->isEnabled()) continue;
        auto* t = qobject_cast<QToolButton*>(b);
        if (!t && !qobject_cast<QPushButton*>(b)) continue;
        if (t && t->menu()) {
            Sin_Manejador(t->menu(), Fallos);
            continue;
        }
        if (t && t->defaultAction()) {
            if (t->defaultAction()->isEnabled() && !Tiene_Manejador(t->defaultAction()))
                Fallos << Ventana->objectName() + QLatin1Char('/') + Nombre(t->defaultAction());
            continue;
        }
        if (tReceptores::De(b, SIGNAL(clicked(bool))) + tReceptores::De(b, SIGNAL(pressed())) +
                tReceptores::De(b, SIGNAL(released())) + tReceptores::De(b, SIGNAL(toggled(bool))) ==
            0)
            Fallos << Ventana->objectName() + QLatin1Char('/') + b->objectName();
    }
    if (auto* barra = Ventana->findChild<QMenuBar*>())
        for (QAction* a : barra->actions())
            if (a->menu() && a->isVisible()) Sin_Manejador(a->menu(), Fallos);
}

// Every key of a window's shortcut context and the commands bound to it: the actions shown by the
// window or one of its widgets, application-wide actions, and the window's own short-cut objects.
QMap<QString, QStringList> Teclas(QWidget* Ventana) {
    QSet<QAction*> acciones;
    for (QWidget* w : Ventana->findChildren<QWidget*>())
        for (QAction* a : w->actions()) acciones.insert(a);
    for (QAction* a : Ventana->actions()) acciones.insert(a);
    for (QWidget* w : QApplication::allWidgets())
        for (QAction* a : w->actions())
            if (a->shortcutContext() == Qt::ApplicationShortcut) acciones.insert(a);
    QMap<QString, QStringList> r;
    for (QAction* a : std::as_const(acciones)) {
        if (!a->isVisible()) continue;
        // A key of a pop-up menu's own entry (the memos' "Maximize") works only while that menu
        // is open: it meets no key of the window.
        if (a->shortcutContext() == Qt::WidgetShortcut) {
            const QList<QObject*> donde = a->associatedObjects();
            if (!donde.isEmpty() &&
                std::all_of(donde.begin(), donde.end(), [](QObject* O) { return qobject_cast<QMenu*>(O) != nullptr; }))
                continue;
        }
        for (const QKeySequence& k : a->shortcuts()) r[k.toString()] << Nombre(a);
    }
    for (QShortcut* s : Ventana->findChildren<QShortcut*>())
        r[s->key().toString()] << QStringLiteral("shortcut ") + s->objectName();
    return r;
}

// The windows the main window opens: its registered lists by opener, and the module pages.
QList<std::pair<quint8, int>> Listas_Registradas() {
    QList<std::pair<quint8, int>> r;
    for (const tAbridorLista& l : Abridores_Listas())
        if (tFormMdi::Registrado(l.Funcion)) r << std::pair{l.Funcion, l.Imagen};
    return r;
}

QString Titulo_Dialogo_Tras(QWidget* Ventana, int Tecla, int Modificadores) {
    QString titulo;
    // A record the key has changed asks before it is dropped: Yes.
    tGrabadorAvisos avisos({true});
    Responder_Modal_De<TFormEditarReferencia>([&titulo](TFormEditarReferencia* e) {
        titulo = e->windowTitle();
        e->reject();
    });
    QTest::keyClick(Ventana->focusWidget() ? Ventana->focusWidget() : Ventana, Qt::Key(Tecla),
                    Qt::KeyboardModifiers(Modificadores));
    return titulo;
}
}  // namespace

class tst_ComandosVentanas : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    std::unique_ptr<TFormPrincipal> m_principal;
    std::unique_ptr<TFormComun> m_comun;

    qint64 Contar(const QString& Sql) { return m_datos->DbBds->Conexion().Valor(Sql).toLongLong(); }

    // A list window over the shown main window, as its opener makes it, shown and active.
    std::unique_ptr<tFormMdi> Abrir(quint8 Funcion, int Imagen) {
        std::unique_ptr<tFormMdi> v(tFormMdi::Crear(m_principal.get(), Funcion, Imagen, true));
        if (!v) return v;
        v->setWindowFlag(Qt::Dialog);
        v->show();
        // The main window may still be taking the focus back from its own start-up.
        tFormMdi* w = v.get();
        const bool activa = QTest::qWaitFor([w] {
            if (QApplication::activeWindow() != w) w->activateWindow();
            return QApplication::activeWindow() == w;
        });
        if (!activa) QTest::qFail("the list never became active", __FILE__, __LINE__);
        return v;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
        Registrar_Tablas_Referencia();
        Registrar_Editor_Documento_Rtf(&Editar_Documento_Rtf);
        // The magazines window docked in the main window, and its types' and articles' lists.
        Registrar_Revistas();
        Registrar_Ventana_Libros();
        Registrar_Editor_Libros();
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }

    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        Opciones.iModuloInicio = 6;
        Opciones.iNumEjecuciones = 5;
        Opciones.fAvisoDatosInseguros = 0;
        Opciones.fConfirmarBorrado = 0;
        Opciones.fVerDatosBorrado = 1;
        m_datos = std::make_unique<TFormModuloDatos>();
        TFormModuloDatos* m = m_datos.get();
        Enlazar_Grids_Modulo(*m);
        m_principal = std::make_unique<TFormPrincipal>();
        m_comun = std::make_unique<TFormComun>();
        m_principal->show();
        QVERIFY(QTest::qWaitFor([this]() { return m_principal->Listo(); }));
    }
    void cleanup() {
        m_principal->fCierreForzado = true;
        m_principal.reset();
        m_comun.reset();
        Reiniciar_UtilDevExpress();
        m_datos.reset();
        m_programa.reset();
        FormMdiActivo = nullptr;
    }

    // Two commands on one key in one window make Qt run neither: in every list window the
    // program opens, and in the main window with a module shown, each key has one command.
    void una_orden_por_tecla_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<int>("imagen");
        QTest::newRow("main window") << 0 << 0;
        QTest::newRow("main window, magazines") << -1 << 0;
        for (const auto& [funcion, imagen] : Listas_Registradas())
            QTest::newRow(qPrintable(QStringLiteral("function %1").arg(funcion))) << int(funcion) << imagen;
    }
    void una_orden_por_tecla() {
        QFETCH(int, funcion);
        QFETCH(int, imagen);
        std::unique_ptr<tFormMdi> lista;
        QWidget* ventana = m_principal.get();
        if (funcion <= 0) {
            m_principal->Abrir_Modulo(funcion == 0 ? 0 : 1);
        } else {
            lista = Abrir(quint8(funcion), imagen);
            QVERIFY(lista);
            ventana = lista.get();
        }
        const QMap<QString, QStringList> teclas = Teclas(ventana);
        QVERIFY(!teclas.isEmpty());
        for (auto i = teclas.cbegin(); i != teclas.cend(); ++i)
            QVERIFY2(i.value().size() == 1, qPrintable(i.key() + QStringLiteral(": ") + i.value().join(", ")));
        if (lista) lista->close();
    }

    // The record keys on the languages list: Ins new, Alt+Ins copy, Enter (either) edit, Del
    // delete, each through the list's own dialog; Ctrl+P is the grid report of the list.
    void teclas_de_lista_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Ins") << int(Qt::Key_Insert) << 0 << "New Language";
        QTest::newRow("Alt+Ins") << int(Qt::Key_Insert) << int(Qt::AltModifier) << "Copy Language";
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "Edit Language";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Edit Language";
        QTest::newRow("Del") << int(Qt::Key_Delete) << 0 << "Delete Language";
    }
    void teclas_de_lista() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, titulo);
        std::unique_ptr<tFormMdi> lista = Abrir(12, 38);
        QVERIFY(lista);
        QVERIFY(lista->cxGrid);
        lista->cxGrid->setFocus();
        QCOMPARE(Titulo_Dialogo_Tras(lista.get(), tecla, modificadores), titulo);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(FormMdiActivo, lista.get());
        // The list has records, so its grid report is offered.
        QVERIFY(m_comun->AccInformes->isEnabled());
        lista->close();
    }

    // Nothing enabled in the main window's menus and toolbar, nor in the toolbars, menus and
    // buttons of the windows it opens (the lists, their dialogs, the word processor), is left
    // without a handler.
    void todo_lo_activo_responde() {
        QStringList fallos;
        // With the magazines window docked: its own commands are in the menus and its toolbar.
        m_principal->Abrir_Modulo(1);
        for (QAction* a : m_principal->menuBar()->actions())
            if (a->menu() && a->isVisible()) Sin_Manejador(a->menu(), fallos);
        Botones_Sin_Manejador(m_principal.get(), fallos);
        for (const auto& [funcion, imagen] : Listas_Registradas()) {
            std::unique_ptr<tFormMdi> lista = Abrir(funcion, imagen);
            QVERIFY(lista);
            Botones_Sin_Manejador(lista.get(), fallos);
            if (auto* referencia = Tabla_Referencia(funcion) ? Crear_Editor_Referencia(funcion, nullptr) : nullptr) {
                std::unique_ptr<TFormEditarReferencia> editor(referencia);
                Responder_Modal_De<TFormEditarReferencia>([&](TFormEditarReferencia* e) {
                    Botones_Sin_Manejador(e, fallos);
                    e->reject();
                });
                editor->Editar_Registro(TFormEditarReferencia::meNuevo);
            }
            lista->close();
        }
        Con_Editor([&](TFormEditarDocRtf* e) {
            Botones_Sin_Manejador(e, fallos);
            e->AccExit->trigger();
        });
        m_principal->Accion(QStringLiteral("AccWPTools"))->trigger();
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QLatin1Char('\n'))));
    }

    // The commands whose work is not built yet are off where a user meets them.
    void sin_obra_apagado() {
        std::unique_ptr<tFormMdi> lista = Abrir(12, 38);
        QVERIFY(lista);
        // Delete available records, in the drop-down of the delete button.
        auto* borrar = lista->findChild<QToolButton*>(QStringLiteral("BtnEliminar"));
        QVERIFY(borrar && borrar->menu());
        QVERIFY(borrar->menu()->actions().contains(m_comun->AccBorrarDisponibles));
        QVERIFY(!m_comun->AccBorrarDisponibles->isEnabled());
        // The grid menu's button drops its menu down; Ctrl+P runs the grid report.
        auto* menu = lista->findChild<QToolButton*>(QStringLiteral("BtnMenucxGrid"));
        QVERIFY(menu);
        QVERIFY(menu->isEnabled());
        QVERIFY(menu->menu());
        QCOMPARE(menu->menu()->objectName(), QStringLiteral("MenucxGrid"));
        QVERIFY(m_comun->AccInformes->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+P"))));
        QVERIFY(m_comun->AccInformes->isEnabled());
        lista->close();
        // The publishers' list button of the collections dialog (that list does not exist).
        std::unique_ptr<TFormEditarReferencia> coleccion(Crear_Editor_Referencia(8, nullptr));
        QVERIFY(coleccion->BtnListaPadre);
        QCOMPARE(coleccion->BtnListaPadre->objectName(), QStringLiteral("BtnEditoriales"));
        QCOMPARE(coleccion->BtnListaPadre->isEnabled(), tFormMdi::Registrado(6));
        // The topics dialog's subjects button opens a list that does exist.
        std::unique_ptr<TFormEditarReferencia> tema(Crear_Editor_Referencia(11, nullptr));
        QVERIFY(tema->BtnListaPadre->isEnabled());
    }

    // The first-run notice names Maintenance => Delete Sample Records: asked and answered yes, it
    // removes the sample records and leaves the user's own, with every sample value their
    // records use (a book of the user's keeps its sample author, subject, location...) and the
    // basic lists whole; the question says what goes. Answered no, nothing.
    void borrar_registros_de_prueba_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void borrar_registros_de_prueba() {
        QFETCH(bool, si);
        QAction* accion = m_principal->Accion(QStringLiteral("AccBorrarRegistrosPrueba"));
        QVERIFY(accion->isEnabled());
        m_datos->DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdIdiomas (sNombre, fPrueba) VALUES ('Mine', 0)"));
        // A book of the user's that takes a sample value in every looked-up field it can.
        const QStringList referencias = {
            QStringLiteral("pAutor"), QStringLiteral("pTraductor"), QStringLiteral("pEditorial"),
            QStringLiteral("pColeccion"), QStringLiteral("pGrupo"), QStringLiteral("pMateria"), QStringLiteral("pTema"),
            QStringLiteral("pUbicacion"), QStringLiteral("pCentroCompra"), QStringLiteral("pIdioma"),
            QStringLiteral("pFormato"), QStringLiteral("pEncuadernacion"), QStringLiteral("pNivel"),
            QStringLiteral("pValoracion"), QStringLiteral("pPath"), QStringLiteral("pTipoFichero")};
        const QStringList origen = {
            QStringLiteral("BdAgenda WHERE sNombre = 'Martha Quayle'"), QStringLiteral("BdAgenda WHERE sNombre = 'Lucy Ferrant'"),
            QStringLiteral("BdAgenda WHERE sNombre = 'Almond Press'"), QStringLiteral("BdColecciones WHERE sNombre = 'Lamp Series'"),
            QStringLiteral("BdGrupos WHERE sNombre = 'Favourites'"), QStringLiteral("BdMaterias WHERE sNombre = 'Literature'"),
            QStringLiteral("BdTemas WHERE sNombre = 'Poetry'"), QStringLiteral("BdUbicaciones WHERE sCodigo = 'LIV-1'"),
            QStringLiteral("BdAgenda WHERE sNombre = 'Lighthouse Bookshop'"), QStringLiteral("BdIdiomas WHERE sNombre = 'Catalan'"),
            QStringLiteral("BdFormatos WHERE sNombre = 'Pocket'"), QStringLiteral("BdEncuadernacion WHERE sNombre = 'Spiral'"),
            QStringLiteral("BdNiveles WHERE sNombre = 'Specialist'"), QStringLiteral("BdValoraciones WHERE sNombre = 'Good'"),
            QStringLiteral("BdPaths WHERE sPath LIKE '%Books'"), QStringLiteral("BdTiposFichero WHERE sNombre = 'PDF document'")};
        QStringList valores;
        for (const QString& o : origen) {
            const qint64 id = Contar(QStringLiteral("SELECT MIN(Id) FROM ") + o);
            QVERIFY2(id > 0, qPrintable(o));
            valores << QString::number(id);
        }
        m_datos->DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, fPrueba, %1) VALUES ('My own book', 0, %2)")
                                         .arg(referencias.join(QLatin1String(", ")), valores.join(QLatin1String(", "))));
        m_principal->Abrir_Modulo(0);
        const qint64 muestras = Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE fPrueba = 1"));
        QVERIFY(muestras > 0);
        const qint64 idiomas = Contar(QStringLiteral("SELECT COUNT(*) FROM BdIdiomas"));
        tGrabadorAvisos avisos({si});
        avisos.No_Sin_Guion = true;
        accion->trigger();
        // The question, and after Yes the closing message.
        QCOMPARE(avisos.Textos.size(), si ? 2 : 1);
        const QString pregunta = avisos.Textos.value(0), resultado = avisos.Textos.value(1);
        QVERIFY2(pregunta.contains(QStringLiteral("delete all the sample records")), qPrintable(pregunta));
        QVERIFY2(pregunta.contains(QStringLiteral("%1 books").arg(muestras)), qPrintable(pregunta));
        QVERIFY(m_principal->isEnabled());
        const qint64 quedan = Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE fPrueba = 1")) +
                              Contar(QStringLiteral("SELECT COUNT(*) FROM BdPrestamos WHERE fPrueba = 1")) +
                              Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE fPrueba = 1")) +
                              Contar(QStringLiteral("SELECT COUNT(*) FROM BdAgenda WHERE sNombre = 'Thomas Ibbotson'"));
        if (si) {
            QVERIFY2(resultado.startsWith(QStringLiteral("The sample records have been deleted")), qPrintable(resultado));
            QCOMPARE(quedan, 0);
            // The module window is open again and shows none of the rows that are gone.
            tFormMdi* libros = m_principal->Ventana_Modulo(0);
            QVERIFY(libros);
            QCOMPARE(m_principal->Pagina_Activa(), 0);
            QVERIFY(libros->Ds->DataSet() && libros->Ds->DataSet()->Active());
            QCOMPARE(libros->Ds->DataSet()->RecordCount(), Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros")));
        } else {
            QVERIFY(quedan >= muestras);
        }
        // Every value of the user's book still points at its row, and the basic lists are whole.
        for (int i = 0; i < referencias.size(); ++i) {
            const QString tabla = origen[i].section(QLatin1Char(' '), 0, 0);
            QVERIFY2(Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros b JOIN %1 r ON r.Id = b.%2 "
                                           "WHERE b.sTitulo = 'My own book'").arg(tabla, referencias[i])) == 1,
                     qPrintable(referencias[i]));
        }
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdIdiomas")), idiomas);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdIdiomas WHERE sNombre = 'Mine'")), 1);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE sTitulo = 'My own book'")), 1);
    }

    // Delete deletes the record the grid shows only from the grid: in the docked books window's
    // filter controls it is that control's key, with no question and nothing deleted.
    void suprimir_en_filtros_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("grid") << "grid" << true;
        QTest::newRow("state filter") << "cbEstado" << false;
        QTest::newRow("year filter") << "cbFiltroAnio" << false;
        QTest::newRow("author filter") << "autor" << false;
    }
    void suprimir_en_filtros() {
        QFETCH(QString, control);
        QFETCH(bool, pregunta);
        m_principal->Abrir_Modulo(0);
        auto* w = dynamic_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(0));
        QVERIFY(w);
        QWidget* foco = nullptr;
        if (control == QLatin1String("grid")) foco = w->cxGrid->findChild<QAbstractItemView*>();
        else if (control == QLatin1String("autor")) foco = w->Combos_Filtro.at(0);
        else foco = w->findChild<QWidget*>(control);
        QVERIFY(foco);
        m_principal->activateWindow();
        foco->setFocus();
        QTRY_VERIFY(foco->hasFocus() || foco->isAncestorOf(QApplication::focusWidget()));
        const qint64 libros = Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros"));
        Opciones.fConfirmarBorrado = 1;
        Opciones.fVerDatosBorrado = 0;
        tGrabadorAvisos avisos({false, false});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCoreApplication::processEvents();
        QCOMPARE(!avisos.Avisos.isEmpty(), pregunta);
        QCOMPARE(Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros")), libros);
    }

    // The status bar's hint panel follows the focus: a filter's hint while it has the focus, and
    // nothing once the focus is on something without one in another window (the books window's
    // hint stayed there while the user worked in the magazines window).
    void pista_sigue_al_foco() {
        m_principal->Abrir_Modulo(0);
        auto* libros = dynamic_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(0));
        QVERIFY(libros);
        m_principal->activateWindow();
        QWidget* filtro = libros->Combos_Filtro.at(0);
        QVERIFY(!filtro->statusTip().isEmpty());
        filtro->setFocus();
        QTRY_COMPARE(m_principal->PanelHint->text(), QLatin1Char(' ') + filtro->statusTip());
        m_principal->Abrir_Modulo(1);
        auto* revistas = dynamic_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(1));
        QVERIFY(revistas);
        QWidget* lista = revistas->cxGrid->findChild<QAbstractItemView*>();
        QVERIFY(lista && lista->statusTip().isEmpty());
        lista->setFocus();
        QTRY_VERIFY(lista->hasFocus());
        QCOMPARE(m_principal->PanelHint->text(), QString());
    }

    // Enter in the docked books window's title box applies the text typed at once, without
    // waiting for the typing pause, and opens no editor on the record the list then shows.
    void intro_en_titulo_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void intro_en_titulo() {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        m_principal->Abrir_Modulo(0);
        auto* w = dynamic_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(0));
        QVERIFY(w);
        // A pause no test outlasts: whatever applies the text comes from the key.
        w->TimerFiltro->setInterval(3600 * 1000);
        const QString titulo = m_datos->DbBds->Conexion()
                                   .Valor(QStringLiteral("SELECT sTitulo FROM BdLibros ORDER BY Id LIMIT 1"))
                                   .toString();
        const QString texto = titulo.left(5).toLower();
        QVERIFY(texto.size() == 5);
        const qint64 todos = Contar(QStringLiteral("SELECT COUNT(*) FROM BdLibros"));
        qint64 esperados = 0;
        for (const tFila& f : m_datos->DbBds->Conexion().Consultar(QStringLiteral("SELECT sTitulo FROM BdLibros")))
            if (f.at(0).toString().contains(texto, Qt::CaseInsensitive)) ++esperados;
        QVERIFY2(esperados > 0 && esperados < todos, qPrintable(QStringLiteral("%1: %2 of %3").arg(texto).arg(esperados).arg(todos)));
        auto* num = w->findChild<QLabel*>(QStringLiteral("PanelNumReg"));
        QVERIFY(num);
        QCOMPARE(num->text(), QString::number(todos));
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
        w->edFiltroTitulo->setFocus();
        QTRY_VERIFY(w->edFiltroTitulo->hasFocus());
        QTest::keyClicks(w->edFiltroTitulo, texto);
        QVERIFY(w->TimerFiltro->isActive());
        QCOMPARE(num->text(), QString::number(todos));
        auto vigente = std::make_shared<bool>(true);
        bool editor = false;
        Responder_Modal_Si([vigente](QWidget* W) { return *vigente && qobject_cast<TFormEditarLibro*>(W); },
                           [&editor](QWidget* W) {
                               editor = true;
                               qobject_cast<QDialog*>(W)->reject();
                           });
        QTest::keyClick(w->edFiltroTitulo, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCoreApplication::processEvents();
        *vigente = false;
        QVERIFY(!editor);
        QVERIFY(!w->TimerFiltro->isActive());
        QCOMPARE(num->text(), QString::number(esperados));
        QVERIFY(w->edFiltroTitulo->hasFocus());
    }

    // F1 shows the topic of what the user is on: the docked books list, and over it the modal
    // book editor and locate window, each its own; a topic without its page says so over the
    // contents.
    void ayuda_por_ventana() {
        const QString ayuda = Carpeta_Ayuda();
        QVERIFY(QDir().mkpath(ayuda));
        for (const char* pagina : {"index", "32010", "32020", "2475"}) {
            QFile f(QDir(ayuda).filePath(QLatin1String(pagina) + QStringLiteral(".html")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("<html><body><h1>Topic ") + pagina + "</h1></body></html>");
        }
        const auto tema = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<TFormVisorAyuda*>(w); v && v->isVisible())
                    return QFileInfo(v->Visor->source().toLocalFile()).completeBaseName();
            for (QWidget* w : QApplication::allWidgets())
                if (auto* v = qobject_cast<TFormVisorAyuda*>(w); v && v->isVisible())
                    return QFileInfo(v->Visor->source().toLocalFile()).completeBaseName();
            return QString();
        };
        // The locate command as the program's start hands it to the lists.
        tFormMdi::Comando_Localizar = Localizar_Registro_Lista;
        auto sin_localizar = qScopeGuard([] { tFormMdi::Comando_Localizar = nullptr; });
        m_principal->Abrir_Modulo(0);
        QWidget* grid = m_principal->Grid_Modulo_Activo();
        QVERIFY(grid);
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
        grid->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QTRY_COMPARE(tema(), QStringLiteral("32010"));

        TFormEditarLibro editor(qobject_cast<tFormMdi*>(m_principal->Ventana_Modulo(0)), m_principal.get());
        QCOMPARE(editor.iContextoAyuda, 32020);
        // The modal windows the user opens from the docked list, each with F1 pressed where
        // its focus is: the book editor (Enter on the list) and the locate window (Ctrl+L).
        const auto esconder_visor = [] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* v = qobject_cast<TFormVisorAyuda*>(w)) v->hide();
        };
        const auto f1_en_modal = [&](std::function<bool(QWidget*)> Es, int Tecla, Qt::KeyboardModifiers Mod) {
            esconder_visor();
            QString visto;
            bool abierta = false;
            Responder_Modal_Si(Es, [&](QWidget* W) {
                abierta = true;
                QWidget* foco = QApplication::focusWidget();
                QTest::keyClick(foco && foco->window() == W ? foco : W, Qt::Key_F1);
                QTest::qWaitFor([&] { return !tema().isEmpty(); }, 5000);
                visto = tema();
                if (auto* d = qobject_cast<QDialog*>(W)) d->reject();
                else W->close();
            });
            m_principal->activateWindow();
            if (!QTest::qWaitForWindowActive(m_principal.get())) return QStringLiteral("(main window not active)");
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key(Tecla), Mod);
            if (!abierta) return QStringLiteral("(no window)");
            return visto;
        };
        QCOMPARE(f1_en_modal([](QWidget* W) { return qobject_cast<TFormEditarLibro*>(W) != nullptr; }, Qt::Key_Return,
                             Qt::NoModifier),
                 QStringLiteral("32020"));
        QCOMPARE(f1_en_modal([](QWidget* W) { return qobject_cast<TFormLocalizarRegistro*>(W) != nullptr; }, Qt::Key_L,
                             Qt::ControlModifier),
                 QStringLiteral("2475"));
        esconder_visor();

        // The options command's topic has no page here: the user is told which, and the
        // contents are shown.
        tGrabadorAvisos avisos;
        QVERIFY(Mostrar_Ayuda(4105, m_principal.get()));
        QTRY_COMPARE(tema(), QStringLiteral("index"));
        QVERIFY2(avisos.Textos.value(0).contains(QStringLiteral("4105")), qPrintable(avisos.Textos.value(0)));
    }

    // F1 on a highlighted menu command shows that command's topic.
    void ayuda_de_orden_de_menu() {
        QAction* opciones = m_principal->Accion(QStringLiteral("AccOpciones"));
        QVERIFY(opciones);
        QCOMPARE(opciones->property("tevoContextoAyuda").toInt(), 4105);
        QCOMPARE(m_principal->Accion(QStringLiteral("AccLibros"))->property("tevoContextoAyuda").toInt(), 32010);
        QMenu* menu = nullptr;
        for (QAction* a : m_principal->menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(opciones)) menu = a->menu();
        QVERIFY(menu);
        menu->popup(QPoint(10, 10));
        QTRY_VERIFY(QApplication::activePopupWidget() == menu);
        menu->setActiveAction(opciones);
        QCOMPARE(Contexto_Ayuda_Actual(m_principal.get()), 4105);
        menu->close();
        m_principal->Abrir_Modulo(0);
        m_principal->Grid_Modulo_Activo()->setFocus();
        QCOMPARE(Contexto_Ayuda_Actual(m_principal.get()), 32010);
    }

    // "Get help" of the unprotected-data warning at close: the program stays open and the
    // data-protection help is shown.
    void ayuda_de_proteccion() {
        m_principal->Aviso_Datos_Inseguros = [] { return true; };
        Opciones.fAvisoDatosInseguros = 1;
        Opciones.fEncriptarDatos = 0;
        tGrabadorAvisos avisos;
        QVERIFY(!m_principal->close());
        QTRY_VERIFY(!avisos.Textos.isEmpty());
        const QString texto = avisos.Textos.last();
        QVERIFY(m_principal->isVisible());
        QVERIFY2(texto.contains(QStringLiteral("encrypted")) && texto.contains(QStringLiteral("password")),
                 qPrintable(texto));
        Opciones.fAvisoDatosInseguros = 0;
    }

    // The lists with a toolbar of their own open it with the record count and the grid menu and
    // end it with the main window's find, find-again and locate commands, then Close.
    // Escape in an open drop-down of a docked module's filter bar closes the drop-down only; a
    // second Escape, with nothing open, does not close the module either.
    void escape_en_desplegable() {
        m_principal->Abrir_Modulo(1);
        QVERIFY(QTest::qWaitFor([this] { return !m_principal->Caption_Modulo_Activo().isEmpty(); }));
        QComboBox* combo = nullptr;
        for (QToolBar* barra : m_principal->findChildren<QToolBar*>())
            if (barra->objectName().startsWith(QStringLiteral("ToolBarFiltros")) && barra->isVisible())
                for (QComboBox* c : barra->findChildren<QComboBox*>())
                    if (!combo && c->isVisible() && c->isEnabled() && c->count() > 0) combo = c;
        QVERIFY2(combo, "no filter combo in the docked module");
        combo->setFocus();
        combo->showPopup();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QWidget* lista = QApplication::activePopupWidget();
        QTest::keyClick(lista->focusWidget() ? lista->focusWidget() : lista, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        // The deferred close would have come by now.
        QTest::qWait(200);
        QVERIFY(!m_principal->Caption_Modulo_Activo().isEmpty());
        QTest::keyClick(combo, Qt::Key_Escape);
        QTest::qWait(200);
        QVERIFY(m_principal->Ventana_Modulo(1));
        QVERIFY(!m_principal->Caption_Modulo_Activo().isEmpty());
    }

    // Escape never closes a docked module, wherever the focus is in the main window, also when
    // the key was meant for a dialog over it that has already closed; its close command still
    // closes it.
    void escape_no_cierra_modulo_data() {
        QTest::addColumn<QString>("donde");
        QTest::newRow("grid") << "grid";
        QTest::newRow("filter combo") << "combo";
        QTest::newRow("main window") << "principal";
        QTest::newRow("after the editor closed by Escape") << "editor";
    }
    void escape_no_cierra_modulo() {
        QFETCH(QString, donde);
        m_principal->Abrir_Modulo(0);
        auto* w = dynamic_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(0));
        QVERIFY(w);
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
        QWidget* foco = m_principal.get();
        if (donde == QLatin1String("grid") || donde == QLatin1String("editor"))
            foco = w->cxGrid->findChild<QAbstractItemView*>();
        else if (donde == QLatin1String("combo"))
            foco = w->Combos_Filtro.at(0);
        QVERIFY(foco);
        foco->setFocus();
        int escapes = 3;
        if (donde == QLatin1String("editor")) {
            // The book editor over the module, closed by the first of the three Escapes.
            bool editor = false;
            Responder_Modal_De<TFormEditarLibro>([&editor](TFormEditarLibro* e) {
                editor = true;
                QTest::keyClick(e->focusWidget() ? e->focusWidget() : e, Qt::Key_Escape);
            });
            m_comun->AccEditar->trigger();
            QVERIFY(QTest::qWaitFor([&editor] { return editor && !QApplication::activeModalWidget(); }));
            --escapes;
        }
        for (int i = 0; i < escapes; ++i) {
            QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : m_principal.get();
            QTest::keyClick(destino, Qt::Key_Escape);
        }
        // A deferred close would have come by now.
        QTest::qWait(200);
        QVERIFY(m_principal->Ventana_Modulo(0));
        QVERIFY(!m_principal->Caption_Modulo_Activo().isEmpty());
        m_principal->AccCerrarFuncionActiva->trigger();
        QVERIFY(QTest::qWaitFor([this] { return !m_principal->Ventana_Modulo(0); }));
    }

    // The maintenance commands close the module windows for their work; the ones the user had
    // open come back after it, the one shown shown again.
    void modulos_tras_mantenimiento_data() {
        QTest::addColumn<QString>("orden");
        QTest::newRow("delete sample records") << "muestras";
        QTest::newRow("backup") << "backup";
        QTest::newRow("compact") << "compactar";
        QTest::newRow("reset the layouts") << "disposiciones";
    }
    void modulos_tras_mantenimiento() {
        QFETCH(QString, orden);
        for (int m : {4, 0, 1}) m_principal->Abrir_Modulo(m);
        QCOMPARE(m_principal->Pagina_Activa(), 1);
        tGrabadorAvisos avisos({true, true});
        if (orden == QLatin1String("muestras")) {
            m_principal->Accion(QStringLiteral("AccBorrarRegistrosPrueba"))->trigger();
        } else if (orden == QLatin1String("disposiciones")) {
            m_principal->Accion(QStringLiteral("AccLimpiarBdConfig"))->trigger();
        } else if (orden == QLatin1String("backup")) {
            const QString copias = m_programa->filePath(QStringLiteral("Copias"));
            QVERIFY(QDir().mkpath(copias));
            TFormHacerBackup f;
            f.show();
            f.edDirBackup->setText(copias);
            f.BtnAceptar->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
        } else {
            TFormReindexarBD f;
            f.Preparar_Compactar();
            f.show();
            f.BtnAceptar->click();
        }
        QCoreApplication::processEvents();
        QVERIFY2(!avisos.Textos.isEmpty(), "the command ran");
        for (int m = 0; m < NUM_MODULOS; ++m)
            QVERIFY2(bool(m_principal->Ventana_Modulo(m)) == (m == 0 || m == 1 || m == 4), qPrintable(QString::number(m)));
        QCOMPARE(m_principal->Pagina_Activa(), 1);
        QCOMPARE(FormMdiActivo, m_principal->Ventana_Modulo(1));
        tDataset* d = m_principal->Ventana_Modulo(1)->Ds->DataSet();
        QVERIFY(d && d->Active());
    }

    // The layout list opened from a module's grid: its toolbar has the grid-menu drop-down, and
    // on an empty list the find and locate buttons it shows (the main window's) are off.
    void lista_de_configuraciones() {
        // The layouts live in the data module's database, as at the program's start.
        Usar_Base_Datos_Config(m_datos->DbBds.get());
        const auto fin = qScopeGuard([] { Usar_Base_Datos_Config(nullptr); });
        m_principal->Abrir_Modulo(0);
        QWidget* grid = m_principal->Grid_Modulo_Activo();
        QVERIFY(grid);
        bool menu = false, boton = false;
        QStringList encendidas;
        Responder_Modal_De<TFormConfig>([&](TFormConfig* f) {
            auto* b = f->tbPpal->findChild<QToolButton*>(QStringLiteral("BtnMenucxGrid"));
            boton = b && b->isVisible() && b->isEnabled();
            // The menu makes its items as it opens.
            if (b && b->menu()) Q_EMIT b->menu()->aboutToShow();
            menu = b && b->menu() && !b->menu()->actions().isEmpty();
            for (QAction* a : f->tbPpal->actions())
                if (a->isEnabled() && !a->isSeparator() && !f->tbPpal->widgetForAction(a)->inherits("QLabel") &&
                    a->objectName() != QLatin1String("AccCerrar") && !qobject_cast<QWidgetAction*>(a))
                    encendidas << a->objectName();
            Capturar_Ventana(f);
            f->reject();
        });
        Restaurar_Config_Grabada(grid, Id_Usuario_Actual);
        QVERIFY(boton);
        QVERIFY(menu);
        QVERIFY2(encendidas.isEmpty(), qPrintable(encendidas.join(QLatin1Char(' '))));
    }

    // Options accepted with the information pages' names switched: the module docked in the
    // main window shows or hides its page tabs at once.
    void nombres_de_paginas_data() {
        QTest::addColumn<bool>("Nombres");
        QTest::newRow("names shown") << true;
        QTest::newRow("names hidden") << false;
    }
    void nombres_de_paginas() {
        QFETCH(bool, Nombres);
        Opciones.fNombresPestanas = Nombres ? 0 : 1;
        m_principal->Abrir_Modulo(0);
        tFormMdi* libros = m_principal->Ventana_Modulo(0);
        QVERIFY(libros);
        auto* pc = libros->findChild<QTabWidget*>(QStringLiteral("pcInfo"));
        QVERIFY(pc);
        QTRY_COMPARE(pc->tabBar()->isVisibleTo(pc), !Nombres);
        Responder_Modal_De<TFormOpciones>([&](TFormOpciones* d) {
            d->chbVerTabsInfo->setChecked(Nombres);
            d->BtnAceptar->click();
        });
        m_principal->Accion(QStringLiteral("AccOpciones"))->trigger();
        QCOMPARE(int(Opciones.fNombresPestanas), int(Nombres));
        QCOMPARE(pc->tabBar()->isVisibleTo(pc), Nombres);
    }

    void barras_de_listas_data() {
        QTest::addColumn<int>("funcion");
        QTest::newRow("languages") << 12;
        QTest::newRow("locations") << 15;
        QTest::newRow("storage media") << 18;
        QTest::newRow("loans") << int(FUNCION_PRESTAMOS);
    }
    void barras_de_listas() {
        QFETCH(int, funcion);
        // Last in the suite: the lists it registers stay registered for the tests after it.
        Registrar_Soportes_Ubicaciones();
        Registrar_Prestamos();
        std::unique_ptr<tFormMdi> lista = Abrir(quint8(funcion), 0);
        QVERIFY(lista);
        auto* barra = lista->findChild<QToolBar*>(QStringLiteral("tbPpal"));
        QVERIFY(barra);
        const QList<QAction*> acciones = barra->actions();
        QVERIFY(acciones.size() > 7);
        const auto nombre = [&](qsizetype I) {
            QWidget* w = barra->widgetForAction(acciones.at(I < 0 ? acciones.size() + I : I));
            return w ? w->objectName() : QString();
        };
        QCOMPARE(nombre(0), QStringLiteral("PanelNumReg"));
        QCOMPARE(nombre(1), QStringLiteral("BtnMenucxGrid"));
        QVERIFY(acciones.at(acciones.size() - 5)->isSeparator());
        const QStringList finales{"BtnBuscar", "BtnRepBuscar", "BtnLocalizar", "BtnCerrar"};
        const QList<QAction*> ordenes{m_principal->AccBuscar, m_principal->AccRepBuscar, m_principal->AccLocalizar};
        for (int i = 0; i < 4; ++i) {
            auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(acciones.at(acciones.size() - 4 + i)));
            QVERIFY(b);
            QCOMPARE(b->objectName(), finales.at(i));
            if (i < 3) QCOMPARE(b->defaultAction(), ordenes.at(i));
        }
        QCOMPARE(qobject_cast<QToolButton*>(barra->widgetForAction(acciones.last()))->defaultAction()->objectName(),
                 QStringLiteral("AccCerrarFuncion"));
        lista->close();
    }

    // The music window docked on an album's songs page; the songs window opened from the main
    // window's command, one of that album's songs deleted there: when it closes, the page no
    // longer lists the song, on the album the music window still stands on.
    void cancion_borrada_en_canciones() {
        // After every other test: the music windows stay registered. The main window made
        // again, as the program's start makes it once they are.
        Registrar_Musica();
        Registrar_Musica_Canciones();
        cleanup();
        init();
        Opciones.fVerDatosBorrado = 0;
        const qint64 album =
            Contar(QStringLiteral("SELECT pAlbum FROM BdMusicaCanciones GROUP BY pAlbum ORDER BY COUNT(*) DESC LIMIT 1"));
        const qint64 antes = Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = %1").arg(album));
        QVERIFY(antes >= 2);
        const QString cancion = m_datos->DbBds->Conexion()
                                    .Valor(QStringLiteral("SELECT sTitulo FROM BdMusicaCanciones WHERE pAlbum = %1 "
                                                          "ORDER BY Pista LIMIT 1").arg(album))
                                    .toString();
        m_principal->Abrir_Modulo(3);
        auto* musica = qobject_cast<TFormMusica*>(m_principal->Ventana_Modulo(3));
        QVERIFY(musica);
        QVERIFY(musica->Ds->DataSet()->Locate(QStringLiteral("Id"), {album}));
        musica->Mostrar_Pagina_Info(musica->pcInfo->indexOf(musica->tsCanciones));
        QVERIFY(musica->FormMusicaCancionesAlbumInfo);
        QTRY_COMPARE(musica->FormMusicaCancionesAlbumInfo->Num_Canciones(), int(antes));
        bool borrada = false;
        Responder_Modal_De<TFormMusicaCanciones>([&](TFormMusicaCanciones* w) {
            w->edFiltroTitulo->setText(cancion);
            Q_EMIT w->edFiltroTitulo->returnPressed();
            // The main window may still be taking the focus back from the module's docking.
            QVERIFY(QTest::qWaitFor([w] {
                if (QApplication::activeWindow() != w) w->activateWindow();
                return QApplication::activeWindow() == w;
            }));
            auto* filas = w->cxGrid->findChild<QAbstractItemView*>();
            filas->setFocus();
            tGrabadorAvisos si({true, true});
            QTest::keyClick(filas, Qt::Key_Delete);
            QCoreApplication::processEvents();
            borrada = Contar(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = %1").arg(album)) ==
                      antes - 1;
            w->close();
        });
        m_principal->Accion(QStringLiteral("AccMusicaCanciones"))->trigger();
        QVERIFY(borrada);
        QCOMPARE(FormMdiActivo, static_cast<tFormMdi*>(musica));
        QCOMPARE(musica->Ds->DataSet()->FieldByName(QStringLiteral("Id")).AsInteger(), album);
        QCOMPARE(musica->FormMusicaCancionesAlbumInfo->Num_Canciones(), int(antes - 1));
        tDataset* pagina = musica->FormMusicaCancionesAlbumInfo->Ds->DataSet();
        QVERIFY(!pagina->Locate(QStringLiteral("sTitulo"), {cancion}));
    }

    // Each catalogue's menu, docked into the main window's menu bar, opens with an Alt letter
    // of its own (no other menu of the bar answers it) and shows the record keys beside the
    // commands they run.
    void menu_de_modulo_data() {
        QTest::addColumn<int>("modulo");
        QTest::newRow("books") << 0;
        QTest::newRow("magazines") << 1;
        QTest::newRow("movies") << 2;
        QTest::newRow("music") << 3;
        QTest::newRow("software") << 4;
    }
    void menu_de_modulo() {
        QFETCH(int, modulo);
        Registrar_Peliculas();
        Registrar_Musica();
        Registrar_Ventana_Programas();
        m_principal->Abrir_Modulo(modulo);
        auto* ventana = qobject_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(modulo));
        QVERIFY(ventana && ventana->MainMenu);
        QMenu* menu = ventana->MainMenu;
        QMenuBar* barra = m_principal->menuBar();
        QVERIFY(barra->actions().contains(menu->menuAction()));
        const QKeySequence letra = QKeySequence::mnemonic(menu->title());
        QVERIFY2(!letra.isEmpty(), qPrintable(menu->title()));
        for (QAction* a : barra->actions())
            if (a != menu->menuAction() && a->isVisible())
                QVERIFY2(QKeySequence::mnemonic(a->text()) != letra, qPrintable(a->text() + QLatin1String(" / ") + menu->title()));
        m_principal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
        QTest::keyClick(m_principal.get(), Qt::Key(letra[0].key()), Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        menu->close();
        auto* teclas = qobject_cast<tMenuTeclas*>(menu);
        QVERIFY(teclas);
        const std::pair<QAction*, QKeySequence> esperadas[] = {
            {ventana->AccEditar, QKeySequence(Qt::Key_Return)},
            {ventana->AccCrear, QKeySequence(Qt::Key_Insert)},
            {ventana->AccCopiar, QKeySequence(Qt::AltModifier | Qt::Key_Insert)},
            {ventana->AccEliminar, QKeySequence(Qt::Key_Delete)},
            {ventana->AccInformes, QKeySequence(Qt::ControlModifier | Qt::Key_P)}};
        for (const auto& [accion, tecla] : esperadas) {
            QVERIFY(menu->actions().contains(accion));
            const QString texto = teclas->Texto_Mostrado(accion);
            QVERIFY2(texto.endsWith(QLatin1Char('\t') + tecla.toString(QKeySequence::NativeText)), qPrintable(texto));
        }
    }

    // Reports of each catalogue, on its sample records as the user has them: the columns take
    // the room their texts need (the page turned or the texts wrapped when they do not fit),
    // so no caption, cell or total is cut.
    void informe_de_modulo_data() {
        QTest::addColumn<int>("modulo");
        QTest::newRow("books") << 0;
        QTest::newRow("magazines") << 1;
        QTest::newRow("movies") << 2;
        QTest::newRow("music") << 3;
    }
    void informe_de_modulo() {
        QFETCH(int, modulo);
        Registrar_Peliculas();
        Registrar_Musica();
        m_principal->Abrir_Modulo(modulo);
        auto* ventana = qobject_cast<TFormModuloLista*>(m_principal->Ventana_Modulo(modulo));
        QVERIFY(ventana && ventana->cxGrid);
        QVERIFY(ventana->Ds->DataSet()->RecordCount() > 0);
        std::shared_ptr<tInforme> informe;
        // The preview is modal: the report is laid out while it is up, as the user pages on.
        Registrar_Previsualizador([&informe](std::shared_ptr<tInforme> I, bool) {
            I->Generar_Todo();
            informe = std::move(I);
        });
        const auto fin = qScopeGuard([] { Registrar_Previsualizador(nullptr); });
        tGrabadorAvisos avisos({true});
        ventana->AccInformes->trigger();
        QVERIFY2(informe, qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        QVERIFY(informe->Paginas() > 0);
        QImage medida(4, 4, QImage::Format_RGB32);
        medida.setDotsPerMeterX(10000);
        medida.setDotsPerMeterY(10000);
        QStringList cortados;
        int textos = 0;
        for (int n = 0; n < informe->Paginas(); ++n) {
            const auto pagina = informe->Pagina(n);
            for (const tElementoInforme& e : pagina->Elementos) {
                if (e.Tipo != tTipoElemento::Texto || (e.Marcas & tElementoInforme::Macros) || e.Texto.isEmpty()) continue;
                ++textos;
                const tFuentePagina& f = pagina->Fuentes.at(e.Fuente);
                if (e.Marcas & tElementoInforme::Ajustar) {
                    int lineas = 0;
                    for (const QString& p : e.Texto.split(QLatin1Char('\n')))
                        lineas += int(Partir_Lineas(p, f, e.Rect.width()).size());
                    if (lineas * Alto_Linea(f) > e.Rect.height() + 1) cortados << e.Texto;
                } else if (QFontMetricsF(Fuente_Qt(f, 254), &medida).horizontalAdvance(e.Texto) > e.Rect.width() &&
                           !(e.Marcas & tElementoInforme::SinRecorte)) {
                    cortados << e.Texto;
                }
            }
        }
        QVERIFY(textos > 0);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    }

    // Files > Printer setup sets the printer up: a dialog so titled whose button says so, not a
    // print job's dialog; with no printer installed the user is told instead.
    void configurar_impresora() {
        QPrinter impresora(QPrinter::HighResolution);
        std::unique_ptr<QPrintDialog> dialogo(Crear_Dialogo_Configurar_Impresora(impresora, m_principal.get()));
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Printer setup"));
        dialogo->show();
        QStringList botones;
        for (QAbstractButton* b : dialogo->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(dialogo.get())) botones << b->text().remove(QLatin1Char('&'));
        dialogo->hide();
        // Set up or leave it: nothing of a print job (print, pages, copies) is offered.
        QVERIFY2(botones.contains(QStringLiteral("OK")) && botones.contains(QStringLiteral("Cancel")), qPrintable(botones.join(", ")));
        for (const QString& b : botones)
            QVERIFY2(!b.startsWith(QLatin1String("Print")) && !b.startsWith(QLatin1String("Options")), qPrintable(botones.join(", ")));
        dialogo.reset();
        QAction* accion = m_principal->Accion(QStringLiteral("AccConfigurarImpresora"));
        QVERIFY(accion && accion->isEnabled());
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            tGrabadorAvisos avisos;
            accion->trigger();
            QCOMPARE(avisos.Textos, QStringList{QStringLiteral("There is no printer installed.")});
            return;
        }
        QString titulo;
        Responder_Modal_De<QPrintDialog>([&titulo](QPrintDialog* d) {
            titulo = d->windowTitle();
            d->reject();
        });
        accion->trigger();
        QCOMPARE(titulo, QStringLiteral("Printer setup"));
    }
};

QTEST_MAIN(tst_ComandosVentanas)
#include "tst_ComandosVentanas.moc"
