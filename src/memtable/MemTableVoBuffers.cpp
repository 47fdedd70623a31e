// TCustomMemTableVo: the record buffers — the buffer cache, loading rows without copying,
// copy-on-write, bookmarks and their resolution by hash code, field values read and written
// by state, calculated values cached per view node, and instant reads.
#include <QtEndian>
#include <cmath>

#include "memtable/MTAggregatesVo.h"
#include "memtable/MemBlobStreamVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RecordsViewVo.h"
#include "memtable/RefObjectFieldVo.h"
#include "platform/core/ScopeExit.h"
#include "platform/db/DBConsts.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

const char* const SNotInstantReadMode = "TCustomMemTableVo not in instant read mode.";
// The two %s are filled in this order by GetFieldData: the type name first, then the field's
// display name.
const char* const SUnsupportedFieldType = "Unsupported field type (%s) in field %s";

TField* CreateRefObjectField(QObject* Owner)
{
    return new TRefObjectField(Owner);
}

//! Field types whose values the store can hold (a data field class exists for them).
bool IsStorableType(TFieldType Type)
{
    return DataFieldClassForFieldType(Type) != nullptr;
}

} // namespace

// ---- TBookmarkDataVo ----------------------------------------------------------------------------

TBookmark TBookmarkDataVo::ToBookmark() const
{
    // A hash code of 0 stands for no record and gives an empty bookmark. FromBookmark refuses that
    // one by its length, so "no record" survives the round trip.
    if (HashCode == 0)
        return TBookmark();
    // The layout is fixed: bytes 0-7 hold the hash code, 8-11 the view row, 12-15 the sorted
    // position. Little endian is forced, so the bytes do not depend on the host. FromBookmark must
    // read the same offsets.
    TBookmark Result(ByteSize, '\0');
    qToLittleEndian<quint64>(HashCode, Result.data());
    qToLittleEndian<qint32>(RecViewIndex, Result.data() + 8);
    qToLittleEndian<qint32>(InSortedListIndex, Result.data() + 12);
    return Result;
}

TBookmarkDataVo TBookmarkDataVo::FromBookmark(const TBookmark& Bookmark)
{
    TBookmarkDataVo Result;
    // A bookmark of any other length, the empty one included, yields default data instead of being
    // read past its end.
    if (Bookmark.size() != ByteSize)
        return Result;
    Result.HashCode = qFromLittleEndian<quint64>(Bookmark.constData());
    Result.RecViewIndex = qFromLittleEndian<qint32>(Bookmark.constData() + 8);
    Result.InSortedListIndex = qFromLittleEndian<qint32>(Bookmark.constData() + 12);
    return Result;
}

// ---- TMTRecBuf ----------------------------------------------------------------------------------

void TMTRecBuf::Reset(int ValueCount)
{
    // InUse and the two generation stamps are left alone. InUse belongs to the cache, and the
    // stamps mean nothing while MemRec is null, because BufferRec returns before it compares them.
    Unlink();
    BookmarkData = TBookmarkDataVo();
    BookmarkFlag = bfCurrent;
    RecordStatus = -2;
    RecordNumber = -1;
    NewTreeNodeExpanded = false;
    NewTreeNodeHasChildren = false;
    Values.assign(std::size_t(ValueCount), Variant::Null());
    CalcValues.clear();
    NeedUpdateCalcFields = false;
}

// Cuts the buffer off from the store but leaves Values and BookmarkData in place, so its values
// can still be read and its record can still be looked up by hash code.
void TMTRecBuf::Unlink()
{
    RecView = nullptr;
    MemRec = nullptr;
    UseMemRec = false;
}

// ---- The buffer cache ---------------------------------------------------------------------------

int TCustomMemTableVo::StoreColumnCount() const
{
    TMemTableDataVo* Data = MemTableData();
    return Data ? Data->DataStruct()->Count() : 0;
}

// Takes the first free slot, or adds one when all are in use. Slots are held by unique_ptr, so
// growth of the cache moves the owners and not the buffers, and pointers already handed out stay
// valid.
TMTRecBuf* TCustomMemTableVo::TakeCacheSlot()
{
    TMTRecBuf* Slot = nullptr;
    for (const auto& Candidate : FRecordCache)
        if (!Candidate->InUse) {
            Slot = Candidate.get();
            break;
        }
    if (!Slot) {
        FRecordCache.push_back(std::make_unique<TMTRecBuf>());
        Slot = FRecordCache.back().get();
    }
    Slot->Reset(StoreColumnCount());
    Slot->InUse = true;
    return Slot;
}

TRecordBuffer* TCustomMemTableVo::AllocRecordBuffer()
{
    return TakeCacheSlot();
}

void TCustomMemTableVo::FreeRecordBuffer(TRecordBuffer*& Buffer)
{
    TMTRecBuf* Freed = RecBuf(Buffer);
    Buffer = nullptr;
    if (!Freed)
        return;
    // Resetting to 0 columns drops the values and record pointers at once, so a spare slot holds
    // on to nothing from the store.
    Freed->Reset(0);
    Freed->InUse = false;
    Freed->RecordStatus = -1;
    // Spare slots are kept for reuse, but not more than a couple beyond the window.
    const std::size_t Keep = std::size_t(std::max(BufferCount(), 0)) + 3;
    // Trims from the tail and stops at a slot in use, so a buffer somebody still holds is not
    // destroyed; the cache may then stay above the limit. With a BufferCount of 10, Keep is 13: of
    // 15 slots whose last two are free both go, but if the last one is in use none does.
    while (FRecordCache.size() > Keep && !FRecordCache.back()->InUse)
        FRecordCache.pop_back();
}

