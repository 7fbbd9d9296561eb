#include "platform/db/ResultadoPaginado.h"

#include "platform/db/AgregadosCuenta.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/LogBd.h"

#include <algorithm>

namespace {
tResultadoPaginado::tFormas& Formas() {
    static tResultadoPaginado::tFormas f;
    return f;
}

// A registered form that failed is left for the statement itself.
QString Forma(QString (*Hacer)(tConexion&, const QString&), tConexion& C, const QString& Sql) {
    if (!Hacer) return QString();
    try {
        return Hacer(C, Sql);
    } catch (const std::exception& e) {
        qCDebug(lcBd) << "another form of a list's statement not made:" << e.what();
        return QString();
    }
}
}  // namespace

void tResultadoPaginado::Registrar_Formas(const tFormas& F) { Formas() = F; }

tResultadoPaginado::tResultadoPaginado(tConexion& Conexion, QString Sql, QVariantList Parametros, QStringList Agregados)
    : m_conexion(Conexion),
      m_sql(std::move(Sql)),
      m_parametros(std::move(Parametros)),
      m_generacion(Conexion.Generacion()),
      m_agregados_pedidos(std::move(Agregados)) {
    m_sql_lectura = m_sql;
    if (m_conexion.Motor() == tMotor::Sqlite) {
        Formar_Lectura();
        // The statement is prepared (its columns are known) but no row is read until a page is
        // asked for: a list reopened on its record may never want the first page, and on an
        // order no index serves even the first page costs a pass over every row.
        Abrir(0);
        return;
    }
    // The first page comes with the statement, so opening costs what the first page costs.
    Pagina(0);
}

tResultadoPaginado::~tResultadoPaginado() { Marcar_Incompleta(-1); }

void tResultadoPaginado::Formar_Lectura() {
    m_generacion_lectura = m_conexion.Generacion();
    m_ordena_en_temporal.reset();
    m_sql_lectura = m_sql;
    // A registered form, unless it would sort every row for a page where the statement itself
    // reads them in its order.
    const QString lectura = Forma(Formas().Lectura, m_conexion, m_sql);
    if (!lectura.isEmpty() &&
        (Ordena_En_Temporal_Sqlite(m_conexion, m_sql) || !Ordena_En_Temporal_Sqlite(m_conexion, lectura)))
        m_sql_lectura = lectura;
}

const QString& tResultadoPaginado::Sql_Lectura() {
    // A form may hold what the database held when it was made (the names a filter matched).
    if (m_conexion.Motor() == tMotor::Sqlite && m_generacion_lectura != m_conexion.Generacion()) Formar_Lectura();
    return m_sql_lectura;
}

void tResultadoPaginado::Marcar_Incompleta(qint64 P) {
    if (m_conexion_abierta && (P >= 0) != (m_incompleta >= 0)) {
        if (P < 0) {
            tConexion::Quitar_Lectura(this);
        } else if (!m_conexion.Anotar_Lectura(this)) {
            // No write would tell this result to read on: the page is read whole now.
            m_incompleta = P;
            Completar();
            return;
        }
    }
    m_incompleta = P;
}

void tResultadoPaginado::Conexion_Cerrada() {
    m_conexion_abierta = false;
    m_incompleta = -1;
}

void tResultadoPaginado::Acabar_Lectura() {
    // The connection forgot this result as it called: whatever happens, it is not part-read
    // any more when this returns.
    try {
        Completar();
    } catch (const std::exception& e) {
        // The write must go on: the page is dropped and read again, with the error, when asked.
        qCWarning(lcBd) << "reading the rest of a page before a write failed:" << e.what();
        if (m_incompleta >= 0) {
            m_paginas.erase(m_incompleta);
            m_uso.remove(m_incompleta);
        }
        m_lector.reset();
        m_pos_lector = -1;
    }
    m_incompleta = -1;
}

