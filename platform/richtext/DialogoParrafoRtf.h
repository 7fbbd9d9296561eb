// The word processor's paragraph dialog: alignment, indents, spacing before and after, line
// spacing, a page break before the paragraph and its heading level.
#pragma once

#include <QDialog>
#include <QTextBlockFormat>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class tMedidaRtf;

class tDialogoParrafoRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoParrafoRtf(const QTextBlockFormat& Formato, QWidget* Padre = nullptr);
    // The paragraph format to merge into the paragraphs.
    QTextBlockFormat Formato() const;

    QComboBox *cbAlineacion, *cbInterlineado, *cbNivel;
    tMedidaRtf *edIzquierda, *edDerecha, *edPrimera, *edAntes, *edDespues, *edMedida;
    QDoubleSpinBox* edVeces;
    QCheckBox* chbSalto;
};

bool Dialogo_Parrafo_Rtf(QWidget* Padre, QTextBlockFormat& Formato);
