/*
 * The record side of the data grid: the record window (the data link buffers as many records
 * as fit and the grid has one data row per buffered record), the current row following the
 * dataset, the vertical scroll bar and the keys, wheel and presses that move the dataset,
 * the record keys (Insert, Ctrl+'), and keeping the position across dataset changes.
 *
 * Invariants: the grid's current row is TopDataOffset + the link's ActiveRecord whenever the
 * link is active; every scan that moves the cursor puts the position and EnableControls back
 * on every path; painting-time reads change the link's active record only inside a scope that
 * restores it.
 */
#include "dbgrid/DBGridVo.h"

#include "grid/GridPanelsVo.h"
#include "memtable/IMemTableVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace vorlane {

namespace {

//! Moves the cursor in a scan and puts it (and the controls) back on every path.
class TCursorGuardVo
{
public:
    explicit TCursorGuardVo(TDataSet* DataSet) : FDataSet(DataSet) { FDataSet->DisableControls(); }
    ~TCursorGuardVo()
    {
        try {
            if (FMoved)
                FDataSet->MoveBy(-FMoved);
        } catch (...) {
            // The controls are enabled even when the way back failed.
        }
        FDataSet->EnableControls();
    }
    TCursorGuardVo(const TCursorGuardVo&) = delete;
    TCursorGuardVo& operator=(const TCursorGuardVo&) = delete;
    int MoveBy(int Distance)
    {
        const int moved = FDataSet->MoveBy(Distance);
        FMoved += moved;
        return moved;
    }

private:
    TDataSet* FDataSet;
    int FMoved = 0;
};

//! Makes a record of the link's window readable and restores the link's active record.
class TActiveRecordScopeVo
{
public:
    TActiveRecordScopeVo(TDataLink* Link, int Record) : FLink(Link), FOld(Link->ActiveRecord())
    {
        FLink->SetActiveRecord(Record);
    }
    ~TActiveRecordScopeVo() { FLink->SetActiveRecord(FOld); }
    TActiveRecordScopeVo(const TActiveRecordScopeVo&) = delete;
    TActiveRecordScopeVo& operator=(const TActiveRecordScopeVo&) = delete;

private:
    TDataLink* FLink;
    int FOld;
};

} // namespace

// --- Record window -------------------------------------------------------------------------------

bool TCustomDBGridVo::Bof() const
{
    return DataLink()->Bof();
}

bool TCustomDBGridVo::Eof() const
{
    return DataLink()->Eof();
}

bool TCustomDBGridVo::ViewScrollActive() const
{
    return FTryUseMemTableInt && IntMemTable() && DataSetActive() && Center()->TryUseViewScroll;
}

bool TCustomDBGridVo::ExtendedScrolling() const
{
    return ViewScrollActive() && Center()->UseExtendedScrollingForMemTable;
}

void TCustomDBGridVo::SetTryUseMemTableInt(bool Value)
{
    if (FTryUseMemTableInt == Value)
        return;
    FTryUseMemTableInt = Value;
    Guarded([this] { UpdateRowCount(); });
    update();
}

int TCustomDBGridVo::DataRowCount() const
{
    return std::max(1, RowCount() - FTopDataOffset - ContraRowCount());
}

int TCustomDBGridVo::DataRecordCount() const
{
    if (!DataSetActive())
        return 0;
    return ViewScrollActive() ? IntMemTable()->InstantReadRowCount() : DataLink()->RecordCount();
}

int TCustomDBGridVo::CurrentDataRow() const
{
    if (!DataSetActive())
        return -1;
    if (FPaintActiveRecord >= 0)
        return FPaintActiveRecord;
    return ReadingDataRow();
}

int TCustomDBGridVo::ReadingDataRow() const
{
    if (!DataSetActive())
        return -1;
    return ViewScrollActive() ? IntMemTable()->InstantReadCurRow() : DataLink()->ActiveRecord();
}

int TCustomDBGridVo::FixedRowsHeight() const
{
    // The title row, then the filter rows under it at the data row height.
    const int titles = FOptions.Contains(dgTitles) ? 1 : 0;
    return (titles ? FTitleRowHeight : 0) + (FTopDataOffset - titles) * FStdDefaultRowHeight;
}

