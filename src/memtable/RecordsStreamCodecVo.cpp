// The records of a table data in blocks: the columns the codec works with, the list framing of
// the block writer and reader, finding the records' "Data" value in a binary table data stream,
// and the read offers a load hands a records list. The value encodings themselves live beside
// the general ones in MTFieldValueStreamVo.cpp.
#include "memtable/RecordsStreamCodecVo.h"

#include <QtEndian>
#include <cstring>

#include "memtable/MTDataFieldVo.h"
#include "memtable/MTDataFieldsVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Streams.h"
#include "platform/streaming/Filer.h"
#include "platform/streaming/ValueEncoding_p.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

//! Bytes collected before they go to the stream.
constexpr qsizetype BlockSize = 256 * 1024;

//! The store's own field classes: none overrides how a value is written or read.
bool HasBlockValueCodec(const TMTDataFieldVo& Field)
{
    // Classes are matched by identity, not by inheritance, so a field class derived from one of
    // these with its own meta-object answers false and its values keep going through its own
    // WriteDataToWriter.
    const QMetaObject* Class = Field.metaObject();
    for (const QMetaObject* Own : {&TMTStringDataFieldVo::staticMetaObject, &TMTNumericDataFieldVo::staticMetaObject,
                                   &TMTDateTimeDataFieldVo::staticMetaObject, &TMTBlobDataFieldVo::staticMetaObject,
                                   &TMTBooleanDataFieldVo::staticMetaObject, &TMTVariantDataFieldVo::staticMetaObject,
                                   &TMTSQLTimeStampDataFieldVo::staticMetaObject})
        if (Class == Own)
            return true;
    return false;
}

} // namespace

// Entry i describes field i, the order in which a record's values are stored. The Field pointers
// are borrowed from Struct, so the result must not outlive its fields.
std::vector<TRecordsColumnVo> RecordsColumns(const TMTDataStructVo& Struct)
{
    std::vector<TRecordsColumnVo> Columns(std::size_t(Struct.Count()));
    for (int i = 0; i < Struct.Count(); ++i) {
        TRecordsColumnVo& Column = Columns[std::size_t(i)];
        Column.Field = Struct.DataFields(i);
        Column.DataType = Column.Field->DataType();
        Column.VarDataType = Column.Field->VarDataType();
        Column.Block = HasBlockValueCodec(*Column.Field);
        Column.Binary = IsBinaryStreamFieldType(Column.DataType);
    }
    return Columns;
}

// ---- The block writer -------------------------------------------------------------------------------

TRecordsBlockWriterVo::TRecordsBlockWriterVo(TWriter& Writer)
    : FWriter(Writer), FBlock(std::make_unique<char[]>(std::size_t(BlockSize))), FCapacity(BlockSize)
{
}

// The returned bytes are uninitialised but already counted in FSize, so the caller must fill all
// Count of them before the next Grow or Flush; either may send or replace the block. With 262000
// of 262144 bytes used, a request for 200 flushes first and returns offset 0.
char* TRecordsBlockWriterVo::Grow(qsizetype Count)
{
    if (FSize + Count > FCapacity) {
        Flush();
        // The flush has just emptied the block, so it can be replaced without copying. A request
        // for 300000 bytes gets a block of that size, which then stays as the new capacity.
        if (Count > FCapacity) {
            FBlock = std::make_unique<char[]>(std::size_t(Count));
            FCapacity = Count;
        }
    }
    char* At = FBlock.get() + FSize;
    FSize += Count;
    return At;
}

void TRecordsBlockWriterVo::Flush()
{
    if (FSize == 0)
        return;
    // The writer's own buffer holds bytes written before those in the block. They must reach the
    // stream first, or the block would land ahead of them.
    FWriter.FlushBuffer();
    FWriter.Stream()->WriteBuffer(FBlock.get(), FSize);
    FSize = 0;
}

void TRecordsBlockWriterVo::ListBegin()
{
    AppendKind(vaList);
}

