// The import of a looked-up movie into the movie editor, on each engine: which fields are filled
// or replaced and their colours, lists cut to their fields, the rating's decimals and separator,
// the unknown year, the certification found or added, the web address, the cover kept or
// re-encoded, and the editor cancelled afterwards leaving the movie as it was. The blank in the
// empty title opens the look-up on the right text.
#include "catalogues/movies/AccesoIMDB.h"
#include "catalogues/movies/EditarPelicula.h"
#include "catalogues/movies/ImportarPelicula.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "base/InfoFuente.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {
// Text colours a control should have after an import: maroon where an empty field was filled, red
// where a value was replaced. Purple and fuchsia stand in for them when the configured edit colour
// is already maroon or red.
const QColor kGranate(128, 0, 0), kRojo(255, 0, 0), kPurpura(128, 0, 128), kFucsia(255, 0, 255);
const QString kWeb = QStringLiteral("https://www.themoviedb.org");

// The path is relative to the test executable, so the fixtures folder must sit beside its
// directory. It is called while the data rows are built, and a missing file ends the whole run
// through qFatal instead of failing one row.
QByteArray Fixture(const char* Nombre) {
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/../fixtures/tmdb/") + QLatin1String(Nombre));
    if (!f.open(QIODevice::ReadOnly)) qFatal("fixture %s missing", Nombre);
    return f.readAll();
}

// One row of importar. The variant type stored in Campos chooses the check: invalid expects null,
// QSize a re-encoded JPEG of that size, double a numeric value, QByteArray identical bytes, and
// other types are compared as text.
struct tCasoImport {
    QMap<QString, QVariant> Previo;  // the record's values before the import
    trImportacionPelicula Datos;
    uint32_t Color_Edicion = 0;      // the configured colour of the edit fields (0x00BBGGRR)
    QString Locale = QStringLiteral("en_US");
    QMap<QString, QVariant> Campos;  // field values after
    QMap<QString, QColor> Colores;   // control → text colour after (invalid: as before)
    // Warning text expected exactly once; left empty, the row expects no notice containing
    // "Error".
    QString Aviso;
};

// Smallest useful look-up result, with the cover switched off so that a case must ask for it.
// Modificar_Campos is not set here, so the rows without overwrite rely on its default.
trImportacionPelicula Base() {
    trImportacionPelicula d;
    d.Detalles.Titulo = QStringLiteral("Alien");
    d.Detalles.Director = QStringLiteral("Ridley Scott");
    d.Detalles.Anio = QStringLiteral("1979");
    d.Web_Pelicula = kWeb + QStringLiteral("/movie/348");
    d.Web_Base = kWeb;
    d.Descargar_Imagen = false;
    return d;
}
}  // namespace
// The macro has to stand at global scope, hence outside the anonymous namespace. It lets the
// struct travel through a test data column.
Q_DECLARE_METATYPE(tCasoImport)

class tst_ImportarPelicula : public QObject {
    Q_OBJECT

