// The names of the computer and of the logged-on user (status bar, audit fields, error log).
#pragma once

#include <QString>

// The computer's host name, at most 15 characters, as the stored records hold it.
QString Nombre_Equipo();
// The logged-on user's login name.
QString Usuario_Windows();