void TCustomMemTableVo::InternalInitRecord(TRecordBuffer* Buffer)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    // Unlinking comes first so that the buffer reads its own Values from now on; while UseMemRec
    // is set, BufferValue would still return the former record's data.
    Buf->Unlink();
    // The array is reused from record to record: only values that are not Null yet change.
    const std::size_t Count = std::size_t(StoreColumnCount());
    if (Buf->Values.size() == Count) {
        for (Variant& Value : Buf->Values)
            if (!Value.IsNull())
                Value = Variant::Null();
    } else {
        Buf->Values.assign(Count, Variant::Null());
    }
    Buf->NeedUpdateCalcFields = false;
    Buf->NewTreeNodeExpanded = false;
    Buf->NewTreeNodeHasChildren = false;
}

void TCustomMemTableVo::InitRecord(TRecordBuffer* Buffer)
{
    TDataSet::InitRecord(Buffer);
    TMTRecBuf* Buf = RecBuf(Buffer);
    Buf->MemRec = nullptr;
    Buf->BookmarkData = TBookmarkDataVo();
    Buf->BookmarkFlag = bfInserted;
    // GetRecNo adds 1 to this, so a new record reports number 0, and InstantReadCurRow turns that
    // into -1.
    Buf->RecordNumber = -1;
}

// ---- Loading rows -------------------------------------------------------------------------------

void TCustomMemTableVo::LoadBufferFromRow(TMTRecBuf* Buffer, int Row)
{
    // Row is not checked here and must be an existing view row; InstantReadEnter tests the range
    // before it calls.
    LoadBufferFromNode(Buffer, FRecordsView->GetViewRecord(Row), Row);
}

void TCustomMemTableVo::LoadBufferFromNode(TMTRecBuf* Buffer, TMemRecViewVo* Node, int Row)
{
    // No value is copied. The buffer keeps pointers to the node and its record, and UseMemRec
    // sends BufferValue to the record until CopyOnWrite or DetachBuffersFrom gives the buffer
    // values of its own.
    TMemoryRecordVo* MemRec = Node->Data();
    Buffer->RecView = Node;
    Buffer->MemRec = MemRec;
    // Both stamps record the state in which the pointers were taken. BufferRec compares them with
    // the table's counters before it hands the record out.
    Buffer->Generation = FListGeneration;
    Buffer->NodeGeneration = FNodeGeneration;
    Buffer->BookmarkData.HashCode = MemRec->HashCode();
    Buffer->BookmarkData.RecViewIndex = Row;
    // The sorted position is not looked up at load time; GetBookmarkData and ResolveBookmark fill
    // it in when a bookmark is asked for.
    Buffer->BookmarkData.InSortedListIndex = -1;
    Buffer->BookmarkFlag = bfCurrent;
    Buffer->RecordNumber = Row;
    Buffer->RecordStatus = 0;
    Buffer->UseMemRec = true;
    // The flag is set only when the node's cache is too short. With 3 calculated fields, a cache
    // of 3 values is used as it is, while an emptied one makes CalculateFields compute again.
    Buffer->NeedUpdateCalcFields = CalcFieldsCount() > 0 && !LookupBufferFilled(Node);
    if (CalcFieldsCount() > 0)
        GetCalcFields(Buffer);
}

bool TCustomMemTableVo::LookupBufferFilled(const TMemRecViewVo* Node) const
{
    // The size alone decides, whatever the values are. Emptying the cache is therefore the way to
    // mark it stale, as CalcLookupBuffer does.
    return Node && Node->LookupBuffer().size() >= std::size_t(CalcFieldsCount());
}

void TCustomMemTableVo::CalcLookupBuffer(TMemoryRecordVo* MemRec, TMemRecViewVo* Node)
{
    if (!FActive || !Node || CalcFieldsCount() == 0)
        return;
    // Emptied before the load, so that LoadBufferFromNode finds the cache unfilled and
    // recalculates.
    Node->LookupBuffer().clear();
    // A temporary instant buffer carries the calculation. It reads the stored record, so
    // SetCalcFieldData also writes the results into the node, where they outlive the buffer. The
    // scope exit pops it even when a calculation throws.
    TMTRecBuf* Buffer = PushInstantBuffer();
    const auto Finish = MakeScopeExit([&] { InstantReadLeave(); });
    LoadBufferFromNode(Buffer, Node, FRecordsView->IndexOfRec(MemRec));
}

// ---- Keeping buffer pointers valid ---------------------------------------------------------------

TMemoryRecordVo* TCustomMemTableVo::BufferRec(TMTRecBuf* Buffer)
{
    // Pointers are brought up to date when a buffer is read, not when the store changes. A new
    // list generation means finding the record again by hash code; a new node generation alone
    // means the record still stands and just its view node is looked up again.
    if (!Buffer->MemRec)
        return nullptr;
    if (Buffer->Generation != FListGeneration) {
        // A list-level change of the store since the buffer was loaded: the record may be gone.
        TMemoryRecordVo* MemRec = FindRecByHash(Buffer->BookmarkData.HashCode);
        // If the record is gone, MemRec becomes null and later calls return at the top. UseMemRec
        // is cleared below, so that reads fall back on the buffer's own Values.
        Buffer->MemRec = MemRec;
        Buffer->RecView = MemRec ? FRecordsView->NodeOfRecord(MemRec) : nullptr;
        Buffer->Generation = FListGeneration;
        Buffer->NodeGeneration = FNodeGeneration;
        if (!MemRec)
            Buffer->UseMemRec = false;
    } else if (Buffer->NodeGeneration != FNodeGeneration) {
        Buffer->RecView = FRecordsView->NodeOfRecord(Buffer->MemRec);
        Buffer->NodeGeneration = FNodeGeneration;
    }
    return Buffer->MemRec;
}

