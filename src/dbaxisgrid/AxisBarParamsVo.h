/*
 * Holds the settings of a data-aware grid and its bars, most of them as objects that keep a value,
 * report a change and work out a fallback when nothing was chosen. A title looks first at its own
 * assigned values, then at the grid-wide title defaults, then at the grid or a constant; captions
 * and fonts skip the middle step. Assigned flags lie in the bar for titles and in the object
 * itself for title defaults, border and lines. Default and title changes go out through the grid's
 * layout or the bar, while border and line changes only repaint. The cell parameters are plain
 * data and notify nobody.
 */
#pragma once
/*
 * The small persistents that hang off a data-aware axis grid and its bars:
 *  - TAxisBarCaptionDefValuesVo / TAxisBarDefValuesVo: the grid-wide defaults an unassigned bar
 *    property reads (the middle step of the cascade bar → grid defaults → field or grid);
 *  - TAxisBarTitleVo: a bar's title, whose assigned-value flags live in its bar;
 *  - TControlBorderVo: the grid's border;
 *  - TDBAxisGridLineParamsVo: line switches and colours the data-aware grids add to the core's;
 *  - TColCellParamsVo: the parameters of one cell that OnGetCellParams may change.
 * Every setter marks its value assigned and tells the owner, which repaints or re-lays out.
 */
#include "common/VorlaneVCL.h"
#include "dbaxisgrid/DBAxisGridTypesVo.h"
#include "editors/EditButtonsVo.h"
#include "grid/GridParamsVo.h"
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"
#include "platform/db/DB.h"

#include <QFont>
#include <QMenu>
#include <QPointer>
#include <functional>

namespace vorlane {

// Only declared here, so inline bodies in this header may store and return these pointers but not
// follow them. Methods that call into a bar or grid belong in the source file, which includes the
// full types.
class TAxisBarVo;
class TCustomDBAxisGridVo;

// --- Title defaults -------------------------------------------------------------------------------

enum TAxisBarCaptionDefValueVo : int { cvdpTitleColorVo, cvdpTitleAlignmentVo };
using TAxisBarCaptionDefValuesSetVo = TSet<TAxisBarCaptionDefValueVo>;

// Two kinds of value live here. Color and Alignment can be unassigned and then have a computed
// result; the other properties are plain switches that always have a value of their own and so
// have no reset.
class TAxisBarCaptionDefValuesVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TAlignment Alignment READ Alignment WRITE SetAlignment RESET ResetAlignment)
    Q_CLASSINFO("Alignment", "stored IsAlignmentStored")
    Q_PROPERTY(int Color READ Color WRITE SetColor RESET ResetColor)
    Q_CLASSINFO("Color", "type TColor stored IsColorStored")
    Q_PROPERTY(bool EndEllipsis READ EndEllipsis WRITE SetEndEllipsis)
    Q_CLASSINFO("EndEllipsis", "default False")
    Q_PROPERTY(vorlane::TTextOrientationVo Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Orientation", "default tohHorizontal")
    Q_PROPERTY(bool ShowImageAndText READ ShowImageAndText WRITE SetShowImageAndText)
    Q_CLASSINFO("ShowImageAndText", "default False")
    Q_PROPERTY(bool TitleButton READ TitleButton WRITE SetTitleButton)
    Q_CLASSINFO("TitleButton", "default False")
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips)
    Q_CLASSINFO("ToolTips", "default False")

