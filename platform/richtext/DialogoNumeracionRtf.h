// The word processor's numbering dialog: bullets or numbers for the selected paragraphs, the
// kind of bullet or number and the list level; "None" takes them out of their list.
#pragma once

#include <QDialog>

class QListWidget;
class QSpinBox;
class QTextCursor;

class tDialogoNumeracionRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoNumeracionRtf(const QTextCursor& Cursor, QWidget* Padre = nullptr);
    // QTextListFormat::Style of the choice, 0 for none; the level from 1.
    int Estilo() const;
    int Nivel() const;

    QListWidget* lbEstilos;
    QSpinBox* edNivel;
};

// Runs the dialog and numbers the cursor's paragraphs by the choice (one undo step). True when
// confirmed.
bool Dialogo_Numeracion_Rtf(QWidget* Padre, const QTextCursor& Cursor);
// Applies a numbering to the cursor's paragraphs (0: none) at a level from 1.
void Aplicar_Numeracion_Rtf(const QTextCursor& Cursor, int Estilo, int Nivel);
