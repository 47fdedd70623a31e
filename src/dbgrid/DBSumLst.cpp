/*
 * TDBSum, TDBSumCollection, TSLBookmarkListVo and the producer's activation, hooks and
 * incremental updates. The full recalculation paths are in DBSumLstRecalc.cpp. The sum rule every
 * path shares is TDBSum::AmountOfCurrentRecord / ChangeRecord / FinishAverage.
 */
#include "dbgrid/DBSumLst.h"

#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "memtable/IMemTableVo.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

#include <QMetaProperty>

namespace vorlane {

// Keeps sums, averages and counts over a dataset's records up to date without rereading them for
// each change. The producer hooks the dataset's events: at the start of an edit, insert or delete
// it remembers what the record contributes, and once the change succeeds each TDBSum takes that
// off and adds the new amount. Changes that per-record events cannot express, such as a refresh or
// another filter, go to RecalcAll. For datasets that are not sequenced, an ordered bookmark list
// supplies record numbers. A sum that overflows stays so until its values are cleared or set.
bool DBSumLstEnumNamesRegistered()
{
    static const bool Registered = [] {
        if (!FindEnumTypeInfo(QMetaType::fromType<TGroupOperation>()))
            RegisterEnumType<TGroupOperation>(QStringLiteral("TGroupOperation"), {"goSum", "goAvg", "goCount"});
        return true;
    }();
    return Registered;
}

// =================================================================================================
// TDBSum
// =================================================================================================

TDBSum::TDBSum(TCollection* Collection) : TCollectionItem(Collection)
{
    DBSumLstEnumNamesRegistered();
}

void TDBSum::SetFieldName(const QString& AValue)
{
    if (FFieldName == AValue)
        return;
    FFieldName = AValue;
    // The cached field belongs to the old name; Field looks the new one up when it is next needed.
    FField = nullptr;
    Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation AValue)
{
    if (FGroupOperation == AValue)
        return;
    FGroupOperation = AValue;
    Changed(false);
}

void TDBSum::SetSumValue(Currency AValue)
{
    // A value set from outside is taken as good and ends an overflow.
    FSumValue = AValue;
    FOverflowed = false;
}

Variant TDBSum::ResultValue() const
{
    // Null stands for an overflow, because the number held then is no longer the total.
    return FOverflowed ? Variant::Null() : Variant(FSumValue);
}

// This also drops the amounts remembered for a pending edit. RememberedAmount then reports that
// the record had counted for nothing.
void TDBSum::ClearValues()
{
    FSumValue = Currency();
    FSumValueAsSum = Currency();
    FNotNullRecordCount = 0;
    FValue = Currency();
    FVarValue = Variant::Null();
    FOverflowed = false;
}

TField* TDBSum::Field(TDataSet* DataSet)
{
    // A field of another dataset would deliver that dataset's current record, so the cache is
    // dropped and the name looked up again.
    if (FField && FField->DataSet() != DataSet)
        FField = nullptr;
    if (!FField && DataSet && !FFieldName.isEmpty())
        FField = DataSet->FindField(FFieldName);
    return FField.data();
}

bool TDBSum::SummableField(const TField* Field)
{
    return IsNumericFieldTypeVo(Field->DataType());
}

TDBSumRecordAmountVo TDBSum::AmountOfCurrentRecord(TDataSet* DataSet)
{
    TDBSumRecordAmountVo A;
    TField* F = Field(DataSet);
    // A count without a field name counts each record; with one it counts the records where the
    // field is not Null. An unknown field counts nothing. The field need not be numeric.
    if (FGroupOperation == goCount) {
        A.Counted = FFieldName.isEmpty() || (F && !F->IsNull());
        return A;
    }
    // A missing or non-numeric field adds nothing and raises no error.
    if (!F || !SummableField(F))
        return A;
    const Variant V = F->Value();
    if (V.IsNullOrEmpty())
        return A;
    // Set before the conversion, so a value too large for currency still shows as present, which a
    // count of the same field relies on.
    A.Counted = true;
    try {
        // The currency conversion is the rounding rule: to the nearest ten-thousandth.
        A.Amount = V.AsCurrency();
    } catch (const EMathError&) {
        A.Overflow = true;
    } catch (const EVariantError&) {
        A.Overflow = true;
    }
    return A;
}

// Replaces one record's contribution by another. With a sum of 100, editing 30 to 45 gives 100 -
// 30 + 45 = 115. An insert has an uncounted Before and a delete an uncounted After, so one method
// serves all three.
void TDBSum::ChangeRecord(const TDBSumRecordAmountVo& Before, const TDBSumRecordAmountVo& After)
{
    // After an overflow the true total is lost, and later differences cannot bring it back.
    if (FOverflowed)
        return;
    if (Before.Overflow || After.Overflow) {
        FOverflowed = true;
        return;
    }
    try {
        switch (FGroupOperation) {
        case goSum:
        case goAvg: {
            // An average keeps its running sum apart from the result.
            Currency& Target = FGroupOperation == goSum ? FSumValue : FSumValueAsSum;
            // Worked out in a local, so an exception between the two steps leaves the stored sum
            // as it was.
            Currency Running = Target;
            if (Before.Counted)
                Running -= Before.Amount;
            if (After.Counted)
                Running += After.Amount;
            Target = Running;
            // Editing Null to a value raises the divisor by one, the reverse lowers it, and value
            // to value leaves it.
            if (FGroupOperation == goAvg)
                FNotNullRecordCount += int(After.Counted) - int(Before.Counted);
            break;
        }
        case goCount: FSumValue += Currency(int(After.Counted) - int(Before.Counted)); break;
        }
    } catch (const EMathError&) {
        FOverflowed = true;
    }
}

// Has to follow ChangeRecord, which moves only the running sum and the divisor of an average. A
// sum of 30 over 4 records gives 7.5; no records give 0 instead of a division by zero.
void TDBSum::FinishAverage()
{
    if (FGroupOperation != goAvg || FOverflowed)
        return;
    FSumValue = FNotNullRecordCount > 0 ? FSumValueAsSum / qint64(FNotNullRecordCount) : Currency();
}

TDBSumRecordAmountVo TDBSum::RememberedAmount() const
{
    if (FGroupOperation == goCount)
        return {Currency(), FValue != Currency(), false};
    // FVarValue tells a zero from a Null: both leave FValue at 0, but only the zero belongs in an
    // average's divisor.
    return {FValue, !FVarValue.IsNull(), false};
}

void TDBSum::Assign(const TPersistent* Source)
{
    // Copies the definition, not the totals, which belong to the other collection's dataset.
    if (const auto* Other = qobject_cast<const TDBSum*>(Source)) {
        FFieldName = Other->FFieldName;
        FGroupOperation = Other->FGroupOperation;
        FField = nullptr;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

QString TDBSum::DisplayName() const
{
    // Indexed by the operation's value, so the order must stay goSum, goAvg, goCount. Without a
    // field name the operation stands alone, as in "Count".
    static const char* const Names[] = {"Sum", "Avg", "Count"};
    const QString Op = QString::fromLatin1(Names[FGroupOperation]);
    return FFieldName.isEmpty() ? Op : Op + QLatin1Char('(') + FFieldName + QLatin1Char(')');
}

// =================================================================================================
// TDBSumCollection
// =================================================================================================

TDBSumCollection::TDBSumCollection(TDBSumListProducer* Owner)
    : TCollection(TCollectionItemClass::Of<TDBSum>(), Owner), FProducer(Owner)
{
}

// The field name is compared without regard to case; of several equal sums the first is returned,
// and nullptr if there is none.
TDBSum* TDBSumCollection::GetSumByOpAndFName(TGroupOperation AGroupOperation, const QString& AFieldName) const
{
    for (int i = 0; i < Count(); ++i) {
        TDBSum* Sum = Items(i);
        if (Sum->GroupOperation() == AGroupOperation && Sum->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return Sum;
    }
    return nullptr;
}

void TDBSumCollection::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    if (FProducer)
        FProducer->SumCollectionChanged();
}

// =================================================================================================
// TSLBookmarkListVo
// =================================================================================================

int TSLBookmarkListVo::LowerBound(TDataSet* DataSet, const TBookmark& Bookmark) const
{
    // Finds the first entry that does not lie before Bookmark, or Count() if all do. The list must
    // be in the order of CompareBookmarks. Searching D in A, C, E, G tries E, then C, and ends at
    // index 2, which is also where D would be inserted.
    int Low = 0;
    int High = Count();
    while (Low < High) {
        const int Mid = Low + (High - Low) / 2;
        if (DataSet->CompareBookmarks(FList[std::size_t(Mid)], Bookmark) < 0)
            Low = Mid + 1;
        else
            High = Mid;
    }
    return Low;
}

int TSLBookmarkListVo::IndexOf(TDataSet* DataSet, const TBookmark& Bookmark, int Hint) const
{
    if (FList.empty() || Bookmark.isEmpty())
        return -1;
    // The list is not empty here, so the upper bound is at least 0 and any hint is usable.
    int Index = std::clamp(Hint, 0, Count() - 1);
    // A short walk serves scrolling; a lookup that does not end close by bisects instead.
    for (int Step = 0; Step < WalkLimit; ++Step) {
        const int Cmp = DataSet->CompareBookmarks(FList[std::size_t(Index)], Bookmark);
        if (Cmp == 0)
            return Index;
        const int Next = Cmp < 0 ? Index + 1 : Index - 1;
        // Leaving the list means the bookmark lies before the first entry or after the last, so it
        // is not in it.
        if (Next < 0 || Next >= Count())
            return -1;
        Index = Next;
    }
    // A bookmark missing between two neighbours sends the walk back and forth until the limit. The
    // bisection then settles it, and the comparison after it tells a hit from a mere insertion
    // place.
    const int Found = LowerBound(DataSet, Bookmark);
    if (Found < Count() && DataSet->CompareBookmarks(FList[std::size_t(Found)], Bookmark) == 0)
        return Found;
    return -1;
}

// The position comes from the bisection alone. A bookmark equal to one already there goes in front
// of it; duplicates are not refused.
int TSLBookmarkListVo::InsertInOrder(TDataSet* DataSet, const TBookmark& Bookmark, int Hint)
{
    Q_UNUSED(Hint);
    const int Index = LowerBound(DataSet, Bookmark);
    FList.insert(FList.begin() + Index, Bookmark);
    return Index;
}

// =================================================================================================
// TDBSumListProducer: activation and hooks
// =================================================================================================

class TDBSumListProducer::TViewReceiver : public IMTEventReceiverVo
{
public:
    explicit TViewReceiver(TDBSumListProducer* Producer) : FProducer(Producer) { }
    void MTViewDataEvent(int, TMTViewEventTypeVo Event, int) override
    {
        // Other view events are ignored; this one leads to a check that recalculates only if the
        // visible records seem to have changed.
        if (Event == mtViewDataChangedVo)
            FProducer->ViewDataChanged();
    }

private:
    TDBSumListProducer* FProducer;
};

TDBSumListProducer::TDBSumListProducer(QObject* AOwner)
    : TPersistent(AOwner), FSumCollection(new TDBSumCollection(this))
{
    DBSumLstEnumNamesRegistered();
}

TDBSumListProducer::~TDBSumListProducer()
{
    // The hooks and the view receiver hold this producer's pointer and must not outlive it.
    UnhookEvents();
}

void TDBSumListProducer::Activate(bool ARecalcAll)
{
    FActive = true;
    // Hooked before the recalculation, so a change made from then on reaches the producer.
    SetDataSetEvents();
    if (ARecalcAll)
        RecalcAll();
}

// Besides unhooking, forgets the pending edit and delete. If the producer is activated again
// during an edit, the post finds nothing remembered and recalculates.
void TDBSumListProducer::Deactivate(bool AClearSumValues)
{
    FActive = false;
    ReturnEvents();
    FMasterDataset = nullptr;
    FVirtualRecList.Clear();
    FPendingEdit = peNone;
    FDeletePending = false;
    if (AClearSumValues) {
        ClearSumValues();
        DoSumListChanged();
    }
}

void TDBSumListProducer::SetActive(bool Value)
{
    if (Value)
        Activate(true);
    else
        Deactivate(true);
}

void TDBSumListProducer::SetDataSet(TDataSet* Value)
{
    if (FDataSet == Value)
        return;
    if (FActive) {
        // The old dataset has to be unhooked while FDataSet still points to it, since UnhookEvents
        // consults FDataSet before it unregisters the receiver. Its sums are kept for the moment
        // because Activate recalculates them.
        Deactivate(false);
        FDataSet = Value;
        Activate(true);
    } else {
        FDataSet = Value;
        ClearSumValues();
        DoSumListChanged();
    }
}

void TDBSumListProducer::SetExternalRecalc(bool Value)
{
    if (FExternalRecalc == Value)
        return;
    FExternalRecalc = Value;
    RecalcAll();
}

void TDBSumListProducer::SetVirtualRecords(bool Value)
{
    if (FVirtualRecords == Value)
        return;
    FVirtualRecords = Value;
    // Switching off needs no recalculation: the sums do not depend on the bookmark list.
    if (Value)
        RecalcAll();
    else
        FVirtualRecList.Clear();
}

void TDBSumListProducer::SumCollectionChanged()
{
    if (FActive)
        RecalcAll();
}

bool TDBSumListProducer::CanHookEvents() const
{
    const TDataSet* Data = FDataSet.data();
    // A dataset that is still loading is not hooked, and one being designed only if
    // FDesignTimeWork asks for it.
    if (!Data || Data->ComponentState().Contains(csLoading))
        return false;
    return FDesignTimeWork || !Data->ComponentState().Contains(csDesigning);
}

void TDBSumListProducer::SetDataSetEvents()
{
    // Removing old hooks first makes repeated activation harmless: no event is handled twice.
    UnhookEvents();
    TDataSet* Data = FDataSet.data();
    if (!Data || !CanHookEvents())
        return;
    using THook = TDataSetEventHookVo;
    auto Hook = [this](TDataSet* Target, THook::TEventSlot Slot, void (TDBSumListProducer::*Method)(TDataSet*),
                       THook::TOrder Order) {
        FHooks.emplace_back(
            Target, Slot, [this, Method](TDataSet* Sender) { (this->*Method)(Sender); }, Order);
    };
    // The application's handler runs last for these…
    Hook(Data, &TDataSet::AfterCancel, &TDBSumListProducer::DataSetAfterCancel, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterClose, &TDBSumListProducer::DataSetAfterClose, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterEdit, &TDBSumListProducer::DataSetAfterEdit, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterInsert, &TDBSumListProducer::DataSetAfterInsert, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterOpen, &TDBSumListProducer::DataSetAfterOpen, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterPost, &TDBSumListProducer::DataSetAfterPost, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterDelete, &TDBSumListProducer::DataSetAfterDelete, THook::hoBeforeOwnHandler);
    Hook(Data, &TDataSet::AfterRefresh, &TDBSumListProducer::DataSetAfterRefresh, THook::hoBeforeOwnHandler);
    // …and first for these.
    Hook(Data, &TDataSet::AfterScroll, &TDBSumListProducer::DataSetAfterScroll, THook::hoAfterOwnHandler);
    Hook(Data, &TDataSet::BeforeDelete, &TDBSumListProducer::DataSetBeforeDelete, THook::hoAfterOwnHandler);
    // The master is found through a property by name, so dataset classes with a MasterSource take
    // part without being known here. A class without it, or a source without a dataset, gets no
    // master hook.
    const int MasterIndex = Data->metaObject()->indexOfProperty("MasterSource");
    if (MasterIndex >= 0) {
        auto* Source = qobject_cast<TDataSource*>(
            Data->metaObject()->property(MasterIndex).read(Data).value<QObject*>());
        FMasterDataset = Source ? Source->DataSet() : nullptr;
        if (FMasterDataset)
            Hook(FMasterDataset.data(), &TDataSet::AfterScroll, &TDBSumListProducer::MasterDataSetAfterScroll,
                 THook::hoAfterOwnHandler);
    }
    // A memory table also reports view changes that raise no per-record event. For other datasets
    // FReceiverTable stays null, which later code uses as the sign that there is no such table.
    if (IMemTableVo* MemTable = dynamic_cast<IMemTableVo*>(Data)) {
        FViewReceiver = std::make_unique<TViewReceiver>(this);
        FReceiverTable = MemTable;
        MemTable->RegisterEventReceiver(FViewReceiver.get());
    }
    FEventsOverloaded = true;
}

void TDBSumListProducer::ReturnEvents()
{
    UnhookEvents();
}

void TDBSumListProducer::UnhookEvents()
{
    FHooks.clear();
    // The table is called only while its dataset exists and is not being destroyed; otherwise the
    // receiver is just released.
    if (FViewReceiver && FDataSet && !FDataSet->ComponentState().Contains(csDestroying))
        FReceiverTable->UnregisterEventReceiver(FViewReceiver.get());
    FViewReceiver.reset();
    FReceiverTable = nullptr;
    FEventsOverloaded = false;
}

void TDBSumListProducer::VerifyHooks()
{
    for (TDataSetEventHookVo& Hook : FHooks)
        Hook.Verify();
}

void TDBSumListProducer::DoSumListChanged()
{
    if (SumListChanged)
        SumListChanged(this);
}

// =================================================================================================
// Incremental updates
// =================================================================================================

int TDBSumListProducer::CurrentKnownCount() const
{
    TDataSet* Data = FDataSet.data();
    // Answers -1 without a memory table or with an inactive dataset. Two such answers compare
    // equal, so the count tests then trigger nothing.
    return FReceiverTable && Data && Data->Active() ? Data->RecordCount() : -1;
}

// Answers a reference to the shared FAmounts, which the next call overwrites. A caller that needs
// two sets at once must keep one elsewhere, as the post handler does with FRemembered.
const TDBSumListProducer::TAmounts& TDBSumListProducer::CurrentAmounts()
{
    FAmounts.resize(std::size_t(FSumCollection->Count()));
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        TDBSum* Sum = FSumCollection->Items(i);
        // Items of one field read and round its value once: a sum or an average of a numeric
        // field counts exactly where a count of that field does.
        int Same = -1;
        // Looks for an earlier sum or average over the same field. A sum whose field has not been
        // looked up yet skips the search and reads for itself, so sharing starts once FField is
        // filled.
        for (int j = 0; j < i && Same < 0 && Sum->FField; ++j) {
            const TDBSum* Other = FSumCollection->Items(j);
            if (Other->GroupOperation() != goCount && Other->FField == Sum->FField
                && TDBSum::SummableField(Sum->FField))
                Same = j;
        }
        TDBSumRecordAmountVo& A = FAmounts[std::size_t(i)];
        if (Same < 0) {
            A = Sum->AmountOfCurrentRecord(FDataSet.data());
        } else {
            A = FAmounts[std::size_t(Same)];
            if (Sum->GroupOperation() == goCount)
                A = {Currency(), A.Counted || A.Overflow, false}; // a count never overflows
        }
    }
    return FAmounts;
}

// Stores in each sum what the record contributes before the change, for RememberedAmount to read
// at the post. The totals themselves are not touched, so a cancel has nothing to take back.
void TDBSumListProducer::RememberRecordStart(bool Inserting)
{
    FPendingEdit = Inserting ? peInsert : peEdit;
    // The post compares against this count to see whether the record stayed in the view.
    FEditKnownCount = CurrentKnownCount();
    if (Inserting)
        FAmounts.assign(std::size_t(FSumCollection->Count()), TDBSumRecordAmountVo());
    const TAmounts& Amounts = Inserting ? FAmounts : CurrentAmounts();
    for (int i = 0; i < FSumCollection->Count(); ++i) {
        TDBSum* Sum = FSumCollection->Items(i);
        const TDBSumRecordAmountVo& A = Amounts[std::size_t(i)];
        // A count keeps 1 or 0 here, the others the amount itself.
        Sum->FValue = Sum->GroupOperation() == goCount ? Currency(A.Counted ? 1 : 0)
                                                       : (A.Counted ? A.Amount : Currency());
        // The value as it was added (Null when it added nothing).
        Sum->FVarValue = A.Counted ? Variant(A.Amount) : Variant::Null();
    }
}

// The one step that posts and deletes share: each sum is changed and its average finished, then
// the known count is updated, the listeners are told, and an overflow is raised last.
void TDBSumListProducer::ApplyChange(const TAmounts& Before, const TAmounts& After)
{
    bool Overflow = false;
    // The collection may have changed since the amounts were taken; only indices present in all
    // three are used.
    const int Count = std::min({FSumCollection->Count(), int(Before.size()), int(After.size())});
    for (int i = 0; i < Count; ++i) {
        TDBSum* Sum = FSumCollection->Items(i);
        // Only an overflow that is new in this change raises; otherwise each later edit would
        // raise again for the same sum.
        const bool Was = Sum->FOverflowed;
        Sum->ChangeRecord(Before[std::size_t(i)], After[std::size_t(i)]);
        Sum->FinishAverage();
        Overflow = Overflow || (Sum->FOverflowed && !Was);
    }
    // Brought up to date here so that a following view event finds no difference and starts no
    // recalculation.
    FKnownCount = CurrentKnownCount();
    DoSumListChanged();
    // Thrown after the other sums are updated and announced, so one overflow does not leave the
    // rest out of date.
    if (Overflow)
        RaiseOverflow();
}

void TDBSumListProducer::DataSetAfterEdit(TDataSet*)
{
    if (!FActive)
        return;
    RememberRecordStart(false);
}

void TDBSumListProducer::DataSetAfterInsert(TDataSet*)
{
    if (!FActive)
        return;
    // Nothing of a new record is counted yet, whatever defaults it starts with.
    RememberRecordStart(true);
    // A new record that has a bookmark takes its place in the list at once. One without waits for
    // the post, where PlacePendingInsert adds it.
    if (FVirtualRecords && !FDataSet->IsSequenced()) {
        const TBookmark Mark = FDataSet->GetBookmark();
        if (Mark.isEmpty())
            FTryedInsert = true;
        else
            FVirtualRecList.InsertInOrder(FDataSet.data(), Mark, FOldRecNo);
    }
}

void TDBSumListProducer::DataSetAfterPost(TDataSet*)
{
    if (!FActive)
        return;
    // Cleared before any of the ways out, so no later post can use the same remembered amounts
    // again.
    const TPendingEdit Pending = FPendingEdit;
    FPendingEdit = peNone;
    if (FRecalcPending || Pending == peNone) {
        // Activated during the edit, or a recalculation waited for the post.
        RecalcAll();
        return;
    }
    // On a memory table a post whose record left the view (or never entered it, for a filter)
    // shows in the count of visible records; the cursor then stands on another record.
    const int Expected = Pending == peInsert ? FEditKnownCount + 1 : FEditKnownCount;
    // With 10 visible records an insert is expected to give 11. If there are still 10, the current
    // record is not the posted one, and its amounts would be added by mistake.
    if (FReceiverTable && CurrentKnownCount() != Expected) {
        RecalcAll();
        return;
    }
    // Collected in a buffer of its own, because CurrentAmounts fills FAmounts with the new values.
    FRemembered.resize(std::size_t(FSumCollection->Count()));
    for (int i = 0; i < FSumCollection->Count(); ++i)
        FRemembered[std::size_t(i)] = FSumCollection->Items(i)->RememberedAmount();
    PlacePendingInsert();
    ApplyChange(FRemembered, CurrentAmounts());
}

void TDBSumListProducer::PlacePendingInsert()
{
    if (!FTryedInsert)
        return;
    FTryedInsert = false;
    const TBookmark Mark = FDataSet->GetBookmark();
    // The new index becomes the hint for the next search.
    if (!Mark.isEmpty())
        FOldRecNo = FVirtualRecList.InsertInOrder(FDataSet.data(), Mark, FOldRecNo);
}

void TDBSumListProducer::DataSetAfterCancel(TDataSet*)
{
    FTryedInsert = false;
    FPendingEdit = peNone;
    // A recalculation that waited for the end of the edit is made up for here, as no post will
    // follow.
    if (FActive && FRecalcPending)
        RecalcAll();
}

void TDBSumListProducer::DataSetBeforeDelete(TDataSet*)
{
    if (!FActive)
        return;
    // Only remembered here: the delete may still fail.
    FDeleteAmounts = CurrentAmounts();
    FDeleteBookmark = FDataSet->GetBookmark();
    // The index is -1 when no bookmark list is kept for this dataset, and the handler after the
    // delete then leaves the list alone.
    FDeleteIndex = FVirtualRecords && !FDataSet->IsSequenced() ? FindVirtualRecordIndex(FDeleteBookmark) : -1;
    FDeletePending = true;
}

void TDBSumListProducer::DataSetAfterDelete(TDataSet*)
{
    // Without a handled BeforeDelete there are no amounts to take off.
    if (!FActive || !FDeletePending)
        return;
    FDeletePending = false;
    // Found before the delete: a deleted record's bookmark compares with nothing any more.
    if (FDeleteIndex >= 0 && FDeleteIndex < FVirtualRecList.Count()
        && FVirtualRecList.Items(FDeleteIndex) == FDeleteBookmark)
        FVirtualRecList.Delete(FDeleteIndex);
    FDeleteIndex = -1;
    // Default amounts count for nothing, so the change below only subtracts.
    const TAmounts None(FDeleteAmounts.size());
    ApplyChange(FDeleteAmounts, None);
}

void TDBSumListProducer::DataSetAfterOpen(TDataSet*)
{
    if (!FActive)
        return;
    VerifyHooks();
    RecalcAll();
}

void TDBSumListProducer::DataSetAfterClose(TDataSet*)
{
    // The flags are cleared even while inactive: nothing begun on the closed data may be finished
    // on the next.
    FPendingEdit = peNone;
    FDeletePending = false;
    FRecalcPending = false;
    if (!FActive)
        return;
    ClearSumValues();
    FVirtualRecList.Clear();
    DoSumListChanged();
}

void TDBSumListProducer::DataSetAfterScroll(TDataSet* ADataSet)
{
    // FChanging keeps a scroll during a running change from starting another recalculation.
    if (!FActive || FChanging)
        return;
    VerifyHooks();
    if (FRecalcPending) {
        RecalcAll();
        return;
    }
    // The filter text matters only while filtering is on; editing the text of a filter that is
    // switched off changes no visible record.
    if (ADataSet->Filtered() != FFiltered || (ADataSet->Filtered() && ADataSet->Filter() != FFilter))
        RecalcAll();
}

void TDBSumListProducer::MasterDataSetAfterScroll(TDataSet*)
{
    // Another master record can bring a different set of detail records, so differences would not
    // do.
    if (FActive && !FChanging)
        RecalcAll();
}

void TDBSumListProducer::DataSetAfterRefresh(TDataSet*)
{
    // A refresh re-reads the records without any per-record event.
    if (FActive && !FChanging)
        RecalcAll();
}

void TDBSumListProducer::ViewDataChanged()
{
    // While an edit or delete is pending its own event settles the sums; recalculating here would
    // count the change twice.
    if (!FActive || FChanging || FPendingEdit != peNone || FDeletePending || !FDataSet)
        return;
    // A new order changes no sum; a change of the visible records does (extra filters, bulk
    // loads and clearing bypass the per-record events).
    const bool FilterChanged = FDataSet->Filtered() != FFiltered
                               || (FDataSet->Filtered() && FDataSet->Filter() != FFilter);
    // Sorting keeps both the filter and the count, so it passes without a recalculation.
    if (FilterChanged || CurrentKnownCount() != FKnownCount)
        RecalcAll();
}

// =================================================================================================
// Record numbers
// =================================================================================================

int TDBSumListProducer::FindVirtualRecordIndex(const TBookmark& Bookmark)
{
    // The last position serves as the hint, which keeps the search short when the cursor moves by
    // a few records.
    return FVirtualRecList.IndexOf(FDataSet.data(), Bookmark, FOldRecNo);
}

int TDBSumListProducer::RecNo()
{
    TDataSet* Data = FDataSet.data();
    if (!Data)
        return -1;
    // The dataset's own number is used unless a bookmark list is needed and in force.
    if (!FVirtualRecords || !FActive || Data->IsSequenced())
        return Data->RecNo();
    const int Index = FindVirtualRecordIndex(Data->GetBookmark());
    // FOldRecNo is a 0-based index, while the number answered is 1-based. A failed search leaves
    // the hint as it was and answers -1.
    if (Index >= 0)
        FOldRecNo = Index;
    return Index < 0 ? -1 : Index + 1;
}

void TDBSumListProducer::SetRecNo(int Value)
{
    TDataSet* Data = FDataSet.data();
    if (!Data)
        return;
    if (!FVirtualRecords || !FActive || Data->IsSequenced() || FVirtualRecList.Count() == 0) {
        Data->SetRecNo(Value);
        return;
    }
    // Out-of-range numbers go to the nearest end: with 10 entries, 0 becomes index 0 and 50
    // becomes index 9. The list is not empty here, as clamp requires.
    const int Index = std::clamp(Value, 1, FVirtualRecList.Count()) - 1;
    Data->GotoBookmark(FVirtualRecList.Items(Index));
    FOldRecNo = Index;
}

int TDBSumListProducer::RecordCount() const
{
    TDataSet* Data = FDataSet.data();
    if (!Data)
        return -1;
    // Counts the bookmarks, so the result agrees with the numbers RecNo gives out.
    if (FVirtualRecords && FActive && !Data->IsSequenced())
        return FVirtualRecList.Count();
    return Data->RecordCount();
}

bool TDBSumListProducer::IsSequenced() const
{
    TDataSet* Data = FDataSet.data();
    if (!Data)
        return false;
    // An active but empty dataset also passes: it has no records whose numbers could be missing.
    // FActive need not be asked, because Deactivate empties the list.
    return Data->IsSequenced() || (FVirtualRecords && FVirtualRecList.Count() > 0)
           || (Data->Active() && Data->IsEmpty());
}

bool TDBSumListProducer::BookmarkInVisibleView(const TBookmark& Bookmark) const
{
    TDataSet* Data = FDataSet.data();
    if (!Data || Bookmark.isEmpty())
        return false;
    // A memory table answers for its visible view; for other datasets a valid bookmark is enough.
    if (IMemTableVo* MemTable = dynamic_cast<IMemTableVo*>(Data))
        return MemTable->BookmarkInVisibleView(Bookmark);
    return Data->BookmarkValid(Bookmark);
}

void TDBSumListProducer::RaiseOverflow() const
{
    throw EOverflow(QStringLiteral("Floating point overflow"));
}

} // namespace vorlane
