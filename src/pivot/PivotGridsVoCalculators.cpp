// PivotGridsVo: the aggregate calculators, one class per function, and the table that picks one.
// Invariants: Null values never change a running result (Sum, Product, Max and Min start from
// the first non-Null value); a group without values finalises to Null, except Count Distinct,
// which counts 0; numbers are read once per value with their kind's exact arithmetic where it
// has one (64-bit integers, currency, BCD) and as doubles otherwise.
#include <QSet>
#include <cmath>

#include "pivot/PivotGridsVo.h"
#include "platform/core/Exceptions.h"

namespace vorlane {

namespace {

//! A number of any kind as a double; texts must hold one.
double NumberOf(const Variant& Value)
{
    // Booleans are mapped by hand so that true counts as 1 in sums, averages and products.
    return Value.IsBoolean() ? (Value.AsBoolean() ? 1.0 : 0.0) : Value.AsDouble();
}

// Integers are not listed here, because Sum adds them in a branch of its own before it asks this.
bool IsExactKind(const Variant& Value)
{
    return Value.VarType() == varCurrency || Value.IsBcd();
}

} // namespace

QString TPivotGridAggregateFunctionCalculatorVo::DisplayName() const
{
    return QStringLiteral("<AggregateFunction>");
}

// ---- Sum -------------------------------------------------------------------------------------------

QString TPivotGridSumFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtSumVo);
}

// FMode tells which of FInt, FDouble and FVariant holds the running sum; smNoneVo means that no
// value has come yet.
void TPivotGridSumFunctionCalculatorVo::ResetAggrHolder()
{
    FMode = smNoneVo;
    FInt = 0;
    FDouble = 0;
    FVariant = Variant();
    Value = Variant::Null();
}

void TPivotGridSumFunctionCalculatorVo::AggrValue(const Variant& AValue)
{
    if (AValue.IsNullOrEmpty())
        return;
    // Integers stay in 64 bits for as long as all values so far were ordinal. Once the sum is a
    // double or a Variant, later integers go to the branches below.
    if (AValue.IsOrdinal() && (FMode == smNoneVo || FMode == smIntVo)) {
        const qint64 Item = AValue.IsBoolean() ? (AValue.AsBoolean() ? 1 : 0) : AValue.AsInt64();
        qint64 Sum = 0;
        // The builtin reports overflow and leaves FInt as it was. Adding 1 to 9223372036854775807
        // thus moves the sum to a double of about 9.22e18, and it does not return to integers
        // afterwards.
        if (!__builtin_add_overflow(FInt, Item, &Sum)) {
            FInt = Sum;
            FMode = smIntVo;
            return;
        }
        FDouble = double(FInt) + double(Item);
        FMode = smDoubleVo;
        return;
    }
    // One currency or BCD value moves the whole sum to Variant arithmetic, and it stays there
    // until the reset: an integer sum of 5 and a currency value 1.25 give 6.25.
    if (IsExactKind(AValue) || FMode == smVariantVo) {
        // Currency and BCD keep their own arithmetic; what was summed so far joins them.
        Variant Item = IsExactKind(AValue) ? AValue : Variant(NumberOf(AValue));
        // The first value is taken as it is, not added to a zero of another kind, so the result
        // keeps its type.
        if (FMode == smNoneVo)
            FVariant = Item;
        else if (FMode == smIntVo)
            FVariant = Variant(FInt) + Item;
        else if (FMode == smDoubleVo)
            FVariant = Variant(FDouble) + Item;
        else
            FVariant = FVariant + Item;
        FMode = smVariantVo;
        return;
    }
    const double Item = NumberOf(AValue);
    // The sum so far is carried over from the field that held it: integers 2 and 3 followed by 0.5
    // give 5.0 + 0.5 = 5.5.
    FDouble = (FMode == smIntVo ? double(FInt) : (FMode == smNoneVo ? 0.0 : FDouble)) + Item;
    FMode = smDoubleVo;
}

Variant TPivotGridSumFunctionCalculatorVo::FinalizeAggregation()
{
    // The result has the kind the sum ended in. The running fields are not changed, so finalising
    // does not disturb the sum.
    switch (FMode) {
    case smIntVo: Value = Variant(FInt); break;
    case smDoubleVo: Value = Variant(FDouble); break;
    case smVariantVo: Value = FVariant; break;
    default: Value = Variant::Null(); break;
    }
    return Value;
}

