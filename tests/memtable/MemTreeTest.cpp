// The general tree: attach modes, levels and their limit, refused moves, expansion with its
// events, visible children, walks and sorting of siblings.
#include <gtest/gtest.h>

#include <QStringList>

#include "memtable/MemTreeVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

namespace vorlane::test {
namespace {

// The whole tree as text: each node's text, children in parentheses ("A(A1 A2) B").
QString Shape(const TBaseTreeNodeVo* Node)
{
    QStringList Parts;
    for (const auto& Child : Node->Children()) {
        QString Part = Child->Text();
        if (Child->Count() > 0)
            Part += QStringLiteral("(") + Shape(Child.get()) + QStringLiteral(")");
        Parts << Part;
    }
    return Parts.join(QLatin1Char(' '));
}

// Every node's Index and Level agree with where it stands.
bool Consistent(const TBaseTreeNodeVo* Node)
{
    // Index and Level are compared with the real position in Children(), and the recursion reaches
    // the leaves too, so a stale HasChildren flag anywhere below Node also makes the result false.
    for (int i = 0; i < Node->Count(); ++i) {
        const TBaseTreeNodeVo* Child = Node->Children()[std::size_t(i)].get();
        if (Child->Index() != i || Child->Parent() != Node || Child->Level() != Node->Level() + 1 || !Consistent(Child))
            return false;
    }
    return Node->HasChildren() == (Node->Count() > 0);
}

// The node pointers are borrowed from Tree, which owns the nodes, so a test that deletes or clears
// nodes must not use their pointers afterwards. A null parent in AddChild means the root, which
// puts A, B and C on level 1.
class MemTreeTest : public ::testing::Test
{
protected:
    // A(A1 A2) B C
    void SetUp() override
    {
        A = Tree.AddChild(QStringLiteral("A"), nullptr, nullptr);
        A1 = Tree.AddChild(QStringLiteral("A1"), A, nullptr);
        A2 = Tree.AddChild(QStringLiteral("A2"), A, nullptr);
        B = Tree.AddChild(QStringLiteral("B"), nullptr, nullptr);
        C = Tree.AddChild(QStringLiteral("C"), nullptr, nullptr);
    }

    TBaseTreeNodeVo* Node(const QString& Text) const
    {
        for (TBaseTreeNodeVo* N = Tree.GetFirst(); N; N = Tree.GetNext(N))
            if (N->Text() == Text)
                return N;
        return nullptr;
    }

    // The member hides the free function of the same name, so the test:: qualifier is needed to
    // reach the one that takes a node.
    QString Shape() const { return test::Shape(Tree.Root()); }

