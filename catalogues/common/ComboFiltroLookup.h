// A filter combo of a module window's filter bar: the records of a lookup list (key "Id", text
// "sNombre"), sorted by name, holding the chosen key itself rather than writing it into a field.
// The list is read only when the user needs it (dropped down, a key typed, the wheel or the
// stepper): until then the combo holds the chosen record's name alone, asked of the engine by
// key, so a window over a hundred thousand people opens without reading them. A change of the
// list's data reads it again at the next such need, keeping the key chosen.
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
    // Shows the record of that key (none when < 0 or not among the list's rows, its filter
    // applied); fires nothing.
    void SetKeyValue(qint64 Clave);
    // The list changed (its filter, its rows): it is read again when next needed, and the key
    // chosen is shown again from the engine.
    void Cargar();
    // Whether the whole list is read and offered.
    bool Lista_Leida() const { return !m_sucia; }
    // Reads the whole list now when it is not (the stepper asks before it steps).
    Q_INVOKABLE void Asegurar_Lista();
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

   protected:
    void keyPressEvent(QKeyEvent* E) override;
    void wheelEvent(QWheelEvent* E) override;

   private:
    QSize Medida() const;
    void Leer_Lista();
    // The combo holds the chosen record alone, its name read by key.
    void Mostrar_Clave();
    QPointer<tFuenteDatos> m_lista;
    bool m_sucia = true;
    qint64 m_clave = -1;
};
