/*
 * The drop-down form's elements: the sizing bar, the close button and the grips, where they go
 * for the side the form opened on, and the form's border.
 */
#include "editors/DropDownFormVo.h"

#include "editors/EditButtonsVo.h"
#include "editors/SizeGripVo.h"
#include "platform/core/Colors.h"
#include "settings/VorlaneLangConsts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

namespace vorlane {

namespace {

// The metric is read from the application style on each call, so the bar and the close button,
// which both size themselves from it, follow the current style.
int ScrollArrowHeight()
{
    // Qt has no separate metric for the arrow button; the scroll-bar extent stands for it.
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

//! Pixels from the right edge (or the left, in the bar) to the close button.
constexpr int CloseButtonRightGap = 3;
// Used when the form opens above the control, because the right grip then moves to the top-right
// corner and the button has to stand further in.
constexpr int CloseButtonRightGapAbove = 17;
constexpr int CloseButtonTop = 2;
constexpr int CloseButtonBarIndentWithGrip = 17;
constexpr int CloseButtonBarIndent = 2;

} // namespace

// ---- TDDFSizingBarVo ---------------------------------------------------------------------------

TDDFSizingBarVo::TDDFSizingBarVo(TCustomDropDownFormVo* Form) : QWidget(Form), FForm(Form)
{
    setCursor(Qt::SizeVerCursor);
    // Only the height matters here; the width is replaced when LayoutElements places the bar.
    resize(width(), BarHeight());
}

// UpdateContentMargins reserves this height and LayoutElements gives it to the bar, so both must
// take it from here. A scroll-bar extent of 17 gives a bar of 20 pixels.
int TDDFSizingBarVo::BarHeight()
{
    return ScrollArrowHeight() + 3;
}

// The flag decides both which form edge a drag moves and on which side of the bar the groove is
// drawn.
void TDDFSizingBarVo::SetAtTop(bool Value)
{
    FAtTop = Value;
    update();
}

void TDDFSizingBarVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    Canvas.fillRect(rect(), ColorToQColor(clBtnFace, palette()));
    // The bevel faces the content: a groove along the inner edge.
    const int Y = FAtTop ? height() - 2 : 0;
    // The groove takes two rows, Y and Y + 1. With a height of 20 they are rows 18 and 19 for a
    // bar at the top, and rows 0 and 1 for a bar at the bottom.
    Canvas.setPen(ColorToQColor(clBtnShadow, palette()));
    Canvas.drawLine(0, Y, width() - 1, Y);
    Canvas.setPen(palette().color(QPalette::Light));
    Canvas.drawLine(0, Y + 1, width() - 1, Y + 1);
}

void TDDFSizingBarVo::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(Event);
        return;
    }
    FDragging = true;
    // Global coordinates are needed because the bar moves with the form during the drag, so
    // positions relative to the bar would shift under the mouse.
    FStartMouse = Event->globalPosition().toPoint();
    FStartGeometry = FForm->geometry();
    Event->accept();
}

void TDDFSizingBarVo::mouseMoveEvent(QMouseEvent* Event)
{
    if (!FDragging)
        return;
    // The offset is taken from the press point and applied to the starting geometry, not to the
    // current one, so stopping at the minimum height leaves no accumulated error when the mouse
    // comes back.
    const int Dy = Event->globalPosition().toPoint().y() - FStartMouse.y();
    const int MinHeight = FForm->minimumHeight();
    QRect R = FStartGeometry;
    // The edge opposite the bar stays fixed and the moving edge stops at the minimum height.
    // QRect::bottom() is top + height - 1, hence the ones: with top 100, bottom 299 and a minimum
    // of 50, the top stops at 250 and the bottom at 149, both leaving 50 rows.
    if (FAtTop)
        R.setTop(std::min(FStartGeometry.top() + Dy, FStartGeometry.bottom() + 1 - MinHeight));
    else
        R.setBottom(std::max(FStartGeometry.bottom() + Dy, FStartGeometry.top() + MinHeight - 1));
    // The size change reaches resizeEvent, which runs LayoutElements and so moves this bar along
    // with the edge.
    FForm->setGeometry(R);
    Event->accept();
}

