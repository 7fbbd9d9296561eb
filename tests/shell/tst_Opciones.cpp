// The options dialog: the rules between controls and fields, the copy put back on Cancel, the
// password and encryption coupling, and the session autostart entry the view options write.
#include "shell/ConexionServidor.h"
#include "platform/system/InicioAutomatico.h"
#include "base/ClaveApiPeliculas.h"
#include "base/Configuracion.h"
#include "shell/Opciones.h"
#include "shell/PalabraAcceso.h"
#include "shell/Password.h"
#include "base/TablaIdioma.h"
#include "base/Version.h"
#include "base/UtilFicheros.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/GuionModal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
QByteArray Bytes_Registro() { return QByteArray(reinterpret_cast<const char*>(&Opciones), TAMANIO_OPCIONES); }

QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the program password through the dialog's own button and the set-password dialog.
void Poner_Password(TFormOpciones& d, const QString& Password) {
    tGuionModal guion("TFormPalabraAcceso", {[Password](QWidget* w) {
                          auto* p = static_cast<TFormPalabraAcceso*>(w);
                          Teclear(p->EditPassword, Password);
                          Teclear(p->EditConfirmar, Password);
                          QTest::mouseClick(p->BtnAceptar, Qt::LeftButton);
                      }});
    d.PageControl->setCurrentWidget(d.tsSeguridad);
    QTest::mouseClick(d.BtnPassword, Qt::LeftButton);
    QCOMPARE(guion.Pasos_Pendientes(), 0);
}
}  // namespace

