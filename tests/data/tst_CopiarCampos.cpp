// Cloning fields and handlers onto views and live twins, and pairing each twin with its browse
// query, on SQLite and on the test PostgreSQL server.
#include "data/CopiarCampos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>

// Copies persistent fields, SQL and event handlers from one dataset to another and checks that the
// copy works on real rows. The first test pairs queries by name, a browse query with its twin
// ending in "Vivo", then edits through the twin and reads the result back from the database. The
// second clones a table that belongs to another database. Fields and handlers must be defined on
// the source before copying, and the target must be closed.
class tst_CopiarCampos : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void queries_vivo_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void queries_vivo() {
        QFETCH(QString, motor);
        tBdPrueba p(motor);
        // Without the test server the PostgreSQL row is skipped, not failed.
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        p.Crear_Esquema();
        tTabla autores(p.Bd(), QStringLiteral("TblAutores"));
        autores.TableName = QStringLiteral("BdAutores");

        tQuery libros(p.Bd(), QStringLiteral("QryLibros"));
        libros.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("order by sTitulo");
        // sAutor is not stored in BdLibros: it shows the sNombre of the BdAutores row whose Id
        // equals pAutor.
        tCampo& autor = libros.Definir_Campo_Lookup(QStringLiteral("sAutor"), tTipoCampo::String, 20, QStringLiteral("pAutor"),
                                                    autores, QStringLiteral("Id"), QStringLiteral("sNombre"));
        autor.DisplayLabel = QStringLiteral("Autor");
        autor.Visible = false;
        tCampo& visto = libros.Definir_Campo_Calculado(QStringLiteral("FechaVista"), tTipoCampo::DateTime, 0);
        visto.DisplayFormat = QStringLiteral("dd/MM/yyyy");
        tCampo& veces = libros.Definir_Campo_Calculado(QStringLiteral("sVeces"), tTipoCampo::String, 10);
        veces.DisplayFormat = QStringLiteral("#,##0");
        // The handler works on the dataset it is given and not on libros, so the same function can
        // serve the twin. For the first row VecesVista is 5, which gives "50" below.
        libros.OnCalcFields = [](tDataset& d) {
            d.FieldByName(QStringLiteral("sVeces")).SetValue(QString::number(d.FieldByName(QStringLiteral("VecesVista")).AsInteger() * 10));
        };
        int antes_de_grabar = 0;
        libros.BeforePost = [&antes_de_grabar](tDataset&) { ++antes_de_grabar; };

        // The suffix is in capitals here, so pairing must ignore case.
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVIVO"));
        // The name is the suffix alone, with no browse query name before it, so it must not be
        // paired.
        tQuery solo_vivo(p.Bd(), QStringLiteral("Vivo"));
        tQuery huerfano(p.Bd(), QStringLiteral("QryHuerfanoVivo"));
        huerfano.Definir_Campo_Calculado(QStringLiteral("sPropio"), tTipoCampo::String, 5);

        // The twin is listed before its browse query, so pairing cannot depend on the order. Each
        // pair holds the browse query first and the twin second.
        const auto pares = Preparar_Queries_Vivo({&vivo, &libros, &solo_vivo, &huerfano});
        QCOMPARE(pares.size(), size_t(1));
        QCOMPARE(pares[0].first, &libros);
        QCOMPARE(pares[0].second, &vivo);
        // Queries without a partner are left as they were: this one stays empty, and huerfano
        // keeps its own field.
        QVERIFY(solo_vivo.SQL.isEmpty() && solo_vivo.FieldCount() == 0);
        QCOMPARE(huerfano.FieldCount(), 1);
        QVERIFY(huerfano.FindField(QStringLiteral("sPropio")));

