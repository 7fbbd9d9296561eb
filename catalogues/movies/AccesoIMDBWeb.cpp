// The movie look-up's web page tab.
#include "catalogues/movies/AccesoIMDBWeb.h"

#include "shell/AbrirDocumento.h"
#include "shell/DireccionesPeliculas.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// A page that stays on the movie database's web host. A link followed in the main frame away from
// it goes to the desktop's browser (http and https only); any other navigation away from it (a
// redirect, a frame, a form) is refused without a trace. The engine does not tell a user's click
// from a script's, so a link clicked by the site's own script reaches the desktop too.
class tPaginaSitio : public QWebEnginePage {
   public:
    tPaginaSitio(QWebEngineProfile* Perfil, QObject* Padre) : QWebEnginePage(Perfil, Padre) {}

   protected:
    bool acceptNavigationRequest(const QUrl& Url, NavigationType Tipo, bool Principal) override {
        const QUrl sitio(Direcciones_Peliculas().Web);
        if (tVistaWebPeliculas::Del_Sitio(Url, sitio)) return true;
        // The empty page the tab starts with (and shows without a movie) is the program's own.
        if (Tipo == NavigationTypeTyped && Url.scheme() == QLatin1String("about")) return true;
        if (Tipo == NavigationTypeLinkClicked && Principal &&
            (Url.scheme() == QLatin1String("http") || Url.scheme() == QLatin1String("https")))
            Abrir_Web(Url.toString(QUrl::FullyEncoded));
        return false;
    }
    // A link or script that asks for a new window gets none.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

}  // namespace

tVistaWebPeliculas::tVistaWebPeliculas(QWidget* Padre) : QWidget(Padre) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
}

tVistaWebPeliculas::~tVistaWebPeliculas() {
    // The page goes before its profile, as the engine requires.
    delete m_vista;
    delete m_perfil;
}

bool tVistaWebPeliculas::Del_Sitio(const QUrl& Url, const QUrl& Sitio) {
    const QString esquema = Url.scheme();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https")) return false;
    if (Sitio.host().isEmpty() || !Url.userInfo().isEmpty()) return false;
    const int defecto = esquema == QLatin1String("https") ? 443 : 80;
    const int defectoSitio = Sitio.scheme() == QLatin1String("https") ? 443 : 80;
    return Url.host().compare(Sitio.host(), Qt::CaseInsensitive) == 0 && Url.port(defecto) == Sitio.port(defectoSitio);
}

void tVistaWebPeliculas::Crear_Vista() {
#ifdef Q_OS_UNIX
    // The engine's own sandbox cannot run for the superuser (the tests run so); anyone else keeps it.
    // It is read once, when the first browser is made.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // A profile without a storage name is off the record: nothing of it is written to disk.
    m_perfil = new QWebEngineProfile;
    m_perfil->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_perfil->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_vista = new QWebEngineView(this);
    m_vista->setObjectName(QStringLiteral("Web2"));
    m_vista->setPage(new tPaginaSitio(m_perfil, m_vista));
    layout()->addWidget(m_vista);
}

void tVistaWebPeliculas::Navegar(const QString& Direccion) {
    if (m_vista && Direccion == m_mostrada) return;
    if (!m_vista) Crear_Vista();
    m_vista->stop();
    m_mostrada = Direccion;
    m_vista->setUrl(Direccion.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl(Direccion));
}
