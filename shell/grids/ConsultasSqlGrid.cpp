// Record counts, footer summaries and filter value lists of the grids in grid mode, by SQL.
#include "shell/grids/ConsultasSqlGrid.h"

#include "data/EstructuraBd.h"
#include "data/RefrescoBd.h"
#include "data/RegistrosBd.h"
#include "data/TextoSql.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TextoEspanol.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/OrdenValores.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/UtilSistema.h"
#include "shell/grids/FiltroSqlVista.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/SentenciaSumarios.h"

#include <QLocale>
#include <QPointer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

Q_DECLARE_LOGGING_CATEGORY(lcGrids)

namespace {

bool Es_Identificador(const QString& Nombre) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(Nombre).hasMatch();
}

// The table behind a dataset, refused unless it is a plain name or an in-memory table's form:
// it is written into the statement as it is.
QString Tabla_Valida(const tDataset& D) {
    const QString t = Nombre_Tabla_Bd(D);
    static const QRegularExpression memoria(QStringLiteral(R"(^"\\memory\\\w+"$)"), QRegularExpression::CaseInsensitiveOption);
    if (!Es_Identificador(t) && !memoria.match(t).hasMatch())
        throw std::runtime_error(QStringLiteral("No table known behind %1").arg(D.Name()).toStdString());
    return t;
}

tCampo* Campo_De_Clase(const tDataset& D, const QString& Nombre, tClaseCampo Clase) {
    for (int i = 0; i < D.FieldCount(); ++i) {
        tCampo& c = D.Fields(i);
        if (c.FieldKind == Clase && c.FieldName.compare(Nombre, Qt::CaseInsensitive) == 0) return &c;
    }
    return nullptr;
}

// A name that may be written as a column of Tabla: a data field of the dataset, and a column of
// the table where the schema knows it (a sorted lookup column's text is a data field of the
// browse result but no column of its table).
bool Columna_Valida(const tDataset& D, const QString& Tabla, const QString& Campo) {
    if (!Es_Identificador(Campo) || !Campo_De_Clase(D, Campo, tClaseCampo::fkData)) return false;
    if (const TablaBd* t = Buscar_Tabla_Bd(Tabla)) return t->Campo(Campo) != nullptr;
    return true;
}

// The same for the lookup table of a lookup field, whose dataset may be closed.
bool Columna_Lookup_Valida(const tDataset& L, const QString& Tabla, const QString& Campo) {
    if (!Es_Identificador(Campo)) return false;
    if (const TablaBd* t = Buscar_Tabla_Bd(Tabla)) return t->Campo(Campo) != nullptr;
    return L.Active() && Campo_De_Clase(L, Campo, tClaseCampo::fkData);
}

QStringList Partes(const QString& Lista) {
    QStringList r;
    for (const QString& p : Lista.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) r << p.trimmed();
    return r;
}

// The work query, closed and moved to the dataset's database; closed again when the guard goes.
tQuery& Query_Aux(tDataset& D) {
    tQuery* q = EstadoGrids.QryAux;
    if (!q) throw std::runtime_error("The grids' work query is missing");
    q->Close();
    if (D.Database()) q->SetDatabase(*D.Database());
    q->SQL.clear();
    return *q;
}

void Cerrar_Aux() {
    try {
        if (EstadoGrids.QryAux) EstadoGrids.QryAux->Close();
    } catch (const std::exception& e) {
        qCWarning(lcGrids) << "closing the work query failed:" << e.what();
    }
}

void Anadir_Where(QStringList& Sql, const QString& Condicion) {
    if (!Condicion.trimmed().isEmpty()) Sql << QStringLiteral("where ") + Condicion;
}

// A value read back in the type of the field it came from: the engines give aggregates and
// DISTINCT columns their own way (SQLite a date as text, a Boolean as a number).
QVariant Al_Tipo(const QVariant& V, tTipoCampo T) {
    if (V.isNull()) return V;
    const int id = V.metaType().id();
    switch (T) {
        case tTipoCampo::Boolean:
            if (id == QMetaType::Bool) return V;
            if (id == QMetaType::QString) {
                const QString s = V.toString().trimmed();
                return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                       s.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0;
            }
            return V.toLongLong() != 0;
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
        case tTipoCampo::AutoInc: return V.toLongLong();
        case tTipoCampo::Float:
        case tTipoCampo::Currency: return V.toDouble();
        case tTipoCampo::Date:
            if (id == QMetaType::QDate) return V;
            if (id == QMetaType::QDateTime) return V.toDateTime().date();
            return QDate::fromString(V.toString().left(10), Qt::ISODate);
        case tTipoCampo::DateTime: {
            if (id == QMetaType::QDateTime) return V;
            if (id == QMetaType::QDate) return QDateTime(V.toDate(), QTime(0, 0));
            const QString s = V.toString();
            return QDateTime(QDate::fromString(s.left(10), Qt::ISODate),
                             s.size() > 11 ? QTime::fromString(s.mid(11), Qt::ISODateWithMs) : QTime(0, 0));
        }
        case tTipoCampo::Time:
            if (id == QMetaType::QTime) return V;
            return QTime::fromString(V.toString(), Qt::ISODateWithMs);
        default: return V;
    }
}