int TCustomDBGridVo::BufferCountForClient() const
{
    int avail = ClientRect().height() - FixedRowsHeight();
    if (HorzScrollBarIsShowing())
        avail -= HorzScrollBar()->ActualScrollBarBoxSize();
    if (const int footers = FullFooterRowCount(); footers > 0)
        avail -= footers * FStdDefaultRowHeight + GridLineWidth();
    return std::max(1, avail / std::max(1, FStdDefaultRowHeight));
}

int TCustomDBGridVo::VisibleDataRowCount() const
{
    return BufferCountForClient();
}

void TCustomDBGridVo::UpdateRowCount()
{
    const int oldRows = RowCount();
    SetFixedRowCount(FTopDataOffset);
    const int footers = FullFooterRowCount();
    int records = 1;
    if (ViewScrollActive()) {
        DataLink()->SetBufferCount(1);
        records = std::max(1, IntMemTable()->InstantReadRowCount());
    } else if (DataSetActive()) {
        DataLink()->SetBufferCount(BufferCountForClient());
        records = std::max(1, DataLink()->RecordCount());
    }
    SetContraRowCount(0);
    SetRowCount(FTopDataOffset + records + footers);
    SetContraRowCount(footers);
    if (FOptions.Contains(dgTitles))
        SetRowHeights(0, FTitleRowHeight);
    VertAxis()->FillRolCelLens(0, records, FStdDefaultRowHeight);
    UpdateCurrentRow();
    if (RowCount() != oldRows)
        update();
}

void TCustomDBGridVo::UpdateCurrentRow()
{
    SyncCurrentRowFromLink();
    UpdateScrollBars();
    NotifyAccessibleCurrentCell();
}

void TCustomDBGridVo::SyncCurrentRowFromLink()
{
    const int last = std::max(FTopDataOffset, RowCount() - ContraRowCount() - 1);
    const int current = CurrentDataRow();
    const int row = std::min(last, FTopDataOffset + std::max(0, current));
    const int col = std::max(Col(), FirstDataCol());
    if (row == Row() && col == Col())
        return;
    InvalidateGridRow(Row());
    FSelRow = Row();
    FSyncingCurrentRow = true;
    const auto done = MakeScopeExit([this] { FSyncingCurrentRow = false; });
    // Over a view every record has its row: the current one is scrolled into view.
    MoveCurrentCell(col, row, true, ViewScrollActive());
    InvalidateGridRow(row);
}

void TCustomDBGridVo::InvalidateGridRow(int ARow)
{
    if (ARow < 0 || ARow >= RowCount())
        return;
    const QRect cell = CellRect(std::max(0, Col()), ARow);
    if (!cell.isEmpty())
        update(QRect(0, cell.top(), width(), cell.height()));
}

bool TCustomDBGridVo::SelectCell(int ACol, int ARow)
{
    // The record moves through the dataset, never through the core's row.
    if (!FSyncingCurrentRow && ARow != Row())
        return false;
    return TCustomDBAxisGridVo::SelectCell(ACol, ARow);
}

void TCustomDBGridVo::MoveToDataRow(int DataRow)
{
    TDataSet* ds = DataSet();
    if (!ds || !DataSetActive())
        return;
    const int distance = DataRow - CurrentDataRow();
    if (distance != 0)
        ds->MoveBy(distance);
}

// --- Reading other rows --------------------------------------------------------------------------

void TCustomDBGridVo::SetInstantReadRow(int DataRow)
{
    if (FInstantReadRow == DataRow)
        return;
    IMemTableVo* mt = IntMemTable();
    if (FInstantReadRow >= 0) {
        FInstantReadRow = -1;
        if (mt)
            mt->InstantReadLeave();
    }
    if (DataRow >= 0 && mt) {
        mt->InstantReadEnter(DataRow);
        FInstantReadRow = DataRow;
    }
}

void TCustomDBGridVo::ReadDataRow(int DataRow)
{
    if (ViewScrollActive())
        SetInstantReadRow(DataRow);
    else
        DataLink()->SetActiveRecord(DataRow);
}

TCustomDBGridVo::TRowReadScopeVo::TRowReadScopeVo(TCustomDBGridVo* Grid, int DataRow)
    : FGrid(Grid), FOldActive(Grid->DataLink()->ActiveRecord()), FOldInstantRow(Grid->FInstantReadRow)
{
    FGrid->ReadDataRow(DataRow);
}

