#include "platform/db/Dataset.h"

#include "platform/db/AgregadosCuenta.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/LogBd.h"
#include "platform/db/TextoEspanol.h"

#include <QRegularExpression>
#include <algorithm>
#include <QThread>
#include <utility>

using namespace CodigosErrorBd;

namespace {
bool Es_Numero(const QVariant& v) {
    switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort: return true;
        default: return false;
    }
}

bool Mismos(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (Es_Numero(a) && Es_Numero(b)) return a.toDouble() == b.toDouble();
    return a == b;
}

bool Coincide(const QVariant& v, const QVariant& buscado, int Opciones) {
    if (v.isNull() || buscado.isNull()) return v.isNull() == buscado.isNull();
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString(), b = buscado.toString();
        const QStringView tv = (Opciones & loPartialKey) ? QStringView(t).left(b.size()) : QStringView(t);
        return (Opciones & loCaseInsensitive) ? TextoEspanol::Comparar_Sin_Caso(tv, b) == 0 : tv == b;
    }
    return Mismos(v, buscado);
}
// Compares two values as the engine orders them: numbers by value, dates and times in time,
// texts by character; a null comes first on SQLite and last on PostgreSQL (ascending).
int Comparar_Orden(const QVariant& a, const QVariant& b, bool Nulos_Al_Final) {
    if (a.isNull() || b.isNull()) {
        if (a.isNull() && b.isNull()) return 0;
        return (a.isNull() ? -1 : 1) * (Nulos_Al_Final ? -1 : 1);
    }
    if (Es_Numero(a) && Es_Numero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less) return -1;
    if (o == QPartialOrdering::Greater) return 1;
    if (o == QPartialOrdering::Equivalent) return 0;
    return a.toString().compare(b.toString());
}

bool Nombre_Simple(const QString& Nombre) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(Nombre).hasMatch();
}

// A key of the dataset's order, as a result column.
struct tClaveOrden {
    size_t Columna;
    bool Descendente;
    bool Sin_Caso;  // COLLATE TEVO_NOCASE: texts compared without regard to case
};

// The order's keys; false when the order is not a plain list of the result's columns, each as
// name [COLLATE TEVO_NOCASE] [ASC|DESC].
bool Claves_Orden(const std::vector<tColumna>& Cols, const QString& Orden, std::vector<tClaveOrden>& Claves) {
    Claves.clear();
    for (const QString& parte : Orden.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList t = parte.simplified().split(QLatin1Char(' '));
        const bool sin_caso = t.size() >= 3 && t[1].compare(QLatin1String("collate"), Qt::CaseInsensitive) == 0 &&
                              t[2].compare(QLatin1String("tevo_nocase"), Qt::CaseInsensitive) == 0;
        if (sin_caso) t.erase(t.begin() + 1, t.begin() + 3);
        if (t.isEmpty() || t.size() > 2) return false;
        const bool desc = t.size() == 2 && t[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        if (t.size() == 2 && !desc && t[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0) return false;
        const QString nombre = t[0].section(QLatin1Char('.'), -1);
        auto it = std::find_if(Cols.begin(), Cols.end(),
                               [&](const tColumna& c) { return c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0; });
        if (it == Cols.end()) return false;
        Claves.push_back({size_t(it - Cols.begin()), desc, sin_caso});
    }
    return !Claves.empty();
}

// Whether row a sorts before row b as the engine sorts them: a NULL below every value on both
// engines (the dialect adapter orders PostgreSQL so); a case-insensitive text key as SQLite's
// collation compares it (PostgreSQL's key expression orders the same way).
struct tComparadorOrden {
    std::vector<tClaveOrden> Claves;
    bool operator()(const tFila& a, const tFila& b) const {
        for (const tClaveOrden& k : Claves) {
            const QVariant &x = a[k.Columna], &y = b[k.Columna];
            int c;
            if (!k.Sin_Caso || x.isNull() || y.isNull()) c = Comparar_Orden(x, y, false);
            else c = TextoEspanol::Comparar_Orden(x.toString(), y.toString());
            if (c != 0) return k.Descendente ? c > 0 : c < 0;
        }
        return false;
    }
};

// One stretch of the result's rows beside a row in the order: a condition on the result's
// columns (as r.name) with its values. The stretches of a side are disjoint.
struct tTramo {
    QString Condicion;
    QVariantList Valores;
};

// The rows of the result strictly before Fila in the order, and those at or after it (Fila's
// equals first), each as stretches listed from Fila outwards, so that reading them one after
// another in the order (or in the reversed order, before it) gives the rows next to Fila
// first. False when a column cannot be named in SQL.
bool Tramos_Alrededor(const std::vector<tColumna>& Cols, const tFila& Fila, const std::vector<tClaveOrden>& Claves,
                      bool Pg, std::vector<tTramo>& Antes, std::vector<tTramo>& Despues) {
    Antes.clear();
    Despues.clear();
    // Per key, the parts before and after Fila's value, nearest first. A NULL sorts below every
    // value on both engines, so ascending it comes first and descending last.
    std::vector<std::vector<tTramo>> antes_de(Claves.size()), despues_de(Claves.size());
    QStringList iguales;
    QVariantList valores_iguales;
    std::vector<std::pair<QStringList, QVariantList>> prefijos;  // keys before each one equal
    for (size_t i = 0; i < Claves.size(); ++i) {
        const tClaveOrden& k = Claves[i];
        const QString& n = Cols[k.Columna].Nombre;
        if (!Nombre_Simple(n)) return false;
        // Compared as the order compares them.
        const QString c = !k.Sin_Caso ? QString(QStringLiteral("r.") + n)
                          : Pg        ? Dialecto::Clave_Sin_Caso_Postgres(QStringLiteral("r.") + n)
                                      : QStringLiteral("r.%1 COLLATE TEVO_NOCASE").arg(n);
        const QString valor = k.Sin_Caso && Pg ? Dialecto::Clave_Sin_Caso_Postgres(QStringLiteral("CAST(? AS text)"))
                                               : QStringLiteral("?");
        const QVariant& v = Fila[k.Columna];
        // PostgreSQL's key expression names its text twice: the value is bound as many times.
        QVariantList vv;
        for (int j = valor.count(QLatin1Char('?')); j > 0; --j) vv << v;
        const tTramo nulos{c + QStringLiteral(" IS NULL"), {}}, no_nulos{c + QStringLiteral(" IS NOT NULL"), {}};
        const tTramo menores{QStringLiteral("%1 < %2").arg(c, valor), vv}, mayores{QStringLiteral("%1 > %2").arg(c, valor), vv};
        if (v.isNull()) {
            if (k.Descendente) antes_de[i] = {no_nulos};
            else despues_de[i] = {no_nulos};
        } else if (k.Descendente) {
            antes_de[i] = {mayores};
            despues_de[i] = {menores, nulos};
        } else {
            antes_de[i] = {menores, nulos};
            despues_de[i] = {mayores};
        }
        prefijos.emplace_back(iguales, valores_iguales);
        iguales << (v.isNull() ? nulos.Condicion : QStringLiteral("%1 = %2").arg(c, valor));
        if (!v.isNull()) valores_iguales << vv;
    }
    auto con_prefijo = [&](size_t i, const tTramo& t) {
        return tTramo{QStringList(prefijos[i].first + QStringList{t.Condicion}).join(QStringLiteral(" AND ")),
                      prefijos[i].second + t.Valores};
    };
    // The rows that differ first at the last key lie nearest to Fila, those that differ at the
    // first key farthest.
    Despues.push_back({iguales.join(QStringLiteral(" AND ")), valores_iguales});
    for (size_t i = Claves.size(); i-- > 0;) {
        for (const tTramo& t : antes_de[i]) Antes.push_back(con_prefijo(i, t));
        for (const tTramo& t : despues_de[i]) Despues.push_back(con_prefijo(i, t));
    }
    return true;
}

// The rows of the result (Base, its order left out, with its parameters) in the stretches
// Tramos, counted up to Tope: their number, Tope when there are at least as many, or -1 when a
// stretch would not be read off an index from its bound (a scan of the table to find few rows).
qint64 Contar_Hasta(tConexion& C, const QString& Base, const QVariantList& Parametros, const std::vector<tTramo>& Tramos,
                    qint64 Tope) {
    qint64 n = 0;
    for (const tTramo& t : Tramos) {
        const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM (%1) AS r WHERE %2 LIMIT %3) AS cercanas")
                                .arg(Base, t.Condicion)
                                .arg(Tope - n);
        for (const tFila& f : C.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, Parametros + t.Valores)) {
            const QString paso = f.empty() ? QString() : f.back().toString();
            if (paso.startsWith(QLatin1String("SCAN ")) && paso != QLatin1String("SCAN cercanas")) return -1;
        }
        n += C.Valor(sql, Parametros + t.Valores).toLongLong();
        if (n >= Tope) return Tope;
    }
    return n;
}

