// The embedded web browser. Its engine is a library of its own (platform/web/motor), loaded the
// first time a browser is made: the engine is large, and once in the process it makes a graphics
// context of its own and sets the application up for its rendering, which a session that never
// shows a web page should not pay for at start.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

// How a page came to ask for an address: a link followed, an address given to the browser
// (Ir), or anything else (a redirect, a script, a form, a frame).
enum class tTipoNavegacion { Enlace, Escrita, Otra };

// Asked before a page goes to an address: true lets it go. Principal is false for a frame's own
// navigation.
using tFiltroNavegacion = std::function<bool(const QUrl& Url, tTipoNavegacion Tipo, bool Principal)>;

// One browser: a view showing one page, off the record (no cache, no cookies on disk), that
// opens no windows. The view belongs to the parent it was made in; the browser is deleted before
// that parent.
class tNavegadorWeb {
   public:
    virtual ~tNavegadorWeb() = default;
    virtual QWidget* Vista() const = 0;
    // Stops what the page is loading and goes to Url.
    virtual void Ir(const QUrl& Url) = 0;
};

// A browser made in Padre, every navigation asked of Filtro; the engine's library is loaded on
// the first call. Null, with the reason in *Error, when the library cannot be loaded.
std::unique_ptr<tNavegadorWeb> Crear_Navegador_Web(QWidget* Padre, tFiltroNavegacion Filtro, QString* Error = nullptr);

// Whether the engine's library is loaded in this process.
bool Motor_Web_Cargado();

// The entry of the engine's library, which Crear_Navegador_Web looks up by this name.
#define TEVO_ENTRADA_MOTOR_WEB "tevo_crear_navegador_web"
using tCrearNavegadorWeb = tNavegadorWeb* (*)(QWidget* Padre, const tFiltroNavegacion& Filtro);
