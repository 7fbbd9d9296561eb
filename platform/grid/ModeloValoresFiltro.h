// The values a column's filter offers, read once and shown through one list model: the filter
// drop-down and the custom filter dialog hold no item per value (a title column can offer tens
// of thousands), and their width comes from a sample of the texts rather than from measuring
// every one.
#pragma once
#include "platform/grid/ControladorDatos.h"

#include <QAbstractListModel>
#include <QStringList>
#include <memory>

class QFontMetrics;

// One reading of a column's values, shared by whoever shows it.
using tListaValoresFiltro = std::shared_ptr<const QVector<tValorListaFiltro>>;

class tModeloValoresFiltro : public QAbstractListModel {
   public:
    // Fijas: entries shown before the values (the drop-down's "(All)", "(Custom...)"...).
    tModeloValoresFiltro(tListaValoresFiltro Valores, QStringList Fijas, QObject* Padre);
    int rowCount(const QModelIndex& Padre = {}) const override;
    // Display and edit: the text; Qt::UserRole: the value (none for a fixed entry).
    QVariant data(const QModelIndex& I, int Rol) const override;

    int Fijas() const { return int(m_fijas.size()); }
    // The value entry of a row, or null for a fixed entry or a row outside the list.
    const tValorListaFiltro* Valor(int Fila) const;
    const tListaValoresFiltro& Valores() const { return m_valores; }
    // The widest text of the fixed entries, the first values and about 200 values spread over
    // the rest: what the list needs to show its texts, found without measuring every one.
    int Ancho_Texto(const QFontMetrics& Fm) const;

   private:
    tListaValoresFiltro m_valores;
    QStringList m_fijas;
};
