// TRecordsListVo in a component stream: the custom property "Data", a list with one entry per
// record in physical order, each a list of its current values in column order, every value
// encoded by its column. Records marked for deletion are not written: a loaded list holds only
// what the table shows as its data. Reading replaces the records; each stored record becomes a
// fetched (unmodified) record, and the listeners hear of the whole load once.
// Writing goes through the block writer (whole blocks to the stream, one value encoded in place
// at a time). Reading takes what a read offer holds when there is one (records decoded from
// memory, or the records of a list that read the same stream), else reads value by value.
#include <typeinfo>

#include "memtable/MTDataStructVo.h"
#include "memtable/RecordsListVo.h"
#include "memtable/RecordsStreamCodecVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ScopeExit.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"

namespace vorlane {

namespace {

//! The same columns with the same stored types, so that values read for one fit the other.
bool SameColumns(const TMTDataStructVo& A, const TMTDataStructVo& B)
{
    if (A.Count() != B.Count())
        return false;
    for (int i = 0; i < A.Count(); ++i)
        if (A.DataFields(i)->DataType() != B.DataFields(i)->DataType()
            || A.DataFields(i)->VarDataType() != B.DataFields(i)->VarDataType())
            return false;
    return true;
}

//! Decodes Bytes (a "Data" value) into List, which is emptied first. Access gives a new
//! record's values to write in place and reserves room for records. Declined: List is empty.
template <typename TAccess>
bool DecodeRecords(TRecordsListVo& List, QByteArrayView Bytes, TAccess& Access)
{
    const std::vector<TRecordsColumnVo> Columns = RecordsColumns(*List.DataStruct());
    for (const TRecordsColumnVo& Column : Columns)
        if (!Column.Block)
            return false;
    TRecordsBlockReaderVo In(Bytes);
    if (!In.ListBegin())
        return false;
    List.Clear();
    List.BeginUpdate();
    bool Ok = true;
    try {
        // Room for all records, once the first ones tell how long a record is.
        constexpr int Sample = 64;
        qsizetype SampleEnd = 0;
        for (int Read = 0; Ok && !In.TakeListEnd(); ++Read) {
            if (Read == Sample)
                SampleEnd = In.Position();
            std::unique_ptr<TMemoryRecordVo> Rec(List.NewRecord());
            TRecDataValues& Values = Access.Values(Rec.get());
            Ok = In.ListBegin() && Values.size() == Columns.size();
            for (std::size_t i = 0; Ok && i < Columns.size(); ++i)
                Ok = In.ReadValue(Columns[i], Values[i]);
            Ok = Ok && In.TakeListEnd();
            if (!Ok)
                break;
            List.FetchRecord(Rec.get());
            Rec.release();
            if (Read == Sample)
                Access.Reserve(std::size_t(double(Bytes.size()) / double(SampleEnd) * Sample * 1.05) + Sample);
        }
        Ok = Ok && In.AtEnd();
    } catch (const Exception&) {
        // A value the column refuses: the general read raises it with its context.
        Ok = false;
    } catch (...) {
        List.Clear();
        List.EndUpdate();
        throw;
    }
    if (!Ok)
        List.Clear();
    List.EndUpdate();
    return Ok;
}

} // namespace

void TRecordsListVo::DefineProperties(TFiler* Filer)
{
    TComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        QStringLiteral("Data"), [this](TReader& Reader) { ReadData(Reader); },
        [this](TWriter& Writer) { WriteData(Writer); }, Count() > 0);
}

void TRecordsListVo::WriteData(TWriter& Writer) const
{
    const std::vector<TRecordsColumnVo> Columns = RecordsColumns(*DataStruct());
    TRecordsBlockWriterVo Out(Writer);
    Out.ListBegin();
    for (const auto& Rec : FRecList) {
        if (Rec->UpdateStatus() == usDeleted)
            continue;
        Out.ListBegin();
        const TRecDataValues& Values = Rec->Data();
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            if (i < Values.size())
                Out.WriteValue(Columns[i], Values[i]);
            else
                Out.WriteValue(Columns[i], Rec->GetDataValue(int(i), dvvValueVo)); // raises the index error
        }
        Out.ListEnd();
    }
    Out.ListEnd();
    Out.Flush();
}

void TRecordsListVo::ReadData(TReader& Reader)
{
    const TMTDataStructVo* Struct = DataStruct();
    TRecordsReadOfferVo* Offer = TRecordsReadOfferVo::For(this);
    if (Offer) {
        // The stream holds an empty list where the offered records were.
        Reader.ReadListBegin();
        Reader.ReadListEnd();
        if (TRecordsListVo* Donor = Offer->Donor()) {
            const bool Fits = typeid(*Donor) == typeid(*this) && SameColumns(*Donor->DataStruct(), *Struct)
                              && Donor->FDeltaList.empty() && Donor->FDeletedList.empty();
            Clear();
            if (Fits) {
                BeginUpdate();
                Donor->Notify(nullptr, -1, rlnListChangingVo);
                FRecList = std::move(Donor->FRecList);
                Donor->FRecList.clear();
                for (const auto& Rec : FRecList)
                    Rec->FRecordsList = this;
                // The donor's listeners drop their references to the records here.
                Donor->Notify(nullptr, -1, rlnListChangedVo);
                EndUpdate();
            }
            Offer->Taken(Fits);
            return;
        }
        // Values of a record not yet in the list are written in place: nothing sees them yet.
        struct TAccess
        {
            TRecordsListVo* List;
            TRecDataValues& Values(TMemoryRecordVo* Rec) { return Rec->FData; }
            void Reserve(std::size_t Count) { List->FRecList.reserve(Count); }
        } Access{this};
        Offer->Taken(DecodeRecords(*this, Offer->Encoded(), Access));
        return;
    }
    Clear();
    BeginUpdate();
    const auto Finish = MakeScopeExit([&] { EndUpdate(); });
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
}

} // namespace vorlane
