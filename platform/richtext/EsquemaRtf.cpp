/*
 * Numbers the outline from a level kept as a property on the paragraph; the lists and left margins
 * are derived from it and can be rebuilt at will. Fijar_Nivel_Esquema writes or clears that
 * property and Aplicar_Esquema stores the level definitions, and both then call Renumerar_Esquema.
 * That function walks the document from top to bottom once, counting items per level, and edits
 * only paragraphs whose list or margin is not what the count asks for. Code that changes levels by
 * another route has to call it too, after closing its own edit block.
 */
#include "platform/richtext/EsquemaRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QVector>

namespace {
constexpr int Niveles = 9;
// An inch is 1440 twips, so 15 twips per pixel means 96 pixels per inch.
constexpr double Twips_Por_Pixel = 15.0;

// The two PropRtf properties mark the list as the outline's own, which is how the functions below
// tell it from an ordinary list that must be left alone.
QTextListFormat Formato_Nivel(const tNivelEsquema& N, int Nivel, const QString& Prefijo) {
    QTextListFormat f;
    f.setStyle(QTextListFormat::Style(N.Estilo));
    f.setIndent(0);  // the paragraph's own margin carries the level's indentation
    f.setNumberPrefix(Prefijo);
    f.setNumberSuffix(N.Despues);
    f.setProperty(PropRtf::Lista_Esquema, true);
    f.setProperty(PropRtf::Nivel_Esquema, Nivel);
    return f;
}

// Compares just what Formato_Nivel sets, so another property on an existing list does not force a
// new list.
bool Mismo_Formato(const QTextListFormat& A, const QTextListFormat& B) {
    return A.style() == B.style() && A.numberPrefix() == B.numberPrefix() && A.numberSuffix() == B.numberSuffix() &&
           A.indent() == B.indent() && A.boolProperty(PropRtf::Lista_Esquema) == B.boolProperty(PropRtf::Lista_Esquema) &&
           A.intProperty(PropRtf::Nivel_Esquema) == B.intProperty(PropRtf::Nivel_Esquema);
}

// Takes the largest value that still fits, again and again: 1994 gives M, CM, XC, IV. Numbers
// outside 1 to 3999 come out in decimal.
QString Romano(int n, bool Minusculas) {
    if (n <= 0 || n >= 4000) return QString::number(n);
    static const std::pair<int, const char*> t[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                    {90, "XC"},  {50, "L"},   {40, "XL"},  {10, "X"},   {9, "IX"},
                                                    {5, "V"},    {4, "IV"},   {1, "I"}};
    QString r;
    for (const auto& [v, s] : t)
        while (n >= v) {
            r += QLatin1String(s);
            n -= v;
        }
    return Minusculas ? r.toLower() : r;
}

QString Letras(int n, bool Minusculas) {
    if (n <= 0) return QString::number(n);
    QString r;
    while (n > 0) {
        // These digits have no zero (A is 1, Z is 26), hence the step down before each division:
        // 28 becomes 27, giving B and leaving 1, which becomes 0 and gives A, so "AB".
        --n;
        r.prepend(QChar((Minusculas ? 'a' : 'A') + n % 26));
        n /= 26;
    }
    return r;
}
}  // namespace

QList<tNivelEsquema> Esquema_Defecto() {
    // Style 0 on the last three levels means no number: Renumerar_Esquema indents those paragraphs
    // but keeps them out of lists.
    const int estilos[Niveles] = {QTextListFormat::ListLowerRoman, QTextListFormat::ListLowerAlpha,
                                  QTextListFormat::ListDecimal,    QTextListFormat::ListLowerRoman,
                                  QTextListFormat::ListLowerAlpha, QTextListFormat::ListDecimal, 0, 0, 0};
    QList<tNivelEsquema> r;
    for (int i = 0; i < Niveles; ++i) {
        tNivelEsquema n;
        n.Estilo = estilos[i];
        n.Despues = i < 3 ? QStringLiteral(".") : i < 6 ? QStringLiteral(")") : QString();
        r << n;
    }
    return r;
}

QList<tNivelEsquema> Esquema_Legal() {
    QList<tNivelEsquema> r;
    for (int i = 0; i < Niveles; ++i) {
        tNivelEsquema n;
        n.Estilo = QTextListFormat::ListDecimal;
        n.Despues = QStringLiteral(".");
        n.Previos = true;
        r << n;
    }
    return r;
}

QList<tNivelEsquema> Esquema_Documento(const QTextDocument* Documento) {
    QList<tNivelEsquema> r = Leer_Datos_Doc_Rtf(Documento).Esquema;
    // A stored outline of another size is dropped whole, since Renumerar_Esquema indexes the
    // result with levels up to 8.
    if (r.size() != Niveles) r = Esquema_Defecto();
    return r;
}

void Aplicar_Esquema(QTextDocument* Documento, const QList<tNivelEsquema>& Niveles_) {
    if (!Documento) return;
    // Padded or cut to nine levels before storing; with any other size Esquema_Documento would
    // ignore it and return the default.
    QList<tNivelEsquema> n = Niveles_;
    while (n.size() < Niveles) n << tNivelEsquema();
    Datos_Doc_Rtf(Documento)->Esquema = n.mid(0, Niveles);
    Renumerar_Esquema(Documento);
}

int Nivel_Esquema(const QTextBlock& Bloque) {
    const QTextBlockFormat f = Bloque.blockFormat();
    // The stored value is clamped because callers use it as an index.
    return f.hasProperty(PropRtf::Nivel_Esquema) ? qBound(0, f.intProperty(PropRtf::Nivel_Esquema), Niveles - 1) : -1;
}

