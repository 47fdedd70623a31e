// Fuzz target for loading a memory table from a stream (TCustomMemTableVo::LoadFromStream):
// the input is taken as the stream, binary or text form alike, and loaded into an open table
// that already holds a structure and records, and into a closed empty one.
// Findings: a crash, a hang, any exception other than the library's, and these broken promises:
//  - a failed load changes the table (structure, records, counter, active state, cursor) or
//    moves the stream;
//  - a successful load does not keep the table's active state, or the table it gives does not
//    save, load and save again to the same bytes.
// fuzz-libs: platform_core platform_streaming platform_db common memtable
#include <cstddef>
#include <cstdint>
#include <memory>

#include <QByteArray>

#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/core/Streams.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

//! An open table of a few column kinds with Rows records (every third value Null).
std::unique_ptr<TMemTableVo> MakeTable(int Rows)
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftAutoInc);
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 30);
    Table->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    Table->FieldDefs()->Add(QStringLiteral("Stamp"), ftTimeStamp);
    Table->FieldDefs()->Add(QStringLiteral("Picture"), ftBlob);
    Table->FieldDefs()->Add(QStringLiteral("Flag"), ftBoolean);
    Table->CreateDataSet();
    for (int Row = 0; Row < Rows; ++Row) {
        auto Value = [Row](int Column, Variant V) { return (Row + Column) % 3 == 2 ? Variant::Null() : V; };
        Table->AppendRecord({Variant::Null(), Value(1, Variant(QStringLiteral("Näme '%1'").arg(Row))),
                             Value(2, Variant(Row * 1.25)),
                             Value(3, VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 3, 4, 5, quint32(Row)})),
                             Value(4, Variant(QByteArray(Row, char(Row)))), Value(5, Variant(Row % 2 == 0))});
    }
    Table->First();
    return Table;
}

QByteArray Save(TCustomMemTableVo* Table, TDfmStreamFormatVo Format = dfmBinaryVo)
{
    TBytesStream Stream;
    Table->SaveToStream(&Stream, Format);
    return Stream.Bytes();
}

//! What a failed load must leave as it was.
struct TTableState
{
    QByteArray Bytes;
    bool Active = false;
    int RecNo = -1;
    bool operator==(const TTableState&) const = default;
};

TTableState StateOf(TCustomMemTableVo* Table)
{
    return {Save(Table), Table->Active(), Table->Active() ? Table->RecNo() : -1};
}

void CheckLoad(const QByteArray& Input, TCustomMemTableVo* Table)
{
    const TTableState Before = StateOf(Table);
    TBytesStream Stream(Input);
    try {
        Table->LoadFromStream(&Stream);
    } catch (const Exception&) {
        Check(StateOf(Table) == Before, "a failed load changed the table");
        Check(Stream.Position() == 0, "a failed load moved the stream");
        return;
    }
    Check(Table->Active() == Before.Active, "a load did not keep the active state");
    const QByteArray First = Save(Table);
    TMemTableVo Again;
    try {
        TBytesStream Saved(First);
        Again.LoadFromStream(&Saved);
    } catch (const Exception&) {
        Check(false, "what a loaded table saves does not load");
    }
    Check(Save(&Again) == First, "save, load and save again gives other bytes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> Seeds;
        for (int Rows : {0, 1, 4}) {
            auto Table = MakeTable(Rows);
            Seeds.append(Save(Table.get(), dfmBinaryVo));
            Seeds.append(Save(Table.get(), dfmTextVo));
        }
        return Seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray Input(reinterpret_cast<const char*>(data), qsizetype(size));
    auto Open = MakeTable(3);
    Open->Next();
    CheckLoad(Input, Open.get());
    TMemTableVo Closed;
    CheckLoad(Input, &Closed);
    return 0;
}
