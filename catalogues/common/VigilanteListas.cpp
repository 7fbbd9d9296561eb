#include "catalogues/common/VigilanteListas.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>

void tVigilanteListas::Vigilar(QComboBox* Combo) {
    // The drop-down is a window of its own under the combo, polished before it first shows (or
    // with the combo, when it was made before): the combo hears of that, and the list is there.
    Combo->installEventFilter(m_oyente);
    m_combos.insert(Combo);
    m_sin_lista.insert(Combo);
}

void tVigilanteListas::Al_Evento(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() != QEvent::ChildPolished || !m_sin_lista.contains(Objeto)) return;
    auto* hijo = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Evento)->child());
    if (!hijo || !hijo->isWindow()) return;
    if (auto* lista = hijo->findChild<QAbstractItemView*>()) {
        lista->installEventFilter(m_oyente);
        m_listas.insert(lista);
        m_sin_lista.remove(Objeto);
    }
}
