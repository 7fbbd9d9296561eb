// The real program killed in the middle of packing its data at close, or of a restore, starts
// again on usable data: the recovery at start-up finishes or drops the interrupted work.
#include "data/BackupFile.h"
#include "data/EstructuraBd.h"
#include "data/IntercambioDatos.h"
#include "data/PaqueteDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/PasswordDatos.h"
#include "shell/RestaurarBackup.h"
#include "tests/common/DiarioSqlitePrueba.h"
#include "tests/common/ProgramaPrueba.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString kArrancado = QStringLiteral("Program ready");

QString Bd(const QString& Datos) { return QDir(Datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)); }

QString Consultar(const QString& Datos, const char* Sql) {
    sqlite3* db = nullptr;
    QString r;
    if (sqlite3_open_v2(QFile::encodeName(Bd(Datos)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        Registrar_Funciones_Texto(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, Sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}
void Crear_Bd(const QString& Datos, const QString& Titulo) {
    QVERIFY(QDir().mkpath(Datos));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(Bd(Datos)).constData(), &db), SQLITE_OK);
    const QByteArray sql =
        QStringLiteral("CREATE TABLE BdLibros(Id INTEGER PRIMARY KEY, sTitulo TEXT); INSERT INTO BdLibros VALUES(1, '%1')")
            .arg(Titulo)
            .toUtf8();
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QString Titulo(const QString& Datos) { return Consultar(Datos, "SELECT sTitulo FROM BdLibros WHERE Id = 1"); }
void Cambiar_Titulo(const QString& Datos, const QString& Nuevo) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(Bd(Datos)).constData(), &db), SQLITE_OK);
    Registrar_Funciones_Texto(db);
    const QByteArray sql = QStringLiteral("UPDATE BdLibros SET sTitulo = '%1' WHERE Id = 1").arg(Nuevo).toUtf8();
    QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
}  // namespace

class tst_CopiaSeguridad : public QObject {
    Q_OBJECT
    QTemporaryDir runtime;