bool Es_Entero(tTipoCampo T) {
    return T == tTipoCampo::Smallint || T == tTipoCampo::Integer || T == tTipoCampo::Largeint || T == tTipoCampo::AutoInc;
}

bool Es_Texto(tTipoCampo T) { return T == tTipoCampo::String || T == tTipoCampo::Memo; }

// Has the system map every page of a block about to be filled, in one call. A first write to
// a page is otherwise one fault per page, and on a virtual machine each fault is a trip to the
// host: the list of a million titles spent more time in those trips than in reading the titles.
// Where the system cannot do it, the pages come one by one as before.
void Preparar_Paginas(const void* Inicio, size_t Bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    static const uintptr_t pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t a = (uintptr_t(Inicio) + pagina - 1) & ~(pagina - 1);
    const uintptr_t b = (uintptr_t(Inicio) + Bytes) & ~(pagina - 1);
    if (b > a) (void)madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);
#else
    (void)Inicio;
    (void)Bytes;
#endif
}

// Has the memory a large list frees kept in the process for the next one, once for the whole
// process. By default the allocator hands a block of a million entries straight back to the
// system when the drop-down closes (and the heap's top with the texts after it), so every
// showing of the list asked the system for that memory anew, page by page: at a million titles
// that was most of what the list cost, and it came and went with the allocator's state. The
// heap gives back its top only beyond a quarter of a gigabyte.
void Conservar_Memoria_Liberada() {
#if defined(__GLIBC__)
    static const bool hecho = []() {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        return true;
    }();
    (void)hecho;
#endif
}

QString Texto_Defecto(const QVariant& V) {
    // The locale only where a value needs it: making one takes a lock, and a text column's list
    // asks this for tens of thousands of texts.
    switch (V.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: return QLocale().toString(V.toDouble(), 'g', 15);
        case QMetaType::QDate: return QLocale().toString(V.toDate(), QLocale::ShortFormat);
        case QMetaType::QDateTime: return QLocale().toString(V.toDateTime(), QLocale::ShortFormat);
        case QMetaType::QTime: return QLocale().toString(V.toTime(), QLocale::ShortFormat);
        case QMetaType::Bool: return V.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray: return QString();
        default: return V.toString();
    }
}

}  // namespace

QString Condicion_Registros_Vista(tVistaGrid& Vista, tDataset& Dataset) {
    QString c;
    if (auto* q = dynamic_cast<tQuery*>(&Dataset)) c = Clausula_Where(*q);
    else c = Filtro_Sql_Vista(&Vista);
    if (Dataset.Filtered() && !Dataset.Filter().trimmed().isEmpty()) Anadir_Filtro(Dataset.Filter(), c);
    return c;
}