void TRecordsBlockWriterVo::ListEnd()
{
    // A list carries no element count; this marker is the sole sign of its end, and TakeListEnd
    // looks for the same byte.
    AppendKind(vaNull);
}

void TRecordsBlockWriterVo::WriteValue(const TRecordsColumnVo& Column, const Variant& Value)
{
    if (Column.Block && AppendValue(Column, Value))
        return;
    // The field writes into the writer's buffer, so the collected bytes must leave first to stay
    // ahead of this value. AppendValue has added nothing when it answers false, so no partial
    // encoding precedes the value either.
    Flush();
    Column.Field->WriteDataToWriter(Value, &FWriter);
}

// ---- The block reader -------------------------------------------------------------------------------

bool TRecordsBlockReaderVo::ListBegin()
{
    // The marker is only peeked at until it matches, so a false answer leaves the position where
    // it was.
    if (!Need(1) || quint8(FBytes[FPos]) != vaList)
        return false;
    ++FPos;
    return true;
}

bool TRecordsBlockReaderVo::TakeListEnd()
{
    // False means either that another value is next or that the bytes have run out; AtEnd tells
    // the two apart.
    if (!Need(1) || quint8(FBytes[FPos]) != vaNull)
        return false;
    ++FPos;
    return true;
}

// ---- Finding the records in a binary table data stream ---------------------------------------------

namespace {

//! Walks the binary form as the component reader does when it validates a stream, with the
//! same limits; every step answers false on anything it would refuse.
class TBinaryWalker
{
public:
    explicit TBinaryWalker(QByteArrayView Bytes) : FBytes(Bytes) { }

    qsizetype Position() const { return FPos; }

