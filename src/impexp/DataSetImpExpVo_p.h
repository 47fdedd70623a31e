#pragma once
// Pieces the dataset text exporter and importer share: the quoting and splitting of delimited
// values in place, the guard that keeps a dataset's cursor and controls for one run, the
// fixed-layout walk, the order in which item and component events are asked, the field-type
// groups that decide how a value is written and read, and the messages. Not installed: users of
// the library never see it.
#include <QPointer>
#include <QString>
#include <QStringView>
#include <array>
#include <utility>
#include <vector>

#include "impexp/DataSetImpExpVo.h"
#include "platform/db/DataSet.h"

namespace vorlane::impexp_detail {

// ---- Messages --------------------------------------------------------------------------------

inline constexpr const char* SFieldPosOverlapping =
    "Field '%s' has small FileFieldPos value which cause overlapping of previous values during export of fields.";
inline constexpr const char* SCantGetColumnWidth = "Can't get column width for field: '%s'";
inline constexpr const char* SExceedsLengthLimit = "Field %s '%s' exceeds length limit of %d symbol(s).";
inline constexpr const char* SLineBreakInFixedLayout =
    "Field %s '%s' holds a line break, which a fixed-position layout cannot hold.";
inline constexpr const char* SFieldsMapNotDefined = "FieldsMap should be defined before import";
inline constexpr const char* SDuplicateFileFieldName =
    "FieldMap has two identical FileFieldName '%s' in different positions.";
inline constexpr const char* SLessFieldsThanMap = "File contains less number of fields than expected by FieldMap.";
inline constexpr const char* SDataSetNotAssigned = "%s: DataSet is not assigned.";
inline constexpr const char* SUnterminatedQuote = "Line %d ends inside a quoted value: the closing %s is missing.";
inline constexpr const char* SInvalidHexValue = "'%s' is not a valid hexadecimal value";

QString Msg(const char* Text);
//! "Unknown field name '<Name>'.".
QString UnknownFieldNameMessage(const QString& Name);

// ---- Delimited values --------------------------------------------------------------------------

//! The quoting rule of QuoteDelimitedValue, prepared once for a run and written in place.
class TDelimitedQuotingVo
{
public:
    TDelimitedQuotingVo(QChar Quote, QChar Delimiter, const QString& LineBreak);
    //! Room Write needs for a value of Size characters.
    static qsizetype MaxLength(qsizetype Size) { return 2 * Size + 2; }
    //! Writes what QuoteDelimitedValue gives for Value; answers the end.
    char16_t* Write(char16_t* Out, QStringView Value) const;
    //! Whether Value goes in quotes; HasQuote tells whether it holds the quote character.
    bool Encloses(QStringView Value, bool& HasQuote) const;

private:
    enum : unsigned char { EnclosesBit = 1, QuoteBit = 2 };

    QChar FQuote;
    QChar FDelimiter;
    QString FLineBreak;
    bool FCheckLineBreak; //!< the line break holds more than carriage returns and line feeds
    //! For each ASCII character, whether it encloses the value and whether it is the quote.
    std::array<unsigned char, 128> FAscii{};
};

//! SplitDelimitedLine into views: a value without quotes is a view into Line, one with quotes a
//! view into Scratch (which holds them unquoted). The views live until Line or Scratch change.
bool SplitDelimitedViews(QStringView Line, QChar Delimiter, QChar Quote, std::vector<QStringView>& Values,
                         std::vector<char16_t>& Scratch);

// ---- Field-type groups -------------------------------------------------------------------------

//! Written as upper-case hexadecimal and read back from it.
bool IsBinaryFieldType(TFieldType Type);
//! Their text carries a decimal separator that the formats replace.
bool IsDecimalFieldType(TFieldType Type);
bool IsDateTimeFieldType(TFieldType Type);

// ---- Fixed layout ------------------------------------------------------------------------------

//! Walks the map in order: raises the overlapping message for an item placed before the end of
//! the one before it, and has CalcSize fix each item's FieldSize.
template <typename Item, typename Map, typename CalcSize>
void WalkFixedLayout(Map* FieldsMap, CalcSize&& Calc)
{
    int end = 0;
    for (int i = 0; i < FieldsMap->Count(); ++i) {
        Item* item = FieldsMap->Items(i);
        const int pos = item->FileFieldPos();
        if (pos >= 0 && pos < end)
            throw Exception::CreateFmt(Msg(SFieldPosOverlapping), item->DataSetFieldName());
        Calc(item);
        end = (pos >= 0 ? pos : end) + item->FieldSize();
    }
}

//! The size an item has in a fixed layout: FileFieldLen when set, 0 without a field, else what
//! OnGetFieldSize says, else the field's display width.
int DefaultFieldSize(TFieldsMapItemVo* Item, const TGetFieldSizeEventVo& OnGetFieldSize, TComponent* Sender);

//! Points every item of a non-empty map at the dataset field of its DataSetFieldName (or none).
void ResolveFields(TFieldsMapCollectionVo* FieldsMap, TDataSet* DataSet);

// ---- Events ------------------------------------------------------------------------------------

//! Asks the map item's handler and then, unless that one processed it, the component's; each
//! gets Args followed by the Processed flag. Returns whether one of them processed it.
template <typename ItemEvent, typename OwnerEvent, typename... Args>
bool AskItemThenOwner(const ItemEvent& ItemHandler, const OwnerEvent& OwnerHandler, Args&&... A)
{
    bool processed = false;
    if (ItemHandler)
        ItemHandler(A..., processed);
    if (!processed && OwnerHandler)
        OwnerHandler(A..., processed);
    return processed;
}

// ---- Run guard -----------------------------------------------------------------------------------

//! Disables the dataset's controls and remembers its current record; puts both back when it goes,
//! whatever ended the run.
class TDataSetRunGuardVo
{
public:
    explicit TDataSetRunGuardVo(TDataSet* DataSet);
    ~TDataSetRunGuardVo();
    TDataSetRunGuardVo(const TDataSetRunGuardVo&) = delete;
    TDataSetRunGuardVo& operator=(const TDataSetRunGuardVo&) = delete;

private:
    QPointer<TDataSet> FDataSet;
    TBookmark FBookmark;
};

//! Runs Action when it goes, however the scope ends (Action must not throw).
template <typename F>
class TScopeExitVo
{
public:
    explicit TScopeExitVo(F Action) : FAction(std::move(Action)) { }
    ~TScopeExitVo() { FAction(); }
    TScopeExitVo(const TScopeExitVo&) = delete;
    TScopeExitVo& operator=(const TScopeExitVo&) = delete;

private:
    F FAction;
};

//! Sets Slot to Value for its lifetime and back to null afterwards.
template <typename T>
class TScopedLinkVo
{
public:
    TScopedLinkVo(T*& Slot, T* Value) : FSlot(Slot) { FSlot = Value; }
    ~TScopedLinkVo() { FSlot = nullptr; }
    TScopedLinkVo(const TScopedLinkVo&) = delete;
    TScopedLinkVo& operator=(const TScopedLinkVo&) = delete;

private:
    T*& FSlot;
};

} // namespace vorlane::impexp_detail