void tResultadoPaginado::Completar(qint64 K) {
    if (m_incompleta < 0) return;
    const qint64 p = m_incompleta;
    auto it = m_paginas.find(p);
    if (it == m_paginas.end() || !m_lector) {
        Marcar_Incompleta(-1);
        return;
    }
    std::vector<tFila>& filas = it->second;
    tFila f;
    while (qint64(filas.size()) <= K && int(filas.size()) < kFilasPagina) {
        if (!m_lector->Siguiente(f)) {
            m_lector.reset();
            m_total = p * kFilasPagina + qint64(filas.size());
            Marcar_Incompleta(-1);
            return;
        }
        filas.push_back(std::move(f));
        ++m_pos_lector;
    }
    if (int(filas.size()) == kFilasPagina) Marcar_Incompleta(-1);
}

void tResultadoPaginado::Abrir(qint64 Desde) {
    // SQLite: the first page of rows the engine must sort first (an order no index serves, a
    // sorted lookup column) is asked with a bound, so it is found by keeping the first rows only
    // (the engine's top-N sort) rather than by sorting every row for a page that may be left at
    // once. Unless aggregates are to be counted with the rows (their count's statement reads
    // every row anyway), the bound lies a few pages on: the rows after the page, stepped over,
    // tell the result's size when it ends before the bound. (A top-N sort keeps more rows for a
    // higher bound: a result of a few hundred long rows took a millisecond more to sort.) Any
    // other statement streams: the second page goes on from where the first ended.
    const bool servidor = m_conexion.Motor() == tMotor::Postgres;
    const bool acotada = !servidor && Desde == 0 && Ordena_En_Temporal() && !Dialecto::Tiene_Limit(m_sql_lectura);
    const int tope = m_agregados_pedidos.isEmpty() ? kFilasAcotadas : kFilasPagina;
    m_lector = m_conexion.Abrir_Lector(acotada ? m_sql_lectura + QStringLiteral(" LIMIT %1").arg(tope) : m_sql_lectura,
                                       m_parametros, Desde, servidor ? m_tramo : -1);
    m_pos_lector = Desde;
    m_fin_ventana = servidor ? Desde + m_tramo : (acotada ? Desde + tope : -1);
    if (m_columnas.empty()) m_columnas = m_lector->Columnas();
}

bool tResultadoPaginado::Ordena_En_Temporal() {
    if (!m_ordena_en_temporal) m_ordena_en_temporal = Ordena_En_Temporal_Sqlite(m_conexion, m_sql_lectura);
    return *m_ordena_en_temporal;
}

void tResultadoPaginado::Reiniciar() {
    if (m_conexion.Motor() == tMotor::Sqlite && m_generacion_lectura != m_conexion.Generacion()) Formar_Lectura();
    m_paginas.clear();
    m_uso.clear();
    Marcar_Incompleta(-1);
    m_lector.reset();
    m_pos_lector = -1;
    m_total.reset();
    m_cambiadas.clear();
    m_borradas.clear();
    m_anadidas.clear();
    m_generacion = m_conexion.Generacion();
}

void tResultadoPaginado::Guardar_Pagina(qint64 P, std::vector<tFila>&& Filas) {
    if (P == m_incompleta) Marcar_Incompleta(-1);
    if (m_paginas.find(P) != m_paginas.end()) {
        m_uso.remove(P);
    } else if (int(m_paginas.size()) >= kPaginasCache) {
        if (m_uso.back() == m_incompleta) Marcar_Incompleta(-1);  // the statement reads on from where it stands
        m_paginas.erase(m_uso.back());
        m_uso.pop_back();
    }
    m_uso.push_front(P);
    m_paginas[P] = std::move(Filas);
}

bool tResultadoPaginado::Orden_Por_Indice() {
    // Read in another form, the statement's own order is a sort.
    return m_conexion.Motor() == tMotor::Sqlite && m_sql_lectura == m_sql && !Dialecto::Tiene_Limit(m_sql) &&
           !Ordena_En_Temporal();
}

