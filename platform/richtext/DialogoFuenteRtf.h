// The word processor's font dialog: typeface, size, bold, italic, underline, strike-out,
// superscript and subscript, text and background colour, and hidden text.
#pragma once

#include <QColor>
#include <QDialog>
#include <QTextCharFormat>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

class tDialogoFuenteRtf : public QDialog {
    Q_OBJECT
   public:
    tDialogoFuenteRtf(const QTextCharFormat& Formato, bool Oculto, QWidget* Padre = nullptr);
    // The format chosen (to merge into the selection) and whether the text is to be hidden.
    QTextCharFormat Formato() const;
    bool Oculto() const;

    QFontComboBox* cbFuente;
    QComboBox *cbTamano, *cbPosicion;
    QCheckBox *chbNegrita, *chbCursiva, *chbSubrayado, *chbTachado, *chbOculto;
    QPushButton *BtnColor, *BtnFondo;
    QLabel* LblMuestra;

   private:
    void Actualizar_Muestra();
    QColor m_color, m_fondo;
};

// Runs the dialog over a format; True when confirmed, with the format to merge and the hidden
// choice.
bool Dialogo_Fuente_Rtf(QWidget* Padre, QTextCharFormat& Formato, bool& Oculto);
