// The order a grid shows rows, groups and value lists in, beside the comparison its filter
// makes (Comparar_Valores, platform/grid/CriteriosFiltro.h).
#pragma once
#include <QVariant>

// As Comparar_Valores (null below every value, numbers by value, dates by time), but texts
// compared without regard to case sort as the engine's TEVO_NOCASE collation sorts a list in grid
// mode, accented letters among their plain ones ("Álvarez" beside "Alvarez", not after "Zola"),
// so a list shows the same order whether the grid sorts it in memory or the query sorts it.
// Equal exactly when Comparar_Valores calls the values equal; with Sin_Mayusculas false, texts
// keep the code order.
int Comparar_Orden_Valores(const QVariant& A, const QVariant& B, bool Sin_Mayusculas);
