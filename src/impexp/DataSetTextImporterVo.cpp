// TDataSetTextImporterVo: reads text lines and appends one record per line.
// A run reads the stream once through a buffered reader, one logical line at a time (a quoted
// value may span physical lines), so memory is bounded by the longest line and time is linear in
// the file. Quote tracking while reading a line and the split of the line follow the same rule,
// so a line that was read with its quotes balanced always splits cleanly. Lines are found by
// scanning the reader's decoded block for the few characters that matter; the direct path for
// lines no handler watches is in DataSetTextImporterVoDirect.cpp.
#include "impexp/DataSetImpExpVo.h"
#include "impexp/DataSetImpExpVo_p.h"
#include "impexp/DataSetTextDirectVo_p.h"
#include "impexp/DataSetTextFixedVo_p.h"
#include "platform/core/FmtBcd.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

using namespace impexp_detail;

namespace {

//! A date-time text; "T" between the date and the time (as the exporter's default writes it)
//! stands for a blank.
TDateTime ParseDateTimeText(const QString& Text, const TFormatSettings& Settings)
{
    TDateTime value;
    // The text is tried unchanged first, so the "T" is touched only when the settings cannot read
    // it as it stands.
    if (TryStrToDateTime(Text, value, Settings))
        return value;
    // "2024-03-05T10:20:00" is tried again as "2024-03-05 10:20:00". A "T" at the very start has
    // no date before it and is not replaced.
    const qsizetype t = Text.indexOf(u'T', 0, Qt::CaseInsensitive);
    if (t > 0 && TryStrToDateTime(Text.left(t) + u' ' + Text.mid(t + 1), value, Settings))
        return value;
    // Reached when both attempts failed; converting the unchanged text once more raises the usual
    // error, which then speaks of the text from the file and not of the altered one.
    return StrToDateTime(Text, Settings);
}

QString Abbreviated(const QString& Text)
{
    // Keeps an error message readable when the value is a long binary one: 40 characters and the
    // dots are shown.
    constexpr int MaxShown = 40;
    return Text.size() <= MaxShown ? Text : Text.left(MaxShown) + QStringLiteral("...");
}

QByteArray HexToBytes(const QString& Text)
{
    const QString hex = Text.trimmed();
    auto digit = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return int(u - '0');
        if (u >= 'A' && u <= 'F')
            return int(u - 'A' + 10);
        if (u >= 'a' && u <= 'f')
            return int(u - 'a' + 10);
        return -1;
    };
    // Each byte needs two digits, so "ABC" is refused before any byte is converted.
    if (hex.size() % 2 != 0)
        throw EConvertError::CreateFmt(Msg(SInvalidHexValue), Abbreviated(Text));
    QByteArray bytes(hex.size() / 2, '\0');
    // For "0aFF" the first pair gives 0 * 16 + 10 = 10 and the second 15 * 16 + 15 = 255. One
    // character that is no digit rejects the whole value, so no partly converted bytes are
    // returned.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int hi = digit(hex[2 * i]);
        const int lo = digit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            throw EConvertError::CreateFmt(Msg(SInvalidHexValue), Abbreviated(Text));
        bytes[i] = char((hi << 4) | lo);
    }
    return bytes;
}

//! An unsigned 32-bit number; other texts get the integer conversion's message.
Variant ParseLongWord(const QString& Text)
{
    // Read as 64 bits because the upper half of the range, up to 4294967295, does not fit a signed
    // 32-bit integer. Both -1 and 4294967296 are then refused by the range test.
    const qint64 value = StrToInt64(Text);
    if (value < 0 || value > qint64(0xFFFFFFFFu))
        throw EConvertError::CreateFmt(QStringLiteral("'%s' is not a valid integer value"), Text);
    return Variant(unsigned(value));
}

} // namespace

TDataSetTextImporterVo::TDataSetTextImporterVo(QObject* AOwner)
    : TCustomDataSetTextImpExpVo(AOwner), FImportFormats(std::make_unique<TImportFormatsVo>())
{
}

