// The data grid's layout: option coupling, frozen and contra columns, widths with auto-fit, row
// and title heights, the record window.
#include "DBGridTestSupport.h"

#include "platform/core/Streams.h"

#include <QFontMetrics>

namespace vorlane::test {
namespace {

using DBGridLayout = DBGridFixture;

// The grid keeps several option sets that overlap. A change through one setter must show up in the
// others, so each block changes one set and reads another.
TEST_F(DBGridLayout, OptionSetsStayCoupled)
{
    // dgRowSelect takes the editor away.
    Grid->SetOptions(Grid->Options() + TDBGridOptions{dgRowSelect, dgAlwaysShowEditor});
    EXPECT_FALSE(Grid->Options().Contains(dgEditing));
    EXPECT_FALSE(Grid->Options().Contains(dgAlwaysShowEditor));
    // The base grid has its own option set, which must follow as well, as it is reached here past
    // the data grid's own Options().
    EXPECT_TRUE(Grid->TCustomGridVo::Options().Contains(goRowSelectVo));
    // dgColumnResize stands for the pair of sizing and moving.
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgColumnResize});
    EXPECT_FALSE(Grid->OptionsVo().Contains(dghColumnResize));
    EXPECT_FALSE(Grid->OptionsVo().Contains(dghColumnMove));
    // Sizing alone isn't enough to bring dgColumnResize back; it returns once moving is on too.
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBGridVoOptions{dghColumnResize});
    EXPECT_FALSE(Grid->Options().Contains(dgColumnResize));
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBGridVoOptions{dghColumnMove});
    EXPECT_TRUE(Grid->Options().Contains(dgColumnResize));
    EXPECT_TRUE(Grid->TCustomGridVo::Options().Contains(goColMovingVo));
    // The indicator and record numbers follow the indicator options and back.
    Grid->SetIndicatorOptions({gioShowRecNoVo});
    // The indicator set was replaced by record numbers alone. As it no longer holds
    // gioShowRowIndicatorVo, dgIndicator goes off.
    EXPECT_FALSE(Grid->Options().Contains(dgIndicator));
    EXPECT_TRUE(Grid->OptionsVo().Contains(dghShowRecNo));
    Grid->SetOptions(Grid->Options() + TDBGridOptions{dgIndicator});
    EXPECT_TRUE(Grid->IndicatorOptions().Contains(gioShowRowIndicatorVo));
    // Extended vertical lines switch the empty-space style.
    Grid->SetOptionsVo(Grid->OptionsVo() - TDBGridVoOptions{dghExtendVertLines});
    EXPECT_EQ(Grid->GridLineParams()->VertEmptySpaceStyle(), dessNonVo);
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBGridVoOptions{dghExtendVertLines});
    EXPECT_EQ(Grid->GridLineParams()->VertEmptySpaceStyle(), dessGradiendVo);
}

TEST_F(DBGridLayout, DefaultsOfTheOptionSets)
{
    // A new grid is used, since the fixture's grid has already been set up with data.
    TDBGridVo fresh;
    EXPECT_EQ(fresh.Options(), DefaultDBGridOptionsVo());
    EXPECT_EQ(fresh.OptionsVo(), DefaultDBGridVoOptionsVo());
    EXPECT_EQ(fresh.IndicatorOptions(), TGridIndicatorOptionsVo{gioShowRowIndicatorVo});
    EXPECT_EQ(fresh.AllowedSelections(),
              (TDBGridVoAllowedSelections{gstRecordBookmarks, gstRectangle, gstColumns, gstAll}));
    EXPECT_EQ(fresh.TitleParams()->VTitleMargin(), 10);
    // The stored -1 is no offset to draw with: GetDataCellHorzOffset turns it into 3 for this
    // grid. Code that needs the real offset has to ask the getter.
    EXPECT_EQ(fresh.ActualStyle()->DataCellHorzOffset(), -1);
    EXPECT_EQ(fresh.ActualStyle()->GetDataCellHorzOffset(&fresh, nullptr), 3);
    EXPECT_EQ(fresh.Center()->ColWidthsOptimizationMaxWaitingTime, 2000);
}

