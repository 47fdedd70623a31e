#pragma once
/*
 * TCustomDBGridVo / TDBGridVo: the data grid. One row per record of the linked dataset, one grid
 * column per visible TColumnVo, an indicator column at the left, title rows at the top (with
 * multi-titles built from captions split at "|" and sort markers), frozen columns that stay at
 * the left and contra columns anchored at the right edge.
 *
 * The header reads top-down: the column title, the column, the column collection, the small
 * parameter objects, the line parameters, the style, the behaviour object, then the grid. The
 * implementation is split by topic: DBGridVoColumns.cpp (columns, titles, sort indexes),
 * DBGridVoParams.cpp (parameter objects), DBGridVoStyles.cpp (style and lines), DBGridVoCenter.cpp,
 * DBGridVo.cpp (construction and options), DBGridVoLayout.cpp (the layout pass), DBGridVoWidths.cpp
 * (auto-fit, resizing, best fit), DBGridVoTitles.cpp (multi-titles, title painting, title clicks,
 * sorting), DBGridVoPaint.cpp (the data-cell pipeline), DBGridVoRecords.cpp (the record window,
 * the current row, record keys, bookmarks), DBGridVoDragging.cpp (column and block moves),
 * DBGridVoAccessible.cpp (the accessibility interface). The pure arithmetic lives in widget-free
 * units: DBGridVoAutoFit, DBGridVoMultiTitle, DBGridVoSortMarking, DBGridVoColors.
 *
 * Invariants:
 *  - grid column c shows visible column c − IndicatorOffset (frozen, scrolling and contra
 *    columns alike); grid row TopDataOffset + r shows record r of the data link's window;
 *  - VisibleColumns lists the visible columns in collection order and SortMarkedColumns the
 *    marked ones in SortIndex order, whose indexes run 1..Count without gaps;
 *  - the option sets are coupled on every change (see SetOptions / SetOptionsVo);
 *  - painting reads only the link's buffered records and the visible cells: nothing per painted
 *    cell scans the dataset; a column without a field paints empty and raises nothing;
 *  - every routine that moves the dataset's cursor (best fit, Ctrl+', bookmark restoring) puts
 *    the position and EnableControls back on every path, errors included.
 *
 * Seams for the parts that build on this unit are marked "Seam:" below: footers and sums,
 * column filters, grouping, the search panel, the selection model, the row detail panel and the
 * tree view, row panel mode, the record window over memory tables, the indicator and title
 * extras, menus and the loading status.
 */
#include "dbaxisgrid/DBAxisGridsVo.h"
#include "dbgrid/DBGridVoAutoFit.h"
#include "dbgrid/DBGridVoColors.h"
#include "dbgrid/DBGridVoMultiTitle.h"
#include "dbgrid/DBGridVoSortMarking.h"
#include "dbgrid/DBGridVoTypes.h"
#include "editors/EmptyDataInfoVo.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

Q_MOC_INCLUDE("editors/ImageListVo.h")

namespace vorlane {

class TColumnVo;
class TCustomDBGridVo;
class TDBGridColumnsVo;
class TDBGridVoCenter;
class TDBGridVoStyle;
class TImageListVo;

// =================================================================================================
// Column title
// =================================================================================================

//! The title of a column: the caption and look of the bar's title (one source of truth, shared
//! with the axis layer) plus the sort marker and its index among the sort-marked columns.
class TColumnTitleVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment RESET ResetAlignment)
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption RESET ResetCaption)
    Q_CLASSINFO("Caption", "stored IsCaptionStored")
    Q_PROPERTY(int Color READ Color WRITE SetColor RESET ResetColor)
    Q_CLASSINFO("Color", "type TColor stored IsColorStored")
    Q_PROPERTY(bool EndEllipsis READ EndEllipsis WRITE SetEndEllipsis RESET ResetEndEllipsis)
    Q_CLASSINFO("EndEllipsis", "stored IsEndEllipsisStored")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_CLASSINFO("ImageIndex", "default -1")
    Q_PROPERTY(vorlane::TTextOrientationVo Orientation READ Orientation WRITE SetOrientation RESET ResetOrientation)
    Q_CLASSINFO("Orientation", "stored IsOrientationStored")
    Q_PROPERTY(bool ShowImageAndText READ ShowImageAndText WRITE SetShowImageAndText)
    Q_CLASSINFO("ShowImageAndText", "default False")
    Q_PROPERTY(int SortIndex READ SortIndex WRITE SetSortIndex)
    Q_CLASSINFO("SortIndex", "default 0")
    Q_PROPERTY(vorlane::TSortMarkerVo SortMarker READ SortMarker WRITE SetSortMarker)
    Q_CLASSINFO("SortMarker", "default smNoneVo")
    Q_PROPERTY(bool TitleButton READ TitleButton WRITE SetTitleButton RESET ResetTitleButton)
    Q_CLASSINFO("TitleButton", "stored IsTitleButtonStored")
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips RESET ResetToolTips)
    Q_CLASSINFO("ToolTips", "stored IsToolTipsStored")

public:
    explicit TColumnTitleVo(TColumnVo* AColumn);

    TColumnVo* Column() const { return FColumn; }
    //! The axis layer's title of the column, which holds the caption and look.
    TAxisBarTitleVo* BarTitle() const;

    // --- Caption and look (the bar title's values) -----------------------------------------------
    TAlignment Alignment() const { return BarTitle()->Alignment(); }
    void SetAlignment(TAlignment Value) { BarTitle()->SetAlignment(Value); }
    void ResetAlignment() { BarTitle()->ResetAlignment(); }
    Q_INVOKABLE bool IsAlignmentStored() const { return BarTitle()->IsAlignmentStored(); }
    QString Caption() const { return BarTitle()->Caption(); }
    void SetCaption(const QString& Value) { BarTitle()->SetCaption(Value); }
    void ResetCaption() { BarTitle()->ResetCaption(); }
    Q_INVOKABLE bool IsCaptionStored() const { return BarTitle()->IsCaptionStored(); }
    TColor Color() const { return BarTitle()->Color(); }
    void SetColor(TColor Value) { BarTitle()->SetColor(Value); }
    void ResetColor() { BarTitle()->ResetColor(); }
    Q_INVOKABLE bool IsColorStored() const { return BarTitle()->IsColorStored(); }
    bool EndEllipsis() const { return BarTitle()->EndEllipsis(); }
    void SetEndEllipsis(bool Value) { BarTitle()->SetEndEllipsis(Value); }
    void ResetEndEllipsis() { BarTitle()->ResetEndEllipsis(); }
    Q_INVOKABLE bool IsEndEllipsisStored() const { return BarTitle()->IsEndEllipsisStored(); }
    QFont Font() const { return BarTitle()->Font(); }
    void SetFont(const QFont& Value) { BarTitle()->SetFont(Value); }
    void ResetFont() { BarTitle()->ResetFont(); }
    Q_INVOKABLE bool IsFontStored() const { return BarTitle()->IsFontStored(); }
    QString Hint() const { return BarTitle()->Hint(); }
    void SetHint(const QString& Value) { BarTitle()->SetHint(Value); }
    int ImageIndex() const { return BarTitle()->ImageIndex(); }
    void SetImageIndex(int Value) { BarTitle()->SetImageIndex(Value); }
    TTextOrientationVo Orientation() const { return BarTitle()->Orientation(); }
    void SetOrientation(TTextOrientationVo Value) { BarTitle()->SetOrientation(Value); }
    void ResetOrientation() { BarTitle()->ResetOrientation(); }
    Q_INVOKABLE bool IsOrientationStored() const { return BarTitle()->IsOrientationStored(); }
    QMenu* PopupMenu() const { return BarTitle()->PopupMenu(); }
    void SetPopupMenu(QMenu* Value) { BarTitle()->SetPopupMenu(Value); }
    bool TitleButton() const { return BarTitle()->TitleButton(); }
    void SetTitleButton(bool Value) { BarTitle()->SetTitleButton(Value); }
    void ResetTitleButton() { BarTitle()->ResetTitleButton(); }
    Q_INVOKABLE bool IsTitleButtonStored() const { return BarTitle()->IsTitleButtonStored(); }
    bool ToolTips() const { return BarTitle()->ToolTips(); }
    void SetToolTips(bool Value) { BarTitle()->SetToolTips(Value); }
    void ResetToolTips() { BarTitle()->ResetToolTips(); }
    Q_INVOKABLE bool IsToolTipsStored() const { return BarTitle()->IsToolTipsStored(); }
    //! The title image stands beside the text instead of replacing it.
    bool ShowImageAndText() const { return FShowImageAndText; }
    void SetShowImageAndText(bool Value);

    // --- Sorting ---------------------------------------------------------------------------------
    //! 1-based order among the sort-marked columns; 0: not sorted.
    int SortIndex() const { return FSortIndex; }
    //! On a marked column: swaps indexes with the column that had the index (a value past the
    //! marked columns is taken as the last one). While the columns are updating only the value
    //! is stored.
    void SetSortIndex(int Value);
    TSortMarkerVo SortMarker() const { return FSortMarker; }
    //! Keeps SortMarkedColumns and the indexes in step (see the class notes of the grid).
    void SetSortMarker(TSortMarkerVo Value);
    //! The marker after a title click (the cycle of NextSortMarkerVo with the column's first
    //! state).
    void SetNextSortMarkerValue(bool KeepMulti);

    void Assign(const TPersistent* Source) override;

private:
    friend class TColumnVo;
    friend class TCustomDBGridVo;
    friend class TDBGridColumnsVo;
    void Changed();

    TColumnVo* FColumn;
    bool FShowImageAndText = false;
    int FSortIndex = 0;
    TSortMarkerVo FSortMarker = smNoneVo;
};

// =================================================================================================
// Column
// =================================================================================================

