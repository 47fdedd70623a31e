// The main form: start-up, the catalogue's frames (made once, shared by a header and the entry
// below it, kept when hidden), the bold current row and the language texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFont>

#include "AppLangConsts.h"
#include "Catalogue.h"
#include "FrameDataSetTextExporter.h"
#include "FrameMainGrid.h"
#include "FrameMemTableSaveLoad.h"
#include "ToDoFrame.h"
#include "Unit1.h"
#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"
#include "memtable/RefObjectFieldVo.h"

using namespace vorlane;
using namespace vorlane::demo;

namespace {

class MainForm : public ::testing::Test
{
protected:
    //! Moves the catalogue to Row (1-based), as the user's click does.
    QWidget* Visit(int Row)
    {
        Form.MemTableVo1()->SetRecNo(Row);
        return Form.Frame();
    }
    template <typename F>
    int InstancesOf() const
    {
        return int(Form.Panel1()->findChildren<F*>(QString(), Qt::FindDirectChildrenOnly).size());
    }
    //! Makes catalogue row Row a section header (no frame class, no frame).
    void MakeHeader(int Row)
    {
        TMemTableVo* table = Form.MemTableVo1();
        table->DisableControls();
        table->SetRecNo(Row);
        table->Edit();
        qobject_cast<TRefObjectField*>(table->FieldByName("RefFrameClass"))->SetValue(nullptr);
        qobject_cast<TRefObjectField*>(table->FieldByName("RefFrame"))->SetValue(nullptr);
        table->Post();
        table->SetRecNo(1);
        table->EnableControls();
    }

    TForm1 Form;
};

} // namespace

TEST_F(MainForm, StartsOnTheMainGridStoredInTheFirstRow)
{
    EXPECT_EQ(Form.MemTableVo1()->RecordCount(), CatalogueRowCount);
    EXPECT_EQ(Form.MemTableVo1()->RecNo(), 1);
    ASSERT_NE(qobject_cast<TfrMainGrid*>(Form.Frame()), nullptr);
    EXPECT_EQ(Form.frMainGrid(), Form.Frame());
    EXPECT_EQ(Form.RowFrame(1), Form.Frame());
    EXPECT_EQ(Form.FrameCount(), 1);
    EXPECT_TRUE(Form.CurPan()->isVisibleTo(&Form));
    EXPECT_GT(Form.DBComboBoxVo1()->count(), 0);
    EXPECT_EQ(Form.DBComboBoxVo1()->currentIndex(), 0);
}

TEST_F(MainForm, AHeaderSharesTheFrameOfTheEntryBelowIt)
{
    QWidget* header = Visit(17);
    ASSERT_NE(qobject_cast<TfrMemTableSaveLoad*>(header), nullptr);
    EXPECT_EQ(Visit(18), header);
    EXPECT_EQ(Form.RowFrame(17), header);
    EXPECT_EQ(Form.RowFrame(18), header);
    EXPECT_EQ(InstancesOf<TfrMemTableSaveLoad>(), 1);

    QWidget* exporter = Visit(23);
    ASSERT_NE(qobject_cast<TfrDataSetExporter*>(exporter), nullptr);
    EXPECT_EQ(Visit(24), exporter);
    EXPECT_EQ(InstancesOf<TfrDataSetExporter>(), 1);
}

TEST_F(MainForm, AnEntryVisitedBeforeItsHeaderMakesNoSecondFrame)
{
    QWidget* entry = Visit(18);
    EXPECT_EQ(Visit(17), entry);
    EXPECT_EQ(InstancesOf<TfrMemTableSaveLoad>(), 1);
}

TEST_F(MainForm, FramesAreMadeOnceAndKeptWhileHidden)
{
    QWidget* third = Visit(3);
    QWidget* fifth = Visit(5);
    EXPECT_NE(third, fifth);
    EXPECT_EQ(Visit(3), third);
    EXPECT_EQ(Form.FrameCount(), 3); // the main grid, row 3's and row 5's
    EXPECT_FALSE(fifth->isVisibleTo(&Form));
    EXPECT_EQ(fifth->parentWidget(), Form.Panel1());
    // Without a built frame class an entry shows the plain "To Do" panel.
    EXPECT_NE(qobject_cast<TToDoFrameVo*>(fifth), nullptr);
    EXPECT_EQ(fifth->objectName(), "TfrFishFact");
}

TEST_F(MainForm, AHeaderWithoutAnEntryBelowKeepsTheShownFrame)
{
    // Last row a header; a header followed by another header.
    MakeHeader(25);
    MakeHeader(18);
    for (int header : {25, 17}) {
        QWidget* shown = Visit(2);
        EXPECT_EQ(Visit(header), shown) << "row " << header;
        EXPECT_EQ(Form.RowFrame(header), nullptr);
    }
    EXPECT_EQ(Form.FrameCount(), 2);
}

TEST_F(MainForm, OnlyTheCurrentRowIsBold)
{
    Visit(4);
    TDBGridVo* grid = Form.DBGridVo1();
    const auto original = grid->OnGetCellParams;
    ASSERT_TRUE(original);
    // A paint pass asks for every drawn cell's font while the fields show that cell's record.
    QStringList bold;
    grid->OnGetCellParams = [&](TCustomDBGridVo* Sender, TColumnVo* Column, QFont& Font, TColor& Color,
                                TColor& Background, TGridDrawState State) {
        original(Sender, Column, Font, Color, Background, State);
        if (Font.bold())
            bold << Form.MemTableVo1()->FieldByName("MenuName")->AsString();
    };
    grid->grab();
    grid->OnGetCellParams = original;
    bold.removeDuplicates();
    EXPECT_EQ(bold, QStringList{"   Edit Conrols2"});
}

TEST_F(MainForm, TextsComeFromTheLanguageTexts)
{
    EXPECT_EQ(Form.windowTitle(), "Vorlane Main Complex Demo. Vorlane 9.5 Build 9.5.012");
    const struct
    {
        int Row;
        const char* Text;
    } cases[] = {{1, "   Main Grid"},
                 {4, "   Edit Conrols2"},
                 {17, "MemTableVo"},
                 {21, "PivotGrid"},
                 {23, "DataSet"},
                 {24, "   Export to DataSet Text File"},
                 {25, "   Import from Text File"}};
    TMemTableVo* table = Form.MemTableVo1();
    for (const auto& c : cases) {
        table->SetRecNo(c.Row);
        EXPECT_EQ(table->FieldByName("MenuName")->AsString(), c.Text) << "row " << c.Row;
    }
    // A changed text reaches the catalogue on the next language change, the cursor stays.
    ApplicationTexts()->SetVertMenuMailBox("Post");
    table->SetRecNo(9);
    Form.ApplyLanguageTexts();
    EXPECT_EQ(table->RecNo(), 9);
    table->SetRecNo(15);
    EXPECT_EQ(table->FieldByName("MenuName")->AsString(), "   Post");
    ApplicationTexts()->SetVertMenuMailBox("Mail Box");
}
