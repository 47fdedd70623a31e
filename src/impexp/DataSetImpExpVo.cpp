// Field maps, format objects and the text helpers the dataset text exporter and importer share:
// quoting and splitting of delimited values, the fixed-layout sizes, the run guard, and the
// common base of the two components.
// The quoting rule and the splitting rule are two halves of one format: every text
// QuoteDelimitedValue writes, SplitDelimitedLine reads back unchanged.
#include "impexp/DataSetImpExpVo.h"

#include <QSet>
#include <algorithm>

#include "impexp/DataSetImpExpCodecsVo_p.h"
#include "impexp/DataSetImpExpVo_p.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

// The lambda runs while the program initializes its static objects; the bool exists just to give
// that call a place, so the three enum types are registered without anyone asking for it.
const bool EnumsRegistered = [] {
    RegisterEnumType<TExportImportEncodingVo>(
        QStringLiteral("TExportImportEncodingVo"),
        {"eieAutoVo", "eieUTF7Vo", "eieUTF8Vo", "eieUnicodeVo", "eieBigEndianUnicodeVo", "eieANSIVo", "eieASCIIVo"});
    RegisterEnumType<TValueSeparationStyleVo>(QStringLiteral("TValueSeparationStyleVo"),
                                              {"vssFixedPositionAndSizeVo", "vssDelimiterSeparatedVo"});
    RegisterEnumType<TValueExceedsSizeLimitActionVo>(QStringLiteral("TValueExceedsSizeLimitActionVo"),
                                                     {"vesTruncVo", "vesRaiseExceptionVo"});
    return true;
}();

} // namespace

// ---- Shared pieces -------------------------------------------------------------------------------

namespace impexp_detail {

// Each byte becomes one character of the same code, so message constants must stay within Latin-1;
// a multi-byte UTF-8 sequence would come out as several wrong characters.
QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

QString UnknownFieldNameMessage(const QString& Name)
{
    return QStringLiteral("Unknown field name '") + Name + QStringLiteral("'.");
}

// A type that is not listed counts as not binary, so a new binary type must be added here to be
// recognized.
bool IsBinaryFieldType(TFieldType Type)
{
    switch (Type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob: return true;
    default: return false;
    }
}

// Covers the types that can carry a fraction; integer types fall through to false.
bool IsDecimalFieldType(TFieldType Type)
{
    switch (Type) {
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftSingle:
    case ftExtended: return true;
    default: return false;
    }
}

// True just for types that hold a date and a time together; a date-only or time-only type gives
// false.
bool IsDateTimeFieldType(TFieldType Type)
{
    return Type == ftDateTime || Type == ftTimeStamp || Type == ftOraTimeStamp;
}

// The first positive width wins: the item's own FileFieldLen, then the event's answer, then the
// field's display width. An item without a resolved field and without its own length gives 0
// instead of an error, so callers must allow for that. For example, FileFieldLen 0, a handler that
// leaves size alone and a display width of 12 give 12.
int DefaultFieldSize(TFieldsMapItemVo* Item, const TGetFieldSizeEventVo& OnGetFieldSize, TComponent* Sender)
{
    if (Item->FileFieldLen() > 0)
        return Item->FileFieldLen();
    TField* field = Item->Field();
    if (!field)
        return 0;
    // Starts at 0 so that a handler which does not touch it, or no handler at all, falls through
    // to the display width.
    int size = 0;
    if (OnGetFieldSize)
        OnGetFieldSize(Sender, field, size);
    if (size <= 0)
        size = field->DisplayWidth();
    if (size <= 0)
        throw Exception::CreateFmt(Msg(SCantGetColumnWidth), field->FieldName());
    return size;
}

// Overwrites the field pointer of every item with what this data set finds now, so it has to run
// before code that reads Item->Field(), such as DefaultFieldSize. A name that is not found raises
// nothing in this loop.
void ResolveFields(TFieldsMapCollectionVo* FieldsMap, TDataSet* DataSet)
{
    for (int i = 0; i < FieldsMap->Count(); ++i) {
        TFieldsMapItemVo* item = FieldsMap->Items(i);
        item->SetField(DataSet->FindField(item->DataSetFieldName()));
    }
}

TDataSetRunGuardVo::TDataSetRunGuardVo(TDataSet* DataSet) : FDataSet(DataSet)
{
    // Taken before the controls are disabled: if it throws, the destructor of this half-built
    // guard never runs, and the controls must not be left disabled.
    FBookmark = DataSet->GetBookmark();
    DataSet->DisableControls();
}

TDataSetRunGuardVo::~TDataSetRunGuardVo()
{
    if (!FDataSet)
        return;
    // An exception leaving a destructor would end the program, so a failed return to the old row
    // is swallowed here.
    try {
        if (!FBookmark.isEmpty() && FDataSet->Active() && FDataSet->BookmarkValid(FBookmark))
            FDataSet->GotoBookmark(FBookmark);
    } catch (...) {
        // The run's own outcome (or error) is what the caller hears about.
    }
    // Stands outside the try block so that the DisableControls of the constructor is matched even
    // when the row could not be restored.
    FDataSet->EnableControls();
}

} // namespace impexp_detail

