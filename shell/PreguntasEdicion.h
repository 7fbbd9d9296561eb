// The standard questions of the edit dialogs (Yes/No, No as the default; True means Yes).
#pragma once

#include <QString>

bool Confirmar_Cancelar_Modificaciones();
// Nombre, when given, is shown in double quotes below the question.
bool Confirmar_Eliminar_Registro(const QString& Nombre);
// Que names what is printed; "the report" when empty.
bool Confirmar_Imprimir(const QString& Que);

// The message texts, for callers that need them without a box.
QString Texto_Eliminar_Registro(const QString& Nombre);
QString Texto_Imprimir(const QString& Que);
