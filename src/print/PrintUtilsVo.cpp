/*
 * The page model and the base print service: running a document, printer metrics, the page
 * mapping, macros and the header and footer bands. The grid service's layout and print passes
 * are in PrintUtilsVoGrid.cpp; see PrintUtilsVo.h.
 */
#include "print/PrintUtilsVo.h"

#include "common/RtfDocumentVo.h"
#include "drivers/DynVarsVo.h"
#include "platform/core/Clock.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/SysUtils.h"
#include "print/PrViewVo.h"
#include "print/PrintRichTextVo.h"
#include "print/PrvFrmVo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <cmath>

namespace vorlane {
namespace {

// Runs a document on a printer and works out where its parts go on the page. PrintTo checks the
// set-up, then goes through StartDocument, PrepareLayout, PrintPages and FinishDocument, and its
// handlers close a job that was stopped or failed. InitPrinterMetrics turns the margins into the
// data rectangle that the page mapping and the header and footer bands read, so it must run before
// them. Bands are drawn in plain device pixels, the content with its origin at the data area and
// scaled. The initialiser below registers the enum names, listed in the order of their values.
const bool EnumsRegistered = [] {
    RegisterEnumType<TPageColontitleLineTypeVo>(QStringLiteral("TPageColontitleLineTypeVo"),
                                                {"pcltNonVo", "pcltSingleLineVo", "pcltDoubleLineVo"});
    RegisterEnumType<TPrintColotSchemaVo>(QStringLiteral("TPrintColotSchemaVo"),
                                          {"pcsFullColorVo", "pcsAdaptedColorVo", "pcsBlackAndWhiteVo"});
    RegisterEnumType<TScalingModeVo>(QStringLiteral("TScalingModeVo"), {"smAdjustToScaleVo", "smFitToPagesVo"});
    RegisterEnumType<TPrinterOrientation>(QStringLiteral("TPrinterOrientation"), {"poPortrait", "poLandscape"});
    return true;
}();

double RoundTo4(double Value)
{
    return std::round(Value * 10000.0) / 10000.0;
}

//! A margin in device pixels at a resolution.
int MarginPixels(Currency Inches, int Dpi)
{
    // 0.75 inch at 600 dpi gives 450 pixels.
    return int(std::lround(Inches.ToDouble() * Dpi));
}

int ScreenDpi(bool Vertical)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return int(std::lround(Vertical ? screen->logicalDotsPerInchY() : screen->logicalDotsPerInchX()));
}

} // namespace

QString PageMacroTextVo(TPageMacroVo Macro)
{
    // Indexed by TPageMacroVo, so the order must follow that enum; pmCountVo is not a valid index.
    static const char* const Texts[] = {"&[Page]", "&[ShortDate]", "&[Date]", "&[LongDate]", "&[Time]", "&[Pages]"};
    return QString::fromLatin1(Texts[Macro]);
}

QColor AdaptedGreyVo(const QColor& Color)
{
    // The weights add up to 256, so white stays 255 and the result never leaves 0 to 255; pure red
    // becomes 76. The new colour is opaque whatever the source's alpha.
    const int grey = (77 * Color.red() + 150 * Color.green() + 29 * Color.blue()) / 256;
    return QColor(grey, grey, grey);
}

// --- TPageMarginsVo ---------------------------------------------------------------------------

TPageMarginsVo::TPageMarginsVo(QObject* Owner)
    : TPersistent(Owner),
      FBottom(Currency::FromRaw(7500)),
      FFooter(Currency::FromRaw(3000)),
      FHeader(Currency::FromRaw(3000)),
      FLeft(Currency::FromRaw(7000)),
      FRight(Currency::FromRaw(7000)),
      FTop(Currency::FromRaw(7500))
{
}

bool TPageMarginsVo::RegionalMetric()
{
    // Asked anew on each call, so a changed default locale counts from the next read or write of a
    // margin.
    return QLocale().measurementSystem() == QLocale::MetricSystem;
}

