// Saving and loading a memory table: every column type with Nulls survives both forms with the
// auto-increment counter; the forms look as they should; the active state is kept; streams that
// are not a memory table, or are cut short, are refused with the table left as it was; a
// failed save leaves the old file; and the table data inside its owner's stream.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "MemTableDataTestSupport.h"
#include "MemTableVoTestSupport.h"
#include "memtable/AutoIncrementVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableTreeListVo.h"
#include "memtable/RecordsStreamCodecVo.h"
#include "platform/core/Currency.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/core/Streams.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Params.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Size and Precision go into the field definition as they are; Value is what the first row stores.
// Name also labels the failure messages.
struct TColumnCase
{
    const char* Name;
    TFieldType Type;
    int Size;
    int Precision;
    Variant Value;
};

// The order counts: tests reach columns by position, such as 1 for Name, 4 for Count, 14 for Zoned
// and 16 for Picture. The three reference types stand last, so leaving them out does not shift the
// others. Add new columns with that in mind.
std::vector<TColumnCase> AllColumns()
{
    // The values are picked to break a careless writer: quotes and letters outside ASCII, 0.1
    // which has no exact binary form, 9000000000 which needs more than 32 bits, 65000 which is too
    // big for a signed 16-bit number, and bytes with a zero among them, which is why their length
    // is given. Id has no value, as the counter supplies it.
    return {
        {"Id", ftAutoInc, 0, 0, Variant()},
        {"Name", ftWideString, 24, 0, Variant(QStringLiteral("Zoë 'quoted' ünïcode"))},
        {"Code", ftString, 8, 0, Variant(QStringLiteral("AB-1"))},
        {"Small", ftSmallint, 0, 0, Variant(qint16(-12))},
        {"Count", ftInteger, 0, 0, Variant(123456)},
        {"Big", ftLargeint, 0, 0, Variant(static_cast<long long>(9000000000LL))},
        {"Ratio", ftFloat, 0, 0, Variant(0.1)},
        {"Money", ftCurrency, 0, 0, Variant(Currency::FromDouble(1234.5678))},
        {"Price", ftBCD, 2, 8, Variant(Currency::FromDouble(12.34))},
        {"Exact", ftFMTBcd, 6, 30, VarFMTBcdCreate(QStringLiteral("123456789012345678.123456"), 30, 6)},
        {"Born", ftDate, 0, 0, VarFromDateTime(36526.0)},
        {"At", ftTime, 0, 0, VarFromDateTime(0.75)},
        {"Seen", ftDateTime, 0, 0, VarFromDateTime(36526.5)},
        {"Stamp", ftTimeStamp, 0, 0, VarSQLTimeStampCreate(TSQLTimeStamp{2021, 3, 4, 5, 6, 7, 89})},
        {"Zoned", ftTimeStampOffset, 0, 0,
         VarSQLTimeStampOffsetCreate(TSQLTimeStampOffset{2021, 3, 4, 5, 6, 7, 8, -3, -30})},
        {"Flag", ftBoolean, 0, 0, Variant(true)},
        {"Picture", ftBlob, 0, 0, Variant(QByteArray("\x00\x01\xff\x7f", 4))},
        {"Notes", ftWideMemo, 0, 0, Variant(QStringLiteral("line 1\nline 2"))},
        {"Bytes", ftBytes, 16, 0, Variant(QByteArray("\x01\x02\x03", 3))},
        {"VarBytes", ftVarBytes, 30, 0, Variant(QByteArray("xyz"))},
        {"Word", ftWord, 0, 0, Variant(65000)},
        {"LongWord", ftLongWord, 0, 0, Variant(static_cast<long long>(4000000000LL))},
        {"Shortint", ftShortint, 0, 0, Variant(-5)},
        {"Byte", ftByte, 0, 0, Variant(200)},
        {"Extended", ftExtended, 0, 0, Variant(1.25)},
        {"Single", ftSingle, 0, 0, Variant(0.5)},
        {"Fixed", ftFixedChar, 4, 0, Variant(QStringLiteral("ab"))},
        {"Guid", ftGuid, 38, 0, Variant(QStringLiteral("{00000000-0000-0000-0000-000000000001}"))},
        {"WideFixed", ftFixedWideChar, 6, 0, Variant(QStringLiteral("w\u00df"))},
        {"Interval", ftOraInterval, 12, 0, Variant(QStringLiteral("1 day"))},
        {"Memo", ftMemo, 0, 0, Variant(QStringLiteral("memo"))},
        {"FmtMemo", ftFmtMemo, 0, 0, Variant(QStringLiteral("{rtf}"))},
        {"OraClob", ftOraClob, 0, 0, Variant(QStringLiteral("clob"))},
        {"Graphic", ftGraphic, 0, 0, Variant(QByteArray("GIF"))},
        {"ParadoxOle", ftParadoxOle, 0, 0, Variant(QByteArray("p"))},
        {"DBaseOle", ftDBaseOle, 0, 0, Variant(QByteArray("d"))},
        {"Typed", ftTypedBinary, 0, 0, Variant(QByteArray("t"))},
        {"OraBlob", ftOraBlob, 0, 0, Variant(QByteArray("o"))},
        {"OraStamp", ftOraTimeStamp, 0, 0, VarSQLTimeStampCreate(TSQLTimeStamp{1999, 12, 31, 23, 59, 58, 0})},
        {"Any", ftVariant, 0, 0, Variant(2.5)},
        {"Unit", ftInterface, 0, 0, Variant::Null()},
        {"Dispatch", ftIDispatch, 0, 0, Variant::Null()},
        {"Ref", ftUnknown, 0, 0, Variant::Null()},
    };
}

