/*
 * The list of recently used texts: adding with moves, the case rule, the limit (including a
 * negative one), filtering by prefix and by the filter event, and stopping when a key waits.
 */
#include "editors/MRUListVo.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorlane;

namespace {

// Checks the list of recent texts, which runs from oldest to newest, so new or repeated texts go
// to the end and the limit cuts from the front. The filter tests read the same list through
// FilterItemsTo, which fills a separate list and returns false when it stopped early.
QStringList ItemsOf(const TMRUListVo& List)
{
    return List.Items()->ToStringList();
}

TEST(MRUList, AddMovesExistingTextsToTheEndAndKeepsTheLimit)
{
    struct Case
    {
        int Limit;
        bool CaseSensitive;
        QStringList Added;
        QStringList Expected;
    };
    // In the first row the second a moves to the end, giving b, c, a; then d pushes b out. Without
    // case the later spelling wins, so A replaces a. Blank texts are ignored, and a negative limit
    // counts as 0.
    const Case Cases[] = {
        {3, false, {"a", "b", "c", "a", "d"}, {"c", "a", "d"}},
        {100, false, {"a", "B", "A"}, {"B", "A"}},
        {100, true, {"a", "B", "A"}, {"a", "B", "A"}},
        {100, false, {"x", "  ", "", "\t"}, {"x"}},
        {1, false, {"a", "b"}, {"b"}},
        {0, false, {"a"}, {}},
        {-5, false, {"a", "b"}, {}},
    };
    for (const Case& C : Cases) {
        TMRUListVo List;
        List.SetLimit(C.Limit);
        List.SetCaseSensitive(C.CaseSensitive);
        for (const QString& S : C.Added)
            List.Add(S);
        EXPECT_EQ(ItemsOf(List), C.Expected) << C.Limit << " " << C.Added.join(',').toStdString();
        EXPECT_GE(List.Limit(), 0);
    }
}

TEST(MRUList, LoweringTheLimitDropsTheOldestAtOnce)
{
    TMRUListVo List;
    for (const char* S : {"a", "b", "c", "d"})
        List.Add(QString::fromLatin1(S));
    List.SetLimit(2);
    EXPECT_EQ(ItemsOf(List), (QStringList{"c", "d"}));
}

TEST(MRUList, FilterKeepsPrefixMatchesAndAsksTheFilterEvent)
{
    TMRUListVo List;
    for (const char* S : {"Apple", "apricot", "banana", "APEX"})
        List.Add(QString::fromLatin1(S));
    QStringList Out;
    EXPECT_TRUE(List.FilterItemsTo(Out, "ap"));
    EXPECT_EQ(Out, (QStringList{"Apple", "apricot", "APEX"}));
    List.SetCaseSensitive(true);
    EXPECT_TRUE(List.FilterItemsTo(Out, "ap"));
    EXPECT_EQ(Out, (QStringList{"apricot"}));
    List.SetCaseSensitive(false);
    // Accept comes in holding the prefix verdict and can be turned either way: APEX matches but is
    // refused, banana doesn't match but is let in.
    List.OnFilterItem = [](const TMRUListVo*, const QString& Item, bool& Accept) {
        Accept = Accept ? Item != "APEX" : Item == "banana";
    };
    EXPECT_TRUE(List.FilterItemsTo(Out, "ap"));
    EXPECT_EQ(Out, (QStringList{"Apple", "apricot", "banana"}));
}

TEST(MRUList, AWaitingKeyStopsFilteringEveryHundredEntries)
{
    TMRUListVo List;
    List.SetLimit(1000);
    for (int I = 0; I < 250; ++I)
        List.Add(QString::number(I));
    int Asked = 0;
    // Asked once per hundred entries, it says yes the second time, so 200 of the 250 are already
    // in Out and stay there.
    List.KeyInQueue = [&] { return ++Asked == 2; };
    QStringList Out;
    EXPECT_FALSE(List.FilterItemsTo(Out, ""));
    EXPECT_EQ(Out.size(), 200);
    List.SetCancelIfKeyInQueue(false);
    EXPECT_TRUE(List.FilterItemsTo(Out, ""));
    EXPECT_EQ(Out.size(), 250);
}

TEST(MRUList, GeneratedEntriesComeFromTheOwner)
{
    TMRUListVo List;
    List.Add("typed");
    List.SetListSourceKind(lskDataSetFieldValuesVo);
    List.OnFillAutogenItems = [](TMRUListVo*, TStrings* Items) {
        Items->Add("from data 1");
        Items->Add("from data 2");
    };
    List.PrepareActiveItems();
    QStringList Out;
    EXPECT_TRUE(List.FilterItemsTo(Out, "from"));
    EXPECT_EQ(Out.size(), 2);
    // Generated entries take part in filtering but are kept out of Items.
    EXPECT_EQ(ItemsOf(List), QStringList{"typed"});
}

} // namespace
