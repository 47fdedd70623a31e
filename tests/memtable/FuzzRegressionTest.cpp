// Inputs the fuzz targets found, kept as ordinary tests: loading a record store from a stream
// into a store that already holds records.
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
    const struct
    {
        const char* Name;
        TFieldType Type;
        int Size;
    } Columns[] = {{"Id", ftInteger, 0}, {"Name", ftString, 10}, {"Amount", ftFloat, 0}};
    for (int c = 0; c < Fields; ++c)
        Store->DataStruct()->BuildDataFieldForDef(QString::fromLatin1(Columns[c].Name), Columns[c].Type, 0,
                                                  Columns[c].Size);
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

// A stream with a wider structure and no records, read into a store holding records, left
// those records one value short (reading the new column raised "List index out of bounds"):
// a field added to a store holding records gives each record a value for it.
TEST(MemTableDataFuzzRegression, ReadingAWiderStructureKeepsOneValuePerColumn)
{
    const QByteArray Wider = ComponentToBytes(MakeStore(3, false).get());
    auto Target = MakeStore(2);
    BytesToComponent(Wider, Target.get());
    ASSERT_EQ(Target->DataStruct()->Count(), 3);
    ExpectOneValuePerColumn(*Target);
}

// The same holds outside streams: adding a field to a store holding records, and freeing it
// again, keeps one value per column and the values of the other columns in place.
TEST(MemTableDataFuzzRegression, AddingAndFreeingAFieldKeepsOneValuePerColumn)
{
    auto Store = MakeStore(2);
    TMTDataFieldVo* Added = Store->DataStruct()->BuildDataFieldForDef(QStringLiteral("Amount"), ftFloat, 0, 0);
    ASSERT_EQ(Store->DataStruct()->Count(), 3);
    ExpectOneValuePerColumn(*Store);
    EXPECT_TRUE(Store->RecordsList()->Rec(1)->Data()[2].IsNull());
    delete Store->DataStruct()->DataFields(0);
    ExpectOneValuePerColumn(*Store);
    EXPECT_EQ(Store->DataStruct()->DataFields(1), Added);
    EXPECT_TRUE(Store->RecordsList()->Rec(1)->Data()[1].IsNull());
    delete Added;
    ExpectOneValuePerColumn(*Store);
}

// A stream that adds a field and then fails in its records must leave the old records: their
// state has to be taken before the structure changes, not when the reader reaches the list.
TEST(MemTableDataFuzzRegression, AFailedReadThatAddedAFieldLeavesTheStoreAsItWas)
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

// A failed read that swapped field names must put both back, although the first one put back
// is refused as a duplicate of the name its sibling still carries.
TEST(MemTableDataFuzzRegression, AFailedReadThatSwappedFieldNamesPutsThemBack)
{
    const QString Text = QStringLiteral("object Store: TMemTableDataVo\n"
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
