// TDataSetTextImporterVo: splitting lines, quoted values across line breaks, title lines and
// field maps, value parsing, fixed layouts, errors (with what stays imported), and round trips
// through the exporter in every layout and encoding.
#include <QLocale>
#include <gtest/gtest.h>

#include "ImpExpTestSupport.h"
#include "platform/core/FormatSettings.h"

namespace vorlane::test {
namespace {

TEST(DataSetTextLineSplit, DelimitedLines)
{
    struct Case
    {
        QString Line;
        QStringList Values;
        bool Closed;
    };
    // An empty line has no values, while a line with one delimiter has two and a trailing
    // delimiter adds an empty one. Quotes may open in the middle of a value: x"y;z"w is the single
    // value xy;zw. In """a" the first quote opens, the next two give one quote and the last one
    // closes. An open quote returns false and keeps the text read so far.
    const Case cases[] = {
        {"a;\"b;c\";;", {"a", "b;c", "", ""}, true},
        {"", {}, true},
        {";", {"", ""}, true},
        {"\"\"", {""}, true},
        {"\"\"\"\"", {"\""}, true},
        {"a;\"\"", {"a", ""}, true},
        {"\"a\"\"b\";x", {"a\"b", "x"}, true},
        {"\"\"\"a\"", {"\"a"}, true},
        {"\"two\r\nlines\"", {"two\r\nlines"}, true},
        {"x\"y;z\"w", {"xy;zw"}, true},
        {"a;\"open", {"a", "open"}, false},
    };
    for (const Case& c : cases) {
        // The list starts with an old entry to show that the split replaces its contents.
        // Appending would leave stale in front of the result.
        QStringList values{QStringLiteral("stale")};
        EXPECT_EQ(SplitDelimitedLine(c.Line, u';', u'"', values), c.Closed) << c.Line.toStdString();
        EXPECT_EQ(values, c.Values) << c.Line.toStdString();
    }
    QStringList values;
    // With both characters null nothing splits or quotes the line, so it comes back whole as one
    // value with its quote and semicolon.
    SplitDelimitedLine(u"a\"b;c", QChar(), QChar(), values);
    EXPECT_EQ(values, QStringList{QStringLiteral("a\"b;c")});
}

class DataSetTextImporter : public ::testing::Test
{
protected:
    // The table is opened before the importer is bound to it. It starts with no rows, so the
    // column texts in the tests below are exactly what the imports wrote.
    DataSetTextImporter() : FPin(QLocale(QLocale::English, QLocale::UnitedStates))
    {
        Data->Open();
        Importer.SetDataSet(Data.get());
    }

