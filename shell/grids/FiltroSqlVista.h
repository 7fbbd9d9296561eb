// A grid view's filter and sort written as SQL for the browse queries of large lists: in grid
// mode the grid holds only a window of rows, so its filter and sort become part of the query.
//
// Only field names the view's dataset knows reach the text, and every value goes in as a quoted
// literal (a LIKE pattern with its own escape character), so nothing the user typed or a saved
// layout holds can change what the statement does.
#pragma once

#include "data/ServiciosGrid.h"
#include "platform/grid/CriteriosFiltro.h"

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

class tVistaGrid;

// A filter that names a field the dataset does not have, or an operator that needs values it
// lacks: the filter is refused as a whole rather than written partly.
class tErrorFiltroSql : public std::runtime_error {
   public:
    explicit tErrorFiltroSql(const std::string& Mensaje, const QString& Campo_Filtro = QString())
        : std::runtime_error(Mensaje), Campo(Campo_Filtro) {}
    // The field of the condition that was refused (empty when none can be named); the message
    // is for the error log, the field for finding the column the user knows it by.
    QString Campo;
};

struct tOpcionesFiltroSql {
    // A query tests blanks with IS NULL; other datasets get the design's "= NULL" form, which
    // no engine matches, so they too get the null tests (a blank filter must find blanks).
    QDate Hoy = QDate::currentDate();
    Qt::DayOfWeek Primer_Dia = Qt::Monday;
    // Whether a field name may be written; unset allows none.
    std::function<bool(const QString&)> Campo_Valido;
    // A column shown by name through a lookup (the books' "sMateria" from pMateria): the key
    // field of the list's table, and the table, key and name field the names are read from.
    // Unset, or false for a column that is no lookup.
    struct tLookup {
        QString Clave, Tabla, Clave_Tabla, Nombre;
    };
    std::function<bool(const QString&, tLookup&)> Lookup;
};

// The SQL literal of a value: texts quoted (quotes doubled, line breaks kept inside the
// literal), dates 'yyyy-MM-dd', times 'hh:mm:ss', date-times 'yyyy-MM-dd hh:mm:ss', numbers
// with a "." whatever the locale, Booleans TRUE/FALSE, null NULL.
QString Valor_Sql(const QVariant& Valor);

// A LIKE pattern that matches exactly the text: its "%", "_" and "\" escaped with "\" (the
// patterns written by Texto_Filtro_Sql carry ESCAPE '\').
QString Patron_Literal(const QString& Texto);

// The condition of a criteria tree (without "where"); empty for an empty tree.
QString Texto_Filtro_Sql(const tListaCriterios& Raiz, const tOpcionesFiltroSql& Opciones);

// The view's filter as SQL: empty without a view, an empty or inactive filter. For a detail
// view, Campos_Detalle = Valor_Maestro comes first, AND-joined with the filter.
// Campo_Valido says which field names may be written (unset: the data fields of the view's
// dataset, which exist only while it is open).
QString Filtro_Sql_Vista(tVistaGrid* Vista, const QString& Campos_Detalle = QString(),
                         const QVariant& Valor_Maestro = QVariant(), const QDate& Hoy = QDate::currentDate(),
                         const std::function<bool(const QString&)>& Campo_Valido = {});

// The ORDER BY list (without "order by"). A card view is ordered by Lista (";"-separated names,
// an upper-case first letter A-Z or Ñ ascending, anything else descending); a table or banded
// view by its sorted columns in the order the user added them. Empty for no view.
// Columns whose field Campo_Valido refuses (unset: a field the dataset lacks) are passed over.
QString Orden_Sql_Vista(tVistaGrid* Vista, const QString& Lista,
                        const std::function<bool(const QString&)>& Campo_Valido = {});
// The card-view form of a sort list alone.
QString Orden_Sql_Lista(const QString& Lista);

// A filter the list's statement cannot hold (a saved layout's condition on a column the list no
// longer has, say) would leave the list unfiltered under a filter mark: it goes, so the rows,
// the header's marks and the filter line agree, and the user is told by the column's caption
// (never a field name) once the work under way is over. Nothing is rebuilt for the removal.
void Quitar_Filtro_Rechazado(tVistaGrid& Vista, const tErrorFiltroSql& Error);

// What the data module asks of the grids that show its lists (data/ServiciosGrid.h), answered
// with the routines above: the start-up installs these.
tServiciosGrid Servicios_Grid_Datos();