TDataSetTextImporterVo::~TDataSetTextImporterVo() = default;

// ---- Properties ----------------------------------------------------------------------------------

void TDataSetTextImporterVo::SetImportFormats(TImportFormatsVo* Value)
{
    FImportFormats->Assign(Value);
}

// ---- Running -------------------------------------------------------------------------------------

void TDataSetTextImporterVo::ImportFromFile(const QString& AFileName)
{
    CheckDataSet();
    // Other programs may read the file during the import but not write to it, so the text cannot
    // change under the reader.
    TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
    ImportFromStream(&file);
}

void TDataSetTextImporterVo::ImportFromStream(TStream* AStream)
{
    CheckDataSet();
    TTextStreamReaderVo reader(AStream, FEncoding);
    TScopedLinkVo<TTextStreamReaderVo> link(FStreamReader, &reader);
    // Made once per run and used by ParseValueText for each value; outside a run that method
    // builds its own.
    FRunSettings = std::make_unique<TFormatSettings>(FImportFormats->MakeFormatSettings(FormatSettings()));
    TDataSetRunGuardVo guard(FDataSet);
    // Also clears the column translation, so a title read in this run cannot redirect columns
    // later.
    TScopeExitVo endRun([this] {
        FFieldsMapToImportFields.clear();
        FRunSettings.reset();
    });
    try {
        RunImport();
    } catch (...) {
        // The record being built goes; the ones posted before it stay.
        if (FDataSet && IsEditMode(FDataSet->State())) {
            // An error from Cancel is swallowed, so the caller gets the one that stopped the
            // import.
            try {
                FDataSet->Cancel();
            } catch (...) {
            }
        }
        throw;
    }
}

void TDataSetTextImporterVo::RunImport()
{
    BeginImportRun();
    if (FIsFirstLineFieldNames)
        ReadTitleLine();
    // Comes after the title line, which may fill the internal map and the column translation that
    // the lines are read by.
    PrepareDirectImport();
    TScopeExitVo dropPlan([this] { FDirectPlan.reset(); });
    FItemsHoldLine = true;
    int imported = 0;
    bool cut = false;
    try {
        for (;;) {
            // A negative count means no limit, and 0 reads the title line at most. The test comes
            // before EndOfStream, so a file with exactly as many lines as the limit counts as cut
            // and gets no OnFinishImport.
            if (FImportRecordsCount >= 0 && imported >= FImportRecordsCount) {
                cut = true;
                break;
            }
            if (FStreamReader->EndOfStream())
                break;
            if (FDirectPlan && DirectImportHolds()) {
                ImportLineDirectly();
            } else {
                // An empty line is not skipped here: it goes through HandleLine and WriteRecord
                // like any other line.
                FProcessLine = ReadTextLine();
                FItemsHoldLine = true;
                HandleLine(FProcessLine);
                WriteRecord();
            }
            // Counts lines handled, whether or not an OnWriteRecord handler posted a record for
            // them.
            ++imported;
        }
    } catch (...) {
        // Called on both ways out of the loop, and while the direct plan still exists: dropPlan
        // acts when the function is left.
        ShowLineInItems();
        throw;
    }
    ShowLineInItems();
    // A run cut short by ImportRecordsCount ends without the finishing step.
    if (!cut)
        EndImportRun();
}