//! A table with every column type, two rows (values, then Nulls), a moved counter and a pending
//! cached change.
std::unique_ptr<TMemTableVo> MakeAllTypesTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    for (const TColumnCase& C : AllColumns())
        Table->FieldDefs()->Add(QString::fromLatin1(C.Name), C.Type, C.Size)->SetPrecision(C.Precision);
    Table->CreateDataSet();
    // The rows are built in the record store itself, with values set by column position, while the
    // table is open on it.
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    const std::vector<TColumnCase> Columns = AllColumns();
    for (int Row = 0; Row < 2; ++Row) {
        TMemoryRecordVo* Rec = List->NewRecord();
        // Starts at 1 to leave Id to the auto-increment counter, which moves and so has something
        // to save. Row 0 takes the case values, row 1 Nulls.
        for (std::size_t i = 1; i < Columns.size(); ++i)
            Rec->SetDataValue(int(i), dvvValueVo, Row == 0 ? Columns[i].Value : Variant::Null());
        List->AddRecord(Rec);
    }
    // Turned on after the rows are in, so that the edit below is the change left pending. It takes
    // Count in the first row from 123456 to 7.
    Table->SetCachedUpdates(true);
    Table->First();
    Table->Edit();
    Table->FieldByName("Count")->SetValue(Variant(7));
    Table->Post();
    return Table;
}

// Saving goes to a stream in memory, so that two saves can be compared byte by byte.
QByteArray Saved(TCustomMemTableVo* Table, TDfmStreamFormatVo Format)
{
    TBytesStream Stream;
    Table->SaveToStream(&Stream, Format);
    return Stream.Bytes();
}

// The stream is gone afterwards. Tests that check where loading stopped make a stream of their
// own.
void LoadBytes(TCustomMemTableVo* Table, const QByteArray& Bytes)
{
    TBytesStream Stream(Bytes);
    Table->LoadFromStream(&Stream);
}

//! Structure and values of a table as one text, for "unchanged" checks.
QString Snapshot(TCustomMemTableVo* Table)
{
    // An open table with one column Id and the values 1 and 2 gives "Id;|1|2 open". The current
    // record is not part of the text, so a test that cares about the cursor has to check it apart.
    QString Text;
    TMemTableDataVo* Data = Table->MemTableData();
    for (int i = 0; i < Data->DataStruct()->Count(); ++i)
        Text += Data->DataStruct()->DataFields(i)->FieldName() + QLatin1Char(';');
    for (int r = 0; r < Data->RecordsList()->Count(); ++r)
        for (int c = 0; c < Data->DataStruct()->Count(); ++c)
            Text += QLatin1Char('|') + Data->RecordsList()->GetValue(r, c).AsString();
    Text += Table->Active() ? QStringLiteral(" open") : QStringLiteral(" closed");
    return Text;
}

// Holds nothing of its own; it exists to run each of its tests once for the binary and once for
// the text form.
class MemTablePersistenceRoundTrip : public ::testing::TestWithParam<TDfmStreamFormatVo>
{
};

TEST_P(MemTablePersistenceRoundTrip, EveryColumnTypeNullsAndTheCounterComeBackUnmodified)
{
    auto Source = MakeAllTypesTable();
    // Without a pending change the checks on the update status further down would prove nothing.
    ASSERT_TRUE(Source->HasCachedChanges());
    const qint64 Counter = Source->MemTableData()->AutoIncrement()->CurValue();

    TMemTableVo Target;
    LoadBytes(&Target, Saved(Source.get(), GetParam()));

    // A new table is closed, and loading does not open it. The values are therefore read from the
    // store and not through fields.
    EXPECT_FALSE(Target.Active());
    TMemTableDataVo* Data = Target.MemTableData();
    EXPECT_EQ(Data->Name(), "MemTableData");
    EXPECT_EQ(Data->AutoIncrement()->CurValue(), Counter);
    const std::vector<TColumnCase> Columns = AllColumns();
    // Stops here on a mismatch, as the loop below uses the positions of the case list for both
    // tables.
    ASSERT_EQ(Data->DataStruct()->Count(), int(Columns.size()));
    TRecordsListVo* List = Data->RecordsList();
    ASSERT_EQ(List->Count(), 2);
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TMTDataFieldVo* Field = Data->DataStruct()->DataFields(int(i));
        const TMTDataFieldVo* Original = Source->MemTableData()->DataStruct()->DataFields(int(i));
        EXPECT_EQ(Field->FieldName(), Columns[i].Name);
        EXPECT_EQ(Field->DataType(), Columns[i].Type) << Columns[i].Name;
        // Compared with the source's column and not with the case, so the test asks for an
        // unchanged size and makes no claim about how a type treats the size it was given.
        EXPECT_EQ(Field->Size(), Original->Size()) << Columns[i].Name;
        // Taken from the source table, since two values differ from the case list: Id came from
        // the counter and Count was edited to 7.
        const Variant Expected = Source->MemTableData()->RecordsList()->GetValue(0, int(i));
        const Variant Back = List->GetValue(0, int(i));
        // The type is checked besides the value, as two variants of different types can hold the
        // same number.
        EXPECT_EQ(Back.VarType(), Expected.VarType()) << Columns[i].Name;
        EXPECT_TRUE(VarSameValue(Back, Expected)) << Columns[i].Name << ": " << Back.AsString().toStdString();
        // In the second row Id is left out because the counter filled it, and binary columns
        // because their Null comes back as an empty value, which is checked for Picture below.
        if (Columns[i].Type != ftAutoInc && !IsBinaryStreamFieldType(Columns[i].Type)) {
            EXPECT_TRUE(List->GetValue(1, int(i)).IsNull()) << Columns[i].Name;
        }
    }
    // The pending edit is saved as the current value, without its status.
    EXPECT_EQ(List->GetValue(0, 4).AsInteger(), 7);
    // The source still has its edit pending while the loaded record counts as unmodified: a saved
    // table carries current values, not the history of changes.
    EXPECT_EQ(List->Rec(0)->UpdateStatus(), usUnmodified);
    EXPECT_FALSE(Data->RecordsList()->HasCachedChanges());
    // Both parts of the offset are negative, so a sign lost on the hours or on the minutes would
    // show.
    EXPECT_EQ(List->GetValue(0, 14).AsSQLTimeStampOffset(), (TSQLTimeStampOffset{2021, 3, 4, 5, 6, 7, 8, -3, -30}));
    // A Null binary value is stored as no bytes.
    EXPECT_TRUE(List->GetValue(1, 16).AsBytes().isEmpty());

    // Saved again, the loaded table gives the same bytes.
    EXPECT_EQ(Saved(&Target, GetParam()), Saved(Source.get(), GetParam()));

    // And it opens, every field showing its column.
    Target.Open();
    // Opening makes a field for each column, so this also covers types whose columns load well but
    // could not be shown.
    ASSERT_EQ(Target.FieldCount(), int(Columns.size()));
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TField* Field = Target.Fields()->Fields(int(i));
        EXPECT_EQ(Field->FieldName(), Columns[i].Name);
        EXPECT_EQ(Field->DataType(), Columns[i].Type == ftAutoInc ? ftAutoInc : Columns[i].Type) << Columns[i].Name;
    }
    // The size has to be that of the column, 16, although the value stored in it is just 3 bytes
    // long.
    EXPECT_EQ(Target.FieldByName("Bytes")->Size(), 16);
    EXPECT_EQ(Target.FieldByName("VarBytes")->AsVariant().AsBytes(), QByteArray("xyz"));
}

