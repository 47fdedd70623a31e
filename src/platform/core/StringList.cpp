// TStrings / TStringList implementation.
#include "platform/core/StringList.h"

#include <QCollator>
#include <QStringDecoder>
#include <algorithm>
#include <numeric>

#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/core/Streams.h"

namespace vorlane {

namespace {

// Locale-aware comparison as the platform's list sorting does it; one collator per thread and
// case mode, rebuilt when the default locale changes.
int LocaleCompare(const QString& S1, const QString& S2, bool CaseSensitive)
{
    thread_local QCollator collators[2];
    thread_local QLocale locales[2] = {QLocale(QLocale::C), QLocale(QLocale::C)};
    thread_local bool ready[2] = {false, false};
    const int k = CaseSensitive ? 1 : 0;
    const QLocale current;
    // The ready flag is needed because the cached locale starts as C: if the default locale is C
    // too, comparing locales alone would leave the collator without its case setting.
    if (!ready[k] || locales[k] != current) {
        collators[k] = QCollator(current);
        collators[k].setCaseSensitivity(CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        locales[k] = current;
        ready[k] = true;
    }
    const int r = collators[k].compare(S1, S2);
    if (r != 0 || !CaseSensitive)
        return r;
    // A collator may call different strings equal; a case-sensitive list must not.
    return S1.compare(S2);
}

bool NeedsQuotes(const QString& S, QChar Delimiter, QChar Quote, bool Strict)
{
    // A NUL forces quotes in both modes. Blanks and control characters do so only when not strict,
    // because there the parser ends an unquoted string at them.
    for (QChar c : S)
        if (c == Delimiter || c == Quote || (!Strict && c.unicode() <= ' ') || c.unicode() == 0)
            return true;
    return false;
}

QString Quoted(const QString& S, QChar Quote)
{
    // Doubling inner quotes lets the parser tell them from the closing one: with '"', the text a"b
    // becomes "a""b".
    QString doubled = S;
    doubled.replace(Quote, QString(2, Quote));
    return Quote + doubled + Quote;
}

QString DecodeText(const QByteArray& Bytes)
{
    // The byte-order mark is cut off before decoding so that it does not become part of the first
    // string.
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(Bytes.mid(2));
    if (Bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(Bytes.mid(2));
    // Stateless makes a sequence cut off at the end of Bytes count as an error instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily, so the result must be stored in a QString before hasError() says
    // anything about these bytes.
    QString text = utf8.decode(Bytes);
    if (utf8.hasError())
        return QString::fromLatin1(Bytes);
    return text;
}

} // namespace

// ---- TStrings ----

TStrings::TStrings(QObject* Parent) : TPersistent(Parent) { }

TStrings::~TStrings() = default;

void TStrings::Error(const QString& Msg, int Data) const
{
    // Data fills a %d in Msg; callers whose message has no placeholder pass 0.
    throw EStringListError::CreateFmt(Msg, Data);
}

void TStrings::Put(int Index, const QString& S)
{
    // The object is fetched first because Delete drops it together with the string. The update
    // bracket makes the delete and insert count as one change.
    void* object = GetObject(Index);
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    Delete(Index);
    InsertObject(Index, S, object);
}

void* TStrings::GetObject(int /*Index*/) const
{
    // Storage without objects needs no override: reads give nullptr and PutObject ignores what it
    // is given.
    return nullptr;
}

void TStrings::PutObject(int /*Index*/, void* /*AObject*/) { }

int TStrings::Add(const QString& S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

int TStrings::AddObject(const QString& S, void* AObject)
{
    // Add picks the index, which on a sorted list need not be the end. When an equal string is
    // ignored as a duplicate, the index is that of the existing string, and its object is
    // replaced.
    const int index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::InsertObject(int Index, const QString& S, void* AObject)
{
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings* Strings)
{
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    for (int i = 0; i < Strings->Count(); ++i)
        AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::AddStrings(const QStringList& Strings)
{
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    for (const QString& s : Strings)
        Add(s);
}

void TStrings::Exchange(int Index1, int Index2)
{
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    // Both the string and the object of Index1 are saved before the first Put overwrites them.
    const QString s1 = Get(Index1);
    void* o1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s1);
    PutObject(Index2, o1);
}

void TStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    const QString s = Get(CurIndex);
    void* o = GetObject(CurIndex);
    // NewIndex refers to the list after the removal, so the string ends up exactly there: moving 0
    // to 2 in a, b, c leaves b, c, and inserting at 2 gives b, c, a.
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
}

void TStrings::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TStrings*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Without this check, Clear would empty the source before it is copied.
    if (source == this)
        return;
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    Clear();
    // Only the text settings kept in TStrings are copied. Sorting, case and duplicate settings of
    // a TStringList stay as they are in the target, so AddStrings places the strings by the
    // target's rules.
    FNameValueSeparator = source->FNameValueSeparator;
    FDelimiter = source->FDelimiter;
    FQuoteChar = source->FQuoteChar;
    FStrictDelimiter = source->FStrictDelimiter;
    FLineBreak = source->FLineBreak;
    FTrailingLineBreak = source->FTrailingLineBreak;
    AddStrings(source);
}

bool TStrings::Equals(const TStrings* Strings) const
{
    // Strings are compared exactly here, not through CompareStrings, so lists that differ only in
    // case are unequal. Objects are not compared.
    if (!Strings || Strings->Count() != Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != Strings->Get(i))
            return false;
    return true;
}

int TStrings::IndexOf(const QString& S) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), S) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString s = Get(i);
        // The first separator ends the name. A string without one has no name and is skipped, even
        // if its whole text equals Name.
        const qsizetype p = s.indexOf(FNameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), Name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const void* AObject) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject)
            return i;
    return -1;
}

