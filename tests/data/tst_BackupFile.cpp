// Backup archives: the exact layout of blocks, segments, volumes and the file list; every
// restore mode; passwords; older segments; and a reader that refuses damaged and hostile
// archives without writing outside its target folder.
#include "data/BackupFile.h"
#include "data/BackupFileBloques.h"
#include "data/BackupFilePassword.h"
#include "base/VerificadorClave.h"
#include "base/Seguridad.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <limits>
#include <sys/xattr.h>
#include <zlib.h>

namespace {
// Four bytes, lowest first, the way the archive stores its integers: I(5) gives 05 00 00 00 and
// I(-1) gives FF FF FF FF. The cast to unsigned comes before the shift so that a negative value
// gives its plain bit pattern.
QByteArray I(int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char(uint32_t(v) >> (8 * i));
    return b;
}

// The seed makes the bytes repeatable: the same n and semilla give the same array on each run.
// Such data does not shrink under zlib, which is what the tests need for blocks stored raw.
QByteArray Aleatorio(qsizetype n, quint32 semilla) {
    QByteArray b(n, '\0');
    QRandomGenerator azar(semilla);
    for (char& c : b) c = char(azar.bounded(256));
    return b;
}

// Makes the missing folders on the way and replaces what the file held. A failed check in here
// returns from this helper alone: the failure is recorded, but the calling test goes on with its
// next line.
void Escribir(const QString& Ruta, const QByteArray& Datos) {
    QDir().mkpath(QFileInfo(Ruta).absolutePath());
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(Datos), Datos.size());
}

