/*
 * TPreviewBox: the layout of the page rows for each view mode, drawing the pages (each page is
 * rendered once per size into a small cache of images, so scrolling costs only the visible
 * pages), and the click-to-zoom and drag-to-scroll mouse handling.
 */
#include "print/PrViewVo.h"

#include "print/PrintDialogsVo.h"

#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QResizeEvent>
#include <algorithm>

namespace vorlane {
namespace {

// Gap in pixels between each edge of a page cell and the sheet drawn in it. DrawCell takes it off
// all four sides, so a cell of 500 x 700 shows a sheet of 484 x 684.
constexpr int PageFrame = 8;
constexpr std::size_t CachedPageImages = 8;

// Indexed directly by the view mode, so the order has to match the enum values up to vm10.
const int ZoomPercents[] = {500, 200, 150, 100, 75, 50, 25, 10};

// Each shape is stroked twice, white 4 wide and then black 2 wide, so a white rim keeps the cursor
// visible on dark pages. The hot spot (12, 12) is the centre of the lens.
QCursor MakeZoomCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(QPointF(12, 12), 8, 8);
    p.drawLine(QPointF(18, 18), QPointF(28, 28));
    p.drawLine(QPointF(8, 12), QPointF(16, 12));
    p.drawLine(QPointF(12, 8), QPointF(12, 16));
    p.end();
    return QCursor(pm, 12, 12);
}

} // namespace

const QCursor& PreviewZoomCursorVo()
{
    // Built on the first call, because a QPixmap needs a running application and a namespace-level
    // constant would be created too early.
    static const QCursor Cursor = MakeZoomCursor();
    return Cursor;
}

const QCursor& PreviewDragCursorVo()
{
    static const QCursor Cursor(Qt::ClosedHandCursor);
    return Cursor;
}

// The grid holds a margin, the page and a margin across, and a margin, one row per page and a
// margin down. With no fixed rows, row N is page N counted from 1.
TPreviewBox::TPreviewBox(QWidget* parent) : TCustomGridVo(parent), FPrinter(std::make_unique<TPrinterPreview>(this))
{
    BeginUpdateBoundaries();
    SetOptions({});
    SetGridLineWidth(0);
    SetFixedColCount(0);
    SetFixedRowCount(0);
    SetColCount(3);
    SetRowCount(2);
    HorzScrollBar()->SetVisibleMode(sbAlwaysShowVo);
    VertScrollBar()->SetVisibleMode(sbAlwaysShowVo);
    HorzScrollBar()->SetSmoothStep(true);
    VertScrollBar()->SetSmoothStep(true);
    SetColor(clBtnFace);
    EndUpdateBoundaries();
    setCursor(PreviewZoomCursorVo());
}

TPreviewBox::~TPreviewBox() = default;

int TPreviewBox::ScreenPixelsPerInch() const
{
    return FScreenDpi > 0 ? FScreenDpi : logicalDpiX();
}

void TPreviewBox::SetScreenPixelsPerInch(int Value)
{
    FScreenDpi = std::max(0, Value);
    if (FPageH > 0)
        UpdatePageSetup();
}

// --- Pages and zoom ---------------------------------------------------------------------------

void TPreviewBox::SetPageIndex(int Value)
{
    // With no pages the range collapses to 1..1, so the index is 1 and never 0.
    Value = std::clamp(Value, 1, std::max(1, FPageCount));
    if (Value == FPageIndex)
        return;
    FPageIndex = Value;
    // Keeps StartPosChanged from choosing another page during this scroll. With pages 100 high in
    // a view of 600, putting page 3 at the top leaves page 6 in the middle, which would otherwise
    // become current.
    FSettingIndex = true;
    try {
        VertAxis()->CheckUpdateRolCelPosArr();
        SetTopPos(VertAxis()->RolLocCelPosArr(Value));
    } catch (...) {
        FSettingIndex = false;
        throw;
    }
    FSettingIndex = false;
    PreviewChanged();
}

void TPreviewBox::SetPageCount(int Value)
{
    Value = std::max(0, Value);
    if (Value == FPageCount)
        return;
    // Going from 4 to 5 pages, row 5 was the bottom margin and now needs the page height, so
    // filling starts at known + 1 = 5. When the count shrinks, all rows are filled again from 1.
    const int known = FPageCount;
    FPageCount = Value;
    if (FPageIndex > std::max(1, FPageCount))
        FPageIndex = std::max(1, FPageCount);
    // Pages arrive one by one while recording: only the new rows get their height.
    if (FPageH > 0 && !LayoutChanging())
        ApplyRows(Value > known ? known + 1 : 1);
}

