/*
 * Gives the document its special inline objects: bookmark marks, fields, hidden text and ruled
 * lines. Each is one object replacement character whose char format holds the kind and its data,
 * so it is copied, deleted and undone like text. Registrar_Objetos_Rtf ties these kinds to one
 * shared handler, which the layout calls first for a size and then to draw. What varies by
 * document, such as the page numbers and whether marks are shown, is kept in dynamic properties of
 * the document. The bookmark and hiding functions find objects by walking the text, then edit it.
 */
#include "platform/richtext/ObjetosRtf.h"

#include "platform/richtext/DatosDocRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPaintDevice>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

// Names of dynamic properties: the first four are set on the document, the last on its layout. One
// that was never set reads as false or 0.
const char* const kVerMarcadores = "tevoVerMarcadores";
const char* const kVerOcultos = "tevoVerOcultos";
const char* const kPagina = "tevoPaginaCampos";
const char* const kPaginas = "tevoPaginasCampos";
const char* const kRegistrado = "tevoObjetosRtf";

bool Propiedad(const QTextDocument* d, const char* Nombre) { return d && d->property(Nombre).toBool(); }

// The font the object stands in, as the document's default completes its own format.
QFont Fuente(const QTextDocument* Doc, const QTextFormat& Formato) {
    // What the object's format sets itself wins, and the default font fills in the rest.
    QFont f = Formato.toCharFormat().font();
    return Doc ? f.resolve(Doc->defaultFont()) : f;
}

// Format lengths are pixels at the screen's resolution; a layout on another device (the
// printer's metrics) scales them, and so must we.
qreal Escala_Dispositivo(const QTextDocument* Doc) {
    // For example, a layout measured for a 1200 dpi printer on a 96 dpi screen gives 12.5. A
    // layout without a paint device needs no scaling.
    QPaintDevice* d = Doc ? Doc->documentLayout()->paintDevice() : nullptr;
    if (!d) return 1.0;
    const QScreen* s = QGuiApplication::primaryScreen();
    const qreal base = s ? qRound(s->logicalDotsPerInchY()) : 100.0;
    return d->logicalDpiY() / base;
}

QFontMetricsF Medidas(const QTextDocument* Doc, const QFont& F) {
    // Measured on the layout's own device, so that widths match the resolution the lines are laid
    // out in.
    QPaintDevice* d = Doc ? Doc->documentLayout()->paintDevice() : nullptr;
    return d ? QFontMetricsF(F, d) : QFontMetricsF(F);
}

// Gives 0 while no page total has been set; callers choose their own fallback.
int Paginas_Conocidas(const QTextDocument* Doc) {
    const int p = Doc ? Doc->property(kPaginas).toInt() : 0;
    return p;
}

