// The MP3 folder import of 5,000 generated files (or the number given as the first argument) into
// one album of a copy of the program's default data (SQLite), beside reading the same files'
// tags and audio with the same reader in a plain loop, in the same run, in turns, best of three:
// the import's own cost is what it adds to the reading (title look-up in the album, the rows
// posted in batches, the folder's path and the names added). The files carry an ID3v2.3 tag
// (title, artist, album, genre, track, year) over 40 MPEG frames, as a ripped album does.
// Run: build/bench/bench_importacion_mp3 [files]
#include "bench/MedidasModulo.h"
#include "catalogues/music/ImportacionMp3.h"
#include "catalogues/music/UtilMp3.h"
#include "platform/db/Tabla.h"
#include "platform/system/LectorMp3.h"
#include "tests/common/Mp3Prueba.h"

#include <QApplication>
#include <QDir>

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
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir temporal, musica;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);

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
    const qint64 album = cx.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad) VALUES ('Bench', 1)"),
                                     {}, QStringLiteral("Id"))
                             .toLongLong();
    tTabla* t = m.TblMusicaCancionesAlbum;
    t->SetFilter(QStringLiteral("pAlbum = %1").arg(album));
    t->SetFiltered(true);
    t->Open();

    double mejor_lectura = 1e300, mejor_importacion = 1e300;
    int anadidas = 0;
    for (int ronda = 0; ronda < 3; ++ronda) {
        mejor_lectura = std::min(mejor_lectura, Leer_Todo(ficheros));
        cx.Ejecutar(QStringLiteral("DELETE FROM BdMusicaCanciones WHERE pAlbum = %1").arg(album));
        t->Refresh();
        QElapsedTimer r;
        r.start();
        tImportacionMp3 importacion(m, *t, album);
        importacion.Pausa_Final_Ms = 0;
        anadidas = importacion.Leer_Directorio(musica.path()).Anadidas;
        mejor_importacion = std::min(mejor_importacion, Ms(r.nsecsElapsed()));
    }
    printf("files: %d, songs added: %d\n", n, anadidas);
    printf("tags read in a plain loop: %.1f ms\n", mejor_lectura);
    printf("import into the album:     %.1f ms  (%.2fx)\n", mejor_importacion, mejor_importacion / mejor_lectura);
    return anadidas == n ? 0 : 1;
}