using namespace impexp_detail;

// ---- Delimited text ------------------------------------------------------------------------------

namespace impexp_detail {

// Builds a lookup table so that Encloses classifies a character below the table's size with one
// array read. Delimiters and quotes beyond the table are compared directly there instead.
TDelimitedQuotingVo::TDelimitedQuotingVo(QChar Quote, QChar Delimiter, const QString& LineBreak)
    : FQuote(Quote), FDelimiter(Delimiter), FLineBreak(LineBreak), FCheckLineBreak(false)
{
    // A line break of carriage returns and line feeds only is found by the character test.
    for (const QChar c : LineBreak)
        if (c != u'\r' && c != u'\n')
            FCheckLineBreak = true;
    // A blank is in the list too, so "a b" is written enclosed although it holds no delimiter.
    for (const char16_t c : {u' ', u'\r', u'\n'})
        FAscii[c] = EnclosesBit;
    if (!Delimiter.isNull() && Delimiter.unicode() < FAscii.size())
        FAscii[Delimiter.unicode()] = EnclosesBit;
    // Set last and with both bits, so a quote character that is also in the table as delimiter or
    // blank still gets doubled.
    if (!Quote.isNull() && Quote.unicode() < FAscii.size())
        FAscii[Quote.unicode()] = EnclosesBit | QuoteBit;
}

// Tells whether Value must stand in quotes and, through HasQuote, whether it also needs its quotes
// doubled. Without a quote character nothing can be enclosed, so the answer is false whatever the
// value holds.
bool TDelimitedQuotingVo::Encloses(QStringView Value, bool& HasQuote) const
{
    HasQuote = false;
    if (FQuote.isNull())
        return false;
    const char16_t quote = FQuote.unicode();
    // Zero stands for "no delimiter"; the test in the loop checks for it.
    const char16_t delimiter = FDelimiter.isNull() ? char16_t(0) : FDelimiter.unicode();
    // Bits are gathered over the whole value without an early exit, because a quote may still
    // follow a delimiter and HasQuote depends on it.
    unsigned found = 0;
    const char16_t* u = Value.utf16();
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const char16_t c = u[i];
        if (c < FAscii.size())
            found |= FAscii[c];
        else if (c == quote)
            found |= EnclosesBit | QuoteBit;
        else if (delimiter != 0 && c == delimiter)
            found |= EnclosesBit;
    }
    HasQuote = (found & QuoteBit) != 0;
    // The substring search runs just for line breaks with other characters than CR and LF: with
    // "<br>" as line break, the value a<br>b is enclosed though no single character asked for it.
    return found != 0 || (FCheckLineBreak && Value.contains(FLineBreak));
}

