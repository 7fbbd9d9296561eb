// The movie people's edit dialog (function 39): the address-book dialog with the person's roles
// (director, actor, producer...) ticked in a check combo. It edits through the movie people's
// live query, so the list shows the saved row at once. While a movie editor picks people for one
// role (Actividad_Seleccion), a person opened here gains that role and a new one starts with it.
#pragma once

#include "catalogues/reference/EditarAgenda.h"

class tDBCheckComboBox;

class TFormEditarAgendaPeliculas : public TFormEditarAgenda {
    Q_OBJECT
   public:
    TFormEditarAgendaPeliculas(QWidget* Propietario, quint8 Funcion = 39);

    // Modo 1 edit, 2 new (a copy of the list's current person with Copiar), 3 delete; Nombre the
    // name a new person starts with; Nombre_Padre is not used. The dialog's result.
    int Editar_Registro(int Modo, const QString& Nombre, const QString& Nombre_Padre, bool Copiar);

    // A name typed into a combo (the value picker's): an existing person of that name (any case)
    // is opened for editing, so that in role-picker mode it gains the role; otherwise a new person
    // is made with the name. The combo shows the person's name afterwards (empty when none).
    static void Crear_Desde_Combo(tDBLookupComboBox& Combo, const QString& Texto, const QString& Nombre_Padre = {});

    void Actualizar_Boton_Aceptar() override;

    QLabel* LblActividad = nullptr;
    tDBCheckComboBox* cxDBCheckComboBox = nullptr;

   protected:
    void FormShow() override;
    void Registro_Nuevo(bool Copia) override;
};
