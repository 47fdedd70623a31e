#pragma once
/*
 * The data grid's footers: TColumnFooterVo (what one footer cell of a column shows: a static
 * text, the current value of a field, or a running sum, average or count), TColumnFootersVo (the
 * per-row footers of a column), TDBGridFooterParamsVo (the look and height of the footer rows)
 * and TDBGridVoSumList (the grid's sum list, published as SumList).
 *
 * The grid reaches these classes, and they reach the grid, only through IDBGridFooterHostVo, so
 * they work (and are tested) without a grid; a column without such a grid gets the plain
 * defaults (window colour, the column's font, no tooltips).
 *
 * Invariants:
 *  - a footer of kind sum, average or count owns exactly one item of the grid's sum collection,
 *    kept in step with its kind and field (EnsureSumValue); every other kind owns none;
 *  - footer row i of a column shows Footers[i] when it exists, else the single Footer;
 *  - the footer texts never raise: a footer without field shows "0" for sums and averages, an
 *    overflowed sum shows nothing, a closed dataset shows no field value.
 */
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <vector>

#include "dbgrid/DBGridVoTypes.h"
#include "dbgrid/DBSumLst.h"
#include "platform/core/Collection.h"
#include "platform/core/Colors.h"
#include "platform/db/DB.h"

class QPainter;

namespace vorlane {

class TColumnVo;
class TColumnFootersVo;
class TDBGridFooterParamsVo;
class TDBGridVoSumList;
class TField;

enum TFooterValueType : int { fvtNon, fvtSum, fvtAvg, fvtCount, fvtFieldValue, fvtStaticText };

//! What footers ask of the grid they belong to; the data grid implements it.
class IDBGridFooterHostVo
{
public:
    virtual ~IDBGridFooterHostVo() = default;
    virtual TDBGridFooterParamsVo* FooterParams() const = 0;
    virtual TDBGridVoSumList* SumList() const = 0;
    //! The default of a footer's ToolTips (ColumnDefValues.Footer.ToolTips).
    virtual bool FooterToolTipsDefault() const = 0;
    //! The grid's own font (footer parameters with ParentFont use it).
    virtual QFont FooterGridFont() const = 0;
    //! dgRowLines / dgColLines: the defaults of the footer lines.
    virtual bool FooterGridRowLines() const = 0;
    virtual bool FooterGridColLines() const = 0;
    //! Footer row heights or the number of footer rows may have changed.
    virtual void FooterLayoutChanged() = 0;
    //! Repaints the footer rows.
    virtual void InvalidateFooter() = 0;
    //! The sum list's results changed: scroll bars (record count) and footer rows.
    virtual void FooterSumsChanged() = 0;
};

// =================================================================================================
// One footer
// =================================================================================================

class TColumnFooterVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment RESET ResetAlignment)
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")
    Q_PROPERTY(int Color READ Color WRITE SetColor RESET ResetColor)
    Q_CLASSINFO("Color", "type TColor stored IsColorStored")
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(bool EndEllipsis READ EndEllipsis WRITE SetEndEllipsis)
    Q_CLASSINFO("EndEllipsis", "default False")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips RESET ResetToolTips)
    Q_CLASSINFO("ToolTips", "stored IsToolTipsStored")
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(vorlane::TFooterValueType ValueType READ ValueType WRITE SetValueType)
    Q_CLASSINFO("ValueType", "default fvtNon")
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("WordWrap", "default False")

