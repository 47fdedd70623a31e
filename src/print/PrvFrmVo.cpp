/*
 * The preview window; see PrvFrmVo.h. Buttons follow the printer's state through the box's
 * OnPrinterPreviewChanged, which fires at every step of a recording and every page change.
 */
#include "print/PrvFrmVo.h"

#include "platform/core/Clock.h"
#include "platform/core/Format.h"
#include "print/PrViewVo.h"
#include "settings/VorlaneLangConsts.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace vorlane {
namespace {

constexpr int ButtonWidth = 39;
constexpr int ButtonHeight = 38;

//! Caption and hint of a tool bar button.
std::pair<QString, QString> ButtonTexts(int Button)
{
    // The button numbers here and in ButtonIcon are the positions at which BuildToolBar adds the
    // buttons, so a change of order has to be made in both functions.
    const TVorlaneLanguageConsts& t = *LibraryTexts();
    switch (Button) {
    case 0: return {t.PreviewForm_Print_Caption(), t.PreviewForm_Print_Hint()};
    case 1: return {t.PreviewForm_PrinterSetupDialog_Caption(), t.PreviewForm_PrinterSetupDialog_Hint()};
    case 2: return {t.PreviewForm_Scale_Caption(), t.PreviewForm_Scale_Hint()};
    case 3: return {t.PreviewForm_PrevPage_Caption(), t.PreviewForm_PrevPage_Hint()};
    case 4: return {t.PreviewForm_NextPage_Caption(), t.PreviewForm_NextPage_Hint()};
    // An empty tool tip makes QAction show its caption instead.
    case 5: return {t.PreviewForm_Stop_Caption(), QString()};
    default: return {t.PreviewForm_Close_Caption(), t.PreviewForm_Close_Hint()};
    }
}

//! The scale menu's items by tag: the zoom percentages, then the two fitting modes.
QString ScaleText(int Tag)
{
    // Tags below vmPageWidth index this table, so its entries must keep the order of the zoom
    // modes and cover each of them; tag 3 gives "100%".
    static const char* const Zooms[] = {"500%", "200%", "150%", "100%", "75%", "50%", "25%", "10%"};
    if (Tag < vmPageWidth)
        return QString::fromLatin1(Zooms[Tag]);
    return Tag == vmPageWidth ? LibraryTexts()->PreviewForm_MenuPageWidth()
                              : LibraryTexts()->PreviewForm_MenuFullPage();
}

//! The tool bar's pictures, drawn so they need no image files.
QIcon ButtonIcon(int Button)
{
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    switch (Button) {
    case 0: // printer
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case 1: // page with gear
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, 3, 12, 17));
        p.setBrush(QColor(90, 120, 200));
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    case 2: // magnifier
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(QPen(QColor(40, 40, 40), 3));
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        break;
    case 3:
    case 4: { // arrows
        QPainterPath path;
        // One set of coordinates serves both arrows, mirrored about the middle of the 24-pixel
        // picture: x = 16 and 7 for the left arrow become 24 - 16 = 8 and 24 - 7 = 17 for the
        // right.
        const bool left = Button == 3;
        path.moveTo(left ? 16 : 8, 5);
        path.lineTo(left ? 7 : 17, 12);
        path.lineTo(left ? 16 : 8, 19);
        path.closeSubpath();
        p.setBrush(QColor(40, 110, 40));
        p.drawPath(path);
        break;
    }
    case 5: // stop
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(6, 6, 12, 12));
        break;
    default: // close
        p.setPen(QPen(QColor(40, 40, 40), 2.5));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    // Painting has to be finished before the pixmap is copied into the icon.
    p.end();
    return QIcon(pm);
}

// The QPointer turns null by itself when the form is deleted, which is how PreviewForm() knows
// that it must create a new one.
QPointer<TPreviewFormVo>& TheForm()
{
    static QPointer<TPreviewFormVo> Form;
    return Form;
}

} // namespace

