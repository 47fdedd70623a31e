/*
 * Holds the settings a grid reads while it lays out, scrolls and paints, one class per group of
 * settings. A write enters through a property setter, which stores the value and in most groups
 * goes on to a shared helper or to Changed(); painting code comes in from the other side through
 * getters that resolve defaults. Property entries, Q_CLASSINFO strings, field initialisers and
 * method names refer to one another by text, so a rename or a new default has to be made in all of
 * these places together. Selection drawing exists twice, once per grid and once in a style that
 * several grids can register with.
 */
#pragma once
/*
 * The small parameter objects a grid owns or shares: scroll-bar settings, out-boundary strips,
 * line colours, selection drawing, the shared draw style, the background picture and the
 * hot-track spot. Each is a persistent whose published properties carry their defaults and
 * stored rules, so a grid's settings go into a form's stream, the settings keeper and the object
 * inspector like any other property. Each keeps a non-owning link to its grid and tells it about
 * changes; colours left at clDefault are resolved only when read, and only assigned colours are
 * stored.
 */
#include "grid/GridTypesVo.h"
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/Persistent.h"

#include <QPixmap>
#include <QRect>
#include <array>
#include <vector>

namespace vorlane {

// Pointers and references are all this header needs of these two types, so they are declared here
// and the grid header can include this one without a cycle.
class TCustomGridVo;
class TStream;

// --- Scroll bar settings ----------------------------------------------------------------------

class TGridScrollBarVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TScrollBarKind Kind READ ScrollBarKind)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_CLASSINFO("Size", "default 0")
    Q_PROPERTY(bool SmoothStep READ SmoothStep WRITE SetSmoothStep)
    Q_CLASSINFO("SmoothStep", "default False")
    Q_PROPERTY(bool Tracking READ Tracking WRITE SetTracking)
    Q_CLASSINFO("Tracking", "default True")
    // Visible is a view of VisibleMode, which alone is stored.
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "stored False")
    Q_PROPERTY(vorlane::TScrollBarVisibleModeVo VisibleMode READ VisibleMode WRITE SetVisibleMode)
    Q_CLASSINFO("VisibleMode", "default sbAutoShowVo")

public:
    // The orientation is fixed here: FKind has no setter, and the Kind property has no WRITE part.
    TGridScrollBarVo(TCustomGridVo* AGrid, Qt::Orientation AKind);

    TCustomGridVo* Grid() const { return FGrid; }
    Qt::Orientation Kind() const { return FKind; }
    // Translates the Qt orientation into the enumeration that is published as Kind. Anything but
    // Qt::Horizontal comes out as sbVertical.
    TScrollBarKind ScrollBarKind() const { return FKind == Qt::Horizontal ? sbHorizontal : sbVertical; }
    int Size() const { return FSize; }
    void SetSize(int value);
    bool SmoothStep() const { return FSmoothStep; }
    // A plain store without a call to Changed(), as for Tracking below. The new value takes effect
    // when some code next reads it.
    void SetSmoothStep(bool value) { FSmoothStep = value; }
    bool Tracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    TScrollBarVisibleModeVo VisibleMode() const { return FVisibleMode; }
    void SetVisibleMode(TScrollBarVisibleModeVo value);
    // True for any mode but sbNeverShowVo, so it says that the bar is allowed, not that it is on
    // screen. IsScrollBarShowing() answers the second question.
    bool Visible() const { return FVisibleMode != sbNeverShowVo; }
    // Writing true selects sbAutoShowVo whatever the mode was before, so another showing mode is
    // replaced by it. Code that has to keep such a mode writes VisibleMode instead.
    void SetVisible(bool value) { SetVisibleMode(value ? sbAutoShowVo : sbNeverShowVo); }

    //! Whether the bar shows for the given parameters under the visible mode.
    bool ShowsFor(std::int64_t min, std::int64_t max, std::int64_t pageSize) const;
    virtual int ActualScrollBarBoxSize() const;
    virtual int ActualSize() const;
    virtual bool IsKeepMaxSizeInDefault() const { return false; }
    virtual bool IsScrollBarShowing() const;
    // Defined through the virtual IsScrollBarShowing(), so a subclass that overrides that one gets
    // a matching answer here without further work.
    bool CheckHideScrollBar() const { return !IsScrollBarShowing(); }
    //! Copies Tracking only.
    void Assign(const TGridScrollBarVo& source) { FTracking = source.FTracking; }
    // The argument decides which overload runs: a.Assign(b) with a scroll bar b takes the short
    // one above, while a.Assign(&b) takes this virtual one. Swapping a reference for a pointer
    // therefore changes which function is called, not just the notation.
    void Assign(const TPersistent* Source) override;
    //! The platform bar's values (already scaled to its int range).
    void GetScrollBarParams(int& APosition, int& AMin, int& AMax, int& APageSize) const;
    QObject* GetOwner() const override;

