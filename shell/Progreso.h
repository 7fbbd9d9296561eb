// The one progress window that long operations show while they run: what is being done, the
// current step, a bar, a cancel button that sets the caller's flag after asking, and a button
// that minimises the whole program. Not modal: the window it belongs to is disabled instead, and
// the caller keeps working on the user-interface thread, letting clicks in at every step.
#pragma once

#include "base/IndicadorProgreso.h"
#include "shell/FormBase.h"

#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <memory>

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

class TFormProgreso : public tFormBaseDialogo {
    Q_OBJECT
   public:
    static constexpr int ANCHO_CLIENTE = 420, ALTO_CLIENTE = 190;

    explicit TFormProgreso(QWidget* parent = nullptr);

    QFrame* PanelInfo = nullptr;
    QLabel* ImgIcono = nullptr;
    QLabel* LblInfo = nullptr;
    QFrame* PanelDatos = nullptr;
    QLabel* LblProgreso = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnMinimizar = nullptr;

    // The caller's cancel flag (none: the user cannot cancel or close the window).
    bool* pCancelar = nullptr;
    // The window disabled while this one is shown.
    QWidget* Propietario = nullptr;

   protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

// Opens the window unless one is open (then nothing changes). Propietario: the window that asks;
// when it is a modal dialog it is disabled, else the main window is. Icono may be none, Cancelar
// too.
void Mostrar_Progreso(QWidget* Propietario, const QString& Titulo, const QString& Info, int Minimo, int Maximo,
                      const QPixmap* Icono, bool* Cancelar);
// The open window's bar (callers set its position directly); none when no window is open.
QProgressBar* Barra_Progreso();
// Shows Texto as the step, adds Incremento (above 0) to the bar up to its maximum and lets the
// pending events in. Nothing without an open window.
void Avanzar_Progreso(const QString& Texto, int Incremento);
// Enables the owner again and closes and frees the window.
void Cerrar_Progreso();
// The open window, or none.
TFormProgreso* Form_Progreso();

// A progress bar of a window as the layers below the windows report to it: bounds and position
// go straight to the bar (while it exists).
class tIndicadorBarra : public tIndicadorProgreso {
   public:
    explicit tIndicadorBarra(QProgressBar* Barra = nullptr) : m_barra(Barra) {}
    void Limites(int Minimo, int Maximo) override;
    void Posicion(int Valor) override;

   protected:
    // For a window made after the indicator: its bar from then on.
    void Usar_Barra(QProgressBar* Barra);

   private:
    QPointer<QProgressBar> m_barra;
};

// The program's progress window as the layers below the windows ask for it
// (tVentanaProgreso::General): over the active window, with a cancel button; when a progress
// window is already open, its bar serves and it stays open afterwards.
std::unique_ptr<tIndicadorProgreso> Abrir_Ventana_Progreso(const QString& Titulo, const QString& Info);
