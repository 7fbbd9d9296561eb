// Shell infrastructure: application hiding, monitor placement, menu copies.
#include "shell/UtilSistema.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QWidget>

// ---- Application hiding

namespace {
// The search runs anew at each call, so a window created or destroyed in between is taken into
// account. The object name must match exactly, and null comes back while there is no such window.
QMainWindow* Ventana_Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->objectName() == QLatin1String("FormPrincipal"))
            return mw;
    return nullptr;
}
}  // namespace

void Mostrar_Aplicacion(bool Mostrar) {
    QMainWindow* principal = Ventana_Principal();
    if (!principal) return;
    if (Mostrar) {
        // Enabled again before it is raised, because hiding left it disabled and a disabled window
        // takes no input.
        principal->setEnabled(true);
        // show() alone would leave a minimized window minimized. showNormal() also drops the
        // maximized state, so it is used for that case only.
        if (principal->isMinimized()) principal->showNormal();
        else principal->show();
        principal->raise();
        principal->activateWindow();
    } else {
        // Hidden windows leave the task bar too.
        principal->hide();
        principal->setEnabled(false);
    }
}

// ---- Monitor placement

QRect Limites_Formulario(const QWidget* Formulario) {
    // A top-level window is measured in screen coordinates with its frame, a child widget in its
    // parent's coordinates.
    return Formulario->isWindow() ? Formulario->frameGeometry() : Formulario->geometry();
}

void Establecer_Limites_Formulario(QWidget* Formulario, const QRect& Limites) {
    const QRect marco = Formulario->frameGeometry();
    const QRect cliente = Formulario->geometry();
    const int extra_ancho = marco.width() - cliente.width();
    const int extra_alto = marco.height() - cliente.height();
    // move() places the frame's corner but resize() sets the client area, so the frame is taken
    // off the size only. A frame of 816x639 around a client of 800x600 gives extras of 16 and 39,
    // and limits of 1000x700 then give a client of 984x661.
    Formulario->move(Limites.topLeft());
    Formulario->resize(qMax(1, Limites.width() - extra_ancho), qMax(1, Limites.height() - extra_alto));
}

QRect Posicion_Ventana(const QWidget* Formulario) {
    // Callers save only a window in its normal state, whose client area is its geometry.
    return Formulario->geometry();
}

void Colocar_Ventana(QWidget* Formulario, const QRect& Posicion) {
    // setGeometry() places the client area, the counterpart of what Posicion_Ventana reads; move()
    // would take the corner for the frame's. An empty rectangle still gives a 1x1 window.
    Formulario->setGeometry(Posicion.x(), Posicion.y(), qMax(1, Posicion.width()), qMax(1, Posicion.height()));
}

QScreen* Monitor_Principal() {
    QScreen* p = QGuiApplication::primaryScreen();
    if (p) return p;
    const auto pantallas = QGuiApplication::screens();
    return pantallas.isEmpty() ? nullptr : pantallas.first();
}

QRect Area_Monitor(const QWidget* Formulario) {
    // The centre decides, so a window across two monitors belongs to the one under its middle. The
    // later steps serve a centre that lies on no monitor, and the fixed rectangle a session
    // without screens.
    QScreen* pantalla = QGuiApplication::screenAt(Limites_Formulario(Formulario).center());
    if (!pantalla) pantalla = Formulario->screen();
    if (!pantalla) pantalla = Monitor_Principal();
    return pantalla ? pantalla->geometry() : QRect(0, 0, 1024, 768);
}

void Ajustar_Formulario_Monitor(QWidget* Formulario, int Porcentaje) {
    if (!Formulario) return;
    // The monitor is taken before the normal state is restored, so a maximized window stays on the
    // monitor it fills even if its normal place is on another.
    const QRect m = Area_Monitor(Formulario);
    if (Formulario->isMaximized() || Formulario->isMinimized()) Formulario->showNormal();
    QRect r = Limites_Formulario(Formulario);
    if (Porcentaje >= 100) {
        r = m;
    } else {
        int ancho, alto;
        if (Porcentaje > 0) {
            // On a 1920x1080 monitor, 80 gives 1536x864, placed 192 from the left and 108 from the
            // top.
            ancho = Porcentaje * m.width() / 100;
            alto = Porcentaje * m.height() / 100;
        } else {
            ancho = qMin(r.width(), m.width());
            alto = qMin(r.height(), m.height());
        }
        r = QRect(m.left() + (m.width() - ancho) / 2, m.top() + (m.height() - alto) / 2, ancho, alto);
    }
    Establecer_Limites_Formulario(Formulario, r);
}

