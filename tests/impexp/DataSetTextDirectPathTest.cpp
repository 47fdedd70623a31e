// The exporter's and importer's direct paths against their general ones, which an event that only
// calls the default step forces: the same bytes, the same values, the same errors and the same
// state of the map items, over a table of every kind of column with Nulls, quotes, delimiters and
// line breaks, in the layouts, encodings and formats that change how values are written.
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>
#include <random>

#include "ImpExpTestSupport.h"
#include "memtable/MemTableVo.h"
#include "platform/core/FormatSettings.h"
#include "platform/db/FieldTypes.h"

namespace vorlane::test {
namespace {

// The order is a contract: MakeSource pushes its values in it, and tests address columns by index,
// for example 4 for F, 6 for S and 12 for BL. A new column belongs at the end, together with a
// value in MakeSource.
std::vector<TArrayColumn> Columns()
{
    return {{"I", ftInteger},  {"SI", ftSmallint},      {"L", ftLargeint},   {"LW", ftLongWord}, {"F", ftFloat},
            {"C", ftCurrency}, {"S", ftWideString, 80}, {"FS", ftString, 6}, {"B", ftBoolean},   {"D", ftDate},
            {"T", ftTime},     {"DT", ftDateTime},      {"BL", ftBlob}};
}

//! Texts that need quotes, doubled quotes or nothing, with every line break and non-ASCII text.
QString SampleText(std::mt19937& Random)
{
    static const QString pieces[] = {"a",          "plain", " ",           "a b",  "x;y",   "q\"q",
                                     "\"",         "\r\n",  "line\nbreak", "cr\r", "tab\t", "caf\u00E9",
                                     "\U0001F600", ",",     "|",           "<br>", "''",    "-"};
    QString text;
    // Zero to three pieces, so about one text in four is empty. The longest piece has ten
    // characters, so a text stays within the 80 of column S.
    const int parts = int(Random() % 4);
    for (int i = 0; i < parts; ++i)
        text += pieces[Random() % std::size(pieces)];
    return text;
}

//! Rows of every column kind; about one value in ten is Null.
std::unique_ptr<TArrayDataSet> MakeSource(int Rows = 300)
{
    auto data = std::make_unique<TArrayDataSet>(Columns());
    // A fixed seed gives the same rows for each call, so separate sources are comparable. An added
    // or removed draw changes all values after it.
    std::mt19937 random(11);
    const auto pick = [&](int Percent) { return int(random() % 100) < Percent; };
    for (int row = 0; row < Rows; ++row) {
        std::vector<Variant> values;
        values.push_back(Variant(int(random()) - (row == 0 ? int(0x7FFFFFFF) : 0)));
        values.push_back(Variant(int(random() % 65536) - 32768));
        // Two 32-bit draws form 64 bits, and the shift by 0 to 62 then varies the number of
        // digits. Only an unshifted value can be negative, as the shift is done unsigned.
        values.push_back(Variant(static_cast<long long>((quint64(random()) << 32 | random()) >> (random() % 63))));
        values.push_back(Variant(unsigned(random())));
        values.push_back(Variant(std::ldexp(double(int(random() % 2000001) - 1000000), int(random() % 60) - 30)));
        // From -1000 to 1000 in steps of 0.0001, so all four decimals of a currency are used.
        values.push_back(Variant(Currency::FromDouble(double(int(random() % 20000001) - 10000000) / 10000.0)));
        values.push_back(Variant(SampleText(random)));
        // Cut to the size of FS. The cut may fall inside a piece: "plain" followed by a CR LF
        // keeps only the CR.
        values.push_back(Variant(SampleText(random).left(6)));
        values.push_back(Variant(pick(50)));
        // Whole days only, without a time part. The two columns after it hold a pure time in whole
        // milliseconds, below 1, and a day plus whole seconds.
        values.push_back(Variant::FromDateTime(double(int(random() % 3000000) - 690000)));
        values.push_back(Variant::FromDateTime(double(random() % 86400000) / 86400000.0));
        values.push_back(Variant::FromDateTime(double(int(random() % 100000)) + double(random() % 86400) / 86400.0));
        // The bytes are the ASCII hexadecimal digits of a number, at least one, so a blob here is
        // either Null or not empty.
        values.push_back(Variant(QByteArray::number(random(), 16)));
        // Nulls replace finished values, so each column can get one and the draws above do not
        // depend on them.
        for (Variant& value : values)
            if (pick(10))
                value = Variant::Null();
        data->AddRow(std::move(values));
    }
    data->Open();
    return data;
}

// Same columns as the source but no rows, so a row and column index means the same in both
// datasets.
std::unique_ptr<TArrayDataSet> MakeTarget()
{
    auto data = std::make_unique<TArrayDataSet>(Columns());
    data->Open();
    return data;
}

//! Makes the component take its general path for every record or line.
void ForceGeneralPath(TDataSetTextExporterVo& Exporter)
{
    // The handler adds nothing to the output; its presence alone rules out the direct path. No
    // test takes it off again, so a component that serves both runs has to do the direct one
    // first.
    Exporter.OnExportRecord = [](TDataSetTextExporterVo* Sender, TTextStreamWriterVo* Writer) {
        Sender->DefaultExportRecord(Writer);
    };
}

void ForceGeneralPath(TDataSetTextImporterVo& Importer)
{
    Importer.OnWriteRecord = [](TDataSetTextImporterVo* Sender) { Sender->DefaultWriteRecord(); };
}

struct TExported
{
    QByteArray Bytes;
    QString Error;
};

// The dataset is rewound because the same exporter and source are used for both runs, and the
// first leaves the cursor elsewhere. Bytes stays empty if the export throws, as the assignment is
// then never reached.
TExported ExportWith(TDataSetTextExporterVo& Exporter)
{
    TExported result;
    Exporter.DataSet()->First();
    result.Error = ErrorMessageOf([&] { result.Bytes = Export(Exporter); });
    return result;
}

//! What an import leaves: the rows, the error, the items' values and the line it ended on.
struct TImported
{
    // Owned here so that the rows can still be examined after the importer of ImportWith is gone.
    std::unique_ptr<TArrayDataSet> Data;
    QString Error;
    QStringList Sources;
    std::vector<Variant> Targets;
    QString ProcessLine;
    int ProcessLineIndex = -1;
};

using TImporterSetup = std::function<void(TDataSetTextImporterVo&, TArrayDataSet&)>;

// Runs one import into a target of its own, with Setup applied first and the general path forced
// if asked. An error is kept as text instead of ending the test, so the state after a failed run
// is compared as well.
TImported ImportWith(const QByteArray& Bytes, const TImporterSetup& Setup, bool General)
{
    TImported result;
    result.Data = MakeTarget();
    TDataSetTextImporterVo importer;
    // The dataset is attached before Setup runs, since a setup may change both the importer and
    // the fields of the dataset.
    importer.SetDataSet(result.Data.get());
    // A configuration without an importer part passes an empty function, and calling that would
    // throw.
    if (Setup)
        Setup(importer, *result.Data);
    if (General)
        ForceGeneralPath(importer);
    result.Error = ErrorMessageOf([&] { Import(importer, Bytes); });
    // The items belong to the importer, so their values are copied out before it is destroyed.
    TImportFieldsMapCollectionVo* map = importer.ActiveFieldsMap();
    for (int i = 0; i < map->Count(); ++i) {
        result.Sources << map->Items(i)->SourceValue();
        result.Targets.push_back(map->Items(i)->TargetValue());
    }
    result.ProcessLine = importer.ProcessLine();
    result.ProcessLineIndex = importer.ProcessLineIndex();
    return result;
}

// The types are compared first: an integer and a float of the same value would otherwise count as
// equal. The values are compared only when the types match and there is something to compare.
void ExpectSameValue(const Variant& A, const Variant& B, const std::string& Where)
{
    EXPECT_EQ(A.VarType(), B.VarType()) << Where;
    if (A.VarType() == B.VarType() && !A.IsNullOrEmpty()) {
        EXPECT_TRUE(A == B) << Where << ": " << VarToStr(A).toStdString() << " / " << VarToStr(B).toStdString();
    }
}

void ExpectSameImport(const TImported& Direct, const TImported& General, const std::string& Name)
{
    EXPECT_EQ(Direct.Error, General.Error) << Name;
    // The loops below index both sides by the count of one, so different counts have to end the
    // comparison here. The assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(Direct.Data->RowCount(), General.Data->RowCount()) << Name;
    for (int row = 0; row < Direct.Data->RowCount(); ++row)
        for (int column = 0; column < int(Columns().size()); ++column)
            ExpectSameValue(Direct.Data->RowValue(row, column), General.Data->RowValue(row, column),
                            Name + " row " + std::to_string(row) + " column " + std::to_string(column));
    EXPECT_EQ(Direct.Sources, General.Sources) << Name;
    ASSERT_EQ(Direct.Targets.size(), General.Targets.size()) << Name;
    for (size_t i = 0; i < Direct.Targets.size(); ++i)
        ExpectSameValue(Direct.Targets[i], General.Targets[i], Name + " item " + std::to_string(i));
    EXPECT_EQ(Direct.ProcessLine, General.ProcessLine) << Name;
    EXPECT_EQ(Direct.ProcessLineIndex, General.ProcessLineIndex) << Name;
}

// Setup runs twice, each time on a new importer and target. The two imports are arguments of one
// call, whose order C++ leaves open, so a Setup must not carry state from one run to the other.
void ExpectBothImportsAgree(const QByteArray& Bytes, const TImporterSetup& Setup, const std::string& Name)
{
    ExpectSameImport(ImportWith(Bytes, Setup, false), ImportWith(Bytes, Setup, true), Name);
}

// ---- Export and import of every kind of column, layout and format ----------------------------

struct TConfig
{
    const char* Name;
    // An empty function leaves the defaults. Both parts also get the dataset, because some
    // settings belong to its fields and not to the component.
    std::function<void(TDataSetTextExporterVo&, TArrayDataSet&)> Exporter;
    TImporterSetup Importer;
};

void FixedChars(TArrayDataSet& Data)
{
    // The cast is unchecked and relies on Columns() declaring FS as ftString; FieldByName returns
    // only the base class.
    static_cast<TStringField*>(Data.FieldByName("FS"))->SetFixedChar(true);
}

void YesNo(TArrayDataSet& Data)
{
    static_cast<TBooleanField*>(Data.FieldByName("B"))->SetDisplayValues(QStringLiteral("Yes;No"));
}

// Shared by both format classes. The date-time format is set inside if constexpr, so the
// importer's class does not need such a setter to compile.
template <typename Formats>
void CustomDates(Formats* F)
{
    F->SetDateSeparator(u'.');
    // Two year digits drop the century, so an imported date may differ from the source. That is no
    // failure here, since only the two imports are compared with each other.
    F->SetDateFormat(QStringLiteral("DD/MM/YY"));
    // After hours MM is minutes, while in the date format above it is the month.
    F->SetTimeFormat(QStringLiteral("HH:MM"));
    if constexpr (std::is_same_v<Formats, TExportFormatsVo>)
        F->SetDateTimeFormat(QStringLiteral("YYYY/MM/DD HH:NN:SS.ZZZ"));
}

// The importer part need not mirror the exporter part. Where it is missing or different, the
// importer meets text it may not understand, and both paths then have to fail or misread in the
// same way.
const TConfig Configs[] = {
    {"defaults", nullptr, nullptr},
    {"comma delimiter and decimal comma",
     [](TDataSetTextExporterVo& E, TArrayDataSet&) {
         // Delimiter and decimal separator are the same character here, so a number such as 1,5
         // contains the delimiter.
         E.SetValueDelimiter(u',');
         E.ExportFormats()->SetDecimalSeparator(u',');
     },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) {
         I.SetValueDelimiter(u',');
         I.ImportFormats()->SetDecimalSeparator(u',');
     }},
    {"no quote", [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetQuoteChar(QChar()); },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetQuoteChar(QChar()); }},
    {"no delimiter", [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetValueDelimiter(QChar()); },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetValueDelimiter(QChar()); }},
    {"a line break of several characters",
     [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetLineBreak(QStringLiteral("<br>")); },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetLineBreak(QStringLiteral("<br>")); }},
    {"line feeds, detected", [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetLineBreak(QStringLiteral("\n")); },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetLineBreakAutoDetect(true); }},
    {"UTF-16", [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetEncoding(eieBigEndianUnicodeVo); },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetEncoding(eieBigEndianUnicodeVo); }},
    {"ASCII, which lacks characters", [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetEncoding(eieASCIIVo); },
     nullptr},
    {"display texts", [](TDataSetTextExporterVo& E, TArrayDataSet&) { E.SetExportValueAsDisplayText(true); }, nullptr},
    {"own boolean texts", [](TDataSetTextExporterVo&, TArrayDataSet& D) { YesNo(D); },
     [](TDataSetTextImporterVo&, TArrayDataSet& D) { YesNo(D); }},
    {"fixed-size texts", [](TDataSetTextExporterVo&, TArrayDataSet& D) { FixedChars(D); },
     [](TDataSetTextImporterVo&, TArrayDataSet& D) { FixedChars(D); }},
    {"custom date formats", [](TDataSetTextExporterVo& E, TArrayDataSet&) { CustomDates(E.ExportFormats()); },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { CustomDates(I.ImportFormats()); }},
    {"dates without formats",
     [](TDataSetTextExporterVo& E, TArrayDataSet&) {
         E.ExportFormats()->SetDateFormat(QString());
         // A format with month names is one that TDateTimeFormatPlanVo does not compile, so
         // date-times have to be written by the general conversion.
         E.ExportFormats()->SetDateTimeFormat(QStringLiteral("mmm yyyy"));
     },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.ImportFormats()->SetTimeFormat(QString()); }},
    {"field maps",
     [](TDataSetTextExporterVo& E, TArrayDataSet&) {
         // An unknown field and a repeated one: both paths must treat the missing name alike and
         // write S twice.
         for (const char* name : {"S", "I", "NOPE", "D", "S", "F"})
             E.FieldsMap()->AddMap(QString::fromLatin1(name));
     },
     [](TDataSetTextImporterVo& I, TArrayDataSet&) {
         I.FieldsMap()->AddMap(QStringLiteral("S"));
         I.FieldsMap()->AddMap(QStringLiteral("F"), QStringLiteral("C"));
         I.FieldsMap()->AddMap(QStringLiteral("D"));
         I.FieldsMap()->AddMap(QStringLiteral("NOPE"));
     }},
};

