// The administration program's main window offscreen: its size and state before connecting, the
// about box, and, on the test PostgreSQL server, a connection through the real dialog as an
// administrator that is no superuser, the users page, a user added, edited and refused through
// the real editor, and the files beside the program free of any password.
#include "base/CarpetaPrograma.h"
#include "base/TablaIdioma.h"
#include "base/Version.h"
#include "data/ActualizarEstructuraBd.h"
#include "data/GestionUsuariosRed.h"
#include "data/PerfilesRed.h"
#include "data/ServidorMultiusuario.h"
#include "data/TlsServidorRed.h"
#include "servertool/AcercaDeAdmin.h"
#include "servertool/ComunAdmin.h"
#include "servertool/EditarUsuario.h"
#include "servertool/Principal.h"
#include "servertool/RegistroTraza.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/LogBd.h"
#include "platform/db/TransaccionBd.h"
#include "base/PasswordServidor.h"
#include "shell/AcercaDe.h"
#include "shell/ConexionServidor.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/GuionModal.h"
#include "data/BackupServidorRed.h"
#include "tests/common/RelayPostgres.h"
#include "tests/common/ServidorPrueba.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QScopeGuard>
#include <QComboBox>
#include <QDirIterator>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace Admin;

namespace {
// "Alt+X: A, B" for each letter that two of Parte's labels with a buddy or buttons (tool buttons
// show no underlined letter), or Menus' menus, underline.
QStringList Teclas_Repetidas(QWidget* Parte, QMenuBar* Menus) {
    QMap<QString, QStringList> teclas;
    const auto anotar = [&](const QString& Texto, const QString& Nombre) {
        const QString k = QKeySequence::mnemonic(Texto).toString();
        if (!k.isEmpty()) teclas[k] << Nombre;
    };
    for (QLabel* l : Parte->findChildren<QLabel*>())
        if (l->buddy()) anotar(l->text(), l->objectName());
    for (QAbstractButton* b : Parte->findChildren<QAbstractButton*>())
        if (!qobject_cast<QToolButton*>(b)) anotar(b->text(), b->objectName());
    if (Menus)
        for (QAction* a : Menus->actions()) anotar(a->text(), a->objectName().isEmpty() ? a->text() : a->objectName());
    QStringList r;
    for (auto i = teclas.cbegin(); i != teclas.cend(); ++i)
        if (i.value().size() > 1)
            r << QStringLiteral("%1 in %2: %3").arg(i.key(), Parte->objectName(), i.value().join(QStringLiteral(", ")));
    return r;
}

const QString kClave = QStringLiteral("Clave-1234");

tUsuarioRed Administrador(const QString& Nombre) {
    tUsuarioRed u;
    u.Usuario = Nombre;
    u.NombreCompleto = Nombre;
    u.fAdmin = true;
    return u;
}

// Whether the server still lists the session of process Pid (a session it ended is gone once the
// process has quit).
bool Sesion_Listada(tServidorPrueba& Srv, int Pid) {
    return Srv.Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {Pid}).toInt() > 0;
}
}  // namespace

