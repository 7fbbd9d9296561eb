#pragma once
#include <QSet>

class QComboBox;
class QEvent;
class QObject;

// Filter combos' drop-down lists heard by a window from when each first appears. A combo makes
// its drop-down (a window of its own, with its list) on first need; made up front only to be
// watched, it would cost every opening of the window half a million instructions a combo. The
// window keys on an Enter that settles a choice there: it is the filter's, not the list's edit
// command, though the list has the focus once the filter applies.
class tVigilanteListas {
   public:
    // Oyente: the window whose event filter hears the combos and their lists.
    explicit tVigilanteListas(QObject* Oyente) : m_oyente(Oyente) {}
    // Oyente hears Combo now, and its list once there.
    void Vigilar(QComboBox* Combo);
    // From Oyente's event filter: a watched combo's list that has just appeared is heard too.
    void Al_Evento(QObject* Objeto, QEvent* Evento);
    // Whether Objeto is a watched combo or its list.
    bool Vigilado(const QObject* Objeto) const { return m_combos.contains(Objeto) || m_listas.contains(Objeto); }

   private:
    QObject* m_oyente;
    QSet<const QObject*> m_combos, m_listas;
    // The combos whose list is not heard yet.
    QSet<const QObject*> m_sin_lista;
};
