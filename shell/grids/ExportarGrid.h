// Export of a grid's active view to a text, HTML, XML or Excel 97 (.xls) file: every record that
// passes the view's filter, in the view's order, collapsed groups included; the visible columns
// in the order shown. The file is written beside its final name and renamed when complete, so a
// failed export never leaves half a file under the chosen name; then it is opened with the
// desktop's program for its kind.
#pragma once
#include <QString>
#include <functional>

class QWidget;
class tGrid;
class tVistaGrid;

// Kinds, as the menu's tags number them.
enum tTipoExportacion { teTexto = 0, teHtml = 1, teXml = 2, teExcel = 3 };

// "txt", "html", "xml", "xls".
QString Extension_Exportacion(int Tipo);
// The save dialog's filter of the kind.
QString Filtro_Exportacion(int Tipo);
// The name written: the chosen one with its extension replaced by the kind's.
QString Fichero_Exportacion(const QString& Elegido, int Tipo);

// Writes the view into Fichero (taken as it is). Throws EErrorEntradaSalida when the file
// cannot be written; the file is then left as it was.
void Exportar_Vista(tVistaGrid& Vista, int Tipo, const QString& Fichero, const QString& Titulo = QString());

// The menu's export: asks for the file, writes it under the hourglass and opens it. Cancelling
// the dialog does nothing. Failures reach the caller as exceptions.
void Exportar_Datos_cxGrid(tGrid* Grid, int Tipo);

// Seams for the two outside parts: the save dialog (returns the chosen name, empty when
// cancelled) and the desktop's opening of the file. Empty functions restore the real ones.
using tDialogoExportacion = std::function<QString(QWidget* Padre, const QString& Titulo, const QString& Filtro,
                                                  const QString& Extension)>;
void Usar_Dialogo_Exportacion(tDialogoExportacion D);
using tAperturaExportacion = std::function<void(const QString& Fichero)>;
void Usar_Apertura_Exportacion(tAperturaExportacion A);
