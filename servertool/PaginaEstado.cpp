// The main window's status page: what the server reports (version, memory, addresses and port,
// time active, the collection database's size and transactions), the sessions on the collection
// database, and the three commands: end a session, activate and deactivate the server.
#include "servertool/Principal.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"
#include "data/EstadoServidorRed.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Admin {

namespace {

// The session images: 0 disconnected, 1 connected with TLS, 2 connected without.
QIcon Imagen_Sesion(int Imagen) {
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it must be cleared before drawing; the transparent
    // fill lets the row's background show around the padlock.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Green for 1, orange for 2, grey for any other number.
    const QColor c = Imagen == 1 ? QColor(40, 160, 60) : (Imagen == 2 ? QColor(230, 150, 30) : QColor(150, 150, 150));
    p.setBrush(c);
    p.setPen(c.darker(150));
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.darker(130), 1.6));
    // Angles are given in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse
    // as the shackle. The body runs from x 2.5 to 13.5 with its top at y 7.5. The closed shackle
    // spans 4.5 to 11.5 and ends at y 7, against the body; the open one spans 7.5 to 14.5 and ends
    // at y 6, raised and sticking out to the right.
    if (Imagen == 1)
        p.drawArc(QRectF(4.5, 2, 7, 10), 0, 180 * 16);  // a closed lock
    else
        p.drawArc(QRectF(7.5, 1, 7, 10), 0, 180 * 16);  // an open one
    return QIcon(pm);
}


// The short date and time of the system's locale; an invalid date gives an empty cell. The same
// function measures the width of the time columns, so measure and content agree.
QString Fecha_Corta(const QDateTime& d) {
    return d.isValid() ? QLocale::system().toString(d, QLocale::ShortFormat) : QString();
}


}  // namespace

