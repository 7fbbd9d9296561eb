// Up and down arrows beside a drop-down list that step to the previous or next entry, as if
// the user had picked it (the list's click fires, so a list window refilters). The arrows never
// reach an end of their own: only the list's first and last entries stop them.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QWidget>

class QToolButton;

class tComboUpDn : public QWidget {
    Q_OBJECT
   public:
    explicit tComboUpDn(QWidget* Padre = nullptr);

    // A plain drop-down list or a data-aware lookup list; the arrows are enabled only with one.
    void SetAssociate(QComboBox* Combo);
    QComboBox* Associate() const { return m_asociado; }
    // The lower and the upper arrow.
    void Siguiente();
    void Anterior();

    QToolButton* BtnArriba = nullptr;
    QToolButton* BtnAbajo = nullptr;

   protected:
    void showEvent(QShowEvent* E) override;

   private:
    void Paso(bool Abajo);
    void Colocar();
    QPointer<QComboBox> m_asociado;
    bool m_colocado = false;
};