class tst_PrincipalAdmin : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // With TEVO_CAPTURAS set, the window as it stands into that folder (for looking at).
    static void Captura(QWidget& w, const char* Nombre) {
        const QString carpeta = qEnvironmentVariable("TEVO_CAPTURAS");
        if (!carpeta.isEmpty()) w.grab().save(QStringLiteral("%1/%2.png").arg(carpeta, QLatin1String(Nombre)));
    }

    // Connects the window through the real dialog as Usuario (to Puerto of this computer, when
    // given, instead of the test server's).
    static bool Conectar(TFormPrincipal& w, tServidorPrueba& srv, const QString& Usuario,
                         const QString& Password = kClave, quint16 Puerto = 0) {
        w.DBaseAdmin.RemoteDatabase = w.DBaseRemota.RemoteDatabase = srv.Base_Datos();
        tGuionModal guion("TFormConexionServidor", {[&](QWidget* d) {
                              auto* f = static_cast<TFormConexionServidor*>(d);
                              f->Expandir();
                              f->edUsuario->setText(Usuario);
                              f->edPassword->setText(Password);
                              f->edHost->setText(qEnvironmentVariable("TEVO_PG_HOST"));
                              f->edIP->clear();
                              f->edPuerto->setText(Puerto ? QString::number(Puerto)
                                                          : qEnvironmentVariable("TEVO_PG_PORT"));
                              f->Habilitar_Conectar();
                              f->BtnAceptarClick();
                              // A refused login leaves the dialog open for another try: closed
                              // at once, as the user would, rather than by the script's give-up.
                              if (f->isVisible()) f->reject();
                          }});
        w.AccConectarExecute();
        return w.Conectado();
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Usar_Carpeta_Programa(m_dir.path(), QStringLiteral("AdminColeccionesTevo"));
        Inicializar_Comun({QStringLiteral("AdminColeccionesTevo")});
        Passwords_Servidor_Sin_Escritorio(true);
        // The structure check's closing pause is for a user's eyes: nothing here looks at it.
        Pausa_Fin_Estructura_Ms = 0;
        // The program's own table, as the program opens it.
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/AdminColeccionesTevo_eng.dat"));
    }

    void ventana_desconectada() {
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.width(), 785);
        QCOMPARE(w.height() - w.menuBar()->height(), 470);
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.windowTitle(), QStringLiteral("Administrator of Tevo Collections 3.00 (disconnected)"));
        QVERIFY(w.MainPageControl->isHidden());
        QVERIFY(w.AccConectar->isEnabled());
        QVERIFY(!w.AccDesconectar->isEnabled());
        QVERIFY(!w.AccAnadirUsr->isEnabled());
        QCOMPARE(w.ImgLedConexion->toolTip(), QStringLiteral("Not connected to the server"));
        QCOMPARE(w.iContextoAyuda, 210);
        // F1 asks for the help of the window in front (here: the pages are not installed).
        {
            tGrabadorAvisos ayuda;
            QTest::keyClick(&w, Qt::Key_F1);
            QCOMPARE(ayuda.Cuantos(QStringLiteral("The help pages of the program are not installed.")), 1);
        }
        // The options file exists from the first start on.
        QVERIFY(QFile::exists(Fichero_Opciones_Admin()));
        tGrabadorAvisos avisos({false});
        w.close();
        QVERIFY(w.isVisible());  // "Do you want to exit the program?" answered No
        QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to exit the program?")), 1);
    }

    // The program's windows show what is typed into them in bold, their captions plain.
    void fuente_edicion_negrita() {
        TFormEditarUsuario f;
        f.Preparar(2, tFilaUsuarioRed());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (QLineEdit* e : {f.edUsuario, f.edNombre, f.edIp}) QVERIFY2(e->font().bold(), qPrintable(e->objectName()));
        const QList<QLabel*> etiquetas = f.findChildren<QLabel*>();
        QVERIFY(!etiquetas.isEmpty());
        for (QLabel* l : etiquetas)
            if (!l->text().isEmpty()) QVERIFY2(!l->font().bold(), qPrintable(l->text()));
    }

    // A disabled tool bar button keeps a caption that can be read on the bar's gradient: its
    // text stands out from the background about as much as an enabled button's (greyed, not
    // faded away).
    void titulos_botones_deshabilitados() {
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.AccDesconectar->isEnabled());
        // The strongest difference in grey between the caption's band and its background.
        const auto contraste = [&w](QAction* a) {
            QWidget* b = w.ToolBar1->widgetForAction(a);
            const QImage i = b->grab().toImage();
            const int arriba = i.height() * 2 / 3;
            const int fondo = qGray(i.pixel(1, arriba));
            int maximo = 0;
            for (int y = arriba; y < i.height() - 1; ++y)
                for (int x = 1; x < i.width() - 1; ++x) maximo = qMax(maximo, qAbs(qGray(i.pixel(x, y)) - fondo));
            return maximo;
        };
        const int activo = contraste(w.AccConectar), inactivo = contraste(w.AccDesconectar);
        QVERIFY2(inactivo * 5 >= activo * 2, qPrintable(QStringLiteral("disabled %1, enabled %2").arg(inactivo).arg(activo)));
        QVERIFY2(inactivo < activo, qPrintable(QStringLiteral("disabled %1, enabled %2").arg(inactivo).arg(activo)));
    }

    // Alt with a letter reaches one control: no two labels or buttons of a page, with the menu
    // bar's menus, or of a dialog share their underlined letter once translated.
    void teclas_de_acceso() {
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList repetidas;
        for (QWidget* pagina : {w.tsStatus, w.tsServer, w.tsUsuarios})
            repetidas << Teclas_Repetidas(pagina, w.menuBar());
        TFormEditarUsuario editor(&w);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.chbImprimir->text(), QStringLiteral("Pr&int"));
        repetidas << Teclas_Repetidas(&editor, nullptr);
        QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QStringLiteral("; "))));
    }

    // Ticking "one computer only" from the keyboard puts the caret where the address is typed.
    void direccion_por_teclado() {
        TFormEditarUsuario f;
        f.Preparar(2, tFilaUsuarioRed());
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.chbConexionFija->setFocus();
        QTest::keyClick(f.chbConexionFija, Qt::Key_Space);
        QVERIFY(f.chbConexionFija->isChecked());
        QCOMPARE(QApplication::focusWidget(), f.edIp);
        QTest::keyClicks(f.edIp, QStringLiteral("192168001020"));
        QCOMPARE(f.edIp->text().remove(QLatin1Char(' ')), QStringLiteral("192.168.001.020"));
    }

    void acerca_de() {
        // The maker's settings the build lays out beside the collection manager serve this
        // program too.
        {
            QFile f(QDir(m_dir.path()).filePath(QStringLiteral("ColeccionesTevo_fabricante.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Fabricante]\nNombre=TevoSoft\nWeb=https://www.tevosoft.example\nEmail=info@tevosoft.example\n");
        }
        const auto quitar = qScopeGuard(
            [&] { QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("ColeccionesTevo_fabricante.ini"))); });
        TAboutBox caja;
        caja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caja));
        QCOMPARE(caja.windowTitle(), QStringLiteral("About Admin Tevo Collections"));
        QCOMPARE(caja.ProductLabel->text(), QStringLiteral("Administrator of Tevo Collections"));
        QCOMPARE(caja.VersionMemo->toPlainText().split(QLatin1Char('\n')).value(1), QStringLiteral("Version 3.00"));
        // Its banner carries this program's name, not the collection manager's.
        const QImage banner = caja.ImgLogoEng->pixmap().toImage();
        const QSize tam = caja.ImgLogoEng->size();
        QCOMPARE(banner, Logo_Programa(tam.width(), tam.height(), QStringLiteral("Admin Tevo Collections")).toImage());
        QVERIFY(banner != Logo_Programa(tam.width(), tam.height(), Titulo_Programa()).toImage());
        // No other name or version of a program shows in the box.
        for (QLabel* l : caja.findChildren<QLabel*>())
            if (l->isVisible())
                QVERIFY2(!l->text().contains(Titulo_Programa()) && !l->text().contains(Texto_Version()), qPrintable(l->text()));
        QVERIFY(!caja.VersionMemo->toPlainText().contains(Texto_Version()));
        QStringList abiertos;
        caja.Abrir = [&](const QString& d) {
            abiertos << d;
            return true;
        };
        QCOMPARE(caja.Lblweb->text(), QStringLiteral("https://www.tevosoft.example"));
        QVERIFY(caja.LblEmail->isVisible());
        QTest::mouseClick(caja.LblEmail, Qt::LeftButton);
        QCOMPARE(abiertos.value(0), QStringLiteral("mailto:info@tevosoft.example"));
    }

    void conexion_y_usuarios() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString adm = srv.Nombre(QStringLiteral("jefe"));
        srv.Usuario(Administrador(adm), kClave);
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        QVERIFY(Conectar(w, srv, adm.toUpper()));
        QVERIFY(w.windowTitle().contains(QLatin1String("connected to")));
        QVERIFY(w.MainPageControl->isVisible());
        QVERIFY(!w.AccConectar->isEnabled());
        // The data version was brought to the program's (a step queued after the connection).
        QTRY_COMPARE_WITH_TIMEOUT(srv.Admin().Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString(),
                                  QStringLiteral("3.00"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(Opciones_Admin().VersionDatos.Texto(), QStringLiteral("3.00"), 20000);

        w.MainPageControl->setCurrentWidget(w.tsUsuarios);
        QVERIFY(w.DBaseRemota.Connected());
        QCOMPARE(w.ModeloUsuarios->rowCount(), 1);
        QCOMPARE(w.PanelNumUsuarios->text(), QStringLiteral("1"));

        // A new user through the editor.
        const QString nuevo = srv.Nombre(QStringLiteral("staff"));
        srv.Registrar(nuevo);
        {
            tGuionModal guion("Admin::TFormEditarUsuario", {[&](QWidget* d) {
                                  auto* f = static_cast<TFormEditarUsuario*>(d);
                                  QVERIFY(!f->BtnAceptar->isEnabled());
                                  Teclear(f->edUsuario, nuevo);
                                  Teclear(f->edNombre, QStringLiteral("Staff one"));
                                  Teclear(f->edPassword, QStringLiteral("short"));
                                  QVERIFY(!f->BtnAceptar->isEnabled());
                                  Teclear(f->edPassword, QStringLiteral("-enough"));
                                  QVERIFY(f->BtnAceptar->isEnabled());
                                  f->chbCrear->click();
                                  f->chbModificar->click();
                                  QVERIFY(f->chbBdsAux->isEnabled());
                                  f->chbBdsAux->click();
                                  f->chbAdmin->click();
                                  QVERIFY(!f->chbCrear->isEnabled());
                                  f->chbAdmin->click();
                                  f->BtnAceptar->click();
                              }});
            QVERIFY(w.Editar_Usuario(2));
        }
        QCOMPARE(w.ModeloUsuarios->rowCount(), 2);
        // The reload keeps the page on the user just saved (found by its key), the rows in name
        // order whatever the case, the name in bold and the rights in words (the create, modify and
        // auxiliary boxes ticked, then the administrator box ticked and cleared: every right stays).
        {
            const QModelIndex actual = w.DBGrid->currentIndex();
            QCOMPARE(actual.siblingAtColumn(0).data().toString(), nuevo);
            QCOMPARE(actual.siblingAtColumn(1).data().toString(), QStringLiteral("Staff one"));
            QCOMPARE(actual.siblingAtColumn(3).data().toString(), QStringLiteral("All rights granted"));
            QVERIFY(actual.siblingAtColumn(0).data(Qt::FontRole).value<QFont>().bold());
            QVERIFY(!actual.siblingAtColumn(1).data(Qt::FontRole).isValid());
            const QString a = w.ModeloUsuarios->index(0, 0).data().toString(), b = w.ModeloUsuarios->index(1, 0).data().toString();
            QVERIFY(a.compare(b, Qt::CaseInsensitive) < 0);
            QCOMPARE(w.luUsuario->count(), 2);
            QCOMPARE(w.luUsuario->itemText(actual.row()), nuevo);
        }
        QCOMPARE(srv.Admin().Valor(QStringLiteral("SELECT fCrear AND fModificar AND fBdsAux AND NOT fAdmin FROM "
                                                  "BdRedUsuarios WHERE lower(sUsuario) = ?"),
                                   {nuevo.toLower()}).toBool(),
                 true);
        QVERIFY(srv.Conectar(nuevo.toLower(), QStringLiteral("short-enough")));
        // The administrator cannot take its own right away: refused, nothing changed.
        for (int i = 0; i < w.ModeloUsuarios->rowCount(); ++i)
            if (w.ModeloUsuarios->index(i, 0).data().toString().compare(adm, Qt::CaseInsensitive) == 0)
                w.DBGrid->setCurrentIndex(w.ModeloUsuarios->index(i, 0));
        {
            tGuionModal guion("Admin::TFormEditarUsuario", {[&](QWidget* d) {
                                  auto* f = static_cast<TFormEditarUsuario*>(d);
                                  f->chbAdmin->click();
                                  f->BtnAceptar->click();
                                  // Still open after the refusal: cancel, and leave the change.
                                  QVERIFY(f->isVisible());
                                  avisos.Responder(true);
                                  f->BtnCancelar->click();
                              }});
            QVERIFY(!w.Editar_Usuario(1));
        }
        QVERIFY(avisos.Cuantos(QStringLiteral("The administrator rights cannot be removed from the user currently "
                                              "connected to the server.")) >= 1);
        QVERIFY(srv.Admin().Valor(QStringLiteral("SELECT fAdmin FROM BdRedUsuarios WHERE lower(sUsuario) = ?"),
                                  {adm.toLower()}).toBool());
        // Deleting the new user.
        for (int i = 0; i < w.ModeloUsuarios->rowCount(); ++i)
            if (w.ModeloUsuarios->index(i, 0).data().toString() == nuevo) w.DBGrid->setCurrentIndex(w.ModeloUsuarios->index(i, 0));
        avisos.Responder(true);
        {
            tGuionModal guion("Admin::TFormEditarUsuario", {[&](QWidget* d) {
                                  static_cast<TFormEditarUsuario*>(d)->BtnAceptar->click();
                              }});
            QVERIFY(w.Editar_Usuario(3));
        }
        QCOMPARE(w.ModeloUsuarios->rowCount(), 1);
        QCOMPARE(srv.Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {nuevo.toLower()}).toInt(), 0);

        w.fCerrando = true;
        w.AccDesconectarExecute();
        QVERIFY(!w.Conectado());
        // Nothing beside the program holds a password.
        QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray b = f.readAll();
            QVERIFY2(!b.contains(kClave.toUtf8()) && !b.contains("short-enough") && !b.contains("SCRAM-SHA-256"),
                     qPrintable(f.fileName()));
        }
    }

    // A profile chosen in the editor ticks its rights; a right ticked by hand clears it; the user
    // stored names the profile and the grid shows its name.
    void perfil_en_editor() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString adm = srv.Nombre(QStringLiteral("jefp"));
        srv.Usuario(Administrador(adm), kClave);
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        // Whatever fails below, a question on closing the editor is answered and nothing hangs.
        for (int i = 0; i < 3; ++i) avisos.Responder(true);
        QVERIFY(Conectar(w, srv, adm));
        // The checks queued after the connection are done, and what they left pending handled,
        // before the editor opens.
        QTRY_COMPARE_WITH_TIMEOUT(srv.Admin().Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString(),
                                  QStringLiteral("3.00"), 20000);
        QCoreApplication::processEvents();
        w.MainPageControl->setCurrentWidget(w.tsUsuarios);
        const QString nuevo = srv.Nombre(QStringLiteral("perf"));
        srv.Registrar(nuevo);
        {
            tGuionModal guion("Admin::TFormEditarUsuario", {[&](QWidget* d) {
                                  auto* f = static_cast<TFormEditarUsuario*>(d);
                                  QCOMPARE(f->luPrivilegios->count(), 6);
                                  QCOMPARE(f->luPrivilegios->currentIndex(), -1);
                                  Teclear(f->edUsuario, nuevo);
                                  Teclear(f->edNombre, QStringLiteral("Profiled"));
                                  Teclear(f->edPassword, kClave);
                                  const int editor = f->luPrivilegios->findText(QStringLiteral("Data entry"));
                                  QVERIFY(editor >= 0);
                                  f->luPrivilegios->setCurrentIndex(editor);
                                  Q_EMIT f->luPrivilegios->activated(editor);
                                  QVERIFY(!f->chbAdmin->isChecked() && f->chbCrear->isChecked() &&
                                          f->chbModificar->isChecked() && !f->chbEliminar->isChecked() &&
                                          !f->chbBdsAux->isChecked() && !f->chbImprimir->isChecked());
                                  // By hand: the profile goes.
                                  f->chbEliminar->click();
                                  QCOMPARE(f->luPrivilegios->currentIndex(), -1);
                                  // The administrator profile ticks and locks every right.
                                  const int admin = f->luPrivilegios->findText(QStringLiteral("Administrator"));
                                  f->luPrivilegios->setCurrentIndex(admin);
                                  Q_EMIT f->luPrivilegios->activated(admin);
                                  QVERIFY(f->chbAdmin->isChecked() && f->chbEliminar->isChecked() &&
                                          !f->chbEliminar->isEnabled());
                                  f->luPrivilegios->setCurrentIndex(editor);
                                  Q_EMIT f->luPrivilegios->activated(editor);
                                  QVERIFY(!f->chbAdmin->isChecked() && !f->chbEliminar->isChecked() &&
                                          f->chbEliminar->isEnabled());
                                  Captura(*f, "editor_perfil");
                                  f->BtnAceptar->click();
                              }});
            QVERIFY(w.Editar_Usuario(2));
        }
        QCOMPARE(srv.Admin()
                     .Valor(QStringLiteral("SELECT p.sPerfil || ':' || u.fCrear || u.fModificar || u.fEliminar || "
                                           "u.fImprimir FROM BdRedUsuarios u JOIN BdRedPrivilegios p ON "
                                           "p.IdRegistro = u.pPrivilegios WHERE lower(u.sUsuario) = ?"),
                            {nuevo.toLower()})
                     .toString(),
                 QStringLiteral("Data entry:truetruefalsefalse"));
        bool visto = false;
        for (int i = 0; i < w.ModeloUsuarios->rowCount(); ++i)
            if (w.ModeloUsuarios->index(i, 0).data().toString() == nuevo) {
                visto = true;
                QCOMPARE(w.ModeloUsuarios->index(i, 2).data().toString(), QStringLiteral("Data entry"));
                QCOMPARE(w.ModeloUsuarios->index(i, 3).data().toString(), QStringLiteral("Read-Create-Modify"));
                w.DBGrid->setCurrentIndex(w.ModeloUsuarios->index(i, 0));
            }
        QVERIFY(visto);
        Captura(w, "usuarios_perfil");
        // Editing shows the stored profile.
        {
            tGuionModal guion("Admin::TFormEditarUsuario", {[&](QWidget* d) {
                                  auto* f = static_cast<TFormEditarUsuario*>(d);
                                  QCOMPARE(f->luPrivilegios->currentText(), QStringLiteral("Data entry"));
                                  f->BtnCancelar->click();
                              }});
            w.Editar_Usuario(1);
        }
        w.fCerrando = true;
        w.AccDesconectarExecute();
    }

    // A server a set-up made before rights profiles (its users table at structure 1, no profiles
    // table): the program's administrator, who does not own the tables, is told to run the set-up
    // and the data version stays; the page still lists the users. The set-up run again (as the
    // tables' owner) upgrades it: the program then finds the six standard profiles, every row
    // and right as it was, a profiles table users cannot write, and the page's order indexed.
    void servidor_anterior_a_perfiles() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString adm = srv.Nombre(QStringLiteral("jefv")), staff = srv.Nombre(QStringLiteral("stv"));
        srv.Usuario(Administrador(adm), kClave);
        srv.Usuario(Usuario_Prueba(staff, QStringLiteral("CMP"), QStringLiteral("127.0.0.1")), kClave);
        tConexionPostgres& su = srv.Admin();
        su.Ejecutar(QStringLiteral("DROP INDEX BdRedUsuarios_Orden"));
        su.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios DROP COLUMN pPrivilegios"));
        su.Ejecutar(QStringLiteral("DROP TABLE BdRedPrivilegios"));
        su.Ejecutar(QStringLiteral("UPDATE BdVersiones SET Version = 1 WHERE lower(sTabla) = 'bdredusuarios'"));
        // The rows and each user's groups, as the server holds them.
        const auto foto = [&] {
            QStringList r;
            for (const tFila& f : su.Consultar(QStringLiteral(
                     "SELECT IdRegistro, sUsuario, sNombreCompleto, fIpConexion, sIpConexion, fAdmin, fBdsAux, fCrear, "
                     "fModificar, fEliminar, fImprimir, (SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) FROM "
                     "pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles x ON x.oid = m.member WHERE "
                     "x.rolname = lower(u.sUsuario)), (SELECT rolcreaterole FROM pg_roles WHERE rolname = "
                     "lower(u.sUsuario)) FROM BdRedUsuarios u ORDER BY IdRegistro"))) {
                QStringList c;
                for (const QVariant& v : f) c << v.toString();
                r << c.join(QLatin1Char(','));
            }
            return r.join(QLatin1Char('\n'));
        };
        const QString antes = foto();
        const QString aviso = QStringLiteral(
            "The tables of this server need a structure upgrade that only their owner can make: run the setup script "
            "on the server again (it keeps the users, their rights and the data). Until then the rights profiles are "
            "not available.");
        const auto version_datos = [&] { return su.Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString(); };
        {
            TFormPrincipal w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            tGrabadorAvisos avisos;
            QVERIFY(Conectar(w, srv, adm));
            QTRY_COMPARE_WITH_TIMEOUT(avisos.Cuantos(aviso), 1, 20000);
            QCOMPARE(version_datos(), QStringLiteral("2.30"));
            w.MainPageControl->setCurrentWidget(w.tsUsuarios);
            QCOMPARE(w.ModeloUsuarios->rowCount(), 2);
            QVERIFY(w.ModeloUsuarios->index(0, 2).data().toString().isEmpty());
            w.fCerrando = true;
            w.AccDesconectarExecute();
        }
        QCOMPARE(foto(), antes);
        QVERIFY(!Hay_Perfiles_Red(su));

        // The set-up again, on the server it made: what its tool does there, as the tables' owner.
        QCOMPARE(Actualizar_Estructura_Bd(su, false), QStringList());
        Preparar_Servidor_Multiusuario(su);
        {
            TFormPrincipal w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            tGrabadorAvisos avisos;
            QVERIFY(Conectar(w, srv, adm));
            QTRY_COMPARE_WITH_TIMEOUT(version_datos(), QStringLiteral("3.00"), 20000);
            QCOMPARE(avisos.Cuantos(aviso), 0);
            w.MainPageControl->setCurrentWidget(w.tsUsuarios);
            QCOMPARE(w.ModeloUsuarios->rowCount(), 2);
            w.fCerrando = true;
            w.AccDesconectarExecute();
        }
        QCOMPARE(foto(), antes);
        QCOMPARE(su.Valor(QStringLiteral("SELECT Version FROM BdVersiones WHERE lower(sTabla) = 'bdredusuarios'")).toInt(), 2);
        QCOMPARE(su.Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios WHERE pPrivilegios IS NOT NULL")).toInt(), 0);
        auto a = srv.Conectar(adm.toLower(), kClave);
        QStringList perfiles;
        for (const tPerfilRed& p : Leer_Perfiles_Red(*a)) perfiles << p.Perfil;
        QStringList estandar;
        for (const tPerfilRed& p : Perfiles_Estandar()) estandar << p.Perfil;
        perfiles.sort();
        estandar.sort();
        QCOMPARE(perfiles, estandar);
        // A control table: a user with the create, modify and delete rights cannot write it.
        auto u = srv.Conectar(staff.toLower(), kClave);
        for (const char* sql : {"INSERT INTO BdRedPrivilegios (sPerfil) VALUES ('Mine')",
                                "UPDATE BdRedPrivilegios SET fAdmin = true", "DELETE FROM BdRedPrivilegios"})
            try {
                u->Ejecutar(QLatin1String(sql));
                QFAIL(sql);
            } catch (const tExcepcionBd& e) {
                QCOMPARE(e.Codigo_Nativo(), QStringLiteral("42501"));
            }
        QCOMPARE(su.Valor(QStringLiteral("SELECT count(*) FROM BdRedPrivilegios WHERE NOT fAdmin")).toInt(), 5);
        // The page's statement can read the users in order through the new index: with sorting
        // ruled out, no sort and that index (an index on another expression would not serve).
        tTransaccionBd t(*a);
        a->Ejecutar(QStringLiteral("SET LOCAL enable_sort = off"));
        QString plan;
        for (const tFila& f : a->Consultar(QStringLiteral("EXPLAIN ") + Sql_Usuarios_Red(true))) plan += f[0].toString() + QLatin1Char('\n');
        QVERIFY2(plan.contains(QLatin1String("bdredusuarios_orden")) && !plan.contains(QLatin1String("Sort")), qPrintable(plan));
    }

    // "Admin Info" asking for tracing: the calls' names and durations reach the trace log, and no
    // file beside the program holds a password, a verifier or a statement after a failed login,
    // a connection and a user added.
    void traza_sin_secretos() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString adm = srv.Nombre(QStringLiteral("traz"));
        srv.Usuario(Administrador(adm), kClave);
        const QString nuevo = srv.Nombre(QStringLiteral("trzu"));
        srv.Registrar(nuevo);
        const QString mala = QStringLiteral("Wrong-pass-99"), otra = QStringLiteral("Nuevo-secreto1");
        QFile::remove(Fichero_Traza());
        trParamSesionRemota p;
        p.Traza = true;
        const QString nombre_ini = QFileInfo(Nombre_Ejecutable()).completeBaseName();
        Grabar_Conexion_Ini(Carpeta_Ejecutable(), nombre_ini, p);
        auto fin = qScopeGuard([&] {
            Grabar_Conexion_Ini(Carpeta_Ejecutable(), nombre_ini, trParamSesionRemota());
            Fijar_Traza_Bd(false);
        });
        {
            TFormPrincipal w;
            QVERIFY(lcTrazaBd().isInfoEnabled());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            tGrabadorAvisos avisos;
            QVERIFY(!Conectar(w, srv, adm, mala));
            QVERIFY(Conectar(w, srv, adm));
            QTRY_COMPARE_WITH_TIMEOUT(
                srv.Admin().Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString(),
                QStringLiteral("3.00"), 20000);
            QCoreApplication::processEvents();
            w.MainPageControl->setCurrentWidget(w.tsUsuarios);
            tGuionModal guion("Admin::TFormEditarUsuario", {[&](QWidget* d) {
                                  auto* f = static_cast<TFormEditarUsuario*>(d);
                                  Teclear(f->edUsuario, nuevo);
                                  Teclear(f->edNombre, QStringLiteral("Traced"));
                                  Teclear(f->edPassword, otra);
                                  f->BtnAceptar->click();
                              }});
            QVERIFY(w.Editar_Usuario(2));
            w.fCerrando = true;
            w.AccDesconectarExecute();
        }
        QFile t(Fichero_Traza());
        QVERIFY(t.open(QIODevice::ReadOnly));
        const QByteArray traza = t.readAll();
        QVERIFY2(traza.contains("PostgreSQL connect: ") && traza.contains(" ms (failed)") &&
                     traza.contains("PostgreSQL execute: ") && traza.contains("PostgreSQL query: "),
                 traza.left(400).constData());
        for (const char* sentencia : {"SELECT", "select", "tevo_", "BdRedUsuarios", "ALTER"})
            QVERIFY2(!traza.contains(sentencia), sentencia);
        for (const QString& secreto : {kClave, mala, otra, QStringLiteral("SCRAM")})
            QVERIFY2(!traza.contains(secreto.toUtf8()), qPrintable(secreto));
        QDirIterator it(m_dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray b = f.readAll();
            for (const QString& secreto : {kClave, mala, otra, QStringLiteral("SCRAM-SHA-256")})
                QVERIFY2(!b.contains(secreto.toUtf8()), qPrintable(f.fileName() + QLatin1Char(' ') + secreto));
        }
    }

    // TLS as the program's settings ask for it, against a relay that answers the program's
    // request for TLS itself (clear: "N"; or encrypting with a certificate of its own) and takes
    // the session over: the program refuses to log in through it whenever TLS was asked for (by
    // the setup's record, the mode, or a root certificate), and the status page's padlock of this
    // program's own session is closed only when this end is encrypted too.
    void tls_y_relay_data() {
        QTest::addColumn<QString>("relay");    // ninguno, claro (answers "N"), propio (its own certificate)
        QTest::addColumn<QString>("ajustes");  // the group [Servidor] beside the program
        QTest::addColumn<bool>("obligatorio");  // the setup's record that TLS is required
        QTest::addColumn<QString>("conecta");  // si, no, tls (only when the server offers TLS)
        QTest::newRow("clear relay, nothing set") << "claro" << "" << false << "si";
        QTest::newRow("clear relay, TLS required by the setup") << "claro" << "" << true << "no";
        QTest::newRow("clear relay, mode require") << "claro" << "ModoSsl=require" << false << "no";
        QTest::newRow("clear relay, root certificate set") << "claro" << "CertificadoRaiz=%1" << false << "no";
        QTest::newRow("relay's own certificate, nothing set") << "propio" << "" << false << "si";
        QTest::newRow("relay's own certificate, TLS required by the setup") << "propio" << "" << true << "no";
        QTest::newRow("no relay, TLS required by the setup") << "ninguno" << "" << true << "tls";
        QTest::newRow("no relay, nothing set") << "ninguno" << "" << false << "si";
    }
    void tls_y_relay() {
        QFETCH(QString, relay);
        QFETCH(QString, ajustes);
        QFETCH(bool, obligatorio);
        QFETCH(QString, conecta);
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const bool tls_servidor = qEnvironmentVariable("TEVO_PG_SSL") == QLatin1String("1");
        const QString adm = srv.Nombre(QStringLiteral("jeft"));
        srv.Usuario(Administrador(adm), kClave);
        // The relay that encrypts toward the program speaks in clear to the server, which the
        // users must then be allowed (the server refuses the attempt in any other way).
        if (relay == QLatin1String("propio") && tls_servidor) {
            Fijar_Tls_Obligatorio(srv.Admin(), false);
            Aplicar_Reglas_Acceso(srv.Admin());
        }
        const QString ini = QDir(m_dir.path()).filePath(QStringLiteral("ColeccionesTevo_fabricante.ini"));
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Fabricante]\nNombre=TevoSoft\n\n[Servidor]\n" +
                    ajustes.arg(QDir(m_dir.path()).filePath(QStringLiteral("root.crt"))).toUtf8() + "\n");
        }
        const auto quitar = qScopeGuard([&] { QFile::remove(ini); });
        // Written the way the server's setup writes it.
        if (obligatorio) Anotar_Tls_Obligatorio(m_dir.path(), true);
        std::unique_ptr<tRelayPostgres> r;
        if (relay != QLatin1String("ninguno")) {
            r = std::make_unique<tRelayPostgres>(relay == QLatin1String("claro") ? tRelayPostgres::tCliente::Negar_Tls
                                                                                 : tRelayPostgres::tCliente::Tls_Propio,
                                                 relay == QLatin1String("claro"));
            QVERIFY(r->Disponible());
        }
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        for (int i = 0; i < 3; ++i) avisos.Responder(true);
        const bool conectado = Conectar(w, srv, adm, kClave, r ? r->Puerto() : 0);
        const bool esperado = conecta == QLatin1String("si") || (conecta == QLatin1String("tls") && tls_servidor);
        QVERIFY2(conectado == esperado, qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        if (r) QCOMPARE(r->Sesiones_Tomadas() > 0, esperado);
        if (!conectado) {
            if (r) QVERIFY(r->Conexiones() > 0);
            return;
        }
        // The padlock of this program's own session: closed only when both ends see TLS, that
        // is with no relay in between and a server that offers it.
        w.Actualizar_Estado_Servidor();
        const int pid = w.Conexion_Admin()->Pid_Servidor();
        QTreeWidgetItem* propia = nullptr;
        for (int i = 0; i < w.SessionsListView->topLevelItemCount(); ++i)
            if (w.SessionsListView->topLevelItem(i)->data(0, Qt::UserRole).toInt() == pid)
                propia = w.SessionsListView->topLevelItem(i);
        QVERIFY(propia);
        QCOMPARE(propia->data(0, Qt::UserRole + 1).toBool(), !r && tls_servidor);
        QCOMPARE(w.Conexion_Admin()->Usa_Ssl(), relay == QLatin1String("propio") || (!r && tls_servidor));
        Captura(w, qPrintable(QStringLiteral("tls_%1")
                                  .arg(QLatin1String(QTest::currentDataTag()))
                                  .replace(QLatin1Char(' '), QLatin1Char('_'))));
        w.fCerrando = true;
        w.AccDesconectarExecute();
    }

    // The status page with a user's session listed, deactivate (the question, the user's session
    // ended and its login refused), activate; the configuration page's save with its checks.
    // The structure check closes the collection database to logins; when the program's session
    // was killed half way, the administrator's next connection through the dialog opens it again
    // (nobody but a superuser could log in to it otherwise) and gets in.
    void conexion_tras_cierre_abandonado() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString adm = srv.Nombre(QStringLiteral("jefe"));
        srv.Usuario(Administrador(adm), kClave);
        Instalar_Funciones_Backup_Red(srv.Admin(), *srv.Mantenimiento());
        {
            auto chequeo = srv.Conectar(adm.toLower(), kClave);
            chequeo->Valor(QStringLiteral("SELECT tevo_limitar_conexiones(0)"));
            srv.Admin().Valor(QStringLiteral("SELECT pg_terminate_backend(?)::text"), {chequeo->Pid_Servidor()});
            QTRY_VERIFY(!Sesion_Listada(srv, chequeo->Pid_Servidor()));
        }
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        QVERIFY2(Conectar(w, srv, adm), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        QCOMPARE(srv.Admin().Valor(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = current_database()"))
                     .toInt(),
                 -1);
        w.AccDesconectarExecute();
    }

    void estado_y_configuracion() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString adm = srv.Nombre(QStringLiteral("jefe"));
        const QString usr = srv.Nombre(QStringLiteral("staff"));
        srv.Usuario(Administrador(adm), kClave);
        tUsuarioRed u;
        u.Usuario = usr;
        u.fCrear = true;
        srv.Usuario(u, kClave);
        auto sesion = srv.Conectar(usr.toLower(), kClave);
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        QVERIFY(Conectar(w, srv, adm));
        QCOMPARE(w.MainPageControl->currentWidget(), w.tsStatus);
        QVERIFY(w.TimerEstado->isActive());
        w.Actualizar_Estado_Servidor();
        QVERIFY(w.EngineVersionEdit->text().startsWith(QLatin1String("15")));
        QVERIFY(w.ServerMemoryEdit->text().endsWith(QLatin1String(" MB")));
        QCOMPARE(w.MainPortEdit->text(), qEnvironmentVariable("TEVO_PG_PORT"));
        QVERIFY(w.UpTimeEdit->text().endsWith(QLatin1String(" seconds")));
        QVERIFY(!w.AccActivar->isEnabled());
        QVERIFY(w.AccDesactivar->isEnabled());
        QTreeWidgetItem* fila = nullptr;
        for (int i = 0; i < w.SessionsListView->topLevelItemCount(); ++i)
            if (w.SessionsListView->topLevelItem(i)->data(0, Qt::UserRole).toInt() == sesion->Pid_Servidor())
                fila = w.SessionsListView->topLevelItem(i);
        QVERIFY(fila);
        QCOMPARE(fila->text(0), usr.toLower());
        QCOMPARE(fila->text(1), QStringLiteral("127.0.0.1"));
        // The connection time is not cut short.
        QVERIFY2(w.SessionsListView->columnWidth(2) > w.SessionsListView->fontMetrics().horizontalAdvance(fila->text(2)),
                 qPrintable(fila->text(2)));
        QCOMPARE(w.EngineVersionEdit->toolTip(), w.EngineVersionEdit->text());
        // and the four columns fit the list: the last time is not cut either.
        int ancho = w.SessionsListView->fontMetrics().horizontalAdvance(fila->text(3));
        for (int i = 0; i < 3; ++i) ancho += w.SessionsListView->columnWidth(i);
        QVERIFY2(ancho < w.SessionsListView->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(ancho).arg(w.SessionsListView->viewport()->width())));
        QVERIFY(w.PanelNumConexiones->text().endsWith(QStringLiteral(" / %1").arg(w.Conexiones_Activas)));
        Captura(w, "estado");
        // The selection is kept by its address text across a refresh.
        QVERIFY(!w.AccEliminarConexion->isEnabled());
        w.SessionsListView->setCurrentItem(fila);
        QVERIFY(w.AccEliminarConexion->isEnabled());
        w.Actualizar_Estado_Servidor();
        QVERIFY(w.SessionsListView->currentItem());
        QCOMPARE(w.SessionsListView->currentItem()->text(1), QStringLiteral("127.0.0.1"));
        // The same row, brought up to date in place rather than made again.
        QCOMPARE(w.SessionsListView->currentItem(), fila);
        {
            // When the selected session ends, the selection goes to another row of its address.
            const auto fila_de = [&](int Pid) -> QTreeWidgetItem* {
                for (int i = 0; i < w.SessionsListView->topLevelItemCount(); ++i)
                    if (w.SessionsListView->topLevelItem(i)->data(0, Qt::UserRole).toInt() == Pid)
                        return w.SessionsListView->topLevelItem(i);
                return nullptr;
            };
            auto otra = srv.Conectar(usr.toLower(), kClave);
            const int pid = otra->Pid_Servidor();
            w.Actualizar_Estado_Servidor();
            QVERIFY(fila_de(pid));
            w.SessionsListView->setCurrentItem(fila_de(pid));
            otra.reset();
            // The server lists a closed session a moment longer.
            for (int i = 0; i < 30 && fila_de(pid); ++i) {
                QTest::qWait(100);
                w.Actualizar_Estado_Servidor();
            }
            QVERIFY(!fila_de(pid));
            QTreeWidgetItem* actual = w.SessionsListView->currentItem();
            QVERIFY(actual && actual->isSelected());
            QCOMPARE(actual->text(1), QStringLiteral("127.0.0.1"));
        }
        // Leaving the page stops the timer.
        w.MainPageControl->setCurrentWidget(w.tsServer);
        QVERIFY(!w.TimerEstado->isActive());
        w.MainPageControl->setCurrentWidget(w.tsStatus);

        // Deactivate: declined, then accepted.
        avisos.Responder(false);
        w.AccDesactivarExecute();
        QVERIFY(avisos.Cuantos(QStringLiteral("Currently there are users connected to the server.")) >= 1);
        QVERIFY(w.AccDesactivar->isEnabled());
        avisos.Responder(true);
        w.AccDesactivarExecute();
        QCOMPARE(w.UpTimeEdit->text(), QStringLiteral("Inactive"));
        QVERIFY(w.AccActivar->isEnabled());
        QVERIFY(w.PanelNumConexiones->text().endsWith(QLatin1String(" / 0")));
        Captura(w, "desactivado");
        // Ended by the server: gone from its list once the process has quit.
        QTRY_VERIFY(!Sesion_Listada(srv, sesion->Pid_Servidor()));
        bool fuera = false;
        try {
            sesion->Valor(QStringLiteral("SELECT 1"));
        } catch (const std::exception&) {
            fuera = true;
        }
        QVERIFY(fuera);
        bool rechazado = false;
        try {
            srv.Conectar(usr.toLower(), kClave);
        } catch (const std::exception&) {
            rechazado = true;
        }
        QVERIFY(rechazado);
        w.AccActivarExecute();
        QVERIFY(w.UpTimeEdit->text().endsWith(QLatin1String(" seconds")));
        QVERIFY(srv.Conectar(usr.toLower(), kClave));

        // The configuration page.
        w.MainPageControl->setCurrentWidget(w.tsServer);
        QVERIFY(w.TimeoutEdit->isReadOnly());
        QVERIFY(w.AccEditarConfig->isEnabled());
        QVERIFY(!w.AccSalvarConfig->isEnabled());
        w.AccEditarConfigExecute();
        QVERIFY(!w.TimeoutEdit->isReadOnly());
        Captura(w, "configuracion");
        // A trailing blank after the last number is refused, nothing written.
        w.AuthorizedAddressesMemo->setPlainText(QStringLiteral("127.0.0.1 "));
        QVERIFY(!w.AccSalvarConfigExecute());
        QVERIFY(avisos.Cuantos(QStringLiteral("This IP address is not correct:\r\r127.0.0.1 ")) >= 1);
        QVERIFY(w.fEdicionConfig);
        // Leaving the page with the edit pending, answered No: the page stays.
        avisos.Responder(false);
        w.MainPageControl->setCurrentWidget(w.tsStatus);
        QCOMPARE(w.MainPageControl->currentWidget(), w.tsServer);
        // An empty authorised list asks; Yes stores "*". 99999 is saved as 65535.
        w.AuthorizedAddressesMemo->clear();
        w.TimeoutEdit->setText(QStringLiteral("99999"));
        avisos.Responder(true);
        QVERIFY(w.AccSalvarConfigExecute());
        QVERIFY(avisos.Cuantos(QStringLiteral("You have selected specific IP addresses")) >= 1);
        QCOMPARE(w.AuthorizedAddressesMemo->toPlainText(), QStringLiteral("*"));
        QCOMPARE(w.TimeoutEdit->text(), QStringLiteral("65535"));
        QVERIFY(!w.fEdicionConfig);
        QVERIFY(w.TimeoutEdit->isReadOnly());
        // A setting of the collection database: its next session has it.
        srv.Cerrar_Admin();
        QCOMPARE(srv.Admin().Valor(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'idle_session_timeout'"))
                     .toString(),
                 QStringLiteral("65535000"));
        // A list that leaves out this computer names its address in the question; No keeps editing.
        w.AccEditarConfigExecute();
        w.AuthorizedAddressesMemo->setPlainText(QStringLiteral("192.168.1.10\n\n"));
        avisos.Responder(false);
        QVERIFY(!w.AccSalvarConfigExecute());
        QVERIFY(avisos.Cuantos(QStringLiteral("This connection comes from 127.0.0.1")) >= 1);
        w.AccCancelarConfigExecute();
        QCOMPARE(w.AuthorizedAddressesMemo->toPlainText(), QStringLiteral("*"));

        // The program's connection ended from outside: the next refresh says so once and the
        // window is disconnected, with nothing left ticking.
        w.MainPageControl->setCurrentWidget(w.tsStatus);
        const int perdidas = avisos.Cuantos(QStringLiteral("has been lost"));
        const int pid_programa = w.Conexion_Admin()->Pid_Servidor();
        srv.Admin().Valor(QStringLiteral("SELECT pg_terminate_backend(?::integer)"), {pid_programa});
        QTRY_VERIFY(!Sesion_Listada(srv, pid_programa));
        w.Actualizar_Estado_Servidor();
        QCOMPARE(avisos.Cuantos(QStringLiteral("has been lost")), perdidas + 1);
        QVERIFY(!w.Conectado());
        QVERIFY(w.MainPageControl->isHidden());
        QVERIFY(!w.TimerEstado->isActive());
        QVERIFY(w.AccConectar->isEnabled());
    }
};

QTEST_MAIN(tst_PrincipalAdmin)
#include "tst_PrincipalAdmin.moc"
