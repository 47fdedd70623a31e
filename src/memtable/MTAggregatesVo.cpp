// TMTAggregatesVo / TMTAggregateVo: putting aggregates in use, evaluating them over the view's
// accountable records, and the lazy recalculation after view changes.
#include "memtable/MTAggregatesVo.h"

#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataStoreVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

// The columns of the view's current store as expression fields (column i = field number i + 1).
class TViewStoreExprHostVo : public IDataSetExprHostVo
{
public:
    explicit TViewStoreExprHostVo(const TRecordsViewVo* View) : FView(View) { }

    std::optional<TFilterExprFieldInfo> FindExprField(const QString& Name) const override
    {
        // The list is asked for on each lookup and not kept, so names resolve against the store
        // the view has at that moment. Without a store no field is found.
        const TRecordsListVo* List = FView->RecordsList();
        const int Index = List ? List->DataStruct()->FieldIndex(Name) : -1;
        if (Index < 0)
            return std::nullopt;
        return TFilterExprFieldInfo{Index + 1, List->DataStruct()->DataFields(Index)->DataType()};
    }
    TFilterOptions ExprFilterOptions() const override { return TFilterOptions(); }
    Variant ExprCurrentFieldValue(int, const QString&) const override { return Variant::Null(); }

private:
    const TRecordsViewVo* FView;
};

} // namespace

// --- TMTAggregateVo ------------------------------------------------------------------------------

TMTAggregateVo::TMTAggregateVo(TCollection* Collection) : TCollectionItem(Collection) { }

TMTAggregateVo::~TMTAggregateVo() = default;

TMTAggregatesVo* TMTAggregateVo::Aggregates() const
{
    return qobject_cast<TMTAggregatesVo*>(Collection());
}

TDataSet* TMTAggregateVo::DataSet() const
{
    const TMTAggregatesVo* Owner = Aggregates();
    return Owner ? Owner->DataSet() : nullptr;
}

void TMTAggregateVo::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    // The flag is set before Reset because Reset reads it. If parsing or evaluating throws, the
    // second Reset sees an inactive aggregate and returns before parsing, which leaves the value
    // Null and the aggregate out of use.
    try {
        Reset();
        Recalc();
    } catch (...) {
        FActive = false;
        Reset();
        throw;
    }
}

void TMTAggregateVo::SetExpression(const QString& Value)
{
    if (Value == FExpression)
        return;
    // The new text stays even when parsing it throws; the aggregate is then out of use, as Reset
    // clears its state before it parses. While inactive, the text is just stored.
    FExpression = Value;
    Reset();
    Recalc();
}

void TMTAggregateVo::Reset()
{
    // Everything is cleared before the conditions are tested, so each early return and each parse
    // error leaves the aggregate out of use with the value Null. Nothing is evaluated here: the
    // obsolete mark leaves that to Recalc or to the next read.
    FAggrExpr.reset();
    FInUse = false;
    FDataType = ftUnknown;
    FValue = Variant::Null();
    FObsolete = true;
    const TMTAggregatesVo* Owner = Aggregates();
    const TDataSet* Data = DataSet();
    // A view without a dataset counts as open.
    const bool Open = !Data || Data->Active();
    if (!Owner || !Open || !FActive || FExpression.trimmed().isEmpty() || !Owner->Active())
        return;
    // Field names resolve against the dataset when there is one, else against the columns of the
    // view's store.
    auto Expr = Data ? std::make_unique<TDataSetExprParserVo>(DataSet(), dsptAggregateVo)
                     : std::make_unique<TDataSetExprParserVo>(Owner->StoreExprHost(), dsptAggregateVo);
    Expr->ParseExpression(FExpression);
    // The parser is kept only after a successful parse, so FInUse being true implies that
    // FAggrExpr is set. Calculate relies on this.
    FAggrExpr = std::move(Expr);
    FInUse = true;
    FDataType = ftFloat;
}

bool TMTAggregateVo::CanCalc() const
{
    const TMTAggregatesVo* Owner = Aggregates();
    return FInUse && Owner && Owner->CanCalc();
}

