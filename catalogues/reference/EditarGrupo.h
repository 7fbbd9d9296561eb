// The groups: thirteen short name lists on BdGrupos (the user's groups of each catalogue, and
// the movie and music formats, genres, types, colours and certifications), each kind a view of
// the auxiliary data module. One dialog class and one list class serve every kind; the kind is
// given to both when they are created, and the list window's name carries it ("FormGrupos19"),
// so that each kind keeps its own window position and grid layouts.
#pragma once

#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/ListaReferencia.h"

class tDBLookupComboBox;

class TFormEditarGrupo : public TFormEditarReferencia {
    Q_OBJECT
   public:
    TFormEditarGrupo(QWidget* Propietario, quint8 Funcion);
    // Creates a group of kind Funcion from a name typed into a combo: a fresh dialog opened in
    // mode new with the name; the combo shows the group once it is added.
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, quint8 Funcion);
};

class TFormGrupos : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormGrupos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};
