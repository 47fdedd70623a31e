/*
 * TAxisBarVo: construction, binding to a field, the assigned-value cascade and copying.
 * A cascaded property reads its own value when its flag is set; otherwise it computes the
 * default from the grid's bar defaults, the field or the grid at the moment it is read, so a
 * change of the grid or the field shows at once without copying anything into the bars.
 */
#include "dbaxisgrid/AxisBarsVo.h"

#include "dbaxisgrid/DBAxisGridsVo.h"
#include "drivers/DynVarsVo.h"
#include "editors/ImageListVo.h"
#include "editors/MRUListVo.h"
#include "platform/core/StringList.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

TAxisBarVo::TAxisBarVo(TCollection* Collection)
    : TCollectionItem(Collection),
      FDropDownBox(new TColumnDropDownBoxVo(this)),
      FDynProps(new TDynVarsVo(this)),
      FKeyList(new TStringList(this)),
      FLookupParams(new TAxisBarLookupDataVo(this)),
      FPickList(new TStringList(this)),
      FTitle(new TAxisBarTitleVo(this))
{
    // The lists and sub-objects made above have this bar as parent, so Qt deletes them with it.
    // The change hooks go on last, after every part exists, because each hook ends in BarChanged
    // and the main button's hook also reads FEditButton.
    DBAxisGridEnumNamesRegistered();
    FEditButton = new TAxisBarMainEditButtonVo(this);
    FEditButtons = new TAxisBarEditButtonsVo(this);
    FCellButtons = new TCellButtonsVo(this);
    FMRUList = new TMRUListVo(this);
    FDropDownSpecRow = new TSpecRowVo();
    // TSpecRowVo is created without an owner, so the parent has to be set here for the row to be
    // deleted with the bar.
    FDropDownSpecRow->setParent(this);
    FDropDownSpecRow->OnChanged = [this](TSpecRowVo*) { BarChanged(false); };
    // The main button gets its own handler because a change of its visibility also has to be
    // recorded as set by hand; the other buttons just report a change.
    FEditButton->OnChanged = [this](TEditButtonVo*) { EditButtonChanged(); };
    FEditButtons->OnChanged = [this](TEditButtonsVo*) { BarChanged(true); };
    FCellButtons->OnChanged = [this](TEditButtonsVo*) { BarChanged(true); };
    static_cast<TStringList*>(FKeyList)->OnChange = [this](QObject*) { ListChanged(); };
    static_cast<TStringList*>(FPickList)->OnChange = [this](QObject*) { ListChanged(); };
}

TAxisBarVo::~TAxisBarVo()
{
    // The filter is taken off the list again before the bar goes, while the list pointer is still
    // held.
    if (FFilteredList)
        DefaultDropDownBoxApplyTextFilter(FFilteredList, QString(), QString());
    // The lists call back into this bar while Qt deletes its children.
    static_cast<TStringList*>(FKeyList)->OnChange = nullptr;
    static_cast<TStringList*>(FPickList)->OnChange = nullptr;
    FEditButton->OnChanged = nullptr;
    FEditButtons->OnChanged = nullptr;
    FCellButtons->OnChanged = nullptr;
    FDropDownSpecRow->OnChanged = nullptr;
}

// --- Identity and binding ------------------------------------------------------------------------

TGridAxisBarsVo* TAxisBarVo::Bars() const
{
    // The cast gives null when the bar has no collection or sits in one of another type. Grid()
    // and DataSet() pass that null on, so callers must expect null from all three.
    return qobject_cast<TGridAxisBarsVo*>(Collection());
}

TCustomDBAxisGridVo* TAxisBarVo::Grid() const
{
    TGridAxisBarsVo* bars = Bars();
    return bars ? bars->Grid() : nullptr;
}

TDataSet* TAxisBarVo::DataSet() const
{
    TCustomDBAxisGridVo* grid = Grid();
    return grid ? grid->DataSet() : nullptr;
}

QString TAxisBarVo::DisplayName() const
{
    return FFieldName.isEmpty() ? TCollectionItem::DisplayName() : FFieldName;
}

TField* TAxisBarVo::FindFieldByName() const
{
    // A closed dataset is searched only if it has persistent fields. With DefaultFields() false
    // and 3 fields, the lookup runs even while closed; with DefaultFields() true, it gives null
    // until the dataset is active.
    TDataSet* ds = DataSet();
    if (!ds || FFieldName.isEmpty())
        return nullptr;
    const bool persistentFields = !ds->DefaultFields() && ds->FieldCount() > 0;
    if (!ds->Active() && !persistentFields)
        return nullptr;
    return ds->FindField(FFieldName);
}

