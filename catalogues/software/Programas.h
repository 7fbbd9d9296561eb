// The software module window (function 5): the module windows' frame with the software's
// filters (program type and group, manufacturer, the year, the six common states and the
// name), its columns, information pages and settings block; its record commands run the
// software editor, which also takes a new program's type, group and manufacturer from here.
#pragma once

#include "catalogues/common/ModuloLista.h"

class TFormProgramas : public TFormModuloLista {
    Q_OBJECT
   public:
    TFormProgramas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    // The software window's filters, columns, pages and settings block.
    static tDefinicionModulo Definicion_Programas();
};

// The main window opens TFormProgramas for the software module.
void Registrar_Ventana_Programas();
