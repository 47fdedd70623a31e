/*
 * TAxisBarVo: what a cell shows for the current record — the bar kind, display and edit texts,
 * check-box state, image index and picture. Everything here only reads: no dataset state
 * changes, so it is safe while painting.
 */
#include "dbaxisgrid/AxisBarsVo.h"

#include "dbaxisgrid/DBAxisGridsVo.h"
#include "editors/ImageListVo.h"
#include "platform/core/SqlTimeStamp.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

#include <cmath>
#include <limits>

namespace vorlane {

namespace {

bool DataSetIsActive(const TDataSet* DataSet)
{
    // A null pointer counts as inactive, so callers can pass DataSet() straight in even when the
    // bar has no grid.
    return DataSet && DataSet->Active();
}

//! A numeric value in a format, or the empty text for Null.
QString FormatNumber(const QString& Format, const Variant& Value)
{
    return Value.IsNullOrEmpty() ? QString() : FormatFloat(Format, Value.AsDouble());
}

//! Null, or an array of nulls (several key fields).
bool IsNullKey(const Variant& Key)
{
    // A byte string is also an array to Variant, but it is one key value, so it is tested as a
    // whole and not element by element.
    if (!Key.IsArray() || Key.IsBytes())
        return Key.IsNullOrEmpty();
    // One non-null element is enough to make it a real key: (Null, 5) is not null, (Null, Null)
    // is. An array without elements counts as null.
    for (int i = Key.ArrayLowBound(); i <= Key.ArrayHighBound(); ++i)
        if (!Key.ArrayElement(i).IsNullOrEmpty())
            return false;
    return true;
}

QString FormatDate(const QString& Format, const Variant& Value)
{
    // Null is caught before AsDateTime, so it gives an empty text instead of some formatted date.
    return Value.IsNullOrEmpty() ? QString() : FormatDateTime(Format, Value.AsDateTime());
}

} // namespace

// --- Kind ----------------------------------------------------------------------------------------

TAxisBarVoType TAxisBarVo::GetBarType() const
{
    // The order of these tests is the priority. A bar with check boxes stays ctCheckboxes even if
    // it also has a lookup or lists, so the later tests may assume the earlier kinds are ruled
    // out.
    if (Checkboxes())
        return ctCheckboxes;
    if (FLookupParams->LookupActive())
        return ctLookupField;
    if (FDropDownBox->ListSource())
        return ctDataList;
    TField* field = Field();
    TCustomDBAxisGridVo* grid = Grid();
    if (field && field->DataType() == ftGraphic && grid && grid->DrawGraphicData())
        return ctGraphicData;
    const bool hasPick = FPickList->Count() > 0;
    const bool hasKeys = FKeyList->Count() > 0;
    // Tested before the image list: a pick list without keys wins over images, while a pick list
    // with keys still gives way to them below.
    if (hasPick && !hasKeys)
        return ctPickList;
    if (FImageList && !FShowImageAndText)
        return ctKeyImageList;
    if (hasKeys && hasPick)
        return ctKeyPickList;
    // A key list without a pick list and without images also ends here.
    return ctCommon;
}

// --- Texts ---------------------------------------------------------------------------------------

QString TAxisBarVo::FormatFieldDisplayText(TField* AField) const
{
    if (!AField)
        return QString();
    if (FDisplayFormat.isEmpty())
        return AField->DisplayText();
    if (qobject_cast<TNumericField*>(AField))
        return FormatNumber(FDisplayFormat, AField->Value());
    if (qobject_cast<TDateTimeField*>(AField))
        return FormatDate(FDisplayFormat, AField->Value());
    // Null is tested before the conversion, because the time stamp is turned into a date-time
    // before it is formatted.
    if (qobject_cast<TSQLTimeStampField*>(AField))
        return AField->IsNull() ? QString()
                                : FormatDateTime(FDisplayFormat, SQLTimeStampToDateTime(AField->AsSQLTimeStamp()));
    if (qobject_cast<TAggregateField*>(AField)) {
        // The class of an aggregate field does not tell its result type, so the value itself
        // decides. A result that is neither date nor number falls through to the field's own
        // display text.
        const Variant value = AField->Value();
        if (value.IsDate())
            return FormatDate(FDisplayFormat, value);
        if (value.IsNumeric())
            return FormatNumber(FDisplayFormat, value);
    }
    return AField->DisplayText();
}

// Works on a bare value, because the looked-up value need not be the current value of
// DisplayField; the field supplies only its type, format and precision.
QString TAxisBarVo::FormatLookupValue(const Variant& Value, TField* DisplayField) const
{
    if (Value.IsNullOrEmpty())
        return QString();
    const TFormatSettings& fs = FormatSettings();
    if (auto* numeric = qobject_cast<TNumericField*>(DisplayField)) {
        // The bar's format wins over the field's. With both empty, the branches below choose a
        // text by field class.
        const QString format = FDisplayFormat.isEmpty() ? numeric->DisplayFormat() : FDisplayFormat;
        if (!format.isEmpty())
            return FormatNumber(format, Value);
        if (qobject_cast<TIntegerField*>(numeric))
            return Value.AsString();
        if (auto* real = qobject_cast<TFloatField*>(numeric))
            return real->IsCurrency()
                       ? FloatToStrF(Value.AsDouble(), ffCurrency, real->Precision(), fs.CurrencyDecimals)
                       : FloatToStrF(Value.AsDouble(), ffGeneral, real->Precision(), 0);
        // Reached by numeric fields that are neither integer nor floating point.
        return CurrToStr(Value.AsCurrency());
    }
    if (auto* dateTime = qobject_cast<TDateTimeField*>(DisplayField)) {
        QString format = FDisplayFormat.isEmpty() ? dateTime->DisplayFormat() : FDisplayFormat;
        // Without any format the regional settings apply: the short date for ftDate, the long time
        // for ftTime, and both joined by a space for other date-time fields.
        if (format.isEmpty()) {
            switch (dateTime->DataType()) {
            case ftDate: format = fs.ShortDateFormat; break;
            case ftTime: format = fs.LongTimeFormat; break;
            default: format = fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat; break;
            }
        }
        return FormatDate(format, Value);
    }
    return VarToStr(Value);
}

QString TAxisBarVo::DisplayText() const
{
    if (!DataSetIsActive(DataSet()))
        return QString();
    if (FLookupParams->LookupActive()) {
        // The special row is asked before the list, so its text replaces the looked-up one when it
        // holds this key. With ShowIfNotInKeyList it also stands in for a null key, including a
        // key of several null fields.
        const Variant key = FLookupParams->KeyValue();
        if (FDropDownSpecRow->Visible()
            && (FDropDownSpecRow->LocateKey(key) || (FDropDownSpecRow->ShowIfNotInKeyList() && IsNullKey(key))))
            return FDropDownSpecRow->GetCellText(0);
        return FormatLookupValue(FLookupParams->LookupDisplayValue(key), FLookupParams->ListDisplayField());
    }
    TField* field = Field();
    if (!field)
        return QString();
    // A key-image-list bar skips the mapping and goes on to the field's own text, since its keys
    // select images.
    if (FKeyList->Count() > 0 && GetBarType() != ctKeyImageList) {
        // The position in the key list is the position in the pick list. With keys 1, 2, 3 and
        // texts Low, Mid, High, a field value of 2 has index 1 and shows Mid. A value of 9 is not
        // found and takes FNotInKeyListIndex; at -1, or past the end of the pick list, the cell
        // stays empty.
        int index = FKeyList->IndexOf(field->AsString());
        if (index < 0)
            index = FNotInKeyListIndex;
        return index >= 0 && index < FPickList->Count() ? FPickList->Strings(index) : QString();
    }
    TCustomDBAxisGridVo* grid = Grid();
    if (grid && grid->DrawMemoText() && IsMemoFieldTypeVo(field->DataType()))
        return field->AsString();
    return FormatFieldDisplayText(field);
}

QString TAxisBarVo::EditText() const
{
    const TAxisBarVoType type = GetBarType();
    if (type == ctKeyImageList)
        return QString();
    // Mapped and looked-up bars are edited by the text the user sees, not by the stored key.
    if (FKeyList->Count() > 0 || type == ctLookupField)
        return DisplayText();
    TField* field = Field();
    if (!field || !DataSetIsActive(DataSet()))
        return QString();
    TCustomDBAxisGridVo* grid = Grid();
    if (grid && grid->DrawMemoText() && IsMemoFieldTypeVo(field->DataType()))
        return field->AsString();
    return field->Text();
}

// Unlike EditText, this gives the stored key for lookup bars and the raw field value for bars with
// a key list.
Variant TAxisBarVo::EditValue() const
{
    if (!DataSetIsActive(DataSet()))
        return Null();
    if (FLookupParams->LookupActive())
        return FLookupParams->KeyValue();
    TField* field = Field();
    if (!field)
        return Null();
    TCustomDBAxisGridVo* grid = Grid();
    if (grid && grid->DrawMemoText() && IsMemoFieldTypeVo(field->DataType()))
        return Variant(field->AsString());
    return field->Value();
}

int TAxisBarVo::LocatePickList(const QString& Text) const
{
    // The setting affects only letter case; the whole entry must still match, and of duplicate
    // entries the first is returned.
    const Qt::CaseSensitivity cs = FCaseInsensitiveTextSearch ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int i = 0; i < FPickList->Count(); ++i)
        if (FPickList->Strings(i).compare(Text, cs) == 0)
            return i;
    return -1;
}

