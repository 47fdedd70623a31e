#pragma once
/*
 * The data grid's selection: one selection of one kind at a time — a set of records
 * (TBookmarkListVo), a rectangle of cells (TDBGridVoSelectionRect), a set of columns
 * (TDBGridVoSelectionCols), or everything — owned by TDBGridVoSelection. It is the scope of the
 * clipboard, export, printing the selection and the text find.
 *
 * The selection talks to its grid only through IDBGridSelectionHostVo, so it works (and is
 * tested) without a grid widget.
 *
 * Invariants:
 *  - the record list is kept in dataset order (by the dataset's bookmark comparison) for its
 *    indexes, and knows each record by its permanent identity for membership: a re-sorted or
 *    re-filtered view can make the order stale until the next data-set-changed notice re-sorts
 *    it, but never makes a record count as selected that is not, or the other way round;
 *  - the column list stays sorted by column index and holds only columns of the grid;
 *  - every change reaches the grid as one notice; inside BeginUpdate/EndUpdate the outermost
 *    EndUpdate sends one notice for any number of changes;
 *  - routines that move the cursor (SelectAll, SelectRange, Delete) put the controls and the
 *    position back on every path.
 */
#include <QByteArray>
#include <QPointer>
#include <QSet>
#include <vector>

#include "dbgrid/DBGridVo.h"
#include "dbgrid/DBGridVoTypes.h"
#include "grid/GridTypesVo.h"
#include "platform/db/DB.h"

namespace vorlane {

class TDataSet;
class TDBGridVoSelection;

//! What the selection asks of its grid; the data grid implements it.
class IDBGridSelectionHostVo
{
public:
    virtual ~IDBGridSelectionHostVo() = default;
    //! The dataset of the grid's data link while the link is active, else nullptr.
    virtual TDataSet* SelectionDataSet() const = 0;
    //! The kinds the user may create (the grid's AllowedSelections).
    virtual TDBGridVoAllowedSelections AllowedSelections() const = 0;
    //! The data columns (visible columns): how many, and the column at DataCol.
    virtual int SelectionDataColCount() const = 0;
    virtual TColumnVo* SelectionDataColumn(int DataCol) const = 0;
    //! Whether Column is still one of the grid's columns.
    virtual bool SelectionOwnsColumn(const TColumnVo* Column) const = 0;
    //! The grid column that shows data column DataCol.
    virtual int SelectionGridColOf(int DataCol) const = 0;
    //! The grid rows that show records, -1 for none, and the record a row shows.
    virtual int SelectionFirstDataGridRow() const = 0;
    virtual int SelectionLastDataGridRow() const = 0;
    virtual TBookmark SelectionBookmarkOfGridRow(int Row) const = 0;
    //! The selection changed: repaint and run the grid's selection-changed handling.
    virtual void SelectionChanged() = 0;
    //! A column's title shows its selection: repaint it.
    virtual void InvalidateColumnTitle(TColumnVo* Column) = 0;
    //! The selection was cleared (the grid shows its cell editor again with dgAlwaysShowEditor).
    virtual void SelectionCleared() = 0;
};

// =================================================================================================
// Records
// =================================================================================================

//! The sorted list of selected records. Without a grid it works on the dataset given to
//! SetDataSet.
class TBMListVo
{
public:
    TBMListVo();
    virtual ~TBMListVo();
    TBMListVo(const TBMListVo&) = delete;
    TBMListVo& operator=(const TBMListVo&) = delete;

    // --- Dataset ---------------------------------------------------------------------------------
    virtual TDataSet* DataSet() const { return FDataSet.data(); }
    //! For a list without grid: the dataset; the list is cleared.
    void SetDataSet(TDataSet* Value);
    //! The link is active and the dataset open.
    bool LinkActive() const;
    //! The grid's data link changed its activity: the list is cleared.
    void SetLinkActive(bool Value);
    //! The dataset's order may have changed: the list sorts again before it next answers with
    //! indexes (membership is never affected).
    void DataSetChanged();

    // --- Items -----------------------------------------------------------------------------------
    int Count() const { return int(FList.size()); }
    //! In dataset order.
    const TBookmark& Items(int Index);
    //! Whether Item is listed, and the first index whose item does not compare before it (the
    //! insertion index when not listed). A repeated lookup is answered from a one-entry cache.
    bool Find(const TBookmark& Item, int& Index);
    //! The index of Item, or -1.
    int IndexOf(const TBookmark& Item);
    //! Membership by the record's identity, in constant time (what painting asks).
    bool Contains(const TBookmark& Item) const;

