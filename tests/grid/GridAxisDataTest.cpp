/*
 * Axis arithmetic without a widget: blocked cell lengths against a plain reference, zone
 * boundaries, visible cells, scrolling by pixel and by cell, hit tests at zone borders, moving.
 */
#include "grid/GridAxisDataVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

using namespace vorlane;

namespace {

// --- Blocked lengths ------------------------------------------------------------------------

struct Reference
{
    std::vector<int> lens;

    // Sums the first i lengths, so i may equal the number of cells, and the result is then the
    // total. The int64 seed makes the sum run in 64 bits.
    std::int64_t Position(int i) const { return std::accumulate(lens.begin(), lens.begin() + i, std::int64_t(0)); }
    // The walk does not stop at the first match, so where cells share a start the highest index
    // wins. With lengths 10, 0, 5 the starts are 0, 10, 10, and position 10 gives cell 2. A
    // negative position keeps the initial 0, and one past the end gives the last cell.
    int LastAtOrBefore(std::int64_t pos) const
    {
        int answer = 0;
        std::int64_t start = 0;
        for (int i = 0; i < int(lens.size()); ++i) {
            if (start <= pos)
                answer = i;
            start += lens[i];
        }
        return answer;
    }
};

// Compares the whole content first, then 40 random lookups in each direction. A failed ASSERT
// leaves only this helper, so the caller has to check HasFatalFailure() itself.
void ExpectSame(const TGridCelLensVo& lens, const Reference& ref, std::mt19937& rng)
{
    ASSERT_EQ(lens.Count(), int(ref.lens.size()));
    ASSERT_EQ(lens.ToVector(), ref.lens);
    ASSERT_EQ(lens.Total(), ref.Position(int(ref.lens.size())));
    // An empty list would give the cell distribution an upper bound of -1, below its lower bound
    // of 0.
    if (ref.lens.empty())
        return;
    std::uniform_int_distribution<int> cell(0, int(ref.lens.size()) - 1);
    // Reaches 5 px outside the cells at both ends, so the clamping to the first and last cell is
    // compared as well.
    std::uniform_int_distribution<std::int64_t> pos(-5, lens.Total() + 5);
    for (int k = 0; k < 40; ++k) {
        const int i = cell(rng);
        ASSERT_EQ(lens.Position(i), ref.Position(i)) << "cell " << i;
        const std::int64_t p = pos(rng);
        ASSERT_EQ(lens.LastCellStartingAtOrBefore(p), ref.LastAtOrBefore(p)) << "pos " << p;
    }
}

TEST(GridCelLens, RandomEditsMatchAPlainArray)
{
    // The fixed seed repeats the same edits in each run, so a failure can be reproduced.
    std::mt19937 rng(20240611);
    TGridCelLensVo lens;
    Reference ref;
    lens.Resize(3000, 20);
    ref.lens.assign(3000, 20);
    std::uniform_int_distribution<int> len(0, 40);
    for (int step = 0; step < 300; ++step) {
        const int n = int(ref.lens.size());
        // Needs at least one cell. That holds because case 6 leaves 2000 or more, and the only
        // deletion before the next resize takes at most 40 * 20 = 800.
        std::uniform_int_distribution<int> at(0, n - 1);
        switch (step % 7) {
        case 0: {
            const int i = at(rng), v = len(rng);
            lens.SetLength(i, v);
            ref.lens[i] = v;
            break;
        }
        case 1: {
            const int i = at(rng), c = len(rng) * 30, v = len(rng);
            lens.Insert(i, c, v);
            ref.lens.insert(ref.lens.begin() + i, c, v);
            break;
        }
        case 2: {
            const int i = at(rng);
            // Clipped to the cells after i, since Delete throws when the range runs past the end.
            // A count of 0 can come up too.
            const int c = std::min(n - i, len(rng) * 20);
            lens.Delete(i, c);
            ref.lens.erase(ref.lens.begin() + i, ref.lens.begin() + i + c);
            break;
        }
        case 3: {
            // The target is an index in the list after the cell was taken out, hence erase first
            // and insert second. Moving 1 to 3 in a b c d gives a c d b. Any t up to n - 1 is
            // still a valid insert position then.
            const int f = at(rng), t = at(rng);
            const int v = ref.lens[f];
            lens.Move(f, t);
            ref.lens.erase(ref.lens.begin() + f);
            ref.lens.insert(ref.lens.begin() + t, v);
            break;
        }
        case 4: {
            const int i = at(rng);
            const int c = std::min(n - i, 1500), v = len(rng);
            lens.Fill(i, c, v);
            std::fill(ref.lens.begin() + i, ref.lens.begin() + i + c, v);
            break;
        }
        case 5: {
            const int i = at(rng);
            std::vector<int> values(std::min(n - i, 1300));
            // Draws twice: a first draw divisible by 3 makes the cell zero, which gives many
            // hidden cells and shared starts among the random lengths.
            for (int& v : values)
                v = len(rng) % 3 == 0 ? 0 : len(rng);
            lens.Assign(i, values);
            std::copy(values.begin(), values.end(), ref.lens.begin() + i);
            break;
        }
        case 6: {
            // Between 2000 and 4000 cells, so the resize may cut the list or extend it. Only added
            // cells get length 7.
            const int c = 2000 + len(rng) * 50;
            lens.Resize(c, 7);
            ref.lens.resize(c, 7);
            break;
        }
        }
        ExpectSame(lens, ref, rng);
        // Stops at the first step that differs, as the later edits would only repeat the same
        // mismatch.
        if (HasFatalFailure())
            return;
    }
}

TEST(GridCelLens, ZeroLengthCellsResolveToTheCellThatIsDrawn)
{
    TGridCelLensVo lens;
    lens.Assign(0, {}); // no-op on an empty list
    lens.Resize(6, 10);
    lens.SetLength(0, 0);
    lens.SetLength(2, 0);
    lens.SetLength(3, 0); // starts: 0 0 10 10 10 20
    // Cells 0 and 1 both start at 0, and cell 0 has no length, so the pixel belongs to cell 1.
    EXPECT_EQ(lens.LastCellStartingAtOrBefore(0), 1);
    EXPECT_EQ(lens.LastCellStartingAtOrBefore(10), 4);
    EXPECT_EQ(lens.LastCellStartingAtOrBefore(-3), 0);
    EXPECT_EQ(lens.LastCellStartingAtOrBefore(1000), 5);
    // The opposite search picks the lowest index among equal starts: cells 2, 3 and 4 start at 10,
    // and 2 is returned.
    EXPECT_EQ(lens.FirstCellStartingAtOrAfter(10), 2);
    EXPECT_EQ(lens.FirstCellStartingAtOrAfter(11), 5);
    // The lengths add up to 30, so no cell starts at 31 or later and the result is the cell count.
    EXPECT_EQ(lens.FirstCellStartingAtOrAfter(31), 6);
}

TEST(GridCelLens, RangeErrorsKeepTheList)
{
    TGridCelLensVo lens;
    lens.Resize(4, 10);
    // Gives the text of the exception, or a default QString when the call does not throw, which
    // then fails the comparison with the expected message.
    auto message = [&](auto&& call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { lens.Insert(0, -1, 5); }), "ArrayInsertRange: (Amount < 0)");
    EXPECT_EQ(message([&] { lens.Insert(5, 1, 5); }), "ArrayInsertRange: StartIndex > Length(Extents)");
    EXPECT_EQ(message([&] { lens.Delete(0, -1); }), "ArrayDeleteRange: (Amount < 0)");
    // The start alone is valid here; 3 + 2 = 5 exceeds the 4 cells, so the whole deletion is
    // refused rather than cut to the one cell that is left.
    EXPECT_EQ(message([&] { lens.Delete(3, 2); }), "ArrayDeleteRange: StartIndex + Amount > Length(Extents)");
    EXPECT_EQ(lens.ToVector(), std::vector<int>(4, 10));
}