public:
    // The grid may be null, in which case changes are reported to nobody. Parent is the Qt owner
    // and independent of the grid; without one the caller has to delete the object.
    explicit TAxisBarCaptionDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent = nullptr);

    TCustomDBAxisGridVo* Grid() const { return FGrid; }
    TAxisBarCaptionDefValuesSetVo AssignedValues() const { return FAssignedValues; }

    //! Left unless assigned.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    void ResetAlignment();
    // Invokable because the class info above names it as the stored condition, so it must be
    // callable by name through Qt's meta-object system. Renaming it means changing that string as
    // well.
    Q_INVOKABLE bool IsAlignmentStored() const { return FAssignedValues.Contains(cvdpTitleAlignmentVo); }
    //! The grid's fixed colour (button face without a grid) unless assigned.
    TColor Color() const;
    void SetColor(TColor Value);
    void ResetColor();
    Q_INVOKABLE bool IsColorStored() const { return FAssignedValues.Contains(cvdpTitleColorVo); }
    bool EndEllipsis() const { return FEndEllipsis; }
    void SetEndEllipsis(bool Value);
    TTextOrientationVo Orientation() const { return FOrientation; }
    void SetOrientation(TTextOrientationVo Value);
    bool ShowImageAndText() const { return FShowImageAndText; }
    void SetShowImageAndText(bool Value);
    bool TitleButton() const { return FTitleButton; }
    void SetTitleButton(bool Value);
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool Value);

    void Assign(const TPersistent* Source) override;

protected:
    // Virtual, so a descendant can react to every change in one place: setters, resets and Assign
    // all end here.
    virtual void Changed();

private:
    // Defined in the source file, so it can be used only from there; a call from another source
    // file would not link.
    template <typename T>
    void Set(T& Field, const T& Value);

    // Not owned. It is followed on each change and by Color(), so the grid has to outlive this
    // object or be null from the start.
    TCustomDBAxisGridVo* FGrid;
    // Has members for colour and alignment only. It starts empty, so a new object gives the grid's
    // fixed colour and left alignment.
    TAxisBarCaptionDefValuesSetVo FAssignedValues;
    // Counts only while its flag is in FAssignedValues; read it through Alignment(). The same
    // holds for FColor.
    TAlignment FAlignment = taLeftJustify;
    TColor FColor = clBtnFace;
    // The starting values here and below repeat the defaults given in the class info strings.
    // Change both together, or the declared default and the real one part ways.
    bool FEndEllipsis = false;
    TTextOrientationVo FOrientation = tohHorizontal;
    bool FShowImageAndText = false;
    bool FTitleButton = false;
    bool FToolTips = false;
};

// --- Bar defaults ---------------------------------------------------------------------------------

class TAxisBarDefValuesVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(bool AlwaysShowEditButton READ AlwaysShowEditButton WRITE SetAlwaysShowEditButton)
    Q_CLASSINFO("AlwaysShowEditButton", "default False")
    Q_PROPERTY(bool AutoDropDown READ AutoDropDown WRITE SetAutoDropDown)
    Q_CLASSINFO("AutoDropDown", "default False")
    Q_PROPERTY(bool DblClickNextVal READ DblClickNextVal WRITE SetDblClickNextVal)
    Q_CLASSINFO("DblClickNextVal", "default False")
    Q_PROPERTY(bool DropDownShowTitles READ DropDownShowTitles WRITE SetDropDownShowTitles)
    Q_CLASSINFO("DropDownShowTitles", "default False")
    Q_PROPERTY(bool DropDownSizing READ DropDownSizing WRITE SetDropDownSizing)
    Q_CLASSINFO("DropDownSizing", "default False")
    Q_PROPERTY(vorlane::TEditButtonDrawBackTimeVo EditButtonDrawBackTime READ EditButtonDrawBackTime WRITE
                   SetEditButtonDrawBackTime)
    Q_CLASSINFO("EditButtonDrawBackTime", "default edbtAlwaysVo")
    Q_PROPERTY(bool EndEllipsis READ EndEllipsis WRITE SetEndEllipsis)
    Q_CLASSINFO("EndEllipsis", "default False")
    Q_PROPERTY(bool HighlightRequired READ HighlightRequired WRITE SetHighlightRequired)
    Q_CLASSINFO("HighlightRequired", "default False")
    Q_PROPERTY(vorlane::TTextLayout Layout READ Layout WRITE SetLayout)
    Q_CLASSINFO("Layout", "default tlTop")
    Q_PROPERTY(vorlane::TAxisBarCaptionDefValuesVo* Title READ Title)
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips)
    Q_CLASSINFO("ToolTips", "default False")

