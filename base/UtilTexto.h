// Text routines used across the program.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>

// Case conversion that changes only "a" to "z" and the Spanish accented letters (á é í ó ú ñ),
// so that searches, SQL texts, captions and file names behave the same on every system locale.
// Other letters ("ü", "à", ...) are left as they are. Works on Unicode characters.
QString Mayusculas_Con_Acentos(const QString& Texto);
QString Minusculas_Con_Acentos(const QString& Texto);
inline QString Mayusculas(const QString& Texto) { return Mayusculas_Con_Acentos(Texto); }
inline QString Minusculas(const QString& Texto) { return Minusculas_Con_Acentos(Texto); }
// The first character in capitals, the rest unchanged.
QString Primera_Mayuscula(const QString& Texto);

// The ";"-separated parts of Texto, untrimmed; empty inner parts kept, a trailing ";" adds none.
void Texto_A_Lista(const QString& Texto, QStringList& Lista);
// The upper-cased character after the first "&" of a caption, or QChar(0).
QChar Tecla_Rapida(const QString& Texto);
// Every Viejo becomes Nuevo; a Nuevo of QChar(0) removes them.
QString Reemplazar_Caracter(const QString& Texto, QChar Viejo, QChar Nuevo);
int Contar_Caracter(const QString& Texto, QChar Caracter);
// The text between the first Desde and the first Hasta after it (from the start when Desde is
// empty). Modo 1 then cuts Texto so that it starts with Hasta, Modo 2 cuts it past Hasta,
// Modo 0 leaves it. Nothing found: empty result, Texto unchanged.
QString Extraer_Texto_Entre(QString& Texto, const QString& Desde, const QString& Hasta, uint8_t Modo);