TEST(DataSetTextDirectPath, ExportsAndImportsAsTheGeneralPath)
{
    for (const TConfig& config : Configs) {
        for (const char* locale : {"en_US", "de_DE"}) {
            // Pinned before the components are made and alive until the end of the round, so both
            // exports and both imports run under the same locale. German uses a decimal comma,
            // English a point.
            TPinnedFormatSettings pin(QLocale(QString::fromLatin1(locale)));
            const std::string name = std::string(config.Name) + " in " + locale;
            // New for each round, because a configuration may change the fields of the dataset.
            auto source = MakeSource();
            TDataSetTextExporterVo exporter;
            exporter.SetDataSet(source.get());
            if (config.Exporter)
                config.Exporter(exporter, *source);
            const TExported direct = ExportWith(exporter);
            ForceGeneralPath(exporter);
            const TExported general = ExportWith(exporter);
            EXPECT_EQ(direct.Error, general.Error) << name;
            // The bytes feed the imports below, so a difference ends the test instead of causing a
            // row of follow-up failures.
            ASSERT_EQ(direct.Bytes, general.Bytes) << name;
            // After a failed export there is no complete text to import; that the errors agree has
            // been checked above.
            if (direct.Error == NoError)
                ExpectBothImportsAgree(direct.Bytes, config.Importer, name);
        }
    }
}

