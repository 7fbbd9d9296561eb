// The program's icon in the desktop's notification area (system tray): its tip, its picture
// (from its own image list by a 1-based index, or an icon set directly), its pop-up menu and its
// mouse events. Setting the tip, icon, index or visibility updates the tray at once; an icon
// without a picture is never shown. Where the desktop has no tray, nothing is shown and
// Bandeja_Disponible says so.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QMenu>
class QSystemTrayIcon;

class tNotifyIcon : public QObject {
    Q_OBJECT
   public:
    // The tray's tip holds at most this many characters.
    static constexpr int MAX_TIP = 63;

    explicit tNotifyIcon(QObject* Padre = nullptr);
    ~tNotifyIcon() override;

    void SetHintText(const QString& Texto);
    const QString& HintText() const { return m_hint; }
    // 0: none; n: picture n - 1 of Images.
    void SetIconIndex(int Indice);
    int IconIndex() const { return m_indice; }
    QList<QIcon>& Images() { return m_imagenes; }
    void SetIcon(const QIcon& Icono);
    const QIcon& Icon() const { return m_icono; }
    void SetVisible(bool Visible);
    bool Visible() const { return m_visible; }
    void SetPopupMenu(QMenu* Menu);
    QMenu* PopupMenu() const { return m_menu; }
    // While set (the window that owns it being built), changes wait for the next update.
    void SetCargando(bool Cargando);

    // What the tray was last given: the tip (cut) and whether the icon is in the tray.
    const QString& Tip_Bandeja() const { return m_tip; }
    bool Anadido() const { return m_anadido; }

    // Whether the desktop offers a notification area, and the reason shown where it does not.
    static bool Bandeja_Disponible();
    static QString Motivo_Sin_Bandeja();
    // For tests on a desktop without a tray (the offscreen one): the tray routines run as if
    // there were one; the icon itself is still not shown where Qt has no tray.
    static void Simular_Bandeja(bool Simular);

   Q_SIGNALS:
    void OnDblClick(tNotifyIcon* Emisor);
    void OnLMouseDown(tNotifyIcon* Emisor);
    void OnLMouseUp(tNotifyIcon* Emisor);
    void OnRMouseDown(tNotifyIcon* Emisor);

   private:
    void Actualizar();
    QString m_hint, m_tip;
    int m_indice = 0;
    QList<QIcon> m_imagenes;
    QIcon m_icono;
    bool m_visible = false;
    bool m_anadido = false;
    bool m_cargando = false;
    QPointer<QMenu> m_menu;
    QSystemTrayIcon* m_bandeja;
};
