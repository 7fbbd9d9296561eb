// A standard icon of a style, made once per style: the style decodes its pictures from files on
// every request, and each list window asks for the same few dozen (navigator buttons, sort arrows
// painted with every header, the grid menus).
#pragma once
#include <QIcon>
#include <QStyle>

// The icon as Estilo->standardIcon(Icono) gives it; kept while Estilo is the application's style
// (a widget with its own style sheet is asked each time, as its sheet may draw it otherwise).
QIcon Icono_Estandar(const QStyle* Estilo, QStyle::StandardPixmap Icono);
// The same with the application's style.
QIcon Icono_Estandar(QStyle::StandardPixmap Icono);
