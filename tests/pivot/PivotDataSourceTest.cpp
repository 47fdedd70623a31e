// The data source end to end on small fixtures: the tables of a build, placeholders, Count(*),
// Null keys, key filters, column states, notifications, cancelling, refusals and timing names.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "PivotTestSupport.h"

namespace vorlane::test {
namespace {

using V = Variant;

//! (Region, Year, Amount) = (East,2020,10), (East,2021,5), (West,2020,Null), (West,2020,7).
std::unique_ptr<TMemTableVo> Sales()
{
    // West/2020 holds a Null and a 7 on purpose: its sum is 7 but its record count is 2, which
    // tells counting records from counting values. The pivots receive a raw pointer to this table,
    // so each test declares the table first and it is destroyed after the pivot.
    return MakeTable({{QStringLiteral("Region"), ftWideString, 10},
                      {QStringLiteral("Year"), ftInteger},
                      {QStringLiteral("Amount"), ftInteger}},
                     {{V("East"), V(2020), V(10)},
                      {V("East"), V(2021), V(5)},
                      {V("West"), V(2020), V::Null()},
                      {V("West"), V(2020), V(7)}});
}

const QStringList Region{QStringLiteral("Region")};
const QStringList Year{QStringLiteral("Year")};

TEST(PivotDataSource, RegionByYearSum)
{
    auto Table = Sales();
    auto Pivot = MakePivot(Table.get(), Region, Year, {{QStringLiteral("Amount"), svtSumVo}});
    Pivot->LoadAndBuildPivotData();

    // The last column is the record type: 0 for a real key, 1 for the grand total, whose key is
    // shown as a dash.
    EXPECT_EQ(TableRows(Pivot->RowsTable()), (QStringList{"East|0", "West|0", "-|1"}));
    EXPECT_EQ(TableRows(Pivot->ColsTable()), (QStringList{"2020|0", "2021|0", "-|1"}));
    EXPECT_EQ(FieldNames(Pivot->ResultAggrTable()),
              (QStringList{"Region", "Year", "Amount-Sum", "%RecType", "%RowRecType", "%ColRecType"}));
    // Region totals sit here with %ColRecType 1, such as East 10+5=15, and the grand total 22 has
    // both flags set. The year totals have %RowRecType 1 and carry 0 in the value column; their
    // real values are in the transposed table.
    EXPECT_EQ(TableRows(Pivot->ResultAggrTable()),
              (QStringList{"East|2020|10|1|0|0", "East|2021|5|1|0|0", "East|-|15|1|0|1", "West|2020|7|1|0|0",
                           "West|-|7|1|0|1", "-|2020|0|1|1|0", "-|2021|0|1|1|0", "-|-|22|1|1|1"}));
    EXPECT_EQ(
        FieldNames(Pivot->TransResultAggrTable()),
        (QStringList{"Year", "Region", "Amount-Sum", "%RecType", "ForGridAggrLevel", "%RowRecType", "%ColRecType"}));
    // One record for each year, summed over the regions: 2020 is 10+7=17, with the Null skipped,
    // and 2021 is 5.
    EXPECT_EQ(TableRows(Pivot->TransResultAggrTable()), (QStringList{"2020|-|17|1|1|1|0", "2021|-|5|1|1|1|0"}));
    // The third column is the state of the grid column: -1 is expanded, and the grid writes 0 to
    // collapse it.
    EXPECT_EQ(TableRows(Pivot->BaseColsTable()), (QStringList{"2020|0|-1", "2021|0|-1", "-|1|-1"}));
    // The base table keeps the source's values in (rows, columns) order.
    EXPECT_EQ(TableRows(Pivot->BaseTable()),
              (QStringList{"East|2020|10", "East|2021|5", "West|2020|-", "West|2020|7"}));
    // The ftInteger source becomes ftLargeint, as PivotResultFieldType prescribes for sums of
    // integers.
    EXPECT_EQ(Pivot->ResultAggrTable()->FieldByName(QStringLiteral("Amount-Sum"))->DataType(), ftLargeint);
    EXPECT_EQ(Pivot->RowsFieldNames(), QStringLiteral("Region"));
    EXPECT_FALSE(Pivot->DataIsEmpty());
}

TEST(PivotDataSource, PlaceholdersCountAllAndLabels)
{
    auto Table = Sales();
    {
        // No value fields: a count of the base records.
        auto Pivot = MakePivot(Table.get(), Region, Year, {});
        Pivot->LoadAndBuildPivotData();
        // Cells are looked up by row keys and column keys; an empty list on one side stands for
        // the total along that axis.
        const TCellsVo C = Cells(Pivot.get());
        EXPECT_EQ(FieldNames(Pivot->BaseTable()), (QStringList{"Region", "Year", "Count(*)"}));
        EXPECT_EQ(CellText(C.value(CellKey({"East"}, {})).value(0)), QStringLiteral("2"));
        // Both West records count, including the one whose Amount is Null, because Count(*) counts
        // records and not values.
        EXPECT_EQ(CellText(C.value(CellKey({"West"}, {"2020"})).value(0)), QStringLiteral("2"));
        EXPECT_EQ(CellText(C.value(CellKey({}, {})).value(0)), QStringLiteral("4"));
    }
    {
        // No axis fields: both axes are the placeholder holding 0.
        auto Pivot = MakePivot(Table.get(), {}, {}, {{QStringLiteral("Amount"), svtAvgVo}});
        Pivot->LoadAndBuildPivotData();
        // The field name and the display label spell the function differently: lookups need
        // Amount-Avarge, while users see Amount-Avg.
        EXPECT_EQ(FieldNames(Pivot->BaseTable()), (QStringList{"%Value-R", "%Value-C", "Amount-Avarge"}));
        EXPECT_EQ(Pivot->BaseTable()->FieldByName(QStringLiteral("%Value-R"))->DisplayLabel(),
                  QStringLiteral("(Value)"));
        EXPECT_EQ(Pivot->BaseTable()->FieldByName(QStringLiteral("Amount-Avarge"))->DisplayLabel(),
                  QStringLiteral("Amount-Avg"));
        EXPECT_EQ(TableRows(Pivot->RowsTable()), (QStringList{"0|0", "-|1"}));
        EXPECT_EQ(TableRows(Pivot->ColsTable()), (QStringList{"0|0", "-|1"}));
        const TCellsVo C = Cells(Pivot.get());
        // With one key, 0, on each axis there are four cells: the key pair, two axis totals and
        // the grand total. All four cover the same records, hence the same average, (10+5+7)/3,
        // with the Null left out of the divisor.
        EXPECT_EQ(C.keys(), (QList<QString>{" / ", " / 0", "0 / ", "0 / 0"}));
        for (const QList<Variant>& Values : C)
            EXPECT_DOUBLE_EQ(Values.value(0).AsDouble(), 22.0 / 3);
    }
    // This pivot has no row, column or value fields and is not built before the check.
    auto Empty = MakePivot(Table.get(), {}, {}, {});
    EXPECT_TRUE(Empty->DataIsEmpty());
}

TEST(PivotDataSource, AxisTableOfTwoLevels)
{
    auto Table = MakeTable({{QStringLiteral("Year"), ftInteger}, {QStringLiteral("Quarter"), ftWideString, 2}},
                           {{V(2021), V("Q1")}, {V(2020), V("Q2")}, {V(2020), V("Q1")}});
    auto Pivot = MakePivot(Table.get(), {}, {QStringLiteral("Year"), QStringLiteral("Quarter")}, {});
    Pivot->LoadAndBuildPivotData();
    // The last column counts the fields that are totalled away: 0 for a quarter, 1 for a year
    // subtotal, 2 for the grand total. Keys come out sorted although the source starts with 2021,
    // and each subtotal follows its quarters.
    EXPECT_EQ(TableRows(Pivot->ColsTable()),
              (QStringList{"2020|Q1|0", "2020|Q2|0", "2020|-|1", "2021|Q1|0", "2021|-|1", "-|-|2"}));
}

TEST(PivotDataSource, NullKeysStayApartFromTotals)
{
    auto Table = MakeTable({{QStringLiteral("Region"), ftWideString, 10},
                            {QStringLiteral("Year"), ftInteger},
                            {QStringLiteral("Amount"), ftInteger}},
                           {{V::Null(), V(2020), V(1)}, {V("East"), V(2020), V(2)}, {V::Null(), V::Null(), V(4)}});
    auto Pivot = MakePivot(Table.get(), Region, Year, {{QStringLiteral("Amount"), svtSumVo}});
    Pivot->LoadAndBuildPivotData();
    // A Null key and the grand total both print a dash; the record type tells them apart, 0 for
    // the key and 1 for the total. Null keys sort before the others.
    EXPECT_EQ(TableRows(Pivot->RowsTable()), (QStringList{"-|0", "East|0", "-|1"}));
    EXPECT_EQ(TableRows(Pivot->ColsTable()), (QStringList{"-|0", "2020|0", "-|1"}));
    const TCellsVo C = Cells(Pivot.get());
    // Here "-" is the Null key and an empty list is the total. The Null region adds 1+4=5 over its
    // columns, and year 2020 adds 1+2=3 over its rows.
    const struct
    {
        QStringList Rows, Cols;
        const char* Value;
    } Expected[] = {
        {{"-"}, {"-"}, "4"}, {{"-"}, {"2020"}, "1"}, {{"-"}, {}, "5"},    {{"East"}, {"2020"}, "2"},
        {{"East"}, {}, "2"}, {{}, {"-"}, "4"},       {{}, {"2020"}, "3"}, {{}, {}, "7"},
    };
    // Three rows by three columns, totals included, would make nine cells. East has no record with
    // a Null year, and an empty combination gets no cell, so eight remain.
    EXPECT_EQ(C.size(), int(std::size(Expected)));
    for (const auto& E : Expected)
        EXPECT_EQ(CellText(C.value(CellKey(E.Rows, E.Cols)).value(0)), QString::fromLatin1(E.Value))
            << CellKey(E.Rows, E.Cols).toStdString();
}

TEST(PivotDataSource, KeyFiltersReaggregateWithoutCopying)
{
    // The amounts are powers of two, so a total shows which regions went into it: 13 is 1+4+8,
    // which is everything but North.
    auto Table = MakeTable({{QStringLiteral("Region"), ftWideString, 10}, {QStringLiteral("Amount"), ftInteger}},
                           {{V("East"), V(1)}, {V("North"), V(2)}, {V("West"), V(4)}, {V::Null(), V(8)}});
    auto Pivot = MakePivot(Table.get(), Region, {}, {{QStringLiteral("Amount"), svtSumVo}});
    Pivot->LoadAndBuildPivotData();
    TPivotFieldVo* Field = Pivot->PivotFields()->FindFieldByName(QStringLiteral("Region"));
    TPivotKeyValueStatesVo* Keys = Field->KeyValueStates();
    // The address is kept to show that filtering reuses the base records instead of copying them.
    // Null sorts first and stays visible in the first filter, so record 0 must still be the same
    // object afterwards.
    const TMemoryRecordVo* FirstBaseRecord = Pivot->BaseTable()->MemTableData()->RecordsList()->Rec(0);
    // The flags go to the keys by position and stay set between calls, so each call passes all
    // four. SetVisible alone does not refresh the tables; SetDataFilter applies the change and
    // aggregates again.
    auto Show = [&](std::initializer_list<bool> Visible) {
        int i = 0;
        for (bool B : Visible)
            Keys->Items(i++)->SetVisible(B);
        Pivot->SetDataFilter();
        return TableRows(Pivot->RowsTable());
    };
    // Keys: Null, East, North, West.
    EXPECT_EQ(Show({true, true, false, true}), (QStringList{"-|0", "East|0", "West|0", "-|1"}));
    EXPECT_EQ(CellText(Cells(Pivot.get()).value(CellKey({}, {})).value(0)), QStringLiteral("13"));
    EXPECT_EQ(Pivot->DataFilterText(), QStringLiteral("([Region]in ('East','West') OR [Region] = Null )"));
    // BaseTable holds the records that pass the filter, while FullBaseTable keeps all of them so
    // that hidden keys can come back.
    EXPECT_EQ(Pivot->BaseTable()->RecordCount(), 3);
    EXPECT_EQ(Pivot->FullBaseTable()->RecordCount(), 4);
    EXPECT_EQ(Pivot->BaseTable()->MemTableData()->RecordsList()->Rec(0), FirstBaseRecord);

    EXPECT_EQ(Show({true, false, false, false}), (QStringList{"-|0", "-|1"}));
    EXPECT_EQ(Pivot->DataFilterText(), QStringLiteral("([Region]  = Null)"));
    // Hiding every key filters everything out.
    EXPECT_EQ(Show({false, false, false, false}), QStringList{});
    EXPECT_EQ(Pivot->ResultAggrTable()->RecordCount(), 0);
    // Four keys and the grand total.
    EXPECT_EQ(Show({true, true, true, true}).size(), 5);
    EXPECT_EQ(Pivot->DataFilterText(), QString());
}

TEST(PivotDataSource, FilterTexts)
{
    auto Table = MakeTable({{QStringLiteral("Region"), ftWideString, 10}},
                           {{V("East")}, {V("North")}, {V("O'Brien")}, {V::Null()}});
    auto Pivot = MakePivot(Table.get(), Region, {}, {});
    // Filling the source table is enough to collect the key values; no build is needed to work
    // with filters.
    Pivot->CreateAndFillSourceTable();
    TPivotFieldVo* Field = Pivot->PivotFields()->FindFieldByName(QStringLiteral("Region"));
    // Keys: Null, East, North, O'Brien.
    const struct
    {
        std::vector<bool> Visible;
        const char* Text;
    } Cases[] = {
        {{true, true, true, true}, ""},
        {{false, true, true, false}, "[Region]in ('East','North')"},
        {{false, false, false, true}, "[Region] = 'O''Brien'"},
        {{true, false, false, false}, "[Region]  = Null"},
        {{true, true, false, false}, "[Region] = 'East' OR [Region] = Null "},
    };
    for (const auto& Case : Cases) {
        for (int i = 0; i < 4; ++i)
            Field->KeyValueStates()->Items(i)->SetVisible(Case.Visible[std::size_t(i)]);
        EXPECT_EQ(Field->GetFilterExpressionAsStr(), QString::fromUtf8(Case.Text));
    }
    // The drop-down list: entries checked from the filter, written back as the filter.
    TStringList Items;
    // The Null key appears in the list as an empty string.
    Field->FillFilterValues(&Items);
    EXPECT_EQ(Items.ToStringList(), (QStringList{"", "East", "North", "O'Brien"}));
    std::vector<bool> Checks;
    Field->UpdateValuesCheckingStateFromFilter(&Items, Checks);
    // These checks reflect the last row of Cases, where Null and East are visible. A row added
    // after it would change this expectation.
    EXPECT_EQ(Checks, (std::vector<bool>{true, true, false, false}));
    // Unchecking every entry removes the filter, unlike hiding every key with SetVisible, which
    // filters everything out.
    Field->UpdateFilterFromValuesCheckingState(&Items, {false, false, false, false});
    EXPECT_FALSE(Field->KeyValueStates()->HaveHiddenKeys());
    Field->UpdateFilterFromValuesCheckingState(&Items, {false, false, true, false});
    EXPECT_EQ(Field->GetFilterExpressionAsStr(), QStringLiteral("[Region] = 'North'"));
}

TEST(PivotDataSource, ColumnStatesSurviveRebuilds)
{
    auto Table = Sales();
    auto Pivot = MakePivot(Table.get(), Region, Year, {});
    Pivot->LoadAndBuildPivotData();
    // The grid collapses the 2020 column.
    Pivot->BaseColsTable()->MemTableData()->RecordsList()->SetValue(0, 2, V(0));
    Table->AppendRecord({V("East"), V(2022), V(1)});
    Pivot->LoadAndBuildPivotData();
    // States are carried over by key: 2020 stays collapsed and the new year 2022 starts expanded.
    // The states from before the rebuild are kept in OldBaseColsTable, which therefore has no
    // 2022.
    EXPECT_EQ(TableRows(Pivot->BaseColsTable()), (QStringList{"2020|0|0", "2021|0|-1", "2022|0|-1", "-|1|-1"}));
    EXPECT_EQ(TableRows(Pivot->OldBaseColsTable()), (QStringList{"2020|0|0", "2021|0|-1", "-|1|-1"}));
    // Other column fields start expanded.
    Pivot->ColumnFields()->SetStringList(Region);
    Pivot->RowFields()->SetStringList(Year);
    Pivot->BuildPivotData();
    EXPECT_EQ(TableRows(Pivot->BaseColsTable()), (QStringList{"East|0|-1", "West|0|-1", "-|1|-1"}));
}

TEST(PivotDataSource, NotificationsAndTiming)
{
    auto Table = Sales();
    auto Pivot = MakePivot(Table.get(), Region, Year, {});
    TRecordingConsumerVo Consumer;
    Pivot->RegisterChanges(&Consumer);
    // A second registration of the same consumer has no effect: each milestone below arrives once.
    Pivot->RegisterChanges(&Consumer);
    QStringList Metrics;
    Pivot->OnLogTimeMetric = [&](QObject*, const QString& Name, quint32) { Metrics.append(Name); };
    Pivot->LoadAndBuildPivotData();
    EXPECT_EQ(Consumer.Milestones(), (QStringList{"StartChanging", "DataChanged", "FinishChanging"}));
    EXPECT_EQ(Consumer.Events.filter(QStringLiteral("Progress")).last(), QStringLiteral("Progress 100"));
    // A step is logged when it ends, so the indented inner steps come before the name of the step
    // that encloses them.
    EXPECT_EQ(Metrics, (QStringList{"  CreateSourceTableStruct", "  FillSourceTable", "  UpdateKeyValueStates",
                                    "CreateAndFillSourceTable", "  CreateAndFillBaseTable", "  MakeColsRowsTables",
                                    "  MakeResultAggrTable", "  MakeTransResultAggrTable", "  PivotDataFinishChanging",
                                    "BuildPivotData"}));
    Metrics.clear();
    Pivot->SetDataFilter();
    EXPECT_EQ(Metrics.last(), QStringLiteral("SetDataFilter"));
    // A filter change starts from the existing base table and does not fill it again.
    EXPECT_FALSE(Metrics.contains(QStringLiteral("  CreateAndFillBaseTable")));

    Consumer.Events.clear();
    Pivot->RowFields()->SetStringList({});
    Pivot->PivotFields()->Items(0)->SetDisplayName(QStringLiteral("Area"));
    // Changing an axis list reports a changed definition, while renaming a field reports a changed
    // structure. The rename also closes the source table, so the next build has to go through
    // LoadAndBuildPivotData.
    EXPECT_EQ(Consumer.Events, (QStringList{"DefinitionChanged", "StructChanged"}));
    EXPECT_FALSE(Pivot->SourceTable()->Active());
    Pivot->UnRegisterChanges(&Consumer);
    Pivot->LoadAndBuildPivotData();
    // The two events are those from before UnRegisterChanges; the full build that followed added
    // none.
    EXPECT_EQ(Consumer.Events.size(), 2);
}

TEST(PivotDataSource, CancelLeavesTheSourceAndClearsTheRest)
{
    auto Table = Sales();
    auto Pivot = MakePivot(Table.get(), Region, Year, {{QStringLiteral("Amount"), svtSumVo}});
    TRecordingConsumerVo Consumer;
    // The consumer asks to cancel at its first progress call; 0 turns this off.
    Consumer.CancelAtCall = 1;
    Pivot->RegisterChanges(&Consumer);
    Pivot->LoadAndBuildPivotData();
    // Cleared takes the place of DataChanged, and FinishChanging still arrives, so a consumer can
    // pair it with StartChanging even after a cancel.
    EXPECT_EQ(Consumer.Milestones(), (QStringList{"StartChanging", "Cleared", "FinishChanging"}));
    EXPECT_EQ(Consumer.ProgressCalls, 1);
    for (TMemTableVo* T : {Pivot->BaseTable(), Pivot->ColsTable(), Pivot->RowsTable(), Pivot->ResultAggrTable(),
                           Pivot->TransResultAggrTable()})
        EXPECT_EQ(T->RecordCount(), 0);
    // The four source records and the two region keys survive the cancel, so a later build needs
    // no reload.
    EXPECT_EQ(Pivot->SourceTable()->RecordCount(), 4);
    EXPECT_EQ(Pivot->PivotFields()->FindFieldByName(QStringLiteral("Region"))->KeyValueStates()->Count(), 2);
    // A filter change on the cleared data builds anew.
    Consumer.CancelAtCall = 0;
    // There is no base table left to filter, so this runs a whole build. The eight records are
    // three cells, two region totals, two year totals and the grand total, as in RegionByYearSum.
    Pivot->SetDataFilter();
    EXPECT_EQ(Pivot->ResultAggrTable()->RecordCount(), 8);
}

TEST(PivotDataSource, EscapeCancelsAndInputWaitsDuringABuild)
{
    auto Table = Sales();
    auto Pivot = MakePivot(Table.get(), Region, Year, {});
    Pivot->CreateAndFillSourceTable();
    QPushButton Button;
    int Clicks = 0;
    QObject::connect(&Button, &QPushButton::clicked, [&] { ++Clicks; });
    Button.show();
    TRecordingConsumerVo Consumer;
    QString Nested;
    // The callback runs in the middle of the build, and its return value decides whether the build
    // is cancelled.
    Consumer.OnProgress = [&](TPivotDataSourceVo* Sender) {
        // ErrorMessageOf catches the refusal of the nested build, so it does not unwind the outer
        // one.
        Nested = ErrorMessageOf([&] { Sender->BuildPivotData(); });
        // A press and a release inside the button normally make a click. sendEvent delivers them
        // at once, so a count of 0 after the build shows that the button did not get them.
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), Button.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5), Button.mapToGlobal(QPointF(5, 5)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Button, &Press);
        QCoreApplication::sendEvent(&Button, &Release);
        // Escape is noted even though it is sent to the button, and returning EscapeKeyPending
        // turns it into the cancel request.
        QKeyEvent Escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&Button, &Escape);
        return Sender->EscapeKeyPending();
    };
    Pivot->RegisterChanges(&Consumer);
    Pivot->BuildPivotData();
    EXPECT_EQ(Nested, QStringLiteral("Pivot data is being built: another build or change cannot start before it ends"));
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Consumer.Milestones(), (QStringList{"StartChanging", "Cleared", "FinishChanging"}));
    // Both states are reset when the build ends, so an old Escape cannot cancel the next one.
    EXPECT_FALSE(Pivot->Building());
    EXPECT_FALSE(Pivot->EscapeKeyPending());
}

