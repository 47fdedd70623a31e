// The default cascade of a bar: its own assigned value, else the grid's bar defaults, else the
// field's or the grid's value; what is streamed; restoring defaults.
#include "AxisGridTestSupport.h"

#include "platform/core/PropertyInfo.h"

namespace vorlane::test {
namespace {

class AxisBarCascade : public ::testing::Test
{
protected:
    void SetUp() override { Grid.SetDataSource(Data.Source.get()); }
    TAxisBarVo* Bar(const char* Name) { return Grid.Bar(QString::fromLatin1(Name)); }

    TPeopleData Data{TBackendVo::MemTable};
    TTestAxisGrid Grid;
};

TEST_F(AxisBarCascade, UnassignedValuesComeFromTheFieldOrTheGrid)
{
    // What a bar reports for a field while nothing has been set on the bar itself.
    struct Case
    {
        const char* Field;
        TAlignment Alignment;
        bool WordWrap;
        bool Checkboxes;
        // False for the flag field, which is shown as a check box and has no text to type.
        bool TextEditing;
    };
    const Case cases[] = {
        {"Name", taLeftJustify, true, false, true},
        {"Amount", taRightJustify, false, false, true},
        {"Notes", taLeftJustify, true, false, true},
        {"Flag", taLeftJustify, false, true, false},
    };
    for (const Case& c : cases) {
        TAxisBarVo* bar = Bar(c.Field);
        EXPECT_EQ(bar->Alignment(), c.Alignment) << c.Field;
        EXPECT_EQ(bar->WordWrap(), c.WordWrap) << c.Field;
        EXPECT_EQ(bar->Checkboxes(), c.Checkboxes) << c.Field;
        EXPECT_EQ(bar->TextEditing(), c.TextEditing) << c.Field;
        // Reading the values above must not mark them as assigned, or later changes in the grid or
        // field would no longer get through.
        EXPECT_TRUE(bar->AssignedValues().IsEmpty()) << c.Field;
    }
    TAxisBarVo* name = Bar("Name");
    // The bar is not touched: colour and font are looked up when asked for, so a change in the
    // grid shows at once.
    Grid.SetColor(clYellow);
    EXPECT_EQ(name->Color(), clYellow);
    QFont font = Grid.font();
    font.setPointSize(17);
    Grid.setFont(font);
    EXPECT_EQ(name->Font().pointSize(), 17);
    EXPECT_FALSE(name->ReadOnly());
    // A read-only field is enough, and so is a read-only grid. The field is set back first so that
    // each is tested alone.
    Data.Field("Name")->SetReadOnly(true);
    EXPECT_TRUE(name->ReadOnly());
    Data.Field("Name")->SetReadOnly(false);
    Grid.SetReadOnly(true);
    EXPECT_TRUE(name->ReadOnly());
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Name"));
    Data.Field("Name")->SetDisplayLabel(QStringLiteral("Full name"));
    EXPECT_EQ(name->Title()->Caption(), QStringLiteral("Full name"));
    EXPECT_EQ(name->Title()->Color(), Grid.FixedColor());
}

TEST_F(AxisBarCascade, GridDefaultsFillTheMiddleOfTheCascade)
{
    TAxisBarVo* name = Bar("Name");
    TAxisBarDefValuesVo* defs = Grid.AxisBarDefValues();
    defs->SetAlwaysShowEditButton(true);
    defs->SetDblClickNextVal(true);
    defs->SetLayout(tlCenter);
    defs->SetToolTips(true);
    defs->Title()->SetColor(clAqua);
    defs->Title()->SetTitleButton(true);
    EXPECT_TRUE(name->AlwaysShowEditButton());
    EXPECT_TRUE(name->DblClickNextVal());
    EXPECT_EQ(name->Layout(), tlCenter);
    EXPECT_TRUE(name->ToolTips());
    EXPECT_EQ(name->Title()->Color(), clAqua);
    EXPECT_TRUE(name->Title()->TitleButton());
    // The bar's own false wins over the default true: what counts is that the value was assigned,
    // not what it is.
    name->SetToolTips(false);
    name->Title()->SetColor(clRed);
    EXPECT_FALSE(name->ToolTips());
    EXPECT_EQ(name->Title()->Color(), clRed);
    EXPECT_TRUE(name->IsAssigned(cvToolTips));
    EXPECT_TRUE(name->IsAssigned(cvTitleColor));
}

TEST_F(AxisBarCascade, OnlyAssignedValuesThatDifferFromTheDefaultAreStored)
{
    TAxisBarVo* amount = Bar("Amount");
    // Asks the streaming code whether it would write the property. An unknown name also gives
    // false, so the checks that expect true further down prove that the names are right.
    const auto stored = [&](const char* Prop) {
        const TPropertyInfo* info = FindPublishedProperty(amount->metaObject(), QString::fromLatin1(Prop));
        return info && IsStoredProp(amount, *info);
    };
    EXPECT_FALSE(stored("Alignment"));
    amount->SetAlignment(taRightJustify); // assigned, but the field's own alignment
    EXPECT_TRUE(amount->IsAssigned(cvAlignment));
    EXPECT_FALSE(stored("Alignment"));
    // Differs from the right alignment that comes from the numeric field, so now it has to be
    // written.
    amount->SetAlignment(taCenter);
    EXPECT_TRUE(stored("Alignment"));
    amount->SetColor(clRed);
    amount->Title()->SetCaption(QStringLiteral("Sum"));
    EXPECT_TRUE(stored("Color"));

    // Clears the title's values along with the bar's own, so the caption falls back to the field
    // name.
    amount->RestoreDefaults();
    EXPECT_TRUE(amount->AssignedValues().IsEmpty());
    EXPECT_EQ(amount->Alignment(), taRightJustify);
    EXPECT_EQ(amount->Color(), Grid.Color());
    EXPECT_EQ(amount->Title()->Caption(), QStringLiteral("Amount"));
}

TEST_F(AxisBarCascade, ABarWithoutGridHasItsOwnDefaults)
{
    // A collection with no grid behind it: the bar has neither grid nor field to ask and must fall
    // back on fixed values without touching a null pointer.
    TGridAxisBarsVo loose(nullptr, TCollectionItemClass::Of<TAxisBarVo>());
    TAxisBarVo* bar = loose.Add();
    EXPECT_EQ(bar->Color(), clWindow);
    EXPECT_EQ(bar->Alignment(), taLeftJustify);
    EXPECT_EQ(bar->Title()->Color(), clBtnFace);
    EXPECT_FALSE(bar->ReadOnly());
    EXPECT_EQ(bar->DisplayText(), QString());
    // Not read-only, yet there is no data to change, so the answer is still false.
    EXPECT_FALSE(bar->CanModify(true));
}

} // namespace
} // namespace vorlane::test
