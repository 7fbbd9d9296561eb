// The OK and Cancel buttons of the word processor's dialogs, wired to accept and reject.
#pragma once

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* Botones_Aceptar_Cancelar(QDialog* Dialogo);