//! What OnAdvDrawDataCell and the default painting of a data cell work with.
struct TGridDrawAreaParamsVo
{
    TGridCoord Cell;     //!< the grid cell
    TGridCoord AreaCell; //!< (visible column, data row)
    QRect CellRect;      //!< the whole cell, lines excluded
    TGridDrawState State;
    bool BlankCell = false; //!< paints no data: fixed colour and frame
    bool SuppressActiveCellColor = false;
    bool Processed = false;     //!< set by a drawing event that painted the cell itself
    bool Highlighted = false;   //!< the highlight rules chose the colours
    TColor FontColor = clBlack; //!< the text colour (RGB)
    //! The colours before the highlight rules, which SuppressActiveCellColor paints with.
    TColor PlainBackground = clWhite;
    TColor PlainFontColor = clBlack;
};

//! A column of the data grid: a bar with a width, auto-fit weight and range, a title with sort
//! marker, and the look of duplicates. Footers, the column filter and the row-panel placement
//! come with the parts that need them (Seam: TColumnFooterVo, TSTColumnFilterVo, InRowLinePos).
class TColumnVo : public TBaseColumnVo
{
    Q_OBJECT
    Q_PROPERTY(bool AutoFitColWidth READ AutoFitColWidth WRITE SetAutoFitColWidth)
    Q_CLASSINFO("AutoFitColWidth", "default True")
    Q_PROPERTY(bool HideDuplicates READ HideDuplicates WRITE SetHideDuplicates)
    Q_CLASSINFO("HideDuplicates", "default False")
    Q_PROPERTY(int MaxWidth READ MaxWidth WRITE SetMaxWidth)
    Q_CLASSINFO("MaxWidth", "default 0")
    Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
    Q_CLASSINFO("MinWidth", "default 0")
    Q_PROPERTY(vorlane::TColumnTitleVo* Title READ Title)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Width", "stored IsWidthStored")

public:
    using TAdvDrawDataCellEvent = std::function<void(TCustomDBGridVo* Sender, TGridDrawAreaParamsVo& Area,
                                                     TColumnVo* Column, TColCellParamsVo& Params)>;
    using TCheckDrawRequiredStateEvent = std::function<void(TColumnVo* Sender, const QString& Text, bool& DrawState)>;
    using TGetHideDuplicatesValueEvent = std::function<void(TColumnVo* Sender, TColumnVo* Column, Variant& KeyValue)>;

    Q_INVOKABLE explicit TColumnVo(TCollection* Collection = nullptr);
    ~TColumnVo() override;

    //! The data grid of the column, or nullptr.
    TCustomDBGridVo* Grid() const;
    TDBGridColumnsVo* Columns() const;
    TColumnTitleVo* Title() const { return FColumnTitle; }

    // --- Width -----------------------------------------------------------------------------------
    //! The assigned width, else the default (see DefaultWidth).
    int Width() const;
    //! Clamped to MaxWidth then MinWidth; stored when already assigned, different from the
    //! default, or while loading; −1 is never stored.
    void SetWidth(int Value);
    Q_INVOKABLE bool IsWidthStored() const { return FWidthAssigned; }
    //! 64 without a grid; the grid's default column width without a field; else the field's
    //! display width in the column font's digits plus 4.
    int DefaultWidth() const;
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int Value);
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value);
    //! Whether auto-fit changes this column (on by default). Turning it on restores the width
    //! from InitWidth.
    bool AutoFitColWidth() const { return FAutoFitColWidth; }
    void SetAutoFitColWidth(bool Value);
    //! The proportional weight of the column in auto-fit; the width at creation.
    int InitWidth() const { return FInitWidth >= 0 ? FInitWidth : Width(); }
    void SetInitWidth(int Value) { FInitWidth = std::max(0, Value); }
    //! Set by auto-fit when the range cut the column's share.
    bool NotInWidthRange() const { return FNotInWidthRange; }
    void SetNotInWidthRange(bool Value) { FNotInWidthRange = Value; }
    //! Fits the width to the title and the records (through the grid's best fit).
    void OptimizeWidth();

    // --- Look ------------------------------------------------------------------------------------
    //! A run of equal values shows as one cell.
    bool HideDuplicates() const { return FHideDuplicates; }
    void SetHideDuplicates(bool Value);

    // --- Events ----------------------------------------------------------------------------------
    TAdvDrawDataCellEvent OnAdvDrawDataCell;
    TCheckDrawRequiredStateEvent OnCheckDrawRequiredState;
    TGetHideDuplicatesValueEvent OnGetHideDuplicatesValue;

    void RestoreDefaults() override;
    void Assign(const TPersistent* Source) override;

private:
    friend class TCustomDBGridVo;
    TColumnTitleVo* FColumnTitle; // Qt child
    bool FAutoFitColWidth = true;
    bool FHideDuplicates = false;
    int FInitWidth = -1; // -1: not yet set, the width stands in
    int FMaxWidth = 0;
    int FMinWidth = 0;
    bool FNotInWidthRange = false;
    int FWidth = 0;
    //! The width was written (the axis layer's cvWidth flag, kept here).
    bool FWidthAssigned = false;
};

//! The published column class of TDBGridVo.
class TDBGridColumnVo : public TColumnVo
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TDBGridColumnVo(TCollection* Collection = nullptr) : TColumnVo(Collection) { }
};

//! An ordered, non-owning list of columns (the visible columns, the sort-marked ones,
//! selections).
class TColumnsVoList : public TPointerListVo<TColumnVo>
{
};

// =================================================================================================
// Columns
// =================================================================================================

class TDBGridColumnsVo : public TBaseColumnsVo
{
    Q_OBJECT

public:
    TDBGridColumnsVo(TCustomDBAxisGridVo* AGrid, TCollectionItemClass ItemClass, QObject* Owner = nullptr);

    TCustomDBGridVo* Grid() const;
    TColumnVo* Items(int Index) const { return ItemsAs<TColumnVo>(Index); }
    TColumnVo* operator[](int Index) const { return Items(Index); }
    //! A new stored column at the end.
    TColumnVo* Add() { return static_cast<TColumnVo*>(TGridAxisBarsVo::Add()); }
    TColumnVo* FindColumnByName(const QString& Name) const { return static_cast<TColumnVo*>(FindBarByName(Name)); }

    // --- Zones of the visible columns (nullptr when the zone is empty) ---------------------------
    TColumnVo* FirstScrollVisibleColumn() const { return FFirstScrollVisibleColumn; }
    TColumnVo* LastScrollVisibleColumn() const { return FLastScrollVisibleColumn; }
    TColumnVo* FirstFrozenVisibleColumn() const;
    TColumnVo* LastFrozenVisibleColumn() const;
    TColumnVo* FirstContraVisibleColumn() const;
    TColumnVo* LastContraVisibleColumn() const;
    //! The first and last visible column of the tab order.
    TColumnVo* GetFirstTabColumn() const;
    TColumnVo* GetLastTabColumn() const;

    //! Scales every width by M / D over the running total, so the total scales without
    //! accumulated rounding.
    void ScaleWidths(int M, int D);
    //! Every auto-fit column takes its current width as its weight.
    void FixupAutoFitColWidths();

protected:
    void Update(TCollectionItem* Item) override;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
    friend class TCustomDBGridVo;
    //! Set by the grid's destructor: the grid's own members are gone from then on.
    bool FDetached = false;
    TColumnVo* FFirstScrollVisibleColumn = nullptr;
    TColumnVo* FLastScrollVisibleColumn = nullptr;
};

// =================================================================================================
// Parameter objects
// =================================================================================================

