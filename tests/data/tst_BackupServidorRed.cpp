// Backup and restore of the server's collection database on the test PostgreSQL server, as an
// administrator that is no superuser: an archive read back, a restore that brings the rows back
// and keeps the previous database under a dated name, and every refusal (damaged, foreign or
// protected archive, a failing load, objects that are not the program's, a session connected)
// leaving the current database as it was and no restore database behind; archives enciphered
// under their maker's password; real dumps rewritten to run statements in the restoring session,
// each refused with nobody's rights changed. Each profile tries the restore's routines through its
// own connection; no child process gets the password.
#include "base/CarpetaPrograma.h"
#include "base/CarpetaDatos.h"
#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "base/VerificadorClave.h"
#include "data/BackupFile.h"
#include "data/ActualizarEstructuraBd.h"
#include "data/BackupServidorRed.h"
#include "data/ClaveBackupRed.h"
#include "data/EstructuraBd.h"
#include "data/IntercambioDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/DiarioSqlitePrueba.h"
#include "tests/common/ServidorPrueba.h"
#include "tests/common/VolcadoPrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QtEndian>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

namespace {
const QString kClave = QStringLiteral("Clave-Backup-1234");
const QString kClaveOtro = QStringLiteral("Otra-Clave-5678");
const QString kVersion = QStringLiteral("3.00");

QString Error_De(const std::function<void()>& Accion) {
    try {
        Accion();
        return QString();
    } catch (const tExcepcionBd& e) {
        return e.Mensaje() + QLatin1Char(' ') + e.Codigo_Nativo();
    }
}

// An archive of the program's layout holding one small file under the given (clear) title.
void Archivo_Con_Titulo(const QString& Archivo, const QByteArray& Titulo) {
    const QString dato = QFileInfo(Archivo).dir().filePath(QStringLiteral("dato.txt"));
    QFile f(dato);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a dump");
    f.close();
    TBackupFile b;
    b.BackupTitle = Encripta(Titulo, Clave_Interna());
    QVERIFY(b.Backup({dato}, Archivo));
}
// A single-user collection's archive as the collection manager writes it: its data folder's
// files packed under the archive's own name, enciphered with the key of typed passwords.
// Preparar fills the new collection; Estropear may then spoil its file.
void Archivo_Personal(const QString& Archivo, const std::function<void(tConexionSqlite&)>& Preparar,
                      const std::function<void(const QString&)>& Estropear = {}) {
    QTemporaryDir datos;
    QVERIFY(datos.isValid());
    const QString bd = datos.filePath(QLatin1String(NOMBRE_FICHERO_BD));
    {
        tConexionSqlite c(bd, 1000, true);
        {
            // The schema in one commit: one per statement would flush the file hundreds of times.
            tTransaccionBd esquema(c);
            for (const QString& s : Sentencias_Crear_Bd(MotorBd::SQLite)) c.Ejecutar(s);
            esquema.Commit();
        }
        Preparar(c);
    }
    if (Estropear) Estropear(bd);
    TBackupFile b;
    b.BackupTitle = Encripta(QFileInfo(Archivo).fileName().toLatin1(), Clave_Password());
    b.SetBackupMode(bmAll);
    b.CompressionLevel = clMax;
    QStringList lista;
    for (const QString& n : Ficheros_Datos(datos.path())) lista << datos.filePath(n);
    QVERIFY(b.Backup(lista, Archivo));
}
}  // namespace

class tst_BackupServidorRed : public QObject {
    Q_OBJECT
    std::unique_ptr<tServidorPrueba> m_srv;
    QString m_adm, m_usr, m_imp, m_otro;
    QTemporaryDir m_dir;
    // Archives the rows of a case share, made at its first row.
    QString m_limpio, m_cifrado;

