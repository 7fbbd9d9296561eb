// Titles by mode, the appearance settings, information panels, page menus, telephone dialling
// and the delete confirmation.
#include "shell/AspectoFormBase.h"
#include "base/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "base/InfoFuente.h"
#include "base/UsuarioActual.h"
#include "base/UtilFicheros.h"
#include "base/Version.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/GuionModal.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// Each test drives one group of shared shell helpers, starting from a fresh program folder and a
// cleared session that init() sets up. Telephone addresses go to a handler registered for the
// whole run, so nothing is dialled and the tests read the result in urls. Opciones and
// Aspecto_FormBase are globals that init() does not reset itself, so a test writes the settings it
// depends on before it calls the helper. Where a message or question box may appear, a tGuionModal
// is created first and its Avisos list holds what was shown.
class tst_Comun : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> carpeta;

   public Q_SLOTS:
    // Qt finds this by the name given to setUrlHandler, so it must stay a slot taking a QUrl.
    // Renaming it alone still compiles, but the addresses would no longer arrive.
    void Recibir_Url(const QUrl& Url) { urls << Url; }

   public:
    QList<QUrl> urls;

   private Q_SLOTS:
    void initTestCase() {
        // Test mode points QStandardPaths at separate locations, which keeps the run away from the
        // user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        QDesktopServices::setUrlHandler(QStringLiteral("tel"), this, "Recibir_Url");
    }
    // The handler refers to this object, so it is removed before the object goes away.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("tel")); }
    void init() {
        // Assigning the new folder destroys the previous QTemporaryDir and its contents, so a
        // ".mu" file written by one row of titulos cannot turn the next row into multi-user mode.
        carpeta = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(carpeta->isValid());
        Servidor_Conectado = false;
        Nombre_Usuario_Actual.clear();
        urls.clear();
    }

    void titulos_data() {
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<bool>("conectado_servidor");
        QTest::addColumn<QString>("modo_true");
        QTest::addColumn<QString>("modo_false");
        QTest::addColumn<QString>("version_true");
        QTest::addColumn<QString>("version_false");
        // Expected texts are built from the current title and version, so a version change needs
        // no edit here. With true the multi-user title gets " Multiuser"; with false it gets the
        // user in brackets, and only while connected.
        const QString t = Titulo_Programa();
        const QString v = Texto_Version();
        QTest::newRow("monousuario") << false << false << false << t << t << t + " " + v << t + " " + v;
        // A stale session flag means nothing without the marker file.
        QTest::newRow("monousuario con sesion") << false << true << false << t << t << t + " " + v << t + " " + v;
        QTest::newRow("multiusuario sin conectar") << true << false << false << t + " Multiuser" << t
                                                   << t + " Multiuser " + v << t + " " + v;
        QTest::newRow("multiusuario conectado") << true << true << true << t + " Multiuser" << t + " [ana]"
                                                << t + " Multiuser " + v << t + " " + v + " [ana]";
    }
    void titulos() {
        QFETCH(bool, multiusuario);
        QFETCH(bool, conectado);
        QFETCH(bool, conectado_servidor);
        QFETCH(QString, modo_true);
        QFETCH(QString, modo_false);
        QFETCH(QString, version_true);
        QFETCH(QString, version_false);
        if (multiusuario) {
            // The mere presence of this file in the program folder selects multi-user mode; it is
            // left empty. It closes at the end of the block, before the titles are asked for.
            QFile marca(Fichero_Programa(QStringLiteral(".mu"), false));
            QVERIFY(marca.open(QIODevice::WriteOnly));
        }
        Servidor_Conectado = conectado;
        // The name is set in every row, so a title without "[ana]" shows that the name was held
        // back for lack of a connection, not because it was empty.
        Nombre_Usuario_Actual = QStringLiteral("ana");
        QCOMPARE(Conectado_Servidor(), conectado_servidor);
        QCOMPARE(Titulo_Programa_Modo(true), modo_true);
        QCOMPARE(Titulo_Programa_Modo(false), modo_false);
        QCOMPARE(Titulo_Version_Modo(true), version_true);
        QCOMPARE(Titulo_Version_Modo(false), version_false);
        // A failed comparison returns before this line; init() clears the flag for the next row in
        // any case.
        Servidor_Conectado = false;
    }

    void aplicar_opciones_aspecto() {
        // Aspecto_FormBase is global, so it goes back to its defaults first; otherwise an earlier
        // activation could hide that Aplicar_Opciones_Aspecto() did nothing.
        Aspecto_Por_Defecto();
        QVERIFY(!Aspecto_FormBase.fAspectoActivo);
        // Every font gets its own name and size, so two settings copied to each other's place
        // would show up below.
        Asignar_Info_Fuente(Opciones.fuGeneral, QStringLiteral("Tahoma"), 11, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuCabeceraGrids, QStringLiteral("Verdana"), 12, fsNegrita, 0, 1);
        Asignar_Info_Fuente(Opciones.fuGrids, QStringLiteral("Courier"), 13, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuEdicion, QStringLiteral("Georgia"), 14, fsCursiva, 0, 1);
        Asignar_Info_Fuente(Opciones.fuImpresion, QStringLiteral("Times"), 15, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuMemosImpresion, QStringLiteral("Garamond"), 16, 0, 0, 1);
        Opciones.cGrids = 0x112233;
        Opciones.fResaltarTexto = 0;
        Opciones.fBarrasMultilinea = 0;
        Aplicar_Opciones_Aspecto();
        const tAspectoFormBase& a = Aspecto_FormBase;
        QVERIFY(a.fAspectoActivo);
        // The general font of the options arrives under another name, fuFormularios; the other
        // fonts checked here keep theirs.
        QCOMPARE(a.fuFormularios.Nombre.Texto(), QStringLiteral("Tahoma"));
        QCOMPARE(a.fuCabeceraGrids.Nombre.Texto(), QStringLiteral("Verdana"));
        QCOMPARE(a.fuGrids.Nombre.Texto(), QStringLiteral("Courier"));
        QCOMPARE(a.fuEdicion.Nombre.Texto(), QStringLiteral("Georgia"));
        QCOMPARE(int(a.fuEdicion.Estilo), int(fsCursiva));
        QCOMPARE(a.fuImpresion.Nombre.Texto(), QStringLiteral("Times"));
        QCOMPARE(int(a.fuMemosImpresion.Tamanio), 16);
        QCOMPARE(a.cGrids, 0x112233u);
        QVERIFY(!a.fBarrasMultilinea);
        // Bold marking follows the option by reference, also when it changes later.
        QVERIFY(!Resaltar_Texto());
        // Aplicar_Opciones_Aspecto() is deliberately not called again: the changed option alone
        // must alter the answer.
        Opciones.fResaltarTexto = 1;
        QVERIFY(Resaltar_Texto());
        QCOMPARE(a.iFilasDesplegables, Filas_Desplegables_Monitor());
    }

    void paneles_info() {
        Asignar_Info_Fuente(Opciones.fuCamposInfo, QStringLiteral("Verdana"), 12, fsNegrita, 0x800000, 1);
        Opciones.cCamposInfo = 0xE1FFFF;
        QTabWidget pc;
        pc.setObjectName(QStringLiteral("PCINFO"));  // the name is compared without regard to case
        auto* pagina = new QWidget;
        QPixmap dibujo(8, 8);
        dibujo.fill(Qt::red);
        // This icon is not a page mark. It must be gone after the preparation, while the mark set
        // on the second page must survive it.
        pc.addTab(pagina, QIcon(dibujo), QStringLiteral("x"));
        auto* notas = new QWidget;
        pc.addTab(notas, QStringLiteral("y"));
        // The page with data for the shown record carries its mark.
        Marcar_Pestana(&pc, notas, true);
        auto* edit = new QLineEdit(QStringLiteral("titulo"), pagina);
        auto* memo = new QPlainTextEdit(pagina);
        auto* grupo = new QGroupBox(pagina);
        // Nested one level deeper than the other editors, so it is only reached if the preparation
        // descends into containers.
        auto* rico = new QTextEdit(grupo);
        new QLabel(grupo);  // keeps the group a container
        // Two plain QLabels are compared: this one, with an object name, must take the information
        // font and background, while the unnamed caption below keeps its own font.
        auto* panel = new QLabel(QStringLiteral("valor"), pagina);
        panel->setObjectName(QStringLiteral("PanelValor"));
        auto* etiqueta = new QLabel(QStringLiteral("Title:"), pagina);
        QMenu menu;
        // Tab captions come from the menu entries in order. The shortcut mark is dropped,
        // "&General" giving "General", but "&&" stays doubled because a tab caption also reads a
        // single ampersand as a shortcut.
        menu.addAction(QStringLiteral("&General"));
        menu.addAction(QStringLiteral("Notes && &links"));

        Preparar_Paneles_Info(&pc, &menu);
        const QColor fondo = Color_De_Windows(0xE1FFFF);
        const QColor texto = Color_De_Windows(0x800000);
        for (QWidget* w : QList<QWidget*>{edit, memo, rico}) {
            // ClickFocus leaves the text reachable with the mouse for copying while the Tab key
            // passes over it.
            QCOMPARE(w->focusPolicy(), Qt::ClickFocus);
            QCOMPARE(w->font().family(), QStringLiteral("Verdana"));
            QVERIFY(w->font().bold());
            QCOMPARE(w->palette().color(QPalette::Base), fondo);
            QCOMPARE(w->palette().color(QPalette::Text), texto);
        }
        QVERIFY(edit->isReadOnly());
        QVERIFY(memo->isReadOnly());
        QVERIFY(rico->isReadOnly());
        QCOMPARE(panel->palette().color(QPalette::Window), fondo);
        QCOMPARE(panel->font().family(), QStringLiteral("Verdana"));
        QVERIFY(etiqueta->font().family() != QStringLiteral("Verdana"));  // captions stay as they are
        QCOMPARE(pc.tabText(0), QStringLiteral("General"));
        QCOMPARE(pc.tabText(1), QStringLiteral("Notes && links"));
        QVERIFY(pc.tabIcon(0).isNull());
        QVERIFY(!pc.tabIcon(1).isNull());
        QVERIFY(Pestana_Marcada(&pc, 1));

        // An edit box selects its whole text when it gets the focus.
        pc.show();
        // Keyboard focus takes effect only in a window that is on screen, so the wait comes before
        // setFocus().
        QVERIFY(QTest::qWaitForWindowExposed(&pc));
        edit->setFocus();
        // Polls instead of comparing once, because focus and selection may arrive through the
        // event loop.
        QTRY_COMPARE(edit->selectedText(), QStringLiteral("titulo"));
    }

    void menu_pagina_activa_data() {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("marcado");
        QTest::newRow("primera") << 0 << 0;
        // The menu built below holds A, a separator, B and C at positions 0 to 3. Page 1 falls on
        // the separator, so the mark moves on to position 2, the same entry page 2 marks.
        QTest::newRow("separador en su lugar marca la siguiente") << 1 << 2;
        QTest::newRow("tercera") << 2 << 2;
        QTest::newRow("ultima") << 3 << 3;
    }
    void menu_pagina_activa() {
        QFETCH(int, pagina);
        QFETCH(int, marcado);
        QTabWidget pc;
        for (int i = 0; i < 4; ++i) pc.addTab(new QWidget, QString::number(i));
        QMenu menu, sub;
        QAction* a0 = menu.addAction(QStringLiteral("A"));
        menu.addSeparator();
        // B and C are not made checkable here, so finding one checked proves that the function
        // makes the entry checkable itself.
        menu.addAction(QStringLiteral("B"));
        menu.addAction(QStringLiteral("C"));
        a0->setCheckable(true);
        a0->setChecked(true);  // the previous page's mark goes
        // The submenu has no separator, yet it must follow the position found in the main menu:
        // page 1 marks its entry 2, not 1.
        for (int i = 0; i < 4; ++i) sub.addAction(QString::number(i))->setCheckable(true);
        QAction segundo(QStringLiteral("Pages"));
        segundo.setMenu(&sub);
        pc.setCurrentIndex(pagina);
        Marcar_Menu_Pagina_Activa(&menu, &segundo, &pc);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(menu.actions().at(i)->isChecked(), i == marcado);
            QCOMPARE(sub.actions().at(i)->isChecked(), i == marcado);
        }
    }

    void url_telefono_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("url");  // "" no address
        QTest::newRow("digitos") << "912345678" << "tel:912345678";
        // Blanks, brackets, hyphens and dots are dropped and a leading plus is kept. Any other
        // character outside digits, "*" and "#" refuses the whole number in the rows below.
        QTest::newRow("separadores") << " +34 (91) 234-56.78 " << "tel:+34912345678";
        // The hash must be escaped as %23, since a bare one would start the fragment part of the
        // address.
        QTest::newRow("asterisco y almohadilla") << "*21#" << "tel:*21%23";
        QTest::newRow("vacio") << "" << "";
        QTest::newRow("solo mas") << "+" << "";
        // Dropping the letters would leave 1800, a different number, so nothing is returned at
        // all.
        QTest::newRow("letras") << "1-800-FLORES" << "";
        QTest::newRow("mas en medio") << "12+34" << "";
        QTest::newRow("parametros") << "123;phone-context=evil" << "";
        QTest::newRow("otra direccion") << "123?x=1" << "";
        QTest::newRow("ruta") << "../../etc" << "";
    }
    void url_telefono() {
        QFETCH(QString, numero);
        QFETCH(QString, url);
        // A refused number gives an empty QUrl, whose text is "". FullyEncoded keeps %23 visible
        // in the comparison.
        QCOMPARE(Url_Telefono(numero).toString(QUrl::FullyEncoded), url);
    }

    void marcar_telefono() {
        tGuionModal guion("-");
        QVERIFY(!Marcar_Telefono(QStringLiteral("Ana"), QString()));
        QVERIFY(urls.isEmpty());
        QVERIFY(guion.Avisos.isEmpty());  // an empty number does nothing
        QVERIFY(Marcar_Telefono(QStringLiteral("  Ana  "), QStringLiteral("91 234 56 78")));
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls.first().toString(), QStringLiteral("tel:912345678"));
        // Unlike the empty number, an unusable one is reported: the call returns false, urls stays
        // at one entry and a single message is recorded.
        QVERIFY(!Marcar_Telefono(QStringLiteral("Ana"), QStringLiteral("91;x")));
        QCOMPARE(urls.size(), 1);
        QCOMPARE(guion.Avisos.size(), 1);
        // An entry in Avisos is the box title, a "|" and then the text.
        QVERIFY2(guion.Avisos.first().startsWith(QLatin1String("Phone Dialer|")) &&
                     guion.Avisos.first().contains(QLatin1String("\"91;x\" of Ana")),
                 qPrintable(guion.Avisos.first()));
    }

    void confirmacion_borrar_data() {
        QTest::addColumn<int>("confirmar");
        QTest::addColumn<int>("ver_antes");
        QTest::addColumn<bool>("extendido");
        QTest::addColumn<bool>("pregunta");
        QTest::newRow("sin opciones") << 0 << 0 << false << false;
        QTest::newRow("confirmar") << 1 << 0 << false << true;
        // The question appears if confirmation is on, or if viewing first is on and the caller
        // passes extendido. Here the second option is on without extendido, so deletion goes ahead
        // unasked.
        QTest::newRow("ver antes, no extendido") << 0 << 1 << false << false;
        QTest::newRow("ver antes, extendido") << 0 << 1 << true << true;
        QTest::newRow("ambas, extendido") << 1 << 1 << true << true;
    }
    void confirmacion_borrar() {
        QFETCH(int, confirmar);
        QFETCH(int, ver_antes);
        QFETCH(bool, extendido);
        QFETCH(bool, pregunta);
        // Both options are written in each row because Opciones keeps the values of the row
        // before.
        Opciones.fConfirmarBorrado = uint8_t(confirmar);
        Opciones.fVerDatosBorrado = uint8_t(ver_antes);
        // Must exist before the call, as a modal box would otherwise wait for a user.
        tGuionModal guion("-");
        // A box closed without an answer is a No: the record stays.
        QCOMPARE(Pedir_Confirmacion_Borrar(QStringLiteral("El Quijote"), extendido), !pregunta);
        QCOMPARE(guion.Avisos.size(), pregunta ? 1 : 0);
        if (pregunta)
            QVERIFY2(guion.Avisos.first().startsWith(QLatin1String("Delete record|")) &&
                         guion.Avisos.first().contains(QLatin1String("Do you want to DELETE this record?")) &&
                         guion.Avisos.first().contains(QLatin1String("\"El Quijote\"")),
                     qPrintable(guion.Avisos.first()));
    }
};

QTEST_MAIN(tst_Comun)
#include "tst_Comun.moc"
