#pragma once
/*
 * The print service the vertical grid, the pivot grid and the planner print through.
 *
 * TPageMarginsVo and TPageColontitleVo are the page model: margins in inches, and a page header
 * or footer of three rich texts (left, centre, right) with the page macros "&[Page]",
 * "&[ShortDate]", "&[Date]", "&[LongDate]", "&[Time]" and "&[Pages]".
 * TBasePrintServiceComponentVo keeps the page set-up (orientation, scaling, colours, header,
 * footer, texts before and after the content) and runs a document on a TVirtualPrinter: the
 * printer metrics, the page mapping, the macros and the header and footer bands.
 * TBaseGridPrintServiceVo prints a grid of cells in two passes: the layout pass scales the grid
 * (a fixed percentage, or fit to W × T pages) and breaks it into column pages and row pages;
 * the print pass prints row pages (outer) by column pages (inner), each cell's closing lines
 * and data, then the opening lines, with the before-text flowing ahead of the grid and the
 * after-text behind it. A descendant fills ColWidths and RowHeights (logical units: printer
 * pixels at 100 %) in InitColWidthsAndRowHeights and draws through GetCellLineParams and
 * PrintCellData.
 *
 * Invariants: every check of the page set-up (scale 0, margins that do not fit) runs before the
 * document is begun, so a refused run leaves the printer untouched; once begun, EndDoc is called
 * on every path (an aborted run ends normally, another error aborts the job first and passes
 * on); a rich text or image taller than the data area goes alone on its page, so flowing a text
 * always ends; substitutions go through the document model, never into the RTF.
 */
#include "platform/core/Colors.h"
#include "platform/core/Component.h"
#include "platform/core/Currency.h"
#include "print/PrntsVo.h"

#include <QBrush>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vorlane {

class TDynVarsVo;
class TPrinterPreview;
class TPrintRichTextVo;

enum TPageColontitleLineTypeVo : int { pcltNonVo, pcltSingleLineVo, pcltDoubleLineVo };
enum TPrintColotSchemaVo : int { pcsFullColorVo, pcsAdaptedColorVo, pcsBlackAndWhiteVo };
enum TScalingModeVo : int { smAdjustToScaleVo, smFitToPagesVo };
enum TPrintPageDataMode : int { ppdmPrintDataVo, ppdmLayoutDataVo };
//! Which band a page header or footer is printed in.
enum TPageColontitlePosVo : int { pcpHeaderVo, pcpFooterVo };
//! The sides of a cell as cell lines number them.
enum TCellSideVo : int { csTopVo = 0, csLeftVo = 1, csBottomVo = 2, csRightVo = 3 };

//! The page macros in the order they are replaced.
enum TPageMacroVo : int { pmPageVo, pmShortDateVo, pmDateVo, pmLongDateVo, pmTimeVo, pmPagesVo, pmCountVo };
//! "&[Page]", "&[ShortDate]", "&[Date]", "&[LongDate]", "&[Time]", "&[Pages]".
QString PageMacroTextVo(TPageMacroVo Macro);

//! The grey of equal luminance ((77 R + 150 G + 29 B) / 256) of a colour.
QColor AdaptedGreyVo(const QColor& Color);

// --- Page model -------------------------------------------------------------------------------

class TPageMarginsVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Currency Bottom READ Bottom WRITE SetBottom)
    Q_CLASSINFO("Bottom", "default 0.75")
    Q_PROPERTY(vorlane::Currency Left READ Left WRITE SetLeft)
    Q_CLASSINFO("Left", "default 0.7")
    Q_PROPERTY(vorlane::Currency Right READ Right WRITE SetRight)
    Q_CLASSINFO("Right", "default 0.7")
    Q_PROPERTY(vorlane::Currency Top READ Top WRITE SetTop)
    Q_CLASSINFO("Top", "default 0.75")
    Q_PROPERTY(vorlane::Currency Header READ Header WRITE SetHeader)
    Q_CLASSINFO("Header", "default 0.3")
    Q_PROPERTY(vorlane::Currency Footer READ Footer WRITE SetFooter)
    Q_CLASSINFO("Footer", "default 0.3")