public:
    // Passes the grid on to the title defaults it creates, so both report to the same one. The
    // title object becomes a Qt child and is deleted along with this one.
    explicit TAxisBarDefValuesVo(TCustomDBAxisGridVo* AGrid, QObject* Parent = nullptr);
    ~TAxisBarDefValuesVo() override;

    TCustomDBAxisGridVo* Grid() const { return FGrid; }

    bool AlwaysShowEditButton() const { return FAlwaysShowEditButton; }
    void SetAlwaysShowEditButton(bool Value);
    bool AutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool Value);
    bool DblClickNextVal() const { return FDblClickNextVal; }
    void SetDblClickNextVal(bool Value);
    bool DropDownShowTitles() const { return FDropDownShowTitles; }
    void SetDropDownShowTitles(bool Value);
    bool DropDownSizing() const { return FDropDownSizing; }
    void SetDropDownSizing(bool Value);
    //! When the bars' edit buttons paint their background, unless a button says.
    TEditButtonDrawBackTimeVo EditButtonDrawBackTime() const { return FEditButtonDrawBackTime; }
    void SetEditButtonDrawBackTime(TEditButtonDrawBackTimeVo Value);
    bool EndEllipsis() const { return FEndEllipsis; }
    void SetEndEllipsis(bool Value);
    bool HighlightRequired() const { return FHighlightRequired; }
    void SetHighlightRequired(bool Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    // Set once in the constructor and never replaced, so it is not null and may be followed
    // without a check. There is no setter; its values are changed in place or copied by Assign.
    TAxisBarCaptionDefValuesVo* Title() const { return FTitle; }
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool Value);

    // Takes over the title defaults too. A source of another class is passed to the base class,
    // and nothing is copied here.
    void Assign(const TPersistent* Source) override;

protected:
    //! Re-lays out the grid (button visibility and drop-down defaults change the cell layout).
    virtual void Changed();

private:
    template <typename T>
    void Set(T& Field, const T& Value);

    TCustomDBAxisGridVo* FGrid;
    // Stays valid for the life of this object. DefValues() of the bar titles returns this very
    // pointer, so titles see a changed default at their next read.
    TAxisBarCaptionDefValuesVo* FTitle; // Qt child
    // These switches have no assigned flag: for a bar, unassigned is a state of the bar, while the
    // grid-wide default always has an answer. The initial values match the class info defaults.
    bool FAlwaysShowEditButton = false;
    bool FAutoDropDown = false;
    bool FDblClickNextVal = false;
    bool FDropDownShowTitles = false;
    bool FDropDownSizing = false;
    TEditButtonDrawBackTimeVo FEditButtonDrawBackTime = edbtAlwaysVo;
    bool FEndEllipsis = false;
    bool FHighlightRequired = false;
    TTextLayout FLayout = tlTop;
    bool FToolTips = false;
};

// --- Title of a bar -------------------------------------------------------------------------------

class TAxisBarTitleVo : public TPersistent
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
    Q_PROPERTY(bool TitleButton READ TitleButton WRITE SetTitleButton RESET ResetTitleButton)
    Q_CLASSINFO("TitleButton", "stored IsTitleButtonStored")
    Q_PROPERTY(bool ToolTips READ ToolTips WRITE SetToolTips RESET ResetToolTips)
    Q_CLASSINFO("ToolTips", "stored IsToolTipsStored")