    TPinnedFormatSettings FPin;
    std::unique_ptr<TArrayDataSet> Data = std::make_unique<TArrayDataSet>(
        std::vector<TArrayColumn>{{"ID", ftInteger}, {"NAME", ftWideString, 40}, {"PRICE", ftFloat}});
    TDataSetTextImporterVo Importer;
};

TEST_F(DataSetTextImporter, QuotedValuesHoldDelimitersAndLineBreaks)
{
    // Record 2 runs over two physical lines because its break lies inside quotes, and its last
    // value is empty. In record 3 each doubled quote stands for one quote in the value.
    ImportText(Importer, QStringLiteral("ID;NAME;PRICE\r\n"
                                        "1;\"a;b\";2.5\r\n"
                                        "2;\"two\r\nlines\";\r\n"
                                        "3;\"say \"\"hi\"\"\";-1\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ColumnTexts(*Data, 1), (QStringList{"a;b", "two\r\nlines", "say \"hi\""}));
    EXPECT_EQ(ColumnTexts(*Data, 2), (QStringList{"2.5", "", "-1"}));
    // The text has five physical lines, yet the index is 3: a record with a break inside its
    // quotes counts as one line, and the title line has index 0.
    EXPECT_EQ(Importer.ProcessLineIndex(), 3);
}

TEST_F(DataSetTextImporter, LineBreakDetectionAndConfiguredLineBreaks)
{
    Importer.SetIsFirstLineFieldNames(false);
    Importer.SetLineBreakAutoDetect(true);
    // With detection on, LF, CR and CRLF each end a line, even mixed in one text. The CR inside
    // the quotes belongs to the value.
    ImportText(Importer, QStringLiteral("1;a\n2;\"b\rc\"\r3;d\r\n4;e"));
    EXPECT_EQ(ColumnTexts(*Data, 1), (QStringList{"a", "b\rc", "d", "e"}));

    auto other = std::make_unique<TArrayDataSet>(
        std::vector<TArrayColumn>{{"ID", ftInteger}, {"NAME", ftWideString, 40}});
    other->Open();
    Importer.SetDataSet(other.get());
    Importer.SetLineBreakAutoDetect(false);
    // With detection off, the configured pair of bars is the one thing that ends a line. The LF
    // stays in the first name and the single bar at the end is data. The last record needs no line
    // break after it.
    Importer.SetLineBreak(QStringLiteral("||"));
    ImportText(Importer, QStringLiteral("1;x\ny||2;z|"));
    EXPECT_EQ(ColumnTexts(*other, 1), (QStringList{"x\ny", "z|"}));
}

TEST_F(DataSetTextImporter, TitleLineWithUnknownColumns)
{
    QStringList asked;
    // The handler leaves the flag as it found it and the column is skipped, so skipping is the
    // preset answer for an unknown name. The column names are matched without regard to case, as
    // name finds NAME, and only EXTRA is asked about.
    Importer.OnUnknownFieldName = [&](TDataSetTextImporterVo*, const QString& Name, bool&) { asked << Name; };
    ImportText(Importer, QStringLiteral("name;EXTRA;id\r\nfirst;x;1\r\n"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("EXTRA")});
    EXPECT_EQ(ColumnTexts(*Data, 0), QStringList{QStringLiteral("1")});
    EXPECT_EQ(ColumnTexts(*Data, 1), QStringList{QStringLiteral("first")});
    EXPECT_EQ(Importer.ActiveFieldsMap()->Items(0)->DisplayName(), QStringLiteral("name -> NAME"));

    // Clearing the flag turns the unknown column into an error. It is raised while the title line
    // is handled, before a record is written, so the row count stays at 1.
    Importer.OnUnknownFieldName = [](TDataSetTextImporterVo*, const QString&, bool& Skip) { Skip = false; };
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("ID;EXTRA\r\n2;y\r\n")); }),
              QStringLiteral("Unknown field name 'EXTRA'."));
    EXPECT_EQ(Data->RowCount(), 1);
}

