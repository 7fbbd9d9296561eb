// The picture commands of the list windows on a copy of the generated data: which commands the
// pop-up menu offers by records, picture and rights (viewing needs no right); adding a picture
// to a canned list's record through its live twin (a JPEG stored unchanged, a PNG as JPEG at
// its own size, damaged or hostile files refused with a message and the old picture kept);
// deleting after the question; the page marks and the rule that opens the first page with data.
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/DatosPrueba.h"
#include "tests/common/GrabadorAvisos.h"

#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <zlib.h>

namespace {
// A list window whose information page shows the record's picture, as the catalogue windows'.
class tListaConImagen : public tFormMdi {
   public:
    // The picture control gets its object name and size before Preparar_Lista() runs, so the list
    // is prepared with the control already in place.
    tListaConImagen() : tFormMdi(nullptr, 1, 0, false) {
        Imagen = new tImagen(this);
        Imagen->setObjectName(QStringLiteral("Imagen"));
        Imagen->setFixedSize(60, 40);  // far smaller than the pictures: nothing may be cut to it
        auto* l = new QVBoxLayout(this);
        l->addWidget(Imagen);
        Preparar_Lista();
    }
    // Child of the window, which deletes it.
    tImagen* Imagen;
};

// Encodes in memory and does not check the writer, so an unsupported format would yield an
// unusable array rather than an error. The quality of 90 affects JPEG pixels; PNG stays lossless.
QByteArray Bytes(const QImage& I, const char* Formato) {
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, Formato);
    w.setQuality(90);
    w.write(I);
    return r;
}
QImage Dibujo(int Ancho, int Alto) {
    QImage i(Ancho, Alto, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before use.
    i.fill(QColor(30, 120, 200));
    return i;
}
}  // namespace

// Lets the struct travel through the QVariant-based test table; it has to come before the first
// addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(tAccionesImagen)

