#pragma once
/*
 * The pieces around the planner views: the parameter objects of the control (span look, the
 * event navigation boxes, the draw style) and of the views' areas (data rows, day names, the
 * hours column, resource captions, grid lines), the tool box with period navigation, the hint
 * window that follows the pointer while an item is dragged, and the item dialog.
 *
 * Parameter objects keep assigned-value flags: a font or visibility that was never set follows
 * its owner (the view's font, the area's default) and is not stored. Each tells its owner about
 * a change through one callback; none owns the owner.
 */
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/DateTimeType.h"
#include "platform/core/Persistent.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QToolButton;

namespace vorlane {

class TCustomPlannerViewVo;
class TPlannerControlVo;
class TPlannerDataItemVo;
class TPlannerResourcesVo;

enum TPlannerSpanFillStyleVo : int { psfsSolidVo, psfsGradientVo };

// --- Parameter objects --------------------------------------------------------------------------

//! A persistent with a font that follows a default until assigned, and one change callback.
class TPlannerParamsVo : public TPersistent
{
    Q_OBJECT

public:
    explicit TPlannerParamsVo(std::function<QFont()> DefaultFont = {});

    QFont Font() const { return FFontStored || !FDefaultFont ? FFont : FDefaultFont(); }
    void SetFont(const QFont& Value);
    void ResetFont() { SetFontStored(false); }
    Q_INVOKABLE bool FontStored() const { return FFontStored; }
    void SetFontStored(bool Value);

    //! Called after every change.
    std::function<void()> OnChange;

protected:
    void Changed();
    template <typename T>
    void Set(T& Field, const T& Value)
    {
        if (Field == Value)
            return;
        Field = Value;
        Changed();
    }

private:
    std::function<QFont()> FDefaultFont;
    QFont FFont;
    bool FFontStored = false;
};

//! How span items look and behave.
class TPlannerControlTimeSpanParamsVo : public TPlannerParamsVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor AltColor READ AltColor WRITE SetAltColor)
    Q_CLASSINFO("AltColor", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_CLASSINFO("BorderColor", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TColor Hue READ Hue WRITE SetHue)
    Q_CLASSINFO("Hue", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TPlannerSpanFillStyleVo FillStyle READ FillStyle WRITE SetFillStyle)
    Q_CLASSINFO("FillStyle", "default psfsGradientVo")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored FontStored")
    Q_PROPERTY(bool DblClickOpenEventEditor READ DblClickOpenEventEditor WRITE SetDblClickOpenEventEditor)
    Q_CLASSINFO("DblClickOpenEventEditor", "default True")

public:
    explicit TPlannerControlTimeSpanParamsVo(std::function<QFont()> DefaultFont = {});

    //! Where the gradient of a span starts (clDefault: a lighter shade of the fill).
    TColor AltColor() const { return FAltColor; }
    void SetAltColor(TColor Value) { Set(FAltColor, Value); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { Set(FBorderColor, Value); }
    //! The fill of items without a colour of their own or of their resource.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Set(FColor, Value); }
    //! Without Color, items without a colour of their own are filled with a pale shade of it.
    TColor Hue() const { return FHue; }
    void SetHue(TColor Value) { Set(FHue, Value); }
    TPlannerSpanFillStyleVo FillStyle() const { return FFillStyle; }
    void SetFillStyle(TPlannerSpanFillStyleVo Value) { Set(FFillStyle, Value); }
    //! Pops up on a right click on a span unless the control's event handles it; not owned.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Value) { FPopupMenu = Value; }
    bool DblClickOpenEventEditor() const { return FDblClickOpenEventEditor; }
    void SetDblClickOpenEventEditor(bool Value) { Set(FDblClickOpenEventEditor, Value); }

private:
    TColor FAltColor = clDefault;
    TColor FBorderColor = clDefault;
    TColor FColor = clDefault;
    TColor FHue = clDefault;
    TPlannerSpanFillStyleVo FFillStyle = psfsGradientVo;
    QPointer<QMenu> FPopupMenu;
    bool FDblClickOpenEventEditor = true;
};

//! The "Prior event" / "Next event" boxes of an empty period.
class TEventNavBoxParamsVo : public TPlannerParamsVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_CLASSINFO("BorderColor", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored FontStored")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default True")

public:
    explicit TEventNavBoxParamsVo(std::function<QFont()> DefaultFont = {});

    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { Set(FBorderColor, Value); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Set(FColor, Value); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { Set(FVisible, Value); }

private:
    TColor FBorderColor = clDefault;
    TColor FColor = clDefault;
    bool FVisible = true;
};

//! Colours the views share (today, the current time, working and free time, selection).
class TPlannerDrawStyleVo : public TComponent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor TodayFrameColor READ TodayFrameColor WRITE SetTodayFrameColor)
    Q_CLASSINFO("TodayFrameColor", "type TColor")
    Q_PROPERTY(vorlane::TColor CurrentTimeLineColor READ CurrentTimeLineColor WRITE SetCurrentTimeLineColor)
    Q_CLASSINFO("CurrentTimeLineColor", "type TColor")
    Q_PROPERTY(vorlane::TColor FreeTimeColor READ FreeTimeColor WRITE SetFreeTimeColor)
    Q_CLASSINFO("FreeTimeColor", "type TColor")
    Q_PROPERTY(vorlane::TColor SelectedFocusedCellColor READ SelectedFocusedCellColor WRITE SetSelectedFocusedCellColor)
    Q_CLASSINFO("SelectedFocusedCellColor", "type TColor")
    Q_PROPERTY(
        vorlane::TColor SelectedUnfocusedCellColor READ SelectedUnfocusedCellColor WRITE SetSelectedUnfocusedCellColor)
    Q_CLASSINFO("SelectedUnfocusedCellColor", "type TColor")

