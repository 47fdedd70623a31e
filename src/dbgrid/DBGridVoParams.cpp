/*
 * The small parameter objects of the data grid: titles, indicator, indicator title, pop-up
 * menus, tree view and the empty-data information. Each setter tells its grid, which re-lays
 * out (what changes sizes) or repaints (what changes only the look).
 */
#include "dbgrid/DBGridVo.h"

#include <QPainter>

namespace vorlane {

namespace {

template <typename T>
bool Store(T& Field, const T& Value)
{
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

// =================================================================================================
// TDBGridTitleParamsVo
// =================================================================================================

TDBGridTitleParamsVo::TDBGridTitleParamsVo(TCustomDBGridVo* AGrid) : TPersistent(AGrid), FGrid(AGrid) { }

QObject* TDBGridTitleParamsVo::GetOwner() const
{
    return FGrid;
}

void TDBGridTitleParamsVo::Changed()
{
    FGrid->LayoutChanged();
}

void TDBGridTitleParamsVo::SetBorderInFillStyle(bool Value)
{
    if (Store(FBorderInFillStyle, Value))
        Changed();
}

TColor TDBGridTitleParamsVo::Color() const
{
    return FColorStored ? FColor : FGrid->FixedColor();
}

void TDBGridTitleParamsVo::SetColor(TColor Value)
{
    FColorStored = true;
    if (Store(FColor, Value))
        FGrid->update();
}

void TDBGridTitleParamsVo::ResetColor()
{
    FColorStored = false;
    FGrid->update();
}

void TDBGridTitleParamsVo::SetFillStyle(TGridCellFillStyleVo Value)
{
    if (Store(FFillStyle, Value))
        Changed();
}

QFont TDBGridTitleParamsVo::Font() const
{
    return FParentFont ? FGrid->font() : FFont;
}

void TDBGridTitleParamsVo::SetFont(const QFont& Value)
{
    FFont = Value;
    FParentFont = false;
    Changed();
}

void TDBGridTitleParamsVo::SetParentFont(bool Value)
{
    if (Store(FParentFont, Value))
        Changed();
}

void TDBGridTitleParamsVo::SetHorzLineColor(TColor Value)
{
    if (Store(FHorzLineColor, Value))
        FGrid->update();
}

void TDBGridTitleParamsVo::SetVertLineColor(TColor Value)
{
    if (Store(FVertLineColor, Value))
        FGrid->update();
}

bool TDBGridTitleParamsVo::HorzLines() const
{
    return FHorzLinesStored ? FHorzLines : FGrid->Options().Contains(dgRowLines);
}

void TDBGridTitleParamsVo::SetHorzLines(bool Value)
{
    FHorzLinesStored = true;
    FHorzLines = Value;
    Changed();
}

void TDBGridTitleParamsVo::ResetHorzLines()
{
    FHorzLinesStored = false;
    Changed();
}

bool TDBGridTitleParamsVo::VertLines() const
{
    return FVertLinesStored ? FVertLines : FGrid->Options().Contains(dgColLines);
}

void TDBGridTitleParamsVo::SetVertLines(bool Value)
{
    FVertLinesStored = true;
    FVertLines = Value;
    Changed();
}

void TDBGridTitleParamsVo::ResetVertLines()
{
    FVertLinesStored = false;
    Changed();
}

void TDBGridTitleParamsVo::SetMultiTitle(bool Value)
{
    if (Store(FMultiTitle, Value))
        Changed();
}

void TDBGridTitleParamsVo::SetRowHeight(int Value)
{
    if (Store(FRowHeight, std::max(0, Value)))
        Changed();
}

void TDBGridTitleParamsVo::SetRowLines(int Value)
{
    if (Store(FRowLines, std::max(0, Value)))
        Changed();
}

TColor TDBGridTitleParamsVo::SecondColor() const
{
    return FSecondColorStored ? FSecondColor : FGrid->FixedColor();
}

void TDBGridTitleParamsVo::SetSecondColor(TColor Value)
{
    FSecondColorStored = true;
    if (Store(FSecondColor, Value))
        FGrid->update();
}

void TDBGridTitleParamsVo::ResetSecondColor()
{
    FSecondColorStored = false;
    FGrid->update();
}

TSortMarkerStyleVo TDBGridTitleParamsVo::SortMarkerStyle() const
{
    return FSortMarkerStyleStored ? FSortMarkerStyle : FGrid->ActualStyle()->SortMarkerStyle();
}

void TDBGridTitleParamsVo::SetSortMarkerStyle(TSortMarkerStyleVo Value)
{
    FSortMarkerStyleStored = true;
    if (Store(FSortMarkerStyle, Value))
        FGrid->update();
}

void TDBGridTitleParamsVo::ResetSortMarkerStyle()
{
    FSortMarkerStyleStored = false;
    FGrid->update();
}

void TDBGridTitleParamsVo::SetVTitleMargin(int Value)
{
    if (Store(FVTitleMargin, Value))
        Changed();
}

void TDBGridTitleParamsVo::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TDBGridTitleParamsVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FBorderInFillStyle = src->FBorderInFillStyle;
    FColor = src->FColor;
    FColorStored = src->FColorStored;
    FFillStyle = src->FFillStyle;
    FFont = src->FFont;
    FParentFont = src->FParentFont;
    FHorzLineColor = src->FHorzLineColor;
    FVertLineColor = src->FVertLineColor;
    FHorzLines = src->FHorzLines;
    FHorzLinesStored = src->FHorzLinesStored;
    FVertLines = src->FVertLines;
    FVertLinesStored = src->FVertLinesStored;
    FMultiTitle = src->FMultiTitle;
    FRowHeight = src->FRowHeight;
    FRowLines = src->FRowLines;
    FSecondColor = src->FSecondColor;
    FSecondColorStored = src->FSecondColorStored;
    FSortMarkerStyle = src->FSortMarkerStyle;
    FSortMarkerStyleStored = src->FSortMarkerStyleStored;
    FVTitleMargin = src->FVTitleMargin;
    FPopupMenu = src->FPopupMenu;
    Changed();
}

// =================================================================================================
// TDBGridIndicatorParamsVo
// =================================================================================================

TDBGridIndicatorParamsVo::TDBGridIndicatorParamsVo(TCustomDBGridVo* AGrid) : TPersistent(AGrid), FGrid(AGrid) { }

QObject* TDBGridIndicatorParamsVo::GetOwner() const
{
    return FGrid;
}

void TDBGridIndicatorParamsVo::Changed()
{
    FGrid->update();
}

void TDBGridIndicatorParamsVo::SetColor(TColor Value)
{
    if (Store(FColor, Value))
        Changed();
}

void TDBGridIndicatorParamsVo::SetFillStyle(TGridCellFillStyleVo Value)
{
    if (Store(FFillStyle, Value))
        Changed();
}

void TDBGridIndicatorParamsVo::SetHorzLineColor(TColor Value)
{
    if (Store(FHorzLineColor, Value))
        Changed();
}

void TDBGridIndicatorParamsVo::SetHorzLines(bool Value)
{
    if (Store(FHorzLines, Value))
        Changed();
}

void TDBGridIndicatorParamsVo::SetRecNoShowStep(int Value)
{
    if (Store(FRecNoShowStep, std::max(1, Value)))
        Changed();
}

void TDBGridIndicatorParamsVo::SetVertLineColor(TColor Value)
{
    if (Store(FVertLineColor, Value))
        Changed();
}

void TDBGridIndicatorParamsVo::SetVertLines(bool Value)
{
    if (Store(FVertLines, Value))
        Changed();
}

void TDBGridIndicatorParamsVo::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TDBGridIndicatorParamsVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = src->FColor;
    FFillStyle = src->FFillStyle;
    FHorzLineColor = src->FHorzLineColor;
    FHorzLines = src->FHorzLines;
    FRecNoShowStep = src->FRecNoShowStep;
    FVertLineColor = src->FVertLineColor;
    FVertLines = src->FVertLines;
    Changed();
}

// =================================================================================================
// Indicator title, pop-up menus, tree view
// =================================================================================================

TDBGridVoIndicatorTitle::TDBGridVoIndicatorTitle(TCustomDBGridVo* AGrid) : TPersistent(AGrid), FGrid(AGrid) { }

QObject* TDBGridVoIndicatorTitle::GetOwner() const
{
    return FGrid;
}

void TDBGridVoIndicatorTitle::SetShowDropDownSign(bool Value)
{
    if (Store(FShowDropDownSign, Value))
        FGrid->update();
}

void TDBGridVoIndicatorTitle::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TDBGridVoIndicatorTitle*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FShowDropDownSign = src->FShowDropDownSign;
    FTitleButton = src->FTitleButton;
    FUseGlobalMenu = src->FUseGlobalMenu;
    FDropdownMenu = src->FDropdownMenu;
    FGrid->update();
}

