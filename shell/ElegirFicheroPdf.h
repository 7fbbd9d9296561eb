// The PDF file of an export, chosen the same way by every PDF export of the program: a save
// dialog titled "Select a PDF file" (a new name can be typed), starting in the configured PDF
// folder when it exists, which follows the folder of every file chosen; then the program's own
// question before a file that exists is overwritten.
#pragma once

#include <QString>

class QWidget;

// What became of a request to save something as PDF.
enum class tResultadoPdf { Hecho, Cancelado, Rechazado, Error };

// Hecho with the file in Fichero; Cancelado when the dialog was cancelled, Rechazado when the
// user would not overwrite the file.
tResultadoPdf Elegir_Fichero_Pdf(QWidget* Padre, QString* Fichero);
