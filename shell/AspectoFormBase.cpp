// The base form's appearance settings and their values before the configuration is applied.
#include "shell/AspectoFormBase.h"

tAspectoFormBase::tAspectoFormBase() {
    const QString arial = QStringLiteral("Arial");
    Asignar_Info_Fuente(FuenteFormularios, arial, 8, 0, 0, 1);
    Asignar_Info_Fuente(FuenteEdicion, arial, 8, fsNegrita, 0, 1);
    Asignar_Info_Fuente(FuenteCabeceraGrids, arial, 8, 0, 0, 1);
    Asignar_Info_Fuente(FuenteGrids, arial, 8, 0, 0, 1);
    Asignar_Info_Fuente(FuenteInformes, arial, 8, 0, 0, 1);
    Asignar_Info_Fuente(FuenteMemosInformes, arial, 10, 0, 0, 1);
}

tAspectoFormBase Aspecto_FormBase;

int Filas_Desplegables_Pantalla(int Ancho_Pantalla) {
    if (Ancho_Pantalla > 1024) return 25;
    if (Ancho_Pantalla > 799) return 20;
    return 15;
}
