// Row categories: grouping by category name (with category properties), by empty or filled
// value of the current record, and by field type; expansion and the tree's rules.
#include "VertGridTestSupport.h"

#include <QKeyEvent>
#include <QTest>

namespace vorlane::test {
namespace {

using VertGridCategories = VertGridFixture;

// Card() puts a category's caption in brackets and adds "-" when it is collapsed; the rows of a
// collapsed category are left out of the list. That is why Id, which has no category name, never
// shows up in the expected lists although its group does.
TEST_F(VertGridCategories, ByNameUnassignedRowsComeLastUnlessAPropertyNamesThem)
{
    UseCategories(cgtFieldRowCategoryNameVo);
    // Only Id, Name and Age stay visible, one for each case: no category name, "B" and "A".
    for (TFieldRowVo* row :
         {Row("Id"), Row("Name"), Row("Age"), Row("Notes"), Row("Flag"), Row("Pic"), Row("Joined"), Row("Key")})
        row->SetVisible(row == Row("Id") || row == Row("Name") || row == Row("Age"));
    Row("Id")->SetCategoryName(QString());
    Row("Name")->SetCategoryName(QStringLiteral("B"));
    Row("Age")->SetCategoryName(QStringLiteral("A"));
    TDBVertGridCategoryPropListVo* props = Grid->RowCategories()->CategoryProps();
    TDBVertGridCategoryPropVo* a = props->Add();
    a->SetName(QStringLiteral("A"));
    a->SetDefaultExpanded(true);
    TDBVertGridCategoryPropVo* b = props->Add();
    b->SetName(QStringLiteral("B"));
    b->SetDisplayText(QStringLiteral("Bee"));
    b->SetDefaultExpanded(true);
    // The default expansion takes effect when a category node is made, so nodes that were built
    // before the properties existed have to go first. RowCategoriesChanged then builds them again
    // with the properties in place.
    Grid->RowCategories()->CategoriesTree()->Clear(); // categories made from now on
    Grid->RowCategoriesChanged();
    // "B" is shown by its display text "Bee", while "A" has none and falls back to its name. The
    // unassigned group has no property yet, so it gets the built-in caption, starts collapsed and
    // comes last.
    EXPECT_EQ(Card(), QStringList({"[A]", "Age", "[Bee]", "Name", "[(Not assigned)]-"}));

    TDBVertGridCategoryPropVo* unassigned = props->Add();
    unassigned->SetName(QString());
    // Index 0 puts the property of the empty name ahead of "A" and "B", and the card follows the
    // order of the properties.
    unassigned->SetIndex(0);
    EXPECT_EQ(Card().first(), QStringLiteral("[(Not assigned)]-")) << "a property of the empty name puts it first";
    unassigned->SetDisplayText(QStringLiteral("Other"));
    EXPECT_EQ(Card().first(), QStringLiteral("[Other]-"));
    // Deleting the object is enough to take the property out of the list; the pointer must not be
    // used afterwards. The group loses both its first place and the caption "Other".
    delete unassigned;
    EXPECT_EQ(Card().last(), QStringLiteral("[(Not assigned)]-")) << "its caption comes back without a property";
}

// The expected order is the one in which the kinds first turn up in field order: Id gives Numeric,
// Name gives Text, Age joins Numeric, Notes opens (Other), and so on, until Key joins Numeric
// again at the end.
TEST_F(VertGridCategories, ByFieldTypeNamesTheKindOfEachField)
{
    UseCategories(cgtFieldDataTypeVo);
    // ExpandAll reaches only the categories that exist at this moment. It has to run before the
    // free row is added, or "(Unknown)" would be expanded too.
    Grid->RowCategories()->CategoriesTree()->ExpandAll();
    // A row added by hand has no field behind it, which is what puts it under "(Unknown)".
    TFieldRowVo* free = Grid->Rows()->Add();
    free->RowLabel()->SetCaption(QStringLiteral("Free"));
    EXPECT_EQ(Card(), QStringList({
                          "[Numeric]",
                          "Id",
                          "Age",
                          "Key",
                          "[Text]",
                          "Name",
                          "[(Other)]",
                          "Notes",
                          "[Boolean]",
                          "Flag",
                          "[BLOB]",
                          "Pic",
                          "[DateTime]",
                          "Joined",
                          "[(Unknown)]-",
                      }))
        << "a new category starts collapsed";
    struct Case
    {
        const char* Field;
        const char* Category;
    };
    // The same names are asked of the classifying function directly, so a wrong card can be told
    // apart from a wrong classification. Notes is the case to watch: it holds text but counts as
    // "(Other)", not "Text".
    for (const Case& c : {Case{"Id", "Numeric"}, Case{"Key", "Numeric"}, Case{"Notes", "(Other)"}, Case{"Pic", "BLOB"},
                          Case{"Joined", "DateTime"}, Case{"Name", "Text"}, Case{"Flag", "Boolean"}})
        EXPECT_EQ(FieldDataTypeCategoryVo(Data.Table.FieldByName(QString::fromLatin1(c.Field))),
                  QString::fromLatin1(c.Category))
            << c.Field;
    // A null field is valid input and gives the category that the free row landed in above.
    EXPECT_EQ(FieldDataTypeCategoryVo(nullptr), QStringLiteral("(Unknown)"));
}

// The grouping depends on the values of the current record, so each move to another record can
// shift rows between the two categories, or make one of them appear or vanish.
TEST_F(VertGridCategories, ByValueRegroupsOnRecordChangeKeepingTheUsersExpansion)
{
    UseCategories(cgtEmptyNotEmptyValueVo);
    // Of the three rows left, only Age differs in being filled or empty among the records visited,
    // so every change in the card comes from that one row.
    for (const char* name : {"Pic", "Joined", "Key", "Flag", "Notes"})
        Row(name)->SetVisible(false);
    EXPECT_EQ(Card(), QStringList({"[Filled values]", "Id", "Name", "Age"}));
    TDBVertGridCategoryTreeListVo* tree = Grid->RowCategories()->CategoriesTree();
    Data.Table.Next(); // Bob has no age
    // Age has moved to "Empty values", but that category is new and therefore collapsed, so the
    // list shows its caption without the row.
    EXPECT_EQ(Card(), QStringList({"[Filled values]", "Id", "Name", "[Empty values]-"}));
    // Both categories are switched to the opposite of their present state, so a card that merely
    // fell back to the defaults would not pass the checks below.
    tree->CategoryTreeNodeByName(QStringLiteral("Empty values"))->Expand();
    tree->CategoryTreeNodeByName(QStringLiteral("Filled values"))->Collapse();
    EXPECT_EQ(Card(), QStringList({"[Filled values]-", "[Empty values]", "Age"}));
    Data.Table.Next(); // Cid: everything filled, "Empty values" goes
    EXPECT_EQ(Card(), QStringList({"[Filled values]-"}));
    // The expansion has to outlive the category itself: "Empty values" had no place in the card of
    // the record just left, yet it returns expanded with Age under it.
    Data.Table.Prior(); // back: it comes back as the user left it
    EXPECT_EQ(Card(), QStringList({"[Filled values]-", "[Empty values]", "Age"}));
}

// Field row nodes are leaves. There are three ways to give one a child (a new category, a new
// field row, a moved node), and each must be refused with the same message before the tree is
// touched.
TEST_F(VertGridCategories, AFieldRowNodeHasNoChildren)
{
    UseCategories(cgtFieldRowCategoryNameVo);
    TDBVertGridCategoryTreeListVo* tree = Grid->RowCategories()->CategoriesTree();
    TDBVertGridCategoryTreeNodeVo* fieldNode = tree->FieldRowNode(Row("Id"));
    ASSERT_NE(fieldNode, nullptr);
    TDBVertGridCategoryTreeNodeVo* other = tree->FieldRowNode(Row("Name"));
    const QString expected = QStringLiteral("FieldRow node can't containt subnodes.");
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { tree->CreateCategoryRow(fieldNode, QStringLiteral("x")); }), expected);
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { tree->CreateFieldRow(fieldNode, Row("Age")); }), expected);
    // naAddChildVo asks for a place below the target rather than beside it, which is what makes
    // this move illegal.
    EXPECT_EQ(ErrorMessageOf<Exception>([&] { tree->MoveTo(other, fieldNode, true, naAddChildVo); }), expected);
    EXPECT_EQ(fieldNode->Count(), 0);
    EXPECT_EQ(tree->FieldRowNode(Row("Name")), other) << "the refused move changed nothing";
}

