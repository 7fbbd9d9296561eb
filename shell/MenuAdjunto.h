// What the pop-up menus of an item's attachments (document, spreadsheet, picture) share: the
// menu's layout and the rights of the connected user that their commands follow.
#pragma once

#include <QtGlobal>

class QAction;
class QMenu;
class QString;
class QWidget;
class tDataset;

// View and edit (or add), delete, print, with a separator between the groups. The four commands
// start disabled: their states depend on the list in front when the menu opens.
QMenu* Crear_Menu_Adjunto(QWidget* Padre, const QString& Nombre, QAction* Ver, QAction* Editar, QAction* Eliminar,
                          QAction* Imprimir);
// The connected user's rights on the dataset's table; 0 when not connected to a server (the
// commands then do not look at them) or without a dataset.
quint8 Derechos_Dataset(tDataset* D);