void TPreviewBox::SetViewMode(TViewMode Value)
{
    if (Value == FViewMode)
        return;
    FViewMode = Value;
    UpdatePageSetup();
    PreviewChanged();
}

void TPreviewBox::PreviewChanged()
{
    if (OnPrinterPreviewChanged)
        OnPrinterPreviewChanged(this);
}

// The cache is keyed by page number and size only, so changed content at an unchanged size would
// keep showing the old image without this.
void TPreviewBox::InvalidatePages()
{
    FImages.clear();
    update();
}

// --- Layout -----------------------------------------------------------------------------------

void TPreviewBox::BeginLayout()
{
    ++FLayoutChanging;
    BeginUpdateBoundaries();
}

void TPreviewBox::EndLayout()
{
    // The boundaries are finished while the counter is still raised, so StartPosChanged ignores a
    // scroll change that comes out of this call.
    EndUpdateBoundaries();
    --FLayoutChanging;
    update();
}

void TPreviewBox::UpdatePreview()
{
    SetColCount(3);
    SetRowCount(FPageCount + 2);
    SetLeftPos(0);
    SetTopPos(0);
}

// Keeps the paper's proportions: on 210 x 297 mm a width of 500 gives 707, the fraction being cut
// off. A paper width of 0 gives a square instead of a division by zero.
int TPreviewBox::PageHeightFromWidth(int W) const
{
    const TPrinterPageMetricsVo m = FPrinter->Metrics();
    return m.PaperWidthMM > 0 ? int(W * m.PaperHeightMM / m.PaperWidthMM) : W;
}

int TPreviewBox::PageWidthFromHeight(int H) const
{
    const TPrinterPageMetricsVo m = FPrinter->Metrics();
    return m.PaperHeightMM > 0 ? int(H * m.PaperWidthMM / m.PaperHeightMM) : H;
}

void TPreviewBox::CalcPageSize(int& W, int& H, int& Scale)
{
    const TPrinterPageMetricsVo m = FPrinter->Metrics();
    const qint64 dpi = ScreenPixelsPerInch();
    const qint64 printerDpi = std::max(1, m.PixelsPerInchX);
    // The page width at 100 % in screen pixels.
    const qint64 fullWidth = qint64(m.PageWidth) * dpi / printerDpi;
    // Relies on the percentage modes coming first in the enum, with vm10 the last of them.
    if (FViewMode <= vm10) {
        const qint64 z = ZoomPercents[FViewMode];
        // Multiplies before dividing, in 64 bits, to avoid early truncation and overflow. At 150
        // %, 4800 dots at 600 dpi on a 96 dpi screen give 1152 pixels.
        W = int(z * m.PageWidth * dpi / printerDpi / 100);
        H = PageHeightFromWidth(W);
        Scale = int(z);
    } else if (FViewMode == vmPageWidth) {
        W = width() - (ScrollBarSize() + 20);
        H = PageHeightFromWidth(W);
        Scale = fullWidth > 0 ? int(qint64(W) * 100 / fullWidth) : 100;
    } else {
        const int clientW = GridClientWidth();
        const int clientH = GridClientHeight();
        // Fits the height first and falls back to the width. On 210 x 297 mm paper, a client area
        // of 300 x 700 gives H 684 and W 483, too wide for 284, so the page becomes 284 x 401.
        H = clientH - 16;
        W = PageWidthFromHeight(H);
        if (clientW - 16 < W) {
            W = clientW - 16;
            H = PageHeightFromWidth(W);
        }
        Scale = 100;
    }
    // A tiny window can make the sizes above negative. The minimum of 17 leaves one pixel of sheet
    // inside the frame.
    W = std::max(W, 2 * PageFrame + 1);
    H = std::max(H, 2 * PageFrame + 1);
}

// CalcPageSize has to run before ApplyColumns and ApplyRows, which read the page size it stores. A
// nested call during a layout returns at once.
void TPreviewBox::UpdatePageSetup()
{
    if (LayoutChanging())
        return;
    BeginLayout();
    try {
        UpdatePreview();
        CalcPageSize(FPageW, FPageH, FScalePercent);
        ApplyColumns();
        ApplyRows(1);
        FImages.clear();
    } catch (...) {
        // Without this the counter would stay raised after an exception and block later layouts.
        EndLayout();
        throw;
    }
    EndLayout();
}