void tResultadoPaginado::Tomar_Filas(qint64 Total, qint64 Desde, std::vector<tFila>&& Filas) {
    if (Desfasado()) {
        qCDebug(lcBd) << "Database written since the rows were read: taking the rows read anew around row" << Desde;
        Reiniciar();
    }
    if (Total >= 0) m_total = Total;
    if (Desde < 0 || Desde % kFilasPagina != 0) return;
    for (size_t i = 0; i < Filas.size(); i += kFilasPagina) {
        const size_t fin = std::min(Filas.size(), i + kFilasPagina);
        // A short page stands for the end of the result only.
        if (fin - i < size_t(kFilasPagina) && (!m_total || Desde + qint64(fin) != *m_total)) break;
        Guardar_Pagina((Desde + qint64(i)) / kFilasPagina,
                       std::vector<tFila>(std::make_move_iterator(Filas.begin() + qint64(i)),
                                          std::make_move_iterator(Filas.begin() + qint64(fin))));
    }
}

bool tResultadoPaginado::Todo_En_Memoria() const {
    if (!m_total) return false;
    for (qint64 p = 0; p * kFilasPagina < *m_total; ++p)
        if (m_paginas.find(p) == m_paginas.end()) return false;
    return true;
}

bool tResultadoPaginado::En_Memoria(qint64 I) const {
    if (I < 0) return false;
    auto cruda_en_memoria = [this](qint64 R) { return m_paginas.find(R / kFilasPagina) != m_paginas.end(); };
    qint64 j = 0;
    for (; j < qint64(m_anadidas.size()) && m_anadidas[size_t(j)].Antes != kAlFinal; ++j) {
        const qint64 pos = Visibles_Antes(m_anadidas[size_t(j)].Antes) + j;
        if (I == pos) return true;
        if (I < pos) return cruda_en_memoria(Cruda(I - j));
    }
    return cruda_en_memoria(Cruda(I - j));
}

qint64 tResultadoPaginado::Buscar_En_Memoria(const std::function<bool(const tFila&)>& Es) {
    qint64 mejor = -1;
    auto tomar = [&mejor](qint64 I) {
        if (mejor < 0 || I < mejor) mejor = I;
    };
    // Added rows stand before the engine row they are anchored to (see Ubicar).
    qint64 al_final = 0;
    for (size_t j = 0; j < m_anadidas.size(); ++j) {
        const tAnadida& a = m_anadidas[j];
        if (a.Antes == kAlFinal) {
            ++al_final;
            continue;
        }
        if (Es(a.Fila)) tomar(Visibles_Antes(a.Antes) + qint64(j));
    }
    for (const auto& [p, filas] : m_paginas) {
        for (size_t k = 0; k < filas.size(); ++k) {
            const qint64 r = p * kFilasPagina + qint64(k);
            if (mejor >= 0 && Visibles_Antes(r) >= mejor) break;  // no earlier row further on this page
            if (std::binary_search(m_borradas.begin(), m_borradas.end(), r)) continue;
            auto c = m_cambiadas.find(r);
            if (!Es(c != m_cambiadas.end() ? c->second : filas[k])) continue;
            qint64 antes = 0;
            for (const tAnadida& a : m_anadidas)
                if (a.Antes != kAlFinal && a.Antes <= r) ++antes;
            tomar(Visibles_Antes(r) + antes);
            break;
        }
    }
    if (mejor >= 0 || al_final == 0) return mejor;
    // Rows added at the end come after every engine row still shown.
    for (size_t j = m_anadidas.size() - size_t(al_final); j < m_anadidas.size(); ++j)
        if (Es(m_anadidas[j].Fila)) return Cuenta() - qint64(m_anadidas.size() - j);
    return -1;
}