TPreviewFormVo::TPreviewFormVo(QWidget* parent)
    : QWidget(parent, Qt::Window), FTimer1(std::make_unique<TAutoRepeatTimerVo>(400, 100))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FSplitter = new QSplitter(Qt::Vertical, this);
    FSplitter->setChildrenCollapsible(false);
    FSplitter->setOpaqueResize(true);
    // A sixteenth of an inch, at least one pixel: 96 dpi gives a handle of 6 pixels.
    FSplitter->setHandleWidth(std::max(1, int(std::lround(logicalDpiY() / 16.0))));
    BuildToolBar();
    FPreviewVo1 = new TPreviewBox(FSplitter);
    // The tool bar must be the first widget. The stretch factors below go by position, giving
    // extra height to the preview, and the splitter position equals the tool bar's height only in
    // this order.
    FSplitter->addWidget(FToolBar);
    FSplitter->addWidget(FPreviewVo1);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    layout->addWidget(FSplitter, 1);
    FStatusBar = new QStatusBar(this);
    FStatusLabel = new QLabel(FStatusBar);
    FStatusBar->addWidget(FStatusLabel, 1);
    layout->addWidget(FStatusBar);
    connect(FSplitter, &QSplitter::splitterMoved, this, [this](int pos, int) { ToolBarHeightChanged(pos); });

    FPreviewVo1->OnPrinterPreviewChanged = [this](TPreviewBox*) { PreviewChanged(); };
    FPreviewVo1->OnOpenPreviewer = [this](TPreviewBox*) { OpenPreviewer(); };
    // Shows the form the box's key presses before the box handles them, so Escape works while the
    // box has the focus.
    FPreviewVo1->installEventFilter(this);
    FTimer1->OnTimer = [this] { RepeatTick(); };
    // The actions and menu items were created without text, so this has to follow BuildToolBar.
    ApplyTexts();
    resize(800, 900);
    PreviewChanged();
}

TPreviewFormVo::~TPreviewFormVo() = default;

void TPreviewFormVo::BuildToolBar()
{
    FToolBar = new QToolBar(this);
    FToolBar->setMovable(false);
    FToolBar->setFloatable(false);
    // Ignoring the size hint lets the user drag the splitter to a height below what the buttons
    // ask for, down to the minimum of 8. ToolBarHeightChanged depends on such small heights to
    // drop the pictures.
    FToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    FToolBar->setMinimumHeight(8);
    for (int b = 0; b < bCount; ++b) {
        FActions[b] = FToolBar->addAction(ButtonIcon(b), QString());
        // The tool bar creates the button for an action itself. It is fetched because pressed and
        // released, needed for the repeat, are signals of the button and not of the action.
        FButtons[b] = qobject_cast<QToolButton*>(FToolBar->widgetForAction(FActions[b]));
        if (b == bScale || b == bPrev || b == bStop)
            FToolBar->insertSeparator(FActions[b]);
    }
    // Needs FButtons[bScale], so it comes after the loop.
    BuildScaleMenu();
    connect(FActions[bPrint], &QAction::triggered, this, [this] { FPreviewVo1->PrintDialog(); });
    connect(FActions[bSetup], &QAction::triggered, this, [this] { FPreviewVo1->PrinterSetupDialog(); });
    connect(FActions[bStop], &QAction::triggered, this, [this] { FPreviewVo1->Printer()->Abort(); });
    connect(FActions[bClose], &QAction::triggered, this, [this] { close(); });
    for (const TButton b : {bPrev, bNext}) {
        const int delta = b == bPrev ? -1 : 1;
        // Press and release drive the repeat timer, while the action's trigger handles the plain
        // click. RepeatClicked keeps the two from both moving the page.
        connect(FButtons[b], &QToolButton::pressed, this, [this, b] { RepeatPressed(FButtons[b]); });
        connect(FButtons[b], &QToolButton::released, this, [this] { RepeatReleased(); });
        connect(FActions[b], &QAction::triggered, this, [this, delta] { RepeatClicked(delta); });
    }
    ApplyButtonStyle();
}

