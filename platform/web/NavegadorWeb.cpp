// The embedded browser's loader: the engine's library found beside this one and loaded on the
// first browser made, with the shared graphics context it needs made just before.
#include "platform/web/NavegadorWeb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#if QT_CONFIG(opengl)
#include <QOpenGLContext>
#endif

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

#if QT_CONFIG(opengl)
QT_BEGIN_NAMESPACE
// Qt's own modules set the context every other one shares with through these (the public side
// is QOpenGLContext::globalShareContext()).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE
#endif

namespace {

// The folder this library was loaded from (the program's folder, where the build lays the
// engine's library out beside it); the executable's folder where that cannot be told.
QString Carpeta_Biblioteca() {
#ifdef Q_OS_UNIX
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Crear_Navegador_Web), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
    return QCoreApplication::applicationDirPath();
}

#if QT_CONFIG(opengl)
// The context the engine's rendering shares its textures through, made once, the way the engine
// makes it when it is linked into a program: the application's every later OpenGL context shares
// with it. Nothing in the program draws with OpenGL before the first browser, so making it now
// is the same as having made it at start. A context that cannot be made (a platform without
// OpenGL) leaves the engine to render without the graphics processor, as it would at start.
void Preparar_Contexto_Compartido() {
    if (QOpenGLContext::globalShareContext() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    auto* contexto = new QOpenGLContext;
    contexto->setFormat(QSurfaceFormat::defaultFormat());
    contexto->create();
    qt_gl_set_global_share_context(contexto);
    qAddPostRoutine([] {
        QOpenGLContext* c = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete c;
    });
}
#endif

tCrearNavegadorWeb g_crear = nullptr;

}  // namespace

bool Motor_Web_Cargado() {
    // Asked of the dynamic loader, not of what this loader did: a part linked against the engine
    // would bring it in at start.
#ifdef Q_OS_UNIX
    for (const char* nombre : {"libQt6WebEngineCore.so.6", "libQt6WebEngineWidgets.so.6"}) {
        if (void* h = dlopen(nombre, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(h);
            return true;
        }
    }
    return false;
#else
    return g_crear != nullptr;
#endif
}

std::unique_ptr<tNavegadorWeb> Crear_Navegador_Web(QWidget* Padre, tFiltroNavegacion Filtro, QString* Error) {
    if (!g_crear) {
#if QT_CONFIG(opengl)
        Preparar_Contexto_Compartido();
#endif
        // Never unloaded: the engine's threads live as long as the process.
        QLibrary biblioteca(QDir(Carpeta_Biblioteca()).filePath(QStringLiteral("tevo_web_motor")));
        if (!biblioteca.load()) {
            if (Error) *Error = biblioteca.errorString();
            return nullptr;
        }
        g_crear = reinterpret_cast<tCrearNavegadorWeb>(biblioteca.resolve(TEVO_ENTRADA_MOTOR_WEB));
        if (!g_crear) {
            if (Error) *Error = biblioteca.errorString();
            return nullptr;
        }
    }
    return std::unique_ptr<tNavegadorWeb>(g_crear(Padre, Filtro));
}
