// The program's icon in the desktop's notification area.
#include "platform/system/vista/NotifyIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

// Turns tray activations into this class's mouse signals and keeps the wanted tip, picture and
// visibility until they are given to the tray. The setters store their value and call Actualizar,
// which does nothing while m_cargando is set. m_visible is what was asked for, m_anadido what the
// tray was last told.
tNotifyIcon::tNotifyIcon(QObject* Padre) : QObject(Padre), m_bandeja(new QSystemTrayIcon(this)) {
    connect(m_bandeja, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason Motivo) {
        switch (Motivo) {
            case QSystemTrayIcon::DoubleClick: Q_EMIT OnDblClick(this); break;
            case QSystemTrayIcon::Trigger:
                // The desktop reports a finished click: the button went down and up.
                Q_EMIT OnLMouseDown(this);
                Q_EMIT OnLMouseUp(this);
                break;
            case QSystemTrayIcon::Context:
                // With a menu the tray pops it up itself.
                if (!m_menu) Q_EMIT OnRMouseDown(this);
                break;
            default: break;
        }
    });
}

tNotifyIcon::~tNotifyIcon() = default;

void tNotifyIcon::SetHintText(const QString& Texto) {
    m_hint = Texto;
    Actualizar();
}

void tNotifyIcon::SetIconIndex(int Indice) {
    m_indice = Indice;
    Actualizar();
}

void tNotifyIcon::SetIcon(const QIcon& Icono) {
    m_icono = Icono;
    Actualizar();
}

void tNotifyIcon::SetVisible(bool Visible) {
    m_visible = Visible;
    Actualizar();
}

// Goes straight to the tray, even while m_cargando is set. With a menu set, a right click no
// longer emits OnRMouseDown.
void tNotifyIcon::SetPopupMenu(QMenu* Menu) {
    m_menu = Menu;
    m_bandeja->setContextMenu(Menu);
}

void tNotifyIcon::SetCargando(bool Cargando) {
    m_cargando = Cargando;
    // Clearing the flag pushes everything stored meanwhile in one update.
    if (!Cargando) Actualizar();
}

void tNotifyIcon::Actualizar() {
    if (m_cargando) return;
    m_tip = m_hint.left(MAX_TIP);
    // With three images, index 3 takes at(2), while 0 or 4 keeps the current m_icono. The picture
    // taken overwrites m_icono, so it stays after the index returns to 0. A null icon with no
    // valid index clears m_visible, and SetVisible(true) must be called again once there is a
    // picture.
    if (!m_imagenes.isEmpty() && m_indice > 0 && m_indice <= m_imagenes.size())
        m_icono = m_imagenes.at(m_indice - 1);
    else if (m_icono.isNull())
        m_visible = false;
    m_bandeja->setToolTip(m_tip);
    m_bandeja->setIcon(m_icono);
    // Show and hide are called only when the state changes.
    if (m_visible && !m_anadido) {
        m_bandeja->show();
        m_anadido = true;
    } else if (!m_visible && m_anadido) {
        m_bandeja->hide();
        m_anadido = false;
    }
}

namespace {
bool g_simular_bandeja = false;
}

bool tNotifyIcon::Bandeja_Disponible() { return g_simular_bandeja || QSystemTrayIcon::isSystemTrayAvailable(); }

void tNotifyIcon::Simular_Bandeja(bool Simular) { g_simular_bandeja = Simular; }

QString tNotifyIcon::Motivo_Sin_Bandeja() {
    return QStringLiteral("The desktop has no notification area (system tray), so the program cannot be minimized to it");
}
