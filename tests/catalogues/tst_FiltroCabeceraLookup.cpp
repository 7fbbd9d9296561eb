// A header filter on a looked-up column (Subject, Author, Publisher...) of the books and
// software lists, on both engines, in the page-wise mode the lists run in: the header's list
// offers the names, picking one filters on the key field of the list's own table, the filter
// shows the name, and a name typed into a condition ("contains") finds the rows whose looked-up
// name matches, quotes and wildcards included, without any of it reaching the statement. The same
// holds while the list is sorted by that column, when its names come along in the list's query.
#include "catalogues/books/Libros.h"
#include "catalogues/software/Programas.h"
#include "data/ModuloDatos.h"
#include "data/RegistrosBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/CriteriosFiltro.h"
#include "platform/grid/VistaGrid.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

namespace {
constexpr unsigned kOpcionesModulo = tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid;

const QStringList kLibros{"sMateria",    "sTema",        "sGrupo",          "sColeccion",    "sAutor",
                          "sCoAutor",    "sTraductor",   "sPrologista",     "sIlustrador",   "sEditorial",
                          "sEncuadernacion", "sCentroCompra", "sPropietario", "sIdioma", "sIdiomaOriginal",
                          "sNivel",      "sValoracion",  "ValoracionNum",   "sFormato"};
const QStringList kProgramas{"sTipoPrograma", "sFabricante",   "sPlataforma", "sTipoLicencia", "sGrupo",
                             "sTipoSoporte",  "sCentroCompra", "sPropietario", "sIdioma",      "sValoracion",
                             "ValoracionNum"};

QStringList Titulos(tDataset* D, const QString& Campo) {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next()) r << D->FieldByName(Campo).AsString();
    r.sort();
    return r;
}
}  // namespace

class tst_FiltroCabeceraLookup : public QObject {
    Q_OBJECT

    // The rows of one engine and list share one database and one open list window (the rows that
    // sort have their own): building the window (a query and a lookup table per looked-up column)
    // costs far more than a row's checks.
    // Each row undoes what it added and leaves the filter and the sort as it found them; a row
    // that fails drops both, so the next one starts on a fresh database and window.
    std::unique_ptr<tModuloPrueba> m_modulo;
    std::unique_ptr<TFormModuloLista> m_ventana;
    QString m_motor;
    int m_funcion = 0;
    // The order the list opens in, which each row leaves as it found it.
    QVector<QPair<QString, Qt::SortOrder>> m_orden;

    static QVector<QPair<QString, Qt::SortOrder>> Orden(tVistaGrid& V) {
        QVector<QPair<QString, Qt::SortOrder>> r;
        for (int i = 0; i < V.SortedItemCount(); ++i) r.append({V.SortedColumns(i)->FieldName(), V.SortedColumns(i)->SortOrder()});
        return r;
    }

    void Soltar() {
        if (m_ventana) m_ventana->close();
        m_ventana.reset();
        if (m_modulo && m_modulo->Modulo) m_modulo->Modulo->Grid_Modulo_Activo = nullptr;
        m_modulo.reset();
        m_motor.clear();
        m_funcion = 0;
    }
    // The list window of the row's engine and function, open on a database of that engine.
    TFormModuloLista* Ventana(const QString& Motor, int Funcion, bool Ordenada) {
        // The sorted rows get a database and a window of their own, opened as the program opens
        // them.
        const int clave = Funcion * 2 + (Ordenada ? 1 : 0);
        if (m_motor != Motor || m_funcion != clave) {
            Soltar();
            m_modulo = std::make_unique<tModuloPrueba>(Motor, kOpcionesModulo);
            m_motor = Motor;
            m_funcion = clave;
            if (!m_modulo->Disponible()) return nullptr;
            if (Funcion == 1) m_ventana = std::make_unique<TFormLibros>(nullptr, 1, 0, false);
            else m_ventana = std::make_unique<TFormProgramas>(nullptr, 5, 0, false);
            m_ventana->show();
            // The program hands the data module the grid of the active list window.
            TFormModuloLista* ventana = m_ventana.get();
            m_modulo->Modulo->Grid_Modulo_Activo = [ventana]() { return ventana->cxGrid; };
            m_orden = Orden(*ventana->gvTable);
        }
        if (!m_modulo->Disponible()) return nullptr;
        return m_ventana.get();
    }

   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanupTestCase() { Soltar(); }

