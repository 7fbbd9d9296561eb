// The MP3 folder import of 5,000 generated files (or the number given as the first argument) into
// one album, on a copy of the program's default data (SQLite) and then on an empty database of
// the throwaway PostgreSQL server (when its environment is there: scripts/pg-throwaway.sh),
// beside the same work done straight, in the same run, in turns, best of three: the same files'
// tags and audio read with the same reader in a plain loop, and the same rows (as the import
// wrote them) inserted on a connection of the bench's own, in one transaction, 50 rows a
// prepared statement. The import's own cost is what it adds to those two (title look-up in the
// album, the rows gathered and posted in batches, the folder's path and the names added). The
// files carry an ID3v2.3 tag (title, artist, album, genre, track, year) over 40 MPEG frames, as a
// ripped album does. The import reads the files ahead on worker threads while it posts, so on a
// machine with several cores it may take less than the plain loop's reading alone.
// Run: build/bench/bench_importacion_mp3 [files]
//   bash -c 'source scripts/pg-throwaway.sh; pg_throwaway_start; trap pg_throwaway_stop EXIT;
//            build/bench/bench_importacion_mp3 5000'
#include "bench/MedidasModulo.h"
#include "catalogues/music/ImportacionMp3.h"
#include "catalogues/music/UtilMp3.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/Tabla.h"
#include "platform/system/LectorMp3.h"
#include "tests/common/Mp3Prueba.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>

namespace {
using namespace MedidasModulo;

double Leer_Todo(const QStringList& Ficheros) {
    QElapsedTimer t;
    t.start();
    tLectorMp3 lector;
    qint64 suma = 0;
    // What the import takes from each file.
    for (const QString& f : Ficheros) {
        lector.Leer(f);
        suma += Titulo_Mp3(lector).size() + Interprete_Mp3(lector).size() + Album_Mp3(lector).size() +
                Comentario_Mp3(lector).size() + Genero_Mp3(lector).size() + Pista_Mp3(lector) +
                Anio_Mp3(lector).size() + qint64(lector.Mpeg.Duracion) + lector.Mpeg.BitRate;
    }
    if (suma == 42) printf(" ");
    return Ms(t.nsecsElapsed());
}

// The columns the import writes, as it writes them.
const char* const kColumnas =
    "pUsuario, pAlbum, sTitulo, sInterprete, sFichero, sExtension, pTipoFichero, sEstilo, Pista, Anio, mNotas, "
    "Duracion, BitRate, Frecuencia, pPath, pSoporte, FechaCreacion, FechaModif";
constexpr int kNumColumnas = 18;
constexpr int kFilasSentencia = 50;

// The rows inserted straight on Cx: one transaction, kFilasSentencia rows a statement, prepared.
double Insertar_Directo(tConexion& Cx, const std::vector<tFila>& Filas) {
    auto sql = [](int N) {
        QString fila = QStringLiteral("(?");
        for (int i = 1; i < kNumColumnas; ++i) fila += QStringLiteral(", ?");
        fila += QLatin1Char(')');
        QStringList filas;
        for (int i = 0; i < N; ++i) filas << fila;
        return QStringLiteral("INSERT INTO BdMusicaCanciones (%1) VALUES %2")
            .arg(QLatin1String(kColumnas), filas.join(QStringLiteral(", ")));
    };
    const QString completa = sql(kFilasSentencia);
    QElapsedTimer t;
    t.start();
    Cx.Ejecutar(QStringLiteral("BEGIN"));
    for (size_t i = 0; i < Filas.size(); i += kFilasSentencia) {
        const size_t fin = std::min(Filas.size(), i + kFilasSentencia);
        QVariantList valores;
        valores.reserve(qsizetype(fin - i) * kNumColumnas);
        for (size_t k = i; k < fin; ++k)
            for (const QVariant& v : Filas[k]) valores << v;
        if (fin - i == size_t(kFilasSentencia)) Cx.Ejecutar_Preparada(completa, valores);
        else Cx.Ejecutar(sql(int(fin - i)), valores);
    }
    Cx.Ejecutar(QStringLiteral("COMMIT"));
    return Ms(t.nsecsElapsed());
}

// Three rounds, each the plain reading, the import into an emptied album and the same rows
// inserted straight into it emptied again; the best of each side and the songs the last import
// added.
struct trMedida {
    double Lectura = 1e300, Insercion = 1e300, Importacion = 1e300;
    int Anadidas = 0;
};
trMedida Medir(TFormModuloDatos& M, tConexion& Directo, const QStringList& Ficheros, const QString& Carpeta) {
    tConexion& cx = M.DbBds->Conexion();
    const qint64 album = cx.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad) VALUES ('Bench', 1)"),
                                     {}, QStringLiteral("Id"))
                             .toLongLong();
    const QString vaciar = QStringLiteral("DELETE FROM BdMusicaCanciones WHERE pAlbum = %1").arg(album);
    tTabla* t = M.TblMusicaCancionesAlbum;
    t->SetFilter(QStringLiteral("pAlbum = %1").arg(album));
    t->SetFiltered(true);
    t->Open();
    trMedida r;
    std::vector<tFila> filas;  // the rows the first import wrote
    for (int ronda = 0; ronda < 3; ++ronda) {
        r.Lectura = std::min(r.Lectura, Leer_Todo(Ficheros));
        cx.Ejecutar(vaciar);
        t->Refresh();
        QElapsedTimer reloj;
        reloj.start();
        tImportacionMp3 importacion(M, *t, album);
        importacion.Pausa_Final_Ms = 0;
        r.Anadidas = importacion.Leer_Directorio(Carpeta).Anadidas;
        r.Importacion = std::min(r.Importacion, Ms(reloj.nsecsElapsed()));
        if (filas.empty())
            filas = cx.Consultar(QStringLiteral("SELECT %1 FROM BdMusicaCanciones WHERE pAlbum = %2 ORDER BY Id")
                                     .arg(QLatin1String(kColumnas))
                                     .arg(album));
        Directo.Ejecutar(vaciar);
        r.Insercion = std::min(r.Insercion, Insertar_Directo(Directo, filas));
        const qint64 escritas =
            Directo.Valor(QStringLiteral("SELECT count(*) FROM BdMusicaCanciones WHERE pAlbum = %1").arg(album)).toLongLong();
        if (escritas != qint64(filas.size())) printf("  (%lld rows inserted straight, not %zu)\n", escritas, filas.size());
    }
    t->Close();
    return r;
}

