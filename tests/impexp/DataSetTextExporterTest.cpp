// TDataSetTextExporterVo: delimited and fixed-position lines, quoting, formats, field maps, the
// steps that events replace, and what a run leaves behind (cursor, controls, files) on success
// and on failure.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ImpExpTestSupport.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/PropertyInfo.h"

namespace vorlane::test {
namespace {

// A file that cannot be opened yields the text <missing> instead of an empty array, so a lost file
// cannot pass for an empty one in a comparison.
QByteArray ReadFile(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// The members are built in the order they are declared, so the settings are pinned and the table
// exists before the constructor body binds the exporter. Destruction runs the other way: the
// exporter goes before the data set it points to, and the pin goes last.
class DataSetTextExporter : public ::testing::Test
{
protected:
    DataSetTextExporter() : FPin(QLocale(QLocale::English, QLocale::UnitedStates)) { Exporter.SetDataSet(Goods.get()); }

    // The expected texts below assume US English settings, so they are pinned here and do not
    // depend on the machine that runs the tests.
    TPinnedFormatSettings FPin;
    std::unique_ptr<TArrayDataSet> Goods = MakeGoods();
    TDataSetTextExporterVo Exporter;
};

TEST_F(DataSetTextExporter, DelimitedExportOfTheWholeTableWithAnEmptyMap)
{
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("ID;NAME;PRICE\r\n"
                                                   "1;\"a b\";2.5\r\n"
                                                   "2;plain;10\r\n"
                                                   "3;;-0.125\r\n"));
    // With no map defined, the run builds its own active map with one item for each of the three
    // columns.
    EXPECT_EQ(Exporter.ActiveFieldsMap()->Count(), 3);
    // The defaults the component starts with.
    EXPECT_EQ(Exporter.ValueDelimiter(), QChar(u';'));
    EXPECT_EQ(Exporter.QuoteChar(), QChar(u'"'));
    EXPECT_EQ(Exporter.ActualLineBreak(), QStringLiteral("\r\n"));
    // Minus one means no limit: a run then goes on to the last record.
    EXPECT_EQ(Exporter.ExportRecordsCount(), -1);
    // The slash in this format stands for the date separator of the formats object, not for
    // itself, and the quoted T is copied as it is. With the default separators 23:05:09 on 2 March
    // 2021 comes out as 2021-03-02T23:05:09.
    EXPECT_EQ(Exporter.ExportFormats()->DateTimeFormat(), QStringLiteral("YYYY/MM/DD\"T\"HH:NN:SS"));
}

// Properties are reached by name here, as a form loader or an inspector would do it. Enumerations
// travel as the names of their values, so renaming one of them breaks this text form.
TEST(DataSetTextComponents, PublishedPropertiesAndTheirDefaults)
{
    TDataSetTextExporterVo exporter;
    TDataSetTextImporterVo importer;
    EXPECT_EQ(GetPropertyText(&exporter, QStringLiteral("Encoding")), QStringLiteral("eieAutoVo"));
    EXPECT_EQ(GetPropertyText(&exporter, QStringLiteral("ValueSeparationStyle")),
              QStringLiteral("vssDelimiterSeparatedVo"));
    SetPropertyByName(&exporter, QStringLiteral("ValueExceedsSizeLimitAction"), QStringLiteral("vesRaiseExceptionVo"));
    EXPECT_EQ(exporter.ValueExceedsSizeLimitAction(), vesRaiseExceptionVo);
    // The dotted path goes through the nested formats object to its own property.
    SetPropertyByName(&importer, QStringLiteral("ImportFormats.DateFormat"), QStringLiteral("DD.MM.YYYY"));
    EXPECT_EQ(importer.ImportFormats()->DateFormat(), QStringLiteral("DD.MM.YYYY"));
    // The formats are stored only when they differ from their defaults.
    const QMetaObject* formats = &TExportFormatsVo::staticMetaObject;
    const TExportFormatsVo defaults;
    for (const char* name : {"DateFormat", "TimeFormat", "DateTimeFormat"})
        EXPECT_FALSE(IsStoredProp(&defaults, *FindPublishedProperty(formats, QString::fromLatin1(name)))) << name;
    // The importer's date format was changed above through the dotted path, so it now differs from
    // its default and has to be stored.
    EXPECT_TRUE(IsStoredProp(importer.ImportFormats(), *FindPublishedProperty(&TImportFormatsVo::staticMetaObject,
                                                                              QStringLiteral("DateFormat"))));
}

TEST(DataSetTextQuoting, ValuesAreQuotedWhenTheImporterWouldSplitThem)
{
    struct Case
    {
        QString Value;
        QString Quoted;
    };
    // A space, the delimiter, the quote, CR, LF or the configured break forces quotes, and inner
    // quotes are doubled. A value of one quote thus becomes four: the opening one, the doubled
    // pair and the closing one. CR and LF count even though the break configured here is a bar. An
    // empty value and a tab stay bare.
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a b", "\"a b\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"", "\"\"\"\""},
        {"x;y", "\"x;y\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"cr\ronly", "\"cr\ronly\""},
        {"a|b", "\"a|b\""}, // the configured line break
        {"tab\tstays", "tab\tstays"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteDelimitedValue(c.Value, u'"', u';', QStringLiteral("|")), c.Quoted) << c.Value.toStdString();
    // A null quote character turns quoting off altogether: the space and the inner quote pass
    // through unchanged and nothing is doubled.
    EXPECT_EQ(QuoteDelimitedValue(QStringLiteral("a b\"c"), QChar(), u';', QString()), QStringLiteral("a b\"c"));
}

TEST_F(DataSetTextExporter, NullQuoteAndNullDelimiterWriteValuesBare)
{
    Exporter.SetIsExportFieldNames(false);
    Exporter.SetQuoteChar(QChar());
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("1;a b;2.5\r\n2;plain;10\r\n3;;-0.125\r\n"));
    // With no delimiter the values run together, so 1, a b and 2.5 become 1a b2.5. This second run
    // begins at record 1 again because the first one put the cursor back.
    Exporter.SetValueDelimiter(QChar());
    Exporter.SetLineBreak(QStringLiteral("\n"));
    EXPECT_EQ(ExportText(Exporter).section(u'\n', 0, 0), QStringLiteral("1a b2.5"));
}

