#pragma once
// TLocaleSortKeysVo: a column of locale sort keys, one slot per row, for sorting and placing many
// texts by the locale-aware comparison without a collator call per comparison.
// Invariants:
//  - Compare(A, B) orders slots exactly like LocaleCompareStrVo(TextA, TextB, 0, IgnoreCase) in
//    the default locale the column was made in, with Null before every text and equal to Null;
//  - with ICU, and in the C locale (HasPrefixes()), a slot keeps its key as bytes: the first eight
//    inline as a big-endian integer, the rest in one shared tail buffer, so most comparisons are
//    one integer compare and a tie costs one memcmp; without ICU in any other locale a slot keeps
//    a QCollatorSortKey instead;
//  - slot operations never reorder other slots: Insert/Erase/Move act like the same operation on
//    a vector, so the owner can keep slot i bound to row i.
#include <QByteArray>
#include <QCollatorSortKey>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

class TLocaleSortKeysVo
{
public:
    //! Keys compared like LocaleCompareStrVo with IgnoreCase, in the current default locale.
    explicit TLocaleSortKeysVo(bool IgnoreCase);
    ~TLocaleSortKeysVo();
    TLocaleSortKeysVo(TLocaleSortKeysVo&&) noexcept;
    TLocaleSortKeysVo& operator=(TLocaleSortKeysVo&&) noexcept;

    //! Whether slots hold collation bytes with inline prefixes (Prefix and CompareAfterPrefix work).
    bool HasPrefixes() const { return FBytes; }
    bool IgnoreCase() const { return FIgnoreCase; }
    int Count() const;

    // --- Filling ---------------------------------------------------------------------------------

    //! The text of row Index, or std::nullopt for Null. The view may point into Scratch (one per
    //! calling thread) and must stay valid until the next call on that thread.
    using TTextAtVo = std::function<std::optional<QStringView>(int Index, QString& Scratch)>;
    //! Replaces every slot by Count slots filled from TextAt. With byte keys the work is split
    //! over up to MaxThreads threads (0: as many as pay off); TextAt must then be safe to call from
    //! several threads at once. The result does not depend on the number of threads.
    void Assign(int Count, const TTextAtVo& TextAt, int MaxThreads = 0);
    //! The key of Text (std::nullopt: Null) into slot Pos.
    void Set(int Pos, std::optional<QStringView> Text);
    //! A new Null slot at Pos; the slots from Pos on move up by one.
    void Insert(int Pos);
    void Erase(int Pos);
    //! The slot at From goes to To, the ones between shift by one.
    void Move(int From, int To);

    // --- Comparing -------------------------------------------------------------------------------

    bool IsNull(int Pos) const
    {
        return FBytes ? FSlots[std::size_t(Pos)].Size == NullSize : FQtKeys[std::size_t(Pos)].Null;
    }
    //! Slot A against slot B, ascending, Null first: -1, 0 or 1.
    int Compare(int A, int B) const;
    //! The first eight key bytes of a non-Null slot as a big-endian integer, zero padded; a smaller
    //! prefix means a smaller text. Byte keys only.
    std::uint64_t Prefix(int Pos) const { return FSlots[std::size_t(Pos)].Prefix; }
    //! Two non-Null slots with equal prefixes, by the rest of their keys: -1, 0 or 1. Byte keys only.
    int CompareAfterPrefix(int A, int B) const;

private:
    class TBuilderVo;
    static constexpr std::uint32_t NullSize = 0xFFFFFFFFu;
    static constexpr std::size_t PrefixBytes = 8;

    //! One row's key: Size key bytes, the first PrefixBytes in Prefix, the rest at Offset in FTails.
    struct TSlotVo
    {
        std::uint64_t Prefix = 0;
        std::size_t Offset = 0;
        std::uint32_t Size = NullSize;
    };

    std::size_t TailSize(const TSlotVo& Slot) const;
    //! Makes a slot of Key, appending its tail to Tails.
    static TSlotVo MakeSlot(const std::uint8_t* Key, std::size_t Size, std::vector<std::uint8_t>& Tails);
    void FillRange(TBuilderVo& Builder, const TTextAtVo& TextAt, int From, int To, std::vector<std::uint8_t>& Tails);
    void AssignBytes(int Count, const TTextAtVo& TextAt, int MaxThreads);
    void Release(const TSlotVo& Slot);
    //! Rewrites the tails without the ones no slot uses any more, once they are the larger part.
    void CompactIfWasteful();

    bool FIgnoreCase;
    bool FBytes = false;
    //! The ICU locale (empty in the C locale) and the builder for single keys (byte keys only).
    QByteArray FLocaleName;
    std::unique_ptr<TBuilderVo> FBuilder;
    std::vector<TSlotVo> FSlots;
    std::vector<std::uint8_t> FTails;
    //! Bytes of FTails no slot refers to.
    std::size_t FUnusedTails = 0;
    //! A slot when there are no byte keys. An empty text has no key: Qt's keys would tie it with
    //! texts of ignorable characters, which the comparison puts after it.
    struct TQtKeyVo
    {
        bool Null = true;
        std::optional<QCollatorSortKey> Key;
    };
    static TQtKeyVo MakeQtKey(QStringView Text, bool IgnoreCase);
    std::vector<TQtKeyVo> FQtKeys;
};

//! The distinct texts of Texts in locale order (compared like LocaleCompareStrVo with IgnoreCase):
//! texts that compare equal count once, with the first spelling kept. Exact repeats are dropped by
//! hash first, so only distinct texts get a key and take part in the sort.
QStringList SortedDistinctTextsVo(const QStringList& Texts, bool IgnoreCase);

} // namespace vorlane