TCustomDBGridVo::TRowReadScopeVo::~TRowReadScopeVo()
{
    try {
        FGrid->SetInstantReadRow(FOldInstantRow);
    } catch (...) {
        // The row the outer reader held is gone: it reads the current record again.
        FGrid->FInstantReadRow = -1;
    }
    if (FGrid->DataLink()->Active())
        FGrid->DataLink()->SetActiveRecord(FOldActive);
}

// --- Link events ---------------------------------------------------------------------------------

void TCustomDBGridVo::LinkActive(bool Value)
{
    FInstantReadRow = -1;
    TCustomDBAxisGridVo::LinkActive(Value);
    UpdateRowCount();
}

void TCustomDBGridVo::DataChanged()
{
    TCustomDBAxisGridVo::DataChanged();
    UpdateRowCount();
    update();
}

void TCustomDBGridVo::RecordChanged(TField* Field)
{
    TCustomDBAxisGridVo::RecordChanged(Field);
    update();
}

void TCustomDBGridVo::Scroll(int Distance)
{
    TCustomDBAxisGridVo::Scroll(Distance);
    if (ViewScrollActive()) {
        UpdateCurrentRow();
        return;
    }
    ScrolledBy(Distance);
}

void TCustomDBGridVo::EditingChanged()
{
    TCustomDBAxisGridVo::EditingChanged();
    update();
}

void TCustomDBGridVo::ScrolledBy(int Distance)
{
    if (FTopDataOffset + DataLink()->ActiveRecord() >= RowCount() - ContraRowCount()
        || DataLink()->RecordCount() != DataRowCount())
        UpdateRowCount();
    else
        UpdateCurrentRow();
    if (BackgroundData()->Showing()) {
        update();
        return;
    }
    if (Distance == 0)
        return;
    HideInplaceEditor();
    if (std::abs(Distance) > VisibleDataRowCount()) {
        InvalidateDataArea();
    } else {
        const int rowHeight = FStdDefaultRowHeight;
        ScrollDataArea(-Distance * rowHeight);
        InvalidateGridRow(Row());
        InvalidateGridRow(FSelRow - Distance);
    }
    if (FOptions.Contains(dgAlwaysShowEditor))
        ShowInplaceEditor();
}

QRect TCustomDBGridVo::DataAreaRect()
{
    const int top = VertAxis()->FixedBoundary();
    const int footers = ContraRowCount();
    const int bottom = footers > 0 ? CellRect(0, RowCount() - footers).top() : VertAxis()->GridClientStop();
    return QRect(0, top, width(), std::max(0, bottom - top));
}

void TCustomDBGridVo::ScrollDataArea(int Pixels)
{
    scroll(0, Pixels, DataAreaRect());
}

void TCustomDBGridVo::InvalidateDataArea()
{
    update(DataAreaRect());
}

// --- Vertical scroll bar -------------------------------------------------------------------------

void TCustomDBGridVo::GetDataForVertScrollBar(std::int64_t& APosition, std::int64_t& AMin, std::int64_t& AMax,
                                              std::int64_t& APageSize)
{
    if (ExtendedScrolling()) {
        TCustomDBAxisGridVo::GetDataForVertScrollBar(APosition, AMin, AMax, APageSize);
        return;
    }
    TDataSet* ds = DataSet();
    if (!DataSetActive() || !ds) {
        APosition = 0;
        AMin = 0;
        APageSize = 2;
        AMax = 1;
        return;
    }
    if (ds->IsSequenced()) {
        AMin = 1;
        APageSize = VisibleDataRowCount();
        AMax = std::int64_t(ds->RecordCount()) + APageSize - 1;
        // While a record is being inserted it has no number yet: the thumb stays.
        if (ds->State() != dsInsert && ds->State() <= dsEdit)
            FLastVertScrollPos = std::max(1, ds->RecNo());
        APosition = std::clamp<std::int64_t>(FLastVertScrollPos, AMin, std::max<std::int64_t>(AMin, AMax));
        return;
    }
    AMin = 0;
    APageSize = 0;
    AMax = 4;
    APosition = ds->Bof() ? 0 : ds->Eof() ? 4 : 2;
}