public:
    //! An item of a column's Footers.
    Q_INVOKABLE explicit TColumnFooterVo(TCollection* Collection = nullptr);
    //! A column's single Footer (a Qt child of the column).
    explicit TColumnFooterVo(TColumnVo* AColumn);
    ~TColumnFooterVo() override;

    //! The column of the collection the footer is in, else the column of a single Footer.
    TColumnVo* Column() const;
    //! The grid of the column when it serves footers, else nullptr.
    IDBGridFooterHostVo* Host() const;

    // --- Look ------------------------------------------------------------------------------------
    //! The field's alignment unless set (left without field).
    TAlignment Alignment() const;
    void SetAlignment(TAlignment AValue);
    void ResetAlignment();
    Q_INVOKABLE bool IsAlignmentStored() const { return FAlignmentAssigned; }
    //! The grid's footer colour unless set (window colour without grid).
    TColor Color() const;
    void SetColor(TColor AValue);
    void ResetColor();
    Q_INVOKABLE bool IsColorStored() const { return FColorAssigned; }
    //! The grid's footer font unless set, else the column's font.
    QFont Font() const;
    void SetFont(const QFont& AValue);
    void ResetFont();
    Q_INVOKABLE bool IsFontStored() const { return FFontAssigned; }
    //! ColumnDefValues.Footer.ToolTips unless set.
    bool ToolTips() const;
    void SetToolTips(bool AValue);
    void ResetToolTips();
    Q_INVOKABLE bool IsToolTipsStored() const { return FToolTipsAssigned; }
    bool EndEllipsis() const { return FEndEllipsis; }
    void SetEndEllipsis(bool AValue);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool AValue);

    // --- Content ---------------------------------------------------------------------------------
    //! FormatFloat syntax for sums, averages and counts; for field values the format of the
    //! field's kind (numbers, dates).
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& AValue);
    //! Empty: the column's field.
    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& AValue);
    //! The field name sums and field values use (FieldName, else the column's).
    QString ActualFieldName() const;
    //! The text of fvtStaticText.
    const QString& Value() const { return FValue; }
    void SetValue(const QString& AValue);
    TFooterValueType ValueType() const { return FValueType; }
    void SetValueType(TFooterValueType AValue);

    //! Keeps the footer's sum item in step with ValueType and the field (see the class notes).
    void EnsureSumValue();
    //! The sum item's result; Null without one (or while it overflowed).
    Variant GetSumValue() const;
    TDBSum* DBSum() const { return FDBSum.data(); }
    //! The text the footer cell shows (before OnGetFooterParams).
    QString FooterText() const;
    //! Forgets the assigned look (alignment, colour, font, tooltips).
    void RestoreDefaults();

    void Assign(const TPersistent* Source) override;
    QString DisplayName() const override;

private:
    void Changed();
    TField* FooterField() const;
    QString SumText() const;
    QString CountText() const;
    QString FieldValueText() const;

    //! The column of a single Footer (items of Footers take their collection's).
    TColumnVo* FColumn = nullptr;
    TAlignment FAlignment = taLeftJustify;
    bool FAlignmentAssigned = false;
    TColor FColor = clWindow;
    bool FColorAssigned = false;
    QFont FFont;
    bool FFontAssigned = false;
    bool FToolTips = false;
    bool FToolTipsAssigned = false;
    bool FEndEllipsis = false;
    bool FWordWrap = false;
    QString FDisplayFormat;
    QString FFieldName;
    QString FValue;
    TFooterValueType FValueType = fvtNon;
    QPointer<TDBSum> FDBSum;
};

//! The per-row footers of a column (owned by the column).
class TColumnFootersVo : public TCollection
{
    Q_OBJECT

public:
    explicit TColumnFootersVo(TColumnVo* AColumn);

    TColumnVo* Column() const { return FColumn; }
    TColumnFooterVo* Add() { return static_cast<TColumnFooterVo*>(TCollection::Add()); }
    TColumnFooterVo* Items(int Index) const { return ItemsAs<TColumnFooterVo>(Index); }
    //! What footer row Row shows: Items(Row) when it exists, else Single (the column's Footer).
    TColumnFooterVo* ForRow(int Row, TColumnFooterVo* Single) const;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TColumnVo* FColumn;
};

// =================================================================================================
// Footer rows
// =================================================================================================