//! The look of the title rows. TitleHeight, TitleLines, VTitleMargin and UseMultiTitle of the
//! grid are RowHeight, RowLines, VTitleMargin and MultiTitle here.
class TDBGridTitleParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool BorderInFillStyle READ BorderInFillStyle WRITE SetBorderInFillStyle)
    Q_CLASSINFO("BorderInFillStyle", "default False")
    Q_PROPERTY(int Color READ Color WRITE SetColor RESET ResetColor)
    Q_CLASSINFO("Color", "type TColor stored ColorStored")
    Q_PROPERTY(vorlane::TGridCellFillStyleVo FillStyle READ FillStyle WRITE SetFillStyle)
    Q_CLASSINFO("FillStyle", "default cfstDefaultVo")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(int HorzLineColor READ HorzLineColor WRITE SetHorzLineColor)
    Q_CLASSINFO("HorzLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool HorzLines READ HorzLines WRITE SetHorzLines RESET ResetHorzLines)
    Q_CLASSINFO("HorzLines", "stored HorzLinesStored")
    Q_PROPERTY(bool MultiTitle READ MultiTitle WRITE SetMultiTitle)
    Q_CLASSINFO("MultiTitle", "default False")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("RowHeight", "default 0")
    Q_PROPERTY(int RowLines READ RowLines WRITE SetRowLines)
    Q_CLASSINFO("RowLines", "default 0")
    Q_PROPERTY(int SecondColor READ SecondColor WRITE SetSecondColor RESET ResetSecondColor)
    Q_CLASSINFO("SecondColor", "type TColor stored SecondColorStored")
    Q_PROPERTY(vorlane::TSortMarkerStyleVo SortMarkerStyle READ SortMarkerStyle WRITE SetSortMarkerStyle RESET
                   ResetSortMarkerStyle)
    Q_CLASSINFO("SortMarkerStyle", "stored SortMarkerStyleStored")
    Q_PROPERTY(int VertLineColor READ VertLineColor WRITE SetVertLineColor)
    Q_CLASSINFO("VertLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool VertLines READ VertLines WRITE SetVertLines RESET ResetVertLines)
    Q_CLASSINFO("VertLines", "stored VertLinesStored")
    Q_PROPERTY(int VTitleMargin READ VTitleMargin WRITE SetVTitleMargin)
    Q_CLASSINFO("VTitleMargin", "default 10")

public:
    explicit TDBGridTitleParamsVo(TCustomDBGridVo* AGrid);

    TCustomDBGridVo* Grid() const { return FGrid; }
    bool BorderInFillStyle() const { return FBorderInFillStyle; }
    void SetBorderInFillStyle(bool Value);
    //! The grid's fixed colour unless set.
    TColor Color() const;
    void SetColor(TColor Value);
    void ResetColor();
    Q_INVOKABLE bool ColorStored() const { return FColorStored; }
    TGridCellFillStyleVo FillStyle() const { return FFillStyle; }
    void SetFillStyle(TGridCellFillStyleVo Value);
    //! The grid's font while ParentFont.
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    //! clDefault: the grid's fixed line colour.
    TColor HorzLineColor() const { return FHorzLineColor; }
    void SetHorzLineColor(TColor Value);
    TColor VertLineColor() const { return FVertLineColor; }
    void SetVertLineColor(TColor Value);
    //! The grid's dgRowLines / dgColLines unless set.
    bool HorzLines() const;
    void SetHorzLines(bool Value);
    void ResetHorzLines();
    Q_INVOKABLE bool HorzLinesStored() const { return FHorzLinesStored; }
    bool VertLines() const;
    void SetVertLines(bool Value);
    void ResetVertLines();
    Q_INVOKABLE bool VertLinesStored() const { return FVertLinesStored; }
    bool MultiTitle() const { return FMultiTitle; }
    void SetMultiTitle(bool Value);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    int RowLines() const { return FRowLines; }
    void SetRowLines(int Value);
    //! The end colour of a gradient fill (the fixed colour unless set).
    TColor SecondColor() const;
    void SetSecondColor(TColor Value);
    void ResetSecondColor();
    Q_INVOKABLE bool SecondColorStored() const { return FSecondColorStored; }
    //! The style's SortMarkerStyle unless set.
    TSortMarkerStyleVo SortMarkerStyle() const;
    void SetSortMarkerStyle(TSortMarkerStyleVo Value);
    void ResetSortMarkerStyle();
    Q_INVOKABLE bool SortMarkerStyleStored() const { return FSortMarkerStyleStored; }
    int VTitleMargin() const { return FVTitleMargin; }
    void SetVTitleMargin(int Value);
    //! Not owned; the pop-up menu of the titles.
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    void Changed();

    TCustomDBGridVo* FGrid;
    bool FBorderInFillStyle = false;
    TColor FColor = clBtnFace;
    bool FColorStored = false;
    TGridCellFillStyleVo FFillStyle = cfstDefaultVo;
    QFont FFont;
    bool FParentFont = true;
    TColor FHorzLineColor = clDefault;
    TColor FVertLineColor = clDefault;
    bool FHorzLines = true;
    bool FHorzLinesStored = false;
    bool FVertLines = true;
    bool FVertLinesStored = false;
    bool FMultiTitle = false;
    int FRowHeight = 0;
    int FRowLines = 0;
    TColor FSecondColor = clBtnFace;
    bool FSecondColorStored = false;
    TSortMarkerStyleVo FSortMarkerStyle = smstDefaultVo;
    bool FSortMarkerStyleStored = false;
    int FVTitleMargin = 10;
    QPointer<QMenu> FPopupMenu;
};

//! The look of the indicator column.
class TDBGridIndicatorParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TGridCellFillStyleVo FillStyle READ FillStyle WRITE SetFillStyle)
    Q_CLASSINFO("FillStyle", "default cfstDefaultVo")
    Q_PROPERTY(int HorzLineColor READ HorzLineColor WRITE SetHorzLineColor)
    Q_CLASSINFO("HorzLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool HorzLines READ HorzLines WRITE SetHorzLines)
    Q_CLASSINFO("HorzLines", "default True")
    Q_PROPERTY(int RecNoShowStep READ RecNoShowStep WRITE SetRecNoShowStep)
    Q_CLASSINFO("RecNoShowStep", "default 1")
    Q_PROPERTY(int VertLineColor READ VertLineColor WRITE SetVertLineColor)
    Q_CLASSINFO("VertLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool VertLines READ VertLines WRITE SetVertLines)
    Q_CLASSINFO("VertLines", "default True")

public:
    explicit TDBGridIndicatorParamsVo(TCustomDBGridVo* AGrid);

    //! clDefault: the title colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TGridCellFillStyleVo FillStyle() const { return FFillStyle; }
    void SetFillStyle(TGridCellFillStyleVo Value);
    TColor HorzLineColor() const { return FHorzLineColor; }
    void SetHorzLineColor(TColor Value);
    bool HorzLines() const { return FHorzLines; }
    void SetHorzLines(bool Value);
    int RecNoShowStep() const { return FRecNoShowStep; }
    void SetRecNoShowStep(int Value);
    TColor VertLineColor() const { return FVertLineColor; }
    void SetVertLineColor(TColor Value);
    bool VertLines() const { return FVertLines; }
    void SetVertLines(bool Value);

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    void Changed();

    TCustomDBGridVo* FGrid;
    TColor FColor = clDefault;
    TGridCellFillStyleVo FFillStyle = cfstDefaultVo;
    TColor FHorzLineColor = clDefault;
    bool FHorzLines = true;
    int FRecNoShowStep = 1;
    TColor FVertLineColor = clDefault;
    bool FVertLines = true;
};

//! The indicator's title cell. Seam: its menu and button behaviour come with the titles and
//! menus of the grid.
class TDBGridVoIndicatorTitle : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool ShowDropDownSign READ ShowDropDownSign WRITE SetShowDropDownSign)
    Q_CLASSINFO("ShowDropDownSign", "default False")
    Q_PROPERTY(bool TitleButton READ TitleButton WRITE SetTitleButton)
    Q_CLASSINFO("TitleButton", "default False")
    Q_PROPERTY(bool UseGlobalMenu READ UseGlobalMenu WRITE SetUseGlobalMenu)
    Q_CLASSINFO("UseGlobalMenu", "default True")

public:
    explicit TDBGridVoIndicatorTitle(TCustomDBGridVo* AGrid);

    bool ShowDropDownSign() const { return FShowDropDownSign; }
    void SetShowDropDownSign(bool Value);
    bool TitleButton() const { return FTitleButton; }
    void SetTitleButton(bool Value) { FTitleButton = Value; }
    bool UseGlobalMenu() const { return FUseGlobalMenu; }
    void SetUseGlobalMenu(bool Value) { FUseGlobalMenu = Value; }
    //! Not owned; items appended to the indicator title menu.
    QMenu* DropdownMenu() const { return FDropdownMenu.data(); }
    void SetDropdownMenu(QMenu* Value) { FDropdownMenu = Value; }

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    TCustomDBGridVo* FGrid;
    bool FShowDropDownSign = false;
    bool FTitleButton = false;
    bool FUseGlobalMenu = true;
    QPointer<QMenu> FDropdownMenu;
};

class TDBGridVoPopupMenuParams : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool BuildMenuOnPopup READ BuildMenuOnPopup WRITE SetBuildMenuOnPopup)
    Q_CLASSINFO("BuildMenuOnPopup", "default False")
    Q_PROPERTY(bool UseGlobalMenu READ UseGlobalMenu WRITE SetUseGlobalMenu)
    Q_CLASSINFO("UseGlobalMenu", "default False")
    Q_PROPERTY(bool UseIndicatorMenu READ UseIndicatorMenu WRITE SetUseIndicatorMenu)
    Q_CLASSINFO("UseIndicatorMenu", "default False")

public:
    explicit TDBGridVoPopupMenuParams(TCustomDBGridVo* AGrid);

    bool BuildMenuOnPopup() const { return FBuildMenuOnPopup; }
    void SetBuildMenuOnPopup(bool Value) { FBuildMenuOnPopup = Value; }
    bool UseGlobalMenu() const { return FUseGlobalMenu; }
    void SetUseGlobalMenu(bool Value) { FUseGlobalMenu = Value; }
    bool UseIndicatorMenu() const { return FUseIndicatorMenu; }
    void SetUseIndicatorMenu(bool Value) { FUseIndicatorMenu = Value; }

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    TCustomDBGridVo* FGrid;
    bool FBuildMenuOnPopup = false;
    bool FUseGlobalMenu = false;
    bool FUseIndicatorMenu = false;
};

//! How the tree view of a memory table in tree mode looks (Seam: drawn by the tree view).
class TGridTreeViewParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TGridTreeViewGlyphStyleVo GlyphStyle READ GlyphStyle WRITE SetGlyphStyle)
    Q_CLASSINFO("GlyphStyle", "default tvgsDefaultVo")
    Q_PROPERTY(bool ShowTreeLines READ ShowTreeLines WRITE SetShowTreeLines)
    Q_CLASSINFO("ShowTreeLines", "default True")

public:
    explicit TGridTreeViewParamsVo(TCustomDBGridVo* AGrid);

    TGridTreeViewGlyphStyleVo GlyphStyle() const { return FGlyphStyle; }
    void SetGlyphStyle(TGridTreeViewGlyphStyleVo Value);
    bool ShowTreeLines() const { return FShowTreeLines; }
    void SetShowTreeLines(bool Value);

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    TCustomDBGridVo* FGrid;
    TGridTreeViewGlyphStyleVo FGlyphStyle = tvgsDefaultVo;
    bool FShowTreeLines = true;
};

//! The text the grid shows over its data area while there are no records.
class TGridEmptyDataInfoVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Active", "default False")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TGridEmptyDataInfoVo(TCustomDBGridVo* AGrid);

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    //! The grid's font while ParentFont.
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    //! Active, with an active link and no records.
    bool Showing() const;
    //! Paints the text centred into Rect.
    void Paint(QPainter& Canvas, const QRect& Rect) const;

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    void Changed();

    TCustomDBGridVo* FGrid;
    bool FActive = false;
    QFont FFont;
    bool FParentFont = true;
    QString FText;
};

// =================================================================================================
// Lines
// =================================================================================================

