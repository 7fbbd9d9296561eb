// The lists' "Delete available records": every record a list shows, after two questions.
#pragma once

#include <QtGlobal>

class QWidget;
class TFormModuloDatos;

// Deletes every record the list shows (Control: its grid or tree list), after two questions
// (No to either: False, nothing deleted). The rows are found again by a private query on the
// function's table with the list's own condition and filter, and deleted only when they are
// exactly as many as the list shows; rows and attachments go in one transaction, so a failure
// deletes nothing and passes on. True once both questions were answered Yes, also when the
// deletion was refused. The full bar stays on screen Pausa_Fin_Ms after the deletion.
bool Borrar_Registros_Disponibles(TFormModuloDatos& Modulo, quint8 Funcion, QWidget* Control,
                                  int Pausa_Fin_Ms = 1500);