    // A fresh copy of the program whose options encrypt the data at close with a stored password.
    QString Programa(QTemporaryDir& Carpeta, bool Encriptar) {
        const QString ejecutable = Copiar_Programa(Carpeta.path());
        if (ejecutable.isEmpty()) return QString();
        Usar_Carpeta_Programa(Carpeta.path(), QStringLiteral("ColeccionesTevo"));
        Inicializar_Comun();
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Opciones.iNumEjecuciones = 5;  // not the first run: no sample-record notice
        if (Encriptar) {
            Guardar_Password(QStringLiteral("clave-prueba"));
            Opciones.fEncriptarDatos = 1;
            Opciones.fPasswordInicio = 0;
        }
        Guardar_Configuracion();
        return ejecutable;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void muerto_al_empaquetar_data() {
        QTest::addColumn<QString>("punto");
        QTest::addColumn<bool>("paquete");  // what the killed close left: the package, or the plain files
        QTest::newRow("writing the package") << "paquete-escribiendo" << false;
        QTest::newRow("package written") << "paquete-escrito" << true;
        QTest::newRow("deleting the plain files") << "paquete-borrando" << true;
    }
    void muerto_al_empaquetar() {
        QFETCH(QString, punto);
        QFETCH(bool, paquete);
        QTemporaryDir carpeta;
        const QString programa = Programa(carpeta, true);
        QVERIFY2(!programa.isEmpty(), "TEVO_PROGRAM_DIR must name the built program folder");
        const QString datos = QDir(carpeta.path()).filePath(QStringLiteral("Datos"));
        const QString titulo = Titulo(datos);
        QVERIFY(!titulo.isEmpty());
        {
            // The shut-down's packing, killed at the step: its key comes from the password as
            // typed in the session, which a program run here cannot be given, so the packing
            // runs in a child of this test with the session's password.
            const pid_t pid = fork();
            if (pid == 0) {
                setenv("TEVO_PRUEBA_MATAR_EN", qPrintable(punto), 1);
                Recordar_Password_Sesion(QStringLiteral("clave-prueba"));
                Empaqueta_Datos();
                _exit(0);
            }
            int estado = 0;
            waitpid(pid, &estado, 0);
            QVERIFY(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
        }
        if (!paquete) {
            // The next start finds the plain data: no package, the half-written one gone.
            tProcesoPrograma p(programa, runtime.path());
            p.Iniciar();
            QVERIFY2(p.Esperar_Salida(kArrancado, 20000), qPrintable(p.Salida()));
            QVERIFY2(p.Salida().contains(QStringLiteral("Encrypted data file not found")), qPrintable(p.Salida()));
            p.Matar();
            QCOMPARE(Titulo(datos), titulo);
        } else {
            // The package is complete: the start-up's recovery leaves only it, and it unpacks
            // under the stored password to the data as it was.
            Recuperar_Paquete(datos);
            QCOMPARE(Ficheros_Datos(datos, Nombre_Paquete_Datos), QStringList());
            QString error;
            QVERIFY2(Desencriptar_Datos(datos, Clave_Paquete_De(QStringLiteral("clave-prueba")), &error),
                     qPrintable(error));
            QCOMPARE(Titulo(datos), titulo);
        }
        QVERIFY(!QFileInfo::exists(Fichero_Paquete(datos) + QStringLiteral(".part")));
    }

    void muerto_al_restaurar_data() {
        QTest::addColumn<QString>("punto");
        QTest::addColumn<bool>("restaurado");
        QTest::newRow("archive extracted") << "restaurar-extraido" << false;
        QTest::newRow("swap committed") << "intercambio-listo" << true;
        QTest::newRow("old data aside") << "intercambio-anteriores" << true;
        QTest::newRow("restored data in") << "intercambio-nuevos" << true;
    }
    void muerto_al_restaurar() {
        QFETCH(QString, punto);
        QFETCH(bool, restaurado);
        QTemporaryDir carpeta;
        const QString programa = Programa(carpeta, false);
        QVERIFY(!programa.isEmpty());
        const QString datos = QDir(carpeta.path()).filePath(QStringLiteral("Datos"));
        const QString original = Titulo(datos);
        const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("copia.bck"));
        {
            TBackupFile b;
            QVERIFY(b.Backup({Bd(datos)}, archivo));
        }
        Cambiar_Titulo(datos, QStringLiteral("Cambiado después de la copia"));
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("TEVO_PRUEBA_MATAR_EN", qPrintable(punto), 1);
            TBackupFile b;
            QString e;
            Restaurar_Datos(b, archivo, datos, &e);
            _exit(0);
        }
        int estado = 0;
        waitpid(pid, &estado, 0);
        QVERIFY(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);

        // The real program's next start.
        tProcesoPrograma p(programa, runtime.path());
        p.Iniciar();
        QVERIFY2(p.Esperar_Salida(kArrancado, 20000), qPrintable(p.Salida()));
        p.Proceso().terminate();
        QVERIFY(p.Esperar_Fin(20000));
        QCOMPARE(Titulo(datos), restaurado ? original : QStringLiteral("Cambiado después de la copia"));
        QCOMPARE(Consultar(datos, "PRAGMA integrity_check"), QStringLiteral("ok"));
        QVERIFY(!QFileInfo::exists(Carpeta_Preparacion(datos)));
        QVERIFY(!QFileInfo::exists(Carpeta_Anteriores(datos)));
    }

    // The start-up password is asked and the run ends there (refused, or the session ends):
    // the data that was never unlocked is neither packed nor touched, the program ends.
    void password_de_inicio_no_concedido() {
        QTemporaryDir carpeta;
        const QString programa = Programa(carpeta, true);
        QVERIFY(!programa.isEmpty());
        Opciones.fPasswordInicio = 1;
        Guardar_Configuracion();
        const QString datos = QDir(carpeta.path()).filePath(QStringLiteral("Datos"));
        const QString titulo = Titulo(datos);
        tProcesoPrograma p(programa, runtime.path());
        p.Mostrar_Avisos();
        p.Iniciar();
        QVERIFY2(p.Esperar_Salida(QStringLiteral("Asking the start-up password"), 30000), qPrintable(p.Salida()));
        p.Proceso().terminate();
        QVERIFY2(p.Esperar_Fin(20000), qPrintable(p.Salida()));
        QCOMPARE(p.Proceso().exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFileInfo::exists(Fichero_Paquete(datos)));
        QCOMPARE(Titulo(datos), titulo);
        QVERIFY2(!p.Salida().contains(QLatin1String("exit the program")), qPrintable(p.Salida()));
    }

