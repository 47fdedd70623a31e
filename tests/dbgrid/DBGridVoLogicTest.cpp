// The widget-free rules of the data grid: the multi-title tree, the width arithmetic, the sort
// marker cycle and order text, and the colour formulas with the highlight rules.
#include "dbgrid/DBGridVoAutoFit.h"
#include "dbgrid/DBGridVoColors.h"
#include "dbgrid/DBGridVoMultiTitle.h"
#include "dbgrid/DBGridVoSortMarking.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace vorlane::test {
namespace {

// --- Multi-title tree ----------------------------------------------------------------------------

//! The tree as text: groups as "Text{children}", leaves as their text, siblings joined by ",".
QString Shape(const TDBGridMultiTitleNodeVo* Node)
{
    // The node passed in is never printed, only its children, so calling this on the root leaves
    // the root's own text out. Recursion goes depth first: a group Name over First and Last
    // becomes "Name{First,Last}".
    QStringList parts;
    for (int i = 0; i < Node->ChildCount(); ++i) {
        const TDBGridMultiTitleNodeVo* c = Node->Child(i);
        parts << (c->HasChildren() ? c->Text() + "{" + Shape(c) + "}" : c->Text());
    }
    return parts.join(',');
}

QString TreeOf(const QStringList& Captions)
{
    TDBGridMultiTitleTreeListVo tree;
    for (const QString& c : Captions)
        tree.AddLeaf(c, nullptr, 50, 0, 1, 0);
    // Grouping compares neighbouring leaves, so it has to run after the last AddLeaf and before
    // the shape is read.
    tree.BuildGroups();
    return Shape(tree.Root());
}

TEST(MultiTitleTree, GroupsRunsOfAdjacentCaptionsWithTheSameFirstPart)
{
    // A group forms only from neighbours: in A|B, X, A|C the X breaks the run and the tree gets
    // two separate A groups. Matching is case-sensitive, so a and A stay apart. A trailing bar
    // still makes a group, whose leaf has empty text, hence the bare comma in "A{,B}".
    struct Case
    {
        QStringList Captions;
        QString Shape;
    } cases[] = {
        {{"Name|First", "Name|Last"}, "Name{First,Last}"},
        {{"A|B", "X", "A|C"}, "A{B},X,A{C}"},
        {{"A|B", "A|C"}, "A{B,C}"},
        {{"A|B|C", "A|B|D", "A|E"}, "A{B{C,D},E}"},
        {{"a|B", "A|C"}, "a{B},A{C}"},
        {{"Plain", "Other"}, "Plain,Other"},
        {{"A|", "A|B"}, "A{,B}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeOf(c.Captions), c.Shape) << c.Captions.join(" ").toStdString();
}

TEST(MultiTitleTree, GroupWidthSpansItsLeavesAndLeavesReachTheBottom)
{
    TDBGridMultiTitleTreeListVo tree;
    tree.AddLeaf("Name|First", nullptr, 60, 0, 1, 0);
    tree.AddLeaf("Name|Last", nullptr, 40, 0, 1, 0);
    tree.AddLeaf("Id", nullptr, 30, 0, 1, 0);
    tree.BuildGroups();
    // 20 pixels of text per node, margin 10.
    const int root = tree.CalcHeights([](const TDBGridMultiTitleNodeVo&, int) { return 20; }, 10, 0, false);
    const TDBGridMultiTitleNodeVo* group = tree.Root()->Child(0);
    // Each leaf adds its width plus one pixel and the last of those pixels is taken off again: 61
    // + 41 - 1 = 101.
    EXPECT_EQ(group->Width(), 60 + 1 + 40 + 1 - 1);
    // One level takes 20 pixels of text plus the margin of 10, so two levels give 60. The group
    // gets the upper 30 and its leaves start at 30.
    EXPECT_EQ(root, 60);
    EXPECT_EQ(group->Height(), 30);
    EXPECT_EQ(group->Child(0)->Height(), 30);
    EXPECT_EQ(group->Child(0)->Top(), 30);
    // Id has no group above it, so its leaf stretches over both levels instead of leaving a gap
    // below.
    EXPECT_EQ(tree.Root()->Child(1)->Height(), 60);
    // The second leaf starts after the first leaf's 60 pixels and its one extra pixel.
    EXPECT_EQ(tree.Leaves()[1]->Left(), 61);
    EXPECT_EQ(group->Left(), 0);
    // The sibling walk wraps, so loops must count.
    EXPECT_EQ(group->Child(1)->GetNextSibling(), group->Child(0));
    EXPECT_EQ(group->Child(0)->GetLevel(), 2);
}

// --- Width arithmetic ----------------------------------------------------------------------------

std::vector<int> Widths(const std::vector<TAutoFitColumnVo>& Cols)
{
    std::vector<int> w;
    for (const TAutoFitColumnVo& c : Cols)
        w.push_back(c.Width);
    return w;
}

TEST(AutoFit, SharesTheWidthByWeightWithinEachRange)
{
    // The column initialisers read auto-fit flag, current width, weight, minimum, maximum. In "max
    // width cut" 300 would split into 100 each; the first stops at 50 and the other two share the
    // remaining 250. In "fixed column" the 70 comes off first and 100 is split 1:3.
    struct Case
    {
        const char* Name;
        std::vector<TAutoFitColumnVo> Cols;
        int Available;
        // The widths add up to Available unless limits forbid it: three equal shares of 100 give
        // 33, 33, 34, and weights of zero fall back to equal shares, 51 and 50 of 101. With both
        // maxima at 10 the sum stays at 20.
        std::vector<int> Expected;
    } cases[] = {
        {"max width cut", {{true, 0, 100, 0, 50}, {true, 0, 100}, {true, 0, 100}}, 300, {50, 125, 125}},
        {"rounding walk", {{true, 0, 1}, {true, 0, 1}, {true, 0, 1}}, 100, {33, 33, 34}},
        {"fixed column", {{false, 70, 1}, {true, 0, 1}, {true, 0, 3}}, 170, {70, 25, 75}},
        {"all weights 0", {{true, 10, 0}, {true, 10, 0}}, 101, {51, 50}},
        {"min width raises", {{true, 0, 1, 80}, {true, 0, 1}}, 100, {80, 20}},
        {"target out of reach", {{true, 0, 1, 0, 10}, {true, 0, 1, 0, 10}}, 100, {10, 10}},
        {"nothing available", {{true, 40, 1}, {true, 40, 1}}, 0, {0, 0}},
    };
    // The loop takes a non-const reference because the fitting writes the new widths into the
    // case's own columns.
    for (Case& c : cases) {
        AutoFitColumnWidthsVo(c.Cols, c.Available);
        EXPECT_EQ(Widths(c.Cols), c.Expected) << c.Name;
    }
}

TEST(AutoFit, ResizeMovesWeightsWithoutDividingByZero)
{
    // The next auto-fit column absorbs the change of the resized one.
    std::vector<TAutoFitColumnVo> next{{true, 100, 100}, {true, 100, 100}, {true, 100, 100}};
    // The arguments after the index are the old and the new width. Column 0 grows by 50, so column
    // 1 drops from 100 to 50 and column 2 is untouched.
    RedistributeWeightsAfterResizeVo(next, 0, 100, 150, false);
    EXPECT_EQ(next[0].InitWidth, 150);
    EXPECT_EQ(next[1].InitWidth, 50);
    EXPECT_EQ(next[2].InitWidth, 100);
    // The whole right part shrinks by (S + old − new) / S.
    std::vector<TAutoFitColumnVo> right{{true, 100, 100}, {true, 100, 100}, {true, 100, 100}};
    // Here S is the 200 pixels of columns 1 and 2, so the factor is (200 + 100 - 150) / 200 = 0.75
    // and each weight of 100 becomes 75.
    RedistributeWeightsAfterResizeVo(right, 0, 100, 150, true);
    EXPECT_EQ(right[1].InitWidth, 75);
    EXPECT_EQ(right[2].InitWidth, 75);
    // The last column, and a right part of no width, leave the others alone.
    std::vector<TAutoFitColumnVo> last{{true, 100, 100}, {true, 0, 7}};
    RedistributeWeightsAfterResizeVo(last, 1, 0, 40, true);
    EXPECT_EQ(last[1].InitWidth, 40);
    // Column 1 was declared with width 0, so S is 0 and the scale factor would have no value; its
    // weight stays at the 40 set by the previous call.
    RedistributeWeightsAfterResizeVo(last, 0, 100, 50, true);
    EXPECT_EQ(last[1].InitWidth, 40);
    // A column that does not auto-fit just takes the width.
    std::vector<TAutoFitColumnVo> fixed{{false, 100, 100}};
    RedistributeWeightsAfterResizeVo(fixed, 0, 100, 60, false);
    EXPECT_EQ(fixed[0].Width, 60);
}

TEST(AutoFit, RowHeightFitsWholeTextLines)
{
    // A fitted height is Lines * H + E, with the line count rounded to the nearest and never below
    // one when there is text height. For 40, (40 - 3) / 16 is about 2.3, giving 2 lines and 35
    // pixels; for 44 it is about 2.6, giving 3 lines and 51. With H = 0 the division is
    // impossible, so the height is kept and Lines is 0.
    struct Case
    {
        int Height, H, E, Fitted, Lines;
    } cases[] = {
        {40, 16, 3, 35, 2}, {44, 16, 3, 51, 3}, {10, 16, 3, 19, 1}, {19, 16, 3, 19, 1}, {20, 0, 3, 20, 0},
    };
    for (const Case& c : cases) {
        const TFittedRowHeightVo fit = FitRowHeightToTextVo(c.Height, c.H, c.E);
        EXPECT_EQ(fit.Height, c.Fitted) << c.Height;
        EXPECT_EQ(fit.Lines, c.Lines) << c.Height;
    }
}

// --- Sort markers --------------------------------------------------------------------------------

TEST(SortMarking, ClickCycleWithAndWithoutCtrl)
{
    // First is the marker an unsorted column gets on its first click. Without KeepMulti the clicks
    // then alternate between the two directions; with it the third click clears the marker and the
    // next one starts again from First.
    struct Case
    {
        TSortMarkerVo First;
        bool KeepMulti;
        std::vector<TSortMarkerVo> Clicks;
    } cases[] = {
        {smUpVo, false, {smUpVo, smDownVo, smUpVo}},
        {smDownVo, false, {smDownVo, smUpVo, smDownVo}},
        {smUpVo, true, {smUpVo, smDownVo, smNoneVo, smUpVo}},
        {smDownVo, true, {smDownVo, smUpVo, smNoneVo}},
    };
    for (const Case& c : cases) {
        TSortMarkerVo m = smNoneVo;
        for (TSortMarkerVo expected : c.Clicks) {
            // The result is fed back as the next input, so each case checks a whole sequence and
            // not isolated transitions.
            m = NextSortMarkerVo(m, c.First, c.KeepMulti);
            EXPECT_EQ(m, expected);
        }
    }
    // The first click depends on the field type: the text types start ascending, the integer field
    // descending.
    EXPECT_EQ(FirstSortMarkerStateVo(ftWideString), smUpVo);
    EXPECT_EQ(FirstSortMarkerStateVo(ftWideMemo), smUpVo);
    EXPECT_EQ(FirstSortMarkerStateVo(ftInteger), smDownVo);
    EXPECT_TRUE(IsSortComparableFieldTypeVo(ftDateTime));
    EXPECT_FALSE(IsSortComparableFieldTypeVo(ftBlob));
    EXPECT_FALSE(IsSortComparableFieldTypeVo(ftGraphic));
}

TEST(SortMarking, OrderTextJoinsFieldsWithDescendingMarks)
{
    // An entry with an empty field name and one without a marker both drop out, and no stray comma
    // remains. Ascending adds no suffix.
    EXPECT_EQ(BuildSortOrderTextVo({{"Name", smUpVo}, {"Price", smDownVo}, {"", smUpVo}, {"Id", smNoneVo}}),
              QStringLiteral("Name,Price DESC"));
    EXPECT_EQ(ErrorMessageOf<Exception>([] { SortOrderForSortMarkerVo(smNoneVo); }),
              QStringLiteral("SortOrder for SortMarker None is not defined."));
}

// --- Colours -------------------------------------------------------------------------------------

TEST(GridColors, LightenMixAndGrey)
{
    const TColor blue = RGBColor(0, 120, 215);
    EXPECT_EQ(LightenColorVo(clWhite, blue, true), RGBColor(202, 232, 255));
    EXPECT_EQ(LightenColorVo(clWhite, blue, false), RGBColor(186, 210, 229));
    // The result is not the plain average of 0, 120 and 215, which would be 111; the channels
    // carry different weights.
    EXPECT_EQ(ApproximateGray(blue), RGBColor(94, 94, 94));
    EXPECT_EQ(MixColors(clWhite, clBlack, 128), RGBColor(127, 127, 127));
    EXPECT_EQ(StrongFixedCellHighlightVo(blue).Background, MixColors(RGBColor(64, 64, 64), blue, 63));
}

TEST(GridColors, HighlightRulesWithAndWithoutFocus)
{
    const TColor blue = RGBColor(0, 120, 215);
    // This is the grey that ApproximateGray yields for the blue above, so the unfocused current
    // row is expected in the grey version of the highlight colour.
    const TColor grey = RGBColor(94, 94, 94);
    // The full highlight colour with white text belongs to the focused current cell. Other
    // selected cells get a lightened tint with black text, but only with both HighColor and
    // Luminate on; in the focused grid they otherwise fall back to the full colour. Without focus
    // nothing is highlighted unless Always is set.
    struct Case
    {
        const char* Name;
        bool Marked, Current, Focused, Always, HighColor, Luminate;
        bool Highlighted;
        TColor Background, Font;
    } cases[] = {
        {"focused current", true, true, true, false, true, true, true, blue, clWhite},
        {"focused other selected", true, false, true, false, true, true, true, LightenColorVo(clWhite, blue, true),
         clBlack},
        {"low colour", true, false, true, false, false, true, true, blue, clWhite},
        {"luminate off", true, false, true, false, true, false, true, blue, clWhite},
        {"unfocused hidden", true, true, false, false, true, true, false, clWhite, clBlack},
        {"unfocused current", true, true, false, true, true, true, true, grey, clWhite},
        {"unfocused other", true, false, false, true, true, true, true,
         LightenColorVo(clWhite, RGBColor(160, 160, 160), false), clBlack},
        {"unfocused other low colour", true, false, false, true, false, true, true, RGBColor(240, 240, 240), clBlack},
        {"not selected", false, false, true, false, true, true, false, clWhite, clBlack},
    };
    for (const Case& c : cases) {
        // Only the flags are set. The expected white, black and blue come from the struct's
        // default colours, so changing those defaults breaks this table.
        TDataCellHighlightInputVo in;
        in.MarkedSelected = c.Marked;
        in.IsCurrent = c.Current;
        in.Focused = c.Focused;
        in.AlwaysShowSelection = c.Always;
        in.HighColor = c.HighColor;
        in.LuminateSelection = c.Luminate;
        const TDataCellHighlightVo out = HighlightDataCellColorVo(in);
        EXPECT_EQ(out.Highlighted, c.Highlighted) << c.Name;
        EXPECT_EQ(out.Background, c.Background) << c.Name;
        EXPECT_EQ(out.FontColor, c.Font) << c.Name;
    }
}

TEST(GridColors, HotTrackingAndLockedGrids)
{
    const TColor blue = RGBColor(0, 120, 215);
    TDataCellHighlightInputVo hot;
    hot.HotTrackOption = true;
    hot.HotTracked = true;
    EXPECT_EQ(HighlightDataCellColorVo(hot).Background, LightenColorVo(clWhite, blue, true));
    hot.HotTracked = false;
    // The other cells of the hot row get a weaker tint: the hot colour is mixed back towards
    // white.
    hot.HotTrackedRowOther = true;
    EXPECT_EQ(HighlightDataCellColorVo(hot).Background,
              MixColors(LightenColorVo(clWhite, blue, true), clWhite, MixTwoThirdsVo));
    TDataCellHighlightInputVo locked;
    // These flags would give a full highlight, but UpdateLocked suppresses it. RowSelect, set
    // below, overrides that suppression.
    locked.MarkedSelected = locked.IsCurrent = locked.Focused = locked.UpdateLocked = true;
    EXPECT_FALSE(HighlightDataCellColorVo(locked).Highlighted);
    locked.RowSelect = true;
    EXPECT_TRUE(HighlightDataCellColorVo(locked).Highlighted);
}

} // namespace
} // namespace vorlane::test
