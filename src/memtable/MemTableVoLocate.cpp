// TCustomMemTableVo: searching records (Locate, Lookup, through an index when one covers the key
// fields, else by comparing stored values or field texts) and aggregates over a range of rows.
#include "common/VorlaneVCLCore.h"
#include "memtable/MTIndexesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/db/DBConsts.h"

namespace vorlane {

namespace {

const char* const SFindRecordNotSupported = "FindRecord is not supported";

//! Key value number Index of KeyValues for Count key fields (a single key is not an array).
Variant KeyValueAt(const Variant& KeyValues, int Index, int Count)
{
    // A byte array counts as one value, not as a list of keys, so a binary key for a single field
    // comes back whole. Any other array falls through even for one field: the one-element array
    // [7] yields 7.
    if (Count == 1 && !(KeyValues.IsArray() && !KeyValues.IsBytes()))
        return KeyValues;
    // Too few elements is an error, while surplus ones are ignored. The array may start at any
    // bound: with bounds 1..3 and Count 2, Index 1 reads element 2.
    if (!KeyValues.IsArray() || KeyValues.IsBytes() || KeyValues.ArrayCount() < Count)
        throw EDatabaseError(QStringLiteral("Invalid number of key values"));
    return KeyValues.ArrayElement(KeyValues.ArrayLowBound() + Index);
}

bool IsIntegerKind(const Variant& V)
{
    switch (V.VarType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
    }
}

//! A stored value against a key: integers as integers, arrays element by element with equal
//! bounds, anything else by the variant relationship; an error means "not equal".
bool StoredValueEquals(const Variant& Stored, const Variant& Key)
{
    try {
        // The kinds may differ in width, so a varByte 5 equals a varInt64 5. If either side is
        // varUInt64 both are read unsigned, because a value above the signed 64-bit maximum has no
        // signed form.
        if (IsIntegerKind(Stored) && IsIntegerKind(Key))
            return Stored.VarType() == varUInt64 || Key.VarType() == varUInt64 ? Stored.AsUInt64() == Key.AsUInt64()
                                                                               : Stored.AsInt64() == Key.AsInt64();
        if (Stored.IsArray() || Key.IsArray()) {
            // Bounds are compared, not just lengths: an array over 0..1 never equals one over
            // 1..2, even with the same elements. Elements go through this same function, so nested
            // arrays and mixed integer widths follow the same rules.
            if (!Stored.IsArray() || !Key.IsArray() || Stored.ArrayLowBound() != Key.ArrayLowBound()
                || Stored.ArrayHighBound() != Key.ArrayHighBound())
                return false;
            for (int i = Stored.ArrayLowBound(); i <= Stored.ArrayHighBound(); ++i)
                if (!StoredValueEquals(Stored.ArrayElement(i), Key.ArrayElement(i)))
                    return false;
            return true;
        }
        return VarCompareValue(Stored, Key) == vrEqual;
    } catch (const Exception&) {
        // Swallowing the error lets a scan go on to the next row when one stored value cannot be
        // compared with the key.
        return false;
    }
}

bool RefObjectEquals(const Variant& Stored, const Variant& Key)
{
    // Compares the objects that the two variants yield, not the variants themselves. It serves the
    // ftUnknown fields, and a variant whose conversion throws simply does not match.
    try {
        return VariantToRefObjectVo(Stored) == VariantToRefObjectVo(Key);
    } catch (const Exception&) {
        return false;
    }
}

//! The key of an index over Count fields: a single value, or a zero-based array.
Variant IndexKey(const Variant& KeyValues, int Count)
{
    if (Count == 1)
        return KeyValueAt(KeyValues, 0, 1);
    // The caller's array is rebuilt rather than passed on, which drops its own low bound and any
    // surplus elements: bounds 1..3 with Count 2 become elements 0..1.
    QList<Variant> Elements;
    for (int i = 0; i < Count; ++i)
        Elements.append(KeyValueAt(KeyValues, i, Count));
    return VarArrayOf(Elements);
}

//! Makes a view row the instant-read row for its lifetime.
class TInstantReadScope
{
public:
    // If InstantReadEnter throws, the destructor does not run, so InstantReadLeave is called only
    // after an enter that succeeded.
    TInstantReadScope(TCustomMemTableVo* Table, int Row) : FTable(Table) { Table->InstantReadEnter(Row); }
    ~TInstantReadScope() { FTable->InstantReadLeave(); }
    // A copy would call InstantReadLeave a second time for a single enter.
    TInstantReadScope(const TInstantReadScope&) = delete;
    TInstantReadScope& operator=(const TInstantReadScope&) = delete;

private:
    TCustomMemTableVo* FTable;
};

} // namespace

// ---- Record search ------------------------------------------------------------------------------

int TCustomMemTableVo::FindRec(const QString& KeyFields, const Variant& KeyValues, bool TryUseIndex, int StartRecIndex,
                               TLocateOptions Options)
{
    const QList<TField*> FieldList = GetFieldList(KeyFields);
    const std::vector<TField*> KeyFieldList(FieldList.begin(), FieldList.end());
    if (KeyFieldList.empty())
        return -1;
    // FieldNo must be at least 1 because the stored-value scan uses FieldNo - 1 as its column. One
    // field of another kind sends the whole search through the field objects instead.
    const bool AllData = std::all_of(KeyFieldList.begin(), KeyFieldList.end(),
                                     [](TField* F) { return F->FieldKind() == fkData && F->FieldNo() >= 1; });
    int Row = -1;
    // Partial and case-insensitive matching work on field texts, so any option rules out both the
    // index and the stored-value scan.
    if (Options.IsEmpty() && AllData) {
        bool Used = false;
        if (TryUseIndex)
            Row = FindRecByIndex(KeyFieldList, KeyValues, StartRecIndex, Used);
        // Used, not Row, decides whether to scan. An index that was consulted and found nothing
        // has given the final answer, and scanning again would only repeat the work.
        if (!Used)
            Row = FindRecByValues(KeyFieldList, KeyValues, StartRecIndex);
    } else {
        Row = FindRecByFields(KeyFieldList, KeyValues, StartRecIndex, Options);
    }
    // Not among the rows read so far: read on, one record at a time, testing each new one.
    bool Fetched = false;
    while (Row < 0 && CanFetchMore()) {
        if (FetchForNavigation(false) == 0)
            break;
        Fetched = true;
        TRecordsListVo* List = MemTableData()->RecordsList();
        // The fetched record is taken from the end of the record list, but its place in the view
        // can be elsewhere, so its row is looked up and checked against StartRecIndex. A record
        // that is not in the view gives -1.
        const int NewRow = List->Count() > 0 ? FRecordsView->IndexOfRec(List->Rec(List->Count() - 1)) : -1;
        if (NewRow >= StartRecIndex && RowMatchesFields(NewRow, KeyFieldList, KeyValues, Options))
            Row = NewRow;
    }
    // Fetching may have changed the view under the current row, so a failed search puts the
    // dataset back in step without moving it. On a hit the caller gets the row and positions
    // itself if it needs to.
    if (Fetched && Row < 0 && State() == dsBrowse)
        ResyncKeepingPosition();
    return Row;
}

// Returns the lowest visible matching row from StartRecIndex on. Used stays false when the index
// could not answer, which tells FindRec to scan; with Used true, -1 means that no such row exists.
int TCustomMemTableVo::FindRecByIndex(const std::vector<TField*>& Fields, const Variant& KeyValues, int StartRecIndex,
                                      bool& Used)
{
    Used = false;
    auto* Indexes = dynamic_cast<TMTIndexesVo*>(MemTableData()->RecordsList()->Indexes());
    if (!Indexes)
        return -1;
    QStringList Names;
    for (TField* Field : Fields)
        Names.append(Field->FieldName());
    TMTIndexVo* Index = Indexes->GetIndexForFields(Names.join(QLatin1Char(';')));
    // An index that is not maintained cannot be relied on to reflect the current records, so the
    // scan takes over.
    if (!Index || !Index->IsMaintained())
        return -1;
    std::vector<TMemoryRecordVo*> Matches;
    try {
        Index->FillMatchedRecsList(IndexKey(KeyValues, int(Fields.size())), Matches);
    } catch (const EDatabaseError&) {
        // A wrong number of key values, thrown by KeyValueAt, must reach the caller. This handler
        // has to stay ahead of the general one, which would turn the error into a scan.
        throw;
    } catch (const Exception&) {
        // Keys that do not compare with the index: the plain scan decides.
        return -1;
    }
    Used = true;
    // Several records can share the key (or some can be hidden): the first visible row wins.
    int Best = -1;
    // Matches come in index order, not view order, so all are examined. Rows 7, -1 (hidden) and 3
    // give 3 when the start is 0, and 7 when the start is 4.
    for (TMemoryRecordVo* MemRec : Matches) {
        const int Row = FRecordsView->IndexOfRec(MemRec);
        if (Row >= StartRecIndex && (Best < 0 || Row < Best))
            Best = Row;
    }
    return Best;
}

// Compares the records' stored values directly, without entering instant read for each row.
// FindRec calls it only when every key field is a data field and no option is set.
int TCustomMemTableVo::FindRecByValues(const std::vector<TField*>& Fields, const Variant& KeyValues, int StartRecIndex)
{
    const int KeyCount = int(Fields.size());
    std::vector<int> Columns;
    std::vector<Variant> Keys;
    std::vector<bool> RefObject;
    // Columns, keys and the kind of comparison are worked out once, before the loop over the rows.
    // A wrong number of keys therefore throws even when the view has no rows.
    for (int i = 0; i < KeyCount; ++i) {
        Columns.push_back(Fields[std::size_t(i)]->FieldNo() - 1);
        Keys.push_back(KeyValueAt(KeyValues, i, KeyCount));
        RefObject.push_back(Fields[std::size_t(i)]->DataType() == ftUnknown);
    }
    const int Count = FRecordsView->Count();
    for (int Row = std::max(StartRecIndex, 0); Row < Count; ++Row) {
        const TRecDataValues& Data = FRecordsView->GetRec(Row)->Data();
        bool Match = true;
        for (int i = 0; i < KeyCount && Match; ++i) {
            const std::size_t Column = std::size_t(Columns[std::size_t(i)]);
            // A record may hold fewer values than the table has columns; the absent value is
            // compared as an unassigned variant. The reference keeps the temporary alive until the
            // end of the iteration.
            const Variant& Stored = Column < Data.size() ? Data[Column] : Variant();
            Match = RefObject[std::size_t(i)] ? RefObjectEquals(Stored, Keys[std::size_t(i)])
                                              : StoredValueEquals(Stored, Keys[std::size_t(i)]);
        }
        if (Match)
            return Row;
    }
    return -1;
}

int TCustomMemTableVo::FindRecByFields(const std::vector<TField*>& Fields, const Variant& KeyValues, int StartRecIndex,
                                       TLocateOptions Options)
{
    const int Count = FRecordsView->Count();
    for (int Row = std::max(StartRecIndex, 0); Row < Count; ++Row)
        if (RowMatchesFields(Row, Fields, KeyValues, Options))
            return Row;
    return -1;
}

// Tests one row through the field objects, so it also works for fields without a stored column.
// FindRec uses it for each newly fetched row, whichever search ran before.
bool TCustomMemTableVo::RowMatchesFields(int Row, const std::vector<TField*>& Fields, const Variant& KeyValues,
                                         TLocateOptions Options)
{
    // Must come before the scope, which would otherwise make a nonexistent row the instant-read
    // row.
    if (Row < 0)
        return false;
    TInstantReadScope Scope(this, Row);
    const int KeyCount = int(Fields.size());
    const bool Partial = Options.Contains(loPartialKey);
    const bool CaseIns = Options.Contains(loCaseInsensitive);
    for (int i = 0; i < KeyCount; ++i) {
        TField* Field = Fields[std::size_t(i)];
        const Variant Key = KeyValueAt(KeyValues, i, KeyCount);
        const Variant Value = Field->Value();
        // An empty key matches only an empty field. When both are empty this key field is settled
        // and the next one is tested.
        if (Key.IsNullOrEmpty() || Value.IsNullOrEmpty()) {
            if (Key.IsNullOrEmpty() != Value.IsNullOrEmpty())
                return false;
            continue;
        }
        // A partial key forces text comparison on every field type: key 12 matches an integer
        // field holding 1234, whose text is cut to "12". Case insensitivity alone leaves
        // non-string fields to the value comparison below.
        if (IsStringFieldType(Field->DataType()) || Partial) {
            QString KeyText;
            try {
                KeyText = VarToStr(Key);
            } catch (const Exception&) {
                return false;
            }
            QString Text = Field->AsString();
            // "Smith" is cut to "Smi" for the key "Smi". A text shorter than the key is left as it
            // is and so compares unequal.
            if (Partial)
                Text.truncate(KeyText.size());
            if (LocaleCompareStrVo(Text, KeyText, 0, CaseIns) != 0)
                return false;
        } else if (Field->DataType() == ftUnknown ? !RefObjectEquals(Value, Key) : !StoredValueEquals(Value, Key)) {
            return false;
        }
    }
    return true;
}

// The result is built before Scope is destroyed, so the fields are still read from the given row.
Variant TCustomMemTableVo::ReadFieldsAtRow(int Row, const QString& FieldNames)
{
    TInstantReadScope Scope(this, Row);
    return FieldValues(FieldNames);
}

bool TCustomMemTableVo::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    CheckBrowseMode();
    if (IsEmpty())
        return false;
    const int Row = FindRec(KeyFields, KeyValues, true, 0, Options);
    if (Row < 0)
        return false;
    // The scroll events fire only on a hit. FRecordPos changes after DoBeforeScroll, so an
    // exception from there leaves it as it was, and Resync must follow the change to load the
    // buffers around the new row.
    DoBeforeScroll();
    FRecordPos = Row;
    Resync({rmCenter});
    DoAfterScroll();
    return true;
}