int TStrings::CompareStrings(const QString& S1, const QString& S2) const
{
    return LocaleCompare(S1, S2, false);
}

QString TStrings::Names(int Index) const
{
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStrings::Values(const QString& Name) const
{
    const int i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStrings::SetValues(const QString& Name, const QString& Value)
{
    // With an empty Value an existing pair is deleted, and a missing name leaves the list
    // untouched. Only the first pair with the name is affected.
    int i = IndexOfName(Name);
    if (!Value.isEmpty()) {
        const QString pair = Name + FNameValueSeparator + Value;
        if (i < 0)
            Add(pair);
        else
            Put(i, pair);
    } else if (i >= 0) {
        Delete(i);
    }
}

QString TStrings::ValueFromIndex(int Index) const
{
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    // Later separators belong to the value: with '=', the string a=b=c yields b=c.
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStrings::SetValueFromIndex(int Index, const QString& Value)
{
    // Deleting the string shifts the ones after it down by one, which matters to callers looping
    // over indexes.
    if (Value.isEmpty()) {
        Delete(Index);
        return;
    }
    const QString s = Get(Index);
    const qsizetype p = s.indexOf(FNameValueSeparator);
    // A string without a separator becomes the name as a whole: a with the value 1 turns into a=1.
    const QString name = p >= 0 ? s.left(p) : s;
    Put(Index, name + FNameValueSeparator + Value);
}

QString TStrings::Text() const
{
    QString result;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        result += Get(i);
        // The last string gets a line break only with FTrailingLineBreak; an empty list gives an
        // empty text either way.
        if (i + 1 < n || FTrailingLineBreak)
            result += FLineBreak;
    }
    return result;
}

void TStrings::SetText(const QString& Value)
{
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    Clear();
    qsizetype start = 0;
    const qsizetype n = Value.size();
    // A line break ends a string rather than starting a new one, so "a\n" gives one string and
    // "a\n\n" gives a and an empty string. This matches what Text writes with a trailing line
    // break.
    while (start < n) {
        qsizetype end = start;
        while (end < n && Value.at(end) != QLatin1Char('\r') && Value.at(end) != QLatin1Char('\n'))
            ++end;
        Add(Value.mid(start, end - start));
        if (end < n && Value.at(end) == QLatin1Char('\r')) {
            // CR LF must be consumed as a pair, or its LF would be taken as a further, empty line.
            ++end;
            if (end < n && Value.at(end) == QLatin1Char('\n'))
                ++end;
        } else if (end < n) {
            ++end; // LF
        }
        start = end;
    }
}

QString TStrings::DelimitedTextWith(QChar Delimiter, QChar Quote, bool Strict) const
{
    const int n = Count();
    // A single empty string is written as two quotes, because an empty result already stands for
    // an empty list.
    if (n == 1 && Get(0).isEmpty())
        return QString(2, Quote);
    QString result;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            result += Delimiter;
        const QString s = Get(i);
        result += NeedsQuotes(s, Delimiter, Quote, Strict) ? Quoted(s, Quote) : s;
    }
    return result;
}

void TStrings::SetDelimitedTextWith(const QString& Value, QChar Delimiter, QChar Quote, bool Strict)
{
    // Blanks are the characters 1 to 32, so tabs and line breaks count as well as spaces.
    auto isBlank = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= ' '; };
    BeginUpdate();
    try {
        Clear();
        const qsizetype n = Value.size();
        qsizetype p = 0;
        if (!Strict)
            while (p < n && isBlank(Value.at(p)))
                ++p;
        while (p < n) {
            QString s;
            // Quotes are special only at the start of a string; further on, in an unquoted string,
            // they are ordinary characters. Inside quotes, delimiters and blanks are kept, a
            // doubled quote gives one quote, and a missing closing quote lets the string run to
            // the end of Value.
            if (Value.at(p) == Quote) {
                ++p;
                while (p < n) {
                    if (Value.at(p) == Quote) {
                        if (p + 1 < n && Value.at(p + 1) == Quote) {
                            s += Quote;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    s += Value.at(p++);
                }
            } else {
                const qsizetype start = p;
                // When not strict, a blank ends the string even without a delimiter, so "a b,c"
                // gives a, b and c; in strict mode it gives "a b" and c.
                while (p < n && Value.at(p) != Delimiter && (Strict || Value.at(p).unicode() > ' '))
                    ++p;
                s = Value.mid(start, p - start);
            }
            Add(s);
            if (!Strict)
                while (p < n && isBlank(Value.at(p)))
                    ++p;
            // A delimiter as the last character stands for one more empty string, which the outer
            // loop would not see because p has reached n by then: "a," gives a and an empty
            // string.
            if (p < n && Value.at(p) == Delimiter) {
                if (p + 1 == n)
                    Add(QString());
                ++p;
                if (!Strict)
                    while (p < n && isBlank(Value.at(p)))
                        ++p;
            }
        }
    } catch (...) {
        // The update is closed on failure too, since a count left above zero would keep later
        // changes from being reported.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TStrings::CommaText() const
{
    return DelimitedTextWith(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStrings::SetCommaText(const QString& Value)
{
    SetDelimitedTextWith(Value, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStrings::DelimitedText() const
{
    return DelimitedTextWith(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(const QString& Value)
{
    SetDelimitedTextWith(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

QStringList TStrings::ToStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        result.append(Get(i));
    return result;
}

void TStrings::SetStringList(const QStringList& Value)
{
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
    Clear();
    AddStrings(Value);
}

void TStrings::BeginUpdate()
{
    // The hook runs before the count goes up, because TStringList::Changing reports only while the
    // count is zero.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot go negative.
    if (FUpdateCount == 0)
        return;
    // The count is lowered before the hook runs; otherwise Changed would still see an open update
    // and stay silent.
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool /*Updating*/) { }

void TStrings::LoadFromStream(TStream* Stream)
{
    // All bytes are read and decoded before SetText clears the list, so a read error leaves the
    // old strings in place. LoadFromFile keeps the same order.
    SetText(DecodeText(Stream->ReadBytes(Stream->Remaining())));
}

void TStrings::LoadFromFile(const QString& FileName)
{
    SetText(DecodeText(ReadFileBytes(FileName)));
}

void TStrings::SaveToStream(TStream* Stream, bool WriteBOM) const
{
    // The mark is the one DecodeText recognises and removes, so a saved list loads back without
    // it.
    if (WriteBOM)
        Stream->WriteBytes(QByteArrayLiteral("\xEF\xBB\xBF"));
    Stream->WriteBytes(Text().toUtf8());
}

void TStrings::SaveToFile(const QString& FileName, bool WriteBOM) const
{
    SaveToFileSafely(FileName, [&](TStream& file) { SaveToStream(&file, WriteBOM); });
}

// ---- TStringList ----

TStringList::TStringList(QObject* Parent) : TStrings(Parent) { }

TStringList::~TStringList() = default;

void TStringList::CheckIndex(int Index, bool AllowCount) const
{
    // AllowCount admits Index equal to Count, the position behind the last string, which is valid
    // for inserting but not for reading or deleting.
    if (Index < 0 || Index > Count() || (!AllowCount && Index == Count()))
        Error(QStringLiteral("List index out of bounds (%d)"), Index);
}

QString TStringList::Get(int Index) const
{
    CheckIndex(Index);
    return FList.at(Index);
}

void TStringList::Put(int Index, const QString& S)
{
    // Replacing a string in place could break the order that Find's binary search depends on. Both
    // checks come before Changing, so a refused call fires no event.
    if (FSorted)
        Error(QStringLiteral("Operation not allowed on sorted list"), 0);
    CheckIndex(Index);
    Changing();
    FList[Index] = S;
    Changed();
}

void* TStringList::GetObject(int Index) const
{
    CheckIndex(Index);
    return FObjects.at(Index);
}

void TStringList::PutObject(int Index, void* AObject)
{
    CheckIndex(Index);
    Changing();
    FObjects[Index] = AObject;
    Changed();
}

void TStringList::InsertItem(int Index, const QString& S, void* AObject)
{
    // Each index must refer to the same entry in both lists, so they are changed together between
    // the two notifications. The index is not checked here; Insert checks it and Add computes it.
    Changing();
    FList.insert(Index, S);
    FObjects.insert(Index, AObject);
    Changed();
}

void TStringList::Insert(int Index, const QString& S)
{
    if (FSorted)
        Error(QStringLiteral("Operation not allowed on sorted list"), 0);
    CheckIndex(Index, true);
    InsertItem(Index, S, nullptr);
}

int TStringList::Add(const QString& S)
{
    // For an unsorted list Find is not called and the index stays at the end, so FDuplicates has
    // no effect. For a sorted list Find sets the index even when it returns false, to the place
    // where S belongs; with dupAccept an equal string goes in front of those already there.
    int index = Count();
    if (FSorted && Find(S, index)) {
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            Error(QStringLiteral("String list does not allow duplicates"), 0);
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    FList.removeAt(Index);
    FObjects.removeAt(Index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list fires no events.
    if (FList.isEmpty())
        return;
    Changing();
    FList.clear();
    FObjects.clear();
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    FList.swapItemsAt(Index1, Index2);
    FObjects.swapItemsAt(Index1, Index2);
    Changed();
}

int TStringList::IndexOf(const QString& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    // Find needs sorted strings, hence the linear search above for an unsorted list.
    int index = 0;
    return Find(S, index) ? index : -1;
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const
{
    return LocaleCompare(S1, S2, FCaseSensitive);
}

bool TStringList::Find(const QString& S, int& Index) const
{
    // The search narrows to the first string not less than S. In b, d a search for c tests d and
    // sets hi to 1, tests b and sets lo to 1, then stops: Index is 1 and the result is false. An
    // empty list gives 0 and false.
    int lo = 0;
    int hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (CompareStrings(FList.at(mid), S) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    Index = lo;
    return lo < Count() && CompareStrings(FList.at(lo), S) == 0;
}

void TStringList::SortItems(const std::function<bool(int, int)>& Less)
{
    // Indexes are sorted instead of strings so that objects can follow their strings: c, a, b
    // gives the order 1, 2, 0. FList stays unchanged meanwhile, because Less looks up its strings
    // by these indexes. The stable sort keeps equal strings in their previous order.
    QList<int> order(Count());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), Less);
    QStringList list;
    QList<void*> objects;
    list.reserve(order.size());
    objects.reserve(order.size());
    for (int i : order) {
        list.append(FList.at(i));
        objects.append(FObjects.at(i));
    }
    // The new lists are complete before Changing fires, so an exception from Less leaves the list
    // as it was and reports nothing.
    Changing();
    FList = std::move(list);
    FObjects = std::move(objects);
    Changed();
}

void TStringList::Sort()
{
    if (Count() < 2)
        return;
    SortItems([this](int a, int b) { return CompareStrings(FList.at(a), FList.at(b)) < 0; });
}

void TStringList::CustomSort(const std::function<int(const TStringList*, int, int)>& Compare)
{
    // A custom order would conflict with the CompareStrings order of a sorted list, so the call is
    // silently ignored there.
    if (FSorted || Count() < 2)
        return;
    SortItems([&](int a, int b) { return Compare(this, a, b) < 0; });
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    // Existing strings are sorted before the flag makes Find and IndexOf rely on their order.
    // Equal strings already in the list are kept whatever FDuplicates says, and switching sorting
    // off leaves the order as it is.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    // The flag is set first because Sort compares through CompareStrings, which reads it. A sorted
    // list must be reordered, since binary search would otherwise use a different comparison from
    // the one that arranged the strings.
    FCaseSensitive = Value;
    if (FSorted)
        Sort();
}

void TStringList::SetUpdateState(bool Updating)
{
    // The count is zero at both calls, so each outermost update fires OnChanging once and OnChange
    // once, even if nothing was modified in between.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed()
{
    // Inside an update this stays silent; the closing EndUpdate reports for all the changes
    // together.
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

} // namespace vorlane
