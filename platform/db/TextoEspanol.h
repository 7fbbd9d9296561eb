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
// <0, 0, >0 in the order of the TEVO_NOCASE collation: the texts in capitals compared first
// without their accents, then, when equal so, with them ("ALVAREZ" < "Álvarez" = "ÁLVAREZ" <
// "Zola"). 0 exactly when Comparar_Sin_Caso gives 0, so a unique name index in this order still
// tells "Alvarez" from "Álvarez".
int Comparar_Orden(QStringView A, QStringView B);
// A key whose plain comparison (QString::compare, code unit by code unit) gives the order of
// Comparar_Orden: the letters without accents in capitals, a separator below every letter, the
// capitals with their accents. For sorting many texts: each key is made once, not at every
// comparison.
QString Clave_Orden(QStringView Texto);
// The accented letters of either case, and at the same places the capitals they sort with; for
// an engine expression that folds accents the same way.
QString Letras_Con_Acento();
QString Letras_Base();
}  // namespace TextoEspanol
