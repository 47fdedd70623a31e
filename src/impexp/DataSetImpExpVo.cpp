// Field maps, format objects and the text helpers the dataset text exporter and importer share:
// quoting and splitting of delimited values, the fixed-layout sizes, the run guard, and the
// common base of the two components.
// The quoting rule and the splitting rule are two halves of one format: every text
// QuoteDelimitedValue writes, SplitDelimitedLine reads back unchanged.
#include "impexp/DataSetImpExpVo.h"

#include <QSet>

#include "impexp/DataSetImpExpVo_p.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {

const bool EnumsRegistered = [] {
    RegisterEnumType<TExportImportEncodingVo>(QStringLiteral("TExportImportEncodingVo"),
                                              {"eieAutoVo", "eieUTF7Vo", "eieUTF8Vo", "eieUnicodeVo",
                                               "eieBigEndianUnicodeVo", "eieANSIVo", "eieASCIIVo"});
    RegisterEnumType<TValueSeparationStyleVo>(QStringLiteral("TValueSeparationStyleVo"),
                                              {"vssFixedPositionAndSizeVo", "vssDelimiterSeparatedVo"});
    RegisterEnumType<TValueExceedsSizeLimitActionVo>(QStringLiteral("TValueExceedsSizeLimitActionVo"),
                                                     {"vesTruncVo", "vesRaiseExceptionVo"});
    return true;
}();

} // namespace

// ---- Shared pieces -------------------------------------------------------------------------------

namespace impexp_detail {

QString Msg(const char* Text)
{
    return QString::fromLatin1(Text);
}

QString UnknownFieldNameMessage(const QString& Name)
{
    return QStringLiteral("Unknown field name '") + Name + QStringLiteral("'.");
}

bool IsBinaryFieldType(TFieldType Type)
{
    switch (Type) {
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftTypedBinary:
    case ftParadoxOle: case ftDBaseOle: case ftOraBlob:
        return true;
    default:
        return false;
    }
}

bool IsDecimalFieldType(TFieldType Type)
{
    switch (Type) {
    case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd: case ftSingle: case ftExtended:
        return true;
    default:
        return false;
    }
}

bool IsDateTimeFieldType(TFieldType Type)
{
    return Type == ftDateTime || Type == ftTimeStamp || Type == ftOraTimeStamp;
}

int DefaultFieldSize(TFieldsMapItemVo* Item, const TGetFieldSizeEventVo& OnGetFieldSize, TComponent* Sender)
{
    if (Item->FileFieldLen() > 0)
        return Item->FileFieldLen();
    TField* field = Item->Field();
    if (!field)
        return 0;
    int size = 0;
    if (OnGetFieldSize)
        OnGetFieldSize(Sender, field, size);
    if (size <= 0)
        size = field->DisplayWidth();
    if (size <= 0)
        throw Exception::CreateFmt(Msg(SCantGetColumnWidth), field->FieldName());
    return size;
}

void ResolveFields(TFieldsMapCollectionVo* FieldsMap, TDataSet* DataSet)
{
    for (int i = 0; i < FieldsMap->Count(); ++i) {
        TFieldsMapItemVo* item = FieldsMap->Items(i);
        item->SetField(DataSet->FindField(item->DataSetFieldName()));
    }
}

TDataSetRunGuardVo::TDataSetRunGuardVo(TDataSet* DataSet) : FDataSet(DataSet)
{
    FBookmark = DataSet->GetBookmark();
    DataSet->DisableControls();
}

TDataSetRunGuardVo::~TDataSetRunGuardVo()
{
    if (!FDataSet)
        return;
    try {
        if (!FBookmark.isEmpty() && FDataSet->Active() && FDataSet->BookmarkValid(FBookmark))
            FDataSet->GotoBookmark(FBookmark);
    } catch (...) {
        // The run's own outcome (or error) is what the caller hears about.
    }
    FDataSet->EnableControls();
}

} // namespace impexp_detail

using namespace impexp_detail;

// ---- Delimited text ------------------------------------------------------------------------------

QString QuoteDelimitedValue(const QString& Value, QChar Quote, QChar Delimiter, const QString& LineBreak)
{
    if (Quote.isNull())
        return Value;
    bool enclose = false;
    bool hasQuote = false;
    for (const QChar c : Value) {
        if (c == Quote) {
            hasQuote = true;
            enclose = true;
            break;
        }
        if (c == u' ' || c == u'\r' || c == u'\n' || (!Delimiter.isNull() && c == Delimiter))
            enclose = true;
    }
    if (!enclose && !LineBreak.isEmpty() && Value.contains(LineBreak))
        enclose = true;
    if (!enclose)
        return Value;
    QString result;
    result.reserve(Value.size() + 2);
    result.append(Quote);
    if (hasQuote) {
        for (const QChar c : Value) {
            result.append(c);
            if (c == Quote)
                result.append(c);
        }
    } else {
        result.append(Value);
    }
    result.append(Quote);
    return result;
}

