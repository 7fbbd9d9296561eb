// The groups' dialog and list window.
#include "catalogues/reference/EditarGrupo.h"

#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/TablasCompartidas.h"

TFormEditarGrupo::TFormEditarGrupo(QWidget* Propietario, quint8 Funcion)
    : TFormEditarReferencia(quint8(Funcion & 0x7F), Propietario) {
    Preparar();
}

void TFormEditarGrupo::Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, quint8 Funcion) {
    if (!Es_Funcion_Grupo(Funcion)) return;
    Crear_Desde_Combo_Referencia(Funcion, Combo, Texto);
}

TFormGrupos::TFormGrupos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaReferencia(Propietario, Funcion, Imagen, Modal) {
    // Position and grid layouts are kept under the window's name: one name per kind.
    setObjectName(objectName() + QString::number(Funcion & 0x7F));
    Preparar();
}
