// The record window as data links see it: a link with BufferCount 5 over 100 records.
#include "DataSetTestSupport.h"

using namespace vorlane;
using namespace vorlane::test;

namespace {

// A fixture in which ids equal record positions, 1 to 100, so the ids in a window tell directly
// which records it shows.
class DataLinkWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Data = MakePeople(100);
        Source.SetDataSet(Data.get());
        // The link gets its size and source before the dataset opens, so opening already fills
        // five rows. Clearing the events comes last, which leaves each test with only the events
        // it causes itself.
        Link.SetBufferCount(5);
        Link.SetDataSource(&Source);
        Data->Open();
        Link.Events.clear();
    }

    // Declared first and therefore destroyed last, so Source and Link go while the dataset they
    // point to still exists.
    std::unique_ptr<TArrayDataSet> Data;
    TDataSource Source;
    TRecordingLink Link;
};

TEST_F(DataLinkWindow, OpeningFillsTheWindowFromTheFirstRecord)
{
    EXPECT_EQ(Data->BufferCount(), 5);
    EXPECT_EQ(Link.RecordCount(), 5);
    EXPECT_EQ(Link.ActiveRecord(), 0);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataLinkWindow, MovesInsideTheWindowDoNotScrollIt)
{
    // From row 0, four steps reach row 4, the last of the five, without crossing the edge.
    // "scrolled 0" still tells the link that the active record changed.
    for (int expected = 1; expected <= 4; ++expected) {
        Data->Next();
        EXPECT_EQ(Link.ActiveRecord(), expected);
    }
    EXPECT_EQ(Link.TakeEvents(), (QStringList{"scrolled 0", "scrolled 0", "scrolled 0", "scrolled 0"}));
    EXPECT_EQ(Link.WindowIds(), (QList<int>{1, 2, 3, 4, 5}));
    Data->MoveBy(-3);
    EXPECT_EQ(Link.ActiveRecord(), 1);
    EXPECT_EQ(Link.TakeEvents(), QStringList{"scrolled 0"});
}

TEST_F(DataLinkWindow, MovesPastAnEdgeScrollByTheDistanceMoved)
{
    // Each step starts where the one before ended, so their order matters. The scroll distance
    // counts from the edge crossed: with 5..9 shown and record 9 active, -6 leads to record 3, two
    // above the top, so the window scrolls by -2 and shows 3..7 with row 0 active. For +20 from
    // there, record 23 lies 16 below the bottom record 7.
    struct Step
    {
        int MoveBy;
        QString Event;
        int ActiveRecord;
        QList<int> Window;
    };
    const Step steps[] = {
        {4, "scrolled 0", 4, {1, 2, 3, 4, 5}},        {1, "scrolled 1", 4, {2, 3, 4, 5, 6}},
        {3, "scrolled 3", 4, {5, 6, 7, 8, 9}},        {-6, "scrolled -2", 0, {3, 4, 5, 6, 7}},
        {20, "scrolled 16", 4, {19, 20, 21, 22, 23}}, {-2, "scrolled 0", 2, {19, 20, 21, 22, 23}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.MoveBy);
        Data->MoveBy(step.MoveBy);
        EXPECT_EQ(Link.TakeEvents(), QStringList{step.Event});
        EXPECT_EQ(Link.ActiveRecord(), step.ActiveRecord);
        EXPECT_EQ(Link.WindowIds(), step.Window);
    }
}

TEST_F(DataLinkWindow, LastAndFirstRebuildTheWindow)
{
    Data->Last();
    // A jump to the end is reported as one "changed" and not as a scroll, since the window is
    // filled anew. The last record sits in the bottom row.
    EXPECT_EQ(Link.TakeEvents(), QStringList{"changed"});
    EXPECT_EQ(Link.ActiveRecord(), 4);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{96, 97, 98, 99, 100}));
    EXPECT_TRUE(Data->Eof());
    Data->Next();
    EXPECT_TRUE(Link.TakeEvents().isEmpty()) << "no move at the end";
    Data->First();
    EXPECT_EQ(Link.ActiveRecord(), 0);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataLinkWindow, InsertInsideTheWindowKeepsRecordsAndActiveRecord)
{
    Data->MoveBy(10); // window 7..11, active on 11
    Data->MoveBy(-2); // active on 9, third row
    ASSERT_EQ(Link.ActiveRecord(), 2);
    Link.Events.clear();

    // The new record takes row 2, pushing 9 and 10 down and 11 out of the window, so the row count
    // stays 5.
    Data->Insert();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    EXPECT_EQ(Link.RecordCount(), 5);
    EXPECT_TRUE(Link.TakeEvents().contains("changed"));
    Data->FieldByName("Id")->SetAsInteger(1000);
    Data->Post();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{7, 8, 1000, 9, 10}));

    // Cancelling must bring back the record that the blank row pushed out and leave the same row
    // active.
    Data->Insert();
    Data->Cancel();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{7, 8, 1000, 9, 10}));
}

