// The data-aware check box.
#include "platform/dbctrls/DBCheckBox.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

// Keeps the box and its field in step through tEnlaceDatos: Cargar shows the field, and a toggle
// is offered to Escribir, which either accepts it, and Cambiado follows, or has the field's value
// shown again. The box stays disabled until the link reports an editable state.
tDBCheckBox::tDBCheckBox(QWidget* Padre) : QCheckBox(Padre), m_enlace(new tEnlaceDatos(this)) {
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBCheckBox::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this] { setEnabled(m_enlace->Editable()); });
    connect(this, &QCheckBox::toggled, this, [this](bool Marcado) {
        if (m_cargando) return;
        if (!m_enlace->Escribir(Marcado)) {
            Cargar();
            return;
        }
        Q_EMIT Cambiado();
    });
    setEnabled(false);
}

void tDBCheckBox::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBCheckBox::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBCheckBox::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

void tDBCheckBox::Cargar() {
    tCampo* c = m_enlace->Field();
    // setChecked emits toggled when the state changes; the flag keeps that from being written back
    // to the field.
    m_cargando = true;
    setChecked(c && !c->IsNull() && c->AsBoolean());
    m_cargando = false;
}
