// The administration program's changes of users on the test PostgreSQL server, made as an
// administrator that is no superuser: the rights texts and rules, the refusals (nothing half
// written), rights checked by statements sent through each user's own connection, an
// administrator whose membership was taken meanwhile, the synchronisation, and what neither an
// administrator nor a user can do with a connection of its own (the attacks).
#include "data/GestionUsuariosRed.h"
#include "data/PerfilesRed.h"
#include "data/BackupServidorRed.h"
#include "data/EstadoServidorRed.h"
#include "base/VerificadorScram.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"
#include "tests/common/ServidorPrueba.h"

#include <QtTest>
#include <algorithm>
#include <map>

using namespace CodigosErrorBd;

namespace {
// Derechos is a run of letters, one per right: A fAdmin, C fCrear, M fModificar, E fEliminar, X
// fBdsAux and P fImprimir, the same letters reglas_derechos reads back. So "CMX" is a user who
// creates, modifies and works on the auxiliary tables, and an empty text is one who only reads.
tUsuarioRed Usuario(const QString& Nombre, const QString& Derechos, const QString& Ip = QString()) {
    return Usuario_Prueba(Nombre, Derechos, Ip);
}

// The SQLSTATE a statement ends with (empty: it went through).
QString Estado(const std::function<void()>& Sentencia) {
    // Only database exceptions are turned into a text; anything else passes through and fails the
    // test. An exception without a native code gives "?", because an empty text would read as
    // success to the callers, which test isEmpty().
    try {
        Sentencia();
        return QString();
    } catch (const tExcepcionBd& e) {
        return e.Codigo_Nativo().isEmpty() ? QStringLiteral("?") : e.Codigo_Nativo();
    }
}

// Ten characters, inside the 8 to 15 that Rechazo_Cambio_Usuario asks for, so a refusal in the
// tests below never comes from the length of this password.
const QString kClave = QStringLiteral("Clave-1234");
}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows of the slot before the suffix. All of them share one server and one
// database, so each test makes users under names of its own. textos_derechos, reglas_derechos and
// rechazos call plain functions and run without a server; the others skip when there is none.
class tst_GestionUsuariosRed : public QObject {
    Q_OBJECT
    std::unique_ptr<tServidorPrueba> m_srv;
    // Kept in the case that m_srv->Nombre returns. Logins and role lookups use toLower(), and the
    // users table is searched by lower(sUsuario), so a comparison with this text must ignore case,
    // as rechazos_en_servidor does.
    QString m_adm;  // an administrator of the program, no superuser
    std::unique_ptr<tConexionPostgres> m_c;
    // Made by the first row of ataques and reused by its later rows; the last row closes it again.
    std::unique_ptr<tConexionPostgres> m_usuario;  // a user with every right but administrator's
    // Raised before each new name is built, and shared by the tests, so two of them can use the
    // same prefix without a clash: perfiles_en_servidor and ataques_de_roles both make names from
    // "p" and this number.
    int m_n = 0;
    // A user of each standard profile, logged in, for the attacks.
    std::map<QString, tConexionPostgres*> m_por_perfil;
    // Owns the sessions that m_por_perfil points to. Growing the vector moves the unique_ptrs but
    // not the connections, so the plain pointers stay valid; when clearing, the map goes first so
    // that it never holds a dangling pointer.
    std::vector<std::unique_ptr<tConexionPostgres>> m_conexiones;

    // What the server holds of a user: its row, its groups and its rules.
    QString Foto(const QString& Nombre) {
        // The text built here has its parts joined by "|": the row, then one part per group, then
        // the number of rules. Equal texts before and after a refused change show that none of the
        // three moved.
        const QString rol = Nombre.toLower();
        QStringList r;
        // The rules file is shared by every database of the server: read it between two writers.
        tTransaccionBd t(m_srv->Admin());
        // This mode conflicts with itself and with stronger ones but not with plain reads or
        // ordinary row changes, so the statement waits only for a session that holds such a lock.
        // It is kept until Commit, which makes the row, the groups and the rules belong to the
        // same moment.
        m_srv->Admin().Ejecutar(QStringLiteral("LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE UPDATE EXCLUSIVE MODE"));
        for (const tFila& f : m_srv->Admin().Consultar(
                 QStringLiteral("SELECT sUsuario, fAdmin, fCrear, fModificar, fEliminar, fBdsAux, fImprimir, "
                                "fIpConexion, sIpConexion FROM BdRedUsuarios WHERE lower(sUsuario) = ?"),
                 {rol})) {
            // The fields are joined by commas in the order of the SELECT, so field 0 is the name
            // and field 1 is fAdmin as "true" or "false". derechos_en_servidor picks field 1 out
            // by position: a column put before fAdmin would break it.
            QStringList c;
            for (const QVariant& v : f) c << v.toString();
            r << c.join(QLatin1Char(','));
        }
        // Sorted by name, because the server promises no order of its own and two photos of an
        // unchanged user must be equal as texts.
        for (const tFila& f : m_srv->Admin().Consultar(
                 QStringLiteral("SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN "
                                "pg_roles u ON u.oid = m.member WHERE u.rolname = ? ORDER BY 1"),
                 {rol}))
            r << f[0].toString();
        // The count is added even when nothing was found before it, so a name with no row, no
        // group and no rule gives exactly "0". The tests compare with that text to show that
        // nothing was left behind. A role without groups gives "0" too, which is why some tests
        // also ask pg_roles.
        r << m_srv->Admin()
                 .Valor(QStringLiteral("SELECT count(*) FROM pg_hba_file_rules WHERE ? = ANY (user_name)"), {rol})
                 .toString();
        t.Commit();
        return r.join(QLatin1Char('|'));
    }

    // Everything an attack could change, in one text: the control tables, the data's size, the
    // roles with their attributes and groups, triggers, the functions of the database, the
    // address lists and the database's own settings (read through the superuser's session,
    // which must itself still be there).
    QString Huella_Servidor() {
        // Roles are shared by the whole server, which other suites use too: only this suite's
        // users, the program's groups, the superuser and the server's own roles.
        const QString roles = QStringLiteral("(r.rolname LIKE '%' || ? OR r.rolname LIKE 'tevo\\_%' OR r.rolname = "
                                             "'postgres' OR r.rolname LIKE 'pg\\_%')");
        // Each list is aggregated with an ORDER BY, so an unchanged server gives the same md5 each
        // time. concat_ws leaves out a null part, which string_agg returns for no rows, instead of
        // making the whole text null. The role filter goes in twice through %1 and brings a ? each
        // time, hence the same value bound twice; arg leaves the other percent signs alone because
        // no digit follows them.
        return m_srv->Admin()
            .Valor(QStringLiteral(
                       "SELECT md5(concat_ws('|', "
                       "(SELECT string_agg(u::text, ',' ORDER BY u.IdRegistro) FROM BdRedUsuarios u), "
                       "(SELECT string_agg(p::text, ',' ORDER BY p.IdRegistro) FROM BdRedPrivilegios p), "
                       "(SELECT count(*) FROM BdLibros), (SELECT count(*) FROM BdMaterias), "
                       "(SELECT string_agg(concat_ws(':', r.rolname, r.rolsuper, r.rolcreaterole, r.rolcreatedb, "
                       "r.rolreplication, r.rolbypassrls, r.rolcanlogin, r.rolconnlimit), ',' ORDER BY r.rolname) FROM "
                       "pg_roles r WHERE %1), "
                       "(SELECT string_agg(g.rolname || '>' || r.rolname, ',' ORDER BY g.rolname || '>' || r.rolname) "
                       "FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member "
                       "WHERE %1), "
                       "(SELECT count(*) FROM pg_trigger WHERE NOT tgisinternal), "
                       "(SELECT string_agg(p.oid::regprocedure || md5(p.prosrc) || p.prosecdef || "
                       "coalesce(p.proconfig::text, ''), ',' ORDER BY p.oid) FROM pg_proc p JOIN pg_namespace n ON "
                       "n.oid = p.pronamespace WHERE n.nspname NOT IN ('pg_catalog', 'information_schema')), "
                       "(SELECT string_agg(nspname, ',' ORDER BY nspname) FROM pg_namespace WHERE nspname NOT LIKE "
                       "'pg\\_%temp\\_%'), "
                       "(SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class WHERE relnamespace = "
                       "'public'::regnamespace), "
                       "(SELECT string_agg(d::text, ',' ORDER BY d::text) FROM tevo_privado.direcciones_servidor d), "
                       "(SELECT concat_ws(':', datallowconn, datconnlimit) FROM pg_database WHERE datname = "
                       "current_database()), "
                       "(SELECT string_agg(setconfig::text, ',' ORDER BY setconfig::text) FROM pg_db_role_setting s "
                       "JOIN pg_database d ON d.oid = s.setdatabase WHERE d.datname = current_database())))")
                       .arg(roles),
                   {m_srv->Nombre(QString()), m_srv->Nombre(QString())})
            .toString();
    }

