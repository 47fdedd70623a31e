// Failure injection for memory-table persistence: a saved table cut at every byte offset is
// refused with a message and leaves the loading table exactly as it was (structure, values,
// cursor); a write that fails half-way raises and changes nothing, neither the table nor the file
// being replaced. The file-level failures are ones root cannot bypass: a size limit on the
// process and a target that is a directory.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>

#include "MemTableVoTestSupport.h"
#include "memtable/MemTableDataVo.h"
#include "platform/core/Currency.h"
#include "platform/core/Streams.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

//! Four rows over several column types, one of them with Nulls; open, cursor on the third row.
std::unique_ptr<TMemTableVo> MakeMixedTable()
{
    auto Table = std::make_unique<TMemTableVo>();
    Table->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 16);
    Table->FieldDefs()->Add(QStringLiteral("Ratio"), ftFloat);
    Table->FieldDefs()->Add(QStringLiteral("Money"), ftCurrency);
    Table->FieldDefs()->Add(QStringLiteral("Seen"), ftDateTime);
    Table->FieldDefs()->Add(QStringLiteral("Flag"), ftBoolean);
    Table->FieldDefs()->Add(QStringLiteral("Notes"), ftWideMemo);
    Table->CreateDataSet();
    for (int i = 1; i <= 4; ++i) {
        if (i == 3) {
            Table->AppendRecord({Variant(i), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                                 Variant::Null(), Variant::Null()});
            continue;
        }
        Table->AppendRecord({Variant(i), Variant(QStringLiteral("näme '%1'").arg(i)), Variant(i / 8.0),
                             Variant(Currency::FromDouble(i * 1.25)), VarFromDateTime(36526.5 + i), Variant(i % 2 == 0),
                             Variant(QStringLiteral("line %1\nnext").arg(i))});
    }
    Table->First();
    Table->Next();
    Table->Next();
    return Table;
}

QByteArray Saved(TCustomMemTableVo* Table, TDfmStreamFormatVo Format)
{
    TBytesStream Stream;
    Table->SaveToStream(&Stream, Format);
    return Stream.Bytes();
}

//! Structure, every value, the active state and the cursor, as one text.
QString Snapshot(TCustomMemTableVo* Table)
{
    QString Text;
    TMemTableDataVo* Data = Table->MemTableData();
    for (int i = 0; i < Data->DataStruct()->Count(); ++i)
        Text += Data->DataStruct()->DataFields(i)->FieldName() + QLatin1Char(';');
    Text += QStringLiteral("%1 rows").arg(Data->RecordsList()->Count());
    for (int r = 0; r < Data->RecordsList()->Count(); ++r)
        for (int c = 0; c < Data->DataStruct()->Count(); ++c) {
            const Variant V = Data->RecordsList()->GetValue(r, c);
            Text += QLatin1Char('|') + (V.IsNull() ? QStringLiteral("<null>") : V.AsString());
        }
    Text += Table->Active() ? QStringLiteral(" open at %1").arg(Table->RecNo()) : QStringLiteral(" closed");
    return Text;
}

class MemTableTruncatedLoad : public ::testing::TestWithParam<TDfmStreamFormatVo>
{
};

