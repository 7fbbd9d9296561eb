// The data-aware line edit.
#include "platform/dbctrls/DBEdit.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/dbctrls/EventosControl.h"

#include <QKeyEvent>
#include <QLocale>

tDBEdit::tDBEdit(QWidget* Padre) : QLineEdit(Padre), m_enlace(new tEnlaceDatos(this)) {
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBEdit::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, &tDBEdit::Estado);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        if (m_cargando) return;
        if (OnSetText) {
            // Handed over as a whole when the user is done: a half-typed date is no value yet.
            if (m_enlace->Editable()) {
                m_pendiente = true;
                Q_EMIT Cambiado();
            } else {
                Cargar();
            }
            return;
        }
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

namespace {
// A numeric display format "#,##0.00": the digits after the point, and thousands grouped when
// it holds a comma.
QString Con_Formato(const tCampo& C, const QString& Formato) {
    const int punto = Formato.indexOf(QLatin1Char('.'));
    const int decimales = punto < 0 ? 0 : int(Formato.size() - punto - 1);
    QLocale local;
    if (!Formato.contains(QLatin1Char(','))) local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(C.AsFloat(), 'f', decimales);
}

bool Es_Numerico(tTipoCampo T) {
    switch (T) {
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
        case tTipoCampo::AutoInc:
        case tTipoCampo::Float:
        case tTipoCampo::Currency: return true;
        default: return false;
    }
}
}  // namespace

QString tDBEdit::Texto_Editado() const { return inputMask().isEmpty() ? text() : displayText(); }

void tDBEdit::Actualizar_Registro() {
    if (!m_pendiente || !OnSetText) return;
    m_pendiente = false;
    const QString texto = Texto_Editado();
    tCampo* c = m_enlace->Field();
    if (!c || !m_enlace->Editable()) {
        Cargar();
        return;
    }
    // The first change of a browsing record starts its edit (automatic editing); the edit's
    // notice shows the field again, so the text was taken first.
    if (!m_enlace->Editando()) {
        m_enlace->DataSet()->Edit();
        c = m_enlace->Field();
        if (!c) return;
    }
    if (OnSetText(*c, texto)) {
        Cargar();
        return;
    }
    // A refused text stays in the edit for the user to mend, still to be handed over.
    if (Texto_Editado() != texto) {
        m_cargando = true;
        setText(texto);
        m_cargando = false;
    }
    m_pendiente = true;
}

void tDBEdit::Escribir_Texto(const QString& Texto) {
    setText(Texto);
    if (OnSetText) {
        m_pendiente = true;
        Actualizar_Registro();
    } else if (m_enlace->Escribir(Texto.isEmpty() ? QVariant() : QVariant(Texto))) {
        Q_EMIT Cambiado();
    } else {
        Cargar();
    }
}

void tDBEdit::focusOutEvent(QFocusEvent* E) {
    // The field gets the text before the control's OnExit runs, so OnExit sees the check's result.
    // Another window coming to the front (a box, the date picker) is not leaving the control.
    if (E->reason() != Qt::PopupFocusReason && E->reason() != Qt::ActiveWindowFocusReason) {
        Actualizar_Registro();
        if (tEventosControl* ev = tEventosControl::Buscar(this)) ev->Salida();
    }
    QLineEdit::focusOutEvent(E);
}

void tDBEdit::keyPressEvent(QKeyEvent* E) {
    // Enter may press the dialog's default button: the field gets the text first.
    if (E->key() == Qt::Key_Return || E->key() == Qt::Key_Enter) Actualizar_Registro();
    QLineEdit::keyPressEvent(E);
}

void tDBEdit::Cargar() {
    m_cargando = true;
    m_pendiente = false;
    tCampo* c = m_enlace->Field();
    QString texto;
    if (c && OnGetText)
        texto = OnGetText(*c);
    else if (c && !c->IsNull() && !c->DisplayFormat.isEmpty() && Es_Numerico(c->DataType))
        texto = Con_Formato(*c, c->DisplayFormat);
    else if (c)
        texto = c->AsString();
    if (texto != text()) setText(texto);
    if (c && c->Size > 0 && c->DataType == tTipoCampo::String) setMaxLength(c->Size);
    m_cargando = false;
}

void tDBEdit::Estado() { setReadOnly(!m_enlace->Editable()); }
