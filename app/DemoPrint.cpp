/*
 * The printing page; see DemoPrint.h. The grid and the printout read their texts from one
 * function of (column, row), so what is printed is what the grid shows; the column widths the
 * user drags in the grid are the widths printed.
 */
#include "DemoPrint.h"

#include "grid/GridsVo.h"
#include "platform/core/Exceptions.h"
#include "print/PdfPrinterVo.h"
#include "print/PrintDialogsVo.h"
#include "print/PrintPageSetupDialogVo.h"
#include "print/TextGridPrintServiceVo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vorlane::demo {
namespace {

// Indexed by column, so it must hold ColumnCount entries in the order of the cases in OrderText.
const char* const Titles[] = {"Order", "Customer", "City", "Date", "Quantity", "Price", "Total"};
const char* const Customers[] = {"Arden Supply", "Belmar & Sons", "Corvel Ltd",     "Dunmore Trading",
                                 "Elsby Foods",  "Farrow Works",  "Glenn Hardware", "Harwick Mills"};
const char* const Cities[] = {"Northam", "Easton", "Weston", "Southby", "Midvale"};
constexpr int ColumnCount = 7;

// Scrambles a row's number so that neighbouring rows get unrelated values. The arithmetic is
// unsigned, so an overflowing product wraps in a defined way, and the same input gives the same
// result in every call. OrderText depends on that: the grid and the printout ask for the same cell
// at different times.
std::uint32_t Mix(std::uint32_t a)
{
    a ^= a >> 16;
    a *= 0x7FEB352Du;
    a ^= a >> 15;
    return a;
}

//! The text of a cell: row 0 holds the titles.
QString OrderText(int Col, int Row)
{
    if (Row == 0)
        return QLatin1String(Titles[Col]);
    // Nothing is stored for an order; its fields are different slices of this one number. With h =
    // 1000007 the quantity is 8, the price 55.00, the total 440.00, the customer entry 7, the city
    // entry 0 and the date 2024-04-05.
    const std::uint32_t h = Mix(std::uint32_t(Row) * 2654435761u);
    const int quantity = 1 + int(h % 40);
    // Dividing by 40 first drops the part the quantity was taken from. The result is 500 to 20499
    // hundredths, so prices run from 5.00 to 204.99.
    const double price = double(500 + h / 40 % 20000) / 100.0;
    const QLocale locale;
    switch (Col) {
    case 0: return QString::number(10000 + Row);
    case 1: return QLatin1String(Customers[h % 8]);
    case 2: return QLatin1String(Cities[h / 8 % 5]);
    // 2024 is a leap year, so offsets 0 to 365 stay inside it and the last possible date is
    // 2024-12-31.
    case 3: return QDate(2024, 1, 1).addDays(int(h % 366)).toString(Qt::ISODate);
    case 4: return QString::number(quantity);
    case 5: return locale.toString(price, 'f', 2);
    // Column 6, the total, lands here, and so would a column number past the last.
    default: return locale.toString(price * quantity, 'f', 2);
    }
}

//! The page's grid: a title row over the generated orders.
class TOrdersGridVo : public TCustomGridVo
{
public:
    explicit TOrdersGridVo(QWidget* parent) : TCustomGridVo(parent)
    {
        BeginUpdateBoundaries();
        SetFixedColCount(0);
        SetColCount(ColumnCount);
        // The title row and one order, until the page calls SetOrderCount.
        SetRowCount(2);
        const int widths[] = {70, 140, 100, 100, 70, 80, 90}; // one portrait page wide
        for (int c = 0; c < ColumnCount; ++c)
            SetColWidths(c, widths[c]);
        SetDefaultRowHeight(22);
        EndUpdateBoundaries();
    }
    // Count is the number of orders without the title row, so 2000 orders make 2001 grid rows.
    void SetOrderCount(int Count)
    {
        SetRowCount(Count + 1);
        // The range covers Count rows, not Count + 1, because the page has already made the title
        // row a fixed one. The height repeats the default row height, which Apply hands to the
        // printout; change both together or paper and screen differ.
        VertAxis()->FillRolCelLens(0, Count, 22);
    }

protected:
    // Cells are worked out when the grid asks for them, so a million orders need no text storage.
    QString CellLabel(int ACol, int ARow) override { return OrderText(ACol, ARow); }
};

// Ties the controls to the grid and the print service. The row count acts on the grid at once and
// reaches the service in Apply; scaling, colours and orientation go straight to the service.
class TPrintDemoVo : public QWidget
{
public:
    explicit TPrintDemoVo(QWidget* parent)
        : QWidget(parent), FGrid(new TOrdersGridVo(this)), FService(new TTextGridPrintServiceVo(this))
    {
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QHBoxLayout();
        FRows = new QSpinBox(this);
        FRows->setRange(1, 1'000'000);
        FRows->setValue(2000);
        FRows->setSuffix(QStringLiteral(" orders"));
        FScaling = new QComboBox(this);
        FScaling->addItems({QStringLiteral("100 %"), QStringLiteral("75 %"), QStringLiteral("Fit to page width")});
        FColors = new QComboBox(this);
        // The index is cast to TPrintColotSchemaVo below, so these items must keep that enum's
        // order.
        FColors->addItems(
            {QStringLiteral("Full colour"), QStringLiteral("Adapted grey"), QStringLiteral("Black and white")});
        // Set before the signal is connected, so the service does not hear of it; SetUpService
        // gives it the matching schema.
        FColors->setCurrentIndex(1);
        FLandscape = new QCheckBox(QStringLiteral("Landscape"), this);
        auto* preview = new QPushButton(QStringLiteral("Preview"), this);
        auto* pdf = new QPushButton(QStringLiteral("Print to PDF..."), this);
        auto* setup = new QPushButton(QStringLiteral("Page setup..."), this);
        FStatus = new QLabel(this);
        for (QWidget* w : {static_cast<QWidget*>(FRows), static_cast<QWidget*>(FScaling),
                           static_cast<QWidget*>(FColors), static_cast<QWidget*>(FLandscape),
                           static_cast<QWidget*>(preview), static_cast<QWidget*>(pdf), static_cast<QWidget*>(setup)})
            bar->addWidget(w);
        bar->addStretch(1);
        layout->addLayout(bar);
        layout->addWidget(FGrid, 1);
        layout->addWidget(FStatus);

        // Comes before SetOrderCount, whose row range leaves the title row out.
        FGrid->SetFixedRowCount(1);
        FGrid->SetOrderCount(FRows->value());
        connect(FRows, &QSpinBox::valueChanged, this, [this](int n) { FGrid->SetOrderCount(n); });
        connect(FScaling, &QComboBox::currentIndexChanged, this, [this](int i) { SetScaling(i); });
        connect(FColors, &QComboBox::currentIndexChanged, this,
                [this](int i) { FService->SetColorSchema(TPrintColotSchemaVo(i)); });
        connect(FLandscape, &QCheckBox::toggled, this,
                [this](bool on) { FService->SetOrientation(on ? poLandscape : poPortrait); });
        connect(preview, &QPushButton::clicked, this, [this] { Run([this] { FService->Preview(); }); });
        connect(pdf, &QPushButton::clicked, this, [this] { PrintToPdf(); });
        connect(setup, &QPushButton::clicked, this, [this] { PageSetup(); });
        SetUpService();
    }

private:
    void SetUpService()
    {
        FService->SetName(QStringLiteral("OrdersPrint"));
        FService->SetControl(FGrid);
        FService->SetColCount(ColumnCount);
        FService->SetColorSchema(pcsAdaptedColorVo);
        FService->SetFixedRowCount(1);
        FService->SetColAlignment(4, Qt::AlignRight);
        FService->SetColAlignment(5, Qt::AlignRight);
        FService->SetColAlignment(6, Qt::AlignRight);
        // The service counts rows as the grid does, with the titles in row 0, so Apply can pass
        // the grid's RowCount unchanged.
        FService->OnGetCellText = OrderText;
        FService->PageHeader()->SetLeftText(QStringLiteral("Orders of the year"));
        FService->PageHeader()->SetRightText(QStringLiteral("&[Date]"));
        FService->PageHeader()->SetLineType(pcltSingleLineVo);
        FService->PageFooter()->SetCenterText(QStringLiteral("Page &[Page] of &[Pages]"));
        // RTF font sizes are in half points: fs32 is a 16 point title and fs20 is 10 point text.
        FService->SetTextBeforeContent(
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\pard\\qc\\f0\\fs32\\b Orders\\b0\\par"
                           "\\pard\\fs20 Every order of the year with its quantity, price and total.\\par}"));
        FService->SetTextAfterContent(QStringLiteral("End of the list."));
    }

