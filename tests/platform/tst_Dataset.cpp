// The engine's datasets, the same cases on SQLite and on the test PostgreSQL server.
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/ResultadoPaginado.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/ContadorSql.h"

#include <QtTest>

#define POR_MOTOR                                     \
    QTest::addColumn<QString>("motor");               \
    QTest::newRow("sqlite") << QStringLiteral("sqlite"); \
    QTest::newRow("postgres") << QStringLiteral("postgres");

#define PREPARAR                                                                          \
    QFETCH(QString, motor);                                                               \
    tBdPrueba p(motor);                                                                   \
    if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server"); \
    p.Crear_Esquema();

// The books table emptied and filled with Sin_Titulo books without a title, then Con_Titulo
// books titled T000..T149 in turn (upper case, so a plain comparison tells them as the list
// orders them), and the title index the list's order reads by.
void Libros_Numerados(tBaseDatos& Bd, int Sin_Titulo, int Con_Titulo) {
    const bool pg = Bd.Motor() == tMotor::Postgres;
    Bd.Ejecutar_Sql(QStringLiteral("DELETE FROM BdLibros"));
    Bd.StartTransaction();
    for (int i = 0; i < Sin_Titulo; ++i) Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (pAutor) VALUES (1)"));
    for (int i = 0; i < Con_Titulo; ++i)
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor) VALUES (?, 1)"),
                        {QStringLiteral("T%1").arg((i * 7) % 150, 3, 10, QLatin1Char('0'))});
    Bd.Commit();
    Bd.Ejecutar_Sql(pg ? QStringLiteral("CREATE INDEX IndTitulo ON BdLibros (") +
                             Dialecto::Clave_Sin_Caso_Postgres(QStringLiteral("sTitulo")) + QStringLiteral(")")
                       : QStringLiteral("CREATE INDEX IndTitulo ON BdLibros (sTitulo COLLATE TEVO_NOCASE)"));
}

// Fills BdNumeros (Id, n) with the rows Id 1..N, n the SQL expression Valor of i, in one statement
// made by the engine: a statement a row costs a round trip to the server each.
void Llenar_Numeros(tBaseDatos& Bd, int N, const QString& Valor) {
    const QString sql = Bd.Motor() == tMotor::Postgres
                            ? QStringLiteral("INSERT INTO BdNumeros SELECT i, %2 FROM generate_series(1, %1) AS i")
                            : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                             "INSERT INTO BdNumeros SELECT i, %2 FROM s");
    Bd.Conexion().Ejecutar(sql.arg(N).arg(Valor));
}

// The rows of a record-placing case: each engine, each order, each of the record's places.
void Filas_Lugares(std::initializer_list<const char*> Ordenes, std::initializer_list<int> Filas) {
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("orden");
    QTest::addColumn<int>("fila");
    for (const char* m : {"sqlite", "postgres"})
        for (const char* o : Ordenes)
            for (int fila : Filas)
                QTest::addRow("%s %s row %d", m, o, fila) << QString::fromLatin1(m) << QString::fromLatin1(o) << fila;
}

