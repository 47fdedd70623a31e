#pragma once
/*
 * TVirtualPrinter: the printer every print routine of the library draws on, and the printers
 * that stand behind it — the application printer over QPrinter, a metrics-only printer for
 * counting passes, and (in PdfPrinterVo.h) PDF output to a file.
 *
 * Everything is drawn with Canvas() in device pixels of the printer, the origin at the top-left
 * corner of the printable area. Measure against Handle() (a paint device with the printer's
 * resolution), never against the screen: fonts then measure as they print.
 *
 * Without an installed printer the application printer is the fixed device of 600 dpi with a
 * printable page of 4676 × 6744 pixels, offsets of 130 and 150 and a paper of 198 × 285 mm.
 * Invariants: Canvas() is valid only between BeginDoc and EndDoc; BeginDoc while printing is
 * refused; a failed BeginDoc leaves the printer idle.
 */
#include <QPaintDevice>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/TSet.h"

class QPainter;
class QPaintEngine;
class QPrinter;

namespace vorlane {

VORLANE_DECLARE_EXCEPTION(EPrinter, Exception)

enum TPrinterOrientation : int { poPortrait, poLandscape };
enum TPrinterCapability : int { pcCopies, pcOrientation, pcCollation };
using TPrinterCapabilities = TSet<TPrinterCapability>;

//! The sizes of a printer's page in device pixels.
struct TPrinterPageMetricsVo
{
    int PageWidth = 0;  //!< printable width
    int PageHeight = 0; //!< printable height
    int FullPageWidth = 0;
    int FullPageHeight = 0;
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    double PaperWidthMM = 0;
    double PaperHeightMM = 0;

    int OffsetX() const { return (FullPageWidth - PageWidth) / 2; }
    int OffsetY() const { return (FullPageHeight - PageHeight) / 2; }
    //! The device that stands in for a missing printer, in the orientation.
    static TPrinterPageMetricsVo NoPrinter(TPrinterOrientation Orientation = poPortrait);
    bool operator==(const TPrinterPageMetricsVo&) const = default;
};

class TVirtualPrinter
{
public:
    virtual ~TVirtualPrinter();

    // --- Document ----------------------------------------------------------------------------
    //! Starts a document on page 1; raises EPrinter "Printing in progress" while printing.
    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    //! Marks the job as aborted; the print routine stops drawing and still calls EndDoc.
    virtual void Abort() = 0;
    virtual bool Aborted() const = 0;
    virtual bool Printing() const = 0;
    //! The page being drawn, 1-based.
    virtual int PageNumber() const = 0;
    //! The painter of the current page; null while not printing.
    virtual QPainter* Canvas() = 0;
    //! A paint device with the printer's metrics, for measuring text and laying out pages.
    virtual QPaintDevice* Handle() = 0;

    // --- Page --------------------------------------------------------------------------------
    virtual TPrinterPageMetricsVo Metrics() const = 0;
    int PageWidth() const { return Metrics().PageWidth; }
    int PageHeight() const { return Metrics().PageHeight; }
    int FullPageWidth() const { return Metrics().FullPageWidth; }
    int FullPageHeight() const { return Metrics().FullPageHeight; }
    int PixelsPerInchX() const { return Metrics().PixelsPerInchX; }
    int PixelsPerInchY() const { return Metrics().PixelsPerInchY; }

    // --- Settings ----------------------------------------------------------------------------
    virtual TPrinterOrientation Orientation() const = 0;
    virtual void SetOrientation(TPrinterOrientation Value) = 0;
    virtual int Copies() const { return 1; }
    virtual void SetCopies(int) { }
    virtual QString Title() const { return FTitle; }
    virtual void SetTitle(const QString& Value) { FTitle = Value; }
    //! Names of the installed printers.
    virtual QStringList Printers() const;
    virtual int PrinterIndex() const { return -1; }
    virtual void SetPrinterIndex(int) { }
    virtual TPrinterCapabilities Capabilities() const { return {}; }
    //! The font families the printer can use.
    virtual QStringList Fonts() const;
    //! The current printer's device name; driver and port have no meaning here and stay empty.
    virtual void GetPrinter(QString& ADevice, QString& ADriver, QString& APort) const;
    //! Selects the printer named ADevice (when installed).
    virtual void SetPrinter(const QString& ADevice, const QString& ADriver, const QString& APort);