//! The data grid's line switches and colours: the colour scheme decides the dark and bright
//! colours that are not set, the data boundary colour and the line colour of each area.
class TDBGridLineParamsVo : public TDBAxisGridLineParamsVo
{
    Q_OBJECT
    Q_PROPERTY(
        vorlane::TDrawEmptyHorzSpaceStyle HorzEmptySpaceStyle READ HorzEmptySpaceStyle WRITE SetHorzEmptySpaceStyle)
    Q_CLASSINFO("HorzEmptySpaceStyle", "default deshNonVo")

public:
    explicit TDBGridLineParamsVo(TCustomDBAxisGridVo* AGrid);

    TCustomDBGridVo* DBGrid() const;
    TDrawEmptyHorzSpaceStyle HorzEmptySpaceStyle() const { return FHorzEmptySpaceStyle; }
    void SetHorzEmptySpaceStyle(TDrawEmptyHorzSpaceStyle Value);

    //! ColorScheme unless default; default resolves to themed for the themed list-view
    //! selection, else flat for a flat grid, else classic.
    TDBGridLinesColorSchemeVo GetActualColorScheme() const;
    //! The dark line colour (RGB): as set, else by the scheme: flat (128,128,128), themed
    //! (203,199,184), classic the 3-D dark shadow.
    TColor GetDarkColor() const;
    //! The bright line colour (RGB): as set, else the core's.
    TColor GetBrightColor() const;
    //! The line colour on the outer edge of the data: as set, else the dark colour when the
    //! data colours agree, else their blend.
    TColor GetDataBoundaryColor() const;
    //! Data line colours: as set, else the bright colour.
    TColor GetDataHorzColor() const;
    TColor GetDataVertColor() const;
    //! Fixed-area line colours: as set, else the dark colour.
    TColor GetFixedHorzColor() const;
    TColor GetFixedVertColor() const;

    void Assign(const TPersistent* Source) override;

protected:
    void Changed() override;

private:
    TDrawEmptyHorzSpaceStyle FHorzEmptySpaceStyle = deshNonVo;
};

// =================================================================================================
// Style
// =================================================================================================

//! The shared look of data grids: selection, sort-marker and fixed-cell colours and painting.
//! A grid without its own style uses the process-wide default (DBGridVoDefaultStyle).
class TDBGridVoStyle : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(int DataCellHorzOffset READ DataCellHorzOffset WRITE SetDataCellHorzOffset)
    Q_CLASSINFO("DataCellHorzOffset", "default -1")
    Q_PROPERTY(
        vorlane::TSortMarkerStyleVo DefaultSortMarkerStyle READ DefaultSortMarkerStyle WRITE SetDefaultSortMarkerStyle)
    Q_CLASSINFO("DefaultSortMarkerStyle", "default smstFrameVo")
    Q_PROPERTY(vorlane::TSortMarkerStyleVo SortMarkerStyle READ SortMarkerStyle WRITE SetSortMarkerStyle)
    Q_CLASSINFO("SortMarkerStyle", "default smstDefaultVo")
    Q_PROPERTY(int FinishLoadingStatusRenderDuration READ FinishLoadingStatusRenderDuration WRITE
                   SetFinishLoadingStatusRenderDuration)
    Q_CLASSINFO("FinishLoadingStatusRenderDuration", "default 500")
    Q_PROPERTY(int StartLoadingStatusRenderDuration READ StartLoadingStatusRenderDuration WRITE
                   SetStartLoadingStatusRenderDuration)
    Q_CLASSINFO("StartLoadingStatusRenderDuration", "default 300")
    Q_PROPERTY(
        bool GradientEnabledInClassicTheme READ GradientEnabledInClassicTheme WRITE SetGradientEnabledInClassicTheme)
    Q_CLASSINFO("GradientEnabledInClassicTheme", "default False")
    Q_PROPERTY(bool IsDrawFocusRect READ IsDrawFocusRect WRITE SetIsDrawFocusRect)
    Q_CLASSINFO("IsDrawFocusRect", "stored IsDrawFocusRectStored")
    Q_PROPERTY(bool LuminateSelection READ LuminateSelection WRITE SetLuminateSelection)
    Q_CLASSINFO("LuminateSelection", "default True")
    Q_PROPERTY(int SelectionColor READ SelectionColor WRITE SetSelectionColor)
    Q_CLASSINFO("SelectionColor", "type TColor default clDefault")
    Q_PROPERTY(int SelectionFontColor READ SelectionFontColor WRITE SetSelectionFontColor)
    Q_CLASSINFO("SelectionFontColor", "type TColor default clDefault")
    Q_PROPERTY(int SelectionInactiveColor READ SelectionInactiveColor WRITE SetSelectionInactiveColor)
    Q_CLASSINFO("SelectionInactiveColor", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TGridThemeTitleFillElementVo ThemeTitleFillElement READ ThemeTitleFillElement WRITE
                   SetThemeTitleFillElement)
    Q_CLASSINFO("ThemeTitleFillElement", "default gtfeHeaderItemVo")
    Q_PROPERTY(int TitleStartColumnMovingAnimationTime READ TitleStartColumnMovingAnimationTime WRITE
                   SetTitleStartColumnMovingAnimationTime)
    Q_CLASSINFO("TitleStartColumnMovingAnimationTime", "default 120")
    Q_PROPERTY(int TitleFinishColumnMovingAnimationTime READ TitleFinishColumnMovingAnimationTime WRITE
                   SetTitleFinishColumnMovingAnimationTime)
    Q_CLASSINFO("TitleFinishColumnMovingAnimationTime", "default 150")

public:
    explicit TDBGridVoStyle(QObject* AOwner = nullptr);
    ~TDBGridVoStyle() override;

    // --- Properties ------------------------------------------------------------------------------
    int DataCellHorzOffset() const { return FDataCellHorzOffset; }
    void SetDataCellHorzOffset(int Value);
    TSortMarkerStyleVo DefaultSortMarkerStyle() const { return FDefaultSortMarkerStyle; }
    void SetDefaultSortMarkerStyle(TSortMarkerStyleVo Value);
    TSortMarkerStyleVo SortMarkerStyle() const { return FSortMarkerStyle; }
    void SetSortMarkerStyle(TSortMarkerStyleVo Value);
    int FinishLoadingStatusRenderDuration() const { return FFinishLoadingStatusRenderDuration; }
    void SetFinishLoadingStatusRenderDuration(int Value) { FFinishLoadingStatusRenderDuration = Value; }
    int StartLoadingStatusRenderDuration() const { return FStartLoadingStatusRenderDuration; }
    void SetStartLoadingStatusRenderDuration(int Value) { FStartLoadingStatusRenderDuration = Value; }
    bool GradientEnabledInClassicTheme() const { return FGradientEnabledInClassicTheme; }
    void SetGradientEnabledInClassicTheme(bool Value);
    //! Until assigned, the shared draw style's focus-frame setting.
    bool IsDrawFocusRect() const;
    void SetIsDrawFocusRect(bool Value);
    Q_INVOKABLE bool IsDrawFocusRectStored() const { return FIsDrawFocusRectStored; }
    bool LuminateSelection() const { return FLuminateSelection; }
    void SetLuminateSelection(bool Value);
    TColor SelectionColor() const { return FSelectionColor; }
    void SetSelectionColor(TColor Value);
    TColor SelectionFontColor() const { return FSelectionFontColor; }
    void SetSelectionFontColor(TColor Value);
    TColor SelectionInactiveColor() const { return FSelectionInactiveColor; }
    void SetSelectionInactiveColor(TColor Value);
    TGridThemeTitleFillElementVo ThemeTitleFillElement() const { return FThemeTitleFillElement; }
    void SetThemeTitleFillElement(TGridThemeTitleFillElementVo Value);
    int TitleStartColumnMovingAnimationTime() const { return FTitleStartColumnMovingAnimationTime; }
    void SetTitleStartColumnMovingAnimationTime(int Value) { FTitleStartColumnMovingAnimationTime = Value; }
    int TitleFinishColumnMovingAnimationTime() const { return FTitleFinishColumnMovingAnimationTime; }
    void SetTitleFinishColumnMovingAnimationTime(int Value) { FTitleFinishColumnMovingAnimationTime = Value; }

    // --- Colours (RGB, system colours resolved through the palette) ------------------------------
    //! SelectionColor, else the palette's highlight.
    TColor GetSelectionColor(const QPalette& Palette) const;
    //! SelectionFontColor, else the palette's highlighted text.
    TColor GetSelectionFontColor(const QPalette& Palette) const;
    //! SelectionInactiveColor, else the grey of the selection colour.
    TColor GetSelectionInactiveColor(const QPalette& Palette) const;
    //! See LightenColorVo.
    static TColor LightenColor(TColor AColor, TColor GlassColor, bool Ungray);
    //! Mix(grid colour, fixed colour, 8), then OnGetSubtitleRowColor.
    TColor GetSubtitleRowColor(TCustomDBGridVo* Grid) const;
    TColor DefaultGetSubtitleRowColor(TCustomDBGridVo* Grid) const;
    //! Mix(fixed colour, bright line colour, 128).
    TColor GetGroupPanelColor(TCustomDBGridVo* Grid) const;
    //! More than 256 colours on the display; tests may fix the answer (SetHighColorOverride).
    bool IsHighColor() const;
    //! 1: high colour, 0: low colour, −1: ask the screen.
    void SetHighColorOverride(int Value);
    //! No custom visual style of the platform exists here.
    bool IsCustomStyleActive() const { return false; }
    //! The horizontal text offset of data cells: DataCellHorzOffset, 3 when negative.
    int GetDataCellHorzOffset(TCustomDBGridVo* Grid, TColumnVo* Column) const;

    // --- Data cell highlight ---------------------------------------------------------------------
    //! The highlight rules for one data cell with its colour and font colour (RGB); answers
    //! whether it is highlighted and changes the colours accordingly.
    bool HighlightDataCellColor(TCustomDBGridVo* Grid, int ACol, int ARow, TGridDrawState State, TColor& Background,
                                TColor& FontColor) const;

    // --- Sort markers ----------------------------------------------------------------------------
    //! smstDefaultVo resolves to DefaultSortMarkerStyle; smstThemeDefinedVo draws as the frame.
    TSortMarkerStyleVo ActualSortMarkerStyle(TSortMarkerStyleVo Style) const;
    QSize GetSortMarkerSize(TSortMarkerStyleVo Style) const;
    //! Fill, dark frame and bright frame colours (RGB; clNone when the style has none).
    void GetSortMarkerColors(TCustomDBGridVo* Grid, TSortMarkerStyleVo Style, TColor& FillColor, TColor& FrameDarkColor,
                             TColor& FrameBrightColor, bool Selected) const;
    //! A triangle pointing up for ascending (smUpVo), down for descending, centred in Rect.
    void DrawSortMarker(QPainter& Canvas, TCustomDBGridVo* Grid, TSortMarkerStyleVo Style, const QRect& Rect,
                        TSortMarkerVo Direction, bool Selected) const;

    // --- Fixed cells -----------------------------------------------------------------------------
    //! Title backgrounds (through DrawFixedCellBackground with the title parameters).
    void DrawTitleCellBackground(QPainter& Canvas, TCustomDBGridVo* Grid, const QRect& Rect, TColor Color,
                                 bool IsDown) const;
    //! By fill style: themed (QStyle header section), solid, or gradient; then the borders:
    //! 3-D bevels unless gradient or flat, else nothing (the grid's lines separate the cells).
    void DrawFixedCellBackground(QPainter& Canvas, TCustomDBGridVo* Grid, const QRect& Rect, TColor Color,
                                 TColor SecondColor, TGridCellFillStyleVo FillStyle, bool IsDown) const;

    // --- Grids using the style -------------------------------------------------------------------
    void AddChangeNotification(TCustomDBGridVo* Grid);
    void RemoveChangeNotification(TCustomDBGridVo* Grid);
    //! Repaints every grid that uses the style.
    void Changed();

    std::function<void(TCustomDBGridVo* Grid, TColor& Color)> OnGetSubtitleRowColor;

