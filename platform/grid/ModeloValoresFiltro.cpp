// The shared list model of a column's filter values.
#include "platform/grid/ModeloValoresFiltro.h"

#include <QFontMetrics>
#include <algorithm>

// Serves the fixed entries and then the shared values as one flat list: a row below the fixed
// count reads m_fijas, and a later row has that count subtracted before it indexes m_valores. A
// null list becomes an empty one here, so the other methods dereference m_valores without a check.
tModeloValoresFiltro::tModeloValoresFiltro(tListaValoresFiltro Valores, QStringList Fijas, QObject* Padre)
    : QAbstractListModel(Padre),
      m_valores(Valores ? std::move(Valores) : std::make_shared<const QVector<tValorListaFiltro>>()),
      m_fijas(std::move(Fijas)) {}

int tModeloValoresFiltro::rowCount(const QModelIndex& Padre) const {
    return Padre.isValid() ? 0 : int(m_fijas.size() + m_valores->size());
}

QVariant tModeloValoresFiltro::data(const QModelIndex& I, int Rol) const {
    if (!I.isValid() || I.row() < 0 || I.row() >= rowCount()) return {};
    if (I.row() < m_fijas.size()) return Rol == Qt::DisplayRole || Rol == Qt::EditRole ? QVariant(m_fijas[I.row()]) : QVariant();
    const tValorListaFiltro& v = (*m_valores)[I.row() - m_fijas.size()];
    if (Rol == Qt::DisplayRole || Rol == Qt::EditRole) return v.Texto;
    if (Rol == Qt::UserRole) return v.Valor;
    return {};
}

const tValorListaFiltro* tModeloValoresFiltro::Valor(int Fila) const {
    const int i = Fila - int(m_fijas.size());
    return i >= 0 && i < m_valores->size() ? &(*m_valores)[i] : nullptr;
}

int tModeloValoresFiltro::Ancho_Texto(const QFontMetrics& Fm) const {
    int ancho = 0;
    for (const QString& t : m_fijas) ancho = std::max(ancho, Fm.horizontalAdvance(t));
    const int n = int(m_valores->size());
    const int paso = std::max(1, n / 200);
    // Rows 0 to 3 advance one at a time, then by paso: with 1000 values paso is 5, giving rows 0
    // to 4, 9, 14 and so on.
    for (int i = 0; i < n; i += (i < 4 ? 1 : paso)) ancho = std::max(ancho, Fm.horizontalAdvance((*m_valores)[i].Texto));
    return ancho;
}