bool SplitDelimitedLine(QStringView Line, QChar Delimiter, QChar Quote, QStringList& Values)
{
    Values.clear();
    if (Line.isEmpty())
        return true;
    const bool quoting = !Quote.isNull();
    const bool delimiting = !Delimiter.isNull();
    const qsizetype n = Line.size();
    QString value;
    bool inQuotes = false;
    qsizetype runStart = 0; // start of the characters not copied into value yet
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Line[i];
        if (inQuotes) {
            if (c != Quote)
                continue;
            value.append(Line.mid(runStart, i - runStart));
            if (i + 1 < n && Line[i + 1] == Quote) {
                value.append(Quote);
                ++i;
            } else {
                inQuotes = false;
            }
            runStart = i + 1;
        } else if (quoting && c == Quote) {
            value.append(Line.mid(runStart, i - runStart));
            inQuotes = true;
            runStart = i + 1;
        } else if (delimiting && c == Delimiter) {
            value.append(Line.mid(runStart, i - runStart));
            Values.append(value);
            value.clear();
            runStart = i + 1;
        }
    }
    value.append(Line.mid(runStart));
    Values.append(value);
    return !inQuotes;
}

// ---- TFieldsMapItemVo ----------------------------------------------------------------------------

TFieldsMapItemVo::TFieldsMapItemVo(TCollection* Collection) : TCollectionItem(Collection) {}

TFieldsMapItemVo::~TFieldsMapItemVo() = default;

void TFieldsMapItemVo::SetDataSetFieldName(const QString& Value)
{
    if (FDataSetFieldName == Value)
        return;
    FDataSetFieldName = Value;
    Changed(false);
}

void TFieldsMapItemVo::SetFileFieldName(const QString& Value)
{
    if (FFileFieldName == Value)
        return;
    FFileFieldName = Value;
    Changed(false);
}

void TFieldsMapItemVo::SetFileFieldPos(int Value)
{
    if (FFileFieldPos == Value)
        return;
    FFileFieldPos = Value;
    Changed(false);
}

void TFieldsMapItemVo::SetFileFieldLen(int Value)
{
    if (FFileFieldLen == Value)
        return;
    FFileFieldLen = Value;
    Changed(false);
}

QString TFieldsMapItemVo::DisplayName() const
{
    return FDataSetFieldName + QStringLiteral(" -> ") + FFileFieldName;
}

void TFieldsMapItemVo::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TFieldsMapItemVo*>(Source);
    if (!source) {
        TCollectionItem::Assign(Source);
        return;
    }
    FDataSetFieldName = source->FDataSetFieldName;
    FFileFieldName = source->FFileFieldName;
    FFileFieldPos = source->FFileFieldPos;
    FFileFieldLen = source->FFileFieldLen;
    Changed(false);
}

TExportFieldsMapItemVo::TExportFieldsMapItemVo(TCollection* Collection) : TFieldsMapItemVo(Collection) {}

TImportFieldsMapItemVo::TImportFieldsMapItemVo(TCollection* Collection) : TFieldsMapItemVo(Collection) {}

QString TImportFieldsMapItemVo::DisplayName() const
{
    return FileFieldName() + QStringLiteral(" -> ") + DataSetFieldName();
}

// ---- Field map collections -----------------------------------------------------------------------

TFieldsMapCollectionVo::TFieldsMapCollectionVo(TCollectionItemClass ItemClass, TComponent* Owner)
    : TCollection(ItemClass, Owner)
{
}

namespace {

using TItemNameGetter = const QString& (TFieldsMapItemVo::*)() const;

TFieldsMapItemVo* FindItemByName(const TFieldsMapCollectionVo& Map, TItemNameGetter NameOf, const QString& Name)
{
    for (int i = 0; i < Map.Count(); ++i)
        if ((Map.Items(i)->*NameOf)() == Name)
            return Map.Items(i);
    return nullptr;
}

} // namespace

TFieldsMapItemVo* TFieldsMapCollectionVo::ItemByDataSetFieldName(const QString& Name) const
{
    return FindItemByName(*this, &TFieldsMapItemVo::DataSetFieldName, Name);
}

TFieldsMapItemVo* TFieldsMapCollectionVo::ItemByFileFieldName(const QString& Name) const
{
    return FindItemByName(*this, &TFieldsMapItemVo::FileFieldName, Name);
}

TExportFieldsMapCollectionVo::TExportFieldsMapCollectionVo(TComponent* Owner)
    : TFieldsMapCollectionVo(TCollectionItemClass::Of<TExportFieldsMapItemVo>(), Owner)
{
}

TExportFieldsMapItemVo* TExportFieldsMapCollectionVo::AddMap(const QString& DataSetFieldName,
                                                             const QString& FileFieldName)
{
    TExportFieldsMapItemVo* item = Add();
    item->SetDataSetFieldName(DataSetFieldName);
    item->SetFileFieldName(FileFieldName.isEmpty() ? DataSetFieldName : FileFieldName);
    return item;
}