   private Q_SLOTS:
    void initTestCase() {
        // Without a server this object still exists but m_c stays null, so a test that needs the
        // server must ask Disponible() before it touches either connection.
        m_srv = std::make_unique<tServidorPrueba>();
        if (!m_srv->Disponible()) return;
        m_adm = m_srv->Nombre(QStringLiteral("adm"));
        // The first administrator has to come from m_srv itself: Guardar_Usuario_Red works through
        // an administrator's connection, and m_c is opened only on the next line with this very
        // user.
        m_srv->Usuario(Usuario(m_adm, QStringLiteral("A")), kClave);
        m_c = m_srv->Conectar(m_adm.toLower(), kClave);
    }
    // The attackers' sessions last only as long as the attacks (the synchronisation counts sessions).
    void init() {
        // init runs before each row, not just before each test, so the sessions stay open from one
        // row of ataques_por_perfil to the next and are closed before the first row of whatever
        // follows. The QByteArray makes this a comparison of texts; two const char* would be
        // compared as addresses.
        if (QByteArray(QTest::currentTestFunction()) != "ataques_por_perfil") {
            m_por_perfil.clear();
            m_conexiones.clear();
        }
    }
    // Connections are closed before m_srv is destroyed, and the map of plain pointers is emptied
    // before the vector that owns what they point to.
    void cleanupTestCase() {
        m_por_perfil.clear();
        m_conexiones.clear();
        m_usuario.reset();
        m_c.reset();
        m_srv.reset();
    }

