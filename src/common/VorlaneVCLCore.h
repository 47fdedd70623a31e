#pragma once
// VorlaneVCLCore: the chores every subsystem shares that need no window: locale-aware
// comparison, hex and case helpers, variant text, bookmark and data-source helpers, small
// system queries and the list and stream classes the other units derive from. The engine
// (memory table, drivers, import/export) includes this half only; the widget-facing half is
// common/VorlaneVCLWidgets.h, and common/VorlaneVCL.h includes both.
// Invariants: comparisons use one cached collator per case mode and thread, never one per call.
#include <QCollatorSortKey>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TDataSet;
class TField;

// ======================================================================================
// Strings
// ======================================================================================

//! Locale-aware comparison in the default locale, -1, 0 or 1, over the first PartialLength
//! characters of both texts (the whole texts when PartialLength is 0 or less).
int LocaleCompareStrVo(const QString& S1, const QString& S2, int PartialLength, bool IgnoreCase);
//! The wide-string form; texts are UTF-16 already, so it is the same comparison.
inline int LocaleCompareWideStrVo(const QString& S1, const QString& S2, int PartialLength, bool IgnoreCase)
{
    return LocaleCompareStrVo(S1, S2, PartialLength, IgnoreCase);
}

//! Whole texts, case-sensitive / ignoring case.
inline int AnsiCompareStrVo(const QString& S1, const QString& S2)
{
    return LocaleCompareStrVo(S1, S2, 0, false);
}
inline int AnsiCompareTextVo(const QString& S1, const QString& S2)
{
    return LocaleCompareStrVo(S1, S2, 0, true);
}
inline int WideCompareStrVo(const QString& S1, const QString& S2)
{
    return LocaleCompareStrVo(S1, S2, 0, false);
}
inline int WideCompareTextVo(const QString& S1, const QString& S2)
{
    return LocaleCompareStrVo(S1, S2, 0, true);
}

