// Text routines used across the program.
#pragma once

#include <QString>

// Case conversion that changes only "a" to "z" and the Spanish accented letters, so that
// searches, SQL texts, captions and file names behave the same on every system locale.
QString Mayusculas(const QString& Texto);
QString Minusculas(const QString& Texto);
