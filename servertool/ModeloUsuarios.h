// The users grid's model: the rows read in one query, kept as they are; a cell's text is made
// only when a view asks for it, so thousands of users cost one reset and the rows on screen.
// The search look-up lists the same model (its first column).
#pragma once

#include "data/GestionUsuariosRed.h"

#include <QAbstractTableModel>
#include <QFont>
#include <vector>

namespace Admin {

class TModeloUsuarios : public QAbstractTableModel {
   public:
    enum { COL_USUARIO, COL_NOMBRE, COL_PERFIL, COL_DERECHOS, NUM_COLUMNAS };

    explicit TModeloUsuarios(QObject* Padre = nullptr);

    // Replaces every row at once (one reset for the grid and the look-up).
    void Asignar(std::vector<tFilaUsuarioRed> Filas);
    void Vaciar() { Asignar({}); }
    const std::vector<tFilaUsuarioRed>& Filas() const { return vFilas; }
    // The row of the user with that key, or -1.
    int Fila_De_Registro(qint64 Id) const;
    // The font of the user name column.
    void Fuente_Usuario(const QFont& F) { FuenteUsuario = F; }

    int rowCount(const QModelIndex& Padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& Padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& Indice, int Rol = Qt::DisplayRole) const override;
    QVariant headerData(int Seccion, Qt::Orientation Orientacion, int Rol = Qt::DisplayRole) const override;

   private:
    std::vector<tFilaUsuarioRed> vFilas;
    QFont FuenteUsuario;
};

}  // namespace Admin