// Each TEST_P of the suite, also those further down, runs once per form from this one line. A
// third form would be added here.
INSTANTIATE_TEST_SUITE_P(BothForms, MemTablePersistenceRoundTrip, ::testing::Values(dfmBinaryVo, dfmTextVo));

TEST(MemTablePersistence, TheFormsOpenAsExpectedAndTheTextIsReadable)
{
    auto Table = MakePeople(2);
    const QByteArray Binary = Saved(Table.get(), dfmBinaryVo);
    // Binary component streams open with this signature, which tells them from the text form.
    EXPECT_TRUE(Binary.startsWith("TPF0"));
    const QByteArray Text = Saved(Table.get(), dfmTextVo);
    EXPECT_TRUE(Text.startsWith("object MemTableData: TMemTableDataVo\n")) << Text.left(60).constData();
    // The text is not a format of its own: converting the binary form with the platform's routine
    // must give the same bytes.
    EXPECT_EQ(Text, ObjectBinaryToText(Binary));
    for (const char* Line :
         {"  object DataStruct: TMTDataStructVo\n", "      FieldName = 'Name'\n",
          "      StringDataType = fdtWideStringVo\n", "  object RecordsList: TRecordsListVo\n", "        'P2'\n"})
        EXPECT_TRUE(Text.contains(Line)) << Line << "\n" << Text.constData();
    EXPECT_FALSE(Text.contains("AutoIncCurValue")); // the counter has not moved
}

TEST(MemTablePersistence, LoadingKeepsTheActiveState)
{
    auto Source = MakePeople(3);
    const QByteArray Bytes = Saved(Source.get(), dfmTextVo);
    // One target is left open and the other is closed before loading. Both start with one record,
    // so the three loaded ones must replace it and not join it.
    for (bool Open : {false, true}) {
        auto Target = MakePeople(1);
        if (!Open)
            Target->Close();
        LoadBytes(Target.get(), Bytes);
        EXPECT_EQ(Target->Active(), Open);
        Target->Open();
        EXPECT_EQ(Ids(Target.get()), (QList<int>{1, 2, 3}));
        // The name read is that of the current record, so this also shows that the cursor stands
        // on the first loaded record.
        EXPECT_EQ(Target->FieldByName("Name")->AsString(), "P1");
    }
}