// How many rows of the engine's result (Sql with its parameters) sort strictly before Fila, and
// the result's row count when it was counted in the same statement (-1 otherwise), counted by
// the engine; {-1, -1} when it cannot be asked. Total is the count already known (on the same
// data), or -1: SQLite then counts it too, and works the result's Agregados out in the same pass
// (see tResultadoPaginado::Pedir_Agregados), their values into Valores_Agregados (left empty
// otherwise).
std::pair<qint64, qint64> Antes_En_Motor(tConexion& C, const QString& Sql, const QVariantList& Parametros,
                                         const std::vector<tColumna>& Cols, const tFila& Fila,
                                         const std::vector<tClaveOrden>& Claves, qint64 Total, const QStringList& Agregados,
                                         QVariantList& Valores_Agregados) {
    Valores_Agregados.clear();
    const bool pg = C.Motor() == tMotor::Postgres;
    std::vector<tTramo> antes, despues;
    if (!Tramos_Alrededor(Cols, Fila, Claves, pg, antes, despues)) return {-1, -1};
    // SQLite walks an index range from a bound to the end without comparing the entries, but
    // compares every entry with an upper bound from the start: with a first key ascending the
    // rows before a value are the costly side. There the rows at or after it are counted, and the
    // rows before are what the total leaves (the total counted in the same statement, so both
    // see the same data, unless it is known).
    const bool por_despues = !pg && !Claves[0].Descendente && !Fila[Claves[0].Columna].isNull();
    std::vector<tTramo> lado = por_despues ? despues : antes;
    const QString base = Dialecto::Sin_Orden(Sql);
    // Under a condition no index holds the count reads every row of the table: the rows before
    // Fila are counted in that same pass, a test of each row as it goes by, rather than walked
    // again in the order's index with a look into the table for each (as long as the count).
    const bool en_la_cuenta =
        !pg && Total < 0 && Cuenta_Lee_Filas(C, QStringLiteral("SELECT count(*) FROM (%1) AS r").arg(base), Parametros);
    // An order SQLite sorts in a temporary b-tree is no index's: each stretch is a test of every
    // row, and a lookup column in it is looked up again for each test; so is a side counted in
    // the count's own pass. With every key in one
    // direction and Fila's keys all set, the side is one comparison of the keys as a row value,
    // made once a row. A row whose keys differ first at a NULL compares as NULL and is left out,
    // as it sorts before Fila ascending and after it descending.
    bool una_direccion = !pg, con_valores = true;
    for (const tClaveOrden& k : Claves) {
        una_direccion = una_direccion && k.Descendente == Claves[0].Descendente;
        con_valores = con_valores && !Fila[k.Columna].isNull();
    }
    if (una_direccion && con_valores && (en_la_cuenta || Ordena_En_Temporal_Sqlite(C, Sql))) {
        QStringList columnas, marcas;
        QVariantList valores;
        for (const tClaveOrden& k : Claves) {
            columnas << QStringLiteral("r.%1%2").arg(Cols[k.Columna].Nombre,
                                                      k.Sin_Caso ? QStringLiteral(" COLLATE TEVO_NOCASE") : QString());
            marcas << QStringLiteral("?");
            valores << Fila[k.Columna];
        }
        // Ascending, the rows at or after Fila; descending, those before it.
        lado = {{QStringLiteral("(%1) %2 (%3)")
                     .arg(columnas.join(QStringLiteral(", ")), por_despues ? QStringLiteral(">=") : QStringLiteral(">"),
                          marcas.join(QStringLiteral(", "))),
                 valores}};
    }
    // The order left out: it changes nothing in a count.
    const QString desde = QStringLiteral("SELECT count(*) FROM (%1) AS r WHERE ").arg(base);
    QStringList terminos;
    QVariantList todos = Parametros, valores_lado;
    for (const tTramo& t : lado) {
        terminos << t.Condicion;
        todos << t.Valores;
        valores_lado << t.Valores;
    }
    try {
        if (en_la_cuenta) {
            // A record near either end of the list has few rows on that side: read off the order's
            // index, up to a bound, they leave the pass only the count to make. The side before
            // first: a list is mostly left near its top.
            constexpr qint64 kCercanas = 1000;
            qint64 antes_fila = -1, desde_fila = -1;
            if (!Ordena_En_Temporal_Sqlite(C, Sql)) {
                const qint64 a = Contar_Hasta(C, base, Parametros, antes, kCercanas);
                if (a >= 0 && a < kCercanas) antes_fila = a;
                const qint64 d = antes_fila < 0 ? Contar_Hasta(C, base, Parametros, despues, kCercanas) : -1;
                if (d >= 0 && d < kCercanas) desde_fila = d;
            }
            if (antes_fila >= 0 || desde_fila >= 0) {
                terminos.clear();
                valores_lado.clear();
            }
            // The side's values come first: its test stands in the select list, before the result.
            const QString lado_contado = terminos.isEmpty() ? QStringLiteral("0")
                                                            : QStringLiteral("count(CASE WHEN (%1) THEN 1 END)")
                                                                  .arg(terminos.join(QStringLiteral(") OR (")));
            for (const bool con_agregados : {true, false}) {
                if (con_agregados && Agregados.isEmpty()) continue;
                const QString extra = con_agregados ? Agregados.join(QStringLiteral(", ")) + QStringLiteral(", ") : QString();
                try {
                    const std::vector<tFila> f = C.Consultar(QStringLiteral("SELECT count(*), %1%2 FROM (%3) AS r").arg(extra, lado_contado, base),
                                                             valores_lado + Parametros);
                    const size_t n = con_agregados ? size_t(Agregados.size()) : 0;
                    if (f.size() != 1 || f[0].size() != n + 2) return {-1, -1};
                    const qint64 total = f[0][0].toLongLong(), contadas = f[0][n + 1].toLongLong();
                    if (con_agregados) Valores_Agregados = QVariantList(f[0].begin() + 1, f[0].begin() + qsizetype(n) + 1);
                    if (antes_fila >= 0) return {antes_fila, total};
                    if (desde_fila >= 0) return {total - desde_fila, total};
                    return {por_despues ? total - contadas : contadas, total};
                } catch (const tExcepcionBd& e) {
                    if (!con_agregados) throw;
                    qCDebug(lcBd) << "the aggregates could not be counted with the rows, counting these alone:" << e.what();
                }
            }
        }
        QString cuenta = terminos.isEmpty() ? QStringLiteral("0")
                                            : QStringLiteral("(") + desde + QStringLiteral("(") +
                                                  terminos.join(QStringLiteral(") OR (")) + QStringLiteral("))");
        QVariantList parametros = terminos.isEmpty() ? QVariantList() : todos;
        if (!pg && terminos.size() > 1) {
            // Where SQLite would answer the OR from an index per condition, it gathers every
            // matching row to drop doubles first (a pass as long as the count itself): the
            // conditions are disjoint, so each is counted on its own index range and added up.
            bool por_indices = false;
            for (const tFila& f : C.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + cuenta.mid(1, cuenta.size() - 2), todos))
                if (!f.empty() && f.back().toString().contains(QLatin1String("MULTI-INDEX OR"))) por_indices = true;
            if (por_indices) {
                QStringList sumandos;
                parametros.clear();
                for (const tTramo& t : lado) {
                    sumandos << QStringLiteral("(") + desde + t.Condicion + QStringLiteral(")");
                    parametros << Parametros << t.Valores;
                }
                cuenta = sumandos.join(QStringLiteral(" + "));
            }
        }
        if (pg) return {C.Valor(QStringLiteral("SELECT ") + cuenta, parametros).toLongLong(), -1};
        const qint64 contadas = Total >= 0 ? C.Valor(QStringLiteral("SELECT ") + cuenta, parametros).toLongLong() : -1;
        if (Total >= 0) return {por_despues ? Total - contadas : contadas, -1};
        // The total is wanted by the list as soon as its rows change; counted here, with them.
        if (!Agregados.isEmpty() &&
            Cuenta_Admite_Agregados(C, QStringLiteral("SELECT count(*) FROM (%1) AS r").arg(base),
                                    QStringLiteral("SELECT count(*), %1 FROM (%2) AS r").arg(Agregados.join(QStringLiteral(", ")), base),
                                    Parametros)) {
            try {
                const std::vector<tFila> f = C.Consultar(QStringLiteral("SELECT * FROM (SELECT count(*), %1 FROM (%2) AS r) AS c, (SELECT %3) AS p")
                                                             .arg(Agregados.join(QStringLiteral(", ")), base, cuenta),
                                                         Parametros + parametros);
                const size_t n = size_t(Agregados.size());
                if (f.size() == 1 && f[0].size() == n + 2) {
                    const qint64 total = f[0][0].toLongLong();
                    Valores_Agregados = QVariantList(f[0].begin() + 1, f[0].begin() + qsizetype(n) + 1);
                    return {por_despues ? total - f[0][n + 1].toLongLong() : f[0][n + 1].toLongLong(), total};
                }
            } catch (const tExcepcionBd& e) {
                qCDebug(lcBd) << "the aggregates could not be counted with the rows, counting these alone:" << e.what();
            }
        }
        const std::vector<tFila> f =
            C.Consultar(QStringLiteral("SELECT (SELECT count(*) FROM (%1) AS r), %2").arg(base, cuenta), Parametros + parametros);
        if (f.empty() || f[0].size() < 2) return {-1, -1};
        const qint64 total = f[0][0].toLongLong();
        return {por_despues ? total - f[0][1].toLongLong() : f[0][1].toLongLong(), total};
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "position asked of the engine failed, looking for it among the rows:" << e.what();
        return {-1, -1};
    }
}

// The order as SQL on the result's columns (as r.name), or reversed.
QString Orden_Sql(const std::vector<tColumna>& Cols, const std::vector<tClaveOrden>& Claves, bool Al_Reves) {
    QStringList partes;
    for (const tClaveOrden& k : Claves)
        partes << QStringLiteral("r.%1%2 %3")
                      .arg(Cols[k.Columna].Nombre, k.Sin_Caso ? QStringLiteral(" COLLATE TEVO_NOCASE") : QString(),
                           k.Descendente != Al_Reves ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    return partes.join(QStringLiteral(", "));
}

// Up to N rows of the engine's result next to Fila on one side, nearest first (before it: in
// the reversed order), read by key through the index that serves the order: a few rows from a
// seek, where an OFFSET would make the engine step over every row before them. Empty with
// false when the engine would sort to answer.
bool Leer_Junto_A(tConexion& C, const QString& Sql, const QVariantList& Parametros, const std::vector<tColumna>& Cols,
                  const std::vector<tClaveOrden>& Claves, const std::vector<tTramo>& Tramos, bool Antes, qint64 N,
                  std::vector<tFila>& Filas) {
    Filas.clear();
    const QString orden = Orden_Sql(Cols, Claves, Antes);
    const QString base = Dialecto::Sin_Orden(Sql);
    // Whether the engine reads a statement's rows in its order without sorting them, asked once
    // per connection and statement: its text is the same whatever record and however many rows
    // (the count is bound), so the engine's kept statement serves again too.
    thread_local QHash<QString, bool> sin_ordenar;
    bool plan_visto = false;
    for (const tTramo& t : Tramos) {
        if (qint64(Filas.size()) >= N) break;
        const QString sql = QStringLiteral("SELECT * FROM (%1) AS r WHERE %2 ORDER BY %3 LIMIT ?").arg(base, t.Condicion, orden);
        if (!plan_visto) {
            // The stretches differ in their bounds only: the plan of the first tells for all.
            const QString clave = QString::number(quintptr(&C)) + QLatin1Char('\n') + sql;
            auto it = sin_ordenar.constFind(clave);
            if (it == sin_ordenar.constEnd()) {
                bool bien = true;
                for (const tFila& f : C.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                                                  Parametros + t.Valores + QVariantList{N}))
                    if (!f.empty() && f.back().toString().contains(QLatin1String("TEMP B-TREE"))) bien = false;
                if (sin_ordenar.size() >= 64) sin_ordenar.clear();
                it = sin_ordenar.insert(clave, bien);
            }
            if (!*it) return false;
            plan_visto = true;
        }
        auto lector = C.Abrir_Lector(sql, Parametros + t.Valores + QVariantList{N - qint64(Filas.size())}, 0, -1);
        tFila f;
        while (lector->Siguiente(f)) {
            if (f.size() != Cols.size()) return false;
            Filas.push_back(std::move(f));
        }
    }
    return true;
}

// Where the record with the key lies in the result: asked of the engine (the record as it has
// it, then where the order puts it among the rows here through Rango). -1 when not known this
// way, -2 when the engine has no such record in the result. Sql is the result's statement
// for the engine, Pos the current row.
qint64 Posicion_Por_Clave(tResultadoPaginado& R, int K, qint64 Pos, const QVariant& Clave, const QString& Orden,
                          tConexion& C, const Dialecto::tTraduccion& Sql, const QVariantList& Parametros,
                          const std::function<std::pair<qint64, qint64>(const tFila&)>& Rango,
                          bool Primera_Pagina = true) {
    if (K < 0) return -1;
    tFila f;
    if (Pos >= 0 && R.Fila(Pos, f) && Mismos(std::as_const(f)[size_t(K)], Clave)) return Pos;
    const QString& nombre = R.Columnas()[size_t(K)].Nombre;
    std::vector<tClaveOrden> claves;
    if (!Sql.Previas.isEmpty() || !Nombre_Simple(nombre) || !Claves_Orden(R.Columnas(), Orden, claves)) return -1;
    // A result opened again (a filter typed, an author chosen) mostly shows the record on its
    // first page, which the list reads anyway when the record is there: found on the rows read,
    // its place needs no count of the rows before it, which under a filter no index serves is a
    // second pass over the table. Rows just read from the engine, with nothing written or patched
    // since, are the engine's own: the record found among them is in its result, and the engine
    // is not asked again (under a name filter, one more pass over the matched names).
    const bool recien_leido = !R.Desfasado() && !R.Con_Parches();
    const auto en_memoria = [&] {
        if (Pos < 0 && Primera_Pagina) R.Fila(tResultadoPaginado::kFilasPagina - 1, f);
        return R.Buscar_En_Memoria([&](const tFila& F) { return Mismos(F[size_t(K)], Clave); });
    };
    if (recien_leido) {
        const qint64 leida = en_memoria();
        if (leida >= 0) return leida;
    }
    tFila fila;
    // The form the result reads its rows with gives the same rows: asked for one record it may
    // cost a lookup where the statement itself would gather every row it matches first.
    const QString& consulta = R.Sql() == Sql.Sql ? R.Sql_Lectura() : Sql.Sql;
    try {
        auto lector = C.Abrir_Lector(QStringLiteral("SELECT * FROM (%1) AS r WHERE r.%2 = ?").arg(Dialecto::Sin_Orden(consulta), nombre),
                                     Parametros + QVariantList{Clave}, 0, 1);
        if (!lector->Siguiente(fila)) return -2;
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "record asked of the engine by key failed, looking for it among the rows:" << e.what();
        return -1;
    }
    if (fila.size() != R.Columnas().size()) return -1;
    if (!recien_leido) {
        const qint64 leida = en_memoria();
        if (leida >= 0) return leida;
    }
    const auto rango = Rango(fila);
    for (qint64 i = rango.first; rango.first >= 0 && i < rango.second && R.Fila(i, f); ++i)
        if (Mismos(std::as_const(f)[size_t(K)], Clave)) return i;
    return -1;
}