protected:
    virtual void Changed();

private:
    TCustomGridVo* FGrid;
    Qt::Orientation FKind;
    // These initialisers repeat the defaults given in the Q_CLASSINFO strings above. Change both
    // together: a value equal to its declared default can be left out of a stream, and a freshly
    // built object then has to start with that same value.
    int FSize = 0;
    bool FSmoothStep = false;
    bool FTracking = true;
    TScrollBarVisibleModeVo FVisibleMode = sbAutoShowVo;
};

// --- Out-boundary strips ----------------------------------------------------------------------

class TGridOutBoundaryDataVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int BottomIndent READ BottomIndent WRITE SetBottomIndent)
    Q_CLASSINFO("BottomIndent", "default 0")
    Q_PROPERTY(vorlane::TCornerDrawPriorityVo LeftBottomDrawPriority READ LeftBottomDrawPriority WRITE
                   SetLeftBottomDrawPriority)
    Q_CLASSINFO("LeftBottomDrawPriority", "default crpHorizontalDataPriorityVo")
    Q_PROPERTY(int LeftIndent READ LeftIndent WRITE SetLeftIndent)
    Q_CLASSINFO("LeftIndent", "default 0")
    Q_PROPERTY(vorlane::TCornerDrawPriorityVo LeftTopDrawPriority READ LeftTopDrawPriority WRITE SetLeftTopDrawPriority)
    Q_CLASSINFO("LeftTopDrawPriority", "default crpHorizontalDataPriorityVo")
    Q_PROPERTY(vorlane::TCornerDrawPriorityVo RightBottomDrawPriority READ RightBottomDrawPriority WRITE
                   SetRightBottomDrawPriority)
    Q_CLASSINFO("RightBottomDrawPriority", "default crpHorizontalDataPriorityVo")
    Q_PROPERTY(int RightIndent READ RightIndent WRITE SetRightIndent)
    Q_CLASSINFO("RightIndent", "default 0")
    Q_PROPERTY(
        vorlane::TCornerDrawPriorityVo RightTopDrawPriority READ RightTopDrawPriority WRITE SetRightTopDrawPriority)
    Q_CLASSINFO("RightTopDrawPriority", "default crpHorizontalDataPriorityVo")
    Q_PROPERTY(int TopIndent READ TopIndent WRITE SetTopIndent)
    Q_CLASSINFO("TopIndent", "default 0")

