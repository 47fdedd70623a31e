/*
 * TDBGridVoSelection with its rectangle and column parts; the record part is in
 * DBGridVoSelectionRows.cpp. Parts change through the selection: SwitchTo empties the parts of
 * other kinds without notices of their own, and PartChanged sends the one notice (or defers it to
 * the end of the update block).
 */
#include "dbgrid/DBGridVoSelection.h"

#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace vorlane {

namespace {

// The four corner getters share this text, so the message alone does not tell which of them
// failed.
constexpr const char* SRectCornerError = "Error in TDBGridVoSelectionRect.GetBottomRow";
constexpr const char* SRectCellError = "Error in function TDBGridVoSelectionRect.CellSelected";

const TGridRect NoGridRect{-1, -1, -1, -1};

//! The first and last grid rows showing a record for which Selected holds; -1 when none.
template <typename F>
bool GridRowsWhere(const IDBGridSelectionHostVo* Host, F Selected, int& Top, int& Bottom)
{
    // Both ends are reset first, so a false return leaves -1 in each. A host without data rows
    // reports a negative first row.
    Top = Bottom = -1;
    if (!Host || Host->SelectionFirstDataGridRow() < 0)
        return false;
    for (int Row = Host->SelectionFirstDataGridRow(); Row <= Host->SelectionLastDataGridRow(); ++Row) {
        const TBookmark Mark = Host->SelectionBookmarkOfGridRow(Row);
        // Rows without a bookmark are skipped, not treated as the end of the range.
        if (Mark.isEmpty() || !Selected(Mark))
            continue;
        if (Top < 0)
            Top = Row;
        // Every match overwrites Bottom, so the result spans gaps: with matches in grid rows 2 and
        // 4, Top is 2 and Bottom 4, although row 3 is not selected.
        Bottom = Row;
    }
    return Top >= 0;
}

} // namespace

// =================================================================================================
// Rectangle
// =================================================================================================

TDataSet* TDBGridVoSelectionRect::CheckedDataSet(const char* Message) const
{
    // A missing or inactive data set raises the exception, so callers may use the returned pointer
    // without a test of their own.
    TDataSet* Data = FOwner->DataSet();
    if (!Data || !Data->Active())
        throw EInvalidGridOperationVo(QString::fromLatin1(Message));
    return Data;
}

// Sets one corner or both. Select(1, A, false) followed by Select(3, B, true) keeps the anchor at
// column 1 and covers columns 1 to 3.
void TDBGridVoSelectionRect::Select(int ACol, const TBookmark& ARow, bool AddSel)
{
    FOwner->SwitchTo(gstRectangle);
    // With no rectangle to extend, even an AddSel call has to set the anchor, or the new corner
    // would be paired with an unset one.
    if (!AddSel || IsEmpty())
        FAnchor = {ACol, ARow};
    FShiftCell = {ACol, ARow};
    FOwner->PartChanged();
}

TBookmark TDBGridVoSelectionRect::TopRow() const
{
    TDataSet* Data = CheckedDataSet(SRectCornerError);
    // The corners are stored in the order they were picked, so the data set has to decide which
    // record comes first. On a tie both getters return an equal record.
    return Data->CompareBookmarks(FAnchor.Row, FShiftCell.Row) <= 0 ? FAnchor.Row : FShiftCell.Row;
}

TBookmark TDBGridVoSelectionRect::BottomRow() const
{
    TDataSet* Data = CheckedDataSet(SRectCornerError);
    return Data->CompareBookmarks(FAnchor.Row, FShiftCell.Row) <= 0 ? FShiftCell.Row : FAnchor.Row;
}

int TDBGridVoSelectionRect::LeftCol() const
{
    // Columns compare without the data set; the call is made only for its exception, so all four
    // getters have the same precondition.
    CheckedDataSet(SRectCornerError);
    return std::min(FAnchor.Col, FShiftCell.Col);
}

