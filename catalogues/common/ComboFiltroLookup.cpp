// The filter bar's lookup combo.
#include "catalogues/common/ComboFiltroLookup.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "base/UtilTexto.h"

#include <QCollator>
#include <algorithm>
#include <vector>

tComboFiltroLookup::tComboFiltroLookup(QWidget* Padre) : QComboBox(Padre) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(18);
    setMaxVisibleItems(20);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int I) {
        m_clave = I >= 0 ? itemData(I).toLongLong() : -1;
    });
}

void tComboFiltroLookup::SetListSource(tFuenteDatos* Lista) {
    if (m_lista) disconnect(m_lista, nullptr, this, nullptr);
    m_lista = Lista;
    m_sucia = true;
    // Read again when next needed: a name added or renamed elsewhere shows in the list.
    if (m_lista) {
        connect(m_lista, &tFuenteDatos::DatosCambiados, this, [this] { m_sucia = true; });
        connect(m_lista, &tFuenteDatos::RegistroCambiado, this, [this] { m_sucia = true; });
    }
    Cargar();
}

qint64 tComboFiltroLookup::KeyValue() const { return m_clave; }

void tComboFiltroLookup::SetKeyValue(qint64 Clave) {
    if (m_sucia) Cargar();
    m_clave = Clave < 0 ? -1 : Clave;
    int i = m_clave < 0 ? -1 : findData(m_clave);
    // A key no longer in the list shows nothing, and filters on nothing.
    if (i < 0) m_clave = -1;
    setCurrentIndex(i);
}

void tComboFiltroLookup::Cargar() {
    m_sucia = false;
    tDataset* d = m_lista ? m_lista->DataSet() : nullptr;
    std::vector<std::pair<QString, qint64>> filas;
    if (d) {
        bool desactivados = false;
        try {
            if (!d->Active()) d->Open();
            // Read without moving the list's cursor under the windows that show it.
            const QVariant marca = d->FieldByName(QStringLiteral("Id")).Value();
            d->DisableControls();
            desactivados = true;
            for (d->First(); !d->Eof(); d->Next()) {
                const tCampo& id = d->FieldByName(QStringLiteral("Id"));
                if (!id.IsNull()) filas.emplace_back(d->FieldByName(QStringLiteral("sNombre")).AsString(), id.AsInteger());
            }
            if (marca.isValid() && !marca.isNull()) d->Locate(QStringLiteral("Id"), {marca});
            d->EnableControls();
        } catch (...) {
            if (desactivados) d->EnableControls();
            filas.clear();
        }
    }
    QCollator orden;
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(filas.begin(), filas.end(),
                     [&orden](const auto& A, const auto& B) { return orden.compare(A.first, B.first) < 0; });
    const QSignalBlocker bloqueo(this);
    clear();
    for (const auto& [texto, clave] : filas) addItem(texto, clave);
    setCurrentIndex(m_clave < 0 ? -1 : findData(m_clave));
}

void tComboFiltroLookup::showPopup() {
    if (m_sucia) Cargar();
    QComboBox::showPopup();
}
