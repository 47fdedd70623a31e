/*
 * TAxisBarVo: writing values back — the value setters, the modifiability check, next value,
 * clearing, the clipboard and files. A write that needs edit state asks CanModify(true) (or its
 * blob variant) first and does nothing when the bar cannot be modified; input that cannot be
 * taken (a file that is no picture, a missing key) is refused before the dataset is touched.
 */
#include "dbaxisgrid/AxisBarsVo.h"

#include "dbaxisgrid/DBAxisGridVoCenter.h"
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "editors/ImageListVo.h"
#include "editors/MRUListVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace vorlane {

namespace {

//! Sets the link's in-update-data flag for a scope unless it is set already.
class TInUpdateDataScope
{
public:
    // FLink stays null when there is no link or when an outer scope has already set the flag.
    // Nested writes therefore leave the flag alone, and only the outermost scope clears it.
    explicit TInUpdateDataScope(TAxisGridDataLinkVo* Link) : FLink(Link && !Link->InUpdateData() ? Link : nullptr)
    {
        if (FLink)
            FLink->SetInUpdateData(true);
    }
    // Clearing in the destructor covers the early returns of WriteTextOrVariant and exceptions
    // thrown by the event or the field.
    ~TInUpdateDataScope()
    {
        if (FLink)
            FLink->SetInUpdateData(false);
    }
    // A copy would clear the flag a second time, possibly while the original scope is still
    // running.
    TInUpdateDataScope(const TInUpdateDataScope&) = delete;
    TInUpdateDataScope& operator=(const TInUpdateDataScope&) = delete;

private:
    TAxisGridDataLinkVo* FLink;
};

//! The first of the ';'-separated values of a key-list entry.
QString FirstKeyValue(const QString& Entry)
{
    return Entry.section(QLatin1Char(';'), 0, 0);
}

QByteArray ImageAsBitmapBytes(const QImage& Image)
{
    // The buffer writes into bytes, which must therefore be declared before it and outlive it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "BMP");
    return bytes;
}

void WriteKeyFields(const QList<TField*>& Keys, const Variant& Value)
{
    // A single key takes the value as it is, so a scalar needs no array around it.
    if (Keys.size() == 1) {
        Keys.first()->SetValue(Value);
        return;
    }
    // Several keys take the elements in field order, counted from the array's own lower bound. A
    // value that is no array cannot be spread, so it sets all keys to Null; this is how ClearValue
    // empties a compound key.
    const bool isArray = Value.IsArray() && !Value.IsBytes();
    for (int i = 0; i < Keys.size(); ++i)
        Keys[i]->SetValue(isArray ? Value.ArrayElement(Value.ArrayLowBound() + i) : Null());
}

} // namespace

// --- Value setters -------------------------------------------------------------------------------

void TAxisBarVo::SetValueAsText(const QString& Text)
{
    WriteTextOrVariant(Text, Variant(Text), true);
}

void TAxisBarVo::SetValueAsVariant(const Variant& Value)
{
    // The text handed to OnUpdateData; values without one (bytes, arrays) give none.
    const bool hasText = !Value.IsBytes() && !Value.IsArray() && !Value.IsInterface();
    // The last argument makes the variant the value to write; the text only accompanies it for the
    // event and the recently used list.
    WriteTextOrVariant(hasText ? VarToStr(Value) : QString(), Value, false);
}

// The common end of both setters. Text, Value and UseText are copies because OnUpdateData may
// change them, and the code after the event works with the changed ones. It does not ask CanModify
// itself, so the caller has to have the dataset in edit state.
void TAxisBarVo::WriteTextOrVariant(QString Text, Variant Value, bool UseText)
{
    TCustomDBAxisGridVo* grid = Grid();
    TInUpdateDataScope scope(grid ? grid->DataLink() : nullptr);
    bool handled = false;
    if (OnUpdateData)
        OnUpdateData(this, Text, Value, UseText, handled);
    // A handled event replaces the whole write, including the addition to the recently used texts.
    if (handled)
        return;
    if (FLookupParams->LookupActive()) {
        const QList<TField*> keys = FLookupParams->KeyFields();
        if (keys.isEmpty())
            return;
        if (UseText) {
            // An empty text leaves the key at Null and so clears the lookup, without searching the
            // list.
            Variant key = Null();
            if (!Text.isEmpty() && !FLookupParams->LocateDisplayText(Text, key))
                return; // a text that names no list record changes nothing
            Value = key;
        }
        WriteKeyFields(keys, Value);
        return;
    }
    TField* field = Field();
    if (!field)
        return;
    // A variant goes in as the raw value. A text passes through the field's text conversion,
    // except for memo text, which is written as a plain string.
    if (!UseText)
        field->SetValue(Value);
    else if (grid && grid->DrawMemoText() && IsMemoFieldTypeVo(field->DataType()))
        field->SetAsString(Text);
    else
        field->SetText(Text);
    // Only texts written while the in-place editor shows are remembered. Lookup bars returned
    // above and never add here.
    if (FMRUList->Active() && FMRUList->AutoAdd() && grid && grid->InplaceEditorVisible())
        FMRUList->Add(Text);
}

