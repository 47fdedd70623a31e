/*
 * Case 7: text export and import of every record, beside the floor — the same delimited text
 * written and read with a plain QFile + QTextStream (values formatted, quoted when they hold a
 * blank, a quote or the delimiter, and parsed back into raw records).
 * Both imports read the file our exporter wrote, so they parse the same bytes; both exports
 * write UTF-8 with ';' between values and CR LF after each line.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"

namespace vorlane::bench {

namespace {

// Registers four timed cases that write a table as delimited text and read it back, each direction
// once through the library's exporter or importer and once through hand-written Qt code. The files
// live in one temporary folder shared by the cases. Both import cases read the file that
// ExportOurs writes and create it first when it is absent, so they do not depend on an export case
// having run. The hand-written reader splits a line into views, then converts these into a record
// before the next line is read.
constexpr QChar Delimiter = u';';
constexpr QChar Quote = u'"';

// The folder is created on the first call and, being a local static, is kept until the program
// ends, when QTemporaryDir deletes it with its files. The cases can therefore find each other's
// output during the whole run.
QTemporaryDir& WorkDir()
{
    static QTemporaryDir Dir;
    return Dir;
}

QString OursFile()
{
    return WorkDir().filePath(QStringLiteral("ours.csv"));
}

QString FloorFile()
{
    return WorkDir().filePath(QStringLiteral("floor.csv"));
}

void ExportOurs(TMemTableVo& Table, const QString& FileName)
{
    TDataSetTextExporterVo Exporter;
    Exporter.SetDataSet(&Table);
    Exporter.SetEncoding(eieUTF8Vo);
    Exporter.SetValueDelimiter(Delimiter);
    // The table is shared between cases, so its cursor is put on the first record before the
    // export starts.
    Table.First();
    Exporter.ExportToFile(FileName);
}

// ---- The floor ---------------------------------------------------------------------------------------

void WriteQuoted(QTextStream& Out, const QString& Value)
{
    // Quotes are written only when one of these three characters occurs. The value 5" hose has a
    // blank and a quote: the quote is doubled and the whole is wrapped, giving "5"" hose", which
    // SplitLine turns back into 5" hose.
    const bool NeedsQuotes = Value.contains(u' ') || Value.contains(Quote) || Value.contains(Delimiter);
    if (!NeedsQuotes) {
        Out << Value;
        return;
    }
    QString Doubled = Value;
    Doubled.replace(Quote, QStringLiteral("\"\""));
    Out << Quote << Doubled << Quote;
}

void ExportFloor(const QString& FileName)
{
    QFile File(FileName);
    // Truncate empties the file first, so a repeated run does not leave the tail of an earlier one
    // behind.
    File.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream Out(&File);
    Out.setEncoding(QStringConverter::Utf8);
    for (int Column = 0; Column < bcColumnCount; ++Column)
        Out << (Column ? QString(Delimiter) : QString()) << ColumnNames[Column];
    Out << "\r\n";
    for (const TBenchRecord& R : Records()) {
        // A null value writes nothing, but its delimiter still follows, so the columns keep their
        // positions. Two adjacent delimiters are what ImportFloor later reads as null. The Id is
        // written without a null test.
        Out << R.Id << Delimiter;
        if (!R.IsNull(bcCode))
            Out << R.Code;
        Out << Delimiter;
        // Up to 15 significant digits without padding zeros: 12.5 is written as 12.5.
        if (!R.IsNull(bcPrice))
            Out << QString::number(R.Price, 'g', 15);
        Out << Delimiter;
        if (!R.IsNull(bcName))
            WriteQuoted(Out, R.Name);
        Out << Delimiter;
        if (!R.IsNull(bcDay))
            Out << R.Date().toString(QStringLiteral("yyyy-MM-dd"));
        Out << Delimiter;
        if (!R.IsNull(bcFlag))
            Out << (R.Flag ? "True" : "False");
        Out << "\r\n";
    }
}

//! Splits Line at the delimiters outside quotes, undoubling quotes.
void SplitLine(const QString& Line, QList<QStringView>& Parts, QString& Unquoted)
{
    // Views of the previous line go first, because the buffer they may point into is rewritten
    // below.
    Parts.clear();
    // Views into Unquoted stay valid only while it does not grow past its capacity.
    Unquoted.resize(0);
    // The unquoted text of a line cannot be longer than the line itself, so this one reservation
    // covers all appends made for it.
    Unquoted.reserve(Line.size());
    qsizetype Start = 0;
    const qsizetype Size = Line.size();
    // The loop runs one step past the last character, since no delimiter follows the last value.
    // For 7;;x the parts are 7 at i = 1, an empty one at i = 2, and x at i = 4, the end of the
    // line.
    for (qsizetype i = 0; i <= Size; ++i) {
        // A quote opens a quoted value only as its first character; further inside an unquoted
        // value it is plain text.
        if (i < Size && Line[i] == Quote && i == Start) {
            // A quoted value: copied into Unquoted, Parts points there (reserved: no reallocation).
            const qsizetype From = Unquoted.size();
            for (++i; i < Size; ++i) {
                if (Line[i] == Quote) {
                    if (i + 1 < Size && Line[i + 1] == Quote) {
                        Unquoted.append(Quote);
                        ++i;
                        continue;
                    }
                    break;
                }
                Unquoted.append(Line[i]);
            }
            Parts.append(QStringView(Unquoted).mid(From));
            // The closing quote is at i and the delimiter at i + 1, so the next value starts at i
            // + 2. The increment here and the one of the loop step over both. In "a b";7 the quote
            // closes at 4 and scanning goes on at 6. When the quoted value is the last one, i
            // passes Size and the loop ends without adding an empty part.
            Start = i + 2;
            ++i;
            continue;
        }
        if (i == Size || Line[i] == Delimiter) {
            if (i >= Start)
                Parts.append(QStringView(Line).mid(Start, i - Start));
            Start = i + 1;
        }
    }
}

std::vector<TBenchRecord> ImportFloor(const QString& FileName)
{
    std::vector<TBenchRecord> Rows;
    QFile File(FileName);
    File.open(QIODevice::ReadOnly);
    QTextStream In(&File);
    In.setEncoding(QStringConverter::Utf8);
    // These three are reused for all lines to save allocations. The views in Parts point into Line
    // or Unquoted and hold only until the next line is read, so each value must be converted or
    // copied within the same pass.
    QString Line;
    QList<QStringView> Parts;
    QString Unquoted;
    In.readLineInto(&Line); // the title line
    while (In.readLineInto(&Line)) {
        SplitLine(Line, Parts, Unquoted);
        // A line with too few values is dropped, which keeps the indexing of Parts below within
        // bounds.
        if (Parts.size() < bcColumnCount)
            continue;
        TBenchRecord R;
        // Tests and records in one step: an empty text sets the column's bit in Nulls (column 2
        // sets the value 4) and returns true, so the caller leaves the field alone. The mask is
        // cast to eight bits, which limits the column numbers to 0..7.
        auto Null = [&](TBenchColumn Column) {
            if (!Parts[Column].isEmpty())
                return false;
            R.Nulls |= std::uint8_t(1u << Column);
            return true;
        };
        R.Id = Parts[bcId].toInt();
        if (!Null(bcCode))
            R.Code = Parts[bcCode].toLongLong();
        if (!Null(bcPrice))
            R.Price = Parts[bcPrice].toDouble();
        if (!Null(bcName))
            R.Name = Parts[bcName].toString();
        // Days are counted from 30 December 1899, so 1900-01-01 becomes 2.
        if (!Null(bcDay))
            R.Day = int(QDate(1899, 12, 30).daysTo(QDate::fromString(Parts[bcDay].toString(), Qt::ISODate)));
        if (!Null(bcFlag))
            R.Flag = Parts[bcFlag] == QLatin1String("True");
        Rows.push_back(std::move(R));
    }
    return Rows;
}

} // namespace

void RegisterTextCases()
{
    AddTimed(
        "C7_TextExport/ours",
        [](benchmark::State& State) {
            TMemTableVo& Table = SharedMemTable();
            // Only the export is inside the timed lambda; the file size is read afterwards and
            // reported in millions of bytes.
            const double S = Seconds([&] { ExportOurs(Table, OursFile()); });
            State.counters["MB"] = double(QFile(OursFile()).size()) / 1e6;
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C7_TextExport/floor",
        [](benchmark::State& State) {
            const double S = Seconds([] { ExportFloor(FloorFile()); });
            State.counters["MB"] = double(QFile(FloorFile()).size()) / 1e6;
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C7_TextImport/ours",
        [](benchmark::State& State) {
            // Lets this case run alone. The file is written before the timing starts, so its cost
            // is not part of the result.
            if (!QFile::exists(OursFile()))
                ExportOurs(SharedMemTable(), OursFile());
            // A new table for each call, built outside the timing, so rows from an earlier import
            // do not add to the count.
            auto Table = MakeMemTable();
            Table->CreateDataSet();
            TDataSetTextImporterVo Importer;
            Importer.SetDataSet(Table.get());
            Importer.SetEncoding(eieUTF8Vo);
            Importer.SetValueDelimiter(Delimiter);
            const double S = Seconds([&] { Importer.ImportFromFile(OursFile()); });
            State.counters["rows"] = Table->RecordCount();
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C7_TextImport/floor",
        [](benchmark::State& State) {
            if (!QFile::exists(OursFile()))
                ExportOurs(SharedMemTable(), OursFile());
            // Declared outside the timed lambda, so freeing the imported rows is not measured.
            std::vector<TBenchRecord> Rows;
            const double S = Seconds([&] { Rows = ImportFloor(OursFile()); });
            State.counters["rows"] = double(Rows.size());
            return S;
        },
        HeavyIterations());
}

} // namespace vorlane::bench