public:
    explicit TGridOutBoundaryDataVo(TCustomGridVo* AGrid);

    int TopIndent() const { return FTopIndent; }
    // The four indent setters differ only in the field they hand over by reference; whatever
    // happens on a change belongs in SetIndent, so that no side behaves differently from the
    // others.
    void SetTopIndent(int value) { SetIndent(FTopIndent, value); }
    int LeftIndent() const { return FLeftIndent; }
    void SetLeftIndent(int value) { SetIndent(FLeftIndent, value); }
    int BottomIndent() const { return FBottomIndent; }
    void SetBottomIndent(int value) { SetIndent(FBottomIndent, value); }
    int RightIndent() const { return FRightIndent; }
    void SetRightIndent(int value) { SetIndent(FRightIndent, value); }
    TCornerDrawPriorityVo LeftTopDrawPriority() const { return FLeftTopDrawPriority; }
    // The corner setters follow the same pattern as the indents, with SetPriority as their common
    // path. A new corner property should go through it too.
    void SetLeftTopDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FLeftTopDrawPriority, v); }
    TCornerDrawPriorityVo RightTopDrawPriority() const { return FRightTopDrawPriority; }
    void SetRightTopDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FRightTopDrawPriority, v); }
    TCornerDrawPriorityVo LeftBottomDrawPriority() const { return FLeftBottomDrawPriority; }
    void SetLeftBottomDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FLeftBottomDrawPriority, v); }
    TCornerDrawPriorityVo RightBottomDrawPriority() const { return FRightBottomDrawPriority; }
    void SetRightBottomDrawPriority(TCornerDrawPriorityVo v) { SetPriority(FRightBottomDrawPriority, v); }

    //! The strip of one side in (unmirrored) client coordinates; false when it has no size.
    bool GetOutBoundaryRect(QRect& ARect, TGridCellBorderTypeVo OutBoundaryType) const;
    void InvalidateOutBoundary(TGridCellBorderTypeVo OutBoundaryType);
    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    // The reference must be to one of this object's own indent fields, since the helper is what
    // changes it. It cannot tell from its arguments which side it was called for, only which
    // variable to compare and write.
    void SetIndent(int& field, int value);
    void SetPriority(TCornerDrawPriorityVo& field, TCornerDrawPriorityVo value);

    int FBottomIndent = 0;
    // The one field of this class without an initialiser, so a constructor has to set it. The
    // fields around it start at the defaults that the property declarations promise.
    TCustomGridVo* FGrid;
    TCornerDrawPriorityVo FLeftBottomDrawPriority = crpHorizontalDataPriorityVo;
    int FLeftIndent = 0;
    TCornerDrawPriorityVo FLeftTopDrawPriority = crpHorizontalDataPriorityVo;
    TCornerDrawPriorityVo FRightBottomDrawPriority = crpHorizontalDataPriorityVo;
    int FRightIndent = 0;
    TCornerDrawPriorityVo FRightTopDrawPriority = crpHorizontalDataPriorityVo;
    int FTopIndent = 0;
};

// --- Line colours -----------------------------------------------------------------------------

class TGridLineColorsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor BrightColor READ BrightColor WRITE SetBrightColor RESET ResetBrightColor)
    Q_CLASSINFO("BrightColor", "type TColor stored IsBrightColorStored")
    Q_PROPERTY(vorlane::TColor DarkColor READ DarkColor WRITE SetDarkColor RESET ResetDarkColor)
    Q_CLASSINFO("DarkColor", "type TColor stored IsDarkColorStored")
    Q_PROPERTY(vorlane::TColor DataHorzColor READ DataHorzColor WRITE SetDataHorzColor RESET ResetDataHorzColor)
    Q_CLASSINFO("DataHorzColor", "type TColor stored IsDataHorzColorStored")
    Q_PROPERTY(vorlane::TColor DataVertColor READ DataVertColor WRITE SetDataVertColor RESET ResetDataVertColor)
    Q_CLASSINFO("DataVertColor", "type TColor stored IsDataVertColorStored")
    Q_PROPERTY(vorlane::TColor FixedHorzColor READ FixedHorzColor WRITE SetFixedHorzColor RESET ResetFixedHorzColor)
    Q_CLASSINFO("FixedHorzColor", "type TColor stored IsFixedHorzColorStored")
    Q_PROPERTY(vorlane::TColor FixedVertColor READ FixedVertColor WRITE SetFixedVertColor RESET ResetFixedVertColor)
    Q_CLASSINFO("FixedVertColor", "type TColor stored IsFixedVertColorStored")
    Q_PROPERTY(vorlane::TColor HorzAreaContraBorderColor READ HorzAreaContraBorderColor WRITE
                   SetHorzAreaContraBorderColor RESET ResetHorzAreaContraBorderColor)
    Q_CLASSINFO("HorzAreaContraBorderColor", "type TColor stored IsHorzAreaContraBorderColorStored")
    Q_PROPERTY(vorlane::TColor HorzAreaContraHorzColor READ HorzAreaContraHorzColor WRITE SetHorzAreaContraHorzColor
                   RESET ResetHorzAreaContraHorzColor)
    Q_CLASSINFO("HorzAreaContraHorzColor", "type TColor stored IsHorzAreaContraHorzColorStored")
    Q_PROPERTY(vorlane::TColor HorzAreaContraVertColor READ HorzAreaContraVertColor WRITE SetHorzAreaContraVertColor
                   RESET ResetHorzAreaContraVertColor)
    Q_CLASSINFO("HorzAreaContraVertColor", "type TColor stored IsHorzAreaContraVertColorStored")
    Q_PROPERTY(vorlane::TColor HorzAreaFrozenBorderColor READ HorzAreaFrozenBorderColor WRITE
                   SetHorzAreaFrozenBorderColor RESET ResetHorzAreaFrozenBorderColor)
    Q_CLASSINFO("HorzAreaFrozenBorderColor", "type TColor stored IsHorzAreaFrozenBorderColorStored")
    Q_PROPERTY(vorlane::TColor HorzAreaFrozenHorzColor READ HorzAreaFrozenHorzColor WRITE SetHorzAreaFrozenHorzColor
                   RESET ResetHorzAreaFrozenHorzColor)
    Q_CLASSINFO("HorzAreaFrozenHorzColor", "type TColor stored IsHorzAreaFrozenHorzColorStored")
    Q_PROPERTY(vorlane::TColor HorzAreaFrozenVertColor READ HorzAreaFrozenVertColor WRITE SetHorzAreaFrozenVertColor
                   RESET ResetHorzAreaFrozenVertColor)
    Q_CLASSINFO("HorzAreaFrozenVertColor", "type TColor stored IsHorzAreaFrozenVertColorStored")
    Q_PROPERTY(vorlane::TColor VertAreaContraBorderColor READ VertAreaContraBorderColor WRITE
                   SetVertAreaContraBorderColor RESET ResetVertAreaContraBorderColor)
    Q_CLASSINFO("VertAreaContraBorderColor", "type TColor stored IsVertAreaContraBorderColorStored")
    Q_PROPERTY(vorlane::TColor VertAreaContraHorzColor READ VertAreaContraHorzColor WRITE SetVertAreaContraHorzColor
                   RESET ResetVertAreaContraHorzColor)
    Q_CLASSINFO("VertAreaContraHorzColor", "type TColor stored IsVertAreaContraHorzColorStored")
    Q_PROPERTY(vorlane::TColor VertAreaContraVertColor READ VertAreaContraVertColor WRITE SetVertAreaContraVertColor
                   RESET ResetVertAreaContraVertColor)
    Q_CLASSINFO("VertAreaContraVertColor", "type TColor stored IsVertAreaContraVertColorStored")
    Q_PROPERTY(vorlane::TColor VertAreaFrozenBorderColor READ VertAreaFrozenBorderColor WRITE
                   SetVertAreaFrozenBorderColor RESET ResetVertAreaFrozenBorderColor)
    Q_CLASSINFO("VertAreaFrozenBorderColor", "type TColor stored IsVertAreaFrozenBorderColorStored")
    Q_PROPERTY(vorlane::TColor VertAreaFrozenHorzColor READ VertAreaFrozenHorzColor WRITE SetVertAreaFrozenHorzColor
                   RESET ResetVertAreaFrozenHorzColor)
    Q_CLASSINFO("VertAreaFrozenHorzColor", "type TColor stored IsVertAreaFrozenHorzColorStored")
    Q_PROPERTY(vorlane::TColor VertAreaFrozenVertColor READ VertAreaFrozenVertColor WRITE SetVertAreaFrozenVertColor
                   RESET ResetVertAreaFrozenVertColor)
    Q_CLASSINFO("VertAreaFrozenVertColor", "type TColor stored IsVertAreaFrozenVertColorStored")