void TDataSetTextImporterVo::BeginImportRun()
{
    FProcessLineIndex = -1;
    FFieldsMapToImportFields.clear();
    const bool fixed = FValueSeparationStyle == vssFixedPositionAndSizeVo;
    // A fixed layout cannot be split without positions and sizes, and those come from the map.
    if (FFieldsMap->Count() == 0 && fixed)
        throw Exception(Msg(SFieldsMapNotDefined));
    // Emptied even when the other map is used, so no items of an earlier run remain. When the
    // first line holds the names and there is no map, it stays empty until MapTitleColumns fills
    // it.
    FInternalFieldsMap->Clear();
    if (FFieldsMap->Count() > 0) {
        ResolveFields(FFieldsMap.get(), FDataSet);
        if (fixed) {
            // In a fixed layout two items may not share a title name. A delimited title is not
            // checked for this; there MapTitleColumns takes the first item that matches.
            QSet<QString> names;
            for (int i = 0; i < FFieldsMap->Count(); ++i) {
                const QString name = FFieldsMap->Items(i)->TitleName();
                if (names.contains(name))
                    throw Exception::CreateFmt(Msg(SDuplicateFileFieldName), name);
                names.insert(name);
            }
            WalkFixedLayout<TImportFieldsMapItemVo>(FFieldsMap.get(),
                                                    [this](TImportFieldsMapItemVo* Item) { CalcFieldSize(Item); });
        }
    } else if (!FIsFirstLineFieldNames) {
        // With neither a map nor a title line, the values go to the dataset's fields by position.
        FInternalFieldsMap->BeginUpdate();
        for (TField* field : *FDataSet->Fields()) {
            TImportFieldsMapItemVo* item = FInternalFieldsMap->AddMap(field->FieldName());
            item->SetField(field);
        }
        FInternalFieldsMap->EndUpdate();
    }
    // Runs with the map resolved but before any line is read, the title line included.
    if (OnStartImport)
        OnStartImport(this);
}

void TDataSetTextImporterVo::EndImportRun()
{
    if (OnFinishImport)
        OnFinishImport(this);
}

void TDataSetTextImporterVo::CalcFieldSize(TImportFieldsMapItemVo* Item)
{
    Item->SetFieldSize(DefaultFieldSize(Item, OnGetFieldSize, this));
}

// ---- Reading lines -------------------------------------------------------------------------------

QString TDataSetTextImporterVo::ReadTextLine()
{
    QString line;
    ReadLineInto(line);
    return line;
}

