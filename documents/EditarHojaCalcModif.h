// The small dialog that asks how cells are inserted or deleted: shifted along the row, along
// the column, or whole rows or columns.
#pragma once

#include "shell/FormBase.h"

class QRadioButton;

// How cells are inserted or deleted.
enum tDesplazamientoCeldas { dcFila = 0, dcColumna = 1, dcColumnas_Enteras = 2, dcFilas_Enteras = 3 };

class TFormEditarHojaCalcModif : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormEditarHojaCalcModif(QWidget* Padre = nullptr);
    // Shows the insert (or delete) variant; on OK Modo holds the chosen shift.
    bool Ejecutar(bool Insertar);
    // The shift the checked option means.
    tDesplazamientoCeldas Desplazamiento() const;
    tDesplazamientoCeldas Modo = dcFilas_Enteras;
    QRadioButton *rbRw = nullptr, *rbCol = nullptr, *rbShiftCol = nullptr, *rbShiftRw = nullptr;
};