int TDBGridVoSelectionRect::RightCol() const
{
    CheckedDataSet(SRectCornerError);
    return std::max(FAnchor.Col, FShiftCell.Col);
}

bool TDBGridVoSelectionRect::DataCellSelected(int DataCol, const TBookmark& DataRow) const
{
    // The check runs before the column tests, so an inactive data set raises the exception even
    // for a negative DataCol.
    TDataSet* Data = CheckedDataSet(SRectCellError);
    // Either corner may hold the smaller column. With the anchor in column 4 and the other corner
    // in 2, column 3 passes and column 5 fails.
    if (DataCol < 0 || IsEmpty() || DataCol < std::min(FAnchor.Col, FShiftCell.Col)
        || DataCol > std::max(FAnchor.Col, FShiftCell.Col))
        return false;
    const bool AnchorFirst = Data->CompareBookmarks(FAnchor.Row, FShiftCell.Row) <= 0;
    const TBookmark& Top = AnchorFirst ? FAnchor.Row : FShiftCell.Row;
    const TBookmark& Bottom = AnchorFirst ? FShiftCell.Row : FAnchor.Row;
    // Both border records belong to the rectangle.
    return Data->CompareBookmarks(DataRow, Top) >= 0 && Data->CompareBookmarks(DataRow, Bottom) <= 0;
}

void TDBGridVoSelectionRect::Clear()
{
    FAnchor = {};
    FShiftCell = {};
    // The kind is reset only when it is the rectangle, so clearing this part leaves a selection of
    // another kind in force.
    if (FOwner->SelectionType() == gstRectangle)
        FOwner->FSelectionType = gstNon;
    FOwner->PartChanged();
}

// Copies the corners without a notice and without touching the selection type;
// TDBGridVoSelection::Assign does both around this call.
void TDBGridVoSelectionRect::Assign(const TDBGridVoSelectionRect& Source)
{
    FAnchor = Source.FAnchor;
    FShiftCell = Source.FShiftCell;
}

TGridRect TDBGridVoSelectionRect::SelectionToGridRect() const
{
    const IDBGridSelectionHostVo* Host = FOwner->Host();
    const TDataSet* Data = FOwner->DataSet();
    // The data set is tested here because LeftCol, RightCol and DataCellSelected below would raise
    // an exception for an inactive one.
    if (IsEmpty() || !Host || !Data || !Data->Active())
        return NoGridRect;
    TGridRect Result;
    // Passing the rectangle's own left column leaves the record as the deciding test. A rectangle
    // whose records are all scrolled out of the grid gives NoGridRect.
    if (!GridRowsWhere(
            Host, [this](const TBookmark& Mark) { return DataCellSelected(LeftCol(), Mark); }, Result.Top,
            Result.Bottom))
        return NoGridRect;
    Result.Left = Host->SelectionGridColOf(LeftCol());
    Result.Right = Host->SelectionGridColOf(RightCol());
    return Result;
}

// =================================================================================================
// Columns
// =================================================================================================

void TDBGridVoSelectionCols::AddSorted(TColumnVo* Column)
{
    // Relies on the list being in Index order already: adding index 3 to columns 1 and 4 stops at
    // position 1, giving 1, 3, 4.
    const int Index = Column->Index();
    int At = 0;
    while (At < Count() && Items(At)->Index() <= Index)
        ++At;
    Insert(At, Column);
}

// The result tells whether the column was selected, which InvertSelect uses as its test. The
// selection type and the notice are left to the caller.
bool TDBGridVoSelectionCols::RemoveColumn(TColumnVo* Column)
{
    if (Remove(Column) < 0)
        return false;
    if (IDBGridSelectionHostVo* Host = FOwner->Host())
        Host->InvalidateColumnTitle(Column);
    return true;
}