TEST_F(DataSetTextExporter, StartsAtTheCurrentRecordAndStopsAfterExportRecordsCount)
{
    // An export begins at the current record and does not rewind, so record 1 must be missing from
    // both results below.
    Goods->Next(); // record 2
    int finished = 0;
    bool disabledDuringRun = false;
    Exporter.OnFinishExport = [&](TDataSetTextExporterVo*) { ++finished; };
    // The handler takes the place of the whole record step. Without the call to the default method
    // no record line would be written. The state of the controls is sampled here because it can be
    // seen only while the run is under way.
    Exporter.OnExportRecord = [&](TDataSetTextExporterVo* Sender, TTextStreamWriterVo* Writer) {
        disabledDuringRun = Goods->ControlsDisabled();
        Sender->DefaultExportRecord(Writer);
    };
    // The limit counts records, not lines: the title line is written in addition to the one
    // record.
    Exporter.SetExportRecordsCount(1);
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("ID;NAME;PRICE\r\n2;plain;10\r\n"));
    EXPECT_EQ(finished, 0); // a run cut short has no finishing step
    EXPECT_TRUE(disabledDuringRun);
    EXPECT_FALSE(Goods->ControlsDisabled());
    // The cursor is back on the record where the run began, which is also why the next run starts
    // at record 2.
    EXPECT_EQ(Goods->FieldByName("ID")->AsInteger(), 2);

    // Without the limit the run reaches the end of the table. The counter goes from 0 to 1, so the
    // finishing step ran once, and only for this complete run.
    Exporter.SetExportRecordsCount(-1);
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("ID;NAME;PRICE\r\n2;plain;10\r\n3;;-0.125\r\n"));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Goods->FieldByName("ID")->AsInteger(), 2);
}

TEST_F(DataSetTextExporter, FieldMapChoosesColumnsNamesAndOrder)
{
    TExportFieldsMapCollectionVo* map = Exporter.FieldsMap();
    map->AddMap(QStringLiteral("NAME"), QStringLiteral("Title"));
    // With no file name given, the title line uses the name of the data set field.
    map->AddMap(QStringLiteral("ID"));
    // No field is called GONE. The column is still written, with its title and an empty value in
    // each record, so the columns of the file keep their places. The item's field stays null,
    // which a handler that reads it has to allow for.
    map->AddMap(QStringLiteral("GONE"), QStringLiteral("Filler"));
    Exporter.SetExportRecordsCount(2);
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("Title;ID;Filler\r\n\"a b\";1;\r\nplain;2;\r\n"));
    EXPECT_EQ(map->Items(0)->DisplayName(), QStringLiteral("NAME -> Title"));
    EXPECT_EQ(map->ItemByFileFieldName(QStringLiteral("Title")), map->Items(0));
    EXPECT_EQ(map->ItemByDataSetFieldName(QStringLiteral("ID")), map->Items(1));
    // The lookup by data set field name is case-sensitive: id does not find ID.
    EXPECT_EQ(map->ItemByDataSetFieldName(QStringLiteral("id")), nullptr);
    EXPECT_EQ(map->Items(2)->Field(), nullptr);
}

