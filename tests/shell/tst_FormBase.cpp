// The base form: translation at creation, saved positions, fitting to the monitor, appearance.
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "base/TablaIdioma.h"
#include "shell/UtilSistema.h"
#include "tests/common/CarpetaPrueba.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

// Builds a small dialog with Spanish captions and checks what the base form does to it when it is
// constructed, shown and hidden. Construction translates it from a language table written to a
// temporary folder, showing it fits it to the monitor, restores a saved position and applies the
// appearance, and hiding it writes the position. The tests share the open table, the positions
// file, the option variables and the global appearance, so init() resets the first three and the
// appearance test resets the last. Slots whose names end in _data supply the rows for the test of
// the same name.
class TFormPrueba : public tFormBaseDialogo {
    Q_OBJECT
   public:
    // Children are created and named first and Preparar_Formulario() runs last, because the
    // translation happens inside this constructor and has to find them. The base constructor could
    // not do it, as no child exists yet at that point.
    explicit TFormPrueba(bool Ignorar_Idioma = false, QWidget* parent = nullptr) : tFormBaseDialogo(parent) {
        // The positions file uses this name as its group, giving keys such as FormPrueba/Left. The
        // rows of the language table use TFormPrueba instead, so renaming one does not rename the
        // other.
        setObjectName(QStringLiteral("FormPrueba"));
        // Must be set before Preparar_Formulario(), since the translation is over by the time the
        // constructor returns.
        fIgnorarIdioma = Ignorar_Idioma;
        setWindowTitle(QStringLiteral("Prueba"));
        BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
        BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
        LblNombre = new QLabel(QStringLiteral("Nombre"), this);
        LblNombre->setObjectName(QStringLiteral("LblNombre"));
        CbOrden = new QComboBox(this);
        CbOrden->setObjectName(QStringLiteral("CbOrden"));
        CbOrden->addItems({QStringLiteral("Título"), QStringLiteral("Autor"), QStringLiteral("Año")});
        // A current entry other than the first lets the translation test see that replacing the
        // items keeps the selection: the expected text ends in @1.
        CbOrden->setCurrentIndex(1);
        // The starting point for aspecto_al_mostrar(), which expects 10 while no appearance is
        // applied and 20 afterwards.
        CbOrden->setMaxVisibleItems(10);
        GrpTipo = new QGroupBox(QStringLiteral("Tipo"), this);
        GrpTipo->setObjectName(QStringLiteral("GrpTipo"));
        // The radio buttons have no object names. They are translated through the Items row of
        // their group, one line for each button in the order they are created here.
        new QRadioButton(QStringLiteral("Libro"), GrpTipo);
        new QRadioButton(QStringLiteral("Revista"), GrpTipo);
        AccNuevo = new QAction(QStringLiteral("&Nuevo"), this);
        AccNuevo->setObjectName(QStringLiteral("AccNuevo"));
        MenuFicheros = new QMenu(QStringLiteral("&Ficheros"), this);
        MenuFicheros->setObjectName(QStringLiteral("MenuFicheros"));
        Pestanas = new QTabWidget(this);
        Pestanas->setObjectName(QStringLiteral("Pestanas"));
        Pestanas->addTab(new QWidget, QStringLiteral("General"));
        Pestanas->addTab(new QWidget, QStringLiteral("Notas"));
        EdTitulo = new QLineEdit(this);
        EdTitulo->setObjectName(QStringLiteral("EdTitulo"));
        resize(500, 300);
        Preparar_Formulario();
    }
    QPushButton* BtnAceptar;
    QLabel* LblNombre;
    QComboBox* CbOrden;
    QGroupBox* GrpTipo;
    QAction* AccNuevo;
    QMenu* MenuFicheros;
    QTabWidget* Pestanas;
    QLineEdit* EdTitulo;
    // Counts the calls of the FormShow() hook, so a test can tell that one show() runs it exactly
    // once.
    int iMostrado = 0;

   protected:
    void FormShow() override { ++iMostrado; }
};

// A window whose own show or close work fails, as a real window's can (a table that will not
// open, settings that cannot be written).
class TFormQueFalla : public tFormBaseDialogo {
   public:
    // The two flags are separate so that a test can make one hook fail while the other finishes
    // normally.
    bool Falla_Al_Mostrar = false;
    bool Falla_Al_Cerrar = false;