TImportFieldsMapCollectionVo::TImportFieldsMapCollectionVo(TComponent* Owner)
    : TFieldsMapCollectionVo(TCollectionItemClass::Of<TImportFieldsMapItemVo>(), Owner)
{
}

TImportFieldsMapItemVo* TImportFieldsMapCollectionVo::AddMap(const QString& FileFieldName,
                                                             const QString& DataSetFieldName)
{
    TImportFieldsMapItemVo* item = Add();
    item->SetFileFieldName(FileFieldName);
    item->SetDataSetFieldName(DataSetFieldName.isEmpty() ? FileFieldName : DataSetFieldName);
    return item;
}

// ---- Formats -----------------------------------------------------------------------------------

const QString TImportFormatsVo::DefaultDateFormat = QStringLiteral("YYYY/MM/DD");
const QString TImportFormatsVo::DefaultTimeFormat = QStringLiteral("HH:NN:SS");
const QString TExportFormatsVo::DefaultDateTimeFormat = QStringLiteral("YYYY/MM/DD\"T\"HH:NN:SS");

TImportFormatsVo::TImportFormatsVo(QObject* Parent)
    : TPersistent(Parent), FDateFormat(DefaultDateFormat), FTimeFormat(DefaultTimeFormat)
{
}

TFormatSettings TImportFormatsVo::MakeFormatSettings(const TFormatSettings& Base) const
{
    TFormatSettings settings = Base;
    settings.DecimalSeparator = FDecimalSeparator;
    if (settings.ThousandSeparator == FDecimalSeparator)
        settings.ThousandSeparator = QChar();
    settings.DateSeparator = FDateSeparator;
    settings.TimeSeparator = FTimeSeparator;
    if (!FDateFormat.isEmpty())
        settings.ShortDateFormat = FDateFormat;
    if (!FTimeFormat.isEmpty())
        settings.LongTimeFormat = FTimeFormat;
    return settings;
}

void TImportFormatsVo::Assign(const TPersistent* Source)
{
    const auto* source = qobject_cast<const TImportFormatsVo*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    FDecimalSeparator = source->FDecimalSeparator;
    FDateSeparator = source->FDateSeparator;
    FDateFormat = source->FDateFormat;
    FTimeSeparator = source->FTimeSeparator;
    FTimeFormat = source->FTimeFormat;
}

TExportFormatsVo::TExportFormatsVo(QObject* Parent) : TImportFormatsVo(Parent), FDateTimeFormat(DefaultDateTimeFormat)
{
}

void TExportFormatsVo::Assign(const TPersistent* Source)
{
    TImportFormatsVo::Assign(Source);
    if (const auto* source = qobject_cast<const TExportFormatsVo*>(Source))
        FDateTimeFormat = source->FDateTimeFormat;
}

// ---- TCustomDataSetTextImpExpVo ------------------------------------------------------------------

template <typename TFieldsMapCollection>
TCustomDataSetTextImpExpVo<TFieldsMapCollection>::TCustomDataSetTextImpExpVo(QObject* AOwner)
    : TComponent(AOwner),
      FFieldsMap(std::make_unique<TFieldsMapCollection>(this)),
      FInternalFieldsMap(std::make_unique<TFieldsMapCollection>(this))
{
    // The collections have this component as Qt parent for their name paths; the unique_ptrs
    // own them, so take them off the parent's child list before the parent could delete them.
    FFieldsMap->setParent(nullptr);
    FInternalFieldsMap->setParent(nullptr);
}

template <typename TFieldsMapCollection>
TCustomDataSetTextImpExpVo<TFieldsMapCollection>::~TCustomDataSetTextImpExpVo() = default;

template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::SetDataSet(TDataSet* Value)
{
    if (FDataSet == Value)
        return;
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
    FDataSet = Value;
    if (FDataSet)
        FDataSet->FreeNotification(this);
}

template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet)
        FDataSet = nullptr;
}

template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::SetFieldsMap(TFieldsMapCollection* Value)
{
    FFieldsMap->Assign(Value);
}

template <typename TFieldsMapCollection>
TFieldsMapCollection* TCustomDataSetTextImpExpVo<TFieldsMapCollection>::ActiveFieldsMap() const
{
    return FFieldsMap->Count() > 0 ? FFieldsMap.get() : FInternalFieldsMap.get();
}

template <typename TFieldsMapCollection>
QString TCustomDataSetTextImpExpVo<TFieldsMapCollection>::ActualLineBreak() const
{
    return FLineBreak.isEmpty() ? QStringLiteral("\r\n") : FLineBreak;
}

template <typename TFieldsMapCollection>
void TCustomDataSetTextImpExpVo<TFieldsMapCollection>::CheckDataSet() const
{
    if (!FDataSet)
        throw Exception::CreateFmt(impexp_detail::Msg(impexp_detail::SDataSetNotAssigned), ClassName());
    FDataSet->CheckActive();
}

template class TCustomDataSetTextImpExpVo<TExportFieldsMapCollectionVo>;
template class TCustomDataSetTextImpExpVo<TImportFieldsMapCollectionVo>;

} // namespace vorlane
