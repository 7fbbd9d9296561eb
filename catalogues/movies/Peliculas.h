// The movies module window (function 3): the module windows' frame with the movies' filters (two
// people slots, each a role and a person matched as text in that role's field or in all of them;
// the genre matched inside the movie's genres; year; the viewing and common states; title), their
// columns, information pages and settings block; its record commands run the movie editor.
#pragma once

#include "catalogues/common/ModuloLista.h"

class TFormPeliculas : public TFormModuloLista {
    Q_OBJECT
   public:
    TFormPeliculas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    static tDefinicionModulo Definicion_Peliculas();

    // The field of role k (1 director ... 12 distributor); empty for 0 ("All activities").
    static QString Campo_Actividad(int Rol);
    // Name N looked for in every people field, as one condition.
    static QString Condicion_Todas_Actividades(const QString& Nombre);

   protected:
    void closeEvent(QCloseEvent* E) override;
};

// The main window opens TFormPeliculas for the movies module; its record commands open the editor.
void Registrar_Peliculas();
