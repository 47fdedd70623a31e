// Names and classification of field types.
#include "platform/db/DB.h"

#include <array>

namespace vorlane {

namespace {

// Translates field types to their names and back, and tells which types are blobs and which are
// texts. Both name functions use this one table, indexed by ordinal, so its entries must stay in
// the order of TFieldType. The two classifications are separate switches that overlap: ftMemo,
// ftFmtMemo, ftWideMemo and ftOraClob are in both.
const std::array<const char*, FieldTypeCount> FieldTypeNames = {
    "ftUnknown",    "ftString",          "ftSmallint",      "ftInteger",     "ftWord",         "ftBoolean",
    "ftFloat",      "ftCurrency",        "ftBCD",           "ftDate",        "ftTime",         "ftDateTime",
    "ftBytes",      "ftVarBytes",        "ftAutoInc",       "ftBlob",        "ftMemo",         "ftGraphic",
    "ftFmtMemo",    "ftParadoxOle",      "ftDBaseOle",      "ftTypedBinary", "ftCursor",       "ftFixedChar",
    "ftWideString", "ftLargeint",        "ftADT",           "ftArray",       "ftReference",    "ftDataSet",
    "ftOraBlob",    "ftOraClob",         "ftVariant",       "ftInterface",   "ftIDispatch",    "ftGuid",
    "ftTimeStamp",  "ftFMTBcd",          "ftFixedWideChar", "ftWideMemo",    "ftOraTimeStamp", "ftOraInterval",
    "ftLongWord",   "ftShortint",        "ftByte",          "ftExtended",    "ftConnection",   "ftParams",
    "ftStream",     "ftTimeStampOffset", "ftObject",        "ftSingle"};

} // namespace

QString FieldTypeName(TFieldType Type)
{
    // A value outside the table is shown as its number: 52 gives "52", which FieldTypeFromName
    // turns into ftUnknown.
    if (Type < 0 || Type >= FieldTypeCount)
        return QString::number(int(Type));
    return QString::fromLatin1(FieldTypeNames[size_t(Type)]);
}

TFieldType FieldTypeFromName(const QString& Name)
{
    // Case is ignored, so "FTSTRING" matches entry 1 and gives ftString.
    for (int i = 0; i < FieldTypeCount; ++i)
        if (Name.compare(QLatin1String(FieldTypeNames[size_t(i)]), Qt::CaseInsensitive) == 0)
            return TFieldType(i);
    // The name "ftUnknown" gives the same result, so callers cannot tell it from a failed lookup.
    return ftUnknown;
}

bool IsBlobFieldType(TFieldType Type)
{
    switch (Type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob:
    case ftWideMemo: return true;
    default: return false;
    }
}

bool IsStringFieldType(TFieldType Type)
{
    switch (Type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftMemo:
    case ftFmtMemo:
    case ftWideMemo:
    case ftOraClob:
    // A GUID counts as text here but is not a blob type.
    case ftGuid: return true;
    default: return false;
    }
}

} // namespace vorlane