const std::vector<tFila>* tResultadoPaginado::Pagina(qint64 P, qint64 K) {
    auto it = m_paginas.find(P);
    if (it != m_paginas.end()) {
        // Rows are mostly read one after another from the same page: no reordering then.
        if (m_uso.front() != P) {
            m_uso.remove(P);
            m_uso.push_front(P);
        }
        // No write came since it was read part-way (a write has it read to its end first).
        if (P == m_incompleta && K >= qint64(it->second.size())) Completar(K);
        return &it->second;
    }
    // The running statement goes elsewhere: the page it was filling is read to its end first.
    Completar();
    if (m_generacion != m_conexion.Generacion()) {
        qCDebug(lcBd) << "Database written since the rows were read: reading them again";
        Reiniciar();
    }
    const qint64 desde = P * kFilasPagina;
    if (m_total && desde >= *m_total && P > 0) return nullptr;
    const bool servidor = m_conexion.Motor() == tMotor::Postgres;
    // Opened at this page's first row (an OFFSET): a result that ends before it gives no row,
    // which tells only that the rows end somewhere above, not where.
    bool salto = false;
    if (!servidor && P > 0 && (!m_lector || m_fin_ventana >= 0 || desde < m_pos_lector) && Ordena_En_Temporal()) {
        // A jump into rows SQLite must sort first: the sort of the whole result is the cost,
        // whatever the row, so it is read from the start and stepped on (an OFFSET would make
        // the engine sort into a b-tree row by row, several times slower), and the first page,
        // which comes on the way, is kept.
        m_lector.reset();
        m_tramo = kFilasPagina;
        m_lector = m_conexion.Abrir_Lector(m_sql_lectura, m_parametros, 0, -1);
        m_pos_lector = 0;
        m_fin_ventana = -1;
        if (m_paginas.find(0) == m_paginas.end() && !Pagina(0)) return nullptr;
        if (m_total && desde >= *m_total) return nullptr;
        if (!m_lector) return nullptr;
    }
    if (m_lector && !servidor && m_fin_ventana < 0 && desde > m_pos_lector &&
        (desde - m_pos_lector <= kPaginasPaso * kFilasPagina || Ordena_En_Temporal())) {
        // A little further down the running statement, or anywhere down a sorted one: stepping
        // on costs no more than the engine's own skipping from a new one, and a sorted result
        // is not sorted again. Far down an index's order an OFFSET is cheaper: the engine skips
        // rows there without reading them from the table.
        m_pos_lector += Saltar_Filas_Sqlite(*m_lector, desde - m_pos_lector);
        if (m_pos_lector < desde) {
            m_lector.reset();
            m_total = m_pos_lector;
            return nullptr;
        }
    } else if (!m_lector || m_pos_lector != desde) {
        m_tramo = kFilasPagina;  // a jump: a short window again
        Abrir(desde);
        salto = desde > 0;
    }
    std::vector<tFila> filas;
    filas.reserve(kFilasPagina);
    tFila f;
    bool fin = false;
    // A statement SQLite streams stops at the row asked for; the page goes on from there later.
    const bool por_partes = !servidor && m_fin_ventana < 0;
    while (int(filas.size()) < kFilasPagina && (!por_partes || qint64(filas.size()) <= K)) {
        if (m_lector->Siguiente(f)) {
            filas.push_back(std::move(f));
            ++m_pos_lector;
            continue;
        }
        if (m_fin_ventana >= 0 && m_pos_lector == m_fin_ventana) {
            // The server's window is used up, not the result: the next one is twice as long.
            m_tramo = std::min<qint64>(m_tramo * 2, 6400);
            Abrir(m_pos_lector);
            continue;
        }
        fin = true;
        break;
    }
    if (fin) {
        m_lector.reset();
        if (!(salto && filas.empty())) m_total = desde + qint64(filas.size());
    } else if (servidor && m_pos_lector == m_fin_ventana) {
        m_tramo = std::min<qint64>(m_tramo * 2, 6400);
        Abrir(m_pos_lector);
    } else if (!servidor && m_fin_ventana >= 0) {
        // SQLite's bounded first page: the engine has sorted every row of the result already,
        // and stepping over the rest up to the bound (no value read) tells how many there are
        // when they end before it: a small result needs no second statement to count it. Not
        // where aggregates are asked for: the count's own statement works them out in its pass,
        // which would otherwise be a statement of their own. The statement for the rest sorts
        // every row as it starts, so it is opened only when a later page is asked for, never
        // ahead; this one lets the file go now, as a page read whole.
        if (m_agregados_pedidos.isEmpty()) {
            const qint64 resto = m_fin_ventana - m_pos_lector;
            const qint64 saltadas = Saltar_Filas_Sqlite(*m_lector, resto);
            if (saltadas >= 0 && saltadas < resto) m_total = m_pos_lector + saltadas;
        }
        m_lector.reset();
    }
    if (filas.empty() && P > 0) return nullptr;
    const bool incompleta = !fin && m_lector && m_fin_ventana < 0 && int(filas.size()) < kFilasPagina;
    Guardar_Pagina(P, std::move(filas));
    if (incompleta) Marcar_Incompleta(P);
    return &m_paginas[P];
}