void TCustomDBGridVo::MoveByFivePositionRule(int Pos)
{
    TDataSet* ds = DataSet();
    const int page = VisibleDataRowCount();
    switch (Pos) {
    case 0: ds->First(); break;
    case 1: ds->MoveBy(-page); break;
    case 3: ds->MoveBy(page); break;
    case 4: ds->Last(); break;
    default:
        // The middle stands for "somewhere inside": nothing to move to.
        break;
    }
}

void TCustomDBGridVo::VertScrollCommand(int ScrollCode, int Pos)
{
    if (ExtendedScrolling()) {
        if (FCoreVertScroll)
            FCoreVertScroll(ScrollCode, Pos);
        return;
    }
    TDataSet* ds = DataSet();
    if (!DataSetActive() || !ds)
        return;
    TDataLink* link = DataLink();
    const int page = VisibleDataRowCount();
    const bool sequenced = ds->IsSequenced();
    switch (ScrollCode) {
    case scLineUpVo: ds->MoveBy(-(link->ActiveRecord() + 1)); break;
    case scLineDownVo: ds->MoveBy(link->RecordCount() - link->ActiveRecord()); break;
    case scPageUpVo: ds->MoveBy(-page); break;
    case scPageDownVo: ds->MoveBy(page); break;
    case scPositionVo:
        if (sequenced)
            ds->SetRecNo(Pos);
        else
            MoveByFivePositionRule(Pos);
        break;
    case scTrackVo:
        if (!VertScrollBar()->Tracking())
            break;
        // Without record numbers the thumb position is no record number: only the five
        // positions mean something.
        if (sequenced)
            ds->MoveBy(Pos - ds->RecNo());
        else
            MoveByFivePositionRule(Pos);
        break;
    case scTopVo: ds->First(); break;
    case scBottomVo: ds->Last(); break;
    default: break;
    }
    UpdateScrollBars();
}

// --- Keys, wheel, presses ------------------------------------------------------------------------

void TCustomDBGridVo::KeyDown(QKeyEvent* event)
{
    TDataSet* ds = DataSet();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool active = DataSetActive() && ds;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (active)
            ds->MoveBy(event->key() == Qt::Key_Up ? -1 : 1);
        event->accept();
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (active)
            ds->MoveBy(event->key() == Qt::Key_PageUp ? -VisibleDataRowCount() : VisibleDataRowCount());
        event->accept();
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl) {
            if (active) {
                if (event->key() == Qt::Key_Home)
                    ds->First();
                else
                    ds->Last();
            }
            event->accept();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (!shift && !ctrl) {
            InsertRecordByKey();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Apostrophe:
        if (ctrl) {
            CopyValueFromPreviousRecord();
            event->accept();
            return;
        }
        break;
    case Qt::Key_T:
        // Seam: opens the selected column's filter drop-down when the filter row sits in the titles.
        if (ctrl) {
            event->accept();
            return;
        }
        break;
    default: break;
    }
    TCustomDBAxisGridVo::KeyDown(event);
}

void TCustomDBGridVo::InsertRecordByKey()
{
    TDataSet* ds = DataSet();
    if (!DataSetActive() || !ds || !ds->CanModify() || ReadOnly() || !FOptions.Contains(dgEditing))
        return;
    if (AllowedOperations().Contains(alopInsertVo))
        ds->Insert();
    else if (AllowedOperations().Contains(alopAppendVo))
        ds->Append();
}

void TCustomDBGridVo::wheelEvent(QWheelEvent* event)
{
    TDataSet* ds = DataSet();
    const int delta = event->angleDelta().y();
    if (!DataSetActive() || !ds || delta == 0 || event->modifiers().testFlag(Qt::ShiftModifier)) {
        TCustomDBAxisGridVo::wheelEvent(event);
        return;
    }
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, event, handled);
    if (!handled)
        Guarded([&] { ds->MoveBy(-delta / 40); });
    event->accept();
}

void TCustomDBGridVo::resizeEvent(QResizeEvent* event)
{
    TCustomDBAxisGridVo::resizeEvent(event);
    Guarded([this] {
        if (FAutoFitColWidths)
            LayoutChanged();
        else
            UpdateRowCount();
    });
}

void TCustomDBGridVo::focusInEvent(QFocusEvent* event)
{
    TCustomDBAxisGridVo::focusInEvent(event);
    update();
}

void TCustomDBGridVo::focusOutEvent(QFocusEvent* event)
{
    TCustomDBAxisGridVo::focusOutEvent(event);
    update();
}