public:
    //! The colours in declaration order (the six basic ones, then the twelve area colours).
    enum TLineColorId : int {
        // The ids are used directly as indexes into FColors, starting at 0 for lcBright and ending
        // at 17 for lcVertAreaFrozenVert. A new colour has to be added before lcCount, and it also
        // needs its property, its class info and its accessor line.
        lcBright,
        lcDark,
        lcDataHorz,
        lcDataVert,
        lcFixedHorz,
        lcFixedVert,
        lcHorzAreaContraBorder,
        lcHorzAreaContraHorz,
        lcHorzAreaContraVert,
        lcHorzAreaFrozenBorder,
        lcHorzAreaFrozenHorz,
        lcHorzAreaFrozenVert,
        lcVertAreaContraBorder,
        lcVertAreaContraHorz,
        lcVertAreaContraVert,
        lcVertAreaFrozenBorder,
        lcVertAreaFrozenHorz,
        lcVertAreaFrozenVert,
        // Not a colour but the number of colours, 18 at present, which gives FColors its size.
        // Used as an id it would index one place past the end of the array.
        lcCount
    };

    explicit TGridLineColorsVo(TCustomGridVo* AGrid);

    //! The resolved colour (never clDefault) and the assigned one (clDefault when unassigned).
    TColor Resolved(TLineColorId id) const;
    // Returns the raw entry, so a caller can tell an unassigned colour from one that resolves to
    // the same value. The id must be below lcCount, because operator[] on the array makes no range
    // check.
    TColor Assigned(TLineColorId id) const { return FColors[id]; }
    void SetColor(TLineColorId id, TColor value);

// Generates the four methods that one colour property names in its declaration. DarkColor with
// lcDark, for example, gives DarkColor(), SetDarkColor(), ResetDarkColor() and
// IsDarkColorStored(), and the last name must match the "stored" text in Q_CLASSINFO. The getter
// returns the resolved colour while the stored test looks at the raw entry, so a colour that is
// merely resolved does not count as stored. Resetting writes clDefault, which turns the stored
// test false again.
#define VORLANE_LINE_COLOR_ACCESSORS(Name, Id)                                                                         \
    TColor Name() const                                                                                                \
    {                                                                                                                  \
        return Resolved(Id);                                                                                           \
    }                                                                                                                  \
    void Set##Name(TColor v)                                                                                           \
    {                                                                                                                  \
        SetColor(Id, v);                                                                                               \
    }                                                                                                                  \
    void Reset##Name()                                                                                                 \
    {                                                                                                                  \
        SetColor(Id, clDefault);                                                                                       \
    }                                                                                                                  \
    Q_INVOKABLE bool Is##Name##Stored() const                                                                          \
    {                                                                                                                  \
        return FColors[Id] != clDefault;                                                                               \
    }
    // One line for each of the 18 ids. Name and id must be paired correctly by hand: a wrong id
    // still compiles, and two properties would then share one entry.
    VORLANE_LINE_COLOR_ACCESSORS(BrightColor, lcBright)
    VORLANE_LINE_COLOR_ACCESSORS(DarkColor, lcDark)
    VORLANE_LINE_COLOR_ACCESSORS(DataHorzColor, lcDataHorz)
    VORLANE_LINE_COLOR_ACCESSORS(DataVertColor, lcDataVert)
    VORLANE_LINE_COLOR_ACCESSORS(FixedHorzColor, lcFixedHorz)
    VORLANE_LINE_COLOR_ACCESSORS(FixedVertColor, lcFixedVert)
    VORLANE_LINE_COLOR_ACCESSORS(HorzAreaContraBorderColor, lcHorzAreaContraBorder)
    VORLANE_LINE_COLOR_ACCESSORS(HorzAreaContraHorzColor, lcHorzAreaContraHorz)
    VORLANE_LINE_COLOR_ACCESSORS(HorzAreaContraVertColor, lcHorzAreaContraVert)
    VORLANE_LINE_COLOR_ACCESSORS(HorzAreaFrozenBorderColor, lcHorzAreaFrozenBorder)
    VORLANE_LINE_COLOR_ACCESSORS(HorzAreaFrozenHorzColor, lcHorzAreaFrozenHorz)
    VORLANE_LINE_COLOR_ACCESSORS(HorzAreaFrozenVertColor, lcHorzAreaFrozenVert)
    VORLANE_LINE_COLOR_ACCESSORS(VertAreaContraBorderColor, lcVertAreaContraBorder)
    VORLANE_LINE_COLOR_ACCESSORS(VertAreaContraHorzColor, lcVertAreaContraHorz)
    VORLANE_LINE_COLOR_ACCESSORS(VertAreaContraVertColor, lcVertAreaContraVert)
    VORLANE_LINE_COLOR_ACCESSORS(VertAreaFrozenBorderColor, lcVertAreaFrozenBorder)
    VORLANE_LINE_COLOR_ACCESSORS(VertAreaFrozenHorzColor, lcVertAreaFrozenHorz)
    VORLANE_LINE_COLOR_ACCESSORS(VertAreaFrozenVertColor, lcVertAreaFrozenVert)