// The same list opened again (a module reopened, a list refreshed after a sort or a filter
// went back) has the same text: its translation is kept rather than worked out each time. The
// translation depends on the text and the engine only.
Dialecto::tTraduccion Traduccion(const QString& Sql, tMotor Motor) {
    thread_local QHash<QString, Dialecto::tTraduccion> hechas[2];
    QHash<QString, Dialecto::tTraduccion>& h = hechas[Motor == tMotor::Postgres ? 1 : 0];
    const auto it = h.constFind(Sql);
    if (it != h.constEnd()) return *it;
    if (h.size() >= 64) h.clear();
    return *h.insert(Sql, Dialecto::Traducir(Sql, Motor));
}

// The aggregates a result is to count its rows with: its statement's own part (Base, a query's
// select with its where line) and whether conditions of the dataset's are added to it. Without a
// condition the engine counts the rows from an index, without reading them: the aggregates,
// which read them, would make that count a pass over every row, ahead of the list's first paint.
// They are left to their own statement then.
QStringList Agregados_Resultado(const QStringList& Agregados, const QString& Base, bool Condiciones) {
    return Agregados.isEmpty() || !(Condiciones || Dialecto::Tiene_Where(Base)) ? QStringList() : Agregados;
}
}  // namespace

tDataset::tDataset(tBaseDatos& Bd, const QString& Nombre) : m_bd(&Bd), m_nombre(Nombre) { Bd.Registrar(this); }

tDataset::~tDataset() {
    for (auto& c : m_conexiones_maestro) QObject::disconnect(c);
    try {
        Close();
    } catch (...) {
    }
    for (tFuenteDatos* f : m_fuentes) f->m_dataset = nullptr;
    if (m_bd) m_bd->Quitar(this);
}

tExcepcionBd tDataset::Error(const QString& Mensaje, int Codigo) const {
    const QString t = Tabla_Edicion();
    return tExcepcionBd(Codigo, Mensaje, t.isEmpty() ? m_nombre : t);
}

tCampo& tDataset::Definir_Campo_Lookup(const QString& Nombre, tTipoCampo Tipo, int Tamano, const QString& Campo_Clave,
                                       tDataset& Lookup, const QString& Clave_Lookup, const QString& Resultado) {
    auto c = std::make_unique<tCampo>(*this, Nombre, Tipo, Tamano, tClaseCampo::fkLookup);
    c->KeyFields = Campo_Clave;
    c->LookupDataSet = &Lookup;
    c->LookupKeyFields = Clave_Lookup;
    c->LookupResultField = Resultado;
    c->m_persistente = true;
    m_campos.push_back(std::move(c));
    ++m_generacion_campos;
    return *m_campos.back();
}

tCampo& tDataset::Definir_Campo_Calculado(const QString& Nombre, tTipoCampo Tipo, int Tamano) {
    auto c = std::make_unique<tCampo>(*this, Nombre, Tipo, Tamano, tClaseCampo::fkCalculated);
    c->m_persistente = true;
    m_campos.push_back(std::move(c));
    ++m_generacion_campos;
    return *m_campos.back();
}

void tDataset::Borrar_Campos_Persistentes() {
    if (Active()) throw Error(QStringLiteral("Cannot change the fields of an open dataset"));
    m_campos.erase(std::remove_if(m_campos.begin(), m_campos.end(), [](const auto& c) { return c->m_persistente; }),
                   m_campos.end());
    ++m_generacion_campos;
    for (size_t i = 0; i < m_campos.size(); ++i) m_campos[i]->m_indice = int(i);
}

void tDataset::SetDatabase(tBaseDatos& Bd) {
    if (&Bd == m_bd) return;
    if (Active()) throw Error(QStringLiteral("Cannot move an open dataset to another database"));
    if (m_bd) m_bd->Quitar(this);
    m_bd = &Bd;
    Bd.Registrar(this);
}