public:
    explicit TPlannerDrawStyleVo(QObject* AOwner = nullptr);
    //! The process-wide style used when a control has none, created on first use.
    static TPlannerDrawStyleVo* Default();

    TColor TodayFrameColor() const { return FTodayFrameColor; }
    void SetTodayFrameColor(TColor Value) { FTodayFrameColor = Value; }
    TColor CurrentTimeLineColor() const { return FCurrentTimeLineColor; }
    void SetCurrentTimeLineColor(TColor Value) { FCurrentTimeLineColor = Value; }
    //! Data cells outside the working time of the working-time calendar.
    TColor FreeTimeColor() const { return FFreeTimeColor; }
    void SetFreeTimeColor(TColor Value) { FFreeTimeColor = Value; }
    TColor SelectedFocusedCellColor() const { return FSelectedFocusedCellColor; }
    void SetSelectedFocusedCellColor(TColor Value) { FSelectedFocusedCellColor = Value; }
    TColor SelectedUnfocusedCellColor() const { return FSelectedUnfocusedCellColor; }
    void SetSelectedUnfocusedCellColor(TColor Value) { FSelectedUnfocusedCellColor = Value; }

private:
    TColor FTodayFrameColor = RGBColor(255, 128, 0);
    TColor FCurrentTimeLineColor = RGBColor(255, 0, 0);
    TColor FFreeTimeColor = RGBColor(243, 243, 243);
    TColor FSelectedFocusedCellColor = clHighlight;
    TColor FSelectedUnfocusedCellColor = clBtnFace;
};

// --- Areas of a view ----------------------------------------------------------------------------

//! One area of a view (a row or column band). Size 0 and an unassigned font or visibility
//! follow the defaults the view gives.
class TPlannerViewAreaVo : public TPlannerParamsVo
{
    Q_OBJECT

public:
    TPlannerViewAreaVo(TCustomPlannerViewVo* AView, std::function<QFont()> DefaultFont);

    TCustomPlannerViewVo* View() const { return FView; }
    //! clDefault: the view's colour for the area.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { Set(FColor, Value); }
    bool Visible() const { return FVisibleStored ? FVisible : DefaultVisible(); }
    void SetVisible(bool Value);
    void ResetVisible() { SetVisibleStored(false); }
    Q_INVOKABLE bool VisibleStored() const { return FVisibleStored; }
    void SetVisibleStored(bool Value);
    //! The stored size, 0 for the default.
    int Size() const { return FSize; }
    void SetSize(int Value) { Set(FSize, std::max(0, Value)); }
    //! The stored size, else round(1.5 × the text height of "Wg" in the area's font).
    int ActualSize() const;

protected:
    virtual bool DefaultVisible() const { return true; }

private:
    TCustomPlannerViewVo* FView;
    TColor FColor = clDefault;
    bool FVisible = true;
    bool FVisibleStored = false;
    int FSize = 0;
};

class TDataBarsVertAreaVo : public TPlannerViewAreaVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_CLASSINFO("RowHeight", "default 0")

public:
    using TPlannerViewAreaVo::TPlannerViewAreaVo;
    int RowHeight() const { return Size(); }
    void SetRowHeight(int Value) { SetSize(Value); }
};

//! A row of captions above the data: its colour, font, height and visibility.
class TPlannerCaptionRowAreaVo : public TPlannerViewAreaVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored FontStored")
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_CLASSINFO("Height", "default 0")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible RESET ResetVisible)
    Q_CLASSINFO("Visible", "stored VisibleStored")

public:
    using TPlannerViewAreaVo::TPlannerViewAreaVo;
    int Height() const { return Size(); }
    void SetHeight(int Value) { SetSize(Value); }
};

//! The row of day names.
class TDayNameVertAreaVo : public TPlannerCaptionRowAreaVo
{
    Q_OBJECT

public:
    using TPlannerCaptionRowAreaVo::TPlannerCaptionRowAreaVo;
};

class THoursVertBarAreaVo : public TPlannerViewAreaVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clDefault")
    Q_PROPERTY(QFont Font READ Font WRITE SetFont RESET ResetFont)
    Q_CLASSINFO("Font", "stored FontStored")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible RESET ResetVisible)
    Q_CLASSINFO("Visible", "stored VisibleStored")
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_CLASSINFO("Width", "default 0")

