// The small window shown while the encrypted data is packed or unpacked.
#include "shell/FormProgresoPackDatos.h"

#include "shell/Progreso.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

// Builds a fixed-size progress window and lends it to long-running work as a progress indicator.
// Abrir_Ventana_Paquete_Datos shows the window through Ventana_Paquete, then wraps it in a
// tIndicadorPaquete that owns it, so destroying the indicator removes the window. Progress arrives
// through Posicion, or one step at a time through Avanzar, and both repaint at once because the
// work may keep the event loop from running.
TFormProgresoPackDatos::TFormProgresoPackDatos(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormProgresoPackDatos"));
    // CustomizeWindowHint without a close-button hint leaves a title bar with no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(340, 130);
    fCentradoPantalla = true;
    Marcar_Texto_Programa(this);
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(0, 0, 340, 50);
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(10, 5, 320, 40);
    LblInfo->setAlignment(Qt::AlignCenter);
    Marcar_Texto_Programa(LblInfo);
    GroupBox1 = new QGroupBox(QStringLiteral(" Datos procesados "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(10, 58, 320, 62);
    ProgressBar = new QProgressBar(GroupBox1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(12, 26, 296, 20);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    Preparar_Formulario();
}

void TFormProgresoPackDatos::Avanzar() {
    // Stops at the maximum: with the range 0 to 100, a step from 100 stays at 100.
    ProgressBar->setValue(qMin(ProgressBar->maximum(), ProgressBar->value() + 1));
    repaint();
    // Clicks and keys stay queued, so the user cannot start another command in the middle of the
    // work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {
std::unique_ptr<TFormProgresoPackDatos> Ventana_Paquete(const QString& Titulo, const QString& Info) {
    // Widgets need a QApplication; under a plain QCoreApplication, or with no application, the
    // result is null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    auto v = std::make_unique<TFormProgresoPackDatos>();
    v->setWindowTitle(Titulo);
    v->LblInfo->setText(Info);
    v->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return v;
}

class tIndicadorPaquete : public tIndicadorBarra {
   public:
    // The base is initialised before m_ventana, so the bar's pointer is read before the window is
    // moved from. Ventana must not be null.
    explicit tIndicadorPaquete(std::unique_ptr<TFormProgresoPackDatos> Ventana)
        : tIndicadorBarra(Ventana->ProgressBar), m_ventana(std::move(Ventana)) {}
    // A step of the window: the bar moves and the window is painted at once.
    void Posicion(int Valor) override {
        tIndicadorBarra::Posicion(Valor);
        m_ventana->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

   private:
    std::unique_ptr<TFormProgresoPackDatos> m_ventana;
};
}  // namespace

// The caller must accept null, which means there is no window to report to.
std::unique_ptr<tIndicadorProgreso> Abrir_Ventana_Paquete_Datos(const QString& Titulo, const QString& Info) {
    auto v = Ventana_Paquete(Titulo, Info);
    if (!v) return nullptr;
    return std::make_unique<tIndicadorPaquete>(std::move(v));
}
