#pragma once
/*
 * Small value types and enumerations shared by the grid core and every grid built on it:
 * options, states, draw states, cell coordinates and ranges. Members keep their declaration
 * order, which streaming and option masks rely on.
 */
#include "platform/core/TSet.h"

#include <Qt>

namespace vorlane {

enum TGridOptionVo : int {
    goFixedVertLineVo,
    goFixedHorzLineVo,
    goVertLineVo,
    goHorzLineVo,
    goDrawFocusSelectedVo,
    goRowSizingVo,
    goColSizingVo,
    goRowMovingVo,
    goColMovingVo,
    goEditingVo,
    goTabsVo,
    goRowSelectVo,
    goAlwaysShowEditorVo,
    goThumbTrackingVo,
    goExtendVertLinesVo,
    goContraVertBoundaryLineVo,
    goContraHorzBoundaryLineVo,
    goRangeSelectVo
};
using TGridOptionsVo = TSet<TGridOptionVo>;

enum TGridStateVo : int { gsNormalVo, gsSelectingVo, gsRowSizingVo, gsColSizingVo, gsRowMovingVo, gsColMovingVo };

enum TGridDrawStateFlag : int { gdSelected, gdFocused, gdCurrent, gdFixed, gdRowSelected, gdHotTrack, gdPressed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

enum TScrollBarVisibleModeVo : int { sbAlwaysShowVo, sbNeverShowVo, sbAutoShowVo };

enum TScrollBarKind : int { sbHorizontal, sbVertical };

enum TSizeGripPosition : int { sgpTopLeft, sgpTopRight, sgpBottomRight, sgpBottomLeft };

enum TSizeGripChangePosition : int { sgcpToLeft, sgcpToRight, sgcpToTop, sgcpToBottom };

//! Whether a size grip may resize its target.
enum TGripActiveStatusVo : int { gasAutoVo, gasAlwaysVo, gasNeverVo };

enum TCornerDrawPriorityVo : int { crpHorizontalDataPriorityVo, crpVerticalDataPriorityVo };

enum TGridCellBorderTypeVo : int { cbtTopVo, cbtLeftVo, cbtBottomVo, cbtRightVo };

enum TGridSelectionDrawStyleVo : int { gsdsDefaultVo, gsdsClassicVo, gsdsGridThemedVo, gsdsListViewThemedVo };

enum TImagePlacementVo : int {
    ipTopLeftVo,
    ipTopCenterVo,
    ipTopRightVo,
    ipCenterLeftVo,
    ipCenterCenterVo,
    ipCenterRightVo,
    ipBottomLeftVo,
    ipBottomCenterVo,
    ipBottomRightVo,
    ipFillVo,
    ipReduceFitVo,
    ipFitVo,
    ipStretchVo,
    ipTileVo
};

//! Added to the modifiers of a cell click that came from a double click (a bit Qt leaves unused).
constexpr Qt::KeyboardModifier ssDoubleVo = Qt::KeyboardModifier(0x01000000);

enum TGridBorderStyleVo : int { bsNoneVo, bsSingleVo };

//! A cell: X is the column, Y the row (full indices; -1 for none).
struct TGridCoord
{
    int X = -1;
    int Y = -1;
    bool operator==(const TGridCoord& o) const { return X == o.X && Y == o.Y; }
    bool operator!=(const TGridCoord& o) const { return !(*this == o); }
};

//! An inclusive range of cells.
struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = -1;
    int Bottom = -1;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    bool operator==(const TGridRect& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

} // namespace vorlane