    // --- Changes ---------------------------------------------------------------------------------
    //! Raises "Cannot perform this operation on a closed dataset" without an open dataset.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    //! Lists Item (at its place; at the end in constant time when it sorts last).
    void AppendBookmark(const TBookmark& Item);
    void DeleteBookmark(const TBookmark& Item);
    //! Selects (Value) or deselects every record from From to To, both included.
    void SelectRange(const TBookmark& From, const TBookmark& To, bool Value);
    //! Lists every record of the dataset (walking it; only while linked).
    void SelectAll();
    //! Drops what the dataset no longer accepts (with DeleteInvalid) and sorts again; answers
    //! whether anything was removed.
    bool Refresh(bool DeleteInvalid = true);
    //! Deletes the listed records from the dataset, last first. Records another user already
    //! deleted are dropped first; a failing delete stops there, keeps the records not yet
    //! deleted listed, and raises.
    void Delete();
    void Clear();

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

protected:
    //! The list changed (once per outermost update block).
    virtual void DoChanged() { }
    //! Raises the closed-dataset error unless linked to an open dataset.
    TDataSet* CheckedDataSet() const;

private:
    friend class TDBGridVoSelection;
    QByteArray KeyOf(const TBookmark& Item) const;
    void EnsureOrder();
    void InsertAt(int Index, const TBookmark& Item);
    void RemoveAt(int Index);
    void SetSelected(const TBookmark& Item, bool Value);
    void ClearCache() { FCacheIndex = -1; }
    void ClearSilently();
    void Changed();
    void CopyFrom(const TBMListVo& Source);
    bool LocateInRun(const TBookmark& Item, const QByteArray& Key, int& Index);

    QPointer<TDataSet> FDataSet;
    std::vector<TBookmark> FList;
    QSet<QByteArray> FKeys;
    //! The identity of the bookmark looked up last, its index and whether it was listed.
    QByteArray FCache;
    int FCacheIndex = -1;
    bool FCacheFind = false;
    bool FLinkActive = true;
    bool FOrderStale = false;
    int FUpdateCount = 0;
    bool FChangedPending = false;
    //! How KeyOf reads identities for the dataset last asked about.
    mutable const TDataSet* FKeyDataSet = nullptr;
    mutable bool FKeyByRecord = false;
};

//! The grid's record list (its Bookmarks): it reads the grid's dataset and reports changes to the
//! selection.
class TBookmarkListVo : public TBMListVo
{
public:
    explicit TBookmarkListVo(TDBGridVoSelection* Selection) : FSelection(Selection) { }
    TDataSet* DataSet() const override;

protected:
    void DoChanged() override;

private:
    TDBGridVoSelection* FSelection;
};

// =================================================================================================
// Rectangle
// =================================================================================================

class TDBGridVoSelectionRect
{
public:
    //! A corner: a data column (-1 when empty) and a record.
    struct TCell
    {
        int Col = -1;
        TBookmark Row;
    };

    explicit TDBGridVoSelectionRect(TDBGridVoSelection* Owner) : FOwner(Owner) { }

    //! Without AddSel the anchor moves to the cell too; the kind becomes gstRectangle.
    void Select(int ACol, const TBookmark& ARow, bool AddSel);
    //! Raises "Error in function TDBGridVoSelectionRect.CellSelected" without an open dataset.
    bool DataCellSelected(int DataCol, const TBookmark& DataRow) const;
    //! Each raises "Error in TDBGridVoSelectionRect.GetBottomRow" without an open dataset.
    TBookmark TopRow() const;
    TBookmark BottomRow() const;
    int LeftCol() const;
    int RightCol() const;
    const TCell& Anchor() const { return FAnchor; }
    const TCell& ShiftCell() const { return FShiftCell; }
    bool IsEmpty() const { return FAnchor.Col < 0; }
    void Clear();
    void Assign(const TDBGridVoSelectionRect& Source);
    //! The rectangle's cells among the rows the grid shows; all -1 when none shows.
    TGridRect SelectionToGridRect() const;

private:
    friend class TDBGridVoSelection;
    TDataSet* CheckedDataSet(const char* Message) const;

    TDBGridVoSelection* FOwner;
    TCell FAnchor;
    TCell FShiftCell;
};

// =================================================================================================
// Columns
// =================================================================================================

class TDBGridVoSelectionCols : public TColumnsVoList
{
public:
    explicit TDBGridVoSelectionCols(TDBGridVoSelection* Owner) : FOwner(Owner) { }

