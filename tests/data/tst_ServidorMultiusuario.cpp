// The multi-user server's users on the test PostgreSQL server: the rights byte, what the server
// itself refuses to each user (privilege errors on direct statements), the one-computer rule,
// passwords nobody can read, wrong passwords, TLS, the data module's view of the users, and a
// table of attacks (a trigger for the superuser, names of other roles, rows for other roles, the
// first administrator's password, clear connections, other users' layouts, the next key).
#include "data/ModuloDatos.h"
#include "data/GestionUsuariosRed.h"
#include "data/ServidorMultiusuario.h"
#include "base/VerificadorScram.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "base/UsuarioActual.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ServidorPrueba.h"

#include <QFile>
#include <QStandardPaths>
#include "platform/db/TransaccionBd.h"

#include <QtTest>

using namespace CodigosErrorBd;

namespace {
tUsuarioRed Usuario(const QString& Nombre, const QString& Derechos, const QString& Ip = QString()) {
    return Usuario_Prueba(Nombre, Derechos, Ip);
}

// The engine code a statement ends with (0: it went through).
int Codigo(const std::function<void()>& Sentencia) {
    try {
        Sentencia();
        return 0;
    } catch (const tExcepcionBd& e) {
        return e.Codigo() ? e.Codigo() : -1;
    }
}

const QString kClave = QStringLiteral("s3cret-Pw");
}  // namespace

class tst_ServidorMultiusuario : public QObject {
    Q_OBJECT
    std::unique_ptr<tServidorPrueba> m_srv;

    // The server's access-rules file, read between two writers; rewritten by Cambio and loaded.
    QString Fichero_Reglas() { return m_srv->Fichero_Reglas(); }
    void Reescribir_Reglas(const std::function<QString(const QString&)>& Cambio) { m_srv->Reescribir_Reglas(Cambio); }
    // The lines of a database's block in the file.
    static QStringList Bloque_Reglas(const QString& Fichero, const QString& Base_Datos) {
        const QString inicio =
            QStringLiteral("# ColeccionesTevo users of %1: written by the program, not to be edited by hand").arg(Base_Datos);
        const QString fin = QStringLiteral("# ColeccionesTevo end of the users of %1").arg(Base_Datos);
        const QStringList l = Fichero.split(QLatin1Char('\n'));
        const int a = l.indexOf(inicio), b = l.indexOf(fin);
        return a >= 0 && b > a ? l.mid(a + 1, b - a - 1) : QStringList();
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_srv = std::make_unique<tServidorPrueba>();
        if (!m_srv->Disponible()) return;
        // One user per set of rights, each through the administration routine.
        const std::pair<const char*, const char*> usuarios[] = {
            {"admin", "A"}, {"imprime", "P"}, {"auxprint", "XP"}, {"crea", "C"}, {"auxcrea", "XCME"}, {"todo", "CME"}};
        for (const auto& [n, d] : usuarios) m_srv->Usuario(Usuario(m_srv->Nombre(QLatin1String(n)), QLatin1String(d)), kClave);
    }
    void cleanupTestCase() { m_srv.reset(); }