qint64 tResultadoPaginado::Total_Crudo() {
    // The end may lie on the page the statement is filling: no count then.
    if (!m_total) Completar();
    if (!m_total) {
        if (m_generacion != m_conexion.Generacion()) Reiniciar();
        // Counted by the engine, without reading the rows and without sorting them: in the form
        // they are read with where that form gathers them all for its order anyway (the same
        // rows, for less of the engine's work); a form read in its order serves the first rows,
        // not a count of them all.
        const QString& lectura = Sql_Lectura();
        const QString base = Dialecto::Sin_Orden(lectura != m_sql && Ordena_En_Temporal() ? lectura : m_sql);
        const QString cuenta = QStringLiteral("SELECT count(*) FROM (%1) AS cuenta").arg(base);
        const QString con_agregados =
            QStringLiteral("SELECT count(*), %1 FROM (%2) AS cuenta").arg(m_agregados_pedidos.join(QStringLiteral(", ")), base);
        if (!m_agregados_pedidos.isEmpty() && Cuenta_Admite_Agregados(m_conexion, cuenta, con_agregados, m_parametros)) {
            try {
                const std::vector<tFila> f = m_conexion.Consultar(con_agregados, m_parametros);
                if (f.size() == 1 && f[0].size() == size_t(m_agregados_pedidos.size()) + 1) {
                    m_total = f[0][0].toLongLong();
                    Tomar_Agregados(QVariantList(f[0].begin() + 1, f[0].end()));
                    return *m_total;
                }
            } catch (const tExcepcionBd& e) {
                qCDebug(lcBd) << "the aggregates could not be counted with the rows, counting these alone:" << e.what();
            }
        }
        // Counted alone: in a registered form where there is one.
        const QString forma = Forma(Formas().Cuenta, m_conexion, base);
        m_total = m_conexion.Valor(forma.isEmpty() ? cuenta : forma, m_parametros).toLongLong();
    }
    return *m_total;
}

void tResultadoPaginado::Pedir_Agregados(const QStringList& Expresiones) { m_agregados_pedidos = Expresiones; }

void tResultadoPaginado::Tomar_Agregados(const QVariantList& Valores) {
    if (Valores.size() != m_agregados_pedidos.size()) return;
    m_agregados_de = m_agregados_pedidos;
    m_agregados = Valores;
    m_generacion_agregados = m_conexion.Generacion();
}

std::optional<QVariantList> tResultadoPaginado::Agregados(const QStringList& Expresiones) const {
    // Rows patched here are no longer the rows counted, though nothing was written through this
    // connection (a post elsewhere carried into the list).
    if (m_agregados_de.isEmpty() || m_agregados_de != Expresiones || m_generacion_agregados != m_conexion.Generacion() ||
        Con_Parches())
        return std::nullopt;
    return m_agregados;
}

qint64 tResultadoPaginado::Cruda(qint64 I) const {
    qint64 r = I;
    for (qint64 b : m_borradas) {
        if (b <= r) ++r;
        else break;
    }
    return r;
}