// An inline object stands on the line's baseline with nothing below it, so the objects that show
// text are as tall as the font's ascent and draw it on their bottom edge: their text lines up with
// the words around it, on screen and in print.
class tManejadorObjetos : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
   public:
    // A size of 0 by 0 is how a mark or hidden text disappears: its character stays in the
    // document, so positions do not change, and drawObject leaves at once on an empty width.
    QSizeF intrinsicSize(QTextDocument* Doc, int, const QTextFormat& Formato) override {
        const QFont f = Fuente(Doc, Formato);
        const QFontMetricsF m = Medidas(Doc, f);
        switch (Formato.objectType()) {
            case ObjMarcadorInicio:
            case ObjMarcadorFin:
                if (!Propiedad(Doc, kVerMarcadores)) return QSizeF(0, 0);
                // The 2 extra pixels leave room for the bracket, which is drawn 1 pixel in from
                // the left.
                return QSizeF(m.horizontalAdvance(QLatin1Char('[')) + 2, m.ascent());
            case ObjOculto:
                if (!Propiedad(Doc, kVerOcultos)) return QSizeF(0, 0);
                return QSizeF(m.horizontalAdvance(Formato.stringProperty(PropRtf::Texto_Oculto)), m.ascent());
            case ObjCampo: {
                // Sized for the longest number the field can show, so that a page number does
                // not change the lines around it from page to page.
                const auto tipo = tCampoRtf(Formato.intProperty(PropRtf::Tipo_Campo));
                QString muestra;
                if (tipo == tCampoRtf::Pagina || tipo == tCampoRtf::Siguiente || tipo == tCampoRtf::Anterior ||
                    tipo == tCampoRtf::Paginas) {
                    const int paginas = Paginas_Conocidas(Doc);
                    // One more than the page total sets the number of digits, with at least two:
                    // an unknown total gives "88", 99 pages give "888".
                    muestra = QString(qMax(2, int(QString::number(qMax(paginas, 1) + 1).size())), QLatin1Char('8'));
                } else {
                    // The other kinds do not depend on the page, so any page numbers will do for
                    // measuring them.
                    muestra = Texto_Campo_Rtf(Formato, 1, 1);
                }
                return QSizeF(m.horizontalAdvance(muestra), m.ascent());
            }
            case ObjLinea: {
                qreal ancho = 400;
                // The line spans the page between the root frame's margins and padding. A page 800
                // wide with margins of 50, no padding and a scale of 1 gives 800 - 100 - 2 = 698.
                // A document without a page width gets 400, and the result is never under 10.
                if (Doc && Doc->pageSize().width() > 0) {
                    const QTextFrameFormat raiz = Doc->rootFrame()->frameFormat();
                    ancho = Doc->pageSize().width() -
                            (raiz.leftMargin() + raiz.rightMargin() + 2 * raiz.padding()) * Escala_Dispositivo(Doc) - 2;
                }
                return QSizeF(qMax<qreal>(10, ancho), 8 * Escala_Dispositivo(Doc));
            }
            default: return QSizeF(0, 0);
        }
    }

    void drawObject(QPainter* P, const QRectF& Rect, QTextDocument* Doc, int Posicion, const QTextFormat& Formato) override {
        if (Rect.width() <= 0) return;
        const QFont f = Fuente(Doc, Formato);
        // Saved and restored around the drawing, so that the pen and font set here do not carry
        // over to what the painter draws next.
        P->save();
        switch (Formato.objectType()) {
            case ObjMarcadorInicio:
            case ObjMarcadorFin: {
                P->setPen(QColor(0, 128, 128));
                P->setFont(f);
                P->drawText(QPointF(Rect.left() + 1, Rect.bottom()),
                            Formato.objectType() == ObjMarcadorInicio ? QStringLiteral("[") : QStringLiteral("]"));
                break;
            }
            case ObjOculto: {
                QFont g = f;
                P->setFont(g);
                const QTextCharFormat cf = Formato.toCharFormat();
                P->setPen(cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor(Qt::black));
                P->drawText(QPointF(Rect.left(), Rect.bottom()), Formato.stringProperty(PropRtf::Texto_Oculto));
                // A pen of width 0 is cosmetic: it stays one pixel wide whatever the painter's
                // scale. The dotted line marks the text as hidden although it is being shown.
                QPen punteado(QColor(128, 128, 128), 0, Qt::DotLine);
                P->setPen(punteado);
                P->drawLine(QPointF(Rect.left(), Rect.bottom() + 1), QPointF(Rect.right(), Rect.bottom() + 1));
                break;
            }
            case ObjCampo: {
                // A page set by Fijar_Pagina_Campos_Rtf comes first. Otherwise the page follows
                // from the height of the object's centre: 1500 on pages 1000 high gives int(1.5) +
                // 1 = 2. Without a page height the last call answers 1.
                int pagina = Doc ? Doc->property(kPagina).toInt() : 0;
                if (pagina <= 0) {
                    const qreal alto = Doc ? Doc->pageSize().height() : -1;
                    pagina = alto > 0 ? int(Rect.center().y() / alto) + 1 : Pagina_De_Posicion_Rtf(Doc, Posicion);
                }
                int paginas = Paginas_Conocidas(Doc);
                // Without a total set beforehand, the document's own page count is used.
                if (paginas <= 0) paginas = Doc ? Doc->pageCount() : 1;
                const QTextCharFormat cf = Formato.toCharFormat();
                P->setFont(f);
                P->setPen(cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor(Qt::black));
                P->drawText(QPointF(Rect.left(), Rect.bottom()), Texto_Campo_Rtf(Formato, pagina, paginas));
                break;
            }
            case ObjLinea: {
                // The object's height is 8 at scale 1, so the stroke is 2 thick and runs through
                // the middle.
                P->setPen(QPen(QColor(128, 128, 128), Rect.height() / 4));
                const qreal y = Rect.center().y();
                P->drawLine(QPointF(Rect.left(), y), QPointF(Rect.right(), y));
                break;
            }
            default: break;
        }
        P->restore();
    }
};

// One handler can serve all documents because it has no fields: what it needs comes with each
// call, from the document and the format.
tManejadorObjetos* Manejador() {
    static tManejadorObjetos* m = new tManejadorObjetos;  // lives as long as the program
    return m;
}

