// Title clicks of the data grid: the sort-marker cycle with and without Ctrl, sort indexes, the
// order they give a memory table, and what a column that cannot sort or a failing sort does.
#include "DBGridTestSupport.h"

#include "dbgrid/DBUtilsVo.h"
#include "platform/core/ExceptionGuard.h"

#include <QTest>

namespace vorlane::test {
namespace {

class DBGridSort : public DBGridFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because it creates the grid whose options are extended
        // on the next line.
        DBGridFixture::SetUp();
        Grid->SetOptionsVo(Grid->OptionsVo() + TDBGridVoOptions{dghAutoSortMarking, dghMultiSortMarking});
    }
    // Sends a real mouse click to the middle of the column's title, so the tests cover hit testing
    // as well as sorting. Ctrl passed here is only a flag on the mouse event; no key press or
    // release is sent.
    void ClickTitle(const char* FieldName, Qt::KeyboardModifiers Modifiers = {})
    {
        const int col = Grid->GridColOfColumn(Column(FieldName));
        // A column scrolled out of sight has no place to click, so it is brought into view first;
        // passing the current row keeps the vertical position.
        Grid->MakeCellVisible(col, Grid->Row());
        const QPoint at = Grid->CellRect(col, 0).center();
        QTest::mouseClick(Grid.get(), Qt::LeftButton, Modifiers, at);
    }
    TSortMarkerVo Marker(const char* FieldName) { return Column(FieldName)->Title()->SortMarker(); }
    // Counts from 1 in the order of the sort keys; 0 means that the column has no marker.
    int Index(const char* FieldName) { return Column(FieldName)->Title()->SortIndex(); }
};

TEST_F(DBGridSort, ClicksCycleTheMarkerAndSortTheTable)
{
    // The steps share one grid, and each starts from the markers the previous one left, so their
    // order matters.
    struct Step
    {
        const char* Field;
        Qt::KeyboardModifiers Modifiers;
        TSortMarkerVo Marker;
        QString SortOrder;
    } steps[] = {
        {"Name", {}, smUpVo, "Name"},
        {"Name", {}, smDownVo, "Name DESC"},
        {"Id", {}, smDownVo, "Id DESC"}, // a number starts descending, the text column loses its marker
        {"Id", {}, smUpVo, "Id"},
    };
    for (const Step& s : steps) {
        ClickTitle(s.Field, s.Modifiers);
        EXPECT_EQ(Marker(s.Field), s.Marker) << s.Field;
        EXPECT_EQ(Data->Table->SortOrder(), s.SortOrder) << s.Field;
    }
    // A click without Ctrl starts a new sort, so marking Id has removed the marker from Name.
    EXPECT_EQ(Marker("Name"), smNoneVo);
    EXPECT_EQ(Names(), (QStringList{"Cid", "Ann", "Bob"}));
    // Name starts its cycle afresh with the upward marker, since its earlier state went away with
    // the marker.
    ClickTitle("Name");
    EXPECT_EQ(Names(), (QStringList{"Ann", "Bob", "Cid"}));
}

TEST_F(DBGridSort, CtrlClicksMarkSeveralColumnsAndApplyOnRelease)
{
    // A plain click sorts at once, which gives the table an order to hold while the Ctrl click is
    // pending.
    ClickTitle("City");
    ClickTitle("Name", Qt::ControlModifier);
    EXPECT_EQ(Index("City"), 1);
    EXPECT_EQ(Index("Name"), 2);
    // Nothing reaches the table until Ctrl is released.
    EXPECT_EQ(Data->Table->SortOrder(), QStringLiteral("City"));
    // The release has to be sent by hand, and it is what applies the collected markers to the
    // table.
    QTest::keyRelease(Grid.get(), Qt::Key_Control);
    EXPECT_EQ(Data->Table->SortOrder(), QStringLiteral("City,Name"));
    // Bob comes after Cid although his name sorts before it, so City is the leading key and Name
    // the second.
    EXPECT_EQ(Names(), (QStringList{"Ann", "Cid", "Bob"}));
    // Ctrl cycles first state → other state → none; unmarking closes the gap.
    ClickTitle("City", Qt::ControlModifier);
    EXPECT_EQ(Marker("City"), smDownVo);
    ClickTitle("City", Qt::ControlModifier);
    EXPECT_EQ(Marker("City"), smNoneVo);
    EXPECT_EQ(Index("City"), 0);
    EXPECT_EQ(Index("Name"), 1);
}

