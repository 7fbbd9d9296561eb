/*
 * Underlines unknown words as Qt hands over the blocks that need highlighting. Each block is split
 * by Palabras_Texto, words that touch a link are left out, and the rest go to the checker. When
 * the checker's dictionary changes, the whole document is highlighted again.
 * Activar_Corrector_Control and Desactivar_Corrector_Control attach and remove the highlighter,
 * which is found again as a child of the document.
 */
#include "platform/spell/ResaltadorOrtografia.h"

#include "platform/spell/CorrectorOrtografico.h"
#include "platform/spell/PalabrasTexto.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>

tResaltadorOrtografia::tResaltadorOrtografia(QTextDocument* Documento, tCorrectorOrtografico* Corrector)
    : QSyntaxHighlighter(Documento), m_corrector(Corrector) {
    if (Corrector)
        connect(Corrector, &tCorrectorOrtografico::Diccionario_Cambiado, this, &QSyntaxHighlighter::rehighlight);
}

void tResaltadorOrtografia::highlightBlock(const QString& Texto) {
    if (!m_corrector || !m_corrector->Disponible()) return;
    QTextCharFormat marca;
    marca.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    marca.setUnderlineColor(Qt::red);
    // A link's address is no word of the language: it is never marked.
    QVector<QPair<int, int>> enlaces;
    for (auto it = currentBlock().begin(); !it.atEnd(); ++it) {
        // Fragment positions count from the start of the document and words from the start of the
        // block, hence the subtraction below.
        const QTextFragment f = it.fragment();
        if (f.isValid() && f.charFormat().isAnchor() && !f.charFormat().anchorHref().isEmpty())
            enlaces.push_back({f.position() - currentBlock().position(), f.length()});
    }
    const auto en_enlace = [&enlaces](const tPalabraTexto& P) {
        // Ranges exclude their end: a link at 10 of length 5 covers a word at 14 but not one at
        // 15.
        for (const auto& e : enlaces)
            if (P.Inicio < e.first + e.second && e.first < P.Inicio + P.Longitud) return true;
        return false;
    };
    for (const tPalabraTexto& p : Palabras_Texto(Texto)) {
        if (!p.Revisable || en_enlace(p)) continue;
        if (!m_corrector->Es_Correcta(Texto.mid(p.Inicio, p.Longitud))) setFormat(p.Inicio, p.Longitud, marca);
    }
}

tResaltadorOrtografia* Activar_Corrector_Control(QTextEdit* Editor, tCorrectorOrtografico* Corrector) {
    if (!Editor || !Corrector || Editor->isReadOnly()) return nullptr;
    // Removes an earlier highlighter first, so repeated calls do not pile them up on one document.
    Desactivar_Corrector_Control(Editor);
    auto* r = new tResaltadorOrtografia(Editor->document(), Corrector);
    r->rehighlight();  // marks at once, not only after the next turn of the event loop
    return r;
}

void Desactivar_Corrector_Control(QTextEdit* Editor) {
    if (!Editor) return;
    const auto resaltadores = Editor->document()->findChildren<tResaltadorOrtografia*>(QString(), Qt::FindDirectChildrenOnly);
    for (tResaltadorOrtografia* r : resaltadores) {
        // Detaching takes the marks off the layout.
        r->setDocument(nullptr);
        delete r;
    }
}
