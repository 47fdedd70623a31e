// What bars show and write, over a memory table and over an SQL query on SQLite: the bar kind,
// check boxes, key and pick lists, lookups, next value, modifiability and the editor commit.
#include "AxisGridTestSupport.h"

#include "editors/ImageListVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/StringList.h"

#include <functional>

namespace vorlane::test {
namespace {

using AxisBarValues = AxisGridFixture;

// A solid 16 by 16 picture. The tests depend only on how many images a list holds and in what
// order, so the colour just tells one entry from the next.
QPixmap Swatch(Qt::GlobalColor Color)
{
    QPixmap p(16, 16);
    p.fill(Color);
    return p;
}

// Each case names one field, applies the settings that compete for the bar's kind, and asks
// GetBarType which one wins. The cases with two settings at once carry the precedence: check boxes
// beat a pick list, and a complete lookup beats a pick list.
TEST_P(AxisBarValues, BarKindFollowsTheOrderOfPrecedence)
{
    // The image list and the list source are handed to the bars by address, so they are declared
    // ahead of the cases and outlive every GetBarType call.
    TImageListVo images;
    images.Add(Swatch(Qt::red));
    TDataSource listSource;
    listSource.SetDataSet(Data->Countries);
    struct Case
    {
        const char* Name;
        const char* Field;
        // Null means that the kind has to come from the field alone, as it does for the boolean
        // field.
        std::function<void(TAxisBarVo*)> Setup;
        TAxisBarVoType Kind;
    };
    const Case cases[] = {
        {"boolean field", "Flag", nullptr, ctCheckboxes},
        {"check boxes beat a pick list", "Name",
         [](TAxisBarVo* b) {
             b->SetCheckboxes(true);
             b->PickList()->Add("a");
         },
         ctCheckboxes},
        {"own lookup", "CountryId",
         [&](TAxisBarVo* b) {
             // All the lookup settings are filled in, as the lookup needs both key names, the
             // dataset and the display field. The pick list entry added last is there to lose
             // against them.
             b->LookupParams()->SetKeyFieldNames("CountryId");
             b->LookupParams()->SetLookupDataSet(Data->Countries);
             b->LookupParams()->SetLookupKeyFieldNames("Id");
             b->LookupParams()->SetLookupDisplayFieldName("Name");
             b->PickList()->Add("a");
         },
         ctLookupField},
        {"drop-down list source", "Code", [&](TAxisBarVo* b) { b->DropDownBox()->SetListSource(&listSource); },
         ctDataList},
        {"graphic with DrawGraphicData", "Pic", [this](TAxisBarVo*) { Grid->SetDrawGraphicData(true); }, ctGraphicData},
        {"graphic without it", "Pic", [this](TAxisBarVo*) { Grid->SetDrawGraphicData(false); }, ctCommon},
        {"pick list alone", "Name", [](TAxisBarVo* b) { b->PickList()->Add("a"); }, ctPickList},
        {"image list", "Qty", [&](TAxisBarVo* b) { b->SetImageList(&images); }, ctKeyImageList},
        {"image list beside the text", "Qty",
         [&](TAxisBarVo* b) {
             // The image list alone would give ctKeyImageList, as the case before shows. Asking
             // for the text as well turns the bar back into a common one.
             b->SetImageList(&images);
             b->SetShowImageAndText(true);
         },
         ctCommon},
        {"key and pick lists", "Code",
         [](TAxisBarVo* b) {
             // Both lists are needed for ctKeyPickList: a key without a text to show for it leaves
             // the bar common, which is the next case.
             b->KeyList()->Add("Y");
             b->PickList()->Add("Yes");
         },
         ctKeyPickList},
        {"key list alone", "Code", [](TAxisBarVo* b) { b->KeyList()->Add("Y"); }, ctCommon},
        {"plain number", "Amount", nullptr, ctCommon},
    };
    for (const Case& c : cases) {
        // The cases share one grid, so each starts by undoing the last. Check boxes are not
        // cleared by hand below: "pick list alone" uses the Name bar after "check boxes beat a
        // pick list" and relies on this call to drop them.
        Grid->AxisBars()->RestoreDefaults();
        TAxisBarVo* bar = Bar(c.Field);
        bar->KeyList()->Clear();
        // Code serves several cases. A "Yes" left over from "key and pick lists" would make "key
        // list alone" come out as ctKeyPickList.
        bar->PickList()->Clear();
        bar->SetImageList(nullptr);
        bar->SetShowImageAndText(false);
        bar->LookupParams()->SetLookupDataSet(nullptr);
        bar->DropDownBox()->SetListSource(nullptr);
        // Calling an empty std::function throws, so the cases without a Setup must be skipped
        // here.
        if (c.Setup)
            c.Setup(bar);
        EXPECT_EQ(bar->GetBarType(), c.Kind) << c.Name;
    }
}

// With a key list, entry 0 stands for checked and entry 1 for unchecked, and a value found in
// neither is grayed. Without one the state comes from the value itself, and Null is grayed.
TEST_P(AxisBarValues, CheckBoxStatesFromValuesAndKeyLists)
{
    TAxisBarVo* code = Bar("Code");
    code->SetCheckboxes(true);
    // One entry may hold several texts split by ';'. Both "Y" of record 1 and "y" of record 2 are
    // found in entry 0, while "x" of record 3 is in no entry.
    code->KeyList()->SetStringList({"Y;y", "N"});
    TAxisBarVo* flag = Bar("Flag");
    // Qty has no key list and its check boxes are not switched on, yet it still gives a state: 1
    // is checked, 0 and 5 are unchecked, Null is grayed.
    TAxisBarVo* qty = Bar("Qty");
    struct Case
    {
        int Id;
        Qt::CheckState Code;
        Qt::CheckState Flag;
        Qt::CheckState Qty;
    };
    const Case cases[] = {
        {1, Qt::Checked, Qt::Checked, Qt::Unchecked},                   // "Y", True, 5
        {2, Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked},          // "y", False, Null
        {3, Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked}, // "x", Null, 0
    };
    for (const Case& c : cases) {
        Data->Goto(c.Id);
        EXPECT_EQ(code->GetCheckboxState(), c.Code) << c.Id;
        EXPECT_EQ(flag->GetCheckboxState(), c.Flag) << c.Id;
        EXPECT_EQ(qty->GetCheckboxState(), c.Qty) << c.Id;
    }
    Data->Goto(1);
    // The values below are only tried out on record 1. Cancel at the end takes them back.
    Data->People->Edit();
    Data->Field("Qty")->SetAsInteger(1);
    // The empty text matches neither "Y;y" nor "N", so Code is grayed until the key list below
    // gets an entry that covers it.
    Data->Field("Code")->SetAsString(QString());
    EXPECT_EQ(qty->GetCheckboxState(), Qt::Checked);
    EXPECT_EQ(code->GetCheckboxState(), Qt::PartiallyChecked);
    // "T;" splits into "T" and the empty text, so the same empty value that was grayed a moment
    // ago now belongs to entry 0 and reads as checked.
    code->KeyList()->SetStringList({"T;", "F"});
    EXPECT_EQ(code->GetCheckboxState(), Qt::Checked) << "a trailing ';' counts the empty text";
    Data->People->Cancel();
}

// Writing goes the other way round: the state picks the key list entry and its text goes into the
// field. The test calls no Edit, so the bar itself has to bring the record into edit mode.
TEST_P(AxisBarValues, WritingCheckBoxStates)
{
    TAxisBarVo* code = Bar("Code");
    code->SetCheckboxes(true);
    code->KeyList()->SetStringList({"T", "F"});
    Data->Goto(3); // "x": not in the list
    EXPECT_EQ(code->GetCheckboxState(), Qt::PartiallyChecked);
    // For a check box bar a step moves between states and is not added to the value: "x" is grayed
    // and goes to checked, which writes entry 0, "T". The next step goes to unchecked and writes
    // entry 1, "F".
    code->SetNextFieldValue(1);
    EXPECT_EQ(Data->Field("Code")->AsString(), QStringLiteral("T")) << "grayed steps to checked";
    code->SetNextFieldValue(1);
    EXPECT_EQ(Data->Field("Code")->AsString(), QStringLiteral("F"));
    // The list has entries for checked and unchecked only, so grayed is stored as Null.
    code->SetCheckboxState(Qt::PartiallyChecked);
    EXPECT_TRUE(Data->Field("Code")->IsNull());

    TAxisBarVo* flag = Bar("Flag");
    flag->SetCheckboxState(Qt::Checked);
    EXPECT_EQ(Data->Field("Flag")->Value(), Variant(true));

    // A key list too short for the state writes Null, never "" (which the number refuses).
    TAxisBarVo* qty = Bar("Qty");
    qty->SetCheckboxes(true);
    // Checked is entry 0 and writes 1. Unchecked would be entry 1, which this list does not have.
    qty->KeyList()->SetStringList({"1"});
    qty->SetCheckboxState(Qt::Checked);
    EXPECT_EQ(Data->Field("Qty")->AsInteger(), 1);
    qty->SetCheckboxState(Qt::Unchecked);
    EXPECT_TRUE(Data->Field("Qty")->IsNull());
    // Ends the edit of record 3 before the test moves on to record 1.
    Data->People->Post();

    // A key list that does not match the field's type is refused and the value stays.
    Data->Goto(1);
    // "yes" cannot become an integer, so the write must raise. ErrorMessageOf gives "<no error>"
    // when nothing was thrown, so the check below asks for some exception and leaves its wording
    // open.
    qty->KeyList()->SetStringList({"yes", "no"});
    EXPECT_NE(ErrorMessageOf<Exception>([&] { qty->SetCheckboxState(Qt::Checked); }), QStringLiteral("<no error>"));
    EXPECT_EQ(Data->Field("Qty")->AsInteger(), 5);
    Data->People->Cancel();
}

// The value is searched in the key list and its position selects the text in the pick list: 2 is
// at position 1, which shows "Two". A value that is not found uses NotInKeyListIndex as the
// position instead.
TEST_P(AxisBarValues, KeyAndPickListsShowTheirTexts)
{
    TAxisBarVo* qty = Bar("Qty");
    qty->KeyList()->SetStringList({"1", "2"});
    qty->PickList()->SetStringList({"One", "Two"});
    Data->Goto(1); // 5: not in the key list
    const struct
    {
        int Index;
        const char* Text;
    } cases[] = {{-1, ""}, {0, "One"}, {1, "Two"}, {7, ""}};
    for (const auto& c : cases) {
        // Record 1 holds 5, which is in no key, so each index here acts as the fallback position.
        // Both -1 and 7 lie outside the two texts and show nothing rather than fail.
        qty->SetNotInKeyListIndex(c.Index);
        EXPECT_EQ(qty->DisplayText(), QString::fromLatin1(c.Text)) << c.Index;
        EXPECT_EQ(qty->EditText(), QString::fromLatin1(c.Text)) << c.Index;
    }
    Data->People->Edit();
    Data->Field("Qty")->SetAsInteger(2);
    EXPECT_EQ(qty->DisplayText(), QStringLiteral("Two"));
    // The image index is the position in the key list, here 1 for the value 2. It needs no image
    // list on the bar.
    EXPECT_EQ(qty->GetImageIndex(), 1);
    Data->People->Cancel();
}

// A step from Null lands on 0 whatever its size or sign, since Null counts as the negated step: -1
// + 1 going up, 1 - 1 going down. Only the second step leaves 0.
TEST_P(AxisBarValues, UpAndDownFromNullCountNullAsMinusStep)
{
    TAxisBarVo* qty = Bar("Qty");
    Data->Goto(2); // Null
    qty->SetNextFieldValue(1);
    EXPECT_EQ(Data->Field("Qty")->Value(), Variant(0));
    qty->SetNextFieldValue(1);
    EXPECT_EQ(Data->Field("Qty")->Value(), Variant(1));
    // Puts Null back within the same edit, so the step down also starts from no value.
    Data->Field("Qty")->Clear();
    qty->SetNextFieldValue(-1);
    EXPECT_EQ(Data->Field("Qty")->Value(), Variant(0));
    qty->SetIncrement(2.5);
    TAxisBarVo* amount = Bar("Amount");
    // Amount is Null in record 2 too, so the sum is 2.5 - 2.5. Both are exact in binary, which is
    // why the result can be compared with == below.
    amount->SetNextFieldValue(-2.5);
    EXPECT_EQ(Data->Field("Amount")->AsFloat(), 0.0);
    Data->People->Post();
}

TEST_P(AxisBarValues, ARefusedStepIsReportedAndTheValueStays)
{
    QStringList reported;
    // While the scope lives, reported exceptions end up in this list. SetNextFieldValue is
    // expected to hand its failure to the handler instead of throwing it at the caller, so the
    // call below is not wrapped.
    TExceptionHandlerScope scope([&](const QString&, const QString& Message) { reported << Message; });
    Data->Goto(1);
    Bar("Qty")->SetNextFieldValue(1e30); // past even a 64-bit integer
    EXPECT_EQ(reported.size(), 1);
    EXPECT_EQ(Data->Field("Qty")->AsLargeInt(), 5);
    Data->People->Cancel();
}

// For bars with a list the step moves through the entries and wraps at both ends. A value that is
// not in the list has no position to count from, so a step up starts at the first entry.
TEST_P(AxisBarValues, NextValueWrapsOverListsImagesAndLookups)
{
    TAxisBarVo* code = Bar("Code");
    code->PickList()->SetStringList({"a", "b", "c"});
    Data->Goto(1); // "Y": not in the list
    QStringList seen;
    // "Y" goes to "a", then "b", "c", and past the end back to "a". The two steps down wrap to "c"
    // and then reach "b".
    for (double step : {1.0, 1.0, 1.0, 1.0, -1.0, -1.0}) {
        code->SetNextFieldValue(step);
        seen << Data->Field("Code")->AsString();
    }
    EXPECT_EQ(seen, (QStringList{"a", "b", "c", "a", "c", "b"}));

    TImageListVo images;
    for (Qt::GlobalColor c : {Qt::red, Qt::green, Qt::blue})
        images.Add(Swatch(c));
    TAxisBarVo* qty = Bar("Qty");
    qty->SetImageList(&images);
    QList<int> indexes;
    // Three images allow the indexes 0 to 2. After 0 and 1 the steps down give 0 and then wrap to
    // 2, the last image.
    for (double step : {1.0, 1.0, -1.0, -1.0}) { // from 5: past the end wraps to 0
        qty->SetNextFieldValue(step);
        indexes << Data->Field("Qty")->AsInteger();
    }
    EXPECT_EQ(indexes, (QList<int>{0, 1, 0, 2}));
    Data->People->Post();

    TAxisBarVo* country = Bar("CountryId");
    country->LookupParams()->SetKeyFieldNames("CountryId");
    country->LookupParams()->SetLookupDataSet(Data->Countries);
    country->LookupParams()->SetLookupKeyFieldNames("Id");
    country->LookupParams()->SetLookupDisplayFieldName("Name");
    Data->Goto(3); // 9: not in the list, so the first record
    QStringList countries;
    // 9 leads to France and the next step to Spain. The third wraps to France, and the step back
    // wraps to Spain. Reading DisplayText shows that a key was stored which the lookup can
    // resolve.
    for (double step : {1.0, 1.0, 1.0, -1.0}) {
        country->SetNextFieldValue(step);
        countries << country->DisplayText();
    }
    EXPECT_EQ(countries, (QStringList{"France", "Spain", "France", "Spain"}));
    Data->People->Cancel();
}

// Texts are cached per key value, and a change in the lookup dataset must drop what was cached, or
// the bar would go on showing the old name.
TEST_P(AxisBarValues, LookupTextsComeFromACacheThatFollowsTheList)
{
    TAxisBarVo* country = Bar("CountryId");
    TAxisBarLookupDataVo* lookup = country->LookupParams();
    lookup->SetKeyFieldNames("CountryId");
    lookup->SetLookupDataSet(Data->Countries);
    lookup->SetLookupKeyFieldNames("Id");
    lookup->SetLookupDisplayFieldName("Name");
    const struct
    {
        int Id;
        const char* Text;
    } cases[] = {{1, "France"}, {2, "Spain"}, {3, ""}};
    // The second pass asks for the same keys again. Six reads leave three cached entries, for 1, 2
    // and 9, so a key that finds nothing is remembered as well.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            Data->Goto(c.Id);
            EXPECT_EQ(country->DisplayText(), QString::fromLatin1(c.Text)) << c.Id;
        }
    EXPECT_EQ(lookup->CachedCount(), 3) << "one search per key, not per read";
    Data->Countries->First();
    Data->Countries->Edit();
    // Changes the name behind key 1 after it was cached as "France". Record 1 keeps its key, so
    // only a refreshed cache can give the new text.
    Data->Countries->FieldByName("Name")->SetAsString("Francia");
    Data->Countries->Post();
    Data->Goto(1);
    EXPECT_EQ(country->DisplayText(), QStringLiteral("Francia"));
    // The edit value is the stored key, not the text shown for it.
    EXPECT_EQ(country->EditValue(), Variant(1));

