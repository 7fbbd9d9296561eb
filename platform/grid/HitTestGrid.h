// What lies under a point of a grid: the area (in the order the pop-up menu's area sets count
// them, bit N of a set = area N), and the view, column and row there.
#pragma once
#include <QPoint>

class tVistaGrid;
class tColumnaGrid;

enum tCodigoHitTest {
    htGridNone,
    htGridTab,
    htNone,
    htTab,
    htCell,
    htExpandButton,
    htRecord,
    htNavigator,
    htPreview,
    htColumnHeader,
    htColumnHeaderFilterButton,
    htFilter,
    htFooter,
    htFooterCell,
    htGroupFooter,
    htGroupFooterCell,
    htGroupByBox,
    htIndicator,
    htRowIndicator,
    htRowLevelIndent,
    htBand,
    htBandHeader,
    htRowCaption,
    htSeparator,
    htGroupSummary
};

struct tInfoHitTest {
    tCodigoHitTest HitTestCode = htGridNone;
    tVistaGrid* View = nullptr;
    tColumnaGrid* Column = nullptr;  // the column of a header, cell, footer cell or card row
    int Row = -1;                    // the view's row (record or group row); -1 when none
    int Band = -1;
    // Whether the area is in a set written as a mask over the codes (bit N = code N).
    bool En(quint32 Conjunto) const { return (Conjunto >> int(HitTestCode)) & 1u; }
};
