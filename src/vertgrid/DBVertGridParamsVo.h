#pragma once
/*
 * The parameter objects of the vertical grid: the defaults of its rows (TFieldRowDefValuesVo
 * with the label's defaults), the label column (TDBVertGridLabelColParamVo), the data column
 * (TDBVertGridDataColParamsVo) and the lines (TDBVertGridLineParamsVo).
 * Colours left at clDefault and fonts that follow their parent are resolved only when read;
 * line switches without a stored value follow the grid's options. Every change tells the grid,
 * which repaints or lays out again.
 */
#include "dbaxisgrid/AxisBarParamsVo.h"
#include "vertgrid/DBVertGridTypesVo.h"

#include <QFont>
#include <QPointer>

Q_MOC_INCLUDE("editors/ImageListVo.h")

namespace vorlane {

class TCustomDBVertGridVo;
class TImageListVo;

// --- Row defaults ---------------------------------------------------------------------------------

class TRowLabelDefValuesVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool FitHeightToData READ FitHeightToData WRITE SetFitHeightToData)
    Q_CLASSINFO("FitHeightToData", "default False")
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_CLASSINFO("WordWrap", "default False")

public:
    explicit TRowLabelDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent = nullptr);

    bool FitHeightToData() const { return FFitHeightToData; }
    void SetFitHeightToData(bool Value);
    //! Labels wrap their captions at word breaks.
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    void Assign(const TPersistent* Source) override;

private:
    TCustomDBAxisGridVo* FGrid;
    bool FFitHeightToData = false;
    bool FWordWrap = false;
};

class TFieldRowDefValuesVo : public TAxisBarDefValuesVo
{
    Q_OBJECT
    // The rows have labels, not titles.
    Q_PROPERTY(vorlane::TAxisBarCaptionDefValuesVo* Title READ Title STORED false)
    Q_PROPERTY(bool FitRowHeightToData READ FitRowHeightToData WRITE SetFitRowHeightToData)
    Q_CLASSINFO("FitRowHeightToData", "default False")
    Q_PROPERTY(vorlane::TRowLabelDefValuesVo* RowLabel READ RowLabel)

public:
    //! The grid may still be under construction: it is told of changes as a vertical grid later.
    explicit TFieldRowDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent = nullptr);

    bool FitRowHeightToData() const { return FFitRowHeightToData; }
    void SetFitRowHeightToData(bool Value);
    TRowLabelDefValuesVo* RowLabel() const { return FRowLabel; }

    void Assign(const TPersistent* Source) override;

private:
    TRowLabelDefValuesVo* FRowLabel; // Qt child
    bool FFitRowHeightToData = false;
};

// --- Label column ---------------------------------------------------------------------------------

class TDBVertGridLabelColParamVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TDBVertGridFillStyleVo FillStyle READ FillStyle WRITE SetFillStyle)
    Q_CLASSINFO("FillStyle", "default vgfsDefaultVo")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(int HorzLineColor READ HorzLineColor WRITE SetHorzLineColor)
    Q_CLASSINFO("HorzLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool HorzLines READ HorzLines WRITE SetHorzLines)
    Q_CLASSINFO("HorzLines", "stored HorzLinesStored")
    Q_PROPERTY(vorlane::TImageListVo* Images READ Images WRITE SetImages)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(int SecondColor READ SecondColor WRITE SetSecondColor)
    Q_CLASSINFO("SecondColor", "type TColor default clDefault")
    Q_PROPERTY(int VertLineColor READ VertLineColor WRITE SetVertLineColor)
    Q_CLASSINFO("VertLineColor", "type TColor default clDefault")
    Q_PROPERTY(bool VertLines READ VertLines WRITE SetVertLines)
    Q_CLASSINFO("VertLines", "stored VertLinesStored")

public:
    explicit TDBVertGridLabelColParamVo(TCustomDBVertGridVo* AGrid, QObject* Parent = nullptr);

    //! clDefault: the grid's fixed colour.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor ActualColor() const;
    TDBVertGridFillStyleVo FillStyle() const { return FFillStyle; }
    void SetFillStyle(TDBVertGridFillStyleVo Value);
    //! The grid's font while ParentFont.
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return !FFont.Parent(); }
    bool ParentFont() const { return FFont.Parent(); }
    void SetParentFont(bool Value);
    //! clDefault: the grid's fixed line colours.
    TColor HorzLineColor() const { return FHorzLineColor; }
    void SetHorzLineColor(TColor Value);
    TColor VertLineColor() const { return FVertLineColor; }
    void SetVertLineColor(TColor Value);
    //! The grid's dgvhRowLines / dgvhColLines unless set.
    bool HorzLines() const;
    void SetHorzLines(bool Value);
    Q_INVOKABLE bool HorzLinesStored() const { return FHorzLinesStored; }
    bool VertLines() const;
    void SetVertLines(bool Value);
    Q_INVOKABLE bool VertLinesStored() const { return FVertLinesStored; }
    //! Not owned; the images the labels' ImageIndex picks.
    TImageListVo* Images() const;
    void SetImages(TImageListVo* Value);
    //! The gradient's other end (vgfsGradientVo); clDefault: a lighter shade of the colour.
    TColor SecondColor() const { return FSecondColor; }
    void SetSecondColor(TColor Value);

    void Assign(const TPersistent* Source) override;

