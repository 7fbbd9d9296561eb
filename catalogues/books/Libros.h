// The books module window (function 1): the module windows' frame with the books' filters
// (author, group and subject, the year of the edition, the reading and common states and the
// title), their columns, information pages and settings block; its record commands run the
// book editor.
#pragma once

#include "catalogues/common/ModuloLista.h"

class TFormLibros : public TFormModuloLista {
    Q_OBJECT
   public:
    TFormLibros(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    // The books window's filters, columns, pages and settings block.
    static tDefinicionModulo Definicion_Libros();
};

// The main window opens TFormLibros for the books module.
void Registrar_Ventana_Libros();