public:
    // The bar is also the Qt parent, so the title is deleted with it and FBar stays valid for as
    // long as the title exists. Apart from Grid(), the methods expect it not to be null.
    explicit TAxisBarTitleVo(TAxisBarVo* ABar);

    TAxisBarVo* Bar() const { return FBar; }
    TCustomDBAxisGridVo* Grid() const;

    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    void ResetAlignment();
    // True only when the value is assigned and also differs from the inherited one. It can thus be
    // false while Alignment() still returns the title's own value; the bar's flag alone decides
    // which value is used.
    Q_INVOKABLE bool IsAlignmentStored() const;
    //! The field's display name, else the bar's FieldName, unless assigned.
    QString Caption() const;
    void SetCaption(const QString& Value);
    void ResetCaption();
    Q_INVOKABLE bool IsCaptionStored() const;
    // Resolves in the order own colour, title defaults, grid's fixed colour, button face. The
    // first two count only while assigned.
    TColor Color() const;
    void SetColor(TColor Value);
    void ResetColor();
    Q_INVOKABLE bool IsColorStored() const;
    bool EndEllipsis() const;
    void SetEndEllipsis(bool Value);
    void ResetEndEllipsis();
    Q_INVOKABLE bool IsEndEllipsisStored() const;
    //! The grid's title font unless assigned.
    QFont Font() const;
    void SetFont(const QFont& Value);
    void ResetFont();
    Q_INVOKABLE bool IsFontStored() const;
    QString Hint() const { return FHint; }
    void SetHint(const QString& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TTextOrientationVo Orientation() const;
    void SetOrientation(TTextOrientationVo Value);
    void ResetOrientation();
    Q_INVOKABLE bool IsOrientationStored() const;
    //! Not owned; the grid's own menu when none.
    QMenu* PopupMenu() const { return FPopupMenu.data(); }
    // Stores the reference without telling the bar, unlike the setters of Hint and ImageIndex, so
    // no repaint or new layout follows.
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    bool TitleButton() const;
    void SetTitleButton(bool Value);
    void ResetTitleButton();
    Q_INVOKABLE bool IsTitleButtonStored() const;
    bool ToolTips() const;
    void SetToolTips(bool Value);
    void ResetToolTips();
    Q_INVOKABLE bool IsToolTipsStored() const;

    //! Forgets every assigned title value.
    void RestoreDefaults();
    // Copies values but not flags, which belong to the bar. Called alone, it leaves each property
    // assigned or unassigned as before: a copied caption shows only if this title's bar already
    // has cvTitleCaption set.
    void Assign(const TPersistent* Source) override;

protected:
    //! The grid's title defaults, or nullptr without a grid.
    TAxisBarCaptionDefValuesVo* DefValues() const;
    bool IsAssigned(TAxisBarVoValue Value) const;
    void Changed();

private:
    // Takes the flag together with the field it guards. The pair must match: a wrong flag would
    // store the value but leave the getter reading the inherited one.
    template <typename T>
    void Set(TAxisBarVoValue Flag, T& Field, const T& Value);
    void Reset(TAxisBarVoValue Flag);

    TAxisBarVo* FBar;
    // From here on, a field that has a flag means nothing by itself; without the flag it may hold
    // a leftover from before a reset. FHint, FImageIndex and FPopupMenu have no flag and are read
    // directly.
    TAlignment FAlignment = taLeftJustify;
    QString FCaption;
    TColor FColor = clBtnFace;
    bool FEndEllipsis = false;
    QFont FFont;
    QString FHint;
    // Starts at -1 because 0 is already a valid index.
    int FImageIndex = -1;
    TTextOrientationVo FOrientation = tohHorizontal;
    // A QPointer turns null by itself when the menu is destroyed elsewhere, so PopupMenu() then
    // returns nullptr and not a dangling address.
    QPointer<QMenu> FPopupMenu;
    bool FTitleButton = false;
    bool FToolTips = false;
};

// --- Border ---------------------------------------------------------------------------------------

enum TBevelEdgeVo : int { beLeftVo, beTopVo, beRightVo, beBottomVo };
using TBevelEdgesVo = TSet<TBevelEdgeVo>;

