#include "platform/db/Campo.h"

#include "platform/db/Dataset.h"

#include <utility>

tCampo::tCampo(tDataset& Dataset, const QString& Nombre, tTipoCampo Tipo, int Tamano, tClaseCampo Clase)
    : FieldName(Nombre), DataType(Tipo), Size(Tamano), FieldKind(Clase), DisplayLabel(Nombre), m_dataset(Dataset) {
    switch (Tipo) {
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
        case tTipoCampo::AutoInc:
        case tTipoCampo::Float:
        case tTipoCampo::Currency:
            Alignment = Qt::AlignRight;
            break;
        default:
            break;
    }
}

QVariant tCampo::Value() const {
    if (m_indice < 0 || size_t(m_indice) >= m_dataset.m_registro.size()) return QVariant();
    return std::as_const(m_dataset.m_registro)[size_t(m_indice)];  // read, not a change: shared values stay shared
}

void tCampo::SetValue(const QVariant& Valor) {
    QVariant v = Valor;
    // The engine cut a text to its field's size.
    if (DataType == tTipoCampo::String && Size > 0 && !v.isNull() && v.toString().size() > Size)
        v = v.toString().left(Size);
    if (Calculado() && m_dataset.m_calculando) {
        m_dataset.m_registro[size_t(m_indice)] = v;
        return;
    }
    if (m_dataset.m_estado != dsEdit && m_dataset.m_estado != dsInsert)
        throw m_dataset.Error(QStringLiteral("Dataset not in edit or insert mode (field \"%1\")").arg(FieldName));
    if (ReadOnly || Calculado())
        throw m_dataset.Error(QStringLiteral("Field \"%1\" cannot be modified").arg(FieldName));
    m_dataset.m_registro[size_t(m_indice)] = v;
    m_dataset.m_modificado = true;
    m_dataset.Calcular();
    if (OnChange) OnChange(*this);
    m_dataset.Avisar_Registro(this);
    // A lookup shown from this key changed with it: the controls that show it follow too.
    for (const auto& c : m_dataset.m_campos)
        if (c.get() != this && c->FieldKind == tClaseCampo::fkLookup &&
            c->KeyFields.compare(FieldName, Qt::CaseInsensitive) == 0)
            m_dataset.Avisar_Registro(c.get());
}

// The value in the record buffer itself, not a copy: a list reads a field of every row it
// shows, and the copy would be made and dropped each time. Null for a field with no place.
static const QVariant& Valor_En_Registro(const tFila& Registro, int Indice) {
    static const QVariant nulo;
    return Indice < 0 || size_t(Indice) >= Registro.size() ? nulo : Registro[size_t(Indice)];
}

bool tCampo::IsNull() const { return Valor_En_Registro(m_dataset.Valores_Registro(), m_indice).isNull(); }
QString tCampo::AsString() const { return Valor_En_Registro(m_dataset.Valores_Registro(), m_indice).toString(); }
qint64 tCampo::AsInteger() const { return Valor_En_Registro(m_dataset.Valores_Registro(), m_indice).toLongLong(); }
double tCampo::AsFloat() const { return Valor_En_Registro(m_dataset.Valores_Registro(), m_indice).toDouble(); }
bool tCampo::AsBoolean() const { return Valor_En_Registro(m_dataset.Valores_Registro(), m_indice).toBool(); }
QDate tCampo::AsDate() const {
    const QVariant v = Value();
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QDateTime tCampo::AsDateTime() const {
    const QVariant v = Value();
    return v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}
