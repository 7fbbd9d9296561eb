// The link between a data-aware control and its field: the control names a data source and a
// field, and the link tells it when to show the field's value again (the dataset scrolled, its
// data or the record changed, its state changed) and writes the control's value back. Writing
// puts a browsing dataset into edit state when the data source allows automatic editing, as the
// design's data-aware controls do; a control is read-only while the dataset or field is.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QWidget;
class tCampo;
class tDataset;
#include "platform/db/FuenteDatos.h"

class tEnlaceDatos : public QObject {
    Q_OBJECT
   public:
    explicit tEnlaceDatos(QWidget* Control);

    void SetDataSource(tFuenteDatos* Fuente);
    tFuenteDatos* DataSource() const { return m_fuente; }
    void SetDataField(const QString& Campo);
    const QString& DataField() const { return m_campo; }
    // The bound field of the current record, or null (no source, closed dataset, no such field).
    tCampo* Field() const;
    tDataset* DataSet() const;

    // A control that follows the record only where it is seen (a page of an information pane):
    // while it is hidden the moves do not load its value; it is loaded when it shows again.
    void SetCargarVisible(bool Si) { m_solo_visible = Si; }

    // The control's own read-only setting (the design's ReadOnly property).
    void SetReadOnly(bool Solo_Lectura);
    bool ReadOnly() const { return m_solo_lectura; }
    // The dataset is in edit or insert state.
    bool Editando() const;
    // The user may change the value now: a field, not read-only anywhere, and the dataset
    // editing or able to start editing by itself (automatic editing on a modifiable dataset).
    bool Editable() const;

    // Writes Valor into the field, starting the edit first when allowed. False (nothing
    // written) when the control may not change the field now.
    bool Escribir(const QVariant& Valor);

   Q_SIGNALS:
    // Show the field's value again.
    void Cargar();
    // Whether the user may edit may have changed (state, source or field).
    void EstadoCambiado();

   protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Avisar_Cargar();
    QPointer<tFuenteDatos> m_fuente;
    QString m_campo;
    bool m_solo_lectura = false;
    bool m_escribiendo = false;
    bool m_solo_visible = false, m_pendiente = false;
};