    // The special row stands for its own key, and for no key while it shows for those.
    TSpecRowVo* special = country->DropDownSpecRow();
    special->SetCellsText(QStringLiteral("(none)"));
    // 9 is the CountryId of record 3 and is missing from Countries, so the text can come only from
    // the special row.
    special->SetValue(Variant(9));
    special->SetVisible(true);
    Data->Goto(3);
    EXPECT_EQ(country->DisplayText(), QStringLiteral("(none)"));
    Data->People->Edit();
    // Null is not the row's own key 9. The text still appears because ShowIfNotInKeyList is on
    // until it is switched off below, and then the cell is empty.
    Data->Field("CountryId")->Clear();
    EXPECT_EQ(country->DisplayText(), QStringLiteral("(none)"));
    special->SetShowIfNotInKeyList(false);
    EXPECT_EQ(country->DisplayText(), QString());
    Data->People->Cancel();
}

// CanModify(false) only asks, while CanModify(true) also brings the dataset into edit mode. Both
// must give the same answer for every case.
TEST_P(AxisBarValues, CanModifyAsksGridLinkBarAndField)
{
    struct Case
    {
        const char* Name;
        const char* Field;
        std::function<void()> Setup;
        bool Expected;
    };
    const Case cases[] = {
        {"plain field", "Name", nullptr, true},
        {"read-only grid", "Name", [this] { Grid->SetReadOnly(true); }, false},
        {"read-only bar", "Name", [this] { Bar("Name")->SetReadOnly(true); }, false},
        {"read-only field", "Name", [this] { Data->Field("Name")->SetReadOnly(true); }, false},
        {"no update allowed", "Name",
         [this] {
             // Leaves out alopUpdateVo while the dataset is browsing, so the existing record may
             // not be changed.
             Grid->SetAllowedOperations({alopInsertVo, alopAppendVo});
         },
         false},
        {"no update while inserting", "Name",
         [this] {
             // The same right is missing here, but the record is a new one, and filling it in
             // counts as inserting.
             Grid->SetAllowedOperations({alopInsertVo});
             Data->People->Append();
         },
         true},
        {"cell made read-only by its event", "Name",
         [this] { Bar("Name")->OnGetCellParams = [](TAxisBarVo*, bool, TColCellParamsVo& p) { p.ReadOnly = true; }; },
         false},
        {"picture blob", "Pic", nullptr, false},
        {"memo without DrawMemoText", "Notes", nullptr, false},
        {"memo with DrawMemoText", "Notes", [this] { Grid->SetDrawMemoText(true); }, true},
    };
    for (const Case& c : cases) {
        // An earlier case can leave the dataset editing or inserting. This comes first so that the
        // next case starts from a browsing dataset.
        Data->People->Cancel();
        Grid->SetReadOnly(false);
        Grid->SetDrawMemoText(false);
        Grid->SetAllowedOperations({alopInsertVo, alopUpdateVo, alopDeleteVo, alopAppendVo});
        // Name is the only field whose own settings and bar the cases change, so it is the only
        // one to reset.
        Data->Field("Name")->SetReadOnly(false);
        Bar("Name")->ResetReadOnly();
        Bar("Name")->OnGetCellParams = nullptr;
        if (c.Setup)
            c.Setup();
        // The asking call has to run before CanModify(true), which changes the state that is
        // compared here.
        const TDataSetState before = Data->People->State();
        EXPECT_EQ(Bar(c.Field)->CanModify(false), c.Expected) << c.Name;
        EXPECT_EQ(Data->People->State(), before) << c.Name << ": no side effect";
        EXPECT_EQ(Bar(c.Field)->CanModify(true), c.Expected) << c.Name;
        if (c.Expected) {
            // IsEditMode has to accept inserting as well, since one of the allowed cases is in
            // that state.
            EXPECT_TRUE(IsEditMode(Data->People->State())) << c.Name;
        }
    }
    Data->People->Cancel();
}

// Typed text waits in the grid until UpdateData runs, directly or through Post. The bar kind then
// decides what is written: the text itself, the key of a pick text, or the key of a lookup record.
TEST_P(AxisBarValues, UpdateDataWritesTheEditorTextByBarKind)
{
    // The test grid has no fixed columns, so a position among the visible bars is also the column
    // number. Row 1 is the current record.
    Grid->SetCol(Grid->VisibleAxisBars().IndexOf(Bar("Name")));
    Grid->SetEditText(Grid->Col(), 1, QStringLiteral("Zoe"));
    EXPECT_TRUE(Grid->DataLink()->Modified());
    Data->People->Post(); // asks the link for its data
    EXPECT_EQ(Data->Field("Name")->AsString(), QStringLiteral("Zoe"));
    EXPECT_FALSE(Grid->DataLink()->Modified());

    TAxisBarVo* code = Bar("Code");
    code->PickList()->SetStringList({"Y", "N"});
    QStringList notInList;
    // Recheck stays false, so the unknown "Q" is reported and then written as typed. Without a key
    // list the pick list offers texts but does not limit the field to them.
    code->OnNotInList = [&](TAxisBarVo*, const QString& Text, bool&) { notInList << Text; };
    Grid->SetCol(Grid->VisibleAxisBars().IndexOf(code));
    Grid->GetEditText(Grid->Col(), 1);
    Grid->SetEditText(Grid->Col(), 1, QStringLiteral("Q"));
    Grid->UpdateData();
    EXPECT_EQ(notInList, QStringList{"Q"});
    EXPECT_EQ(Data->Field("Code")->AsString(), QStringLiteral("Q"));

    TAxisBarVo* qty = Bar("Qty");
    qty->KeyList()->SetStringList({"1", "2"});
    qty->PickList()->SetStringList({"One", "Two"});
    Grid->SetCol(Grid->VisibleAxisBars().IndexOf(qty));
    // Qty holds 5, which is not in the key list, so the editor starts out empty.
    EXPECT_EQ(Grid->GetEditText(Grid->Col(), 1), QString());
    // The text is compared without regard to case: "two" finds "Two" at position 1, and the key at
    // that position, "2", is written.
    Grid->SetEditText(Grid->Col(), 1, QStringLiteral("two"));
    Grid->UpdateData();
    EXPECT_EQ(Data->Field("Qty")->AsInteger(), 2) << "the key of the pick text";

    TAxisBarVo* country = Bar("CountryId");
    country->LookupParams()->SetKeyFieldNames("CountryId");
    country->LookupParams()->SetLookupDataSet(Data->Countries);
    country->LookupParams()->SetLookupKeyFieldNames("Id");
    country->LookupParams()->SetLookupDisplayFieldName("Name");
    // Adds the typed name as country 3 and asks for a second search, which then finds the new
    // record and its key.
    country->OnNotInList = [&](TAxisBarVo*, const QString& Text, bool& Recheck) {
        Data->Countries->AppendRecord({Variant(3), Variant(Text)});
        Recheck = true;
    };
    Grid->SetCol(Grid->VisibleAxisBars().IndexOf(country));
    EXPECT_EQ(Grid->GetEditText(Grid->Col(), 1), QStringLiteral("France"));
    // Found without regard to case, so OnNotInList must not run. If it did, the field would end up
    // with the key 3 of an added record instead of 2.
    Grid->SetEditText(Grid->Col(), 1, QStringLiteral("spain"));
    Grid->UpdateData();
    EXPECT_EQ(Data->Field("CountryId")->AsInteger(), 2);
    Grid->SetEditText(Grid->Col(), 1, QStringLiteral("Italy"));
    Grid->UpdateData();
    EXPECT_EQ(Data->Field("CountryId")->AsInteger(), 3) << "added by OnNotInList and found again";
    Data->People->Post();
}

TEST_P(AxisBarValues, TypedTextFiltersTheListAndTheFilterGoesAgain)
{
    TAxisBarVo* code = Bar("Code");
    TDataSet* list = Data->Countries;
    // Walks the list from the first record to the end and so collects just the names the current
    // filter lets through.
    const auto names = [&] {
        QStringList result;
        for (list->First(); !list->Eof(); list->Next())
            result << list->FieldByName("Name")->AsString();
        return result;
    };
    // "an" is inside "France" but does not begin it, so it matches only with the contains type.
    // The empty text must stay last, because it lifts the filter and the check after the loop
    // expects none.
    const struct
    {
        TListSourceAutoFilterTypeVo Type;
        const char* Text;
        QStringList Names;
    } cases[] = {
        {lsftBeginsWithVo, "fr", {"France"}},
        {lsftBeginsWithVo, "an", {}},
        {lsftContainsVo, "AN", {"France"}},
        {lsftContainsVo, "'; x", {}}, // typed text is only ever compared, never parsed
        {lsftBeginsWithVo, "", {"France", "Spain"}},
    };
    for (const auto& c : cases) {
        code->DropDownBox()->SetListSourceAutoFilterType(c.Type);
        // The list is passed in directly and the bar has no list source. It supplies only the
        // filter type.
        code->DefaultDropDownBoxApplyTextFilter(list, QStringLiteral("Name"), QString::fromLatin1(c.Text));
        EXPECT_EQ(names(), c.Names) << c.Text;
    }
    EXPECT_FALSE(list->Filtered());
}

// TEST_P bodies do not run until their suite is instantiated. The name must be the one used in the
// tests above.
VORLANE_AXIS_GRID_BACKENDS(AxisBarValues);

} // namespace
} // namespace vorlane::test
