// The movie look-up's web page tab: the chosen movie's page on the movie database's web site, in
// an embedded browser that keeps nothing on disk (no cache, no cookies), opens no windows and
// stays on that site: a link elsewhere is handed to the desktop's browser instead.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <memory>

class tNavegadorWeb;

class tVistaWebPeliculas : public QWidget {
    Q_OBJECT
   public:
    explicit tVistaWebPeliculas(QWidget* Padre = nullptr);
    ~tVistaWebPeliculas() override;

    // Shows the page at Direccion unless it is already shown; the browser (and the web engine
    // under it) is made on first use. An empty address shows an empty page.
    void Navegar(const QString& Direccion);
    QString Direccion_Mostrada() const { return m_mostrada; }

    // Whether Url is a page of Sitio's web host (scheme http or https, same host and port).
    static bool Del_Sitio(const QUrl& Url, const QUrl& Sitio);

   private:
    bool Crear_Vista();

    std::unique_ptr<tNavegadorWeb> m_navegador;
    QString m_mostrada;
};
