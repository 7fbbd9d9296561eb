// The book editor on the item editors' frame, on an empty database of each engine: caption,
// accept button and editability by mode; the delete matrix (show the record first, confirm
// deletions, the answer); a copy with the same fields, a new key, no loan and its own
// attachments, also when a same-titled book is posted in the same second; folders reused
// exactly and inserted once; topics narrowed on the combo's own list and a topic of another
// subject cleared; the reading dates check; a record gone between the list and the editor; the
// combos' names read once a run and shown anew once changed; a save's controls (not told of the
// row the dialog closes on, told again when the engine refuses it); and the books list's record
// commands opening the editor.
#include "catalogues/books/EditarLibro.h"
#include "data/RegistrosPrueba.h"
#include "data/EstructuraBd.h"
#include "documents/BotoneraWpTools.h"
#include "shell/UtilCorrector.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBNavigator.h"
#include "shell/Comun.h"
#include "shell/ComunImagenes.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"
#include "tools/CrearBd.h"

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

qint64 Insertar(TFormModuloDatos& m, const QString& Sql, const QVariantList& Valores) {
    m.DbBds->Ejecutar_Sql(Sql, Valores);
    return m.DbBds->Conexion().Valor(QStringLiteral("SELECT MAX(Id) FROM ") + Sql.section(QLatin1Char(' '), 2, 2)).toLongLong();
}

QVariant Valor(TFormModuloDatos& m, const QString& Sql, const QVariantList& Valores = {}) {
    return m.DbBds->Conexion().Valor(Sql, Valores);
}

// The books list as the module window leaves it: ordered by title, on its first book.
void Abrir_Lista(TFormModuloDatos& m) {
    if (m.QryLibros->Active()) m.QryLibros->Close();
    m.QryLibros->SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by sTitulo")};
    m.QryLibros->Open();
}

void Cerrar(TFormEditarLibro* E) {
    tGrabadorAvisos avisos({true});
    E->reject();
}

// Runs the editor for a command while Paso drives the dialog once it is shown; a step that
// failed half-way does not leave the dialog open.
bool Con_Dialogo(TFormEditarLibro& E, int Modo, bool Copiar, std::function<void(TFormEditarLibro*)> Paso) {
    return Con_Dialogo_De<TFormEditarLibro>([&] { return E.Editar_Registro(Modo, Copiar); }, Paso);
}
}  // namespace

