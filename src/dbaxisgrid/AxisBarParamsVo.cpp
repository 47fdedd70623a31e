/*
 * The grid-wide bar defaults, bar titles, the border, the line parameters. Setters compare
 * first, so writing a value that is already there changes nothing (and repaints nothing).
 */
#include "dbaxisgrid/AxisBarParamsVo.h"

#include "dbaxisgrid/AxisBarsVo.h"
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "platform/core/PropertyInfo.h"
#include "platform/db/Fields.h"

namespace vorlane {

namespace {
// The lambda runs once, during static initialisation. What counts is the registration it performs;
// the constant only gives that call a place to happen.
const bool BevelNamesRegistered = [] {
    // Asking by type first keeps an enum that is already known from being registered a second
    // time. The four names follow the enumerator order, values 0 to 3, so a new edge needs its
    // name added at the matching place.
    if (!FindEnumTypeInfo(QMetaType::fromType<TBevelEdgeVo>()))
        RegisterEnumType<TBevelEdgeVo>(QStringLiteral("TBevelEdgeVo"),
                                       {"beLeftVo", "beTopVo", "beRightVo", "beBottomVo"});
    return DBAxisGridEnumNamesRegistered();
}();
} // namespace

// --- TAxisBarCaptionDefValuesVo -------------------------------------------------------------------

TAxisBarCaptionDefValuesVo::TAxisBarCaptionDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent), FGrid(AGrid)
{
    (void)BevelNamesRegistered;
}

// The common path of the setters that have no assigned flag. Color and Alignment cannot use it,
// because there even an equal value may still have to raise a flag.
template <typename T>
void TAxisBarCaptionDefValuesVo::Set(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

TAlignment TAxisBarCaptionDefValuesVo::Alignment() const
{
    // The flag decides, not the field: ResetAlignment leaves FAlignment as it was. After a centred
    // alignment is set and then reset, FAlignment is still centred, yet the result is
    // taLeftJustify.
    return IsAlignmentStored() ? FAlignment : taLeftJustify;
}

void TAxisBarCaptionDefValuesVo::SetAlignment(TAlignment Value)
{
    // Equality alone is not enough to leave early. Writing taLeftJustify to a fresh object matches
    // FAlignment, but the flag is still missing and has to be raised for the value to count as
    // chosen.
    if (IsAlignmentStored() && FAlignment == Value)
        return;
    FAlignment = Value;
    FAssignedValues.Include(cvdpTitleAlignmentVo);
    Changed();
}

void TAxisBarCaptionDefValuesVo::ResetAlignment()
{
    FAssignedValues.Exclude(cvdpTitleAlignmentVo);
    // Resets notify without comparing, so resetting a value that was not assigned still lays out
    // the grid again.
    Changed();
}

TColor TAxisBarCaptionDefValuesVo::Color() const
{
    if (IsColorStored())
        return FColor;
    // Read from the grid on each call instead of being copied, so a later change of the fixed
    // colour shows through for as long as no colour is assigned.
    return FGrid ? FGrid->FixedColor() : clBtnFace;
}

void TAxisBarCaptionDefValuesVo::SetColor(TColor Value)
{
    if (IsColorStored() && FColor == Value)
        return;
    FColor = Value;
    FAssignedValues.Include(cvdpTitleColorVo);
    Changed();
}

void TAxisBarCaptionDefValuesVo::ResetColor()
{
    FAssignedValues.Exclude(cvdpTitleColorVo);
    Changed();
}

void TAxisBarCaptionDefValuesVo::SetEndEllipsis(bool Value)
{
    Set(FEndEllipsis, Value);
}
void TAxisBarCaptionDefValuesVo::SetOrientation(TTextOrientationVo Value)
{
    Set(FOrientation, Value);
}
void TAxisBarCaptionDefValuesVo::SetShowImageAndText(bool Value)
{
    Set(FShowImageAndText, Value);
}
void TAxisBarCaptionDefValuesVo::SetTitleButton(bool Value)
{
    Set(FTitleButton, Value);
}
void TAxisBarCaptionDefValuesVo::SetToolTips(bool Value)
{
    Set(FToolTips, Value);
}

void TAxisBarCaptionDefValuesVo::Assign(const TPersistent* Source)
{
    // The cast gives nullptr for a null source as well as for one of another class; both are
    // handed to the base class.
    auto* src = qobject_cast<const TAxisBarCaptionDefValuesVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // The flags are copied along with the values. A colour that is unassigned in the source
    // therefore stays unassigned here and follows this object's own grid, not the source's.
    FAssignedValues = src->FAssignedValues;
    FAlignment = src->FAlignment;
    FColor = src->FColor;
    FEndEllipsis = src->FEndEllipsis;
    FOrientation = src->FOrientation;
    FShowImageAndText = src->FShowImageAndText;
    FTitleButton = src->FTitleButton;
    FToolTips = src->FToolTips;
    // The fields were written directly, past the setters, so the grid is told once for the whole
    // copy.
    Changed();
}

void TAxisBarCaptionDefValuesVo::Changed()
{
    if (FGrid)
        FGrid->LayoutChanged();
}

// --- TAxisBarDefValuesVo ----------------------------------------------------------------------------

TAxisBarDefValuesVo::TAxisBarDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent), FGrid(AGrid), FTitle(new TAxisBarCaptionDefValuesVo(AGrid, this))
{
}

