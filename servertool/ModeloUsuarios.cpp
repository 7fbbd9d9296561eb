/*
 * Offers a list of users to Qt views as a read-only table. Asignar swaps in a whole new list
 * within a model reset; from then on data() makes each cell's value from the stored row when
 * asked. Fila_De_Registro goes from a user's key to its row number, which holds until the next
 * Asignar.
 */
#include "servertool/ModeloUsuarios.h"

namespace Admin {

TModeloUsuarios::TModeloUsuarios(QObject* Padre) : QAbstractTableModel(Padre) { FuenteUsuario.setBold(true); }

void TModeloUsuarios::Asignar(std::vector<tFilaUsuarioRed> Filas) {
    // The reset makes views drop their indexes and selection; to return to a user afterwards, keep
    // its key and look it up again.
    beginResetModel();
    vFilas = std::move(Filas);
    endResetModel();
}

int TModeloUsuarios::Fila_De_Registro(qint64 Id) const {
    for (size_t i = 0; i < vFilas.size(); ++i)
        if (vFilas[i].IdRegistro == Id) return int(i);
    return -1;
}

// Cells have no children, so a valid parent gives 0, as in columnCount.
int TModeloUsuarios::rowCount(const QModelIndex& Padre) const { return Padre.isValid() ? 0 : int(vFilas.size()); }

int TModeloUsuarios::columnCount(const QModelIndex& Padre) const { return Padre.isValid() ? 0 : NUM_COLUMNAS; }

QVariant TModeloUsuarios::data(const QModelIndex& Indice, int Rol) const {
    if (!Indice.isValid() || Indice.row() >= int(vFilas.size())) return {};
    const tFilaUsuarioRed& f = vFilas[size_t(Indice.row())];
    if (Rol == Qt::FontRole) return Indice.column() == COL_USUARIO ? QVariant(FuenteUsuario) : QVariant();
    // Both roles give the same text, so look-ups that match on the edit role work too.
    if (Rol != Qt::DisplayRole && Rol != Qt::EditRole) return {};
    switch (Indice.column()) {
        case COL_USUARIO: return f.Usuario.Usuario;
        case COL_NOMBRE: return f.Usuario.NombreCompleto;
        case COL_PERFIL: return f.Perfil;
        case COL_DERECHOS: return Texto_Derechos(f.Usuario);
    }
    return {};
}

QVariant TModeloUsuarios::headerData(int Seccion, Qt::Orientation Orientacion, int Rol) const {
    if (Orientacion != Qt::Horizontal || Rol != Qt::DisplayRole) return QAbstractTableModel::headerData(Seccion, Orientacion, Rol);
    switch (Seccion) {
        case COL_USUARIO: return QStringLiteral("User");
        case COL_NOMBRE: return QStringLiteral("Full name");
        case COL_PERFIL: return QStringLiteral("Predefined rights");
        case COL_DERECHOS: return QStringLiteral("Access rights in detail");
    }
    return {};
}

}  // namespace Admin
