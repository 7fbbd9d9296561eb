// Version texts: the program's title and version as every place shows or stores them.
#pragma once

#include <QString>

QString Titulo_Programa();
// Four characters "d.dd", so that text comparison orders versions; the options file stores them.
QString Texto_Version();
// The release date as a long date text without the week day ("May 18, 2015").
QString Fecha_Publicacion();
QString Titulo_Con_Version();
QString Texto_Aviso_Legal();
// The title; in multi-user mode with Multiusuario True followed by " Multiuser", with it False
// and connected followed by " [user]".
QString Titulo_Programa_Modo(bool Multiusuario);
// Titulo_Programa_Modo(True) and the version; with the flag False the title with the version
// and, while connected, " [user]".
QString Titulo_Version_Modo(bool Multiusuario);
