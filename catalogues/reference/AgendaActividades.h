// The address books of people with activities: the movie people (twelve roles: director, actor,
// producer...) and the music contacts (artist, composer, conductor, record label). One dialog and
// one window, each kind a configuration of them: the address book's dialog and window with the
// activities as a bit mask. The dialog edits through the live twin of the kind's browse query and
// shows the activities in a check combo; the window filters its list by one activity and keeps
// that choice in the options. While an item editor picks people for one activity (the kind's
// Actividad_Seleccion, 0 or more), new people get that activity, people opened for editing gain
// it, and the window lists only those with it.
#pragma once

#include "catalogues/reference/Agenda.h"
#include "catalogues/reference/EditarAgenda.h"

#include <QStringList>
#include <functional>
#include <memory>

class QToolBar;
class TFormModuloDatos;
class TImgComboBox;
class tComboUpDn;
class tDBCheckComboBox;
class tGanchoGrid;
class tGrid;
class tQuery;
class tTabla;
class TFormEditarAgendaActividades;
struct trVentanaAgendaActividad;

// The condition that lists the people with activity Indice (0 the first): its character in
// sActividad is "1".
QString Condicion_Actividad(int Indice);

// What tells one such address book from another.
struct tDefAgendaActividades {
    quint8 Funcion;                      // 39 movie people, 46 music contacts
    const QStringList* Actividades;      // by bit: "Director", "Actor", ... (filled at start-up)
    QStringList Plurales;                // for the caption while picking: "Directors", ...
    int* Actividad_Seleccion;            // the kind's picking state, -1 when none
    trVentanaAgendaActividad* Ajustes;   // the window's filter in the options
    // The data module's datasets of the kind: browse query, its live twin, the name combos'
    // list and the table a typed name is resolved on.
    std::function<tQuery*()> Query, Vivo;
    std::function<tTabla*()> Lista, Tabla;
    // Where the data module asks for the window's grid when the grid's filter or order changes.
    std::function<tGrid*()> TFormModuloDatos::*Grid;
    // The kind's own dialog class (translated and placed under its own name).
    std::function<TFormEditarAgendaActividades*()> Dialogo;
};

// Each kind derives its named dialog and window from these two and prepares them (translation
// under the class's own name) at the end of its constructor.
class TFormEditarAgendaActividades : public TFormEditarAgenda {
    Q_OBJECT
   public:
    TFormEditarAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def);

    // Modo 1 edit, 2 new (with Copiar a copy of the list's current person), 3 delete, through
    // the live twin; the person is the resolving table's current one when that table is open,
    // else the list's. Nombre: the name a new person starts with; Nombre_Padre is not used. The
    // dialog's result.
    int Editar_Registro(int Modo, const QString& Nombre, const QString& Nombre_Padre, bool Copiar);

    // A person from a name typed into a combo (the value picker's): an existing one of that name
    // (compared as the unique name index compares: capitals, accented ones too) is opened for
    // editing, so that in picking mode it gains the activity; otherwise a new one is made with
    // the name. The combo shows the person's name afterwards (empty when none).
    static void Crear_Desde_Combo(const tDefAgendaActividades& Def, tDBLookupComboBox& Combo, const QString& Texto);
    // The key of the person of that name, as the unique name index compares (an indexed look-up,
    // never a read through the table); an invalid value when there is none.
    static QVariant Id_Por_Nombre(const tDefAgendaActividades& Def, const QString& Nombre);

    QLabel* LblActividad = nullptr;
    tDBCheckComboBox* cxDBCheckComboBox = nullptr;

   protected:
    void FormShow() override;
    void Registro_Nuevo(bool Copia) override;

   private:
    int Actividad_Elegida() const;
    tDefAgendaActividades m_def;
};

class TFormAgendaActividades : public TFormAgenda {
    Q_OBJECT
   public:
    TFormAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def, int Imagen, bool Modal);
    ~TFormAgendaActividades() override;

    // The list's condition: the picking filter of the name combos' list, or the activity chosen.
    QString Condicion_Lista() const;
    // The condition into the kind's external filter, the list rebuilt when it changed.
    void Aplicar_Filtro_Actividad();
    void cbActividadClick();
    void BtnSupFiltroActividadClick();
    // Chooses the activity of that index (-1 none) as the user would.
    void Elegir_Actividad(int Indice);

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
    int Actividad_Elegida() const;
    tDefAgendaActividades m_def;
    std::unique_ptr<tGanchoGrid> m_gancho_grid;
    std::unique_ptr<TFormEditarAgendaActividades> m_dialogo;
};