    void filtro_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<bool>("ordenada");
        // By engine, then by list, so that the rows of one window come together.
        for (const char* motor : {"sqlite", "postgres"}) {
            for (const bool ordenada : {false, true})
                for (const QString& c : kLibros)
                    QTest::newRow(qPrintable(QStringLiteral("%1 books %2%3")
                                                 .arg(QLatin1String(motor), c, ordenada ? QStringLiteral(" sorted") : QString())))
                        << QString::fromLatin1(motor) << 1 << c << ordenada;
            for (const bool ordenada : {false, true})
                for (const QString& c : kProgramas)
                    QTest::newRow(qPrintable(QStringLiteral("%1 software %2%3")
                                                 .arg(QLatin1String(motor), c, ordenada ? QStringLiteral(" sorted") : QString())))
                        << QString::fromLatin1(motor) << 5 << c << ordenada;
        }
    }
    void filtro() {
        QFETCH(QString, motor);
        QFETCH(int, funcion);
        QFETCH(QString, columna);
        QFETCH(bool, ordenada);
        TFormModuloLista* w = Ventana(motor, funcion, ordenada);
        if (!w) QSKIP("Run through ./test.sh, which starts the test database server");
        TFormModuloDatos& m = *m_modulo->Modulo;
        // Whatever stops the row before it has undone its changes takes the shared window and
        // database with it.
        bool deshecho = false;
        const auto soltar = qScopeGuard([&]() {
            if (!deshecho) Soltar();
        });
        tVistaGrid* vista = w->gvTable;
        tDataset* d = w->Ds->DataSet();
        QVERIFY(vista && d && d->Active());
        QVERIFY2(vista->DataController()->GridMode(), "the list reads page by page");
        QVERIFY(vista->DataController()->Filter().IsEmpty());
        QCOMPARE(Orden(*vista), m_orden);
        const QString tabla = Nombre_Tabla_Bd(*d);
        const QString titulo = funcion == 1 ? QStringLiteral("sTitulo") : QStringLiteral("sNombre");
        tCampo* f = d->FindField(columna);
        QVERIFY(f && f->FieldKind == tClaseCampo::fkLookup && f->LookupDataSet);
        const QString clave = f->KeyFields, resultado = f->LookupResultField;
        const QString tabla_lookup = Nombre_Tabla_Bd(*f->LookupDataSet);
        // A row of the lookup table, and of the function its list shows when it is one of the
        // shared tables (authors, groups...).
        QString funcion_lookup;
        const QRegularExpression re(QStringLiteral("pFuncion\\s*=\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        if (const auto mf = re.match(f->LookupDataSet->Filter()); mf.hasMatch()) funcion_lookup = mf.captured(1);
        const bool numero = resultado.compare(QLatin1String("Numero"), Qt::CaseInsensitive) == 0;
        const QString nombre = numero ? QStringLiteral("7") : QStringLiteral("O'Neil 100%_x");
        QStringList campos{resultado}, valores{numero ? nombre : QStringLiteral("'O''Neil 100%_x'")};
        if (numero) campos << QStringLiteral("sNombre"), valores << QStringLiteral("'Seven'");
        if (!funcion_lookup.isEmpty()) campos << QStringLiteral("pFuncion"), valores << funcion_lookup;
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabla_lookup, campos.join(QLatin1Char(',')), valores.join(QLatin1Char(','))));
        const qint64 id = m.DbBds->Conexion().Valor(QStringLiteral("SELECT MAX(Id) FROM ") + tabla_lookup).toLongLong();
        // A near name that a wildcard would match, on another row.
        valores[0] = numero ? QStringLiteral("8") : QStringLiteral("'O''Neil 1000x'");
        if (numero) valores[1] = QStringLiteral("'Eight'");
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabla_lookup, campos.join(QLatin1Char(',')), valores.join(QLatin1Char(','))));
        const qint64 otro = m.DbBds->Conexion().Valor(QStringLiteral("SELECT MAX(Id) FROM ") + tabla_lookup).toLongLong();
        const qint64 ultima = m.DbBds->Conexion().Valor(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM ") + tabla).toLongLong();
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('Wanted', %4), ('Near', %5), ('None', NULL)")
                                  .arg(tabla, titulo, clave)
                                  .arg(id)
                                  .arg(otro));
        f->LookupDataSet->Close();
        f->LookupDataSet->Open();
        tGrabadorAvisos avisos;
        d->Refresh();
        tColumnaGrid* col = vista->GetColumnByFieldName(columna);
        QVERIFY(col);
        const auto traido = [&]() -> tCampo* {
            for (int i = 0; i < d->FieldCount(); ++i)
                if (d->Fields(i).FieldKind == tClaseCampo::fkData &&
                    d->Fields(i).FieldName.compare(columna, Qt::CaseInsensitive) == 0)
                    return &d->Fields(i);
            return nullptr;
        };
        if (ordenada) {
            // Sorted by the column: the list's query brings its names along under its name.
            col->SetSortOrder(Qt::AscendingOrder);
            QVERIFY2(traido(), qPrintable(QStringLiteral("the names of %1 come with the rows").arg(columna)));
        }
        // The header's list names the row; picking it filters on the key.
        const QVector<tValorListaFiltro> lista = vista->Valores_Filtro(*col);
        const auto e = std::find_if(lista.cbegin(), lista.cend(), [&](const tValorListaFiltro& v) { return v.Texto == nombre; });
        QVERIFY2(e != lista.cend(), qPrintable(QStringLiteral("%1 values offered").arg(lista.size())));
        vista->Filtrar_Columna(*col, tEleccionFiltro::Valor, e->Valor, e->Texto);
        QCOMPARE(Titulos(d, titulo), QStringList{QStringLiteral("Wanted")});
        if (ordenada) QCOMPARE(traido()->AsString(), nombre);
        // The filter line reads the name, not the key.
        const QString linea = vista->Texto_Filtro();
        QVERIFY2(linea.contains(QStringLiteral("'%1'").arg(nombre)), qPrintable(linea));
        // A condition typed by name: the quote and the wildcards are plain characters.
        if (!numero) {
            vista->DataController()->Filter().BeginUpdate();
            vista->DataController()->Filter().Root().Clear();
            vista->DataController()->Filter().Root().AddItem(columna, tOperadorCriterio::foLike,
                                                              QStringLiteral("%O'Neil 100\\%\\_%"));
            vista->DataController()->Filter().SetActive(true);
            vista->DataController()->Filter().Changed();
            vista->DataController()->Filter().EndUpdate();
            QCOMPARE(Titulos(d, titulo), QStringList{QStringLiteral("Wanted")});
            vista->DataController()->Filter().BeginUpdate();
            vista->DataController()->Filter().Root().Clear();
            vista->DataController()->Filter().Root().AddItem(columna, tOperadorCriterio::foNotLike, QStringLiteral("%Neil%"));
            vista->DataController()->Filter().Changed();
            vista->DataController()->Filter().EndUpdate();
            // Rows without a name do not contain it; the sample rows of the list count too.
            const QStringList resto = Titulos(d, titulo);
            QVERIFY(resto.contains(QStringLiteral("None")) && !resto.contains(QStringLiteral("Wanted")) &&
                    !resto.contains(QStringLiteral("Near")));
        }
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        // Undone for the next row: the filter, the sort, the rows and the names.
        vista->DataController()->Filter().BeginUpdate();
        vista->DataController()->Filter().Root().Clear();
        vista->DataController()->Filter().SetActive(false);
        vista->DataController()->Filter().Changed();
        vista->DataController()->Filter().EndUpdate();
        if (ordenada) {
            vista->ClearSorting();
            for (int i = 0; i < m_orden.size(); ++i)
                if (tColumnaGrid* c = vista->GetColumnByFieldName(m_orden[i].first)) c->SetSortOrder(m_orden[i].second, i > 0);
        }
        m.DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM %1 WHERE Id > %2").arg(tabla).arg(ultima));
        m.DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM %1 WHERE Id IN (%2, %3)").arg(tabla_lookup).arg(id).arg(otro));
        QVERIFY(vista->DataController()->Filter().IsEmpty());
        QCOMPARE(Orden(*vista), m_orden);
        QVERIFY(!traido());
        QVERIFY2(avisos.Textos.isEmpty(), qPrintable(avisos.Textos.join(QLatin1Char('\n'))));
        deshecho = true;
    }

    // A filter the list's statement cannot hold (a saved layout's condition on a field the list
    // no longer has) is dropped, mark and all, rather than left over rows it does not filter;
    // the notice names no field of the program's own.
    void filtro_rechazado_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }
    void filtro_rechazado() {
        // A window and database of its own: the one the rows above shared goes first.
        Soltar();
        MODULO_CON(p, kOpcionesModulo);
        auto w = std::make_unique<TFormLibros>(nullptr, 1, 0, false);
        w->show();
        TFormModuloLista* ventana = w.get();
        m.Grid_Modulo_Activo = [ventana]() { return ventana->cxGrid; };
        tVistaGrid* vista = w->gvTable;
        tDataset* d = w->Ds->DataSet();
        QVERIFY(vista && d && d->Active() && vista->DataController()->GridMode());
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('One'), ('Two')"));
        d->Refresh();
        tGrabadorAvisos avisos;
        tCriteriosFiltro& f = vista->DataController()->Filter();
        f.BeginUpdate();
        f.Root().AddItem(QStringLiteral("sGone"), tOperadorCriterio::foEqual, QStringLiteral("One"));
        f.SetActive(true);
        f.Changed();
        f.EndUpdate();
        QTRY_COMPARE(avisos.Avisos.size(), 1);
        QVERIFY2(!avisos.Textos.constFirst().contains(QStringLiteral("sGone")), qPrintable(avisos.Textos.constFirst()));
        QVERIFY(f.IsEmpty());
        QVERIFY(vista->Texto_Filtro().isEmpty());
        QCOMPARE(Titulos(d, QStringLiteral("sTitulo")), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
        w->close();
    }
};

QTEST_MAIN(tst_FiltroCabeceraLookup)
#include "tst_FiltroCabeceraLookup.moc"
