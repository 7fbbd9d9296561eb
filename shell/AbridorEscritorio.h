// The desktop's opener of addresses: web, ftp and mail addresses and files are handed to the
// desktop, and the user is told, in a box, when the desktop reports that no program opens them.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Hands the desktop the address. On Linux the desktop's opener (xdg-open) is run and its answer
// awaited without blocking; elsewhere the system's own call answers at once.
void Abrir_Con_Escritorio(const QUrl& Url);
// The same, with Sin_Abridor run in place of the error box when no program opens the address.
void Abrir_Con_Escritorio(const QUrl& Url, std::function<void()> Sin_Abridor);
// A PDF file the program has just written, shown in the desktop's viewer. Where no program
// opens it the user learns where the file is, as news rather than as an error: it is written.
void Mostrar_Pdf_Guardado(const QString& Fichero);
// Makes Abrir_Con_Escritorio the program's handler of web, ftp, mail and file addresses, so every
// command that opens one through the desktop services reports a failure instead of failing unseen.
void Instalar_Abridor_Escritorio();
