// The grid selection over a memory table of records Id 1..10, driven through a host that stands
// for the grid: seven columns (of a data grid used only as their owner), a window that shows every
// record, grid column = data column + 1, grid row = record number.
#include "dbgrid/DBGridVoSelection.h"
#include "memtable/MemTableVo.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

namespace {

// A memory table that counts bookmark comparisons and can refuse to delete one chosen record, so
// tests can observe the lookup cache and a delete that fails halfway.
class TCountingTable : public TMemTableVo
{
public:
    int Compares = 0;
    // The default matches none of the records, so deletes succeed until a test sets it.
    int FailId = -1;
    int CompareBookmarks(const TBookmark& A, const TBookmark& B) override
    {
        ++Compares;
        return TMemTableVo::CompareBookmarks(A, B);
    }

protected:
    void InternalDelete() override
    {
        // The check runs before the inherited delete, so the refused record is still in the table
        // when the exception leaves.
        if (FieldByName(QStringLiteral("Id"))->AsInteger() == FailId)
            DatabaseError(QStringLiteral("locked"));
        TMemTableVo::InternalDelete();
    }
};

// Answers the selection's questions in place of a real grid and counts the notices it sends back.
// The window is a plain list of bookmarks filled by the fixture.
class TSelectionHost : public IDBGridSelectionHostVo
{
public:
    TSelectionHost(TDataSet* Data, TDBGridVo* Owner) : FData(Data), FOwner(Owner) { }

    // A closed table is reported as no dataset at all, and that is what drives the closed-dataset
    // errors in the tests.
    TDataSet* SelectionDataSet() const override { return FData->Active() ? FData : nullptr; }
    TDBGridVoAllowedSelections AllowedSelections() const override { return Allowed; }
    // Data column numbers run over visible columns only, so hiding a column shifts the numbers
    // after it. Ownership below is checked against the full list, where hidden columns still
    // count.
    int SelectionDataColCount() const override { return FOwner->VisibleColumns().Count(); }
    TColumnVo* SelectionDataColumn(int DataCol) const override { return FOwner->VisibleColumns().Items(DataCol); }
    bool SelectionOwnsColumn(const TColumnVo* Column) const override { return FOwner->Columns()->IndexOf(Column) >= 0; }
    int SelectionGridColOf(int DataCol) const override { return DataCol + 1; }
    // An empty window gives -1 here and 0 as the last row.
    int SelectionFirstDataGridRow() const override { return Window.isEmpty() ? -1 : 1; }
    int SelectionLastDataGridRow() const override { return int(Window.size()); }
    // Grid rows start at 1 because row 0 is left for the title, while the list starts at 0. The
    // caller must stay between the first and last data row.
    TBookmark SelectionBookmarkOfGridRow(int Row) const override { return Window[Row - 1]; }
    void SelectionChanged() override { ++Notices; }
    void InvalidateColumnTitle(TColumnVo*) override { ++TitleRepaints; }
    void SelectionCleared() override { ++Cleared; }

