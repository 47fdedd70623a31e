#pragma once
/*
 * Moving records between any dataset and a text file, independently of a grid:
 * TDataSetTextExporterVo writes the current record and the ones after it as delimiter-separated
 * values or fixed-position columns; TDataSetTextImporterVo reads such a file and appends one
 * record per line; TCustomDataSetTextImpExpVo holds what the two have alike. Field maps say
 * which dataset field goes to which file column; format objects say how numbers, dates and times
 * are written; nearly every step is an event with a public Default… operation behind it.
 *
 * Invariants of a run (export or import):
 *  - the text is streamed through a buffered writer or reader: memory does not grow with the
 *    size of the file and time is linear in it;
 *  - the dataset's controls are disabled while it runs and its current record is put back
 *    afterwards, on every path, errors included; an import error cancels the record being built,
 *    records posted before it stay;
 *  - a delimited export quotes every value the importer would otherwise split (blanks, quotes,
 *    the delimiter, the line break, any carriage return or line feed), so what one writes the
 *    other reads back;
 *  - writing a file goes through a temporary file that replaces it only when the export
 *    succeeded; appending truncates the file back to its old length when it fails, and never
 *    puts a byte-order mark in the middle of a file;
 *  - a delimited run of the components themselves takes a direct path (DataSetTextDirectVo_p.h)
 *    for every record or line that no handler could watch: the same text, values and errors,
 *    without a text built per value. On import the items' SourceValue and TargetValue then
 *    show the last line at the end of the run or when a line fails, not each line as it goes.
 */
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "impexp/TextEncodingsVo.h"
#include "platform/core/Collection.h"
#include "platform/core/Component.h"
#include "platform/core/Variant.h"
#include "platform/db/DataSet.h"

namespace vorlane {

class TStream;
struct TFormatSettings;
class TDataSetTextExporterVo;
class TDataSetTextImporterVo;
class TExportFieldsMapItemVo;
class TImportFieldsMapItemVo;

namespace impexp_detail {
struct TExportCellPlanVo;
struct TExportPlanVo;
struct TImportCellPlanVo;
struct TImportPlanVo;
} // namespace impexp_detail

enum TValueSeparationStyleVo : int { vssFixedPositionAndSizeVo, vssDelimiterSeparatedVo };

enum TValueExceedsSizeLimitActionVo : int { vesTruncVo, vesRaiseExceptionVo };

// ---- Events ------------------------------------------------------------------------------------

using TDataSetTextExporterNotifyEventVo = std::function<void(TDataSetTextExporterVo* Sender)>;
using TDataSetTextImporterNotifyEventVo = std::function<void(TDataSetTextImporterVo* Sender)>;
using TExportLineEventVo = std::function<void(TDataSetTextExporterVo* Exporter, TTextStreamWriterVo* StreamWriter)>;
using TTruncateTitleFieldEventVo =
    std::function<void(TDataSetTextExporterVo* Exporter, QString& StrValue, int FieldSize)>;
using TTruncateDataFieldEventVo =
    std::function<void(TDataSetTextExporterVo* Exporter, TField* Field, QString& StrValue, int FieldSize)>;
//! Sender is the exporter or importer asking.
using TGetFieldSizeEventVo = std::function<void(TComponent* Sender, TField* Field, int& FieldSize)>;
using TFormatExportValueEventVo = std::function<void(
    TDataSetTextExporterVo* Sender, TExportFieldsMapItemVo* FieldsMapItem, QString& Value, bool& Processed)>;
using TParseLineEventVo =
    std::function<void(TDataSetTextImporterVo* Importer, QString& LineStr, QStringList& ParsedValues)>;
using TImportTitleEventVo = std::function<void(TDataSetTextImporterVo* Importer, TTextStreamReaderVo* StreamReader)>;
using TUnknownFieldNameEventVo =
    std::function<void(TDataSetTextImporterVo* Importer, const QString& FieldName, bool& SkipField)>;
using TParseImportValueEventVo =
    std::function<void(TDataSetTextImporterVo* Sender, TImportFieldsMapItemVo* FieldsMapItem,
                       const QString& SourceValue, Variant& TargetValue, bool& Processed)>;
using TParseImportValueErrorEventVo = std::function<void(TDataSetTextImporterVo* Importer, const QString& ErrorMessage,
                                                         TFieldType FieldDataType, QString& Value, bool& TryParse)>;
using TWriteFieldValueEventVo = std::function<void(
    TDataSetTextImporterVo* Sender, TImportFieldsMapItemVo* FieldsMapItem, Variant& Value, bool& Processed)>;

// ---- Field maps --------------------------------------------------------------------------------

class TFieldsMapItemVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(QString DataSetFieldName READ DataSetFieldName WRITE SetDataSetFieldName)
    Q_PROPERTY(QString FileFieldName READ FileFieldName WRITE SetFileFieldName)
    Q_PROPERTY(int FileFieldPos READ FileFieldPos WRITE SetFileFieldPos)
    Q_CLASSINFO("FileFieldPos", "default -1")
    Q_PROPERTY(int FileFieldLen READ FileFieldLen WRITE SetFileFieldLen)
    Q_CLASSINFO("FileFieldLen", "default 0")

public:
    explicit TFieldsMapItemVo(TCollection* Collection = nullptr);
    ~TFieldsMapItemVo() override;