tCampo* tDataset::FindField(const QString& Nombre) const {
    // The name as the field spells it is found without comparing letters case by case (a list
    // asks for its fields by name at every row); names of another length cannot match at all.
    for (const auto& c : m_campos)
        if (c->FieldName == Nombre) return c.get();
    for (const auto& c : m_campos)
        if (c->FieldName.size() == Nombre.size() && c->FieldName.compare(Nombre, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

tCampo& tDataset::FieldByName(const QString& Nombre) const {
    tCampo* c = FindField(Nombre);
    if (!c) throw Error(QStringLiteral("Field \"%1\" not found").arg(Nombre));
    return *c;
}

int tDataset::Indice_Columna(const QString& Nombre) const {
    if (!m_resultado) return -1;
    const auto& cols = m_resultado->Columnas();
    // Names of another length cannot match: only those of the same are compared letter by letter.
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].Nombre.size() == Nombre.size() && cols[i].Nombre.compare(Nombre, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QStringList tDataset::Condiciones_Completas(QVariantList& Parametros) const {
    QStringList condiciones = Condiciones();
    if (m_filtrado && !m_filtro.trimmed().isEmpty()) {
        condiciones << QStringLiteral("(%1)").arg(m_filtro);
        Parametros << m_parametros_filtro;
    }
    if (m_maestro) {
        tDataset* maestro = m_maestro->DataSet();
        for (int i = 0; i < m_campos_detalle.size(); ++i) {
            const QVariant v = maestro && maestro->Active() && !maestro->IsEmpty()
                                   ? maestro->FieldByName(m_campos_maestro.value(i)).Value()
                                   : QVariant();
            if (v.isNull()) {
                condiciones << QStringLiteral("1 = 0");  // no master record, no details
            } else {
                condiciones << m_bd->Nombre_Tabla_Valido(m_campos_detalle[i]) + QStringLiteral(" = ?");
                Parametros << v;
            }
        }
    }
    return condiciones;
}

QString tDataset::Sql_Completo(QVariantList& Parametros) const {
    const QStringList condiciones = Condiciones_Completas(Parametros);
    QString sql = Sql_Base();
    const QString orden = Orden();
    if (!condiciones.isEmpty())
        sql = Es_Tabla() ? sql + QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "))
                         : QStringLiteral("SELECT * FROM (%1) AS f WHERE %2").arg(sql, condiciones.join(QStringLiteral(" AND ")));
    // PostgreSQL takes a result column's name in ORDER BY only where the name stands alone: the
    // case-insensitive key (an expression) of a column the select computes, such as a lookup
    // text brought along, needs the result as a table of its own. The planner flattens it, so
    // the indexes serve as before.
    else if (!Es_Tabla() && m_bd->Motor() == tMotor::Postgres && !orden.contains(QLatin1Char('.')) &&
             orden.contains(QLatin1String(" collate "), Qt::CaseInsensitive))
        sql = QStringLiteral("SELECT * FROM (%1) AS f").arg(sql);
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden;
    return sql;
}

void tDataset::Crear_Campos(const std::vector<tColumna>& Columnas) {
    std::vector<std::unique_ptr<tCampo>> persistentes;
    for (auto& c : m_campos)
        if (c->m_persistente) persistentes.push_back(std::move(c));
    m_campos.clear();
    ++m_generacion_campos;
    m_columna_de_campo.clear();
    for (size_t i = 0; i < Columnas.size(); ++i) {
        tTipoCampo tipo = Columnas[i].Tipo;
        if (Columnas[i].Nombre.compare(Campo_Clave, Qt::CaseInsensitive) == 0 &&
            (tipo == tTipoCampo::Integer || tipo == tTipoCampo::Largeint))
            tipo = tTipoCampo::AutoInc;
        m_campos.push_back(std::make_unique<tCampo>(*this, Columnas[i].Nombre, tipo, Columnas[i].Tamano, tClaseCampo::fkData));
        m_columna_de_campo.push_back(int(i));
    }
    m_columnas_en_orden = true;
    for (size_t i = 0; i < m_columna_de_campo.size(); ++i)
        if (m_columna_de_campo[i] != int(i)) m_columnas_en_orden = false;
    for (auto& c : persistentes) m_campos.push_back(std::move(c));
    for (size_t i = 0; i < m_campos.size(); ++i) {
        m_campos[i]->m_indice = int(i);
        const auto e = m_etiquetas.constFind(m_campos[i]->FieldName.toLower());
        if (e != m_etiquetas.constEnd()) m_campos[i]->DisplayLabel = *e;
    }
}

void tDataset::Etiqueta_Campo(const QString& Nombre, const QString& Etiqueta) {
    m_etiquetas.insert(Nombre.toLower(), Etiqueta);
    if (tCampo* c = FindField(Nombre)) c->DisplayLabel = Etiqueta;
}

void tDataset::Open() { Open(QVariant()); }

void tDataset::Open(const QVariant& Clave) {
    if (Active()) return;
    if (!m_bd) throw Error(QStringLiteral("The dataset has no database"));
    Evento(BeforeOpen);
    QVariantList parametros;
    Dialecto::tTraduccion t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
    try {
        tConexion& c = m_bd->Conexion();
        if (!t.Previas.isEmpty()) {
            // select ... into a memory table: make the table, then show it.
            for (const QString& p : t.Previas) c.Ejecutar(p);
            c.Ejecutar(t.Sql, parametros);
            const QString tabla = t.Sql.section(QLatin1Char(' '), 3, 3);
            t.Sql = QStringLiteral("SELECT * FROM %1").arg(tabla);
            parametros.clear();
        }
        QVariantList otros;
        m_resultado = std::make_unique<tResultadoPaginado>(
            c, t.Sql, parametros, Agregados_Resultado(m_agregados_cuenta, Sql_Base(), !Condiciones_Completas(otros).isEmpty()));
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(Tabla_Edicion().isEmpty() ? m_nombre : Tabla_Edicion());
    }
    Crear_Campos(m_resultado->Columnas());
    m_estado = dsBrowse;
    ++m_version;
    qint64 aqui = -1;
    const int k = Clave.isNull() ? -1 : Indice_Columna(Campo_Clave);
    if (k >= 0) {
        // A place taken from a list beyond its first page (an editor's twin on the list's
        // record): the first page is not read only to find the record is not on it.
        const bool lejos = m_lugar.Pos >= tResultadoPaginado::kFilasPagina && Mismos(m_lugar.Clave, Clave);
        aqui = Posicion_Por_Clave(*m_resultado, k, -1, Clave, Orden(), m_bd->Conexion(), t, parametros,
                                  [this](const tFila& F) { return Rango_Ordenado(F); }, !lejos);
        if (aqui == -1) {
            // Not known from the engine (an order it cannot be asked about): the rows are looked
            // through, as Locate does.
            tFila f;
            for (qint64 i = 0; aqui < 0 && m_resultado->Fila(i, f); ++i)
                if (Mismos(std::as_const(f)[size_t(k)], Clave)) aqui = i;
        }
    }
    Cargar(aqui >= 0 ? aqui : 0);
    Evento(AfterOpen);
    Evento(AfterScroll);
    Avisar_Estado();
    Avisar_Datos();
}

void tDataset::Close() {
    if (!Active()) return;
    if (m_estado == dsEdit || m_estado == dsInsert) Cancel();
    Evento(BeforeClose);
    Desbloquear();
    m_marcas.Olvidar();
    m_lugar = tLugar();
    m_con_replica = false;
    m_resultado.reset();
    m_estado = dsInactive;
    m_registro.clear();
    m_fila.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    Crear_Campos({});
    Evento(AfterClose);
    Avisar_Estado();
    Avisar_Datos();
}

void tDataset::Cargar(qint64 Pos) {
    tFila f;
    if (Pos >= 0 && m_resultado && m_resultado->Fila(Pos, f)) {
        Cargar_Fila(Pos, std::move(f));
        return;
    }
    Cargar_Fila(-1, {});
}

void tDataset::Cargar_Fila(qint64 Pos, tFila&& Fila) {
    if (Pos >= 0) {
        m_pos = Pos;
        m_fila = std::move(Fila);
        m_bof = Pos == 0;
        m_eof = false;
    } else {
        m_pos = -1;
        m_fila.assign(m_resultado ? m_resultado->Columnas().size() : 0, QVariant());
        m_bof = m_eof = true;
    }
    if (m_columnas_en_orden && m_fila.size() >= m_columna_de_campo.size()) {
        // The data fields are the row's columns in their order: the record starts as the row,
        // its values made only when a field is asked for.
        m_registro = m_fila;
        m_registro.resize(m_columna_de_campo.size());
        m_registro.resize(m_campos.size());
    } else {
        m_registro.assign(m_campos.size(), QVariant());
        for (size_t i = 0; i < m_columna_de_campo.size(); ++i) m_registro[i] = m_fila[size_t(m_columna_de_campo[i])];
    }
    Calcular();
}

void tDataset::Calcular() {
    for (auto& c : m_campos) {
        if (c->FieldKind != tClaseCampo::fkLookup || !c->LookupDataSet) continue;
        // Looked for by name once while the fields and the key's name stand: a page of rows
        // asked for it at every row, through every field's name.
        if (c->m_generacion_clave != m_generacion_campos || c->m_nombre_clave != c->KeyFields) {
            c->m_clave = FindField(c->KeyFields);
            c->m_nombre_clave = c->KeyFields;
            c->m_generacion_clave = m_generacion_campos;
        }
        tCampo* clave = c->m_clave;
        const QVariant k = clave ? std::as_const(m_registro)[size_t(clave->m_indice)] : QVariant();
        if (k.isNull()) {
            m_registro[size_t(c->m_indice)] = QVariant();
            continue;
        }
        if (c->m_version_cache != c->LookupDataSet->Version()) {
            c->m_cache.clear();
            c->m_version_cache = c->LookupDataSet->Version();
        }
        const QString ck = k.toString();
        auto it = c->m_cache.find(ck);
        if (it == c->m_cache.end())
            it = c->m_cache.insert(ck, c->LookupDataSet->Lookup(c->LookupKeyFields, k, c->LookupResultField));
        m_registro[size_t(c->m_indice)] = it.value();
    }
    if (OnCalcFields && (m_pos >= 0 || m_estado == dsInsert)) {
        m_calculando = true;
        try {
            OnCalcFields(*this);
        } catch (...) {
            m_calculando = false;
            throw;
        }
        m_calculando = false;
    }
}

void tDataset::Ir_A(qint64 Pos, bool Con_Eventos) {
    if (Con_Eventos) Evento(BeforeScroll);
    Cargar(Pos);
    if (Con_Eventos) Evento(AfterScroll);
    Avisar_Desplazado();
}

void tDataset::CheckBrowseMode() {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_estado == dsEdit || m_estado == dsInsert) {
        if (m_modificado) Post();
        else Cancel();
    }
}

void tDataset::First() {
    CheckBrowseMode();
    Ir_A(0, true);
}

void tDataset::Next() {
    CheckBrowseMode();
    if (m_eof) return;
    tFila f;
    Evento(BeforeScroll);
    if (m_resultado->Fila(m_pos + 1, f)) {
        Cargar_Fila(m_pos + 1, std::move(f));
        m_bof = false;
    } else {
        m_eof = true;
    }
    Evento(AfterScroll);
    Avisar_Desplazado();
}

void tDataset::Prior() {
    CheckBrowseMode();
    Evento(BeforeScroll);
    if (m_pos > 0) {
        Cargar(m_pos - 1);
    } else {
        m_bof = true;
    }
    if (m_pos >= 0) m_eof = false;
    Evento(AfterScroll);
    Avisar_Desplazado();
}

void tDataset::Last() {
    CheckBrowseMode();
    Evento(BeforeScroll);
    Cargar(m_resultado->Cuenta() - 1);
    m_eof = true;
    Evento(AfterScroll);
    Avisar_Desplazado();
}

qint64 tDataset::MoveBy(qint64 Distancia) {
    CheckBrowseMode();
    if (Distancia == 0 || m_pos < 0) return 0;
    qint64 destino = m_pos + Distancia;
    if (destino < 0) destino = 0;
    tFila f;
    if (!m_resultado->Fila(destino, f)) destino = m_resultado->Cuenta() - 1;
    const qint64 movido = destino - m_pos;
    Ir_A(destino, true);
    if (movido != Distancia) (Distancia > 0 ? m_eof : m_bof) = true;
    return movido;
}

bool tDataset::IsEmpty() { return !Active() || (m_pos < 0 && m_estado != dsInsert); }

void tDataset::SetRecNo(qint64 N) {
    CheckBrowseMode();
    tFila f;
    if (m_resultado->Fila(N - 1, f)) Ir_A(N - 1, true);
}

qint64 tDataset::RecordCount() {
    if (!Active()) return 0;
    return m_resultado->Cuenta();
}

void tDataset::Agregados_Con_Cuenta(const QStringList& Expresiones) {
    m_agregados_cuenta = Expresiones;
    if (!m_resultado) return;
    QVariantList parametros;
    m_resultado->Pedir_Agregados(Agregados_Resultado(Expresiones, Sql_Base(), !Condiciones_Completas(parametros).isEmpty()));
}

std::optional<QVariantList> tDataset::Agregados_Contados() const {
    if (!Active() || m_agregados_cuenta.isEmpty()) return std::nullopt;
    return m_resultado->Agregados(m_agregados_cuenta);
}

bool tDataset::En_Ultimo() {
    if (!Active() || m_pos < 0 || m_eof) return true;
    tResultadoPaginado& r = *m_resultado;
    tFila f;
    // The next row's page is held (or the running statement is filling it): a step at most.
    if (r.En_Memoria(m_pos + 1)) return !r.Fila(m_pos + 1, f);
    if (r.Total_Conocido()) return m_pos + 1 >= r.Cuenta();
    const int siguiente = Siguiente_En_Motor();
    if (siguiente >= 0) return siguiente == 0;
    return !r.Fila(m_pos + 1, f);
}

int tDataset::Siguiente_En_Motor() {
    tResultadoPaginado& r = *m_resultado;
    // The engine's rows are the ones here only while nothing was written or patched since.
    if (!m_bd || r.Desfasado() || r.Con_Parches() || !r.Orden_Por_Indice()) return -1;
    std::vector<tClaveOrden> claves;
    if (!Claves_Orden(r.Columnas(), Orden(), claves) || m_fila.size() != r.Columnas().size()) return -1;
    QVariantList parametros;
    const Dialecto::tTraduccion t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
    if (!t.Previas.isEmpty() || t.Sql != r.Sql() || parametros != r.Parametros()) return -1;
    std::vector<tTramo> antes, despues;
    if (!Tramos_Alrededor(r.Columnas(), m_fila, claves, false, antes, despues) || despues.empty()) return -1;
    // The first stretch holds the rows that sort like this one, the rest those after them.
    const std::vector<tTramo> iguales(despues.begin(), despues.begin() + 1), mayores(despues.begin() + 1, despues.end());
    tConexion& c = m_bd->Conexion();
    std::vector<tFila> filas;
    try {
        if (!Leer_Junto_A(c, t.Sql, parametros, r.Columnas(), claves, mayores, false, 1, filas)) return -1;
        if (!filas.empty()) return 1;
        // Nothing sorts after it: it is the last unless rows sort alike, whose order among
        // themselves the engine does not tell.
        if (!Leer_Junto_A(c, t.Sql, parametros, r.Columnas(), claves, iguales, false, 2, filas)) return -1;
        return filas.size() <= 1 ? 0 : -1;
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "the row after the record asked of the engine by key failed, reading it by its place:" << e.what();
        return -1;
    }
}

QVariant tDataset::Clave_Actual() const {
    const int i = Indice_Columna(Campo_Clave);
    return (i >= 0 && size_t(i) < m_fila.size()) ? m_fila[size_t(i)] : QVariant();
}

tFila tDataset::Fila_Previa(QVariant& Clave) {
    Clave = Clave_Actual();
    // Only lists that follow the write want it: a failure here is the write's to report, with
    // its retries, not this read's.
    try {
        return Leer_Fila_Por_Clave(Clave);
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "the row before a write could not be read:" << e.what();
        return {};
    }
}

tFila tDataset::Leer_Fila_Por_Clave(const QVariant& Clave) {
    const QString tabla = m_bd->Nombre_Tabla_Valido(Tabla_Edicion());
    auto lector = m_bd->Conexion().Abrir_Lector(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, m_bd->Nombre_Tabla_Valido(Campo_Clave)), {Clave}, 0, 1);
    tFila leida;
    if (!lector->Siguiente(leida)) return {};
    // In the order of this dataset's columns; columns the table lacks keep their value.
    const auto& propias = m_resultado->Columnas();
    tFila r = m_fila;
    r.resize(propias.size());
    const auto& cols = lector->Columnas();
    for (size_t i = 0; i < cols.size(); ++i) {
        // The table's columns mostly stand where this dataset has them: each is sought by name
        // only when it does not (a hundred columns, each compared with every other, cost more
        // than the read itself).
        const int k = i < propias.size() && propias[i].Nombre.compare(cols[i].Nombre, Qt::CaseInsensitive) == 0
                          ? int(i)
                          : Indice_Columna(cols[i].Nombre);
        if (k >= 0) r[size_t(k)] = leida[i];
    }
    return r;
}

void tDataset::Bloquear(const QVariant& Clave) {
    if (m_bd->Motor() != tMotor::Postgres) return;  // single-user: the file lock does it
    const tSesion& s = m_bd->Session();
    for (int intento = 0;; ++intento) {
        if (m_bd->Conexion().Intentar_Bloqueo(Tabla_Edicion(), Clave.toLongLong())) {
            m_bloqueado = true;
            m_clave_bloqueada = Clave;
            return;
        }
        if (intento >= s.LockRetryCount) break;
        QThread::msleep(ulong(s.LockWaitTime));
    }
    throw Error(QStringLiteral("The record is locked by another user"), ERROR_REGISTRO_BLOQUEADO);
}

void tDataset::Desbloquear() {
    if (!m_bloqueado) return;
    m_bloqueado = false;
    try {
        if (m_bd && m_bd->Connected()) m_bd->Conexion().Liberar_Bloqueo(Tabla_Edicion(), m_clave_bloqueada.toLongLong());
    } catch (const tExcepcionBd& e) {
        qCWarning(lcBd) << "Releasing a record lock:" << e.what();
    }
}

void tDataset::Comprobar_Cambios(const QVariant& Clave) {
    if (!m_bd->Session().StrictChangeDetection) return;
    const tFila actual = Leer_Fila_Por_Clave(Clave);
    if (actual.empty()) throw Error(QStringLiteral("The record was deleted by another user"), ERROR_REGISTRO_CAMBIADO);
    for (size_t i = 0; i < actual.size() && i < m_fila.size(); ++i)
        if (!Mismos(actual[i], m_fila[i]))
            throw Error(QStringLiteral("The record was changed by another user"), ERROR_REGISTRO_CAMBIADO);
}

void tDataset::Con_Reintentos(const tEventoError& Manejador, const std::function<void()>& Accion) {
    for (;;) {
        try {
            Accion();
            return;
        } catch (const tExcepcionBd& e) {
            tAccionError accion = tAccionError::daFail;
            if (Manejador) Manejador(*this, e, accion);
            if (accion == tAccionError::daRetry) continue;
            if (accion == tAccionError::daAbort) throw tAbortar();
            throw;
        }
    }
}

void tDataset::Edit() {
    if (m_estado == dsEdit || m_estado == dsInsert) return;
    CheckBrowseMode();
    if (!CanModify()) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    if (IsEmpty()) {
        Insert();
        return;
    }
    Evento(BeforeEdit);
    Con_Reintentos(OnEditError, [this]() {
        const QVariant k = Clave_Actual();
        Bloquear(k);
        try {
            Comprobar_Cambios(k);
        } catch (...) {
            Desbloquear();
            throw;
        }
    });
    m_estado = dsEdit;
    m_modificado = false;
    Avisar_Estado();
    Evento(AfterEdit);
}

void tDataset::Insert() {
    CheckBrowseMode();
    if (!CanModify()) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    Evento(BeforeInsert);
    Evento(BeforeScroll);
    m_registro.assign(m_campos.size(), QVariant());
    m_fila.assign(m_resultado->Columnas().size(), QVariant());
    m_estado = dsInsert;
    m_modificado = false;
    Evento(OnNewRecord);
    Avisar_Estado();
    Evento(AfterInsert);
    Evento(AfterScroll);
    Avisar_Datos();
}

void tDataset::Append() {
    const bool copiar = CopyOnAppend && Active() && !IsEmpty();
    const tFila copia = m_registro;
    if (!copiar) {
        Insert();
        return;
    }
    // The new record starts as a copy of the current one, without its key.
    auto nuevo = OnNewRecord;
    OnNewRecord = [this, &copia, &nuevo](tDataset& d) {
        for (size_t i = 0; i < m_columna_de_campo.size() && i < copia.size(); ++i)
            if (m_campos[i]->FieldName.compare(Campo_Clave, Qt::CaseInsensitive) != 0) m_registro[i] = copia[i];
        m_modificado = true;
        Calcular();
        if (nuevo) nuevo(d);
    };
    try {
        Insert();
    } catch (...) {
        OnNewRecord = nuevo;
        throw;
    }
    OnNewRecord = nuevo;
}

void tDataset::Escribir() {
    tConexion& c = m_bd->Conexion();
    const QString tabla = m_bd->Nombre_Tabla_Valido(Tabla_Edicion());
    const auto& cols = m_resultado->Columnas();
    if (m_estado == dsInsert) {
        QStringList nombres, marcas;
        QVariantList valores;
        for (size_t i = 0; i < m_columna_de_campo.size(); ++i) {
            if (m_registro[i].isNull()) continue;
            nombres << m_bd->Nombre_Tabla_Valido(cols[size_t(m_columna_de_campo[i])].Nombre);
            marcas << QStringLiteral("?");
            valores << m_registro[i];
        }
        const QString sql = nombres.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(tabla, nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        const QVariant clave = c.Insertar(sql, valores, m_bd->Nombre_Tabla_Valido(Campo_Clave));
        m_ultima_clave = clave;
        tFila fila = Leer_Fila_Por_Clave(clave);
        if (fila.empty()) {
            fila.assign(cols.size(), QVariant());
            for (size_t i = 0; i < m_columna_de_campo.size(); ++i) fila[size_t(m_columna_de_campo[i])] = m_registro[i];
        }
        // Loaded as it stands: reading it back through the pages would read the engine's last
        // page (at the end of a large table, far down by OFFSET) only to find it is not there.
        const qint64 pos = m_resultado->Anadir(fila);
        Cargar_Fila(pos, std::move(fila));
        return;
    }
    QStringList asignaciones;
    QVariantList valores;
    for (size_t i = 0; i < m_columna_de_campo.size(); ++i) {
        const size_t col = size_t(m_columna_de_campo[i]);
        if (Mismos(m_registro[i], m_fila[col])) continue;
        asignaciones << m_bd->Nombre_Tabla_Valido(cols[col].Nombre) + QStringLiteral(" = ?");
        valores << m_registro[i];
    }
    if (asignaciones.isEmpty()) return;
    const QVariant clave = Clave_Actual();
    valores << clave;
    const qint64 n = c.Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                    .arg(tabla, asignaciones.join(QStringLiteral(", ")), m_bd->Nombre_Tabla_Valido(Campo_Clave)),
                                valores);
    if (n == 0) throw Error(QStringLiteral("The record was deleted by another user"), ERROR_REGISTRO_CAMBIADO);
    const tFila fila = Leer_Fila_Por_Clave(clave);
    m_resultado->Reemplazar(m_pos, fila);
    Cargar(m_pos);
}

void tDataset::Post() {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (m_estado != dsEdit && m_estado != dsInsert) return;
    Evento(BeforePost);
    const bool insercion = m_estado == dsInsert;
    tConexion& c = m_bd->Conexion();
    m_escritura = {};
    m_escritura.Antes = c.Generacion();
    // The row as the engine holds it before an edit, for lists that follow the write (read on
    // SQLite only, where it costs a seek on the same file).
    if (!insercion && c.Motor() == tMotor::Sqlite) m_escritura.Previa = Fila_Previa(m_escritura.Clave);
    Con_Reintentos(OnPostError, [this]() {
        try {
            Escribir();
        } catch (const tExcepcionBd& e) {
            throw e.Con_Tabla(Tabla_Edicion());
        }
    });
    m_escritura.Despues = c.Generacion();
    if (insercion) m_escritura.Clave = m_ultima_clave;
    m_escritura.Valida = insercion || !m_escritura.Previa.empty();
    m_estado = dsBrowse;
    m_modificado = false;
    m_ultimo_post_insercion = insercion;
    Desbloquear();
    ++m_version;
    Avisar_Estado();
    Avisar_Datos();
    Evento(AfterPost);
}

void tDataset::Cancel() {
    if (m_estado != dsEdit && m_estado != dsInsert) return;
    Evento(BeforeCancel);
    Desbloquear();
    m_estado = dsBrowse;
    m_modificado = false;
    Cargar(m_pos);
    Avisar_Estado();
    Avisar_Datos();
    Evento(AfterCancel);
}

void tDataset::Delete() {
    if (m_estado == dsInsert) {
        Cancel();
        return;
    }
    CheckBrowseMode();
    if (IsEmpty()) throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify()) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    Evento(BeforeDelete);
    Evento(BeforeScroll);
    tConexion& c = m_bd->Conexion();
    m_escritura = {};
    m_escritura.Antes = c.Generacion();
    if (c.Motor() == tMotor::Sqlite) m_escritura.Previa = Fila_Previa(m_escritura.Clave);
    Con_Reintentos(OnDeleteError, [this]() {
        const QVariant k = Clave_Actual();
        Bloquear(k);
        try {
            Comprobar_Cambios(k);
            const qint64 n = m_bd->Conexion().Ejecutar(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(m_bd->Nombre_Tabla_Valido(Tabla_Edicion()), m_bd->Nombre_Tabla_Valido(Campo_Clave)),
                {k});
            if (n == 0) throw Error(QStringLiteral("The record was deleted by another user"), ERROR_REGISTRO_CAMBIADO);
        } catch (...) {
            Desbloquear();
            throw;
        }
        Desbloquear();
    });
    m_escritura.Despues = c.Generacion();
    m_escritura.Valida = !m_escritura.Previa.empty();
    m_resultado->Borrar(m_pos);
    tFila f;
    Cargar(m_resultado->Fila(m_pos, f) ? m_pos : m_pos - 1);
    ++m_version;
    Evento(AfterDelete);
    Evento(AfterScroll);
    Avisar_Datos();
}

void tDataset::Refresh() { Leer_De_Nuevo(true); }

void tDataset::Refresh_First() {
    Leer_De_Nuevo(false);
    First();
}

void tDataset::Leer_De_Nuevo(bool Mismo_Registro) {
    CheckBrowseMode();
    const QVariant clave = Mismo_Registro ? Clave_Actual() : QVariant();
    const qint64 pos = Mismo_Registro ? m_pos : 0;
    QVariantList parametros;
    const Dialecto::tTraduccion t = Dialecto::Traducir(Sql_Completo(parametros), m_bd->Motor());
    QVariantList otros;
    m_resultado = std::make_unique<tResultadoPaginado>(
        m_bd->Conexion(), t.Sql, parametros, Agregados_Resultado(m_agregados_cuenta, Sql_Base(), !Condiciones_Completas(otros).isEmpty()));
    ++m_version;
    Cargar(pos < 0 ? 0 : pos);
    if (!clave.isNull() && !Mismos(Clave_Actual(), clave)) {
        const qint64 aqui = Posicion_Por_Clave(*m_resultado, Indice_Columna(Campo_Clave), m_pos, clave, Orden(), m_bd->Conexion(),
                                               t, parametros, [this](const tFila& F) { return Rango_Ordenado(F); });
        if (aqui >= 0) Cargar(aqui);
        tFila f;
        for (qint64 i = 0; aqui == -1 && m_resultado->Fila(i, f); ++i) {
            const int k = Indice_Columna(Campo_Clave);
            if (Mismos(std::as_const(f)[size_t(k)], clave)) {
                Cargar(i);
                break;
            }
        }
        if (m_pos < 0) Cargar(0);
    }
    Avisar_Datos();
    Evento(AfterRefresh);
}

void tDataset::Tomar_Lugar(const tDataset& Otro) {
    m_lugar = tLugar();
    if (!Otro.Active() || !Otro.m_resultado || Otro.m_pos < 0 || !Otro.m_bd) return;
    const QVariant clave = Otro.Clave_Actual();
    if (clave.isNull()) return;
    const tResultadoPaginado& r = *Otro.m_resultado;
    // The other's places are those of its rows as patched; its row count is the engine's only
    // while nothing was written since it was counted and nothing patched.
    const std::optional<qint64> total = r.Con_Parches() ? std::nullopt : r.Total_Conocido();
    m_lugar = {r.Sql(), r.Parametros(), clave, Otro.m_pos, total.value_or(-1), Otro.m_bd->Conexion().Generacion()};
}

void tDataset::SetFilter(const QString& Filtro) { SetFilter(Filtro, {}); }

void tDataset::SetFilter(const QString& Filtro, const QVariantList& Parametros) {
    if (m_filtro == Filtro && m_parametros_filtro == Parametros) return;
    m_filtro = Filtro;
    m_parametros_filtro = Parametros;
    if (Active() && m_filtrado) Refresh_First();
}

void tDataset::SetFiltered(bool F) {
    if (m_filtrado == F) return;
    m_filtrado = F;
    // An empty filter is no condition, on or off: the rows are the same and are not read again.
    // A list whose last filter was taken off (SetFilter("") then SetFiltered(false)) was read,
    // and counted by its grid, twice.
    if (Active() && !m_filtro.trimmed().isEmpty()) Refresh_First();
}

bool tDataset::Locate(const QString& Campos, const QVariantList& Valores, int Opciones) {
    CheckBrowseMode();
    std::vector<int> columnas;
    for (const QString& n : Campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int k = Indice_Columna(n.trimmed());
        if (k < 0) throw Error(QStringLiteral("Field \"%1\" not found").arg(n.trimmed()));
        columnas.push_back(k);
    }
    if (int(columnas.size()) != Valores.size()) throw Error(QStringLiteral("Locate needs one value per field"));
    if (Opciones == 0 && columnas.size() == 1 && columnas[0] == Indice_Columna(Campo_Clave) && !Valores[0].isNull()) {
        // By key: the engine says where the record lies, so a large result is not read through.
        QVariantList parametros_motor;
        const Dialecto::tTraduccion sql_motor = Dialecto::Traducir(Sql_Completo(parametros_motor), m_bd->Motor());
        const qint64 aqui = Posicion_Por_Clave(*m_resultado, columnas[0], m_pos, Valores[0], Orden(), m_bd->Conexion(),
                                               sql_motor, parametros_motor, [this](const tFila& F) { return Rango_Ordenado(F); });
        if (aqui >= 0) {
            Ir_A(aqui, true);
            return true;
        }
        if (aqui == -2) {
            // Not in the engine's result: only rows read before the record was deleted can still
            // hold it, and those are in memory; a page not held would come from the engine now.
            const int k = columnas[0];
            const qint64 i = m_resultado->Buscar_En_Memoria(
                [&](const tFila& F) { return Mismos(F[size_t(k)], Valores[0]); });
            if (i < 0) return false;
            Ir_A(i, true);
            return true;
        }
        // Not found this way: the rows here are looked through.
    }
    tFila f;
    for (qint64 i = 0; m_resultado->Fila(i, f); ++i) {
        bool ok = true;
        for (size_t j = 0; j < columnas.size() && ok; ++j) ok = Coincide(std::as_const(f)[size_t(columnas[j])], Valores[int(j)], Opciones);
        if (ok) {
            Ir_A(i, true);
            return true;
        }
    }
    return false;
}

QVariant tDataset::Lookup(const QString& Campo_Clave_Lookup, const QVariant& Valor, const QString& Campo_Resultado) {
    const QString tabla = Tabla_Edicion();
    if (Es_Tabla() && !tabla.isEmpty() && m_bd) {
        return m_bd->Conexion().Valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(m_bd->Nombre_Tabla_Valido(Campo_Resultado), m_bd->Nombre_Tabla_Valido(tabla),
                                               m_bd->Nombre_Tabla_Valido(Campo_Clave_Lookup)),
                                      {Valor});
    }
    if (!Active()) return QVariant();
    const int k = Indice_Columna(Campo_Clave_Lookup), r = Indice_Columna(Campo_Resultado);
    if (k < 0 || r < 0) return QVariant();
    tFila f;
    for (qint64 i = 0; m_resultado->Fila(i, f); ++i)
        if (Mismos(std::as_const(f)[size_t(k)], Valor)) return std::as_const(f)[size_t(r)];
    return QVariant();
}