TEST_F(DBGridLayout, FrozenAndContraColumnsTakeTheirZones)
{
    // There are five columns, so five frozen ones would leave none to scroll. The call raises, and
    // the valid counts are set after it.
    EXPECT_EQ(ErrorMessageOf<EInvalidGridOperationVo>([&] { Grid->SetFrozenCols(5); }),
              QStringLiteral("Frozen column count must be less than scrollable column count"));
    // The five columns now split into Id and Name frozen at the left, City and Price scrolling,
    // and Pic as the contra column at the right.
    Grid->SetFrozenCols(2);
    Grid->SetContraColCount(1);
    EXPECT_EQ(Grid->FixedColCount(), 3); // indicator + two frozen
    EXPECT_EQ(Grid->FrozenColCount(), 2);
    EXPECT_EQ(Grid->TCustomGridVo::ContraColCount(), 1);
    EXPECT_EQ(Grid->Columns()->FirstFrozenVisibleColumn(), Column("Id"));
    EXPECT_EQ(Grid->Columns()->LastFrozenVisibleColumn(), Column("Name"));
    EXPECT_EQ(Grid->Columns()->FirstContraVisibleColumn(), Column("Pic"));
    EXPECT_EQ(Grid->Columns()->FirstScrollVisibleColumn(), Column("City"));
    EXPECT_EQ(Grid->Columns()->LastScrollVisibleColumn(), Column("Price"));
    // FullColCount takes in the contra columns, so its last index is Pic.
    EXPECT_EQ(Grid->ColumnOfGridCol(Grid->FullColCount() - 1), Column("Pic"));
    // Negative counts are ignored; without data any count waits for the columns.
    Grid->SetFrozenCols(-1);
    EXPECT_EQ(Grid->FrozenCols(), 2);
    TDBGridVo unbound;
    EXPECT_NO_THROW(unbound.SetFrozenCols(7));
    EXPECT_EQ(unbound.FrozenCols(), 7);
}

TEST_F(DBGridLayout, AutoFitFillsTheClientWidth)
{
    // Border, scroll bar, indicator and column lines would each take pixels. With them gone the
    // columns have the full 300 to share, and the widths below are exact.
    Grid->SetBorderStyle(bsNoneVo);
    Grid->VertScrollBar()->SetVisibleMode(sbNeverShowVo);
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgIndicator, dgColLines});
    Grid->resize(300, 200);
    Grid->Columns()->SetState(csCustomized);
    while (Grid->Columns()->Count() > 3)
        Grid->Columns()->Delete(3);
    for (int i = 0; i < 3; ++i)
        Grid->Columns()->Items(i)->SetWidth(100);
    // The first column is capped at 50, so the other two, equally wide, share the remaining 250
    // and get 125 each. Auto-fit is switched on last, when widths and cap are in place.
    Grid->Columns()->Items(0)->SetMaxWidth(50);
    Grid->SetAutoFitColWidths(true);
    EXPECT_EQ(Grid->Columns()->Items(0)->Width(), 50);
    EXPECT_EQ(Grid->Columns()->Items(1)->Width(), 125);
    EXPECT_EQ(Grid->Columns()->Items(2)->Width(), 125);
    EXPECT_EQ(Grid->ColWidths(0) + Grid->ColWidths(1) + Grid->ColWidths(2), 300);
    // Resizing the last column leaves no neighbour to absorb it and fits everything again.
    Grid->SetColWidths(2, 80);
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += Grid->ColWidths(i);
    EXPECT_EQ(sum, 300);
    EXPECT_EQ(Grid->Columns()->Items(0)->Width(), 50);
}

// The width of a grid column includes the line, while the column object's own width doesn't.
// Setting 90 plus the line must therefore store 90. Grid column 2 is Name, after the indicator and
// Id.
TEST_F(DBGridLayout, UserResizeWithoutAutoFitSetsTheWidth)
{
    const int line = Grid->GridLineWidth();
    int changes = 0;
    Grid->OnColWidthsChanged = [&](TCustomDBGridVo*) { ++changes; };
    Grid->SetColWidths(2, 90 + line);
    EXPECT_EQ(Column("Name")->Width(), 90);
    EXPECT_TRUE(Column("Name")->IsWidthStored());
    // One resize must raise the event once, though both the grid and the column object take on the
    // new width.
    EXPECT_EQ(changes, 1);
}

// Without row lines the height is that of the text plus 3 and the grid line. With row lines it is
// the font's line spacing for each line plus the grid line, without the 3.
TEST_F(DBGridLayout, RowHeightsFollowLinesAndFitToText)
{
    const QFontMetrics fm(Grid->font());
    const int h = fm.boundingRect(QStringLiteral("Wg")).height();
    const int lw = Grid->GridLineWidth();
    EXPECT_EQ(Grid->StdDefaultRowHeight(), h + 3 + lw);
    Grid->SetRowLines(2);
    EXPECT_EQ(Grid->StdDefaultRowHeight(), 2 * fm.lineSpacing() + lw);
    // Row lines are cleared so that the height set next counts.
    Grid->SetRowLines(0);
    // Two text lines and nearly half of a third. Fitting to text rounds this down to two: with h =
    // 16 the height set is 42 and the result 35 plus the line. The row lines then report 2.
    Grid->SetRowHeight(2 * h + 3 + h / 2 - 1);
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBGridVoOptions{dghFitRowHeightToText});
    EXPECT_EQ(Grid->StdDefaultRowHeight(), 2 * h + 3 + lw);
    EXPECT_EQ(Grid->RowLines(), 2);
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
    EXPECT_EQ(Grid->TopDataOffset(), 0);
    EXPECT_EQ(Grid->TitleRowHeight(), 0);
}

