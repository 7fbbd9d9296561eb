// The songs window over 1,000,000 generated songs (or the number given as the first argument) in
// 80,000 albums (the second), with 20,000 music contacts (or the third), on a copy of the program's
// default data; rows as a real collection holds them (titles, track numbers, artists, composers,
// some conductors, styles, years, durations, bit rates, file names), one song in forty without an
// album (half of them NULL, half 0, as older data has them). Timed, each beside the list's own
// statements as the program ran them in the same round (from the engine's trace) run straight on
// SQLite, in turns, best of three: the window made as the main window's "Canciones" makes it,
// shown, until its first rows are painted; then the filters a user picks first: a style, a composer
// in the first people row, "Don't belong to an album". Then the engine's plan of every statement
// the window ran. With TEVO_BENCH_DATOS=<folder> the generated database is kept there.
// Then, when the throwaway PostgreSQL server's environment is there (scripts/pg-throwaway.sh), the
// same songs on an empty database of the server with the program's schema and the window opened
// on it in multi-user mode, beside the list's statement as the program built it run straight on a
// connection of the bench's own (its first 100 rows and its count), in turns, best of three.
// Run: build/bench/bench_modulo_canciones [songs] [albums] [contacts]
//   bash -c 'source scripts/pg-throwaway.sh; pg_throwaway_start; trap pg_throwaway_stop EXIT;
//            build/bench/bench_modulo_canciones 1000000
#include "bench/MedidasModulo.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/music/MusicaCanciones.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRandomGenerator>

