// TLocaleSortKeysVo: building collation keys with ICU (the library Qt's collator runs on here), or
// our own in the C locale, keeping them as inline prefixes plus one tail buffer, and comparing them.
// The ICU collator is opened with the locale name and the attributes QCollator uses for the same
// locale and case mode, so that a key comparison gives what QCollator::compare gives. An empty
// text gets the empty key, which sorts before every other key, as QCollator::compare puts it before
// every non-empty text (ICU alone would tie it with texts of ignorable characters only).
#include "common/LocaleSortKeysVo.h"

#include <QLocale>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <numeric>
#include <system_error>
#include <thread>

#include "common/VorlaneVCL.h"

#if defined(VORLANE_HAVE_ICU)
#include <unicode/ucol.h>
#endif

namespace vorlane {

namespace {

int Sign(int Value)
{
    return Value < 0 ? -1 : (Value > 0 ? 1 : 0);
}

// Below this many rows per thread, starting threads costs more than it saves.
constexpr int MinRowsPerThread = 16384;
constexpr int MaxAutoThreads = 8;

//! Tails no slot refers to are dropped once they are at least this large and half the buffer.
constexpr std::size_t MinUnusedToCompact = 64 * 1024;

int ThreadCountFor(int Count, int MaxThreads)
{
    if (MaxThreads > 0)
        return std::max(1, std::min(MaxThreads, Count));
    const int Hardware = int(std::thread::hardware_concurrency());
    return std::max(1, std::min({Hardware, MaxAutoThreads, Count / MinRowsPerThread}));
}

} // namespace

// --- The key builder -------------------------------------------------------------------------------

//! Makes the keys of one column; not to be shared between threads.
//! In the C locale Qt compares texts without a collator, as QString does: UTF-16 units one by one,
//! or, ignoring case, their case folds (a low surrogate folded together with the high one before
//! it). A key there is that sequence of numbers, each in a fixed number of big-endian bytes, so
//! that comparing keys byte by byte orders texts exactly as that comparison does. Elsewhere a key
//! is ICU's, made with the attributes QCollator uses for the locale and case mode.
class TLocaleSortKeysVo::TBuilderVo
{
public:
    //! An empty LocaleName stands for the C locale.
    TBuilderVo(const QByteArray& LocaleName, bool IgnoreCase) : FIgnoreCase(IgnoreCase), FCLocale(LocaleName.isEmpty())
    {
        FBuffer.resize(256);
#if defined(VORLANE_HAVE_ICU)
        if (FCLocale)
            return;
        UErrorCode Status = U_ZERO_ERROR;
        FCollator = ucol_open(LocaleName.constData(), &Status);
        ucol_setAttribute(FCollator, UCOL_NORMALIZATION_MODE, UCOL_ON, &Status);
        // Secondary strength ignores case but keeps accents; the default is the locale's own.
        ucol_setAttribute(FCollator, UCOL_STRENGTH, IgnoreCase ? UCOL_SECONDARY : UCOL_DEFAULT_STRENGTH, &Status);
        ucol_setAttribute(FCollator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &Status);
        ucol_setAttribute(FCollator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &Status);
        if (U_FAILURE(Status) && FCollator) {
            ucol_close(FCollator);
            FCollator = nullptr;
        }
#endif
    }
    ~TBuilderVo()
    {
#if defined(VORLANE_HAVE_ICU)
        if (FCollator)
            ucol_close(FCollator);
#endif
    }
    TBuilderVo(const TBuilderVo&) = delete;
    TBuilderVo& operator=(const TBuilderVo&) = delete;

    bool IsValid() const
    {
#if defined(VORLANE_HAVE_ICU)
        return FCLocale || FCollator;
#else
        return FCLocale;
#endif
    }