// Builds the toolbar, the session list with its menu, the column of read-only boxes and the timer.
// Nothing is read from the server here and the timer is not started: that is left to
// Actualizar_Estado_Servidor and Actualizar_Timer_Estado.
void TFormPrincipal::Crear_Pagina_Estado() {
    auto* l = new QVBoxLayout(tsStatus);
    l->setContentsMargins(0, 0, 0, 0);
    ToolBar2 = new QToolBar(tsStatus);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setIconSize(QSize(24, 24));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    PanelNumConexiones = new QLabel(QStringLiteral("0 / 0"), ToolBar2);
    PanelNumConexiones->setObjectName(QStringLiteral("PanelNumConexiones"));
    PanelNumConexiones->setToolTip(QStringLiteral("Número de conexiones / Conexiones activas"));
    PanelNumConexiones->setMinimumWidth(60);
    PanelNumConexiones->setAlignment(Qt::AlignCenter);
    PanelNumConexiones->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelNumConexiones->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; font-weight: bold; }"));
    Marcar_Texto_Programa(PanelNumConexiones);
    ToolBar2->addWidget(PanelNumConexiones);
    ToolBar2->addSeparator();
    AccEliminarConexion = Accion(this, "AccEliminarConexion", QStringLiteral("&Eliminar conexión"),
                                        QStringLiteral("Eliminar la conexión seleccionada"), QStyle::SP_DialogDiscardButton);
    // This action is not placed on the toolbar below; the timer triggers it, and so takes the same
    // path as a refresh asked for by hand.
    AccRefrescarEstado = Accion(this, "AccRefrescarEstado", QStringLiteral("&Refrescar"),
                                       QStringLiteral("Refrescar la lista de usuarios del servidor"),
                                       QStyle::SP_BrowserReload);
    AccActivar = Accion(this, "AccActivar", QStringLiteral("&Activar el servidor"),
                               QStringLiteral("Activar el servidor de datos"), QStyle::SP_MediaPlay);
    AccDesactivar = Accion(this, "AccDesactivar", QStringLiteral("&Desactivar el servidor"),
                                  QStringLiteral("Desactivar el servidor de datos"), QStyle::SP_MediaStop);
    ToolBar2->addAction(AccEliminarConexion);
    ToolBar2->addSeparator();
    ToolBar2->addAction(AccActivar);
    ToolBar2->addSeparator();
    ToolBar2->addAction(AccDesactivar);
    // The three commands stay disabled until a refresh has found out whether the server is active
    // and whether a session is selected.
    for (QAction* a : {AccEliminarConexion, AccActivar, AccDesactivar}) a->setEnabled(false);
    connect(AccEliminarConexion, &QAction::triggered, this, &TFormPrincipal::AccEliminarConexionExecute);
    connect(AccRefrescarEstado, &QAction::triggered, this, &TFormPrincipal::Actualizar_Estado_Servidor);
    connect(AccActivar, &QAction::triggered, this, &TFormPrincipal::AccActivarExecute);
    connect(AccDesactivar, &QAction::triggered, this, &TFormPrincipal::AccDesactivarExecute);
    l->addWidget(ToolBar2);

    auto* cuerpo = new QWidget(tsStatus);
    auto* lh = new QHBoxLayout(cuerpo);
    lh->setContentsMargins(4, 4, 4, 4);
    SessionsListView = new QTreeWidget(cuerpo);
    SessionsListView->setObjectName(QStringLiteral("SessionsListView"));
    SessionsListView->setRootIsDecorated(false);
    SessionsListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    SessionsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    SessionsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SessionsListView->setColumnCount(4);
    SessionsListView->setHeaderLabels({QStringLiteral("User"), QStringLiteral("Address"),
                                       QStringLiteral("Current connection"), QStringLiteral("Last connection")});
    Marcar_Texto_Programa(SessionsListView);
    // The user a little narrower than the design's 122 pixels, so that the four columns fit
    // without a scroll bar once the times are as wide as they are written.
    SessionsListView->setColumnWidth(0, 104);
    SessionsListView->setColumnWidth(1, 98);
    // The connection times as wide as the locale writes a long one, so none is cut short.
    const int ancho_fecha = SessionsListView->fontMetrics().horizontalAdvance(
                                Fecha_Corta(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)))) +
                            2 * SessionsListView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    // The design's 122 pixels are the minimum: a measured width of 150 gives 150, one of 100 still
    // gives 122.
    for (int i : {2, 3}) SessionsListView->setColumnWidth(i, qMax(122, ancho_fecha));
    SessionsListView->setSortingEnabled(true);
    SessionsListView->sortByColumn(0, Qt::AscendingOrder);
    PopupEstado = new QMenu(SessionsListView);
    PopupEstado->setObjectName(QStringLiteral("PopupEstado"));
    PopupEstado->addAction(AccEliminarConexion);
    SessionsListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu shares its action with the toolbar, so the action's state is worked out again just
    // before the menu opens. The point arrives in viewport coordinates and must be mapped from the
    // viewport, not from the list with its header.
    connect(SessionsListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        Habilitar_Eliminar_Conexion();  // PopupEstadoPopup
        PopupEstado->popup(SessionsListView->viewport()->mapToGlobal(p));
    });
    connect(SessionsListView, &QTreeWidget::itemSelectionChanged, this, &TFormPrincipal::Habilitar_Eliminar_Conexion);
    lh->addWidget(SessionsListView, 1);

    auto* info = new QWidget(cuerpo);
    info->setObjectName(QStringLiteral("PanelInfoServidor"));
    auto* g = new QGridLayout(info);
    g->setContentsMargins(0, 0, 0, 0);
    // Three parallel arrays describe the nine boxes: label i, member i and object name i belong
    // together. A new box needs an entry at the same position in each of them, and the loop's
    // count and the stretch row below must grow with it.
    const std::pair<const char*, const char*> pares[] = {
        {"LblEngineVersion", "Versión servidor"},   {"LblServerMemory", "Memoria usada"},
        {"LblMainAddress", "Dirección normal"},     {"LblMainPort", "Puerto normal"},
        {"LblAdminAddress", "Dirección Admin"},     {"LblAdminPort", "Puerto Admin"},
        {"LblUpTime", "Tiempo activo"},             {"LblDataSize", "Tamaño de los datos"},
        {"LblTransactions", "Transacciones"}};
    QLineEdit** cajas[] = {&EngineVersionEdit, &ServerMemoryEdit, &MainAddressEdit, &MainPortEdit, &AdminAddressEdit,
                           &AdminPortEdit,     &UpTimeEdit,       &DataSizeEdit,    &TransactionsEdit};
    const char* nombres[] = {"EngineVersionEdit", "ServerMemoryEdit", "MainAddressEdit", "MainPortEdit", "AdminAddressEdit",
                             "AdminPortEdit",     "UpTimeEdit",       "DataSizeEdit",    "TransactionsEdit"};
    for (int i = 0; i < 9; ++i) {
        auto* lbl = new QLabel(QString::fromUtf8(pares[i].second), info);
        lbl->setObjectName(QLatin1String(pares[i].first));
        auto* e = new QLineEdit(info);
        e->setObjectName(QLatin1String(nombres[i]));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(150);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
        Marcar_Texto_Programa(e);
        g->addWidget(lbl, i, 0);
        g->addWidget(e, i, 1);
        *cajas[i] = e;
    }
    // The boxes take rows 0 to 8; the empty row 9 takes the spare height and keeps them together
    // at the top.
    g->setRowStretch(9, 1);
    lh->addWidget(info);
    l->addWidget(cuerpo, 1);

    TimerEstado = new QTimer(this);
    TimerEstado->setObjectName(QStringLiteral("TimerEstado"));
    // Ten seconds, in milliseconds.
    TimerEstado->setInterval(10000);
    connect(TimerEstado, &QTimer::timeout, this, &TFormPrincipal::TimerEstadoTimer);
}