// --- Check boxes ---------------------------------------------------------------------------------

bool TAxisBarVo::IsTextKeyMatch(const QString& Text, const QString& Entry) const
{
    // "a;b" matches either value; a trailing ";" leaves an empty value, which matches "".
    for (const QString& value : Entry.split(QLatin1Char(';')))
        if (value.compare(Text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Qt::CheckState TAxisBarVo::GetCheckboxState() const
{
    TField* field = Field();
    if (!field || !DataSetIsActive(DataSet()))
        return Qt::Unchecked;
    // Typed shortcuts apply only without a key list. For numeric fields just 1 is checked: 0 and 2
    // both read as unchecked, and Null as partially checked.
    const bool noKeys = FKeyList->Count() == 0;
    if (noKeys && field->DataType() == ftBoolean)
        return field->IsNull() ? Qt::PartiallyChecked : (field->AsBoolean() ? Qt::Checked : Qt::Unchecked);
    if (noKeys && IsNumericFieldTypeVo(field->DataType()))
        return field->IsNull() ? Qt::PartiallyChecked : (field->AsFloat() == 1.0 ? Qt::Checked : Qt::Unchecked);
    // Null is compared as an empty text, so an entry such as "N;" also covers records without a
    // value.
    const QString text = field->IsNull() ? QString() : field->AsString();
    // Entry 0 holds the checked values and entry 1 the unchecked ones. With "Y;T" and "N;F", the
    // value t is checked, F is unchecked and X is partially checked. A value listed in both
    // entries is checked.
    if (FKeyList->Count() > 0 && IsTextKeyMatch(text, FKeyList->Strings(0)))
        return Qt::Checked;
    if (FKeyList->Count() > 1 && IsTextKeyMatch(text, FKeyList->Strings(1)))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

// --- Images --------------------------------------------------------------------------------------

int TAxisBarVo::GetImageIndex() const
{
    TField* field = Field();
    if (!field || !DataSetIsActive(DataSet()))
        return -1;
    int result = -1;
    // Keys come first, then pick texts, and only without both lists is a number used directly as
    // the index.
    if (FKeyList->Count() > 0) {
        result = FKeyList->IndexOf(field->AsString());
    } else if (FPickList->Count() > 0) {
        result = FPickList->IndexOf(field->AsString());
    } else if (IsNumericFieldTypeVo(field->DataType()) && !field->IsNull()) {
        const Variant value = field->Value();
        // Fractions are cut toward zero, so 2.9 gives image 2. The range test must come before the
        // cast, because converting a double outside the range of int is undefined; such values
        // keep -1.
        const double number = value.IsOrdinal() ? double(value.AsInt64()) : std::trunc(value.AsDouble());
        if (number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max())
            result = int(number);
    }
    // A stored number of -1 is treated like a value without an image.
    return result == -1 ? FNotInKeyListIndex : result;
}

// --- Pictures ------------------------------------------------------------------------------------

TGraphicVo TAxisBarVo::GetPictureFromBlobField() const
{
    TField* field = Field();
    // The tests run left to right, so the value is asked for Null only once there is a blob field
    // in an active dataset.
    if (!field || !field->IsBlob() || !DataSetIsActive(DataSet()) || field->IsNull())
        return TGraphicVo();
    // The header check looks at the words and the length, so a picture that merely starts like
    // one is never cut; the decoder keeps Qt's allocation limit.
    return GraphicFromBytesVo(field->AsBytes(), true);
}

// --- Links ---------------------------------------------------------------------------------------

bool TAxisBarVo::GetCellDataIsLink(const TColCellParamsVo* Params) const
{
    return FCellDataIsLink || (Params && Params->TextIsLink);
}

bool TAxisBarVo::GetCellImageIsLink(const TColCellParamsVo* Params) const
{
    // The bar-wide setting needs an image list to have an image to click, while the cell
    // parameters can make the image a link on their own.
    return (FCellDataIsLink && FImageList) || (Params && Params->ImageIsLink);
}

} // namespace vorlane
