// The views of the shared tables BdGrupos and BdAgenda on a copy of the generated data: each
// view shows only its own kind, a row posted through a view carries the view's number whatever
// the caller wrote, and an address-book row shows its country through the lookup field.
#include "data/EstructuraBd.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Tabla.h"
#include "base/Configuracion.h"
#include "base/TablaIdioma.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/DatosPrueba.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

namespace {
QSet<qint64> Claves(tDataset& D) {
    QSet<qint64> r;
    for (D.First(); !D.Eof(); D.Next()) r.insert(D.FieldByName(QStringLiteral("Id")).AsInteger());
    return r;
}
}  // namespace

class tst_ModDatosAux : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_modulo;
    TFormModDatosAux* m_aux = nullptr;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!Hay_Datos_Defecto()) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
    }
    void init() {
        m_programa = Carpeta_Con_Datos_Defecto();
        QVERIFY(m_programa->isValid());
        m_modulo = std::make_unique<TFormModuloDatos>();
        m_aux = m_modulo->ModDatosAux();
        QVERIFY(m_aux);
        QCOMPARE(FormModDatosAux, m_aux);
    }
    void cleanup() {
        m_modulo.reset();
        QVERIFY(!FormModDatosAux);
        m_programa.reset();
    }

    // Every view lists exactly the rows of its number in the shared table, so the kinds are
    // disjoint: a publisher is never listed as an author.
    void cada_vista_ve_su_funcion() {
        QCOMPARE(int(m_aux->Vistas().size()), 18);
        QHash<QString, QSet<qint64>> por_tabla;
        for (const auto& v : m_aux->Vistas()) {
            tTabla& t = *v.Tabla;
            t.Open();
            QVERIFY2(!t.IsEmpty() || v.Funcion == 35, qPrintable(t.Name()));
            for (t.First(); !t.Eof(); t.Next())
                QCOMPARE(t.FieldByName(QStringLiteral("pFuncion")).AsInteger(), qint64(v.Funcion));
            const QSet<qint64> claves = Claves(t);
            QVERIFY2(!por_tabla[t.TableName].intersects(claves), qPrintable(t.Name()));
            por_tabla[t.TableName] += claves;
            t.Close();
        }
        // Together the views cover every row of the two tables.
        for (tTabla* plantilla : {m_aux->TblGrupos, m_aux->TblAgenda}) {
            plantilla->Open();
            QCOMPARE(Claves(*plantilla), por_tabla[plantilla->TableName]);
            plantilla->Close();
        }
    }

    void posteo_data() {
        QTest::addColumn<QString>("Vista");
        QTest::addColumn<QVariant>("Funcion_Escrita");
        QTest::newRow("book groups, left empty") << "TblGruposLibros" << QVariant();
        QTest::newRow("book groups, another number") << "TblGruposLibros" << QVariant(21);
        QTest::newRow("music styles") << "TblEstilosMusica" << QVariant();
        QTest::newRow("authors, a publisher's number") << "TblAutores" << QVariant(6);
        QTest::newRow("manufacturers") << "TblFabricantes" << QVariant();
    }
    void posteo() {
        QFETCH(QString, Vista);
        QFETCH(QVariant, Funcion_Escrita);
        auto* vista = dynamic_cast<tTabla*>(m_aux->Dataset(Vista));
        QVERIFY(vista);
        const quint8 funcion = m_aux->Funcion_De_Vista(vista);
        QVERIFY(funcion > 0);
        vista->Open();
        const qint64 antes = vista->RecordCount();
        vista->Append();
        QCOMPARE(vista->FieldByName(QStringLiteral("pFuncion")).AsInteger(), qint64(funcion));
        vista->FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("Nuevo de %1").arg(Vista));
        if (Funcion_Escrita.isValid()) vista->FieldByName(QStringLiteral("pFuncion")).SetValue(Funcion_Escrita);
        vista->Post();
        const QVariant clave = vista->Ultima_Clave_Insertada();
        QVERIFY(clave.isValid());
        vista->Refresh();
        QCOMPARE(vista->RecordCount(), antes + 1);
        QVERIFY(vista->Locate(QStringLiteral("Id"), {clave}));
        QCOMPARE(vista->FieldByName(QStringLiteral("pFuncion")).AsInteger(), qint64(funcion));
        // No other view of the same table sees it.
        for (const auto& v : m_aux->Vistas()) {
            if (v.Tabla == vista || v.Tabla->TableName != vista->TableName) continue;
            v.Tabla->Open();
            QVERIFY2(!Claves(*v.Tabla).contains(clave.toLongLong()), qPrintable(v.Tabla->Name()));
            v.Tabla->Close();
        }
        vista->Close();
    }

    void pais_por_lookup() {
        m_modulo->TblPaises->Open();
        m_aux->TblContactos->Open();
        QVERIFY(m_aux->TblContactos->Locate(QStringLiteral("sNombre"), {QStringLiteral("Ivy Carlisle")}));
        const QVariant pais = m_aux->TblContactos->FieldByName(QStringLiteral("pPais")).Value();
        QVERIFY(!pais.isNull());
        QCOMPARE(m_aux->TblContactos->FieldByName(QStringLiteral("sPais")).AsString(),
                 m_modulo->TblPaises->Lookup(QStringLiteral("Id"), pais, QStringLiteral("sNombre")).toString());
        QVERIFY(!m_aux->TblContactos->FieldByName(QStringLiteral("sPais")).AsString().isEmpty());
        // The labels are the module's, on every view of the address book.
        m_aux->TblFabricantes->Open();
        QVERIFY(!m_aux->TblContactos->FieldByName(QStringLiteral("sTelefono")).DisplayLabel.isEmpty());
        QCOMPARE(m_aux->TblContactos->FieldByName(QStringLiteral("sTelefono")).DisplayLabel,
                 m_aux->TblFabricantes->FieldByName(QStringLiteral("sTelefono")).DisplayLabel);
    }

    // With the translation table open the labels are English on every view of the kind.
    void etiquetas_traducidas() {
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/ColeccionesTevo_eng.dat"));
        m_modulo.reset();
        m_modulo = std::make_unique<TFormModuloDatos>();
        m_aux = m_modulo->ModDatosAux();
        const std::vector<tFilaIdioma> filas = Filas_Idioma(QStringLiteral("TFormModDatosAux"));
        Cerrar_Tabla_Idioma();
        // Every row of the module labels a field of the address book as it says.
        QVERIFY(!filas.empty());
        m_aux->TblEditoriales->Open();
        for (const tFilaIdioma& f : filas) {
            const tCampo* c = m_aux->TblEditoriales->FindField(f.sControl);
            QVERIFY2(c && f.sCampo == QLatin1String("DisplayLabel") && f.sTraduccion, qPrintable(f.sControl));
            QCOMPARE(c->DisplayLabel, *f.sTraduccion);
        }
        m_aux->TblEditoriales->Close();
        for (tTabla* t : {m_aux->TblAutores, m_aux->TblCentrosCompra}) {
            t->Open();
            QCOMPARE(t->FieldByName(QStringLiteral("sTelefono")).DisplayLabel, QStringLiteral("Telephone"));
            QCOMPARE(t->FieldByName(QStringLiteral("sPais")).DisplayLabel, QStringLiteral("Country"));
            t->Close();
        }
        m_aux->TblGruposMusica->Open();
        QCOMPARE(m_aux->TblGruposMusica->FieldByName(QStringLiteral("sNombre")).DisplayLabel, QStringLiteral("Name"));
    }

    // Every field a list of the module shows reads as words, not as the field's name: the address
    // book's and the groups' own labels, and the notes and audit fields as in the main module's
    // lists. Only the key, the kind number and the sample mark are never shown.
    void etiquetas_de_todas_las_vistas() {
        Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/ColeccionesTevo_eng.dat"));
        m_modulo.reset();
        m_modulo = std::make_unique<TFormModuloDatos>();
        m_aux = m_modulo->ModDatosAux();
        Cerrar_Tabla_Idioma();
        const QSet<QString> internos = {QStringLiteral("id"), QStringLiteral("pfuncion"), QStringLiteral("fprueba")};
        for (const auto& v : m_aux->Vistas()) {
            v.Tabla->Open();
            for (int i = 0; i < v.Tabla->FieldCount(); ++i) {
                const tCampo& c = v.Tabla->Fields(i);
                if (internos.contains(c.FieldName.toLower())) continue;
                QVERIFY2(!c.DisplayLabel.isEmpty() && c.DisplayLabel.compare(c.FieldName, Qt::CaseInsensitive) != 0,
                         qPrintable(v.Tabla->Name() + QLatin1Char('.') + c.FieldName));
            }
            v.Tabla->Close();
        }
        m_aux->TblGruposLibros->Open();
        QCOMPARE(m_aux->TblGruposLibros->FieldByName(QStringLiteral("mNotas")).DisplayLabel, QStringLiteral("Notes"));
        QCOMPARE(m_aux->TblGruposLibros->FieldByName(QStringLiteral("FechaModif")).DisplayLabel, QStringLiteral("Updated"));
        m_aux->TblGruposLibros->Close();
    }

    // The views hand their common handlers to the main module's routines through the links.
    void manejadores_de_la_plantilla() {
        int llamadas = 0;
        m_aux->Enlace_BeforePost_Comun = [&](tDataset& D) {
            ++llamadas;
            QCOMPARE(D.Name(), QStringLiteral("TblColorPeliculas"));
        };
        m_aux->TblColorPeliculas->Open();
        m_aux->TblColorPeliculas->Append();
        m_aux->TblColorPeliculas->FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("Sepia"));
        m_aux->TblColorPeliculas->Post();
        QCOMPARE(llamadas, 1);
        QVERIFY(m_aux->TblColorPeliculas->OnEditError);
        QVERIFY(m_aux->TblColorPeliculas->OnDeleteError);
    }
};

QTEST_MAIN(tst_ModDatosAux)
#include "tst_ModDatosAux.moc"
