// Case conversion and comparison as the system does it everywhere: only "a" to "z" and the
// Spanish accented letters change case, so results do not depend on the machine's locale.
// SQLite's upper(), lower() and the TEVO_NOCASE collation use these too.
#pragma once
#include <QString>

namespace TextoEspanol {
QString Mayusculas(const QString& Texto);
QString Minusculas(const QString& Texto);
// <0, 0, >0 comparing the two texts in capitals, character by character.
int Comparar_Sin_Caso(QStringView A, QStringView B);
}  // namespace TextoEspanol