TEST(MemTablePersistence, StreamsThatAreNotWholeMemoryTablesLeaveTheTableAsItWas)
{
    auto Source = MakePeople(3);
    const QByteArray Binary = Saved(Source.get(), dfmBinaryVo);
    const QByteArray Text = Saved(Source.get(), dfmTextVo);
    // A record with a value short: the record list of a two-column table read into three.
    auto TwoColumns = std::make_unique<TMemTableVo>();
    TwoColumns->FieldDefs()->Add("Id", ftInteger);
    TwoColumns->FieldDefs()->Add("Name", ftWideString, 20);
    TwoColumns->CreateDataSet();
    TwoColumns->AppendRecord({Variant(1), Variant("x")});
    QByteArray ShortRecord = Saved(TwoColumns.get(), dfmTextVo);
    // Adds a third column, Amount, to the saved structure and leaves the record with its two
    // values. The pattern depends on the exact layout of the text; if it no longer matched,
    // nothing would be replaced, the stream would load and the case would fail.
    ShortRecord.replace(
        "  end\n  object RecordsList",
        "    object Amount: TMTNumericDataFieldVo\n      FieldName = 'Amount'\n    end\n  end\n  object "
        "RecordsList");
    QByteArray ForeignChild = Text;
    // Puts an object of a known class in a place where the saved form has no room for it, which
    // has to be refused just like a damaged stream.
    ForeignChild.replace("  object RecordsList", "  object Extra: TMemTableDataVo\n  end\n  object RecordsList");

    // What labels the failures. Message is given where the exact wording is part of the check;
    // elsewhere any error will do.
    struct Case
    {
        const char* What;
        QByteArray Bytes;
        const char* Message; // nullptr: any error
    } Cases[] = {
        {"empty", QByteArray(), "Invalid stream format."},
        {"garbage", QByteArray("not a table at all"), "Invalid stream format."},
        {"binary cut in the records", Binary.left(Binary.size() - 12), nullptr},
        {"binary cut after the signature", Binary.left(6), nullptr},
        {"text cut", Text.left(Text.size() - 20), nullptr},
        {"another class at the root", QByteArray("object X: TMTDataStructVo\nend\n"), nullptr},
        {"an object the format does not hold", ForeignChild, "Invalid stream format."},
        {"an unknown property", QByteArray(Text).replace("FieldName = 'Id'", "Bogus = 1"), nullptr},
        {"a record with a value short", ShortRecord, nullptr},
    };
    for (const Case& C : Cases) {
        auto Target = MakePeople(2);
        // Stands on the second record, so that a failed load that resets the cursor is noticed by
        // the last check of the loop.
        Target->Next();
        // Taken before the load, with structure, values and open state in it. A load that changes
        // the table bit by bit and fails half way would differ from it.
        const QString Before = Snapshot(Target.get());
        TBytesStream Stream(C.Bytes);
        const QString Error = ErrorMessageOf([&] { Target->LoadFromStream(&Stream); });
        EXPECT_NE(Error, NoError) << C.What;
        if (C.Message) {
            EXPECT_EQ(Error, C.Message) << C.What;
        }
        EXPECT_EQ(Snapshot(Target.get()), Before) << C.What << ": " << Error.toStdString();
        // The stream goes back to where the load began, so a caller can still read the bytes in
        // another way.
        EXPECT_EQ(Stream.Position(), 0) << C.What;
        // The target has two records and was moved to Id 2 before. Neither the rows nor the place
        // in them may change when the load fails.
        EXPECT_EQ(Target->FieldByName("Id")->AsInteger(), 2) << C.What;
    }
}

TEST(MemTablePersistence, FilesAreWrittenWholeOrNotAtAll)
{
    // The directory and what is in it are removed when this goes out of scope.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("people.vmt"));
    auto Table = MakePeople(3);
    Table->SaveToFile(Path, dfmTextVo);
    TMemTableVo Loaded;
    Loaded.LoadFromFile(Path);
    Loaded.Open();
    EXPECT_EQ(Ids(&Loaded), (QList<int>{1, 2, 3}));

    // An unassigned value cannot be written: the save fails and the old file stays.
    const QByteArray Before = ReadFileBytes(Path);
    // An unassigned value is not the same as Null, which can be saved. It is put into the second
    // record, so the save fails after the first one has been handled, and a writer working
    // straight on the file would have damaged it.
    Table->MemTableData()->RecordsList()->Rec(1)->SetDataValue(1, dvvValueVo, Variant());
    // The failing save uses the binary form while the existing file holds text, so even a partial
    // overwrite would change the bytes compared next.
    EXPECT_EQ(ErrorMessageOf([&] { Table->SaveToFile(Path, dfmBinaryVo); }),
              "\"TMemoryRecordVo.WriteData\" - Invalid variant type - varEmpty");
    EXPECT_EQ(ReadFileBytes(Path), Before);
    // The failed save may not leave a half-written or temporary file beside the old one.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("people.vmt")});

    // A load that finds no file fails as well, and the table keeps the three records it had.
    EXPECT_NE(ErrorMessageOf([&] { Loaded.LoadFromFile(Dir.filePath(QStringLiteral("missing.vmt"))); }), NoError);
    EXPECT_EQ(Ids(&Loaded), (QList<int>{1, 2, 3}));
}

// ---- The records decoded in blocks against the component reader ------------------------------------

//! Binary read into a fresh table data by the component reader alone, or its error.
QString ReadByReader(const QByteArray& Binary, TMemTableDataVo& Data)
{
    // Goes round the table's own loading code and lets the component reader fill the data. Its
    // outcome, be it records or an error text, is the measure for the faster way in the tests
    // below.
    return ErrorMessageOf([&] {
        TBytesStream Stream(Binary);
        TReader Reader(&Stream);
        Reader.ReadRootComponent(&Data);
    });
}

