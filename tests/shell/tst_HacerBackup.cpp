// The backup and restore windows as a user drives them: a backup of a real data folder, a
// changed record, the restore that brings it back; the title never carries the block key; the
// last-backup date only after a complete archive; the start-up reminder's rule.
#include "data/BackupFile.h"
#include "data/BackupFilePassword.h"
#include "data/BackupServidorRed.h"
#include "base/ClavesPrograma.h"
#include "data/EstructuraBd.h"
#include "data/PaqueteDatos.h"
#include "shell/Password.h"
#include "base/Seguridad.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/Configuracion.h"
#include "base/UtilFechas.h"
#include "shell/HacerBackup.h"
#include "base/PasswordDatos.h"
#include "shell/Principal.h"
#include "shell/RestaurarBackup.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QtTest>
#include <sqlite3.h>

namespace {
QString Bd(const QString& Datos) { return QDir(Datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)); }
void Ejecutar(const QString& Datos, const QString& Sql) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(Bd(Datos)).constData(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, Sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}
QString Titulo(const QString& Datos) {
    sqlite3* db = nullptr;
    QString r;
    sqlite3_open(QFile::encodeName(Bd(Datos)).constData(), &db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT sTitulo FROM BdLibros WHERE Id = 1", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}
}  // namespace

class tst_HacerBackup : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> programa;
    QString datos, copias;

    // A backup of the data made through the window into the backups folder, with Password (when
    // given) stored and typed in the session, as the start-up leaves it.
    void Copiar_Con_Ventana(const QString& Password) {
        if (!Password.isEmpty()) {
            Guardar_Password(Password);
            Recordar_Password_Sesion(Password);
        }
        tGrabadorAvisos avisos({true});
        TFormHacerBackup f;
        f.show();
        f.edDirBackup->setText(copias);
        QVERIFY(f.BtnAceptar->isEnabled());
        f.BtnAceptar->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(avisos.Textos, QStringList{QStringLiteral("The backup operation has finished successfully")});
    }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        programa = Nueva_Carpeta_Programa_Prueba();
        datos = QDir(programa->path()).filePath(QStringLiteral("Datos"));
        copias = QDir(programa->path()).filePath(QStringLiteral("Copias"));
        QVERIFY(QDir().mkpath(datos) && QDir().mkpath(copias));
        Ejecutar(datos, QStringLiteral("CREATE TABLE BdLibros(Id INTEGER PRIMARY KEY, sTitulo TEXT); "
                                       "INSERT INTO BdLibros VALUES(1, 'Antes de la copia')"));
        QVERIFY(Asignar_Directorio_Datos(datos));
        Opciones.sDirBackup = QString();
        Opciones.dUltimoBackup = 0.0;
        Olvidar_Password_Sesion();
    }

    void ida_y_vuelta_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("no password") << QString();
        QTest::newRow("stored password") << QStringLiteral("mi-clave");
    }
    void ida_y_vuelta() {
        QFETCH(QString, password);
        Copiar_Con_Ventana(password);
        if (QTest::currentTestFailed()) return;
        const QString archivo = QDir(copias).filePath(Nombre_Fichero_Backup(false, QDate::currentDate()));
        QVERIFY(QFileInfo(archivo).isFile());
        QVERIFY(qAbs(Fecha_Opciones(Opciones.dUltimoBackup).secsTo(QDateTime::currentDateTime())) < 60);
        // The title: the enciphered name, then (with a password) a verifier, never the key.
        TBackupFile b;
        QByteArray titulo;
        b.ReadHeader(archivo, nullptr, titulo);
        const QByteArray nombre = QFileInfo(archivo).fileName().toLatin1();
        QCOMPARE(Desencripta(titulo, Clave_Password()).left(nombre.size()), nombre);
        const QByteArray parte = titulo.mid(nombre.size());
        QCOMPARE(parte.isEmpty(), password.isEmpty());
        if (!password.isEmpty()) {
            QVERIFY(Es_Verificador_Password_Backup(parte));
            QVERIFY(!titulo.contains(Password_Datos()));
        }

        Ejecutar(datos, QStringLiteral("UPDATE BdLibros SET sTitulo = 'Cambiado' WHERE Id = 1"));
        // Yes to "start restoring now?", then the closing message.
        tGrabadorAvisos grabador({true, true});
        const QStringList& avisos = grabador.Textos;
        {
            TFormRestaurarBackup f;
            f.show();
            // The last backup's archive is offered.
            QCOMPARE(QDir::cleanPath(f.edFichBackup->text()), QDir::cleanPath(archivo));
            f.BtnRestaurar->click();
        }
        QCOMPARE(avisos.size(), 2);
        QVERIFY2(avisos[0].contains(QStringLiteral("Do you want to start restoring now?")), qPrintable(avisos[0]));
        QCOMPARE(avisos[1], QStringLiteral("The restore operation has finished successfully"));
        // News of a success is no warning: the box bears the program's name, as the backup's does.
        QCOMPARE(grabador.Avisos[1].Tipo, uint8_t(taInformacion));
        QCOMPARE(grabador.Avisos[1].Titulo, QStringLiteral("Information"));
        QCOMPARE(Titulo(datos), QStringLiteral("Antes de la copia"));
        QCOMPARE(QDir(datos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QLatin1String(NOMBRE_FICHERO_BD)});
    }

    // An archive this window writes is one the administration program takes as the Personal
    // version's (it offers to restore it on the server); with a stored password its title
    // carries more than the name, and the server refuses it.
    void restaurable_en_el_servidor_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("no password") << QString();
        QTest::newRow("stored password") << QStringLiteral("mi-clave");
    }
    void restaurable_en_el_servidor() {
        QFETCH(QString, password);
        Copiar_Con_Ventana(password);
        if (QTest::currentTestFailed()) return;
        const QString archivo = QDir(copias).filePath(Nombre_Fichero_Backup(false, QDate::currentDate()));
        QCOMPARE(Tipo_Backup_Servidor(archivo), tTipoBackupServidor::Personal);
        QCOMPARE(Acceso_Permitido_Backup_Servidor(archivo), password.isEmpty());
    }

    void restauracion_rechazada() {
        // An archive that is not a backup of the data (a damaged one) changes nothing.
        tGrabadorAvisos grabador({true, true});
        const QStringList& avisos = grabador.Textos;
        const QString archivo = QDir(copias).filePath(QStringLiteral("otra.bck"));
        {
            TBackupFile b;
            b.BackupTitle = Encripta("Backup ColeccionesTevo 3.20.bck", Clave_Password());
            QFile otro(QDir(copias).filePath(QStringLiteral("Colecciones.db")));
            QVERIFY(otro.open(QIODevice::WriteOnly));
            otro.write("esto no es una base de datos");
            otro.close();
            QVERIFY(b.Backup({otro.fileName()}, archivo));
        }
        const QByteArray antes = [&] { QFile f(Bd(datos)); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        TFormRestaurarBackup f;
        f.show();
        f.edFichBackup->setText(archivo);
        f.BtnRestaurar->click();
        QCOMPARE(avisos.value(1), QStringLiteral("An error has been found while restoring the backup"));
        QFile d(Bd(datos));
        QVERIFY(d.open(QIODevice::ReadOnly));
        QCOMPARE(d.readAll(), antes);
        QVERIFY(!QFileInfo::exists(QDir(datos).filePath(QStringLiteral(".tevo-nuevos"))));
    }

    void desempaquetado_al_inicio_data() {
        QTest::addColumn<QStringList>("tecleadas");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("anterior");  // written by an earlier version, under the enciphered form
        QTest::newRow("right password") << QStringList{QStringLiteral("buena")} << true << false;
        QTest::newRow("wrong, then right") << QStringList{QStringLiteral("mala"), QStringLiteral("buena")} << true << false;
        QTest::newRow("wrong twice") << QStringList{QStringLiteral("mala"), QStringLiteral("otra")} << false << false;
        QTest::newRow("earlier version's key, right") << QStringList{QStringLiteral("buena")} << true << true;
        QTest::newRow("earlier version's key, wrong twice") << QStringList{QStringLiteral("mala"), QStringLiteral("otra")}
                                                            << false << true;
    }
    void desempaquetado_al_inicio() {
        // The start-up asks the password before anything is unpacked; a password the package's
        // header does not admit leaves the package as it was and stops the start-up.
        QFETCH(QStringList, tecleadas);
        QFETCH(bool, abierto);
        QFETCH(bool, anterior);
        Guardar_Password(QStringLiteral("buena"));
        Opciones.fEncriptarDatos = 1;
        Opciones.fPasswordInicio = 0;
        QString error;
        const QString buena = QStringLiteral("buena");
        QVERIFY(Encriptar_Datos(datos, anterior ? Password_Datos_De(buena) : Clave_Paquete_De(buena), &error));
        QVERIFY(Borrar_Datos_Encriptados(datos, &error));
        const QByteArray paquete = [&] { QFile f(Fichero_Paquete(datos)); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        // The password window is a real dialog, typed into; the program's messages ("The password
        // is not correct.") go to the recorder.
        tGrabadorAvisos avisos;
        auto responder = std::make_shared<std::function<void(int)>>();
        *responder = [&, responder](int i) {
            if (i >= tecleadas.size()) return;
            Responder_Modal_De<TFormPassword>([&, i, responder](TFormPassword* p) {
                p->EditPassword->setText(tecleadas[i]);
                (*responder)(i + 1);
                p->BtnAceptar->click();
            });
        };
        // The answer chain holds itself; emptying it at the end breaks that cycle.
        const auto romper = qScopeGuard([responder] { *responder = {}; });
        (*responder)(0);
        QCOMPARE(Comprobar_Datos_Encriptados(), abierto);
        QCOMPARE(avisos.Cuantos(QStringLiteral("The password is not correct.")),
                 int(tecleadas.size() - tecleadas.count(QStringLiteral("buena"))));
        // The right password is the program's own: the session keeps it for the packing at close.
        QCOMPARE(Hay_Password_Sesion(), abierto);
        if (abierto) {
            QCOMPARE(Titulo(datos), QStringLiteral("Antes de la copia"));
            QVERIFY(!QFileInfo::exists(Fichero_Paquete(datos)));
            QCOMPARE(Clave_Paquete_Datos(), Clave_Paquete_De(buena));
        } else {
            QVERIFY(!QFileInfo::exists(Bd(datos)));
            QFile f(Fichero_Paquete(datos));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), paquete);
        }
        Opciones.fEncriptarDatos = 0;
    }

    void recordatorio_data() {
        QTest::addColumn<bool>("activo");
        QTest::addColumn<int>("hace");  // days since the last backup; -1 = never
        QTest::addColumn<bool>("toca");
        QTest::newRow("never made") << true << -1 << false;
        QTest::newRow("one day short") << true << 9 << false;
        QTest::newRow("exactly the days") << true << 10 << true;
        QTest::newRow("reminder off") << false << 30 << false;
    }
    void recordatorio() {
        QFETCH(bool, activo);
        QFETCH(int, hace);
        QFETCH(bool, toca);
        const QDateTime ahora(QDate(2024, 3, 15), QTime(9, 0));
        const double ultimo = hace < 0 ? 0.0 : Valor_Fecha_Opciones(ahora.addDays(-hace).addSecs(3600 * 5));
        QCOMPARE(Toca_Recordar_Backup(activo, ultimo, 10, ahora), toca);
    }

    void fechas_y_nombres() {
        const QDateTime f(QDate(2011, 3, 2), QTime(14, 30));
        QCOMPARE(Fecha_Opciones(Valor_Fecha_Opciones(f)), f);
        QVERIFY(Nombre_Fichero_Backup(false, f.date()).endsWith(QStringLiteral(" 2011-03-02.bck")));
        QVERIFY(Es_Carpeta_Disquete(QStringLiteral("a:\\")));
        QVERIFY(!Es_Carpeta_Disquete(QStringLiteral("Backups")));
        // The last backup as the start-up offer and the backup windows show it: one space before the day.
        const QDateTime hoy = Ahora_Sin_Milisegundos();
        QCOMPARE(Texto_Ultimo_Backup(Valor_Fecha_Opciones(hoy)), Fecha_Hora_Texto(hoy) + QStringLiteral(" (today)"));
        QCOMPARE(Texto_Ultimo_Backup(0.0), QStringLiteral("No backup available"));
    }
};

QTEST_MAIN(tst_HacerBackup)
#include "tst_HacerBackup.moc"
