// The program's message boxes: every layer informs and asks the user through these. Only the
// calls: the box's window is in shell/FormAvisos.h, which hands it over at start-up
// (Instalar_Caja_Avisos in base/ManejadorAvisos.h), so this header pulls in no widget.
#pragma once

#include <QString>
#include <cstdint>

enum tTipoAviso : uint8_t { taError = 0, taInformacion = 1, taAdvertencia = 2, taConfirmacion = 3 };
enum tBotonesAviso : uint8_t { tbSiNo = 0, tbAceptarCancelar = 1, tbAceptar = 2 };

// The caption: Titulo when not empty, else the kind's name ("Error" for an unknown kind).
QString Titulo_Aviso(const QString& Titulo, uint8_t Tipo);
// Informs with a single accept button (which also answers Escape).
void Avisar(const QString& Titulo, const QString& Mensaje, uint8_t Tipo);
// Asks; True when the first button (Yes or Accept) closed the box.
bool Confirmar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones);
bool Mostrar_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                   uint8_t Botones);

// Unattended runs (scripts, the test suite): when the environment variable
// TEVO_AVISOS_DESATENDIDOS is set, no box is shown; its caption and message are written to the
// standard error output and the default button answers. The same happens in a program without
// windows (no box handed over).
bool Avisos_Desatendidos();

// The message as a box shows it: Windows line breaks ("\r\n", "\r") become "\n".
QString Texto_Aviso(const QString& Mensaje);

// A Windows colour value that stands for no colour (the control keeps its own).
constexpr uint32_t CLR_NINGUNO = 0x1FFFFFFF;

// Error and Warning boxes beep; any kind outside the four known ones is shown as an error.
bool Aviso_Con_Pitido(uint8_t Tipo);

