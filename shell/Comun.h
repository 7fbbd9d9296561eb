// Small routines of the common unit that the start-up, the main window and the list windows
// share: the server-connection test, the appearance settings, information panels, the page
// menus, telephone dialling and the delete confirmation. The titles by mode live with the
// version texts (base/Version.h); the data folder in base/CarpetaDatos.h; the data password
// in base/PasswordDatos.h.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QAction;
class QMenu;
class QTabWidget;
class QWidget;
class tFormMdi;

// The active list window: the target of the shared commands' messages. The main window sets it
// when a module tab becomes active and clears it when none is; a list window sets it when shown
// and clears it when it goes away.
extern tFormMdi* FormMdiActivo;

// The width in pixels of the monitor showing the active window (the first monitor when no
// window is active).
int Ancho_Pantalla();

// Copies the appearance options of the configuration record into the base form's appearance
// settings (shell/AspectoFormBase.h) and marks them loaded.
void Aplicar_Opciones_Aspecto();

// Turns a container of information fields into a read-only display: its edit boxes, memos and
// rich edits (and its childless panels) get the information-field font and colour, leave the
// tab order and become read-only; edit boxes and rich edits select their whole text on entry.
// Containers inside are walked too. A tab widget named "pcInfo" with a menu given takes its
// tab captions from the menu's items (without their accelerator) and loses its tab icons.
void Preparar_Paneles_Info(QWidget* Contenedor, QMenu* Menu = nullptr);

// Checks the menu item at the tab widget's current index (the next one when that item is a
// separator) and, with Segundo given, the item of Segundo's sub-menu at the same index. The
// other checkable items of each menu are unchecked, since only one page is active.
void Marcar_Menu_Pagina_Activa(QMenu* Menu, QAction* Segundo, QTabWidget* Paginas);

// The tel: address of a telephone number, or an empty address when the number is empty or
// holds anything but digits, a leading "+", "*", "#" and the usual visual separators (blanks,
// "-", ".", "(", ")"), which are dropped. Letters or URL delimiters never reach the address.
QUrl Url_Telefono(const QString& Numero);
// Hands the number to the desktop's telephone application through a tel: address. An empty
// number does nothing (False). A number that cannot be dialled, or a desktop without a
// telephone application, is reported in a box titled "Phone Dialer" (False). Nombre is the
// party called: a tel: address carries no name, so it only appears in those messages.
bool Marcar_Telefono(const QString& Nombre, const QString& Numero);

// Asks before a deletion when the options want it (confirm deletions; with Extendido also when
// the record is shown before deleting), with Confirmar_Eliminar_Registro; True when the
// deletion may go on.
bool Pedir_Confirmacion_Borrar(const QString& Descripcion, bool Extendido);

// The document commands of the list windows and item editors. The rich-text editor lives in a
// layer above; the program's start hands it over here.
class tDataset;
class tFuenteDatos;
using tEditorDocumentoRtf = bool (*)(int Modo, tFuenteDatos* Fuente, const QString& Campo, bool Cerrar_Doble_Click,
                                     bool Grabar_Al_Aceptar, const QString& Titulo);
void Registrar_Editor_Documento_Rtf(tEditorDocumentoRtf Editor);

// "Plural name: title" of the record the dataset is on (just the title when the function has
// no plural name; empty on any error).
QString Titulo_Registro(tDataset* Dataset);

// Opens the rich-text editor on the field of the source's current record (on files without a
// source), captioned with the record; a double click closes it when the option to maximise memo
// fields is on. The editor's result; False when no editor is registered.
bool Abrir_Documento_Rtf(int Modo, tFuenteDatos* Fuente, const QString& Campo);

// The view (0), edit (1) and delete (3) commands of a record's document. Dataset is the list's
// dataset, Vivo its live twin when the list holds a read-only result (or null): edits and
// deletions go through the twin, opened for the purpose, on the same record, and closed again.
// Editing puts the record in edit state when it is not, and posts it when the editor closed
// with OK (otherwise cancels); deleting asks first. Despues runs after a change was posted.
// True when the document was changed.
bool Comando_Documento_Rtf(int Modo, tDataset* Dataset, tDataset* Vivo, const QString& Campo,
                           const std::function<void()>& Despues = {});
