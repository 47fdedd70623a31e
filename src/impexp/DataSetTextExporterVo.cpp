// TDataSetTextExporterVo: writes the current record and the ones after it as text lines.
// A run holds one buffered writer and walks the dataset once with Next, so its time is linear in
// the records written and its memory bounded by one line; FStreamWriter, the run's format
// settings and the direct path's plan (DataSetTextExporterVoDirect.cpp) live only while
// ExportToStream runs.
#include <QFile>

#include "impexp/DataSetImpExpVo.h"
#include "impexp/DataSetImpExpVo_p.h"
#include "impexp/DataSetTextDirectVo_p.h"
#include "impexp/DataSetTextFixedVo_p.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

using namespace impexp_detail;

namespace {

// A lone carriage return counts as well as a line feed, so "a\rb" is caught whatever line break
// the run writes.
bool HasLineBreak(const QString& Text)
{
    return Text.contains(u'\r') || Text.contains(u'\n');
}

} // namespace

TDataSetTextExporterVo::TDataSetTextExporterVo(QObject* AOwner)
    : TCustomDataSetTextImpExpVo(AOwner), FExportFormats(std::make_unique<TExportFormatsVo>())
{
}

TDataSetTextExporterVo::~TDataSetTextExporterVo() = default;

// ---- Properties ----------------------------------------------------------------------------------

void TDataSetTextExporterVo::SetExportFormats(TExportFormatsVo* Value)
{
    FExportFormats->Assign(Value);
}

// ---- Running -------------------------------------------------------------------------------------

void TDataSetTextExporterVo::ExportToFile(const QString& AFileName, bool AppendToFile)
{
    // Checked before any file is opened or created; ExportToStream checks again because it can be
    // called on its own.
    CheckDataSet();
    // Appending to a file that does not exist is the same as writing a new one, so both cases take
    // the SaveToFileSafely way.
    if (!AppendToFile || !QFile::exists(AFileName)) {
        SaveToFileSafely(AFileName, [this](TStream& Stream) { ExportToStream(&Stream); });
        return;
    }
    TFileStream file(AFileName, fmOpenReadWrite);
    // Taken before anything is written: if a 500-byte file has grown to 700 when the export fails,
    // it is cut back to 500.
    const qint64 oldSize = file.Size();
    // The seek has to come before ExportToStream, which decides on the byte-order mark by the
    // stream's position: at the end of a file with content the position is above 0 and no mark is
    // written.
    file.Seek(0, soEnd);
    try {
        ExportToStream(&file);
    } catch (...) {
        // What was in the file before stays exactly as it was.
        try {
            file.SetSize(oldSize);
        } catch (...) {
        }
        // An error while cutting the file back is swallowed above, so the caller gets the one that
        // stopped the export.
        throw;
    }
}

void TDataSetTextExporterVo::ExportToStream(TStream* AStream)
{
    CheckDataSet();
    // A stream that already holds text gets no byte-order mark in its middle.
    TTextStreamWriterVo writer(AStream, FEncoding, AStream->Position() == 0);
    FIgnoreErrors = false;
    TDataSetRunGuardVo guard(FDataSet);
    // Declared after writer, so the link is undone before the writer it points to is destroyed.
    TScopedLinkVo<TTextStreamWriterVo> link(FStreamWriter, &writer);
    // Built once so that DefaultFormatExportValue need not make settings for each date.
    // PrepareDirectExport dereferences FRunSettings without a check, so it must be set before
    // RunExport.
    FRunSettings = std::make_unique<TFormatSettings>(FExportFormats->MakeFormatSettings(FormatSettings()));
    TScopeExitVo endRun([this] { FRunSettings.reset(); });
    RunExport();
}

void TDataSetTextExporterVo::RunExport()
{
    BeginExportRun();
    if (FIsExportFieldNames)
        WriteTitleLine();
    // Planned after OnStartExport and the title line have run, so that changes made by their
    // handlers are already in the plan.
    PrepareDirectExport();
    // The plan holds bare pointers to map items and fields, so it must not outlive the run,
    // whether that ends normally or by an exception.
    TScopeExitVo dropPlan([this] { FDirectPlan.reset(); });
    int written = 0;
    bool cut = false;
    for (;;) {
        // A negative count means no limit, and 0 writes no records though the title line is still
        // written. The limit is tested before Eof: with a limit of 3 and exactly 3 records, the
        // run counts as cut.
        if (FExportRecordsCount >= 0 && written >= FExportRecordsCount) {
            cut = true;
            break;
        }
        if (FDataSet->Eof())
            break;
        // Asked anew for each record. A record that has to take the general path does not drop the
        // plan, so a later one can go directly again.
        if (FDirectPlan && DirectExportHolds())
            WriteRecordDirectly();
        else
            WriteRecordLine();
        ++written;
        FDataSet->Next();
    }
    // Closed for a cut run too, and before EndExportRun, so OnFinishExport runs with the writer
    // already closed.
    FStreamWriter->Close();
    // A run cut short by ExportRecordsCount ends without the finishing step.
    if (!cut)
        EndExportRun();
}