Variant TMTAggregateVo::Calculate() const
{
    // Call only after CanCalc has answered true: neither the collection nor the parsed expression
    // is tested for null here.
    const TRecordsViewVo* View = Aggregates()->View();
    return FAggrExpr->CalcAggregateValue(View->AccountableItemsCount(), [View](int Index) -> const TMemoryRecordVo* {
        return View->GetAccountableRecord(Index);
    });
}

void TMTAggregateVo::Recalc()
{
    FValue = CanCalc() ? Calculate() : Variant::Null();
    FObsolete = false;
}

Variant TMTAggregateVo::Value() const
{
    // This Null is not stored and the obsolete mark is left alone, so a value marked obsolete
    // during an update is still computed on the first read after it.
    if (!CanCalc())
        return Variant::Null();
    if (FObsolete) {
        FValue = Calculate();
        FObsolete = false;
    }
    return FValue;
}

void TMTAggregateVo::Assign(const TPersistent* Source)
{
    if (const auto* Other = qobject_cast<const TMTAggregateVo*>(Source)) {
        FActive = Other->FActive;
        FExpression = Other->FExpression;
        FField = Other->FField;
        // Reset parses the copied expression but does not evaluate it; the value is computed on
        // the first read.
        Reset();
        return;
    }
    if (const auto* Field = qobject_cast<const TAggregateField*>(Source)) {
        AssignFromField(const_cast<TAggregateField*>(Field));
        return;
    }
    TCollectionItem::Assign(Source);
}

void TMTAggregateVo::AssignFromField(TAggregateField* Field)
{
    FField = Field;
    FActive = Field->Active();
    FExpression = Field->Expression();
    Reset();
}

QString TMTAggregateVo::DisplayName() const
{
    return FExpression.isEmpty() ? TCollectionItem::DisplayName() : FExpression;
}

// --- TMTAggregatesVo -----------------------------------------------------------------------------

TMTAggregatesVo::TMTAggregatesVo(TRecordsViewVo* Owner)
    : TCollection(TCollectionItemClass::Of<TMTAggregateVo>(), nullptr),
      FOwner(Owner),
      FStoreHost(std::make_unique<TViewStoreExprHostVo>(Owner))
{
}

TMTAggregatesVo::~TMTAggregatesVo() = default;

TDataSet* TMTAggregatesVo::DataSet() const
{
    return FOwner ? FOwner->DataSet() : nullptr;
}

bool TMTAggregatesVo::CanCalc() const
{
    const TDataSet* Data = DataSet();
    if (Data && (!Data->Active() || Data->ComponentState().Contains(csLoading)))
        return false;
    // Between BeginUpdate and EndUpdate values read as Null, so no expression runs over a
    // half-built collection.
    return UpdateCount() == 0;
}

void TMTAggregatesVo::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    // Stored before Reset, since each aggregate asks its collection's Active flag when deciding
    // whether to parse.
    FActive = Value;
    Reset();
    Recalc();
}

void TMTAggregatesVo::Recalc()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->Recalc();
}

void TMTAggregatesVo::MarkObsolete()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->MarkObsolete();
}

void TMTAggregatesVo::Reset()
{
    // With a dataset the items are cleared and added anew from its aggregate fields, so don't keep
    // a pointer to an item across a Reset, nor across SetActive, which calls it.
    if (TDataSet* Data = DataSet()) {
        BeginUpdate();
        // Ends the update on an exception too: AssignFromField parses the expression and may
        // throw, and an update left open would keep all values Null.
        const auto Finish = MakeScopeExit([&] { EndUpdate(); });
        Clear();
        for (TField* Field : *Data->Fields())
            if (auto* Aggregate = qobject_cast<TAggregateField*>(Field))
                Add()->AssignFromField(Aggregate);
    }
    // Without a dataset the existing items are kept, and this loop is what parses their
    // expressions.
    for (int i = 0; i < Count(); ++i)
        Items(i)->Reset();
}

TMTAggregateVo* TMTAggregatesVo::AggregateForField(const TField* Field) const
{
    // Compares field pointers, not names; the first match wins.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Field() == Field)
            return Items(i);
    return nullptr;
}

} // namespace vorlane