TAxisBarDefValuesVo::~TAxisBarDefValuesVo() = default;

// No bar default has an assigned flag: each has a usable value from construction on, so comparing
// the value is enough to know whether anything changed.
template <typename T>
void TAxisBarDefValuesVo::Set(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TAxisBarDefValuesVo::SetAlwaysShowEditButton(bool Value)
{
    Set(FAlwaysShowEditButton, Value);
}
void TAxisBarDefValuesVo::SetAutoDropDown(bool Value)
{
    Set(FAutoDropDown, Value);
}
void TAxisBarDefValuesVo::SetDblClickNextVal(bool Value)
{
    Set(FDblClickNextVal, Value);
}
void TAxisBarDefValuesVo::SetDropDownShowTitles(bool Value)
{
    Set(FDropDownShowTitles, Value);
}
void TAxisBarDefValuesVo::SetDropDownSizing(bool Value)
{
    Set(FDropDownSizing, Value);
}
void TAxisBarDefValuesVo::SetEditButtonDrawBackTime(TEditButtonDrawBackTimeVo Value)
{
    Set(FEditButtonDrawBackTime, Value);
}
void TAxisBarDefValuesVo::SetEndEllipsis(bool Value)
{
    Set(FEndEllipsis, Value);
}
void TAxisBarDefValuesVo::SetHighlightRequired(bool Value)
{
    Set(FHighlightRequired, Value);
}
void TAxisBarDefValuesVo::SetLayout(TTextLayout Value)
{
    Set(FLayout, Value);
}
void TAxisBarDefValuesVo::SetToolTips(bool Value)
{
    Set(FToolTips, Value);
}

void TAxisBarDefValuesVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TAxisBarDefValuesVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FAlwaysShowEditButton = src->FAlwaysShowEditButton;
    FAutoDropDown = src->FAutoDropDown;
    FDblClickNextVal = src->FDblClickNextVal;
    FDropDownShowTitles = src->FDropDownShowTitles;
    FDropDownSizing = src->FDropDownSizing;
    FEditButtonDrawBackTime = src->FEditButtonDrawBackTime;
    FEndEllipsis = src->FEndEllipsis;
    FHighlightRequired = src->FHighlightRequired;
    FLayout = src->FLayout;
    FToolTips = src->FToolTips;
    // Copies into the existing child instead of taking over the pointer, since each object owns
    // its own title defaults. The nested Assign reports its own change, so the grid hears of this
    // copy twice.
    FTitle->Assign(src->FTitle);
    Changed();
}

void TAxisBarDefValuesVo::Changed()
{
    if (FGrid)
        FGrid->LayoutChanged();
}

// --- TAxisBarTitleVo ------------------------------------------------------------------------------

TAxisBarTitleVo::TAxisBarTitleVo(TAxisBarVo* ABar) : TPersistent(ABar), FBar(ABar) { }

