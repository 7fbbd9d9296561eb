// The movie look-up's web page tab.
#include "catalogues/movies/AccesoIMDBWeb.h"

#include "base/Avisos.h"
#include "platform/web/NavegadorWeb.h"
#include "shell/AbrirDocumento.h"
#include "shell/DireccionesPeliculas.h"

#include <QVBoxLayout>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// What the page may do: stay on the movie database's web host. A link followed in the main frame
// away from it goes to the desktop's browser (http and https only); any other navigation away
// from it (a redirect, a frame, a form) is refused without a trace. The engine does not tell a
// user's click from a script's, so a link clicked by the site's own script reaches the desktop too.
bool Navegacion_Permitida(const QUrl& Url, tTipoNavegacion Tipo, bool Principal) {
    const QUrl sitio(Direcciones_Peliculas().Web);
    if (tVistaWebPeliculas::Del_Sitio(Url, sitio)) return true;
    // The empty page the tab starts with (and shows without a movie) is the program's own.
    if (Tipo == tTipoNavegacion::Escrita && Url.scheme() == QLatin1String("about")) return true;
    if (Tipo == tTipoNavegacion::Enlace && Principal &&
        (Url.scheme() == QLatin1String("http") || Url.scheme() == QLatin1String("https")))
        Abrir_Web(Url.toString(QUrl::FullyEncoded));
    return false;
}

}  // namespace

tVistaWebPeliculas::tVistaWebPeliculas(QWidget* Padre) : QWidget(Padre) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
}

// The browser (its view among this tab's children) goes first.
tVistaWebPeliculas::~tVistaWebPeliculas() = default;

bool tVistaWebPeliculas::Del_Sitio(const QUrl& Url, const QUrl& Sitio) {
    const QString esquema = Url.scheme();
    if (esquema != QLatin1String("http") && esquema != QLatin1String("https")) return false;
    if (Sitio.host().isEmpty() || !Url.userInfo().isEmpty()) return false;
    const int defecto = esquema == QLatin1String("https") ? 443 : 80;
    const int defectoSitio = Sitio.scheme() == QLatin1String("https") ? 443 : 80;
    return Url.host().compare(Sitio.host(), Qt::CaseInsensitive) == 0 && Url.port(defecto) == Sitio.port(defectoSitio);
}

bool tVistaWebPeliculas::Crear_Vista() {
#ifdef Q_OS_UNIX
    // The engine's own sandbox cannot run for the superuser (the tests run so); anyone else keeps it.
    // It is read once, when the first browser is made.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    QString error;
    m_navegador = Crear_Navegador_Web(this, Navegacion_Permitida, &error);
    if (!m_navegador) {
        Avisar(QString(), QStringLiteral("The web page cannot be shown: %1").arg(error), taAdvertencia);
        return false;
    }
    m_navegador->Vista()->setObjectName(QStringLiteral("Web2"));
    layout()->addWidget(m_navegador->Vista());
    return true;
}

void tVistaWebPeliculas::Navegar(const QString& Direccion) {
    if (m_navegador && Direccion == m_mostrada) return;
    if (!m_navegador && !Crear_Vista()) return;
    m_mostrada = Direccion;
    m_navegador->Ir(Direccion.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl(Direccion));
}