int Num_Registros_Disponibles(tVistaGrid* Vista) {
    if (!Vista) return 0;
    tControladorDatos* c = Vista->DataController();
    tDataset* d = c->DataSet();
    if (!d) return 0;
    // Outside grid mode the controller holds every record and filters them itself: its count is
    // exactly what the list shows, ranges and master links included, which a count over the
    // table could not know.
    if (!c->GridMode()) return d->Active() ? int(c->FilteredRecordCount()) : 0;
    // A table in grid mode gets no SQL filter from the grid, and its range or master link is
    // part of its own count only: that count is what the list shows.
    const bool query = dynamic_cast<tQuery*>(d) != nullptr;
    // A closed list shows no row. Its window asks while it is being built, before its condition
    // is set and the list opened with it: a count of the whole table there told the user
    // nothing, and cost a scan of every row on each opening.
    if (!d->Active()) return 0;
    auto cerrar = qScopeGuard(Cerrar_Aux);
    try {
        if (!query) return int(d->RecordCount());
        // The open browse query is the list: its result's count is the count of its table under
        // its own where line (the lookups it joins add no rows), asked of the engine once for
        // the grid and for the record panel alike, instead of a second scan of the same rows.
        if (d->Active() && !(d->Filtered() && !d->Filter().trimmed().isEmpty())) return int(d->RecordCount());
        tQuery& q = Query_Aux(*d);
        q.SQL << QStringLiteral("select count(*) from %1").arg(Tabla_Valida(*d));
        Anadir_Where(q.SQL, Condicion_Registros_Vista(*Vista, *d));
        q.Open();
        return q.IsEmpty() ? 0 : int(q.Fields(0).AsInteger());
    } catch (const std::exception& e) {
        qCWarning(lcGrids) << "record count of" << d->Name() << "by SQL failed:" << e.what();
    }
    Cerrar_Aux();
    try {
        return d->Active() ? int(d->RecordCount()) : 0;
    } catch (const std::exception& e) {
        qCWarning(lcGrids) << "record count of" << d->Name() << "failed:" << e.what();
        return 0;
    }
}

bool Sentencia_Sumarios_Sql(tVistaGrid& Vista, tSentenciaSumarios& Sentencia) {
    tControladorDatos* c = Vista.DataController();
    tDataset* d = c->DataSet();
    tSumarioVista& s = c->Summary();
    if (!d || !c->GridMode() || !EstadoGrids.Eventos_Activos || d->State() != dsBrowse || s.FooterSummaryItems.empty())
        return false;
    const QString tabla = Tabla_Valida(*d);
    // A count of rows over an open browse query is the query's own row count: the list has
    // asked the engine for it already (its rows and its record panel need it), under the same
    // where line, and keeps it as posts come in. Counting the table again for the footer ran
    // that scan twice for every condition, and once more each time the footer was asked while
    // the window was being built. A table read page by page is its list the same way: its count
    // is taken under its filter, the grid's filter as its condition, its range and its master
    // link, which are what the list shows.
    const tInfocxGrid* info = Vista.Grid() ? Info_Grid(Vista.Grid()) : nullptr;
    const bool tabla_paginada = info && info->Tabla_Paginada && dynamic_cast<tTabla*>(d);
    const bool cuenta_lista =
        d->Active() &&
        (tabla_paginada || (dynamic_cast<tQuery*>(d) && !(d->Filtered() && !d->Filter().trimmed().isEmpty())));
    bool contadas = false;
    // One expression per item SQL can compute. A count that leaves out nulls counts its own
    // column's values, so each item keeps its meaning whatever the items around it are.
    QStringList expresiones;
    std::vector<size_t> items;
    // Whether the list's count may work every expression out as it counts: only what no engine
    // refuses (a sum or an average of a number, a minimum or maximum of no truth value), so that
    // the count never fails for the footer's sake.
    bool con_cuenta = cuenta_lista;
    for (size_t i = 0; i < s.FooterSummaryItems.size(); ++i) {
        tItemSumario& it = s.FooterSummaryItems[i];
        const QString campo = it.FieldName;
        QString e;
        if (it.Kind == tTipoSumario::skCount && !s.IgnoreNullValues && cuenta_lista) {
            it.Value = QVariant(qint64(d->RecordCount()));
            contadas = true;
            continue;
        }
        if (it.Kind == tTipoSumario::skCount) {
            if (!s.IgnoreNullValues) {
                e = QStringLiteral("Count(*)");
            } else if (Columna_Valida(*d, tabla, campo)) {
                e = QStringLiteral("Count(%1)").arg(campo);
            } else if (tCampo* l = Campo_De_Clase(*d, campo, tClaseCampo::fkLookup)) {
                // A lookup column is empty where its key is.
                QStringList pruebas;
                for (const QString& k : Partes(l->KeyFields)) {
                    if (!Columna_Valida(*d, tabla, k)) {
                        pruebas.clear();
                        break;
                    }
                    pruebas << k + QStringLiteral(" IS NOT NULL");
                }
                if (!pruebas.isEmpty())
                    e = QStringLiteral("Count(CASE WHEN %1 THEN 1 END)").arg(pruebas.join(QLatin1String(" AND ")));
            }
        } else if (it.Kind != tTipoSumario::skNone && Columna_Valida(*d, tabla, campo)) {
            const char* f = it.Kind == tTipoSumario::skSum   ? "SUM"
                            : it.Kind == tTipoSumario::skMin ? "MIN"
                            : it.Kind == tTipoSumario::skMax ? "MAX"
                                                             : "AVG";
            e = QStringLiteral("%1(%2)").arg(QLatin1String(f), campo);
            const tCampo* c = Campo_De_Clase(*d, campo, tClaseCampo::fkData);
            const tTipoCampo tipo = c ? c->DataType : tTipoCampo::Desconocido;
            const bool numero = Es_Entero(tipo) || tipo == tTipoCampo::Float || tipo == tTipoCampo::Currency;
            if (it.Kind == tTipoSumario::skSum || it.Kind == tTipoSumario::skAverage ? !numero
                                                                                     : tipo == tTipoCampo::Boolean || !c)
                con_cuenta = false;
        }
        if (e.isEmpty()) continue;
        expresiones << e;
        items.push_back(i);
    }
    if (expresiones.isEmpty()) {
        // Nothing for the list's count to work out any more.
        if (cuenta_lista) d->Agregados_Con_Cuenta(QStringList());
        if (contadas) s.Changed();
        return false;
    }
    // An open result without a row sums nothing: no statement over the table. A list opened for
    // its columns alone (its condition outside its where line) would otherwise be summed whole.
    if (d->Active() && d->IsEmpty()) {
        for (size_t i : items) {
            tItemSumario& it = s.FooterSummaryItems[i];
            it.Value = it.Kind == tTipoSumario::skCount ? QVariant(qint64(0)) : QVariant();
        }
        s.Changed();
        Sentencia.Rellenado = true;
        return false;
    }
    // The list counts its rows with these from now on, in the same pass; when its rows were
    // counted so, their values are here already and no statement is needed.
    d->Agregados_Con_Cuenta(con_cuenta ? expresiones : QStringList());
    if (con_cuenta) {
        if (const std::optional<QVariantList> valores = d->Agregados_Contados()) {
            tSentenciaSumarios contada;
            contada.Items = items;
            Aplicar_Sumarios_Sql(Vista, contada, *valores);
            Sentencia.Rellenado = true;
            return false;
        }
    }
    QStringList sql{QStringLiteral("Select %1 from %2").arg(expresiones.join(QLatin1String(", ")), tabla)};
    Anadir_Where(sql, Condicion_Registros_Vista(Vista, *d));
    Sentencia.Sql = sql;
    Sentencia.Items = std::move(items);
    Sentencia.Base = d->Database();
    return true;
}

