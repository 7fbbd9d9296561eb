// A drop-down list with pictures.
#include "shell/ImgComboBox.h"

#include "shell/FormComun.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Shows entries with pictures from a tListaImagenes and puts off making the costly drop-down until
// something needs it. The delegate paints and measures the entries, asking the combo for its
// images and positions on each call. Poner_Dibujo installs it once, reached from view, showPopup
// or the pending size check. Two flags carry the state: m_dibujo says that the list is made,
// m_tamano_pendiente that the picture size still waits to be applied.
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
        // The handler takes over the whole entry, background and highlight included, but is
        // consulted only when there is an image list.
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
        // drawText places text by its baseline, so the ascent is added to the top that Posiciones
        // returns.
        Lienzo->drawText(QPoint(pos.Texto.x(), pos.Texto.y() + fm.ascent()), Indice.data(Qt::DisplayRole).toString());
    }

   private:
    TImgComboBox* m_combo;
};
}  // namespace

// The drop-down is not made here: most lists are used without ever opening it, and making it costs
// as much as a window of its own.
TImgComboBox::TImgComboBox(QWidget* Padre) : QComboBox(Padre) {}

void TImgComboBox::Poner_Dibujo() const {
    if (m_dibujo) return;
    // Raised before the work, so that a call arriving from inside it returns at once.
    m_dibujo = true;
    auto* yo = const_cast<TImgComboBox*>(this);
    yo->setItemDelegate(new tDibujoImagenes(yo));
    m_tamano_pendiente = false;
    if (m_imagenes) yo->setIconSize(QSize(m_imagenes->Ancho(), m_imagenes->Alto()));
}

// Makes the list only once some entry has an icon. Until then the request stays pending, and the
// next size hint or paint looks again.
void TImgComboBox::Tamano_Imagenes() const {
    if (!m_tamano_pendiente) return;
    for (int i = 0; i < count(); ++i) {
        if (!itemIcon(i).isNull()) {
            Poner_Dibujo();
            return;
        }
    }
}

QSize TImgComboBox::sizeHint() const {
    Tamano_Imagenes();
    return QComboBox::sizeHint();
}

QSize TImgComboBox::minimumSizeHint() const {
    Tamano_Imagenes();
    return QComboBox::minimumSizeHint();
}

void TImgComboBox::paintEvent(QPaintEvent* E) {
    Tamano_Imagenes();
    QComboBox::paintEvent(E);
}

QAbstractItemView* TImgComboBox::view() const {
    Poner_Dibujo();
    return QComboBox::view();
}

// Tests the flag first so that merely asking does not create the drop-down.
bool TImgComboBox::Lista_Visible() const { return m_dibujo && QComboBox::view()->isVisible(); }

void TImgComboBox::showPopup() {
    Poner_Dibujo();
    QComboBox::showPopup();
}

int TImgComboBox::Alto_Elemento() const { return m_imagenes ? m_imagenes->Alto() + 3 : 0; }

// With pictures 16 wide, a row at (0, 0) of height 19 and text 14 high, the picture goes to (2, 1)
// and the text to (21, 2), as (19 - 14 - 1) / 2 is 2.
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
    if (Imagenes && m_dibujo) {
        setIconSize(QSize(Imagenes->Ancho(), Imagenes->Alto()));
    } else if (Imagenes) {
        // The list is not made yet, so the size is left pending; the call applies it at once if an
        // entry already has an icon.
        m_tamano_pendiente = true;
        Tamano_Imagenes();
    }
    // The entries' height follows the pictures: a list already made lays itself out again (one
    // made later is laid out when it opens).
    if (m_dibujo) QComboBox::view()->doItemsLayout();
}
