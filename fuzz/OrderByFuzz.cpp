// Fuzz target for the order-text parser of records views. The input is the order text as UTF-8.
// Texts that parse must name existing columns only; they are then used to compare and sort a
// few records through a records view. Library exceptions are the expected outcome of bad input;
// a crash, a hang, an item without a column or any other exception is a finding.
// fuzz-libs: platform_core platform_streaming platform_db common memtable
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "memtable/MemTableDataVo.h"
#include "memtable/OrderByListVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/Exceptions.h"

using namespace vorlane;

namespace {

struct FuzzStore
{
    FuzzStore()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Name"), ftWideString, 0, 20);
        S->BuildDataFieldForDef(QStringLiteral("Unit Price"), ftFloat, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("A,B;C"), ftString, 0, 10);
        const Variant Rows[][4] = {{Variant(1), Variant("b"), Variant(2.5), Variant("x")},
                                   {Variant(2), Variant::Null(), Variant(-1.0), Variant::Null()},
                                   {Variant(3), Variant("B"), Variant::Null(), Variant("x")}};
        for (const auto& Row : Rows) {
            TMemoryRecordVo* Rec = Data.RecordsList()->NewRecord();
            for (int i = 0; i < 4; ++i)
                Rec->SetDataValue(i, dvvValueVo, Row[i]);
            Data.RecordsList()->AddRecord(Rec);
        }
        View.SetDataObject(&Data);
    }
    TMemTableDataVo Data;
    TRecordsViewVo View;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    static FuzzStore Store;
    const QString Text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TRecordsViewOrderByList List(Store.Data.DataStruct());
    try {
        List.ParseOrderByStr(Text);
    } catch (const Exception&) {
        return 0;
    }
    for (const TOrderByItemVo* Item : List)
        if (Item->MTFieldIndex < 0 || Item->MTFieldIndex >= Store.Data.DataStruct()->Count())
            std::abort();
    TRecordsListVo* Records = Store.Data.RecordsList();
    for (int i = 0; i < Records->Count(); ++i)
        if (CompareRecordsByOrderVo(Records->Rec(i), Records->Rec(i), &List) != 0)
            std::abort();
    try {
        Store.View.SetSortOrder(Text);
        Store.View.SetSortOrder(QString());
    } catch (const Exception&) {
        std::abort(); // it parsed above, so the view must take it
    }
    return 0;
}
