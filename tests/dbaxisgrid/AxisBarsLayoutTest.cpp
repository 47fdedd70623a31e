// The bar layout against the dataset's fields, the collection's state, finding bars by field,
// the locks, and streaming bars.
#include "AxisGridTestSupport.h"

#include "platform/core/Streams.h"

namespace vorlane::test {
namespace {

// Reads the whole collection in its own order, hidden bars included. A bar that belongs to no
// field gives an empty string.
QStringList FieldNames(const TCustomDBAxisGridVo& Grid)
{
    QStringList names;
    for (int i = 0; i < Grid.AxisBars()->Count(); ++i)
        names << Grid.AxisBars()->Items(i)->FieldName();
    return names;
}

// The order in which the people table defines its fields. A field added there changes this list
// and the counts 9 and 8 used in the tests below.
const QStringList AllPeopleFields{"Id", "Name", "Flag", "Qty", "Amount", "Code", "Pic", "Notes", "CountryId"};

TEST(AxisBarsLayout, DefaultBarsFollowTheVisibleFieldsInOrder)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    EXPECT_EQ(grid.AxisBars()->State(), csDefault);
    EXPECT_EQ(FieldNames(grid), AllPeopleFields);
    EXPECT_EQ(grid.FieldCount(), 9);
    EXPECT_EQ(grid.ColCount(), 9);

    data.Field("Flag")->SetVisible(false);
    // Index 8 is the last of nine places, because the hidden Flag still counts among the fields.
    // Id therefore becomes the last of the eight bars that remain.
    data.Field("Id")->SetIndex(8);
    EXPECT_EQ(FieldNames(grid), (QStringList{"Name", "Qty", "Amount", "Code", "Pic", "Notes", "CountryId", "Id"}));
    // Default bars are made from the fields and are not marked as stored. The next test shows what
    // that mark decides once some bars have it.
    EXPECT_FALSE(grid.AxisBars()->Items(0)->Stored());

    for (TField* field : *data.People->Fields())
        field->SetVisible(false);
    EXPECT_EQ(FieldNames(grid), QStringList{QString()}) << "no visible fields: one empty bar";
    EXPECT_FALSE(grid.AxisBars()->Items(0)->Stored());
    data.People->Close();
    EXPECT_EQ(FieldNames(grid), QStringList{QString()}) << "no fields: one empty bar";
}

TEST(AxisBarsLayout, ANotStoredBarBetweenStoredOnesIsDropped)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    // The layout waits until EndLayout, so the three bars are judged together and not one by one
    // as they are added.
    grid.BeginLayout();
    grid.AxisBars()->Clear();
    grid.AxisBars()->Add()->SetFieldName(QStringLiteral("Name"));
    TAxisBarVo* b = grid.AxisBars()->Add();
    b->SetFieldName(QStringLiteral("Qty"));
    // This bar is gone after EndLayout, so b must not be used from there on.
    b->SetStored(false);
    grid.AxisBars()->Add()->SetFieldName(QStringLiteral("Code"));
    grid.EndLayout();
    EXPECT_EQ(grid.AxisBars()->State(), csCustomized);
    EXPECT_EQ(FieldNames(grid), (QStringList{"Name", "Code"}));
    // Code has moved from position 2 to 1 and must still be tied to its own field, not to that of
    // the dropped bar.
    EXPECT_EQ(grid.AxisBars()->Items(1)->Field(), data.Field("Code"));
}

TEST(AxisBarsLayout, CustomizedBarsKeepNamesWithoutFields)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    // Customizing takes over the default bars as they are and marks them as stored.
    grid.AxisBars()->SetState(csCustomized);
    EXPECT_EQ(FieldNames(grid), AllPeopleFields);
    EXPECT_TRUE(grid.AxisBars()->Items(0)->Stored());
    // An unknown name keeps its bar and its place. The field is null and the link maps the
    // position to -1, so the positions after it still match their bars.
    grid.AxisBars()->Items(1)->SetFieldName(QStringLiteral("nope"));
    EXPECT_EQ(grid.AxisBars()->Items(1)->Field(), nullptr);
    EXPECT_EQ(grid.AxisBars()->Items(1)->FieldName(), QStringLiteral("nope"));
    EXPECT_EQ(grid.DataLink()->MappedFieldIndex(1), -1);

    // Going back to the default throws away the "nope" bar and builds the bars from the fields
    // again.
    grid.AxisBars()->SetState(csDefault);
    EXPECT_EQ(FieldNames(grid), AllPeopleFields);
    EXPECT_FALSE(grid.AxisBars()->Items(0)->Stored());
}

