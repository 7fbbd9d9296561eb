// The data-aware whole-number edit.
#include "platform/dbctrls/DBNumero.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

#include <QRegularExpressionValidator>

// Binds a single-line edit to a whole-number field through a tEnlaceDatos link. Cargar shows the
// field's number, and typed text is parsed and written through Escribir, with the field's value
// put back when the write is refused. Empty text and a null field stand for each other in both
// directions.
tDBNumero::tDBNumero(QWidget* Padre) : QLineEdit(Padre), m_enlace(new tEnlaceDatos(this)) {
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBNumero::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this] { setReadOnly(!m_enlace->Editable()); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& Texto) {
        if (m_cargando) return;
        bool ok = false;
        const qint64 n = Texto.toLongLong(&ok);
        // A lone minus sign is a number being typed: the field stays as it was until a digit comes.
        if (!Texto.isEmpty() && !ok) return;
        if (!m_enlace->Escribir(Texto.isEmpty() ? QVariant() : QVariant(n))) {
            Cargar();
            return;
        }
        Q_EMIT Cambiado();
    });
    SetFormato(0, false);
    setReadOnly(true);
}

void tDBNumero::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBNumero::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBNumero::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

void tDBNumero::SetFormato(int Digitos, bool Negativos) {
    const QString cifras = Digitos > 0 ? QStringLiteral("\\d{0,%1}").arg(Digitos) : QStringLiteral("\\d*");
    const QString patron = (Negativos ? QStringLiteral("-?") : QString()) + cifras;
    setValidator(new QRegularExpressionValidator(QRegularExpression(patron), this));
    // The sign needs its own place: SetFormato(3, true) gives the pattern -?\d{0,3} and a maximum
    // length of 4. Without a digit limit the length is QLineEdit's default, 32767.
    setMaxLength(Digitos > 0 ? Digitos + (Negativos ? 1 : 0) : 32767);
}

void tDBNumero::Cargar() {
    tCampo* c = m_enlace->Field();
    // Null shows as empty, so it stays distinct from a stored 0.
    const QString texto = c && !c->IsNull() ? QString::number(c->AsInteger()) : QString();
    if (texto == text()) return;
    m_cargando = true;
    setText(texto);
    m_cargando = false;
}