    const QString& DataSetFieldName() const { return FDataSetFieldName; }
    void SetDataSetFieldName(const QString& Value);
    const QString& FileFieldName() const { return FFileFieldName; }
    void SetFileFieldName(const QString& Value);
    //! 0-based character position in a fixed layout; -1 = directly after the previous field.
    int FileFieldPos() const { return FFileFieldPos; }
    void SetFileFieldPos(int Value);
    //! 0 = the size comes from the field.
    int FileFieldLen() const { return FFileFieldLen; }
    void SetFileFieldLen(int Value);

    //! The dataset field resolved for the current run; null when the dataset has none of that name.
    TField* Field() const { return FField.data(); }
    void SetField(TField* Value) { FField = Value; }
    //! The width in effect in a fixed layout.
    int FieldSize() const { return FFieldSize; }
    void SetFieldSize(int Value) { FFieldSize = Value; }
    //! The column's name on a title line: FileFieldName, or DataSetFieldName when that is empty.
    QString TitleName() const { return FFileFieldName.isEmpty() ? FDataSetFieldName : FFileFieldName; }

    //! "DataSetFieldName -> FileFieldName".
    QString DisplayName() const override;
    void Assign(const TPersistent* Source) override;

private:
    QString FDataSetFieldName;
    QString FFileFieldName;
    int FFileFieldPos = -1;
    int FFileFieldLen = 0;
    QPointer<TField> FField;
    int FFieldSize = 0;
};

class TExportFieldsMapItemVo : public TFieldsMapItemVo
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TExportFieldsMapItemVo(TCollection* Collection = nullptr);

    //! Formats this column's value instead of the exporter when it sets Processed.
    TFormatExportValueEventVo OnFormatExportValue;
};

class TImportFieldsMapItemVo : public TFieldsMapItemVo
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TImportFieldsMapItemVo(TCollection* Collection = nullptr);

    //! The text read for this item from the current line.
    const QString& SourceValue() const { return FSourceValue; }
    void SetSourceValue(const QString& Value) { FSourceValue = Value; }
    //! The value parsed from SourceValue.
    const Variant& TargetValue() const { return FTargetValue; }
    void SetTargetValue(const Variant& Value) { FTargetValue = Value; }

    //! "FileFieldName -> DataSetFieldName".
    QString DisplayName() const override;

    TParseImportValueEventVo OnParseImportValue;
    TWriteFieldValueEventVo OnWriteFieldValue;

private:
    QString FSourceValue;
    Variant FTargetValue;
};

class TFieldsMapCollectionVo : public TCollection
{
    Q_OBJECT

public:
    TFieldsMapCollectionVo(TCollectionItemClass ItemClass, TComponent* Owner);

    TFieldsMapItemVo* Add() { return static_cast<TFieldsMapItemVo*>(TCollection::Add()); }
    TFieldsMapItemVo* Items(int Index) const { return ItemsAs<TFieldsMapItemVo>(Index); }
    //! The first item whose name equals Name exactly, or null.
    TFieldsMapItemVo* ItemByDataSetFieldName(const QString& Name) const;
    TFieldsMapItemVo* ItemByFileFieldName(const QString& Name) const;
    //! Grows with every change the collection reports (items added, removed, moved or edited),
    //! so that a run can tell at a glance that its map is as it was.
    quint64 ChangeCount() const { return FChangeCount; }

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    quint64 FChangeCount = 0;
};