    // An archive, as the backup window writes it, of a data folder that held the engine's
    // companions beside the database: the restore takes the database alone. A journal naming
    // another file (by its full path, or by a name from the working folder) would have the
    // engine delete that file when it rolled the journal back; a WAL file would bring in a
    // commit that the database file does not hold.
    void restaurado_sin_companeros_data() {
        QTest::addColumn<QString>("caso");
        QTest::newRow("journal naming a file by its full path") << "absoluto";
        QTest::newRow("journal naming a file from the working folder") << "relativo";
        QTest::newRow("WAL file with a commit of its own") << "wal";
    }
    void restaurado_sin_companeros() {
        QFETCH(QString, caso);
        QTemporaryDir carpeta;
        const QDir c(carpeta.path());
        const QString origen = c.filePath(QStringLiteral("origen")), datos = c.filePath(QStringLiteral("Datos"));
        const QString trabajo = c.filePath(QStringLiteral("trabajo")), victima = c.filePath(QStringLiteral("trabajo/victima.txt"));
        QVERIFY(QDir().mkpath(trabajo));
        {
            QFile v(victima);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("precious\n");
        }
        Crear_Bd(origen, QStringLiteral("Del archivo"));
        Crear_Bd(datos, QStringLiteral("Actual"));
        sqlite3* abierta = nullptr;  // a connection in WAL mode, open while the archive is written
        const auto cerrar = qScopeGuard([&abierta] { sqlite3_close(abierta); });
        if (caso == QLatin1String("wal")) {
            QCOMPARE(sqlite3_open(QFile::encodeName(Bd(origen)).constData(), &abierta), SQLITE_OK);
            QCOMPARE(sqlite3_exec(abierta,
                                  "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                                  "UPDATE BdLibros SET sTitulo = 'Solo en el WAL' WHERE Id = 1",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
        } else {
            QVERIFY(Escribir_Diario_Con_Super(Bd(origen), caso == QLatin1String("absoluto") ? QFile::encodeName(victima)
                                                                                          : QByteArray("victima.txt")));
        }
        const QString archivo = c.filePath(QStringLiteral("copia.bck"));
        {
            QStringList lista;
            for (const QString& n : Ficheros_Datos(origen)) lista << QDir(origen).filePath(n);
            QCOMPARE(lista.size(), caso == QLatin1String("wal") ? 3 : 2);
            TBackupFile b;
            QVERIFY(b.Backup(lista, archivo));
        }
        const QString antes = QDir::currentPath();
        QVERIFY(QDir::setCurrent(trabajo));
        TBackupFile b;
        QString error;
        const bool ok = Restaurar_Datos(b, archivo, datos, &error);
        QDir::setCurrent(antes);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(Leer(victima), QByteArray("precious\n"));
        QVERIFY(!QFileInfo::exists(Bd(datos) + QStringLiteral("-journal")));
        QCOMPARE(Titulo(datos), QStringLiteral("Del archivo"));
        QCOMPARE(Ficheros_Datos(datos), QStringList{QLatin1String(NOMBRE_FICHERO_BD)});
        QVERIFY(!QFileInfo::exists(Carpeta_Preparacion(datos)));
        // The caller's own choice of files is back in place.
        QVERIFY(!b.OnRestoreFile);
    }

    // The restored database takes the place of the old one with its permissions.
    void restaurado_conserva_permisos_data() {
        QTest::addColumn<int>("permisos");
        QTest::newRow("readable by all") << 0644;
        QTest::newRow("group only") << 0640;
        QTest::newRow("owner only") << 0600;
    }
    void restaurado_conserva_permisos() {
        QFETCH(int, permisos);
        QTemporaryDir carpeta;
        QVERIFY(!Programa(carpeta, false).isEmpty());
        const QString datos = QDir(carpeta.path()).filePath(QStringLiteral("Datos"));
        const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("copia.bck"));
        {
            TBackupFile b;
            QVERIFY(b.Backup({Bd(datos)}, archivo));
        }
        QVERIFY(::chmod(QFile::encodeName(Bd(datos)).constData(), mode_t(permisos)) == 0);
        TBackupFile b;
        QString error;
        QVERIFY2(Restaurar_Datos(b, archivo, datos, &error), qPrintable(error));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(Bd(datos)).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), permisos);
    }
};

QTEST_MAIN(tst_CopiaSeguridad)
#include "tst_CopiaSeguridad.moc"