TField* TAxisBarVo::Field() const
{
    // The field is bound lazily on first use and then cached. A failed lookup is not cached, so
    // each later call searches again until the dataset can supply the field.
    if (TField* field = FField.data())
        return field;
    TField* field = FindFieldByName();
    if (field) {
        // The cache is filled before the lookup state is refreshed, so a Field() call made during
        // the refresh returns at once instead of searching and refreshing again. The bar also
        // takes over the field's own spelling of the name. No change is reported, since getters
        // run through here.
        FField = field;
        auto* self = const_cast<TAxisBarVo*>(this);
        self->FFieldName = field->FieldName();
        FLookupParams->RefreshLookupState();
    }
    return field;
}

void TAxisBarVo::SetField(TField* Value)
{
    // Setting the same field is a no-op, but null with a name still present goes on: the cached
    // pointer may be null merely because the name has not been resolved yet.
    if (FField.data() == Value && (Value || FFieldName.isEmpty()))
        return;
    FField = Value;
    if (Value)
        FFieldName = Value->FieldName();
    FLookupParams->RefreshLookupState();
    // A bar that is not stored loses its assigned values whenever its field changes, and its name
    // too when the field is null. A stored bar keeps both, so after SetField(nullptr) the next
    // Field() call may bind again by name.
    if (!FStored) {
        if (!Value)
            FFieldName.clear();
        RestoreDefaults();
    }
    BarChanged(true);
}

void TAxisBarVo::BindField()
{
    // Unlike Field(), this searches even when a field is cached and overwrites the cache with the
    // result, null included. The name survives a failed search, so the bar can bind later. No
    // change is reported from here.
    TField* field = FindFieldByName();
    FField = field;
    if (field)
        FFieldName = field->FieldName();
    FLookupParams->RefreshLookupState();
}

void TAxisBarVo::SetFieldName(const QString& Value)
{
    if (FFieldName == Value)
        return;
    FFieldName = Value;
    // Dropping the cached field is what makes the new name count: Field() returns a cached field
    // without looking at the name. The next call searches under the new name.
    FField = nullptr;
    FLookupParams->RefreshLookupState();
    BarChanged(true);
}

// --- Changes -------------------------------------------------------------------------------------

void TAxisBarVo::BarChanged(bool AllItems)
{
    Changed(AllItems);
}

void TAxisBarVo::Unassign(TAxisBarVoValue Value)
{
    // Taking away a flag that is not set does nothing and reports nothing. Otherwise the old value
    // stays in its member but is no longer read, because the getter goes by the flag.
    if (!FAssignedValues.Contains(Value))
        return;
    FAssignedValues.Exclude(Value);
    BarChanged(Value == cvWidth || Value == cvFont || Value == cvTitleFont || Value == cvTitleCaption);
}

template <typename T>
void TAxisBarVo::AssignValue(TAxisBarVoValue Flag, T& Field, const T& Value, bool AllItems)
{
    // Equality alone is not enough to return early; the flag must be set too. Say FWordWrap holds
    // false, unassigned, and the field's type makes the default true: SetWordWrap(false) finds
    // equal values but must still set the flag, or WordWrap() would go on returning true.
    if (FAssignedValues.Contains(Flag) && Field == Value)
        return;
    Field = Value;
    FAssignedValues.Include(Flag);
    BarChanged(AllItems);
}

template <typename T>
void TAxisBarVo::SetPlain(T& Field, const T& Value, bool AllItems)
{
    // Plain properties have no flag and no default to fall back on, so an equal value means
    // nothing has changed.
    if (Field == Value)
        return;
    Field = Value;
    BarChanged(AllItems);
}

void TAxisBarVo::ListChanged()
{
    // Shared by the key list and the pick list, which report their own edits through it. That is
    // why their setters do not call BarChanged themselves.
    BarChanged(false);
}

void TAxisBarVo::RestoreDefaults()
{
    // Clearing the flags is enough to bring back the cascaded defaults; the old values stay in
    // their members unread. Button visibility and LimitTextToListValues keep their state in
    // separate booleans and must be reset one by one.
    FAssignedValues.Clear();
    FEditButtonVisibleStored = false;
    FLimitTextToListValuesStored = false;
    BarChanged(true);
}

// --- Cascade -------------------------------------------------------------------------------------