// The server process numbers that belong to this program: those kept in Pids_Cerrados and those of
// the two connections that are open now. Deactivating uses the list to tell the program's own
// sessions from those of other users.
QList<int> TFormPrincipal::Sesiones_Propias() {
    QList<int> r = Pids_Cerrados;
    if (tConexionPostgres* c = Conexion_Admin()) r << c->Pid_Servidor();
    if (tConexionPostgres* c = Conexion_Datos()) r << c->Pid_Servidor();
    return r;
}

// Reads the whole state in one call and then brings the page into line with it: the boxes, the
// rows, the selection and finally the commands. It returns quietly without a connection. The
// connection can be gone afterwards, so callers must ask for it again before using it.
void TFormPrincipal::Actualizar_Estado_Servidor() {
    tConexionPostgres* c = Conexion_Admin();
    if (!c) return;
    QString recordada;
    // The selection is remembered by its address column. The current row need not be selected,
    // hence the second test.
    if (QTreeWidgetItem* i = SessionsListView->currentItem(); i && i->isSelected()) recordada = i->text(1);
    tEstadoServidor e;
    try {
        // No widget has been changed up to this point, so a failed read leaves the page as it was.
        e = Leer_Estado_Servidor(*c);
    } catch (const std::exception& x) {
        // A connection the server ended (a restart, a session ended from outside) has nothing
        // left to refresh: the window is disconnected and says so once, instead of at every tick.
        const auto* bd = dynamic_cast<const tExcepcionBd*>(&x);
        // Losing the connection is the one error that ends the session here; after any other one
        // the window stays connected and the next tick tries again.
        const bool perdida = bd && bd->Codigo() == CodigosErrorBd::ERROR_CONEXION_PERDIDA;
        // Stopped before the message appears, so that no further tick asks a connection that is
        // already lost.
        if (perdida) TimerEstado->stop();
        // Otherwise the page keeps what it showed.
        Informar(x);
        if (perdida) {
            // Disconnecting comes after the message, and the interface and the help context are
            // then updated to the disconnected state.
            Desconectar_Servidor_Admin();
            Actualizar_Interfaz();
            Actualizar_Contexto_Ayuda();
        }
        return;
    }
    EngineVersionEdit->setText(e.Version);
    // The box shows the version's beginning; the whole text on pointing at it.
    EngineVersionEdit->setToolTip(e.Version);
    ServerMemoryEdit->setText(QString::asprintf("%.2f MB", e.Memoria_MB));
    const QString dir = e.Direcciones.trimmed() == QLatin1String("*") || e.Direcciones.trimmed().isEmpty()
                            ? QStringLiteral("All IP addresses")
                            : e.Direcciones;
    // One address list and one port serve the users and the administrators alike.
    MainAddressEdit->setText(dir);
    AdminAddressEdit->setText(dir);
    MainPortEdit->setText(QString::number(e.Puerto));
    AdminPortEdit->setText(QString::number(e.Puerto));
    // Bytes to megabytes of 1024 * 1024: 52428800 bytes show as 50.00 MB.
    DataSizeEdit->setText(QString::asprintf("%.2f MB", double(e.Tamano_Bytes) / 1048576.0));
    TransactionsEdit->setText(QString::number(e.Transacciones));
    // Long texts (the server's version) show their beginning.
    for (QLineEdit* x : {EngineVersionEdit, MainAddressEdit, AdminAddressEdit}) x->setCursorPosition(0);

    // The rows of sessions still there are updated in place and only what changed is set, so a
    // refresh with hundreds of sessions costs what changed, not a new list.
    const QSignalBlocker b(SessionsListView);
    // With sorting on, changing a cell of the sorted column would move its row at once, in the
    // middle of the update. The rows are sorted again in one go when it is switched back on.
    SessionsListView->setSortingEnabled(false);
    // The rows now on the page, by server process number. The loop over the sessions takes out
    // those it finds again, so what is left at the end are the rows of sessions that have ended.
    QHash<int, QTreeWidgetItem*> previas;
    for (int n = 0; n < SessionsListView->topLevelItemCount(); ++n) {
        QTreeWidgetItem* i = SessionsListView->topLevelItem(n);
        previas.insert(i->data(0, Qt::UserRole).toInt(), i);
    }
    const auto poner = [](QTreeWidgetItem* i, int Col, const QString& Texto) {
        // Setting the same text again would still cost a repaint, so equal texts are skipped.
        if (i->text(Col) != Texto) i->setText(Col, Texto);
    };
    // This program's own sessions show a closed padlock only when this end encrypts them too:
    // the server reports the leg it sees, which a relay between the two may encrypt while it
    // reads this one in clear (and a relay that encrypts this leg itself sends the server its
    // own clear one).
    QHash<int, bool> propias;
    for (tConexionPostgres* p : {Conexion_Admin(), Conexion_Datos()})
        if (p) propias.insert(p->Pid_Servidor(), p->Usa_Ssl());
    for (const tSesionServidor& s : e.Sesiones) {
        // take gives a null pointer for an unknown process number, which marks a new session. The
        // number is stored in the row's first column, where the next refresh and the commands to
        // end a session and to deactivate look for it.
        QTreeWidgetItem* i = previas.take(s.Pid);
        if (!i) {
            i = new QTreeWidgetItem(SessionsListView);
            i->setData(0, Qt::UserRole, s.Pid);
        }
        // A session of another program is not in propias, so the default of true leaves the
        // server's report to decide. For one of this program's own, both ends must agree: Tls true
        // with Usa_Ssl false gives the open padlock.
        const bool cifrada = s.Tls && propias.value(s.Pid, true);
        // The state last drawn is kept beside the process number. It is invalid in a new row, so
        // the first pass sets an icon whatever the state, and later ones draw a new one when the
        // state changes.
        const QVariant tls = i->data(0, Qt::UserRole + 1);
        if (!tls.isValid() || tls.toBool() != cifrada) {
            i->setData(0, Qt::UserRole + 1, cifrada);
            i->setIcon(0, Imagen_Sesion(cifrada ? 1 : 2));
        }
        poner(i, 0, s.Usuario);
        poner(i, 1, s.Direccion.isEmpty() ? QStringLiteral("Local connection") : s.Direccion);
        // A date is written out only when it changed (the start never does).
        const auto fecha = [&](int Col, const QDateTime& F) {
            // Dates are compared as milliseconds, with -1 standing for an invalid date. A new row
            // holds no value at all, which differs from both, so its cell is written the first
            // time.
            const QVariant ms = F.isValid() ? QVariant(F.toMSecsSinceEpoch()) : QVariant(-1LL);
            if (i->data(Col, Qt::UserRole) == ms) return;
            i->setData(Col, Qt::UserRole, ms);
            poner(i, Col, Fecha_Corta(F.toLocalTime()));
        };
        fecha(2, s.Inicio);
        fecha(3, s.Ultimo_Cambio);
    }
    // Deleting an item also takes it out of the list, so the rows of ended sessions disappear
    // here.
    qDeleteAll(previas);
    SessionsListView->setSortingEnabled(true);
    // The selection stays on a row of the same address: the same session while it lasts.
    QTreeWidgetItem* elegida = nullptr;
    // Several sessions can share an address. If the current row still has the remembered one it is
    // kept; otherwise the first row with that address, in the sorted order, takes the selection.
    // With no match elegida stays null and nothing is selected.
    if (!recordada.isEmpty()) {
        QTreeWidgetItem* actual = SessionsListView->currentItem();
        if (actual && actual->text(1).compare(recordada, Qt::CaseInsensitive) == 0)
            elegida = actual;
        else
            for (int n = 0; n < SessionsListView->topLevelItemCount() && !elegida; ++n)
                if (SessionsListView->topLevelItem(n)->text(1).compare(recordada, Qt::CaseInsensitive) == 0)
                    elegida = SessionsListView->topLevelItem(n);
    }
    SessionsListView->clearSelection();
    SessionsListView->setCurrentItem(elegida);
    if (elegida) elegida->setSelected(true);
    // The list's signals are blocked until this method ends, so the selection changes above did
    // not reach this method by themselves and it has to be called here.
    Habilitar_Eliminar_Conexion();
    // A negative time means that the server is not active. Activate and Deactivate are set as
    // opposites here, and their two handlers rely on that to learn the server's current state.
    if (e.Segundos_Activo < 0) {
        UpTimeEdit->setText(QStringLiteral("Inactive"));
        Conexiones_Activas = 0;
        AccActivar->setEnabled(true);
        AccDesactivar->setEnabled(false);
    } else {
        UpTimeEdit->setText(QStringLiteral("%1 seconds").arg(e.Segundos_Activo));
        Conexiones_Activas = int(e.Sesiones.size());
        AccActivar->setEnabled(false);
        AccDesactivar->setEnabled(true);
    }
    // The first number is the server's own count of sessions; the second counts the listed
    // sessions and is 0 while the server is inactive. With 12 sessions on the server and 3 listed,
    // the panel reads 12 / 3.
    PanelNumConexiones->setText(QStringLiteral("%1 / %2").arg(e.Sesiones_Servidor).arg(Conexiones_Activas));
}