void Fijar_Nivel_Esquema(const QTextCursor& Cursor, int Nivel) {
    QTextDocument* d = Cursor.document();
    if (!d) return;
    QTextCursor c(Cursor);
    c.beginEditBlock();
    // The block holding the end of the selection is included, even when the selection stops at its
    // first position.
    QTextBlock fin = d->findBlock(Cursor.selectionEnd());
    for (QTextBlock b = d->findBlock(Cursor.selectionStart()); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (Nivel < 0) {
            f.clearProperty(PropRtf::Nivel_Esquema);
            // An ordinary list is kept; only membership of an outline list ends with the level.
            if (QTextList* l = b.textList(); l && l->format().boolProperty(PropRtf::Lista_Esquema)) {
                l->remove(b);
                f.setLeftMargin(0);
                // f was copied before the removal and still points to the list, so setting it
                // unchanged would put the paragraph back.
                f.setObjectIndex(-1);
            }
        } else {
            f.setProperty(PropRtf::Nivel_Esquema, qBound(0, Nivel, Niveles - 1));
        }
        QTextCursor q(b);
        q.setBlockFormat(f);
        if (b == fin) break;
    }
    c.endEditBlock();
    // Runs after endEditBlock so that its changes can join the step just closed, and one undo
    // reverts both.
    Renumerar_Esquema(d);
}

bool Renumerar_Esquema(QTextDocument* Documento) {
    if (!Documento) return false;
    const QList<tNivelEsquema> niveles = Esquema_Documento(Documento);
    // actual holds the list still open at each level, and cuenta the items seen there since the
    // last shallower paragraph.
    QVector<QTextList*> actual(Niveles, nullptr);
    QVector<int> cuenta(Niveles, 0);
    QTextCursor edicion(Documento);
    bool cambiado = false;
    // Called before every edit. The first call reopens the previous undo step, so a pass that
    // finds nothing to change leaves the undo history untouched.
    auto cambio = [&] {
        if (!cambiado) edicion.joinPreviousEditBlock();
        cambiado = true;
    };
    for (QTextBlock b = Documento->begin(); b.isValid(); b = b.next()) {
        const int nivel = Nivel_Esquema(b);
        QTextList* lista = b.textList();
        const bool en_esquema = lista && lista->format().boolProperty(PropRtf::Lista_Esquema);
        if (nivel < 0) {
            if (en_esquema) {
                cambio();
                lista->remove(b);
            }
            continue;
        }
        ++cuenta[nivel];
        // A shallower item ends the deeper runs. Levels 0, 1, 1, 0, 1 count as 1, 1.1, 1.2, 2,
        // 2.1, the last one in a new list.
        for (int k = nivel + 1; k < Niveles; ++k) {
            cuenta[k] = 0;
            actual[k] = nullptr;
        }
        const tNivelEsquema& n = niveles[nivel];
        // With 360 twips per level, level 2 gets 360 * 3 / 15 = 72 pixels.
        const double margen = n.Sangria * (nivel + 1) / Twips_Por_Pixel;
        // One is added to both sides because qFuzzyCompare compares relatively and does not work
        // against zero.
        if (!qFuzzyCompare(b.blockFormat().leftMargin() + 1, margen + 1) || b.blockFormat().indent() != 0) {
            cambio();
            QTextBlockFormat m;
            m.setLeftMargin(margen);
            m.setIndent(0);
            QTextCursor(b).mergeBlockFormat(m);
        }
        // The paragraph has been counted already, so deeper levels can still show its number in
        // their prefix.
        if (n.Estilo == 0) {
            if (en_esquema) {
                cambio();
                lista->remove(b);
            }
            continue;
        }
        QString prefijo = n.Antes;
        if (n.Previos) {
            prefijo.clear();
            // A parent level without a style is written in decimal, and a skipped one counts as 1:
            // a level 2 paragraph right below the third level 0 item gets the prefix "3.1.".
            for (int k = 0; k < nivel; ++k)
                prefijo += Numero_Nivel(niveles[k].Estilo ? niveles[k].Estilo : int(QTextListFormat::ListDecimal),
                                        qMax(1, cuenta[k])) +
                           QLatin1Char('.');
        }
        const QTextListFormat quiero = Formato_Nivel(n, nivel, prefijo);
        if (actual[nivel] && Mismo_Formato(actual[nivel]->format(), quiero)) {
            if (lista != actual[nivel]) {
                cambio();
                actual[nivel]->add(b);
            }
        } else if (lista && Mismo_Formato(lista->format(), quiero) && lista->item(0) == b) {
            // An existing list is reused only from its first item. If the paragraph stood further
            // down, its number would go on from an earlier run instead of starting at 1.
            actual[nivel] = lista;
        } else {
            cambio();
            actual[nivel] = QTextCursor(b).createList(quiero);
        }
    }
    if (cambiado) edicion.endEditBlock();
    return cambiado;
}

QString Numero_Nivel(int Estilo, int Numero) {
    switch (Estilo) {
        case QTextListFormat::ListDecimal: return QString::number(Numero);
        case QTextListFormat::ListLowerAlpha: return Letras(Numero, true);
        case QTextListFormat::ListUpperAlpha: return Letras(Numero, false);
        case QTextListFormat::ListLowerRoman: return Romano(Numero, true);
        case QTextListFormat::ListUpperRoman: return Romano(Numero, false);
        // Bullet styles and 0 end here and have no number to write.
        default: return QString();
    }
}

QString Numero_Parrafo(const QTextBlock& Bloque) {
    QTextList* l = Bloque.textList();
    return l ? l->itemText(Bloque) : QString();
}