void TAxisBarVo::SetCheckboxState(Qt::CheckState Value)
{
    TField* field = Field();
    if (!field || !CanModify(true))
        return;
    // The partial state stands for no value, matching how GetCheckboxState reads Null in boolean
    // and numeric fields.
    if (Value == Qt::PartiallyChecked) {
        SetValueAsVariant(Null());
        return;
    }
    const bool checked = Value == Qt::Checked;
    if (field->DataType() == ftBoolean) {
        SetValueAsVariant(Variant(checked));
        return;
    }
    if (FKeyList->Count() == 0 && IsNumericFieldTypeVo(field->DataType())) {
        SetValueAsVariant(Variant(checked ? 1 : 0));
        return;
    }
    // Same layout as in GetCheckboxState: entry 0 is checked, entry 1 unchecked. Only the first
    // value of the entry is written, so checking a bar with "Y;T" stores Y.
    const int entry = checked ? 0 : 1;
    // A list too short for the state has no value for it: Null, never "" (which a numeric
    // field would refuse and a text field would keep as a value).
    if (entry < FKeyList->Count())
        SetValueAsText(FirstKeyValue(FKeyList->Strings(entry)));
    else
        SetValueAsVariant(Null());
}

// --- Modifiability -------------------------------------------------------------------------------

void TAxisBarVo::GetEditModeCellParams(TColCellParamsVo& Params) const
{
    // The cast is needed because the event takes a non-const sender while CanModify is const.
    if (OnGetCellParams)
        OnGetCellParams(const_cast<TAxisBarVo*>(this), true, Params);
}

namespace {

//! The checks of CanModify before the field's own rules: grid, link and bar.
bool GridAndLinkAllowWrite(const TAxisBarVo& Bar, TCustomDBAxisGridVo* Grid)
{
    if (!Grid || Grid->ReadOnly() || Bar.ReadOnly())
        return false;
    TAxisGridDataLinkVo* link = Grid->DataLink();
    return link->Active() && !link->ReadOnly() && link->CanModify();
}

} // namespace

bool TAxisBarVo::CanModify(bool TryEdit) const
{
    TCustomDBAxisGridVo* grid = Grid();
    bool result = GridAndLinkAllowWrite(*this, grid);
    // A lookup bar writes its key fields and not Field(), so each key has to be modifiable, and a
    // lookup without key fields cannot be written.
    if (result && FLookupParams->LookupActive()) {
        const QList<TField*> keys = FLookupParams->KeyFields();
        result = !keys.isEmpty();
        for (TField* key : keys)
            result = result && key->CanModify();
    } else if (result) {
        TField* field = Field();
        // A blob is editable as text only if the grid draws memo text or the field has an
        // OnSetText handler to take the text.
        const bool textBlob = field && IsMemoFieldTypeVo(field->DataType()) && grid->DrawMemoText();
        result = field && field->CanModify() && (!field->IsBlob() || field->OnSetText || textBlob);
    }
    result = result && grid->IsEditingAllowed();
    if (result && OnGetCellParams) {
        // The event may make a cell read-only, never a cell writable that cannot be written.
        TColCellParamsVo params;
        // The parameters start from the bar's own answers, and the event is asked only after all
        // other checks have passed.
        params.ReadOnly = false;
        params.TextEditing = TextEditing();
        GetEditModeCellParams(params);
        result = !params.ReadOnly;
    }
    // Editing starts last, after every check has agreed, so a refusal leaves the dataset as it
    // was. The link is asked again because a call to Edit need not end in edit state.
    if (result && TryEdit) {
        grid->DataLink()->Edit();
        result = grid->DataLink()->Editing();
    }
    return result;
}

