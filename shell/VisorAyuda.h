// The help viewer: the program's own help pages, HTML files in the "Help" folder of the program
// folder ("index.html" the contents, "indice.html" the index, "<context>.html" the topic of a
// help context). One viewer window serves the whole program. Without the pages the commands say
// so in a message instead.
#pragma once

#include "shell/FormBase.h"

#include <QUrl>

class QPushButton;
class QTextBrowser;

// The folder of the help pages.
QString Carpeta_Ayuda();
// The page of a help context: its own page when it exists, else the contents; empty when the
// help pages are not installed.
QString Pagina_Ayuda(int Contexto);

// The help commands. Padre owns the viewer window (the main window). False, after telling the
// user, when the help pages are not installed. A context 0 shows nothing.
bool Mostrar_Contenido_Ayuda(QWidget* Padre);
bool Mostrar_Indice_Ayuda(QWidget* Padre);
bool Mostrar_Ayuda(int Contexto, QWidget* Padre);

// F1: the help context of what the user is on. An open menu's highlighted command with a help
// context of its own (its "tevoContextoAyuda" property) comes first; then, from the focused
// control (or Ventana when nothing has the focus) outwards, the first control with such a
// property or window built on the base form with a context. 0 when none has one.
int Contexto_Ayuda_Actual(QWidget* Ventana = nullptr);
// Installed once by the main window: F1 pressed in any window of the program (a dialog over the
// main window included, where the main window's F1 command cannot be reached) shows the topic
// of Contexto_Ayuda_Actual.
void Instalar_Tecla_Ayuda(QWidget* Principal);

class TFormVisorAyuda : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormVisorAyuda(QWidget* Padre = nullptr);
    void Mostrar_Pagina(const QString& Fichero);

    QTextBrowser* Visor = nullptr;
    QPushButton *BtnContenido = nullptr, *BtnIndice = nullptr, *BtnAtras = nullptr, *BtnAdelante = nullptr,
                *BtnCerrar = nullptr;
};