TEST_F(DataSetTextImporter, FieldMapMatchesColumnsByFileFieldName)
{
    // The name in the file comes first and the data set field second, the reverse of the
    // exporter's AddMap. Swapping them compiles without complaint, since both are strings.
    Importer.FieldsMap()->AddMap(QStringLiteral("Title"), QStringLiteral("NAME"));
    Importer.FieldsMap()->AddMap(QStringLiteral("Key"), QStringLiteral("ID"));
    // The columns are found by title, so their order in the file need not match the map. The
    // column Other has no item and is ignored, and so is the fourth value of the last line, which
    // has no title.
    ImportText(Importer, QStringLiteral("Key;Other;Title\r\n7;ignored;seven\r\n8;;eight;beyond\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 0), (QStringList{"7", "8"}));
    EXPECT_EQ(ColumnTexts(*Data, 1), (QStringList{"seven", "eight"}));

    // The title line lacks Key, which the map asks for, so the import stops there. Extra columns
    // are accepted, missing ones are not.
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("Title\r\nnine\r\n")); }),
              QStringLiteral("File contains less number of fields than expected by FieldMap."));
    // Without a title line the columns go to the items in order; a missing column leaves Null.
    Importer.SetIsFirstLineFieldNames(false);
    // The first value goes to the first item, which leads to NAME. Nothing is left for the second
    // item, so ID stays Null and no error is raised.
    ImportText(Importer, QStringLiteral("ten\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 1).last(), QStringLiteral("ten"));
    EXPECT_TRUE(Data->RowValue(Data->RowCount() - 1, 0).IsNull());
}

TEST(DataSetTextImporterValues, ParsesEveryKindWithDefaultAndCustomFormats)
{
    // The German settings use a decimal comma, but the text below has a point. The values must be
    // read with the separators of the import formats and not with those of the locale.
    TPinnedFormatSettings pin(TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)));
    auto data = MakeTypedTable();
    data->Open();
    TDataSetTextImporterVo importer;
    importer.SetDataSet(data.get());
    importer.SetIsFirstLineFieldNames(false);
    // The second line holds nine delimiters and so ten empty values, one for each field, and each
    // of them has to arrive as Null. The bytes are given in lower-case hexadecimal, whereas the
    // exporter writes upper case.
    ImportText(
        importer,
        QStringLiteral("2021-03-02;10:20:30;2021-03-02T23:05:09;2.5;12.25;4000000000;-9000000000;00ff10;x;True\r\n"
                       ";;;;;;;;;\r\n"));
    ASSERT_EQ(data->RowCount(), 2);
    data->First();
    EXPECT_EQ(data->FieldByName("D")->AsDateTime(), EncodeDate(2021, 3, 2));
    EXPECT_EQ(data->FieldByName("T")->AsDateTime(), EncodeTime(10, 20, 30, 0));
    EXPECT_EQ(data->FieldByName("DT")->AsDateTime(), EncodeDateTime(2021, 3, 2, 23, 5, 9, 0));
    EXPECT_EQ(data->FieldByName("F")->AsFloat(), 2.5);
    EXPECT_EQ(data->FieldByName("C")->AsCurrency(), Currency::FromDouble(12.25));
    EXPECT_EQ(data->FieldByName("LW")->AsLargeInt(), 4000000000LL);
    EXPECT_EQ(data->FieldByName("BIG")->AsLargeInt(), -9000000000LL);
    EXPECT_EQ(data->FieldByName("B")->AsBytes(), QByteArray("\x00\xFF\x10", 3));
    EXPECT_TRUE(data->FieldByName("BOOL")->AsBoolean());
    data->Next();
    for (TField* field : *data->Fields())
        EXPECT_TRUE(field->IsNull()) << field->FieldName().toStdString();

    TImportFormatsVo* formats = importer.ImportFormats();
    formats->SetDecimalSeparator(u',');
    formats->SetDateSeparator(u'.');
    formats->SetDateFormat(QStringLiteral("DD/MM/YYYY"));
    formats->SetTimeFormat(QString()); // times stay Null without a format
    // The line has five values for ten fields, and the rest get nothing. The time is well formed,
    // yet it stays Null because its format was emptied.
    ImportText(importer, QStringLiteral("02.03.2021;10:20:30;02.03.2021 10:00;2,5;12,25\r\n"));
    // New records go to the end of the table, so the last one is the record just imported.
    data->Last();
    EXPECT_EQ(data->FieldByName("D")->AsDateTime(), EncodeDate(2021, 3, 2));
    EXPECT_TRUE(data->FieldByName("T")->IsNull());
    EXPECT_TRUE(data->FieldByName("DT")->IsNull());
    EXPECT_EQ(data->FieldByName("F")->AsFloat(), 2.5);
    // The decimal separator is now a comma, so the same 2.5 that was read at the start is refused.
    // The three delimiters before it leave the date and time fields empty and put the text into
    // the float column.
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(importer, QStringLiteral(";;;2.5\r\n")); }),
              QStringLiteral("'2.5' is not a valid floating point value"));
}

