// The magazine types' list window: every row of BdTipoRevista in a grid (a table view and a card
// view), the record count and the record commands, which come back to the window as the
// record-operation message and run the type's edit dialog. The window makes its dialog when it is
// shown and frees it when it closes. The main window's "Tipos de revistas" opens it.
#pragma once

#include "catalogues/common/ListaRegistros.h"

#include <memory>

class TFormEditarTipoRevista;

class TFormTipoRevista : public TFormListaRegistros {
    Q_OBJECT
   public:
    TFormTipoRevista(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormTipoRevista() override;
    // The window's edit dialog while the window is shown (null otherwise).
    TFormEditarTipoRevista* Editor() const { return m_editor.get(); }

   protected:
    void Crear_Editor() override;
    void Liberar_Editor() override;
    // Always with an empty name.
    void Editar(int Modo) override;

   private:
    std::unique_ptr<TFormEditarTipoRevista> m_editor;
};
