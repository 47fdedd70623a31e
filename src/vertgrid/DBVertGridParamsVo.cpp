/*
 * The vertical grid's parameter objects; see DBVertGridParamsVo.h.
 */
#include "vertgrid/DBVertGridParamsVo.h"

#include "editors/ImageListVo.h"
#include "vertgrid/DBVertGridsVo.h"

namespace vorlane {

namespace {

// Layout asks the grid to lay out again, for changes that can alter sizes; false is for changes
// that leave the geometry alone, such as colours. A null Grid is accepted, so a parameter object
// without a grid just keeps its values.
void TellGrid(TCustomDBVertGridVo* Grid, bool Layout)
{
    if (Grid)
        Grid->ParamsChanged(Layout);
}

// The cast is made at each call because a qobject_cast tried while the grid's base constructor
// runs would still give null. A grid of another kind also gives null, and the change then goes
// unreported. The cast result selects the other overload, so this does not recurse.
void TellGrid(TCustomDBAxisGridVo* Grid, bool Layout)
{
    TellGrid(qobject_cast<TCustomDBVertGridVo*>(Grid), Layout);
}

} // namespace

// --- Row defaults ---------------------------------------------------------------------------------

TRowLabelDefValuesVo::TRowLabelDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent), FGrid(AGrid)
{
}

void TRowLabelDefValuesVo::SetFitHeightToData(bool Value)
{
    if (FFitHeightToData == Value)
        return;
    FFitHeightToData = Value;
    TellGrid(FGrid, true);
}

void TRowLabelDefValuesVo::SetWordWrap(bool Value)
{
    if (FWordWrap == Value)
        return;
    FWordWrap = Value;
    TellGrid(FGrid, true);
}

// Copies the fields directly instead of calling the setters, so the grid lays out once rather than
// once per value. A source of another type, or null, is left to TPersistent.
void TRowLabelDefValuesVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TRowLabelDefValuesVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FFitHeightToData = src->FFitHeightToData;
    FWordWrap = src->FWordWrap;
    TellGrid(FGrid, true);
}

// The label defaults get this object as QObject parent and are deleted with it. Their constructor
// only stores the grid pointer, so a half-built grid is not called through it.
TFieldRowDefValuesVo::TFieldRowDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent)
    : TAxisBarDefValuesVo(AGrid, Parent), FRowLabel(new TRowLabelDefValuesVo(AGrid, this))
{
}

void TFieldRowDefValuesVo::SetFitRowHeightToData(bool Value)
{
    if (FFitRowHeightToData == Value)
        return;
    FFitRowHeightToData = Value;
    TellGrid(Grid(), true);
}

// The base part is copied first and for any source; the row settings follow only when the source
// has them.
void TFieldRowDefValuesVo::Assign(const TPersistent* Source)
{
    TAxisBarDefValuesVo::Assign(Source);
    if (auto* src = qobject_cast<const TFieldRowDefValuesVo*>(Source)) {
        FFitRowHeightToData = src->FFitRowHeightToData;
        // Copies values into the existing label object, so pointers handed out by RowLabel() stay
        // valid. Its Assign also tells the grid, which covers the row flag as well, so that flag
        // must be set before this call.
        FRowLabel->Assign(src->FRowLabel);
    }
}

// --- Label column ---------------------------------------------------------------------------------

TDBVertGridLabelColParamVo::TDBVertGridLabelColParamVo(TCustomDBVertGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent), FGrid(AGrid)
{
}

// For label settings that need no new layout; setters that can change row heights call TellGrid
// with true instead.
void TDBVertGridLabelColParamVo::Changed()
{
    TellGrid(FGrid, false);
}

void TDBVertGridLabelColParamVo::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    Changed();
}

// Resolved at each read, so a column left at clDefault follows later changes of the grid's fixed
// colour. Without a grid it falls back to clBtnFace.
TColor TDBVertGridLabelColParamVo::ActualColor() const
{
    if (FColor != clDefault)
        return FColor;
    return FGrid ? FGrid->FixedColor() : clBtnFace;
}

void TDBVertGridLabelColParamVo::SetFillStyle(TDBVertGridFillStyleVo Value)
{
    if (FFillStyle == Value)
        return;
    FFillStyle = Value;
    Changed();
}

QFont TDBVertGridLabelColParamVo::Font() const
{
    return FFont.Get(FGrid ? FGrid->font() : QFont());
}

void TDBVertGridLabelColParamVo::SetFont(const QFont& Value)
{
    FFont.Set(Value);
    TellGrid(FGrid, true);
}

// The grid lays out only when SetParent answers true.
void TDBVertGridLabelColParamVo::SetParentFont(bool Value)
{
    if (FFont.SetParent(Value, FGrid ? FGrid->font() : QFont()))
        TellGrid(FGrid, true);
}

void TDBVertGridLabelColParamVo::SetHorzLineColor(TColor Value)
{
    if (FHorzLineColor == Value)
        return;
    FHorzLineColor = Value;
    Changed();
}

void TDBVertGridLabelColParamVo::SetVertLineColor(TColor Value)
{
    if (FVertLineColor == Value)
        return;
    FVertLineColor = Value;
    Changed();
}

// A stored value wins over the grid's option. With dgvhRowLines on and nothing stored this answers
// true; after SetHorzLines(false) it answers false, whatever the option says. Without a grid the
// lines default to on.
bool TDBVertGridLabelColParamVo::HorzLines() const
{
    if (FHorzLinesStored)
        return FHorzLines;
    return !FGrid || FGrid->Options().Contains(dgvhRowLines);
}