// Reads one logical line without its line break. A last line that has no break is returned as it
// stands, and nothing left to read gives an empty Line, so RunImport asks EndOfStream first.
void TDataSetTextImporterVo::ReadLineInto(QString& Line)
{
    // Raised before reading, so an error names the line being read. The index counts logical
    // lines: a quoted value that spans three physical lines counts as one.
    ++FProcessLineIndex;
    Line.resize(0); // keeps the room of the last line
    // In a fixed layout a quote is an ordinary character and does not keep a line open.
    const bool trackQuotes = FValueSeparationStyle == vssDelimiterSeparatedVo && !FQuoteChar.isNull();
    const char16_t quote = FQuoteChar.unicode();
    const QString lineBreak = ActualLineBreak();
    // A set line break is looked for by its last character, and the whole of it is compared once
    // that is found.
    const char16_t lineBreakEnd = lineBreak.back().unicode();
    const bool autoDetect = FLineBreakAutoDetect;
    // The characters that matter outside quotes (the line's end stands for a quote not tracked).
    const char16_t end1 = autoDetect ? u'\r' : lineBreakEnd;
    const char16_t end2 = autoDetect ? u'\n' : lineBreakEnd;
    const char16_t special = trackQuotes ? quote : end1;
    bool inQuotes = false;
    // The reader's decoded block is scanned in place and copied into the line a run at a time.
    try {
        // Pending shows the decoded text not yet consumed, and Skip consumes it. The quoting state
        // and Line live outside the loop, so a value or a line may run over several blocks.
        for (QStringView block = FStreamReader->Pending(); !block.isEmpty(); block = FStreamReader->Pending()) {
            const char16_t* p = block.utf16();
            const qsizetype n = block.size();
            const auto take = [&](qsizetype From, qsizetype To) {
                Line.append(reinterpret_cast<const QChar*>(p + From), To - From);
            };
            qsizetype start = 0;
            qsizetype i = 0;
            while (i < n) {
                if (inQuotes) {
                    // Every quote turns the quoting; the two quotes of a literal one inside
                    // quotes turn it off and on again, so no line ends between them.
                    i = FindFirstOf(p, i, n, quote, quote, quote);
                    // No closing quote in this block: the rest is copied below and the search goes
                    // on in the next block, still inside quotes.
                    if (i == n)
                        break;
                    inQuotes = false;
                    ++i;
                    continue;
                }
                i = FindFirstOf(p, i, n, special, end1, end2);
                if (i == n)
                    break;
                const char16_t c = p[i];
                // A quote opens the quoting wherever it stands, not just at the start of a value.
                if (trackQuotes && c == quote) {
                    inQuotes = true;
                    ++i;
                    continue;
                }
                if (autoDetect) {
                    // Copied before Skip, because the text lies in the reader's block.
                    take(start, i);
                    FStreamReader->Skip(i + 1);
                    // Makes "\r\n" a single break, while a lone "\r" ends the line too. Without
                    // this the "\n" would be read as an extra empty line.
                    if (c == u'\r' && FStreamReader->Peek() == u'\n')
                        FStreamReader->Skip(1);
                    return;
                }
                // The end character is copied along so that the whole break can be compared in
                // Line, even when its first part came with an earlier block.
                take(start, i + 1);
                start = ++i;
                // With "\r\n" set, a "\n" on its own does not match and stays in the line; after a
                // full match the two characters are removed again.
                if (Line.endsWith(lineBreak)) {
                    FStreamReader->Skip(i);
                    Line.chop(lineBreak.size());
                    return;
                }
            }
            // The block is used up without an end of line: what has not been copied yet is kept
            // and the next block is asked for.
            take(start, n);
            FStreamReader->Skip(n);
        }
    } catch (const EEncodingErrorVo& E) {
        QString message = E.Message();
        if (message.endsWith(u'.'))
            message.chop(1);
        throw EEncodingErrorVo(message + Format(QStringLiteral(" (line %d)."), FProcessLineIndex + 1));
    }
    // Reached when the stream ends without a closing line break. An open quote here means that
    // everything after it was taken into this one line, so the number given is that of the line
    // where it began.
    if (inQuotes)
        throw EConvertError::CreateFmt(Msg(SUnterminatedQuote), FProcessLineIndex + 1, FQuoteChar);
}

void TDataSetTextImporterVo::ReadTitleLine()
{
    // A handler has to read the title from the reader itself. No column translation is made then,
    // and MapValues goes by position.
    if (OnImportTitle)
        OnImportTitle(this, FStreamReader);
    else
        DefaultImportTitle();
}

void TDataSetTextImporterVo::DefaultImportTitle()
{
    FProcessLine = ReadTextLine();
    QStringList columns;
    // The title is split by the same method as the records, so an OnParseLine handler sees this
    // line as well.
    ParseLine(FProcessLine, columns);
    if (FValueSeparationStyle == vssDelimiterSeparatedVo)
        MapTitleColumns(columns);
    else
        CheckFixedTitleColumns(columns);
    // The title may have more columns than the map has items, but not fewer; MapValues relies on
    // this for columns beyond the title.
    if (columns.size() < ActiveFieldsMap()->Count())
        throw Exception(Msg(SLessFieldsThanMap));
}