TEST(DataSetTextImporterValues, UnparsableValuesAndTheRetryEvent)
{
    struct Case
    {
        const char* Column;
        QString Text;
        QString Message;
    };
    // The largest unsigned 32-bit value is 4294967295, so the first text is one too high and -1 is
    // below the range. G is not a hexadecimal digit, and ABC has an odd number of digits, which
    // leaves half a byte. The date has a month 13.
    const Case cases[] = {
        {"LW", "4294967296", "'4294967296' is not a valid integer value"},
        {"LW", "-1", "'-1' is not a valid integer value"},
        {"BIG", "12x", "'12x' is not a valid integer value"},
        {"B", "0G", "'0G' is not a valid hexadecimal value"},
        {"B", "ABC", "'ABC' is not a valid hexadecimal value"},
        {"D", "2021-13-01", "'2021-13-01' is not a valid date and time"},
    };
    for (const Case& c : cases) {
        // Each case gets its own table and importer, so the row count and the state checked below
        // come from that one failure.
        auto data = MakeTypedTable();
        data->Open();
        TDataSetTextImporterVo importer;
        importer.SetDataSet(data.get());
        // With one argument the file column and the data set field share the name, so the title
        // line built below matches this item.
        importer.FieldsMap()->AddMap(QString::fromLatin1(c.Column));
        EXPECT_EQ(
            ErrorMessageOf([&] { ImportText(importer, QString::fromLatin1(c.Column) + "\r\n" + c.Text + "\r\n"); }),
            c.Message);
        // The record being filled when the value failed is not kept, and the data set is back in
        // browse state instead of stuck in an insert.
        EXPECT_EQ(data->RowCount(), 0);
        EXPECT_EQ(data->State(), dsBrowse);
    }

    auto data = MakeTypedTable();
    data->Open();
    TDataSetTextImporterVo importer;
    importer.SetDataSet(data.get());
    importer.SetIsFirstLineFieldNames(false);
    importer.FieldsMap()->AddMap(QStringLiteral("LW"));
    QString seen;
    // The handler may change the text and ask for another attempt. The first one fails on
    // 4_000_000; the handler removes the underscores and sets TryParse, and 4000000 is then
    // accepted. The message quotes the text as it stood before the change.
    importer.OnParseImportValueError = [&](TDataSetTextImporterVo*, const QString& Message, TFieldType Type,
                                           QString& Value, bool& TryParse) {
        seen = Message;
        EXPECT_EQ(Type, ftLongWord);
        Value.remove(u'_');
        TryParse = true;
    };
    ImportText(importer, QStringLiteral("4_000_000\r\n"));
    EXPECT_EQ(seen, QStringLiteral("'4_000_000' is not a valid integer value"));
    data->First();
    EXPECT_EQ(data->FieldByName("LW")->AsLargeInt(), 4000000LL);
}

TEST_F(DataSetTextImporter, AnErrorKeepsTheRecordsBeforeItAndRestoresTheDataset)
{
    // An older record is put in first and made current, so that the test can tell the restored
    // cursor from one left on an imported record.
    Data->AppendRecord({Variant(100), Variant(QStringLiteral("old")), Variant(1.0)});
    Data->First();
    bool disabled = false;
    int finished = 0;
    // The handler replaces the writing of the record and has to call the default itself, or
    // nothing would be stored. It is the place where the disabled controls can be observed.
    Importer.OnWriteRecord = [&](TDataSetTextImporterVo* Sender) {
        disabled = Data->ControlsDisabled();
        Sender->DefaultWriteRecord();
    };
    Importer.OnFinishImport = [&](TDataSetTextImporterVo*) { ++finished; };
    // The third record has a word where the integer ID belongs. The records before it are good,
    // and the one after it must not be reached.
    const QString message = ErrorMessageOf(
        [&] { ImportText(Importer, QStringLiteral("ID;NAME\r\n1;one\r\n2;two\r\nthree;3\r\n4;four\r\n")); });
    EXPECT_EQ(message, QStringLiteral("'three' is not a valid integer value"));
    EXPECT_EQ(Importer.ProcessLineIndex(), 3);
    // The import is not undone as a whole: the two records before the failure stay. Repeating the
    // same text after correcting it would add them a second time.
    EXPECT_EQ(ColumnTexts(*Data, 1), (QStringList{"old", "one", "two"}));
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(Data->ControlsDisabled());
    EXPECT_EQ(Data->State(), dsBrowse);
    // The cursor is back on the record that was current before the import, although records were
    // added after it.
    EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 100);
    EXPECT_EQ(finished, 0);

    // An unterminated quote is reported with its line, after the lines before it.
    EXPECT_EQ(
        ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("ID;NAME\r\n5;five\r\n6;\"six\r\n7;seven\r\n")); }),
        QStringLiteral("Line 3 ends inside a quoted value: the closing \" is missing."));
    EXPECT_EQ(ColumnTexts(*Data, 1).last(), QStringLiteral("five"));

    // So are bytes that are not text in the file's encoding.
    EXPECT_EQ(ErrorMessageOf([&] { Import(Importer, QByteArray("ID;NAME\r\n8;eight\r\n9;n\xFFne\r\n")); }),
              QStringLiteral("The text is not valid UTF-8 at byte offset 21 (line 3)."));
    EXPECT_EQ(ColumnTexts(*Data, 1).last(), QStringLiteral("eight"));
    EXPECT_EQ(Data->FieldByName("ID")->AsInteger(), 100);
}