#undef VORLANE_LINE_COLOR_ACCESSORS

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    TCustomGridVo* FGrid;
    // An entry equal to clDefault means that nobody assigned the colour. There is no initialiser
    // here, so the constructor has to give the entries their first value; any other start value
    // would make the stored tests report true for untouched colours.
    std::array<TColor, lcCount> FColors;
};

// --- Shared draw style ------------------------------------------------------------------------

//! The selection style shared by grids. There is no platform theme engine of the kind the
//! themed styles stand for, so the default resolves to the classic style.
class TGridDrawStyleVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(bool DrawFocusFrame READ DrawFocusFrame WRITE SetDrawFocusFrame RESET ResetDrawFocusFrame)
    Q_CLASSINFO("DrawFocusFrame", "stored DrawFocusFrameStored")
    Q_PROPERTY(bool DrawFocusFrameStored READ DrawFocusFrameStored WRITE SetDrawFocusFrameStored)
    Q_CLASSINFO("DrawFocusFrameStored", "default False")
    Q_PROPERTY(vorlane::TGridSelectionDrawStyleVo SelectionStyle READ SelectionStyle WRITE SetSelectionStyle)
    Q_CLASSINFO("SelectionStyle", "default gsdsDefaultVo")

public:
    // Being a component, unlike the parameter objects around it, the style can have an owner and
    // stand on its own, so several grids can use the same one.
    explicit TGridDrawStyleVo(QObject* AOwner = nullptr);
    ~TGridDrawStyleVo() override;

    //! The process-wide default style, created on first use.
    static TGridDrawStyleVo* Default();

    bool DrawFocusFrame() const;
    void SetDrawFocusFrame(bool value);
    // Resetting goes through the stored flag and not through SetDrawFocusFrame(false). It
    // withdraws the assignment instead of assigning false, and those are two different states.
    void ResetDrawFocusFrame() { SetDrawFocusFrameStored(false); }
    // Reached in two ways: as the property of the same name, and as the rule named in the "stored
    // DrawFocusFrameStored" text of DrawFocusFrame. The name must stay the same in both strings
    // and here.
    Q_INVOKABLE bool DrawFocusFrameStored() const { return FDrawFocusFrameStored; }
    void SetDrawFocusFrameStored(bool value);
    TGridSelectionDrawStyleVo SelectionStyle() const { return FSelectionStyle; }
    void SetSelectionStyle(TGridSelectionDrawStyleVo value);
    // SelectionStyle() may return gsdsDefaultVo, which tells a painter nothing. Drawing code asks
    // for the actual style instead, as the list box does through the grid's own parameters when it
    // compares the result with gsdsClassicVo.
    TGridSelectionDrawStyleVo GetActualSelectionStyle() const;

    // Registration has to be paired with UnregisterGrid() before the grid is destroyed, since the
    // style keeps only the bare pointer and has no other way of learning that the grid is gone.
    void RegisterGrid(TCustomGridVo* grid);
    void UnregisterGrid(TCustomGridVo* grid);