void TDDFSizingBarVo::mouseReleaseEvent(QMouseEvent* Event)
{
    FDragging = false;
    QWidget::mouseReleaseEvent(Event);
}

// ---- TDDFCloseButtonVo -------------------------------------------------------------------------

TDDFCloseButtonVo::TDDFCloseButtonVo(QWidget* Parent) : QAbstractButton(Parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Hover tracking repaints the button when the mouse enters or leaves; without it the
    // underMouse() test in paintEvent could show an outdated state.
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
}

// Two pixels less than the scroll-bar extent, but at least 9 so that the cross stays readable. An
// extent of 17 gives 15.
int TDDFCloseButtonVo::ButtonSize()
{
    return std::max(9, ScrollArrowHeight() - 2);
}

QSize TDDFCloseButtonVo::sizeHint() const
{
    return QSize(ButtonSize(), ButtonSize());
}

void TDDFCloseButtonVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    QRect R = rect();
    const bool Down = isDown();
    const bool Hot = underMouse();
    if (Down || Hot) {
        Canvas.fillRect(R, palette().color(Down ? QPalette::Mid : QPalette::Midlight));
        Canvas.setPen(palette().color(QPalette::Shadow));
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's size, so the
        // rectangle is reduced to keep the right and bottom lines inside the widget.
        Canvas.drawRect(R.adjusted(0, 0, -1, -1));
    }
    // The margin is a quarter of the width, at least 2. A 15-pixel button gets 3, so the cross
    // runs from (3, 3) to (10, 10), and one pixel further right and down while pressed.
    const int M = std::max(2, R.width() / 4);
    const QRect Cross = R.adjusted(M, M, -M - 1, -M - 1).translated(Down ? 1 : 0, Down ? 1 : 0);
    Canvas.setPen(QPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::Mid), 1.5));
    Canvas.setRenderHint(QPainter::Antialiasing);
    Canvas.drawLine(Cross.topLeft(), Cross.bottomRight());
    Canvas.drawLine(Cross.topRight(), Cross.bottomLeft());
}

// ---- The form's elements and border ------------------------------------------------------------

void TCustomDropDownFormVo::InitElements()
{
    // Bar and grips go to the edge away from the control: the top when the form opened above it,
    // the bottom otherwise. Run this again after FDropLayout or FFormElements changes, since a
    // resize alone updates neither visibility nor margins.
    const bool Above = FDropLayout == ddflAboveVo;
    FSizingBar->SetAtTop(Above);
    FSizingBar->setVisible(FFormElements.Contains(ddfeSizingBarVo));
    FCloseButton->setVisible(FFormElements.Contains(ddfeCloseButtonVo));
    FSizeGrip->SetPosition(Above ? sgpTopRight : sgpBottomRight);
    FSizeGrip->setVisible(FFormElements.Contains(ddfeRightGripVo));
    FSizeGrip2->SetPosition(Above ? sgpTopLeft : sgpBottomLeft);
    FSizeGrip2->setVisible(FFormElements.Contains(ddfeLeftGripVo));
    UpdateContentMargins();
    LayoutElements();
}

void TCustomDropDownFormVo::UpdateContentMargins()
{
    const int B = BorderWidth();
    const int Bar = FFormElements.Contains(ddfeSizingBarVo) ? TDDFSizingBarVo::BarHeight() : 0;
    const bool Above = FDropLayout == ddflAboveVo;
    // The bar's height is added on the side where the bar lies, and only if it is shown. With a
    // border of 3 and a bar of 20, a form opened above gets a top margin of 23 and a bottom margin
    // of 3.
    setContentsMargins(B, B + (Above ? Bar : 0), B, B + (Above ? 0 : Bar));
}

