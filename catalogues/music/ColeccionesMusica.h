// The music collections' list window (function 47): the lookup tables' list with the
// collection's columns and cards; its record commands run the collection editor.
#pragma once

#include "catalogues/reference/ListaReferencia.h"

class TFormColeccionesMusica : public TFormListaReferencia {
    Q_OBJECT
   public:
    TFormColeccionesMusica(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
};

// The main window opens TFormColeccionesMusica for the music collections.
void Registrar_Colecciones_Musica();