    // Everything is allowed at first; tests narrow this set to check that forbidden kinds are
    // ignored.
    TDBGridVoAllowedSelections Allowed{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
    QList<TBookmark> Window;
    int Notices = 0;
    int TitleRepaints = 0;
    int Cleared = 0;

private:
    // Neither pointer is owned, so the table and the grid must outlive the host.
    TDataSet* FData;
    TDBGridVo* FOwner;
};

class SelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Table.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        Table.CreateDataSet();
        for (int Id = 1; Id <= 10; ++Id)
            Table.AppendRecord({Variant(Id)});
        Table.First();
        for (int i = 0; i < 7; ++i)
            Owner.Columns()->Add();
        // The host needs the table and the columns, and the selection needs the host, so the order
        // of these steps is fixed.
        Host = std::make_unique<TSelectionHost>(&Table, &Owner);
        // The window is recorded once. It does not follow later deletes, sorting or filters, so
        // grid rows keep meaning the original ten records.
        for (Table.First(); !Table.Eof(); Table.Next())
            Host->Window << Table.GetBookmark();
        Table.First();
        Selection = std::make_unique<TDBGridVoSelection>(Host.get());
    }
    TBookmark Rec(int Id)
    {
        // Finding the record moves the table's cursor, so the position is saved and restored;
        // tests that depend on the current record can call this freely.
        const TBookmark Saved = Table.GetBookmark();
        EXPECT_TRUE(Table.Locate(QStringLiteral("Id"), Variant(Id), {}));
        const TBookmark Mark = Table.GetBookmark();
        Table.GotoBookmark(Saved);
        return Mark;
    }
    // The index counts hidden columns as well, unlike the data column numbers used by the host.
    TColumnVo* Col(int Index) { return Owner.Columns()->Items(Index); }
    QList<int> SelectedColumns() const
    {
        QList<int> Result;
        for (int i = 0; i < Selection->Columns()->Count(); ++i)
            Result << Selection->Columns()->Items(i)->Index();
        return Result;
    }
    QList<int> Ids()
    {
        QList<int> Result;
        for (Table.First(); !Table.Eof(); Table.Next())
            Result << Table.FieldByName(QStringLiteral("Id"))->AsInteger();
        return Result;
    }
    QList<int> SelectedIds()
    {
        // Asks about membership record by record instead of reading the stored list. The result
        // therefore follows the current sort order and leaves out filtered records, and the cursor
        // ends behind the last record.
        QList<int> Result;
        for (Table.First(); !Table.Eof(); Table.Next())
            if (Selection->Rows()->Contains(Table.GetBookmark()))
                Result << Table.FieldByName(QStringLiteral("Id"))->AsInteger();
        return Result;
    }
    void SelectIds(std::initializer_list<int> List)
    {
        for (int Id : List)
            Selection->Rows()->AppendBookmark(Rec(Id));
    }

    // Destruction runs in reverse, so the selection goes before the host, and the host before the
    // grid and the table it points to.
    TCountingTable Table;
    TDBGridVo Owner;
    std::unique_ptr<TSelectionHost> Host;
    std::unique_ptr<TDBGridVoSelection> Selection;
};

TEST_F(SelectionTest, FindAnswersMembershipAndTheInsertionIndex)
{
    // Records 20, 25, 30, 35 follow 1..10 in the table's order.
    for (int Id : {20, 25, 30, 35})
        Table.AppendRecord({Variant(Id)});
    SelectIds({10, 20, 30});
    // For a record that is not selected, Index is where it would be inserted: 25 falls between 20
    // and 30, so it gets 2, and 35 goes behind all three. The 25 stands last so that its answer is
    // the one remembered for the check below.
    struct TCase
    {
        int Id;
        bool Found;
        int Index;
    } Cases[] = {{10, true, 0}, {30, true, 2}, {5, false, 0}, {35, false, 3}, {25, false, 2}};
    for (const TCase& Case : Cases) {
        int Index = -1;
        EXPECT_EQ(Selection->Rows()->Find(Rec(Case.Id), Index), Case.Found) << Case.Id;
        EXPECT_EQ(Index, Case.Index) << Case.Id;
    }
    // The bookmark is fetched before the counter is reset, so only the lookup itself can add
    // comparisons.
    const TBookmark TwentyFive = Rec(25);
    Table.Compares = 0;
    int Index = -1;
    EXPECT_FALSE(Selection->Rows()->Find(TwentyFive, Index));
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(Table.Compares, 0) << "the repeated lookup comes from the cache";
    EXPECT_EQ(Selection->Rows()->IndexOf(Rec(20)), 1);
    EXPECT_EQ(Selection->Rows()->IndexOf(Rec(9)), -1);
}