TEST(GridCelLens, HundredMillionCellsStayCompactAndLogarithmic)
{
    TGridCelLensVo lens;
    lens.Resize(100'000'000, 20);
    lens.SetLength(50'000'000, 100);
    // The 80 is what the one changed cell adds to the uniform length: 100 - 20.
    EXPECT_EQ(lens.Total(), 100'000'000LL * 20 + 80);
    EXPECT_EQ(lens.Position(99'999'999), 99'999'999LL * 20 + 80);
    // Cell 50,000,000 starts at 1,000,000,000 and is 100 long, so offset 99 is its last pixel and
    // offset 100 the first of the next cell.
    EXPECT_EQ(lens.LastCellStartingAtOrBefore(50'000'000LL * 20 + 99), 50'000'000);
    EXPECT_EQ(lens.LastCellStartingAtOrBefore(50'000'000LL * 20 + 100), 50'000'001);
    // Taking cell 0 to the end shifts every other cell down by one, so the long cell is found at
    // 49,999,999 afterwards.
    lens.Move(0, 99'999'999);
    EXPECT_EQ(lens.Length(49'999'999), 100);
}

// --- Axis -----------------------------------------------------------------------------------

// Columns of 20 px: 1 fixed, 10 rolling, 1 contra after a one-pixel line, in a 200 px window.
class AxisFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        axis.SetFixedCelCount(1);
        axis.SetRolCelCount(10);
        axis.SetContraCelCount(1);
        // The 200 is the window length, the fifth value is the line before the contra zone, and
        // the last is the room taken by a scroll bar of the other axis, none here.
        axis.SetClientBounds({0, 200, 0, 0, 1, 0});
    }
    TGridAxisDataVo axis{nullptr, 20};
};

