// The data-aware line edit.
#include "platform/dbctrls/DBEdit.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

tDBEdit::tDBEdit(QWidget* Padre) : QLineEdit(Padre), m_enlace(new tEnlaceDatos(this)) {
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBEdit::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, &tDBEdit::Estado);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        if (m_cargando) return;
        // An emptied edit leaves the field null, as the design's edits do.
        if (!m_enlace->Escribir(Texto.isEmpty() ? QVariant() : QVariant(Texto))) {
            Cargar();
            return;
        }
        Q_EMIT Cambiado();
    });
    Estado();
}

void tDBEdit::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBEdit::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBEdit::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }
tCampo* tDBEdit::Field() const { return m_enlace->Field(); }

void tDBEdit::Cargar() {
    m_cargando = true;
    tCampo* c = m_enlace->Field();
    const QString texto = c ? c->AsString() : QString();
    if (texto != text()) setText(texto);
    if (c && c->Size > 0 && c->DataType == tTipoCampo::String) setMaxLength(c->Size);
    m_cargando = false;
}

void tDBEdit::Estado() { setReadOnly(!m_enlace->Editable()); }