    TTreeListVo Tree;
    TBaseTreeNodeVo* A = nullptr;
    TBaseTreeNodeVo* A1 = nullptr;
    TBaseTreeNodeVo* A2 = nullptr;
    TBaseTreeNodeVo* B = nullptr;
    TBaseTreeNodeVo* C = nullptr;
};

TEST_F(MemTreeTest, AddChildBuildsLevelsAndIndexes)
{
    EXPECT_EQ(Shape(), QStringLiteral("A(A1 A2) B C"));
    EXPECT_EQ(A->Level(), 1);
    EXPECT_EQ(A2->Level(), 2);
    EXPECT_EQ(A2->Index(), 1);
    EXPECT_EQ(Tree.Root()->Level(), 0);
    EXPECT_EQ(Tree.Root()->Index(), -1);
    EXPECT_TRUE(Consistent(Tree.Root()));
}

TEST_F(MemTreeTest, MoveToFollowsEveryAttachMode)
{
    struct Case
    {
        TNodeAttachModeVo Mode;
        const char* Node;
        const char* Destination;
        const char* Expected;
    };
    // An empty Destination stands for the root. The case that inserts A before C also covers the
    // shift within one sibling list: C stands at 2, drops to 1 once A is taken out, and A must
    // land at 1, giving B A C and not B C A.
    const Case Cases[] = {
        {naAddVo, "C", "A1", "A(A1 A2 C) B"},
        {naAddFirstVo, "C", "A2", "A(C A1 A2) B"},
        {naAddChildVo, "C", "B", "A(A1 A2) B(C)"},
        {naAddChildFirstVo, "C", "A", "A(C A1 A2) B"},
        {naInsertVo, "C", "A2", "A(A1 C A2) B"},
        {naInsertVo, "A", "C", "B A(A1 A2) C"},
        {naAddAfterVo, "C", "A1", "A(A1 C A2) B"},
        {naAddAfterVo, "C", "A2", "A(A1 A2 C) B"},
        {naAddAfterVo, "A", "B", "B A(A1 A2) C"},
        {naAddChildVo, "A1", "", "A(A2) B C A1"},
        {naAddChildFirstVo, "C", "", "C A(A1 A2) B"},
        // The root as destination with a sibling mode: nothing happens.
        {naAddVo, "C", "", "A(A1 A2) B C"},
        {naInsertVo, "C", "", "A(A1 A2) B C"},
    };
    for (const Case& Tc : Cases) {
        TTreeListVo T;
        TBaseTreeNodeVo* TA = T.AddChild(QStringLiteral("A"), nullptr, nullptr);
        T.AddChild(QStringLiteral("A1"), TA, nullptr);
        T.AddChild(QStringLiteral("A2"), TA, nullptr);
        T.AddChild(QStringLiteral("B"), nullptr, nullptr);
        T.AddChild(QStringLiteral("C"), nullptr, nullptr);
        auto Find = [&T](const QString& Text) -> TBaseTreeNodeVo* {
            for (TBaseTreeNodeVo* N = T.GetFirst(); N; N = T.GetNext(N))
                if (N->Text() == Text)
                    return N;
            // A text that matches no node yields the root, so a name in the table must be spelt
            // exactly or the case works on the wrong node.
            return T.Root();
        };
        const QString Dest = QString::fromLatin1(Tc.Destination);
        T.MoveTo(Find(QString::fromLatin1(Tc.Node)), Dest.isEmpty() ? T.Root() : Find(Dest), true, Tc.Mode);
        EXPECT_EQ(test::Shape(T.Root()), QString::fromLatin1(Tc.Expected))
            << "mode " << int(Tc.Mode) << " " << Tc.Node << " → " << Tc.Destination;
        EXPECT_TRUE(Consistent(T.Root()));
    }
}

TEST_F(MemTreeTest, MovingASubtreeMovesItsLevels)
{
    // A goes from level 1 to 2 and its children from 2 to 3, so the level change has to run
    // through the whole subtree and not stop at the moved node.
    Tree.MoveTo(A, B, true, naAddChildVo);
    EXPECT_EQ(Shape(), QStringLiteral("B(A(A1 A2)) C"));
    EXPECT_EQ(A1->Level(), 3);
    EXPECT_TRUE(Consistent(Tree.Root()));
    EXPECT_FALSE(Tree.Root()->Children().empty());
    EXPECT_TRUE(B->HasChildren());
    // As a sibling mode, naAddVo puts A next to C on the top level. B loses its only child, and
    // its HasChildren flag has to drop with it.
    Tree.MoveTo(A, C, true, naAddVo);
    EXPECT_FALSE(B->HasChildren());
    EXPECT_EQ(A1->Level(), 2);
}

TEST_F(MemTreeTest, MoveIntoOwnSubtreeIsRefusedAndChangesNothing)
{
    // The node itself counts as part of its subtree, so it is refused along with its two children.
    // The shape is checked after each try, because a refusal that came after detaching A would
    // lose the branch.
    for (TBaseTreeNodeVo* Dest : {A, A1, A2}) {
        EXPECT_EQ(ErrorMessageOf([&] { Tree.MoveTo(A, Dest, true, naAddChildVo); }),
                  QStringLiteral("Reference-loop found"));
        EXPECT_EQ(Shape(), QStringLiteral("A(A1 A2) B C"));
    }
    TTreeListVo Other;
    TBaseTreeNodeVo* Foreign = Other.AddChild(QStringLiteral("X"), nullptr, nullptr);
    EXPECT_EQ(ErrorMessageOf([&] { Tree.MoveTo(Foreign, B, true, naAddChildVo); }),
              QStringLiteral("TBaseTreeNodeVo.Add: Tree nodes can not has different Owners"));
    EXPECT_EQ(ErrorMessageOf([&] { Tree.AddChild(QStringLiteral("Y"), Foreign, nullptr); }),
              QStringLiteral("TBaseTreeNodeVo.Add: Tree nodes can not has different Owners"));
    EXPECT_EQ(Shape(), QStringLiteral("A(A1 A2) B C"));
}

TEST_F(MemTreeTest, LevelLimitRefusesDeeperNodesBeforeChangingAnything)
{
    const QString Message = QStringLiteral("TBaseTreeNodeVo.SetLevel: Max level exceed - 1000");
    TTreeListVo Deep;
    TBaseTreeNodeVo* Last = nullptr;
    // Starting with a null parent, each new node hangs under the one before, so the node with text
    // N is on level N.
    for (int Level = 1; Level <= 1000; ++Level)
        Last = Deep.AddChild(QString::number(Level), Last, nullptr);
    EXPECT_EQ(Last->Level(), 1000);
    EXPECT_EQ(ErrorMessageOf([&] { Deep.AddChild(QStringLiteral("1001"), Last, nullptr); }), Message);
    EXPECT_EQ(Last->Count(), 0);

    // A two-level subtree under the node at level 999 would reach 1001.
    TBaseTreeNodeVo* Top = Deep.AddChild(QStringLiteral("T"), nullptr, nullptr);
    TBaseTreeNodeVo* Below = Deep.AddChild(QStringLiteral("T1"), Top, nullptr);
    EXPECT_EQ(ErrorMessageOf([&] { Deep.MoveTo(Top, Last->Parent(), true, naAddChildVo); }), Message);
    EXPECT_EQ(Top->Parent(), Deep.Root());
    EXPECT_EQ(Below->Level(), 2);
    // One level less fits exactly.
    Deep.MoveTo(Top, Last->Parent()->Parent(), true, naAddChildVo);
    EXPECT_EQ(Below->Level(), 1000);
}

TEST_F(MemTreeTest, DeleteNodeRenumbersNowOrOnFirstRead)
{
    // Renumbering is not asked for here, so A2 still has to report 0 instead of its old 1 when
    // Index is read.
    Tree.DeleteNode(A1, false);
    EXPECT_EQ(Shape(), QStringLiteral("A(A2) B C"));
    EXPECT_EQ(A2->Index(), 0);
    Tree.DeleteNode(A, true);
    EXPECT_EQ(Shape(), QStringLiteral("B C"));
    EXPECT_EQ(C->Index(), 1);
    EXPECT_TRUE(Consistent(Tree.Root()));
    Tree.Clear();
    EXPECT_EQ(Tree.GetFirst(), nullptr);
    EXPECT_EQ(Tree.GetLast(), nullptr);
}

TEST_F(MemTreeTest, WalksArePreOrderAndStopAtTheEnds)
{
    QStringList Forward;
    for (TBaseTreeNodeVo* N = Tree.GetFirst(); N; N = Tree.GetNext(N))
        Forward << N->Text();
    EXPECT_EQ(Forward.join(QLatin1Char(' ')), QStringLiteral("A A1 A2 B C"));
    QStringList Backward;
    for (TBaseTreeNodeVo* N = Tree.GetLast(); N; N = Tree.GetPrevious(N))
        Backward << N->Text();
    EXPECT_EQ(Backward.join(QLatin1Char(' ')), QStringLiteral("C B A2 A1 A"));
    EXPECT_EQ(Tree.GetLast(A), A2);
    // At the root both steps return the root and not null, so a loop like the ones above must
    // start at GetFirst or GetLast; started at the root it would never end.
    EXPECT_EQ(Tree.GetNext(Tree.Root()), Tree.Root());
    EXPECT_EQ(Tree.GetPrevious(Tree.Root()), Tree.Root());
    EXPECT_EQ(Tree.GetFirstChild(A), A1);
    EXPECT_EQ(Tree.GetLastChild(A), A2);
    EXPECT_EQ(Tree.GetNextSibling(A), B);
    EXPECT_EQ(Tree.GetPrevSibling(A), nullptr);
    EXPECT_EQ(Tree.GetNextSibling(C), nullptr);
}

TEST_F(MemTreeTest, ExpandAndCollapseAskAndTell)
{
    QStringList Events;
    // The question is logged before the answer, so a vetoed change leaves a "?" without a
    // following "!".
    Tree.OnExpandedChanging = [&](TTreeListVo*, TBaseTreeNodeVo* N) {
        Events << QStringLiteral("?") + N->Text();
        return N != B; // B's expansion may not change
    };
    Tree.OnExpandedChanged = [&](TTreeListVo*, TBaseTreeNodeVo* N) {
        Events << QStringLiteral("!") + N->Text() + (N->Expanded() ? QStringLiteral("+") : QStringLiteral("-"));
    };
    Tree.AddChild(QStringLiteral("B1"), B, nullptr);

    Tree.Expand(A, false);
    EXPECT_TRUE(A->Expanded());
    Tree.Expand(C, false); // childless: left as it is, nobody asked
    EXPECT_FALSE(C->Expanded());
    Tree.Expand(B, false); // vetoed
    EXPECT_FALSE(B->Expanded());
    Tree.Collapse(C, false); // childless but collapsed anyway (already was: no event)
    Tree.Collapse(nullptr, true);
    EXPECT_FALSE(A->Expanded());
    EXPECT_FALSE(Tree.Root()->Expanded());
    // A is asked and told once when expanding and once when collapsing. C leaves no entry because
    // it is childless, B leaves only the question, and the full collapse skips B because it is
    // collapsed already.
    EXPECT_EQ(Events.join(QLatin1Char(' ')), QStringLiteral("?A !A+ ?B ?A !A-"));

    Events.clear();
    Tree.OnExpandedChanging = nullptr;
    // Null with true covers the whole tree. With no handler to ask, nothing can veto B; A1 has no
    // children and stays as it is.
    Tree.Expand(nullptr, true);
    EXPECT_TRUE(A->Expanded());
    EXPECT_TRUE(B->Expanded());
    EXPECT_FALSE(A1->Expanded());
    EXPECT_EQ(Events.join(QLatin1Char(' ')), QStringLiteral("!A+ !B+"));
}

TEST_F(MemTreeTest, VisibleChildrenAndTheVisibleWalk)
{
    A1->SetVisible(false);
    EXPECT_EQ(A->VisibleCount(), 1);
    // VisibleItems counts visible children only: with A1 hidden, A2 is at 0 there although its
    // Index is 1, and position 1 gives null.
    EXPECT_EQ(A->VisibleItems(0), A2);
    EXPECT_EQ(A->VisibleItems(1), nullptr);
    EXPECT_EQ(A2->VisibleIndex(), 0);
    EXPECT_EQ(A1->VisibleIndex(), -1);
    EXPECT_TRUE(A->HasVisibleChildren());
    A2->SetVisible(false);
    EXPECT_FALSE(A->HasVisibleChildren());
    A2->SetVisible(true);

    // True makes the walk skip the children of collapsed nodes, false looks at the visible flag
    // alone. A starts collapsed, so A2 appears in the first walk below and not in the second.
    auto Walk = [&](bool ConsiderCollapsed) {
        QStringList Texts;
        for (TBaseTreeNodeVo* N = Tree.GetFirstVisible(); N; N = Tree.GetNextVisible(N, ConsiderCollapsed))
            Texts << N->Text();
        return Texts.join(QLatin1Char(' '));
    };
    EXPECT_EQ(Walk(false), QStringLiteral("A A2 B C"));
    EXPECT_EQ(Walk(true), QStringLiteral("A B C"));
    A->SetExpanded(true);
    B->SetVisible(false);
    EXPECT_EQ(Walk(true), QStringLiteral("A A2 C"));
    // A hidden node is still a valid starting point for the walk.
    EXPECT_EQ(Tree.GetNextVisible(B, false), C);
}

TEST_F(MemTreeTest, SortDataSortsSiblingsAndRenumbers)
{
    Tree.AddChild(QStringLiteral("A0"), A, nullptr);
    auto Descending = [](TBaseTreeNodeVo* X, TBaseTreeNodeVo* Y, void*) { return Y->Text().compare(X->Text()); };
    // Without recursion only the root's children are sorted; A0 was added last and stays behind A2
    // until the recursive sort gives A2 A1 A0.
    Tree.SortData(nullptr, false, Descending);
    EXPECT_EQ(Shape(), QStringLiteral("C B A(A1 A2 A0)"));
    Tree.SortData(nullptr, true, Descending);
    EXPECT_EQ(Shape(), QStringLiteral("C B A(A2 A1 A0)"));
    EXPECT_TRUE(Consistent(Tree.Root()));
    // The default comparison says "equal": the Hoare partition may swap, but keeps every node.
    Tree.SortData(nullptr, true);
    EXPECT_EQ(Tree.Root()->Count(), 3);
    EXPECT_TRUE(Consistent(Tree.Root()));
}

} // namespace
} // namespace vorlane::test