class tst_EditarLibro : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void init() {
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
    }

    // Caption, accept button, editability and the navigator by mode.
    void modos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("copia");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("aceptar");
        QTest::addColumn<bool>("editable");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " view")) << m << 0 << false << "View books" << false << false;
            QTest::newRow(qPrintable(m + " edit")) << m << 1 << false << "Edit book" << false << true;
            QTest::newRow(qPrintable(m + " new")) << m << 2 << false << "New book" << false << true;
            // A copy carries its title: it may be accepted at once.
            QTest::newRow(qPrintable(m + " copy")) << m << 2 << true << "Copy book" << true << true;
            QTest::newRow(qPrintable(m + " delete")) << m << 3 << false << "Delete book" << true << false;
        }
    }
    void modos() {
        MODULO(p);
        QFETCH(int, modo);
        QFETCH(bool, copia);
        QFETCH(QString, caption);
        QFETCH(bool, aceptar);
        QFETCH(bool, editable);
        Opciones.fVerDatosBorrado = 1;
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo, pPropiedad) VALUES (?, ?)"), {"Dune", 2});
        Abrir_Lista(m);
        // Checking as you type on, as the program starts it: the document page's text is marked.
        Configurar_Corrector(0, 0);
        struct tSinCorrector {
            ~tSinCorrector() { Liberar_Corrector(); }
        } sin_corrector;
        TFormEditarLibro e;
        bool visto = false;
        Con_Dialogo(e, modo, copia, [&](TFormEditarLibro* d) {
            visto = true;
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(d->BtnAceptar->isEnabled(), aceptar);
            QCOMPARE(!d->edTitulo->isReadOnly(), editable);
            QCOMPARE(d->DbNav->isEnabled(), modo == 0);
            QCOMPARE(d->cbPropiedad->isEnabled(), editable);
            // Clearing a field is a change: its buttons are off whenever the record may not change.
            QCOMPARE(d->findChild<QToolButton*>("BtnLimpiarMateria")->isEnabled(), editable);
            QCOMPARE(d->BtnLimpiarUbicacionLogica->isEnabled(), editable);
            // A list button is offered only while the record may change and its window exists.
            QCOMPARE(d->findChild<QToolButton*>("BtnAutores")->isEnabled(), editable && tFormMdi::Registrado(9));
            // A new book is in my collection; every other run shows the record's ownership.
            QCOMPARE(d->cbPropiedad->currentIndex(), modo == 2 && !copia ? 0 : 1);
            if (editable) QVERIFY(!d->edPrestadoA->isEnabled() || d->edPrestadoA->isReadOnly());
            // The document page's toolbar is built when that page first shows, for the run's mode.
            QVERIFY(!d->Botonera);
            d->PageControl->setCurrentWidget(d->tsDocRtf);
            QVERIFY(d->Botonera);
            QVERIFY(d->Botonera->isVisible());
            QCOMPARE(d->Botonera->WPToolBar->isEnabled(), editable);
            QCOMPARE(d->Botonera->BtnEditar->text(), editable ? QStringLiteral("&Edit with the wordprocessor")
                                                              : QStringLiteral("&View with the wordprocessor"));
            // Looking at the page changes nothing: the record is as it was, OK as it was.
            QCoreApplication::processEvents();
            QCOMPARE(d->BtnAceptar->isEnabled(), aceptar);
            d->PageControl->setCurrentWidget(d->tsDatos);
            Cerrar(d);
        });
        QVERIFY(visto);
        // It goes with the run, and the next run starts without it.
        QVERIFY(!e.Botonera);
        Con_Dialogo(e, 0, false, [&](TFormEditarLibro* d) {
            QVERIFY(!d->Botonera);
            d->PageControl->setCurrentWidget(d->tsDocRtf);
            QVERIFY(d->Botonera);
            QVERIFY(!d->Botonera->WPToolBar->isEnabled());
            Cerrar(d);
        });
        QVERIFY(!e.Botonera);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros")).toInt(), 1);
    }

    // A clear button the record's mode turns off looks off, greyed as the style greys the other
    // disabled buttons, so the user is not offered a button that looks live and does nothing; one
    // in an editable run still clears its field.
    void limpiar_apagado() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        const qint64 historia = Insertar(m, QStringLiteral("INSERT INTO BdMaterias (sNombre) VALUES (?)"), {"History"});
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo, pMateria) VALUES (?, ?)"), {"SPQR", historia});
        Abrir_Lista(m);
        TFormEditarLibro e;
        QImage apagado, encendido;
        // A view run ends as a cancelled one.
        Con_Dialogo(e, 0, false, [&](TFormEditarLibro* d) {
            auto* b = d->findChild<QToolButton*>("BtnLimpiarMateria");
            QVERIFY(b->isVisible());
            QVERIFY(!b->isEnabled());
            apagado = b->grab().toImage();
            Cerrar(d);
        });
        QVERIFY(Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
            auto* b = d->findChild<QToolButton*>("BtnLimpiarMateria");
            QVERIFY(b->isEnabled());
            encendido = b->grab().toImage();
            QCOMPARE(d->luMateria->currentText(), QStringLiteral("History"));
            b->click();
            QVERIFY(d->Dataset()->FieldByName("pMateria").IsNull());
            QVERIFY(d->luMateria->currentText().isEmpty());
            d->BtnAceptarClick();
        }));
        QVERIFY(Valor(m, QStringLiteral("SELECT pMateria FROM BdLibros")).isNull());
        QVERIFY(!apagado.isNull());
        QCOMPARE(apagado.size(), encendido.size());
        // The picture's darkest point against the button's face (its corner): a greyed picture
        // keeps less than half the contrast of the live one, as greyed text does.
        const auto contraste = [](const QImage& i) {
            const int fondo = qGray(i.pixel(0, 0));
            int mas = 0;
            for (int y = 0; y < i.height(); ++y)
                for (int x = 0; x < i.width(); ++x) mas = qMax(mas, qAbs(qGray(i.pixel(x, y)) - fondo));
            return mas;
        };
        QVERIFY2(contraste(apagado) * 2 < contraste(encendido),
                 qPrintable(QStringLiteral("contrast off %1, on %2").arg(contraste(apagado)).arg(contraste(encendido))));
    }

    // Deleting: whether the record is shown first, whether deletions are confirmed, the answer.
    void borrar_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("ver");
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<bool>("borrado");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " silent")) << m << false << false << true << 0 << true;
            QTest::newRow(qPrintable(m + " asked yes")) << m << false << true << true << 1 << true;
            QTest::newRow(qPrintable(m + " asked no")) << m << false << true << false << 1 << false;
            QTest::newRow(qPrintable(m + " shown")) << m << true << false << true << 0 << true;
            QTest::newRow(qPrintable(m + " shown asked no")) << m << true << true << false << 1 << false;
        }
    }
    void borrar() {
        MODULO(p);
        QFETCH(bool, ver);
        QFETCH(bool, confirmar);
        QFETCH(bool, respuesta);
        QFETCH(int, preguntas);
        QFETCH(bool, borrado);
        Opciones.fVerDatosBorrado = ver;
        Opciones.fConfirmarBorrado = confirmar;
        const qint64 id = Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {"Solaris"});
        Insertar(m, QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (?, ?, ?, ?)"),
                 {2, 1, id, QString()});
        Abrir_Lista(m);
        TFormEditarLibro e;
        tGrabadorAvisos avisos({respuesta});
        bool resultado = false;
        if (ver) {
            bool visto = false;
            resultado = Con_Dialogo(e, 3, false, [&](TFormEditarLibro* d) {
                visto = true;
                d->BtnAceptarClick();
                // Declined: the dialog stays for the user to cancel.
                if (d->isVisible()) d->reject();
            });
            QVERIFY(visto);
        } else {
            resultado = e.Editar_Registro(3, false);
        }
        QCOMPARE(resultado, borrado);
        QCOMPARE(avisos.Avisos.size(), preguntas);
        if (preguntas) QVERIFY(avisos.Textos.first().contains("Solaris"));
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros")).toInt(), borrado ? 0 : 1);
        // The attachments go with the record; the list follows without being read again.
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdBlobs")).toInt(), borrado ? 0 : 1);
        QCOMPARE(m.QryLibros->RecordCount(), borrado ? 0 : 1);
    }

    // A copy: the same fields under a new key, the loan cleared, the attachments its own, even
    // with a same-titled book posted by someone else in the same second. A copy of a sample book
    // is the user's record: the removal of the samples keeps it and its attachments.
    void copia_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void copia() {
        MODULO(p);
        const qint64 idioma = Insertar(m, QStringLiteral("INSERT INTO BdIdiomas (sNombre) VALUES (?)"), {"Polish"});
        const qint64 ruta = Insertar(m, QStringLiteral("INSERT INTO BdPaths (sPath) VALUES (?)"), {"/books/"});
        const qint64 origen = Insertar(
            m,
            QStringLiteral("INSERT INTO BdLibros (sTitulo, AnioEdicion, pIdiomaOriginal, pPath, sFichero, fPrestado, "
                           "pPrestamo, VecesPrestado, FechaPrestamo, pPropiedad, fPrueba) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {"Solaris", -44, idioma, ruta, "solaris.pdf", true, 7, 3, QDate(2026, 1, 2), 3, true});
        Insertar(m,
                 QStringLiteral(
                     "INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre, Blob, fPrueba) VALUES (?, ?, ?, ?, ?, ?)"),
                 {2, 1, origen, QString(), QByteArray("hoja"), true});
        Abrir_Lista(m);
        TFormEditarLibro e;
        qint64 ajeno = 0;
        const bool ok = Con_Dialogo(e, 2, true, [&](TFormEditarLibro* d) {
            QCOMPARE(d->edPath->text(), QStringLiteral("/books/"));
            // Someone posts a book of the same title meanwhile.
            ajeno = Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo, FechaModif) VALUES (?, ?)"),
                             {"Solaris", QDateTime::currentDateTime()});
            d->BtnAceptarClick();
        });
        QVERIFY(ok);
        const qint64 copia = Valor(m, QStringLiteral("SELECT MAX(Id) FROM BdLibros")).toLongLong();
        QVERIFY(copia != origen && copia != ajeno);
        tQuery q(*m.DbBds, QStringLiteral("QryPrueba"));
        q.SQL = QStringList{QStringLiteral("select * from BdLibros where Id = ") + QString::number(copia)};
        q.Open();
        QCOMPARE(q.FieldByName("sTitulo").AsString(), QStringLiteral("Solaris"));
        QCOMPARE(q.FieldByName("AnioEdicion").AsInteger(), -44);
        QCOMPARE(q.FieldByName("pIdiomaOriginal").AsInteger(), idioma);
        QCOMPARE(q.FieldByName("pPath").AsInteger(), ruta);
        QCOMPARE(q.FieldByName("pPropiedad").AsInteger(), 3);
        QCOMPARE(q.FieldByName("fPrestado").AsBoolean(), false);
        QVERIFY(q.FieldByName("pPrestamo").IsNull());
        QVERIFY(q.FieldByName("FechaPrestamo").IsNull());
        QCOMPARE(q.FieldByName("VecesPrestado").AsInteger(), 0);
        q.Close();
        // The attachment was copied to the copy, and to nobody else.
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdBlobs WHERE pRegistro = ?"), {copia}).toInt(), 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdBlobs WHERE pRegistro = ?"), {ajeno}).toInt(), 0);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdBlobs WHERE pRegistro = ?"), {origen}).toInt(), 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdPaths")).toInt(), 1);
        // The list shows the copy at once.
        QVERIFY(m.QryLibros->Locate("Id", {copia}));
        // The samples go; the copy and its attachment stay.
        m.QryLibros->Close();
        Borrar_Registros_Prueba(*m.DbBds);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE Id = ?"), {origen}).toInt(), 0);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros WHERE Id = ?"), {copia}).toInt(), 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdBlobs WHERE pRegistro = ?"), {copia}).toInt(), 1);
    }

    // Folders: the same spelling reuses its row, another spelling is another folder, and a new
    // folder is stored once however many books name it.
    // A picture file refused (no picture, or one cut short) leaves the record's picture and the
    // size shown as they were, however many times it is tried; a sound one then shows its size.
    void imagen_rechazada_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
    }
    void imagen_rechazada() {
        MODULO(p);
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {"Solaris"});
        Abrir_Lista(m);
        QTemporaryDir carpeta;
        QVERIFY(carpeta.isValid());
        const QString malo = carpeta.filePath(QStringLiteral("cut.jpg"));
        const QString bueno = carpeta.filePath(QStringLiteral("good.jpg"));
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(bueno, "JPG"));
        QFile b(bueno);
        QVERIFY(b.open(QIODevice::ReadOnly));
        const QByteArray jpeg = b.readAll();
        QFile f(malo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(jpeg.left(jpeg.size() / 2));
        f.close();
        QString elegido;
        Dialogo_Abrir_Imagen = [&](QWidget*, const QString&, const QString&, const QString&) { return elegido; };
        const auto fin = qScopeGuard([] { Dialogo_Abrir_Imagen = nullptr; });
        TFormEditarLibro e;
        tGrabadorAvisos avisos;
        const bool ok = Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
            const QString antes = d->LblNumBytesImg->text();
            elegido = malo;
            for (int i = 0; i < 2; ++i) {
                d->BtnBuscarImgClick();
                QCOMPARE(d->LblNumBytesImg->text(), antes);
            }
            QVERIFY(d->Dataset()->FieldByName(QStringLiteral("Imagen")).IsNull());
            QCOMPARE(avisos.Avisos.size(), 2);
            elegido = bueno;
            d->BtnBuscarImgClick();
            QCOMPARE(d->LblNumBytesImg->text(), QStringLiteral("  Image size: %1 bytes").arg(jpeg.size()));
            d->reject();
        });
        QVERIFY(!ok);
    }

    void carpetas_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void carpetas() {
        MODULO(p);
        const qint64 libros = Insertar(m, QStringLiteral("INSERT INTO BdPaths (sPath) VALUES (?)"), {"/data/Libros/"});
        TFormEditarLibro e;
        QCOMPARE(e.Resolver_Path(QStringLiteral("/data/Libros/")), libros);
        const qint64 otra = e.Resolver_Path(QStringLiteral("/data/libros/"));
        QVERIFY(otra != libros && otra > 0);
        QCOMPARE(e.Resolver_Path(QStringLiteral("/data/libros/")), otra);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdPaths")).toInt(), 2);

        // Two new books naming one new folder through the file picker.
        Abrir_Lista(m);
        QTemporaryDir dir;
        QFile f(dir.filePath("a.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TFormEditarItem::Dialogo_Abrir_Fichero = [&](QWidget*, const QString&, const QString&) { return f.fileName(); };
        for (const char* t : {"Uno", "Dos"}) {
            QVERIFY(Con_Dialogo(e, 2, false, [&](TFormEditarLibro* d) {
                d->edTitulo->Escribir_Texto(QLatin1String(t));
                d->PageControl->setCurrentWidget(d->tsUbicacion);
                d->BtnFichClick();
                QCOMPARE(d->edFichero->text(), QStringLiteral("a.pdf"));
                // No storage medium carries this volume's identity.
                QVERIFY(d->luSoporte->KeyValue().isNull() || !d->luSoporte->KeyValue().isValid());
                d->BtnAceptarClick();
            }));
        }
        TFormEditarItem::Dialogo_Abrir_Fichero = nullptr;
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdPaths")).toInt(), 3);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(DISTINCT pPath) FROM BdLibros")).toInt(), 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT sExtension FROM BdLibros WHERE sTitulo = 'Uno'")).toString(),
                 QStringLiteral("pdf"));
    }

    // The topic list follows the subject on the combo's own list; the shared table stays whole.
    void temas_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void temas() {
        MODULO(p);
        const qint64 historia = Insertar(m, QStringLiteral("INSERT INTO BdMaterias (sNombre) VALUES (?)"), {"History"});
        const qint64 ciencia = Insertar(m, QStringLiteral("INSERT INTO BdMaterias (sNombre) VALUES (?)"), {"Science"});
        const qint64 roma = Insertar(m, QStringLiteral("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)"),
                                     {"Rome", historia});
        Insertar(m, QStringLiteral("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)"), {"Physics", ciencia});
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo, pMateria, pTema) VALUES (?, ?, ?)"),
                 {"SPQR", historia, roma});
        Abrir_Lista(m);
        TFormEditarLibro e;
        QVERIFY(Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
            auto lista = [d] {
                d->luTema->Refiltrar();
                QStringList l;
                for (int i = 0; i < d->luTema->count(); ++i) l << d->luTema->itemText(i);
                return l;
            };
            QCOMPARE(lista(), QStringList{"Rome"});
            QCOMPARE(d->luTema->currentText(), QStringLiteral("Rome"));
            // Another subject: the topic of the first one goes.
            d->luMateria->SetKeyValue(ciencia);
            Q_EMIT d->luMateria->Cambiado();
            QVERIFY(d->Dataset()->FieldByName("pTema").IsNull());
            QCOMPARE(lista(), QStringList{"Physics"});
            QVERIFY(!m.TblTemas->Filtered());
            // No subject: every topic.
            d->luMateria->Limpiar();
            QCOMPARE(lista(), (QStringList{"Physics", "Rome"}));
            d->BtnAceptarClick();
        }));
        QVERIFY(Valor(m, QStringLiteral("SELECT pTema FROM BdLibros")).isNull());
        QVERIFY(Valor(m, QStringLiteral("SELECT pMateria FROM BdLibros")).isNull());
    }

    // Cancelling asks only about what the user changed: an untouched new book just goes.
    void cancelar_data() {
        QTest::addColumn<bool>("escribir");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<bool>("cerrado");
        QTest::newRow("untouched") << false << true << 0 << true;
        QTest::newRow("typed, yes") << true << true << 1 << true;
        QTest::newRow("typed, no") << true << false << 1 << false;
    }
    void cancelar() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(bool, escribir);
        QFETCH(bool, respuesta);
        QFETCH(int, preguntas);
        QFETCH(bool, cerrado);
        Abrir_Lista(m);
        TFormEditarLibro e;
        Con_Dialogo(e, 2, false, [&](TFormEditarLibro* d) {
            if (escribir) d->edTitulo->Escribir_Texto(QStringLiteral("Draft"));
            tGrabadorAvisos avisos({respuesta});
            d->reject();
            QCOMPARE(avisos.Avisos.size(), preguntas);
            QCOMPARE(!d->isVisible(), cerrado);
        });
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros")).toInt(), 0);
    }

    // Reading finished before it started is refused, on the additional page; the same day is fine.
    void fechas_lectura_data() {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("end before start") << QDate(2026, 3, 2) << QDate(2026, 3, 1) << false;
        QTest::newRow("same day") << QDate(2026, 3, 2) << QDate(2026, 3, 2) << true;
        QTest::newRow("end after start") << QDate(2026, 3, 2) << QDate(2026, 4, 2) << true;
        QTest::newRow("only the end") << QDate() << QDate(2026, 3, 1) << true;
    }
    void fechas_lectura() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(QDate, inicio);
        QFETCH(QDate, fin);
        QFETCH(bool, aceptado);
        Abrir_Lista(m);
        TFormEditarLibro e;
        tGrabadorAvisos avisos;
        bool resultado = Con_Dialogo(e, 2, false, [&](TFormEditarLibro* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Diary"));
            tDataset* ds = d->Dataset();
            if (inicio.isValid()) ds->FieldByName("FechaInicioLectura").SetValue(inicio);
            ds->FieldByName("FechaFinLectura").SetValue(fin);
            d->BtnAceptarClick();
            if (d->isVisible()) {
                QCOMPARE(d->PageControl->currentWidget(), d->tsAdicional);
                Cerrar(d);
            }
        });
        QCOMPARE(resultado, aceptado);
        QCOMPARE(avisos.Cuantos(QStringLiteral("The end date cannot be before the start date")), aceptado ? 0 : 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros")).toInt(), aceptado ? 1 : 0);
    }

    // A saved book's dialog closes without its controls following the posted row, and the next
    // run's controls show the book as saved; a save the engine refuses keeps the dialog, its
    // controls following the record again.
    void guardar_y_controles_data() {
        QTest::addColumn<bool>("rechazado");
        QTest::newRow("saved") << false;
        QTest::newRow("refused by the engine") << true;
    }
    void guardar_y_controles() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(bool, rechazado);
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {"Dune"});
        if (rechazado)
            m.DbBds->Ejecutar_Sql(QStringLiteral(
                "CREATE TRIGGER tst_sin_cambios BEFORE UPDATE ON BdLibros BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        Abrir_Lista(m);
        TFormEditarLibro e;
        const bool aceptado = Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Dune Messiah"));
            tGrabadorAvisos avisos({true});
            d->BtnAceptarClick();
            QCOMPARE(d->isVisible(), rechazado);
            if (!d->isVisible()) return;
            QVERIFY(!d->Dataset()->ControlsDisabled());
            d->Dataset()->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Children of Dune"));
            QCOMPARE(d->edTitulo->text(), QStringLiteral("Children of Dune"));
            Cerrar(d);
        });
        QCOMPARE(aceptado, !rechazado);
        QVERIFY(!m.QryLibrosVivo->ControlsDisabled());
        const QString titulo = rechazado ? QStringLiteral("Dune") : QStringLiteral("Dune Messiah");
        QCOMPARE(Valor(m, QStringLiteral("SELECT sTitulo FROM BdLibros")).toString(), titulo);
        QCOMPARE(m.QryLibros->FieldByName(QStringLiteral("sTitulo")).AsString(), titulo);
        Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
            QCOMPARE(d->edTitulo->text(), titulo);
            d->Dataset()->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("God Emperor"));
            QCOMPARE(d->edTitulo->text(), QStringLiteral("God Emperor"));
            Cerrar(d);
        });
    }

    // A book deleted by someone else after the list read it: reported, no dialog, nothing lost.
    void borrado_entre_lista_y_editor_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        for (const char* motor : {"sqlite", "postgres"})
            for (int modo : {1, 3}) QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(motor).arg(modo))) << QString(motor) << modo;
    }
    void borrado_entre_lista_y_editor() {
        MODULO(p);
        QFETCH(int, modo);
        const qint64 id = Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {"Aelita"});
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {"Zoo"});
        Abrir_Lista(m);
        QVERIFY(m.QryLibros->Locate("Id", {id}));
        m.DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM BdLibros WHERE Id = ?"), {id});
        TFormEditarLibro e;
        tGrabadorAvisos avisos;
        QVERIFY(!e.Editar_Registro(modo, false));
        QCOMPARE(avisos.Cuantos(QStringLiteral("The record you are trying to access has been deleted")), 1);
        QVERIFY(!e.isVisible());
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdLibros")).toInt(), 1);
        QVERIFY(!m.QryLibrosVivo->Active());
    }

    // A name typed into a combo over the address book or the groups creates the entry of that
    // kind through its own dialog, and the book takes it.
    void nombre_nuevo_en_combo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<int>("funcion");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " author")) << m << "luAutor" << "pAutor" << "BdAgenda" << 9;
            QTest::newRow(qPrintable(m + " publisher")) << m << "luEditorial" << "pEditorial" << "BdAgenda" << 6;
            QTest::newRow(qPrintable(m + " shop")) << m << "luCompradoEn" << "pCentroCompra" << "BdAgenda" << 27;
            QTest::newRow(qPrintable(m + " group")) << m << "luGrupo" << "pGrupo" << "BdGrupos" << 19;
        }
    }
    void nombre_nuevo_en_combo() {
        MODULO(p);
        QFETCH(QString, combo);
        QFETCH(QString, campo);
        QFETCH(QString, tabla);
        QFETCH(int, funcion);
        Abrir_Lista(m);
        TFormEditarLibro e;
        const QString nombre = QStringLiteral("Harbour Light %1").arg(funcion);
        QString caption;
        Con_Dialogo(e, 2, false, [&](TFormEditarLibro* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Tide Tables"));
            auto* lu = d->findChild<tDBLookupComboBox*>(combo);
            QVERIFY(lu && lu->OnNewLookupDisplayText);
            Responder_Modal([&](QWidget* W) {
                caption = W->windowTitle();
                if (auto* b = W->findChild<QPushButton*>(QStringLiteral("BtnAceptar"))) b->click();
            });
            lu->OnNewLookupDisplayText(*lu, nombre);
            QCOMPARE(lu->currentText(), nombre);
            d->BtnAceptar->click();
        });
        QVERIFY(caption.startsWith(QLatin1String("New ")));
        const qint64 id = Valor(m, QStringLiteral("SELECT Id FROM %1 WHERE sNombre = ?").arg(tabla), {nombre}).toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(Valor(m, QStringLiteral("SELECT pFuncion FROM %1 WHERE Id = ?").arg(tabla), {id}).toInt(), funcion);
        QCOMPARE(Valor(m, QStringLiteral("SELECT %1 FROM BdLibros WHERE sTitulo = 'Tide Tables'").arg(campo)).toLongLong(),
                 id);
    }

    // On the server, a new author typed and left with Tab by a user who may not add to the
    // address book is not dropped unseen: the user is told why; with the rights the new
    // author's dialog opens instead.
    void autor_escrito_sin_derecho_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("derechos");  // on the author list; the books themselves are free
        QTest::addColumn<QString>("motivo");  // empty: the new author is offered
        QTest::newRow("no auxiliary tables right") << "postgres" << int(drCrear | drModificar) << "auxiliary tables";
        QTest::newRow("no create right") << "postgres" << int(drTablasAuxiliares | drModificar) << "create records";
        QTest::newRow("both rights") << "postgres" << int(drTablasAuxiliares | drCrear) << "";
    }
    void autor_escrito_sin_derecho() {
        MODULO(p);
        QFETCH(int, derechos);
        QFETCH(QString, motivo);
        QVERIFY(Es_Multiusuario());
        Abrir_Lista(m);
        TFormEditarLibro e;
        tDataset* autores = e.luAutor->ListDataSet();
        QVERIFY(autores);
        tFormMdi::Derechos_Usuario_Dataset = [autores, derechos](const QString&, tDataset& D) {
            return &D == autores ? quint8(derechos) : quint8(0xFF);
        };
        const QString nombre = QStringLiteral("Harbour Light");
        QString oferta;
        QStringList avisados;
        Con_Dialogo(e, 2, false, [&](TFormEditarLibro* d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            d->edTitulo->Escribir_Texto(QStringLiteral("Tide Tables"));
            tDBLookupComboBox* lu = d->luAutor;
            lu->setFocus();
            QTRY_VERIFY(lu->hasFocus());
            QTest::keyClicks(lu, nombre);
            QCOMPARE(lu->currentText(), nombre);
            // A dialog over the editor (the new author's) is noted and cancelled; the watch ends
            // with this step, so it never meets a later test's dialog.
            QTimer vigia;
            vigia.setInterval(10);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w || w == d || !w->isVisible()) return;
                vigia.stop();
                oferta = w->windowTitle();
                if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))) b->click();
                else if (auto* dl = qobject_cast<QDialog*>(w)) dl->reject();
            });
            vigia.start();
            // The new author's dialog, cancelled, asks before it drops the typed name: yes.
            tGrabadorAvisos avisos({true});
            QTest::keyClick(lu, Qt::Key_Tab);
            if (motivo.isEmpty()) QTRY_VERIFY(!oferta.isEmpty());
            else QTRY_COMPARE(avisos.Avisos.size(), 1);
            for (const tGrabadorAvisos::tAviso& a : avisos.Avisos)
                if (a.Tipo != taConfirmacion) avisados << a.Mensaje;
            vigia.stop();
            Cerrar(d);
        });
        if (motivo.isEmpty()) {
            QVERIFY2(oferta.startsWith(QLatin1String("New ")), qPrintable(oferta));
            QVERIFY2(avisados.isEmpty(), qPrintable(avisados.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(oferta, QString());
            QCOMPARE(avisados.size(), 1);
            QVERIFY2(avisados.constFirst().contains(nombre) && avisados.constFirst().contains(motivo),
                     qPrintable(avisados.constFirst()));
        }
        QCOMPARE(Valor(m, QStringLiteral("SELECT COUNT(*) FROM BdAgenda WHERE sNombre = ?"), {nombre}).toInt(), 0);
    }

    // The editor opens on the list's book itself, and a combo reads its name once, however often
    // the record tells it to show it again (placed, edited, cancelled). A name changed between
    // runs shows in the next one, written by a statement or through the list the combo offers;
    // one changed while the book is shown shows at the combo's next showing.
    void nombres_de_combos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("por_lista");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " statement")) << m << false;
            QTest::newRow(qPrintable(m + " list")) << m << true;
        }
    }
    void nombres_de_combos() {
        MODULO(p);
        QFETCH(bool, por_lista);
        const qint64 autor = Insertar(m, QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"), {"Lem", 9});
        const qint64 materia = Insertar(m, QStringLiteral("INSERT INTO BdMaterias (sNombre) VALUES (?)"), {"Fiction"});
        const qint64 libro = Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor, pMateria) VALUES (?, ?, ?)"),
                                      {"Eden", autor, materia});
        const qint64 otro = Insertar(m, QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"), {"Tolstoy", 9});
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor) VALUES (?, ?)"), {"Aelita", otro});
        Abrir_Lista(m);
        QVERIFY(m.QryLibros->Locate("Id", {libro}));
        const auto renombrar = [&](const QString& Nombre) {
            if (!por_lista) {
                m.DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdAgenda SET sNombre = ? WHERE Id = ?"), {Nombre, autor});
                return;
            }
            tDataset* l = m.DataSource_De_Funcion(9)->DataSet();
            if (!l->Active()) l->Open();
            QVERIFY(l->Locate("Id", {autor}));
            l->Edit();
            l->FieldByName("sNombre").SetValue(Nombre);
            l->Post();
        };
        const QRegularExpression de_nombre(QStringLiteral("sNombre FROM Bd(Agenda|Materias) WHERE Id ="),
                                           QRegularExpression::CaseInsensitiveOption);
        TFormEditarLibro e;
        // A first run opens the lists the combos offer, as it does in the program: the record's
        // own lookups are read again then.
        Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) { Cerrar(d); });
        // The editor shows the list's book from the start: never the book before it in the list.
        QStringList mostrados;
        connect(e.luAutor, &QComboBox::editTextChanged, this, [&](const QString& T) { mostrados << T; });
        for (const QString& nombre : {QStringLiteral("Lem"), QStringLiteral("Stanisław Lem")}) {
            if (nombre != QLatin1String("Lem")) renombrar(nombre);
            bool visto = false;
            Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
                visto = true;
                QCOMPARE(d->luAutor->currentText(), nombre);
                QCOMPARE(d->luMateria->currentText(), QStringLiteral("Fiction"));
                // The record's notices have every combo show its name again: none is asked for.
                const tContadorSql lecturas(de_nombre);
                d->Dataset()->Cancel();
                d->Dataset()->Edit();
                QCOMPARE(d->luAutor->currentText(), nombre);
                QCOMPARE(d->luMateria->currentText(), QStringLiteral("Fiction"));
                QCOMPARE(lecturas.Cuenta(), 0);
                Cerrar(d);
            });
            QVERIFY(visto);
        }
        QVERIFY(mostrados.contains(QStringLiteral("Lem")));
        QVERIFY(!mostrados.contains(QStringLiteral("Tolstoy")));
        disconnect(e.luAutor, nullptr, this, nullptr);
        bool visto = false;
        Con_Dialogo(e, 1, false, [&](TFormEditarLibro* d) {
            visto = true;
            renombrar(QStringLiteral("S. Lem"));
            d->luAutor->Restablecer();
            QCOMPARE(d->luAutor->currentText(), QStringLiteral("S. Lem"));
            Cerrar(d);
        });
        QVERIFY(visto);
    }

    // Opened on one book after another, in each mode, the editor shows every field of the book it
    // stands on once it shows (its controls are loaded once, when the record is placed and in
    // its state): texts, notes, names, price, each control editable as the mode says; the topic
    // list is the book's subject's, kept between runs on the same subject and read again for
    // another subject or once a topic was added to the shared list.
    void campos_al_abrir_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " view")) << m << 0;
            QTest::newRow(qPrintable(m + " edit")) << m << 1;
        }
    }
    void campos_al_abrir() {
        MODULO(p);
        QFETCH(int, modo);
        const bool editable = modo == 1;
        const qint64 historia = Insertar(m, QStringLiteral("INSERT INTO BdMaterias (sNombre) VALUES (?)"), {"History"});
        const qint64 ciencia = Insertar(m, QStringLiteral("INSERT INTO BdMaterias (sNombre) VALUES (?)"), {"Science"});
        const qint64 roma = Insertar(m, QStringLiteral("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)"), {"Rome", historia});
        const qint64 fisica =
            Insertar(m, QStringLiteral("INSERT INTO BdTemas (sNombre, pMateria) VALUES (?, ?)"), {"Physics", ciencia});
        const qint64 beard = Insertar(m, QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"), {"Beard", 9});
        const qint64 hawking = Insertar(m, QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"), {"Hawking", 9});
        struct tLibro {
            QString Titulo, Subtitulo, Notas, Autor, Materia, Tema, Precio;
            QStringList Temas;
        };
        const QString sql = QStringLiteral(
            "INSERT INTO BdLibros (sTitulo, sSubtitulo, mNotas, pAutor, pMateria, pTema, PrecioCompra) VALUES (?, ?, ?, ?, ?, ?, ?)");
        const qint64 spqr = Insertar(m, sql, {"SPQR", "A History of Ancient Rome", "Read twice.\nLent to Ana.", beard, historia, roma, 12.5});
        const qint64 breve = Insertar(m, sql, {"A Brief History of Time", QVariant(), QVariant(), hawking, ciencia, fisica, 9.25});
        const qint64 roma2 = Insertar(m, sql, {"Pompeii", "Life in a Roman Town", "Signed.", beard, historia, QVariant(), QVariant()});
        const QHash<qint64, tLibro> libros{
            {spqr, {"SPQR", "A History of Ancient Rome", "Read twice.\nLent to Ana.", "Beard", "History", "Rome", "12.5", {"Rome"}}},
            {breve, {"A Brief History of Time", "", "", "Hawking", "Science", "Physics", "9.25", {"Physics"}}},
            {roma2, {"Pompeii", "Life in a Roman Town", "Signed.", "Beard", "History", "", "", {"Rome"}}}};
        Abrir_Lista(m);
        TFormEditarLibro e;
        const auto temas = [](TFormEditarLibro* d) {
            QStringList l;
            for (int i = 0; i < d->luTema->count(); ++i) l << d->luTema->itemText(i);
            return l;
        };
        const auto comprobar = [&](qint64 Id, const QStringList& Temas) {
            QVERIFY(m.QryLibros->Locate("Id", {Id}));
            const tLibro& l = libros[Id];
            bool visto = false;
            Con_Dialogo(e, modo, false, [&](TFormEditarLibro* d) {
                visto = true;
                QCOMPARE(d->edTitulo->text(), l.Titulo);
                QCOMPARE(d->edSubtitulo->text(), l.Subtitulo);
                QCOMPARE(d->mNotas->toPlainText(), l.Notas);
                QCOMPARE(d->luAutor->currentText(), l.Autor);
                QCOMPARE(d->luMateria->currentText(), l.Materia);
                QCOMPARE(d->luTema->currentText(), l.Tema);
                QCOMPARE(d->edPrecio->text().isEmpty(), l.Precio.isEmpty());
                if (!l.Precio.isEmpty()) QCOMPARE(QLocale().toDouble(d->edPrecio->text()), l.Precio.toDouble());
                for (QLineEdit* c : {static_cast<QLineEdit*>(d->edTitulo), static_cast<QLineEdit*>(d->edSubtitulo),
                                     static_cast<QLineEdit*>(d->edPrecio), d->luAutor->lineEdit()})
                    QCOMPARE(!c->isReadOnly(), editable);
                QCOMPARE(!d->mNotas->isReadOnly(), editable);
                QCOMPARE(temas(d), Temas);
                Cerrar(d);
            });
            QVERIFY(visto);
        };
        comprobar(spqr, {"Rome"});
        comprobar(breve, {"Physics"});
        comprobar(roma2, {"Rome"});
        // A topic added to the shared list is offered at the next run on that subject.
        tTabla* t = m.TblTemas;
        if (!t->Active()) t->Open();
        t->Append();
        t->FieldByName("sNombre").SetValue(QStringLiteral("Carthage"));
        t->FieldByName("pMateria").SetValue(historia);
        t->Post();
        comprobar(spqr, {"Carthage", "Rome"});
        comprobar(roma2, {"Carthage", "Rome"});
    }

    // The books list's record commands run the editor; a new book starts with the list's filters.
    void lista_de_libros() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        Registrar_Editor_Libros();
        const qint64 autor = Insertar(m, QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"),
                                      {"Lem", 9});
        Insertar(m, QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {"Eden"});
        class tListaFiltrada : public tFormMdiProvisional {
           public:
            using tFormMdiProvisional::tFormMdiProvisional;
            QVariant Autor;
            QVariant Clave_Filtro(const QString& Campo) const override {
                return Campo == QLatin1String("pAutor") ? Autor : QVariant();
            }
        };
        // The grid framework's own messages in a bare test program are recorded, not shown.
        tGrabadorAvisos avisos;
        tListaFiltrada lista(nullptr, 1, 0, false);
        lista.Autor = autor;
        lista.show();
        QVERIFY(lista.AccVer);
        QVERIFY(lista.AccVer->isEnabled());
        tDataset* d = lista.Ds->DataSet();
        const int antes = int(d->RecordCount());
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            QCOMPARE(e->windowTitle(), QStringLiteral("New book"));
            QCOMPARE(e->Dataset()->FieldByName("pAutor").AsInteger(), autor);
            QCOMPARE(e->luAutor->currentText(), QStringLiteral("Lem"));
            QVERIFY(e->Dataset()->FieldByName("pMateria").IsNull());
            e->edTitulo->Escribir_Texto(QStringLiteral("Fiasco"));
            e->BtnAceptarClick();
        });
        tEventoMensaje nuevo(WM_OPERACION_REGISTRO, orNuevo, 0);
        QCoreApplication::sendEvent(&lista, &nuevo);
        QCOMPARE(int(d->RecordCount()), antes + 1);
        QCOMPARE(Valor(m, QStringLiteral("SELECT pAutor FROM BdLibros WHERE sTitulo = 'Fiasco'")).toLongLong(), autor);
        // View through the window's own command.
        bool visto = false;
        Responder_Modal_De<TFormEditarLibro>([&](TFormEditarLibro* e) {
            visto = true;
            QVERIFY(e->windowTitle().startsWith("View "));
            e->reject();
        });
        lista.AccVer->trigger();
        QVERIFY(visto);
    }
};

QTEST_MAIN(tst_EditarLibro)
#include "tst_EditarLibro.moc"