void TDataSetTextExporterVo::BeginExportRun()
{
    // A map with items of its own decides the columns. Without one, the internal map is rebuilt in
    // every run from the dataset's fields in their order, so fields added or removed since the
    // last run are followed.
    if (FFieldsMap->Count() > 0) {
        ResolveFields(FFieldsMap.get(), FDataSet);
    } else {
        FInternalFieldsMap->BeginUpdate();
        FInternalFieldsMap->Clear();
        for (TField* field : *FDataSet->Fields()) {
            TExportFieldsMapItemVo* item = FInternalFieldsMap->Add();
            item->SetDataSetFieldName(field->FieldName());
            item->SetField(field);
        }
        FInternalFieldsMap->EndUpdate();
    }
    // Sizes are worked out before OnStartExport, so its handler already finds them in the items.
    if (FValueSeparationStyle == vssFixedPositionAndSizeVo)
        WalkFixedLayout<TExportFieldsMapItemVo>(ActiveFieldsMap(),
                                                [this](TExportFieldsMapItemVo* Item) { CalcFieldSize(Item); });
    if (OnStartExport)
        OnStartExport(this);
}

void TDataSetTextExporterVo::EndExportRun()
{
    if (OnFinishExport)
        OnFinishExport(this);
}

void TDataSetTextExporterVo::CalcFieldSize(TExportFieldsMapItemVo* Item)
{
    Item->SetFieldSize(DefaultFieldSize(Item, OnGetFieldSize, this));
}

// ---- Lines ---------------------------------------------------------------------------------------

void TDataSetTextExporterVo::WriteTitleLine()
{
    if (OnExportTitle)
        OnExportTitle(this, FStreamWriter);
    else
        DefaultExportTitle(FStreamWriter);
}

void TDataSetTextExporterVo::WriteRecordLine()
{
    // A handler replaces the whole line: nothing is added to what it writes, not even the line
    // break. Setting one also makes DirectExportHolds answer false.
    if (OnExportRecord)
        OnExportRecord(this, FStreamWriter);
    else
        DefaultExportRecord(FStreamWriter);
}

void TDataSetTextExporterVo::DefaultExportTitle(TTextStreamWriterVo* StreamWriter)
{
    WriteLine(StreamWriter, &TDataSetTextExporterVo::ExportTitleCell);
}

void TDataSetTextExporterVo::DefaultExportRecord(TTextStreamWriterVo* StreamWriter)
{
    WriteLine(StreamWriter, &TDataSetTextExporterVo::ExportRecordCell);
}

// Shared by the title and the records; Cell is the member that writes one column's text, so both
// kinds of line get the same separators, positions and ending.
void TDataSetTextExporterVo::WriteLine(TTextStreamWriterVo* StreamWriter, TCellWriter Cell)
{
    // FitValueToField measures the blanks before a column from this position, so it has to start
    // at 0 on each line.
    FPosInLine = 0;
    TExportFieldsMapCollectionVo* map = ActiveFieldsMap();
    for (int i = 0; i < map->Count(); ++i) {
        (this->*Cell)(StreamWriter, map->Items(i));
        WriteSeparatorAfter(i == map->Count() - 1);
        // Moved after the cell is written, because FitValueToField compares the item's position
        // with the end of the column before it.
        AdvancePosInLine(map->Items(i));
    }
    WriteEndOfLine(StreamWriter);
}

void TDataSetTextExporterVo::AdvancePosInLine(TExportFieldsMapItemVo* Item)
{
    if (FValueSeparationStyle != vssFixedPositionAndSizeVo)
        return;
    // An item at position 10 with size 5 moves the position to 15. A following item without a
    // position (negative) and with size 4 starts there and ends at 19.
    FPosInLine = (Item->FileFieldPos() >= 0 ? Item->FileFieldPos() : FPosInLine) + Item->FieldSize();
}

void TDataSetTextExporterVo::WriteEndOfLine(TTextStreamWriterVo* StreamWriter)
{
    StreamWriter->Write(ActualLineBreak());
}

void TDataSetTextExporterVo::WriteValueSeparator(TTextStreamWriterVo* StreamWriter)
{
    StreamWriter->Write(FValueDelimiter);
}

void TDataSetTextExporterVo::WriteSeparatorAfter(bool IsLast)
{
    // A null delimiter character writes nothing, so the values then follow each other directly.
    if (!IsLast && FValueSeparationStyle == vssDelimiterSeparatedVo && !FValueDelimiter.isNull())
        WriteValueSeparator(FStreamWriter);
}

// ---- Cells ---------------------------------------------------------------------------------------

void TDataSetTextExporterVo::ExportTitleCell(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item)
{
    WriteCell(StreamWriter, Item, Item->TitleName(), true);
}

