// The server's status and configuration as the administration program reads and changes them on
// the test PostgreSQL server, as an administrator that is no superuser: the fields and sessions,
// ending a session (and who may not), deactivating and activating (a user's real login refused,
// then let in), the settings written and read back, the address lists tried with real logins,
// and a refused change that leaves the settings in force as they were.
#include "base/Excepciones.h"
#include "data/ConfigServidorRed.h"
#include "data/EstadoServidorRed.h"
#include "data/GestionUsuariosRed.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "tests/common/ServidorPrueba.h"

#include <QScopeGuard>
#include <QtTest>

namespace {
const QString kClave = QStringLiteral("Clave-1234");

QString Estado(const std::function<void()>& Sentencia) {
    try {
        Sentencia();
        return QString();
    } catch (const tExcepcionBd& e) {
        return e.Codigo_Nativo().isEmpty() ? QStringLiteral("?") : e.Codigo_Nativo();
    }
}
}  // namespace

class tst_EstadoServidorRed : public QObject {
    Q_OBJECT
    std::unique_ptr<tServidorPrueba> m_srv;
    QString m_adm, m_usr;
    std::unique_ptr<tConexionPostgres> m_c;

    bool Entra(const QString& Usuario) {
        try {
            m_srv->Conectar(Usuario.toLower(), kClave)->Valor(QStringLiteral("SELECT 1"));
            return true;
        } catch (const tExcepcionBd&) {
            return false;
        }
    }

   private Q_SLOTS:
    void initTestCase() {
        m_srv = std::make_unique<tServidorPrueba>();
        if (!m_srv->Disponible()) return;
        m_adm = m_srv->Nombre(QStringLiteral("adm"));
        m_usr = m_srv->Nombre(QStringLiteral("usr"));
        m_srv->Usuario(Usuario_Prueba(m_adm, QStringLiteral("A")), kClave);
        m_srv->Usuario(Usuario_Prueba(m_usr, QStringLiteral("CME")), kClave);
        m_c = m_srv->Conectar(m_adm.toLower(), kClave);
    }
    void cleanupTestCase() {
        if (m_srv && m_srv->Disponible()) {
            // The settings are the whole server's: put back what the suite wrote.
            // (idle_session_timeout is the window suite's, which may run meanwhile)
            for (const char* p : {"tcp_keepalives_idle", "tcp_keepalives_interval", "tcp_keepalives_count",
                                  "temp_tablespaces"})
                m_srv->Admin().Ejecutar(QStringLiteral("ALTER SYSTEM RESET %1").arg(QLatin1String(p)));
            m_srv->Admin().Valor(QStringLiteral("SELECT pg_reload_conf()"));
        }
        m_c.reset();
        m_srv.reset();
    }