// Returns the position after the last character written and adds no terminator. Out needs room for
// the worst case, a value of quotes alone: each one doubled plus the enclosing pair, so 2n + 2
// characters. For example, a"b (3 characters) becomes "a""b" (6).
char16_t* TDelimitedQuotingVo::Write(char16_t* Out, QStringView Value) const
{
    const char16_t* u = Value.utf16();
    const qsizetype n = Value.size();
    bool hasQuote = false;
    if (!Encloses(Value, hasQuote))
        return std::copy_n(u, n, Out);
    const char16_t quote = FQuote.unicode();
    *Out++ = quote;
    if (hasQuote) {
        for (qsizetype i = 0; i < n; ++i) {
            *Out++ = u[i];
            if (u[i] == quote)
                *Out++ = quote;
        }
    } else {
        Out = std::copy_n(u, n, Out);
    }
    *Out++ = quote;
    return Out;
}

// Values are views, not copies: one without quotes points into Line, one that met a quote points
// into Scratch. Both buffers must outlive the views, and the next call with the same Scratch
// overwrites the unquoted ones. An empty line gives no values, not one empty value. The result is
// false when the line ends inside quotes; the values gathered so far are still filled in.
bool SplitDelimitedViews(QStringView Line, QChar Delimiter, QChar Quote, std::vector<QStringView>& Values,
                         std::vector<char16_t>& Scratch)
{
    Values.clear();
    const qsizetype n = Line.size();
    if (n == 0)
        return true;
    // Unquoting never lengthens a value: Scratch never needs more than the line.
    if (Scratch.size() < size_t(n))
        Scratch.resize(size_t(n));
    // The line a,"b""c",d gives a as a view of Line. At the quote gathering starts: b is copied,
    // the pair of quotes adds one quote, then c is copied, and the delimiter closes b"c as a view
    // of Scratch. The last value, d, is a view of Line again.
    const bool quoting = !Quote.isNull();
    const bool delimiting = !Delimiter.isNull();
    const char16_t quote = Quote.unicode();
    const char16_t delimiter = Delimiter.unicode();
    // The characters that matter outside quotes (one stands for the other when it is absent).
    const char16_t first = quoting ? quote : delimiter;
    const char16_t second = delimiting ? delimiter : quote;
    const char16_t* s = Line.utf16();
    char16_t* out = Scratch.data();
    char16_t* valueOut = out; // where the current value's unquoted characters start
    bool unquoting = false;   // the current value met a quote and is gathered in Scratch
    bool inQuotes = false;
    qsizetype valueStart = 0; // where the current value starts in Line
    qsizetype runStart = 0;   // start of the characters not copied into Scratch yet
    // Leaves runStart where it is; the code that calls it must move runStart past the consumed
    // characters, or they would be copied twice.
    const auto copyRun = [&](qsizetype End) { out = std::copy(s + runStart, s + End, out); };
    const auto endValue = [&](qsizetype End) {
        if (!unquoting) {
            Values.emplace_back(s + valueStart, End - valueStart);
            return;
        }
        // Picks up text after the closing quote as well: "b"c gives bc.
        copyRun(End);
        Values.emplace_back(valueOut, out - valueOut);
        unquoting = false;
    };
    qsizetype i = 0;
    while (i < n) {
        if (inQuotes) {
            // Inside quotes only the quote matters: two of them are one literal quote.
            i = FindFirstOf(s, i, n, quote, quote, quote);
            if (i == n)
                break;
            copyRun(i);
            // The bound is checked first, so a quote at the very end of the line counts as the
            // closing one.
            if (i + 1 < n && s[i + 1] == quote) {
                *out++ = quote;
                ++i;
            } else {
                inQuotes = false;
            }
            // After a doubled quote i was already moved once, so this steps past the second quote;
            // after a closing quote it steps past that one alone.
            runStart = ++i;
            continue;
        }
        // With neither quote nor delimiter there is nothing to look for, and the whole line
        // becomes one value.
        i = quoting || delimiting ? FindFirstOf(s, i, n, first, second, second) : n;
        if (i == n)
            break;
        if (quoting && s[i] == quote) {
            if (!unquoting) {
                unquoting = true;
                // Kept from the first quote of the value on; a later quoted part of the same
                // value, as in "a"b"c", must not move the start.
                valueOut = out;
            }
            // Characters before the quote belong to the value: ab"c,d" gives abc,d.
            copyRun(i);
            inQuotes = true;
            runStart = ++i;
            continue;
        }
        endValue(i);
        valueStart = runStart = ++i;
    }
    // The last value has no delimiter after it. A line that ends with one, such as a, therefore
    // gives a final empty value.
    endValue(n);
    return !inQuotes;
}

} // namespace impexp_detail

