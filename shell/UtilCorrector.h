// The program's one spell checker: made once at start-up with its folders, dictionaries and
// behaviour settings, then shared by every rich-text control that checks as you type and by
// the spelling dialog. Until it is configured the controls are simply not checked.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/spell/ResaltadorOrtografia.h"

class QTextEdit;
class QWidget;
class tCorrectorOrtografico;

// The user's spell folder (settings, learning file, user dictionary): "Spell" in the program's
// folder when it exists, otherwise "Spell" in the companion-file folder, created when missing.
QString Dir_Spell_Usuario();

// What the checker is set up with; the folders and files follow the install folders of
// base/TevoSoft.h.
struct tConfigCorrector {
    QString Spell_Usuario;           // the user's spell folder (settings, learning file, user dictionary)
    QStringList Carpetas;            // dictionary folders, searched in this order
    QString Fichero_Config;          // the settings file, "Spell.cfg" in the user's folder
    QString Fichero_Aprendizaje;     // the learning file, "Learning.adl" in the user's folder
    QString Diccionario_Principal = QStringLiteral("en_US");
    QString Diccionario_Usuario = QStringLiteral("User_Dictionary.adu");
    bool Revisar_Al_Escribir = true;  // check as you type
    bool Autocorregir = false;        // suggestions never replace a word by themselves
    int Ayuda_Corrector = 0, Ayuda_Opciones = 0;
};

// The settings the program starts the checker with: the user's spell folder first, then the
// program's dictionary folder, then the installed shared one, then the system's.
tConfigCorrector Config_Corrector_Defecto();

// Makes the shared checker once (a second call changes nothing and returns the same one) and
// reads the user's choices from the settings file. The help contexts are those of the
// spelling dialog and of its options.
tCorrectorOrtografico* Configurar_Corrector(int Ayuda_Corrector, int Ayuda_Opciones);
// The same with explicit settings (tests, and a start-up that wants other folders).
tCorrectorOrtografico* Configurar_Corrector(const tConfigCorrector& Config);
// The shared checker, or null before Configurar_Corrector.
tCorrectorOrtografico* Corrector_Compartido();
const tConfigCorrector& Config_Corrector();
// Frees the checker (program end and tests); the controls it marked lose their marks.
void Liberar_Corrector();

// Check as you type in a control: nothing before the checker is configured, for a read-only
// control, or while the user has switched checking as you type off. The platform's
// Desactivar_Corrector_Control(QTextEdit*) stops it (and does nothing where nothing runs).
void Activar_Corrector_Control(QTextEdit* Control);

// The user's choice of checking as you type, kept in the settings file; controls already
// checked follow it only when activated again.
void Usar_Revision_Al_Escribir(bool Activar);

// Runs the spelling dialog over a control; 0 changes when there is no checker.
int Revisar_Ortografia(QTextEdit* Control, QWidget* Padre);