bool tResultadoPaginado::Fila_Cruda(qint64 R, tFila& Salida) {
    const qint64 k = R % kFilasPagina;
    const std::vector<tFila>* p = Pagina(R / kFilasPagina, k);
    if (!p) return false;
    if (k >= qint64(p->size())) return false;
    Salida = (*p)[size_t(k)];
    return true;
}

qint64 tResultadoPaginado::Visibles_Antes(qint64 R) const {
    return R - qint64(std::lower_bound(m_borradas.begin(), m_borradas.end(), R) - m_borradas.begin());
}

tResultadoPaginado::tUbicacion tResultadoPaginado::Ubicar(qint64 I) {
    // The rows added before engine rows, in order; those at the end come after every engine row.
    qint64 j = 0;
    for (; j < qint64(m_anadidas.size()) && m_anadidas[size_t(j)].Antes != kAlFinal; ++j) {
        const qint64 pos = Visibles_Antes(m_anadidas[size_t(j)].Antes) + j;
        if (I == pos) return {true, j};
        if (I < pos) return {false, Cruda(I - j)};
    }
    const qint64 r = Cruda(I - j);
    // Whether the engine has that row, asked of its page without copying the row: the caller
    // copies it once when it wants it.
    const qint64 k = r % kFilasPagina;
    const std::vector<tFila>* p = Pagina(r / kFilasPagina, k);
    if (p && k < qint64(p->size())) return {false, r};
    // Past the engine's rows (whose count is known now): the rows added at the end.
    const qint64 a = j + (I - j - (Total_Crudo() - qint64(m_borradas.size())));
    return {true, a};
}

bool tResultadoPaginado::Fila(qint64 I, tFila& Salida) {
    if (I < 0) return false;
    const tUbicacion u = Ubicar(I);
    if (u.Anadida) {
        if (u.Indice < 0 || u.Indice >= qint64(m_anadidas.size())) return false;
        Salida = m_anadidas[size_t(u.Indice)].Fila;
        return true;
    }
    if (!Fila_Cruda(u.Indice, Salida)) return false;
    auto c = m_cambiadas.find(u.Indice);
    if (c != m_cambiadas.end()) Salida = c->second;
    return true;
}

qint64 tResultadoPaginado::Cuenta() { return Total_Crudo() - qint64(m_borradas.size()) + qint64(m_anadidas.size()); }

void tResultadoPaginado::Reemplazar(qint64 I, const tFila& Fila) {
    const tUbicacion u = Ubicar(I);
    if (u.Anadida) m_anadidas.at(size_t(u.Indice)).Fila = Fila;
    else m_cambiadas[u.Indice] = Fila;
}

qint64 tResultadoPaginado::Anadir(const tFila& Fila) {
    m_anadidas.push_back({kAlFinal, Fila});
    return Cuenta() - 1;
}

qint64 tResultadoPaginado::Insertar(qint64 I, const tFila& Fila) {
    tFila f;
    if (I < 0 || !this->Fila(I, f)) return Anadir(Fila);
    const tUbicacion u = Ubicar(I);
    if (u.Anadida) {
        // Just before the added row now at I, anchored where it is.
        m_anadidas.insert(m_anadidas.begin() + u.Indice, {m_anadidas[size_t(u.Indice)].Antes, Fila});
    } else {
        // After the rows already added before that engine row, so it lands right before it.
        auto it = std::upper_bound(m_anadidas.begin(), m_anadidas.end(), u.Indice,
                                   [](qint64 r, const tAnadida& a) { return r < a.Antes; });
        m_anadidas.insert(it, {u.Indice, Fila});
    }
    return I;
}

void tResultadoPaginado::Borrar(qint64 I) {
    const tUbicacion u = Ubicar(I);
    if (u.Anadida) {
        m_anadidas.erase(m_anadidas.begin() + u.Indice);
        return;
    }
    m_cambiadas.erase(u.Indice);
    m_borradas.insert(std::upper_bound(m_borradas.begin(), m_borradas.end(), u.Indice), u.Indice);
}
