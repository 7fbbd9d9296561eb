// The CDDB texts read as untrusted input: the entry (by its keys, joined lines, escapes, lengths
// from the offsets or from the disc), the answers (code, lines, end mark) and the match lines
// that may reach a read command, the request's encoding and hello, and the HTTP answer's
// framing (where its body ends).
#include "data/ClienteCddb.h"
#include "data/DiscoCddb.h"
#include "data/EntradaCddb.h"
#include "data/PeticionCddb.h"
#include "data/RespuestaCddb.h"

#include <QtTest>

namespace {
// An entry for three tracks at 150, 15750 and 32625, with its disc length line and Extra.
QStringList Entrada(const QStringList& Extra, const QString& Longitud = QStringLiteral("# Disc length: 600 seconds")) {
    // The offsets count CD frames, 75 to a second, and include the usual 150 frame lead-in. Track
    // lengths are differences between neighbours: (15750 - 150) / 75 = 208 and (32625 - 15750) /
    // 75 = 225. The third track has no next offset, so it needs the disc length: 600 - 32625 / 75
    // = 165. Most rows below repeat these three values, so changing an offset here means
    // recomputing them.
    QStringList l = {QStringLiteral("# xmcd"), QStringLiteral("#"), QStringLiteral("# Track frame offsets:"),
                     QStringLiteral("#\t150"), QStringLiteral("#\t15750"), QStringLiteral("#\t32625"),
                     QStringLiteral("#"), Longitud, QStringLiteral("#"), QStringLiteral("DISCID=11025603")};
    // Extra goes after the comment lines and DISCID, so a row controls the order and the
    // repetition of its own keys.
    return l + Extra;
}

// Builds the disc for rows that supply a table of contents as text. A fixture that does not parse
// aborts the whole run through qFatal, so a typo in a row can't pass for a result of the parser.
// These texts count from 0 while the entry counts from 150: "track 15600" matches the entry's
// 15750, and "leadout 44850" is (44850 + 150) / 75 = 600 seconds.
trDiscoCddb Disco(const QString& Toc) {
    trTocCd t;
    if (!Leer_Toc_Texto(Toc, t)) qFatal("bad fixture");
    return Disco_Cddb(t);
}
}  // namespace