class TExportFieldsMapCollectionVo : public TFieldsMapCollectionVo
{
    Q_OBJECT

public:
    explicit TExportFieldsMapCollectionVo(TComponent* Owner);
    TExportFieldsMapItemVo* Add() { return static_cast<TExportFieldsMapItemVo*>(TCollection::Add()); }
    TExportFieldsMapItemVo* Items(int Index) const { return ItemsAs<TExportFieldsMapItemVo>(Index); }
    //! Adds an item mapping DataSetFieldName to FileFieldName (the same name when empty).
    TExportFieldsMapItemVo* AddMap(const QString& DataSetFieldName, const QString& FileFieldName = QString());
};

class TImportFieldsMapCollectionVo : public TFieldsMapCollectionVo
{
    Q_OBJECT

public:
    explicit TImportFieldsMapCollectionVo(TComponent* Owner);
    TImportFieldsMapItemVo* Add() { return static_cast<TImportFieldsMapItemVo*>(TCollection::Add()); }
    TImportFieldsMapItemVo* Items(int Index) const { return ItemsAs<TImportFieldsMapItemVo>(Index); }
    //! Adds an item mapping FileFieldName to DataSetFieldName (the same name when empty).
    TImportFieldsMapItemVo* AddMap(const QString& FileFieldName, const QString& DataSetFieldName = QString());
};

// ---- Formats -----------------------------------------------------------------------------------

//! How numbers, dates and times are read. In the date and time formats "/" stands for the date
//! separator and ":" for the time separator.
class TImportFormatsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QChar DecimalSeparator READ DecimalSeparator WRITE SetDecimalSeparator)
    Q_PROPERTY(QChar DateSeparator READ DateSeparator WRITE SetDateSeparator)
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE SetDateFormat)
    Q_CLASSINFO("DateFormat", "stored IsDateFormatStored")
    Q_PROPERTY(QChar TimeSeparator READ TimeSeparator WRITE SetTimeSeparator)
    Q_PROPERTY(QString TimeFormat READ TimeFormat WRITE SetTimeFormat)
    Q_CLASSINFO("TimeFormat", "stored IsTimeFormatStored")

public:
    static const QString DefaultDateFormat;
    static const QString DefaultTimeFormat;

    explicit TImportFormatsVo(QObject* Parent = nullptr);

    QChar DecimalSeparator() const { return FDecimalSeparator; }
    void SetDecimalSeparator(QChar Value) { FDecimalSeparator = Value; }
    QChar DateSeparator() const { return FDateSeparator; }
    void SetDateSeparator(QChar Value) { FDateSeparator = Value; }
    const QString& DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& Value) { FDateFormat = Value; }
    QChar TimeSeparator() const { return FTimeSeparator; }
    void SetTimeSeparator(QChar Value) { FTimeSeparator = Value; }
    const QString& TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const QString& Value) { FTimeFormat = Value; }

    Q_INVOKABLE bool IsDateFormatStored() const { return FDateFormat != DefaultDateFormat; }
    Q_INVOKABLE bool IsTimeFormatStored() const { return FTimeFormat != DefaultTimeFormat; }

    //! Settings for the platform's date and number conversions: Base with these separators
    //! and formats in place of its own.
    TFormatSettings MakeFormatSettings(const TFormatSettings& Base) const;
    void Assign(const TPersistent* Source) override;

private:
    QChar FDecimalSeparator = u'.';
    QChar FDateSeparator = u'-';
    QString FDateFormat;
    QChar FTimeSeparator = u':';
    QString FTimeFormat;
};

class TExportFormatsVo : public TImportFormatsVo
{
    Q_OBJECT
    Q_PROPERTY(QString DateTimeFormat READ DateTimeFormat WRITE SetDateTimeFormat)
    Q_CLASSINFO("DateTimeFormat", "stored IsDateTimeFormatStored")

public:
    static const QString DefaultDateTimeFormat;

    explicit TExportFormatsVo(QObject* Parent = nullptr);

    const QString& DateTimeFormat() const { return FDateTimeFormat; }
    void SetDateTimeFormat(const QString& Value) { FDateTimeFormat = Value; }
    Q_INVOKABLE bool IsDateTimeFormatStored() const { return FDateTimeFormat != DefaultDateTimeFormat; }

