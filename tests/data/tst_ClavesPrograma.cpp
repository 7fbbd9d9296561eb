// The built-in keys: built from the keys file, equal wherever they are built, and a broken or
// missing file refused with a text that names the fault but never a value.
#include "base/ClavesPrograma.h"

#include "base/Seguridad.h"
#include "base/CarpetaPrograma.h"
#include "tests/common/ClavesPrueba.h"

#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {
// Builds a keys file in a temporary folder, derives the keys from it and then damages the file in
// one way after another to see the refusal. init() gives each test its own folder and file, so a
// test may alter or remove them freely. Error_De turns a tErrorClaves into its text, with an empty
// text meaning that nothing was thrown; other exceptions pass through. A damaged file must be
// written before Comprobar_Fichero_Claves is called, and the message is then searched for the
// cause and the path.
QString Error_De(void (*f)()) {
    try {
        f();
    } catch (const tErrorClaves& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// Truncate drops the old content, and the file is closed when f goes out of scope, so the caller
// can have it read straight afterwards.
void Escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
}

// Replaces the line of one setting and leaves the others as they are. The equals sign is part of
// the match and the match is at the line's start, so TextoFijo does not touch ClaveTextoFijo. A
// name that is not found leaves the content unchanged.
QByteArray Sustituir_Linea(const QByteArray& fichero, const QByteArray& nombre, const QByteArray& linea_nueva) {
    QList<QByteArray> lineas = fichero.split('\n');
    for (QByteArray& l : lineas)
        if (l.startsWith(QByteArray(nombre + "="))) l = linea_nueva;
    return lineas.join('\n');
}
}  // namespace

