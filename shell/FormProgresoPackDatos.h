// The small window shown while the encrypted data is packed or unpacked.
#pragma once

#include "base/IndicadorProgreso.h"
#include "shell/FormBase.h"

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;

class TFormProgresoPackDatos : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormProgresoPackDatos(QWidget* Padre = nullptr);
    QFrame* PanelInfo = nullptr;
    QLabel* LblInfo = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    void Avanzar();
};

// The window as the package asks for it (tVentanaProgreso::Paquete_Datos): captioned Titulo,
// saying Info, shown at once; none without a widget application.
std::unique_ptr<tIndicadorProgreso> Abrir_Ventana_Paquete_Datos(const QString& Titulo, const QString& Info);
