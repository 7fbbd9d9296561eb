// The filter bar's lookup combo.
#include "catalogues/common/ComboFiltroLookup.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"

#include <QCollator>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

tComboFiltroLookup::tComboFiltroLookup(QWidget* Padre) : QComboBox(Padre) {
    setEditable(false);
    setMinimumContentsLength(18);
    setMaxVisibleItems(20);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int I) {
        m_clave = I >= 0 ? itemData(I).toLongLong() : -1;
    });
}

void tComboFiltroLookup::SetListSource(tFuenteDatos* Lista) {
    if (m_lista) disconnect(m_lista, nullptr, this, nullptr);
    m_lista = Lista;
    // Read again when next needed: a name added or renamed elsewhere shows in the list.
    if (m_lista) {
        connect(m_lista, &tFuenteDatos::DatosCambiados, this, [this] { m_sucia = true; });
        connect(m_lista, &tFuenteDatos::RegistroCambiado, this, [this] { m_sucia = true; });
    }
    Cargar();
}

// Sized by its least number of characters and room for a picture, whatever names it holds, as
// the combo's own policy for that sizes it (AdjustToMinimumContentsLengthWithIcon); the policy
// itself is not set: setting it makes the combo's drop-down list at once, and every window
// opening would pay for lists hardly ever dropped down.
QSize tComboFiltroLookup::Medida() const {
    const QFontMetrics& fm = fontMetrics();
    const QSize icono = iconSize();
    QSize s(minimumContentsLength() * fm.horizontalAdvance(QLatin1Char('X')) + icono.width() + 4,
            std::max(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    s.setHeight(std::max(s.height(), icono.height() + 2));
    QStyleOptionComboBox o;
    initStyleOption(&o);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &o, s, this);
}

QSize tComboFiltroLookup::sizeHint() const { return Medida(); }

QSize tComboFiltroLookup::minimumSizeHint() const { return Medida(); }

qint64 tComboFiltroLookup::KeyValue() const { return m_clave; }

void tComboFiltroLookup::SetKeyValue(qint64 Clave) {
    m_clave = Clave < 0 ? -1 : Clave;
    if (m_sucia) {
        Mostrar_Clave();
        return;
    }
    int i = m_clave < 0 ? -1 : findData(m_clave);
    // A key no longer in the list shows nothing, and filters on nothing.
    if (i < 0) m_clave = -1;
    setCurrentIndex(i);
}

void tComboFiltroLookup::Cargar() {
    m_sucia = true;
    Mostrar_Clave();
}

void tComboFiltroLookup::Mostrar_Clave() {
    QString nombre;
    tDataset* d = m_lista ? m_lista->DataSet() : nullptr;
    if (m_clave >= 0 && d) {
        try {
            QVariant v = d->Lookup_Ofrecido(QStringLiteral("Id"), m_clave, QStringLiteral("sNombre"));
            // A list that is no table is looked through: opened first (its first rows only).
            if (v.isNull() && !d->Active()) {
                d->Open();
                v = d->Lookup_Ofrecido(QStringLiteral("Id"), m_clave, QStringLiteral("sNombre"));
            }
            // A record without a name is still there.
            if (v.isNull() && d->Lookup_Ofrecido(QStringLiteral("Id"), m_clave, QStringLiteral("Id")).isNull())
                m_clave = -1;
            nombre = v.toString();
        } catch (...) {
            m_clave = -1;
        }
    } else {
        m_clave = -1;
    }
    const QSignalBlocker bloqueo(this);
    clear();
    if (m_clave >= 0) {
        addItem(nombre, m_clave);
        setCurrentIndex(0);
    } else {
        setCurrentIndex(-1);
    }
}

void tComboFiltroLookup::Asegurar_Lista() {
    if (m_sucia) Leer_Lista();
}

void tComboFiltroLookup::Leer_Lista() {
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
    // Opening and reading the list tell of changed data: that is this reading itself, so the
    // list counts as read only once it is done.
    m_sucia = false;
    const QSignalBlocker bloqueo(this);
    clear();
    for (const auto& [texto, clave] : filas) addItem(texto, clave);
    const int i = m_clave < 0 ? -1 : findData(m_clave);
    if (i < 0) m_clave = -1;
    setCurrentIndex(i);
}

void tComboFiltroLookup::showPopup() {
    Asegurar_Lista();
    QComboBox::showPopup();
}

void tComboFiltroLookup::keyPressEvent(QKeyEvent* E) {
    // Every key a closed combo answers moves through the list or searches it: the list first.
    if ((!E->text().isEmpty() && E->text().at(0).isPrint()) || E->key() == Qt::Key_Up || E->key() == Qt::Key_Down || E->key() == Qt::Key_PageUp ||
        E->key() == Qt::Key_PageDown || E->key() == Qt::Key_Home || E->key() == Qt::Key_End || E->key() == Qt::Key_F4)
        Asegurar_Lista();
    QComboBox::keyPressEvent(E);
}

void tComboFiltroLookup::wheelEvent(QWheelEvent* E) {
    Asegurar_Lista();
    QComboBox::wheelEvent(E);
}
