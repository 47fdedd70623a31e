// Fuzz target for loading a record store from a component stream: the store with its stored
// structure ("DataStruct", its data fields) and records ("RecordsList" and its "Data" property,
// every value read by its column). The input is a stream in either form, read into an empty
// store and into one that already holds a structure and records.
// Findings: a crash, a hang, any exception other than the library's, and these broken promises:
//  - a failed read changes the store it reads into;
//  - a store read breaks its invariants (field and record positions, unique field names, one
//    value per column of the column's type, auto-increment columns);
//  - a store read cannot be written, loses records on the way back, or does not write, read and
//    write again to the same bytes.
// fuzz-libs: platform_core platform_streaming platform_db common memtable
#include <cstddef>
#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QSet>

#include "memtable/MemTableDataVo.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/streaming/ComponentStreaming.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

struct TColumn
{
    const char* Name;
    TFieldType Type;
    int Precision;
    int Size;
};

const TColumn Columns[] = {
    {"Id", ftAutoInc, 0, 0},      {"Name", ftWideString, 0, 20},
    {"Code", ftString, 0, 8},     {"Price", ftBCD, 8, 2},
    {"Exact", ftFMTBcd, 30, 6},   {"Ratio", ftFloat, 0, 0},
    {"Money", ftCurrency, 0, 0},  {"Born", ftDate, 0, 0},
    {"At", ftTime, 0, 0},         {"Seen", ftDateTime, 0, 0},
    {"Flag", ftBoolean, 0, 0},    {"Big", ftLargeint, 0, 0},
    {"Stamp", ftTimeStamp, 0, 0}, {"Zoned", ftTimeStampOffset, 0, 0},
    {"Picture", ftBlob, 0, 0},    {"Raw", ftBytes, 0, 4},
    {"Any", ftVariant, 0, 0},     {"Key", ftGuid, 0, 38},
    {"Small", ftSmallint, 0, 0},  {"Tiny", ftShortint, 0, 0},
    {"Octet", ftByte, 0, 0},      {"Word", ftWord, 0, 0},
    {"Long", ftLongWord, 0, 0},   {"Single", ftSingle, 0, 0},
    {"Notes", ftWideMemo, 0, 0},  {"Fixed", ftFixedChar, 0, 3},
};
constexpr int ColumnCount = int(std::size(Columns));

Variant SampleValue(int Column, int Row)
{
    if ((Row + Column) % 5 == 4)
        return Variant::Null();
    switch (Columns[Column].Type) {
    case ftAutoInc: return Variant(Row + 1);
    case ftWideString: return Variant(QStringLiteral("Ünïcode %1 ;'\"").arg(Row));
    case ftString: return Variant(QStringLiteral("c%1").arg(Row));
    case ftBCD: return Variant(Currency::FromRaw(125000 * (Row - 1)));
    case ftFMTBcd: return Variant(StrToBcd(QStringLiteral("-12345678901234567890.12345%1").arg(Row)));
    case ftFloat: return Variant(1.5e300 / (Row + 1));
    case ftCurrency: return Variant(Currency::MinValue());
    case ftDate: return Variant::FromDateTime(EncodeDate(1 + Row * 4000, 2, 28));
    case ftTime: return Variant::FromDateTime(EncodeTime(23, 59, 59, 999));
    case ftDateTime: return Variant::FromDateTime(-1.25 * Row);
    case ftBoolean: return Variant(Row % 2 == 0);
    case ftLargeint: return Variant(qint64(-9223372036854775807LL + Row));
    case ftTimeStamp: return VarSQLTimeStampCreate(TSQLTimeStamp{2020, 1, 2, 3, 4, 5, quint32(Row)});
    case ftTimeStampOffset:
        return VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{1999, 12, 31, 23, 59, 58, 120, -5, -30});
    case ftBlob: return Variant(QByteArray("\x00\x01\xff", 3).repeated(Row + 1));
    case ftBytes: return Variant(QByteArray("abcd", 4));
    case ftVariant: return Row == 0 ? Variant(QStringLiteral("text")) : Variant(2.5);
    case ftGuid: return Variant(QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(Row));
    case ftSmallint: return Variant(short(-32768 + Row));
    case ftShortint: return Variant(qint8(-128 + Row));
    case ftByte: return Variant(quint8(255 - Row));
    case ftWord: return Variant(65535 - Row);
    case ftLongWord: return Variant(quint32(4294967295u - quint32(Row)));
    case ftSingle: return Variant(float(3.25f * Row));
    case ftWideMemo: return Variant(QStringLiteral("line 1\r\nline 2\ttab"));
    case ftFixedChar: return Variant(QStringLiteral("ab"));
    default: return Variant::Null();
    }
}