TEST(DataSetTextDirectPath, DecimalSeparatorsThatNumbersAlsoHold)
{
    // A locale separator that is also a character of the numbers: the exporter's replacing
    // touches those too, and the direct path leaves such numbers to it.
    TFormatSettings odd = FormatSettings();
    // Numbers in exponent notation contain this letter, as 1E20 does, so replacing the separator
    // in the finished text also hits the exponent.
    odd.DecimalSeparator = u'E';
    TPinnedFormatSettings pin(odd);
    auto source = MakeSource(60);
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(source.get());
    const TExported direct = ExportWith(exporter);
    ForceGeneralPath(exporter);
    EXPECT_EQ(direct.Bytes, ExportWith(exporter).Bytes);
    EXPECT_EQ(direct.Error, NoError);
}

// The other tests compare two paths that could both be wrong; this one compares the result with
// the source itself.
TEST(DataSetTextDirectPath, RoundTripKeepsEveryValue)
{
    TPinnedFormatSettings pin(QLocale(QLocale::English, QLocale::UnitedStates));
    auto source = MakeSource();
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(source.get());
    const TExported exported = ExportWith(exporter);
    ASSERT_EQ(exported.Error, NoError);
    const TImported imported = ImportWith(exported.Bytes, nullptr, false);
    ASSERT_EQ(imported.Error, NoError);
    ASSERT_EQ(imported.Data->RowCount(), source->RowCount());
    // Indexes into Columns(): I, SI, L, LW, C, B and D. The float, the text and the blob have
    // checks of their own below; FS, T and DT are not compared.
    const int exact[] = {0, 1, 2, 3, 5, 8, 9}; // numbers, currency, booleans and dates
    for (int row = 0; row < source->RowCount(); ++row) {
        for (const int column : exact)
            EXPECT_EQ(VarToStr(imported.Data->RowValue(row, column)), VarToStr(source->RowValue(row, column)))
                << "row " << row << " column " << column;
        const Variant& bytes = source->RowValue(row, 12);
        // Whether the value is Null is checked apart from the bytes, so an empty blob in place of
        // a Null is noticed.
        EXPECT_EQ(imported.Data->RowValue(row, 12).IsNull(), bytes.IsNull()) << "row " << row;
        if (!bytes.IsNull()) {
            EXPECT_EQ(imported.Data->RowValue(row, 12).AsBytes(), bytes.AsBytes()) << "row " << row;
        }
        // An empty text is written as nothing, which reads back as Null.
        const Variant& text = source->RowValue(row, 6);
        if (!text.IsNull() && !VarToStr(text).isEmpty()) {
            EXPECT_EQ(VarToStr(imported.Data->RowValue(row, 6)), VarToStr(text)) << "row " << row;
        }
        // Fifteen significant digits.
        const Variant& number = source->RowValue(row, 4);
        if (!number.IsNull()) {
            // Rounding to fifteen digits changes a number by at most 5e-15 of its size, and the
            // limit is twice that. For zero the tolerance is zero too, so it must come back
            // exactly.
            EXPECT_NEAR(imported.Data->RowValue(row, 4).AsDouble(), number.AsDouble(),
                        std::fabs(number.AsDouble()) * 1e-14);
        }
    }
}