// Ending a session needs a connection and a row that is both current and selected. This is worked
// out on a selection change, before the context menu opens and at the end of a refresh.
void TFormPrincipal::Habilitar_Eliminar_Conexion() {
    QTreeWidgetItem* i = SessionsListView->currentItem();
    AccEliminarConexion->setEnabled(Conectado() && i && i->isSelected());
}

// Refreshes first, because another administrator may have changed the state since the last tick.
// The action's enabled state then tells whether there is still something to activate, and the
// connection is asked for again because the refresh may have closed it.
void TFormPrincipal::AccActivarExecute() {
    Actualizar_Estado_Servidor();
    if (AccActivar->isEnabled() && Conexion_Admin()) {
        Cambiar_Actividad(true);
    }
    Actualizar_Interfaz();
}

// Needs an open administration connection, which the callers check, since the pointer is used
// without a test. The page is refreshed whether or not the change succeeded, so it shows the state
// the server is really in.
void TFormPrincipal::Cambiar_Actividad(bool Activo) {
    Poner_Cursor(Qt::WaitCursor);
    try {
        Activar_Servidor_Red(*Conexion_Admin(), Activo);
    } catch (const std::exception& e) {
        Restaurar_Cursor();
        Informar(e);
        // Set again after the message so that the common Restaurar_Cursor below has its matching
        // call on the error path too.
        Poner_Cursor(Qt::WaitCursor);
    }
    Restaurar_Cursor();
    Actualizar_Estado_Servidor();
}