    //! The key of Text (without ICU's closing zero byte) in a buffer valid until the next call.
    std::size_t Key(QStringView Text, const std::uint8_t*& Bytes)
    {
        Bytes = FBuffer.data();
        if (Text.isEmpty())
            return 0;
        if (FCLocale)
            return CLocaleKey(Text, Bytes);
#if defined(VORLANE_HAVE_ICU)
        const auto* Chars = reinterpret_cast<const UChar*>(Text.utf16());
        const auto Length = std::int32_t(std::min<qsizetype>(Text.size(), INT32_MAX));
        std::int32_t Size = ucol_getSortKey(FCollator, Chars, Length, FBuffer.data(), std::int32_t(FBuffer.size()));
        if (Size > std::int32_t(FBuffer.size())) {
            FBuffer.resize(std::size_t(Size));
            Size = ucol_getSortKey(FCollator, Chars, Length, FBuffer.data(), Size);
        }
        // A valid collator fails only when it runs out of memory.
        if (Size <= 0)
            throw std::bad_alloc();
        Bytes = FBuffer.data();
        return std::size_t(Size - 1);
#else
        return 0;
#endif
    }

private:
    std::size_t CLocaleKey(QStringView Text, const std::uint8_t*& Bytes)
    {
        // Case folds reach beyond 16 bits (supplementary characters); units do not.
        const std::size_t Width = FIgnoreCase ? 3 : 2;
        const std::size_t Size = std::size_t(Text.size()) * Width;
        if (FBuffer.size() < Size)
            FBuffer.resize(Size);
        std::uint8_t* Out = FBuffer.data();
        char32_t Last = 0;
        for (const QChar Ch : Text) {
            char32_t Value = Ch.unicode();
            if (FIgnoreCase) {
                char32_t Ucs4 = Value;
                if (QChar::isLowSurrogate(Ucs4) && QChar::isHighSurrogate(Last))
                    Ucs4 = QChar::surrogateToUcs4(char16_t(Last), char16_t(Ucs4));
                Last = Value;
                Value = QChar::toCaseFolded(Ucs4);
                *Out++ = std::uint8_t(Value >> 16);
            }
            *Out++ = std::uint8_t(Value >> 8);
            *Out++ = std::uint8_t(Value);
        }
        Bytes = FBuffer.data();
        return Size;
    }