// Lets go of a record while it can still be read. Buffers that read it directly take a copy of its
// values first; one that already has its own copy keeps its edits and loses only the pointers.
void TCustomMemTableVo::DetachBuffersFrom(TMemoryRecordVo* MemRec)
{
    auto Detach = [MemRec](TMTRecBuf* Buffer) {
        if (Buffer->MemRec != MemRec)
            return;
        if (Buffer->UseMemRec)
            Buffer->Values = MemRec->Data();
        // Must follow the copy, since Unlink clears the UseMemRec flag that decides whether one is
        // needed.
        Buffer->Unlink();
    };
    for (const auto& Slot : FRecordCache)
        if (Slot->InUse)
            Detach(Slot.get());
    // This buffer lives outside the record cache, so the loop above does not reach it.
    if (FOldValueBuffer)
        Detach(FOldValueBuffer.get());
}

void TCustomMemTableVo::InvalidateBufferLinks()
{
    // Raising the counters makes loaded buffers stale without visiting them; each is refreshed at
    // its next BufferRec call.
    ++FListGeneration;
    ++FNodeGeneration;
    FHashRecMapValid = false;
    // The map holds plain record pointers that may no longer be good, so it is emptied at once and
    // rebuilt at the next lookup by hash code.
    FHashRecMap.clear();
}

// ---- Bookmarks ----------------------------------------------------------------------------------

void TCustomMemTableVo::RebuildHashMap()
{
    FHashRecMap.clear();
    TMemTableDataVo* Data = MemTableData();
    if (Data) {
        TRecordsListVo* List = Data->RecordsList();
        FHashRecMap.reserve(List->Count());
        for (int i = 0; i < List->Count(); ++i) {
            TMemoryRecordVo* MemRec = List->Rec(i);
            // If two records had the same hash code, the later one in the list would replace the
            // earlier in the map.
            FHashRecMap.insert(MemRec->HashCode(), MemRec);
        }
    }
    // Set even without a store, so that lookups in an empty map do not rebuild it each time.
    FHashRecMapValid = true;
}

TMemoryRecordVo* TCustomMemTableVo::FindRecByHash(quint64 HashCode)
{
    if (HashCode == 0)
        return nullptr;
    // The map is built at the first lookup after an invalidation: one pass over the records list,
    // then direct access for later lookups.
    if (!FHashRecMapValid)
        RebuildHashMap();
    return FHashRecMap.value(HashCode, nullptr);
}

TMemoryRecordVo* TCustomMemTableVo::FindRecOfBookmark(const TBookmarkDataVo& Data)
{
    if (Data.HashCode == 0 || !FRecordsView)
        return nullptr;
    // The stored row is just a hint, accepted when the record found there has the right hash code.
    // If a bookmark was taken at row 5 and a row above has since gone, row 5 holds another record
    // and the map finds the right one.
    const int Row = Data.RecViewIndex;
    if (Row >= 0 && Row < FRecordsView->Count()) {
        TMemoryRecordVo* MemRec = FRecordsView->GetRec(Row);
        if (MemRec->HashCode() == Data.HashCode)
            return MemRec;
    }
    // The map covers the whole records list, so the result may be a record that the view does not
    // show. Callers that need a row must check for one.
    return FindRecByHash(Data.HashCode);
}

// Finds the record and corrects both positions in Data. A non-null result can still come with a
// negative RecViewIndex when the view lacks the record, which is why BookmarkToRecNo and
// InternalGotoBookmark test both.
TMemoryRecordVo* TCustomMemTableVo::ResolveBookmark(TBookmarkDataVo& Data)
{
    TMemoryRecordVo* MemRec = FindRecOfBookmark(Data);
    if (!MemRec) {
        Data.RecViewIndex = -1;
        Data.InSortedListIndex = -1;
        return nullptr;
    }
    const int Row = Data.RecViewIndex;
    // The row is looked up again only when the hint is out of range or points at another record.
    if (Row < 0 || Row >= FRecordsView->Count() || FRecordsView->GetRec(Row) != MemRec)
        Data.RecViewIndex = FRecordsView->IndexOfRec(MemRec);
    TMemRecViewVo* Node = FRecordsView->NodeOfRecord(MemRec);
    Data.InSortedListIndex = Node ? Node->InSortedListIndex() : -1;
    return MemRec;
}

TBookmark TCustomMemTableVo::GetBookmarkData(TRecordBuffer* Buffer) const
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    TBookmarkDataVo Data = Buf->BookmarkData;
    // Being const, this method does not refresh the buffer. It uses the node only if both stamps
    // are current; otherwise the sorted position already stored goes out unchanged.
    if (Buf->MemRec && Buf->Generation == FListGeneration && Buf->NodeGeneration == FNodeGeneration && Buf->RecView)
        Data.InSortedListIndex = Buf->RecView->InSortedListIndex();
    return Data.ToBookmark();
}

void TCustomMemTableVo::SetBookmarkData(TRecordBuffer* Buffer, const TBookmark& Data)
{
    RecBuf(Buffer)->BookmarkData = TBookmarkDataVo::FromBookmark(Data);
}

bool TCustomMemTableVo::BookmarkValid(const TBookmark& Bookmark)
{
    // True for a record in the store even if the view does not show it; BookmarkInVisibleView asks
    // the narrower question.
    return FActive && FindRecOfBookmark(TBookmarkDataVo::FromBookmark(Bookmark)) != nullptr;
}