// ---- Count -----------------------------------------------------------------------------------------

QString TPivotGridCountFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtCountVo);
}

Variant TPivotGridCountFunctionCalculatorVo::FinalizeAggregation()
{
    // An empty group gives Null and not 0, unlike Count Distinct below.
    Value = FCount > 0 ? Variant(FCount) : Variant::Null();
    return Value;
}

// ---- Average ---------------------------------------------------------------------------------------

QString TPivotGridAverageFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtAvgVo);
}

// Sum and count are cleared together, since the result is their quotient.
void TPivotGridAverageFunctionCalculatorVo::ResetAggrHolder()
{
    FSum = 0;
    FCount = 0;
    Value = Variant::Null();
}

void TPivotGridAverageFunctionCalculatorVo::AggrValue(const Variant& AValue)
{
    // A skipped value is left out of the divisor too: 2, Null, 4 gives 6 / 2 = 3, not 2.
    if (AValue.IsNullOrEmpty())
        return;
    FSum += NumberOf(AValue);
    ++FCount;
}

Variant TPivotGridAverageFunctionCalculatorVo::FinalizeAggregation()
{
    // The test also keeps an empty group from dividing by zero.
    Value = FCount > 0 ? Variant(FSum / double(FCount)) : Variant::Null();
    return Value;
}

// ---- Max and Min -----------------------------------------------------------------------------------

QString TPivotGridMaxFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtMaxVo);
}

// Value itself is the running result, so it keeps the type of the value that won, and there is no
// separate total to finalise.
void TPivotGridMaxFunctionCalculatorVo::AggrValue(const Variant& AValue)
{
    if (AValue.IsNullOrEmpty())
        return;
    // The first value is taken without a comparison, as there is nothing to compare it with.
    // Replaces() names the comparison outcome that lets the new value win, so the direction is not
    // fixed in this method.
    if (Value.IsNullOrEmpty() || VarCompareValue(AValue, Value) == Replaces())
        Value = AValue;
}

QString TPivotGridMinFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtMinVo);
}

// ---- Count Distinct --------------------------------------------------------------------------------

struct TPivotGridCountDistinctFunctionCalculatorVo::TTextsVo
{
    // Values are told apart by their text, not by their type.
    QSet<QString> Texts;
};

TPivotGridCountDistinctFunctionCalculatorVo::TPivotGridCountDistinctFunctionCalculatorVo()
    : FTexts(std::make_unique<TTextsVo>())
{
}

// Defined here, after TTextsVo is complete, because unique_ptr needs the full type to delete it.
TPivotGridCountDistinctFunctionCalculatorVo::~TPivotGridCountDistinctFunctionCalculatorVo() = default;

QString TPivotGridCountDistinctFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtCountDistinctVo);
}

void TPivotGridCountDistinctFunctionCalculatorVo::ResetAggrHolder()
{
    // Clears the set but keeps the object, so FTexts stays non-null from the constructor on.
    FTexts->Texts.clear();
    Value = Variant::Null();
}

void TPivotGridCountDistinctFunctionCalculatorVo::AggrValue(const Variant& AValue)
{
    if (AValue.IsNullOrEmpty())
        return;
    // The number 1 and the text "1" give the same text and count once, while "a" and "A" count as
    // two because the set respects case. Values whose text is empty are not counted.
    QString Text = VarToStr(AValue);
    if (!Text.isEmpty())
        FTexts->Texts.insert(std::move(Text));
}

Variant TPivotGridCountDistinctFunctionCalculatorVo::FinalizeAggregation()
{
    // The set's size is the result directly, so no case for an empty group is needed.
    Value = Variant(qint64(FTexts->Texts.size()));
    return Value;
}

// ---- Product ---------------------------------------------------------------------------------------

QString TPivotGridProductFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtProductVo);
}

// The product is kept as a double for all kinds of number, with no integer or currency branch as
// in Sum.
void TPivotGridProductFunctionCalculatorVo::AggrValue(const Variant& AValue)
{
    if (AValue.IsNullOrEmpty())
        return;
    // FHasValue, not the product, tells whether a value has come: the values 2 and 0 give a true
    // result of 0, which must not be taken for an empty group.
    FProduct = FHasValue ? FProduct * NumberOf(AValue) : NumberOf(AValue);
    FHasValue = true;
}

