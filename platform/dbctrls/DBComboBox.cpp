// The data-aware combo box with fixed items.
#include "platform/dbctrls/DBComboBox.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

#include <QLineEdit>

// Ties the combo's text to a field through tEnlaceDatos. Choosing an item or typing leads to
// Escribir, which offers the text to the field; a refusal brings the field's text back through
// Cargar, and Cambiado follows only an accepted write.
tDBComboBox::tDBComboBox(QWidget* Padre) : QComboBox(Padre), m_enlace(new tEnlaceDatos(this)) {
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBComboBox::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this] { setEnabled(m_enlace->Editable()); });
    connect(this, &QComboBox::textActivated, this, &tDBComboBox::Escribir);
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& Texto) {
        // The text also changes when code sets it; only with the focus in the line edit is it
        // taken as typing.
        if (lineEdit() && lineEdit()->hasFocus()) Escribir(Texto);
    });
    setEnabled(false);
}

void tDBComboBox::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBComboBox::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBComboBox::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

void tDBComboBox::Escribir(const QString& Texto) {
    if (m_cargando) return;
    // An empty text is written as null.
    if (!m_enlace->Escribir(Texto.isEmpty() ? QVariant() : QVariant(Texto))) {
        Cargar();
        return;
    }
    Q_EMIT Cambiado();
}

void tDBComboBox::Cargar() {
    tCampo* c = m_enlace->Field();
    const QString texto = c ? c->AsString() : QString();
    m_cargando = true;
    const int i = findText(texto);
    setCurrentIndex(i);
    // A text that is not among the items leaves index -1; an editable combo still shows it.
    if (isEditable() && currentText() != texto) setEditText(texto);
    m_cargando = false;
}