// Every object character of the document with its position and format.
template <class F>
void Recorrer_Objetos(const QTextDocument* Doc, F&& Accion) {
    // Accion gets the position and the format, and returns false to stop the walk. It must not
    // edit the document, as the iterators would no longer fit it; callers here gather positions
    // first and edit afterwards.
    for (QTextBlock b = Doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            if (!Es_Objeto_Rtf(f)) continue;
            // Neighbouring objects with equal formats share one fragment, so each character of it
            // is reported as an object of its own.
            for (int i = 0; i < fr.length(); ++i)
                if (!Accion(fr.position() + i, f)) return;
        }
    }
}

}  // namespace

void Registrar_Objetos_Rtf(QTextDocument* Documento) {
    if (!Documento) return;
    QAbstractTextDocumentLayout* l = Documento->documentLayout();
    // The flag sits on the layout because the handlers are registered there: a document given
    // another layout is registered again, and repeated calls on the same one cost nothing.
    if (l->property(kRegistrado).toBool()) return;
    for (int t : {ObjMarcadorInicio, ObjMarcadorFin, ObjCampo, ObjOculto, ObjLinea}) l->registerHandler(t, Manejador());
    l->setProperty(kRegistrado, true);
}

bool Es_Objeto_Rtf(const QTextFormat& Formato) {
    const int t = Formato.objectType();
    // Tests a range, so the object kinds must stay numbered without strangers between
    // ObjMarcadorInicio and ObjLinea.
    return t >= ObjMarcadorInicio && t <= ObjLinea;
}

void Fijar_Vista_Objetos_Rtf(QTextDocument* Documento, bool Marcadores, bool Ocultos) {
    if (!Documento) return;
    // Nothing is laid out again when both settings already hold.
    if (Propiedad(Documento, kVerMarcadores) == Marcadores && Propiedad(Documento, kVerOcultos) == Ocultos) return;
    Documento->setProperty(kVerMarcadores, Marcadores);
    Documento->setProperty(kVerOcultos, Ocultos);
    // The objects change size: the document is laid out again.
    Documento->markContentsDirty(0, Documento->characterCount());
}

// Only stores the numbers, with no new layout or repaint. They hold for later drawing until set
// again, and a page of 0 or less makes fields work out their page from their position. The total
// also decides the width kept for page fields.
void Fijar_Pagina_Campos_Rtf(QTextDocument* Documento, int Pagina, int Paginas) {
    if (!Documento) return;
    Documento->setProperty(kPagina, Pagina);
    Documento->setProperty(kPaginas, Paginas);
}

// The start and end marks are separate characters, joined only by carrying the same name.
QTextCharFormat Formato_Marcador_Rtf(const QString& Nombre, bool Inicio) {
    QTextCharFormat f;
    f.setObjectType(Inicio ? ObjMarcadorInicio : ObjMarcadorFin);
    f.setProperty(PropRtf::Nombre, Nombre);
    return f;
}

QTextCharFormat Formato_Campo_Rtf(tCampoRtf Tipo, const QString& Nombre, const QString& Resultado) {
    QTextCharFormat f;
    f.setObjectType(ObjCampo);
    f.setProperty(PropRtf::Tipo_Campo, int(Tipo));
    // Empty values are not stored; reading a missing property gives an empty string just the same.
    if (!Nombre.isEmpty()) f.setProperty(PropRtf::Nombre, Nombre);
    if (!Resultado.isEmpty()) f.setProperty(PropRtf::Resultado, Resultado);
    return f;
}

QTextCharFormat Formato_Oculto_Rtf(const QString& Texto, const QTextCharFormat& Base) {
    // Starting from the text's own format keeps its font and colour, both for drawing it while
    // hidden and for Ocultar_Texto_Rtf to give back later.
    QTextCharFormat f = Base;
    f.setObjectType(ObjOculto);
    f.setProperty(PropRtf::Texto_Oculto, Texto);
    return f;
}

QTextCharFormat Formato_Linea_Rtf() {
    QTextCharFormat f;
    f.setObjectType(ObjLinea);
    return f;
}

// On page 3 of 3 the next page is empty and the previous one is "2"; on page 1 the previous one is
// empty.
QString Texto_Campo_Rtf(const QTextFormat& Formato, int Pagina, int Paginas) {
    switch (tCampoRtf(Formato.intProperty(PropRtf::Tipo_Campo))) {
        case tCampoRtf::Pagina: return QString::number(Pagina);
        case tCampoRtf::Siguiente: return Pagina < Paginas ? QString::number(Pagina + 1) : QString();
        case tCampoRtf::Anterior: return Pagina > 1 ? QString::number(Pagina - 1) : QString();
        case tCampoRtf::Paginas: return QString::number(Paginas);
        // The date is taken at each call, so the field shows the current day and not the day it
        // was inserted.
        case tCampoRtf::Fecha: return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        case tCampoRtf::Nombre: {
            const QString r = Formato.stringProperty(PropRtf::Resultado);
            // A field without a result shows its name between guillemets, as in «Name».
            return r.isEmpty() ? QStringLiteral("\u00AB%1\u00BB").arg(Formato.stringProperty(PropRtf::Nombre)) : r;
        }
        case tCampoRtf::Otro: return Formato.stringProperty(PropRtf::Resultado);
    }
    return QString();
}

