/*
 * Gives paragraphs a style by copying its formats onto them and leaving its number in the block
 * format. Nothing looks the style up afterwards, so Guardar_Estilo_Rtf has to copy a changed style
 * again to the paragraphs bearing its number, while taking a style away only needs the number
 * cleared. Crear_Estilos_Auto_Rtf goes the other way and derives styles from the looks already in
 * the text. The style list is part of the document's data from Datos_Doc_Rtf, and the number is
 * the link between it and the paragraphs.
 */
#include "platform/richtext/EstilosRtf.h"

#include "platform/richtext/ObjetosRtf.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The style's paragraph format on a paragraph: what belongs to the paragraph's place in the
// document (its list, its outline level, a page break before it) is kept.
QTextBlockFormat Formato_Con_Estilo(const QTextBlock& Bloque, const tEstiloRtf& Estilo) {
    const QTextBlockFormat viejo = Bloque.blockFormat();
    QTextBlockFormat f = Estilo.Parrafo;
    // The object index ties the paragraph to its list; the caller replaces the whole block format,
    // so without this line the paragraph would drop out of it.
    f.setObjectIndex(viejo.objectIndex());
    for (int p : {int(PropRtf::Nivel_Esquema), int(QTextFormat::PageBreakPolicy)})
        if (viejo.hasProperty(p)) f.setProperty(p, viejo.property(p));
    // An outline paragraph's margin comes from its level through Renumerar_Esquema, so the style's
    // own margin must not replace it.
    if (viejo.hasProperty(PropRtf::Nivel_Esquema)) f.setLeftMargin(viejo.leftMargin());
    f.setProperty(PropRtf::Estilo, Estilo.Numero);
    return f;
}

void Aplicar_A_Bloque(const QTextBlock& Bloque, const tEstiloRtf& Estilo) {
    QTextCursor c(Bloque);
    c.setBlockFormat(Formato_Con_Estilo(Bloque, Estilo));
    // Sets the format that text typed into an empty paragraph takes, as the loop below finds no
    // fragments there.
    c.setBlockCharFormat(Estilo.Caracter);
    // The text takes the style's character formats; objects keep what makes them objects.
    for (auto it = Bloque.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        if (fr.charFormat().isImageFormat()) continue;
        // The block hands out its document as const, but a cursor that edits needs it writable.
        QTextCursor q(const_cast<QTextDocument*>(Bloque.document()));
        q.setPosition(fr.position());
        q.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
        // Merged rather than set, so what the style does not define stays: a link keeps its
        // address, and an italic word stays italic if the style says nothing about italics.
        q.mergeCharFormat(Estilo.Caracter);
    }
}

// Visits the blocks from selection start to selection end, both included; without a selection that
// is the cursor's own paragraph. The callers check for a null document first. Accion may change
// formats but must not remove blocks, since the walk goes on from the block it was given.
template <class F>
void Por_Bloques(const QTextCursor& Cursor, F&& Accion) {
    QTextDocument* d = Cursor.document();
    const QTextBlock fin = d->findBlock(Cursor.selectionEnd());
    for (QTextBlock b = d->findBlock(Cursor.selectionStart()); b.isValid(); b = b.next()) {
        Accion(b);
        if (b == fin) break;
    }
}

// Builds a text key, equal for paragraphs that are to share a style. The character part comes from
// the first fragment that is neither object nor picture, or from the block's character format if
// there is none, so later changes of format within the paragraph do not count.
QString Clave_Aspecto(const QTextBlock& Bloque) {
    const QTextBlockFormat p = Bloque.blockFormat();
    QTextCharFormat c = Bloque.charFormat();
    for (auto it = Bloque.begin(); !it.atEnd(); ++it) {
        if (!Es_Objeto_Rtf(it.fragment().charFormat()) && !it.fragment().charFormat().isImageFormat()) {
            c = it.fragment().charFormat();
            break;
        }
    }
    const QFont f = c.font();
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13")
        .arg(int(p.alignment()))
        .arg(p.leftMargin())
        .arg(p.rightMargin())
        .arg(p.textIndent())
        .arg(p.topMargin())
        .arg(p.bottomMargin())
        .arg(p.lineHeight())
        .arg(f.family())
        .arg(c.fontPointSize())
        .arg(c.fontWeight())
        .arg(c.fontItalic())
        .arg(c.fontUnderline())
        .arg(c.foreground().color().name());
}
}  // namespace

int Estilo_Parrafo(const QTextBlock& Bloque) {
    const QTextBlockFormat f = Bloque.blockFormat();
    return f.hasProperty(PropRtf::Estilo) ? f.intProperty(PropRtf::Estilo) : -1;
}

void Aplicar_Estilo_Rtf(const QTextCursor& Cursor, const tEstiloRtf& Estilo) {
    if (!Cursor.document()) return;
    QTextCursor c(Cursor);
    // Edit blocks belong to the document, not to the cursor, so this one also gathers the changes
    // made through the separate cursors in Aplicar_A_Bloque.
    c.beginEditBlock();
    Por_Bloques(Cursor, [&](const QTextBlock& b) { Aplicar_A_Bloque(b, Estilo); });
    c.endEditBlock();
}