void TDataSetTextImporterVo::MapTitleColumns(const QStringList& Columns)
{
    // Entry i holds the map index for file column i, and -1 means the column is ignored. With the
    // map titles "Id" and "Name", the title "Name;Foo;Id" gives 1, -1, 0.
    FFieldsMapToImportFields.assign(size_t(Columns.size()), -1);
    const bool withMap = FFieldsMap->Count() > 0;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        const QString& name = Columns[i];
        int index = -1;
        if (withMap) {
            // Names must match exactly, letter case included, and the first matching item wins. A
            // column the map does not name keeps -1 without OnUnknownFieldName being asked.
            for (int j = 0; j < FFieldsMap->Count() && index < 0; ++j)
                if (FFieldsMap->Items(j)->TitleName() == name)
                    index = j;
        } else if (TField* field = FDataSet->FindField(name)) {
            // Without a map, the internal one grows in the order of the file's known columns, so
            // it may hold fewer items than the file has columns.
            TImportFieldsMapItemVo* item = FInternalFieldsMap->AddMap(name, field->FieldName());
            item->SetField(field);
            index = item->Index();
        } else if (!SkipUnknownField(name)) {
            throw Exception(UnknownFieldNameMessage(name));
        }
        FFieldsMapToImportFields[size_t(i)] = index;
    }
}

void TDataSetTextImporterVo::CheckFixedTitleColumns(const QStringList& Columns)
{
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        const QString& name = Columns[i];
        if (i < map->Count()) {
            // The exporter may have cut a long name to the column's width.
            const TImportFieldsMapItemVo* item = map->Items(int(i));
            const QString expected = item->TitleName();
            // For the title name "CustomerNumber" in a column of size 8, "Customer" is accepted
            // too. The cut name is trimmed because DefaultParseLine trims what it reads, so a cut
            // that ends in a blank still matches.
            if (name != expected && name != Trim(expected.left(AdvanceCharacters(expected, 0, item->FieldSize()))))
                throw Exception(UnknownFieldNameMessage(name));
        } else if (!SkipUnknownField(name)) {
            throw Exception(UnknownFieldNameMessage(name));
        }
    }
}

bool TDataSetTextImporterVo::SkipUnknownField(const QString& FieldName)
{
    // Without a handler unknown columns are passed over; a handler that sets skip to false makes
    // the callers raise an error.
    bool skip = true;
    if (OnUnknownFieldName)
        OnUnknownFieldName(this, FieldName, skip);
    return skip;
}

// ---- Handling a line -----------------------------------------------------------------------------

void TDataSetTextImporterVo::HandleLine(QString& Line)
{
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    for (int i = 0; i < map->Count(); ++i) {
        TImportFieldsMapItemVo* item = map->Items(i);
        // A line may have fewer values than the map has items. Without this reset, the missing
        // ones would repeat the values of the record before.
        item->SetSourceValue(QString());
        item->SetTargetValue(Null());
    }
    DefaultProcessLine(Line);
}

void TDataSetTextImporterVo::DefaultProcessLine(QString& LineStr)
{
    // Each step works on what the last one left: the split values, then the items' source values,
    // then their target values.
    ParseLine(LineStr, FParsedValues);
    MapValues(FParsedValues);
    ParseValues();
}

void TDataSetTextImporterVo::ParseLine(QString& Line, QStringList& Values)
{
    if (OnParseLine) {
        Values.clear();
        OnParseLine(this, Line, Values);
    } else {
        DefaultParseLine(Line, Values);
    }
}

void TDataSetTextImporterVo::DefaultParseLine(const QString& Line, QStringList& Values)
{
    if (FValueSeparationStyle == vssDelimiterSeparatedVo) {
        if (!SplitDelimitedLine(Line, FValueDelimiter, FQuoteChar, Values))
            throw EConvertError::CreateFmt(Msg(SUnterminatedQuote), FProcessLineIndex + 1, FQuoteChar);
        return;
    }
    Values.clear();
    // An empty line gives no values at all, so the items keep the Null set by HandleLine.
    if (Line.isEmpty())
        return;
    // Positions and sizes count characters; start is the UTF-16 offset of character column.
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    qsizetype start = 0;
    qsizetype column = 0;
    // A line that ends early stops the loop, and the items after that point get no value.
    for (int i = 0; i < map->Count() && start < Line.size(); ++i) {
        const TImportFieldsMapItemVo* item = map->Items(i);
        // The gap before a positioned item is read together with it. At column 5, an item at
        // position 8 with size 4 takes 4 + 3 = 7 characters; blanks in the gap go with the
        // trimming, and the next item starts at column 12.
        qsizetype length = item->FieldSize();
        if (item->FileFieldPos() >= 0 && item->FileFieldPos() > column)
            length += item->FileFieldPos() - column;
        const qsizetype end = AdvanceCharacters(Line, start, length);
        Values.append(Trim(Line.mid(start, end - start)));
        start = end;
        column += length;
    }
    // Text after the last column becomes one extra value unless it is blank. In a title
    // CheckFixedTitleColumns treats it as an unknown name; in a record MapValues drops it, since
    // no item has that index.
    if (start < Line.size()) {
        const QString rest = Trim(Line.mid(start));
        if (!rest.isEmpty())
            Values.append(rest);
    }
}