TEST_F(SelectionTest, MembershipStaysRightAfterTheViewIsResortedOrFiltered)
{
    SelectIds({2, 5, 9});
    const QList<int> Expected{2, 5, 9};
    // The list was stored in the order 2, 5, 9, while the table now compares the other way round.
    // A plain binary search over it could miss selected records.
    Table.SetSortOrder(QStringLiteral("Id DESC"));
    // No data-set-changed notice has come yet: the stored order is stale.
    EXPECT_EQ(SelectedIds(), (QList<int>{9, 5, 2}));
    for (int Id = 1; Id <= 10; ++Id) {
        int Index = -1;
        EXPECT_EQ(Selection->Rows()->Find(Rec(Id), Index), Expected.contains(Id)) << Id;
    }
    // The notice sorts the stored list again by the new order, so 9 moves to index 0 and 2 to the
    // end.
    Selection->DataSetChanged();
    EXPECT_EQ(Selection->Rows()->IndexOf(Rec(9)), 0);
    EXPECT_EQ(Selection->Rows()->IndexOf(Rec(2)), 2);
    Table.SetFilter(QStringLiteral("Id > 4"));
    // Record 2 is now outside the view and drops out of the walk, while 5 must still be found and
    // the visible but unselected 6 must not.
    Table.SetFiltered(true);
    EXPECT_EQ(SelectedIds(), (QList<int>{9, 5}));
    int Index = -1;
    EXPECT_FALSE(Selection->Rows()->Find(Rec(6), Index));
    EXPECT_TRUE(Selection->Rows()->Find(Rec(5), Index));
}

TEST_F(SelectionTest, TheCurrentRowOnAClosedDataset)
{
    Table.Close();
    const QString Closed = QStringLiteral("Cannot perform this operation on a closed dataset");
    // Reading and writing the current row's state both raise the same error, so neither silently
    // answers for a row that does not exist.
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { (void)Selection->Rows()->CurrentRowSelected(); }), Closed);
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { Selection->Rows()->SetCurrentRowSelected(true); }), Closed);
    Table.Open();
    Selection->Rows()->SetCurrentRowSelected(true);
    EXPECT_TRUE(Selection->Rows()->CurrentRowSelected());
    EXPECT_EQ(Selection->SelectionType(), gstRecordBookmarks);
    // Removing the last bookmark also resets the selection type; an empty row selection does not
    // linger as a kind of its own.
    Selection->Rows()->SetCurrentRowSelected(false);
    EXPECT_EQ(Selection->SelectionType(), gstNon);
}

