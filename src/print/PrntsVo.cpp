/*
 * The virtual printer's base, the metrics-only device and printer, and the application printer
 * over QPrinter; see PrntsVo.h.
 */
#include "print/PrntsVo.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>

namespace vorlane {
namespace {

//! Accepts every drawing and keeps none of it.
class TNullPaintEngineVo final : public QPaintEngine
{
public:
    // Claiming AllFeatures makes QPainter hand gradients, transforms and clipping straight to the
    // engine instead of emulating them first, so a counting pass is spared that work.
    TNullPaintEngineVo() : QPaintEngine(AllFeatures) { }
    // QPainter::begin succeeds only if this returns true. With false the painter would stay
    // inactive, and a layout routine could not set fonts or measure text through it.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawRects(const QRect*, int) override { }
    void drawRects(const QRectF*, int) override { }
    void drawLines(const QLine*, int) override { }
    void drawLines(const QLineF*, int) override { }
    void drawEllipse(const QRectF&) override { }
    void drawEllipse(const QRect&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPoints(const QPointF*, int) override { }
    void drawPoints(const QPoint*, int) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    // Overridden because the base class would convert the text to a path and draw that, which is
    // costly for output that is dropped.
    void drawTextItem(const QPointF&, const QTextItem&) override { }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
    Type type() const override { return User; }
};

} // namespace

// --- Metrics ----------------------------------------------------------------------------------

TPrinterPageMetricsVo TPrinterPageMetricsVo::NoPrinter(TPrinterOrientation Orientation)
{
    TPrinterPageMetricsVo m;
    m.PageWidth = 4676;
    m.PageHeight = 6744;
    m.FullPageWidth = 4936;
    m.FullPageHeight = 7044;
    m.PixelsPerInchX = 600;
    m.PixelsPerInchY = 600;
    m.PaperWidthMM = 198;
    m.PaperHeightMM = 285;
    // Landscape exchanges the page sizes and the paper together, so the derived offsets change
    // places too: 150 horizontally and 130 vertically. The resolution is equal on both axes and
    // needs no swap.
    if (Orientation == poLandscape) {
        std::swap(m.PageWidth, m.PageHeight);
        std::swap(m.FullPageWidth, m.FullPageHeight);
        std::swap(m.PaperWidthMM, m.PaperHeightMM);
    }
    return m;
}

// Answers the single-value queries by which Qt learns a device's size and resolution; font metrics
// created for the device scale by the DPI values. A query not listed yields 0.
int PrinterPageMetric(const TPrinterPageMetricsVo& M, int Metric)
{
    switch (QPaintDevice::PaintDeviceMetric(Metric)) {
    case QPaintDevice::PdmWidth: return M.PageWidth;
    case QPaintDevice::PdmHeight: return M.PageHeight;
    // The size in millimetres is that of the printable area, not the paper, and is cut to a whole
    // number: 4676 * 25.4 / 600 = 197.95 gives 197. Default-constructed metrics have a resolution
    // of 0 and yield 0 instead of a division by zero.
    case QPaintDevice::PdmWidthMM: return M.PixelsPerInchX > 0 ? int(M.PageWidth * 25.4 / M.PixelsPerInchX) : 0;
    case QPaintDevice::PdmHeightMM: return M.PixelsPerInchY > 0 ? int(M.PageHeight * 25.4 / M.PixelsPerInchY) : 0;
    case QPaintDevice::PdmNumColors: return INT_MAX;
    case QPaintDevice::PdmDepth: return 32;
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmPhysicalDpiX: return M.PixelsPerInchX;
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiY: return M.PixelsPerInchY;
    case QPaintDevice::PdmDevicePixelRatio: return 1;
    // The same ratio of 1 in Qt's scaled integer form, where the scale factor itself stands for
    // 1.0. It has to agree with PdmDevicePixelRatio above.
    case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

// --- TVirtualPrinter --------------------------------------------------------------------------

TVirtualPrinter::~TVirtualPrinter() = default;

QStringList TVirtualPrinter::Printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

QStringList TVirtualPrinter::Fonts() const
{
    return QFontDatabase::families();
}

// Looks the index up through the virtual Printers() and PrinterIndex(), so a derived printer needs
// to override just those. With no current printer the index is -1 and ADevice comes back empty.
void TVirtualPrinter::GetPrinter(QString& ADevice, QString& ADriver, QString& APort) const
{
    const QStringList printers = Printers();
    const int index = PrinterIndex();
    ADevice = index >= 0 && index < printers.size() ? printers[index] : QString();
    ADriver.clear();
    APort.clear();
}

// A name that is not in the list is ignored silently and the current printer stays selected. A
// known name goes through SetPrinterIndex, whose own checks then apply.
void TVirtualPrinter::SetPrinter(const QString& ADevice, const QString&, const QString&)
{
    const qsizetype index = Printers().indexOf(ADevice);
    if (index >= 0)
        SetPrinterIndex(int(index));
}

// Asks the virtual Printing() because this base class holds no document state of its own.
void TVirtualPrinter::CheckNotPrinting() const
{
    if (Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
}

void TDocumentPrinterVo::CheckPrinting() const
{
    if (!FPrinting)
        throw EPrinter(QStringLiteral("Printer is not currently printing"));
}

// BeginDoc calls this as its last step, once nothing more can fail, so an exception before it
// leaves the printer idle. The abort flag and page number are reset here and not in EndDoc, which
// keeps them readable after a document has ended.
void TDocumentPrinterVo::DocumentStarted()
{
    FPrinting = true;
    FAborted = false;
    FPageNumber = 1;
}

// --- Metrics-only device and printer ---------------------------------------------------------

TPrinterMetricsDeviceVo::TPrinterMetricsDeviceVo(const TPrinterPageMetricsVo& Metrics)
    : FMetrics(Metrics), FEngine(std::make_unique<TNullPaintEngineVo>())
{
}

TPrinterMetricsDeviceVo::~TPrinterMetricsDeviceVo() = default;

// The device keeps ownership; a QPainter merely borrows the engine while it is active on the
// device.
QPaintEngine* TPrinterMetricsDeviceVo::paintEngine() const
{
    return FEngine.get();
}

int TPrinterMetricsDeviceVo::metric(PaintDeviceMetric Metric) const
{
    return PrinterPageMetric(FMetrics, Metric);
}

TMetricsOnlyPrinterVo::TMetricsOnlyPrinterVo(const TPrinterPageMetricsVo& Metrics)
    : FDevice(std::make_unique<TPrinterMetricsDeviceVo>(Metrics))
{
}

TMetricsOnlyPrinterVo::~TMetricsOnlyPrinterVo() = default;

// The check must come before the painter is created, or a second call would replace the painter of
// the running document. FCanvas is declared after FDevice, so it is destroyed first and does not
// outlive the device it paints on.
void TMetricsOnlyPrinterVo::BeginDoc()
{
    CheckNotPrinting();
    FCanvas = std::make_unique<QPainter>(FDevice.get());
    DocumentStarted();
}

// The painter carries on unchanged, as there is no sheet to eject; a page is just one more count.
// One BeginDoc and two NewPage calls give a PageCount() of 3.
void TMetricsOnlyPrinterVo::NewPage()
{
    CheckPrinting();
    ++FPageNumber;
}

// Dropping the painter releases the engine, which the device reuses for the next document.
// FPageNumber stays, since PageCount() reports it afterwards.
void TMetricsOnlyPrinterVo::EndDoc()
{
    CheckPrinting();
    FCanvas.reset();
    FPrinting = false;
}

QPainter* TMetricsOnlyPrinterVo::Canvas()
{
    return FCanvas.get();
}

// Asking for the current orientation is allowed even while printing; a real change is not, because
// the sizes would shift under a page being drawn.
void TMetricsOnlyPrinterVo::SetOrientation(TPrinterOrientation Value)
{
    if (Value == FOrientation)
        return;
    CheckNotPrinting();
    // Exchanging the existing values keeps metrics passed to the constructor, including unequal
    // horizontal and vertical resolutions, and turning the page twice restores them exactly.
    TPrinterPageMetricsVo m = FDevice->PageMetrics();
    std::swap(m.PageWidth, m.PageHeight);
    std::swap(m.FullPageWidth, m.FullPageHeight);
    std::swap(m.PixelsPerInchX, m.PixelsPerInchY);
    std::swap(m.PaperWidthMM, m.PaperHeightMM);
    FDevice->SetPageMetrics(m);
    FOrientation = Value;
}

// --- TQtPrinterVo -----------------------------------------------------------------------------

TQtPrinterVo::TQtPrinterVo()
    : FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      FNoPrinterDevice(std::make_unique<TPrinterMetricsDeviceVo>()),
      FNoPrinters(QPrinterInfo::availablePrinterNames().isEmpty())
{
    if (FNoPrinters)
        ApplyNoPrinterPage();
}

// Ends an unfinished document while the QPrinter still exists, as a painter must not outlive its
// device.
TQtPrinterVo::~TQtPrinterVo()
{
    if (FCanvas && FCanvas->isActive())
        FCanvas->end();
}

// The list of printers is fixed at construction but the file name is read on each call, so giving
// the QPrinter an output file switches Metrics(), Handle() and BeginDoc() to the QPrinter at once.
bool TQtPrinterVo::UsesNoPrinterDevice() const
{
    return FNoPrinters && FPrinter->outputFileName().isEmpty();
}

void TQtPrinterVo::ApplyNoPrinterPage()
{
    // A file the QPrinter is later given (print to file) then gets the same page as the screen.
    const TPrinterPageMetricsVo m = TPrinterPageMetricsVo::NoPrinter();
    FPrinter->setResolution(m.PixelsPerInchX);
    // The divisor 600.0 has to match the resolution set above. 4936 / 600 is about 8.23 inches and
    // 7044 / 600 is 11.74; ExactMatch keeps Qt from snapping this to a similar standard size.
    const QSizeF inches(m.FullPageWidth / 600.0, m.FullPageHeight / 600.0);
    FPrinter->setPageSize(QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    FPrinter->setPageMargins(
        QMarginsF(m.OffsetX() / 600.0, m.OffsetY() / 600.0, m.OffsetX() / 600.0, m.OffsetY() / 600.0),
        QPageLayout::Inch);
}

TPrinterPageMetricsVo TQtPrinterVo::Metrics() const
{
    if (UsesNoPrinterDevice())
        return TPrinterPageMetricsVo::NoPrinter(Orientation());
    TPrinterPageMetricsVo m;
    // Both rectangles come from the page layout at the printer's resolution and already follow its
    // orientation, so nothing is swapped here.
    const QRect page = FPrinter->pageLayout().paintRectPixels(FPrinter->resolution());
    const QRect paper = FPrinter->pageLayout().fullRectPixels(FPrinter->resolution());
    const QRectF paperMM = FPrinter->pageLayout().fullRect(QPageLayout::Millimeter);
    m.PageWidth = page.width();
    m.PageHeight = page.height();
    m.FullPageWidth = paper.width();
    m.FullPageHeight = paper.height();
    m.PixelsPerInchX = FPrinter->resolution();
    m.PixelsPerInchY = FPrinter->resolution();
    m.PaperWidthMM = paperMM.width();
    m.PaperHeightMM = paperMM.height();
    return m;
}

QPaintDevice* TQtPrinterVo::Handle()
{
    if (UsesNoPrinterDevice()) {
        FNoPrinterDevice->SetPageMetrics(Metrics());
        return FNoPrinterDevice.get();
    }
    return FPrinter.get();
}

void TQtPrinterVo::BeginDoc()
{
    CheckNotPrinting();
    if (UsesNoPrinterDevice())
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
    FPrinter->setDocName(Title());
    // The painter is kept local until begin succeeds. If it fails, the exception destroys it and
    // FCanvas and FPrinting are untouched.
    auto canvas = std::make_unique<QPainter>();
    if (!canvas->begin(FPrinter.get())) {
        const QString target = FPrinter->outputFileName().isEmpty() ? FPrinter->printerName()
                                                                    : FPrinter->outputFileName();
        throw EPrinter::CreateFmt(QStringLiteral("Printing on \"%s\" could not be started"), target);
    }
    FCanvas = std::move(canvas);
    DocumentStarted();
}

void TQtPrinterVo::NewPage()
{
    CheckPrinting();
    // The number rises only after the printer accepted the page, so PageNumber() still names the
    // last good page after a failure, while the message names the one that failed.
    if (!FPrinter->newPage())
        throw EPrinter::CreateFmt(QStringLiteral("Printing failed on page %d"), FPageNumber + 1);
    ++FPageNumber;
}

void TQtPrinterVo::EndDoc()
{
    CheckPrinting();
    // Cleared before anything can throw, so the printer is idle and ready for another BeginDoc
    // even when finishing fails. A failure after an abort is expected and is not reported.
    FPrinting = false;
    const bool ok = FCanvas->end();
    FCanvas.reset();
    if (!ok && !FAborted)
        throw EPrinter(QStringLiteral("Printing failed while finishing the document"));
}

// Leaves FPrinting and the painter alone, so Canvas() stays usable for a routine in the middle of
// a page until it calls EndDoc. Without a running document this does nothing.
void TQtPrinterVo::Abort()
{
    if (!FPrinting)
        return;
    FAborted = true;
    FPrinter->abort();
}

QPainter* TQtPrinterVo::Canvas()
{
    return FPrinting ? FCanvas.get() : nullptr;
}

// Read from the page layout rather than a field, so a change made directly on PlatformPrinter() is
// seen as well.
TPrinterOrientation TQtPrinterVo::Orientation() const
{
    return FPrinter->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TQtPrinterVo::SetOrientation(TPrinterOrientation Value)
{
    if (Value == Orientation())
        return;
    CheckNotPrinting();
    FPrinter->setPageOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TQtPrinterVo::Copies() const
{
    return FPrinter->copyCount();
}

// QPrinter requires at least one copy, so zero and negative values become 1.
void TQtPrinterVo::SetCopies(int Value)
{
    FPrinter->setCopyCount(std::max(1, Value));
}

void TQtPrinterVo::SetTitle(const QString& Value)
{
    TVirtualPrinter::SetTitle(Value);
    FPrinter->setDocName(Value);
}

QStringList TQtPrinterVo::Printers() const
{
    return QPrinterInfo::availablePrinterNames();
}

// Gives -1 when the QPrinter's name is not among the installed printers, for example when none is
// installed.
int TQtPrinterVo::PrinterIndex() const
{
    return int(Printers().indexOf(FPrinter->printerName()));
}

void TQtPrinterVo::SetPrinterIndex(int Value)
{
    const QStringList printers = Printers();
    // The range is tested before the printing state, so a bad index reports itself even during a
    // document.
    if (Value < 0 || Value >= printers.size())
        throw EPrinter(QStringLiteral("Printer selected is not valid"));
    CheckNotPrinting();
    FPrinter->setPrinterName(printers[Value]);
}

TPrinterCapabilities TQtPrinterVo::Capabilities() const
{
    return {pcCopies, pcOrientation, pcCollation};
}

TVirtualPrinter& ApplicationPrinter()
{
    static TQtPrinterVo* Instance = nullptr;
    if (!Instance) {
        Instance = new TQtPrinterVo();
        // The QPrinter needs a living application object, so the instance is deleted when that
        // object goes, not at static destruction. Clearing the pointer lets a later call build a
        // new instance.
        qAddPostRoutine([] {
            delete Instance;
            Instance = nullptr;
        });
    }
    return *Instance;
}

} // namespace vorlane
