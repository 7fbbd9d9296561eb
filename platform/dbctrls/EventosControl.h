// The design's per-control event slots (OnEnter, OnExit, OnKeyPress, OnKeyUp, OnClick) for any
// Qt widget. Shared entry routines plug their handlers into the slots that are still free, so a
// handler a dialog assigned itself stays in place; a free slot is an empty function.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

class tEventosControl : public QObject {
    Q_OBJECT
   public:
    using tEvento = std::function<void(QWidget* Control)>;
    // Tecla: the typed character; a handler swallows the key by setting it to a null QChar, or
    // replaces it (the control then gets the new character instead).
    using tEventoTecla = std::function<void(QWidget* Control, QChar& Tecla)>;
    // Key released: Qt's key code.
    using tEventoTeclaSoltada = std::function<void(QWidget* Control, int Tecla)>;

    tEvento OnEnter;
    tEvento OnExit;
    tEventoTecla OnKeyPress;
    tEventoTeclaSoltada OnKeyUp;
    // A combo box's OnClick follows the user's choice of an entry; code fires it with Click.
    tEvento OnClick;
    void Click();
    // Leaving the control: OnExit, once per entering (the data-aware edit calls it itself once
    // its text has reached the field).
    void Salida();

    // The slots of Control, made on first use and owned by it.
    static tEventosControl& De(QWidget* Control);
    // The slots of Control when it has any, else null.
    static tEventosControl* Buscar(const QWidget* Control);

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    explicit tEventosControl(QWidget* Control);
    QWidget* m_control;
    // Between OnEnter and OnExit. Another window coming to the front (a box, a picker) takes
    // the focus without leaving the control, and giving it back is no new entering.
    bool m_dentro = false;
};