TEST_F(DataLinkWindow, DeleteInsideTheWindowPullsTheNextRecordsUp)
{
    Data->MoveBy(10);
    Data->MoveBy(-2);
    ASSERT_EQ(Link.WindowIds(), (QList<int>{7, 8, 9, 10, 11}));
    // Record 9 leaves row 2, record 10 moves up into its place and becomes current, and 12 is
    // fetched to fill the bottom row.
    Data->Delete();
    EXPECT_EQ(Link.ActiveRecord(), 2);
    EXPECT_EQ(Data->FieldByName("Id")->AsInteger(), 10);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{7, 8, 10, 11, 12}));
}

TEST_F(DataLinkWindow, DeleteAtTheEndMovesToThePriorRecord)
{
    Data->Last();
    // No record follows the deleted one, so the prior record becomes current. The window takes 95
    // in at the top to stay full.
    Data->Delete();
    EXPECT_EQ(Data->FieldByName("Id")->AsInteger(), 99);
    EXPECT_EQ(Link.ActiveRecord(), 4);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{95, 96, 97, 98, 99}));
}

TEST_F(DataLinkWindow, LinksWithDifferentWindowsShareOneDataset)
{
    // Relies on the default window of one row, in which a move always crosses an edge: the same
    // MoveBy(3) scrolls this link by 3 and leaves the five-row window in place.
    TRecordingLink single;
    single.SetDataSource(&Source);
    single.Events.clear();
    EXPECT_EQ(single.BufferCount(), 1);
    Data->MoveBy(3);
    EXPECT_EQ(single.ActiveRecord(), 0);
    EXPECT_EQ(single.WindowIds(), QList<int>{4});
    EXPECT_EQ(single.TakeEvents(), QStringList{"scrolled 3"}) << "its one-record window moved with the record";
    EXPECT_EQ(Link.ActiveRecord(), 3);

    // A wider link widens the dataset's window without disturbing the narrower ones.
    TRecordingLink wide;
    wide.SetBufferCount(8);
    wide.SetDataSource(&Source);
    EXPECT_EQ(Data->BufferCount(), 8);
    EXPECT_EQ(wide.RecordCount(), 8);
    // The exact rows are left open after widening; what must hold is that the link still has five
    // of them and that the current record 4 is among them.
    EXPECT_EQ(Link.WindowIds().size(), 5);
    EXPECT_TRUE(Link.WindowIds().contains(4));
    EXPECT_EQ(single.WindowIds(), QList<int>{4});
    // The dataset's window is as wide as its widest link, so detaching this one brings it back
    // from 8 to 5 without moving the current record.
    wide.SetDataSource(nullptr);
    EXPECT_EQ(Data->BufferCount(), 5);
    EXPECT_EQ(Data->FieldByName("Id")->AsInteger(), 4);
}

TEST_F(DataLinkWindow, DisableControlsNestsAndEnableSendsOneChange)
{
    // The calls are counted, so the first EnableControls must stay silent and the second one
    // reports. The move from record 1 to 8 would have been a scroll by 3; the link hears a single
    // "changed" instead and then finds 4..8 with row 4 active.
    Data->DisableControls();
    Data->DisableControls();
    Data->MoveBy(7);
    Data->EnableControls();
    EXPECT_TRUE(Data->ControlsDisabled());
    EXPECT_TRUE(Link.TakeEvents().isEmpty());
    Data->EnableControls();
    EXPECT_FALSE(Data->ControlsDisabled());
    EXPECT_EQ(Link.TakeEvents(), QStringList{"changed"});
    EXPECT_EQ(Link.ActiveRecord(), 4);
    EXPECT_EQ(Link.WindowIds(), (QList<int>{4, 5, 6, 7, 8}));
}

