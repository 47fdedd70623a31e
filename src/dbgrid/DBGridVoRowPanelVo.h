// Row panel mode of the data grid: each record is drawn as a small form whose columns lie on
// several text lines. This file holds the widget-free part: the mode's settings, the per-column
// placement computed from (visible, width, line, line count), hit tests, keyboard order and
// sizing in the title area. The grid feeds its columns in collection order and reads back the
// placements; nothing here touches a widget.
// Invariants: placements are only valid after RelayoutCellsInRowPanel; invisible columns have a
// zero width and are never hit, never a navigation target.
#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

class QFontMetrics;
class QPainter;

namespace vorlane {

enum class TGridRowPanelNavKeysNavigationTypeVo { rpntRowToRowVo, rpntCellToCellVo };
enum class TGridRowPanelTabNavigationTypeVo { rpntUpToDownPriorityVo, rpntLeftToRightPriorityVo };

//! Settings of the mode (grid property RowPanel). OnChange asks the grid to re-lay out;
//! OnActivated lets it move the current column to the first data column.
class TGridRowPanelVo
{
public:
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TGridRowPanelNavKeysNavigationTypeVo NavKeysNavigationType() const { return FNavKeys; }
    void SetNavKeysNavigationType(TGridRowPanelNavKeysNavigationTypeVo Value);
    TGridRowPanelTabNavigationTypeVo TabNavigationType() const { return FTab; }
    void SetTabNavigationType(TGridRowPanelTabNavigationTypeVo Value);

    std::function<void()> OnChange;
    std::function<void()> OnActivated;

private:
    void Changed();
    bool FActive = false;
    TGridRowPanelNavKeysNavigationTypeVo FNavKeys = TGridRowPanelNavKeysNavigationTypeVo::rpntRowToRowVo;
    TGridRowPanelTabNavigationTypeVo FTab = TGridRowPanelTabNavigationTypeVo::rpntUpToDownPriorityVo;
};

struct TColumnVoInRowPanelPlacement
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int DataCellLeft = 0;
    int DataCellWidth = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

//! What the layout needs of one column, plus its computed placement.
struct TRowPanelColumnVo
{
    bool Visible = true;
    int Width = 64;
    int InRowLinePos = 0;
    int InRowLineHeight = 1;
    bool AutoFit = false;
    bool TabStop = true;
    bool Contra = false;
    TColumnVoInRowPanelPlacement Placement;

    int LinePos() const { return InRowLinePos < 0 ? 0 : InRowLinePos; }
    int LineCount() const { return InRowLineHeight < 1 ? 1 : InRowLineHeight; }
    int BottomLine() const { return LinePos() + LineCount(); }
    bool CanFocus() const { return Visible && TabStop && !Contra; }
};

using TRowPanelColumnsVo = std::vector<TRowPanelColumnVo>;

//! Grid values the layout depends on.
struct TRowPanelMetricsVo
{
    int LineHeight = 20;
    int GridLineWidth = 1;
    bool ColLines = true;
    bool RowLines = true;
    int ExtraFirstColumnWidth = 0; // grouping indent
    int Pitch() const { return LineHeight + (RowLines ? GridLineWidth : 0); }
    int ColLineWidth() const { return ColLines ? GridLineWidth : 0; }
    int RowLineWidth() const { return RowLines ? GridLineWidth : 0; }
};

struct TRowPanelMasterCellVo
{
    int Width = 0;
    int Height = 0;
};

//! Height of "Wg" in the title font + 4, + 1 when the grid is not flat.
int InRowPanelLineHeight(const QFontMetrics& TitleFont, bool Flat);

TRowPanelMasterCellVo RelayoutCellsInRowPanel(TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M);
//! Per-line auto-fit of the AutoFit columns to GridWidth; lays out again.
TRowPanelMasterCellVo FixupAutoFitColWidths(TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M, int GridWidth);
//! Form scaling: each column's left and right edge scaled by Denominator / Divisor.
TRowPanelMasterCellVo ScaleWidths(TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M, int Divisor,
                                  int Denominator);

//! Rectangle of a column inside the master cell, optionally grown by the grid lines.
QRect GetCellRectInRowPanel(const TRowPanelColumnVo& Column, const TRowPanelMetricsVo& M, bool IsTitleTypeCell,
                            bool IncludeLines);
//! Index of the column under InCellPos (already mirrored for right-to-left), -1 for none.
int GetColumnInRowPanelAtPos(const TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M, QPoint InCellPos,
                             bool IsTitleTypeCell);

// Keyboard order. Each answers a column index, or -1 when the move leaves the panel (the grid
// then moves to the next or previous record).
int GetFirstTabColumn(const TRowPanelColumnsVo& Columns, TGridRowPanelTabNavigationTypeVo Type);
int GetLastTabColumn(const TRowPanelColumnsVo& Columns, TGridRowPanelTabNavigationTypeVo Type);
int GetNextTabColumn(const TRowPanelColumnsVo& Columns, int ForColumn, bool GoForward,
                     TGridRowPanelTabNavigationTypeVo Type);
//! Nearest visible cell on the same line; stays at ForColumn at the line's ends.
int GetNextHorzColumn(const TRowPanelColumnsVo& Columns, int ForColumn, bool GoForward);
//! Nearest cell above / below overlapping the span of UpDownBase; -1 at the panel's edge.
int GetNextVertColumn(const TRowPanelColumnsVo& Columns, int ForColumn, int UpDownBase, bool GoForward);
//! Top / bottom cell of the stack overlapping UpDownBase (entering from another record).
int GetTopColumn(const TRowPanelColumnsVo& Columns, int UpDownBase);
int GetBottomColumn(const TRowPanelColumnsVo& Columns, int UpDownBase);

// Sizing in the title area.
enum class TRowPanelSizingKindVo { None, Width, LineHeight };
struct TRowPanelSizingHitVo
{
    TRowPanelSizingKindVo Kind = TRowPanelSizingKindVo::None;
    int Column = -1;
};
TRowPanelSizingHitVo RowPanelSizingHitTest(const TRowPanelColumnsVo& Columns, QPoint InCellPos, bool ColSizing,
                                           bool RowSizing);
//! Width drag of DX pixels (already mirrored); true when any width changed.
bool ApplyRowPanelWidthSizing(TRowPanelColumnsVo& Columns, int Column, int DX, bool Shift);
//! Line-count drag of DY pixels; true when any line count changed (the grid then recomputes row heights).
bool ApplyRowPanelLineSizing(TRowPanelColumnsVo& Columns, int Column, int DY, int LineHeight, bool Shift);

// Moving a column inside the panel.
struct TRowPanelMoveTargetVo
{
    int Line = 0;
    int Column = -1; // column after which the insertion line is drawn, -1 = line start
};
TRowPanelMoveTargetVo RowPanelMoveTarget(const TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M,
                                         QPoint InPanelPos, int PanelLines);
//! Where the insertion line for Target goes, in master-cell coordinates (the grid keeps it as
//! overlay state while dragging and paints it in its paint pass).
QLine RowPanelInsertionLine(const TRowPanelColumnsVo& Columns, const TRowPanelMetricsVo& M,
                            const TRowPanelMoveTargetVo& Target);
//! The dotted grey insertion line, offset by the master cell's origin.
void PaintRowPanelInsertionLine(QPainter& Painter, const QLine& Line, QPoint Origin);
//! Collection index the moved column goes to on drop (its InRowLinePos becomes Target.Line); -1: no move.
int RowPanelMoveDropIndex(const TRowPanelColumnsVo& Columns, int Moved, const TRowPanelMoveTargetVo& Target);

} // namespace vorlane