class tst_ClavesPrograma : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Full path of the current test's keys file, set again by init().
    QString ruta;

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // QtTest calls this before each test and each data row. Assigning dir deletes the previous
    // folder, and setting the program folder again undoes the change made by tests that point it
    // elsewhere.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        Usar_Carpeta_Programa(dir->path(), QStringLiteral("ColeccionesTevo"));
        ruta = Crear_Fichero_Claves_Prueba(dir->path());
    }

    void nombre_del_fichero() {
        QCOMPARE(Fichero_Claves(), dir->path() + "/ColeccionesTevo_claves.ini");
        // The per-user program folder copies only companion files named this way.
        QVERIFY(Nombre_Fichero_Claves().startsWith("ColeccionesTevo_"));
        // The administration program reads the same file.
        Usar_Carpeta_Programa(dir->path(), QStringLiteral("AdminColeccionesTevo"));
        // ruta was made under the other program's name, so equality shows that the program name
        // does not enter the path.
        QCOMPARE(Fichero_Claves(), ruta);
    }

    void claves_construidas() {
        Comprobar_Fichero_Claves();
        QCOMPARE(Clave_Interna().size(), 14);
        QCOMPARE(Clave_Fija().size(), 10);
        QCOMPARE(Password_Tablas().size(), 9);
        QCOMPARE(Clave_Password(), Clave_Interna());
        // The fixed key is padded from 10 to 14 bytes so that the contents are compared; unequal
        // lengths would make the check pass by themselves.
        QVERIFY(Clave_Interna() != Clave_Fija().leftJustified(14, '\0'));
        // Stable from call to call: stored forms written today must open tomorrow.
        QCOMPARE(Clave_Interna(), Clave_Interna());
        QCOMPARE(Clave_Fija(), Clave_Fija());
        // The pieces are not the keys: neither key appears in the file.
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Both sides are put in upper case, so a key written in lower-case hexadecimal would be
        // found too.
        const QByteArray contenido = f.readAll().toUpper();
        QVERIFY(!contenido.contains(Clave_Interna().toHex().toUpper()));
        QVERIFY(!contenido.contains(Clave_Fija().toHex().toUpper()));
        QVERIFY(!contenido.contains(Password_Tablas().toHex().toUpper()));
    }

    // The internal key opens the table password: the stored bytes are its encipherment.
    void password_tablas_se_abre_con_la_clave_interna() {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray guardado;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("PasswordTablas=")) guardado = QByteArray::fromHex(l.mid(15));
        // The setting's name and its equals sign take 15 characters, which mid(15) skips. The size
        // check also catches a line that was not found, since guardado would then be empty.
        QCOMPARE(guardado.size(), 9);
        // Enciphering keeps the length: 9 bytes in, 9 bytes stored.
        QCOMPARE(Encripta(Password_Tablas(), Clave_Interna()), guardado);
    }

    // The file the build lays out beside the programs is complete and usable.
    void fichero_de_la_compilacion() {
        const QString carpeta = qEnvironmentVariable("TEVO_PROGRAM_DIR");
        // The folder comes from the test run's environment; without it there is no built file to
        // look at.
        if (carpeta.isEmpty()) QSKIP("TEVO_PROGRAM_DIR is not set (run through ctest)");
        Usar_Carpeta_Programa(carpeta, QStringLiteral("ColeccionesTevo"));
        Comprobar_Fichero_Claves();
        const QByteArray p = Password_Tablas();
        QCOMPARE(p.size(), 9);
        for (char c : p) QVERIFY2(QChar::fromLatin1(c).isLetterOrNumber(), "the table password is plain letters and digits");
        // No server password rides with the program: every server makes its own first one.
        QFile f(Fichero_Claves());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("PasswordUsuarioInicial"));
    }

    void fichero_defectuoso_data() {
        QTest::addColumn<QByteArray>("nombre");
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QString>("causa");
        // The new line starts with a semicolon and counts as a comment, so the fault is a missing
        // setting and not a malformed line.
        QTest::newRow("missing setting") << QByteArray("TextoFijo") << QByteArray("; removed")
                                         << "the setting TextoFijo is missing";
        QTest::newRow("not hexadecimal") << QByteArray("ClaveTextoFijo") << QByteArray("ClaveTextoFijo=ZZ0102030405060708090A0B")
                                         << "the setting ClaveTextoFijo is not a sequence of hexadecimal bytes";
        // 19 digits cannot be paired into bytes. The fault reported is the form, not the length,
        // so the form is checked first.
        QTest::newRow("odd digits") << QByteArray("PasswordTablas") << QByteArray("PasswordTablas=0102030405060708090")
                                    << "the setting PasswordTablas is not a sequence of hexadecimal bytes";
        QTest::newRow("short table password") << QByteArray("PasswordTablas") << QByteArray("PasswordTablas=0102")
                                              << "the setting PasswordTablas holds 2 bytes instead of 9";
        // 11 is the first value past the accepted range of 0 to 10.
        QTest::newRow("start beyond the text") << QByteArray("InicioInterno") << QByteArray("InicioInterno=11")
                                               << "the setting InicioInterno is not a number from 0 to 10";
        QTest::newRow("start not a number") << QByteArray("InicioInterno") << QByteArray("InicioInterno=five")
                                            << "the setting InicioInterno is not a number from 0 to 10";
        QTest::newRow("no equals sign") << QByteArray("TextoFijo") << QByteArray("TextoFijo")
                                        << "is not of the form Name=Value";
        // The replacement holds a line break, so one line of the file becomes two with the same
        // name.
        QTest::newRow("twice") << QByteArray("TextoFijo") << QByteArray("TextoFijo=00\nTextoFijo=00")
                               << "the setting TextoFijo appears twice";
    }
    void fichero_defectuoso() {
        QFETCH(QByteArray, nombre);
        QFETCH(QByteArray, linea);
        QFETCH(QString, causa);
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        f.close();
        // Only one line differs from a good file, so the error can come from nothing else.
        Escribir(ruta, Sustituir_Linea(original, nombre, linea));
        const QString error = Error_De(&Comprobar_Fichero_Claves);
        QVERIFY2(error.contains(causa), qPrintable(error));
        QVERIFY(error.contains(ruta));
        // No value of the file reaches the message.
        for (const QByteArray& l : original.split('\n')) {
            const qsizetype igual = l.indexOf('=');
            // Only values of three or more characters are looked for. A one-digit start such as 5
            // could turn up in the message by chance, as in the range "0 to 10" or in the path.
            if (igual > 0 && l.size() - igual > 3) QVERIFY2(!error.toLatin1().contains(l.mid(igual + 1)), qPrintable(error));
        }
    }

    void fichero_ausente() {
        QVERIFY(QFile::remove(ruta));
        const QString error = Error_De(&Comprobar_Fichero_Claves);
        QVERIFY2(error.contains("the file is missing") && error.contains(ruta), qPrintable(error));
        // The keys are asked for directly as well: each one must refuse by itself and not return
        // an empty key.
        QVERIFY_THROWS_EXCEPTION(tErrorClaves, Clave_Interna());
        QVERIFY_THROWS_EXCEPTION(tErrorClaves, Clave_Fija());
        QVERIFY_THROWS_EXCEPTION(tErrorClaves, Password_Tablas());
    }

    void fichero_ilegible() {
        // Root reads a file whatever its permissions, so the refusal could not be provoked.
        if (::geteuid() == 0) QSKIP("file permissions do not bind the superuser");
        // Leaving only the write permission makes the file exist but not open for reading, which
        // must give another message than a missing file.
        QVERIFY(QFile::setPermissions(ruta, QFileDevice::WriteOwner));
        const QString error = Error_De(&Comprobar_Fichero_Claves);
        QVERIFY2(error.contains("cannot be read") && error.contains(ruta), qPrintable(error));
    }

    void sin_seccion() {
        // The setting itself is well formed; what is missing is the section header above it.
        Escribir(ruta, "TextoFijo=00\n");
        const QString error = Error_De(&Comprobar_Fichero_Claves);
        QVERIFY2(error.contains("the section [Claves] is missing"), qPrintable(error));
    }

    void una_carpeta_en_lugar_del_fichero() {
        QVERIFY(QFile::remove(ruta));
        QVERIFY(QDir().mkdir(ruta));
        // Only a refusal is required here; the wording is left open.
        QVERIFY(!Error_De(&Comprobar_Fichero_Claves).isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_ClavesPrograma)
#include "tst_ClavesPrograma.moc"
