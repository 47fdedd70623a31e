#pragma once
/*
 * The direct paths of the dataset text exporter and importer: a plan made once per run that
 * says, column by column, how a value goes between the dataset and the text without the general
 * per-value steps (no text built per value on export, none per number or date on import).
 *
 * Invariants: a plan is made only for the components themselves (not for subclasses, which may
 * replace any step) and for a delimited layout; before every record or line the component checks
 * that nothing the plan relies on has changed (events, separators, formats, field links), and
 * takes the general path for that record or line when something has. A direct record or line
 * gives exactly the text, values, errors and event order of the general path.
 * Not installed: users of the library never see it.
 */
#include <QString>
#include <QStringView>
#include <vector>

#include "impexp/DataSetImpExpCodecsVo_p.h"
#include "impexp/DataSetImpExpVo.h"
#include "impexp/DataSetImpExpVo_p.h"
#include "platform/core/Variant.h"

namespace vorlane::impexp_detail {

//! Whether Map still holds the items of Cells in their order: at a glance when it reported no
//! change since the plan was made (and is not in the middle of an update), item by item else.
template <typename Map, typename Cells>
bool MapStillHolds(const Map& FieldsMap, quint64 Changes, const Cells& CellPlans)
{
    if (FieldsMap.UpdateCount() == 0 && FieldsMap.ChangeCount() == Changes)
        return true;
    if (FieldsMap.Count() != int(CellPlans.size()))
        return false;
    for (int i = 0; i < FieldsMap.Count(); ++i)
        if (FieldsMap.Items(i) != CellPlans[size_t(i)].Item)
            return false;
    return true;
}

// ---- Export --------------------------------------------------------------------------------------

enum TExportCellKindVo : int {
    eckEmpty,   //!< no field: an empty value
    eckGeneric, //!< DefaultFormatExportValue
    eckInteger, //!< IntToStr of the stored integer
    eckFloat,   //!< FloatToStrF general with the field's precision
    eckText,    //!< the stored string
    eckBoolean, //!< the field's true or false text
    eckDateTime //!< the export format of the field's kind, compiled
};

struct TExportCellPlanVo
{
    TExportFieldsMapItemVo* Item = nullptr;
    TField* Field = nullptr;
    TExportCellKindVo Kind = eckEmpty;
    //! eckDateTime: the format the plan was compiled from.
    QString Format;
    TDateTimeFormatPlanVo DateTime;
    //! eckBoolean: the DisplayValues the texts come from.
    QString DisplayValues;
    QString TrueText;
    QString FalseText;
};

struct TExportPlanVo
{
    TExportPlanVo(QChar Quote, QChar Delimiter, const QString& LineBreak) : Quoting(Quote, Delimiter, LineBreak) { }

    TExportFieldsMapCollectionVo* Map = nullptr;
    quint64 MapChanges = 0; //!< the map's ChangeCount when the plan was made
    std::vector<TExportCellPlanVo> Cells;
    TDelimitedQuotingVo Quoting;
    QChar Quote;
    QChar Delimiter;
    QString LineBreakProperty; //!< LineBreak as it was set
    QString LineBreak;         //!< the one written
    bool DisplayText = false;
    std::vector<char16_t> Scratch; //!< room for the longest date text
};

// ---- Import --------------------------------------------------------------------------------------

enum TImportCellKindVo : int {
    ickNoField,  //!< nothing to write
    ickNull,     //!< a date or time kind without its format: always Null
    ickGeneric,  //!< the general value conversion
    ickText,     //!< the text itself
    ickBoolean,  //!< the field's own true and false texts, read as it reads them
    ickInteger,  //!< StrToInt
    ickLongWord, //!< 0 .. 4294967295
    ickLargeint, //!< StrToInt64
    ickFloat,    //!< StrToFloat with the import decimal separator
    ickDateTime  //!< the date-time reading
};

struct TImportCellPlanVo
{
    TImportFieldsMapItemVo* Item = nullptr;
    TField* Field = nullptr;
    TImportCellKindVo Kind = ickNoField;
};

struct TImportPlanVo
{
    TImportFieldsMapCollectionVo* Map = nullptr;
    quint64 MapChanges = 0; //!< the map's ChangeCount when the plan was made
    std::vector<TImportCellPlanVo> Cells;
    QChar Quote;
    QChar Delimiter;
    QChar DecimalSeparator;
    bool DateFormatEmpty = false;
    bool TimeFormatEmpty = false;
    TDateTimeTextReaderVo DateTimes;
    // Reused from line to line.
    QString Line;
    std::vector<QStringView> Values;
    std::vector<char16_t> Scratch;
    std::vector<QStringView> Sources; //!< per map item
    std::vector<Variant> Targets;     //!< per map item
};

} // namespace vorlane::impexp_detail
