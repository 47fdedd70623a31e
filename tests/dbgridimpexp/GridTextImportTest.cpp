// The text importers: tokens and empty cells, line ends and byte-order marks, the invalid
// format error, rows left open or posted, and the Yes/No/All question for refused values.
#include "GridExportTestSupport.h"

#include "platform/db/DataSet.h"

namespace vorlane::test {
namespace {

class GridTextImport : public GridExportFixture
{
protected:
    void SetUp() override
    {
        Build({{"a", "b", 1}, {"c", "d", 2}, {"e", "f", 3}});
        Column(2)->SetVisible(true);
    }
    template <typename T>
    void Import(const QByteArray& Bytes, bool All)
    {
        TBytesStream in(Bytes);
        ImportGridFromStream(ImportClass<T>(), Grid.get(), &in, All);
    }
    QString Row() const
    {
        const auto text = [&](const char* name) {
            TField* f = Table->FieldByName(QString::fromLatin1(name));
            return f->IsNull() ? QStringLiteral("<null>") : f->AsString();
        };
        return text("A") + QLatin1Char('|') + text("B") + QLatin1Char('|') + text("N");
    }
};

TEST_F(GridTextImport, TokensFillCellsInOrder)
{
    struct Case
    {
        QByteArray Input;
        const char* Expected;
    } cases[] = {
        {"x\t\t7\r\n", "x||7"},       // the empty cell between two tabs
        {"x\ty\t\r\n", "x|y|<null>"}, // an empty cell into a number is Null
        {"x\r\n", "x|b|1"},           // columns past the last text keep their values
        {"x\ty\t8\tdropped\r\n", "x|y|8"},
        {"x\ty\t9", "x|y|9"}, // no line break at the end
        {"x\ty\n", "x|y|1"},  // a lone LF ends the row
    };
    for (const Case& c : cases) {
        SetUp();
        Import<TDBGridVoImportAsText>(c.Input, true);
        Table->First();
        EXPECT_EQ(Row(), QString::fromLatin1(c.Expected)) << c.Input.toStdString();
        EXPECT_EQ(Table->RecordCount(), 3);
    }
}

TEST_F(GridTextImport, RowsFollowTheCurrentRecordAndUtf16SkipsItsMark)
{
    const QString text = QStringLiteral("m\tn\r\nk\t\u00e9\nw\tz\r\n");
    QByteArray bytes("\xFF\xFE");
    bytes += Utf16Le(text);
    Import<TDBGridVoImportAsUnicodeText>(bytes, true);
    Table->First();
    EXPECT_EQ(Row(), QStringLiteral("m|n|1"));
    Table->Next();
    EXPECT_EQ(Row(), QStringLiteral("k|\u00e9|2"));
    Table->Next();
    EXPECT_EQ(Row(), QStringLiteral("w|z|3"));
    EXPECT_EQ(Table->RecordCount(), 3);
    // From the third record on, the rows past the end are appended (and posted).
    SetUp();
    Table->Last();
    Import<TDBGridVoImportAsText>("p\tq\r\nr\ts\r\nt\tu\r\n", false);
    EXPECT_EQ(Table->RecordCount(), 5);
    EXPECT_EQ(Table->State(), dsBrowse);
    Table->Last();
    EXPECT_EQ(Row(), QStringLiteral("t|u|<null>"));
}

TEST_F(GridTextImport, BareCarriageReturnIsAnErrorThatKeepsEarlierRows)
{
    Table->Next();
    EXPECT_EQ(ErrorMessageOf([&] { Import<TDBGridVoImportAsText>("p\tq\r\nr\rs", false); }),
              QStringLiteral("TDBGridVoImportAsText.CheckState: Invalid text format"));
    EXPECT_FALSE(Table->ControlsDisabled());
    EXPECT_EQ(Row(), QStringLiteral("p|q|2")); // back on the record it started at
    EXPECT_EQ(ErrorMessageOf([&] { Import<TDBGridVoImportAsUnicodeText>(Utf16Le(QStringLiteral("a\rb")), false); }),
              QStringLiteral("TDBGridVoImportAsUnicodeText.CheckState: Invalid text format"));
}

TEST_F(GridTextImport, InsertStateKeepsOneRowOpenAndPostsTwo)
{
    Table->Append();
    Import<TDBGridVoImportAsText>("u\tv\r\n", false);
    EXPECT_EQ(Table->State(), dsInsert);
    EXPECT_EQ(Row(), QStringLiteral("u|v|<null>"));
    Table->Cancel();
    EXPECT_EQ(Table->RecordCount(), 3);

    Table->Append();
    Import<TDBGridVoImportAsText>("u\tv\r\nw\tz\r\n", false);
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(Table->RecordCount(), 5);
    EXPECT_EQ(Row(), QStringLiteral("w|z|<null>")); // the last appended record stays current
}

TEST_F(GridTextImport, RefusedValuesAskYesNoOrAll)
{
    Table->FieldByName(QStringLiteral("B"))->OnValidate = [](TField* F) {
        if (F->AsString() == QLatin1String("bad"))
            throw Exception(QStringLiteral("no bad values"));
    };
    QStringList questions;
    QList<TDBGridVoImportErrorAnswerVo> answers;
    const TDBGridVoImportErrorPromptVo old = SetDBGridVoImportErrorPrompt([&](const QString& Message) {
        questions.append(Message);
        return answers.takeFirst();
    });
    const QByteArray input("1\tbad\r\n2\tbad\r\n3\tok\r\n");
    answers = {ieaYesVo, ieaYesVo};
    Import<TDBGridVoImportAsText>(input, true);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_EQ(questions[0], QStringLiteral("Error during insert value:\nno bad values\n\nIgnore error?"));
    Table->Last();
    EXPECT_EQ(Row(), QStringLiteral("3|ok|3"));

    questions.clear();
    answers = {ieaAllVo};
    Import<TDBGridVoImportAsText>(input, true);
    EXPECT_EQ(questions.size(), 1);

    questions.clear();
    answers = {ieaNoVo};
    EXPECT_THROW(Import<TDBGridVoImportAsText>("x\tbad\r\ny\tok\r\n", true), EAbort);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(Table->ControlsDisabled());
    Table->Last();
    EXPECT_EQ(Row(), QStringLiteral("3|ok|3")); // the rows after the refusal were not read
    SetDBGridVoImportErrorPrompt(old);
}

} // namespace
} // namespace vorlane::test