void TDBGridVoSelectionCols::Select(TColumnVo* ACol, bool AddSel)
{
    if (!ACol)
        return;
    FOwner->SwitchTo(gstColumns);
    if (!AddSel)
        ClearSilently();
    if (IndexOf(ACol) < 0)
        AddSorted(ACol);
    // A plain or adding selection starts a new extension: later SelectShift calls measure from
    // this column, and what earlier extensions added is no longer taken back.
    FAnchor = ACol;
    FShiftCol = ACol;
    FShiftSelectedCols.clear();
    if (IDBGridSelectionHostVo* Host = FOwner->Host())
        Host->InvalidateColumnTitle(ACol);
    FOwner->FSelectionType = gstColumns;
    FOwner->PartChanged();
}

void TDBGridVoSelectionCols::InvertSelect(TColumnVo* ACol)
{
    if (!ACol)
        return;
    FOwner->SwitchTo(gstColumns);
    if (!RemoveColumn(ACol)) {
        AddSorted(ACol);
        if (IDBGridSelectionHostVo* Host = FOwner->Host())
            Host->InvalidateColumnTitle(ACol);
    }
    // The anchor is set even when the column was just deselected. SelectShift then finds it
    // unselected and deselects the range instead of adding it.
    FAnchor = ACol;
    FShiftCol = ACol;
    FShiftSelectedCols.clear();
    FOwner->FSelectionType = Count() > 0 ? gstColumns : gstNon;
    FOwner->PartChanged();
}

void TDBGridVoSelectionCols::SelectShift(TColumnVo* ACol)
{
    if (!ACol)
        return;
    // Indexes can only be compared within one collection. Without a usable anchor the column is
    // simply added and becomes the anchor itself.
    if (!FAnchor || FAnchor->Collection() != ACol->Collection()) {
        Select(ACol, true);
        return;
    }
    // After InvertSelect has removed the last column the type is gstNon, yet the anchor survives,
    // because this switch does not empty the column part.
    FOwner->SwitchTo(gstColumns);
    // The anchor's state is what the extension gives every column it passes over.
    const bool Adding = IndexOf(FAnchor) >= 0;
    const int From = std::min(FAnchor->Index(), ACol->Index());
    const int To = std::max(FAnchor->Index(), ACol->Index());
    // Columns an earlier extension added beyond the new end go again.
    std::erase_if(FShiftSelectedCols, [&](TColumnVo* Column) {
        // With the anchor at 2, extending to 5 adds 3, 4 and 5; extending to 3 next makes the
        // range 2 to 3 and drops 4 and 5.
        if (Column->Index() >= From && Column->Index() <= To)
            return false;
        RemoveColumn(Column);
        return true;
    });
    TCollection* All = ACol->Collection();
    for (int i = From; i <= To; ++i) {
        auto* Column = static_cast<TColumnVo*>(All->Items(i));
        // The range runs over collection indexes, so it can include hidden columns; those are
        // passed over.
        if (!Column->Visible())
            continue;
        if (!Adding) {
            RemoveColumn(Column);
        } else if (IndexOf(Column) < 0) {
            AddSorted(Column);
            // Only columns added here are recorded, so one that was selected before the extension
            // stays selected when the range shrinks.
            FShiftSelectedCols.push_back(Column);
            if (IDBGridSelectionHostVo* Host = FOwner->Host())
                Host->InvalidateColumnTitle(Column);
        }
    }
    FShiftCol = ACol;
    // A deselecting extension can remove the last column, which leaves no selection.
    FOwner->FSelectionType = Count() > 0 ? gstColumns : gstNon;
    FOwner->PartChanged();
}

void TDBGridVoSelectionCols::ClearSilently()
{
    // The titles have to be invalidated while the list still holds the columns.
    if (IDBGridSelectionHostVo* Host = FOwner->Host())
        for (int i = 0; i < Count(); ++i)
            Host->InvalidateColumnTitle(Items(i));
    // The qualified call is needed: this class's own Clear calls ClearSilently and would recurse.
    TColumnsVoList::Clear();
    FAnchor = nullptr;
    FShiftCol = nullptr;
    FShiftSelectedCols.clear();
}