   protected:
    void FormShow() override {
        if (Falla_Al_Mostrar) throw std::runtime_error("the window cannot be shown");
    }
    void FormClose() override {
        if (Falla_Al_Cerrar) throw std::runtime_error("the window's settings cannot be written");
    }
};

namespace {
// Builds one row of the language table. Passing std::nullopt as Texto gives a row with a null
// translation, which is not the same as an empty text: the null one is reported as a warning and
// leaves the component as it was.
tFilaIdioma Fila(const char* Form, const char* Control, const char* Campo, std::optional<QString> Texto) {
    tFilaIdioma f;
    f.sForm = QString::fromLatin1(Form);
    f.sControl = QString::fromLatin1(Control);
    f.sCampo = QString::fromLatin1(Campo);
    f.sTraduccion = std::move(Texto);
    return f;
}
}  // namespace

class tst_FormBase : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Collects the texts of the language warnings. It is emptied before each test, so a test can
    // compare the whole list and notice an extra warning as well as a missing one.
    QStringList m_avisos;
    // Usar_Posiciones_Guardadas() receives the addresses of this and the next three fields, so
    // they are members that outlive the forms. A test can change the option after init() has run
    // and the forms still see the new value.
    tFlag m_recordar = 1;
    tFlag m_parametros = 1;
    tEntero m_ejecuciones;
    int m_usuario = 0;

    void Tabla_Prueba() {
        const QString ruta = m_tmp.filePath(QStringLiteral("prueba_eng.dat"));
        // The order of the rows is part of the test. The unknown component NoExiste and the null
        // hint stand before rows that must still be applied, so stopping at either would leave
        // later captions in Spanish. The TFormOtra row comes last and names the same BtnAceptar:
        // if rows were not filtered by form, it would replace "&Accept" with "Other window".
        Escribir_Tabla_Idioma(
            ruta,
            {Fila("TFormPrueba", "BtnAceptar", "Caption", QStringLiteral("&Accept")),
             Fila("TFormPrueba", "BtnAceptar", "Hint", QStringLiteral("Accept|Accepts the changes")),
             Fila("TFormPrueba", "NoExiste", "Caption", QStringLiteral("Ignored")),
             Fila("TFormPrueba", "LblNombre", "Caption", QStringLiteral("Name")),
             Fila("TFormPrueba", "LblNombre", "Hint", std::nullopt),
             Fila("TFormPrueba", "CbOrden", "Items", QStringLiteral("Title\nAuthor\nYear")),
             Fila("TFormPrueba", "GrpTipo", "Caption", QStringLiteral("Kind")),
             Fila("TFormPrueba", "GrpTipo", "Items", QStringLiteral("Book\nMagazine")),
             Fila("TFormPrueba", "AccNuevo", "Caption", QStringLiteral("&New")),
             Fila("TFormPrueba", "AccNuevo", "Hint", QStringLiteral("New record")),
             Fila("TFormPrueba", "MenuFicheros", "Caption", QStringLiteral("&Files")),
             Fila("TFormPrueba", "Pestanas", "Items", QStringLiteral("General\nNotes")),
             Fila("TFormPrueba", "EdTitulo", "Unknown", QStringLiteral("x")),
             Fila("TFormPrueba", "", "FormCaption", QStringLiteral("Test")),
             Fila("TFormOtra", "BtnAceptar", "Caption", QStringLiteral("Other window"))});
        Abrir_Tabla_Idioma(ruta);
    }

   private Q_SLOTS:
    void initTestCase() {
        // Moves the standard locations to Qt's test folders, so it comes before the calls that may
        // look up a path. The user's own settings are not touched through them.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());
        Usar_Carpeta_Programa_Prueba(m_tmp.path());
        // Installed before the table is opened, so that warnings go to the list from the start.
        Usar_Aviso_Idioma([this](const QString& t) { m_avisos << t; });
        m_ejecuciones = 1;
        Tabla_Prueba();
    }
    // Qt Test calls this before each test function and again before each data row, so the rows do
    // not inherit state from one another.
    void init() {
        m_avisos.clear();
        m_recordar = 1;
        // Registered again each time because one row of sin_posicion_guardada() switches saved
        // positions off.
        Usar_Posiciones_Guardadas(true, &m_recordar, &m_parametros, &m_ejecuciones, &m_usuario);
        // Without this a form would start at the bounds left by an earlier test, and the checks
        // that no group was written could find an old one.
        QFile::remove(Fichero_Posiciones());
        // tabla_cerrada_avisa_y_para() closes the table; the next test gets it back here.
        if (!Tabla_Idioma_Abierta()) Tabla_Prueba();
    }

    // The component column is a key for traduccion(), not always an object name: a suffix such as
    // .toolTip or .items picks the property to read. Lists are joined with a bar, and the combo
    // adds @ and its current index.
    void traduccion_data() {
        QTest::addColumn<QString>("componente");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("button caption") << "BtnAceptar" << "&Accept";
        QTest::newRow("button hint short part") << "BtnAceptar.toolTip" << "Accept";
        QTest::newRow("button hint long part") << "BtnAceptar.statusTip" << "Accepts the changes";
        QTest::newRow("label after the unknown component") << "LblNombre" << "Name";
        QTest::newRow("label hint untouched by the null row") << "LblNombre.toolTip" << "";
        QTest::newRow("combo items, current kept") << "CbOrden" << "Title|Author|Year@1";
        QTest::newRow("group after the null row") << "GrpTipo" << "Kind";
        QTest::newRow("radio items") << "GrpTipo.items" << "Book|Magazine";
        QTest::newRow("action") << "AccNuevo" << "&New";
        QTest::newRow("action hint") << "AccNuevo.toolTip" << "New record";
        QTest::newRow("menu") << "MenuFicheros" << "&Files";
        QTest::newRow("tabs") << "Pestanas" << "General|Notes";
        QTest::newRow("unknown key ignored") << "EdTitulo" << "";
        QTest::newRow("form caption") << "FormCaption" << "Test";
    }
    // Each row builds its own form, hence exactly one warning per row. A key with no branch below
    // leaves the result empty, so a new data row needs a branch of its own.
    void traduccion() {
        QFETCH(QString, componente);
        QFETCH(QString, esperado);
        TFormPrueba f;
        QVERIFY(f.Traducido());
        QString real;
        if (componente == "BtnAceptar") real = f.BtnAceptar->text();
        else if (componente == "BtnAceptar.toolTip") real = f.BtnAceptar->toolTip();
        else if (componente == "BtnAceptar.statusTip") real = f.BtnAceptar->statusTip();
        else if (componente == "LblNombre") real = f.LblNombre->text();
        else if (componente == "LblNombre.toolTip") real = f.LblNombre->toolTip();
        else if (componente == "CbOrden") {
            QStringList items;
            for (int i = 0; i < f.CbOrden->count(); ++i) items << f.CbOrden->itemText(i);
            // With three translated items and the second one current this gives
            // "Title|Author|Year@1".
            real = items.join('|') + '@' + QString::number(f.CbOrden->currentIndex());
        } else if (componente == "GrpTipo") real = f.GrpTipo->title();
        else if (componente == "GrpTipo.items") {
            QStringList items;
            // findChildren() returns the buttons in creation order, which makes the joined text
            // predictable.
            for (QRadioButton* b : f.GrpTipo->findChildren<QRadioButton*>()) items << b->text();
            real = items.join('|');
        } else if (componente == "AccNuevo") real = f.AccNuevo->text();
        else if (componente == "AccNuevo.toolTip") real = f.AccNuevo->toolTip();
        else if (componente == "MenuFicheros") real = f.MenuFicheros->title();
        else if (componente == "Pestanas") real = f.Pestanas->tabText(0) + '|' + f.Pestanas->tabText(1);
        else if (componente == "EdTitulo") real = f.EdTitulo->text();
        else if (componente == "FormCaption") real = f.windowTitle();
        QCOMPARE(real, esperado);
        // The null row warned once and the rows after it were still applied.
        QCOMPARE(m_avisos, QStringList{QStringLiteral("Campo LblNombre.Hint no traducido")});
    }

    // The constructor has already translated the form, so a second Leer_Idioma() must do nothing.
    // If it went through the rows again, the label would turn from "changed" back to "Name".
    void traducida_una_vez() {
        TFormPrueba f;
        f.LblNombre->setText(QStringLiteral("changed"));
        Leer_Idioma(&f);
        QCOMPARE(f.LblNombre->text(), QStringLiteral("changed"));
    }

    // The form has many components to translate, yet one warning is expected: a closed table ends
    // the translation at once and the design captions stay.
    void tabla_cerrada_avisa_y_para() {
        Cerrar_Tabla_Idioma();
        TFormPrueba f;
        QCOMPARE(f.BtnAceptar->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(m_avisos.size(), 1);
        QVERIFY(m_avisos[0].contains(QStringLiteral("base de datos de idioma cerrada")));
    }

    void ignorar_idioma() {
        TFormPrueba f(true);
        QCOMPARE(f.BtnAceptar->text(), QStringLiteral("&Aceptar"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Prueba"));
        // An empty list also shows that the rows were not processed, because the null hint of
        // LblNombre would have added a warning.
        QVERIFY(m_avisos.isEmpty());
    }

    // Writing and applying are judged separately. All four rows expect the bounds in the file; a
    // left or top of 0, or the option being off, only keeps them from being applied at the next
    // show.
    void posicion_guardada_data() {
        QTest::addColumn<QRect>("limites");
        QTest::addColumn<bool>("recordar");
        QTest::addColumn<bool>("aplicada");
        QTest::newRow("round trip") << QRect(100, 120, 450, 280) << true << true;
        QTest::newRow("left edge: bounds ignored") << QRect(0, 120, 450, 280) << true << false;
        QTest::newRow("top edge: bounds ignored") << QRect(100, 0, 450, 280) << true << false;
        QTest::newRow("option off: written, not applied") << QRect(100, 120, 450, 280) << false << false;
    }
    void posicion_guardada() {
        QFETCH(QRect, limites);
        QFETCH(bool, recordar);
        QFETCH(bool, aplicada);
        // Takes effect although init() has already run, because the base form reads the option
        // through the address it was given.
        m_recordar = recordar ? 1 : 0;
        {
            TFormPrueba f;
            // Shown before it is placed: the first show does its own fitting and restoring, which
            // could otherwise change the bounds under test.
            f.show();
            // The client area is what is kept: the frame is the window manager's.
            Colocar_Ventana(&f, limites);
            QCOMPARE(f.geometry(), limites);
            // Hiding is what writes the position, so the second form below can read it.
            f.hide();
        }
        QSettings ini(Fichero_Posiciones(), QSettings::IniFormat);
        QVERIFY(ini.childGroups().contains(QStringLiteral("FormPrueba")));
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Left")).toInt(), limites.left());
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Top")).toInt(), limites.top());
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Width")).toInt(), limites.width());
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Height")).toInt(), limites.height());
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Maximized")).toBool(), false);
        TFormPrueba g;
        // Differs from the bounds in all the data rows, so the final geometry tells whether the
        // saved position or the design won.
        const QRect diseno(30, 40, 500, 300);
        g.setGeometry(diseno);
        g.show();
        if (aplicada)
            QCOMPARE(g.geometry(), limites);
        else
            QCOMPARE(g.geometry(), diseno);
        QCOMPARE(g.iMostrado, 1);
        QVERIFY(g.Mostrado_Una_Vez());
    }

    // The failure reaches the error reporter; it never unwinds through Qt's show or hide, which
    // still finish.
    void trabajo_propio_que_falla_data() {
        QTest::addColumn<bool>("al_mostrar");
        QTest::addColumn<QString>("error");
        QTest::newRow("show") << true << QStringLiteral("the window cannot be shown");
        QTest::newRow("close") << false << QStringLiteral("the window's settings cannot be written");
    }
    void trabajo_propio_que_falla() {
        QFETCH(bool, al_mostrar);
        QFETCH(QString, error);
        QStringList errores;
        tExcepcion& reportero = Control_Excepciones();
        // The reporter does not belong to this test, so its present filter is kept and put back
        // afterwards.
        const tFiltroExcepcion antes = reportero.Filtro;
        // Returning true marks the exception as handled here; its text is all the test needs.
        reportero.Filtro = [&errores](const std::exception& e) {
            errores << QString::fromUtf8(e.what());
            return true;
        };
        bool escapada = false;
        {
            TFormQueFalla f;
            f.Falla_Al_Mostrar = al_mostrar;
            // Exactly one hook fails in each row, and both show() and hide() are called in either
            // case, so the list must end with a single error.
            f.Falla_Al_Cerrar = !al_mostrar;
            try {
                f.show();
                f.hide();
            } catch (...) {
                escapada = true;
            }
            // Checks that hide() completed even when FormClose() threw during it.
            QVERIFY(f.isHidden());
        }
        reportero.Filtro = antes;
        QVERIFY(!escapada);
        QCOMPARE(errores, QStringList{error});
    }

    // The first hide writes the normal bounds. The second happens while the window is maximised
    // and must change only the Maximized key, so Left is still 100 and Width 450, and the window
    // has a normal size to return to.
    void maximizada_solo_escribe_maximized() {
        {
            TFormPrueba f;
            f.show();
            Colocar_Ventana(&f, QRect(100, 120, 450, 280));
            f.hide();
            f.show();
            // Maximised after the show hook applied the saved (normal) state.
            f.setWindowState(Qt::WindowMaximized);
            f.hide();
        }
        QSettings ini(Fichero_Posiciones(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Maximized")).toBool(), true);
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Left")).toInt(), 100);
        QCOMPARE(ini.value(QStringLiteral("FormPrueba/Width")).toInt(), 450);
    }

    // The number selects the setup in sin_posicion_guardada(); each of the four alone must be
    // enough to keep the position from being written.
    void sin_posicion_guardada_data() {
        QTest::addColumn<int>("caso");
        QTest::newRow("fixed dialog centred on the screen") << 0;
        QTest::newRow("switched off for the window") << 1;
        QTest::newRow("docked in another window") << 2;
        QTest::newRow("saved positions not enabled") << 3;
    }
    void sin_posicion_guardada() {
        QFETCH(int, caso);
        // Declared before the form on purpose. Locals are destroyed in reverse order, so the form
        // leaves its parent first; the other way round the parent would delete a child that lives
        // on the stack.
        QWidget anfitrion;
        TFormPrueba f(false, caso == 2 ? &anfitrion : nullptr);
        if (caso == 0) {
            f.fCentradoPantalla = true;
            // Centring alone does not stop the saving; it takes the fixed size as well.
            // centrada_redimensionable_si_se_guarda() covers the resizable form.
            f.setFixedSize(500, 300);
        }
        if (caso == 1) f.fSinPosicionGuardada = true;
        // Drops the dialog's window flag, so the form becomes an ordinary child inside its host.
        if (caso == 2) f.setWindowFlags(Qt::Widget);
        if (caso == 3) Usar_Posiciones_Guardadas(false, &m_recordar, &m_parametros, &m_ejecuciones, &m_usuario);
        anfitrion.show();
        f.setGeometry(100, 120, 500, 300);
        f.show();
        f.hide();
        // The file may be missing altogether, since init() removed it, or exist without this
        // form's group. Either one means nothing was saved.
        QVERIFY(!QFileInfo::exists(Fichero_Posiciones()) ||
                !QSettings(Fichero_Posiciones(), QSettings::IniFormat).childGroups().contains("FormPrueba"));
    }

    void centrada_redimensionable_si_se_guarda() {
        TFormPrueba f;
        f.fCentradoPantalla = true;
        f.setGeometry(100, 120, 500, 300);
        f.show();
        f.hide();
        QVERIFY(QSettings(Fichero_Posiciones(), QSettings::IniFormat).childGroups().contains("FormPrueba"));
    }

    // The rows cover two rules. On the 640 wide monitor a window that is too large shrinks to 75 %
    // on both sides, keeping its proportions, and the main window is exempt. On the wider one each
    // side is judged by itself, and the main window is included.
    void ajuste_monitor_data() {
        QTest::addColumn<QSize>("ventana");
        QTest::addColumn<QSize>("monitor");
        QTest::addColumn<bool>("principal");
        QTest::addColumn<QSize>("esperado");
        QTest::newRow("800 wide on 640: 75 %") << QSize(800, 400) << QSize(640, 480) << false << QSize(600, 300);
        QTest::newRow("main window left alone on 640") << QSize(800, 400) << QSize(640, 480) << true << QSize(800, 400);
        // The width of 600 fits in 640, but the height of 600 exceeds 480, and one side is enough
        // to shrink both: 600 x 0.75 = 450.
        QTest::newRow("higher side decides") << QSize(600, 600) << QSize(640, 480) << false << QSize(450, 450);
        QTest::newRow("fits on 640") << QSize(600, 400) << QSize(640, 480) << false << QSize(600, 400);
        // Only the width is too large: 90 % of 1024 is 921.6, rounded to 922. The height of 500
        // stays as it is.
        QTest::newRow("wide monitor: 90 % of the larger side") << QSize(1100, 500) << QSize(1024, 768) << false
                                                               << QSize(922, 500);
        // Both sides are too large, so each takes 90 % of the monitor: 922, and 691 from 768 x 0.9
        // = 691.2.
        QTest::newRow("wide monitor: both sides") << QSize(1100, 800) << QSize(1024, 768) << true << QSize(922, 691);
        // The 90 % is the size given to a side that does not fit, not the limit it is tested
        // against: 1000 and 700 are above 922 and 691 but within 1024 and 768, so they stay.
        QTest::newRow("wide monitor: fits") << QSize(1000, 700) << QSize(1024, 768) << false << QSize(1000, 700);
    }
    void ajuste_monitor() {
        QFETCH(QSize, ventana);
        QFETCH(QSize, monitor);
        QFETCH(bool, principal);
        QFETCH(QSize, esperado);
        QCOMPARE(Ajustar_Tamanio_Monitor(ventana, monitor, principal), esperado);
    }

    void ventana_reescalada_en_640() {
        TFormPrueba f;
        f.resize(800, 400);
        // The monitor is passed as a rectangle, so the result does not depend on the screen the
        // test runs on.
        Ajustar_Ventana_Monitor(&f, QRect(0, 0, 640, 480));
        QCOMPARE(f.size(), QSize(600, 300));
        TFormPrueba fija;
        // A fixed size sets the minimum and maximum to 800 x 400, so a plain resize would be held
        // at that size. The fitting has to move the limits too.
        fija.setFixedSize(800, 400);
        Ajustar_Ventana_Monitor(&fija, QRect(0, 0, 640, 480));
        QCOMPARE(fija.size(), QSize(600, 300));
    }

    // The fitting to the monitor is the first show's: a window sized after its constructor is
    // judged by the size it appears with, and a saved position, put back after the fitting,
    // keeps its own size.
    void ajuste_monitor_al_mostrar_data() {
        QTest::addColumn<QSize>("tamanio");   // set after the constructor
        QTest::addColumn<QRect>("guardada");  // a saved position, or none
        QTest::addColumn<bool>("ajustada");   // brought inside the monitor (else kept as set)
        // Taken from the real screen, because show() fits to that one. On a 1024 x 768 screen the
        // first row would ask for 1324 x 968.
        const QSize monitor = QGuiApplication::primaryScreen()->geometry().size();
        QTest::newRow("larger than the monitor: brought inside")
            << QSize(monitor.width() + 300, monitor.height() + 200) << QRect() << true;
        QTest::newRow("fits: kept") << QSize(monitor.width() - 100, monitor.height() - 100) << QRect() << false;
        QTest::newRow("saved small, sized large: the saved size")
            << QSize(monitor.width() + 300, monitor.height() + 200) << QRect(100, 120, 450, 280) << false;
    }
    void ajuste_monitor_al_mostrar() {
        QFETCH(QSize, tamanio);
        QFETCH(QRect, guardada);
        QFETCH(bool, ajustada);
        // An invalid rectangle stands for no saved position. Otherwise a first form is shown,
        // placed and hidden just to write one.
        if (guardada.isValid()) {
            TFormPrueba f;
            f.show();
            Colocar_Ventana(&f, guardada);
            f.hide();
        }
        TFormPrueba g;
        g.resize(tamanio);
        // The size is still untouched here, which proves that the fitting waits for the show and
        // does not happen on resize.
        QCOMPARE(g.size(), tamanio);
        g.show();
        const QSize monitor = QGuiApplication::primaryScreen()->geometry().size();
        // The saved position is checked first because it wins over the fitting, even when the
        // window was sized larger than the monitor.
        if (guardada.isValid())
            QCOMPARE(g.geometry(), guardada);
        else if (ajustada)
            QCOMPARE(g.size(), Ajustar_Tamanio_Monitor(tamanio, monitor, false));
        else
            QCOMPARE(g.size(), tamanio);
        QVERIFY(g.width() <= monitor.width() && g.height() <= monitor.height());
    }

    // The widths sit on both sides of each step: up to 799 gives 15 rows, 800 to 1024 gives 20,
    // and from 1025 on 25.
    void filas_desplegables_data() {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("filas");
        QTest::newRow("640") << 640 << 15;
        QTest::newRow("799") << 799 << 15;
        QTest::newRow("800") << 800 << 20;
        QTest::newRow("1024") << 1024 << 20;
        QTest::newRow("1025") << 1025 << 25;
        QTest::newRow("1280") << 1280 << 25;
    }
    void filas_desplegables() {
        QFETCH(int, ancho);
        QFETCH(int, filas);
        QCOMPARE(Filas_Desplegables(ancho), filas);
    }

    // The result is the larger of the two numbers, except that 7 rows or fewer are ignored: a
    // combo with 5 stays at 5 although 7 is more.
    void filas_combo_data() {
        QTest::addColumn<int>("actuales");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("resultado");
        QTest::newRow("raised") << 10 << 20 << 20;
        QTest::newRow("designed with more keeps them") << 30 << 25 << 30;
        QTest::newRow("7 or fewer rows change nothing") << 5 << 7 << 5;
        QTest::newRow("appearance not applied") << 5 << 0 << 5;
    }
    void filas_combo() {
        QFETCH(int, actuales);
        QFETCH(int, filas);
        QFETCH(int, resultado);
        QCOMPARE(Filas_Combo(actuales, filas), resultado);
    }

    void aspecto_al_mostrar() {
        // The appearance is global, so the test begins from the defaults and returns to them at
        // the end; otherwise forms in later tests would be shown with these fonts and row counts.
        Aspecto_Por_Defecto();
        {
            // Before the configuration is applied windows keep their design.
            TFormPrueba f;
            f.show();
            QCOMPARE(f.CbOrden->maxVisibleItems(), 10);
            QVERIFY(!f.EdTitulo->font().bold());
        }
        trInfoFuente normal = Crear_Info_Fuente(QStringLiteral("DejaVu Sans"), 9, 0, 0, 0);
        // The colour has red in its lowest byte, so 0x0000FF is red and not blue, as the palette
        // check below confirms.
        trInfoFuente edicion = Crear_Info_Fuente(QStringLiteral("DejaVu Sans"), 10, fsNegrita, 0x0000FF, 0);
        Usar_Aspecto(normal, edicion, normal, normal, normal, normal, 0xFFFFFF, true);
        // A width of 1024 gives 20 rows, more than the 10 the combo was designed with, so the
        // combo is raised to 20.
        Aspecto_FormBase.iFilasDesplegables = Filas_Desplegables(1024);
        TFormPrueba f;
        f.show();
        QCOMPARE(f.CbOrden->maxVisibleItems(), 20);
        QVERIFY(f.EdTitulo->font().bold());
        QCOMPARE(f.EdTitulo->font().pointSize(), 10);
        QCOMPARE(f.EdTitulo->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(f.font().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(f.LblNombre->font().family(), QStringLiteral("DejaVu Sans"));
        Aspecto_Por_Defecto();
    }

    void estilos_columna_reutilizados() {
        tEstilosColumnas estilos;
        // The columns are told apart by address; the integers exist only to provide two different
        // ones.
        int columna_a = 0, columna_b = 0;
        QFont contenido(QStringLiteral("Arial"), 8);
        const tEstiloColumna* primero = &estilos.Estilo_Marcado(&columna_a, contenido, Qt::black);
        for (int mostrar = 0; mostrar < 5; ++mostrar) {
            const tEstiloColumna& e = estilos.Estilo_Marcado(&columna_a, contenido, Qt::black);
            // Comparing addresses shows that the same style object is handed out again and not an
            // equal copy, so repeated shows do not pile up styles.
            QCOMPARE(&e, primero);
            QVERIFY(e.Fuente.bold());
        }
        QCOMPARE(estilos.Numero_Estilos(), 1);
        contenido.setPointSize(11);
        // A changed font must reach the existing style of the column. The count of 2 after the
        // second column is added shows that this call created no extra one.
        QCOMPARE(estilos.Estilo_Marcado(&columna_a, contenido, Qt::black).Fuente.pointSize(), 11);
        estilos.Estilo_Marcado(&columna_b, contenido, Qt::black);
        QCOMPARE(estilos.Numero_Estilos(), 2);
    }
};

// Creates the application object that widgets need and runs the slots. The .moc include after it
// is required because classes with Q_OBJECT are defined in a source file.
QTEST_MAIN(tst_FormBase)
#include "tst_FormBase.moc"