    //! The grid's rows and column widths go into the service before each run.
    void Apply()
    {
        FService->SetRowCount(FGrid->RowCount());
        for (int c = 0; c < ColumnCount; ++c)
            FService->SetColWidth(c, FGrid->ColWidths(c));
        FService->SetRowHeight(FGrid->DefaultRowHeight());
    }

    // Choice is the index in the scaling box: 0 is 100 %, 1 is 75 %, 2 fits the width. PageSetup
    // maps the service's state back to the same indexes, so change the two together.
    void SetScaling(int Choice)
    {
        if (Choice == 2) {
            FService->SetScalingMode(smFitToPagesVo);
            FService->SetFitToPagesWide(1);
            // A generous height limit, so that the width decides the scale as long as the list
            // stays within 1000 pages.
            FService->SetFitToPagesTall(1000);
        } else {
            FService->SetScalingMode(smAdjustToScaleVo);
            FService->SetScale(Choice == 1 ? 75 : 100);
        }
    }

    // Common path of preview and PDF: bring the service up to date, do the work, then show the
    // page count. If the work throws an Exception, its message is shown and the status line keeps
    // its former text.
    template <typename F>
    void Run(F&& Work)
    {
        Apply();
        try {
            Work();
            FStatus->setText(QStringLiteral("%1 pages").arg(FService->PageCount()));
        } catch (const Exception& e) {
            QMessageBox::warning(this, QStringLiteral("Printing"), e.Message());
        }
    }

