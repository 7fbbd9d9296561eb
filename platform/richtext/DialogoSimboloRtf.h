// The word processor's symbol dialog: the characters of a font by range, one picked by a
// click and inserted at the cursor in that font.
#pragma once

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QLabel;
class QTableWidget;
class QTextCursor;

class tDialogoSimboloRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoSimboloRtf(const QFont& Fuente, QWidget* Padre = nullptr);
    QChar Caracter() const { return m_caracter; }
    QFont Fuente() const;

    QFontComboBox* cbFuente;
    QComboBox* cbRango;
    QTableWidget* tbCaracteres;
    QLabel* LblCodigo;

   private:
    void Llenar();
    QChar m_caracter;
};

// Runs the dialog and inserts the symbol chosen; True when one was inserted.
bool Dialogo_Simbolo_Rtf(QWidget* Padre, QTextCursor& Cursor);