void TPreviewFormVo::BuildScaleMenu()
{
    FScaleMenu = new QMenu(this);
    FScaleGroup = new QActionGroup(FScaleMenu);
    FScaleGroup->setExclusive(true);
    // An item's position in the menu equals its tag and its view mode. ApplyTexts and
    // PreviewChanged index the menu by it, so no separator or other item may be inserted between
    // these.
    for (int tag = 0; tag <= vmFullPage; ++tag) {
        QAction* item = FScaleMenu->addAction(QString());
        item->setCheckable(true);
        item->setData(tag);
        FScaleGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { FPreviewVo1->SetViewMode(TViewMode(tag)); });
    }
    FButtons[bScale]->setMenu(FScaleMenu);
    // A press opens the menu at once, which is why the scale action has no handler of its own.
    FButtons[bScale]->setPopupMode(QToolButton::InstantPopup);
}

void TPreviewFormVo::ApplyTexts()
{
    for (int b = 0; b < bCount; ++b) {
        const auto [caption, hint] = ButtonTexts(b);
        FActions[b]->setText(caption);
        FActions[b]->setToolTip(hint);
    }
    const QList<QAction*> items = FScaleMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setText(ScaleText(int(i)));
    // The status text and window title also come from the language texts and are rebuilt here.
    PreviewChanged();
}

void TPreviewFormVo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange)
        ApplyTexts();
}

QString TPreviewFormVo::StatusText() const
{
    return FStatusLabel->text();
}

// --- State ------------------------------------------------------------------------------------

void TPreviewFormVo::PreviewChanged()
{
    if (!FPreviewVo1)
        return;
    TPrinterPreview* printer = FPreviewVo1->Printer();
    const bool printing = printer->Printing();
    // Completes a close that closeEvent put off while printing. The flag is cleared first so that
    // close() runs just once for it, and with printing over closeEvent now accepts.
    if (FNeedClose && !printing) {
        FNeedClose = false;
        close();
    }
    FActions[bStop]->setEnabled(printing);
    FActions[bClose]->setEnabled(!printing);
    FActions[bPrint]->setEnabled(!printing && printer->HasPrinters());
    // Setup is offered when at least one of the two handlers is set and the box also has a setup
    // owner.
    const bool handler = FPreviewVo1->OnPrinterSetupDialog || FPreviewVo1->OnPrinterSetupChanged;
    FActions[bSetup]->setEnabled(!printing && handler && FPreviewVo1->PrinterSetupOwner());
    // Pages count from 1: on page 1 of 3 Previous is off and Next is on, on page 3 the reverse,
    // and with index and count both 0 the two are off.
    FActions[bPrev]->setEnabled(FPreviewVo1->PageIndex() > 1);
    FActions[bNext]->setEnabled(FPreviewVo1->PageIndex() < FPreviewVo1->PageCount());
    FStatusLabel->setText(Format(LibraryTexts()->PageOfPages(), FPreviewVo1->PageIndex(), FPreviewVo1->PageCount()));
    const QList<QAction*> items = FScaleMenu->actions();
    // Keeps the menu in step when the mode changes by other means. setChecked does not emit
    // triggered, so this does not call SetViewMode back. A mode beyond the menu leaves the check
    // mark where it was.
    if (FPreviewVo1->ViewMode() < items.size())
        items[FPreviewVo1->ViewMode()]->setChecked(true);
    const QString title = printer->Title();
    const QString caption = LibraryTexts()->PreviewForm_Caption();
    setWindowTitle(title.isEmpty() ? caption : caption + QStringLiteral(" - ") + title);
}

void TPreviewFormVo::OpenPreviewer()
{
    // A minimized window does not count as hidden, so show() alone would not be reached for it and
    // raise() would not restore it.
    if (isMinimized())
        showNormal();
    if (isHidden())
        show();
    raise();
}

// --- Keys and closing -------------------------------------------------------------------------

void TPreviewFormVo::EscapePressed()
{
    if (FPreviewVo1->Printer()->Printing())
        FPreviewVo1->Printer()->Abort();
    else
        close();
}

// Takes Escape when the focus is on the form or on a child that passed the key on; the event
// filter covers the preview box. With a modifier held, the key gets the default treatment.
void TPreviewFormVo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        EscapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TPreviewFormVo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FPreviewVo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            EscapePressed();
            // Consumes the key, so the box does not act on the same Escape as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPreviewFormVo::closeEvent(QCloseEvent* event)
{
    // The form must not go away under a running print routine. The job is aborted and this close
    // refused; PreviewChanged closes the form once printing has ended.
    if (FPreviewVo1->Printer()->Printing()) {
        FPreviewVo1->Printer()->Abort();
        FNeedClose = true;
        event->ignore();
        return;
    }
    // The form may be closed while Previous or Next is still held, and a hidden form should not go
    // on turning pages.
    FTimer1->Stop();
    event->accept();
}