namespace {
using namespace MedidasModulo;

// A contact's name from its number: a first name and a surname (20,000 names).
const char* const kContacto =
    "(CASE {i} % 20 WHEN 0 THEN 'Ana' WHEN 1 THEN 'John' WHEN 2 THEN 'María' WHEN 3 THEN 'Peter' WHEN 4 THEN 'Lucía' "
    " WHEN 5 THEN 'Paul' WHEN 6 THEN 'Carmen' WHEN 7 THEN 'George' WHEN 8 THEN 'Elena' WHEN 9 THEN 'Frank' "
    " WHEN 10 THEN 'Sofía' WHEN 11 THEN 'Miles' WHEN 12 THEN 'Nina' WHEN 13 THEN 'Oscar' WHEN 14 THEN 'Clara' "
    " WHEN 15 THEN 'Ludwig' WHEN 16 THEN 'Billie' WHEN 17 THEN 'Ramón' WHEN 18 THEN 'Ella' ELSE 'Johann' END) || ' ' || "
    "(CASE ({i} / 20) % 25 WHEN 0 THEN 'Smith' WHEN 1 THEN 'García' WHEN 2 THEN 'Brown' WHEN 3 THEN 'Martínez' "
    " WHEN 4 THEN 'Wilson' WHEN 5 THEN 'López' WHEN 6 THEN 'Taylor' WHEN 7 THEN 'Sánchez' WHEN 8 THEN 'Davis' "
    " WHEN 9 THEN 'Romero' WHEN 10 THEN 'Evans' WHEN 11 THEN 'Navarro' WHEN 12 THEN 'Clarke' WHEN 13 THEN 'Ortega' "
    " WHEN 14 THEN 'Hughes' WHEN 15 THEN 'Iglesias' WHEN 16 THEN 'Walker' WHEN 17 THEN 'Castro' WHEN 18 THEN 'Young' "
    " WHEN 19 THEN 'Molina' WHEN 20 THEN 'Baker' WHEN 21 THEN 'Vega' WHEN 22 THEN 'Hall' WHEN 23 THEN 'Rubio' "
    " ELSE 'King' END) || ' ' || ({i} / 500 + 1)";

QString Contacto(const QString& I) { return QString::fromUtf8(kContacto).replace(QStringLiteral("{i}"), I); }

// A song's title, from its number i: eleven beginnings, thirteen endings, five hundred numbers.
const char* const kTituloCancion =
    "(CASE i % 11 WHEN 0 THEN 'Waiting for ' WHEN 1 THEN 'Song for ' WHEN 2 THEN 'Call me ' "
    " WHEN 3 THEN 'Goodbye ' WHEN 4 THEN 'Dreaming of ' WHEN 5 THEN 'Ballad of ' WHEN 6 THEN 'Dance with ' "
    " WHEN 7 THEN 'Where is ' WHEN 8 THEN 'Canción para ' WHEN 9 THEN 'Letter to ' ELSE 'Blue ' END) || "
    "(CASE (i / 11) % 13 WHEN 0 THEN 'Maria' WHEN 1 THEN 'the sun' WHEN 2 THEN 'tomorrow' "
    " WHEN 3 THEN 'the night' WHEN 4 THEN 'Lucía' WHEN 5 THEN 'the river' WHEN 6 THEN 'you' "
    " WHEN 7 THEN 'the station' WHEN 8 THEN 'my father' WHEN 9 THEN 'the old town' WHEN 10 THEN 'Andrea' "
    " WHEN 11 THEN 'the winter' ELSE 'nobody' END) || ' ' || (i / 143 % 500 + 1)";

const char* const kEstilo =
    "(CASE {i} % 9 WHEN 0 THEN 'Rock' WHEN 1 THEN 'Jazz' WHEN 2 THEN 'Pop' WHEN 3 THEN 'Classical' WHEN 4 THEN 'Blues' "
    " WHEN 5 THEN 'Folk' WHEN 6 THEN 'Electronic' WHEN 7 THEN 'Soundtrack' ELSE 'Country' END)";

// Runs the events until the window's list is open and its rows are painted. With
// TEVO_BENCH_CAPTURAS naming a folder, the window as painted is kept there under Nombre (to be
// looked at: the figures of such a run include the saving).
void Pintar(TFormMusicaCanciones& W, const char* Nombre = nullptr) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    if (W.cxGrid) W.cxGrid->grab();
    const QString carpeta = qEnvironmentVariable("TEVO_BENCH_CAPTURAS");
    if (Nombre && !carpeta.isEmpty()) W.grab().save(QDir(carpeta).filePath(QLatin1String(Nombre) + QStringLiteral(".png")));
}
QString Num_Registros(TFormMusicaCanciones& W) {
    auto* l = W.findChild<QLabel*>(QStringLiteral("PanelNumReg"));
    return l ? l->text() : QString();
}