    void Assign(const TPersistent* Source) override;

private:
    QString FDateTimeFormat;
};

// ---- What the exporter and the importer share ------------------------------------------------

//! The dataset (followed by free notification), the layout of the text and the field map, with
//! the internal map that stands in while the user's one is empty. The derived classes declare the
//! published properties, so that each keeps its own order of them.
template <typename TFieldsMapCollection>
class TCustomDataSetTextImpExpVo : public TComponent
{
public:
    explicit TCustomDataSetTextImpExpVo(QObject* AOwner);
    ~TCustomDataSetTextImpExpVo() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    TExportImportEncodingVo Encoding() const { return FEncoding; }
    void SetEncoding(TExportImportEncodingVo Value) { FEncoding = Value; }
    //! A null character: the values stand without separators.
    QChar ValueDelimiter() const { return FValueDelimiter; }
    void SetValueDelimiter(QChar Value) { FValueDelimiter = Value; }
    //! A null character: the values stand bare.
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }
    TValueSeparationStyleVo ValueSeparationStyle() const { return FValueSeparationStyle; }
    void SetValueSeparationStyle(TValueSeparationStyleVo Value) { FValueSeparationStyle = Value; }
    TFieldsMapCollection* FieldsMap() const { return FFieldsMap.get(); }
    void SetFieldsMap(TFieldsMapCollection* Value);
    //! Empty = carriage return + line feed.
    const QString& LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& Value) { FLineBreak = Value; }
    //! The field map when it has items, else the internal one built from the dataset's fields.
    TFieldsMapCollection* ActiveFieldsMap() const;

    virtual QString ActualLineBreak() const;

    TGetFieldSizeEventVo OnGetFieldSize;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    //! Raises unless a dataset is assigned and open.
    void CheckDataSet() const;

    TDataSet* FDataSet = nullptr;
    TExportImportEncodingVo FEncoding = eieAutoVo;
    QChar FValueDelimiter = u';';
    QChar FQuoteChar = u'"';
    TValueSeparationStyleVo FValueSeparationStyle = vssDelimiterSeparatedVo;
    QString FLineBreak;
    std::unique_ptr<TFieldsMapCollection> FFieldsMap;
    std::unique_ptr<TFieldsMapCollection> FInternalFieldsMap;
};

extern template class TCustomDataSetTextImpExpVo<TExportFieldsMapCollectionVo>;
extern template class TCustomDataSetTextImpExpVo<TImportFieldsMapCollectionVo>;

// ---- Exporter ----------------------------------------------------------------------------------

class TDataSetTextExporterVo : public TCustomDataSetTextImpExpVo<TExportFieldsMapCollectionVo>
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(vorlane::TExportImportEncodingVo Encoding READ Encoding WRITE SetEncoding)
    Q_CLASSINFO("Encoding", "default eieAutoVo")
    Q_PROPERTY(QChar ValueDelimiter READ ValueDelimiter WRITE SetValueDelimiter)
    Q_PROPERTY(QChar QuoteChar READ QuoteChar WRITE SetQuoteChar)
    Q_PROPERTY(
        vorlane::TValueSeparationStyleVo ValueSeparationStyle READ ValueSeparationStyle WRITE SetValueSeparationStyle)
    Q_CLASSINFO("ValueSeparationStyle", "default vssDelimiterSeparatedVo")
    Q_PROPERTY(vorlane::TExportFieldsMapCollectionVo* FieldsMap READ FieldsMap WRITE SetFieldsMap)
    Q_PROPERTY(bool IsExportFieldNames READ IsExportFieldNames WRITE SetIsExportFieldNames)
    Q_CLASSINFO("IsExportFieldNames", "default True")
    Q_PROPERTY(bool ExportValueAsDisplayText READ ExportValueAsDisplayText WRITE SetExportValueAsDisplayText)
    Q_CLASSINFO("ExportValueAsDisplayText", "default False")
    Q_PROPERTY(vorlane::TExportFormatsVo* ExportFormats READ ExportFormats WRITE SetExportFormats)
    Q_PROPERTY(vorlane::TValueExceedsSizeLimitActionVo ValueExceedsSizeLimitAction READ ValueExceedsSizeLimitAction
                   WRITE SetValueExceedsSizeLimitAction)
    Q_CLASSINFO("ValueExceedsSizeLimitAction", "default vesTruncVo")
    Q_PROPERTY(int ExportRecordsCount READ ExportRecordsCount WRITE SetExportRecordsCount)
    Q_CLASSINFO("ExportRecordsCount", "default -1")