// ---- Import only ---------------------------------------------------------------------------------

TEST(DataSetTextDirectPath, ImportErrorsAreTheGeneralPathsErrors)
{
    TPinnedFormatSettings pin(QLocale(QLocale::English, QLocale::UnitedStates));
    // A title line that leaves out some columns, then two good records, the second with nothing
    // for BL. A failure therefore comes when rows have already been stored.
    const QByteArray head = "I;SI;LW;F;D;BL;S\r\n1;2;3;4.5;2021-03-04;00ff;\"a;b\"\r\n6;7;8;9.5;2021-03-05;;x\r\n";
    struct Case
    {
        const char* Name;
        QByteArray Line;
    };
    // Not each line has to fail: short lines, blanks and an empty line only have to be treated
    // alike. 70000 is a valid integer but too big for a small one, so the field objects and not
    // the reading of the number. In the UTF-8 case the byte C3 announces a continuation byte,
    // which 28 is not. An open quote lets the value run on into the good line after it.
    const Case cases[] = {
        {"an integer with letters", "12x;1;1;1;2021-03-04;;x\r\n"},
        {"an integer out of range", "99999999999;1;1;1;2021-03-04;;x\r\n"},
        {"a negative long word", "1;1;-1;1;2021-03-04;;x\r\n"},
        {"a small integer the field refuses", "1;70000;1;1;2021-03-04;;x\r\n"},
        {"a decimal comma", "1;1;1;1,5;2021-03-04;;x\r\n"},
        {"a month 13", "1;1;1;1;2021-13-04;;x\r\n"},
        {"bytes that are no hexadecimal", "1;1;1;1;2021-03-04;0G;x\r\n"},
        {"a quote left open", "1;1;1;1;2021-03-04;;\"x\r\n"},
        {"bytes that are no UTF-8", "1;1;1;1;2021-03-04;;\xC3\x28\r\n"},
        {"fewer values than columns", "1;2\r\n"},
        {"blanks around values", " 1 ;+2;0x10; 1.5 ;2021-03-04 ;;x\r\n"},
        {"an empty line", "\r\n"},
    };
    for (const Case& c : cases) {
        // The bad line comes between good ones: what stays imported and where the run stops agree.
        const QByteArray bytes = head + c.Line + "10;11;12;13.5;2021-03-06;ab;last\r\n";
        ExpectBothImportsAgree(bytes, nullptr, c.Name);
    }
}