TEST_F(VertGridCategories, KeysAndClicksExpandAndCollapseACategory)
{
    UseCategories(cgtFieldRowCategoryNameVo);
    for (const char* name : {"Id", "Name"})
        Row(name)->SetCategoryName(QStringLiteral("Main"));
    TDBVertGridCategoryTreeListVo* tree = Grid->RowCategories()->CategoriesTree();
    TDBVertGridCategoryTreeNodeVo* main = tree->CategoryTreeNodeByName(QStringLiteral("Main"));
    ASSERT_NE(main, nullptr);
    // The keys act on the current grid row, so the category's own row has to be selected before
    // any key is sent.
    Grid->SelectGridRow(Grid->GridRowOfNode(main));
    int expanded = 0, collapsed = 0;
    Grid->OnRowCategoriesNodeExpanded = [&](TCustomDBVertGridVo*, TDBVertGridCategoryTreeNodeVo*) { ++expanded; };
    Grid->OnRowCategoriesNodeCollapsed = [&](TCustomDBVertGridVo*, TDBVertGridCategoryTreeNodeVo*) { ++collapsed; };
    struct Case
    {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        bool Expanded;
    };
    // The cases build on each other, each starting from the state the last one left. Right, keypad
    // asterisk and keypad plus expand, which gives the 3 events counted below; Left and keypad
    // minus collapse, which gives the 2. Ctrl with keypad minus collapses every category at once
    // and raises no event for a single node.
    for (const Case& c : {Case{Qt::Key_Right, Qt::NoModifier, true}, Case{Qt::Key_Left, Qt::NoModifier, false},
                          Case{Qt::Key_Asterisk, Qt::KeypadModifier, true},
                          Case{Qt::Key_Minus, Qt::KeypadModifier, false}, Case{Qt::Key_Plus, Qt::KeypadModifier, true},
                          Case{Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, false}}) {
        QTest::keyClick(Grid.get(), c.Key, c.Mods);
        EXPECT_EQ(main->Expanded(), c.Expanded) << c.Key;
        EXPECT_EQ(Grid->CategoryNodeAt(Grid->Row()), main) << "the category row stays current";
    }
    EXPECT_EQ(expanded, 3);
    EXPECT_EQ(collapsed, 2) << "collapsing all tells no single node";
    EXPECT_EQ(Card(), QStringList({"[Main]-", "[(Not assigned)]-"})) << "collapsed: the rows are out of the card";

    // The key presses work on a hidden grid, but the click needs real cell geometry, so the window
    // must be exposed before the point is computed.
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    // The expand glyph is taken to cover the point 8 pixels right of and below the cell's top left
    // corner. A change to its size or indent can make this click miss.
    const QPoint glyph = Grid->CellRect(0, Grid->GridRowOfNode(main)).topLeft() + QPoint(8, 8);
    QTest::mouseClick(Grid.get(), Qt::LeftButton, Qt::NoModifier, glyph);
    EXPECT_TRUE(main->Expanded()) << "a click on the glyph toggles";
    EXPECT_EQ(Card(), QStringList({"[Main]", "Id", "Name", "[(Not assigned)]-"}));
}

// The second argument is a step among the siblings: -1 is one place up, 1 is one place down.
// CanMoveCategoryNode answers without moving anything.
TEST_F(VertGridCategories, ACategoryMovesAmongItsSiblingsWhenItsOrderAllowsIt)
{
    UseCategories(cgtFieldDataTypeVo);
    TDBVertGridCategoryTreeListVo* tree = Grid->RowCategories()->CategoriesTree();
    TDBVertGridCategoryTreeNodeVo* numeric = tree->CategoryTreeNodeByName(QStringLiteral("Numeric"));
    EXPECT_FALSE(Grid->CanMoveCategoryNode(numeric, -1)) << "first already";
    EXPECT_TRUE(Grid->CanMoveCategoryNode(numeric, 1));
    Grid->MoveCategoryNode(numeric, 1);
    EXPECT_EQ(Card().mid(0, 2), QStringList({"[Text]-", "[Numeric]-"}));
    // Changing the record lays the card out again, which would bring Numeric back to the top if
    // the move lived only in the old layout.
    Data.Table.Next();
    EXPECT_EQ(Card().mid(0, 2), QStringList({"[Text]-", "[Numeric]-"})) << "a layout keeps the move";
}

} // namespace
} // namespace vorlane::test
