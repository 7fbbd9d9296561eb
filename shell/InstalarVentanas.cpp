// The windows that the layers below the shell ask for through their seams.
#include "shell/InstalarVentanas.h"

#include "base/IndicadorProgreso.h"
#include "base/PreguntaPassword.h"
#include "data/ServiciosGrid.h"
#include "shell/AbridorEscritorio.h"
#include "shell/FormAvisos.h"
#include "shell/FormEstructuraBd.h"
#include "shell/FormProgresoPackDatos.h"
#include "shell/Password.h"
#include "shell/Progreso.h"
#include "shell/grids/FiltroSqlVista.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "data/MantenimientoBd.h"
#include "shell/HacerBackup.h"
#include "shell/RestaurarBackup.h"

// Hands the lower layers the functions that open the program's windows, so that they can ask for a
// message, a password, a progress window or grid services without depending on the shell. Nothing
// is opened here: each function runs later, when a lower layer calls it. The offer to restore a
// backup reads the options at that moment, so it sees the last backup known then.
void Instalar_Ventanas_Programa() {
    Instalar_Caja_Avisos_Programa();
    Instalar_Pregunta_Password(&Pedir_Password_Texto);
    Instalar_Ventanas_Progreso(
        [](tVentanaProgreso Ventana, const QString& Titulo, const QString& Info) -> std::unique_ptr<tIndicadorProgreso> {
            // The caller owns the window returned. The structure window takes neither title nor
            // text, so both are dropped for it; a value outside the three cases gives null.
            switch (Ventana) {
                case tVentanaProgreso::General: return Abrir_Ventana_Progreso(Titulo, Info);
                case tVentanaProgreso::Estructura_Bd: return Abrir_Ventana_Estructura_Bd();
                case tVentanaProgreso::Paquete_Datos: return Abrir_Ventana_Paquete_Datos(Titulo, Info);
            }
            return nullptr;
        });
    Instalar_Servicios_Grid(Servicios_Grid_Datos());
    Instalar_Abridor_Escritorio();
    // After a repair that saved little, the last backup is offered right there, by its date.
    Ofrecer_Restaurar_Backup = [](const QString& Informe) {
        // Zero means that no backup is recorded: the report is still shown, as a warning, but no
        // question follows.
        if (Opciones.dUltimoBackup == 0.0) {
            Avisar(QStringLiteral("Repair of the databases"),
                   Informe + QStringLiteral("\r\rNo backup made by this program is known, so none can be offered to "
                                            "restore. If you keep a backup archive elsewhere, restore it with Tools => "
                                            "Restore a backup."),
                   taAdvertencia);
            return;
        }
        if (!Confirmar(QStringLiteral("Repair of the databases"),
                       Informe + QStringLiteral("\r\rDo you want to restore the backup of %1 in place of what could be "
                                                "saved?")
                                     .arg(Texto_Ultimo_Backup(Opciones.dUltimoBackup)),
                       false, taConfirmacion, tbSiNo))
            return;
        // Reached only after a yes. The call is modal, so the repair's caller goes on once this
        // window is closed, and gets no result from it.
        TFormRestaurarBackup f;
        f.exec();
    };
}