private:
    void Changed();

    // Grids that use this style, held as raw pointers and not owned. Changed() takes no argument,
    // so this list is where the style can find the grids a change concerns.
    std::vector<TCustomGridVo*> FGrids;
    // Value and flag are separate so that "no frame" can be a decision. With the flag set, false
    // means that the frame was turned off on purpose; with the flag clear, the value was not
    // assigned and a default applies.
    bool FDrawFocusFrame = false;
    bool FDrawFocusFrameStored = false;
    TGridSelectionDrawStyleVo FSelectionStyle = gsdsDefaultVo;
};

// The counterpart of the shared style for a single grid: it publishes the same three properties
// with the same defaults, but it is a plain persistent with one grid instead of a component with a
// list. A property added to one of the two classes usually has to be considered for the other.
class TGridSelectionDrawParamsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TGridSelectionDrawStyleVo SelectionStyle READ SelectionStyle WRITE SetSelectionStyle)
    Q_CLASSINFO("SelectionStyle", "default gsdsDefaultVo")
    Q_PROPERTY(bool DrawFocusFrame READ DrawFocusFrame WRITE SetDrawFocusFrame RESET ResetDrawFocusFrame)
    Q_CLASSINFO("DrawFocusFrame", "stored DrawFocusFrameStored")
    Q_PROPERTY(bool DrawFocusFrameStored READ DrawFocusFrameStored WRITE SetDrawFocusFrameStored)
    Q_CLASSINFO("DrawFocusFrameStored", "default False")

public:
    explicit TGridSelectionDrawParamsVo(TCustomGridVo* AGrid);

    TGridSelectionDrawStyleVo SelectionStyle() const { return FSelectionStyle; }
    void SetSelectionStyle(TGridSelectionDrawStyleVo value);
    bool DrawFocusFrame() const;
    void SetDrawFocusFrame(bool value);
    // Withdraws the grid's own choice by clearing the flag, in the same way as the shared style
    // does.
    void ResetDrawFocusFrame() { SetDrawFocusFrameStored(false); }
    Q_INVOKABLE bool DrawFocusFrameStored() const { return FDrawFocusFrameStored; }
    void SetDrawFocusFrameStored(bool value);
    // FSelectionStyle can hold gsdsDefaultVo, so a comparison with a concrete style has to use
    // this result and not SelectionStyle().
    TGridSelectionDrawStyleVo GetActualSelectionStyle() const;
    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;

private:
    void Changed();

    TCustomGridVo* FGrid;
    TGridSelectionDrawStyleVo FSelectionStyle = gsdsDefaultVo;
    bool FDrawFocusFrame = false;
    bool FDrawFocusFrameStored = false;
};

// --- Background -------------------------------------------------------------------------------

//! The picture behind the cells. The picture itself is streamed as "PictureData" (PNG bytes);
//! bytes that are no picture make the read fail and leave the old picture.
class TGridBackgroundDataVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int HorzMargin READ HorzMargin WRITE SetHorzMargin)
    Q_CLASSINFO("HorzMargin", "default 0")
    Q_PROPERTY(vorlane::TImagePlacementVo Placement READ Placement WRITE SetPlacement)
    Q_CLASSINFO("Placement", "default ipCenterCenterVo")
    Q_PROPERTY(int VertMargin READ VertMargin WRITE SetVertMargin)
    Q_CLASSINFO("VertMargin", "default 0")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default False")