TCustomDBAxisGridVo* TAxisBarTitleVo::Grid() const
{
    return FBar ? FBar->Grid() : nullptr;
}

// Walks from the bar to its grid, to the grid's defaults, to their title part, and stops with
// nullptr at the first gap. Every caller has to bring its own fallback for that case.
TAxisBarCaptionDefValuesVo* TAxisBarTitleVo::DefValues() const
{
    TCustomDBAxisGridVo* grid = Grid();
    return grid && grid->AxisBarDefValues() ? grid->AxisBarDefValues()->Title() : nullptr;
}

// The flag is read from the bar, so this needs one: unlike Grid(), it does not accept a null FBar.
bool TAxisBarTitleVo::IsAssigned(TAxisBarVoValue Value) const
{
    return FBar->IsAssigned(Value);
}

void TAxisBarTitleVo::Changed()
{
    FBar->BarChanged(false);
}

template <typename T>
void TAxisBarTitleVo::Set(TAxisBarVoValue Flag, T& Field, const T& Value)
{
    // The flag has to be part of the test. On a new title FTitleButton is already false; if the
    // grid default is true, SetTitleButton(false) must still raise the flag, or the title would go
    // on reading true.
    if (IsAssigned(Flag) && Field == Value)
        return;
    Field = Value;
    // Value and flag are both in place before Changed runs, so code that reads the title in
    // response gets the new result.
    FBar->FAssignedValues.Include(Flag);
    Changed();
}

void TAxisBarTitleVo::Reset(TAxisBarVoValue Flag)
{
    // Only the flag goes; the value stays behind in its field and is ignored until it is set
    // again. Changed is not called here, unlike in Set, so any notification is left to the bar.
    FBar->Unassign(Flag);
}

TAlignment TAxisBarTitleVo::Alignment() const
{
    if (IsAssigned(cvTitleAlignment))
        return FAlignment;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    // Two fallbacks in a row: the grid-wide default, which itself may be unassigned and then gives
    // left, and plain left when there is no grid to ask.
    return def ? def->Alignment() : taLeftJustify;
}

void TAxisBarTitleVo::SetAlignment(TAlignment Value)
{
    Set(cvTitleAlignment, FAlignment, Value);
}
void TAxisBarTitleVo::ResetAlignment()
{
    Reset(cvTitleAlignment);
}

bool TAxisBarTitleVo::IsAlignmentStored() const
{
    if (!IsAssigned(cvTitleAlignment))
        return false;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    // An assigned value that equals the inherited one does not count as stored. With a left
    // default, an assigned left gives false and an assigned centred gives true. The fallback here
    // must stay the same as in Alignment().
    return FAlignment != (def ? def->Alignment() : taLeftJustify);
}

QString TAxisBarTitleVo::Caption() const
{
    if (IsAssigned(cvTitleCaption))
        return FCaption;
    // Computed on each call, so an unassigned caption follows a renamed or replaced field.
    // FieldName serves while the bar has no field object, for instance before one is bound.
    if (TField* field = FBar->Field())
        return field->DisplayName();
    return FBar->FieldName();
}

void TAxisBarTitleVo::SetCaption(const QString& Value)
{
    Set(cvTitleCaption, FCaption, Value);
}
void TAxisBarTitleVo::ResetCaption()
{
    Reset(cvTitleCaption);
}

bool TAxisBarTitleVo::IsCaptionStored() const
{
    if (!IsAssigned(cvTitleCaption))
        return false;
    TField* field = FBar->Field();
    // Compares with what Caption() would return unassigned. For a field displayed as Price, an
    // assigned Price gives false and an assigned Cost gives true.
    return FCaption != (field ? field->DisplayName() : FBar->FieldName());
}

TColor TAxisBarTitleVo::Color() const
{
    if (IsAssigned(cvTitleColor))
        return FColor;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    // With neither the title nor the defaults assigned, def->Color() ends at the grid's fixed
    // colour, so the chain has three steps before clBtnFace is needed.
    return def ? def->Color() : clBtnFace;
}

void TAxisBarTitleVo::SetColor(TColor Value)
{
    Set(cvTitleColor, FColor, Value);
}
void TAxisBarTitleVo::ResetColor()
{
    Reset(cvTitleColor);
}

