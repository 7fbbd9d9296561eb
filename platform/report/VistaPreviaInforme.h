// The preview control of a report: one page at a time on a grey ground, zoomed by a percentage
// (100: the paper's own size on the screen) or fitted to the page or its width, scrolled by its
// scroll bars. It paints only the page in sight, decoded from the report's store.
#pragma once

#include "platform/report/Informe.h"

#include <QAbstractScrollArea>
#include <QPointer>

class tVistaPreviaInforme : public QAbstractScrollArea {
    Q_OBJECT
   public:
    explicit tVistaPreviaInforme(QWidget* Padre = nullptr);
    void SetInforme(tInforme* I);
    tInforme* Informe() const { return m_informe; }

    // The page shown, 1-based (0 while the report has no page).
    int PageNumber() const { return m_pagina; }
    void SetPageNumber(int N);
    int Zoom() const { return m_zoom; }
    void SetZoom(int Porcentaje);
    void ZoomToFit();
    void ZoomTo100() { SetZoom(100); }
    void ZoomToWidth();
    // The size of the shown page on the screen at the current zoom, margins included.
    QSize Tamanio_Pagina() const;

   Q_SIGNALS:
    void PaginaCambiada(int N);

   protected:
    void paintEvent(QPaintEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;

   private:
    double Escala() const;
    void Actualizar_Barras();
    QPointer<tInforme> m_informe;
    int m_pagina = 0;
    int m_zoom = 100;
};
