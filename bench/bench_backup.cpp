// Backup archive throughput: a 200 MB folder of table-like files (text-like records, some zero
// runs, some incompressible pictures) backed up and restored with TBackupFile at the dialogs'
// settings, beside plain zlib level 9 deflate of the same bytes in 16,384-byte blocks (the
// archive's block size) and in one stream. The restore is timed against the same files made
// straight: every block inflated with plain zlib (one inflater, reset for each block) and written to its file, into a folder of its
// own; the two alternate, best of three each (or of the number of turns given as the first argument). The restored files must equal the originals.
#include "data/BackupFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {
constexpr qsizetype TOTAL = 200 * 1000 * 1000;
constexpr int BLOQUE = 16384;

double MBs(qsizetype bytes, qint64 ns) { return double(bytes) / 1e6 / (double(ns) / 1e9); }

// Records like a table's: short texts from a small vocabulary, numbers, padding.
QByteArray Tabla(qsizetype n, quint32 semilla) {
    static const char* palabras[] = {"Libro", "Autor", "Editorial", "Madrid", "Barcelona", "novela", "historia",
                                     "ciencia", "1998", "2004", "tapa dura", "rústica", "prestado", "colección"};
    QRandomGenerator azar(semilla);
    QByteArray b;
    b.reserve(n);
    while (b.size() < n) {
        for (int k = 0; k < 6; ++k) b += QByteArray(palabras[azar.bounded(14)]).leftJustified(24, ' ');
        b += QByteArray::number(azar.bounded(100000)).rightJustified(8, '0');
        b += QByteArray(int(azar.bounded(40)), '\0');
    }
    b.truncate(n);
    return b;
}

