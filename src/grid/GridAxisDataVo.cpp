/*
 * Axis arithmetic of the grid: zones, lengths, boundaries, visible cells, scrolling, hit test.
 * Rolling positions come from TGridCelLensVo, so nothing here walks the rolling cells one by one.
 */
#include "grid/GridAxisDataVo.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <climits>

namespace vorlane {
namespace {

// Client coordinates are 32-bit; cells far outside the window are pinned well inside the int
// range so that later additions cannot overflow.
int ToClient(std::int64_t v)
{
    // A quarter of the int range, so the sum of two pinned values is still at most about half of
    // INT_MAX.
    constexpr std::int64_t Limit = INT_MAX / 4;
    return int(std::clamp<std::int64_t>(v, -Limit, Limit));
}

// Moves one element and shifts those between by one place, keeping their order. With
// {10,20,30,40}, from 0 to 2 gives {20,30,10,40}, and from 2 to 0 gives {30,10,20,40}. Equal
// indices change nothing. The indices must be valid, as there is no check here.
void Rotate(std::vector<int>& v, int from, int to)
{
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

// Guards the unchecked operator[] that follows in the callers. The index is relative to the zone,
// not a full index.
void CheckZoneIndex(const std::vector<int>& v, int index)
{
    if (index < 0 || index >= int(v.size()))
        throw EListError(Format("List index out of bounds (%d)", index));
}

} // namespace

TGridAxisDataVo::TGridAxisDataVo(IGridAxisHostVo* AGrid, int ADefaultCelLen)
    : FDefaultCelLen(ADefaultCelLen), FGrid(AGrid)
{
    // Establishes the invariant of at least one rolling cell, on which the clamps to 0 ..
    // RolCelCount - 1 depend. The obsolete flag starts out true, so the first query computes the
    // visible cells.
    FRolCelLens.Resize(1, ADefaultCelLen);
}

// --- Counts ----------------------------------------------------------------------------------

int TGridAxisDataVo::ActualFrozenCelCount() const
{
    // The two counts are set independently, so the frozen count may exceed the fixed one. With 5
    // frozen and 3 fixed cells the result is 3, and the stored 5 takes effect again once there are
    // enough fixed cells.
    return std::min(FFrozenCelCount, FFixedCelCount);
}

void TGridAxisDataVo::SetFixedCelCount(int value)
{
    if (value < 0)
        throw Exception(QStringLiteral("FixedCelCount can't be less then 0"));
    if (value == FFixedCelCount)
        return;
    // The vector and the count must change together, because other methods index the vector by the
    // count. Existing lengths stay, and added cells get the default length.
    FFixedCelLens.resize(value, FDefaultCelLen);
    FFixedCelCount = value;
    // The host hears of the new count before the boundaries are recomputed, so within this
    // callback FixedBoundary and RolClientLen still have their old values.
    if (FGrid)
        FGrid->CellCountsChanged(*this);
    FixedOrContraChanged();
}

void TGridAxisDataVo::SetFrozenCelCount(int value)
{
    if (value < 0)
        throw Exception(QStringLiteral("FrozenCelCount can't be less then 0"));
    if (value == FFrozenCelCount)
        return;
    FFrozenCelCount = value;
    if (FGrid)
        FGrid->CellCountsChanged(*this);
    FixedOrContraChanged();
}

void TGridAxisDataVo::SetRolCelCount(int value)
{
    // An empty rolling zone is refused because cell lookups and clamps need a last cell to fall
    // back on.
    if (value < 1)
        throw Exception(QStringLiteral("RolCelCount can't be less then 1"));
    if (value == RolCelCount())
        return;
    FRolCelLens.Resize(value, FDefaultCelLen);
    // Runs before the host callback, so the host finds a scroll position within the new total
    // length even after cells were removed.
    RolChanged();
    if (FGrid)
        FGrid->CellCountsChanged(*this);
}

void TGridAxisDataVo::SetContraCelCount(int value)
{
    if (value < 0)
        throw Exception(QStringLiteral("ContraCelCount can't be less then 0"));
    if (value == FContraCelCount)
        return;
    FContraCelLens.resize(value, FDefaultCelLen);
    FContraCelCount = value;
    if (FGrid)
        FGrid->CellCountsChanged(*this);
    FixedOrContraChanged();
}

// Rolling changes are handled lazily: this marks the visible cells stale, and
// CheckUpdateRolCelPosArr recomputes them at the next query. Several changes in a row thus cost
// one recomputation.
void TGridAxisDataVo::RolChanged()
{
    FRolLocCelPosArrObsolete = true;
    // Keep the primitive invariant at once; the boundary update narrows it further.
    FRolStartVisPos = std::min(FRolStartVisPos, FRolCelLens.Total());
}

// Unlike rolling changes, these take effect at once. The boundaries are rebuilt from the bounds
// last given to SetClientBounds, and then the host is asked to update its own.
void TGridAxisDataVo::FixedOrContraChanged()
{
    RecalcBoundaries();
    if (FGrid)
        FGrid->UpdateBoundaries();
}

// --- Lengths ---------------------------------------------------------------------------------

int TGridAxisDataVo::FixedCelLens(int index) const
{
    CheckZoneIndex(FFixedCelLens, index);
    return FFixedCelLens[index];
}

int TGridAxisDataVo::ContraCelLens(int index) const
{
    CheckZoneIndex(FContraCelLens, index);
    return FContraCelLens[index];
}

void TGridAxisDataVo::SetFixedCelLens(int index, int value)
{
    CheckZoneIndex(FFixedCelLens, index);
    // Clamping comes before the comparison, so a negative value for a cell already at 0 counts as
    // no change and sends no notification.
    value = std::max(0, value);
    const int old = FFixedCelLens[index];
    if (old == value)
        return;
    FFixedCelLens[index] = value;
    // Boundaries are refreshed before CellLenChanged, so the host sees positions that match the
    // new length. The count setters notify in the opposite order.
    FixedOrContraChanged();
    if (FGrid)
        FGrid->CellLenChanged(*this, index, old);
}

void TGridAxisDataVo::SetRolCelLens(int index, int value)
{
    value = std::max(0, value);
    const int old = FRolCelLens.Length(index);
    if (old == value)
        return;
    FRolCelLens.SetLength(index, value);
    RolChanged();
    // The host expects a full index, so the fixed cells are added: with 2 fixed cells, rolling
    // cell 3 is reported as 5.
    if (FGrid)
        FGrid->CellLenChanged(*this, FFixedCelCount + index, old);
}

void TGridAxisDataVo::SetContraCelLens(int index, int value)
{
    CheckZoneIndex(FContraCelLens, index);
    value = std::max(0, value);
    const int old = FContraCelLens[index];
    if (old == value)
        return;
    FContraCelLens[index] = value;
    FixedOrContraChanged();
    if (FGrid)
        FGrid->CellLenChanged(*this, CelCount() + index, old);
}

void TGridAxisDataVo::CheckFullIndex(int index) const
{
    if (index < 0 || index >= FullCelCount())
        throw EListError(Format("List index out of bounds (%d)", index));
}

// Maps a full index to its zone by subtracting the cells before that zone. With 2 fixed and 10
// rolling cells, index 1 is fixed, 5 is rolling cell 3 and 12 is contra cell 0.
int TGridAxisDataVo::CelLens(int index) const
{
    CheckFullIndex(index);
    if (index < FFixedCelCount)
        return FFixedCelLens[index];
    if (index < CelCount())
        return FRolCelLens.Length(index - FFixedCelCount);
    return FContraCelLens[index - CelCount()];
}

void TGridAxisDataVo::SetCelLens(int index, int value)
{
    CheckFullIndex(index);
    if (index < FFixedCelCount)
        SetFixedCelLens(index, value);
    else if (index < CelCount())
        SetRolCelLens(index - FFixedCelCount, value);
    else
        SetContraCelLens(index - CelCount(), value);
}

void TGridAxisDataVo::SetCelLensRange(int index, const std::vector<int>& lens)
{
    if (lens.empty())
        return;
    CheckFullIndex(index);
    // The range is contiguous, so checking both ends covers it. Both checks come before the first
    // write, so a bad range raises with no length changed.
    CheckFullIndex(index + int(lens.size()) - 1);
    bool boundsChanged = false;
    std::vector<int> rolling;
    for (int k = 0; k < int(lens.size()); ++k) {
        const int i = index + k;
        const int value = std::max(0, lens[k]);
        if (i < FFixedCelCount) {
            boundsChanged |= FFixedCelLens[i] != value;
            FFixedCelLens[i] = value;
        } else if (i < CelCount()) {
            // Rolling lengths are collected and handed over in one call instead of being set cell
            // by cell.
            rolling.push_back(value);
        } else {
            boundsChanged |= FContraCelLens[i - CelCount()] != value;
            FContraCelLens[i - CelCount()] = value;
        }
    }
    if (!rolling.empty()) {
        // A range that begins in the fixed zone reaches the rolling zone at its first cell. With 2
        // fixed cells, index 1 gives start 0, while index 5 gives start 3.
        FRolCelLens.Assign(std::max(0, index - FFixedCelCount), rolling);
        // Must precede FixedOrContraChanged, which looks up visible cells from the scroll
        // position; that position has to be capped to the new total first.
        RolChanged();
    }
    if (boundsChanged)
        FixedOrContraChanged();
    // Sent once for any non-empty range, even when no length differs from before.
    if (FGrid)
        FGrid->CellLenChanged(*this, -1, 0);
}

void TGridAxisDataVo::FillRolCelLens(int index, int count, int len)
{
    if (count <= 0)
        return;
    FRolCelLens.Fill(index, count, len);
    RolChanged();
    if (FGrid)
        FGrid->CellLenChanged(*this, -1, 0);
}

std::vector<int> TGridAxisDataVo::CelLensVector(int first, int count) const
{
    std::vector<int> out;
    if (count <= 0)
        return out;
    CheckFullIndex(first);
    CheckFullIndex(first + count - 1);
    out.reserve(count);
    // Fetched once for the whole loop, so rolling cells need no lookup each. The entire zone is
    // expanded even for a short range.
    const std::vector<int> rolling = FRolCelLens.ToVector();
    for (int i = first; i < first + count; ++i) {
        if (i < FFixedCelCount)
            out.push_back(FFixedCelLens[i]);
        else if (i < CelCount())
            out.push_back(rolling[i - FFixedCelCount]);
        else
            out.push_back(FContraCelLens[i - CelCount()]);
    }
    return out;
}

// --- Positions -------------------------------------------------------------------------------

int TGridAxisDataVo::SumOf(const std::vector<int>& lens, int first, int count)
{
    int sum = 0;
    // Stops at the end of the vector, so a count that is too large yields the sum of what exists.
    // A negative first is not caught.
    for (int i = first; i < first + count && i < int(lens.size()); ++i)
        sum += lens[i];
    return sum;
}

std::int64_t TGridAxisDataVo::RolLocCelPosArr(int index)
{
    // The refresh may call the host's UpdateBoundaries, which is why this query is not const.
    CheckUpdateRolCelPosArr();
    return FRolCelLens.Position(index);
}

std::int64_t TGridAxisDataVo::RolLen()
{
    CheckUpdateRolCelPosArr();
    return FRolCelLens.Total();
}

int TGridAxisDataVo::GetFixedCelPos(int index) const
{
    // Sums the cells before index: 0 for the first cell, the whole zone length when index equals
    // the count.
    return SumOf(FFixedCelLens, 0, index);
}

int TGridAxisDataVo::GetContraCelPos(int index) const
{
    return SumOf(FContraCelLens, 0, index);
}

int TGridAxisDataVo::GetScrollStep() const
{
    // A rolling area of 400 pixels gives steps of 20; one of 15 divides to 0 and is raised to 1,
    // so a line scroll still asks for movement.
    const int step = RolClientLen() / 20;
    return step > 0 ? step : 1;
}

// Does no refresh itself, since UpdateVisCells calls it during one. With lengths 10, 20, 30,
// position 25 gives cell 1 and offset 15.
void TGridAxisDataVo::RolCellAtPos(std::int64_t pos, int& ACel, int& ACelOffset) const
{
    ACel = FRolCelLens.LastCellStartingAtOrBefore(pos);
    ACelOffset = ToClient(pos - FRolCelLens.Position(ACel));
}

// --- Boundaries ------------------------------------------------------------------------------

void TGridAxisDataVo::SetClientBounds(const TGridAxisBoundsVo& bounds)
{
    // Does not clamp the scroll position or notify the host; ClampStartPos is a separate step that
    // needs these new boundaries.
    FBounds = bounds;
    RecalcBoundaries();
}

// Works inwards from both ends. With a window of 0 .. 500, no indents, another bar of 20, two
// fixed cells of 40, two contra cells of 30 and a line of 1, the client stop is 480, FContraLen
// 61, FContraStart 419 and FFixedBoundary 80, leaving 339 for rolling cells.
void TGridAxisDataVo::RecalcBoundaries()
{
    FWinClientBoundSta = FBounds.WinStart;
    FWinClientBoundSto = FBounds.WinStop;
    FGridClientStart = FBounds.WinStart + FBounds.LeadIndent;
    FGridClientStop = FBounds.WinStop - FBounds.TrailIndent - FBounds.OtherBarSize;
    FContraLen = SumOf(FContraCelLens, 0, FContraCelCount);
    if (FContraCelCount > 0)
        FContraLen += FBounds.ContraLineWidth;
    FContraStart = FGridClientStop - FContraLen;
    FFixedBoundary = FGridClientStart + SumOf(FFixedCelLens, 0, FFixedCelCount);
    const int frozen = ActualFrozenCelCount();
    // Frozen cells are the last fixed ones, so the sum starts at the first of them. Fixed lengths
    // 40, 50, 60 with 2 frozen give 110.
    FFrozenLen = SumOf(FFixedCelLens, FFixedCelCount - frozen, frozen);
    // Has to come last, because it reads the new FFixedBoundary and FContraStart.
    UpdateVisCells();
}

int TGridAxisDataVo::GridClientStart()
{
    CheckUpdateAxises();
    return FGridClientStart;
}

int TGridAxisDataVo::GridClientStop()
{
    CheckUpdateAxises();
    return FGridClientStop;
}

int TGridAxisDataVo::RolClientLen() const
{
    // When the fixed zone reaches past the contra start, the difference is negative and the
    // rolling area counts as 0.
    return std::max(0, FContraStart - FFixedBoundary);
}

// --- Visible cells ---------------------------------------------------------------------------

void TGridAxisDataVo::UpdateVisCells()
{
    RolCellAtPos(FRolStartVisPos, FRolStartVisCel, FRolStartVisCelOfst);
    // With no room for rolling cells there is no last pixel to look up, so the start cell stands
    // in for both results.
    if (FFixedBoundary >= FContraStart) {
        FRolLastVisCel = FRolStartVisCel;
        FRolLastFullVisCel = FRolStartVisCel;
        return;
    }
    // The search already takes the last of several cells starting at the last pixel.
    const std::int64_t last = FRolStartVisPos + RolClientLen() - 1;
    int c = 0;
    int offset = 0;
    RolCellAtPos(last, c, offset);
    FRolLastVisCel = c;
    // offset belongs to the last visible pixel, so a cell of 20 is complete at offset 19 and cut
    // at 12. A cut cell makes its predecessor the last full one, unless it is also the start cell,
    // which then stands for itself.
    const bool cut = offset < FRolCelLens.Length(c) - 1;
    FRolLastFullVisCel = (cut && c > FRolStartVisCel) ? c - 1 : c;
}

void TGridAxisDataVo::CheckUpdateRolCelPosArr()
{
    if (!FRolLocCelPosArrObsolete)
        return;
    // Cleared before the work below, because a host that queries this axis from UpdateBoundaries
    // comes back here and would otherwise recurse.
    FRolLocCelPosArrObsolete = false;
    UpdateVisCells();
    if (FGrid)
        FGrid->UpdateBoundaries();
}

void TGridAxisDataVo::CheckUpdateAxises()
{
    if (FGrid)
        FGrid->CheckUpdateAxises();
    else
        CheckUpdateRolCelPosArr();
}

int TGridAxisDataVo::RolStartVisCel()
{
    CheckUpdateRolCelPosArr();
    return FRolStartVisCel;
}

int TGridAxisDataVo::RolStartVisCelOfst()
{
    CheckUpdateRolCelPosArr();
    return FRolStartVisCelOfst;
}

int TGridAxisDataVo::RolLastVisCel()
{
    CheckUpdateRolCelPosArr();
    return FRolLastVisCel;
}

int TGridAxisDataVo::RolLastFullVisCel()
{
    CheckUpdateRolCelPosArr();
    return FRolLastFullVisCel;
}

int TGridAxisDataVo::RolInClientBoundary()
{
    // End of the rolling cells in client coordinates, capped where the contra zone begins. With
    // boundary 80, start 0 and contra start 419, a length of 200 gives 280 and one of 1000 gives
    // 419.
    const std::int64_t end = std::int64_t(FFixedBoundary) + RolLen() - FRolStartVisPos;
    return ToClient(std::min<std::int64_t>(FContraStart, end));
}

bool TGridAxisDataVo::InEndOfRol()
{
    return std::int64_t(FContraStart) >= std::int64_t(FFixedBoundary) + RolLen() - FRolStartVisPos;
}

// --- Scrolling -------------------------------------------------------------------------------

void TGridAxisDataVo::SetRolStartVisPos(std::int64_t value)
{
    // The limit is the full length, not MaxRolStartVisPos, because scrolling by cells may stop
    // beyond that maximum. Callers wanting a clamp apply CheckRolStartVisPos first.
    if (value > RolLen())
        throw Exception(QStringLiteral("RolStartVisPos can't be > RolLen"));
    if (value < 0)
        throw Exception(QStringLiteral("RolStartVisPos can't be < 0"));
    if (value == FRolStartVisPos)
        return;
    const std::int64_t old = FRolStartVisPos;
    FRolStartVisPos = value;
    // Visible cells are updated before the host is told, so its callback can read a matching
    // position and cell range.
    UpdateVisCells();
    if (FGrid)
        FGrid->AxisStartPosChanged(*this, old);
}

std::int64_t TGridAxisDataVo::MaxRolStartVisPos() const
{
    return std::max<std::int64_t>(0, FRolCelLens.Total() - RolClientLen());
}

std::int64_t TGridAxisDataVo::CheckRolStartVisPos(std::int64_t pos) const
{
    return std::max<std::int64_t>(0, std::min(pos, MaxRolStartVisPos()));
}

std::int64_t TGridAxisDataVo::BoundaryMaxStartPos(bool byCell) const
{
    std::int64_t max = MaxRolStartVisPos();
    if (byCell && max > 0) {
        int c = 0;
        int offset = 0;
        RolCellAtPos(max, c, offset);
        // With 20 cells of 50 and an area of 339, the maximum 661 lies 11 into cell 13, so it is
        // raised to 700, the start of cell 14. The last cell is then fully shown, with 39 pixels
        // left blank.
        if (offset > 0 && c < RolCelCount() - 1)
            max = FRolCelLens.Position(c + 1);
    }
    return max;
}

void TGridAxisDataVo::ClampStartPos(bool byCell)
{
    const std::int64_t max = BoundaryMaxStartPos(byCell);
    if (FRolStartVisPos > max)
        SetRolStartVisPos(max);
}

void TGridAxisDataVo::SafeSetRolStartVisCel(int NewStartCell, TScrollStepTypeVo ScrollStepType)
{
    CheckUpdateRolCelPosArr();
    // Lets callers pass an index past either end, as ScrollByCode does for the bottom and for a
    // line down from the last cell.
    NewStartCell = std::clamp(NewStartCell, 0, RolCelCount() - 1);
    std::int64_t target = FRolCelLens.Position(NewStartCell);
    const std::int64_t pixelMax = FRolCelLens.Total() - RolClientLen();
    if (target > pixelMax) {
        if (ScrollStepType == sstByCellVo) {
            // By cell, the start lands on the first cell from which the rest fits: 700 for 20
            // cells of 50 in an area of 339. By pixel it would stop at 661, inside cell 13.
            SetRolStartVisPos(FRolCelLens.Position(CalcMaxStartCellFor(RolCelCount() - 1)));
            return;
        }
        target = pixelMax;
    }
    // pixelMax is negative when the cells are shorter than the area, and the clamp turns that into
    // 0.
    SetRolStartVisPos(CheckRolStartVisPos(target));
}

int TGridAxisDataVo::CalcMaxStartCellFor(int RolFinishCell) const
{
    RolFinishCell = std::clamp(RolFinishCell, 0, RolCelCount() - 1);
    // Cells i .. F fit exactly when start(i) >= end(F) - RolClientLen, and starts never
    // decrease, so the answer is the first cell starting there (F when F alone is too long).
    const std::int64_t end = FRolCelLens.Position(RolFinishCell) + FRolCelLens.Length(RolFinishCell);
    // For cells of 50, an area of 339 and finish cell 9, the end is 500, so the search starts at
    // 161 and finds cell 4 at 200. Cells 4 to 9 take 300.
    const int first = FRolCelLens.FirstCellStartingAtOrAfter(end - RolClientLen());
    return std::min(first, RolFinishCell);
}

int TGridAxisDataVo::LineUpCel()
{
    const int c = RolStartVisCel();
    // A start cell that is partly scrolled off is first brought fully into view, before moving on
    // to an earlier one.
    if (FRolStartVisCelOfst >= 1)
        return c;
    const std::int64_t start = FRolCelLens.Position(c);
    // The cell holding the pixel before the current start, so hidden cells are stepped over.
    return start > 0 ? FRolCelLens.LastCellStartingAtOrBefore(start - 1) : c;
}

int TGridAxisDataVo::PageUpCel()
{
    const int current = RolStartVisCel();
    const std::int64_t target = FRolStartVisPos - RolClientLen();
    if (target <= 0)
        return 0;
    int c = 0;
    int offset = 0;
    RolCellAtPos(target, c, offset);
    // Rounds up so the page ends on a whole cell. From 1000 with an area of 339 and cells of 50,
    // the target 661 becomes cell 14 at 700, and cells 14 to 19 all fit.
    if (offset > 0)
        ++c;
    // A cell taller than the page would bring the page back to where it is.
    return c >= current ? LineUpCel() : c;
}

int TGridAxisDataVo::PageDownCel()
{
    const int current = RolStartVisCel();
    const int last = FRolLastVisCel;
    // A cut last cell becomes the first of the next page, so it gets shown in full; a complete one
    // is passed over. The result may equal RolCelCount, which SafeSetRolStartVisCel clamps.
    int c = (FRolLastFullVisCel == last) ? last + 1 : last;
    // One cell taller than the client area must not hold the page where it is.
    if (c <= current)
        c = current + 1;
    return c;
}

int TGridAxisDataVo::ThumbCel(std::int64_t pos)
{
    CheckUpdateRolCelPosArr();
    // A thumb at or past the end names the last cell, from which SafeSetRolStartVisCel settles on
    // the end position.
    if (pos >= FRolCelLens.Total() - RolClientLen())
        return RolCelCount() - 1;
    int c = 0;
    int offset = 0;
    RolCellAtPos(std::max<std::int64_t>(0, pos), c, offset);
    // Rounds to the nearer cell start: in a cell of 50, offset 25 stays and 26 goes to the next.
    if (offset > FRolCelLens.Length(c) / 2)
        ++c;
    return c;
}

bool TGridAxisDataVo::ScrollByCode(int code, std::int64_t pos, bool byPixel, bool tracking)
{
    CheckUpdateRolCelPosArr();
    const std::int64_t old = FRolStartVisPos;
    if (code == scTrackVo && !tracking)
        return false;
    if (byPixel) {
        std::int64_t target = old;
        switch (code) {
        case scLineUpVo: target = old - GetScrollStep(); break;
        case scLineDownVo: target = old + GetScrollStep(); break;
        case scPageUpVo: target = old - RolClientLen(); break;
        case scPageDownVo: target = old + RolClientLen(); break;
        case scPositionVo:
        case scTrackVo: target = pos; break;
        case scTopVo: target = 0; break;
        // Overshoots on purpose; the clamp below brings it back to MaxRolStartVisPos.
        case scBottomVo: target = old + FRolCelLens.Total(); break;
        default: return false;
        }
        SetRolStartVisPos(CheckRolStartVisPos(target));
    } else {
        int cell = 0;
        switch (code) {
        case scLineUpVo: cell = LineUpCel(); break;
        case scLineDownVo: cell = RolStartVisCel() + 1; break;
        case scPageUpVo: cell = PageUpCel(); break;
        case scPageDownVo: cell = PageDownCel(); break;
        case scPositionVo:
        case scTrackVo: cell = ThumbCel(pos); break;
        case scTopVo: cell = 0; break;
        case scBottomVo: cell = RolCelCount(); break;
        default: return false;
        }
        // Even when scrolling by cell, the end is pinned by pixel, so the last page fills the area
        // and its first cell may be cut.
        SafeSetRolStartVisCel(cell, sstByPixelVo);
    }
    // A request that the clamping turns into the current position reports no change.
    return FRolStartVisPos != old;
}

// --- Cell spans and hit test -----------------------------------------------------------------

int TGridAxisDataVo::CelStart(int index, bool clip)
{
    if (index < FFixedCelCount)
        return FGridClientStart + GetFixedCelPos(index);
    if (index < CelCount()) {
        const std::int64_t start = FFixedBoundary + RolLocCelPosArr(index - FFixedCelCount) - FRolStartVisPos;
        return ToClient(clip ? std::max<std::int64_t>(start, FFixedBoundary) : start);
    }
    // What remains of FContraLen after the cell lengths is the boundary line, so contra cells
    // start behind it: 61 - 60 = 1 puts the first at 420 when FContraStart is 419.
    const int line = FContraLen - GetContraCelPos(FContraCelCount);
    return FContraStart + line + GetContraCelPos(index - CelCount());
}

int TGridAxisDataVo::CelStop(int index, bool clip)
{
    // Fixed cells are cut at the contra start whatever clip says.
    if (index < FFixedCelCount)
        return std::min(FGridClientStart + GetFixedCelPos(index + 1), FContraStart);
    if (index < CelCount()) {
        const int r = index - FFixedCelCount;
        std::int64_t stop = FFixedBoundary + RolLocCelPosArr(r) + FRolCelLens.Length(r) - FRolStartVisPos;
        if (clip) {
            // A cell scrolled out before the boundary gets a stop below its clipped start, so its
            // span is empty: with boundary 80, start 80 and stop 79.
            if (stop <= FFixedBoundary)
                stop = FFixedBoundary - 1;
            stop = std::min<std::int64_t>(stop, FContraStart);
        }
        return ToClient(stop);
    }
    return CelStart(index, false) + FContraCelLens[index - CelCount()];
}

int TGridAxisDataVo::CellAtClientPos(int p, bool contraOwnsStart)
{
    CheckUpdateRolCelPosArr();
    if (p < FGridClientStart)
        return -1;
    if (p < FFixedBoundary) {
        int end = FGridClientStart;
        for (int i = 0; i < FFixedCelCount; ++i) {
            end += FFixedCelLens[i];
            // Picks the first cell ending after p, so cells of length 0 are passed over.
            if (end > p)
                return i;
        }
        return -1;
    }
    // Decides the single coordinate shared by both zones: p equal to FContraStart is contra with
    // the flag, otherwise it is looked up as a rolling position.
    const bool inContra = contraOwnsStart ? p >= FContraStart : p > FContraStart;
    if (inContra) {
        if (p >= FGridClientStop)
            return FullCelCount();
        // Begins behind the boundary line, so a point on the line falls to the first contra cell
        // with a length.
        int end = FContraStart + FContraLen - GetContraCelPos(FContraCelCount);
        for (int i = 0; i < FContraCelCount; ++i) {
            end += FContraCelLens[i];
            if (end > p)
                return CelCount() + i;
        }
        return -1;
    }
    // Converts to a rolling position: start 650, p 100 and boundary 80 give 670, which is rolling
    // cell 13 for cells of 50, or full index 15 with 2 fixed cells.
    const std::int64_t pos = FRolStartVisPos + (p - FFixedBoundary);
    if (pos >= FRolCelLens.Total())
        return FullCelCount();
    return FFixedCelCount + FRolCelLens.LastCellStartingAtOrBefore(pos);
}

// --- Moving ----------------------------------------------------------------------------------

void TGridAxisDataVo::MoveCel(int FromIndex, int ToIndex)
{
    if (IsFixedCel(FromIndex) && IsFixedCel(ToIndex)) {
        Rotate(FFixedCelLens, FromIndex, ToIndex);
    } else if (IsRolCel(FromIndex) && IsRolCel(ToIndex)) {
        FRolCelLens.Move(FromIndex - FFixedCelCount, ToIndex - FFixedCelCount);
        // Reordering keeps the total length, so the scroll position stays in range and marking the
        // visible cells stale is enough.
        FRolLocCelPosArrObsolete = true;
    } else if (IsContraCel(FromIndex) && IsContraCel(ToIndex)) {
        Rotate(FContraCelLens, FromIndex - CelCount(), ToIndex - CelCount());
    } else {
        // Raised before any length moves or the host is told; indices outside the axis end up here
        // too.
        throw Exception(Format("MoveCel in different areas[FromIndex:%D, ToIndex:%D", FromIndex, ToIndex));
    }
    if (FGrid)
        FGrid->CelMoved(*this, FromIndex, ToIndex);
}

void TGridAxisDataVo::SwapRightToLeftPoses(int& Pos1, int& Pos2) const
{
    const int w = FWinClientBoundSto - FWinClientBoundSta;
    const int old1 = Pos1;
    // Mirroring swaps the roles of the ends, so Pos1 stays the smaller: in a width of 500, 100 ..
    // 150 becomes 350 .. 400. The old Pos1 is saved because this line overwrites it.
    Pos1 = w - Pos2;
    Pos2 = w - old1;
}

} // namespace vorlane
