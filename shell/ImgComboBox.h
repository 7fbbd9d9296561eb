// A drop-down list with a picture before each entry: entry n shows picture n of its image list.
// Without an image list it is an ordinary list.
#pragma once

#include "shell/FormComun.h"

#include <QComboBox>
#include <QPointer>
#include <functional>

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

   private:
    QPointer<tListaImagenes> m_imagenes;
};
