// The list window of the locations: the locations as a tree (each under its parent), with the
// record commands, "add child" (a new location under the selected one) and moving a location
// under another by drag and drop, refused onto the location itself and anywhere below it.
#pragma once

#include "shell/FormMdi.h"

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class TFormEditarUbicacion;
class tTreeList;

class TFormUbicaciones : public tFormMdi {
    Q_OBJECT
   public:
    TFormUbicaciones(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormUbicaciones() override;
    // The window's edit dialog while the window is shown (null otherwise).
    TFormEditarUbicacion* Editor() const { return m_editor.get(); }

    void AccCrearHijoExecute();
    // Whether the tree accepts a location dropped on another (the target may be null: top level).
    bool cxTreeListDragOver(const QVariant& Clave, const QVariant& Destino) const;

    tTreeList* cxTreeList = nullptr;
    QToolBar* tbPpal = nullptr;
    QMenu* MenucxGrid = nullptr;
    QAction *AccEditar = nullptr, *AccCrear = nullptr, *AccCrearHijo = nullptr, *AccCopiar = nullptr,
            *AccEliminar = nullptr, *AccCerrarFuncion = nullptr;

   protected:
    void Operacion_Registro(int Operacion) override;
    void Habilitar_Acciones(int Num_Registros) override;
    void FormShow() override;
    void FormClose() override;

   private:
    void Ejecutar(int Modo, bool Hijo);
    std::unique_ptr<TFormEditarUbicacion> m_editor;
    bool m_expandido = false;
};
