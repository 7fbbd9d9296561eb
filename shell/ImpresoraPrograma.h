// The printer the program prints on: the desktop's default one until the user picks another in
// Files > Printer setup; every print of the run (reports, documents, pictures) then starts on
// that printer. The choice lasts for the run, as the desktop's default printer outlives it.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

// The chosen printer's name; the desktop's default printer when none was chosen or the chosen
// one is gone; empty when the desktop has no printer.
QString Nombre_Impresora_Programa();
// Chooses the printer by name (empty: back to the desktop's default).
void Fijar_Impresora_Programa(const QString& Nombre);
// Puts the chosen printer into a printer about to print (nothing when none was chosen).
void Preparar_Impresora_Programa(QPrinter& Impresora);

// The printer set-up dialog, titled "Printer setup": the printer and its paper, without the print
// range or copies of a print job; accepted, the printer is the program's. False when cancelled.
// With no printer installed the user is told so instead.
bool Configurar_Impresora(QWidget* Padre);
// The dialog itself, made but not shown, for Configurar_Impresora and its tests.
class QPrintDialog;
QPrintDialog* Crear_Dialogo_Configurar_Impresora(QPrinter& Impresora, QWidget* Padre);