bool TAxisBarTitleVo::IsColorStored() const
{
    if (!IsAssigned(cvTitleColor))
        return false;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return FColor != (def ? def->Color() : clBtnFace);
}

bool TAxisBarTitleVo::EndEllipsis() const
{
    if (IsAssigned(cvTitleEndEllipsis))
        return FEndEllipsis;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    // A missing default object counts as false, the same value the defaults start with.
    return def && def->EndEllipsis();
}

void TAxisBarTitleVo::SetEndEllipsis(bool Value)
{
    Set(cvTitleEndEllipsis, FEndEllipsis, Value);
}
void TAxisBarTitleVo::ResetEndEllipsis()
{
    Reset(cvTitleEndEllipsis);
}

bool TAxisBarTitleVo::IsEndEllipsisStored() const
{
    if (!IsAssigned(cvTitleEndEllipsis))
        return false;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    // The brackets matter: the own value is compared with the whole inherited result, including
    // false for a missing default object.
    return FEndEllipsis != (def && def->EndEllipsis());
}

QFont TAxisBarTitleVo::Font() const
{
    if (IsAssigned(cvTitleFont))
        return FFont;
    TCustomDBAxisGridVo* grid = Grid();
    // The font skips the grid-wide bar defaults, which have none, and comes from the grid itself.
    // Without a grid FFont is returned even though it is not assigned.
    return grid ? grid->TitleFont() : FFont;
}

void TAxisBarTitleVo::SetFont(const QFont& Value)
{
    Set(cvTitleFont, FFont, Value);
}
void TAxisBarTitleVo::ResetFont()
{
    Reset(cvTitleFont);
}

bool TAxisBarTitleVo::IsFontStored() const
{
    if (!IsAssigned(cvTitleFont))
        return false;
    TCustomDBAxisGridVo* grid = Grid();
    // Without a grid there is nothing to inherit from, so an assigned font always counts as
    // stored.
    return !grid || FFont != grid->TitleFont();
}

void TAxisBarTitleVo::SetHint(const QString& Value)
{
    // A hint has no flag and no inherited value, so it bypasses Set and an equal text really means
    // no change. ImageIndex works the same way.
    if (FHint == Value)
        return;
    FHint = Value;
    Changed();
}

void TAxisBarTitleVo::SetImageIndex(int Value)
{
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    Changed();
}

TTextOrientationVo TAxisBarTitleVo::Orientation() const
{
    if (IsAssigned(cvTitleOrientation))
        return FOrientation;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return def ? def->Orientation() : tohHorizontal;
}

void TAxisBarTitleVo::SetOrientation(TTextOrientationVo Value)
{
    Set(cvTitleOrientation, FOrientation, Value);
}
void TAxisBarTitleVo::ResetOrientation()
{
    Reset(cvTitleOrientation);
}

bool TAxisBarTitleVo::IsOrientationStored() const
{
    if (!IsAssigned(cvTitleOrientation))
        return false;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return FOrientation != (def ? def->Orientation() : tohHorizontal);
}

bool TAxisBarTitleVo::TitleButton() const
{
    if (IsAssigned(cvTitleButton))
        return FTitleButton;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return def && def->TitleButton();
}

void TAxisBarTitleVo::SetTitleButton(bool Value)
{
    Set(cvTitleButton, FTitleButton, Value);
}
void TAxisBarTitleVo::ResetTitleButton()
{
    Reset(cvTitleButton);
}

bool TAxisBarTitleVo::IsTitleButtonStored() const
{
    if (!IsAssigned(cvTitleButton))
        return false;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return FTitleButton != (def && def->TitleButton());
}

bool TAxisBarTitleVo::ToolTips() const
{
    if (IsAssigned(cvTitleToolTips))
        return FToolTips;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return def && def->ToolTips();
}

void TAxisBarTitleVo::SetToolTips(bool Value)
{
    Set(cvTitleToolTips, FToolTips, Value);
}
void TAxisBarTitleVo::ResetToolTips()
{
    Reset(cvTitleToolTips);
}

