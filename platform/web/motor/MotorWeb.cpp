// The web engine's side of the embedded browser: a library loaded on the first browser made
// (platform/web/NavegadorWeb.cpp), the only part of the program that links the engine.
#include "platform/web/NavegadorWeb.h"

#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// A page that asks its browser's filter before every navigation and opens no new window.
class tPaginaFiltrada : public QWebEnginePage {
   public:
    tPaginaFiltrada(QWebEngineProfile* Perfil, tFiltroNavegacion Filtro, QObject* Padre)
        : QWebEnginePage(Perfil, Padre), m_filtro(std::move(Filtro)) {}

   protected:
    bool acceptNavigationRequest(const QUrl& Url, NavigationType Tipo, bool Principal) override {
        const tTipoNavegacion tipo = Tipo == NavigationTypeLinkClicked ? tTipoNavegacion::Enlace
                                     : Tipo == NavigationTypeTyped     ? tTipoNavegacion::Escrita
                                                                       : tTipoNavegacion::Otra;
        return !m_filtro || m_filtro(Url, tipo, Principal);
    }
    // A link or script that asks for a new window gets none.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

   private:
    tFiltroNavegacion m_filtro;
};

class tNavegadorMotor : public tNavegadorWeb {
   public:
    tNavegadorMotor(QWidget* Padre, const tFiltroNavegacion& Filtro) {
        // A profile without a storage name is off the record: nothing of it is written to disk.
        m_perfil = new QWebEngineProfile;
        m_perfil->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_perfil->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        m_vista = new QWebEngineView(Padre);
        m_vista->setPage(new tPaginaFiltrada(m_perfil, Filtro, m_vista));
    }
    ~tNavegadorMotor() override {
        // The page goes before its profile, as the engine requires.
        delete m_vista;
        delete m_perfil;
    }
    QWidget* Vista() const override { return m_vista; }
    void Ir(const QUrl& Url) override {
        m_vista->stop();
        m_vista->setUrl(Url);
    }

   private:
    QWebEngineProfile* m_perfil = nullptr;
    QWebEngineView* m_vista = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT tNavegadorWeb* tevo_crear_navegador_web(QWidget* Padre, const tFiltroNavegacion& Filtro) {
    // The engine draws through Qt Quick's scene graph, which must render with OpenGL (or another
    // API the engine knows) to share the context the loader made; linked into the program, the
    // engine would have asked for it before the application was made.
    const auto api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan &&
        api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    return new tNavegadorMotor(Padre, Filtro);
}