QVariant tDataset::Lookup_Ofrecido(const QString& Campo_Clave_Lookup, const QVariant& Valor,
                                   const QString& Campo_Resultado) {
    const QString tabla = Tabla_Edicion();
    if (Es_Tabla() && !tabla.isEmpty() && m_bd) {
        if (Valor.isNull() || !Valor.isValid()) return QVariant();
        QVariantList parametros;
        QStringList condiciones = Condiciones_Completas(parametros);
        condiciones << m_bd->Nombre_Tabla_Valido(Campo_Clave_Lookup) + QStringLiteral(" = ?");
        parametros << Valor;
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(m_bd->Nombre_Tabla_Valido(Campo_Resultado), m_bd->Nombre_Tabla_Valido(tabla),
                                     condiciones.join(QStringLiteral(" AND ")));
        return m_bd->Conexion().Valor(Traduccion(sql, m_bd->Motor()).Sql, parametros);
    }
    return Lookup(Campo_Clave_Lookup, Valor, Campo_Resultado);
}

bool tDataset::Filas_Desde_Nombre(const QString& Campo_Nombre, const QString& Desde, const QStringList& Campos,
                                  int Limite, std::vector<tFila>& Filas) {
    Filas.clear();
    const QString tabla = Tabla_Edicion();
    if (!Es_Tabla() || tabla.isEmpty() || !m_bd) return false;
    const QString nombre = m_bd->Nombre_Tabla_Valido(Campo_Nombre);
    QVariantList parametros;
    QStringList condiciones = Condiciones_Completas(parametros);
    // The text is bound once: on PostgreSQL the index's key expression names it twice.
    condiciones << QStringLiteral("%1 COLLATE TEVO_NOCASE >= (SELECT d COLLATE TEVO_NOCASE FROM "
                                  "(SELECT CAST(? AS VARCHAR(%2)) AS d) AS p)")
                       .arg(nombre)
                       .arg(std::max(1, int(Desde.size())));
    parametros << Desde;
    QStringList columnas;
    for (const QString& c : Campos) columnas << m_bd->Nombre_Tabla_Valido(c);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 COLLATE TEVO_NOCASE LIMIT %5")
                            .arg(columnas.join(QStringLiteral(", ")), m_bd->Nombre_Tabla_Valido(tabla),
                                 condiciones.join(QStringLiteral(" AND ")), nombre)
                            .arg(std::max(1, Limite));
    Filas = m_bd->Conexion().Consultar(Traduccion(sql, m_bd->Motor()).Sql, parametros);
    return true;
}

