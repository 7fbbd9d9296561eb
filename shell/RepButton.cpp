// The auto-repeating tool button.
#include "shell/RepButton.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
// Repeats the clicks of a held left button through a replaceable clock, by default one wrapped
// around QTimer. A press hides the hint and starts the clock, each expiry reaches Vencido through
// AlVencer, and the release stops the clock and puts the hint back.
class tRelojQt : public tRelojRepeticion {
   public:
    tRelojQt() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (AlVencer) AlVencer();
        });
    }
    void Iniciar(int Intervalo_Ms) override { m_timer.start(Intervalo_Ms); }
    void Cambiar_Intervalo(int Intervalo_Ms) override { m_timer.setInterval(Intervalo_Ms); }
    void Parar() override { m_timer.stop(); }
    bool Activo() const override { return m_timer.isActive(); }
    int Intervalo() const override { return m_timer.interval(); }

   private:
    QTimer m_timer;
};
}  // namespace

tRepButton::tRepButton(QWidget* Padre) : QToolButton(Padre) { setAutoRaise(true); }

tRepButton::~tRepButton() = default;

void tRepButton::Usar_Reloj(std::unique_ptr<tRelojRepeticion> Reloj) {
    m_reloj = std::move(Reloj);
    if (m_reloj) m_reloj->AlVencer = [this] { Vencido(); };
}

void tRepButton::mousePressEvent(QMouseEvent* E) {
    QToolButton::mousePressEvent(E);
    if (!fRepeticion || E->button() != Qt::LeftButton) return;
    m_hint = toolTip();
    setToolTip(QString());
    if (!m_reloj) Usar_Reloj(std::make_unique<tRelojQt>());
    m_reloj->Iniciar(InitRepeatPause);
}

void tRepButton::mouseReleaseEvent(QMouseEvent* E) {
    // Stopped before the base class emits the ordinary click, so no repeat can land while its
    // slots run.
    if (m_reloj) m_reloj->Parar();
    if (fRepeticion && E->button() == Qt::LeftButton) setToolTip(m_hint);
    QToolButton::mouseReleaseEvent(E);
}

void tRepButton::Vencido() {
    // With the defaults a hold repeats at about 400, 450 and 500 ms. Leaving the button only skips
    // clicks; the clock runs on.
    m_reloj->Cambiar_Intervalo(RepeatPause);
    // Only while the mouse, still held, is over the button: Qt shows it pressed exactly then
    // (the press's implicit grab keeps the mouse with it).
    if (!isDown()) return;
    try {
        Q_EMIT clicked(false);
    } catch (...) {
        // A slot that throws ends the repetition, or the same error could return every RepeatPause
        // ms.
        m_reloj->Parar();
        throw;
    }
}
