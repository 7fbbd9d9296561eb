// A field of a dataset: typed and sized, with null, label and visibility; a data field holds a
// column of the result, a lookup field shows a value of another dataset found by a key field
// (cached), a calculated field is filled by the dataset's OnCalcFields.
#pragma once
#include "platform/db/TiposCampo.h"

#include <QDateTime>
#include <QHash>
#include <functional>

class tDataset;

enum class tClaseCampo { fkData, fkLookup, fkCalculated };

class tCampo {
   public:
    tCampo(tDataset& Dataset, const QString& Nombre, tTipoCampo Tipo, int Tamano, tClaseCampo Clase);

    QString FieldName;
    tTipoCampo DataType;
    int Size;  // characters of a string field
    tClaseCampo FieldKind;
    QString DisplayLabel;
    QString DisplayFormat;
    bool Visible = true;
    // How controls and columns bound to it place its text by default: numbers to the right.
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool ReadOnly = false;
    // A value is needed: entry checks refuse an empty text for it.
    bool Required = false;
    // Lookup fields: KeyFields of this dataset -> LookupKeyFields of LookupDataSet -> LookupResultField.
    QString KeyFields;
    tDataset* LookupDataSet = nullptr;
    QString LookupKeyFields;
    QString LookupResultField;
    std::function<void(tCampo&)> OnChange;

    tDataset& DataSet() const { return m_dataset; }
    QVariant Value() const;
    // Needs the dataset in edit or insert state; a text longer than the field is cut to its size.
    void SetValue(const QVariant& Valor);
    void Clear() { SetValue(QVariant()); }
    bool IsNull() const;
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    bool Calculado() const { return FieldKind != tClaseCampo::fkData; }
    // Declared before opening (lookup and calculated fields); such fields survive Close.
    bool Persistente() const { return m_persistente; }

   private:
    friend class tDataset;
    tDataset& m_dataset;
    int m_indice = -1;  // place in the record buffer
    bool m_persistente = false;
    // Lookup cache, emptied when the lookup dataset changes.
    QHash<QString, QVariant> m_cache;
    quint64 m_version_cache = 0;
    // A lookup field's key field, as found for KeyFields among the dataset's fields of the
    // generation m_generacion_clave: the record's lookups ask for it at every row.
    tCampo* m_clave = nullptr;
    QString m_nombre_clave;
    quint64 m_generacion_clave = 0;
};
