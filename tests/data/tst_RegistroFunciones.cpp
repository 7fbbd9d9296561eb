// The function registry of the data module over every function number: dataset, data source,
// title field, default order and the table behind it, the reverse question for datasets and
// twins, and the fields the find dialog never offers.
#include "data/EstructuraBd.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "data/RegistrosBd.h"
#include "platform/db/FuenteDatos.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DatosPrueba.h"

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

// Builds one data module for the whole run and puts its registry through three tests. registro
// walks a table of expected answers for each registered number, asking the module forward (number
// to dataset and data source) and then back (dataset to number). fuera_del_registro covers numbers
// and datasets that belong to no function, and campo_interno checks single fields by dataset, kind
// and name. The tests share the module, so registro closes each dataset it opens before the next
// row runs.
class tst_RegistroFunciones : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    // Declared after m_programa so that implicit destruction, which runs in reverse order, also
    // releases the module before its folder.
    std::unique_ptr<TFormModuloDatos> m_modulo;

   private Q_SLOTS:
    void initTestCase() {
        // Test mode sends the standard locations to separate test folders, so it has to be on
        // before the module is built.
        QStandardPaths::setTestModeEnabled(true);
        // A skip raised in initTestCase passes over every test of the class, so none of them meets
        // a null m_modulo.
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        m_programa = Carpeta_Con_Datos_Defecto();
        // QVERIFY returns from the method on failure, so the module is never built over a folder
        // that could not be created.
        QVERIFY(m_programa->isValid());
        m_modulo = std::make_unique<TFormModuloDatos>();
    }
    void cleanupTestCase() {
        // The order matters: destroying the QTemporaryDir removes the folder from disk, so the
        // module must be gone by then.
        m_modulo.reset();
        m_programa.reset();
    }

    void registro_data() {
        QTest::addColumn<int>("Funcion");
        QTest::addColumn<QString>("Dataset");
        QTest::addColumn<QString>("Titulo");
        QTest::addColumn<QString>("Orden");
        QTest::addColumn<QString>("Tabla");
        struct tFila {
            int f;
            const char *d, *t, *o, *tabla;
        };
        // Tables repeat: BdAgenda stands behind 6, 9, 25, 27 and 35, and BdGrupos behind many
        // more, so a table name alone cannot tell the function. Title fields begin with a small s
        // and orders with a capital S; the comparison is case sensitive, so both spellings are
        // part of what is checked.
        const tFila filas[] = {
            {1, "QryLibros", "sTitulo", "STitulo", "BdLibros"},
            {2, "QryRevistas", "sTitulo", "STitulo", "BdRevistas"},
            {3, "QryPeliculas", "sTitulo", "STitulo", "BdPeliculas"},
            {4, "QryMusica", "sTitulo", "STitulo", "BdMusica"},
            {5, "QryProgramas", "sNombre", "SNombre", "BdProgramas"},
            {6, "TblEditoriales", "sNombre", "SNombre", "BdAgenda"},
            {7, "TblFormatos", "sNombre", "SNombre", "BdFormatos"},
            {8, "TblColecciones", "sNombre", "SEditorial;SNombre", "BdColecciones"},
            {9, "TblAutores", "sNombre", "SNombre", "BdAgenda"},
            {10, "TblMaterias", "sNombre", "SNombre", "BdMaterias"},
            {11, "TblTemas", "sNombre", "SMateria;SNombre", "BdTemas"},
            {12, "TblIdiomas", "sNombre", "SNombre", "BdIdiomas"},
            {13, "TblNiveles", "sNombre", "SNombre", "BdNiveles"},
            {14, "TblValoraciones", "sNombre", "Numero", "BdValoraciones"},
            {15, "TblUbicaciones", "sNombre", "SNombre", "BdUbicaciones"},
            {16, "TblTiposFichero", "sNombre", "SNombre", "BdTiposFichero"},
            {17, "TblTipoSoporte", "sNombre", "SNombre", "BdTipoSoporte"},
            {18, "TblSoportes", "sNombre", "SNombre", "BdSoportes"},
            {19, "TblGruposLibros", "sNombre", "SNombre", "BdGrupos"},
            {20, "TblGruposRevistas", "sNombre", "SNombre", "BdGrupos"},
            {21, "TblGruposPeliculas", "sNombre", "SNombre", "BdGrupos"},
            {22, "TblGruposMusica", "sNombre", "SNombre", "BdGrupos"},
            {23, "TblGruposProgramas", "sNombre", "SNombre", "BdGrupos"},
            {24, "TblEncuadernacion", "sNombre", "SNombre", "BdEncuadernacion"},
            {25, "TblContactos", "sNombre", "SNombre", "BdAgenda"},
            {26, "TblPaises", "sNombre", "SNombre", "BdPaises"},
            {27, "TblCentrosCompra", "sNombre", "SNombre", "BdAgenda"},
            {28, "TblPrestamos", "sNombre", "FechaPrestamo", "BdPrestamos"},
            {29, "TblFunciones", "sNombre", "SNombre", "BdFunciones"},
            {30, "TblTipoRevista", "sNombre", "SNombre", "BdTipoRevista"},
            {31, "TblArticulos", "sTitulo", "STitulo", "BdArticulos"},
            {32, "TblMeses", "sNombre", "SNombre", "BdMeses"},
            {33, "TblPlataformas", "sNombre", "SNombre", "BdPlataformas"},
            {34, "TblTipoPrograma", "sNombre", "SNombre", "BdTipoPrograma"},
            {35, "TblFabricantes", "sNombre", "SNombre", "BdAgenda"},
            {36, "TblTipoLicencia", "sNombre", "SNombre", "BdTipoLicencia"},
            {37, "TblFormatosVideo", "sNombre", "SNombre", "BdGrupos"},
            {38, "TblFormatosAudio", "sNombre", "SNombre", "BdGrupos"},
            {39, "QryAgendaPeliculas", "sNombre", "SNombre", "BdAgendaPeliculas"},
            {40, "TblGenerosPeliculas", "sNombre", "SNombre", "BdGrupos"},
            {41, "TblTiposPeliculas", "sNombre", "SNombre", "BdGrupos"},
            {42, "TblColorPeliculas", "sNombre", "SNombre", "BdGrupos"},
            {43, "TblClasificacionPeliculas", "sNombre", "SNombre", "BdGrupos"},
            {44, "TblTiposMusica", "sNombre", "SNombre", "BdGrupos"},
            {45, "TblEstilosMusica", "sNombre", "SNombre", "BdGrupos"},
            {46, "QryAgendaMusica", "sNombre", "SNombre", "BdAgendaMusica"},
            {47, "TblColeccionesMusica", "sNombre", "SNombre", "BdColeccionesMusica"},
            {48, "QryMusicaCanciones", "sTitulo", "STitulo", "BdMusicaCanciones"},
            {49, "TblMusicaCancionesAlbum", "sTitulo", "Pista;STitulo", "BdMusicaCanciones"},
            // Bit 0x80 picks the same dataset, but the title and order questions see another number.
            {129, "QryLibros", "sNombre", "SNombre", "BdLibros"},
            {177, "TblMusicaCancionesAlbum", "sNombre", "SNombre", "BdMusicaCanciones"},
        };
        // Each row is named after its number, so a failure reads as registro(49) and that row can
        // be run alone.
        for (const tFila& r : filas)
            QTest::addRow("%d", r.f) << r.f << QString::fromLatin1(r.d) << QString::fromLatin1(r.t)
                                     << QString::fromLatin1(r.o) << QString::fromLatin1(r.tabla);
    }
    void registro() {
        QFETCH(int, Funcion);
        QFETCH(QString, Dataset);
        QFETCH(QString, Titulo);
        QFETCH(QString, Orden);
        QFETCH(QString, Tabla);
        // The number is passed whole, high bit included: 129 stays 0x81 and is not reduced to 1
        // here.
        const auto f = quint8(Funcion);
        tDataset* d = m_modulo->Dataset_De_Funcion(f);
        QVERIFY(d);
        QCOMPARE(d->Name(), Dataset);
        tFuenteDatos* ds = m_modulo->DataSource_De_Funcion(f);
        QVERIFY(ds);
        // mid(3) drops the Qry or Tbl prefix, so QryLibros expects DsLibros and TblAutores expects
        // DsAutores.
        QCOMPARE(ds->objectName(), QStringLiteral("Ds") + Dataset.mid(3));
        // Compares pointers: the source must be attached to the very dataset returned above, not
        // to another one over the same table.
        QCOMPARE(ds->DataSet(), d);
        QCOMPARE(TFormModuloDatos::Campo_Titulo(f), Titulo);
        QCOMPARE(TFormModuloDatos::Orden_Defecto(f), Orden);
        QCOMPARE(Nombre_Tabla_Bd(*d), Tabla);
        // The way back yields only the low seven bits: 129 & 0x7F is 1 and 177 & 0x7F is 49. For
        // the other rows the mask changes nothing.
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(d)), Funcion & 0x7F);
        // The dataset really reads its table, and has the title field it is asked for.
        d->Open();
        // The mask is needed here: unmasked, 129 would ask QryLibros for sNombre, while its title
        // field under number 1 is sTitulo.
        QVERIFY(d->FindField(TFormModuloDatos::Campo_Titulo(f & 0x7F)));
        d->Close();
    }

    void fuera_del_registro() {
        // 0 and 50 lie just outside the range 1 to 49. The others do so once bit 0x80 is dropped:
        // 128 becomes 0, 178 becomes 50 and 255 becomes 127.
        for (int f : {0, 50, 128, 178, 255}) {
            QVERIFY2(!m_modulo->Dataset_De_Funcion(quint8(f)), qPrintable(QString::number(f)));
            QVERIFY(!m_modulo->DataSource_De_Funcion(quint8(f)));
        }
        // The order question has no failure value: a number without a dataset still gets the
        // general order by name.
        QCOMPARE(TFormModuloDatos::Orden_Defecto(0), QStringLiteral("SNombre"));
        // A twin answers with the number of the dataset it doubles, here 48 for QryMusicaCanciones
        // and not 49, which reads the same table.
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(m_modulo->QryMusicaCancionesVivo)), 48);
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(m_modulo->QryLibrosVivo)), 1);
        // Zero means "no function", and a null dataset gets the same answer, so callers can ask
        // without checking first.
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(m_modulo->TblBlobs)), 0);
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(m_modulo->TblPaths)), 0);
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(m_modulo->ModDatosAux()->TblAgenda)), 0);
        QCOMPARE(int(m_modulo->Funcion_De_Dataset(nullptr)), 0);
    }

    void campo_interno_data() {
        QTest::addColumn<QString>("Dataset");
        QTest::addColumn<int>("Tipo");
        QTest::addColumn<QString>("Campo");
        QTest::addColumn<bool>("Interno");
        QTest::newRow("link of a book") << "QryLibros" << 1 << "pAutor" << true;
        QTest::newRow("author's name") << "QryLibros" << 1 << "sAutor" << false;
        // This row and the next differ only in the dataset. Both read BdAgenda, so the answer has
        // to depend on the dataset and not on its table.
        QTest::newRow("author's country") << "TblAutores" << 1 << "pPais" << true;
        QTest::newRow("manufacturer's country") << "TblFabricantes" << 1 << "pPais" << false;
        // Same dataset and field as the next row: only the kind decides, with 3 hiding the date
        // and 1 leaving it.
        QTest::newRow("date, kind 3") << "QryLibros" << 3 << "FechaModif" << true;
        QTest::newRow("date, kind 1") << "QryLibros" << 1 << "FechaModif" << false;
        QTest::newRow("key anywhere") << "TblPaises" << 2 << "Id" << true;
        QTest::newRow("picture, any case") << "QryPeliculas" << 0 << "imagen" << true;
        QTest::newRow("kind 2 hides no link") << "QryLibros" << 2 << "pAutor" << false;
        // Funcion_De_Dataset gives this twin number 1, just like QryLibros, yet pAutor is not
        // internal here. Deciding by function number would break this row.
        QTest::newRow("a twin is not listed") << "QryLibrosVivo" << 1 << "pAutor" << false;
        QTest::newRow("songs of an album") << "TblMusicaCancionesAlbum" << 1 << "PALBUM" << true;
    }
    void campo_interno() {
        QFETCH(QString, Dataset);
        QFETCH(int, Tipo);
        QFETCH(QString, Campo);
        QFETCH(bool, Interno);
        tDataset* d = m_modulo->Dataset(Dataset);
        // Names are looked up in the main module first and in the auxiliary one only when that
        // finds nothing, so a row need not say where its dataset lives.
        if (!d) d = m_modulo->ModDatosAux()->Dataset(Dataset);
        QVERIFY(d);
        QCOMPARE(TFormModuloDatos::Campo_Interno(d, quint8(Tipo), Campo), Interno);
    }
};

QTEST_MAIN(tst_RegistroFunciones)
#include "tst_RegistroFunciones.moc"