TEST_F(AxisFixture, BoundariesOfTheZones)
{
    EXPECT_EQ(axis.GridClientStart(), 0);
    EXPECT_EQ(axis.FixedBoundary(), 20);
    // The zones follow from each other: contra 20 + 1 = 21, its start 200 - 21 = 179, the rolling
    // area 179 - 20 = 159, and the largest start 200 - 159 = 41.
    EXPECT_EQ(axis.ContraLen(), 21);
    EXPECT_EQ(axis.ContraStart(), 179);
    EXPECT_EQ(axis.RolClientLen(), 159);
    EXPECT_EQ(axis.RolLen(), 200);
    EXPECT_EQ(axis.MaxRolStartVisPos(), 41);
    EXPECT_EQ(axis.RolLastVisCel(), 7); // pixels 140..159 of the rolling zone: cell 7 cut
    EXPECT_EQ(axis.RolLastFullVisCel(), 6);
    EXPECT_EQ(axis.CelStart(11, false), 180); // contra cells start after the boundary line
    EXPECT_EQ(axis.CelStop(11, false), 200);
    EXPECT_EQ(axis.GetScrollStep(), 7);

    // A scroll bar of the other axis moves the contra zone in and shrinks the rolling area.
    axis.SetClientBounds({0, 200, 0, 0, 1, 16});
    // 200 - 16 - 21 = 163, and without the fixed 20 px that leaves 143 for the rolling cells.
    EXPECT_EQ(axis.ContraStart(), 163);
    EXPECT_EQ(axis.RolClientLen(), 143);
    axis.SetClientBounds({0, 30, 0, 0, 1, 16});
    // The scroll bar, contra and fixed zones need 57 px of the 30, so the rolling length would be
    // negative and is held at 0.
    EXPECT_EQ(axis.RolClientLen(), 0);
}

