// Every text the grid suite shows to the user, in one place. The suite speaks English whatever
// the program's own language, so these never go through the translation table.
#pragma once
#include "platform/grid/CriteriosFiltro.h"

#include <QString>

namespace TextosGrid {

// Filter drop-down of a column header.
inline QString Todos() { return QStringLiteral("(All)"); }
inline QString Personalizado() { return QStringLiteral("(Custom...)"); }
inline QString Vacios() { return QStringLiteral("(Blanks)"); }
inline QString No_Vacios() { return QStringLiteral("(Non blanks)"); }

// Filter panel and dialogs.
inline QString Personalizar() { return QStringLiteral("Customize..."); }
inline QString Titulo_Filtro_Columna() { return QStringLiteral("Custom Filter"); }
inline QString Titulo_Constructor() { return QStringLiteral("Filter Builder"); }
inline QString Mostrar_Filas() { return QStringLiteral("Show rows where:"); }
inline QString Y() { return QStringLiteral("and"); }
inline QString O() { return QStringLiteral("or"); }
inline QString No_Y() { return QStringLiteral("not and"); }
inline QString No_O() { return QStringLiteral("not or"); }
inline QString Anadir_Condicion() { return QStringLiteral("Add Condition"); }
inline QString Anadir_Grupo() { return QStringLiteral("Add Group"); }
inline QString Borrar() { return QStringLiteral("Delete"); }
inline QString Aceptar() { return QStringLiteral("OK"); }
inline QString Cancelar() { return QStringLiteral("Cancel"); }
inline QString Cerrar() { return QStringLiteral("Close"); }
inline QString Campo() { return QStringLiteral("Column"); }
inline QString Operador() { return QStringLiteral("Operator"); }
inline QString Valor() { return QStringLiteral("Value"); }
inline QString Agrupar_Aqui() { return QStringLiteral("Drag a column header here to group by that column"); }
inline QString Blanco() { return QStringLiteral("blank"); }
inline QString Verdadero() { return QStringLiteral("True"); }
inline QString Falso() { return QStringLiteral("False"); }
inline QString Filtro_Desactivado() { return QStringLiteral("Filter is off"); }

// Column chooser.
inline QString Titulo_Columnas() { return QStringLiteral("Customization"); }
inline QString Explicacion_Columnas() { return QStringLiteral("Columns shown in the view:"); }

// Memo editor.
inline QString Titulo_Memo() { return QStringLiteral("Text"); }

// Operators as the dialogs name them. A blank test is "equals" or "does not equal" with no value.
inline QString Es_Vacio() { return QStringLiteral("is blank"); }
inline QString No_Es_Vacio() { return QStringLiteral("is not blank"); }
inline QString Operador_Criterio(tOperadorCriterio Op) {
    static const char* const nombres[] = {
        "equals", "does not equal", "is less than", "is less than or equal to", "is greater than",
        "is greater than or equal to", "like", "not like", "between", "not between", "in", "not in",
        "is yesterday", "is today", "is tomorrow", "is last 7 days", "is last week", "is last 14 days",
        "is last two weeks", "is last 30 days", "is last month", "is last year", "is past", "is this week",
        "is this month", "is this year", "is next 7 days", "is next week", "is next 14 days",
        "is next two weeks", "is next 30 days", "is next month", "is next year", "is future"};
    return QString::fromLatin1(nombres[int(Op)]);
}

// Summaries: the usual text of each kind; "%1" stands for the value.
inline QString Sumario_Cuenta() { return QStringLiteral("Count = %1"); }
inline QString Sumario_Suma() { return QStringLiteral("Sum = %1"); }
inline QString Sumario_Minimo() { return QStringLiteral("Min = %1"); }
inline QString Sumario_Maximo() { return QStringLiteral("Max = %1"); }
inline QString Sumario_Media() { return QStringLiteral("Average = %1"); }

}  // namespace TextosGrid
