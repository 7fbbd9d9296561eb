// The movie people's list window (function 39): the address book's window with the people's roles
// as a column and a filter by role. Opened from a movie editor's value picker while people are
// picked for one role (role-picker mode), it lists only the people with that role, has no filter
// bar, and names the role in its caption.
#pragma once

#include "catalogues/reference/Agenda.h"

#include <memory>

class QToolBar;
class TImgComboBox;
class TFormEditarAgendaPeliculas;
class tComboUpDn;

// The role being picked by a movie editor (the bit number of Lista_Actividades_Peliculas), or -1
// when no role is being picked. Set by the editor around the value picker, reset afterwards.
extern int Actividad_Seleccion;

// The condition that lists the people with Rol (0 = director): its character in sActividad is "1".
QString Condicion_Actividad(int Rol);

class TFormAgendaPeliculas : public TFormAgenda {
    Q_OBJECT
   public:
    TFormAgendaPeliculas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormAgendaPeliculas() override;

    // The role filter into the movie people's external filter, the list rebuilt when it changed.
    void Aplicar_Filtro_Actividad();
    void cbActividadClick();
    void BtnSupFiltroActividadClick();

    QToolBar* tbFiltros = nullptr;
    TImgComboBox* cbActividad = nullptr;
    tComboUpDn* UpDnActividad = nullptr;
    QToolButton* BtnSupFiltroActividad = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;
    void Operacion_Registro(int Operacion) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    std::unique_ptr<TFormEditarAgendaPeliculas> m_dialogo;
};

void Registrar_Agenda_Peliculas();
