// The data module on a copy of the generated default data: every dataset opens, the browse
// queries give the sample rows, lookup and calculated fields give the sample values, a missing or
// damaged data file goes through the repair offer and its retries, and maintenance by mask keeps
// every row. A multi-user open on the test PostgreSQL server when it is there.
#include "data/EstructuraBd.h"
#include "data/MantenimientoBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/GrabadorAvisos.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>

namespace {

// Answers every message that comes while it lives, through the recorder (no window, no timer):
// a question with the next answer of the list (No once a given list is used up), any other
// message with its default button. Keeps what each message said.
class tRespondedor : public tGrabadorAvisos {
   public:
    // An empty list counts as no list: the flag stays off and a question gets its default button.
    // With {true, true, false} the flag is on, so a fourth question would be answered No instead
    // of by default. The parameter is passed on without being moved, because its emptiness is
    // still read in the body.
    explicit tRespondedor(std::deque<bool> Respuestas = {}) : tGrabadorAvisos(Respuestas) { No_Sin_Guion = !Respuestas.empty(); }
    // Another name for the recorder's own list of texts, not a copy, so it grows as messages
    // arrive. A copied responder would still refer to the list of the object it was copied from,
    // so pass it by reference.
    QStringList& Mensajes = Textos;
};

// With the variable unset the path starts at "/Datos/", where no file is expected; initTestCase()
// relies on that to skip the whole run.
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}

