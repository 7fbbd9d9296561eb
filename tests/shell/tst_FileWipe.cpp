// The overwrite before deletion and the file operations on real files: every pass writes the
// whole file and nothing more with zeros, 0xFF and then the random block, a cancel leaves the
// later files as they were, a link's target is never overwritten, a file that could not be
// deleted makes the deletion fail, and the copy, delete and trash operations by list and by mask.
#include "base/FileWipe.h"
#include "base/ShellFileOp.h"
#include "base/UtilFicheros.h"
#include "tests/common/GrabadorAvisos.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

namespace {

QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribir(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(Datos), qint64(Datos.size()));
}

QByteArray Contenido_Original(int Tamano) {
    QByteArray b(Tamano, Qt::Uninitialized);
    for (int i = 0; i < Tamano; ++i) b[i] = char('a' + i % 23);
    return b;
}

// The start offset inside Patron at which Contenido was written as the wipe writes a pass: the
// first block from that offset to the block's end, every later block from the block's start;
// -1 when Contenido is not such a pass.
int Inicio_Patron(const QByteArray& Contenido, const QByteArray& Patron) {
    const qint64 n = Contenido.size();
    for (int o = 0; o <= TAMANO_BLOQUE_WIPE - 100; ++o) {
        const qint64 primero = qMin<qint64>(TAMANO_BLOQUE_WIPE - o, n);
        if (std::memcmp(Contenido.constData(), Patron.constData() + o, size_t(primero)) != 0) continue;
        bool resto = true;
        for (qint64 p = primero; p < n && resto; p += TAMANO_BLOQUE_WIPE) {
            const qint64 m = qMin<qint64>(TAMANO_BLOQUE_WIPE, n - p);
            resto = std::memcmp(Contenido.constData() + p, Patron.constData(), size_t(m)) == 0;
        }
        if (resto) return o;
    }
    return -1;
}

}  // namespace

