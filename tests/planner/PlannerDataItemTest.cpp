// Planner items on their own: the start and end rules, the one-day tests and the derived colours
// of items and resources.
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;
using namespace vorlane::test;

namespace {

// Checks items and resources without a control, with TRecordingSourceVo supplying the source where
// one is needed. Items refer to resources by ID, so the resource test adds, deletes and adds again
// while the item stays the same. ExpectNear allows a difference of 1 per channel, because
// converting a colour through hue and lightness rounds.
void ExpectNear(TColor Actual, int R, int G, int B)
{
    EXPECT_NEAR(GetRValue(Actual), R, 1);
    EXPECT_NEAR(GetGValue(Actual), G, 1);
    EXPECT_NEAR(GetBValue(Actual), B, 1);
}

} // namespace

TEST(PlannerDataItem, StartPullsEndAlongAndAnEarlierEndIsRefused)
{
    TRecordingSourceVo S;
    TPlannerDataItemVo* Item = S.Fetch(QStringLiteral("A"), At(2015, 1, 14, 10), At(2015, 1, 14, 12));
    Item->SetStartTime(At(2015, 1, 14, 13));
    // The start passed the old end of 12:00, so the end is set equal to it. The former length of
    // two hours is not kept, unlike in the item dialog.
    EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 13));
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { Item->SetEndTime(At(2015, 1, 14, 9)); }),
              QStringLiteral("The EndTime is before the StartTime"));
    // The refused end changes neither time.
    EXPECT_EQ(Item->StartTime(), At(2015, 1, 14, 13));
    EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 13));
    // Anything finer than a millisecond is dropped, so equal times compare equal.
    Item->SetEndTime(At(2015, 1, 14, 14) + 0.4 / MSecsPerDay);
    EXPECT_EQ(Item->EndTime(), At(2015, 1, 14, 14));
    EXPECT_NEAR(Item->Duration(), 1.0 / 24, 1e-9);
}

TEST(PlannerDataItem, InsideDayTable)
{
    // An end at the midnight right after the start still counts as the same day. The two results
    // differ only in the second row: an all-day item with clock times inside one date fails
    // InsideDay but passes InsideDayRange.
    struct Case
    {
        TDateTime Start, End;
        bool AllDay, InsideDay, InsideDayRange;
    } const Cases[] = {
        {At(2015, 1, 14), At(2015, 1, 15), true, true, true},         // to the next midnight, even all-day
        {At(2015, 1, 14, 9), At(2015, 1, 14, 17), true, false, true}, // all-day within one date
        {At(2015, 1, 14, 9), At(2015, 1, 14, 17), false, true, true},
        {At(2015, 1, 14, 9), At(2015, 1, 15), false, true, true},       // ends at the midnight after
        {At(2015, 1, 14, 23), At(2015, 1, 15, 1), false, false, false}, // overnight
        {At(2015, 1, 14, 9), At(2015, 1, 16), false, false, false},
    };
    TRecordingSourceVo S;
    for (const Case& C : Cases) {
        TPlannerDataItemVo* Item = S.Fetch(QStringLiteral("x"), C.Start, C.End);
        Item->SetAllDay(C.AllDay);
        EXPECT_EQ(Item->InsideDay(), C.InsideDay) << Item->StartTime() << " " << Item->EndTime();
        EXPECT_EQ(Item->InsideDayRange(), C.InsideDayRange) << Item->StartTime() << " " << Item->EndTime();
    }
}

TEST(PlannerDataItem, FrameColourKeepsHueAndSaturationWithADarkLightness)
{
    TPlannerDataItemVo Item;
    ExpectNear(Item.FrameColor(), 29, 98, 170); // from the default fill (166, 202, 240)
    Item.SetFillColor(clRed);
    // In both results the largest and smallest channels add up to about 200 (170 + 29 and 200 +
    // 0), a lightness near 0.39 whatever the fill had. Pure red stays fully saturated.
    ExpectNear(Item.FrameColor(), 200, 0, 0);
}

TEST(PlannerDataItem, ResourceColoursAreDerivedFromTheHue)
{
    TRecordingSourceVo S;
    TPlannerResourceVo* R = S.Source->Resources()->Add();
    // Without a colour of its own the resource passes clDefault on and derives nothing.
    EXPECT_EQ(R->FaceColor(), clDefault);
    R->SetColor(clLime);
    // Red and blue stay equal, so the green hue survives, but the colours are pale. They differ in
    // lightness: the dark line lies below the face colour and the bright line above it.
    ExpectNear(R->FaceColor(), 205, 228, 205);
    ExpectNear(R->DarkLineColor(), 172, 210, 172);
    ExpectNear(R->BrightLineColor(), 222, 236, 222);
    R->SetColor(clDefault);
    EXPECT_EQ(R->FaceColor(), clDefault);
    EXPECT_EQ(R->DarkLineColor(), clDefault);
    EXPECT_EQ(R->BrightLineColor(), clDefault);
    // A resource without a name shows its class name.
    EXPECT_EQ(R->DisplayName(), QStringLiteral("TPlannerResourceVo"));
    R->SetName(QStringLiteral("Room 1"));
    EXPECT_EQ(R->DisplayName(), QStringLiteral("Room 1"));
}

TEST(PlannerDataItem, ResourceFollowsItsIdAndLeavesWithTheResource)
{
    TRecordingSourceVo S;
    TPlannerResourceVo* Ann = S.Source->Resources()->Add();
    Ann->SetResourceID(Variant(1));
    TPlannerResourceVo* Bob = S.Source->Resources()->Add();
    Bob->SetResourceID(Variant(2));
    TPlannerDataItemVo* Item = S.Fetch(QStringLiteral("A"), At(2015, 1, 14, 9), At(2015, 1, 14, 10), Variant(2));
    // The item was given only the ID 2 and finds the resource by it.
    EXPECT_EQ(Item->Resource(), Bob);
    Item->SetResource(Ann);
    // Setting the resource rewrites the ID, and setting none makes the ID Null.
    EXPECT_TRUE(VarSameValue(Item->ResourceID(), Variant(1)));
    Item->SetResource(nullptr);
    EXPECT_TRUE(Item->ResourceID().IsNull());
    Item->SetResourceID(Variant(2));
    // Deleting the resource directly also takes it out of the collection, and the item no longer
    // returns the old pointer.
    delete Bob;
    EXPECT_EQ(Item->Resource(), nullptr);
    // A resource added later with the item's ID is found again.
    S.Source->Resources()->Add()->SetResourceID(Variant(2));
    // The item kept the ID 2 after the deletion, so it matches the newcomer, which takes index 1
    // behind Ann.
    EXPECT_EQ(Item->Resource(), S.Source->Resources()->Items(1));
}