namespace {

const TAxisBarDefValuesVo* DefValuesOf(const TAxisBarVo* Bar)
{
    // Null without a grid, in which case the property uses the fallback given in its default
    // expression.
    TCustomDBAxisGridVo* grid = Bar->Grid();
    return grid ? grid->AxisBarDefValues() : nullptr;
}

} // namespace

// Getter, setter and stored-check of one cascaded property: its own value when assigned, else
// Default (an expression over the bar's context). Streams keep it only when it differs.
#define VORLANE_BAR_CASCADE(Type, ArgType, Name, Flag, Field, AllItems, Default)                                       \
    Type TAxisBarVo::Name() const                                                                                      \
    {                                                                                                                  \
        return FAssignedValues.Contains(Flag) ? Field : Type(Default);                                                 \
    }                                                                                                                  \
    void TAxisBarVo::Set##Name(ArgType Value)                                                                          \
    {                                                                                                                  \
        AssignValue<Type>(Flag, Field, Value, AllItems);                                                               \
    }                                                                                                                  \
    bool TAxisBarVo::Is##Name##Stored() const                                                                          \
    {                                                                                                                  \
        return FAssignedValues.Contains(Flag) && !(Field == Type(Default));                                            \
    }

// A default taken from the grid's bar defaults (False / top without a grid).
#define VORLANE_BAR_DEFVALUE(Getter, Fallback) (DefValuesOf(this) ? DefValuesOf(this)->Getter() : (Fallback))

// Defaults are worked out on each read, and those that use Field() may bind the field as a side
// effect. The stored check compares with the default of the moment: if the field is right-aligned
// and taRightJustify is assigned, IsAlignmentStored() is false, yet the flag stays set. Should the
// field later turn to left, Alignment() still gives right and the check becomes true.
VORLANE_BAR_CASCADE(TAlignment, TAlignment, Alignment, cvAlignment, FAlignment, false,
                    Field() ? Field()->Alignment() : taLeftJustify)
VORLANE_BAR_CASCADE(bool, bool, AlwaysShowEditButton, cvAlwaysShowEditButton, FAlwaysShowEditButton, true,
                    VORLANE_BAR_DEFVALUE(AlwaysShowEditButton, false))
VORLANE_BAR_CASCADE(bool, bool, AutoDropDown, cvAutoDropDown, FAutoDropDown, false,
                    VORLANE_BAR_DEFVALUE(AutoDropDown, false))
VORLANE_BAR_CASCADE(TBiDiModeVo, TBiDiModeVo, BiDiMode, cvBiDiMode, FBiDiMode, false,
                    Grid() && Grid()->layoutDirection() == Qt::RightToLeft ? bdRightToLeft : bdLeftToRight)
VORLANE_BAR_CASCADE(bool, bool, Checkboxes, cvCheckboxes, FCheckboxes, true,
                    Field() && Field()->DataType() == ftBoolean)
VORLANE_BAR_CASCADE(TColor, TColor, Color, cvColor, FColor, false, Grid() ? Grid()->Color() : clWindow)
VORLANE_BAR_CASCADE(bool, bool, DblClickNextVal, cvDblClickNextVal, FDblClickNextVal, false,
                    VORLANE_BAR_DEFVALUE(DblClickNextVal, false))
VORLANE_BAR_CASCADE(bool, bool, DropDownShowTitles, cvDropDownShowTitles, FDropDownShowTitles, false,
                    VORLANE_BAR_DEFVALUE(DropDownShowTitles, false))
VORLANE_BAR_CASCADE(bool, bool, DropDownSizing, cvDropDownSizing, FDropDownSizing, false,
                    VORLANE_BAR_DEFVALUE(DropDownSizing, false))
VORLANE_BAR_CASCADE(bool, bool, EndEllipsis, cvEndEllipsis, FEndEllipsis, false,
                    VORLANE_BAR_DEFVALUE(EndEllipsis, false))
VORLANE_BAR_CASCADE(QFont, const QFont&, Font, cvFont, FFont, true, Grid() ? Grid()->font() : FFont)
VORLANE_BAR_CASCADE(bool, bool, HighlightRequired, cvHighlightRequired, FHighlightRequired, false,
                    VORLANE_BAR_DEFVALUE(HighlightRequired, false))
VORLANE_BAR_CASCADE(TImeModeVo, TImeModeVo, ImeMode, cvImeMode, FImeMode, false,
                    Grid() ? Grid()->ImeMode() : imDontCare)
VORLANE_BAR_CASCADE(QString, const QString&, ImeName, cvImeName, FImeName, false,
                    Grid() ? Grid()->ImeName() : QString())
