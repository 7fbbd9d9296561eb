// What the mouse drags in a rich-text document: the borders between the columns of a table, and
// pictures, moved to another place of the text or resized keeping their ratio. Geometry in the
// document's layout units; sizes and widths kept in the format units the RTF writer stores.
// Each change is one undo step.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QTextTable>

class QTextDocument;

// The picture at Posicion (one object character) and where it lies in the layout; an empty
// rectangle when there is no picture there.
QRectF Rect_Imagen_Rtf(const QTextDocument* Documento, int Posicion);

struct tBordeColumnaRtf {
    QPointer<QTextTable> Tabla;
    int Columna = -1;            // the border at the right of this column
    qreal X = 0;                 // where it runs, and from where to where
    qreal Arriba = 0, Abajo = 0;
    bool Valido() const { return Tabla && Columna >= 0; }
};
// The border of a table column within Tolerancia of Punto (the innermost table's first).
tBordeColumnaRtf Borde_Columna_En_Rtf(QTextDocument* Documento, const QPointF& Punto, qreal Tolerancia);

// The widths of the table's columns in format units, as laid out now.
QVector<qreal> Anchos_Columnas_Rtf(QTextTable* Tabla);
// Moves the border at the right of Columna by Delta format units: that column widens (or
// narrows) and the next one gives (or takes) the same width, so the table keeps its width; the
// border at the right of the last column widens the table. Every column gets a fixed width and
// none gets narrower than a few characters. True when a width changed.
bool Mover_Borde_Columna_Rtf(QTextTable* Tabla, int Columna, qreal Delta);

// Gives the picture at Posicion a new size in format units.
void Fijar_Tamano_Imagen_Rtf(QTextDocument* Documento, int Posicion, const QSizeF& Tamano);
// Moves the picture at Desde to the place Hasta (a position of the document as it is before the
// move); returns the picture's new position, or Desde when it stays.
int Mover_Imagen_Rtf(QTextDocument* Documento, int Desde, int Hasta);
