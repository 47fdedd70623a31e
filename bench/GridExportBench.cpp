/*
 * Cases 60–64: exporting every record of a data grid (six columns) to text, CSV, HTML and RTF,
 * and importing tab-separated text through a grid, each beside its floor. The export floor
 * walks the same records and writes the same cell texts (tab between cells, CR LF between rows)
 * through a QFile and a buffered UTF-8 encoder; the import floor is the dataset text importer
 * reading the same file into a memory table.
 */
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "BenchData.h"
#include "BenchRegistry.h"
#include "dbgrid/DBGridVo.h"
#include "dbgridimpexp/DBGridVoImpExp.h"
#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"

namespace vorlane::bench {

namespace {

// Created on the first call and shared by the cases below, so a file such as import.txt survives
// from one iteration to the next. The directory and its contents go when the static is destroyed
// at program exit.
QTemporaryDir& WorkDir()
{
    static QTemporaryDir Dir;
    return Dir;
}

QString FilePath(const char* Name)
{
    return WorkDir().filePath(QString::fromLatin1(Name));
}

//! A grid over the shared memory table, made on first use.
struct TGridSide
{
    TGridSide()
    {
        Source.SetDataSet(&SharedMemTable());
        Grid.SetDataSource(&Source);
    }
    // Declared before Grid, so it is destroyed after it: the grid never outlives the data source
    // it is linked to.
    TDataSource Source;
    TDBGridVo Grid;
};

TGridSide& SharedGrid()
{
    static TGridSide Side;
    return Side;
}

// Leaves the shared table's cursor at Eof. The file is closed on return, so the caller can then
// read its full size.
void ExportFloor(const QString& FileName)
{
    TMemTableVo& Table = SharedMemTable();
    QFile File(FileName);
    File.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QStringEncoder Encoder(QStringEncoder::Utf8);
    QString Buffer;
    Buffer.reserve(1 << 16);
    // encode() gives a lazy result that still refers to Buffer. The conversion happens inside
    // write(), so Buffer may be cleared only afterwards.
    const auto Flush = [&] {
        File.write(Encoder.encode(Buffer));
        Buffer.clear();
    };
    for (int Column = 0; Column < bcColumnCount; ++Column)
        Buffer += (Column ? QStringLiteral("\t") : QString()) + QString::fromLatin1(ColumnNames[Column]);
    // The shared grid is linked to this same table. With controls enabled, each Next() would also
    // notify the grid and add its work to the floor's time.
    Table.DisableControls();
    for (Table.First(); !Table.Eof(); Table.Next()) {
        // The line break goes before each record, after the heading line, so the file has no
        // trailing break. An empty table gives the headings alone.
        Buffer += QLatin1String("\r\n");
        for (int Column = 0; Column < Table.FieldCount(); ++Column) {
            if (Column)
                Buffer += QLatin1Char('\t');
            Buffer += Table.Fields()->Fields(Column)->DisplayText();
        }
        // Checked after whole records and counted in UTF-16 units, not bytes. A table whose text
        // stays at or below 60000 is written by the final Flush alone.
        if (Buffer.size() > 60000)
            Flush();
    }
    Table.EnableControls();
    Flush();
}

// T selects the export class for "ours" only. The floor ignores it and rewrites the same
// floor.txt, whichever format it stands beside.
template <typename T>
void AddExportCase(const std::string& Name, const char* FileName)
{
    AddTimed(
        Name + "/ours",
        [FileName](benchmark::State& State) {
            TGridSide& Side = SharedGrid();
            const double S = Seconds([&] { ExportGridToFile(ExportClass<T>(), &Side.Grid, FilePath(FileName), true); });
            // Read after the timing, in decimal megabytes: 2,500,000 bytes are reported as 2.5.
            State.counters["MB"] = double(QFile(FilePath(FileName)).size()) / 1e6;
            return S;
        },
        HeavyIterations());
    AddTimed(
        Name + "/floor",
        [](benchmark::State& State) {
            const double S = Seconds([] { ExportFloor(FilePath("floor.txt")); });
            State.counters["MB"] = double(QFile(FilePath("floor.txt")).size()) / 1e6;
            return S;
        },
        HeavyIterations());
}

// Both import cases call this before their timed part, so whichever runs first writes the file
// untimed and later calls reuse it.
QString ImportSource()
{
    const QString Name = FilePath("import.txt");
    if (!QFile::exists(Name)) {
        TGridSide& Side = SharedGrid();
        // Titles are off so that the file starts with a record, not column names. They must come
        // back on because the export cases use the same grid.
        Side.Grid.SetOptions(Side.Grid.Options() - TDBGridOptions{dgTitles});
        ExportGridToFile(ExportClass<TDBGridVoExportAsText>(), &Side.Grid, Name, true);
        Side.Grid.SetOptions(Side.Grid.Options() + TDBGridOptions{dgTitles});
    }
    return Name;
}

} // namespace

void RegisterGridExportCases()
{
    AddExportCase<TDBGridVoExportAsText>("C60_GridExportText", "grid.txt");
    AddExportCase<TDBGridVoExportAsCSV>("C61_GridExportCSV", "grid.csv");
    AddExportCase<TDBGridVoExportAsHTML>("C62_GridExportHTML", "grid.html");
    AddExportCase<TDBGridVoExportAsRTF>("C63_GridExportRTF", "grid.rtf");

    AddTimed(
        "C64_GridImport/ours",
        [](benchmark::State& State) {
            const QString Name = ImportSource();
            // A new empty table per iteration, so RecordCount() afterwards counts this import's
            // rows alone.
            auto Table = MakeMemTable();
            Table->CreateDataSet();
            TDataSource Source;
            Source.SetDataSet(Table.get());
            TDBGridVo Grid;
            Grid.SetDataSource(&Source);
            const double S = Seconds(
                [&] { ImportGridFromFile(ImportClass<TDBGridVoImportAsText>(), &Grid, Name, false); });
            State.counters["rows"] = Table->RecordCount();
            return S;
        },
        HeavyIterations());

    AddTimed(
        "C64_GridImport/floor",
        [](benchmark::State& State) {
            const QString Name = ImportSource();
            auto Table = MakeMemTable();
            Table->CreateDataSet();
            TDataSetTextImporterVo Importer;
            Importer.SetDataSet(Table.get());
            // Encoding and delimiter must match import.txt and be set before the import starts.
            Importer.SetEncoding(eieUTF8Vo);
            Importer.SetValueDelimiter(QLatin1Char('\t'));
            const double S = Seconds([&] { Importer.ImportFromFile(Name); });
            State.counters["rows"] = Table->RecordCount();
            return S;
        },
        HeavyIterations());
}

} // namespace vorlane::bench