    void PrintToPdf()
    {
        const QString file = QFileDialog::getSaveFileName(
            this, QStringLiteral("Print to PDF"), QStringLiteral("orders.pdf"), QStringLiteral("PDF files (*.pdf)"));
        // The name is empty when the user cancels.
        if (file.isEmpty())
            return;
        Run([&] {
            // The printer lives just for this call and is gone before Run shows the page count,
            // which comes from the service.
            TPdfPrinterVo pdf(file);
            FService->PrintTo(&pdf);
        });
    }

    void PageSetup()
    {
        // The dialog works on the service, so the service must first have the grid's current rows
        // and widths.
        Apply();
        TfSpreadGridsPrintPageSetupDialogVo dialog(FService, this);
        if (!PrintDialogProvider().ExecDialog(dialog))
            return;
        // The dialog may have chosen what the page's own controls show.
        const QSignalBlocker a(FLandscape), b(FScaling);
        FLandscape->setChecked(FService->Orientation() == poLandscape);
        // A scale the box does not offer shows as index 0. With signals on, a scale of 80 chosen
        // in the dialog while the box stood at 75 % would move the box to index 0, and SetScaling
        // would then overwrite the 80 with 100.
        FScaling->setCurrentIndex(FService->ScalingMode() == smFitToPagesVo ? 2 : FService->Scale() == 75 ? 1 : 0);
    }

    TOrdersGridVo* FGrid;
    TTextGridPrintServiceVo* FService; // owned (Qt child)
    QSpinBox* FRows = nullptr;
    QComboBox* FScaling = nullptr;
    QComboBox* FColors = nullptr;
    QCheckBox* FLandscape = nullptr;
    QLabel* FStatus = nullptr;
};

} // namespace

QWidget* CreatePrintDemo(QWidget* parent)
{
    return new TPrintDemoVo(parent);
}

} // namespace vorlane::demo