// --- Previous / Next with repeat --------------------------------------------------------------

void TPreviewFormVo::Step(int Delta)
{
    FPreviewVo1->SetPageIndex(FPreviewVo1->PageIndex() + Delta);
}

void TPreviewFormVo::RepeatPressed(QToolButton* Button)
{
    FPressedButton = Button;
    // Reset at the press because a repeat can end without a click, for instance when the mouse is
    // released outside the button; a leftover flag would swallow the next click.
    FRepeated = false;
    FTimer1->Start();
}

void TPreviewFormVo::RepeatReleased()
{
    // FRepeated is left as it is, since RepeatClicked still has to read it.
    FTimer1->Stop();
    FPressedButton = nullptr;
}

void TPreviewFormVo::RepeatTick()
{
    // Set even if no step follows, so a button held past the first tick does not also step when
    // clicked. Holding through three ticks with the button down moves three pages and the release
    // adds none; a short click has no tick and moves one.
    FRepeated = true;
    // A held button is not down while the mouse is dragged off it. The timer keeps running, so the
    // repeat resumes when the mouse returns.
    if (!FPressedButton || !FPressedButton->isDown())
        return;
    try {
        Step(FPressedButton == FButtons[bPrev] ? -1 : 1);
    } catch (...) {
        // Without this an error would be raised again at each following tick.
        FTimer1->Stop();
        throw;
    }
}

void TPreviewFormVo::RepeatClicked(int Delta)
{
    // The repeat has already moved for a button held long enough to repeat.
    if (std::exchange(FRepeated, false))
        return;
    Step(Delta);
}

// --- Tool bar shape ---------------------------------------------------------------------------

void TPreviewFormVo::ToolBarHeightChanged(int Height)
{
    bool images = FShowImages;
    bool captions = FShowCaptions;
    // Growing and shrinking use different limits, so the look does not flicker near a border.
    // Starting with captions only, a height of 45 gives pictures only and 60 gives both; back at
    // 50 both stay, 41 drops the captions, and 24 returns to captions only. One call makes one
    // change, so a jump from 20 to 60 shows pictures only until the next move.
    if (Height > 40 && captions && !images) {
        images = true;
        captions = false;
    } else if (Height > 54 && images && !captions) {
        captions = true;
    } else if (Height <= 24 && images && !captions) {
        images = false;
        captions = true;
    } else if (Height <= 41 && captions && images) {
        captions = false;
    }
    // The splitter reports each small move of a drag; the style is applied only when the look
    // really changes.
    if (images == FShowImages && captions == FShowCaptions)
        return;
    FShowImages = images;
    FShowCaptions = captions;
    ApplyButtonStyle();
}

void TPreviewFormVo::ApplyButtonStyle()
{
    const Qt::ToolButtonStyle style = FShowImages && FShowCaptions ? Qt::ToolButtonTextUnderIcon
                                      : FShowImages                ? Qt::ToolButtonIconOnly
                                                                   : Qt::ToolButtonTextOnly;
    FToolBar->setToolButtonStyle(style);
    for (QToolButton* b : FButtons)
        if (b)
            b->setMinimumSize(ButtonWidth, ButtonHeight);
}

// --- Process-wide form ------------------------------------------------------------------------

TPreviewFormVo* PreviewForm()
{
    QPointer<TPreviewFormVo>& form = TheForm();
    if (!form) {
        form = new TPreviewFormVo();
        // The form has no parent to delete it, so it is scheduled for deletion as the application
        // quits, while widgets may still be destroyed.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form.data(), &QObject::deleteLater);
    }
    return form.data();
}

TPrinterPreview* PreviewPrinter()
{
    // Creates the form when there is none yet, but does not show it; OpenPreviewer does that when
    // the box asks for it.
    return PreviewForm()->PreviewVo1()->Printer();
}

} // namespace vorlane