void TPreviewBox::ApplyColumns()
{
    BeginUpdateBoundaries();
    SetColCount(3);
    const int clientW = GridClientWidth();
    SetColWidths(1, FPageW);
    if (FPageW < clientW) {
        // An odd pixel goes to the right margin: a client width of 801 and a page of 500 give 150
        // on the left and 151 on the right.
        const int left = (clientW - FPageW) / 2;
        SetColWidths(0, left);
        SetColWidths(2, clientW - FPageW - left);
    } else {
        SetColWidths(0, 0);
        SetColWidths(2, 0);
    }
    EndUpdateBoundaries();
}

void TPreviewBox::ApplyRows(int FirstPage)
{
    BeginUpdateBoundaries();
    SetRowCount(FPageCount + 2);
    if (FPageCount >= FirstPage)
        VertAxis()->FillRolCelLens(FirstPage, FPageCount - FirstPage + 1, FPageH);
    // Summed in 64 bits, since many pages at a high zoom can exceed an int.
    const qint64 pages = qint64(FPageCount) * FPageH;
    const int clientH = GridClientHeight();
    if (pages < clientH) {
        const int top = int((clientH - pages) / 2);
        SetRowHeights(0, top);
        SetRowHeights(FPageCount + 1, int(clientH - pages - top));
    } else {
        // The margin rows shrink to zero height but stay in the grid, so row numbers remain page
        // numbers.
        SetRowHeights(0, 0);
        SetRowHeights(FPageCount + 1, 0);
    }
    EndUpdateBoundaries();
}

void TPreviewBox::resizeEvent(QResizeEvent* event)
{
    TCustomGridVo::resizeEvent(event);
    Guarded([this] {
        // FPageH stays 0 until the first layout; before that a resize has nothing to rearrange.
        // Afterwards even the fixed zooms need it, because their margins depend on the window
        // size.
        if (FPageH > 0)
            UpdatePageSetup();
    });
}

// --- Drawing ----------------------------------------------------------------------------------

void TPreviewBox::DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState)
{
    const QColor face = ColorToQColor(clBtnFace, palette());
    p.fillRect(ARect, face);
    if (ACol != 1 || ARow < 1 || ARow > FPageCount)
        return;
    const QRect page = ARect.adjusted(PageFrame, PageFrame, -PageFrame, -PageFrame);
    if (page.width() <= 0 || page.height() <= 0)
        return;
    p.fillRect(page, Qt::white);
    // Rows count from 1 and recorded pages from 0. A page that is counted but not yet recorded
    // shows as a blank sheet.
    if (ARow - 1 < FPrinter->RecordedPageCount())
        p.drawPixmap(page.topLeft(), PageImage(ARow - 1, page.size()));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.adjusted(0, 0, -1, -1));
}

// The reference points into the cache, so use it before the next call, which may drop or move
// entries.
const QPixmap& TPreviewBox::PageImage(int Index, const QSize& Size)
{
    for (const TCachedPage& c : FImages)
        if (c.Index == Index && c.Image.size() == Size)
            return c.Image;
    QPixmap image(Size);
    image.fill(Qt::white);
    {
        const TPrinterPageMetricsVo m = FPrinter->Metrics();
        // The painter lives in its own block so that it has finished before the image is moved
        // into the cache.
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Maps printer units of the full sheet to image pixels; the offset below is in printer
        // units too and so must follow the scale. A sheet 5000 wide in a 500 pixel image turns an
        // offset of 100 into 10 pixels.
        if (m.FullPageWidth > 0 && m.FullPageHeight > 0)
            p.scale(double(Size.width()) / m.FullPageWidth, double(Size.height()) / m.FullPageHeight);
        p.translate(m.OffsetX(), m.OffsetY());
        FPrinter->DrawPage(Index, p);
    }
    // Drops the image that was added first, even if it was used recently.
    if (FImages.size() >= CachedPageImages)
        FImages.erase(FImages.begin());
    FImages.push_back({Index, std::move(image)});
    return FImages.back().Image;
}

// --- Mouse ------------------------------------------------------------------------------------