private:
    int FDataCellHorzOffset = -1;
    TSortMarkerStyleVo FDefaultSortMarkerStyle = smstFrameVo;
    TSortMarkerStyleVo FSortMarkerStyle = smstDefaultVo;
    int FFinishLoadingStatusRenderDuration = 500;
    int FStartLoadingStatusRenderDuration = 300;
    bool FGradientEnabledInClassicTheme = false;
    bool FIsDrawFocusRect = true;
    bool FIsDrawFocusRectStored = false;
    bool FLuminateSelection = true;
    TColor FSelectionColor = clDefault;
    TColor FSelectionFontColor = clDefault;
    TColor FSelectionInactiveColor = clDefault;
    TGridThemeTitleFillElementVo FThemeTitleFillElement = gtfeHeaderItemVo;
    int FTitleStartColumnMovingAnimationTime = 120;
    int FTitleFinishColumnMovingAnimationTime = 150;
    int FHighColorOverride = -1;
    std::vector<QPointer<TCustomDBGridVo>> FGrids;
};

//! The process-wide default style, created on first use.
TDBGridVoStyle* DBGridVoDefaultStyle();

// =================================================================================================
// Behaviour object
// =================================================================================================

//! The process-wide behaviour object of data grids: default actions and a few global settings.
//! A grid event named On plus an action replaces the method named Default plus the action.
class TDBGridVoCenter
{
public:
    TDBGridVoCenter() = default;
    virtual ~TDBGridVoCenter();
    TDBGridVoCenter(const TDBGridVoCenter&) = delete;
    TDBGridVoCenter& operator=(const TDBGridVoCenter&) = delete;

    // --- Settings --------------------------------------------------------------------------------
    TDBGridVoIndicatorTitleMenusVo IndicatorTitleMenus{itmVisibleColumnsVo, itmCut,      itmCopy, itmPaste,
                                                       itmDelete,           itmSelectAll};
    bool UseExtendedScrollingForMemTable = true;
    //! The longest a best fit of column widths may read records, in milliseconds.
    int ColWidthsOptimizationMaxWaitingTime = 2000;
    bool TryUseViewScroll = true;

    // --- Sorting ---------------------------------------------------------------------------------
    //! Whether a column's values can be sorted by (a column without a field can).
    virtual bool ColumnValueTypeIsComparable(TColumnVo* Column);
    //! Ascending for string and memo fields, else descending.
    virtual TSortMarkerVo GetFirstSortMarkerState(TColumnVo* Column);
    //! " DESC" or ""; raises for smNoneVo.
    virtual QString GetSortOrderForSortMarker(TSortMarkerVo Marker);
    //! Applies the sort markers to the dataset through its features object (nothing when the
    //! dataset has none).
    virtual void DefaultApplySorting(TCustomDBGridVo* Grid, TDataSet* DataSet, bool IsReopen);

    // --- Cells -----------------------------------------------------------------------------------
    //! A cell click: the grid's OnCellMouseClick, else DefaultCellMouseClick (no action).
    virtual void CellMouseClick(TCustomDBGridVo* Grid, TGridCoord Cell, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift);
    virtual void DefaultCellMouseClick(TCustomDBGridVo*, TGridCoord, Qt::MouseButton, Qt::KeyboardModifiers) { }
    //! Hooks for the application's cell and title parameters (no action).
    virtual void GetColCellParams(TCustomDBGridVo*, TColumnVo*, TColCellParamsVo&) { }
    //! The width of the record-number area of the indicator for RecordCount records.
    virtual int CalcIndicatorRowNumAreaWidth(TCustomDBGridVo* Grid, int RecordCount);

    //! Something grids read from the object changed: every grid repaints.
    virtual void Changed();
};

//! The current behaviour object (created on first use).
TDBGridVoCenter* DBGridVoCenter();
//! Installs Center (nullptr: a new default) and returns the previous object.
std::unique_ptr<TDBGridVoCenter> SetDBGridVoCenter(std::unique_ptr<TDBGridVoCenter> Center);

// =================================================================================================
// The grid
// =================================================================================================

class TCustomDBGridVo : public TCustomDBAxisGridVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDBGridVoAllowedSelections AllowedSelections READ AllowedSelections WRITE SetAllowedSelections)
    Q_CLASSINFO("AllowedSelections", "default [gstRecordBookmarks, gstRectangle, gstColumns, gstAll]")
    Q_PROPERTY(bool AutoFitColWidths READ AutoFitColWidths WRITE SetAutoFitColWidths)
    Q_CLASSINFO("AutoFitColWidths", "default False")
    Q_PROPERTY(vorlane::TAxisBarDefValuesVo* ColumnDefValues READ ColumnDefValues)
    Q_PROPERTY(vorlane::TDBGridColumnsVo* Columns READ Columns)
    Q_PROPERTY(int ContraColCount READ ContraColCount WRITE SetContraColCount)
    Q_CLASSINFO("ContraColCount", "default 0")
    Q_PROPERTY(vorlane::TGridEditActionsVo EditActions READ EditActions WRITE SetEditActions)
    Q_CLASSINFO("EditActions", "default []")
    Q_PROPERTY(vorlane::TEditButtonsShowOptionsVo EditButtonsShowOptions READ EditButtonsShowOptions WRITE
                   SetEditButtonsShowOptions)
    Q_CLASSINFO("EditButtonsShowOptions", "default []")
    Q_PROPERTY(vorlane::TGridEmptyDataInfoVo* EmptyDataInfo READ EmptyDataInfo)
    Q_PROPERTY(int EvenRowColor READ EvenRowColor WRITE SetEvenRowColor)
    Q_CLASSINFO("EvenRowColor", "type TColor default clWindow")
    Q_PROPERTY(int FrozenCols READ FrozenCols WRITE SetFrozenCols)
    Q_CLASSINFO("FrozenCols", "default 0")
    Q_PROPERTY(vorlane::TDBGridLineParamsVo* GridLineParams READ GridLineParams)
    Q_PROPERTY(vorlane::TGridIndicatorOptionsVo IndicatorOptions READ IndicatorOptions WRITE SetIndicatorOptions)
    Q_CLASSINFO("IndicatorOptions", "default [gioShowRowIndicatorVo]")
    Q_PROPERTY(vorlane::TDBGridIndicatorParamsVo* IndicatorParams READ IndicatorParams)
    Q_PROPERTY(vorlane::TDBGridVoIndicatorTitle* IndicatorTitle READ IndicatorTitle)
    Q_PROPERTY(int MinAutoFitWidth READ MinAutoFitWidth WRITE SetMinAutoFitWidth)
    Q_CLASSINFO("MinAutoFitWidth", "default 0")
    Q_PROPERTY(int OddRowColor READ OddRowColor WRITE SetOddRowColor)
    Q_CLASSINFO("OddRowColor", "type TColor default clWindow")
    Q_PROPERTY(vorlane::TDBGridOptions Options READ Options WRITE SetOptions)
    Q_CLASSINFO("Options", "default [dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, "
                           "dgTabs, dgConfirmDelete, dgCancelOnExit]")
    Q_PROPERTY(vorlane::TDBGridVoOptions OptionsVo READ OptionsVo WRITE SetOptionsVo)
    Q_CLASSINFO("OptionsVo", "default [dghFixed3D, dghHighlightFocus, dghClearSelection, dghDialogFind, "
                             "dghColumnResize, dghColumnMove, dghExtendVertLines]")
    Q_PROPERTY(vorlane::TDBGridVoPopupMenuParams* PopupMenuParams READ PopupMenuParams)
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("RowHeight", "default 0")
    Q_PROPERTY(int RowLines READ RowLines WRITE SetRowLines)
    Q_CLASSINFO("RowLines", "default 0")
    Q_PROPERTY(bool RowSizingAllowed READ RowSizingAllowed WRITE SetRowSizingAllowed)
    Q_CLASSINFO("RowSizingAllowed", "default False")
    Q_PROPERTY(bool SortLocal READ SortLocal WRITE SetSortLocal)
    Q_CLASSINFO("SortLocal", "default False")
    Q_PROPERTY(QFont TitleFont READ TitleFont WRITE SetTitleFont)
    Q_CLASSINFO("TitleFont", "stored False")
    Q_PROPERTY(vorlane::TImageListVo* TitleImages READ TitleImages WRITE SetTitleImages)
    Q_PROPERTY(vorlane::TDBGridTitleParamsVo* TitleParams READ TitleParams)
    Q_PROPERTY(vorlane::TGridTreeViewParamsVo* TreeViewParams READ TreeViewParams)