class tst_ComunImagenes : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // Exists only between init() and cleanup(); Libros() dereferences it without a check.
    std::unique_ptr<TFormModuloDatos> m_modulo;
    std::unique_ptr<QWidget> m_dueno;
    // Owned by m_dueno, so it must not be used after cleanup() resets that widget.
    tComandosImagen* m_comandos = nullptr;
    // Id of the record under test, used to find it again after Libros is closed and reopened.
    qint64 m_id = 0;
    // A small valid JPEG that serves as the picture the record already had.
    QByteArray m_anterior;

    tQuery& Libros() { return *m_modulo->QryLibros; }
    // Reads the column with a query of its own, so the result shows what is stored in the table
    // and not the row that Libros may still be holding.
    QVariant Guardado() {
        tQuery q(*Libros().Database(), QStringLiteral("QryComprobar"));
        q.SQL = QStringList{QStringLiteral("select Imagen from BdLibros where Id = %1").arg(m_id)};
        q.Open();
        return q.FieldByName(QStringLiteral("Imagen")).Value();
    }
    // Sets the record's picture through the live query and then refreshes the canned list; a null
    // QVariant removes it. A QVERIFY that fails in here leaves only this helper, and the calling
    // test carries on.
    void Poner_Imagen(const QVariant& Valor) {
        tQuery& v = *m_modulo->QryLibrosVivo;
        // The live query gets its SQL before it is opened, and it is closed again afterwards
        // because anadir() expects to find it inactive.
        m_modulo->Asignar_Sql_Vivo(1, TFormModuloDatos::meEditar, v);
        v.Open();
        QVERIFY(v.Locate(QStringLiteral("Id"), {m_id}));
        v.Edit();
        v.FieldByName(QStringLiteral("Imagen")).SetValue(Valor);
        v.Post();
        v.Close();
        // An open canned result would go on showing the old value. Reopening loses the position,
        // hence the Locate that follows.
        Libros().Close();
        Libros().Open();
        QVERIFY(Libros().Locate(QStringLiteral("Id"), {m_id}));
    }
    // The file object is destroyed on return, which flushes and closes it before anyone opens the
    // returned path. The file disappears with the program folder in cleanup().
    QString Fichero(const QString& Nombre, const QByteArray& Datos) {
        const QString f = m_programa->filePath(Nombre);
        QFile s(f);
        s.open(QIODevice::WriteOnly);
        s.write(Datos);
        return f;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // A skip in initTestCase() skips all the tests of the class, not just one.
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        // Without a viewer or print dialog registered the commands that need them stay off.
        tComandosImagen::Ver_Imagenes = [](tFuenteDatos*, const QString&, const QString&, const QString&,
                                           const QString&, const QString&, bool) {};
        // These hooks are static and shared by all command objects. Empty functions are enough,
        // since the tests only need them to be registered.
        tComandosImagen::Imprimir_Imagen = [](const QImage&, const QString&, const QString&, const QString&) {};
    }
    void init() {
        // A new copy for every test row, so pictures written or deleted in one never reach the
        // next.
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        FormMdiActivo = nullptr;
        m_modulo = std::make_unique<TFormModuloDatos>();
        m_dueno = std::make_unique<QWidget>();
        m_comandos = new tComandosImagen(m_dueno.get());
        Libros().Open();
        QVERIFY(!Libros().IsEmpty());
        Libros().First();
        m_id = Libros().FieldByName(QStringLiteral("Id")).AsInteger();
        m_anterior = Bytes(Dibujo(10, 10), "jpeg");
    }
    void cleanup() {
        // The function installed by anadir() captures local variables by reference, so it must not
        // outlive that test. This runs even when the test failed.
        Dialogo_Abrir_Imagen = nullptr;
        // Released in order of dependence: the commands first, then the data module they work on,
        // and last the folder with the files the module has open.
        m_dueno.reset();
        m_modulo.reset();
        m_programa.reset();
        // The test's list window is already destroyed here, so it must have withdrawn itself as
        // the active window; a leftover pointer would dangle.
        QCOMPARE(FormMdiActivo, nullptr);
    }

    // ---- What the pop-up menu offers.
    void acciones_data() {
        QTest::addColumn<bool>("registros");
        QTest::addColumn<bool>("imagen");
        QTest::addColumn<bool>("multiusuario");
        QTest::addColumn<bool>("conectado");
        QTest::addColumn<int>("derechos");
        QTest::addColumn<tAccionesImagen>("esperado");
        // Arguments in order: view, add, delete, print.
        auto a = [](bool v, bool n, bool d, bool i) {
            tAccionesImagen r;
            r.Ver = v;
            r.Anadir = n;
            r.Eliminar = d;
            r.Imprimir = i;
            return r;
        };
        const int todos = drModificar | drImprimir | drCrear | drEliminar;
        QTest::newRow("no records") << false << false << false << false << 0 << a(false, false, false, false);
        // Viewing depends only on there being a record, even one without a picture. Adding needs
        // the picture to be missing; deleting and printing need it to be there.
        QTest::newRow("single-user, no picture") << true << false << false << false << 0 << a(true, true, false, false);
        // Single-user mode ignores the connection and the rights: both are off here and the
        // commands are still offered.
        QTest::newRow("single-user, picture") << true << true << false << false << 0 << a(true, false, true, true);
        QTest::newRow("server, all rights") << true << true << true << true << todos << a(true, false, true, true);
        QTest::newRow("server, no right: view only") << true << true << true << true << 0 << a(true, false, false, false);
        QTest::newRow("server, print only") << true << true << true << true << int(drImprimir)
                                            << a(true, false, false, true);
        QTest::newRow("server, modify, no picture") << true << false << true << true << int(drModificar)
                                                    << a(true, true, false, false);
        // A lost connection cancels even a full set of rights, and only viewing remains.
        QTest::newRow("server connection lost") << true << true << true << false << todos
                                                << a(true, false, false, false);
    }
    void acciones() {
        QFETCH(bool, registros);
        QFETCH(bool, imagen);
        QFETCH(bool, multiusuario);
        QFETCH(bool, conectado);
        QFETCH(int, derechos);
        QFETCH(tAccionesImagen, esperado);
        QCOMPARE(Acciones_Imagen(registros, imagen, multiusuario, conectado, quint8(derechos)), esperado);
    }

    // ---- Adding a picture from the list window.
    void anadir_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QSize>("tamano");
        const QByteArray jpeg = Bytes(Dibujo(640, 480), "jpeg");
        QTest::newRow("jpeg, stored unchanged") << "photo.jpg" << jpeg << true << QSize(640, 480);
        QTest::newRow("png, stored as jpeg at its own size") << "drawing.png" << Bytes(Dibujo(300, 500), "png") << true
                                                             << QSize(300, 500);
        // The first half still starts like a JPEG, so checking the signature is not enough; the
        // refusal has to come from decoding.
        QTest::newRow("jpeg cut short") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << false << QSize();
        // Begins as a valid 4 x 4 PNG. After the 8-byte signature come the header chunk's length
        // and type, 4 bytes each, so width starts at offset 16 and height at 20.
        QByteArray enorme = Bytes(Dibujo(4, 4), "png");
        // The header's width and height say 60000 x 60000 (checksum mended so the header looks sound).
        enorme.replace(16, 8, QByteArray::fromHex("0000ea600000ea60"));
        // A PNG chunk's checksum covers its type and data: 4 + 13 = 17 bytes from offset 12, which
        // puts the stored checksum at 12 + 17 = 29.
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(enorme.constData() + 12), 17));
        // PNG stores numbers with the high byte first, whatever the machine's own order.
        enorme[29] = char(crc >> 24);
        enorme[30] = char(crc >> 16);
        enorme[31] = char(crc >> 8);
        enorme[32] = char(crc);
        // At 4 bytes a pixel, 60000 x 60000 would need 14.4 GB, so the declared size has to be
        // refused before memory is reserved for it.
        QTest::newRow("png declaring a huge size") << "huge.png" << enorme << false << QSize();
        // The extension says JPEG but the content does not: the file is judged by its bytes.
        QTest::newRow("random file") << "notes.jpg" << QByteArray("just some text, no picture at all", 33) << false
                                     << QSize();
    }
    void anadir() {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, datos);
        QFETCH(bool, aceptado);
        QFETCH(QSize, tamano);
        Poner_Imagen(QVariant());
        if (!aceptado) Poner_Imagen(m_anterior);  // a record that has a picture keeps it
        const QString f = Fichero(nombre, datos);
        // Takes the place of the file dialog and returns the prepared path at once. cleanup()
        // removes it.
        Dialogo_Abrir_Imagen = [&](QWidget*, const QString&, const QString&, const QString&) { return f; };
        // The window is never handed to m_comandos, yet its picture control must show the new
        // image afterwards.
        tListaConImagen lista;
        lista.show();
        // Must be alive before Anadir() runs, so that the refusal message is recorded.
        tGrabadorAvisos avisos;
        QVERIFY(!Libros().RequestLive);  // a canned result: the command must go through the twin
        // The command of a record with a picture is off; it is run as the program would on a
        // record without one, so the refusal comes from the file, not from the menu.
        const bool cambiado = m_comandos->Anadir();
        QCOMPARE(cambiado, aceptado);
        if (aceptado) {
            const QByteArray g = Guardado().toByteArray();
            QVERIFY(Es_Jpeg(g));
            // A JPEG must come back byte for byte, as encoding it again would lose quality. The
            // PNG necessarily differs, because it was converted.
            if (nombre.endsWith(QLatin1String(".jpg"))) QCOMPARE(g, datos);
            else QVERIFY(g != datos);
            QCOMPARE(Decodificar_Imagen(g).size(), tamano);
            // The write goes through the twin, so this checks that the command also refreshed the
            // list's own canned row.
            QCOMPARE(Libros().FieldByName(QStringLiteral("Imagen")).Value().toByteArray(), g);
            QCOMPARE(lista.Imagen->Imagen().size(), tamano);
            QVERIFY(avisos.Avisos.isEmpty());
        } else {
            QCOMPARE(Guardado().toByteArray(), m_anterior);
            QCOMPARE(avisos.Avisos.size(), 1);
            QVERIFY2(avisos.Textos.first().contains(QStringLiteral("Error reading a picture")), qPrintable(avisos.Textos.first()));
        }
        // Holds for accepted and refused files alike: no edit is left pending and the twin is
        // closed again.
        QCOMPARE(Libros().State(), dsBrowse);
        QVERIFY(!m_modulo->QryLibrosVivo->Active());
        lista.close();
    }

    // The menu of a real list window follows the record's picture.
    void menu_en_ventana() {
        Poner_Imagen(QVariant());
        tListaConImagen lista;
        lista.show();
        QCOMPARE(lista.Imagen->contextMenuPolicy(), Qt::CustomContextMenu);
        // The signal is emitted by hand because opening the menu would wait for a user; its
        // handler works out which commands are enabled.
        Q_EMIT m_comandos->MenuImagen->aboutToShow();
        QVERIFY(m_comandos->AccVerImagen->isEnabled());
        QVERIFY(m_comandos->AccNuevaImagen->isEnabled());
        QVERIFY(!m_comandos->AccEliminarImagen->isEnabled());
        QVERIFY(!m_comandos->AccImprimirImagen->isEnabled());
        lista.close();
        Poner_Imagen(m_anterior);
        lista.show();
        // The enabled commands are worked out anew at each opening: with a picture stored, adding
        // goes off and deleting and printing come on.
        Q_EMIT m_comandos->MenuImagen->aboutToShow();
        QVERIFY(!m_comandos->AccNuevaImagen->isEnabled());
        QVERIFY(m_comandos->AccEliminarImagen->isEnabled());
        QVERIFY(m_comandos->AccImprimirImagen->isEnabled());
        lista.close();
    }

    void eliminar_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void eliminar() {
        QFETCH(bool, si);
        Poner_Imagen(m_anterior);
        tListaConImagen lista;
        lista.show();
        Mostrar_Imagen_Registro(&Libros(), lista.Imagen, nullptr, true);  // as the list shows its record
        // Makes sure the control starts with a picture, otherwise finding it empty later would
        // prove nothing.
        QVERIFY(!lista.Imagen->Vacia());
        // The list holds the answers to give, here one yes or no for the single question.
        tGrabadorAvisos avisos({si});
        // Brings the commands up to date with the record first, since an explicitly disabled
        // QAction ignores trigger().
        m_comandos->Habilitar_Acciones();
        m_comandos->AccEliminarImagen->trigger();
        QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to delete the image from current record?")), 1);
        // Table, list row and control must agree: all three empty after a yes, all three unchanged
        // after a no.
        QCOMPARE(Guardado().isNull(), si);
        QCOMPARE(Libros().FieldByName(QStringLiteral("Imagen")).IsNull(), si);
        QCOMPARE(lista.Imagen->Vacia(), si);
        lista.close();
    }

    // A picture in the field that does not decode shows nothing (not the last record's picture).
    void mostrar_danada() {
        tImagen control;
        QLabel etiqueta;
        Poner_Imagen(m_anterior);
        Mostrar_Imagen_Registro(&Libros(), &control, &etiqueta, true);
        QVERIFY(!control.Vacia());
        QCOMPARE(control.toolTip(), QStringLiteral("Image (%1 bytes)").arg(m_anterior.size()));
        // Forty bytes are too few to decode, but the field is not null. The control must be
        // emptied while the label still reports the stored size.
        Poner_Imagen(m_anterior.left(40));
        Mostrar_Imagen_Registro(&Libros(), &control, &etiqueta, true);
        QVERIFY(control.Vacia());
        QCOMPARE(etiqueta.text(), QStringLiteral("Image size: 40 bytes"));
    }

    // ---- Page marks.
    void marcas_data() {
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("marca");
        QTest::newRow("text") << "tsNotas" << "mNotas" << QVariant(QStringLiteral("a note")) << 1;
        QTest::newRow("null text") << "tsNotas" << "mNotas" << QVariant() << 0;
        // A zero counts as no data, just like a null. The result is 1 for a mark, 0 for none and
        // -1 when the query lacks the field.
        QTest::newRow("number 0") << "tsDatos" << "nNumero" << QVariant(0) << 0;
        QTest::newRow("number 7") << "tsDatos" << "nNumero" << QVariant(7) << 1;
        QTest::newRow("absent field: left alone") << "tsOtra" << "mNoEsta" << QVariant() << -1;
        // The page name is matched without regard to case, and for this page the field's text does
        // not count: "x" would earn a mark elsewhere.
        QTest::newRow("spreadsheet page, no sheet") << "TSHOJACALC" << "mNotas" << QVariant(QStringLiteral("x")) << 0;
    }
    void marcas() {
        QFETCH(QString, pagina);
        QFETCH(QString, campo);
        QFETCH(QVariant, valor);
        QFETCH(int, marca);
        // A small database of its own lets each row choose the field values freely, independent of
        // the generated data.
        tBdPrueba bd(QStringLiteral("sqlite"));
        tQuery q(bd.Bd(), QStringLiteral("QryMarcas"));
        q.SQL = {QStringLiteral("create table T (Id integer primary key, mNotas text, nNumero integer)")};
        q.ExecSQL();
        q.SQL = {QStringLiteral("insert into T values (1, ?, ?)")};
        // The value goes only into the column the row names and the other stays null. For the
        // absent field both are null.
        q.ExecSQL({campo == QLatin1String("mNotas") ? valor : QVariant(),
                   campo == QLatin1String("nNumero") ? valor : QVariant()});
        q.SQL = {QStringLiteral("select * from T")};
        q.Open();
        QCOMPARE(Marca_Pestana(&q, pagina, campo), marca);
        QTabWidget paginas;
        auto* p = new QWidget;
        p->setObjectName(pagina);
        paginas.addTab(p, QStringLiteral("page"));
        Marcar_Pestana_Datos(&q, &paginas, p, campo);
        // The tab is new and unmarked, so both 0 and -1 leave it without a mark; the icon checked
        // next is the mark itself.
        QCOMPARE(Pestana_Marcada(&paginas, 0), marca == 1);
        QCOMPARE(paginas.tabIcon(0).isNull(), marca != 1);
    }

    void primera_con_datos_data() {
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QVector<bool>>("marcadas");
        QTest::addColumn<int>("activa");
        QTest::addColumn<int>("esperada");
        const QStringList n = {"tsInfo", "tsDescripcion", "tsNotas", "tsDocRtf", "tsHojaCalc", "tsImagen", "tsHistorial"};
        // An active data page without a mark gives way to the first marked one in a fixed order of
        // preference: notes at 2 wins over the picture at 5.
        QTest::newRow("no description, notes") << n << QVector<bool>{false, false, true, false, false, true, false} << 1 << 2;
        QTest::newRow("active has data") << n << QVector<bool>{false, true, true, false, false, false, false} << 1 << 1;
        // The order is not that of the tabs: history at 6 is chosen although the document at 3
        // comes earlier.
        QTest::newRow("history before document") << n << QVector<bool>{false, false, false, true, false, false, true} << 5 << 6;
        QTest::newRow("only the picture") << n << QVector<bool>{false, false, false, false, false, true, false} << 2 << 5;
        // With no mark anywhere the active page stays.
        QTest::newRow("nothing marked") << n << QVector<bool>(7, false) << 2 << 2;
        // The active page tsInfo is not one of the data pages, so it is kept even though the notes
        // are marked.
        QTest::newRow("not a data page") << n << QVector<bool>{false, false, true, false, false, false, false} << 0 << 0;
        QTest::newRow("names without case") << QStringList{"TSNOTAS", "tsimagen"} << QVector<bool>{false, true} << 0 << 1;
    }
    void primera_con_datos() {
        QFETCH(QStringList, nombres);
        QFETCH(QVector<bool>, marcadas);
        QFETCH(int, activa);
        QFETCH(int, esperada);
        QCOMPARE(Pagina_Con_Datos(nombres, marcadas, activa), esperada);
    }
};

QTEST_MAIN(tst_ComunImagenes)
#include "tst_ComunImagenes.moc"