//! Every column type the block reader takes (object references are the reader's), 300 records
//! mixing values and Nulls.
std::unique_ptr<TMemTableVo> MakeManyRecordsTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    std::vector<TColumnCase> Columns = AllColumns();
    // The three types removed stand at the end of the list, so positions 1 and 4 used below still
    // mean Name and Count.
    std::erase_if(Columns, [](const TColumnCase& C) {
        return C.Type == ftInterface || C.Type == ftIDispatch || C.Type == ftUnknown;
    });
    for (const TColumnCase& C : Columns)
        Table->FieldDefs()->Add(QString::fromLatin1(C.Name), C.Type, C.Size)->SetPrecision(C.Precision);
    Table->CreateDataSet();
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    // 300 records give the block reader a long run to work through, with value kinds and lengths
    // changing from one record to the next.
    for (int Row = 0; Row < 300; ++Row) {
        TMemoryRecordVo* Rec = List->NewRecord();
        // A value is Null where row plus column is a multiple of 7: column 7 in row 0, column 6 in
        // row 1, and so on. Each column thus gets both Nulls and values, at shifting places in the
        // record.
        for (std::size_t i = 1; i < Columns.size(); ++i)
            Rec->SetDataValue(int(i), dvvValueVo, (Row + int(i)) % 7 == 0 ? Variant::Null() : Columns[i].Value);
        // Written after the loop, so Count and Name are never Null here. Row 0 gives 0, row 1
        // gives 1000, and from row 33 on the values (33000 and more) no longer fit 16 bits.
        Rec->SetDataValue(4, dvvValueVo, Variant(Row * 1000)); // integers of every width
        // Rows divisible by 3 get a letter outside ASCII: n0é, n1, n2, n3é. Plain and non-ASCII
        // strings so alternate within one column.
        Rec->SetDataValue(1, dvvValueVo, Variant(QStringLiteral("n%1%2").arg(Row).arg(Row % 3 ? "" : "é")));
        List->AddRecord(Rec);
    }
    return Table;
}

TEST_P(MemTablePersistenceRoundTrip, TheLoadGivesWhatTheComponentReaderGives)
{
    auto Source = MakeManyRecordsTable();
    const QByteArray Bytes = Saved(Source.get(), GetParam());
    // The span search and the component reader both work on the binary form, so text is converted
    // first.
    const QByteArray Binary = GetParam() == dfmTextVo ? ObjectTextToBinary(Bytes) : Bytes;
    // The records are where the block reader looks for them, and it takes all of them.
    const TRecordsDataSpanVo Span = FindRecordsDataSpan(Binary);
    // Without the span the block reader would have nothing to take, and the comparison further
    // down could pass with the component reader doing all the work.
    ASSERT_TRUE(Span.Found);
    {
        TMemTableDataVo Probe;
        // The offer holds the bytes of the records and the list they belong to. It has to exist
        // while the stream is read, as that is when the records are taken up.
        TRecordsReadOfferVo Offer(Probe.RecordsList(),
                                  QByteArrayView(Binary).sliced(Span.Begin, Span.End - Span.Begin));
        // The records are cut out and an empty list is put in their place, so the stream itself
        // holds none. The 300 records counted below can then have come just from the offer.
        const QByteArray Lite = Binary.left(Span.Begin) + QByteArray("\x01\x00", 2) + Binary.mid(Span.End);
        ASSERT_EQ(ReadByReader(Lite, Probe), NoError);
        EXPECT_TRUE(Offer.Done());
        EXPECT_EQ(Probe.RecordsList()->Count(), 300);
    }

    TMemTableVo Loaded;
    LoadBytes(&Loaded, Bytes);
    // The same bytes read the plain way, as the result to compare with. Loaded goes through the
    // table's normal loading.
    TMemTableDataVo ByReader;
    ASSERT_EQ(ReadByReader(Binary, ByReader), NoError);
    TRecordsListVo* List = Loaded.MemTableData()->RecordsList();
    TRecordsListVo* Expected = ByReader.RecordsList();
    ASSERT_EQ(List->Count(), 300);
    ASSERT_EQ(Expected->Count(), 300);
    const int Columns = ByReader.DataStruct()->Count();
    for (int r = 0; r < List->Count(); ++r) {
        // Records made in blocks need the same links as those added one by one: their list, their
        // position in it and an unmodified status. Values alone would not show a mistake there.
        EXPECT_EQ(List->Rec(r)->RecordsList(), List);
        EXPECT_EQ(List->Rec(r)->Index(), r);
        EXPECT_EQ(List->Rec(r)->UpdateStatus(), usUnmodified);
        // Compares what is stored, record by record. ASSERT stops at the first difference and so
        // avoids thousands of follow-up messages.
        for (int c = 0; c < Columns; ++c)
            ASSERT_TRUE(SameStored(List->GetValue(r, c), Expected->GetValue(r, c)))
                << "record " << r << " column " << c << ": " << List->GetValue(r, c).AsString().toStdString();
    }
    // The loaded table is an ordinary one: it edits, grows and saves the same bytes again.
    EXPECT_EQ(Saved(&Loaded, GetParam()), Bytes);
    Loaded.Open();
    // The last record is the one at position 299, where the edited Count is looked up at the end.
    Loaded.Last();
    Loaded.Edit();
    Loaded.FieldByName("Count")->SetValue(Variant(-1));
    Loaded.Post();
    // Id is left unassigned and the later columns get no value at all; the record must still be
    // accepted, making 301.
    Loaded.AppendRecord({Variant(), Variant(QStringLiteral("new"))});
    EXPECT_EQ(Loaded.RecordCount(), 301);
    EXPECT_EQ(List->GetValue(299, 4).AsInteger(), -1);
}