TEST(DataSetTextDirectPath, TheRetryEventAndTheRecordsCountWorkOnTheDirectPath)
{
    TPinnedFormatSettings pin(QLocale(QLocale::English, QLocale::UnitedStates));
    const QByteArray bytes = "I;S\r\n1;a\r\n2_000;b\r\n3;c\r\n4;d\r\n";
    const TImporterSetup retry = [](TDataSetTextImporterVo& I, TArrayDataSet&) {
        // Value and TryParse are references: the handler repairs the text and asks for another
        // attempt, so "2_000" is read as "2000".
        I.OnParseImportValueError = [](TDataSetTextImporterVo*, const QString&, TFieldType, QString& Value,
                                       bool& TryParse) {
            Value.remove(u'_');
            TryParse = true;
        };
    };
    ExpectBothImportsAgree(bytes, retry, "retry");
    // This setup installs no handler, so the second of the two records allowed is the one with the
    // unreadable "2_000".
    const TImporterSetup count = [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetImportRecordsCount(2); };
    ExpectBothImportsAgree(bytes, count, "records count");
    // Agreement does not show that the retry worked, as both paths could have dropped the record,
    // so the result itself is checked too.
    const TImported direct = ImportWith(bytes, retry, false);
    ASSERT_EQ(direct.Data->RowCount(), 4);
    EXPECT_EQ(direct.Data->RowValue(1, 0).AsInteger(), 2000);
}