VORLANE_BAR_CASCADE(TTextLayout, TTextLayout, Layout, cvLayout, FLayout, false, VORLANE_BAR_DEFVALUE(Layout, tlTop))
VORLANE_BAR_CASCADE(QString, const QString&, LookupDisplayFields, cvLookupDisplayFields, FLookupDisplayFields, false,
                    Field() && Field()->FieldKind() == fkLookup ? Field()->LookupResultField()
                                                                : FLookupParams->LookupDisplayFieldName())
VORLANE_BAR_CASCADE(bool, bool, ReadOnly, cvReadOnly, FReadOnly, false,
                    (Grid() && Grid()->ReadOnly()) || FieldReadOnly())
VORLANE_BAR_CASCADE(bool, bool, TextEditing, cvTextEditing, FTextEditing, false,
                    GetBarType() != ctKeyImageList && GetBarType() != ctCheckboxes && GetBarType() != ctGraphicData)
VORLANE_BAR_CASCADE(bool, bool, ToolTips, cvToolTips, FToolTips, false, VORLANE_BAR_DEFVALUE(ToolTips, false))
VORLANE_BAR_CASCADE(bool, bool, WordWrap, cvWordWrap, FWordWrap, true,
                    Field() && IsWordWrapFieldType(Field()->DataType()))

#undef VORLANE_BAR_DEFVALUE
#undef VORLANE_BAR_CASCADE

bool TAxisBarVo::FieldReadOnly() const
{
    // A bar without a field counts as writable here. The result feeds just the default of
    // ReadOnly: once ReadOnly is assigned, even as false, the getter returns that value whatever
    // the field or the grid says.
    TField* field = Field();
    return field && field->ReadOnly();
}

// --- Plain properties ----------------------------------------------------------------------------

void TAxisBarVo::SetCellDataIsLink(bool Value)
{
    SetPlain(FCellDataIsLink, Value, false);
}

void TAxisBarVo::SetDisplayFormat(const QString& Value)
{
    SetPlain(FDisplayFormat, Value);
}

TImageListVo* TAxisBarVo::ImageList() const
{
    return FImageList.data();
}

void TAxisBarVo::SetImageList(TImageListVo* Value)
{
    // The list is referenced, not copied, so two bars may share one image list.
    if (FImageList.data() == Value)
        return;
    FImageList = Value;
    BarChanged(true);
}

void TAxisBarVo::SetKeyList(TStrings* Value)
{
    // The contents go into the bar's own list and the pointer is not adopted. FKeyList thus stays
    // the object that carries the OnChange hook, and that hook reports the change. Passing the
    // bar's own list is skipped.
    if (Value != FKeyList)
        FKeyList->Assign(Value);
}

void TAxisBarVo::SetPickList(TStrings* Value)
{
    // Same rule as for the key list: fill the own list, keep its hook, skip self-assignment.
    if (Value != FPickList)
        FPickList->Assign(Value);
}

bool TAxisBarVo::LimitTextToListValues() const
{
    // An explicit choice wins over the bar type. Setting false on a key pick list bar sticks,
    // although its default would be true.
    if (FLimitTextToListValuesStored)
        return FLimitTextToListValues;
    // Lists of keys only ever hold their own values.
    const TAxisBarVoType type = GetBarType();
    return type == ctKeyPickList || type == ctLookupField;
}

void TAxisBarVo::SetLimitTextToListValues(bool Value)
{
    FLimitTextToListValues = Value;
    // Set even if the value equals the current default, so that a later change of the bar type no
    // longer affects the answer. RestoreDefaults() takes it back.
    FLimitTextToListValuesStored = true;
}

void TAxisBarVo::SetNotInKeyListIndex(int Value)
{
    SetPlain(FNotInKeyListIndex, Value, false);
}

void TAxisBarVo::SetShowImageAndText(bool Value)
{
    SetPlain(FShowImageAndText, Value, false);
}

void TAxisBarVo::SetVisible(bool Value)
{
    SetPlain(FVisible, Value, true);
}

bool TAxisBarVo::CurLineWordWrap() const
{
    TCustomDBAxisGridVo* grid = Grid();
    // Both the bar and the grid must allow wrapping. Without a grid the bar's own setting decides
    // alone.
    return WordWrap() && (!grid || grid->AllowWordWrap());
}

// --- Copying -------------------------------------------------------------------------------------

void TAxisBarVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TAxisBarVo*>(Source);
    // A null source or one of another class ends up here and is left to the base class; nothing of
    // this bar has been touched yet.
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    TGridAxisBarsVo* bars = Bars();
    // The sub-object and list copies below can fire this bar's change hooks one after another. The
    // update block brackets them together with the final report, and the matching EndUpdate must
    // be reached on every path, so add no early return in between.
    if (bars)
        bars->BeginUpdate();
    // Flags and raw members are copied, not getter results. A property unassigned in the source
    // stays unassigned here and follows this bar's own grid and field: a source that merely shows
    // its grid's color does not pin that color on the copy.
    FAssignedValues = src->FAssignedValues;
    FAlignment = src->FAlignment;
    FAlwaysShowEditButton = src->FAlwaysShowEditButton;
    FAutoDropDown = src->FAutoDropDown;
    FBiDiMode = src->FBiDiMode;
    FCaseInsensitiveTextSearch = src->FCaseInsensitiveTextSearch;
    FCellDataIsLink = src->FCellDataIsLink;
    FCheckboxes = src->FCheckboxes;
    FColor = src->FColor;
    FDblClickNextVal = src->FDblClickNextVal;
    FDisplayFormat = src->FDisplayFormat;
    FDropDownBox->Assign(src->FDropDownBox);
    FDropDownRows = src->FDropDownRows;
    FDropDownShowTitles = src->FDropDownShowTitles;
    FDropDownSpecRow->Assign(src->FDropDownSpecRow);
    FDropDownSizing = src->FDropDownSizing;
    FDropDownWidth = src->FDropDownWidth;
    FDynProps->Assign(src->FDynProps);
    FEditMask = src->FEditMask;
    // If the copy changes the button's visibility, its hook runs EditButtonChanged(), which would
    // mark the visibility as set by hand.
    FEditButton->Assign(src->FEditButton);
    FEditButtons->Assign(src->FEditButtons);
    FCellButtons->Assign(src->FCellButtons);
    // Must come after the button's Assign, to overwrite whatever the hook did to the flag.
    // Example: the seen value is false and the source button is visible by default; the hook sets
    // the flag to true, and this line puts back the source's false. The seen value is then brought
    // level with the button, so the next unrelated change is not taken for an explicit one.
    FEditButtonVisibleStored = src->FEditButtonVisibleStored;
    FEditButtonVisibleSeen = FEditButton->Visible();
    FMRUList->Assign(src->FMRUList);
    FEndEllipsis = src->FEndEllipsis;
    FFieldName = src->FFieldName;
    // The source's field may belong to another dataset. Clearing the cache makes Field() look up
    // the copied name in this bar's own dataset.
    FField = nullptr;
    FFont = src->FFont;
    FHighlightRequired = src->FHighlightRequired;
    // Image list and popup menu are shared with the source by pointer, unlike the parts above that
    // are copied through Assign.
    FImageList = src->FImageList.data();
    FIncrement = src->FIncrement;
    FImeMode = src->FImeMode;
    FImeName = src->FImeName;
    FKeyList->Assign(src->FKeyList);
    FLayout = src->FLayout;
    FLimitTextToListValues = src->FLimitTextToListValues;
    FLimitTextToListValuesStored = src->FLimitTextToListValuesStored;
    FLookupParams->Assign(src->FLookupParams);
    FLookupDisplayFields = src->FLookupDisplayFields;
    FName = src->FName;
    FNotInKeyListIndex = src->FNotInKeyListIndex;
    FPickList->Assign(src->FPickList);
    FPopupMenu = src->FPopupMenu.data();
    FReadOnly = src->FReadOnly;
    FShowImageAndText = src->FShowImageAndText;
    // Comes along with the rest, so SetField() on the copy keeps or resets name and assigned
    // values just as it would on the source.
    FStored = src->FStored;
    FTag = src->FTag;
    FTextEditing = src->FTextEditing;
    FTitle->Assign(src->FTitle);
    FToolTips = src->FToolTips;
    FVisible = src->FVisible;
    FWordWrap = src->FWordWrap;
    // Event handlers are copied as well, so both bars call the same ones from now on.
    OnUpdateData = src->OnUpdateData;
    OnGetCellParams = src->OnGetCellParams;
    OnNotInList = src->OnNotInList;
    OnEditButtonClick = src->OnEditButtonClick;
    OnEditButtonDown = src->OnEditButtonDown;
    OnCellDataLinkClick = src->OnCellDataLinkClick;
    OnOpenDropDownForm = src->OnOpenDropDownForm;
    OnCloseDropDownForm = src->OnCloseDropDownForm;
    BarChanged(true);
    if (bars)
        bars->EndUpdate();
}

} // namespace vorlane