    bool Signature()
    {
        // This compares from the start of the bytes, not from FPos, so it has to be the first step
        // of a walk.
        if (!Need(4) || std::memcmp(FBytes.data(), FilerSignature, 4) != 0)
            return false;
        FPos = 4;
        return true;
    }
    // At the end of the bytes this answers false, so the loops that wait for the marker enter
    // their body once more. The read there then fails, which makes truncated input end the walk
    // instead of looping.
    bool AtListEnd() const { return Need(1) && FBytes[FPos] == char(vaNull); }
    bool ListEnd()
    {
        if (!AtListEnd())
            return false;
        ++FPos;
        return true;
    }
    //! An object's prefix, class name and name.
    bool ObjectHead(QByteArrayView& ClassName, QByteArrayView& Name)
    {
        if (!Need(1))
            return false;
        const quint8 Prefix = quint8(FBytes[FPos]);
        // The prefix is optional and recognised by its four high bits. A first byte of 0x0E has
        // none of them set, so it is left in place and Str reads it as the length of a
        // 14-character class name.
        if ((Prefix & 0xF0) == 0xF0) {
            ++FPos;
            if ((Prefix & (1 << ffChildPos)) && !Integer())
                return false;
        }
        return Str(ClassName) && Str(Name);
    }
    bool Str(QByteArrayView& Text)
    {
        if (!Need(1))
            return false;
        const qsizetype Size = quint8(FBytes[FPos]);
        if (!Need(1 + Size))
            return false;
        // Text is a view into the walked bytes, not a copy. An empty string still moves the
        // position by its length byte.
        Text = FBytes.sliced(FPos + 1, Size);
        FPos += 1 + Size;
        return true;
    }
    //! A whole object with its properties and children.
    bool Object()
    {
        QByteArrayView ClassName, Name;
        if (!Enter() || !ObjectHead(ClassName, Name) || !Properties())
            return false;
        // Two lists follow the head, each with its own end marker: the properties, already
        // consumed by Properties, and then the children.
        while (!AtListEnd())
            if (!Object())
                return false;
        return ListEnd() && Leave();
    }
    bool Properties()
    {
        QByteArrayView Name;
        while (!AtListEnd())
            if (!Str(Name) || !Value())
                return false;
        return ListEnd();
    }
    bool Value()
    {
        if (!Need(1))
            return false;
        const quint8 Kind = quint8(FBytes[FPos++]);
        const valueform::TPayloadShapeVo Shape = valueform::PayloadOf(Kind);
        switch (Shape.Form) {
        case valueform::TPayloadFormVo::None: return true;
        case valueform::TPayloadFormVo::Fixed: return Skip(Shape.Size);
        // The length byte is itself part of what is skipped, hence the added 1.
        case valueform::TPayloadFormVo::ShortCounted: return Need(1) && Skip(1 + quint8(FBytes[FPos]));
        case valueform::TPayloadFormVo::Counted: return CountedSkip(Shape.Size);
        case valueform::TPayloadFormVo::Unknown: return false;
        case valueform::TPayloadFormVo::Nested: break;
        }
        switch (Kind) {
        case vaList:
            if (!Enter())
                return false;
            while (!AtListEnd())
                if (!Value())
                    return false;
            return ListEnd() && Leave();
        case vaSet: {
            QByteArrayView Name;
            // A set has no count: its element names run up to and including an empty one, so an
            // empty set is a single zero byte.
            do {
                if (!Str(Name))
                    return false;
            } while (!Name.isEmpty());
            return true;
        }
        case vaCollection: return Collection();
        default: return false;
        }
    }

private:
    // FPos never passes the size, so the subtraction cannot go negative, and comparing this way
    // avoids the overflow that FPos + Count could have with a huge Count.
    bool Need(qsizetype Count) const { return Count >= 0 && Count <= FBytes.size() - FPos; }
    bool Skip(qsizetype Count)
    {
        if (!Need(Count))
            return false;
        FPos += Count;
        return true;
    }
    bool CountedSkip(int UnitSize)
    {
        if (!Need(4))
            return false;
        const qint32 Count = qFromLittleEndian<qint32>(FBytes.data() + FPos);
        FPos += 4;
        // The stored count is in units: 5 units of 2 bytes skip 10 bytes after the four-byte
        // count. A negative count is refused before it is multiplied.
        return Count >= 0 && Skip(qsizetype(Count) * UnitSize);
    }
    bool Integer()
    {
        if (!Need(1))
            return false;
        const quint8 Kind = quint8(FBytes[FPos]);
        if (Kind != vaInt8 && Kind != vaInt16 && Kind != vaInt32 && Kind != vaInt64)
            return false;
        // The kind byte was only peeked at, because Value reads it again itself.
        return Value();
    }
    bool Collection()
    {
        if (!Enter())
            return false;
        while (!AtListEnd()) {
            // An item may start with an integer, which is stepped over. After it the item must
            // open with a list marker, followed by properties up to their end marker.
            if (Need(1)) {
                const quint8 Kind = quint8(FBytes[FPos]);
                if ((Kind == vaInt8 || Kind == vaInt16 || Kind == vaInt32 || Kind == vaInt64) && !Value())
                    return false;
            }
            if (!Need(1) || FBytes[FPos++] != char(vaList) || !Properties())
                return false;
        }
        return ListEnd() && Leave();
    }
    // Objects, lists and collections share this one depth counter. A failed step leaves it raised,
    // which does no harm because a refusal ends the whole walk.
    bool Enter() { return ++FDepth <= MaxStreamNesting; }
    bool Leave()
    {
        --FDepth;
        return true;
    }

    QByteArrayView FBytes;
    qsizetype FPos = 0;
    int FDepth = 0;
};

bool SameText(QByteArrayView Stored, const char* Name)
{
    return QLatin1StringView(Stored).compare(QLatin1StringView(Name), Qt::CaseInsensitive) == 0;
}

//! A stored child the table data would bind to its records list.
bool BindsToRecordsList(QByteArrayView ClassName, QByteArrayView Name)
{
    // The name is tested before the class, so a child called "DataStruct" is not taken for the
    // records list whatever its class is.
    if (SameText(Name, "DataStruct"))
        return false;
    if (SameText(Name, "RecordsList"))
        return true;
    // A class that is not registered gives no match here; such a child counts only through its
    // name.
    const TPersistentClass* Class = GetClass(QString::fromLatin1(ClassName));
    return Class && Class->MetaObject && Class->MetaObject->inherits(&TRecordsListVo::staticMetaObject);
}

} // namespace

