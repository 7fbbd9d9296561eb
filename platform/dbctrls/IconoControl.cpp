// Standard icons of the data controls kept per application style.
#include "platform/dbctrls/IconoControl.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

QIcon Icono_Control(const QWidget* Control, QStyle::StandardPixmap Icono) {
    QStyle* estilo = Control ? Control->style() : QApplication::style();
    if (!estilo) return QIcon();
    if (estilo != QApplication::style()) return estilo->standardIcon(Icono);
    // Only from the thread that owns the widgets; a new application style starts afresh.
    static QPointer<QStyle> de_estilo;
    static QHash<int, QIcon> iconos;
    if (de_estilo != estilo) {
        iconos.clear();
        de_estilo = estilo;
    }
    auto it = iconos.constFind(int(Icono));
    if (it == iconos.constEnd()) it = iconos.insert(int(Icono), estilo->standardIcon(Icono));
    return *it;
}
