// TDataSetTextImporterVo's direct path: a line is split into views, each value converted by its
// column's prepared reader (no text per number or date), and the record appended with the same
// Append, SetValue and Post calls as the general path. It stands in for HandleLine and
// WriteRecord only while no handler could see the difference (the importer's own events, and the
// dataset's and the written fields' events, which run while a record is written); a line with
// anything the readers leave to the general conversion (an error above all) goes the general
// way, so errors, messages and the retry event stay exactly as they were. The items' SourceValue
// and TargetValue are filled from the last line at the end of the run and when a line fails.
#include <limits>
#include <typeinfo>

#include "impexp/DataSetTextDirectVo_p.h"
#include "platform/core/FormatSettings.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/Fields.h"

namespace vorlane {

using namespace impexp_detail;

namespace {

//! What ParseValueText does with a field of this kind, as a reader of the plan.
TImportCellKindVo CellKindOf(const TField* Field, const TImportFormatsVo& Formats)
{
    if (!Field)
        return ickNoField;
    const TFieldType type = Field->DataType();
    const bool noDate = Formats.DateFormat().isEmpty();
    const bool noTime = Formats.TimeFormat().isEmpty();
    if (IsDateTimeFieldType(type))
        return noDate || noTime ? ickNull : ickDateTime;
    if (type == ftDate)
        return noDate ? ickNull : ickDateTime;
    if (type == ftTime)
        return noTime ? ickNull : ickDateTime;
    if (IsBinaryFieldType(type))
        return ickGeneric;
    switch (type) {
    case ftFMTBcd: return ickGeneric;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftSingle:
    case ftExtended: return ickFloat;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftShortint:
    case ftByte:
    case ftAutoInc: return ickInteger;
    case ftLongWord: return ickLongWord;
    case ftLargeint: return ickLargeint;
    case ftBoolean:
        // The text is handed to the field; only its own class is known to read it this way.
        return typeid(*Field) == typeid(TBooleanField) ? ickBoolean : ickText;
    default: return ickText;
    }
}

//! TBooleanField's reading of a text with its default texts: a leading part of "True" or
//! "False", in any case. 0 for a text it reads otherwise.
int DefaultBooleanText(QStringView Text)
{
    const auto starts = [&](QStringView Full) {
        if (Text.size() > Full.size())
            return false;
        // ASCII letters match in either case; other characters take Qt's case folding, as the
        // field's own comparison does.
        for (qsizetype i = 0; i < Text.size(); ++i) {
            const char16_t c = Text[i].unicode();
            if (c >= 0x80)
                return Full.left(Text.size()).compare(Text, Qt::CaseInsensitive) == 0;
            if ((c | 0x20) != (Full[i].unicode() | 0x20))
                return false;
        }
        return true;
    };
    if (starts(u"True"))
        return 1;
    if (starts(u"False"))
        return -1;
    return 0;
}

//! A handler that runs while a record is appended and written, and could look at the map items
//! (which the direct path fills only at the end): the general path then keeps them line by line.
bool WritingIsWatched(const TDataSet& DataSet)
{
    return DataSet.BeforeInsert || DataSet.AfterInsert || DataSet.OnNewRecord || DataSet.BeforePost || DataSet.AfterPost
           || DataSet.OnPostError || DataSet.BeforeScroll || DataSet.AfterScroll || DataSet.OnCalcFields
           || DataSet.BeforeCancel || DataSet.AfterCancel;
}

} // namespace

void TDataSetTextImporterVo::PrepareDirectImport()
{
    FDirectPlan.reset();
    if (typeid(*this) != typeid(TDataSetTextImporterVo) || FValueSeparationStyle != vssDelimiterSeparatedVo)
        return;
    auto plan = std::make_unique<TImportPlanVo>();
    plan->Map = ActiveFieldsMap();
    plan->MapChanges = plan->Map->ChangeCount();
    plan->Quote = FQuoteChar;
    plan->Delimiter = FValueDelimiter;
    plan->DecimalSeparator = FRunSettings->DecimalSeparator;
    plan->DateFormatEmpty = FImportFormats->DateFormat().isEmpty();
    plan->TimeFormatEmpty = FImportFormats->TimeFormat().isEmpty();
    plan->DateTimes.Prepare(*FRunSettings);
    for (int i = 0; i < plan->Map->Count(); ++i) {
        TImportCellPlanVo cell;
        cell.Item = plan->Map->Items(i);
        cell.Field = cell.Item->Field();
        cell.Kind = CellKindOf(cell.Field, *FImportFormats);
        plan->Cells.push_back(cell);
    }
    plan->Sources.resize(plan->Cells.size());
    plan->Targets.resize(plan->Cells.size());
    FDirectPlan = std::move(plan);
}

bool TDataSetTextImporterVo::DirectImportHolds() const
{
    // Handlers run between lines (a dataset subclass's own events, say) and may change the
    // importer; the ones that run while a record is written could look at its items.
    const TImportPlanVo& plan = *FDirectPlan;
    if (OnParseLine || OnParseImportValue || OnWriteFieldValue || OnWriteRecord || OnMakeRecordReady || OnParseValues
        || FValueSeparationStyle != vssDelimiterSeparatedVo || FQuoteChar != plan.Quote
        || FValueDelimiter != plan.Delimiter || FImportFormats->DateFormat().isEmpty() != plan.DateFormatEmpty
        || FImportFormats->TimeFormat().isEmpty() != plan.TimeFormatEmpty || !FDataSet->CanModify()
        || WritingIsWatched(*FDataSet))
        return false;
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    if (map != plan.Map || !MapStillHolds(*map, plan.MapChanges, plan.Cells))
        return false;
    for (const TImportCellPlanVo& cell : plan.Cells) {
        if (cell.Item->OnParseImportValue || cell.Item->OnWriteFieldValue || cell.Item->Field() != cell.Field)
            return false;
        if (cell.Field && (cell.Field->OnValidate || cell.Field->OnChange))
            return false;
    }
    return true;
}

void TDataSetTextImporterVo::ImportLineDirectly()
{
    TImportPlanVo& plan = *FDirectPlan;
    ReadLineInto(plan.Line);
    // The line read becomes ProcessLine; the one before lends its room to the next.
    std::swap(FProcessLine, plan.Line);
    FItemsHoldLine = false;
    if (!ConvertLineDirectly()) {
        FItemsHoldLine = true;
        HandleLine(FProcessLine);
        WriteRecord();
        return;
    }
    FDataSet->Append();
    for (size_t i = 0; i < plan.Cells.size(); ++i)
        if (TField* field = plan.Cells[i].Field)
            field->SetValue(plan.Targets[i]);
    FDataSet->Post();
}

bool TDataSetTextImporterVo::ConvertLineDirectly()
{
    TImportPlanVo& plan = *FDirectPlan;
    if (!SplitDelimitedViews(FProcessLine, plan.Delimiter, plan.Quote, plan.Values, plan.Scratch))
        return false;
    // As MapValues: a column goes to its item; a later column for the same item wins.
    std::fill(plan.Sources.begin(), plan.Sources.end(), QStringView());
    const size_t translated = FFieldsMapToImportFields.size();
    const size_t items = plan.Cells.size();
    for (size_t i = 0; i < plan.Values.size(); ++i) {
        const qsizetype index = i < translated ? FFieldsMapToImportFields[i] : qsizetype(i);
        if (index >= 0 && size_t(index) < items)
            plan.Sources[size_t(index)] = plan.Values[i];
    }
    for (size_t i = 0; i < items; ++i)
        if (!ConvertCellDirectly(plan.Cells[i], plan.Sources[i], plan.Targets[i]))
            return false;
    return true;
}

bool TDataSetTextImporterVo::ConvertCellDirectly(const TImportCellPlanVo& Cell, QStringView Text, Variant& Target) const
{
    if (Text.isEmpty() || Cell.Kind == ickNoField || Cell.Kind == ickNull) {
        Target = Null();
        return true;
    }
    const TImportPlanVo& plan = *FDirectPlan;
    qint64 integer = 0;
    double number = 0;
    switch (Cell.Kind) {
    case ickText: Target = Variant(Text.toString()); return true;
    case ickBoolean:
        // The field reads the text as its DisplayValues say; its default ones are known here.
        if (static_cast<const TBooleanField*>(Cell.Field)->DisplayValues().isEmpty()) {
            if (const int truth = DefaultBooleanText(Text)) {
                Target = Variant(truth > 0);
                return true;
            }
        }
        Target = Variant(Text.toString());
        return true;
    case ickInteger:
        if (ReadPlainInteger(Text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), integer)) {
            Target = Variant(int(integer));
            return true;
        }
        break;
    case ickLongWord:
        if (ReadPlainInteger(Text, 0, qint64(0xFFFFFFFFu), integer)) {
            Target = Variant(unsigned(integer));
            return true;
        }
        break;
    case ickLargeint:
        if (ReadPlainInteger(Text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), integer)) {
            Target = Variant(static_cast<long long>(integer));
            return true;
        }
        break;
    case ickFloat:
        if (ReadPlainFloat(Text, plan.DecimalSeparator, number)) {
            Target = Variant(number);
            return true;
        }
        break;
    case ickDateTime:
        if (plan.DateTimes.Read(Text, number)) {
            Target = Variant::FromDateTime(number);
            return true;
        }
        break;
    case ickGeneric:
    case ickNoField:
    case ickNull: break;
    }
    // A form the reader leaves to the general conversion; its error is the general path's.
    try {
        Target = ParseValueText(Cell.Item, Text.toString());
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void TDataSetTextImporterVo::ShowLineInItems()
{
    if (FItemsHoldLine)
        return;
    FItemsHoldLine = true;
    // The default steps of HandleLine, without asking any event again; the line converted
    // once already, so nothing here can fail.
    try {
        TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
        for (int i = 0; i < map->Count(); ++i) {
            map->Items(i)->SetSourceValue(QString());
            map->Items(i)->SetTargetValue(Null());
        }
        DefaultParseLine(FProcessLine, FParsedValues);
        MapValues(FParsedValues);
        for (int i = 0; i < map->Count(); ++i)
            DefaultParseImportValue(map->Items(i));
    } catch (...) {
        // The run's own outcome (or error) is what the caller hears about.
    }
}

} // namespace vorlane