    //! The platform printer behind this one, when there is one (print and setup dialogs).
    virtual QPrinter* PlatformPrinter() { return nullptr; }

protected:
    //! Raises "Printing in progress" while printing.
    void CheckNotPrinting() const;

private:
    QString FTitle;
};

//! The document state every printer keeps: whether it prints, whether the job was aborted, and
//! the page being drawn.
class TDocumentPrinterVo : public TVirtualPrinter
{
public:
    bool Aborted() const override { return FAborted; }
    bool Printing() const override { return FPrinting; }
    int PageNumber() const override { return FPageNumber; }

protected:
    //! Raises "Printer is not currently printing" unless printing.
    void CheckPrinting() const;
    //! A document begins on page 1, not aborted.
    void DocumentStarted();

    bool FAborted = false;
    bool FPrinting = false;
    int FPageNumber = 0;
};

//! A paint device that only reports a printer's metrics; what is drawn on it goes nowhere.
//! It serves as a printer's Handle() for measuring, and as the page of counting passes.
class TPrinterMetricsDeviceVo : public QPaintDevice
{
public:
    explicit TPrinterMetricsDeviceVo(const TPrinterPageMetricsVo& Metrics = TPrinterPageMetricsVo::NoPrinter());
    ~TPrinterMetricsDeviceVo() override;

    const TPrinterPageMetricsVo& PageMetrics() const { return FMetrics; }
    void SetPageMetrics(const TPrinterPageMetricsVo& Value) { FMetrics = Value; }
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric Metric) const override;

private:
    TPrinterPageMetricsVo FMetrics;
    std::unique_ptr<QPaintEngine> FEngine;
};

//! The answer of every QPaintDevice::metric for a printer page of these metrics.
int PrinterPageMetric(const TPrinterPageMetricsVo& Metrics, int PaintDeviceMetric);

//! A printer that lays pages out and counts them without keeping anything: the pass that only
//! needs the page count ("&[Pages]") or the widest text.
class TMetricsOnlyPrinterVo : public TDocumentPrinterVo
{
public:
    explicit TMetricsOnlyPrinterVo(const TPrinterPageMetricsVo& Metrics = TPrinterPageMetricsVo::NoPrinter());
    ~TMetricsOnlyPrinterVo() override;

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override { FAborted = true; }
    QPainter* Canvas() override;
    QPaintDevice* Handle() override { return FDevice.get(); }
    TPrinterPageMetricsVo Metrics() const override { return FDevice->PageMetrics(); }
    TPrinterOrientation Orientation() const override { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) override;
    //! Pages of the last (or current) document.
    int PageCount() const { return FPageNumber; }

private:
    std::unique_ptr<TPrinterMetricsDeviceVo> FDevice;
    std::unique_ptr<QPainter> FCanvas;
    TPrinterOrientation FOrientation = poPortrait;
};

//! A virtual printer over one QPrinter (owned). With no printer installed it reports the fixed
//! device and refuses to print unless the QPrinter was given an output file.
class TQtPrinterVo : public TDocumentPrinterVo
{
public:
    TQtPrinterVo();
    ~TQtPrinterVo() override;

    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    QPainter* Canvas() override;
    QPaintDevice* Handle() override;
    TPrinterPageMetricsVo Metrics() const override;
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation Value) override;
    int Copies() const override;
    void SetCopies(int Value) override;
    void SetTitle(const QString& Value) override;
    QStringList Printers() const override;
    int PrinterIndex() const override;
    void SetPrinterIndex(int Value) override;
    TPrinterCapabilities Capabilities() const override;
    QPrinter* PlatformPrinter() override { return FPrinter.get(); }

    //! True when no printer is installed and the fixed device stands in.
    bool UsesNoPrinterDevice() const;

private:
    void ApplyNoPrinterPage();

    std::unique_ptr<QPrinter> FPrinter;
    std::unique_ptr<QPainter> FCanvas;
    std::unique_ptr<TPrinterMetricsDeviceVo> FNoPrinterDevice;
    bool FNoPrinters; // taken once: asking the print system is slow
};

//! The process-wide application printer, created on first use (it needs the application object).
TVirtualPrinter& ApplicationPrinter();

} // namespace vorlane