TEST_F(SelectionTest, ShiftExtendsColumnsLikeAnExtendedSelectionList)
{
    TDBGridVoSelectionCols* Cols = Selection->Columns();
    // Without the add flag this replaces the selection and makes column 2 the anchor.
    Cols->Select(Col(2), false);
    Cols->SelectShift(Col(5));
    EXPECT_EQ(SelectedColumns(), (QList<int>{2, 3, 4, 5}));
    // Each Shift step starts again from the anchor, so a shorter range gives up column 5 instead
    // of adding to the earlier range.
    Cols->SelectShift(Col(4));
    EXPECT_EQ(SelectedColumns(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(Cols->Anchor(), Col(2));
    EXPECT_EQ(Selection->SelectionType(), gstColumns);
    // Backwards across the anchor, skipping a hidden column.
    Col(1)->SetVisible(false);
    Cols->SelectShift(Col(0));
    EXPECT_EQ(SelectedColumns(), (QList<int>{0, 2}));
    // From an unselected anchor the extension deselects.
    Cols->Select(Col(6), false);
    Cols->SelectShift(Col(3));
    // Inverting takes 5 out of {3, 4, 5, 6} and makes it the anchor. Since it is now unselected,
    // the Shift step to 3 removes 3 to 5 and leaves only 6.
    Cols->InvertSelect(Col(5));
    Cols->SelectShift(Col(3));
    EXPECT_EQ(SelectedColumns(), (QList<int>{6}));
    Cols->InvertSelect(Col(6));
    EXPECT_EQ(Selection->SelectionType(), gstNon);
}

TEST_F(SelectionTest, ColumnsStaySortedAndFollowTheGrid)
{
    TDBGridVoSelectionCols* Cols = Selection->Columns();
    // The columns are added out of order to show that the list sorts itself by column index.
    Cols->Select(Col(5), true);
    Cols->Select(Col(1), true);
    Cols->Select(Col(3), true);
    EXPECT_EQ(SelectedColumns(), (QList<int>{1, 3, 5}));
    EXPECT_TRUE(Selection->DataCellSelected(3, Rec(1)));
    EXPECT_FALSE(Selection->DataCellSelected(2, Rec(1)));
    EXPECT_FALSE(Selection->DataCellSelected(-1, Rec(1)));
    // The rectangle spans from the first to the last selected column, gaps included: data columns
    // 1 and 5 are grid columns 2 and 6, over all ten rows.
    EXPECT_EQ(Selection->SelectionToGridRect(), (TGridRect{2, 1, 6, 10}));
    // The selection must hear of the removal while the column still exists, or it would keep a
    // dangling pointer. After the delete the former column 5 has index 4.
    Cols->ColumnRemoving(Col(3));
    Owner.Columns()->Delete(3);
    EXPECT_EQ(SelectedColumns(), (QList<int>{1, 4}));
    const int Repaints = Host->TitleRepaints;
    Selection->Clear();
    EXPECT_EQ(Host->TitleRepaints, Repaints + 2) << "each listed title repaints";
    EXPECT_EQ(Selection->SelectionType(), gstNon);
}

TEST_F(SelectionTest, RectangleCornersAndMembership)
{
    TDBGridVoSelectionRect* R = Selection->Rect();
    // The first call sets the anchor corner and the second, with the extend flag, the opposite
    // one. They are given from bottom right to top left, so the getters have to sort them.
    R->Select(3, Rec(7), false);
    R->Select(1, Rec(2), true);
    EXPECT_EQ(Selection->SelectionType(), gstRectangle);
    EXPECT_EQ(R->TopRow(), Rec(2));
    EXPECT_EQ(R->BottomRow(), Rec(7));
    EXPECT_EQ(R->LeftCol(), 1);
    EXPECT_EQ(R->RightCol(), 3);
    // The borders belong to the rectangle, as both corner cells show. Row 8 and columns 0 and 4
    // lie just outside, and column -1 is never selected.
    struct TCase
    {
        int Col, Id;
        bool Selected;
    } Cases[] = {{2, 5, true}, {0, 5, false}, {2, 8, false}, {1, 2, true}, {3, 7, true}, {4, 5, false}, {-1, 5, false}};
    for (const TCase& Case : Cases)
        EXPECT_EQ(Selection->DataCellSelected(Case.Col, Rec(Case.Id)), Case.Selected) << Case.Col << "," << Case.Id;
    EXPECT_EQ(Selection->SelectionToGridRect(), (TGridRect{2, 2, 4, 7}));
    // With the table closed the stored corners cannot be ordered any more, so the getters raise an
    // error instead of returning old values.
    Table.Close();
    EXPECT_EQ(ErrorMessageOf<EInvalidGridOperationVo>([R] { (void)R->TopRow(); }),
              QStringLiteral("Error in TDBGridVoSelectionRect.GetBottomRow"));
    EXPECT_EQ(ErrorMessageOf<EInvalidGridOperationVo>([R] { (void)R->RightCol(); }),
              QStringLiteral("Error in TDBGridVoSelectionRect.GetBottomRow"));
    EXPECT_EQ(ErrorMessageOf<EInvalidGridOperationVo>([R] { (void)R->DataCellSelected(1, TBookmark()); }),
              QStringLiteral("Error in function TDBGridVoSelectionRect.CellSelected"));
}

TEST_F(SelectionTest, OneNoticeForAnUpdateBlock)
{
    // Three selections of different kinds follow inside the block. Notices are held back until
    // EndUpdate, which sends one for the final state, the rectangle.
    Selection->BeginUpdate();
    Selection->Columns()->Select(Col(1), false);
    Selection->Rows()->AppendBookmark(Rec(4));
    Selection->Rect()->Select(2, Rec(3), false);
    EXPECT_EQ(Host->Notices, 0);
    Selection->EndUpdate();
    EXPECT_EQ(Host->Notices, 1);
    EXPECT_EQ(Selection->SelectionType(), gstRectangle);
    EXPECT_EQ(Selection->Rows()->Count(), 0) << "another kind's part was emptied";
    Selection->SelectAll();
    // The second call changes nothing and therefore sends no notice, so the count rises only from
    // 1 to 2.
    Selection->SelectAll();
    EXPECT_EQ(Host->Notices, 2);
    EXPECT_TRUE(Selection->DataCellSelected(0, Rec(9)));
}

TEST_F(SelectionTest, DeletingTheSelectedRows)
{
    SelectIds({2, 5, 8});
    Selection->Rows()->Delete();
    EXPECT_EQ(Ids(), (QList<int>{1, 3, 4, 6, 7, 9, 10}));
    EXPECT_EQ(Selection->SelectionType(), gstNon);
    // Controls are disabled during the delete and must be enabled again afterwards, or attached
    // views would stop updating.
    EXPECT_FALSE(Table.ControlsDisabled());
}

TEST_F(SelectionTest, DeletingWhenAnotherUserDeletedOneAlready)
{
    SelectIds({2, 5, 8});
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), Variant(5), {}));
    // Removes record 5 behind the selection's back, so its bookmark no longer leads to a record.
    // The delete has to skip it and still remove 2 and 8.
    Table.Delete();
    Selection->Rows()->Delete();
    EXPECT_EQ(Ids(), (QList<int>{1, 3, 4, 6, 7, 9, 10}));
    EXPECT_EQ(Selection->Rows()->Count(), 0);
}