double TPageMarginsVo::ToRegional(Currency Inches)
{
    // 0.7 inch reads as 1.778 cm.
    return RegionalMetric() ? RoundTo4(Inches.ToDouble() * 2.54) : Inches.ToDouble();
}

Currency TPageMarginsVo::FromRegional(double Value)
{
    // Rounding makes the round trip inexact: 1.8 cm is stored as 0.7087 inch and reads back as
    // 1.8001.
    return Currency::FromDouble(RegionalMetric() ? RoundTo4(Value / 2.54) : Value);
}

void TPageMarginsVo::Assign(const TPersistent* Source)
{
    // A null source or one of another class fails the cast and is left to the base class.
    if (const auto* m = qobject_cast<const TPageMarginsVo*>(Source)) {
        FBottom = m->FBottom;
        FFooter = m->FFooter;
        FHeader = m->FHeader;
        FLeft = m->FLeft;
        FRight = m->FRight;
        FTop = m->FTop;
        return;
    }
    TPersistent::Assign(Source);
}

// --- TPageColontitleVo ------------------------------------------------------------------------

TPageColontitleVo::TPageColontitleVo(QObject* Owner) : TPersistent(Owner) { }

QString TPageColontitleVo::Aligned(const QString& Text, Qt::Alignment Alignment)
{
    // An empty text stays empty instead of becoming RTF without content; PrintColontitle skips a
    // place by that test.
    if (Text.isEmpty())
        return QString();
    QTextDocument doc;
    SetDocumentTextVo(doc, Text);
    SetDocumentAlignmentVo(doc, Alignment);
    return WriteRtfTextVo(doc);
}

void TPageColontitleVo::Assign(const TPersistent* Source)
{
    if (const auto* c = qobject_cast<const TPageColontitleVo*>(Source)) {
        // The fields are copied directly because the source's setters have already aligned its
        // texts.
        FLineType = c->FLineType;
        FLeftText = c->FLeftText;
        FCenterText = c->FCenterText;
        FRightText = c->FRightText;
        return;
    }
    TPersistent::Assign(Source);
}

// --- TBasePrintServiceComponentVo: running ----------------------------------------------------

TBasePrintServiceComponentVo::TBasePrintServiceComponentVo(QObject* AOwner)
    : TComponent(AOwner),
      FPageFooter(new TPageColontitleVo(this)),
      FPageHeader(new TPageColontitleVo(this)),
      FPageMargins(new TPageMarginsVo(this)),
      FSubstitutionVars(new TDynVarsVo(this))
{
}

TBasePrintServiceComponentVo::~TBasePrintServiceComponentVo() = default;

void TBasePrintServiceComponentVo::Print()
{
    PrintTo(&ApplicationPrinter());
}

void TBasePrintServiceComponentVo::Preview()
{
    PreviewOn(PreviewPrinter());
}

void TBasePrintServiceComponentVo::PreviewOn(TPrinterPreview* PreviewPrinter)
{
    // Kept for LastPreviewPrinter, so that a descendant can preview again on the same printer.
    FPreviewPrinter = PreviewPrinter;
    PreparePreview(PreviewPrinter);
    PrintTo(PreviewPrinter);
}

void TBasePrintServiceComponentVo::PreparePreview(TPrinterPreview* PreviewPrinter)
{
    if (PreviewPrinter->Printing())
        return; // the run is refused in PrintTo; the recording keeps its own handlers
    // The handler holds a plain pointer to this service. An assigned OnPrinterSetupDialog replaces
    // the default dialog, and the test is made at the click, so assigning it later works too.
    PreviewPrinter->SetOnPrinterSetupDialog([this] {
        if (OnPrinterSetupDialog)
            OnPrinterSetupDialog(this);
        else
            ShowPageSetupAndPreview();
    });
    PreviewPrinter->SetPrinterSetupOwner(this);
}

