// What a control other than a data grid offers to have its layout stored (the tree list and the
// vertical grid implement it), and the user options of a tree list that its stored layout carries.
// It lives with the controls so that they can implement it; the layout store above uses it.
#pragma once

#include <QString>

class QWidget;
class tDataset;

// The user options of a tree list that its layout text carries in the section "ConfigUsr".
// GridLines here: 0 none, 1 horizontal, 2 vertical, 3 both (not the grid views' coding).
struct tOpcionesTreeList {
    bool CellAutoHeight = true;
    int CellTextMaxLineCount = 10;
    bool ColumnAutoWidth = true;
    bool CellSelect = true;
    int GridLines = 3;
    bool Headers = true;
    bool Footer = true;
    bool CellEndEllipsis = false;
    bool Indicator = false;
    bool CellHints = true;
    QString PreviewField;
    int PreviewMaxLineCount = 10;
    bool SummaryIgnoreNulls = false;
    bool InvertSelect = true;
    bool operator==(const tOpcionesTreeList& O) const {
        return CellAutoHeight == O.CellAutoHeight && CellTextMaxLineCount == O.CellTextMaxLineCount &&
               ColumnAutoWidth == O.ColumnAutoWidth && CellSelect == O.CellSelect && GridLines == O.GridLines &&
               Headers == O.Headers && Footer == O.Footer && CellEndEllipsis == O.CellEndEllipsis &&
               Indicator == O.Indicator && CellHints == O.CellHints && PreviewField == O.PreviewField &&
               PreviewMaxLineCount == O.PreviewMaxLineCount && SummaryIgnoreNulls == O.SummaryIgnoreNulls &&
               InvertSelect == O.InvertSelect;
    }
};

// What a control other than a data grid offers to have its layout stored: the tree list and
// the vertical grid implement it. The text is the control's own; restoring returns false and
// changes nothing when it cannot read the text.
class tControlConfig {
   public:
    virtual ~tControlConfig() = default;
    // The control as a widget (its objectName is the stored component name).
    virtual QWidget* Widget_Config() = 0;
    // Columns of a tree list, rows of a vertical grid.
    virtual int Num_Campos_Config() const = 0;
    virtual QString Guardar_Layout_Config() const = 0;
    virtual bool Restaurar_Layout_Config(const QString& Texto) = 0;
    // A tree list stores its user options too, and loses its preview column before a restore.
    virtual bool Es_TreeList() const { return false; }
    virtual tOpcionesTreeList Opciones_TreeList() const { return {}; }
    virtual void Aplicar_Opciones_TreeList(const tOpcionesTreeList& O) { Q_UNUSED(O); }
    virtual void Quitar_Vista_Previa() {}
    // The control's dataset (the tree list's restore opens it or counts it again), and its first
    // record or node focused.
    virtual tDataset* Dataset_Config() const { return nullptr; }
    virtual void Ir_Primero_Config() {}
};
