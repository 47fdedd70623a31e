#pragma once
// The two sides of the link between a memory table and the data driver that fills it and writes
// its changes back. The drivers themselves live in a later layer; the memory table sees them
// only through IMemTableDataDriverVo, and a driver sees its table only through
// IDataDriverConsumerVo.
// Invariants: a driver serves at most one consumer at a time; the table keeps the driver's
// component for free notification, so neither side keeps a dangling link.
#include <QString>

namespace vorlane {

class TComponent;
class TDataSet;
class TMemTableDataVo;
class TMemoryRecordVo;
class TMTDataStructVo;

//! What a data driver sees of the memory table it serves.
class IDataDriverConsumerVo
{
public:
    virtual ~IDataDriverConsumerVo() = default;
    //! The consuming dataset.
    virtual TDataSet* ConsumerDataSet() = 0;
    //! The driver's structure source changed (a new select text): the table rebuilds its
    //! structure at the next open, closing and reopening now when it is open.
    virtual void DriverStructChanged() = 0;
    //! Another table takes the driver over: this one lets go of it.
    virtual void ResetDataDriver() = 0;
};

//! What the memory table calls on its data driver, in the order of use.
class IMemTableDataDriverVo
{
public:
    virtual ~IMemTableDataDriverVo() = default;

    //! The driver as a component (owner, name, free notification).
    virtual TComponent* DriverComponent() = 0;
    virtual IDataDriverConsumerVo* DataDriverConsumer() const = 0;
    virtual void SetDataDriverConsumer(IDataDriverConsumerVo* Consumer) = 0;

    //! Builds the table's columns into DataStruct.
    virtual void BuildDataStruct(TMTDataStructVo* DataStruct) = 0;
    //! The dataset records are read from (produced anew once the previous one is exhausted).
    virtual TDataSet* GetDataReader() = 0;
    //! Reads up to Count records (-1: all) into MemTableData as fetched data; answers how many.
    virtual int ReadData(TMemTableDataVo* MemTableData, int Count) = 0;
    //! No more records to read (also before the first GetDataReader).
    virtual bool ProviderEOF() const = 0;
    //! The consumer closed: the reader is dropped and reading ends.
    virtual void ConsumerClosed(TDataSet* DataSet) = 0;
    //! Writes the changed records of MemTableData; answers how many were written.
    virtual int ApplyUpdates(TMemTableDataVo* MemTableData) = 0;
    virtual void RefreshRecord(TMemoryRecordVo* MemRecord) = 0;
    //! Reader parameters of a detail table from the master's current record.
    virtual void SetReaderParamsFromCursor(TDataSet* DataSet) = 0;
    //! True when some reader parameter differs from the master's current record.
    virtual bool RefreshReaderParamsFromCursor(TDataSet* DataSet) = 0;
    //! ';'-separated key field names (the provider key fields of the table).
    virtual QString KeyFields() const = 0;
    virtual bool ConnectionIsPostponed() { return false; }
    virtual void AddPostponedActivationDataSet(TDataSet* DataSet) { (void)DataSet; }
};

} // namespace vorlane