tMarcador tDataset::GetBookmark() const { return {m_pos, Clave_Actual()}; }

void tDataset::GotoBookmark(const tMarcador& M) {
    CheckBrowseMode();
    tFila f;
    const int k = Indice_Columna(Campo_Clave);
    if (M.Posicion >= 0 && m_resultado->Fila(M.Posicion, f) && (k < 0 || Mismos(std::as_const(f)[size_t(k)], M.Clave))) {
        Ir_A(M.Posicion, true);
        return;
    }
    if (k >= 0 && !M.Clave.isNull() && Locate(Campo_Clave, {M.Clave})) return;
    throw Error(QStringLiteral("Record not found"), ERROR_REGISTRO_NO_ENCONTRADO);
}

void tDataset::DisableControls() {
    if (m_controles_desactivados++ > 0) return;
    m_cambio_silenciado = false;
    m_cambio_pendiente = {};
    m_pos_silenciada = m_pos;
    m_bof_silenciado = m_bof;
    m_eof_silenciado = m_eof;
    m_estado_silenciado = m_estado;
}

void tDataset::EnableControls() {
    if (m_controles_desactivados <= 0 || --m_controles_desactivados > 0) return;
    const bool cambio =
        m_cambio_silenciado || m_pos != m_pos_silenciada || m_bof != m_bof_silenciado || m_eof != m_eof_silenciado;
    const tCambioFilas pendiente = m_cambio_silenciado ? m_cambio_pendiente : tCambioFilas();
    m_cambio_silenciado = false;
    m_cambio_pendiente = {};
    if (m_estado != m_estado_silenciado) Avisar_Estado();
    if (cambio) Avisar_Datos(pendiente);
}

void tDataset::SetMasterSource(tFuenteDatos* Maestro, const QString& Campos_Maestro, const QString& Campos_Detalle) {
    for (auto& c : m_conexiones_maestro) QObject::disconnect(c);
    m_conexiones_maestro.clear();
    m_maestro = Maestro;
    m_campos_maestro = Campos_Maestro.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    m_campos_detalle = Campos_Detalle.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (Maestro) {
        m_conexiones_maestro.push_back(QObject::connect(Maestro, &tFuenteDatos::Desplazado, [this]() { Seguir_Maestro(); }));
        m_conexiones_maestro.push_back(QObject::connect(Maestro, &tFuenteDatos::DatosCambiados, [this]() { Seguir_Maestro(); }));
    }
    if (Active()) Seguir_Maestro();
}

void tDataset::Seguir_Maestro() {
    if (!Active() || m_estado != dsBrowse) return;
    Refresh();
    Ir_A(0, true);
}

void tDataset::Replicar_Registro(tDataset& Origen, const QVariant& Clave) {
    if (!Active()) return;
    const bool presente =
        Origen.Active() && (Mismos(Origen.Clave_Actual(), Clave) || Origen.Locate(Campo_Clave, {Clave}));
    const int k = Indice_Columna(Campo_Clave);
    if (k < 0) throw Error(QStringLiteral("Field \"%1\" not found").arg(Campo_Clave));
    tFila fila;
    if (presente) {
        fila.resize(m_resultado->Columnas().size());
        for (size_t i = 0; i < fila.size(); ++i)
            if (tCampo* c = Origen.FindField(m_resultado->Columnas()[i].Nombre)) fila[i] = c->Value();
    }
    // A post through the twin right after the last one seen here, nothing written between but
    // writes on the same connection whose every row SQLite reported (a plain INSERT beside, a
    // folder or a picture the editor saved): posts follow one another, and the order's places
    // are worth keeping. Those kept follow the writes between and then this one, so they stand
    // for the data the engine holds now.
    const tEscritura& escrita = Origen.m_escritura;
    tConexion& c = m_bd->Conexion();
    const bool misma = Origen.m_bd && &Origen.m_bd->Conexion() == &c;
    std::vector<tFilaEscrita> entre;
    m_tomar_marcas = m_con_replica && escrita.Valida && Mismos(escrita.Clave, Clave) && misma &&
                     (escrita.Antes == m_generacion_replica ||
                      (escrita.Antes > m_generacion_replica && Filas_Escritas_Sqlite(c, m_generacion_replica, escrita.Antes, entre)));
    if (misma && escrita.Valida && m_marcas.Tomadas() && escrita.Antes > m_marcas.Generacion()) {
        QVariantList parametros;
        const Dialecto::tTraduccion t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
        Seguir_Escrituras_Conexion(escrita.Antes, t.Sql, parametros);
    }
    Seguir_Escritura(Origen, Clave, fila);
    qint64 aqui = -1;
    tFila f;
    auto buscar = [&](qint64 Desde, qint64 Hasta) {
        for (qint64 i = Desde; (Hasta < 0 || i < Hasta) && m_resultado->Fila(i, f); ++i)
            if (Mismos(std::as_const(f)[size_t(k)], Clave)) return i;
        return qint64(-1);
    };
    // Most often the record is the one the list stands on (edited or deleted from there).
    if (m_pos >= 0 && m_resultado->Fila(m_pos, f) && Mismos(std::as_const(f)[size_t(k)], Clave)) aqui = m_pos;
    // A record its source has just inserted can only lie among the rows that sort like it (a
    // result read again since then holds it there): no need to read a large result through.
    const bool nuevo = presente && Origen.Ultimo_Post_Insercion() && Mismos(Origen.Ultima_Clave_Insertada(), Clave);
    const bool con_rango = nuevo && aqui < 0;
    auto rango = con_rango ? Rango_Ordenado(fila) : std::pair<qint64, qint64>(-1, -1);
    // A new record with no place known, in rows held from before the write and read on from
    // there: it may lie among the held rows' places, which the rows read anew have passed, and it
    // would be added a second time. The rows are read anew from the start instead.
    if (con_rango && rango.first < 0 && m_resultado->Desfasado() && !m_resultado->Todo_En_Memoria())
        m_resultado->Tomar_Filas(-1, -1, {});
    if (aqui < 0) aqui = rango.first >= 0 ? buscar(rango.first, rango.second) : buscar(0, -1);
    if (presente && aqui < 0 && !con_rango) {
        // Rows held from before the write were read through and then, at the first page not held,
        // all read again as the engine has them now: there an edited record stands at its new
        // place, which the rows already read passed by. Its place is found before it is added, and
        // it is looked for there, or it would be counted and read twice.
        rango = Rango_Ordenado(fila);
        if (rango.first >= 0) aqui = buscar(rango.first, rango.second);
    }
    tCambioFilas cambio;
    if (presente) {
        cambio.Tipo = aqui >= 0 ? tCambioFilas::Reemplazada : tCambioFilas::Insertada;
        if (aqui >= 0) m_resultado->Reemplazar(aqui, fila);
        // The place found for the search is where it goes: the engine is not asked to count the
        // rows before it a second time.
        else aqui = m_resultado->Insertar(rango.second, fila);
        cambio.Pos = aqui;
        // The list stands on the record it was given, as finding it (or adding it and posting)
        // leaves any dataset: the record just added or changed is the one the user sees.
        Cargar(aqui);
    } else {
        if (aqui < 0) throw Error(QStringLiteral("Record not found"), ERROR_REGISTRO_NO_ENCONTRADO);
        m_resultado->Borrar(aqui);
        // As finding the row and deleting it leaves a dataset: on the row that followed it, or
        // on the last one when it was the last.
        Cargar(m_resultado->Fila(aqui, f) ? aqui : aqui - 1);
    }
    m_tomar_marcas = false;
    m_con_replica = true;
    m_generacion_replica = m_bd->Conexion().Generacion();
    ++m_version;
    Avisar_Datos(cambio);
}