TEST_P(MemTablePersistenceRoundTrip, TablesOneAfterAnotherInAStreamLoadInTurn)
{
    auto First = MakePeople(3);
    auto Second = MakePeople(2);
    // The table stands on its first record, so this renames the person with Id 1.
    First->Edit();
    First->FieldByName("Name")->SetAsString(QStringLiteral("Zo\u00eb")); // not ASCII in the text
    First->Post();
    const QByteArray Head = Saved(First.get(), GetParam());
    // Two saved tables follow each other with nothing in between, so the loader has to see for
    // itself where the first one ends.
    TBytesStream Stream(Head + Saved(Second.get(), GetParam()));
    TMemTableVo Target;
    Target.LoadFromStream(&Stream);
    // Loading must stop right behind its own table. Reading ahead without stepping back, or going
    // on to the end of the stream, would leave the second table unreadable.
    EXPECT_EQ(Stream.Position(), Head.size());
    Target.Open();
    EXPECT_EQ(Ids(&Target), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Target.FieldByName("Name")->AsString(), QStringLiteral("Zo\u00eb"));
    // Loads from where the first load stopped, into a table that is open by now. The three rows
    // make way for the two of the second table.
    Target.LoadFromStream(&Stream);
    EXPECT_EQ(Ids(&Target), (QList<int>{1, 2}));
    EXPECT_EQ(Stream.Position(), Stream.Size());
}

TEST(MemTablePersistence, ValuesTheBlockReaderLeavesToTheReaderStillLoad)
{
    // A variant column holding an array: its list is read value by value.
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add("Id", ftInteger);
    Table->FieldDefs()->Add("Any", ftVariant);
    Table->CreateDataSet();
    // The array sits in the first record, so the record after it shows whether reading goes on at
    // the right place.
    Table->AppendRecord({Variant(1), VarArrayOf({Variant(2), Variant(QStringLiteral("b"))})});
    Table->AppendRecord({Variant(2), Variant(QStringLiteral("plain"))});
    for (TDfmStreamFormatVo Format : {dfmBinaryVo, dfmTextVo}) {
        TMemTableVo Loaded;
        LoadBytes(&Loaded, Saved(Table.get(), Format));
        TRecordsListVo* List = Loaded.MemTableData()->RecordsList();
        ASSERT_EQ(List->Count(), 2);
        // The second element is found from the array's low bound, without assuming that it starts
        // at 0.
        const Variant Any = List->GetValue(0, 1);
        ASSERT_TRUE(Any.IsArray());
        EXPECT_EQ(Any.ArrayElement(Any.ArrayLowBound() + 1).AsString(), "b");
        EXPECT_EQ(List->GetValue(1, 1).AsString(), "plain");
    }
}

TEST(MemTablePersistence, BadRecordValuesFailAsTheReaderFailsAndChangeNothing)
{
    auto Source = MakePeople(2);
    const QByteArray Binary = Saved(Source.get(), dfmBinaryVo);
    // The records open with "Data", a list, the first record's list and its Id (int8 1).
    const QByteArray Head("\x04"
                          "Data\x01\x01\x02\x01",
                          9);
    // The cases below replace these bytes. If they were not there, the replacements would do
    // nothing and the streams would stay good.
    ASSERT_TRUE(Binary.contains(Head));
    struct Case
    {
        const char* What;
        QByteArray Bytes;
    } Cases[] = {
        {"a text where a number belongs", QByteArray(Binary).replace(Head, QByteArray("\x04"
                                                                                      "Data\x01\x01\x06\x01x",
                                                                                      9))},
        {"an identifier as a value", QByteArray(Binary).replace(Head, QByteArray("\x04"
                                                                                 "Data\x01\x01\x07\x01x",
                                                                                 9))},
        {"a value too many", QByteArray(Binary).replace(Head, QByteArray(Head).append("\x02\x05", 2))},
        {"a value of no kind", QByteArray(Binary).replace(Head, QByteArray("\x04"
                                                                           "Data\x01\x01\x7f\x01",
                                                                           9))},
        {"a record list never closed", Binary.left(Binary.indexOf(Head) + Head.size())},
    };
    // The component reader sets the error to expect. A load that decodes records in its own way
    // has to fail with the same words, so that callers can't tell which way was taken.
    for (const Case& C : Cases) {
        TMemTableDataVo Fresh;
        const QString Expected = ReadByReader(C.Bytes, Fresh);
        // Makes sure that the bytes are really bad for the reader, as two successful loads would
        // also agree.
        ASSERT_NE(Expected, NoError) << C.What;
        // Has three records where the stream was made from two, so rows taken over from a broken
        // stream would show in the snapshot.
        auto Target = MakePeople(3);
        const QString Before = Snapshot(Target.get());
        TBytesStream Stream(C.Bytes);
        EXPECT_EQ(ErrorMessageOf([&] { Target->LoadFromStream(&Stream); }), Expected) << C.What;
        EXPECT_EQ(Snapshot(Target.get()), Before) << C.What;
        // As with other refused streams, the position returns to where the load began.
        EXPECT_EQ(Stream.Position(), 0) << C.What;
    }
}

// ---- The table data inside its owner's stream -----------------------------------------------------

