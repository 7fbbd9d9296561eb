/*
 * Finds pictures and column borders in the laid-out document and changes them through its formats.
 * The search functions read rectangles from the document layout, while the changing functions
 * write widths and sizes in format units; Escala is the factor between the two. A border found by
 * Borde_Columna_En_Rtf supplies the table and column that Mover_Borde_Columna_Rtf takes, but the
 * caller must first divide the mouse's distance by that factor. Positions and rectangles hold only
 * until the next edit or layout, so they have to be asked for again afterwards.
 */
#include "platform/richtext/ArrastreRtf.h"

#include "platform/richtext/PaginacionRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <qnumeric.h>

namespace {
constexpr qreal Ancho_Minimo_Columna = 18;  // format units of content: about two characters
constexpr qreal Lado_Maximo_Imagen = 10000; // what the reader accepts back

// Layout units per format unit for the device the document is laid out on: multiply a format size
// by it to get layout, divide to come back.
qreal Escala(const QTextDocument* D) { return Escala_Formatos_Rtf(D->documentLayout()->paintDevice()); }

// Posicion + 1 must still be a cursor position, which leaves out the document's closing paragraph
// mark. Formato may be null when only the answer matters.
bool Es_Imagen(QTextDocument* D, int Posicion, QTextImageFormat* Formato) {
    if (Posicion < 0 || Posicion + 1 >= D->characterCount()) return false;
    QTextCursor c(D);
    c.setPosition(Posicion);
    // The cursor's charFormat is that of the character before its position, so the selection has
    // to end after the picture for the format to be the picture's.
    c.setPosition(Posicion + 1, QTextCursor::KeepAnchor);
    if (!c.charFormat().isImageFormat() || c.selectedText() != QString(QChar::ObjectReplacementCharacter)) return false;
    if (Formato) *Formato = c.charFormat().toImageFormat();
    return true;
}

// The left and right edges of the content of each column, from the cells that take one column.
bool Bordes_Contenido(QTextTable* T, QVector<qreal>* Izq, QVector<qreal>* Der) {
    QAbstractTextDocumentLayout* l = T->document()->documentLayout();
    const int n = T->columns();
    // Starting from infinities lets the first cell set both edges, and a column that no cell
    // touched is recognised below because its values are still infinite.
    Izq->fill(qInf(), n);
    Der->fill(-qInf(), n);
    for (int r = 0; r < T->rows(); ++r)
        for (int c = 0; c < n; ++c) {
            const QTextTableCell celda = T->cellAt(r, c);
            // A merged cell is returned for every grid place it covers. Only its own top left
            // place counts, and cells over several columns are skipped because their width says
            // nothing about one column.
            if (celda.row() != r || celda.column() != c || celda.columnSpan() != 1) continue;
            const QRectF rb = l->blockBoundingRect(celda.firstCursorPosition().block());
            if (rb.isNull()) continue;
            (*Izq)[c] = qMin((*Izq)[c], rb.left());
            (*Der)[c] = qMax((*Der)[c], rb.right());
        }
    for (int c = 0; c < n; ++c)
        if (!qIsFinite((*Izq)[c]) || !qIsFinite((*Der)[c])) return false;
    return true;
}

// Where the borders run: the table's left edge, then the right edge of each column.
bool Bordes_Tabla(QTextTable* T, QVector<qreal>* Bordes) {
    QVector<qreal> izq, der;
    if (!Bordes_Contenido(T, &izq, &der)) return false;
    const int n = T->columns();
    const QTextTableFormat f = T->format();
    // Padding and border are format values and need the scale; the measured edges are in layout
    // units already.
    const qreal s = Escala(T->document());
    // Half the room between two columns' contents; with one column, its padding and border.
    const qreal medio = n > 1 ? (izq[1] - der[0]) / 2 : (f.cellPadding() + f.border()) * s;
    Bordes->clear();
    Bordes->append(izq[0] - medio);
    // With contents from 10 to 100 and from 110 to 200, half the gap is 5 and the borders run at
    // 5, 105 and 205.
    for (int c = 0; c < n; ++c) Bordes->append(c + 1 < n ? (der[c] + izq[c + 1]) / 2 : der[c] + medio);
    return true;
}
}  // namespace