TEST(DataSetTextExporterFormats, DatesNumbersAndBytesInDefaultAndCustomFormats)
{
    // The locale writes numbers with a comma; the file gets the formats' separator.
    TPinnedFormatSettings pin(TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany)));
    auto data = MakeTypedTable();
    // The unsigned value 4000000000 lies above the range of a signed 32-bit integer and
    // -9000000000 below it, so a detour through int would show in the output. The byte array needs
    // its explicit length because its first byte is zero, which would otherwise end the string.
    data->AddRow({Variant::FromDateTime(EncodeDate(2021, 3, 2)), Variant::FromDateTime(EncodeTime(10, 20, 30, 0)),
                  Variant::FromDateTime(EncodeDateTime(2021, 3, 2, 23, 5, 9, 0)), Variant(2.5),
                  Variant(Currency::FromDouble(12.25)), Variant(4000000000u),
                  Variant(static_cast<long long>(-9000000000LL)), Variant(QByteArray("\x00\xFF\x10", 3)),
                  Variant(QStringLiteral("x")), Variant(true)});
    data->Open();
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(data.get());
    exporter.SetIsExportFieldNames(false);
    EXPECT_EQ(
        ExportText(exporter),
        QStringLiteral("2021-03-02;10:20:30;2021-03-02T23:05:09;2.5;12.25;4000000000;-9000000000;00FF10;x;True\r\n"));

    // The separators replace the slash and the colon of the patterns: DD/MM/YYYY with a dot gives
    // 02.03.2021, and HH:NN with a hyphen gives 10-20.
    TExportFormatsVo* formats = exporter.ExportFormats();
    formats->SetDecimalSeparator(u',');
    formats->SetDateSeparator(u'.');
    formats->SetDateFormat(QStringLiteral("DD/MM/YYYY"));
    formats->SetTimeSeparator(u'-');
    formats->SetTimeFormat(QStringLiteral("HH:NN"));
    formats->SetDateTimeFormat(QString()); // falls back to the field's own text
    exporter.SetValueDelimiter(u'|');
    // The date-time falls back to the text of the field in the pinned German settings. That text
    // holds a space, so it is quoted. Sections 0 to 4 are the first five columns.
    EXPECT_EQ(ExportText(exporter).section(u'|', 0, 4),
              QStringLiteral("02.03.2021|10-20|\"02.03.2021 23:05:09\"|2,5|12,25"));
    // A changed format is reported as one to store, while a fresh object reports its date-time
    // format as unchanged.
    EXPECT_TRUE(formats->IsDateFormatStored());
    EXPECT_FALSE(TExportFormatsVo().IsDateTimeFormatStored());
}

TEST_F(DataSetTextExporter, EventsReplaceSingleSteps)
{
    Exporter.FieldsMap()->AddMap(QStringLiteral("ID"));
    TExportFieldsMapItemVo* name = Exporter.FieldsMap()->AddMap(QStringLiteral("NAME"));
    Exporter.SetExportRecordsCount(2);
    // The item's handler wins over the exporter's; an unprocessed value falls back to the default.
    name->OnFormatExportValue = [](TDataSetTextExporterVo*, TExportFieldsMapItemVo* Item, QString& Value,
                                   bool& Processed) {
        Value = QStringLiteral("<") + Item->Field()->AsString() + QStringLiteral(">");
        Processed = true;
    };
    // This handler serves the ID column. In record 1 it reports the value as processed, so 1! is
    // written. In record 2 it sets 2! but leaves Processed false, so that text is dropped and the
    // default 2 is written.
    Exporter.OnFormatExportValue = [](TDataSetTextExporterVo* Sender, TExportFieldsMapItemVo* Item, QString& Value,
                                      bool& Processed) {
        Value = Sender->DefaultFormatExportValue(Item) + QStringLiteral("!");
        Processed = Item->Field()->AsInteger() == 1;
    };
    // The handler replaces the title line as a whole. Write adds no line end, so the handler has
    // to write it, or the first record would follow on the same line.
    Exporter.OnExportTitle = [](TDataSetTextExporterVo* Sender, TTextStreamWriterVo* Writer) {
        Writer->Write(QStringLiteral("# goods"));
        Sender->WriteEndOfLine(Writer);
    };
    QStringList events;
    Exporter.OnStartExport = [&](TDataSetTextExporterVo*) { events << QStringLiteral("start"); };
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("# goods\r\n1!;\"<a b>\"\r\n2;<plain>\r\n"));
    EXPECT_EQ(events, QStringList{QStringLiteral("start")});
}

