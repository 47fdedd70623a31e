#pragma once
/*
 * The caption label of an edit control and where it goes.
 *
 * TControlLabelVo is a label beside its control (a sibling in the control's parent); a click on
 * it focuses the control and its accelerator focuses it too. TControlLabelLocationVo computes
 * the label's place from the control's bounds for the fourteen positions: above or below (left,
 * centre, right), or left or right of the control (top, text baseline, centre, bottom), Spacing
 * pixels away and shifted by Offset along the side; with sbFarBoundVo the spacing is measured
 * from the label's far edge. TControlLabelKeeperVo keeps a label in place while its control
 * moves, resizes, shows, hides or changes parent.
 */
#include "platform/core/Colors.h"
#include "platform/core/Persistent.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <functional>

namespace vorlane {

enum TLabelPositionVo : int {
    lpAboveLeftVo,
    lpAboveCenterVo,
    lpAboveRightVo,
    lpBelowLeftVo,
    lpBelowCenterVo,
    lpBelowRightVo,
    lpLeftTopVo,
    lpLeftTextBaselineVo,
    lpLeftCenterVo,
    lpLeftBottomVo,
    lpRightTopVo,
    lpRightTextBaselineVo,
    lpRightCenterVo,
    lpRightBottomVo
};

enum TSpacingBoundVo : int { sbNearBoundVo, sbFarBoundVo };

//! Vertical placement of a label's text.
enum TTextLayoutVo : int { tlTopVo, tlCenterVo, tlBottomVo };

class TControlLabelLocationVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TSpacingBoundVo LabelSpacingBound READ LabelSpacingBound WRITE SetLabelSpacingBound)
    Q_CLASSINFO("LabelSpacingBound", "default sbNearBoundVo")
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_CLASSINFO("Spacing", "default 3")
    Q_PROPERTY(int Offset READ Offset WRITE SetOffset)
    Q_CLASSINFO("Offset", "default 0")
    Q_PROPERTY(vorlane::TLabelPositionVo Position READ Position WRITE SetPosition)
    Q_CLASSINFO("Position", "default lpAboveLeftVo")

public:
    explicit TControlLabelLocationVo(QObject* Parent = nullptr);

    TSpacingBoundVo LabelSpacingBound() const { return FLabelSpacingBound; }
    void SetLabelSpacingBound(TSpacingBoundVo Value) { Set(FLabelSpacingBound, Value); }
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value) { Set(FSpacing, Value); }
    int Offset() const { return FOffset; }
    void SetOffset(int Value) { Set(FOffset, Value); }
    TLabelPositionVo Position() const { return FPosition; }
    void SetPosition(TLabelPositionVo Value) { Set(FPosition, Value); }

    //! The label's top-left corner for a control with bounds Control (parent coordinates) whose
    //! text baseline lies TextBaseline pixels below its top.
    QPoint CalcLabelPosForControl(int LabelWidth, int LabelHeight, const QRect& Control, int TextBaseline) const;

    void Assign(const TPersistent* Source) override;

    std::function<void(TControlLabelLocationVo* Sender)> OnChange;

private:
    template <typename T>
    void Set(T& Slot, T Value)
    {
        if (Slot == Value)
            return;
        Slot = Value;
        if (OnChange)
            OnChange(this);
    }

    TSpacingBoundVo FLabelSpacingBound = sbNearBoundVo;
    int FSpacing = 3;
    int FOffset = 0;
    TLabelPositionVo FPosition = lpAboveLeftVo;
};

class TControlLabelVo : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(vorlane::TColor Color READ Color WRITE SetColor)
    Q_CLASSINFO("Color", "type TColor default clBtnFace")
    Q_PROPERTY(vorlane::TTextLayoutVo Layout READ Layout WRITE SetLayout)
    Q_CLASSINFO("Layout", "default tlTopVo")
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_CLASSINFO("Transparent", "default True")
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_CLASSINFO("ShowAccelChar", "default True")
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_CLASSINFO("Visible", "default False")

public:
    //! The label of Control; it lives in Control's parent.
    explicit TControlLabelVo(QWidget* Control);

    QWidget* Control() const { return FControl; }
    //! The widget that takes the focus (the control's editor), when it differs from Control.
    void SetFocusTarget(QWidget* Target);

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TTextLayoutVo Layout() const { return FLayout; }
    void SetLayout(TTextLayoutVo Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    //! Shown beside a visible control when set.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    //! Something about the label's size or visibility changed.
    std::function<void(TControlLabelVo* Sender)> OnChange;

protected:
    void mousePressEvent(QMouseEvent* Event) override;

private:
    void UpdateLook();
    void Changed();

    QPointer<QWidget> FControl;
    QPointer<QWidget> FFocusTarget;
    QString FCaption;
    TColor FColor = clBtnFace;
    TTextLayoutVo FLayout = tlTopVo;
    bool FTransparent = true;
    bool FShowAccelChar = true;
    bool FVisible = false;
};

//! Keeps a label beside its control: repositions it when the control moves, resizes, shows,
//! hides or changes parent.
class TControlLabelKeeperVo : public QObject
{
    Q_OBJECT

public:
    TControlLabelKeeperVo(QWidget* Control, TControlLabelVo* Label, TControlLabelLocationVo* Location,
                          std::function<int()> TextBaseline);

    //! Places the label now (and shows or hides it).
    void UpdateLabel();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* FControl;
    QPointer<TControlLabelVo> FLabel;
    TControlLabelLocationVo* FLocation;
    std::function<int()> FTextBaseline;
};

} // namespace vorlane
