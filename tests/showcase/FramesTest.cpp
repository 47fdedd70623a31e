// The frames at work on the demo data: the main grid's formats and lookup, master and detail,
// saving and loading, restructuring an open table, the huge-data table and the text export
// read back by the import.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "DemoDataNames.h"
#include "FrameDataSetTextExporter.h"
#include "FrameDataSetTextImporter.h"
#include "FrameLiveRestructure.h"
#include "FrameMainGrid.h"
#include "FrameMasterDetail.h"
#include "FrameMemTableSaveLoad.h"
#include "FrameWorkingWithHugeData.h"
#include "Unit1.h"
#include "dbgrid/DBGridVo.h"
#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"

using namespace vorlane;
using namespace vorlane::demo;

namespace {

//! Every row of Table as one text per record (display texts joined by '|').
QStringList Rows(TMemTableVo* Table)
{
    QStringList rows;
    // The walk moves the table's own cursor, so a caller loses the record it stood on.
    for (Table->First(); !Table->Eof(); Table->Next()) {
        QStringList values;
        for (int i = 0; i < Table->FieldCount(); ++i)
            values << Table->Fields()->Fields(i)->AsString();
        rows << values.join('|');
    }
    // Going back to the first record lets callers read fields afterwards; past the last row there
    // would be no current record.
    Table->First();
    return rows;
}

// Each test gets a new form and an empty temporary folder. Tests choose a frame by moving the
// form's catalogue to a row and then asking Form.Frame() for the one shown, so the move has to
// come first.
class Frames : public ::testing::Test
{
protected:
    TForm1 Form;
    QTemporaryDir Dir;
};

} // namespace

TEST_F(Frames, MainGridShowsFormattedPartsWithTheVendorLookedUp)
{
    auto* frame = qobject_cast<TfrMainGrid*>(Form.frMainGrid());
    ASSERT_NE(frame, nullptr);
    TMemTableVo* parts = frame->mtQuery1();
    ASSERT_TRUE(parts->Active());
    EXPECT_EQ(parts->RecordCount(), 180);
    // The patterns test the display text of the current record. For PCost "1,234.5000" matches,
    // while "1234.5000" fails for want of the thousands separator.
    const struct
    {
        const char* Field;
        const char* Pattern;
    } cases[] = {{"VNo", "^VN \\d{4}$"}, {"PNo", "^PN-\\d{5}$"}, {"PCost", "^\\d{1,3}(,\\d{3})*\\.\\d{4}$"}};
    for (const auto& c : cases)
        EXPECT_TRUE(QRegularExpression(c.Pattern).match(parts->FieldByName(c.Field)->DisplayText()).hasMatch())
            << c.Field << ": " << parts->FieldByName(c.Field)->DisplayText().toStdString();
    // Both fields must give the same vendor name for the current part.
    EXPECT_EQ(parts->FieldByName("VName1")->AsString(), parts->FieldByName("VName")->AsString());
    EXPECT_EQ(frame->DBGridVo1()->Columns()->Items(0)->Title()->Caption(), "Vendor of parts|Vendor Number|1");
}

TEST_F(Frames, MasterDetailShowsTheItemsOfTheCurrentOrder)
{
    Form.MemTableVo1()->SetRecNo(2);
    auto* frame = qobject_cast<TfrMasterDetail*>(Form.Frame());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->mtTable2()->Active());
    // Next() on the master runs after each pass, so three orders are checked and the detail table
    // has to follow every move.
    for (int order = 0; order < 3; ++order, frame->mtTable1()->Next()) {
        const int orderNo = frame->mtTable1()->FieldByName("OrderNo")->AsInteger();
        // Without this check an order with no items would pass, because the inner loop would
        // compare nothing.
        ASSERT_GT(frame->mtTable2()->RecordCount(), 0);
        for (frame->mtTable2()->First(); !frame->mtTable2()->Eof(); frame->mtTable2()->Next())
            EXPECT_EQ(frame->mtTable2()->FieldByName("OrderNo")->AsInteger(), orderNo);
    }
}