public:
    explicit TDataSetTextExporterVo(QObject* AOwner = nullptr);
    ~TDataSetTextExporterVo() override;

    // --- Properties (DataSet, Encoding, ValueDelimiter, QuoteChar, ValueSeparationStyle,
    // FieldsMap and LineBreak come from the base) ------------------------------------------------
    bool IsExportFieldNames() const { return FIsExportFieldNames; }
    void SetIsExportFieldNames(bool Value) { FIsExportFieldNames = Value; }
    bool ExportValueAsDisplayText() const { return FExportValueAsDisplayText; }
    void SetExportValueAsDisplayText(bool Value) { FExportValueAsDisplayText = Value; }
    TExportFormatsVo* ExportFormats() const { return FExportFormats.get(); }
    void SetExportFormats(TExportFormatsVo* Value);
    TValueExceedsSizeLimitActionVo ValueExceedsSizeLimitAction() const { return FValueExceedsSizeLimitAction; }
    void SetValueExceedsSizeLimitAction(TValueExceedsSizeLimitActionVo Value) { FValueExceedsSizeLimitAction = Value; }
    //! -1 = all records from the current one on.
    int ExportRecordsCount() const { return FExportRecordsCount; }
    void SetExportRecordsCount(int Value) { FExportRecordsCount = Value; }

    // --- Running -------------------------------------------------------------------------------
    //! With AppendToFile and an existing file, the text goes after its end; otherwise the file is
    //! (re)created, replacing an old one only when the export succeeds.
    void ExportToFile(const QString& AFileName, bool AppendToFile = false);
    void ExportToStream(TStream* AStream);

    // --- Steps (public so that event handlers can call the defaults) ---------------------------
    QString DefaultFormatExportValue(TExportFieldsMapItemVo* FieldsMapItem);
    void DefaultExportTitle(TTextStreamWriterVo* StreamWriter);
    void DefaultExportRecord(TTextStreamWriterVo* StreamWriter);
    void WriteEndOfLine(TTextStreamWriterVo* StreamWriter);
    void WriteValueSeparator(TTextStreamWriterVo* StreamWriter);
    void ExportTitleCell(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item);
    void ExportRecordCell(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item);

    // --- Events --------------------------------------------------------------------------------
    TDataSetTextExporterNotifyEventVo OnStartExport;
    TDataSetTextExporterNotifyEventVo OnFinishExport;
    TExportLineEventVo OnExportTitle;
    TExportLineEventVo OnExportRecord;
    TTruncateTitleFieldEventVo OnTruncateTitleField;
    TTruncateDataFieldEventVo OnTruncateDataField;
    TFormatExportValueEventVo OnFormatExportValue;

protected:
    virtual void BeginExportRun();
    virtual void EndExportRun();
    virtual void WriteTitleLine();
    virtual void WriteRecordLine();
    virtual void CalcFieldSize(TExportFieldsMapItemVo* Item);
    virtual void WriteSeparatorAfter(bool IsLast);
    virtual QString QuoteValue(const QString& Value);
    //! Pads or cuts Value to the item's size and moves to its position (fixed layout).
    void FitValueToField(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item, QString Value, bool IsTitle);

private:
    using TCellWriter = void (TDataSetTextExporterVo::*)(TTextStreamWriterVo*, TExportFieldsMapItemVo*);

    void RunExport();
    //! One line: Cell for each item of the active map, with the separators and the line break.
    void WriteLine(TTextStreamWriterVo* StreamWriter, TCellWriter Cell);
    void WriteCell(TTextStreamWriterVo* StreamWriter, TExportFieldsMapItemVo* Item, const QString& Text, bool IsTitle);
    void AdvancePosInLine(TExportFieldsMapItemVo* Item);

    // The direct path: records formatted column by column straight into the writer's buffer.
    void PrepareDirectExport();
    bool DirectExportHolds() const;
    void WriteRecordDirectly();
    void WriteDirectCell(impexp_detail::TExportCellPlanVo& Cell, QChar DecimalSeparator, bool PlainFloats);
    void WriteDirectValue(QStringView Text);

    TTextStreamWriterVo* FStreamWriter = nullptr; //!< alive during one export
    bool FIsExportFieldNames = true;
    bool FExportValueAsDisplayText = false;
    std::unique_ptr<TExportFormatsVo> FExportFormats;
    bool FIgnoreErrors = false;
    int FPosInLine = 0; //!< characters written on the current line in a fixed layout
    int FExportRecordsCount = -1;
    TValueExceedsSizeLimitActionVo FValueExceedsSizeLimitAction = vesTruncVo;
    //! The settings dates are written with during a run (built from ExportFormats).
    std::unique_ptr<TFormatSettings> FRunSettings;
    //! The direct path's plan during a run; null when every record takes the general path.
    std::unique_ptr<impexp_detail::TExportPlanVo> FDirectPlan;
};