// A file that cannot be opened gives an empty array, while the hash of any file, even an empty
// one, has 32 bytes. So a file that disappears between two calls shows up as a difference.
QByteArray Huella(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// Each data row works on its own program folder: init() builds it and points the global options at
// it, the test makes a module on top of it, and cleanup() removes it. The modules that open files
// are locals of the tests, so they are gone before their folder is.
class tst_ModuloDatos : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_programa;
    // Data folder inside m_programa. It is assigned anew by init() for each row, so a path built
    // from it is good only for the row in progress.
    QString m_datos;

    // The module's way of ending the application is replaced by a counter, so a test can go on
    // after a failed opening and check that the end was asked for. The lambda keeps a pointer to
    // the test object, which outlives every module made here.
    std::unique_ptr<TFormModuloDatos> Crear_Modulo() {
        auto m = std::make_unique<TFormModuloDatos>();
        m->Terminar_Aplicacion = [this]() { ++m_terminaciones; };
        return m;
    }
    // How often the module asked to end the application in the current row: 0 after a good
    // opening, 1 after one that was given up.
    int m_terminaciones = 0;

   private Q_SLOTS:
    // Test mode sends the standard writable locations to separate test folders, away from the
    // user's own. A skip in this function skips every test of the class, since all of them start
    // from the generated file.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
    }

    // QtTest calls this before every data row, not once per function, so a row that damages or
    // deletes the data file leaves nothing behind for the next one.
    void init() {
        m_programa = std::make_unique<QTemporaryDir>();
        QVERIFY(m_programa->isValid());
        Usar_Carpeta_Programa_Prueba(m_programa->path());
        m_datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(m_datos));
        QVERIFY(QFile::copy(Fichero_Defecto(), QDir(m_datos).filePath(QLatin1String(NOMBRE_FICHERO_BD))));
        // QFile::copy carries the permissions over, so a read-only source would give a read-only
        // copy, and the tests that write to the database would fail.
        QFile(QDir(m_datos).filePath(QLatin1String(NOMBRE_FICHERO_BD)))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // These globals must be set before a module is made: abrir_cerrar() finds this folder in
        // DbBds->Directory straight after construction. Servidor_Conectado is reset too, since the
        // multi-user test turns it on.
        Opciones.sDirectorioDatos = m_datos;
        Servidor_Conectado = false;
        m_terminaciones = 0;
    }

    void cleanup() { m_programa.reset(); }

    void cada_dataset_abre_con_las_filas_de_su_tabla_data() {
        QTest::addColumn<QString>("Dataset");
        QTest::addColumn<QString>("Tabla");
        QTest::addColumn<bool>("Con_Muestras");
        // These must give at least one sample row. For any other dataset an empty table is
        // accepted, as long as the count agrees.
        const QStringList catalogos{QStringLiteral("QryLibros"), QStringLiteral("QryRevistas"),
                                    QStringLiteral("QryPeliculas"), QStringLiteral("QryMusica"),
                                    QStringLiteral("QryProgramas"), QStringLiteral("QryAgendaPeliculas"),
                                    QStringLiteral("QryAgendaMusica"), QStringLiteral("QryMusicaCanciones")};
        // This module is only asked for its datasets' names and SQL and opens nothing. The rows
        // come from the module itself, so a dataset added to it is tested without touching this
        // list.
        TFormModuloDatos m;
        for (tDataset* d : m.Datasets()) {
            // A table names its source directly, while a query has it taken out of its SQL. A
            // dataset of neither kind keeps an empty name and is passed over below.
            QString tabla;
            if (auto* t = dynamic_cast<tTabla*>(d)) tabla = t->TableName;
            else if (auto* q = dynamic_cast<tQuery*>(d); q && !q->SQL.isEmpty()) tabla = q->Tabla_Sql();
            if (tabla.isEmpty()) continue;  // the live twins and QryAux get their SQL later
            QTest::newRow(qPrintable(d->Name())) << d->Name() << tabla << catalogos.contains(d->Name());
        }
    }
    void cada_dataset_abre_con_las_filas_de_su_tabla() {
        QFETCH(QString, Dataset);
        QFETCH(QString, Tabla);
        QFETCH(bool, Con_Muestras);
        auto m = Crear_Modulo();
        QVERIFY(m->Abrir_Bases_Datos(false));
        tDataset* d = m->Dataset(Dataset);
        QVERIFY(d);
        d->Open();
        QVERIFY(d->Active());
        // The dataset is compared with the physical count of its table, so a join that doubles
        // rows or a condition that hides some makes the row fail.
        QCOMPARE(d->RecordCount(), m->DbBds->Num_Registros_Fisicos(Tabla));
        if (Con_Muestras) QVERIFY(d->RecordCount() > 0);
        // Reading every row runs its lookup and calculated fields too.
        for (d->First(); !d->Eof(); d->Next())
            for (int i = 0; i < d->FieldCount(); ++i) d->Fields(i).Value();
        QCOMPARE(m_terminaciones, 0);
    }

    void campos_lookup_y_calculados_data() {
        QTest::addColumn<QString>("Dataset");
        QTest::addColumn<QString>("Campo_Busqueda");
        QTest::addColumn<QString>("Valor_Busqueda");
        QTest::addColumn<QString>("Campo");
        QTest::addColumn<QVariant>("Esperado");
        const QString faro = QStringLiteral("The Lighthouse of Slow Tides");
        QTest::newRow("libro propiedad") << "QryLibros" << "sTitulo" << faro << "sPropiedad" << QVariant("In my collection");
        QTest::newRow("libro idioma") << "QryLibros" << "sTitulo" << faro << "sIdioma" << QVariant("English");
        QTest::newRow("libro colección") << "QryLibros" << "sTitulo" << faro << "sColeccion" << QVariant("North Wind Library");
        QTest::newRow("libro valoración") << "QryLibros" << "sTitulo" << faro << "sValoracion" << QVariant("Essential");
        // The comparison goes through AsString(), so this number is checked as the text "5".
        QTest::newRow("libro valoración número") << "QryLibros" << "sTitulo" << faro << "ValoracionNum" << QVariant(5);
        QTest::newRow("libro ubicación") << "QryLibros" << "sTitulo" << faro << "sUbicacionCompleta"
                                         << QVariant("Living room top shelf / LIV-1");
        // An invalid QVariant stands for "must be null": the test then checks IsNull() instead of
        // comparing texts, which would not tell null from an empty text.
        QTest::newRow("libro sin soporte") << "QryLibros" << "sTitulo" << faro << "sSoporte" << QVariant();
        QTest::newRow("canción álbum") << "QryMusicaCanciones" << "sTitulo" << "Cobalt" << "sAlbum"
                                       << QVariant("Cobalt Blue Nights");
        QTest::newRow("canciones de un álbum") << "TblMusicaCancionesAlbum" << "sTitulo" << "Cobalt" << "sAlbum"
                                               << QVariant("Cobalt Blue Nights");
        QTest::newRow("soporte tipo") << "TblSoportes" << "sNombre" << "DVD box 1" << "sTipoSoporte" << QVariant("DVD");
        QTest::newRow("soporte ubicación") << "TblSoportes" << "sNombre" << "DVD box 1" << "sUbicacionCompleta"
                                           << QVariant("Living room / LIV");
        QTest::newRow("préstamo función") << "TblPrestamos" << "sNombre" << faro << "sFuncion" << QVariant("Books");
        // The rows with several values fix the separator, ", " for activities and a space for
        // extensions. Their partners with a single value check that no separator is left hanging
        // at either end.
        QTest::newRow("actividades") << "QryAgendaPeliculas" << "sNombre" << "Claire Montague" << "sActividades"
                                     << QVariant("Director, Screenwriter");
        QTest::newRow("actividad única") << "QryAgendaPeliculas" << "sNombre" << "Simon Olmsted" << "sActividades"
                                         << QVariant("Musician");
        QTest::newRow("extensiones") << "TblTiposFichero" << "sNombre" << "Audio" << "sExtensionesStr"
                                     << QVariant("mp3 flac ogg");
        QTest::newRow("extensión única") << "TblTiposFichero" << "sNombre" << "PDF document" << "sExtensionesStr"
                                         << QVariant("pdf");
    }
    void campos_lookup_y_calculados() {
        QFETCH(QString, Dataset);
        QFETCH(QString, Campo_Busqueda);
        QFETCH(QString, Valor_Busqueda);
        QFETCH(QString, Campo);
        QFETCH(QVariant, Esperado);
        auto m = Crear_Modulo();
        tDataset* d = m->Dataset(Dataset);
        // The dataset is opened directly, without Abrir_Bases_Datos() first: opening one on its
        // own has to be enough for its lookups to work.
        d->Open();
        QVERIFY(d->Locate(Campo_Busqueda, {Valor_Busqueda}));
        const tCampo& c = d->FieldByName(Campo);
        // Guards the table above: a stored column that happened to hold the expected text would
        // otherwise pass without any lookup or calculation being tested.
        QVERIFY(c.Calculado());
        if (Esperado.isValid()) {
            QCOMPARE(c.AsString(), Esperado.toString());
        } else {
            QVERIFY(c.IsNull());
        }
    }

    // Two rounds, because labels set only at the first opening would pass a single one. The
    // closing at the end of each round makes the second a real reopening.
    void etiquetas_inglesas_tras_cada_apertura() {
        auto m = Crear_Modulo();
        for (int vez = 0; vez < 2; ++vez) {
            m->QryLibros->Open();
            QCOMPARE(m->QryLibros->FieldByName(QStringLiteral("mNotas")).DisplayLabel, QStringLiteral("Notes"));
            QCOMPARE(m->QryLibros->FieldByName(QStringLiteral("sUbicacionCompleta")).DisplayLabel,
                     QStringLiteral("Location (complete)"));
            // Without the translation table the design's own label stays.
            QCOMPARE(m->QryLibros->FieldByName(QStringLiteral("sTitulo")).DisplayLabel, QString::fromUtf8("Título"));
            // The query was opened by hand, not by Abrir_Bases_Datos(), and this closing must
            // reach it all the same.
            m->Cerrar_Bases_Datos_Permanentes();
            QVERIFY(!m->QryLibros->Active());
        }
    }

    // The lookups into the auxiliary module's views are defined with the module: nothing waits,
    // and a book shows its author's name through the authors' view.
    void lookups_del_modulo_auxiliar() {
        auto m = Crear_Modulo();
        QCOMPARE(m->Lookups_Pendientes(), QStringList());
        m->QryLibros->Open();
        QVERIFY(m->QryLibros->Locate(QStringLiteral("sTitulo"), {QStringLiteral("The Lighthouse of Slow Tides")}));
        QCOMPARE(m->QryLibros->FieldByName(QStringLiteral("sAutor")).AsString(), QStringLiteral("Lucy Ferrant"));
        m->Cerrar_Bases_Datos_Permanentes();
    }

    // Follows one module through its states in order: closed after construction, open, closed
    // again, open without and then with the active list, exclusive and back. Each step starts from
    // the state the previous one left, so the order cannot be changed freely.
    void abrir_cerrar() {
        auto m = Crear_Modulo();
        QCOMPARE(m->DbBds->Directory, m_datos);
        QCOMPARE(m->SesionBds->PrivateDir, m_programa->filePath(QStringLiteral("DatosTemp")));
        QVERIFY(!m->Bases_Datos_Abiertas());
        QVERIFY(m->Abrir_Bases_Datos(false));
        QVERIFY(m->TblBlobs->Active());
        // The network users' table stays closed in single-user work; multiusuario_postgres()
        // expects the same table to be open once connected.
        QVERIFY(!m->TblRedUsuarios->Active());
        QVERIFY(m->Bases_Datos_Abiertas());
        m->Cerrar_Bases_Datos_Permanentes();
        QVERIFY(!m->Bases_Datos_Abiertas());
        QVERIFY(!m->TblBlobs->Active());
        // The list dataset of the active window is opened on request only.
        m->Dataset_Lista_Activa = [&]() -> tDataset* { return m->QryPeliculas; };
        QVERIFY(m->Abrir_Bases_Datos(false));
        QVERIFY(!m->QryPeliculas->Active());
        // The databases are already open here, so this also checks that a second call succeeds and
        // still opens the list.
        QVERIFY(m->Abrir_Bases_Datos(true));
        QVERIFY(m->QryPeliculas->Active());
        // Not connected to a server: exclusive use is granted at once and changes nothing.
        QVERIFY(m->Abrir_Exclusivo());
        QVERIFY(m->Bases_Datos_Abiertas());
        m->Cerrar_Exclusivo();
        QVERIFY(m->Bases_Datos_Abiertas());
        m->QryLibros->ReadOnly = true;
        m->Quitar_Solo_Lectura();
        QVERIFY(!m->QryLibros->ReadOnly);
    }

    void oferta_de_reparacion_data() {
        QTest::addColumn<QString>("Dano");  // what is wrong with the data file
        QTest::addColumn<QList<bool>>("Respuestas");
        QTest::addColumn<bool>("Repara_Copiando");  // the repair puts a good file back
        QTest::addColumn<bool>("Reparacion_Habilitada");
        QTest::addColumn<bool>("Abiertas");
        QTest::addColumn<int>("Preguntas");
        QTest::addColumn<QString>("Mensaje");
        QTest::newRow("falta, reparado") << "falta" << QList<bool>{true} << true << true << true << 1 << "does not exist";
        // Each round is a failed opening followed by a question. Yes, yes and no make three
        // questions and two repairs by the module itself, which cannot bring a missing file back;
        // the final No ends in one request to terminate.
        QTest::newRow("falta, sigue mal, luego no") << "falta" << QList<bool>{true, true, false} << false << true << false
                                                    << 3 << "does not exist";
        // The question names the real file, not a mask of tables.
        QTest::newRow("dañado, no") << "danado" << QList<bool>{false} << false << true << false << 1
                                    << "Colecciones.db\": file is not a database";
        // The program's own repair: the file rebuilt, the damaged one kept aside.
        QTest::newRow("dañado, reconstruido") << "danado" << QList<bool>{true} << false << true << true << 1
                                              << "Colecciones.db\": file is not a database";
        QTest::newRow("dañado, reparado") << "danado" << QList<bool>{true} << true << true << true << 1 << "not a database";
        // Without the right to repair there is nothing to ask: a single box with only an OK
        // button, no question, and the application is asked to end.
        QTest::newRow("sin derecho a reparar") << "falta" << QList<bool>{} << false << false << false << 0
                                               << "connect to the server as Administrator";
    }
    void oferta_de_reparacion() {
        QFETCH(QString, Dano);
        QFETCH(QList<bool>, Respuestas);
        QFETCH(bool, Repara_Copiando);
        QFETCH(bool, Reparacion_Habilitada);
        QFETCH(bool, Abiertas);
        QFETCH(int, Preguntas);
        QFETCH(QString, Mensaje);
        const QString fichero = QDir(m_datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::remove(fichero));
        // Both kinds of damage start with the file removed. For "danado" a file of 8192 letters x
        // takes its place; it lacks the SQLite header, so the engine reports that it is not a
        // database.
        if (Dano == QLatin1String("danado")) {
            QFile f(fichero);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'x'));
        }
        auto m = Crear_Modulo();
        int reparaciones = 0;
        m->Reparacion_Habilitada = [&]() { return Reparacion_Habilitada; };
        // Only these rows replace the module's repair with one that copies the good file back. The
        // others keep the module's own repair, which is what the "reconstruido" row is there to
        // test.
        if (Repara_Copiando) {
            m->Reparar_Bases_Datos = [&]() {
                ++reparaciones;
                QFile::remove(fichero);
                QFile::copy(Fichero_Defecto(), fichero);
                QFile(fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            };
        }
        m->Dataset_Lista_Activa = [&]() -> tDataset* { return m->QryLibros; };
        tRespondedor r(std::deque<bool>(Respuestas.begin(), Respuestas.end()));
        QCOMPARE(m->Abrir_Bases_Datos(false), Abiertas);
        QCOMPARE(r.Cuantos(QStringLiteral("Do you want to repair the databases now?")), Preguntas);
        // Together with the count above, this shows that the script was followed exactly: an
        // answer left over would mean the offer stopped too early.
        QCOMPARE(r.Respuestas_Pendientes(), 0);
        QCOMPARE(m->Bases_Datos_Abiertas(), Abiertas);
        // Either the databases are open and nobody asked to end, or they are closed and the end
        // was asked for exactly once, however many retries came before.
        QCOMPARE(m_terminaciones, Abiertas ? 0 : 1);
        if (Repara_Copiando) QCOMPARE(reparaciones, 1);
        // After a repair the active list is opened as well.
        QCOMPARE(m->QryLibros->Active(), Abiertas);
        QVERIFY(!r.Avisos.isEmpty());
        const tGrabadorAvisos::tAviso& primero = r.Avisos.first();
        QVERIFY(primero.Mensaje.startsWith(QLatin1String("The following error has occurred opening the databases")));
        QCOMPARE(primero.Tipo, uint8_t(taAdvertencia));
        QCOMPARE(primero.Botones, uint8_t(Reparacion_Habilitada ? tbSiNo : tbAceptar));
        if (!Mensaje.isEmpty()) QVERIFY2(primero.Mensaje.contains(Mensaje), qPrintable(primero.Mensaje));
        // Of all the rows only "dañado, reconstruido" meets this condition. It gets two messages,
        // the question and the account of the rebuilding.
        if (Dano == QLatin1String("danado") && !Repara_Copiando && Abiertas) {
            // The account says nothing could be saved; the last backup's restore is offered
            // (here there is none to offer, and that is said).
            QCOMPARE(r.Mensajes.size(), 2);
            QVERIFY2(r.Mensajes[1].contains(QLatin1String("has been rebuilt")) &&
                         r.Mensajes[1].startsWith(QLatin1String("Nothing could be saved")) &&
                         r.Mensajes[1].contains(QLatin1String("No backup made by this program is known")),
                     qPrintable(r.Mensajes[1]));
            const QStringList apartados = QDir(m_datos).entryList({QStringLiteral("Colecciones.db.damaged-*")});
            QCOMPARE(apartados.size(), 1);
            // The size equals the 8192 bytes written above, so the damaged file was set aside
            // whole and not cut short.
            QCOMPARE(QFileInfo(QDir(m_datos).filePath(apartados.first())).size(), 8192);
        }
    }

    // Nobody answers in an unattended run: a repair that changes nothing must not loop forever.
    void oferta_desatendida_termina() {
        QVERIFY(QFile::remove(QDir(m_datos).filePath(QLatin1String(NOMBRE_FICHERO_BD))));
        // No responder is made here, as it would answer in place of the unattended mode. The
        // variable is removed right after the opening and before any check, because a failed check
        // returns at once and would leave it set for the tests that follow.
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        auto m = Crear_Modulo();
        int reparaciones = 0;
        m->Reparar_Bases_Datos = [&]() { ++reparaciones; };
        const bool abiertas = m->Abrir_Bases_Datos(false);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        QVERIFY(!abiertas);
        // The repair does nothing, so each opening fails again. The offer is taken up twice, then
        // the module gives up and asks to end once.
        QCOMPARE(reparaciones, 2);
        QCOMPARE(m_terminaciones, 1);
    }

    void mantenimiento_conserva_filas_data() {
        QTest::addColumn<QString>("Operacion");
        QTest::addColumn<QString>("Mascara");
        QTest::newRow("reparar Bd*") << "reparar" << "Bd*";
        QTest::newRow("reparar BdLibros*") << "reparar" << "BdLibros*";
        QTest::newRow("optimizar *.dat") << "optimizar" << "*.dat";
        QTest::newRow("optimizar Bd*") << "optimizar" << "Bd*";
        // The mask is empty because this row goes through the module's own method, which takes
        // none.
        QTest::newRow("módulo optimiza") << "modulo" << "";
    }
    void mantenimiento_conserva_filas() {
        QFETCH(QString, Operacion);
        QFETCH(QString, Mascara);
        auto m = Crear_Modulo();
        tConexion& c = m->DbBds->Conexion();
        // Adds 2000 books with page counts 1 to 2000 and 400 characters of notes each (200 random
        // bytes in hexadecimal). The delete then takes the 1000 even ones; its LIKE condition
        // keeps it away from the sample books.
        c.Ejecutar(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO BdLibros (sTitulo, NumPaginas, mNotas) SELECT 'Libro ' || i, i, hex(randomblob(200)) FROM n"));
        // Free pages for the compaction to give back (some half a megabyte).
        c.Ejecutar(QStringLiteral("DELETE FROM BdLibros WHERE NumPaginas % 2 = 0 AND sTitulo LIKE 'Libro %'"));
        // Count, page total, length of all notes and highest Id together: a lost, doubled or
        // shortened row changes at least one of them.
        auto resumen = [&]() {
            return c.Consultar(QStringLiteral(
                "SELECT count(*), sum(NumPaginas), sum(length(mNotas)), max(Id) FROM BdLibros"))[0];
        };
        const tFila antes = resumen();
        // The 1000 odd-numbered books plus the 4 of the sample data. It fails early if the
        // preparation went wrong, before maintenance can be blamed.
        QCOMPARE(antes[0].toLongLong(), 1000 + 4);
        const qint64 tamano_antes = QFileInfo(m->DbBds->Fichero_Local()).size();
        m->Cerrar_Bases_Datos_Permanentes();
        tRespondedor r;
        if (Operacion == QLatin1String("reparar")) {
            QVERIFY(Reparar_Tablas_Bd(*m->DbBds, QDir(m_datos).filePath(Mascara)));
        } else if (Operacion == QLatin1String("optimizar")) {
            QVERIFY(Optimizar_Tablas_Bd(*m->DbBds, QDir(m_datos).filePath(Mascara)));
        } else {
            m->Optimizar_Bases_Datos();
            // The databases were closed above, so the module has to leave them open by itself
            // after compacting. The two free functions are not asked for that.
            QVERIFY(m->Bases_Datos_Abiertas());
        }
        QVERIFY2(r.Mensajes.isEmpty(), qPrintable(r.Mensajes.join(QLatin1Char('\n'))));
        // The connection is asked for again, since the reference c was taken before the databases
        // were closed.
        tConexion& c2 = m->DbBds->Conexion();
        const tFila despues = c2.Consultar(QStringLiteral(
            "SELECT count(*), sum(NumPaginas), sum(length(mNotas)), max(Id) FROM BdLibros"))[0];
        QCOMPARE(despues, antes);
        QCOMPARE(c2.Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Only compaction has to give the freed pages back; a repair may leave the file at any
        // size.
        if (Operacion != QLatin1String("reparar"))
            QVERIFY(QFileInfo(m->DbBds->Fichero_Local()).size() < tamano_antes);
        m->Cerrar_Bases_Datos_Permanentes();
    }

    void mascara_sin_tablas_data() {
        QTest::addColumn<QString>("Mascara");
        QTest::newRow("nada coincide") << QDir(m_datos).filePath(QStringLiteral("Zz*"));
        QTest::newRow("otra carpeta") << QStringLiteral("/tmp/Bd*");
        QTest::newRow("carpeta de encima") << QDir(m_datos).filePath(QStringLiteral("../Bd*"));
    }
    void mascara_sin_tablas() {
        QFETCH(QString, Mascara);
        auto m = Crear_Modulo();
        tRespondedor r;
        QVERIFY(!Reparar_Tablas_Bd(*m->DbBds, Mascara));
        QVERIFY(!Optimizar_Tablas_Bd(*m->DbBds, Mascara));
        QCOMPARE(r.Mensajes.size(), 2);
        // The box shows the design's carriage return as a line break.
        QCOMPARE(r.Mensajes[0], QStringLiteral("There are no files associated with the following mask:\n\"%1\"").arg(Mascara));
    }

    void ficheros_obsoletos_data() {
        QTest::addColumn<QString>("Mascara");
        QTest::addColumn<bool>("Seguro");
        QTest::addColumn<QStringList>("Quedan");
        // Each name stands for one rule: BdLibros.BBK and Otra.BBK differ in prefix, bdmusica.dup
        // matches Bd* only when case is ignored, BdLibros.txt has another extension, and in
        // BdNotas.IBK.keep the extension is not the last one. The list must agree with the files
        // the test creates.
        const QStringList todos{QStringLiteral("Colecciones.db"), QStringLiteral("BdLibros.BBK"),
                                QStringLiteral("bdmusica.dup"), QStringLiteral("Otra.BBK"),
                                QStringLiteral("BdLibros.txt"), QStringLiteral("BdNotas.IBK.keep")};
        QStringList sin = todos;
        sin.removeAll(QStringLiteral("BdLibros.BBK"));
        sin.removeAll(QStringLiteral("bdmusica.dup"));
        QTest::newRow("Bd*") << "Bd*" << false << sin;
        QTest::newRow("Bd* borrado seguro") << "Bd*" << true << sin;
        QTest::newRow("carpeta en la máscara") << "../Bd*" << false << todos;
        QTest::newRow("ruta absoluta") << "/tmp/Bd*" << false << todos;
        QStringList sin_bbk = todos;
        sin_bbk.removeAll(QStringLiteral("BdLibros.BBK"));
        sin_bbk.removeAll(QStringLiteral("Otra.BBK"));
        sin_bbk.removeAll(QStringLiteral("bdmusica.dup"));
        // Even the widest mask takes only the three leftovers and never the database file.
        QTest::newRow("*") << "*" << false << sin_bbk;
    }
    void ficheros_obsoletos() {
        QFETCH(QString, Mascara);
        QFETCH(bool, Seguro);
        QFETCH(QStringList, Quedan);
        const QDir dir(m_datos);
        const QByteArray bd = Huella(dir.filePath(QLatin1String(NOMBRE_FICHERO_BD)));
        for (const char* n : {"BdLibros.BBK", "bdmusica.dup", "Otra.BBK", "BdLibros.txt", "BdNotas.IBK.keep"}) {
            QFile f(dir.filePath(QLatin1String(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("resto");
        }
        QVERIFY(dir.mkpath(QStringLiteral("sub")));
        QFile sub(dir.filePath(QStringLiteral("sub/BdSub.BBK")));
        QVERIFY(sub.open(QIODevice::WriteOnly));
        sub.close();
        // A file outside the data folder that a mask with a folder part would reach.
        QFile fuera(m_programa->filePath(QStringLiteral("BdFuera.BBK")));
        QVERIFY(fuera.open(QIODevice::WriteOnly));
        fuera.close();
        tRespondedor r;
        Borrar_Ficheros_Obsoletos_Bd(m_datos, Mascara, Seguro);
        QVERIFY(r.Mensajes.isEmpty());
        // Both lists are sorted with capitals before small letters, so bdmusica.dup comes last in
        // each. Asking for files only keeps the folder "sub" out of the comparison.
        QStringList quedan = dir.entryList(QDir::Files, QDir::Name);
        Quedan.sort();
        QCOMPARE(quedan, Quedan);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sub/BdSub.BBK"))));
        QVERIFY(QFile::exists(m_programa->filePath(QStringLiteral("BdFuera.BBK"))));
        QCOMPARE(Huella(dir.filePath(QLatin1String(NOMBRE_FICHERO_BD))), bd);
    }

    // Multi-user: the session gets no private folder, the local folder is not opened, and the
    // module opens its tables on the server database once connected.
    void multiusuario_postgres() {
        if (qEnvironmentVariable("TEVO_PG_HOST").isEmpty()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        tDatosConexionPostgres s;
        s.Servidor = qEnvironmentVariable("TEVO_PG_HOST");
        s.Puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
        s.Usuario = qEnvironmentVariable("TEVO_PG_USER");
        s.Base_Datos = QStringLiteral("postgres");
        // A random number in the name keeps runs that share the server from meeting in the same
        // database.
        const QString nombre = QStringLiteral("tevo_modulo_%1").arg(QRandomGenerator::global()->generate());
        // PostgreSQL accepts an encoding other than the template's only when copying template0, so
        // this works whatever encoding the server defaults to.
        tConexionPostgres(s).Ejecutar(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(nombre));
        // Placed right after the creation so that a failed check, which returns early, still drops
        // the database. It is declared before the module and so runs after the module is
        // destroyed; FORCE ends any connection still left. Errors are swallowed because an
        // exception leaving a destructor would end the program.
        auto borrar = qScopeGuard([&]() {
            try {
                tConexionPostgres(s).Ejecutar(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
            } catch (...) {
            }
        });
        {
            // The schema is created on a connection of its own that closes with this block, before
            // the module connects.
            tDatosConexionPostgres e = s;
            e.Base_Datos = nombre;
            tConexionPostgres esquema(e);
            for (const QString& sentencia : Sentencias_Crear_Bd(MotorBd::PostgreSQL)) esquema.Ejecutar(sentencia);
            esquema.Ejecutar(QStringLiteral("INSERT INTO BdRedConfig (sVersionAdmin) VALUES ('1.70')"));
        }
        // This file must exist before the module is made, as the mode is already visible in the
        // constructed object: without it, abrir_cerrar() finds a private folder and a data
        // directory, and here both are empty.
        QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        auto m = Crear_Modulo();
        auto fin = qScopeGuard([&]() { Servidor_Conectado = false; });
        QVERIFY(m->SesionBds->PrivateDir.isEmpty());
        QVERIFY(!m->DbBds->Connected());
        QVERIFY(m->DbBds->Directory.isEmpty());
        // The session and database name are filled in before Servidor_Conectado is set and the
        // databases are opened, since the opening connects with these values.
        m->SesionBds->SessionType = tTipoSesion::stRemote;
        m->SesionBds->RemoteAddress = s.Servidor;
        m->SesionBds->RemotePort = s.Puerto;
        m->SesionBds->RemoteUser = s.Usuario;
        m->DbBds->RemoteDatabase = nombre;
        Servidor_Conectado = true;
        QVERIFY(m->Abrir_Bases_Datos(false));
        QVERIFY(m->TblRedConfig->Active());
        QVERIFY(m->TblRedUsuarios->Active());
        QCOMPARE(m->TblRedConfig->FieldByName(QStringLiteral("sVersionAdmin")).AsString(), QStringLiteral("1.70"));
        for (tDataset* d : m->Datasets()) {
            auto* q = dynamic_cast<tQuery*>(d);
            if (q && q->SQL.isEmpty()) continue;
            d->Open();
            QVERIFY2(d->Active(), qPrintable(d->Name()));
        }
        // Maintenance on the server database: every table goes through, the mask is not looked
        // at, and the rows are all there afterwards.
        {
            tConexion& c = m->DbBds->Conexion();
            c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo, NumPaginas) "
                                      "SELECT 'Libro ' || i, i FROM generate_series(1, 10000) AS i"));
            const QString resumen = QStringLiteral("SELECT count(*), sum(NumPaginas), max(Id) FROM BdLibros");
            const tFila antes = c.Consultar(resumen)[0];
            m->Cerrar_Bases_Datos_Permanentes();
            tRespondedor r;
            // No table matches this mask. On a local file that means a warning and false; here
            // both calls must succeed without a message.
            QVERIFY(Reparar_Tablas_Bd(*m->DbBds, QStringLiteral("Zz*")));
            QVERIFY(Optimizar_Tablas_Bd(*m->DbBds, QStringLiteral("Zz*")));
            QVERIFY2(r.Mensajes.isEmpty(), qPrintable(r.Mensajes.join(QLatin1Char('\n'))));
            // Compared on a newly requested connection, because the earlier one was taken before
            // the closing.
            QCOMPARE(m->DbBds->Conexion().Consultar(resumen)[0], antes);
            QVERIFY(m->Abrir_Bases_Datos(false));
        }
        // Alone on the database: exclusive use is granted and given back.
        QVERIFY(m->Abrir_Exclusivo());
        QVERIFY(m->TblRedUsuarios->Active());
        m->Cerrar_Exclusivo();
        QVERIFY(m->Bases_Datos_Abiertas());
        // Another user connected: refused with the in-use warning, the table shared again.
        tDatosConexionPostgres e = s;
        e.Base_Datos = nombre;
        // This connection has to stay alive during the next call, since its presence alone is what
        // makes exclusive use impossible.
        tConexionPostgres otro(e);
        tRespondedor r;
        QVERIFY(!m->Abrir_Exclusivo());
        QCOMPARE(r.Mensajes.size(), 1);
        QVERIFY(r.Mensajes[0].startsWith(QLatin1String("The server databases cannot be exclusively opened.")));
        // A refusal must not leave the module half closed: the users' table is open again for
        // shared work.
        QVERIFY(m->TblRedUsuarios->Active());
        m->Cerrar_Bases_Datos_Permanentes();
    }
};

QTEST_MAIN(tst_ModuloDatos)
#include "tst_ModuloDatos.moc"
