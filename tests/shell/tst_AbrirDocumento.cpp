// Opening addresses and documents through the desktop's handlers, and helper programs.
#include "shell/AbrirDocumento.h"
#include "shell/AbridorEscritorio.h"
#include "tests/common/GrabadorAvisos.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Stands in for the desktop: records what would have been opened.
class tReceptor : public QObject {
    Q_OBJECT
   public:
    // Every address handed to the slot, oldest first; init() empties it before each data row.
    QList<QUrl> abiertas;
   public Q_SLOTS:
    // QDesktopServices looks this up by the name "abrir" given at registration, so it has to
    // remain a slot taking one QUrl.
    void abrir(const QUrl& url) { abiertas.append(url); }
};

// Checks the opening functions without launching anything on the desktop. Abrir_Documento is
// watched through URL handlers that lead to the receiver, Abrir_Con_Escritorio through a shell
// script put in place of xdg-open, and the helper program functions through a real sleep process.
// The handlers are registered once for the whole run, while the list of received addresses starts
// empty for each row.
class tst_AbrirDocumento : public QObject {
    Q_OBJECT
    tReceptor receptor;
    // Shared by the whole run, so files written for one row are still there for later ones; each
    // test creates or rewrites the file it needs.
    QTemporaryDir tmp;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(tmp.isValid());
        // While a handler is registered, QDesktopServices passes addresses of that scheme to it
        // instead of to the platform. "file" is in the list because local documents are expected
        // at the receiver as well.
        for (const char* esquema : {"http", "https", "ftp", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &receptor, "abrir");
    }
    void cleanupTestCase() {
        for (const char* esquema : {"http", "https", "ftp", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
        // Ends the helper in case programa_unico stopped halfway; the answer is ignored because
        // normally nothing is left to end.
        Cerrar_Ventana_Clase(QStringLiteral("calc"), QString());
    }
    // QtTest runs this before every row, so abrir() can compare the whole list and the refusal
    // tests can require it to be empty.
    void init() { receptor.abiertas.clear(); }

    void destino_data() {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("destino");
        QTest::newRow("bare e-mail") << "ana@example.org" << "mailto:ana@example.org";
        QTest::newRow("bare e-mail with blanks") << "  ana@example.org " << "mailto:ana@example.org";
        QTest::newRow("capital scheme kept") << "MAILTO:ana@example.org" << "MAILTO:ana@example.org";
        // An at sign alone does not make an e-mail address: text that already has a scheme comes
        // back unchanged, as in the two rows after this one.
        QTest::newRow("web address with at sign") << "http://example.org/@user" << "http://example.org/@user";
        QTest::newRow("secure web with at sign") << "HTTPS://example.org/~a@b" << "HTTPS://example.org/~a@b";
        QTest::newRow("ftp with user") << "ftp://user@example.org/f" << "ftp://user@example.org/f";
        QTest::newRow("plain file") << "/tmp/a.pdf" << "/tmp/a.pdf";
        QTest::newRow("empty") << "" << "";
    }
    void destino() {
        QFETCH(QString, fichero);
        QFETCH(QString, destino);
        QCOMPARE(Destino_Documento(fichero), destino);
    }

    void abrir_data() {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("bare e-mail") << "ana@example.org" << "" << QUrl("mailto:ana@example.org");
        // Destino_Documento keeps the capitals, but QUrl stores schemes in lower case, so the
        // receiver gets "mailto:".
        QTest::newRow("capital mailto") << "MAILTO:ana@example.org" << "" << QUrl("mailto:ana@example.org");
        QTest::newRow("web") << "http://example.org/@user" << "" << QUrl("http://example.org/@user");
        // "<tmp>" is a marker that abrir() replaces with the real folder in all three columns. The
        // document name is relative and has to be resolved against the folder column.
        QTest::newRow("relative document") << "notas.txt" << "<tmp>" << QUrl::fromLocalFile("<tmp>/notas.txt");
        QTest::newRow("folder") << "<tmp>" << "" << QUrl::fromLocalFile("<tmp>");
    }
    void abrir() {
        QFETCH(QString, fichero);
        QFETCH(QString, carpeta);
        QFETCH(QUrl, url);
        fichero.replace(QStringLiteral("<tmp>"), tmp.path());
        carpeta.replace(QStringLiteral("<tmp>"), tmp.path());
        // The marker is replaced in the local path, not in the URL text, where its angle brackets
        // would be percent-encoded and not be found.
        if (url.isLocalFile()) url = QUrl::fromLocalFile(url.toLocalFile().replace(QStringLiteral("<tmp>"), tmp.path()));
        QFile f(tmp.path() + "/notas.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(Abrir_Documento(fichero, QString(), carpeta, 1));
        // Comparing the complete list also fails when the same address is opened twice.
        QCOMPARE(receptor.abiertas, QList<QUrl>{url});
    }

    // Programs, scripts and launchers are never run in place of a document.
    void nunca_un_programa_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("ejecutable");
        // The picture extension is deliberate: content and permission must give the script away,
        // not its name.
        QTest::newRow("shell script") << "foto.jpg" << QByteArray("#!/bin/sh\necho x\n") << true;
        // No execute permission here, so a launcher has to be recognised without it.
        QTest::newRow("desktop launcher") << "lanzar.desktop"
                                          << QByteArray("[Desktop Entry]\nType=Application\nExec=true\n") << false;
        // The literal is split because E is a hexadecimal digit and would be read as part of \x7F.
        // The length counts 1 + 3 + 3 = 7 bytes.
        QTest::newRow("executable file") << "prog" << QByteArray("\x7F" "ELF\x02\x01\x01", 7) << true;
    }
    void nunca_un_programa() {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, contenido);
        QFETCH(bool, ejecutable);
        const QString ruta = tmp.path() + "/" + nombre;
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        // Adds the owner's execute bit to the permissions the new file already has.
        if (ejecutable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        QVERIFY(Es_Programa(ruta));
        QVERIFY(!Abrir_Documento(ruta, QString(), QString(), 1));
        // The same path written as a file address must be refused too, so the prefix is no way
        // round the check.
        QVERIFY(!Abrir_Documento("file://" + ruta, QString(), QString(), 1));
        QVERIFY(receptor.abiertas.isEmpty());
    }

    void vacio() {
        QVERIFY(!Abrir_Documento(QString(), QString(), QString(), 1));
        QVERIFY(receptor.abiertas.isEmpty());
    }

    // The desktop's opener is run with the address as one argument, and its failure (no program
    // for the address, no opener at all) is told to the user.
    void opener_del_escritorio_data() {
        QTest::addColumn<QString>("guion");  // the opener's body; empty: no opener on the PATH
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("falla");
        // The blank, the question mark and the semicolon would split or end a command if a shell
        // read the address; it must still arrive as one argument.
        QTest::newRow("opened") << "exit 0" << QUrl("https://example.org/a b?q=1;x") << false;
        QTest::newRow("no program for it") << "exit 3" << QUrl("https://example.org/") << true;
        QTest::newRow("action failed") << "exit 4" << QUrl::fromLocalFile("/tmp/lista.html") << true;
        QTest::newRow("no opener") << "" << QUrl("mailto:ana@example.org") << true;
    }
    void opener_del_escritorio() {
        QFETCH(QString, guion);
        QFETCH(QUrl, url);
        QFETCH(bool, falla);
        QTemporaryDir bin;
        const QString recibido = bin.filePath(QStringLiteral("recibido.txt"));
        if (!guion.isEmpty()) {
            QFile f(bin.filePath(QStringLiteral("xdg-open")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The script stores its argument count and first argument as "count|argument", then
            // runs the row's body. arg() fills only the numbered markers, so the %s pairs reach
            // printf untouched.
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n%2\n").arg(recibido, guion).toUtf8());
            f.close();
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QByteArray ruta = qgetenv("PATH");
        // With only the temporary folder on the PATH, the script above is the one opener that can
        // be found, or there is none. The script itself names /bin/sh by its full path.
        qputenv("PATH", QFile::encodeName(bin.path()));
        // Has to exist before the call, so that a warning given at once is also recorded.
        tGrabadorAvisos avisos;
        Abrir_Con_Escritorio(url);
        qputenv("PATH", ruta);
        if (falla) {
            // The opener's exit code is known only after it has ended, so the warning is waited
            // for.
            QTRY_COMPARE(avisos.Avisos.size(), 1);
            QVERIFY2(avisos.Avisos[0].Mensaje.startsWith(QStringLiteral("The desktop has no program to open")),
                     qPrintable(avisos.Avisos[0].Mensaje));
        } else {
            QTRY_VERIFY(QFileInfo(recibido).size() > 0);
            // A recorded argument shows that the script ran, not that it has ended; the pause
            // leaves time for an unwanted warning to turn up.
            QTest::qWait(200);
            QVERIFY(avisos.Avisos.isEmpty());
        }
        if (guion.isEmpty()) return;
        QTRY_VERIFY(QFileInfo(recibido).size() > 0);
        QFile f(recibido);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString args = QString::fromUtf8(f.readAll());
        QCOMPARE(args, QStringLiteral("1|") + (url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)));
    }

    // A helper program is started once; only a process this program started is ended.
    void programa_unico() {
        const QString sleep = QStandardPaths::findExecutable("sleep");
        if (sleep.isEmpty()) QSKIP("no sleep program");
        // Nothing has been started under this name yet, so there is nothing to end and the answer
        // is false.
        QVERIFY(!Cerrar_Ventana_Clase(QStringLiteral("calc"), QString()));
        // Thirty seconds keeps the process alive through the checks below, so an earlier end comes
        // from the calls under test.
        QVERIFY(Ejecutar_Programa(sleep, "30", tmp.path(), 1, "calc", true));
        QVERIFY(Programa_En_Marcha("calc"));
        QVERIFY(Ejecutar_Programa(sleep, "30", tmp.path(), 1, "calc", true));  // not started twice
        QVERIFY(Ejecutar_Programa(sleep, "30", tmp.path(), 0, "calc", true));  // ended and started anew
        QVERIFY(Programa_En_Marcha("calc"));
        QVERIFY(Cerrar_Ventana_Clase(QStringLiteral("calc"), QString()));
        // The process may take a moment to end after the request, hence the polling.
        QTRY_VERIFY(!Programa_En_Marcha("calc"));
        QVERIFY(!Programa_En_Marcha("editor"));
    }
};

// Classes with Q_OBJECT are defined in this source, so the generated moc file has to be included
// after them.
QTEST_MAIN(tst_AbrirDocumento)
#include "tst_AbrirDocumento.moc"
