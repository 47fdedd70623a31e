// TCustomMemTableVo persistence: the table data saved to and loaded from a file or stream in
// the binary or text component form, and the table data written inside its owner's stream.
// Invariants:
//  - A save to a stream builds the whole stream in memory before a byte reaches the target; a
//    save to a file writes a temporary file that replaces the file only once it is complete.
//    Either way a failed save leaves no half-written stream or file.
//  - A load is first read into a probe table (and opened there when this table is open): a
//    stream that is not a memory table (another form, other classes or properties, a record
//    with the wrong number of values, anything truncated, a structure that cannot be opened)
//    is refused before the table is touched. Only then is the table destroyed and the same
//    bytes read into its own table data.
//  - The records are parsed once: the probe decodes them straight from the stream's bytes
//    (the component reader reads the rest, with an empty list in their place), and the table
//    data then takes the probe's records over. Whenever that path cannot give exactly what
//    the component reader gives (a value kind or column class it does not handle, anything
//    malformed, any error), the probe and the table read the stream as stored instead.
#include "memtable/MemTableVo.h"

#include <QByteArray>
#include <memory>

#include "memtable/MemTableDataVo.h"
#include "memtable/RecordsStreamCodecVo.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/db/Fields.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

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
    case sofBinary: Image.Binary = Bytes; return Image;
    case sofText:
    case sofUTF8Text: {
        TBytesStream Input(Bytes);
        TBytesStream Output;
        ObjectTextToBinary(&Input, &Output);
        Image.Binary = Output.Bytes();
        Image.InputConsumed = Input.Position();
        return Image;
    }
    default: InvalidStreamFormat();
    }
}

//! Data with its structure and records in the binary form.
void WriteTableData(TMemTableDataVo* Data, TStream* Stream)
{
    Data->SetStoreStructInStream(true);
    Data->SetStoreRecordsInStream(true);
    TWriter Writer(Stream);
    Writer.WriteDescendent(Data);
    Writer.FlushBuffer();
}

//! Reads Binary into Data; answers the bytes the reader took.
qint64 ReadTableData(const QByteArray& Binary, TMemTableDataVo* Data)
{
    TBytesStream Stream(Binary);
    TReader Reader(&Stream);
    Reader.ReadRootComponent(Data);
    return Stream.Position();
}

//! A binary table data stream with the records list's "Data" value taken out: Lite holds an
//! empty list in its place, Records the value itself (a view into the stream, which must
//! outlive it).
struct TRecordsSplit
{
    bool Found = false;
    QByteArray Lite;
    QByteArrayView Records;
};

TRecordsSplit SplitOffRecords(const QByteArray& Binary)
{
    TRecordsSplit Split;
    const TRecordsDataSpanVo Span = FindRecordsDataSpan(Binary);
    if (!Span.Found)
        return Split;
    Split.Found = true;
    Split.Records = QByteArrayView(Binary).sliced(Span.Begin, Span.End - Span.Begin);
    Split.Lite.reserve(Binary.size() - Split.Records.size() + 2);
    Split.Lite.append(Binary.constData(), Span.Begin);
    Split.Lite.append(char(vaList));
    Split.Lite.append(char(vaNull));
    Split.Lite.append(Binary.constData() + Span.End, Binary.size() - Span.End);
    return Split;
}

//! Reads Split into Scratch with the records decoded from memory; answers the bytes of the
//! whole stream the read took, or -1 when the stream must be read as stored (Scratch is then
//! left half read).
qint64 ReadWithDecodedRecords(const TRecordsSplit& Split, TMemTableDataVo* Scratch)
{
    try {
        TRecordsReadOfferVo Offer(Scratch->RecordsList(), Split.Records);
        const qint64 Consumed = ReadTableData(Split.Lite, Scratch);
        if (Offer.Done())
            return Consumed + Split.Records.size() - 2;
    } catch (const Exception&) {
        // The stream as stored gives the error, with the reader's context.
    }
    return -1;
}

//! Reads Split into Data, taking the records Donor holds; false when they did not fit.
bool ReadWithAdoptedRecords(const TRecordsSplit& Split, TMemTableDataVo* Data, TRecordsListVo* Donor)
{
    TRecordsReadOfferVo Offer(Data->RecordsList(), Donor);
    ReadTableData(Split.Lite, Data);
    return Offer.Done();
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
    SaveToFileSafely(FileName, [this, Format](TStream& Stream) {
        // The binary form goes straight to the temporary file, which stands in for the memory
        // copy: a save that fails leaves the old file either way.
        if (Format == dfmBinaryVo)
            WriteTableData(MemTableData(), &Stream);
        else
            SaveToStream(&Stream, Format);
    });
}

void TCustomMemTableVo::SaveToStream(TStream* Stream, TDfmStreamFormatVo Format)
{
    // Built in memory first: a save that fails leaves the stream untouched.
    TMemoryStream Binary;
    WriteTableData(MemTableData(), &Binary);
    if (Format == dfmTextVo) {
        Stream->WriteBytes(ObjectBinaryToText(QByteArray::fromRawData(Binary.Memory(), Binary.Size())));
        return;
    }
    Stream->WriteBuffer(Binary.Memory(), Binary.Size());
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
    TRecordsSplit Split;
    TMemTableDataVo* Data = MemTableData();
    // The probe is a table like this one: what it reads, and opens when this table is open,
    // this table reads and opens too. It lives on while this table takes its records. Its view
    // looks at its data only when it opens: nothing is shown while it reads.
    std::unique_ptr<TMemTableVo> Probe;
    auto NewProbe = [&Probe] {
        Probe = std::make_unique<TMemTableVo>();
        static_cast<TCustomMemTableVo*>(Probe.get())->FRecordsView->SetDataObject(nullptr);
        return Probe->InternMemTableData();
    };
    try {
        Image = ToBinaryImage(Bytes);
        Split = SplitOffRecords(Image.Binary);
        qint64 BinaryConsumed = -1;
        if (Split.Found) {
            BinaryConsumed = ReadWithDecodedRecords(Split, NewProbe());
            Split.Found = BinaryConsumed >= 0;
        }
        if (!Split.Found)
            BinaryConsumed = ReadTableData(Image.Binary, NewProbe());
        TMemTableDataVo* Scratch = Probe->InternMemTableData();
        CheckOnlyTableDataParts(*Scratch);
        CheckRootNameFits(*Scratch, Data);
        if (WasActive && !FDataDriver) {
            static_cast<TCustomMemTableVo*>(Probe.get())->AttachView(Scratch);
            Probe->Open();
            Probe->Close();
        }
        if (Image.InputConsumed < 0)
            Image.InputConsumed = BinaryConsumed;
    } catch (...) {
        Stream->SetPosition(Start);
        throw;
    }
    Stream->SetPosition(Start + Image.InputConsumed);

    const QString DataName = Data->Name();
    DestroyTable();
    if (!Split.Found || !ReadWithAdoptedRecords(Split, Data, Probe->InternMemTableData()->RecordsList())) {
        DestroyTable();
        ReadTableData(Image.Binary, Data);
    }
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