//! A key that orders like LocaleCompareStrVo on whole texts, for sorting many texts: compute
//! each key once and compare keys with CompareSortKeysVo.
QCollatorSortKey LocaleSortKeyVo(const QString& S, bool IgnoreCase);
inline int CompareSortKeysVo(const QCollatorSortKey& A, const QCollatorSortKey& B)
{
    const int r = A.compare(B);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

//! Case conversion by the default locale's rules.
QString AnsiUpperCaseVo(const QString& S);
QString AnsiLowerCaseVo(const QString& S);

//! Length/2 bytes from the pairs of hex digits (a last unpaired digit is not used); the text is
//! taken as single-byte text. Raises EConvertError naming the 1-based position of the first
//! character that is not a hex digit.
QByteArray HexToBinVo(const QString& Text);
//! Two upper-case hex digits per byte.
QString BinToHexVo(const QByteArray& Bytes);

// ======================================================================================
// Values
// ======================================================================================

//! The variant's text; Null (and Empty) give an empty text.
QString VarToAnsiStrVo(const Variant& V);

//! Lets an object reference travel inside a variant as an object-reference interface. It does
//! not own the object; once the object is destroyed the wrapper answers nullptr.
class TInterfacedObjectWrapper : public IObjectReferenceVo
{
public:
    explicit TInterfacedObjectWrapper(QObject* RefObject) : FRefObject(RefObject) { }
    QObject* RefObject() const override { return FRefObject.data(); }

private:
    QPointer<QObject> FRefObject;
};

//! A varUnknown variant holding a TInterfacedObjectWrapper of the object (nullptr gives an
//! interface variant holding nothing).
Variant RefObjectToVariantVo(QObject* RefObject);
//! The object a variant refers to: nullptr for Null, Empty, an empty interface, an interface
//! that is no object reference, or a freed object. Other kinds raise EVariantError.
QObject* VariantToRefObjectVo(const Variant& V);

// ======================================================================================
// Data helpers
// ======================================================================================

//! The dataset's own comparison of two bookmarks: -1, 0 or 1.
int DataSetCompareBookmarksVo(TDataSet* DataSet, const TBookmark& Bookmark1, const TBookmark& Bookmark2);
//! A bookmark is valid when it is given (not empty) and the dataset accepts it.
bool DataSetBookmarkValidVo(TDataSet* DataSet, const TBookmark& Bookmark);

//! The dataset of the data source a component's published property (found ignoring case)
//! refers to. nullptr when there is no such property, it is not of a class type, its value
//! cannot be read, or the value is no data source.
TDataSet* GetDataSetFromDataSourcePropVo(const QObject* Component,
                                         const QString& PropName = QStringLiteral("DataSource"));

// ======================================================================================
// System queries
// ======================================================================================

//! First day of the week of the default locale: 0 = Monday … 6 = Sunday.
int GetFirstDayOfWeekVo();

//! Writes Text to the debug channel.
void OutputDebugStringVo(const QString& Text);

// ======================================================================================
// Lists
// ======================================================================================

//! A list of pointers that does not own its items. Sort takes a three-way comparison of two
//! items and keeps equal items in their order. An item leaving the list (Delete, Remove,
//! SetItems, Clear) passes through Release, which owning lists override; Extract bypasses it.
template <typename T>
class TPointerListVo
{
public:
    using TCompare = std::function<int(T* Item1, T* Item2)>;

    TPointerListVo() = default;
    virtual ~TPointerListVo() = default;
    TPointerListVo(const TPointerListVo&) = delete;
    TPointerListVo& operator=(const TPointerListVo&) = delete;

    int Count() const { return int(FList.size()); }
    T* Items(int Index) const { return FList[CheckIndex(Index)]; }
    //! Replaces an item, releasing the one it replaces.
    void SetItems(int Index, T* Item)
    {
        T*& slot = FList[CheckIndex(Index)];
        if (slot != Item) {
            T* old = slot;
            slot = Item;
            Release(old);
        }
    }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    int Add(T* Item)
    {
        FList.push_back(Item);
        return Count() - 1;
    }
    void Insert(int Index, T* Item)
    {
        if (Index < 0 || Index > Count())
            Error(Index);
        FList.insert(FList.begin() + Index, Item);
    }
    void Delete(int Index)
    {
        T* item = FList[CheckIndex(Index)];
        FList.erase(FList.begin() + Index);
        Release(item);
    }
    //! Removes the first occurrence of Item; its former index or -1.
    int Remove(T* Item)
    {
        const int i = IndexOf(Item);
        if (i >= 0)
            Delete(i);
        return i;
    }
    //! Takes Item out without releasing it; the item or nullptr when absent.
    T* Extract(T* Item)
    {
        const int i = IndexOf(Item);
        if (i < 0)
            return nullptr;
        FList.erase(FList.begin() + i);
        return Item;
    }
    int IndexOf(const T* Item) const
    {
        const auto it = std::find(FList.begin(), FList.end(), Item);
        return it == FList.end() ? -1 : int(it - FList.begin());
    }
    void Exchange(int Index1, int Index2) { std::swap(FList[CheckIndex(Index1)], FList[CheckIndex(Index2)]); }
    void Move(int CurIndex, int NewIndex)
    {
        CheckIndex(NewIndex);
        T* item = FList[CheckIndex(CurIndex)];
        FList.erase(FList.begin() + CurIndex);
        FList.insert(FList.begin() + NewIndex, item);
    }
    void Clear()
    {
        std::vector<T*> items;
        items.swap(FList);
        for (T* item : items)
            Release(item);
    }
    int Capacity() const { return int(FList.capacity()); }
    void SetCapacity(int Value) { FList.reserve(size_t(std::max(Value, 0))); }

    void Sort(const TCompare& Compare)
    {
        std::stable_sort(FList.begin(), FList.end(), [&](T* a, T* b) { return Compare(a, b) < 0; });
    }

    typename std::vector<T*>::const_iterator begin() const { return FList.begin(); }
    typename std::vector<T*>::const_iterator end() const { return FList.end(); }

protected:
    std::vector<T*>& List() { return FList; }
    //! Called for an item that left the list.
    virtual void Release(T* /*Item*/) { }

private:
    [[noreturn]] static void Error(int Index) { throw EListError(Format("List index out of bounds (%d)", Index)); }
    size_t CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= Count())
            Error(Index);
        return size_t(Index);
    }

    std::vector<T*> FList;
};

//! A list of object pointers that owns (deletes) its items only when created owning.
template <typename T>
class TObjectListVo : public TPointerListVo<T>
{
public:
    explicit TObjectListVo(bool AOwnsObjects = false) : FOwnsObjects(AOwnsObjects) { }
    // The base destructor can no longer reach Release, so the items are freed here.
    ~TObjectListVo() override { this->Clear(); }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

protected:
    void Release(T* Item) override
    {
        if (FOwnsObjects)
            delete Item;
    }

private:
    bool FOwnsObjects;
};

//! The fields of a dataset, in the order they were added; the dataset owns them.
class TFieldListVo : public TPointerListVo<TField>
{
};

// ======================================================================================
// Streams
// ======================================================================================

//! A memory stream whose capacity is always a multiple of 8192 bytes: every requested capacity
//! that differs from the current size is rounded up to one (writes request exactly the new end),
//! and capacity 0 frees the memory. Capacity() reports that rounded value; the block behind it
//! may be larger and grows geometrically, so writing byte by byte stays linear.
//! An allocation failure raises EStreamError "Out of memory while expanding memory stream".
class TMemoryStreamVo : public TMemoryStream
{
public:
    static constexpr qint64 FHalfMemoryDelta = 4096;

    TMemoryStreamVo() = default;
    ~TMemoryStreamVo() override;

    qint64 Write(const void* Buffer, qint64 Count) override;
    //! The capacity follows the size (SetCapacity(NewSize)); growth is zero-filled.
    void SetSize(qint64 NewSize) override;

protected:
    char* Realloc(qint64& NewCapacity) override;

private:
    //! Bytes allocated behind Memory(); at least Capacity().
    qint64 FBlockSize = 0;
};

} // namespace vorlane
