#pragma once
// What the print tests share: a spy printer whose paint engine logs every text and every filled
// rectangle in device pixels, page by page (the exact layout oracle), a test dialog provider,
// and the poppler tools that read a PDF back.
#include "print/PrViewVo.h"
#include "print/PrintDialogsVo.h"
#include "print/PrntsVo.h"

#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane::test {

struct TSpyText
{
    QString Text;
    QPointF Pos; //!< baseline start, device pixels
    QFont Font;
    QColor Color;
};

struct TSpyFill
{
    QRectF Rect; //!< device pixels
    QColor Color;
};

struct TSpyPage
{
    std::vector<TSpyText> Texts;
    std::vector<TSpyFill> Fills;

    //! Every text of the page, in drawing order, joined by spaces.
    QString Text() const
    {
        QStringList parts;
        for (const TSpyText& t : Texts)
            parts.append(t.Text);
        return parts.join(u' ');
    }
    const TSpyText* Find(const QString& Part) const
    {
        for (const TSpyText& t : Texts)
            if (t.Text.contains(Part))
                return &t;
        return nullptr;
    }
    //! Fills of exactly this colour.
    std::vector<TSpyFill> FillsOf(const QColor& Color) const
    {
        std::vector<TSpyFill> out;
        for (const TSpyFill& f : Fills)
            if (f.Color.rgb() == Color.rgb())
                out.push_back(f);
        return out;
    }
};

