// Record counts, footer summaries and filter value lists of a grid view in grid mode, asked of
// the database on both engines: what they give equals what the rows hold under the list's where
// line, its filter-bar condition and the dataset's filter; the value lists show what the column
// shows (image descriptions, lookup texts), a memo column lists every row; names the dataset does
// not know never reach SQL; and switching grid mode gives and takes the handlers.
#include "platform/db/Campo.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "data/RefrescoBd.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/CarpetaPrueba.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// Six records with nulls, accented capitals and quotes, and three people to look up.
void Crear_Fichas(tBaseDatos& Bd) {
    const tMotor m = Bd.Motor();
    auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdPersonas (Id %1, sNombre %2)").arg(t(tTipoCampo::AutoInc), t(tTipoCampo::String, 40)));
    Bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdFichas (Id %1, sTitulo %2, pAutor %3, fPrestado %4, Precio %5, "
                                   "FechaCompra %6, mNotas %7)")
                        .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::String, 40), t(tTipoCampo::Integer), t(tTipoCampo::Boolean),
                             t(tTipoCampo::Float), t(tTipoCampo::Date), t(tTipoCampo::Memo)));
    for (const char* n : {"Pérez", "O'Neil", "Álvarez"})
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdPersonas (sNombre) VALUES (?)"), {QString::fromUtf8(n)});
    const QVariant nulo;
    const QVariantList filas[] = {
        {QStringLiteral("Árbol"), 1, true, 10.5, QDate(2020, 1, 5), QStringLiteral("nota")},
        {QStringLiteral("O'Brien"), 2, false, nulo, nulo, QStringLiteral("nota")},
        {QStringLiteral("Ñandú"), nulo, nulo, 7.0, QDate(2021, 6, 1), nulo},
        {nulo, 1, true, 2.25, nulo, QStringLiteral("nota")},
        {QStringLiteral("Árbol"), 3, false, 100.0, QDate(2019, 12, 31), QStringLiteral("otra")},
        {QStringLiteral("Zeta"), 2, nulo, nulo, nulo, nulo},
    };
    for (const QVariantList& f : filas)
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdFichas (sTitulo, pAutor, fPrestado, Precio, FechaCompra, mNotas) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        f);
}

// N more records, "Ficha 001" on, by three authors (the n-th by author n % 3 + 1), each second
// lent, every seventh without a price: enough that a list of one author is counted by a
// statement, not by reading its rows to their end.
void Anadir_Fichas(tBaseDatos& Bd, int N) {
    // One commit for them all: one each would flush the file to the disk N times.
    tTransaccionBd transaccion(Bd);
    for (int i = 1; i <= N; ++i)
        Bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdFichas (sTitulo, pAutor, fPrestado, Precio, FechaCompra) VALUES (?, ?, ?, ?, ?)"),
                        {QStringLiteral("Ficha %1").arg(i, 3, 10, QLatin1Char('0')), i % 3 + 1, i % 2 == 0,
                         i % 7 == 0 ? QVariant() : QVariant(i * 0.25), QDate(2000, 1, 1).addDays(i)});
    transaccion.Commit();
}