// There is no early return for an equal value, since storing it is itself a change: FHorzLines
// starts true, yet with dgvhRowLines off the getter answers false until SetHorzLines(true) marks
// the value as stored. After that only Assign can make the column follow the grid's option again.
void TDBVertGridLabelColParamVo::SetHorzLines(bool Value)
{
    FHorzLines = Value;
    FHorzLinesStored = true;
    TellGrid(FGrid, true);
}

bool TDBVertGridLabelColParamVo::VertLines() const
{
    if (FVertLinesStored)
        return FVertLines;
    return !FGrid || FGrid->Options().Contains(dgvhColLines);
}

// Marks the value as stored like SetHorzLines, but asks for no new layout.
void TDBVertGridLabelColParamVo::SetVertLines(bool Value)
{
    FVertLines = Value;
    FVertLinesStored = true;
    Changed();
}

// FImages is a QPointer, so this answers nullptr once the image list has been destroyed.
TImageListVo* TDBVertGridLabelColParamVo::Images() const
{
    return FImages.data();
}

void TDBVertGridLabelColParamVo::SetImages(TImageListVo* Value)
{
    if (FImages == Value)
        return;
    FImages = Value;
    Changed();
}

void TDBVertGridLabelColParamVo::SetSecondColor(TColor Value)
{
    if (FSecondColor == Value)
        return;
    FSecondColor = Value;
    Changed();
}

// Copies raw fields, not the getters' resolved results: a clDefault colour or a line switch that
// is not stored stays so, and resolves against this object's own grid. The image list is shared,
// not cloned.
void TDBVertGridLabelColParamVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TDBVertGridLabelColParamVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = src->FColor;
    FFillStyle = src->FFillStyle;
    FFont = src->FFont;
    FHorzLineColor = src->FHorzLineColor;
    FVertLineColor = src->FVertLineColor;
    FHorzLines = src->FHorzLines;
    FHorzLinesStored = src->FHorzLinesStored;
    FVertLines = src->FVertLines;
    FVertLinesStored = src->FVertLinesStored;
    FImages = src->FImages;
    FSecondColor = src->FSecondColor;
    TellGrid(FGrid, true);
}

// --- Data column ----------------------------------------------------------------------------------

TDBVertGridDataColParamsVo::TDBVertGridDataColParamsVo(TCustomDBVertGridVo* AGrid, QObject* Parent)
    : TPersistent(Parent), FGrid(AGrid)
{
}

// Shared by the size setters, whose changes all need a new layout. They clamp before calling, so
// the comparison sees the final value: SetRowHeight(-5) while the height is 0 compares 0 with 0
// and leaves the grid alone.
template <typename T>
void TDBVertGridDataColParamsVo::Set(T& Field, const T& Value)
{
    if (Field == Value)
        return;
    Field = Value;
    TellGrid(FGrid, true);
}

// Does not go through Set, which would force a layout for a mere change of colour.
void TDBVertGridDataColParamsVo::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    TellGrid(FGrid, false);
}

void TDBVertGridDataColParamsVo::SetColWidth(int Value)
{
    Set(FColWidth, std::max(0, Value));
}

QFont TDBVertGridDataColParamsVo::Font() const
{
    return FFont.Get(FGrid ? FGrid->font() : QFont());
}

void TDBVertGridDataColParamsVo::SetFont(const QFont& Value)
{
    FFont.Set(Value);
    TellGrid(FGrid, true);
}

void TDBVertGridDataColParamsVo::SetParentFont(bool Value)
{
    if (FFont.SetParent(Value, FGrid ? FGrid->font() : QFont()))
        TellGrid(FGrid, true);
}

void TDBVertGridDataColParamsVo::SetMaxRowHeight(int Value)
{
    Set(FMaxRowHeight, std::max(0, Value));
}
void TDBVertGridDataColParamsVo::SetMaxRowLines(int Value)
{
    Set(FMaxRowLines, std::max(0, Value));
}
void TDBVertGridDataColParamsVo::SetPersistentAlignment(TPersistentAlignmentVo Value)
{
    if (FPersistentAlignment == Value)
        return;
    FPersistentAlignment = Value;
    TellGrid(FGrid, false);
}
void TDBVertGridDataColParamsVo::SetRowHeight(int Value)
{
    Set(FRowHeight, std::max(0, Value));
}
void TDBVertGridDataColParamsVo::SetRowLines(int Value)
{
    Set(FRowLines, std::max(0, Value));
}

// The sizes need no clamping here, because the source's own setters already kept them at 0 or
// above.
void TDBVertGridDataColParamsVo::Assign(const TPersistent* Source)
{
    auto* src = qobject_cast<const TDBVertGridDataColParamsVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = src->FColor;
    FColWidth = src->FColWidth;
    FFont = src->FFont;
    FMaxRowHeight = src->FMaxRowHeight;
    FMaxRowLines = src->FMaxRowLines;
    FPersistentAlignment = src->FPersistentAlignment;
    FRowHeight = src->FRowHeight;
    FRowLines = src->FRowLines;
    TellGrid(FGrid, true);
}

// --- Lines ----------------------------------------------------------------------------------------

TDBVertGridLineParamsVo::TDBVertGridLineParamsVo(TCustomDBAxisGridVo* AGrid, QObject* Parent)
    : TDBAxisGridLineParamsVo(AGrid, Parent)
{
}

} // namespace vorlane