void TDataSetTextImporterVo::MapValues(const QStringList& ParsedValues)
{
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    const qsizetype translated = qsizetype(FFieldsMapToImportFields.size());
    for (qsizetype i = 0; i < ParsedValues.size(); ++i) {
        // With the translation 1, -1, 0 the first value goes to item 1, the second is dropped and
        // the third goes to item 0. A value beyond the title's columns keeps its own position,
        // which lies past the map as well, because the title had at least as many columns as the
        // map has items.
        const qsizetype index = i < translated ? FFieldsMapToImportFields[size_t(i)] : i;
        if (index < 0 || index >= map->Count())
            continue;
        map->Items(int(index))->SetSourceValue(ParsedValues[i]);
    }
}

void TDataSetTextImporterVo::ParseValues()
{
    if (OnParseValues)
        OnParseValues(this);
    else
        DefaultParseValues();
}

void TDataSetTextImporterVo::DefaultParseValues()
{
    // Nothing is converted for a dataset that cannot be modified, so the target values stay Null
    // and bad texts raise no error.
    if (!FDataSet->CanModify())
        return;
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    for (int i = 0; i < map->Count(); ++i)
        ImportRecordCell(map->Items(i));
}

void TDataSetTextImporterVo::ImportRecordCell(TImportFieldsMapItemVo* Item)
{
    Variant target = Null();
    // A value supplied by a handler is stored without conversion. An exception thrown by the
    // handler does not go to OnParseImportValueError, which covers DefaultParseImportValue alone.
    if (AskItemThenOwner(Item->OnParseImportValue, OnParseImportValue, this, Item, Item->SourceValue(), target))
        Item->SetTargetValue(target);
    else
        DefaultParseImportValue(Item);
}

void TDataSetTextImporterVo::DefaultParseImportValue(TImportFieldsMapItemVo* Item)
{
    QString text = Item->SourceValue();
    // Repeats until the text converts or no further try is asked for. For example, a handler may
    // turn "n/a" into "0" and set tryParse, and "0" is converted in the next round.
    for (;;) {
        try {
            Item->SetTargetValue(ParseValueText(Item, text));
            return;
        } catch (const Exception& E) {
            // Starts as false in each round, so the handler has to ask for every new try; without
            // a handler the first error ends the import.
            bool tryParse = false;
            if (OnParseImportValueError) {
                const TFieldType type = Item->Field() ? Item->Field()->DataType() : ftUnknown;
                OnParseImportValueError(this, E.Message(), type, text, tryParse);
            }
            if (!tryParse)
                throw;
            // The item keeps the text the handler left, so its source value agrees with the target
            // made from it.
            Item->SetSourceValue(text);
        }
    }
}

