// The window shown while the tables are brought to the program's structure: what is happening,
// a bar, and no way to close it until the work is done.
#pragma once

#include "base/IndicadorProgreso.h"
#include "shell/FormBase.h"

#include <memory>

class QFrame;
class QLabel;
class QProgressBar;

class TFormEstructuraBd : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormEstructuraBd(QWidget* Padre = nullptr);
    ~TFormEstructuraBd() override;

    QFrame* PanelInfo = nullptr;
    QLabel* LblInfo = nullptr;
    QProgressBar* BarraProgreso = nullptr;
    // While set, the window refuses to close.
    bool Ocupado = false;

    // Mode 0: the data version (file format); 1: the data structure. Sets the texts and shows
    // the window at once.
    void Mostrar(int Modo);

   protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

   private:
    bool m_cursor_puesto = false;
};

// The window over the active window as the structure upgrade asks for it
// (tVentanaProgreso::Estructura_Bd): shown at once, closed when the indicator goes.
std::unique_ptr<tIndicadorProgreso> Abrir_Ventana_Estructura_Bd();