TDBGridVoPopupMenuParams::TDBGridVoPopupMenuParams(TCustomDBGridVo* AGrid) : TPersistent(AGrid), FGrid(AGrid) { }

QObject* TDBGridVoPopupMenuParams::GetOwner() const
{
    return FGrid;
}

void TDBGridVoPopupMenuParams::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TDBGridVoPopupMenuParams*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FBuildMenuOnPopup = src->FBuildMenuOnPopup;
    FUseGlobalMenu = src->FUseGlobalMenu;
    FUseIndicatorMenu = src->FUseIndicatorMenu;
}

TGridTreeViewParamsVo::TGridTreeViewParamsVo(TCustomDBGridVo* AGrid) : TPersistent(AGrid), FGrid(AGrid) { }

QObject* TGridTreeViewParamsVo::GetOwner() const
{
    return FGrid;
}

void TGridTreeViewParamsVo::SetGlyphStyle(TGridTreeViewGlyphStyleVo Value)
{
    if (Store(FGlyphStyle, Value))
        FGrid->update();
}

void TGridTreeViewParamsVo::SetShowTreeLines(bool Value)
{
    if (Store(FShowTreeLines, Value))
        FGrid->update();
}

void TGridTreeViewParamsVo::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TGridTreeViewParamsVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FGlyphStyle = src->FGlyphStyle;
    FShowTreeLines = src->FShowTreeLines;
    FGrid->update();
}

