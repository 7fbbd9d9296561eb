// The file types: the names under which an item's file is catalogued, each with its list of
// extensions, one per line. The user never picks an item's type: before each post the data
// module finds it from the file's extension. The dialog adds the extension list to the lookup
// dialog and accepts a type only with a name and at least one extension; there is no creation
// from a combo.
#pragma once

#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/ListaReferencia.h"

class TFormEditarTipoFichero : public TFormEditarReferencia {
    Q_OBJECT
   public:
    explicit TFormEditarTipoFichero(QWidget* Padre = nullptr);
    void Actualizar_Boton_Aceptar() override;

    QLabel* LblExtensiones = nullptr;
    tDBMemo* mExtensiones = nullptr;
};

class TFormTiposFichero : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormTiposFichero(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

// True when the text of an extension list holds an extension: something besides blanks and
// line breaks.
bool Hay_Extensiones(const QString& Lista);
