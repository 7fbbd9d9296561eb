// The style of a list window's information pane tab bar.
#include "shell/EstiloPestanasPanel.h"

#include "shell/DibujoPestanas.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <memory>

namespace {

constexpr int kAltoPestana = 18;
constexpr int kMargenTexto = 8;
// What a tab with an icon takes beyond the icon and its gap that the bar itself counts: the
// icon's offset and spacing as the common style lays a tab out.
constexpr int kHolguraIcono = 12;

// Only the bar itself uses it: a widget's own style is not handed down to the widgets it holds.
class tEstiloPestanasPanel : public QProxyStyle {
   public:
    // A style of the application's kind of its own: a proxy owns the style it wraps, and the
    // application's one is not ours to give.
    tEstiloPestanasPanel()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
          m_forma(QStyleFactory::create(QStringLiteral("Windows"))) {
        setObjectName(QStringLiteral("EstiloPestanasPanel"));
    }

    int pixelMetric(PixelMetric Metrica, const QStyleOption* Opcion, const QWidget* Widget) const override {
        // The room around a tab's text is the tab's own margin alone, and the current tab's text
        // does not stand apart from the others'.
        switch (Metrica) {
            case PM_TabBarTabHSpace:
            case PM_TabBarTabVSpace:
            case PM_TabBarTabShiftHorizontal:
            case PM_TabBarTabShiftVertical: return 0;
            default: return QProxyStyle::pixelMetric(Metrica, Opcion, Widget);
        }
    }

    QSize sizeFromContents(ContentsType Tipo, const QStyleOption* Opcion, const QSize& Contenido,
                           const QWidget* Widget) const override {
        if (Tipo != CT_TabBarTab) return QProxyStyle::sizeFromContents(Tipo, Opcion, Contenido, Widget);
        const auto* t = qstyleoption_cast<const QStyleOptionTab*>(Opcion);
        const int icono = t && !t->icon.isNull() ? kHolguraIcono : 0;
        return QSize(Contenido.width() + icono + 2 * kMargenTexto, kAltoPestana);
    }

    void drawControl(ControlElement Elemento, const QStyleOption* Opcion, QPainter* Lienzo,
                     const QWidget* Widget) const override {
        if (Elemento == CE_TabBarTabShape && m_forma) {
            m_forma->drawControl(Elemento, Opcion, Lienzo, Widget);
            return;
        }
        if (Elemento == CE_TabBarTabLabel) {
            if (const auto* t = qstyleoption_cast<const QStyleOptionTab*>(Opcion)) {
                QStyleOptionTab sin_margen(*t);
                sin_margen.rect = t->rect.adjusted(kMargenTexto, 0, -kMargenTexto, 0);
                QProxyStyle::drawControl(Elemento, &sin_margen, Lienzo, Widget);
                return;
            }
        }
        QProxyStyle::drawControl(Elemento, Opcion, Lienzo, Widget);
    }

   private:
    std::unique_ptr<QStyle> m_forma;
};

QStyle* Estilo() {
    // One for every pane of the program, freed with the application.
    static QPointer<QStyle> estilo;
    if (!estilo) {
        estilo = new tEstiloPestanasPanel;
        estilo->setParent(qApp);
    }
    return estilo;
}
}  // namespace

void Estilo_Pestanas_Panel(QTabBar* Barra) {
    if (Barra && Barra->style() != Estilo()) Barra->setStyle(Estilo());
    Guardar_Dibujo_Pestanas(Barra);
}