void Quitar_Estilo_Rtf(const QTextCursor& Cursor) {
    if (!Cursor.document()) return;
    QTextCursor c(Cursor);
    c.beginEditBlock();
    Por_Bloques(Cursor, [&](const QTextBlock& b) {
        QTextBlockFormat f = b.blockFormat();
        // Paragraphs without a style are not touched and add nothing to the undo step.
        if (!f.hasProperty(PropRtf::Estilo)) return;
        f.clearProperty(PropRtf::Estilo);
        QTextCursor(b).setBlockFormat(f);
    });
    c.endEditBlock();
}

void Guardar_Estilo_Rtf(QTextDocument* Documento, const tEstiloRtf& Estilo) {
    if (!Documento) return;
    tDatosDocRtf* d = Datos_Doc_Rtf(Documento);
    bool hecho = false;
    // Styles are matched by number, not by name, so a renamed style replaces its old entry.
    for (tEstiloRtf& e : d->Estilos)
        if (e.Numero == Estilo.Numero) {
            e = Estilo;
            hecho = true;
        }
    if (!hecho) d->Estilos.append(Estilo);
    QTextCursor c(Documento);
    c.beginEditBlock();
    // Margins, alignment and the like that were changed by hand on these paragraphs give way to
    // the style's.
    for (QTextBlock b = Documento->begin(); b.isValid(); b = b.next())
        if (Estilo_Parrafo(b) == Estilo.Numero) Aplicar_A_Bloque(b, Estilo);
    c.endEditBlock();
}

void Eliminar_Estilo_Rtf(QTextDocument* Documento, int Numero) {
    if (!Documento) return;
    tDatosDocRtf* d = Datos_Doc_Rtf(Documento);
    // Goes backwards so that a removal does not shift the entries still to be checked.
    for (int i = int(d->Estilos.size()) - 1; i >= 0; --i)
        if (d->Estilos[i].Numero == Numero) d->Estilos.removeAt(i);
    QTextCursor c(Documento);
    c.beginEditBlock();
    for (QTextBlock b = Documento->begin(); b.isValid(); b = b.next()) {
        if (Estilo_Parrafo(b) != Numero) continue;
        QTextBlockFormat f = b.blockFormat();
        // If the number stayed, a later style stored under it would claim these paragraphs.
        f.clearProperty(PropRtf::Estilo);
        QTextCursor(b).setBlockFormat(f);
    }
    c.endEditBlock();
}

int Crear_Estilos_Auto_Rtf(QTextDocument* Documento, const QString& Prefijo) {
    if (!Documento) return 0;
    tDatosDocRtf* d = Datos_Doc_Rtf(Documento);
    // Maps a look's key to the number of the style made for it in this run.
    QHash<QString, int> hechos;
    int creados = 0, siguiente = 1;
    // siguiente keeps its value between calls, and a name just given is skipped because its style
    // is in the list by then. Case is ignored: with prefix "Style" and an existing "style1", the
    // result is "Style2".
    auto nombre_libre = [&] {
        for (;; ++siguiente) {
            const QString n = Prefijo + QString::number(siguiente);
            bool usado = false;
            for (const tEstiloRtf& e : d->Estilos) usado = usado || e.Nombre.compare(n, Qt::CaseInsensitive) == 0;
            if (!usado) return n;
        }
    };
    QTextCursor c(Documento);
    c.beginEditBlock();
    for (QTextBlock b = Documento->begin(); b.isValid(); b = b.next()) {
        // Blank paragraphs get no style, but one holding just a picture does, since its text
        // contains the object character.
        if (Estilo_Parrafo(b) >= 0 || b.text().trimmed().isEmpty()) continue;
        const QString clave = Clave_Aspecto(b);
        int numero = hechos.value(clave, -1);
        if (numero < 0) {
            tEstiloRtf e;
            e.Numero = d->Numero_Libre();
            e.Nombre = nombre_libre();
            QTextBlockFormat p = b.blockFormat();
            // The list, outline level and page break belong to this one paragraph. Left in the
            // style, a level or page break would spread to paragraphs that have none when the
            // style is applied.
            p.setObjectIndex(-1);
            p.clearProperty(PropRtf::Nivel_Esquema);
            p.clearProperty(QTextFormat::PageBreakPolicy);
            e.Parrafo = p;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (!Es_Objeto_Rtf(it.fragment().charFormat()) && !it.fragment().charFormat().isImageFormat()) {
                    // Picks the same fragment as Clave_Aspecto, so the style's characters match
                    // the key it is filed under.
                    e.Caracter = it.fragment().charFormat();
                    // A link's target is not part of the look; kept here, it would turn any text
                    // given the style into that link.
                    e.Caracter.setAnchor(false);
                    e.Caracter.clearProperty(QTextFormat::AnchorHref);
                    e.Caracter.clearProperty(QTextFormat::AnchorName);
                    break;
                }
            // Must be in the list before the next call of nombre_libre, which would otherwise
            // return the same name again.
            d->Estilos.append(e);
            numero = e.Numero;
            hechos.insert(clave, numero);
            ++creados;
        }
        QTextBlockFormat f = b.blockFormat();
        // Only the number is added: the paragraph already has the look the style was built from.
        f.setProperty(PropRtf::Estilo, numero);
        QTextCursor(b).setBlockFormat(f);
    }
    c.endEditBlock();
    return creados;
}
