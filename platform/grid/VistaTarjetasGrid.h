// The card view of a grid: one card per record, the first visible column as the card's caption
// and every other visible column as a row of the card (caption and value; pictures drawn, flags
// as check boxes). Cards flow left to right in rows of cards and scroll by rows; only the cards
// in sight are read, so the view works on a grid-mode window like the table view.
#pragma once
#include "platform/grid/VistaGrid.h"

class tAreaTarjetas;

class tVistaTarjetasGrid : public tVistaGrid {
    Q_OBJECT
   public:
    explicit tVistaTarjetasGrid(QWidget* Padre = nullptr);
    int FocusedRow() const override { return m_fila; }
    void SetFocusedRow(int Fila) override;
    QList<int> SelectedRows() const override;
    tInfoHitTest HitTest(const QPoint& P) const override;
    int Filas_Pagina() const override;

    int CardWidth = 300;
    int CardBorderWidth = 1;
    bool EmptyRows = true;  // rows without a value shown (the list windows hide them)
    QWidget* Area() const;
    // The rectangle of a row's card in the area's viewport; null when out of sight.
    QRect Rect_Tarjeta(int Fila) const;

   protected:
    void Guardar_Opciones(QJsonObject& O) const override;
    void Restaurar_Opciones(const QJsonObject& O) override;
    void Columna_Cambiada(tColumnaGrid*) override;
    void Filas_Cambiadas() override;

   private:
    friend class tAreaTarjetas;
    void Fila_Actual(int Fila, bool Mover_Dataset);
    tAreaTarjetas* m_area;
    int m_fila = -1;
};
