// The field map of the axis grid's data link: growth, cap, lenient and strict names.
#include "AxisGridTestSupport.h"

namespace vorlane::test {
namespace {

// The next size is twice the current one, but at least 8 and at most the cap.
TEST(AxisGridDataLink, MapGrowsFromEightByDoublingUpToTheCap)
{
    const struct
    {
        int Current;
        int Next;
    } cases[] = {
        {0, 8},
        {8, 16},
        {16, 32},
        {1 << 20, 1 << 21},
        {TAxisGridDataLinkVo::MaxFieldMapSize / 2 - 1, TAxisGridDataLinkVo::MaxFieldMapSize - 3},
        {TAxisGridDataLinkVo::MaxFieldMapSize / 2 + 1, TAxisGridDataLinkVo::MaxFieldMapSize},
        {TAxisGridDataLinkVo::MaxFieldMapSize, TAxisGridDataLinkVo::MaxFieldMapSize},
    };
    // The cap is odd, so halving drops a half: (Max - 1) / 2 - 1 doubled is Max - 3 and still
    // fits. One above the half would double to Max + 1 and is held at the cap.
    for (const auto& c : cases)
        EXPECT_EQ(TAxisGridDataLinkVo::NextFieldMapSize(c.Current), c.Next) << c.Current;
}

// Tests both sides of the limit: 268435454 entries leave room for one more, 268435455 do not. The
// check takes just a number, so no map of that size is built.
TEST(AxisGridDataLink, AFullMapRaisesTheOverflowText)
{
    EXPECT_EQ(ErrorMessageOf<Exception>([] { TAxisGridDataLinkVo::CheckFieldMapRoom(268435454); }),
              QStringLiteral("<no error>"));
    EXPECT_EQ(ErrorMessageOf<Exception>([] { TAxisGridDataLinkVo::CheckFieldMapRoom(268435455); }),
              QStringLiteral("Grid requested to display more than 256 columns"));
}

TEST(AxisGridDataLink, SparseMapsTakeMissingNamesAndStrictMapsRefuseThem)
{
    TPeopleData data(TBackendVo::MemTable);
    TTestAxisGrid grid;
    grid.SetDataSource(data.Source.get());
    TAxisGridDataLinkVo* link = grid.DataLink();
    // Drops the entries the layout made, so positions count from 0 again.
    link->ClearMapping();
    link->SetSparseMap(true);
    EXPECT_TRUE(link->AddMapping(QStringLiteral("name")));
    EXPECT_FALSE(link->AddMapping(QStringLiteral("nope")));
    // The missing name makes AddMapping return false but still takes a slot, marked by -1.
    EXPECT_EQ(link->FieldCount(), 2);
    EXPECT_EQ(link->MappedFieldIndex(0), 1);
    EXPECT_EQ(link->MappedFieldIndex(1), -1);
    EXPECT_EQ(link->MappedField(0), data.Field("Name"));
    EXPECT_EQ(link->PositionOfField(data.Field("Name")), 0);
    EXPECT_FALSE(link->GetDefaultFields()); // a missing entry

    link->ClearMapping();
    link->SetSparseMap(false);
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { link->AddMapping(QStringLiteral("nope")); }),
              QStringLiteral("Field 'nope' not found"));
    const int size = link->FieldMapSize(); // the layout mapped nine fields already
    // One entry more than fits forces exactly one doubling. The same field may be mapped many
    // times.
    for (int i = 0; i < size + 1; ++i)
        link->AddMapping(QStringLiteral("Id"));
    EXPECT_EQ(link->FieldMapSize(), 2 * size);
    EXPECT_TRUE(link->GetDefaultFields());
}

} // namespace
} // namespace vorlane::test
