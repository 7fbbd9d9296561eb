// The list window of the storage media: every medium in a grid (a table view and a card view),
// the record count and the record commands, which run the medium's edit dialog.
#pragma once

#include "shell/FormMdi.h"

#include <memory>

class QAction;
class QToolBar;
class TFormEditarSoporte;

class TFormSoportes : public tFormMdi {
    Q_OBJECT
   public:
    TFormSoportes(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormSoportes() override;
    // The window's edit dialog while the window is shown (null otherwise).
    TFormEditarSoporte* Editor() const { return m_editor.get(); }

    QToolBar* tbPpal = nullptr;
    QAction *AccEditar = nullptr, *AccCrear = nullptr, *AccCopiar = nullptr, *AccEliminar = nullptr,
            *AccCerrarFuncion = nullptr;

   protected:
    void Operacion_Registro(int Operacion) override;
    void FormShow() override;
    void FormClose() override;

   private:
    void Contar_Registros();
    std::unique_ptr<TFormEditarSoporte> m_editor;
};

// Registers the storage media's and the locations' list windows by function number.
void Registrar_Soportes_Ubicaciones();
