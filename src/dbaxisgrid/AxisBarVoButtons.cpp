/*
 * TAxisBarVo: its buttons. ButtonStyle is a view of the main button; while the button's
 * visibility is not set, the button mirrors the bar's default visibility (kept in step when it
 * is read, without reporting a change), so a later explicit change is recognised as setting it.
 */
#include "dbaxisgrid/AxisBarsVo.h"

#include "dbaxisgrid/DBAxisGridsVo.h"
#include "editors/MRUListVo.h"
#include "platform/db/DataSet.h"

namespace vorlane {

namespace {

// Several button styles fold into cbsEllipsis, so the mapping cannot be reversed in full: a button
// with another one-click style reads as cbsEllipsis.
TCellButtonStyleVo CellStyleOf(TEditButtonStyleVo Style)
{
    switch (Style) {
    case ebsDropDownVo: return cbsDropDown;
    case ebsUpDownVo: return cbsUpDown;
    case ebsAltDropDownVo: return cbsAltDropDown;
    case ebsAltUpDownVo: return cbsAltUpDown;
    default: return cbsEllipsis; // ellipsis and the other one-click styles
    }
}

// Auto and none say nothing about the look of the button, so they return Current and the style
// survives hiding.
TEditButtonStyleVo EditStyleOf(TCellButtonStyleVo Style, TEditButtonStyleVo Current)
{
    switch (Style) {
    case cbsDropDown: return ebsDropDownVo;
    case cbsEllipsis: return ebsEllipsisVo;
    case cbsUpDown: return ebsUpDownVo;
    case cbsAltDropDown: return ebsAltDropDownVo;
    case cbsAltUpDown: return ebsAltUpDownVo;
    default: return Current;
    }
}

bool IsDateFieldType(TFieldType Type)
{
    // Pure time fields are not included, so they get no button by default on account of their
    // type.
    return Type == ftDate || Type == ftDateTime || Type == ftTimeStamp;
}

} // namespace

void TAxisBarVo::EditButtonChanged()
{
    // Set while the bar itself alters the button; such changes must neither count as explicit nor
    // be reported from here.
    if (FSyncingEditButton)
        return;
    // Only a visibility that differs from the last one seen counts as set by hand. A new style or
    // width with the same visibility is reported but leaves the default in force.
    if (FEditButton->Visible() != FEditButtonVisibleSeen)
        FEditButtonVisibleStored = true;
    FEditButtonVisibleSeen = FEditButton->Visible();
    BarChanged(true);
}

bool TAxisBarVo::DefaultEditButtonVisible() const
{
    const TAxisBarVoType type = GetBarType();
    // Lookup and data list bars show the button even when read-only. Pick lists and date fields
    // need a writable bar, and a drop-down form brings the button in any remaining case: a
    // read-only date bar has none unless it has such a form.
    if (type == ctLookupField || type == ctDataList)
        return true;
    if ((type == ctPickList || type == ctKeyPickList) && !ReadOnly())
        return true;
    TField* field = Field();
    if (field && IsDateFieldType(field->DataType()) && !ReadOnly())
        return true;
    return FEditButton->DropDownFormParams() && FEditButton->DropDownFormParams()->HasDropDownForm();
}

bool TAxisBarVo::EditButtonVisible() const
{
    if (FEditButtonVisibleStored)
        return FEditButton->Visible();
    const bool visible = DefaultEditButtonVisible();
    if (FEditButton->Visible() != visible) {
        // The button is brought in line with the default under the guard. Without it,
        // EditButtonChanged() would take this for an explicit setting and freeze the visibility at
        // today's default.
        FSyncingEditButton = true;
        FEditButton->SetVisible(visible);
        FSyncingEditButton = false;
    }
    FEditButtonVisibleSeen = visible;
    return visible;
}

TCellButtonStyleVo TAxisBarVo::ButtonStyle() const
{
    if (!FEditButtonVisibleStored)
        return cbsAuto;
    if (!FEditButton->Visible())
        return cbsNone;
    return CellStyleOf(FEditButton->Style());
}

void TAxisBarVo::SetButtonStyle(TCellButtonStyleVo Value)
{
    // The guard holds back the reports of the visibility and style setters, so one BarChanged at
    // the end covers both.
    FSyncingEditButton = true;
    if (Value == cbsAuto) {
        // The button keeps its present visibility until EditButtonVisible() next applies the
        // default.
        FEditButtonVisibleStored = false;
    } else {
        FEditButtonVisibleStored = true;
        FEditButton->SetVisible(Value != cbsNone);
        FEditButton->SetStyle(EditStyleOf(Value, FEditButton->Style()));
    }
    FSyncingEditButton = false;
    // EditButtonChanged() returned early under the guard, so the seen value must be caught up here
    // or the next change of style would look like one of visibility.
    FEditButtonVisibleSeen = FEditButton->Visible();
    BarChanged(true);
}

int TAxisBarVo::EditButtonWidth() const
{
    // Goes through EditButtonVisible() rather than the button, so a default that has changed is
    // applied before measuring.
    if (!EditButtonVisible())
        return 0;
    TCustomDBAxisGridVo* grid = Grid();
    return EditButtonWidthVo(FEditButton->Width(), grid && grid->Flat());
}

int TAxisBarVo::EditButtonsWidth() const
{
    TCustomDBAxisGridVo* grid = Grid();
    const bool flat = grid && grid->Flat();
    // Starts with 0 if the main button is hidden. Widths of 0 for it and 17 for each of two
    // visible extra buttons give 34; hidden ones add nothing.
    int width = EditButtonWidth();
    for (int i = 0; i < FEditButtons->Count(); ++i)
        if (FEditButtons->Items(i)->Visible())
            width += EditButtonWidthVo(FEditButtons->Items(i)->Width(), flat);
    return width;
}

int TAxisBarVo::GetCellEditorLeftMargin() const
{
    TCustomDBAxisGridVo* grid = Grid();
    // Covers the in-cell buttons on this side, which EditButtonsWidth() does not count.
    return FCellButtons->SideWidth(ebhpLeftVo, grid && grid->Flat());
}

int TAxisBarVo::GetCellEditorRightMargin() const
{
    TCustomDBAxisGridVo* grid = Grid();
    return FCellButtons->SideWidth(ebhpRightVo, grid && grid->Flat());
}

QWidget* TAxisBarVo::DropDownFormCallerControl()
{
    return Grid();
}

void TAxisBarVo::SetDropDownFormValue(const Variant& Value)
{
    // A value chosen in the form is dropped without notice when the bar cannot be modified.
    if (CanModify(true))
        SetValueAsVariant(Value);
}

} // namespace vorlane
