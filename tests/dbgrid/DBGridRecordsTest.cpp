// The record side of the data grid: presses, keys and the scroll bar move the dataset; Insert
// and Ctrl+'; position keeping; best fit; moving columns and blocks of columns; and what the
// grid tells accessibility tools.
#include "DBGridTestSupport.h"

#include "platform/core/ExceptionGuard.h"

#include <QAccessible>
#include <QTest>

namespace vorlane::test {
namespace {

using DBGridRecords = DBGridFixture;

// Asks the dataset and not the grid, so a check on it proves that the cursor itself has moved.
QString CurrentName(const TPeopleTable& Data)
{
    return Data.Table->FieldByName(QStringLiteral("Name"))->AsString();
}

// The fixture's three records stand in the order Cid, Ann, Bob, so the third data row is Bob. The
// click has to change both the current record and the selected column.
TEST_F(DBGridRecords, PressesAndKeysMoveTheDataset)
{
    const int top = Grid->TopDataOffset();
    const QPoint third = Grid->CellRect(Grid->GridColOfColumn(Column("City")), top + 2).center();
    QTest::mouseClick(Grid.get(), Qt::LeftButton, {}, third);
    EXPECT_EQ(CurrentName(*Data), QStringLiteral("Bob"));
    EXPECT_EQ(Grid->Row(), top + 2);
    EXPECT_EQ(Grid->SelectedColumn(), Column("City"));
    struct Step
    {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Name;
    } steps[] = {
        {Qt::Key_Up, {}, "Ann"},
        {Qt::Key_Up, {}, "Cid"},
        {Qt::Key_Up, {}, "Cid"},
        {Qt::Key_End, Qt::ControlModifier, "Bob"},
        {Qt::Key_Home, Qt::ControlModifier, "Cid"},
        {Qt::Key_PageDown, {}, "Bob"},
    };
    for (const Step& s : steps) {
        QTest::keyClick(Grid.get(), Qt::Key(s.Key), s.Modifiers);
        EXPECT_EQ(CurrentName(*Data), QString::fromLatin1(s.Name));
        // The grid's row has to keep up after each key, including the one that moves nothing.
        EXPECT_EQ(Grid->Row(), top + Grid->CurrentDataRow());
    }
}

TEST_F(DBGridRecords, VerticalScrollBarFollowsRecordNumbers)
{
    std::int64_t pos = 0, min = 0, max = 0, page = 0;
    // A derived grid is enough to reach the protected scroll bar methods; the fixture's own grid
    // does not expose them.
    struct TProbe : TDBGridVo
    {
        using TDBGridVo::GetDataForVertScrollBar;
        using TDBGridVo::VertScrollCommand;
    };
    auto probeGrid = std::make_unique<TProbe>();
    probeGrid->resize(400, 200);
    // Set before the source is attached, so that this grid starts out in the standard window and
    // not in view scroll.
    probeGrid->SetTryUseMemTableInt(false);
    probeGrid->SetDataSource(Data->Source.get());
    TProbe* probe = probeGrid.get();
    Data->Table->Last();
    probe->GetDataForVertScrollBar(pos, min, max, page);
    EXPECT_EQ(min, 1);
    // The page depends on how many rows fit into this grid, so it is taken from the call itself. A
    // page of 8 would give 3 + 8 − 1 = 10.
    EXPECT_EQ(max, 3 + page - 1);
    EXPECT_EQ(pos, 3);
    probe->VertScrollCommand(scTopVo, 0);
    EXPECT_EQ(Data->Table->RecNo(), 1);
    probe->VertScrollCommand(scPositionVo, 2);
    EXPECT_EQ(Data->Table->RecNo(), 2);
    Data->Table->Close();
    probe->GetDataForVertScrollBar(pos, min, max, page);
    // Listed as position, minimum, page, maximum, which is not the argument order of the call. A
    // closed dataset gives a page of 2 over the range 0 .. 1, hence nothing to scroll.
    EXPECT_EQ(std::vector<std::int64_t>({pos, min, page, max}), std::vector<std::int64_t>({0, 0, 2, 1}));
}

TEST_F(DBGridRecords, InsertKeyFollowsTheAllowedOperations)
{
    QTest::keyClick(Grid.get(), Qt::Key_Insert);
    EXPECT_EQ(Data->Table->State(), dsInsert);
    // Leaves insert mode, so that the later checks for dsBrowse show that the key did nothing and
    // not that an old insert is still open.
    Data->Table->Cancel();
    Grid->SetAllowedOperations({alopUpdateVo});
    QTest::keyClick(Grid.get(), Qt::Key_Insert);
    EXPECT_EQ(Data->Table->State(), dsBrowse);
    // Appending is allowed again here, so the read-only grid is the one thing left that can hold
    // the key back.
    Grid->SetAllowedOperations({alopAppendVo});
    Grid->SetReadOnly(true);
    QTest::keyClick(Grid.get(), Qt::Key_Insert);
    EXPECT_EQ(Data->Table->State(), dsBrowse);
}

TEST_F(DBGridRecords, CtrlQuoteCopiesTheValueOfThePreviousRecord)
{
    // The copy works on the selected column, so Name is selected first. Next then makes Ann
    // current, with Cid as the record before it.
    Grid->SetSelectedIndex(1); // Name
    Data->Table->Next();
    QTest::keyClick(Grid.get(), Qt::Key_Apostrophe, Qt::ControlModifier);
    // The value is put into the record in edit state and is not posted, which is why Cancel can
    // take it back.
    EXPECT_EQ(Data->Table->State(), dsEdit);
    EXPECT_EQ(CurrentName(*Data), QStringLiteral("Cid"));
    Data->Table->Cancel();
    // Not on the first record.
    Data->Table->First();
    // There is no record above the first one to copy from, so the key must not even start an edit.
    QTest::keyClick(Grid.get(), Qt::Key_Apostrophe, Qt::ControlModifier);
    EXPECT_EQ(Data->Table->State(), dsBrowse);
}

TEST_F(DBGridRecords, BookmarkAndKeyValuesRestoreThePosition)
{
    // Position keeping is tested in the standard window, where the link buffers several records.
    Grid->SetTryUseMemTableInt(false);
    Data->Table->Last();
    Grid->SaveBookmark();
    // This saves the position a second time, by the values of the key field Id; each way of
    // restoring is then tried from the first record.
    Grid->SaveVertPos(QStringLiteral("Id"));
    Data->Table->First();
    Grid->RestoreBookmark();
    EXPECT_EQ(CurrentName(*Data), QStringLiteral("Bob"));
    Data->Table->First();
    Grid->RestoreVertPos(QStringLiteral("Id"));
    EXPECT_EQ(CurrentName(*Data), QStringLiteral("Bob"));
    // Restoring must leave no DisableControls call open, or everything bound to the table would
    // stop updating.
    EXPECT_FALSE(Data->Table->ControlsDisabled());
    // A record that is gone restores nothing (the window's middle record is remembered).
    Data->Table->Last();
    Data->Table->Prior();
    // With three records in the window, the middle one is Ann, and that is the record deleted
    // here.
    Data->Table->Delete();
    // Starting from Cid makes an unwanted jump visible: a restore that moved the cursor would
    // leave another name current.
    Data->Table->First();
    Grid->RestoreBookmark();
    EXPECT_EQ(CurrentName(*Data), QStringLiteral("Cid"));
}

TEST_F(DBGridRecords, BestFitMeasuresRecordsAndPutsThePositionBack)
{
    // The second record is made current because measuring reads through the records; a cursor left
    // at either end would show up as Cid or Bob.
    Data->Table->Next();
    Column("Name")->SetWidth(5);
    Grid->OptimizeColsWidth({Column("Name")});
    EXPECT_GT(Column("Name")->Width(), 5);
    EXPECT_EQ(CurrentName(*Data), QStringLiteral("Ann"));
    // A failing text puts the cursor and the controls back all the same.
    Data->Table->FieldByName(QStringLiteral("Name"))->OnGetText = [](TField*, QString&, bool) {
        throw Exception(QStringLiteral("no text"));
    };
    // The error raised while measuring must reach the caller, and the checks after it prove that
    // the clean-up ran on this path too.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Grid->OptimizeColsWidth({Column("Name")}); }), QStringLiteral("no text"));
    EXPECT_EQ(Data->Table->RecNo(), 2);
    EXPECT_FALSE(Data->Table->ControlsDisabled());
    // The handler is removed, since the measurements that follow would otherwise meet the same
    // error.
    Data->Table->FieldByName(QStringLiteral("Name"))->OnGetText = nullptr;
    // The records read stop at CheckRowCount.
    Column("City")->SetWidth(5);
    // With a count of 0 no record is read, so the width comes from the title alone and serves as
    // the base for the next measurement.
    Grid->OptimizeColsWidth({Column("City")}, 0);
    const int titleOnly = Column("City")->Width();
    Grid->OptimizeColsWidth({Column("City")}, 3);
    // Greater or equal, because the title may already be wider than any of the three texts.
    EXPECT_GE(Column("City")->Width(), titleOnly);
}

TEST_F(DBGridRecords, SelectedBlockMovesAfterTheAnchor)
{
    struct Case
    {
        QStringList Block;
        // An index in the order before the move. A block coming from the left ends up behind that
        // column and one from the right in front of it: B and D to 4 land behind E, while D and E
        // to 1 land in front of B.
        int To;
        QString Order;
    } cases[] = {
        {{"B", "D"}, 4, "A,C,E,B,D"},
        {{"D", "E"}, 1, "A,D,E,B,C"},
        {{"B", "C"}, 0, "B,C,A,D,E"},
        {{"A"}, 2, "B,C,A,D,E"},
    };
    for (const Case& c : cases) {
        TDBGridVo grid;
        // The columns are made by hand and no dataset is attached, so the case depends on the
        // captions alone.
        grid.Columns()->SetState(csCustomized);
        for (const char* caption : {"A", "B", "C", "D", "E"})
            grid.Columns()->Add()->Title()->SetCaption(QString::fromLatin1(caption));
        // Captions are looked up in the order the case lists them, so the block reaches
        // MoveColumnBlock in that same order.
        QList<TColumnVo*> block;
        for (const QString& b : c.Block)
            for (int i = 0; i < grid.Columns()->Count(); ++i)
                if (grid.Columns()->Items(i)->Title()->Caption() == b)
                    block << grid.Columns()->Items(i);
        grid.MoveColumnBlock(block, c.To);
        QStringList order;
        for (int i = 0; i < grid.Columns()->Count(); ++i)
            order << grid.Columns()->Items(i)->Title()->Caption();
        EXPECT_EQ(order.join(','), c.Order) << c.Block.join('+').toStdString();
    }
}

TEST_F(DBGridRecords, DraggedDefaultColumnReordersTheFields)
{
    int from = -1, to = -1;
    Grid->OnColumnMoved = [&](TCustomDBGridVo*, int f, int t) {
        from = f;
        to = t;
    };
    // MoveCel works with grid columns, so both indexes go through GridColOfColumn. The event
    // reports positions in the column list, from 2 to 0.
    Grid->HorzAxis()->MoveCel(Grid->GridColOfColumn(Column("City")), Grid->GridColOfColumn(Column("Id")));
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 0);
    EXPECT_EQ(Grid->VisibleColumns().Items(0), Column("City"));
    // The columns here are the default ones, so the move has to reach the dataset's field order as
    // well.
    EXPECT_EQ(Data->Table->Fields()->Fields(0)->FieldName(), QStringLiteral("City"));
}

TEST_F(DBGridRecords, AccessibilitySeesATableOfCells)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Grid.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_NE(t, nullptr);
    // The title row is not counted as a table row, so the three records give three rows.
    EXPECT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->columnCount(), 5);
    EXPECT_EQ(t->columnDescription(1), QStringLiteral("Name"));
    EXPECT_EQ(t->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("Ann"));
    QAccessibleInterface* header = t->cellAt(1, 2)->tableCellInterface()->columnHeaderCells().value(0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(QAccessible::Name), QStringLiteral("City"));
    EXPECT_EQ(t->selectedRows(), QList<int>{0});
    // The children do include the title row: (1 + 3) rows of 5 columns make 20.
    EXPECT_EQ(table->childCount(), 4 * 5);
    // Data row 2 is the fourth row once the title is counted, so its cell in column 3 has the
    // index 3 * 5 + 3 = 18.
    EXPECT_EQ(table->indexOfChild(t->cellAt(2, 3)), 3 * 5 + 3);
}

TEST_F(DBGridRecords, EmptyDataInfoShowsWithoutRecords)
{
    Grid->EmptyDataInfo()->SetActive(true);
    Grid->EmptyDataInfo()->SetText(QStringLiteral("No data"));
    // Being active is not enough: the text waits until the dataset has no records.
    EXPECT_FALSE(Grid->EmptyDataInfo()->Showing());
    // Deleting record by record keeps the table open, so the grid faces an empty dataset and not a
    // closed one.
    while (!Data->Table->IsEmpty())
        Data->Table->Delete();
    EXPECT_TRUE(Grid->EmptyDataInfo()->Showing());
    EXPECT_NO_THROW(Render());
}

} // namespace
} // namespace vorlane::test