// =================================================================================================
// TGridEmptyDataInfoVo
// =================================================================================================

TGridEmptyDataInfoVo::TGridEmptyDataInfoVo(TCustomDBGridVo* AGrid) : TPersistent(AGrid), FGrid(AGrid) { }

QObject* TGridEmptyDataInfoVo::GetOwner() const
{
    return FGrid;
}

void TGridEmptyDataInfoVo::Changed()
{
    FGrid->update();
}

void TGridEmptyDataInfoVo::SetActive(bool Value)
{
    if (Store(FActive, Value))
        Changed();
}

QFont TGridEmptyDataInfoVo::Font() const
{
    return FParentFont ? FGrid->font() : FFont;
}

void TGridEmptyDataInfoVo::SetFont(const QFont& Value)
{
    FFont = Value;
    FParentFont = false;
    Changed();
}

void TGridEmptyDataInfoVo::SetParentFont(bool Value)
{
    if (Store(FParentFont, Value))
        Changed();
}

void TGridEmptyDataInfoVo::SetText(const QString& Value)
{
    if (Store(FText, Value))
        Changed();
}

bool TGridEmptyDataInfoVo::Showing() const
{
    TDataSet* ds = FGrid->DataSet();
    return FActive && FGrid->DataSetActive() && ds && ds->Bof() && ds->Eof();
}

void TGridEmptyDataInfoVo::Paint(QPainter& Canvas, const QRect& Rect) const
{
    Canvas.save();
    Canvas.setFont(Font());
    Canvas.setPen(ColorToQColor(clGrayText, FGrid->palette()));
    Canvas.drawText(Rect, Qt::AlignCenter | Qt::TextWordWrap, FText);
    Canvas.restore();
}

void TGridEmptyDataInfoVo::Assign(const TPersistent* Source)
{
    const auto* src = qobject_cast<const TGridEmptyDataInfoVo*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    FActive = src->FActive;
    FFont = src->FFont;
    FParentFont = src->FParentFont;
    FText = src->FText;
    Changed();
}

} // namespace vorlane
