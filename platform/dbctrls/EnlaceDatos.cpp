// The link between a data-aware control and its field.
#include "platform/dbctrls/EnlaceDatos.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"

#include <QEvent>
#include <QWidget>

tEnlaceDatos::tEnlaceDatos(QWidget* Control) : QObject(Control) {
    // Automatic editing may have been switched since the state last changed: entering the
    // control settles whether it may be edited.
    Control->installEventFilter(this);
}

bool tEnlaceDatos::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::FocusIn) Q_EMIT EstadoCambiado();
    if (Evento->type() == QEvent::Show && m_pendiente) {
        m_pendiente = false;
        Q_EMIT Cargar();
    }
    return QObject::eventFilter(Objeto, Evento);
}

void tEnlaceDatos::SetDataSource(tFuenteDatos* Fuente) {
    if (m_fuente) disconnect(m_fuente, nullptr, this, nullptr);
    m_fuente = Fuente;
    if (Fuente) {
        connect(Fuente, &tFuenteDatos::Desplazado, this, &tEnlaceDatos::Avisar_Cargar);
        connect(Fuente, &tFuenteDatos::DatosCambiados, this, &tEnlaceDatos::Avisar_Cargar);
        connect(Fuente, &tFuenteDatos::EstadoCambiado, this, [this] {
            Avisar_Cargar();
            Q_EMIT EstadoCambiado();
        });
        connect(Fuente, &tFuenteDatos::RegistroCambiado, this, [this](tCampo* C) {
            if (!C || C == Field()) Avisar_Cargar();
        });
        connect(Fuente, &QObject::destroyed, this, [this] {
            Q_EMIT Cargar();
            Q_EMIT EstadoCambiado();
        });
    }
    Q_EMIT Cargar();
    Q_EMIT EstadoCambiado();
}

void tEnlaceDatos::SetDataField(const QString& Campo) {
    m_campo = Campo;
    Q_EMIT Cargar();
    Q_EMIT EstadoCambiado();
}

tDataset* tEnlaceDatos::DataSet() const { return m_fuente ? m_fuente->DataSet() : nullptr; }

tCampo* tEnlaceDatos::Field() const {
    tDataset* d = DataSet();
    if (!d || !d->Active() || m_campo.isEmpty()) return nullptr;
    return d->FindField(m_campo);
}

void tEnlaceDatos::SetReadOnly(bool Solo_Lectura) {
    m_solo_lectura = Solo_Lectura;
    Q_EMIT EstadoCambiado();
}

bool tEnlaceDatos::Editando() const {
    tDataset* d = DataSet();
    return d && (d->State() == dsEdit || d->State() == dsInsert);
}

bool tEnlaceDatos::Editable() const {
    tCampo* c = Field();
    if (!c || m_solo_lectura || c->ReadOnly || c->FieldKind != tClaseCampo::fkData) return false;
    tDataset* d = DataSet();
    if (!d->CanModify()) return false;
    return Editando() || m_fuente->AutoEdit;
}

bool tEnlaceDatos::Escribir(const QVariant& Valor) {
    if (!Editable()) return false;
    tCampo* c = Field();
    tDataset* d = DataSet();
    // A value equal to the field's changes nothing: no edit is started for it.
    if (!Editando() && c->IsNull() == !Valor.isValid() && (c->IsNull() || c->Value() == Valor)) return true;
    // From here the dataset's notices are the control's own doing: it keeps what the user typed.
    m_escribiendo = true;
    try {
        if (!Editando()) {
            d->Edit();
            c = Field();
        }
        if (c) c->SetValue(Valor);
    } catch (...) {
        m_escribiendo = false;
        throw;
    }
    m_escribiendo = false;
    if (!c) return false;
    return true;
}

void tEnlaceDatos::Avisar_Cargar() {
    // The control's own write coming back would move its cursor while the user types.
    if (m_escribiendo) return;
    if (m_solo_visible)
        if (const auto* w = qobject_cast<const QWidget*>(parent()); w && !w->isVisible()) {
            m_pendiente = true;
            return;
        }
    m_pendiente = false;
    Q_EMIT Cargar();
}
