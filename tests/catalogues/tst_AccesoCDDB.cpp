// The CD look-up dialog driven as a user would, against a CDDB server on loopback that answers
// from recorded answers and keeps the requests it received, with the disc read from a
// table-of-contents fixture: every answer of the protocol, the malformed ones, a server that is
// slow, huge or not there, Stop during a read, another match chosen, a drive slow to spin up,
// and the drive's states.
#include "base/Configuracion.h"
#include "base/Cursores.h"
#include "base/TablaIdioma.h"
#include "catalogues/music/AccesoCDDB.h"
#include "data/ClienteCddb.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ServidorCddbPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

namespace {
// The offsets 150, 15750 and 32625 and the 600 seconds agree with the disc that init() writes, so
// the lengths are the same whether taken from the entry or the disc. Each track title holds " / ",
// which is what lets the dialog offer a choice of artists.
const QByteArray kEntrada =
    "210 rock 11025603 CD database entry follows (until terminating `.')\r\n"
    "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t15750\r\n#\t32625\r\n#\r\n"
    "# Disc length: 600 seconds\r\n#\r\nDISCID=11025603\r\nDTITLE=The Band / First Record\r\nDYEAR=1999\r\n"
    "DGENRE=Rock\r\nTTITLE0=Ann / One\r\nTTITLE1=Bob / Two\r\nTTITLE2=Cy / Three\r\nEXTD=Recorded live\r\n"
    "EXTT0=\r\nPLAYORDER=\r\n.\r\n";
// The id differs from the disc's own, but the offsets and total are the same, so the second match
// yields known track lengths: 208, 225 and 165 seconds.
const QByteArray kEntrada2 =
    "210 jazz 0a0b0c0d CD database entry follows (until terminating `.')\r\n"
    "# Track frame offsets:\r\n#\t150\r\n#\t15750\r\n#\t32625\r\n# Disc length: 600 seconds\r\n"
    "DTITLE=Other Band / Second Record\r\nDYEAR=2004\r\nDGENRE=Jazz\r\nTTITLE0=Duke / Alpha\r\n"
    "TTITLE1=Monk / Beta\r\nTTITLE2=Bird / Gamma\r\n.\r\n";
// A 200 answer carries its single match on the status line itself, so it has no end mark, unlike
// the 210 list below.
const QByteArray k200 = "200 rock 11025603 The Band / First Record\r\n";
const QByteArray k210 =
    "210 Found exact matches, list follows (until terminating `.')\r\n"
    "rock 11025603 The Band / First Record\r\njazz 0a0b0c0d Other Band / Second Record\r\n.\r\n";
// The query as it travels in the URL, with "+" for spaces: disc id, number of tracks, the start of
// each track in frames (75 to the second) and the total length in seconds.
const QString kConsulta = QStringLiteral("cddb+query+11025603+3+150+15750+32625+600");

// The request target the server must see for a command at a level.
QString Peticion(const QString& Comando, int Nivel) {
    return QStringLiteral("/~cddb/cddb.cgi?cmd=") + Comando +
           QStringLiteral("&hello=tester+example%2Eorg+ColeccionesTevo+3%2E20&proto=") + QString::number(Nivel);
}

QString Leer(const char* Categoria, const char* Id) { return QStringLiteral("cddb+read+%1+%2").arg(Categoria, Id); }

// A script answer: "@never" never comes, "@big" is 5 MB of entry lines, "@split:F" is the whole
// HTTP answer of the fixture F sent in three writes: the headers with the body's first 20 bytes, then
// the rest in two halves.
tServidorCddbPrueba::tRespuesta Respuesta(const QByteArray& Cuerpo) {
    // The body stays empty because the mode alone decides the behaviour: the request is received
    // and recorded, but no reply follows, which leaves the client's time limits to end the
    // exchange.
    if (Cuerpo == "@never") return {QByteArray(), tServidorCddbPrueba::tRespuesta::Nunca};
    // The path follows the 7 characters of "@split:" and is resolved from the executable's
    // directory, so the result does not depend on the directory the test is started from.
    if (Cuerpo.startsWith("@split:")) {
        QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/../fixtures/") + QString::fromLatin1(Cuerpo.mid(7)));
        // A missing fixture ends the whole run. QVERIFY cannot be used here: it leaves the
        // function with a bare return, and this one has to return a value.
        if (!f.open(QIODevice::ReadOnly)) qFatal("no fixture %s", Cuerpo.constData());
        const QByteArray http = f.readAll();
        // The fixture must contain the blank line that ends the HTTP headers. With headers of 100
        // bytes including that line and a file of 324, corte is 124 and mitad is 124 + 200 / 2 =
        // 224, giving writes of 124, 100 and 100 bytes.
        const qsizetype corte = http.indexOf("\r\n\r\n") + 4 + 20, mitad = corte + (http.size() - corte) / 2;
        tServidorCddbPrueba::tRespuesta r;
        // The second argument of mid() is a length, hence the subtraction. The three pieces must
        // join without gap or overlap, or the client would receive a different answer from the one
        // recorded.
        r.Trozos = {http.left(corte), http.mid(corte, mitad - corte), http.mid(mitad)};
        return r;
    }
    if (Cuerpo == "@big") {
        // Each line added is 107 bytes, so the loop passes 5 MB by less than one line. The status
        // line is a valid one, which leaves the size as the reason for refusal.
        QByteArray b = "210 rock 11025603 CD database entry follows\r\n";
        while (b.size() < 5 * 1024 * 1024) b += "EXTD=" + QByteArray(100, 'x') + "\r\n";
        // The end mark is added so that the answer is complete in form and could not be refused as
        // cut short.
        return {b + ".\r\n"};
    }
    return {Cuerpo};
}

// Replaces whatever the file held. The file is closed when f goes out of scope, so the text is on
// disk before a dialog opened afterwards reads it.
void Escribir(const QString& Ruta, const QByteArray& Texto) {
    QFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(Ruta));
    f.write(Texto);
}
}  // namespace

