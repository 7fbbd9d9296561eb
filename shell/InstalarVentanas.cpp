// The windows that the layers below the shell ask for through their seams.
#include "shell/InstalarVentanas.h"

#include "base/IndicadorProgreso.h"
#include "base/PreguntaPassword.h"
#include "data/ServiciosGrid.h"
#include "shell/FormAvisos.h"
#include "shell/FormEstructuraBd.h"
#include "shell/FormProgresoPackDatos.h"
#include "shell/Password.h"
#include "shell/Progreso.h"
#include "shell/grids/FiltroSqlVista.h"

void Instalar_Ventanas_Programa() {
    Instalar_Caja_Avisos_Programa();
    Instalar_Pregunta_Password(&Pedir_Password_Texto);
    Instalar_Ventanas_Progreso(
        [](tVentanaProgreso Ventana, const QString& Titulo, const QString& Info) -> std::unique_ptr<tIndicadorProgreso> {
            switch (Ventana) {
                case tVentanaProgreso::General: return Abrir_Ventana_Progreso(Titulo, Info);
                case tVentanaProgreso::Estructura_Bd: return Abrir_Ventana_Estructura_Bd();
                case tVentanaProgreso::Paquete_Datos: return Abrir_Ventana_Paquete_Datos(Titulo, Info);
            }
            return nullptr;
        });
    Instalar_Servicios_Grid(Servicios_Grid_Datos());
}
