// The column captions of the main data module's fields on a copy of the generated data: with
// the translation table every labelled field shows its English row and nothing is left in
// Spanish; without it the design's Spanish stays; the fixed English labels win either way.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "base/Configuracion.h"
#include "base/TablaIdioma.h"
#include "base/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>

namespace {
const QString kForm = QStringLiteral("TFormModuloDatos");

// The labels that stay English whatever the translation table says.
const QHash<QString, QString> kFijas = {
    {QStringLiteral("sUbicacionCodigo"), QStringLiteral("Location (code)")},
    {QStringLiteral("sUbicacionNombre"), QStringLiteral("Location (name)")},
    {QStringLiteral("sUbicacionCompleta"), QStringLiteral("Location (complete)")},
    {QStringLiteral("sUbicacionDetallada"), QStringLiteral("Location (additional)")},
    {QStringLiteral("FechaModif"), QStringLiteral("Updated")},
    {QStringLiteral("FechaCreacion"), QStringLiteral("Created")},
    {QStringLiteral("mNotas"), QStringLiteral("Notes")},
    {QStringLiteral("mDocRtf"), QStringLiteral("RTF document")},
    {QStringLiteral("Imagen"), QStringLiteral("Image")},
};

QString Datos_Generados() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}
}  // namespace

class tst_EtiquetasCampos : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;
    std::unique_ptr<TFormModuloDatos> m_modulo;
    std::vector<tFilaIdioma> m_filas;  // the module's rows of the translation source

    // The module created with or without the translation table, every dataset opened.
    void Crear_Modulo(bool Con_Tabla) {
        if (Con_Tabla)
            Abrir_Tabla_Idioma(qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/ColeccionesTevo_eng.dat"));
        m_modulo = std::make_unique<TFormModuloDatos>();
        Cerrar_Tabla_Idioma();
        for (tDataset* d : m_modulo->Datasets())
            if (d != m_modulo->QryAux) d->Open();
    }

    // The dataset a row's component belongs to: the longest dataset name it starts with whose
    // rest is one of that dataset's fields.
    std::pair<tDataset*, tCampo*> Campo_De_Fila(const QString& Control) const {
        std::pair<tDataset*, tCampo*> r{nullptr, nullptr};
        for (tDataset* d : m_modulo->Datasets()) {
            const QString n = d->Name();
            if (!Control.startsWith(n) || Control.size() == n.size() || !d->Active()) continue;
            if (r.first && r.first->Name().size() >= n.size()) continue;
            if (tCampo* c = d->FindField(Control.mid(n.size()))) r = {d, c};
        }
        return r;
    }

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (!QFile::exists(Datos_Generados())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
        for (tFilaIdioma& f : Leer_Fuente_Idioma(QStringLiteral(TEVO_FUENTE_IDIOMA)))
            if (f.sForm == kForm) m_filas.push_back(std::move(f));
        QVERIFY(!m_filas.empty());
    }
    void init() {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        const QString datos = m_programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString fichero = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::copy(Datos_Generados(), fichero));
        QFile(fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Opciones.sDirectorioDatos = datos;
        Servidor_Conectado = false;
    }
    void cleanup() {
        m_modulo.reset();
        Cerrar_Tabla_Idioma();
        m_programa.reset();
    }

    // Each row labels a field that exists once its dataset is open (a stale or misspelt row
    // fails), and that field, and the same field of the live twin, shows the row's English with
    // the table and the row's Spanish without it, unless it is one of the fixed English labels.
    void filas_data() {
        QTest::addColumn<bool>("Con_Tabla");
        QTest::newRow("with the translation table") << true;
        QTest::newRow("without the translation table") << false;
    }
    void filas() {
        QFETCH(bool, Con_Tabla);
        Crear_Modulo(Con_Tabla);
        QStringList fallos;
        for (const tFilaIdioma& f : m_filas) {
            const auto [d, c] = Campo_De_Fila(f.sControl);
            if (!c || f.sCampo != QLatin1String("DisplayLabel") || !f.sTraduccion) {
                fallos << QStringLiteral("%1.%2 names no field of an open dataset").arg(f.sControl, f.sCampo);
                continue;
            }
            const QString esperada =
                kFijas.value(c->FieldName, Con_Tabla ? *f.sTraduccion : f.sOriginal);
            if (c->DisplayLabel != esperada)
                fallos << QStringLiteral("%1 shows \"%2\", not \"%3\"").arg(f.sControl, c->DisplayLabel, esperada);
            if (tDataset* vivo = m_modulo->Dataset(d->Name() + QLatin1String("Vivo"))) {
                const tCampo* cv = vivo->FindField(c->FieldName);
                if (!cv || cv->DisplayLabel != esperada)
                    fallos << QStringLiteral("%1Vivo.%2 shows \"%3\", not \"%4\"")
                                  .arg(d->Name(), c->FieldName, cv ? cv->DisplayLabel : QString(), esperada);
            }
        }
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QStringLiteral("; "))));
    }

    // Every field of every dataset that carries one of the fixed labels shows it, with the
    // table or without, whether or not the design gave it a label of its own.
    void etiquetas_fijas_data() { filas_data(); }
    void etiquetas_fijas() {
        QFETCH(bool, Con_Tabla);
        Crear_Modulo(Con_Tabla);
        int vistas = 0;
        for (tDataset* d : m_modulo->Datasets())
            for (int i = 0; i < d->FieldCount(); ++i) {
                const tCampo& c = d->Fields(i);
                const auto e = kFijas.constFind(c.FieldName);
                if (e == kFijas.constEnd()) continue;
                QVERIFY2(c.DisplayLabel == *e, qPrintable(d->Name() + '.' + c.FieldName + " shows " + c.DisplayLabel));
                ++vistas;
            }
        // The catalogues, their twins and the lookup tables all have some.
        QVERIFY(vistas > 100);
    }

    // With the table no field of any dataset shows a Spanish label: a labelled field without
    // its row would keep the design's text. A field without a label shows its own name, which
    // is no label (the activity flags "Actividad" are named like the label of "sActividad").
    void nada_en_espanol() {
        Crear_Modulo(true);
        QSet<QString> espanol;
        for (const tFilaIdioma& f : m_filas)
            if (f.sTraduccion && *f.sTraduccion != f.sOriginal) espanol.insert(f.sOriginal);
        QStringList fallos;
        int campos = 0;
        for (tDataset* d : m_modulo->Datasets())
            for (int i = 0; i < d->FieldCount(); ++i, ++campos) {
                const tCampo& c = d->Fields(i);
                if (c.DisplayLabel != c.FieldName && espanol.contains(c.DisplayLabel))
                    fallos << d->Name() + '.' + c.FieldName + " \"" + c.DisplayLabel + '"';
            }
        QVERIFY(campos > 1000);
        QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(tst_EtiquetasCampos)
#include "tst_EtiquetasCampos.moc"