TEST_F(DataSetTextImporter, ImportRecordsCountStopsTheRun)
{
    int finished = 0;
    Importer.OnFinishImport = [&](TDataSetTextImporterVo*) { ++finished; };
    // The limit of two leaves the third record unread, and as in the exporter, a run cut short by
    // its limit has no finishing step. The title line is not counted.
    Importer.SetImportRecordsCount(2);
    ImportText(Importer, QStringLiteral("ID\r\n1\r\n2\r\n3\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(finished, 0);
    // Without a limit the import reaches the end of the text and the event fires once. The counter
    // is not reset in between, so the 1 belongs to this run.
    Importer.SetImportRecordsCount(-1);
    ImportText(Importer, QStringLiteral("ID\r\n4\r\n"));
    EXPECT_EQ(finished, 1);
}

TEST_F(DataSetTextImporter, EventsReplaceSingleSteps)
{
    Importer.SetIsFirstLineFieldNames(false);
    // There is no title line, so the order of these two calls decides which column goes where: the
    // first value to NAME, the second to ID.
    TImportFieldsMapItemVo* name = Importer.FieldsMap()->AddMap(QStringLiteral("NAME"));
    Importer.FieldsMap()->AddMap(QStringLiteral("ID"));
    // This replaces the splitting, so a comma separates the values here although the importer's
    // own delimiter was not changed.
    Importer.OnParseLine = [](TDataSetTextImporterVo*, QString& Line, QStringList& Values) {
        Values = Line.split(u',');
    };
    // The handler belongs to the NAME item and does not touch ID, which is parsed by default into
    // the number used in the next handler.
    name->OnParseImportValue = [](TDataSetTextImporterVo*, TImportFieldsMapItemVo*, const QString& Source,
                                  Variant& Target, bool& Processed) {
        Target = Variant(Source.toUpper());
        Processed = true;
    };
    // The handler sees the values of both items. For ID it writes ten times the number itself and
    // reports it as processed, so 2 is stored as 20. For NAME it leaves the flag alone and the
    // parsed value is written as usual.
    Importer.OnWriteFieldValue = [](TDataSetTextImporterVo*, TImportFieldsMapItemVo* Item, Variant& Value,
                                    bool& Processed) {
        if (Item->DataSetFieldName() == QStringLiteral("ID")) {
            Item->Field()->SetAsInteger(Value.AsInteger() * 10);
            Processed = true;
        }
    };
    ImportText(Importer, QStringLiteral("abc,1\r\nxyz,2\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 0), (QStringList{"10", "20"}));
    EXPECT_EQ(ColumnTexts(*Data, 1), (QStringList{"ABC", "XYZ"}));
}

// ---- Fixed layout --------------------------------------------------------------------------------

class DataSetTextImporterFixed : public DataSetTextImporter
{
protected:
    DataSetTextImporterFixed() { Importer.SetValueSeparationStyle(vssFixedPositionAndSizeVo); }

    // As in the exporter's map, positions count from zero and -1 continues right after the
    // previous column. The item is returned so that a test can change it later.
    TImportFieldsMapItemVo* Map(const QString& Field, int Pos, int Len)
    {
        TImportFieldsMapItemVo* item = Importer.FieldsMap()->AddMap(Field);
        item->SetFileFieldPos(Pos);
        item->SetFileFieldLen(Len);
        return item;
    }
};

TEST_F(DataSetTextImporterFixed, SplitsByPositionsAndSizes)
{
    // ID takes positions 0 to 2, NAME 5 to 10 and PRICE, directly after it, 11 to 14. The
    // characters at 3 and 4 belong to no column.
    Map(QStringLiteral("ID"), -1, 3);
    Map(QStringLiteral("NAME"), 5, 6);
    Map(QStringLiteral("PRICE"), -1, 4);
    // PRICE has four positions, so its title is cut to PRIC and still matches, as it must for
    // titles the exporter has cut. Spaces around a value are dropped: the ID in the first record
    // is 1. A line that ends early leaves the remaining columns empty, and an empty line gives a
    // record with no values.
    ImportText(Importer, QStringLiteral("ID   NAME  PRIC\r\n"
                                        " 1   first 2.5 \r\n"
                                        "22   x\r\n"
                                        "\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 0), (QStringList{"1", "22", ""}));
    EXPECT_EQ(ColumnTexts(*Data, 1), (QStringList{"first", "x", ""}));
    EXPECT_EQ(ColumnTexts(*Data, 2), (QStringList{"2.5", "", ""}));

    // Positions 5 to 10 hold TITLE where the map expects NAME, and this is an error without any
    // handler being asked.
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("ID   TITLE PRICE\r\n")); }),
              QStringLiteral("Unknown field name 'TITLE'."));
    // The title line ends before position 11, where PRICE would start, so this column is missing.
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("ID   NAME\r\n")); }),
              QStringLiteral("File contains less number of fields than expected by FieldMap."));
}

