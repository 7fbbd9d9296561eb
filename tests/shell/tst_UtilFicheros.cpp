// Path composition, file tests, sizes, listing and copying on real files.
#include "base/CarpetaPrograma.h"
#include "base/UtilFicheros.h"
#include "tests/common/RespuestaModal.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {
// Replaces whatever the file held, because opening for writing alone truncates it. It makes no
// folders, so callers create them first.
bool Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}
// A file that cannot be opened reads as empty, just like an empty one. The tests therefore compare
// with non-empty contents, which a missing file cannot match.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Works on real files in one temporary folder shared by all slots. Files left by one slot are
// still there for the next, so each test writes or removes the ones its result depends on. d holds
// the folder's path, the prefix for nearly every name used.
class tst_UtilFicheros : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString d;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        QVERIFY(tmp.isValid());
        d = tmp.path();
        // Relative paths are expanded against the working folder, so it has to be the temporary
        // one for "Datos" and "Bd.dat" to give d/Datos/Bd.dat.
        QDir::setCurrent(d);
    }

    void componer_data() {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("esperado");  // relative to the temporary folder when not absolute
        QTest::newRow("plain join") << "/a/b" << "c.txt" << "/a/b/c.txt";
        QTest::newRow("both separators") << "/a/b/" << "/c.txt" << "/a/b/c.txt";
        QTest::newRow("windows separators") << "/a\\b\\" << "\\c.txt" << "/a/b/c.txt";
        QTest::newRow("empty folder") << "" << "/x/y.dat" << "/x/y.dat";
        // The @ is a mark that componer replaces with d.
        QTest::newRow("relative is expanded") << "Datos" << "Bd.dat" << "@/Datos/Bd.dat";
        // The blanks go from the two ends of the joined path, not from each part: the one after
        // "/a" is now inside the path and stays.
        QTest::newRow("trimmed") << "  /a " << "b  " << "/a /b";
        // Doubled separators elsewhere shrink to one, as in the "both separators" row, but a
        // leading pair marks a network share and must survive.
        QTest::newRow("network share keeps its leading pair") << "//server/share" << "f" << "//server/share/f";
    }
    void componer() {
        QFETCH(QString, carpeta);
        QFETCH(QString, nombre);
        QFETCH(QString, esperado);
        esperado.replace(QLatin1Char('@'), d);
        QCOMPARE(Componer_Ruta(carpeta, nombre), esperado);
    }

    // Patterns are accepted as well as names, and one match is enough. A hidden file is found when
    // the pattern starts with its dot.
    void existe_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("existe");
        QTest::newRow("file") << "uno.txt" << true;
        QTest::newRow("folder") << "sub" << true;
        QTest::newRow("wildcard match") << "*.txt" << true;
        QTest::newRow("wildcard on hidden file") << ".oculto*" << true;
        QTest::newRow("question mark") << "un?.txt" << true;
        QTest::newRow("wildcard no match") << "*.pdf" << false;
        QTest::newRow("missing") << "dos.txt" << false;
        QTest::newRow("blank") << "   " << false;
    }
    void existe() {
        QFETCH(QString, ruta);
        QFETCH(bool, existe);
        QVERIFY(Escribir(d + "/uno.txt", "1"));
        QVERIFY(Escribir(d + "/.oculto", "1"));
        QVERIFY(QDir(d).mkpath("sub"));
        // The blank row goes in without the folder prefix. With it, the argument would be a path
        // inside d and no longer a blank one.
        QCOMPARE(Existe_Fichero(ruta.trimmed().isEmpty() ? ruta : d + "/" + ruta), existe);
    }

    // A 5 GiB (sparse) file reports its true size; an unreadable one reports 0.
    void tamanio() {
        const QString grande = d + "/grande.bin";
        QFile f(grande);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Equal to 5368709120, more than 32 bits can hold; a size cut to 32 bits would read
        // 1073741824. The cast has to precede the shift, since 5 << 30 would overflow an int.
        const qint64 cinco = qint64(5) << 30;
        // resize sets the length without writing data, so hardly any disk space is used. File
        // systems that limit files to less than this skip the test.
        if (!f.resize(cinco)) QSKIP("this file system cannot hold a 5 GiB sparse file");
        f.close();
        QCOMPARE(Tamanio_Fichero(grande), cinco);
        QFile::remove(grande);
        QCOMPARE(Tamanio_Fichero(d + "/nada.bin"), qint64(0));
        QVERIFY(Escribir(d + "/cerrado.bin", "abc"));
        // Takes away the right to read and leaves the three bytes in place. The file system still
        // knows the length, so a result of 0 means that readability counts.
        QFile::setPermissions(d + "/cerrado.bin", QFileDevice::WriteOwner);
        // Root can read the file whatever its permission bits say, so the check would fail there
        // for no good reason.
        if (::geteuid() != 0) QCOMPARE(Tamanio_Fichero(d + "/cerrado.bin"), qint64(0));
        QFile::setPermissions(d + "/cerrado.bin", QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        QCOMPARE(Tamanio_Fichero(d + "/cerrado.bin"), qint64(3));
    }

    void contar_listar() {
        const QString c = d + "/lista";
        // A folder whose name matches *.dat, to show whether folders are told apart from files.
        QVERIFY(QDir().mkpath(c + "/carpeta.dat"));
        QVERIFY(Escribir(c + "/a.dat", "1"));
        QVERIFY(Escribir(c + "/b.dat", "1"));
        QVERIFY(Escribir(c + "/c.txt", "1"));
        QVERIFY(Escribir(c + "/.h.dat", "1"));
        QCOMPARE(Contar_Ficheros(c, "*.dat"), 2);  // no folders, no hidden files
        QCOMPARE(Contar_Ficheros(d + "/no-such-folder", "*.dat"), 0);

        // The list starts with an entry because new names have to be added to it, not replace it.
        QStringList l{"kept"};
        // With the three flags off, the names come without folder or extension and the matching
        // folder is left out, but the hidden file is listed, unlike in Contar_Ficheros. Sorting
        // makes the check independent of the order on disk.
        Listar_Ficheros(c + "/*.dat", l, false, false, false);
        l.sort();
        QCOMPARE(l, (QStringList{".h", "a", "b", "kept"}));
        QStringList completas;
        // With the three flags on, the entries are full paths with extension and the folder
        // appears too. The flags change together, so these two calls do not tell which one does
        // what.
        Listar_Ficheros(c + "/*.dat", completas, true, true, true);
        completas.sort();
        QCOMPARE(completas, (QStringList{c + "/.h.dat", c + "/a.dat", c + "/b.dat", c + "/carpeta.dat"}));
    }

    // Copying a file onto itself, under any of its names, never truncates it.
    void copiar_mismo_fichero_data() {
        QTest::addColumn<QString>("destino");
        QTest::newRow("same path") << "orig.txt";
        // Passes through the folder sub, which the earlier test existe creates.
        QTest::newRow("dotted path") << "./sub/../orig.txt";
        QTest::newRow("symbolic link") << "enlace.txt";
        QTest::newRow("hard link") << "duro.txt";
    }
    void copiar_mismo_fichero() {
        QFETCH(QString, destino);
        const QString orig = d + "/orig.txt";
        QVERIFY(Escribir(orig, "precious"));
        // Both links are made again for each row, and creating one fails while its name is taken.
        QFile::remove(d + "/enlace.txt");
        QFile::remove(d + "/duro.txt");
        QVERIFY(QFile::link(orig, d + "/enlace.txt"));
        // QFile::link makes symbolic links, so the hard link needs the POSIX call. Neither
        // comparing paths nor resolving links shows that duro.txt is the same file; its identity
        // on disk has to be compared.
        QCOMPARE(::link(QFile::encodeName(orig).constData(), QFile::encodeName(d + "/duro.txt").constData()), 0);
        // The copy must be refused before the target is opened for writing, because that would
        // empty the source as well.
        QVERIFY(!Copiar_Fichero(orig, d + "/" + destino, false));
        QCOMPARE(Leer(orig), QByteArray("precious"));
    }

    // respuesta matters only when the target exists and asking is on. In the "new target" row
    // asking is on, but there is nothing to overwrite and no question appears.
    void copiar_data() {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("preguntar");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("new target") << false << true << false << true << QByteArray("new data");
        QTest::newRow("overwrite without asking") << true << false << false << true << QByteArray("new data");
        QTest::newRow("asked, Yes") << true << true << true << true << QByteArray("new data");
        QTest::newRow("asked, No keeps target") << true << true << false << false << QByteArray("old");
    }
    void copiar() {
        QFETCH(bool, existe);
        QFETCH(bool, preguntar);
        QFETCH(bool, respuesta);
        QFETCH(bool, resultado);
        QFETCH(QByteArray, contenido);
        const QString origen = d + "/origen.txt", destino = d + "/destino.txt";
        QVERIFY(Escribir(origen, "new data"));
        QFile::remove(destino);
        if (existe) QVERIFY(Escribir(destino, "old"));
        QString pregunta;
        // The answer has to be prepared before the copy starts, as the dialog holds Copiar_Fichero
        // until a button is pressed. The lambda can use the locals by reference because it runs
        // during that call. It is set up only for rows where a question is due.
        if (existe && preguntar)
            Responder_Modal([&](QWidget* w) {
                // The text is read before the click, which closes the dialog.
                pregunta = w->findChild<QLabel*>("LblMensaje")->text();
                const char* boton = respuesta ? "BtnAceptar" : "BtnCancelar";
                QTest::mouseClick(w->findChild<QWidget*>(boton), Qt::LeftButton);
            });
        QCOMPARE(Copiar_Fichero(origen, destino, preguntar), resultado);
        QCOMPARE(Leer(destino), contenido);
        if (existe && preguntar)
            QCOMPARE(pregunta, QStringLiteral("The file already exists:\n%1\n\nDo you want to overwrite it?").arg(destino));
    }

    // A missing source must be noticed before the target is touched; otherwise queda.txt would end
    // up empty.
    void copiar_origen_ausente() {
        QVERIFY(Escribir(d + "/queda.txt", "old"));
        QVERIFY(!Copiar_Fichero(d + "/no-existe.txt", d + "/queda.txt", false));
        QCOMPARE(Leer(d + "/queda.txt"), QByteArray("old"));
    }

    // With true, the first letter keeps its case and the rest of the file name goes to small
    // letters: "ColeccionesTevo" and "_Errores.txt" give "Coleccionestevo_errores.txt". With false
    // both parts are joined as they are.
    void fichero_programa() {
        Usar_Carpeta_Programa(d, "ColeccionesTevo");
        QCOMPARE(Fichero_Programa("_Errores.txt", true), d + "/Coleccionestevo_errores.txt");
        QCOMPARE(Fichero_Programa(".mu", false), d + "/ColeccionesTevo.mu");
    }
};

QTEST_MAIN(tst_UtilFicheros)
#include "tst_UtilFicheros.moc"
