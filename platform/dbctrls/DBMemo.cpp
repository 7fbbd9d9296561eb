// The data-aware memo.
#include "platform/dbctrls/DBMemo.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

// Keeps a plain-text editor and a field in step through a tEnlaceDatos link. The link's Cargar
// signal brings the field's text in, and each change goes out through Escribir; a refused write
// puts the field's text back. m_cargando stops loaded text from being written out again.
tDBMemo::tDBMemo(QWidget* Padre) : QPlainTextEdit(Padre), m_enlace(new tEnlaceDatos(this)) {
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBMemo::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this] { setReadOnly(!m_enlace->Editable()); });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_cargando) return;
        const QString t = toPlainText();
        // An emptied memo writes an invalid QVariant, so the field becomes null.
        if (!m_enlace->Escribir(t.isEmpty() ? QVariant() : QVariant(t))) {
            Cargar();
            return;
        }
        Q_EMIT Cambiado();
    });
    // Tab leaves the memo, as the design's memos do (they take Enter, not Tab).
    setTabChangesFocus(true);
    setReadOnly(true);
}

void tDBMemo::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBMemo::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBMemo::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

void tDBMemo::Cargar() {
    tCampo* c = m_enlace->Field();
    const QString texto = c ? c->AsString() : QString();
    // Setting equal text would still reset the cursor and undo history.
    if (texto == toPlainText()) return;
    m_cargando = true;
    setPlainText(texto);
    m_cargando = false;
}