class TSpyEngine final : public QPaintEngine
{
public:
    explicit TSpyEngine(std::vector<TSpyPage>& Pages) : QPaintEngine(AllFeatures), FPages(Pages) { }
    bool begin(QPaintDevice*) override
    {
        FTransform = QTransform();
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& S) override
    {
        if (S.state() & DirtyTransform)
            FTransform = S.transform();
        if (S.state() & DirtyBrush)
            FBrush = S.brush();
        if (S.state() & DirtyPen)
            FPen = S.pen();
    }
    void drawRects(const QRect* R, int N) override
    {
        for (int i = 0; i < N; ++i)
            Fill(QRectF(R[i]));
    }
    void drawRects(const QRectF* R, int N) override
    {
        for (int i = 0; i < N; ++i)
            Fill(R[i]);
    }
    void drawTextItem(const QPointF& P, const QTextItem& Ti) override
    {
        Page().Texts.push_back({Ti.text(), FTransform.map(P), Ti.font(), FPen.color()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawLines(const QLineF*, int) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }

private:
    TSpyPage& Page()
    {
        if (FPages.empty())
            FPages.emplace_back();
        return FPages.back();
    }
    void Fill(const QRectF& R)
    {
        if (FBrush.style() != Qt::NoBrush)
            Page().Fills.push_back({FTransform.mapRect(R), FBrush.color()});
    }

    std::vector<TSpyPage>& FPages;
    QTransform FTransform;
    QBrush FBrush;
    QPen FPen;
};

//! A device with a printer's metrics whose engine logs into Pages.
class TSpyDevice final : public QPaintDevice
{
public:
    explicit TSpyDevice(const TPrinterPageMetricsVo& Metrics = TPrinterPageMetricsVo::NoPrinter())
        : FMetrics(Metrics), FEngine(std::make_unique<TSpyEngine>(Pages))
    {
    }
    QPaintEngine* paintEngine() const override { return FEngine.get(); }
    std::vector<TSpyPage> Pages;

protected:
    int metric(PaintDeviceMetric M) const override { return PrinterPageMetric(FMetrics, M); }

private:
    TPrinterPageMetricsVo FMetrics;
    std::unique_ptr<TSpyEngine> FEngine;
};

//! A virtual printer drawing straight into a spy device; one spy page per printed page.
class TSpyPrinter final : public TVirtualPrinter
{
public:
    explicit TSpyPrinter(const TPrinterPageMetricsVo& Metrics = TPrinterPageMetricsVo::NoPrinter())
        : FMetrics(Metrics), FDevice(Metrics), FHandle(Metrics)
    {
    }
    void BeginDoc() override
    {
        CheckNotPrinting();
        FDevice.Pages.assign(1, TSpyPage());
        FCanvas = std::make_unique<QPainter>(&FDevice);
        FPrinting = true;
        FAborted = false;
        FPage = 1;
    }
    void NewPage() override
    {
        if (FailOnPage > 0 && FPage + 1 == FailOnPage)
            throw EPrinter(QStringLiteral("The spy printer failed"));
        FDevice.Pages.emplace_back();
        ++FPage;
    }
    void EndDoc() override
    {
        FCanvas.reset();
        FPrinting = false;
        ++EndDocCount;
    }
    void Abort() override { FAborted = true; }
    bool Aborted() const override { return FAborted; }
    bool Printing() const override { return FPrinting; }
    int PageNumber() const override { return FPage; }
    QPainter* Canvas() override { return FCanvas.get(); }
    QPaintDevice* Handle() override { return &FHandle; }
    TPrinterPageMetricsVo Metrics() const override { return FMetrics; }
    TPrinterOrientation Orientation() const override { return poPortrait; }
    void SetOrientation(TPrinterOrientation) override { }

    const std::vector<TSpyPage>& Pages() const { return FDevice.Pages; }
    //! NewPage raises when page FailOnPage would begin (0: never).
    int FailOnPage = 0;
    int EndDocCount = 0;

private:
    TPrinterPageMetricsVo FMetrics;
    TSpyDevice FDevice;
    TPrinterMetricsDeviceVo FHandle;
    std::unique_ptr<QPainter> FCanvas;
    bool FPrinting = false;
    bool FAborted = false;
    int FPage = 0;
};

//! The recorded pages of a preview printer played into a spy device, one spy page each.
inline std::vector<TSpyPage> PlayedPages(const TPrinterPreview& Printer)
{
    TSpyDevice device(Printer.Metrics());
    for (int i = 0; i < Printer.RecordedPageCount(); ++i) {
        device.Pages.emplace_back();
        QPainter p(&device);
        Printer.DrawPage(i, p);
    }
    return device.Pages;
}

//! A dialog provider for tests: each dialog is answered by a function (false when none is set).
class TTestDialogProvider final : public IPrintDialogProviderVo
{
public:
    std::function<bool(QPrinter&, int, int)> PrintDialog;
    std::function<bool(QPrinter&)> PrinterSetup;
    std::function<bool(QFont&)> FontDialog;
    std::function<bool(QDialog&)> Dialog;
    int Calls = 0;

    bool ExecPrintDialog(QPrinter& Printer, int MinPage, int MaxPage, QWidget*) override
    {
        ++Calls;
        return PrintDialog && PrintDialog(Printer, MinPage, MaxPage);
    }
    bool ExecPrinterSetupDialog(QPrinter& Printer, QWidget*) override
    {
        ++Calls;
        return PrinterSetup && PrinterSetup(Printer);
    }
    bool ExecFontDialog(QFont& Font, QWidget*) override
    {
        ++Calls;
        return FontDialog && FontDialog(Font);
    }
    bool ExecDialog(QDialog& D) override
    {
        ++Calls;
        return Dialog && Dialog(D);
    }
};

// --- PDF read back with poppler -------------------------------------------------------------

inline bool HavePoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QString RunTool(const QString& Tool, const QStringList& Args)
{
    QProcess p;
    p.start(Tool, Args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString& File)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(RunTool(QStringLiteral("pdfinfo"), {File}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

//! The text of one page (1-based), whitespace collapsed to single spaces.
inline QString PdfPageText(const QString& File, int Page)
{
    const QString text = RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"),
                                  QString::number(Page), QStringLiteral("-layout"), File, QStringLiteral("-")});
    return text.simplified();
}

} // namespace vorlane::test