// A file that cannot be opened reads as an empty array, just like an empty file. A test that must
// tell the two apart also asks QFileInfo::exists, Contenido or the count of files processed.
QByteArray Leer(const QString& Ruta) {
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every path under Carpeta, relative to it, sorted.
QStringList Contenido(const QString& Carpeta) {
    QStringList r;
    // Hidden and system entries are asked for so that a leftover temporary file or a dangling link
    // shows up in the comparisons. Links to folders are listed but not entered, since the iterator
    // is not told to follow them.
    QDirIterator it(Carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(Carpeta).relativeFilePath(it.next());
    r.sort();
    return r;
}

// The archive as the format lays it out, read independently of the component.
struct tLectura {
    // The bytes and a read position that only these methods and Segmento move. A position beyond
    // the size means that a read ran out of data, and later integer reads keep it there.
    QByteArray a;
    qsizetype p = 0;
    // Standing exactly at the end still counts as good, because a sound volume is read to its last
    // byte.
    bool Ok() const { return p <= a.size(); }
    int32_t Entero() {
        // With fewer than four bytes left the position goes one past the end and the result is 0.
        // As 0 is also the mark that ends blocks and entries, callers look at Ok() to know which
        // of the two they got.
        if (p + 4 > a.size()) {
            p = a.size() + 1;
            return 0;
        }
        uint32_t v = 0;
        // Through uchar, because a plain char may be signed: a byte FF would otherwise widen to
        // FFFFFFFF and spoil the bytes above it.
        for (int i = 0; i < 4; ++i) v |= uint32_t(uchar(a[p + i])) << (8 * i);
        p += 4;
        return int32_t(v);
    }
    // mid() gives what is left when n runs past the end, but the position still moves by the whole
    // n, so a length that is too large shows in Ok() afterwards.
    QByteArray Bytes(qsizetype n) {
        const QByteArray b = a.mid(p, n);
        p += n;
        return b;
    }
};
// A segment without its data: the signature and the signed block counts are enough to check how
// each block was stored.
struct tSegmento {
    QByteArray Firma;
    QList<int32_t> Bloques;  // the counts, in order
};
// Reads the signature, then count after count until the 0 that closes the segment, stepping over
// the block bytes. Two raw blocks of 16,384 and 10 bytes would give the list -16384, -10.
tSegmento Segmento(tLectura& L) {
    tSegmento s;
    s.Firma = L.Bytes(4);
    for (;;) {
        const int32_t n = L.Entero();
        // Zero is the end of the segment; the second test stops the loop when the data runs out
        // first.
        if (n == 0 || !L.Ok()) break;
        s.Bloques << n;
        // The sign tells raw (negative) from zlib (positive); the bytes that follow are as many as
        // the absolute value in both cases.
        L.p += std::abs(n);
    }
    return s;
}
struct tEntrada {
    QByteArray Nombre;
    // Packed as Fecha_Dos packs it, so tests compare it with that function's result and not with a
    // time.
    int32_t Fecha = 0;
    tSegmento Seg;
};
// What one volume file holds. Titulo, Total and Ficheros are filled from the first volume alone;
// later volumes have no header and leave them empty or 0.
struct tVolumen {
    QByteArray Titulo;
    int32_t Total = 0, Ficheros = 0;
    QList<tEntrada> Entradas;
    QByteArray Siguiente;  // the volume entry that ends it, if any
    bool Fin = false;      // ended by the end mark
};
// Reads one volume: the header (first volume) or a leading segment (later ones), then entries.
tVolumen Volumen(const QByteArray& Datos, bool Primero, tSegmento* Inicial = nullptr) {
    tLectura L{Datos};
    tVolumen v;
    if (Primero) {
        // The inner Entero() runs before Bytes() is entered, so the length is consumed first and
        // the title is taken from the position after it.
        v.Titulo = L.Bytes(L.Entero());
        v.Total = L.Entero();
        v.Ficheros = L.Entero();
    } else if (Inicial) {
        *Inicial = Segmento(L);
    }
    while (L.Ok()) {
        const int32_t n = L.Entero();
        if (!L.Ok()) break;
        if (n == 0) {
            // The end mark counts only when nothing follows it: a stray byte after it leaves Fin
            // false and the tests that check it fail.
            v.Fin = L.p == Datos.size();
            break;
        }
        const QByteArray nombre = L.Bytes(n);
        // Tested before the date is read, because this entry is a bare name, such as the 12 bytes
        // of NEXT:DISK002, with no date and no segment behind it. Like the end mark, it must be
        // the last thing in the volume.
        if (nombre.startsWith("NEXT:DISK")) {
            v.Siguiente = nombre;
            v.Fin = L.p == Datos.size();
            break;
        }
        tEntrada e;
        e.Nombre = nombre;
        e.Fecha = L.Entero();
        e.Seg = Segmento(L);
        v.Entradas << e;
    }
    return v;
}

// One complete zlib stream. compress2 takes n as the room available and leaves in it the length
// used, so the buffer is made for the worst case and then cut to size.
QByteArray Zlib(const QByteArray& Datos, int Nivel = 9) {
    uLongf n = compressBound(uLong(Datos.size()));
    QByteArray r(qsizetype(n), '\0');
    compress2(reinterpret_cast<Bytef*>(r.data()), &n, reinterpret_cast<const Bytef*>(Datos.constData()),
              uLong(Datos.size()), Nivel);
    r.resize(qsizetype(n));
    return r;
}

// Archives built by hand, byte by byte.
QByteArray Cabecera(const QByteArray& Titulo = "t", int32_t Total = 5, int32_t Ficheros = 1) {
    // Three integers and the title: with the default title of one byte that is 4 + 1 + 4 + 4 = 13
    // bytes. The default total of 5 is the length of the "hello" that Archivo_Simple stores.
    return I(int32_t(Titulo.size())) + Titulo + I(Total) + I(Ficheros);
}
// Name length, name, date and segment, in the order Volumen reads them. The date is fixed, so a
// built archive has the same bytes whenever the suite runs.
QByteArray Entrada(const QByteArray& Nombre, const QByteArray& Segmento, int32_t Fecha = 0x5A210000) {
    return I(int32_t(Nombre.size())) + Nombre + I(Fecha) + Segmento;
}
// The count is written as given and not worked out from the data, so a row can declare a length
// its bytes do not have, or one outside the permitted range.
QByteArray Bloques(const QList<QPair<int32_t, QByteArray>>& b) {
    // The length is passed because the signature's fourth byte is a zero, at which a plain C
    // string would end.
    QByteArray s("EC2\0", 4);
    for (const auto& [n, d] : b) s += I(n) + d;
    return s + I(0);
}
// One block stored as it is: for "hello" the count is -5 and the five letters follow.
QByteArray Crudo(const QByteArray& d) { return Bloques({{-int32_t(d.size()), d}}); }
const QByteArray NOMBRE_BUENO = "c:\\datos\\bdlibros.dat";
// The sound archive that the damaged rows start from. With the defaults it has 63 bytes: 13 of
// header, 46 of entry (4 + 21 of name, 4 of date, 17 of segment) and 4 of end mark.
QByteArray Archivo_Simple(const QByteArray& Nombre = NOMBRE_BUENO, const QByteArray& Segmento = Crudo("hello")) {
    return Cabecera() + Entrada(Nombre, Segmento) + I(0);
}

// One LZRW1/KH chunk, hand-coded: literals "abc", a copy of 6 from 3 back, a run of 16 "x",
// the literal "z". Control bits from the top: 0 0 0 1 1 0.
const QByteArray TROZO_LZRW = QByteArray("\x00\x18\x00" "abc" "\x00\x33" "\x00\x00\x00" "x" "z", 13);
// 9 + 16 + 1 = 26 bytes, out of a chunk of 13.
const QByteArray SALIDA_LZRW = "abcabcabc" + QByteArray(16, 'x') + "z";
// The older segment gives the length of its whole body and then each chunk with its own length.
// The body length bounds it, so there is no closing zero as in Bloques. Chunks of 7 and 13 bytes
// make a body of 4 + 7 + 4 + 13 = 28.
QByteArray Ecs(const QList<QByteArray>& Trozos) {
    QByteArray cuerpo;
    for (const QByteArray& t : Trozos) cuerpo += I(int32_t(t.size())) + t;
    return QByteArray("ECS\0", 4) + I(int32_t(cuerpo.size())) + cuerpo;
}

// A component with handlers that record instead of showing boxes.
struct tPrueba {
    // The handlers set in the constructor capture this object, so a tPrueba must stay where it was
    // built: a copy's component would record into the first one's lists.
    TBackupFile b;
    QList<int> errores;
    // The volume numbers asked for, in order.
    QList<int> discos;
    bool cancelar_discos = false;
    tPrueba() {
        // The text must be the one that belongs to the code. On a mismatch QCOMPARE leaves the
        // handler before the code is recorded, and the test's own check of errores fails as well.
        b.OnError = [this](TBackupFile*, int e, const QString& t) {
            QCOMPARE(t, Texto_Error_Backup(e));
            errores << e;
        };
        b.OnNeedDisk = [this](TBackupFile*, uint16_t d, bool& seguir) {
            discos << d;
            // The flag is touched only to refuse; otherwise the component's own value stands and
            // it goes on to the next volume.
            if (cancelar_discos) seguir = false;
        };
    }
};
}  // namespace

// Each test works in folders of its own under one temporary folder, which is removed with the
// object. Most make an archive with one component and read it with a fresh one, so that nothing
// kept in memory can help the restore; the malformed ones feed built bytes through Restaurar.
class tst_BackupFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Number of the latest case folder. archivos_malformados uses it to find the folder it has
    // just passed to Restaurar, so no other call to Caso() may come between the two.
    int m_caso = 0;

    // A fresh folder per case.
    QString Caso() {
        const QString c = m_tmp.filePath(QStringLiteral("caso%1").arg(++m_caso));
        QDir().mkpath(c);
        return c;
    }

    // Restores Archivo from a case folder into its "target" sub-folder.
    struct tResultado {
        // ok is what Restore returned and lanzado says that it raised instead, in which case ok
        // stays false. A -1 in errores marks an exception whose text was not the expected one.
        bool ok = false;
        bool lanzado = false;
        QList<int> errores;
        QStringList fuera;  // what appeared in the case folder outside the target
    };
    // Writes the bytes as archivo.bck in the case folder, restores them and gathers the outcome
    // without judging it; each caller compares the fields it cares about.
    tResultado Restaurar(const QByteArray& Archivo, bool Ruta_Completa, const QString& Carpeta,
                         const QByteArray& Password = {}) {
        tResultado r;
        const QString ruta = Carpeta + QStringLiteral("/archivo.bck");
        Escribir(ruta, Archivo);
        tPrueba p;
        // No further volumes exist for these archives, so a request for one is refused and the run
        // ends there.
        p.cancelar_discos = true;
        p.b.RestoreFullPath = Ruta_Completa;
        p.b.BackupPassword = Password;
        try {
            r.ok = p.b.Restore(ruta, Carpeta + QStringLiteral("/target"));
        } catch (const tErrorBackup& e) {
            // Damage in the header is raised as an exception, while later damage goes through
            // OnError. Keeping the two apart lets a test say which one it expects.
            r.lanzado = true;
            if (QString::fromStdString(e.what()) != QStringLiteral("Cannot read archive")) r.errores << -1;
        }
        r.errores += p.errores;
        // Looks at the whole case folder after the run: besides the archive itself and what lies
        // under target, nothing should be there.
        for (const QString& f : Contenido(Carpeta))
            if (f != QLatin1String("archivo.bck") && f != QLatin1String("target") && !f.startsWith("target/"))
                r.fuera << f;
        return r;
    }

   private Q_SLOTS:
    // Runs before all the tests. Test mode turns the standard paths away from the user's own
    // folders, and a failure here, such as no temporary folder, stops the suite instead of failing
    // in every test.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_tmp.isValid());
    }

    // The exact blocks of one file: empty, one block over the block size, incompressible and
    // all-zero data, at the levels that decide between a zlib stream and raw bytes.
    void bloques_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QList<int>>("signos");  // -1 raw block, +1 zlib block
        // An empty file still has an entry and a segment, but with no block between the signature
        // and the closing zero.
        QTest::newRow("empty file") << QByteArray() << int(clMax) << QList<int>{};
        // One byte over the block size gives two blocks, of 16,384 bytes and of 1. At this level
        // the full block is expected raw and the single byte as a zlib stream.
        QTest::newRow("16,385 bytes at no compression")
            << QByteArray(16385, 'a') << int(clNone) << QList<int>{-1, +1};
        QTest::newRow("16,385 bytes at max") << QByteArray(16385, 'a') << int(clMax) << QList<int>{+1, +1};
        // Exactly one block that zlib cannot make smaller, so it is expected raw even at the
        // highest level.
        QTest::newRow("random block stored raw") << Aleatorio(16384, 7) << int(clMax) << QList<int>{-1};
        QTest::newRow("zeros compressed") << QByteArray(16384, '\0') << int(clMax) << QList<int>{+1};
        // 40,000 bytes split into 16,384 + 16,384 + 7,232.
        QTest::newRow("fastest, three blocks") << QByteArray(40000, 'q') << int(clFastest) << QList<int>{+1, +1, +1};
        QTest::newRow("default level") << QByteArray(100, 'q') << int(clDefault) << QList<int>{+1};
    }
    void bloques() {
        QFETCH(QByteArray, datos);
        QFETCH(int, nivel);
        QFETCH(QList<int>, signos);
        const QString c = Caso();
        Escribir(c + "/src/bdfichero.dat", datos);
        tPrueba p;
        p.b.CompressionLevel = TCompressionLevel(nivel);
        // Ten bytes with a zero in the middle: the title is stored by length, so it must come back
        // whole and not end at the zero.
        p.b.BackupTitle = QByteArray("My title\0x", 10);
        QVERIFY(p.b.Backup({c + "/src/*.dat"}, c + "/a.bck"));
        QVERIFY(p.errores.isEmpty());

        const tVolumen v = Volumen(Leer(c + "/a.bck"), true);
        QVERIFY(v.Fin);
        QCOMPARE(v.Titulo, QByteArray("My title\0x", 10));
        // Total counts the bytes of the files before compression, so it equals the input's size at
        // every level.
        QCOMPARE(v.Total, int32_t(datos.size()));
        QCOMPARE(v.Ficheros, 1);
        QCOMPARE(v.Entradas.size(), 1);
        // The name is stored with its full path, in the encoding of the file system; it is the
        // restore that decides how much of the path to use.
        QCOMPARE(v.Entradas[0].Nombre, QFile::encodeName(c + "/src/bdfichero.dat"));
        QCOMPARE(v.Entradas[0].Fecha, Fecha_Dos(QFileInfo(c + "/src/bdfichero.dat").lastModified()));
        QCOMPARE(v.Entradas[0].Seg.Firma, QByteArray("EC2\0", 4));
        const QList<int32_t>& b = v.Entradas[0].Seg.Bloques;
        QCOMPARE(b.size(), signos.size());
        for (int i = 0; i < b.size(); ++i) {
            // Only the sign is compared here: the exact length of a zlib stream is left free, as
            // it may differ between versions of the library.
            QCOMPARE(b[i] < 0 ? -1 : +1, signos[i]);
            QVERIFY(std::abs(b[i]) <= 16384);
        }
        if (datos == QByteArray(16384, '\0')) QVERIFY(b[0] < 100);
        // A raw block's count is its length negated, so the 16,384 random bytes must give -16384.
        if (signos.size() == 1 && signos[0] < 0) QCOMPARE(b[0], -int32_t(datos.size()));

        // A new component with default settings: whether a block is raw or zlib is read from the
        // archive, so the level used to write it is not needed.
        tPrueba r;
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(Leer(c + "/dest/bdfichero.dat"), datos);
        QCOMPARE(r.b.FilesProcessed(), 1);
        // Compared packed, because the stored date has steps of two seconds and the file's own
        // time may lie between two of them.
        QCOMPARE(Fecha_Dos(QFileInfo(c + "/dest/bdfichero.dat").lastModified()), v.Entradas[0].Fecha);
    }

    // Many files, subfolders, a password and the file list, through files and through streams.
    void ida_y_vuelta_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("lista");
        QTest::addColumn<bool>("stream");
        QTest::newRow("plain") << QByteArray() << false << false;
        QTest::newRow("password and file list") << QByteArray("s3cr3t-key") << true << false;
        QTest::newRow("stream with password") << QByteArray("k9") << true << true;
    }
    void ida_y_vuelta() {
        QFETCH(QByteArray, password);
        QFETCH(bool, lista);
        QFETCH(bool, stream);
        const QString c = Caso();
        // Chosen for the mask bd*.dat: BdMayus.DAT must match in spite of its capitals, otro.txt
        // must not, and sub/bdhondo.dat needs the search in sub-folders. That leaves 4 files.
        QMap<QString, QByteArray> ficheros{{"bdlibros.dat", QByteArray(50000, 'L') + Aleatorio(30000, 1)},
                                           {"bdvacio.dat", QByteArray()},
                                           {"BdMayus.DAT", Aleatorio(999, 2)},
                                           {"sub/bdhondo.dat", QByteArray(20000, 'h')},
                                           {"otro.txt", "not matched"}};
        for (auto it = ficheros.cbegin(); it != ficheros.cend(); ++it) Escribir(c + "/src/" + it.key(), it.value());
        tPrueba p;
        p.b.BackupPassword = password;
        p.b.SaveFileID = lista;
        QList<int> porcentajes;
        p.b.OnProgress = [&](TBackupFile*, const QString&, TPercentage pc, bool&) { porcentajes << pc; };
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        // Set in all the rows, but the archive name decides: NOMBRE_STREAM sends the bytes to the
        // buffer, and an ordinary name makes a file.
        p.b.OutputStream = &buffer;
        const QString archivo = stream ? TBackupFile::NOMBRE_STREAM : c + "/a.bck";
        QVERIFY(p.b.Backup({c + "/src/bd*.dat /s"}, archivo));
        QCOMPARE(p.b.FilesProcessed(), 4);
        QCOMPARE(porcentajes.first(), 0);
        QCOMPARE(porcentajes.last(), 100);
        // Progress starts at 0, ends at 100 and does not go back in between, across the four
        // files.
        QVERIFY(std::is_sorted(porcentajes.begin(), porcentajes.end()));
        // Through a stream no archive file may appear on disk; otherwise there is exactly one,
        // with no other volume beside it.
        QCOMPARE(Contenido(c).filter(QRegularExpression("^a\\.")), stream ? QStringList() : QStringList{"a.bck"});

        const QByteArray bytes = stream ? buffer.data() : Leer(c + "/a.bck");
        const tVolumen v = Volumen(bytes, true);
        QCOMPARE(v.Ficheros, 4);
        // The file list travels as one more entry at the front, which the header's count leaves
        // out: 5 entries for 4 files.
        QCOMPARE(v.Entradas.size(), lista ? 5 : 4);
        QCOMPARE(v.Entradas[0].Nombre == "FILE:LIST", lista);
        // The blocks are enciphered: the plain text of the files is nowhere in the archive.
        if (!password.isEmpty()) QVERIFY(!bytes.contains(QByteArray(300, 'L')) && !bytes.contains(Zlib(QByteArray(16384, 'h'))));

        // Whichever way it was written, the archive is read back from a stream, so both kinds of
        // output must hold the same format.
        QBuffer entrada;
        entrada.setData(bytes);
        entrada.open(QIODevice::ReadOnly);
        tPrueba h;
        h.b.BackupPassword = password;
        h.b.InputStream = &entrada;
        QStringList ids;
        QByteArray titulo;
        h.b.ReadHeader(TBackupFile::NOMBRE_STREAM, &ids, titulo);
        QVERIFY(h.errores.isEmpty());
        QCOMPARE(h.b.FileCount(), 4);
        QCOMPARE(ids.size(), lista ? 4 : 0);
        if (lista) {
            // A line of the list is the stored path, a tab, the packed date, an equals sign and
            // the size before compression, here 20,000 bytes.
            const QString ruta = c + "/src/sub/bdhondo.dat";
            QVERIFY(ids.contains(QStringLiteral("%1\t%2=20000")
                                     .arg(ruta)
                                     .arg(Fecha_Dos(QFileInfo(ruta).lastModified()))));
        }

        // ReadHeader has moved the buffer forward; the restore needs it at the start of the
        // archive again.
        entrada.seek(0);
        tPrueba r;
        r.b.BackupPassword = password;
        r.b.InputStream = &entrada;
        QVERIFY(r.b.Restore(TBackupFile::NOMBRE_STREAM, c + "/dest"));
        QCOMPARE(r.b.FilesProcessed(), 4);
        // Without full paths sub/bdhondo.dat lands directly in the target. The capital comes first
        // because the sort goes by character code.
        QCOMPARE(Contenido(c + "/dest"), (QStringList{"BdMayus.DAT", "bdhondo.dat", "bdlibros.dat", "bdvacio.dat"}));
        QCOMPARE(Leer(c + "/dest/bdhondo.dat"), ficheros["sub/bdhondo.dat"]);
        QCOMPARE(Leer(c + "/dest/bdlibros.dat"), ficheros["bdlibros.dat"]);

        // Full paths: the stored path below its root, under the target.
        entrada.seek(0);
        tPrueba f;
        f.b.BackupPassword = password;
        f.b.InputStream = &entrada;
        f.b.RestoreFullPath = true;
        QVERIFY(f.b.Restore(TBackupFile::NOMBRE_STREAM, c + "/full"));
        // The path stored is absolute, so c appears twice: once as the place of the target and
        // again inside it.
        QCOMPARE(Leer(c + "/full" + c + "/src/sub/bdhondo.dat"), ficheros["sub/bdhondo.dat"]);
    }

    // Small volumes: each file stays within the size, ends with the end mark and the entry of the
    // next volume, and the next begins with a segment; a volume never too small to progress.
    void volumenes_data() {
        QTest::addColumn<qint64>("maximo");
        QTest::newRow("20,000 bytes") << qint64(20000);
        // Smaller than one block of random data, so the limit cannot be kept. The test then checks
        // that the backup still advances and restores, and leaves the size out.
        QTest::newRow("below one block") << qint64(1000);
    }
    void volumenes() {
        QFETCH(qint64, maximo);
        const QString c = Caso();
        // 70,000 random bytes are four raw blocks of 16,384 and one of 4,464.
        const QByteArray grande = Aleatorio(70000, 3), pequeno = QByteArray(3000, 'p');
        // A long name for the second file: its entry may come right after a volume's last block.
        const QString largo = "bd2" + QString(150, 'x') + ".dat";
        Escribir(c + "/src/bd1.dat", grande);
        Escribir(c + "/src/" + largo, pequeno);
        tPrueba p;
        p.b.MaxSize = maximo;
        QVERIFY(p.b.Backup({c + "/src/bd*"}, c + "/a.bck"));
        const int volumenes = p.b.CurrentVolume();
        // Under 20,000 bytes no two of the large file's blocks fit together (even 16,384 + 4,464
        // is 20,848), so its five blocks need at least five volumes.
        QVERIFY(volumenes >= 5);
        // The first volume is opened without asking; each later one is asked for once, in order
        // from 2.
        QCOMPARE(p.discos.size(), volumenes - 1);
        for (int k = 2; k <= volumenes; ++k) QCOMPARE(p.discos[k - 2], k);

        for (int k = 1; k <= volumenes; ++k) {
            // The first volume keeps the name given; from the second on the extension becomes the
            // number, as in a.002.
            const QString ruta = k == 1 ? c + "/a.bck" : TBackupFile::Nombre_Volumen(c + "/a.bck", k);
            QVERIFY2(QFileInfo::exists(ruta), qPrintable(ruta));
            const QByteArray d = Leer(ruta);
            if (maximo >= 20000) QVERIFY(d.size() <= maximo);
            tSegmento inicial;
            const tVolumen v = Volumen(d, k == 1, &inicial);
            QVERIFY(v.Fin);
            // A later volume has no header and opens with a segment signature of its own, so the
            // data of a file cut in two goes on from there.
            if (k > 1) QCOMPARE(inicial.Firma, QByteArray("EC2\0", 4));
            // The number has three digits, so volume 1 ends with NEXT:DISK002. The last volume
            // ends with the plain end mark and leaves Siguiente empty.
            QCOMPARE(v.Siguiente, k < volumenes ? QByteArray("NEXT:DISK") + QByteArray::number(k + 1).rightJustified(3, '0')
                                                : QByteArray());
        }
        QCOMPARE(TBackupFile::Nombre_Volumen(c + "/a.bck", 2), c + "/a.002");

        tPrueba r;
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        // The restore asks for each later volume just as the backup did, so both record the same
        // number of requests.
        QCOMPARE(r.discos.size(), volumenes - 1);
        QCOMPARE(Leer(c + "/dest/bd1.dat"), grande);
        QCOMPARE(Leer(c + "/dest/" + largo), pequeno);

        // Refusing a disk ends the restore without an error and keeps no partial file.
        tPrueba x;
        // The first request comes while bd1.dat is still incomplete, so this also checks that a
        // half-written file is removed.
        x.cancelar_discos = true;
        QVERIFY(!x.b.Restore(c + "/a.bck", c + "/cancel"));
        QVERIFY(x.errores.isEmpty());
        QVERIFY(!QFileInfo::exists(c + "/cancel/bd1.dat"));
        QVERIFY(Contenido(c + "/cancel").isEmpty());
    }

    // A file that ends with a block just before a volume's limit, followed by a file with a long
    // name: the entry still fits in the volume.
    void volumen_no_pasa_del_maximo() {
        const QString c = Caso();
        const QString uno = c + "/src/bd1.dat";
        const QString largo = c + "/src/bd2" + QString(150, 'x') + ".dat";
        Escribir(uno, Aleatorio(16384, 4));
        Escribir(largo, "small");
        tPrueba p;
        p.b.MaxSize = 20000;
        // The title puts the first file's only block 10 bytes before the design's last block start.
        const int antes = 12 + 8 + int(QFile::encodeName(uno).size()) + 4;
        // antes is what stands before the first block apart from the title: 12 for the header's
        // three integers, 8 for the name's length and the date, the name itself and 4 for the
        // signature. Taking it away from the limit, along with the margin and 10, gives the title
        // length that puts the block exactly there.
        p.b.BackupTitle = QByteArray(20000 - TBackupFile::MARGEN_VOLUMEN - 10 - antes, 't');
        QVERIFY(p.b.Backup({c + "/src/bd*"}, c + "/a.bck"));
        // With a single volume the boundary would not have been reached and the size check below
        // would prove nothing.
        QVERIFY(p.b.CurrentVolume() >= 2);
        for (int k = 1; k <= p.b.CurrentVolume(); ++k) {
            const QString ruta = k == 1 ? c + "/a.bck" : TBackupFile::Nombre_Volumen(c + "/a.bck", k);
            QVERIFY2(Leer(ruta).size() <= 20000, qPrintable(ruta));
        }
        tPrueba r;
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(Leer(c + "/dest/bd1.dat"), Leer(uno));
        QCOMPARE(Leer(c + "/dest/" + QFileInfo(largo).fileName()), QByteArray("small"));
    }

    // Which stored files each mode writes, against a target that is missing, older or newer.
    void modos_data() {
        QTest::addColumn<int>("modo");
        // One digit per file in the order missing, older, newer: "110" means that the missing and
        // the older ones are written and the newer one is kept.
        QTest::addColumn<QString>("esperado");  // restored? for missing, older, newer
        QTest::newRow("all") << int(rmAll) << "111";
        QTest::newRow("no overwrite") << int(rmNoOverwrite) << "100";
        QTest::newRow("newer") << int(rmNewer) << "110";
        QTest::newRow("existing") << int(rmExisting) << "011";
        QTest::newRow("existing newer") << int(rmExistingNewer) << "010";
    }
    void modos() {
        QFETCH(int, modo);
        QFETCH(QString, esperado);
        const QString c = Caso();
        const QDateTime almacenado = QDateTime(QDate(2020, 6, 15), QTime(12, 0), Qt::LocalTime);
        // All three are stored with the same date; the names tell what the target will hold for
        // each: nothing, an older file or a newer one.
        for (const char* n : {"falta", "viejo", "nuevo"}) {
            Escribir(c + "/src/" + n, QByteArray("archived ") + n);
            QFile f(c + "/src/" + n);
            // Setting the time needs an open file, and ReadWrite keeps the contents that WriteOnly
            // alone would empty.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(almacenado, QFileDevice::FileModificationTime));
        }
        tPrueba p;
        QVERIFY(p.b.Backup({c + "/src/*"}, c + "/a.bck"));
        // Three days each way, far beyond the two-second step of the stored dates. "falta" is left
        // out on purpose: it is the one missing from the target.
        for (const auto& [n, fecha] : {std::pair<const char*, QDateTime>{"viejo", almacenado.addDays(-3)},
                                       std::pair<const char*, QDateTime>{"nuevo", almacenado.addDays(3)}}) {
            Escribir(c + "/dest/" + n, "current");
            QFile f(c + "/dest/" + n);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(fecha, QFileDevice::FileModificationTime));
        }
        tPrueba r;
        r.b.RestoreMode = TRestoreMode(modo);
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        const char* nombres[] = {"falta", "viejo", "nuevo"};
        for (int i = 0; i < 3; ++i) {
            // A file that is not there reads as empty, so it counts as not restored, just like one
            // that still says "current".
            const bool restaurado = Leer(c + "/dest/" + nombres[i]).startsWith("archived");
            QVERIFY2(restaurado == (esperado[i] == '1'), nombres[i]);
        }
        // Files the mode leaves alone are not counted: "110" gives 2, and "010" gives 1.
        QCOMPARE(r.b.FilesProcessed(), int(esperado.count('1')));
    }

    // Files larger than what the reader reads ahead, stored packed or as they are, restored whole
    // or passed over: the file after one passed over still comes back byte for byte.
    void ficheros_grandes_restaurados_o_saltados_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("primero_restaurado");
        QTest::newRow("all") << int(rmAll) << true;
        QTest::newRow("first passed over") << int(rmNoOverwrite) << false;
    }
    void ficheros_grandes_restaurados_o_saltados() {
        QFETCH(int, modo);
        QFETCH(bool, primero_restaurado);
        const QString c = Caso();
        // Random bytes are stored as they are; the repeated text packs small.
        const QByteArray grande = Aleatorio(700 * 1024, 7), texto = QByteArray("una linea de texto\n").repeated(40000),
                         final_ = Aleatorio(300 * 1024 + 13, 8);
        // The prefixes put the file that may be passed over ahead of the two that must follow it.
        // It has 716,800 bytes, or 44 blocks to step over, while the text has 760,000 and the last
        // file 307,213.
        Escribir(c + "/src/a_grande", grande);
        Escribir(c + "/src/b_texto", texto);
        Escribir(c + "/src/c_final", final_);
        tPrueba p;
        QVERIFY(p.b.Backup({c + "/src/*"}, c + "/a.bck"));
        // An existing file makes the modes differ: rmAll replaces it, rmNoOverwrite passes over
        // its stored blocks and leaves this word in place.
        Escribir(c + "/dest/a_grande", "current");
        tPrueba r;
        r.b.RestoreMode = TRestoreMode(modo);
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(Leer(c + "/dest/a_grande") == grande, primero_restaurado);
        QCOMPARE(Leer(c + "/dest/b_texto"), texto);
        QCOMPARE(Leer(c + "/dest/c_final"), final_);
        QVERIFY(r.errores.isEmpty());
    }

    // A restored file carries the date it was stored with, years back, and the permissions of
    // the file it replaces (a new file those of any new file).
    void fechas_y_permisos_restaurados_data() {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("permisos_anteriores");  // -1: no file there before
        QTest::newRow("replaces a file readable by all") << QByteArray(70000, 'v') << 0644;
        QTest::newRow("replaces a private file") << QByteArray("small") << 0600;
        QTest::newRow("replaces a group file") << QByteArray(100, 'g') << 0640;
        QTest::newRow("new file") << QByteArray(20000, 'n') << -1;
        QTest::newRow("new empty file") << QByteArray() << -1;
    }
    void fechas_y_permisos_restaurados() {
        QFETCH(QByteArray, contenido);
        QFETCH(int, permisos_anteriores);
        const QString c = Caso();
        // An even number of seconds, because the exact comparison below needs a time that the
        // packed date can hold; 31 seconds would come back as 30.
        const QDateTime almacenado = QDateTime(QDate(2009, 3, 14), QTime(10, 20, 30), Qt::LocalTime);
        Escribir(c + "/src/viejo.dat", contenido);
        {
            QFile f(c + "/src/viejo.dat");
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(almacenado, QFileDevice::FileModificationTime));
        }
        tPrueba p;
        QVERIFY(p.b.Backup({c + "/src/*"}, c + "/a.bck"));
        const QByteArray destino = QFile::encodeName(c + "/dest/viejo.dat");
        int esperados = permisos_anteriores;
        if (permisos_anteriores >= 0) {
            Escribir(c + "/dest/viejo.dat", "current");
            QVERIFY(::chmod(destino.constData(), mode_t(permisos_anteriores)) == 0);
        } else {
            // The mask can be read only by setting it, so it is changed and put back at once. With
            // a mask of 022 a new file is expected to have 0666 less those bits, that is 0644.
            const mode_t mascara = ::umask(022);
            ::umask(mascara);
            esperados = int(0666 & ~mascara);
        }
        tPrueba r;
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(Leer(c + "/dest/viejo.dat"), contenido);
        QCOMPARE(QFileInfo(c + "/dest/viejo.dat").lastModified(), almacenado);
        struct stat st {};
        QCOMPARE(::stat(destino.constData(), &st), 0);
        // The bits compared include set-user, set-group and sticky, so none of those may appear on
        // the restored file either.
        QCOMPARE(int(st.st_mode & 07777), esperados);
        // With its stored date, a second restore of newer files only finds nothing to do.
        tPrueba n;
        // The stored date and the file's are now equal, and equal is not newer.
        n.b.RestoreMode = rmNewer;
        QVERIFY(n.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(n.b.FilesProcessed(), 0);
    }

    // The per-file decision: renamed inside the target, refused, or sent outside (refused).
    void decision_por_fichero() {
        const QString c = Caso();
        Escribir(c + "/src/uno.dat", "1");
        Escribir(c + "/src/dos.dat", "2");
        tPrueba p;
        QVERIFY(p.b.Backup({c + "/src/*.dat"}, c + "/a.bck"));

        tPrueba r;
        QList<int> fechas;
        // The handler receives the destination already worked out and may change it. One file goes
        // to another name inside the target and the other is turned down, which is no error:
        // Restore still returns true.
        r.b.OnRestoreFile = [&](TBackupFile*, QString& nombre, int fa, bool& restaurar) {
            fechas << fa;
            if (nombre.endsWith("uno.dat")) nombre = c + "/dest/renamed.dat";
            else restaurar = false;
        };
        QVERIFY(r.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(Contenido(c + "/dest"), QStringList{"renamed.dat"});
        QCOMPARE(fechas.size(), 2);
        // dos.dat comes first because the files are stored in order of name; the date handed over
        // is the packed one from the archive.
        QCOMPARE(fechas[0], Fecha_Dos(QFileInfo(c + "/src/dos.dat").lastModified()));

        tPrueba x;
        // The name the handler gives back is checked like a stored one. It is refused at the first
        // file, which is why a single error is expected for an archive of two.
        x.b.OnRestoreFile = [&](TBackupFile*, QString& nombre, int, bool&) { nombre = c + "/escaped.dat"; };
        QVERIFY(!x.b.Restore(c + "/a.bck", c + "/dest2"));
        QCOMPARE(x.errores, QList<int>{beNombreInseguro});
        QVERIFY(!QFileInfo::exists(c + "/escaped.dat"));
    }

    // A wrong password is refused (silently: the caller says so) and writes nothing.
    void password_equivocada() {
        const QString c = Caso();
        Escribir(c + "/src/bd.dat", QByteArray(30000, 'z'));
        tPrueba p;
        p.b.BackupPassword = "right-one";
        QVERIFY(p.b.Backup({c + "/src/*"}, c + "/a.bck"));
        // A wrong key and no key at all end with the same code, as the blocks cannot be
        // decompressed, but only the missing key is reported through OnError.
        for (const QByteArray& clave : {QByteArray("wrong-one"), QByteArray()}) {
            tPrueba r;
            r.b.BackupPassword = clave;
            QVERIFY(!r.b.Restore(c + "/a.bck", c + "/dest"));
            QCOMPARE(r.b.Error(), int(beCompresion));
            QCOMPARE(r.errores.size(), clave.isEmpty() ? 1 : 0);
            QVERIFY(Contenido(c + "/dest").isEmpty());
        }
        // A key the cipher cannot take fails at once instead of writing unenciphered blocks.
        tPrueba largo;
        // Seventeen bytes, a length the cipher refuses. The backup must fail before any archive
        // file is left behind.
        largo.b.BackupPassword = QByteArray(17, 'k');
        QVERIFY(!largo.b.Backup({c + "/src/*"}, c + "/b.bck"));
        QCOMPARE(largo.errores, QList<int>{beEscribirArchivo});
        QVERIFY(!QFileInfo::exists(c + "/b.bck"));
    }

    // A file of another kind: the header reader names it, the restore refuses it.
    void archivo_ajeno_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<bool>("cabecera_legible");
        // Its first four letters, read as the title's length, give 1,819,043,144 in a file of 38
        // bytes, so the header is already impossible.
        QTest::newRow("text file") << QByteArray("Hello, this is not an archive at all.\n") << false;
        QTest::newRow("passes the header, foreign segment")
            << Cabecera("abcd") + Entrada("a.x", QByteArray("PK\x03\x04", 4) + QByteArray(20, 'x')) << true;
    }
    void archivo_ajeno() {
        QFETCH(QByteArray, datos);
        QFETCH(bool, cabecera_legible);
        const QString c = Caso();
        Escribir(c + "/ajeno.bck", datos);
        tPrueba h;
        QStringList lista;
        QByteArray titulo;
        h.b.ReadHeader(c + "/ajeno.bck", &lista, titulo);
        // The header reader looks no further than the first entry's name.
        QCOMPARE(h.errores, cabecera_legible ? QList<int>{} : QList<int>{beTipoArchivo});

        tPrueba r;
        if (!cabecera_legible) {
            QVERIFY_THROWS_EXCEPTION(tErrorBackup, r.b.Restore(c + "/ajeno.bck", c + "/dest"));
            // Raising must also end the busy state, or the component would take itself to be still
            // running and refuse the next run.
            QVERIFY(!r.b.Busy());
        } else {
            // Inside a file being restored, a foreign segment is a file that cannot be read.
            QVERIFY(!r.b.Restore(c + "/ajeno.bck", c + "/dest"));
            QCOMPARE(r.errores, QList<int>{beLeerFichero});
        }
        QVERIFY(Contenido(c + "/dest").isEmpty());

        // A missing archive: no title, no report; the restore says False at once.
        tPrueba m;
        // titulo is the variable the first ReadHeader was given, so a title left over from it
        // would fail the check below.
        m.b.ReadHeader(c + "/missing.bck", &lista, titulo);
        QVERIFY(titulo.isEmpty() && m.errores.isEmpty());
        QVERIFY(!m.b.Restore(c + "/missing.bck", c + "/dest"));
        QVERIFY(m.errores.isEmpty());
    }

    // Damaged and hostile archives, built byte by byte: each refused cleanly (or read only as
    // far as safe), and nothing written outside the target folder.
    void archivos_malformados_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<bool>("ruta_completa");
        // 0 is a restore without reports; other values are the component's error codes. 3 is the
        // one archivo_cortado_en_cada_byte knows as beLeerArchivo, and 1 the beLeerFichero of
        // archivo_ajeno.
        QTest::addColumn<int>("error");  // -1: the header error is raised
        QTest::addColumn<QStringList>("restaurados");
        // The ends of the range matter because of the sign: -2,147,483,648 has no positive
        // counterpart in 32 bits, so a reader that simply negates a count goes wrong on it.
        const int32_t MIN = std::numeric_limits<int32_t>::min(), MAX = std::numeric_limits<int32_t>::max();
        const QByteArray cola = I(0x5A210000) + Crudo("hello") + I(0);
        const QStringList ninguno;

        QTest::newRow("sound archive") << Archivo_Simple() << false << 0 << QStringList{"bdlibros.dat"};
        // Eight zero bytes follow so that the header has its full 12 bytes and the title's length
        // is the only thing wrong with it.
        QTest::newRow("title length huge") << I(MAX) + QByteArray(8, '\0') << false << -1 << ninguno;
        QTest::newRow("title length negative") << I(-1) + QByteArray(8, '\0') << false << -1 << ninguno;
        QTest::newRow("title length INT32_MIN") << I(MIN) + QByteArray(8, '\0') << false << -1 << ninguno;
        QTest::newRow("title longer than the file") << I(100) + "abc" << false << -1 << ninguno;
        // From here on the header is sound, so the failure is reported through OnError and not
        // raised.
        QTest::newRow("name length huge") << Cabecera() + I(MAX) + "abc" << false << 3 << ninguno;
        QTest::newRow("name length past the end") << Cabecera() + I(50) + "abc" << false << 3 << ninguno;
        // Two negative lengths of four bytes each stand before a good entry. Neither takes any
        // bytes after it, so the entry that follows is still found and restored.
        QTest::newRow("negative name length skipped")
            << Cabecera() + I(-7) + I(MIN) + Entrada(NOMBRE_BUENO, Crudo("hello")) + I(0) << false << 0
            << QStringList{"bdlibros.dat"};
        QTest::newRow("block count huge") << Archivo_Simple(NOMBRE_BUENO, Bloques({{MAX, "x"}})) << false << 3 << ninguno;
        QTest::newRow("block count INT32_MIN") << Archivo_Simple(NOMBRE_BUENO, Bloques({{MIN, "x"}})) << false << 3 << ninguno;
        // One more than a block may hold, with all the bytes really there: what refuses it is the
        // limit on the count and not the end of the data. The next row does the same for a raw
        // block.
        QTest::newRow("block count 16,385")
            << Archivo_Simple(NOMBRE_BUENO, Bloques({{16385, QByteArray(16385, 'a')}})) << false << 3 << ninguno;
        QTest::newRow("raw block count -16,385")
            << Archivo_Simple(NOMBRE_BUENO, Bloques({{-16385, QByteArray(16385, 'a')}})) << false << 3 << ninguno;
        QTest::newRow("raw block past the end") << Cabecera() + Entrada(NOMBRE_BUENO, QByteArray("EC2\0", 4) + I(-100) + "short")
                                                << false << 3 << ninguno;
        // A hundred thousand zeros pack into a stream whose count is well within the limit, but
        // unpacking gives far more than the 16,384 bytes of a block.
        const QByteArray bomba = Zlib(QByteArray(100000, '\0'));
        QTest::newRow("block inflating past a block")
            << Archivo_Simple(NOMBRE_BUENO, Bloques({{int32_t(bomba.size()), bomba}})) << false << 6 << ninguno;
        // A zlib stream ends with a checksum of four bytes; cutting six also takes the end of the
        // compressed data, so the stream never says it is complete.
        const QByteArray sin_fin = Zlib(QByteArray(5000, 'q')).chopped(6);
        QTest::newRow("block that never ends")
            << Archivo_Simple(NOMBRE_BUENO, Bloques({{int32_t(sin_fin.size()), sin_fin}})) << false << 6 << ninguno;
        // The count covers a whole stream and four bytes more. The stream must fill its block
        // exactly, so good contents alone are not enough.
        const QByteArray sobra = Zlib("hello") + "junk";
        QTest::newRow("block with bytes after its stream")
            << Archivo_Simple(NOMBRE_BUENO, Bloques({{int32_t(sobra.size()), sobra}})) << false << 6 << ninguno;
        QTest::newRow("unknown segment in a restored file") << Archivo_Simple(NOMBRE_BUENO, QByteArray("XYZ\0", 4) + I(0)) << false << 1 << ninguno;
        // Only the closing zero is missing and the file's own data is whole, yet nothing is
        // expected in the target: a file is kept only once the reader gets past it soundly.
        QTest::newRow("truncated before the end mark") << Archivo_Simple().chopped(4) << false << 3 << ninguno;
        // This is volume 1, so the next can only be 2; accepting 1 would lead back to the same
        // file.
        QTest::newRow("volume pointing back")
            << Cabecera() + Entrada(NOMBRE_BUENO, Crudo("hello")) + I(12) + "NEXT:DISK001" << false << 3 << ninguno;
        QTest::newRow("volume number not a number")
            << Cabecera() + Entrada(NOMBRE_BUENO, Crudo("hello")) + I(12) + "NEXT:DISKabc" << false << 3 << ninguno;
        QTest::newRow("older segment length huge")
            << Archivo_Simple(NOMBRE_BUENO, QByteArray("ECS\0", 4) + I(MAX)) << false << 3 << ninguno;
        // A segment of 8 bytes has room for the chunk's length and four bytes of data, but the
        // chunk says 100.
        QTest::newRow("older chunk longer than its segment")
            << Archivo_Simple(NOMBRE_BUENO, QByteArray("ECS\0", 4) + I(8) + I(100) + "abcd") << false << 3 << ninguno;
        // 80 sets the top control bit, so the first item is a copy although nothing has been
        // written yet that it could copy from.
        QTest::newRow("older chunk copying from before its start")
            << Archivo_Simple(NOMBRE_BUENO, Ecs({QByteArray("\x00\x80\x00\x00\x53", 5)})) << false << 6 << ninguno;

        // Without full paths only the last part of the name is used, so the dots drop away and the
        // file lands in the target; with them, in the next row, the same name is refused.
        QTest::newRow("dot-dot name, plain") << Archivo_Simple("../evil.txt") << false << 0 << QStringList{"evil.txt"};
        QTest::newRow("dot-dot name, full path") << Archivo_Simple("../evil.txt") << true << 8 << ninguno;
        QTest::newRow("dot-dot inside, full path") << Archivo_Simple("c:\\a\\..\\..\\evil.txt") << true << 8 << ninguno;
        // Here the last part is itself the parent folder, so even the plain mode has no usable
        // name and refuses it.
        QTest::newRow("name that is dot-dot") << Archivo_Simple("c:\\datos\\..") << false << 8 << ninguno;
        QTest::newRow("name ending in a separator") << Archivo_Simple("c:\\datos\\") << false << 8 << ninguno;
        QTest::newRow("absolute name, plain") << Archivo_Simple("/etc/evil.txt") << false << 0 << QStringList{"evil.txt"};
        // The leading slash is dropped and the rest is built under the target. The folder is in
        // the expected list because Contenido lists folders too.
        QTest::newRow("absolute name, full path")
            << Archivo_Simple("/etc/evil.txt") << true << 0 << QStringList{"etc", "etc/evil.txt"};
        // The drive and its colon are dropped and the backslashes become folders, so a path stored
        // on Windows is rebuilt under the target.
        QTest::newRow("drive name, full path")
            << Archivo_Simple("c:\\datos\\bd.dat") << true << 0 << QStringList{"datos", "datos/bd.dat"};
        QTest::newRow("control character in the name") << Archivo_Simple("bd\nx.dat") << false << 8 << ninguno;
    }
    void archivos_malformados() {
        QFETCH(QByteArray, archivo);
        QFETCH(bool, ruta_completa);
        QFETCH(int, error);
        QFETCH(QStringList, restaurados);
        const tResultado r = Restaurar(archivo, ruta_completa, Caso());
        QVERIFY2(r.fuera.isEmpty(), qPrintable(r.fuera.join(", ")));
        if (error == -1) {
            QVERIFY(r.lanzado);
            QVERIFY(!r.errores.contains(-1));
        } else {
            QVERIFY(!r.lanzado);
            QCOMPARE(r.ok, error == 0);
            // One failure gives exactly one report: a second one for the same archive would fail
            // here.
            QCOMPARE(r.errores, error == 0 ? QList<int>{} : QList<int>{error});
        }
        QCOMPARE(Contenido(m_tmp.filePath(QStringLiteral("caso%1/target").arg(m_caso))), restaurados);
    }

    // Cut at every byte: the header raises, later cuts end in an error, and no file is kept.
    void archivo_cortado_en_cada_byte() {
        const QByteArray a = Archivo_Simple();
        // The archive has 63 bytes. Cuts at 0 to 12 fall inside the 13 bytes of header and raise;
        // those from 13 to 62 are reported as an unreadable archive.
        for (int corte = 0; corte < a.size(); ++corte) {
            const QString c = Caso();
            const tResultado r = Restaurar(a.left(corte), false, c);
            QVERIFY(!r.ok);
            QCOMPARE(r.lanzado, corte < Cabecera().size());
            if (!r.lanzado) QCOMPARE(r.errores, QList<int>{beLeerArchivo});
            // This holds even for the cuts at 59 to 62, where the file's data is complete and only
            // the end mark is damaged.
            QVERIFY(Contenido(c + "/target").isEmpty());
            QVERIFY(r.fuera.isEmpty());
        }
    }

    // A folder in the target that is a link to elsewhere cannot carry a restored file out.
    void enlace_que_escapa() {
        const QString c = Caso();
        QDir().mkpath(c + "/fuera");
        QDir().mkpath(c + "/target");
        QVERIFY(QFile::link(c + "/fuera", c + "/target/sub"));
        // With full paths the name becomes sub/evil.txt, which looks as if it stays inside the
        // target; only following the link shows that it does not.
        const tResultado r = Restaurar(Archivo_Simple("c:\\sub\\evil.txt"), true, c);
        QVERIFY(!r.ok);
        QCOMPARE(r.errores, QList<int>{beNombreInseguro});
        // The folder "fuera" was made by the test, so it always appears in r.fuera; what counts is
        // that it is still empty.
        QVERIFY(Contenido(c + "/fuera").isEmpty());
    }

    // A file of the target that is a link to a file elsewhere is replaced by the restored file,
    // never written through: the file it pointed to stays as it was.
    void fichero_enlazado_reemplazado() {
        // Kept in a case folder of its own, so that r.fuera can be expected empty for the folder
        // being restored.
        const QString fuera = Caso() + QStringLiteral("/bdlibros.dat");
        Escribir(fuera, "outside");
        const QString c = Caso();
        QDir().mkpath(c + "/target");
        QVERIFY(QFile::link(fuera, c + "/target/bdlibros.dat"));
        const tResultado r = Restaurar(Archivo_Simple(), false, c);
        QVERIFY(r.ok);
        QVERIFY(r.fuera.isEmpty());
        QCOMPARE(Leer(fuera), QByteArray("outside"));
        QVERIFY(!QFileInfo(c + "/target/bdlibros.dat").isSymLink());
        QCOMPARE(Leer(c + "/target/bdlibros.dat"), QByteArray("hello"));
    }

    // The older segment kind: a stored and a compressed LZRW1/KH chunk.
    void segmento_antiguo() {
        const QString c = Caso();
        // The first byte of a chunk tells its kind: 80 for one stored as it is, 0 for a compressed
        // one. The two chunks give 6 and 26 bytes, which must join into a single file of 32.
        const QByteArray a = Archivo_Simple(NOMBRE_BUENO, Ecs({QByteArray("\x80hello ", 7), TROZO_LZRW}));
        const tResultado r = Restaurar(a, false, c);
        QVERIFY(r.ok);
        QCOMPARE(Leer(c + "/target/bdlibros.dat"), "hello " + SALIDA_LZRW);

        QByteArray salida;
        // The limit is one byte under the 26 the chunk gives, so unpacking must fail and not write
        // past what the caller allowed.
        QVERIFY(!Descomprimir_LZRW1KH(reinterpret_cast<const uchar*>(TROZO_LZRW.constData()), int(TROZO_LZRW.size()),
                                      int(SALIDA_LZRW.size()) - 1, salida));
    }

    // Mutated archives: whatever the damage, the reader ends, raises or reports, and writes
    // nothing outside its target.
    void archivos_mutados() {
        const QString base = Caso();
        Escribir(base + "/src/bdtexto.dat", QByteArray(20000, 't') + "end");
        Escribir(base + "/src/bdazar.dat", Aleatorio(3000, 11));
        Escribir(base + "/src/bdvacio.dat", QByteArray());
        tPrueba p;
        // With the list included, the damage can also fall on the FILE:LIST entry, which
        // ReadHeader reads.
        p.b.SaveFileID = true;
        QVERIFY(p.b.Backup({base + "/src/*"}, base + "/a.bck"));
        const QByteArray original = Leer(base + "/a.bck");
        // Values for a length or a count: both sides of the block limit, with either sign, the
        // ends of the range and the size of the archive itself.
        const QList<int32_t> especiales = {0, -1, 1, 4, 16384, 16385, -16384, -16385, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(), int32_t(original.size())};

        // A fixed seed repeats the same choices from run to run, though the archive they are
        // applied to still carries this run's temporary path and dates.
        QRandomGenerator azar(20261213);
        const QString c = Caso();
        const QString target = c + "/target";
        QElapsedTimer reloj;
        reloj.start();
        int correctos = 0;
        for (int caso = 0; caso < 3000; ++caso) {
            QByteArray a = original;
            // Four kinds of damage: one to four bytes changed, the end cut off, an integer
            // overwritten with a special value, or one to eight bytes inserted, which shifts
            // everything after them.
            switch (azar.bounded(4)) {
                case 0:
                    for (int k = int(azar.bounded(1, 5)); k > 0; --k) a[azar.bounded(int(a.size()))] = char(azar.bounded(256));
                    break;
                case 1: a.truncate(azar.bounded(int(a.size()))); break;
                case 2: {
                    // The range stops four bytes short of the size, so the replaced bytes lie
                    // wholly inside and the archive keeps its length.
                    const int pos = int(azar.bounded(int(a.size()) - 4));
                    a.replace(pos, 4, I(especiales[azar.bounded(int(especiales.size()))]));
                    break;
                }
                default: a.insert(azar.bounded(int(a.size())), Aleatorio(azar.bounded(1, 9), azar.generate())); break;
            }
            QBuffer entrada(&a);
            entrada.open(QIODevice::ReadOnly);
            tPrueba r;
            r.cancelar_discos = true;
            r.b.InputStream = &entrada;
            // One case in four uses full paths, where a damaged name has more ways to lead out of
            // the target.
            r.b.RestoreFullPath = caso % 4 == 3;
            try {
                // Raising is an accepted outcome, so the exception is dropped here; the checks
                // that follow apply whether it was raised or not.
                correctos += r.b.Restore(TBackupFile::NOMBRE_STREAM, target);
            } catch (const tErrorBackup&) {
            }
            QVERIFY(r.errores.size() <= 1);
            QVERIFY(!r.b.Busy());
            // A name that climbed out of the target would land beside it or higher up.
            QCOMPARE(QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"target"});
            // Empties the target now and then so that restored files do not pile up. It is made
            // again because the check above expects it to be there even after an archive that
            // restores nothing.
            if (caso % 500 == 0) {
                QVERIFY(QDir(target).removeRecursively());
                QDir().mkpath(target);
            }
            entrada.seek(0);
            tPrueba h;
            h.b.InputStream = &entrada;
            QStringList lista;
            QByteArray titulo;
            // Outside any try block: for damaged bytes ReadHeader must report through OnError, and
            // an exception from it would fail the test.
            h.b.ReadHeader(TBackupFile::NOMBRE_STREAM, &lista, titulo);
            QVERIFY(h.errores.size() <= 1);
        }
        // One level higher than the check in the loop: only case folders may be in the temporary
        // folder, so a name that climbed two steps is caught too.
        for (const QString& e : QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QVERIFY2(e.startsWith("caso"), qPrintable(e));
        // Some mutations only touch bytes of raw data or the title; most must be caught.
        QVERIFY(correctos < 3000);
        qInfo("3000 mutated archives in %lld ms, %d restored", reloj.elapsed(), correctos);
    }

    // A cancelled or failed backup leaves nothing that looks like an archive.
    void backup_cancelado_o_fallido_data() {
        // The count starts at 0, so 3 cancels at the fourth call, when data is already being
        // written.
        QTest::addColumn<int>("cancelar_en");  // progress call that cancels; -1 none
        QTest::addColumn<bool>("carpeta_falta");
        QTest::addColumn<int>("error");
        QTest::newRow("cancelled at the start") << 0 << false << 0;
        QTest::newRow("cancelled midway") << 3 << false << 0;
        QTest::newRow("folder missing") << -1 << true << int(beEscribirArchivo);
    }
    void backup_cancelado_o_fallido() {
        QFETCH(int, cancelar_en);
        QFETCH(bool, carpeta_falta);
        QFETCH(int, error);
        const QString c = Caso();
        Escribir(c + "/src/bd.dat", Aleatorio(100000, 5));
        // An older archive under the same name: a backup that does not finish must leave it byte
        // for byte as it was.
        Escribir(c + "/out/a.bck", "previous archive");
        tPrueba p;
        // Small enough to split the 100,000 random bytes into several volumes, so that a second
        // volume left behind would also show in the folder.
        p.b.MaxSize = 40000;
        int llamadas = 0;
        p.b.OnProgress = [&](TBackupFile*, const QString&, TPercentage, bool& seguir) {
            if (llamadas++ == cancelar_en) seguir = false;
        };
        const QString destino = c + (carpeta_falta ? "/nowhere/a.bck" : "/out/a.bck");
        QVERIFY(!p.b.Backup({c + "/src/*"}, destino));
        QCOMPARE(p.errores, error ? QList<int>{error} : QList<int>{});
        QCOMPARE(Contenido(c + "/out"), QStringList{"a.bck"});
        QCOMPARE(Leer(c + "/out/a.bck"), QByteArray("previous archive"));
        // A missing destination folder is an error and is not made on the way.
        QVERIFY(!QFileInfo::exists(c + "/nowhere"));
    }

    // A run cannot start inside another (events are let in after every block), and a folder
    // where a restored file would go is an error, not a silent skip.
    void reentrada_y_destino_ocupado() {
        const QString c = Caso();
        Escribir(c + "/src/bd.dat", QByteArray(40000, 'r'));
        tPrueba p;
        QList<bool> internos;
        p.b.OnProgress = [&](TBackupFile* b, const QString& n, TPercentage, bool&) {
            // Calls on the component that is already running. Each must return false and leave the
            // outer backup undisturbed; calls without a file name are passed over.
            if (!n.isEmpty()) internos << b->Backup({c + "/src/*"}, c + "/inner.bck");
        };
        QVERIFY(p.b.Backup({c + "/src/*"}, c + "/a.bck"));
        // The list must not be empty, or the test would pass without having tried a run inside
        // another.
        QVERIFY(!internos.isEmpty() && !internos.contains(true));
        QVERIFY(!QFileInfo::exists(c + "/inner.bck"));

        // A folder with the very name of the stored file. It must survive, with no temporary file
        // beside it.
        QDir().mkpath(c + "/dest/bd.dat");
        tPrueba r;
        QVERIFY(!r.b.Restore(c + "/a.bck", c + "/dest"));
        QCOMPARE(r.errores, QList<int>{beSobrescribir});
        QCOMPARE(Contenido(c + "/dest"), QStringList{"bd.dat"});
    }

    // The archive and a mask that matches it: it is not stored inside itself.
    void mascaras() {
        const QString c = Caso();
        Escribir(c + "/d/bd1.dat", "1");
        Escribir(c + "/d/s/bd2.dat", "2");
        Escribir(c + "/d/x/y/bd3.dat", "3");
        Escribir(c + "/d/a.bck", "old");
        tPrueba p;
        // The first mask matches bd1.dat and the archive itself, and the second matches bd1.dat
        // again. The archive is left out and the repeated file is taken once, so 1 is expected;
        // sub-folders are not entered without the flag.
        QVERIFY(p.b.Backup({c + "/d/*", c + "/d/bd1.dat"}, c + "/d/a.bck"));
        QCOMPARE(p.b.FilesProcessed(), 1);
        // The flag works without a space before it too, and goes down more than one level: bd1,
        // bd2 and bd3 make 3.
        QVERIFY(p.b.Backup({c + "/d/bd*.dat/s"}, c + "/d/a.bck"));
        QCOMPARE(p.b.FilesProcessed(), 3);
        // Finding no file at all is not a failure: the backup returns true with a count of 0.
        QVERIFY(p.b.Backup({c + "/d/s"}, c + "/d/a.bck"));  // a folder named "s", not the flag
        QCOMPARE(p.b.FilesProcessed(), 0);
    }

    // Incremental mode takes only files changed since they were last stored.
    void incremental() {
        const QString c = Caso();
        Escribir(c + "/d/bd1.dat", "1");
        Escribir(c + "/d/bd2.dat", "2");
        // Tries an attribute of its own first: on a file system without user attributes the test
        // is skipped and not failed.
        if (::setxattr(QFile::encodeName(c + "/d/bd1.dat").constData(), "user.tevo.prueba", "1", 1, 0) != 0)
            QSKIP("no user attributes on this file system");
        tPrueba p;
        // Choosing this mode also turns SetArchiveFlag on, so the files stored are marked for the
        // next run.
        p.b.SetBackupMode(bmIncremental);
        QVERIFY(p.b.SetArchiveFlag);
        QVERIFY(p.b.Backup({c + "/d/bd*"}, c + "/a.bck"));
        QCOMPARE(p.b.FilesProcessed(), 2);
        // Nothing has changed since the first backup, so no file is taken; that still counts as a
        // success.
        QVERIFY(p.b.Backup({c + "/d/bd*"}, c + "/b.bck"));
        QCOMPARE(p.b.FilesProcessed(), 0);
        Escribir(c + "/d/bd2.dat", "changed");
        QVERIFY(p.b.Backup({c + "/d/bd*"}, c + "/c.bck"));
        QCOMPARE(p.b.FilesProcessed(), 1);
        // Back in full mode the marks are ignored and both files are taken.
        p.b.SetBackupMode(bmAll);
        QVERIFY(p.b.Backup({c + "/d/bd*"}, c + "/e.bck"));
        QCOMPARE(p.b.FilesProcessed(), 2);
    }

    // The title's password part: new archives carry a verifier that admits the right key and
    // does not hold it; earlier archives' plain key is still admitted.
    void verificador_password() {
        const QByteArray clave("Stored#Pass");
        // With the salt and the count given, the verifier is the same on each run; a count of
        // 1,000 keeps the test quick.
        const QByteArray v = Verificador_Password_Backup(clave, QByteArray(16, 's'), 1000);
        QCOMPARE(v.size(), 56);
        QVERIFY(Es_Verificador_Password_Backup(v));
        QVERIFY(!v.contains(clave));
        QVERIFY(Password_Backup_Admitida(v, clave));
        QVERIFY(!Password_Backup_Admitida(v, "Stored#Pasz"));
        QVERIFY(Verificador_Password_Backup(clave) != Verificador_Password_Backup(clave));  // salted
        QVERIFY(Password_Backup_Admitida(Verificador_Password_Backup(clave), clave));
        QVERIFY(Password_Backup_Admitida(clave, clave));
        QVERIFY(!Password_Backup_Admitida(clave, "other"));
        QVERIFY(Password_Backup_Admitida(QByteArray(), QByteArray()));
        QByteArray danado = v;
        // Bytes 20 to 23 hold the number of iterations. With 2,147,483,647 there the verifier must
        // be refused even for the right key.
        danado.replace(20, 4, I(std::numeric_limits<int32_t>::max()));
        QVERIFY(!Password_Backup_Admitida(danado, clave));
        // The program's own archives carry its strong count; the suites' cheap ones theirs.
        Limitar_Iteraciones_Nuevas(0);
        const QByteArray fuerte = Verificador_Password_Backup(clave);
        // Puts the low count back straight after the strong verifier is made, because the setting
        // outlives this test; the last check shows that new verifiers follow it.
        Limitar_Iteraciones_Nuevas(1000);
        QCOMPARE(fuerte.mid(20, 4), I(200000));
        // No count is passed in: it is read from the verifier, so one made with 200,000 is still
        // admitted while the limit for new ones is 1,000.
        QVERIFY(Password_Backup_Admitida(fuerte, clave));
        QVERIFY(!Password_Backup_Admitida(fuerte, "Stored#Pasz"));
        QCOMPARE(Verificador_Password_Backup(clave).mid(20, 4), I(1000));
    }

    void fechas_dos_data() {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QDateTime>("vuelta");
        QTest::newRow("even seconds") << QDateTime(QDate(2015, 3, 7), QTime(23, 59, 58)) << QDateTime(QDate(2015, 3, 7), QTime(23, 59, 58));
        // The packed form counts seconds in twos, so 1 comes back as 0.
        QTest::newRow("odd seconds round down") << QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1)) << QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0));
        // Packed dates begin in 1980, so an earlier time becomes the first moment they can hold.
        QTest::newRow("before 1980") << QDateTime(QDate(1970, 1, 1), QTime(0, 0)) << QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    }
    void fechas_dos() {
        QFETCH(QDateTime, momento);
        QFETCH(QDateTime, vuelta);
        QCOMPARE(Fecha_De_Dos(Fecha_Dos(momento)), vuelta);
        // A packed 0 has month 0 and day 0, which is no date, so the result is invalid and not the
        // start of 1980.
        QVERIFY(!Fecha_De_Dos(0).isValid());
    }
};

// Builds an application without a window system, so the suite also runs where there is no display.
QTEST_GUILESS_MAIN(tst_BackupFile)
#include "tst_BackupFile.moc"