int TCustomMemTableVo::CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2)
{
    // Empty bookmarks are left to the base class. Others are ordered by position in the sorted
    // list, so positions 3 and 7 give -1. A bookmark without a node counts as -1: it comes before
    // those with a position and equals another one without.
    if (Bookmark1.isEmpty() || Bookmark2.isEmpty())
        return TDataSet::CompareBookmarks(Bookmark1, Bookmark2);
    auto SortedIndex = [this](const TBookmark& Bookmark) {
        TMemoryRecordVo* MemRec = FActive ? FindRecOfBookmark(TBookmarkDataVo::FromBookmark(Bookmark)) : nullptr;
        TMemRecViewVo* Node = MemRec ? FRecordsView->NodeOfRecord(MemRec) : nullptr;
        return Node ? Node->InSortedListIndex() : -1;
    };
    const int Index1 = SortedIndex(Bookmark1);
    const int Index2 = SortedIndex(Bookmark2);
    return Index1 < Index2 ? -1 : (Index1 > Index2 ? 1 : 0);
}

TBookmark TCustomMemTableVo::RecToBookmark(TMemoryRecordVo* MemRec) const
{
    TBookmarkDataVo Data;
    // Only the hash code is filled in, with no row hint, and a null record gives an empty
    // bookmark.
    Data.HashCode = MemRec ? MemRec->HashCode() : 0;
    return Data.ToBookmark();
}

TMemoryRecordVo* TCustomMemTableVo::BookmarkToRec(const TBookmark& Bookmark)
{
    return FActive ? FindRecOfBookmark(TBookmarkDataVo::FromBookmark(Bookmark)) : nullptr;
}

int TCustomMemTableVo::BookmarkToRecNo(const TBookmark& Bookmark)
{
    if (!FActive)
        return -1;
    TBookmarkDataVo Data = TBookmarkDataVo::FromBookmark(Bookmark);
    if (!ResolveBookmark(Data) || Data.RecViewIndex < 0)
        return -1;
    // Record numbers count from 1, so view row 0 gives 1. A closed table, an unknown bookmark and
    // a record outside the view give -1.
    return Data.RecViewIndex + 1;
}

bool TCustomMemTableVo::BookmarkInVisibleView(const TBookmark& Bookmark)
{
    return BookmarkToRecNo(Bookmark) > 0;
}

void TCustomMemTableVo::InternalGotoBookmark(const TBookmark& Bookmark)
{
    TBookmarkDataVo Data = TBookmarkDataVo::FromBookmark(Bookmark);
    // Raises before FRecordPos is touched, so a failed jump leaves the position as it was.
    if (!ResolveBookmark(Data) || Data.RecViewIndex < 0)
        DatabaseError(Msg(DBConsts::SRecordNotFound), this);
    FRecordPos = Data.RecViewIndex;
}

void TCustomMemTableVo::InternalSetToRecord(TRecordBuffer* Buffer)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    TMemoryRecordVo* MemRec = BufferRec(Buf);
    if (MemRec) {
        const int Row = Buf->RecordNumber;
        // The row remembered by the buffer is tried first, which saves the search when nothing has
        // moved.
        if (Row >= 0 && Row < FRecordsView->Count() && FRecordsView->GetRec(Row) == MemRec) {
            FRecordPos = Row;
            return;
        }
        const int Found = FRecordsView->IndexOfRec(MemRec);
        if (Found >= 0) {
            FRecordPos = Found;
            return;
        }
    }
    // Reached when the buffer has no live record or the view does not show it. The bookmark is the
    // last resort, and it raises if it leads to no row.
    InternalGotoBookmark(Buf->BookmarkData.ToBookmark());
}

// ---- Field values -------------------------------------------------------------------------------

TRecordBuffer* TCustomMemTableVo::GetActiveRecordBuffer()
{
    // Editing outside instant reads: the active buffer (the path every field write takes).
    if ((State() == dsInsert || State() == dsEdit) && FInstantBuffers.empty())
        return ActiveBuffer();
    switch (State()) {
    case dsCalcFields: return CalcBuffer();
    case dsFilter: return TDataSet::GetActiveRecordBuffer();
    case dsOldValue:
    case dsCurValue: {
        // Old and current values are read through a separate buffer linked to the stored record,
        // which bypasses edits held in the active buffer. GetFieldData then takes OldData for
        // dsOldValue, and BufferValue the record's present data for dsCurValue.
        TRecordBuffer* Source = InstantReadMode() ? FInstantBuffers.back() : ActiveBuffer();
        TMemoryRecordVo* MemRec = Source && (InstantReadMode() || !IsEmpty()) ? BufferRec(RecBuf(Source)) : nullptr;
        if (!MemRec)
            return nullptr;
        if (!FOldValueBuffer)
            FOldValueBuffer = std::make_unique<TMTRecBuf>();
        FOldValueBuffer->Reset(StoreColumnCount());
        FOldValueBuffer->MemRec = MemRec;
        // The hash code lets BufferRec find the record again if the list changes while this buffer
        // is still held.
        FOldValueBuffer->BookmarkData.HashCode = MemRec->HashCode();
        FOldValueBuffer->Generation = FListGeneration;
        FOldValueBuffer->NodeGeneration = FNodeGeneration;
        FOldValueBuffer->UseMemRec = true;
        return FOldValueBuffer.get();
    }
    default: break;
    }
    // The innermost instant read takes precedence over dsInternalCalc and the base class's choice.
    if (InstantReadMode())
        return FInstantBuffers.back();
    if (State() == dsInternalCalc)
        return CalcBuffer();
    return TDataSet::GetActiveRecordBuffer();
}

