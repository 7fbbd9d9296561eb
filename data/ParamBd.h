// A dataset's state kept around modal work and put back afterwards: open or closed,
// filter, range and order, SQL lines, current record, the controls' disabling and the handlers
// that the work may replace. tParamBd does it for a scope, also when the work throws.
#pragma once

#include "platform/db/Dataset.h"

#include <QStringList>
#include <optional>

struct trParamBd {
    tDataset* Dataset = nullptr;  // none when the record is empty
    bool Activo = false;
    bool Filtrado = false;
    QString Filtro;
    tMarcador Marcador;           // taken only when the dataset was open
    std::optional<QStringList> Sql;  // queries only
    bool Controles_Desactivados = false;
    tDataset::tEvento AfterOpen, AfterPost, AfterDelete, AfterScroll;
    // Tables only.
    QString Index_Field_Names;
    // The order and condition a list read page by page gave the table.
    QString Orden_Lista, Condicion_Lista;
    bool Con_Rango = false;
    QVariant Rango_Desde, Rango_Hasta;
};

// Clears the record, then records the dataset's state (nothing more when Dataset is null).
void Guardar_Param_Bd(tDataset* Dataset, trParamBd& Param);

// Puts the saved state back, only when the record was saved from this very dataset. The
// controls are enabled and AfterScroll called once also when a step fails; the failure then
// passes on. An edit the work left unposted is cancelled, never posted on its behalf.
void Restaurar_Param_Bd(tDataset& Dataset, trParamBd Param);

// Saves on construction and restores once: by Restaurar() (failures raise), or on destruction
// when the work left early or threw (failures go to the error log, the work's own error goes on).
class tParamBd {
   public:
    explicit tParamBd(tDataset& Dataset);
    ~tParamBd();
    tParamBd(const tParamBd&) = delete;
    tParamBd& operator=(const tParamBd&) = delete;
    void Restaurar();
    const trParamBd& Param() const { return m_param; }

   private:
    tDataset& m_dataset;
    trParamBd m_param;
    bool m_restaurado = false;
};
