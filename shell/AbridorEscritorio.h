// The desktop's opener of addresses: web, ftp and mail addresses and files are handed to the
// desktop, and the user is told, in a box, when the desktop reports that no program opens them.
#pragma once

#include <QUrl>

// Hands the desktop the address. On Linux the desktop's opener (xdg-open) is run and its answer
// awaited without blocking; elsewhere the system's own call answers at once.
void Abrir_Con_Escritorio(const QUrl& Url);
// Makes Abrir_Con_Escritorio the program's handler of web, ftp, mail and file addresses, so every
// command that opens one through the desktop services reports a failure instead of failing unseen.
void Instalar_Abridor_Escritorio();