void TBasePrintServiceComponentVo::PrintTo(TVirtualPrinter* VPrinter)
{
    if (!VPrinter)
        throw EPrinter(QStringLiteral("There is no printer to print on"));
    // Tested before FPrinter changes, so a refused call does not disturb a run in progress.
    if (VPrinter->Printing())
        throw EPrinter(QStringLiteral("Printing in progress"));
    FPrinter = VPrinter;
    // The orientation must be set before CheckPageSetup, which reads the page's metrics from the
    // printer.
    VPrinter->SetOrientation(FOrientation);
    CheckPageSetup();
    StartDocument();
    try {
        PrepareLayout();
        PrintPages();
        FinishDocument();
    } catch (const EAbort&) {
        // Stopped by the user: the pages printed so far make the document.
        try {
            // An abort that arrives when the printer is no longer printing leaves nothing to
            // finish.
            if (FPrinter->Printing())
                FinishDocument();
        } catch (...) {
            // Finishing runs event handlers and EndDoc, which can fail too; the job is then
            // abandoned and that error passed on.
            AbandonDocument();
            FSubstituteRichEdit.reset();
            throw;
        }
    } catch (...) {
        AbandonDocument();
        FSubstituteRichEdit.reset();
        throw;
    }
    FSubstituteRichEdit.reset();
}

void TBasePrintServiceComponentVo::CheckPageSetup()
{
    InitPrinterMetrics();
    // Only the fixed scale is checked here; in fit-to-pages mode FScale is not the scale asked
    // for.
    if (FScalingMode == smAdjustToScaleVo)
        CheckPrintDataScale(FScale);
}

void TBasePrintServiceComponentVo::AbandonDocument()
{
    // Makes the call harmless when no printer is set or the document has already ended.
    if (!FPrinter || !FPrinter->Printing())
        return;
    FPrinter->Abort();
    try {
        // EndDoc must still follow Abort to close the job. Its own error is swallowed so that the
        // caller's rethrow reports the first one.
        FPrinter->EndDoc();
    } catch (...) {
        // The error that stopped the run is the one to report.
    }
}

void TBasePrintServiceComponentVo::StartDocument()
{
    // Fired before BeginDoc, so the handler runs before the job exists.
    if (OnBeforePrint)
        OnBeforePrint(this);
    FPrinter->BeginDoc();
    if (OnBeforePrintPage)
        OnBeforePrintPage(this);
}

void TBasePrintServiceComponentVo::FinishDocument()
{
    if (OnAfterPrintPageContent)
        OnAfterPrintPageContent(this);
    // Separates the two events: the content handler still draws in the scaled data area, the page
    // handler in device pixels.
    ResetPageMapping();
    if (OnAfterPrintPage)
        OnAfterPrintPage(this);
    FPrinter->EndDoc();
    if (OnAfterPrint)
        OnAfterPrint(this);
}

void TBasePrintServiceComponentVo::StartNextPage()
{
    if (OnAfterPrintPageContent)
        OnAfterPrintPageContent(this);
    ResetPageMapping();
    if (OnAfterPrintPage)
        OnAfterPrintPage(this);
    // The preview's Stop and Escape are handled between pages.
    QCoreApplication::processEvents();
    // Tested before NewPage, so a stopped job does not get another page. The EAbort raised here
    // reaches PrintTo, which keeps the finished pages.
    if (FPrinter->Aborted())
        ::vorlane::Abort();
    FPrinter->NewPage();
    if (OnBeforePrintPage)
        OnBeforePrintPage(this);
}

void TBasePrintServiceComponentVo::PrepareLayout()
{
    // Measured a second time because OnBeforePrint may have changed the margins since
    // CheckPageSetup. The orientation was handed over earlier and is not set again here.
    InitPrinterMetrics();
    // Must be set before InitMacroValues, which fixes the text of "&[Pages]" from it. The base
    // service counts a single page.
    FPageCount = 1;
    InitMacroValues();
}

void TBasePrintServiceComponentVo::PrintPages()
{
    // The bands come first, while no content mapping is needed; BeginPageContent then moves the
    // origin for the content.
    PrintColontitles();
    BeginPageContent();
    PrintGridPart();
}