// The songs window on the throwaway PostgreSQL server: the same songs, albums and contacts
// generated on an empty database with the program's schema (Programa: the program folder, where
// the multi-user marker is laid), the window opened on it as on SQLite, and beside it the list's
// statement straight: its first 100 rows and its count.
void Medir_Postgres(const QString& Programa, qint64 Canciones, qint64 Albumes, qint64 Contactos) {
    tDatosConexionPostgres pg;
    pg.Servidor = qEnvironmentVariable("TEVO_PG_HOST");
    pg.Puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
    pg.Usuario = qEnvironmentVariable("TEVO_PG_USER");
    pg.Base_Datos = QStringLiteral("postgres");
    if (pg.Servidor.isEmpty()) {
        printf("PostgreSQL: no throwaway server (TEVO_PG_HOST); see the header for the command\n");
        return;
    }
    const QString nombre = QStringLiteral("tevo_bench_canciones_%1").arg(QRandomGenerator::global()->generate());
    tConexionPostgres(pg).Ejecutar(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(nombre));
    tDatosConexionPostgres e = pg;
    e.Base_Datos = nombre;
    {
        tConexionPostgres cx(e);
        for (const QString& s : Sentencias_Crear_Bd(MotorBd::PostgreSQL)) cx.Ejecutar(s);
        QElapsedTimer g;
        g.start();
        cx.Ejecutar(QStringLiteral("BEGIN"));
        const auto contacto_de = [&](const QString& Expresion) {
            return Contacto(QStringLiteral("((%1) % %2)").arg(Expresion).arg(Contactos));
        };
        cx.Ejecutar(QStringLiteral("INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad, sActividad) "
                                   "SELECT 46, %1, a, (CASE WHEN a & 1 <> 0 THEN '1' ELSE '0' END) || "
                                   "(CASE WHEN a & 2 <> 0 THEN '1' ELSE '0' END) || (CASE WHEN a & 4 <> 0 THEN '1' ELSE '0' END) || "
                                   "'00000000000000000000000000000' FROM (SELECT i, (CASE i % 8 WHEN 0 THEN 2 WHEN 1 THEN 3 "
                                   "WHEN 2 THEN 4 ELSE 1 END) AS a FROM generate_series(0, %2 - 1) AS n(i)) AS p")
                        .arg(Contacto(QStringLiteral("i")), QString::number(Contactos)));
        cx.Ejecutar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, Anio, sInterprete, sEstilo, NumCanciones) "
                                   "SELECT (CASE i % 6 WHEN 0 THEN 'Songs from the ' WHEN 1 THEN 'Live at the ' "
                                   " WHEN 2 THEN 'Back to the ' WHEN 3 THEN 'Nights in the ' WHEN 4 THEN 'Best of the ' "
                                   " ELSE 'Echoes of the ' END) || "
                                   "(CASE (i / 6) % 8 WHEN 0 THEN 'Harbour' WHEN 1 THEN 'Desert' WHEN 2 THEN 'City' "
                                   " WHEN 3 THEN 'Mountain' WHEN 4 THEN 'Garden' WHEN 5 THEN 'Ocean' WHEN 6 THEN 'Station' "
                                   " ELSE 'Moon' END) || ' ' || (i / 48 + 1), 1, 1950 + i % 75, @INTERPRETE, @ESTILO, 0 "
                                   "FROM generate_series(0, @ALBUMES - 1) AS n(i) ORDER BY i")
                        .replace(QLatin1String("@ALBUMES"), QString::number(Albumes))
                        .replace(QLatin1String("@INTERPRETE"), contacto_de(QStringLiteral("i * 8 + 3")))
                        .replace(QLatin1String("@ESTILO"), QString::fromLatin1(kEstilo).replace(QStringLiteral("{i}"), QStringLiteral("i"))));
        cx.Ejecutar(
            QStringLiteral(
                "INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo, sInterprete, sCompositor, sDirector, Anio, "
                "Duracion, sEstilo, BitRate, Frecuencia, sFichero, sExtension) "
                "SELECT CASE WHEN i % 40 = 7 THEN NULL WHEN i % 40 = 27 THEN 0 ELSE 1 + i * @ALBUMES / @CANCIONES END, "
                "1 + i % 13, "
                "@TITULO, "
                "@INTERPRETE, @COMPOSITOR, CASE WHEN i % 10 = 0 THEN @DIRECTOR END, 1950 + (i / 13) % 75, "
                "make_time(0, (2 + i % 6)::int, ((i * 7) % 60)::int), @ESTILO, "
                "CASE i % 3 WHEN 0 THEN 128 WHEN 1 THEN 192 ELSE 320 END, 44100, "
                "lpad((1 + i % 13)::text, 2, '0') || ' - track.mp3', 'mp3' FROM generate_series(0::bigint, @CANCIONES - 1) AS n(i)")
                .replace(QLatin1String("@CANCIONES"), QString::number(Canciones))
                .replace(QLatin1String("@TITULO"), QString::fromUtf8(kTituloCancion))
                .replace(QLatin1String("@ALBUMES"), QString::number(Albumes))
                .replace(QLatin1String("@INTERPRETE"), contacto_de(QStringLiteral("i / 13 * 8 + 3")))
                .replace(QLatin1String("@COMPOSITOR"), contacto_de(QStringLiteral("i * 8 + 1")))
                .replace(QLatin1String("@DIRECTOR"), contacto_de(QStringLiteral("i * 8 + 2")))
                .replace(QLatin1String("@ESTILO"),
                         QString::fromLatin1(kEstilo).replace(QStringLiteral("{i}"), QStringLiteral("(i / 13)"))));
        cx.Ejecutar(QStringLiteral("UPDATE BdMusica SET NumCanciones = c.n FROM (SELECT pAlbum, count(*) AS n FROM "
                                   "BdMusicaCanciones GROUP BY pAlbum) AS c WHERE c.pAlbum = BdMusica.Id"));
        cx.Ejecutar(QStringLiteral("COMMIT"));
        cx.Ejecutar(QStringLiteral("ANALYZE"));
        printf("PostgreSQL: generated %lld songs, %lld albums and %lld contacts in %.0f ms\n", Canciones, Albumes,
               Contactos, g.nsecsElapsed() / 1e6);
    }
    {
        QFile marcador(QDir(Programa).filePath(QStringLiteral("ColeccionesTevo.mu")));
        marcador.open(QIODevice::WriteOnly);
    }
    {
        TFormModuloDatos m;
        Abrir_En_Servidor(m, pg, nombre);
        tConexionPostgres directo(e);
        std::unique_ptr<TFormMusicaCanciones> ventana;
        double nuestro = 1e18, recto = 1e18;
        QString listados, sql;
        const int vueltas =
            qEnvironmentVariableIsSet("TEVO_VUELTAS") ? qMax(1, qEnvironmentVariableIntValue("TEVO_VUELTAS")) : 3;
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            if (ventana) ventana->close();
            ventana.reset();
            QElapsedTimer t;
            t.start();
            ventana.reset(static_cast<TFormMusicaCanciones*>(tFormMdi::Crear(nullptr, 48, 0, false)));
            ventana->resize(1400, 900);
            ventana->show();
            Pintar(*ventana);
            nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
            listados = Num_Registros(*ventana);
            sql = m.QryMusicaCanciones->SQL.join(QLatin1Char('\n'));
            // The same statement straight: its first page and its count.
            t.start();
            const QString s = Dialecto::Traducir(sql, tMotor::Postgres).Sql;
            const std::unique_ptr<tLectorFilas> lector = directo.Abrir_Lector(s, {}, 0, 100);
            tFila fila;
            int leidas = 0;
            while (lector->Siguiente(fila)) ++leidas;
            const qint64 cuenta =
                directo.Valor(QStringLiteral("SELECT count(*) FROM (%1) AS cuenta").arg(Dialecto::Sin_Orden(s))).toLongLong();
            recto = std::min(recto, Ms(t.nsecsElapsed()));
            if (leidas == 42 && cuenta == 42) printf(" ");
        }
        printf("PostgreSQL, songs window opened with its first rows painted: rows shown in %.1f ms (%s listed); the "
               "list's statement straight (first 100 rows and count) %.1f ms; ratio %.2f\n",
               nuestro, qPrintable(listados), recto, nuestro / recto);
        printf("    %s\n", qPrintable(sql.simplified().left(300)));
        if (ventana) ventana->close();
        ventana.reset();
        Servidor_Conectado = false;
    }
    tConexionPostgres(pg).Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
}
}  // namespace