void Aplicar_Sumarios_Sql(tVistaGrid& Vista, const tSentenciaSumarios& Sentencia, const QVariantList& Fila) {
    tControladorDatos* c = Vista.DataController();
    tDataset* d = c->DataSet();
    tSumarioVista& s = c->Summary();
    if (!d || Fila.isEmpty()) return;
    for (size_t k = 0; k < Sentencia.Items.size() && k < size_t(Fila.size()); ++k) {
        if (Sentencia.Items[k] >= s.FooterSummaryItems.size()) continue;
        tItemSumario& it = s.FooterSummaryItems[Sentencia.Items[k]];
        const QVariant& v = Fila[qsizetype(k)];
        const tCampo* f = Campo_De_Clase(*d, it.FieldName, tClaseCampo::fkData);
        const tTipoCampo tipo = f ? f->DataType : tTipoCampo::Desconocido;
        switch (it.Kind) {
            case tTipoSumario::skCount: it.Value = v.isNull() ? QVariant(qint64(0)) : QVariant(v.toLongLong()); break;
            case tTipoSumario::skAverage: it.Value = v.isNull() ? QVariant() : QVariant(v.toDouble()); break;
            case tTipoSumario::skSum:
                it.Value = v.isNull() ? QVariant() : Es_Entero(tipo) ? QVariant(v.toLongLong()) : QVariant(v.toDouble());
                break;
            default: it.Value = Al_Tipo(v, tipo); break;
        }
    }
    s.Changed();
}