public:
    explicit TGridBackgroundDataVo(TCustomGridVo* AGrid);

    int HorzMargin() const { return FHorzMargin; }
    void SetHorzMargin(int v);
    int VertMargin() const { return FVertMargin; }
    void SetVertMargin(int v);
    // The reference is bound to the member, so after SetPicture() it shows the new picture. Copy
    // the QPixmap to hold on to the present one; pixmaps share their data, so the copy is cheap.
    // With no picture set it is a null pixmap.
    const QPixmap& Picture() const { return FPicture; }
    void SetPicture(const QPixmap& v);
    TImagePlacementVo Placement() const { return FPlacement; }
    void SetPlacement(TImagePlacementVo v);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    // Both conditions are needed: Visible may be true before a picture has been loaded, and a
    // loaded picture may be switched off. Painting code should test this and not Visible(), which
    // reports only the setting.
    bool Showing() const { return FVisible && !FPicture.isNull(); }
    //! Where the picture goes inside area under the placement.
    QRect PictureRect(const QRect& area) const;

    void Assign(const TPersistent* Source) override;
    QObject* GetOwner() const override;
    // The picture has no Q_PROPERTY of its own, so ordinary property streaming does not see it.
    // This override is where it joins the stream, with the two private functions below as reader
    // and writer.
    void DefineProperties(TFiler* Filer) override;

private:
    void Changed();
    // The reader replaces the picture and the writer only looks at it, hence the const on the
    // second alone. Both must agree on the byte format, or a saved form could not be loaded again.
    void ReadPictureData(TStream& Stream);
    void WritePictureData(TStream& Stream) const;

    TCustomGridVo* FGrid;
    int FHorzMargin = 0;
    QPixmap FPicture;
    TImagePlacementVo FPlacement = ipCenterCenterVo;
    int FVertMargin = 0;
    bool FVisible = false;
};

// --- Hot-track spot ---------------------------------------------------------------------------

//! The cell under the pointer and the pointer's place inside it (-1 for none).
class TGridHotTrackSpotVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(int Col READ Col WRITE SetCol)
    Q_PROPERTY(int InCellX READ InCellX WRITE SetInCellX)
    Q_PROPERTY(int InCellY READ InCellY WRITE SetInCellY)
    Q_PROPERTY(int Row READ Row WRITE SetRow)

public:
    // Needs no grid: this is a plain value that can be created, copied and compared freely. It has
    // no grid link and its setters just store, so changing a spot repaints nothing by itself.
    TGridHotTrackSpotVo() = default;

    int Col() const { return FCol; }
    void SetCol(int v) { FCol = v; }
    int Row() const { return FRow; }
    void SetRow(int v) { FRow = v; }
    int InCellX() const { return FInCellX; }
    void SetInCellX(int v) { FInCellX = v; }
    int InCellY() const { return FInCellY; }
    void SetInCellY(int v) { FInCellY = v; }
    //! Copies all four values.
    void Assign(const TGridHotTrackSpotVo& source);
    // Called with a pointer, while the overload above takes a spot by reference. Both have to stay
    // declared in this class, because a declaration of one alone would hide the inherited other.
    void Assign(const TPersistent* Source) override;
    bool operator==(const TGridHotTrackSpotVo& o) const
    {
        // The place inside the cell counts too, so a pointer that moves within one cell gives
        // unequal spots: column 3, row 5 at (10, 4) differs from column 3, row 5 at (11, 4). To
        // ask only whether the cell changed, compare Col and Row.
        return FCol == o.FCol && FRow == o.FRow && FInCellX == o.FInCellX && FInCellY == o.FInCellY;
    }

private:
    // Zero is a valid column, row and offset, so a new spot starts at -1 throughout and cannot be
    // mistaken for the top left corner of the first cell.
    int FCol = -1;
    int FRow = -1;
    int FInCellX = -1;
    int FInCellY = -1;
};

//! Names the members of the grid core's enumerations for streams and the object inspector;
//! every grid and parameter object calls it, only the first call does anything.
void RegisterGridTypesVo();

} // namespace vorlane
