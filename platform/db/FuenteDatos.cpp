/*
 * Links a source to one dataset at a time, registering it there.
 */
#include "platform/db/FuenteDatos.h"

#include "platform/db/Dataset.h"

tFuenteDatos::~tFuenteDatos() { SetDataSet(nullptr); }

void tFuenteDatos::SetDataSet(tDataset* Dataset) {
    if (m_dataset == Dataset) return;
    if (m_dataset) m_dataset->Quitar_Fuente(this);
    m_dataset = Dataset;
    if (m_dataset) m_dataset->Anadir_Fuente(this);
    // Detaching emits too, with DataSet() already null.
    Q_EMIT DatosCambiados();
}
