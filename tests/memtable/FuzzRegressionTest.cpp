// Inputs the fuzz targets found, kept as ordinary tests: loading a record store from a stream
// into a store that already holds records.
// Tests named DISABLED_ reproduce faults that are not mended yet; each names who mends it.
#include <gtest/gtest.h>

#include <memory>

#include "memtable/MemTableDataVo.h"
#include "platform/core/Exceptions.h"
#include "platform/streaming/ComponentStreaming.h"

using namespace vorlane;

namespace {

//! A store with the first Fields of Id, Name, Amount and two records, writing structure and
//! records.
std::unique_ptr<TMemTableDataVo> MakeStore(int Fields, bool StoreRecords = true)
{
    auto Store = std::make_unique<TMemTableDataVo>();
    Store->setObjectName(QStringLiteral("Store"));
    const struct { const char* Name; TFieldType Type; int Size; } Columns[] = {
        {"Id", ftInteger, 0}, {"Name", ftString, 10}, {"Amount", ftFloat, 0}};
    for (int c = 0; c < Fields; ++c)
        Store->DataStruct()->BuildDataFieldForDef(QString::fromLatin1(Columns[c].Name), Columns[c].Type, 0, Columns[c].Size);
    for (int r = 0; r < 2; ++r) {
        TMemoryRecordVo* Rec = Store->RecordsList()->NewRecord();
        Rec->SetDataValue(0, dvvValueVo, Variant(r + 1));
        Store->RecordsList()->AddRecord(Rec);
    }
    Store->SetStoreStructInStream(true);
    Store->SetStoreRecordsInStream(StoreRecords);
    return Store;
}

void ExpectOneValuePerColumn(const TMemTableDataVo& Store)
{
    for (int r = 0; r < Store.RecordsList()->Count(); ++r)
        EXPECT_EQ(int(Store.RecordsList()->Rec(r)->Data().size()), Store.DataStruct()->Count()) << "record " << r;
}

// A stream with a wider structure and no records, read into a store holding records, leaves
// those records one value short: reading the new column then raises "List index out of
// bounds", and anything reading the values unchecked reads past them. Changing the structure
// of a store that holds records must convert (or drop) its records; TMTDataStructVo's
// InsertField/RemoveField do neither. To be mended in the memory-table store.
TEST(MemTableDataFuzzRegression, DISABLED_ReadingAWiderStructureKeepsOneValuePerColumn)
{
    const QByteArray Wider = ComponentToBytes(MakeStore(3, false).get());
    auto Target = MakeStore(2);
    BytesToComponent(Wider, Target.get());
    ASSERT_EQ(Target->DataStruct()->Count(), 3);
    ExpectOneValuePerColumn(*Target);
}

// A stream that adds a field and then fails in its records leaves the store with records that
// are neither the old ones nor the new ones: the reader records the state of a child bound by
// name (the records list) only when it reaches it, after the structure was already changed,
// so what it puts back no longer fits. The reader must record every existing child it may bind
// before it reads anything. To be mended in TReader (platform/streaming).
TEST(MemTableDataFuzzRegression, DISABLED_AFailedReadThatAddedAFieldLeavesTheStoreAsItWas)
{
    QString Text = ComponentToString(MakeStore(3).get());
    // The second record loses its list end, so the records fail to read.
    const qsizetype Second = Text.lastIndexOf(QStringLiteral("("));
    ASSERT_GT(Second, 0);
    Text.replace(Second, 1, QStringLiteral("'x' ("));
    auto Target = MakeStore(2);
    const QString Before = ComponentToString(Target.get());
    EXPECT_THROW(StringToComponent(Text, Target.get()), EReadError);
    EXPECT_EQ(Target->DataStruct()->Count(), 2);
    ExpectOneValuePerColumn(*Target);
    EXPECT_EQ(ComponentToString(Target.get()), Before);
}

// A failed read that swapped field names leaves a field renamed: the reader puts the recorded
// names back one field at a time, and the first one is refused as a duplicate of the name its
// sibling still carries ("Duplicate field name"); the refusal is swallowed. Putting state back
// must not depend on the order of siblings (e.g. retry what was refused until nothing changes).
// To be mended in TReader (platform/streaming).
TEST(MemTableDataFuzzRegression, DISABLED_AFailedReadThatSwappedFieldNamesPutsThemBack)
{
    const QString Text = QStringLiteral(
        "object Store: TMemTableDataVo\n"
        "  object DataStruct: TMTDataStructVo\n"
        "    object Id: TMTNumericDataFieldVo\n"
        "      FieldName = 'X'\n"
        "    end\n"
        "    object Name: TMTStringDataFieldVo\n"
        "      FieldName = 'Id'\n"
        "    end\n"
        "    object Extra: TMTStringDataFieldVo\n"
        "      FieldName = 'X'\n"
        "    end\n"
        "  end\n"
        "end\n");
    auto Target = MakeStore(2);
    const QString Before = ComponentToString(Target.get());
    EXPECT_THROW(StringToComponent(Text, Target.get()), Exception);
    ASSERT_EQ(Target->DataStruct()->Count(), 2);
    EXPECT_EQ(Target->DataStruct()->DataFields(0)->FieldName(), "Id");
    EXPECT_EQ(Target->DataStruct()->DataFields(1)->FieldName(), "Name");
    EXPECT_EQ(ComponentToString(Target.get()), Before);
}

} // namespace