QString QuoteDelimitedValue(const QString& Value, QChar Quote, QChar Delimiter, const QString& LineBreak)
{
    const TDelimitedQuotingVo quoting(Quote, Delimiter, LineBreak);
    bool hasQuote = false;
    if (!quoting.Encloses(Value, hasQuote))
        return Value;
    // Allocated for the longest possible result and cut afterwards to what Write really produced.
    QString result(TDelimitedQuotingVo::MaxLength(Value.size()), Qt::Uninitialized);
    char16_t* begin = reinterpret_cast<char16_t*>(result.data());
    result.truncate(quoting.Write(begin, Value) - begin);
    return result;
}

// The views die with scratch, so each value is copied into a string of its own. Values is
// replaced, also when the result is false for an open quote.
bool SplitDelimitedLine(QStringView Line, QChar Delimiter, QChar Quote, QStringList& Values)
{
    std::vector<QStringView> views;
    std::vector<char16_t> scratch;
    const bool closed = SplitDelimitedViews(Line, Delimiter, Quote, views, scratch);
    Values.clear();
    Values.reserve(qsizetype(views.size()));
    for (const QStringView view : views)
        Values.append(view.toString());
    return closed;
}

// ---- TFieldsMapItemVo ----------------------------------------------------------------------------

TFieldsMapItemVo::TFieldsMapItemVo(TCollection* Collection) : TCollectionItem(Collection) { }

TFieldsMapItemVo::~TFieldsMapItemVo() = default;

// Like the other setters of this class, returns early on an equal value so that a repeated
// assignment does not report a change.
void TFieldsMapItemVo::SetDataSetFieldName(const QString& Value)
{
    if (FDataSetFieldName == Value)
        return;
    FDataSetFieldName = Value;
    Changed(false);
}

void TFieldsMapItemVo::SetFileFieldName(const QString& Value)
{
    if (FFileFieldName == Value)
        return;
    FFileFieldName = Value;
    Changed(false);
}

void TFieldsMapItemVo::SetFileFieldPos(int Value)
{
    if (FFileFieldPos == Value)
        return;
    FFileFieldPos = Value;
    Changed(false);
}

void TFieldsMapItemVo::SetFileFieldLen(int Value)
{
    if (FFileFieldLen == Value)
        return;
    FFileFieldLen = Value;
    Changed(false);
}

QString TFieldsMapItemVo::DisplayName() const
{
    return FDataSetFieldName + QStringLiteral(" -> ") + FFileFieldName;
}

// Accepts any kind of field map item, so an import item can take over an export item. The members
// are written directly to report one change instead of four; the resolved field is not copied and
// stays the target's own.
void TFieldsMapItemVo::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TFieldsMapItemVo*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    FDataSetFieldName = source->FDataSetFieldName;
    FFileFieldName = source->FFileFieldName;
    FFileFieldPos = source->FFileFieldPos;
    FFileFieldLen = source->FFileFieldLen;
    Changed(false);
}

TExportFieldsMapItemVo::TExportFieldsMapItemVo(TCollection* Collection) : TFieldsMapItemVo(Collection) { }

TImportFieldsMapItemVo::TImportFieldsMapItemVo(TCollection* Collection) : TFieldsMapItemVo(Collection) { }

// Turned round against the base class, because an import moves data from the file to the data set.
QString TImportFieldsMapItemVo::DisplayName() const
{
    return FileFieldName() + QStringLiteral(" -> ") + DataSetFieldName();
}

// ---- Field map collections -----------------------------------------------------------------------

TFieldsMapCollectionVo::TFieldsMapCollectionVo(TCollectionItemClass ItemClass, TComponent* Owner)
    : TCollection(ItemClass, Owner)
{
}