bool Formulario_Dentro_Monitor(const QWidget* Formulario) {
    const QRect m = Area_Monitor(Formulario);
    const QRect f = Limites_Formulario(Formulario);
    return f.top() >= m.top() && f.left() >= m.left() && f.top() + f.height() - 1 <= m.top() + m.height() &&
           f.left() + f.width() - 1 <= m.left() + m.width();
}

bool Formulario_Visible_En_Monitor(const QWidget* Formulario) {
    const QRect m = Area_Monitor(Formulario);
    const QRect f = Limites_Formulario(Formulario);
    // The top edge may not lie above the monitor, and at least 50 pixels must remain inside at the
    // bottom and at either side. On a 1920x1080 monitor at 0,0 the top may be 0 to 1030 and the
    // left at most 1870.
    return f.top() >= m.top() && f.top() <= m.top() + m.height() - 50 && f.left() + f.width() - m.left() >= 50 &&
           f.left() <= m.left() + m.width() - 50;
}

void Devolver_Formulario_Monitor(QWidget* Formulario) {
    if (!Formulario || !Formulario->isVisible() || Formulario->isMaximized() || Formulario->isMinimized() ||
        Formulario->isFullScreen() || Formulario_Dentro_Monitor(Formulario))
        return;
    const QRect m = Area_Monitor(Formulario);
    QRect f = Limites_Formulario(Formulario);
    if (m.width() >= f.width() && m.height() >= f.height()) {
        // The window fits, so pulling in the right or bottom edge cannot push the opposite one
        // out. With a width of 800 at left 1500 on a 1920 monitor, the right edge would be 2300,
        // so left becomes 1120.
        if (f.top() < m.top()) f.moveTop(m.top());
        if (f.left() < m.left()) f.moveLeft(m.left());
        if (f.top() + f.height() > m.top() + m.height()) f.moveTop(m.top() + m.height() - f.height());
        if (f.left() + f.width() > m.left() + m.width()) f.moveLeft(m.left() + m.width() - f.width());
        Formulario->move(f.topLeft());
    } else {
        Ajustar_Formulario_Monitor(Formulario, 0);
    }
}

// ---- Menu copies

namespace {
void Copiar_Acciones(const QList<QAction*>& origen, QMenu* destino) {
    // actions() returns a list of its own, so removing entries does not disturb the loop.
    for (QAction* a : destino->actions()) {
        destino->removeAction(a);
        // Only what the target menu owns is deleted; shared actions are just taken out. Deleting a
        // submenu also deletes its menu action, so that action must not be deleted again.
        if (a->menu() && a->menu()->parent() == destino)
            delete a->menu();
        else if (a->parent() == destino)
            delete a;
    }
    for (QAction* item : origen) {
        if (QMenu* sub = item->menu()) {
            auto* copia = new QMenu(sub->title(), destino);
            copia->setObjectName(sub->objectName());
            copia->setIcon(sub->icon());
            // Data, enabled and visible state of a submenu live in its menu action, not in the
            // menu itself.
            copia->menuAction()->setData(item->data());
            copia->menuAction()->setEnabled(item->isEnabled());
            copia->menuAction()->setVisible(item->isVisible());
            Copiar_Acciones(sub->actions(), copia);
            // addMenu() takes no ownership; the parent given at construction is what lets the next
            // refill find and delete this copy.
            destino->addMenu(copia);
        } else if (item->isSeparator() || (item->parent() && !qobject_cast<QMenu*>(item->parent()))) {
            // A separator, or an item backed by a shared action: the same action serves both menus.
            if (item->isSeparator()) {
                QAction* sep = destino->addSeparator();
                sep->setData(item->data());
            } else {
                destino->addAction(item);
            }
        } else {
            // An item of the source menu's own: copy its settings and forward its clicks.
            auto* copia = new QAction(destino);
            copia->setObjectName(item->objectName());
            copia->setText(item->text());
            copia->setCheckable(item->isCheckable());
            copia->setChecked(item->isChecked());
            copia->setEnabled(item->isEnabled());
            copia->setVisible(item->isVisible());
            copia->setToolTip(item->toolTip());
            copia->setStatusTip(item->statusTip());
            copia->setWhatsThis(item->whatsThis());
            copia->setIcon(item->icon());
            copia->setShortcut(item->shortcut());
            copia->setData(item->data());
            // The original is the receiver, so the connection ends when it is destroyed. The
            // settings above are a snapshot: later changes to the original show only after the
            // menu is copied again.
            QObject::connect(copia, &QAction::triggered, item, &QAction::trigger);
            destino->addAction(copia);
        }
    }
}
}  // namespace

void Copiar_Menu(QMenu* Origen, QMenu* Destino) {
    if (!Origen || !Destino) return;
    Copiar_Acciones(Origen->actions(), Destino);
}

void Copiar_Menu_Popup(QMenu* Menu, QMenu* Destino) { Copiar_Menu(Menu, Destino); }
