// The list window of the storage media: every medium in a grid (a table view and a card view),
// the record count and the record commands, which run the medium's edit dialog.
#pragma once

#include "catalogues/common/ListaRegistros.h"

#include <memory>

class TFormEditarSoporte;

class TFormSoportes : public TFormListaRegistros {
    Q_OBJECT
   public:
    TFormSoportes(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormSoportes() override;
    // The window's edit dialog while the window is shown (null otherwise).
    TFormEditarSoporte* Editor() const { return m_editor.get(); }

   protected:
    void Crear_Editor() override;
    void Liberar_Editor() override;
    void Editar(int Modo) override;

   private:
    std::unique_ptr<TFormEditarSoporte> m_editor;
};

// Registers the storage media's and the locations' list windows by function number.
void Registrar_Soportes_Ubicaciones();
