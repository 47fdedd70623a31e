// PivotGridsVo: the fixed names and texts of the pivot (date parts, functions, column types of
// the aggregates) and the one order of key values every pivot table and key list follows.
// Invariant: the tables here are indexed by the enumerations' ordinals and have one entry per
// member.
#include <array>

#include "common/VorlaneVCL.h"
#include "pivot/PivotGridsVo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "settings/VorlaneLangConsts.h"

namespace vorlane {

namespace {

// The registration runs as the initializer of this constant, before any code needs the names; the
// value itself carries no meaning. The names must stand in the order of the enumeration members.
const bool EnumsRegistered = [] {
    RegisterEnumType<TFieldDateTimeSliceLevelVo>(QStringLiteral("TFieldDateTimeSliceLevelVo"),
                                                 {"dtslNonVo", "dtslYearVo", "dtslQuarterVo", "dtslMonthVo",
                                                  "dtslWeekVo", "dtslDayVo", "dtslHourVo", "dtslMinVo", "dtslSecVo",
                                                  "dtslMSecVo"});
    RegisterEnumType<TPivotValueTypeVo>(QStringLiteral("TPivotValueTypeVo"),
                                        {"svtSumVo", "svtCountVo", "svtAvgVo", "svtMaxVo", "svtMinVo",
                                         "svtCountDistinctVo", "svtProductVo", "svtStDevVo", "svtStDevpVo", "svtVarVo",
                                         "svtVarpVo", "svtCustomVo"});
    return true;
}();

// These names become the last part of a field name, as in OrderDate.Year, so changing one renames
// the fields that AddAllPivotFields creates. The texts shown to users come from
// PivotSliceLevelDisplayName.
constexpr std::array<const char*, 10> SliceNames = {"Non", "Year", "Quarter", "Month", "Week",
                                                    "Day", "Hour", "Min",     "Sec",   "MSec"};
// A quarter is shown by its first month, as its key is that month's first day: the third quarter
// of 2024 reads 2024/07. Minutes are NN because MM is the month. The two empty entries are the
// levels at which SliceValue leaves the value unchanged.
constexpr std::array<const char*, 10> SliceFormats = {"",
                                                      "YYYY",
                                                      "YYYY/MM",
                                                      "YYYY/MM",
                                                      "YYYY/WW",
                                                      "YYYY/MM/DD",
                                                      "YYYY/MM/DD HH",
                                                      "YYYY/MM/DD HH:NN",
                                                      "YYYY/MM/DD HH:NN:SS",
                                                      ""};
constexpr std::array<const char*, 12> FunctionFieldNames = {
    "Sum", "Count", "Avarge", "Max", "Min", "Count Distinct", "Product", "StDev", "StDevp", "Var", "Varp", "Custom"};

// N is taken from the table itself, so the bound follows its size. An ordinal outside gives an
// empty text instead of a read past the end.
template <std::size_t N>
QString Entry(const std::array<const char*, N>& Table, int Ordinal)
{
    return Ordinal >= 0 && std::size_t(Ordinal) < N ? QString::fromLatin1(Table[std::size_t(Ordinal)]) : QString();
}

bool IsIntegerFamily(TFieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
    case ftShortint:
    case ftByte:
    case ftLongWord:
    case ftBoolean: return true;
    default: return false;
    }
}

} // namespace

QString PivotSliceLevelName(TFieldDateTimeSliceLevelVo Level)
{
    return Entry(SliceNames, Level);
}

QString PivotSliceLevelDisplayName(TFieldDateTimeSliceLevelVo Level)
{
    // The text number is the first one of the block plus the ordinal, for instance plus 3 for
    // dtslMonthVo. The library texts must therefore follow the enumeration without gaps.
    return Level >= 0 && std::size_t(Level) < SliceNames.size()
               ? LibraryTexts()->Text(int(ltxPivotSliceNonDisplayNameVo) + int(Level))
               : QString();
}

QString PivotSliceLevelDisplayFormat(TFieldDateTimeSliceLevelVo Level)
{
    return Entry(SliceFormats, Level);
}

QString PivotValueTypeFieldName(TPivotValueTypeVo Function)
{
    return Entry(FunctionFieldNames, Function);
}

QString PivotValueTypeDisplayName(TPivotValueTypeVo Function)
{
    // Works like the slice level names: the function texts have to lie in one block starting with
    // the sum, in enumeration order.
    return Function >= 0 && std::size_t(Function) < FunctionFieldNames.size()
               ? LibraryTexts()->Text(int(ltxPivotSumFunctionSum) + int(Function))
               : QString();
}

// Chooses a column type that can hold the aggregate. Counts are whole numbers whatever is counted,
// while an average needs fractions even over integers: 1 and 2 give 1.5.
TFieldType PivotResultFieldType(TPivotValueTypeVo Function, TFieldType SourceType)
{
    switch (Function) {
    case svtCountVo:
    case svtCountDistinctVo: return ftLargeint;
    case svtAvgVo:
    case svtProductVo:
    case svtStDevVo:
    case svtStDevpVo:
    case svtVarVo:
    case svtVarpVo: return ftFloat;
    case svtSumVo:
        // A total can outgrow the type of its values: two ftSmallint values of 30000 add up to
        // 60000, above the limit of 32767.
        if (IsIntegerFamily(SourceType))
            return ftLargeint;
        if (SourceType == ftCurrency)
            return ftCurrency;
        if (SourceType == ftBCD || SourceType == ftFMTBcd)
            return ftFMTBcd;
        return ftFloat;
    // Maximum and minimum return one of the source values and so keep its type. ftAutoInc is
    // replaced because a result column holds given numbers and must not number its rows itself.
    default: return SourceType == ftAutoInc ? ftLargeint : SourceType;
    }
}

void CheckPivotValueTypeVo(TPivotValueTypeVo Function)
{
    // Tested by itself because svtCustomVo is a valid member and would pass the range check below.
    if (Function == svtCustomVo)
        throw EInvalidOperation(QStringLiteral("The aggregate function svtCustomVo has no calculator"));
    if (Function < svtSumVo || Function > svtCustomVo)
        throw EInvalidOperation(Format("Invalid aggregate function (%d)", int(Function)));
}

// Null and unassigned are equal to each other and come before every other value. Texts follow the
// locale, and other types follow VarCompareValue, whose result may also be vrNotEqual;
// CheckedOrder turns that into an exception.
TVariantRelationship ComparePivotKeyValuesVo(const Variant& A, const Variant& B)
{
    const bool ANull = A.IsNullOrEmpty();
    const bool BNull = B.IsNullOrEmpty();
    if (ANull || BNull)
        return ANull == BNull ? vrEqual : (ANull ? vrLessThan : vrGreaterThan);
    if (A.IsStr() && B.IsStr()) {
        const QStringView SA = A.StringView();
        const QStringView SB = B.StringView();
        if (SA == SB)
            return vrEqual;
        int Result = LocaleCompareStrVo(SA.toString(), SB.toString(), 0, false);
        // Texts that the locale takes as equal but that differ in characters stay separate keys
        // with a fixed order. Identical texts have returned above, so Result cannot be 0 after
        // this step.
        if (Result == 0)
            Result = SA.compare(SB);
        return Result < 0 ? vrLessThan : vrGreaterThan;
    }
    return VarCompareValue(A, B);
}

} // namespace vorlane
