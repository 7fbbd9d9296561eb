// The data folder: where data is found, the start-up check with its folder dialog, paths the
// configuration record cannot hold, and the starting folder of dialogs.
#include "data/EstructuraBd.h"
#include "base/CarpetaDatos.h"
#include "shell/ElegirCarpeta.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ClavesPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/GuionModal.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// Writes a one-byte file, so the tests rest on a file's name and place and not on real database
// content. A failed QVERIFY in a helper marks the test as failed but returns from the helper
// alone; the caller goes on.
void Crear_Fichero(const QString& ruta) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Chooses Carpeta in the folder dialog and accepts it; keeps the dialog's title and start.
tGuionModal::tPaso Elegir(const QString& Carpeta, QString* Titulo = nullptr, QString* Inicio = nullptr) {
    // The step runs later, while the dialog is open, so it captures by value. Titulo and Inicio
    // are copied as pointers: the strings they point to must outlive the tGuionModal that holds
    // the step.
    return [=](QWidget* w) {
        // The cast is unchecked, so this step belongs in scripts made for "QFileDialog".
        auto* d = static_cast<QFileDialog*>(w);
        if (Titulo) *Titulo = d->windowTitle();
        if (Inicio) *Inicio = d->directory().absolutePath();
        // As a user who browses into the folder and accepts it with no name typed.
        d->setDirectory(Carpeta);
        // "fileNameEdit" is the name box of Qt's own file dialog. A name left in it would be taken
        // as the choice in place of the folder just entered; a dialog without that box is left as
        // it is.
        if (auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre->clear();
        // accept() is protected in QFileDialog and public in QDialog, hence the cast; the call is
        // virtual, so QFileDialog's own version still runs.
        static_cast<QDialog*>(d)->accept();
    };
}
// Copies a folder with everything in it, as a user copies a program folder.
bool Copiar_Carpeta(const QString& De, const QString& A) {
    // A must lie outside De. The destination is created before De is listed, so a copy placed
    // inside De would find itself in the list and recurse without end.
    if (!QDir().mkpath(A)) return false;
    const QDir de(De);
    // Hidden entries need their own flag or they would be skipped. Leaving out "." and ".." keeps
    // the recursion from entering the same folder again or climbing to its parent.
    for (const QFileInfo& f : de.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString destino = QDir(A).filePath(f.fileName());
        // Folders recurse and files are copied. QFile::copy refuses to overwrite, so a file
        // already at the destination ends the copy with false, with whatever was copied before it
        // left in place.
        if (f.isDir() ? !Copiar_Carpeta(f.absoluteFilePath(), destino) : !QFile::copy(f.absoluteFilePath(), destino))
            return false;
    }
    return true;
}

tGuionModal::tPaso Cancelar_Dialogo() {
    return [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); };
}
}  // namespace