TEST_F(DBGridLayout, TitleHeightFromLinesAndMultiTitles)
{
    const QFontMetrics fm(Grid->TitleFont());
    const int lw = Grid->GridLineWidth();
    Grid->SetTitleLines(2);
    EXPECT_EQ(Grid->TitleRowHeight(), 2 * fm.lineSpacing() + 2 + lw);
    // Back to zero, so that the height comes from the title tree and not from a fixed number of
    // lines.
    Grid->SetTitleLines(0);
    Grid->SetUseMultiTitle(true);
    Column("Name")->Title()->SetCaption(QStringLiteral("Person|Name"));
    Column("City")->Title()->SetCaption(QStringLiteral("Person|City"));
    const TDBGridMultiTitleNodeVo* root = Grid->HeadTree().Root();
    // Name and City are neighbours with the same first part, so they share one node. Id, Person,
    // Price and Pic make four children from five columns.
    ASSERT_EQ(root->ChildCount(), 4);
    EXPECT_EQ(root->Child(1)->Text(), QStringLiteral("Person"));
    EXPECT_EQ(root->Child(1)->ChildCount(), 2);
    EXPECT_EQ(Grid->TitleRowHeight(), root->Height() + lw);
}

TEST_F(DBGridLayout, RecordWindowHoldsTheRecordsThatFit)
{
    // A hundred rows are more than the grid can show, so the record window is limited by the
    // height and not by the data. Values are in the order Id, Name, City, Price, Pic.
    TPeopleTable many([] {
        QList<QList<Variant>> rows;
        for (int i = 0; i < 100; ++i)
            rows.append({Variant(i), Variant(QStringLiteral("N%1").arg(i)), Variant("X"), Variant(1.0), Null()});
        return rows;
    }());
    // Switched off before the data source is set, so the link's buffer holds just the records that
    // fit and can be compared with the height.
    Grid->SetTryUseMemTableInt(false);
    Grid->SetDataSource(many.Source.get());
    // Title and a visible horizontal scroll bar are taken off the client height. The integer
    // division drops a row that would be only partly visible.
    const int expected = (Grid->ClientRect().height() - Grid->TitleRowHeight()
                          - (Grid->HorzScrollBarIsShowing() ? Grid->HorzScrollBar()->ActualScrollBarBoxSize() : 0))
                         / Grid->StdDefaultRowHeight();
    EXPECT_EQ(Grid->DataLink()->BufferCount(), expected);
    EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + expected);
    // An empty or closed dataset still shows one (empty) data row.
    many.Table->Close();
    EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 1);
}

} // namespace
} // namespace vorlane::test

namespace vorlane::test {
namespace {

TEST_F(DBGridLayout, StoredColumnsKeepWidthsTitlesAndSortMarkers)
{
    // More than one column can keep its marker only with this option, so the copy needs it as well
    // before it loads.
    Grid->SetOptionsVo(Grid->OptionsVo() + TDBGridVoOptions{dghMultiSortMarking});
    Grid->Columns()->SetState(csCustomized);
    TColumnVo* name = Column("Name");
    name->SetWidth(77);
    name->SetMaxWidth(90);
    name->Title()->SetCaption(QStringLiteral("Person|Name"));
    // City is marked before Name, so it comes first in the sort although it stands later in the
    // grid. The marking order has to survive the stream.
    Column("City")->Title()->SetSortMarker(smDownVo);
    name->Title()->SetSortMarker(smUpVo);
    TMemoryStream stream;
    Grid->Columns()->SaveToStream(&stream, true);
    // Saving leaves the position at the end; without going back, the load would find nothing to
    // read.
    stream.SetPosition(0);
    // The copy has no data source, so what it knows of the columns comes from the stream.
    TDBGridVo copy;
    copy.SetOptionsVo(copy.OptionsVo() + TDBGridVoOptions{dghMultiSortMarking});
    copy.Columns()->LoadFromStream(&stream);
    TColumnVo* loaded = copy.Columns()->Items(1);
    EXPECT_EQ(loaded->Width(), 77);
    EXPECT_EQ(loaded->MaxWidth(), 90);
    EXPECT_EQ(loaded->Title()->Caption(), QStringLiteral("Person|Name"));
    EXPECT_EQ(loaded->Title()->SortMarker(), smUpVo);
    ASSERT_EQ(copy.SortMarkedColumns().Count(), 2);
    EXPECT_EQ(copy.SortMarkedColumns().Items(0)->FieldName(), QStringLiteral("City"));
    EXPECT_EQ(copy.SortMarkedColumns().Items(1), loaded);
    // Sort indexes start at 1, so the second marked column has 2 while it is item 1 in the list.
    EXPECT_EQ(loaded->Title()->SortIndex(), 2);
}

} // namespace
} // namespace vorlane::test
