// A drop-down list with a picture before each entry: entry n shows picture n of its image list.
// Without an image list it is an ordinary list. The drop-down (a window of its own with its list
// view) is made when first needed: when it first opens or its view is first asked for here.
#pragma once

#include "shell/FormComun.h"

#include <QComboBox>
#include <QPointer>
#include <functional>

class QAbstractItemView;
class QPainter;
class QStyleOptionViewItem;

class TImgComboBox : public QComboBox {
    Q_OBJECT
   public:
    explicit TImgComboBox(QWidget* Padre = nullptr);

    void SetImageList(tListaImagenes* Imagenes);
    tListaImagenes* ImageList() const { return m_imagenes; }
    // The height of each entry: the pictures' height + 3 (0 without an image list).
    int Alto_Elemento() const;
    // A drawing of the dialog's own for an entry, in place of picture and text.
    std::function<void(QPainter& Lienzo, const QRect& Rectangulo, int Indice)> OnDrawItem;

    // Where the picture and the text of an entry go in its rectangle.
    struct tPosiciones {
        QPoint Imagen, Texto;
    };
    tPosiciones Posiciones(const QRect& Rectangulo, int Alto_Texto) const;

    // The drop-down's list, made now if it was not yet, drawing its entries with their pictures.
    QAbstractItemView* view() const;
    // Whether the drop-down is open; it is not made to answer.
    bool Lista_Visible() const;
    void showPopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

   protected:
    void paintEvent(QPaintEvent* E) override;

   private:
    // The entries' drawing and the pictures' size put on the drop-down's list; a list made by Qt
    // itself (a style change asks for it) gets them here before it first opens.
    void Poner_Dibujo() const;
    // Qt makes the drop-down to be told the pictures' size, which the face needs only once an
    // entry has a picture: until then the size waits, and is put when the face is measured or
    // painted with one.
    void Tamano_Imagenes() const;
    QPointer<tListaImagenes> m_imagenes;
    mutable bool m_dibujo = false, m_tamano_pendiente = false;
};