bool tDataset::Con_Marcas_Vigentes() {
    if (!Active() || !m_bd || !m_marcas.Tomadas()) return false;
    QVariantList parametros;
    const Dialecto::tTraduccion t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
    Seguir_Escrituras_Conexion(m_bd->Conexion().Generacion(), t.Sql, parametros);
    return m_marcas.Vigentes(m_bd->Conexion(), t.Sql, parametros);
}

void tDataset::Seguir_Escrituras_Conexion(quint64 Hasta, const QString& Sql, const QVariantList& Parametros) {
    if (!m_marcas.Tomadas() || !m_bd || !m_resultado) return;
    const quint64 desde = m_marcas.Generacion();
    if (desde == Hasta) return;
    tConexion& c = m_bd->Conexion();
    std::vector<tFilaEscrita> filas;
    if (desde > Hasta || !m_marcas.De(Sql, Parametros) || !Filas_Escritas_Sqlite(c, desde, Hasta, filas)) {
        m_marcas.Olvidar();
        return;
    }
    // The tables the statement reads are among the words it is written with; a word that only
    // looks like a table's name costs the places, never a wrong one.
    static const QRegularExpression palabra(QStringLiteral("\\w+"));
    QHash<QString, int> veces;
    for (auto it = palabra.globalMatch(Sql); it.hasNext();) ++veces[it.next().captured(0).toLower()];
    const auto& cols = m_resultado->Columnas();
    const int k = Indice_Columna(Campo_Clave);
    std::vector<qint64> nuevas;
    for (const tFilaEscrita& f : filas) {
        const QString tabla = f.Tabla.toLower();
        if (!veces.contains(tabla)) continue;  // a table the result does not read
        // Only a row added to the result's own table, named once (no join of it with itself, no
        // sub-select over it), is followed: a changed or deleted row's place before the write is
        // not known, and a joined table's row (an author's name) can move rows already there.
        if (f.Operacion != tFilaEscrita::Insercion || veces.value(tabla) != 1 || k < 0) {
            m_marcas.Olvidar();
            return;
        }
        if (m_sql_tabla_rowid != Sql) {
            m_tabla_rowid = Tabla_De_Rowid_Sqlite(c, Sql, k);
            m_sql_tabla_rowid = Sql;
        }
        if (m_tabla_rowid.toLower() != tabla) {
            m_marcas.Olvidar();
            return;
        }
        nuevas.push_back(f.Rowid);
    }
    std::vector<tClaveOrden> claves;
    QStringList nombres;
    std::vector<size_t> columnas;
    if (!nuevas.empty()) {
        if (!Nombre_Simple(cols[size_t(k)].Nombre) || !Claves_Orden(cols, Orden(), claves)) {
            m_marcas.Olvidar();
            return;
        }
        for (const tClaveOrden& o : claves) {
            if (!Nombre_Simple(cols[o.Columna].Nombre)) {
                m_marcas.Olvidar();
                return;
            }
            if (std::find(columnas.begin(), columnas.end(), o.Columna) != columnas.end()) continue;
            nombres << QStringLiteral("r.") + cols[o.Columna].Nombre;
            columnas.push_back(o.Columna);
        }
    }
    // The new rows are read as they stand now: a write after Hasta (the twin's own post, which
    // its list follows by itself) must not have touched them, or they would count at their new
    // place where they stood at their old one.
    if (!nuevas.empty() && Hasta < c.Generacion()) {
        std::vector<tFilaEscrita> despues;
        if (!Filas_Escritas_Sqlite(c, Hasta, c.Generacion(), despues)) {
            m_marcas.Olvidar();
            return;
        }
        for (const tFilaEscrita& f : despues)
            if (f.Tabla.compare(m_tabla_rowid, Qt::CaseInsensitive) == 0 &&
                std::find(nuevas.begin(), nuevas.end(), f.Rowid) != nuevas.end()) {
                m_marcas.Olvidar();
                return;
            }
    }
    m_marcas.Seguir_Sin_Cambio(desde, Hasta);
    const QString base = Dialecto::Sin_Orden(Sql);
    try {
        for (const qint64 id : nuevas) {
            // The new row as the result gives it, by key: none when its filter leaves it out.
            const std::vector<tFila> r =
                c.Consultar(QStringLiteral("SELECT %1 FROM (%2) AS r WHERE r.%3 = ?")
                                .arg(nombres.join(QStringLiteral(", ")), base, cols[size_t(k)].Nombre),
                            Parametros + QVariantList{id});
            if (r.empty()) continue;
            if (r.size() > 1 || r[0].size() != columnas.size()) {
                m_marcas.Olvidar();
                return;
            }
            tFila fila(cols.size());
            for (size_t j = 0; j < columnas.size(); ++j) fila[columnas[j]] = r[0][j];
            m_marcas.Seguir(fila, 1, Hasta, Hasta);
        }
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "rows written on the connection could not be followed in the order's places:" << e.what();
        m_marcas.Olvidar();
    }
}

void tDataset::Seguir_Escritura(tDataset& Origen, const QVariant& Clave, const tFila& Nueva) {
    if (!m_marcas.Tomadas()) return;
    tConexion& c = m_bd->Conexion();
    const tEscritura& e = Origen.m_escritura;
    const auto& cols = m_resultado->Columnas();
    std::vector<tClaveOrden> claves;
    const int k = Indice_Columna(Campo_Clave);
    if (!Origen.m_bd || &Origen.m_bd->Conexion() != &c || !e.Valida || !Mismos(e.Clave, Clave) ||
        e.Despues != c.Generacion() || k < 0 || !Nombre_Simple(cols[size_t(k)].Nombre) ||
        !Claves_Orden(cols, Orden(), claves)) {
        m_marcas.Olvidar();
        return;
    }
    QVariantList parametros;
    const Dialecto::tTraduccion t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
    const QString base = Dialecto::Sin_Orden(t.Sql);
    // The written row's order values, as this result's columns; false when Origen lacks one.
    auto orden_de = [&](const tFila& Fila, bool De_Origen, tFila& Salida) {
        Salida.assign(cols.size(), QVariant());
        for (const tClaveOrden& o : claves) {
            const int j = De_Origen ? Origen.Indice_Columna(cols[o.Columna].Nombre) : int(o.Columna);
            if (j < 0 || size_t(j) >= Fila.size()) return false;
            Salida[o.Columna] = Fila[size_t(j)];
        }
        return true;
    };
    try {
        // Whether the row belongs to this result now (a filter may leave it out): a seek by key.
        const bool nueva_dentro =
            !Nueva.empty() && !c.Consultar(QStringLiteral("SELECT 1 FROM (%1) AS r WHERE r.%2 = ?").arg(base, cols[size_t(k)].Nombre),
                                           parametros + QVariantList{Clave})
                                   .empty();
        tFila nueva, previa;
        if (nueva_dentro && !orden_de(Nueva, false, nueva)) return m_marcas.Olvidar();
        if (e.Previa.empty()) {
            if (nueva_dentro) m_marcas.Seguir(nueva, 1, e.Antes, e.Despues);
            else m_marcas.Seguir_Sin_Cambio(e.Antes, e.Despues);
            return;
        }
        // Whether the row stood in this result before the write: what the row count moved by
        // tells (the count kept is exact for the data before it).
        if (!orden_de(e.Previa, true, previa)) return m_marcas.Olvidar();
        const qint64 total = c.Valor(QStringLiteral("SELECT count(*) FROM (%1) AS r").arg(base), parametros).toLongLong();
        const qint64 previa_dentro = m_marcas.Total() + (nueva_dentro ? 1 : 0) - total;
        if (previa_dentro < 0 || previa_dentro > 1) return m_marcas.Olvidar();
        if (previa_dentro) m_marcas.Seguir(previa, -1, e.Antes, e.Despues);
        else m_marcas.Seguir_Sin_Cambio(e.Antes, e.Despues);
        if (nueva_dentro) m_marcas.Seguir(nueva, 1, e.Despues, e.Despues);
    } catch (const tExcepcionBd& ex) {
        qCDebug(lcBd) << "a write could not be followed in the order's places:" << ex.what();
        m_marcas.Olvidar();
    }
}

std::pair<qint64, qint64> tDataset::Antes_Por_Marcas(const tFila& Fila, const QString& Sql, const QVariantList& Parametros,
                                                     bool Tomar) {
    const std::pair<qint64, qint64> desconocido(-1, -1);
    tConexion& c = m_bd->Conexion();
    if (c.Motor() != tMotor::Sqlite) return desconocido;
    const auto& cols = m_resultado->Columnas();
    std::vector<tClaveOrden> claves;
    if (!Claves_Orden(cols, Orden(), claves)) return desconocido;
    QStringList nombres;
    std::vector<size_t> columnas;
    for (const tClaveOrden& o : claves) {
        if (!Nombre_Simple(cols[o.Columna].Nombre)) return desconocido;
        if (std::find(columnas.begin(), columnas.end(), o.Columna) != columnas.end()) continue;
        nombres << QStringLiteral("r.") + cols[o.Columna].Nombre;
        columnas.push_back(o.Columna);
    }
    const QString base = Dialecto::Sin_Orden(Sql);
    const tComparadorOrden antes{claves};
    Seguir_Escrituras_Conexion(c.Generacion(), Sql, Parametros);
    if (!m_marcas.Vigentes(c, Sql, Parametros)) {
        if (!Tomar) return desconocido;
        const QString sql_orden = QStringLiteral("SELECT %1 FROM (%2) AS r ORDER BY %3")
                                      .arg(nombres.join(QStringLiteral(", ")), base, Orden_Sql(cols, claves, false));
        if (!m_marcas.Tomar(c, Sql, Parametros, sql_orden, columnas, cols.size(), antes)) return desconocido;
    }
    const int i = m_marcas.Anterior(Fila);
    // Nothing sorts before the first mark: nothing before Fila either, unless rows were added
    // before it since.
    if (i < 0) return m_marcas.Total() == 0 || m_marcas.Antes_De(0) == 0 ? std::pair<qint64, qint64>(0, m_marcas.Total())
                                                                          : desconocido;
    // The rows from the mark on that sort before Fila, read by key in the order (their order
    // columns only): fewer than the rows to the next mark, which does not sort before Fila.
    std::vector<tTramo> antes_marca, desde_marca;
    if (!Tramos_Alrededor(cols, m_marcas.Fila_Marca(i), claves, false, antes_marca, desde_marca)) return desconocido;
    const qint64 tramo = m_marcas.Tramo(i);
    const QString orden = Orden_Sql(cols, claves, false);
    qint64 n = 0;
    bool pasado = false;  // a row that does not sort before Fila was read
    try {
        bool plan_visto = false;
        for (const tTramo& t : desde_marca) {
            if (pasado) break;
            const QString sql = QStringLiteral("SELECT %1 FROM (%2) AS r WHERE %3 ORDER BY %4 LIMIT %5")
                                    .arg(nombres.join(QStringLiteral(", ")), base, t.Condicion, orden)
                                    .arg(tramo + 1 - n);
            if (!plan_visto) {
                for (const tFila& f : c.Consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, Parametros + t.Valores))
                    if (!f.empty() && f.back().toString().contains(QLatin1String("TEMP B-TREE"))) return desconocido;
                plan_visto = true;
            }
            auto lector = c.Abrir_Lector(sql, Parametros + t.Valores, 0, -1);
            tFila f, fila(cols.size());
            while (lector->Siguiente(f)) {
                if (f.size() != columnas.size()) return desconocido;
                for (size_t j = 0; j < columnas.size(); ++j) fila[columnas[j]] = f[j];
                if (!antes(fila, Fila)) {
                    pasado = true;
                    break;
                }
                ++n;
            }
        }
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "rows after a mark of the order could not be read:" << e.what();
        return desconocido;
    }
    // The places must agree with what the engine gives: the next mark stops the read before the
    // rows to it run out, and the last one's rows run to the end.
    const bool ultima = m_marcas.Antes_De(i) + tramo == m_marcas.Total();
    if (n > tramo || (!pasado && !(ultima && n == tramo))) {
        qCDebug(lcBd) << "the order's places disagree with the engine: dropped";
        m_marcas.Olvidar();
        return desconocido;
    }
    return {m_marcas.Antes_De(i) + n, m_marcas.Total()};
}

