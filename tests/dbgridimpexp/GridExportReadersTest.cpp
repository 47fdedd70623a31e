// The exported CSV, HTML and RTF files read back by independent readers (the office suite in
// headless mode and Python's csv module) give the grid's cell texts. One test, so the readers
// start once; it skips itself where they are not installed.
#include "GridExportTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vorlane::test {
namespace {

using GridExportReaders = GridExportFixture;

// A timeout, a program that will not start and a non-zero exit code each record a test failure
// here, but the function still returns whatever was printed. The caller therefore goes on and may
// report a second mismatch caused by the first.
QByteArray RunProgram(const QString& Program, const QStringList& Args)
{
    QProcess process;
    process.start(Program, Args);
    // The wait also ends with false when the program did not start, and the exit code is read only
    // after a finished run. The limit of 180000 ms is three minutes.
    if (!process.waitForFinished(180000) || process.exitCode() != 0)
        ADD_FAILURE() << Program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

//! The lines of a text file the office suite wrote, without its byte-order mark and empty lines.
QStringList TextLines(const QString& FileName)
{
    QString text = QString::fromUtf8(ReadFileBytes(FileName));
    // A mark left in the text would stick to the first line, and "T1" would then compare unequal.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // The carriage returns go first: a blank line that came as "\r" is only then empty and caught
    // by the removal below.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Blank lines are dropped wherever they stand, so an exported cell with empty text would leave
    // no trace. The test uses no empty texts for that reason to matter.
    lines.removeAll(QString());
    return lines;
}

// The cells of all rows come back as one flat list, so a comparison checks texts and order but not
// where a row ends. JSON carries quotes and non-ASCII letters through standard output as plain
// ASCII escapes.
QStringList CsvCells(const QString& Python, const QString& FileName, const QString& Delimiter)
{
    // With "-c" Python puts the remaining arguments after argv[0], so the file is argv[1] and the
    // delimiter argv[2]. An empty newline argument leaves line ends to the csv module, and
    // "utf-8-sig" drops a mark if there is one.
    const QByteArray json = RunProgram(
        Python, {QStringLiteral("-c"),
                 QStringLiteral("import csv,sys,json\n"
                                "rows=csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig'),"
                                "delimiter=sys.argv[2])\n"
                                "print(json.dumps([c for r in rows for c in r]))"),
                 FileName, Delimiter});
    QStringList cells;
    // Output that is not a JSON array gives no iterations and an empty list, which fails the
    // caller's comparison.
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array())
        cells.append(v.toString());
    return cells;
}

// One expected list serves four readings: HTML and RTF turned into text by the office suite, the
// CSV file read by Python directly, and the same CSV after the suite has read and rewritten it.
TEST_F(GridExportReaders, OfficeSuiteAndPythonReadTheSameCells)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (soffice.isEmpty() || python.isEmpty())
        GTEST_SKIP() << "soffice or python3 is not installed";
    // The texts hold what each format has to escape: quote and semicolon for CSV, markup
    // characters for HTML, backslash, braces and a non-ASCII letter for RTF. The numbers are
    // missing from the expected list because Build hides the third column.
    Build({{"a\"b", "x;y<&>", 1}, {QStringLiteral("\u00e9\\{}"), "two", 2}});
    const QStringList expected{QStringLiteral("T1"),     QStringLiteral("T2"),         QStringLiteral("a\"b"),
                               QStringLiteral("x;y<&>"), QStringLiteral("\u00e9\\{}"), QStringLiteral("two")};
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ExportGridToFile(ExportClass<TDBGridVoExportAsCSV>(), Grid.get(), path("grid.csv"), true);
    ExportGridToFile(ExportClass<TDBGridVoExportAsHTML>(), Grid.get(), path("h.html"), true);
    ExportGridToFile(ExportClass<TDBGridVoExportAsRTF>(), Grid.get(), path("r.rtf"), true);

    // A profile of its own inside the temporary folder keeps the run apart from the user's
    // settings and from an office instance already running.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + path("profile");
    // The output takes the base name of its input, so h.html and r.rtf become out/h.txt and
    // out/r.txt without colliding.
    RunProgram(soffice,
               {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                QStringLiteral("--outdir"), path("out"), path("h.html"), path("r.rtf")});
    // The input filter begins with 59, the character code of the semicolon the exporter writes,
    // and the output filter with 44, the comma. The second CsvCells call below therefore splits at
    // commas. The separate output folder keeps the source grid.csv from being overwritten.
    RunProgram(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59,34,76"),
                         QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                         QStringLiteral("--outdir"), path("out"), path("grid.csv")});

    // These are non-fatal checks, so a broken format does not hide the results of the other three.
    EXPECT_EQ(TextLines(path("out/h.txt")), expected);
    EXPECT_EQ(TextLines(path("out/r.txt")), expected);
    EXPECT_EQ(CsvCells(python, path("grid.csv"), QStringLiteral(";")), expected);
    EXPECT_EQ(CsvCells(python, path("out/grid.csv"), QStringLiteral(",")), expected);
}

} // namespace
} // namespace vorlane::test
