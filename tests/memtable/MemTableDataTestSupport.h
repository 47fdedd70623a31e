#pragma once
// A small store for the record-store tests: Id (integer), Name (string of 10), Amount (float),
// plus a listener that records every notification it receives.
#include <QString>
#include <memory>
#include <vector>

#include "memtable/MemTableDataVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

namespace vorlane::test {

struct NotificationLog
{
    struct Entry
    {
        TRecordsListNotification Code;
        int Index;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Entries;
    void Clear() { Entries.clear(); }
};

//! Same kind and same value (bytes and texts compared as they are).
inline bool SameStored(const Variant& A, const Variant& B)
{
    if (A.VarType() != B.VarType())
        return false;
    if (A.IsNull())
        return true;
    if (A.IsBytes())
        return A.AsBytes() == B.AsBytes();
    if (A.IsStr())
        return A.StringView() == B.StringView();
    return VarSameValue(A, B);
}

inline void PrintTo(const NotificationLog::Entry& E, std::ostream* os)
{
    *os << "{" << int(E.Code) << ", " << E.Index << "}";
}

class StoreFixture
{
public:
    enum Col { cId, cName, cAmount };

    StoreFixture()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Name"), ftString, 0, 10);
        S->BuildDataFieldForDef(QStringLiteral("Amount"), ftFloat, 0, 0);
        Listener.OnDataEvent = [this](TMemoryRecordVo*, int Index, TRecordsListNotification Code) {
            Log.Entries.push_back({Code, Index});
        };
        Listener.SetDataObject(&Data);
        Log.Clear();
    }

    TRecordsListVo* List() const { return Data.RecordsList(); }

    //! Appends a record with the given values (as fetched data when Fetch).
    TMemoryRecordVo* Add(int Id, const QString& Name, double Amount = 0, bool Fetch = false)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cName, dvvValueVo, Variant(Name));
        Rec->SetDataValue(cAmount, dvvValueVo, Variant(Amount));
        if (Fetch)
            List()->FetchRecord(Rec);
        else
            List()->AddRecord(Rec);
        return Rec;
    }

    //! The Ids of the records in list order.
    std::vector<int> Ids() const
    {
        std::vector<int> Result;
        for (int i = 0; i < List()->Count(); ++i)
            Result.push_back(List()->GetValue(i, cId).AsInteger());
        return Result;
    }

    //! Every record's Index() equals its position.
    bool PositionsConsistent() const
    {
        for (int i = 0; i < List()->Count(); ++i)
            if (List()->Rec(i)->Index() != i)
                return false;
        return true;
    }

    TMemTableDataVo Data;
    TRecordsListNotificatorVo Listener;
    NotificationLog Log;
};

} // namespace vorlane::test