QRectF Rect_Imagen_Rtf(const QTextDocument* Documento, int Posicion) {
    auto* d = const_cast<QTextDocument*>(Documento);
    QTextImageFormat fi;
    if (!d || !Es_Imagen(d, Posicion, &fi)) return QRectF();
    const QTextBlock b = d->findBlock(Posicion);
    const QTextLayout* tl = b.layout();
    const int rel = Posicion - b.position();
    const QTextLine linea = tl ? tl->lineForTextPosition(rel) : QTextLine();
    if (!linea.isValid()) return QRectF();
    const QRectF rb = d->documentLayout()->blockBoundingRect(b);
    // In right-to-left text the position after the picture lies to its left, hence the minimum for
    // the left edge and the absolute difference for the width.
    const qreal x0 = linea.cursorToX(rel), x1 = linea.cursorToX(rel + 1);
    // A picture stands on the line's base: its bottom there, its top its height above.
    const qreal alto = fi.height() > 0 ? fi.height() * Escala(d) : linea.ascent();
    return QRectF(rb.left() + qMin(x0, x1), rb.top() + linea.y() + linea.ascent() - alto, qAbs(x1 - x0), alto);
}

tBordeColumnaRtf Borde_Columna_En_Rtf(QTextDocument* Documento, const QPointF& Punto, qreal Tolerancia) {
    tBordeColumnaRtf hallado;
    if (!Documento) return hallado;
    QAbstractTextDocumentLayout* l = Documento->documentLayout();
    // Inner tables are looked at before the table that holds them.
    std::function<bool(QTextFrame*)> buscar = [&](QTextFrame* Marco) {
        for (QTextFrame* hijo : Marco->childFrames()) {
            if (buscar(hijo)) return true;
            auto* t = qobject_cast<QTextTable*>(hijo);
            if (!t) continue;
            const QRectF rt = l->frameBoundingRect(t);
            // The rectangle is widened sideways so that the outermost right border can also be
            // caught from just outside the table.
            if (!rt.adjusted(-Tolerancia, 0, Tolerancia, 0).contains(Punto)) continue;
            QVector<qreal> bordes;
            // A table whose columns cannot be measured offers no border, and the search goes on
            // with its siblings.
            if (!Bordes_Tabla(t, &bordes)) continue;
            // The entry bordes[0], the table's left edge, is never compared, so that edge cannot
            // be dragged. Where two borders lie within the tolerance, the left one wins.
            for (int c = 0; c < t->columns(); ++c)
                if (qAbs(bordes[c + 1] - Punto.x()) <= Tolerancia) {
                    hallado.Tabla = t;
                    hallado.Columna = c;
                    hallado.X = bordes[c + 1];
                    hallado.Arriba = rt.top();
                    hallado.Abajo = rt.bottom();
                    return true;
                }
        }
        return false;
    };
    buscar(Documento->rootFrame());
    return hallado;
}

QVector<qreal> Anchos_Columnas_Rtf(QTextTable* Tabla) {
    QVector<qreal> anchos;
    if (!Tabla) return anchos;
    QVector<qreal> izq, der;
    const QVector<QTextLength> r = Tabla->format().columnWidthConstraints();
    // Widths count as stored only if there is one fixed length per column; a percentage or
    // variable length among them has the table measured instead.
    const bool fijas = r.size() == Tabla->columns() &&
                       std::all_of(r.begin(), r.end(), [](const QTextLength& x) { return x.type() == QTextLength::FixedLength; });
    if (!fijas && Bordes_Contenido(Tabla, &izq, &der)) {
        // What the layout gave each column: its content and the padding on both sides.
        const qreal s = Escala(Tabla->document()), relleno = 2 * Tabla->format().cellPadding();
        for (int c = 0; c < Tabla->columns(); ++c) anchos.append((der[c] - izq[c]) / s + relleno);
        return anchos;
    }
    // Reached with fixed widths, or when measuring failed. In the second case columns without a
    // fixed width get 0, and a table without constraints gives an empty list, which
    // Mover_Borde_Columna_Rtf refuses.
    for (const QTextLength& x : r) anchos.append(x.type() == QTextLength::FixedLength ? x.rawValue() : 0);
    return anchos;
}