public:
    explicit TPageMarginsVo(QObject* Owner = nullptr);

    //! Inches.
    Currency Bottom() const { return FBottom; }
    void SetBottom(Currency Value) { FBottom = Value; }
    Currency Left() const { return FLeft; }
    void SetLeft(Currency Value) { FLeft = Value; }
    Currency Right() const { return FRight; }
    void SetRight(Currency Value) { FRight = Value; }
    Currency Top() const { return FTop; }
    void SetTop(Currency Value) { FTop = Value; }
    Currency Header() const { return FHeader; }
    void SetHeader(Currency Value) { FHeader = Value; }
    Currency Footer() const { return FFooter; }
    void SetFooter(Currency Value) { FFooter = Value; }

    //! The margins in the user's measurement system: centimetres when the locale is metric
    //! (inches × 2.54 read, centimetres ÷ 2.54 written, four decimals), otherwise inches.
    static bool RegionalMetric();
    double CurRegionalMetricLeft() const { return ToRegional(FLeft); }
    void SetCurRegionalMetricLeft(double Value) { FLeft = FromRegional(Value); }
    double CurRegionalMetricRight() const { return ToRegional(FRight); }
    void SetCurRegionalMetricRight(double Value) { FRight = FromRegional(Value); }
    double CurRegionalMetricTop() const { return ToRegional(FTop); }
    void SetCurRegionalMetricTop(double Value) { FTop = FromRegional(Value); }
    double CurRegionalMetricBottom() const { return ToRegional(FBottom); }
    void SetCurRegionalMetricBottom(double Value) { FBottom = FromRegional(Value); }
    double CurRegionalMetricHeader() const { return ToRegional(FHeader); }
    void SetCurRegionalMetricHeader(double Value) { FHeader = FromRegional(Value); }
    double CurRegionalMetricFooter() const { return ToRegional(FFooter); }
    void SetCurRegionalMetricFooter(double Value) { FFooter = FromRegional(Value); }

    void Assign(const TPersistent* Source) override;

private:
    static double ToRegional(Currency Inches);
    static Currency FromRegional(double Value);

    Currency FBottom;
    Currency FFooter;
    Currency FHeader;
    Currency FLeft;
    Currency FRight;
    Currency FTop;
};

class TPageColontitleVo : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TPageColontitleLineTypeVo LineType READ LineType WRITE SetLineType)
    Q_CLASSINFO("LineType", "default pcltNonVo")
    Q_PROPERTY(QString CenterText READ CenterText WRITE SetCenterText)
    Q_PROPERTY(QString LeftText READ LeftText WRITE SetLeftText)
    Q_PROPERTY(QString RightText READ RightText WRITE SetRightText)

public:
    explicit TPageColontitleVo(QObject* Owner = nullptr);

    TPageColontitleLineTypeVo LineType() const { return FLineType; }
    void SetLineType(TPageColontitleLineTypeVo Value) { FLineType = Value; }
    //! Rich text (RTF). Setting a non-empty text (RTF or plain) stores it as RTF with the
    //! paragraph alignment of its place forced on every paragraph.
    QString CenterText() const { return FCenterText; }
    void SetCenterText(const QString& Value) { FCenterText = Aligned(Value, Qt::AlignHCenter); }
    QString LeftText() const { return FLeftText; }
    void SetLeftText(const QString& Value) { FLeftText = Aligned(Value, Qt::AlignLeft); }
    QString RightText() const { return FRightText; }
    void SetRightText(const QString& Value) { FRightText = Aligned(Value, Qt::AlignRight); }

    void Assign(const TPersistent* Source) override;

private:
    static QString Aligned(const QString& Text, Qt::Alignment Alignment);

    QString FCenterText;
    QString FLeftText;
    TPageColontitleLineTypeVo FLineType = pcltNonVo;
    QString FRightText;
};

// --- Service ----------------------------------------------------------------------------------

class TBasePrintServiceComponentVo;
class TBaseGridPrintServiceVo;

using TPrintServiceNotifyEventVo = std::function<void(TBasePrintServiceComponentVo* Sender)>;
//! BeforeGridHeight / AfterGridHeight: in, the height the text starts below on its page (the
//! grid's bottom for the after-text); out, the height it uses on its last page. FullHeight: the
//! text's whole height. Leaving Processed false runs the default as well.
using TPrintServicePrintDataBeforeGridEventVo =
    std::function<void(TBaseGridPrintServiceVo* PrintService, int& BeforeGridHeight, int& FullHeight, bool& Processed)>;
