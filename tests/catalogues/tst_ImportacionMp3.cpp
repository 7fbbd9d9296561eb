// The MP3 folder import on an empty database of each engine, over folders of files the test
// makes and tags with TagLib: the question with the number of files, titles already in the
// album skipped in any letter case, untagged files by their names, the notes, duration, bit rate
// and rate, the folder's path row and the storage medium, sub-folders and other files left
// alone, ".MP3" counted, broken files named in the summary, Cancel keeping what was done, the
// artists and genres added once each, NumCanciones; and the album editor's folder command.
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/ImportacionMp3.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/db/Dataset.h"
#include "platform/db/Tabla.h"
#include "base/IndicadorProgreso.h"
#include "shell/FormComun.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/Mp3Prueba.h"

#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

Q_DECLARE_METATYPE(trEtiquetaPrueba)

namespace {

trEtiquetaPrueba Etiqueta(const QString& Titulo, const QString& Interprete = {}, const QString& Genero = {}) {
    trEtiquetaPrueba e;
    e.Version = 3;
    e.Titulo = Titulo;
    e.Interprete = Interprete;
    if (!Genero.isEmpty()) e.Generos = {Genero};
    return e;
}

trEtiquetaPrueba Sin_Etiqueta() {
    trEtiquetaPrueba e;
    e.Version = 0;
    return e;
}

void Fichero(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Datos);
}

// An indicator whose user presses Cancel once Pasos steps have begun.
class tIndicadorCancelado : public tIndicadorProgreso {
   public:
    explicit tIndicadorCancelado(int Pasos) : m_pasos(Pasos) {}
    void Paso(const QString& Texto, int Incremento) override {
        tIndicadorProgreso::Paso(Texto, Incremento);
        ++m_hechos;
    }
    bool Cancelado() const override { return m_hechos >= m_pasos; }

   private:
    int m_pasos, m_hechos = 0;
};

}  // namespace

class tst_ImportacionMp3 : public QObject {
    Q_OBJECT