    bool FIgnoreCase;
    bool FCLocale;
#if defined(VORLANE_HAVE_ICU)
    UCollator* FCollator = nullptr;
#endif
    std::vector<std::uint8_t> FBuffer;
};

// --- Construction ----------------------------------------------------------------------------------

TLocaleSortKeysVo::TLocaleSortKeysVo(bool IgnoreCase) : FIgnoreCase(IgnoreCase)
{
    // Qt collates the C locale without ICU (and keys it without regard to the case mode): the
    // keys there are our own, made to order as that comparison does.
    const QLocale Locale;
    if (Locale.language() == QLocale::C) {
        FBuilder = std::make_unique<TBuilderVo>(QByteArray(), IgnoreCase);
        FBytes = true;
        return;
    }
#if defined(VORLANE_HAVE_ICU)
    FLocaleName = Locale.bcp47Name().toLatin1().replace('-', '_');
    FBuilder = std::make_unique<TBuilderVo>(FLocaleName, IgnoreCase);
    FBytes = FBuilder->IsValid();
    if (!FBytes)
        FBuilder.reset();
#endif
}

TLocaleSortKeysVo::~TLocaleSortKeysVo() = default;
TLocaleSortKeysVo::TLocaleSortKeysVo(TLocaleSortKeysVo&&) noexcept = default;
TLocaleSortKeysVo& TLocaleSortKeysVo::operator=(TLocaleSortKeysVo&&) noexcept = default;

int TLocaleSortKeysVo::Count() const
{
    return int(FBytes ? FSlots.size() : FQtKeys.size());
}

// --- Slots -----------------------------------------------------------------------------------------

TLocaleSortKeysVo::TQtKeyVo TLocaleSortKeysVo::MakeQtKey(QStringView Text, bool IgnoreCase)
{
    TQtKeyVo Slot;
    Slot.Null = false;
    if (!Text.isEmpty())
        Slot.Key = LocaleSortKeyVo(Text.toString(), IgnoreCase);
    return Slot;
}

std::size_t TLocaleSortKeysVo::TailSize(const TSlotVo& Slot) const
{
    return Slot.Size == NullSize || Slot.Size <= PrefixBytes ? 0 : Slot.Size - PrefixBytes;
}

TLocaleSortKeysVo::TSlotVo TLocaleSortKeysVo::MakeSlot(const std::uint8_t* Key, std::size_t Size,
                                                       std::vector<std::uint8_t>& Tails)
{
    TSlotVo Slot;
    Slot.Size = std::uint32_t(Size);
    std::uint8_t Head[PrefixBytes] = {};
    if (Size != 0)
        std::memcpy(Head, Key, std::min(Size, PrefixBytes));
    Slot.Prefix = qFromBigEndian<quint64>(Head);
    if (Size > PrefixBytes) {
        Slot.Offset = Tails.size();
        Tails.insert(Tails.end(), Key + PrefixBytes, Key + Size);
    }
    return Slot;
}

void TLocaleSortKeysVo::FillRange(TBuilderVo& Builder, const TTextAtVo& TextAt, int From, int To,
                                  std::vector<std::uint8_t>& Tails)
{
    QString Scratch;
    Tails.reserve(Tails.size() + std::size_t(To - From) * 24); // a typical tail; it grows as needed
    for (int i = From; i < To; ++i) {
        const std::optional<QStringView> Text = TextAt(i, Scratch);
        TSlotVo& Slot = FSlots[std::size_t(i)];
        if (!Text) {
            Slot = TSlotVo();
            continue;
        }
        const std::uint8_t* Key = nullptr;
        const std::size_t Size = Builder.Key(*Text, Key);
        Slot = MakeSlot(Key, Size, Tails);
    }
}

void TLocaleSortKeysVo::AssignBytes(int Count, const TTextAtVo& TextAt, int MaxThreads)
{
    const int Threads = ThreadCountFor(Count, MaxThreads);
    auto Bound = [Count, Threads](int Part) { return int(qint64(Count) * Part / Threads); };
    // Each part writes its own slots and its own tails; the tails are joined in row order
    // afterwards, so the result is the same for any number of parts.
    std::vector<std::vector<std::uint8_t>> Tails(static_cast<std::size_t>(Threads));
    std::vector<std::exception_ptr> Errors(static_cast<std::size_t>(Threads));
    auto RunPart = [&](int Part, TBuilderVo* Shared) {
        try {
            std::unique_ptr<TBuilderVo> Own;
            if (!Shared) {
                Own = std::make_unique<TBuilderVo>(FLocaleName, FIgnoreCase);
                if (!Own->IsValid())
                    throw std::bad_alloc();
            }
            FillRange(Shared ? *Shared : *Own, TextAt, Bound(Part), Bound(Part + 1), Tails[std::size_t(Part)]);
        } catch (...) {
            Errors[std::size_t(Part)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> Workers;
        Workers.reserve(std::size_t(Threads - 1));
        for (int Part = 1; Part < Threads; ++Part) {
            try {
                Workers.emplace_back(RunPart, Part, nullptr);
            } catch (const std::system_error&) {
                RunPart(Part, FBuilder.get()); // no thread to be had: this one does the part
            }
        }
        RunPart(0, FBuilder.get());
    }
    for (const std::exception_ptr& Error : Errors)
        if (Error) {
            // Every slot stays, Null, so the owner's rows still match.
            std::fill(FSlots.begin(), FSlots.end(), TSlotVo());
            std::rethrow_exception(Error);
        }

    std::size_t Total = 0;
    for (const auto& Part : Tails)
        Total += Part.size();
    FTails.reserve(Total);
    for (int Part = 0; Part < Threads; ++Part) {
        const std::size_t Base = FTails.size();
        if (Base != 0)
            for (int i = Bound(Part); i < Bound(Part + 1); ++i)
                FSlots[std::size_t(i)].Offset += Base;
        FTails.insert(FTails.end(), Tails[std::size_t(Part)].begin(), Tails[std::size_t(Part)].end());
        std::vector<std::uint8_t>().swap(Tails[std::size_t(Part)]);
    }
}

void TLocaleSortKeysVo::Assign(int Count, const TTextAtVo& TextAt, int MaxThreads)
{
    Count = std::max(Count, 0);
    if (!FBytes) {
        FQtKeys.assign(std::size_t(Count), TQtKeyVo());
        QString Scratch;
        try {
            for (int i = 0; i < Count; ++i)
                if (const std::optional<QStringView> Text = TextAt(i, Scratch))
                    FQtKeys[std::size_t(i)] = MakeQtKey(*Text, FIgnoreCase);
        } catch (...) {
            FQtKeys.assign(std::size_t(Count), TQtKeyVo());
            throw;
        }
        return;
    }
    FSlots.assign(std::size_t(Count), TSlotVo());
    FTails.clear();
    FUnusedTails = 0;
    if (Count > 0)
        AssignBytes(Count, TextAt, MaxThreads);
}

void TLocaleSortKeysVo::Release(const TSlotVo& Slot)
{
    FUnusedTails += TailSize(Slot);
}

void TLocaleSortKeysVo::CompactIfWasteful()
{
    if (FUnusedTails < MinUnusedToCompact || FUnusedTails * 2 < FTails.size())
        return;
    std::vector<std::uint8_t> Kept;
    Kept.reserve(FTails.size() - FUnusedTails);
    for (TSlotVo& Slot : FSlots) {
        const std::size_t Size = TailSize(Slot);
        if (Size == 0)
            continue;
        const std::size_t Offset = Kept.size();
        Kept.insert(Kept.end(), FTails.begin() + std::ptrdiff_t(Slot.Offset),
                    FTails.begin() + std::ptrdiff_t(Slot.Offset + Size));
        Slot.Offset = Offset;
    }
    FTails = std::move(Kept);
    FUnusedTails = 0;
}

void TLocaleSortKeysVo::Set(int Pos, std::optional<QStringView> Text)
{
    const std::size_t At = std::size_t(Pos);
    if (!FBytes) {
        FQtKeys[At] = Text ? MakeQtKey(*Text, FIgnoreCase) : TQtKeyVo();
        return;
    }
    TSlotVo Slot;
    if (Text) {
        const std::uint8_t* Key = nullptr;
        const std::size_t Size = FBuilder->Key(*Text, Key);
        Slot = MakeSlot(Key, Size, FTails);
    }
    Release(FSlots[At]);
    FSlots[At] = Slot;
    CompactIfWasteful();
}

void TLocaleSortKeysVo::Insert(int Pos)
{
    if (FBytes)
        FSlots.insert(FSlots.begin() + Pos, TSlotVo());
    else
        FQtKeys.emplace(FQtKeys.begin() + Pos);
}

void TLocaleSortKeysVo::Erase(int Pos)
{
    if (!FBytes) {
        FQtKeys.erase(FQtKeys.begin() + Pos);
        return;
    }
    Release(FSlots[std::size_t(Pos)]);
    FSlots.erase(FSlots.begin() + Pos);
    CompactIfWasteful();
}

void TLocaleSortKeysVo::Move(int From, int To)
{
    auto Rotate = [From, To](auto& Items) {
        auto First = Items.begin();
        if (From < To)
            std::rotate(First + From, First + From + 1, First + To + 1);
        else if (To < From)
            std::rotate(First + To, First + From, First + From + 1);
    };
    if (FBytes)
        Rotate(FSlots);
    else
        Rotate(FQtKeys);
}

// --- Comparing -------------------------------------------------------------------------------------

int TLocaleSortKeysVo::CompareAfterPrefix(int A, int B) const
{
    const TSlotVo& X = FSlots[std::size_t(A)];
    const TSlotVo& Y = FSlots[std::size_t(B)];
    const std::size_t Common = std::min(TailSize(X), TailSize(Y));
    if (Common != 0)
        if (const int Result = std::memcmp(FTails.data() + X.Offset, FTails.data() + Y.Offset, Common))
            return Sign(Result);
    return X.Size < Y.Size ? -1 : (X.Size > Y.Size ? 1 : 0);
}

int TLocaleSortKeysVo::Compare(int A, int B) const
{
    if (!FBytes) {
        const TQtKeyVo& X = FQtKeys[std::size_t(A)];
        const TQtKeyVo& Y = FQtKeys[std::size_t(B)];
        if (X.Null || Y.Null)
            return int(Y.Null) - int(X.Null);
        if (!X.Key || !Y.Key)
            return int(bool(X.Key)) - int(bool(Y.Key));
        return CompareSortKeysVo(*X.Key, *Y.Key);
    }
    const TSlotVo& X = FSlots[std::size_t(A)];
    const TSlotVo& Y = FSlots[std::size_t(B)];
    const bool XNull = X.Size == NullSize;
    const bool YNull = Y.Size == NullSize;
    if (XNull || YNull)
        return int(YNull) - int(XNull);
    if (X.Prefix != Y.Prefix)
        return X.Prefix < Y.Prefix ? -1 : 1;
    return CompareAfterPrefix(A, B);
}

QStringList SortedDistinctTextsVo(const QStringList& Texts, bool IgnoreCase)
{
    std::vector<QString> Distinct;
    QSet<QString> Seen;
    Seen.reserve(std::min<qsizetype>(Texts.size(), 1 << 16));
    for (const QString& Text : Texts)
        if (!Seen.contains(Text)) {
            Seen.insert(Text);
            Distinct.push_back(Text);
        }
    TLocaleSortKeysVo Keys(IgnoreCase);
    Keys.Assign(int(Distinct.size()),
                [&](int I, QString&) -> std::optional<QStringView> { return QStringView(Distinct[size_t(I)]); });
    std::vector<int> Order(Distinct.size());
    std::iota(Order.begin(), Order.end(), 0);
    // Ties keep the order of first appearance, so the first spelling of equal texts wins.
    std::sort(Order.begin(), Order.end(), [&](int A, int B) {
        const int C = Keys.Compare(A, B);
        return C != 0 ? C < 0 : A < B;
    });
    QStringList Result;
    Result.reserve(qsizetype(Order.size()));
    int Last = -1;
    for (int I : Order) {
        if (Last >= 0 && Keys.Compare(Last, I) == 0)
            continue;
        Result.append(Distinct[size_t(I)]);
        Last = I;
    }
    return Result;
}

} // namespace vorlane