namespace {
// A footer summed by its own statement, kept with the list's result it summed (the dataset's
// version) and the connection's writes so far: a post carried into the list moves it by that
// record alone, as a module window's footer does, and the footer asked for right after the post
// takes it instead of a pass over every row. Anything else written meanwhile, the list read
// again, or any other time the footer is asked for, sums it again as before.
struct tPieGuardado {
    QStringList Sql;
    QVariantList Valores;  // one per footer item
    const tDataset* Dataset = nullptr;
    tBaseDatos* Base = nullptr;
    quint64 Version = 0, Generacion = 0;
    bool Seguido = false;  // moved by a post not yet shown
};
QHash<const tVistaGrid*, tPieGuardado>& Pies_Guardados() {
    static QHash<const tVistaGrid*, tPieGuardado> p;
    return p;
}

void Seguir_Pie_Guardado(tVistaGrid& Vista, tDataset& Lista, const tFilaReplicada& Antes, const tFilaReplicada& Despues) {
    auto& pies = Pies_Guardados();
    const auto i = pies.find(&Vista);
    if (i == pies.end()) return;
    QVariantList valores = i->Valores;
    // The post carried in is the list's one change since the footer was summed (carrying it in
    // is a new version of the list's rows).
    if (i->Dataset != &Lista || Vista.DataController()->DataSet() != &Lista || Lista.Version() != i->Version + 1 ||
        !Seguir_Sumarios_Fila(Vista, Antes, Despues, valores)) {
        pies.erase(i);
        return;
    }
    i->Valores = valores;
    i->Seguido = true;
    i->Version = Lista.Version();
    i->Generacion = i->Base->Conexion().Generacion();
}

void Guardar_Pie(tVistaGrid& Vista, tDataset& Lista, const tSentenciaSumarios& Sentencia, const QVariantList& Valores) {
    auto& pies = Pies_Guardados();
    if (!pies.contains(&Vista))
        QObject::connect(&Vista, &QObject::destroyed, [v = &Vista] {
            const auto i = Pies_Guardados().constFind(v);
            if (i == Pies_Guardados().cend()) return;
            Dejar_Replicas(i->Dataset, v);
            Pies_Guardados().erase(i);
        });
    else if (const tDataset* antes = pies.value(&Vista).Dataset; antes != &Lista)
        Dejar_Replicas(antes, &Vista);
    pies.insert(&Vista, {Sentencia.Sql, Valores, &Lista, Sentencia.Base, Lista.Version(), Sentencia.Base->Conexion().Generacion(), false});
    // One listener a list: a window that follows the list's posts itself keeps its own.
    if (!Con_Oyente_Replicas(Lista))
        Escuchar_Replicas(
            Lista,
            [v = QPointer<tVistaGrid>(&Vista)](tDataset& L, const tFilaReplicada& Antes, const tFilaReplicada& Despues) {
                if (v) Seguir_Pie_Guardado(*v, L, Antes, Despues);
            },
            &Vista);
}
}  // namespace

void Calcular_Sumarios_Sql(tVistaGrid& Vista) {
    tControladorDatos* c = Vista.DataController();
    tDataset* d = c->DataSet();
    if (!d || !c->GridMode() || !EstadoGrids.Eventos_Activos || d->State() != dsBrowse ||
        c->Summary().FooterSummaryItems.empty())
        return;
    if (!EstadoGrids.QryAux) {
        Avisar(QString(), QStringLiteral("UtilDevExpress: QryAux not initialised in ModuloDatos.Create"), taAdvertencia);
        return;
    }
    tCursorEspera cursor(Qt::BusyCursor);
    tSentenciaSumarios sentencia;
    if (!Sentencia_Sumarios_Sql(Vista, sentencia)) return;
    if (const auto i = Pies_Guardados().find(&Vista);
        i != Pies_Guardados().end() && i->Seguido && sentencia.Base && i->Base == sentencia.Base && i->Dataset == d &&
        i->Version == d->Version() && i->Generacion == sentencia.Base->Conexion().Generacion() && i->Sql == sentencia.Sql &&
        i->Valores.size() == qsizetype(c->Summary().FooterSummaryItems.size())) {
        i->Seguido = false;
        for (size_t k : sentencia.Items)
            if (k < c->Summary().FooterSummaryItems.size()) c->Summary().FooterSummaryItems[k].Value = i->Valores[qsizetype(k)];
        c->Summary().Changed();
        return;
    }
    auto cerrar = qScopeGuard(Cerrar_Aux);
    tQuery& q = Query_Aux(*d);
    q.SQL = sentencia.Sql;
    q.Open();
    if (q.IsEmpty()) return;
    QVariantList fila;
    for (size_t k = 0; k < sentencia.Items.size(); ++k) fila << q.Fields(int(k)).Value();
    Aplicar_Sumarios_Sql(Vista, sentencia, fila);
    if (sentencia.Base) {
        QVariantList valores;
        for (const tItemSumario& it : c->Summary().FooterSummaryItems) valores << it.Value;
        Guardar_Pie(Vista, *d, sentencia, valores);
    }
}

