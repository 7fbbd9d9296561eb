// The small button beside a date edit: a click opens the date picker at the edit's date and
// writes the chosen date back; a right click puts today's date in. It sits beside its edit and
// is enabled only while the edit may be changed.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class tBotonFecha : public QToolButton {
    Q_OBJECT
   public:
    explicit tBotonFecha(QWidget* Padre = nullptr);

    // The edit served: plain or data-aware (null: the picker only shows a calendar).
    void SetEditComp(QLineEdit* Edit);
    QLineEdit* EditComp() const { return m_edit; }
    QString Titulo;        // the picker's caption when not empty
    bool fVacia = false;   // an empty date is valid
    bool fScaled = false;  // kept for the picker; Qt scales windows by itself

    // Whether the edit may be changed now (what the button's enabled state follows).
    bool Edit_Modificable() const;
    // The left click and the right click.
    void Elegir_Fecha();
    void Poner_Hoy();

   protected:
    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;

   private:
    void Actualizar_Estado();
    void Colocar();
    bool Dar_Foco_Edit();
    void Escribir_Fecha(const QDate& Fecha);
    QPointer<QLineEdit> m_edit;
    bool m_colocado = false;
};