TEST(PivotDataSource, ComputedFieldsAndRefusals)
{
    auto Table = Sales();
    auto Pivot = MakePivot(Table.get(), {}, {}, {});
    Pivot->SetName(QStringLiteral("Pivot1"));
    TPivotFieldVo* Lower = Pivot->PivotFields()->Add();
    Lower->SetFieldName(QStringLiteral("Lower"));
    // The data set has no column named Lower to take a type from, so the field must state its own
    // type and size.
    Lower->TypeDef()->SetDataType(ftWideString);
    Lower->TypeDef()->SetSize(10);
    // The handler reads the current record of the data set, so East becomes east. Setting
    // Processed marks the value as supplied by the handler.
    Lower->OnFetchValue = [](TPivotDataSourceVo* Source, TPivotFieldVo*, Variant& Value, bool& Processed) {
        Value = Source->DataSet()->FieldByName(QStringLiteral("Region"))->AsString().toLower();
        Processed = true;
    };
    Pivot->RowFields()->SetStringList({QStringLiteral("Lower")});
    Pivot->LoadAndBuildPivotData();
    EXPECT_EQ(TableRows(Pivot->RowsTable()), (QStringList{"east|0", "west|0", "-|1"}));

    // The name is found regardless of case. A text field defaults to a count and a numeric one to
    // a sum.
    EXPECT_EQ(Pivot->PivotFields()->FindFieldByName(QStringLiteral("region"))->SumFunction(), svtCountVo);
    EXPECT_EQ(Pivot->PivotFields()->FindFieldByName(QStringLiteral("Amount"))->SumFunction(), svtSumVo);
    // Filter texts write field names in brackets, as in [Region], where this character would end
    // the name early.
    EXPECT_EQ(ErrorMessageOf([&] { Lower->SetFieldName(QStringLiteral("A]B")); }),
              QStringLiteral("Invalid pivot field name 'A]B': the character ']' is not allowed"));
    TPivotFieldVo* Untyped = Pivot->PivotFields()->Add();
    EXPECT_EQ(ErrorMessageOf([&] { Untyped->GetDataFieldType(); }), QStringLiteral("GetDataFieldType is not Defined"));
    // The unknown field stays on the axis, yet the errors below concern the data set and the
    // source table: those checks come first. Removing the data set also leaves the source table
    // unfilled.
    Pivot->RowFields()->SetStringList({QStringLiteral("Nowhere")});
    Pivot->SetDataSet(nullptr);
    EXPECT_EQ(ErrorMessageOf([&] { Pivot->CreateAndFillSourceTable(); }),
              QStringLiteral("Pivot1.DataSet is not assigned"));
    EXPECT_EQ(ErrorMessageOf([&] { Pivot->BuildPivotData(); }),
              QStringLiteral("Pivot1: the source table is not filled (CreateAndFillSourceTable)"));
}