class tst_Opciones : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> carpeta;

    // The dialog shown, filled from the record, its first page change done.
    std::unique_ptr<TFormOpciones> Abrir() {
        auto d = std::make_unique<TFormOpciones>();
        d->show();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        return d;
    }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        carpeta = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(carpeta->isValid());
        Configuracion_Por_Defecto();
        Configuracion_Cargada = true;
    }

    void puerto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("puerto");
        QTest::addColumn<bool>("valido");
        QTest::newRow("vacio") << "" << 0 << true;
        QTest::newRow("no numero") << "abc" << 0 << true;
        QTest::newRow("normal") << "12011" << 12011 << true;
        QTest::newRow("blancos") << " 80 " << 80 << true;
        QTest::newRow("cero") << "0" << 0 << false;
        QTest::newRow("maximo") << "65535" << 65535 << true;
        QTest::newRow("fuera de rango") << "65536" << 65536 << false;
        QTest::newRow("cinco nueves") << "99999" << 99999 << false;
    }
    void puerto() {
        QFETCH(QString, texto);
        QFETCH(int, puerto);
        QFETCH(bool, valido);
        bool v = !valido;
        QCOMPARE(Puerto_De_Texto(texto, &v), puerto);
        QCOMPARE(v, valido);
    }

    void dias_prestamo_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("dias");
        QTest::newRow("vacio") << "" << 7;
        QTest::newRow("cero") << "0" << 1;
        QTest::newRow("no numero") << "x" << 7;
        QTest::newRow("normal") << "15" << 15;
        QTest::newRow("tres cifras") << "999" << 999;
    }
    void dias_prestamo() {
        QFETCH(QString, texto);
        QFETCH(int, dias);
        QCOMPARE(Dias_Prestamo_De_Texto(texto), dias);
    }

    void tipo_conexion_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("guardado");  // what the item shown stores back
        QTest::newRow("red local") << 0 << 0 << 0;
        QTest::newRow("internet") << 6 << 1 << 6;
        QTest::newRow("otro nivel") << 3 << 1 << 6;
        QTest::newRow("negativo") << -1 << 1 << 6;
    }
    void tipo_conexion() {
        QFETCH(int, tipo);
        QFETCH(int, item);
        QFETCH(int, guardado);
        QCOMPARE(Item_De_Tipo_Conexion(tipo), item);
        QCOMPARE(Tipo_Conexion_De_Item(item), guardado);
    }

    void sitio_peliculas_data() {
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("item");
        QTest::newRow("el unico") << 0 << 0;
        QTest::newRow("igual al numero de items") << 1 << 0;
        QTest::newRow("muy alto") << 40 << 0;
        QTest::newRow("ninguno") << -1 << -1;
        QTest::newRow("negativo") << -7 << -1;
    }
    void sitio_peliculas() {
        QFETCH(int, indice);
        QFETCH(int, item);
        QCOMPARE(Item_Sitio_Peliculas(indice, 1), item);
    }

    void tecla_ip_data() {
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<int>("posicion");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("cifra al principio") << "1" << 0 << true;
        QTest::newRow("punto al principio") << "." << 0 << false;
        QTest::newRow("punto dentro de una parte") << "." << 2 << true;
        QTest::newRow("punto al empezar la segunda parte") << "." << 4 << false;
        QTest::newRow("punto al empezar la cuarta parte") << "." << 12 << false;
        QTest::newRow("letra") << "a" << 1 << false;
        QTest::newRow("retroceso") << "\b" << 5 << true;
        QTest::newRow("menos") << "-" << 1 << false;
    }
    void tecla_ip() {
        QFETCH(QString, tecla);
        QFETCH(int, posicion);
        QFETCH(bool, aceptada);
        QCOMPARE(Tecla_Ip_Aceptada(tecla[0], posicion), aceptada);
        // The dialog's address edit obeys the same rule: a refused key leaves its text alone.
        if (tecla[0].isPrint() && !aceptada) {
            auto d = Abrir();
            d->edIP->setText(QStringLiteral("192.168.001.010"));
            d->edIP->setCursorPosition(posicion);
            const QString antes = d->edIP->text();
            QTest::keyClick(d->edIP, tecla[0].toLatin1());
            QCOMPARE(d->edIP->text(), antes);
            d->reject();
        }
    }

    // Everything the dialog did to the record in place is undone by Cancel, to the last byte.
    void cancelar_tras_defecto() {
        Guardar_Password(QStringLiteral("secreto"));
        Opciones.fEncriptarDatos = 1;
        Opciones.fPasswordInicio = 1;
        Opciones.bPosicionBarra = 3;
        Opciones.fVerBarraEstado = 0;
        Opciones.fuGeneral.Tamanio = 14;
        Opciones.cGrids = 0x123456;
        Opciones.iDiasPrestamo = 30;
        Opciones.sServidorCddb = QStringLiteral("cddb.example");
        Opciones.Reservado15407.b[3] = 0x5A;  // bytes the dialog never shows
        Guardar_Configuracion();
        // The options file (it holds the start-up password's stored form) is its owner's only.
        QCOMPARE(int(QFile::permissions(Fichero_Opciones) & 0x7077), 0x6000);  // owner read/write; group and others nothing
        const QByteArray antes = Bytes_Registro();
        const QByteArray fichero = Leer(Fichero_Opciones);

        tGrabadorAvisos avisos({true, true, true});
        auto d = Abrir();
        QTest::mouseClick(d->BtnDefecto, Qt::LeftButton);
        d->Inicializar_Apariencia(0);
        d->PageControl->setCurrentWidget(d->tsSeguridad);
        QTest::mouseClick(d->BtnEliminarPassword, Qt::LeftButton);
        QCOMPARE(avisos.Avisos.size(), 3);
        // The buttons did change the record in memory...
        QVERIFY(Bytes_Registro() != antes);
        QCOMPARE(int(Opciones.bPosicionBarra), 1);
        QCOMPARE(int(Opciones.fPasswordGuardado), 0);
        QCOMPARE(d->cbPosBotonera->currentIndex(), 0);
        QTest::mouseClick(d->BtnCancelar, Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Rejected));
        // ...and Cancel put every byte back, and wrote nothing.
        QCOMPARE(Bytes_Registro(), antes);
        QCOMPARE(Leer(Fichero_Opciones), fichero);
    }

    // The music page says when the CD look-up's server is asked over plain HTTP (the e-mail
    // address then travels unencrypted), from the stored settings and as they are typed.
    void aviso_cddb_sin_cifrar_data() {
        QTest::addColumn<QString>("guardado");  // host|path|port in the record
        QTest::addColumn<bool>("aviso_al_abrir");
        QTest::addColumn<QString>("tecleado");  // then typed into the page
        QTest::addColumn<bool>("aviso");
        QTest::newRow("the defaults") << "gnudb.gnudb.org|/~cddb/cddb.cgi|443" << false << "||" << false;
        QTest::newRow("stored over plain HTTP") << "cddb.example|/~cddb/cddb.cgi|80" << true
                                                << "cddb.example|/~cddb/cddb.cgi|80" << true;
        QTest::newRow("typed: port 443") << "cddb.example|/p|80" << true << "cddb.example|/p|443" << false;
        QTest::newRow("typed: https://") << "cddb.example|/p|80" << true << "https://cddb.example|/p|8443" << false;
        QTest::newRow("typed: http://") << "gnudb.gnudb.org|/~cddb/cddb.cgi|443" << false << "http://h|/p|" << true;
        QTest::newRow("typed: another port") << "gnudb.gnudb.org|/~cddb/cddb.cgi|443" << false << "h|/p|8880" << true;
    }
    void aviso_cddb_sin_cifrar() {
        QFETCH(QString, guardado);
        QFETCH(bool, aviso_al_abrir);
        QFETCH(QString, tecleado);
        QFETCH(bool, aviso);
        const QStringList g = guardado.split(QLatin1Char('|')), t = tecleado.split(QLatin1Char('|'));
        Opciones.sServidorCddb = g[0];
        Opciones.sRutaCddb = g[1];
        Opciones.sPuertoCddb = g[2];
        auto d = Abrir();
        QCOMPARE(!d->LblCifradoCDDB->isHidden(), aviso_al_abrir);
        d->edServidorCDDB->setText(t[0]);
        d->edServidorCDDBAdicional->setText(t[1]);
        d->edServidorCDDBPuerto->setText(t[2]);
        QCOMPARE(!d->LblCifradoCDDB->isHidden(), aviso);
        QVERIFY(d->LblCifradoCDDB->text().contains(QLatin1String("travel unencrypted")));
    }

    // OK stores the controls by the table's rules and writes exactly the record to the file.
    void aceptar_data() {
        QTest::addColumn<QString>("dias");
        QTest::addColumn<QString>("cddb");  // host, path and port, "|"-separated
        QTest::addColumn<int>("dias_guardados");
        QTest::addColumn<QString>("cddb_guardado");
        QTest::newRow("dias vacio") << "" << "h|/p|81" << 7 << "h|/p|81";
        QTest::newRow("dias cero") << "0" << "h|/p|81" << 1 << "h|/p|81";
        QTest::newRow("dias normal") << "21" << "h||" << 21 << "h||";
        QTest::newRow("cddb en blanco") << "3" << "||" << 3 << "gnudb.gnudb.org|/~cddb/cddb.cgi|443";
    }
    void aceptar() {
        QFETCH(QString, dias);
        QFETCH(QString, cddb);
        QFETCH(int, dias_guardados);
        QFETCH(QString, cddb_guardado);
        auto d = Abrir();
        d->cbPosBotonera->setCurrentIndex(2);
        d->chbBarraEstado->setChecked(false);
        d->edDiasPrestamoProximo->setText(dias);
        const QStringList c = cddb.split(QLatin1Char('|'));
        d->edServidorCDDB->setText(c[0]);
        d->edServidorCDDBAdicional->setText(c[1]);
        d->edServidorCDDBPuerto->setText(c[2]);
        // The CD look-up's hello address is kept as typed, without the blanks around it.
        d->edCorreoCDDB->setText(QStringLiteral(" yo@example.org "));
        d->cbWebIMDB->setCurrentIndex(-1);
        d->cbCampoIMDB->setCurrentIndex(1);
        // The movie database's key: shown masked, kept trimmed.
        QCOMPARE(d->edClaveIMDB->echoMode(), QLineEdit::Password);
        d->edClaveIMDB->setText(QStringLiteral(" 0123456789abcdef0123456789abcdef "));
        qobject_cast<QRadioButton*>(d->rgVentanaIni->findChild<QRadioButton*>(QStringLiteral("rgVentanaIni_6")))
            ->setChecked(true);
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(int(Opciones.bPosicionBarra), 3);
        QCOMPARE(int(Opciones.fVerBarraEstado), 0);
        QCOMPARE(int32_t(Opciones.iDiasPrestamo), dias_guardados);
        QCOMPARE(QStringList({Opciones.sServidorCddb.Texto(), Opciones.sRutaCddb.Texto(), Opciones.sPuertoCddb.Texto()})
                     .join(QLatin1Char('|')),
                 cddb_guardado);
        QCOMPARE(Opciones.DialogoCddb.sCorreoCddb.Texto(), QStringLiteral("yo@example.org"));
        QCOMPARE(int32_t(Opciones.iSitioPeliculas), -1);
        QCOMPARE(int32_t(Opciones.iCampoPeliculas), 1);
        QCOMPARE(Clave_Api_Peliculas(Opciones), QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(int32_t(Opciones.iModuloInicio), 6);
        QCOMPARE(Leer(Fichero_Opciones), Bytes_Registro());
    }

    // Shown and stored again without a change, the record comes back as it was (the font fields
    // read back what they show).
    void ida_y_vuelta() {
        const QByteArray antes = Bytes_Registro();
        auto d = Abrir();
        d->Guardar_Controles();
        QCOMPARE(Bytes_Registro(), antes);
        d->reject();
    }

    // Encryption is on only with a password stored and the start-up question on, both ways.
    void password_y_encriptacion_data() {
        QTest::addColumn<bool>("quitar_inicio_si");  // the answer when the start-up question is switched off
        QTest::newRow("se desactiva la encriptacion") << true;
        QTest::newRow("se queda como estaba") << false;
    }
    void password_y_encriptacion() {
        QFETCH(bool, quitar_inicio_si);
        auto d = Abrir();
        d->PageControl->setCurrentWidget(d->tsSeguridad);
        // No password: nothing on the page can switch encryption or a question on.
        QVERIFY(!d->chbEmpaquetarDatos->isEnabled());
        QVERIFY(!d->gbPassword->isEnabled());
        QVERIFY(!d->BtnEliminarPassword->isEnabled());

        Poner_Password(*d, QStringLiteral("clave1"));
        QCOMPARE(int(Opciones.fPasswordGuardado), 1);
        QVERIFY(d->chbEmpaquetarDatos->isEnabled());
        QVERIFY(d->BtnEliminarPassword->isEnabled());
        QVERIFY(d->chbPasswordGeneral->isChecked());
        QCOMPARE(d->BtnPassword->text(), QStringLiteral("Modify current pass&word"));

        d->chbPasswordGeneral->setChecked(false);
        d->chbEmpaquetarDatos->setChecked(true);
        QVERIFY(d->chbPasswordGeneral->isChecked());

        tGrabadorAvisos avisos({quitar_inicio_si});
        d->chbPasswordGeneral->setChecked(false);
        QCOMPARE(avisos.Avisos.size(), 1);
        QCOMPARE(avisos.Avisos[0].Titulo, QStringLiteral("Deactivate data encryption"));
        QCOMPARE(d->chbEmpaquetarDatos->isChecked(), !quitar_inicio_si);
        QCOMPARE(d->chbPasswordGeneral->isChecked(), !quitar_inicio_si);

        // Removing the password while encryption is on takes encryption with it.
        d->chbPasswordGeneral->setChecked(true);
        d->chbEmpaquetarDatos->setChecked(true);
        avisos.Responder(true);
        QTest::mouseClick(d->BtnEliminarPassword, Qt::LeftButton);
        QCOMPARE(avisos.Avisos.last().Titulo, QStringLiteral("Remove program password"));
        QVERIFY(!d->chbEmpaquetarDatos->isChecked());
        QVERIFY(!d->chbEmpaquetarDatos->isEnabled());
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        QCOMPARE(int(Opciones.fPasswordGuardado), 0);
        QCOMPARE(int(Opciones.fEncriptarDatos), 0);
        QCOMPARE(int(Opciones.fPasswordInicio), 0);
        QVERIFY(Configuracion_Plausible(Opciones));
    }

    // Unchecking encryption while a password is stored asks first; No keeps it on.
    void desactivar_encriptacion() {
        Guardar_Password(QStringLiteral("secreto"));
        Opciones.fEncriptarDatos = 1;
        Opciones.fPasswordInicio = 1;
        auto d = Abrir();
        tGrabadorAvisos avisos({false});
        d->chbEmpaquetarDatos->setChecked(false);
        QCOMPARE(avisos.Avisos.size(), 1);
        QVERIFY(d->chbEmpaquetarDatos->isChecked());
        d->accept();
    }

    // The deletion warning comes once for each change that leaves both boxes unchecked.
    void aviso_borrado() {
        auto d = Abrir();
        tGrabadorAvisos avisos;
        d->chbVerRegBorrar->setChecked(false);
        d->chbConfirmarBorrar->setChecked(false);
        d->chbConfirmarBorrar->setChecked(true);
        d->chbConfirmarBorrar->setChecked(false);
        QCOMPARE(avisos.Avisos.size(), 2);
        QCOMPARE(int(avisos.Avisos[0].Tipo), int(taAdvertencia));
        d->reject();
    }

    // Options and security questions exclude each other.
    void preguntas_excluyentes() {
        Guardar_Password(QStringLiteral("secreto"));
        auto d = Abrir();
        d->chbPasswordOpciones->setChecked(true);
        d->chbPasswordSeguridad->setChecked(true);
        QVERIFY(!d->chbPasswordOpciones->isChecked());
        d->chbPasswordOpciones->setChecked(true);
        QVERIFY(!d->chbPasswordSeguridad->isChecked());
        d->reject();
    }

    // The security page behind option 9: refused, the user stays where they were; the question
    // comes once per showing.
    void pagina_seguridad_data() {
        QTest::addColumn<bool>("acertar");
        QTest::newRow("rechazada") << false;
        QTest::newRow("aceptada") << true;
    }
    void pagina_seguridad() {
        QFETCH(bool, acertar);
        {
            // The dialog opens on the page last shown: not on this one.
            auto d = Abrir();
            d->PageControl->setCurrentWidget(d->tsGeneral);
            d->reject();
        }
        Guardar_Password(QStringLiteral("secreto"));
        Opciones.fPasswordSeguridad = 1;
        auto d = Abrir();
        d->PageControl->setCurrentWidget(d->tsInicio);
        const auto paso = [acertar](QWidget* w) {
            auto* p = static_cast<TFormPassword*>(w);
            if (!acertar) {
                QTest::mouseClick(p->BtnCancelar, Qt::LeftButton);
                return;
            }
            Teclear(p->EditPassword, QStringLiteral("secreto"));
            QTest::mouseClick(p->BtnAceptar, Qt::LeftButton);
        };
        {
            tGuionModal guion("TFormPassword", {paso});
            d->PageControl->setCurrentWidget(d->tsSeguridad);
            QCOMPARE(guion.Pasos_Pendientes(), 0);
        }
        QCOMPARE(d->PageControl->currentWidget(), acertar ? d->tsSeguridad : d->tsInicio);
        if (acertar) {
            // Back and forth: not asked again during this showing.
            d->PageControl->setCurrentWidget(d->tsGeneral);
            d->PageControl->setCurrentWidget(d->tsSeguridad);
            QCOMPARE(d->PageControl->currentWidget(), d->tsSeguridad);
        }
        d->reject();
    }

    // The pages by mode: single-user has folders and no server page. The title joins the
    // window's name and the program's with a dash, not a hyphen.
    void paginas_monousuario() {
        auto d = Abrir();
        QCOMPARE(d->windowTitle(), QStringLiteral("Program options \u2013 ") + Titulo_Programa());
        QCOMPARE(d->PageControl->indexOf(d->tsServidor), -1);
        QVERIFY(d->PageControl->indexOf(d->tsDirectorios) >= 0);
        QVERIFY(d->chbPasswordGeneral->isVisibleTo(d.get()));
        d->reject();
    }

    // Multi-user: the server page instead of the folders, the port checked, the typed details
    // stored and no server password kept.
    void pagina_servidor_data() {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("puerto valido") << "12011" << true;
        QTest::newRow("puerto fuera de rango") << "70000" << false;
        QTest::newRow("puerto cero") << "0" << false;
        QTest::newRow("puerto vacio") << "" << true;
    }
    void pagina_servidor() {
        QFETCH(QString, puerto);
        QFETCH(bool, aceptado);
        QFile marcador(Fichero_Programa(QStringLiteral(".mu"), false));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        Opciones.Conexion.Password = QStringLiteral("clave");
        Opciones.Conexion.TipoConexion = 6;
        auto d = Abrir();
        QCOMPARE(d->PageControl->indexOf(d->tsDirectorios), -1);
        QVERIFY(d->PageControl->indexOf(d->tsServidor) >= 0);
        QVERIFY(!d->chbPasswordGeneral->isVisibleTo(d.get()));
        QVERIFY(!d->gbEncriptar->isVisibleTo(d.get()));
        QVERIFY(d->rbInternet->isChecked());
        d->edHost->setText(QStringLiteral("  servidor  "));
        d->edIP->setText(QStringLiteral("10.0.0.5"));
        d->edPuerto->setText(puerto);
        d->rbRedLocal->setChecked(true);
        tGrabadorAvisos avisos;
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        QCOMPARE(d->isVisible(), !aceptado);
        QCOMPARE(avisos.Avisos.size(), aceptado ? 0 : 1);
        if (aceptado) {
            QCOMPARE(Opciones.Conexion.Host.Texto(), QStringLiteral("servidor"));
            QCOMPARE(Opciones.Conexion.Direccion.Texto(), QStringLiteral("010.000.000.005"));
            QCOMPARE(int32_t(Opciones.Conexion.Puerto), puerto.toInt());
            QCOMPARE(int32_t(Opciones.Conexion.TipoConexion), 0);
            QCOMPARE(Opciones.Conexion.Password.Texto(), QString());
        } else {
            QCOMPARE(d->PageControl->currentWidget(), d->tsServidor);
            d->reject();
            QCOMPARE(Opciones.Conexion.Password.Texto(), QStringLiteral("clave"));
        }
        QFile::remove(Fichero_Programa(QStringLiteral(".mu"), false));
    }

    // The font dialog opens on the family that stands in for one this system lacks, in the
    // field's style: a user who changes only the size keeps a plain font of that look, not the
    // first family of the list in bold italic.
    void fuente_ausente_data() {
        QTest::addColumn<QString>("familia");
        QTest::newRow("family nowhere") << "Nonexistent Family Tevo";
        QTest::newRow("family present") << QFontInfo(QApplication::font()).family();
    }
    void fuente_ausente() {
        QFETCH(QString, familia);
        auto d = Abrir();
        d->PageControl->setCurrentWidget(d->tsApariencia);
        d->pcApariencia->setCurrentWidget(d->tsFuentes);
        d->edFontForms->setText(QStringLiteral(" %1, 12").arg(familia));
        QFont vista;
        tGuionModal guion("QFontDialog", {[&vista](QWidget* w) {
                              auto* f = static_cast<QFontDialog*>(w);
                              vista = f->currentFont();
                              f->accept();
                          }});
        QTest::mouseClick(d->edFontForms, Qt::LeftButton);
        QCOMPARE(guion.Pasos_Pendientes(), 0);
        QVERIFY2(QFontDatabase::hasFamily(vista.family()), qPrintable(vista.family()));
        QCOMPARE(vista.family(), QFontInfo(QFont(familia)).family());
        QVERIFY(!vista.bold());
        QVERIFY2(!vista.italic(), qPrintable(vista.toString() + " / " + d->edFontForms->font().toString()));
        QCOMPARE(vista.pointSize(), 12);
        // Accepted unchanged, the field names the family the dialog showed, at the same size.
        QCOMPARE(d->edFontForms->text().trimmed(), QStringLiteral("%1, 12").arg(vista.family()));
        QVERIFY(!d->edFontForms->font().bold());
    }
    void linea_exec_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("linea");
        QTest::newRow("simple") << "/opt/tevo/ColeccionesTevo" << "\"/opt/tevo/ColeccionesTevo\"";
        QTest::newRow("blanco") << "/home/a b/Tevo" << "\"/home/a b/Tevo\"";
        QTest::newRow("comillas y dolar") << "/x/\"$HOME\"/T" << "\"/x/\\\\\"\\\\$HOME\\\\\"/T\"";
        QTest::newRow("por ciento") << "/x/100%/T" << "\"/x/100%%/T\"";
    }
    void linea_exec() {
        QFETCH(QString, programa);
        QFETCH(QString, linea);
        QCOMPARE(Linea_Exec_Inicio_Automatico(programa), linea);
    }

    void inicio_automatico() {
        const QString nombre = QStringLiteral("TevoPruebaInicio");
        const QString fichero = Fichero_Inicio_Automatico(nombre);
        QVERIFY(fichero.contains(QStringLiteral("/autostart/")));
        QVERIFY(Registrar_Inicio_Automatico(nombre, QStringLiteral("/opt/tevo/ColeccionesTevo")));
        const QString texto = QString::fromUtf8(Leer(fichero));
        QVERIFY(texto.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(texto.contains(QStringLiteral("\nExec=\"/opt/tevo/ColeccionesTevo\"\n")));
        QVERIFY(Quitar_Inicio_Automatico(nombre));
        QVERIFY(!QFile::exists(fichero));
        QVERIFY(Quitar_Inicio_Automatico(nombre));
    }
};

QTEST_MAIN(tst_Opciones)
#include "tst_Opciones.moc"
