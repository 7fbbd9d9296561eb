// The data-aware date edit.
#include "platform/dbctrls/DBFecha.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/EnlaceDatos.h"

namespace {
// The blank first value that stands for an empty date.
const QDate kVacia(1752, 9, 14);
}  // namespace

tDBFecha::tDBFecha(QWidget* Padre) : QDateEdit(Padre), m_enlace(new tEnlaceDatos(this)) {
    setCalendarPopup(true);
    // Qt shows the special value text only while the date equals the minimum, so the minimum must
    // stay kVacia.
    setMinimumDate(kVacia);
    setSpecialValueText(QStringLiteral(" "));
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    connect(m_enlace, &tEnlaceDatos::Cargar, this, &tDBFecha::Cargar);
    connect(m_enlace, &tEnlaceDatos::EstadoCambiado, this, [this] { setReadOnly(!m_enlace->Editable()); });
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate& F) {
        if (m_cargando) return;
        // The blank date is written as an invalid QVariant, any other as itself; if Escribir
        // returns false, Cargar shows the field's value again and Cambiado is not emitted.
        if (!m_enlace->Escribir(F == kVacia ? QVariant() : QVariant(F))) {
            Cargar();
            return;
        }
        Q_EMIT Cambiado();
    });
    // Stays read-only until EstadoCambiado finds the link editable.
    setReadOnly(true);
    Cargar();
}

void tDBFecha::SetDataSource(tFuenteDatos* Fuente) { m_enlace->SetDataSource(Fuente); }
void tDBFecha::SetDataField(const QString& Campo) { m_enlace->SetDataField(Campo); }
void tDBFecha::SetReadOnly(bool Solo_Lectura) { m_enlace->SetReadOnly(Solo_Lectura); }

QDate tDBFecha::Fecha() const { return date() == kVacia ? QDate() : date(); }

void tDBFecha::Cargar() {
    tCampo* c = m_enlace->Field();
    const QDate f = c && !c->IsNull() ? c->AsDate() : QDate();
    // setDate emits dateChanged before it returns; without the flag, a load would be written back
    // to the field and announced as a user's change.
    m_cargando = true;
    setDate(f.isValid() ? f : kVacia);
    m_cargando = false;
}