// Works on a fresh state, as activating does, and asks for consent when sessions of others would
// be cut off.
void TFormPrincipal::AccDesactivarExecute() {
    Actualizar_Estado_Servidor();
    if (AccDesactivar->isEnabled() && Conexion_Admin()) {
        // The rows are compared by process number with the program's own sessions: 5 rows of which
        // 2 are its own leave 3 others and lead to the question, while a list with just its own
        // rows goes on without asking.
        const QList<int> propias = Sesiones_Propias();
        int otras = 0;
        for (int n = 0; n < SessionsListView->topLevelItemCount(); ++n)
            if (!propias.contains(SessionsListView->topLevelItem(n)->data(0, Qt::UserRole).toInt())) ++otras;
        if (otras > 0) {
            if (!Confirmar(QString(),
                           QStringLiteral("Currently there are users connected to the server. If the server is "
                                          "deactivated all the connections will be cancelled.\r\rDo you want to "
                                          "deactivate the server?"),
                           true, taConfirmacion, tbSiNo)) {
                Actualizar_Interfaz();
                return;
            }
        }
        // Runs after any consent has been given and before the server is deactivated; a refusal
        // has already returned above, with everything left open.
        Cerrar_Usuarios();
        Cambiar_Actividad(false);
    }
    Actualizar_Interfaz();
}

