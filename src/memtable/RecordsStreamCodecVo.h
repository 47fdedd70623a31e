#pragma once
// The records of a table data in the binary component form, handled in blocks instead of one
// writer or reader call per value: the "Data" value of a records list is a list of records,
// each a list of values in column order, every value encoded by its column (see
// TMTDataFieldVo::WriteDataToWriter).
// Invariants:
//  - The block writer emits exactly the bytes TMTDataFieldVo::WriteDataToWriter would; a value
//    it has no fast encoding for goes through that general path, with the same bytes or error.
//  - The block reader gives exactly the values TMTDataFieldVo::ReadDataFromReader would, or
//    declines (answers false) for a kind it leaves to the reader and for malformed bytes; it
//    raises only what the column's conversion raises. Either way the caller reads the same
//    bytes the general way, which gives the value or the error with the reader's context.
//  - A read offer is taken by one ReadData of one records list, on the thread that made it.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <memory>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TMTDataFieldVo;
class TMTDataStructVo;
class TRecordsListVo;
class TWriter;

//! What the codec needs of one column, looked up once per read or write of a list.
struct TRecordsColumnVo
{
    const TMTDataFieldVo* Field = nullptr;
    TFieldType DataType = ftUnknown;
    TVarType VarDataType = varEmpty;
    //! The field's class is one of the store's own, whose values the block codec encodes.
    bool Block = false;
    //! Values travel as a counted run of bytes.
    bool Binary = false;
};

//! The columns of Struct in order.
std::vector<TRecordsColumnVo> RecordsColumns(const TMTDataStructVo& Struct);

// ---- Writing ---------------------------------------------------------------------------------

//! Collects the encoded values in a memory block and hands full blocks to the writer's stream.
class TRecordsBlockWriterVo
{
public:
    explicit TRecordsBlockWriterVo(TWriter& Writer);
    TRecordsBlockWriterVo(const TRecordsBlockWriterVo&) = delete;
    TRecordsBlockWriterVo& operator=(const TRecordsBlockWriterVo&) = delete;

    void ListBegin();
    void ListEnd();
    //! Value as Column's field writes it; a column or kind without a block encoding goes
    //! through the field's own WriteDataToWriter.
    void WriteValue(const TRecordsColumnVo& Column, const Variant& Value);
    //! Hands what is collected to the stream; call before anything else writes to it.
    void Flush();

private:
    //! Appends the encoding of Value, or answers false (nothing appended).
    bool AppendValue(const TRecordsColumnVo& Column, const Variant& Value);
    void AppendKind(int Kind);
    void AppendInteger(qint64 Value);
    void AppendBits64(int Kind, double Value);
    void AppendString(QStringView Text);
    void AppendBinary(const QByteArray& Bytes);
    //! Room for Count more bytes at the end of the block.
    char* Grow(qsizetype Count);

    TWriter& FWriter;
    std::unique_ptr<char[]> FBlock;
    qsizetype FSize = 0;
    qsizetype FCapacity = 0;
};

// ---- Reading ---------------------------------------------------------------------------------

//! Decodes one record value after another from the bytes of a "Data" value.
class TRecordsBlockReaderVo
{
public:
    explicit TRecordsBlockReaderVo(QByteArrayView Bytes) : FBytes(Bytes) { }

    qsizetype Position() const { return FPos; }
    bool AtEnd() const { return FPos == FBytes.size(); }
    //! Takes a list-begin marker.
    bool ListBegin();
    //! Takes a list-end marker when one is next; answers whether it was.
    bool TakeListEnd();
    //! Value as Column's field reads it (the column must have the block codec).
    bool ReadValue(const TRecordsColumnVo& Column, Variant& Value);

private:
    bool Need(qsizetype Count) const { return Count >= 0 && Count <= FBytes.size() - FPos; }
    template <typename T>
    bool ReadLE(T& Value);
    //! A length of Count units of UnitSize bytes that are all there.
    bool ReadCount(qint32& Count, int UnitSize);
    //! The value of the kind at the position as the component reader makes it; a text is made
    //! as TextType right away when that is a text type (what coercing it would give).
    bool ReadRaw(Variant& Value, TVarType TextType);

    QByteArrayView FBytes;
    qsizetype FPos = 0;
};

//! Where the "Data" value of the records list lies in a binary table data stream.
struct TRecordsDataSpanVo
{
    bool Found = false;
    qsizetype Begin = 0;
    qsizetype End = 0;
};

//! Looks through Binary (one table data stream from its signature) for the single records list
//! child with a single "Data" property; anything unusual or malformed answers not found.
TRecordsDataSpanVo FindRecordsDataSpan(QByteArrayView Binary);

//! While alive, offers the next ReadData of Target (on this thread) its records from elsewhere:
//! decoded from Encoded (a "Data" value the stream being read no longer holds, which then has an
//! empty list in its place), or taken over from Donor (a list of the same class and structure,
//! which is left empty). Done() tells whether the offer was taken and fulfilled; when it was
//! not, Target holds no records and the caller reads the full stream the general way.
class TRecordsReadOfferVo
{
public:
    TRecordsReadOfferVo(TRecordsListVo* Target, QByteArrayView Encoded);
    TRecordsReadOfferVo(TRecordsListVo* Target, TRecordsListVo* Donor);
    ~TRecordsReadOfferVo();
    TRecordsReadOfferVo(const TRecordsReadOfferVo&) = delete;
    TRecordsReadOfferVo& operator=(const TRecordsReadOfferVo&) = delete;

    bool Done() const { return FDone; }

    //! The offer open for List, or nullptr.
    static TRecordsReadOfferVo* For(const TRecordsListVo* List);

    TRecordsListVo* Target() const { return FTarget; }
    QByteArrayView Encoded() const { return FEncoded; }
    TRecordsListVo* Donor() const { return FDonor; }
    //! The list took the offer; Fulfilled: it holds the offered records.
    void Taken(bool Fulfilled);

private:
    TRecordsListVo* FTarget;
    QByteArrayView FEncoded;
    TRecordsListVo* FDonor = nullptr;
    TRecordsReadOfferVo* FOuter;
    bool FTaken = false;
    bool FDone = false;
};

} // namespace vorlane
