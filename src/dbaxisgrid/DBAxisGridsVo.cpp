/*
 * TCustomDBAxisGridVo: construction, options, the bar lists and the locks.
 * The parts a descendant specialises (the bar collection, the bar defaults, the line
 * parameters) are created once here from TDBAxisGridPartsVo; the grid owns them as Qt children.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "settings/VorlaneLangConsts.h"

#include "dbaxisgrid/DBAxisGridVoCenter.h"
#include "dbaxisgrid/ImageModulesVo.h"
#include "drivers/DynVarsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"

namespace vorlane {

TCustomDBAxisGridVo::TCustomDBAxisGridVo(QWidget* parent) : TCustomDBAxisGridVo(parent, TDBAxisGridPartsVo()) { }

TCustomDBAxisGridVo::TCustomDBAxisGridVo(QWidget* parent, const TDBAxisGridPartsVo& Parts)
    : TCustomGridVo(parent), FDataLink(std::make_unique<TAxisGridDataLinkVo>(this))
{
    DBAxisGridEnumNamesRegistered();
    // Parts come first: FAxisBars is null until InitParts returns, and VisibleAxisBars and the
    // layout dereference it without a check.
    InitParts(Parts);
    IncludeImageModulesVo(FIncludeImageModules);
    FDynProps = new TDynVarsVo(this);
    FBorder = new TControlBorderVo(this, this);
    SetColCount(2);
    SetRowCount(2);
    TCustomGridVo::SetColor(clWindow);
}

TCustomDBAxisGridVo::~TCustomDBAxisGridVo()
{
    // Set before anything is torn down: from here LayoutChanged and InternalLayout return at once
    // and EndLayout skips LayoutFinished, so events raised by the detaching below lay nothing out.
    FInDestruction = true;
    FDataLink->SetDataSource(nullptr);
    // The bars go before the link: their lookups and fields must not call back into a grid that
    // is half gone.
    delete FAxisBars;
    // The other Qt children are deleted by the QObject base, after this class's members, FDataLink
    // among them, are already gone.
    FAxisBars = nullptr;
}

// Runs inside the base constructor, where a virtual call would not reach a descendant; the
// factories carry its choice instead. The grid they receive is only partly built, so they must not
// use the descendant's own members.
void TCustomDBAxisGridVo::InitParts(const TDBAxisGridPartsVo& Parts)
{
    FAxisBars = Parts.CreateAxisBars ? Parts.CreateAxisBars(this)
                                     : new TGridAxisBarsVo(this, TCollectionItemClass::Of<TAxisBarVo>(), this);
    // Repeated for parts from a factory, which may have returned an object with no parent or
    // another one; the grid must own it.
    FAxisBars->setParent(this);
    FColumnDefValues = Parts.CreateAxisBarDefValues ? Parts.CreateAxisBarDefValues(this)
                                                    : new TAxisBarDefValuesVo(this, this);
    FColumnDefValues->setParent(this);
    FLineParams = Parts.CreateLineParams ? Parts.CreateLineParams(this) : new TDBAxisGridLineParamsVo(this, this);
    FLineParams->setParent(this);
}

// --- Data ----------------------------------------------------------------------------------------

TDataSource* TCustomDBAxisGridVo::DataSource() const
{
    return FDataLink->DataSource();
}

void TCustomDBAxisGridVo::SetDataSource(TDataSource* Value)
{
    if (Value == FDataLink->DataSource())
        return;
    FDataLink->SetDataSource(Value);
    // A link that stays inactive reports nothing, yet the bars belong to another dataset now.
    if (!FDataLink->Active())
        LinkActive(false);
}

TDataSet* TCustomDBAxisGridVo::DataSet() const
{
    return FDataLink->DataSet();
}

bool TCustomDBAxisGridVo::DataSetActive() const
{
    return FDataLink->Active();
}

// True for a closed dataset too, which lets the layout bind bars to fields before the dataset is
// opened.
bool TCustomDBAxisGridVo::HasPersistentFields() const
{
    TDataSet* ds = DataSet();
    return ds && !ds->DefaultFields() && ds->FieldCount() > 0;
}

TField* TCustomDBAxisGridVo::SelectedField() const
{
    TAxisBarVo* bar = SelectedAxisBar();
    return bar ? bar->Field() : nullptr;
}

// A null field, or one that no visible bar shows, leaves the selection as it is.
void TCustomDBAxisGridVo::SetSelectedField(TField* Value)
{
    if (!Value)
        return;
    const TAxisBarsVoList& bars = VisibleAxisBars();
    for (int i = 0; i < bars.Count(); ++i)
        if (bars.Items(i)->Field() == Value) {
            SetSelectedIndex(i);
            return;
        }
}

void TCustomDBAxisGridVo::SetSelectedIndex(int)
{
    throw EInvalidGridOperationVo(
        QStringLiteral(" TCustomDBAxisGridVo.SetSelectedIndex must be realized in the inherited class."));
}

// The index counts visible bars, not collection items: with the first of three bars hidden, index
// 0 is the collection's item 1. An index left too high after bars were hidden gives nullptr.
TAxisBarVo* TCustomDBAxisGridVo::SelectedAxisBar() const
{
    const int index = SelectedIndex();
    const TAxisBarsVoList& bars = VisibleAxisBars();
    return index >= 0 && index < bars.Count() ? bars.Items(index) : nullptr;
}

TAxisBarVo* TCustomDBAxisGridVo::AxisBarAt(int, int) const
{
    return nullptr;
}

// --- Bars ----------------------------------------------------------------------------------------

const TAxisBarsVoList& TCustomDBAxisGridVo::VisibleAxisBars() const
{
    // The result is a reference to this cache, so a caller that changes bars while looping over it
    // can see the list rebuilt underneath by the next call.
    if (!FVisibleAxisBarsValid) {
        FVisibleAxisBars.Clear();
        for (int i = 0; i < FAxisBars->Count(); ++i)
            if (FAxisBars->Items(i)->Visible())
                FVisibleAxisBars.Add(FAxisBars->Items(i));
        FVisibleAxisBarsValid = true;
    }
    return FVisibleAxisBars;
}

// Searches hidden bars as well, and compares the bound field's name: a bar that merely carries the
// name but has no field is not found.
TAxisBarVo* TCustomDBAxisGridVo::FindFieldColumn(const QString& FieldName) const
{
    for (int i = 0; i < FAxisBars->Count(); ++i) {
        TAxisBarVo* bar = FAxisBars->Items(i);
        TField* field = bar->Field();
        if (field && field->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return bar;
    }
    return nullptr;
}

QList<TAxisBarVo*> TCustomDBAxisGridVo::GetFieldAxisBars(const QString& FieldName) const
{
    QList<TAxisBarVo*> result;
    for (int i = 0; i < FAxisBars->Count(); ++i) {
        TAxisBarVo* bar = FAxisBars->Items(i);
        TField* field = bar->Field();
        if (field && field->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            result.append(bar);
    }
    if (result.isEmpty())
        throw EInvalidGridOperationVo(Format(LibraryTexts()->FieldNameNotFound(), FieldName));
    return result;
}

// One changed bar costs a repaint; a change of the whole collection costs a layout. When the
// collection reports from within EndLayout, the layout lock is still held and LayoutChanged does
// nothing.
void TCustomDBAxisGridVo::BarsChanged(TAxisBarVo* Bar)
{
    InvalidateVisibleBars();
    if (Bar)
        update();
    else
        LayoutChanged();
}

void TCustomDBAxisGridVo::BarRemoving(TAxisBarVo* Bar)
{
    InvalidateVisibleBars();
    // The rectangles and the index describe a cell of this bar, so they are dropped together with
    // the pointer, which would otherwise dangle.
    if (FHotTrackAxisBar == Bar) {
        FHotTrackAxisBar = nullptr;
        FMouseCellTextBounds.clear();
        FMousePointInCellTextBoundIndex = -1;
        SetHandCursor(false);
    }
}

// --- Options -------------------------------------------------------------------------------------

void TCustomDBAxisGridVo::SetAllowedOperations(TDBGridVoAllowedOperations Value)
{
    if (FAllowedOperations == Value)
        return;
    FAllowedOperations = Value;
    update();
}

void TCustomDBAxisGridVo::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    // The open editor follows CanEditModify and not Value alone: clearing ReadOnly leaves it
    // read-only while CanEditModify still refuses.
    if (InplaceEditorVisible())
        InplaceEditor()->SetReadOnly(!CanEditModify());
    update();
}

void TCustomDBAxisGridVo::SetDrawGraphicData(bool Value)
{
    if (FDrawGraphicData == Value)
        return;
    FDrawGraphicData = Value;
    LayoutChanged();
}

void TCustomDBAxisGridVo::SetDrawMemoText(bool Value)
{
    if (FDrawMemoText == Value)
        return;
    FDrawMemoText = Value;
    update();
}

void TCustomDBAxisGridVo::SetIncludeImageModules(TIncludeImageModulesVo Value)
{
    FIncludeImageModules = Value;
    IncludeImageModulesVo(Value);
}

void TCustomDBAxisGridVo::SetDefaultDrawing(bool Value)
{
    if (FDefaultDrawing == Value)
        return;
    FDefaultDrawing = Value;
    update();
}

TDBAxisGridVoCenter* TCustomDBAxisGridVo::Center() const
{
    return DBAxisGridVoCenter();
}

// --- Locks ---------------------------------------------------------------------------------------

void TCustomDBAxisGridVo::BeginLayout()
{
    // The update lock is taken at each level, the collection's only at the outermost. Two nested
    // calls give FUpdateLock 2 and FLayoutLock 2, but one FAxisBars->BeginUpdate, which the
    // outermost EndLayout matches.
    BeginUpdate();
    if (FLayoutLock == 0)
        FAxisBars->BeginUpdate();
    ++FLayoutLock;
}

void TCustomDBAxisGridVo::EndLayout()
{
    if (FLayoutLock == 1) {
        // The collection ends its update while the lock is still held, so the change it reports
        // is part of this layout and not a reason for another one.
        auto finish = [this] {
            FAxisBars->EndUpdate();
            FLayoutLock = 0;
        };
        try {
            if (!FInDestruction) {
                LockPaint();
                const auto Finish = MakeScopeExit([&] { UnlockPaint(); });
                InternalLayout();
            }
        } catch (...) {
            // A failed layout must still give back the locks; a lock left behind would make
            // AcquireLayoutLock refuse later layouts. LayoutFinished is skipped on this path.
            finish();
            EndUpdate();
            throw;
        }
        finish();
        // Comes after finish has zeroed FLayoutLock, because EndUpdate starts a postponed layout
        // only when both counters are 0.
        EndUpdate();
        if (!FInDestruction)
            LayoutFinished();
        return;
    }
    // An inner level only counts down: from 2 to 1 nothing is laid out.
    if (FLayoutLock > 0)
        --FLayoutLock;
    EndUpdate();
}

// On true the caller owes an EndLayout, and that call does the layout. On false there is nothing
// to release.
bool TCustomDBAxisGridVo::AcquireLayoutLock()
{
    if (FUpdateLock == 0 && FLayoutLock == 0) {
        BeginLayout();
        return true;
    }
    // Under a plain update lock the request is remembered for EndUpdate. Under a layout lock it is
    // dropped, since the layout that ends that lock covers it.
    if (FLayoutLock == 0)
        FLayoutChangedInUpdateLock = true;
    return false;
}

void TCustomDBAxisGridVo::EndUpdate()
{
    if (FUpdateLock > 0)
        --FUpdateLock;
    if (FUpdateLock == 0 && FLayoutLock == 0 && FLayoutChangedInUpdateLock) {
        // Cleared before the call: LayoutChanged passes through BeginLayout and EndLayout back
        // into EndUpdate, which would start layouts without end if the flag were still set. Three
        // requests under one lock thus give one layout.
        FLayoutChangedInUpdateLock = false;
        LayoutChanged();
    }
}

void TCustomDBAxisGridVo::LayoutChanged()
{
    if (FInDestruction)
        return;
    if (AcquireLayoutLock())
        EndLayout();
}

void TCustomDBAxisGridVo::LayoutFinished()
{
    if (FCellPlaceBoxVisibleList)
        FCellPlaceBoxVisibleList->Invalidate();
    UpdateBoundaries();
    update();
}

// --- The bar layout ------------------------------------------------------------------------------

void TCustomDBAxisGridVo::DeleteUnstoredBarsBeforeStored()
{
    // Once a stored bar follows an unstored one, all unstored bars go, not just the leading ones:
    // unstored, stored, unstored leaves the single stored bar. Stored followed by unstored stays
    // untouched.
    bool unstoredSeen = false;
    bool storedAfterUnstored = false;
    for (int i = 0; i < FAxisBars->Count(); ++i) {
        if (!FAxisBars->Items(i)->Stored())
            unstoredSeen = true;
        else if (unstoredSeen)
            storedAfterUnstored = true;
    }
    if (!storedAfterUnstored)
        return;
    // Runs backwards because a deletion shifts the bars behind it.
    for (int i = FAxisBars->Count() - 1; i >= 0; --i)
        if (!FAxisBars->Items(i)->Stored())
            FAxisBars->Delete(i);
}

void TCustomDBAxisGridVo::BuildFieldMap()
{
    // Cleared even for an inactive link, so that LayoutDefaultBars does not build bars from an
    // earlier dataset's fields.
    FDataLink->ClearMapping();
    if (!FDataLink->Active())
        return;
    const bool customized = FAxisBars->State() == csCustomized;
    FDataLink->SetSparseMap(customized);
    if (customized) {
        for (int i = 0; i < FAxisBars->Count(); ++i)
            FDataLink->AddMapping(FAxisBars->Items(i)->FieldName());
        return;
    }
    for (TField* field : *DataSet()->Fields())
        if (field->Visible())
            FDataLink->AddMapping(field->FieldName());
}

void TCustomDBAxisGridVo::LayoutCustomizedBars()
{
    // Persistent fields exist while the dataset is closed, so bars can keep their binding then.
    const bool canBind = FDataLink->Active() || HasPersistentFields();
    for (int i = 0; i < FAxisBars->Count(); ++i) {
        TAxisBarVo* bar = FAxisBars->Items(i);
        if (canBind)
            bar->BindField();
        else {
            bar->FField = nullptr;
            bar->LookupParams()->RefreshLookupState();
        }
    }
}

void TCustomDBAxisGridVo::LayoutDefaultBars()
{
    QList<TField*> mapped;
    for (int i = 0; i < FDataLink->FieldCount(); ++i)
        if (TField* field = FDataLink->MappedField(i))
            mapped.append(field);
    if (FDataLink->Active() || HasPersistentFields()) {
        // Bars whose field is still mapped survive and are reused below, keeping their settings;
        // the rest go, including a placeholder without a field.
        for (int i = FAxisBars->Count() - 1; i >= 0; --i) {
            TField* field = FAxisBars->Items(i)->FField.data();
            if (!field || !mapped.contains(field))
                FAxisBars->Delete(i);
        }
    } else {
        FAxisBars->Clear();
    }
    for (int i = 0; i < mapped.size(); ++i) {
        TAxisBarVo* bar = nullptr;
        // Positions before i are already settled, so the search starts at i. With fields A, B, C
        // and bars A, C, step 1 finds no B, adds it at the end and moves it to index 1; step 2
        // then finds C at index 2.
        for (int j = i; j < FAxisBars->Count() && !bar; ++j)
            if (FAxisBars->Items(j)->FField.data() == mapped[i])
                bar = FAxisBars->Items(j);
        if (!bar) {
            bar = FAxisBars->Add();
            bar->SetStored(false);
            bar->SetField(mapped[i]);
        }
        bar->SetIndex(i);
    }
    // With nothing mapped, one unstored bar without a field keeps the collection from being empty;
    // the next default layout replaces it.
    if (mapped.isEmpty() && FAxisBars->Count() == 0)
        FAxisBars->Add()->SetStored(false);
}

void TCustomDBAxisGridVo::InternalLayout()
{
    if (FInDestruction)
        return;
    // The order matters: removing bars may change the collection's State, which BuildFieldMap and
    // the branch below both read, and LayoutDefaultBars works from the finished map.
    DeleteUnstoredBarsBeforeStored();
    BuildFieldMap();
    if (FAxisBars->State() == csCustomized)
        LayoutCustomizedBars();
    else
        LayoutDefaultBars();
    InvalidateVisibleBars();
    FMouseCellTextBoundsObsolete = true;
}

} // namespace vorlane