TEST_F(SelectionTest, AFailingDeleteKeepsTheRestSelected)
{
    SelectIds({2, 5, 8});
    Table.FailId = 5;
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), Variant(3), {}));
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { Selection->Rows()->Delete(); }), QStringLiteral("locked"));
    // Only 8 is gone, which shows that rows are deleted from the last to the first: 8 succeeds, 5
    // raises the error and 2 is never tried.
    EXPECT_EQ(Ids(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 9, 10}));
    // The selection matches what is left to do, so the user can simply try again.
    EXPECT_EQ(SelectedIds(), (QList<int>{2, 5}));
    EXPECT_EQ(Selection->SelectionType(), gstRecordBookmarks);
    // The controls have to come back on the exception path too.
    EXPECT_FALSE(Table.ControlsDisabled());
}

TEST_F(SelectionTest, RefreshDropsRecordsDeletedElsewhere)
{
    SelectIds({2, 5});
    // The result tells whether anything was dropped, so it is false while both records still
    // exist.
    EXPECT_FALSE(Selection->Rows()->Refresh(true));
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), Variant(2), {}));
    Table.Delete();
    EXPECT_TRUE(Selection->Rows()->Refresh(true));
    EXPECT_EQ(Selection->Rows()->Count(), 1);
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), Variant(5), {}));
    Table.Delete();
    // This drops the last remaining bookmark, and the selection type has to fall back to none with
    // it.
    Selection->Refresh();
    EXPECT_EQ(Selection->SelectionType(), gstNon);
}

