/*
 * TPrinterPreview: recording pages for the preview and printing them again; see PrViewVo.h.
 * The box is told about every step of a run: the page count as pages complete, the layout once
 * the first page exists, and the printer-setup handlers when the run ends.
 */
#include "print/PrViewVo.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vorlane {

// Records each page by painting on a TPreviewPageVo and hands its command list to FPages when the
// page closes; DrawPage replays a list, for PrintPages too. BeginDoc opens the first page, NewPage
// closes one and opens the next, and EndDoc closes the last. All pages share FStyles and
// FRecordedMetrics, so both must stay unchanged until the pages are cleared. Settings go to the
// private FPrinter, and the box may be null.
TPrinterPreview::TPrinterPreview(TPreviewBox* Previewer)
    : FPreviewer(Previewer),
      FPrinter(std::make_unique<TQtPrinterVo>()),
      FHandle(std::make_unique<TPrinterMetricsDeviceVo>()),
      FHasPrinters(!QPrinterInfo::availablePrinterNames().isEmpty())
{
}

TPrinterPreview::~TPrinterPreview()
{
    // FPage is declared after the painter and so destroyed before it; a painter still active would
    // outlive the device it draws on.
    if (FMetafileCanvas && FMetafileCanvas->isActive())
        FMetafileCanvas->end();
}

// --- Recording --------------------------------------------------------------------------------

void TPrinterPreview::BeginDoc()
{
    CheckNotPrinting();
    FPages.Clear();
    // Recorded commands refer to styles by index, so pages and styles can only be cleared
    // together.
    FStyles.Clear();
    // Copied once per run: choosing another printer later does not change the size or resolution
    // the recorded pages are played with.
    FRecordedMetrics = FPrinter->Metrics();
    if (FPreviewer)
        FPreviewer->InvalidatePages();
    OpenPage();
    DocumentStarted();
    if (FPreviewer) {
        FPreviewer->SetPageCount(1); // the page being recorded
        FPreviewer->SetPageIndex(1);
    }
    PreviewChanged();
}

void TPrinterPreview::NewPage()
{
    CheckPrinting();
    ClosePage();
    // True only at the first NewPage. A three-page document sees 1, then 2 here and 3 in EndDoc,
    // so its layout is requested once; a one-page document gets it from EndDoc.
    if (FPreviewer && FPages.Count() == 1)
        FPreviewer->UpdatePageSetup(); // the first page's size is known now
    OpenPage();
    ++FPageNumber;
    if (FPreviewer)
        FPreviewer->SetPageCount(FPages.Count());
    OpenPreview();
    PreviewChanged();
}

void TPrinterPreview::EndDoc()
{
    CheckPrinting();
    ClosePage();
    FPrinting = false;
    if (FPreviewer) {
        FPreviewer->SetPageCount(FPages.Count());
        if (FPages.Count() == 1)
            FPreviewer->UpdatePageSetup();
        // The exchange leaves the recorder's handlers empty, so a following run that sets none
        // also clears those of the box.
        FPreviewer->OnPrinterSetupDialog = std::exchange(FOnPrinterSetupDialog, nullptr);
        FPreviewer->OnPrinterSetupChanged = std::exchange(OnPrinterSetupChanged, nullptr);
        FPreviewer->SetPrinterSetupOwner(FPrinterSetupOwner);
        FPrinterSetupOwner = nullptr;
    }
    OpenPreview();
    PreviewChanged();
}

void TPrinterPreview::Abort()
{
    // The open page and its painter stay usable until NewPage or EndDoc closes them.
    if (FPrinting)
        FAborted = true;
}

void TPrinterPreview::OpenPage()
{
    FPage = std::make_unique<TPreviewPageVo>(FRecordedMetrics, FStyles);
    FMetafileCanvas = std::make_unique<QPainter>(FPage.get());
}

void TPrinterPreview::ClosePage()
{
    if (!FPage)
        return;
    // Ending the painter first completes the command list that TakeCommands hands over, and
    // detaches it from the page before that is freed.
    FMetafileCanvas->end();
    FMetafileCanvas.reset();
    FPages.Append(FPage->TakeCommands());
    FPage.reset();
}

QPainter* TPrinterPreview::Canvas()
{
    return FPrinting ? FMetafileCanvas.get() : nullptr;
}