// Sets no position of its own: the row found is read through instant read. An empty table and a
// failed search both return an unassigned variant.
Variant TCustomMemTableVo::Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields)
{
    CheckBrowseMode();
    if (IsEmpty())
        return Variant();
    // The list itself is not used. Resolving the names before the search means that a name
    // rejected here fails the call whether or not a row matches.
    GetFieldList(ResultFields);
    const int Row = FindRec(KeyFields, KeyValues, true, 0, {});
    if (Row < 0)
        return Variant();
    return ReadFieldsAtRow(Row, ResultFields);
}

Variant TCustomMemTableVo::MultiRowLookup(const QString& KeyFields, const Variant& KeyValues,
                                          const QString& ResultFields)
{
    CheckBrowseMode();
    if (IsEmpty())
        return Variant();
    GetFieldList(ResultFields);
    // Each search starts after the previous match.
    QList<Variant> Found;
    // Row + 1 is what makes the loop advance. With matches at rows 2 and 5 the searches start at
    // 0, 3 and 6, and the last one returns -1.
    for (int Row = FindRec(KeyFields, KeyValues, true, 0, {}); Row >= 0;
         Row = FindRec(KeyFields, KeyValues, true, Row + 1, {}))
        Found.append(ReadFieldsAtRow(Row, ResultFields));
    if (Found.isEmpty())
        return Variant();
    // A single match is returned as it is, not wrapped in an array, so callers must handle both
    // shapes.
    return Found.size() == 1 ? Found.front() : VarArrayOf(Found);
}

