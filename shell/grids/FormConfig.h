// The layout list window: the named layouts of one user for one grid view or tree list of one
// window, shown modally by the restore of a named layout. The user picks one to restore, and may
// rename it, change its notes or delete it, and find and locate rows. While it exists every
// layout operation works on its table.
#pragma once

#include "shell/FormMdi.h"

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class tTabla;

class TFormConfig : public tFormMdi {
    Q_OBJECT
   public:
    TFormConfig(QWidget* Propietario, int Usuario);
    ~TFormConfig() override;
    // The list window while it exists, else null.
    static TFormConfig* Activo();

    void Habilitar_Acciones(int Num_Registros) override;
    // Asks, then closes with OK so that the chosen row is restored.
    void AccRestaurarConfigExecute();

    tTabla* TblConfig = nullptr;
    QToolBar* tbPpal = nullptr;
    QAction *AccRestaurarConfig = nullptr, *AccCerrar = nullptr, *AccEditar = nullptr, *AccEliminar = nullptr,
            *AccInformes = nullptr;
    QFrame* PanelRestaurar = nullptr;
    QPushButton* BtnRestaurar = nullptr;

   protected:
    void Operacion_Registro(int Operacion) override;
    void resizeEvent(QResizeEvent* E) override;

   private:
    std::unique_ptr<tTabla> m_tabla;
    int m_usuario;
};