// ---- Fixed layout ----------------------------------------------------------------------------

class DataSetTextExporterFixed : public ::testing::Test
{
protected:
    // The rows are added before the data set is opened, and only then is the exporter bound and
    // switched to fixed positions. The lengths are chosen so that a column four wide has one value
    // too long and one too short.
    DataSetTextExporterFixed()
    {
        Data->AddRow({Variant(QStringLiteral("abcdef")), Variant(7)});
        Data->AddRow({Variant(QStringLiteral("ab")), Variant(12345)});
        Data->Open();
        Exporter.SetDataSet(Data.get());
        Exporter.SetValueSeparationStyle(vssFixedPositionAndSizeVo);
    }

    // Positions count from zero, and a position of -1 puts the column directly after the previous
    // one. The returned item stays in the exporter's map, so a test can go on changing it between
    // runs.
    TExportFieldsMapItemVo* Map(const QString& Field, int Pos, int Len)
    {
        TExportFieldsMapItemVo* item = Exporter.FieldsMap()->AddMap(Field);
        item->SetFileFieldPos(Pos);
        item->SetFileFieldLen(Len);
        return item;
    }

    std::unique_ptr<TArrayDataSet> Data = std::make_unique<TArrayDataSet>(
        std::vector<TArrayColumn>{{"TXT", ftWideString, 10}, {"NUM", ftInteger}});
    TDataSetTextExporterVo Exporter;
};

TEST_F(DataSetTextExporterFixed, TruncatesPadsAndPlacesColumns)
{
    // TXT takes positions 0 to 3 and NUM 6 to 10, and the gap at 4 and 5 is filled with spaces.
    // Every line is therefore 11 characters long. By default a value that is too long is cut
    // without an error: abcdef becomes abcd.
    Map(QStringLiteral("TXT"), -1, 4);
    Map(QStringLiteral("NUM"), 6, 5);
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("TXT   NUM  \r\n"
                                                   "abcd  7    \r\n"
                                                   "ab    12345\r\n"));
    // Without a map, the sizes come from the fields' display widths (10 for both here).
    Exporter.FieldsMap()->Clear();
    Exporter.SetIsExportFieldNames(false);
    EXPECT_EQ(ExportText(Exporter).section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("abcdef    7         "));
}