void TPreviewBox::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint Pos, bool)
{
    if (CanFocus())
        setFocus();
    FOldMousePos = Pos;
    FOldRolPos = QPoint(int(LeftPos()), int(TopPos()));
    FMouseIsDown = true;
    FDragging = false;
}

void TPreviewBox::MouseMove(Qt::KeyboardModifiers, QPoint Pos)
{
    if (!FMouseIsDown)
        return;
    // One pixel of movement is enough to make a drag, and MouseUp then no longer treats the
    // release as a click.
    if (!FDragging && Pos != FOldMousePos) {
        FDragging = true;
        setCursor(PreviewDragCursorVo());
    }
    if (FDragging) {
        // Measured from the press and not from the last move, so errors do not add up. Pressed at
        // x 200 with the left position at 50, moving to 170 gives 80, and moving to 300 gives -50,
        // held at 0.
        SetLeftPos(std::max<std::int64_t>(0, FOldRolPos.x() + FOldMousePos.x() - Pos.x()));
        SetTopPos(std::max<std::int64_t>(0, FOldRolPos.y() + FOldMousePos.y() - Pos.y()));
    }
}

void TPreviewBox::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPoint)
{
    // Must be read before the flags are cleared below.
    const bool click = FMouseIsDown && !FDragging;
    FMouseIsDown = false;
    FDragging = false;
    setCursor(PreviewZoomCursorVo());
    if (click)
        SetViewMode(FViewMode == vmFullPage ? vm150 : vmFullPage);
}

void TPreviewBox::focusOutEvent(QFocusEvent* event)
{
    TCustomGridVo::focusOutEvent(event);
    // Gives up a press in progress, so a release that arrives later does not count as a click and
    // change the zoom.
    FMouseIsDown = false;
    FDragging = false;
    setCursor(PreviewZoomCursorVo());
}

void TPreviewBox::StartPosChanged(std::int64_t OldLeftPos, std::int64_t OldTopPos)
{
    TCustomGridVo::StartPosChanged(OldLeftPos, OldTopPos);
    if (FSettingIndex || LayoutChanging() || FPageCount <= 0 || FPageH <= 0)
        return;
    // The page that fills the middle of the view is the current one.
    int cel = 0;
    int offset = 0;
    VertAxis()->CheckUpdateRolCelPosArr();
    VertAxis()->RolCellAtPos(TopPos() + GridClientHeight() / 2, cel, offset);
    // The top margin row counts as page 1 and the bottom one as the last page. With pages 600
    // high, a view of 400 and a top position of 500, the middle is at 700 and so in page 2.
    const int page = std::clamp(cel, 1, FPageCount);
    if (page != FPageIndex) {
        // Set directly, because SetPageIndex would scroll that page to the top while the user is
        // scrolling.
        FPageIndex = page;
        PreviewChanged();
    }
}

// --- Printer setup ----------------------------------------------------------------------------

void TPreviewBox::SetPrinterSetupOwner(QObject* Value)
{
    if (FPrinterSetupOwner == Value)
        return;
    FPrinterSetupOwner = Value;
    UpdatePageSetup();
}

void TPreviewBox::PrintDialog()
{
    if (FPrinter->RecordedPageCount() == 0)
        return;
    QPrinter* printer = FPrinter->PlatformPrinter();
    const int count = FPrinter->RecordedPageCount();
    printer->setPrintRange(QPrinter::AllPages);
    printer->setFromTo(1, count);
    if (!PrintDialogProvider().ExecPrintDialog(*printer, 1, count, window()))
        return;
    int from = 1;
    int to = count;
    // A missing end page means up to the last one: with 10 pages, from 3 and to 0 prints 3..10.
    // Without a page range all recorded pages are printed.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = printer->fromPage();
        to = printer->toPage() > 0 ? printer->toPage() : count;
    }
    FPrinter->PrintPages(from, to);
}

void TPreviewBox::PrinterSetupDialog()
{
    // A handler replaces the built-in dialog completely and runs only while a setup owner is set;
    // without an owner nothing opens.
    if (OnPrinterSetupDialog) {
        if (FPrinterSetupOwner)
            OnPrinterSetupDialog();
        return;
    }
    if (!PrintDialogProvider().ExecPrinterSetupDialog(*FPrinter->PlatformPrinter(), window()))
        return;
    // The paper may have changed shape, so the layout is renewed before listeners are told.
    UpdatePageSetup();
    if (OnPrinterSetupChanged)
        OnPrinterSetupChanged();
}

} // namespace vorlane