TEST(DataSetTextDirectPath, TitleLinesMapColumnsAsTheGeneralPath)
{
    TPinnedFormatSettings pin(QLocale(QLocale::English, QLocale::UnitedStates));
    // Columns in another order, one the dataset lacks, one twice (the later wins).
    const QByteArray bytes = "S;EXTRA;I;F;I\r\nx;?;1;2.5;3\r\n\"y\";;4;;\r\nz;!;;;7\r\n";
    ExpectBothImportsAgree(bytes, nullptr, "title");
    const TImporterSetup noTitle = [](TDataSetTextImporterVo& I, TArrayDataSet&) { I.SetIsFirstLineFieldNames(false); };
    // Without titles the values go to the columns by position: the five of the first line to I,
    // SI, L, LW and F, so 5.5 lands in the float column.
    ExpectBothImportsAgree("1;2;3;4;5.5\r\n6;;;;\r\n", noTitle, "no title");
    const TImported direct = ImportWith(bytes, nullptr, false);
    ASSERT_EQ(direct.Data->RowCount(), 3);
    EXPECT_EQ(direct.Data->RowValue(0, 0).AsInteger(), 3);
    EXPECT_EQ(direct.Data->RowValue(2, 6).AsString(), QStringLiteral("z"));
}

TEST(DataSetTextDirectPath, LinesAcrossTheReadersBlocks)
{
    // Lines of growing length put doubled quotes, quotes, line breaks and multi-byte characters
    // at every place of the reader's block boundaries.
    QByteArray bytes = "I;S\r\n";
    // The run of x grows from 0 to 40 characters and starts again, which shifts each line against
    // the blocks. Each quoted value holds doubled quotes and then, in turn, a line break, a
    // two-byte or a four-byte character. Three buffers of text give several boundaries to fall on.
    for (int i = 0; bytes.size() < 3 * TTextStreamReaderVo::BufferSize; ++i)
        bytes += QByteArray::number(i) + ";\"" + QByteArray(i % 41, 'x') + "\"\"q\"\""
                 + (i % 3 == 0   ? "\r\n"
                    : i % 3 == 1 ? "\xC3\xA9"
                                 : "\xF0\x9F\x98\x80")
                 + "\"\r\n";
    // Detection has to cope with a line break inside quotes, which already the first record
    // contains.
    for (const bool detect : {false, true}) {
        const TImporterSetup setup = [&](TDataSetTextImporterVo& I, TArrayDataSet&) {
            I.SetLineBreakAutoDetect(detect);
        };
        ExpectBothImportsAgree(bytes, setup, detect ? "detected line breaks" : "line breaks");
        const TImported direct = ImportWith(bytes, setup, false);
        ASSERT_EQ(direct.Error, NoError);
        for (int row = 0; row < direct.Data->RowCount(); ++row) {
            // The number in the line equals the row index only if no record was lost and no quoted
            // line break was taken for the end of one.
            ASSERT_EQ(direct.Data->RowValue(row, 0).AsInteger(), row);
            // The doubled quotes must come back single: row 2 starts with xx"q".
            ASSERT_TRUE(direct.Data->RowValue(row, 6).AsString().startsWith(QString(row % 41, u'x') + "\"q\""));
        }
    }
}

