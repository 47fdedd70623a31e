/*
 * The texts of footer cells: sums and averages in the footer's format or the format the field's
 * type suggests, counts, the current value of a field, static texts. Nothing here raises for a
 * missing field, a closed dataset or a field that is not numeric.
 */
#include "dbgrid/DBGridVoFooters.h"

#include "dbgrid/DBGridVo.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

namespace vorlane {

namespace {

//! The types whose sums show in the field's own display format and otherwise as plain currency
//! text.
bool ShowsInFieldFormat(TFieldType Type)
{
    switch (Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte:
    case ftExtended:
    case ftSingle: return true;
    default: return false;
    }
}

//! A sum or an average as a field of its kind shows it without a format of the footer.
QString SumTextForField(const TField* Field, Currency Value)
{
    const auto* Numeric = qobject_cast<const TNumericField*>(Field);
    if (!Numeric)
        return CurrToStr(Value);
    if (!Numeric->DisplayFormat().isEmpty())
        return FormatCurr(Numeric->DisplayFormat(), Value);
    if (ShowsInFieldFormat(Field->DataType()))
        return CurrToStr(Value);
    int Precision = 0;
    bool IsCurrency = false;
    if (const auto* Float = qobject_cast<const TFloatField*>(Field)) {
        Precision = Float->Precision();
        IsCurrency = Float->IsCurrency();
    } else if (const auto* Bcd = qobject_cast<const TBCDField*>(Field)) {
        Precision = Bcd->Precision();
        IsCurrency = Bcd->IsCurrency();
    } else if (const auto* FmtBcd = qobject_cast<const TFMTBCDField*>(Field)) {
        Precision = FmtBcd->Precision();
        IsCurrency = FmtBcd->IsCurrency();
    }
    if (IsCurrency)
        return CurrToStrF(Value, ffCurrency, FormatSettings().CurrencyDecimals);
    if (Precision <= 0)
        return CurrToStr(Value);
    return FloatToStrF(Value.ToDouble(), ffGeneral, Precision, 0);
}

//! A field value in a display format of its kind (numbers by FormatFloat, dates by
//! FormatDateTime); the field's display text without a format or for other kinds.
QString FormatFieldValue(const TField* Field, const QString& Format)
{
    if (Format.isEmpty())
        return Field->DisplayText();
    const Variant V = Field->Value();
    if (V.IsNullOrEmpty())
        return QString();
    if (V.IsDate() || V.IsSQLTimeStamp() || V.IsSQLTimeStampOffset())
        return FormatDateTime(Format, V.AsDateTime());
    if (V.IsNumeric())
        return FormatFloat(Format, V.AsDouble());
    return Field->DisplayText();
}

} // namespace

TField* TColumnFooterVo::FooterField() const
{
    const QString Name = ActualFieldName();
    const TColumnVo* Col = Column();
    if (Name.isEmpty() || !Col || !Col->Grid())
        return nullptr;
    TDataSet* Data = Col->Grid()->DataSet();
    return Data ? Data->FindField(Name) : nullptr;
}

QString TColumnFooterVo::FooterText() const
{
    switch (FValueType) {
    case fvtSum:
    case fvtAvg: return SumText();
    case fvtCount: return CountText();
    case fvtFieldValue: return FieldValueText();
    case fvtStaticText: return FValue;
    case fvtNon: break;
    }
    return QString();
}

QString TColumnFooterVo::SumText() const
{
    if (ActualFieldName().isEmpty())
        return QStringLiteral("0");
    const Variant Result = GetSumValue();
    if (Result.IsNull())
        return FDBSum ? QString() : QStringLiteral("0"); // overflowed: no wrapped number
    const Currency Amount = Result.AsCurrency();
    if (!FDisplayFormat.isEmpty())
        return FormatCurr(FDisplayFormat, Amount);
    const TField* Field = FooterField();
    return Field ? SumTextForField(Field, Amount) : CurrToStr(Amount);
}

QString TColumnFooterVo::CountText() const
{
    const Variant Result = GetSumValue();
    const Currency Count = Result.IsNull() ? Currency() : Result.AsCurrency();
    return FDisplayFormat.isEmpty() ? QString::number(Count.Trunc()) : FormatCurr(FDisplayFormat, Count);
}

QString TColumnFooterVo::FieldValueText() const
{
    const TField* Field = FooterField();
    if (!Field || !Field->DataSet() || !Field->DataSet()->Active())
        return QString();
    return FormatFieldValue(Field, FDisplayFormat);
}

} // namespace vorlane