TEST(AxisBarsLayout, FindsBarsByFieldNameIgnoringCase)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    EXPECT_EQ(grid.FindFieldColumn(QStringLiteral("NAME")), grid.AxisBars()->Items(1));
    // The two searches differ on a missing name: this one returns null, while GetFieldAxisBars
    // raises.
    EXPECT_EQ(grid.FindFieldColumn(QStringLiteral("nope")), nullptr);
    EXPECT_EQ(grid.GetFieldAxisBars(QStringLiteral("name")).size(), 1);
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { grid.GetFieldAxisBars(QStringLiteral("nope")); }),
              QStringLiteral("Field name 'nope' not found"));
    // The base class leaves the selected index to its descendants, so it is created directly here.
    // TTestAxisGrid overrides the setter and would not raise.
    TCustomDBAxisGridVo base;
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { base.SetSelectedIndex(0); }),
              QStringLiteral(" TCustomDBAxisGridVo.SetSelectedIndex must be realized in the inherited class."));
}

TEST(AxisBarsLayout, AChangeInsideAnUpdateLockIsLaidOutOnceWhenItEnds)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    // Locks are counted. The first EndUpdate only brings the count from 2 to 1, and the hidden
    // field reaches the bars when the second brings it to 0.
    grid.BeginUpdate();
    grid.BeginUpdate();
    data.Field("Name")->SetVisible(false);
    EXPECT_EQ(grid.AxisBars()->Count(), 9) << "deferred";
    grid.EndUpdate();
    EXPECT_EQ(grid.AxisBars()->Count(), 9);
    grid.EndUpdate();
    EXPECT_EQ(grid.AxisBars()->Count(), 8);
    // A true result means that the lock was taken and must be given back with EndLayout. A false
    // one takes nothing, so the single EndLayout at the end pairs with BeginLayout alone.
    EXPECT_TRUE(grid.AcquireLayoutLock());
    grid.EndLayout();
    grid.BeginLayout();
    EXPECT_FALSE(grid.AcquireLayoutLock()) << "a lock is held";
    grid.EndLayout();
}

TEST(AxisBarsLayout, BarsStreamInBothFormsAndACorruptStreamChangesNothing)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    grid.AxisBars()->SetState(csCustomized);
    // Bar 1 gets values of several kinds (a colour, a title, a list, a number, flags), while its
    // alignment is left unassigned on purpose.
    TAxisBarVo* name = grid.AxisBars()->Items(1);
    name->SetColor(clRed);
    name->Title()->SetCaption(QStringLiteral("Who"));
    name->KeyList()->Add(QStringLiteral("Ann"));
    name->SetIncrement(2.5);
    name->SetAutoDropDown(true);
    name->SetAlwaysShowEditButton(true);
    name->SetVisible(false);
    // The loader is not told which form it gets, so it has to recognise binary and text by itself.
    for (bool text : {false, true}) {
        TBytesStream stream;
        grid.AxisBars()->SaveToStream(&stream, text);
        TTestAxisGrid other;
        other.SetDataSource(data.Source.get());
        // Saving leaves the stream at its end, and loading reads from the current position.
        stream.SetPosition(0);
        other.AxisBars()->LoadFromStream(&stream);
        // Stops the test here on a wrong count, before Items(1) is read.
        ASSERT_EQ(other.AxisBars()->Count(), 9) << text;
        TAxisBarVo* loaded = other.AxisBars()->Items(1);
        EXPECT_TRUE(loaded->Stored());
        EXPECT_EQ(loaded->Field(), data.Field("Name"));
        EXPECT_EQ(loaded->Color(), clRed);
        EXPECT_TRUE(loaded->IsAssigned(cvColor));
        EXPECT_FALSE(loaded->IsAssigned(cvAlignment)) << "unassigned values are not streamed";
        EXPECT_EQ(loaded->Title()->Caption(), QStringLiteral("Who"));
        EXPECT_EQ(loaded->KeyList()->ToStringList(), QStringList{"Ann"});
        EXPECT_EQ(loaded->Increment(), 2.5);
        EXPECT_TRUE(loaded->AutoDropDown());
        EXPECT_TRUE(loaded->AlwaysShowEditButton());
        EXPECT_FALSE(loaded->Visible());
        // The hidden Name bar is still among the nine loaded ones but not among the visible ones.
        EXPECT_EQ(other.VisibleAxisBars().Count(), 8);
    }

    TBytesStream good;
    grid.AxisBars()->SaveToStream(&good);
    const QByteArray bytes = good.Bytes();
    // The first half of a good stream begins correctly and fails only later. A loader that
    // replaced bars while reading would leave a mixture behind.
    const QByteArray corrupt[] = {bytes.left(bytes.size() / 2), QByteArray("not a stream"), QByteArray()};
    for (const QByteArray& bad : corrupt) {
        TTestAxisGrid other;
        other.SetDataSource(data.Source.get());
        TBytesStream stream(bad);
        EXPECT_NE(ErrorMessageOf<Exception>([&] { other.AxisBars()->LoadFromStream(&stream); }),
                  QStringLiteral("<no error>"));
        // The grid had its default bars before the failed load and must still have them, with the
        // state unchanged.
        EXPECT_EQ(FieldNames(other), AllPeopleFields);
        EXPECT_EQ(other.AxisBars()->State(), csDefault);
    }
}

} // namespace
} // namespace vorlane::test
