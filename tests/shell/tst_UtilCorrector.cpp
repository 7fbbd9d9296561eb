// The program's one spell checker: made once, with the user's spell folder first among the
// dictionary folders; controls are checked as you type only once it exists, only when
// editable, and only while the user's choice (kept in Spell.cfg) says so.
#include "platform/spell/CorrectorOrtografico.h"
#include "base/CarpetaPrograma.h"
#include "base/TevoSoft.h"
#include "shell/UtilCorrector.h"
#include "tests/common/CarpetaPrueba.h"

#include <QSettings>
#include <QStandardPaths>
#include <QSyntaxHighlighter>
#include <QTextEdit>
#include <QtTest>

namespace {
// A QSyntaxHighlighter made for a document becomes its child object, and a plain QTextEdit has
// none. Finding one therefore shows that the checker is attached, without asking the checker
// itself.
bool Revisado(QTextEdit& E) { return !E.document()->findChildren<QSyntaxHighlighter*>().isEmpty(); }
}  // namespace

// Each test function, and each data row, starts with no shared checker and a new program folder:
// init makes the folder, and cleanup drops first the checker and then the folder. Tests can thus
// look at the first set-up again and again within one process.
class tst_UtilCorrector : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_programa = Nueva_Carpeta_Programa_Prueba(); }
    // The checker is released while the folder it was set up under still exists. This slot also
    // runs after a failed check, so no checker leaks into the next test.
    void cleanup() {
        Liberar_Corrector();
        m_programa.reset();
    }

    void una_vez() {
        QVERIFY(!Corrector_Compartido());
        tCorrectorOrtografico* c = Configurar_Corrector(4212, 4214);
        QVERIFY(c);
        QVERIFY(c->Disponible());
        // A second set-up hands back the same object and ignores its arguments: the values checked
        // below are still 4212 and 4214, not 1 and 2.
        QCOMPARE(Configurar_Corrector(1, 2), c);
        QCOMPARE(Corrector_Compartido(), c);
        const tConfigCorrector& k = Config_Corrector();
        QCOMPARE(k.Ayuda_Corrector, 4212);
        QCOMPARE(k.Ayuda_Opciones, 4214);
        // The user's folder has to be first in the list. value(0) gives an empty string on an
        // empty list, so a missing entry fails the comparison instead of stopping the program as
        // at(0) could.
        QCOMPARE(k.Carpetas.value(0), Dir_Spell_Usuario());
        QVERIFY(k.Carpetas.contains(Dir_Spell(false)));
        QVERIFY(k.Carpetas.contains(Dir_Spell(true)));
        QCOMPARE(k.Fichero_Config, QDir(Dir_Spell_Usuario()).filePath(QStringLiteral("Spell.cfg")));
        QCOMPARE(k.Fichero_Aprendizaje, QDir(Dir_Spell_Usuario()).filePath(QStringLiteral("Learning.adl")));
        QVERIFY(!k.Autocorregir);
        QVERIFY(QFileInfo(Dir_Spell_Usuario()).isDir());
    }

    // The "editable" row is the one where all three conditions hold; each other row breaks a
    // single one of them.
    void revisar_al_escribir_data() {
        QTest::addColumn<bool>("configurado");
        QTest::addColumn<bool>("solo_lectura");
        QTest::addColumn<bool>("eleccion");
        QTest::addColumn<bool>("revisado");
        QTest::newRow("before set-up") << false << false << true << false;
        QTest::newRow("editable") << true << false << true << true;
        QTest::newRow("read-only") << true << true << true << false;
        QTest::newRow("switched off") << true << false << false << false;
    }
    void revisar_al_escribir() {
        QFETCH(bool, configurado);
        QFETCH(bool, solo_lectura);
        QFETCH(bool, eleccion);
        QFETCH(bool, revisado);
        // The choice is set after the set-up and before the control is activated. In the "before
        // set-up" row both calls are skipped, so eleccion has no effect there and activation must
        // simply do nothing.
        if (configurado) {
            Configurar_Corrector(0, 0);
            Usar_Revision_Al_Escribir(eleccion);
        }
        QTextEdit e;
        e.setPlainText(QStringLiteral("a mispeled word"));
        // Set before the activation below, which has to find the control already read-only.
        e.setReadOnly(solo_lectura);
        Activar_Corrector_Control(&e);
        QCOMPARE(Revisado(e), revisado);
        // In three of the rows nothing was attached, so this also shows that switching off an
        // unchecked control does no harm.
        Desactivar_Corrector_Control(&e);
        QVERIFY(!Revisado(e));
    }

    // The user's choice outlives the program: the next start reads it from Spell.cfg.
    void eleccion_guardada() {
        Configurar_Corrector(0, 0);
        // The last row of the previous test chose false; starting from true here shows that its
        // choice did not carry over.
        QVERIFY(Config_Corrector().Revisar_Al_Escribir);
        Usar_Revision_Al_Escribir(false);
        const QString cfg = Config_Corrector().Fichero_Config;
        QVERIFY(QFile::exists(cfg));
        // Releasing and setting up again plays the part of a program restart: the choice can no
        // longer come from the old object.
        Liberar_Corrector();
        Configurar_Corrector(0, 0);
        QVERIFY(!Config_Corrector().Revisar_Al_Escribir);
        QTextEdit e;
        Activar_Corrector_Control(&e);
        QVERIFY(!Revisado(e));
    }
};

QTEST_MAIN(tst_UtilCorrector)
#include "tst_UtilCorrector.moc"