void TCustomDBGridVo::HookVertScrollBar()
{
    // The vertical bar moves the dataset, not the rows.
    if (auto* bar = findChild<TGridScrollBarPanelControlVo*>(QStringLiteral("VertScrollBarPanelControl"),
                                                             Qt::FindDirectChildrenOnly)) {
        // The core's pixel scrolling stays at hand for extended scrolling.
        FCoreVertScroll = bar->OnScroll;
        bar->OnScroll = [this](int code, int pos) { Guarded([&] { VertScrollCommand(code, pos); }); };
    }
}

void TCustomDBGridVo::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick)
{
    FTitlePressed = false;
    TGridStateVo state = gsNormalVo;
    int index = 0, sizingPos = 0, sizingOfs = 0;
    const bool sizing = CalcSizingState(Pos, state, index, sizingPos, sizingOfs);
    const int col = HorzAxis()->CellAtClientPos(Pos.x(), false);
    const int row = VertAxis()->CellAtClientPos(Pos.y(), true);
    if (DoubleClick && sizing && state == gsColSizingVo && FOptionsVo.Contains(dghDblClickOptimizeColWidth) && row >= 0
        && row < FTopDataOffset) {
        if (TColumnVo* column = ColumnOfGridCol(index))
            OptimizeColsWidth({column}, -1, Center()->ColWidthsOptimizationMaxWaitingTime);
        return;
    }
    if (DoubleClick || sizing || Button != Qt::LeftButton) {
        TCustomDBAxisGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
        return;
    }
    if (const QRect box = RowSelCheckBoxRect(row); col == 0 && box.contains(Pos)) {
        ToggleDataRowSelected(row - FTopDataOffset);
        InvalidateGridRow(row);
        return;
    }
    if (row >= 0 && row < FTopDataOffset && col >= 0 && col < FIndicatorOffset) {
        bool processed = false;
        if (OnIndicatorTitleMouseDown)
            OnIndicatorTitleMouseDown(this, {col, row}, processed);
        if (!processed)
            DefaultIndicatorTitleMouseDown({col, row});
        return;
    }
    if (row >= 0 && row < FTopDataOffset && col >= FIndicatorOffset && col < FullColCount()
        && !InMultiTitleGroupArea(col, Pos)) {
        FTitlePressed = true;
        FPressedCol = col;
        FPressedPos = Pos;
        TCustomDBAxisGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
        return;
    }
    const bool dataCell = HorzAxis()->IsDataCel(col) || HorzAxis()->IsContraCel(col);
    if (DataSetActive() && dataCell && VertAxis()->IsDataCel(row) && (row != Row() || col != Col())) {
        if (!Focused() && CanFocus())
            setFocus(Qt::MouseFocusReason);
        if (InplaceEditorVisible())
            UpdateData();
        MoveToDataRow(row - FTopDataOffset);
        SyncCurrentRowFromLink();
        MoveCurrentCell(col, Row(), true, true);
        NotifyAccessibleCurrentCell();
        return;
    }
    TCustomDBAxisGridVo::MouseDown(Button, Shift, Pos, DoubleClick);
}

void TCustomDBGridVo::MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos)
{
    TCustomDBAxisGridVo::MouseMove(Shift, Pos);
    const int row = VertAxis()->CellAtClientPos(Pos.y(), true);
    const int hot = RowSelCheckBoxRect(row).contains(Pos) ? row : -1;
    if (hot == FHotCheckBoxRow)
        return;
    InvalidateGridRow(FHotCheckBoxRow);
    FHotCheckBoxRow = hot;
    InvalidateGridRow(hot);
}

void TCustomDBGridVo::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos)
{
    TCustomDBAxisGridVo::MouseUp(Button, Shift, Pos);
    const int col = HorzAxis()->CellAtClientPos(Pos.x(), false);
    const int row = VertAxis()->CellAtClientPos(Pos.y(), true);
    if (FTitlePressed) {
        FTitlePressed = false;
        if (col == FPressedCol && row >= 0 && row < FTopDataOffset)
            if (TColumnVo* column = ColumnOfGridCol(col))
                TitleClick(column, Shift);
        return;
    }
    if (Button == Qt::LeftButton && VertAxis()->IsDataCel(row))
        if (TColumnVo* column = ColumnOfGridCol(col)) {
            if (OnCellClick)
                OnCellClick(this, column);
            Center()->CellMouseClick(this, {col, row}, Button, Shift);
        }
}

