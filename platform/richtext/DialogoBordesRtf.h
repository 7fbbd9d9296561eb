// The word processor's borders dialog: in a table, the width of its borders, the space inside
// its cells and the shading of the selected cells; outside tables, the shading of the
// selected paragraphs.
#pragma once

#include <QColor>
#include <QDialog>
#include <QTextCursor>

class QDoubleSpinBox;
class QPushButton;

class tDialogoBordesRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoBordesRtf(const QTextCursor& Cursor, QWidget* Padre = nullptr);
    // Applies the choices to the cursor's table or paragraphs (one undo step).
    void Aplicar(QTextCursor Cursor) const;

    QDoubleSpinBox *edBorde, *edRelleno;
    QPushButton* BtnSombra;

   private:
    bool m_tabla;
    QColor m_sombra;
};

bool Dialogo_Bordes_Rtf(QWidget* Padre, const QTextCursor& Cursor);
