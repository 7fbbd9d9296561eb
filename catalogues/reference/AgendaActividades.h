// The address books of people with activities (music contacts: artists, composers, conductors
// and record labels; in the same way the movie people with their roles): the address book's
// dialog and window with the activities as a bit mask. The dialog edits through the live twin
// of the people's browse query and shows the activities as check items; the window filters its
// list by one activity and keeps that choice in the options. While an item editor picks people
// for one activity (Actividad_Seleccion of the kind, 0 or more), new people get that activity
// and people opened for editing gain it, and the window lists only those with it.
#pragma once

#include "catalogues/reference/Agenda.h"
#include "catalogues/reference/EditarAgenda.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QToolBar;
class tQuery;
class tTabla;
struct trVentanaAgendaActividad;

// What tells one such address book from another.
struct tDefAgendaActividades {
    quint8 Funcion;                 // 46 music contacts
    QStringList Actividades;        // by bit: "Artist", "Composer", ...
    QStringList Plurales;           // for the caption while picking: "Artists", ...
    int* Actividad_Seleccion;       // the kind's picking state, -1 when none
    trVentanaAgendaActividad* Ajustes;  // the window's filter in the options
    // The data module's datasets of the kind: browse query, its live twin, the name combos'
    // list and the table a typed name is resolved on.
    std::function<tQuery*()> Query, Vivo;
    std::function<tTabla*()> Lista, Tabla;
};

class TFormEditarAgendaActividades : public TFormEditarAgenda {
    Q_OBJECT
   public:
    TFormEditarAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def);
    // Modes 1 edit, 2 new (Copiar: a copy of the list's current person), 3 delete, through the
    // live twin; the person is the resolving table's current one when that table is open, else
    // the list's. The dialog's result.
    int Editar_Registro_Actividades(int Modo, const QString& Nombre, bool Copiar);
    // A person from a name typed in a picker: an existing one (the case and the accented
    // capitals aside) opened for editing, so it gains the activity being picked; otherwise a
    // new one with the name.
    static void Crear_Desde_Combo(const tDefAgendaActividades& Def, tDBLookupComboBox& Combo, const QString& Texto);

    QWidget* cxDBCheckComboBox = nullptr;
    QList<QCheckBox*> Casillas;

   protected:
    void FormShow() override;
    void Registro_Nuevo(bool Copia) override;

   private:
    void Cargar_Casillas();
    void Casilla_Cambiada();
    tDefAgendaActividades m_def;
    bool m_cargando = false;
};

class TFormAgendaActividades : public TFormAgenda {
    Q_OBJECT
   public:
    TFormAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def, int Imagen, bool Modal);
    ~TFormAgendaActividades() override;
    // The condition of the list: the picking filter, or the activity chosen (index, -1 none).
    QString Condicion_Actividad() const;
    void Aplicar_Filtro_Actividad();
    void Elegir_Actividad(int Indice);

    QToolBar* tbFiltros = nullptr;
    QComboBox* cbActividad = nullptr;
    QToolButton* BtnSupFiltroActividad = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;
    void Operacion_Registro(int Operacion) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    tDefAgendaActividades m_def;
    std::unique_ptr<TFormEditarAgendaActividades> m_dialogo;
};
