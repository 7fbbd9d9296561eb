// The footer summaries of a grid-mode view as one statement that a caller runs where it likes
// (on a connection of its own, away from the thread that paints), and the row it gives put back
// into the footer. Calcular_Sumarios_Sql (ConsultasSqlGrid.h) is the two run in one go on the
// grids' work query; both live in its unit, which knows which names may reach the statement.
#pragma once

#include <QStringList>
#include <QVariantList>
#include <vector>

class tBaseDatos;
class tVistaGrid;

struct tSentenciaSumarios {
    QStringList Sql;           // in the system's SQL, its lines
    std::vector<size_t> Items;  // the footer item of each column of its row
    tBaseDatos* Base = nullptr;  // the list's database
    // Set when the footer was filled without a statement (see Sentencia_Sumarios_Sql).
    bool Rellenado = false;
};

// False when there is nothing to run: the same cases as Calcular_Sumarios_Sql, an open list
// without rows, and a paged list whose own count of its rows worked the footer out in the same
// pass; those two fill the footer at once (and set Rellenado). A paged list is asked to count its
// rows so from then on. Raises when the list's table is not one that may be written into a
// statement.
bool Sentencia_Sumarios_Sql(tVistaGrid& Vista, tSentenciaSumarios& Sentencia);
void Aplicar_Sumarios_Sql(tVistaGrid& Vista, const tSentenciaSumarios& Sentencia, const QVariantList& Fila);