public:
    // --- Event types -----------------------------------------------------------------------------
    using TColumnEvent = std::function<void(TCustomDBGridVo* Sender, TColumnVo* Column)>;
    using TColumnMovedEvent = std::function<void(TCustomDBGridVo* Sender, int FromIndex, int ToIndex)>;
    //! FontColor stands beside AFont: a QFont carries no colour.
    using TGetCellParamsEvent = std::function<void(TCustomDBGridVo* Sender, TColumnVo* Column, QFont& AFont,
                                                   TColor& FontColor, TColor& Background, TGridDrawState State)>;
    using TAdvDrawDataCellEvent = std::function<void(TCustomDBGridVo* Sender, TGridDrawAreaParamsVo& Area,
                                                     TColumnVo* Column, TColCellParamsVo& Params)>;
    //! The older drawing events: DataCol is the visible column index.
    using TDrawDataCellEvent =
        std::function<void(TCustomDBGridVo* Sender, const QRect& Rect, TField* Field, TGridDrawState State)>;
    using TDrawColumnCellEvent = std::function<void(TCustomDBGridVo* Sender, const QRect& Rect, int DataCol,
                                                    TColumnVo* Column, TGridDrawState State)>;
    using TTitleBtnClickEvent = std::function<void(TCustomDBGridVo* Sender, int ACol, TColumnVo* Column)>;
    using TGetRowHeightEvent = std::function<void(TCustomDBGridVo* Sender, int& RowHeight)>;
    using TNotifyEvent = std::function<void(TCustomDBGridVo* Sender)>;

    explicit TCustomDBGridVo(QWidget* parent = nullptr);
    ~TCustomDBGridVo() override;

    // --- Columns ---------------------------------------------------------------------------------
    TDBGridColumnsVo* Columns() const;
    TAxisBarDefValuesVo* ColumnDefValues() const { return AxisBarDefValues(); }
    //! The visible columns in collection order.
    const TColumnsVoList& VisibleColumns() const;
    //! The sort-marked columns in SortIndex order.
    TColumnsVoList& SortMarkedColumns() { return FSortMarkedColumns; }
    const TColumnsVoList& SortMarkedColumns() const { return FSortMarkedColumns; }
    //! Sets every sort index to 0 and every marker to none, inside one update.
    void ClearSortMarkers();
    //! The column of a grid column (visible column ACol − IndicatorOffset), or nullptr.
    TColumnVo* ColumnOfGridCol(int ACol) const;
    //! The grid column of a visible column, −1 when hidden.
    int GridColOfColumn(const TColumnVo* Column) const;
    //! The selected column (the current grid column's), or nullptr.
    TColumnVo* SelectedColumn() const;
    int SelectedIndex() const override;
    void SetSelectedIndex(int Value) override;

    // --- Options ---------------------------------------------------------------------------------
    TDBGridOptions Options() const { return FOptions; }
    //! Couples dgRowSelect, dgColumnResize, dgIndicator and dgMultiSelect with the other sets
    //! and the core's options; a change of the layout-relevant members re-runs the layout.
    void SetOptions(TDBGridOptions Value);
    TDBGridVoOptions OptionsVo() const { return FOptionsVo; }
    //! Couples dghColumnResize/dghColumnMove, dghShowRecNo, dghMultiSortMarking and
    //! dghExtendVertLines (see the file notes).
    void SetOptionsVo(TDBGridVoOptions Value);
    TGridIndicatorOptionsVo IndicatorOptions() const { return FIndicatorOptions; }
    void SetIndicatorOptions(TGridIndicatorOptionsVo Value);
    TDBGridVoAllowedSelections AllowedSelections() const { return FAllowedSelections; }
    void SetAllowedSelections(TDBGridVoAllowedSelections Value) { FAllowedSelections = Value; }
    TGridEditActionsVo EditActions() const { return FEditActions; }
    void SetEditActions(TGridEditActionsVo Value) { FEditActions = Value; }
    TEditButtonsShowOptionsVo EditButtonsShowOptions() const { return FEditButtonsShowOptions; }
    void SetEditButtonsShowOptions(TEditButtonsShowOptionsVo Value);
    bool SortLocal() const { return FSortLocal; }
    void SetSortLocal(bool Value) { FSortLocal = Value; }

    // --- Layout ----------------------------------------------------------------------------------
    //! 1 when the indicator column shows (dgIndicator, record numbers or row check boxes).
    int IndicatorOffset() const { return FIndicatorOffset; }
    //! The title rows above the data rows (Seam: the filter row under the titles adds one).
    int TopDataOffset() const { return FTopDataOffset; }
    //! Frozen data columns at the left; negative values are ignored. With an active link or
    //! customized columns a count not below the scrollable columns raises
    //! "Frozen column count must be less than scrollable column count".
    int FrozenCols() const { return FFrozenCols; }
    void SetFrozenCols(int Value);
    //! The last ContraColCount visible columns stay at the right edge.
    int ContraColCount() const { return FContraColCount; }
    void SetContraColCount(int Value);
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    int RowLines() const { return FRowLines; }
    void SetRowLines(int Value);
    bool RowSizingAllowed() const { return FRowSizingAllowed; }
    void SetRowSizingAllowed(bool Value);
    //! The data row height the layout computed (lines included).
    int StdDefaultRowHeight() const { return FStdDefaultRowHeight; }
    //! Height of the title row (0 without dgTitles).
    int TitleRowHeight() const { return FTitleRowHeight; }
    int TitleHeight() const;
    void SetTitleHeight(int Value);
    int TitleLines() const;
    void SetTitleLines(int Value);
    int VTitleMargin() const;
    void SetVTitleMargin(int Value);
    bool UseMultiTitle() const;
    void SetUseMultiTitle(bool Value);
    //! The multi-title tree (built while UseMultiTitle).
    const TDBGridMultiTitleTreeListVo& HeadTree() const { return FHeadTree; }
    //! Width of the indicator column (0 when it does not show).
    int IndicatorWidth() const { return FIndicatorWidth; }
    //! Space added to the first visible column for the tree and the detail sign (Seam: the tree
    //! view and the row detail panel set it).
    int ExtraFirstColumnWidth() const { return FExtraFirstColumnWidth; }
    //! The width a column takes in the grid: its width plus, for the first visible column, the
    //! extra first-column area; 0 when hidden.
    int ColumnGridWidth(const TColumnVo* Column) const;
    //! Re-runs the layout (LayoutChanged of the axis layer).
    void LayoutChanged() { TCustomDBAxisGridVo::LayoutChanged(); }

    // --- Widths ----------------------------------------------------------------------------------
    bool AutoFitColWidths() const { return FAutoFitColWidths; }
    void SetAutoFitColWidths(bool Value);
    int MinAutoFitWidth() const { return FMinAutoFitWidth; }
    void SetMinAutoFitWidth(int Value);
    //! Best fit of the listed columns over the title, at most CheckRowCount records (all when
    //! negative) and at most MaxWaitingTime milliseconds (none when ≤ 0).
    void OptimizeColsWidth(const QList<TColumnVo*>& ColumnsList, int CheckRowCount = -1, int MaxWaitingTime = 0);
    void OptimizeAllColsWidth(int CheckRowCount = -1, int MaxWaitingTime = 0);

    // --- Look ------------------------------------------------------------------------------------
    TDBGridTitleParamsVo* TitleParams() const { return FTitleParams; }
    TDBGridIndicatorParamsVo* IndicatorParams() const { return FIndicatorParams; }
    TDBGridVoIndicatorTitle* IndicatorTitle() const { return FIndicatorTitle; }
    TDBGridVoPopupMenuParams* PopupMenuParams() const { return FPopupMenuParams; }
    TGridTreeViewParamsVo* TreeViewParams() const { return FTreeViewParams; }
    TGridEmptyDataInfoVo* EmptyDataInfo() const { return FEmptyDataInfo; }
    TDBGridLineParamsVo* GridLineParams() const;
    QFont TitleFont() const override;
    void SetTitleFont(const QFont& Value);
    //! Not owned; images of the titles.
    TImageListVo* TitleImages() const { return FTitleImages.data(); }
    void SetTitleImages(TImageListVo* Value);
    //! Colours of even and odd data rows (counted from the first record of the window).
    TColor EvenRowColor() const { return FEvenRowColor; }
    void SetEvenRowColor(TColor Value);
    TColor OddRowColor() const { return FOddRowColor; }
    void SetOddRowColor(TColor Value);
    //! The grid's own style, or nullptr for the default style.
    TDBGridVoStyle* Style() const { return FStyle.data(); }
    void SetStyle(TDBGridVoStyle* Value);
    //! The style in use: the grid's own, else the default.
    TDBGridVoStyle* ActualStyle() const;
    //! The behaviour object.
    TDBGridVoCenter* Center() const;

    // --- Records ---------------------------------------------------------------------------------
    bool Bof() const;
    bool Eof() const;
    //! Data rows of the grid (at least 1): the buffered window, or one per view record in
    //! view-scroll mode.
    int DataRowCount() const;
    //! Records behind the data rows: the link's buffered records, or the view's records.
    int DataRecordCount() const;
    //! Data rows that fit the client area (the page of the scroll commands).
    int VisibleDataRowCount() const;
    //! Over a memory table (TryUseMemTableInt) with the behaviour's TryUseViewScroll on: one grid
    //! row per view record, read by instant reads.
    bool ViewScrollActive() const;
    //! View-scroll mode with UseExtendedScrollingForMemTable: the bar scrolls pixels.
    bool ExtendedScrolling() const;
    bool TryUseMemTableInt() const { return FTryUseMemTableInt; }
    void SetTryUseMemTableInt(bool Value);
    //! The data row of the current record (0-based), −1 without an active link; also while a
    //! paint pass reads other records of the window.
    int CurrentDataRow() const;
    //! The data row whose record the fields show now: the row being drawn while a paint pass
    //! reads other records (in cell events, say), else the current one.
    int ReadingDataRow() const;
    //! Remembers the current record and its distance from the top visible row.
    void SaveBookmark();
    //! Goes back to the remembered record at its remembered distance; nothing when it is gone.
    void RestoreBookmark();
    //! The same through the values of key fields (';'-separated names).
    void SaveVertPos(const QString& KeyFieldNames);
    void RestoreVertPos(const QString& KeyFieldNames);
    //! Where cell (ACol, ARow) lies; AreaCol and AreaRow count from the start of that area.
    //! Raises for a row between the filter rows and the data that the layout does not know.
    TCellAreaTypeVo GetCellAreaType(int ACol, int ARow, int& AreaRow, int& AreaCol) const;
    enum TIndicatorMarkVo { imArrowVo, imSelectedArrowVo, imSearchVo, imEditVo, imInsertVo };
    //! The mark of the current record's indicator: insert, edit, search, then the arrow.
    TIndicatorMarkVo CurrentIndicatorMark(bool RowSelected) const;

    // --- Loading status (DBGridVoLoading.cpp) ----------------------------------------------------
    //! Covers the grid with the loading picture, fading to it over RenderDuration ms (−1: the
    //! style's). Calls nest: only the outermost pair acts.
    void StartLoadingStatus(const QString& LoadingCaption = QString(), int RenderDuration = -1,
                            bool ShowCaption = true);
    //! Ends one StartLoadingStatus; the last fades back to the grid. Raises without a start.
    void FinishLoadingStatus(int RenderDuration = -1);
    //! Nesting depth of the loading status (0: not loading).
    int LoadingStatusDepth() const { return FLoadingStatusDepth; }
    //! The caption the loading picture shows (empty when not loading).
    QString LoadingStatusCaption() const { return FLoadingCaption; }
    //! Weight (0..255) of the picture being faded to; 255 when no fade runs.
    int LoadingFadeWeight() const;
    bool LoadingFadeRunning() const;

    //! The text a data cell shows: record DataRow of the window, visible column VisibleCol;
    //! empty outside the records.
    QString DataCellText(int DataRow, int VisibleCol);
    //! Copies the selected column's value from the previous record (Ctrl+').
    void CopyValueFromPreviousRecord();

    // --- Title click and sorting -----------------------------------------------------------------
    //! A click on the title of Column: OnTitleBtnClick, the marker cycle with auto sort marking
    //! (KeepMulti with Ctrl) and, without Ctrl, the sorting; then OnTitleClick.
    void TitleClick(TColumnVo* Column, Qt::KeyboardModifiers Modifiers);
    //! Applies the markers: OnSortMarkingChanged, else the behaviour object's default sorting. A
    //! failing sort puts the previous markers back and raises.
    void ApplySorting();
    //! The grid cell at a logical client point, with the column's title under it.
    TGridCoord MouseCoord(QPoint Pos);

    // --- Menus (DBGridVoMenus.cpp) ---------------------------------------------------------------
    //! The grid's own context menu (not owned).
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    //! Builds the indicator title menu in place of the default.
    std::function<void(TCustomDBGridVo* Grid, QMenu* Menu)> OnBuildIndicatorTitleMenu;
    //! The indicator press: may mark the press processed before the default runs.
    std::function<void(TCustomDBGridVo* Grid, TGridCoord Cell, bool& Processed)> OnIndicatorTitleMouseDown;
    //! The shared indicator title menu, built afresh (owned by the grid).
    QMenu* IndicatorTitleMenu();
    //! Visible columns (captions with "|" as " - "), then cut, copy, paste, delete, select all
    //! and the indicator title's own drop-down items.
    void DefaultBuildIndicatorTitleMenu(QMenu* Menu);
    //! The menu a context request on Cell shows (nullptr: none); with BuildMenuOnPopup the
    //! shared global menu holding a copy of it.
    QMenu* GetCellPopupMenu(TGridCoord Cell);
    bool CanExecuteEditAction(TGridEditActionVo Action) const;
    //! Runs an edit action of the menus on the current cell or record.
    void ExecuteEditAction(TGridEditActionVo Action);

    // --- Painting hooks --------------------------------------------------------------------------
    //! Whether a column's cell of a data row shows its edit button (AlwaysShowEditButton and
    //! every member of EditButtonsShowOptions).
    bool IsDrawEditButton(TColumnVo* Column, int ARow) const;
    //! The default painting of a data cell (see DBGridVoPaint.cpp for the steps).
    virtual void DefaultDrawColumnDataCell(QPainter& Canvas, TGridDrawAreaParamsVo& Area, TColCellParamsVo& Params,
                                           TColumnVo* Column);

    // --- Events ----------------------------------------------------------------------------------
    TAdvDrawDataCellEvent OnAdvDrawDataCell;
    TColumnEvent OnCellClick;
    TColumnMovedEvent OnColumnMoved;
    TNotifyEvent OnColWidthsChanged;
    TDrawColumnCellEvent OnDrawColumnCell;
    TDrawDataCellEvent OnDrawDataCell;
    TGetCellParamsEvent OnGetCellParams;
    TGetRowHeightEvent OnGetRowHeight;
    TNotifyEvent OnSortMarkingChanged;
    TTitleBtnClickEvent OnTitleBtnClick;
    TColumnEvent OnTitleClick;
    std::function<void(TCustomDBGridVo* Sender, TGridCoord Cell, Qt::MouseButton Button, Qt::KeyboardModifiers Shift)>
        OnCellMouseClick;

    // --- Axis host -------------------------------------------------------------------------------
    void BarsChanged(TAxisBarVo* Bar) override;
    void BarRemoving(TAxisBarVo* Bar) override;

