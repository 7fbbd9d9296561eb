// Check as you type: marks the words of a document that the spell checker does not know
// with a red wavy underline. The marks are layout only; they never reach the document's
// formats, so saving the document (as RTF or otherwise) does not carry them.
#pragma once

#include <QPointer>
#include <QSyntaxHighlighter>

class QTextEdit;
class tCorrectorOrtografico;

class tResaltadorOrtografia : public QSyntaxHighlighter {
    Q_OBJECT

   public:
    tResaltadorOrtografia(QTextDocument* Documento, tCorrectorOrtografico* Corrector);

   protected:
    void highlightBlock(const QString& Texto) override;

   private:
    QPointer<tCorrectorOrtografico> m_corrector;
};

// Starts and stops checking as you type in an editor (read-only editors are left alone).
// The highlighter is a child of the editor's document.
tResaltadorOrtografia* Activar_Corrector_Control(QTextEdit* Editor, tCorrectorOrtografico* Corrector);
void Desactivar_Corrector_Control(QTextEdit* Editor);