class tst_FileWipe : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString Ruta(const QString& Nombre) const { return m_dir->filePath(Nombre); }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    // ---- One file: the passes, their size and their patterns.
    void pasadas_data() {
        QTest::addColumn<int>("tamano");
        QTest::addColumn<int>("pasadas");
        QTest::addColumn<int>("hechas");
        QTest::newRow("100 bytes: the first block cut to the file") << 100 << 3 << 3;
        QTest::newRow("empty file: nothing written, every pass reported") << 0 << 3 << 3;
        QTest::newRow("0 passes count as one") << 1000 << 0 << 1;
        QTest::newRow("12 passes become 10") << 70000 << 12 << 10;
        QTest::newRow("several blocks and a remainder") << 200001 << 4 << 4;
    }
    void pasadas() {
        QFETCH(int, tamano);
        QFETCH(int, pasadas);
        QFETCH(int, hechas);
        const QString ruta = Ruta(QStringLiteral("secreto.txt"));
        Escribir(ruta, Contenido_Original(tamano));
        QByteArray aleatorio(TAMANO_BLOQUE_WIPE, Qt::Uninitialized);
        QRandomGenerator semilla(1234);
        for (char& c : aleatorio) c = char(semilla.bounded(256));
        const QByteArray ceros(TAMANO_BLOQUE_WIPE, '\0'), unos(TAMANO_BLOQUE_WIPE, '\xFF');

        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QList<int> vistas, totales, inicios;
        const bool hecho = Sobrescribir_Fichero(f, aleatorio, quint8(pasadas), [&](int Hechas, int Total, bool&) {
            vistas << Hechas;
            totales << Total;
            // What is on the disk after this pass, read through another handle.
            const QByteArray en_disco = Leer(ruta);
            QCOMPARE(en_disco.size(), tamano);
            if (tamano == 0) return;
            const QByteArray& patron = Hechas == 1 ? ceros : Hechas == 2 ? unos : aleatorio;
            const int inicio = Inicio_Patron(en_disco, patron);
            QVERIFY2(inicio >= 0, qPrintable(QStringLiteral("pass %1 is not its pattern").arg(Hechas)));
            if (Hechas > 2) inicios << inicio;
        });
        QVERIFY(hecho);
        QList<int> esperadas;
        for (int i = 1; i <= hechas; ++i) esperadas << i;
        QCOMPARE(vistas, esperadas);
        QCOMPARE(totales, QList<int>(hechas, hechas));
        // Two random passes in a row never start at the same place of the block.
        for (int i = 1; i < inicios.size(); ++i) QVERIFY(inicios[i] != inicios[i - 1]);
        f.close();
        QCOMPARE(QFileInfo(ruta).size(), qint64(tamano));
    }

    // ---- A list: order, events, cancel, missing files and links.
    void cancelar_data() {
        QTest::addColumn<QString>("donde");  // "pasada" or "fichero"
        QTest::addColumn<int>("fichero");    // the index of the file whose event cancels
        QTest::addColumn<int>("sobrescritos");
        QTest::newRow("first pass of the first file") << "pasada" << 0 << 0;
        QTest::newRow("first pass of the second file") << "pasada" << 1 << 1;
        QTest::newRow("after the first file") << "fichero" << 0 << 1;
    }
    void cancelar() {
        QFETCH(QString, donde);
        QFETCH(int, fichero);
        QFETCH(int, sobrescritos);
        QStringList lista;
        for (int i = 0; i < 3; ++i) {
            lista << Ruta(QStringLiteral("f%1.dat").arg(i));
            Escribir(lista.last(), Contenido_Original(5000 + i));
        }
        int actual = 0;
        QStringList avisados;
        const bool r = Sobrescribir_Ficheros(
            lista, 3,
            [&](const QString& Nombre, int, bool& Cancelar) {
                avisados << Nombre;
                if (donde == QLatin1String("fichero") && actual == fichero) Cancelar = true;
                ++actual;
            },
            [&](int Hechas, int, bool& Cancelar) {
                if (donde == QLatin1String("pasada") && actual == fichero && Hechas == 1) Cancelar = true;
            });
        QVERIFY(!r);
        QCOMPARE(avisados, lista.mid(0, sobrescritos));
        for (int i = 0; i < 3; ++i) {
            const QByteArray c = Leer(lista[i]);
            QCOMPARE(c.size(), 5000 + i);
            // The file being wiped when the cancel came has had its first pass; the later ones
            // are exactly as they were.
            if (i > fichero)
                QCOMPARE(c, Contenido_Original(5000 + i));
            else
                QVERIFY(c != Contenido_Original(5000 + i));
        }
    }

    void lista_sin_ficheros_y_enlaces() {
        // Missing paths and a folder: True, no event.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("carpeta")));
        int eventos = 0;
        const auto contar = [&](const QString&, int, bool&) { ++eventos; };
        QVERIFY(Sobrescribir_Ficheros({Ruta(QStringLiteral("no-existe")), Ruta(QStringLiteral("carpeta"))}, 3, contar));
        QCOMPARE(eventos, 0);
        QVERIFY(!Sobrescribir_Ficheros({}, 3, contar));
        // A link is passed over: the file it points to, outside the list's folder, keeps its content.
        QTemporaryDir fuera;
        const QString objetivo = fuera.filePath(QStringLiteral("del-usuario.txt"));
        Escribir(objetivo, "sigue intacto");
        QVERIFY(QFile::link(objetivo, Ruta(QStringLiteral("enlace.dat"))));
        QVERIFY(Sobrescribir_Ficheros({Ruta(QStringLiteral("enlace.dat"))}, 3, contar));
        QCOMPARE(Leer(objetivo), QByteArray("sigue intacto"));
        QCOMPARE(eventos, 0);
        // Percentages of the list: round to the nearest, halves to even.
        QStringList ocho;
        for (int i = 0; i < 8; ++i) {
            ocho << Ruta(QStringLiteral("p%1").arg(i));
            Escribir(ocho.last(), "x");
        }
        QList<int> porcentajes;
        QVERIFY(Sobrescribir_Ficheros(ocho, 1, [&](const QString&, int P, bool&) { porcentajes << P; }));
        QCOMPARE(porcentajes, (QList<int>{12, 25, 38, 50, 62, 75, 88, 100}));
    }

    // ---- Deletion of a list.
    void borrar_lista_data() {
        QTest::addColumn<QStringList>("nombres");  // "d:" a non-empty folder, "-" a missing file
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QStringList>("quedan");
        QTest::newRow("all deleted") << QStringList{"a", "b"} << true << QStringList{};
        QTest::newRow("a file already gone counts as deleted") << QStringList{"a", "-ido"} << true << QStringList{};
        QTest::newRow("one cannot be deleted: the others go, False")
            << QStringList{"a", "d:carpeta", "b"} << false << QStringList{"carpeta"};
        QTest::newRow("empty list") << QStringList{} << false << QStringList{};
    }
    void borrar_lista() {
        QFETCH(QStringList, nombres);
        QFETCH(bool, resultado);
        QFETCH(QStringList, quedan);
        QStringList lista;
        for (const QString& n : nombres) {
            if (n.startsWith(QLatin1String("d:"))) {
                const QString c = Ruta(n.mid(2));
                QVERIFY(QDir().mkpath(c));
                Escribir(QDir(c).filePath(QStringLiteral("dentro")), "x");
                lista << c;
            } else if (n.startsWith(QLatin1Char('-'))) {
                lista << Ruta(n.mid(1));
            } else {
                lista << Ruta(n);
                Escribir(lista.last(), "contenido");
            }
        }
        QList<int> porcentajes;
        QCOMPARE(Borrar_Lista_Ficheros(lista, [&](int P, bool&) { porcentajes << P; }), resultado);
        QCOMPARE(porcentajes.size(), lista.size());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), quedan);
    }

    // ---- Deletion and copy by mask.
    void borrar_ficheros_data() {
        QTest::addColumn<bool>("papelera");
        QTest::addColumn<bool>("total");
        QTest::addColumn<QStringList>("quedan");
        QTest::addColumn<int>("en_papelera");
        QTest::addColumn<QString>("aviso");
        const QStringList solo_otro{QStringLiteral("Otro.txt")};
        const QStringList todos{QStringLiteral("BdA.BBK"), QStringLiteral("BdB.BBK"), QStringLiteral("Otro.txt")};
        QTest::newRow("for good") << false << false << solo_otro << 0 << "";
        QTest::newRow("to the trash") << true << false << solo_otro << 2 << "";
        QTest::newRow("overwritten, then deleted, no question") << false << true << solo_otro << 0 << "";
        QTest::newRow("overwrite and trash together: refused")
            << true << true << todos << 0 << "A complete deletion cannot be done while sending the deleted files to the trash";
    }
    void borrar_ficheros() {
        QFETCH(bool, papelera);
        QFETCH(bool, total);
        QFETCH(QStringList, quedan);
        QFETCH(int, en_papelera);
        QFETCH(QString, aviso);
        // The desktop's trash of this test only: the data home of the desktop's rules in a
        // temporary folder (the test mode's own data folder does not take a trash).
        // The home folder too: the desktop's rules send a file to the home trash only when it
        // lies on the home folder's file system (temporary folders may be in memory).
        QTemporaryDir hogar;
        const QByteArray casa = qgetenv("HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(hogar.path()));
        qputenv("HOME", QFile::encodeName(hogar.path()));
        QStandardPaths::setTestModeEnabled(false);
        const auto volver = qScopeGuard([casa]() {
            QStandardPaths::setTestModeEnabled(true);
            qunsetenv("XDG_DATA_HOME");
            qputenv("HOME", casa);
        });
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), hogar.path());
        // On the same file system as the trash, so that the files are moved there.
        const QString carpeta = hogar.filePath(QStringLiteral("datos"));
        QVERIFY(QDir().mkpath(carpeta));
        for (const char* n : {"BdA.BBK", "BdB.BBK", "Otro.txt"}) Escribir(QDir(carpeta).filePath(QLatin1String(n)), "datos");
        tGrabadorAvisos avisos;
        Borrar_Ficheros(carpeta, QStringLiteral("Bd*.BBK"), papelera, total);
        QCOMPARE(QDir(carpeta).entryList(QDir::Files, QDir::Name), quedan);
        QCOMPARE(avisos.Textos, aviso.isEmpty() ? QStringList{} : QStringList{aviso});
        const QStringList tirados = QDir(hogar.filePath(QStringLiteral("Trash/files"))).entryList(QDir::Files, QDir::Name);
        QCOMPARE(tirados.size(), en_papelera);
    }

    void copiar() {
        const QString origen = Ruta(QStringLiteral("origen")), destino = Ruta(QStringLiteral("nueva/carpeta"));
        QVERIFY(QDir().mkpath(origen));
        Escribir(QDir(origen).filePath(QStringLiteral("BdA.dat")), "nuevo A");
        Escribir(QDir(origen).filePath(QStringLiteral("BdB.dat")), "nuevo B");
        Escribir(QDir(origen).filePath(QStringLiteral("Otro.txt")), "otro");
        QVERIFY(QDir(origen).mkdir(QStringLiteral("Bdcarpeta.dat")));
        tGrabadorAvisos avisos;
        // A missing target folder is made; no file matching: nothing happens.
        Copiar_Ficheros(origen, QStringLiteral("Bd*.dat"), destino);
        Copiar_Ficheros(origen, QStringLiteral("Zz*"), Ruta(QStringLiteral("nunca")));
        QCOMPARE(QDir(destino).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{"BdA.dat", "BdB.dat"}));
        QVERIFY(!QFileInfo::exists(Ruta(QStringLiteral("nunca"))));
        // Again over the copies: replaced without a question.
        Escribir(QDir(origen).filePath(QStringLiteral("BdA.dat")), "segundo A");
        Copiar_Ficheros(origen, QStringLiteral("Bd*.dat"), destino);
        QCOMPARE(Leer(QDir(destino).filePath(QStringLiteral("BdA.dat"))), QByteArray("segundo A"));
        QVERIFY(avisos.Textos.isEmpty());

        // The object itself: an empty list gives False; a collision gets a new name when asked;
        // a file copied onto itself is an error, not success; every run empties the list.
        TShellFileOp op;
        QVERIFY(!op.CopyTo(destino));
        op.RenameOnCollision = true;
        op.AddFiles({QDir(origen).filePath(QStringLiteral("BdB.dat")), QDir(origen).filePath(QStringLiteral("BdB.dat"))});
        QCOMPARE(op.Ficheros().size(), 1);
        QVERIFY(op.CopyTo(destino));
        QVERIFY(op.Ficheros().isEmpty());
        QCOMPARE(Leer(QDir(destino).filePath(QStringLiteral("BdB (2).dat"))), QByteArray("nuevo B"));
        op.RenameOnCollision = false;
        op.NoConfirmation = true;
        op.AddFiles({QDir(destino).filePath(QStringLiteral("BdB.dat"))});
        QVERIFY(!op.CopyTo(destino));
        QCOMPARE(avisos.Textos.size(), 1);
        QVERIFY(avisos.Textos[0].contains(QLatin1String("cannot be copied onto itself")));
        QCOMPARE(Leer(QDir(destino).filePath(QStringLiteral("BdB.dat"))), QByteArray("nuevo B"));
    }
};

QTEST_MAIN(tst_FileWipe)
#include "tst_FileWipe.moc"
