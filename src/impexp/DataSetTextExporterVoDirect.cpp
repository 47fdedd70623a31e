// TDataSetTextExporterVo's direct path: each record's values are read once from their fields and
// formatted by their column's prepared codec straight into the writer's buffer, quoted in place.
// It stands in for WriteRecordLine only while nothing could tell the difference: no record or
// value events, a delimited layout, and fields of the library's own classes whose text the
// exporter knows (anything else in a column goes through DefaultFormatExportValue, as before).
#include <algorithm>
#include <typeinfo>

#include "impexp/DataSetTextDirectVo_p.h"
#include "platform/core/FormatSettings.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Fields.h"

namespace vorlane {

using namespace impexp_detail;

namespace {

template <typename... T>
bool IsExactly(const TField* Field)
{
    const std::type_info& type = typeid(*Field);
    return ((type == typeid(T)) || ...);
}

//! The kind of a column: what the field's own AsString (or the date format) would give, when the
//! exporter can produce it itself.
TExportCellKindVo CellKindOf(const TField* Field, bool DisplayText)
{
    if (!Field)
        return eckEmpty;
    // Dates are formatted by the export formats whatever DisplayText says.
    if (IsExactly<TDateTimeField, TDateField, TTimeField>(Field))
        return eckDateTime;
    if (DisplayText)
        return eckGeneric;
    if (IsExactly<TIntegerField, TSmallintField, TShortintField, TByteField, TWordField, TLongWordField, TAutoIncField,
                  TLargeintField>(Field))
        return eckInteger;
    if (IsExactly<TFloatField, TSingleField, TExtendedField, TCurrencyField>(Field))
        return eckFloat;
    if (IsExactly<TStringField, TWideStringField, TGuidField>(Field))
        return eckText;
    if (IsExactly<TBooleanField>(Field))
        return eckBoolean;
    return eckGeneric;
}

//! The true and false texts TBooleanField gives for its DisplayValues.
void BooleanTexts(const QString& DisplayValues, QString& TrueText, QString& FalseText)
{
    if (DisplayValues.isEmpty()) {
        TrueText = QStringLiteral("True");
        FalseText = QStringLiteral("False");
        return;
    }
    const qsizetype separator = DisplayValues.indexOf(u';');
    TrueText = separator < 0 ? DisplayValues : DisplayValues.left(separator);
    FalseText = separator < 0 ? QString() : DisplayValues.mid(separator + 1);
}

//! The export format of a date-time column, as DefaultFormatExportValue picks it.
const QString& DateTimeExportFormat(const TExportFormatsVo& Formats, TFieldType Type)
{
    if (Type == ftDate)
        return Formats.DateFormat();
    if (Type == ftTime)
        return Formats.TimeFormat();
    return Formats.DateTimeFormat();
}

//! Formats a value of at most Max characters straight into the writer's buffer and quotes it
//! there in the rare case it needs quotes (a number or a date holding the delimiter).
template <typename Format>
void WriteFormatted(TTextStreamWriterVo& Writer, const TDelimitedQuotingVo& Quoting, std::vector<char16_t>& Scratch,
                    qsizetype Max, Format&& Write)
{
    char16_t* at = Writer.Reserve(TDelimitedQuotingVo::MaxLength(Max));
    char16_t* end = Write(at);
    bool hasQuote = false;
    if (Quoting.Encloses(QStringView(at, end), hasQuote)) {
        const qsizetype size = end - at;
        std::copy(at, end, Scratch.data());
        end = Quoting.Write(at, QStringView(Scratch.data(), size));
    }
    Writer.Commit(end);
}

} // namespace

void TDataSetTextExporterVo::PrepareDirectExport()
{
    FDirectPlan.reset();
    if (typeid(*this) != typeid(TDataSetTextExporterVo) || FValueSeparationStyle != vssDelimiterSeparatedVo)
        return;
    const QString lineBreak = ActualLineBreak();
    auto plan = std::make_unique<TExportPlanVo>(FQuoteChar, FValueDelimiter, lineBreak);
    plan->Map = ActiveFieldsMap();
    plan->MapChanges = plan->Map->ChangeCount();
    plan->Quote = FQuoteChar;
    plan->Delimiter = FValueDelimiter;
    plan->LineBreakProperty = FLineBreak;
    plan->LineBreak = lineBreak;
    plan->DisplayText = FExportValueAsDisplayText;
    int longestDate = 0;
    for (int i = 0; i < plan->Map->Count(); ++i) {
        TExportCellPlanVo cell;
        cell.Item = plan->Map->Items(i);
        cell.Field = cell.Item->Field();
        cell.Kind = CellKindOf(cell.Field, FExportValueAsDisplayText);
        if (cell.Kind == eckDateTime) {
            cell.Format = DateTimeExportFormat(*FExportFormats, cell.Field->DataType());
            // Without a format the value is the field's own text; that is the general path's.
            if (cell.Format.isEmpty() || !cell.DateTime.Compile(cell.Format, *FRunSettings))
                cell.Kind = eckGeneric;
            else
                longestDate = qMax(longestDate, cell.DateTime.MaxLength());
        } else if (cell.Kind == eckBoolean) {
            cell.DisplayValues = static_cast<TBooleanField*>(cell.Field)->DisplayValues();
            BooleanTexts(cell.DisplayValues, cell.TrueText, cell.FalseText);
        }
        plan->Cells.push_back(std::move(cell));
    }
    plan->Scratch.resize(size_t(qMax(longestDate, MaxNumberTextLength)));
    FDirectPlan = std::move(plan);
}

bool TDataSetTextExporterVo::DirectExportHolds() const
{
    // Handlers of the dataset's own events run between records and may change the exporter.
    const TExportPlanVo& plan = *FDirectPlan;
    if (OnExportRecord || OnFormatExportValue || FValueSeparationStyle != vssDelimiterSeparatedVo
        || FQuoteChar != plan.Quote || FValueDelimiter != plan.Delimiter || FLineBreak != plan.LineBreakProperty
        || FExportValueAsDisplayText != plan.DisplayText)
        return false;
    TExportFieldsMapCollectionVo* map = ActiveFieldsMap();
    if (map != plan.Map || !MapStillHolds(*map, plan.MapChanges, plan.Cells))
        return false;
    for (const TExportCellPlanVo& cell : plan.Cells)
        if (cell.Item->OnFormatExportValue || cell.Item->Field() != cell.Field)
            return false;
    return true;
}

void TDataSetTextExporterVo::WriteRecordDirectly()
{
    FPosInLine = 0;
    TExportPlanVo& plan = *FDirectPlan;
    // The field's text carries the locale's separator, which the exporter replaces by its own:
    // written directly with the export separator, unless the replacing would touch other
    // characters of the number too (digits, signs, the exponent, NAN and INF).
    const QChar localeSeparator = FormatSettings().DecimalSeparator;
    const QChar separator = FExportFormats->DecimalSeparator();
    const bool plainFloats = localeSeparator == separator
                             || !QStringView(u"0123456789-EINAF").contains(localeSeparator);
    const size_t last = plan.Cells.size() - 1;
    for (size_t i = 0; i < plan.Cells.size(); ++i) {
        WriteDirectCell(plan.Cells[i], separator, plainFloats);
        if (i < last && !plan.Delimiter.isNull())
            FStreamWriter->Write(plan.Delimiter);
    }
    FStreamWriter->Write(plan.LineBreak);
}

void TDataSetTextExporterVo::WriteDirectValue(QStringView Text)
{
    const TDelimitedQuotingVo& quoting = FDirectPlan->Quoting;
    char16_t* at = FStreamWriter->Reserve(TDelimitedQuotingVo::MaxLength(Text.size()));
    FStreamWriter->Commit(quoting.Write(at, Text));
}

void TDataSetTextExporterVo::WriteDirectCell(TExportCellPlanVo& Cell, QChar DecimalSeparator, bool PlainFloats)
{
    if (Cell.Kind == eckEmpty)
        return;
    TField* field = Cell.Field;
    const auto general = [&] { WriteDirectValue(DefaultFormatExportValue(Cell.Item)); };
    if (Cell.Kind == eckGeneric)
        return general();
    const Variant value = field->Value();
    if (value.IsNullOrEmpty())
        return;
    TExportPlanVo& plan = *FDirectPlan;
    switch (Cell.Kind) {
    case eckInteger:
        WriteFormatted(*FStreamWriter, plan.Quoting, plan.Scratch, MaxNumberTextLength,
                       [&](char16_t* At) { return WriteInteger(At, value.AsInt64()); });
        return;
    case eckFloat: {
        if (!PlainFloats)
            return general();
        const int precision = static_cast<TFloatField*>(field)->Precision();
        WriteFormatted(*FStreamWriter, plan.Quoting, plan.Scratch, MaxNumberTextLength, [&](char16_t* At) {
            return WriteGeneralFloat(At, value.AsDouble(), precision, DecimalSeparator);
        });
        return;
    }
    case eckText:
        if (static_cast<TStringField*>(field)->FixedChar())
            return general();
        if (value.IsStr())
            WriteDirectValue(value.StringView());
        else
            WriteDirectValue(value.AsString());
        return;
    case eckBoolean:
        if (static_cast<TBooleanField*>(field)->DisplayValues() != Cell.DisplayValues)
            return general();
        WriteDirectValue(value.AsBoolean() ? Cell.TrueText : Cell.FalseText);
        return;
    case eckDateTime:
        if (DateTimeExportFormat(*FExportFormats, field->DataType()) != Cell.Format)
            return general();
        WriteFormatted(*FStreamWriter, plan.Quoting, plan.Scratch, Cell.DateTime.MaxLength(),
                       [&](char16_t* At) { return Cell.DateTime.Write(At, value.AsDateTime()); });
        return;
    case eckEmpty:
    case eckGeneric: return;
    }
}

} // namespace vorlane