public:
    using TPlannerViewAreaVo::TPlannerViewAreaVo;
    int Width() const { return Size(); }
    void SetWidth(int Value) { SetSize(Value); }
    //! The stored width, else room for a two-digit hour in the area's font and its minutes.
    int ActualWidth() const;
};

//! The row of resource captions.
class TResourceVertCaptionAreaVo : public TPlannerCaptionRowAreaVo
{
    Q_OBJECT

public:
    using TPlannerCaptionRowAreaVo::TPlannerCaptionRowAreaVo;
};

class TPlannerGridLineParamsVo : public TPlannerParamsVo
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TColor BrightColor READ BrightColor WRITE SetBrightColor)
    Q_CLASSINFO("BrightColor", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TColor DarkColor READ DarkColor WRITE SetDarkColor)
    Q_CLASSINFO("DarkColor", "type TColor default clDefault")
    Q_PROPERTY(vorlane::TColor PaleColor READ PaleColor WRITE SetPaleColor)
    Q_CLASSINFO("PaleColor", "type TColor default clDefault")

public:
    TPlannerGridLineParamsVo() = default;

    //! Lines between the rows of one hour.
    TColor BrightColor() const { return FBrightColor; }
    void SetBrightColor(TColor Value) { Set(FBrightColor, Value); }
    //! Lines between hours and between days.
    TColor DarkColor() const { return FDarkColor; }
    void SetDarkColor(TColor Value) { Set(FDarkColor, Value); }
    //! Lines of the fixed areas.
    TColor PaleColor() const { return FPaleColor; }
    void SetPaleColor(TColor Value) { Set(FPaleColor, Value); }
    //! The colours with their defaults resolved (RGB).
    TColor ActualBrightColor() const;
    TColor ActualDarkColor() const;
    TColor ActualPaleColor() const;

private:
    TColor FBrightColor = clDefault;
    TColor FDarkColor = clDefault;
    TColor FPaleColor = clDefault;
};

// --- Tool box -----------------------------------------------------------------------------------

//! The strip above the views: prior and next period buttons and the period caption.
class TPlannerToolBoxVo : public QWidget
{
    Q_OBJECT

public:
    explicit TPlannerToolBoxVo(TPlannerControlVo* AControl);

    TPlannerControlVo* PlannerControl() const { return FControl; }
    QToolButton* PriorButton() const { return FPriorButton; }
    QToolButton* NextButton() const { return FNextButton; }
    QLabel* CaptionLabel() const { return FCaption; }
    //! Takes the caption from the control's active view.
    void RefreshCaption();
    //! Places the buttons and the caption (mirrored in a right-to-left layout).
    void LayoutControls();
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    TPlannerControlVo* FControl;
    QToolButton* FPriorButton;
    QToolButton* FNextButton;
    QLabel* FCaption;
};

//! The small window with the times of the item being dragged.
class TPlannerMoveHintWindowVo : public QLabel
{
    Q_OBJECT

public:
    explicit TPlannerMoveHintWindowVo(QWidget* Owner);
    //! Shows Text with its top-left corner near the global point.
    void ShowHint(const QString& Text, const QPoint& GlobalPos);
};

// --- Item dialog --------------------------------------------------------------------------------

//! "Planner Item": title, body, start and end, the all-day flag and the resource of an item.
class TPlannerItemForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPlannerItemForm(QWidget* Parent = nullptr);

    //! Shows the item's values; Resources (may be null) fills the resource list.
    void LoadFrom(const TPlannerDataItemVo* Item, const TPlannerResourcesVo* Resources);
    //! Writes the values into Item (start first, so any valid end is taken).
    void SaveTo(TPlannerDataItemVo* Item) const;

    TDateTime StartTime() const;
    void SetStartTime(TDateTime Value);
    TDateTime EndTime() const;
    void SetEndTime(TDateTime Value);

    QLineEdit* TitleEdit() const { return FTitle; }
    QPlainTextEdit* BodyEdit() const { return FBody; }
    QDateEdit* StartDateEdit() const { return FStartDate; }
    QTimeEdit* StartTimeEdit() const { return FStartTime; }
    QCheckBox* AllDayCheck() const { return FAllDay; }
    QComboBox* ResourceCombo() const { return FResource; }

private:
    //! Moves the end by as much as the start moved.
    void StartChanged();

    QLineEdit* FTitle;
    QPlainTextEdit* FBody;
    QDateEdit* FStartDate;
    QTimeEdit* FStartTime;
    QDateEdit* FEndDate;
    QTimeEdit* FEndTime;
    QCheckBox* FAllDay;
    QComboBox* FResource;
    TDateTime FShownStart = 0;
    const TPlannerResourcesVo* FResources = nullptr;
};

//! Names the members of the planner's enumerations for streams and the object inspector.
void RegisterPlannerTypesVo();

} // namespace vorlane
