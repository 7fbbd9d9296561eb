// The style of a list window's coloured bars.
#include "shell/EstiloBarraLista.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

namespace {
const char* const kFondo = "tevoFondoBarra";

// Only the bar itself uses it: a widget's own style is not handed down to the widgets it holds.
class tEstiloBarraLista : public QProxyStyle {
   public:
    // A style of the application's kind of its own: a proxy owns the style it wraps, and the
    // application's one is not ours to give.
    tEstiloBarraLista() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
        setObjectName(QStringLiteral("EstiloBarraLista"));
    }

    int pixelMetric(PixelMetric Metrica, const QStyleOption* Opcion, const QWidget* Widget) const override {
        // A bar without a border: the buttons keep only their margin from its edges.
        if (Metrica == PM_ToolBarFrameWidth && Con_Fondo(Widget)) return 0;
        return QProxyStyle::pixelMetric(Metrica, Opcion, Widget);
    }

    void drawControl(ControlElement Elemento, const QStyleOption* Opcion, QPainter* Lienzo,
                     const QWidget* Widget) const override {
        if (Elemento == CE_ToolBar && Con_Fondo(Widget)) {
            // The background alone: a bar without a border draws none of the style's own.
            Lienzo->fillRect(Opcion->rect, Widget->property(kFondo).value<QBrush>());
            return;
        }
        QProxyStyle::drawControl(Elemento, Opcion, Lienzo, Widget);
    }

   private:
    static bool Con_Fondo(const QWidget* Widget) { return Widget && Widget->property(kFondo).isValid(); }
};

QStyle* Estilo_Barras() {
    // One for every bar of the program, freed with the application.
    static QPointer<QStyle> estilo;
    if (!estilo) {
        estilo = new tEstiloBarraLista;
        estilo->setParent(qApp);
    }
    return estilo;
}
}  // namespace

void Pintar_Fondo_Barra(QToolBar* Barra, const QBrush& Fondo) {
    if (!Barra) return;
    Barra->setProperty(kFondo, QVariant::fromValue(Fondo));
    if (Barra->style() != Estilo_Barras()) Barra->setStyle(Estilo_Barras());
    Barra->update();
}

void Quitar_Fondo_Barra(QToolBar* Barra) {
    if (!Fondo_Barra_Pintado(Barra)) return;
    Barra->setProperty(kFondo, QVariant());
    Barra->setStyle(nullptr);
    Barra->update();
}

bool Fondo_Barra_Pintado(const QToolBar* Barra) { return Barra && Barra->property(kFondo).isValid(); }