// Counts the change before the base class passes it on, so code called from there already sees the
// new number. One edit may raise the count more than once: compare it with a remembered value,
// don't read it as a number of edits.
void TFieldsMapCollectionVo::Update(TCollectionItem* Item)
{
    ++FChangeCount;
    TCollection::Update(Item);
}

void TFieldsMapCollectionVo::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    ++FChangeCount;
    TCollection::Notify(Item, Action);
}

namespace {

using TItemNameGetter = const QString& (TFieldsMapItemVo::*)() const;

// The comparison is exact, including case. With duplicate names the item with the lowest index
// wins; no match gives null.
TFieldsMapItemVo* FindItemByName(const TFieldsMapCollectionVo& Map, TItemNameGetter NameOf, const QString& Name)
{
    for (int i = 0; i < Map.Count(); ++i)
        if ((Map.Items(i)->*NameOf)() == Name)
            return Map.Items(i);
    return nullptr;
}

} // namespace

TFieldsMapItemVo* TFieldsMapCollectionVo::ItemByDataSetFieldName(const QString& Name) const
{
    return FindItemByName(*this, &TFieldsMapItemVo::DataSetFieldName, Name);
}

TFieldsMapItemVo* TFieldsMapCollectionVo::ItemByFileFieldName(const QString& Name) const
{
    return FindItemByName(*this, &TFieldsMapItemVo::FileFieldName, Name);
}

TExportFieldsMapCollectionVo::TExportFieldsMapCollectionVo(TComponent* Owner)
    : TFieldsMapCollectionVo(TCollectionItemClass::Of<TExportFieldsMapItemVo>(), Owner)
{
}

// An empty file name means the same name on both sides: AddMap("ID", "") maps ID to ID. Nothing
// checks for duplicates, so a second call with the same names adds a second item.
TExportFieldsMapItemVo* TExportFieldsMapCollectionVo::AddMap(const QString& DataSetFieldName,
                                                             const QString& FileFieldName)
{
    TExportFieldsMapItemVo* item = Add();
    item->SetDataSetFieldName(DataSetFieldName);
    item->SetFileFieldName(FileFieldName.isEmpty() ? DataSetFieldName : FileFieldName);
    return item;
}

TImportFieldsMapCollectionVo::TImportFieldsMapCollectionVo(TComponent* Owner)
    : TFieldsMapCollectionVo(TCollectionItemClass::Of<TImportFieldsMapItemVo>(), Owner)
{
}

TImportFieldsMapItemVo* TImportFieldsMapCollectionVo::AddMap(const QString& FileFieldName,
                                                             const QString& DataSetFieldName)
{
    TImportFieldsMapItemVo* item = Add();
    item->SetFileFieldName(FileFieldName);
    item->SetDataSetFieldName(DataSetFieldName.isEmpty() ? FileFieldName : DataSetFieldName);
    return item;
}

// ---- Formats -----------------------------------------------------------------------------------

const QString TImportFormatsVo::DefaultDateFormat = QStringLiteral("YYYY/MM/DD");
// NN stands for minutes, as MM is taken by the months.
const QString TImportFormatsVo::DefaultTimeFormat = QStringLiteral("HH:NN:SS");
// The T is quoted to remain a literal; unquoted it would be read as a time format of its own.
const QString TExportFormatsVo::DefaultDateTimeFormat = QStringLiteral("YYYY/MM/DD\"T\"HH:NN:SS");

TImportFormatsVo::TImportFormatsVo(QObject* Parent)
    : TPersistent(Parent), FDateFormat(DefaultDateFormat), FTimeFormat(DefaultTimeFormat)
{
}

// Works on a copy, so Base keeps its values. Separators are always replaced, while an empty date
// or time pattern leaves the one from Base.
TFormatSettings TImportFormatsVo::MakeFormatSettings(const TFormatSettings& Base) const
{
    TFormatSettings settings = Base;
    settings.DecimalSeparator = FDecimalSeparator;
    // One character cannot play both parts: if Base groups thousands with a comma and the decimal
    // separator is a comma, grouping is dropped so that 1,5 has one meaning.
    if (settings.ThousandSeparator == FDecimalSeparator)
        settings.ThousandSeparator = QChar();
    settings.DateSeparator = FDateSeparator;
    settings.TimeSeparator = FTimeSeparator;
    if (!FDateFormat.isEmpty())
        settings.ShortDateFormat = FDateFormat;
    if (!FTimeFormat.isEmpty())
        settings.LongTimeFormat = FTimeFormat;
    return settings;
}