// The root object and its direct children are opened step by step to see their names and
// properties, while deeper objects are skipped whole. The span is returned only after the root's
// closing marker, so a malformed tail also discards a "Data" value found earlier.
TRecordsDataSpanVo FindRecordsDataSpan(QByteArrayView Binary)
{
    TRecordsDataSpanVo Span;
    TBinaryWalker Walk(Binary);
    QByteArrayView ClassName, Name;
    if (!Walk.Signature() || !Walk.ObjectHead(ClassName, Name) || !Walk.Properties())
        return {};
    int RecordsLists = 0;
    while (!Walk.AtListEnd()) {
        if (!Walk.ObjectHead(ClassName, Name))
            return {};
        const bool Records = BindsToRecordsList(ClassName, Name);
        // Only what the writer makes: one records list of its own class under its own name.
        if (Records && (++RecordsLists > 1 || ClassName != "TRecordsListVo" || !SameText(Name, "RecordsList")))
            return {};
        QByteArrayView PropName;
        while (!Walk.AtListEnd()) {
            if (!Walk.Str(PropName))
                return {};
            // The position is now past the property name, on the value's kind byte. The span
            // therefore covers the complete value, from its kind byte to just past its last byte.
            const qsizetype Begin = Walk.Position();
            if (!Walk.Value())
                return {};
            if (Records && SameText(PropName, "Data")) {
                if (Span.Found)
                    return {};
                Span = {true, Begin, Walk.Position()};
            }
        }
        if (!Walk.ListEnd())
            return {};
        // Objects below a direct child are validated but not examined, so a records list nested
        // there does not count towards RecordsLists.
        while (!Walk.AtListEnd())
            if (!Walk.Object())
                return {};
        if (!Walk.ListEnd())
            return {};
    }
    if (!Walk.ListEnd())
        return {};
    return Span;
}

// ---- Read offers ------------------------------------------------------------------------------------

namespace {

// Head of this thread's chain of live offers, linked from the newest to the oldest through FOuter.
thread_local TRecordsReadOfferVo* GInnermostOffer = nullptr;

} // namespace

TRecordsReadOfferVo::TRecordsReadOfferVo(TRecordsListVo* Target, QByteArrayView Encoded)
    : FTarget(Target), FEncoded(Encoded), FOuter(GInnermostOffer)
{
    GInnermostOffer = this;
}

TRecordsReadOfferVo::TRecordsReadOfferVo(TRecordsListVo* Target, TRecordsListVo* Donor)
    : FTarget(Target), FDonor(Donor), FOuter(GInnermostOffer)
{
    GInnermostOffer = this;
}

TRecordsReadOfferVo::~TRecordsReadOfferVo()
{
    // The previous head is restored without a check, so offers must be destroyed in the reverse
    // order of their creation and on the thread that made them, as scoped locals are.
    GInnermostOffer = FOuter;
}

TRecordsReadOfferVo* TRecordsReadOfferVo::For(const TRecordsListVo* List)
{
    // The newest offer wins. Taken ones are passed over, so an older open offer for the same list
    // can still be found behind them.
    for (TRecordsReadOfferVo* Offer = GInnermostOffer; Offer; Offer = Offer->FOuter)
        if (Offer->FTarget == List && !Offer->FTaken)
            return Offer;
    return nullptr;
}

void TRecordsReadOfferVo::Taken(bool Fulfilled)
{
    // This is set even when Fulfilled is false: a failed attempt uses the offer up, and a repeated
    // read of the list will not find it again.
    FTaken = true;
    FDone = Fulfilled;
}

} // namespace vorlane