bool TAxisBarTitleVo::IsToolTipsStored() const
{
    if (!IsAssigned(cvTitleToolTips))
        return false;
    TAxisBarCaptionDefValuesVo* def = DefValues();
    return FToolTips != (def && def->ToolTips());
}

void TAxisBarTitleVo::RestoreDefaults()
{
    // Clears the flags directly in the bar so that one Changed covers all eight, instead of going
    // through Reset for each. Hint, ImageIndex and PopupMenu have no flag and keep their values.
    for (TAxisBarVoValue v : {cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont, cvTitleButton,
                              cvTitleEndEllipsis, cvTitleToolTips, cvTitleOrientation})
        FBar->FAssignedValues.Exclude(v);
    Changed();
}

void TAxisBarTitleVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TAxisBarTitleVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // The flags travel with the bar; only the values are copied here.
    FAlignment = src->FAlignment;
    FCaption = src->FCaption;
    FColor = src->FColor;
    FEndEllipsis = src->FEndEllipsis;
    FFont = src->FFont;
    FHint = src->FHint;
    FImageIndex = src->FImageIndex;
    FOrientation = src->FOrientation;
    // Only the reference is copied; afterwards both titles point to the same menu.
    FPopupMenu = src->FPopupMenu;
    FTitleButton = src->FTitleButton;
    FToolTips = src->FToolTips;
    Changed();
}

// --- TControlBorderVo -----------------------------------------------------------------------------

TControlBorderVo::TControlBorderVo(QWidget* AControl, QObject* Parent) : TPersistent(Parent), FControl(AControl) { }

template <typename T>
void TControlBorderVo::Set(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TControlBorderVo::Changed()
{
    // Schedules a repaint only. Qt normally merges several update() calls into one paint event, so
    // a run of setters stays cheap.
    if (FControl)
        FControl->update();
}

void TControlBorderVo::SetColor(TColor Value)
{
    Set(FColor, Value);
}

void TControlBorderVo::SetCtl3D(bool Value)
{
    Set(FCtl3D, Value);
}

void TControlBorderVo::SetEdgeBorders(TBevelEdgesVo Value)
{
    Set(FEdgeBorders, Value);
}

bool TControlBorderVo::ExtendedDraw() const
{
    // Without a stored choice the colour decides: clDefault gives false, any other colour gives
    // true. Once a choice is stored, the colour no longer matters.
    return FExtendedDrawStored ? FExtendedDraw : FColor != clDefault;
}

void TControlBorderVo::SetExtendedDraw(bool Value)
{
    FExtendedDrawStored = true;
    if (FExtendedDraw == Value)
        return;
    FExtendedDraw = Value;
    Changed();
}

void TControlBorderVo::SetExtendedDrawStored(bool Value)
{
    if (FExtendedDrawStored == Value)
        return;
    FExtendedDrawStored = Value;
    Changed();
}

TGridBorderStyleVo TControlBorderVo::Style() const
{
    // On a grid the grid's own style is the one that counts, so a style changed there directly is
    // seen here too. FStyle answers for other widgets and for a null control, where the cast gives
    // nullptr.
    if (auto* grid = qobject_cast<TCustomGridVo*>(FControl))
        return grid->BorderStyle();
    return FStyle;
}

void TControlBorderVo::SetStyle(TGridBorderStyleVo Value)
{
    if (auto* grid = qobject_cast<TCustomGridVo*>(FControl))
        grid->SetBorderStyle(Value);
    // FStyle is kept in step even on a grid, although Style() does not read it there.
    Set(FStyle, Value);
}

void TControlBorderVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TControlBorderVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = src->FColor;
    FCtl3D = src->FCtl3D;
    FEdgeBorders = src->FEdgeBorders;
    FExtendedDraw = src->FExtendedDraw;
    FExtendedDrawStored = src->FExtendedDrawStored;
    // Reads through Style() and writes through SetStyle(), because on a grid the real value lies
    // in the grid and not in FStyle. Copying the field alone would leave the target grid's border
    // unchanged.
    SetStyle(src->Style());
    Changed();
}

// --- TDBAxisGridLineParamsVo ----------------------------------------------------------------------

TDBAxisGridLineParamsVo::TDBAxisGridLineParamsVo(TCustomDBAxisGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent), FGrid(AGrid)
{
}

