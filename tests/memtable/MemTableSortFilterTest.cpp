// Sorting a memory table: the view order (SortOrder) against the physical sorts (SortByFields,
// SortWithExternalProc), Null ordering and stable ties, case rules, sort errors, the status
// filter, and the sorted value list.
#include <gtest/gtest.h>

#include "common/VorlaneVCL.h"
#include "memtable/MemTableDataFieldValueListVo.h"
#include "memtable/MemTableVoTestSupport.h"
#include "memtable/RecordsViewVo.h"
#include "memtable/SortedVarlistVo.h"

#include <QLocale>

namespace vorlane::test {
namespace {

//! Id 1..6 with Amount: 30, Null, 10, 30, Null, 20 (so Nulls and ties in both directions).
std::unique_ptr<TMemTableVo> MakeAmounts()
{
    // The shared helper supplies the open, empty table, so the rows appended below are its only
    // content.
    auto Table = MakePeople(0);
    const QList<Variant> Amounts = {Variant(30.0), Variant::Null(), Variant(10.0),
                                    Variant(30.0), Variant::Null(), Variant(20.0)};
    // Id is the position plus one, so store order equals Id order at the start. An expected list
    // can then be read directly: two tied records with the lower Id first have kept their store
    // order.
    for (int i = 0; i < Amounts.size(); ++i)
        Table->AppendRecord({Variant(i + 1), Variant(QStringLiteral("P%1").arg(i + 1)), Amounts[i]});
    // Tests that edit without moving first rely on the cursor standing on Id 1.
    Table->First();
    return Table;
}

// Reads Id (column 0) straight from the records list, so neither a view order nor a filter affects
// the result. Ids() reads through the dataset; comparing the two tells a physical sort from a
// sorted view.
QList<int> StoreIds(TCustomMemTableVo* Table)
{
    QList<int> Result;
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    for (int i = 0; i < List->Count(); ++i)
        Result.append(List->Rec(i)->Value(0).AsInteger());
    return Result;
}

// One order text with the Ids expected from it, shared by the physical sort and the view order
// because both must give the same sequence.
struct TOrderCase
{
    const char* Order;
    QList<int> Ids;
};

// The descending result is not the ascending one reversed. A plain reversal would give 4, 1, 6, 3,
// 5, 2, and that takes "Id DESC" as a second key. The last case covers brackets, an explicit ASC
// and a semicolon as separator; its Name key puts P2 before P5 and P1 before P4, as store order
// would.
const TOrderCase OrderCases[] = {
    {"Amount", {2, 5, 3, 6, 1, 4}},      // Nulls first, ties in store order
    {"Amount DESC", {1, 4, 6, 3, 2, 5}}, // Nulls last, ties still in store order
    {"Amount DESC, Id DESC", {4, 1, 6, 3, 5, 2}},
    {"[Amount] ASC; Name", {2, 5, 3, 6, 1, 4}},
};

TEST(MemTableSorting, NullsFirstAscendingLastDescendingAndStableTies)
{
    for (const TOrderCase& Case : OrderCases) {
        // Both ways of sorting get a fresh table, because SortByFields rearranges the store and
        // would spoil the starting order for the other.
        auto Physical = MakeAmounts();
        Physical->SortByFields(QString::fromLatin1(Case.Order));
        // With no view order set, the view shows the store order, so both readings must agree
        // after a physical sort.
        EXPECT_EQ(StoreIds(Physical.get()), Case.Ids) << Case.Order;
        EXPECT_EQ(Ids(Physical.get()), Case.Ids) << Case.Order;

        auto Viewed = MakeAmounts();
        Viewed->SetSortOrder(QString::fromLatin1(Case.Order));
        EXPECT_EQ(Ids(Viewed.get()), Case.Ids) << Case.Order;
        // A view order rearranges only the rows shown; the records keep their places in the store.
        EXPECT_EQ(StoreIds(Viewed.get()), (QList<int>{1, 2, 3, 4, 5, 6})) << Case.Order;
    }
}

TEST(MemTableSorting, SortOrderOrdersOneViewWhileSortByFieldsReordersTheStore)
{
    auto Owner = MakeAmounts();
    TMemTableVo Sharer;
    // Both tables now work on one store, but each has a view of its own.
    Sharer.SetExternalMemData(Owner.get());
    Sharer.Open();

    Owner->SetSortOrder(QStringLiteral("Id DESC"));
    EXPECT_EQ(Ids(Owner.get()), (QList<int>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(Ids(&Sharer), (QList<int>{1, 2, 3, 4, 5, 6}));

    // Sorting through the sharer moves the records both tables use. Id has no duplicates, so the
    // owner's "Id DESC" view comes out the same as before.
    Sharer.SortByFields(QStringLiteral("Amount"));
    EXPECT_EQ(Ids(&Sharer), (QList<int>{2, 5, 3, 6, 1, 4}));
    // The owner keeps its view order; the ties of its order now follow the new store order.
    EXPECT_EQ(Ids(Owner.get()), (QList<int>{6, 5, 4, 3, 2, 1}));
    // Without a view order the owner shows the store as it now lies, which is the Amount order the
    // other table's sort left behind.
    Owner->SetSortOrder(QString());
    EXPECT_EQ(Ids(Owner.get()), (QList<int>{2, 5, 3, 6, 1, 4}));
}

// By Amount the order becomes 2, 5, 3, 6, 1, 4, so the record with Id 6 moves from row 6 to row 4.
// The cursor must follow the record and not stay at its old row number.
TEST(MemTableSorting, TheCursorStaysOnItsRecord)
{
    auto Table = MakeAmounts();
    ASSERT_TRUE(Table->Locate(QStringLiteral("Id"), Variant(6), {}));
    Table->SortByFields(QStringLiteral("Amount"));
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Id"))->AsInteger(), 6);
    EXPECT_EQ(Table->RecNo(), 4);
}

//! Rows in the order the locale comparison gives (the one filters and Locate use), ties by Id.
void ExpectOrderedByTheComparison(TCustomMemTableVo* Table, bool IgnoreCase)
{
    // Names and Ids are read in two passes over the same view, so index i means the same row in
    // both lists.
    const QList<Variant> Names = Column(Table, QStringLiteral("Name"));
    const QList<int> RowIds = Ids(Table);
    for (int i = 1; i < Names.size(); ++i) {
        // Checking neighbours is enough for the whole list as long as the comparison is
        // consistent. On equal texts the lower Id must come first; Ids are handed out in append
        // order, so this also checks that ties keep store order.
        const int C = LocaleCompareStrVo(Names[i - 1].AsString(), Names[i].AsString(), 0, IgnoreCase);
        EXPECT_TRUE(C < 0 || (C == 0 && RowIds[i - 1] < RowIds[i]))
            << Names[i - 1].AsString().toStdString() << " before " << Names[i].AsString().toStdString();
    }
}

// In every locale, the C locale included, the view order, the physical sort and a record added
// to a sorted view all follow the comparison, in both case modes.
TEST(MemTableSorting, TextsSortAsTheyCompareInEveryLocale)
{
    // One locale and case mode with the Ids expected for the four base names.
    struct TCase
    {
        QLocale Locale;
        bool CaseInsensitive;
        QList<int> Ids;
    };
    // Names by Id: b, ABC, B, abc. Case-sensitive, en_US puts lower case first, C upper case.
    const TCase Cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates), true, {2, 4, 1, 3}},
                           {QLocale(QLocale::English, QLocale::UnitedStates), false, {4, 2, 1, 3}},
                           {QLocale::c(), true, {2, 4, 1, 3}},
                           {QLocale::c(), false, {2, 3, 4, 1}}};
    // A default-constructed QLocale copies the current default. It is kept because setDefault acts
    // on the whole process and would otherwise change the comparisons in later tests.
    const QLocale Saved;
    for (const TCase& Case : Cases) {
        // The locale is switched before the tables are built and sorted, so that the sort and the
        // comparison it is checked against use the same one.
        QLocale::setDefault(Case.Locale);
        SCOPED_TRACE(Case.Locale.name().toStdString() + (Case.CaseInsensitive ? " ignoring case" : " with case"));
        // Builds a new table for each way of sorting, since the physical sort changes the store.
        // The Id is taken from RecordCount() before the append, which numbers the rows 1 to 4.
        auto Make = [&] {
            auto Table = MakePeople(0);
            if (Case.CaseInsensitive)
                Table->SetOptions({mtoTextFieldsCaseInsensitive});
            for (const char* Name : {"b", "ABC", "B", "abc"})
                Table->AppendRecord(
                    {Variant(Table->RecordCount() + 1), Variant(QString::fromLatin1(Name)), Variant(0.0)});
            return Table;
        };
        auto Physical = Make();
        Physical->SortByFields(QStringLiteral("Name"));
        EXPECT_EQ(Ids(Physical.get()), Case.Ids);
        auto Viewed = Make();
        Viewed->SetSortOrder(QStringLiteral("Name"));
        EXPECT_EQ(Ids(Viewed.get()), Case.Ids);
        // Texts where a shortcut in the sort could part from the comparison: other case mixes, a
        // full-width letter, a character that needs a surrogate pair, an empty text, an accented
        // letter and a longer text with a shared beginning.
        const char16_t* Extra[] = {u"aBc", u"\uFF21", u"\U0001F600", u"", u"Abc", u"\u00E1", u"BB"};
        // These records arrive while the view is already sorted, so each has to be given its place
        // among the existing rows. No fixed list is expected; the order is checked against the
        // comparison itself.
        for (const char16_t* Name : Extra)
            Viewed->AppendRecord({Variant(Viewed->RecordCount() + 1), Variant(QString::fromUtf16(Name)), Variant(0.0)});
        ExpectOrderedByTheComparison(Viewed.get(), Case.CaseInsensitive);
        // Dropping the order and setting it again sorts all eleven rows in one go, so placing
        // single records and sorting the whole view are both held to the same rule.
        Viewed->SetSortOrder(QString());
        Viewed->SetSortOrder(QStringLiteral("Name"));
        ExpectOrderedByTheComparison(Viewed.get(), Case.CaseInsensitive);
    }
    QLocale::setDefault(Saved);
}

// If case were ignored, "AB" and "ab" would tie and stay in store order 1, 2. The result 2, 1
// shows that case still decides for this field type although the table option asks to ignore it.
TEST(MemTableSorting, FixedWideCharIsAlwaysCaseSensitive)
{
    TMemTableVo Table;
    Table.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    Table.FieldDefs()->Add(QStringLiteral("Code"), ftFixedWideChar, 4);
    Table.CreateDataSet();
    Table.SetOptions({mtoTextFieldsCaseInsensitive});
    Table.AppendRecord({Variant(1), Variant(QStringLiteral("AB"))});
    Table.AppendRecord({Variant(2), Variant(QStringLiteral("ab"))});
    Table.SortByFields(QStringLiteral("Code"));
    EXPECT_EQ(Ids(&Table), (QList<int>{2, 1}));
}

// Covers an unknown field, an unknown direction word and a sort during an instant read, which
// raise errors, and then an empty order and a closed table, which are accepted quietly and sort
// nothing.
TEST(MemTableSorting, SortErrorsAndTheCasesThatDoNothing)
{
    auto Table = MakeAmounts();
    EXPECT_EQ(ErrorMessageOf([&] { Table->SortByFields(QStringLiteral("Nope")); }),
              QStringLiteral(" Field - \"Nope\" not found."));
    EXPECT_EQ(ErrorMessageOf([&] { Table->SortByFields(QStringLiteral("Id UP")); }),
              QStringLiteral(" Invalid token - \"UP\""));
    // Rows of an instant read count from zero, so this reads the first row. While the mode is on,
    // the sort is refused.
    Table->InstantReadEnter(0);
    EXPECT_EQ(ErrorMessageOf([&] { Table->SortByFields(QStringLiteral("Id DESC")); }),
              QStringLiteral("Sort data in InstantReadMode is not allowed."));
    // Ends the instant read so that the mode does not cause the results of the later calls. The
    // store check that follows shows that the three refused sorts moved nothing.
    Table->InstantReadLeave();
    EXPECT_EQ(StoreIds(Table.get()), (QList<int>{1, 2, 3, 4, 5, 6}));

    Table->SortByFields(QString());
    Table->Close();
    // The store can still be read after Close, which is how the test sees that sorting a closed
    // table left the records in place.
    Table->SortByFields(QStringLiteral("Id DESC"));
    EXPECT_EQ(StoreIds(Table.get()), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST(MemTableSorting, AnEditInProgressIsPostedBeforeSorting)
{
    auto Table = MakeAmounts();
    // The cursor is on Id 1, so this opens an edit that nobody posts explicitly; SortByFields has
    // to finish it before it can order the stored values.
    Table->Edit();
    Table->FieldByName(QStringLiteral("Amount"))->SetAsFloat(99.0);
    Table->SortByFields(QStringLiteral("Amount DESC"));
    EXPECT_EQ(Table->State(), dsBrowse);
    EXPECT_EQ(StoreIds(Table.get()).front(), 1);
    // The typed value has survived the sort, and the cursor still stands on the edited record.
    EXPECT_EQ(Table->FieldByName(QStringLiteral("Amount"))->AsFloat(), 99.0);
}

TEST(MemTableSorting, ExternalValuesSortOneOrSeveralLevels)
{
    auto Table = MakeAmounts();
    // The handlers receive a value to fill and a level but no record. They read this field, which
    // answers for the record the sort is asking about at that moment.
    TField* Id = Table->FieldByName(QStringLiteral("Id"));
    // One level: Id modulo 3, descending; ties keep the store order.
    Table->SortWithExternalProc([&](Variant& Value, int) { Value = Variant(Id->AsInteger() % 3); },
                                {{true, ftInteger}});
    EXPECT_EQ(StoreIds(Table.get()), (QList<int>{2, 5, 1, 4, 3, 6}));
    // Two levels: parity ascending, then Id descending.
    int Asked = 0;
    // Levels count from zero and are weighed in that order. Even Ids have parity 0 and come first
    // as 6, 4, 2, then the odd ones as 5, 3, 1. The order left by the previous sort does not
    // matter, because Ids are distinct and leave no ties.
    Table->SortWithExternalProc(
        [&](Variant& Value, int Level) {
            ++Asked;
            Value = Level == 0 ? Variant(Id->AsInteger() % 2) : Variant(Id->AsInteger());
        },
        {{false, ftInteger}, {true, ftInteger}});
    EXPECT_EQ(StoreIds(Table.get()), (QList<int>{6, 4, 2, 5, 3, 1}));
    EXPECT_EQ(Asked, 12); // once per record and level, whatever the number of comparisons
}

// Records 0 and 3 both hold 30, so Amount could not tell them apart; with no order given, their
// places in the store decide. For unequal records the test relies on the sign of the result, not
// on its size.
TEST(MemTableSorting, CompareRecordsWithoutOrderComparesStorePositions)
{
    auto Table = MakeAmounts();
    TRecordsListVo* List = Table->MemTableData()->RecordsList();
    EXPECT_LT(Table->CompareRecords(List->Rec(0), List->Rec(3), nullptr), 0);
    EXPECT_GT(Table->CompareRecords(List->Rec(3), List->Rec(0), nullptr), 0);
    EXPECT_EQ(Table->CompareRecords(List->Rec(2), List->Rec(2), nullptr), 0);
}

// A handler that aborts stops the filtering: the abort reaches the caller with the view left
// empty (never half built), a record it aborts on later stays out, and taking the handler away
// shows everything again.
TEST(MemTableFiltering, AnAbortFromTheHandlerLeavesAnEmptyView)
{
    auto Table = MakePeople(5);
    TEventRecorder Events;
    Table->RegisterEventReceiver(&Events);
    // Captured by reference, so the test can change which record aborts while the same handler
    // stays in place.
    int AbortOn = 3;
    // During filtering the dataset answers for the record being tested, not for the cursor's
    // record, so the handler can read fields in the usual way.
    Table->OnFilterRecord = [&](TDataSet* DataSet, bool& Accept) {
        if (DataSet->FieldByName("Id")->AsInteger() == AbortOn)
            Abort();
        Accept = true;
    };
    // Ids 1 and 2 were accepted before the handler aborted on 3, yet the view must not keep them.
    EXPECT_THROW(Table->SetFiltered(true), EAbort);
    EXPECT_EQ(Table->RecordCount(), 0);
    EXPECT_TRUE(Table->Eof());
    EXPECT_EQ(Table->RecordsView()->Count(), 0);
    // No record has Id 0, so the handler accepts all five. Switching the filter off and on makes
    // the table build its view again.
    AbortOn = 0;
    Table->SetFiltered(false);
    Table->SetFiltered(true);
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 3, 4, 5}));
    // The view is complete at this point. The post asks the handler about the changed record
    // again; this time the abort does not leave Post, and the record just drops out of the view.
    AbortOn = 2;
    Table->Locate("Id", Variant(2), {});
    Table->Edit();
    Table->FieldByName("Amount")->SetAsFloat(1);
    Table->Post();
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 3, 4, 5}));
    // Events is declared after Table and ends before it, so it is taken off the receiver list
    // while both still exist.
    Table->UnregisterEventReceiver(&Events);
}

