// Paints the cells of a table view: group rows with their expand button and level indent,
// records with the level indent of their groups, pictures scaled into the cell, check boxes
// and image lookups (by the item model's roles), the preview line under each record, group
// footers with their summaries, the "..." button of memo-with-button cells, and the ellipsis
// of long texts (computed here, so what a cell paints is known exactly). The common cell, text
// (one line, or the lines word wrap breaks it into, cut as the style cuts them where the row is
// too low) with at most a check box or an icon beside it, is painted here the way the style
// paints it, from texts kept already elided and laid out with their glyphs placed, so a
// repaint of the same cells shapes no text again.
#pragma once
#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QStyledItemDelegate>
#include <memory>

class QTextLayout;
class tVistaTablaGrid;

class tDelegadoGrid : public QStyledItemDelegate {
    Q_OBJECT
   public:
    explicit tDelegadoGrid(tVistaTablaGrid* Vista);
    ~tDelegadoGrid() override;
    void paint(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override;
    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const override;
    // The text a cell paints in the rectangle of the option.
    QString Texto_Pintado(const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    // How many cell texts are kept elided and laid out, and how many cells were painted here
    // rather than by the style.
    int Textos_Guardados() const { return m_textos.size(); }
    qint64 Celdas_Directas() const { return m_directas; }

   protected:
    void initStyleOption(QStyleOptionViewItem* O, const QModelIndex& I) const override;

   private:
    // A cell text at one width, font and alignment: what it paints and its line laid out.
    struct tClaveTexto {
        QString Texto;
        QFont Fuente;
        int Ancho;
        int Alineacion;  // the alignment flags and the direction
        bool Elidir;
        bool operator==(const tClaveTexto& O) const {
            return Ancho == O.Ancho && Alineacion == O.Alineacion && Elidir == O.Elidir && Texto == O.Texto && Fuente == O.Fuente;
        }
        friend size_t qHash(const tClaveTexto& C, size_t Semilla = 0) {
            return qHashMulti(Semilla, C.Texto, C.Fuente, C.Ancho, C.Alineacion, C.Elidir);
        }
    };
    struct tTextoCelda {
        QString Pintado;
        std::unique_ptr<QTextLayout> Linea;  // laid out when the cell is first painted directly
        int Alto = 0;                        // the line's height, rounded up as the style does
        bool Cabe = false;                   // each line fits its width: it can be painted directly
        int Lineas = 0;                      // the lines word wrap broke the text into
        int Alto_Caja = 0;                   // with several: their height as the style aligns it
        int Alto_Total = 0;                  // and rounded up, which the cell must hold whole
        // In a cell lower than its lines, or with a line wider than the cell: what the style
        // shows of them (the last it shows ends in an ellipsis, a line too wide ends where it
        // is), for the cell height Alto_Recorte, placed Desvio below the text's top.
        int Alto_Recorte = -1;
        qreal Desvio = 0;
        std::unique_ptr<QTextLayout> Recorte;
        // The glyphs of Linea and of Recorte as placed by their layouts, drawn straight from
        // these, and where they reach from where each is drawn (null until first asked; no
        // glyphs kept for a text with symbols or pictures, which its layout draws).
        QRectF Tinta, Tinta_Recorte;
        QList<QGlyphRun> Trozos, Trozos_Recorte;
    };
    // Where the style places a cell's text, check box, icon and focus frame beside each other,
    // from the cell's top left corner: the same for every cell of one size and kind, whatever
    // its text says, where the style measured the text again for each cell to find them.
    struct tClaveCajas {
        const QStyle* Estilo;
        QSize Tamano;
        int Rasgos;  // the option's features
        int Estado;
        QSize Tamano_Icono;
        int Posicion_Icono;
        int Alineacion_Icono;
        int Alineacion;
        int Direccion;
        int Marca;  // the check state
        bool Texto;  // the cell has a text
        bool Icono;  // and an icon
        QFont Fuente;
        bool operator==(const tClaveCajas& O) const {
            return Estilo == O.Estilo && Tamano == O.Tamano && Rasgos == O.Rasgos && Estado == O.Estado &&
                   Tamano_Icono == O.Tamano_Icono && Posicion_Icono == O.Posicion_Icono && Alineacion_Icono == O.Alineacion_Icono &&
                   Alineacion == O.Alineacion && Direccion == O.Direccion && Marca == O.Marca && Texto == O.Texto &&
                   Icono == O.Icono && Fuente == O.Fuente;
        }
        friend size_t qHash(const tClaveCajas& C, size_t Semilla = 0) {
            return qHashMulti(Semilla, C.Estilo, C.Tamano.width(), C.Tamano.height(), C.Rasgos, C.Estado, C.Tamano_Icono.width(),
                              C.Tamano_Icono.height(), C.Posicion_Icono, C.Alineacion_Icono, C.Alineacion, C.Direccion, C.Marca,
                              C.Texto, C.Icono, C.Fuente);
        }
    };
    struct tCajas {
        QRect Texto, Casilla, Icono, Foco;
    };
    const tCajas& Cajas(const QStyleOptionViewItem& O, const QStyle* St) const;
    tTextoCelda* Texto_Guardado(const QStyleOptionViewItem& O, int Ancho, bool Elidir) const;
    static const QRectF& Tinta(tTextoCelda& E, bool Recorte);
    // Lays out Recorte of E for a text rectangle of height Alto (VCenter alignment only).
    static void Recortar_Lineas(tTextoCelda& E, const QStyleOptionViewItem& O, const QTextOption& Op, int Ancho, int Alto);
    // Siempre: elided when it is too wide whatever the view's end-ellipsis option says.
    void Recortar_Texto(QStyleOptionViewItem* O, bool Siempre) const;
    bool Pintar_Celda_Texto(QPainter* P, const QStyleOptionViewItem& O, bool Elidir_Siempre) const;
    void Pintar_Grupo(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    void Pintar_Previa(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    void Pintar_Pie_Grupo(QPainter* P, const QStyleOptionViewItem& Opcion, const QModelIndex& I) const;
    tVistaTablaGrid* m_vista;
    mutable QCache<tClaveTexto, tTextoCelda> m_textos;
    mutable QHash<tClaveCajas, tCajas> m_cajas;
    mutable qint64 m_directas = 0;
};