namespace {

//! CanModify for writes of a whole blob (pictures, files, clearing): the blob rule of the
//! editor does not apply to them.
bool CanWriteWholeValue(const TAxisBarVo& Bar, bool TryEdit)
{
    TField* field = Bar.Field();
    // Anything but a directly bound blob follows the ordinary rules of CanModify.
    if (!field || !field->IsBlob() || Bar.LookupParams()->LookupActive())
        return Bar.CanModify(TryEdit);
    TCustomDBAxisGridVo* grid = Bar.Grid();
    if (!GridAndLinkAllowWrite(Bar, grid) || !field->CanModify() || !grid->IsEditingAllowed())
        return false;
    if (!TryEdit)
        return true;
    grid->DataLink()->Edit();
    return grid->DataLink()->Editing();
}

} // namespace

bool TAxisBarVo::CanEditAcceptKey(QChar Key) const
{
    // With keys or a lookup the typed text is a display text, so the characters the stored field
    // accepts do not matter.
    if (FKeyList->Count() > 0 || FLookupParams->LookupActive())
        return true;
    TField* field = Field();
    // Without a field only an OnUpdateData handler can take the text, so typing is accepted
    // exactly when there is one.
    if (!field)
        return bool(OnUpdateData);
    return field->IsValidChar(Key);
}

QString TAxisBarVo::GetAcceptableEditText(const QString& InputEditText) const
{
    // Characters are judged one by one and refused ones are dropped, so a paste of "1a2" into a
    // field accepting only digits becomes "12".
    QString result;
    result.reserve(InputEditText.size());
    for (QChar ch : InputEditText)
        if (CanEditAcceptKey(ch))
            result.append(ch);
    return result;
}

void TAxisBarVo::ClearValue()
{
    // The whole-value check lets a picture be cleared although it cannot be edited as text.
    if (!CanWriteWholeValue(*this, true))
        return;
    if (FLookupParams->LookupActive()) {
        WriteKeyFields(FLookupParams->KeyFields(), Null());
        return;
    }
    if (TField* field = Field())
        field->Clear();
}

// --- Next value ----------------------------------------------------------------------------------

bool TAxisBarVo::NextValueFromList(const TStrings* List, double Step, QString& Text) const
{
    const int count = List->Count();
    if (count == 0)
        return false;
    TField* field = Field();
    // A missing field or a value outside the list gives -1; stepping forward then starts at the
    // first entry and stepping back at the last.
    const int current = field ? List->IndexOf(field->AsString()) : -1;
    // Only the sign of Step counts, and the ends wrap. With three entries, forward from 2 goes to
    // 0 and back from 0 goes to 2.
    int next;
    if (Step >= 0)
        next = current < 0 || current == count - 1 ? 0 : current + 1;
    else
        next = current <= 0 ? count - 1 : current - 1;
    Text = List->Strings(next);
    return true;
}

// Expects the dataset to be in edit state already, which SetNextFieldValue sees to.
void TAxisBarVo::WriteNextValue(double Step)
{
    TField* field = Field();
    const TAxisBarVoType type = GetBarType();
    QString text;
    switch (type) {
    case ctCheckboxes: SetCheckboxState(GetCheckboxState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); return;
    case ctKeyPickList:
    case ctKeyImageList:
        if (FKeyList->Count() == 0) {
            const int count = FImageList ? FImageList->Count() : 0;
            if (!field || count == 0)
                return;
            // Without a key list the field value is the image index. Null starts just outside the
            // range, so a step of 1 forward gives 0 and a step of 1 back gives count - 1.
            const int current = field->IsNull() ? (Step >= 0 ? -1 : count) : field->AsInteger();
            // A fractional step still moves by at least one image. Overshooting goes to the
            // opposite end, not by remainder: with 5 images, 3 plus a step of 4 gives 0.
            int next = current + (Step >= 0 ? qMax(1, int(Step)) : qMin(-1, int(Step)));
            if (next >= count)
                next = 0;
            else if (next < 0)
                next = count - 1;
            SetValueAsVariant(Variant(next));
        } else if (NextValueFromList(FKeyList, Step, text)) {
            SetValueAsText(text);
        }
        return;
    case ctPickList:
        if (NextValueFromList(FPickList, Step, text))
            SetValueAsText(text);
        return;
    case ctLookupField: {
        TDataSet* list = FLookupParams->ListDataSet();
        if (!list || !list->Active() || list->IsEmpty())
            return;
        const QString listKeys = FLookupParams->ListKeyFieldNames();
        // This moves the list dataset's own cursor. A key that is not in the list starts at the
        // first record, whatever the direction.
        if (!list->Locate(listKeys, FLookupParams->KeyValue(), {})) {
            list->First();
        } else if (Step >= 0) {
            // Eof turns true only when Next finds no further record, so the last record is still
            // offered before the list wraps; Prior and Bof work the same way backwards.
            list->Next();
            if (list->Eof())
                list->First();
        } else {
            list->Prior();
            if (list->Bof())
                list->Last();
        }
        SetValueAsVariant(list->FieldValues(listKeys));
        return;
    }
    default: break;
    }
    // Bars of the remaining kinds step by arithmetic, which needs a suitable numeric field.
    if (!field || !IsSteppableNumericFieldType(field->DataType()))
        return;
    // Null counts as -Step, so the first step gives 0. A value the field refuses (out of its
    // range) is reported through the application's handler and the value stays.
    try {
        // With a step of 5, Null becomes -5 + 5 = 0, and 10 becomes 15.
        const Variant current = field->Value();
        const Variant base = current.IsNull() ? Variant(-Step) : current;
        SetValueAsVariant(base + Variant(Step));
    } catch (const EAbort&) {
        // EAbort is the silent exception, so it goes on to the caller and is not shown as an
        // error.
        throw;
    } catch (const Exception&) {
        HandleException();
    }
}