    void campos_y_sesiones() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        auto u = m_srv->Conectar(m_usr.toLower(), kClave);
        const tEstadoServidor e = Leer_Estado_Servidor(*m_c);
        QVERIFY(e.Version.startsWith(QLatin1String("15")));
        QVERIFY(e.Memoria_MB > 0);
        QVERIFY(e.Puerto > 0);
        QVERIFY(e.Segundos_Activo >= 0);
        QVERIFY(e.Tamano_Bytes > 0);
        QVERIFY(e.Sesiones_Servidor >= int(e.Sesiones.size()));
        bool visto = false;
        for (const tSesionServidor& s : e.Sesiones) {
            if (s.Pid != u->Pid_Servidor()) continue;
            visto = true;
            QCOMPARE(s.Usuario, m_usr.toLower());
            QCOMPARE(s.Direccion, QStringLiteral("127.0.0.1"));
            QCOMPARE(s.Tls, u->Usa_Ssl());
            QVERIFY(s.Inicio.isValid());
            QVERIFY(qAbs(s.Inicio.secsTo(QDateTime::currentDateTime())) < 300);
        }
        QVERIFY(visto);
        // A user of the program sees none of it.
        QCOMPARE(Estado([&] { Leer_Estado_Servidor(*u); }), QStringLiteral("42501"));
    }

    void terminar_sesion_data() {
        QTest::addColumn<QString>("quien");   // adm, usr
        QTest::addColumn<QString>("cual");    // usr, super, propia
        QTest::addColumn<QString>("estado");  // empty: ended
        QTest::newRow("administrator ends a user's session") << "adm" << "usr" << "";
        QTest::newRow("a user may not") << "usr" << "usr" << "42501";
        QTest::newRow("not a superuser's session") << "adm" << "super" << "42501";
        QTest::newRow("not its own") << "adm" << "propia" << "42501";
    }
    void terminar_sesion() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, quien);
        QFETCH(QString, cual);
        QFETCH(QString, estado);
        auto victima = m_srv->Conectar(m_usr.toLower(), kClave);
        auto otro = quien == QLatin1String("usr") ? m_srv->Conectar(m_usr.toLower(), kClave) : nullptr;
        tConexionPostgres& c = otro ? *otro : *m_c;
        const int pid = cual == QLatin1String("usr")     ? victima->Pid_Servidor()
                        : cual == QLatin1String("super") ? m_srv->Admin().Pid_Servidor()
                                                         : c.Pid_Servidor();
        QCOMPARE(Estado([&] { Terminar_Sesion_Red(c, pid); }), estado);
        if (estado.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(!Estado([&] { victima->Valor(QStringLiteral("SELECT 1")); }).isEmpty());
        } else {
            QVERIFY(Estado([&] { victima->Valor(QStringLiteral("SELECT 1")); }).isEmpty());
            QVERIFY(Estado([&] { m_srv->Admin().Valor(QStringLiteral("SELECT 1")); }).isEmpty());
        }
    }

    // Deactivated: the user's session is ended and its real login refused; an administrator still
    // gets in (to activate it again); activated: the user is back.
    void desactivar_y_activar() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        auto u = m_srv->Conectar(m_usr.toLower(), kClave);
        QVERIFY(Servidor_Activo_Red(*m_c));
        QCOMPARE(Estado([&] { Activar_Servidor_Red(*u, false); }), QStringLiteral("42501"));
        Activar_Servidor_Red(*m_c, false);
        QVERIFY(!Servidor_Activo_Red(*m_c));
        QCOMPARE(Leer_Estado_Servidor(*m_c).Segundos_Activo, -1);
        QTest::qWait(200);
        QVERIFY(!Estado([&] { u->Valor(QStringLiteral("SELECT 1")); }).isEmpty());
        QVERIFY(!Entra(m_usr));
        // The refusal the user is shown names the deactivation among its possible causes.
        try {
            m_srv->Conectar(m_usr.toLower(), kClave);
            QFAIL("a user logged in to a deactivated server");
        } catch (const tExcepcionBd& e) {
            QCOMPARE(e.Codigo(), CodigosErrorBd::ERROR_EQUIPO_NO_PERMITIDO);
            QVERIFY2(Texto_Codigo_Error(ceMotor, e.Codigo()).contains(QLatin1String("deactivated")),
                     qPrintable(Texto_Codigo_Error(ceMotor, e.Codigo())));
        }
        QVERIFY(Entra(m_adm));
        // Saving the configuration never activates it.
        Guardar_Config_Servidor_Red(*m_c, Leer_Config_Servidor_Red(*m_c));
        QVERIFY(Leer_Config_Servidor_Red(*m_c).fDenegarAccesos);
        QVERIFY(!Entra(m_usr));
        Activar_Servidor_Red(*m_c, true);
        QVERIFY(Servidor_Activo_Red(*m_c));
        QVERIFY(Entra(m_usr));
    }

    void guardar_config() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tConfigServidor cfg = Leer_Config_Servidor_Red(*m_c);
        cfg.Expiracion = 120;
        cfg.Intervalo = 15;
        cfg.MaxMuertas = 4;
        QVERIFY(Guardar_Config_Servidor_Red(*m_c, cfg).isEmpty());
        // Read back by this session and by a new one.
        const auto ver = [&](tConexionPostgres& c) {
            const tConfigServidor r = Leer_Config_Servidor_Red(c);
            QCOMPARE(r.Expiracion, 120);
            QCOMPARE(r.Intervalo, 15);
            QCOMPARE(r.MaxMuertas, 4);
        };
        ver(*m_c);
        ver(*m_srv->Conectar(m_adm.toLower(), kClave));
        // In force for every new session of the collection database, and nowhere else on the
        // server: the other databases' sessions, the superuser's among them, keep the server's.
        const auto intervalo = [](tConexionPostgres& c) {
            return c.Valor(QStringLiteral("SELECT setting FROM pg_settings WHERE name = 'tcp_keepalives_interval'")).toString();
        };
        m_srv->Cerrar_Admin();
        QCOMPARE(intervalo(m_srv->Admin()), QStringLiteral("15"));
        QVERIFY(intervalo(*m_srv->Mantenimiento()) != QStringLiteral("15"));
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_file_settings WHERE name LIKE 'tcp\\_keepalives%'"))
                     .toInt(),
                 0);
        // A user of the program may change none of them.
        auto u = m_srv->Conectar(m_usr.toLower(), kClave);
        QCOMPARE(Estado([&] { u->Ejecutar(QStringLiteral("ALTER SYSTEM SET idle_session_timeout = 1")); }),
                 QStringLiteral("42501"));
        // Nor the administrator any other setting.
        QCOMPARE(Estado([&] { m_c->Ejecutar(QStringLiteral("ALTER SYSTEM SET shared_preload_libraries = 'x'")); }),
                 QStringLiteral("42501"));
        QCOMPARE(Estado([&] { m_c->Ejecutar(QStringLiteral("ALTER SYSTEM SET archive_command = 'id'")); }),
                 QStringLiteral("42501"));
    }

    // A value the server would refuse, and a list it refuses after the settings were written:
    // the settings in force stay as they were.
    void rechazo_deja_lo_anterior_data() {
        QTest::addColumn<qint64>("intervalo");
        QTest::addColumn<QString>("bloqueada");
        QTest::addColumn<QString>("temporal");
        QTest::newRow("out of the server's range") << qint64(9999999999) << "" << "";
        QTest::newRow("address refused after the settings") << qint64(1800) << "300.1.1.1" << "";
        QTest::newRow("no such tablespace") << qint64(1800) << "" << "nowhere";
    }
    void rechazo_deja_lo_anterior() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(qint64, intervalo);
        QFETCH(QString, bloqueada);
        QFETCH(QString, temporal);
        const tConfigServidor antes = Leer_Config_Servidor_Red(*m_c);
        tConfigServidor cfg = antes;
        cfg.Intervalo = intervalo;
        cfg.MaxMuertas = antes.MaxMuertas + 1;
        cfg.Temporal = temporal;
        if (!bloqueada.isEmpty()) cfg.Bloqueadas = {bloqueada};
        QVERIFY(!Estado([&] { Guardar_Config_Servidor_Red(*m_c, cfg); }).isEmpty());
        m_srv->Admin().Valor(QStringLiteral("SELECT pg_reload_conf()"));
        QTest::qWait(300);
        auto nueva = m_srv->Conectar(m_adm.toLower(), kClave);
        const tConfigServidor despues = Leer_Config_Servidor_Red(*nueva);
        QCOMPARE(despues.Intervalo, antes.Intervalo);
        QCOMPARE(despues.MaxMuertas, antes.MaxMuertas);
        QCOMPARE(despues.Bloqueadas, antes.Bloqueadas);
    }

    // The address lists with real logins from 127.0.0.1.
    void direcciones_data() {
        QTest::addColumn<QStringList>("autorizadas");
        QTest::addColumn<QStringList>("bloqueadas");
        QTest::addColumn<bool>("entra");
        QTest::newRow("every address") << QStringList() << QStringList() << true;
        QTest::newRow("127.0.0.1 blocked") << QStringList() << QStringList{"127.0.0.1"} << false;
        QTest::newRow("another address blocked") << QStringList() << QStringList{"10.1.2.3"} << true;
        QTest::newRow("only another address") << QStringList{"192.168.1.10"} << QStringList() << false;
        QTest::newRow("authorised") << QStringList{"192.168.1.10", "127.0.0.1"} << QStringList() << true;
        QTest::newRow("authorised but blocked") << QStringList{"127.0.0.1"} << QStringList{"127.0.0.1"} << false;
    }
    void direcciones() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QStringList, autorizadas);
        QFETCH(QStringList, bloqueadas);
        QFETCH(bool, entra);
        tConfigServidor cfg = Leer_Config_Servidor_Red(*m_c);
        cfg.Autorizadas = autorizadas;
        cfg.Bloqueadas = bloqueadas;
        Guardar_Config_Servidor_Red(*m_c, cfg);
        const tConfigServidor r = Leer_Config_Servidor_Red(*m_c);
        QCOMPARE(r.Bloqueadas, bloqueadas);
        QCOMPARE(QSet<QString>(r.Autorizadas.begin(), r.Autorizadas.end()),
                 QSet<QString>(autorizadas.begin(), autorizadas.end()));
        QCOMPARE(Entra(m_usr), entra);
        cfg.Autorizadas.clear();
        cfg.Bloqueadas.clear();
        Guardar_Config_Servidor_Red(*m_c, cfg);
        QVERIFY(Entra(m_usr));
    }

    // The program's access rules decide for its own users only and never over the server
    // administrator's: the server's superuser (and the setup tool with it) still gets in while
    // the database is deactivated or an address is blocked, a refusal the server's administrator
    // wrote stays a refusal (whether below the program's block or above it, where the program
    // leaves it), and a user bound to a computer stays bound. Each row with real logins from
    // 127.0.0.1.
    void reglas_del_servidor_data() {
        QTest::addColumn<QString>("estado");  // inactivo, bloqueada, rechazo_debajo, rechazo_encima, ninguno
        QTest::addColumn<QString>("quien");   // super, usr, adm, aqui (bound to 127.0.0.1), fuera (bound elsewhere)
        QTest::addColumn<bool>("entra");
        QTest::newRow("deactivated: the server's superuser") << "inactivo" << "super" << true;
        QTest::newRow("deactivated: an administrator") << "inactivo" << "adm" << true;
        QTest::newRow("deactivated: a user") << "inactivo" << "usr" << false;
        QTest::newRow("address blocked: the server's superuser") << "bloqueada" << "super" << true;
        QTest::newRow("address blocked: a user") << "bloqueada" << "usr" << false;
        QTest::newRow("server's own refusal below the block: a user") << "rechazo_debajo" << "usr" << false;
        QTest::newRow("server's own refusal above the block: a user") << "rechazo_encima" << "usr" << false;
        QTest::newRow("server's own refusal above the block: a bound user") << "rechazo_encima" << "aqui" << false;
        QTest::newRow("bound to this computer") << "ninguno" << "aqui" << true;
        QTest::newRow("bound to another computer") << "ninguno" << "fuera" << false;
        QTest::newRow("a user") << "ninguno" << "usr" << true;
    }
    void reglas_del_servidor() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, estado);
        QFETCH(QString, quien);
        QFETCH(bool, entra);
        const QString aqui = m_srv->Nombre(QStringLiteral("aqui")), fuera = m_srv->Nombre(QStringLiteral("fuera"));
        m_srv->Usuario(Usuario_Prueba(aqui, QStringLiteral("P"), QStringLiteral("127.0.0.1")), kClave);
        m_srv->Usuario(Usuario_Prueba(fuera, QStringLiteral("P"), QStringLiteral("10.9.8.7")), kClave);
        const QString rol = quien == QLatin1String("usr")    ? m_usr.toLower()
                            : quien == QLatin1String("adm")  ? m_adm.toLower()
                            : quien == QLatin1String("aqui") ? aqui.toLower()
                                                             : fuera.toLower();
        // The server administrator's own line, refusing the user from this computer.
        const QString propia = QStringLiteral("host all \"%1\" 127.0.0.1/32 reject").arg(rol);
        const auto quitar_propia = [&] {
            m_srv->Reescribir_Reglas([&](QString f) { return f.remove(propia + QLatin1Char('\n')); });
        };
        auto fin = qScopeGuard([&] {
            if (estado.startsWith(QLatin1String("rechazo"))) quitar_propia();
            tConfigServidor cfg = Leer_Config_Servidor_Red(*m_c);
            cfg.Bloqueadas.clear();
            Guardar_Config_Servidor_Red(*m_c, cfg);
            Activar_Servidor_Red(*m_c, true);
        });
        if (estado == QLatin1String("inactivo")) {
            Activar_Servidor_Red(*m_c, false);
        } else if (estado == QLatin1String("bloqueada")) {
            tConfigServidor cfg = Leer_Config_Servidor_Red(*m_c);
            cfg.Bloqueadas = {QStringLiteral("127.0.0.1")};
            Guardar_Config_Servidor_Red(*m_c, cfg);
        } else if (estado.startsWith(QLatin1String("rechazo"))) {
            const bool encima = estado == QLatin1String("rechazo_encima");
            m_srv->Reescribir_Reglas([&](QString f) {
                if (encima) return f.replace(m_srv->Inicio_Bloque(), propia + QLatin1Char('\n') + m_srv->Inicio_Bloque());
                return f.replace(m_srv->Fin_Bloque(), m_srv->Fin_Bloque() + QLatin1Char('\n') + propia);
            });
            QVERIFY(m_srv->Fichero_Reglas().contains(propia));
            // The program writes its rules again (any change of a user does).
            Aplicar_Reglas_Acceso(m_srv->Admin());
        }
        bool dentro = false;
        QString motivo;
        try {
            const tDatosConexionPostgres d = quien == QLatin1String("super")
                                                 ? m_srv->Datos(qEnvironmentVariable("TEVO_PG_USER"), QString())
                                                 : m_srv->Datos(rol, kClave);
            dentro = tConexionPostgres(d).Valor(QStringLiteral("SELECT 1")).toInt() == 1;
        } catch (const tExcepcionBd& e) {
            motivo = e.Texto();
        }
        QVERIFY2(dentro == entra, qPrintable(motivo + QLatin1Char('\n') + m_srv->Fichero_Reglas()));
        // The server parsed every line the program wrote.
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL"))
                     .toLongLong(),
                 0);
    }

    // What the program's roles try with a connection of their own (psql) and must not do.
    void ataques_data() {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("sql");  // %1 a user's session, %2 the database
        const auto fila = [](bool Admin, const char* Nombre, const char* Sql) {
            QTest::newRow(qPrintable(QLatin1String(Admin ? "administrator: " : "user: ") + QLatin1String(Nombre)))
                << Admin << QString::fromLatin1(Sql);
        };
        for (bool a : {true, false}) {
            fila(a, "end a session directly", "SELECT pg_terminate_backend(%1)");
            fila(a, "read the address lists", "SELECT * FROM tevo_privado.direcciones_servidor");
            fila(a, "write the address lists", "INSERT INTO tevo_privado.direcciones_servidor VALUES (true, '1.2.3.4')");
            fila(a, "mark the database inactive", "ALTER DATABASE \"%2\" SET tevo.inactivo = 'x'");
            fila(a, "close the database", "ALTER DATABASE \"%2\" ALLOW_CONNECTIONS false");
            fila(a, "listen elsewhere", "ALTER SYSTEM SET listen_addresses = '*'");
            fila(a, "run a program on archive", "ALTER SYSTEM SET archive_command = 'id'");
            fila(a, "load a library", "ALTER SYSTEM SET shared_preload_libraries = 'x'");
            fila(a, "reload the configuration directly", "SELECT pg_reload_conf()");
            fila(a, "read other sessions' statements", "SELECT query FROM pg_stat_activity WHERE pid = %1 AND query <> "
                                                       "'<insufficient privilege>'");
        }
        fila(false, "read the sessions", "SELECT * FROM tevo_sesiones_servidor()");
        fila(false, "deactivate", "SELECT tevo_activar_servidor(false)");
        fila(false, "write the lists", "SELECT tevo_guardar_direcciones('{}', '{1.2.3.4}')");
        fila(false, "change the time-out", "ALTER SYSTEM SET idle_session_timeout = 1");
        fila(true, "change the time-out for the whole server", "ALTER SYSTEM SET idle_session_timeout = 1");
        fila(true, "change the keep-alives for the whole server", "ALTER SYSTEM SET tcp_keepalives_count = 1");
        fila(true, "the temporary files' place for the whole server", "ALTER SYSTEM SET temp_tablespaces = 'pg_default'");
        fila(true, "a time-out of a second for the database", "SELECT tevo_fijar_parametro('idle_session_timeout', '1000')");
        fila(true, "keep-alives beyond the system's limit", "SELECT tevo_fijar_parametro('tcp_keepalives_count', '1000')");
        fila(true, "another setting through the routine", "SELECT tevo_fijar_parametro('search_path', 'intruso')");
        fila(true, "a list in a tablespace's name", "SELECT tevo_fijar_parametro('temp_tablespaces', 'pg_default; x')");
        fila(false, "set the database's time-out", "SELECT tevo_fijar_parametro('idle_session_timeout', '60000')");
        fila(false, "rebuild a table's indexes", "SELECT tevo_mantener_tabla('BdLibros', true)");
        fila(true, "rebuild a catalogue's indexes", "SELECT tevo_mantener_tabla('pg_catalog.pg_authid', true)");
        fila(true, "rebuild the address lists' indexes", "SELECT tevo_mantener_tabla('tevo_privado.direcciones_servidor', true)");
        fila(true, "rebuild a table named with a statement", "SELECT tevo_mantener_tabla('bdlibros; DROP TABLE bdlibros', true)");
        fila(true, "rebuild a table with no kind of work", "SELECT tevo_mantener_tabla('BdLibros', NULL)");
        fila(true, "rebuild a table's indexes directly", "REINDEX TABLE BdLibros");
    }
    void ataques() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(bool, admin);
        QFETCH(QString, sql);
        // Someone else's session: a role may always end and read its own.
        auto victima = m_srv->Conectar((admin ? m_usr : m_adm).toLower(), kClave);
        victima->Valor(QStringLiteral("SELECT 'a statement of its own'"));
        auto c = m_srv->Conectar((admin ? m_adm : m_usr).toLower(), kClave);
        const QString s = sql.arg(victima->Pid_Servidor()).arg(m_srv->Base_Datos());
        bool hecho = false;
        try {
            // A query that returns no row did not read anything either.
            if (s.startsWith(QLatin1String("SELECT query"))) hecho = !c->Consultar(s).empty();
            else {
                c->Ejecutar(s);
                hecho = true;
            }
        } catch (const tExcepcionBd&) {
        }
        QVERIFY2(!hecho, qPrintable(s));
        QVERIFY(Estado([&] { victima->Valor(QStringLiteral("SELECT 1")); }).isEmpty());
        QVERIFY(Servidor_Activo_Red(*m_c));
        QVERIFY(Leer_Config_Servidor_Red(*m_c).Bloqueadas.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_EstadoServidorRed)
#include "tst_EstadoServidorRed.moc"