// Counts pages from 1 by dividing the height of the position's line by the page height: a centre
// at 2100 on pages 1000 high gives page 3. Answers 1 when there is no document, page height or
// valid block.
int Pagina_De_Posicion_Rtf(const QTextDocument* Documento, int Posicion) {
    if (!Documento) return 1;
    const qreal alto = Documento->pageSize().height();
    if (alto <= 0) return 1;
    const QTextBlock b = Documento->findBlock(Posicion);
    if (!b.isValid()) return 1;
    QRectF r = Documento->documentLayout()->blockBoundingRect(b);
    if (const QTextLayout* l = b.layout(); l && l->lineCount() > 0) {
        // A paragraph can run over several pages, so its whole rectangle is narrowed to the line
        // that holds the position. Line positions count from the start of the block, and a line's
        // y from its top.
        const QTextLine linea = l->lineForTextPosition(Posicion - b.position());
        if (linea.isValid()) r = QRectF(r.left(), r.top() + linea.y(), r.width(), linea.height());
    }
    return qMax(1, int(r.center().y() / alto) + 1);
}

// Pairs marks by name in document order. A start whose end never comes keeps Fin at -1, an end
// with no start before it is ignored, and only the first end after a start closes it.
QList<tMarcadorRtf> Marcadores_Rtf(const QTextDocument* Documento) {
    QList<tMarcadorRtf> r;
    if (!Documento) return r;
    Recorrer_Objetos(Documento, [&](int Pos, const QTextCharFormat& f) {
        const QString nombre = f.stringProperty(PropRtf::Nombre);
        if (f.objectType() == ObjMarcadorInicio) {
            for (const tMarcadorRtf& m : r)
                if (m.Nombre == nombre) return true;  // a second start of the same name is not a bookmark
            r.append({nombre, Pos, -1});
        } else if (f.objectType() == ObjMarcadorFin) {
            for (tMarcadorRtf& m : r)
                if (m.Nombre == nombre && m.Fin < 0) {
                    m.Fin = Pos;
                    break;
                }
        }
        return true;
    });
    return r;
}

// Marcador may be null when only the existence matters, and is left as it was when the name is not
// found.
bool Buscar_Marcador_Rtf(const QTextDocument* Documento, const QString& Nombre, tMarcadorRtf* Marcador) {
    for (const tMarcadorRtf& m : Marcadores_Rtf(Documento))
        if (m.Nombre == Nombre) {
            if (Marcador) *Marcador = m;
            return true;
        }
    return false;
}

// Takes out every mark with the name, including repeated or unpaired ones that Marcadores_Rtf does
// not list. The text between them stays.
void Quitar_Marcador_Rtf(QTextDocument* Documento, const QString& Nombre) {
    if (!Documento) return;
    QList<int> posiciones;
    Recorrer_Objetos(Documento, [&](int Pos, const QTextCharFormat& f) {
        if ((f.objectType() == ObjMarcadorInicio || f.objectType() == ObjMarcadorFin) &&
            f.stringProperty(PropRtf::Nombre) == Nombre)
            posiciones.prepend(Pos);  // removed from the end, so the earlier ones keep their place
        return true;
    });
    QTextCursor c(Documento);
    // The removals form a single undo step.
    c.beginEditBlock();
    for (int p : posiciones) {
        c.setPosition(p);
        c.setPosition(p + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    c.endEditBlock();
}

void Insertar_Marcador_Rtf(const QTextCursor& Cursor, const QString& Nombre) {
    QTextDocument* d = Cursor.document();
    if (!d || Nombre.isEmpty()) return;
    Registrar_Objetos_Rtf(d);
    QTextCursor c(Cursor);
    // The edit block belongs to the document, so it also covers the edits made through the other
    // cursors below: moving a bookmark is undone in one step.
    c.beginEditBlock();
    int inicio = c.selectionStart(), fin = c.selectionEnd();
    // A bookmark of the same name moves here: its marks go first, and the selection's ends
    // follow the characters they stood by.
    QList<int> viejas;
    Recorrer_Objetos(d, [&](int Pos, const QTextCharFormat& f) {
        if ((f.objectType() == ObjMarcadorInicio || f.objectType() == ObjMarcadorFin) &&
            f.stringProperty(PropRtf::Nombre) == Nombre)
            viejas.prepend(Pos);
        return true;
    });
    // The old marks go from last to first. With a selection from 10 to 15 and marks at 3 and 12,
    // removing 12 moves the end to 14, and removing 3 then gives 9 to 13.
    for (int p : viejas) {
        QTextCursor q(d);
        q.setPosition(p);
        q.setPosition(p + 1, QTextCursor::KeepAnchor);
        q.removeSelectedText();
        if (p < inicio) --inicio;
        if (p < fin) --fin;
    }
    // The end mark goes in first: a start mark inserted before it would push the end one place on.
    // For 9 to 13 the marks finish at 9 and 14, with the text between them.
    QTextCursor q(d);
    q.setPosition(fin);
    q.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Marcador_Rtf(Nombre, false));
    q.setPosition(inicio);
    q.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Marcador_Rtf(Nombre, true));
    c.endEditBlock();
}

