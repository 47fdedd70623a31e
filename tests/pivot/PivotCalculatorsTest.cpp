// The aggregate calculators: every function over one sample, the Null rules, the result kinds
// and the refusal of the function without a calculator.
#include <cmath>

#include "PivotTestSupport.h"

namespace vorlane::test {
namespace {

// Each call creates its own calculator, so no running state carries over from one case to the
// next. An empty list goes straight to FinalizeAggregation, which is how the results of empty
// groups are reached.
Variant Aggregate(TPivotValueTypeVo Function, const QList<Variant>& Values)
{
    auto Calculator = CreatePivotCalculatorVo(Function);
    for (const Variant& V : Values)
        Calculator->AggrValue(V);
    return Calculator->FinalizeAggregation();
}

QList<Variant> Numbers(std::initializer_list<int> Values)
{
    QList<Variant> Result;
    for (int V : Values)
        Result.append(Variant(V));
    return Result;
}

TEST(PivotCalculators, EveryFunctionOverOneSample)
{
    // The eight values sum to 40, so the mean is 5 and the squared deviations 9+1+1+1+0+0+4+16
    // make 32. Dividing by 8 gives the population variance 4 and deviation 2; dividing by 7 gives
    // the sample forms. The distinct values are 2, 4, 5, 7 and 9.
    const QList<Variant> Sample = Numbers({2, 4, 4, 4, 5, 5, 7, 9});
    const struct
    {
        TPivotValueTypeVo Function;
        double Expected;
        const char* DisplayName;
    } Cases[] = {
        {svtSumVo, 40, "Sum"},
        {svtCountVo, 8, "Count"},
        {svtAvgVo, 5, "Avg"},
        {svtMaxVo, 9, "Max"},
        {svtMinVo, 2, "Min"},
        {svtCountDistinctVo, 5, "Count Distinct"},
        {svtProductVo, 201600, "Product"},
        {svtStDevVo, std::sqrt(32.0 / 7), "StDev"},
        {svtStDevpVo, 2, "StDevp"},
        {svtVarVo, 32.0 / 7, "Var"},
        {svtVarpVo, 4, "Varp"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.DisplayName);
        // AsDouble lets integer and floating results share one expected column; the kinds
        // themselves are checked in ResultKindsAndColumnTypes.
        EXPECT_NEAR(Aggregate(Case.Function, Sample).AsDouble(), Case.Expected, 1e-12);
        EXPECT_EQ(CreatePivotCalculatorVo(Case.Function)->DisplayName(), QString::fromLatin1(Case.DisplayName));
    }
}

TEST(PivotCalculators, NullsAndEmptyGroups)
{
    const Variant N = Variant::Null();
    // Expected is the text from CellText, where a dash marks a Null result, so Nulls and numbers
    // fit one column. The average leaves a Null out of its divisor too: (3+6)/2 is 4.5. A count
    // over a lone Null is Null, while a distinct count over nothing is 0.
    const struct
    {
        TPivotValueTypeVo Function;
        QList<Variant> Values;
        QString Expected;
    } Cases[] = {
        // A leading Null does not make the group Null.
        {svtSumVo, {N, Variant(7)}, QStringLiteral("7")},
        {svtProductVo, {N, Variant(2), Variant(3)}, QStringLiteral("6")},
        {svtMinVo, {N, Variant(3), Variant(1)}, QStringLiteral("1")},
        {svtMaxVo, {N, Variant(3), Variant(1)}, QStringLiteral("3")},
        {svtAvgVo, {Variant(3), N, Variant(6)}, QStringLiteral("4.5")},
        {svtCountVo, {N}, QStringLiteral("-")},
        {svtSumVo, {N}, QStringLiteral("-")},
        {svtAvgVo, {}, QStringLiteral("-")},
        {svtCountDistinctVo, {}, QStringLiteral("0")},
        {svtCountDistinctVo, {Variant("a"), Variant("A"), Variant("a"), N, Variant("")}, QStringLiteral("2")},
        // The sample forms of one value have no spread to estimate; the population forms are 0.
        {svtStDevVo, {Variant(5)}, QStringLiteral("-")},
        {svtVarVo, {Variant(5)}, QStringLiteral("-")},
        {svtStDevpVo, {Variant(5)}, QStringLiteral("0")},
        {svtVarpVo, {}, QStringLiteral("-")},
        {svtSumVo, {Variant(true), Variant(true), Variant(false)}, QStringLiteral("2")},
        {svtSumVo, {Variant(1), Variant(2.5)}, QStringLiteral("3.5")},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(PivotValueTypeDisplayName(Case.Function).toStdString());
        EXPECT_EQ(CellText(Aggregate(Case.Function, Case.Values)), Case.Expected);
    }
}

TEST(PivotCalculators, ResultKindsAndColumnTypes)
{
    // int inputs come back as a 64-bit sum, matching the ftLargeint column that integer sources
    // get in the table below.
    EXPECT_EQ(Aggregate(svtSumVo, Numbers({1, 2})).VarType(), varInt64);
    EXPECT_EQ(Aggregate(svtCountVo, {Variant("x")}).VarType(), varInt64);
    EXPECT_EQ(Aggregate(svtAvgVo, Numbers({1, 2})).AsDouble(), 1.5);
    EXPECT_EQ(Aggregate(svtSumVo, {Variant(Currency::FromRaw(15000)), Variant(Currency::FromRaw(5000))}).VarType(),
              varCurrency);
    // Integers past 64 bits go on as doubles instead of wrapping.
    EXPECT_EQ(
        Aggregate(svtSumVo, {Variant(qint64(9'000'000'000'000'000'000)), Variant(qint64(9'000'000'000'000'000'000))})
            .AsDouble(),
        1.8e19);

    // The result column must be able to hold what the calculator returns. Counts are ftLargeint
    // even for text or float sources, and averages, deviations and products are ftFloat even for
    // integer ones. Sums of currency or float and a maximum of text keep the source type, but a
    // minimum still widens ftAutoInc to ftLargeint.
    const struct
    {
        TPivotValueTypeVo Function;
        TFieldType Source;
        TFieldType Result;
    } Types[] = {
        {svtCountVo, ftWideString, ftLargeint}, {svtCountDistinctVo, ftFloat, ftLargeint},
        {svtAvgVo, ftInteger, ftFloat},         {svtStDevVo, ftInteger, ftFloat},
        {svtProductVo, ftSmallint, ftFloat},    {svtSumVo, ftSmallint, ftLargeint},
        {svtSumVo, ftBoolean, ftLargeint},      {svtSumVo, ftCurrency, ftCurrency},
        {svtSumVo, ftFloat, ftFloat},           {svtMaxVo, ftWideString, ftWideString},
        {svtMinVo, ftAutoInc, ftLargeint},
    };
    for (const auto& T : Types)
        EXPECT_EQ(PivotResultFieldType(T.Function, T.Source), T.Result) << int(T.Function) << " " << int(T.Source);
}

TEST(PivotCalculators, CustomHasNoCalculator)
{
    // The factory and both setters fail with this same text, so the refusal comes when the
    // function is set and does not wait for a build.
    const QString Message = QStringLiteral("The aggregate function svtCustomVo has no calculator");
    EXPECT_EQ(ErrorMessageOf([] { CreatePivotCalculatorVo(svtCustomVo); }), Message);
    TPivotFieldValueInfoVo Info;
    EXPECT_EQ(ErrorMessageOf([&] { Info.SetSumFunction(svtCustomVo); }), Message);
    TPivotFieldsVo Fields(nullptr);
    EXPECT_EQ(ErrorMessageOf([&] { Fields.Add()->SetSumFunction(svtCustomVo); }), Message);
    // The refused setter leaves the function that Info had from its construction.
    EXPECT_EQ(Info.SumFunction(), svtSumVo);
}

} // namespace
} // namespace vorlane::test
