// The structure upgrade's progress window.
#include "shell/FormEstructuraBd.h"

#include "shell/Progreso.h"
#include "shell/UtilSistemaEstilo.h"

#include "base/Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>

// Builds a fixed-size progress window that stays up for as long as an indicator object lives.
// Creating the indicator hands it the window's bar and shows the window as busy; destroying it
// clears the busy flag and closes the window. Between those points both ways of dismissing the
// window are refused, and an application-wide wait cursor is held.
TFormEstructuraBd::TFormEstructuraBd(QWidget* Padre) : tFormBaseDialogo(Padre) {
    setObjectName(QStringLiteral("FormEstructuraBd"));
    // No border icons: the window goes away when the work ends, not before.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Cambiando la estructura de los datos nbnb"));
    // The children are placed by hand to fit: 8 + 544 + 8 = 560 across, and the bar ends at 114 +
    // 22 = 136 of 150.
    setFixedSize(560, 150);
    fCentradoPantalla = true;
    setCursor(Qt::BusyCursor);
    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(8, 8, 544, 96);
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(10, 6, 524, 84);
    LblInfo->setWordWrap(true);
    LblInfo->setTextFormat(Qt::PlainText);
    Marcar_Texto_Programa(LblInfo);
    BarraProgreso = new QProgressBar(this);
    BarraProgreso->setObjectName(QStringLiteral("BarraProgreso"));
    BarraProgreso->setGeometry(8, 114, 544, 22);
    BarraProgreso->setValue(0);
    Preparar_Formulario();
    // The information panel in the program's second panel style (maroon bold text on white), over
    // the fonts the base form gave the window.
    Colorear_Panel(PanelInfo, 1);
}

TFormEstructuraBd::~TFormEstructuraBd() {
    // Covers destruction without an accepted close; closeEvent clears the flag, so the cursor is
    // not popped twice.
    if (m_cursor_puesto) QGuiApplication::restoreOverrideCursor();
}

void TFormEstructuraBd::Mostrar(int Modo) {
    LblInfo->setText(QStringLiteral("This process is upgrading the structure of your databases to adapt them to the "
                                    "new format used by this version of the program.\n\nPlease, wait a moment..."));
    setWindowTitle((Modo == 0 ? QStringLiteral("%1, upgrading data version") : QStringLiteral("%1, upgrading data structure"))
                       .arg(Titulo_Programa()));
    Ocupado = true;
    // Qt stacks override cursors, so a second call must not push another: only one is popped.
    if (!m_cursor_puesto) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor_puesto = true;
    }
    show();
    // Lets the window paint before the caller goes on; Ocupado is already set, so a close request
    // handled here is refused.
    QCoreApplication::processEvents();
}

void TFormEstructuraBd::closeEvent(QCloseEvent* e) {
    if (Ocupado) {
        e->ignore();
        return;
    }
    if (m_cursor_puesto) {
        QGuiApplication::restoreOverrideCursor();
        m_cursor_puesto = false;
    }
    tFormBaseDialogo::closeEvent(e);
}

// Escape reaches a dialog through reject() rather than closeEvent, so it needs its own check.
void TFormEstructuraBd::reject() {
    if (!Ocupado) tFormBaseDialogo::reject();
}

namespace {
class tIndicadorEstructura : public tIndicadorBarra {
   public:
    tIndicadorEstructura() : m_ventana(QApplication::activeWindow()) {
        Usar_Barra(m_ventana.BarraProgreso);
        m_ventana.Mostrar(1);
    }
    ~tIndicadorEstructura() override {
        // Must come before close(), which closeEvent would otherwise ignore.
        m_ventana.Ocupado = false;
        m_ventana.close();
    }

   private:
    TFormEstructuraBd m_ventana;
};
}  // namespace

std::unique_ptr<tIndicadorProgreso> Abrir_Ventana_Estructura_Bd() { return std::make_unique<tIndicadorEstructura>(); }
