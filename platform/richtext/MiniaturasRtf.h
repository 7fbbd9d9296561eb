// The strip of page thumbnails beside the document: one column of pages, as many rows as the
// strip's height holds squares of its width (at least one). The cursor's page is framed in
// black; the scroll bar runs over the pages (its large step a screen of rows); a click on a
// thumbnail takes the cursor to that page.
#pragma once

#include <QPointer>
#include <QWidget>

class QScrollBar;
class tEditorRtfPaginado;

class tMiniaturasRtf : public QWidget {
    Q_OBJECT
   public:
    explicit tMiniaturasRtf(tEditorRtfPaginado* Editor, QWidget* Padre = nullptr);

    // Rows shown: the strip's height over its width, at least 1.
    int Filas() const;
    int Primera() const { return m_primera; }
    QScrollBar* Barra() const { return m_barra; }
    // The cursor is on another page (from 1): the bar takes it, and the strip follows when the
    // page is out of sight (down: the strip starts at it; up: a screen of rows up).
    void Fijar_Pagina_Actual(int Pagina, int Paginas);
    QSize sizeHint() const override { return QSize(120, 300); }

   Q_SIGNALS:
    void Pagina_Elegida(int Pagina);

   protected:
    void paintEvent(QPaintEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void wheelEvent(QWheelEvent* E) override;

   private:
    QRect Celda(int Fila) const;
    void Actualizar_Barra();

    QPointer<tEditorRtfPaginado> m_editor;
    QScrollBar* m_barra;
    int m_primera = 0;   // the first page shown, from 0
    int m_actual = 1;
    int m_paginas = 1;
};