const Variant& TCustomMemTableVo::BufferValue(TMTRecBuf* Buffer, int Column)
{
    // Static because the result is a reference and must outlive the call. References into a record
    // or buffer last only as long as its values stay unchanged; ReadBufferValue returns a copy.
    static const Variant NullValue = Variant::Null();
    if (Column < 0)
        return NullValue;
    // Called before UseMemRec is tested, because BufferRec may clear that flag when the record is
    // gone.
    TMemoryRecordVo* MemRec = BufferRec(Buffer);
    if (Buffer->UseMemRec && MemRec) {
        const TRecDataValues& Data = MemRec->Data();
        // A record with fewer values than the structure has columns reads as Null in the columns
        // it lacks.
        return std::size_t(Column) < Data.size() ? Data[std::size_t(Column)] : NullValue;
    }
    return std::size_t(Column) < Buffer->Values.size() ? Buffer->Values[std::size_t(Column)] : NullValue;
}

Variant TCustomMemTableVo::ReadBufferValue(TMTRecBuf* Buffer, int Column)
{
    return BufferValue(Buffer, Column);
}

Variant TCustomMemTableVo::GetFieldData(TField* Field, TRecordBuffer* Buffer)
{
    if (!IsStorableType(Field->DataType()))
        DatabaseErrorFmt(Msg(SUnsupportedFieldType), this, FieldTypeName(Field->DataType()), Field->DisplayName());
    TMTRecBuf* Buf = RecBuf(Buffer);
    // Field numbers count from 1 and columns from 0: FieldNo 3 reads column 2, while FieldNo 0
    // gives -1 and so Null.
    const int Column = Field->FieldNo() - 1;
    Variant Value;
    TMemoryRecordVo* MemRec = State() == dsOldValue ? BufferRec(Buf) : nullptr;
    // If the record keeps no old value for this column, the buffer's value is returned in its
    // place.
    if (MemRec && Column >= 0 && std::size_t(Column) < MemRec->OldData().size())
        Value = MemRec->OldData()[std::size_t(Column)];
    else
        Value = ReadBufferValue(Buf, Column);
    if (OnGetFieldValue)
        OnGetFieldValue(this, Field, Value);
    return Value;
}

Variant TCustomMemTableVo::GetCalcFieldData(TField* Field, TRecordBuffer* Buffer)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    const int Index = Field->CalcIndex();
    if (Index < 0)
        return Variant::Null();
    Variant Value = Variant::Null();
    // The node's cache serves only a buffer that reads the stored record. An edited buffer has its
    // own results in CalcValues.
    TMemRecViewVo* Node = Buf->UseMemRec && BufferRec(Buf) ? Buf->RecView : nullptr;
    if (Node && Node->LookupBuffer().size() > std::size_t(Index))
        Value = Node->LookupBuffer()[std::size_t(Index)];
    else if (std::size_t(Index) < Buf->CalcValues.size())
        Value = Buf->CalcValues[std::size_t(Index)];
    if (OnGetFieldValue)
        OnGetFieldValue(this, Field, Value);
    return Value;
}

void TCustomMemTableVo::SetCalcFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    const int Index = Field->CalcIndex();
    if (Index < 0)
        return;
    // Sized for all calculated fields at the first write, and at least far enough for Index: with
    // 4 fields, Index 1 gives 4 entries and Index 5 would give 6.
    const std::size_t Count = std::size_t(std::max(CalcFieldsCount(), Index + 1));
    if (Buf->CalcValues.size() < Count)
        Buf->CalcValues.resize(Count, Variant::Null());
    Buf->CalcValues[std::size_t(Index)] = Value;
    // Only values computed from the stored record may enter the node's cache; those of an
    // edited copy would outlive a cancel.
    TMemRecViewVo* Node = Buf->UseMemRec && BufferRec(Buf) ? Buf->RecView : nullptr;
    if (Node) {
        if (Node->LookupBuffer().size() < Count)
            Node->LookupBuffer().resize(Count, Variant::Null());
        Node->LookupBuffer()[std::size_t(Index)] = Value;
    }
}

void TCustomMemTableVo::ClearCalcFields(TRecordBuffer* Buffer)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    if (!Buf->CalcValues.empty() || CalcFieldsCount() > 0)
        Buf->CalcValues.assign(std::size_t(CalcFieldsCount()), Variant::Null());
    TMemRecViewVo* Node = Buf->UseMemRec && BufferRec(Buf) ? Buf->RecView : nullptr;
    if (Node)
        Node->LookupBuffer().assign(std::size_t(CalcFieldsCount()), Variant::Null());
}

void TCustomMemTableVo::CalculateFields(TRecordBuffer* Buffer)
{
    // A buffer with its own copy of the values does not take the shortcut below and is calculated
    // on each call.
    TMTRecBuf* Buf = RecBuf(Buffer);
    // A buffer reading its stored record is served from the node's cache.
    if (Buf->UseMemRec && BufferRec(Buf) && !Buf->NeedUpdateCalcFields)
        return;
    TDataSet::CalculateFields(Buffer);
    // Cleared after the calculation, so that one ended by an exception is repeated next time.
    Buf->NeedUpdateCalcFields = false;
}

void TCustomMemTableVo::CopyOnWrite(TMTRecBuf* Buffer)
{
    if (!Buffer->UseMemRec)
        return;
    // If the record is gone, the buffer keeps the Values it has. They are brought to the column
    // count below either way, so that a short record leaves no column missing.
    TMemoryRecordVo* MemRec = BufferRec(Buffer);
    if (MemRec)
        Buffer->Values = MemRec->Data();
    Buffer->Values.resize(std::size_t(StoreColumnCount()), Variant::Null());
    // From here on reads come from the copy. The stored record has not been touched, and MemRec is
    // kept, so old and current values can still be read from it.
    Buffer->UseMemRec = false;
}