void TDBGridVoSelectionCols::Clear()
{
    ClearSilently();
    if (FOwner->SelectionType() == gstColumns)
        FOwner->FSelectionType = gstNon;
    FOwner->PartChanged();
}

void TDBGridVoSelectionCols::Refresh()
{
    const IDBGridSelectionHostVo* Host = FOwner->Host();
    // Runs backwards because ColumnRemoving takes items out of the list. Each column removed sends
    // its own notice unless an update block is open.
    if (Host)
        for (int i = Count() - 1; i >= 0; --i)
            if (!Host->SelectionOwnsColumn(Items(i)))
                ColumnRemoving(Items(i));
    // Collection indexes may have changed since the columns were added, and AddSorted depends on
    // this order.
    Sort([](TColumnVo* A, TColumnVo* B) { return A->Index() - B->Index(); });
}

void TDBGridVoSelectionCols::ColumnRemoving(TColumnVo* Column)
{
    // The references are dropped before the list is consulted, since a column can be the anchor
    // without being selected.
    std::erase(FShiftSelectedCols, Column);
    if (FAnchor == Column)
        FAnchor = nullptr;
    if (FShiftCol == Column)
        FShiftCol = nullptr;
    if (Remove(Column) < 0)
        return;
    if (Count() == 0 && FOwner->SelectionType() == gstColumns)
        FOwner->FSelectionType = gstNon;
    FOwner->PartChanged();
}

TGridRect TDBGridVoSelectionCols::SelectionToGridRect() const
{
    const IDBGridSelectionHostVo* Host = FOwner->Host();
    if (!Host || Count() == 0)
        return NoGridRect;
    // The rectangle is the outer span: selected data columns 1 and 4 give 1 to 4, including
    // unselected ones between. Hidden selected columns do not count if the host does not list them
    // as data columns.
    int Left = -1;
    int Right = -1;
    for (int DataCol = 0; DataCol < Host->SelectionDataColCount(); ++DataCol)
        if (IndexOf(Host->SelectionDataColumn(DataCol)) >= 0) {
            if (Left < 0)
                Left = DataCol;
            Right = DataCol;
        }
    if (Left < 0 || Host->SelectionFirstDataGridRow() < 0)
        return NoGridRect;
    return {Host->SelectionGridColOf(Left), Host->SelectionFirstDataGridRow(), Host->SelectionGridColOf(Right),
            Host->SelectionLastDataGridRow()};
}

// Copies column pointers, so both selections refer to the same column objects. The order is taken
// over from Source without sorting.
void TDBGridVoSelectionCols::Assign(const TDBGridVoSelectionCols& Source)
{
    TColumnsVoList::Clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add(Source.Items(i));
    FAnchor = Source.FAnchor;
    FShiftCol = Source.FShiftCol;
    FShiftSelectedCols = Source.FShiftSelectedCols;
}

// =================================================================================================
// The selection
// =================================================================================================

TDBGridVoSelection::TDBGridVoSelection(IDBGridSelectionHostVo* AHost)
    : FHost(AHost),
      FRows(std::make_unique<TBookmarkListVo>(this)),
      FRect(std::make_unique<TDBGridVoSelectionRect>(this)),
      FColumns(std::make_unique<TDBGridVoSelectionCols>(this))
{
}

TDBGridVoSelection::~TDBGridVoSelection() = default;

TDataSet* TDBGridVoSelection::DataSet() const
{
    return FRows->DataSet();
}

bool TDBGridVoSelection::Allowed(TDBGridVoSelectionType Kind) const
{
    // Without a host every kind is allowed.
    return !FHost || FHost->AllowedSelections().Contains(Kind);
}