TEST(DataSetTextDirectPath, HandlersThatRunBetweenRecordsSeeWhatTheGeneralPathShows)
{
    TPinnedFormatSettings pin(QLocale(QLocale::English, QLocale::UnitedStates));
    // The exporter changed by a handler of the dataset half way through.
    auto source = MakeSource(40);
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(source.get());
    // The handler stays attached for both runs, so each one meets the change at record 20 and must
    // write the rest with the new settings.
    source->AfterScroll = [&](TDataSet* Sender) {
        if (Sender->RecNo() == 20) {
            exporter.SetValueDelimiter(u'|');
            exporter.ExportFormats()->SetDecimalSeparator(u',');
        }
    };
    const TExported direct = ExportWith(exporter);
    // The first run left the changed settings behind. Without putting the earlier ones back, the
    // second run would write its first records with "|" and a decimal comma.
    exporter.SetValueDelimiter(u';');
    exporter.ExportFormats()->SetDecimalSeparator(u'.');
    ForceGeneralPath(exporter);
    EXPECT_EQ(direct.Bytes, ExportWith(exporter).Bytes);
    EXPECT_TRUE(direct.Bytes.contains('|'));

    // The importer's items, looked at while each record is written.
    const QByteArray bytes = "I;S\r\n1;a\r\n2;\"b c\"\r\n3;\r\n";
    QStringList seen;
    const TImporterSetup watch = [&](TDataSetTextImporterVo& I, TArrayDataSet& D) {
        D.AfterPost = [&](TDataSet*) { seen << I.ActiveFieldsMap()->Items(1)->SourceValue(); };
        D.FieldByName("I")->OnValidate = [&](TField*) { seen << I.ActiveFieldsMap()->Items(0)->SourceValue(); };
    };
    // The two imports are called one by one, not through ExpectBothImportsAgree, because both
    // append to the same list and it has to be copied and cleared in between.
    ImportWith(bytes, watch, false);
    const QStringList direct2 = seen;
    seen.clear();
    ImportWith(bytes, watch, true);
    EXPECT_EQ(direct2, seen);
    // The fixed list rules out that both paths show the same wrong values. The empty S of the last
    // record appears as an empty text.
    EXPECT_EQ(seen, (QStringList{"1", "a", "2", "b c", "3", ""}));
}