// Ends the session of the selected row and refreshes the page afterwards, also when the server
// reported an error, since the session may have ended by itself in the meantime.
void TFormPrincipal::AccEliminarConexionExecute() {
    QTreeWidgetItem* i = SessionsListView->currentItem();
    // The question comes last in the condition, so it is not asked without a row or a connection.
    if (i && Conexion_Admin() &&
        Confirmar(QString(),
                  QStringLiteral("If the connection is deleted, the program connected to the server will get "
                                 "errors.\r\rDo you want to delete the connection?"),
                  true, taConfirmacion, tbSiNo)) {
        try {
            // The row is used again after the question. A refresh in between could delete it, and
            // the timer's test for an open modal window is what keeps a tick from doing that.
            Terminar_Sesion_Red(*Conexion_Admin(), i->data(0, Qt::UserRole).toInt());
        } catch (const std::exception& e) {
            Informar(e);
        }
        Actualizar_Estado_Servidor();
    }
    Actualizar_Interfaz();
}

void TFormPrincipal::TimerEstadoTimer() {
    // Never while a dialog or a message box of the program is open.
    if (isActiveWindow() && QApplication::activeModalWidget() == nullptr) AccRefrescarEstado->trigger();
}

// Starts or stops the automatic refresh according to the present state. It watches nothing by
// itself, so it has to be called whenever the connection, the visible page or the visibility of
// the tabs changes.
void TFormPrincipal::Actualizar_Timer_Estado() {
    const bool activo = Conectado() && MainPageControl->isVisible() && MainPageControl->currentWidget() == tsStatus;
    // A timer that is already running is left alone: starting it again would begin its ten seconds
    // anew, and frequent calls could put the refresh off without end.
    if (activo && !TimerEstado->isActive()) TimerEstado->start();
    else if (!activo) TimerEstado->stop();
}

}  // namespace Admin
