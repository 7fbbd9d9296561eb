// The date button of the edit dialogs.
#include "shell/BotonFecha.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "base/Avisos.h"
#include "shell/Calendario.h"
#include "base/UtilFechas.h"
#include "shell/UtilSistemaEntrada.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace {
// The button's glyph: a small calendar page (its disabled form is drawn by the style).
QIcon Icono_Fecha() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter l(&p);
    l.setPen(QColor(0x40, 0x40, 0x40));
    l.setBrush(Qt::white);
    l.drawRect(1, 2, 13, 12);
    l.fillRect(2, 3, 12, 3, QColor(0xC0, 0x20, 0x20));
    l.setPen(QColor(0x40, 0x40, 0x40));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3) l.drawPoint(x, y);
    return QIcon(p);
}
}  // namespace

// The button starts disabled and stays so until SetEditComp gives it an edit that may be changed.
// Left clicks arrive through the clicked signal, right clicks through the two mouse handlers.
tBotonFecha::tBotonFecha(QWidget* Padre) : QToolButton(Padre) {
    setObjectName(QStringLiteral("BotonFecha"));
    setIcon(Icono_Fecha());
    setToolTip(QStringLiteral("Select a date"));
    setStatusTip(QStringLiteral("Select a date (right click to get current date)"));
    // A speed button: the focus stays in the edit being left until the click gives it to its edit.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &tBotonFecha::Elegir_Fecha);
    setEnabled(false);
}

void tBotonFecha::SetEditComp(QLineEdit* Edit) {
    if (m_edit) disconnect(m_edit, nullptr, this, nullptr);
    m_edit = Edit;
    // A new edit needs a new position: clearing the mark lets the next paint, requested below by
    // update, run Colocar again.
    m_colocado = false;
    if (auto* db = qobject_cast<tDBEdit*>(Edit))
        connect(db->Enlace(), &tEnlaceDatos::EstadoCambiado, this, &tBotonFecha::Actualizar_Estado);
    Actualizar_Estado();
    update();
}

// A data-aware edit counts as changeable only when neither it nor its link is read-only and the
// link has a dataset being edited; a plain edit only has to be enabled and not read-only.
bool tBotonFecha::Edit_Modificable() const {
    if (!m_edit || !m_edit->isEnabled()) return false;
    if (auto* db = qobject_cast<tDBEdit*>(m_edit.data())) {
        // Only while its record is being edited or inserted.
        tEnlaceDatos* e = db->Enlace();
        return !e->ReadOnly() && e->DataSet() && e->Editando() && !db->isReadOnly();
    }
    return !m_edit->isReadOnly();
}

// Runs on the link's state signal and on each paint, so a plain edit, which has no such signal
// connected, is followed at the next repaint. The state is set only when it differs, because a
// change asks for another paint.
void tBotonFecha::Actualizar_Estado() {
    const bool activo = Edit_Modificable();
    if (activo != isEnabled()) setEnabled(activo);
}

void tBotonFecha::Colocar() {
    // Both geometries are in the parent's coordinates, so the button can only be placed beside an
    // edit that has the same parent.
    if (m_colocado || !m_edit || m_edit->parentWidget() != parentWidget()) return;
    m_colocado = true;
    // A button a layout places stays where the layout puts it.
    if (parentWidget() && parentWidget()->layout() && parentWidget()->layout()->indexOf(this) >= 0) return;
    const QRect r = m_edit->geometry();
    // An edit at x 10, 100 wide and 21 high puts the button at x 112, 24 wide and 21 high.
    setGeometry(r.left() + r.width() + 2, r.top(), std::max(r.height(), 24), r.height());
}

void tBotonFecha::paintEvent(QPaintEvent* E) {
    QToolButton::paintEvent(E);
    Colocar();
    Actualizar_Estado();
}

// The callers check m_edit first. False means the focus did not settle in the edit, and they then
// leave without writing a date.
bool tBotonFecha::Dar_Foco_Edit() {
    m_edit->setFocus(Qt::OtherFocusReason);
    // The control being left may have refused its text and be taking the focus back.
    return m_edit->window()->focusWidget() == m_edit && !Foco_Devolviendose();
}

void tBotonFecha::Escribir_Fecha(const QDate& Fecha) {
    auto* db = qobject_cast<tDBEdit*>(m_edit.data());
    if (!db) {
        m_edit->setText(Fecha.toString(Formato_Fecha_Corta));
        return;
    }
    tEnlaceDatos* e = db->Enlace();
    tDataset* d = e->DataSet();
    if (!d || !e->Field()) return;
    if (d->State() == dsBrowse) {
        if (!e->DataSource()->AutoEdit) return;
        d->Edit();
    }
    // The field is fetched again because Edit may have run since the first check.
    tCampo* c = e->Field();
    if (!c) return;
    // A field that is not a pure date receives the chosen day at midnight.
    c->SetValue(c->DataType == tTipoCampo::Date ? QVariant(Fecha) : QVariant(QDateTime(Fecha, QTime(0, 0))));
    db->Refrescar();
}

void tBotonFecha::Elegir_Fecha() {
    if (!m_edit || !m_edit->isEnabled()) return;
    if (!Dar_Foco_Edit()) return;
    auto selector = std::make_unique<TFmCalendario>(window());
    if (!Titulo.isEmpty()) selector->setWindowTitle(Titulo);
    QDate inicio = QDate::currentDate();
    auto* db = qobject_cast<tDBEdit*>(m_edit.data());
    const QString texto = db ? db->Texto_Editado() : m_edit->text();
    const bool vacio = Texto_Fecha_Vacio(texto) || texto.trimmed().isEmpty();
    if (!vacio) {
        const tFechaLeida f = Leer_Texto_Fecha(texto, Mes_Primero);
        // A date that reads well but lies outside 1900 to 2099 is treated like an unreadable one:
        // for 1899 the user is warned and the picker opens at today.
        if (f.Resultado == tLectura::Valida && f.Fecha.year() >= 1900 && f.Fecha.year() <= 2099)
            inicio = f.Fecha;
        else
            Avisar(QString(), QStringLiteral("\"%1\" is not a valid date").arg(texto), taAdvertencia);
    }
    selector->SetFecha(inicio);
    selector->BtnAceptar->setEnabled(true);
    // The edit can be destroyed while the picker is open; the guarded pointer is then null and
    // nothing is written.
    if (selector->exec() == QDialog::Accepted && m_edit) Escribir_Fecha(selector->GetFecha());
}

void tBotonFecha::Poner_Hoy() {
    if (!m_edit || !m_edit->isEnabled() || !Dar_Foco_Edit()) return;
    Escribir_Fecha(QDate::currentDate());
}

void tBotonFecha::mousePressEvent(QMouseEvent* E) {
    // The right button's release is this button's own: the press is kept here.
    if (E->button() == Qt::RightButton) {
        E->accept();
        return;
    }
    QToolButton::mousePressEvent(E);
}

void tBotonFecha::mouseReleaseEvent(QMouseEvent* E) {
    // Releasing the right button outside the rectangle cancels the action, as with an ordinary
    // click.
    if (E->button() == Qt::RightButton && rect().contains(E->position().toPoint())) {
        Poner_Hoy();
        return;
    }
    QToolButton::mouseReleaseEvent(E);
}