// ---- Importer ----------------------------------------------------------------------------------

class TDataSetTextImporterVo : public TCustomDataSetTextImpExpVo<TImportFieldsMapCollectionVo>
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDataSet* DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(vorlane::TExportImportEncodingVo Encoding READ Encoding WRITE SetEncoding)
    Q_CLASSINFO("Encoding", "default eieAutoVo")
    Q_PROPERTY(bool LineBreakAutoDetect READ LineBreakAutoDetect WRITE SetLineBreakAutoDetect)
    Q_CLASSINFO("LineBreakAutoDetect", "default False")
    Q_PROPERTY(QChar ValueDelimiter READ ValueDelimiter WRITE SetValueDelimiter)
    Q_PROPERTY(QChar QuoteChar READ QuoteChar WRITE SetQuoteChar)
    Q_PROPERTY(
        vorlane::TValueSeparationStyleVo ValueSeparationStyle READ ValueSeparationStyle WRITE SetValueSeparationStyle)
    Q_CLASSINFO("ValueSeparationStyle", "default vssDelimiterSeparatedVo")
    Q_PROPERTY(vorlane::TImportFieldsMapCollectionVo* FieldsMap READ FieldsMap WRITE SetFieldsMap)
    Q_PROPERTY(bool IsFirstLineFieldNames READ IsFirstLineFieldNames WRITE SetIsFirstLineFieldNames)
    Q_CLASSINFO("IsFirstLineFieldNames", "default True")
    Q_PROPERTY(vorlane::TImportFormatsVo* ImportFormats READ ImportFormats WRITE SetImportFormats)
    Q_PROPERTY(int ImportRecordsCount READ ImportRecordsCount WRITE SetImportRecordsCount)
    Q_CLASSINFO("ImportRecordsCount", "default -1")

public:
    explicit TDataSetTextImporterVo(QObject* AOwner = nullptr);
    ~TDataSetTextImporterVo() override;

    // --- Properties (DataSet, Encoding, ValueDelimiter, QuoteChar, ValueSeparationStyle,
    // FieldsMap and LineBreak come from the base) ------------------------------------------------
    //! A carriage return, a line feed or both end a line, whatever LineBreak says.
    bool LineBreakAutoDetect() const { return FLineBreakAutoDetect; }
    void SetLineBreakAutoDetect(bool Value) { FLineBreakAutoDetect = Value; }
    bool IsFirstLineFieldNames() const { return FIsFirstLineFieldNames; }
    void SetIsFirstLineFieldNames(bool Value) { FIsFirstLineFieldNames = Value; }
    TImportFormatsVo* ImportFormats() const { return FImportFormats.get(); }
    void SetImportFormats(TImportFormatsVo* Value);
    //! -1 = every line.
    int ImportRecordsCount() const { return FImportRecordsCount; }
    void SetImportRecordsCount(int Value) { FImportRecordsCount = Value; }
    //! 0-based index of the line being handled (the title line is line 0); -1 before the first.
    int ProcessLineIndex() const { return FProcessLineIndex; }
    const QString& ProcessLine() const { return FProcessLine; }

    // --- Running -------------------------------------------------------------------------------
    void ImportFromFile(const QString& AFileName);
    void ImportFromStream(TStream* AStream);

    // --- Steps (public so that event handlers can call the defaults) ---------------------------
    void DefaultImportTitle();
    void DefaultMakeRecordReady();
    void DefaultParseImportValue(TImportFieldsMapItemVo* Item);
    void DefaultParseLine(const QString& Line, QStringList& Values);
    void DefaultParseValues();
    void DefaultProcessLine(QString& LineStr);
    void DefaultWriteRecordValues();
    void DefaultWriteRecord();
    void ImportRecordCell(TImportFieldsMapItemVo* Item);
    void MakeRecordReady();
    void MapValues(const QStringList& ParsedValues);
    void ParseLine(QString& Line, QStringList& Values);
    void ParseValues();
    void PostRecord();
    void WriteRecordValues();
    void WriteRecord();

    // --- Events --------------------------------------------------------------------------------
    TDataSetTextImporterNotifyEventVo OnStartImport;
    TDataSetTextImporterNotifyEventVo OnFinishImport;
    TParseLineEventVo OnParseLine;
    TImportTitleEventVo OnImportTitle;
    TUnknownFieldNameEventVo OnUnknownFieldName;
    TParseImportValueEventVo OnParseImportValue;
    TParseImportValueErrorEventVo OnParseImportValueError;
    TWriteFieldValueEventVo OnWriteFieldValue;
    TDataSetTextImporterNotifyEventVo OnMakeRecordReady;
    TDataSetTextImporterNotifyEventVo OnWriteRecord;
    TDataSetTextImporterNotifyEventVo OnParseValues;

