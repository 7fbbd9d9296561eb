// The button that opens the desk calculator.
#include "shell/BotonCalculadora.h"

#include "shell/Calculadora.h"

#include <QPainter>

namespace {
// The button's glyph: a small calculator (its disabled form is drawn by the style).
QIcon Icono_Calculadora() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(0x40, 0x40, 0x40));
    g.setBrush(QColor(0xE0, 0xE0, 0xE0));
    g.drawRect(2, 0, 11, 15);
    g.fillRect(4, 2, 8, 3, QColor(0x90, 0xC0, 0x90));
    for (int y = 7; y <= 12; y += 3)
        for (int x = 4; x <= 10; x += 3) g.fillRect(x, y, 2, 2, QColor(0x30, 0x30, 0x30));
    return QIcon(p);
}
}  // namespace

tBotonCalculadora::tBotonCalculadora(QWidget* Padre) : QToolButton(Padre) {
    setObjectName(QStringLiteral("BotonCalculadora"));
    setIcon(Icono_Calculadora());
    setToolTip(QStringLiteral("Calculator"));
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, &tBotonCalculadora::Abrir_Calculadora);
}

void tBotonCalculadora::Abrir_Calculadora() {
    if (!m_calculadora) {
        // Owned by the button's window, so it lives as long as the window that offers it.
        m_calculadora = new TFmCalculadora(window());
        m_calculadora->SetValor(0);
        m_calculadora->BtnEnviar->setEnabled(false);
        m_calculadora->iContextoAyuda = Contexto_Ayuda_Calculadora;
        if (!Titulo.isEmpty()) m_calculadora->setWindowTitle(Titulo);
    }
    m_calculadora->show();
    m_calculadora->raise();
    m_calculadora->activateWindow();
}