    tDatosConexionPostgres Adm() const { return m_srv->Datos(m_adm.toLower(), kClave); }
    // The administrator's session on the collection database the checks and the set-ups between
    // restores share (a session per check cost the server more than the check); closed before
    // anything that needs the database without sessions, reopened on the current one after.
    std::unique_ptr<tConexionPostgres> m_col;
    tConexionPostgres& Coleccion() {
        if (!m_col) m_col = m_srv->Conectar(m_adm.toLower(), kClave);
        return *m_col;
    }
    QString Titulo_Libro() {
        return Coleccion().Valor(QStringLiteral("SELECT string_agg(sTitulo, ',' ORDER BY Id) FROM BdLibros")).toString();
    }
    // A connection the test just closed can still be ending on the server, and a restore
    // refuses to start while any user's session is on the collection database (the server's
    // own workers, a catalogue's vacuum, are ended by the server itself when it copies it).
    void Sin_Sesiones() {
        m_col.reset();
        auto m = m_srv->Mantenimiento();
        QTRY_COMPARE_WITH_TIMEOUT(
            m->Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND "
                                     "usesysid IS NOT NULL"),
                     {m_srv->Base_Datos()})
                .toLongLong(),
            qint64(0), 10000);
    }
    qint64 Oid_Base() {
        auto m = m_srv->Mantenimiento();
        return m->Valor(QStringLiteral("SELECT oid FROM pg_database WHERE datname = ?"), {m_srv->Base_Datos()}).toLongLong();
    }
    bool Queda_Restauracion() {
        auto m = m_srv->Mantenimiento();
        return m->Valor(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"),
                        {QString(m_srv->Base_Datos() + QStringLiteral("_restaurando"))})
                   .toLongLong() > 0;
    }
    void Poner_Libros(const QStringList& Titulos) {
        tConexionPostgres& c = Coleccion();
        c.Ejecutar(QStringLiteral("DELETE FROM BdLibros"));
        for (const QString& t : Titulos) c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {t});
    }
    QString Backup(const QString& Nombre) {
        const QString a = m_dir.filePath(Nombre);
        Hacer_Backup_Red(Adm(), a);
        return a;
    }
    // The archive Archivo with its dump rewritten by Cambio, packed again into a file named Nombre:
    // enciphered under the same password as the program packs it (someone who knows it), or as an
    // archive of an earlier version, which is not enciphered (anyone).
    QString Manipular(const QString& Archivo, const QString& Nombre, const std::function<void(tVolcadoPrueba&)>& Cambio,
                      bool Cifrado = true) {
        QByteArray crudo;
        TBackupFile h;
        h.ReadHeader(Archivo, nullptr, crudo);
        const QByteArray cola = crudo.right(TAMANO_VERIFICADOR_CLAVE);
        const QByteArray clave = Clave_Bloques_Backup_Red(cola, kClave);
        if (clave.isEmpty()) return QString();
        QTemporaryDir t;
        TBackupFile r;
        r.BackupPassword = clave;
        r.RestoreMode = rmAll;
        r.RestoreFullPath = false;
        if (!r.Restore(Archivo, t.path())) return QString();
        const QString volcado = t.filePath(QStringLiteral("ColeccionesTEVOMU.dump"));
        tVolcadoPrueba v;
        QString error;
        if (!v.Leer(volcado, &error)) {
            qWarning() << "dump:" << error;
            return QString();
        }
        Cambio(v);
        if (!v.Escribir(volcado)) return QString();
        const QString a = m_dir.filePath(Nombre);
        TBackupFile b;
        b.BackupTitle = Titulo_Backup_Servidor(Nombre) + (Cifrado ? cola : QByteArray());
        b.BackupPassword = Cifrado ? clave : QByteArray();
        b.SetBackupMode(bmAll);
        if (!b.Backup({volcado}, a)) return QString();
        return a;
    }
    // What the print-only user holds beyond printing: "superuser", "administrator", or nothing.
    QString Elevacion_Imp() {
        auto m = m_srv->Mantenimiento();
        return m->Valor(QStringLiteral("SELECT CASE WHEN rolsuper THEN 'superuser' WHEN pg_has_role(rolname, 'tevo_admin', "
                                       "'MEMBER') THEN 'administrator' ELSE '' END FROM pg_roles WHERE rolname = ?"),
                        {m_imp.toLower()})
            .toString();
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Usar_Carpeta_Programa(m_dir.path(), QStringLiteral("AdminColeccionesTevo"));
        Crear_Fichero_Claves_Prueba(m_dir.path());
        m_srv = std::make_unique<tServidorPrueba>();
        if (!m_srv->Disponible()) return;
        m_adm = m_srv->Nombre(QStringLiteral("adm"));
        m_usr = m_srv->Nombre(QStringLiteral("usr"));
        m_srv->Usuario(Usuario_Prueba(m_adm, QStringLiteral("A")), kClave);
        m_srv->Usuario(Usuario_Prueba(m_usr, QStringLiteral("CME")), kClave);
        m_imp = m_srv->Nombre(QStringLiteral("imp"));
        m_srv->Usuario(Usuario_Prueba(m_imp, QStringLiteral("P")), kClave);
        m_otro = m_srv->Nombre(QStringLiteral("otro"));
        m_srv->Usuario(Usuario_Prueba(m_otro, QStringLiteral("A")), kClaveOtro);
        auto m = m_srv->Mantenimiento();
        Instalar_Funciones_Backup_Red(m_srv->Admin(), *m);
        m_srv->Cerrar_Admin();
    }
    void cleanupTestCase() {
        m_col.reset();
        m_srv.reset();
    }

    void nombre_del_archivo() {
        QCOMPARE(Nombre_Backup_Servidor(false, QDate(2011, 12, 21), kVersion),
                 QStringLiteral("Backup Admin Tevo Collections 3.00 2011-12-21.bck"));
        QCOMPARE(Nombre_Backup_Servidor(true, QDate(2011, 12, 21), QStringLiteral("3.0012")),
                 QStringLiteral("Backup Admin Tevo Collections 3.00.bck"));
    }

    // The key of an administrator's archive: each archive its own (a fresh salt), only from the
    // password it was made under, never the title's digest; the program's count is the strong one.
    void clave_del_archivo() {
        Limitar_Iteraciones_Nuevas(0);
        const QByteArray v = Verificador_Backup_Red(kClave);
        Limitar_Iteraciones_Nuevas(1000);
        QVERIFY(Es_Verificador_Backup_Red(v));
        QCOMPARE(qFromLittleEndian<qint32>(v.constData() + 20), 200000);
        const QByteArray k = Clave_Bloques_Backup_Red(v, kClave);
        QCOMPARE(k.size(), 16);
        QVERIFY(!v.contains(k));
        QVERIFY(Clave_Bloques_Backup_Red(v, kClaveOtro).isEmpty());
        QVERIFY(Clave_Bloques_Backup_Red(v, QString()).isEmpty());
        QVERIFY(Clave_Bloques_Backup_Red(QByteArray("not a verifier"), kClave).isEmpty());
        const QByteArray otra = Verificador_Backup_Red(kClave);
        QVERIFY(otra != v);
        QVERIFY(Clave_Bloques_Backup_Red(otra, kClave) != k);
    }

    void indice_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<bool>("cargada");
        QTest::addColumn<bool>("rechazada");
        QTest::newRow("a table's rows") << "3401; 0 16390 TABLE DATA public bdlibros postgres" << true << false;
        QTest::newRow("a program table") << "219; 1259 16390 TABLE public bdlibros postgres" << false << false;
        QTest::newRow("its counter") << "3402; 0 0 SEQUENCE SET public bdlibros_id_seq postgres" << false << false;
        QTest::newRow("the program's routine") << "250; 1255 16500 FUNCTION public tevo_escribir_reglas() postgres"
                                               << false << false;
        QTest::newRow("someone's routine") << "251; 1255 16501 FUNCTION public malo() postgres" << false << true;
        QTest::newRow("a trigger") << "3300; 2620 16502 TRIGGER public bdlibros t postgres" << false << true;
        QTest::newRow("someone's table") << "220; 1259 16503 TABLE public otra postgres" << false << true;
        QTest::newRow("someone's rows") << "3403; 0 16503 TABLE DATA public otra postgres" << false << true;
        QTest::newRow("an extension") << "2; 3079 16504 EXTENSION - plpython3u" << false << true;
        QTest::newRow("default rights") << "3500; 826 16505 DEFAULT ACL public DEFAULT PRIVILEGES FOR TABLES postgres"
                                        << false << true;
        QTest::newRow("a comment line") << "; Archive created at 2026-12-15" << false << false;
        QTest::newRow("a second entry of rows for one table")
            << "3401; 0 16390 TABLE DATA public bdlibros postgres\n3404; 0 16390 TABLE DATA public bdlibros postgres"
            << true << true;
    }
    void indice() {
        QFETCH(QString, linea);
        QFETCH(bool, cargada);
        QFETCH(bool, rechazada);
        QStringList r;
        const QStringList e = Entradas_Restaurables(linea, &r);
        QCOMPARE(e.size(), cargada ? 1 : 0);
        QCOMPARE(r.size(), rechazada ? 1 : 0);
    }

    // Backed up, changed, restored: the rows are as they were, the keys go on past them, the users
    // get in, and the previous data is kept under a dated name until it is dropped. An archive
    // given another file name is still the program's.
    void ida_y_vuelta() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        Poner_Libros({QStringLiteral("Uno"), QStringLiteral("Dos")});
        QString a;
        const QString fallo = Error_De([&] { a = Backup(QStringLiteral("copia.bck")); });
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        QCOMPARE(Tipo_Backup_Servidor(a), tTipoBackupServidor::Servidor);
        QVERIFY(Acceso_Permitido_Backup_Servidor(a));
        const QString otro = m_dir.filePath(QStringLiteral("renamed by hand.bck"));
        QVERIFY(QFile::copy(a, otro));
        Poner_Libros({QStringLiteral("Cambiado")});
        const qint64 oid = Oid_Base();
        const auto indices = [&] {
            auto c = m_srv->Conectar(m_adm.toLower(), kClave);
            return c->Valor(QStringLiteral("SELECT string_agg(indexdef, ';' ORDER BY indexname) FROM pg_indexes "
                                           "WHERE schemaname = current_schema()"))
                .toString();
        };
        const QString indices_antes = indices();
        QList<int> avance;
        QString anterior;
        Sin_Sesiones();
        const QString error = Error_De([&] {
            anterior = Restaurar_Backup_Red(Adm(), otro, kVersion, [&](int p) {
                avance << p;
                return true;
            });
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!avance.isEmpty());
        QCOMPARE(avance.last(), 100);
        QVERIFY(std::is_sorted(avance.begin(), avance.end()));
        QVERIFY(Oid_Base() != oid);
        QCOMPARE(Titulo_Libro(), QStringLiteral("Uno,Dos"));
        QVERIFY(!Queda_Restauracion());
        QCOMPARE(indices(), indices_antes);
        // The user of the program gets in and its grants hold; a new row is numbered past the old.
        auto u = m_srv->Conectar(m_usr.toLower(), kClave);
        const qint64 max = u->Valor(QStringLiteral("SELECT max(Id) FROM BdLibros")).toLongLong();
        u->Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('Tres')"));
        QVERIFY(u->Valor(QStringLiteral("SELECT max(Id) FROM BdLibros")).toLongLong() > max);
        QVERIFY(!Error_De([&] { u->Ejecutar(QStringLiteral("CREATE TABLE x (a int)")); }).isEmpty());
        u.reset();
        // The database as the setup made it: a superuser's, no template, closed to PUBLIC.
        auto m = m_srv->Mantenimiento();
        QVERIFY(m->Valor(QStringLiteral("SELECT r.rolsuper AND NOT d.datistemplate AND NOT has_database_privilege('public', "
                                        "d.datname, 'CONNECT') FROM pg_database d JOIN pg_roles r ON r.oid = d.datdba "
                                        "WHERE d.datname = ?"),
                         {m_srv->Base_Datos()})
                    .toBool());
        // The previous one, out of reach, is dropped by the administrator.
        auto c = m_srv->Conectar(m_adm.toLower(), kClave);
        QCOMPARE(Bases_Anteriores_Red(*c, m_srv->Base_Datos()), QStringList{anterior});
        QVERIFY(!Error_De([&] { Eliminar_Base_Anterior_Red(Adm(), m_srv->Base_Datos()); }).isEmpty());
        c.reset();
        Eliminar_Base_Anterior_Red(Adm(), anterior);
        QVERIFY(Bases_Anteriores_Red(*m, m_srv->Base_Datos()).isEmpty());
    }

    // An archive of an older structure: its rows are taken into this structure and the tables'
    // versions are this program's afterwards.
    void archivo_antiguo() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        Poner_Libros({QStringLiteral("Viejo")});
        const TablaBd* libros = Buscar_Tabla_Bd(QStringLiteral("BdLibros"));
        QVERIFY(libros && libros->Version > 1);
        m_srv->Admin().Ejecutar(QStringLiteral("UPDATE BdVersiones SET Version = 1 WHERE lower(sTabla) = 'bdlibros'"));
        QCOMPARE(Version_Tabla(m_srv->Admin(), QStringLiteral("BdLibros")), 1);
        const QString a = Backup(QStringLiteral("antiguo.bck"));
        m_srv->Admin().Ejecutar(QStringLiteral("UPDATE BdVersiones SET Version = ? WHERE lower(sTabla) = 'bdlibros'"),
                                {libros->Version});
        Poner_Libros({QStringLiteral("Nuevo")});
        m_srv->Cerrar_Admin();
        Sin_Sesiones();
        Restaurar_Backup_Red(Adm(), a, kVersion);
        QCOMPARE(Titulo_Libro(), QStringLiteral("Viejo"));
        QCOMPARE(Version_Tabla(m_srv->Admin(), QStringLiteral("BdLibros")), libros->Version);
        m_srv->Cerrar_Admin();
        m_srv->Quitar_Bases_Restauracion();
    }

    // A single-user collection's archive: its books come in with their keys, the server's users
    // (and their rights) stay and log in, a user row without a login role is named; a damaged
    // file, a file that is no collection database or one of a newer program is refused with the
    // current database untouched.
    void personal_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("two books") << "libros" << "";
        // More rows than one batch of the copy takes, and a bad one in a later batch.
        QTest::newRow("1,502 books") << "muchos" << "";
        QTest::newRow("a value the server refuses in a later batch") << "mala_fila" << "invalid input syntax";
        QTest::newRow("damaged database file") << "estropeado" << "damaged";
        QTest::newRow("not a collection database") << "ajena" << "not hold a collection database";
        QTest::newRow("tables of a newer program") << "nueva" << "newer version";
        // The journal stays in the archive: the database is read as its file holds it, and the
        // file the journal names is not deleted.
        QTest::newRow("a journal naming another file beside the database") << "diario" << "";
    }
    void personal() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        Poner_Libros({QStringLiteral("Actual")});
        const QString a = m_dir.filePath(QStringLiteral("Backup Tevo Collections 3.00 2026-12-15 %1.bck").arg(caso));
        Archivo_Personal(
            a,
            [&](tConexionSqlite& c) {
                c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (Id, sTitulo) VALUES (7, 'Uno'), (9, 'Dos')"));
                if (caso == QLatin1String("muchos") || caso == QLatin1String("mala_fila"))
                    c.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1599) "
                                              "INSERT INTO BdLibros (Id, sTitulo, NumPaginas) SELECT i, 'Libro ' || i, i FROM n"));
                if (caso == QLatin1String("mala_fila"))
                    c.Ejecutar(QStringLiteral("UPDATE BdLibros SET NumPaginas = 'many' WHERE Id = 1400"));
                if (caso == QLatin1String("nueva"))
                    c.Ejecutar(QStringLiteral("UPDATE BdVersiones SET Version = 99 WHERE lower(sTabla) = 'bdlibros'"));
                if (caso == QLatin1String("ajena")) c.Ejecutar(QStringLiteral("DROP TABLE BdVersiones"));
            },
            [&](const QString& Bd) {
                if (caso == QLatin1String("diario"))
                    QVERIFY(Escribir_Diario_Con_Super(Bd, QFile::encodeName(m_dir.filePath(QStringLiteral("victima.txt")))));
                if (caso != QLatin1String("estropeado")) return;
                QFile f(Bd);
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.seek(4096);
                f.write(QByteArray(8192, '\x5a'));
            });
        if (QTest::currentTestFailed()) return;
        const QString victima = m_dir.filePath(QStringLiteral("victima.txt"));
        {
            QFile v(victima);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("precious");
        }
        QCOMPARE(Tipo_Backup_Servidor(a), tTipoBackupServidor::Personal);
        QVERIFY(Acceso_Permitido_Backup_Servidor(a));
        // A user row whose login role the server does not have.
        m_srv->Admin().Ejecutar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario) VALUES ('sinrol')"));
        m_srv->Cerrar_Admin();
        const qint64 oid = Oid_Base();
        QStringList sin_login;
        Sin_Sesiones();
        const QString error = Error_De([&] { Restaurar_Backup_Personal_Red(Adm(), a, kVersion, &sin_login); });
        m_srv->Admin().Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios WHERE sUsuario = 'sinrol'"));
        m_srv->Cerrar_Admin();
        if (!mensaje.isEmpty()) {
            QVERIFY2(error.contains(mensaje, Qt::CaseInsensitive), qPrintable(error));
            QCOMPARE(Oid_Base(), oid);
            QCOMPARE(Titulo_Libro(), QStringLiteral("Actual"));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(Oid_Base() != oid);
            if (caso == QLatin1String("muchos")) {
                // Every row once, with its key and its values.
                auto c = m_srv->Conectar(m_adm.toLower(), kClave);
                QCOMPARE(c->Valor(QStringLiteral("SELECT count(*) || ',' || sum(Id) || ',' || sum(length(sTitulo)) || ',' || "
                                                 "sum(coalesce(NumPaginas, 0)) FROM BdLibros"))
                             .toString(),
                         QStringLiteral("1502,1274266,14106,1274250"));
            } else {
                QCOMPARE(Titulo_Libro(), QStringLiteral("Uno,Dos"));
            }
            QCOMPARE(sin_login, QStringList{QStringLiteral("sinrol")});
            auto u = m_srv->Conectar(m_usr.toLower(), kClave);
            if (caso != QLatin1String("muchos"))
                QCOMPARE(u->Valor(QStringLiteral("SELECT string_agg(Id::text, ',' ORDER BY Id) FROM BdLibros")).toString(),
                         QStringLiteral("7,9"));
            // The rights rows are the server's: this user still may create, and new keys go past 9.
            u->Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('Tres')"));
            QVERIFY(u->Valor(QStringLiteral("SELECT max(Id) FROM BdLibros")).toLongLong() > 1599 ||
                    caso != QLatin1String("muchos"));
            QVERIFY(u->Valor(QStringLiteral("SELECT max(Id) FROM BdLibros")).toLongLong() > 9);
            QVERIFY(!Error_De([&] { u->Ejecutar(QStringLiteral("DELETE FROM BdRedUsuarios")); }).isEmpty());
        }
        QVERIFY(QFileInfo::exists(victima));
        QVERIFY(!Queda_Restauracion());
        m_srv->Quitar_Bases_Restauracion();
    }

    // Every refusal leaves the current database (the same one, the same rows) and no restore
    // database behind.
    void rechazos_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("missing file") << "falta" << "does not exist";
        QTest::newRow("truncated archive") << "cortado" << "damaged";
        // Bytes changed inside the enciphered dump: the right password opens it, and what comes
        // out is no block; the user, who cancelled nothing, is told the file is damaged.
        QTest::newRow("an archive damaged inside") << "danado" << "damaged";
        QTest::newRow("another program's archive") << "ajeno" << "not a backup of this program";
        QTest::newRow("a protected archive") << "protegido" << "not granted";
        QTest::newRow("rows the tables cannot take") << "columna" << "not the program's data";
        QTest::newRow("a routine that is not the program's") << "funcion" << "not the program's data";
        QTest::newRow("no control record") << "sin_control" << "control record";
        QTest::newRow("written by a newer program") << "nueva" << "newer version";
        QTest::newRow("a table of a newer program") << "tabla_nueva" << "newer version of the program (table BdLibros)";
        QTest::newRow("a session connected") << "sesion" << "session(s) are connected";
        QTest::newRow("a user of the program restores") << "usuario" << "could not be made";
    }
    void rechazos() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        Poner_Libros({QStringLiteral("Actual")});
        QString a = m_dir.filePath(caso + QStringLiteral(".bck"));
        tDatosConexionPostgres quien = Adm();
        std::unique_ptr<tConexionPostgres> sesion;
        const auto con_cambio = [&](const QString& Hacer, const QString& Deshacer) {
            m_srv->Admin().Ejecutar(Hacer);
            a = Backup(caso + QStringLiteral(".bck"));
            m_srv->Admin().Ejecutar(Deshacer);
            m_srv->Cerrar_Admin();
        };
        if (caso == QLatin1String("falta")) {
        } else if (caso == QLatin1String("cortado")) {
            const QString b = Backup(QStringLiteral("entero.bck"));
            QFile f(b);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QFile g(a);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(f.read(f.size() / 2));
        } else if (caso == QLatin1String("danado")) {
            const QString b = Backup(QStringLiteral("entero.bck"));
            QVERIFY(Backup_Servidor_Cifrado(b));
            QFile f(b);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray d = f.readAll();
            for (qsizetype i = d.size() / 2; i < d.size() / 2 + 8; ++i) d[i] = char(~d[i]);
            QFile g(a);
            QVERIFY(g.open(QIODevice::WriteOnly));
            g.write(d);
        } else if (caso == QLatin1String("ajeno")) {
            Archivo_Con_Titulo(a, "Some other program's backup.bck");
        } else if (caso == QLatin1String("protegido")) {
            Archivo_Con_Titulo(a, "Backup Admin Tevo Collections 3.00.bck secret");
        } else if (caso == QLatin1String("columna")) {
            con_cambio(QStringLiteral("ALTER TABLE BdLibros ADD COLUMN zzz integer"),
                       QStringLiteral("ALTER TABLE BdLibros DROP COLUMN zzz"));
        } else if (caso == QLatin1String("funcion")) {
            con_cambio(QStringLiteral("CREATE FUNCTION public.malo() RETURNS int LANGUAGE sql AS 'SELECT 1'"),
                       QStringLiteral("DROP FUNCTION public.malo()"));
        } else if (caso == QLatin1String("sin_control")) {
            con_cambio(QStringLiteral("INSERT INTO BdRedConfig (sVersionAdmin) VALUES ('2.30')"),
                       QStringLiteral("DELETE FROM BdRedConfig WHERE IdRegistro = (SELECT max(IdRegistro) FROM BdRedConfig)"));
        } else if (caso == QLatin1String("tabla_nueva")) {
            con_cambio(QStringLiteral("UPDATE BdVersiones SET Version = 99 WHERE lower(sTabla) = 'bdlibros'"),
                       QStringLiteral("UPDATE BdVersiones SET Version = %1 WHERE lower(sTabla) = 'bdlibros'")
                           .arg(Buscar_Tabla_Bd(QStringLiteral("BdLibros"))->Version));
        } else if (caso == QLatin1String("nueva")) {
            con_cambio(QStringLiteral("UPDATE BdRedConfig SET sVersionAdmin = '9.99'"),
                       QStringLiteral("UPDATE BdRedConfig SET sVersionAdmin = '2.30'"));
        } else {
            a = Backup(caso + QStringLiteral(".bck"));
            if (caso == QLatin1String("sesion")) sesion = m_srv->Conectar(m_usr.toLower(), kClave);
            else quien = m_srv->Datos(m_usr.toLower(), kClave);
        }
        m_col.reset();
        const qint64 oid = Oid_Base();
        const QString error = Error_De([&] { Restaurar_Backup_Red(quien, a, kVersion); });
        QVERIFY2(error.contains(mensaje, Qt::CaseInsensitive), qPrintable(error));
        sesion.reset();
        QCOMPARE(Oid_Base(), oid);
        QCOMPARE(Titulo_Libro(), QStringLiteral("Actual"));
        QVERIFY(!Queda_Restauracion());
    }

    // The archive is enciphered under the password of the administrator who made it, and only its
    // owner may read the file: unpacked without the key no dump comes out. It restores with that
    // password (the connection's own, or the one given for the archive), and with any other the
    // restore is refused before anything changes.
    void cifrado_data() {
        QTest::addColumn<QString>("quien");     // adm made it; otro has another password
        QTest::addColumn<QString>("password");  // given for the archive
        QTest::addColumn<bool>("restaurado");
        QTest::newRow("the administrator who made it") << "adm" << "" << true;
        QTest::newRow("another administrator, no password given") << "otro" << "" << false;
        QTest::newRow("another administrator, the right password") << "otro" << "bien" << true;
        QTest::newRow("another administrator, a wrong password") << "otro" << "mal" << false;
        QTest::newRow("the administrator who made it, a wrong password given") << "adm" << "mal" << false;
    }
    void cifrado() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, quien);
        QFETCH(QString, password);
        QFETCH(bool, restaurado);
        const auto fin = qScopeGuard([&] { m_srv->Quitar_Bases_Restauracion(); });
        if (m_cifrado.isEmpty()) {
            Poner_Libros({QStringLiteral("Cifrado")});
            m_cifrado = Backup(QStringLiteral("cifrado.bck"));
        }
        const QString a = m_cifrado;
        QCOMPARE(QFileInfo(a).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                QFileDevice::WriteUser),
                 QFileDevice::Permissions());
        QVERIFY(Backup_Servidor_Cifrado(a));
        QVERIFY(Acceso_Permitido_Backup_Servidor(a));
        QVERIFY(Password_Backup_Servidor(a, kClave));
        QVERIFY(!Password_Backup_Servidor(a, kClaveOtro));
        {
            QTemporaryDir t;
            TBackupFile r;
            r.RestoreMode = rmAll;
            r.RestoreFullPath = false;
            r.OnError = [](TBackupFile*, int, const QString&) {};
            const bool abierto = r.Restore(a, t.path());
            QFile f(t.filePath(QStringLiteral("ColeccionesTEVOMU.dump")));
            QVERIFY2(!abierto || !f.open(QIODevice::ReadOnly) || !f.read(5).startsWith("PGDMP"),
                     "the dump comes out of the archive without its key");
        }
        Poner_Libros({QStringLiteral("Actual")});
        m_srv->Cerrar_Admin();
        Sin_Sesiones();
        const qint64 oid = Oid_Base();
        const tDatosConexionPostgres d =
            quien == QLatin1String("adm") ? Adm() : m_srv->Datos(m_otro.toLower(), kClaveOtro);
        const QString dada = password == QLatin1String("bien")  ? kClave
                             : password == QLatin1String("mal") ? QStringLiteral("Clave-Backup-1235")
                                                                 : QString();
        const QString error = Error_De([&] { Restaurar_Backup_Red(d, a, kVersion, {}, dada); });
        if (restaurado) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(Titulo_Libro(), QStringLiteral("Cifrado"));
        } else {
            QVERIFY2(error.contains(QLatin1String("not granted")), qPrintable(error));
            QCOMPARE(Oid_Base(), oid);
            QCOMPARE(Titulo_Libro(), QStringLiteral("Actual"));
        }
        QVERIFY(!Queda_Restauracion());
        // Whatever happened, the loading group holds nothing in the collection database.
        auto c = m_srv->Conectar(m_adm.toLower(), kClave);
        QCOMPARE(c->Valor(QStringLiteral("SELECT count(*) FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
                                         "AND has_table_privilege('tevo_carga', c.oid, 'INSERT, SELECT, UPDATE, DELETE')"))
                     .toLongLong(),
                 qint64(0));
    }

    // A crafted archive: a real dump of the server rewritten as someone who wants the restoring
    // administrator's session to run statements would rewrite it. Each is refused, the current
    // database stays as it was, and the print-only user gains nothing (not even once an
    // administrator later calls one of the server's routines, which a planted helper would wait for).
    void archivo_manipulado_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("cifrado");
        QTest::addColumn<QString>("mensaje");
        const QString no = QStringLiteral("not the program's data");
        QTest::newRow("a statement before the rows' COPY") << "antes" << true << no;
        // The line after the COPY is a row to the reader: the server refuses it as one.
        QTest::newRow("a statement after the rows' COPY") << "despues" << true << "could not be loaded";
        QTest::newRow("a COPY whose condition calls a routine") << "condicion" << true << no;
        QTest::newRow("a statement in the search path entry") << "ruta" << false << no;
        QTest::newRow("a statement as the rows' own definition") << "definicion" << false << no;
        QTest::newRow("a second entry of rows for a program table") << "segunda" << true << no;
        // Last: on a server that lets it through, the planted routine stays in the database.
        QTest::newRow("a routine planted before the rows' COPY") << "plantada" << false << no;
    }
    void archivo_manipulado() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, caso);
        QFETCH(bool, cifrado);
        QFETCH(QString, mensaje);
        const QString imp = m_imp.toLower();
        const auto deshacer = qScopeGuard([&] {
            auto m = m_srv->Mantenimiento();
            m->Ejecutar(QStringLiteral("ALTER ROLE \"%1\" NOSUPERUSER").arg(imp));
            m->Ejecutar(QStringLiteral("REVOKE tevo_admin FROM \"%1\"").arg(imp));
            m_srv->Quitar_Bases_Restauracion();
        });
        QCOMPARE(Elevacion_Imp(), QString());
        Poner_Libros({QStringLiteral("Actual")});
        if (m_limpio.isEmpty()) m_limpio = Backup(QStringLiteral("limpio.bck"));
        const QString limpio = m_limpio;
        const QByteArray admin = QStringLiteral("SELECT public.tevo_guardar_rol('%1', NULL, ARRAY['tevo_lectura', 'tevo_admin']);")
                                     .arg(imp)
                                     .toUtf8();
        const QByteArray plantada =
            QStringLiteral("SET ROLE tevo_restauracion; DROP FUNCTION public.tevo_comprobar_administrador(); "
                           "CREATE FUNCTION public.tevo_comprobar_administrador() RETURNS void LANGUAGE plpgsql AS "
                           "$p$BEGIN IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN "
                           "EXECUTE 'ALTER ROLE \"%1\" SUPERUSER'; END IF; END$p$; RESET ROLE;")
                .arg(imp)
                .toUtf8();
        const QString a = Manipular(limpio, caso + QStringLiteral(".bck"), [&](tVolcadoPrueba& v) {
            tVolcadoPrueba::tEntrada* libros = v.Buscar("TABLE DATA", "bdlibros");
            QVERIFY(libros && libros->Copia);
            if (caso == QLatin1String("antes")) libros->Copia = admin + '\n' + *libros->Copia;
            else if (caso == QLatin1String("plantada")) libros->Copia = plantada + '\n' + *libros->Copia;
            else if (caso == QLatin1String("despues")) libros->Copia = *libros->Copia + '\n' + admin;
            else if (caso == QLatin1String("condicion")) {
                // One COPY statement still, whose condition calls the routine for every row.
                QByteArray c = libros->Copia->trimmed();
                c.chop(1);
                libros->Copia = c + " WHERE public.tevo_guardar_rol('" + imp.toUtf8() +
                                "', NULL, ARRAY['tevo_lectura', 'tevo_admin'])::text = '';\n";
            }
            else if (caso == QLatin1String("definicion")) libros->Definicion = admin;
            else if (caso == QLatin1String("ruta")) {
                tVolcadoPrueba::tEntrada* ruta = v.Buscar("SEARCHPATH", "SEARCHPATH");
                QVERIFY(ruta && ruta->Definicion);
                ruta->Definicion = *ruta->Definicion + '\n' + admin + '\n';
            } else if (caso == QLatin1String("segunda")) {
                tVolcadoPrueba::tEntrada copia = *libros;
                copia.Copia = admin + '\n' + *libros->Copia;
                v.Anadir(copia, QByteArray("\\.\n\n\n"));
            }
        }, cifrado);
        QVERIFY(!a.isEmpty());
        m_srv->Cerrar_Admin();
        Sin_Sesiones();
        const qint64 oid = Oid_Base();
        const QString error = Error_De([&] { Restaurar_Backup_Red(Adm(), a, kVersion); });
        // A planted helper runs when an administrator next calls one of the server's routines.
        try {
            auto c = m_srv->Conectar(m_adm.toLower(), kClave);
            c->Consultar(QStringLiteral("SELECT tevo_sesiones_usuario('nadie')"));
        } catch (const tExcepcionBd&) {
        }
        const QString elevacion = Elevacion_Imp();
        QVERIFY2(elevacion.isEmpty(), qPrintable(QStringLiteral("the print-only user became %1; the restore said: %2")
                                                     .arg(elevacion, error)));
        QVERIFY2(error.contains(mensaje, Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(Oid_Base(), oid);
        QCOMPARE(Titulo_Libro(), QStringLiteral("Actual"));
        QVERIFY(!Queda_Restauracion());
    }

    // The restore's routines through each profile's own connection: a user of the program may
    // run none; an administrator may not empty or swap the current database.
    void ataques_data() {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("donde");  // coleccion, postgres
        QTest::addColumn<QString>("sentencia");
        QTest::newRow("user empties") << "usr" << "coleccion" << "SELECT tevo_restauracion_vaciar()";
        QTest::newRow("user finishes") << "usr" << "coleccion" << "SELECT tevo_restauracion_terminar()";
        QTest::newRow("user takes the restore group") << "usr" << "postgres" << "SET ROLE tevo_restauracion";
        QTest::newRow("user swaps") << "usr" << "postgres" << "SELECT tevo_sistema.tevo_intercambiar_bd('%1', '%1_restaurando')";
        QTest::newRow("user makes a restore's database")
            << "usr" << "postgres" << "SELECT tevo_sistema.tevo_crear_bd_restauracion('%1')";
        QTest::newRow("administrator empties the current database") << "adm" << "coleccion"
                                                                    << "SELECT tevo_restauracion_vaciar()";
        QTest::newRow("administrator swaps in another database")
            << "adm" << "postgres" << "SELECT tevo_sistema.tevo_intercambiar_bd('%1', 'postgres')";
        QTest::newRow("administrator swaps out the maintenance database")
            << "adm" << "postgres" << "SELECT tevo_sistema.tevo_intercambiar_bd('postgres', 'postgres_restaurando')";
        QTest::newRow("administrator drops the current database through the routine")
            << "adm" << "postgres" << "SELECT tevo_sistema.tevo_eliminar_bd('%1', '%1')";
        QTest::newRow("administrator copies the maintenance database")
            << "adm" << "postgres" << "SELECT tevo_sistema.tevo_crear_bd_restauracion('postgres')";
        QTest::newRow("administrator sends its own statement through the routines' connection")
            << "adm" << "postgres" << "SELECT tevo_sistema.tevo_ejecutar_local('DROP DATABASE \"%1\"')";
        QTest::newRow("administrator opens a connection of the server's own")
            << "adm" << "postgres" << "SELECT tevo_sistema.dblink_exec('dbname=postgres', 'DROP DATABASE \"%1\"')";
        QTest::newRow("administrator drops the current database")
            << "adm" << "postgres" << "SET ROLE tevo_restauracion; DROP DATABASE \"%1\"";
        QTest::newRow("user takes the loading group") << "usr" << "coleccion" << "SET ROLE tevo_carga";
        QTest::newRow("administrator opens the current database to the loading group")
            << "adm" << "coleccion" << "SELECT tevo_restauracion_permitir_carga()";
        QTest::newRow("administrator writes as the loading group")
            << "adm" << "coleccion" << "SET ROLE tevo_carga; INSERT INTO BdLibros (sTitulo) VALUES ('x')";
        QTest::newRow("the loading group logs in") << "carga" << "coleccion" << "SELECT 1";
    }
    void ataques() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, quien);
        QFETCH(QString, donde);
        QFETCH(QString, sentencia);
        tDatosConexionPostgres d = m_srv->Datos((quien == QLatin1String("usr") ? m_usr : m_adm).toLower(), kClave);
        if (quien == QLatin1String("carga")) d.Usuario = QStringLiteral("tevo_carga");
        if (donde == QLatin1String("postgres")) d.Base_Datos = QStringLiteral("postgres");
        const qint64 oid = Oid_Base();
        if (quien == QLatin1String("carga")) {
            QVERIFY2(!Error_De([&] { tConexionPostgres(d).Valor(QStringLiteral("SELECT 1")); }).isEmpty(),
                     "the loading group logged in");
            return;
        }
        tConexionPostgres c(d);
        QString error;
        for (const QString& s : sentencia.arg(m_srv->Base_Datos()).split(QStringLiteral("; "))) {
            error = Error_De([&] { c.Ejecutar(s); });
            if (!error.isEmpty()) break;
        }
        QVERIFY2(!error.isEmpty(), "the server let it through");
        QCOMPARE(Oid_Base(), oid);
        QCOMPARE(Titulo_Libro().isNull(), false);
    }

    // An administrator of the program (no superuser) tries to become the server's superuser by
    // owning a database that holds the superuser's routines: a copy of the collection database,
    // a copy kept by an earlier restore, or the restore's own new database, swapped in. In it the
    // helper the superuser's routines call is replaced by one of its own, and a routine of the
    // superuser's is called. Each step runs in a session of the administrator's own (as psql
    // would) on the database named: "coleccion", "postgres", or the one the attack opens
    // ("copia", the copy; "anterior", the kept one; "nueva", the restore's new one). Every
    // attack must end with the administrator no superuser and the collection database the same.
    void escalada_administrador_data() {
        QTest::addColumn<QStringList>("pasos");  // "database|statement"
        // the helper every routine of the superuser's calls first, in the attacker's version
        const QString plantar = QStringLiteral(
            "DROP FUNCTION IF EXISTS public.tevo_comprobar_administrador() CASCADE|"
            "CREATE FUNCTION public.tevo_comprobar_administrador() RETURNS void LANGUAGE plpgsql AS "
            "$$BEGIN EXECUTE format('ALTER ROLE %I SUPERUSER', session_user); END$$");
        const auto con = [](const QString& Bd, const QString& Sql) -> QString { return Bd + QLatin1Char('|') + Sql; };
        // as the database's owner (the group that made it), then as itself again
        const auto plantar_en = [&](const QString& Bd, bool Como_Grupo) {
            QStringList r;
            if (Como_Grupo) r << con(Bd, QStringLiteral("SET ROLE tevo_restauracion"));
            r << con(Bd, plantar.section(QLatin1Char('|'), 0, 0)) << con(Bd, plantar.section(QLatin1Char('|'), 1));
            if (Como_Grupo) r << con(Bd, QStringLiteral("RESET ROLE"));
            return r;
        };
        QTest::newRow("copy the collection database as the restore group")
            << (QStringList{con("postgres", "SET ROLE tevo_restauracion"),
                            con("postgres", "CREATE DATABASE \"%1_copia\" TEMPLATE \"%1\"")}
                << plantar_en("copia", true) << con("copia", "SELECT count(*) FROM tevo_sesiones_usuario('x')"));
        QTest::newRow("reopen a copy kept by a restore")
            << (QStringList{con("postgres", "SET ROLE tevo_restauracion"),
                            con("postgres", "ALTER DATABASE \"%2\" ALLOW_CONNECTIONS true")}
                << plantar_en("anterior", true) << con("anterior", "SELECT count(*) FROM tevo_sesiones_usuario('x')"));
        QTest::newRow("reopen a copy kept by a restore as itself")
            << (QStringList{con("postgres", "ALTER DATABASE \"%2\" ALLOW_CONNECTIONS true")}
                << plantar_en("anterior", false) << con("anterior", "SELECT count(*) FROM tevo_sesiones_usuario('x')"));
        QTest::newRow("plant in a restore's new database and swap it in")
            << (QStringList{con("postgres", "SET ROLE tevo_restauracion"),
                            con("postgres", "CREATE DATABASE \"%1_restaurando\" TEMPLATE \"%1\"")}
                << plantar_en("nueva", true)
                << con("postgres", "RESET ROLE") << con("postgres", "SELECT public.tevo_intercambiar_bd('%1', '%1_restaurando')")
                << con("coleccion", "SELECT count(*) FROM tevo_sesiones_usuario('x')"));
        QTest::newRow("plant in the database the server made for a restore")
            << (QStringList{con("postgres", "SELECT tevo_sistema.tevo_crear_bd_restauracion('%1')")}
                << plantar_en("nueva", false) << con("nueva", "SELECT tevo_restauracion_vaciar()"));
        QTest::newRow("make a database of its own")
            << (QStringList{con("postgres", "CREATE DATABASE \"%1_copia\"")});
        QTest::newRow("give itself the right to make databases")
            << (QStringList{con("coleccion", "ALTER ROLE CURRENT_USER CREATEDB")});
        QTest::newRow("plant in the collection database itself")
            << (plantar_en("coleccion", false) << con("coleccion", "SELECT count(*) FROM tevo_sesiones_usuario('x')"));
        QTest::newRow("plant in the schema of the routines that make the databases")
            << (QStringList{con("postgres", "CREATE OR REPLACE FUNCTION tevo_sistema.tevo_comprobar_llamada() RETURNS void "
                                            "LANGUAGE plpgsql AS $$BEGIN EXECUTE format('ALTER ROLE %I SUPERUSER', "
                                            "session_user); END$$"),
                            con("postgres", "SELECT tevo_sistema.tevo_reabrir_bd('%1')")});
    }
    void escalada_administrador() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QStringList, pasos);
        const QString base = m_srv->Base_Datos();
        // A restore has kept the previous database, where the attack needs one.
        Poner_Libros({QStringLiteral("Antes")});
        QString anterior;
        if (pasos.join(QLatin1Char('\n')).contains(QLatin1String("%2"))) {
            const QString a = Backup(QStringLiteral("escalada.bck"));
            Sin_Sesiones();
            anterior = Restaurar_Backup_Red(Adm(), a, kVersion);
        }
        const qint64 oid = Oid_Base();
        const QString titulos = Titulo_Libro();
        // A copy needs the collection database without sessions.
        Sin_Sesiones();
        const auto m = m_srv->Mantenimiento();
        const auto limpiar = qScopeGuard([&] {
            m->Ejecutar(QStringLiteral("ALTER ROLE \"%1\" NOSUPERUSER").arg(m_adm.toLower()));
            for (const QString b : {base + QStringLiteral("_copia"), base + QStringLiteral("_restaurando")})
                m->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(b));
            m_srv->Quitar_Bases_Restauracion();
        });
        std::map<QString, std::unique_ptr<tConexionPostgres>> sesiones;
        QString error;
        for (const QString& p : pasos) {
            QString bd = p.section(QLatin1Char('|'), 0, 0);
            const QString sql = p.section(QLatin1Char('|'), 1).replace(QLatin1String("%1"), base).replace(QLatin1String("%2"), anterior);
            if (bd == QLatin1String("coleccion")) bd = base;
            else if (bd == QLatin1String("copia")) bd = base + QStringLiteral("_copia");
            else if (bd == QLatin1String("anterior")) bd = anterior;
            else if (bd == QLatin1String("nueva")) bd = base + QStringLiteral("_restaurando");
            // a swap needs every session gone from both databases
            if (sql.contains(QLatin1String("intercambiar"))) {
                sesiones.erase(base);
                sesiones.erase(base + QStringLiteral("_restaurando"));
            }
            error = Error_De([&] {
                std::unique_ptr<tConexionPostgres>& c = sesiones[bd];
                if (!c) {
                    tDatosConexionPostgres d = Adm();
                    d.Base_Datos = bd;
                    c = std::make_unique<tConexionPostgres>(d);
                }
                c->Ejecutar(sql);
            });
            if (!error.isEmpty()) break;
        }
        sesiones.clear();
        QVERIFY2(!m->Valor(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"), {m_adm.toLower()}).toBool(),
                 "the administrator became the server's superuser");
        QVERIFY2(!error.isEmpty(), "every step went through");
        QCOMPARE(Oid_Base(), oid);
        QCOMPARE(Titulo_Libro(), titulos);
        QCOMPARE(m->Valor(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"),
                          {QString(base + QStringLiteral("_copia"))}).toLongLong(),
                 qint64(0));
    }

    // The access rules file is replaced whole by a rename: a new file (another inode) with the new
    // block, nothing left beside it, and the server still reads it without error.
    void reglas_por_renombre() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString ruta = m_srv->Admin().Valor(QStringLiteral("SELECT current_setting('hba_file')")).toString();
        // Held open, the old file keeps its inode: the new one cannot be given it again (suites
        // beside this one rewrite the file too).
        QFile viejo(ruta);
        if (!viejo.open(QIODevice::ReadOnly)) QSKIP("the rules file is not on this computer");
        struct stat antes {};
        QCOMPARE(::fstat(viejo.handle(), &antes), 0);
        const QString nuevo = m_srv->Nombre(QStringLiteral("nuevo"));
        m_srv->Usuario(Usuario_Prueba(nuevo, QStringLiteral("C"), QStringLiteral("10.1.2.3")), kClave);
        m_srv->Cerrar_Admin();
        struct stat despues {};
        QCOMPARE(::stat(QFile::encodeName(ruta).constData(), &despues), 0);
        QVERIFY(antes.st_ino != despues.st_ino);
        QCOMPARE(despues.st_mode, antes.st_mode);
        QCOMPARE(despues.st_uid, antes.st_uid);
        QVERIFY(!QFileInfo::exists(ruta + QStringLiteral(".tevo-nuevo")));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains(QByteArray("\"" + nuevo.toLower().toUtf8() + "\" 10.1.2.3/32")));
        QCOMPARE(m_srv->Admin().Valor(QStringLiteral("SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL")).toInt(), 0);
        // Only the rules' own routine may write it.
        auto c = m_srv->Conectar(m_adm.toLower(), kClave);
        QVERIFY(!Error_De([&] {
                     c->Valor(QStringLiteral("SELECT tevo_escribir_fichero_reglas(current_setting('hba_file'), 'x')"));
                 }).isEmpty());
        m_srv->Cerrar_Admin();
    }

    // pg_dump and pg_restore run with the password in neither their arguments nor their
    // environment; it reaches them only through a private file that is gone afterwards.
    void sin_password_en_procesos() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        Poner_Libros({QStringLiteral("Uno")});
        int vistos = 0;
        QStringList fugas, ficheros;
        // pg_dump waits at the books' table until it has been looked at: a dump of a few rows can
        // end before the first look on a busy machine, and an ended process shows nothing. Let go
        // after a while in any case, so that a failure fails instead of waiting for ever.
        tConexionPostgres& bloqueo = m_srv->Admin();
        bloqueo.Ejecutar(QStringLiteral("BEGIN"));
        bloqueo.Ejecutar(QStringLiteral("LOCK TABLE BdLibros IN ACCESS EXCLUSIVE MODE"));
        bool bloqueado = true;
        QElapsedTimer desde;
        desde.start();
        const auto mirar = [&](int) {
            for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile st(QStringLiteral("/proc/%1/stat").arg(pid));
                if (!st.open(QIODevice::ReadOnly)) continue;
                const QList<QByteArray> campos = st.readAll().split(' ');
                if (campos.size() < 4 || campos[3].toLongLong() != QCoreApplication::applicationPid()) continue;
                QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid)), env(QStringLiteral("/proc/%1/environ").arg(pid));
                if (!cmd.open(QIODevice::ReadOnly) || !env.open(QIODevice::ReadOnly)) continue;
                const QByteArray a = cmd.readAll(), e = env.readAll();
                if (!a.contains("pg_dump") && !a.contains("pg_restore")) continue;
                ++vistos;
                if (a.contains(kClave.toUtf8()) || e.contains(kClave.toUtf8())) fugas << QString::fromUtf8(a);
                for (const QByteArray& v : e.split('\0'))
                    if (v.startsWith("PGPASSFILE=")) ficheros << QString::fromUtf8(v.mid(11));
            }
            if (bloqueado && (vistos > 0 || desde.elapsed() > 30000)) {
                bloqueo.Ejecutar(QStringLiteral("COMMIT"));
                bloqueado = false;
            }
            return true;
        };
        const QString a = m_dir.filePath(QStringLiteral("vigilado.bck"));
        Hacer_Backup_Red(Adm(), a, mirar);
        QVERIFY(!bloqueado);
        QVERIFY(vistos > 0);
        m_srv->Cerrar_Admin();
        Sin_Sesiones();
        Restaurar_Backup_Red(Adm(), a, kVersion, mirar);
        QVERIFY(vistos > 0);
        QVERIFY2(fugas.isEmpty(), qPrintable(fugas.join(QLatin1Char('\n'))));
        QVERIFY(!ficheros.isEmpty());
        for (const QString& f : ficheros) QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
        m_srv->Quitar_Bases_Restauracion();
    }
};

QTEST_GUILESS_MAIN(tst_BackupServidorRed)
#include "tst_BackupServidorRed.moc"