void Motores() {
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

// The list under test: the query of the records, a lookup of their author, a grid view on it in
// grid mode and the grid framework's state pointing at a work query.
struct tLista {
    explicit tLista(tBaseDatos& Bd)
        : Personas(Bd, QStringLiteral("TblPersonas")), Qry(Bd, QStringLiteral("QryFichas")), Aux(Bd, QStringLiteral("QryAux")) {
        Personas.TableName = QStringLiteral("BdPersonas");
        Personas.Open();
        Qry.Definir_Campo_Lookup(QStringLiteral("sAutor"), tTipoCampo::String, 40, QStringLiteral("pAutor"), Personas,
                                 QStringLiteral("Id"), QStringLiteral("sNombre"));
        Qry.Definir_Campo_Calculado(QStringLiteral("Doble"), tTipoCampo::Float, 0);
        Ds.SetDataSet(&Qry);
        Vista = Grid.CreateView(tTipoVista::Tabla);
        Vista->DataController()->SetGridMode(true);
        Vista->SetDataSource(&Ds);
        for (const char* c : {"sTitulo", "pAutor", "fPrestado", "Precio", "FechaCompra", "mNotas", "sAutor", "Doble"})
            Vista->CreateColumn(QLatin1String(c));
        Reiniciar_UtilDevExpress();
        Inicializar_UtilDevExpress(
            &Aux, nullptr, [this](tDataset&) { ++Reconstrucciones; },
            [this](tDataset&, QString& C) { C = Filtro_Barra; }, nullptr, nullptr);
    }
    ~tLista() { Reiniciar_UtilDevExpress(); }
    // The browse query as the data module writes it: the where line, then the order.
    // Opened on the record with the key Clave, when given.
    void Abrir(const QString& Where, const QString& Filtro, const QVariant& Clave = QVariant()) {
        Qry.Close();
        Qry.SQL = QStringList{QStringLiteral("select * from BdFichas")};
        if (!Where.isEmpty()) Qry.SQL << QStringLiteral("where ") + Where;
        Qry.SQL << QStringLiteral("order by Id");
        Qry.SetFilter(Filtro);
        Qry.SetFiltered(!Filtro.isEmpty());
        Qry.Open(Clave);
    }
    tColumnaGrid& Columna(const char* Campo) { return *Vista->GetColumnByFieldName(QLatin1String(Campo)); }
    QStringList Textos(const char* Campo) {
        QStringList r;
        for (const tValorListaFiltro& v : Valores_Filtro_Sql(*Vista, Columna(Campo))) r << v.Texto;
        return r;
    }

    tTabla Personas;
    tQuery Qry;
    tQuery Aux;
    tFuenteDatos Ds;
    tGrid Grid;
    tVistaGrid* Vista = nullptr;
    QString Filtro_Barra;
    int Reconstrucciones = 0;
};

// A live twin of the list's statement, as an editor opens one: a post of it carried into the list
// moves the footer's values in Valores, and Seguido says whether they could follow it.
struct tGemeloPie {
    tGemeloPie(tLista& L, tBaseDatos& Bd, QVariantList& Valores) : Lista(L), Vivo(Bd, QStringLiteral("QryFichasVivo")) {
        Escuchar_Replicas(L.Qry, [this, &Valores](tDataset&, const tFilaReplicada& Antes, const tFilaReplicada& Despues) {
            Seguido = Seguir_Sumarios_Fila(*Lista.Vista, Antes, Despues, Valores);
        });
        Vivo.SQL = L.Qry.SQL;
        Vivo.RequestLive = true;
        Vivo.Open();
    }
    ~tGemeloPie() { Escuchar_Replicas(Lista.Qry, nullptr); }
    tGemeloPie(const tGemeloPie&) = delete;
    tGemeloPie& operator=(const tGemeloPie&) = delete;

    tLista& Lista;
    tQuery Vivo;
    bool Seguido = false;
};

// A list of a table read page by page, as a catalogue's list of every article or of one issue's
// reads its table: the table filtered by the window, the grid's filter as the table's condition,
// a grid view on it in grid mode with the information object that marks it paged.
struct tListaTabla {
    explicit tListaTabla(tBaseDatos& Bd) : Tbl(Bd, QStringLiteral("TblFichas")), Aux(Bd, QStringLiteral("QryAux")) {
        Tbl.TableName = QStringLiteral("BdFichas");
        Ds.SetDataSet(&Tbl);
        Grid.setObjectName(QStringLiteral("cxGrid"));
        (new tInfocxGrid(&Grid, &Grid))->Tabla_Paginada = true;
        Vista = Grid.CreateView(tTipoVista::Tabla);
        Vista->DataController()->SetGridMode(true);
        Vista->SetDataSource(&Ds);
        for (const char* c : {"sTitulo", "pAutor", "Precio"}) Vista->CreateColumn(QLatin1String(c));
        Reiniciar_UtilDevExpress();
        Inicializar_UtilDevExpress(&Aux, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~tListaTabla() { Reiniciar_UtilDevExpress(); }
    // The window's filter and the grid's condition set on the open list (the grid told once), the
    // list counted as its record panel counts it.
    void Filtrar(const QString& Filtro, const QString& Condicion) {
        Tbl.DisableControls();
        Tbl.Fijar_Orden_Condicion(QStringLiteral("sTitulo"), Condicion);
        Tbl.SetFilter(Filtro);
        Tbl.SetFiltered(!Filtro.isEmpty());
        if (!Tbl.Active()) Tbl.Open();
        Tbl.EnableControls();
        (void)Tbl.RecordCount();
    }

    tTabla Tbl;
    tQuery Aux;
    tFuenteDatos Ds;
    tGrid Grid;
    tVistaGrid* Vista = nullptr;
};

#define LISTA(l)                                                                        \
    QFETCH(QString, motor);                                                             \
    tBdPrueba bd(motor);                                                                \
    if (!bd.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server"); \
    Crear_Fichas(bd.Bd());                                                              \
    tLista l(bd.Bd())

// Adds every case for both engines.
template <typename F>
void Por_Motor(F Filas) {
    for (const char* m : {"sqlite", "postgres"}) Filas(QLatin1String(m));
}

}  // namespace

class tst_ConsultasSqlGrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Each row on the server makes its own tables in a database of its own: one emptied by
        // the row before serves as well as a new one.
        tBdPrueba::Reutilizar_Bases_Servidor();
        m_programa = Nueva_Carpeta_Programa_Prueba();
        QVERIFY(m_programa->isValid());
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
    }
    void cleanupTestCase() { m_programa.reset(); }

    // ---- Record count.
    void conteo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("esperado");
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            fila("todo") << QString() << QString() << 6;
            fila("where") << "pAutor = 1" << QString() << 2;
            fila("filtro del dataset") << QString() << "Precio > 5" << 3;
            fila("where y filtro") << "pAutor = 1" << "Precio > 5" << 1;
            fila("comillas") << "sTitulo = 'O''Brien' or sTitulo = 'Ñandú'" << QString() << 2;
            fila("or en el where") << "pAutor = 1 or pAutor = 3" << "Precio < 50" << 2;
        });
    }
    void conteo() {
        QFETCH(QString, where);
        QFETCH(QString, filtro);
        QFETCH(int, esperado);
        LISTA(l);
        l.Abrir(where, filtro);
        QCOMPARE(Num_Registros_Disponibles(l.Vista), esperado);
        // The same rows counted straight on the engine.
        QString c = where;
        if (!filtro.isEmpty()) c = c.isEmpty() ? filtro : QStringLiteral("(%1) and (%2)").arg(c, filtro);
        const QVariant directo = bd.Bd().Conexion().Valor(QStringLiteral("select count(*) from BdFichas") +
                                                          (c.isEmpty() ? QString() : QStringLiteral(" where ") + c));
        QCOMPARE(Num_Registros_Disponibles(l.Vista), directo.toInt());
        // The browse query stayed where it was.
        QVERIFY(l.Qry.Active());
        QCOMPARE(l.Qry.RecNo(), 1);
        QVERIFY(!l.Aux.Active());
    }

    // A table the count cannot read: the dataset's own count, then 0 for a closed one.
    void conteo_sin_tabla_data() { Motores(); }
    void conteo_sin_tabla() {
        LISTA(l);
        tQuery otra(bd.Bd(), QStringLiteral("QryNoExiste"));
        otra.SQL = QStringList{QStringLiteral("select * from BdFichas"), QStringLiteral("where pAutor = 2")};
        otra.Open();
        l.Ds.SetDataSet(&otra);
        QCOMPARE(Num_Registros_Disponibles(l.Vista), 2);
        QVERIFY(!l.Aux.Active());
        otra.Close();
        QCOMPARE(Num_Registros_Disponibles(l.Vista), 0);
        l.Ds.SetDataSet(&l.Qry);
    }

    // Outside grid mode the view's own filter counts, as the controller applies it.
    void conteo_fuera_de_modo_grid_data() { Motores(); }
    void conteo_fuera_de_modo_grid() {
        LISTA(l);
        l.Abrir(QString(), QString());
        l.Vista->DataController()->SetGridMode(false);
        l.Vista->DataController()->Filter().Root().AddItem(QStringLiteral("pAutor"), tOperadorCriterio::foEqual, 2);
        l.Vista->DataController()->Filter().Changed();
        QCOMPARE(Num_Registros_Disponibles(l.Vista), 2);
    }

    // A table in grid mode shows its range: the table's other records are not counted.
    void conteo_de_tabla_con_rango_data() { Motores(); }
    void conteo_de_tabla_con_rango() {
        LISTA(l);
        l.Personas.IndexFieldNames = QStringLiteral("Id");
        l.Personas.SetRange(2, 3);
        l.Ds.SetDataSet(&l.Personas);
        QCOMPARE(l.Vista->DataController()->RowCount(), 2);
        QCOMPARE(Num_Registros_Disponibles(l.Vista), 2);
        l.Ds.SetDataSet(&l.Qry);
    }

    // ---- Footer summaries.
    void sumarios_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<bool>("sin_nulos");
        // count of titles, sum, average and maximum of prices, earliest date, count of authors
        QTest::addColumn<QVariantList>("esperado");
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            fila("todo") << QString() << QString() << false
                         << QVariantList{6, 119.75, 29.9375, 100.0, QDate(2019, 12, 31), 6};
            // The counts leave out their own column's nulls; the sum still adds every price
            // (2.25 belongs to the record without a title).
            fila("sin nulos") << QString() << QString() << true
                              << QVariantList{5, 119.75, 29.9375, 100.0, QDate(2019, 12, 31), 5};
            fila("where") << "pAutor = 1" << QString() << true << QVariantList{1, 12.75, 6.375, 10.5, QDate(2020, 1, 5), 2};
            fila("filtro") << QString() << "Precio > 5" << false << QVariantList{3, 117.5, 117.5 / 3, 100.0, QDate(2019, 12, 31), 3};
            fila("ninguno") << "pAutor = 99" << QString() << true << QVariantList{0, QVariant(), QVariant(), QVariant(), QVariant(), 0};
        });
    }
    void sumarios() {
        QFETCH(QString, where);
        QFETCH(QString, filtro);
        QFETCH(bool, sin_nulos);
        QFETCH(QVariantList, esperado);
        LISTA(l);
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.IgnoreNullValues = sin_nulos;
        s.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skAverage);
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skMax);
        s.Anadir_Pie(QStringLiteral("FechaCompra"), tTipoSumario::skMin);
        s.Anadir_Pie(QStringLiteral("sAutor"), tTipoSumario::skCount);
        // A calculated column's sum is not SQL's to give: it keeps its value.
        s.Anadir_Pie(QStringLiteral("Doble"), tTipoSumario::skSum).Value = 42;
        l.Abrir(where, filtro);
        Calcular_Sumarios_Sql(*l.Vista);
        QCOMPARE(s.FooterSummaryItems[0].Value.toInt(), esperado[0].toInt());
        for (int i : {1, 2, 3}) {
            QCOMPARE(s.FooterSummaryItems[size_t(i)].Value.isNull(), esperado[i].isNull());
            QVERIFY2(qAbs(s.FooterSummaryItems[size_t(i)].Value.toDouble() - esperado[i].toDouble()) < 1e-9,
                     qPrintable(s.FooterSummaryItems[size_t(i)].Value.toString()));
        }
        QCOMPARE(s.FooterSummaryItems[4].Value, esperado[4]);
        QCOMPARE(s.FooterSummaryItems[5].Value.toInt(), esperado[5].toInt());
        QCOMPARE(s.FooterSummaryItems[6].Value.toInt(), 42);
        QVERIFY(!l.Aux.Active());
        QCOMPARE(l.Qry.RecNo(), l.Qry.IsEmpty() ? 0 : 1);
    }

    // A list opened for its columns alone (its condition outside a where line of its own) holds
    // no row: its footer is known without a statement, where one over its table would count
    // every row the list does not show.
    void sumarios_de_lista_sin_filas_data() { Motores(); }
    void sumarios_de_lista_sin_filas() {
        LISTA(l);
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        l.Qry.Close();
        l.Qry.SQL = QStringList{QStringLiteral("select * from (select * from BdFichas) as campos where 1 = 0")};
        l.Qry.Open();
        const tContadorSql sentencias(QRegularExpression(QStringLiteral("from BdFichas"), QRegularExpression::CaseInsensitiveOption));
        Calcular_Sumarios_Sql(*l.Vista);
        QCOMPARE(sentencias.Cuenta(), 0);
        QCOMPARE(s.FooterSummaryItems[0].Value, QVariant(qint64(0)));
        QVERIFY(s.FooterSummaryItems[1].Value.isNull());
    }

    // A count of rows over an open list is the list's own count, which it has asked of the
    // engine already: no statement of its own, unless the dataset's filter narrows the rows
    // beyond the list's where line.
    void sumarios_cuenta_de_lista_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("sentencias");
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            fila("todo") << QString() << QString() << 0;
            fila("where") << "pAutor = 2 or pAutor is null" << QString() << 0;
            fila("ninguno") << "pAutor = 99" << QString() << 0;
            fila("filtro") << QString() << "Precio > 5" << 1;
        });
    }
    void sumarios_cuenta_de_lista() {
        QFETCH(QString, where);
        QFETCH(QString, filtro);
        QFETCH(int, sentencias);
        LISTA(l);
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        l.Abrir(where, filtro);
        (void)l.Qry.RecordCount();
        int cuenta = 0;
        {
            const tContadorSql contador(QRegularExpression(QStringLiteral("from BdFichas"), QRegularExpression::CaseInsensitiveOption));
            Calcular_Sumarios_Sql(*l.Vista);
            cuenta = contador.Cuenta();
        }
        QCOMPARE(cuenta, sentencias);
        QString c = where;
        if (!filtro.isEmpty()) c = c.isEmpty() ? filtro : QStringLiteral("(%1) and (%2)").arg(c, filtro);
        const QVariant directo = bd.Bd().Conexion().Valor(QStringLiteral("select count(*) from BdFichas") +
                                                          (c.isEmpty() ? QString() : QStringLiteral(" where ") + c));
        QCOMPARE(s.FooterSummaryItems[0].Value, QVariant(qint64(directo.toLongLong())));
    }

    // A post carried into the list moves the footer by its row alone (Seguir_Sumarios_Fila): the
    // values followed equal the ones counted again afterwards; an item that cannot follow a row
    // (a maximum) or a sum whose last value may be gone asks for a new count instead.
    void sumarios_siguen_fila_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("paso");    // edit, new or delete
        QTest::addColumn<QString>("titulo");  // the record's title
        QTest::addColumn<QVariant>("precio"); // its new price (edit, new)
        QTest::addColumn<bool>("con_maximo");
        QTest::addColumn<bool>("sigue");      // followed (true) or counted again (false)
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            fila("price changed") << QString() << "edit" << "Zeta" << QVariant(3.1) << false << true;
            fila("price cleared") << QString() << "edit" << "Ñandú" << QVariant() << false << true;
            fila("title changed only") << QString() << "edit" << "O'Brien" << QVariant() << false << true;
            fila("new with price") << QString() << "new" << "Nuevo" << QVariant(0.35) << false << true;
            fila("new without price") << QString() << "new" << "Nuevo" << QVariant() << false << true;
            fila("deleted") << QString() << "delete" << "Ñandú" << QVariant() << false << true;
            fila("under a where line") << "pAutor = 2 or pAutor is null" << "edit" << "Zeta" << QVariant(12.5) << false << true;
            fila("first value") << "pAutor = 2" << "edit" << "Zeta" << QVariant(1.0) << false << true;
            // The only priced record of the list loses its price, or goes: a sum of no values is
            // empty, which the two rows cannot tell from a sum of 0.
            fila("last value cleared") << "pAutor = 3" << "edit" << "Árbol" << QVariant() << false << false;
            fila("last value deleted") << "pAutor = 3" << "delete" << "Árbol" << QVariant() << false << false;
            fila("a maximum") << QString() << "edit" << "Zeta" << QVariant(3.0) << true << false;
        });
    }
    void sumarios_siguen_fila() {
        QFETCH(QString, where);
        QFETCH(QString, paso);
        QFETCH(QString, titulo);
        QFETCH(QVariant, precio);
        QFETCH(bool, con_maximo);
        QFETCH(bool, sigue);
        LISTA(l);
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.IgnoreNullValues = true;
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skCount);
        s.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        if (con_maximo) s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skMax);
        l.Abrir(where, QString());
        Calcular_Sumarios_Sql(*l.Vista);
        QVariantList valores;
        for (const tItemSumario& it : s.FooterSummaryItems) valores << it.Value;
        // The record changed through a live twin of the list, as an editor does.
        tGemeloPie gemelo(l, bd.Bd(), valores);
        tQuery& vivo = gemelo.Vivo;
        const bool& seguido = gemelo.Seguido;
        qint64 id = -1;
        if (paso == QLatin1String("new")) {
            vivo.Append();
            vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(titulo);
            vivo.FieldByName(QStringLiteral("pAutor")).SetValue(2);
            vivo.FieldByName(QStringLiteral("Precio")).SetValue(precio);
            vivo.Post();
            id = vivo.Ultima_Clave_Insertada().toLongLong();
        } else {
            QVERIFY(vivo.Locate(QStringLiteral("sTitulo"), {titulo}));
            id = vivo.FieldByName(QStringLiteral("Id")).AsInteger();
            if (paso == QLatin1String("delete")) {
                vivo.Delete();
            } else {
                vivo.Edit();
                if (titulo == QLatin1String("O'Brien")) vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("O'Brien II"));
                else vivo.FieldByName(QStringLiteral("Precio")).SetValue(precio);
                vivo.Post();
            }
        }
        // The list stands on the record it changes, as when the editor is opened from it.
        if (paso != QLatin1String("new")) QVERIFY(l.Qry.Locate(QStringLiteral("Id"), {id}));
        Replicar_Registro_Queries_Similares(vivo, l.Qry, QStringLiteral("Id"), id);
        QCOMPARE(seguido, sigue);
        if (!sigue) return;
        Calcular_Sumarios_Sql(*l.Vista);
        for (size_t i = 0; i < s.FooterSummaryItems.size(); ++i) {
            const QVariant contado = s.FooterSummaryItems[i].Value;
            QCOMPARE(valores[qsizetype(i)].isNull(), contado.isNull());
            QVERIFY2(qAbs(valores[qsizetype(i)].toDouble() - contado.toDouble()) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2 followed, %3 counted").arg(i).arg(valores[qsizetype(i)].toString(), contado.toString())));
        }
    }

    // The footer summed by its statement is kept: a post carried into the list moves it by that
    // record, and the footer asked for after the post runs no pass over the rows again; it then
    // equals the sums straight. Posts in a row follow each other so. A write the list was not
    // told of, or the list read again, sums it again.
    void pie_guardado_sigue_post_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("paso");  // new, edit or delete, through a live twin
        Por_Motor([](const QString& m) {
            for (const char* p : {"new", "edit", "delete"})
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(p))) << m << QString::fromLatin1(p);
        });
    }
    void pie_guardado_sigue_post() {
        QFETCH(QString, paso);
        LISTA(l);
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.IgnoreNullValues = true;
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skCount);
        l.Abrir(QStringLiteral("pAutor = 1 or pAutor = 3"), QString());
        Calcular_Sumarios_Sql(*l.Vista);
        tConexion& cx = bd.Bd().Conexion();
        const auto comprobar = [&](const char* Cuando) {
            const double suma = cx.Valor(QStringLiteral("select sum(Precio) from BdFichas where pAutor = 1 or pAutor = 3")).toDouble();
            const qint64 cuenta = cx.Valor(QStringLiteral("select count(Precio) from BdFichas where pAutor = 1 or pAutor = 3")).toLongLong();
            QVERIFY2(qAbs(s.FooterSummaryItems[0].Value.toDouble() - suma) < 1e-9,
                     qPrintable(QStringLiteral("%1: %2 shown, %3 straight").arg(QLatin1String(Cuando), s.FooterSummaryItems[0].Value.toString()).arg(suma)));
            QCOMPARE(s.FooterSummaryItems[1].Value.toLongLong(), cuenta);
        };
        const auto sentencias = [&] {
            const tContadorSql contador(QRegularExpression(QStringLiteral("^(?!.*EXPLAIN).*sum\\(precio\\).*from BdFichas"),
                                                           QRegularExpression::CaseInsensitiveOption));
            Calcular_Sumarios_Sql(*l.Vista);
            return contador.Cuenta();
        };

        tQuery vivo(bd.Bd(), QStringLiteral("QryFichasVivo"));
        vivo.SQL = l.Qry.SQL;
        vivo.RequestLive = true;
        vivo.Open();
        qint64 id = -1;
        if (paso == QLatin1String("new")) {
            vivo.Append();
            vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Nuevo"));
            vivo.FieldByName(QStringLiteral("pAutor")).SetValue(1);
            vivo.FieldByName(QStringLiteral("Precio")).SetValue(4.75);
            vivo.Post();
            id = vivo.Ultima_Clave_Insertada().toLongLong();
        } else {
            QVERIFY(vivo.Locate(QStringLiteral("Precio"), {100.0}));
            id = vivo.FieldByName(QStringLiteral("Id")).AsInteger();
            if (paso == QLatin1String("delete")) {
                vivo.Delete();
            } else {
                vivo.Edit();
                vivo.FieldByName(QStringLiteral("Precio")).SetValue(60.5);
                vivo.Post();
            }
            QVERIFY(l.Qry.Locate(QStringLiteral("Id"), {id}));
        }
        Replicar_Registro_Queries_Similares(vivo, l.Qry, QStringLiteral("Id"), id);
        QCOMPARE(sentencias(), 0);
        comprobar("after the post");
        // A second post right after it.
        vivo.Append();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Otro"));
        vivo.FieldByName(QStringLiteral("pAutor")).SetValue(3);
        vivo.FieldByName(QStringLiteral("Precio")).SetValue(0.5);
        vivo.Post();
        Replicar_Registro_Queries_Similares(vivo, l.Qry, QStringLiteral("Id"), vivo.Ultima_Clave_Insertada().toLongLong());
        QCOMPARE(sentencias(), 0);
        comprobar("after a second post");

        // Written behind the list's back: the footer is summed again.
        cx.Ejecutar(QStringLiteral("UPDATE BdFichas SET Precio = 1.5 WHERE Precio = 2.25"));
        QCOMPARE(sentencias(), 1);
        comprobar("after a write elsewhere");
        // The list read again sums it again too.
        l.Abrir(QStringLiteral("pAutor = 1 or pAutor = 3"), QString());
        QCOMPARE(sentencias(), 1);
        comprobar("after a new reading");
    }

    // Once a footer has been asked for, a paged list counts its rows and works its footer out in
    // the same statement: the footer then runs none of its own, and shows what a statement over
    // the table gives for the new condition. A list without a condition (counted from an index),
    // a dataset filter or an item not every engine works out (a truth value's maximum) keep the
    // footer's own statement. After a post the footer follows the record, and counted again it
    // is still the table's.
    void sumarios_con_cuenta_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<bool>("booleano");  // a maximum of fPrestado among the items
        QTest::addColumn<bool>("post");      // a price changed through a live twin afterwards
        QTest::addColumn<QString>("en");     // the title of the record the list opens on, past its first page
        QTest::addColumn<bool>("indice");    // an index on the author: it alone serves the count
        QTest::addColumn<int>("contadas");   // counts of the list that worked the footer out (-1: either)
        QTest::addColumn<int>("propias");    // the footer's own statements
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            fila("where") << "pAutor = 2" << QString() << false << false << QString() << false << 1 << 0;
            fila("where with or") << "pAutor = 3 or Precio > 90" << QString() << false << false << QString() << false << 1 << 0;
            // Its place is counted with the rows (SQLite) or apart from them (PostgreSQL).
            fila("opened on a record") << "pAutor = 2" << QString() << false << false << "Ficha 355" << false << 1 << 0;
            fila("then a post") << "pAutor = 2" << QString() << false << true << QString() << false << 1 << 0;
            fila("no where") << QString() << QString() << false << false << QString() << false << 0 << 1;
            fila("dataset filter") << "pAutor = 2" << "Precio > 5" << false << false << QString() << false << -1 << 1;
            // SQLite would read each of the author's rows for the sum, where the count reads the
            // index alone: the sum keeps its own statement there.
            const bool sqlite = m == QLatin1String("sqlite");
            fila("index for the count") << "pAutor = 2" << QString() << false << false << QString() << true << (sqlite ? 0 : 1)
                                        << (sqlite ? 1 : 0);
            // PostgreSQL has no maximum of a truth value: its footer's own statement fails.
            if (m == QLatin1String("sqlite"))
                fila("maximum of a flag") << "pAutor = 2" << QString() << true << false << QString() << false << 0 << 1;
        });
    }
    void sumarios_con_cuenta() {
        QFETCH(QString, where);
        QFETCH(QString, filtro);
        QFETCH(bool, booleano);
        QFETCH(bool, post);
        QFETCH(QString, en);
        QFETCH(bool, indice);
        QFETCH(int, contadas);
        QFETCH(int, propias);
        LISTA(l);
        Anadir_Fichas(bd.Bd(), 700);
        if (indice) bd.Bd().Ejecutar_Sql(QStringLiteral("CREATE INDEX BdFichas_IndAutor ON BdFichas (pAutor)"));
        const QVariant clave = en.isEmpty() ? QVariant()
                                            : bd.Bd().Conexion().Valor(QStringLiteral("select Id from BdFichas where sTitulo = ?"), {en});
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.IgnoreNullValues = true;
        // Each item with the same figure as a statement over the table: an average and a minimum
        // cannot follow a post, so the list that takes one has sums and counts only.
        QStringList directas;
        const auto item = [&](const char* Campo, tTipoSumario Tipo, const char* Directa) {
            s.Anadir_Pie(QLatin1String(Campo), Tipo);
            directas << QLatin1String(Directa);
        };
        item("Precio", tTipoSumario::skSum, "sum(Precio)");
        item("sTitulo", tTipoSumario::skCount, "count(sTitulo)");
        if (post) {
            item("Precio", tTipoSumario::skCount, "count(Precio)");
        } else {
            item("Precio", tTipoSumario::skAverage, "avg(Precio)");
            item("FechaCompra", tTipoSumario::skMin, "min(FechaCompra)");
        }
        if (booleano) item("fPrestado", tTipoSumario::skMax, "max(fPrestado)");
        // The first footer, under another condition, is summed by its own statement.
        l.Abrir(QStringLiteral("pAutor = 1"), QString());
        (void)l.Qry.RecordCount();
        Calcular_Sumarios_Sql(*l.Vista);
        QVERIFY(!s.FooterSummaryItems[0].Value.isNull());
        int cuentas = 0, sentencias = 0;
        {
            // The engine's plan asked of such a statement is not one.
            const tContadorSql contador(QRegularExpression(QStringLiteral("^(?!.*EXPLAIN).*count\\(\\*\\), .*from \\(select \\* from BdFichas"),
                                                           QRegularExpression::CaseInsensitiveOption));
            l.Abrir(where, filtro, clave);
            (void)l.Qry.RecordCount();
            cuentas = contador.Cuenta();
        }
        if (!en.isEmpty()) {
            QCOMPARE(l.Qry.FieldByName(QStringLiteral("sTitulo")).AsString(), en);
            const qint64 antes = bd.Bd().Conexion().Valor(QStringLiteral("select count(*) from BdFichas where (%1) and Id < ?").arg(where), {clave}).toLongLong();
            // On a page of its own, which the rows' end is not on.
            QVERIFY(antes >= 100 && antes + 100 < l.Qry.RecordCount());
            QCOMPARE(l.Qry.RecNo(), antes + 1);
        }
        {
            const tContadorSql contador(QRegularExpression(QStringLiteral("from BdFichas"), QRegularExpression::CaseInsensitiveOption));
            Calcular_Sumarios_Sql(*l.Vista);
            sentencias = contador.Cuenta();
        }
        if (contadas >= 0) QCOMPARE(cuentas, contadas);
        QCOMPARE(sentencias, propias);
        QString c = where;
        if (!filtro.isEmpty()) c = c.isEmpty() ? filtro : QStringLiteral("(%1) and (%2)").arg(c, filtro);
        const auto comparar = [&](const QVariantList& Valores) {
            const std::vector<tFila> f = bd.Bd().Conexion().Consultar(
                QStringLiteral("select %1 from BdFichas").arg(directas.join(QLatin1String(", "))) +
                (c.isEmpty() ? QString() : QStringLiteral(" where ") + c));
            QVERIFY(f.size() == 1 && f[0].size() == size_t(directas.size()));
            for (int i = 0; i < directas.size(); ++i) {
                const QVariant& v = Valores[i];
                const QVariant& d = f[0][size_t(i)];
                const QString texto = QStringLiteral("%1: %2 shown, %3 straight").arg(directas[i], v.toString(), d.toString());
                QVERIFY2(v.isNull() == d.isNull(), qPrintable(texto));
                if (directas[i].startsWith(QLatin1String("min(Fecha"))) {
                    QCOMPARE(v.metaType().id(), int(QMetaType::QDate));
                    QCOMPARE(v.toDate(), d.toDate());
                } else {
                    QVERIFY2(qAbs(v.toDouble() - d.toDouble()) < 1e-9, qPrintable(texto));
                }
            }
        };
        QVariantList valores;
        for (const tItemSumario& it : s.FooterSummaryItems) valores << it.Value;
        comparar(valores);
        if (!post) return;
        // A price changed through a live twin, as an editor does: the footer follows the record.
        tGemeloPie gemelo(l, bd.Bd(), valores);
        tQuery& vivo = gemelo.Vivo;
        const bool& seguido = gemelo.Seguido;
        // The seventh record of the additions has no price: it gains one.
        QVERIFY(vivo.Locate(QStringLiteral("sTitulo"), {QStringLiteral("Ficha 007")}));
        const qint64 id = vivo.FieldByName(QStringLiteral("Id")).AsInteger();
        vivo.Edit();
        vivo.FieldByName(QStringLiteral("Precio")).SetValue(99.5);
        vivo.Post();
        QVERIFY(l.Qry.Locate(QStringLiteral("Id"), {id}));
        Replicar_Registro_Queries_Similares(vivo, l.Qry, QStringLiteral("Id"), id);
        QVERIFY(seguido);
        comparar(valores);
        // Counted again, the footer is still the table's: the count made before the post no
        // longer tells it, so it runs its own statement.
        {
            const tContadorSql contador(QRegularExpression(QStringLiteral("from BdFichas"), QRegularExpression::CaseInsensitiveOption));
            Calcular_Sumarios_Sql(*l.Vista);
            QCOMPARE(contador.Cuenta(), 1);
        }
        valores.clear();
        for (const tItemSumario& it : s.FooterSummaryItems) valores << it.Value;
        comparar(valores);
    }

    // A table read page by page is its list as an open browse query is: the footer's count is
    // the table's own count of the list, and under a condition its sums come in the same
    // statement, so the footer runs none of its own; without a condition the count comes from
    // the index alone and only the sums get a statement. The values are what a statement over
    // the table gives, after a change of filter too, and after a post through the table (before
    // and after the list reads its rows again, as the window does after a post).
    void sumarios_tabla_paginada_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("filtro");     // the window's filter of the table
        QTest::addColumn<QString>("condicion");  // the grid's filter, as the table's condition
        QTest::addColumn<bool>("suma");          // a sum of the price beside the count
        QTest::addColumn<QString>("cambio");     // the window's filter changed to this afterwards
        QTest::addColumn<QString>("post");       // "edit" or "insert" through the table afterwards
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            fila("filter, count") << "pAutor = 2" << QString() << false << QString() << QString();
            fila("filter, count and sum") << "pAutor = 2" << QString() << true << QString() << QString();
            fila("grid condition") << QString() << "Precio > 50" << true << QString() << QString();
            fila("filter and grid condition") << "pAutor = 3" << "Precio > 50" << true << QString() << QString();
            fila("no condition, count") << QString() << QString() << false << QString() << QString();
            fila("no condition, count and sum") << QString() << QString() << true << QString() << QString();
            fila("filter changed") << "pAutor = 2" << QString() << true << "pAutor = 3" << QString();
            fila("filter taken off") << "pAutor = 2" << QString() << true << "" << QString();
            fila("edit posted") << "pAutor = 2" << QString() << true << QString() << "edit";
            fila("insert posted") << "pAutor = 2" << QString() << true << QString() << "insert";
            fila("insert posted, no condition") << QString() << QString() << true << QString() << "insert";
        });
    }
    void sumarios_tabla_paginada() {
        QFETCH(QString, motor);
        QFETCH(QString, filtro);
        QFETCH(QString, condicion);
        QFETCH(bool, suma);
        QFETCH(QString, cambio);
        QFETCH(QString, post);
        tBdPrueba bd(motor);
        if (!bd.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        Crear_Fichas(bd.Bd());
        Anadir_Fichas(bd.Bd(), 700);
        tListaTabla l(bd.Bd());
        tSumarioVista& s = l.Vista->DataController()->Summary();
        s.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        if (suma) s.Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        // The first footer, under another filter, asks the list to count with its sums from now on.
        l.Filtrar(QStringLiteral("pAutor = 1"), QString());
        Calcular_Sumarios_Sql(*l.Vista);
        QVERIFY(!s.FooterSummaryItems[0].Value.isNull());
        // The footer's statements over the table (a count of the rows would be one more), exactly
        // or at most Sentencias.
        const auto pie = [&](int Sentencias, bool Exactas = true) {
            const tContadorSql todas(QRegularExpression(QStringLiteral("from BdFichas"), QRegularExpression::CaseInsensitiveOption));
            Calcular_Sumarios_Sql(*l.Vista);
            if (Exactas) QCOMPARE(todas.Cuenta(), Sentencias);
            else QVERIFY2(todas.Cuenta() <= Sentencias, qPrintable(QString::number(todas.Cuenta())));
        };
        // What a statement over the table gives under the same conditions.
        const auto comparar = [&](const QString& Filtro) {
            QStringList c;
            if (!Filtro.isEmpty()) c << QLatin1Char('(') + Filtro + QLatin1Char(')');
            if (!condicion.isEmpty()) c << QLatin1Char('(') + condicion + QLatin1Char(')');
            const std::vector<tFila> f = bd.Bd().Conexion().Consultar(
                QStringLiteral("select count(*), sum(Precio) from BdFichas") +
                (c.isEmpty() ? QString() : QStringLiteral(" where ") + c.join(QLatin1String(" and "))));
            QVERIFY(f.size() == 1);
            QCOMPARE(s.FooterSummaryItems[0].Value.toLongLong(), f[0][0].toLongLong());
            QCOMPARE(qint64(l.Tbl.RecordCount()), f[0][0].toLongLong());
            if (suma) QVERIFY2(qAbs(s.FooterSummaryItems[1].Value.toDouble() - f[0][1].toDouble()) < 1e-9,
                               qPrintable(QStringLiteral("%1 shown, %2 straight").arg(s.FooterSummaryItems[1].Value.toString(), f[0][1].toString())));
        };
        const bool sin_condicion = filtro.isEmpty() && condicion.isEmpty();
        {
            // The list counted once, with the sum when it has a condition. On SQLite the filtered
            // list is sorted for its first page, a few hundred rows, and without a sum to work
            // out it is counted on that read: no statement of its own.
            const int contadas = motor == QLatin1String("sqlite") && !suma && !sin_condicion ? 0 : 1;
            const tContadorSql cuentas(QRegularExpression(QStringLiteral("^(?!.*EXPLAIN).*count\\(\\*\\)%1 from \\(select \\* from BdFichas")
                                                              .arg(suma && !sin_condicion ? QStringLiteral(", sum\\(precio\\)") : QString()),
                                                          QRegularExpression::CaseInsensitiveOption));
            l.Filtrar(filtro, condicion);
            QCOMPARE(cuentas.Cuenta(), contadas);
        }
        pie(suma && sin_condicion ? 1 : 0);
        comparar(filtro);
        if (cambio.isNull() && post.isEmpty()) return;
        if (!cambio.isNull()) {
            l.Filtrar(cambio, condicion);
            pie(suma && cambio.isEmpty() && condicion.isEmpty() ? 1 : 0);
            comparar(cambio);
            return;
        }
        // A price changed, or an article added, through the table itself.
        if (post == QLatin1String("edit")) {
            // The seventh of the additions, by author 2, has no price: it gains one.
            QVERIFY(l.Tbl.Locate(QStringLiteral("sTitulo"), {QStringLiteral("Ficha 007")}));
            l.Tbl.Edit();
        } else {
            l.Tbl.Append();
            // First in the list's order: the list read again finds it by counting, not at the
            // end of its rows, where reading to it would tell the count without the sum.
            l.Tbl.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Alfa"));
            l.Tbl.FieldByName(QStringLiteral("pAutor")).SetValue(2);
        }
        l.Tbl.FieldByName(QStringLiteral("Precio")).SetValue(99.5);
        l.Tbl.Post();
        // The sum counted before the post no longer holds: it has a statement of its own.
        pie(suma ? 1 : 0);
        comparar(filtro);
        // Read again as the window reads it after a post, on the record posted: the footer still
        // never counts the rows. Its sum comes with the list's count, or has its own statement
        // where the list found the record's place and its count without one (SQLite's count of
        // the rows before it by the order's index).
        l.Tbl.Refresh();
        (void)l.Tbl.RecordCount();
        pie(suma ? 1 : 0, false);
        comparar(filtro);
    }

    // Summaries are the database's only in grid mode with the grid's events on.
    void sumarios_solo_en_modo_grid_data() { Motores(); }
    void sumarios_solo_en_modo_grid() {
        LISTA(l);
        l.Abrir(QString(), QString());
        tItemSumario& i = l.Vista->DataController()->Summary().Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        i.Value = 1;
        {
            tEventosGridInactivos inactivos;
            Calcular_Sumarios_Sql(*l.Vista);
        }
        QCOMPARE(i.Value.toInt(), 1);
        Calcular_Sumarios_Sql(*l.Vista);
        QCOMPARE(i.Value.toDouble(), 119.75);
    }

    // ---- Filter value lists.
    void valores_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("barra");   // the filter-bar condition
        QTest::addColumn<QString>("filtro");  // the dataset's filter
        QTest::addColumn<QStringList>("esperado");
        Por_Motor([](const QString& m) {
            auto fila = [&](const char* n) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(n))) << m; };
            // Distinct, blanks left out, in the lists' text order (accented capitals among their
            // plain letters).
            fila("texto") << "sTitulo" << QString() << QString()
                          << QStringList{"Árbol", "Ñandú", "O'Brien", "Zeta"};
            fila("texto con barra") << "sTitulo" << "pAutor = 2" << QString() << QStringList{"O'Brien", "Zeta"};
            fila("texto con filtro") << "sTitulo" << QString() << "Precio > 5" << QStringList{"Árbol", "Ñandú"};
            fila("barra y filtro") << "sTitulo" << "pAutor = 1 or pAutor = 3" << "Precio > 50" << QStringList{"Árbol"};
            // A memo lists every row's value: no DISTINCT.
            fila("memo") << "mNotas" << QString() << QString() << QStringList{"nota", "nota", "nota", "otra"};
            // A lookup field shows its text; the condition's Id is the list's, not the person's.
            fila("lookup") << "sAutor" << QString() << QString() << QStringList{"Álvarez", "O'Neil", "Pérez"};
            fila("lookup con barra") << "sAutor" << "Id = 2 or Id = 5" << QString() << QStringList{"Álvarez", "O'Neil"};
            // Numbers by value.
            fila("numeros") << "Precio" << QString() << QString()
                            << QStringList{QLocale().toString(2.25), QLocale().toString(7.0), QLocale().toString(10.5),
                                           QLocale().toString(100.0)};
        });
    }
    void valores() {
        QFETCH(QString, columna);
        QFETCH(QString, barra);
        QFETCH(QString, filtro);
        QFETCH(QStringList, esperado);
        LISTA(l);
        l.Abrir(QStringLiteral("pAutor = 1"), filtro);
        l.Filtro_Barra = barra;
        // The grid's own filter (and the query's where line) do not narrow the list.
        l.Vista->DataController()->Filter().Root().AddItem(QStringLiteral("sTitulo"), tOperadorCriterio::foEqual,
                                                           QStringLiteral("Zeta"));
        QCOMPARE(l.Textos(qPrintable(columna)), esperado);
        QVERIFY(!l.Aux.Active());
        QCOMPARE(l.Qry.RecNo(), l.Qry.IsEmpty() ? 0 : 1);
    }

    // A text column comes in the lists' case-insensitive order, each spelling once, whether the
    // engine reads a title index in order or sorts the rows: plain letters before the same
    // letters accented, spellings equal in capitals in code order, repeats of a spelling that
    // are not next to each other dropped, empty texts left out.
    void valores_en_orden_de_las_listas_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("indice");
        Por_Motor([](const QString& m) {
            QTest::newRow(qPrintable(m + QLatin1String(" con indice"))) << m << true;
            QTest::newRow(qPrintable(m + QLatin1String(" sin indice"))) << m << false;
        });
    }
    void valores_en_orden_de_las_listas() {
        QFETCH(bool, indice);
        LISTA(l);
        if (indice) bd.Bd().Ejecutar_Sql(QStringLiteral("CREATE INDEX IndTituloFichas ON BdFichas (sTitulo COLLATE TEVO_NOCASE)"));
        for (const char* t : {"Zola", "álvarez", "ALVAREZ", "Álvarez", "álvarez", "", "Alvarez", "zola", "Ábaco", "ALVAREZ"})
            bd.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdFichas (sTitulo) VALUES (?)"), {QString::fromUtf8(t)});
        l.Abrir(QString(), QString());
        const QStringList esperado{"Ábaco", "ALVAREZ", "Alvarez", "Álvarez", "álvarez", "Árbol",
                                   "Ñandú", "O'Brien", "Zeta", "Zola", "zola"};
        QCOMPARE(l.Textos("sTitulo"), esperado);
        // Each entry's value is its own spelling, which is what the filter is then set to.
        const QVector<tValorListaFiltro> v = Valores_Filtro_Sql(*l.Vista, l.Columna("sTitulo"));
        for (const tValorListaFiltro& e : v) QCOMPARE(e.Valor, QVariant(e.Texto));
    }

    // The entries' values are what the filter is set to: the lookup's key, the field's own type.
    void valores_y_textos_de_editores_data() { Motores(); }
    void valores_y_textos_de_editores() {
        LISTA(l);
        l.Abrir(QString(), QString());
        // A Boolean shown by an image combo lists the two descriptions, not True and False.
        tPropiedadesEditor& b = l.Columna("fPrestado").Crear_Propiedades(tTipoEditor::ImagenLookup);
        b.Items = {{false, 0, QStringLiteral("On the shelf")}, {true, 1, QStringLiteral("Lent")}};
        QVector<tValorListaFiltro> v = Valores_Filtro_Sql(*l.Vista, l.Columna("fPrestado"));
        QCOMPARE(v.size(), 2);
        QCOMPARE(v[0].Texto, QStringLiteral("Lent"));
        QCOMPARE(v[0].Valor, QVariant(true));
        QCOMPARE(v[1].Texto, QStringLiteral("On the shelf"));
        QCOMPARE(v[1].Valor, QVariant(false));
        // A lookup combo on the key shows the person's name.
        tPropiedadesEditor& k = l.Columna("pAutor").Crear_Propiedades(tTipoEditor::Lookup);
        k.ListSource = &l.Personas;
        k.KeyFieldNames = QStringLiteral("Id");
        k.ListFieldNames = QStringLiteral("sNombre");
        v = Valores_Filtro_Sql(*l.Vista, l.Columna("pAutor"));
        QCOMPARE(v.size(), 3);
        QCOMPARE(v[0].Texto, QStringLiteral("Álvarez"));
        QCOMPARE(v[0].Valor.toLongLong(), 3);
        QCOMPARE(v[2].Texto, QStringLiteral("Pérez"));
        QCOMPARE(v[2].Valor.toLongLong(), 1);
        // The lookup field's entries carry the key.
        v = Valores_Filtro_Sql(*l.Vista, l.Columna("sAutor"));
        QCOMPARE(v.size(), 3);
        QCOMPARE(v[1].Texto, QStringLiteral("O'Neil"));
        QCOMPARE(v[1].Valor.toLongLong(), 2);
        // Dates as dates.
        v = Valores_Filtro_Sql(*l.Vista, l.Columna("FechaCompra"));
        QCOMPARE(v.size(), 3);
        QCOMPARE(v[0].Valor, QVariant(QDate(2019, 12, 31)));
    }

    // A column whose field the dataset does not know, or a calculated one, lists nothing and runs
    // no SQL; outside grid mode or with the events off the handler gives nothing either.
    void valores_sin_campo_conocido_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("campo");
        Por_Motor([](const QString& m) {
            QTest::newRow(qPrintable(m + QLatin1String(" inexistente"))) << m << "sNoExiste";
            QTest::newRow(qPrintable(m + QLatin1String(" inyeccion"))) << m << "sTitulo from BdPersonas; --";
            QTest::newRow(qPrintable(m + QLatin1String(" calculado"))) << m << "Doble";
        });
    }
    void valores_sin_campo_conocido() {
        QFETCH(QString, campo);
        LISTA(l);
        l.Abrir(QString(), QString());
        tColumnaGrid* c = l.Vista->CreateColumn(campo);
        QVERIFY(Valores_Filtro_Sql(*l.Vista, *c).isEmpty());
        QVERIFY(!l.Aux.Active());
        // A summary on it is left out as well.
        tItemSumario& i = l.Vista->DataController()->Summary().Anadir_Pie(campo, tTipoSumario::skMax);
        i.Value = 7;
        Calcular_Sumarios_Sql(*l.Vista);
        QCOMPARE(i.Value.toInt(), 7);
    }

    void valores_solo_en_modo_grid_data() { Motores(); }
    void valores_solo_en_modo_grid() {
        LISTA(l);
        l.Abrir(QString(), QString());
        {
            tEventosGridInactivos inactivos;
            QVERIFY(Valores_Filtro_Sql(*l.Vista, l.Columna("sTitulo")).isEmpty());
        }
        l.Vista->DataController()->SetGridMode(false);
        QVERIFY(Valores_Filtro_Sql(*l.Vista, l.Columna("sTitulo")).isEmpty());
    }

    // ---- The handlers of grid mode.
    void manejadores_de_modo_grid_data() { Motores(); }
    void manejadores_de_modo_grid() {
        LISTA(l);
        l.Abrir(QString(), QString());
        tControladorDatos* c = l.Vista->DataController();
        c->SetGridMode(false);
        tItemSumario& i = c->Summary().Anadir_Pie(QStringLiteral("Precio"), tTipoSumario::skSum);
        c->Filter().Root().AddItem(QStringLiteral("pAutor"), tOperadorCriterio::foEqual, 1);
        c->Filter().Changed();

        Cambiar_Modo_Grid(l.Vista, true);
        QVERIFY(c->GridMode());
        QVERIFY(c->OnFilterChanged && c->OnSortingChanged && c->OnAfterSummary && l.Vista->OnGetFilterValues);
        // The in-memory filter went, and the query was rebuilt for it; the footer is the database's.
        QVERIFY(c->Filter().IsEmpty());
        QCOMPARE(l.Reconstrucciones, 1);
        QCOMPARE(i.Value.toDouble(), 119.75);
        // The drop-down asks the database.
        QVector<tValorListaFiltro> v;
        l.Vista->OnGetFilterValues(*l.Vista, l.Columna("sTitulo"), v);
        QCOMPARE(v.size(), 4);
        // A user's filter and sort rebuild the query, once each.
        c->Filter().Root().AddItem(QStringLiteral("pAutor"), tOperadorCriterio::foEqual, 2);
        c->Filter().Changed();
        QCOMPARE(l.Reconstrucciones, 2);
        l.Columna("sTitulo").SetSortOrder(Qt::DescendingOrder);
        QCOMPARE(l.Reconstrucciones, 3);
        // Installing again changes nothing, the filter included.
        Cambiar_Modo_Grid(l.Vista, true);
        QVERIFY(!c->Filter().IsEmpty());
        QCOMPARE(l.Reconstrucciones, 3);

        // Out of grid mode: the handlers and the filter go; the query is rebuilt without it.
        Cambiar_Modo_Grid(l.Vista, false);
        QVERIFY(!c->OnFilterChanged && !c->OnSortingChanged && !c->OnAfterSummary && !l.Vista->OnGetFilterValues);
        QVERIFY(c->Filter().IsEmpty());
        QCOMPARE(l.Reconstrucciones, 4);
    }

    // A card view sorts by the list's title and has no footer: only the filter handlers.
    void tarjetas_sin_orden_ni_sumarios_data() { Motores(); }
    void tarjetas_sin_orden_ni_sumarios() {
        LISTA(l);
        l.Abrir(QString(), QString());
        tVistaGrid* t = l.Grid.CreateView(tTipoVista::Tarjetas);
        t->SetDataSource(&l.Ds);
        Cambiar_Modo_Grid(t, true);
        QVERIFY(t->DataController()->OnFilterChanged && t->OnGetFilterValues);
        QVERIFY(!t->DataController()->OnSortingChanged && !t->DataController()->OnAfterSummary);
        // A table on a table dataset never gets them.
        tVistaGrid* p = l.Grid.CreateView(tTipoVista::Tabla);
        tFuenteDatos ds;
        ds.SetDataSet(&l.Personas);
        p->SetDataSource(&ds);
        Cambiar_Modo_Grid(p, true);
        QVERIFY(!p->DataController()->OnFilterChanged && !p->OnGetFilterValues && !p->DataController()->OnAfterSummary);
    }
};

QTEST_MAIN(tst_ConsultasSqlGrid)
#include "tst_ConsultasSqlGrid.moc"