// Works for any widget but treats a grid specially: there Style is passed through to the grid,
// while the other properties are kept here and only trigger a repaint of the control.
class TControlBorderVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_CLASSINFO("Ctl3D", "default True")
    Q_PROPERTY(vorlane::TBevelEdgesVo EdgeBorders READ EdgeBorders WRITE SetEdgeBorders)
    Q_PROPERTY(bool ExtendedDraw READ ExtendedDraw WRITE SetExtendedDraw)
    Q_CLASSINFO("ExtendedDraw", "stored ExtendedDrawStored")
    Q_PROPERTY(vorlane::TGridBorderStyleVo Style READ Style WRITE SetStyle)
    Q_CLASSINFO("Style", "default bsSingleVo")

public:
    // The control may be null; the object then just holds values. It is not taken over, so
    // deleting the border leaves the control alone.
    explicit TControlBorderVo(QWidget* AControl, QObject* Parent = nullptr);

    QWidget* Control() const { return FControl; }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    TBevelEdgesVo EdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TBevelEdgesVo Value);
    //! Without an assigned value: drawn extended while the colour is not the default one.
    bool ExtendedDraw() const;
    void SetExtendedDraw(bool Value);
    // Tells whether ExtendedDraw was chosen or follows from the colour. SetExtendedDraw raises it
    // even for an unchanged value.
    Q_INVOKABLE bool ExtendedDrawStored() const { return FExtendedDrawStored; }
    // Passing false returns to the rule based on the colour, and FExtendedDraw is kept. Passing
    // true puts that kept value back in force: with a red border and FExtendedDraw false, the
    // result goes from true to false.
    void SetExtendedDrawStored(bool Value);
    //! On a grid: the grid's own border style, which the core paints.
    TGridBorderStyleVo Style() const;
    void SetStyle(TGridBorderStyleVo Value);

    void Assign(const TPersistent* Source) override;

private:
    void Changed();
    template <typename T>
    void Set(T& Field, const T& Value);

    QWidget* FControl;
    TColor FColor = clDefault;
    bool FCtl3D = true;
    // Starts with all four edges. The property has no declared default in the class info, unlike
    // Color, Ctl3D and Style.
    TBevelEdgesVo FEdgeBorders{beLeftVo, beTopVo, beRightVo, beBottomVo};
    // Ignored until FExtendedDrawStored is true, so this false does not mean that a new border
    // with a custom colour reports plain drawing.
    bool FExtendedDraw = false;
    bool FExtendedDrawStored = false;
    // The value in use only when the control is not a grid; otherwise it is a copy of the last
    // style written through this object and may differ from the grid's.
    TGridBorderStyleVo FStyle = bsSingleVo;
};

// --- Line parameters ------------------------------------------------------------------------------

//! The line switches and colours of the data-aware grids, on top of the core's line colours.
//! Whether data lines show by default is the descendant grid's decision
//! (TCustomDBAxisGridVo::DefaultDataHorzLines / DefaultDataVertLines).
class TDBAxisGridLineParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TGridLinesColorSchemeVo ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_CLASSINFO("ColorScheme", "default glcsDefaultVo")
    Q_PROPERTY(int DataBoundaryColor READ DataBoundaryColor WRITE SetDataBoundaryColor)
    Q_CLASSINFO("DataBoundaryColor", "type TColor default clDefault")
    Q_PROPERTY(bool DataHorzLines READ DataHorzLines WRITE SetDataHorzLines)
    Q_CLASSINFO("DataHorzLines", "stored DataHorzLinesStored")
    Q_PROPERTY(bool DataVertLines READ DataVertLines WRITE SetDataVertLines)
    Q_CLASSINFO("DataVertLines", "stored DataVertLinesStored")
    Q_PROPERTY(bool GridBoundaries READ GridBoundaries WRITE SetGridBoundaries)
    Q_CLASSINFO("GridBoundaries", "default False")
    Q_PROPERTY(vorlane::TDrawEmptySpaceStyle VertEmptySpaceStyle READ VertEmptySpaceStyle WRITE SetVertEmptySpaceStyle)
    Q_CLASSINFO("VertEmptySpaceStyle", "default dessGradiendVo")

