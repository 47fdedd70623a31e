// TCustomMemTableVo persistence: the table data saved to and loaded from a file or stream in
// the binary or text component form, and the table data written inside its owner's stream.
// Invariants:
//  - A save builds the whole stream in memory before a byte reaches the target, and a file
//    is replaced only once it is complete, so a failed save leaves no half-written file.
//  - A load is first read into a probe table (and opened there when this table is open): a
//    stream that is not a memory table (another form, other classes or properties, a record
//    with the wrong number of values, anything truncated, a structure that cannot be opened)
//    is refused before the table is touched. Only then is the table destroyed and the same
//    bytes read into its own table data.
#include "memtable/MemTableVo.h"

#include <QByteArray>

#include "memtable/MemTableDataVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/db/Fields.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"

namespace vorlane {

namespace {

const char* const SInvalidStreamFormat = "Invalid stream format.";

[[noreturn]] void InvalidStreamFormat()
{
    throw EReadError(QString::fromLatin1(SInvalidStreamFormat));
}

//! The binary form of one memory table stream at the start of Bytes, and how many bytes of
//! Bytes it took (the text form is converted).
struct TBinaryImage
{
    QByteArray Binary;
    //! -1: the input is the binary form itself, and what it took is what the reader took.
    qint64 InputConsumed = -1;
};

TBinaryImage ToBinaryImage(const QByteArray& Bytes)
{
    TBinaryImage Image;
    switch (TestStreamFormat(Bytes)) {
    case sofBinary:
        Image.Binary = Bytes;
        return Image;
    case sofText:
    case sofUTF8Text: {
        TBytesStream Input(Bytes);
        TBytesStream Output;
        ObjectTextToBinary(&Input, &Output);
        Image.Binary = Output.Bytes();
        Image.InputConsumed = Input.Position();
        return Image;
    }
    default:
        InvalidStreamFormat();
    }
}

//! Reads Binary into Data; answers the bytes the reader took.
qint64 ReadTableData(const QByteArray& Binary, TMemTableDataVo* Data)
{
    TBytesStream Stream(Binary);
    TReader Reader(&Stream);
    Reader.ReadRootComponent(Data);
    return Stream.Position();
}

//! A table data read from a stream holds its structure with data fields and its records list,
//! nothing else: any other object the stream made is refused.
void CheckOnlyTableDataParts(TMemTableDataVo& Data)
{
    for (QObject* Child : Data.children())
        if (Child != Data.DataStruct() && Child != Data.RecordsList())
            InvalidStreamFormat();
    const TMTDataStructVo* Struct = Data.DataStruct();
    for (QObject* Child : Struct->children()) {
        auto* Field = qobject_cast<TMTDataFieldVo*>(Child);
        if (!Field || Field->Index() < 0 || Field->Index() >= Struct->Count()
            || Struct->DataFields(Field->Index()) != Field)
            InvalidStreamFormat();
        // A field whose stored name is missing would only be refused once the table uses it.
        if (!Field->children().isEmpty() || Field->FieldName().isEmpty())
            InvalidStreamFormat();
    }
    if (!Data.RecordsList()->children().isEmpty())
        InvalidStreamFormat();
}

//! The stored root name must be one the table data can take under its owner.
void CheckRootNameFits(const TMemTableDataVo& Scratch, const TMemTableDataVo* Data)
{
    const TComponent* Owner = Data->OwnerComponent();
    if (!Owner || Scratch.Name().compare(Data->Name(), Qt::CaseInsensitive) == 0)
        return;
    const TComponent* Taken = Owner->FindComponent(Scratch.Name());
    if (Taken && Taken != Data)
        InvalidStreamFormat();
}

} // namespace

// ---- Saving -------------------------------------------------------------------------------------

void TCustomMemTableVo::SaveToFile(const QString& FileName, TDfmStreamFormatVo Format)
{
    SaveToFileSafely(FileName, [this, Format](TStream& Stream) { SaveToStream(&Stream, Format); });
}

void TCustomMemTableVo::SaveToStream(TStream* Stream, TDfmStreamFormatVo Format)
{
    TMemTableDataVo* Data = MemTableData();
    Data->SetStoreStructInStream(true);
    Data->SetStoreRecordsInStream(true);
    TBytesStream Binary;
    WriteComponent(&Binary, Data);
    const QByteArray Bytes = Format == dfmTextVo ? ObjectBinaryToText(Binary.Bytes()) : Binary.Bytes();
    Stream->WriteBytes(Bytes);
}

// ---- Loading ------------------------------------------------------------------------------------

void TCustomMemTableVo::LoadFromFile(const QString& FileName)
{
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

void TCustomMemTableVo::LoadFromStream(TStream* Stream)
{
    const bool WasActive = Active();
    const qint64 Start = Stream->Position();
    const QByteArray Bytes = Stream->ReadBytes(Stream->Remaining());
    TBinaryImage Image;
    TMemTableDataVo* Data = MemTableData();
    try {
        Image = ToBinaryImage(Bytes);
        // The probe is a table like this one: what it reads, and opens when this table is open,
        // this table reads and opens too.
        TMemTableVo Probe;
        TMemTableDataVo* Scratch = Probe.InternMemTableData();
        const qint64 BinaryConsumed = ReadTableData(Image.Binary, Scratch);
        CheckOnlyTableDataParts(*Scratch);
        CheckRootNameFits(*Scratch, Data);
        if (WasActive && !FDataDriver)
            Probe.Open();
        if (Image.InputConsumed < 0)
            Image.InputConsumed = BinaryConsumed;
    } catch (...) {
        Stream->SetPosition(Start);
        throw;
    }
    Stream->SetPosition(Start + Image.InputConsumed);

    const QString DataName = Data->Name();
    DestroyTable();
    ReadTableData(Image.Binary, Data);
    if (Data->Name() != DataName)
        Data->SetName(DataName);
    if (WasActive)
        Open();
}

// ---- Inside the owner's stream ------------------------------------------------------------------

void TCustomMemTableVo::GetChildren(const std::function<void(QObject*)>& Proc, QObject* Root)
{
    TMemTableDataVo* Data = FInternMemTableData;
    bool StoreData = false;
    if (!FExternalMemData && !FDataDriver && !Data->IsEmpty()) {
        Data->SetStoreStructInStream(true);
        Data->SetStoreRecordsInStream(true);
        StoreData = true;
    } else if (!FExternalMemData && FDataDriver && FOptions.Contains(mtoPersistentStructVo)) {
        Data->SetStoreStructInStream(true);
        Data->SetStoreRecordsInStream(false);
        StoreData = true;
    }
    if (StoreData)
        Proc(Data);
    // Default fields are made again at every open; only persistent ones belong in the stream.
    const bool SkipFields = DefaultFields();
    TDataSet::GetChildren(
        [&Proc, Data, SkipFields](QObject* Child) {
            if (Child != Data && !(SkipFields && qobject_cast<TField*>(Child)))
                Proc(Child);
        },
        Root);
}

QObject* TCustomMemTableVo::FindChildForReading(const QString& ClassName, const QString& ChildName)
{
    if (ChildName.compare(QLatin1String("MemTableData"), Qt::CaseInsensitive) == 0)
        return FInternMemTableData;
    if (const TPersistentClass* Class = GetClass(ClassName))
        if (Class->MetaObject && Class->MetaObject->inherits(&TMemTableDataVo::staticMetaObject))
            return FInternMemTableData;
    return TDataSet::FindChildForReading(ClassName, ChildName);
}

} // namespace vorlane