    //! Clears another kind; without AddSel empties the list first; the column becomes the anchor.
    void Select(TColumnVo* ACol, bool AddSel);
    //! Extends from the anchor to ACol the way an extended-selection list box does.
    void SelectShift(TColumnVo* ACol);
    //! Adds or removes ACol; the kind is gstNon when the list ends up empty.
    void InvertSelect(TColumnVo* ACol);
    void Clear();
    //! Drops columns that no longer belong to the grid and sorts by column index.
    void Refresh();
    //! The grid is removing Column: it leaves the list (and the anchor).
    void ColumnRemoving(TColumnVo* Column);
    TColumnVo* Anchor() const { return FAnchor; }
    TColumnVo* ShiftCol() const { return FShiftCol; }
    //! From the leftmost to the rightmost selected visible column over the rows the grid shows.
    TGridRect SelectionToGridRect() const;
    void Assign(const TDBGridVoSelectionCols& Source);

private:
    friend class TDBGridVoSelection;
    void AddSorted(TColumnVo* Column);
    bool RemoveColumn(TColumnVo* Column);
    void ClearSilently();

    TDBGridVoSelection* FOwner;
    TColumnVo* FAnchor = nullptr;
    TColumnVo* FShiftCol = nullptr;
    //! The columns the running shift extension added.
    std::vector<TColumnVo*> FShiftSelectedCols;
};

// =================================================================================================
// The selection
// =================================================================================================

class TDBGridVoSelection
{
public:
    //! Host may be nullptr: the rows then work on Rows()->SetDataSet's dataset.
    explicit TDBGridVoSelection(IDBGridSelectionHostVo* AHost);
    ~TDBGridVoSelection();
    TDBGridVoSelection(const TDBGridVoSelection&) = delete;
    TDBGridVoSelection& operator=(const TDBGridVoSelection&) = delete;

    IDBGridSelectionHostVo* Host() const { return FHost; }
    TDBGridVoSelectionType SelectionType() const { return FSelectionType; }
    TBookmarkListVo* Rows() const { return FRows.get(); }
    TDBGridVoSelectionRect* Rect() const { return FRect.get(); }
    TDBGridVoSelectionCols* Columns() const { return FColumns.get(); }

    //! Whether the cell of data column DataCol in record DataRow is selected.
    bool DataCellSelected(int DataCol, const TBookmark& DataRow) const;
    //! Back to gstNon, emptying the part that was selected.
    void Clear();
    //! Everything (constant time); another kind is cleared first.
    void SelectAll();
    //! Drops records and columns that are gone; an emptied part gives gstNon.
    void Refresh();
    //! An empty record or column part gives gstNon.
    void UpdateState();
    TGridRect SelectionToGridRect() const;
    void Assign(const TDBGridVoSelection& Source);
    //! As Assign, but a rectangle is not copied.
    void AssignAsBaseRef(const TDBGridVoSelection& Source);

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // --- What the grid tells the selection -------------------------------------------------------
    //! The data link's activity changed: the record list follows it and the selection clears.
    void LinkActive(bool Value);
    //! A data-set-changed notice (the order of the records may have changed).
    void DataSetChanged();

    // --- Gestures (the grid's mouse handling decides when they apply) ---------------------------
    //! A click that selects records (indicator, or a row under dgRowSelect, with dgMultiSelect):
    //! Shift extends from Current to Clicked (deselecting when Current was not selected);
    //! Toggle (Ctrl, dghClearSelection off, or row check boxes shown) flips Clicked; otherwise
    //! the selection becomes Clicked alone.
    void RowClick(const TBookmark& Clicked, const TBookmark& Current, bool Shift, bool Toggle);
    //! A press on a column title in column-selection mode.
    void TitleClick(TColumnVo* Column, bool Shift, bool Ctrl);
    //! Ctrl+A: everything, when allowed.
    void SelectAllByKey();

private:
    friend class TBookmarkListVo;
    friend class TDBGridVoSelectionRect;
    friend class TDBGridVoSelectionCols;

    //! Switches to Kind, emptying the parts of other kinds (without separate notices).
    void SwitchTo(TDBGridVoSelectionType Kind);
    void ClearPartsExcept(TDBGridVoSelectionType Kind);
    //! A part changed: tells the grid now, or once at the end of the update block.
    void PartChanged();
    void RowsChanged();
    bool Allowed(TDBGridVoSelectionType Kind) const;
    TDataSet* DataSet() const;

    IDBGridSelectionHostVo* FHost;
    TDBGridVoSelectionType FSelectionType = gstNon;
    std::unique_ptr<TBookmarkListVo> FRows;
    std::unique_ptr<TDBGridVoSelectionRect> FRect;
    std::unique_ptr<TDBGridVoSelectionCols> FColumns;
    int FUpdateCount = 0;
    bool FSelectionChanged = false;
};

} // namespace vorlane