        QCOMPARE(vivo.SQL, libros.SQL);
        QVERIFY(vivo.RequestLive);
        vivo.Open();
        QVERIFY(vivo.ResultIsLive());
        QCOMPARE(vivo.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Cuatro"));
        tCampo& c = vivo.FieldByName(QStringLiteral("sAutor"));
        // The twin has a field object of its own; sharing it would tie the two datasets together.
        QVERIFY(&c != &autor);
        QCOMPARE(c.AsString(), QStringLiteral("Álvarez"));
        QCOMPARE(c.DisplayLabel, QStringLiteral("Autor"));
        QVERIFY(!c.Visible);
        // Date and time fields lose their display format on the twin; others keep theirs.
        QVERIFY(vivo.FieldByName(QStringLiteral("FechaVista")).DisplayFormat.isEmpty());
        QCOMPARE(vivo.FieldByName(QStringLiteral("sVeces")).DisplayFormat, QStringLiteral("#,##0"));
        QCOMPARE(vivo.FieldByName(QStringLiteral("sVeces")).AsString(), QStringLiteral("50"));

        // Posts through the twin reach the table and run the browse query's BeforePost.
        vivo.Edit();
        vivo.FieldByName(QStringLiteral("pAutor")).SetValue(2);
        // The lookup follows the new key at once, before the row is posted.
        QCOMPARE(vivo.FieldByName(QStringLiteral("sAutor")).AsString(), QStringLiteral("Pérez"));
        vivo.Post();
        QCOMPARE(antes_de_grabar, 1);
        // Read through the connection and not through a dataset, so the value is known to have
        // reached the table.
        QCOMPARE(p.Bd().Conexion().Valor(QStringLiteral("SELECT pAutor FROM BdLibros WHERE sTitulo = 'Cuatro'")).toInt(), 2);

        tDataset* todos[] = {&libros, &vivo, &huerfano};
        const std::vector<tDataset*> modulo(std::begin(todos), std::end(todos));
        QCOMPARE(Query_Original(vivo, modulo), &libros);
        QCOMPARE(Query_Vivo(libros, modulo), &vivo);
        // A twin has no twin of its own, so the search gives null.
        QCOMPARE(Query_Vivo(vivo, modulo), nullptr);
    }

    // A work table cloned from a template table: same database, table, order, fields and handlers;
    // its own persistent fields are freed first; an open target is refused and left alone.
    void tabla_de_trabajo() {
        tBdPrueba p(QStringLiteral("sqlite"));
        // Has no schema, so trabajo can open only if the copy moves it to the database of
        // plantilla.
        tBdPrueba otra(QStringLiteral("sqlite"));
        p.Crear_Esquema();
        tTabla autores(p.Bd(), QStringLiteral("TblAutores"));
        autores.TableName = QStringLiteral("BdAutores");
        tTabla plantilla(p.Bd(), QStringLiteral("TblLibros"));
        plantilla.TableName = QStringLiteral("BdLibros");
        plantilla.IndexFieldNames = QStringLiteral("sTitulo");
        plantilla.Definir_Campo_Lookup(QStringLiteral("sAutor"), tTipoCampo::String, 20, QStringLiteral("pAutor"), autores,
                                       QStringLiteral("Id"), QStringLiteral("sNombre"));
        QStringList errores;
        plantilla.OnEditError = [&errores](tDataset& d, const tExcepcionBd&, tAccionError&) { errores << d.Name(); };

        tTabla trabajo(otra.Bd(), QStringLiteral("TblTrabajo"));
        // A field of the target's own, which must be gone after the copy.
        trabajo.Definir_Campo_Calculado(QStringLiteral("sViejo"), tTipoCampo::String, 5);
        Copiar_Campos_Tabla(plantilla, trabajo);
        QCOMPARE(trabajo.Database(), &p.Bd());
        QCOMPARE(trabajo.TableName, QStringLiteral("BdLibros"));
        QVERIFY(!trabajo.FindField(QStringLiteral("sViejo")));
        trabajo.Open();
        QCOMPARE(trabajo.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Cuatro"));
        QCOMPARE(trabajo.FieldByName(QStringLiteral("sAutor")).AsString(), QStringLiteral("Álvarez"));
        // Only shows that the handler was copied; it is not run here.
        QVERIFY(bool(trabajo.OnEditError));

        tQuery q(p.Bd(), QStringLiteral("QryAutores"));
        // trabajo is still open from the lines above, which is what causes the refusal.
        QVERIFY_THROWS_EXCEPTION(tExcepcionBd, Copiar_Campos_Query(q, trabajo));
        QVERIFY(trabajo.Active());
        QVERIFY(trabajo.FindField(QStringLiteral("sAutor")));
    }
};

QTEST_MAIN(tst_CopiarCampos)
#include "tst_CopiarCampos.moc"