TEST_F(Frames, SaveClearLoadGivesBackTheSameRows)
{
    Form.MemTableVo1()->SetRecNo(18);
    auto* frame = qobject_cast<TfrMemTableSaveLoad*>(Form.Frame());
    ASSERT_NE(frame, nullptr);
    const QStringList before = Rows(frame->MemTableVo1());
    // An empty table would equal itself after any load, so there must be rows to lose.
    ASSERT_GT(before.size(), 10);
    const QString file = Dir.filePath("country.dfm");
    frame->SaveToFile(file);
    frame->ClearTable();
    // Proves that the rows are really gone; otherwise a load that did nothing would still pass.
    EXPECT_EQ(frame->MemTableVo1()->RecordCount(), 0);
    frame->LoadFromFile(file);
    EXPECT_EQ(Rows(frame->MemTableVo1()), before);
}

TEST_F(Frames, LiveRestructureAddsFieldsKeepingTheRows)
{
    Form.MemTableVo1()->SetRecNo(19);
    auto* frame = qobject_cast<TfrLiveRestructure*>(Form.Frame());
    ASSERT_NE(frame, nullptr);
    TMemTableVo* table = frame->MemTableVo1();
    // Taken before the fields are added, so these texts hold the old columns alone.
    const QStringList before = Rows(table);
    EXPECT_EQ(frame->AddNewField(), "StringField2");
    EXPECT_EQ(frame->AddNewField(), "StringField3");
    ASSERT_TRUE(table->Active());
    ASSERT_NE(table->FindField("StringField3"), nullptr);
    QStringList kept;
    for (const QString& row : Rows(table))
        kept << row.section('|', 0, -3); // without the two new, empty columns
    EXPECT_EQ(kept, before);
    // Rows() left the table on its first record, so that is the record tested here.
    EXPECT_TRUE(table->FieldByName("StringField2")->IsNull());
}

TEST_F(Frames, HugeDataOpensATableNamedByTheMacroAndSortsIt)
{
    Form.MemTableVo1()->SetRecNo(20);
    auto* frame = qobject_cast<TfrWorkingWithHugeData*>(Form.Frame());
    ASSERT_NE(frame, nullptr);
    EXPECT_GE(frame->OpenTable(QString::fromLatin1(demodata::SmallCitiesTable)), 0);
    TMemTableVo* table = frame->MemTableVo1();
    EXPECT_EQ(table->RecordCount(), demodata::SmallCitiesCount);
    frame->SortByAsciiName();
    const QString first = table->FieldByName("asciiname")->AsString();
    table->Next();
    // Compares the current record with the one after it. Letter case is ignored and equal names
    // pass.
    EXPECT_LE(first.compare(table->FieldByName("asciiname")->AsString(), Qt::CaseInsensitive), 0);
}

TEST_F(Frames, TextExportIsReadBackByTheImport)
{
    Form.MemTableVo1()->SetRecNo(24);
    auto* exporter = qobject_cast<TfrDataSetExporter*>(Form.Frame());
    ASSERT_NE(exporter, nullptr);
    // The exporter pointer stays usable after this move, because the form keeps a frame it has
    // made when another one is shown.
    Form.MemTableVo1()->SetRecNo(25);
    auto* importer = qobject_cast<TfrDataSetImporter*>(Form.Frame());
    ASSERT_NE(importer, nullptr);
    EXPECT_EQ(importer->MemTableVo1()->RecordCount(), 0);
    EXPECT_EQ(exporter->mtFieldsMap()->RecordCount(), 5);

    for (TValueSeparationStyleVo style : {vssDelimiterSeparatedVo, vssFixedPositionAndSizeVo}) {
        // The style's number in the name gives each round a file of its own.
        const QString file = Dir.filePath(QStringLiteral("countries%1.txt").arg(int(style)));
        // Both frames need the same style before the file is written, since the importer is told
        // the layout here.
        exporter->SetSeparationStyle(style);
        importer->SetSeparationStyle(style);
        exporter->ExportToFile(file);
        // Clears the rows of the previous round, so that the comparison sees this import alone.
        importer->MemTableVo1()->EmptyTable();
        importer->ImportFromFile(file);
        EXPECT_EQ(Rows(importer->MemTableVo1()), Rows(exporter->MemTableVo1())) << "style " << int(style);
    }
}