// Qt Test runs each private slot as a test and takes the slot of the same name plus _data as its
// table, calling the test once per row. Renaming one of a pair without the other breaks that link.
class tst_EntradaCddb : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // Values are streamed in the order the columns are added, and entrada() fetches them by column
    // name and exact type, so a new column must be added to each row and fetched there.
    void entrada_data() {
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QString>("disco");  // a fixture, or empty: the entry alone
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("interprete");
        QTest::addColumn<int>("segundos_disco");
        QTest::addColumn<QStringList>("pistas");  // "title|seconds"
        QTest::addColumn<QString>("notas");
        QTest::addColumn<bool>("con_barra");
        QTest::addColumn<bool>("difiere");

        // The last track takes what the disc length leaves: 2234 - 435 = 1799. DISCID stays the
        // same as in the 600 second rows, so the length has to come from the comment line. The
        // slash in DTITLE splits artist from title but does not set con_barra, which concerns
        // track titles.
        QTest::newRow("disc length 2234") << Entrada({"DTITLE=Band / Record", "TTITLE0=A", "TTITLE1=B", "TTITLE2=C"},
                                                     "# Disc length: 2234 seconds")
                                          << "" << "Record" << "Band" << 2234
                                          << QStringList{"A|208", "B|225", "C|1799"} << "" << false << false;
        // Without ":" the line gives no length: the last track has none either.
        QTest::newRow("length without colon") << Entrada({"DTITLE=Record", "TTITLE0=A", "TTITLE1=B", "TTITLE2=C"},
                                                         "# Disc length 2234 seconds")
                                              << "" << "Record" << "" << -1 << QStringList{"A|208", "B|225", "C|0"}
                                              << "" << false << false;
        QTest::newRow("two EXTD lines") << Entrada({"DTITLE=X", "EXTD=First line\\nsecond ", "EXTD=part\\\\end\\tok",
                                                    "TTITLE0=A"})
                                        << "" << "X" << "" << 600 << QStringList{"A|208", "|225", "|165"}
                                        << "First line\nsecond part\\end\tok" << false << false;
        // A long title continues on a second line of the same key; later keys keep their track.
        QTest::newRow("TTITLE3 over two lines")
            << (Entrada({"DTITLE=Y", "TTITLE0=A", "TTITLE1=B", "TTITLE2=C / Long tit", "TTITLE2=le"}))
            << "" << "Y" << "" << 600 << QStringList{"A|208", "B|225", "C / Long title|165"} << "" << true << false;
        // The first line holds no " / ", so splitting before joining would lose the artist. Joined
        // first, the value is "The Very Long Band Name / The Record". TTITLE1 alone also shows
        // that a title lands on its own track, not on the first free one.
        QTest::newRow("two DTITLE lines") << Entrada({"DTITLE=The Very Long Band Na", "DTITLE=me / The Record",
                                                      "TTITLE1=B"})
                                          << "" << "The Record" << "The Very Long Band Name" << 600
                                          << QStringList{"|208", "B|225", "|165"} << "" << false << false;
        // Track titles keep their "artist / title" text whole; the parser only reports the slash
        // through con_barra. The third title has none, so the flag does not need a slash in each
        // track. With no DTITLE, the disc's title and artist stay empty.
        QTest::newRow("titles with slash") << Entrada({"TTITLE0=Ann / One", "TTITLE1=Bob / Two", "TTITLE2=Three"})
                                           << "" << "" << "" << 600
                                           << QStringList{"Ann / One|208", "Bob / Two|225", "Three|165"} << "" << true
                                           << false;
        // Keys out of order and one for a track the disc lacks.
        QTest::newRow("keys by number") << Entrada({"TTITLE2=C", "TTITLE0=A", "TTITLE7=Ghost", "TTITLE1=B"})
                                        << "track 0\ntrack 15600\ntrack 32475\nleadout 44850\n" << "" << "" << 600
                                        << QStringList{"A|208", "B|225", "C|165"} << "" << false << false;
        // An enhanced CD: the data track is no song.
        QTest::newRow("data track") << Entrada({"TTITLE0=A", "TTITLE1=B", "TTITLE2=Data"})
                                    << "track 0\ntrack 15600\ntrack 32475 data\nleadout 44850\n" << "" << "" << 600
                                    << QStringList{"A|208", "B|225"} << "" << false << false;
        // An inexact match names four tracks: the disc's own three lengths stay.
        QTest::newRow("inexact match")
            << QStringList{"# Track frame offsets:", "#  150", "#  9000", "#  20000", "#  30000",
                           "# Disc length: 700 secs", "TTITLE0=A", "TTITLE1=B", "TTITLE2=C", "TTITLE3=D"}
            << "track 0\ntrack 15600\ntrack 32475\nleadout 44850\n" << "" << "" << 700
            << QStringList{"A|208", "B|225", "C|165"} << "" << false << true;
        // With neither offsets nor a disc there is nothing to count tracks from, so the list is
        // empty and the length is -1, while the title is still read.
        QTest::newRow("no tracks") << QStringList{"DTITLE=Nothing"} << "" << "Nothing" << "" << -1 << QStringList{}
                                   << "" << false << false;
    }
    // Compares the parsed entry with its row field by field; the tracks are flattened to
    // "title|seconds" so that a failure shows both values as text.
    void entrada() {
        QFETCH(QStringList, lineas);
        QFETCH(QString, disco);
        QFETCH(QString, titulo);
        QFETCH(QString, interprete);
        QFETCH(int, segundos_disco);
        QFETCH(QStringList, pistas);
        QFETCH(QString, notas);
        QFETCH(bool, con_barra);
        QFETCH(bool, difiere);
        // The named object d must outlive the call, because the parser gets its address. An empty
        // column passes a null pointer instead, which selects the entry's own offsets as the
        // source of the tracks.
        const trDiscoCddb d = disco.isEmpty() ? trDiscoCddb() : Disco(disco);
        const trEntradaCddb e = Analizar_Entrada_Cddb(lineas, disco.isEmpty() ? nullptr : &d);
        QCOMPARE(e.Titulo, titulo);
        QCOMPARE(e.Interprete, interprete);
        QCOMPARE(e.Segundos_Disco, segundos_disco);
        QStringList p;
        // The second arg() searches the text already filled in by the first, so a fixture title
        // containing a place marker such as %1 would spoil the comparison.
        for (const trPistaEntradaCddb& t : e.Pistas) p << QStringLiteral("%1|%2").arg(t.Titulo).arg(t.Segundos);
        QCOMPARE(p, pistas);
        QCOMPARE(e.Notas, notas);
        QCOMPARE(e.Con_Barra, con_barra);
        QCOMPARE(e.Difiere, difiere);
        // Each track kept has one display line, untitled ones included, and a dropped data track
        // has none.
        QCOMPARE(e.Lineas_Canciones.size(), pistas.size());
    }

    void lineas_canciones() {
        const trEntradaCddb e = Analizar_Entrada_Cddb(Entrada({"TTITLE0=Intro", "TTITLE1=Song", "TTITLE2=End"},
                                                              "# Disc length: 2234 seconds"));
        // Numbers start at 1 although the keys start at 0, so TTITLE0 becomes "01". Seconds turn
        // into two-digit minutes and seconds: 208 = 3 * 60 + 28 gives 03:28, and 1799 = 29 * 60 +
        // 59 gives 29:59.
        QCOMPARE(e.Lineas_Canciones,
                 (QStringList{"01 - Intro (03:28)", "02 - Song (03:45)", "03 - End (29:59)"}));
    }

    void respuesta_data() {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<bool>("terminada");
        // A one-line answer has no body and no "." line, so terminada is false here although
        // nothing was cut off. Whether that matters depends on the code.
        QTest::newRow("200") << QByteArray("200 rock 11025603 A / B\r\n") << 6 << 200 << QStringList{} << false;
        QTest::newRow("211") << QByteArray("211 close\r\nrock 11025603 A\r\njazz 0a0b0c0d B\r\n.\r\n") << 6 << 211
                             << QStringList{"rock 11025603 A", "jazz 0a0b0c0d B"} << true;
        // "half" has no line break after it, so it may be a cut line and is left out, while the
        // complete line before it is kept.
        QTest::newRow("no end mark") << QByteArray("210 ok\nrock 11025603 A\nhalf") << 6 << 210
                                     << QStringList{"rock 11025603 A"} << false;
        // Code 0 stands for an answer that does not begin with a code. For such rows respuesta()
        // stops after the code, so their last two columns are not compared.
        QTest::newRow("no code") << QByteArray("<html>down</html>\n") << 6 << 0 << QStringList{} << false;
        QTest::newRow("code glued") << QByteArray("200x rock\n") << 6 << 0 << QStringList{} << false;
        QTest::newRow("utf-8") << QByteArray("210 ok\nTTITLE0=Canci\xc3\xb3n\n.\n") << 6 << 210
                               << QStringList{QStringLiteral("TTITLE0=Canción")} << true;
        // The protocol level picks the decoding: the single byte f3 is "ó" in Latin-1 at level 5,
        // while the row above needs the two bytes c3 b3 in UTF-8 at level 6. The hex escapes end
        // at the "n" only because it is no hex digit; a letter from a to f there would be taken
        // into the escape.
        QTest::newRow("latin-1 at level 5") << QByteArray("210 ok\nTTITLE0=Canci\xf3n\n.\n") << 5 << 210
                                            << QStringList{QStringLiteral("TTITLE0=Canción")} << true;
    }
    void respuesta() {
        QFETCH(QByteArray, cuerpo);
        QFETCH(int, nivel);
        QFETCH(int, codigo);
        QFETCH(QStringList, lineas);
        QFETCH(bool, terminada);
        const trRespuestaCddb r = Analizar_Respuesta_Cddb(cuerpo, nivel);
        QCOMPARE(r.Codigo, codigo);
        if (codigo == 0) return;
        QCOMPARE(r.Lineas, lineas);
        QCOMPARE(r.Terminada, terminada);
    }

    // An answer ends before the server closes only where it says where its body ends: a
    // Content-Length of digits (one value) or the chunked coding named last.
    void respuesta_http_data() {
        QTest::addColumn<QByteArray>("http");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<bool>("marcado");  // the end is known before the close
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        // The length cuts the body: 5 of the 7 bytes count and "yz" is dropped.
        QTest::newRow("length, whole") << ok + "Content-Length: 5\r\n\r\n200 xyz" << 200 << QByteArray("200 x") << true << true;
        QTest::newRow("length, short") << ok + "content-length:9\r\n\r\n200 x" << 200 << QByteArray("200 x") << false << true;
        // An unusable length is treated as absent, so the body is what came until the close. It
        // then counts as complete, since nothing states how much was due, but marcado stays false.
        QTest::newRow("length unknown") << ok + "Content-Length: unknown\r\n\r\n200 Th" << 200 << QByteArray("200 Th") << true
                                        << false;
        // A lenient number parser would read "+2" as 2 and cut the body to "20".
        QTest::newRow("length signed") << ok + "Content-Length: +2\r\n\r\n200 Th" << 200 << QByteArray("200 Th") << true << false;
        QTest::newRow("lengths disagree") << ok + "Content-Length: 2\r\nContent-Length: 6\r\n\r\n200 Th" << 200
                                          << QByteArray("200 Th") << true << false;
        QTest::newRow("lengths agree") << ok + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n200 Th" << 200
                                       << QByteArray("20") << true << true;
        QTest::newRow("no length, a header saying not chunked")
            << QByteArray("HTTP/1.0 200 OK\r\nX-Cache-Info: not chunked\r\n\r\n200 Th") << 200 << QByteArray("200 Th") << true
            << false;
        // Size lines and line breaks are removed and the pieces joined: 3 bytes "200" and 2 bytes
        // " x" give "200 x". The chunk of size 0 is what makes the answer complete.
        QTest::newRow("chunked") << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\n200\r\n2\r\n x\r\n0\r\n\r\n" << 200
                                 << QByteArray("200 x") << true << true;
        // Coding names ignore case and only the last one decides the framing. The end is marked,
        // but the 0 chunk has not arrived, so the body so far is returned as incomplete.
        QTest::newRow("chunked, last chunk to come") << ok + "Transfer-Encoding: gzip, Chunked\r\n\r\n3\r\n200\r\n" << 200
                                                     << QByteArray("200") << false << true;
        // Transfer-Encoding overrides Content-Length, so the 2 is ignored. As chunked is not the
        // last coding, the body runs to the close.
        QTest::newRow("chunked not the last coding") << ok + "Transfer-Encoding: chunked, gzip\r\nContent-Length: 2\r\n\r\n200 Th"
                                                     << 200 << QByteArray("200 Th") << true << false;
        // Without an HTTP status line the state is 0 and the body empty, yet completa is true, so
        // completa alone does not tell that an answer was received.
        QTest::newRow("no HTTP") << QByteArray("200 rock 11025603 A / B\r\n") << 0 << QByteArray() << true << false;
    }
    void respuesta_http() {
        QFETCH(QByteArray, http);
        QFETCH(int, estado);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, completa);
        QFETCH(bool, marcado);
        const trRespuestaHttp r = Leer_Respuesta_Http(http);
        QCOMPARE(r.Estado, estado);
        QCOMPARE(r.Cuerpo, cuerpo);
        QCOMPARE(r.Completa, completa);
        QCOMPARE(r.Fin_Marcado, marcado);
    }

    // Only a lower-case category and an eight-digit hexadecimal id can reach a read command.
    void coincidencias() {
        trRespuestaCddb r;
        r.Codigo = 211;
        // Of the eight lines two are kept and five are counted as skipped: a symbol in the
        // category, a z in the id, a capital, nine digits, and a category without an id. The empty
        // line is neither.
        r.Lineas = QStringList{"rock 11025603 Band / Record", "ro&ck 11025603 Bad", "rock 1102560z Bad",
                               "Rock 11025603 Bad", "rock 110256030 Bad", "misc 0a0b0c0d Plain", "", "rock"};
        int saltadas = 0;
        const QVector<trCoincidenciaCddb> c = Coincidencias_Cddb(r, &saltadas);
        QCOMPARE(c.size(), 2);
        QCOMPARE(saltadas, 5);
        // The number comes from the caller, not from the position in the list. "Band / Record" is
        // shown title first; a text without a slash is shown alone, with no dash.
        QCOMPARE(Texto_Coincidencia_Cddb(1, c[0]), QStringLiteral("01: Record - Band (rock, 11025603)"));
        QCOMPARE(Texto_Coincidencia_Cddb(12, c[1]), QStringLiteral("12: Plain (misc, 0a0b0c0d)"));
        r.Lineas.clear();
        // Padding to eight hex digits makes each generated line valid and distinct, so only the
        // limit can shorten the list. The limit must stay at or below 150 for this check to hold.
        for (int i = 0; i < 150; ++i) r.Lineas << QStringLiteral("rock %1 T").arg(i, 8, 16, QLatin1Char('0'));
        QCOMPARE(Coincidencias_Cddb(r).size(), MAX_COINCIDENCIAS_CDDB);
    }

    void peticion() {
        QCOMPARE(Codificar_Cddb(QStringLiteral("cddb query 11025603 3")), QByteArray("cddb+query+11025603+3"));
        // Even characters a URL may carry plainly, such as the dot, hyphen, underscore and tilde,
        // are escaped; a space becomes "+", and "ñ" is escaped as its two UTF-8 bytes.
        QCOMPARE(Codificar_Cddb(QStringLiteral("a.b-c_d~e&f=g%ñ")), QByteArray("a%2Eb%2Dc%5Fd%7Ee%26f%3Dg%25%C3%B1"));
        QString u, h;
        QVERIFY(Partes_Correo_Cddb(QStringLiteral(" ana.perez@example.org "), u, h));
        QCOMPARE(u + QLatin1Char('|') + h, QStringLiteral("ana.perez|example.org"));
        // In order: empty, no @, no user, no host, a space inside, and a host without a dot.
        // Spaces around the address are accepted and trimmed, as shown just above.
        for (const char* malo : {"", "ana", "@example.org", "ana@", "ana @example.org", "ana@localhost"})
            QVERIFY2(!Partes_Correo_Cddb(QString::fromLatin1(malo), u, h), malo);

        // From here on one server record is altered step by step, so each check depends on the
        // values left by those before it; moving one means setting its fields again.
        trServidorCddb s{QStringLiteral("gnudb.gnudb.org"), QStringLiteral("/~cddb/cddb.cgi"), QStringLiteral("80"),
                         QStringLiteral("ana@example.org")};
        QString error;
        const trPeticionCddb p = Peticion_Cddb(s, QStringLiteral("cddb read rock 11025603"), 6, &error);
        // The hello value joins user, host, program and version with "+", which is why the dots
        // inside the parts are escaped. The path keeps its "~", as it is not encoded like the
        // command, and the level ends up as proto.
        QCOMPARE(p.Url(), QStringLiteral("http://gnudb.gnudb.org:80/~cddb/cddb.cgi?cmd=cddb+read+rock+11025603&hello=ana+"
                                         "example%2Eorg+ColeccionesTevo+3%2E20&proto=6"));
        // HTTPS when asked for by the scheme or the port.
        s.Servidor = QStringLiteral("https://cddb.example.org/");
        // The port is still 80, so the scheme alone selects HTTPS. The next check shows that the
        // scheme and the final slash are removed from the host.
        QVERIFY(Peticion_Cddb(s, QStringLiteral("x"), 5).Https);
        QCOMPARE(Peticion_Cddb(s, QStringLiteral("x"), 5).Host, QStringLiteral("cddb.example.org"));
        s.Servidor = QStringLiteral("cddb.example.org");
        s.Puerto = QStringLiteral("443");
        QVERIFY(Peticion_Cddb(s, QStringLiteral("x"), 5).Https);
        s.Puerto = QStringLiteral("8x");
        QVERIFY(!Peticion_Cddb(s, QStringLiteral("x"), 5, &error).Valida());
        QVERIFY(error.contains(QStringLiteral("port")));
        // Nothing but a host name reaches the connection; the path cannot break the request line.
        s.Puerto = QStringLiteral("80");
        s.Servidor = QStringLiteral("evil.example.org\r\nX-Injected: 1");
        QVERIFY(!Peticion_Cddb(s, QStringLiteral("x"), 5).Valida());
        s.Servidor = QStringLiteral("cddb.example.org");
        s.Ruta = QStringLiteral("/cgi bin/\r\nX: y");
        // The path is escaped rather than refused: the space becomes %20 and the line break
        // %0D%0A, so the request stays on one line. Only the start is compared because hello and
        // proto follow.
        QVERIFY(Peticion_Cddb(s, QStringLiteral("x"), 5).Destino.startsWith("/cgi%20bin/%0D%0AX:%20y?cmd=x&"));
        // Host, port and path passed in the previous check, so the empty address is the only cause
        // of this refusal.
        s.Correo.clear();
        QVERIFY(!Peticion_Cddb(s, QStringLiteral("x"), 5, &error).Valida());
        QVERIFY(error.contains(QStringLiteral("E-mail")));
    }
};

// The tests need no window system, so this main creates only a core application. The .moc include
// below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_EntradaCddb)
#include "tst_EntradaCddb.moc"
