// Opening documents, folders, web and e-mail addresses with the desktop's handlers, and starting
// helper programs (calculator, text editor) that the program may end again at shut-down.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The text that is opened: Fichero as given, with "mailto:" in front of a bare e-mail address
// (a text holding "@" that is no http, https or ftp address and has no mailto scheme yet).
QString Destino_Documento(const QString& Fichero);
// The address handed to the desktop: web, ftp, mail and file addresses as they are; anything else
// is a local path, taken relative to Carpeta when it is not absolute.
QUrl Url_Documento(const QString& Destino, const QString& Carpeta);
// True for files the desktop would run rather than show (programs, scripts, launchers).
bool Es_Programa(const QString& Ruta);

// Opens Fichero with the desktop's handler. A local file that is a program is never run: it is
// refused (False). Parametros and Modo_Ventana have no meaning for the desktop's handlers.
bool Abrir_Documento(const QString& Fichero, const QString& Parametros, const QString& Carpeta,
                     int Modo_Ventana);

// Starts the program Fichero with Parametros in Carpeta (or opens it as a document when it is not
// a program). With Unica and a Clase_Ventana, a program of that class that this program started
// and that still runs is not started twice: with Modo_Ventana 0 it is ended (waiting a bounded
// time) and started anew, otherwise nothing happens. True when the program runs.
bool Ejecutar_Programa(const QString& Fichero, const QString& Parametros, const QString& Carpeta, int Modo_Ventana,
                       const QString& Clase_Ventana, bool Unica);
// The same with the arguments as a list, handed to the program as they are (no shell, no
// splitting or quoting of their own).
bool Ejecutar_Programa(const QString& Fichero, const QStringList& Argumentos, const QString& Carpeta, int Modo_Ventana,
                       const QString& Clase_Ventana, bool Unica);
// True while the program started under Clase by Ejecutar_Programa still runs.
bool Programa_En_Marcha(const QString& Clase);
// Asks the program that this program started under Clase to end; nothing when there is none.
// Processes this program did not start are never touched. Titulo is not used on Linux.
bool Cerrar_Ventana_Clase(const QString& Clase, const QString& Titulo);

// The address book's web and e-mail buttons. What a record holds is typed by anyone, so only
// what those buttons are for is opened: a web page by http or https (a text without a scheme
// is taken as a web address and gets "http://"), an e-mail address by mailto: with one plain
// address and nothing after it. Any other scheme (file:, javascript:, ftp:, a program's path),
// blanks inside the address or a malformed host give an empty address.
QUrl Url_Web(const QString& Texto);
QUrl Url_Correo(const QString& Texto);
// Opens the address with the desktop's handler; nothing for an empty text. A refused text, or a
// desktop without a handler, is reported in a box; False then.
bool Abrir_Web(const QString& Texto);
bool Abrir_Correo(const QString& Texto);
