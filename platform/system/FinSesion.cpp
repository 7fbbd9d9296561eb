// The end of the desktop session as one signal on the user-interface thread.
#include "platform/system/FinSesion.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// A signal handler may only write to a descriptor; the event loop reads the other end.
int g_tuberia[2] = {-1, -1};

void Manejador_Senal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_tuberia[0], &c, 1);
}
}  // namespace
#endif

tFinSesion::tFinSesion(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &tFinSesion::Fin_Sesion);
#ifdef Q_OS_UNIX
    if (g_tuberia[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_tuberia) != 0) return;
    m_aviso = new QSocketNotifier(g_tuberia[1], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, [this]() {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(g_tuberia[1], &c, 1);
        Q_EMIT Fin_Sesion();
    });
    struct sigaction sa {};
    sa.sa_handler = Manejador_Senal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
#endif
}

tFinSesion::~tFinSesion() {
#ifdef Q_OS_UNIX
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
#endif
}