TGridLineColorsVo* TDBAxisGridLineParamsVo::Colors() const
{
    return FGrid ? FGrid->GridLineColors() : nullptr;
}

template <typename T>
void TDBAxisGridLineParamsVo::Set(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Changed();
}

void TDBAxisGridLineParamsVo::Changed()
{
    // Repaints without a new layout, unlike the bar and title defaults, which call LayoutChanged.
    if (FGrid)
        FGrid->update();
}

void TDBAxisGridLineParamsVo::SetColorScheme(TGridLinesColorSchemeVo Value)
{
    Set(FColorScheme, Value);
}

TColor TDBAxisGridLineParamsVo::ActualDataBoundaryColor() const
{
    // clDefault is the marker for no own colour, so it is never returned from this branch. The
    // last fallback, clGray, is reached only without line colours to ask.
    if (FDataBoundaryColor != clDefault)
        return FDataBoundaryColor;
    TGridLineColorsVo* colors = Colors();
    return colors ? colors->DarkColor() : clGray;
}

void TDBAxisGridLineParamsVo::SetDataBoundaryColor(TColor Value)
{
    Set(FDataBoundaryColor, Value);
}

bool TDBAxisGridLineParamsVo::DataHorzLines() const
{
    // The own value counts once it is stored, or when no grid can supply a default. Otherwise the
    // grid is asked each time, so its default is never cached here.
    if (FDataHorzLinesStored || !FGrid)
        return FDataHorzLines;
    return FGrid->DefaultDataHorzLines();
}

void TDBAxisGridLineParamsVo::SetDataHorzLines(bool Value)
{
    // The effective value has to be read before the fields change. If the grid default is true and
    // nothing is stored, writing true needs no repaint, but it still pins the value against later
    // changes of the default.
    const bool old = DataHorzLines();
    FDataHorzLines = Value;
    FDataHorzLinesStored = true;
    if (old != Value)
        Changed();
}

void TDBAxisGridLineParamsVo::SetDataHorzLinesStored(bool Value)
{
    // Freezes what is visible now before the flag goes up. With FDataHorzLines false and a grid
    // default of true, raising the flag alone would make the lines disappear.
    if (Value)
        FDataHorzLines = DataHorzLines();
    FDataHorzLinesStored = Value;
    Changed();
}

bool TDBAxisGridLineParamsVo::DataVertLines() const
{
    // The vertical lines have their own flag and their own grid default, so one direction can be
    // pinned while the other still follows the grid.
    if (FDataVertLinesStored || !FGrid)
        return FDataVertLines;
    return FGrid->DefaultDataVertLines();
}

void TDBAxisGridLineParamsVo::SetDataVertLines(bool Value)
{
    const bool old = DataVertLines();
    FDataVertLines = Value;
    FDataVertLinesStored = true;
    if (old != Value)
        Changed();
}

void TDBAxisGridLineParamsVo::SetDataVertLinesStored(bool Value)
{
    // Must run before the flag is set: afterwards DataVertLines() would just return the field
    // itself.
    if (Value)
        FDataVertLines = DataVertLines();
    FDataVertLinesStored = Value;
    Changed();
}

void TDBAxisGridLineParamsVo::SetGridBoundaries(bool Value)
{
    Set(FGridBoundaries, Value);
}

void TDBAxisGridLineParamsVo::SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value)
{
    Set(FVertEmptySpaceStyle, Value);
}

void TDBAxisGridLineParamsVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TDBAxisGridLineParamsVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FColorScheme = src->FColorScheme;
    FDataBoundaryColor = src->FDataBoundaryColor;
    FDataHorzLines = src->FDataHorzLines;
    // The flag travels with its value. A switch that is not stored in the source stays that way
    // here and takes the default of this object's grid.
    FDataHorzLinesStored = src->FDataHorzLinesStored;
    FDataVertLines = src->FDataVertLines;
    FDataVertLinesStored = src->FDataVertLinesStored;
    FGridBoundaries = src->FGridBoundaries;
    FVertEmptySpaceStyle = src->FVertEmptySpaceStyle;
    Changed();
}

} // namespace vorlane
