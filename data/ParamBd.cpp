// Saving and restoring a dataset's state around modal work.
#include "data/ParamBd.h"

#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "base/Excepciones.h"

#include <exception>

void Guardar_Param_Bd(tDataset* Dataset, trParamBd& Param) {
    Param = trParamBd();
    if (!Dataset) return;
    Param.Dataset = Dataset;
    Param.Activo = Dataset->Active();
    Param.Filtrado = Dataset->Filtered();
    Param.Filtro = Dataset->Filter();
    if (Param.Activo) Param.Marcador = Dataset->GetBookmark();
    if (const auto* q = dynamic_cast<const tQuery*>(Dataset)) Param.Sql = q->SQL;
    Param.Controles_Desactivados = Dataset->ControlsDisabled();
    Param.AfterOpen = Dataset->AfterOpen;
    Param.AfterPost = Dataset->AfterPost;
    Param.AfterDelete = Dataset->AfterDelete;
    Param.AfterScroll = Dataset->AfterScroll;
    if (const auto* t = dynamic_cast<const tTabla*>(Dataset)) {
        Param.Index_Field_Names = t->IndexFieldNames;
        Param.Orden_Lista = t->Orden_Lista();
        Param.Condicion_Lista = t->Condicion_Lista();
        Param.Con_Rango = t->RangeActive();
        Param.Rango_Desde = t->RangeStart();
        Param.Rango_Hasta = t->RangeEnd();
    }
}

namespace {
void Restaurar_Tabla(tTabla& T, const trParamBd& Param) {
    bool releer = false;
    // Reads the rows again itself when the table is open.
    T.Fijar_Orden_Condicion(Param.Orden_Lista, Param.Condicion_Lista);
    if (T.IndexFieldNames != Param.Index_Field_Names) {
        T.IndexFieldNames = Param.Index_Field_Names;
        releer = true;
    }
    if (Param.Con_Rango) {
        if (!T.RangeActive() || T.RangeStart() != Param.Rango_Desde || T.RangeEnd() != Param.Rango_Hasta) {
            T.SetRange(Param.Rango_Desde, Param.Rango_Hasta);
            releer = false;  // SetRange has read the rows again
        }
    } else if (T.RangeActive()) {
        T.CancelRange();
        releer = false;
    }
    if (releer && T.Active()) T.Refresh();
    T.SetActive(Param.Activo);
}
}  // namespace

void Restaurar_Param_Bd(tDataset& Dataset, trParamBd Param) {
    if (Param.Dataset != &Dataset) return;
    const bool desactivados = Dataset.ControlsDisabled();
    if (!desactivados) Dataset.DisableControls();
    std::exception_ptr error;
    auto anotar = [&error]() {
        if (!error) error = std::current_exception();
    };
    try {
        // What the work left unposted is dropped: moving the cursor back would otherwise post it.
        if (Dataset.State() == dsEdit || Dataset.State() == dsInsert) Dataset.Cancel();
        // A dataset that was closed is closed first, so that the steps below do not read it again.
        if (!Param.Activo) Dataset.Close();
        Dataset.AfterOpen = Param.AfterOpen;
        Dataset.AfterPost = Param.AfterPost;
        Dataset.AfterDelete = Param.AfterDelete;
        Dataset.AfterScroll = Param.AfterScroll;
        Dataset.SetFilter(Param.Filtro);
        Dataset.SetFiltered(Param.Filtrado);
        auto* q = dynamic_cast<tQuery*>(&Dataset);
        auto* t = dynamic_cast<tTabla*>(&Dataset);
        if (q && Param.Sql) {
            // The query runs again: the work may have changed its rows.
            q->Close();
            q->SQL = *Param.Sql;
            q->SetActive(Param.Activo);
        } else if (t) {
            Restaurar_Tabla(*t, Param);
        } else {
            Dataset.SetActive(Param.Activo);
        }
        if (Dataset.Active() && Param.Marcador.Valido()) {
            try {
                Dataset.GotoBookmark(Param.Marcador);
            } catch (const tExcepcionBd&) {
                // The record is gone (the work deleted it): the cursor stays where the open left it.
            }
        }
    } catch (...) {
        anotar();
    }
    try {
        if (!desactivados) Dataset.EnableControls();
        // Undoes a disabling the work made after the save and did not undo itself.
        if (!Param.Controles_Desactivados) Dataset.EnableControls();
        if (Dataset.Active() && Dataset.AfterScroll) Dataset.AfterScroll(Dataset);
    } catch (...) {
        anotar();
    }
    if (!Param.Activo) {
        try {
            Dataset.Close();
        } catch (...) {
            anotar();
        }
    }
    if (error) std::rethrow_exception(error);
}

tParamBd::tParamBd(tDataset& Dataset) : m_dataset(Dataset) { Guardar_Param_Bd(&Dataset, m_param); }

tParamBd::~tParamBd() {
    if (m_restaurado) return;
    const bool con_error = std::uncaught_exceptions() > 0;
    try {
        Restaurar();
    } catch (const std::exception& e) {
        const QString texto = QStringLiteral("Error restoring the state of \"%1\"").arg(m_dataset.Name());
        // While the work's own error is on its way to the reporter, this one only goes to the log.
        if (con_error) Control_Excepciones().Escribir_Fichero_Errores(texto + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        else Control_Excepciones().Tratar_Excepcion(e, texto);
    } catch (...) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error restoring the state of \"%1\"").arg(m_dataset.Name()));
    }
}

void tParamBd::Restaurar() {
    if (m_restaurado) return;
    m_restaurado = true;
    Restaurar_Param_Bd(m_dataset, m_param);
}