QByteArray Azar(qsizetype n, quint32 semilla) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator(semilla).fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The restore and its yardstick take turns this many times (the first argument); each keeps its best.
    const int vueltas = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    QTemporaryDir tmp;
    if (!tmp.isValid()) return 1;
    const QString origen = tmp.filePath(QStringLiteral("Datos"));
    QDir().mkpath(origen);

    // 40 files of 5 MB: three in four table-like, one in four random (pictures, packed memos).
    std::vector<QByteArray> ficheros;
    for (int i = 0; i < 40; ++i) {
        const qsizetype n = TOTAL / 40;
        ficheros.push_back(i % 4 == 3 ? Azar(n, quint32(i)) : Tabla(n, quint32(i)));
        QFile f(origen + QStringLiteral("/Bd%1.dat").arg(i, 2, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(ficheros.back()) != n) return 1;
    }

    TBackupFile b;
    b.CompressionLevel = clMax;
    b.OnError = [](TBackupFile*, int, const QString& t) { std::fprintf(stderr, "error: %s\n", qPrintable(t)); };
    const QString archivo = tmp.filePath(QStringLiteral("bench.bck"));
    QElapsedTimer t;
    t.start();
    if (!b.Backup({origen + QStringLiteral("/BD*.*")}, archivo)) return 1;
    const qint64 ns_backup = t.nsecsElapsed();
    const qint64 tamanio_archivo = QFileInfo(archivo).size();

    // Plain zlib level 9 over the same bytes: per 16,384-byte block, and as one stream per file.
    std::vector<QByteArray> comprimidos;
    QByteArray salida(int(compressBound(BLOQUE)), Qt::Uninitialized);
    qsizetype tamanio_bloques = 0;
    t.restart();
    for (const QByteArray& d : ficheros)
        for (qsizetype p = 0; p < d.size(); p += BLOQUE) {
            uLongf n = uLongf(salida.size());
            const uLong entrada = uLong(std::min<qsizetype>(BLOQUE, d.size() - p));
            compress2(reinterpret_cast<Bytef*>(salida.data()), &n, reinterpret_cast<const Bytef*>(d.constData() + p),
                      entrada, 9);
            comprimidos.emplace_back(salida.constData(), qsizetype(n));
            tamanio_bloques += qsizetype(n);
        }
    const qint64 ns_deflate = t.nsecsElapsed();
    // Which blocks belong to which file, for the yardstick's writes.
    const qsizetype bloques_fichero = (TOTAL / 40 + BLOQUE - 1) / BLOQUE;

    // The restore and the yardstick in turns, each into a folder of its own emptied first, so
    // both write new files.
    QByteArray inflado(BLOQUE, Qt::Uninitialized);
    // One inflater for every block, reset between them, as the restore keeps one: the yardstick
    // is the inflating and the writing alone.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return 1;
    qint64 ns_restore = std::numeric_limits<qint64>::max(), ns_inflate = ns_restore;
    const QString restaurado = tmp.filePath(QStringLiteral("Restaurado")), recta = tmp.filePath(QStringLiteral("Recta"));
    for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
        QDir(restaurado).removeRecursively();
        t.restart();
        if (!b.Restore(archivo, restaurado)) return 1;
        ns_restore = std::min(ns_restore, t.nsecsElapsed());

        QDir(recta).removeRecursively();
        t.restart();
        QDir().mkpath(recta);
        for (int i = 0; i < 40; ++i) {
            const QByteArray ruta = QFile::encodeName(recta + QStringLiteral("/Bd%1.dat").arg(i, 2, 10, QLatin1Char('0')));
            const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return 1;
            for (qsizetype k = i * bloques_fichero; k < (i + 1) * bloques_fichero; ++k) {
                const QByteArray& c = comprimidos[size_t(k)];
                inflateReset(&z);
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(c.constData()));
                z.avail_in = uInt(c.size());
                z.next_out = reinterpret_cast<Bytef*>(inflado.data());
                z.avail_out = BLOQUE;
                if (inflate(&z, Z_FINISH) != Z_STREAM_END) return 1;
                const ssize_t n = BLOQUE - ssize_t(z.avail_out);
                if (::write(fd, inflado.constData(), size_t(n)) != n) return 1;
            }
            ::close(fd);
        }
        ns_inflate = std::min(ns_inflate, t.nsecsElapsed());
    }
    inflateEnd(&z);
    for (int i = 0; i < 40; ++i) {
        const QString nombre = QStringLiteral("/Bd%1.dat").arg(i, 2, 10, QLatin1Char('0'));
        QFile f(restaurado + nombre), g(recta + nombre);
        if (!f.open(QIODevice::ReadOnly) || f.readAll() != ficheros[size_t(i)] || !g.open(QIODevice::ReadOnly) ||
            g.readAll() != ficheros[size_t(i)]) {
            std::fprintf(stderr, "restored file %d differs\n", i);
            return 1;
        }
    }

    qsizetype tamanio_flujo = 0;
    t.restart();
    for (const QByteArray& d : ficheros) {
        uLongf n = compressBound(uLong(d.size()));
        QByteArray c(qsizetype(n), Qt::Uninitialized);
        compress2(reinterpret_cast<Bytef*>(c.data()), &n, reinterpret_cast<const Bytef*>(d.constData()),
                  uLong(d.size()), 9);
        tamanio_flujo += qsizetype(n);
    }
    const qint64 ns_flujo = t.nsecsElapsed();

    std::printf("data: %.1f MB in 40 files\n", double(TOTAL) / 1e6);
    std::printf("TBackupFile backup  (clMax, read back): %8.1f MB/s  archive %.1f MB\n", MBs(TOTAL, ns_backup),
                double(tamanio_archivo) / 1e6);
    std::printf("TBackupFile restore                   : %8.1f MB/s (%.0f ms)\n", MBs(TOTAL, ns_restore), ns_restore / 1e6);
    std::printf("zlib 9 deflate, 16 KB blocks          : %8.1f MB/s  output %.1f MB\n", MBs(TOTAL, ns_deflate),
                double(tamanio_bloques) / 1e6);
    std::printf("zlib inflate + write, 16 KB blocks    : %8.1f MB/s (%.0f ms; the same files made straight)\n",
                MBs(TOTAL, ns_inflate), ns_inflate / 1e6);
    std::printf("zlib 9 deflate, one stream per file   : %8.1f MB/s  output %.1f MB\n", MBs(TOTAL, ns_flujo),
                double(tamanio_flujo) / 1e6);
    std::printf("speed ratio, backup : zlib block deflate = %.2f; restore : inflate and write = %.2f\n",
                double(ns_deflate) / double(ns_backup), double(ns_inflate) / double(ns_restore));
    return 0;
}