TEST_F(AxisFixture, FittingAxisClampsEveryStartToZero)
{
    axis.SetRolCelCount(7); // 140 px in a 159 px area
    EXPECT_EQ(axis.MaxRolStartVisPos(), 0);
    EXPECT_EQ(axis.CheckRolStartVisPos(50), 0);
    EXPECT_EQ(axis.CheckRolStartVisPos(-50), 0);
    axis.SafeSetRolStartVisCel(6, sstByCellVo);
    EXPECT_EQ(axis.RolStartVisPos(), 0);
    EXPECT_FALSE(axis.ScrollByCode(scBottomVo, 0, true, true));
}

TEST_F(AxisFixture, StartPositionSetterRejectsOutOfRange)
{
    auto message = [&](std::int64_t v) {
        try {
            axis.SetRolStartVisPos(v);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // The setter's limit is the rolling length of 200, not the largest useful start of 41. Starts
    // beyond 41 are needed when scrolling by cell.
    EXPECT_EQ(message(201), "RolStartVisPos can't be > RolLen");
    EXPECT_EQ(message(-1), "RolStartVisPos can't be < 0");
    EXPECT_EQ(axis.RolStartVisPos(), 0);
}

TEST_F(AxisFixture, CountErrorsLeaveTheAxisUnchanged)
{
    auto message = [&](auto&& call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([&] { axis.SetContraCelCount(-1); }), "ContraCelCount can't be less then 0");
    EXPECT_EQ(message([&] { axis.SetRolCelCount(0); }), "RolCelCount can't be less then 1");
    EXPECT_EQ(message([&] { axis.SetFixedCelCount(-1); }), "FixedCelCount can't be less then 0");
    // Index 0 is the fixed cell and 3 a rolling one; a move may not cross from one zone to
    // another.
    EXPECT_EQ(message([&] { axis.MoveCel(0, 3); }), "MoveCel in different areas[FromIndex:0, ToIndex:3");
    EXPECT_EQ(axis.FullCelCount(), 12);
}

// One row of the scroll table: where the axis starts, what it is told to do and the start expected
// afterwards. The thumb matters only in the scPositionVo rows, and the others leave it 0.
struct ScrollCase
{
    const char* name;
    int code;
    std::int64_t startPos;
    std::int64_t thumb;
    bool byPixel;
    std::int64_t expected;
};

TEST_F(AxisFixture, ScrollCodesByPixelAndByCell)
{
    // Fixture values explain the numbers. A pixel line is GetScrollStep() = 7, so going up from 3
    // stops at 0. By cell, a thumb at 29 is nearer to 20 and one at 31 nearer to 40. Paging down
    // from 0 makes for cell 7 at 140, which is cut to the maximum of 41.
    const ScrollCase cases[] = {
        {"pixel line down", scLineDownVo, 0, 0, true, 7},
        {"pixel line up at top", scLineUpVo, 3, 0, true, 0},
        {"pixel page down clamps", scPageDownVo, 0, 0, true, 41},
        {"pixel thumb", scPositionVo, 0, 30, true, 30},
        {"pixel bottom", scBottomVo, 0, 0, true, 41},
        {"cell line down", scLineDownVo, 0, 0, false, 20},
        {"cell line up shows a cut cell whole", scLineUpVo, 25, 0, false, 20},
        {"cell line up", scLineUpVo, 20, 0, false, 0},
        {"cell page down after cut cell", scPageDownVo, 0, 0, false, 41},
        {"cell thumb before half", scPositionVo, 0, 29, false, 20},
        {"cell thumb past half", scPositionVo, 0, 31, false, 40},
        {"cell thumb at max gives last", scPositionVo, 0, 41, false, 41},
        {"cell top", scTopVo, 40, 0, false, 0},
        {"cell bottom", scBottomVo, 0, 0, false, 41},
        {"end scroll does nothing", scEndScrollVo, 20, 0, false, 20},
    };
    for (const ScrollCase& c : cases) {
        // Sets the start for each row, so no row depends on the one before it.
        axis.SetRolStartVisPos(c.startPos);
        axis.ScrollByCode(c.code, c.thumb, c.byPixel, true);
        EXPECT_EQ(axis.RolStartVisPos(), c.expected) << c.name;
    }
}

TEST_F(AxisFixture, LastCellByCellAndByPixel)
{
    // Cell 9 starts at 180, but by pixel the start stops at 41, where the end of cell 9 meets the
    // end of the 159 px area exactly.
    axis.SafeSetRolStartVisCel(9, sstByPixelVo);
    EXPECT_EQ(axis.RolStartVisPos(), 41);
    EXPECT_EQ(axis.RolLastVisCel(), 9);
    EXPECT_EQ(axis.RolLastFullVisCel(), 9);
    axis.SafeSetRolStartVisCel(9, sstByCellVo);
    // Cells 3 .. 9 (140 px) are the most that fit into 159 px.
    EXPECT_EQ(axis.CalcMaxStartCellFor(9), 3);
    // By cell the start has to be the edge of a cell, so it goes past 41 to 60 and leaves 19 px
    // empty after the last cell.
    EXPECT_EQ(axis.RolStartVisPos(), 60);
    EXPECT_EQ(axis.RolStartVisCel(), 3);
    EXPECT_EQ(axis.BoundaryMaxStartPos(true), 60);
    EXPECT_EQ(axis.BoundaryMaxStartPos(false), 41);
}

TEST_F(AxisFixture, LineMovesStepOverHiddenCells)
{
    // With the fixture's 10 cells the two hidden ones would leave 160 px and a largest start of 1,
    // so the line down to 20 would be clamped.
    axis.SetRolCelCount(20);
    axis.SetRolCelLens(1, 0);
    axis.SetRolCelLens(2, 0);
    axis.SetRolStartVisPos(20); // cells 1, 2 and 3 start here; 3 is the one shown
    EXPECT_EQ(axis.RolStartVisCel(), 3);
    // One line up has to pass both hidden cells. Stopping at cell 2 or 1 would leave the start at
    // 20 and nothing would move.
    axis.ScrollByCode(scLineUpVo, 0, false, true);
    EXPECT_EQ(axis.RolStartVisPos(), 0);
    axis.ScrollByCode(scLineDownVo, 0, false, true);
    EXPECT_EQ(axis.RolStartVisPos(), 20);
    EXPECT_EQ(axis.RolStartVisCel(), 3);
}

TEST_F(AxisFixture, PageDownMovesOnPastACellTallerThanTheArea)
{
    // Cell 0 now covers the whole 159 px area and is both first and last visible, so a page down
    // that merely made the last visible cell the first would never leave it.
    axis.SetRolCelLens(0, 500);
    EXPECT_EQ(axis.RolLastVisCel(), 0);
    axis.ScrollByCode(scPageDownVo, 0, false, true);
    EXPECT_EQ(axis.RolStartVisCel(), 1);
    axis.ScrollByCode(scPageUpVo, 0, false, true);
    EXPECT_EQ(axis.RolStartVisPos(), 0);
}

TEST_F(AxisFixture, HitTestAtZoneBorders)
{
    axis.SetRolStartVisPos(5);
    struct
    {
        int p;
        // Says which zone owns the pixel at ContraStart, which is the boundary line's pixel here:
        // the rolling zone for columns, the contra zone for rows.
        bool contraOwnsStart;
        int cell;
    } cases[] = {
        {-1, false, -1},  {0, false, 0},    {19, false, 0},
        {20, false, 1},                                       // first rolling pixel shows cell 0 scrolled by 5
        {34, false, 1},   {35, false, 2},   {179, false, 9},  // columns: ContraStart is still rolling
        {179, true, 11},                                      // rows: ContraStart is the first contra row
        {180, false, 11}, {199, false, 11}, {200, false, 12}, // past the client: FullCelCount
    };
    for (const auto& c : cases)
        EXPECT_EQ(axis.CellAtClientPos(c.p, c.contraOwnsStart), c.cell) << "p=" << c.p;
    axis.SetRolCelCount(3); // rolling cells end at 75, before the contra zone
    axis.SetRolStartVisPos(0);
    // From start 0 the three cells end at 20 + 60 = 80, so 90 lies in the gap before the contra
    // zone. It gives the same answer as a point past the client, now 5.
    EXPECT_EQ(axis.CellAtClientPos(90, false), axis.FullCelCount());
}

TEST_F(AxisFixture, CellSpansClipToTheRollingZone)
{
    axis.SetRolStartVisPos(25);
    // Index 1 is the first rolling cell: 20 - 25 = -5 unclipped. The second argument cuts the span
    // to the rolling zone, 20 to 179.
    EXPECT_EQ(axis.CelStart(1, false), -5);
    EXPECT_EQ(axis.CelStart(1, true), 20);
    EXPECT_EQ(axis.CelStop(1, true), 19); // scrolled out: inverted, so the rectangle is empty
    EXPECT_EQ(axis.CelStart(2, true), 20);
    EXPECT_EQ(axis.CelStop(2, true), 35);
    EXPECT_EQ(axis.CelStop(9, true), 175);
    // Unclipped this cell would end at 195; the cut keeps it from running into the contra zone.
    EXPECT_EQ(axis.CelStop(10, true), 179);
    EXPECT_EQ(axis.CelStop(0, true), 20);
}

TEST_F(AxisFixture, MoveCelRotatesInsideOneZone)
{
    axis.SetRolCelLens(0, 11);
    // Indexes count over the whole axis, so 1 is rolling cell 0. The cells between move down by
    // one to close the gap, and the move back restores the order.
    axis.MoveCel(1, 4);
    EXPECT_EQ(axis.CelLensVector(1, 4), (std::vector<int>{20, 20, 20, 11}));
    axis.MoveCel(4, 1);
    EXPECT_EQ(axis.CelLensVector(1, 4), (std::vector<int>{11, 20, 20, 20}));
    EXPECT_EQ(axis.RolLocCelPosArr(1), 11);
}

TEST_F(AxisFixture, BulkLengthsSpanZones)
{
    // One list crosses the border: 5 goes to the fixed cell, 6 and 7 to the first two rolling
    // cells, and the other eight keep 20.
    axis.SetCelLensRange(0, {5, 6, 7});
    EXPECT_EQ(axis.FixedBoundary(), 5);
    EXPECT_EQ(axis.RolLen(), 6 + 7 + 8 * 20);
    // Index 10 is the last rolling cell and 11 the contra cell, whose zone is then 30 + 1 = 31
    // with its line.
    axis.SetCelLensRange(10, {9, 30});
    EXPECT_EQ(axis.ContraLen(), 31);
    EXPECT_EQ(axis.CelLens(10), 9);
}

TEST(GridAxisData, ShrinkingKeepsTheStartInsideTheAxis)
{
    TGridAxisDataVo axis(nullptr, 20);
    axis.SetRolCelCount(100);
    axis.SetClientBounds({0, 100, 0, 0, 0, 0});
    axis.SetRolStartVisPos(1900);
    axis.SetRolCelCount(3);
    // Only the bound is checked here: 1900 would lie far outside the 60 px that remain.
    // ClampStartPos then brings the start to 0, as 60 px fit into 100.
    EXPECT_LE(axis.RolStartVisPos(), axis.RolLen());
    axis.ClampStartPos(false);
    EXPECT_EQ(axis.RolStartVisPos(), 0);
}

TEST(GridAxisData, RightToLeftMirrorsAboutTheClientWidth)
{
    TGridAxisDataVo axis(nullptr, 20);
    axis.SetClientBounds({0, 300, 0, 0, 0, 0});
    EXPECT_EQ(axis.RightToLeftReflect(10), 290);
    int left = 20, right = 70;
    // Each edge is mirrored and the two are exchanged, so left stays the smaller: 300 - 70 = 230
    // and 300 - 20 = 280.
    axis.SwapRightToLeftPoses(left, right);
    EXPECT_EQ(left, 230);
    EXPECT_EQ(right, 280);
}

} // namespace
