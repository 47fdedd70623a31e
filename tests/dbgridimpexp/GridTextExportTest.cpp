// The export walk and the text, UTF-16 and CSV writers: exact bytes for small grids, the
// selection kinds, footer sums over the exported rows only, and the safe file save.
#include "GridExportTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

namespace vorlane::test {
namespace {

using GridTextExport = GridExportFixture;

// A line break stands between rows and not after the last one. The UTF-16 text has no mark unless
// one is asked for.
TEST_F(GridTextExport, ExportAllWritesExactBytesPerFormat)
{
    EXPECT_EQ(Export<TDBGridVoExportAsText>(), QByteArray("T1\tT2\r\na\tb\r\nc\td"));
    EXPECT_EQ(Export<TDBGridVoExportAsUnicodeText>(), Utf16Le(QStringLiteral("T1\tT2\r\na\tb\r\nc\td")));
    EXPECT_EQ(Export<TDBGridVoExportAsCSV>(), QByteArray("\"T1\";\"T2\"\r\n\"a\";\"b\"\r\n\"c\";\"d\""));
    // Without titles only the records are written.
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
    EXPECT_EQ(Export<TDBGridVoExportAsText>(), QByteArray("a\tb\r\nc\td"));
}

TEST_F(GridTextExport, CsvQuotingAndSeparators)
{
    Build({{"a\"b", "x\r\ny", 1}});
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
    // A zero character switches a feature off. Without a separator the cells simply meet, so the
    // two quotes in the middle of the second case are one closing and one opening. Without a quote
    // character nothing is doubled. In the last case the quote character is the apostrophe, so the
    // double quote in a"b stays single.
    struct Case
    {
        char16_t Separator, Quote;
        const char* Expected;
    } cases[] = {
        {u';', u'"', "\"a\"\"b\";\"x\r\ny\""},
        {0, u'"', "\"a\"\"b\"\"x\r\ny\""},
        {u';', 0, "a\"b;x\r\ny"},
        {u',', u'\'', "'a\"b','x\r\ny'"},
    };
    for (const Case& c : cases) {
        // The exporter is made anew for each case, so no setting carries over to the next.
        const QByteArray bytes = Export<TDBGridVoExportAsCSV>(true, [&](TDBGridVoExportAsCSV& e) {
            e.SetSeparator(QChar(c.Separator));
            e.SetQuoteChar(QChar(c.Quote));
        });
        EXPECT_EQ(bytes, QByteArray(c.Expected)) << c.Expected;
    }
}

// The letter é shows the encoding: C3 A9 in UTF-8, the default, and the single byte E9 in the ANSI
// encoding. The mark EF BB BF comes only on request.
TEST_F(GridTextExport, EncodingAndByteOrderMark)
{
    Build({{QStringLiteral("é"), "b", 1}});
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
    EXPECT_EQ(Export<TDBGridVoExportAsText>(), QByteArray("\xC3\xA9\tb"));
    EXPECT_EQ(Export<TDBGridVoExportAsText>(true, [](auto& e) { e.SetWriteBOM(true); }),
              QByteArray("\xEF\xBB\xBF\xC3\xA9\tb"));
    EXPECT_EQ(Export<TDBGridVoExportAsText>(true, [](auto& e) { e.SetEncoding(eieANSIVo); }), QByteArray("\xE9\tb"));
}

TEST_F(GridTextExport, SingleCellWithoutSelection)
{
    // Nothing selected: the current cell only, no titles even with dgTitles.
    Table->Next();
    // The cursor is on the second record and index 1 is column B, so the one cell is "d".
    Grid->SetSelectedIndex(1);
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false), QByteArray("d"));
    // The cursor is still on the record that was current before the export.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("A"))->AsString(), QStringLiteral("c"));
    // An empty dataset: nothing at all, only the mark when one is asked for.
    Build({});
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false), QByteArray());
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false, [](auto& e) { e.SetWriteBOM(true); }), QByteArray("\xEF\xBB\xBF"));
}

// Each kind goes through a scripted source, so only the walk over rows and columns is tested here,
// not the grid's own selection.
TEST_F(GridTextExport, SelectionKindsChooseRowsAndColumns)
{
    Build({{"a", "b", 1}, {"c", "d", 2}, {"e", "f", 3}, {"g", "h", 4}});
    Column(2)->SetVisible(true);
    // marks[i] is the bookmark of the record at position i. The loop ends past the last record, so
    // First puts the cursor on "a", which the last check expects to find again.
    QList<TBookmark> marks;
    for (Table->First(); !Table->Eof(); Table->Next())
        marks.append(Table->GetBookmark());
    Table->First();

    auto rows = std::make_unique<TScriptedSourceVo>();
    rows->Kind = gstRecordBookmarks;
    // The rows come out in the order of this list, so "g" precedes "a" although it is last in the
    // table.
    rows->Rows = {marks[3], marks[0]};
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false, {}, std::move(rows)),
              QByteArray("T1\tT2\tT3\r\ng\th\t4\r\na\tb\t1"));

    auto rect = std::make_unique<TScriptedSourceVo>();
    rect->Kind = gstRectangle;
    // The rectangle includes both ends: records c and e, columns 1 and 2.
    rect->Top = marks[1];
    rect->Bottom = marks[2];
    rect->Left = 1;
    rect->Right = 2;
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false, {}, std::move(rect)), QByteArray("T2\tT3\r\nd\t2\r\nf\t3"));

    auto cols = std::make_unique<TScriptedSourceVo>();
    cols->Kind = gstColumns;
    // Here too the list gives the order, so T3 stands before T1, and all four records are written.
    cols->Columns = {Column(2), Column(0)};
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false, {}, std::move(cols)),
              QByteArray("T3\tT1\r\n1\ta\r\n2\tc\r\n3\te\r\n4\tg"));
    // The cursor comes back.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("A"))->AsString(), QStringLiteral("a"));
}

