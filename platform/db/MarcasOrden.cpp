#include "platform/db/MarcasOrden.h"

#include "platform/db/ConexionSqlite.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/LogBd.h"

#include <algorithm>

void tMarcasOrden::Fijar_Cada(qint64 Cada) {
    m_cada = std::max<qint64>(2, Cada);
    Olvidar();
}

void tMarcasOrden::Olvidar() {
    m_marcas.clear();
    m_total = -1;
    m_sql.clear();
    m_parametros.clear();
}

bool tMarcasOrden::Vigentes(tConexion& C, const QString& Sql, const QVariantList& Parametros) {
    if (!Tomadas() || m_generacion != C.Generacion() || m_sql != Sql || m_parametros != Parametros) return false;
    try {
        // Another connection (or process) that wrote since leaves the generation alone.
        if (C.Valor(QStringLiteral("PRAGMA data_version")).toLongLong() == m_version_datos) return true;
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "the file's data version could not be read:" << e.what();
    }
    Olvidar();
    return false;
}

bool tMarcasOrden::Tomar(tConexion& C, const QString& Sql, const QVariantList& Parametros, const QString& Sql_Orden,
                         const std::vector<size_t>& Columnas, size_t Ancho, tAntes Antes) {
    Olvidar();
    if (C.Motor() != tMotor::Sqlite || !Antes) return false;
    std::vector<tMarca> marcas;
    qint64 n = 0;  // rows passed
    try {
        // A pass that sorts would cost far more than the counts it saves.
        if (Ordena_En_Temporal_Sqlite(C, Sql_Orden)) return false;
        const qint64 version = C.Valor(QStringLiteral("PRAGMA data_version")).toLongLong();
        const quint64 generacion = C.Generacion();
        auto lector = C.Abrir_Lector(Sql_Orden, Parametros, 0, -1);
        auto completa = [&](const tFila& F) {
            tFila r(Ancho);
            for (size_t j = 0; j < Columnas.size() && j < F.size(); ++j) r[Columnas[j]] = F[j];
            return r;
        };
        tFila f, previa;
        bool con_previa = false;
        while (lector->Siguiente(f)) {
            if (f.size() != Columnas.size()) return false;
            tFila fila = completa(f);
            // The engine and our comparison must agree on the order, or no count kept is right.
            if (con_previa && Antes(fila, previa)) {
                qCDebug(lcBd) << "the engine's order differs from ours: no marks kept";
                return false;
            }
            if (con_previa && !Antes(previa, fila)) {
                // Sorts like the row before: a mark stands at the first of such a run, where the
                // rows passed are exactly those before it.
                previa = std::move(fila);
                ++n;
                continue;
            }
            marcas.push_back({std::move(fila), n});
            ++n;
            const qint64 saltar = m_cada - 2;
            const qint64 saltadas = Saltar_Filas_Sqlite(*lector, saltar);
            if (saltadas < 0) return false;
            n += saltadas;
            if (saltadas < saltar || !lector->Siguiente(f)) break;
            if (f.size() != Columnas.size()) return false;
            previa = completa(f);
            con_previa = true;
            ++n;
        }
        if (C.Generacion() != generacion) return false;
        m_generacion = generacion;
        m_version_datos = version;
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "marks of the order could not be taken:" << e.what();
        return false;
    }
    m_marcas = std::move(marcas);
    m_total = n;
    m_sql = Sql;
    m_parametros = Parametros;
    m_antes = std::move(Antes);
    return true;
}

int tMarcasOrden::Anterior(const tFila& Fila) const {
    const auto it = std::partition_point(m_marcas.begin(), m_marcas.end(),
                                         [&](const tMarca& M) { return m_antes(M.Fila, Fila); });
    return int(it - m_marcas.begin()) - 1;
}

qint64 tMarcasOrden::Tramo(int I) const {
    const size_t i = size_t(I);
    return (i + 1 < m_marcas.size() ? m_marcas[i + 1].Antes : m_total) - m_marcas[i].Antes;
}

void tMarcasOrden::Seguir(const tFila& Fila, int Delta, quint64 Antes, quint64 Despues) {
    if (!Tomadas()) return;
    // Without a mark (an empty result) a row added would have none before it to count from.
    if (m_generacion != Antes || m_marcas.empty()) {
        Olvidar();
        return;
    }
    // Only marks after the row move: a mark counts the rows strictly before it, and a row that
    // sorts like it is not one of them.
    for (tMarca& m : m_marcas)
        if (m_antes(Fila, m.Fila)) m.Antes += Delta;
    m_total += Delta;
    m_generacion = Despues;
}

void tMarcasOrden::Seguir_Sin_Cambio(quint64 Antes, quint64 Despues) {
    if (!Tomadas()) return;
    if (m_generacion != Antes) {
        Olvidar();
        return;
    }
    m_generacion = Despues;
}
