// Standard icons kept per application style.
#include "platform/system/vista/IconoEstandar.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

QIcon Icono_Estandar(const QStyle* Estilo, QStyle::StandardPixmap Icono) {
    QStyle* aplicacion = QApplication::style();
    if (!Estilo || Estilo != aplicacion) return Estilo ? Estilo->standardIcon(Icono) : QIcon();
    // Only from the thread that owns the widgets; a new application style starts afresh.
    static QPointer<QStyle> de_estilo;
    static QHash<int, QIcon> iconos;
    if (de_estilo != aplicacion) {
        iconos.clear();
        de_estilo = aplicacion;
    }
    auto it = iconos.constFind(int(Icono));
    if (it == iconos.constEnd()) it = iconos.insert(int(Icono), aplicacion->standardIcon(Icono));
    return *it;
}

QIcon Icono_Estandar(QStyle::StandardPixmap Icono) { return Icono_Estandar(QApplication::style(), Icono); }

QIcon Icono_Estandar(const QWidget* Widget, QStyle::StandardPixmap Icono) {
    if (!Widget) return Icono_Estandar(Icono);
    // A style sheet can give a standard icon only through a property named for it ("...-icon").
    const auto nombra_icono = [](const QString& Hoja) { return Hoja.contains(QLatin1String("icon"), Qt::CaseInsensitive); };
    bool propio = qApp && nombra_icono(qApp->styleSheet());
    for (const QWidget* w = Widget; w && !propio; w = w->parentWidget()) propio = nombra_icono(w->styleSheet());
    if (propio) return Widget->style()->standardIcon(Icono, nullptr, Widget);
    return Icono_Estandar(Icono);
}