TEST_F(GridTextExport, FooterSumsCoverTheExportedRowsOnly)
{
    // Each number fills its own decimal place, so a total shows which rows went into it: 20 + 300
    // = 320 for the two selected, 4321 if all four were counted.
    Build({{"a", "b", 1}, {"c", "d", 20}, {"e", "f", 300}, {"g", "h", 4000}});
    Column(2)->SetVisible(true);
    Grid->SetOptions(Grid->Options() - TDBGridOptions{dgTitles});
    QList<TBookmark> marks;
    for (Table->First(); !Table->Eof(); Table->Next())
        marks.append(Table->GetBookmark());
    auto src = std::make_unique<TScriptedSourceVo>();
    src->Kind = gstRectangle;
    src->Top = marks[1];
    src->Bottom = marks[2];
    src->Left = 0;
    src->Right = 2;
    src->FooterRows = 2;
    TDBGridVoExportFooterVo sum, avg, count, formatted;
    // Sum and count are worked out by the exporter during the walk, while the average is expected
    // as the source's fixed text "grid".
    sum.ValueType = fvtSum;
    avg.ValueType = fvtAvg;
    count.ValueType = fvtCount;
    formatted.ValueType = fvtSum;
    formatted.DisplayFormat = QStringLiteral("0.00");
    // Footer row 0 becomes "2", an empty cell and "320"; row 1 an empty cell, "grid" and "320.00".
    // Cells without an entry stay empty but keep their tab.
    src->Footers[{Column(2), 0}] = sum;
    src->Footers[{Column(0), 0}] = count;
    src->Footers[{Column(1), 1}] = avg;
    src->Footers[{Column(2), 1}] = formatted;
    EXPECT_EQ(Export<TDBGridVoExportAsText>(false, {}, std::move(src)),
              QByteArray("c\td\t20\r\ne\tf\t300\r\n2\t\t320\r\n\tgrid\t320.00"));
}

TEST_F(GridTextExport, CellParamsEventChangesTheExportedText)
{
    // The grid's event changes only the background, which CSV cannot carry, so it must leave no
    // trace in the output.
    Grid->OnGetCellParams = [](TCustomDBGridVo*, TColumnVo*, QFont&, TColor&, TColor& Background, TGridDrawState) {
        Background = clRed;
    };
    // The text is changed for the cells of column A alone; its title T1 stays as it is.
    Column(0)->OnGetCellParams = [](TAxisBarVo*, bool, TColCellParamsVo& Params) { Params.Text += QLatin1Char('!'); };
    EXPECT_EQ(Export<TDBGridVoExportAsCSV>(), QByteArray("\"T1\";\"T2\"\r\n\"a!\";\"b\"\r\n\"c!\";\"d\""));
}

TEST_F(GridTextExport, FileExportKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    // This first export leaves a complete file, which the failing one below must not touch.
    ExportGridToFile(ExportClass<TDBGridVoExportAsText>(), Grid.get(), name, true);
    EXPECT_EQ(ReadFileBytes(name), QByteArray("T1\tT2\r\na\tb\r\nc\td"));

    // The event throws at the first cell of B, when the export is already under way. The second
    // export is CSV, so even a partly replaced file would differ from the old text.
    Column(1)->OnGetCellParams = [](TAxisBarVo*, bool, TColCellParamsVo&) { throw Exception(QStringLiteral("boom")); };
    EXPECT_EQ(ErrorMessageOf([&] { ExportGridToFile(ExportClass<TDBGridVoExportAsCSV>(), Grid.get(), name, true); }),
              QStringLiteral("boom"));
    EXPECT_EQ(ReadFileBytes(name), QByteArray("T1\tT2\r\na\tb\r\nc\td"));
    // The cursor also returns to its record when the export ends with an exception.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("A"))->AsString(), QStringLiteral("a"));
}

} // namespace
} // namespace vorlane::test

namespace vorlane::test {
namespace {

// Runs the same walk on a real selection object through its adapter, instead of the scripted
// source.
TEST_F(GridTextExport, ExportsTheRecordsAndColumnsOfASelectionObject)
{
    Build({{"a", "b", 1}, {"c", "d", 2}, {"e", "f", 3}});
    // The selection is made without a grid, so its row list has to be given the data set by hand.
    TDBGridVoSelection selection(nullptr);
    selection.Rows()->SetDataSet(Table.get());
    // Selecting acts on the current record, so the cursor is moved before each call. The last
    // record is marked before the first, yet the export gives them in table order.
    Table->Last();
    selection.Rows()->SetCurrentRowSelected(true);
    Table->First();
    selection.Rows()->SetCurrentRowSelected(true);
    ASSERT_EQ(selection.SelectionType(), gstRecordBookmarks);
    EXPECT_EQ(
        Export<TDBGridVoExportAsText>(false, {}, std::make_unique<TDBGridVoSelectionSourceVo>(Grid.get(), &selection)),
        QByteArray("T1\tT2\r\na\tb\r\ne\tf"));
    // Choosing a column turns the selection into one of columns, although two rows were marked
    // before: all three records are exported, with B alone.
    selection.Columns()->Select(Column(1), false);
    ASSERT_EQ(selection.SelectionType(), gstColumns);
    EXPECT_EQ(
        Export<TDBGridVoExportAsText>(false, {}, std::make_unique<TDBGridVoSelectionSourceVo>(Grid.get(), &selection)),
        QByteArray("T2\r\nb\r\nd\r\nf"));
}

} // namespace
} // namespace vorlane::test
