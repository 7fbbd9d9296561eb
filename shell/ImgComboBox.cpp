// A drop-down list with pictures.
#include "shell/ImgComboBox.h"

#include "shell/FormComun.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
class tDibujoImagenes : public QStyledItemDelegate {
   public:
    explicit tDibujoImagenes(TImgComboBox* Combo) : QStyledItemDelegate(Combo), m_combo(Combo) {}

    QSize sizeHint(const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override {
        QSize s = QStyledItemDelegate::sizeHint(Opcion, Indice);
        if (m_combo->ImageList()) s.setHeight(m_combo->Alto_Elemento());
        return s;
    }

    void paint(QPainter* Lienzo, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override {
        tListaImagenes* imagenes = m_combo->ImageList();
        if (!imagenes) {
            QStyledItemDelegate::paint(Lienzo, Opcion, Indice);
            return;
        }
        if (m_combo->OnDrawItem) {
            m_combo->OnDrawItem(*Lienzo, Opcion.rect, Indice.row());
            return;
        }
        const bool elegido = Opcion.state & QStyle::State_Selected;
        const QPalette& p = Opcion.palette;
        Lienzo->fillRect(Opcion.rect, elegido ? p.color(QPalette::Highlight) : p.color(QPalette::Base));
        const QFontMetrics fm(Opcion.font);
        const TImgComboBox::tPosiciones pos = m_combo->Posiciones(Opcion.rect, fm.height());
        const QPixmap imagen = imagenes->Imagen(Indice.row());
        if (!imagen.isNull()) Lienzo->drawPixmap(pos.Imagen, imagen);
        Lienzo->setPen(elegido ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text));
        Lienzo->setFont(Opcion.font);
        Lienzo->drawText(QPoint(pos.Texto.x(), pos.Texto.y() + fm.ascent()), Indice.data(Qt::DisplayRole).toString());
    }

   private:
    TImgComboBox* m_combo;
};
}  // namespace

TImgComboBox::TImgComboBox(QWidget* Padre) : QComboBox(Padre) { setItemDelegate(new tDibujoImagenes(this)); }

int TImgComboBox::Alto_Elemento() const { return m_imagenes ? m_imagenes->Alto() + 3 : 0; }

TImgComboBox::tPosiciones TImgComboBox::Posiciones(const QRect& Rectangulo, int Alto_Texto) const {
    const int ancho = m_imagenes ? m_imagenes->Ancho() : 0;
    // Halved towards zero, as the design's integer division.
    const int y = Rectangulo.top() + (Rectangulo.height() - Alto_Texto - 1) / 2;
    return {QPoint(Rectangulo.left() + 2, Rectangulo.top() + 1), QPoint(Rectangulo.left() + ancho + 5, y)};
}

void TImgComboBox::SetImageList(tListaImagenes* Imagenes) {
    m_imagenes = Imagenes;
    // The face of the list shows the chosen entry's picture too.
    for (int i = 0; i < count(); ++i) setItemIcon(i, Imagenes ? Imagenes->Icono(i) : QIcon());
    if (Imagenes) setIconSize(QSize(Imagenes->Ancho(), Imagenes->Alto()));
    view()->doItemsLayout();
}