bool TCustomMemTableVo::FindRecord(bool Restart, bool GoForward)
{
    Q_UNUSED(Restart);
    Q_UNUSED(GoForward);
    // DatabaseError throws, so no value is returned.
    DatabaseError(QString::fromLatin1(SFindRecordNotSupported), this);
}

// ---- Range aggregates ---------------------------------------------------------------------------

namespace {

//! Value kinds that take part in sums, minimums and maximums.
bool IsAggregatableKind(const Variant& V)
{
    // Strings and booleans are among the kinds left out. They take no part in the arithmetic or
    // the ordering, though the caller has counted them by then.
    switch (V.VarType()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
    case varFMTBcd: return true;
    default: return false;
    }
}

bool Less(const Variant& A, const Variant& B)
{
    return VarCompareValue(A, B) == vrLessThan;
}

} // namespace

void TCustomMemTableVo::GetAggregatedValuesForRange(const TBookmark& FromBM, const TBookmark& ToBM,
                                                    const QString& FieldName, TAggrResultArrVo& ResultArr,
                                                    TAggrFunctionsVo AggrFuncs)
{
    // Each early return below leaves these defaults, so the caller gets a complete array even for
    // a closed table, an unusable bookmark or an unknown field.
    ResultArr = {Variant::Null(), Variant(0), Variant::Null(), Variant::Null(), Variant::Null()};
    if (!FActive)
        return;
    const int Count = FRecordsView->Count();
    // Record numbers start at 1 and view rows at 0. An empty bookmark leaves that end of the range
    // open, and one that resolves to no record number goes negative and ends the call below.
    int From = FromBM.isEmpty() ? 0 : BookmarkToRecNo(FromBM) - 1;
    int To = ToBM.isEmpty() ? Count - 1 : BookmarkToRecNo(ToBM) - 1;
    if (From < 0 || To < 0 || Count == 0)
        return;
    // The bookmarks may come in either order. Record numbers 5 and 3 become rows 4 and 2, then the
    // range 2..4.
    if (To < From)
        std::swap(From, To);
    // Without a field only a request for the count alone is answered, and it counts rows whatever
    // they hold: 2..4 gives 3. Any other set of functions keeps the defaults.
    if (FieldName.isEmpty()) {
        if (AggrFuncs == TAggrFunctionsVo{agfCountVo})
            ResultArr[agfCountVo] = Variant(To - From + 1);
        return;
    }
    const int Column = MemTableData()->DataStruct()->FieldIndex(FieldName);
    if (Column < 0)
        return;
    // An average needs both the sum and the count, so they are gathered for it even when not
    // requested; only requested results are written at the end.
    const bool WantSum = AggrFuncs.Contains(agfSumVo) || AggrFuncs.Contains(agfAvg);
    const bool WantCount = AggrFuncs.Contains(agfCountVo) || AggrFuncs.Contains(agfAvg);
    Variant Sum = Variant::Null();
    Variant Min = Variant::Null();
    Variant Max = Variant::Null();
    int Counted = 0;
    for (int Row = From; Row <= To; ++Row) {
        const TRecDataValues& Data = FRecordsView->GetRec(Row)->Data();
        if (std::size_t(Column) >= Data.size())
            continue;
        const Variant& Value = Data[std::size_t(Column)];
        // Empty values count for nothing: 2, null, 4 gives a count of 2 and a sum of 6.
        if (Value.IsNullOrEmpty())
            continue;
        if (WantCount)
            ++Counted;
        if (!IsAggregatableKind(Value))
            continue;
        // Dates take part in the minimum and maximum but are not added up. The first value seeds
        // the sum, because adding to a null variant would give null.
        if (WantSum && !Value.IsDate())
            Sum = Sum.IsNull() ? Value : Sum + Value;
        // Null stands for "nothing seen yet". The strict comparison keeps the first of several
        // equal values.
        if (AggrFuncs.Contains(agfMin) && (Min.IsNull() || Less(Value, Min)))
            Min = Value;
        if (AggrFuncs.Contains(agfMax) && (Max.IsNull() || Less(Max, Value)))
            Max = Value;
    }
    if (AggrFuncs.Contains(agfSumVo))
        ResultArr[agfSumVo] = Sum;
    if (AggrFuncs.Contains(agfCountVo))
        ResultArr[agfCountVo] = Variant(Counted);
    // With nothing summed the average stays null, and no division takes place.
    if (AggrFuncs.Contains(agfAvg) && !Sum.IsNull() && Counted > 0)
        ResultArr[agfAvg] = Sum / Variant(Counted);
    if (AggrFuncs.Contains(agfMin))
        ResultArr[agfMin] = Min;
    if (AggrFuncs.Contains(agfMax))
        ResultArr[agfMax] = Max;
}

} // namespace vorlane