TEST(DataSetTextDirectPath, MemoryTableRoundTrip)
{
    TPinnedFormatSettings pin(QLocale(QLocale::English, QLocale::UnitedStates));
    // Source and targets come from one definition, so a difference in the exported bytes cannot
    // come from the columns.
    const auto makeTable = [] {
        auto table = std::make_unique<TMemTableVo>();
        table->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
        table->FieldDefs()->Add(QStringLiteral("Code"), ftLargeint);
        table->FieldDefs()->Add(QStringLiteral("Price"), ftFloat);
        table->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 40);
        table->FieldDefs()->Add(QStringLiteral("Day"), ftDate);
        table->FieldDefs()->Add(QStringLiteral("Flag"), ftBoolean);
        table->CreateDataSet();
        return table;
    };
    auto source = makeTable();
    std::mt19937 random(5);
    for (int i = 0; i < 500; ++i) {
        // Code goes well beyond 32 bits, Price has two decimals and Day no time part, so the
        // values survive being written as text.
        QList<Variant> values{Variant(i),
                              Variant(static_cast<long long>(random()) * 1000),
                              Variant(double(random() % 100000) / 100.0),
                              Variant(SampleText(random).left(40)),
                              Variant::FromDateTime(double(40000 + random() % 5000)),
                              Variant(bool(random() % 2))};
        // One Null per row, at index 1 to 5, so ID is never Null.
        values[1 + int(random() % 5)] = Variant::Null();
        source->AppendRecord(values);
    }
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(source.get());
    // Export is called directly here, without the rewinding of ExportWith, so the cursor is put
    // back before each run.
    source->First();
    const QByteArray direct = Export(exporter);
    ForceGeneralPath(exporter);
    source->First();
    ASSERT_EQ(direct, Export(exporter));

    QList<QByteArray> imported;
    // The order fixes the indexes below: imported[0] is the direct path and imported[1] the
    // general one.
    for (const bool general : {false, true}) {
        auto target = makeTable();
        TDataSetTextImporterVo importer;
        importer.SetDataSet(target.get());
        if (general)
            ForceGeneralPath(importer);
        Import(importer, direct);
        // A new exporter with default settings, so the tables are compared by the text they
        // produce. An empty Name that was read back as Null makes no difference, since both are
        // written as nothing.
        TDataSetTextExporterVo again;
        again.SetDataSet(target.get());
        target->First();
        imported << Export(again);
    }
    EXPECT_EQ(imported[0], direct);
    EXPECT_EQ(imported[1], direct);
}

} // namespace
} // namespace vorlane::test