bool Mover_Borde_Columna_Rtf(QTextTable* Tabla, int Columna, qreal Delta) {
    if (!Tabla || Columna < 0 || Columna >= Tabla->columns()) return false;
    QVector<qreal> anchos = Anchos_Columnas_Rtf(Tabla);
    if (anchos.size() != Tabla->columns()) return false;
    const qreal minimo = Ancho_Minimo_Columna + 2 * Tabla->format().cellPadding();
    const bool ultima = Columna + 1 >= anchos.size();
    // The move stops where either column would become too narrow.
    qreal d = qMax(Delta, minimo - anchos[Columna]);
    if (!ultima) d = qMin(d, anchos[Columna + 1] - minimo);
    // Moves under half a unit are dropped, so a mere click on a border leaves no undo step and
    // does not fix the widths.
    if (qAbs(d) < 0.5) return false;
    anchos[Columna] += d;
    if (!ultima) anchos[Columna + 1] -= d;
    QVector<QTextLength> restricciones;
    // Widths are kept to a tenth of a unit. As all columns become fixed, the next call reads these
    // values back instead of measuring.
    for (qreal a : anchos) restricciones.append(QTextLength(QTextLength::FixedLength, qRound(a * 10) / 10.0));
    QTextTableFormat f = Tabla->format();
    f.setColumnWidthConstraints(restricciones);
    // The table is as wide as its columns now (a width of the page's would spread them again).
    f.clearProperty(QTextFormat::FrameWidth);
    QTextCursor c(Tabla->document());
    c.beginEditBlock();
    Tabla->setFormat(f);
    c.endEditBlock();
    return true;
}

void Fijar_Tamano_Imagen_Rtf(QTextDocument* Documento, int Posicion, const QSizeF& Tamano) {
    QTextImageFormat fi;
    if (!Documento || !Es_Imagen(Documento, Posicion, &fi)) return;
    // Width and height are limited separately, so keeping the ratio is up to the caller.
    fi.setWidth(qBound<qreal>(1, Tamano.width(), Lado_Maximo_Imagen));
    fi.setHeight(qBound<qreal>(1, Tamano.height(), Lado_Maximo_Imagen));
    QTextCursor c(Documento);
    c.setPosition(Posicion);
    c.setPosition(Posicion + 1, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.setCharFormat(fi);
    c.endEditBlock();
}

int Mover_Imagen_Rtf(QTextDocument* Documento, int Desde, int Hasta) {
    QTextImageFormat fi;
    if (!Documento || !Es_Imagen(Documento, Desde, &fi)) return Desde;
    // Hasta equal to Desde or Desde + 1 is the place just before or just after the picture, where
    // moving it would change nothing but add an undo step.
    if (Hasta == Desde || Hasta == Desde + 1 || Hasta < 0 || Hasta >= Documento->characterCount()) return Desde;
    QTextCursor c(Documento);
    c.beginEditBlock();
    c.setPosition(Desde);
    c.setPosition(Desde + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    // Removing the picture shifts everything after it back by one: from 5 to 10 it is inserted at
    // 9, from 10 to 5 at 5.
    const int destino = Hasta > Desde ? Hasta - 1 : Hasta;
    c.setPosition(destino);
    c.insertImage(fi);
    c.endEditBlock();
    return destino;
}
