// The main window's server session on the test PostgreSQL server: the connection dialog's rules,
// the version gate, connecting through the dialog, the commands a user's rights leave enabled,
// and the switch to the local data when the server ends the session.
#include "shell/ConexionServidor.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "data/ServidorMultiusuario.h"
#include "data/TlsServidorRed.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ConsultaAparte.h"
#include "platform/db/FabricaConexion.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/PasswordDatos.h"
#include "base/PasswordServidor.h"
#include "shell/Principal.h"
#include "base/UsuarioActual.h"
#include "base/NombresSistema.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ConexionGuardadaPrueba.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/GuionModal.h"
#include "tests/common/RelayPostgres.h"
#include "tests/common/ServidorPrueba.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}
}  // namespace

class tst_PrincipalServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    std::unique_ptr<TFormPrincipal> m_principal;

    // Multi-user mode on a program folder with the sample data as the local data, and the saved
    // connection of the test server's superuser (an earlier connection, so no first-connection
    // message): the main window's first showing connects through the dialog on its own.
    void Preparar(tServidorPrueba& Srv, const QString& Derechos_Sql) {
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        const QString usuario = qEnvironmentVariable("TEVO_PG_USER");
        Srv.Admin().Ejecutar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, %1) VALUES (?, true)").arg(Derechos_Sql),
                             {usuario});
        // The superuser logs in without a password here; the dialog still wants one typed.
        Guardar_Conexion_Prueba(usuario, QStringLiteral("unused"));
        m_datos = std::make_unique<TFormModuloDatos>();
        m_principal = std::make_unique<TFormPrincipal>();
        m_principal->BaseDatosServidor = Srv.Base_Datos();
    }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        Crear_Fichero_Claves_Prueba(m_programa->path());
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        if (QFile::exists(Fichero_Defecto())) {
            const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
            QVERIFY(QFile::copy(Fichero_Defecto(), bd));
            QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        Opciones.sDirectorioDatos = datos;
        Opciones.iModuloInicio = 6;
        Servidor_Conectado = false;
    }

    void cleanup() {
        m_principal.reset();
        m_datos.reset();
        m_programa.reset();
        Servidor_Conectado = false;
        Datos_Con_Password = false;
        Nombre_Usuario_Actual.clear();
        Id_Usuario_Actual = 0;
    }

    // ---- The dialog's rules.
    void boton_conectar_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("all by address") << "ana" << "pw" << "" << "192.168.1.10" << "12011" << true;
        QTest::newRow("all by name") << "ana" << "pw" << "server" << "" << "12011" << true;
        QTest::newRow("no user") << " " << "pw" << "server" << "" << "12011" << false;
        QTest::newRow("blank password") << "ana" << "  " << "server" << "" << "12011" << false;
        QTest::newRow("neither name nor address") << "ana" << "pw" << " " << "" << "12011" << false;
        QTest::newRow("zero address is none") << "ana" << "pw" << "" << "000.000.000.000" << "12011" << false;
        QTest::newRow("no port") << "ana" << "pw" << "server" << "" << " " << false;
    }
    void boton_conectar() {
        QFETCH(QString, usuario);
        QFETCH(QString, password);
        QFETCH(QString, host);
        QFETCH(QString, ip);
        QFETCH(QString, puerto);
        QFETCH(bool, habilitado);
        QCOMPARE(Conectar_Habilitado(usuario, password, host, ip, puerto), habilitado);
        // The dialog's button follows the same rule as the edits change.
        TFormConexionServidor f;
        f.edUsuario->setText(usuario);
        f.edPassword->setText(password);
        f.edHost->setText(host);
        f.edIP->setText(ip);
        f.edPuerto->setText(puerto);
        QCOMPARE(f.BtnAceptar->isEnabled(), habilitado);
    }

    // The first connection from this computer: the collection manager's user is most likely
    // one the administrator made, so the administrator's credentials come first and the set-up's
    // user is offered only for a server just set up; the administration program's first
    // connection is the set-up's administrator.
    void primera_conexion_data() {
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("inicio");
        QTest::newRow("collection manager") << false << "This computer connects to the Program Server for the first time.\n\n"
                                                        "If the Server Administrator has given you a username and password, enter them.";
        QTest::newRow("administration program") << true << "In this First Connection to the Server the following credentials will be used:";
    }
    void primera_conexion() {
        QFETCH(bool, administrador);
        QFETCH(QString, inicio);
        tGrabadorAvisos avisos;
        TFormConexionServidor f;
        f.Primera_Conexion = true;
        f.Modo_Administrador = administrador;
        f.Conexion.Usuario = QStringLiteral("user1");
        f.show();
        QVERIFY(QTest::qWaitFor([&]() { return !avisos.Avisos.isEmpty(); }, 5000));
        QCOMPARE(avisos.Avisos.size(), 1);
        QVERIFY2(avisos.Textos[0].startsWith(inicio), qPrintable(avisos.Textos[0]));
        QVERIFY(avisos.Textos[0].contains(QLatin1String("Username:    user1")));
        QCOMPARE(avisos.Avisos[0].Tipo, uint8_t(taInformacion));
        QCOMPARE(avisos.Avisos[0].Titulo, QStringLiteral("First connection"));
        f.reject();
    }

    // The password box takes what the server takes: long passwords, any characters.
    void password_larga() {
        TFormConexionServidor f;
        const QString tecleada = QStringLiteral("a'b\"c d ") + QString(150, QLatin1Char('x'));
        QTest::keyClicks(f.edPassword, tecleada);
        const QString otras = QString(40, QChar(0x00F1)) + QStringLiteral("€ 密码");
        f.edPassword->insert(otras);  // what an input method hands over
        QCOMPARE(f.edPassword->text(), tecleada + otras);
    }

    void teclas_ip_data() {
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("digit at start") << "1" << 0 << true;
        QTest::newRow("dot at start") << "." << 0 << false;
        QTest::newRow("dot inside a part") << "." << 2 << true;
        QTest::newRow("dot at the second part") << "." << 4 << false;
        QTest::newRow("dot at the third part") << "." << 8 << false;
        QTest::newRow("dot at the last part") << "." << 12 << false;
        QTest::newRow("backspace") << "\b" << 4 << true;
        QTest::newRow("letter") << "a" << 3 << false;
        QTest::newRow("minus") << "-" << 1 << false;
    }
    void teclas_ip() {
        QFETCH(QString, tecla);
        QFETCH(int, posicion);
        QFETCH(bool, aceptada);
        QCOMPARE(Tecla_Ip_Aceptada(tecla[0], posicion), aceptada);
    }

    // Typed into the real edit: letters never reach it.
    void edit_ip() {
        TFormConexionServidor f;
        f.show();
        f.Expandir();
        f.edIP->setFocus();
        f.edIP->setCursorPosition(0);
        QTest::keyClicks(f.edIP, QStringLiteral("a19x2"));
        QVERIFY2(f.edIP->text().startsWith(QLatin1String("192")), qPrintable(f.edIP->text()));
        QVERIFY(!f.edIP->text().contains(QLatin1Char('a')));
    }

    void hints_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<int>("duracion");
        QTest::newRow("plain") << "Open the books" << "Open the books" << 3000;
        QTest::newRow("marker at the end") << "Long help{<90>}" << "Long help" << 90000;
        QTest::newRow("marker inside") << "A{<90>}B" << "A{<90>}B" << 90000;
    }
    void hints() {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QFETCH(int, duracion);
        int d = 0;
        QCOMPARE(Texto_Hint(texto, d), mostrado);
        QCOMPARE(d, duracion);
    }

    // ---- The version gate.
    void versiones_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("signo");
        QTest::newRow("equal") << "3.20" << "3.20" << 0;
        QTest::newRow("minor as a number") << "3.20" << "3.9" << 1;
        QTest::newRow("major first") << "2.99" << "3.0" << -1;
        QTest::newRow("missing part is 0") << "3" << "3.00" << 0;
        QTest::newRow("empty is 0") << "" << "0.1" << -1;
    }
    void versiones() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, signo);
        const int r = Comparar_Versiones(a, b);
        QCOMPARE((r > 0) - (r < 0), signo);
    }

    void puerta_version_data() {
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("minimo");
        QTest::addColumn<bool>("admitido");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("current") << "2.30" << "3.00" << true << "";
        QTest::newRow("older minor written shorter") << "2.30" << "3.9" << true << "";
        QTest::newRow("program too old") << "2.30" << "9.10" << false << "at least version 9.10 of this program";
        QTest::newRow("server not upgraded") << "2.4" << "3.00" << false << "must run the Server Administration program";
    }
    void puerta_version() {
        QFETCH(QString, admin);
        QFETCH(QString, minimo);
        QFETCH(bool, admitido);
        QFETCH(QString, mensaje);
        tServidorPrueba srv(admin, minimo);
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        m_datos = std::make_unique<TFormModuloDatos>();
        m_datos->DbBds->Close();
        m_datos->SesionBds->SessionType = tTipoSesion::stRemote;
        m_datos->SesionBds->RemoteAddress = qEnvironmentVariable("TEVO_PG_HOST");
        m_datos->SesionBds->RemotePort = qEnvironmentVariableIntValue("TEVO_PG_PORT");
        m_datos->SesionBds->RemoteUser = qEnvironmentVariable("TEVO_PG_USER");
        m_datos->DbBds->RemoteDatabase = srv.Base_Datos();
        tGrabadorAvisos avisos;
        QCOMPARE(Comprobar_Version_Servidor(), admitido);
        QCOMPARE(avisos.Textos.size(), admitido ? 0 : 1);
        if (!admitido) QVERIFY2(avisos.Textos[0].contains(mensaje), qPrintable(avisos.Textos[0]));
        QVERIFY(!m_datos->TblRedConfig->Active());
        m_datos->DbBds->Close();
    }

    // ---- TLS as the settings beside the program ask for it, against a relay that answers the
    // request for TLS itself and would take the session over: clear ("N") or encrypting with a
    // certificate of its own. Whenever TLS was asked for (the setup's record, a root
    // certificate, the mode), the program does not log in through it; the status bar's padlock
    // shows this end's encryption.
    void tls_y_relay_data() {
        QTest::addColumn<QString>("relay");    // ninguno, claro, propio
        QTest::addColumn<QString>("ajustes");  // the group [Servidor]; %1 a root certificate file
        QTest::addColumn<bool>("obligatorio");
        QTest::addColumn<QString>("conecta");  // si, no, tls (only when the server offers TLS)
        QTest::newRow("clear relay, nothing set") << "claro" << "" << false << "si";
        QTest::newRow("clear relay, TLS required by the setup") << "claro" << "" << true << "no";
        QTest::newRow("clear relay, root certificate set") << "claro" << "CertificadoRaiz=%1" << false << "no";
        QTest::newRow("relay's own certificate, mode require") << "propio" << "ModoSsl=require" << false << "no";
        QTest::newRow("relay's own certificate, TLS required by the setup") << "propio" << "" << true << "no";
        QTest::newRow("no relay, TLS required by the setup") << "ninguno" << "" << true << "tls";
    }
    void tls_y_relay() {
        QFETCH(QString, relay);
        QFETCH(QString, ajustes);
        QFETCH(bool, obligatorio);
        QFETCH(QString, conecta);
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        const bool tls_servidor = qEnvironmentVariable("TEVO_PG_SSL") == QLatin1String("1");
        const QString usuario = srv.Nombre(QStringLiteral("tls"));
        const QString clave = QStringLiteral("Clave-1234");
        srv.Usuario(Usuario_Prueba(usuario, QStringLiteral("P")), clave);
        if (relay == QLatin1String("propio") && tls_servidor) {
            // That relay speaks in clear to the server, which must then let the users in so.
            Fijar_Tls_Obligatorio(srv.Admin(), false);
            Aplicar_Reglas_Acceso(srv.Admin());
        }
        {
            QFile f(m_programa->filePath(QStringLiteral("ColeccionesTevo_fabricante.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Servidor]\n" + ajustes.arg(m_programa->filePath(QStringLiteral("root.crt"))).toUtf8() + "\n");
        }
        if (obligatorio) Anotar_Tls_Obligatorio(m_programa->path(), true);
        std::unique_ptr<tRelayPostgres> r;
        if (relay != QLatin1String("ninguno")) {
            r = std::make_unique<tRelayPostgres>(relay == QLatin1String("claro") ? tRelayPostgres::tCliente::Negar_Tls
                                                                                 : tRelayPostgres::tCliente::Tls_Propio,
                                                 relay == QLatin1String("claro"));
            QVERIFY(r->Disponible());
        }
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        Opciones.dUltimaConexion = 40000.0;
        m_datos = std::make_unique<TFormModuloDatos>();
        m_principal = std::make_unique<TFormPrincipal>();
        m_principal->BaseDatosServidor = srv.Base_Datos();
        m_principal->fCierreForzado = true;
        tGrabadorAvisos avisos;
        tGuionModal guion("TFormConexionServidor", {[&](QWidget* d) {
                              auto* f = static_cast<TFormConexionServidor*>(d);
                              f->Expandir();
                              f->edUsuario->setText(usuario);
                              f->edPassword->setText(clave);
                              f->edHost->setText(QStringLiteral("127.0.0.1"));
                              f->edIP->clear();
                              f->edPuerto->setText(r ? QString::number(r->Puerto())
                                                     : qEnvironmentVariable("TEVO_PG_PORT"));
                              f->Habilitar_Conectar();
                              f->BtnAceptarClick();
                          }});
        bool rechazado = false;
        m_principal->Abrir_Conexion_Servidor(false, false, rechazado);
        const bool esperado = conecta == QLatin1String("si") || (conecta == QLatin1String("tls") && tls_servidor);
        QVERIFY2(Conectado_Servidor() == esperado, qPrintable(avisos.Textos.join(QLatin1Char('\n')) +
                                                              guion.Avisos.join(QLatin1Char('\n'))));
        if (r) QCOMPARE(r->Sesiones_Tomadas() > 0, esperado);
        if (!esperado) return;
        // The padlock: shown while this end's connection is encrypted.
        m_principal->Actualizar_Candado();
        QCOMPARE(m_principal->PanelCandado->isVisibleTo(m_principal.get()),
                 relay != QLatin1String("claro") && (r || tls_servidor));
        m_principal->Desconectar_Servidor();
    }

    // A user logged in with its password: a connection of its own made from the session (the
    // lists' footer sums run on one in the background) logs in too; the password goes at the
    // disconnection.
    void conexion_aparte_con_password() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        const QString usuario = srv.Nombre(QStringLiteral("aparte"));
        const QString clave = QStringLiteral("Clave-1234");
        srv.Usuario(Usuario_Prueba(usuario, QStringLiteral("P")), clave);
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        Guardar_Conexion_Prueba(usuario, clave);
        m_datos = std::make_unique<TFormModuloDatos>();
        m_principal = std::make_unique<TFormPrincipal>();
        m_principal->BaseDatosServidor = srv.Base_Datos();
        m_principal->fCierreForzado = true;
        tGrabadorAvisos avisos;
        QVERIFY2(Mostrar_Principal_Conectado(*m_principal), qPrintable(avisos.Textos.join('\n')));
        {
            tConsultaAparte aparte(Fabrica_Conexion(*m_datos->DbBds));
            QSignalSpy hechas(&aparte, &tConsultaAparte::Terminada), fallidas(&aparte, &tConsultaAparte::Fallida);
            aparte.Pedir(QStringLiteral("SELECT current_user"));
            QTRY_VERIFY(hechas.count() + fallidas.count() > 0);
            QVERIFY2(fallidas.isEmpty(), qPrintable(fallidas.value(0).value(1).toString()));
            QCOMPARE(hechas[0][1].value<QVariantList>().value(0).toString(), usuario.toLower());
        }
        m_principal->Desconectar_Servidor();
        QCOMPARE(m_datos->SesionBds->RemotePassword, QString());
    }

    // ---- A whole session: connect on the first showing, rights, lost connection.
    void sesion_y_conexion_perdida_data() {
        QTest::addColumn<QString>("derechos");
        QTest::addColumn<bool>("administrador");
        QTest::newRow("administrator") << "fAdmin" << true;
        QTest::newRow("print only") << "fImprimir" << false;
    }
    void sesion_y_conexion_perdida() {
        QFETCH(QString, derechos);
        QFETCH(bool, administrador);
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        tGrabadorAvisos avisos;
        // This computer's first start of the program: the local data's sample-records notice is
        // not the server client's.
        Opciones.iNumEjecuciones = 1;
        Preparar(srv, derechos);
        m_principal->show();
        QVERIFY2(QTest::qWaitFor([this]() { return Conectado_Servidor(); }, 20000), qPrintable(avisos.Textos.join('\n')));
        QVERIFY(m_principal->fConectadoPrograma);
        QCOMPARE(Nombre_Usuario_Actual, qEnvironmentVariable("TEVO_PG_USER"));
        QVERIFY(QTest::qWaitFor([this]() { return m_principal->Listo(); }, 10000));
        QCoreApplication::processEvents();
        QCOMPARE(avisos.Cuantos(QStringLiteral("sample records")), 0);
        // The status bar names the program's user who signs the changes, not the system's.
        QCOMPARE(m_principal->PanelUsuario->text(), Nombre_Usuario_Actual);
        QCOMPARE(m_principal->PanelUsuario->toolTip(), QStringLiteral("Current program user: \"%1\"").arg(Nombre_Usuario_Actual));
        QVERIFY(Id_Usuario_Actual > 0);
        // The password an older program kept in the options record (enciphered with the keys
        // file's key) moved to the saved passwords, here the program folder's owner-only file,
        // and no byte of it is left in the record.
        QCOMPARE(QByteArray(Opciones.Conexion.Password.Caracteres, 15), QByteArray(15, '\0'));
        QCOMPARE(int(Opciones.Conexion.Password.Longitud), 0);
        trConexionServidor guardada{};
        guardada.Usuario = qEnvironmentVariable("TEVO_PG_USER");
        guardada.Direccion = Ip_Tres_Digitos(qEnvironmentVariable("TEVO_PG_HOST"));
        guardada.Puerto = qint32(qEnvironmentVariableIntValue("TEVO_PG_PORT"));
        QCOMPARE(Leer_Password_Servidor(guardada).value_or(QString()), QStringLiteral("unused"));
        QCOMPARE(int(QFile::permissions(Fichero_Passwords_Servidor()) & 0x7077), 0x6000);
        QVERIFY2(m_principal->windowTitle().contains(QStringLiteral("[%1 connected to ").arg(Nombre_Usuario_Actual)),
                 qPrintable(m_principal->windowTitle()));
        QVERIFY(m_principal->windowTitle().contains(QLatin1String("Multiuser")));
        QVERIFY(!m_principal->Accion(QStringLiteral("AccConectarRed"))->isEnabled());
        QVERIFY(m_principal->Accion(QStringLiteral("AccDesconectarRed"))->isEnabled());
        QVERIFY(m_principal->BtnConexionRed->isChecked());
        // Backups are of local data only; sample records go only for an administrator.
        QVERIFY(!m_principal->Accion(QStringLiteral("AccBackup"))->isEnabled());
        QCOMPARE(m_principal->Accion(QStringLiteral("AccBorrarRegistrosPrueba"))->isEnabled(), administrador);
        QVERIFY(m_datos->Tablas_Servidor_Abiertas());

        // A record being typed when the server goes: the user is told it was not saved.
        m_datos->TblIdiomas->Open();
        m_datos->TblIdiomas->Append();
        // The server ends the session: the next database call fails, the reporter hands it to
        // the main window, which tells the user and switches to the local data when idle.
        const int pid = dynamic_cast<tConexionPostgres&>(m_datos->DbBds->Conexion()).Pid_Servidor();
        srv.Admin().Ejecutar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        avisos.Textos.clear();
        Ejecutar_Protegido([this]() { m_datos->Refrescar_Usuarios_Red(); });
        QCOMPARE(avisos.Cuantos(QStringLiteral("because the connection to the server has been lost")), 1);
        QVERIFY(m_principal->fCambioPendiente);
        QVERIFY(!m_principal->isEnabled());
        // Further failures meanwhile are swallowed.
        Ejecutar_Protegido([this]() { m_datos->Refrescar_Usuarios_Red(); });
        QCOMPARE(avisos.Textos.size(), 1);
        QVERIFY(QTest::qWaitFor([this]() { return !m_principal->fCambioPendiente; }, 10000));
        QVERIFY(!Conectado_Servidor());
        QVERIFY(m_principal->isEnabled());
        QCOMPARE(avisos.Cuantos(QStringLiteral("The program is now connected to your local data.")), 1);
        QCOMPARE(avisos.Cuantos(QStringLiteral("could not be saved on the server")), 1);
        QVERIFY(m_principal->Accion(QStringLiteral("AccConectarRed"))->isEnabled());
        QVERIFY(!m_principal->BtnConexionRed->isChecked());
        QVERIFY(!m_principal->windowTitle().contains(QLatin1String("connected to")));
        QCOMPARE(Id_Usuario_Actual, 0);
        QCOMPARE(m_principal->PanelUsuario->toolTip(), QStringLiteral("Current Windows user: \"%1\"").arg(Usuario_Windows()));
        m_principal->fCierreForzado = true;
    }
};

QTEST_MAIN(tst_PrincipalServidor)
#include "tst_PrincipalServidor.moc"