void TCustomMemTableVo::InternalSetFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value)
{
    TMTRecBuf* Buf = RecBuf(Buffer);
    const int Column = Field->FieldNo() - 1;
    // A field without a store column is passed over silently.
    if (Column < 0)
        return;
    if (Buf->UseMemRec)
        CopyOnWrite(Buf);
    if (Buf->Values.size() <= std::size_t(Column))
        Buf->Values.resize(std::size_t(Column) + 1, Variant::Null());
    Buf->Values[std::size_t(Column)] = Value;
}

Variant TCustomMemTableVo::CheckFieldDataVarValue(TField* Field, const Variant& Value) const
{
    if (!NeedsDataVarCheck(Field, Value))
        return Value;
    // Example with Precision 5 and Scale 2: three integer digits are left, so 1000 and -1000
    // raise. 999.999 passes the bound and is then cut to 999.99.
    if (auto* Bcd = qobject_cast<TBCDField*>(Field)) {
        const int Precision = Bcd->Precision();
        const int Scale = Bcd->Size();
        if (Precision <= 0)
            return Value;
        Currency Number = Value.AsCurrency();
        // Every magnitude of at least 10^(P-S) overflows, the exact bound and negatives included.
        const int IntDigits = Precision - Scale;
        // Raw values carry four decimals, so 14 integer digits give a bound of 10^18, which still
        // fits a qint64; one digit more would overflow it. A Currency ends below 10^15 anyway, so
        // wider fields need no test.
        if (IntDigits < 15) {
            qint64 Bound = Currency::Scale;
            for (int i = 0; i < std::max(IntDigits, 0); ++i)
                Bound *= 10;
            const qint64 Raw = Number.Raw();
            if (Raw >= Bound || Raw <= -Bound)
                throw EBcdOverflowException(Msg(DBConsts::SBcdOverflow));
        }
        if (Scale < 4) {
            qint64 Step = 1;
            for (int i = std::max(Scale, 0); i < 4; ++i)
                Step *= 10;
            // Integer division cuts towards zero and does not round. With Scale 2, Step is 100:
            // 12.3456 has the raw value 123456, which becomes 123400, or 12.34; -12.3456 becomes
            // -12.34.
            Number = Currency::FromRaw(Number.Raw() / Step * Step);
        }
        return Variant(Number);
    }
    if (auto* Fmt = qobject_cast<TFMTBCDField*>(Field)) {
        const int Precision = Fmt->Precision();
        if (Precision <= 0)
            return Value;
        const TBcd Number = Value.AsBcd();
        if (IsBcdZero(Number))
            return Value;
        // Precision is above 0 here, so the range passed to std::clamp is valid, and the scale
        // cannot exceed the total number of digits.
        const int Scale = std::clamp(Fmt->Size(), 0, Precision);
        // Compares integer digits only: 123.45 has 5 digits, 2 of them decimals, leaving 3. A
        // field of precision 4 and scale 2 has room for 2, so it raises.
        if (BcdPrecision(Number) - BcdScale(Number) > Precision - Scale)
            throw EBcdOverflowException(Msg(DBConsts::SBcdOverflow));
        return Variant(NormalizeBcd(Number, Precision, Scale));
    }
    return Value;
}

bool TCustomMemTableVo::CheckFieldWrite(TField* Field, TDataSetState St, TFieldKind Kind)
{
    // There are three outcomes: an exception for a forbidden write, true for one to carry out, and
    // false for one that SetFieldData drops silently.
    switch (St) {
    case dsEdit:
    case dsInsert:
    case dsSetKey:
    case dsCalcFields:
    case dsFilter:
    case dsNewValue:
    case dsInternalCalc: break;
    default: DatabaseError(Msg(DBConsts::SNotEditing), this);
    }
    const bool Stored = Kind == fkData || Kind == fkInternalCalc;
    // Aggregates cannot be written in any state. A read-only stored field still accepts values
    // while a search key or a filter is being set up.
    if (Kind == fkAggregate || (Stored && Field->ReadOnly() && St != dsSetKey && St != dsFilter))
        DatabaseErrorFmt(Msg(DBConsts::SFieldReadOnly), this, Field->DisplayName());
    // Fields that are not stored take values only during a calculation or in a filter.
    if (!Stored && St != dsCalcFields && St != dsInternalCalc && St != dsFilter)
        DatabaseErrorFmt(Msg(DBConsts::SFieldReadOnly), this, Field->DisplayName());
    // While calculating, stored columns are the store's business: data fields may not be
    // written and internal-calculated ones come from the store's own calculation.
    if (Kind == fkData && St == dsCalcFields)
        DatabaseError(Msg(DBConsts::SNotEditing), this);
    return !(Kind == fkInternalCalc && St == dsCalcFields);
}

void TCustomMemTableVo::SetFieldData(TField* Field, const Variant& Value)
{
    const TDataSetState St = State();
    const TFieldKind Kind = Field->FieldKind();
    // A data field written while editing passes every check; the others are checked in full.
    const bool Editing = (St == dsInsert || St == dsEdit) && Kind == fkData && !Field->ReadOnly();
    if (!Editing && !CheckFieldWrite(Field, St, Kind))
        return;
    TRecordBuffer* Buffer = GetActiveRecordBuffer();
    if (!Buffer)
        DatabaseError(Msg(DBConsts::SNotEditing), this);
    const bool Stored = Kind == fkData || Kind == fkInternalCalc;
    const bool Quiet = St == dsCalcFields || St == dsInternalCalc || St == dsFilter || St == dsNewValue;
    // Validation comes before the store, so a refused value leaves the buffer unchanged.
    // Calculations, filters and dsNewValue skip both this and the change event.
    if (!Quiet)
        Field->Validate(Value);
    // Only BCD values and a handler may change the value on its way in; otherwise it is
    // stored as given, without a copy.
    if (!OnSetFieldValue && !NeedsDataVarCheck(Field, Value)) {
        StoreFieldValue(Field, Buffer, Stored, Value);
    } else {
        // The handler runs after the BCD check and so receives the value already cut to the
        // field's scale.
        Variant Stores = CheckFieldDataVarValue(Field, Value);
        if (OnSetFieldValue)
            OnSetFieldValue(this, Field, Stores);
        StoreFieldValue(Field, Buffer, Stored, Stores);
    }
    // Sent after the value is stored, so that listeners reading the field see the new one.
    if (!Quiet)
        DataEvent(deFieldChange, FieldEventInfo(Field));
}