Variant TDataSetTextImporterVo::ParseValueText(TImportFieldsMapItemVo* Item, const QString& Text) const
{
    // Holds for every field type: an empty text gives Null for strings as well, and no conversion
    // error for numbers or dates.
    if (Text.isEmpty())
        return Null();
    const TField* field = Item->Field();
    // Without a field there is no type to convert to. The text is kept for handlers, as
    // DefaultWriteRecordValues passes over such items.
    if (!field)
        return Variant(Text);
    std::unique_ptr<TFormatSettings> local;
    // The run's settings are used when there are some; otherwise local owns a set made for this
    // call, and fs points into it.
    const TFormatSettings* fs = FRunSettings.get();
    if (!fs) {
        local = std::make_unique<TFormatSettings>(FImportFormats->MakeFormatSettings(FormatSettings()));
        fs = local.get();
    }
    const TFieldType type = field->DataType();
    // Needs both formats. When one of them is empty the value is Null whatever the text says, so
    // an unreadable text raises no error either; a plain date or time depends on its own format
    // alone.
    if (IsDateTimeFieldType(type))
        return FImportFormats->DateFormat().isEmpty() || FImportFormats->TimeFormat().isEmpty()
                   ? Null()
                   : Variant::FromDateTime(ParseDateTimeText(Text, *fs));
    if (type == ftDate)
        return FImportFormats->DateFormat().isEmpty() ? Null() : Variant::FromDateTime(ParseDateTimeText(Text, *fs));
    if (type == ftTime)
        return FImportFormats->TimeFormat().isEmpty() ? Null() : Variant::FromDateTime(ParseDateTimeText(Text, *fs));
    if (IsBinaryFieldType(type))
        return Variant(HexToBytes(Text));
    switch (type) {
    // Converted by StrToBcd and not with the floating-point types below, which would round a long
    // decimal number.
    case ftFMTBcd: return Variant(StrToBcd(Text.trimmed(), FImportFormats->DecimalSeparator()));
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftSingle:
    case ftExtended: return Variant(StrToFloat(Text, *fs));
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftShortint:
    case ftByte:
    case ftAutoInc: return Variant(StrToInt(Text));
    // Has its own reader because values above 2147483647 are beyond a signed 32-bit integer.
    case ftLongWord: return ParseLongWord(Text);
    case ftLargeint: return Variant(static_cast<long long>(StrToInt64(Text)));
    default: return Variant(Text);
    }
}

// ---- Writing the record --------------------------------------------------------------------------

void TDataSetTextImporterVo::WriteRecord()
{
    // A handler takes over the whole step: preparing the record, writing its values and posting
    // it.
    if (OnWriteRecord)
        OnWriteRecord(this);
    else
        DefaultWriteRecord();
}

void TDataSetTextImporterVo::DefaultWriteRecord()
{
    // The order matters: fields can be set once the dataset is in an edit state, and Post ends
    // that state. If a step fails in between, ImportFromStream cancels the unfinished record.
    MakeRecordReady();
    WriteRecordValues();
    PostRecord();
}

void TDataSetTextImporterVo::MakeRecordReady()
{
    // A handler may, for instance, edit an existing record instead of appending one, but it must
    // leave the dataset ready for the field values that are written next.
    if (OnMakeRecordReady)
        OnMakeRecordReady(this);
    else
        DefaultMakeRecordReady();
}

void TDataSetTextImporterVo::DefaultMakeRecordReady()
{
    FDataSet->Append();
}

void TDataSetTextImporterVo::WriteRecordValues()
{
    DefaultWriteRecordValues();
}

void TDataSetTextImporterVo::DefaultWriteRecordValues()
{
    TImportFieldsMapCollectionVo* map = ActiveFieldsMap();
    for (int i = 0; i < map->Count(); ++i) {
        TImportFieldsMapItemVo* item = map->Items(i);
        TField* field = item->Field();
        if (!field)
            continue;
        // When a handler reports the value as handled, the field is left to it. Otherwise
        // TargetValue is written, not this copy. A Null target is written as well, so it replaces
        // a value the new record already had in that field.
        Variant value = item->TargetValue();
        if (!AskItemThenOwner(item->OnWriteFieldValue, OnWriteFieldValue, this, item, value))
            field->SetValue(item->TargetValue());
    }
}

void TDataSetTextImporterVo::PostRecord()
{
    FDataSet->Post();
}

} // namespace vorlane