protected:
    //! The next line of the file without its line break.
    virtual QString ReadTextLine();
    virtual void BeginImportRun();
    virtual void EndImportRun();
    virtual void ReadTitleLine();
    virtual void CalcFieldSize(TImportFieldsMapItemVo* Item);
    virtual void HandleLine(QString& Line);

private:
    void RunImport();
    //! The next line into Line, reusing its room: ReadTextLine's work.
    void ReadLineInto(QString& Line);
    void MapTitleColumns(const QStringList& Columns);
    void CheckFixedTitleColumns(const QStringList& Columns);
    bool SkipUnknownField(const QString& FieldName);
    Variant ParseValueText(TImportFieldsMapItemVo* Item, const QString& Text) const;

    // The direct path: lines split into views and converted column by column, the items' source
    // and target values filled in only when something may look at them.
    void PrepareDirectImport();
    bool DirectImportHolds() const;
    void ImportLineDirectly();
    //! Splits, maps and converts FProcessLine into the plan's targets; false when the general
    //! path must handle the line (an error, or a form the column's reader leaves to it).
    bool ConvertLineDirectly();
    bool ConvertCellDirectly(const impexp_detail::TImportCellPlanVo& Cell, QStringView Text, Variant& Target) const;
    //! Gives the items the source and target values of FProcessLine, when they do not hold them.
    void ShowLineInItems();

    //! For each column of a delimited file, the index of its map item; -1 = skip.
    std::vector<int> FFieldsMapToImportFields;
    std::unique_ptr<TImportFormatsVo> FImportFormats;
    int FImportRecordsCount = -1;
    bool FIsFirstLineFieldNames = true;
    bool FLineBreakAutoDetect = false;
    QString FProcessLine;
    int FProcessLineIndex = -1;
    TTextStreamReaderVo* FStreamReader = nullptr; //!< alive during one import
    std::unique_ptr<TFormatSettings> FRunSettings;
    QStringList FParsedValues; //!< reused from line to line
    //! The direct path's plan during a run; null when every line takes the general path.
    std::unique_ptr<impexp_detail::TImportPlanVo> FDirectPlan;
    bool FItemsHoldLine = true; //!< the items' source and target values are FProcessLine's
};

// ---- Text helpers shared by the exporter, the importer and their tests -----------------------

//! The delimited form of one value: unchanged when Quote is null; else quotes doubled, and the
//! whole enclosed in quotes when it holds a blank, a quote, the delimiter, LineBreak, a carriage
//! return or a line feed.
QString QuoteDelimitedValue(const QString& Value, QChar Quote, QChar Delimiter, const QString& LineBreak);
//! Splits one delimited line into Values (cleared first). A quote opens a quoted part, two
//! quotes inside it are one quote, the next single quote closes it; a delimiter outside quotes
//! ends a value. An empty line gives no values; any other line gives one value more than it has
//! delimiters outside quotes. Returns false when a quoted part is not closed (Values then hold
//! what the line gave, the open part running to its end).
bool SplitDelimitedLine(QStringView Line, QChar Delimiter, QChar Quote, QStringList& Values);

} // namespace vorlane