QTextCursor Seleccionar_Marcador_Rtf(QTextDocument* Documento, const tMarcadorRtf& Marcador) {
    QTextCursor c(Documento);
    if (!Documento || Marcador.Inicio < 0) return c;
    // The selection leaves both marks out, so typing over it keeps the bookmark. With marks at 9
    // and 14 it runs from 10 to 14; without an end mark the cursor just stands after the start.
    c.setPosition(Marcador.Inicio + 1);
    if (Marcador.Fin > Marcador.Inicio) c.setPosition(Marcador.Fin, QTextCursor::KeepAnchor);
    return c;
}

// Hiding replaces each run of text with one object that carries the text and its format; showing
// puts the text back. Paragraph breaks belong to no fragment, so they stay and a selection over
// several paragraphs gives at least one run for each that has text to hide.
void Ocultar_Texto_Rtf(QTextCursor Cursor, bool Ocultar) {
    QTextDocument* d = Cursor.document();
    if (!d || !Cursor.hasSelection()) return;
    Registrar_Objetos_Rtf(d);
    const int inicio = Cursor.selectionStart(), fin = Cursor.selectionEnd();
    // The runs of the selection, each with its format, collected before anything changes.
    struct tTramo {
        int Inicio, Longitud;
        QString Texto;
        QTextCharFormat Formato;
    };
    QList<tTramo> tramos;
    for (QTextBlock b = d->findBlock(inicio); b.isValid() && b.position() < fin; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // The part of the fragment inside the selection: for a selection from 5 to 12 and a
            // fragment from 8 to 20, a is 8 and z is 12, which takes its first 4 characters.
            const int a = qMax(inicio, fr.position()), z = qMin(fin, fr.position() + fr.length());
            if (a >= z) continue;
            const QTextCharFormat f = fr.charFormat();
            if (Ocultar) {
                // Pictures and objects are left alone, since only their replacement character
                // could be kept as text. This also stops hidden text from being hidden twice.
                if (f.isImageFormat() || Es_Objeto_Rtf(f)) continue;
                tramos.append({a, z - a, fr.text().mid(a - fr.position(), z - a), f});
            } else if (f.objectType() == ObjOculto) {
                // Each object character stands for its whole hidden text, so neighbours sharing a
                // fragment are put back one by one.
                for (int p = a; p < z; ++p) tramos.append({p, 1, f.stringProperty(PropRtf::Texto_Oculto), f});
            }
        }
    }
    Cursor.beginEditBlock();
    // From last to first, because each replacement changes the length: hiding 4 characters leaves
    // 1, which would move every later run by 3.
    for (int i = int(tramos.size()) - 1; i >= 0; --i) {
        const tTramo& t = tramos[i];
        QTextCursor c(d);
        c.setPosition(t.Inicio);
        c.setPosition(t.Inicio + t.Longitud, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        if (Ocultar) {
            QTextCharFormat base = t.Formato;
            c.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Oculto_Rtf(t.Texto, base));
        } else {
            QTextCharFormat f = t.Formato;
            // Without its object type and stored text the format is that of ordinary characters
            // again, with the look it had before hiding.
            f.setObjectType(QTextFormat::NoObject);
            f.clearProperty(PropRtf::Texto_Oculto);
            c.insertText(t.Texto, f);
        }
    }
    Cursor.endEditBlock();
}

// Drops the character that stands for these objects, and for pictures too, so positions in the
// result no longer match those in the document.
QString Texto_Visible_Rtf(const QString& Texto) {
    QString r = Texto;
    r.remove(QChar::ObjectReplacementCharacter);
    return r;
}

#include "ObjetosRtf.moc"