private:
    void Changed();

    TCustomDBVertGridVo* FGrid;
    TColor FColor = clDefault;
    TDBVertGridFillStyleVo FFillStyle = vgfsDefaultVo;
    TParentedFontVo FFont;
    TColor FHorzLineColor = clDefault;
    TColor FVertLineColor = clDefault;
    bool FHorzLines = true;
    bool FHorzLinesStored = false;
    bool FVertLines = true;
    bool FVertLinesStored = false;
    QPointer<TImageListVo> FImages;
    TColor FSecondColor = clDefault;
};

// --- Data column ----------------------------------------------------------------------------------

class TDBVertGridDataColParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(int ColWidth READ ColWidth WRITE SetColWidth)
    Q_CLASSINFO("ColWidth", "default 0")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_CLASSINFO("Font", "stored IsFontStored")
    Q_PROPERTY(int MaxRowHeight READ MaxRowHeight WRITE SetMaxRowHeight)
    Q_CLASSINFO("MaxRowHeight", "default 0")
    Q_PROPERTY(int MaxRowLines READ MaxRowLines WRITE SetMaxRowLines)
    Q_CLASSINFO("MaxRowLines", "default 0")
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_CLASSINFO("ParentFont", "default True")
    Q_PROPERTY(
        vorlane::TPersistentAlignmentVo PersistentAlignment READ PersistentAlignment WRITE SetPersistentAlignment)
    Q_CLASSINFO("PersistentAlignment", "default palLeftJustifyVo")
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("RowHeight", "default 0")
    Q_PROPERTY(int RowLines READ RowLines WRITE SetRowLines)
    Q_CLASSINFO("RowLines", "default 0")

public:
    explicit TDBVertGridDataColParamsVo(TCustomDBVertGridVo* AGrid, QObject* Parent = nullptr);

    //! clDefault: each row's own colour (the grid's colour by default).
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    //! 0: the data column takes the width the label column leaves.
    int ColWidth() const { return FColWidth; }
    void SetColWidth(int Value);
    QFont Font() const;
    void SetFont(const QFont& Value);
    Q_INVOKABLE bool IsFontStored() const { return !FFont.Parent(); }
    bool ParentFont() const { return FFont.Parent(); }
    void SetParentFont(bool Value);
    //! The cap of fitted heights: MaxRowHeight + MaxRowLines lines (none while both are 0).
    int MaxRowHeight() const { return FMaxRowHeight; }
    void SetMaxRowHeight(int Value);
    int MaxRowLines() const { return FMaxRowLines; }
    void SetMaxRowLines(int Value);
    TPersistentAlignmentVo PersistentAlignment() const { return FPersistentAlignment; }
    void SetPersistentAlignment(TPersistentAlignmentVo Value);
    //! The rows' default height: RowHeight + RowLines lines (the text height while both are 0).
    int RowHeight() const { return FRowHeight; }
    void SetRowHeight(int Value);
    int RowLines() const { return FRowLines; }
    void SetRowLines(int Value);

    void Assign(const TPersistent* Source) override;

private:
    template <typename T>
    void Set(T& Field, const T& Value);

    TCustomDBVertGridVo* FGrid;
    TColor FColor = clDefault;
    int FColWidth = 0;
    TParentedFontVo FFont;
    int FMaxRowHeight = 0;
    int FMaxRowLines = 0;
    TPersistentAlignmentVo FPersistentAlignment = palLeftJustifyVo;
    int FRowHeight = 0;
    int FRowLines = 0;
};

// --- Lines ----------------------------------------------------------------------------------------

//! The data lines and boundaries of the vertical grid, with the core's line colours it shows.
class TDBVertGridLineParamsVo : public TDBAxisGridLineParamsVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor BrightColor READ BrightColor WRITE SetBrightColor)
    Q_CLASSINFO("BrightColor", "type TColor stored IsBrightColorStored")
    Q_PROPERTY(vorlane::TColor DarkColor READ DarkColor WRITE SetDarkColor)
    Q_CLASSINFO("DarkColor", "type TColor stored IsDarkColorStored")
    Q_PROPERTY(vorlane::TColor DataHorzColor READ DataHorzColor WRITE SetDataHorzColor)
    Q_CLASSINFO("DataHorzColor", "type TColor stored IsDataHorzColorStored")
    Q_PROPERTY(vorlane::TColor DataVertColor READ DataVertColor WRITE SetDataVertColor)
    Q_CLASSINFO("DataVertColor", "type TColor stored IsDataVertColorStored")

public:
    explicit TDBVertGridLineParamsVo(TCustomDBAxisGridVo* AGrid, QObject* Parent = nullptr);

    TColor BrightColor() const { return Colors()->BrightColor(); }
    void SetBrightColor(TColor Value) { Colors()->SetBrightColor(Value); }
    Q_INVOKABLE bool IsBrightColorStored() const { return Colors()->IsBrightColorStored(); }
    TColor DarkColor() const { return Colors()->DarkColor(); }
    void SetDarkColor(TColor Value) { Colors()->SetDarkColor(Value); }
    Q_INVOKABLE bool IsDarkColorStored() const { return Colors()->IsDarkColorStored(); }
    TColor DataHorzColor() const { return Colors()->DataHorzColor(); }
    void SetDataHorzColor(TColor Value) { Colors()->SetDataHorzColor(Value); }
    Q_INVOKABLE bool IsDataHorzColorStored() const { return Colors()->IsDataHorzColorStored(); }
    TColor DataVertColor() const { return Colors()->DataVertColor(); }
    void SetDataVertColor(TColor Value) { Colors()->SetDataVertColor(Value); }
    Q_INVOKABLE bool IsDataVertColorStored() const { return Colors()->IsDataVertColorStored(); }
};

} // namespace vorlane