TEST(MemTableStatusFilter, ShowsOnlyTheRecordsOfTheChosenStates)
{
    auto Table = MakePeople(3);
    Table->SetCachedUpdates(true);
    // Turns the three new records into unmodified ones; without this they would still count as
    // inserted and would be shown by the wrong status below.
    Table->MergeChangeLog();
    // From here record 3 becomes modified and record 4 inserted, while 1 and 2 stay unmodified, so
    // each of the three states has a record.
    Table->Last();
    Table->Edit();
    Table->FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("changed"));
    Table->Post();
    Table->AppendRecord({Variant(4), Variant(QStringLiteral("P4")), Variant(40.0)});
    Table->SetStatusFilter({usModified});
    EXPECT_EQ(Ids(Table.get()), (QList<int>{3}));
    // The set works as "one of these", so the inserted record 4 appears beside the unmodified 1
    // and 2, and the modified 3 is hidden.
    Table->SetStatusFilter({usInserted, usUnmodified});
    EXPECT_EQ(Ids(Table.get()), (QList<int>{1, 2, 4}));
}

TEST(MemTableFieldValueList, DistinctSortedTextsFollowTheStoreAndTheFilter)
{
    auto Table = MakePeople(0);
    // The nullptr entry becomes a Null name, and "b" appears twice, to check that Nulls give no
    // entry and duplicates give one.
    const char* const Names[] = {"b", "a", "B", "b", nullptr};
    const double Amounts[] = {20, 10, 20, 5, 10};
    for (int i = 0; i < 5; ++i)
        Table->AppendRecord(
            {Variant(i + 1), Names[i] ? Variant(QString::fromLatin1(Names[i])) : Variant::Null(), Variant(Amounts[i])});
    TMemTableDataFieldValueListVo ByName(Table.get(), QStringLiteral("Name"));
    EXPECT_EQ(ByName.Values(), (QStringList{"a", "b", "B"}));
    TMemTableDataFieldValueListVo ByAmount(Table.get(), QStringLiteral("Amount"));
    // The values are ordered as numbers; ordered as texts, "5" would come after "20".
    EXPECT_EQ(ByAmount.Values(), (QStringList{"5", "10", "20"}));
    // Rows 3, 4 and 5 pass the filter with 20, 5 and 10, so the list stays the same although two
    // rows dropped out.
    ByAmount.SetFilter(QStringLiteral("Id > 2"));
    EXPECT_EQ(ByAmount.Values(), (QStringList{"5", "10", "20"}));
    // Only rows 1 and 3 have more than 10, which leaves "b" and "B" and removes "a".
    ByName.SetFilter(QStringLiteral("Amount > 10"));
    EXPECT_EQ(ByName.Values(), (QStringList{"b", "B"}));
    // A store change shows at the next read; a case-insensitive table folds the cases.
    Table->AppendRecord({Variant(6), Variant(QStringLiteral("c")), Variant(30.0)});
    // Rows 1, 3 and 6 now pass with "b", "B" and "c". Ignoring case, the first two are one value,
    // shown in the spelling "b".
    Table->SetOptions({mtoTextFieldsCaseInsensitive});
    EXPECT_EQ(ByName.Values(), (QStringList{"b", "c"}));
    // A filter that cannot be parsed is refused without replacing the one in force.
    EXPECT_NE(ErrorMessageOf([&] { ByName.SetFilter(QStringLiteral("Amount >")); }), NoError);
    EXPECT_EQ(ByName.Filter(), QStringLiteral("Amount > 10"));
}

TEST(SortedVarlist, KeepsValuesSortedWithNullFirstAndRefusesIncomparableValues)
{
    TSortedVarlistVo List;
    // Added out of order, with a Null and a repeated 2. Unlike the field value list, this list
    // keeps duplicates.
    for (const Variant& V : {Variant(5), Variant::Null(), Variant(2), Variant(7), Variant(2)})
        List.AddValue(V);
    QList<QString> Texts;
    for (int i = 0; i < List.Count(); ++i)
        Texts << (List.Items(i)->Value.IsNull() ? QStringLiteral("null") : List.Items(i)->Value.AsString());
    EXPECT_EQ(Texts, (QList<QString>{"null", "2", "2", "5", "7"}));
    EXPECT_TRUE(List.Contains(Variant(7)));
    EXPECT_FALSE(List.Contains(Variant(6)));
    // An array cannot be ordered against single values, so the search raises an error and does not
    // simply answer that the value is absent.
    EXPECT_EQ(ErrorMessageOf([&] {
                  List.Contains(VarArrayOf({Variant(1), Variant(2)}));
              }),
              QStringLiteral("TSortedVarlistVo.FindKeyValueIndex: values is not comparable."));
}

} // namespace
} // namespace vorlane::test
