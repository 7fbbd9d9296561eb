// The standard icons of the data controls, made once per application style: each standard icon
// made reads its image files again, and every editor holds a navigator and a score of lookups.
#pragma once

#include <QIcon>
#include <QStyle>

class QWidget;

// Control's style's standard icon Icono; kept while the control has the application's style
// (a control under a style sheet gets its own each time, as the sheet may name it).
QIcon Icono_Control(const QWidget* Control, QStyle::StandardPixmap Icono);
