// The install folders and the multi-user marker, on a program folder laid out by the test.
#include "base/CarpetaPrograma.h"
#include "base/TevoSoft.h"
#include "shell/UtilCorrector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks folder lookup and multi-user detection against real directories in a temporary tree. Qt
// Test runs init before each test function and each data row, so folders or a marker made by one
// case cannot reach the next. init selects the program folder before a case asks for paths, and
// the cases then compare the answers as text.
class tst_TevoSoft : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_raiz;
    QString m_programa;

    // Cleaned because QCOMPARE sees text: a doubled or trailing slash would fail on the same
    // folder.
    QString Ruta(const QString& Relativa) const { return QDir::cleanPath(m_raiz->filePath(Relativa)); }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        // <raiz>/Programa is the program's folder; <raiz>/Shared sits beside it when a case makes it.
        m_raiz = std::make_unique<QTemporaryDir>();
        QVERIFY(m_raiz->isValid());
        m_programa = Ruta(QStringLiteral("Programa"));
        QVERIFY(QDir().mkpath(m_programa));
        Usar_Carpeta_Programa(m_programa, QStringLiteral("ColeccionesTevo"));
        QVERIFY(!QFileInfo::exists(Dir_Shared(true)));
    }

    void carpetas_data() {
        QTest::addColumn<QStringList>("Carpetas");  // made before asking
        QTest::addColumn<QString>("Shared");
        QTest::addColumn<QString>("Spell");
        QTest::addColumn<QString>("Spell_Usuario");
        // "<cwd>" stands for the current directory, expected when no Shared exists; the other
        // values are relative to the temporary root.
        QTest::newRow("nothing beside the program")
            << QStringList() << "<cwd>" << "Programa" << "Programa/Spell";
        QTest::newRow("own Spell folder") << QStringList{"Programa/Spell"} << "<cwd>" << "Programa/Spell"
                                          << "Programa/Spell";
        QTest::newRow("Shared beside, no Spell in it")
            << QStringList{"Shared"} << "Shared" << "Programa" << "Programa/Spell";
        QTest::newRow("Shared with its Spell")
            << QStringList{"Shared/Spell"} << "Shared" << "Shared/Spell" << "Programa/Spell";
        QTest::newRow("own Spell wins over the shared one")
            << QStringList{"Shared/Spell", "Programa/Spell"} << "Shared" << "Programa/Spell" << "Programa/Spell";
    }
    void carpetas() {
        QFETCH(QStringList, Carpetas);
        QFETCH(QString, Shared);
        QFETCH(QString, Spell);
        QFETCH(QString, Spell_Usuario);
        // mkpath also creates parents, so "Shared/Spell" alone gives the row its Shared folder.
        for (const QString& c : Carpetas) QVERIFY(QDir().mkpath(Ruta(c)));
        const QString actual = QDir::cleanPath(QDir::currentPath());
        auto esperada = [&](const QString& r) { return r == QLatin1String("<cwd>") ? actual : Ruta(r); };
        QCOMPARE(Dir_Shared(false), esperada(Shared));
        // Must come before Dir_Spell_Usuario, which leaves Programa/Spell on disk: in the first
        // row this call would then find that folder instead of falling back to Programa.
        QCOMPARE(Dir_Spell(false), esperada(Spell));
        QCOMPARE(Dir_Spell_Usuario(), esperada(Spell_Usuario));
        // The user's spell folder always exists once asked for.
        QVERIFY(QFileInfo(Dir_Spell_Usuario()).isDir());
        // With true the path holds even in rows where no Shared folder was made.
        QCOMPARE(Dir_Spell(true), Dir_Shared(true) + QStringLiteral("/Spell"));
    }

    void marcador_multiusuario() {
        QVERIFY(!Es_Multiusuario());
        QFile marcador(QDir(m_programa).filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        // An empty marker is enough, and asking again after each change shows that the answer
        // follows the disk.
        QVERIFY(Es_Multiusuario());
        QVERIFY(marcador.remove());
        QVERIFY(!Es_Multiusuario());
    }
};

QTEST_GUILESS_MAIN(tst_TevoSoft)
#include "tst_TevoSoft.moc"