TEST(PivotDataSource, EmptySourceAndUnknownAxisField)
{
    auto Table = MakeTable({{QStringLiteral("Region"), ftWideString, 10}, {QStringLiteral("Amount"), ftInteger}}, {});
    auto Pivot = MakePivot(Table.get(), Region, {}, {{QStringLiteral("Amount"), svtSumVo}});
    Pivot->LoadAndBuildPivotData();
    // Without source records there is no grand total row either, so all four tables are empty.
    for (TMemTableVo* T :
         {Pivot->ColsTable(), Pivot->RowsTable(), Pivot->ResultAggrTable(), Pivot->TransResultAggrTable()})
        EXPECT_EQ(T->RecordCount(), 0);
    // Setting an unknown name succeeds; the name is resolved, and refused, in BuildPivotData. The
    // second refusal below has its own text and not the one about a build in progress, so a failed
    // build leaves the pivot free to start another.
    Pivot->ColumnFields()->SetStringList({QStringLiteral("Nowhere")});
    EXPECT_EQ(ErrorMessageOf([&] { Pivot->BuildPivotData(); }), QStringLiteral("Pivot field 'Nowhere' not found"));
    Pivot->ColumnFields()->SetStringList(Region);
    EXPECT_EQ(ErrorMessageOf([&] { Pivot->BuildPivotData(); }),
              QStringLiteral("Pivot field 'Region' is placed on the axes more than once"));
}

} // namespace
} // namespace vorlane::test