void TBasePrintServiceComponentVo::BeginPageContent()
{
    InitPageMapping();
    if (OnBeforePrintPageContent)
        OnBeforePrintPageContent(this);
}

// --- Metrics and mapping ----------------------------------------------------------------------

void TBasePrintServiceComponentVo::InitPrinterMetrics()
{
    const TPrinterPageMetricsVo m = FPrinter->Metrics();
    FPrnPhysOffSetX = m.OffsetX();
    FPrnPhysOffSetY = m.OffsetY();
    // The control's own resolution is used where there is one, otherwise the primary screen's, or
    // 96 dpi without a screen.
    const QPaintDevice* control = ControlCanvas();
    FLogPelsXOnControl = control ? control->logicalDpiX() : ScreenDpi(false);
    FLogPelsYOnControl = control ? control->logicalDpiY() : ScreenDpi(true);
    FLogPelsXOnPrinter = m.PixelsPerInchX > 0 ? m.PixelsPerInchX : 600;
    FLogPelsYOnPrinter = m.PixelsPerInchY > 0 ? m.PixelsPerInchY : 600;
    // 600 dpi on paper against 96 on screen gives 6.25; the lower bound of 1 prevents a division
    // by zero.
    FScaleX = double(FLogPelsXOnPrinter) / std::max(1, FLogPelsXOnControl);
    FScaleY = double(FLogPelsYOnPrinter) / std::max(1, FLogPelsYOnControl);

    const TPageMarginsVo& pm = *FPageMargins;
    for (const Currency margin : {pm.Left(), pm.Right(), pm.Top(), pm.Bottom(), pm.Header(), pm.Footer()})
        if (margin < Currency(0))
            throw EPrinter(QStringLiteral("Page margins can not be negative"));
    // The header band lies between the header margin and the top margin. Equal values are allowed
    // and give a band of no height, which is not printed.
    if (pm.Header() > pm.Top())
        throw EPrinter(QStringLiteral("The header margin can not be larger than the top margin"));
    if (pm.Footer() > pm.Bottom())
        throw EPrinter(QStringLiteral("The footer margin can not be larger than the bottom margin"));
    // Margins count from the paper's edge but the canvas starts at the printable area, so the
    // offset is taken off: 0.7 inch at 600 dpi is 420, less an offset of 100 gives 320.
    const int left = MarginPixels(pm.Left(), FLogPelsXOnPrinter) - FPrnPhysOffSetX;
    const int top = MarginPixels(pm.Top(), FLogPelsYOnPrinter) - FPrnPhysOffSetY;
    // With a printable width of 4900 and an offset of 100 the right edge is 4900 + 100 - 420 =
    // 4580, which leaves a width of 4260 from 320.
    const int right = m.PageWidth + FPrnPhysOffSetX - MarginPixels(pm.Right(), FLogPelsXOnPrinter);
    const int bottom = m.PageHeight + FPrnPhysOffSetY - MarginPixels(pm.Bottom(), FLogPelsYOnPrinter);
    if (right <= left)
        throw EPrinter(QStringLiteral("The left and right margins leave no room on the page"));
    if (bottom <= top)
        throw EPrinter(QStringLiteral("The top and bottom margins leave no room on the page"));
    FPhysDataPrintRec = QRect(left, top, right - left, bottom - top);
    // The mean resolution over 72, about one point: 1200 / 144 = 8 pixels at 600 dpi.
    FPenW = (FLogPelsXOnPrinter + FLogPelsYOnPrinter) / 144;
}

void TBasePrintServiceComponentVo::CheckPrintDataScale(int AScale) const
{
    // Negative scales are refused as well as 0, since the scale is used as a divisor.
    if (AScale <= 0)
        throw EPrinter(
            QStringLiteral("procedure TBasePrintGridComponent.InitPageData - PrintParams.Scale can not be zero"));
}