TEST_F(DataSetTextExporterFixed, SizesAndPositionsCountCharactersNotUtf16Units)
{
    // U+1F600 is one character held as two UTF-16 units: the columns after it must stay put.
    TArrayDataSet data({{"TXT", ftWideString, 10}, {"NUM", ftInteger}});
    // The first value has three characters in four UTF-16 units. It gets one space of padding and
    // the two spaces of the gap, so 7 lands at character 6.
    data.AddRow({Variant(QStringLiteral("a\U0001F600b")), Variant(7)});
    // Five characters in ten units are cut to four characters, eight units. A cut at four units
    // would keep just two of them.
    data.AddRow({Variant(QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600")), Variant(12345)});
    data.Open();
    Exporter.SetDataSet(&data);
    Map(QStringLiteral("TXT"), -1, 4);
    Map(QStringLiteral("NUM"), 6, 5);
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("TXT   NUM  \r\n"
                                                   "a\U0001F600b   7    \r\n"
                                                   "\U0001F600\U0001F600\U0001F600\U0001F600  12345\r\n"));
    Exporter.SetIsExportFieldNames(false);
    Exporter.SetValueExceedsSizeLimitAction(vesRaiseExceptionVo);
    EXPECT_EQ(
        ErrorMessageOf([&] { Export(Exporter); }),
        QStringLiteral("Field value '\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600' exceeds length limit of 4 "
                       "symbol(s)."));
}

TEST_F(DataSetTextExporterFixed, TruncateEventAndTheLengthLimitError)
{
    // Only TXT is mapped, so NUM does not appear in the file at all.
    Map(QStringLiteral("TXT"), -1, 4);
    Exporter.SetIsExportFieldNames(false);
    Exporter.SetValueExceedsSizeLimitAction(vesRaiseExceptionVo);
    EXPECT_EQ(ErrorMessageOf([&] { Export(Exporter); }),
              QStringLiteral("Field value 'abcdef' exceeds length limit of 4 symbol(s)."));
    // With a handler in place the error is no longer raised, although the action still asks for
    // it. The handler is called for values over the limit only: abcdef is cut to three characters
    // plus a tilde, while ab is padded as usual and gets no tilde.
    Exporter.OnTruncateDataField = [](TDataSetTextExporterVo*, TField* Field, QString& Value, int Size) {
        Value = Value.left(Size - 1) + QStringLiteral("~");
        EXPECT_EQ(Field->FieldName(), QStringLiteral("TXT"));
    };
    EXPECT_EQ(ExportText(Exporter), QStringLiteral("abc~\r\nab  \r\n"));

    Exporter.SetIsExportFieldNames(true);
    // Ten characters do not fit into four. Captions have an error of their own, and the handler
    // above, which deals with field values, does not prevent it.
    Exporter.FieldsMap()->Items(0)->SetFileFieldName(QStringLiteral("LONG TITLE"));
    EXPECT_EQ(ErrorMessageOf([&] { Export(Exporter); }),
              QStringLiteral("Field caption 'LONG TITLE' exceeds length limit of 4 symbol(s)."));
}

TEST_F(DataSetTextExporterFixed, LayoutErrors)
{
    Map(QStringLiteral("TXT"), 0, 4);
    // TXT takes positions 0 to 3, so a start at 3 overlaps its last character. The first free
    // position is 4, which is the value set next.
    TExportFieldsMapItemVo* num = Map(QStringLiteral("NUM"), 3, 5);
    EXPECT_EQ(ErrorMessageOf([&] { Export(Exporter); }),
              QStringLiteral("Field 'NUM' has small FileFieldPos value which cause overlapping of previous values "
                             "during export of fields."));
    num->SetFileFieldPos(4);
    EXPECT_EQ(ErrorMessageOf([&] { Export(Exporter); }), NoError);

    // A field without a width of its own and no FileFieldLen has no size.
    auto noWidth = std::make_unique<TArrayDataSet>(std::vector<TArrayColumn>{{"S", ftWideString, 0}});
    noWidth->Open();
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(noWidth.get());
    exporter.SetValueSeparationStyle(vssFixedPositionAndSizeVo);
    EXPECT_EQ(ErrorMessageOf([&] { Export(exporter); }), QStringLiteral("Can't get column width for field: 'S'"));
    // The event supplies the size that neither the field nor the map can give. The table has no
    // rows, so the title, padded to three characters, is the whole output.
    exporter.OnGetFieldSize = [](TComponent*, TField*, int& Size) { Size = 3; };
    EXPECT_EQ(ExportText(exporter), QStringLiteral("S  \r\n"));

    // Lines of a fixed layout cannot carry a value with a line break.
    Data->Edit();
    // The value has three characters and fits into the four of TXT, so the error comes from the
    // line break alone and not from the size.
    Data->FieldByName("TXT")->SetAsString(QStringLiteral("a\nb"));
    Data->Post();
    Exporter.SetIsExportFieldNames(false);
    EXPECT_EQ(ErrorMessageOf([&] { Export(Exporter); }),
              QStringLiteral("Field value 'a\nb' holds a line break, which a fixed-position layout cannot hold."));
}

// ---- Runs: failures, files ---------------------------------------------------------------------

TEST_F(DataSetTextExporter, AFailedRunRestoresTheCursorAndControls)
{
    Goods->Next();
    // The handler leaves Processed alone, so record 2 is exported with its default text. The
    // exception comes at record 3, when the cursor has already moved away from the record where
    // the run began.
    Exporter.OnFormatExportValue = [](TDataSetTextExporterVo*, TExportFieldsMapItemVo* Item, QString&, bool&) {
        if (Item->Field()->DataSet()->FieldByName("ID")->AsInteger() == 3)
            throw Exception(QStringLiteral("boom"));
    };
    EXPECT_EQ(ErrorMessageOf([&] { Export(Exporter); }), QStringLiteral("boom"));
    EXPECT_EQ(Goods->FieldByName("ID")->AsInteger(), 2);
    EXPECT_FALSE(Goods->ControlsDisabled());

    TDataSetTextExporterVo unbound;
    EXPECT_EQ(ErrorMessageOf([&] { Export(unbound); }),
              QStringLiteral("TDataSetTextExporterVo: DataSet is not assigned."));
}

TEST_F(DataSetTextExporter, FilesAreReplacedOnlyBySuccessfulExports)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("goods.csv"));
    Exporter.SetEncoding(eieUTF8Vo);
    Exporter.ExportToFile(path);
    const QByteArray first = ReadFile(path);
    // The literal begins with the UTF-8 byte-order mark. The escape for its last byte ends by
    // itself before the I, which is not a hexadecimal digit; a title starting with A to F would be
    // taken into the escape.
    EXPECT_TRUE(first.startsWith("\xEF\xBB\xBFID;NAME;PRICE\r\n1;\"a b\";2.5\r\n"));

    // Appending writes after the end, with no second byte-order mark.
    Goods->MoveBy(2);
    Exporter.SetIsExportFieldNames(false);
    Exporter.ExportToFile(path, true);
    EXPECT_EQ(ReadFile(path), first + QByteArray("3;;-0.125\r\n"));

    // A failing export changes neither the replaced file nor the appended one.
    const QByteArray before = ReadFile(path);
    Goods->First();
    // The failure comes at record 2, after record 1 has been exported, so both modes are tested
    // with part of the output already produced.
    Exporter.OnFormatExportValue = [](TDataSetTextExporterVo*, TExportFieldsMapItemVo* Item, QString&, bool&) {
        if (Item->Field()->DataSet()->FieldByName("ID")->AsInteger() == 2)
            throw Exception(QStringLiteral("boom"));
    };
    EXPECT_EQ(ErrorMessageOf([&] { Exporter.ExportToFile(path); }), QStringLiteral("boom"));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(ErrorMessageOf([&] { Exporter.ExportToFile(path, true); }), QStringLiteral("boom"));
    EXPECT_EQ(ReadFile(path), before);
    // The failed runs leave no other file listed beside the export, such as a partly written one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("goods.csv")});

    // A character the encoding lacks fails the export instead of being replaced.
    Exporter.OnFormatExportValue = nullptr;
    Exporter.SetEncoding(eieASCIIVo);
    // The cursor is on record 1, restored after the failures above, so the export meets the new
    // name in its first record.
    Goods->Edit();
    Goods->FieldByName("NAME")->SetAsString(QStringLiteral("caf\u00E9"));
    Goods->Post();
    EXPECT_EQ(ErrorMessageOf([&] { Exporter.ExportToFile(path); }),
              QStringLiteral("Character U+00E9 cannot be written in the ASCII encoding."));
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(DataSetTextExporter, ExportStreamsLineByLine)
{
    auto big = MakeGoods();
    // The ids go on from the three rows that MakeGoods supplies, so id 10000 marks the middle of
    // 20000 records.
    for (int i = 4; i <= 20000; ++i)
        big->AddRow({Variant(i), Variant(QStringLiteral("name %1").arg(i)), Variant(i / 4.0)});
    big->First();
    Exporter.SetDataSet(big.get());
    TWatchedStream stream;
    qint64 sizeAtMiddle = -1;
    // The stream is measured before record 10000 is written. An exporter that collected its text
    // and wrote it at the end would show an empty stream here.
    Exporter.OnExportRecord = [&](TDataSetTextExporterVo* Sender, TTextStreamWriterVo* Writer) {
        if (big->FieldByName("ID")->AsInteger() == 10000)
            sizeAtMiddle = stream.Size();
        Sender->DefaultExportRecord(Writer);
    };
    Exporter.ExportToStream(&stream);
    // Half way through, about half of the text is in the stream already, in bounded writes.
    EXPECT_GT(sizeAtMiddle, stream.Size() / 3);
    EXPECT_LT(sizeAtMiddle, stream.Size() * 2 / 3);
    // The largest single write is tied to the size of the writer's buffer and not to the size of
    // the export.
    EXPECT_LE(stream.MaxWrite, 4 * TTextStreamWriterVo::BufferSize + 64);
}

} // namespace
} // namespace vorlane::test