bool Seguir_Sumarios_Fila(tVistaGrid& Vista, const tFilaReplicada& Antes, const tFilaReplicada& Despues,
                          QVariantList& Valores) {
    tControladorDatos* c = Vista.DataController();
    tDataset* d = c->DataSet();
    tSumarioVista& s = c->Summary();
    if (!d || !Antes.Conocida || !Despues.Conocida || Valores.size() != qsizetype(s.FooterSummaryItems.size()))
        return false;
    QVariantList nuevos = Valores;
    for (size_t i = 0; i < s.FooterSummaryItems.size(); ++i) {
        const tItemSumario& it = s.FooterSummaryItems[i];
        // Only a data field's values travel with the record.
        const tCampo* f = Campo_De_Clase(*d, it.FieldName, tClaseCampo::fkData);
        const tFilaReplicada* const antes = Antes.Presente ? &Antes : nullptr;
        const tFilaReplicada* const despues = Despues.Presente ? &Despues : nullptr;
        const auto valor = [&it, f](const tFilaReplicada* F) { return F && f ? F->Valor(it.FieldName) : QVariant(); };
        const QVariant a = valor(antes), b = valor(despues);
        QVariant& v = nuevos[qsizetype(i)];
        switch (it.Kind) {
            case tTipoSumario::skNone: break;
            case tTipoSumario::skCount: {
                // A count of rows, or of a column's values when nulls are left out.
                if (s.IgnoreNullValues && !f) return false;
                const auto cuenta = [&](const tFilaReplicada* F, const QVariant& X) {
                    return F && (!s.IgnoreNullValues || !X.isNull()) ? 1 : 0;
                };
                v = QVariant(v.toLongLong() + cuenta(despues, b) - cuenta(antes, a));
                break;
            }
            case tTipoSumario::skSum: {
                if (!f) return false;
                if (a.isNull() && b.isNull()) break;
                const tTipoCampo tipo = f->DataType;
                if (Es_Entero(tipo)) {
                    const qint64 r = v.toLongLong() - a.toLongLong() + b.toLongLong();
                    // A sum is null over no values; at 0 after a value left, none may be left.
                    if (r == 0 && !a.isNull()) return false;
                    v = QVariant(r);
                } else {
                    double r = v.toDouble() - a.toDouble() + b.toDouble();
                    // Money keeps its four decimals: a long run of posts does not drift.
                    if (tipo == tTipoCampo::Currency) r = std::round(r * 10000.0) / 10000.0;
                    if (std::abs(r) < 1e-9 && !a.isNull()) return false;
                    v = QVariant(r);
                }
                break;
            }
            default: return false;
        }
    }
    Valores = nuevos;
    return true;
}

