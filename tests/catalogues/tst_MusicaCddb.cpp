// The CD look-up walked from the album editor as a user does it, on each database engine: in a
// new album a blank typed into the empty title opens the look-up, which reads the fixture drive
// and asks a CDDB server on loopback; two matches are listed, the second is clicked, composers
// are chosen and the entry accepted: the album's title, artist, year and style come in maroon,
// its songs are added with their composers and the album saves with them. A server that is not
// there gives the connection message and leaves the album untouched.
#include "base/Configuracion.h"
#include "base/TablaIdioma.h"
#include "catalogues/music/AccesoCDDB.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "catalogues/music/Musica.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBEdit.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"
#include "tests/common/ServidorCddbPrueba.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

namespace {
// 11025603 is the CDDB id of the fixture disc: the digits of the track starts in seconds (2, 210,
// 435) add up to 2 + 3 + 12 = 17, hex 11; the playing time, 600 - 2 = 598 seconds, is hex 0256;
// and there are 03 tracks. The lone dot ends the list.
const QByteArray k210 =
    "210 Found exact matches, list follows (until terminating `.')\r\n"
    "rock 11025603 The Band / First Record\r\njazz 0a0b0c0d Other Band / Second Record\r\n.\r\n";
// The offsets agree with the drive fixture once the 150 lead-in frames are added: 0, 15600 and
// 32475 become 150, 15750 and 32625, and the lead-out 44850 becomes 45000 frames, which at 75 a
// second is the 600 seconds given here.
const QByteArray kEntrada1 =
    "210 rock 11025603 CD database entry follows (until terminating `.')\r\n"
    "# Track frame offsets:\r\n#\t150\r\n#\t15750\r\n#\t32625\r\n# Disc length: 600 seconds\r\n"
    "DTITLE=The Band / First Record\r\nDYEAR=1999\r\nDGENRE=Rock\r\nTTITLE0=Ann / One\r\n"
    "TTITLE1=Bob / Two\r\nTTITLE2=Cy / Three\r\n.\r\n";
// Differs from the first entry in artist, title, year, genre and every track, so a value left over
// from the match read first cannot pass for this one. In each TTITLE the part before the slash
// ends up as the composer and the rest as the song title.
const QByteArray kEntrada2 =
    "210 jazz 0a0b0c0d CD database entry follows (until terminating `.')\r\n"
    "# Track frame offsets:\r\n#\t150\r\n#\t15750\r\n#\t32625\r\n# Disc length: 600 seconds\r\n"
    "DTITLE=Other Band / Second Record\r\nDYEAR=2004\r\nDGENRE=Jazz\r\nTTITLE0=Duke / Alpha\r\n"
    "TTITLE1=Monk / Beta\r\nTTITLE2=Bird / Gamma\r\n.\r\n";

// Opens the editor in new-record mode and runs Paso on it while it is up; the result is what
// Editar_Registro returns, which the walk takes as "saved".
bool Con_Editor(TFormEditarMusica& E, std::function<void(TFormEditarMusica*)> Paso) {
    return Con_Dialogo_De<TFormEditarMusica>([&] { return E.Editar_Registro(2, false); }, Paso);
}

// A fixture that cannot be written aborts the whole program, since no later step would mean
// anything without it. The file is closed, and so flushed, when f goes out of scope.
void Escribir(const QString& Ruta, const QByteArray& Texto) {
    QFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(Ruta));
    f.write(Texto);
}

const QColor kGranate(128, 0, 0);
}  // namespace

class tst_MusicaCddb : public QObject {
    Q_OBJECT
    QTemporaryDir m_unidades;
    // Folder for the screenshots; empty when the environment variable is not set, and then none
    // are taken.
    QString m_capturas;

