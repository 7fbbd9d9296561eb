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
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/GuionModal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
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

QByteArray Cifrado(const QString& Password) { return Encripta(Texto_A_Ansi(Password), Clave_Password()); }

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
        // "ł" is outside the stored code page: it must not pass for the "?" of the stored one.
        QTest::newRow("caracter no representable") << "ab?d" << 1 << QStringList{QStringLiteral("ab\u0142d")} << false
                                                   << 1 << 1;
    }
    void intentos() {
        QFETCH(QString, guardado);
        QFETCH(int, limite);
        QFETCH(QStringList, tecleos);
        QFETCH(bool, aceptado);
        QFETCH(int, intentos);
        QFETCH(int, avisos);

        TFormPassword d;
        d.Establecer_Esperado(guardado.isEmpty() ? QByteArray() : Cifrado(guardado));
        d.Establecer_Clave(Clave_Password());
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
        QVERIFY(Pedir_Password_Texto(devuelto, QStringLiteral("Test"), Cifrado(visto), Clave_Password(), uint8_t(modo), 1));
        QVERIFY(!guion.Colgado);
        QCOMPARE(devuelto, visto);
    }

    void pedir_password_texto() {
        const QByteArray esperado = Cifrado(QStringLiteral("secreto"));
        QString tecleado = QStringLiteral("previo");
        QString titulo;
        {
            tGuionModal guion("TFormPassword", {[&](QWidget* w) {
                                  titulo = w->windowTitle();
                                  Teclear_Y_Aceptar(QStringLiteral("secreto"))(w);
                              }});
            QVERIFY(Pedir_Password_Texto(tecleado, QStringLiteral("Decrypt data"), esperado, Clave_Password(), 0, 2));
        }
        QCOMPARE(titulo, QStringLiteral("Decrypt data"));
        QCOMPARE(tecleado, QStringLiteral("secreto"));
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("uno")), Cancelar()});
            QVERIFY(!Pedir_Password_Texto(tecleado, QStringLiteral("x"), esperado, Clave_Password(), 0, 2));
            QCOMPARE(guion.Avisos.size(), 1);
        }
        QVERIFY(tecleado.isEmpty());
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("uno")), Teclear_Y_Aceptar(QStringLiteral("dos"))});
            QVERIFY(!Pedir_Password(QStringLiteral("x"), esperado, Clave_Password(), 0, 2));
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

    // The data key chain: the start-up question builds the same key as the stored password.
    void pedir_password_datos() {
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Guardar_Password(QStringLiteral("Secreto1"));
        Guardar_Configuracion();
        const QByteArray guardado = Password_Guardado();
        QCOMPARE(guardado, Cifrado(QStringLiteral("Secreto1")));
        const QByteArray clave_config = Clave_Datos;  // what the record's writer derived
        QVERIFY(!clave_config.isEmpty());

        // Not asked: no data key.
        QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), guardado, false));
        QVERIFY(Clave_Datos.isEmpty());
        QCOMPARE(Password_Datos(), guardado);  // without a key, the record's stored form

        // Refused twice: false, the data key stays as it was.
        Clave_Datos = QByteArrayLiteral("antes");
        {
            tGuionModal guion("TFormPassword",
                              {Teclear_Y_Aceptar(QStringLiteral("secreto1")), Teclear_Y_Aceptar(QStringLiteral("otra"))});
            QVERIFY(!Pedir_Password_Datos(QStringLiteral("t"), guardado, true));
            QCOMPARE(guion.Avisos.size(), 2);
        }
        QCOMPARE(Clave_Datos, QByteArrayLiteral("antes"));

        // Accepted: the key wraps the stored form, which Password_Datos unwraps.
        {
            tGuionModal guion("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Secreto1"))});
            QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), guardado, true));
        }
        QCOMPARE(Clave_Datos, Encripta(guardado, Clave_Fija()));
        QCOMPARE(Clave_Datos, clave_config);
        QCOMPARE(Password_Datos(), guardado);
        QVERIFY(!Clave_Datos.contains("Secreto1"));
    }

    // Changing the password through the set-password dialog updates the stored form; the old
    // password stops opening the program, the new one does, and neither is ever in the file.
    void cambiar_password() {
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        Guardar_Password(QStringLiteral("Viejo123"));
        Guardar_Configuracion();
        const QByteArray anterior = Password_Guardado();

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
        QVERIFY(Password_Guardado() != anterior);
        QCOMPARE(Password_Guardado(), Cifrado(QStringLiteral("Nueva456")));

        const QByteArray fichero = Leer(Fichero_Opciones);
        QVERIFY(!fichero.isEmpty());
        for (const char* claro : {"Nueva456", "Viejo123"}) {
            QVERIFY(!fichero.contains(claro));
            QVERIFY(!Password_Guardado().contains(claro));
            QVERIFY(!Clave_Datos.contains(claro));
        }

        // The next start reads the new stored form back.
        Inicializar_Comun();
        Leer_Configuracion(actualizado);
        QCOMPARE(Password_Guardado(), Cifrado(QStringLiteral("Nueva456")));
        {
            tGuionModal guion2("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Viejo123")), Cancelar()});
            QVERIFY(!Pedir_Password_Datos(QStringLiteral("t"), Password_Guardado(), true));
        }
        {
            tGuionModal guion2("TFormPassword", {Teclear_Y_Aceptar(QStringLiteral("Nueva456"))});
            QVERIFY(Pedir_Password_Datos(QStringLiteral("t"), Password_Guardado(), true));
            QVERIFY2(guion2.Avisos.isEmpty(), qPrintable(guion2.Avisos.join(QLatin1Char('/'))));
        }
        QCOMPARE(Password_Datos(), Cifrado(QStringLiteral("Nueva456")));
    }
};

QTEST_MAIN(tst_Password)
#include "tst_Password.moc"