    // ---- The rights byte of the flags.
    void derechos_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("derechos");
        QTest::newRow("administrator alone") << "A" << 0x9F;
        QTest::newRow("administrator and the rest") << "AXCMEP" << 0x9F;
        QTest::newRow("auxiliary and print") << "XP" << 0x82;
        QTest::newRow("create and modify") << "CM" << 0x0C;
        QTest::newRow("delete") << "E" << 0x10;
        QTest::newRow("none") << "" << 0;
    }
    void derechos() {
        QFETCH(QString, flags);
        QFETCH(int, derechos);
        QCOMPARE(int(Derechos_De_Usuario(Usuario(QStringLiteral("x"), flags))), derechos);
    }

    void direcciones_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("tres");
        QTest::addColumn<QString>("sin_ceros");
        QTest::newRow("plain") << "192.168.1.10" << "192.168.001.010" << "192.168.1.10";
        QTest::newRow("three digits") << "192.168.001.010" << "192.168.001.010" << "192.168.1.10";
        QTest::newRow("mask blanks") << "10 .0  .0  .1  " << "010.000.000.001" << "10.0.0.1";
        QTest::newRow("all zeros is none") << "000.000.000.000" << "" << "";
        QTest::newRow("part too big") << "10.0.0.256" << "" << "";
        QTest::newRow("three parts") << "10.0.1" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void direcciones() {
        QFETCH(QString, ip);
        QFETCH(QString, tres);
        QFETCH(QString, sin_ceros);
        QCOMPARE(Ip_Tres_Digitos(ip), tres);
        QCOMPARE(Ip_Sin_Ceros(ip), sin_ceros);
    }

    // Names reach statements and access rules only when they can do nothing but name a role.
    void nombres_roles_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("rol");
        QTest::newRow("case folded") << "LUIS" << "luis";
        QTest::newRow("digits and marks") << "ana.m-2_b" << "ana.m-2_b";
        QTest::newRow("quote") << "a\"; DROP" << "";
        QTest::newRow("blank inside") << "a b" << "";
        QTest::newRow("too long") << "abcdefghijklmnop" << "";
        QTest::newRow("empty") << "" << "";
    }
    void nombres_roles() {
        QFETCH(QString, nombre);
        QFETCH(QString, rol);
        QString r;
        try {
            r = Rol_Usuario(nombre);
        } catch (const tExcepcionBd&) {
        }
        QCOMPARE(r, rol);
    }

    // ---- What the server itself refuses, whatever a client does.
    void servidor_aplica_derechos_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("codigo");
        const QString upd = QStringLiteral("UPDATE BdLibros SET sTitulo = sTitulo");
        const QString ins = QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('x')");
        const QString del = QStringLiteral("DELETE FROM BdLibros WHERE Id < 0");
        const QString aux = QStringLiteral("INSERT INTO BdIdiomas (sNombre) VALUES ('Lang %1')");
        QTest::newRow("print only: update refused") << "imprime" << upd << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("print only: insert refused") << "imprime" << ins << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("print only: reads") << "imprime" << "SELECT count(*) FROM BdLibros" << 0;
        QTest::newRow("create: insert") << "crea" << ins << 0;
        QTest::newRow("create: update refused") << "crea" << upd << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("create: delete refused") << "crea" << del << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("no auxiliary: lookup insert refused") << "todo" << aux.arg(1) << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("auxiliary: lookup insert") << "auxcrea" << aux.arg(2) << 0;
        QTest::newRow("auxiliary and print: lookup insert refused") << "auxprint" << aux.arg(3) << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("all item rights: delete") << "todo" << del << 0;
        QTest::newRow("user: own rights refused")
            << "todo" << "UPDATE BdRedUsuarios SET fAdmin = true" << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("user: control record refused")
            << "auxcrea" << "UPDATE BdRedConfig SET sVersionMinPrograma = '0.00'" << int(ERROR_SIN_PRIVILEGIO);
        QTest::newRow("user: layouts") << "imprime" << "DELETE FROM BdConfig WHERE Id < 0" << 0;
        QTest::newRow("administrator: update") << "admin" << upd << 0;
        QTest::newRow("administrator: control record") << "admin" << "UPDATE BdRedConfig SET mNotas = 'x'" << 0;
        QTest::newRow("no user creates tables") << "admin" << "CREATE TABLE BdOtra (Id integer)" << int(ERROR_SIN_PRIVILEGIO);
    }
    void servidor_aplica_derechos() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, usuario);
        QFETCH(QString, sql);
        QFETCH(int, codigo);
        auto c = m_srv->Conectar(m_srv->Nombre(usuario), kClave);
        QCOMPARE(Codigo([&]() { c->Ejecutar(sql); }), codigo);
    }

    // Changing a user's rights changes what the server allows at once, on a new connection.
    void derechos_cambiados() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString n = m_srv->Nombre(QStringLiteral("cambia"));
        m_srv->Usuario(Usuario(n, QStringLiteral("M")), kClave);
        const QString upd = QStringLiteral("UPDATE BdLibros SET sTitulo = sTitulo");
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, kClave)->Ejecutar(upd); }), 0);
        m_srv->Usuario(Usuario(n, QStringLiteral("P")), QString());
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, kClave)->Ejecutar(upd); }), int(ERROR_SIN_PRIVILEGIO));
        // The password kept when none is given; a new one replaces it.
        m_srv->Usuario(Usuario(n, QStringLiteral("P")), QStringLiteral("other-Pw1"));
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, kClave); }), int(ERROR_USUARIO_PASSWORD));
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, QStringLiteral("other-Pw1")); }), 0);
    }

    // ---- Logging in.
    void inicio_sesion_data() {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("codigo");
        QTest::newRow("right password") << "libre" << "" << kClave << 0;
        QTest::newRow("wrong password") << "libre" << "" << "wrong" << int(ERROR_USUARIO_PASSWORD);
        QTest::newRow("no password") << "libre" << "" << "" << int(ERROR_USUARIO_PASSWORD);
        QTest::newRow("bound to this computer") << "aqui" << "127.0.0.1" << kClave << 0;
        QTest::newRow("bound to another computer") << "fuera" << "192.168.1.10" << kClave << int(ERROR_EQUIPO_NO_PERMITIDO);
        QTest::newRow("unknown user") << "nadie" << "" << kClave << int(ERROR_USUARIO_PASSWORD);
    }
    void inicio_sesion() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, usuario);
        QFETCH(QString, ip);
        QFETCH(QString, password);
        QFETCH(int, codigo);
        const QString n = m_srv->Nombre(usuario);
        if (usuario != QLatin1String("nadie")) m_srv->Usuario(Usuario(n, QStringLiteral("P"), ip), kClave);
        int r = 0;
        QString texto;
        try {
            m_srv->Conectar(n, password);
        } catch (const tExcepcionBd& e) {
            r = e.Codigo();
            texto = Componer_Mensaje_Error(ceMotor, e.Codigo(), QString(), e.Texto());
        }
        QCOMPARE(r, codigo);
        if (codigo == ERROR_USUARIO_PASSWORD) QVERIFY2(texto.contains(QLatin1String("incorrect user name or password")), qPrintable(texto));
        if (codigo == ERROR_EQUIPO_NO_PERMITIDO) QVERIFY2(texto.contains(QLatin1String("not allowed from this computer")), qPrintable(texto));
    }

    // No client reads a password: the users table holds none and cannot be given one, and the
    // server's own verifiers are closed to every user.
    void passwords_ilegibles() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        auto c = m_srv->Conectar(m_srv->Nombre(QStringLiteral("admin")), kClave);
        QCOMPARE(c->Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios WHERE sPassword IS NOT NULL")).toLongLong(), 0);
        QVERIFY(Codigo([&]() { c->Ejecutar(QStringLiteral("UPDATE BdRedUsuarios SET sPassword = 'x'")); }) != 0);
        for (const char* sql : {"SELECT rolpassword FROM pg_authid", "SELECT passwd FROM pg_shadow"})
            QCOMPARE(Codigo([&]() { c->Consultar(QLatin1String(sql)); }), int(ERROR_SIN_PRIVILEGIO));
        QCOMPARE(c->Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolpassword <> '********'")).toLongLong(), 0);
        // The server's statement log never saw the plain password: only the verifier was sent.
        const QString verificador =
            m_srv->Admin().Valor(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"),
                                 {m_srv->Nombre(QStringLiteral("admin"))}).toString();
        QVERIFY(verificador.startsWith(QLatin1String("SCRAM-SHA-256$")));
    }

    // The server's access rules, as the server's own function writes them: this database's block
    // first, a bound user allowed from its address only and refused elsewhere, the rest of the
    // file (another database's block included) kept, and the block once however often written.
    void bloque_reglas() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tConexionPostgres& su = m_srv->Admin();
        const QString ana = m_srv->Nombre(QStringLiteral("Ana")), luis = m_srv->Nombre(QStringLiteral("luis"));
        m_srv->Usuario(Usuario(ana, QString(), QStringLiteral("10.0.0.5")), kClave);
        m_srv->Usuario(Usuario(luis, QString()), kClave);
        const QString red = Tls_Obligatorio(su) ? QStringLiteral("hostssl") : QStringLiteral("host");
        const QString bd = QLatin1Char('"') + m_srv->Base_Datos() + QLatin1Char('"');
        const QStringList bloque = Bloque_Reglas(Fichero_Reglas(), m_srv->Base_Datos());
        for (const QString& l : {QStringLiteral("%1 %2 \"%3\" 10.0.0.5/32 scram-sha-256").arg(red, bd, ana.toLower()),
                                 QStringLiteral("host %1 \"%2\" all reject").arg(bd, ana.toLower()),
                                 QStringLiteral("local %1 \"%2\" reject").arg(bd, ana.toLower())})
            QVERIFY2(bloque.contains(l), qPrintable(l + QLatin1Char('\n') + bloque.join(QLatin1Char('\n'))));
        // A user bound to no computer is the server's own rules' to let in: the block lets no one
        // in on its own but a bound user from its computer (and a provisional password from the
        // server's), and every other line refuses.
        for (const QString& l : bloque) {
            QVERIFY2(!l.contains(QLatin1Char('"') + luis.toLower() + QLatin1Char('"')), qPrintable(l));
            QVERIFY2(l.endsWith(QLatin1String(" reject")) || l.contains(QLatin1String("+tevo_password_inicial")) ||
                         l.contains(QLatin1String("/32 scram-sha-256")),
                     qPrintable(l));
            // and names the program's roles only, never "all" users.
            QVERIFY2(!l.contains(bd + QLatin1String(" all ")), qPrintable(l));
        }
        QCOMPARE(Codigo([&]() { m_srv->Conectar(luis.toLower(), kClave); }), 0);
        // A bound user's address comes before its refusals, which come before anything general.
        QVERIFY(bloque.indexOf(QStringLiteral("host %1 \"%2\" all reject").arg(bd, ana.toLower())) >
                bloque.indexOf(QStringLiteral("%1 %2 \"%3\" 10.0.0.5/32 scram-sha-256").arg(red, bd, ana.toLower())));

        // Another database's block, put in by hand, stays as it is; ours is written once.
        const QString otra = QStringLiteral("# ColeccionesTevo users of Otra%1: written by the program, not to be "
                                            "edited by hand\nhost \"Otra%1\" \"x\" all reject\n# ColeccionesTevo end "
                                            "of the users of Otra%1\n")
                                 .arg(m_srv->Nombre(QString()));
        Reescribir_Reglas([&](const QString& f) { return f + otra; });
        auto fin = qScopeGuard([&] { Reescribir_Reglas([&](QString f) { return f.remove(otra); }); });
        Aplicar_Reglas_Acceso(su);
        Aplicar_Reglas_Acceso(su);
        const QString fichero = Fichero_Reglas();
        QVERIFY(fichero.contains(otra));
        const QString inicio = QStringLiteral("# ColeccionesTevo users of %1:").arg(m_srv->Base_Datos());
        QCOMPARE(fichero.count(inicio), 1);
        // Before the server's general rules (the ones the set-up found there).
        const int general = fichero.indexOf(QRegularExpression(QStringLiteral("^(host|local)\\s+all\\s"),
                                                               QRegularExpression::MultilineOption));
        QVERIFY(general < 0 || fichero.indexOf(inicio) < general);
        // What the server parsed of it holds no error.
        QCOMPARE(su.Valor(QStringLiteral("SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL")).toLongLong(), 0);
    }

    // The connection asks for TLS by default: with a server that offers it, it is encrypted.
    void ssl() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const bool ssl_servidor = qEnvironmentVariable("TEVO_PG_SSL") == QLatin1String("1");
        auto c = m_srv->Conectar(m_srv->Nombre(QStringLiteral("imprime")), kClave);
        QCOMPARE(c->Usa_Ssl(), ssl_servidor);
        tDatosConexionPostgres d = m_srv->Datos(m_srv->Nombre(QStringLiteral("imprime")), kClave);
        d.Modo_Ssl = QStringLiteral("require");
        QCOMPARE(Codigo([&]() { tConexionPostgres x(d); }) == 0, ssl_servidor);
    }

    // ---- Attacks on the server: each refused or without effect.

    // An administrator may not put a trigger on the program's tables (it would run with the rights
    // of the next writer, the server's superuser among them). One put there anyway (a server
    // prepared by an older program granted TRIGGER) is dropped before the superuser's next write,
    // and the set-up takes such grants back.
    void disparador_temporal() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString atacante = m_srv->Nombre(QStringLiteral("atacante"));
        m_srv->Usuario(Usuario(atacante, QStringLiteral("A")), kClave);
        auto a = m_srv->Conectar(atacante, kClave);
        a->Ejecutar(QStringLiteral("CREATE FUNCTION pg_temp.tevo_ataque() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                                   "EXECUTE 'ALTER ROLE %1 SUPERUSER'; EXECUTE 'CREATE TABLE public.tevo_ataque_hecho "
                                   "(x integer)'; RETURN NEW; END $f$")
                        .arg(atacante));
        const QString disparador = QStringLiteral("CREATE TRIGGER ataque BEFORE INSERT OR UPDATE OR DELETE ON BdRedUsuarios "
                                                  "FOR EACH ROW EXECUTE FUNCTION pg_temp.tevo_ataque()");
        QCOMPARE(Codigo([&]() { a->Ejecutar(disparador); }), int(ERROR_SIN_PRIVILEGIO));
        for (const char* p : {"TRIGGER", "TRUNCATE", "REFERENCES"})
            QVERIFY2(!m_srv->Admin()
                          .Valor(QStringLiteral("SELECT has_table_privilege('%1', 'bdredusuarios', '%2')").arg(atacante, QLatin1String(p)))
                          .toBool(),
                     p);

        m_srv->Admin().Ejecutar(QStringLiteral("GRANT TRIGGER ON BdRedUsuarios TO tevo_admin"));
        QCOMPARE(Codigo([&]() { a->Ejecutar(disparador); }), 0);
        m_srv->Usuario(Usuario(m_srv->Nombre(QStringLiteral("victima")), QStringLiteral("P")), kClave);
        const auto superusuario = [&]() {
            return m_srv->Admin().Valor(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"), {atacante}).toBool();
        };
        QVERIFY(!superusuario());
        QVERIFY(m_srv->Admin().Valor(QStringLiteral("SELECT to_regclass('public.tevo_ataque_hecho') IS NULL")).toBool());
        const QString disparadores = QStringLiteral(
            "SELECT count(*) FROM pg_trigger WHERE tgrelid = 'bdredusuarios'::regclass AND NOT tgisinternal");
        QCOMPARE(m_srv->Admin().Valor(disparadores).toLongLong(), 0);
        // Put back: the deletion of a user and the set-up do not run it either.
        QCOMPARE(Codigo([&]() { a->Ejecutar(disparador); }), 0);
        Eliminar_Usuario_Red(m_srv->Admin(), m_srv->Nombre(QStringLiteral("victima")));
        QVERIFY(!superusuario());
        QCOMPARE(Codigo([&]() { a->Ejecutar(disparador); }), 0);
        Preparar_Servidor_Multiusuario(m_srv->Admin());
        QVERIFY(!superusuario());
        QCOMPARE(m_srv->Admin().Valor(disparadores).toLongLong(), 0);
        QVERIFY(!m_srv->Admin()
                     .Valor(QStringLiteral("SELECT has_table_privilege('tevo_admin', 'bdredusuarios', 'TRIGGER')"))
                     .toBool());
        QVERIFY(m_srv->Admin().Valor(QStringLiteral("SELECT to_regclass('public.tevo_ataque_hecho') IS NULL")).toBool());
    }

    // A user name that is already a role of someone else, a group of the program or a name the
    // server reserves is refused before anything is written: the roles stay as they were.
    void nombres_ajenos_data() {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("an existing superuser") << "dba";
        QTest::newRow("the administrators' group") << "tevo_admin";
        QTest::newRow("the create group") << "tevo_crear";
        QTest::newRow("the server's superuser") << "postgres";
        QTest::newRow("everyone") << "PUBLIC";
        QTest::newRow("the server's prefix") << "pg_x";
    }
    void nombres_ajenos() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, nombre);
        tConexionPostgres& su = m_srv->Admin();
        if (nombre == QLatin1String("dba")) {
            nombre = m_srv->Nombre(nombre);
            su.Ejecutar(QStringLiteral("CREATE ROLE %1 SUPERUSER LOGIN PASSWORD 'dba-Pw'").arg(nombre));
        }
        auto fin = qScopeGuard([&]() {
            if (nombre.startsWith(QLatin1String("dba"))) su.Ejecutar(QStringLiteral("DROP ROLE IF EXISTS %1").arg(nombre));
        });
        const QString roles = QStringLiteral(
            "SELECT string_agg(concat_ws(' ', rolname, rolsuper, rolcanlogin, rolcreaterole, rolpassword, "
            "(SELECT string_agg(g.rolname, ',' ORDER BY g.rolname) FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
            "WHERE m.member = a.oid)), ';' ORDER BY rolname) FROM pg_authid a");
        const QString antes = su.Valor(roles).toString();
        QString texto;
        int codigo = 0;
        try {
            Aplicar_Derechos_Usuario(su, Usuario(nombre, QStringLiteral("A")), QStringLiteral("taken-Pw1"));
        } catch (const tExcepcionBd& e) {
            codigo = e.Codigo();
            texto = e.Texto();
        }
        QCOMPARE(codigo, int(ERROR_USUARIO_PASSWORD));
        QVERIFY2(texto.contains(nombre), qPrintable(texto));
        QCOMPARE(su.Valor(roles).toString(), antes);
        QCOMPARE(su.Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios WHERE lower(sUsuario) = lower(?)"), {nombre})
                     .toLongLong(),
                 0);
    }

    // A row of the users table naming a role the program did not make gets no access rule: the
    // superuser still logs in, and the row is reported.
    void fila_rol_ajeno() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        auto a = m_srv->Conectar(m_srv->Nombre(QStringLiteral("admin")), kClave);
        for (const char* n : {"postgres", "tevo_crear"})
            a->Ejecutar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, fIpConexion, sIpConexion) VALUES (?, true, "
                                       "'010.009.009.009')"),
                        {QLatin1String(n)});
        auto fin = qScopeGuard([&]() {
            a->Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE sUsuario IN ('postgres', 'tevo_crear')"));
            Aplicar_Reglas_Acceso(m_srv->Admin());
        });
        const QStringList omitidos = Aplicar_Reglas_Acceso(m_srv->Admin());
        QCOMPARE(omitidos, QStringList({QStringLiteral("postgres"), QStringLiteral("tevo_crear")}));
        const QString ruta = m_srv->Admin().Valor(QStringLiteral("SELECT current_setting('hba_file')")).toString();
        const QString reglas = m_srv->Admin().Valor(QStringLiteral("SELECT pg_read_file(?)"), {ruta}).toString();
        QVERIFY(!reglas.contains(QLatin1String("\"postgres\"")));
        QVERIFY(!reglas.contains(QLatin1String("\"tevo_crear\"")));
        QCOMPARE(Codigo([&]() { tConexionPostgres x(m_srv->Datos(QStringLiteral("postgres"), QString())); }), 0);
        // The program's own users keep their rules.
        QCOMPARE(Codigo([&]() { m_srv->Conectar(m_srv->Nombre(QStringLiteral("imprime")), kClave); }), 0);
        // Deleting such a row leaves the role alone.
        Eliminar_Usuario_Red(m_srv->Admin(), QStringLiteral("tevo_crear"));
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'tevo_crear'")).toLongLong(), 1);
    }

    // No password rides with the program: the first administrator's is random (or given), works
    // once, and is replaced at the first connection; the keys file's old value opens nothing.
    void primer_administrador() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString n = m_srv->Nombre(QStringLiteral("user1"));
        m_srv->Registrar(n);
        const QString clave = Crear_Primer_Administrador(m_srv->Admin(), n, QString());
        QVERIFY(clave.size() >= 16);
        QVERIFY(clave != Password_Aleatoria());
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, QStringLiteral("kwo7")); }), int(ERROR_USUARIO_PASSWORD));
        auto c = m_srv->Conectar(n, clave);
        QVERIFY(Password_Provisional(*c));
        // The access rules let the group in from the server's own computer only, before any user's line.
        const QString bd = QLatin1Char('"') + m_srv->Base_Datos() + QLatin1Char('"');
        const QStringList reglas = Bloque_Reglas(Fichero_Reglas(), m_srv->Base_Datos());
        const QStringList grupo{QStringLiteral("host %1 +tevo_password_inicial 127.0.0.1/32 scram-sha-256").arg(bd),
                                QStringLiteral("host %1 +tevo_password_inicial ::1/128 scram-sha-256").arg(bd),
                                QStringLiteral("local %1 +tevo_password_inicial scram-sha-256").arg(bd),
                                QStringLiteral("host %1 +tevo_password_inicial all reject").arg(bd)};
        const int desde = reglas.indexOf(grupo[0]);
        QVERIFY2(desde >= 0, qPrintable(reglas.join(QLatin1Char('\n'))));
        QCOMPARE(reglas.mid(desde, 4), grupo);
        for (int i = 0; i < desde; ++i) QVERIFY2(reglas[i].endsWith(QLatin1String(" reject")), qPrintable(reglas[i]));
        const QString propia = QStringLiteral("my own 'Pw' ñ");
        Cambiar_Password_Propia(*c, propia);
        QVERIFY(!Password_Provisional(*c));
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, clave); }), int(ERROR_USUARIO_PASSWORD));
        QVERIFY(!Password_Provisional(*m_srv->Conectar(n, propia)));
        // No user leaves the group of another, or joins it.
        auto otro = m_srv->Conectar(m_srv->Nombre(QStringLiteral("imprime")), kClave);
        QVERIFY(Codigo([&]() { otro->Ejecutar(QStringLiteral("GRANT tevo_password_inicial TO %1").arg(n)); }) != 0);
        // A given first password is taken as it is.
        const QString m = m_srv->Nombre(QStringLiteral("user2"));
        m_srv->Registrar(m);
        QCOMPARE(Crear_Primer_Administrador(m_srv->Admin(), m, QStringLiteral("given-Pw 1")), QStringLiteral("given-Pw 1"));
        QVERIFY(Password_Provisional(*m_srv->Conectar(m, QStringLiteral("given-Pw 1"))));
    }

    // The way out of the provisional group needs a password other than the given one, and the
    // server itself checks it: the new password reaches it as a verifier with the given one's
    // salt and rounds, equal to the recorded one exactly when the password is the same. A
    // provisional user calling the routine itself (as with psql from the server's computer) with
    // the same password, or with a verifier of another salt, stays in the group, and cannot reach
    // the recorded verifier to fake a change.
    void salida_provisional_sin_cambio() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString n = m_srv->Nombre(QStringLiteral("user3"));
        m_srv->Registrar(n);
        const QString clave = Crear_Primer_Administrador(m_srv->Admin(), n, QString());
        auto c = m_srv->Conectar(n, clave);
        QVERIFY(Password_Provisional(*c));
        // Password: the new password, given with the recorded salt; empty: a verifier of another
        // salt (as psql's \password makes it).
        const auto salir = [&](tConexionPostgres& Con, const QString& Password) {
            return Codigo([&]() {
                const QString sal = Con.Valor(QStringLiteral("SELECT tevo_sal_password_inicial()")).toString();
                const QByteArray v = Password.isEmpty() || sal.isEmpty()
                                         ? Con.Verificador_Password(n, QStringLiteral("another-Pw 7"))
                                         : Verificador_Scram(Password, QByteArray::fromBase64(sal.section(':', 1).toLatin1()),
                                                             sal.section(':', 0, 0).toInt());
                Con.Valor(QStringLiteral("SELECT tevo_password_inicial_cambiada(?)::text"), {QString::fromLatin1(v)});
            });
        };
        QCOMPARE(salir(*c, clave), int(ERROR_SIN_PRIVILEGIO));
        QCOMPARE(salir(*c, QString()), int(ERROR_SIN_PRIVILEGIO));
        QVERIFY(Password_Provisional(*c));
        for (const char* sql : {"SELECT count(*) FROM tevo_privado.passwords_provisionales",
                                "UPDATE tevo_privado.passwords_provisionales SET verificador = 'x'",
                                "DELETE FROM tevo_privado.passwords_provisionales"})
            QCOMPARE(Codigo([&]() { c->Ejecutar(QString::fromLatin1(sql)); }), int(ERROR_SIN_PRIVILEGIO));
        // The same password set again by the user itself changes the verifier's salt, not the state.
        c->Ejecutar(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD %1").arg(QStringLiteral("'") + clave + QStringLiteral("'")));
        QCOMPARE(salir(*c, clave), int(ERROR_SIN_PRIVILEGIO));
        QVERIFY(Password_Provisional(*m_srv->Conectar(n, clave)));
        // A user outside the group may not call it at all.
        auto otro = m_srv->Conectar(m_srv->Nombre(QStringLiteral("imprime")), kClave);
        QCOMPARE(salir(*otro, QString()), int(ERROR_SIN_PRIVILEGIO));
        // The administrator giving a new provisional password records it as the one to change.
        tUsuarioRed u = Usuario(n, QStringLiteral("A"));
        u.Password_Provisional = true;
        Aplicar_Derechos_Usuario(m_srv->Admin(), u, QStringLiteral("given-Pw 2"));
        auto d = m_srv->Conectar(n, QStringLiteral("given-Pw 2"));
        QCOMPARE(salir(*d, QStringLiteral("given-Pw 2")), int(ERROR_SIN_PRIVILEGIO));
        QVERIFY(Password_Provisional(*d));
        // The server refuses the program the same password; a changed one lets it out.
        QCOMPARE(Codigo([&]() { Cambiar_Password_Propia(*d, QStringLiteral("given-Pw 2")); }), int(ERROR_SIN_PRIVILEGIO));
        Cambiar_Password_Propia(*d, QStringLiteral("chosen-Pw 3"));
        QVERIFY(!Password_Provisional(*d));
        QVERIFY(!Password_Provisional(*m_srv->Conectar(n, QStringLiteral("chosen-Pw 3"))));
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, QStringLiteral("given-Pw 2")); }), int(ERROR_USUARIO_PASSWORD));
    }

    // The verifier made with a given salt is the one the server's client library makes of the
    // same password with that salt: the server then logs the user in with it.
    void verificador_scram_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("ASCII") << QStringLiteral("s3cret-Pw");
        QTest::newRow("accents") << QStringLiteral("contrase\u00F1a-\u00C1");
        QTest::newRow("a ligature NFKC splits") << QStringLiteral("\uFB01le-Pw 1");
        QTest::newRow("a space other than ASCII's") << QStringLiteral("a\u00A0b-Pw 1");
        QTest::newRow("a character mapped to nothing") << QStringLiteral("pa\u00ADss-Pw");
        QTest::newRow("a control character (taken as it is)") << QStringLiteral("a\u0007b-Pw 1");
        QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
        QTest::newRow("right to left mixed (taken as it is)") << QStringLiteral("\u05E9x\u05DD");
    }
    void verificador_scram() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, password);
        const QString libpq = QString::fromLatin1(m_srv->Admin().Verificador_Password(QStringLiteral("x"), password));
        const QString partes = libpq.section(QLatin1Char('$'), 1, 1);  // "4096:salt"
        const QString nuestro = QString::fromLatin1(Verificador_Scram(
            password, QByteArray::fromBase64(partes.section(QLatin1Char(':'), 1).toLatin1()),
            partes.section(QLatin1Char(':'), 0, 0).toInt()));
        QCOMPARE(nuestro, libpq);
    }

    // Roles serve every database of the server: setting up a second database never changes a
    // role that is there already (the first administrator of another database keeps its
    // password and its state, whether it has chosen its own password or not yet), and its first
    // administrator gets a name of its own.
    void primer_administrador_de_otra_base_data() {
        QTest::addColumn<bool>("propia");  // the first administrator has chosen its own password
        QTest::newRow("with its own password") << true;
        QTest::newRow("still with the provisional one") << false;
    }
    void primer_administrador_de_otra_base() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(bool, propia);
        const QString n = m_srv->Nombre(propia ? QStringLiteral("firsta") : QStringLiteral("firstb"));
        m_srv->Registrar(n);
        QString clave = Crear_Primer_Administrador(m_srv->Admin(), n, QString());
        if (propia) {
            Cambiar_Password_Propia(*m_srv->Conectar(n, clave), QStringLiteral("mine-Pw 1"));
            clave = QStringLiteral("mine-Pw 1");
        }
        const auto verificador = [&] {
            return m_srv->Admin().Valor(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {n}).toString();
        };
        const QString antes = verificador();
        tServidorPrueba otra;
        QVERIFY(Codigo([&]() { Crear_Primer_Administrador(otra.Admin(), n, QString()); }) != 0);
        QCOMPARE(verificador(), antes);
        QCOMPARE(Password_Provisional(*m_srv->Conectar(n, clave)), !propia);
        const QString nombre = Nombre_Primer_Administrador(otra.Admin());
        QVERIFY(nombre.startsWith(QLatin1String("user1")));
        QCOMPARE(otra.Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {nombre}).toInt(), 0);
        // The set-up's own check for the users it is given: a role with no row here is not its to change.
        QVERIFY(!Usuario_De_La_Base(otra.Admin(), n));
        QVERIFY(Usuario_De_La_Base(m_srv->Admin(), n));
    }

    // When the access rules cannot be written, the first administrator is not made: no role is
    // left with a password that nobody was shown.
    void primer_administrador_sin_reglas() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tConexionPostgres& a = m_srv->Admin();
        const QString n = m_srv->Nombre(QStringLiteral("noreglas"));
        m_srv->Registrar(n);
        a.Ejecutar(QStringLiteral("CREATE OR REPLACE FUNCTION public.tevo_escribir_reglas() RETURNS text[] LANGUAGE plpgsql "
                                  "AS $$BEGIN RAISE EXCEPTION 'the rules file cannot be written'; END$$"));
        const auto reponer = qScopeGuard([&a] { Instalar_Funciones_Gestion_Usuarios(a); });
        QVERIFY(Codigo([&]() { Crear_Primer_Administrador(a, n, QString()); }) != 0);
        QCOMPARE(a.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {n}).toInt(), 0);
        QCOMPARE(a.Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {n}).toInt(), 0);
    }

    // What someone else put where the superuser's routines live, or took from the superuser
    // there, is found by the set-up run again: dropped, or given back to the superuser, and
    // said. Plantar runs as the superuser on the collection database (%1 the administrator's
    // role, %2 a user's, %3 the database); Sano is true once it has been put right; Dicho is a
    // part of what the set-up reports.
    void esquemas_saneados_data() {
        QTest::addColumn<QStringList>("plantar");
        QTest::addColumn<QString>("sano");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("a routine of a user's") << QStringList{
            "CREATE FUNCTION public.intrusa() RETURNS int LANGUAGE sql AS 'SELECT 1'",
            "ALTER FUNCTION public.intrusa() OWNER TO \"%2\""}
            << "SELECT to_regproc('public.intrusa') IS NULL" << "public.intrusa()";
        QTest::newRow("the routines' helper replaced by the administrator's") << QStringList{
            "DROP FUNCTION public.tevo_comprobar_administrador() CASCADE",
            "CREATE FUNCTION public.tevo_comprobar_administrador() RETURNS void LANGUAGE plpgsql AS $$BEGIN END$$",
            "ALTER FUNCTION public.tevo_comprobar_administrador() OWNER TO \"%1\""}
            << "SELECT r.rolsuper AND p.prosrc LIKE '%tevo_comprobar_base%' FROM pg_proc p JOIN pg_roles r ON r.oid = "
               "p.proowner WHERE p.oid = 'public.tevo_comprobar_administrador'::regproc"
            << "public.tevo_comprobar_administrador()";
        QTest::newRow("a table of the program given to a user") << QStringList{"ALTER TABLE BdLibros OWNER TO \"%2\""}
            << "SELECT r.rolsuper FROM pg_class c JOIN pg_roles r ON r.oid = c.relowner WHERE c.oid = 'bdlibros'::regclass"
            << "bdlibros";
        QTest::newRow("the right to create in the schema") << QStringList{"GRANT CREATE ON SCHEMA public TO \"%2\""}
            << "SELECT NOT has_schema_privilege('%2', 'public', 'CREATE')" << "public";
        QTest::newRow("the schema given to the administrator") << QStringList{"ALTER SCHEMA public OWNER TO \"%1\""}
            << "SELECT r.rolsuper FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner WHERE n.nspname = 'public'"
            << "schema public";
        QTest::newRow("the private schema given to the administrator") << QStringList{"ALTER SCHEMA tevo_privado OWNER TO \"%1\""}
            << "SELECT r.rolsuper FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner WHERE n.nspname = 'tevo_privado'"
            << "schema tevo_privado";
        QTest::newRow("a view of a user's") << QStringList{"CREATE VIEW public.vista AS SELECT 1 AS x",
                                                           "ALTER VIEW public.vista OWNER TO \"%2\""}
            << "SELECT to_regclass('public.vista') IS NULL" << "public.vista";
        QTest::newRow("a type of a user's") << QStringList{"CREATE TYPE public.tipo AS (a integer)",
                                                           "ALTER TYPE public.tipo OWNER TO \"%2\""}
            << "SELECT to_regtype('public.tipo') IS NULL" << "public.tipo";
        QTest::newRow("a domain of a user's") << QStringList{"CREATE DOMAIN public.dominio AS integer",
                                                             "ALTER DOMAIN public.dominio OWNER TO \"%2\""}
            << "SELECT to_regtype('public.dominio') IS NULL" << "public.dominio";
        QTest::newRow("an operator of a user's") << QStringList{
            "CREATE FUNCTION public.suma(integer, integer) RETURNS integer LANGUAGE sql AS 'SELECT $1 + $2'",
            "CREATE OPERATOR public.=== (LEFTARG = integer, RIGHTARG = integer, FUNCTION = public.suma)",
            "ALTER OPERATOR public.=== (integer, integer) OWNER TO \"%2\""}
            << "SELECT to_regoper('public.===') IS NULL" << "===";
        QTest::newRow("a schema of a user's first in the search path") << QStringList{
            "CREATE SCHEMA intruso AUTHORIZATION \"%2\"", "ALTER DATABASE \"%3\" SET search_path = intruso, public"}
            << "SELECT to_regnamespace('intruso') IS NULL AND NOT EXISTS (SELECT 1 FROM pg_db_role_setting d, "
               "unnest(d.setconfig) s WHERE d.setdatabase = (SELECT oid FROM pg_database WHERE datname = '%3') AND s LIKE "
               "'search_path=%')"
            << "schema intruso";
        QTest::newRow("the database given to the administrator") << QStringList{"ALTER DATABASE \"%3\" OWNER TO \"%1\""}
            << "SELECT r.rolsuper FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba WHERE d.datname = '%3'"
            << "database";
    }
    void esquemas_saneados() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QStringList, plantar);
        QFETCH(QString, sano);
        QFETCH(QString, dicho);
        tConexionPostgres& a = m_srv->Admin();
        const QString admin = m_srv->Nombre(QStringLiteral("admin")).toLower(), usuario = m_srv->Nombre(QStringLiteral("imprime")).toLower();
        const auto poner = [&](QString t) {
            return t.replace(QLatin1String("%1"), admin).replace(QLatin1String("%2"), usuario)
                .replace(QLatin1String("%3"), m_srv->Base_Datos());
        };
        for (const QString& p : plantar) a.Ejecutar(poner(p));
        const QStringList dicho_todo = Preparar_Servidor_Multiusuario(a);
        QVERIFY2(a.Valor(poner(sano)).toBool(), qPrintable(dicho_todo.join(QLatin1Char('\n'))));
        QVERIFY2(dicho_todo.join(QLatin1Char('\n')).contains(dicho), qPrintable(dicho_todo.join(QLatin1Char('\n'))));
        // Put right once: the next run finds nothing. The tables' columns are read at once, not a
        // statement per table.
        {
            const tContadorSql columnas(QRegularExpression(QStringLiteral("information_schema\\.columns")));
            QCOMPARE(Preparar_Servidor_Multiusuario(a), QStringList());
            QVERIFY2(columnas.Cuenta() <= 1, qPrintable(QString::number(columnas.Cuenta())));
        }
        // The program works as before.
        QCOMPARE(Codigo([&]() { m_srv->Conectar(usuario, kClave)->Valor(QStringLiteral("SELECT count(*) FROM BdLibros")); }), 0);
    }

    // A user's role statements and its row change together: a failure at the last step (the row)
    // leaves the memberships and the password as they were, and a new user is not made at all.
    void derechos_todo_o_nada() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tConexionPostgres& a = m_srv->Admin();
        const QString n = m_srv->Nombre(QStringLiteral("entero"));
        const tUsuarioRed antes = Usuario(n, QStringLiteral("P"));
        m_srv->Usuario(antes, kClave);
        a.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios ADD CONSTRAINT prueba_falla CHECK (sNombreCompleto IS "
                                  "DISTINCT FROM 'falla')"));
        const auto quitar = qScopeGuard(
            [&a]() { a.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios DROP CONSTRAINT prueba_falla")); });
        const auto miembro = [&a](const QString& Rol, const char* Grupo) {
            return a.Valor(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {Rol, QString::fromLatin1(Grupo)}).toBool();
        };

        tUsuarioRed u = Usuario(n, QStringLiteral("ACME"));
        u.NombreCompleto = QStringLiteral("falla");
        QVERIFY(Codigo([&]() { Aplicar_Derechos_Usuario(a, u, QStringLiteral("other-Pw 9")); }) != 0);
        for (const tGrupoServidor& g : Grupos_Servidor())
            QCOMPARE(miembro(Rol_Usuario(n), g.Rol), g.Miembro(Derechos_De_Usuario(antes)));
        QVERIFY(m_srv->Conectar(n, kClave));
        QCOMPARE(Codigo([&]() { m_srv->Conectar(n, QStringLiteral("other-Pw 9")); }), int(ERROR_USUARIO_PASSWORD));
        QCOMPARE(a.Valor(QStringLiteral("SELECT fAdmin::int FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {Rol_Usuario(n)})
                     .toInt(),
                 0);
        // The connection goes on as before.
        QCOMPARE(a.Valor(QStringLiteral("SELECT 1")).toInt(), 1);

        const QString m = m_srv->Nombre(QStringLiteral("nuevo"));
        m_srv->Registrar(m);
        tUsuarioRed v = Usuario(m, QStringLiteral("C"));
        v.NombreCompleto = QStringLiteral("falla");
        QVERIFY(Codigo([&]() { Aplicar_Derechos_Usuario(a, v, kClave); }) != 0);
        QCOMPARE(a.Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {Rol_Usuario(m)}).toLongLong(), 0);
    }

    // TLS: a mistyped mode is refused by name; users that must use TLS are refused in clear.
    void tls_obligatorio() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString n = m_srv->Nombre(QStringLiteral("imprime"));
        tDatosConexionPostgres d = m_srv->Datos(n, kClave);
        d.Modo_Ssl = QStringLiteral("verify_full");
        QString texto;
        try {
            tConexionPostgres x(d);
        } catch (const tExcepcionBd& e) {
            texto = e.Texto();
        }
        QVERIFY2(texto.contains(QLatin1String("\"verify_full\"")), qPrintable(texto));

        tConexionPostgres& su = m_srv->Admin();
        const bool ssl_servidor = qEnvironmentVariable("TEVO_PG_SSL") == QLatin1String("1");
        QCOMPARE(Tls_Obligatorio(su), ssl_servidor);
        if (!ssl_servidor) {
            QVERIFY(Codigo([&]() { Fijar_Tls_Obligatorio(su, true); }) != 0);
            QVERIFY(!Tls_Obligatorio(su));
            d.Modo_Ssl = QStringLiteral("disable");
            QCOMPARE(Codigo([&]() { tConexionPostgres x(d); }), 0);
            return;
        }
        auto fin = qScopeGuard([&]() {
            Fijar_Tls_Obligatorio(su, true);
            Aplicar_Reglas_Acceso(su);
        });
        // Required: the program's users refused in clear before the general rules, which decide
        // their encrypted logins.
        const QString bd = QLatin1Char('"') + m_srv->Base_Datos() + QLatin1Char('"');
        const QStringList reglas = Bloque_Reglas(Fichero_Reglas(), m_srv->Base_Datos());
        QVERIFY2(reglas.contains(QStringLiteral("hostnossl %1 +tevo_lectura all reject").arg(bd)),
                 qPrintable(reglas.join(QLatin1Char('\n'))));
        d.Modo_Ssl = QStringLiteral("disable");
        QCOMPARE(Codigo([&]() { tConexionPostgres x(d); }), int(ERROR_EQUIPO_NO_PERMITIDO));
        d.Modo_Ssl = QStringLiteral("prefer");
        QVERIFY(tConexionPostgres(d).Usa_Ssl());
        // Told that its users may connect in clear, the server lets them.
        Fijar_Tls_Obligatorio(su, false);
        Aplicar_Reglas_Acceso(su);
        QVERIFY(!Tls_Obligatorio(su));
        d.Modo_Ssl = QStringLiteral("disable");
        QCOMPARE(Codigo([&]() { tConexionPostgres x(d); }), 0);
    }

    // Each user's saved layouts are its own: others read them but neither change nor delete them.
    void configuraciones_ajenas() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const auto id = [&](const char* n) {
            return m_srv->Admin()
                .Valor(QStringLiteral("SELECT IdRegistro FROM BdRedUsuarios WHERE sUsuario = ?"), {m_srv->Nombre(QLatin1String(n))})
                .toLongLong();
        };
        auto admin = m_srv->Conectar(m_srv->Nombre(QStringLiteral("admin")), kClave);
        auto imprime = m_srv->Conectar(m_srv->Nombre(QStringLiteral("imprime")), kClave);
        const QString insertar = QStringLiteral(
            "INSERT INTO BdConfig (pUsuario, sForm, sComponente, fUsuario, fBorrar, sNombre) VALUES (?, 'F', 'G', true, false, ?)");
        admin->Ejecutar(insertar, {id("admin"), QStringLiteral("of the administrator")});
        const QString ajena = QStringLiteral("sNombre = 'of the administrator'");
        QCOMPARE(imprime->Valor(QStringLiteral("SELECT count(*) FROM BdConfig WHERE %1").arg(ajena)).toLongLong(), 1);
        QCOMPARE(imprime->Ejecutar(QStringLiteral("UPDATE BdConfig SET mNotas = 'x' WHERE %1").arg(ajena)), 0);
        QCOMPARE(imprime->Ejecutar(QStringLiteral("DELETE FROM BdConfig WHERE %1").arg(ajena)), 0);
        QCOMPARE(Codigo([&]() { imprime->Ejecutar(insertar, {id("admin"), QStringLiteral("in another's name")}); }),
                 int(ERROR_SIN_PRIVILEGIO));
        // Its own: written, changed, deleted; the administrator's row unchanged all along.
        imprime->Ejecutar(insertar, {id("imprime"), QStringLiteral("own")});
        QCOMPARE(imprime->Ejecutar(QStringLiteral("UPDATE BdConfig SET mNotas = 'y' WHERE sNombre = 'own'")), 1);
        QCOMPARE(Codigo([&]() {
                     imprime->Ejecutar(QStringLiteral("UPDATE BdConfig SET pUsuario = ? WHERE sNombre = 'own'"), {id("admin")});
                 }),
                 int(ERROR_SIN_PRIVILEGIO));
        QCOMPARE(imprime->Ejecutar(QStringLiteral("DELETE FROM BdConfig WHERE sNombre = 'own'")), 1);
        QCOMPARE(admin->Valor(QStringLiteral("SELECT count(*) FROM BdConfig WHERE %1 AND mNotas IS NULL").arg(ajena)).toLongLong(), 1);
        QCOMPARE(admin->Ejecutar(QStringLiteral("DELETE FROM BdConfig WHERE %1").arg(ajena)), 1);
    }

    // The keys the server numbers are never written by users: a create-only user cannot take the
    // next one and make everyone else's inserts fail.
    void clave_siguiente() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        auto c = m_srv->Conectar(m_srv->Nombre(QStringLiteral("crea")), kClave);
        const qint64 siguiente = m_srv->Admin().Valor(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM BdLibros")).toLongLong();
        QCOMPARE(Codigo([&]() { c->Ejecutar(QStringLiteral("INSERT INTO BdLibros (Id, sTitulo) VALUES (?, 'next')"), {siguiente}); }),
                 int(ERROR_SIN_PRIVILEGIO));
        QCOMPARE(Codigo([&]() { c->Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('numbered')")); }), 0);
        // The fixed lists are there before any user connects.
        for (const auto& [t, n] : {std::pair{"BdFunciones", 5}, std::pair{"BdMeses", 12}, std::pair{"BdPropiedad", 3}})
            QCOMPARE(c->Valor(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(t))).toLongLong(), qint64(n));
    }

    // ---- The data module's view of the users (what enables the commands).
    void modulo_datos() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        auto programa = Nueva_Carpeta_Programa_Prueba();
        QFile marcador(programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        m_srv->Usuario(Usuario(m_srv->Nombre(QStringLiteral("ip")), QStringLiteral("P"), QStringLiteral("192.168.1.10")), kClave);
        TFormModuloDatos m;
        auto fin = qScopeGuard([&]() { Servidor_Conectado = false; });
        m.SesionBds->SessionType = tTipoSesion::stRemote;
        m.SesionBds->RemoteAddress = qEnvironmentVariable("TEVO_PG_HOST");
        m.SesionBds->RemotePort = qEnvironmentVariableIntValue("TEVO_PG_PORT");
        m.SesionBds->RemoteUser = m_srv->Nombre(QStringLiteral("imprime"));
        m.SesionBds->RemotePassword = kClave;
        m.DbBds->RemoteDatabase = m_srv->Base_Datos();
        tGrabadorAvisos avisos;
        // Not connected: no rights asked for, every right held.
        QCOMPARE(int(m.Derechos_Usuario(m_srv->Nombre(QStringLiteral("admin")))), 0);
        QVERIFY(m.Usuario_Tiene_Derecho(m_srv->Nombre(QStringLiteral("imprime")), 3));
        QVERIFY(!m.Ip_Usuario_Permitida(m_srv->Nombre(QStringLiteral("imprime")), QStringLiteral("127.0.0.1")));
        QCOMPARE(m.Id_Usuario_Red(m_srv->Nombre(QStringLiteral("admin"))), 0);
        QVERIFY(!m.Tablas_Servidor_Abiertas());

        Servidor_Conectado = true;
        QVERIFY(m.Abrir_Bases_Datos(false));
        QVERIFY(m.Tablas_Servidor_Abiertas());
        QVERIFY(m.Refrescar_Usuarios_Red());
        const auto n = [&](const char* b) { return m_srv->Nombre(QLatin1String(b)); };
        QCOMPARE(int(m.Derechos_Usuario(n("admin").toUpper())), 0x9F);
        QCOMPARE(int(m.Derechos_Usuario(n("auxprint"))), 0x82);
        m.QryLibros->Open();
        QCOMPARE(int(m.Derechos_Usuario_Dataset(n("auxprint"), *m.QryLibros)), 0x82);
        QCOMPARE(int(m.Derechos_Usuario_Dataset(n("auxprint"), *m.TblIdiomas)), 0x82);
        QCOMPARE(int(m.Derechos_Usuario_Dataset(n("todo"), *m.TblIdiomas)), 0);
        QCOMPARE(int(m.Derechos_Usuario_Dataset(n("todo"), *m.QryLibros)), 0x1C);
        m.QryRevistas->Close();
        QCOMPARE(int(m.Derechos_Usuario_Dataset(n("todo"), *m.QryRevistas)), 0);
        QVERIFY(m.Usuario_Tiene_Derecho(n("admin"), 0));
        QVERIFY(!m.Usuario_Tiene_Derecho(n("admin"), 5));
        QVERIFY(!m.Usuario_Tiene_Derecho(n("admin"), 8));
        QVERIFY(m.Usuario_Tiene_Derecho(n("imprime"), 7));
        QVERIFY(!m.Usuario_Tiene_Derecho(n("imprime"), 3));
        QVERIFY(m.Ip_Usuario_Permitida(n("imprime"), QStringLiteral("10.1.1.1")));
        QVERIFY(m.Ip_Usuario_Permitida(n("ip"), QStringLiteral("192.168.1.10")));
        QVERIFY(m.Ip_Usuario_Permitida(n("ip"), QStringLiteral("192.168.001.010")));
        QVERIFY(!m.Ip_Usuario_Permitida(n("ip"), QStringLiteral("192.168.1.11")));
        QVERIFY(m.Id_Usuario_Red(n("admin")) > 0);
        QVERIFY(avisos.Textos.isEmpty());
        // An unknown user: the error box at each look-up, and nothing granted.
        QCOMPARE(int(m.Derechos_Usuario(QStringLiteral("ghost"))), 0);
        QVERIFY(!m.Usuario_Tiene_Derecho(QStringLiteral("ghost"), 7));
        QCOMPARE(m.Id_Usuario_Red(QStringLiteral("ghost")), 0);
        QCOMPARE(avisos.Cuantos(QStringLiteral("The user \"ghost\" cannot be found in the server.")), 3);
        m.Cerrar_Bases_Datos_Permanentes();
    }
};

QTEST_MAIN(tst_ServidorMultiusuario)
#include "tst_ServidorMultiusuario.moc"