TEST_F(DataSetTextImporterFixed, SizesAndPositionsCountCharactersNotUtf16Units)
{
    // U+1F600 is one character held as two UTF-16 units: the columns after it must stay put.
    Map(QStringLiteral("NAME"), -1, 3);
    Map(QStringLiteral("ID"), 5, 2);
    Map(QStringLiteral("PRICE"), -1, 4);
    ImportText(Importer, QStringLiteral("NAM  IDPRIC\r\n"
                                        "a\U0001F600b  422.5 \r\n"
                                        "\U0001F600\U0001F600\U0001F600  7 1.25\r\n"));
    EXPECT_EQ(ColumnTexts(*Data, 0), (QStringList{"42", "7"}));
    EXPECT_EQ(ColumnTexts(*Data, 1),
              (QStringList{QStringLiteral("a\U0001F600b"), QStringLiteral("\U0001F600\U0001F600\U0001F600")}));
    EXPECT_EQ(ColumnTexts(*Data, 2), (QStringList{"2.5", "1.25"}));
}

TEST_F(DataSetTextImporterFixed, LayoutErrors)
{
    // The exporter can take sizes from the fields when it has no map, but the importer refuses a
    // fixed layout without one.
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("x\r\n")); }),
              QStringLiteral("FieldsMap should be defined before import"));
    Map(QStringLiteral("ID"), 0, 3);
    // ID takes positions 0 to 2, so a start at 2 overlaps its last character. Moving it to 3
    // removes this error and lets the check for names be reached.
    TImportFieldsMapItemVo* name = Map(QStringLiteral("NAME"), 2, 4);
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("x\r\n")); }),
              QStringLiteral("Field 'NAME' has small FileFieldPos value which cause overlapping of previous values "
                             "during export of fields."));
    name->SetFileFieldPos(3);
    // Two items now claim the same file column at different positions, and the importer reports
    // this instead of choosing one.
    name->SetFileFieldName(QStringLiteral("ID"));
    EXPECT_EQ(ErrorMessageOf([&] { ImportText(Importer, QStringLiteral("x\r\n")); }),
              QStringLiteral("FieldMap has two identical FileFieldName 'ID' in different positions."));
    // All these errors come before a record is written, so the table is still empty.
    EXPECT_EQ(Data->RowCount(), 0);
}

// ---- Round trips ---------------------------------------------------------------------------------

//! Every row of Source exported and imported into a fresh copy of its structure.
struct TRoundTrip
{
    std::unique_ptr<TArrayDataSet> Target;
    QByteArray Bytes;
};

// Both callbacks run after the data set is assigned and before any data moves. Columns has to
// describe the same structure as Source, since the fresh table is built from it.
TRoundTrip RoundTrip(TArrayDataSet& Source, const std::function<void(TDataSetTextExporterVo&)>& SetUpExport,
                     const std::function<void(TDataSetTextImporterVo&)>& SetUpImport, std::vector<TArrayColumn> Columns)
{
    TRoundTrip result;
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(&Source);
    SetUpExport(exporter);
    // The exporter starts at the current record, so without this step the rows before the cursor
    // would be missing.
    Source.First();
    result.Bytes = Export(exporter);
    result.Target = std::make_unique<TArrayDataSet>(std::move(Columns));
    result.Target->Open();
    TDataSetTextImporterVo importer;
    importer.SetDataSet(result.Target.get());
    SetUpImport(importer);
    Import(importer, result.Bytes);
    return result;
}

