// The compact and repair window on a copy of the sample data and on the test PostgreSQL server:
// every row is still there afterwards, the databases are open again, the window cannot be closed
// while it works, No to the start question touches nothing, and the main window's commands run
// it.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/ConexionPostgres.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/HacerBackup.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "shell/FormMdi.h"
#include "shell/Principal.h"
#include "shell/ReindexarBD.h"
#include "base/TablaIdioma.h"
#include "base/PasswordDatos.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ConexionGuardadaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/MantenimientoPrueba.h"
#include "tests/common/RespuestaModal.h"
#include "tests/common/ServidorPrueba.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QAction>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

namespace {
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}
QByteArray Huella(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
const QString kResumen = QStringLiteral("SELECT count(*), sum(NumPaginas), max(Id) FROM BdLibros");
}  // namespace

class tst_ReindexarBD : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_datos;
    QString m_bd_pg;

    // The data module on the sample data (SQLite) or on a new server database holding the
    // program's schema (PostgreSQL; false when there is no test server).
    bool Preparar(const QString& Motor) {
        if (Motor == QLatin1String("sqlite")) {
            m_datos = std::make_unique<TFormModuloDatos>();
            return m_datos->Abrir_Bases_Datos(true);
        }
        if (qEnvironmentVariable("TEVO_PG_HOST").isEmpty()) return false;
        tDatosConexionPostgres s = Servidor();
        m_bd_pg = QStringLiteral("tevo_reindexar_%1").arg(QRandomGenerator::global()->generate());
        Crear_Bd_Esquema_Prueba(m_bd_pg);
        s.Base_Datos = m_bd_pg;
        tConexionPostgres(s).Ejecutar(QStringLiteral("INSERT INTO BdRedConfig (sVersionAdmin) VALUES ('1.70')"));
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        if (!marcador.open(QIODevice::WriteOnly)) return false;
        marcador.close();
        m_datos = std::make_unique<TFormModuloDatos>();
        m_datos->SesionBds->SessionType = tTipoSesion::stRemote;
        m_datos->SesionBds->RemoteAddress = s.Servidor;
        m_datos->SesionBds->RemotePort = s.Puerto;
        m_datos->SesionBds->RemoteUser = s.Usuario;
        m_datos->DbBds->RemoteDatabase = m_bd_pg;
        Servidor_Conectado = true;
        return m_datos->Abrir_Bases_Datos(true);
    }
    static tDatosConexionPostgres Servidor() {
        tDatosConexionPostgres s;
        s.Servidor = qEnvironmentVariable("TEVO_PG_HOST");
        s.Puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
        s.Usuario = qEnvironmentVariable("TEVO_PG_USER");
        s.Base_Datos = QStringLiteral("postgres");
        return s;
    }
    // Many books, half of them deleted again: space for the compaction to give back.
    void Llenar() {
        tConexion& c = m_datos->DbBds->Conexion();
        if (c.Motor() == tMotor::Sqlite)
            c.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                                      "INSERT INTO BdLibros (sTitulo, NumPaginas) SELECT 'Libro ' || i, i FROM n"));
        else
            c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo, NumPaginas) "
                                      "SELECT 'Libro ' || i, i FROM generate_series(1, 6000) AS i"));
        c.Ejecutar(QStringLiteral("DELETE FROM BdLibros WHERE NumPaginas % 2 = 0 AND sTitulo LIKE 'Libro %'"));
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat"));
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }

    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(m_programa->isValid());
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::copy(Fichero_Defecto(), bd));
        QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Opciones.sDirectorioDatos = datos;
        Opciones.iModuloInicio = 6;
        Servidor_Conectado = false;
    }

    void cleanup() {
        if (m_datos) m_datos->Cerrar_Bases_Datos_Permanentes();
        m_datos.reset();
        Servidor_Conectado = false;
        // What a server case's login left behind.
        Datos_Con_Password = false;
        Nombre_Usuario_Actual.clear();
        Id_Usuario_Actual = 0;
        if (!m_bd_pg.isEmpty()) {
            Quitar_Bd_Prueba(m_bd_pg);
            m_bd_pg.clear();
        }
        m_programa.reset();
    }

    void conserva_filas_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("palabra");
        QTest::newRow("sqlite compact") << "sqlite" << int(TFormReindexarBD::mrCompactar) << "compression";
        QTest::newRow("sqlite repair") << "sqlite" << int(TFormReindexarBD::mrReparar) << "repairing";
        QTest::newRow("postgres compact") << "postgres" << int(TFormReindexarBD::mrCompactar) << "compression";
        QTest::newRow("postgres repair") << "postgres" << int(TFormReindexarBD::mrReparar) << "repairing";
    }
    void conserva_filas() {
        QFETCH(QString, motor);
        QFETCH(int, modo);
        QFETCH(QString, palabra);
        if (!Preparar(motor)) {
            QVERIFY(motor == QLatin1String("postgres"));
            QSKIP("no test PostgreSQL server (run through ./test.sh)");
        }
        Llenar();
        const tFila antes = m_datos->DbBds->Conexion().Consultar(kResumen)[0];
        const qint64 tamano = QFileInfo(m_datos->DbBds->Fichero_Local()).size();
        QVERIFY(m_datos->Bases_Datos_Abiertas());

        tGrabadorAvisos avisos({true});
        TFormReindexarBD f;
        modo == TFormReindexarBD::mrCompactar ? f.Preparar_Compactar() : f.Preparar_Reparar();
        f.show();
        // A close and an Escape that arrive while the work runs are refused.
        int rechazos = 0, cierres_ocupado = 0;
        connect(&f, &QDialog::rejected, this, [&]() { ++rechazos; });
        struct tFiltro : QObject {
            std::function<void()> Al_Cerrar;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Close) Al_Cerrar();
                return false;
            }
        } filtro;
        filtro.Al_Cerrar = [&]() { cierres_ocupado += f.Ocupado() ? 1 : 0; };
        f.installEventFilter(&filtro);
        QCoreApplication::postEvent(&f, new QCloseEvent);
        QCoreApplication::postEvent(&f, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        f.BtnAceptar->click();

        QCOMPARE(avisos.Textos, (QStringList{QStringLiteral("Do you want to start the data %1 now?").arg(palabra),
                                             QStringLiteral("The data %1 has finished successfully").arg(palabra)}));
        QCOMPARE(avisos.Avisos[0].Tipo, uint8_t(taConfirmacion));
        QCOMPARE(cierres_ocupado, 1);
        QCOMPARE(rechazos, 0);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
        QVERIFY(!f.Ocupado());
        QCOMPARE(f.ProgressBar->value(), f.ProgressBar->maximum());
        QVERIFY(m_datos->Bases_Datos_Abiertas());
        QCOMPARE(m_datos->DbBds->Conexion().Consultar(kResumen)[0], antes);
        if (motor == QLatin1String("sqlite")) {
            QCOMPARE(m_datos->DbBds->Conexion().Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            if (modo == TFormReindexarBD::mrCompactar) QVERIFY(QFileInfo(m_datos->DbBds->Fichero_Local()).size() < tamano);
        }
    }

    // The sample data cut to half, repaired: the kinds of records on the pages that are left
    // come back, the account names what was lost in the user's words with how many there were
    // (never a table of the program's, never the server's tables), and the same message offers
    // the last backup by its date. The lost records' keys are never handed out again.
    void mitad_del_fichero_reparada() {
        QVERIFY(Preparar(QStringLiteral("sqlite")));
        tConexion& c = m_datos->DbBds->Conexion();
        const qint64 grupos = c.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos")).toLongLong();
        const qint64 libros = c.Valor(QStringLiteral("SELECT MAX(Id) FROM BdLibros")).toLongLong();
        const int paginas = c.Valor(QStringLiteral("PRAGMA page_count")).toInt();
        // The books' own pages lie in the half that goes.
        QVERIFY(c.Valor(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'BdLibros'")).toInt() > paginas / 2);
        QVERIFY(grupos > 0 && libros > 0);
        const QString fichero = m_datos->DbBds->Fichero_Local();
        m_datos->Cerrar_Bases_Datos_Permanentes();
        {
            QFile f(fichero);
            QVERIFY(f.resize(f.size() / 2));
        }
        const QDateTime copia(QDate(2024, 3, 14), QTime(18, 30));
        Opciones.dUltimoBackup = Valor_Fecha_Opciones(copia);
        // Yes to the start, No to the restore.
        tGrabadorAvisos avisos({true, false});
        {
            TFormReindexarBD f;
            f.Preparar_Reparar();
            f.show();
            f.BtnAceptar->click();
        }
        QCOMPARE(avisos.Textos.size(), 2);
        const QString informe = avisos.Textos.at(1);
        qInfo().noquote() << informe;
        QCOMPARE(avisos.Avisos.at(1).Tipo, uint8_t(taConfirmacion));
        QVERIFY2(informe.contains(QStringLiteral("Books: all lost (there were up to %1)").arg(libros)), qPrintable(informe));
        QVERIFY2(informe.contains(QStringLiteral("Do you want to restore the backup of %1")
                                      .arg(Texto_Ultimo_Backup(Opciones.dUltimoBackup))),
                 qPrintable(informe));
        QVERIFY2(!informe.contains(QRegularExpression(QStringLiteral("\\bBd[A-Z]"))) && !informe.contains(QLatin1String("sqlite_")),
                 qPrintable(informe));
        QVERIFY2(!informe.contains(QLatin1String("Groups")), qPrintable(informe));
        // What the first half held is back, and a new book gets a key of its own.
        m_datos = std::make_unique<TFormModuloDatos>();
        QVERIFY(m_datos->Abrir_Bases_Datos(true));
        tConexion& n = m_datos->DbBds->Conexion();
        QCOMPARE(n.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos")).toLongLong(), grupos);
        QCOMPARE(n.Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        n.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('After the repair')"));
        QVERIFY(n.Valor(QStringLiteral("SELECT Id FROM BdLibros WHERE sTitulo = 'After the repair'")).toLongLong() > libros);
        // The program's fixed lists are there for the lists that name them.
        QCOMPARE(n.Valor(QStringLiteral("SELECT COUNT(*) FROM BdPropiedad")).toLongLong(), 3);
    }

    // No to the start question: the window closes (with OK, as the button did) and the tables
    // are untouched and still open.
    void no_a_la_pregunta() {
        QVERIFY(Preparar(QStringLiteral("sqlite")));
        Llenar();
        m_datos->DbBds->Vaciar_Buffers();
        const QByteArray huella = Huella(m_datos->DbBds->Fichero_Local());
        tGrabadorAvisos avisos({false});
        TFormReindexarBD f;
        f.Preparar_Compactar();
        f.show();
        f.BtnAceptar->click();
        QCOMPARE(avisos.Textos, QStringList{QStringLiteral("Do you want to start the data compression now?")});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
        QVERIFY(m_datos->Bases_Datos_Abiertas());
        QCOMPARE(Huella(m_datos->DbBds->Fichero_Local()), huella);
    }

    // The main window's commands: the window opens modally, does its work, and the lists that
    // were open are closed for it and open again after it, on the data as it is now.
    void comandos_ventana_principal_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("compress") << "AccCompactar" << "Compress databases";
        QTest::newRow("repair") << "AccReparar" << "Repair databases";
    }
    void comandos_ventana_principal() {
        QFETCH(QString, accion);
        QFETCH(QString, titulo);
        QVERIFY(Preparar(QStringLiteral("sqlite")));
        Llenar();
        const tFila antes = m_datos->DbBds->Conexion().Consultar(kResumen)[0];
        TFormModuloDatos* m = m_datos.get();
        Enlazar_Grids_Modulo(*m);
        TFormComun comun;
        tGrabadorAvisos avisos({true});
        TFormPrincipal principal;
        auto forzar = qScopeGuard([&]() { principal.fCierreForzado = true; });
        principal.show();
        QVERIFY(QTest::qWaitFor([&]() { return principal.Listo(); }));
        principal.Abrir_Modulo(0);
        QVERIFY(principal.Ventana_Modulo(0));
        QAction* a = principal.Accion(accion);
        QVERIFY(a && a->isEnabled());
        QString visto;
        QString boton, consejo;
        Responder_Modal_De<TFormReindexarBD>([&](TFormReindexarBD* F) {
            visto = F->windowTitle();
            boton = F->BtnAceptar->text().remove(QLatin1Char('&'));
            consejo = F->BtnAceptar->toolTip();
            F->BtnAceptar->click();
        });
        a->trigger();
        QCOMPARE(visto, titulo);
        // One word for the command: the menu, the window and its button say the same.
        QCOMPARE(a->text().remove(QLatin1Char('&')), titulo);
        QCOMPARE(boton, titulo.section(QLatin1Char(' '), 0, 0));
        QVERIFY2(consejo.startsWith(boton + QLatin1Char(' ')), qPrintable(consejo));
        QVERIFY2(avisos.Textos.size() == 2, qPrintable(avisos.Textos.join(QLatin1String("\n--\n"))));
        QVERIFY2(avisos.Textos[1].endsWith(QLatin1String("has finished successfully")), qPrintable(avisos.Textos[1]));
        QVERIFY(principal.Ventana_Modulo(0));
        QVERIFY(principal.Ventana_Modulo(0)->Ds->DataSet() && principal.Ventana_Modulo(0)->Ds->DataSet()->Active());
        QVERIFY(m_datos->Bases_Datos_Abiertas());
        QCOMPARE(m_datos->DbBds->Conexion().Consultar(kResumen)[0], antes);
    }

    // A program administrator logged in with a password, alone on the server (the tables are
    // the server owner's, not the administrators'): the window runs, and the session goes on
    // with its tables open again on the same connection, without logging in anew.
    void servidor_a_solas_data() {
        QTest::addColumn<QString>("accion");
        QTest::newRow("compress") << "AccCompactar";
        QTest::newRow("repair") << "AccReparar";
    }
    void servidor_a_solas() {
        QFETCH(QString, accion);
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        const QString usuario = srv.Nombre(QStringLiteral("adm")), clave = QStringLiteral("Clave-Prueba1");
        srv.Usuario(Usuario_Prueba(usuario, QStringLiteral("A")), clave);
        srv.Admin().Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo, NumPaginas) "
                                            "SELECT 'Libro ' || i, i FROM generate_series(1, 3000) AS i"));
        const tFila antes = srv.Admin().Consultar(kResumen)[0];
        // What the command leaves on the server: the books' indexes' files (new after a repair)
        // and the time its statistics were last read by a session (set by a compression).
        const QString huella = QStringLiteral(
            "SELECT (SELECT string_agg(i.indexrelid::regclass::text || ':' || c.relfilenode, ',' ORDER BY 1) "
            "FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = 'bdlibros'::regclass), "
            "(SELECT last_analyze IS NOT NULL FROM pg_stat_user_tables WHERE relid = 'bdlibros'::regclass)");
        const tFila huella_antes = srv.Admin().Consultar(huella)[0];
        // The test's own session would be another user on the database.
        srv.Cerrar_Admin();
        Guardar_Conexion_Prueba(usuario, clave);
        m_datos = std::make_unique<TFormModuloDatos>();
        Enlazar_Grids_Modulo(*m_datos);
        TFormComun comun;
        tGrabadorAvisos avisos({true});
        TFormPrincipal principal;
        auto forzar = qScopeGuard([&]() { principal.fCierreForzado = true; });
        principal.BaseDatosServidor = srv.Base_Datos();
        QVERIFY2(Mostrar_Principal_Conectado(principal), qPrintable(avisos.Textos.join('\n')));
        principal.Abrir_Modulo(0);
        QVERIFY(principal.Ventana_Modulo(0));
        const int sesion = dynamic_cast<tConexionPostgres&>(m_datos->DbBds->Conexion()).Pid_Servidor();
        avisos.Textos.clear();
        bool ventana = false;
        Responder_Modal_De<TFormReindexarBD>([&](TFormReindexarBD* F) {
            ventana = true;
            F->BtnAceptar->click();
        });
        QAction* a = principal.Accion(accion);
        QVERIFY(a->isEnabled());
        a->trigger();
        QVERIFY2(ventana, qPrintable(avisos.Textos.join(QLatin1String("\n--\n"))));
        QVERIFY2(avisos.Textos.size() == 2, qPrintable(avisos.Textos.join(QLatin1String("\n--\n"))));
        QVERIFY2(avisos.Textos[1].endsWith(QLatin1String("has finished successfully")), qPrintable(avisos.Textos[1]));
        QVERIFY(Conectado_Servidor());
        QVERIFY(m_datos->Bases_Datos_Abiertas());
        QVERIFY(m_datos->TblRedUsuarios->Active());
        QVERIFY(principal.Ventana_Modulo(0)->Ds->DataSet() && principal.Ventana_Modulo(0)->Ds->DataSet()->Active());
        QCOMPARE(m_datos->DbBds->Conexion().Consultar(kResumen)[0], antes);
        QCOMPARE(dynamic_cast<tConexionPostgres&>(m_datos->DbBds->Conexion()).Pid_Servidor(), sesion);
        const tFila huella_despues = srv.Admin().Consultar(huella)[0];
        if (accion == QLatin1String("AccReparar")) {
            QVERIFY(!huella_despues[0].toString().isEmpty());
            QVERIFY(huella_despues[0] != huella_antes[0]);
        } else {
            QVERIFY(!huella_antes[1].toBool());
            // the statistics are sent to the server's collector a moment after the statement
            QTRY_VERIFY(srv.Admin().Consultar(huella)[0][1].toBool());
        }
    }

    // Connected to a server where another session is open: the command refuses with the
    // server's warning and no maintenance window opens; the users table is shared again.
    void servidor_con_otra_sesion() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        const QString usuario = qEnvironmentVariable("TEVO_PG_USER");
        srv.Admin().Ejecutar(QStringLiteral("INSERT INTO BdRedUsuarios (sUsuario, fAdmin) VALUES (?, true)"), {usuario});
        Guardar_Conexion_Prueba(usuario, QStringLiteral("unused"));
        m_datos = std::make_unique<TFormModuloDatos>();
        tGrabadorAvisos avisos;
        TFormPrincipal principal;
        auto forzar = qScopeGuard([&]() { principal.fCierreForzado = true; });
        principal.BaseDatosServidor = srv.Base_Datos();
        QVERIFY2(Mostrar_Principal_Conectado(principal), qPrintable(avisos.Textos.join('\n')));
        QAction* a = principal.Accion(QStringLiteral("AccCompactar"));
        QVERIFY(a->isEnabled());
        avisos.Textos.clear();
        // The test's own superuser connection to the database is the other session. Should the
        // window open all the same, it is cancelled so that the test fails instead of waiting.
        bool ventana = false;
        Responder_Modal_De<TFormReindexarBD>(
            [&](TFormReindexarBD* F) {
                ventana = true;
                F->BtnCancelar->click();
            },
            3000);
        a->trigger();
        QVERIFY(!ventana);
        QCOMPARE(avisos.Textos.size(), 1);
        QVERIFY2(avisos.Textos[0].startsWith(QLatin1String("The server databases cannot be exclusively opened.")),
                 qPrintable(avisos.Textos[0]));
        QVERIFY(m_datos->TblRedUsuarios->Active());
        QVERIFY(m_datos->Bases_Datos_Abiertas());
    }
};

QTEST_MAIN(tst_ReindexarBD)
#include "tst_ReindexarBD.moc"
