// The desktop's own calculator and text editor, started from the Tools menu. Which program and
// with which arguments are settings of the program folder (the [Tools] section of the maker's
// settings file): a list of candidates, the first one found on this computer is used.
// They are started directly, never through a shell, and an absent one is reported to the user.
#pragma once

#include <QString>
#include <QStringList>

struct tProgramaEscritorio {
    QStringList Candidatos;  // program names (looked up on the PATH) or full paths
    QStringList Argumentos;
};

// The setting Clave ("Calculator", "TextEditor") and its arguments (Clave + "Arguments").
tProgramaEscritorio Programa_Escritorio(const QString& Clave);
// The full path of the first candidate that exists as a program; empty when none does.
QString Buscar_Programa(const QStringList& Candidatos);
// Starts the program of Clave under the window class Clase (one running copy: a second start
// leaves the running one alone) in Carpeta. Tells the user when no candidate is installed or the
// start failed, and returns False then. Descripcion names the tool in those messages.
bool Iniciar_Programa_Escritorio(const QString& Clave, const QString& Clase, const QString& Carpeta,
                                 const QString& Descripcion);
