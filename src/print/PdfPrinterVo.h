#pragma once
/*
 * TPdfPrinterVo: a virtual printer whose pages become a PDF file ("print to file").
 *
 * The file is written through a QSaveFile: it appears (or replaces an existing file) only when
 * EndDoc finishes a document that was not aborted, so a failed or cancelled run never leaves a
 * half-written file in its place. The page defaults to the fixed 600 dpi device that stands in
 * for a missing printer; the reported metrics are those of the PDF's page layout, rounded as PDF
 * page sizes are to whole points.
 */
#include "print/PrntsVo.h"

#include <QPageLayout>
#include <memory>

class QPdfWriter;
class QSaveFile;

namespace vorlane {

class TPdfPrinterVo : public TDocumentPrinterVo
{
public:
    explicit TPdfPrinterVo(const QString& FileName = QString(),
                           const TPrinterPageMetricsVo& Page = TPrinterPageMetricsVo::NoPrinter());
    ~TPdfPrinterVo() override;

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& Value);

    //! Opens the file; raises "Cannot create file \"%s\". %s" when it cannot be written.
    void BeginDoc() override;
    void NewPage() override;
    //! Finishes the PDF and puts it in place (nothing is written after an Abort).
    void EndDoc() override;
    void Abort() override;
    QPainter* Canvas() override;
    QPaintDevice* Handle() override;
    TPrinterPageMetricsVo Metrics() const override;
    TPrinterOrientation Orientation() const override;
    void SetOrientation(TPrinterOrientation Value) override;
    QStringList Printers() const override { return {}; }

private:
    void Discard();

    QString FFileName;
    QPageLayout FLayout;
    int FResolution;
    std::unique_ptr<QSaveFile> FFile;
    std::unique_ptr<QPdfWriter> FWriter;
    std::unique_ptr<QPainter> FCanvas;
    std::unique_ptr<TPrinterMetricsDeviceVo> FDevice;
};

} // namespace vorlane