    // Changes the global options, so it must run before the look-up is opened. Each test calls it
    // with its own port and does not depend on what the other left there.
    void Apuntar(quint16 Puerto) {
        Opciones.sServidorCddb = QStringLiteral("127.0.0.1");
        Opciones.sRutaCddb = QStringLiteral("/~cddb/cddb.cgi");
        Opciones.sPuertoCddb = QString::number(Puerto);
        Opciones.DialogoCddb.sCorreoCddb = QStringLiteral("tester@example.org");
    }
    void Capturar(QWidget* W, const char* Nombre) {
        if (!m_capturas.isEmpty()) W->window()->grab().save(m_capturas + QLatin1Char('/') + QLatin1String(Nombre) + ".png");
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        m_capturas = qEnvironmentVariable("TEVO_CAPTURAS_CDDB");
        const QString tabla = qEnvironmentVariable("TEVO_PROGRAM_DIR") + QStringLiteral("/ColeccionesTevo_eng.dat");
        if (QFile::exists(tabla)) Abrir_Tabla_Idioma(tabla);
        QVERIFY(m_unidades.isValid());
        // Tracks at 0:02:00, 3:30:00 and 7:15:00, lead-out 10:00:00: disc id 11025603.
        Escribir(m_unidades.filePath(QStringLiteral("Drive A.toc")), "track 0\ntrack 15600\ntrack 32475\nleadout 44850\n");
        // Points the program at the folder holding the drive file, which exists by now; m_unidades
        // is a member so that the folder outlives every test.
        qputenv("TEVO_CD_FIXTURES", m_unidades.path().toUtf8());
    }
    void cleanupTestCase() { Cerrar_Tabla_Idioma(); }

    void paseo_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void paseo() {
        MODULO(p);
        tServidorCddbPrueba servidor;
        // The replies are in the order of the requests: the query for the disc, the read of the
        // first match, which the look-up makes unasked, and the read of the second after the
        // click.
        servidor.Guion << tServidorCddbPrueba::tRespuesta{k210} << tServidorCddbPrueba::tRespuesta{kEntrada1}
                       << tServidorCddbPrueba::tRespuesta{kEntrada2};
        Apuntar(servidor.Puerto());
        tGrabadorAvisos avisos;
        TFormEditarMusica e;
        QStringList listados;
        QColor color_titulo, color_estilo;
        int filas = -1;
        const bool guardado = Con_Editor(e, [&](TFormEditarMusica* d) {
            // Must be set up before the blank is typed: the look-up is modal and holds that key
            // press until it closes, so its answers have to be waiting already.
            Responder_Modal_De<TFormAccesoCDDB>([&](TFormAccesoCDDB* c) {
                QTRY_VERIFY_WITH_TIMEOUT(c->Entrada_Leida, 15000);
                for (int i = 0; i < c->lbTitulos->count(); ++i) listados << c->lbTitulos->item(i)->text();
                // List items are laid out in the viewport's coordinates, so the click goes to the
                // viewport and not to the list itself.
                QTest::mouseClick(c->lbTitulos->viewport(), Qt::LeftButton, {},
                                  c->lbTitulos->visualItemRect(c->lbTitulos->item(1)).center());
                // Entrada_Leida was already true for the first entry, so by itself it could pass
                // before the second arrives; the title tells the two apart.
                QTRY_VERIFY_WITH_TIMEOUT(c->Entrada_Leida && c->LblTitulo->text() == QStringLiteral("Second Record"),
                                         15000);
                auto* compositores = c->rgArtistas->findChild<QRadioButton*>(QStringLiteral("rgArtistas_1"));
                // Aims at the round mark near the left edge, because a radio button ignores clicks
                // in the empty space beyond its text.
                QTest::mouseClick(compositores, Qt::LeftButton, {}, QPoint(8, compositores->height() / 2));
                Capturar(c, "album-1-lookup");
                QTest::mouseClick(c->BtnAceptar, Qt::LeftButton);
            });
            d->edTitulo->setFocus();
            QTest::keyClick(d->edTitulo, Qt::Key_Space);
            // The look-up has closed by the time keyClick returns, so from here on the editor
            // shows what was accepted.
            color_titulo = d->edTitulo->palette().color(QPalette::Text);
            color_estilo = d->edEstilo->palette().color(QPalette::Text);
            filas = d->FormMusicaCancionesAlbumEd->Num_Canciones();
            Capturar(d, "album-2-filled");
            d->BtnAceptarClick();
        });
        // Checked first, so that an unexpected message is reported with its text rather than as a
        // mismatch further down.
        QVERIFY2(avisos.Avisos.isEmpty(), qPrintable(avisos.Textos.join('|')));
        QCOMPARE(listados, (QStringList{"01: First Record - The Band (rock, 11025603)",
                                        "02: Second Record - Other Band (jazz, 0a0b0c0d)"}));
        QCOMPARE(servidor.Peticiones.size(), 3);
        QVERIFY(servidor.Peticiones[2].contains(QStringLiteral("cddb+read+jazz+0a0b0c0d")));
        QCOMPARE(color_titulo, kGranate);
        QCOMPARE(color_estilo, kGranate);
        QCOMPARE(filas, 3);
        QVERIFY(guardado);
        // The highest Id is taken as that of the album just saved.
        const qint64 id = p.Valor(QStringLiteral("SELECT MAX(Id) FROM BdMusica")).toLongLong();
        tQuery q(*m.DbBds, QStringLiteral("QryAlbum"));
        q.SQL = QStringList{QStringLiteral("SELECT sTitulo, sInterprete, Anio, sEstilo, NumCanciones FROM BdMusica WHERE Id = %1").arg(id)};
        q.Open();
        QCOMPARE(q.FieldByName("sTitulo").AsString(), QStringLiteral("Second Record"));
        QCOMPARE(q.FieldByName("sInterprete").AsString(), QStringLiteral("Other Band"));
        QCOMPARE(q.FieldByName("Anio").AsInteger(), qint64(2004));
        QCOMPARE(q.FieldByName("sEstilo").AsString(), QStringLiteral("Jazz"));
        QCOMPARE(q.FieldByName("NumCanciones").AsInteger(), qint64(3));
        tQuery c(*m.DbBds, QStringLiteral("QryCanciones"));
        c.SQL = QStringList{QStringLiteral("SELECT Pista, sTitulo, sCompositor FROM BdMusicaCanciones WHERE pAlbum = %1 "
                                           "ORDER BY Pista").arg(id)};
        c.Open();
        QStringList canciones;
        for (c.First(); !c.Eof(); c.Next())
            canciones << c.FieldByName("sTitulo").AsString() + QLatin1Char(':') + c.FieldByName("sCompositor").AsString();
        QCOMPARE(canciones, (QStringList{"Alpha:Duke", "Beta:Monk", "Gamma:Bird"}));
        // The names the look-up brought reach their lists with the save: the album's artist and
        // style as well as the tracks' composers.
        tQuery n(*m.DbBds, QStringLiteral("QryContactos"));
        n.SQL = QStringList{QStringLiteral("SELECT sNombre, Actividad FROM BdAgendaMusica ORDER BY sNombre")};
        n.Open();
        QStringList contactos;
        for (n.First(); !n.Eof(); n.Next())
            contactos << n.FieldByName("sNombre").AsString() + QLatin1Char(':') + n.FieldByName("Actividad").AsString();
        // The whole table is compared, so it also proves that nobody from the first match (The
        // Band, Ann, Bob, Cy) was stored. Artists carry activity 1 and composers 2.
        QCOMPARE(contactos, (QStringList{"Bird:2", "Duke:2", "Monk:2", "Other Band:1"}));
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 45 AND sNombre = 'Jazz'")).toInt(), 1);
    }

