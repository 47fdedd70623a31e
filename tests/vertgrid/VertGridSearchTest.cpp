// The search panel: the hit rules, find next and previous over the scoped cells (a search that
// nothing matches ends after one round), the row filter and clearing it, and the panel's keys.
#include "VertGridTestSupport.h"

#include <QLineEdit>
#include <QTest>

namespace vorlane::test {
namespace {

TEST(VertGridSearchHits, FollowCaseWholeWordsAndBeginsWith)
{
    struct Case
    {
        const char* Cell;
        const char* Search;
        TSearchTextMatchOptionsVo Options;
        bool Hit;
    };
    // The three flags stand for case, whole words and begins-with, in this order; plain leaves
    // them at their defaults.
    const TSearchTextMatchOptionsVo plain, cased{true, false, false}, words{false, true, false},
        begins{false, false, true};
    // A word ends at a space, at punctuation or at the end of the cell: "the cat." and "(cat)"
    // hold the word "cat", but in "cats" a letter follows and in "concatenate" letters stand on
    // both sides. An empty search text hits any cell, even an empty one and even with whole words
    // asked for.
    for (const Case& c :
         {Case{"Hello", "ell", plain, true}, Case{"Hello", "ELL", plain, true}, Case{"Hello", "ELL", cased, false},
          Case{"the cat.", "cat", words, true}, Case{"(cat)", "cat", words, true},
          Case{"concatenate", "cat", words, false}, Case{"cats", "cat", words, false},
          Case{"cat cats", "cats", words, true}, Case{"abc", "ab", begins, true}, Case{"cab", "ab", begins, false},
          Case{"", "x", plain, false}, Case{"", "", plain, true}, Case{"any", "", words, true}})
        EXPECT_EQ(SearchTextHitsVo(QString::fromUtf8(c.Cell), QString::fromUtf8(c.Search), c.Options), c.Hit)
            << c.Cell << " / " << c.Search;
}

// Each test starts with the search panel enabled but with no text, scope or filter set by the
// fixture.
class VertGridSearch : public VertGridFixture
{
protected:
    void SetUp() override
    {
        VertGridFixture::SetUp();
        Panel = Grid->SearchPanel();
        Panel->SetEnabled(true);
    }
    // Borrowed from Grid during SetUp and not deleted here.
    TDBVertGridSearchPanelVo* Panel = nullptr;
};

TEST_F(VertGridSearch, FindWalksTheScopedCellsAndEndsWhenNothingMatches)
{
    Panel->SetSearchingText(QStringLiteral("N"));
    // "Name" (label), "Ann" (value), "Notes" (label): row by row, label before value.
    EXPECT_TRUE(Panel->FindNext());
    // Case is ignored, so "N" also finds the small letters in "Ann". Id and its value 1 hold no
    // such letter, which makes the label "Name" the first hit.
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Name"));
    EXPECT_EQ(Panel->FoundCol(), Grid->LabelCol());
    EXPECT_TRUE(Panel->FindNext());
    EXPECT_EQ(Panel->FoundCol(), Grid->DataCol()) << "then the value of the same row";
    EXPECT_TRUE(Panel->FindNext());
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Notes"));
    // Going back from the label "Notes" passes Age and its value 30 without a hit and reaches the
    // Name row again.
    EXPECT_TRUE(Panel->FindPrev());
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Name"));

    // The label "Notes" would match "note" as well; with only the data column in scope, the value
    // of that row is the single hit left.
    Panel->SetSearchScopes({vgssDataColumnVo});
    Panel->SetSearchingText(QStringLiteral("note"));
    EXPECT_TRUE(Panel->FindNext());
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Notes"));
    EXPECT_TRUE(Panel->FindNext()) << "the only hit is found again after a full round";
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Notes"));

    Panel->SetSearchingText(QStringLiteral("zzz"));
    EXPECT_FALSE(Panel->FindNext()) << "no hit: the search ends";
    EXPECT_FALSE(Panel->FindPrev());
    // A failed search in either direction must leave the current row where it was.
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Notes"));
}

TEST_F(VertGridSearch, TheFilterKeepsMatchingRowsAndClearingItShowsThemAll)
{
    Panel->ApplySearchFilter(QStringLiteral("n"));
    // Name and Notes pass by their captions and again by their values "Ann" and "note", whereas
    // Joined passes by its caption alone.
    EXPECT_EQ(Card(), QStringList({"Name", "Notes", "Joined"})) << "captions or values holding \"n\"";
    // Changing the scope applies the running filter again without another call. Joined drops out,
    // because its caption no longer counts.
    Panel->SetSearchScopes({vgssDataColumnVo});
    EXPECT_EQ(Card(), QStringList({"Name", "Notes"}));
    Data.Table.Next(); // Bob: no notes
    EXPECT_EQ(Card(), QStringList()) << "the value filter follows the record";
    Panel->CancelSearchFilter();
    EXPECT_TRUE(Panel->FilterText().isEmpty());
    EXPECT_EQ(Card().size(), 8);

    UseCategories(cgtFieldDataTypeVo);
    Grid->RowCategories()->CategoriesTree()->ExpandAll();
    // The cursor is still on Bob, so it has to go back to the first record before "Ann" can match.
    Data.Table.First();
    // The scope is still the data column, so only the value of Name matches. The categories were
    // expanded beforehand, or the row would be hidden inside its collapsed group.
    Panel->ApplySearchFilter(QStringLiteral("Ann"));
    EXPECT_EQ(Card(), QStringList({"[Text]", "Name"})) << "categories keep only what passes";
}

TEST_F(VertGridSearch, ThePanelsEditorSearchesAsYouTypeAndItsKeysDriveIt)
{
    Grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Grid.get()));
    // Ctrl+F has to move the focus into the panel's editor, and that can be observed only in an
    // active window.
    Grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Grid.get()));
    Grid->setFocus();
    QTest::keyClick(Grid.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Panel->Active());
    QLineEdit* editor = Panel->Control()->FindEditor();
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_GT(Grid->OutBoundaryData()->TopIndent(), 0) << "the strip sits above the rows";
    QTest::keyClicks(editor, QStringLiteral("cid"));
    EXPECT_EQ(Panel->SearchingText(), QStringLiteral("cid"));
    // The text was typed on the first record, which has no match for it. On the last record the
    // name is Cid, so Down has something to find.
    Data.Table.Last();
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(Grid->CurrentFieldRow(), Row("Name"));
    // Down only moves to a hit and leaves all rows in place; Enter turns the same text into the
    // filter.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Panel->FilterText(), QStringLiteral("cid")) << "Enter filters";
    EXPECT_EQ(Card(), QStringList({"Name"}));
    // One Escape does three things: it clears the text, lifts the filter so that all 8 rows
    // return, and deactivates the panel.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(Panel->FilterText().isEmpty()) << "Escape clears the text and the filter";
    EXPECT_FALSE(Panel->Active());
    EXPECT_EQ(Card().size(), 8);
}

} // namespace
} // namespace vorlane::test
