#pragma once
/*
 * Drag feedback windows of the grids: small frameless top-level windows that float above every
 * other window while the user drags something (a column title, the box of a dragged range, the
 * line that marks where a moved column will land). A grid paints only inside its own paint
 * pass, so feedback that must leave the grid's area or move without repainting the grid is one
 * of these windows.
 *
 * TGridDragWinVo is the base: it never activates, never takes the focus and lets every mouse
 * event through to the window below; it is hidden until StartShow and fills itself with its
 * colour at its alpha value. A colour key (TransparentColor) makes the pixels of one colour
 * see-through by masking them out, which works with or without a compositor.
 * TGridDragFormVo is the form variant for richer content (the data grid's title image);
 * TGridDragBoxVo and TGridMoveLineVo are shared instances created on first use.
 *
 * Invariants: TemporaryHide keeps the started state, so Show brings the window back where it
 * was; Hide ends it. Geometry is always kept in global coordinates.
 */
#include "platform/core/Colors.h"

#include <QPointer>
#include <QWidget>

namespace vorlane {

class TGridDragWinVo : public QWidget
{
    Q_OBJECT

public:
    explicit TGridDragWinVo(QWidget* owner = nullptr);

    // --- Look ------------------------------------------------------------------------------------
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    //! 0 (invisible) .. 255 (opaque).
    int AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(int value);
    //! With TransparentColor on, pixels painted in TransparentColorValue are see-through.
    bool TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(bool value);
    TColor TransparentColorValue() const { return FTransparentColorValue; }
    void SetTransparentColorValue(TColor value);
    bool DropShadow() const { return FDropShadow; }
    //! Takes effect the next time the window is shown.
    void SetDropShadow(bool value);

    // --- Showing ---------------------------------------------------------------------------------
    //! Places the window on Rect, given in the coordinates of Control (global when Control is
    //! null), and shows it without activating anything.
    virtual void StartShow(QWidget* Control, const QRect& Rect);
    //! Moves the window's top-left corner to Pos in the coordinates of Control (global when
    //! null); shows it when it was started and is not temporarily hidden.
    virtual void MoveToFor(QWidget* Control, const QPoint& Pos);
    //! Shows a started window again after TemporaryHide.
    void Show();
    //! Hides the window for a moment (while the grid below scrolls) without ending the feedback.
    void TemporaryHide();
    //! Ends the feedback.
    void Hide();
    bool Started() const { return FStarted; }
    bool TemporaryHidden() const { return FStarted && FTemporaryHidden; }

protected:
    //! The content; the default fills the window with its colour.
    virtual void Paint(QPainter& p);
    //! Call after anything that changes the content, so the colour key follows it.
    void ContentChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateMask();
    void ApplyWindowFlags();

    TColor FColor = cl3DDkShadow;
    int FAlphaBlendValue = 200;
    bool FTransparentColor = false;
    TColor FTransparentColorValue = clWhite;
    bool FDropShadow = false;
    bool FStarted = false;
    bool FTemporaryHidden = false;
};

//! The form variant: the window colour, opaque, with a drop shadow.
class TGridDragFormVo : public TGridDragWinVo
{
    Q_OBJECT

public:
    explicit TGridDragFormVo(QWidget* owner = nullptr);
};

//! The outline of a dragged box: a frame in its colour around a see-through inside.
class TGridDragBoxVo : public TGridDragWinVo
{
    Q_OBJECT

public:
    explicit TGridDragBoxVo(QWidget* owner = nullptr);
    //! The shared instance, created on first use and freed when the application quits.
    static TGridDragBoxVo* Shared();

    int FrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int value);

protected:
    void Paint(QPainter& p) override;

private:
    int FFrameWidth = 2;
};

//! The marker of a move target: a line with an arrow head at each end, pointing at it.
class TGridMoveLineVo : public TGridDragFormVo
{
    Q_OBJECT

public:
    //! Thickness of the marker across the line, and its smallest length.
    static constexpr int LineBreadth = 7;

    explicit TGridMoveLineVo(QWidget* owner = nullptr);
    //! The shared instance, created on first use and freed when the application quits.
    static TGridMoveLineVo* Shared();

    TColor LineColor() const { return FLineColor; }
    void SetLineColor(TColor value);
    //! A vertical line marks a column edge, a horizontal one a row edge.
    bool Vertical() const { return FVertical; }
    void SetVertical(bool value);
    //! The window rectangle of a marker on the edge at Pos running from Start over Length
    //! (across the line for a vertical marker: x = Pos, y = Start).
    QRect LineRect(int Pos, int Start, int Length) const;
    //! Shows the marker on that edge, in the coordinates of Control.
    void ShowAtEdge(QWidget* Control, int Pos, int Start, int Length);

protected:
    void Paint(QPainter& p) override;

private:
    TColor FLineColor = clRed;
    bool FVertical = true;
};

} // namespace vorlane
