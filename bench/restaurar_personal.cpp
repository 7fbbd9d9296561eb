// The restore of a single-user collection manager's archive of N books (200,000 by default) into
// the test PostgreSQL server as the administrator: its time, and how much the process's peak
// memory grew while restoring against the size of the archive's collection file. The rows are
// copied a batch at a time, so the growth should not follow N: run it at two sizes.
//   bash -c 'source scripts/pg-throwaway.sh; pg_throwaway_start; trap pg_throwaway_stop EXIT;
//     build/bench/bench_restaurar_personal 50000; build/bench/bench_restaurar_personal 400000'
#include "base/CarpetaDatos.h"
#include "base/CarpetaPrograma.h"
#include "base/ClavesPrograma.h"
#include "base/Seguridad.h"
#include "data/BackupFile.h"
#include "data/BackupServidorRed.h"
#include "data/EstructuraBd.h"
#include "data/IntercambioDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "tests/common/ServidorPrueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const QString kClave = QStringLiteral("Clave-Bench-1234");
// The process's peak resident memory (VmHWM) in KB.
qint64 Pico_Memoria_KB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Usar_Carpeta_Programa(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"),
                          QStringLiteral("AdminColeccionesTevo"));
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 200000;
    tServidorPrueba srv;
    if (!srv.Disponible()) {
        std::fprintf(stderr, "no test PostgreSQL server (TEVO_PG_HOST)\n");
        return 1;
    }
    const QString adm = srv.Administrador_Backup(kClave);
    srv.Cerrar_Admin();
    // The collection manager's archive: its data folder packed under the archive's own name.
    QTemporaryDir tmp;
    const QString datos = tmp.filePath(QStringLiteral("datos"));
    QDir().mkpath(datos);
    const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    {
        tConexionSqlite c(bd, 1000, true);
        for (const QString& s : Sentencias_Crear_Bd(MotorBd::SQLite)) c.Ejecutar(s);
        c.Ejecutar(QStringLiteral(
                       "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                       "INSERT INTO BdLibros (Id, sTitulo, sSubtitulo, sIsbn, mNotas, NumPaginas) "
                       "SELECT i, 'Book ' || i || ' of the collection', 'Part ' || (i % 12), "
                       "substr('9780000000000' || i, -13), 'A note about book ' || i || '. Kept for years.', 100 + i % 900 "
                       "FROM g")
                       .arg(n));
    }
    const QString archivo = tmp.filePath(QStringLiteral("Backup Tevo Collections 3.00 2026-12-15.bck"));
    {
        TBackupFile b;
        b.BackupTitle = Encripta(QFileInfo(archivo).fileName().toLatin1(), Clave_Password());
        QStringList lista;
        for (const QString& f : Ficheros_Datos(datos)) lista << QDir(datos).filePath(f);
        if (!b.Backup(lista, archivo)) {
            std::fprintf(stderr, "the archive could not be written\n");
            return 1;
        }
    }
    const double mb_fichero = double(QFileInfo(bd).size()) / 1048576.0;
    QFile::remove(bd);
    const qint64 antes = Pico_Memoria_KB();
    QElapsedTimer t;
    t.start();
    try {
        Restaurar_Backup_Personal_Red(srv.Datos(adm.toLower(), kClave), archivo, QStringLiteral("3.00"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "restore failed: %s\n", e.what());
        return 1;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    const qint64 despues = Pico_Memoria_KB();
    std::printf("single-user archive of %d books (collection file %.1f MB): restored in %.2f s, peak memory grew "
                "%.1f MB (%.1f -> %.1f MB)\n",
                n, mb_fichero, s, double(despues - antes) / 1024.0, double(antes) / 1024.0, double(despues) / 1024.0);
    srv.Quitar_Bases_Restauracion();
    return 0;
}
