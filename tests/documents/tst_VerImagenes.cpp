// The picture viewer on a three-record fixture (a picture, none, a picture): browsing only the
// records with pictures, the end of the list told and the record kept, zoom steps from real
// size, load, save and delete with their questions and rights; the viewer refusing a list
// without pictures; and the printed page: one page per picture, on the paper and in the layout
// asked for, read back from the PDF.
#include "documents/VerImagenes.h"
#include "documents/VerImagenesPrintDlg.h"
#include "documents/VerImagenesQRep.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "platform/report/Informe.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/GrabadorAvisos.h"

#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Encodes a one-colour picture straight into r through the buffer, so the tests hold the exact
// bytes they store and can later compare them with what the database or a saved file gives back.
QByteArray Jpeg(int Ancho, int Alto, QColor Color) {
    QImage i(Ancho, Alto, QImage::Format_RGB32);
    i.fill(Color);
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    w.write(i);
    return r;
}

// pdfinfo's lines of interest: "Pages:" and "Page size:".
QString Info_Pdf(const QString& Fichero) {
    // A pdfinfo that can't start or runs past 30 seconds gives an empty string, which makes the
    // caller's checks on the text fail.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {Fichero});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

// Each test builds its own viewer over the shared query and source. The query depends on the
// database and the source on the query, so they are created in that order and released in reverse.
class tst_VerImagenes : public QObject {
    Q_OBJECT
    std::unique_ptr<tBdPrueba> m_bd;
    std::unique_ptr<tQuery> m_q;
    std::unique_ptr<tFuenteDatos> m_fuente;
    // One folder serves the whole run and is not emptied between tests, so files are kept apart by
    // name.
    QTemporaryDir m_dir;
    // The expected numbers elsewhere come from these sizes: 200 x 100 gives 300 x 150 at 150 % and
    // the 2:1 shape on the printed page. Change them together.
    const QByteArray m_uno = Jpeg(200, 100, Qt::red), m_tres = Jpeg(50, 80, Qt::blue);

    // Opens a viewer on the current record of m_q. The fixed 800 x 600 window keeps the panel
    // narrower than a 1000 pixel wide zoomed picture, which the moving test needs.
    std::unique_ptr<TFormVerImagenes> Visor(bool Modificar = true) {
        auto v = std::make_unique<TFormVerImagenes>(m_fuente.get(), QStringLiteral("[Books: %s]"),
                                                    QStringLiteral("sTitulo"), QStringLiteral("Imagen"),
                                                    QStringLiteral("head"), QStringLiteral("foot"), Modificar);
        // The hook keeps a plain pointer to the viewer. Once that viewer is destroyed the query
        // must not scroll until another call replaces the hook or cleanup() clears it.
        m_q->AfterScroll = [p = v.get()](tDataset&) { p->Mostrar_Registro(); };
        v->resize(800, 600);
        v->show();
        return v;
    }
    // Reads the picture through a query of its own, so the answer is what the table holds and not
    // what m_q has in its buffer.
    QVariant Guardado(int Id) {
        tQuery q(m_bd->Bd(), QStringLiteral("QryComprobar"));
        q.SQL = {QStringLiteral("select Imagen from BdFotos where Id = %1").arg(Id)};
        q.Open();
        return q.FieldByName(QStringLiteral("Imagen")).Value();
    }

   private Q_SLOTS:
    // Sends Qt's standard writable locations to test folders, so settings kept there don't mix
    // with the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before every test and every data row, so a picture loaded or deleted by one is never
    // seen by the next.
    void init() {
        m_bd = std::make_unique<tBdPrueba>(QStringLiteral("sqlite"));
        tQuery c(m_bd->Bd(), QStringLiteral("QryCrear"));
        c.SQL = {QStringLiteral("create table BdFotos (Id integer primary key, sTitulo text, Imagen blob)")};
        c.ExecSQL();
        c.SQL = {QStringLiteral("insert into BdFotos values (?, ?, ?)")};
        c.ExecSQL({1, QStringLiteral("One"), m_uno});
        // The empty QVariant stores a null picture. This record sits between the two with
        // pictures, so browsing has a gap to jump.
        c.ExecSQL({2, QStringLiteral("Two"), QVariant()});
        c.ExecSQL({3, QStringLiteral("Three"), m_tres});
        m_q = std::make_unique<tQuery>(m_bd->Bd(), QStringLiteral("QryFotos"));
        // The order is fixed because the tests count on moving through Ids 1, 2, 3.
        m_q->SQL = {QStringLiteral("select * from BdFotos"), QStringLiteral("order by Id")};
        m_q->RequestLive = true;
        m_q->Open();
        m_fuente = std::make_unique<tFuenteDatos>();
        m_fuente->SetDataSet(m_q.get());
        // Opciones is global and outlives a test. Turning both options off here stops the 1 set by
        // recordar() from reaching later tests.
        Opciones.fRecordarParametros = 0;
        Opciones.fRecordarPosiciones = 0;
    }
    // The test's viewer is already gone here. Both callbacks are dropped first, since they refer
    // to objects local to the test, and then source, query and database go, each before what it
    // depends on.
    void cleanup() {
        Dialogo_Abrir_Imagen = nullptr;
        if (m_q) m_q->AfterScroll = nullptr;
        m_fuente.reset();
        m_q.reset();
        m_bd.reset();
    }

    void navegar() {
        auto v = Visor();
        // The %s of the title given in Visor() is filled from sTitulo of the current record.
        QCOMPARE(v->windowTitle(), QStringLiteral("Image Viewer: [Books: One]"));
        QCOMPARE(v->Imagen->Imagen().size(), QSize(200, 100));
        QCOMPARE(v->PnlTamano->text(), QStringLiteral("%1 bytes").arg(m_uno.size()));
        QCOMPARE(v->PnlFormato->text(), QStringLiteral("200 x 100 16M"));
        v->AccImgSiguiente->trigger();  // past the record without a picture
        QCOMPARE(m_q->FieldByName(QStringLiteral("Id")).AsInteger(), 3);
        QCOMPARE(v->windowTitle(), QStringLiteral("Image Viewer: [Books: Three]"));
        v->AccImgSiguiente->trigger();  // none after: stays, and says so
        QCOMPARE(m_q->FieldByName(QStringLiteral("Id")).AsInteger(), 3);
        QCOMPARE(v->PnlFormato->text(), QStringLiteral("There are no subsequent records with images"));
        v->AccImgAnterior->trigger();
        QCOMPARE(m_q->FieldByName(QStringLiteral("Id")).AsInteger(), 1);
        // The navigator steps through every record, the empty one too.
        m_q->Next();
        QVERIFY(v->Imagen->Vacia());
        QVERIFY(v->PnlTamano->text().isEmpty());
        QVERIFY(!v->AccSalvarImagen->isEnabled());
        QVERIFY(!v->AccBorrarImagen->isEnabled());
        // Loading needs only the right to modify, while saving and deleting also need a picture in
        // the record.
        QVERIFY(v->AccCargarImagen->isEnabled());
    }

    // From real size zoom in starts at 150 %, zoom out at 70 %; removing the zoom goes back.
    void zoom_data() {
        QTest::addColumn<bool>("aumentar");
        QTest::addColumn<int>("veces");
        QTest::addColumn<QString>("porcentaje");
        QTest::addColumn<QSize>("tamano");
        QTest::newRow("in") << true << 1 << "150 %" << QSize(300, 150);
        QTest::newRow("in twice") << true << 2 << "200 %" << QSize(400, 200);
        QTest::newRow("out") << false << 1 << "70 %" << QSize(140, 70);
        // Thirty presses are more than there are steps down, so the zoom must stop at 5 %: 200 x
        // 100 becomes 10 x 5.
        QTest::newRow("out to the end") << false << 30 << "5 %" << QSize(10, 5);
    }
    void zoom() {
        QFETCH(bool, aumentar);
        QFETCH(int, veces);
        QFETCH(QString, porcentaje);
        QFETCH(QSize, tamano);
        auto v = Visor();
        // Starts from 100 %, since the first step depends on the percentage shown at that moment
        // and a fitted picture would give another result.
        v->AccTamanoReal->trigger();
        for (int i = 0; i < veces; ++i) QTest::keyClicks(v.get(), aumentar ? QStringLiteral("+") : QStringLiteral("-"));
        QCOMPARE(v->PnlZoom->text(), porcentaje);
        QCOMPARE(v->Imagen->size(), tamano);
        v->AccEliminarZoom->trigger();
        QVERIFY(v->PnlZoom->text().isEmpty());
        QCOMPARE(v->Nivel(), 0);
    }
    // Level 0 means no zoom step is chosen, so the next one is found from the percentage shown: 42
    // lies between 30 (level 6) and 50 (level 7). Levels 1 and 18 are the ends of the scale.
    void niveles_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<bool>("aumentar");
        QTest::addColumn<int>("esperado");
        QTest::newRow("fitted 42 % in") << 0 << 42 << true << 7;   // 50 %
        QTest::newRow("fitted 42 % out") << 0 << 42 << false << 6;  // 30 %
        QTest::newRow("top stays") << 18 << 0 << true << 18;
        QTest::newRow("bottom stays") << 1 << 0 << false << 1;
        // 20000 % is above the largest step, so zooming in settles on the last level instead of
        // running past it.
        QTest::newRow("beyond the largest") << 0 << 20000 << true << 18;
    }
    void niveles() {
        QFETCH(int, nivel);
        QFETCH(int, porcentaje);
        QFETCH(bool, aumentar);
        QFETCH(int, esperado);
        QCOMPARE(Nivel_Zoom(nivel, porcentaje, aumentar), esperado);
    }

    // A zoomed picture larger than the panel moves, but never uncovers its far side.
    void mover() {
        auto v = Visor();
        for (int i = 0; i < 4; ++i) QTest::keyClicks(v.get(), QStringLiteral("+"));  // 500 %: 1000 x 500
        const QSize panel = v->PnlImagen->size();
        // Moving right would open a gap at the left side, so x is held at 0.
        v->Mover_Imagen(QPoint(50, 50));
        QCOMPARE(v->Imagen->x(), 0);
        v->Mover_Imagen(QPoint(-5000, 0));
        // The furthest left is where the right edges meet. With a panel 780 wide, for example,
        // that is 780 - 1000 = -220, however large the movement asked for.
        QCOMPARE(v->Imagen->x(), panel.width() - v->Imagen->width());
    }

    void cargar_salvar_borrar() {
        auto v = Visor();
        m_q->Next();  // the record without a picture
        const QString f = m_dir.filePath(QStringLiteral("new.jpg"));
        const QByteArray nueva = Jpeg(30, 20, Qt::green);
        {
            // The inner block closes the file, so its bytes are on disk before the viewer reads
            // it.
            QFile s(f);
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write(nueva);
        }
        // The recorder collects the messages and answers yes. Loading into the empty record asks
        // nothing, so this answer is still there for the delete question.
        tGrabadorAvisos avisos({true});
        // Stands in for the file dialog, which would otherwise wait for a person. It holds f by
        // reference, so cleanup() must drop it.
        Dialogo_Abrir_Imagen = [&](QWidget*, const QString&, const QString&, const QString&) { return f; };
        v->AccCargarImagen->trigger();
        // The field holds the file's own bytes, not a picture encoded again, and the saved copy
        // below must match them too.
        QCOMPARE(Guardado(2).toByteArray(), nueva);
        QCOMPARE(v->Imagen->Imagen().size(), QSize(30, 20));
        QVERIFY(avisos.Avisos.isEmpty());  // no question on a record without a picture

        const QString salida = m_dir.filePath(QStringLiteral("out.jpg"));
        v->Salvar_Fichero(salida);
        QFile g(salida);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QCOMPARE(g.readAll(), nueva);

        v->AccBorrarImagen->trigger();
        QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to delete the image from current record?")), 1);
        // Deleting leaves a null in the field, the same state as a record that never had a
        // picture.
        QVERIFY(Guardado(2).isNull());
        QVERIFY(v->Imagen->Vacia());
    }

    // A damaged file is refused with a message; the record keeps its picture.
    void cargar_danado() {
        auto v = Visor();
        const QString f = m_dir.filePath(QStringLiteral("cut.jpg"));
        {
            QFile s(f);
            QVERIFY(s.open(QIODevice::WriteOnly));
            // The first 900 bytes begin like a proper JPEG but the picture data stops short, so
            // the damage shows only on decoding.
            s.write(Jpeg(400, 300, Qt::yellow).left(900));
        }
        tGrabadorAvisos avisos({true});  // yes, replace the picture
        Dialogo_Abrir_Imagen = [&](QWidget*, const QString&, const QString&, const QString&) { return f; };
        v->AccCargarImagen->trigger();
        QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to load a new image from disk into current record?")), 1);
        // Two messages in all: the question answered with yes and then the refusal.
        QCOMPARE(avisos.Avisos.size(), 2);
        QCOMPARE(Guardado(1).toByteArray(), m_uno);
        // The refused load must not leave the record in edit state.
        QCOMPARE(m_q->State(), dsBrowse);
    }

    // Without the modify right the picture is still shown, saved and printed.
    void sin_modificar() {
        auto v = Visor(false);
        QVERIFY(!v->AccCargarImagen->isEnabled());
        QVERIFY(!v->AccBorrarImagen->isEnabled());
        QVERIFY(v->AccSalvarImagen->isEnabled());
        QVERIFY(v->AccImprimir->isEnabled());
        QVERIFY(!v->Imagen->Vacia());
    }

    // Two ways of having no picture field, a name the table lacks and no source at all, end in the
    // same message and open no viewer.
    void sin_campo_imagen() {
        tGrabadorAvisos avisos;
        Ver_Imagenes(m_fuente.get(), QStringLiteral("%s"), QStringLiteral("sTitulo"), QStringLiteral("Foto"),
                     QString(), QString(), true);
        Ver_Imagenes(nullptr, QStringLiteral("%s"), QStringLiteral("sTitulo"), QStringLiteral("Imagen"), QString(),
                     QString(), true);
        QCOMPARE(avisos.Cuantos(QStringLiteral("Current database does not contain an image field")), 2);
        QVERIFY(!Visor_Imagenes_Abierto());
    }

    // With the option to remember basic parameters the next viewer opens in the last size mode,
    // and the print dialog with the last choices.
    void recordar() {
        Opciones.fRecordarParametros = 1;
        {
            auto v = Visor();
            v->AccAjustarAspectRatio->trigger();
            // The first viewer is closed and destroyed before the second is built, so the size
            // mode can only come from what was remembered.
            v->close();
        }
        auto v = Visor();
        QVERIFY(v->AccAjustarAspectRatio->isChecked());
        QCOMPARE(v->Modo_Tamano(), 2);
        tAjustesImpresionImagen a;
        a.Guardado = true;
        a.Papel = 11;
        a.Orientacion = 1;
        a.Tamano = tiReal;
        a.Solo_Imagen = true;
        // The choices are stored directly, without a dialog, so the one built next can only have
        // read them from there.
        Guardar_Ajustes_Impresion_Imagen(a);
        TFormVerImagenesPrintDlg d(Decodificar_Imagen(m_uno), QStringLiteral("   "), QString(), QString());
        QCOMPARE(d.windowTitle(), QStringLiteral("Imprimir imagen"));  // a blank title adds nothing
        d.show();
        // Nothing has been touched in the dialog, so these options are the stored ones: paper 11
        // and orientation 1, which comes back as landscape.
        const tOpcionesImagenImpresa o = d.Opciones_Elegidas();
        QCOMPARE(o.Papel, 11);
        QVERIFY(o.Apaisado);
        QCOMPARE(o.Tamano, int(tiReal));
        QVERIFY(o.Solo_Imagen);
        // No printer here: the preview (and its PDF) still works, printing waits for a printer.
        QVERIFY(d.BtnVisualizar->isEnabled());
        // Compared with the printer list rather than with a fixed value, so the test holds on
        // machines with or without printers.
        QCOMPARE(d.BtnImprimir->isEnabled(), d.cbImpresora->count() > 0);
    }

    // ---- The printed page.
    void pagina_data() {
        QTest::addColumn<int>("papel");
        QTest::addColumn<bool>("apaisado");
        QTest::addColumn<int>("tamano");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<QString>("tamano_pdf");
        QTest::newRow("A4 portrait, proportional") << PAPEL_A4 << false << int(tiProporcional) << false << "(A4)";
        QTest::newRow("A5 landscape, real size") << 11 << true << int(tiReal) << false << "(A5)";
        QTest::newRow("Letter, stretched, picture only") << 1 << false << int(tiAjustada) << true << "(letter)";
    }
    void pagina() {
        QFETCH(int, papel);
        QFETCH(bool, apaisado);
        QFETCH(int, tamano);
        QFETCH(bool, solo);
        QFETCH(QString, tamano_pdf);
        const QImage imagen = Decodificar_Imagen(m_uno);
        tOpcionesImagenImpresa o;
        o.Papel = papel;
        o.Apaisado = apaisado;
        o.Tamano = tamano;
        o.Solo_Imagen = solo;
        auto informe = Informe_Imagen(imagen, o, QStringLiteral("One"), QStringLiteral("head"), QStringLiteral("foot"));
        // The pages have to be generated before they can be counted or read.
        informe->Generar_Todo();
        QCOMPARE(informe->Paginas(), 1);
        auto p = informe->Pagina(0);
        QCOMPARE(p->Ancho > p->Alto, apaisado);
        QRect foto;
        QStringList textos;
        // Sorts the page's elements into the picture's rectangle and the texts, which is all the
        // layout checks below need.
        for (const tElementoInforme& e : p->Elementos) {
            if (e.Tipo == tTipoElemento::Imagen) foto = e.Rect;
            if (e.Tipo == tTipoElemento::Texto) textos << e.Texto;
        }
        QVERIFY(!foto.isEmpty());
        QVERIFY(QRect(0, 0, p->Ancho, p->Alto).contains(foto));
        // With the picture alone asked for, both the heading and the title line must be gone;
        // otherwise both must be there.
        QCOMPARE(textos.contains(QStringLiteral("head")), !solo);
        QCOMPARE(textos.contains(QStringLiteral("Image: One")), !solo);
        // Page units are tenths of a millimetre, so 200 is 20 mm for the two side margins
        // together. An A4 sheet 2100 wide leaves 1900.
        const int ancho_util = p->Ancho - 200;
        if (tamano == tiReal) {
            // Real size takes 96 pixels to the inch, and an inch is 254 units: 200 * 254 / 96 =
            // 529.17, rounded to 529.
            QCOMPARE(foto.width(), int(std::lround(200 * 254.0 / 96)));
            QVERIFY(qAbs(foto.center().x() - p->Ancho / 2) <= 2);  // centred across
        } else if (tamano == tiAjustada) {
            QCOMPARE(foto.width(), ancho_util);
            QCOMPARE(foto.height(), p->Alto - 200);  // the whole height between the margins
        } else {
            QCOMPARE(foto.width(), ancho_util);
            // Half the width is the height of a 2:1 picture, 950 for a width of 1900. The 2 units
            // allow for rounding.
            QVERIFY(qAbs(foto.height() - ancho_util / 2) <= 2);  // 2:1 kept
        }
        // Skips only the PDF part; the layout checks above have already run.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) QSKIP("pdfinfo is not installed");
        const QString pdf = m_dir.filePath(QStringLiteral("page.pdf"));
        informe->Guardar_Pdf(pdf);
        const QString info = Info_Pdf(pdf);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        QVERIFY2(info.contains(tamano_pdf), qPrintable(info));
    }
};

QTEST_MAIN(tst_VerImagenes)
#include "tst_VerImagenes.moc"