void TDataSetTextExporterVo::ExportRecordCell(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item)
{
    QString value;
    // A value supplied by a handler skips the formats, the hexadecimal text and the separator
    // replacement of DefaultFormatExportValue, but WriteCell still quotes it or fits it to its
    // column.
    if (!AskItemThenOwner(Item->OnFormatExportValue, OnFormatExportValue, this, Item, value))
        value = DefaultFormatExportValue(Item);
    WriteCell(StreamWriter, Item, value, false);
}

void TDataSetTextExporterVo::WriteCell(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item,
                                       const QString& Text, bool IsTitle)
{
    if (FValueSeparationStyle == vssDelimiterSeparatedVo)
        StreamWriter->Write(QuoteValue(Text));
    else
        FitValueToField(StreamWriter, Item, Text, IsTitle);
}

QString TDataSetTextExporterVo::QuoteValue(const QString& Value)
{
    return QuoteDelimitedValue(Value, FQuoteChar, FValueDelimiter, ActualLineBreak());
}

void TDataSetTextExporterVo::FitValueToField(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item,
                                             QString Value, bool IsTitle)
{
    // Sizes and positions count characters, not UTF-16 units (see DataSetTextFixedVo_p.h).
    const int size = Item->FieldSize();
    // The truncate handlers get the first chance to shorten the text. The length is measured again
    // below, and what is still too long raises an error or is cut.
    if (CharacterCount(Value) > size) {
        if (IsTitle && OnTruncateTitleField)
            OnTruncateTitleField(this, Value, size);
        else if (!IsTitle && OnTruncateDataField)
            OnTruncateDataField(this, Item->Field(), Value, size);
    }
    const QString kind = IsTitle ? QStringLiteral("caption") : QStringLiteral("value");
    if (CharacterCount(Value) > size) {
        if (FValueExceedsSizeLimitAction == vesRaiseExceptionVo)
            throw Exception::CreateFmt(Msg(SExceedsLengthLimit), kind, Value, size);
        // With size 5, "Hamburg" becomes "Hambu". AdvanceCharacters turns the size into a UTF-16
        // offset, so the cut cannot split a surrogate pair; a negative size counts as 0.
        Value.truncate(AdvanceCharacters(Value, 0, qMax(0, size)));
    }
    // Lines of a fixed layout are split at every line break, so a value cannot carry one.
    if (HasLineBreak(Value))
        throw Exception::CreateFmt(Msg(SLineBreakInFixedLayout), kind, Value);
    // Fills a gap in front of the column: when the last one ended at 12 and this item stands at
    // 15, three blanks are written.
    const int pos = Item->FileFieldPos();
    if (pos >= 0 && pos > FPosInLine) {
        StreamWriter->WriteBlanks(pos - FPosInLine);
        FPosInLine = pos;
    }
    StreamWriter->Write(Value);
    // Values stand at the left of their column, numbers too: a value of 5 characters in a column
    // of 8 is followed by 3 blanks, which the importer trims off.
    StreamWriter->WriteBlanks(size - int(CharacterCount(Value)));
}

QString TDataSetTextExporterVo::DefaultFormatExportValue(TExportFieldsMapItemVo* FieldsMapItem)
{
    // An item without a field and a Null value both give an empty text, so Null cannot be told
    // from an empty string in the file.
    TField* field = FieldsMapItem->Field();
    if (!field || field->IsNull())
        return QString();
    const TFieldType type = field->DataType();
    QString dateFormat;
    if (IsDateTimeFieldType(type))
        dateFormat = FExportFormats->DateTimeFormat();
    else if (type == ftDate)
        dateFormat = FExportFormats->DateFormat();
    else if (type == ftTime)
        dateFormat = FExportFormats->TimeFormat();
    // With an empty format, a date falls through to the field's own text further down.
    if (!dateFormat.isEmpty()) {
        // Outside a run there are no prepared settings, so the call makes its own.
        if (FRunSettings)
            return FormatDateTime(dateFormat, field->AsDateTime(), *FRunSettings);
        return FormatDateTime(dateFormat, field->AsDateTime(), FExportFormats->MakeFormatSettings(FormatSettings()));
    }
    // Two upper-case digits per byte, so the bytes 10 and 255 give "0AFF", which the importer's
    // HexToBytes reads back. Tested before the display text, which therefore has no effect on
    // binary fields.
    if (IsBinaryFieldType(type))
        return QString::fromLatin1(field->AsBytes().toHex().toUpper());
    if (FExportValueAsDisplayText)
        return field->DisplayText();
    QString text = field->AsString();
    // AsString writes numbers with the locale's separator: with a locale comma and an export
    // point, "3,5" becomes "3.5". Display text has already been returned above and keeps its own
    // separator.
    const QChar localeSeparator = FormatSettings().DecimalSeparator;
    if (IsDecimalFieldType(type) && localeSeparator != FExportFormats->DecimalSeparator())
        text.replace(localeSeparator, FExportFormats->DecimalSeparator());
    return text;
}

} // namespace vorlane