//! The look and height of the footer rows (the grid's FooterParams).
class TDBGridFooterParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clWindow")
    Q_PROPERTY(vorlane::TGridCellFillStyleVo FillStyle READ FillStyle WRITE SetFillStyle)
    Q_CLASSINFO("FillStyle", "default cfstDefaultVo")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(int HorzLineColor READ HorzLineColor WRITE SetHorzLineColor)
    Q_CLASSINFO("HorzLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool HorzLines READ HorzLines WRITE SetHorzLines RESET ResetHorzLines)
    Q_CLASSINFO("HorzLines", "stored HorzLinesStored")
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("RowHeight", "default 0")
    Q_PROPERTY(int RowLines READ RowLines WRITE SetRowLines)
    Q_CLASSINFO("RowLines", "default 0")
    Q_PROPERTY(int VertLineColor READ VertLineColor WRITE SetVertLineColor)
    Q_CLASSINFO("VertLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool VertLines READ VertLines WRITE SetVertLines RESET ResetVertLines)
    Q_CLASSINFO("VertLines", "stored VertLinesStored")

public:
    //! Host may be nullptr (then the defaults are the plain ones).
    explicit TDBGridFooterParamsVo(IDBGridFooterHostVo* Host, QObject* Owner = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TGridCellFillStyleVo FillStyle() const { return FFillStyle; }
    void SetFillStyle(TGridCellFillStyleVo Value);
    //! The grid's font while ParentFont.
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return !FParentFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    //! clDefault: the grid's line colour.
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
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    int RowLines() const { return FRowLines; }
    void SetRowLines(int Value);

    //! The height of one footer row: RowHeight + RowLines × line height when either is set;
    //! else DefaultRowHeight (the data rows') when the footer font is as high as the grid font,
    //! else the height of "Wg" in the footer font + Interlinear.
    int CalcRowHeight(int DefaultRowHeight, int Interlinear) const;
    //! Computes the heights of RowCount footer rows (UpdateFooterRowHeights).
    void UpdateRowHeights(int RowCount, int DefaultRowHeight, int Interlinear);
    const std::vector<int>& CalculatedRowHeights() const { return FCalculatedRowHeights; }

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override { return parent(); }

private:
    void Changed(bool LayoutAffected);

    IDBGridFooterHostVo* FHost;
    TColor FColor = clWindow;
    TGridCellFillStyleVo FFillStyle = cfstDefaultVo;
    QFont FFont;
    bool FParentFont = true;
    TColor FHorzLineColor = clDefault;
    TColor FVertLineColor = clDefault;
    bool FHorzLines = true;
    bool FHorzLinesStored = false;
    bool FVertLines = true;
    bool FVertLinesStored = false;
    int FRowHeight = 0;
    int FRowLines = 0;
    std::vector<int> FCalculatedRowHeights;
};

//! What the default painting of a footer cell draws with.
struct TFooterCellDrawParamsVo
{
    QString Text;
    QFont Font;
    TColor FontColor = clWindowText;
    TColor Background = clWindow;
    TAlignment Alignment = taLeftJustify;
    //! The footer's WordWrap and the grid's allowing word wrap.
    bool WordWrap = false;
    bool EndEllipsis = false;
    //! dghFooter3D: the cell is inset by one pixel.
    bool Footer3D = false;
    bool Flat = false;
};

//! The rectangle the text of a footer cell goes in: inset by 1 with 3-D footers, then a text
//! margin of 1 (3-D) or 2, one less when flat.
QRect FooterCellTextRectVo(const QRect& CellRect, bool Footer3D, bool Flat);
//! Fills the cell (inset with 3-D footers) and draws the text.
void DrawFooterCellVo(QPainter& Canvas, const QRect& CellRect, const TFooterCellDrawParamsVo& Params);

// =================================================================================================
// The grid's sum list
// =================================================================================================

//! The producer the grid owns: created inactive, works at design time but hooks no dataset
//! events there, and tells the grid when the results change.
class TDBGridVoSumList : public TDBSumListProducer
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_CLASSINFO("Active", "default False")
    Q_PROPERTY(bool ExternalRecalc READ ExternalRecalc WRITE SetExternalRecalc)
    Q_CLASSINFO("ExternalRecalc", "default False")
    Q_PROPERTY(bool VirtualRecords READ VirtualRecords WRITE SetVirtualRecords)
    Q_CLASSINFO("VirtualRecords", "default False")

public:
    //! Host may be nullptr; Owner is the Qt parent (the grid).
    explicit TDBGridVoSumList(IDBGridFooterHostVo* AHost, QObject* Owner = nullptr);

    IDBGridFooterHostVo* Host() const { return FHost; }
    //! The grid is going: no more calls into it, no more dataset events.
    void DetachHost();

protected:
    bool CanHookEvents() const override;
    void DoSumListChanged() override;

private:
    IDBGridFooterHostVo* FHost;
};

//! Registers the member names of TFooterValueType for streams (idempotent).
bool DBGridFootersEnumNamesRegistered();

} // namespace vorlane