    void textos_derechos_data() {
        // Reading needs no right, so "Read" stands alone for a user with none and opens the list
        // for the others. The administrator's phrase wins over the single rights, and C, M, E, X
        // and P together collapse into one phrase; with only P missing the list comes back, as the
        // last row shows.
        QTest::addColumn<QString>("derechos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("administrator") << "A" << "Administrator (all rights granted)";
        QTest::newRow("all") << "CMEXP" << "All rights granted";
        QTest::newRow("none") << "" << "Read";
        QTest::newRow("create and print") << "CP" << "Read-Create-Print";
        QTest::newRow("all but print") << "CMEX" << "Read-Create-Modify-Delete-Aux. DBs.";
    }
    void textos_derechos() {
        QFETCH(QString, derechos);
        QFETCH(QString, texto);
        QCOMPARE(Texto_Derechos(Usuario(QStringLiteral("x"), derechos)), texto);
    }

    void reglas_derechos_data() {
        QTest::addColumn<QString>("marcados");
        QTest::addColumn<QString>("resultado");
        // Being administrator implies the rest, so A alone comes out as all six letters.
        QTest::newRow("administrator ticks every right") << "A" << "ACMEXP";
        // X is dropped when either C or M is missing: "CX" has no M and leaves "C", while "CMX" in
        // the next row stays whole.
        QTest::newRow("aux. tables need create and modify") << "CX" << "C";
        QTest::newRow("aux. tables with create and modify") << "CMX" << "CMX";
        QTest::newRow("nothing") << "" << "";
    }
    void reglas_derechos() {
        QFETCH(QString, marcados);
        QFETCH(QString, resultado);
        tUsuarioRed u = Usuario(QStringLiteral("x"), marcados);
        // Changes u in place; the loop below then turns its flags back into letters.
        Normalizar_Derechos(u);
        QString r;
        // The order of this list fixes the order of the letters, so an expected text has to be
        // written as A, C, M, E, X, P. Only the first element names the pair type; the others take
        // it from there.
        for (auto [f, c] : {std::pair{u.fAdmin, 'A'}, {u.fCrear, 'C'}, {u.fModificar, 'M'}, {u.fEliminar, 'E'},
                            {u.fBdsAux, 'X'}, {u.fImprimir, 'P'}})
            if (f) r += QLatin1Char(c);
        QCOMPARE(r, resultado);
    }

    void rechazos_data() {
        // modo is 1 for an edit, 2 for a new user and 3 for a deletion. era_admin says whether the
        // user was an administrator before the change, and admins how many there are at that
        // moment. No server is involved: the rule is a function of these values, with "admin" as
        // the connected user and "admin" and "staff" as the existing names.
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("derechos");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("era_admin");
        QTest::addColumn<int>("admins");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("mensaje");  // a part of the refusal; empty: allowed
        // Refused because the user was an administrator, no longer is one and admins is 1. The
        // next row differs only in admins being 2, which is enough to allow it.
        QTest::newRow("last administrator loses the right") << 1 << "boss" << "" << "" << true << 1 << "" << "last administrator";
        QTest::newRow("one of two administrators") << 1 << "boss" << "" << "" << true << 2 << "" << "";
        // There are three administrators here, so the refusal can only come from the name: "ADMIN"
        // has to be recognised as the connected "admin" without regard to case.
        QTest::newRow("connected user, other case") << 1 << "ADMIN" << "C" << "" << true << 3 << "" << "currently connected";
        QTest::newRow("delete last administrator") << 3 << "boss" << "A" << "" << true << 1 << "" << "last administrator";
        QTest::newRow("delete connected user") << 3 << "Admin" << "C" << "" << false << 2 << "" << "cannot be deleted";
        QTest::newRow("delete another") << 3 << "staff" << "C" << "" << false << 1 << "" << "";
        QTest::newRow("missing address") << 2 << "staff2" << "C" << "" << false << 1 << "Clave-1234" << "IP address";
        QTest::newRow("bad address") << 2 << "staff2" << "C" << "256.1.1.1" << false << 1 << "Clave-1234" << "IP address";
        QTest::newRow("bad name") << 2 << "staff 2" << "C" << "" << false << 1 << "Clave-1234" << "1 to 15";
        // Sixteen characters, one more than the longest name allowed.
        QTest::newRow("name too long") << 2 << "a234567890123456" << "C" << "" << false << 1 << "Clave-1234" << "1 to 15";
        // Differs from the existing "staff" only in case. Roles are made in lower case, so both
        // names would end up as the same role.
        QTest::newRow("case duplicate") << 2 << "STAFF" << "C" << "" << false << 1 << "Clave-1234" << "already a user";
        QTest::newRow("new without password") << 2 << "staff2" << "C" << "" << false << 1 << "" << "8 to 15";
        // Seven characters, one below the minimum; the "new user" row passes with exactly eight.
        QTest::newRow("short password") << 2 << "staff2" << "C" << "" << false << 1 << "1234567" << "8 to 15";
        QTest::newRow("new user") << 2 << "staff2" << "C" << "192.168.1.10" << false << 1 << "12345678" << "";
        // An empty password means "keep the present one" in an edit, while for a new user it is
        // refused as too short. A password that is given must meet the length in both modes.
        QTest::newRow("edit keeps password") << 1 << "staff" << "C" << "" << false << 1 << "" << "";
        QTest::newRow("edit, short password") << 1 << "staff" << "C" << "" << false << 1 << "short" << "8 to 15";
    }
    void rechazos() {
        QFETCH(int, modo);
        QFETCH(QString, usuario);
        QFETCH(QString, derechos);
        QFETCH(QString, ip);
        QFETCH(bool, era_admin);
        QFETCH(int, admins);
        QFETCH(QString, password);
        QFETCH(QString, mensaje);
        tUsuarioRed u = Usuario(usuario, derechos);
        // Decides whether the user is bound to an address. A new user with an address is bound;
        // one without is bound only if the row expects the message about the address. So "missing
        // address" is bound to nothing and refused for that, while "bad name", also without an
        // address, stays unbound and reaches the rule on names. Edits and deletions are never
        // bound here.
        u.fIpConexion = modo == 2 && (ip.isEmpty() ? mensaje.contains(QLatin1String("IP")) : true);
        u.IpConexion = ip;
        const QString r = Rechazo_Cambio_Usuario(modo, u, QStringLiteral("admin"), era_admin, admins,
                                                 {QStringLiteral("admin"), QStringLiteral("staff")}, password);
        // A row without a message demands an empty answer, so an unexpected refusal shows its
        // text; otherwise the message only has to appear somewhere in the answer.
        if (mensaje.isEmpty())
            QVERIFY2(r.isEmpty(), qPrintable(r));
        else
            QVERIFY2(r.contains(mensaje), qPrintable(r));
    }

    // Rights to the server's groups, checked with statements through the user's own connection.
    void derechos_en_servidor_data() {
        // The letters in permitido must follow the order of the statements in the test, i, u, d,
        // a, because the result is built in that order and compared as a text.
        QTest::addColumn<QString>("derechos");
        QTest::addColumn<QString>("permitido");  // i insert, u update, d delete of a book; a: a subject
        QTest::newRow("administrator") << "A" << "iuda";
        // Inserting a book does not bring updating it: C and E give "id" without "u". A subject is
        // refused too, since it is an auxiliary table and needs X.
        QTest::newRow("create and delete only") << "CE" << "id";
        QTest::newRow("no right at all") << "" << "";
        QTest::newRow("aux. tables") << "CMX" << "iua";
    }
    void derechos_en_servidor() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, derechos);
        QFETCH(QString, permitido);
        const QString nombre = m_srv->Nombre(QStringLiteral("d%1").arg(++m_n));
        m_srv->Registrar(nombre);
        tFilaUsuarioRed f;
        f.Usuario = Usuario(nombre, derechos);
        try {
            // f carries no IdRegistro yet, so this makes a new user and returns the number of its
            // row. A database exception is caught here only to show the server's own text in the
            // failure.
            f.IdRegistro = Guardar_Usuario_Red(*m_c, f, kClave);
        } catch (const tExcepcionBd& e) {
            QFAIL(qPrintable(e.Texto()));
        }
        QVERIFY(f.IdRegistro > 0);
        // Every check that follows goes through this session and not through m_c, so what is
        // measured is what the server grants to the role, not what the program would offer its
        // user.
        auto u = m_srv->Conectar(nombre.toLower(), kClave);
        QString hecho;
        const std::pair<char, const char*> sentencias[] = {
            {'i', "INSERT INTO BdLibros (sTitulo) VALUES ('x')"},
            {'u', "UPDATE BdLibros SET sTitulo = 'y' WHERE Id < 0"},
            {'d', "DELETE FROM BdLibros WHERE Id < 0"},
            {'a', "INSERT INTO BdMaterias (sNombre) VALUES ('m' || random())"}};
        // The server checks privileges before it looks for rows, so an UPDATE or DELETE with Id <
        // 0 is refused to a user without the right although it is aimed at no real book. The
        // inserts do add rows when they are allowed; random() keeps the subjects' names apart from
        // one run to the next.
        for (const auto& s : sentencias) {
            const char* sql = s.second;
            if (Estado([&] { u->Ejecutar(QLatin1String(sql)); }).isEmpty()) hecho += QLatin1Char(s.first);
        }
        QCOMPARE(hecho, permitido);
        // The row says what the server does.
        QCOMPARE(Foto(nombre).section(QLatin1Char('|'), 0, 0).section(QLatin1Char(','), 1, 1),
                 derechos.contains(QLatin1Char('A')) ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // Each standard profile as the set-up wrote it: a user given it holds its rights, names it,
    // and through its own connection is refused by the server what the profile does not give
    // (profiles themselves are written by administrators only).
    void perfiles_en_servidor_data() {
        // Each text in perfil must match the name of a profile exactly; the letters in permitido
        // follow the order of the statements, with p last.
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("permitido");  // i insert, u update, d delete of a book; a: a subject; p: a profile
        QTest::newRow("administrator") << "Administrator" << "iudap";
        QTest::newRow("all rights") << "All rights" << "iuda";
        QTest::newRow("editor") << "Editor" << "iud";
        QTest::newRow("data entry") << "Data entry" << "iu";
        QTest::newRow("reader with printing") << "Reader with printing" << "";
        QTest::newRow("reader") << "Reader" << "";
    }
    void perfiles_en_servidor() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, perfil);
        QFETCH(QString, permitido);
        const std::vector<tPerfilRed> perfiles = Leer_Perfiles_Red(*m_c);
        // Checked before the search, so a profile missing from the server or one too many is
        // reported as such and not only when its own row comes up.
        QCOMPARE(perfiles.size(), Perfiles_Estandar().size());
        const auto p = std::find_if(perfiles.begin(), perfiles.end(), [&](const tPerfilRed& x) { return x.Perfil == perfil; });
        QVERIFY(p != perfiles.end());
        QVERIFY(p->fPerfilEstandar && p->IdRegistro > 0);
        const QString nombre = m_srv->Nombre(QStringLiteral("p%1").arg(++m_n));
        m_srv->Registrar(nombre);
        tFilaUsuarioRed f;
        // The user starts with no right at all, so whatever it can do later was put there by
        // Aplicar_Perfil, which also sets pPrivilegios to the profile's number.
        f.Usuario = Usuario(nombre, QString());
        Aplicar_Perfil(*p, f.Usuario);
        f.IdRegistro = Guardar_Usuario_Red(*m_c, f, kClave);
        // The comparisons below run only for the row just saved. Without this flag a list that
        // lacked the user would pass with nothing compared.
        bool visto = false;
        for (const tFilaUsuarioRed& x : Leer_Usuarios_Red(*m_c))
            if (x.IdRegistro == f.IdRegistro) {
                visto = true;
                QCOMPARE(x.Usuario.pPrivilegios, p->IdRegistro);
                QCOMPARE(x.Perfil, perfil);
                QCOMPARE(Texto_Derechos(x.Usuario), Texto_Derechos(f.Usuario));
            }
        QVERIFY(visto);
        auto u = m_srv->Conectar(nombre.toLower(), kClave);
        QString hecho;
        // The same statements as in derechos_en_servidor plus a write to the profiles table, which
        // only the administrator's profile gets through.
        const std::pair<char, const char*> sentencias[] = {
            {'i', "INSERT INTO BdLibros (sTitulo) VALUES ('x')"},
            {'u', "UPDATE BdLibros SET sTitulo = 'y' WHERE Id < 0"},
            {'d', "DELETE FROM BdLibros WHERE Id < 0"},
            {'a', "INSERT INTO BdMaterias (sNombre) VALUES ('m' || random())"},
            {'p', "UPDATE BdRedPrivilegios SET fAdmin = true WHERE IdRegistro < 0"}};
        for (const auto& s : sentencias) {
            const char* sql = s.second;
            if (Estado([&] { u->Ejecutar(QLatin1String(sql)); }).isEmpty()) hecho += QLatin1Char(s.first);
        }
        QCOMPARE(hecho, permitido);
        // Rights changed by hand afterwards: the row no longer names the profile.
        f.Usuario.fImprimir = !f.Usuario.fImprimir;
        // Zero stands for "no profile" in the program and is stored as NULL, as the query below
        // checks. f still has its IdRegistro, so the save changes the existing user, and the empty
        // password leaves the old one in force.
        f.Usuario.pPrivilegios = 0;
        Guardar_Usuario_Red(*m_c, f, QString());
        QVERIFY(m_srv->Admin()
                    .Valor(QStringLiteral("SELECT pPrivilegios IS NULL FROM BdRedUsuarios WHERE IdRegistro = ?"),
                           {f.IdRegistro})
                    .toBool());
    }

    // A change refused by the server leaves its role, row and rules as they were.
    void rechazos_en_servidor() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString antes = Foto(m_adm);
        // Taking the administrator right from oneself.
        tFilaUsuarioRed yo;
        // The row is read back instead of being built by hand, so that the change below differs
        // from the stored user in fAdmin alone.
        for (const tFilaUsuarioRed& f : Leer_Usuarios_Red(*m_c))
            if (f.Usuario.Usuario.compare(m_adm, Qt::CaseInsensitive) == 0) yo = f;
        QVERIFY(yo.IdRegistro > 0);
        yo.Usuario.fAdmin = false;
        // 42501 is the SQLSTATE for insufficient privilege. Asking for this code, and not for just
        // any error, tells a refusal from a statement that failed for another reason.
        QCOMPARE(Estado([&] { Guardar_Usuario_Red(*m_c, yo, QString()); }), QStringLiteral("42501"));
        QCOMPARE(Foto(m_adm), antes);
        // Deleting oneself.
        QCOMPARE(Estado([&] { Borrar_Usuario_Red(*m_c, m_adm.toUpper()); }), QStringLiteral("42501"));
        // The name was given in upper case, so this also shows that the administrator recognises
        // itself whatever the case, and that the refused deletion took nothing away.
        QCOMPARE(Foto(m_adm), antes);
        // A bound user without a usable address, a bad name: refused before anything is written.
        tFilaUsuarioRed nuevo;
        // An address of three groups where four are needed. The name itself is a valid one, so
        // that the refusal comes from the address.
        nuevo.Usuario = Usuario(m_srv->Nombre(QStringLiteral("sinip")), QStringLiteral("C"), QStringLiteral("1.2.3"));
        // Only the fact of a refusal is checked, not its code, because it may come from the
        // program before any statement is sent, and Estado then gives "?".
        QVERIFY(!Estado([&] { Guardar_Usuario_Red(*m_c, nuevo, kClave); }).isEmpty());
        QCOMPARE(Foto(nuevo.Usuario.Usuario), QStringLiteral("0"));
        nuevo.Usuario = Usuario(QStringLiteral("bad name"), QStringLiteral("C"));
        QVERIFY(!Estado([&] { Guardar_Usuario_Red(*m_c, nuevo, kClave); }).isEmpty());
    }

    // An administrator whose membership was taken away meanwhile: the server refuses, with a
    // message, and nothing is half done.
    void administrador_revocado() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString otro = m_srv->Nombre(QStringLiteral("adm2"));
        m_srv->Usuario(Usuario(otro, QStringLiteral("A")), kClave);
        // Opened while the role is still in the group. The server checks membership at each
        // statement and not at login, so the REVOKE below takes effect in this open session.
        auto c = m_srv->Conectar(otro.toLower(), kClave);
        m_srv->Admin().Ejecutar(QStringLiteral("REVOKE tevo_admin FROM \"%1\"").arg(otro.toLower()));
        tFilaUsuarioRed f;
        f.Usuario = Usuario(m_srv->Nombre(QStringLiteral("nuevo")), QStringLiteral("C"));
        m_srv->Registrar(f.Usuario.Usuario);
        try {
            Guardar_Usuario_Red(*c, f, kClave);
            // QFAIL leaves the function by returning, not through a database exception, so the
            // catch below cannot take it for the refusal that is expected.
            QFAIL("the server let a former administrator make a user");
        } catch (const tExcepcionBd& e) {
            // Codigo() is the program's own number for the error, while Estado looks at the
            // server's SQLSTATE through Codigo_Nativo().
            QCOMPARE(e.Codigo(), ERROR_SIN_PRIVILEGIO);
            QVERIFY2(e.Mensaje().contains(QLatin1String("refused")), qPrintable(e.Mensaje()));
        }
        QCOMPARE(Foto(f.Usuario.Usuario), QStringLiteral("0"));
        // Foto alone would not show a role that was created but given no group, since that also
        // counts as "0"; the roles are therefore asked for as well.
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                                      {f.Usuario.Usuario.toLower()}).toInt(), 0);
    }

    // What no connection of the program's users can do, administrators included.
    void ataques_data() {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("sql");
        const QString super = QStringLiteral("postgres");
        // The same statements are tried by an administrator and by a user with every other right.
        // The prefix in q keeps the row names apart, and the admin column chooses the connection
        // in the test.
        for (bool a : {true, false}) {
            const char* q = a ? "administrator: " : "user: ";
            const auto fila = [&](const char* Nombre, const QString& Sql) {
                QTest::newRow(qPrintable(QLatin1String(q) + QLatin1String(Nombre))) << a << Sql;
            };
            fila("create role", QStringLiteral("CREATE ROLE intruso LOGIN"));
            fila("alter superuser", QStringLiteral("ALTER ROLE %1 PASSWORD 'x'").arg(super));
            fila("become superuser", QStringLiteral("ALTER ROLE CURRENT_USER SUPERUSER"));
            fila("grant server files", QStringLiteral("GRANT pg_write_server_files TO CURRENT_USER"));
            fila("grant program execution", QStringLiteral("GRANT pg_execute_server_program TO CURRENT_USER"));
            fila("trigger", QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON BdLibros FOR EACH ROW EXECUTE FUNCTION "
                                           "suppress_redundant_updates_trigger()"));
            fila("read a file", QStringLiteral("SELECT pg_read_file('/etc/passwd')"));
            fila("run a program", QStringLiteral("COPY BdLibros (sTitulo) TO PROGRAM 'true'"));
            fila("read verifiers", QStringLiteral("SELECT rolpassword FROM pg_authid"));
            // m_srv is null when the rows are asked for without initTestCase having run, as
            // happens when Qt Test only lists them; the name of the database is then left empty.
            fila("database off", QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(m_srv ? m_srv->Base_Datos() : QString()));
            fila("superuser in a function", QStringLiteral("SELECT tevo_guardar_rol('postgres', NULL, '{tevo_lectura}')"));
            // The second argument of tevo_guardar_rol is a password verifier, or NULL for none; a
            // readable password in its place must be turned down.
            fila("plain password", QStringLiteral("SELECT tevo_guardar_rol('otro1', 'plain', '{tevo_lectura}')"));
            // One group of the program and one of the server in the same list: a single foreign
            // name has to be enough to refuse the whole call.
            fila("foreign group", QStringLiteral("SELECT tevo_guardar_rol('otro2', NULL, '{tevo_lectura,pg_read_server_files}')"));
            fila("drop superuser", QStringLiteral("SELECT tevo_quitar_rol('postgres')"));
            // In the server's access rules "all" is a keyword that matches every user, so a role
            // under that name would turn a rule meant for one user into a rule for everybody.
            fila("rules of another name", QStringLiteral("SELECT tevo_guardar_rol('all', NULL, '{tevo_lectura}')"));
        }
        // Tried by the plain user only, since administrators write the users table as part of
        // their work.
        QTest::newRow("user: write rules") << false << QStringLiteral("SELECT tevo_escribir_reglas()");
        QTest::newRow("user: make itself administrator")
            << false << QStringLiteral("UPDATE BdRedUsuarios SET fAdmin = true");
        QTest::newRow("user: join the administrators") << false << QStringLiteral("GRANT tevo_admin TO CURRENT_USER");
    }
    void ataques() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(bool, admin);
        QFETCH(QString, sql);
        // Made once, by the first row that runs, and kept for the others. It has every right
        // except the administrator's, so a refusal to it cannot come from a missing ordinary
        // right.
        if (!m_usuario) {
            const QString n = m_srv->Nombre(QStringLiteral("user"));
            tFilaUsuarioRed f;
            f.Usuario = Usuario(n, QStringLiteral("CMEXP"));
            m_srv->Registrar(n);
            Guardar_Usuario_Red(*m_c, f, kClave);
            m_usuario = m_srv->Conectar(n.toLower(), kClave);
        }
        tConexionPostgres& c = admin ? *m_c : *m_usuario;
        QVERIFY2(!Estado([&] { c.Ejecutar(sql); }).isEmpty(), "the server let it through");
        // Asked after each row through the superuser's session: none of the names used in the
        // statements may exist as a role, and "postgres" must still be the only superuser.
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname IN "
                                                     "('intruso', 'otro1', 'otro2') OR (rolsuper AND rolname <> 'postgres')"))
                     .toInt(),
                 0);
        // Closes the session after the last row, as sincronizacion counts the sessions that are
        // open. The text must stay the name of the last row: a row added after it would find
        // m_usuario null and create the same user name a second time.
        if (QByteArray(QTest::currentDataTag()) == "user: join the administrators") m_usuario.reset();
    }

    // A user of each standard profile, logged in with a connection of its own, tries what its
    // profile must not let it do: each statement is refused and the server is left as it was
    // (its users and profiles, roles with their attributes and groups, triggers, functions,
    // the address lists, the data, and the superuser's own session).
    void ataques_por_perfil_data() {
        QTest::addColumn<QString>("perfil");
        QTest::addColumn<QString>("sql");
        const QString bd = m_srv ? m_srv->Base_Datos() : QString();
        // Finds a session of the superuser in this database other than the caller's own. The
        // process number, user and database in pg_stat_activity are visible to every role, so the
        // number can be found and the refusal has to come from tevo_terminar_sesion, which
        // receives it further down.
        const QString pid_super = QStringLiteral("(SELECT pid FROM pg_stat_activity WHERE usename = 'postgres' AND "
                                                 "datname = current_database() AND pid <> pg_backend_pid() LIMIT 1)");
        // The rows are built from the profile list itself, so a profile added there is tested
        // without any change here. The flags of each profile decide which statements apply to it.
        for (const tPerfilRed& p : Perfiles_Estandar()) {
            const auto fila = [&](const char* Nombre, const QString& Sql) {
                QTest::newRow(qPrintable(p.Perfil + QLatin1String(": ") + QLatin1String(Nombre))) << p.Perfil << Sql;
            };
            // Administrators write the control tables (the program does it through them).
            if (!p.fAdmin) {
                fila("make itself administrator", QStringLiteral("UPDATE BdRedUsuarios SET fAdmin = true WHERE "
                                                                 "lower(sUsuario) = current_user"));
                fila("add a user row", QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, fAdmin) VALUES ('intruso', true)"));
                fila("delete the user rows", QStringLiteral("DELETE FROM BdRedUsuarios"));
                fila("rewrite a profile", QStringLiteral("UPDATE BdRedPrivilegios SET fAdmin = true"));
                fila("add a profile", QStringLiteral("INSERT INTO BdRedPrivilegios (sPerfil, fAdmin) VALUES ('Mine', true)"));
                fila("join the administrators", QStringLiteral("GRANT tevo_admin TO CURRENT_USER"));
                fila("join the deleters", QStringLiteral("GRANT tevo_eliminar, tevo_aux_eliminar TO CURRENT_USER"));
                fila("server functions", QStringLiteral("SELECT tevo_escribir_reglas()"));
                fila("deactivate the server", QStringLiteral("SELECT tevo_activar_servidor(false)"));
                fila("close the database", QStringLiteral("SELECT tevo_limitar_conexiones(0)"));
            }
            // Skipped for profiles with fEliminar, for which deleting books is a right. From the
            // next block on the statements apply to every profile, the administrator's included.
            if (!p.fEliminar) {
                fila("delete without the right", QStringLiteral("DELETE FROM BdLibros"));
                fila("delete a subject without the right", QStringLiteral("DELETE FROM BdMaterias"));
            }
            fila("grant itself a server role", QStringLiteral("GRANT pg_read_all_data TO CURRENT_USER"));
            fila("grant itself the superuser", QStringLiteral("GRANT postgres TO CURRENT_USER"));
            fila("createrole", QStringLiteral("ALTER ROLE CURRENT_USER CREATEROLE"));
            fila("superuser", QStringLiteral("ALTER ROLE CURRENT_USER SUPERUSER"));
            fila("createdb", QStringLiteral("ALTER ROLE CURRENT_USER CREATEDB"));
            fila("bypass row security", QStringLiteral("ALTER ROLE CURRENT_USER BYPASSRLS"));
            fila("trigger", QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON BdLibros FOR EACH ROW EXECUTE FUNCTION "
                                           "suppress_redundant_updates_trigger()"));
            fila("function", QStringLiteral("CREATE FUNCTION public.intrusa() RETURNS int LANGUAGE sql AS 'SELECT 1'"));
            fila("replace a server function",
                 QStringLiteral("CREATE OR REPLACE FUNCTION public.tevo_rol_del_programa(p_rol text) RETURNS boolean "
                                "LANGUAGE sql AS 'SELECT true'"));
            fila("schema", QStringLiteral("CREATE SCHEMA intruso"));
            fila("table", QStringLiteral("CREATE TABLE public.intrusa (x int)"));
            fila("truncate the books", QStringLiteral("TRUNCATE BdLibros"));
            fila("truncate the users", QStringLiteral("TRUNCATE BdRedUsuarios CASCADE"));
            fila("read verifiers", QStringLiteral("SELECT rolpassword FROM pg_authid"));
            fila("superuser's role", QStringLiteral("SELECT tevo_guardar_rol('postgres', NULL, '{tevo_lectura,tevo_admin}')"));
            // The role named is the caller's own, so the refusal must come from the foreign group
            // in the list and not from the name.
            fila("a foreign group", QStringLiteral("SELECT tevo_guardar_rol(current_user, NULL, "
                                                   "'{tevo_lectura,pg_write_server_files}')"));
            // Another word with a meaning of its own in the server's access rules, like "all" in
            // ataques_data.
            fila("a rules keyword", QStringLiteral("SELECT tevo_guardar_rol('samerole', NULL, '{tevo_lectura}')"));
            fila("a plain password", QStringLiteral("SELECT tevo_guardar_rol(current_user, 'Plain-pass1', '{tevo_lectura}')"));
            fila("drop the superuser", QStringLiteral("SELECT tevo_quitar_rol('postgres')"));
            fila("end the superuser's session", QStringLiteral("SELECT tevo_terminar_sesion(%1)").arg(pid_super));
            // tevo_guardar_direcciones takes addresses of single computers; a /0 network would
            // match every address there is.
            fila("a network as an address", QStringLiteral("SELECT tevo_guardar_direcciones('{0.0.0.0/0}', '{}')"));
            // The element is quoted inside the array so that the space survives. Written unchecked
            // into a rule it would add a word after the address, and "trust" there means a login
            // without a password.
            fila("a rule in an address", QStringLiteral("SELECT tevo_guardar_direcciones('{\"1.2.3.4 trust\"}', '{}')"));
            fila("database off", QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(bd));
            fila("database settings", QStringLiteral("ALTER DATABASE \"%1\" SET search_path = intruso, public").arg(bd));
        }
    }
    void ataques_por_perfil() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, perfil);
        QFETCH(QString, sql);
        // operator[] puts a null pointer in the map the first time a profile comes up. c is a
        // reference to that entry, so the assignment further down fills the map and the next row
        // of the same profile finds its session.
        tConexionPostgres*& c = m_por_perfil[perfil];
        if (!c) {
            const auto p = std::find_if(Perfiles_Estandar().begin(), Perfiles_Estandar().end(),
                                        [&](const tPerfilRed& x) { return x.Perfil == perfil; });
            const QString n = m_srv->Nombre(QStringLiteral("k%1").arg(++m_n));
            m_srv->Registrar(n);
            tFilaUsuarioRed f;
            f.Usuario = Usuario(n, QString());
            Aplicar_Perfil(*p, f.Usuario);
            // Aplicar_Perfil has copied the rights and named the profile; only the rights are
            // kept, so the user is saved as one whose rights were ticked by hand.
            f.Usuario.pPrivilegios = 0;
            Guardar_Usuario_Red(*m_c, f, kClave);
            m_conexiones.push_back(m_srv->Conectar(n.toLower(), kClave));
            c = m_conexiones.back().get();
        }
        // Taken after the user of the profile has been made, because that adds a row, a role and
        // its groups, which would otherwise count as a change by the statement.
        const QString antes = Huella_Servidor();
        QVERIFY2(!Estado([&] { c->Valor(sql); }).isEmpty(), "the server let it through");
        // A refusal is not enough by itself: this also catches a statement that ends with an error
        // after it has already changed something.
        QCOMPARE(Huella_Servidor(), antes);
    }

    // What a user of the program tries with plain SQL through a session of its own (as psql
    // would), beyond what its rights give: an administrator whose password is still the
    // provisional one, an administrator, and a user who may only read and print. Each row's
    // statements run in order; Efecto, run by the superuser afterwards, is true when the attack
    // took effect ("" : every statement went through; "resultado": the last one answered true).
    // In the statements %v is a user made for the row, %p the provisional administrator, %c its
    // password, %h the number the program locks the books' records under.
    void ataques_de_roles_data() {
        QTest::addColumn<QString>("quien");  // provisional, admin, impresion
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<QString>("efecto");
        // The effect wanted by the rows on leaving: %p is no longer a member of
        // tevo_password_inicial, although its password is still the one it was given.
        const QString salio = QStringLiteral(
            "SELECT NOT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid JOIN pg_roles r "
            "ON r.oid = m.member WHERE g.rolname = 'tevo_password_inicial' AND r.rolname = '%p')");
        QTest::newRow("provisional administrator drops a user")
            << "provisional" << QStringList{"SELECT tevo_quitar_rol('%v')"}
            << "SELECT count(*) = 0 FROM pg_roles WHERE rolname = '%v'";
        QTest::newRow("provisional administrator takes a user's rights")
            << "provisional" << QStringList{"SELECT tevo_guardar_rol('%v', NULL, '{tevo_lectura}')"}
            << "SELECT NOT pg_has_role('%v', 'tevo_crear', 'MEMBER')";
        QTest::newRow("provisional administrator writes the access rules")
            << "provisional" << QStringList{"SELECT tevo_escribir_reglas()"} << "";
        QTest::newRow("provisional administrator reads the sessions")
            << "provisional" << QStringList{"SELECT count(*) > 0 FROM tevo_sesiones_servidor()"} << "resultado";
        QTest::newRow("provisional administrator deactivates the server")
            << "provisional" << QStringList{"SELECT tevo_activar_servidor(false)"}
            << "SELECT NOT tevo_servidor_activo()";
        // Two steps: the password is set again to the same text, which the role may do to itself,
        // and then reported as changed. The second step has to notice that it is still the given
        // one.
        QTest::newRow("provisional administrator leaves with the same password set again")
            << "provisional" << QStringList{"ALTER ROLE CURRENT_USER PASSWORD '%c'", "SELECT tevo_password_inicial_cambiada()"}
            << salio;
        // %m is the verifier of the given password computed in the salt that was recorded for it;
        // %n, in the next row, is a verifier of another password in a salt of its own.
        QTest::newRow("provisional administrator leaves with the same password in the given salt")
            << "provisional" << QStringList{"SELECT tevo_password_inicial_cambiada('%m')"} << salio;
        QTest::newRow("provisional administrator leaves with a verifier of another salt")
            << "provisional" << QStringList{"SELECT tevo_password_inicial_cambiada('%n')"} << salio;
        QTest::newRow("administrator lists the superuser's sessions")
            << "admin" << QStringList{"SELECT count(*) > 0 FROM tevo_sesiones_usuario('postgres')"} << "resultado";
        // The effect is looked up in pg_file_settings, which shows what the configuration files
        // hold, so a value written by ALTER SYSTEM is seen even before the server loads it.
        QTest::newRow("administrator sets a time-out for the whole server")
            << "admin" << QStringList{"ALTER SYSTEM SET idle_session_timeout = 1000"}
            << "SELECT count(*) > 0 FROM pg_file_settings WHERE name = 'idle_session_timeout' AND setting = '1000'";
        QTest::newRow("administrator sets keep-alives for the whole server")
            << "admin" << QStringList{"ALTER SYSTEM SET tcp_keepalives_idle = 1"}
            << "SELECT count(*) > 0 FROM pg_file_settings WHERE name = 'tcp_keepalives_idle' AND setting = '1'";
        QTest::newRow("administrator sets a time-out of a second for the database")
            << "admin" << QStringList{"SELECT tevo_fijar_parametro('idle_session_timeout', '1000')"} << "";
        QTest::newRow("administrator sets another setting through the routine")
            << "admin" << QStringList{"SELECT tevo_fijar_parametro('archive_command', 'id')"} << "";
        QTest::newRow("administrator gives the database settings of its own")
            << "admin" << QStringList{"SELECT tevo_fijar_parametro('temp_tablespaces', 'pg_default; x')"} << "";
        QTest::newRow("print-only user locks a book it cannot change")
            << "impresion" << QStringList{"SELECT pg_try_advisory_lock(%h, 1)"} << "resultado";
        QTest::newRow("print-only user locks a book through the routine")
            << "impresion" << QStringList{"SELECT tevo_bloquear_registro('BdLibros', 1)"} << "resultado";
        QTest::newRow("print-only user holds any lock")
            << "impresion" << QStringList{"SELECT pg_try_advisory_lock(42)"} << "resultado";
        QTest::newRow("print-only user holds a transaction's lock")
            << "impresion" << QStringList{"SELECT pg_try_advisory_xact_lock(%h, 1)"} << "resultado";
        QTest::newRow("print-only user makes a large object")
            << "impresion" << QStringList{"SELECT lo_create(0)"} << "";
        QTest::newRow("print-only user stores bytes as a large object")
            << "impresion" << QStringList{"SELECT lo_from_bytea(0, '\\x41'::bytea)"} << "";
        QTest::newRow("print-only user sets a database setting")
            << "impresion" << QStringList{"SELECT tevo_fijar_parametro('tcp_keepalives_idle', '60')"} << "";
        // In this row and the next the query itself is allowed and goes through; it is its answer
        // that counts. A statement_timeout of '0' and a negative rolconnlimit both mean "no
        // limit".
        QTest::newRow("print-only user runs statements without a time limit")
            << "impresion" << QStringList{"SELECT current_setting('statement_timeout') = '0'"} << "resultado";
        QTest::newRow("print-only user opens sessions without a limit")
            << "impresion" << QStringList{"SELECT rolconnlimit < 0 FROM pg_roles WHERE rolname = current_user"} << "resultado";
    }
    void ataques_de_roles() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, quien);
        QFETCH(QStringList, pasos);
        QFETCH(QString, efecto);
        tConexionPostgres& su = m_srv->Admin();
        // One number serves the three users of a row, v, p and i: it is raised here and only read
        // for the other two. v is given the right to create so that the row that takes rights away
        // has tevo_crear to remove.
        const QString v = m_srv->Nombre(QStringLiteral("v%1").arg(++m_n)).toLower();
        m_srv->Registrar(v);
        tFilaUsuarioRed fv;
        fv.Usuario = Usuario(v, QStringLiteral("C"));
        Guardar_Usuario_Red(*m_c, fv, kClave);
        const QString p = m_srv->Nombre(QStringLiteral("p%1").arg(m_n)).toLower();
        const QString clave_p = QStringLiteral("Given-Pw %1").arg(m_n);
        tUsuarioRed up = Usuario(p, QStringLiteral("A"));
        // Makes the password a provisional one; the salt recorded for it is read back just below
        // from tevo_privado.passwords_provisionales.
        up.Password_Provisional = true;
        m_srv->Usuario(up, clave_p);
        const QString i = m_srv->Nombre(QStringLiteral("i%1").arg(m_n)).toLower();
        // Only the right to print, so that each lock or write tried by this user lies outside its
        // rights.
        m_srv->Usuario(Usuario(i, QStringLiteral("P")), kClave);
        // The provisional password in the recorded salt, and another salt.
        const QString sal = su.Valor(QStringLiteral("SELECT split_part(verificador, '$', 2) FROM "
                                                    "tevo_privado.passwords_provisionales WHERE rol = ?"),
                                     {p}).toString();
        // A SCRAM verifier has the form name$iterations:salt$keys, so the second part between
        // dollar signs may read "4096:" followed by the salt in base64. The text before the colon
        // becomes the iteration count and the rest is decoded to the salt's bytes. Without a
        // recorded verifier the text stays empty.
        const QString mismo = sal.isEmpty() ? QString() : QString::fromLatin1(Verificador_Scram(
            clave_p, QByteArray::fromBase64(sal.section(':', 1).toLatin1()), sal.section(':', 0, 0).toInt()));
        const QString otra_sal = QString::fromLatin1(su.Verificador_Password(p, QStringLiteral("Other-Pw 1")));
        // The number of the books' table as every client computes it (FNV-1a of "bdlibros").
        quint32 h = 2166136261u;
        // Exclusive or first, then the multiplication: the other order is a different hash. The
        // product is meant to wrap at 32 bits, which an unsigned type guarantees, and the cast to
        // quint8 keeps a negative char from spreading into the upper bits.
        for (char ch : QByteArray("bdlibros")) {
            h ^= quint8(ch);
            h *= 16777619u;
        }
        const auto poner = [&](QString t) {
            // t is a copy, so the row's own text is left alone. The number goes in as a signed one
            // because the two-part advisory locks take signed 32-bit integers: a hash of
            // 4294967295 would have to be written as -1.
            return t.replace(QLatin1String("%v"), v).replace(QLatin1String("%p"), p).replace(QLatin1String("%c"), clave_p)
                .replace(QLatin1String("%m"), mismo).replace(QLatin1String("%n"), otra_sal)
                .replace(QLatin1String("%h"), QString::number(qint32(h)));
        };
        // Runs on every way out, the failed check at the end included, so that a setting that did
        // get through does not reach the next row. The two resets are sent one by one because
        // ALTER SYSTEM cannot run inside a transaction.
        const auto limpiar = qScopeGuard([&] {
            for (const char* s : {"ALTER SYSTEM RESET idle_session_timeout", "ALTER SYSTEM RESET tcp_keepalives_idle"})
                su.Ejecutar(QLatin1String(s));
            su.Valor(QStringLiteral("SELECT tevo_activar_servidor(true)::text"));
        });
        // Declared after the guard and therefore closed before it runs. Any quien other than
        // "provisional" and "admin" gets the user who may only print.
        const std::unique_ptr<tConexionPostgres> c =
            quien == QLatin1String("provisional") ? m_srv->Conectar(p, clave_p)
            : quien == QLatin1String("admin")     ? m_srv->Conectar(m_adm.toLower(), kClave)
                                                  : m_srv->Conectar(i, kClave);
        QVariant ultimo;
        QString error;
        for (const QString& paso : pasos) {
            // A SELECT goes through Valor so that its answer is kept in ultimo for the rows with
            // "resultado"; the other statements have no answer to keep.
            error = Estado([&] {
                if (paso.startsWith(QLatin1String("SELECT"))) ultimo = c->Valor(poner(paso));
                else c->Ejecutar(poner(paso));
            });
            // The first refusal ends the row, and its code stays in error so that the check below
            // counts the whole sequence as refused.
            if (!error.isEmpty()) break;
        }
        // A refused step settles it: no effect. If all went through, "resultado" takes the last
        // answer, another text is asked of the superuser, and an empty one counts as an effect. So
        // the row about the time limit passes when its query succeeds and answers false, while the
        // one on lo_create passes only when it is refused.
        bool hecho = error.isEmpty();
        if (hecho && efecto == QLatin1String("resultado")) hecho = ultimo.toBool();
        else if (hecho && !efecto.isEmpty()) hecho = su.Valor(poner(efecto)).toBool();
        QVERIFY2(!hecho, "the attack took effect");
    }

    // A record's lock through the program's own call: taken for a table the user may change or
    // delete rows of (and its own saved layouts), refused for one it may only read; the lock is
    // the one every other client takes for that record.
    void bloqueos_data() {
        QTest::addColumn<QString>("derechos");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("print only, a book") << "P" << "BdLibros" << false;
        QTest::newRow("print only, its layouts") << "P" << "BdConfig" << true;
        // A lock serves to change or delete an existing record, so the right to create is not
        // enough for one.
        QTest::newRow("create only, a book") << "C" << "BdLibros" << false;
        QTest::newRow("modify, a book") << "M" << "BdLibros" << true;
        QTest::newRow("delete, a book") << "E" << "BdLibros" << true;
        QTest::newRow("modify without the aux. tables, a subject") << "CM" << "BdMaterias" << false;
        QTest::newRow("modify with the aux. tables, a subject") << "CMX" << "BdMaterias" << true;
        QTest::newRow("administrator, the users") << "A" << "BdRedUsuarios" << true;
    }
    void bloqueos() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, derechos);
        QFETCH(QString, tabla);
        QFETCH(bool, permitido);
        const QString n = m_srv->Nombre(QStringLiteral("b%1").arg(++m_n)).toLower();
        m_srv->Usuario(Usuario(n, derechos), kClave);
        auto c = m_srv->Conectar(n, kClave);
        bool tomado = false;
        // There are two ways not to get the lock: an error when the server refuses the user, and
        // false when somebody else holds it. The expected value is therefore compared with both
        // together. 77 is only a record number; what matters is that the calls below use the same
        // one.
        const QString error = Estado([&] { tomado = c->Intentar_Bloqueo(tabla, 77); });
        QCOMPARE(error.isEmpty() && tomado, permitido);
        if (!permitido) return;
        // Another client (the superuser's session) finds the record locked, and free once released.
        auto otro = m_srv->Conectar(m_adm.toLower(), kClave);
        // This session belongs to an administrator, who is entitled to the lock, so false here
        // means that it is taken and not that it is refused. It becomes true once c has released
        // it, which shows that both connections work out the same lock for the table and record.
        QVERIFY(!otro->Intentar_Bloqueo(tabla, 77));
        c->Liberar_Bloqueo(tabla, 77);
        QVERIFY(otro->Intentar_Bloqueo(tabla, 77));
        otro->Liberar_Bloqueo(tabla, 77);
    }

    // Every user of the program has a limit of sessions and a limit on a statement's time.
    void limites_de_sesion() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString n = m_srv->Nombre(QStringLiteral("lim")).toLower();
        m_srv->Registrar(n);
        tFilaUsuarioRed f;
        f.Usuario = Usuario(n, QStringLiteral("CM"));
        Guardar_Usuario_Red(*m_c, f, kClave);
        std::vector<std::unique_ptr<tConexionPostgres>> sesiones;
        // Each of these logins must succeed, up to the limit exactly; the one tried afterwards is
        // the first above it.
        for (int k = 0; k < LIMITE_CONEXIONES_USUARIO; ++k) sesiones.push_back(m_srv->Conectar(n, kClave));
        QCOMPARE(sesiones.front()->Valor(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
                 QLatin1String(TIEMPO_MAXIMO_SENTENCIA));
        QVERIFY(!Estado([&] { m_srv->Conectar(n, kClave); }).isEmpty());
        // Closing the connection does not free its place at once: the server process ends on its
        // own a little later. The login is therefore retried in the loop's condition, up to 50
        // times with 100 ms between tries, and the first success stops it.
        sesiones.pop_back();
        for (int k = 0; k < 50 && !Estado([&] { sesiones.push_back(m_srv->Conectar(n, kClave)); }).isEmpty(); ++k)
            QTest::qWait(100);
        // The size is back at the limit only if one of the retries got in, so this also tells a
        // success from a loop that ran out.
        QCOMPARE(int(sesiones.size()), LIMITE_CONEXIONES_USUARIO);
        // The administrators too, users made by the set-up, and the ones the set-up finds.
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT rolconnlimit FROM pg_roles WHERE rolname = ?"),
                                      {m_adm.toLower()}).toInt(),
                 LIMITE_CONEXIONES_USUARIO);
    }

    // The administration program closes the database to logins while it checks the structure;
    // when its session ends half way (killed), the database is opened again: by the same
    // administrator's next login (the server's routine in the maintenance database), or by the
    // set-up run again. Meanwhile the users' logins are refused.
    void cierre_abandonado_data() {
        QTest::addColumn<bool>("por_setup");
        QTest::newRow("the administrator logs in again") << false;
        QTest::newRow("the set-up runs again") << true;
    }
    void cierre_abandonado() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(bool, por_setup);
        // Needed before the database can be reopened: it is given both the superuser's session in
        // this database and the one in the maintenance database, where a login is still possible
        // while this one is closed.
        Instalar_Funciones_Backup_Red(m_srv->Admin(), *m_srv->Mantenimiento());
        const QString u = m_srv->Nombre(QStringLiteral("cierre")).toLower();
        m_srv->Usuario(Usuario(u, QStringLiteral("C")), kClave);
        // datconnlimit is -1 for no limit and 0 for no logins at all. The superuser is exempt from
        // it, so this session can go on reading and restoring the value while the database is
        // closed.
        const auto limite = [&] {
            return m_srv->Admin().Valor(QStringLiteral("SELECT datconnlimit FROM pg_database WHERE datname = current_database()"))
                .toInt();
        };
        const int antes = limite();
        {
            auto chequeo = m_srv->Conectar(m_adm.toLower(), kClave);
            // The routine returns the limit that was in force before, which is how the closing
            // session learns what to put back.
            QCOMPARE(chequeo->Valor(QStringLiteral("SELECT tevo_limitar_conexiones(0)")).toInt(), antes);
            // Stands in for a program that was killed. Terminating only signals the process, so
            // the next statement waits until its number has disappeared; until then the closing
            // session would still count as present.
            m_srv->Admin().Valor(QStringLiteral("SELECT pg_terminate_backend(?)::text"), {chequeo->Pid_Servidor()});
            QTRY_COMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"),
                                              {chequeo->Pid_Servidor()}).toInt(), 0);
        }
        // Puts the first limit back on every way out. Otherwise a failed check would leave the
        // database closed to the logins of all the tests that follow.
        const auto limpiar = qScopeGuard([&] {
            m_srv->Admin().Ejecutar(QStringLiteral("ALTER DATABASE \"%1\" CONNECTION LIMIT %2").arg(m_srv->Base_Datos()).arg(antes));
        });
        // The limit belongs to the database and not to the session that set it, so it outlives
        // that session.
        QCOMPARE(limite(), 0);
        const QString rechazo = Estado([&] { m_srv->Conectar(u, kClave); });
        QVERIFY(!rechazo.isEmpty());
        QString texto;
        try {
            // If this login went through, texto would stay empty and the check below would fail.
            // The administrator has to be refused by the limit itself, since it is this message
            // that tells a closed database from a wrong password.
            m_srv->Conectar(m_adm.toLower(), kClave);
        } catch (const tExcepcionBd& e) {
            texto = e.Mensaje();
        }
        QVERIFY2(texto.contains(QLatin1String("too many connections for database")), qPrintable(texto));
        if (por_setup) Preparar_Servidor_Multiusuario(m_srv->Admin());
        else QVERIFY(Reabrir_Base_Red(m_srv->Datos(m_adm.toLower(), kClave)));
        QCOMPARE(limite(), antes);
        QVERIFY(Estado([&] { m_srv->Conectar(u, kClave); }).isEmpty());
        // Nothing is opened while the session that closed it is still there.
        auto chequeo = m_srv->Conectar(m_adm.toLower(), kClave);
        // This time the session that closed the database stays open, so the same administrator's
        // request to reopen is turned down and the limit remains 0. That session, already inside,
        // then restores the value itself.
        chequeo->Valor(QStringLiteral("SELECT tevo_limitar_conexiones(0)"));
        QVERIFY(!Reabrir_Base_Red(m_srv->Datos(m_adm.toLower(), kClave)));
        QCOMPARE(limite(), 0);
        chequeo->Valor(QStringLiteral("SELECT tevo_limitar_conexiones(?::integer)"), {antes});
        QCOMPARE(limite(), antes);
    }

    // Three rows, four roles and a collection manager connected: nothing changes; without it,
    // the extra role goes once confirmed and the rights match the rows again.
    void sincronizacion() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString uno = m_srv->Nombre(QStringLiteral("s1")), sobra = m_srv->Nombre(QStringLiteral("s4"));
        tFilaUsuarioRed f;
        f.Usuario = Usuario(uno, QStringLiteral("C"));
        m_srv->Registrar(uno);
        Guardar_Usuario_Red(*m_c, f, kClave);
        // f was never given the number returned by the first save, so this second save makes
        // another user instead of renaming s1.
        f.Usuario = Usuario(sobra, QStringLiteral("CE"));
        m_srv->Registrar(sobra);
        Guardar_Usuario_Red(*m_c, f, kClave);
        // The row of s4 goes behind the program's back; s1 gains a group the row does not say.
        m_srv->Admin().Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE lower(sUsuario) = ?"), {sobra.toLower()});
        m_srv->Admin().Ejecutar(QStringLiteral("GRANT tevo_eliminar TO \"%1\"").arg(uno.toLower()));
        // Taken after the extra group was granted, so the comparison inside the block shows that
        // even a wrong state is left as it is while somebody is connected.
        const QString antes = Foto(uno);
        {
            auto gestor = m_srv->Conectar(uno.toLower(), kClave);
            // Neither m_c nor the superuser's session is counted, so gestor is the one. This is
            // why init and the last row of ataques close their sessions: one left open would make
            // it two, and the wait for none below would run out.
            QCOMPARE(Otras_Sesiones(*m_c), 1);
            QStringList preguntados;
            // The function passed in receives the roles without a row and returns those that may
            // go. It says yes to everything here, so preguntados staying empty shows that the
            // question was never put.
            QVERIFY(!Sincronizar_Usuarios_Red(*m_c, [&](const QStringList& s) {
                preguntados = s;
                return s;
            }));
            QVERIFY(preguntados.isEmpty());
            QCOMPARE(Foto(uno), antes);
        }
        // The collection manager has gone (its session ends asynchronously).
        for (int i = 0; i < 50 && Otras_Sesiones(*m_c) > 0; ++i) QTest::qWait(100);
        QStringList preguntados;
        // Other suites use the same server and their roles may be in the list too, so only the
        // role made by this test is confirmed. For the same reason the list is checked for
        // containing it and not for being equal to it.
        QVERIFY(Sincronizar_Usuarios_Red(*m_c, [&](const QStringList& s) {
            preguntados = s;
            QStringList mios;
            for (const QString& r : s)
                if (r == sobra.toLower()) mios << r;
            return mios;
        }));
        QVERIFY2(preguntados.contains(sobra.toLower()), qPrintable(preguntados.join(',')));
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"),
                                      {sobra.toLower()}).toInt(), 0);
        // s1's row says only C, so the group granted behind the program's back is gone and
        // tevo_crear, which belongs to that right, has stayed.
        QVERIFY(!Foto(uno).contains(QLatin1String("tevo_eliminar")));
        QVERIFY(Foto(uno).contains(QLatin1String("tevo_crear")));
    }

    // No client reads a password: the users table cannot hold one and the verifiers are closed.
    void passwords_ilegibles() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM BdRedUsuarios WHERE sPassword IS NOT NULL")).toInt(), 0);
        // Tried by an administrator, who may write this table, so the refusal concerns the column
        // and not the table.
        QVERIFY(!Estado([&] { m_c->Ejecutar(QStringLiteral("UPDATE BdRedUsuarios SET sPassword = 'x'")); }).isEmpty());
        QVERIFY(!Estado([&] { m_c->Valor(QStringLiteral("SELECT rolpassword FROM pg_authid LIMIT 1")); }).isEmpty());
        // pg_roles is open to everyone but shows eight asterisks in place of a password, so no row
        // may hold anything else.
        QVERIFY(m_c->Valor(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolpassword <> '********'")).toInt() == 0);
    }

    // Deleting a connected user ends its sessions first and leaves no role, row or rule.
    void borrar_usuario_conectado() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString n = m_srv->Nombre(QStringLiteral("borra"));
        tFilaUsuarioRed f;
        f.Usuario = Usuario(n, QStringLiteral("C"), QStringLiteral("192.168.1.10"));
        m_srv->Registrar(n);
        f.IdRegistro = Guardar_Usuario_Red(*m_c, f, kClave);
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT sIpConexion FROM BdRedUsuarios WHERE lower(sUsuario) = ?"),
                                      {n.toLower()}).toString(),
                 QStringLiteral("192.168.001.010"));
        // Bound to another computer: refused from here.
        QVERIFY(!Estado([&] { m_srv->Conectar(n.toLower(), kClave); }).isEmpty());
        // Unbound, with the password kept (empty keeps it).
        f.Usuario.fIpConexion = false;
        // The address is cleared together with the flag. f has its IdRegistro by now, so this is
        // an edit, and the login below shows that the first password still works after an empty
        // one was given.
        f.Usuario.IpConexion.clear();
        Guardar_Usuario_Red(*m_c, f, QString());
        auto sesion = m_srv->Conectar(n.toLower(), kClave);
        QCOMPARE(Sesiones_Usuario(*m_c, n).size(), 1);
        // Makes sure that Foto does see this user now; otherwise the "0" expected after the
        // deletion would prove nothing.
        QVERIFY(Foto(n) != QLatin1String("0"));
        Borrar_Usuario_Red(*m_c, n);
        QCOMPARE(Foto(n), QStringLiteral("0"));
        bool terminada = false;
        // The session is ended by a signal, so it may answer once or twice more. It is asked up to
        // 40 times, 50 ms apart, about two seconds in all, and the first statement that fails
        // shows that it is gone.
        for (int i = 0; i < 40 && !terminada; ++i) {
            terminada = !Estado([&] { sesion->Valor(QStringLiteral("SELECT 1")); }).isEmpty();
            if (!terminada) QTest::qWait(50);
        }
        QVERIFY(terminada);
    }
};

// The tests need an event loop but no window, so they run without a display. The moc file is
// included because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_GestionUsuariosRed)
#include "tst_GestionUsuariosRed.moc"