void TAxisBarVo::SetNextFieldValue(double Step)
{
    if (!CanModify(true))
        return;
    WriteNextValue(Step);
}

// --- Clipboard -----------------------------------------------------------------------------------

void TAxisBarVo::CopyValueToClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (GetBarType() == ctGraphicData) {
        const TGraphicVo picture = GetPictureFromBlobField();
        // A graphic bar without a readable picture falls through to the text.
        if (!picture.IsEmpty()) {
            clipboard->setImage(picture.Image);
            return;
        }
    }
    clipboard->setText(EditText());
}

void TAxisBarVo::CutValueToClipboard()
{
    // The copy must come first, since ClearValue removes what it reads.
    CopyValueToClipboard();
    ClearValue();
}

void TAxisBarVo::PasteValueFromClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    TField* field = Field();
    if (GetBarType() == ctGraphicData && field) {
        const QImage image = clipboard->image();
        // The clipboard is checked first, so pasting without a picture does not put the dataset
        // into edit state.
        if (image.isNull() || !CanWriteWholeValue(*this, true))
            return;
        SetValueAsVariant(Variant(ImageAsBitmapBytes(image)));
        return;
    }
    const QString text = clipboard->text();
    if (!CanModify(true))
        return;
    SetValueAsText(text);
}

// --- Files ---------------------------------------------------------------------------------------

void TAxisBarVo::LoadFromFile(const QString& FileName)
{
    TField* field = Field();
    if (!field)
        return;
    // Read (and for pictures check) the whole file before the record is touched.
    const QByteArray bytes = ReadFileBytes(FileName);
    // Throwing here, before CanWriteWholeValue, keeps a wrong file from starting an edit.
    if (GetBarType() == ctGraphicData && GraphicFromBytesVo(bytes, true).IsEmpty())
        throw EInvalidGraphic(Format("File \"%s\" holds no picture of a known format", FileName));
    if (!CanWriteWholeValue(*this, true))
        return;
    // Memo and non-blob fields take the file as UTF-8 text, the encoding SaveToFile writes for
    // them; other blobs take the bytes unchanged.
    if (field->IsBlob() && !IsMemoFieldTypeVo(field->DataType()))
        SetValueAsVariant(Variant(bytes));
    else
        SetValueAsText(QString::fromUtf8(bytes));
}

void TAxisBarVo::SaveToFile(const QString& FileName) const
{
    TField* field = Field();
    if (!field || !DataSet() || !DataSet()->Active())
        return;
    const QByteArray bytes = field->IsBlob() && !IsMemoFieldTypeVo(field->DataType()) ? field->AsBytes()
                                                                                      : field->AsString().toUtf8();
    SaveToFileSafely(FileName, [&bytes](TStream& Stream) { Stream.WriteBytes(bytes); });
}

void TAxisBarVo::LoadFromFileDialog()
{
    const QString name = DBAxisGridVoCenter()->GetOpenFileName(Grid(), this);
    // An empty name means no file was chosen, and nothing happens.
    if (!name.isEmpty())
        LoadFromFile(name);
}

void TAxisBarVo::SaveToFileDialog() const
{
    const QString name = DBAxisGridVoCenter()->GetSaveFileName(Grid(), const_cast<TAxisBarVo*>(this));
    if (!name.isEmpty())
        SaveToFile(name);
}

} // namespace vorlane
