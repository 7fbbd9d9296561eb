// The TLS the programs ask of the multi-user server: the mode in force from what the settings
// beside the program hold (the setup's record that TLS is required never lets a weaker mode
// through, a root certificate means the certificate is checked, a mistyped mode is handed on to
// be refused by name), and the setup's record written into the maker's settings without
// touching the rest of the file.
#include "data/TlsServidorRed.h"

#include "base/CarpetaPrograma.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the test that expected content.
QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// A failed QVERIFY marks the test as failed but returns only from this helper. The file is closed
// when f goes out of scope, so its bytes are on disk before the code under test reads them.
void Escribir(const QString& Ruta, const QByteArray& Contenido) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Contenido);
}
}  // namespace

class tst_TlsServidorRed : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // The name begins with the program name that init hands to Usar_Carpeta_Programa; the two must
    // change together, or the tests would write one file while the programs' code reads another.
    QString Fichero() const { return m_dir->filePath(QStringLiteral("ColeccionesTevo_fabricante.ini")); }

   private Q_SLOTS:
    // Runs before every row of every table, so each one starts in a new empty folder and never
    // sees the file of the row before. The folder must exist before its path is handed over.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        Usar_Carpeta_Programa(m_dir->path(), QStringLiteral("ColeccionesTevo"));
    }

    // A written mode wins over the certificate. With none written, a certificate gives verify-full
    // and no certificate gives prefer. The requirement then lifts prefer, allow and disable to
    // require, and leaves the stronger modes as they are.
    void modo_efectivo_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("raiz");
        QTest::addColumn<bool>("obligatorio");
        QTest::addColumn<QString>("efectivo");
        QTest::newRow("nothing set") << "" << "" << false << "prefer";
        QTest::newRow("root certificate") << "" << "/etc/ca.crt" << false << "verify-full";
        QTest::newRow("TLS required by the setup") << "" << "" << true << "require";
        QTest::newRow("required, with a root certificate") << "" << "/etc/ca.crt" << true << "verify-full";
        QTest::newRow("required over prefer") << "prefer" << "" << true << "require";
        QTest::newRow("required over allow") << "allow" << "" << true << "require";
        QTest::newRow("required over disable") << "disable" << "" << true << "require";
        QTest::newRow("required keeps verify-ca") << "verify-ca" << "" << true << "verify-ca";
        QTest::newRow("mode as written") << "disable" << "" << false << "disable";
        QTest::newRow("mode with blanks and capitals") << " Require " << "" << false << "require";
        // The certificate only fills in for a missing mode: a written "require" is not raised to
        // verify-full.
        QTest::newRow("mode over the certificate") << "require" << "/etc/ca.crt" << false << "require";
        QTest::newRow("mistyped mode handed on") << "verify_full" << "" << true << "verify_full";
    }
    void modo_efectivo() {
        QFETCH(QString, modo);
        QFETCH(QString, raiz);
        QFETCH(bool, obligatorio);
        QFETCH(QString, efectivo);
        QCOMPARE(Modo_Ssl_Efectivo(modo, raiz, obligatorio), efectivo);
    }

    // What the programs read from the file beside them.
    void leer_del_fichero_data() {
        QTest::addColumn<QByteArray>("contenido");  // empty: no file
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("raiz");
        QTest::newRow("no file") << QByteArray() << "prefer" << "";
        // A file without the [Servidor] group gives the same result as no file at all.
        QTest::newRow("no group") << QByteArray("[Fabricante]\nNombre=X\n") << "prefer" << "";
        QTest::newRow("recorded by the setup") << QByteArray("[Servidor]\nTlsObligatorio=true\n") << "require" << "";
        QTest::newRow("recorded as not required") << QByteArray("[Servidor]\nTlsObligatorio=false\n") << "prefer" << "";
        QTest::newRow("root certificate") << QByteArray("[Servidor]\nCertificadoRaiz=/etc/ca.crt\n") << "verify-full"
                                          << "/etc/ca.crt";
        QTest::newRow("required over a weaker mode")
            << QByteArray("[Servidor]\nModoSsl=prefer\nTlsObligatorio=true\n") << "require" << "";
    }
    void leer_del_fichero() {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, modo);
        QFETCH(QString, raiz);
        // Empty content stands for no file, so nothing is written and the defaults are read.
        if (!contenido.isEmpty()) Escribir(Fichero(), contenido);
        QString m, r;
        Leer_Ssl_Configurado(m, r);
        QCOMPARE(m, modo);
        QCOMPARE(r, raiz);
    }

    // The setup's record: the one line, the file's comments and other groups as they were.
    void anotar_data() {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<bool>("obligatorio");
        QTest::addColumn<QByteArray>("despues");
        QTest::newRow("no file") << QByteArray() << true
                                 << QByteArray("; Whether the multi-user server takes its users' connections with "
                                               "TLS only: written by its setup.\n[Servidor]\nTlsObligatorio=true\n");
        QTest::newRow("other groups and comments kept")
            << QByteArray("; The maker.\n[Fabricante]\nNombre=TevoSoft\n") << true
            << QByteArray("; The maker.\n[Fabricante]\nNombre=TevoSoft\n\n; Whether the multi-user server takes its "
                          "users' connections with TLS only: written by its setup.\n[Servidor]\nTlsObligatorio=true\n");
        // The new line follows the last setting of the group and stays ahead of the blank line
        // before [Tools]. As the group was already there, no explanatory comment is added.
        QTest::newRow("into the group, before the next one")
            << QByteArray("[Servidor]\n; mine\nModoSsl=verify-full\n\n[Tools]\nA=b\n") << true
            << QByteArray("[Servidor]\n; mine\nModoSsl=verify-full\nTlsObligatorio=true\n\n[Tools]\nA=b\n");
        // The first line with the key takes the new value and the later one is removed, although
        // it is written with blanks around the equals sign, so the key is left with one value.
        QTest::newRow("its line changed, once")
            << QByteArray("[Servidor]\nTlsObligatorio=true\nModoSsl=require\nTlsObligatorio = true\n") << false
            << QByteArray("[Servidor]\nTlsObligatorio=false\nModoSsl=require\n");
        QTest::newRow("another group's key of that name left alone")
            << QByteArray("[Otra]\nTlsObligatorio=x\n") << true
            << QByteArray("[Otra]\nTlsObligatorio=x\n\n; Whether the multi-user server takes its users' connections "
                          "with TLS only: written by its setup.\n[Servidor]\nTlsObligatorio=true\n");
    }
    void anotar() {
        QFETCH(QByteArray, antes);
        QFETCH(bool, obligatorio);
        QFETCH(QByteArray, despues);
        if (!antes.isEmpty()) {
            Escribir(Fichero(), antes);
            // Group reading is set explicitly so that the comparison below can tell whether
            // rewriting the file keeps its permissions.
            QFile::setPermissions(Fichero(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        }
        Anotar_Tls_Obligatorio(m_dir->path(), obligatorio);
        QCOMPARE(Leer(Fichero()), despues);
        // Qt reports the current user's rights besides the owner's, hence the User flags that were
        // never set. A file created by the call has no earlier permissions to compare with.
        if (!antes.isEmpty())
            QCOMPARE(QFile::permissions(Fichero()),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                         QFileDevice::ReadGroup);
        // Read back as the programs read it.
        QString m, r;
        Leer_Ssl_Configurado(m, r);
        // The mode depends on what the file held before: the row with ModoSsl=verify-full keeps
        // it, and the others come to require. When TLS is not required, only the file's text is
        // checked.
        if (obligatorio)
            QVERIFY2(m == QLatin1String("require") || m.startsWith(QLatin1String("verify")), qPrintable(m));
        // A second record changes nothing more.
        Anotar_Tls_Obligatorio(m_dir->path(), obligatorio);
        QCOMPARE(Leer(Fichero()), despues);
    }
};

// Nothing here opens a window, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(tst_TlsServidorRed)
#include "tst_TlsServidorRed.moc"