Variant TPivotGridProductFunctionCalculatorVo::FinalizeAggregation()
{
    Value = FHasValue ? Variant(FProduct) : Variant::Null();
    return Value;
}

// ---- The variance family ---------------------------------------------------------------------------

QString TPivotGridStDevFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtStDevVo);
}

// Count, mean and FM2 depend on each other and must be reset together.
void TPivotGridStDevFunctionCalculatorVo::ResetAggrHolder()
{
    FCount = 0;
    FMean = 0;
    FM2 = 0;
    Value = Variant::Null();
}

// Welford's method: mean and sum of squared deviations are updated in one pass, without keeping
// the values or subtracting two large sums.
void TPivotGridStDevFunctionCalculatorVo::AggrValue(const Variant& AValue)
{
    if (AValue.IsNullOrEmpty())
        return;
    const double X = NumberOf(AValue);
    ++FCount;
    // Delta uses the mean before this value and the last factor the mean after it, so the order of
    // these lines matters. For 2, 4, 6 the mean goes 2, 3, 4 and FM2 goes 0, 2, 8.
    const double Delta = X - FMean;
    FMean += Delta / double(FCount);
    FM2 += Delta * (X - FMean);
}

Variant TPivotGridStDevFunctionCalculatorVo::FinalizeAggregation()
{
    // Keeps the divisor above zero. With a Deduction of 1 a single value gives Null; with 0 just
    // an empty group does.
    if (FCount <= Deduction) {
        Value = Variant::Null();
        return Value;
    }
    // For 2, 4, 6 FM2 is 8: a Deduction of 1 gives a variance of 4 and a deviation of 2, a
    // Deduction of 0 a variance of about 2.67. DoSqrt picks which of the two is returned.
    const double Variance = FM2 / double(FCount - Deduction);
    Value = Variant(DoSqrt ? std::sqrt(Variance) : Variance);
    return Value;
}

QString TPivotGridStDevpFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtStDevpVo);
}

QString TPivotGridVarFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtVarVo);
}

QString TPivotGridVarpFunctionCalculatorVo::DisplayName() const
{
    return PivotValueTypeDisplayName(svtVarpVo);
}

// ---- The table -------------------------------------------------------------------------------------

std::unique_ptr<TPivotGridAggregateFunctionCalculatorVo> CreatePivotCalculatorVo(TPivotValueTypeVo Function)
{
    // Must come before the switch, whose default branch would turn any value not listed into a
    // Varp calculator.
    CheckPivotValueTypeVo(Function);
    std::unique_ptr<TPivotGridAggregateFunctionCalculatorVo> Calculator;
    switch (Function) {
    case svtSumVo: Calculator = std::make_unique<TPivotGridSumFunctionCalculatorVo>(); break;
    case svtCountVo: Calculator = std::make_unique<TPivotGridCountFunctionCalculatorVo>(); break;
    case svtAvgVo: Calculator = std::make_unique<TPivotGridAverageFunctionCalculatorVo>(); break;
    case svtMaxVo: Calculator = std::make_unique<TPivotGridMaxFunctionCalculatorVo>(); break;
    case svtMinVo: Calculator = std::make_unique<TPivotGridMinFunctionCalculatorVo>(); break;
    case svtCountDistinctVo: Calculator = std::make_unique<TPivotGridCountDistinctFunctionCalculatorVo>(); break;
    case svtProductVo: Calculator = std::make_unique<TPivotGridProductFunctionCalculatorVo>(); break;
    case svtStDevVo: Calculator = std::make_unique<TPivotGridStDevFunctionCalculatorVo>(); break;
    case svtStDevpVo: Calculator = std::make_unique<TPivotGridStDevpFunctionCalculatorVo>(); break;
    case svtVarVo: Calculator = std::make_unique<TPivotGridVarFunctionCalculatorVo>(); break;
    default: Calculator = std::make_unique<TPivotGridVarpFunctionCalculatorVo>(); break;
    }
    // Reset here so that the caller, who owns the calculator, can pass values at once. To use it
    // for another group it must be reset again.
    Calculator->ResetAggrHolder();
    return Calculator;
}

} // namespace vorlane