void Imprimir(const char* Motor, int N, const trMedida& R) {
    const double recto = R.Lectura + R.Insercion;
    printf("%s: files: %d, songs added: %d\n", Motor, N, R.Anadidas);
    printf("  tags read in a plain loop:          %.1f ms\n", R.Lectura);
    printf("  the same rows inserted straight:    %.1f ms (one transaction, %d rows a prepared statement)\n",
           R.Insercion, kFilasSentencia);
    printf("  import into the album:              %.1f ms  (%.2fx the reading alone; %.2fx the reading and the inserts straight, %.1f ms)\n",
           R.Importacion, R.Importacion / R.Lectura, R.Importacion / recto, recto);
    printf("  import beyond the reading:          %.1f ms  (%.2fx the inserts straight)\n", R.Importacion - R.Lectura,
           (R.Importacion - R.Lectura) / R.Insercion);
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir temporal, musica;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;

    const QByteArray audio = Audio_Mpeg(40);
    QStringList ficheros;
    for (int i = 0; i < n; ++i) {
        trEtiquetaPrueba e;
        e.Version = 3;
        e.Titulo = QStringLiteral("Song number %1 of the collection").arg(i);
        e.Interprete = QStringLiteral("Artist %1").arg(i % 200);
        e.Album = QStringLiteral("Album %1").arg(i / 12);
        e.Generos = {QStringLiteral("Rock")};
        e.Pista = QString::number(i % 12 + 1);
        e.Anio = QString::number(1960 + i % 60);
        const QString ruta = QDir(musica.path()).filePath(QStringLiteral("%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
        if (!Escribir_Mp3(ruta, audio, e)) {
            fprintf(stderr, "cannot write %s\n", qPrintable(ruta));
            return 1;
        }
        ficheros << ruta;
    }
    int fallos = 0;
    {
        TFormModuloDatos m;
        Preparar_Modulo(m);
        tConexionSqlite directo(fichero, 5000, false);
        const trMedida r = Medir(m, directo, ficheros, musica.path());
        Imprimir("SQLite", n, r);
        fallos += r.Anadidas != n;
    }

    // The same on the server: an empty database with the program's schema, the program in
    // multi-user mode on it.
    tDatosConexionPostgres pg;
    pg.Servidor = qEnvironmentVariable("TEVO_PG_HOST");
    pg.Puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
    pg.Usuario = qEnvironmentVariable("TEVO_PG_USER");
    pg.Base_Datos = QStringLiteral("postgres");
    if (pg.Servidor.isEmpty()) {
        printf("PostgreSQL: no throwaway server (TEVO_PG_HOST); see the header for the command\n");
        return fallos;
    }
    const QString nombre = QStringLiteral("tevo_bench_mp3_%1").arg(QRandomGenerator::global()->generate());
    tConexionPostgres(pg).Ejecutar(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(nombre));
    tDatosConexionPostgres e = pg;
    e.Base_Datos = nombre;
    {
        tConexionPostgres esquema(e);
        for (const QString& s : Sentencias_Crear_Bd(MotorBd::PostgreSQL)) esquema.Ejecutar(s);
    }
    {
        QFile marcador(QDir(temporal.path()).filePath(QStringLiteral("ColeccionesTevo.mu")));
        marcador.open(QIODevice::WriteOnly);
    }
    {
        TFormModuloDatos m;
        Abrir_En_Servidor(m, pg, nombre);
        tConexionPostgres directo(e);
        const trMedida r = Medir(m, directo, ficheros, musica.path());
        Imprimir("PostgreSQL", n, r);
        fallos += r.Anadidas != n;
        Servidor_Conectado = false;
    }
    tConexionPostgres(pg).Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
    return fallos;
}
