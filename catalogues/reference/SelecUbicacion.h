// The location picker: every location as a tree, read on a cursor of its own so that moving in
// the picker never moves the list window's or an editor's dataset. A location being edited can
// exclude itself and everything under it, so it cannot be chosen as its own parent.
#pragma once

#include "shell/FormBase.h"

#include <QString>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormSelecUbicacion : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormSelecUbicacion(QWidget* Padre = nullptr);

    // The location (and everything under it) that may not be chosen; 0: none.
    qint64 Excluir = 0;
    // After OK: the chosen Id and its full name (empty when the Id is not above 0).
    qint64 Id_Elegido = -1;
    QString Nombre_Elegido;

    // The node of a location, null when the tree does not show it.
    QTreeWidgetItem* Nodo(qint64 Id) const;

    QTreeWidget* DBTreeView = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;

   private:
    void Cargar();
    void Actualizar_Boton_Aceptar();
    void BtnAceptarClick();
};

// Shows the picker modally. OK: Id and full name of the chosen location; otherwise Id -1 and an
// empty name. Excluir: a location that may not be chosen, nor any location under it.
void Seleccionar_Ubicacion(qint64& Id, QString& Nombre, qint64 Excluir = 0);