class tst_Dataset : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Each row on the server makes its own tables in a database of its own: one emptied by
        // the row before serves as well as a new one.
        tBdPrueba::Reutilizar_Bases_Servidor();
    }

    void estados_y_eventos_data() { POR_MOTOR }
    void estados_y_eventos() {
        PREPARAR
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        QStringList ev;
        auto anotar = [&ev](const char* n) { return [&ev, n](tDataset& d) { ev << QStringLiteral("%1:%2").arg(n).arg(d.State()); }; };
        t.BeforeInsert = anotar("BeforeInsert");
        t.OnNewRecord = anotar("OnNewRecord");
        t.AfterInsert = anotar("AfterInsert");
        t.BeforeEdit = anotar("BeforeEdit");
        t.AfterEdit = anotar("AfterEdit");
        t.BeforePost = anotar("BeforePost");
        t.AfterPost = anotar("AfterPost");
        t.BeforeCancel = anotar("BeforeCancel");
        t.AfterCancel = anotar("AfterCancel");
        t.BeforeDelete = anotar("BeforeDelete");
        t.AfterDelete = anotar("AfterDelete");
        t.Open();
        QCOMPARE(t.State(), dsBrowse);
        QCOMPARE(t.RecordCount(), 4);
        t.Insert();
        t.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Cinco"));
        t.Post();
        t.Edit();
        t.FieldByName(QStringLiteral("STITULO")).SetValue(QStringLiteral("Seis"));
        t.Cancel();
        QCOMPARE(t.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Cinco"));
        t.Delete();
        const QStringList esperado = {"BeforeInsert:1", "OnNewRecord:3", "AfterInsert:3", "BeforePost:3", "AfterPost:1",
                                      "BeforeEdit:1",   "AfterEdit:2",   "BeforeCancel:2", "AfterCancel:1",
                                      "BeforeDelete:1", "AfterDelete:1"};
        QCOMPARE(ev, esperado);
        QCOMPARE(p.Bd().Num_Registros_Fisicos(QStringLiteral("BdLibros")), 4);
        QVERIFY_THROWS_EXCEPTION(tExcepcionBd, t.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("x")));
    }

    void cadena_cortada_y_ultima_clave_data() { POR_MOTOR }
    void cadena_cortada_y_ultima_clave() {
        PREPARAR
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Un título demasiado largo"));
        t.Post();
        QCOMPARE(t.Ultima_Clave_Insertada().toInt(), 5);
        t.Close();
        t.Open();
        QVERIFY(t.Locate(QStringLiteral("Id"), {5}));
        QCOMPARE(t.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Un título "));
    }

    void lookup_y_calculado_data() { POR_MOTOR }
    void lookup_y_calculado() {
        PREPARAR
        tTabla autores(p.Bd(), QStringLiteral("TblAutores"));
        autores.TableName = QStringLiteral("BdAutores");
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        t.Definir_Campo_Lookup(QStringLiteral("sAutor"), tTipoCampo::String, 20, QStringLiteral("pAutor"), autores,
                               QStringLiteral("Id"), QStringLiteral("sNombre"));
        t.Definir_Campo_Calculado(QStringLiteral("sResumen"), tTipoCampo::String, 40);
        t.OnCalcFields = [](tDataset& d) {
            d.FieldByName(QStringLiteral("sResumen"))
                .SetValue(QString(d.FieldByName(QStringLiteral("sTitulo")).AsString() + QStringLiteral(" / ") +
                          d.FieldByName(QStringLiteral("sAutor")).AsString()));
        };
        t.Open();
        QCOMPARE(t.FieldByName(QStringLiteral("sAutor")).AsString(), QStringLiteral("Álvarez"));
        QCOMPARE(t.FieldByName(QStringLiteral("sResumen")).AsString(), QStringLiteral("Uno / Álvarez"));
        t.Next();
        t.Next();
        QVERIFY(t.FieldByName(QStringLiteral("sAutor")).IsNull());
        // A new value of the key shows the new lookup at once, and the controls bound to the
        // lookup are told so, not only those bound to the key.
        tFuenteDatos fuente;
        fuente.SetDataSet(&t);
        QList<tCampo*> avisados;
        QObject::connect(&fuente, &tFuenteDatos::RegistroCambiado, &fuente, [&avisados](tCampo* C) { avisados << C; });
        t.Edit();
        t.FieldByName(QStringLiteral("pAutor")).SetValue(3);
        QCOMPARE(t.FieldByName(QStringLiteral("sAutor")).AsString(), QStringLiteral("Núñez"));
        QVERIFY(avisados.contains(&t.FieldByName(QStringLiteral("pAutor"))));
        QVERIFY(avisados.contains(&t.FieldByName(QStringLiteral("sAutor"))));
        t.Post();
        QCOMPARE(t.FieldByName(QStringLiteral("sResumen")).AsString(), QStringLiteral("Tres / Núñez"));
    }

    void filtro_y_locate_data() { POR_MOTOR }
    void filtro_y_locate() {
        PREPARAR
        tTabla a(p.Bd(), QStringLiteral("TblAutores"));
        a.TableName = QStringLiteral("BdAutores");
        a.Open();
        QVERIFY(!a.Locate(QStringLiteral("sNombre"), {QStringLiteral("ÁLVAREZ")}));
        QVERIFY(a.Locate(QStringLiteral("sNombre"), {QStringLiteral("ÁLVAREZ")}, loCaseInsensitive));
        QCOMPARE(a.FieldByName(QStringLiteral("Id")).AsInteger(), 1);
        QVERIFY(a.Locate(QStringLiteral("sNombre"), {QStringLiteral("núñ")}, loCaseInsensitive | loPartialKey));
        QCOMPARE(a.FieldByName(QStringLiteral("Id")).AsInteger(), 3);
        a.SetFilter(QStringLiteral("upper(sNombre) = 'PÉREZ'"));
        a.SetFiltered(true);
        QCOMPARE(a.RecordCount(), 1);
        QCOMPARE(a.FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("Pérez"));
        a.SetFiltered(false);
        QCOMPARE(a.RecordCount(), 3);
    }

    void nombre_unico_data() { POR_MOTOR }
    void nombre_unico() {
        PREPARAR
        tTabla a(p.Bd(), QStringLiteral("TblAutores"));
        a.TableName = QStringLiteral("BdAutores");
        a.Open();
        a.Insert();
        a.FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("ÁLVAREZ"));
        try {
            a.Post();
            QFAIL("A name that exists in other capitals was accepted");
        } catch (const tExcepcionBd& e) {
            QCOMPARE(e.Codigo(), CodigosErrorBd::ERROR_CLAVE_DUPLICADA);
            QCOMPARE(e.Tabla(), QStringLiteral("BdAutores"));
        }
        QCOMPARE(a.State(), dsInsert);  // the user can still correct it
        a.Cancel();
        QCOMPARE(p.Bd().Num_Registros_Fisicos(QStringLiteral("BdAutores")), 3);
    }

    void nulos_dos_valores_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("titulos");
        for (const char* m : {"sqlite", "postgres"}) {
            auto fila = [m](const char* n, const char* c, const char* t) {
                QTest::addRow("%s %s", m, n) << QString::fromLatin1(m) << QString::fromUtf8(c) << QString::fromUtf8(t);
            };
            fila("no prestado", "fPrestado <> True", "Dos,Tres,Cuatro");
            fila("prestado", "fPrestado = True", "Uno");
            fila("igual nulo", "pAutor = NULL", "Tres");
            fila("distinto nulo", "pAutor <> NULL", "Uno,Dos,Cuatro");
            fila("not mayor", "not (VecesVista > 0)", "Dos,Tres");
            fila("menor", "VecesVista < 4", "Uno,Dos,Tres");
            fila("mayor", "VecesVista > 0", "Uno,Cuatro");
        }
    }
    void nulos_dos_valores() {
        QFETCH(QString, condicion);
        QFETCH(QString, titulos);
        PREPARAR
        tQuery q(p.Bd(), QStringLiteral("QryLibros"));
        q.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("where ") + condicion
              << QStringLiteral("order by Id");
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("sTitulo")).AsString();
        QCOMPARE(r.join(u','), titulos);
    }

    // A text filter whose pattern holds characters beyond the basic plane (two UTF-16 units each:
    // an emoji, a musical sign) keeps the same rows on both engines, in both forms the lists write
    // (without regard to case and accents; in capitals): such a character is one for "_" and the
    // pattern's length, and matches only itself. A lone half of one reaches either engine as the
    // "?" the statement's text carries in its place, a plain character.
    void like_fuera_del_plano_basico_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("patron");      // in capitals, as the filters write it; ESCAPE '\'
        QTest::addColumn<QString>("sin_caso");    // titles kept by "sTitulo COLLATE TEVO_NOCASE like"
        QTest::addColumn<QString>("mayusculas");  // titles kept by "upper(sTitulo) like"
        const QString mitad(QChar(0xD834));       // the first half of U+1D11E alone
        for (const char* m : {"sqlite", "postgres"}) {
            auto fila = [m](const char* n, const QString& p, const char* s, const char* u) {
                QTest::addRow("%s %s", m, n) << QString::fromLatin1(m) << p << QString::fromUtf8(s) << QString::fromUtf8(u);
            };
            fila("in the middle", QStringLiteral("%O 𝄞 REC%"), "lo 𝄞 Rec", "lo 𝄞 Rec");
            fila("at the start", QStringLiteral("𝄞%"), "𝄞 clave", "𝄞 clave");
            fila("at the end", QStringLiteral("%𝄞"), "Canción 𝄞𝄞,cancion 𝄞𝄞", "Canción 𝄞𝄞,cancion 𝄞𝄞");
            fila("two in a row after accents", QStringLiteral("%CIÓN 𝄞𝄞"), "Canción 𝄞𝄞,cancion 𝄞𝄞", "Canción 𝄞𝄞");
            fila("after an accent and _", QStringLiteral("%Ó_ 𝄞%"), "Canción 𝄞𝄞,cancion 𝄞𝄞", "Canción 𝄞𝄞");
            fila("between _", QStringLiteral("_😀_"), "x😀y", "x😀y");
            fila("next to %", QStringLiteral("%😀"), "😀", "😀");
            fila("_ for one", QStringLiteral("%O _ REC%"), "lo 𝄞 Rec,lo X Rec", "lo 𝄞 Rec,lo X Rec");
            fila("escaped", QStringLiteral("%O \\𝄞 REC%"), "lo 𝄞 Rec", "lo 𝄞 Rec");
            fila("after an escaped %", QStringLiteral("50\\% 😀 É%"), "50% 😀 ÉX", "50% 😀 ÉX");
            fila("lone half", u'A' + mitad + u'B', "a?b", "a?b");
            fila("lone half after %", u'%' + mitad + QStringLiteral("B"), "a?b", "a?b");
        }
    }
    void like_fuera_del_plano_basico() {
        QFETCH(QString, patron);
        QFETCH(QString, sin_caso);
        QFETCH(QString, mayusculas);
        PREPARAR
        p.Bd().Ejecutar_Sql(QStringLiteral("DELETE FROM BdLibros"));
        for (const char* t : {"lo 𝄞 Rec", "lo X Rec", "𝄞 clave", "Canción 𝄞𝄞", "cancion 𝄞𝄞", "😀", "x😀y", "50% 😀 ÉX",
                              "50 😀 éx", "a?b", "axb", "AB"})
            p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, pAutor) VALUES (?, 1)"), {QString::fromUtf8(t)});
        const auto titulos = [&](const QString& Condicion) {
            tQuery q(p.Bd(), QStringLiteral("QryLibros"));
            q.SQL << QStringLiteral("select * from BdLibros")
                  << QStringLiteral("where %1 like %2 ESCAPE '\\'").arg(Condicion, Dialecto::Literal_Texto(patron))
                  << QStringLiteral("order by Id");
            q.Open();
            QStringList r;
            for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("sTitulo")).AsString();
            return r.join(u',');
        };
        QCOMPARE(titulos(QStringLiteral("sTitulo COLLATE TEVO_NOCASE")), sin_caso);
        QCOMPARE(titulos(QStringLiteral("upper(sTitulo)")), mayusculas);
    }

    void maestro_detalle_data() { POR_MOTOR }
    void maestro_detalle() {
        PREPARAR
        tTabla libros(p.Bd(), QStringLiteral("TblLibros"));
        libros.TableName = QStringLiteral("BdLibros");
        tFuenteDatos ds;
        ds.SetDataSet(&libros);
        tTabla caps(p.Bd(), QStringLiteral("TblCapitulos"));
        caps.TableName = QStringLiteral("BdCapitulos");
        caps.SetMasterSource(&ds, QStringLiteral("Id"), QStringLiteral("pLibro"));
        libros.Open();
        caps.Open();
        QCOMPARE(caps.RecordCount(), 2);
        libros.Next();
        QCOMPARE(caps.RecordCount(), 1);
        QCOMPARE(caps.FieldByName(QStringLiteral("sNombre")).AsString(), QStringLiteral("c"));
        libros.Next();
        QCOMPARE(caps.RecordCount(), 0);
        QVERIFY(caps.Eof() && caps.Bof());
    }

    // Data sources silenced while the dataset works are told afterwards once, and only when
    // something changed meanwhile: a read that moved the cursor and put it back (as a grid reads
    // a page while it paints) tells nothing, so nothing showing the dataset is laid out again;
    // a record changed, the dataset reopened or the cursor left elsewhere is told. A state other
    // than the one they saw (an edit begun meanwhile) is told too, once, before the data.
    void controles_silenciados_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("paso");
        QTest::addColumn<int>("avisos");
        QTest::addColumn<int>("estados");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::addRow("%s read through and put back", motor) << motor << 0 << 0 << 0;
            QTest::addRow("%s nested read put back", motor) << motor << 1 << 0 << 0;
            QTest::addRow("%s another record changed, put back", motor) << motor << 2 << 1 << 0;
            QTest::addRow("%s reopened, put back", motor) << motor << 3 << 1 << 0;
            QTest::addRow("%s left on another record", motor) << motor << 4 << 1 << 0;
            QTest::addRow("%s edited and cancelled", motor) << motor << 5 << 1 << 0;
            QTest::addRow("%s reopened on a record and edited", motor) << motor << 6 << 1 << 1;
        }
    }
    void controles_silenciados() {
        PREPARAR
        QFETCH(int, paso);
        QFETCH(int, avisos);
        QFETCH(int, estados);
        tTabla t(p.Bd(), QStringLiteral("TblLibros"));
        t.TableName = QStringLiteral("BdLibros");
        t.Open();
        t.SetRecNo(2);
        const qint64 aqui = t.RecNo();
        // The counts outlive the source: letting go of its dataset at its end still tells them.
        int datos = 0, otros = 0, estado = 0, datos_antes_del_estado = -1;
        tEstadoDataset visto = t.State();
        tFuenteDatos fuente;
        fuente.SetDataSet(&t);
        QObject::connect(&fuente, &tFuenteDatos::DatosCambiados, &fuente, [&datos]() { ++datos; });
        QObject::connect(&fuente, &tFuenteDatos::Desplazado, &fuente, [&otros]() { ++otros; });
        QObject::connect(&fuente, &tFuenteDatos::EstadoCambiado, &fuente, [&]() {
            ++estado;
            visto = t.State();
            datos_antes_del_estado = datos;
        });
        QObject::connect(&fuente, &tFuenteDatos::RegistroCambiado, &fuente, [&otros](tCampo*) { ++otros; });
        t.DisableControls();
        switch (paso) {
            case 0:
                for (t.First(); !t.Eof(); t.Next()) {
                }
                t.SetRecNo(aqui);
                break;
            case 1:
                t.DisableControls();
                t.Last();
                t.EnableControls();
                QCOMPARE(datos, 0);
                t.SetRecNo(aqui);
                break;
            case 2:
                t.Next();
                t.Edit();
                t.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Otro"));
                t.Post();
                t.SetRecNo(aqui);
                break;
            case 3:
                t.Close();
                t.Open();
                t.SetRecNo(aqui);
                break;
            case 4:
                t.Last();
                break;
            case 5:
                t.Edit();
                t.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Otro"));
                t.Cancel();
                break;
            case 6: {
                // As an editor opens its record: closed, opened on it, edited.
                const QVariant clave = t.FieldByName(QStringLiteral("Id")).Value();
                t.Close();
                t.Open(clave);
                t.Edit();
                break;
            }
        }
        QCOMPARE(datos + otros + estado, 0);
        t.EnableControls();
        QCOMPARE(datos, avisos);
        QCOMPARE(estado, estados);
        QCOMPARE(int(visto), int(estados ? dsEdit : dsBrowse));
        // The state, when told, comes first.
        if (estados) QCOMPARE(datos_antes_del_estado, 0);
        QCOMPARE(otros, 0);
        if (t.State() == dsEdit) {
            QCOMPARE(t.RecNo(), aqui);
            t.Cancel();
            datos = avisos;
        }
        // Told or not, the next silenced spell starts afresh.
        t.SetRecNo(aqui);
        t.DisableControls();
        t.First();
        t.SetRecNo(aqui);
        t.EnableControls();
        QCOMPARE(datos, avisos);
    }

    void replicar_en_resultado_fijo_data() { POR_MOTOR }
    void replicar_en_resultado_fijo() {
        PREPARAR
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << QStringLiteral("select l.Id, l.sTitulo, a.sNombre as sAutor from BdLibros l")
                  << QStringLiteral("left join BdAutores a on a.Id = l.pAutor") << QStringLiteral("order by l.Id");
        lista.Open();
        QVERIFY(!lista.CanModify());
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("where Id = 2");
        vivo.RequestLive = true;
        vivo.Open();
        QVERIFY(vivo.ResultIsLive());
        vivo.Edit();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Dos bis"));
        vivo.Post();
        // Wherever the list stood, it stands on the record it was given; after a deletion, on
        // the row that followed it.
        lista.Last();
        lista.Replicar_Registro(vivo, 2);
        QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), 2);
        QCOMPARE(lista.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Dos bis"));
        QCOMPARE(lista.RecordCount(), 4);
        vivo.Delete();
        lista.Last();
        lista.Replicar_Registro(vivo, 2);
        QCOMPARE(lista.RecordCount(), 3);
        QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), 3);
        QVERIFY(!lista.Locate(QStringLiteral("Id"), {2}));
    }

    // A record a twin has just inserted lands once in its sorted place, also when the list was
    // read again after the insert and already holds it; an edited row stays once, in its place.
    void replicar_insercion_data() { POR_MOTOR }
    void replicar_insercion() {
        PREPARAR
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << QStringLiteral("select l.Id, l.sTitulo from BdLibros l") << QStringLiteral("order by l.sTitulo");
        lista.Open();
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("where Id = 0");
        vivo.RequestLive = true;
        vivo.Open();
        auto titulos = [&lista]() {
            QStringList t;
            for (lista.First(); !lista.Eof(); lista.Next()) t << lista.FieldByName(QStringLiteral("sTitulo")).AsString();
            return t;
        };
        auto nuevo = [&vivo](const QString& Titulo) -> QVariant {
            vivo.Insert();
            vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(Titulo);
            vivo.Post();
            return vivo.Ultimo_Post_Insercion() ? vivo.Ultima_Clave_Insertada() : QVariant();
        };
        // Read before the insert: added in its place.
        const QVariant ocho = nuevo(QStringLiteral("Ocho"));
        QVERIFY(ocho.isValid());
        lista.Replicar_Registro(vivo, ocho);
        QCOMPARE(titulos(), (QStringList{"Cuatro", "Dos", "Ocho", "Tres", "Uno"}));
        // The row just added, edited at once through the twin: replaced where it stands.
        vivo.Edit();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Ocho bis"));
        vivo.Post();
        lista.Replicar_Registro(vivo, ocho);
        QCOMPARE(titulos(), (QStringList{"Cuatro", "Dos", "Ocho bis", "Tres", "Uno"}));
        // Read after the insert: the row is there already and stays once.
        const QVariant k = nuevo(QStringLiteral("Diez"));
        QVERIFY(k.isValid());
        lista.Close();
        lista.Open();
        lista.Replicar_Registro(vivo, k);
        QCOMPARE(titulos(), (QStringList{"Cuatro", "Diez", "Dos", "Ocho bis", "Tres", "Uno"}));
        // An edit changing the sort value (not an insert: the whole list is searched); the row is
        // replaced where it stands, as an edited record stays under the user's eyes.
        vivo.Edit();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Zeta"));
        vivo.Post();
        QVERIFY(!vivo.Ultimo_Post_Insercion());
        lista.Replicar_Registro(vivo, k);
        QCOMPARE(titulos(), (QStringList{"Cuatro", "Zeta", "Dos", "Ocho bis", "Tres", "Uno"}));
    }

    // A book posted through the twin lands in a list of several pages, read before the insert
    // (all of it, or only its first page and the current record's), where the order puts it:
    // first, last, among equal titles (at a page's edge too), with a NULL title, in descending
    // and multi-column orders, also after a straight insert that sorts before it. Every row of
    // the list then matches a plain SELECT ... ORDER BY, and the list stands on the new book, at
    // its row, wherever it stood before.
    void replicar_insercion_paginas_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QVariant>("titulo");
        QTest::addColumn<bool>("toda");   // the whole list read before the insert
        QTest::addColumn<bool>("otra");   // a straight insert sorting first, before the twin's
        struct tCaso {
            const char* nombre;
            const char* orden;
            QVariant titulo;
            bool toda, otra;
        };
        const tCaso casos[] = {
            {"first", "sTitulo COLLATE TEVO_NOCASE", QStringLiteral("A"), false, false},
            {"last", "sTitulo COLLATE TEVO_NOCASE", QStringLiteral("Z"), false, false},
            {"among equals", "sTitulo COLLATE TEVO_NOCASE", QStringLiteral("t075"), false, false},
            {"at a page's edge", "sTitulo COLLATE TEVO_NOCASE, Id", QStringLiteral("T030"), false, false},
            {"null title", "sTitulo COLLATE TEVO_NOCASE, Id", QVariant(), false, false},
            {"descending", "sTitulo COLLATE TEVO_NOCASE DESC", QStringLiteral("T100"), false, false},
            {"descending null", "sTitulo COLLATE TEVO_NOCASE DESC, Id DESC", QVariant(), false, false},
            {"two keys mixed", "sTitulo desc, Id", QStringLiteral("T075"), false, false},
            {"held rows", "sTitulo COLLATE TEVO_NOCASE, Id", QStringLiteral("T075"), true, false},
            {"after another insert", "sTitulo COLLATE TEVO_NOCASE", QStringLiteral("T075"), false, true},
            {"held, after another insert", "sTitulo COLLATE TEVO_NOCASE, Id", QStringLiteral("T075"), true, true},
        };
        for (const char* m : {"sqlite", "postgres"})
            for (const tCaso& c : casos) {
                // PostgreSQL does not keep the order of rows that sort alike from one window of
                // rows to the next, so there the key ends every order.
                QString orden = QString::fromLatin1(c.orden);
                if (*m == 'p' && !orden.contains(QLatin1String("Id"))) orden += QStringLiteral(", Id");
                QTest::addRow("%s %s", m, c.nombre) << QString::fromLatin1(m) << orden << c.titulo << c.toda << c.otra;
            }
    }
    void replicar_insercion_paginas() {
        PREPARAR
        QFETCH(QString, orden);
        QFETCH(QVariant, titulo);
        QFETCH(bool, toda);
        QFETCH(bool, otra);
        tConexion& c = p.Bd().Conexion();
        // 10 books without a title, then titles T000..T149 three times each.
        Libros_Numerados(p.Bd(), 10, 450);
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << QStringLiteral("select Id, sTitulo from BdLibros") << QStringLiteral("order by ") + orden;
        lista.Open();
        if (toda)
            for (lista.First(); !lista.Eof(); lista.Next()) {
            }
        lista.SetRecNo(301);
        if (otra) c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('A')"));
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros");
        vivo.RequestLive = true;
        vivo.Open();
        vivo.Insert();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(titulo);
        vivo.Post();
        const qint64 nuevo = vivo.Ultima_Clave_Insertada().toLongLong();
        lista.Replicar_Registro(vivo, nuevo);

        // Rows that sort alike may come in any order: compared by title, and each key once.
        const bool exacto = orden.contains(QLatin1String("Id"));
        std::vector<std::pair<qint64, QString>> plano;
        for (const tFila& f : c.Consultar(Dialecto::Traducir(QStringLiteral("SELECT Id, sTitulo FROM BdLibros ORDER BY ") + orden,
                                                             c.Motor()).Sql))
            // A list held whole shows what others wrote only when read again.
            if (!(toda && otra && f[1].toString() == QLatin1String("A")))
                plano.emplace_back(f[0].toLongLong(), f[1].isNull() ? QStringLiteral("<null>") : f[1].toString());
        QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), nuevo);
        QCOMPARE(lista.RecordCount(), qint64(plano.size()));
        const qint64 recno = lista.RecNo();
        QSet<qint64> vistos;
        qint64 fila = 0;
        for (lista.First(); !lista.Eof(); lista.Next(), ++fila) {
            const qint64 id = lista.FieldByName(QStringLiteral("Id")).AsInteger();
            const QString t = lista.FieldByName(QStringLiteral("sTitulo")).IsNull() ? QStringLiteral("<null>")
                                                                                  : lista.FieldByName(QStringLiteral("sTitulo")).AsString();
            QVERIFY2(fila < qint64(plano.size()), "more rows than the engine's");
            QVERIFY2(t == plano[size_t(fila)].second && (!exacto || id == plano[size_t(fila)].first),
                     qPrintable(QStringLiteral("row %1: %2 (%3), the engine has %4 (%5)")
                                    .arg(fila).arg(id).arg(t).arg(plano[size_t(fila)].first).arg(plano[size_t(fila)].second)));
            QVERIFY2(!vistos.contains(id), qPrintable(QStringLiteral("row %1: key %2 twice").arg(fila).arg(id)));
            vistos.insert(id);
            if (id == nuevo) QCOMPARE(recno, fila + 1);
        }
        QCOMPARE(fila, qint64(plano.size()));
        QVERIFY(vistos.contains(nuevo));
    }

    // A book posted through the twin into a list of several pages with no order of its own: it
    // lands where the engine gives it, the list stands on it, and every row matches the same
    // SELECT run straight. Where SQLite reads the table in its key's order (a plain scan), its
    // place is counted by key: the list's pages after the current one are not read through.
    void replicar_insercion_sin_orden_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("por_clave");  // SQLite reads it in key order: no page read through
        for (const char* m : {"sqlite", "postgres"}) {
            const bool sqlite = *m == 's';
            QTest::addRow("%s whole table", m) << QString::fromLatin1(m) << QStringLiteral("select * from BdLibros") << sqlite;
            QTest::addRow("%s under a condition", m)
                << QString::fromLatin1(m) << QStringLiteral("select * from BdLibros where pAutor = 1") << sqlite;
            // Read through the title index, which holds both columns: title order, not the key's.
            QTest::addRow("%s two columns", m) << QString::fromLatin1(m) << QStringLiteral("select Id, sTitulo from BdLibros")
                                               << false;
        }
    }
    void replicar_insercion_sin_orden() {
        PREPARAR
        QFETCH(QString, sql);
        QFETCH(bool, por_clave);
        tConexion& c = p.Bd().Conexion();
        Libros_Numerados(p.Bd(), 10, 450);
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << sql;
        lista.Open();
        lista.SetRecNo(51);
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros") << QStringLiteral("order by Id");
        vivo.RequestLive = true;
        vivo.Open();
        vivo.Insert();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("A"));
        vivo.FieldByName(QStringLiteral("pAutor")).SetValue(1);
        vivo.Post();
        const qint64 nuevo = vivo.Ultima_Clave_Insertada().toLongLong();
        {
            const tContadorSql paginas(QRegularExpression(QStringLiteral("rows from [1-9]\\d* : ")));
            lista.Replicar_Registro(vivo, nuevo);
            if (por_clave) QCOMPARE(paginas.Cuenta(), 0);
        }
        QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), nuevo);
        const qint64 recno = lista.RecNo();
        std::vector<qint64> plano;
        for (const tFila& f : c.Consultar(Dialecto::Traducir(sql, c.Motor()).Sql)) plano.push_back(f[0].toLongLong());
        QCOMPARE(lista.RecordCount(), qint64(plano.size()));
        qint64 fila = 0;
        for (lista.First(); !lista.Eof(); lista.Next(), ++fila) {
            QVERIFY2(fila < qint64(plano.size()), "more rows than the engine's");
            const qint64 id = lista.FieldByName(QStringLiteral("Id")).AsInteger();
            QVERIFY2(id == plano[size_t(fila)],
                     qPrintable(QStringLiteral("row %1: %2, the engine has %3").arg(fila).arg(id).arg(plano[size_t(fila)])));
            if (id == nuevo) QCOMPARE(recno, fila + 1);
        }
        QCOMPARE(fila, qint64(plano.size()));
    }

    // A list read only at its start (its row count not asked for yet), then a post: an edit through
    // the twin that moves a book from far down to near the top, a book inserted through the twin,
    // one posted in the list itself, or a book on the list's first page deleted through the twin.
    // Looking for the edited book reads the list's later pages as the engine now
    // has them, where the book is no longer; the book is then placed among the rows read by then,
    // which already hold it: it stays once. Counted, read through, its last row and a locate all
    // agree with a plain SELECT ... ORDER BY.
    void replicar_sin_total_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("filtro");  // the list's condition, as SQL on BdLibros
        QTest::addColumn<QString>("paso");    // "edit", "twin insert", "insert here" or "delete"
        QTest::addColumn<QString>("titulo");  // the title posted
        QTest::addColumn<QString>("libro");   // the title of the book the twin stands on
        struct tCaso {
            const char* nombre;
            const char* filtro;
            const char* paso;
            const char* titulo;
            const char* libro;
        };
        const tCaso casos[] = {
            {"edit moved up", "", "edit", "T001X", "T140"},
            {"edit moved up, filtered", "sTitulo >= 'T050'", "edit", "T050X", "T140"},
            {"twin insert", "", "twin insert", "T001X", "T140"},
            {"twin insert, filtered", "sTitulo >= 'T050'", "twin insert", "T050X", "T140"},
            {"insert here, filtered", "sTitulo >= 'T050'", "insert here", "T050X", "T140"},
            {"delete on the first page", "", "delete", "", "T001"},
        };
        for (const char* m : {"sqlite", "postgres"})
            for (const tCaso& c : casos)
                QTest::addRow("%s %s", m, c.nombre) << QString::fromLatin1(m) << QString::fromLatin1(c.filtro)
                                                    << QString::fromLatin1(c.paso) << QString::fromLatin1(c.titulo)
                                                    << QString::fromLatin1(c.libro);
    }
    void replicar_sin_total() {
        PREPARAR
        QFETCH(QString, filtro);
        QFETCH(QString, paso);
        QFETCH(QString, titulo);
        QFETCH(QString, libro);
        tConexion& c = p.Bd().Conexion();
        Libros_Numerados(p.Bd(), 0, 450);
        const QString orden = QStringLiteral("sTitulo COLLATE TEVO_NOCASE, Id");
        const QString donde = filtro.isEmpty() ? QString() : QStringLiteral(" where ") + filtro;
        auto en_motor = [&]() {
            std::vector<qint64> ids;
            for (const tFila& f : c.Consultar(
                     Dialecto::Traducir(QStringLiteral("SELECT Id FROM BdLibros") + donde + QStringLiteral(" ORDER BY ") + orden, c.Motor()).Sql))
                ids.push_back(f[0].toLongLong());
            return ids;
        };
        // The first book with that title (T140: four pages down).
        const qint64 lejos = c.Valor(QStringLiteral("SELECT min(Id) FROM BdLibros WHERE sTitulo = ?"), {libro}).toLongLong();
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << QStringLiteral("select * from BdLibros") + donde << QStringLiteral("order by ") + orden;
        lista.RequestLive = true;
        lista.Open();
        QCOMPARE(lista.RecNo(), qint64(1));
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros where Id = %1").arg(lejos);
        vivo.RequestLive = true;
        vivo.Open();
        qint64 id = lejos;
        if (paso == QLatin1String("insert here")) {
            lista.Insert();
            lista.FieldByName(QStringLiteral("sTitulo")).SetValue(titulo);
            lista.Post();
            id = lista.Ultima_Clave_Insertada().toLongLong();
        } else if (paso == QLatin1String("delete")) {
            vivo.Delete();
            lista.Replicar_Registro(vivo, id);
        } else {
            if (paso == QLatin1String("edit")) vivo.Edit();
            else vivo.Insert();
            vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(titulo);
            vivo.Post();
            if (paso != QLatin1String("edit")) id = vivo.Ultima_Clave_Insertada().toLongLong();
            lista.Replicar_Registro(vivo, id);
        }
        const bool borrado = paso == QLatin1String("delete");
        if (!borrado) QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), id);
        const std::vector<qint64> motor_ids = en_motor();
        QCOMPARE(lista.RecordCount(), qint64(motor_ids.size()));
        QSet<qint64> vistos;
        qint64 fila = 0;
        for (lista.First(); !lista.Eof(); lista.Next(), ++fila) {
            const qint64 k = lista.FieldByName(QStringLiteral("Id")).AsInteger();
            QVERIFY2(fila < qint64(motor_ids.size()), "more rows than the engine's");
            QVERIFY2(!vistos.contains(k), qPrintable(QStringLiteral("row %1: key %2 twice").arg(fila).arg(k)));
            vistos.insert(k);
            QVERIFY2(k == motor_ids[size_t(fila)],
                     qPrintable(QStringLiteral("row %1: %2, the engine has %3").arg(fila).arg(k).arg(motor_ids[size_t(fila)])));
        }
        QCOMPARE(fila, qint64(motor_ids.size()));
        lista.Last();
        QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), motor_ids.back());
        if (borrado) {
            QVERIFY(!lista.Locate(QStringLiteral("Id"), {id}));
            return;
        }
        QVERIFY(lista.Locate(QStringLiteral("Id"), {id}));
        const qint64 aqui = qint64(std::find(motor_ids.begin(), motor_ids.end(), id) - motor_ids.begin());
        QCOMPARE(lista.RecNo(), aqui + 1);
    }

    // Posts through the twin one after another (inserts, an edit that moves a book across the
    // order, a delete) each land where a plain SELECT ... ORDER BY puts them, with the order's
    // kept places (a few rows apart here) followed through the posts; a write by another
    // connection or a filter change between posts drops them and the next post still lands
    // right; a plain INSERT on the same connection is followed and keeps them.
    void replicar_en_serie_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("entre");  // what happens after the third post
        for (const char* m : {"sqlite", "postgres"})
            for (const char* e : {"nothing", "another connection", "same connection", "filter"})
                if (*m == 's' || *e == 'n') QTest::addRow("%s %s", m, e) << QString::fromLatin1(m) << QString::fromLatin1(e);
    }
    void replicar_en_serie() {
        PREPARAR
        QFETCH(QString, entre);
        tConexion& c = p.Bd().Conexion();
        const bool pg = motor == QLatin1String("postgres");
        Libros_Numerados(p.Bd(), 0, 300);
        const QString orden = QStringLiteral("sTitulo COLLATE TEVO_NOCASE, Id");
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << QStringLiteral("select Id, sTitulo from BdLibros") << QStringLiteral("order by ") + orden;
        lista.Fijar_Filas_Por_Marca(16);
        lista.Open();
        lista.SetRecNo(150);
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros");
        vivo.RequestLive = true;
        vivo.Open();
        QString filtro;  // the list's filter, as SQL on BdLibros
        // Where the engine puts the book in the list's order (and filter), and the list's rows.
        auto en_motor = [&](const QVariant& Id) {
            const QString sql = QStringLiteral("SELECT Id FROM BdLibros") +
                                (filtro.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filtro) + QStringLiteral(" ORDER BY ") + orden;
            qint64 i = 0, aqui = -1;
            for (const tFila& f : c.Consultar(Dialecto::Traducir(sql, c.Motor()).Sql)) {
                if (f[0].toLongLong() == Id.toLongLong()) aqui = i;
                ++i;
            }
            return std::make_pair(aqui, i);
        };
        enum tPaso { Insertar, Editar, Borrar };
        const struct {
            tPaso paso;
            const char* titulo;
        } pasos[] = {{Insertar, "T075"}, {Insertar, "T020"}, {Insertar, "T140x"}, {Editar, "T060"}, {Insertar, "T050"},
                     {Editar, "T145"},   {Borrar, ""},       {Insertar, "Z"},     {Insertar, "T100"}, {Insertar, "T075"}};
        int n = 0;
        for (const auto& paso : pasos) {
            if (paso.paso == Insertar) vivo.Insert();
            if (paso.paso == Editar) vivo.Edit();
            if (paso.paso == Borrar) {
                const QVariant k = vivo.FieldByName(QStringLiteral("Id")).Value();
                vivo.Delete();
                lista.Replicar_Registro(vivo, k);
                QCOMPARE(en_motor(k).first, qint64(-1));
            } else {
                vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QString::fromLatin1(paso.titulo));
                vivo.Post();
                const QVariant k = vivo.FieldByName(QStringLiteral("Id")).Value();
                lista.Replicar_Registro(vivo, k);
                QCOMPARE(lista.FieldByName(QStringLiteral("Id")).Value().toLongLong(), k.toLongLong());
                // The row as the list gives it, read again from elsewhere in the list, as a grid
                // reads its pages: the book as posted. (Reading elsewhere leaves a statement
                // running, which the other connection's write below would wait for.)
                if (entre == QLatin1String("nothing")) {
                    const qint64 aqui = lista.RecNo();
                    lista.SetRecNo(aqui > 150 ? 1 : lista.RecordCount());
                    lista.SetRecNo(aqui);
                    QCOMPARE(lista.FieldByName(QStringLiteral("Id")).Value().toLongLong(), k.toLongLong());
                    QCOMPARE(lista.FieldByName(QStringLiteral("sTitulo")).AsString(), QString::fromLatin1(paso.titulo));
                }
                // An edited book stays under the user's eyes while the list holds the rows it was
                // on; a new one stands where the engine has it, among its neighbours in the order
                // (titles here are capitals and digits: plain text order is the list's). In the
                // filtered list the book edited right after the filter (T140x to T060) may still be
                // shown where it was, after the later books: a new book further on then stands one
                // row before the engine's place for it, and its neighbours tell it is in its place.
                if (paso.paso == Insertar && entre == QLatin1String("filter") && n >= 8) {
                    const qint64 aqui = lista.RecNo();
                    auto clave = [&](qint64 Fila) {
                        lista.SetRecNo(Fila);
                        return std::make_pair(lista.FieldByName(QStringLiteral("sTitulo")).AsString(),
                                              lista.FieldByName(QStringLiteral("Id")).Value().toLongLong());
                    };
                    const auto propia = clave(aqui);
                    if (aqui > 1) QVERIFY2(clave(aqui - 1) < propia, paso.titulo);
                    if (aqui < lista.RecordCount()) QVERIFY2(propia < clave(aqui + 1), paso.titulo);
                    // The rows shown after it that sort before it: the edited book, where it was.
                    qint64 desplazadas = 0;
                    for (qint64 i = aqui + 1; i <= lista.RecordCount(); ++i)
                        if (clave(i) < propia) ++desplazadas;
                    QVERIFY2(desplazadas <= 1, paso.titulo);
                    lista.SetRecNo(aqui);
                    QCOMPARE(lista.RecNo() - 1, en_motor(k).first - desplazadas);
                } else if (paso.paso == Insertar) {
                    QVERIFY2(lista.RecNo() - 1 == en_motor(k).first, paso.titulo);
                }
            }
            // What others wrote shows once the list reads rows again: at an insert.
            if (paso.paso == Insertar) QCOMPARE(lista.RecordCount(), en_motor(QVariant()).second);
            // From the second post on, nothing else having written, the places are kept.
            const bool seguida = entre == QLatin1String("nothing") || entre == QLatin1String("same connection");
            if (!pg && n >= 1 && (seguida || n >= 5))
                QVERIFY2(lista.Con_Marcas_Vigentes(), paso.titulo);
            if (++n != 3) continue;
            if (entre == QLatin1String("another connection")) {
                tConexionSqlite otra(static_cast<tConexionSqlite&>(c).Fichero(), 1000, false);
                otra.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('T001')"));
            } else if (entre == QLatin1String("same connection")) {
                c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('T001')"));
            } else if (entre == QLatin1String("filter")) {
                filtro = QStringLiteral("sTitulo >= 'T050'");
                lista.SetFilter(filtro);
                lista.SetFiltered(true);
            }
            if (!pg) QCOMPARE(lista.Con_Marcas_Vigentes(), seguida);
        }
        // The list as a whole: the engine's rows in its order.
        const auto [ultimo, total] = en_motor(QVariant());
        Q_UNUSED(ultimo);
        QCOMPARE(lista.RecordCount(), total);
    }

    // Writes on the list's own connection between twin posts, each row of them reported by
    // SQLite's update hook: rows added to the list's table (let in by its filter or not) and rows
    // of a table the list does not read keep the order's kept places, each place still counting
    // exactly the rows the engine has before it; anything the hook cannot vouch for (a change or
    // deletion of the list's rows, a joined lookup's row, a rollback, a statement that failed
    // part-way, DDL, REPLACE, a trigger, more rows than are followed, the truncate optimisation)
    // drops them. Either way the next post lands where the engine puts it.
    void marcas_tras_escrituras_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("antes");  // run before the list opens
        QTest::addColumn<QStringList>("entre");  // run between the second and third posts
        QTest::addColumn<bool>("conservadas");
        QTest::addColumn<bool>("edita");  // the third post edits the book added last, not a new one
        const QStringList nada;
        auto fila = [](const char* Nombre, const QStringList& Antes, const QStringList& Entre, bool Conservadas,
                       bool Edita = false) {
            QTest::newRow(Nombre) << QStringLiteral("sqlite") << Antes << Entre << Conservadas << Edita;
        };
        fila("insert let in by the filter", nada, {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"}, true);
        fila("insert left out by the filter", nada, {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T010X', 1)"}, true);
        fila("insert of rows in and out, in a transaction", nada,
             {"BEGIN", "INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T055X', 1), ('T010X', 2), ('T149X', 3)",
              "INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T050', 1)", "COMMIT"},
             true);
        // The twin's post then moves the row added between: it must not count at its new place
        // as well as at the one it was added at.
        fila("insert then edited through the twin", nada, {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"},
             false, true);
        fila("unrelated table", nada,
             {"INSERT INTO BdCapitulos (pLibro, sNombre) VALUES (1, 'x')", "UPDATE BdCapitulos SET sNombre = 'y' WHERE pLibro = 1",
              "DELETE FROM BdCapitulos WHERE Id = 1"},
             true);
        fila("failed with nothing written", nada, {"!INSERT INTO BdLibros (Id, sTitulo) VALUES ((SELECT min(Id) FROM BdLibros), 'T080X')"}, true);
        fila("update of a listed row", nada, {"UPDATE BdLibros SET sTitulo = 'T051' WHERE sTitulo = 'T140'"}, false);
        // Even of rows the filter leaves out: where a deleted row stood is not known.
        fila("delete of the list's table", nada, {"DELETE FROM BdLibros WHERE sTitulo = 'T010'"}, false);
        fila("joined lookup table", nada, {"UPDATE BdAutores SET sNombre = 'Zeta' WHERE Id = 2"}, false);
        fila("rollback", nada, {"BEGIN", "INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T080X', 1)", "ROLLBACK"}, false);
        fila("rollback to a savepoint", nada,
             {"BEGIN", "SAVEPOINT p", "INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T080X', 1)", "ROLLBACK TO SAVEPOINT p",
              "RELEASE SAVEPOINT p", "COMMIT"},
             false);
        fila("statement failed part-way", nada, {"!INSERT INTO BdLibros (Id, sTitulo) VALUES (NULL, 'T080X'), ((SELECT min(Id) FROM BdLibros), 'T081X')"},
             false);
        fila("DDL", nada, {"CREATE INDEX IndAutorPrueba ON BdLibros (pAutor)"}, false);
        fila("replace", nada, {"INSERT OR REPLACE INTO BdLibros (Id, sTitulo, pAutor) VALUES ((SELECT min(Id) + 2 FROM BdLibros), 'T052X', 1)"}, false);
        fila("trigger", {"CREATE TRIGGER BorraLibro AFTER INSERT ON BdCapitulos BEGIN DELETE FROM BdLibros WHERE Id = (SELECT min(Id) + 6 FROM BdLibros); END"},
             {"INSERT INTO BdCapitulos (pLibro, sNombre) VALUES (1, 'x')"}, false);
        // A trigger fires only for its own table: one on a table nobody wrote (as the name links
        // keep on the movies and the music), its body calling replace(), leaves an insert of a
        // book vouched for; one on the table written does not, even when it writes nothing.
        fila("trigger on a table not written", {"CREATE TRIGGER NombraCapitulo AFTER INSERT ON BdCapitulos BEGIN "
                                                "UPDATE BdCapitulos SET sNombre = replace(new.sNombre, 'a', 'b') WHERE Id = new.Id; END"},
             {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"}, true);
        fila("trigger on the table written", {"CREATE TRIGGER MiraLibro AFTER INSERT ON BdLibros BEGIN SELECT 1; END"},
             {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"}, false);
        fila("temporary trigger on the table written", {"CREATE TEMP TRIGGER MiraLibro AFTER INSERT ON main.BdLibros BEGIN SELECT 1; END"},
             {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"}, false);
        // A list may read the table through a view that does not name it.
        fila("view", {"CREATE VIEW VistaLibros AS SELECT Id, sTitulo FROM BdLibros"},
             {"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"}, false);
        fila("more rows than are followed", nada,
             {"INSERT INTO BdLibros (sTitulo, pAutor) SELECT sTitulo || 'X', 1 FROM BdLibros LIMIT 70"}, false);
        fila("truncate of an unrelated table", nada, {"DELETE FROM BdCapitulos"}, false);
        QTest::newRow("postgres insert") << QStringLiteral("postgres") << nada
                                         << QStringList{"INSERT INTO BdLibros (sTitulo, pAutor) VALUES ('T070X', 1)"} << false
                                         << false;
    }
    void marcas_tras_escrituras() {
        PREPARAR
        QFETCH(QStringList, antes);
        QFETCH(QStringList, entre);
        QFETCH(bool, conservadas);
        QFETCH(bool, edita);
        tConexion& c = p.Bd().Conexion();
        const bool pg = motor == QLatin1String("postgres");
        Libros_Numerados(p.Bd(), 0, 300);
        for (const QString& s : antes) c.Ejecutar(s);
        // Titles are capitals and digits: the engine's plain comparison orders them as the list.
        const QString sql = QStringLiteral("select L.Id as Id, L.sTitulo as sTitulo, A.sNombre as sAutor from BdLibros L "
                                           "left join BdAutores A on A.Id = L.pAutor");
        const QString filtro = QStringLiteral("where L.sTitulo >= 'T050'");
        tQuery lista(p.Bd(), QStringLiteral("QryLibros"));
        lista.SQL << sql << filtro << QStringLiteral("order by sTitulo COLLATE TEVO_NOCASE, Id");
        lista.Fijar_Filas_Por_Marca(16);
        lista.Open();
        lista.SetRecNo(100);
        tQuery vivo(p.Bd(), QStringLiteral("QryLibrosVivo"));
        vivo.SQL << QStringLiteral("select * from BdLibros");
        vivo.RequestLive = true;
        vivo.Open();
        const QString base = QStringLiteral("SELECT r.Id FROM (%1 %2) AS r").arg(sql, filtro);
        // Where the engine has the book in the list's order, and the list's row count.
        auto en_motor = [&](qint64 Id) {
            qint64 i = 0, aqui = -1;
            for (const tFila& f : c.Consultar(base + QStringLiteral(" ORDER BY r.sTitulo, r.Id"))) {
                if (f[0].toLongLong() == Id) aqui = i;
                ++i;
            }
            return std::make_pair(aqui, i);
        };
        auto publicar = [&](const char* Titulo, qint64 Editado = -1) {
            if (Editado < 0) {
                vivo.Insert();
            } else {
                vivo.Refresh();
                QVERIFY(vivo.Locate(QStringLiteral("Id"), {Editado}));
                vivo.Edit();
            }
            vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QString::fromLatin1(Titulo));
            vivo.FieldByName(QStringLiteral("pAutor")).SetValue(1);
            vivo.Post();
            const qint64 k = vivo.FieldByName(QStringLiteral("Id")).AsInteger();
            lista.Replicar_Registro(vivo, k);
            QCOMPARE(lista.FieldByName(QStringLiteral("Id")).AsInteger(), k);
            // An edited book stays under the user's eyes until the list is read again.
            if (Editado >= 0) return lista.Refresh();
            const auto [aqui, total] = en_motor(k);
            QCOMPARE(lista.RecNo() - 1, aqui);
            QCOMPARE(qint64(lista.RecordCount()), total);
        };
        // Every kept place against the engine: the rows before it and the rows in all.
        auto comprobar_marcas = [&]() {
            const tMarcasOrden& m = lista.Marcas();
            QVERIFY(m.Numero() > 2);
            QCOMPARE(m.Total(), en_motor(-1).second);
            const size_t i = 0, t = 1;  // the result's columns Id and sTitulo
            for (int j = 0; j < m.Numero(); ++j) {
                const tFila& f = m.Fila_Marca(j);
                const qint64 n = c.Valor(QStringLiteral("SELECT count(*) FROM (%1 %2) AS r WHERE r.sTitulo < ? OR "
                                                        "(r.sTitulo = ? AND r.Id < ?)")
                                             .arg(sql, filtro),
                                         {f[t], f[t], f[i]})
                                     .toLongLong();
                QVERIFY2(m.Antes_De(j) == n, qPrintable(f[t].toString()));
            }
        };
        publicar("T060A");
        publicar("T120A");
        if (!pg) {
            QVERIFY(lista.Con_Marcas_Vigentes());
            comprobar_marcas();
        }
        for (QString s : entre) {
            const bool falla = s.startsWith(QLatin1Char('!'));
            if (falla) s.remove(0, 1);
            if (falla) QVERIFY_THROWS_EXCEPTION(tExcepcionBd, c.Ejecutar(s));
            else c.Ejecutar(s);
        }
        if (!pg && !edita) {
            QCOMPARE(lista.Con_Marcas_Vigentes(), conservadas);
            if (conservadas) comprobar_marcas();
        }
        publicar("T090B", edita ? c.Valor(QStringLiteral("SELECT max(Id) FROM BdLibros")).toLongLong() : -1);
        publicar("T055B");
        if (!pg && conservadas) QVERIFY(lista.Con_Marcas_Vigentes());
        // Whatever was kept counts what the engine has.
        if (!pg && lista.Con_Marcas_Vigentes()) comprobar_marcas();
    }

    // Patches over a result of several pages: rows added in their sorted place (before engine
    // rows, before other added rows, at the end), deleted and replaced, checked row by row
    // against a plain list that had the same done to it.
    void parches_sobre_paginas_data() { POR_MOTOR }
    void parches_sobre_paginas() {
        PREPARAR
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
        p.Bd().StartTransaction();
        for (int i = 1; i <= 350; ++i) p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (?, ?)"), {i, i * 10});
        p.Bd().Commit();
        tResultadoPaginado r(p.Bd().Conexion(), QStringLiteral("SELECT n FROM BdNumeros ORDER BY n"), {});
        std::vector<qint64> modelo;
        for (int i = 1; i <= 350; ++i) modelo.push_back(i * 10);
        auto insertar = [&](qint64 n) {
            const qint64 pos = std::upper_bound(modelo.begin(), modelo.end(), n) - modelo.begin();
            modelo.insert(modelo.begin() + pos, n);
            QCOMPARE(r.Insertar(pos, tFila{n}), pos);
        };
        auto borrar = [&](qint64 pos) {
            modelo.erase(modelo.begin() + pos);
            r.Borrar(pos);
        };
        auto comprobar = [&](const char* paso) {
            QCOMPARE(r.Cuenta(), qint64(modelo.size()));
            tFila f;
            for (size_t i = 0; i < modelo.size(); ++i) {
                QVERIFY2(r.Fila(qint64(i), f), paso);
                QVERIFY2(f[0].toLongLong() == modelo[i], qPrintable(QStringLiteral("%1: row %2 is %3, not %4")
                                                                      .arg(QLatin1String(paso)).arg(i)
                                                                      .arg(f[0].toLongLong()).arg(modelo[i])));
            }
            QVERIFY(!r.Fila(qint64(modelo.size()), f));
        };
        insertar(5);
        insertar(1005);
        insertar(1005);
        insertar(2995);  // on the third page
        insertar(99999);
        comprobar("added");
        borrar(0);                                 // an added row
        borrar(50);                                // an engine row
        borrar(qint64(modelo.size()) - 1);         // the one at the end
        comprobar("deleted");
        insertar(1006);  // right after two added rows of the same anchor
        insertar(515);   // where an engine row was deleted
        const qint64 pos = std::find(modelo.begin(), modelo.end(), 1005) - modelo.begin();
        r.Reemplazar(pos, tFila{1004});
        modelo[size_t(pos)] = 1004;
        r.Reemplazar(3, tFila{41});
        modelo[3] = 41;
        comprobar("replaced");
        QCOMPARE(r.Anadir(tFila{7}), qint64(modelo.size()));
        modelo.push_back(7);
        comprobar("appended");
    }

    void muchas_filas_por_paginas_data() { POR_MOTOR }
    void muchas_filas_por_paginas() {
        PREPARAR
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
        p.Bd().StartTransaction();
        for (int i = 1; i <= 2500; ++i) p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (?, ?)"), {i, i * 2});
        p.Bd().Commit();
        tQuery q(p.Bd(), QStringLiteral("QryNumeros"));
        q.SQL << QStringLiteral("select * from BdNumeros") << QStringLiteral("order by Id");
        q.Open();
        q.Last();
        QCOMPARE(q.FieldByName(QStringLiteral("n")).AsInteger(), 5000);
        QCOMPARE(q.RecNo(), 2500);
        q.SetRecNo(1234);
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), 1234);
        q.MoveBy(-1000);
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), 234);
        qint64 suma = 0, filas = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            suma += q.FieldByName(QStringLiteral("Id")).AsInteger();
            ++filas;
        }
        QCOMPARE(filas, 2500);
        QCOMPARE(suma, 2500LL * 2501 / 2);
        const tMarcador m = (q.SetRecNo(777), q.GetBookmark());
        q.First();
        q.GotoBookmark(m);
        QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), 777);
    }

    // A list reopened on its record in an order no index serves: it stands on that record, and
    // every row around it and back at the start is the engine's row there (the first page is
    // kept while the sort is stepped through, also to a record further down than the pages a
    // result keeps, and later pages go on from the same statement).
    // Orders with keys in mixed directions and in one (whose place the engine counts as one
    // comparison of the keys together), over values with NULLs among them.
    void abrir_en_registro_data() {
        // The record's row in the order; -1: a key not there.
        Filas_Lugares({"n desc, Id", "n, Id", "n desc, Id desc"}, {0, 99, 100, 1234, 2499, 7999, -1});
    }
    void abrir_en_registro() {
        PREPARAR
        QFETCH(QString, orden);
        QFETCH(int, fila);
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
        Llenar_Numeros(p.Bd(), 8000, QStringLiteral("CASE WHEN i % 97 <> 0 THEN (i * 37) % 1000 END"));
        orden = QStringLiteral("order by ") + orden;
        QVector<qint64> claves;
        tConexion& c = p.Bd().Conexion();
        for (const tFila& f : c.Consultar(Dialecto::Traducir(QStringLiteral("SELECT Id FROM BdNumeros ") + orden, c.Motor()).Sql))
            claves << f[0].toLongLong();
        tQuery q(p.Bd(), QStringLiteral("QryNumeros"));
        q.SQL << QStringLiteral("select * from BdNumeros") << orden;
        {
            // SQLite counts the record's place, and the list reads the sorted rows of its page
            // only: the whole sort runs once at most, never stepped through from the start to
            // find the record.
            const tContadorSql ordenadas(QRegularExpression(QStringLiteral("rows from 0 : select \\* from BdNumeros ORDER BY [^L]*$")));
            q.Open(fila >= 0 ? claves[fila] : qint64(99999));
            if (motor == QLatin1String("sqlite")) QVERIFY2(ordenadas.Cuenta() <= 1, qPrintable(QString::number(ordenadas.Cuenta())));
        }
        QCOMPARE(q.RecNo(), qint64(fila >= 0 ? fila + 1 : 1));
        for (int r : {fila, fila + 1, 0, 1, 150, 2499, 7999, fila}) {
            if (r < 0 || r >= claves.size()) continue;
            q.SetRecNo(r + 1);
            QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), claves[r]);
        }
        QCOMPARE(q.RecordCount(), qint64(claves.size()));
    }
    // The same under a condition no index holds (a list's "not on loan"), the count asked for its
    // aggregates too: the record's place near either end of the list, and in its middle, where
    // SQLite counts the rows before it in the pass that counts the result, and the aggregates are
    // those of the rows listed. SQLite never walks the order's index to the record's far side.
    void abrir_en_registro_bajo_condicion_data() {
        // The record's row in the order, from its end when negative.
        Filas_Lugares({"n, Id", "n desc, Id desc", "n desc, Id"}, {0, 150, 998, 999, 1000, 3500, -1001, -1000, -999, -1});
    }
    void abrir_en_registro_bajo_condicion() {
        PREPARAR
        QFETCH(QString, orden);
        QFETCH(int, fila);
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER, f INTEGER)"));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE INDEX IdxN ON BdNumeros (n)"));
        // NULLs among the keys, and among the flags (which the condition lets through).
        Llenar_Numeros(p.Bd(), 8000, QStringLiteral("CASE WHEN i % 97 <> 0 THEN (i * 37) % 1000 END, "
                                                    "CASE WHEN i % 31 = 0 THEN NULL WHEN i % 50 = 0 THEN 1 ELSE 0 END"));
        const QString condicion = QStringLiteral("where (f <> 1 or f is null)");
        orden = QStringLiteral("order by ") + orden;
        tConexion& c = p.Bd().Conexion();
        QVector<qint64> claves;
        for (const tFila& f : c.Consultar(
                 Dialecto::Traducir(QStringLiteral("SELECT Id FROM BdNumeros %1 %2").arg(condicion, orden), c.Motor()).Sql))
            claves << f[0].toLongLong();
        const qint64 suma = c.Valor(QStringLiteral("SELECT SUM(n) FROM BdNumeros ") + condicion).toLongLong();
        if (fila < 0) fila += int(claves.size());
        tQuery q(p.Bd(), QStringLiteral("QryNumeros"));
        q.SQL << QStringLiteral("select * from BdNumeros") << condicion << orden;
        q.Agregados_Con_Cuenta({QStringLiteral("SUM(n)")});
        {
            const tContadorSql recorridos(QRegularExpression(QStringLiteral("count\\(\\*\\) FROM \\(select \\* from BdNumeros.*\\) AS r WHERE"),
                                                             QRegularExpression::DotMatchesEverythingOption));
            q.Open(claves[fila]);
            if (motor == QLatin1String("sqlite")) QCOMPARE(recorridos.Cuenta(), 0);
        }
        QCOMPARE(q.RecNo(), qint64(fila + 1));
        QCOMPARE(q.RecordCount(), qint64(claves.size()));
        // The server may learn the count by reading to the end (the last record's page), and the
        // footer then sums on its own; SQLite counts, and sums with it.
        const std::optional<QVariantList> agregados = q.Agregados_Contados();
        if (motor == QLatin1String("sqlite")) QVERIFY(agregados);
        if (agregados) {
            QCOMPARE(agregados->size(), 1);
            QCOMPARE(agregados->at(0).toLongLong(), suma);
        }
        for (int r : {fila - 1, fila, fila + 1, 0, int(claves.size()) - 1}) {
            if (r < 0 || r >= claves.size()) continue;
            q.SetRecNo(r + 1);
            QCOMPARE(q.FieldByName(QStringLiteral("Id")).AsInteger(), claves[r]);
        }
    }
    // A dataset over the same statement as a list takes the list's place for the list's record
    // (an editor's twin): it stands there with the rows around it the engine's, and no row is
    // counted to find it. After a write the place may have moved: it is then asked of the
    // engine again, and still right.
    void lugar_de_otro_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("escrito");
        for (const char* m : {"sqlite", "postgres"}) {
            for (int fila : {0, 99, 100, 1234, 2999})
                QTest::addRow("%s row %d", m, fila) << QString::fromLatin1(m) << fila << false;
            QTest::addRow("%s row 1234 after a write", m) << QString::fromLatin1(m) << 1234 << true;
        }
    }
    void lugar_de_otro() {
        PREPARAR
        QFETCH(int, fila);
        QFETCH(bool, escrito);
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE INDEX IdxN ON BdNumeros (n)"));
        Llenar_Numeros(p.Bd(), 3000, QStringLiteral("(i * 37) % 1000"));
        const QString orden = QStringLiteral("order by n, Id");
        tQuery lista(p.Bd(), QStringLiteral("QryLista")), otro(p.Bd(), QStringLiteral("QryOtro"));
        lista.SQL << QStringLiteral("select * from BdNumeros") << orden;
        otro.SQL = lista.SQL;
        tConexion& c = p.Bd().Conexion();
        QVector<qint64> claves;
        for (const tFila& f : c.Consultar(QStringLiteral("SELECT Id FROM BdNumeros ORDER BY n, Id"))) claves << f[0].toLongLong();
        lista.Open(claves[fila]);
        QCOMPARE(lista.RecNo(), qint64(fila + 1));
        otro.Tomar_Lugar(lista);
        if (escrito) {
            // A row that sorts first: every place moves one on.
            p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdNumeros VALUES (5000, -1)"));
            claves.prepend(5000);
            ++fila;
        }
        {
            const tContadorSql cuentas(QRegularExpression(QStringLiteral("count\\("), QRegularExpression::CaseInsensitiveOption));
            otro.Open();
            QVERIFY(otro.Locate(QStringLiteral("Id"), {claves[fila]}));
            if (!escrito) QCOMPARE(cuentas.Cuenta(), 0);
        }
        QCOMPARE(otro.RecNo(), qint64(fila + 1));
        for (int r : {fila - 1, fila + 1, fila - 60, fila + 60, 0, int(claves.size()) - 1}) {
            if (r < 0 || r >= claves.size()) continue;
            otro.SetRecNo(r + 1);
            QCOMPARE(otro.FieldByName(QStringLiteral("Id")).AsInteger(), claves[r]);
        }
        QCOMPARE(otro.RecordCount(), qint64(claves.size()));
    }

    // SQLite rows keep texts, blobs and dates as bytes until a column is asked for: the value
    // then made is the one of the column's type, whichever way the row is read.
    void valores_al_pedirlos_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("esperado");
        QTest::newRow("text") << "VARCHAR(20)" << "'hola'" << QVariant(QStringLiteral("hola"));
        QTest::newRow("empty text") << "VARCHAR(20)" << "''" << QVariant(QStringLiteral(""));
        QTest::newRow("memo, accents") << "TEXT" << "'ñandú €'" << QVariant(QStringLiteral("ñandú €"));
        QTest::newRow("null") << "VARCHAR(20)" << "NULL" << QVariant();
        QTest::newRow("integer") << "INTEGER" << "42" << QVariant(qint64(42));
        QTest::newRow("text in an integer column") << "INTEGER" << "'abc'" << QVariant(QStringLiteral("abc"));
        QTest::newRow("true") << "BOOLEAN" << "1" << QVariant(true);
        QTest::newRow("false") << "BOOLEAN" << "0" << QVariant(false);
        QTest::newRow("double") << "DOUBLE" << "2.5" << QVariant(2.5);
        QTest::newRow("numeric") << "NUMERIC(19,4)" << "3" << QVariant(3.0);
        QTest::newRow("date") << "DATE" << "'2024-02-29'" << QVariant(QDate(2024, 2, 29));
        QTest::newRow("number in a date column") << "DATE" << "5" << QVariant(qint64(5));
        QTest::newRow("time") << "TIME" << "'13:45:10'" << QVariant(QTime(13, 45, 10));
        QTest::newRow("timestamp") << "TIMESTAMP" << "'2024-02-29 13:45:10.250'"
                                   << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 250)));
        QTest::newRow("timestamp, day only") << "TIMESTAMP" << "'2024-02-29'" << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        QTest::newRow("blob") << "BLOB" << "x'00ff10'" << QVariant(QByteArray("\x00\xff\x10", 3));
        QTest::newRow("empty blob") << "BLOB" << "x''" << QVariant(QByteArray());
    }
    void valores_al_pedirlos() {
        QFETCH(QString, tipo);
        QFETCH(QString, literal);
        QFETCH(QVariant, esperado);
        tBdPrueba p(QStringLiteral("sqlite"));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdTipos (Id INTEGER PRIMARY KEY, v %1)").arg(tipo));
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdTipos (v) VALUES (%1)").arg(literal));
        auto igual = [&](const QVariant& v, const char* como) {
            QVERIFY2(v.metaType() == esperado.metaType(), como);
            QVERIFY2(v == esperado, como);
            QCOMPARE(v.isNull(), esperado.isNull());
            if (esperado.metaType().id() == QMetaType::QByteArray) QCOMPARE(v.toByteArray().isNull(), esperado.toByteArray().isNull());
        };
        const std::vector<tFila> filas = p.Bd().Conexion().Consultar(QStringLiteral("SELECT Id, v FROM BdTipos"));
        QCOMPARE(filas.size(), size_t(1));
        const tFila copia = filas[0];
        igual(filas[0][1], "by index");
        igual(copia.Valores()[1], "walking a copy read before");
        tQuery q(p.Bd(), QStringLiteral("QryTipos"));
        q.SQL << QStringLiteral("select * from BdTipos");
        q.Open();
        igual(q.FieldByName(QStringLiteral("v")).Value(), "through the field");
    }

    // Rows outlive the reader's blocks filling and moving: every text read back after the
    // statement is done is still its own.
    void textos_de_muchas_filas() {
        tBdPrueba p(QStringLiteral("sqlite"));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdTextos (Id INTEGER PRIMARY KEY, s TEXT)"));
        auto texto = [](int i) { return QStringLiteral("Fila número %1 ").arg(i).repeated(1 + i % 7); };
        p.Bd().StartTransaction();
        for (int i = 1; i <= 3000; ++i) p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdTextos VALUES (?, ?)"), {i, texto(i)});
        p.Bd().Commit();
        const std::vector<tFila> filas = p.Bd().Conexion().Consultar(QStringLiteral("SELECT Id, s FROM BdTextos ORDER BY Id"));
        QCOMPARE(filas.size(), size_t(3000));
        QVERIFY(filas[0].Pendientes() > 0);  // nothing made yet
        for (int i = 2999; i >= 0; i -= 7) QCOMPARE(filas[size_t(i)][1].toString(), texto(i + 1));
        // A row wider than the values a row keeps waiting: every column still right.
        QStringList columnas;
        for (int c = 0; c < 70; ++c) columnas << QStringLiteral("'v%1' AS c%1").arg(c);
        const tFila ancha = p.Bd().Conexion().Consultar(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", "))).at(0);
        QCOMPARE(ancha.size(), size_t(70));
        QCOMPARE(ancha[69].toString(), QStringLiteral("v69"));
        int c = 0;
        for (const QVariant& v : ancha) QCOMPARE(v.toString(), QStringLiteral("v%1").arg(c++));
    }

    // Whether the engine sorts a list in a temporary b-tree is kept per statement, and asked
    // again once an index is made or dropped, so that the next open takes the new plan.
    void plan_tras_cambiar_indices() {
        tBdPrueba p(QStringLiteral("sqlite"));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNumeros (Id INTEGER PRIMARY KEY, n INTEGER)"));
        const QString ordenada = QStringLiteral("select * from BdNumeros\norder by n");
        tConexion& c = p.Bd().Conexion();
        QVERIFY(!Ordena_En_Temporal_Sqlite(c, QStringLiteral("select * from BdNumeros where n > 3")));
        QVERIFY(Ordena_En_Temporal_Sqlite(c, ordenada));
        QVERIFY(Ordena_En_Temporal_Sqlite(c, ordenada));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE INDEX IdxN ON BdNumeros (n)"));
        QVERIFY(!Ordena_En_Temporal_Sqlite(c, ordenada));
        p.Bd().Ejecutar_Sql(QStringLiteral("DROP INDEX IdxN"));
        QVERIFY(Ordena_En_Temporal_Sqlite(c, ordenada));
    }
};

QTEST_GUILESS_MAIN(tst_Dataset)
#include "tst_Dataset.moc"