// The last column is often empty, so many lines end in a delimiter, and a reader that drops the
// trailing empty value would be noticed.
std::vector<TArrayColumn> TrickyColumns()
{
    return {{"ID", ftInteger}, {"TXT", ftWideString, 40}, {"LAST", ftWideString, 40}};
}

//! Values a naive writer or reader gets wrong, the last column empty in most rows.
std::unique_ptr<TArrayDataSet> MakeTricky(bool AsciiOnly)
{
    auto data = std::make_unique<TArrayDataSet>(TrickyColumns());
    // The texts hold quotes alone and in pairs, the delimiter, each kind of line break, and spaces
    // at both ends that must not be trimmed. In UTF-7 a plus sign opens an encoded run and a minus
    // sign closes it, so +plus- is damaged unless the plus is escaped.
    const QStringList texts = {"\"",       "\"\"",     "a\"b",     "x;y",    "two\r\nlines",
                               "lf\nonly", "cr\ronly", " padded ", "+plus-", "tab\there"};
    int id = 1;
    for (const QString& text : texts)
        data->AddRow({Variant(id++), Variant(text), Variant::Null()});
    // Encodings that may lack these characters get the ASCII rows alone. The last text goes beyond
    // the 16-bit range and needs a surrogate pair in UTF-16.
    if (!AsciiOnly) {
        data->AddRow({Variant(id++), Variant(QStringLiteral("caf\u00E9 \u20AC")), Variant(QStringLiteral("last"))});
        data->AddRow({Variant(id++), Variant(QStringLiteral("\u65E5\u672C ") + QString::fromUcs4(U"\U0001F600")),
                      Variant::Null()});
    }
    data->Open();
    return data;
}

void ExpectSameRows(TArrayDataSet& A, TArrayDataSet& B)
{
    // The assertion ends this function but not the calling test, so a caller goes on to its next
    // check after a mismatch in the number of rows.
    ASSERT_EQ(A.RowCount(), B.RowCount());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(ColumnTexts(A, column), ColumnTexts(B, column)) << "column " << column;
}

TEST(DataSetTextRoundTrip, DelimitedValuesSurviveWhateverTheLineBreak)
{
    auto source = MakeTricky(false);
    // The configured break is LF, yet a CR alone is quoted too, so detection never splits a record.
    auto trip = RoundTrip(
        *source, [](TDataSetTextExporterVo& E) { E.SetLineBreak(QStringLiteral("\n")); },
        [](TDataSetTextImporterVo& I) { I.SetLineBreakAutoDetect(true); }, TrickyColumns());
    ExpectSameRows(*source, *trip.Target);
    // The second trip uses the defaults on both sides: the exporter's CRLF and an importer without
    // any setup.
    auto again = RoundTrip(
        *source, [](TDataSetTextExporterVo&) {}, [](TDataSetTextImporterVo&) {}, TrickyColumns());
    ExpectSameRows(*source, *again.Target);
}

TEST(DataSetTextRoundTrip, EveryEncoding)
{
    for (TExportImportEncodingVo encoding :
         {eieAutoVo, eieUTF7Vo, eieUTF8Vo, eieUnicodeVo, eieBigEndianUnicodeVo, eieANSIVo, eieASCIIVo}) {
        SCOPED_TRACE(int(encoding));
        // ASCII cannot hold the accented, Japanese and emoji texts, and what an ANSI code page
        // holds depends on the system, so both get the plain rows.
        auto source = MakeTricky(encoding == eieASCIIVo || encoding == eieANSIVo);
        // The importer reads with the automatic encoding where a byte-order mark tells it.
        const bool hasBom = encoding == eieUTF8Vo || encoding == eieUnicodeVo || encoding == eieBigEndianUnicodeVo;
        auto trip = RoundTrip(
            *source, [&](TDataSetTextExporterVo& E) { E.SetEncoding(encoding); },
            [&](TDataSetTextImporterVo& I) { I.SetEncoding(hasBom ? eieAutoVo : encoding); }, TrickyColumns());
        ExpectSameRows(*source, *trip.Target);
    }
}

