/*
 * TCustomDBAxisGridVo: the editor seam and the commit. The core asks its editing questions
 * (text, length limit, accepted keys, modifiability, whether to show) and the selected bar
 * answers them; an edited text is kept in FEditText and written by UpdateData, which knows
 * how each bar kind writes. The data-aware editor replaces CreateInplaceEdit and keeps using
 * FEditText and FEditKeyValue.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"

#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"

namespace vorlane {

bool TCustomDBAxisGridVo::IsEditingAllowed() const
{
    if (!FDataLink->Active())
        return false;
    TDataSet* ds = DataSet();
    const bool inserting = ds->State() == dsInsert;
    if (!FAllowedOperations.Contains(alopUpdateVo) && !inserting)
        return false;
    return !ds->IsEmpty() || FAllowedOperations.Contains(alopInsertVo) || FAllowedOperations.Contains(alopAppendVo);
}

bool TCustomDBAxisGridVo::InplaceEditorVisible() const
{
    return InplaceEditor() && InplaceEditor()->Visible();
}

// --- The core's questions ------------------------------------------------------------------------

QString TCustomDBAxisGridVo::GetEditText(int, int)
{
    TAxisBarVo* bar = SelectedAxisBar();
    FEditText = bar ? bar->EditText() : QString();
    FEditKeyValue = bar && bar->GetBarType() == ctLookupField ? bar->EditValue() : Null();
    return FEditText;
}

void TCustomDBAxisGridVo::SetEditText(int, int, const QString& Value)
{
    if (Value == FEditText)
        return;
    TAxisBarVo* bar = SelectedAxisBar();
    if (!bar)
        return;
    if (!FDataLink->Editing() && !bar->CanModify(true)) {
        // The record cannot take the change: the editor shows the value it has.
        if (InplaceEditorVisible())
            InplaceEditor()->SetText(FEditText);
        return;
    }
    FEditText = Value;
    FEditKeyValue = Null(); // a typed text no longer names the chosen key
    FDataLink->SetModified(true);
}

QString TCustomDBAxisGridVo::GetEditMask(int, int)
{
    // Field masks are in the dataset layer's syntax; the plain editor has no engine for it.
    return QString();
}

int TCustomDBAxisGridVo::GetEditLimit()
{
    TAxisBarVo* bar = SelectedAxisBar();
    TField* field = bar ? bar->Field() : nullptr;
    if (!field || bar->KeyList()->Count() > 0 || bar->GetBarType() == ctLookupField)
        return 0;
    const TFieldType type = field->DataType();
    return type == ftString || type == ftWideString ? field->Size() : 0;
}

bool TCustomDBAxisGridVo::CanEditAcceptKey(QChar Key)
{
    TAxisBarVo* bar = SelectedAxisBar();
    return bar && bar->CanEditAcceptKey(Key);
}

bool TCustomDBAxisGridVo::CanEditModify()
{
    TAxisBarVo* bar = SelectedAxisBar();
    if (!bar)
        return false;
    // The core also asks while it loads a hidden editor, to set its read-only state: only a key
    // typed into the shown editor may put the dataset into edit state.
    return bar->CanModify(InplaceEditorVisible());
}

bool TCustomDBAxisGridVo::CanShowInplaceEditor()
{
    if (FLayoutLock > 0 || !FDataLink->Active() || !TCustomGridVo::CanShowInplaceEditor())
        return false;
    TAxisBarVo* bar = SelectedAxisBar();
    if (!bar)
        return false;
    TColCellParamsVo params;
    params.TextEditing = bar->TextEditing();
    if (bar->OnGetCellParams)
        bar->OnGetCellParams(bar, false, params);
    return params.TextEditing;
}

TInplaceEdit* TCustomDBAxisGridVo::CreateInplaceEdit()
{
    return TCustomGridVo::CreateInplaceEdit();
}

// --- Commit --------------------------------------------------------------------------------------

void TCustomDBAxisGridVo::UpdateData()
{
    if (!FDataLink->Modified())
        return;
    TAxisBarVo* bar = SelectedAxisBar();
    FDataLink->SetModified(false);
    if (bar)
        WriteEditTextOfBar(bar);
}

void TCustomDBAxisGridVo::WriteEditTextOfBar(TAxisBarVo* Bar)
{
    const QString text = FEditText;
    TAxisBarLookupDataVo* lookup = Bar->LookupParams();
    switch (Bar->GetBarType()) {
    case ctLookupField: {
        Variant key = FEditKeyValue;
        if (key.IsNullOrEmpty() && !text.isEmpty() && !lookup->LocateDisplayText(text, key) && Bar->OnNotInList) {
            bool recheck = false;
            Bar->OnNotInList(Bar, text, recheck);
            if (recheck)
                lookup->LocateDisplayText(text, key);
        }
        const QList<TField*> keys = lookup->KeyFields();
        bool writable = !keys.isEmpty();
        for (TField* f : keys)
            writable = writable && f->CanModify();
        if (!writable || (!text.isEmpty() && key.IsNullOrEmpty()))
            return; // a text that names no list record leaves the keys as they were
        FDataLink->Edit();
        Bar->SetValueAsVariant(key.IsEmpty() ? Null() : key);
        FEditKeyValue = key;
        return;
    }
    case ctPickList:
        if (Bar->OnNotInList && Bar->LocatePickList(text) < 0) {
            bool recheck = false;
            Bar->OnNotInList(Bar, text, recheck);
        }
        Bar->SetValueAsText(text);
        return;
    case ctKeyPickList: {
        // The key of the chosen pick text; a text that is no pick entry keeps the value.
        const int index = Bar->LocatePickList(text);
        if (text.isEmpty())
            Bar->SetValueAsVariant(Null());
        else if (index >= 0 && index < Bar->KeyList()->Count())
            Bar->SetValueAsText(Bar->KeyList()->Strings(index).section(QLatin1Char(';'), 0, 0));
        return;
    }
    default: Bar->SetValueAsText(text); return;
    }
}

void TCustomDBAxisGridVo::CancelEditing()
{
    FDataLink->SetModified(false);
    if (InplaceEditorVisible())
        InplaceEditor()->Reset();
}

} // namespace vorlane
