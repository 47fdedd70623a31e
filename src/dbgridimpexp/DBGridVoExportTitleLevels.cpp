/*
 * Builds the title levels: columns climb their title tree from the leaves, the ones whose
 * accumulated height is smallest first, so that titles of different depths line up by height.
 */
#include "dbgridimpexp/DBGridVoExportTitleLevels.h"

#include <algorithm>

#include "dbgrid/DBGridVoMultiTitle.h"

namespace vorlane {

// Stacks copies of the columns' current title nodes into levels, bottom up, then groups equal
// neighbours into spans. Each pass records one level and moves the columns with the smallest
// accumulated height to their parents. Take leaf A (20) under group G (10) and leaf B (30) under
// the root: the first level is A, B; only A climbs, giving G, B at 30 each, so B covers two
// levels. BuildSpans needs the finished levels and runs last; without leaves there are no levels.
TDBGridVoTitleLevelsVo::TDBGridVoTitleLevelsVo(const std::vector<const TDBGridMultiTitleNodeVo*>& Leaves)
{
    const int cols = int(Leaves.size());
    if (cols == 0)
        return;
    std::vector<const TDBGridMultiTitleNodeVo*> nodes = Leaves;
    std::vector<long long> acc(static_cast<size_t>(cols));
    for (int i = 0; i < cols; ++i)
        acc[size_t(i)] = nodes[size_t(i)] ? nodes[size_t(i)]->Height() : 0;
    while (true) {
        std::vector<TDBGridVoTitleLevelCellVo> level(static_cast<size_t>(cols));
        for (int i = 0; i < cols; ++i)
            level[size_t(i)].Node = nodes[size_t(i)];
        FLevels.push_back(std::move(level));
        // The minimum is taken before anything moves, so columns tied at that height climb in the
        // same pass.
        const long long minimum = *std::min_element(acc.begin(), acc.end());
        bool moved = false;
        for (int i = 0; i < cols; ++i) {
            const TDBGridMultiTitleNodeVo* node = nodes[size_t(i)];
            // The root counts as a parent: the top real level moves into it and is kept.
            if (acc[size_t(i)] == minimum && node && node->GetParent()) {
                nodes[size_t(i)] = node->GetParent();
                acc[size_t(i)] += nodes[size_t(i)]->Height();
                moved = true;
            }
        }
        // The closing pass has already pushed its level, which is dropped unless it is the only
        // one.
        if (!moved) {
            if (FLevels.size() > 1)
                FLevels.pop_back();
            break;
        }
    }
    BuildSpans();
}

void TDBGridVoTitleLevelsVo::BuildSpans()
{
    const int cols = ColCount();
    std::vector<std::vector<char>> done(FLevels.size(), std::vector<char>(size_t(cols), 0));
    // Going from the top down means the first unmarked cell met is the top-left cell of its span.
    for (int level = LevelCount() - 1; level >= 0; --level) {
        for (int col = 0; col < cols; ++col) {
            if (done[size_t(level)][size_t(col)])
                continue;
            const TDBGridMultiTitleNodeVo* node = FLevels[size_t(level)][size_t(col)].Node;
            // The depth is read in this first column and the width along the top level; the
            // rectangle they give is then stamped on each of its cells.
            int bottom = level;
            while (bottom > 0 && FLevels[size_t(bottom - 1)][size_t(col)].Node == node)
                --bottom;
            int last = col;
            while (last + 1 < cols && FLevels[size_t(level)][size_t(last + 1)].Node == node)
                ++last;
            for (int l = bottom; l <= level; ++l)
                for (int c = col; c <= last; ++c) {
                    TDBGridVoTitleLevelCellVo& cell = FLevels[size_t(l)][size_t(c)];
                    cell.FirstCol = col;
                    cell.LastCol = last;
                    cell.BottomLevel = bottom;
                    cell.TopLevel = level;
                    cell.Col = c;
                    cell.Level = l;
                    done[size_t(l)][size_t(c)] = 1;
                }
        }
    }
}

} // namespace vorlane
