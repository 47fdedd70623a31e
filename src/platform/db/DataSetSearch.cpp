// TDataSet: searching (Locate, Lookup, the Find family), the record filter hook and the
// calculated/lookup field pass. The generic Locate and Lookup scan the dataset with controls
// disabled and put the cursor back; datasets with indexes or instant reads override them.
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/db/RecordBuffer.h"

namespace vorlane {

namespace {

//! Key value number Index of KeyValues for Count key fields (a single key is not an array).
Variant KeyValueAt(const Variant& KeyValues, int Index, int Count)
{
    // A byte array counts as one value here, not as a list of keys. An ordinary array is unpacked
    // below even when there is just one key field.
    if (Count == 1 && !(KeyValues.IsArray() && !KeyValues.IsBytes()))
        return KeyValues;
    // Too few values raise; surplus elements are ignored.
    if (!KeyValues.IsArray() || KeyValues.ArrayCount() < Count)
        throw EDatabaseError(QStringLiteral("Invalid number of key values"));
    // Counted from the array's own lower bound: with a bound of 1, Index 0 reads element 1.
    return KeyValues.ArrayElement(KeyValues.ArrayLowBound() + Index);
}

// A null or empty key matches only a null field, and a null field matches no other key. Case
// sensitivity matters only in the text comparison.
bool FieldMatches(TField* Field, const Variant& Key, TLocateOptions Options)
{
    if (Key.IsNullOrEmpty())
        return Field->IsNull();
    if (Field->IsNull())
        return false;
    // A partial key forces text comparison for other types as well, so key 12 matches a numeric
    // field whose text is 1234: the text is cut to the key's two characters first.
    const bool textCompare = IsStringFieldType(Field->DataType()) || Options.Contains(loPartialKey);
    if (textCompare) {
        const QString key = VarToStr(Key);
        QString text = Field->AsString();
        if (Options.Contains(loPartialKey))
            text.truncate(key.size());
        const Qt::CaseSensitivity cs = Options.Contains(loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return text.compare(key, cs) == 0;
    }
    try {
        return VarCompareValue(Field->Value(), Key) == vrEqual;
    } catch (const Exception&) {
        // Values that cannot be compared count as different, so one odd record does not stop the
        // scan.
        return false;
    }
}

// All key fields must match; the first mismatch ends the comparison.
bool RecordMatches(const QList<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options)
{
    for (int i = 0; i < Fields.size(); ++i)
        if (!FieldMatches(Fields[i], KeyValueAt(KeyValues, i, int(Fields.size())), Options))
            return false;
    return true;
}

//! Disables controls for its lifetime.
class TControlsDisabler
{
public:
    explicit TControlsDisabler(TDataSet* DataSet) : FDataSet(DataSet) { FDataSet->DisableControls(); }
    // Runs on early returns and exceptions too, so each DisableControls gets its EnableControls.
    ~TControlsDisabler() { FDataSet->EnableControls(); }
    // A copy would enable the controls a second time, so copying is ruled out.
    TControlsDisabler(const TControlsDisabler&) = delete;
    TControlsDisabler& operator=(const TControlsDisabler&) = delete;

private:
    TDataSet* FDataSet;
};

} // namespace

// A match leaves the cursor on the found record; otherwise the old record is made active again.
// Pending edits are posted or cancelled before the scan.
bool TDataSet::Locate(const QString& KeyFields, const Variant& KeyValues, TLocateOptions Options)
{
    CheckBrowseMode();
    if (IsEmpty())
        return false;
    const QList<TField*> fields = GetFieldList(KeyFields);
    // Must be taken before First() moves away from the active record.
    const TBookmark saved = GetBookmark();
    // Declared before the scan and destroyed after the cursor is put back, so controls stay
    // disabled through the whole search.
    TControlsDisabler disabler(this);
    for (First(); !Eof(); Next())
        if (RecordMatches(fields, KeyValues, Options))
            return true;
    if (!saved.isEmpty())
        GotoBookmark(saved);
    return false;
}

// Returns an empty Variant when nothing matches. Unlike Locate, it goes back to the saved record
// after a hit as well.
Variant TDataSet::Lookup(const QString& KeyFields, const Variant& KeyValues, const QString& ResultFields)
{
    CheckBrowseMode();
    if (IsEmpty())
        return Variant();
    const QList<TField*> fields = GetFieldList(KeyFields);
    GetFieldList(ResultFields); // unknown result fields raise before the scan
    const TBookmark saved = GetBookmark();
    Variant result;
    TControlsDisabler disabler(this);
    for (First(); !Eof(); Next())
        if (RecordMatches(fields, KeyValues, {})) {
            // Read while the matching record is still active; going back to the bookmark replaces
            // it.
            result = FieldValues(ResultFields);
            break;
        }
    if (!saved.isEmpty())
        GotoBookmark(saved);
    return result;
}

// Reports that nothing was found and leaves the cursor alone.
bool TDataSet::FindRecord(bool Restart, bool GoForward)
{
    Q_UNUSED(Restart);
    Q_UNUSED(GoForward);
    return false;
}

// Keeps the outcome in FFound for the four Find methods, which differ only in starting point and
// direction: FindLast restarts and goes backward, FindNext continues forward.
bool TDataSet::FindFrom(bool Restart, bool GoForward)
{
    FFound = FindRecord(Restart, GoForward);
    return FFound;
}

bool TDataSet::FindFirst()
{
    return FindFrom(true, true);
}

bool TDataSet::FindLast()
{
    return FindFrom(true, false);
}

bool TDataSet::FindNext()
{
    return FindFrom(false, true);
}

bool TDataSet::FindPrior()
{
    return FindFrom(false, false);
}

// ---- Filter hooks -----------------------------------------------------------------------------

void TDataSet::SetFilterText(const QString& Value)
{
    FFilterText = Value;
}

// Only the flag is stored; the window is not read again here.
void TDataSet::SetFiltered(bool Value)
{
    FFiltered = Value;
}

void TDataSet::SetFilterOptions(TFilterOptions Value)
{
    FFilterOptions = Value;
}

void TDataSet::SetOnFilterRecord(const TFilterRecordEvent& Value)
{
    OnFilterRecord = Value;
}

// Decides whether the record in Buffer passes the filter. Without a handler every record does, and
// a handler that leaves its argument alone accepts too.
bool TDataSet::FilterAccepts(TRecordBuffer* Buffer)
{
    if (!OnFilterRecord)
        return true;
    // Buffer and state are saved and restored on every exit, so an exception in the handler cannot
    // leave the dataset in filter state.
    TRecordBuffer* const savedBuffer = FFilterBuffer;
    const TDataSetState saved = SetTempState(dsFilter);
    FFilterBuffer = Buffer;
    const auto Restore = MakeScopeExit([&] {
        FFilterBuffer = savedBuffer;
        RestoreState(saved);
    });
    bool accept = true;
    // Calculated values are filled in before the handler runs, so the filter can test them.
    GetCalcFields(Buffer);
    OnFilterRecord(this, accept);
    return accept;
}

// ---- Calculated and lookup fields ---------------------------------------------------------------

void TDataSet::ClearCalcFields(TRecordBuffer* Buffer)
{
    // Also sizes the array to the current number of calculated fields.
    Buffer->CalcValues.assign(size_t(FCalcFieldsCount), Variant::Null());
}

void TDataSet::CalculateFields(TRecordBuffer* Buffer)
{
    FCalcBuffer = Buffer;
    // In dsInternalCalc state the existing values are kept and lookups are skipped. Otherwise
    // lookups are resolved before the calculation event, so its handler can use their results.
    if (FState != dsInternalCalc) {
        ClearCalcFields(Buffer);
        for (TField* field : *FFields)
            if (field->FieldKind() == fkLookup)
                field->CalcLookupValue();
    }
    DoOnCalcFields();
}

// Wraps CalculateFields in a temporary state. The previous calculation buffer comes back even
// after an exception, which keeps nested calls, such as one from FilterAccepts, from disturbing
// the outer one.
void TDataSet::GetCalcFields(TRecordBuffer* Buffer)
{
    if (FCalcFieldsCount == 0 || !Buffer)
        return;
    TRecordBuffer* const savedBuffer = FCalcBuffer;
    const TDataSetState saved = SetTempState(dsCalcFields);
    const auto Restore = MakeScopeExit([&] {
        FCalcBuffer = savedBuffer;
        RestoreState(saved);
    });
    CalculateFields(Buffer);
}

} // namespace vorlane