// --- Position keeping ----------------------------------------------------------------------------

void TCustomDBGridVo::SaveBookmark()
{
    FSavedBookmark = {};
    TDataSet* ds = DataSet();
    if (!DataSetActive() || !ds || (ds->Bof() && ds->Eof()))
        return;
    TDataLink* link = DataLink();
    const int middle = (link->RecordCount() - 1) / 2;
    if (middle < 1) {
        FSavedBookmark = {ds->GetBookmark(), 0, true};
        return;
    }
    const int active = link->ActiveRecord();
    TActiveRecordScopeVo scope(link, middle);
    FSavedBookmark = {ds->GetBookmark(), active - middle, true};
}

void TCustomDBGridVo::RestoreBookmark()
{
    TDataSet* ds = DataSet();
    if (!FSavedBookmark.Valid || !DataSetActive() || !ds || (ds->Bof() && ds->Eof()))
        return;
    // Over a memory table the record must still be among the rows the view shows.
    IMemTableVo* mt = IntMemTable();
    if (mt ? !mt->BookmarkInVisibleView(FSavedBookmark.Bookmark) : !ds->BookmarkValid(FSavedBookmark.Bookmark))
        return;
    ds->DisableControls();
    try {
        ds->GotoBookmark(FSavedBookmark.Bookmark);
        if (FSavedBookmark.Distance != 0)
            ds->MoveBy(FSavedBookmark.Distance);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

void TCustomDBGridVo::SaveVertPos(const QString& KeyFieldNames)
{
    FSavedKeyValues.clear();
    FSavedKeyDistance = 0;
    TDataSet* ds = DataSet();
    if (!DataSetActive() || !ds || (ds->Bof() && ds->Eof()))
        return;
    TDataLink* link = DataLink();
    const int middle = std::max(0, (link->RecordCount() - 1) / 2);
    const int active = link->ActiveRecord();
    TActiveRecordScopeVo scope(link, middle < 1 ? active : middle);
    for (TField* field : ds->GetFieldList(KeyFieldNames))
        FSavedKeyValues.append(field->Value());
    FSavedKeyDistance = middle < 1 ? 0 : active - middle;
}

void TCustomDBGridVo::RestoreVertPos(const QString& KeyFieldNames)
{
    TDataSet* ds = DataSet();
    if (FSavedKeyValues.isEmpty() || !DataSetActive() || !ds)
        return;
    const Variant keys = FSavedKeyValues.size() == 1 ? FSavedKeyValues.first() : VarArrayOf(FSavedKeyValues);
    ds->DisableControls();
    try {
        if (ds->Locate(KeyFieldNames, keys, {}) && FSavedKeyDistance != 0)
            ds->MoveBy(FSavedKeyDistance);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

// --- Ctrl+' --------------------------------------------------------------------------------------

void TCustomDBGridVo::CopyValueFromPreviousRecord()
{
    TDataSet* ds = DataSet();
    TColumnVo* col = SelectedColumn();
    TField* field = col ? col->Field() : nullptr;
    if (!DataSetActive() || !ds || !field || ds->Bof() || ReadOnly())
        return;
    Variant value;
    bool found = false;
    if (IMemTableVo* mt = IntMemTable()) {
        const int prior = ds->RecNo() - 2;
        if (prior < 0)
            return;
        mt->InstantReadEnter(prior);
        try {
            value = field->Value();
        } catch (...) {
            mt->InstantReadLeave();
            throw;
        }
        mt->InstantReadLeave();
        found = true;
    } else if (DataLink()->ActiveRecord() > 0) {
        TActiveRecordScopeVo scope(DataLink(), DataLink()->ActiveRecord() - 1);
        value = field->Value();
        found = true;
    } else {
        TCursorGuardVo guard(ds);
        if (guard.MoveBy(-1) == -1) {
            value = field->Value();
            found = true;
        }
    }
    if (!found || !col->CanModify(true))
        return;
    col->SetValueAsVariant(value);
    ShowInplaceEditor();
    if (InplaceEditor())
        InplaceEditor()->SelectAll();
}

} // namespace vorlane
