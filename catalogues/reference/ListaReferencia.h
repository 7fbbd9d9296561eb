// The list window of a lookup table: its table in a grid (a table view and a card view), the
// record count and the record commands, which come back to the window as the record-operation
// message and run the member's edit dialog. The window creates its dialog when it is shown and
// frees it when it closes.
#pragma once

#include "catalogues/reference/TablasReferencia.h"
#include "shell/FormMdi.h"

#include <memory>

class QAction;
class QToolBar;
class TFormEditarReferencia;

class TFormListaReferencia : public tFormMdi {
    Q_OBJECT
   public:
    ~TFormListaReferencia() override;
    const tDescTablaReferencia& Descriptor() const { return m_desc; }
    // The window's edit dialog while the window is shown (null otherwise).
    TFormEditarReferencia* Editor() const { return m_editor.get(); }

    QToolBar* tbPpal = nullptr;
    QAction *AccEditar = nullptr, *AccCrear = nullptr, *AccCopiar = nullptr, *AccEliminar = nullptr,
            *AccCerrarFuncion = nullptr;

   protected:
    TFormListaReferencia(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    // Called by each member's constructor once it is that member (translation goes by class).
    void Preparar();
    void Operacion_Registro(int Operacion) override;
    void FormShow() override;
    void FormClose() override;
    void Habilitar_Acciones(int Num_Registros) override;

   private:
    void Crear_Editor();
    void Contar_Registros();
    const tDescTablaReferencia& m_desc;
    std::unique_ptr<TFormEditarReferencia> m_editor;
};