TEST(DataSetTextRoundTrip, FixedPositionLayout)
{
    auto source = std::make_unique<TArrayDataSet>(std::vector<TArrayColumn>{
        {"ID", ftInteger}, {"NAME", ftWideString, 12}, {"WHEN", ftDate}, {"AMOUNT", ftFloat}});
    source->AddRow({Variant(1), Variant(QStringLiteral("first one")), Variant::FromDateTime(EncodeDate(2021, 3, 2)),
                    Variant(2.5)});
    // Two Null columns in the middle leave a long run of spaces, so the amount is found by its
    // position alone. A small negative number checks the sign and the fraction.
    source->AddRow({Variant(22), Variant::Null(), Variant::Null(), Variant(-1e-3)});
    source->AddRow(
        {Variant(333), Variant(QStringLiteral("x")), Variant::FromDateTime(EncodeDate(1999, 12, 31)), Variant::Null()});
    source->Open();
    struct Layout
    {
        const char* Field;
        int Pos;
        int Len;
    };
    // ID takes 0 to 3 and NAME 6 to 17, so WHEN starts at 18. Its length of 0 leaves the size to
    // the field itself, and this has to fit before 30, where AMOUNT begins. Both sides are set up
    // from this one table, so they cannot drift apart.
    const Layout layout[] = {{"ID", -1, 4}, {"NAME", 6, 12}, {"WHEN", -1, 0}, {"AMOUNT", 30, 8}};
    auto trip = RoundTrip(
        *source,
        [&](TDataSetTextExporterVo& E) {
            E.SetValueSeparationStyle(vssFixedPositionAndSizeVo);
            for (const Layout& l : layout) {
                TExportFieldsMapItemVo* item = E.FieldsMap()->AddMap(QString::fromLatin1(l.Field));
                item->SetFileFieldPos(l.Pos);
                item->SetFileFieldLen(l.Len);
            }
        },
        [&](TDataSetTextImporterVo& I) {
            I.SetValueSeparationStyle(vssFixedPositionAndSizeVo);
            for (const Layout& l : layout) {
                TImportFieldsMapItemVo* item = I.FieldsMap()->AddMap(QString::fromLatin1(l.Field));
                item->SetFileFieldPos(l.Pos);
                item->SetFileFieldLen(l.Len);
            }
        },
        {{"ID", ftInteger}, {"NAME", ftWideString, 12}, {"WHEN", ftDate}, {"AMOUNT", ftFloat}});
    // Section 1 is the first record, after the title line. The name is padded from 9 to 12
    // characters, the date fills 18 to 27, two spaces lead up to 30, and 2.5 is padded to 8.
    EXPECT_EQ(QString::fromUtf8(trip.Bytes).section(QStringLiteral("\r\n"), 1, 1),
              QStringLiteral("1     first one   2021-03-02  2.5     "));
    ASSERT_EQ(trip.Target->RowCount(), 3);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(ColumnTexts(*trip.Target, column), ColumnTexts(*source, column)) << column;
}

TEST_F(DataSetTextImporter, ImportStreamsLineByLine)
{
    QByteArray text("ID;NAME;PRICE\r\n");
    // The number conversion keeps six significant digits by default, which is enough for every
    // price here, such as 4999.75 for record 19999.
    for (int i = 1; i <= 20000; ++i)
        text += QByteArray::number(i) + ";name " + QByteArray::number(i) + ";" + QByteArray::number(i / 4.0) + "\r\n";
    TWatchedStream stream(text);
    qint64 readAtFirstRecord = -1;
    // The position is taken once, when the first record is about to be written. The negative start
    // value marks that it has not been taken yet.
    Importer.OnWriteRecord = [&](TDataSetTextImporterVo* Sender) {
        if (readAtFirstRecord < 0)
            readAtFirstRecord = stream.Position();
        Sender->DefaultWriteRecord();
    };
    Importer.ImportFromStream(&stream);
    EXPECT_EQ(Data->RowCount(), 20000);
    // At most two buffers have been read by the first record, so the importer does not load the
    // whole text before it begins to write.
    EXPECT_LE(readAtFirstRecord, 2 * TTextStreamReaderVo::BufferSize);
    // No single read asks for more than one buffer, however long the stream is.
    EXPECT_LE(stream.MaxRead, TTextStreamReaderVo::BufferSize);
}

} // namespace
} // namespace vorlane::test
