/*
 * Asks for a table's columns, rows and borders and inserts the table at a text cursor. The dialog
 * just collects the three values; the insertion is a function of its own, which can also be called
 * without the dialog.
 */
#include "platform/richtext/DialogoTablaRtf.h"

#include "platform/richtext/BotonesDialogoRtf.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

tDialogoTablaRtf::tDialogoTablaRtf(QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPTableDlg"));
    setWindowTitle(QStringLiteral("Insert Table"));
    setMinimumWidth(300);  // the caption shows whole
    edColumnas = new QSpinBox(this);
    edFilas = new QSpinBox(this);
    edColumnas->setObjectName(QStringLiteral("edColumnas"));
    edFilas->setObjectName(QStringLiteral("edFilas"));
    edColumnas->setRange(1, 63);
    edFilas->setRange(1, 1000);
    edColumnas->setValue(3);
    edFilas->setValue(2);
    chbBordes = new QCheckBox(QStringLiteral("&Borders"), this);
    chbBordes->setObjectName(QStringLiteral("chbBordes"));
    chbBordes->setChecked(true);
    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("&Columns"), edColumnas);
    forma->addRow(QStringLiteral("&Rows"), edFilas);
    forma->addRow(QString(), chbBordes);
    auto* botones = Botones_Aceptar_Cancelar(this);
    auto* l = new QVBoxLayout(this);
    l->addLayout(forma);
    l->addWidget(botones);
}

void Insertar_Tabla_Rtf(QTextCursor& Cursor, int Filas, int Columnas, bool Bordes) {
    QTextTableFormat f;
    // A width of 0 makes a table without visible lines; the editor's grid view draws dotted cells
    // for such tables.
    f.setBorder(Bordes ? 1 : 0);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderCollapse(true);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QVector<QTextLength> anchos;
    // Equal shares of the table's width, itself 100% of the text's: 4 columns get 25% each. The
    // division is done in double, so 3 columns get 33.3% and not 33%.
    for (int i = 0; i < Columnas; ++i) anchos << QTextLength(QTextLength::PercentageLength, 100.0 / Columnas);
    f.setColumnWidthConstraints(anchos);
    // The same limits as the dialog's boxes, applied again for direct callers: 0 rows becomes 1.
    Cursor.insertTable(qBound(1, Filas, 1000), qBound(1, Columnas, 63), f);
}

bool Dialogo_Tabla_Rtf(QWidget* Padre, QTextCursor& Cursor) {
    tDialogoTablaRtf d(Padre);
    if (d.exec() != QDialog::Accepted) return false;
    Insertar_Tabla_Rtf(Cursor, d.edFilas->value(), d.edColumnas->value(), d.chbBordes->isChecked());
    return true;
}
