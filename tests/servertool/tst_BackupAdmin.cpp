// The administration program's backup and restore in the real main window offscreen, on the test
// PostgreSQL server as an administrator that is no superuser: the actions' condition (no other
// session), a backup through the real dialog recording the last-backup time, a book changed and
// the backup restored through the real dialog with the window connected again afterwards, and the
// first start of a new version making its backup before the structure is upgraded.
#include "base/CarpetaPrograma.h"
#include "base/PasswordServidor.h"
#include "base/PreguntaPassword.h"
#include "base/TablaIdioma.h"
#include "data/BackupServidorRed.h"
#include "servertool/BasesAnteriores.h"
#include "servertool/ComunAdmin.h"
#include "servertool/HacerBackup.h"
#include "servertool/OpcionesAdmin.h"
#include "servertool/Principal.h"
#include "servertool/RestaurarBackup.h"
#include "shell/ConexionServidor.h"
#include "shell/Password.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/GuionModal.h"
#include "tests/common/ServidorPrueba.h"

#include <QAction>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Admin;

namespace {
const QString kClave = QStringLiteral("Clave-1234");
const QString kClaveOtro = QStringLiteral("Otra-Clave-5678");
// With TEVO_CAPTURAS set, the window as it stands into that folder (for looking at).
void Captura(QWidget* w, const char* Nombre) {
    const QString carpeta = qEnvironmentVariable("TEVO_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QStringLiteral("%1/%2.png").arg(carpeta, QLatin1String(Nombre)));
}
}  // namespace

class tst_BackupAdmin : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<tServidorPrueba> m_srv;
    QString m_adm, m_usr, m_otro;