TEST_P(MemTableTruncatedLoad, EveryCutIsRefusedAndTheTableStaysAsItWas)
{
    const QByteArray Whole = Saved(MakeMixedTable().get(), GetParam());
    ASSERT_GT(Whole.size(), 100);
    auto Target = MakePeople(3);
    Target->Next();
    const QString Before = Snapshot(Target.get());
    // Only trailing line breaks of the text form carry nothing; a cut there is still whole.
    const qsizetype Complete = GetParam() == dfmTextVo ? Whole.trimmed().size() : Whole.size();
    for (qsizetype Cut = 0; Cut < Complete; ++Cut) {
        TBytesStream Stream(Whole.left(Cut));
        const QString Error = ErrorMessageOf([&] { Target->LoadFromStream(&Stream); });
        ASSERT_NE(Error, NoError) << "cut at " << Cut << " of " << Whole.size() << " loaded";
        ASSERT_EQ(Snapshot(Target.get()), Before) << "cut at " << Cut << ": " << Error.toStdString();
        ASSERT_EQ(Stream.Position(), 0) << "cut at " << Cut;
    }
    // The uncut bytes do load, so the cuts above failed for being cut.
    TBytesStream Stream(Whole);
    Target->LoadFromStream(&Stream);
    EXPECT_EQ(Target->RecordCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(BothForms, MemTableTruncatedLoad, ::testing::Values(dfmBinaryVo, dfmTextVo));

//! A stream that takes Limit bytes, then reports a full device.
class TFailingStream : public TBytesStream
{
public:
    explicit TFailingStream(qint64 Limit) : FLimit(Limit) { }
    qint64 Write(const void* Buffer, qint64 Count) override
    {
        const qint64 Room = qMax<qint64>(0, FLimit - Position());
        return TBytesStream::Write(Buffer, qMin(Count, Room));
    }

private:
    qint64 FLimit;
};

TEST(MemTableFailedSave, AStreamThatFailsHalfWayRaisesAndTheTableIsUntouched)
{
    for (TDfmStreamFormatVo Format : {dfmBinaryVo, dfmTextVo}) {
        auto Table = MakeMixedTable();
        const QString Before = Snapshot(Table.get());
        const QByteArray Good = Saved(Table.get(), Format);
        for (qint64 Limit : {qint64(0), qint64(Good.size() / 2), qint64(Good.size() - 1)}) {
            TFailingStream Stream(Limit);
            EXPECT_NE(ErrorMessageOf([&] { Table->SaveToStream(&Stream, Format); }), NoError) << Limit;
            EXPECT_EQ(Snapshot(Table.get()), Before) << Limit;
        }
        EXPECT_EQ(Saved(Table.get(), Format), Good);
    }
}

//! Caps the size of files this process writes, the way a full disk would, for its lifetime.
class TFileSizeCap
{
public:
    explicit TFileSizeCap(rlim_t Bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN); // writes past the cap fail instead of killing
        rlimit Capped = FOld;
        Capped.rlim_cur = Bytes;
        FApplied = setrlimit(RLIMIT_FSIZE, &Capped) == 0;
    }
    ~TFileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    bool Applied() const { return FApplied; }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
    bool FApplied = false;
};

// A write cut short by a file-size limit (which root cannot bypass) must raise and keep the old file.
TEST(MemTableFailedSave, AFileWriteCutShortLeavesTheOldFileByteForByte)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("table.vmt"));
    auto Small = MakePeople(1);
    Small->SaveToFile(Path, dfmBinaryVo);
    const QByteArray Old = ReadFileBytes(Path);

    auto Table = MakeMixedTable();
    const QString Before = Snapshot(Table.get());
    const QByteArray New = Saved(Table.get(), dfmTextVo);
    ASSERT_GT(New.size(), Old.size() + 2);
    QString Error;
    {
        TFileSizeCap Cap(rlim_t(New.size() / 2));
        ASSERT_TRUE(Cap.Applied());
        Error = ErrorMessageOf([&] { Table->SaveToFile(Path, dfmTextVo); });
    }
    EXPECT_NE(Error, NoError);
    EXPECT_EQ(ReadFileBytes(Path), Old) << "wrote " << ReadFileBytes(Path).size() << " of " << New.size();
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("table.vmt")});
    EXPECT_EQ(Snapshot(Table.get()), Before);

    // Without the cap the same save goes through.
    Table->SaveToFile(Path, dfmTextVo);
    EXPECT_EQ(ReadFileBytes(Path), New);
}

TEST(MemTableFailedSave, ATargetThatIsAFolderIsLeftAsItWas)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Target = Dir.filePath(QStringLiteral("busy"));
    ASSERT_TRUE(QDir().mkdir(Target));
    QFile Inside(Target + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(Inside.open(QIODevice::WriteOnly));
    Inside.write("kept");
    Inside.close();

    auto Table = MakeMixedTable();
    EXPECT_NE(ErrorMessageOf([&] { Table->SaveToFile(Target, dfmBinaryVo); }), NoError);
    EXPECT_TRUE(QFileInfo(Target).isDir());
    EXPECT_EQ(ReadFileBytes(Target + QStringLiteral("/keep.txt")), QByteArray("kept"));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("busy")});
    // A folder that is not there cannot take the file either.
    EXPECT_NE(ErrorMessageOf([&] { Table->SaveToFile(Dir.filePath(QStringLiteral("none/t.vmt")), dfmBinaryVo); }),
              NoError);
}

} // namespace
