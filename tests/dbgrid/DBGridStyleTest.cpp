// The look objects of the data grid: line colours by scheme, the style's defaults, sort-marker
// sizes and its grids, and when edit buttons show in data cells.
#include "DBGridTestSupport.h"

namespace vorlane::test {
namespace {

using DBGridStyle = DBGridFixture;

TEST_F(DBGridStyle, LineColoursFollowTheScheme)
{
    TDBGridLineParamsVo* lines = Grid->GridLineParams();
    struct Case
    {
        TGridLinesColorSchemeVo Scheme;
        bool Flat;
        TGridLinesColorSchemeVo Actual;
    } cases[] = {
        {glcsDefaultVo, false, glcsClassicVo},
        {glcsDefaultVo, true, glcsFlatVo},
        {glcsThemedVo, false, glcsThemedVo},
    };
    for (const Case& c : cases) {
        lines->SetColorScheme(c.Scheme);
        Grid->SetFlat(c.Flat);
        EXPECT_EQ(lines->GetActualColorScheme(), c.Actual);
    }
    lines->SetColorScheme(glcsFlatVo);
    EXPECT_EQ(lines->GetDarkColor(), RGBColor(128, 128, 128));
    lines->SetColorScheme(glcsThemedVo);
    EXPECT_EQ(lines->GetDarkColor(), RGBColor(203, 199, 184));
    // The data boundary: the dark colour while both data colours agree, else their blend.
    EXPECT_EQ(lines->GetDataBoundaryColor(), lines->GetDarkColor());
    lines->Colors()->SetDataHorzColor(clRed);
    lines->Colors()->SetDataVertColor(clBlue);
    EXPECT_EQ(lines->GetDataBoundaryColor(), MixColors(clRed, clBlue, 128));
    lines->SetDataBoundaryColor(clLime);
    EXPECT_EQ(lines->GetDataBoundaryColor(), clLime);
}

TEST_F(DBGridStyle, StyleDefaultsMarkersAndItsGrids)
{
    auto style = std::make_unique<TDBGridVoStyle>();
    EXPECT_EQ(style->ActualSortMarkerStyle(smstDefaultVo), smstFrameVo);
    EXPECT_EQ(style->ActualSortMarkerStyle(smstThemeDefinedVo), smstFrameVo);
    EXPECT_EQ(style->GetSortMarkerSize(smstFrameVo), QSize(7, 8));
    EXPECT_EQ(style->GetSortMarkerSize(smstSolidVo), QSize(9, 5));
    EXPECT_EQ(style->GetSortMarkerSize(smstClassicVo), QSize(8, 7));
    style->SetSelectionColor(RGBColor(0, 120, 215));
    EXPECT_EQ(style->GetSelectionInactiveColor(Grid->palette()), RGBColor(94, 94, 94));
    style->SetDataCellHorzOffset(0);
    EXPECT_EQ(style->GetDataCellHorzOffset(Grid.get(), nullptr), 0);
    Grid->SetStyle(style.get());
    EXPECT_EQ(Grid->ActualStyle(), style.get());
    // Freeing the style gives the grid the default style back.
    style.reset();
    EXPECT_EQ(Grid->Style(), nullptr);
    EXPECT_EQ(Grid->ActualStyle(), DBGridVoDefaultStyle());
}

TEST_F(DBGridStyle, EditButtonsShowWhereTheOptionsAllow)
{
    TColumnVo* name = Column("Name");
    EXPECT_FALSE(Grid->IsDrawEditButton(name, Grid->Row()));
    name->SetAlwaysShowEditButton(true);
    const int current = Grid->Row();
    struct Case
    {
        TEditButtonsShowOptionsVo Options;
        int Row;
        bool Shows;
    } cases[] = {
        {{}, current + 1, true},
        {{sebShowOnlyForCurRowVo}, current + 1, false},
        {{sebShowOnlyForCurRowVo}, current, true},
        {{sebShowOnlyForCurCellVo}, current, false}, // the current cell is in another column
        {{sebShowOnlyWhenDataEditingVo}, current, false},
    };
    for (const Case& c : cases) {
        Grid->SetEditButtonsShowOptions(c.Options);
        EXPECT_EQ(Grid->IsDrawEditButton(name, c.Row), c.Shows);
    }
    Data->Table->Edit();
    EXPECT_TRUE(Grid->IsDrawEditButton(name, current));
    Data->Table->Cancel();
}

} // namespace
} // namespace vorlane::test