void TImportFormatsVo::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TImportFormatsVo*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    FDecimalSeparator = source->FDecimalSeparator;
    FDateSeparator = source->FDateSeparator;
    FDateFormat = source->FDateFormat;
    FTimeSeparator = source->FTimeSeparator;
    FTimeFormat = source->FTimeFormat;
}

TExportFormatsVo::TExportFormatsVo(QObject* Parent) : TImportFormatsVo(Parent), FDateTimeFormat(DefaultDateTimeFormat)
{
}

// A source that is just a TImportFormatsVo fills the shared members, and the date-time format here
// keeps its value.
void TExportFormatsVo::Assign(const TPersistent* Source)
{
    TImportFormatsVo::Assign(Source);
    if (const auto* source = qobject_cast<const TExportFormatsVo*>(Source))
        FDateTimeFormat = source->FDateTimeFormat;
}

// ---- TCustomDataSetTextImpExpVo ------------------------------------------------------------------

template <typename TFieldsMapCollection>
TCustomDataSetTextImpExpVo<TFieldsMapCollection>::TCustomDataSetTextImpExpVo(QObject* AOwner)
    : TComponent(AOwner),
      FFieldsMap(std::make_unique<TFieldsMapCollection>(this)),
      FInternalFieldsMap(std::make_unique<TFieldsMapCollection>(this))
{
    // The collections have this component as Qt parent for their name paths; the unique_ptrs
    // own them, so take them off the parent's child list before the parent could delete them.
    FFieldsMap->setParent(nullptr);
    FInternalFieldsMap->setParent(nullptr);
}

template <typename TFieldsMapCollection>
TCustomDataSetTextImpExpVo<TFieldsMapCollection>::~TCustomDataSetTextImpExpVo() = default;

// The data set is not owned. The free notification is moved from the old one to the new one, so
// that Notification can clear the pointer when the data set is destroyed first.
template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::SetDataSet(TDataSet* Value)
{
    if (FDataSet == Value)
        return;
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
    FDataSet = Value;
    if (FDataSet)
        FDataSet->FreeNotification(this);
}

template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Clears the member directly rather than through SetDataSet, which would call back into the
    // component that is being removed.
    if (Operation == opRemove && AComponent == FDataSet)
        FDataSet = nullptr;
}

// Assigns the contents to the existing map; Value stays the caller's, and pointers to the map
// remain good.
template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::SetFieldsMap(TFieldsMapCollection* Value)
{
    FFieldsMap->Assign(Value);
}

// Decided anew at each call: adding the first item to FFieldsMap, or removing its last, switches
// the answer, so a pointer kept across such a change may be to the wrong map.
template <typename TFieldsMapCollection>
TFieldsMapCollection* TCustomDataSetTextImpExpVo<TFieldsMapCollection>::ActiveFieldsMap() const
{
    return FFieldsMap->Count() > 0 ? FFieldsMap.get() : FInternalFieldsMap.get();
}

template <typename TFieldsMapCollection>
QString TCustomDataSetTextImpExpVo<TFieldsMapCollection>::ActualLineBreak() const
{
    return FLineBreak.isEmpty() ? QStringLiteral("\r\n") : FLineBreak;
}

// Must pass before the data set is used: the null test comes first because CheckActive is called
// through the pointer.
template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::CheckDataSet() const
{
    if (!FDataSet)
        throw Exception::CreateFmt(impexp_detail::Msg(impexp_detail::SDataSetNotAssigned), ClassName());
    FDataSet->CheckActive();
}

// The template's members are defined in this source file, so other units can link against these
// two instantiations alone; a further map type needs its own line here.
template class TCustomDataSetTextImpExpVo<TExportFieldsMapCollectionVo>;
template class TCustomDataSetTextImpExpVo<TImportFieldsMapCollectionVo>;

} // namespace vorlane