TEST_F(SelectionTest, RowGestures)
{
    struct TStep
    {
        int Clicked;
        bool Shift, Toggle;
        QList<int> Expected;
    } Steps[] = {
        {3, false, false, {3}}, {5, false, true, {3, 5}},
        {3, false, true, {5}},  {8, true, false, {5, 6, 7, 8}}, // from the current record 5, which is selected
        {2, false, false, {2}},
    };
    // The clicks do not move this record; each step is judged from 5. The Shift step to 8 selects
    // 5 to 8 because 5 is still selected after the toggle of 3.
    int Current = 5;
    for (const TStep& Step : Steps) {
        Selection->RowClick(Rec(Step.Clicked), Rec(Current), Step.Shift, Step.Toggle);
        EXPECT_EQ(SelectedIds(), Step.Expected) << Step.Clicked;
    }
    // From an unselected current record Shift deselects the range.
    Selection->RowClick(Rec(1), Rec(3), true, false);
    EXPECT_EQ(SelectedIds(), (QList<int>{}));
    // With row selection no longer allowed, a plain click on a row leaves everything unselected.
    Host->Allowed = {gstColumns};
    Selection->RowClick(Rec(4), Rec(1), false, false);
    EXPECT_EQ(Selection->SelectionType(), gstNon);
}

TEST_F(SelectionTest, TitleAndKeyGestures)
{
    // The flags are Shift and toggle, as in RowClick: a plain click gives {1}, Shift extends to
    // {1, 2, 3}, and the toggle takes 2 out again.
    Selection->TitleClick(Col(1), false, false);
    Selection->TitleClick(Col(3), true, false);
    Selection->TitleClick(Col(2), false, true);
    EXPECT_EQ(SelectedColumns(), (QList<int>{1, 3}));
    Selection->SelectAllByKey();
    EXPECT_EQ(Selection->SelectionType(), gstAll);
    // Now neither columns nor the whole grid may be selected, so the title click and the key both
    // have no effect, and the empty selection maps to a rectangle of -1 values.
    Host->Allowed = {gstRecordBookmarks};
    Selection->Clear();
    Selection->TitleClick(Col(1), false, false);
    Selection->SelectAllByKey();
    EXPECT_EQ(Selection->SelectionType(), gstNon);
    EXPECT_EQ(Selection->SelectionToGridRect(), (TGridRect{-1, -1, -1, -1}));
}

TEST_F(SelectionTest, SelectingEveryRecordAndCopying)
{
    ASSERT_TRUE(Table.Locate(QStringLiteral("Id"), Variant(4), {}));
    Selection->Rows()->SelectAll();
    EXPECT_EQ(Selection->Rows()->Count(), 10);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("Id"))->AsInteger(), 4) << "the position is kept";
    // Selected rows span the full width, so the rectangle covers grid columns 1 to 7.
    EXPECT_EQ(Selection->SelectionToGridRect(), (TGridRect{1, 1, 7, 10}));
    TDBGridVoSelection Copy(Host.get());
    Copy.Assign(*Selection);
    EXPECT_EQ(Copy.SelectionType(), gstRecordBookmarks);
    EXPECT_EQ(Copy.Rows()->Count(), 10);
    Selection->Rect()->Select(1, Rec(1), false);
    // Taking over a rectangle as the base leaves the copy with no selection at all; its ten rows
    // from before are gone too. A plain Assign afterwards does bring the rectangle over.
    Copy.AssignAsBaseRef(*Selection);
    EXPECT_EQ(Copy.SelectionType(), gstNon);
    Copy.Assign(*Selection);
    EXPECT_EQ(Copy.Rect()->LeftCol(), 1);
    // The table itself stays open. The inactive link alone empties the selection and makes the
    // current-row check fail as if the dataset were closed.
    Selection->LinkActive(false);
    EXPECT_EQ(Selection->SelectionType(), gstNon);
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([this] { (void)Selection->Rows()->CurrentRowSelected(); }),
              QStringLiteral("Cannot perform this operation on a closed dataset"));
}

} // namespace
