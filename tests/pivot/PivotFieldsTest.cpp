// Pivot fields: the fields made for a dataset, date parts with their keys and texts, key states
// and the published defaults.
#include "PivotTestSupport.h"
#include "platform/core/DateTimeUtils.h"

namespace vorlane::test {
namespace {

// Exercises TPivotFieldsVo, TPivotFieldVo and TPivotKeyValueStatesVo directly, mostly without an
// owner, so only the dataset test needs a table and a data source. Stamp builds the input times,
// and StampText turns a resulting key back into a readable date. Within a test the steps build on
// each other: later expectations rest on the function, keys or flags that earlier calls left
// behind, so the order of the calls matters.
TDateTime Stamp(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int Ms = 0)
{
    return EncodeDateTime(Y, M, D, H, N, S, Ms);
}

// Prints down to the millisecond, so a key that keeps a stray minute or second fails the
// comparison.
QString StampText(const Variant& V)
{
    int Y, M, D, H, N, S, Ms;
    DecodeDateTime(V.AsDateTime(), Y, M, D, H, N, S, Ms);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", Y, M, D, H, N, S, Ms);
}

TEST(PivotFields, DateParts)
{
    TPivotFieldsVo Fields(nullptr);
    TPivotFieldVo* Field = Fields.Add();
    // A key is the first moment of its part, and the text is formatted from that key: May gives
    // the quarter key 1 April and hence "2020/04", the quarter's first month. Week texts use the
    // ISO year, so 1 January 2020 has a key in 2019 but reads "2020/01". The 1899 row lies before
    // 1899-12-30, day zero of the Delphi date type, and so covers slicing on a negative day
    // number.
    const struct
    {
        TFieldDateTimeSliceLevelVo Level;
        TDateTime Value;
        const char* Key;
        const char* Text;
    } Cases[] = {
        {dtslYearVo, Stamp(2020, 5, 17, 14, 35, 20, 123), "2020-01-01 00:00:00.000", "2020"},
        {dtslQuarterVo, Stamp(2020, 5, 17, 14, 35), "2020-04-01 00:00:00.000", "2020/04"},
        {dtslMonthVo, Stamp(2020, 5, 17, 14, 35), "2020-05-01 00:00:00.000", "2020/05"},
        // A Sunday belongs to the ISO week that started the Monday before, in the ISO year.
        {dtslWeekVo, Stamp(2021, 1, 3, 10), "2020-12-28 00:00:00.000", "2020/53"},
        {dtslWeekVo, Stamp(2020, 1, 1), "2019-12-30 00:00:00.000", "2020/01"},
        {dtslWeekVo, Stamp(2020, 5, 17), "2020-05-11 00:00:00.000", "2020/20"},
        {dtslDayVo, Stamp(2020, 5, 17, 14, 35), "2020-05-17 00:00:00.000", "2020/05/17"},
        {dtslHourVo, Stamp(2020, 5, 17, 14, 35, 20, 123), "2020-05-17 14:00:00.000", "2020/05/17 14"},
        {dtslMinVo, Stamp(2020, 5, 17, 14, 35, 20, 123), "2020-05-17 14:35:00.000", "2020/05/17 14:35"},
        {dtslSecVo, Stamp(2020, 5, 17, 14, 35, 20, 123), "2020-05-17 14:35:20.000", "2020/05/17 14:35:20"},
        {dtslMSecVo, Stamp(2020, 5, 17, 14, 35, 20, 123), "2020-05-17 14:35:20.123", nullptr},
        {dtslHourVo, Stamp(1899, 12, 29, 6, 30), "1899-12-29 06:00:00.000", "1899/12/29 06"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(PivotSliceLevelName(Case.Level).toStdString() + " " + Case.Key);
        // The same field serves all rows, so both the level and its format have to be replaced on
        // each turn.
        Field->SetSliceLevel(Case.Level);
        Field->SetDisplayFormat(PivotSliceLevelDisplayFormat(Case.Level));
        const Variant Key = Field->SliceValue(Variant::FromDateTime(Case.Value));
        EXPECT_EQ(StampText(Key), QString::fromLatin1(Case.Key));
        // The millisecond row has no expected text; only its key is checked.
        if (Case.Text) {
            EXPECT_EQ(Field->ValueAsDispayText(Key), QString::fromLatin1(Case.Text));
        }
    }
    // Null passes through slicing as Null and shows as an empty text, not as the date of day zero.
    EXPECT_TRUE(Field->SliceValue(Variant::Null()).IsNull());
    EXPECT_EQ(Field->ValueAsDispayText(Variant::Null()), QString());
}

TEST(PivotFields, AddAllPivotFieldsForADataset)
{
    auto Table = MakeTable({{QStringLiteral("Name"), ftWideString, 10},
                            {QStringLiteral("SaleDate"), ftDateTime},
                            {QStringLiteral("Qty"), ftInteger}},
                           {});
    // The label has to be set before the pivot fields are made, because their display names are
    // built from it: "Sold.Year", while the field name stays "SaleDate.Year".
    Table->FieldByName(QStringLiteral("SaleDate"))->SetDisplayLabel(QStringLiteral("Sold"));
    TPivotDataSourceVo Pivot;
    Pivot.SetDataSet(Table.get());
    Pivot.PivotFields()->AddAllPivotFields(true);
    QStringList Made;
    for (int i = 0; i < Pivot.PivotFields()->Count(); ++i) {
        const TPivotFieldVo* F = Pivot.PivotFields()->Items(i);
        // One text per field: field name, source field name, display name and display format.
        Made.append(F->FieldName() + QLatin1Char('|') + F->SourceFieldName() + QLatin1Char('|') + F->DisplayName()
                    + QLatin1Char('|') + F->DisplayFormat());
    }
    // The date field yields itself plus one field for each default slice level, placed right
    // behind it, so three columns become 3 + 3 = 6 fields and Qty moves to the end. Unsliced
    // fields have an empty format.
    EXPECT_EQ(Made, (QStringList{"Name|Name|Name|", "SaleDate|SaleDate|Sold|", "SaleDate.Year|SaleDate|Sold.Year|YYYY",
                                 "SaleDate.Month|SaleDate|Sold.Month|YYYY/MM",
                                 "SaleDate.Day|SaleDate|Sold.Day|YYYY/MM/DD", "Qty|Qty|Qty|"}));
    // With week as the only level the rebuild leaves 3 + 1 = 4 fields: the slice sits at index 2
    // and Qty at 3.
    Pivot.SetDefaultDateTimeSliceLevels({dtslWeekVo});
    Pivot.PivotFields()->RebuildPivotFields();
    EXPECT_EQ(Pivot.PivotFields()->Count(), 4);
    EXPECT_EQ(Pivot.PivotFields()->Items(2)->FieldName(), QStringLiteral("SaleDate.Week"));
    // This lookup ignores case, unlike IndexByPivotFieldName in the next test.
    EXPECT_EQ(Pivot.PivotFields()->IndexOf(QStringLiteral("qty")), 3);
}

TEST(PivotFields, SumFunctionDefaultsAndStorage)
{
    TPivotFieldsVo Fields(nullptr);
    TPivotFieldVo* Field = Fields.Add();
    // Until a function is set, it follows the data type: texts can only be counted, currency is
    // summed.
    Field->TypeDef()->SetDataType(ftWideString);
    EXPECT_EQ(Field->SumFunction(), svtCountVo);
    Field->TypeDef()->SetDataType(ftCurrency);
    EXPECT_EQ(Field->SumFunction(), svtSumVo);
    EXPECT_FALSE(Field->SumFunctionStored());
    Field->SetSumFunction(svtMaxVo);
    EXPECT_TRUE(Field->SumFunctionStored());
    EXPECT_EQ(Field->ProposedSumFunction(), svtMaxVo);
    // Clearing the flag drops the explicit maximum, and the field falls back to the default for
    // its data type.
    Field->SetSumFunctionStored(false);
    EXPECT_EQ(Field->SumFunction(), svtSumVo);
    // A stream writes SumFunction and then SumFunctionStored: reading both keeps the function.
    Field->SetSumFunction(svtMinVo);
    Field->SetSumFunctionStored(true);
    EXPECT_EQ(Field->SumFunction(), svtMinVo);

    Field->SetFieldName(QStringLiteral("Amount"));
    // Without a display name of its own the field shows its field name, and such a derived name is
    // not stored.
    EXPECT_EQ(Field->DisplayName(), QStringLiteral("Amount"));
    EXPECT_FALSE(Field->IsDisplayNameStored());
    TValueFieldsCollectionVo Values(nullptr);
    // The new value field takes over the function set on the pivot field, here the minimum, and
    // not the default sum of a currency field.
    TPivotFieldValueInfoVo* Info = Values.AddForPivotField(Field);
    EXPECT_EQ(Info->SumFunction(), svtMinVo);
    EXPECT_EQ(Info->DisplayDescription(), QStringLiteral("Amount (Min)"));
    // The position 0 puts the new entry in front of the one for Amount.
    Values.AddForPivotField(Field, 0)->SetPivotFieldName(QStringLiteral("First"));
    EXPECT_EQ(Values.IndexByPivotFieldName(QStringLiteral("First")), 0);
    EXPECT_EQ(Values.IndexByPivotFieldName(QStringLiteral("first")), -1);
    // An empty text means Null even for a numeric field.
    EXPECT_EQ(Field->StringToDataValue(QString()).VarType(), varNull);
    // Currency keeps four decimals as a scaled integer: 12.5 * 10000 = 125000.
    EXPECT_EQ(Field->SysStringToDataValue(QStringLiteral("12.5")).AsCurrency(), Currency::FromRaw(125000));
}

TEST(PivotFields, KeyStatesMergeAndSearch)
{
    TPivotKeyValueStatesVo Keys(nullptr);
    const Variant A("a"), B("b"), C("c"), N = Variant::Null();
    std::vector<const Variant*> Values{&C, &A, &N, &C, &B};
    // The result gives, for each input value, the index of its key in the sorted list without
    // duplicates. Null sorts first, so the keys are Null, a, b, c, and both entries of c map to 3.
    EXPECT_EQ(Keys.UpdateData(Values), (std::vector<quint32>{3, 1, 0, 3, 2}));
    Keys.GetItemByKeyValue(B)->SetVisible(false);
    Keys.GetItemByKeyValue(C)->SetExpanded(false);
    EXPECT_TRUE(Keys.HaveHiddenKeys());
    // b goes, d comes: c keeps its flags, d starts visible and expanded.
    const Variant D("d");
    Values = {&D, &C, &A};
    EXPECT_EQ(Keys.UpdateData(Values), (std::vector<quint32>{2, 1, 0}));
    // The hidden flag belonged to b and went away with it; the keys are now a, c, d.
    EXPECT_FALSE(Keys.HaveHiddenKeys());
    EXPECT_FALSE(Keys.GetItemByKeyValue(C)->Expanded());
    EXPECT_TRUE(Keys.GetItemByKeyValue(D)->Visible());
    EXPECT_EQ(Keys.GetItemByKeyValue(B), nullptr);
    EXPECT_EQ(Keys.IndexOfKeyValue(D), 2);
    // The list leaves out c. Key a becomes collapsed and hidden, which makes HaveHiddenKeys true
    // again.
    Keys.UpdateStateFromSortedList({{A, false, false}, {D, true, true}});
    EXPECT_FALSE(Keys.Items(0)->Expanded());
    EXPECT_TRUE(Keys.HaveHiddenKeys());
    // Texts and numbers do not compare.
    EXPECT_EQ(ErrorMessageOf([&] { Keys.GetItemByKeyValue(Variant(1.5)); }),
              QStringLiteral("TPivotKeyValueStatesVo.BinarySearch() .. CompareResult = vrNotEqual"));
    // A number and a text have no order between them, so sorting them as keys raises an error.
    const Variant One(1), Text("t");
    Values = {&One, &Text};
    EXPECT_EQ(ErrorMessageOf([&] {
                  TPivotKeyValueStatesVo Mixed(nullptr);
                  Mixed.UpdateData(Values);
              }),
              QStringLiteral("Compare error in TPivotKeyValueStatesVo.UpdateData"));
}

} // namespace
} // namespace vorlane::test