void TBasePrintServiceComponentVo::InitPageMapping()
{
    QPainter* canvas = Canvas();
    const int w = FPhysDataPrintRec.width();
    const int h = FPhysDataPrintRec.height();
    FLogDataPrintRec = QRect(0, 0, w, h);
    if (FPrintDataScale != 100) {
        CheckPrintDataScale(FPrintDataScale);
        // A smaller scale makes room for more: at 50 % a width of 4260 pixels holds 8520 logical
        // units.
        FLogDataPrintRec = QRect(0, 0, int(std::lround(w * 100.0 / FPrintDataScale)),
                                 int(std::lround(h * 100.0 / FPrintDataScale)));
    }
    // Without a canvas the logical rectangle is still set, so a layout can use it.
    if (!canvas)
        return;
    // The reset keeps mappings from adding up from page to page. Translating before scaling leaves
    // the origin in device pixels, unaffected by the scale.
    canvas->resetTransform();
    canvas->translate(FPhysDataPrintRec.x(), FPhysDataPrintRec.y());
    if (FPrintDataScale != 100)
        canvas->scale(FPrintDataScale / 100.0, FPrintDataScale / 100.0);
}

void TBasePrintServiceComponentVo::ResetPageMapping()
{
    if (QPainter* canvas = Canvas()) {
        canvas->resetTransform();
        // A clip set while the content was drawn would otherwise cut what is drawn next.
        canvas->setClipping(false);
    }
}

QPainter* TBasePrintServiceComponentVo::Canvas() const
{
    return FPrinter ? FPrinter->Canvas() : nullptr;
}

int TBasePrintServiceComponentVo::PageWidth() const
{
    return FPrinter ? FPrinter->PageWidth() : 0;
}

int TBasePrintServiceComponentVo::PageHeight() const
{
    return FPrinter ? FPrinter->PageHeight() : 0;
}

// --- Macros and header / footer ---------------------------------------------------------------

void TBasePrintServiceComponentVo::InitMacroValues()
{
    // Read once, so the date and time texts agree even when the run crosses midnight.
    const TDateTime now = Clock().Now();
    // The page number changes from page to page and is filled in by PrintColontitle.
    MacroValues[pmPageVo].clear();
    MacroValues[pmShortDateVo] = DateToStr(now);
    MacroValues[pmDateVo] = MacroValues[pmShortDateVo];
    MacroValues[pmLongDateVo] = FormatDateTime(FormatSettings().LongDateFormat, now);
    MacroValues[pmTimeVo] = TimeToStr(now);
    MacroValues[pmPagesVo] = QString::number(FPageCount);
}

TPrintRichTextVo& TBasePrintServiceComponentVo::SubstituteRichEdit()
{
    // Created on first use and shared by the bands of a run; PrintTo releases it at the end. A
    // caller must load its own text, as the object still holds the previous one.
    if (!FSubstituteRichEdit)
        FSubstituteRichEdit = std::make_unique<TPrintRichTextVo>();
    return *FSubstituteRichEdit;
}

void TBasePrintServiceComponentVo::PrintColontitles()
{
    QPainter* canvas = Canvas();
    // The bands need plain device pixels; restore brings back the transform and clip that were set
    // before.
    canvas->save();
    canvas->resetTransform();
    canvas->setClipping(false);
    PrintPageHeader();
    PrintPageFooter();
    canvas->restore();
}

void TBasePrintServiceComponentVo::PrintPageHeader()
{
    // At 600 dpi with an offset of 100, margins of 0.3 and 0.75 inch put the band's top at 180 -
    // 100 = 80 and its end at 350, a height of 270.
    const int top = MarginPixels(FPageMargins->Header(), FLogPelsYOnPrinter) - FPrnPhysOffSetY;
    const QRect band(FPhysDataPrintRec.x(), top, FPhysDataPrintRec.width(), FPhysDataPrintRec.y() - top);
    PrintColontitle(FPageHeader, band, pcpHeaderVo);
}

