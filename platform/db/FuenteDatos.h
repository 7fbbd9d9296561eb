// A data source: what grids and data-aware controls observe to follow a dataset. The dataset
// tells it when its data changed, the current record's fields changed, its state changed or it
// scrolled; nothing is told while the dataset's controls are disabled.
#pragma once
#include <QObject>

class tDataset;
class tCampo;

class tFuenteDatos : public QObject {
    Q_OBJECT
   public:
    explicit tFuenteDatos(QObject* Padre = nullptr) : QObject(Padre) {}
    ~tFuenteDatos() override;
    void SetDataSet(tDataset* Dataset);
    tDataset* DataSet() const { return m_dataset; }
    bool AutoEdit = false;

   Q_SIGNALS:
    void DatosCambiados();
    void RegistroCambiado(tCampo* Campo);  // null: the whole record
    void EstadoCambiado();
    void Desplazado();

   private:
    friend class tDataset;
    tDataset* m_dataset = nullptr;
};