class tst_CarpetaDatos : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> carpeta;

    // Builds a path inside the temporary program folder without creating anything; tests use that
    // to name folders that do not exist.
    QString Ruta(const QString& n) const { return carpeta->filePath(n); }
    // Creates the folder together with a file of the database's name, which is enough for the data
    // check to accept it.
    QString Carpeta_Con_Bd(const QString& n) const {
        QDir().mkpath(Ruta(n));
        Crear_Fichero(QDir(Ruta(n)).filePath(NOMBRE_FICHERO_BD));
        return Ruta(n);
    }
    // A folder with data whose path is longer than the record's 255 characters.
    QString Carpeta_Larga() const {
        // Each round adds 61 characters, a slash and 60 letters, until the path passes 300. From a
        // path of 20 it goes 81, 142, 203, 264, 325 and stops. Short components keep each folder
        // name within file system limits, so just the whole path is too long.
        QString r = carpeta->path();
        while (r.size() <= 300) r += QLatin1Char('/') + QString(60, QLatin1Char('l'));
        QDir().mkpath(r);
        Crear_Fichero(QDir(r).filePath(NOMBRE_FICHERO_BD));
        return r;
    }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test and each data row. The program folder has to be set first, because
    // Carpeta_Datos() and the configuration are located from it; reading the configuration
    // afterwards replaces the options a previous test left in memory.
    void init() {
        carpeta = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(carpeta->isValid());
        QVERIFY(QDir().mkpath(Carpeta_Datos()));  // laid out at start-up with the program folder
        bool actualizado = false;
        Leer_Configuracion(actualizado);
    }

    void hay_datos_data() {
        QTest::addColumn<QString>("subcarpeta");  // "-" stands for an empty path
        QTest::addColumn<QStringList>("ficheros");
        QTest::addColumn<QStringList>("carpetas");
        QTest::addColumn<bool>("hay");
        QTest::newRow("ruta vacia") << "-" << QStringList{} << QStringList{} << false;
        QTest::newRow("base de datos") << "a" << QStringList{NOMBRE_FICHERO_BD} << QStringList{} << true;
        // The package alone counts as data, without a database file beside it.
        QTest::newRow("solo el paquete cifrado") << "b" << QStringList{"ColeccionesTevo.pak"} << QStringList{} << true;
        QTest::newRow("ambos") << "c" << QStringList{NOMBRE_FICHERO_BD, "ColeccionesTevo.pak"} << QStringList{} << true;
        QTest::newRow("ninguno") << "d" << QStringList{"BdLibros.dat", "otro.db", "Notas.txt"} << QStringList{} << false;
        QTest::newRow("carpeta vacia") << "e" << QStringList{} << QStringList{} << false;
        // A folder that bears the database's name must not pass for the database, so a bare test
        // that the path exists would fail this row.
        QTest::newRow("carpeta con el nombre de la base") << "f" << QStringList{} << QStringList{NOMBRE_FICHERO_BD}
                                                          << false;
        QTest::newRow("carpeta que no existe") << "g/no/existe" << QStringList{} << QStringList{} << false;
    }
    void hay_datos() {
        QFETCH(QString, subcarpeta);
        QFETCH(QStringList, ficheros);
        QFETCH(QStringList, carpetas);
        QFETCH(bool, hay);
        // This row also tries a path made of blanks, then returns: going on would turn "-" into a
        // real folder under the temporary one.
        if (subcarpeta == QLatin1String("-")) {
            QCOMPARE(Hay_Datos_En_Carpeta(QString()), hay);
            QCOMPARE(Hay_Datos_En_Carpeta(QStringLiteral("   ")), hay);
            return;
        }
        const QString c = Ruta(subcarpeta);
        // A name starting with "g" marks the folder as one to leave uncreated, so a new row that
        // needs its folder must start with another letter.
        if (!subcarpeta.startsWith(QLatin1Char('g'))) QVERIFY(QDir().mkpath(c));
        for (const QString& f : ficheros) Crear_Fichero(QDir(c).filePath(f));
        for (const QString& s : carpetas) QVERIFY(QDir(c).mkpath(s));
        QCOMPARE(Hay_Datos_En_Carpeta(c), hay);
    }

    void almacenable_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("cabe");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("normal") << "/home/ana/Datos" << true << "";
        // The euro sign is in Windows-1252 but not in Latin-1, so this row tells the two encodings
        // apart.
        QTest::newRow("acentos de Windows-1252") << QStringLiteral("/home/ana/Colección €") << true << "";
        // The slash and 254 letters make 255 characters, the longest path that fits; the next row
        // has one letter more and is the first refused.
        QTest::newRow("255 caracteres") << QLatin1Char('/') + QString(254, QLatin1Char('d')) << true << "";
        QTest::newRow("256 caracteres") << QLatin1Char('/') + QString(255, QLatin1Char('d')) << false << "too long";
        QTest::newRow("fuera de Windows-1252") << QStringLiteral("/home/\u0142ukasz/Datos") << false << "characters";
    }
    void almacenable() {
        QFETCH(QString, ruta);
        QFETCH(bool, cabe);
        QFETCH(QString, motivo);
        const QString antes = Directorio_Datos();
        QString razon;
        QCOMPARE(Directorio_Datos_Almacenable(ruta, &razon), cabe);
        // The accepted rows have an empty motivo, which any text contains, so this check bears on
        // the refused rows.
        QVERIFY2(razon.contains(motivo), qPrintable(razon));
        // Created before the assignment so that a refusal message is caught in Avisos; no folder
        // dialog is expected here.
        tGuionModal guion("-");
        QCOMPARE(Asignar_Directorio_Datos(ruta), cabe);
        if (cabe) {
            QCOMPARE(Directorio_Datos(), ruta);
            QVERIFY(guion.Avisos.isEmpty());
        } else {
            // Refused whole, never cut: the configured folder stays.
            QCOMPARE(Directorio_Datos(), antes);
            // One message per refusal, and it must name both the path and the reason.
            QCOMPARE(guion.Avisos.size(), 1);
            QVERIFY2(guion.Avisos.first().contains(ruta) && guion.Avisos.first().contains(motivo),
                     qPrintable(guion.Avisos.first()));
        }
    }

    void comprobar_con_datos_no_pregunta() {
        const QString con_bd = Carpeta_Con_Bd(QStringLiteral("Buena"));
        QVERIFY(Asignar_Directorio_Datos(con_bd));
        // The removal must succeed, which proves the options file was there; finding it again
        // below then shows that Comprobar_Carpeta_Datos wrote it.
        QVERIFY(QFile::remove(Fichero_Opciones));
        tGuionModal guion("QFileDialog");
        QVERIFY(Comprobar_Carpeta_Datos());
        QVERIFY(guion.Avisos.isEmpty());
        QVERIFY(QFile::exists(Fichero_Opciones));  // written once the folder is known good
    }

    void comprobar_elige_otra_carpeta() {
        const QString con_bd = Carpeta_Con_Bd(QStringLiteral("Buena"));
        // "Vacia" is named but never created. Assigning it still succeeds: whether the folder has
        // data is left to Comprobar_Carpeta_Datos.
        QVERIFY(Asignar_Directorio_Datos(Ruta(QStringLiteral("Vacia"))));
        QVERIFY(QFile::remove(Fichero_Opciones));
        QString titulo, inicio;
        tGuionModal guion("QFileDialog", {Elegir(con_bd, &titulo, &inicio)});
        QVERIFY(Comprobar_Carpeta_Datos());
        QVERIFY(!guion.Colgado);
        QCOMPARE(guion.Avisos.size(), 1);
        QVERIFY2(guion.Avisos.first().contains(QLatin1String("cannot find databases in this directory")) &&
                     guion.Avisos.first().contains(QDir::toNativeSeparators(Ruta(QStringLiteral("Vacia")))),
                 qPrintable(guion.Avisos.first()));
        QCOMPARE(titulo, QStringLiteral("Select the directory for the program data"));
        QCOMPARE(inicio, QDir(Carpeta_Datos()).absolutePath());  // the default folder, not the failing one
        // Both sides go through QDir so that separators or a trailing slash in the stored text do
        // not matter.
        QCOMPARE(QDir(Directorio_Datos()).absolutePath(), QDir(con_bd).absolutePath());
        QVERIFY(QFile::exists(Fichero_Opciones));
    }

    void comprobar_cancelado_no_escribe() {
        const QString vacia = Ruta(QStringLiteral("Vacia"));
        QVERIFY(Asignar_Directorio_Datos(vacia));
        QVERIFY(QFile::remove(Fichero_Opciones));
        // A folder without data first (asked again), then the user gives up.
        QDir().mkpath(Ruta(QStringLiteral("Otra")));
        // The steps are used in order, one for each time the dialog opens.
        tGuionModal guion("QFileDialog", {Elegir(Ruta(QStringLiteral("Otra"))), Cancelar_Dialogo()});
        QVERIFY(!Comprobar_Carpeta_Datos());
        // One message for "Vacia" and one for "Otra"; cancelling adds none.
        QCOMPARE(guion.Avisos.size(), 2);
        QVERIFY(!QFile::exists(Fichero_Opciones));
    }

    void comprobar_rechaza_ruta_larga() {
        const QString larga = Carpeta_Larga();
        // Shows that the long folder does have data, so the refusal below can come from its length
        // alone.
        QVERIFY(Hay_Datos_En_Carpeta(larga));
        const QString con_bd = Carpeta_Con_Bd(QStringLiteral("Buena"));
        QVERIFY(Asignar_Directorio_Datos(Ruta(QStringLiteral("Vacia"))));
        // The first choice is refused for its length and the second is accepted, which needs the
        // dialog to open twice within one call.
        tGuionModal guion("QFileDialog", {Elegir(larga), Elegir(con_bd)});
        QVERIFY(Comprobar_Carpeta_Datos());
        QVERIFY(!guion.Colgado);
        // The missing-data message, then the refusal; the folder dialog came back straight away.
        QCOMPARE(guion.Avisos.size(), 2);
        QVERIFY(guion.Avisos.at(0).contains(QLatin1String("cannot find databases")));
        QVERIFY2(guion.Avisos.at(1).contains(QLatin1String("too long")), qPrintable(guion.Avisos.at(1)));
        QCOMPARE(QDir(Directorio_Datos()).absolutePath(), QDir(con_bd).absolutePath());
    }

    // A program folder copied elsewhere after a run works on the data it carries, wherever in it
    // the data folder is; a data folder outside the program folder stays the same for the copy.
    // Options of an earlier version, which kept the original's "Datos" by its full path, make
    // the copy ask which data to work on (its own by default), and not ask when the original
    // is gone.
    void carpeta_programa_copiada_data() {
        QTest::addColumn<QString>("datos");      // where the original's data folder is
        QTest::addColumn<int>("respuesta");      // the answer to the question; -1: none is asked
        QTest::addColumn<QString>("esperada");   // the copy's data folder, under the common folder
        QTest::newRow("default data folder") << "defecto" << -1 << "Copia/Datos";
        QTest::newRow("a folder inside the program folder") << "dentro" << -1 << "Copia/Mis datos";
        QTest::newRow("the program folder itself") << "programa" << -1 << "Copia";
        QTest::newRow("a folder outside it") << "fuera" << -1 << "Coleccion";
        // This row and the next start from the same options and differ in the answer, which
        // decides between the copy's data and the original's.
        QTest::newRow("earlier version's options, answered yes") << "anterior" << 1 << "Copia/Datos";
        QTest::newRow("earlier version's options, answered no") << "anterior" << 0 << "Original/Datos";
        QTest::newRow("earlier version's options, original gone") << "sin original" << -1 << "Copia/Datos";
    }
    void carpeta_programa_copiada() {
        QFETCH(QString, datos);
        QFETCH(int, respuesta);
        QFETCH(QString, esperada);
        // A folder apart from the one init() makes, so that Original, Copia and Coleccion are
        // siblings and "outside the program folder" is really outside it.
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        const QString original = raiz.filePath(QStringLiteral("Original"));
        const QString copia = raiz.filePath(QStringLiteral("Copia"));
        const auto con_bd = [](const QString& Carpeta) {
            QDir().mkpath(Carpeta);
            Crear_Fichero(QDir(Carpeta).filePath(NOMBRE_FICHERO_BD));
        };
        // The first run of the original, which writes its options at the end.
        QVERIFY(QDir().mkpath(original));
        // Must come before Carpeta_Datos(), which would otherwise still give the folder set by
        // init().
        Usar_Carpeta_Programa_Prueba(original);
        con_bd(Carpeta_Datos());
        bool actualizado = false;
        Leer_Configuracion(actualizado);
        // "defecto" matches no branch and keeps the folder that the configuration starts with.
        if (datos == QLatin1String("dentro")) {
            con_bd(QDir(original).filePath(QStringLiteral("Mis datos")));
            QVERIFY(Asignar_Directorio_Datos(QDir(original).filePath(QStringLiteral("Mis datos"))));
        } else if (datos == QLatin1String("programa")) {
            con_bd(original);
            QVERIFY(Asignar_Directorio_Datos(original));
        } else if (datos == QLatin1String("fuera")) {
            con_bd(raiz.filePath(QStringLiteral("Coleccion")));
            QVERIFY(Asignar_Directorio_Datos(raiz.filePath(QStringLiteral("Coleccion"))));
        } else if (datos == QLatin1String("anterior") || datos == QLatin1String("sin original")) {
            // Set straight in the record, without Asignar_Directorio_Datos, so that the options
            // file holds the original's full path as the old options did.
            Opciones.sDirectorioDatos = QDir::toNativeSeparators(QDir(original).filePath(QStringLiteral("Datos")));
        }
        // The options have to be on disk before the folder is copied, since the copy learns of the
        // original through that file.
        Guardar_Configuracion();
        QVERIFY(Copiar_Carpeta(original, copia));
        // Removed after the copy is made, so the path kept in the copy's options now leads
        // nowhere.
        if (datos == QLatin1String("sin original")) QVERIFY(QDir(original).removeRecursively());
        // The copy's start.
        Usar_Carpeta_Programa_Prueba(copia);
        Leer_Configuracion(actualizado);
        // Queues the answer to the question: true for 1, false otherwise. With -1 the false goes
        // unused, and the count of messages below confirms that nothing was asked.
        tGrabadorAvisos avisos({respuesta == 1});
        Comprobar_Datos_Otra_Copia();
        QCOMPARE(QDir::cleanPath(Directorio_Datos()), QDir::cleanPath(raiz.filePath(esperada)));
        QCOMPARE(avisos.Textos.size(), respuesta < 0 ? 0 : 1);
        if (respuesta >= 0) {
            // The question must show both folders in the platform's own notation, so that the user
            // can tell which data each answer means.
            QVERIFY2(avisos.Textos.at(0).contains(QDir::toNativeSeparators(QDir(copia).filePath(QStringLiteral("Datos")))) &&
                         avisos.Textos.at(0).contains(QDir::toNativeSeparators(QDir(original).filePath(QStringLiteral("Datos")))),
                     qPrintable(avisos.Textos.at(0)));
        }
        // What the copy decided holds for its next start.
        Guardar_Configuracion();
        // Starts again from the options file, so a decision that lived just in memory would fail
        // the comparison below.
        Usar_Carpeta_Programa_Prueba(copia);
        Leer_Configuracion(actualizado);
        QCOMPARE(QDir::cleanPath(Directorio_Datos()), QDir::cleanPath(raiz.filePath(esperada)));
        // raiz is deleted when the function returns, so the program folder must stop pointing
        // inside it.
        Usar_Carpeta_Programa_Prueba(carpeta->path());
    }

    void directorio_inicial_data() {
        QTest::addColumn<QString>("primero");
        QTest::addColumn<QString>("segundo");
        QTest::addColumn<QString>("esperado");  // relative to the temporary folder; "" the program folder
        QTest::newRow("fichero existente da su carpeta") << "A/f.txt" << "B" << "A";
        QTest::newRow("carpeta existente") << "A" << "B" << "A";
        QTest::newRow("con blancos alrededor") << "  A  " << "" << "A";
        QTest::newRow("primera inexistente, segunda vale") << "Z/no" << "B" << "B";
        QTest::newRow("ninguna vale") << "Z/no" << "" << "";
        QTest::newRow("ambas vacias") << "" << "" << "";
    }
    void directorio_inicial() {
        QFETCH(QString, primero);
        QFETCH(QString, segundo);
        QFETCH(QString, esperado);
        QDir().mkpath(Ruta(QStringLiteral("A")));
        QDir().mkpath(Ruta(QStringLiteral("B")));
        Crear_Fichero(Ruta(QStringLiteral("A/f.txt")));
        // Wraps each non-blank path in blanks, so "A" becomes "  <temporary folder>/A " and all
        // rows with a path exercise the trimming. Blank arguments pass unchanged; joining them to
        // the temporary folder would make them valid.
        auto completa = [this](const QString& c) {
            return c.trimmed().isEmpty() ? c : QLatin1String("  ") + Ruta(c.trimmed()) + QLatin1String(" ");
        };
        const QString r = Directorio_Inicial(completa(primero), completa(segundo));
        const QString base = esperado.isEmpty() ? Carpeta_Programa() : Ruta(esperado);
        // The result is expected clean, with native separators and a separator at the end, also
        // when it falls back to the program folder.
        QCOMPARE(r, QDir::toNativeSeparators(QDir::cleanPath(base)) + QDir::separator());
    }

    void elegir_directorio() {
        QDir().mkpath(Ruta(QStringLiteral("A")));
        {
            // Each script lives in its own block, so the first is gone before the second one takes
            // over the dialogs.
            tGuionModal guion("QFileDialog", {Elegir(Ruta(QStringLiteral("A")))});
            QCOMPARE(QDir(Elegir_Directorio(QStringLiteral("t"), carpeta->path())).absolutePath(),
                     QDir(Ruta(QStringLiteral("A"))).absolutePath());
        }
        {
            tGuionModal guion("QFileDialog", {Cancelar_Dialogo()});
            // A cancelled dialog gives an empty string, which callers can tell from a chosen
            // folder.
            QVERIFY(Elegir_Directorio(QStringLiteral("t"), carpeta->path()).isEmpty());
        }
    }

    void seleccionar_directorio_edit() {
        QDir().mkpath(Ruta(QStringLiteral("A")));
        QWidget ventana;
        // The initial text is there to show that cancelling leaves the edit untouched.
        auto* edit = new QLineEdit(QStringLiteral("antes"), &ventana);
        ventana.show();
        QString titulo, inicio;
        {
            tGuionModal guion("QFileDialog", {Cancelar_Dialogo()});
            Seleccionar_Directorio_Edit(QStringLiteral("Backups"), carpeta->path(), edit);
        }
        QCOMPARE(edit->text(), QStringLiteral("antes"));
        {
            tGuionModal guion("QFileDialog", {Elegir(Ruta(QStringLiteral("A")), &titulo, &inicio)});
            Seleccionar_Directorio_Edit(QStringLiteral("Backups"), carpeta->path(), edit);
        }
        // The dialog's title is a fixed text and not the "Backups" passed as first argument.
        QCOMPARE(titulo, QStringLiteral("Directory selection"));
        QCOMPARE(inicio, QDir(carpeta->path()).absolutePath());
        QCOMPARE(QDir(edit->text()).absolutePath(), QDir(Ruta(QStringLiteral("A"))).absolutePath());
        // After a choice the focus goes to the edit. focusWidget() of the window reports this even
        // when the window is not the active one, so the test need not wait for activation.
        QCOMPARE(ventana.focusWidget(), edit);
    }
};

// The dialogs and edits are widgets and need the QApplication that QTEST_MAIN creates here.
QTEST_MAIN(tst_CarpetaDatos)
#include "tst_CarpetaDatos.moc"