void TCustomDropDownFormVo::LayoutElements()
{
    const int B = BorderWidth();
    const int BarH = TDDFSizingBarVo::BarHeight();
    const bool Above = FDropLayout == ddflAboveVo;
    const bool Bar = FFormElements.Contains(ddfeSizingBarVo);
    // The bar lies inside the border. In a form of 200 by 150 with a border of 3 and a bar of 20,
    // it is 194 wide and starts at y = 127 at the bottom or y = 3 at the top.
    const QRect BarRect(B, Above ? B : height() - B - BarH, width() - 2 * B, BarH);
    FSizingBar->setGeometry(BarRect);

    const int Side = TDDFCloseButtonVo::ButtonSize();
    QPoint Pos(width() - CloseButtonRightGap - Side, CloseButtonTop);
    // Opening above takes precedence over the bar: the button then stays at the top right even if
    // a bar is shown. Only a bar at the bottom takes the button in, at its left end and centred
    // vertically, further in if the left grip is there.
    if (Above) {
        Pos.setX(width() - CloseButtonRightGapAbove - Side);
    } else if (Bar) {
        Pos = QPoint(FFormElements.Contains(ddfeLeftGripVo) ? CloseButtonBarIndentWithGrip : CloseButtonBarIndent,
                     BarRect.top() + (BarH - Side) / 2);
    }
    FCloseButton->setGeometry(QRect(Pos, QSize(Side, Side)));
    // Keeps the button above overlapping siblings such as the bar, which would otherwise cover it
    // and take its clicks.
    FCloseButton->raise();
    FSizeGrip->UpdatePosition();
    FSizeGrip2->UpdatePosition();
}

void TCustomDropDownFormVo::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    LayoutElements();
}

void TCustomDropDownFormVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    const QRect R = rect();
    // With themes the style draws the whole frame in the border width; otherwise three nested
    // one-pixel rectangles are drawn by hand.
    if (EditButtonThemesEnabledVo()) {
        QStyleOptionFrame Option;
        Option.initFrom(this);
        Option.rect = R;
        Option.lineWidth = BorderWidth();
        Option.midLineWidth = 0;
        style()->drawPrimitive(QStyle::PE_FrameWindow, &Option, &Canvas, this);
        return;
    }
    // A dark 3-D shadow frame with two light 3-D frames inside it.
    Canvas.setPen(ColorToQColor(cl3DDkShadow, palette()));
    Canvas.drawRect(R.adjusted(0, 0, -1, -1));
    Canvas.setPen(ColorToQColor(cl3DLight, palette()));
    Canvas.drawRect(R.adjusted(1, 1, -2, -2));
    Canvas.drawRect(R.adjusted(2, 2, -3, -3));
}

// ---- OK and Cancel ----------------------------------------------------------------------------

QHBoxLayout* TCustomDropDownFormVo::CreateOkCancelButtons()
{
    FOKButton = new QPushButton(this);
    FCancelButton = new QPushButton(this);
    // In a QDialog an auto-default button can react to Enter pressed elsewhere in the dialog, so
    // this is switched off.
    for (QPushButton* B : {FOKButton, FCancelButton})
        B->setAutoDefault(false);
    connect(FOKButton, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(FCancelButton, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    UpdateOkCancelTexts();
    // The row has no parent yet; the caller has to add it to a layout, which then takes ownership.
    // The buttons already belong to the form.
    auto* Row = new QHBoxLayout;
    Row->addStretch();
    Row->addWidget(FOKButton);
    Row->addWidget(FCancelButton);
    return Row;
}

void TCustomDropDownFormVo::UpdateOkCancelTexts()
{
    // Either button may be absent, as the pointers are set only by CreateOkCancelButtons, so this
    // can be called for a form without them.
    if (FOKButton)
        FOKButton->setText(LibraryTexts()->OKButtonVo());
    if (FCancelButton)
        FCancelButton->setText(LibraryTexts()->CancelButtonVo());
}

// ---- TKeepVisibleScope -------------------------------------------------------------------------

TCustomDropDownFormVo::TKeepVisibleScope::TKeepVisibleScope(TCustomDropDownFormVo* Form)
    : FForm(Form), FPrevious(Form && Form->KeepFormVisible())
{
    // The previous value was read in the initializer list, before this call overwrites it. Scopes
    // can therefore be nested: an inner one restores true and only the outermost brings back the
    // original value. A null form makes the scope do nothing.
    if (FForm)
        FForm->SetKeepFormVisible(true);
}

TCustomDropDownFormVo::TKeepVisibleScope::~TKeepVisibleScope()
{
    if (FForm)
        FForm->SetKeepFormVisible(FPrevious);
}

} // namespace vorlane