    // The connection dialog's step: connects as the administrator.
    tGuionModal::tPaso Paso_Conexion() {
        return [this](QWidget* d) {
            auto* f = qobject_cast<TFormConexionServidor*>(d);
            QVERIFY(f);
            f->Expandir();
            f->edUsuario->setText(m_adm);
            f->edPassword->setText(kClave);
            f->edHost->setText(qEnvironmentVariable("TEVO_PG_HOST"));
            f->edIP->clear();
            f->edPuerto->setText(qEnvironmentVariable("TEVO_PG_PORT"));
            f->Habilitar_Conectar();
            f->BtnAceptarClick();
        };
    }
    // Connects the window through the real dialog; Despues: the steps of the dialogs that follow.
    bool Conectar(TFormPrincipal& w, QList<tGuionModal::tPaso> Despues = {}) {
        w.DBaseAdmin.RemoteDatabase = w.DBaseRemota.RemoteDatabase = m_srv->Base_Datos();
        tGuionModal guion("QDialog", QList<tGuionModal::tPaso>{Paso_Conexion()} + Despues);
        w.AccConectarExecute();
        if (!w.Conectado()) qWarning() << "connection:" << guion.Avisos << guion.Pasos_Pendientes();
        return w.Conectado() && guion.Pasos_Pendientes() == 0;
    }
    QString Libros() {
        auto c = m_srv->Conectar(m_adm.toLower(), kClave);
        return c->Valor(QStringLiteral("SELECT string_agg(sTitulo, ',' ORDER BY Id) FROM BdLibros")).toString();
    }
    // The backup dialog run to its end into Carpeta.
    static tGuionModal::tPaso Paso_Backup(const QString& Carpeta) {
        return [Carpeta](QWidget* d) {
            auto* f = qobject_cast<TFormHacerBackup*>(d);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), QStringLiteral("Make a backup"));
            f->edDirBackup->setText(Carpeta);
            Captura(f, "backup");
            f->BtnAceptarClick();
        };
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        Usar_Carpeta_Programa(m_dir.path(), QStringLiteral("AdminColeccionesTevo"));
        Crear_Fichero_Claves_Prueba(m_dir.path());
        Inicializar_Comun({QStringLiteral("AdminColeccionesTevo")});
        Passwords_Servidor_Sin_Escritorio(true);
        // Not the first connection to a new server (that one offers the setup's administrator).
        Fijar_Primera_Conexion(false);
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/AdminColeccionesTevo_eng.dat"));
        m_srv = std::make_unique<tServidorPrueba>();
        if (!m_srv->Disponible()) return;
        m_adm = m_srv->Nombre(QStringLiteral("jefe"));
        m_usr = m_srv->Nombre(QStringLiteral("usr"));
        m_srv->Usuario(Usuario_Prueba(m_adm, QStringLiteral("A")), kClave);
        m_srv->Usuario(Usuario_Prueba(m_usr, QStringLiteral("CME")), kClave);
        m_otro = m_srv->Nombre(QStringLiteral("otro"));
        m_srv->Usuario(Usuario_Prueba(m_otro, QStringLiteral("A")), kClaveOtro);
        auto m = m_srv->Mantenimiento();
        Instalar_Funciones_Backup_Red(m_srv->Admin(), *m);
        m_srv->Admin().Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('Antes')"));
        m_srv->Cerrar_Admin();
    }
    void cleanupTestCase() { m_srv.reset(); }

    // A new version's first start: the backup asked for is made before the structure is upgraded
    // (the control record then carries this program's version).
    void backup_antes_de_actualizar() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString carpeta = m_dir.filePath(QStringLiteral("antes"));
        QDir().mkpath(carpeta);
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        w.fBackupPendiente = true;
        QVERIFY2(Conectar(w, {Paso_Backup(carpeta)}), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        const QString archivo = QDir(carpeta).filePath(Nombre_Backup_Servidor(false, QDate::currentDate(), Version_Programa()));
        QVERIFY(QFileInfo::exists(archivo));
        QCOMPARE(Tipo_Backup_Servidor(archivo), tTipoBackupServidor::Servidor);
        QVERIFY(double(Opciones_Admin().UltimoBackup) > 0);
        auto c = m_srv->Conectar(m_adm.toLower(), kClave);
        QCOMPARE(c->Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString().trimmed(), Version_Programa());
    }

    // The first start after another version asks for a backup ("RECOMMENDED"); answered Yes, the
    // backup is made once connected, whether the server's structure needs the upgrade or is
    // already this version's.
    void backup_pedido_al_empezar_data() {
        QTest::addColumn<QString>("version_servidor");
        QTest::newRow("upgrade due") << QStringLiteral("2.90");
        QTest::newRow("no upgrade due") << Version_Programa().left(4);
    }
    void backup_pedido_al_empezar() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QString, version_servidor);
        {
            auto c = m_srv->Conectar(m_adm.toLower(), kClave);
            c->Ejecutar(QStringLiteral("UPDATE BdRedConfig SET sVersionAdmin = ?"), {version_servidor});
        }
        QTest::qWait(300);  // the server lists a closed session a moment longer
        const QString carpeta = m_dir.filePath(QStringLiteral("al_empezar_") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(carpeta);
        tGrabadorAvisos avisos({true});
        TFormPrincipal w;
        // Read at the window's creation: the data version the version run before kept.
        Opciones_Admin().UltimoBackup = 0.0;
        Opciones_Admin().VersionDatos = QStringLiteral("2.90");
        w.DBaseAdmin.RemoteDatabase = w.DBaseRemota.RemoteDatabase = m_srv->Base_Datos();
        tGuionModal guion("QDialog", {Paso_Conexion(), Paso_Backup(carpeta)});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(w.Conectado() && guion.Pasos_Pendientes() == 0, 30000);

        QCOMPARE(avisos.Cuantos(QStringLiteral("(RECOMMENDED)")), 1);
        const QString archivo = QDir(carpeta).filePath(Nombre_Backup_Servidor(false, QDate::currentDate(), Version_Programa()));
        QTRY_VERIFY(QFileInfo::exists(archivo));
        QCOMPARE(Tipo_Backup_Servidor(archivo), tTipoBackupServidor::Servidor);
        QVERIFY(double(Opciones_Admin().UltimoBackup) > 0);
        QCOMPARE(Opciones_Admin().VersionDatos.Texto(), Version_Programa().left(4));
        auto c = m_srv->Conectar(m_adm.toLower(), kClave);
        QCOMPARE(c->Valor(QStringLiteral("SELECT sVersionAdmin FROM BdRedConfig")).toString().trimmed(), Version_Programa());
    }

    // Back up, change a book, restore: the book is as it was and the window is connected to the
    // restored database. With a user's session connected, both actions only warn.
    void backup_y_restauracion() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        TFormPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        QVERIFY2(Conectar(w), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        QVERIFY(w.AccBackup->isEnabled());
        QVERIFY(w.AccRestore->isEnabled());
        Captura(&w, "principal");
        {
            auto sesion = m_srv->Conectar(m_usr.toLower(), kClave);
            const int antes = avisos.Cuantos(QStringLiteral("To perform this operation"));
            w.AccBackup->trigger();
            w.AccRestore->trigger();
            QCOMPARE(avisos.Cuantos(QStringLiteral("To perform this operation")), antes + 2);
        }
        QTest::qWait(300);  // the server lists a closed session a moment longer
        Opciones_Admin().UltimoBackup = 0.0;
        const QString carpeta = m_dir.filePath(QStringLiteral("copias"));
        QDir().mkpath(carpeta);
        {
            tGuionModal g("Admin::TFormHacerBackup", {Paso_Backup(carpeta)});
            w.AccBackup->trigger();
            QCOMPARE(g.Pasos_Pendientes(), 0);
        }
        QVERIFY(double(Opciones_Admin().UltimoBackup) > 0);
        QVERIFY(w.Servidor_Activo());
        {
            auto c = m_srv->Conectar(m_adm.toLower(), kClave);
            c->Ejecutar(QStringLiteral("UPDATE BdLibros SET sTitulo = 'Despues'"));
        }
        QCOMPARE(Libros(), QStringLiteral("Despues"));
        const QString archivo = QDir(carpeta).filePath(Nombre_Backup_Servidor(false, QDate::currentDate(), Version_Programa()));
        {
            tGuionModal g("Admin::TFormRestaurarBackup", {[&](QWidget* d) {
                              auto* f = static_cast<TFormRestaurarBackup*>(d);
                              // The last backup's file is proposed.
                              QCOMPARE(f->edFichBackup->text(), archivo);
                              QCOMPARE(f->windowTitle(), QStringLiteral("Restore a backup"));
                              Captura(f, "restaurar");
                              f->BtnAceptarClick();
                          }});
            avisos.Responder(true);  // restoring brings back the users too: continue?
            avisos.Responder(true);  // this backup is going to be restored: start now?
            QTest::qWait(300);  // the sessions just closed leave the server's list
            w.AccRestore->trigger();
            QVERIFY2(g.Pasos_Pendientes() == 0, qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        }
        QCOMPARE(avisos.Cuantos(QStringLiteral("The restore operation has finished successfully")), 1);
        // A restore that worked says so once, and no error follows it.
        QCOMPARE(avisos.Cuantos(QStringLiteral("An error has been found")), 0);
        QCOMPARE(Libros(), QStringLiteral("Antes"));
        QVERIFY(w.Conectado());
        QVERIFY(w.Servidor_Activo());
        // The previous database is kept, and the command to drop it is offered.
        QCOMPARE(Bases_Anteriores_Red(m_srv->Admin(), m_srv->Base_Datos()).size(), 1);
        m_srv->Cerrar_Admin();
        QVERIFY(w.AccBasesAnteriores->isEnabled());
        QVERIFY(m_srv->Conectar(m_usr.toLower(), kClave));
    }

    // An archive another administrator made is enciphered under that administrator's password: the
    // restore window asks for it (the password dialog's two tries) and restores with it; a wrong
    // password or none refuses the archive, and the data stays as it was.
    void restauracion_otra_password_data() {
        QTest::addColumn<QStringList>("tecleado");  // each try's text; an empty one cancels
        QTest::addColumn<bool>("restaurado");
        QTest::newRow("the right password") << QStringList{kClaveOtro} << true;
        QTest::newRow("a wrong one, then the right one") << QStringList{QStringLiteral("Otra-Clave-0000"), kClaveOtro} << true;
        QTest::newRow("a wrong one twice") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << false;
        QTest::newRow("the question cancelled") << QStringList{QString()} << false;
    }
    void restauracion_otra_password() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        QFETCH(QStringList, tecleado);
        QFETCH(bool, restaurado);
        // The database a restore replaces is kept under its name and the second of the restore:
        // one kept by the case before, within the same second, would stand in this one's way.
        m_srv->Quitar_Bases_Restauracion();
        const auto fin = qScopeGuard([&] {
            Instalar_Pregunta_Password(&Pedir_Password_Texto);
            m_srv->Quitar_Bases_Restauracion();
        });
        {
            auto c = m_srv->Conectar(m_adm.toLower(), kClave);
            c->Ejecutar(QStringLiteral("UPDATE BdLibros SET sTitulo = 'DeOtro'"));
        }
        const QString archivo = m_dir.filePath(QStringLiteral("de otro.bck"));
        Hacer_Backup_Red(m_srv->Datos(m_otro.toLower(), kClaveOtro), archivo);
        {
            auto c = m_srv->Conectar(m_adm.toLower(), kClave);
            c->Ejecutar(QStringLiteral("UPDATE BdLibros SET sTitulo = 'Cambiado'"));
        }
        QStringList titulos;
        int usados = 0;
        // As the password dialog: each try checked, at most the tries it is given.
        Instalar_Pregunta_Password([&](QString& Tecleado, const QString& Titulo, const tComprobarPassword& Comprobar, uint8_t,
                                       int Limite) {
            titulos << Titulo;
            for (int i = 0; (Limite == 0 || i < Limite) && usados < tecleado.size(); ++i) {
                const QString t = tecleado[usados++];
                if (t.isEmpty()) return false;
                if (!Comprobar || Comprobar(t)) {
                    Tecleado = t;
                    return true;
                }
            }
            return false;
        });
        Opciones_Admin().UltimoBackup = 0.0;
        tGrabadorAvisos avisos;
        avisos.Responder(true);  // this backup is going to be restored: start now?
        auto m = m_srv->Mantenimiento();
        QTRY_COMPARE_WITH_TIMEOUT(
            m->Valor(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND "
                                     "usesysid IS NOT NULL"),
                     {m_srv->Base_Datos()})
                .toLongLong(),
            qint64(0), 10000);
        bool hecho = false;
        {
            tGuionModal g("Admin::TFormRestaurarBackup", {[&](QWidget* d) {
                              auto* f = static_cast<TFormRestaurarBackup*>(d);
                              f->edFichBackup->setText(archivo);
                              f->BtnAceptarClick();
                          }});
            Restaurar_Backup_Servidor(m_srv->Datos(m_adm.toLower(), kClave), nullptr, &hecho);
            QCOMPARE(g.Pasos_Pendientes(), 0);
        }
        QCOMPARE(titulos, QStringList{QStringLiteral("Password the backup was made with")});
        QCOMPARE(hecho, restaurado);
        QCOMPARE(Libros(), restaurado ? QStringLiteral("DeOtro") : QStringLiteral("Cambiado"));
        QCOMPARE(avisos.Cuantos(QStringLiteral("Access to the selected backup is not granted")), restaurado ? 0 : 1);
        QCOMPARE(avisos.Cuantos(QStringLiteral("The restore operation has finished successfully")), restaurado ? 1 : 0);
    }

    // The databases kept by restores: listed with date and size, kept after No, dropped after
    // Yes; a database that is no kept copy of the collection database is neither listed nor
    // dropped; with none left the command is disabled.
    void bases_anteriores() {
        if (!m_srv->Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        m_srv->Quitar_Bases_Restauracion();
        const QString base = m_srv->Base_Datos();
        const QString guardada = base + QStringLiteral("_20261214_093015");
        // Named like a kept copy but not marked as one by a restore.
        const QString ajena = base + QStringLiteral("_20200101_000000");
        auto m = m_srv->Mantenimiento();
        m->Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(ajena));
        m->Ejecutar(QStringLiteral("CREATE DATABASE \"%1\"").arg(guardada));
        m->Ejecutar(QStringLiteral("ALTER DATABASE \"%1\" SET tevo.base_datos = 'anterior'").arg(guardada));
        m->Ejecutar(QStringLiteral("CREATE DATABASE \"%1\"").arg(ajena));
        const auto existe = [&](const QString& b) {
            return m->Valor(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {b}).toLongLong() == 1;
        };
        TFormPrincipal w;
        QVERIFY(!w.AccBasesAnteriores->isEnabled());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tGrabadorAvisos avisos;
        QVERIFY2(Conectar(w), qPrintable(avisos.Textos.join(QLatin1Char('|'))));
        QVERIFY(w.AccBasesAnteriores->isEnabled());
        QStringList listadas, fechas;
        {
            tGuionModal g("Admin::TFormBasesAnteriores", {[&](QWidget* d) {
                              auto* f = qobject_cast<TFormBasesAnteriores*>(d);
                              QVERIFY(f);
                              Captura(f, "bases_anteriores");
                              for (int i = 0; i < f->ListaBases->topLevelItemCount(); ++i) {
                                  listadas << f->ListaBases->topLevelItem(i)->text(0);
                                  fechas << f->ListaBases->topLevelItem(i)->text(1);
                                  QVERIFY(f->ListaBases->topLevelItem(i)->text(2).endsWith(QLatin1String(" MB")));
                              }
                              QVERIFY(f->BtnEliminar->isEnabled());
                              // No: kept.
                              avisos.Responder(false);
                              f->BtnEliminarClick();
                              QVERIFY(existe(guardada));
                              QCOMPARE(f->ListaBases->topLevelItemCount(), 1);
                              // Another database (even one named like a kept copy), or the
                              // collection database itself: refused after Yes, still there.
                              for (const QString& otra : {ajena, base, QStringLiteral("postgres")}) {
                                  avisos.Responder(true);
                                  QVERIFY(!f->Eliminar_Base(otra));
                                  QVERIFY(existe(otra));
                              }
                              QCOMPARE(avisos.Cuantos(QStringLiteral("is not a database kept by a restore")), 3);
                              // Yes: dropped, and the list is empty.
                              avisos.Responder(true);
                              f->BtnEliminarClick();
                              QVERIFY(!existe(guardada));
                              QCOMPARE(f->ListaBases->topLevelItemCount(), 0);
                              QVERIFY(!f->BtnEliminar->isEnabled());
                              f->BtnCerrar->click();
                          }});
            w.AccBasesAnteriores->trigger();
            QCOMPARE(g.Pasos_Pendientes(), 0);
        }
        QCOMPARE(listadas, QStringList{guardada});
        QCOMPARE(fechas, QStringList{QLocale().toString(QDateTime(QDate(2026, 12, 14), QTime(9, 30, 15)), QLocale::ShortFormat)});
        QVERIFY(!w.AccBasesAnteriores->isEnabled());
        QVERIFY(w.Conectado());
        m->Ejecutar(QStringLiteral("DROP DATABASE \"%1\"").arg(ajena));
    }
};

QTEST_MAIN(tst_BackupAdmin)
#include "tst_BackupAdmin.moc"