    // A port where nothing listens: the connection message, and the album stays empty.
    void servidor_caido_data() { paseo_data(); }
    void servidor_caido() {
        MODULO(p);
        Apuntar(Puerto_Sin_Servidor());
        tGrabadorAvisos avisos;
        TFormEditarMusica e;
        // The starting values of titulo, filas and aceptar are the opposite of what is expected,
        // so the test fails if the steps inside the dialogs never run.
        QString titulo = QStringLiteral("?");
        int filas = -1;
        bool aceptar = true;
        Con_Editor(e, [&](TFormEditarMusica* d) {
            Responder_Modal_De<TFormAccesoCDDB>([&](TFormAccesoCDDB* c) {
                QTRY_VERIFY_WITH_TIMEOUT(!avisos.Avisos.isEmpty(), 15000);
                aceptar = c->BtnAceptar->isEnabled();
                Capturar(c, "album-3-server-down");
                QTest::mouseClick(c->BtnCancelar, Qt::LeftButton);
            });
            d->edTitulo->setFocus();
            QTest::keyClick(d->edTitulo, Qt::Key_Space);
            titulo = d->edTitulo->text();
            filas = d->FormMusicaCancionesAlbumEd->Num_Canciones();
        });
        // Comes before first(), which needs a list that is not empty, and also rules out a
        // repeated message.
        QCOMPARE(avisos.Textos.size(), 1);
        QVERIFY2(avisos.Textos.first().startsWith(QStringLiteral("It has not been possible to connect to the CDDB server")),
                 qPrintable(avisos.Textos.first()));
        QVERIFY(!aceptar);
        // The blank that opened the look-up must not stay in the title either.
        QCOMPARE(titulo, QString());
        QCOMPARE(filas, 0);
    }
};

QTEST_MAIN(tst_MusicaCddb)
#include "tst_MusicaCddb.moc"
