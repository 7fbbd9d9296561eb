// The lists' "Delete available records": every record the list shows, after two questions.
#include "shell/BorrarDisponibles.h"

#include "base/Avisos.h"
#include "base/Cursores.h"
#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "data/CarpetasTrabajo.h"
#include "data/RegistrosBd.h"
#include "data/TextoSql.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "platform/grid/Grid.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VistaGrid.h"
#include "shell/FormComun.h"
#include "shell/Progreso.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/FiltroSqlVista.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcBorrarDisponibles, "tevo.shell.records", QtWarningMsg)

namespace {

const QString kTituloBorrar = QStringLiteral("Delete available records");
const QString kPasoBorrar = QStringLiteral("Deleting available records...");

void Pausa(int Ms) {
    if (Ms <= 0) return;
    QEventLoop bucle;
    QTimer::singleShot(Ms, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool Borrar_Registros_Disponibles(TFormModuloDatos& Modulo, quint8 Funcion, QWidget* Control, int Pausa_Fin_Ms) {
    tDataset* d = Modulo.Dataset_De_Funcion(Funcion);
    if (!d) return false;
    auto* grid = qobject_cast<tGrid*>(Control);
    auto* arbol = qobject_cast<tTreeList*>(Control);
    tVistaGrid* vista = grid ? grid->ActiveView() : nullptr;
    qint64 n = 0;
    if (grid) n = Num_Registros_Disponibles(vista);
    else if (arbol && arbol->DataSet() && arbol->DataSet()->Active()) n = arbol->DataSet()->RecordCount();

    const QString primera =
        n == 1 ? QStringLiteral("The record this list shows is about to be deleted.\r\rMake a backup of your data "
                                "before you do this.\r\rDo you want to delete it now?")
               : QStringLiteral("The %1 records this list shows are about to be deleted.\r\rMake a backup of your data "
                                "before you do this.\r\rDo you want to delete them now?")
                     .arg(QLocale().toString(n));
    if (!Confirmar(kTituloBorrar, primera, true, taConfirmacion, tbSiNo)) return false;
    const QString segunda = n == 1 ? QStringLiteral("DO YOU REALLY WANT TO DELETE THIS RECORD NOW?")
                                   : QStringLiteral("DO YOU REALLY WANT TO DELETE THESE %1 RECORDS NOW?")
                                         .arg(QLocale().toString(n));
    if (!Confirmar(kTituloBorrar, segunda, true, taConfirmacion, tbSiNo)) return false;

    QWidget* principal = Control ? Control->window() : QApplication::activeWindow();
    if (principal) principal->repaint();
    tCursorEspera cursor(Qt::BusyCursor);
    QPixmap icono;
    if (FormComun && FormComun->AccBorrarDisponibles) icono = FormComun->AccBorrarDisponibles->icon().pixmap(32, 32);
    Mostrar_Progreso(principal, QStringLiteral("Deleting available records"),
                     (n == 1 ? QStringLiteral("Deleting 1 record")
                             : QStringLiteral("Deleting %1 records").arg(QLocale().toString(n))), 0, int(n), icono.isNull() ? nullptr : &icono,
                     nullptr);
    auto cerrar = qScopeGuard([] { Cerrar_Progreso(); });

    auto* query = dynamic_cast<tQuery*>(d);
    const bool por_tabla = !query || query->RequestLive;
    // The condition is the list's own: the grid's filter (written from the grid's criteria) or
    // the browse query's where line, and the dataset's filter. Nothing
    // typed elsewhere reaches this statement.
    const QString tabla = por_tabla ? Nombre_Tabla_Funcion(Funcion) : Nombre_Tabla_Bd(*d);
    QString condicion = por_tabla ? (vista ? Filtro_Sql_Vista(vista) : QString()) : Clausula_Where(*query);
    tQuery privada(*Modulo.DbBds, QStringLiteral("QryBorrarDisponibles"));
    privada.RequestLive = true;
    privada.SQL << QStringLiteral("select * from ") + Modulo.DbBds->Nombre_Tabla_Valido(tabla);
    if (!condicion.trimmed().isEmpty()) privada.SQL << QStringLiteral("where ") + condicion;
    if (d->Filtered() && !d->Filter().trimmed().isEmpty()) {
        privada.SetFilter(d->Filter());
        privada.SetFiltered(true);
    }

    tDataset::tEvento after_delete;
    if (por_tabla) {
        after_delete = std::exchange(d->AfterDelete, nullptr);
        Avanzar_Progreso(kPasoBorrar, 0);
        d->DisableControls();
    }
    // The list is read again in every case, also when the deletion failed half-way: what it
    // shows must be what the database holds.
    auto final = qScopeGuard([&] {
        if (!por_tabla) return;
        d->EnableControls();
        try {
            if (d->Active()) {
                if (dynamic_cast<tTabla*>(d)) Refrescar_Bd_Id(*d, QStringLiteral("Id"), -1, true);
                else d->Refresh();
            }
        } catch (const std::exception& e) {
            qCWarning(lcBorrarDisponibles) << "list not refreshed after the deletion:" << e.what();
        }
        d->AfterDelete = after_delete;
        if (d->AfterDelete) d->AfterDelete(*d);
    });

    privada.Open();
    if (!privada.ResultIsLive() || privada.RecordCount() != n) {
        // Another user added or removed matching records since the list was counted: the user
        // agreed to delete those n records, not whatever matches now.
        Avisar(QStringLiteral("Error"), QStringLiteral("The following database cannot be modified: %1").arg(tabla),
               taAdvertencia);
        return true;
    }
    const QVector<qint64> claves = Claves_Registros(privada);
    privada.Close();
    if (!por_tabla) Avanzar_Progreso(kPasoBorrar, 0);
    {
        auto refrescar = qScopeGuard([&] {
            if (por_tabla || !d->Active()) return;
            try {
                Refrescar_Bd_Id(*d, QStringLiteral("Id"), -1, true);
            } catch (const std::exception& e) {
                qCWarning(lcBorrarDisponibles) << "list not refreshed after the deletion:" << e.what();
            }
        });
        tConexion& c = Modulo.DbBds->Conexion();
        const QString t = Modulo.DbBds->Nombre_Tabla_Valido(tabla);
        // Rows and attachments in one transaction: a failure half-way deletes nothing.
        tTransaccionBd transaccion(*Modulo.DbBds);
        for (qint64 k : claves) {
            Avanzar_Progreso(kPasoBorrar, 1);
            // A record another user is editing is not deleted under them. Its lock is held only
            // for its own delete: the deleted row stays locked by the transaction until the end,
            // and the server's lock table would not hold one lock per record of a long list.
            if (!c.Intentar_Bloqueo(t, k))
                throw tExcepcionBd(CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO,
                                   QStringLiteral("The record is being edited by another user"), tabla);
            auto soltar = qScopeGuard([&] {
                try {
                    c.Liberar_Bloqueo(t, k);
                } catch (...) {
                }
            });
            if (Modulo.DbBds->Ejecutar_Sql(QStringLiteral("delete from %1 where Id = ?").arg(t), {k}) != 1)
                throw tExcepcionBd(CodigosErrorBd::ERROR_REGISTRO_CAMBIADO, QStringLiteral("The record was deleted by another user"),
                                   tabla);
            // Not through Borrar_Blobs, which only logs a failure: here it must undo the rows too.
            Modulo.DbBds->Ejecutar_Sql(QStringLiteral("delete from BdBlobs where pFuncion = ? and pRegistro = ?"),
                                {int(Funcion), k});
        }
        transaccion.Commit();
    }
    if (QProgressBar* b = Barra_Progreso()) b->setValue(b->maximum());
    Pausa(Pausa_Fin_Ms);
    return true;
}

