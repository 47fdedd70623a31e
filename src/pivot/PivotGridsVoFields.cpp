// PivotGridsVo: pivot fields, their computed types, date parts, display texts, key states and
// key filters.
// Invariants: a field's key states are sorted by ComparePivotKeyValuesVo and hold each value
// once; the hidden count always equals the number of keys that are not visible; every change
// of a field's published state goes to its data source as a structure change.
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "common/LocaleSortKeysVo.h"
#include "memtable/MTFieldTypesVo.h"
#include "memtable/MemTableDataVo.h"
#include "pivot/PivotGridsVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// The three messages tell which walk met values that cannot be ordered: the binary search of a
// key, the sort of the distinct values, or a merge of two sorted lists.
const QString BinarySearchError = QStringLiteral("TPivotKeyValueStatesVo.BinarySearch() .. CompareResult = vrNotEqual");
const QString SortCompareError = QStringLiteral("Compare error in TPivotKeyValueStatesVo.UpdateData");
const QString MergeCompareError = QStringLiteral("TPivotKeyValueStatesVo.UpdateData .. CompareResult = vrNotEqual");

// Maps the relationship to -1, 0 or 1. Any other result, such as vrNotEqual for values without an
// order, is thrown, because neither a search nor a merge would know which way to go on.
int CheckedOrder(const Variant& A, const Variant& B, const QString& Message)
{
    switch (ComparePivotKeyValuesVo(A, B)) {
    case vrLessThan: return -1;
    case vrGreaterThan: return 1;
    case vrEqual: return 0;
    default: throw EInvalidOperation(Message);
    }
}

// Decides in SumFunction between summing and counting by default. ftBoolean is in the list, so a
// Boolean field is summed unless a function is set.
bool IsNumericFieldType(TFieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftBoolean:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle: return true;
    default: return false;
    }
}

// Only fields of these types get date part fields in AddAllPivotFields.
bool IsDateFieldType(TFieldType Type)
{
    return Type == ftDate || Type == ftDateTime || Type == ftTimeStamp;
}

//! Order of the distinct values: texts through locale sort keys (one collation per text, not
//! per comparison), everything else through the key comparison.
std::vector<quint32> SortedOrder(const std::vector<Variant>& Distinct)
{
    // Order holds positions in Distinct, not ranks: for c, a, b the result is 1, 2, 0, read as
    // "the smallest value is at position 1".
    std::vector<quint32> Order(Distinct.size());
    std::iota(Order.begin(), Order.end(), 0u);
    // Null counts as a text here, so one Null among the texts does not rule out the sort keys.
    const bool AllTexts = std::all_of(Distinct.begin(), Distinct.end(),
                                      [](const Variant& V) { return V.IsNullOrEmpty() || V.IsStr(); });
    // Up to 32 values are compared directly. Both ways must give the order of
    // ComparePivotKeyValuesVo, as UpdateData merges the result with that comparison and Search
    // relies on it later.
    if (AllTexts && Distinct.size() > 32) {
        TLocaleSortKeysVo Keys(false);
        Keys.Assign(int(Distinct.size()), [&Distinct](int Index, QString&) -> std::optional<QStringView> {
            const Variant& V = Distinct[std::size_t(Index)];
            if (V.IsNullOrEmpty())
                return std::nullopt;
            return V.StringView();
        });
        std::sort(Order.begin(), Order.end(), [&](quint32 A, quint32 B) {
            const int Result = Keys.Compare(int(A), int(B));
            if (Result != 0)
                return Result < 0;
            // Different texts may collate as equal. Comparing their characters then gives them a
            // fixed order, the same tie-break that ComparePivotKeyValuesVo uses; without it their
            // places would be arbitrary and a binary search could miss one of them.
            return Distinct[A].StringView().compare(Distinct[B].StringView()) < 0;
        });
        return Order;
    }
    std::sort(Order.begin(), Order.end(),
              [&](quint32 A, quint32 B) { return CheckedOrder(Distinct[A], Distinct[B], SortCompareError) < 0; });
    return Order;
}

