/*
 * PDF output of the virtual printer; see PdfPrinterVo.h.
 */
#include "print/PdfPrinterVo.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vorlane {

// Turns a page measured in device pixels into a PDF layout in inches, with one resolution for both
// axes. At 600 dpi, a full width of 5100 pixels becomes 8.5 inches. The left and top offsets also
// serve as right and bottom margins, and a resolution of zero or less falls back to 600.
TPdfPrinterVo::TPdfPrinterVo(const QString& FileName, const TPrinterPageMetricsVo& Page)
    : FFileName(FileName),
      FResolution(Page.PixelsPerInchX > 0 ? Page.PixelsPerInchX : 600),
      FDevice(std::make_unique<TPrinterMetricsDeviceVo>())
{
    const double dpi = FResolution;
    const QSizeF inches(Page.FullPageWidth / dpi, Page.FullPageHeight / dpi);
    const QMarginsF margins(Page.OffsetX() / dpi, Page.OffsetY() / dpi, Page.OffsetX() / dpi, Page.OffsetY() / dpi);
    // ExactMatch keeps the given measurements; a looser match could replace them with a nearby
    // standard paper size.
    FLayout = QPageLayout(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                          margins, QPageLayout::Inch);
}

TPdfPrinterVo::~TPdfPrinterVo()
{
    // A printer destroyed in the middle of a document drops it, so an existing file of that name
    // stays as it was.
    if (FPrinting) {
        FAborted = true;
        Discard();
    }
}

void TPdfPrinterVo::SetFileName(const QString& Value)
{
    CheckNotPrinting();
    FFileName = Value;
}

// Reads everything back from the layout, so a change of orientation shows up in the metrics at
// once.
TPrinterPageMetricsVo TPdfPrinterVo::Metrics() const
{
    TPrinterPageMetricsVo m;
    const QRect page = FLayout.paintRectPixels(FResolution);
    const QRect paper = FLayout.fullRectPixels(FResolution);
    const QRectF paperMM = FLayout.fullRect(QPageLayout::Millimeter);
    m.PageWidth = page.width();
    m.PageHeight = page.height();
    m.FullPageWidth = paper.width();
    m.FullPageHeight = paper.height();
    m.PixelsPerInchX = FResolution;
    m.PixelsPerInchY = FResolution;
    m.PaperWidthMM = paperMM.width();
    m.PaperHeightMM = paperMM.height();
    return m;
}

QPaintDevice* TPdfPrinterVo::Handle()
{
    // Refreshes the device on each call, because the orientation may have changed since the last
    // one.
    FDevice->SetPageMetrics(Metrics());
    return FDevice.get();
}

TPrinterOrientation TPdfPrinterVo::Orientation() const
{
    return FLayout.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPdfPrinterVo::SetOrientation(TPrinterOrientation Value)
{
    CheckNotPrinting();
    FLayout.setOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TPdfPrinterVo::BeginDoc()
{
    // File, writer and painter stay in local variables until all three have started. If a step
    // throws, the members are untouched and the locals are destroyed in the order painter, writer,
    // file.
    CheckNotPrinting();
    auto file = std::make_unique<QSaveFile>(FFileName);
    if (FFileName.isEmpty() || !file->open(QIODevice::WriteOnly))
        throw EPrinter::CreateFmt(QStringLiteral("Cannot create file \"%s\". %s"), FFileName, file->errorString());
    auto writer = std::make_unique<QPdfWriter>(file.get());
    writer->setResolution(FResolution);
    writer->setPageLayout(FLayout);
    writer->setTitle(Title());
    writer->setCreator(QStringLiteral("Vorlane"));
    auto canvas = std::make_unique<QPainter>();
    if (!canvas->begin(writer.get())) {
        file->cancelWriting();
        throw EPrinter::CreateFmt(QStringLiteral("Printing on \"%s\" could not be started"), FFileName);
    }
    FFile = std::move(file);
    FWriter = std::move(writer);
    FCanvas = std::move(canvas);
    DocumentStarted();
}

void TPdfPrinterVo::NewPage()
{
    CheckPrinting();
    // The counter moves only after the new page exists; a failure while it is 2 is therefore
    // reported for page 3.
    if (!FWriter->newPage())
        throw EPrinter::CreateFmt(QStringLiteral("Printing failed on page %d"), FPageNumber + 1);
    ++FPageNumber;
}

void TPdfPrinterVo::EndDoc()
{
    CheckPrinting();
    if (FAborted) {
        Discard();
        return;
    }
    // The order matters: ending the painter completes the PDF, and the writer must be gone before
    // the file it writes to is committed.
    FCanvas->end();
    FCanvas.reset();
    FWriter.reset();
    const bool committed = FFile->commit();
    // The reason is copied before the file object goes away. The printing state is cleared before
    // the throw, so a failed commit does not leave the printer busy.
    const QString reason = FFile->errorString();
    FFile.reset();
    FPrinting = false;
    if (!committed)
        throw EPrinter::CreateFmt(QStringLiteral("Cannot write file \"%s\". %s"), FFileName, reason);
}

void TPdfPrinterVo::Abort()
{
    // Merely marks the document. Painter and file stay open, so drawing code that is still running
    // keeps a valid canvas until EndDoc discards the output.
    if (FPrinting)
        FAborted = true;
}

void TPdfPrinterVo::Discard()
{
    // Takes things down from the user to the used: the painter draws on the writer, and the writer
    // writes to the file. Null members are accepted.
    if (FCanvas && FCanvas->isActive())
        FCanvas->end();
    FCanvas.reset();
    FWriter.reset();
    if (FFile)
        FFile->cancelWriting();
    FFile.reset();
    FPrinting = false;
}

QPainter* TPdfPrinterVo::Canvas()
{
    return FPrinting ? FCanvas.get() : nullptr;
}

} // namespace vorlane
