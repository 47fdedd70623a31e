#pragma once
/*
 * The title levels of an exported multi-title header: which node of the grid's title tree each
 * exported column shows on each level, and the row and column spans that merge equal nodes.
 * Every exporter that writes a multi-title header (HTML, RTF, the workbooks) uses this one rule.
 *
 * Invariants: level 0 holds the columns' leaves and the last level the top-most titles; every
 * cell belongs to exactly one span, whose owner is its top-left cell; spans are rectangles.
 */
#include <vector>

namespace vorlane {

class TDBGridMultiTitleNodeVo;

struct TDBGridVoTitleLevelCellVo
{
    const TDBGridMultiTitleNodeVo* Node = nullptr;
    //! The span this cell belongs to: columns FirstCol..LastCol, levels BottomLevel..TopLevel.
    int FirstCol = 0, LastCol = 0, BottomLevel = 0, TopLevel = 0;
    //! The cell is the owner of its span (the others are absorbed).
    bool IsOwner() const { return Col == FirstCol && Level == TopLevel; }
    int ColSpan() const { return LastCol - FirstCol + 1; }
    int RowSpan() const { return TopLevel - BottomLevel + 1; }
    int Col = 0, Level = 0;
};

class TDBGridVoTitleLevelsVo
{
public:
    //! Builds the levels over the leaves of the exported columns, in export order.
    explicit TDBGridVoTitleLevelsVo(const std::vector<const TDBGridMultiTitleNodeVo*>& Leaves);

    int LevelCount() const { return int(FLevels.size()); }
    int ColCount() const { return FLevels.empty() ? 0 : int(FLevels.front().size()); }
    const TDBGridVoTitleLevelCellVo& Cell(int Level, int Col) const { return FLevels[Level][Col]; }

private:
    void BuildSpans();
    std::vector<std::vector<TDBGridVoTitleLevelCellVo>> FLevels; //!< [level][column]
};

} // namespace vorlane