//! A quoted literal of the date-time format language.
QString FormatLiteral(const QString& Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

//! Week formats name the ISO week and the ISO year it belongs to (2020-01-01 is in 2020/01 even
//! though its week starts on 2019-12-30).
QString IsoWeekFormat(QString Format, TDateTime Value)
{
    // The year has to come from the week calculation and not from the date: 2021-01-01 lies in
    // week 53 of 2020, so "YYYY/WW" has to show 2020/53.
    int IsoYear = 0;
    const int Week = WeekOfTheYear(Value, IsoYear);
    static const QRegularExpression WeekToken(QStringLiteral("ww"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression LongYear(QStringLiteral("yyyy"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ShortYear(QStringLiteral("yy"), QRegularExpression::CaseInsensitiveOption);
    // The numbers go in as quoted literals, so FormatDateTime copies them instead of reading them
    // as format tokens. Week 1 is padded to 01.
    Format.replace(WeekToken, FormatLiteral(QStringLiteral("%1").arg(Week, 2, 10, QLatin1Char('0'))));
    // The four-letter year goes before the two-letter one, since "yy" would match twice inside
    // "yyyy". The digits put in contain no "y", so the next replacement leaves them alone.
    Format.replace(LongYear, FormatLiteral(QString::number(IsoYear)));
    Format.replace(ShortYear, FormatLiteral(QStringLiteral("%1").arg(IsoYear % 100, 2, 10, QLatin1Char('0'))));
    return Format;
}

// Rounds down to a whole unit, also for negative millisecond counts. C++ division rounds towards
// zero: with a unit of 1000, -1 gives quotient 0 and remainder -1, so the quotient is lowered to
// -1 and the result is -1000, not 0.
TDateTime TruncatedToUnit(TDateTime Value, qint64 UnitMs)
{
    const qint64 Ms = DateTimeToMilliseconds(Value);
    qint64 Units = Ms / UnitMs;
    if (Ms % UnitMs < 0)
        --Units;
    return MillisecondsToDateTime(Units * UnitMs);
}

// An empty result is how GetFilterExpressionAsStr recognizes the Null key, which it writes without
// quotes.
QString KeyFilterText(const Variant& Key)
{
    return Key.IsNullOrEmpty() ? QString() : VarToStr(Key);
}

} // namespace

// ---- TPivotFieldDataTypeDefVo --------------------------------------------------------------------

TPivotFieldDataTypeDefVo::TPivotFieldDataTypeDefVo(TPivotFieldVo* Field) : FField(Field) { }

// Like the other two setters, reports only a real change, because each report reaches the field
// and from there makes the data source treat its structure as changed.
void TPivotFieldDataTypeDefVo::SetDataType(TFieldType Value)
{
    if (FDataType != Value) {
        FDataType = Value;
        Changed();
    }
}

void TPivotFieldDataTypeDefVo::SetPrecision(int Value)
{
    if (FPrecision != Value) {
        FPrecision = Value;
        Changed();
    }
}

void TPivotFieldDataTypeDefVo::SetSize(int Value)
{
    if (FSize != Value) {
        FSize = Value;
        Changed();
    }
}

// Copies the three values directly, not through the setters, so that the field hears of one change
// instead of up to three. FField is not copied: the definition stays tied to its own field.
// Sources of another class go to the base class.
void TPivotFieldDataTypeDefVo::Assign(const TPersistent* Source)
{
    if (const auto* Def = qobject_cast<const TPivotFieldDataTypeDefVo*>(Source)) {
        FDataType = Def->FDataType;
        FPrecision = Def->FPrecision;
        FSize = Def->FSize;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TPivotFieldDataTypeDefVo::Changed()
{
    if (FField)
        FField->PropChanged();
}

// ---- Key states ------------------------------------------------------------------------------------

void TPivotKeyValueStateVo::SetVisible(bool Value)
{
    // This test keeps the owner's hidden count right. VisibleChanged adds or subtracts one per
    // call without looking at the key, so hiding a hidden key again must not reach it.
    if (FVisible == Value)
        return;
    FVisible = Value;
    if (FOwner)
        FOwner->VisibleChanged(Value);
}

TPivotKeyValueStateVo* TPivotKeyValueStatesVo::GetItem(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FItems[std::size_t(Index)].get();
}

// Binary search, valid only while the items are sorted by ComparePivotKeyValuesVo. Without a match
// the result is the position where the key belongs: for 25 in 10, 20, 30 the middle 20 is too
// small, then 30 is too large, and 2 is returned with Found false.
int TPivotKeyValueStatesVo::Search(const Variant& KeyValue, bool& Found) const
{
    int Low = 0;
    int High = Count() - 1;
    while (Low <= High) {
        const int Mid = (Low + High) / 2;
        const int Result = CheckedOrder(FItems[std::size_t(Mid)]->KeyValue(), KeyValue, BinarySearchError);
        if (Result == 0) {
            Found = true;
            return Mid;
        }
        if (Result < 0)
            Low = Mid + 1;
        else
            High = Mid - 1;
    }
    Found = false;
    return Low;
}

// Returns the state already there for a known value, so a value is never held twice. A new one is
// inserted at the position Search gives, which keeps the list sorted. The hidden count is not
// touched, so a new state has to start visible.
TPivotKeyValueStateVo* TPivotKeyValueStatesVo::Add(const Variant& KeyValue)
{
    bool Found = false;
    const int Index = Search(KeyValue, Found);
    if (Found)
        return FItems[std::size_t(Index)].get();
    ReserveOneMore(FItems);
    FItems.insert(FItems.begin() + Index, std::make_unique<TPivotKeyValueStateVo>(this, KeyValue));
    // The insertion moves the keys behind it by one, so row codes taken earlier no longer point at
    // the right keys. The generation number lets their holder notice this.
    ++FGeneration;
    return FItems[std::size_t(Index)].get();
}

// Returns nullptr for an unknown value. The list keeps ownership, and Clear, or an UpdateData
// without this value, destroys the state.
TPivotKeyValueStateVo* TPivotKeyValueStatesVo::GetItemByKeyValue(const Variant& KeyValue) const
{
    bool Found = false;
    const int Index = Search(KeyValue, Found);
    return Found ? FItems[std::size_t(Index)].get() : nullptr;
}

// The index holds only as long as the generation stays the same; -1 means the value is unknown.
int TPivotKeyValueStatesVo::IndexOfKeyValue(const Variant& KeyValue) const
{
    bool Found = false;
    const int Index = Search(KeyValue, Found);
    return Found ? Index : -1;
}

void TPivotKeyValueStatesVo::Clear()
{
    FItems.clear();
    // Destroyed states do not report to VisibleChanged, so the count is reset by hand.
    FHiddenCount = 0;
    ++FGeneration;
}

// Goes through SetVisible so that each hidden key takes itself off the hidden count. The keys keep
// their indexes, hence no new generation.
void TPivotKeyValueStatesVo::ShowAll()
{
    for (const auto& Item : FItems)
        Item->SetVisible(true);
}

// Expects one call per actual switch, made by SetVisible after its own comparison.
void TPivotKeyValueStatesVo::VisibleChanged(bool Visible)
{
    FHiddenCount += Visible ? -1 : 1;
}

// Walks both lists side by side and copies the flags where the keys match, so List has to be in
// key order as well. Keys found on one side only are passed over: with keys A, B, C and a list of
// B, D only B takes new flags, while A and C keep theirs.
void TPivotKeyValueStatesVo::UpdateStateFromSortedList(const std::vector<TPivotKeyStateDataVo>& List)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < FItems.size() && j < List.size()) {
        const int Result = CheckedOrder(FItems[i]->KeyValue(), List[j].KeyValue, MergeCompareError);
        if (Result == 0) {
            FItems[i]->SetExpanded(List[j].Expanded);
            FItems[i]->SetVisible(List[j].Visible);
            ++i;
            ++j;
        } else if (Result < 0) {
            ++i;
        } else {
            ++j;
        }
    }
}

// Replaces the keys by the distinct values of the rows and returns for each row the index of its
// key in the sorted list. Rows b, a, b are first coded 0, 1, 0 in order of appearance; after
// sorting, a has rank 0 and b rank 1, so the result is 1, 0, 1.
std::vector<quint32> TPivotKeyValueStatesVo::UpdateData(const std::vector<const Variant*>& Values)
{
    // Distinct values by hashing (Null and unassigned are one key), then sorted once.
    std::vector<quint32> Codes(Values.size());
    std::vector<Variant> Distinct;
    QHash<Variant, quint32> IndexOfValue;
    const Variant* Previous = nullptr;
    for (std::size_t r = 0; r < Values.size(); ++r) {
        const Variant& V = *Values[r];
        // Runs of equal values are common in columns, and a row like the one before takes over its
        // code without hashing. Previous is unset for the first row, so r - 1 is never read there.
        if (Previous && (Previous == &V || *Previous == V || (Previous->IsNullOrEmpty() && V.IsNullOrEmpty()))) {
            Codes[r] = Codes[r - 1];
            continue;
        }
        Previous = &V;
        // Unassigned becomes Null before the lookup, so both find the same entry in the hash and
        // end as one key.
        const Variant Key = V.IsEmpty() ? Variant::Null() : V;
        auto It = IndexOfValue.constFind(Key);
        if (It == IndexOfValue.constEnd()) {
            It = IndexOfValue.insert(Key, quint32(Distinct.size()));
            Distinct.push_back(Key);
        }
        Codes[r] = It.value();
    }
    const std::vector<quint32> Order = SortedOrder(Distinct);
    // Rank is the inverse of Order: Order gives the value at a sorted position, Rank the sorted
    // position of a value, which is what the codes need.
    std::vector<quint32> Rank(Distinct.size());
    for (std::size_t Pos = 0; Pos < Order.size(); ++Pos)
        Rank[Order[Pos]] = quint32(Pos);

    // Merge with the keys there are: survivors keep their flags (and their objects).
    std::vector<std::unique_ptr<TPivotKeyValueStateVo>> Merged;
    Merged.reserve(Order.size());
    // Old only moves forward, which works because the old keys and the new order are sorted by the
    // same comparison. Old keys that are passed over no longer occur in the data and go away when
    // FItems is replaced.
    std::size_t Old = 0;
    for (const quint32 Index : Order) {
        const Variant& Key = Distinct[Index];
        int Result = 1;
        while (Old < FItems.size() && (Result = CheckedOrder(FItems[Old]->KeyValue(), Key, MergeCompareError)) < 0)
            ++Old;
        // The bound is tested again because the loop above also ends when the old keys run out,
        // and Result then says nothing about Key. A moved item leaves an empty pointer behind, so
        // Old must step past it at once.
        if (Old < FItems.size() && Result == 0)
            Merged.push_back(std::move(FItems[Old++]));
        else
            Merged.push_back(std::make_unique<TPivotKeyValueStateVo>(this, Key));
    }
    FItems = std::move(Merged);
    // Counted anew, since hidden keys that dropped out took no part in VisibleChanged.
    FHiddenCount = int(std::count_if(FItems.begin(), FItems.end(), [](const auto& S) { return !S->Visible(); }));
    ++FGeneration;
    for (quint32& Code : Codes)
        Code = Rank[Code];
    return Codes;
}

// ---- TPivotFieldVo ----------------------------------------------------------------------------------

TPivotFieldVo::TPivotFieldVo(TCollection* Collection)
    : TCollectionItem(Collection),
      FTypeDef(std::make_unique<TPivotFieldDataTypeDefVo>(this)),
      FKeyValueStates(std::make_unique<TPivotKeyValueStatesVo>(this))
{
}

TPivotFieldVo::~TPivotFieldVo() = default;

// Null while the field is not in a TPivotFieldsVo collection, so callers have to test the result.
TPivotDataSourceVo* TPivotFieldVo::DataSource() const
{
    const auto* Fields = qobject_cast<const TPivotFieldsVo*>(Collection());
    return Fields ? Fields->DataSource() : nullptr;
}

void TPivotFieldVo::SetDisplayFormat(const QString& Value)
{
    if (FDisplayFormat != Value) {
        FDisplayFormat = Value;
        PropChanged();
    }
}

void TPivotFieldVo::SetDisplayName(const QString& Value)
{
    if (FDisplayName != Value) {
        FDisplayName = Value;
        PropChanged();
    }
}

void TPivotFieldVo::SetDisplayWidth(int Value)
{
    if (FDisplayWidth != Value) {
        FDisplayWidth = Value;
        PropChanged();
    }
}

// GetFilterExpressionAsStr puts the name between square brackets without escaping, so a ']' inside
// would end it too early. The check comes first and leaves the old name in place when it throws.
void TPivotFieldVo::SetFieldName(const QString& Value)
{
    if (Value.contains(QLatin1Char(']')))
        throw EInvalidOperation(Format("Invalid pivot field name '%s': the character ']' is not allowed", Value));
    if (FFieldName != Value) {
        FFieldName = Value;
        PropChanged();
    }
}

void TPivotFieldVo::SetSliceLevel(TFieldDateTimeSliceLevelVo Value)
{
    if (FSliceLevel != Value) {
        FSliceLevel = Value;
        PropChanged();
    }
}

// Names the field in the data source's DataSet, while FFieldName names the column in the pivot's
// own table. Several date parts therefore share one source name but differ in field name.
void TPivotFieldVo::SetSourceFieldName(const QString& Value)
{
    if (FSourceFieldName != Value) {
        FSourceFieldName = Value;
        PropChanged();
    }
}

// A stored function wins. Otherwise it follows the field type, taken from the type definition or,
// if that is ftUnknown, from the source field: numbers are summed, and everything else, an unknown
// type included, is counted.
TPivotValueTypeVo TPivotFieldVo::SumFunction() const
{
    if (FSumFunctionStored)
        return FSumFunction;
    TFieldType Type = FTypeDef->DataType();
    if (Type == ftUnknown)
        if (const TField* Field = SourceField())
            Type = Field->DataType();
    return IsNumericFieldType(Type) ? svtSumVo : svtCountVo;
}

// The check throws before anything is changed. Setting a function always marks it as stored, even
// if it equals the derived one, so from then on it no longer follows the field type.
void TPivotFieldVo::SetSumFunction(TPivotValueTypeVo Value)
{
    CheckPivotValueTypeVo(Value);
    FSumFunction = Value;
    FSumFunctionStored = true;
    PropChanged();
}

// Turning the flag off returns to the function derived from the type. Both directions reset
// FSumFunction to svtCountVo, so a field whose flag is turned on here counts until SetSumFunction
// is called.
void TPivotFieldVo::SetSumFunctionStored(bool Value)
{
    if (FSumFunctionStored == Value)
        return;
    FSumFunctionStored = Value;
    FSumFunction = svtCountVo;
    PropChanged();
}

// Looked up on each call and not kept, so the result follows changes of the data set or the name.
// Null if a link in the chain is missing.
const TField* TPivotFieldVo::SourceField() const
{
    const TPivotDataSourceVo* Source = DataSource();
    if (!Source || !Source->DataSet() || FSourceFieldName.isEmpty())
        return nullptr;
    return Source->DataSet()->FindField(FSourceFieldName);
}

// Uses the same sources in the same order as SumFunction, but throws when neither gives a type, as
// a conversion has no sensible fallback.
TFieldType TPivotFieldVo::GetDataFieldType() const
{
    if (FTypeDef->DataType() != ftUnknown)
        return FTypeDef->DataType();
    if (const TField* Field = SourceField())
        return Field->DataType();
    throw EInvalidOperation(QStringLiteral("GetDataFieldType is not Defined"));
}

Variant TPivotFieldVo::ConvertText(const QString& Text, bool SystemFormat) const
{
    // Tested before the type is asked for, so an empty text gives Null even for a field without a
    // known type.
    if (Text.isEmpty())
        return Variant::Null();
    const TVarType Type = FieldTypeToVarType(GetDataFieldType());
    if (SystemFormat) {
        // The invariant settings apply only while Pin lives, so the conversion has to stay inside
        // this block.
        TPinnedFormatSettings Pin(TFormatSettings::Invariant());
        return Variant(Text).ConvertTo(Type);
    }
    return Variant(Text).ConvertTo(Type);
}

Variant TPivotFieldVo::StringToDataValue(const QString& Text) const
{
    return ConvertText(Text, false);
}

Variant TPivotFieldVo::SysStringToDataValue(const QString& Text) const
{
    return ConvertText(Text, true);
}

Variant TPivotFieldVo::GetValueForSource(TDataSet* SourceDataSet, TField* Field) const
{
    Q_UNUSED(SourceDataSet);
    return Field ? SliceValue(Field->AsVariant()) : Variant::Null();
}

// Maps a date to the start of its year, quarter, month and so on, so that all dates of one part
// become the same key. The result is still a date-time, not a part number: at hour level 14:37
// becomes 14:00 of the same day.
Variant TPivotFieldVo::SliceValue(const Variant& Value) const
{
    if (FSliceLevel == dtslNonVo || FSliceLevel == dtslMSecVo || Value.IsNullOrEmpty())
        return Value;
    const TDateTime Stamp = Value.AsDateTime();
    int Year = 0, Month = 0, Day = 0;
    DecodeDate(Stamp, Year, Month, Day);
    switch (FSliceLevel) {
    case dtslYearVo: return Variant::FromDateTime(EncodeDate(Year, 1, 1));
    // Integer division finds the first month of the quarter: August gives (8 - 1) / 3 = 2, then 2
    // * 3 + 1 = 7, so the key is 1 July.
    case dtslQuarterVo: return Variant::FromDateTime(EncodeDate(Year, (Month - 1) / 3 * 3 + 1, 1));
    case dtslMonthVo: return Variant::FromDateTime(EncodeDate(Year, Month, 1));
    case dtslWeekVo: return Variant::FromDateTime(StartOfTheWeek(Stamp));
    case dtslDayVo: return Variant::FromDateTime(DateOf(Stamp));
    case dtslHourVo:
        return Variant::FromDateTime(TruncatedToUnit(Stamp, qint64(MSecsPerSec) * SecsPerMin * MinsPerHour));
    case dtslMinVo: return Variant::FromDateTime(TruncatedToUnit(Stamp, qint64(MSecsPerSec) * SecsPerMin));
    case dtslSecVo: return Variant::FromDateTime(TruncatedToUnit(Stamp, MSecsPerSec));
    default: return Value;
    }
}

QString TPivotFieldVo::ValueAsDispayText(const Variant& Value) const
{
    // Without a format, and for Null with any format, the plain text of the value is shown.
    if (FDisplayFormat.isEmpty() || Value.IsNullOrEmpty())
        return VarToStr(Value);
    // A date format for dates; a number format is what a number field's format can only be.
    if (Value.IsNumeric() && !Value.IsDate())
        return FormatFloat(FDisplayFormat, Value.AsDouble());
    const TDateTime Stamp = Value.AsDateTime();
    // A week key is the first day of its week, which can lie in the year before. The key
    // 2019-12-30 has to read 2020/01, which the plain format would not give.
    const QString Format = FSliceLevel == dtslWeekVo ? IsoWeekFormat(FDisplayFormat, Stamp) : FDisplayFormat;
    return FormatDateTime(Format, Stamp);
}

// Copies the settings of the field but not its key states, row codes or checked list, which belong
// to the data of each field.
void TPivotFieldVo::AssignTo(TPersistent* Dest) const
{
    auto* Field = qobject_cast<TPivotFieldVo*>(Dest);
    if (!Field) {
        TCollectionItem::AssignTo(Dest);
        return;
    }
    Field->FDisplayFormat = FDisplayFormat;
    Field->FDisplayName = FDisplayName;
    Field->FDisplayWidth = FDisplayWidth;
    Field->FFieldName = FFieldName;
    Field->FSliceLevel = FSliceLevel;
    Field->FSourceFieldName = FSourceFieldName;
    Field->FSumFunction = FSumFunction;
    Field->FSumFunctionStored = FSumFunctionStored;
    // Each field owns its definition, so the values are copied into the one Dest already has.
    Field->FTypeDef->Assign(FTypeDef.get());
    Field->OnFetchValue = OnFetchValue;
    Field->PropChanged();
}

// ---- Key filter of a field -----------------------------------------------------------------------

void TPivotFieldVo::UpdateKeyValueStates()
{
    // Without an active source table or a matching column the method returns early and leaves the
    // former keys and codes as they are.
    const TPivotDataSourceVo* Source = DataSource();
    TPivotMemTableVo* Table = Source ? Source->SourceTable() : nullptr;
    if (!Table || !Table->Active())
        return;
    const TField* Column = Table->FindField(FFieldName);
    if (!Column)
        return;
    // FieldNo counts from 1, the record's data from 0.
    const std::size_t Col = std::size_t(Column->FieldNo() - 1);
    const TRecordsListVo* List = Table->MemTableData()->RecordsList();
    // Only pointers to the record values are gathered, which spares a copy of the column. The
    // records must stay unchanged until UpdateData returns.
    std::vector<const Variant*> Values(std::size_t(List->Count()));
    for (int r = 0; r < List->Count(); ++r)
        Values[std::size_t(r)] = &List->Rec(r)->Data()[Col];
    FSourceKeyCodes = FKeyValueStates->UpdateData(Values);
    // Kept with the codes to tell later whether the key list still is the one they index.
    FKeyCodesGeneration = FKeyValueStates->Generation();
}

// Entry i must stand for key i, because the check states are later applied by position. Texts
// cannot serve for that, as two keys may look the same in the display format.
void TPivotFieldVo::FillFilterValues(TStrings* Items)
{
    Items->BeginUpdate();
    try {
        Items->Clear();
        for (int i = 0; i < FKeyValueStates->Count(); ++i)
            Items->Add(ValueAsDispayText(FKeyValueStates->Items(i)->KeyValue()));
    } catch (...) {
        Items->EndUpdate();
        throw;
    }
    Items->EndUpdate();
    FListValuesCheckingState.assign(std::size_t(FKeyValueStates->Count()), false);
}

void TPivotFieldVo::UpdateKeyValueStatesFromFilterCheckedState(TStrings* Items, const std::vector<bool>& CheckStates)
{
    // Entry i is key i (FillFilterValues made the list); a list of other keys cannot be applied.
    if (Items->Count() != FKeyValueStates->Count() || CheckStates.size() != std::size_t(Items->Count()))
        throw EInvalidOperation(Format("The filter list does not match the values of pivot field '%s'", FFieldName));
    // No check mark at all means no filter: with three keys, marks on the second only leave that
    // key visible, while no marks show all three.
    const bool AnyChecked = std::find(CheckStates.begin(), CheckStates.end(), true) != CheckStates.end();
    for (int i = 0; i < FKeyValueStates->Count(); ++i)
        FKeyValueStates->Items(i)->SetVisible(!AnyChecked || CheckStates[std::size_t(i)]);
}

void TPivotFieldVo::UpdateFilterFromValuesCheckingState(TStrings* Items, const std::vector<bool>& CheckStates)
{
    UpdateKeyValueStatesFromFilterCheckedState(Items, CheckStates);
    // Remembered only after the marks were applied; if the list does not match, the call above
    // throws and the former marks stay.
    FListValuesCheckingState = CheckStates;
}

// The way back from key states to check marks. When no key is hidden all marks are off, so a list
// with every entry checked comes back unchecked, which means the same.
void TPivotFieldVo::UpdateValuesCheckingStateFromFilter(TStrings* Items, std::vector<bool>& CheckStates) const
{
    CheckStates.assign(std::size_t(Items->Count()), false);
    if (!FKeyValueStates->HaveHiddenKeys())
        return;
    // Items may be longer or shorter than the key list; entries without a key stay unchecked.
    const int Count = std::min(Items->Count(), FKeyValueStates->Count());
    for (int i = 0; i < Count; ++i)
        CheckStates[std::size_t(i)] = FKeyValueStates->Items(i)->Visible();
}

// Writes the visible keys as a filter text, empty if nothing is hidden. For the field Color with
// Null and Red visible and another key hidden it gives [Color] = 'Red' OR [Color] = Null, as Null
// cannot be listed among the quoted texts.
QString TPivotFieldVo::GetFilterExpressionAsStr() const
{
    if (!FKeyValueStates->HaveHiddenKeys())
        return QString();
    QStringList Texts;
    bool NullVisible = false;
    for (int i = 0; i < FKeyValueStates->Count(); ++i) {
        const TPivotKeyValueStateVo* State = FKeyValueStates->Items(i);
        if (!State->Visible())
            continue;
        const QString Text = KeyFilterText(State->KeyValue());
        if (Text.isEmpty())
            NullVisible = true;
        else
            Texts.append(QuotedStr(Text));
    }
    const QString Name = QLatin1Char('[') + FFieldName + QLatin1Char(']');
    if (Texts.isEmpty())
        return NullVisible ? Name + QStringLiteral("  = Null") : Name + QStringLiteral("in ()");
    QString Result = Texts.size() == 1
                         ? Name + QStringLiteral(" = ") + Texts.front()
                         : Name + QStringLiteral("in (") + Texts.join(QLatin1Char(',')) + QLatin1Char(')');
    if (NullVisible)
        Result += QStringLiteral(" OR ") + Name + QStringLiteral(" = Null ");
    return Result;
}

void TPivotFieldVo::ClearFilter()
{
    FKeyValueStates->ShowAll();
}

// ---- TPivotFieldsVo ------------------------------------------------------------------------------

TPivotFieldsVo::TPivotFieldsVo(TPivotDataSourceVo* DataSource)
    : TCollection(TCollectionItemClass::Of<TPivotFieldVo>(), DataSource), FDataSource(DataSource)
{
}

TPivotFieldVo* TPivotFieldsVo::FindFieldByName(const QString& FieldName) const
{
    const int Index = IndexOf(FieldName);
    return Index >= 0 ? Items(Index) : nullptr;
}

// Ignores case; if several fields share a name, the first one is found.
int TPivotFieldsVo::IndexOf(const QString& FieldName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Makes one pivot field per source field, plus one per default date part for dates. The source
// fields are read completely before the collection is touched, so a failure while reading them
// leaves the existing pivot fields alone.
void TPivotFieldsVo::AddAllPivotFields(bool DeleteExistend)
{
    TDataSet* DataSet = FDataSource ? FDataSource->DataSet() : nullptr;
    if (!DataSet)
        return;
    struct TSourceFieldVo
    {
        QString Name;
        QString Label;
        TFieldType Type;
    };
    std::vector<TSourceFieldVo> SourceFields;
    if (DataSet->Fields()->Count() > 0) {
        for (const TField* Field : *DataSet->Fields())
            SourceFields.push_back({Field->FieldName(), Field->DisplayLabel(), Field->DataType()});
    } else {
        // A data set without field objects can still describe its columns through the field
        // definitions. These carry no label, so the name serves as both.
        DataSet->FieldDefs()->Update();
        for (int i = 0; i < DataSet->FieldDefs()->Count(); ++i) {
            const TFieldDef* Def = DataSet->FieldDefs()->Items(i);
            SourceFields.push_back({Def->Name(), Def->Name(), Def->DataType()});
        }
    }
    BeginUpdate();
    try {
        if (DeleteExistend)
            Clear();
        for (const TSourceFieldVo& Source : SourceFields) {
            TPivotFieldVo* Field = Add();
            Field->SetFieldName(Source.Name);
            Field->SetSourceFieldName(Source.Name);
            Field->SetDisplayName(Source.Label);
            if (!IsDateFieldType(Source.Type))
                continue;
            // A date field OrderDate with the default levels year and month gives three pivot
            // fields: OrderDate, OrderDate.Year and OrderDate.Month, all reading the source field
            // OrderDate.
            FDataSource->DefaultDateTimeSliceLevels().ForEach([&](TFieldDateTimeSliceLevelVo Level) {
                // The unsliced field has just been added above, so this level would only repeat
                // it.
                if (Level == dtslNonVo)
                    return;
                TPivotFieldVo* Part = Add();
                Part->SetFieldName(Source.Name + QLatin1Char('.') + PivotSliceLevelName(Level));
                Part->SetSourceFieldName(Source.Name);
                Part->SetSliceLevel(Level);
                Part->SetDisplayName(Source.Label + QLatin1Char('.') + PivotSliceLevelDisplayName(Level));
                Part->SetDisplayFormat(PivotSliceLevelDisplayFormat(Level));
            });
        }
    } catch (...) {
        // BeginUpdate needs its counterpart on the error path too, or the collection would go on
        // holding back its notifications.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Which item changed does not matter: the data source is told that the fields as a whole have
// changed.
void TPivotFieldsVo::Update(TCollectionItem* Item)
{
    Q_UNUSED(Item);
    if (FDataSource)
        FDataSource->PivotFieldsChanged();
}

} // namespace vorlane