int main(int argc, char** argv) {
    Pantalla_Sin_Display();
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Registrar_Musica_Canciones();
    const qint64 canciones = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const qint64 albumes = argc > 2 ? QByteArray(argv[2]).toLongLong() : 80000;
    const qint64 contactos = Contactos_Pedidos(argc, argv);
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    const QString guardado =
        QStringLiteral("canciones_%1_%2%3.db").arg(canciones).arg(albumes).arg(Sufijo_Contactos(contactos));
    const bool reutilizado = Reutilizar_Datos(fichero, guardado);
    QElapsedTimer apertura;
    apertura.start();
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);
    if (reutilizado) Datos_Al_Dia(cx, guardado, Ms(apertura.nsecsElapsed()));
    if (!reutilizado) {
        QElapsedTimer g;
        g.start();
        cx.Ejecutar(QStringLiteral("BEGIN"));
        // Contacts: artists mostly, one in four a composer, a few conductors.
        Generar_Contactos_Musica(cx, contactos, Contacto(QStringLiteral("i")), 4);
        const auto contacto_de = [&](const QString& Expresion) {
            return Contacto(QStringLiteral("((%1) % %2)").arg(Expresion).arg(contactos));
        };
        cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                                   "INSERT INTO BdMusica (Id, sTitulo, pPropiedad, Anio, sInterprete, sEstilo, NumCanciones) "
                                   "SELECT i + 1, "
                                   "(CASE i % 6 WHEN 0 THEN 'Songs from the ' WHEN 1 THEN 'Live at the ' "
                                   " WHEN 2 THEN 'Back to the ' WHEN 3 THEN 'Nights in the ' WHEN 4 THEN 'Best of the ' "
                                   " ELSE 'Echoes of the ' END) || "
                                   "(CASE (i / 6) % 8 WHEN 0 THEN 'Harbour' WHEN 1 THEN 'Desert' WHEN 2 THEN 'City' "
                                   " WHEN 3 THEN 'Mountain' WHEN 4 THEN 'Garden' WHEN 5 THEN 'Ocean' WHEN 6 THEN 'Station' "
                                   " ELSE 'Moon' END) || ' ' || (i / 48 + 1), 1, 1950 + i % 75, %2, %3, 0 FROM n")
                        .arg(albumes)
                        .arg(contacto_de(QStringLiteral("i * 8 + 3")),
                             QString::fromLatin1(kEstilo).replace(QStringLiteral("{i}"), QStringLiteral("i"))));
        // The songs in album order, as an import or a CD read writes them; one in forty without
        // an album.
        // Named marks, not arg(): the printf formats hold "%0...".
        cx.Ejecutar(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < @CANCIONES - 1) "
                "INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo, sInterprete, sCompositor, sDirector, Anio, "
                "Duracion, sEstilo, BitRate, Frecuencia, sFichero, sExtension) "
                "SELECT CASE WHEN i % 40 = 7 THEN NULL WHEN i % 40 = 27 THEN 0 ELSE 1 + i * @ALBUMES / @CANCIONES END, "
                "1 + i % 13, "
                "@TITULO, "
                "@INTERPRETE, @COMPOSITOR, CASE WHEN i % 10 = 0 THEN @DIRECTOR END, 1950 + (i / 13) % 75, "
                "printf('00:%02d:%02d', 2 + i % 6, (i * 7) % 60), @ESTILO, "
                "CASE i % 3 WHEN 0 THEN 128 WHEN 1 THEN 192 ELSE 320 END, 44100, "
                "printf('%02d - track.mp3', 1 + i % 13), 'mp3' FROM n")
                .replace(QLatin1String("@CANCIONES"), QString::number(canciones))
                .replace(QLatin1String("@TITULO"), QString::fromUtf8(kTituloCancion))
                .replace(QLatin1String("@ALBUMES"), QString::number(albumes))
                .replace(QLatin1String("@INTERPRETE"), contacto_de(QStringLiteral("i / 13 * 8 + 3")))
                .replace(QLatin1String("@COMPOSITOR"), contacto_de(QStringLiteral("i * 8 + 1")))
                .replace(QLatin1String("@DIRECTOR"), contacto_de(QStringLiteral("i * 8 + 2")))
                .replace(QLatin1String("@ESTILO"),
                         QString::fromLatin1(kEstilo).replace(QStringLiteral("{i}"), QStringLiteral("(i / 13)"))));
        cx.Ejecutar(QStringLiteral("UPDATE BdMusica SET NumCanciones = (SELECT count(*) FROM BdMusicaCanciones c "
                                   "WHERE c.pAlbum = BdMusica.Id)"));
        cx.Ejecutar(QStringLiteral("COMMIT"));
        cx.Ejecutar(QStringLiteral("ANALYZE"));
        printf("generated %lld songs, %lld albums and %lld contacts in %.0f ms\n", canciones, albumes, contactos,
               g.nsecsElapsed() / 1e6);
        Guardar_Datos(cx, guardado);
    }

    sqlite3* db = Abrir_Directo(fichero, cx);

    std::unique_ptr<TFormMusicaCanciones> ventana;
    Medir(
        "songs window opened with its first rows painted",
        [&] {
            // Closed as the user closes it (its list closed too), so that each round opens it
            // as the main window's command does.
            if (ventana) ventana->close();
            ventana.reset();
        },
        [&] {
            ventana.reset(static_cast<TFormMusicaCanciones*>(tFormMdi::Crear(nullptr, 48, 0, false)));
            ventana->resize(1400, 900);
            ventana->show();
            Pintar(*ventana, "abierta");
            return Num_Registros(*ventana);
        },
        db, QStringLiteral("BdMusicaCanciones"));
    TFormMusicaCanciones& w = *ventana;

    // A style: the one the most songs have.
    const qint64 estilo =
        cx.Valor(QStringLiteral("SELECT Id FROM BdGrupos WHERE pFuncion = 45 AND sNombre = 'Rock'")).toLongLong();
    if (estilo > 0)
        Medir(
            "a style chosen", [&] {
                w.luEstilo->SetKeyValue(-1);
                w.Aplicar_Filtros();
                Pintar(w);
            },
            [&] {
                w.luEstilo->SetKeyValue(estilo);
                w.Aplicar_Filtros();
                Pintar(w);
                return Num_Registros(w);
            },
            db, QStringLiteral("BdMusicaCanciones"));
    else
        printf("no style \"Rock\" among the music styles: the style step is left out\n");
    w.luEstilo->SetKeyValue(-1);
    w.Aplicar_Filtros();

    // A composer in the first people row: one the songs name (the generated composers are also
    // artists).
    const qint64 compositor =
        cx.Valor(QStringLiteral("SELECT Id FROM BdAgendaMusica WHERE Actividad = 3 ORDER BY Id LIMIT 1 OFFSET "
                                "(SELECT min(300, count(*) / 2) FROM BdAgendaMusica WHERE Actividad = 3)"))
            .toLongLong();
    w.cbActividad1->setCurrentIndex(2);
    w.Filtrar_Lista_Actividad(1);
    Pintar(w);
    Medir(
        "a composer chosen", [&] {
            w.luActividad1->SetKeyValue(-1);
            w.Aplicar_Filtros();
            Pintar(w);
        },
        [&] {
            w.luActividad1->SetKeyValue(compositor);
            w.Aplicar_Filtros();
            Pintar(w, "compositor");
            return Num_Registros(w);
        },
        db, QStringLiteral("BdMusicaCanciones"));
    w.luActividad1->SetKeyValue(-1);
    w.Aplicar_Filtros();

    Medir(
        "\"Don't belong to an album\" chosen", [&] {
            w.cbEstado->setCurrentIndex(-1);
            w.Aplicar_Filtros();
            Pintar(w);
        },
        [&] {
            w.cbEstado->setCurrentIndex(1);
            w.Aplicar_Filtros();
            Pintar(w, "sin_album");
            return Num_Registros(w);
        },
        db, QStringLiteral("BdMusicaCanciones"));
    ventana.reset();

    Terminar(db);

    Medir_Postgres(temporal.path(), canciones, albumes, contactos);
    return 0;
}
