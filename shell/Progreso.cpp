// The progress window.
#include "shell/Progreso.h"

#include "base/Avisos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {
// The one progress window, shared by the functions below. QPointer turns null by itself if the
// form is destroyed elsewhere, so testing it is enough to know whether a window exists.
QPointer<TFormProgreso> g_progreso;

QWidget* Ventana_Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
    return nullptr;
}
}  // namespace

TFormProgreso::TFormProgreso(QWidget* parent) : tFormBaseDialogo(parent) {
    setObjectName(QStringLiteral("FormProgreso"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(ANCHO_CLIENTE, ALTO_CLIENTE);
    fCentradoPantalla = true;

    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(0, 0, ANCHO_CLIENTE, 70);
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ImgIcono = new QLabel(PanelInfo);
    ImgIcono->setObjectName(QStringLiteral("ImgIcono"));
    ImgIcono->setGeometry(10, 3, 64, 64);
    ImgIcono->setAlignment(Qt::AlignCenter);
    ImgIcono->setAttribute(Qt::WA_TranslucentBackground);
    LblInfo = new QLabel(PanelInfo);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setGeometry(84, 6, ANCHO_CLIENTE - 94, 58);
    LblInfo->setWordWrap(true);
    LblInfo->setTextFormat(Qt::PlainText);
    Marcar_Texto_Programa(LblInfo);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    PanelDatos->setGeometry(0, 70, ANCHO_CLIENTE, 72);
    LblProgreso = new QLabel(PanelDatos);
    LblProgreso->setObjectName(QStringLiteral("LblProgreso"));
    LblProgreso->setGeometry(12, 6, ANCHO_CLIENTE - 24, 28);
    LblProgreso->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    LblProgreso->setTextFormat(Qt::PlainText);
    Marcar_Texto_Programa(LblProgreso);
    ProgressBar = new QProgressBar(PanelDatos);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(12, 40, ANCHO_CLIENTE - 24, 20);

    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancelar el proceso en curso"));
    BtnCancelar->setGeometry(ANCHO_CLIENTE / 2 - 110, 150, 100, 30);
    // The button only asks to close; the question and the flag are handled in closeEvent, as they
    // are for Escape and the title bar.
    connect(BtnCancelar, &QPushButton::clicked, this, &QWidget::close);
    BtnMinimizar = new QPushButton(QStringLiteral("&Minimizar"), this);
    BtnMinimizar->setObjectName(QStringLiteral("BtnMinimizar"));
    BtnMinimizar->setToolTip(QStringLiteral("Minimizar la aplicación"));
    BtnMinimizar->setGeometry(ANCHO_CLIENTE / 2 + 10, 150, 100, 30);
    connect(BtnMinimizar, &QPushButton::clicked, this, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->showMinimized();
    });

    Preparar_Formulario();
}

// Escape answers the cancel button, not QDialog's silent reject.
void TFormProgreso::reject() { close(); }

void TFormProgreso::closeEvent(QCloseEvent* e) {
    // Closing a hidden window is Cerrar_Progreso's doing: no question, the flag stays as it is.
    if (!isVisible()) {
        e->accept();
        return;
    }
    // Without a flag there is no way to tell the caller, so the close is refused before any
    // question is asked.
    if (!pCancelar ||
        !Confirmar(QString(), QStringLiteral("Do you want to cancel this process?"), true, taConfirmacion, tbSiNo)) {
        e->ignore();
        return;
    }
    *pCancelar = true;
    // Hidden, not gone: the caller sees its flag at the next step and closes the window itself.
    e->ignore();
    // g_progreso stays set and the owner stays disabled until Cerrar_Progreso, so calls to
    // Avanzar_Progreso that still arrive find their form.
    hide();
}

void Mostrar_Progreso(QWidget* Propietario, const QString& Titulo, const QString& Info, int Minimo, int Maximo,
                      const QPixmap* Icono, bool* Cancelar) {
    // A nested call changes nothing: the title, range and cancel flag of the first caller stay in
    // force.
    if (g_progreso) return;
    auto* f = new TFormProgreso;  // freed by Cerrar_Progreso
    g_progreso = f;
    QWidget* propietario = Propietario ? Propietario->window() : nullptr;
    // The caller's window is kept as owner only if it is modal; otherwise the main window is the
    // one to block.
    if (!propietario || !propietario->isModal()) propietario = Ventana_Principal();
    f->Propietario = propietario;
    // Disabling the owner keeps the user from starting something else in it while Avanzar_Progreso
    // processes events.
    if (propietario) propietario->setEnabled(false);

    // The form keeps the address, so the caller's variable must outlive the window.
    f->pCancelar = Cancelar;
    f->BtnCancelar->setEnabled(Cancelar != nullptr);
    // Changing the flags of a visible window hides it, so this has to come before show().
    if (!Cancelar) f->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    QWidget* principal = Ventana_Principal();
    // Asked before show(), which can make the progress window the active one.
    f->BtnMinimizar->setEnabled(principal && QApplication::activeWindow() == principal);

    if (Icono && !Icono->isNull())
        f->ImgIcono->setPixmap(*Icono);
    else
        f->ImgIcono->hide();
    f->setWindowTitle(Titulo);
    f->LblInfo->setText(Info);
    f->ProgressBar->setRange(Minimo, Maximo);
    // QProgressBar ignores values outside its range, so the 0 that follows counts only if the
    // range includes it: 10 to 50 starts at 10, -5 to 5 starts at 0.
    f->ProgressBar->setValue(Minimo);
    f->ProgressBar->setValue(0);
    f->show();
    // Paints at once, as the caller may begin its work without returning to the event loop.
    f->repaint();
}

QProgressBar* Barra_Progreso() { return g_progreso ? g_progreso->ProgressBar : nullptr; }

void Avanzar_Progreso(const QString& Texto, int Incremento) {
    if (!g_progreso) return;
    g_progreso->LblProgreso->setText(Texto);
    // An increment of zero or less changes the text alone.
    if (Incremento > 0) {
        QProgressBar* b = g_progreso->ProgressBar;
        // Added in 64 bits so the sum can't overflow, then held at the maximum, because the bar
        // would ignore a larger value: 95 plus 10 with a maximum of 100 gives 100.
        b->setValue(int(std::min<qint64>(qint64(b->value()) + Incremento, b->maximum())));
    }
    // A click on Cancel is handled in here, so the caller's flag may change during this call and
    // is worth reading right after it.
    QCoreApplication::processEvents();
}

void Cerrar_Progreso() {
    if (!g_progreso) return;
    TFormProgreso* f = g_progreso;
    // Enabled before the form is hidden, so that the owner can become active again.
    if (f->Propietario) f->Propietario->setEnabled(true);
    // Must precede close(): closeEvent asks its question only while the window is visible.
    f->hide();
    f->close();
    g_progreso = nullptr;
    // The bar is a descendant of the form, so a pointer obtained from Barra_Progreso is invalid
    // from here on.
    delete f;
}

TFormProgreso* Form_Progreso() { return g_progreso; }

void tIndicadorBarra::Limites(int Minimo, int Maximo) {
    tIndicadorProgreso::Limites(Minimo, Maximo);
    if (m_barra) m_barra->setRange(Minimo, Maximo);
}

void tIndicadorBarra::Posicion(int Valor) {
    tIndicadorProgreso::Posicion(Valor);
    // The value is read back from the base class, so the bar shows what the indicator holds rather
    // than the raw argument.
    if (m_barra) m_barra->setValue(tIndicadorProgreso::Posicion());
}

// Brings a newly attached bar up to date with the indicator. The range goes first, since a
// position outside the bar's old range would be ignored. Null detaches the bar.
void tIndicadorBarra::Usar_Barra(QProgressBar* Barra) {
    m_barra = Barra;
    if (!m_barra) return;
    m_barra->setRange(Minimo(), Maximo());
    m_barra->setValue(tIndicadorProgreso::Posicion());
}

namespace {
class tIndicadorVentana : public tIndicadorBarra {
   public:
    // m_propia is settled before Mostrar_Progreso runs; afterwards a window would exist in either
    // case and ownership could not be told.
    tIndicadorVentana(const QString& Titulo, const QString& Info) : m_propia(!Form_Progreso()) {
        Mostrar_Progreso(QApplication::activeWindow(), Titulo, Info, Minimo(), Maximo(), nullptr, &m_cancelado);
        Usar_Barra(Barra_Progreso());
    }
    ~tIndicadorVentana() override {
        // An indicator created while another window was open leaves that window to its owner.
        if (m_propia && Form_Progreso()) Cerrar_Progreso();
    }
    // Moves the base position directly, because Avanzar_Progreso moves the bar itself. Going
    // through tIndicadorBarra::Posicion would count the step twice: from 3, a step of 2 would
    // leave the bar at 7 instead of 5.
    void Paso(const QString& Texto, int Incremento) override {
        tIndicadorProgreso::Posicion(tIndicadorProgreso::Posicion() + Incremento);
        Avanzar_Progreso(Texto, Incremento);
    }
    bool Cancelado() const override { return m_cancelado; }

   private:
    bool m_propia;
    // The form writes here through its pointer, so the object must stay at one address while its
    // window is open.
    bool m_cancelado = false;
};
}  // namespace

// Releasing the returned pointer closes the window, if this indicator opened it.
std::unique_ptr<tIndicadorProgreso> Abrir_Ventana_Progreso(const QString& Titulo, const QString& Info) {
    return std::make_unique<tIndicadorVentana>(Titulo, Info);
}
