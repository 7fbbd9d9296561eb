// The layout name dialog: the name and notes under which the current layout is saved (mode 2,
// a combo offering the names already used for the component, with the overwrite question),
// and the layout list's edit (mode 1) and delete (mode 3). It works on the layout table its
// caller binds to Ds. A name typed in mode 2 gets a row marked fBorrar at once, so that the
// dialog can edit it like any other; such rows go when the dialog closes, and rows a crashed
// session left marked are purged when mode 2 starts.
#pragma once

#include "shell/FormBase.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tFuenteDatos;
class tTabla;

class TFormEditarConfig : public tFormBaseDialogo {
    Q_OBJECT
   public:
    enum tModoConfig { mcEditar = 1, mcGuardar = 2, mcBorrar = 3 };
    explicit TFormEditarConfig(QWidget* Padre = nullptr);
    ~TFormEditarConfig() override;

    // True when the dialog closed with OK (the table then stands on the accepted row).
    bool Editar_Config(int Modo, const QString& Form, const QString& Componente, int Usuario);
    // Deletes the current row after the confirmation the options ask for.
    void Borrar_Config();
    void BtnAceptarClick();
    void Actualizar_Boton_Aceptar();
    QString Nombre_Mostrado() const;
    // The combo's handler for a name that is not in its list.
    void Nombre_Nuevo(const QString& Texto);

    QFrame* PanelDatos = nullptr;
    QLabel* LblNombre = nullptr;
    tDBEdit* edNombre = nullptr;
    tDBLookupComboBox* luNombre = nullptr;
    QLabel* LblNotas = nullptr;
    tDBMemo* mNotas = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;
    tFuenteDatos* DsAux = nullptr;
    tTabla* TblConfigAux() const { return m_aux.get(); }

   public Q_SLOTS:
    void done(int Resultado) override;

   protected:
    void FormShow() override;

   private:
    tTabla* Tabla() const;
    void Colorear_Controles(int Modo);
    void Limpiar_Aux();
    int m_modo = 0;
    QString m_form, m_componente;
    int m_usuario = 0;
    bool m_mostrado = false;
    std::unique_ptr<tTabla> m_aux;
};
