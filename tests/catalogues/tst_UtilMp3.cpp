// The MP3 values of files the test makes and tags with TagLib: which tag wins per field, the
// genre in each of its written forms, every text encoding, track and year forms; the MPEG
// audio's duration, bit rate and rate (constant, and variable from a Xing header); damaged and
// foreign files reading what is there without a fault; nothing of a previous file kept.
#include "catalogues/music/UtilMp3.h"
#include "platform/system/LecturaMp3Anticipada.h"
#include "tests/common/Mp3Prueba.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// Needed for the struct to be a column type: addColumn and QFETCH handle cells by metatype. The
// macro specialises a Qt template, so it stands at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(trEtiquetaPrueba)

namespace {
// Starts a row's tag with a version and a title, leaving the other fields at the struct's
// defaults. Version 0 stands for no v2 tag, which is how the v1 and untagged rows are built.
trEtiquetaPrueba V2(int Version, const QString& Titulo) {
    trEtiquetaPrueba e;
    e.Version = Version;
    e.Titulo = Titulo;
    return e;
}
}  // namespace

// QtTest runs each slot once per row of its _data partner. The rows share one object and so one
// m_dir: a file written by a row is still there for the next unless overwritten.
class tst_UtilMp3 : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString Ruta(const QString& Nombre) const { return m_dir.filePath(Nombre); }

   private Q_SLOTS:
    // The position in the list is the genre's number, so an entry added, dropped or moved shifts
    // the meaning of stored numbers. The odd spellings are pinned too, since Genero_Mp3 is
    // expected to give them back.
    void generos() {
        const QStringList& l = Lista_Generos_Mp3();
        QCOMPARE(l.size(), 148);
        QCOMPARE(l.at(0), QStringLiteral("Blues"));
        QCOMPARE(l.at(12), QStringLiteral("Other"));
        QCOMPARE(l.at(17), QStringLiteral("Rock"));
        QCOMPARE(l.at(147), QStringLiteral("Synthpop"));
        // The first entry fixes the element type as pair<int, const char*>; the bare braces after
        // it convert to that type, so names of different lengths fit in one list.
        for (auto [i, n] : {std::pair{40, "AlternRock"}, {67, "Psychadelic"}, {85, "Bebob"}, {92, "Progessive Rock"},
                            {123, "A capella"}, {144, "Trash Metal"}})
            QCOMPARE(l.at(i), QLatin1String(n));
    }

    // Expected order of choice: a number inside the list wins over any words after it, then a name
    // compared without case, then 12 ("Other").
    void genero_texto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("indice");
        QTest::newRow("name") << "Rock" << 17;
        QTest::newRow("lower case") << "rock" << 17;
        QTest::newRow("number in brackets") << "(17)" << 17;
        QTest::newRow("number") << "17" << 17;
        QTest::newRow("number and refinement") << "(8)Bebop-ish" << 8;
        // 200 is past the last index, 147, so the words after the bracket decide and give Jazz, 8.
        // The next row has no words to fall back on and ends at 12.
        QTest::newRow("number past the list, name") << "(200)Jazz" << 8;
        QTest::newRow("number past the list") << "(200)" << 12;
        QTest::newRow("unknown") << "Zydeco Core" << 12;
        QTest::newRow("empty") << "" << 12;
        // From here the usual spellings must land on the entries the list spells its own way:
        // "Psychedelic" gives 67, whose text is "Psychadelic".
        QTest::newRow("Psychedelic") << "Psychedelic" << 67;
        QTest::newRow("Bebop") << "bebop" << 85;
        QTest::newRow("Progressive Rock") << "Progressive Rock" << 92;
        QTest::newRow("A Cappella") << "A Cappella" << 123;
        QTest::newRow("Thrash Metal") << "Thrash Metal" << 144;
        QTest::newRow("Alternative Rock") << "Alternative Rock" << 40;
        QTest::newRow("list's own spelling") << "Trash Metal" << 144;
    }
    void genero_texto() {
        QFETCH(QString, texto);
        QFETCH(int, indice);
        QCOMPARE(Indice_Genero_Texto(texto), indice);
    }

    // Each row a file tagged with TagLib; what the import would take from it.
    void etiquetas_data() {
        QTest::addColumn<trEtiquetaPrueba>("etiqueta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("interprete");
        QTest::addColumn<QString>("genero");
        QTest::addColumn<int>("pista");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<QString>("comentario");
        // Streaming a tag into a row copies it, so one variable can be altered from row to row.
        // Whatever is not reassigned carries over: a new line placed midway affects the rows below
        // it.
        trEtiquetaPrueba e = V2(4, "Song");
        e.Generos = {"rock"};
        QTest::newRow("only v2, lower-case genre") << e << "Song" << "" << "Rock" << 0 << "" << "";
        e.Generos = {"Zydeco Core"};
        QTest::newRow("unknown genre") << e << "Song" << "" << "Other" << 0 << "" << "";
        e.Generos = {"Jazz", "Rock"};
        QTest::newRow("first of several v2.4 genres") << e << "Song" << "" << "Jazz" << 0 << "" << "";
        e.Generos = {"17"};
        QTest::newRow("v2.4 number") << e << "Song" << "" << "Rock" << 0 << "" << "";
        e.Generos = {"Psychedelic"};
        QTest::newRow("corrected spelling") << e << "Song" << "" << "Psychadelic" << 0 << "" << "";
        e.Generos = {};
        QTest::newRow("v2 without genre") << e << "Song" << "" << "Other" << 0 << "" << "";

        // With Version 0 and V1 set, the v1 tag is the sole source, so the title "Old" can come
        // from nowhere else.
        trEtiquetaPrueba v1 = V2(0, "Old");
        v1.V1 = true;
        // A v1 genre byte of 255 has no entry in the list and must read as empty text, not as
        // "Other". That differs from 12, which names "Other", and from a file with no tag, which
        // also reads "Other".
        v1.Genero_V1 = 255;
        QTest::newRow("v1 genre 255") << v1 << "Old" << "" << "" << 0 << "" << "";
        v1.Genero_V1 = 12;
        QTest::newRow("v1 genre 12") << v1 << "Old" << "" << "Other" << 0 << "" << "";
        v1.Genero_V1 = 8;
        v1.Pista = "7";
        v1.Anio = "1999";
        v1.Comentario = "Live";
        v1.Titulo = QString::fromUtf8("Niño");
        QTest::newRow("v1 only, Latin-1") << v1 << QString::fromUtf8("Niño") << "" << "Jazz" << 7 << "1999" << "Live";

        // Both tags at once, settled field by field: the title comes from v2, while v2 has no
        // genre and so v1's 8 gives Jazz.
        trEtiquetaPrueba b = V2(3, "Full title of the song");
        b.V1 = true;
        b.Titulo_V1 = "";
        b.Genero_V1 = 8;
        QTest::newRow("v1 title empty, v2 set") << b << "Full title of the song" << "" << "Jazz" << 0 << "" << "";
        b.Titulo = "A title that is far longer than the thirty characters v1 holds";
        // v1 holds 30 characters of title, so this is the cut form of the same text. The full v2
        // title must win, v2's Rock must beat v1's 8, and the artist, absent from v2, must still
        // come from v1.
        b.Titulo_V1 = b.Titulo.left(30);
        b.Interprete_V1 = "Only in v1";
        b.Generos = {"Rock"};
        QTest::newRow("v1 cut, v2 full") << b << b.Titulo << "Only in v1" << "Rock" << 0 << "" << "";

        // Greek letters have no place in ISO-8859-1, so the code 0 rows use the Spanish text.
        // Codes 2 and 3 belong to v2.4 and have no v2.3 row.
        const QString griego = QString::fromUtf8("Ελληνικά τραγούδια");
        const QString latino = QString::fromUtf8("Canción de cuna");
        for (auto [cod, ver, nombre, texto] :
             {std::tuple{0, 3, "ISO-8859-1 v2.3", latino}, {0, 4, "ISO-8859-1 v2.4", latino},
              {1, 3, "UTF-16 BOM v2.3", griego}, {1, 4, "UTF-16 BOM v2.4", griego},
              {2, 4, "UTF-16BE v2.4", griego}, {3, 4, "UTF-8 v2.4", griego}}) {
            trEtiquetaPrueba t = V2(ver, texto);
            t.Codificacion = cod;
            t.Interprete = texto;
            t.Comentario = texto;
            QTest::newRow(nombre) << t << texto << texto << "Other" << 0 << "" << texto;
        }

        // Track and date are cut to their leading number: "3/12" gives 3 and "2001-05-03" gives
        // "2001". The album has no column, as the test compares it with the tag itself.
        trEtiquetaPrueba p = V2(4, "Track");
        p.Pista = "3/12";
        p.Anio = "2001-05-03";
        p.Album = "Disc";
        QTest::newRow("track 3/12, TDRC date") << p << "Track" << "" << "Other" << 3 << "2001" << "";
        p.Version = 3;
        p.Anio = "1987";
        QTest::newRow("v2.3 TYER") << p << "Track" << "" << "Other" << 3 << "1987" << "";

        // Neither tag is written, so this is bare audio: Tiene_Etiqueta must be false, yet the
        // genre still reads "Other".
        trEtiquetaPrueba n = V2(0, "");
        QTest::newRow("no tag") << n << "" << "" << "Other" << 0 << "" << "";
    }
    // A new reader per row keeps values from crossing over between rows; danados covers a reader
    // used again. The audio must also be found valid behind whatever tag was written.
    void etiquetas() {
        QFETCH(trEtiquetaPrueba, etiqueta);
        QFETCH(QString, titulo);
        QFETCH(QString, interprete);
        QFETCH(QString, genero);
        QFETCH(int, pista);
        QFETCH(QString, anio);
        QFETCH(QString, comentario);
        const QString ruta = Ruta(QStringLiteral("t.mp3"));
        QVERIFY(Escribir_Mp3(ruta, Audio_Mpeg(40), etiqueta));
        tLectorMp3 l;
        QVERIFY(l.Leer(ruta));
        QCOMPARE(Tiene_Etiqueta(l), etiqueta.Version > 0 || etiqueta.V1);
        QCOMPARE(Titulo_Mp3(l), titulo);
        QCOMPARE(Interprete_Mp3(l), interprete);
        QCOMPARE(Genero_Mp3(l), genero);
        QCOMPARE(Pista_Mp3(l), pista);
        QCOMPARE(Anio_Mp3(l), anio);
        QCOMPARE(Comentario_Mp3(l), comentario);
        QCOMPARE(Album_Mp3(l), etiqueta.Album);
        QVERIFY(l.Mpeg.Valido);
    }

    // Texts a tagger would rewrite, written byte by byte into a v2.3 tag.
    void genero_v23_data() {
        QTest::addColumn<QByteArray>("tcon");
        QTest::addColumn<QString>("genero");
        QTest::newRow("(17)Rock") << QByteArray("(17)Rock") << "Rock";
        QTest::newRow("(17)") << QByteArray("(17)") << "Rock";
        QTest::newRow("(8)Own words") << QByteArray("(8)Own words") << "Jazz";
        QTest::newRow("Thrash Metal") << QByteArray("Thrash Metal") << "Trash Metal";
    }
    // Reads from memory, without a file. The title check shows that the frame before TCON was
    // understood, so a wrong genre points to the genre's own handling.
    void genero_v23() {
        QFETCH(QByteArray, tcon);
        QFETCH(QString, genero);
        tLectorMp3 l;
        l.Leer_Datos(Etiqueta_V23({{"TIT2", "T"}, {"TCON", tcon}}) + Audio_Mpeg(20));
        QCOMPARE(Titulo_Mp3(l), QStringLiteral("T"));
        QCOMPARE(Genero_Mp3(l), genero);
    }

    void audio_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<double>("duracion");
        QTest::addColumn<int>("kbits");
        // A frame is 1152 samples, about 26.1 ms at 44100 Hz: 100 frames last 2.61 s. The Xing row
        // declares 2000 frames, 52.2 s, though the 40 present would last about 1 s.
        const double trama = 1152.0 / 44100.0;
        QTest::newRow("CBR 100 frames") << Audio_Mpeg(100) << true << 100 * trama << 128;
        QTest::newRow("CBR behind a tag") << Etiqueta_V23({{"TIT2", "x"}}) + Audio_Mpeg(100) << true << 100 * trama << 128;
        // The header declares far more frames than are there: its figure is what counts.
        QTest::newRow("VBR Xing") << Audio_Vbr(40, 2000) << true << 2000 * trama << 96;
        // Two frames are too few to be accepted as audio. In the rows marked false the last two
        // columns are fillers, as audio() returns before comparing them.
        QTest::newRow("two frames only") << Audio_Mpeg(2) << false << 0.0 << 0;
        QTest::newRow("text") << QByteArray("Not a song at all.\n").repeated(300) << false << 0.0 << 0;
        QTest::newRow("empty") << QByteArray() << false << 0.0 << 0;
    }
    void audio() {
        QFETCH(QByteArray, datos);
        QFETCH(bool, valido);
        QFETCH(double, duracion);
        QFETCH(int, kbits);
        const QString ruta = Ruta(QStringLiteral("a.mp3"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(datos);
        f.close();
        tLectorMp3 l;
        // The result is not checked, because the rows include files without audio and an empty
        // one; Mpeg.Valido is what tells them apart.
        l.Leer(ruta);
        QCOMPARE(l.Mpeg.Valido, valido);
        if (!valido) return;
        // One frame of tolerance, about 26 ms, allows for a frame more or less in the count. The
        // bit rate below may differ by 1 kbit/s, which absorbs rounding.
        QVERIFY2(qAbs(l.Mpeg.Duracion - duracion) <= 1152.0 / 44100.0,
                 qPrintable(QStringLiteral("%1 s, not %2 s").arg(l.Mpeg.Duracion).arg(duracion)));
        QVERIFY2(qAbs(l.Mpeg.BitRate - kbits) <= 1, qPrintable(QString::number(l.Mpeg.BitRate)));
        QCOMPARE(l.Mpeg.Frecuencia, 44100);
    }

    // Damaged and foreign bytes read what is there, never fault and never keep a previous
    // file's values.
    void danados_data() {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("titulo");
        QByteArray aleatorio(64 * 1024, '\0');
        // The fixed seed gives the same 64 KB in each run, so a failure can be repeated.
        QRandomGenerator g(56);
        for (char& c : aleatorio) c = char(g.bounded(256));
        QTest::newRow("random bytes") << aleatorio << "";
        QTest::newRow("zero bytes") << QByteArray() << "";
        QByteArray largo = Etiqueta_V23({{"TIT2", "Cut"}});
        // Byte 6 is the highest of the four size bytes, which carry 7 bits each: 0x7F there
        // declares at least 127 * 2^21 bytes, some 266 million, against a few frames of real data.
        largo[6] = 0x7F;  // a size far past the end
        QTest::newRow("tag size past the end") << largo + Audio_Mpeg(3) << "";
        // The cut takes the last 8 bytes but leaves the header alone, so the tag still declares
        // its full size and a reader trusting it would run past the end.
        QByteArray truncado = Etiqueta_V23({{"TIT2", "Whole"}, {"TPE1", "Truncated artist"}});
        QTest::newRow("truncated frame") << truncado.left(truncado.size() - 8) << "";
        // The explicit length matters: without it the array would end at the first zero byte. Six
        // bytes stop just before the size field of the ten-byte header.
        QTest::newRow("header only") << QByteArray("ID3\x03\x00\x00", 6) << "";
        QTest::newRow("frame sizes beyond the tag") << Etiqueta_V23({{"TIT2", QByteArray(3, '\xFF')}}) << "";
    }
    // The reader is first filled from a good file, so anything not cleared by the next reading
    // shows up as "Previous". The same reader then takes the bytes from memory and from disk.
    void danados() {
        QFETCH(QByteArray, datos);
        QFETCH(QString, titulo);
        tLectorMp3 l;
        trEtiquetaPrueba e = V2(4, "Previous");
        e.Generos = {"Jazz"};
        const QString anterior = Ruta(QStringLiteral("anterior.mp3"));
        QVERIFY(Escribir_Mp3(anterior, Audio_Mpeg(20), e));
        QVERIFY(l.Leer(anterior));
        QCOMPARE(Titulo_Mp3(l), QStringLiteral("Previous"));
        l.Leer_Datos(datos);
        QVERIFY(!Titulo_Mp3(l).startsWith(QStringLiteral("Previous")));
        // An empty expected title makes no demand on what is read, beyond its not being the
        // earlier file's.
        if (!titulo.isEmpty()) QCOMPARE(Titulo_Mp3(l), titulo);
        // Damaged input may still be called valid, but not with a length under 0.1 s. Three frames
        // last 0.078 s, so they must not pass as audio of that length.
        QVERIFY(!l.Mpeg.Valido || l.Mpeg.Duracion >= 0.1);
        // The same bytes from a file.
        const QString ruta = Ruta(QStringLiteral("d.mp3"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(datos);
        f.close();
        l.Leer(ruta);
        QVERIFY(!Titulo_Mp3(l).startsWith(QStringLiteral("Previous")));
    }

    // A failed opening must return false, leave a text in Error and report no tag.
    void sin_fichero() {
        tLectorMp3 l;
        QVERIFY(!l.Leer(Ruta(QStringLiteral("missing.mp3"))));
        QVERIFY(!l.Error.isEmpty());
        QVERIFY(!Tiene_Etiqueta(l));
    }

    // Files read ahead on worker threads come back in the list's order, each exactly as a plain
    // reading gives it (missing, damaged and untagged files included), whatever the number of
    // workers and slots; stopping before the end waits for no file left.
    void lectura_anticipada_data() {
        // tomados is how many files the test takes before the read-ahead object is destroyed: 14
        // is the whole list, while 3 and 0 destroy it with files still untaken.
        QTest::addColumn<int>("hilos");
        QTest::addColumn<int>("adelanto");
        QTest::addColumn<int>("tomados");
        QTest::newRow("one worker, one slot") << 1 << 1 << 14;
        QTest::newRow("four workers, three slots") << 4 << 3 << 14;
        QTest::newRow("more workers than files") << 20 << 32 << 14;
        QTest::newRow("stopped after three") << 4 << 2 << 3;
        QTest::newRow("stopped before any") << 3 << 5 << 0;
    }
    void lectura_anticipada() {
        QFETCH(int, hilos);
        QFETCH(int, adelanto);
        QFETCH(int, tomados);
        QStringList rutas;
        for (int i = 0; i < 14; ++i) {
            const QString r = Ruta(QStringLiteral("adelanto%1.mp3").arg(i));
            rutas << r;
            // The files outlive the row that made them, so later rows reuse them. Number 4 is not
            // there in any row and reaches the next check each time.
            if (QFile::exists(r)) continue;
            if (i == 4) continue;  // missing
            if (i == 7) {          // damaged
                QFile f(r);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(3000, '\x5A'));
                continue;
            }
            // Odd numbers get a v2.3 tag and even ones v2.4, so both versions are read ahead.
            trEtiquetaPrueba e = V2(i % 2 ? 3 : 4, QStringLiteral("Song %1").arg(i));
            if (i == 10) e.Version = 0;  // audio without a tag
            // The frame count grows with the number, from 10 to 23, so durations differ as titles
            // do and a result handed over in the wrong place fails the comparison.
            QVERIFY(Escribir_Mp3(r, Audio_Mpeg(10 + i), e));
        }
        tLectorMp3 lector;
        QVERIFY(lector.Leer(rutas.at(0)));  // what the taker held before is replaced
        {
            // The inner block destroys this object while rutas and lector still exist. In the rows
            // that stop early, that is where the untaken files are abandoned.
            tLecturaMp3Anticipada lectura(rutas, hilos, adelanto);
            // Fewer workers than asked for are accepted, but at least one must run.
            QVERIFY(lectura.Hilos() >= 1 && lectura.Hilos() <= hilos);
            for (int i = 0; i < tomados; ++i) {
                const bool leido = lectura.Tomar(i, lector);
                // A fresh reader gives the reference, free of earlier values, while lector is
                // reused from file to file and so must be fully replaced by Tomar.
                tLectorMp3 solo;
                QCOMPARE(leido, solo.Leer(rutas.at(i)));
                QCOMPARE(lector.Error, solo.Error);
                QCOMPARE(Titulo_Mp3(lector), Titulo_Mp3(solo));
                QCOMPARE(lector.Id3v2.Existe, solo.Id3v2.Existe);
                QCOMPARE(lector.Mpeg.Valido, solo.Mpeg.Valido);
                QCOMPARE(lector.Mpeg.Duracion, solo.Mpeg.Duracion);
                // For the missing and the damaged file either outcome will do, a failed reading or
                // one without valid audio, provided it matches the plain reading above.
                if (i == 4 || i == 7) QVERIFY(!leido || !lector.Mpeg.Valido);
                else QVERIFY(lector.Mpeg.Valido);
            }
        }
    }

    // A 10 MB cover does not hide the texts, and the file is never written.
    void imagen_grande() {
        trEtiquetaPrueba e = V2(3, "With cover");
        // The cover sits before the audio and must not count as sound: 10 MB at 128 kbit/s would
        // add about 655 s to the 1.3 s that 50 frames last.
        e.Imagen = 10 * 1024 * 1024;
        const QString ruta = Ruta(QStringLiteral("cover.mp3"));
        QVERIFY(Escribir_Mp3(ruta, Audio_Mpeg(50), e));
        const QDateTime antes = QFileInfo(ruta).lastModified();
        // Read-only from here, so a reader that asks for write access would normally be refused.
        // The time noted just before then shows whether the contents were touched.
        QFile::setPermissions(ruta, QFile::ReadOwner);
        tLectorMp3 l;
        QVERIFY(l.Leer(ruta));
        QCOMPARE(Titulo_Mp3(l), QStringLiteral("With cover"));
        QVERIFY(l.Mpeg.Valido);
        QVERIFY(qAbs(l.Mpeg.Duracion - 50 * 1152.0 / 44100.0) <= 1152.0 / 44100.0);
        QCOMPARE(QFileInfo(ruta).lastModified(), antes);
    }
};

// Supplies main(), which runs the slots. The .moc include after it is needed because a Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_UtilMp3)
#include "tst_UtilMp3.moc"