public:
    explicit TDBAxisGridLineParamsVo(TCustomDBAxisGridVo* AGrid, QObject* Parent = nullptr);

    TCustomDBAxisGridVo* Grid() const { return FGrid; }
    //! The core's line colours this object extends.
    TGridLineColorsVo* Colors() const;

    TGridLinesColorSchemeVo ColorScheme() const { return FColorScheme; }
    void SetColorScheme(TGridLinesColorSchemeVo Value);
    //! The core's dark line colour unless set.
    TColor DataBoundaryColor() const { return FDataBoundaryColor; }
    // Use this one for drawing: DataBoundaryColor() returns the raw setting, which is clDefault
    // while no colour is set.
    TColor ActualDataBoundaryColor() const;
    void SetDataBoundaryColor(TColor Value);
    bool DataHorzLines() const;
    void SetDataHorzLines(bool Value);
    Q_INVOKABLE bool DataHorzLinesStored() const { return FDataHorzLinesStored; }
    // Passing true keeps the current look by copying the effective value before pinning it;
    // passing false goes back to the grid's default and repaints. The call notifies even if the
    // flag does not change.
    void SetDataHorzLinesStored(bool Value);
    bool DataVertLines() const;
    void SetDataVertLines(bool Value);
    Q_INVOKABLE bool DataVertLinesStored() const { return FDataVertLinesStored; }
    void SetDataVertLinesStored(bool Value);
    bool GridBoundaries() const { return FGridBoundaries; }
    void SetGridBoundaries(bool Value);
    TDrawEmptySpaceStyle VertEmptySpaceStyle() const { return FVertEmptySpaceStyle; }
    void SetVertEmptySpaceStyle(TDrawEmptySpaceStyle Value);

    void Assign(const TPersistent* Source) override;

protected:
    // Virtual, so a descendant can do more than the plain repaint done here. The setters and
    // Assign end in this call whenever they have something to report.
    virtual void Changed();

private:
    template <typename T>
    void Set(T& Field, const T& Value);

    // Supplies the defaults for the data lines and the line colours. Without it the object falls
    // back to its own fields and clGray.
    TCustomDBAxisGridVo* FGrid;
    TGridLinesColorSchemeVo FColorScheme = glcsDefaultVo;
    TColor FDataBoundaryColor = clDefault;
    // Says something only together with the flag below it. With the flag down and a grid present,
    // the grid's default is returned, whatever this holds; the vertical pair works alike.
    bool FDataHorzLines = false;
    bool FDataHorzLinesStored = false;
    bool FDataVertLines = false;
    bool FDataVertLinesStored = false;
    bool FGridBoundaries = false;
    TDrawEmptySpaceStyle FVertEmptySpaceStyle = dessGradiendVo;
};

// --- Cell parameters ------------------------------------------------------------------------------

//! What a bar's OnGetCellParams may change for one cell (when painting: EditMode false; when
//! deciding about editing: EditMode true, where only ReadOnly and TextEditing count).
class TColCellParamsVo
{
public:
    // Plain members without setters: changing one has no effect until the code that passed the
    // object reads it back.
    TAlignment Alignment = taLeftJustify;
    TColor Background = clWindow;
    // A Qt check state and not a bool, so a cell can also be partially checked.
    Qt::CheckState CheckboxState = Qt::Unchecked;
    int Col = -1;
    int Row = -1;
    QFont Font;
    int ImageIndex = -1;
    bool ReadOnly = false;
    TGridDrawState State;
    QString Text;
    // Independent of ReadOnly: the starting values, not read-only and with text editing allowed,
    // put no restriction on the cell, and either one can be changed alone.
    bool TextEditing = true;
    bool TextIsLink = false;
    bool ImageIsLink = false;
};

} // namespace vorlane