TEST_F(DBGridSort, SortIndexSwapsAndNeverLeavesAGap)
{
    Column("Id")->Title()->SetSortMarker(smUpVo);
    Column("Name")->Title()->SetSortMarker(smUpVo);
    Column("City")->Title()->SetSortMarker(smDownVo);
    // The markers were set in the order Id, Name, City and hold 1, 2, 3. Moving City to 1
    // exchanges it with Id, which takes 3, while Name stays at 2.
    Column("City")->Title()->SetSortIndex(1);
    EXPECT_EQ(Index("City"), 1);
    EXPECT_EQ(Index("Id"), 3);
    EXPECT_EQ(Index("Name"), 2);
    // An index beyond the number of marked columns is cut to the last one: 9 becomes 3, and Id,
    // which held 3, goes back to 1.
    Column("City")->Title()->SetSortIndex(9);
    EXPECT_EQ(Index("City"), 3);
    EXPECT_EQ(Index("Id"), 1);
    EXPECT_EQ(GridSortOrderTextVo(Grid.get()), QStringLiteral("Id,Name,City DESC"));
    // Without multi-sort marking only the first marked column keeps its marker.
    Grid->SetOptionsVo(Grid->OptionsVo() - TDBGridVoOptions{dghMultiSortMarking});
    EXPECT_EQ(Grid->SortMarkedColumns().Count(), 1);
    EXPECT_EQ(Marker("Id"), smUpVo);
    EXPECT_EQ(Marker("Name"), smNoneVo);
    Grid->ClearSortMarkers();
    EXPECT_EQ(Marker("Id"), smNoneVo);
    EXPECT_EQ(Grid->SortMarkedColumns().Count(), 0);
}

TEST_F(DBGridSort, BlobColumnCannotSort)
{
    QStringList messages;
    // The click runs in the grid's event handling, so the refusal arrives as a reported message
    // and not as an exception in the test.
    TExceptionHandlerScope scope([&](const QString&, const QString& msg) { messages << msg; });
    ClickTitle("Pic");
    EXPECT_EQ(messages, QStringList{QStringLiteral("Sorting by this column is not possible")});
    EXPECT_EQ(Marker("Pic"), smNoneVo);
}

TEST_F(DBGridSort, FailingSortKeepsThePreviousMarkersAndOrder)
{
    ClickTitle("Name");
    // Installed after the first click, so that sort succeeds and leaves a state to return to; the
    // handler then fails the second one.
    Grid->OnSortMarkingChanged = [](TCustomDBGridVo*) { throw Exception(QStringLiteral("server gone")); };
    QStringList messages;
    TExceptionHandlerScope scope([&](const QString&, const QString& msg) { messages << msg; });
    ClickTitle("Id");
    EXPECT_EQ(messages, QStringList{QStringLiteral("server gone")});
    // The marker on Id was part of the failed attempt and must be rolled back together with the
    // one taken from Name.
    EXPECT_EQ(Marker("Name"), smUpVo);
    EXPECT_EQ(Marker("Id"), smNoneVo);
    EXPECT_EQ(Data->Table->SortOrder(), QStringLiteral("Name"));
}

TEST_F(DBGridSort, ClickOnAMultiTitleGroupDoesNotSort)
{
    Grid->SetUseMultiTitle(true);
    // The bar in the caption separates title levels, so Name and City share the group cell
    // "Person" above their own titles.
    Column("Name")->Title()->SetCaption(QStringLiteral("Person|Name"));
    Column("City")->Title()->SetCaption(QStringLiteral("Person|City"));
    const QRect title = Grid->CellRect(Grid->GridColOfColumn(Column("Name")), 0);
    // Three pixels below the top edge lies the group cell, and three above the bottom edge the
    // column's own title. Both clicks have the same x, so only the level differs.
    QTest::mouseClick(Grid.get(), Qt::LeftButton, {}, QPoint(title.center().x(), title.top() + 3));
    EXPECT_EQ(Marker("Name"), smNoneVo);
    QTest::mouseClick(Grid.get(), Qt::LeftButton, {}, QPoint(title.center().x(), title.bottom() - 3));
    EXPECT_EQ(Marker("Name"), smUpVo);
}

TEST_F(DBGridSort, ClickEventsFireInOrder)
{
    // All three handlers write to one list, so comparing it checks their order and also that each
    // fires once.
    QStringList calls;
    Grid->OnTitleBtnClick = [&](TCustomDBGridVo*, int, TColumnVo* c) { calls << "btn " + c->FieldName(); };
    Grid->OnSortMarkingChanged = [&](TCustomDBGridVo*) { calls << "sort"; };
    Grid->OnTitleClick = [&](TCustomDBGridVo*, TColumnVo* c) { calls << "title " + c->FieldName(); };
    ClickTitle("City");
    EXPECT_EQ(calls, (QStringList{"btn City", "sort", "title City"}));
}

} // namespace
} // namespace vorlane::test