void TBasePrintServiceComponentVo::PrintPageFooter()
{
    const int dataBottom = FPhysDataPrintRec.y() + FPhysDataPrintRec.height();
    // Counted from the full paper height: 7016 - 180 - 100 = 6736 in canvas pixels. The band
    // starts where the data area ends.
    const int bottom = FPrinter->FullPageHeight() - MarginPixels(FPageMargins->Footer(), FLogPelsYOnPrinter)
                       - FPrnPhysOffSetY;
    const QRect band(FPhysDataPrintRec.x(), dataBottom, FPhysDataPrintRec.width(), bottom - dataBottom);
    PrintColontitle(FPageFooter, band, pcpFooterVo);
}

void TBasePrintServiceComponentVo::PrintColontitle(TPageColontitleVo* Colontitle, const QRect& ARect,
                                                   TPageColontitlePosVo Pos)
{
    // A band without height has neither lines nor texts.
    if (!Colontitle || ARect.height() <= 0)
        return;
    QRect rect = ARect;
    // Runs first because it shrinks rect, so the texts stay clear of the lines.
    PrintColontitleLine(Colontitle, rect, Pos);
    MacroValues[pmPageVo] = QString::number(FPrinter->PageNumber());
    // The texts are laid over the full band width one after another; their stored paragraph
    // alignment puts them left, right or centre, so long ones can overlap.
    for (const QString& text : {Colontitle->LeftText(), Colontitle->RightText(), Colontitle->CenterText()}) {
        if (text.isEmpty() || rect.height() <= 0)
            continue;
        TPrintRichTextVo& rich = SubstituteRichEdit();
        rich.SetText(text);
        // Replaced in the loaded document, which leaves the stored text with its macros for the
        // next page. This has to precede Layout, since the values change the length of the lines.
        for (int macro = 0; macro < pmCountVo; ++macro)
            ReplaceDocumentTextVo(rich.Document(), PageMacroTextVo(TPageMacroVo(macro)), MacroValues[macro]);
        rich.Layout(rect.width(), FLogPelsYOnPrinter);
        // A text taller than the band is cut at its end and does not flow on to another page.
        rich.Draw(*Canvas(), rect.topLeft(), 0, std::min(rich.Height(), rect.height()));
    }
}

void TBasePrintServiceComponentVo::PrintColontitleLine(TPageColontitleVo* Colontitle, QRect& ARect,
                                                       TPageColontitlePosVo Pos)
{
    if (Colontitle->LineType() == pcltNonVo)
        return;
    const int dpi = FLogPelsYOnPrinter;
    // At 600 dpi a line is 4 pixels thick, the first lies 30 pixels from the data area and the
    // second 20 further out.
    const int lineW = std::max(1, dpi / 144);
    const int first = dpi / 20;
    const int second = dpi / 30;
    QPainter* canvas = Canvas();
    const bool twoLines = Colontitle->LineType() == pcltDoubleLineVo;
    if (Pos == pcpHeaderVo) {
        // Measured up from the data area: a band from 80 to 350 gets its line at 320 and the
        // second at 300.
        int y = ARect.y() + ARect.height() - first;
        canvas->fillRect(QRect(ARect.x(), y, ARect.width(), lineW), Qt::black);
        if (twoLines) {
            y -= second;
            canvas->fillRect(QRect(ARect.x(), y, ARect.width(), lineW), Qt::black);
        }
        // The texts end at the line farther from the data, here a height of 220, or 0 when the
        // lines take up the band.
        ARect.setHeight(std::max(0, y - ARect.y()));
    } else {
        // Mirrors the header: y is the lower edge of the line, so the text can start right at y.
        int y = ARect.y() + first;
        canvas->fillRect(QRect(ARect.x(), y - lineW, ARect.width(), lineW), Qt::black);
        if (twoLines) {
            y += second;
            canvas->fillRect(QRect(ARect.x(), y - lineW, ARect.width(), lineW), Qt::black);
        }
        // Saved before the top moves, because the remaining height is measured from the old bottom
        // edge.
        const int bottom = ARect.y() + ARect.height();
        ARect.setTop(y);
        ARect.setHeight(std::max(0, bottom - y));
    }
}

} // namespace vorlane