    qint64 Album(tModuloPrueba& p, const QString& Titulo, const QStringList& Canciones) {
        const qint64 id = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES (?, 1, ?)"),
                                     {Titulo, int(Canciones.size())});
        for (const QString& c : Canciones)
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, sTitulo) VALUES (?, ?)"), {id, c});
        return id;
    }
    tTabla& Canciones(TFormModuloDatos& m, qint64 Album) {
        tTabla* t = m.TblMusicaCancionesAlbum;
        t->SetFilter(QStringLiteral("pAlbum = %1").arg(Album));
        t->SetFiltered(true);
        if (!t->Active()) t->Open();
        return *t;
    }
    trResultadoImportacionMp3 Importar(TFormModuloDatos& m, qint64 Album, const QString& Carpeta, int Lote = 50,
                                       int Intervalo_Progreso_Ms = 50) {
        tImportacionMp3 i(m, Canciones(m, Album), Album);
        i.Pausa_Final_Ms = 0;
        i.Tamano_Lote = Lote;
        i.Intervalo_Progreso_Ms = Intervalo_Progreso_Ms;
        return i.Leer_Directorio(Carpeta);
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void cleanup() { Instalar_Ventanas_Progreso(nullptr); }

    void motores_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    // Ten files, two of them titled as songs of the album in another letter case: eight added.
    void diez_ficheros_data() { motores_data(); }
    void diez_ficheros() {
        MODULO(p);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("Ten"), {QStringLiteral("First Song"), QStringLiteral("Second")});
        for (int i = 1; i <= 8; ++i)
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(40),
                                 Etiqueta(QStringLiteral("New %1").arg(i))));
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("a.mp3")), Audio_Mpeg(40), Etiqueta(QStringLiteral("FIRST SONG"))));
        // Capitals in the extension count; the title comes from the name.
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("second.MP3")), Audio_Mpeg(40), Sin_Etiqueta()));
        // Neither a sub-folder's song nor another kind of file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("sub/deep.mp3")), Audio_Mpeg(40), Etiqueta(QStringLiteral("Deep"))));
        Fichero(dir.filePath(QStringLiteral("cover.jpg")), "not a song");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("link.mp3"))));

        tGrabadorAvisos avisos({true});
        const trResultadoImportacionMp3 r = Importar(m, id, dir.path());
        QVERIFY(avisos.Cuantos(QStringLiteral("Do you want to add to the album the 10 songs")) == 1);
        QCOMPARE(r.Anadidas, 8);
        QCOMPARE(r.Repetidas, 2);
        QVERIFY(r.Rechazados.isEmpty());
        QVERIFY(avisos.Textos.last().contains(QStringLiteral("8 songs were added")));
        QVERIFY(avisos.Textos.last().contains(QStringLiteral("2 songs were already in the album")));
        QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {id}).toInt(), 10);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE sTitulo = 'Deep'")).toInt(), 0);
        // Every song points at the folder's one path row.
        const QString carpeta = QDir::cleanPath(dir.path());
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdPaths WHERE sPath = ?"), {carpeta}).toInt(), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones m JOIN BdPaths p ON p.Id = m.pPath "
                                        "WHERE m.pAlbum = ? AND p.sPath = ?"),
                         {id, carpeta})
                     .toInt(),
                 8);
    }

    // What one file gives its song.
    void campos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<trEtiquetaPrueba>("etiqueta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QVariant>("interprete");
        QTest::addColumn<QVariant>("estilo");
        QTest::addColumn<QVariant>("pista");
        QTest::addColumn<QVariant>("anio");
        QTest::addColumn<QVariant>("notas");
        const QVariant nulo;
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString mt = QString::fromLatin1(motor);
            QTest::newRow(qPrintable(mt + " untagged"))
                << mt << Sin_Etiqueta() << "untagged song" << QVariant("") << nulo << nulo << nulo << nulo;
            trEtiquetaPrueba e = Etiqueta(QStringLiteral("Tagged"), QStringLiteral("Ann"), QStringLiteral("Jazz"));
            e.Album = QStringLiteral("The Disc");
            e.Pista = QStringLiteral("4/9");
            e.Anio = QStringLiteral("1999");
            QTest::newRow(qPrintable(mt + " album, empty comment"))
                << mt << e << "Tagged" << QVariant("Ann") << QVariant("Jazz") << QVariant(4) << QVariant(1999)
                << QVariant("Album: \"The Disc\"\n\n");
            e.Comentario = QStringLiteral("Live take");
            QTest::newRow(qPrintable(mt + " album and comment"))
                << mt << e << "Tagged" << QVariant("Ann") << QVariant("Jazz") << QVariant(4) << QVariant(1999)
                << QVariant("Album: \"The Disc\"\n\nLive take");
        }
        trEtiquetaPrueba largo = Etiqueta(QString(90, QChar(0x3B1)));
        QTest::newRow("long Greek title cut") << "sqlite" << largo << QString(75, QChar(0x3B1)) << QVariant("") << QVariant("Other")
                                              << nulo << nulo << QVariant("");
    }
    void campos() {
        MODULO(p);
        QFETCH(trEtiquetaPrueba, etiqueta);
        QFETCH(QString, titulo);
        QFETCH(QVariant, interprete);
        QFETCH(QVariant, estilo);
        QFETCH(QVariant, pista);
        QFETCH(QVariant, anio);
        QFETCH(QVariant, notas);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("One"), {});
        // The file type whose list holds the extension as a whole entry, as a saved song gets it.
        p.Insertar(QStringLiteral("INSERT INTO BdTiposFichero (sNombre, mExtensiones) VALUES ('Sound', 'xmp3')"));
        const qint64 tipo = p.Insertar(
            QStringLiteral("INSERT INTO BdTiposFichero (sNombre, mExtensiones) VALUES ('Tunes', 'wav\r\n.MP3')"));
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("untagged song.mp3")), Audio_Mpeg(200), etiqueta));
        tGrabadorAvisos avisos({true});
        QCOMPARE(Importar(m, id, dir.path()).Anadidas, 1);
        const auto valor = [&](const char* Campo) {
            return p.Valor(QStringLiteral("SELECT %1 FROM BdMusicaCanciones WHERE pAlbum = ?").arg(QLatin1String(Campo)), {id});
        };
        QCOMPARE(valor("sTitulo").toString(), titulo);
        QCOMPARE(valor("sInterprete").toString(), interprete.toString());
        QCOMPARE(valor("sEstilo").isNull(), estilo.isNull());
        if (!estilo.isNull()) QCOMPARE(valor("sEstilo").toString(), estilo.toString());
        QCOMPARE(valor("Pista").isNull(), pista.isNull());
        if (!pista.isNull()) QCOMPARE(valor("Pista").toInt(), pista.toInt());
        QCOMPARE(valor("Anio").isNull(), anio.isNull());
        if (!anio.isNull()) QCOMPARE(valor("Anio").toInt(), anio.toInt());
        QCOMPARE(valor("mNotas").toString(), notas.toString());
        QCOMPARE(valor("sFichero").toString(), QStringLiteral("untagged song.mp3"));
        // 200 frames: 5.2 s.
        QCOMPARE(valor("BitRate").toInt(), 128);
        QCOMPARE(valor("Frecuencia").toInt(), 44100);
        QVERIFY(!valor("Duracion").isNull());
        QVERIFY(!valor("pPath").isNull());
        QCOMPARE(valor("sExtension").toString(), QStringLiteral("mp3"));
        QCOMPARE(valor("pTipoFichero").toLongLong(), tipo);
        QVERIFY(!valor("FechaCreacion").isNull());
        QCOMPARE(valor("FechaModif"), valor("FechaCreacion"));
    }

    // Files that cannot be read are named with their reason; the rest are added.
    void rotos_data() { motores_data(); }
    void rotos() {
        MODULO(p);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("Broken"), {});
        Fichero(dir.filePath(QStringLiteral("empty.mp3")), QByteArray());
        QByteArray aleatorio(20000, '\0');
        QRandomGenerator g(7);
        for (char& c : aleatorio) c = char(g.bounded(256));
        // No frame sync anywhere: truly no audio.
        aleatorio.replace('\xFF', '\x00');
        Fichero(dir.filePath(QStringLiteral("random.mp3")), aleatorio);
        Fichero(dir.filePath(QStringLiteral("readme.mp3")), QByteArray("Just text.\n").repeated(100));
        QByteArray largo = Etiqueta_V23({{"TIT2", "Cut tag"}});
        largo[6] = 0x7F;
        Fichero(dir.filePath(QStringLiteral("tag past end.mp3")), largo + Audio_Mpeg(40));
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("good.mp3")), Audio_Mpeg(40), Etiqueta(QStringLiteral("Good"))));
        // A name the system cannot give as text.
        const QByteArray malo = QFile::encodeName(dir.path()) + "/bad\xff\xfe.mp3";
        // QTemporaryDir cannot remove a name it cannot decode: the file goes by its bytes first.
        struct tBorrarNombreNativo {
            QByteArray Ruta;
            ~tBorrarNombreNativo() { ::unlink(Ruta.constData()); }
        } borrar_malo{malo};
        const int fd = ::open(malo.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        const QByteArray audio = Audio_Mpeg(40);
        QCOMPARE(::write(fd, audio.constData(), size_t(audio.size())), ssize_t(audio.size()));
        ::close(fd);
        tGrabadorAvisos avisos({true});
        const trResultadoImportacionMp3 r = Importar(m, id, dir.path());
        QCOMPARE(r.Ficheros, 6);
        QStringList nombres;
        for (const trFicheroRechazado& f : r.Rechazados) {
            nombres << f.Nombre;
            QVERIFY(!f.Motivo.isEmpty());
            QVERIFY(avisos.Textos.last().contains(f.Motivo));
        }
        for (const char* n : {"empty.mp3", "random.mp3", "readme.mp3"})
            QVERIFY2(nombres.contains(QLatin1String(n)), qPrintable(nombres.join(QLatin1Char('|'))));
        QVERIFY2(std::any_of(nombres.begin(), nombres.end(), [](const QString& N) { return N.startsWith(QStringLiteral("bad")); }),
                 qPrintable(nombres.join(QLatin1Char('|'))));
        QCOMPARE(avisos.Avisos.last().Tipo, uint8_t(taAdvertencia));
        // Every file is accounted for: the good one added, the one with a broken tag added with
        // what it holds or named with its reason.
        QCOMPARE(r.Anadidas + int(r.Rechazados.size()), 6);
        QVERIFY(r.Anadidas >= 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE sTitulo = 'Good'")).toInt(), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ? AND "
                                        "(sTitulo IS NULL OR sTitulo = '')"),
                         {id})
                     .toInt(),
                 0);
    }

    // Cancel after three files: three songs stay, in batches of two.
    void cancelar_data() { motores_data(); }
    void cancelar() {
        MODULO(p);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("Cancelled"), {});
        for (int i = 1; i <= 7; ++i)
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(20),
                                 Etiqueta(QStringLiteral("Song %1").arg(i))));
        Instalar_Ventanas_Progreso([](tVentanaProgreso, const QString& Titulo, const QString&) {
            if (Titulo != QLatin1String("Adding songs from a folder")) return std::unique_ptr<tIndicadorProgreso>();
            return std::unique_ptr<tIndicadorProgreso>(new tIndicadorCancelado(3));
        });
        tGrabadorAvisos avisos({true});
        // Every file shown, so that the third step is the third file.
        const trResultadoImportacionMp3 r = Importar(m, id, dir.path(), 2, 0);
        QVERIFY(r.Cancelada);
        QCOMPARE(r.Anadidas, 3);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}).toInt(), 3);
        QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {id}).toInt(), 3);
        QVERIFY(avisos.Textos.last().contains(QStringLiteral("cancelled")));
    }

    // The window is told of a file no more often than its interval: within one interval only the
    // first file is shown, and the bar still ends full with every song added.
    void progreso_data() { motores_data(); }
    void progreso() {
        MODULO(p);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("Shown"), {});
        for (int i = 1; i <= 12; ++i)
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0'))), Audio_Mpeg(20),
                                 Etiqueta(QStringLiteral("Song %1").arg(i))));
        struct tIndicadorAnotado : tIndicadorProgreso {
            QStringList* Textos;
            int* Final;
            void Paso(const QString& Texto, int Incremento) override {
                tIndicadorProgreso::Paso(Texto, Incremento);
                *Textos << Texto;
            }
            ~tIndicadorAnotado() override { *Final = Posicion(); }
        };
        QStringList textos;
        int final = -1;
        Instalar_Ventanas_Progreso([&](tVentanaProgreso, const QString&, const QString&) {
            auto i = std::make_unique<tIndicadorAnotado>();
            i->Textos = &textos;
            i->Final = &final;
            return std::unique_ptr<tIndicadorProgreso>(std::move(i));
        });
        tGrabadorAvisos avisos({true});
        QCOMPARE(Importar(m, id, dir.path(), 5, 3600 * 1000).Anadidas, 12);
        QCOMPARE(textos, QStringList{QStringLiteral("01.mp3")});
        QCOMPARE(final, 12);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}).toInt(), 12);
    }

    // A song the engine refuses fails its batch's one statement: the batch is written again a
    // song at a time, the others kept and that one named with the engine's reason. Batches of 50
    // (the refused song in the only one) and of 2 (two full batches written in the same
    // transaction before it: a server ends the transaction with the refusal, and they are
    // written again, each once).
    void rechazada_por_motor_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("lote");
        for (const char* motor : {"sqlite", "postgres"})
            for (int lote : {50, 2})
                QTest::addRow("%s, batches of %d", motor, lote) << QString::fromLatin1(motor) << lote;
    }
    void rechazada_por_motor() {
        QFETCH(int, lote);
        MODULO(p);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("Refused"), {});
        for (int i = 1; i <= 6; ++i)
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(20),
                                 Etiqueta(i == 5 ? QStringLiteral("Refused song") : QStringLiteral("Song %1").arg(i),
                                          QStringLiteral("Artist %1").arg(i))));
        if (motor == QLatin1String("sqlite"))
            p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral(
                "CREATE TRIGGER rechazo BEFORE INSERT ON BdMusicaCanciones WHEN NEW.sTitulo = 'Refused song' "
                "BEGIN SELECT RAISE(ABORT, 'refused by the engine'); END"));
        else
            p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral(
                "ALTER TABLE BdMusicaCanciones ADD CONSTRAINT rechazo CHECK (sTitulo <> 'Refused song')"));
        tGrabadorAvisos avisos({true});
        const trResultadoImportacionMp3 r = Importar(m, id, dir.path(), lote);
        QCOMPARE(r.Anadidas, 5);
        QCOMPARE(r.Rechazados.size(), 1);
        QCOMPARE(r.Rechazados.first().Nombre, QStringLiteral("5.mp3"));
        QVERIFY(!r.Rechazados.first().Motivo.isEmpty());
        QVERIFY(avisos.Textos.last().contains(QStringLiteral("5.mp3: ")));
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}).toInt(), 5);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(DISTINCT sTitulo) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}).toInt(), 5);
        QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {id}).toInt(), 5);
        // Only the artists of the songs kept are added.
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica WHERE sNombre = 'Artist 5'")).toInt(), 0);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica")).toInt(), 5);
    }

    // The artists and genres met become contacts and styles, each once.
    void nombres_data() { motores_data(); }
    void nombres() {
        MODULO(p);
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("Names"), {});
        int n = 0;
        for (auto [a, g] : {std::pair{"Bob", "Jazz"}, {"ann", "jazz"}, {"Ann", "Rock"}, {"Bob", "Rock"}}) {
            ++n;
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(n)), Audio_Mpeg(20),
                                 Etiqueta(QStringLiteral("Song %1").arg(n), QLatin1String(a), QLatin1String(g))));
        }
        tGrabadorAvisos avisos({true});
        QCOMPARE(Importar(m, id, dir.path()).Anadidas, 4);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica")).toInt(), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica WHERE Actividad = 1")).toInt(), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 45")).toInt(), 2);
    }

    // Names already there are left as they are, a contact that was not an artist becomes one too,
    // and a folder whose artists and genres are all known is imported again without a look-up
    // of each name nor a write of any.
    void nombres_conocidos_data() { motores_data(); }
    void nombres_conocidos() {
        MODULO(p);
        QTemporaryDir dir;
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad) VALUES (46, 'Bob', 1)"), {});
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad) VALUES (46, 'Ann', 2)"), {});
        p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (45, 'Jazz')"), {});
        int n = 0;
        for (auto [a, g] : {std::pair{"BOB", "jazz"}, {"ann", "Jazz"}, {"Carl, Álvaro", "Rock"}, {"ÁLVARO", "Folk"}}) {
            ++n;
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(n)), Audio_Mpeg(20),
                                 Etiqueta(QStringLiteral("Song %1").arg(n), QString::fromUtf8(a), QLatin1String(g))));
        }
        tGrabadorAvisos avisos({true, true});
        QCOMPARE(Importar(m, Album(p, QStringLiteral("One"), {}), dir.path()).Anadidas, 4);
        const QString contactos = QStringLiteral("SELECT sNombre, Actividad FROM BdAgendaMusica ORDER BY Id");
        auto filas = [&](const QString& Sql) {
            QStringList r;
            for (const tFila& f : m.DbBds->Conexion().Consultar(Sql)) r << f[0].toString() + QLatin1Char('=') + f[1].toString();
            return r;
        };
        QCOMPARE(filas(contactos), (QStringList{"Bob=1", "Ann=3", "Carl=1", QString::fromUtf8("Álvaro=1")}));
        const QString estilos = QStringLiteral("SELECT sNombre, pFuncion FROM BdGrupos WHERE pFuncion = 45 ORDER BY Id");
        QCOMPARE(filas(estilos), (QStringList{"Jazz=45", "Folk=45", "Rock=45"}));

        // Two look-ups (the contacts' and the styles'), no write.
        const qint64 dos = Album(p, QStringLiteral("Two"), {});
        const tContadorSql nombres(QRegularExpression(QStringLiteral("(from|into|update) Bd(AgendaMusica|Grupos)\\b"),
                                                      QRegularExpression::CaseInsensitiveOption));
        QCOMPARE(Importar(m, dos, dir.path()).Anadidas, 4);
        QCOMPARE(nombres.Cuenta(), 2);
        QCOMPARE(filas(contactos).size(), 4);
        QCOMPARE(filas(estilos).size(), 3);
    }

    // The storage medium is the one whose identifier is the folder's volume.
    void soporte_data() { motores_data(); }
    void soporte() {
        MODULO(p);
        QTemporaryDir dir;
        const QString volumen = Identificador_Volumen(dir.path());
        if (volumen.isEmpty()) QSKIP("The folder's volume has no identity here");
        const qint64 soporte = p.Insertar(QStringLiteral("INSERT INTO BdSoportes (sNombre, sIdentificacion) VALUES ('Disk', ?)"),
                                          {volumen.toLower()});
        const qint64 id = Album(p, QStringLiteral("Medium"), {});
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("1.mp3")), Audio_Mpeg(20), Etiqueta(QStringLiteral("S"))));
        tGrabadorAvisos avisos({true});
        QCOMPARE(Importar(m, id, dir.path()).Anadidas, 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pSoporte FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}).toLongLong(), soporte);
    }

    // No files: the warning; the question answered No: nothing.
    void sin_ficheros() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QTemporaryDir dir;
        const qint64 id = Album(p, QStringLiteral("None"), {});
        {
            tGrabadorAvisos avisos;
            QCOMPARE(Importar(m, id, dir.path()).Ficheros, 0);
            QCOMPARE(avisos.Textos, QStringList{QStringLiteral("There are no music files in the selected folder")});
        }
        QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("1.mp3")), Audio_Mpeg(20), Etiqueta(QStringLiteral("S"))));
        tGrabadorAvisos avisos({false});
        QVERIFY(!Importar(m, id, dir.path()).Confirmada);
        QCOMPARE(avisos.Textos.size(), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")).toInt(), 0);
    }

    // The album editor: a new album's import waits under its provisional key and comes with the
    // album on its save; in view mode the command is off.
    void editor_data() { motores_data(); }
    void editor() {
        MODULO(p);
        QTemporaryDir dir;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(Escribir_Mp3(dir.filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(20),
                                 Etiqueta(QStringLiteral("Song %1").arg(i))));
        if (m.QryMusica->Active()) m.QryMusica->Close();
        m.QryMusica->SQL = QStringList{QStringLiteral("select * from BdMusica"), QStringLiteral("order by sTitulo")};
        m.QryMusica->Open();
        TFormEditarMusica e;
        QVERIFY(Con_Dialogo_De<TFormEditarMusica>([&] { return e.Editar_Registro(2, false); }, [&](TFormEditarMusica* d) {
            QVERIFY(d->FormMusicaCancionesAlbumEd->AccLeerDirectorio->isEnabled());
            d->edTitulo->Escribir_Texto(QStringLiteral("Imported"));
            tGrabadorAvisos avisos({true});
            QCOMPARE(d->Importar_Carpeta(dir.path()).Anadidas, 3);
            QCOMPARE(d->FormMusicaCancionesAlbumEd->Num_Canciones(), 3);
            d->BtnAceptarClick();
        }));
        const qint64 id = p.Valor(QStringLiteral("SELECT Id FROM BdMusica WHERE sTitulo = 'Imported'")).toLongLong();
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}).toInt(), 3);
        QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {id}).toInt(), 3);
        bool visto = false;
        Con_Dialogo_De<TFormEditarMusica>([&] { return e.Editar_Registro(0, false); }, [&](TFormEditarMusica* d) {
            visto = true;
            QVERIFY(!d->FormMusicaCancionesAlbumEd->AccLeerDirectorio->isEnabled());
            d->reject();
        });
        QVERIFY(visto);
    }
};

QTEST_MAIN(tst_ImportacionMp3)
#include "tst_ImportacionMp3.moc"
