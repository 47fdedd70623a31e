#pragma once
/*
 * The print preview's printer and box.
 *
 * TPrinterPreview is a virtual printer that records every page (TPreviewPageVo) instead of
 * printing it; the recorded pages live in a TPageSpoolVo (memory up to a budget, then a
 * temporary file) and can be shown by its TPreviewBox or printed on its own private printer,
 * whose choice does not disturb the application printer.
 * TPreviewBox is a grid of three columns and page count + 2 rows: column 1, rows 1 .. page count
 * hold the pages; the other cells are the margins that centre them. It zooms by a fixed factor,
 * to the page width or to the whole page, toggles between whole page and 150 % on a click and
 * scrolls by dragging the page with the hand cursor.
 *
 * Recording protocol: BeginDoc → (draw on Canvas, NewPage)… → EndDoc; Abort only marks the
 * run. The box is laid out as soon as the first page is complete (at the first NewPage, or at
 * EndDoc for a one-page document) and OnOpenPreviewer fires after every completed page, so the
 * preview shows while the rest is still being recorded.
 * Invariants: BeginDoc while recording is refused (the pages in use are never freed under the
 * recording); PageIndex stays within 1 .. PageCount (1 when there are no pages); a layout runs
 * once at a time (BeginLayout/EndLayout nest).
 */
#include "grid/GridsVo.h"
#include "print/PrPageRecordVo.h"
#include "print/PrPageSpoolVo.h"
#include "print/PrntsVo.h"

#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace vorlane {

enum TViewMode : int { vm500, vm200, vm150, vm100, vm75, vm50, vm25, vm10, vmPageWidth, vmFullPage };

class TPreviewBox;

class TPrinterPreview : public TDocumentPrinterVo
{
public:
    explicit TPrinterPreview(TPreviewBox* Previewer = nullptr);
    ~TPrinterPreview() override;

    // --- Recording ---------------------------------------------------------------------------
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;
    QPainter* Canvas() override;
    QPaintDevice* Handle() override;
    //! The recorded document's page while recording or when pages exist, else the private
    //! printer's page.
    TPrinterPageMetricsVo Metrics() const override;

    // --- Settings of the private printer -----------------------------------------------------
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation Value) override;
    int Copies() const override;
    void SetCopies(int Value) override;
    void SetTitle(const QString& Value) override;
    QStringList Printers() const override;
    int PrinterIndex() const override;
    void SetPrinterIndex(int Value) override;
    TPrinterCapabilities Capabilities() const override;
    QPrinter* PlatformPrinter() override;
    TQtPrinterVo& PrivatePrinter() { return *FPrinter; }
    //! Whether a printer is installed (answered once, asking the print system is slow).
    bool HasPrinters() const { return FHasPrinters; }

    // --- Recorded pages ----------------------------------------------------------------------
    //! Completed pages.
    int RecordedPageCount() const { return FPages.Count(); }
    //! Draws recorded page Index (0-based) on Painter, one unit per recorded device pixel with
    //! the origin at the printable area.
    void DrawPage(int Index, QPainter& Painter) const;
    TPageSpoolVo& Spool() { return FPages; }
    const TPageSpoolVo& Spool() const { return FPages; }
    //! Prints every recorded page on the private printer.
    void Print();
    //! Prints pages From .. To (1-based, clamped) on the private printer, a new page between
    //! each two; a failing printer raises after the job is aborted, the pages stay recorded.
    void PrintPages(int From, int To);

    // --- Preview -----------------------------------------------------------------------------
    //! Fires the box's OnOpenPreviewer.
    void OpenPreview();
    TPreviewBox* Previewer() const { return FPreviewer; }
    void SetOnPrinterSetupDialog(std::function<void()> Handler) { FOnPrinterSetupDialog = std::move(Handler); }
    const std::function<void()>& OnPrinterSetupDialog() const { return FOnPrinterSetupDialog; }
    QObject* PrinterSetupOwner() const { return FPrinterSetupOwner; }
    void SetPrinterSetupOwner(QObject* Value) { FPrinterSetupOwner = Value; }
    std::function<void()> OnPrinterSetupChanged;

private:
    void OpenPage();
    void ClosePage();
    void PreviewChanged();

    std::unique_ptr<QPainter> FMetafileCanvas;
    std::unique_ptr<TPreviewPageVo> FPage;
    TPageSpoolVo FPages;
    TRecordedStylesVo FStyles;
    TPrinterPageMetricsVo FRecordedMetrics;
    TPreviewBox* FPreviewer;
    std::unique_ptr<TQtPrinterVo> FPrinter;
    std::unique_ptr<TPrinterMetricsDeviceVo> FHandle;
    QPointer<QObject> FPrinterSetupOwner;
    bool FHasPrinters = false;
    std::function<void()> FOnPrinterSetupDialog;
};