TEST_F(DataLinkWindow, StateChangesReachTheLinkAndItsSource)
{
    QStringList states;
    // States are recorded as enum ordinals: Edit gives 2, Cancel 1 and Close 0, so reordering the
    // enum breaks this test. The list is compared before the dataset reopens, as that may add
    // another entry.
    Source.OnStateChange = [&](TDataSource* s) { states << QString::number(int(s->State())); };
    Data->Edit();
    EXPECT_EQ(Link.TakeEvents(), (QStringList{"editing 1", "record *"}));
    Data->Cancel();
    EXPECT_TRUE(Link.TakeEvents().contains("editing 0"));
    Data->Close();
    EXPECT_TRUE(Link.TakeEvents().contains("active 0"));
    EXPECT_FALSE(Link.Active());
    EXPECT_EQ(states, (QStringList{"2", "1", "0"}));
    Data->Open();
    EXPECT_EQ(Link.TakeEvents(), (QStringList{"active 1", "changed"}));
}

TEST_F(DataLinkWindow, ClosingWhileControlsAreDisabledDeactivatesLinks)
{
    Data->DisableControls();
    Data->Close();
    // Checked before controls are enabled again: deactivation is not held back the way data events
    // are, so a link never counts as active on a closed dataset.
    EXPECT_FALSE(Link.Active());
    Data->Open();
    Data->EnableControls();
    EXPECT_TRUE(Link.Active());
    // Closing and reopening in between calls for a layout event and not just a data change, since
    // links may have to look up their fields again.
    EXPECT_TRUE(Link.TakeEvents().contains("layout"));
}

TEST(DataLinks, FieldDataLinkFollowsItsFieldAndWritesBack)
{
    auto data = MakePeople(3);
    TDataSource source;
    source.SetDataSet(data.get());
    TFieldDataLink link;
    int changes = 0;
    link.OnDataChange = [&](TFieldDataLink*) { ++changes; };
    // Plays the part of an edit control that hands over its typed text when the link asks for it.
    link.OnUpdateData = [&](TFieldDataLink* l) { l->Field()->SetAsString(QStringLiteral("Typed")); };
    link.SetFieldName(QStringLiteral("Name"));
    link.SetDataSource(&source);
    data->Open();
    ASSERT_NE(link.Field(), nullptr);
    EXPECT_EQ(link.Field()->FieldName(), QStringLiteral("Name"));
    changes = 0;

    data->FieldByName("Id"); // reading is no change
    data->Next();
    EXPECT_EQ(changes, 1);

    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(data->State(), dsEdit);
    // Only marks the link as having a pending value. Post then asks for it through OnUpdateData,
    // which puts "Typed" into the field before the record is saved.
    link.Modified();
    data->Post();
    EXPECT_EQ(data->FieldByName("Name")->AsString(), QStringLiteral("Typed"));

    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit()) << "without AutoEdit the link does not start editing";
    data->Close();
    // The field is let go when the dataset closes, so callers have to expect null and look again
    // after the next opening.
    EXPECT_EQ(link.Field(), nullptr);
}

TEST(DataLinks, MasterLinkReportsMasterMovesAndRefusesCycles)
{
    auto master = MakePeople(5);
    auto detail = MakePeople(5);
    TDataSource masterSource;
    masterSource.SetDataSet(master.get());
    TMasterDataLink link(detail.get());
    int changes = 0;
    link.OnMasterChange = [&](TMasterDataLink*) { ++changes; };
    // Names the master field to watch; it is resolved to a field object once the master is open,
    // which is why Fields is checked after that.
    link.SetFieldNames(QStringLiteral("CityId"));
    detail->Open();
    link.SetDataSource(&masterSource);
    master->Open();
    ASSERT_EQ(link.Fields().size(), 1);
    changes = 0;
    master->Next();
    EXPECT_EQ(changes, 1);
    master->Edit();
    // Reset after Edit, so that an event from the state change is not counted as a field change.
    changes = 0;
    master->FieldByName("Name")->SetAsString(QStringLiteral("x"));
    EXPECT_EQ(changes, 0) << "a change of another field is not a master change";
    // Changing the linked field reports at once, before the record is posted.
    master->FieldByName("CityId")->SetAsInteger(9);
    EXPECT_EQ(changes, 1);
    master->Cancel();

    TDataSource detailSource;
    detailSource.SetDataSet(detail.get());
    // The source shows the very dataset this link belongs to, so the detail would become its own
    // master. Setting the source must raise, or each move would trigger itself again.
    TMasterDataLink self(detail.get());
    EXPECT_EQ(ErrorMessageOf<EDatabaseError>([&] { self.SetDataSource(&detailSource); }),
              QStringLiteral("Circular datalinks are not allowed"));
}

} // namespace
