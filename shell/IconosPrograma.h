// The program's pictures: a few icons of a maintained freedesktop-named theme (Adwaita), bundled
// in the program's resources at build time so the windows look the same on every desktop,
// whatever theme the desktop has or lacks. Reached by their freedesktop names; the list of the
// names bundled is shell/iconos/Iconos.txt, the theme's licence is bundled beside them.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

// The bundled icon of that name, every size the theme gives; a null icon for a name not bundled.
QIcon Icono_Programa(const QString& Nombre);
// The icon drawn at the largest square that fits Ancho x Alto, centred on a transparent image of
// that size (what the image lists hold); a null pixmap for a name not bundled.
QPixmap Imagen_Programa(const QString& Nombre, int Ancho, int Alto);
// Every name bundled, in the list's order.
QStringList Nombres_Iconos_Programa();
// The text of the icon theme's licence, as its package states it.
QString Licencia_Iconos_Programa();
// The icon of the main window's command that opens the list of Funcion (what a field's lookup
// button shows); a null icon for a function no command opens.
QIcon Icono_Lista_Funcion(quint8 Funcion);
