// A tab bar's drawing kept for the states it comes back to.
#include "shell/DibujoPestanas.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QIcon>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QImage>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <vector>

namespace {

// What a tab bar's paint depends on.
struct tEstadoBarra {
    // One tab as it shows. Icono is the icon's cache key, compared instead of its pixels, and the
    // text is compared last, after the cheaper fields.
    struct tPestana {
        QRect Sitio;
        QString Texto;
        qint64 Icono;
        QRgb Color;
        bool Activa, Visible;
        bool operator==(const tPestana& O) const {
            return Sitio == O.Sitio && Icono == O.Icono && Color == O.Color && Activa == O.Activa && Visible == O.Visible &&
                   Texto == O.Texto;
        }
    };
    QSize Tamano;
    qreal Escala = 0;
    int Actual = -1;
    int Forma = 0, Elision = 0, Direccion = 0;
    bool Activa = false, Foco = false, Ventana_Activa = false, Documento = false, Base = false;
    QSize Tamano_Iconos;
    // The palette's cache key: a changed palette gets another key, so at worst an equal palette
    // under a new key costs one more drawing.
    qint64 Paleta = 0;
    QFont Fuente;
    const QStyle* Estilo = nullptr;
    std::vector<tPestana> Pestanas;
    bool operator==(const tEstadoBarra& O) const {
        return Tamano == O.Tamano && Escala == O.Escala && Actual == O.Actual && Forma == O.Forma && Elision == O.Elision &&
               Direccion == O.Direccion && Activa == O.Activa && Foco == O.Foco && Ventana_Activa == O.Ventana_Activa &&
               Documento == O.Documento && Base == O.Base && Tamano_Iconos == O.Tamano_Iconos && Paleta == O.Paleta &&
               Estilo == O.Estilo && Fuente == O.Fuente && Pestanas == O.Pestanas;
    }
};

// Reads the state afresh from the bar at each paint that may use a picture, so nothing has to be
// told when a tab, text or icon changes. Whatever changes the drawing must be read here and
// compared in operator==, or an outdated picture would be shown.
tEstadoBarra Estado(const QTabBar& B) {
    tEstadoBarra e;
    e.Tamano = B.size();
    e.Escala = B.devicePixelRatioF();
    e.Actual = B.currentIndex();
    e.Forma = int(B.shape());
    e.Elision = int(B.elideMode());
    e.Direccion = int(B.layoutDirection());
    e.Activa = B.isEnabled();
    e.Foco = B.hasFocus();
    e.Ventana_Activa = B.isActiveWindow();
    e.Documento = B.documentMode();
    e.Base = B.drawBase();
    e.Tamano_Iconos = B.iconSize();
    e.Paleta = B.palette().cacheKey();
    e.Fuente = B.font();
    e.Estilo = B.style();
    e.Pestanas.reserve(size_t(B.count()));
    for (int i = 0; i < B.count(); ++i)
        e.Pestanas.push_back({B.tabRect(i), B.tabText(i), B.tabIcon(i).cacheKey(), B.tabTextColor(i).rgba(),
                              B.isTabEnabled(i), B.isTabVisible(i)});
    return e;
}

// Event filter that answers the bar's paint events from at most four pictures. It is a child of
// the bar and is destroyed with it.
class tDibujoPestanas : public QObject {
   public:
    explicit tDibujoPestanas(QTabBar* Barra) : QObject(Barra) {}

    bool eventFilter(QObject* Objeto, QEvent* Evento) override {
        // The sendEvent below comes back through this filter; m_pintando lets that inner paint
        // reach the bar instead of recursing without end.
        if (Evento->type() != QEvent::Paint || m_pintando) return false;
        auto* barra = static_cast<QTabBar*>(Objeto);
        // A hovered or pressed tab, a tab being dragged, a button of its own beside a tab: as the
        // bar draws it.
        if (barra->testAttribute(Qt::WA_UnderMouse) || QApplication::mouseButtons() != Qt::NoButton || barra->isMovable() ||
            barra->tabsClosable()) {
            // The pictures go too, so the first full paint after this is drawn by the bar and kept
            // anew.
            m_dibujos.clear();
            return false;
        }
        // Only a paint on the window's own pixels (not a picture of the bar being taken).
        QBackingStore* almacen = barra->backingStore();
        QPaintDevice* ventana = almacen ? almacen->paintDevice() : nullptr;
        // The cast to QImage further down relies on this check of the device type.
        if (!ventana || ventana->devType() != QInternal::Image) return false;
        QPainter lienzo(barra);
        if (!lienzo.isActive() || lienzo.paintEngine()->paintDevice() != ventana) return false;
        // The bar's place in the window's image, in device pixels: at scale 2, a 200x30 bar at
        // (10, 20) lies at (20, 40) and measures 400x60.
        const QRect sitio = lienzo.deviceTransform().mapRect(QRectF(barra->rect())).toAlignedRect();
        tEstadoBarra e = Estado(*barra);
        const auto d = std::find_if(m_dibujos.begin(), m_dibujos.end(), [&](const auto& D) { return D.first == e; });
        if (d != m_dibujos.end()) {
            // The picture already holds the background, so its pixels replace those of the window
            // instead of being blended over them.
            lienzo.setCompositionMode(QPainter::CompositionMode_Source);
            // Only the exposed parts are copied. With the bar above, r = (50, 0, 20x30) maps to
            // (120, 40, 40x60) in the window and, less the bar's corner, to (100, 0, 40x60) in the
            // picture.
            for (const QRect& r : static_cast<QPaintEvent*>(Evento)->region())
                lienzo.drawImage(QRectF(r), d->second, QRectF(lienzo.deviceTransform().mapRect(QRectF(r)).translated(-sitio.topLeft())));
            return true;
        }
        // Qt allows one active painter on a widget, so this one must end before the bar opens its
        // own.
        lienzo.end();
        // A new state, drawn by the bar as always; the whole bar drawn (the background under it
        // already there) is kept as the window shows it.
        if (!static_cast<QPaintEvent*>(Evento)->region().contains(barra->rect())) return false;
        // The bar paints here, inside the filter, so that its finished pixels can be read straight
        // afterwards. From here on the result is true, as the bar has been painted and Qt must not
        // paint it again.
        m_pintando = true;
        QCoreApplication::sendEvent(barra, Evento);
        m_pintando = false;
        const QImage& pixeles = *static_cast<QImage*>(ventana);
        if (!pixeles.rect().contains(sitio)) return true;
        // The picture taken first goes first, however often it was used. The copy has pixels of
        // its own, so later painting in the window doesn't alter it.
        if (m_dibujos.size() >= 4) m_dibujos.erase(m_dibujos.begin());
        m_dibujos.emplace_back(std::move(e), pixeles.copy(sitio));
        return true;
    }

   private:
    std::vector<std::pair<tEstadoBarra, QImage>> m_dibujos;
    bool m_pintando = false;
};

constexpr const char* kGuardado = "tevoDibujoGuardado";

}  // namespace

void Guardar_Dibujo_Pestanas(QTabBar* Barra) {
    // The mark on the bar makes a second call harmless: two filters would each keep pictures of
    // the same bar.
    if (!Barra || Barra->property(kGuardado).toBool()) return;
    Barra->setProperty(kGuardado, true);
    Barra->installEventFilter(new tDibujoPestanas(Barra));
}
