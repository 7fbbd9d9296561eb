// The design's per-control event slots.
#include "platform/dbctrls/EventosControl.h"

#include "platform/dbctrls/DBEdit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

tEventosControl::tEventosControl(QWidget* Control) : QObject(Control), m_control(Control) {
    setObjectName(QStringLiteral("EventosControl"));
    Control->installEventFilter(this);
    // A combo's click is the user's choice of an entry.
    if (auto* c = qobject_cast<QComboBox*>(Control))
        connect(c, &QComboBox::activated, this, [this] { Click(); });
}

void tEventosControl::Salida() {
    if (!m_dentro) return;
    m_dentro = false;
    if (OnExit) OnExit(m_control);
}

void tEventosControl::Click() {
    if (OnClick) OnClick(m_control);
}

tEventosControl& tEventosControl::De(QWidget* Control) {
    if (tEventosControl* e = Buscar(Control)) return *e;
    return *new tEventosControl(Control);
}

tEventosControl* tEventosControl::Buscar(const QWidget* Control) {
    if (!Control) return nullptr;
    return Control->findChild<tEventosControl*>(QStringLiteral("EventosControl"), Qt::FindDirectChildrenOnly);
}

namespace {
QLineEdit* Edicion_De(QWidget* Control) {
    if (auto* e = qobject_cast<QLineEdit*>(Control)) return e;
    if (auto* c = qobject_cast<QComboBox*>(Control)) return c->lineEdit();
    return nullptr;
}
}  // namespace

bool tEventosControl::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto != m_control) return QObject::eventFilter(Objeto, Evento);
    switch (Evento->type()) {
        case QEvent::FocusIn:
            if (!m_dentro) {
                m_dentro = true;
                if (OnEnter) OnEnter(m_control);
            }
            break;
        case QEvent::FocusOut: {
            // A pop-up of the control's own (a combo's list) or another window is not leaving it.
            // The data-aware edit leaves by itself once its text has reached the field.
            const Qt::FocusReason r = static_cast<QFocusEvent*>(Evento)->reason();
            if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason || qobject_cast<tDBEdit*>(m_control))
                break;
            Salida();
            break;
        }
        case QEvent::KeyPress: {
            if (!OnKeyPress) break;
            auto* k = static_cast<QKeyEvent*>(Evento);
            QChar tecla;
            // Return and Escape have no text in some platforms' events; the design sees their codes.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                tecla = QChar(13);
            else if (k->key() == Qt::Key_Escape)
                tecla = QChar(27);
            else if (k->text().size() == 1)
                tecla = k->text().at(0);
            else
                break;  // arrows, function keys: not characters
            if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;  // shortcuts
            const QChar original = tecla;
            OnKeyPress(m_control, tecla);
            if (tecla.isNull()) return true;
            if (tecla != original) {
                if (QLineEdit* e = Edicion_De(m_control)) {
                    e->insert(QString(tecla));
                    return true;
                }
            }
            break;
        }
        case QEvent::KeyRelease:
            if (OnKeyUp && !static_cast<QKeyEvent*>(Evento)->isAutoRepeat())
                OnKeyUp(m_control, static_cast<QKeyEvent*>(Evento)->key());
            break;
        default: break;
    }
    return QObject::eventFilter(Objeto, Evento);
}
