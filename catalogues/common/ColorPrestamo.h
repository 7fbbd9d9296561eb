#pragma once
#include <QColor>
#include <QDate>

// How a loan's due date is drawn, wherever it shows (module lists, their record card and
// information pane, the loans window). Pure: the caller reads the record and the options.
enum class tColorPrestamo { Ninguno, Granate, Rojo };

// Prestado: the item is out (in the loans window: the loan has not been returned).
// Limite: the due date; an invalid date (a NULL in the table) never falls due.
// Dias_Aviso: days before the due date from which the loan counts as due soon.
// Due within the warning days gives maroon; due today or earlier, red; otherwise none.
tColorPrestamo Color_Prestamo(bool Prestado, const QDate& Limite, const QDate& Hoy, int Dias_Aviso);

// The text colour for each case (invalid for Ninguno); drawn bold.
QColor Color_Texto_Prestamo(tColorPrestamo Color);