//! A store with Columns (the first Count of them) and Rows records, writing both parts.
std::unique_ptr<TMemTableDataVo> MakeStore(int Count, int Rows, bool StoreStruct = true)
{
    auto Store = std::make_unique<TMemTableDataVo>();
    Store->setObjectName(QStringLiteral("Store"));
    for (int c = 0; c < Count; ++c)
        Store->DataStruct()->BuildDataFieldForDef(QString::fromLatin1(Columns[c].Name), Columns[c].Type,
                                                  Columns[c].Precision, Columns[c].Size);
    for (int r = 0; r < Rows; ++r) {
        TMemoryRecordVo* Rec = Store->RecordsList()->NewRecord();
        for (int c = 0; c < Count; ++c)
            if (Columns[c].Type != ftAutoInc)
                Rec->SetDataValue(c, dvvValueVo, SampleValue(c, r));
        Store->RecordsList()->AddRecord(Rec);
    }
    Store->SetStoreStructInStream(StoreStruct);
    Store->SetStoreRecordsInStream(true);
    return Store;
}

void CheckInvariants(TMemTableDataVo& Store)
{
    const TMTDataStructVo* S = Store.DataStruct();
    QSet<QString> Names;
    std::vector<int> Inc;
    for (int i = 0; i < S->Count(); ++i) {
        const TMTDataFieldVo* F = S->DataFields(i);
        Check(F->Index() == i, "a field is not at its index");
        Check(!Names.contains(F->FieldName().toUpper()), "two fields have the same name");
        Names.insert(F->FieldName().toUpper());
        if (F->DataType() == ftAutoInc || F->AutoIncrement())
            Inc.push_back(i);
    }
    Check(Store.IncFieldIndexes() == Inc, "the auto-increment columns are out of date");
    const TRecordsListVo* L = Store.RecordsList();
    Check(L->CheckInvariants().isEmpty(), "the records list breaks its own invariants");
    for (int r = 0; r < L->Count(); ++r) {
        const TMemoryRecordVo* Rec = L->Rec(r);
        Check(Rec->Index() == r, "a record is not at its index");
        Check(int(Rec->Data().size()) == S->Count(), "a record has not one value per column");
        for (int i = 0; i < S->Count(); ++i) {
            const Variant V = Rec->GetDataValue(i, dvvValueVo);
            const TVarType T = S->DataFields(i)->VarDataType();
            Check(V.IsNull() || T == varVariant || V.VarType() == T, "a value does not have its column's type");
        }
    }
}

//! A store that read successfully must write, what it writes must read back with the same
//! records, and from then on write, read and write again to the same bytes. (The first write
//! may differ in component names: a stream can name a field's component unlike its field name,
//! and a fresh store names it after the field name.)
void CheckRoundTrip(TMemTableDataVo& Store)
{
    auto WriteAll = [](TMemTableDataVo& S) {
        S.SetStoreStructInStream(true);
        S.SetStoreRecordsInStream(true);
        try {
            return ComponentToBytes(&S);
        } catch (const Exception&) {
            Check(false, "a store that was read cannot be written");
        }
        return QByteArray();
    };
    auto ReadBack = [](const QByteArray& Bytes, TMemTableDataVo& S) {
        try {
            BytesToComponent(Bytes, &S);
        } catch (const Exception&) {
            Check(false, "what a store writes does not read back");
        }
        CheckInvariants(S);
    };
    TMemTableDataVo Again, Third;
    ReadBack(WriteAll(Store), Again);
    Check(ComponentToBytes(Again.RecordsList()) == ComponentToBytes(Store.RecordsList()),
          "the records changed on the way");
    const QByteArray Second = WriteAll(Again);
    ReadBack(Second, Third);
    Check(WriteAll(Third) == Second, "write, read and write again gives other bytes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> Seeds;
        Seeds.append(ComponentToBytes(MakeStore(ColumnCount, 3).get()));
        Seeds.append(ComponentToString(MakeStore(ColumnCount, 2).get()).toUtf8());
        Seeds.append(ComponentToBytes(MakeStore(6, 4, false).get()));
        Seeds.append(ComponentToBytes(MakeStore(3, 0).get()));
        auto Cached = MakeStore(10, 3);
        Cached->AutoIncrement()->SetCurValue(1000);
        Cached->RecordsList()->SetCachedUpdates(true);
        Cached->RecordsList()->DeleteRecord(1);
        Seeds.append(ComponentToString(Cached.get()).toUtf8());
        return Seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray Input(reinterpret_cast<const char*>(data), qsizetype(size));

    TMemTableDataVo Fresh;
    Fresh.SetStoreStructInStream(true);
    Fresh.SetStoreRecordsInStream(true);
    bool Read = false;
    try {
        BytesToComponent(Input, &Fresh);
        Read = true;
    } catch (const Exception&) {
    }
    if (Read) {
        CheckInvariants(Fresh);
        CheckRoundTrip(Fresh);
    }

    auto Filled = MakeStore(8, 2);
    const QByteArray Before = ComponentToBytes(Filled.get());
    const QByteArray StructBefore = ComponentToBytes(Filled->DataStruct());
    try {
        BytesToComponent(Input, Filled.get());
    } catch (const Exception&) {
        Check(ComponentToBytes(Filled->DataStruct()) == StructBefore, "a failed read changed the structure");
        Check(ComponentToBytes(Filled.get()) == Before, "a failed read changed the store");
        CheckInvariants(*Filled);
        return 0;
    }
    CheckInvariants(*Filled);
    CheckRoundTrip(*Filled);
    return 0;
}