using TPrintServiceCalcLayoutDataBeforeGridEventVo = TPrintServicePrintDataBeforeGridEventVo;
using TPrintServicePrintDataAfterGridEventVo =
    std::function<void(TBaseGridPrintServiceVo* PrintService, int& AfterGridHeight, int& FullHeight, bool& Processed)>;
using TPrintServiceCalcLayoutDataAfterGridEventVo = TPrintServicePrintDataAfterGridEventVo;

class TBasePrintServiceComponentVo : public TComponent
{
    Q_OBJECT

public:
    explicit TBasePrintServiceComponentVo(QObject* AOwner = nullptr);
    ~TBasePrintServiceComponentVo() override;

    // --- Running -----------------------------------------------------------------------------
    //! Prints on the application printer.
    virtual void Print();
    //! Records into the process-wide preview (shown after the first page).
    virtual void Preview();
    //! Records into the preview of this printer (a preview box's printer).
    void PreviewOn(TPrinterPreview* PreviewPrinter);
    //! Runs a whole document on VPrinter.
    virtual void PrintTo(TVirtualPrinter* VPrinter);

    // --- Page set-up -------------------------------------------------------------------------
    int Scale() const { return FScale; }
    void SetScale(int Value) { FScale = Value; }
    int FitToPagesWide() const { return FFitToPagesWide; }
    void SetFitToPagesWide(int Value) { FFitToPagesWide = std::max(1, Value); }
    int FitToPagesTall() const { return FFitToPagesTall; }
    void SetFitToPagesTall(int Value) { FFitToPagesTall = std::max(1, Value); }
    TScalingModeVo ScalingMode() const { return FScalingMode; }
    void SetScalingMode(TScalingModeVo Value) { FScalingMode = Value; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
    TPrintColotSchemaVo ColorSchema() const { return FColorSchema; }
    void SetColorSchema(TPrintColotSchemaVo Value) { FColorSchema = Value; }
    TPageColontitleVo* PageHeader() const { return FPageHeader; }
    void SetPageHeader(TPageColontitleVo* Value) { FPageHeader->Assign(Value); }
    TPageColontitleVo* PageFooter() const { return FPageFooter; }
    void SetPageFooter(TPageColontitleVo* Value) { FPageFooter->Assign(Value); }
    TPageMarginsVo* PageMargins() const { return FPageMargins; }
    void SetPageMargins(TPageMarginsVo* Value) { FPageMargins->Assign(Value); }
    //! Rich text (RTF) or plain text printed before and after the content.
    QString TextBeforeContent() const { return FTextBeforeContent; }
    void SetTextBeforeContent(const QString& Value) { FTextBeforeContent = Value; }
    QString TextAfterContent() const { return FTextAfterContent; }
    void SetTextAfterContent(const QString& Value) { FTextAfterContent = Value; }
    //! Name / value pairs replaced in the before and after texts.
    TDynVarsVo* SubstitutionVars() const { return FSubstitutionVars; }

    // --- State of a run ----------------------------------------------------------------------
    TVirtualPrinter* Printer() const { return FPrinter; }
    QPainter* Canvas() const;
    //! The printed control's device (screen resolution); none in the base.
    virtual QPaintDevice* ControlCanvas() const { return nullptr; }
    //! The data area in logical units of the page mapping: (0, 0, width, height).
    QRect LogDataPrintRec() const { return FLogDataPrintRec; }
    //! The data area in printer pixels; its right and bottom edges are x() + width() and
    //! y() + height().
    QRect PhysDataPrintRec() const { return FPhysDataPrintRec; }
    int PenW() const { return FPenW; }
    int PrnPhysOffSetX() const { return FPrnPhysOffSetX; }
    int PrnPhysOffSetY() const { return FPrnPhysOffSetY; }
    //! Printer ÷ screen resolution.
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    int PrintDataScale() const { return FPrintDataScale; }
    int LogPelsXOnControl() const { return FLogPelsXOnControl; }
    int LogPelsYOnControl() const { return FLogPelsYOnControl; }
    int LogPelsXOnPrinter() const { return FLogPelsXOnPrinter; }
    int LogPelsYOnPrinter() const { return FLogPelsYOnPrinter; }
    int PageCount() const { return FPageCount; }
    int PageWidth() const;
    int PageHeight() const;
    //! The value a macro has now ("&[Page]" is set for each header and footer).
    QString MacroValue(TPageMacroVo Macro) const { return MacroValues[Macro]; }

    // --- Events ------------------------------------------------------------------------------
    TPrintServiceNotifyEventVo OnBeforePrint;
    TPrintServiceNotifyEventVo OnAfterPrint;
    TPrintServiceNotifyEventVo OnBeforePrintPage;
    TPrintServiceNotifyEventVo OnAfterPrintPage;
    TPrintServiceNotifyEventVo OnBeforePrintPageContent;
    TPrintServiceNotifyEventVo OnAfterPrintPageContent;
    TPrintServiceNotifyEventVo OnPrinterSetupDialog;

protected:
    // --- Virtual operations ------------------------------------------------------------------
    virtual void PrepareLayout();
    virtual void PrintPages();
    virtual void PrintColontitles();
    //! Sets the page mapping for the content of a page.
    virtual void BeginPageContent();
    virtual void PrintGridPart() { }
    //! Offsets, resolutions, scales, the data area and the line width; raises for margins that
    //! do not fit the page.
    virtual void InitPrinterMetrics();
    //! Binds the preview's printer-setup button to this service.
    virtual void PreparePreview(TPrinterPreview* PreviewPrinter);
    virtual void PrintPageHeader();
    virtual void PrintPageFooter();
    virtual void PrintColontitle(TPageColontitleVo* Colontitle, const QRect& ARect, TPageColontitlePosVo Pos);
    //! Draws the band's lines and takes their room from ARect.
    virtual void PrintColontitleLine(TPageColontitleVo* Colontitle, QRect& ARect, TPageColontitlePosVo Pos);
    virtual void InitMacroValues();
    virtual void StartDocument();
    virtual void FinishDocument();
    //! Ends the page (raising EAbort when the job was stopped) and begins the next.
    virtual void StartNextPage();
    //! Origin at the data area, scaled by PrintDataScale; raises for a scale of 0.
    virtual void InitPageMapping();
    virtual void ResetPageMapping();
    //! The page set-up dialog; the grid services show theirs and preview again.
    virtual void ShowPageSetupAndPreview() { }

    //! Raises "procedure TBasePrintGridComponent.InitPageData - PrintParams.Scale can not be zero"
    //! for a print data scale of 0.
    void CheckPrintDataScale(int AScale) const;
    //! The rich text with the macros (and page number) replaced, laid out at Width.
    TPrintRichTextVo& SubstituteRichEdit();
    //! The preview printer of the last Preview, for previewing again.
    TPrinterPreview* LastPreviewPrinter() const { return FPreviewPrinter; }

    std::array<QString, pmCountVo> MacroValues;

    TPrintColotSchemaVo FColorSchema = pcsAdaptedColorVo;
    int FFitToPagesTall = 1;
    int FFitToPagesWide = 1;
    QRect FLogDataPrintRec;
    int FLogPelsXOnControl = 96;
    int FLogPelsXOnPrinter = 600;
    int FLogPelsYOnControl = 96;
    int FLogPelsYOnPrinter = 600;
    TPrinterOrientation FOrientation = poPortrait;
    int FPageCount = 0;
    TPageColontitleVo* FPageFooter; // owned (Qt child)
    TPageColontitleVo* FPageHeader; // owned (Qt child)
    TPageMarginsVo* FPageMargins;   // owned (Qt child)
    int FPenW = 1;
    QRect FPhysDataPrintRec;
    int FPrintDataScale = 100;
    TVirtualPrinter* FPrinter = nullptr;
    int FPrnPhysOffSetX = 0;
    int FPrnPhysOffSetY = 0;
    int FScale = 100;
    double FScaleX = 1;
    double FScaleY = 1;
    TScalingModeVo FScalingMode = smAdjustToScaleVo;
    std::unique_ptr<TPrintRichTextVo> FSubstituteRichEdit;
    TDynVarsVo* FSubstitutionVars; // owned (Qt child)
    QString FTextAfterContent;
    QString FTextBeforeContent;

private:
    //! Margins and scale are checked before anything is printed.
    void CheckPageSetup();
    //! A run that failed after BeginDoc: the job is aborted and ended, the error passes on.
    void AbandonDocument();

    TPrinterPreview* FPreviewPrinter = nullptr;
};

class TBaseGridPrintServiceVo : public TBasePrintServiceComponentVo
{
    Q_OBJECT
    Q_PROPERTY(int Scale READ Scale WRITE SetScale)
    Q_CLASSINFO("Scale", "default 100")
    Q_PROPERTY(int FitToPagesWide READ FitToPagesWide WRITE SetFitToPagesWide)
    Q_CLASSINFO("FitToPagesWide", "default 1")
    Q_PROPERTY(int FitToPagesTall READ FitToPagesTall WRITE SetFitToPagesTall)
    Q_CLASSINFO("FitToPagesTall", "default 1")
    Q_PROPERTY(vorlane::TScalingModeVo ScalingMode READ ScalingMode WRITE SetScalingMode)
    Q_CLASSINFO("ScalingMode", "default smAdjustToScaleVo")
    Q_PROPERTY(vorlane::TPrinterOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_CLASSINFO("Orientation", "default poPortrait")
    Q_PROPERTY(vorlane::TPrintColotSchemaVo ColorSchema READ ColorSchema WRITE SetColorSchema)
    Q_CLASSINFO("ColorSchema", "default pcsAdaptedColorVo")
    Q_PROPERTY(vorlane::TPageColontitleVo* PageFooter READ PageFooter WRITE SetPageFooter)
    Q_PROPERTY(vorlane::TPageColontitleVo* PageHeader READ PageHeader WRITE SetPageHeader)
    Q_PROPERTY(vorlane::TPageMarginsVo* PageMargins READ PageMargins WRITE SetPageMargins)
    Q_PROPERTY(QString TextBeforeContent READ TextBeforeContent WRITE SetTextBeforeContent)
    Q_PROPERTY(QString TextAfterContent READ TextAfterContent WRITE SetTextAfterContent)

public:
    explicit TBaseGridPrintServiceVo(QObject* AOwner = nullptr);
    ~TBaseGridPrintServiceVo() override;

    // --- Layout results ----------------------------------------------------------------------
    int ColsPageCount() const { return FColsPageCount; }
    int RowsPageCount() const { return FRowsPageCount; }
    int ExtraPageCount() const { return FExtraPageCount; }
    //! First column / row of every column page / row page.
    const std::vector<int>& PageStartColsList() const { return PageStartCols; }
    const std::vector<int>& PageStartRowsList() const { return PageStartRows; }
    //! The grid region of the current page (logical units).
    QRect GridLogRect() const { return FGridLogRect; }
    TPrintPageDataMode PrintPageMode() const { return FPrintPageMode; }

    // --- Default before/after texts ----------------------------------------------------------
    void DefaultPrintDataBeforeGrid(int& BeforeGridHeight, int& FullHeight);
    void DefaultCalcLayoutDataBeforeGrid(int& BeforeGridHeight, int& FullHeight);
    void DefaultPrintDataAfterGrid(int& AfterGridHeight, int& FullHeight);
    void DefaultCalcLayoutDataAfterGrid(int& AfterGridHeight, int& FullHeight);

    TPrintServicePrintDataBeforeGridEventVo OnPrintDataBeforeGrid;
    TPrintServiceCalcLayoutDataBeforeGridEventVo OnCalcLayoutDataBeforeGrid;
    TPrintServicePrintDataAfterGridEventVo OnPrintDataAfterGrid;
    TPrintServiceCalcLayoutDataAfterGridEventVo OnCalcLayoutDataAfterGrid;

protected:
    // --- Cells -------------------------------------------------------------------------------
    //! Whether a side of a cell has a line, and its width and colour; the base has no lines
    //! (width PenW, black).
    virtual void GetCellLineParams(int ACol, int ARow, TCellSideVo Side, bool& HasLine, int& LineWidth,
                                   TColor& LineColor);
    //! Fills the line of a cell side in the schema's colour.
    virtual void PrintLine(const QRect& CellRect, TCellSideVo Side, int LineWidth, TColor LineColor, int CornerExtent);
    //! Fills a rectangle with a colour passed through the colour schema.
    virtual void FillLineRect(const QRect& ARect, TColor Color);
    //! The rectangle of a line along a side: inside the cell for bottom and right, just outside
    //! it for top and left; CornerExtent shortens (bottom/right) or lengthens (top/left) it at the
    //! shared corner of its pair.
    virtual QRect CalcLinePoints(const QRect& CellRect, TCellSideVo Side, int LineWidth, int CornerExtent);
    //! Bottom and right lines; ARect shrinks by their widths.
    virtual void PrintCellClosingLines(int ACol, int ARow, QRect& ARect);
    virtual void PrintCell(int ACol, int ARow, const QRect& ARect);
    virtual void PrintCellData(int ACol, int ARow, const QRect& ARect);
    //! Top line (first row of the page) and left line (first column of the page).
    virtual void PrintCellOpeningLines(int ACol, int ARow, const QRect& ARect, bool TopLine, bool LeftLine);
    void ShowPageSetupAndPreview() override;
    //! Full heights of the before and after texts.
    virtual void CalcTextBlocksHeight();
    virtual void CalcFitToPagesScale(int PagesTall, int PagesWide);
    //! The clip of the page's grid region (logical units).
    virtual QRect CalcGridClipRect(const QRect& GridRect);
    virtual bool IsCellDrawn(int ACol, int ARow) const;
    virtual void MarkCellDrawn(int ACol, int ARow);
    virtual void InitColWidthsAndRowHeights() { }
    virtual void PrintAllPages();
    virtual void PrintGridCells();
    virtual void CalcPageLayout();
    virtual void ProcessDataBeforeGrid();
    virtual void ProcessDataAfterGrid();
    //! Flows a rich text from TopOffset on the current page over as many pages as it needs;
    //! HeightOnPage is the height it uses on its last page, FullHeight grows by its height.
    virtual void PrintRichTextBlock(const QString& RichText, int TopOffset, int& HeightOnPage, int& FullHeight);

    void PrepareLayout() override;
    void PrintPages() override;
    void PrintGridPart() override;
    void InitPageMapping() override;

    //! Rectangle of a cell of the current page (logical units).
    QRect PageCellRect(int ACol, int ARow) const;

    std::vector<int> ColWidths;
    std::vector<int> RowHeights;
    std::vector<int> PageStartCols;
    std::vector<int> PageStartRows;

    int FAfterGridFullHeight = 0;
    int FAfterGridOnPageHeight = 0;
    int FBeforeGridFullHeight = 0;
    int FBeforeGridOnPageHeight = 0;
    std::unique_ptr<TPrintRichTextVo> FBefortAfterRichText;
    int FColsPageCount = 0;
    int FRowsPageCount = 0;
    int FExtraPageCount = 0;
    QRect FGridLogRect;
    int FPageFinishCol = -1;
    int FPageFinishRow = -1;
    int FPageStartCol = 0;
    int FPageStartRow = 0;
    TPrintPageDataMode FPrintPageMode = ppdmPrintDataVo;

private:
    //! The first index of every page for lengths on pages of PageLen (the first page FirstLen).
    static std::vector<int> PageStarts(const std::vector<int>& Lens, qint64 FirstLen, qint64 PageLen);
    void SetPageRange(int RowPage, int ColPage);
    using TDefaultTextHandler = void (TBaseGridPrintServiceVo::*)(int&, int&);
    //! A before/after text of the current pass: its handler, then unless processed its default.
    void ProcessData(const TPrintServicePrintDataBeforeGridEventVo& OnLayout,
                     const TPrintServicePrintDataBeforeGridEventVo& OnPrint, TDefaultTextHandler DefaultLayout,
                     TDefaultTextHandler DefaultPrint, int& Height, int& FullHeight);
    void NextContentPage();
    //! The grid starts on a page of its own because not even its first row fits below the
    //! before-text.
    bool FGridOnNewPage = false;
    std::unordered_set<qint64> FPageDrawenCells;
    // Cell origins of the current page, relative to the grid region.
    std::vector<int> FColX;
    std::vector<int> FRowY;
    QBrush FLineBrush;
    TColor FLineBrushColor = clNone;
};

} // namespace vorlane
