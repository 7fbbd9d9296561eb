// The structure-upgrade window: its information panel in the program's second panel style (maroon
// bold text on white) over the fonts the base form gives the window, and its texts for the two
// kinds of upgrade.
#include "base/InfoFuente.h"
#include "base/Version.h"
#include "shell/FormEstructuraBd.h"
#include "tests/common/CarpetaPrueba.h"

#include <QFrame>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

class tst_FormEstructuraBd : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
    }

    void panel_data() {
        QTest::addColumn<int>("Modo");
        QTest::addColumn<QString>("Titulo");
        QTest::newRow("version") << 0 << "%1, upgrading data version";
        QTest::newRow("structure") << 1 << "%1, upgrading data structure";
    }
    void panel() {
        QFETCH(int, Modo);
        QFETCH(QString, Titulo);
        TFormEstructuraBd f;
        f.Mostrar(Modo);
        QCOMPARE(f.windowTitle(), Titulo.arg(Titulo_Programa()));
        QVERIFY(f.PanelInfo->autoFillBackground());
        QCOMPARE(f.PanelInfo->palette().color(QPalette::Window), QColor(Qt::white));
        // What the user reads: the label's own colour and font.
        QCOMPARE(f.LblInfo->palette().color(QPalette::WindowText), Color_De_Windows(0x000080));
        QVERIFY(f.LblInfo->font().bold());
        QVERIFY(f.LblInfo->text().startsWith(QStringLiteral("This process is upgrading")));
        f.Ocupado = false;
        f.close();
    }
};

QTEST_MAIN(tst_FormEstructuraBd)
#include "tst_FormEstructuraBd.moc"
