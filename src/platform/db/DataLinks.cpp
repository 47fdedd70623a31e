// The specialised links: TFieldDataLink (one field of the current record, for edit controls)
// and TMasterDataLink (a detail dataset following its master's key fields).
#include "platform/db/DataSource.h"

#include <QWidget>

namespace vorlane {

// ---- TFieldDataLink -------------------------------------------------------------------------

void TFieldDataLink::Notify(const TFieldDataLinkEvent& Event)
{
    if (Event)
        Event(this);
}

void TFieldDataLink::SetFieldName(const QString& Value)
{
    if (FFieldName == Value)
        return;
    FFieldName = Value;
    UpdateField();
}

void TFieldDataLink::SetField(TField* Value)
{
    if (FField == Value)
        return;
    // Stored before the calls below, because EditingChanged reaches CanModify, which asks the new
    // field. The null argument then makes RecordChanged raise OnDataChange whatever the field is.
    FField = Value;
    EditingChanged();
    RecordChanged(nullptr);
}

void TFieldDataLink::UpdateField()
{
    TField* field = nullptr;
    // An inactive link or an empty name leaves the pointer null, so SetField drops the old field.
    // This also replaces a field that was given to SetField directly.
    if (Active() && !FFieldName.isEmpty())
        field = DataSet()->FieldByName(FFieldName);
    SetField(field);
}

bool TFieldDataLink::CanModify() const
{
    // With no field attached, only ReadOnly decides.
    return !ReadOnly() && (!FField || FField->CanModify());
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    // The flag is kept by SetEditing, so this reports the state after the request, not that a
    // request was made.
    return FEditing;
}

void TFieldDataLink::SetEditing(bool Value)
{
    if (FEditing == Value)
        return;
    FEditing = Value;
    // Cleared before the event, so handlers see no pending change whether editing starts or ends.
    FModified = false;
    Notify(OnEditingChange);
}

void TFieldDataLink::Reset()
{
    RecordChanged(nullptr);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    Notify(OnActiveChange);
}

void TFieldDataLink::EditingChanged()
{
    SetEditing(TDataLink::Editing() && CanModify());
}

void TFieldDataLink::FocusControl(TField** FieldRef)
{
    // Clearing the caller's pointer before setFocus marks the request as taken: code run by the
    // focus change, or another link given the same pointer, finds null.
    if (*FieldRef && *FieldRef == FField.data() && FControl && FControl->isEnabled() && FControl->isVisible()) {
        *FieldRef = nullptr;
        FControl->setFocus();
    }
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* Field)
{
    if (!Field || Field == FField.data()) {
        Notify(OnDataChange);
        // Cleared after the event, so a modified mark set while the handler refills the control
        // does not survive.
        FModified = false;
    }
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FField)
        Notify(OnUpdateData);
    // Reached only if the handler returns; when it throws, the change stays pending.
    FModified = false;
}

// ---- TMasterDataLink ------------------------------------------------------------------------

TMasterDataLink::TMasterDataLink(TDataSet* DataSet) : FDataSet(DataSet) { }

void TMasterDataLink::SetFieldNames(const QString& Value)
{
    if (FFieldNames == Value)
        return;
    FFieldNames = Value;
    ActiveChanged();
}

void TMasterDataLink::ActiveChanged()
{
    FFields.clear();
    if (Active()) {
        try {
            FFields = DataSet()->GetFieldList(FFieldNames);
        } catch (...) {
            FFields.clear();
            throw;
        }
    }
    // FDataSet is the detail and DataSet() the master. A closed detail gets no event; an open one
    // is disabled when the master is inactive or no fields are resolved.
    if (FDataSet->Active()) {
        if (Active() && !FFields.isEmpty()) {
            if (OnMasterChange)
                OnMasterChange(this);
        } else if (OnMasterDisable) {
            OnMasterDisable(this);
        }
    }
}

void TMasterDataLink::CheckBrowseMode()
{
    if (FDataSet->Active())
        FDataSet->CheckBrowseMode();
}

void TMasterDataLink::LayoutChanged()
{
    ActiveChanged();
}

void TMasterDataLink::RecordChanged(TField* Field)
{
    // A null Field stands for the whole record. With master fields A and B, a change to C is
    // ignored.
    if (DataSource()->State() != dsSetKey && FDataSet->Active() && !FFields.isEmpty()
        && (!Field || FFields.contains(Field)) && OnMasterChange)
        OnMasterChange(this);
}

} // namespace vorlane