class TPreviewBox : public TCustomGridVo
{
    Q_OBJECT

public:
    explicit TPreviewBox(QWidget* parent = nullptr);
    ~TPreviewBox() override;

    TPrinterPreview* Printer() const { return FPrinter.get(); }

    // --- Pages and zoom ----------------------------------------------------------------------
    int PageIndex() const { return FPageIndex; }
    //! Clamps to 1 .. PageCount, scrolls to the page and fires OnPrinterPreviewChanged.
    void SetPageIndex(int Value);
    int PageCount() const { return FPageCount; }
    //! The pages the box shows (the recorder sets it as pages complete).
    void SetPageCount(int Value);
    TViewMode ViewMode() const { return FViewMode; }
    void SetViewMode(TViewMode Value);
    //! The zoom of the current layout in percent.
    int ScalePercent() const { return FScalePercent; }
    //! The width and height of a page row of the current layout, margins included.
    QSize PageCellSize() const { return {FPageW, FPageH}; }
    //! Screen pixels per inch the zoom is computed with (the box's own resolution by default).
    int ScreenPixelsPerInch() const;
    void SetScreenPixelsPerInch(int Value);

    // --- Printer setup -----------------------------------------------------------------------
    QObject* PrinterSetupOwner() const { return FPrinterSetupOwner; }
    void SetPrinterSetupOwner(QObject* Value);
    //! The print dialog for pages 1 .. PageCount; on OK the chosen pages are printed.
    void PrintDialog();
    //! OnPrinterSetupDialog when assigned; otherwise the printer setup, then a new layout and
    //! OnPrinterSetupChanged.
    void PrinterSetupDialog();

    // --- Layout ------------------------------------------------------------------------------
    //! Lays the pages out for the view mode (skipped while a layout runs).
    void UpdatePageSetup();
    //! Three columns, page count + 2 rows, scrolled to the origin.
    void UpdatePreview();
    void BeginLayout();
    void EndLayout();
    bool LayoutChanging() const { return FLayoutChanging > 0; }

    std::function<void(TPreviewBox* Sender)> OnOpenPreviewer;
    std::function<void(TPreviewBox* Sender)> OnPrinterPreviewChanged;
    std::function<void()> OnPrinterSetupDialog;
    std::function<void()> OnPrinterSetupChanged;

    //! Fires OnPrinterPreviewChanged.
    void PreviewChanged();
    //! Forgets the cached page images (the pages were recorded anew).
    void InvalidatePages();

protected:
    void DrawCell(QPainter& p, int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos, bool DoubleClick) override;
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint Pos) override;
    void StartPosChanged(std::int64_t OldLeftPos, std::int64_t OldTopPos) override;
    void resizeEvent(QResizeEvent* event) override;
    //! Losing the focus cancels a drag: the zoom cursor comes back.
    void focusOutEvent(QFocusEvent* event) override;

private:
    //! Page width and height in screen pixels for the view mode, and the zoom they mean.
    void CalcPageSize(int& W, int& H, int& Scale);
    int PageHeightFromWidth(int W) const;
    int PageWidthFromHeight(int H) const;
    //! Gives pages FirstPage .. PageCount the page height and sets the centring margins.
    void ApplyRows(int FirstPage);
    void ApplyColumns();
    const QPixmap& PageImage(int Index, const QSize& Size);

    std::unique_ptr<TPrinterPreview> FPrinter;
    int FPageCount = 0;
    TViewMode FViewMode = vm100;
    int FPageIndex = 1;
    QPointer<QObject> FPrinterSetupOwner;
    int FLayoutChanging = 0;
    int FScalePercent = 100;
    int FPageW = 0;
    int FPageH = 0;
    int FScreenDpi = 0;
    QPoint FOldMousePos;
    QPoint FOldRolPos;
    bool FMouseIsDown = false;
    bool FDragging = false;
    bool FSettingIndex = false;
    struct TCachedPage
    {
        int Index;
        QPixmap Image;
    };
    std::vector<TCachedPage> FImages;
};

//! The preview's two cursors: the magnifier shown over the pages and the hand while dragging.
const QCursor& PreviewZoomCursorVo();
const QCursor& PreviewDragCursorVo();

} // namespace vorlane
