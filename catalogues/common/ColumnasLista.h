// The columns of the list windows that show a table's own fields (the magazine types, the
// articles): each by field, width and whether the table view shows it at first, captioned with
// the field's display label. The card view shows every field, in an order of its own.
#pragma once

#include <QStringList>
#include <vector>

class tDataset;
class tVistaGrid;

struct tColumnaLista {
    const char* Campo;
    int Ancho;     // 0: the grid's own
    bool Visible;  // in the table view at first
};

// The caption of a field's column: its display label, or the English name of the bookkeeping
// fields that have none.
QString Titulo_Columna_Lista(tDataset* D, const QString& Campo);
// The table view's columns in the given order.
void Columnas_Tabla(tVistaGrid* Vista, tDataset* D, const std::vector<tColumnaLista>& Columnas);
// The card view's rows: the fields of Primeros first, then the others in the given order.
void Columnas_Fichas(tVistaGrid* Vista, tDataset* D, const std::vector<tColumnaLista>& Columnas,
                     const QStringList& Primeros);
// The columns made while D was closed (its fields unknown, so captioned with the field's name)
// captioned with their fields' labels once D is open.
void Titular_Columnas(tVistaGrid* Vista, tDataset* D);