bool TDBGridVoSelection::DataCellSelected(int DataCol, const TBookmark& DataRow) const
{
    switch (FSelectionType) {
    case gstRecordBookmarks: return FRows->Contains(DataRow);
    case gstRectangle: return FRect->DataCellSelected(DataCol, DataRow);
    case gstColumns:
        // The index is checked against the host's count before the column is fetched.
        return DataCol >= 0 && FHost && DataCol < FHost->SelectionDataColCount()
               && FColumns->IndexOf(FHost->SelectionDataColumn(DataCol)) >= 0;
    case gstAll: return true;
    case gstNon: break;
    }
    return false;
}

void TDBGridVoSelection::ClearPartsExcept(TDBGridVoSelectionType Kind)
{
    if (Kind != gstRecordBookmarks)
        FRows->ClearSilently();
    if (Kind != gstRectangle) {
        // The corners are reset directly because the rectangle's Clear would send a notice of its
        // own.
        FRect->FAnchor = {};
        FRect->FShiftCell = {};
    }
    if (Kind != gstColumns)
        FColumns->ClearSilently();
}

// Does nothing when the kind is already current, so a part can call it before each change without
// losing its content. The notice is left to the caller.
void TDBGridVoSelection::SwitchTo(TDBGridVoSelectionType Kind)
{
    if (FSelectionType == Kind)
        return;
    ClearPartsExcept(Kind);
    FSelectionType = Kind;
}

void TDBGridVoSelection::PartChanged()
{
    // Inside an update block only the flag is set, so several changes end in one notice from
    // EndUpdate.
    if (FUpdateCount > 0) {
        FSelectionChanged = true;
        return;
    }
    FSelectionChanged = false;
    if (FHost)
        FHost->SelectionChanged();
}

// Brings the type in line with the record list. An emptied list resets the type only if records
// were the current kind.
void TDBGridVoSelection::RowsChanged()
{
    if (FRows->Count() > 0)
        SwitchTo(gstRecordBookmarks);
    else if (FSelectionType == gstRecordBookmarks)
        FSelectionType = gstNon;
    PartChanged();
}

void TDBGridVoSelection::Clear()
{
    // Has to be worked out before the parts are emptied. A gstAll selection counts as non-empty
    // although its parts hold nothing.
    const bool WasEmpty = FSelectionType == gstNon && FRows->Count() == 0 && FRect->IsEmpty() && FColumns->Count() == 0;
    FSelectionType = gstNon;
    ClearPartsExcept(gstNon);
    if (!WasEmpty)
        PartChanged();
    // Sent even when nothing was selected, and not deferred by an update block.
    if (FHost)
        FHost->SelectionCleared();
}

void TDBGridVoSelection::SelectAll()
{
    if (FSelectionType == gstAll)
        return;
    SwitchTo(gstAll);
    PartChanged();
}

void TDBGridVoSelection::UpdateState()
{
    const bool Emptied = (FSelectionType == gstRecordBookmarks && FRows->Count() == 0)
                         || (FSelectionType == gstColumns && FColumns->Count() == 0);
    if (!Emptied)
        return;
    FSelectionType = gstNon;
    PartChanged();
}

void TDBGridVoSelection::Refresh()
{
    if (FSelectionType == gstRecordBookmarks)
        FRows->Refresh(true);
    else if (FSelectionType == gstColumns)
        FColumns->Refresh();
    // When the last column went in FColumns->Refresh, the type is already gstNon, so no second
    // notice follows here.
    UpdateState();
}

TGridRect TDBGridVoSelection::SelectionToGridRect() const
{
    switch (FSelectionType) {
    case gstRecordBookmarks: {
        TGridRect Result;
        if (!FHost || FHost->SelectionDataColCount() == 0
            || !GridRowsWhere(
                FHost, [this](const TBookmark& Mark) { return FRows->Contains(Mark); }, Result.Top, Result.Bottom))
            return NoGridRect;
        // Records are selected across their full width, so the span runs from the first data
        // column to the last.
        Result.Left = FHost->SelectionGridColOf(0);
        Result.Right = FHost->SelectionGridColOf(FHost->SelectionDataColCount() - 1);
        return Result;
    }
    case gstRectangle: return FRect->SelectionToGridRect();
    case gstColumns: return FColumns->SelectionToGridRect();
    case gstAll:
        if (!FHost || FHost->SelectionDataColCount() == 0 || FHost->SelectionFirstDataGridRow() < 0)
            return NoGridRect;
        return {FHost->SelectionGridColOf(0), FHost->SelectionFirstDataGridRow(),
                FHost->SelectionGridColOf(FHost->SelectionDataColCount() - 1), FHost->SelectionLastDataGridRow()};
    case gstNon: break;
    }
    return NoGridRect;
}

