/*
 * Builds a menu of four actions, all disabled at first, and asks the function installed in
 * tFormMdi for the current user's rights over a dataset.
 */
#include "shell/MenuAdjunto.h"

#include "shell/Comun.h"
#include "shell/FormMdi.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"

#include <QAction>
#include <QMenu>

QMenu* Crear_Menu_Adjunto(QWidget* Padre, const QString& Nombre, QAction* Ver, QAction* Editar, QAction* Eliminar,
                          QAction* Imprimir) {
    auto* m = new QMenu(Padre);
    m->setObjectName(Nombre);
    m->addActions({Ver, Editar});
    m->addSeparator();
    m->addAction(Eliminar);
    m->addSeparator();
    m->addAction(Imprimir);
    for (QAction* a : {Ver, Editar, Eliminar, Imprimir}) a->setEnabled(false);
    return m;
}

quint8 Derechos_Dataset(tDataset* D) {
    // The installed function may be missing, so it is tested before the call; 0 means no rights.
    if (!D || !Es_Multiusuario() || !Conectado_Servidor() || !tFormMdi::Derechos_Usuario_Dataset) return 0;
    return tFormMdi::Derechos_Usuario_Dataset(Nombre_Usuario_Actual, *D);
}
