// A standard icon of a style, made once per style: the style decodes its pictures from files on
// every request, and each list window asks for the same few dozen (navigator buttons, sort arrows
// painted with every header, the grid menus), each editor a score (its navigator, every lookup's
// clear button).
#pragma once
#include <QIcon>
#include <QStyle>

class QWidget;

// The icon as Estilo->standardIcon(Icono) gives it; kept while Estilo is the application's style
// (a widget with its own style sheet is asked each time, as its sheet may draw it otherwise).
QIcon Icono_Estandar(const QStyle* Estilo, QStyle::StandardPixmap Icono);
// The same with the application's style.
QIcon Icono_Estandar(QStyle::StandardPixmap Icono);
// The icon as Widget's style gives it (to Widget): the application style's, kept, when neither the
// application's style sheet nor one of Widget and its parents names an icon (a style sheet that
// sets colours and sizes draws the standard icons as the style under it does).
QIcon Icono_Estandar(const QWidget* Widget, QStyle::StandardPixmap Icono);