TEST(MemTableFormStream, TheTableDataIsStoredWithRecordsWithoutADriver)
{
    auto Table = MakePeople(2);
    Table->SetName(QStringLiteral("People"));
    // The owner's stream writes the table data as an object nested in the table, one level further
    // in, which is why the class line is looked for with two spaces before it.
    const QString Text = ComponentToString(Table.get());
    EXPECT_TRUE(Text.contains(QStringLiteral("  object MemTableData: TMemTableDataVo\n"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("'P2'")));

    TMemTableVo Read;
    StringToComponent(Text, &Read);
    EXPECT_EQ(Read.MemTableData()->RecordsList()->Count(), 2);
    // The structure travels with the records: the new table had no field definitions and gets all
    // three columns from the text.
    EXPECT_EQ(Read.MemTableData()->DataStruct()->Count(), 3);
    Read.Open();
    EXPECT_EQ(Ids(&Read), (QList<int>{1, 2}));
}

TEST(MemTableFormStream, WithADriverOnlyAPersistentStructureIsStored)
{
    TTestDriver Driver(2);
    TMemTableVo Table;
    Table.SetName(QStringLiteral("Fed"));
    Table.SetDataDriver(&Driver);
    Table.Open();
    // The records can be fetched again from the driver, so neither they nor the structure are
    // written, although the table is open and filled.
    EXPECT_FALSE(ComponentToString(&Table).contains(QStringLiteral("MemTableData")));

    // With this option the structure is written but still no records, so a form can keep the
    // columns without storing fetched data.
    Table.SetOptions(TMemTableOptionsVo{mtoPersistentStructVo});
    const QString Text = ComponentToString(&Table);
    EXPECT_TRUE(Text.contains(QStringLiteral("object MemTableData: TMemTableDataVo"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("object DataStruct: TMTDataStructVo")));
    EXPECT_FALSE(Text.contains(QStringLiteral("RecordsList")));
    Table.Close();
}

// A form with tables that use every published setting: what is written comes back, and what is
// at its default is not written at all.
TEST(MemTableFormStream, EveryPublishedSettingComesBackFromTheOwnersStream)
{
    // Serves both sides of the round trip. With rows it builds the master and its source for
    // writing; with 0 it makes a form holding just the driver, into which the text is read.
    struct TFormVo
    {
        explicit TFormVo(int MasterRows)
        {
            Form.SetName(QStringLiteral("Form"));
            // Made on both sides, as the text names a driver that the reading form already holds.
            // The check on Fed at the end expects that very object.
            Driver = new TTestDriver(2, &Form);
            Driver->SetName(QStringLiteral("Driver"));
            if (MasterRows == 0)
                return;
            Master = new TMemTableVo(&Form);
            Master->SetName(QStringLiteral("Master"));
            auto People = MakePeople(MasterRows);
            // Copies the structure and records and opens the master, so the temporary table can go
            // at the end of the constructor.
            Master->LoadFromMemTableVo(People.get(), 0, lmCopy, {tloOpenOnLoad});
            Source = new TDataSource(&Form);
            Source->SetName(QStringLiteral("MasterSource"));
            Source->SetDataSet(Master);
        }
        // The form owns the components created with its address, so nothing is deleted by hand.
        // The pointers below are shortcuts; Master and Source stay null in the form read into.
        TComponent Form;
        TTestDriver* Driver = nullptr;
        TMemTableVo* Master = nullptr;
        TDataSource* Source = nullptr;
    };
    TFormVo Written(3);
    auto* Detail = new TMemTableVo(&Written.Form);
    Detail->SetName(QStringLiteral("Detail"));
    Detail->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Detail->FieldDefs()->Add(QStringLiteral("ParentId"), ftInteger);
    Detail->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 12);
    Detail->IndexDefs()->Add(QStringLiteral("ByName"), QStringLiteral("Name"), TIndexOptions{ixUnique});
    Detail->Params()->CreateParam(ftInteger, QStringLiteral("Limit"), ptInput)->SetValue(Variant(5));
    Detail->CreateDataSet();
    // The first record has a Null parent and the second has parent 1, which gives the tree list a
    // root with one child.
    Detail->AppendRecord({Variant(1), Variant::Null(), Variant(QStringLiteral("b"))});
    Detail->AppendRecord({Variant(2), Variant(1), Variant(QStringLiteral("a"))});
    Detail->AutoIncrement()->SetStep(2);
    Detail->AutoIncrement()->SetInitValue(10);
    Detail->SetOptions(TMemTableOptionsVo{mtoTextFieldsCaseInsensitive});
    Detail->SetSortOrder(QStringLiteral("Name DESC"));
    Detail->SetFilter(QStringLiteral("Id > 0"));
    Detail->SetFiltered(true);
    Detail->SetAggregatesActive(true);
    Detail->SetCachedUpdates(true);
    Detail->SetFetchAllOnOpen(true);
    Detail->SetAutoCalcFields(false);
    Detail->SetMasterDetailSide(mdsOnSelfAfterProviderVo);
    Detail->SetMasterSource(Written.Source);
    Detail->SetMasterFields(QStringLiteral("Id"));
    Detail->SetDetailFields(QStringLiteral("ParentId"));
    Detail->TreeList()->SetKeyFieldName(QStringLiteral("Id"));
    Detail->TreeList()->SetRefParentFieldName(QStringLiteral("ParentId"));
    Detail->TreeList()->SetFullBuildCheck(false);
    Detail->TreeList()->SetActive(true);
    // Comes after the records were appended, since a read-only table is closed to edits.
    Detail->SetReadOnly(true);
    // The test never sets this flag itself: it has become true through the definitions above.
    // Plain, which gets none, must still have it false after reading.
    EXPECT_TRUE(Detail->StoreDefs());
    auto* Shared = new TMemTableVo(&Written.Form);
    Shared->SetName(QStringLiteral("Shared"));
    Shared->SetExternalMemData(Written.Master);
    auto* Fed = new TMemTableVo(&Written.Form);
    Fed->SetName(QStringLiteral("Fed"));
    Fed->SetDataDriver(Written.Driver);
    // Gets a name and nothing else, to show that defaults are left out of the text.
    auto* Plain = new TMemTableVo(&Written.Form);
    Plain->SetName(QStringLiteral("Plain"));

    const QString Text = ComponentToString(&Written.Form);
    const QString PlainBlock = Text.mid(Text.indexOf(QStringLiteral("object Plain")));
    // The closing end follows the class line at once, so not one property was written. A new
    // published property whose default is written by mistake is caught here.
    EXPECT_TRUE(PlainBlock.startsWith(QStringLiteral("object Plain: TMemTableVo\n  end"))) << Text.toStdString();
    for (const char* Line :
         {"TreeList.Active = True", "MasterSource = MasterSource", "MasterDetailSide = mdsOnSelfAfterProviderVo",
          "Options = [mtoTextFieldsCaseInsensitive]", "ExternalMemData = Master", "DataDriver = Driver",
          "AutoIncrement.Step = 2", "AutoCalcFields = False", "StoreDefs = True"})
        EXPECT_TRUE(Text.contains(QLatin1String(Line))) << Line;
    // Detail turned this setting off and the other tables keep the default, so the value True has
    // no reason to appear.
    EXPECT_FALSE(Text.contains(QStringLiteral("FullBuildCheck = True")));

    TFormVo Read(0);
    // Tables, source and master are created from the text, while the driver already there is
    // matched by its name.
    StringToComponent(Text, &Read.Form);
    auto* D = Read.Form.findChild<TMemTableVo*>(QStringLiteral("Detail"));
    ASSERT_NE(D, nullptr);
    // Detail was open when the form was written, and it is open again after reading without a call
    // to Open.
    EXPECT_TRUE(D->Active());
    EXPECT_EQ(D->Options(), TMemTableOptionsVo{mtoTextFieldsCaseInsensitive});
    EXPECT_EQ(D->SortOrder(), "Name DESC");
    EXPECT_EQ(D->Filter(), "Id > 0");
    EXPECT_TRUE(D->Filtered());
    EXPECT_TRUE(D->AggregatesActive());
    EXPECT_TRUE(D->CachedUpdates());
    EXPECT_TRUE(D->FetchAllOnOpen());
    EXPECT_FALSE(D->AutoCalcFields());
    EXPECT_TRUE(D->ReadOnly());
    EXPECT_EQ(D->MasterDetailSide(), mdsOnSelfAfterProviderVo);
    // References are written as names and must be found again among the components just read, here
    // from Detail to a source of the same form.
    ASSERT_NE(D->MasterSource(), nullptr);
    EXPECT_EQ(D->MasterSource()->Name(), "MasterSource");
    EXPECT_EQ(D->MasterFields(), "Id");
    EXPECT_EQ(D->DetailFields(), "ParentId");
    EXPECT_TRUE(D->TreeList()->Active());
    EXPECT_EQ(D->TreeList()->KeyFieldName(), "Id");
    EXPECT_EQ(D->TreeList()->RefParentFieldName(), "ParentId");
    EXPECT_FALSE(D->TreeList()->FullBuildCheck());
    EXPECT_EQ(D->AutoIncrement()->Step(), 2);
    EXPECT_EQ(D->AutoIncrement()->InitValue(), 10);
    EXPECT_TRUE(D->StoreDefs());
    // The definitions are written as well as the table data, so they must come back with their
    // order, types and sizes.
    ASSERT_EQ(D->FieldDefs()->Count(), 3);
    EXPECT_EQ(D->FieldDefs()->Items(2)->Name(), "Name");
    EXPECT_EQ(D->FieldDefs()->Items(2)->DataType(), ftWideString);
    EXPECT_EQ(D->FieldDefs()->Items(2)->Size(), 12);
    ASSERT_EQ(D->IndexDefs()->Count(), 1);
    EXPECT_EQ(D->IndexDefs()->Items(0)->Fields(), "Name");
    EXPECT_EQ(D->IndexDefs()->Items(0)->Options(), TIndexOptions{ixUnique});
    ASSERT_EQ(D->Params()->Count(), 1);
    EXPECT_EQ(D->Params()->Items(0)->Name(), "Limit");
    EXPECT_EQ(D->Params()->Items(0)->ParamType(), ptInput);
    EXPECT_EQ(D->Params()->Items(0)->Value().AsInteger(), 5);
    // Counted in the store and not in the table, as the filter and the master link limit the rows
    // shown.
    EXPECT_EQ(D->MemTableData()->RecordsList()->Count(), 2);
    auto* S = Read.Form.findChild<TMemTableVo*>(QStringLiteral("Shared"));
    ASSERT_NE(S, nullptr);
    // Has to be the master of the form read into, not the one of the form written, which still
    // exists at this point.
    EXPECT_EQ(S->ExternalMemData(), Read.Form.findChild<TMemTableVo*>(QStringLiteral("Master")));
    auto* F = Read.Form.findChild<TMemTableVo*>(QStringLiteral("Fed"));
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(F->DataDriverComponent(), Read.Driver);
    auto* P = Read.Form.findChild<TMemTableVo*>(QStringLiteral("Plain"));
    ASSERT_NE(P, nullptr);
    // Values left out of the text must come back as the defaults: StoreDefs off and AutoCalcFields
    // on, the opposite of what Detail has.
    EXPECT_FALSE(P->StoreDefs());
    EXPECT_TRUE(P->AutoCalcFields());
}

TEST(MemTableFormStream, ATableShowingAnotherTablesDataStoresNone)
{
    auto Owner = MakePeople(2);
    TMemTableVo User;
    User.SetName(QStringLiteral("User"));
    User.SetExternalMemData(Owner.get());
    // The records belong to the other table, which stores them itself. Writing them here as well
    // would keep the same data twice.
    EXPECT_FALSE(ComponentToString(&User).contains(QStringLiteral("MemTableData")));
}

} // namespace