bool tDataset::Lee_En_Orden_De_Clave() {
    const int k = Indice_Columna(Campo_Clave);
    if (!m_bd || !m_resultado || k < 0 || !Orden().trimmed().isEmpty()) return false;
    // With no order asked for, SQLite gives the rows of a plain scan of one table in its rowid
    // order; where the key is that rowid, the list's order is the key's, and a row's place can be
    // counted by it instead of reading a large result through to find it.
    QVariantList parametros;
    const Dialecto::tTraduccion t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
    if (!t.Previas.isEmpty() || !parametros.isEmpty() || t.Sql != m_resultado->Sql()) return false;
    if (m_sql_orden_lectura != t.Sql) {
        tConexion& c = m_bd->Conexion();
        const QString tabla = Tabla_De_Rowid_Sqlite(c, t.Sql, k);
        m_orden_lectura = Lee_En_Orden_De_Rowid_Sqlite(c, t.Sql, tabla);
        m_sql_orden_lectura = t.Sql;
    }
    return m_orden_lectura;
}

std::pair<qint64, qint64> tDataset::Rango_Ordenado(const tFila& Fila) {
    const std::pair<qint64, qint64> desconocido(-1, -1);
    std::vector<tClaveOrden> claves;
    if (!m_resultado) return desconocido;
    if (!Claves_Orden(m_resultado->Columnas(), Orden(), claves)) {
        if (!Lee_En_Orden_De_Clave()) return desconocido;
        claves.push_back({size_t(Indice_Columna(Campo_Clave)), false, false});
    }
    const tComparadorOrden antes{claves};
    tResultadoPaginado& r = *m_resultado;
    tFila f;
    // The engine counts the rows before it. Its answer is checked against the rows here, which
    // can differ from the engine's (patched locally, or read before another session wrote).
    qint64 desde = -1, total = -1;
    QVariantList parametros;
    Dialecto::tTraduccion t;
    auto contar = [&]() {
        if (!t.Previas.isEmpty()) return;
        std::tie(desde, total) = Antes_Por_Marcas(Fila, t.Sql, parametros, m_tomar_marcas);
        if (desde < 0) {
            QVariantList agregados;
            std::tie(desde, total) = Antes_En_Motor(m_bd->Conexion(), t.Sql, parametros, r.Columnas(), Fila, claves,
                                                    r.Total_Conocido().value_or(-1), r.Agregados_Pedidos(), agregados);
            if (!agregados.isEmpty() && total >= 0 && t.Sql == r.Sql() && parametros == r.Parametros())
                r.Tomar_Agregados(agregados);
        }
    };
    bool por_lugar = false;
    if (m_bd) {
        t = Traduccion(Sql_Completo(parametros), m_bd->Motor());
        const int k = Indice_Columna(Campo_Clave);
        por_lugar = m_lugar.Pos >= 0 && k >= 0 && size_t(k) < Fila.size() && Mismos(Fila[size_t(k)], m_lugar.Clave) &&
                    t.Sql == m_lugar.Sql && parametros == m_lugar.Parametros &&
                    m_bd->Conexion().Generacion() == m_lugar.Generacion;
        if (por_lugar) {
            // The place the list shows the record at: what the user sees; the rows read by key
            // around it must agree, or the engine is asked after all.
            desde = m_lugar.Pos;
            total = m_lugar.Total;
        } else {
            contar();
        }
    }
    // The rows there read from the engine as it stands now, by key, when they must be read anyway
    // (not held, or held from before a write the engine's answer already sees).
    auto leer_alli = [&]() {
        const bool mismo = t.Sql == r.Sql() && parametros == r.Parametros();
        if (desde < 0 || !mismo || (!r.Desfasado() && r.Con_Parches())) return false;
        const qint64 pagina = tResultadoPaginado::kFilasPagina;
        std::vector<tFila> previas, siguientes;
        // From the start of Fila's page (of the page before when Fila starts one, so that the row
        // before it is there too) to the end of its page; one row more on each side tells whether
        // rows that sort alike run across those edges.
        const qint64 inicio = (desde % pagina == 0 && desde > 0 ? desde - pagina : desde) / pagina * pagina;
        const qint64 n_antes = desde - inicio, n_despues = (desde / pagina + 1) * pagina - desde;
        // Not to be read so (the engine would sort for them, or rows that sort alike run across
        // a page's edge): rows held from before a write are dropped, and read by their place.
        auto sin_filas = [&]() {
            if (!r.Desfasado()) return false;
            r.Tomar_Filas(total, -1, {});
            return true;
        };
        if (!r.Orden_Por_Indice()) return sin_filas();
        std::vector<tTramo> tramos_antes, tramos_despues;
        tConexion& c = m_bd->Conexion();
        try {
            if (!Tramos_Alrededor(r.Columnas(), Fila, claves, false, tramos_antes, tramos_despues) ||
                !Leer_Junto_A(c, t.Sql, parametros, r.Columnas(), claves, tramos_antes, true, n_antes + 1, previas) ||
                !Leer_Junto_A(c, t.Sql, parametros, r.Columnas(), claves, tramos_despues, false, n_despues + 1, siguientes))
                return sin_filas();
        } catch (const tExcepcionBd& e) {
            qCDebug(lcBd) << "rows asked of the engine by key failed, reading them by their place:" << e.what();
            return sin_filas();
        }
        auto iguales = [&](const tFila& a, const tFila& b) { return !antes(a, b) && !antes(b, a); };
        // What the engine's count said must hold for what it gives now.
        if (qint64(previas.size()) != std::min(n_antes + 1, desde)) return sin_filas();
        if (qint64(previas.size()) > n_antes && n_antes > 0 && iguales(previas[size_t(n_antes)], previas[size_t(n_antes - 1)]))
            return sin_filas();
        if (qint64(siguientes.size()) > n_despues && iguales(siguientes[size_t(n_despues)], siguientes[size_t(n_despues - 1)]))
            return sin_filas();
        if (qint64(siguientes.size()) <= n_despues) {
            const qint64 fin = desde + qint64(siguientes.size());
            if (total >= 0 && total != fin) return sin_filas();
            total = fin;
        }
        std::vector<tFila> filas(std::make_move_iterator(previas.rbegin() + qint64(previas.size() - size_t(n_antes))),
                                 std::make_move_iterator(previas.rend()));
        siguientes.resize(std::min(siguientes.size(), size_t(n_despues)));
        std::move(siguientes.begin(), siguientes.end(), std::back_inserter(filas));
        r.Tomar_Filas(total, inicio, std::move(filas));
        return true;
    };
    auto alli = [&]() { return (desde == 0 || r.En_Memoria(desde - 1)) && r.En_Memoria(desde); };
    auto valido = [&]() {
        return desde >= 0 && (desde == 0 || (r.Fila(desde - 1, f) && antes(f, Fila))) && (!r.Fila(desde, f) || !antes(f, Fila));
    };
    if (desde >= 0 && !alli()) leer_alli();
    bool ok = valido();
    // Rows held from before a write that others' rows have moved: when all are held they stay
    // as they are (what others wrote shows at the next refresh) and the place is looked for
    // among them; otherwise looking would read, and so drop them, half-way.
    if (!ok && desde >= 0 && r.Desfasado() && !r.Todo_En_Memoria() && leer_alli()) ok = valido();
    if (!ok && por_lugar) {
        m_lugar = tLugar();
        contar();
        if (desde >= 0 && !alli()) leer_alli();
        ok = valido();
    }
    if (ok) {
        // The end: past the rows that sort alike (few, and mostly on the page just read).
        qint64 hasta = desde;
        while (r.Fila(hasta, f) && !antes(Fila, f)) ++hasta;
        return {desde, hasta};
    }
    // The end: after every row that does not sort after it.
    qint64 lo = 0, hi = r.Cuenta();
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (!r.Fila(mid, f)) return desconocido;
        if (antes(Fila, f)) hi = mid;
        else lo = mid + 1;
    }
    // The start: back over the rows that sort alike (few, and mostly on the page just read).
    desde = lo;
    while (desde > 0 && r.Fila(desde - 1, f) && !antes(f, Fila)) --desde;
    return {desde, lo};
}

void tDataset::Anadir_Fuente(tFuenteDatos* F) { m_fuentes.push_back(F); }
void tDataset::Quitar_Fuente(tFuenteDatos* F) { m_fuentes.erase(std::remove(m_fuentes.begin(), m_fuentes.end(), F), m_fuentes.end()); }

// Silenced, a change is only noted for EnableControls; a scroll is told there by where the cursor
// then stands.
void tDataset::Avisar_Datos(const tCambioFilas& Cambio) {
    if (m_controles_desactivados) {
        // Two changes while silenced are every row.
        m_cambio_pendiente = m_cambio_silenciado ? tCambioFilas() : Cambio;
        m_cambio_silenciado = true;
        return;
    }
    m_cambio = Cambio;
    for (tFuenteDatos* f : std::vector<tFuenteDatos*>(m_fuentes)) Q_EMIT f->DatosCambiados();
    // Also after a notice given inside this one: the sources told after it have read every row
    // by then, and must not be told of the one row again.
    m_cambio = {};
}
void tDataset::Avisar_Registro(tCampo* C) {
    if (m_controles_desactivados) {
        m_cambio_silenciado = true;
        m_cambio_pendiente = {};
        return;
    }
    for (tFuenteDatos* f : std::vector<tFuenteDatos*>(m_fuentes)) Q_EMIT f->RegistroCambiado(C);
}
void tDataset::Avisar_Estado() {
    if (m_controles_desactivados) {
        m_cambio_silenciado = true;
        m_cambio_pendiente = {};
        return;
    }
    for (tFuenteDatos* f : std::vector<tFuenteDatos*>(m_fuentes)) Q_EMIT f->EstadoCambiado();
}
void tDataset::Avisar_Desplazado() {
    if (m_controles_desactivados) return;
    for (tFuenteDatos* f : std::vector<tFuenteDatos*>(m_fuentes)) Q_EMIT f->Desplazado();
}