void TCustomMemTableVo::StoreFieldValue(TField* Field, TRecordBuffer* Buffer, bool Stored, const Variant& Value)
{
    if (Stored)
        InternalSetFieldData(Field, Buffer, Value);
    else
        SetCalcFieldData(Field, Buffer, Value);
}

QString TCustomMemTableVo::GetFieldDisplayText(TField* Field)
{
    switch (Field->DataType()) {
    case ftString:
    case ftMemo:
    case ftWideString:
    case ftWideMemo:
        // Text and memo fields without a handler show their full value. With OnGetText assigned,
        // DisplayText below is used instead.
        if (!Field->OnGetText)
            return VarToStr(Field->Value());
        break;
    default: break;
    }
    return Field->DisplayText();
}

Variant TCustomMemTableVo::GetAggregateValue(TField* Field)
{
    // Null stands both for aggregates that are switched off and for a field that has no aggregate.
    if (!AggregatesActive())
        return Variant::Null();
    TMTAggregateVo* Aggregate = FRecordsView->Aggregates()->AggregateForField(Field);
    return Aggregate ? Aggregate->Value() : Variant::Null();
}

TFieldClass TCustomMemTableVo::GetFieldClass(TFieldType FieldType) const
{
    // Columns of unknown type get a TRefObjectField through the factory function; other types are
    // left to the base class.
    if (FieldType == ftUnknown)
        return &CreateRefObjectField;
    return TDataSet::GetFieldClass(FieldType);
}

std::unique_ptr<TStream> TCustomMemTableVo::CreateBlobStream(TField* Field, TBlobStreamMode Mode)
{
    return std::make_unique<TMemBlobStreamVo>(Field, Mode);
}

// ---- Instant reads ------------------------------------------------------------------------------

TMTRecBuf* TCustomMemTableVo::PushInstantBuffer()
{
    TMTRecBuf* Buffer = TakeCacheSlot();
    Buffer->CalcValues.assign(std::size_t(CalcFieldsCount()), Variant::Null());
    FInstantBuffers.push_back(Buffer);
    // The two stacks grow and shrink together. The outer row number is saved here and the caller
    // sets the new one: if a read of row 4 enters row 9, 4 is pushed, and InstantReadLeave brings
    // it back.
    FInstantRows.push_back(FInstantReadCurRowNum);
    return Buffer;
}

void TCustomMemTableVo::InstantReadEnter(int RowNum)
{
    CheckActive();
    TMTRecBuf* Active = IsEditMode(State()) ? RecBuf(ActiveBuffer()) : nullptr;
    int Row = RowNum;
    bool CopyActive = false;
    // While inserting, the new row takes a number of its own among the view rows. With the
    // insertion at 3, number 2 is view row 2, number 3 is the active buffer and number 4 is view
    // row 3.
    if (State() == dsInsert && FStateInsert) {
        if (Row == FStateInsertRowNum)
            CopyActive = true;
        else if (Row > FStateInsertRowNum)
            --Row;
    } else if (State() == dsEdit && Active && Active->RecordNumber == Row) {
        // The row being edited is read from the active buffer, so its unsaved changes are visible.
        CopyActive = true;
    }
    // The translated row is checked, but the message names the number asked for. This comes before
    // the push, so there is nothing to undo. The inserted row is exempt, as its number may equal
    // the view's count.
    if (!CopyActive && (Row < 0 || Row >= FRecordsView->Count()))
        throw EListError(Format(QStringLiteral("List index out of bounds (%d)"), RowNum));
    TMTRecBuf* Buffer = PushInstantBuffer();
    // Copied member by member because InUse belongs to the slot. UseMemRec goes along with the
    // pointers, so an edit that has not changed anything yet still reads the stored record.
    if (CopyActive) {
        Buffer->BookmarkData = Active->BookmarkData;
        Buffer->BookmarkFlag = Active->BookmarkFlag;
        Buffer->RecordNumber = Active->RecordNumber;
        Buffer->RecordStatus = Active->RecordStatus;
        Buffer->RecView = Active->RecView;
        Buffer->MemRec = Active->MemRec;
        Buffer->Generation = Active->Generation;
        Buffer->NodeGeneration = Active->NodeGeneration;
        Buffer->Values = Active->Values;
        Buffer->UseMemRec = Active->UseMemRec;
        Buffer->CalcValues = Active->CalcValues;
        Buffer->NewTreeNodeExpanded = Active->NewTreeNodeExpanded;
        Buffer->NewTreeNodeHasChildren = Active->NewTreeNodeHasChildren;
    } else {
        try {
            LoadBufferFromRow(Buffer, Row);
        } catch (...) {
            // Removes the buffer just pushed, so that a failed load leaves both stacks as they
            // were.
            InstantReadLeave();
            throw;
        }
    }
    // Keeps the number the caller passed, not the translated row; InstantReadViewRow gives the
    // latter.
    FInstantReadCurRowNum = RowNum;
}