QVector<tValorListaFiltro> Valores_Filtro_Sql(tVistaGrid& Vista, tColumnaGrid& Columna) {
    QVector<tValorListaFiltro> r;
    tControladorDatos* c = Vista.DataController();
    tDataset* d = c->DataSet();
    if (!d || !c->GridMode() || !EstadoGrids.Eventos_Activos) return r;
    Conservar_Memoria_Liberada();
    tCursorEspera cursor(Qt::BusyCursor);
    const QString tabla = Tabla_Valida(*d);
    const QString nombre = Columna.FieldName();
    tCampo* lookup = Campo_De_Clase(*d, nombre, tClaseCampo::fkLookup);
    tCampo* campo = lookup ? nullptr : Campo_De_Clase(*d, nombre, tClaseCampo::fkData);

    QString condicion;
    if (EstadoGrids.Callback_Filtro_Externo) EstadoGrids.Callback_Filtro_Externo(*d, condicion);
    if (d->Filtered() && !d->Filter().trimmed().isEmpty()) Anadir_Filtro(d->Filter(), condicion);
    const QString where = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + condicion;

    QString sql;
    if (lookup) {
        if (!lookup->LookupDataSet) return r;
        const QString tabla_lookup = Tabla_Valida(*lookup->LookupDataSet);
        const QStringList claves = Partes(lookup->KeyFields), claves_lookup = Partes(lookup->LookupKeyFields);
        const QString resultado = lookup->LookupResultField;
        if (claves.isEmpty() || claves.size() != claves_lookup.size() ||
            !Columna_Lookup_Valida(*lookup->LookupDataSet, tabla_lookup, resultado))
            return r;
        QStringList seleccion, union_;
        for (int i = 0; i < claves.size(); ++i) {
            if (!Columna_Valida(*d, tabla, claves[i]) ||
                !Columna_Lookup_Valida(*lookup->LookupDataSet, tabla_lookup, claves_lookup[i]))
                return r;
            seleccion << QStringLiteral("a.") + claves[i];
            union_ << QStringLiteral("a.%1 = b.%2").arg(claves[i], claves_lookup[i]);
        }
        // The list's condition names the list's own columns unqualified: it is applied inside,
        // so that no column of the lookup table can be taken for one of them.
        sql = QStringLiteral("select DISTINCT %1, b.%2 from (select * from %3%4) as a left outer join %5 as b on (%6)")
                  .arg(seleccion.join(QLatin1String(", ")), resultado, tabla, where, tabla_lookup,
                       union_.join(QLatin1String(" and ")));
    }
    if (!lookup && (!campo || !Columna_Valida(*d, tabla, nombre))) return r;
    const tPropiedadesEditor* p = Columna.Properties();
    const tTipoCampo tipo = lookup ? tTipoCampo::Desconocido : campo->DataType;
    // A memo or picture cannot be compared for DISTINCT on every engine.
    const bool memo = tipo == tTipoCampo::Memo || tipo == tTipoCampo::Blob;
    tBaseDatos* bd = d->Database();
    if (!bd) return r;
    // On SQLite a text column shown as it is (a title offers tens of thousands of texts) comes
    // from the engine already in the lists' case-insensitive order: the title and name indexes
    // are built on that order, so the engine reads them in order and nothing is sorted here.
    // PostgreSQL computes its ordering key for every row it returns, even when it reads the
    // index, which costs several times the DISTINCT read: its values are sorted here instead.
    const bool orden_motor = bd->Motor() == tMotor::Sqlite && !lookup && Es_Texto(tipo) &&
                             !(p && (p->Tipo == tTipoEditor::ImagenLookup || p->Tipo == tTipoEditor::Lookup));
    if (orden_motor) {
        // No DISTINCT: SQLite compares the texts with their case for it, so it could not use the
        // case-insensitive index and would put every row into a temporary tree. The repeats
        // are dropped while reading instead.
        sql = QStringLiteral("select %1 from %2%3 order by %1 COLLATE TEVO_NOCASE").arg(nombre, tabla, where);
    } else if (!lookup) {
        sql = QStringLiteral("select %1%2 from %3%4").arg(memo ? QString() : QStringLiteral("DISTINCT "), nombre, tabla, where);
    }
    const tTipoCampo tipo_valor = [&]() {
        if (!lookup) return tipo;
        const tCampo* k = Campo_De_Clase(*d, Partes(lookup->KeyFields).value(0), tClaseCampo::fkData);
        return k ? k->DataType : tTipoCampo::Desconocido;
    }();

    // One statement read once from start to end: a paged query would run the DISTINCT again
    // for its first page and for the rest, and wrap every value of tens of thousands in a field.
    const Dialecto::tTraduccion t = Dialecto::Traducir(sql, bd->Motor());
    for (const QString& previa : t.Previas) bd->Conexion().Ejecutar(previa);
    if (orden_motor) {
        // The list is made at its size before the first row: the rows the statement can give
        // at most are counted (the engine counts an index without reading its texts), and the
        // block's pages are mapped at once.
        const QString cuenta = Dialecto::Traducir(QStringLiteral("select count(*) from %1%2").arg(tabla, where), bd->Motor()).Sql;
        const qint64 maximo = bd->Conexion().Valor(cuenta).toLongLong();
        if (maximo > 0 && maximo < std::numeric_limits<int>::max()) {
            r.reserve(qsizetype(maximo));
            Preparar_Paginas(r.constData(), size_t(r.capacity()) * sizeof(tValorListaFiltro));
        }
    }
    const std::unique_ptr<tLectorFilas> lector = bd->Conexion().Abrir_Lector(t.Sql, {}, 0, -1);
    tFila fila;
    if (orden_motor) {
        // Texts equal in capitals arrive side by side, but their spellings ("Álvarez",
        // "álvarez") may come in any order, each repeated: such a run is gathered at the end of
        // the list, its repeats dropped (a memo keeps every row) and its spellings put in code
        // order, so both engines give the same list. Each entry takes the row's own value,
        // whose text it shows, while that text is still at hand: gathering the texts elsewhere
        // first and making the entries after touched every text twice, in as much memory again.
        qsizetype grupo = 0;  // where the run of texts equal in capitals starts
        auto cerrar_grupo = [&]() {
            if (r.size() - grupo > 1)
                std::sort(r.begin() + grupo, r.end(),
                          [](const tValorListaFiltro& a, const tValorListaFiltro& b) { return a.Texto < b.Texto; });
            grupo = r.size();
        };
        while (lector->Siguiente(fila)) {
            if (fila.empty()) continue;
            QVariant& valor = fila[0];
            if (valor.isNull()) continue;
            QString texto = valor.toString();
            if (texto.isEmpty()) continue;
            if (r.size() > grupo) {
                if (!memo && texto == r.constLast().Texto) continue;
                if (TextoEspanol::Comparar_Sin_Caso(texto, r.at(grupo).Texto) != 0) {
                    cerrar_grupo();
                } else if (!memo && std::any_of(r.cbegin() + grupo, r.cend(),
                                                [&texto](const tValorListaFiltro& e) { return e.Texto == texto; })) {
                    continue;
                }
            }
            // The entry's value is its text (what the filter is then set to), whatever type
            // the engine gave it in.
            if (valor.metaType().id() != QMetaType::QString) valor = QVariant(texto);
            r.push_back({std::move(valor), std::move(texto)});
        }
        cerrar_grupo();
        // A column of few values over many rows gives back the room its rows had asked for.
        if (r.size() < r.capacity() / 2) r.squeeze();
        return r;
    }
    const size_t col_texto = lookup ? size_t(Partes(lookup->KeyFields).size()) : 0;
    std::vector<tValorListaFiltro> leidos;
    while (lector->Siguiente(fila)) {
        if (fila.empty() || (lookup && fila.size() <= col_texto)) continue;
        QVariant valor = Al_Tipo(fila[0], tipo_valor);
        QString texto = valor.isNull() ? QString() : Texto_Defecto(valor);
        if (p && p->Tipo == tTipoEditor::Lookup && p->ListSource) {
            texto = valor.isNull() ? QString()
                                   : p->ListSource->Lookup(p->KeyFieldNames, valor, Partes(p->ListFieldNames).value(0)).toString();
        } else if (p && p->Tipo == tTipoEditor::ImagenLookup) {
            if (tipo_valor == tTipoCampo::Boolean) {
                if (!valor.isNull() && p->Items.size() >= 2) texto = p->Items[valor.toBool() ? 1 : 0].Description;
            } else if (const tItemImagen* it = p->Item(valor)) {
                texto = it->Description;
            }
        } else if (lookup) {
            const QVariant& nombre = fila[col_texto];
            if (!nombre.isNull()) texto = nombre.toString();
        }
        if (texto.isEmpty()) continue;
        leidos.push_back({std::move(valor), std::move(texto)});
    }
    const bool por_texto = lookup || Es_Texto(tipo) ||
                           (p && (p->Tipo == tTipoEditor::ImagenLookup || p->Tipo == tTipoEditor::Lookup));
    r.reserve(qsizetype(leidos.size()));
    if (por_texto) {
        // Each text's sort key is made once, and the keys compare as plain texts in the order
        // the lists sort by; spellings equal in capitals go in code order, as on SQLite.
        std::vector<std::pair<QString, size_t>> claves;
        claves.reserve(leidos.size());
        for (size_t i = 0; i < leidos.size(); ++i) claves.emplace_back(TextoEspanol::Clave_Orden(leidos[i].Texto), i);
        std::stable_sort(claves.begin(), claves.end(), [&leidos](const auto& a, const auto& b) {
            const int c = a.first.compare(b.first);
            return c != 0 ? c < 0 : leidos[a.second].Texto < leidos[b.second].Texto;
        });
        for (const auto& c : claves) r.push_back(std::move(leidos[c.second]));
        return r;
    }
    std::stable_sort(leidos.begin(), leidos.end(), [](const tValorListaFiltro& a, const tValorListaFiltro& b) {
        return Comparar_Orden_Valores(a.Valor, b.Valor, true) < 0;
    });
    for (tValorListaFiltro& v : leidos) r.push_back(std::move(v));
    return r;
}

void Evento_Sumarios_Sql(tVistaGrid& Vista) { Ejecutar_Protegido([&]() { Calcular_Sumarios_Sql(Vista); }); }

void Evento_Valores_Filtro_Sql(tVistaGrid& Vista, tColumnaGrid& Columna, QVector<tValorListaFiltro>& Valores) {
    Ejecutar_Protegido([&]() { Valores = Valores_Filtro_Sql(Vista, Columna); });
}