QPaintDevice* TPrinterPreview::Handle()
{
    // The same device is returned each time, so this refresh also changes what a pointer from an
    // earlier call reports.
    FHandle->SetPageMetrics(Metrics());
    return FHandle.get();
}

TPrinterPageMetricsVo TPrinterPreview::Metrics() const
{
    return FPrinting || FPages.Count() > 0 ? FRecordedMetrics : FPrinter->Metrics();
}

void TPrinterPreview::PreviewChanged()
{
    if (FPreviewer)
        FPreviewer->PreviewChanged();
}

void TPrinterPreview::OpenPreview()
{
    if (FPreviewer && FPreviewer->OnOpenPreviewer)
        FPreviewer->OnOpenPreviewer(FPreviewer);
}

// --- Settings ---------------------------------------------------------------------------------

TPrinterOrientation TPrinterPreview::Orientation() const
{
    return FPrinter->Orientation();
}

void TPrinterPreview::SetOrientation(TPrinterOrientation Value)
{
    CheckNotPrinting();
    FPrinter->SetOrientation(Value);
}

int TPrinterPreview::Copies() const
{
    return FPrinter->Copies();
}

void TPrinterPreview::SetCopies(int Value)
{
    FPrinter->SetCopies(Value);
}

void TPrinterPreview::SetTitle(const QString& Value)
{
    TVirtualPrinter::SetTitle(Value);
    FPrinter->SetTitle(Value);
}

QStringList TPrinterPreview::Printers() const
{
    return FHasPrinters ? FPrinter->Printers() : QStringList();
}

int TPrinterPreview::PrinterIndex() const
{
    return FPrinter->PrinterIndex();
}

void TPrinterPreview::SetPrinterIndex(int Value)
{
    FPrinter->SetPrinterIndex(Value);
}

TPrinterCapabilities TPrinterPreview::Capabilities() const
{
    return FPrinter->Capabilities();
}

QPrinter* TPrinterPreview::PlatformPrinter()
{
    return FPrinter->PlatformPrinter();
}

// --- Recorded pages ---------------------------------------------------------------------------

void TPrinterPreview::DrawPage(int Index, QPainter& Painter) const
{
    PlayRecordedPageVo(Painter, FPages.Page(Index), FStyles, FRecordedMetrics.PixelsPerInchY);
}

void TPrinterPreview::Print()
{
    PrintPages(1, FPages.Count());
}

void TPrinterPreview::PrintPages(int From, int To)
{
    CheckNotPrinting();
    // With four pages, 0 to 9 becomes 1 to 4, while 6 to 9 becomes 6 to 4 and starts no job. An
    // empty document ends here as well.
    From = std::max(1, From);
    To = std::min(FPages.Count(), To);
    if (From > To)
        return;
    TQtPrinterVo& printer = *FPrinter;
    printer.SetTitle(Title());
    printer.BeginDoc();
    try {
        const TPrinterPageMetricsVo target = printer.Metrics();
        // Recorded at 600 dpi and printed at 300, the factor is 0.5: x = 1200 lands on 600, two
        // inches in both. An unknown recorded resolution leaves the scale at 1.
        const double sx = FRecordedMetrics.PixelsPerInchX > 0
                              ? double(target.PixelsPerInchX) / FRecordedMetrics.PixelsPerInchX
                              : 1;
        const double sy = FRecordedMetrics.PixelsPerInchY > 0
                              ? double(target.PixelsPerInchY) / FRecordedMetrics.PixelsPerInchY
                              : 1;
        for (int page = From; page <= To && !printer.Aborted(); ++page) {
            // BeginDoc has already supplied the first page, so three pages need two calls.
            if (page > From)
                printer.NewPage();
            QPainter& canvas = *printer.Canvas();
            // Restoring after each page keeps the scale from building up, 0.5 and then 0.25, when
            // the same painter serves the next page.
            canvas.save();
            canvas.scale(sx, sy);
            DrawPage(page - 1, canvas);
            canvas.restore();
        }
        printer.EndDoc();
    } catch (...) {
        // Abort comes before EndDoc so that the job is marked before it is closed. The outer throw
        // then passes on the original error, even when EndDoc raises another.
        if (printer.Printing()) {
            printer.Abort();
            try {
                printer.EndDoc();
            } catch (...) {
                // The first error is the one to report.
            }
        }
        throw;
    }
}

} // namespace vorlane
