/*
 * Checks collections of named variables whose names match without regard to case. Subscripting
 * with a missing name hands out a placeholder that reads as null and joins the collection only
 * when it is written, so many tests compare Count before and after an access. Further tests cover
 * renaming, change notification, copying and comparing. The last ones cover the string collection,
 * which reads and writes its content as lines of name=value.
 */
#include "drivers/DynVarsVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;

TEST(DynVars, WriteToMissingNameCreatesIt)
{
    TDynVarsVo vars;
    // The write turns the placeholder into a real item, which the lookups below find under other
    // spellings of its name.
    vars["Count"]->SetAsInteger(5);
    ASSERT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.FindDynVar("count")->AsInteger(), 5);
    EXPECT_EQ(vars.GetDynVar("COUNT"), vars.Items(0));
}

TEST(DynVars, ReadingMissingNameAddsNothing)
{
    TDynVarsVo vars;
    TCustomDynVarVo* v = vars["Nothing"];
    EXPECT_TRUE(v->IsNull());
    EXPECT_TRUE(v->Value().IsEmpty());
    EXPECT_EQ(v->AsInteger(), 0);
    EXPECT_FALSE(v->AsBoolean());
    EXPECT_EQ(vars.Count(), 0);
}

// Both placeholders are fetched before either is written. If they shared one object, writing
// through a would add an item named B.
TEST(DynVars, PlaceholdersOfDifferentNamesDoNotAlias)
{
    TDynVarsVo vars;
    TCustomDynVarVo* a = vars["A"];
    TCustomDynVarVo* b = vars["B"];
    a->SetAsString("first");
    ASSERT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.Items(0)->Name(), "A");
    EXPECT_EQ(vars.Items(0)->AsString(), "first");
    EXPECT_FALSE(vars.VarExists("B"));
    b->SetAsInteger(2);
    EXPECT_EQ(vars.Count(), 2);
}

TEST(DynVars, StalePlaceholderIsRefused)
{
    TDynVarsVo vars;
    TCustomDynVarVo* stale = vars["X"];
    // X now exists for real, so a write through the older placeholder would add a second X. It
    // throws instead, and the value 1 stays.
    vars.CreateDynVar("X", 1);
    EXPECT_THROW(stale->SetAsInteger(3), Exception);
    EXPECT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars["X"]->AsInteger(), 1);
}

TEST(DynVars, DuplicateNamesIgnoreCase)
{
    TDynVarsVo vars;
    vars.CreateDynVar("Alpha", 1);
    TCustomDynVarVo* beta = vars.CreateDynVar("Beta", 2);
    try {
        beta->SetName("ALPHA");
        FAIL() << "renaming onto another name must fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "A Variable named 'ALPHA' already exists in the Collection");
    }
    // The refused rename leaves the old name in place, so creating "beta" still collides with it.
    EXPECT_EQ(beta->Name(), "Beta");
    EXPECT_THROW(vars.CreateDynVar("beta", 3), Exception);
}

TEST(DynVars, DisplayName)
{
    TDynVarsVo vars;
    struct Case
    {
        QString name;
        Variant value;
        QString expected;
    } cases[] = {
        {"N", Variant(5), "N=5"},
        {"", Variant("x"), "(EmptyName)=x"},
        {"E", Variant(), "E=(Empty)"},
        {"U", Variant::Null(), "U=(Null)"},
    };
    for (const Case& c : cases) {
        // Count grows with each round, so the temporary names tmp0, tmp1 and so on never collide.
        // The name under test is set afterwards.
        auto* v = vars.CreateDynVar(QString("tmp%1").arg(vars.Count()), c.value);
        v->SetName(c.name.isEmpty() ? QString() : c.name);
        EXPECT_EQ(v->DisplayName(), c.expected);
    }
}

TEST(DynVars, ChangeNotifiesButAsStringDoesNot)
{
    TDynVarsVo vars;
    int changes = 0;
    vars.OnChange = [&](TCustomDynVarsVo* sender) {
        EXPECT_EQ(sender, &vars);
        ++changes;
    };
    TCustomDynVarVo* v = vars.CreateDynVar("V", 1);
    // Creating a variable may notify too, so later counts are compared with this baseline.
    const int afterCreate = changes;
    v->SetValue(2);
    EXPECT_EQ(changes, afterCreate + 1);
    v->SetAsString("quiet");
    EXPECT_EQ(changes, afterCreate + 1);
}

TEST(DynVars, AssignValuesAndIsEqual)
{
    TDynVarsVo a, b;
    a.CreateDynVar("x", 1);
    a.CreateDynVar("y", Variant());
    b.CreateDynVar("X", 7);
    b.CreateDynVar("z", 9);
    // Values are matched by name: x takes 7 and also the spelling X from b. z has no partner in a
    // and is not added, and y has none in b and stays.
    a.AssignValues(&b);
    EXPECT_EQ(a.Items(0)->Name(), "X");
    EXPECT_EQ(a.Items(0)->AsInteger(), 7);
    EXPECT_EQ(a.Count(), 2);

    TDynVarsVo c, d;
    c.CreateDynVar("p", 1);
    c.CreateDynVar("q", Variant());
    d.CreateDynVar("p", 1);
    d.CreateDynVar("q", Variant());
    EXPECT_TRUE(c.IsEqual(&d));
    d.Items(0)->SetValue(1.0); // same value, other type
    // Equality includes the type of the value, so the integer 1 and the floating-point 1.0 differ.
    EXPECT_FALSE(c.IsEqual(&d));
}

TEST(DynVars, ObjectReferenceReadsAsNoneAfterFree)
{
    TDynVarsVo vars;
    auto object = std::make_unique<QObject>();
    vars["obj"]->SetAsRefObject(object.get());
    EXPECT_EQ(vars["obj"]->AsRefObject(), object.get());
    // The variable does not own the object, but notices its end and gives null instead of a
    // dangling pointer.
    object.reset();
    EXPECT_EQ(vars["obj"]->AsRefObject(), nullptr);
}

TEST(StringVars, TextRoundTrip)
{
    TStringVarsVo vars;
    // Only the first "=" of a line separates name and value, so the second line gives Where the
    // value "a=b". Both kinds of line end are read; the text is written back with "\n" and no
    // final one.
    vars.SetFromTextString("Table=Orders\r\nWhere=a=b\n");
    ASSERT_EQ(vars.Count(), 2);
    EXPECT_EQ(vars.Items(0)->Name(), "Table");
    EXPECT_EQ(vars.Items(1)->AsString(), "a=b");
    EXPECT_EQ(vars.GetAsTextString(), "Table=Orders\nWhere=a=b");
    EXPECT_EQ(vars.GetVarValue("where"), "a=b");
    vars.SetVarValue("Table", "Items");
    EXPECT_EQ(vars.Items(0)->Value().VarType(), varUString);
}

TEST(StringVars, BadTextLeavesCollectionUnchanged)
{
    TStringVarsVo vars;
    vars.SetFromTextString("A=1");
    // b repeats B within the new text. The old content survives whole, and B is not left behind
    // from the part read before the error.
    EXPECT_THROW(vars.SetFromTextString("B=2\nb=3"), Exception);
    ASSERT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.GetAsTextString(), "A=1");
}

TEST(StringVars, MissingNameMessage)
{
    TStringVarsVo vars;
    try {
        vars.GetVarValue("Nope");
        FAIL();
    } catch (const Exception& e) {
        // The message carries the class name of the collection.
        EXPECT_EQ(e.Message(), "A Variable named 'Nope' doesn't exist in the Collection 'TStringVarsVo'");
    }
}
