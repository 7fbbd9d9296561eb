// A filter combo of a module window's filter bar: the records of a lookup list (key "Id", text
// "sNombre"), sorted by name, holding the chosen key itself rather than writing it into a field.
// It reads its list again whenever the list's data changes, keeping the key chosen.
#pragma once

#include "platform/db/FuenteDatos.h"

#include <QComboBox>
#include <QPointer>


class tComboFiltroLookup : public QComboBox {
    Q_OBJECT
   public:
    explicit tComboFiltroLookup(QWidget* Padre = nullptr);
    void SetListSource(tFuenteDatos* Lista);
    tFuenteDatos* ListSource() const { return m_lista; }
    // The key chosen, -1 for none.
    qint64 KeyValue() const;
    // Shows the record of that key (none when < 0 or not in the list); fires nothing.
    void SetKeyValue(qint64 Clave);
    // Reads the list again now.
    void Cargar();
    void showPopup() override;

   private:
    QPointer<tFuenteDatos> m_lista;
    bool m_sucia = true;
    qint64 m_clave = -1;
};