// Most tests follow one order: script the server, point the global options at it with Apuntar,
// start the message recorder, then open the dialog. The order matters because the search starts by
// itself once the dialog is painted. The dialog is declared last, so it is destroyed first, while
// the server and recorder still exist. The options are global and the drive directory is shared,
// so init() prepares the disc again for every test and every data row.
class tst_AccesoCDDB : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_carpeta;
    // Lives as long as the test object because its path is put in the environment only once;
    // init() changes the files inside it, not the directory.
    QTemporaryDir m_unidades;
    // Directory for the screenshots; empty means that none are taken.
    QString m_capturas;

    // Must be called before Abrir, since the search reads these global options without waiting for
    // the user. An empty Correo sets up the case where the search has to stop before sending
    // anything.
    void Apuntar(quint16 Puerto, const QString& Correo = QStringLiteral("tester@example.org")) {
        Opciones.sServidorCddb = QStringLiteral("127.0.0.1");
        Opciones.sRutaCddb = QStringLiteral("/~cddb/cddb.cgi");
        Opciones.sPuertoCddb = QString::number(Puerto);
        Opciones.DialogoCddb.sCorreoCddb = Correo;
    }
    // The dialog shown as the album editor shows it; its search starts at the first paint.
    std::unique_ptr<TFormAccesoCDDB> Abrir() {
        // The caller owns the dialog, and it is destroyed when the test ends, including when a
        // failed check returns early.
        auto d = std::make_unique<TFormAccesoCDDB>();
        d->show();
        // Only a warning: the checks that follow wait on the dialog's own state, so a window that
        // is really unusable shows up there.
        if (!QTest::qWaitForWindowExposed(d.get())) qWarning("dialog not exposed");
        return d;
    }
    // The result of save() is ignored, so a screenshot that cannot be written does not fail a
    // test.
    void Capturar(QWidget* W, const char* Nombre) {
        if (!m_capturas.isEmpty()) W->grab().save(m_capturas + QLatin1Char('/') + QLatin1String(Nombre) + ".png");
    }

   private Q_SLOTS:
    void initTestCase() {
        // Sends the standard per-user locations to Qt's test directories, which keeps the run away
        // from the real settings of whoever starts it.
        QStandardPaths::setTestModeEnabled(true);
        // Screenshots of the walk when asked for; English through the table the build lays out.
        m_capturas = qEnvironmentVariable("TEVO_CAPTURAS_CDDB");
        // The expected messages and captions in the tests are in English, so the English table is
        // opened before any dialog is created.
        const QString tabla = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat");
        if (QFile::exists(tabla)) Abrir_Tabla_Idioma(tabla);
        QVERIFY(m_unidades.isValid());
        // Set once, before the first dialog: this is how the fixture directory reaches the code
        // that reads the drives.
        qputenv("TEVO_CD_FIXTURES", m_unidades.path().toUtf8());
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }
    // Qt Test calls this before every test function and again for every data row, so a row that
    // changes or removes the drive file does not affect the next.
    void init() {
        m_carpeta = Nueva_Carpeta_Programa_Prueba();
        QDir d(m_unidades.path());
        // Clears what the previous test left, such as a slow drive's file, so that exactly one
        // drive is present.
        for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
        // Tracks at 0:02:00, 3:30:00 and 7:15:00, lead-out 10:00:00: disc id 11025603.
        Escribir(d.filePath(QStringLiteral("Drive A.toc")), "track 0\ntrack 15600\ntrack 32475\nleadout 44850\n");
    }

    // A row gives the whole conversation: the server's answers in order, the exact requests they
    // must cause and what the dialog shows in the end. An empty titulo means that no entry was
    // accepted, and an empty aviso that no message may appear.
    void servidor_data() {
        QTest::addColumn<QList<QByteArray>>("guion");
        QTest::addColumn<QString>("correo");
        QTest::addColumn<QStringList>("peticiones");
        QTest::addColumn<QString>("aviso");   // part of the one message shown, or none
        QTest::addColumn<QStringList>("lista");  // the matches listed
        QTest::addColumn<QString>("titulo");  // the entry's album title shown
        const QString correo = QStringLiteral("tester@example.org");
        const QString q6 = Peticion(kConsulta, 6), q5 = Peticion(kConsulta, 5);
        const QString r6 = Peticion(Leer("rock", "11025603"), 6);
        // The server's "artist / title" is listed the other way round, as number, title, artist,
        // then category and id.
        const QStringList uno{"01: First Record - The Band (rock, 11025603)"};
        const QStringList dos{"01: First Record - The Band (rock, 11025603)",
                              "02: Second Record - Other Band (jazz, 0a0b0c0d)"};

        QTest::newRow("one match (200)") << QList<QByteArray>{k200, kEntrada} << correo << QStringList{q6, r6} << ""
                                         << uno << "First Record";
        // Two matches but a single read: the first of the list is fetched without waiting for a
        // click.
        QTest::newRow("several (210) with slash") << QList<QByteArray>{k210, kEntrada} << correo
                                                  << QStringList{q6, r6} << "" << dos << "First Record";
        // Without " / " the whole text is taken as the title and the list shows no artist.
        QTest::newRow("inexact (211) without slash")
            << QList<QByteArray>{"211 Found inexact matches, list follows (until terminating `.')\r\n"
                                 "rock 11025603 First Record\r\nmisc 0a0b0c0d Second\r\n.\r\n",
                                 kEntrada}
            << correo << QStringList{q6, r6} << ""
            << QStringList{"01: First Record (rock, 11025603)", "02: Second (misc, 0a0b0c0d)"} << "First Record";
        QTest::newRow("none (202)") << QList<QByteArray>{"202 No match for disc ID 11025603.\r\n"} << correo
                                    << QStringList{q6} << "No matching album has been found in the CDDB server"
                                    << QStringList{} << "";
        // The expected text is only a fragment of the message, which is why its parenthesis is
        // left open after the code.
        QTest::newRow("query 403") << QList<QByteArray>{"403 Database entry is corrupt.\r\n"} << correo
                                   << QStringList{q6} << "entry is corrupt (403" << QStringList{} << "";
        QTest::newRow("query 409") << QList<QByteArray>{"409 No handshake.\r\n"} << correo << QStringList{q6}
                                   << "no handshake (409" << QStringList{} << "";
        // When the read fails the match found by the query stays listed, but there is no entry to
        // accept. The two read rows below expect the same.
        QTest::newRow("read 401") << QList<QByteArray>{k200, "401 rock 11025603 No such CD entry in database.\r\n"}
                                  << correo << QStringList{q6, r6} << "has no entry for this album (401" << uno << "";
        QTest::newRow("read 403") << QList<QByteArray>{k200, "403 Database entry is corrupt.\r\n"} << correo
                                  << QStringList{q6, r6} << "entry is corrupt (403" << uno << "";
        QTest::newRow("read 409") << QList<QByteArray>{k200, "409 No handshake.\r\n"} << correo
                                  << QStringList{q6, r6} << "no handshake (409" << uno << "";
        QTest::newRow("query 500") << QList<QByteArray>{"500 Unknown command, or malformed command.\r\n"} << correo
                                   << QStringList{q6} << "answered: 500 Unknown command" << QStringList{} << "";
        // Level 6 refused: asked again at level 5, whose entry is ISO-8859-1.
        QTest::newRow("501 then level 5")
            << QList<QByteArray>{"501 Illegal protocol level.\r\n", k200,
                                 "210 rock 11025603 entry follows\r\nDTITLE=\xd1" "and\xfa / Canci\xf3n de oto\xf1o\r\n"
                                 "TTITLE0=\xc1rbol\r\n.\r\n"}
            << correo << QStringList{q6, q5, Peticion(Leer("rock", "11025603"), 5)} << "" << uno
            << QStringLiteral("Canción de otoño");
        // The literal is broken after \x91 because the "a" that follows is a hexadecimal digit and
        // would be taken into the escape. The note sign does not exist in ISO-8859-1, so this row
        // passes only if the level 6 answer is decoded as UTF-8.
        QTest::newRow("utf-8 entry with accents")
            << QList<QByteArray>{k200, "210 rock 11025603 entry follows\r\nDTITLE=\xc3\x91" "and\xc3\xba / Canci\xc3\xb3n "
                                       "\xe2\x99\xab\r\nTTITLE0=\xc3\x81rbol\r\n.\r\n"}
            << correo << QStringList{q6, r6} << "" << uno << QStringLiteral("Canción ♫");
        QTest::newRow("no code") << QList<QByteArray>{"<html>Service unavailable</html>\r\n"} << correo
                                 << QStringList{q6} << "does not start with an answer code" << QStringList{} << "";
        // The line before the cut is a valid match, yet nothing is listed: a list without its
        // final "." is refused whole.
        QTest::newRow("list without end mark") << QList<QByteArray>{"210 Found\r\nrock 11025603 A / B\r\n"} << correo
                                               << QStringList{q6} << "ended before its end mark" << QStringList{}
                                               << "";
        // The line with "&" never reaches a command; the good one is read.
        QTest::newRow("category with &")
            << QList<QByteArray>{"211 Found\r\nro&ck=1 11025603 Bad\r\njazz 0a0b0c0d Other Band / Second Record\r\n.\r\n",
                                 kEntrada2}
            << correo << QStringList{q6, Peticion(Leer("jazz", "0a0b0c0d"), 6)} << ""
            << QStringList{"01: Second Record - Other Band (jazz, 0a0b0c0d)"} << "Second Record";
        // The "z" makes the id invalid, so the only match is dropped and the search ends as if the
        // server had found none.
        QTest::newRow("disc id not hexadecimal") << QList<QByteArray>{"211 Found\r\nrock 1102560z Bad\r\n.\r\n"}
                                                 << correo << QStringList{q6}
                                                 << "No matching album has been found in the CDDB server"
                                                 << QStringList{} << "";
        QTest::newRow("never answers") << QList<QByteArray>{"@never"} << correo << QStringList{q6}
                                       << "has not answered in time" << QStringList{} << "";
        // The query succeeds and only the read is oversized, so the match stays listed. The 1024
        // KB in the message is the limit checked in limites().
        QTest::newRow("5 MB answer") << QList<QByteArray>{k200, "@big"} << correo << QStringList{q6, r6}
                                     << "larger than 1024 KB" << uno << "";
        // Sent in several writes without a length the answer can be trusted by: the whole answer is
        // read, up to the server's close.
        QTest::newRow("HTTP/1.0 in several writes, a header saying not chunked")
            << QList<QByteArray>{"@split:cddb/query-http10-not-chunked.txt", kEntrada} << correo << QStringList{q6, r6}
            << "" << uno << "First Record";
        QTest::newRow("entry in several writes, length unknown")
            << QList<QByteArray>{k200, "@split:cddb/read-length-unknown.txt"} << correo << QStringList{q6, r6} << ""
            << uno << "First Record";
        // A title alone is not enough: an entry without any TTITLE line is refused, even though
        // the disc itself has three tracks.
        QTest::newRow("entry without tracks") << QList<QByteArray>{k200, "210 rock 11025603 x\r\nDTITLE=Empty\r\n.\r\n"}
                                              << correo << QStringList{q6, r6} << "holds no tracks" << uno << "";
        // No address in the options: nothing is sent, and the message says where to enter it.
        QTest::newRow("no e-mail address") << QList<QByteArray>{k200} << QString() << QStringList{}
                                           << "Tools > Options > Windows > Music" << QStringList{} << "";
    }
    void servidor() {
        QFETCH(QList<QByteArray>, guion);
        QFETCH(QString, correo);
        QFETCH(QStringList, peticiones);
        QFETCH(QString, aviso);
        QFETCH(QStringList, lista);
        QFETCH(QString, titulo);
        tServidorCddbPrueba servidor;
        // The order of the script is the order of the conversation: the first answer serves the
        // query and the next one the read or the repeated query.
        for (const QByteArray& r : guion) servidor.Guion << Respuesta(r);
        Apuntar(servidor.Puerto(), correo);
        // In place before the dialog opens, because the first message may come from the search
        // that starts by itself.
        tGrabadorAvisos avisos;
        auto d = Abrir();
        // The client belongs to the dialog, so its limits can be changed only once the dialog
        // exists. They replace the normal 10 and 20 seconds to keep this row short.
        if (guion.value(0) == "@never") {
            d->Cliente()->Tiempo_Lectura_Ms = 300;
            d->Cliente()->Tiempo_Total_Ms = 600;
        }
        // A search ends either with a message or with an entry read, so waiting for one of the two
        // covers the rows that succeed and those that fail.
        QTRY_VERIFY_WITH_TIMEOUT(!avisos.Avisos.isEmpty() || d->Entrada_Leida, 15000);
        QTest::qWait(100);  // nothing more may come
        // Comparing the whole list checks the number, order and encoding of the requests at once;
        // an extra retry would fail here.
        QCOMPARE(servidor.Peticiones, peticiones);
        QStringList l;
        for (int i = 0; i < d->lbTitulos->count(); ++i) l << d->lbTitulos->item(i)->text();
        QCOMPARE(l, lista);
        QCOMPARE(d->PageControl->tabText(0), QStringLiteral("Albums found (%1)").arg(lista.size()));
        if (aviso.isEmpty()) {
            QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join('|')));
        } else {
            // The count comes first: it proves that there is exactly one message, and the calls to
            // first() below need the list not to be empty.
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY2(avisos.Textos.first().contains(aviso), qPrintable(avisos.Textos.first()));
            QCOMPARE(int(avisos.Avisos.first().Tipo), int(taAdvertencia));
        }
        // The title column doubles as the sign of success: Accept may be enabled only when an
        // entry has been read.
        QCOMPARE(d->Entrada_Leida, !titulo.isEmpty());
        QCOMPARE(d->BtnAceptar->isEnabled(), !titulo.isEmpty());
        QCOMPARE(d->Datos_Album().Titulo, titulo);
        QCOMPARE(d->LblTitulo->text(), titulo);
        // Back to idle whatever happened.
        QVERIFY(d->BtnBuscar->isEnabled());
        QVERIFY(!d->BtnDetener->isEnabled());
        QVERIFY(!d->Cliente()->Ocupado());
    }

    // The walk: two matches, the second clicked is read from the answer held (no second query),
    // composers chosen, accepted.
    void otra_coincidencia_y_compositores() {
        tServidorCddbPrueba servidor;
        // The second answer is used by the automatic read of the first match, and the third by the
        // click on the other one.
        servidor.Guion << Respuesta(k210) << Respuesta(kEntrada) << Respuesta(kEntrada2);
        Apuntar(servidor.Puerto());
        tGrabadorAvisos avisos;
        auto d = Abrir();
        QCOMPARE(d->windowTitle(), QStringLiteral("Music information on the Internet"));
        QVERIFY(!d->BtnAceptar->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(d->Entrada_Leida, 15000);
        Capturar(d.get(), "1-first-entry");
        QCOMPARE(d->lbTitulos->count(), 2);
        QCOMPARE(d->LblInterprete->text(), QStringLiteral("The Band"));
        // The click goes to the viewport because the rectangle of an item is given in the
        // viewport's coordinates.
        QTest::mouseClick(d->lbTitulos->viewport(), Qt::LeftButton, {},
                          d->lbTitulos->visualItemRect(d->lbTitulos->item(1)).center());
        // Entrada_Leida was already true for the first entry, so the title is checked too;
        // otherwise the wait could end before the second read.
        QTRY_VERIFY_WITH_TIMEOUT(d->Entrada_Leida && d->Datos_Album().Titulo == QStringLiteral("Second Record"), 15000);
        QCOMPARE(servidor.Peticiones, (QStringList{Peticion(kConsulta, 6), Peticion(Leer("rock", "11025603"), 6),
                                                   Peticion(Leer("jazz", "0a0b0c0d"), 6)}));
        const trInfoAlbum& a = d->Datos_Album();
        QCOMPARE(a.Interprete, QStringLiteral("Other Band"));
        QCOMPARE(a.Anio, QStringLiteral("2004"));
        QCOMPARE(a.Estilo, QStringLiteral("Jazz"));
        // Whole minutes as text: 600 seconds / 60 = 10. The label adds the unit.
        QCOMPARE(a.Duracion, QStringLiteral("10"));
        QCOMPARE(a.Pistas.size(), 3);
        // The title keeps both halves here, although the dialog offers a choice of what the part
        // before the slash means.
        QCOMPARE(a.Pistas[1].Titulo, QStringLiteral("Monk / Beta"));
        // The distance to the next track in frames, turned into seconds: (32625 - 15750) / 75 =
        // 225, shown as 03:45 below.
        QCOMPARE(a.Pistas[1].Segundos, 225);
        // The first song lasts (15750 - 150) / 75 = 208 seconds, or 03:28. The last has no next
        // track and runs to the end of the disc: 600 - 435 = 165, or 02:45.
        QCOMPARE(a.Canciones, QStringLiteral("01 - Duke / Alpha (03:28)\n02 - Monk / Beta (03:45)\n03 - Bird / Gamma (02:45)"));
        QCOMPARE(d->LblDuracion->text(), QStringLiteral("10 minutes"));
        QVERIFY(d->rgArtistas->isEnabled());
        auto* compositores = d->rgArtistas->findChild<QRadioButton*>(QStringLiteral("rgArtistas_1"));
        QCOMPARE(compositores->text(), QStringLiteral("Compos&ers"));
        // Aimed near the left edge, at the button's mark, because a radio button ignores clicks on
        // the empty space beyond its text.
        QTest::mouseClick(compositores, Qt::LeftButton, {}, QPoint(8, compositores->height() / 2));
        QVERIFY(compositores->isChecked());
        d->chbModificarCampos->setChecked(true);
        Capturar(d.get(), "2-second-entry-composers");
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Buttons are numbered from 0 and this result from 1, so button rgArtistas_1 gives 2. That
        // leaves 0 for an entry with no choice of artists.
        QCOMPARE(d->Tipo_Artistas(), 2);
        QVERIFY(d->Modificar_Campos());
        QVERIFY(avisos.Avisos.isEmpty());
        // Closing kept the dialog's settings.
        QCOMPARE(int(Opciones.DialogoCddb.Marcador), 255);
        QCOMPARE(int(Opciones.DialogoCddb.fReemplazarCampos), 1);
        QCOMPARE(int32_t(Opciones.DialogoCddb.iUnidad), 0);
        // Shown again, the list takes the height it was left with.
        Opciones.DialogoCddb.iAlturaLista = 90;
        auto otra = Abrir();
        // Tried repeatedly, since the layout may still be settling just after the window appears.
        QTRY_COMPARE(otra->lbTitulos->height(), 90);
    }

    // Track titles without " / ": no choice of artists, and acceptance says so.
    void sin_artistas() {
        tServidorCddbPrueba servidor;
        servidor.Guion << Respuesta(k200)
                       << Respuesta("210 rock 11025603 x\r\nDTITLE=Plain\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n");
        Apuntar(servidor.Puerto());
        tGrabadorAvisos avisos;
        auto d = Abrir();
        QTRY_VERIFY_WITH_TIMEOUT(d->Entrada_Leida, 15000);
        QVERIFY(!d->rgArtistas->isEnabled());
        QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
        // The value 0 tells the caller that the titles name no artists.
        QCOMPARE(d->Tipo_Artistas(), 0);
        // The songs keep the disc's lengths: this entry has no offsets.
        QCOMPARE(d->Datos_Album().Pistas.size(), 3);
        // Three tracks although the entry names two: the disc decides the number. The last one
        // runs from second 435 to 600, which is 165.
        QCOMPARE(d->Datos_Album().Pistas[2].Segundos, 165);
    }

    // Stop while the entry is on its way: the request is withdrawn and its late answer dropped.
    void detener_durante_lectura() {
        tServidorCddbPrueba servidor;
        // The server receives the read but holds its answer until Soltar() is called, so the test
        // chooses when the late answer arrives.
        servidor.Guion << Respuesta(k200) << tServidorCddbPrueba::tRespuesta{kEntrada, tServidorCddbPrueba::tRespuesta::Retenida};
        Apuntar(servidor.Puerto());
        tGrabadorAvisos avisos;
        auto d = Abrir();
        // Waiting for the server to hold the answer ensures that Stop is pressed with the read
        // under way, not during the query.
        QTRY_VERIFY_WITH_TIMEOUT(servidor.Retenida(), 15000);
        QVERIFY(d->BtnDetener->isEnabled());
        QVERIFY(!d->BtnBuscar->isEnabled());
        QTest::mouseClick(d->BtnDetener, Qt::LeftButton);
        // Checked without any wait: Stop must return the buttons to idle at once, not when the
        // network finishes.
        QVERIFY(d->BtnBuscar->isEnabled());
        QVERIFY(!d->BtnDetener->isEnabled());
        servidor.Soltar();
        // Leaves time for the released answer to reach the dialog; without this pause the checks
        // below would pass before it could do any harm.
        QTest::qWait(300);
        QVERIFY(!d->Entrada_Leida);
        QVERIFY(d->Datos_Album().Titulo.isEmpty());
        QVERIFY(!d->BtnAceptar->isEnabled());
        QVERIFY(avisos.Avisos.isEmpty());
        // The query and the read only: Stop must not cause another request.
        QCOMPARE(servidor.Peticiones.size(), 2);
    }

    void disco_lento_data() {
        QTest::addColumn<bool>("detener");
        QTest::newRow("stopped while the drive spins") << true;
        QTest::newRow("waited for") << false;
    }
    // A drive that takes its time: the disc is read off the window's thread, the dialog says it
    // is busy and keeps answering, and Stop withdraws the read (nothing is sent, nothing said);
    // waited for, the search goes on once the disc is there.
    void disco_lento() {
        QFETCH(bool, detener);
        // Replaces the file written by init() with the same disc behind a delay, so the entry and
        // requests expected stay the same.
        Escribir(m_unidades.filePath(QStringLiteral("Drive A.toc")),
                 "spin 1500\ntrack 0\ntrack 15600\ntrack 32475\nleadout 44850\n");
        tServidorCddbPrueba servidor;
        servidor.Guion << Respuesta(k200) << Respuesta(kEntrada);
        Apuntar(servidor.Puerto());
        tGrabadorAvisos avisos;
        auto d = Abrir();
        QTRY_VERIFY_WITH_TIMEOUT(d->Leyendo_Disco(), 5000);
        // Counts turns of the event loop during the read. A 20 ms timer could fire about 20 times
        // in 400 ms; asking for 5 leaves room for a busy machine but still fails if the read
        // blocks the window.
        int vueltas = 0;
        QTimer reloj;
        connect(&reloj, &QTimer::timeout, this, [&vueltas] { ++vueltas; });
        reloj.start(20);
        QTest::qWait(400);
        QVERIFY2(vueltas >= 5, qPrintable(QString::number(vueltas)));
        // Confirms that the read was still going on after the 400 ms, so the turns counted really
        // happened during it.
        QVERIFY(d->Leyendo_Disco());
        QCOMPARE(d->PageControl->tabText(0), QStringLiteral("Reading the disc..."));
        QVERIFY(d->BtnDetener->isEnabled());
        QVERIFY(!d->BtnBuscar->isEnabled());
        QCOMPARE(Cursor_Pantalla(), Qt::WaitCursor);
        Capturar(d.get(), "0-reading-the-disc");
        if (detener) {
            QTest::mouseClick(d->BtnDetener, Qt::LeftButton);
            // The dialog must stop counting as busy at once, although the drive's delay has not
            // yet run out.
            QVERIFY(!d->Leyendo_Disco());
            QVERIFY(d->BtnBuscar->isEnabled());
            QVERIFY(!d->BtnDetener->isEnabled());
            QCOMPARE(d->PageControl->tabText(0), QStringLiteral("Albums found (0)"));
            QCOMPARE(Cursor_Pantalla(), Qt::ArrowCursor);
            // Longer than the drive's delay, so that a late result from the disc has time to
            // arrive and must be ignored.
            QTest::qWait(2500);
            QVERIFY(servidor.Peticiones.isEmpty());
            QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join('|')));
            QVERIFY(!d->Entrada_Leida);
            QVERIFY(d->BtnBuscar->isEnabled());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(d->Entrada_Leida, 15000);
            // One query and one read: the slow disc must not cause a repeated search.
            QCOMPARE(servidor.Peticiones.size(), 2);
            QCOMPARE(d->LblTitulo->text(), QStringLiteral("First Record"));
            QVERIFY(avisos.Avisos.isEmpty());
        }
    }

    // A port where nothing listens: the connection message.
    void servidor_caido() {
        Apuntar(Puerto_Sin_Servidor());
        tGrabadorAvisos avisos;
        auto d = Abrir();
        QTRY_VERIFY_WITH_TIMEOUT(!avisos.Avisos.isEmpty(), 15000);
        // Only the start is compared, so the test does not depend on any detail that follows it.
        QVERIFY(avisos.Textos.first().startsWith(QStringLiteral("It has not been possible to connect to the CDDB server")));
        QVERIFY(d->BtnBuscar->isEnabled());
        QVERIFY(!d->BtnAceptar->isEnabled());
    }

    // The drive's states, each with its own message and no request.
    void unidades_data() {
        QTest::addColumn<QByteArray>("toc");  // empty: no drive at all
        QTest::addColumn<QString>("aviso");
        QTest::newRow("no disc") << QByteArray("nodisc\n") << "There is not a music album in the selected drive";
        // A disc whose only track holds data is told apart from an empty drive and has a message
        // of its own.
        QTest::newRow("no audio") << QByteArray("track 0 data\nleadout 9000\n")
                                  << "The disc in the selected drive has no audio tracks";
        // The text after "noopen" must reach the user unchanged, after the drive's name, which is
        // the file's name without ".toc".
        QTest::newRow("cannot be opened")
            << QByteArray("noopen you have no permission to read it (it is granted to the group \"cdrom\")\n")
            << "The CD drive Drive A could not be opened: you have no permission to read it (it is granted to the group \"cdrom\")";
        QTest::newRow("no drive") << QByteArray() << "No CD drive has been found";
    }
    void unidades() {
        QFETCH(QByteArray, toc);
        QFETCH(QString, aviso);
        const QString fichero = m_unidades.filePath(QStringLiteral("Drive A.toc"));
        if (toc.isEmpty())
            QFile::remove(fichero);
        else
            Escribir(fichero, toc);
        tServidorCddbPrueba servidor;
        // An answer is ready even though none should be needed; the check that no request arrived
        // is what shows the search stopped at the drive.
        servidor.Guion << Respuesta(k200);
        Apuntar(servidor.Puerto());
        tGrabadorAvisos avisos;
        auto d = Abrir();
        QTRY_VERIFY_WITH_TIMEOUT(!avisos.Avisos.isEmpty(), 15000);
        QTest::qWait(100);
        // The full list is compared, so a second message or any change in the wording fails.
        QCOMPARE(avisos.Textos, QStringList{aviso});
        QVERIFY(servidor.Peticiones.isEmpty());
        // With a drive present the user can change the disc and search again, so Search stays
        // enabled; with no drive there is nothing to search from.
        QCOMPARE(d->BtnBuscar->isEnabled(), !toc.isEmpty());
        QVERIFY(!d->BtnAceptar->isEnabled());
        QVERIFY(!d->Hay_Disco);
    }

    // The exchange's limits as the issue sets them.
    void limites() {
        // A client on its own, so these are the defaults and not the shortened limits that
        // servidor() sets on its dialog's client.
        tClienteCddb c;
        QCOMPARE(c.Tiempo_Lectura_Ms, 10000);
        QCOMPARE(c.Tiempo_Total_Ms, 20000);
        QCOMPARE(c.Maximo_Bytes, qint64(1024 * 1024));
    }
};

// Supplies main() with the application object that the dialogs need. The class is declared in a
// .cpp file, so its generated meta-object code has to be included after it.
QTEST_MAIN(tst_AccesoCDDB)
#include "tst_AccesoCDDB.moc"
