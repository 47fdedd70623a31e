/*
 * The planner's tool box (prior / next period and the period caption) and the hint window that
 * follows the pointer while an item is dragged.
 */
#include "planner/PlannerToolCtrlsVo.h"

#include "planner/PlannersVo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace vorlane {

namespace {

// Places the period buttons and caption by hand and shows a floating hint near a given point.
// Button clicks go to the planner control, and RefreshCaption fetches the period text from it,
// resizes the label and lays the row out again. Positions are computed left to right and mirrored
// at the last moment, so each change of width, caption or direction needs a new layout. The hint
// window sizes itself to its text before it is fitted to the screen.
constexpr int Margin = 10;
// The first button covers 10 to 32, which leaves a gap of 3; the second ends at 57, 13 before the
// caption.
constexpr int NextButtonLeft = 35;
constexpr int CaptionLeft = 70;
constexpr int CaptionPointSize = 12;

} // namespace

TPlannerToolBoxVo::TPlannerToolBoxVo(TPlannerControlVo* AControl)
    : QWidget(AControl),
      FControl(AControl),
      FPriorButton(new QToolButton(this)),
      FNextButton(new QToolButton(this)),
      FCaption(new QLabel(this))
{
    setObjectName(QStringLiteral("PlannerToolBox"));
    for (QToolButton* B : {FPriorButton, FNextButton}) {
        B->setAutoRaise(true);
        B->setFocusPolicy(Qt::NoFocus);
        B->setFixedSize(22, 22);
    }
    FPriorButton->setObjectName(QStringLiteral("PriorPeriodButton"));
    FNextButton->setObjectName(QStringLiteral("NextPeriodButton"));
    QFont F = FCaption->font();
    F.setPointSize(CaptionPointSize);
    FCaption->setFont(F);
    connect(FPriorButton, &QToolButton::clicked, this, [this] { FControl->PriorPeriod(); });
    connect(FNextButton, &QToolButton::clicked, this, [this] { FControl->NextPeriod(); });
    LayoutControls();
}

QSize TPlannerToolBoxVo::sizeHint() const
{
    const int Height = std::max(FPriorButton->height(), FCaption->sizeHint().height());
    return QSize(CaptionLeft + FCaption->sizeHint().width() + Margin, Margin + Height + Margin);
}

void TPlannerToolBoxVo::RefreshCaption()
{
    FCaption->setText(FControl->GetPeriodCaption());
    // The label must have its new size before the layout, which centres it by height and mirrors
    // it by width.
    FCaption->adjustSize();
    LayoutControls();
}

void TPlannerToolBoxVo::LayoutControls()
{
    const bool Rtl = layoutDirection() == Qt::RightToLeft;
    // The arrows point the way of time, which runs from the right in a right-to-left layout.
    FPriorButton->setArrowType(Rtl ? Qt::RightArrow : Qt::LeftArrow);
    FNextButton->setArrowType(Rtl ? Qt::LeftArrow : Qt::RightArrow);
    // Centres the caption on the buttons: a height of 18 gives 10 + (22 - 18) / 2 = 12. A caption
    // taller than the buttons moves up, and the clamp below stops it at 0.
    const int CaptionTop = Margin + (FPriorButton->height() - FCaption->height()) / 2;
    // In a box 300 wide, a 22-wide button at left 10 is mirrored to 300 - 10 - 22 = 268.
    auto Place = [&](QWidget* W, int Left, int Top) { W->move(Rtl ? width() - Left - W->width() : Left, Top); };
    Place(FPriorButton, Margin, Margin);
    Place(FNextButton, NextButtonLeft, Margin);
    Place(FCaption, CaptionLeft, std::max(0, CaptionTop));
}

void TPlannerToolBoxVo::resizeEvent(QResizeEvent*)
{
    LayoutControls();
}

void TPlannerToolBoxVo::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::LayoutDirectionChange)
        LayoutControls();
}

// --- Hint window ------------------------------------------------------------------------------

TPlannerMoveHintWindowVo::TPlannerMoveHintWindowVo(QWidget* Owner) : QLabel(Owner, Qt::ToolTip)
{
    setObjectName(QStringLiteral("PlannerMoveHint"));
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(3);
}

void TPlannerMoveHintWindowVo::ShowHint(const QString& Text, const QPoint& GlobalPos)
{
    setText(Text);
    adjustSize();
    QPoint Pos = GlobalPos + QPoint(12, 16);
    // Kept on the screen the pointer is on.
    if (const QScreen* Screen = QGuiApplication::screenAt(GlobalPos)) {
        const QRect Area = Screen->availableGeometry();
        // The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp does not allow; a hint wider than the screen starts at its left edge. With an
        // area from 0 to 1919 and a hint 200 wide, x = 1912 becomes 1719.
        Pos.setX(std::clamp(Pos.x(), Area.left(), std::max(Area.left(), Area.right() - width())));
        Pos.setY(std::clamp(Pos.y(), Area.top(), std::max(Area.top(), Area.bottom() - height())));
    }
    move(Pos);
    show();
}

} // namespace vorlane
