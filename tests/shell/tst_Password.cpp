// The password question, the set-password dialog and the data key chain, driven as a user would.
#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "platform/system/TiposBinarios.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "shell/PalabraAcceso.h"
#include "shell/Password.h"
#include "base/PasswordDatos.h"
#include "base/TablaIdioma.h"
#include "base/VerificadorClave.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/GuionModal.h"
#include "tests/common/PasswordAnterior.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtEndian>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
// One attempt: types Texto over whatever is selected and presses OK.
tGuionModal::tPaso Teclear_Y_Aceptar(const QString& Texto) {
    return [Texto](QWidget* w) {
        auto* d = static_cast<TFormPassword*>(w);
        Teclear(d->EditPassword, Texto);
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
    };
}

tGuionModal::tPaso Cancelar() {
    return [](QWidget* w) { QTest::mouseClick(static_cast<TFormPassword*>(w)->BtnCancelar, Qt::LeftButton); };
}

// A record holding the verifier of Password, or no password for an empty one.
void Record_Con(const QString& Password) {
    Configuracion_Por_Defecto();
    if (!Password.isEmpty()) Guardar_Password(Password);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class tst_Password : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> carpeta;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The dialogs show English through the translation table the build lays out.
        const QString tabla = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat");
        if (!QFile::exists(tabla)) QSKIP("TEVO_PROGRAM_DIR names no translation table (run through ctest)");
        Abrir_Tabla_Idioma(tabla);
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }
    void init() {
        carpeta = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(carpeta->isValid());
    }

    void intentos_data() {
        QTest::addColumn<QString>("guardado");  // the password whose stored form is expected; "" none
        QTest::addColumn<int>("limite");
        QTest::addColumn<QStringList>("tecleos");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<int>("intentos");
        QTest::addColumn<int>("avisos");
        const QStringList nada;
        QTest::newRow("correcta") << "secreto" << 2 << QStringList{"secreto"} << true << 1 << 0;
        QTest::newRow("mal y luego bien") << "secreto" << 2 << QStringList{"malo", "secreto"} << true << 2 << 1;
        QTest::newRow("dos mal con limite 2") << "secreto" << 2 << QStringList{"malo", "peor"} << false << 2 << 2;
        QTest::newRow("otra mayuscula") << "secreto" << 1 << QStringList{"Secreto"} << false << 1 << 1;
        QTest::newRow("sin limite") << "secreto" << 0 << QStringList{"a", "b", "c", "secreto"} << true << 4 << 3;
        QTest::newRow("nada guardado acepta") << "" << 2 << QStringList{"cualquiera"} << true << 0 << 0;
    }
    void intentos() {
        QFETCH(QString, guardado);
        QFETCH(int, limite);
        QFETCH(QStringList, tecleos);
        QFETCH(bool, aceptado);
        QFETCH(int, intentos);
        QFETCH(int, avisos);

        Record_Con(guardado);
        TFormPassword d;
        if (!guardado.isEmpty()) d.Establecer_Comprobacion(&Comprobar_Password_Programa);
        d.Establecer_Limite(limite);
        tGuionModal guion("TFormPassword");
        for (const QString& t : tecleos) guion.Anadir(Teclear_Y_Aceptar(t));
        const int r = d.exec();
        QVERIFY(!guion.Colgado);
        QCOMPARE(guion.Pasos_Pendientes(), 0);
        QCOMPARE(r == QDialog::Accepted, aceptado);
        QCOMPARE(d.Intentos(), intentos);
        QCOMPARE(int(guion.Avisos.size()), avisos);
        for (const QString& a : guion.Avisos) QVERIFY2(a.contains(QLatin1String("The password is not valid")), qPrintable(a));
        // Refused at the limit: the edit is emptied, so nothing of the attempt stays behind.
        if (!aceptado) QVERIFY(d.EditPassword->text().isEmpty());
    }

    void aceptar_solo_con_texto() {
        TFormPassword d;
        QCOMPARE(d.EditPassword->echoMode(), QLineEdit::Password);
        QVERIFY(!d.BtnAceptar->isEnabled());
        Teclear(d.EditPassword, QStringLiteral("x"));
        QVERIFY(d.BtnAceptar->isEnabled());
        d.EditPassword->clear();
        QVERIFY(!d.BtnAceptar->isEnabled());
        QCOMPARE(d.windowTitle(), QStringLiteral("Access"));
        QCOMPARE(d.LblTexto->text(), QStringLiteral("&Enter the password"));
    }

    void mayusculas_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("visto");
        QTest::newRow("modo 1 pasa a mayusculas") << 1 << "clave9x" << "CLAVE9X";
        QTest::newRow("modo 1 con acentos") << 1 << QStringLiteral("ñandú") << QStringLiteral("ÑANDÚ");
        QTest::newRow("modo 0 como se teclea") << 0 << "Clave9x" << "Clave9x";
        QTest::newRow("modo 2 como se teclea") << 2 << "clave" << "clave";
    }
    void mayusculas() {
        QFETCH(int, modo);
        QFETCH(QString, tecleado);
        QFETCH(QString, visto);
        // The stored form is of the text as shown, so the comparison sees the converted text.
        QString devuelto;
        tGuionModal guion("TFormPassword", {[&](QWidget* w) {
                              auto* d = static_cast<TFormPassword*>(w);
                              Teclear(d->EditPassword, tecleado);
                              QCOMPARE(d->EditPassword->text(), visto);
                              QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
                          }});
        const auto comprobar = [&](const QString& t) { return t == visto; };
        QVERIFY(Pedir_Password_Texto(devuelto, QStringLiteral("Test"), comprobar, uint8_t(modo), 1));
        QVERIFY(!guion.Colgado);
        QCOMPARE(devuelto, visto);
    }

    void pedir_password_texto() {
        Record_Con(QStringLiteral("secreto"));
        const tComprobarPassword esperado = &Comprobar_Password_Programa;
        QString tecleado = QStringLiteral("previo");
        QString titulo;
        {
            tGuionModal guion("TFormPassword", {[&](QWidget* w) {
                                  titulo = w->windowTitle();
                                  Teclear_Y_Aceptar(QStringLiteral("secreto"))(w);
                              }});
            QVERIFY(Pedir_Password_Texto(tecleado, QStringLiteral("Decrypt data"), esperado, 0, 2));
        }
        QCOMPARE(titulo, QStringLiteral("Decrypt data"));
        QCOMPARE(tecleado, QStringLiteral("secreto"));
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("uno")), Cancelar()});
            QVERIFY(!Pedir_Password_Texto(tecleado, QStringLiteral("x"), esperado, 0, 2));
            QCOMPARE(guion.Avisos.size(), 1);
        }
        QVERIFY(tecleado.isEmpty());
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("uno")), Teclear_Y_Aceptar(QStringLiteral("dos"))});
            QVERIFY(!Pedir_Password(QStringLiteral("x"), esperado, 0, 2));
            QVERIFY(!guion.Colgado);
        }
    }

    // Setting a password: the rules of the set-password dialog.
    void palabra_acceso_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmacion");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("foco");
        QTest::newRow("3 caracteres") << "abc" << "abc" << false << "The password must have at least 4 characters"
                                      << "EditPassword";
        QTest::newRow("4 caracteres") << "abcd" << "abcd" << true << "" << "";
        QTest::newRow("15 caracteres") << "abcdefghijklmno" << "abcdefghijklmno" << true << "" << "";
        QTest::newRow("solo difieren en mayuscula") << "Abcd1" << "abcd1" << false << "The passwords do not match"
                                                    << "EditConfirmar";
        QTest::newRow("distintas") << "abcd1" << "abcd2" << false << "The passwords do not match" << "EditConfirmar";
        QTest::newRow("fuera del juego de caracteres")
            << QStringLiteral("cla\u0142e") << QStringLiteral("cla\u0142e") << false << "Western European"
            << "EditPassword";
    }
    void palabra_acceso() {
        QFETCH(QString, password);
        QFETCH(QString, confirmacion);
        QFETCH(bool, aceptado);
        QFETCH(QString, aviso);
        QFETCH(QString, foco);
        TFormPalabraAcceso d;
        QString enfocado;
        tGuionModal guion("TFormPalabraAcceso", {[&](QWidget*) {
                              Teclear(d.EditPassword, password);
                              Teclear(d.EditConfirmar, confirmacion);
                              QTest::mouseClick(d.BtnAceptar, Qt::LeftButton);
                          },
                                                 [&](QWidget*) {
                                                     if (d.focusWidget()) enfocado = d.focusWidget()->objectName();
                                                     d.reject();
                                                 }});
        const int r = d.exec();
        QCOMPARE(r == QDialog::Accepted, aceptado);
        if (aceptado) {
            QCOMPARE(d.EditPassword->text(), password);
            QVERIFY(guion.Avisos.isEmpty());
        } else {
            QCOMPARE(guion.Avisos.size(), 1);
            QVERIFY2(guion.Avisos.first().startsWith(QLatin1String("Warning|")), qPrintable(guion.Avisos.first()));
            QVERIFY2(guion.Avisos.first().contains(aviso), qPrintable(guion.Avisos.first()));
            QCOMPARE(enfocado, foco);
        }
    }

    void palabra_acceso_limites_y_mascara() {
        TFormPalabraAcceso d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Program access password"));
        QVERIFY(!d.BtnAceptar->isEnabled());
        Teclear(d.EditPassword, QStringLiteral("abcdefghijklmnop"));  // 16 typed
        QCOMPARE(d.EditPassword->text(), QStringLiteral("abcdefghijklmno"));
        QVERIFY(!d.BtnAceptar->isEnabled());
        Teclear(d.EditConfirmar, QStringLiteral("a"));
        QVERIFY(d.BtnAceptar->isEnabled());
        // Masked when it opens; the user may unmask both edits at once.
        d.show();
        QVERIFY(d.chbEnmascarar->isChecked());
        QCOMPARE(d.EditPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(d.EditConfirmar->echoMode(), QLineEdit::Password);
        QCOMPARE(d.focusWidget(), d.chbEnmascarar);
        d.chbEnmascarar->click();
        QCOMPARE(d.EditPassword->echoMode(), QLineEdit::Normal);
        QCOMPARE(d.EditConfirmar->echoMode(), QLineEdit::Normal);
        d.close();
    }

    // The start-up question: the session keeps the password as typed only after a right entry.
    void pedir_password_datos() {
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Guardar_Password(QStringLiteral("Secreto1"));
        Guardar_Configuracion();

        // Not asked: the session keeps no password, and no key comes from the record.
        Recordar_Password_Sesion(QStringLiteral("antes"));
        QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), false));
        QVERIFY(!Hay_Password_Sesion());
        QVERIFY(Password_Datos().isEmpty());
        QVERIFY(Clave_Paquete_Datos().isEmpty());

        // Refused twice: false, the session's copy stays as it was.
        Recordar_Password_Sesion(QStringLiteral("antes"));
        {
            tGuionModal guion("TFormPassword",
                              {Teclear_Y_Aceptar(QStringLiteral("secreto1")), Teclear_Y_Aceptar(QStringLiteral("otra"))});
            QVERIFY(!Pedir_Password_Datos(QStringLiteral("t"), true));
            QCOMPARE(guion.Avisos.size(), 2);
        }
        QCOMPARE(Clave_Paquete_Datos(), QByteArray("antes"));

        // Accepted: the keys come from the typed text.
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Secreto1"))});
            QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), true));
        }
        QVERIFY(Hay_Password_Sesion());
        QCOMPARE(Clave_Paquete_Datos(), Clave_Paquete_De(QStringLiteral("Secreto1")));
        QCOMPARE(Password_Datos(), Password_Datos_De(QStringLiteral("Secreto1")));
        QVERIFY(Password_Datos() != Password_Datos_De(QStringLiteral("Secreto2")));

        // A later question checks against the verifier and leaves a session's copy as it is.
        Olvidar_Password_Sesion();
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("x")), Teclear_Y_Aceptar(QStringLiteral("y"))});
            QVERIFY(!Pedir_Password_Programa(QStringLiteral("Restore")));
        }
        QVERIFY(!Hay_Password_Sesion());
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Secreto1"))});
            QVERIFY(Pedir_Password_Programa(QStringLiteral("Restore")));
        }
        QCOMPARE(Clave_Paquete_Datos(), Clave_Paquete_De(QStringLiteral("Secreto1")));
    }

    // The verifier: made with a fresh salt each time, it admits the password and nothing else.
    void verificador_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("admitido");
        const QString larga = QString(1000, QLatin1Char('x')) + QStringLiteral("fin");
        QTest::newRow("right") << "Secreto1" << "Secreto1" << true;
        QTest::newRow("wrong") << "Secreto1" << "Secreto2" << false;
        QTest::newRow("other case") << "Secreto1" << "secreto1" << false;
        QTest::newRow("empty typed") << "Secreto1" << "" << false;
        QTest::newRow("prefix") << "Secreto1" << "Secreto" << false;
        QTest::newRow("long, right") << larga << larga << true;
        QTest::newRow("long, last character wrong") << larga << larga.left(larga.size() - 1) + QLatin1Char('N') << false;
        QTest::newRow("accented") << QStringLiteral("Contraseña€") << QStringLiteral("Contraseña€") << true;
        QTest::newRow("accented, unaccented typed") << QStringLiteral("Contraseña€") << QStringLiteral("Contrasena€")
                                                   << false;
        QTest::newRow("outside the code page") << QStringLiteral("\u5bc6\u7801\U0001F511") << QStringLiteral("\u5bc6\u7801\U0001F511")
                                               << true;
        // Earlier versions would have stored both as "??": the verifier tells them apart.
        QTest::newRow("outside the code page, other") << QStringLiteral("\u5bc6\u7801") << QStringLiteral("\u0142\u0142")
                                                      << false;
    }
    void verificador() {
        QFETCH(QString, password);
        QFETCH(QString, tecleado);
        QFETCH(bool, admitido);
        Configuracion_Por_Defecto();
        QVERIFY(!Comprobar_Password_Programa(password));  // nothing stored: nothing is right
        Guardar_Password(password);
        const QByteArray v = Verificador_Password_Guardado();
        QCOMPARE(v.size(), 56);
        QVERIFY(Password_Guardado_Anterior().isEmpty());
        QCOMPARE(Comprobar_Password_Programa(tecleado), admitido);
        QVERIFY(Comprobar_Password_Programa(password));
        // A fresh salt: the same password never gives the same verifier.
        Guardar_Password(password);
        QVERIFY(Verificador_Password_Guardado() != v);
        QCOMPARE(Comprobar_Password_Programa(tecleado), admitido);
    }

    // The program stores the start-up password's verifier with its strong count, which the
    // verifier carries: a check reads it from there, so a verifier of another count (the
    // suites' cheap ones, an earlier release's) is checked with its own.
    void verificador_fuerte() {
        Configuracion_Por_Defecto();
        Limitar_Iteraciones_Nuevas(0);
        const auto fin = qScopeGuard([] { Limitar_Iteraciones_Nuevas(1000); });
        Guardar_Password(QStringLiteral("Fuerte#1"));
        const QByteArray v = Verificador_Password_Guardado();
        QCOMPARE(qFromLittleEndian<qint32>(v.constData() + 20), 600000);
        QVERIFY(Comprobar_Password_Programa(QStringLiteral("Fuerte#1")));
        Limitar_Iteraciones_Nuevas(1000);
        Guardar_Password(QStringLiteral("Barato#1"));
        QCOMPARE(qFromLittleEndian<qint32>(Verificador_Password_Guardado().constData() + 20), 1000);
        QVERIFY(Comprobar_Password_Programa(QStringLiteral("Barato#1")));
        QVERIFY(!Comprobar_Password_Programa(QStringLiteral("Fuerte#1")));
        // The strong verifier stored again is checked with its own count.
        std::memcpy(Opciones.VerificadorPassword.b, v.constData(), size_t(v.size()));
        QVERIFY(Comprobar_Password_Programa(QStringLiteral("Fuerte#1")));
        QVERIFY(!Comprobar_Password_Programa(QStringLiteral("Barato#1")));
    }

    // A record of an earlier version (the password enciphered in the file) is converted at the
    // first right entry: the verifier takes its place and the enciphered form leaves the file.
    void conversion_forma_anterior() {
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Guardar_Password_Forma_Anterior(QStringLiteral("Viejo123"));
        Opciones.fPasswordInicio = 1;
        Guardar_Configuracion();
        const QByteArray anterior = Forma_Anterior(QStringLiteral("Viejo123"));
        QVERIFY(Leer(Fichero_Opciones).contains(anterior));

        // The next start reads it; wrong passwords leave it as it was.
        Inicializar_Comun();
        Leer_Configuracion(actualizado);
        QCOMPARE(Password_Guardado_Anterior(), anterior);
        {
            tGuionModal guion("TFormPassword",
                              {Teclear_Y_Aceptar(QStringLiteral("viejo123")), Teclear_Y_Aceptar(QStringLiteral("Viejo12"))});
            QVERIFY(!Pedir_Password_Datos(QStringLiteral("t"), true));
        }
        QVERIFY(Leer(Fichero_Opciones).contains(anterior));
        QVERIFY(Verificador_Password_Guardado().isEmpty());

        // The first right entry converts it, and the password's part of the file is written at
        // once; a change not yet accepted elsewhere in the record (a dialog open) is not.
        const QByteArray dias = Leer(Fichero_Opciones).mid(711, 4);
        Opciones.iDiasBackup = 77;
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Viejo123"))});
            QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), true));
            QVERIFY(guion.Avisos.isEmpty());
        }
        QCOMPARE(Clave_Paquete_Datos(), Clave_Paquete_De(QStringLiteral("Viejo123")));
        // Backups and packages of earlier versions still open: their key comes from the typed text.
        QCOMPARE(Password_Datos(), anterior);
        const QByteArray fichero = Leer(Fichero_Opciones);
        QCOMPARE(fichero.size(), 15999);
        QVERIFY(!fichero.contains(anterior));
        QVERIFY(!fichero.contains("Viejo123"));
        QCOMPARE(fichero.mid(86, 4), QByteArray("PBK2"));
        QCOMPARE(fichero.mid(711, 4), dias);
        QCOMPARE(QFile(Fichero_Opciones).permissions(),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

        // The next start checks against the verifier; the flags were kept.
        Inicializar_Comun();
        Leer_Configuracion(actualizado);
        QVERIFY(Password_Guardado_Anterior().isEmpty());
        QCOMPARE(int(Opciones.fPasswordInicio), 1);
        QVERIFY(Comprobar_Password_Programa(QStringLiteral("Viejo123")));
        QVERIFY(!Comprobar_Password_Programa(QStringLiteral("Viejo124")));
    }

    // "ł" is outside the earlier versions' code page: it must not pass for the "?" they stored.
    void conversion_caracter_no_representable() {
        Configuracion_Por_Defecto();
        Guardar_Password_Forma_Anterior(QStringLiteral("ab?d"));
        QVERIFY(!Comprobar_Password_Programa(QStringLiteral("ab\u0142d")));
        QVERIFY(Verificador_Password_Guardado().isEmpty());
        QVERIFY(Comprobar_Password_Programa(QStringLiteral("ab?d")));
        QVERIFY(!Verificador_Password_Guardado().isEmpty());
    }

    // Nothing in the options file turns back into the password: whatever window of the file the
    // earlier versions' cipher deciphers, under any key of the keys file, the password is not
    // there. The same search finds the password in an earlier version's file, so it can fail.
    void nada_recuperable_en_el_fichero() {
        const QString password = QStringLiteral("Clave#2024");
        const QByteArray ansi = Texto_A_Ansi(password);
        const QList<QByteArray> claves{Clave_Interna(), Clave_Password(), Clave_Fija(), Password_Tablas()};
        const auto recuperable = [&](const QByteArray& Fichero) {
            if (Fichero.contains(ansi) || Fichero.contains(password.toUtf8())) return true;
            for (int i = 0; i + 4 <= Fichero.size(); ++i)
                for (const QByteArray& k : claves)
                    if (Desencripta(Fichero.mid(i, 32), k).contains(ansi)) return true;
            return false;
        };
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Guardar_Password_Forma_Anterior(password);
        Guardar_Configuracion();
        QVERIFY(recuperable(Leer(Fichero_Opciones)));

        Guardar_Password(password);
        Opciones.fPasswordInicio = 1;
        Guardar_Configuracion();
        QVERIFY(!recuperable(Leer(Fichero_Opciones)));
        QVERIFY(Comprobar_Password_Programa(password));
    }

    // Changing the password through the set-password dialog: the old password stops opening the
    // program, the new one does, and neither is ever in the file.
    void cambiar_password() {
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Guardar_Password(QStringLiteral("Viejo123"));
        Guardar_Configuracion();
        const QByteArray anterior = Verificador_Password_Guardado();

        {
            TFormPalabraAcceso d;
            tGuionModal guion("TFormPalabraAcceso", {[&](QWidget*) {
                                  Teclear(d.EditPassword, QStringLiteral("Nueva456"));
                                  Teclear(d.EditConfirmar, QStringLiteral("Nueva456"));
                                  QTest::mouseClick(d.BtnAceptar, Qt::LeftButton);
                              }});
            QCOMPARE(d.exec(), int(QDialog::Accepted));
            Guardar_Password(d.EditPassword->text());
        }
        Guardar_Configuracion();
        QVERIFY(Verificador_Password_Guardado() != anterior);

        const QByteArray fichero = Leer(Fichero_Opciones);
        QVERIFY(!fichero.isEmpty());
        for (const QString& claro : {QStringLiteral("Nueva456"), QStringLiteral("Viejo123")}) {
            QVERIFY(!fichero.contains(claro.toUtf8()));
            QVERIFY(!fichero.contains(Forma_Anterior(claro)));
        }

        // The next start reads the new verifier back.
        Inicializar_Comun();
        Leer_Configuracion(actualizado);
        {
            tGuionModal guion2("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Viejo123")), Cancelar()});
            QVERIFY(!Pedir_Password_Datos(QStringLiteral("t"), true));
        }
        {
            tGuionModal guion2("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Nueva456"))});
            QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), true));
            QVERIFY2(guion2.Avisos.isEmpty(), qPrintable(guion2.Avisos.join(QLatin1Char('/'))));
        }
        QCOMPARE(Password_Datos(), Password_Datos_De(QStringLiteral("Nueva456")));
    }
};

QTEST_MAIN(tst_Password)
#include "tst_Password.moc"