void TCustomMemTableVo::InstantReadEnter(TMemRecViewVo* RecView, int RowNum)
{
    // The cursor is open while the table opens (an order of calculated fields sorts then).
    if (!FActive)
        CheckActive();
    // Unlike the overload above, this one neither translates the row number nor looks at the
    // active buffer: it reads the stored record even while that is being edited.
    TMTRecBuf* Buffer = PushInstantBuffer();
    try {
        LoadBufferFromNode(Buffer, RecView, RowNum);
    } catch (...) {
        InstantReadLeave();
        throw;
    }
    FInstantReadCurRowNum = RowNum;
}

void TCustomMemTableVo::InstantReadEnter(TMemoryRecordVo* MemRec, int RowNum)
{
    // The cursor is open while the table opens (an order of calculated fields sorts then).
    if (!FActive)
        CheckActive();
    TMemRecViewVo* Node = FRecordsView->NodeOfRecord(MemRec);
    if (Node) {
        InstantReadEnter(Node, RowNum);
        return;
    }
    // A record outside the store (a new or shadow record): read straight from it.
    TMTRecBuf* Buffer = PushInstantBuffer();
    Buffer->MemRec = MemRec;
    // Current stamps matter here: with older ones BufferRec would look the record up by hash code,
    // not find it in the store and drop it.
    Buffer->Generation = FListGeneration;
    Buffer->NodeGeneration = FNodeGeneration;
    Buffer->BookmarkData.HashCode = MemRec->HashCode();
    Buffer->RecordNumber = RowNum;
    Buffer->RecordStatus = 0;
    Buffer->UseMemRec = true;
    // There is no node and so no cache to read from; the values are calculated on each entry and
    // kept in this buffer alone.
    Buffer->NeedUpdateCalcFields = true;
    // Set before the calculation, so that a handler asking for the current row gets this one. If
    // it throws, InstantReadLeave restores the former number.
    FInstantReadCurRowNum = RowNum;
    try {
        GetCalcFields(Buffer);
    } catch (...) {
        InstantReadLeave();
        throw;
    }
}

void TCustomMemTableVo::InstantReadLeave()
{
    // Each leave must match an enter; one too many raises instead of popping an empty stack.
    if (FInstantBuffers.empty())
        throw Exception(Msg(SNotInstantReadMode));
    TRecordBuffer* Buffer = FInstantBuffers.back();
    FInstantBuffers.pop_back();
    FInstantReadCurRowNum = FInstantRows.back();
    FInstantRows.pop_back();
    FreeRecordBuffer(Buffer);
}

int TCustomMemTableVo::InstantReadCurRow() const
{
    if (InstantReadMode())
        return FInstantReadCurRowNum;
    // Rows count from 0 here. During an insertion the new row's own number is returned instead of
    // one derived from GetRecNo.
    if (State() == dsInsert && FStateInsert)
        return FStateInsertRowNum;
    const int RecNo = GetRecNo();
    return RecNo > 0 ? RecNo - 1 : -1;
}

int TCustomMemTableVo::InstantReadIndexOfBookmark(const TBookmark& Bookmark)
{
    int Row = BookmarkToRecNo(Bookmark) - 1;
    // The reverse of the translation in InstantReadEnter: with the insertion at 3, view row 3
    // becomes 4 and row 2 stays 2. Negative results are not shifted.
    if (Row >= 0 && State() == dsInsert && FStateInsert && Row >= FStateInsertRowNum)
        ++Row;
    return Row;
}

int TCustomMemTableVo::InstantReadRowCount() const
{
    const int Count = GetRecordCount();
    // The row being inserted is not in the view yet and is counted in addition: 10 records give 11
    // rows, numbered 0 to 10.
    return State() == dsInsert && FStateInsert ? Count + 1 : Count;
}

int TCustomMemTableVo::InstantReadViewRow() const
{
    if (!InstantReadMode())
        return -1;
    // The row in the view, not the number entered with: with an insertion at 3, entering 4 gives 3
    // here.
    return FInstantBuffers.back()->RecordNumber;
}

// ---- Current record -----------------------------------------------------------------------------

TMemoryRecordVo* TCustomMemTableVo::GetRec() const
{
    // The cast is needed because BufferRec may refresh the pointers in the buffer, which does not
    // change the record it stands for.
    auto* Self = const_cast<TCustomMemTableVo*>(this);
    if (!FActive)
        return nullptr;
    TRecordBuffer* Buffer = nullptr;
    if (InstantReadMode())
        Buffer = FInstantBuffers.back();
    else if (!IsEmpty())
        Buffer = ActiveBuffer();
    return Buffer ? Self->BufferRec(RecBuf(Buffer)) : nullptr;
}

TMemRecViewVo* TCustomMemTableVo::RecView() const
{
    TMemoryRecordVo* MemRec = GetRec();
    return MemRec ? FRecordsView->NodeOfRecord(MemRec) : nullptr;
}

int TCustomMemTableVo::GetRecNo() const
{
    if (!FActive)
        return -1;
    TRecordBuffer* Buffer = nullptr;
    if (InstantReadMode())
        Buffer = FInstantBuffers.back();
    else if (State() == dsCalcFields)
        Buffer = CalcBuffer();
    else if (!IsEmpty() || IsEditMode(State()))
        Buffer = ActiveBuffer();
    // RecordNumber counts from 0 and the result from 1; without a buffer the result is -1. In an
    // edit mode the active buffer is used even if the table is empty, which covers its first
    // insertion.
    return Buffer ? RecBuf(Buffer)->RecordNumber + 1 : -1;
}

int TCustomMemTableVo::GetRecordCount() const
{
    // Counts the rows of the view, not the records in the store.
    return FActive && FRecordsView ? FRecordsView->Count() : 0;
}

} // namespace vorlane