protected:
    // --- Layout (DBGridVoLayout.cpp) -------------------------------------------------------------
    void InternalLayout() override;
    void LayoutFinished() override;
    //! The cell counts and lengths of the columns axis.
    virtual void LayoutColumns();
    //! Default row height, title heights and the rows of the record window.
    virtual void LayoutRows();
    //! Seam: the footers (Part of the sums) add their rows here; none yet.
    virtual int FullFooterRowCount() const { return 0; }
    //! Seam: the filter row under the titles adds a row here; none yet.
    virtual int SubTitleRowCount() const { return 0; }
    int CalcIndicatorWidth() const;
    int CalcDefaultRowHeight();
    int CalcTitleRowHeight();
    void BuildMultiTitleTree();

    // --- Widths (DBGridVoWidths.cpp) -------------------------------------------------------------
    //! Fits the visible auto-fit columns into the grid's width.
    virtual void DoAutoFitColWidths();
    //! The user resized a column in the grid: widths or weights follow (see the class notes).
    void ColWidthsChanged() override;
    //! A scroll bar came or went: the width to fit into changed.
    void ScrollBarShowingChanged() override;

    // --- Records (DBGridVoRecords.cpp) -----------------------------------------------------------
    //! Seam: the record window. Now: the data link buffers as many records as fit; the grid
    //! has one data row per buffered record. The view-scroll mode over memory tables replaces
    //! these hooks.
    virtual void UpdateRowCount();
    virtual void UpdateCurrentRow();
    void LinkActive(bool Value) override;
    void DataChanged() override;
    void RecordChanged(TField* Field) override;
    void Scroll(int Distance) override;
    void EditingChanged() override;
    void GetDataForVertScrollBar(std::int64_t& APosition, std::int64_t& AMin, std::int64_t& AMax,
                                 std::int64_t& APageSize) override;
    //! A vertical scroll-bar command: moves the dataset (or scrolls pixels with extended scrolling).
    virtual void VertScrollCommand(int ScrollCode, int Pos);
    //! The dataset scrolled by fewer records than the visible rows: the data area moves by
    //! Pixels (negative: up) and only what is uncovered is repainted.
    virtual void ScrollDataArea(int Pixels);
    //! The dataset jumped: the data area is repainted whole.
    virtual void InvalidateDataArea();
    //! Makes data row DataRow the record that field reads see until the scope ends.
    class TRowReadScopeVo
    {
    public:
        TRowReadScopeVo(TCustomDBGridVo* Grid, int DataRow);
        ~TRowReadScopeVo();
        TRowReadScopeVo(const TRowReadScopeVo&) = delete;
        TRowReadScopeVo& operator=(const TRowReadScopeVo&) = delete;

    private:
        TCustomDBGridVo* FGrid;
        int FOldActive;
        int FOldInstantRow;
    };
    //! Points field reads at DataRow (the paint pass keeps it until its scope ends).
    void ReadDataRow(int DataRow);
    bool SelectCell(int ACol, int ARow) override;

    // --- Painting (DBGridVoPaint.cpp, DBGridVoTitles.cpp) ----------------------------------------
    void paintEvent(QPaintEvent* event) override;
    void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    bool CellHasVertLine(int ACol, int ARow) const override;
    bool CellHasHorzLine(int ACol, int ARow) const override;
    void DrawCellLines(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void DrawEmptySpace(QPainter& p, int ACol, int ARow, const QRect& ARect) override;
    //! The steps of a data cell (pipeline order).
    virtual void DrawDataCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    //! Seam: the titles part paints images, indexes and filter buttons here as well.
    virtual void DrawTitleCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    //! Seam: record marks, numbers and check boxes of the indicator.
    virtual void DrawIndicatorCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState);
    //! Seam: the tree area and the detail sign of the first visible column; answers the width
    //! they took (0 here).
    virtual int DrawFirstColumnExtras(QPainter& p, const QRect& ARect, TColumnVo* Column);
    //! The background and font colour of a data cell (column, even/odd rows, highlight, events).
    //! FontColor is the text colour (RGB), which a QFont does not carry; answers whether the
    //! cell is highlighted.
    virtual bool GetCellParams(TColumnVo* Column, int DataRow, TGridDrawState State, TColCellParamsVo& Params,
                               TColor& FontColor, TGridDrawAreaParamsVo* Area = nullptr);
    void UpdateCellTextBoundsAtPos(int ACol, int ARow) override;
    //! The column a data cell shows; nullptr for titles, the indicator and empty cells.
    TAxisBarVo* AxisBarAt(int ACol, int ARow) const override;
    bool DefaultDataHorzLines() const override { return FOptions.Contains(dgRowLines); }
    bool DefaultDataVertLines() const override { return FOptions.Contains(dgColLines); }

    // --- Mouse and keys (DBGridVoRecords.cpp, DBGridVoTitles.cpp) --------------------------------
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void KeyDown(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    //! Insert: a new record when allowed.
    virtual void InsertRecordByKey();

    // --- Column moves (DBGridVoDragging.cpp) -----------------------------------------------------
    bool BeginColumnDrag(int& Origin, int& Destination, const QPoint& MousePt) override;
    bool CheckColumnDrag(int& Origin, int& Destination, const QPoint& MousePt) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    //! The menu of Cell by precedence: title menus in the title rows, the column's, the grid's,
    //! then the indicator menu when the grid uses it.
    virtual QMenu* InternalGetCellPopupMenu(TGridCoord Cell);
    //! Adds the cell-dependent items to the global menu being built on popup.
    virtual void BuildCellPopupMenu(TGridCoord Cell, QMenu* Menu);
    virtual void ShowCellPopupMenu(QMenu* Menu, QPoint Pos);
    void contextMenuEvent(QContextMenuEvent* event) override;
    //! The indicator title press after the events: pops the indicator title menu up.
    virtual void DefaultIndicatorTitleMouseDown(TGridCoord Cell);
    //! Seam: the selection model selects everything for the menu's "Select All".
    virtual void SelectAllByMenu() { }
    //! Seam: the selection model tells whether a data row's record is selected (its check box).
    virtual bool DataRowSelected(int) const { return false; }
    //! Seam: the selection model toggles a data row's record (a click on its check box).
    virtual void ToggleDataRowSelected(int) { }
    //! The row-select check box of grid row ARow as painted (empty without one).
    QRect RowSelCheckBoxRect(int ARow);
    //! Seam: an incremental search or the search panel's in-place mode is running (search mark).
    virtual bool SearchMarkShowing() const { return false; }
    //! Seam: the selection model's selected columns; a block of them moves as one. Empty here.
    virtual QList<TColumnVo*> SelectedColumnsForMove() const { return {}; }

public:
    //! Moves the columns of Block (in their column order) as one block to the data column
    //! position ToIndex: after the nearest unselected column at or before the target.
    void MoveColumnBlock(const QList<TColumnVo*>& Block, int ToIndex);

protected:
    //! A drawing event raised: reported once through the application's handler, painting goes on.
    void ReportDrawingError();

private:
    friend class TColumnVo;
    friend class TColumnTitleVo;
    friend class TDBGridColumnsVo;
    friend class TDBGridTitleParamsVo;
    friend class TDBGridVoStyle;

    void ApplyOptionsToCore();
    void HookVertScrollBar();
    //! Tells accessibility tools which cell is current now (when any tool listens).
    void NotifyAccessibleCurrentCell();
    void RebuildSortMarkedColumns();
    bool CheckFrozenCols(int Value) const;
    bool ColumnsCustomizedOrActive() const;
    void SyncCurrentRowFromLink();
    void UpdateViewScrollRowCount();
    void UpdateStandardRowCount();
    int BufferCountForClient() const;
    int FixedRowsHeight() const;
    void SetInstantReadRow(int DataRow);
    void ScrolledBy(int Distance);
    void InvalidateGridRow(int ARow);
    QRect DataAreaRect();
    void MoveByFivePositionRule(int Pos);
    struct TIndicatorAreasVo
    {
        QRect Mark, CheckBox, Numbers;
    };
    TIndicatorAreasVo IndicatorAreas(const QRect& Content) const;
    void DrawRowSelCheckBox(QPainter& p, const QRect& Box, bool Checked, bool Hot);
    void DrawIndicatorMark(QPainter& p, const QRect& Mark, TIndicatorMarkVo Kind);
    void DrawIndicatorTitleCell(QPainter& p, const QRect& Content);
    static QString ColumnMenuCaption(TColumnVo* Column);
    void ToggleColumnVisible(TColumnVo* Column);
    void CopyMenuItems(QMenu* From, QMenu* To);
    //! Paints the loading picture or the fade instead of the grid; false when not loading.
    bool PaintLoadingStatus(QPainter& p);
    QImage GridImage();
    void StartFade(QImage From, QImage To, int Duration, bool Finishing);
    void FadeTick();
    void DrawRecNoArea(QPainter& p, int ARow, const QRect& Area);
    void MoveToDataRow(int DataRow);
    bool TitleCellAt(QPoint Pos, int& ACol) const;
    bool InMultiTitleGroupArea(int ACol, QPoint Pos) const;
    void DrawMultiTitleGroups(QPainter& p, TColumnVo* Column, const QRect& ARect);
    QRect TitleTextRect(const QRect& ARect, TColumnVo* Column, int WIndent) const;
    void DrawColumnText(QPainter& p, const QRect& ARect, TColumnVo* Column, const TColCellParamsVo& Params,
                        TColor FontColor);
    QString CellDisplayText(TColumnVo* Column, int DataRow);
    bool HideDuplicateAbove(TColumnVo* Column, int DataRow, const QString& Text);
    bool HideDuplicateBelow(TColumnVo* Column, int DataRow, const QString& Text);
    void DrawRequiredMarker(QPainter& p, const QRect& ARect, TColumnVo* Column, int DataRow, const QString& Text);
    void DrawFocusRectFor(QPainter& p, const QRect& ARect, bool Highlighted);
    int BestFitWidth(TColumnVo* Column) const;

    // Option sets
    TDBGridOptions FOptions;
    TDBGridVoOptions FOptionsVo;
    TGridIndicatorOptionsVo FIndicatorOptions{gioShowRowIndicatorVo};
    TDBGridVoAllowedSelections FAllowedSelections{gstRecordBookmarks, gstRectangle, gstColumns, gstAll};
    TGridEditActionsVo FEditActions;
    TEditButtonsShowOptionsVo FEditButtonsShowOptions;
    bool FSortLocal = false;

    // Layout
    int FIndicatorOffset = 1;
    int FTopDataOffset = 1;
    int FFrozenCols = 0;
    int FContraColCount = 0;
    int FRowHeight = 0;
    int FRowLines = 0;
    bool FRowSizingAllowed = false;
    int FStdDefaultRowHeight = 18;
    int FTitleRowHeight = 0;
    int FIndicatorWidth = 11;
    int FExtraFirstColumnWidth = 0;
    bool FAutoFitColWidths = false;
    int FMinAutoFitWidth = 0;
    bool FInAutoFit = false;
    bool FInColWidthsChanged = false;
    TDBGridMultiTitleTreeListVo FHeadTree;

    // Look
    TDBGridTitleParamsVo* FTitleParams = nullptr;         // Qt child
    TDBGridIndicatorParamsVo* FIndicatorParams = nullptr; // Qt child
    TDBGridVoIndicatorTitle* FIndicatorTitle = nullptr;   // Qt child
    TDBGridVoPopupMenuParams* FPopupMenuParams = nullptr; // Qt child
    TGridTreeViewParamsVo* FTreeViewParams = nullptr;     // Qt child
    TGridEmptyDataInfoVo* FEmptyDataInfo = nullptr;       // Qt child
    QPointer<TImageListVo> FTitleImages;
    TColor FEvenRowColor = clWindow;
    TColor FOddRowColor = clWindow;
    QPointer<TDBGridVoStyle> FStyle;

    // Columns
    mutable TColumnsVoList FVisibleColumns;
    mutable bool FVisibleColumnsValid = false;
    TColumnsVoList FSortMarkedColumns;

    // Records and gestures
    bool FSyncingCurrentRow = false;
    int FPressedCol = -1;
    QPoint FPressedPos;
    bool FTitlePressed = false;
    struct TSavedBookmarkVo
    {
        TBookmark Bookmark;
        int Distance = 0;
        bool Valid = false;
    } FSavedBookmark;
    QList<Variant> FSavedKeyValues;
    int FSavedKeyDistance = 0;
    QSet<QString> FReportedDrawingErrors;
    int FPaintFirstRecNo = 0;
    bool FSortMarkingPending = false;
    int FPaintActiveRecord = -1;
    bool FTryUseMemTableInt = true;
    int FInstantReadRow = -1; // the view row an instant read holds, −1 for none
    int FSelRow = -1;         // grid row of the previously current record
    int FLastVertScrollPos = 1;
    std::function<void(int, int)> FCoreVertScroll;
    // Menus
    QPointer<QMenu> FPopupMenu;
    QPointer<QMenu> FIndicatorTitleMenu; // Qt child
    QPointer<QMenu> FGlobalPopupMenu;    // Qt child
    bool FIndicatorTitleDown = false;
    int FHotCheckBoxRow = -1;
    // Loading status
    int FLoadingStatusDepth = 0;
    QString FLoadingCaption;
    QImage FLoadingPicture;
    QImage FFadeFrom;
    QImage FFadeTo;
    qint64 FFadeStart = 0;
    int FFadeDuration = 0;
    bool FFadeFinishing = false;
    std::unique_ptr<ITimerVo> FFadeTimer;
};

//! The data grid with its properties published.
class TDBGridVo : public TCustomDBGridVo
{
    Q_OBJECT

public:
    explicit TDBGridVo(QWidget* parent = nullptr) : TCustomDBGridVo(parent) { }
};

} // namespace vorlane
