// The column headers of a table view: the item view's header plus a filter button at the right
// of each column that may be filtered (filled while the column is filtered), which opens the
// column's filter drop-down instead of sorting; and, with header auto height, captions wrapped
// over as many lines as the column's width needs. A caption too long for its column ends in an
// ellipsis before the filter button and shows whole as the section's tooltip.
#pragma once
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionHeaderV2>

#include <unordered_map>
#include <vector>

class tVistaTablaGrid;

class tCabeceraGrid : public QHeaderView {
    Q_OBJECT
   public:
    explicit tCabeceraGrid(tVistaTablaGrid* Vista);
    // The filter button of a column in the header's viewport; null when the column has none.
    QRect Rect_Boton_Filtro(int Logica) const;
    // The column whose filter button is under a point of the viewport; -1 when none.
    int Boton_Filtro_En(const QPoint& P) const;
    bool AutoHeight = false;
    QSize sizeHint() const override;
    // The caption a column's section shows on one line (elided to the room its sort arrow,
    // picture and filter button leave); Cortado tells whether it lost its end.
    QString Titulo_Pintado(int Logica, bool* Cortado = nullptr) const;
    // A reset of the model's rows alone leaves the sections, their sizes and the hint as they are.
    void reset() override;

   protected:
    void paintSection(QPainter* P, const QRect& R, int Logica) const override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    QSize sectionSizeFromContents(int Logica) const override;
    void initStyleOptionForIndex(QStyleOptionHeader* O, int Logica) const override;
    bool viewportEvent(QEvent* E) override;

   private:
    // A section drawn as the style draws it, with its filter button.
    void Pintar_Seccion(QPainter* P, const QRect& R, int Logica) const;
    // Hidden, or about to be: its column is one the view does not show.
    bool Seccion_Oculta(int Logica) const;
    // A section's picture, and everything that decides its look: the style's option for it (its
    // whole caption, sort mark, picture, state, palette), its size, the filter button's state, the
    // painter's font, pen and brush, the style and the pixel ratio.
    struct tDibujoSeccion {
        size_t Clave = 0;
        QStyleOptionHeaderV2 Opcion;
        QSize Tamano;
        int Ancho_Seccion = 0;
        int Alto = 0;
        char Boton = 0;
        QFont Fuente;
        QPen Pluma;
        QBrush Pincel;
        QPainter::RenderHints Modos;
        Qt::LayoutDirection Direccion = Qt::LeftToRight;
        qreal Escala = 1;
        const QStyle* Estilo = nullptr;
        qint64 Icono = 0;
        QImage Dibujo;
        bool Opaco = true;
        bool Igual(const tDibujoSeccion& O) const;
    };
    mutable std::vector<tDibujoSeccion> m_dibujos;
    tVistaTablaGrid* m_vista;
    int m_boton_pulsado = -1;
    // With auto height: the hint, and what it was measured for (widths, captions, fonts).
    mutable size_t m_clave_hint = 0;
    mutable QSize m_hint;
    // Each section's size as measured, by what it was measured for.
    mutable std::unordered_map<size_t, QSize> m_medidas;
};
