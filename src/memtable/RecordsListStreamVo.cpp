// TRecordsListVo in a component stream: the custom property "Data", a list with one entry per
// record in physical order, each a list of its current values in column order, every value
// encoded by its column. Records marked for deletion are not written: a loaded list holds only
// what the table shows as its data. Reading replaces the records; each stored record becomes a fetched
// (unmodified) record, and the listeners hear of the whole load once.
#include "memtable/MTDataStructVo.h"
#include "memtable/RecordsListVo.h"
#include "platform/core/Exceptions.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

void TRecordsListVo::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("Data"), [this](TReader& Reader) { ReadData(Reader); },
        [this](TWriter& Writer) { WriteData(Writer); }, Count() > 0);
}

void TRecordsListVo::WriteData(TWriter& Writer) const
{
    const TMTDataStructVo* Struct = DataStruct();
    Writer.WriteListBegin();
    for (const auto& Rec : FRecList) {
        if (Rec->UpdateStatus() == usDeleted)
            continue;
        Writer.WriteListBegin();
        for (int i = 0; i < Struct->Count(); ++i)
            Struct->DataFields(i)->WriteDataToWriter(Rec->GetDataValue(i, dvvValueVo), &Writer);
        Writer.WriteListEnd();
    }
    Writer.WriteListEnd();
}

void TRecordsListVo::ReadData(TReader& Reader)
{
    const TMTDataStructVo* Struct = DataStruct();
    Clear();
    BeginUpdate();
    try {
        Reader.ReadListBegin();
        while (!Reader.EndOfList()) {
            std::unique_ptr<TMemoryRecordVo> Rec(NewRecord());
            Reader.ReadListBegin();
            for (int i = 0; i < Struct->Count(); ++i) {
                // A record with fewer values than columns would read the list's end as a value.
                if (Reader.EndOfList())
                    throw EReadError(QStringLiteral("Invalid property value"));
                Struct->DataFields(i)->ReadDataFromReader(Rec->FData[std::size_t(i)], &Reader);
            }
            Reader.ReadListEnd();
            FetchRecord(Rec.get());
            Rec.release();
        }
        Reader.ReadListEnd();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

} // namespace vorlane
