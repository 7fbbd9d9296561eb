// The word processor's insert-table dialog: columns, rows and whether the table has borders.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;
class QTextCursor;

class tDialogoTablaRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoTablaRtf(QWidget* Padre = nullptr);
    QSpinBox *edColumnas, *edFilas;
    QCheckBox* chbBordes;
};

// Inserts a table at the cursor as the dialog says; True when one was inserted. The columns
// share the text's width.
bool Dialogo_Tabla_Rtf(QWidget* Padre, QTextCursor& Cursor);
void Insertar_Tabla_Rtf(QTextCursor& Cursor, int Filas, int Columnas, bool Bordes);
