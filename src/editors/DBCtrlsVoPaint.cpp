/*
 * The data-aware edit: layout of the frame, image, editor and buttons, painting of the frame,
 * the required mark, the image and the placeholder.
 */
#include "editors/DBCtrlsVo.h"

#include "platform/db/Fields.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vorlane {

namespace {

// The colour of the mark on an empty required field.
const QColor RequiredMarkColor(0xE0, 0x30, 0x30);

} // namespace

// The width stays the same whether or not a flat border is showing, so the contents do not shift
// when the mouse enters or leaves.
int TCustomDBEditVo::FrameWidth() const
{
    return FFlat ? 1 : style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

// A control that is not flat always has its border; a flat one shows it under the mouse, with the
// focus, or when FAlwaysShowBorder is set.
bool TCustomDBEditVo::BorderShowing() const
{
    return !FFlat || FAlwaysShowBorder || FHot || EditorFocused();
}

// With a frame of 2, a control of 121 by 25 leaves 117 by 21 starting at (2, 2).
QRect TCustomDBEditVo::InnerRect() const
{
    const int F = FrameWidth();
    return rect().adjusted(F, F, -F, -F);
}

void TCustomDBEditVo::UpdateButtons()
{
    if (!FButtonsBox)
        return;
    FButtonsBox->UpdateButtons(InnerRect().height());
    UpdateLayout();
}

void TCustomDBEditVo::UpdateLayout()
{
    if (!FButtonsBox)
        return;
    const QRect Inner = InnerRect();
    // The buttons are fitted to the current height before their total width is read, since the
    // editor gets what they leave over.
    FButtonsBox->UpdateButtons(Inner.height());
    const int ButtonsW = FButtonsBox->ButtonsWidth();
    // Two pixels are added as a gap around the image; without a shown image no room is taken.
    const int ImageW = FEditImage->Showing() ? FEditImage->Images()->Width() + 2 : 0;
    const bool Rtl = layoutDirection() == Qt::RightToLeft;
    // With an inner area 117 wide from x = 2, an image part of 18 and buttons of 17, the editor
    // starts at x = 20 and is 82 wide.
    QRect EditorRect = Inner.adjusted(ImageW, 0, -ButtonsW, 0);
    // Buttons lower than the control sit beside a single line's text, at the top of several.
    const int ButtonsY = Inner.top() + (FLineEditor ? (Inner.height() - FButtonsBox->ButtonHeight()) / 2 : 0);
    if (Rtl) {
        FButtonsBox->move(Inner.left(), ButtonsY);
        EditorRect = Inner.adjusted(ButtonsW, 0, -ImageW, 0);
    } else {
        // QRect's right() is the last pixel inside, hence the + 1. In the example above the box
        // starts at 118 + 1 - 17 = 102, directly after the editor.
        FButtonsBox->move(Inner.right() + 1 - ButtonsW, ButtonsY);
    }
    FButtonsBox->setVisible(ButtonsW > 0);
    if (QWidget* E = Editor())
        E->setGeometry(EditorRect);
    update();
}

// Measured from the top of this control, not of the editor, so the editor's own offset is added.
int TCustomDBEditVo::TextBaseline() const
{
    const QWidget* E = Editor();
    const QFontMetrics M(E ? E->font() : font());
    if (!E)
        return M.ascent();
    if (FMemoEditor)
        return E->geometry().top() + 4 + M.ascent();
    // A line edit centres its line in its contents.
    const QRect R = E->contentsRect();
    // With contents 21 high and a font 16 high the line starts (21 - 16 + 1) / 2 = 3 pixels down.
    return E->geometry().top() + R.top() + (R.height() - M.height() + 1) / 2 + M.ascent();
}

QSize TCustomDBEditVo::sizeHint() const
{
    // A multi-line editor asks for three lines: at a line spacing of 16 that is 3 * 16 + 8 = 56,
    // plus the frame.
    const QWidget* E = Editor();
    const int EditorH = E ? (FMemoEditor ? 3 * QFontMetrics(E->font()).lineSpacing() + 8 : E->sizeHint().height())
                          : QFontMetrics(font()).height() + 4;
    return {121, EditorH + 2 * FrameWidth()};
}

// Leaves the buttons whole, with 8 pixels beside them and the height of one line.
QSize TCustomDBEditVo::minimumSizeHint() const
{
    return {2 * FrameWidth() + FButtonsBox->ButtonsWidth() + 8, QFontMetrics(font()).height() + 2 * FrameWidth()};
}

bool TCustomDBEditVo::ShowsRequiredMark() const
{
    return FHighlightRequired && Field() && Field()->Required() && IsEmpty();
}

// Paints in layers: background and border first, then the required mark over the border, then the
// image. The editor and the buttons are child widgets and paint themselves on top.
void TCustomDBEditVo::paintEvent(QPaintEvent*)
{
    QPainter Canvas(this);
    const QColor Base = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    if (!BorderShowing()) {
        Canvas.fillRect(rect(), Base);
    } else if (FFlat) {
        Canvas.fillRect(rect(), Base);
        Canvas.setPen(palette().color(QPalette::Mid));
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so
        // without the - 1 its right and bottom edges would be cut off.
        Canvas.drawRect(rect().adjusted(0, 0, -1, -1));
    } else {
        QStyleOptionFrame Opt;
        Opt.initFrom(this);
        Opt.rect = rect();
        Opt.lineWidth = FrameWidth();
        Opt.midLineWidth = 0;
        Opt.state |= QStyle::State_Sunken;
        // The focus sits in the inner editor, so the frame's focus look is set explicitly.
        if (EditorFocused())
            Opt.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &Opt, &Canvas, this);
    }
    if (ShowsRequiredMark()) {
        Canvas.setPen(RequiredMarkColor);
        Canvas.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (FEditImage->Showing()) {
        const QRect Inner = InnerRect();
        const TImageListVo* List = FEditImage->Images();
        // Both sides keep one pixel free at the outer edge, within the Width() + 2 that
        // UpdateLayout reserves.
        const int X = layoutDirection() == Qt::RightToLeft ? Inner.right() - List->Width() : Inner.left() + 1;
        List->Draw(Canvas, X, Inner.top() + (Inner.height() - List->Height()) / 2, FEditImage->ImageIndex(),
                   isEnabled());
    }
}

void TCustomDBEditVo::PaintPlaceholder(QPainter& Canvas, const QRect& Client, int TextMargin)
{
    if (!FEmptyDataInfo->Showing(IsEmpty()))
        return;
    const QWidget* E = Editor();
    // Uses the editor's font so that the placeholder matches the text that will replace it.
    FEmptyDataInfo->Paint(Canvas, Client, TextMargin, E ? E->font() : font(), palette(),
                          layoutDirection() == Qt::RightToLeft, !EditorFocused());
}

void TCustomDBEditVo::resizeEvent(QResizeEvent* Event)
{
    QFrame::resizeEvent(Event);
    UpdateLayout();
}

void TCustomDBEditVo::changeEvent(QEvent* Event)
{
    QFrame::changeEvent(Event);
    switch (Event->type()) {
    case QEvent::FontChange:
        // The editor gets the font before the layout runs.
        if (QWidget* E = Editor())
            E->setFont(font());
        UpdateLayout();
        break;
    case QEvent::LayoutDirectionChange:
    case QEvent::StyleChange: UpdateLayout(); break;
    default: break;
    }
}

void TCustomDBEditVo::enterEvent(QEnterEvent* Event)
{
    // FHot feeds BorderShowing, so the repaint is needed for a flat border to appear; leaveEvent
    // reverses all of this.
    FHot = true;
    FButtonsBox->SetControlHot(true);
    update();
    QFrame::enterEvent(Event);
}

void TCustomDBEditVo::leaveEvent(QEvent* Event)
{
    FHot = false;
    FButtonsBox->SetControlHot(false);
    update();
    QFrame::leaveEvent(Event);
}

void TCustomDBEditVo::focusInEvent(QFocusEvent* Event)
{
    QFrame::focusInEvent(Event);
    // Focus given to the frame moves on to the editor. The reason goes with it because a line edit
    // reacts to it, for example by selecting its text on Tab.
    if (QWidget* E = Editor())
        E->setFocus(Event->reason());
}

} // namespace vorlane