void TDBGridVoSelection::Assign(const TDBGridVoSelection& Source)
{
    BeginUpdate();
    // The scope exit closes the block on every return and on an exception, so the update count
    // stays balanced.
    const auto End = MakeScopeExit([this] { EndUpdate(); });
    if (Source.FSelectionType != FSelectionType)
        Clear();
    switch (Source.FSelectionType) {
    case gstRecordBookmarks: FRows->CopyFrom(*Source.FRows); break;
    case gstRectangle:
        SwitchTo(gstRectangle);
        FRect->Assign(*Source.FRect);
        break;
    case gstColumns:
        SwitchTo(gstColumns);
        FColumns->Assign(*Source.FColumns);
        break;
    case gstAll: SelectAll(); break;
    case gstNon: Clear(); break;
    }
    FSelectionType = Source.FSelectionType;
    // The block is still open, so this only marks the change; the notice goes out when the
    // outermost block ends.
    PartChanged();
}

void TDBGridVoSelection::AssignAsBaseRef(const TDBGridVoSelection& Source)
{
    // The record list holds records by identity already, so the copy refers to the same base
    // records; a rectangle of another grid's cells means nothing here.
    if (Source.FSelectionType == gstRectangle) {
        Clear();
        return;
    }
    Assign(Source);
}

void TDBGridVoSelection::BeginUpdate()
{
    ++FUpdateCount;
}

void TDBGridVoSelection::EndUpdate()
{
    // An unmatched call is ignored instead of making the count negative. In nested blocks, going
    // from 2 to 1 returns here and only 1 to 0 continues.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (FSelectionChanged)
        PartChanged();
}

void TDBGridVoSelection::LinkActive(bool Value)
{
    // The selection is dropped whether the link opens or closes.
    FRows->FLinkActive = Value;
    Clear();
}

void TDBGridVoSelection::DataSetChanged()
{
    FRows->DataSetChanged();
}

void TDBGridVoSelection::RowClick(const TBookmark& Clicked, const TBookmark& Current, bool Shift, bool Toggle)
{
    if (!Allowed(gstRecordBookmarks) || Clicked.isEmpty())
        return;
    BeginUpdate();
    const auto End = MakeScopeExit([this] { EndUpdate(); });
    if (Shift && !Current.isEmpty()) {
        // The clicked range takes the state of the current record: selected if that one is
        // selected, deselected if not.
        FRows->SelectRange(Current, Clicked, FRows->Contains(Current));
    } else if (Toggle) {
        FRows->SetSelected(Clicked, !FRows->Contains(Clicked));
    } else {
        // The block merges this clearing and the new selection into one change notice.
        Clear();
        FRows->SetSelected(Clicked, true);
    }
}

void TDBGridVoSelection::TitleClick(TColumnVo* Column, bool Shift, bool Ctrl)
{
    if (!Allowed(gstColumns) || !Column)
        return;
    // Shift takes precedence when both keys are down.
    if (Shift)
        FColumns->SelectShift(Column);
    else if (Ctrl)
        FColumns->InvertSelect(Column);
    else
        FColumns->Select(Column, false);
}

void TDBGridVoSelection::SelectAllByKey()
{
    // The permission is tested here, not in SelectAll, so calls from code are not restricted by
    // the allowed kinds.
    if (Allowed(gstAll))
        SelectAll();
}

} // namespace vorlane
