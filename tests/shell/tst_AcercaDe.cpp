// The about box: its texts, its caption by mode, and its links.
#include "shell/AcercaDe.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "shell/Fabricante.h"
#include "base/TablaIdioma.h"
#include "base/Version.h"
#include "tests/common/CarpetaPrueba.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Builds the about box against a temporary program folder and checks what it shows and where its
// links lead. initTestCase writes the maker's file and a one-row language table there, and this
// has to happen before a box is constructed, because the texts expected later come from those
// files. The multi-user caption depends on a marker file that titulo() creates and cleanup()
// removes after every row. Links are followed through the box's replaceable Abrir function, so
// clicks are recorded instead of opening anything.
class tst_AcercaDe : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());
        // Must come first: the paths of the maker's file and the language table are asked for only
        // after the folder is set.
        Usar_Carpeta_Programa_Prueba(m_tmp.path());
        QFile f(Fichero_Fabricante());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Fabricante]\nNombre=Maker Test\nWeb=https://maker.example\nEmail=hello@maker.example\n");
        f.close();
        tFilaIdioma fila;
        fila.sForm = QStringLiteral("TFormAcercade");
        fila.sControl = QStringLiteral("BtnAceptar");
        fila.sCampo = QStringLiteral("Caption");
        fila.sTraduccion = QStringLiteral("&OK");
        // The table is written completely before it is opened; its only row gives the accept
        // button the "&OK" that textos() expects.
        Escribir_Tabla_Idioma(Fichero_Tabla_Idioma(), {fila});
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
    }
    // Without this, the marker of a multi-user row would change the caption in whatever test runs
    // next; removing a file that does not exist does no harm.
    void cleanup() { QFile::remove(m_tmp.filePath(QStringLiteral("ColeccionesTevo.mu"))); }

    void textos() {
        TFormAcercade a;
        QCOMPARE(a.LblVersionFg->text(), QStringLiteral("Version %1").arg(Texto_Version()));
        QCOMPARE(a.LblFechaFg->text(), Fecha_Publicacion());
        QVERIFY(a.LblFechaFg->text().contains(QStringLiteral("2015")));
        QCOMPARE(a.LblCopyRightFg->text(), Texto_Aviso_Legal());
        QCOMPARE(a.Lblweb->text(), QStringLiteral("https://maker.example"));
        QCOMPARE(a.LblEmail->text(), QStringLiteral("hello@maker.example"));
        // The maker's name from the file is shown only as the logo's tip here, while the address
        // and e-mail have labels of their own.
        QCOMPARE(a.ImgTevoSoft->toolTip(), QStringLiteral("Maker Test"));
        QCOMPARE(a.ImgLogoEng->height(), 135);
        QCOMPARE(a.BtnAceptar->text(), QStringLiteral("&OK"));
        QVERIFY(a.BtnAceptar->isDefault());
        QCOMPARE(a.size(), QSize(412, 412));
    }

    void titulo_data() {
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("single user") << false << QStringLiteral("About ColeccionesTevo");
        QTest::newRow("multi-user") << true << QStringLiteral("About ColeccionesTevo Multiuser");
    }
    void titulo() {
        QFETCH(bool, multiusuario);
        QFETCH(QString, titulo);
        if (multiusuario) {
            // An empty file is enough: its presence, not its content, selects the multi-user
            // caption. It is created before the box is constructed.
            QFile mu(m_tmp.filePath(QStringLiteral("ColeccionesTevo.mu")));
            QVERIFY(mu.open(QIODevice::WriteOnly));
        }
        TFormAcercade a;
        a.show();
        QCOMPARE(a.windowTitle(), titulo);
        // The box is opened with show(), not exec(), so the test goes on and can read the result
        // after the click has closed it.
        QTest::mouseClick(a.BtnAceptar, Qt::LeftButton);
        QCOMPARE(a.result(), int(QDialog::Accepted));
        QVERIFY(!a.isVisible());
    }

    void enlaces_data() {
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<bool>("doble");
        QTest::addColumn<QString>("destino");
        QTest::newRow("web") << "Lblweb" << false << "https://maker.example";
        // A double click includes an ordinary click, so a link that reacted to both would be
        // opened twice.
        QTest::newRow("web, double click opens once") << "Lblweb" << true << "https://maker.example";
        QTest::newRow("e-mail") << "LblEmail" << false << "mailto:hello@maker.example";
        QTest::newRow("maker's logo") << "ImgTevoSoft" << false << "https://maker.example";
    }
    void enlaces() {
        QFETCH(QString, etiqueta);
        QFETCH(bool, doble);
        QFETCH(QString, destino);
        TFormAcercade a;
        QStringList abiertos;
        // Takes the place of the real opener, records the target and reports success.
        a.Abrir = [&](const QString& d) {
            abiertos << d;
            return true;
        };
        a.show();
        // Labels are found by object name, so these names must match the strings in the rows.
        auto* l = a.findChild<QLabel*>(etiqueta);
        QVERIFY(l);
        if (doble) {
            QTest::mouseDClick(l, Qt::LeftButton);
        } else {
            QTest::mouseClick(l, Qt::LeftButton);
        }
        // Compares the whole list: one opening with the exact target, "mailto:" included for the
        // e-mail label.
        QCOMPARE(abiertos, QStringList{destino});
    }
};

QTEST_MAIN(tst_AcercaDe)
#include "tst_AcercaDe.moc"