    static void Filas(const char* Nombre, const tCasoImport& C) {
        // Adds the case once per engine, tagged like "sqlite: memos". The row stores its own copy
        // of C, which is why callers can go on changing the same case for their next row.
        for (const char* motor : {"sqlite", "postgres"})
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(motor), QLatin1String(Nombre))))
                << QString::fromLatin1(motor) << C;
    }

   private Q_SLOTS:
    void initTestCase() {
        // Test mode moves the standard paths away from the user's real settings and data.
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    // Runs after each row, also after a failed one. The look-up hook is static and its lambda
    // captures locals of blanco_en_titulo by reference, so leaving it set would let a later test
    // call into dead variables.
    void cleanup() {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        TFormEditarPelicula::Mostrar_Acceso_IMDB = nullptr;
    }

    void recortar_lista_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("tamanio");
        QTest::addColumn<QString>("esperado");
        // With no separator there is no entry to drop, so the text itself is cut to the limit.
        QTest::newRow("no separator, cut") << "Abcdefghij" << 5 << "Abcde";
        QTest::newRow("all fit") << "Ann, Bob, Cy" << 20 << "Ann, Bob, Cy";
        // "Ann, Roberto" needs 12 characters and the limit is 10. "Ann, Cy" would fit in 7, but
        // entries after the first that fails are not tried.
        QTest::newRow("stops at the first that does not fit") << "Ann, Roberto, Cy" << 10 << "Ann";
        // 3 + 2 + 3 = 8, so the limit is inclusive.
        QTest::newRow("exactly the size") << "Ann, Bob" << 8 << "Ann, Bob";
        // Not even the first entry fits, so it is cut like a text without separators instead of
        // giving an empty result.
        QTest::newRow("first longer than the size") << "Bartholomew, Ann" << 6 << "Bartho";
        // The emoji takes two UTF-16 units, the third and fourth. A limit of 3 falls between them,
        // and keeping half would leave an invalid string, so the result stops at "Ab".
        QTest::newRow("not inside a character") << QStringLiteral("Ab\U0001F3AC, Cy") << 3 << "Ab";
    }
    void recortar_lista() {
        QFETCH(QString, valor);
        QFETCH(int, tamanio);
        QFETCH(QString, esperado);
        QCOMPARE(Recortar_Lista(valor, tamanio), esperado);
    }

    void web_conocida_data() {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<bool>("conocida");
        // The base passed in uses https, so this row also shows that the scheme does not matter.
        QTest::newRow("the movie database's page") << "http://www.themoviedb.org/movie/348" << true;
        QTest::newRow("imdb") << "https://www.imdb.com/title/tt0078748/" << true;
        QTest::newRow("unrelated site") << "https://myblog.example.com/alien" << false;
        // The host must match as a whole; a prefix or substring test would accept this address and
        // the next one.
        QTest::newRow("known name inside another host") << "https://www.imdb.com.evil.example/x" << false;
        QTest::newRow("known name in the path") << "https://evil.example/www.themoviedb.org" << false;
    }
    void web_conocida() {
        QFETCH(QString, direccion);
        QFETCH(bool, conocida);
        QCOMPARE(Es_Web_Conocida(direccion, kWeb), conocida);
    }

    void importar_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<tCasoImport>("caso");
        {
            tCasoImport c;
            c.Datos = Base();
            c.Previo = {{"sTitulo", "Old title"}};
            c.Campos = {{"sTitulo", "Old title"}, {"sDirector", "Ridley Scott"}, {"Anio", 1979}};
            // An invalid colour means the control must look as it did just before the import. The
            // title had a value and overwrite is off, so it stays untouched.
            c.Colores = {{"edTitulo", QColor()}, {"edDirector", kGranate}, {"edAnio", kGranate}};
            Filas("overwrite off fills only empty fields", c);
            // The same case is carried on from row to row, so everything not reassigned below
            // still holds from the previous rows.
            c.Datos.Modificar_Campos = true;
            c.Campos["sTitulo"] = "Alien";
            c.Colores["edTitulo"] = kRojo;
            Filas("overwrite on replaces in red", c);
            // Overwrite is still on, but the stored title equals the imported one, so nothing is
            // replaced and no red appears.
            c.Previo = {{"sTitulo", "Alien"}};
            c.Colores["edTitulo"] = QColor();
            Filas("unchanged value keeps its colour", c);
            c.Previo = {{"sTitulo", "Old title"}};
            // In 0x00BBGGRR order this is red 128, the maroon used for filled fields. Filled
            // fields would not stand out, so they turn purple while replaced ones stay red.
            c.Color_Edicion = 0x000080;
            c.Colores = {{"edTitulo", kRojo}, {"edDirector", kPurpura}};
            Filas("configured maroon: purple for the empty", c);
            // Pure red, the colour of replaced fields, so those turn fuchsia and filled ones go
            // back to maroon.
            c.Color_Edicion = 0x0000FF;
            c.Colores = {{"edTitulo", kFucsia}, {"edDirector", kGranate}};
            Filas("configured red: fuchsia for the replaced", c);
        }
        {
            tCasoImport c;
            c.Datos = Base();
            QStringList p;
            for (int i = 0; i < 12; ++i) p << QStringLiteral("Producer Nr %1x").arg(i, 2, 10, QLatin1Char('0'));
            c.Datos.Detalles.Productor = p.join(QStringLiteral(", "));  // 12 x 15 + 11 x 2 = 202
            // Eight names take 8 x 15 + 7 x 2 = 134 characters. A ninth would make 9 x 15 + 8 x 2
            // = 151, one past the limit of 150, so it is dropped whole.
            c.Campos = {{"sProductor", p.mid(0, 8).join(QStringLiteral(", "))}};
            Filas("producers past 150 characters", c);
        }
        {
            tCasoImport c;
            c.Datos = Base();
            c.Datos.Detalles.Puntuacion = QStringLiteral("7.5");
            c.Campos = {{"Puntuacion", 7.5}};
            c.Colores = {{"edPuntuacion", kGranate}};
            Filas("rating with a point", c);
            // This locale writes decimals with a comma. Both spellings must give 7.5 here, so the
            // separator in the text cannot be assumed to follow the locale.
            c.Locale = QStringLiteral("es_ES");
            c.Datos.Detalles.Puntuacion = QStringLiteral("7,5");
            Filas("rating with a comma, comma locale", c);
            c.Datos.Detalles.Puntuacion = QStringLiteral("7.5");
            Filas("rating with a point, comma locale", c);
            c.Locale = QStringLiteral("en_US");
            // Overwrite is off and the field is not empty, so the imported 7.5 is ignored. The
            // stored value is still rounded from 8.27 to 8.3, and the control keeps its colour
            // because this does not count as a replacement.
            c.Previo = {{"Puntuacion", 8.27}};
            c.Campos = {{"Puntuacion", 8.3}};
            c.Colores = {{"edPuntuacion", QColor()}};
            Filas("a rating kept is rewritten with one decimal", c);
        }
        {
            tCasoImport c;
            c.Datos = Base();
            c.Datos.Detalles.Anio = QStringLiteral("????");
            // An invalid variant expects the field to be null, so the question marks must become
            // neither text nor a zero.
            c.Campos = {{"Anio", QVariant()}};
            Filas("unknown year not imported", c);
        }
        {
            tCasoImport c;
            c.Datos = Base();
            c.Datos.Web_Pelicula = kWeb + QStringLiteral("/movie/348");
            c.Campos = {{"sWeb", QString(kWeb + QStringLiteral("/movie/348"))}};
            Filas("empty web address gets the page", c);
            // Overwrite alone does not replace a web address: one on an unrelated site is kept,
            // and only one on a known site, as in the row after, gives way to the movie's page.
            c.Datos.Modificar_Campos = true;
            c.Previo = {{"sWeb", "https://myblog.example.com/alien"}};
            c.Campos = {{"sWeb", "https://myblog.example.com/alien"}};
            Filas("unrelated site kept with overwrite on", c);
            c.Previo = {{"sWeb", "https://www.imdb.com/title/tt0078748/"}};
            c.Campos = {{"sWeb", QString(kWeb + QStringLiteral("/movie/348"))}};
            c.Colores = {{"edWeb", kRojo}};
            Filas("known site replaced", c);
        }
        {
            tCasoImport c;
            c.Datos = Base();
            c.Datos.Detalles.Sinopsis = QStringLiteral("A crew meets a creature");
            c.Datos.Detalles.Reparto = QStringLiteral("Sigourney Weaver (Ripley), Tom Skerritt (Dallas)");
            c.Campos = {{"mSinopsis", "A crew meets a creature"}, {"mReparto", "Sigourney Weaver (Ripley), Tom Skerritt (Dallas)"}};
            c.Colores = {{"mReparto", kGranate}};
            Filas("memos", c);
        }
        {
            tCasoImport c;
            c.Datos = Base();
            c.Datos.Descargar_Imagen = true;
            c.Datos.Hay_Caratula = true;
            c.Datos.Reducir_Imagen = false;
            c.Datos.Caratula = Fixture("cover-40x60.jpg");
            // Stored as a QByteArray, so the check demands the downloaded bytes unchanged, not
            // merely an equal picture.
            c.Campos = {{"Imagen", c.Datos.Caratula}};
            c.Colores = {{"LblNumBytesImg", kGranate}};
            Filas("JPEG cover kept byte for byte", c);
            c.Datos.Reducir_Imagen = true;
            // The size stays 40 x 60, but a QSize entry also requires the bytes to differ from the
            // download, which shows that the cover was encoded again.
            c.Campos = {{"Imagen", QSize(40, 60)}};
            Filas("JPEG cover reduced", c);
            // Reduction is off again, yet a GIF is still converted, because the field is expected
            // to hold a JPEG.
            c.Datos.Reducir_Imagen = false;
            c.Datos.Caratula = Fixture("cover-20x30.gif");
            c.Campos = {{"Imagen", QSize(20, 30)}};
            Filas("GIF cover stored as JPEG", c);
            // A bad cover must not stop the rest of the import: the picture stays null, the
            // director is still filled in and one warning is given.
            c.Datos.Caratula = "<html>not a picture</html>";
            c.Campos = {{"Imagen", QVariant()}, {"sDirector", "Ridley Scott"}};
            c.Colores = {};
            c.Aviso = QStringLiteral("Error reading a picture");
            Filas("cover that is no picture", c);
        }
    }
    void importar() {
        QFETCH(tCasoImport, caso);
        MODULO(p);
        // The locale and the edit colour are set before the editor exists, so that it is created
        // and filled under the row's conditions.
        QLocale::setDefault(QLocale(caso.Locale));
        Opciones.fuEdicion.Color = int32_t(caso.Color_Edicion);
        m.QryPeliculas->SQL = QStringList{QStringLiteral("select * from BdPeliculas"), QStringLiteral("order by sTitulo")};
        m.QryPeliculas->Open();
        TFormEditarPelicula e;
        tGrabadorAvisos avisos({true});
        // The first lambda opens the editor and the second works on it while it is open. A failed
        // check inside returns only from that second lambda, so the lines after the dialog still
        // run. The false result is the cancelled edit.
        QVERIFY(!Con_Dialogo_De<TFormEditarPelicula>([&] { return e.Editar_Registro(2, false); }, [&](TFormEditarPelicula* d) {
            tDataset* ds = d->Dataset();
            for (auto it = caso.Previo.cbegin(); it != caso.Previo.cend(); ++it) ds->FieldByName(it.key()).SetValue(it.value());
            // Colours are read after the previous values are set and before the import, so "as
            // before" compares against the control with its old value in place.
            QMap<QString, QColor> antes;
            for (auto it = caso.Colores.cbegin(); it != caso.Colores.cend(); ++it) {
                auto* w = d->findChild<QWidget*>(it.key());
                QVERIFY2(w, qPrintable(it.key()));
                // A label paints its text with the WindowText role, while the edit controls use
                // Text. The check after the import must read the same role.
                antes[it.key()] = w->palette().color(qobject_cast<QLabel*>(w) ? QPalette::WindowText : QPalette::Text);
            }
            Importar_Datos_Internet(*d, caso.Datos);
            for (auto it = caso.Campos.cbegin(); it != caso.Campos.cend(); ++it) {
                const tCampo& f = ds->FieldByName(it.key());
                if (!it.value().isValid()) {
                    QVERIFY2(f.IsNull(), qPrintable(it.key()));
                } else if (it.value().typeId() == QMetaType::QSize) {
                    QImage i = Decodificar_Imagen(f.Value().toByteArray());
                    QCOMPARE(i.size(), it.value().toSize());
                    // Decoding and size alone would also pass for a GIF stored as it came, so the
                    // format and the change of bytes are checked too.
                    QVERIFY(Es_Jpeg(f.Value().toByteArray()));
                    QVERIFY(f.Value().toByteArray() != caso.Datos.Caratula);
                } else if (it.value().typeId() == QMetaType::Double) {
                    // A number, never the text that was imported.
                    QCOMPARE(f.Value().typeId(), int(QMetaType::Double));
                    QCOMPARE(f.AsFloat(), it.value().toDouble());
                } else if (it.value().typeId() == QMetaType::QByteArray) {
                    QCOMPARE(f.Value().toByteArray(), it.value().toByteArray());
                } else {
                    // The remaining types are compared as text, so the integer 1979 matches a year
                    // field that reads "1979".
                    QCOMPARE(f.AsString(), it.value().toString());
                }
            }
            for (auto it = caso.Colores.cbegin(); it != caso.Colores.cend(); ++it) {
                auto* w = d->findChild<QWidget*>(it.key());
                const QColor c = w->palette().color(qobject_cast<QLabel*>(w) ? QPalette::WindowText : QPalette::Text);
                QCOMPARE(c, it.value().isValid() ? it.value() : antes.value(it.key()));
            }
            // The label must give the size of the bytes actually stored, which after re-encoding
            // is not the size of the download. Rows that expect no picture skip this.
            if (caso.Campos.contains(QStringLiteral("Imagen")) && caso.Campos.value(QStringLiteral("Imagen")).isValid())
                QVERIFY(d->LblNumBytesImg->text().contains(
                    QStringLiteral("Image size: %1 bytes").arg(ds->FieldByName(QStringLiteral("Imagen")).Value().toByteArray().size())));
        }));
        if (caso.Aviso.isEmpty()) {
            QVERIFY(avisos.Cuantos(QStringLiteral("Error")) == 0);
        } else {
            QCOMPARE(avisos.Cuantos(caso.Aviso), 1);
        }
        // Cancelled: nothing was saved.
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdPeliculas")).toInt(), 0);
        // The colour tests that follow expect plain maroon without setting this option themselves.
        Opciones.fuEdicion.Color = 0;
    }

    // A certification is found without regard to case, or added once; the combo shows it.
    void clasificacion_data() { Motores(); }
    void clasificacion() {
        MODULO(p);
        p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (43, 'PG-13')"));
        m.QryPeliculas->SQL = QStringList{QStringLiteral("select * from BdPeliculas"), QStringLiteral("order by sTitulo")};
        m.QryPeliculas->Open();
        const QString contar = QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 43");
        // All three imports share one database: "pg-13" finds the stored PG-13, "R" is added, and
        // "r" must then find that new entry even though the editor that added it has been closed.
        for (const char* cert : {"pg-13", "R", "r"}) {
            TFormEditarPelicula e;
            tGrabadorAvisos avisos({true});
            Con_Dialogo_De<TFormEditarPelicula>([&] { return e.Editar_Registro(2, false); }, [&](TFormEditarPelicula* d) {
                trImportacionPelicula x = Base();
                x.Detalles.Clasificacion = QLatin1String(cert);
                Importar_Datos_Internet(*d, x);
                // The movie holds the Id of the certification's row, not its name, so the name is
                // looked up through it. Both sides are put in upper case because the stored
                // spelling may differ from the imported one.
                const qint64 id = d->Dataset()->FieldByName(QStringLiteral("pClasificacion")).AsInteger();
                QCOMPARE(p.Valor(QStringLiteral("SELECT UPPER(sNombre) FROM BdGrupos WHERE Id = %1").arg(id)).toString(),
                         QString::fromLatin1(cert).toUpper());
                QCOMPARE(d->luClasificacion->palette().color(QPalette::Text), kGranate);
            });
        }
        // The initial PG-13 plus one R. A search that minded case would leave four.
        QCOMPARE(p.Valor(contar).toInt(), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdPeliculas")).toInt(), 0);
    }

    // An import into a movie being edited, then Cancel: the stored movie is as it was.
    void cancelar_tras_importar_data() { Motores(); }
    void cancelar_tras_importar() {
        MODULO(p);
        p.Insertar(QStringLiteral("INSERT INTO BdPeliculas (sTitulo, sDirector) VALUES ('Old title', 'Nobody')"));
        m.QryPeliculas->SQL = QStringList{QStringLiteral("select * from BdPeliculas"), QStringLiteral("order by sTitulo")};
        m.QryPeliculas->Open();
        TFormEditarPelicula e;
        tGrabadorAvisos avisos({true});
        Con_Dialogo_De<TFormEditarPelicula>([&] { return e.Editar_Registro(1, false); }, [&](TFormEditarPelicula* d) {
            trImportacionPelicula x = Base();
            // Without overwrite the stored title would be kept during the import, and finding it
            // unchanged after the cancel would prove nothing.
            x.Modificar_Campos = true;
            x.Descargar_Imagen = x.Hay_Caratula = true;
            x.Caratula = Fixture("cover-40x60.jpg");
            Importar_Datos_Internet(*d, x);
            // Confirms that the import did reach the open record before it is cancelled.
            QCOMPARE(d->Dataset()->FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Alien"));
        });
        // Read from the table with separate queries, so values still held by the editor's dataset
        // cannot hide a change that was saved.
        QCOMPARE(p.Valor(QStringLiteral("SELECT sTitulo FROM BdPeliculas")).toString(), QStringLiteral("Old title"));
        QCOMPARE(p.Valor(QStringLiteral("SELECT sDirector FROM BdPeliculas")).toString(), QStringLiteral("Nobody"));
        QVERIFY(p.Valor(QStringLiteral("SELECT Imagen FROM BdPeliculas")).isNull());
    }

    // A blank typed into the empty title opens the look-up on the original title (or nothing);
    // into a title with text it is typed.
    void blanco_en_titulo_data() {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("original");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QString>("busqueda");
        QTest::newRow("both empty") << "" << "" << true << "";
        QTest::newRow("original title") << "" << "Alien" << true << "Alien";
        // The look-up never opens in this row, so the captured text keeps its initial empty value.
        QTest::newRow("title with text") << "Ali" << "" << false << "";
    }
    void blanco_en_titulo() {
        QFETCH(QString, titulo);
        QFETCH(QString, original);
        QFETCH(bool, abre);
        QFETCH(QString, busqueda);
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        m.QryPeliculas->SQL = QStringList{QStringLiteral("select * from BdPeliculas"), QStringLiteral("order by sTitulo")};
        m.QryPeliculas->Open();
        int abierto = 0;
        QString texto;
        // Takes the place of showing the look-up dialog: it counts the openings, keeps the title
        // the dialog was prepared with, and answers Rejected so that no import follows.
        TFormEditarPelicula::Mostrar_Acceso_IMDB = [&](TFormAccesoIMDB& D) {
            ++abierto;
            texto = D.edTitulo->text();
            return int(QDialog::Rejected);
        };
        TFormEditarPelicula e;
        tGrabadorAvisos avisos({true});
        Con_Dialogo_De<TFormEditarPelicula>([&] { return e.Editar_Registro(2, false); }, [&](TFormEditarPelicula* d) {
            QVERIFY(d->BtnIMDB->isEnabled());
            // An absent original title is set as null, not as an empty string.
            d->Dataset()->FieldByName(QStringLiteral("sTituloOriginal")).SetValue(original.isEmpty() ? QVariant() : QVariant(original));
            if (!titulo.isEmpty()) d->edTitulo->Escribir_Texto(titulo);
            d->edTitulo->setFocus();
            // The caret goes to the end so that the blank is appended: "Ali" becomes "Ali " and
            // not " Ali".
            d->edTitulo->end(false);
            QTest::keyClick(d->edTitulo, Qt::Key_Space);
            QCOMPARE(abierto, abre ? 1 : 0);
            // When the look-up opens, the blank is consumed and the title stays empty; otherwise
            // it is typed like any other character.
            QCOMPARE(d->edTitulo->text(), abre ? QString() : titulo + QLatin1Char(' '));
        });
        QCOMPARE(texto, busqueda);
    }
};

// Supplies main with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(tst_ImportarPelicula)
#include "tst_ImportarPelicula.moc"
