#pragma once
/*
 * TfrDataSetExporter: the countries written to a text file by the dataset text exporter, as
 * delimited values or fixed positions, through the field map of the frame.
 */
#include "DataSetTextFrame.h"

namespace vorlane {
class TDataSetTextExporterVo;
}

namespace vorlane::demo {

class TfrDataSetExporter : public TDataSetTextFrameVo
{
    Q_OBJECT

public:
    TfrDataSetExporter(TForm1* Form, QWidget* Parent);
    ~TfrDataSetExporter() override;

    TDataSetTextExporterVo* Exporter() const { return FExporter; }
    //! Every record from the first, with the frame's settings and field map.
    void ExportToFile(const QString& FileName);

protected:
    void RunClicked() override;

private:
    TDataSetTextExporterVo* FExporter;
};

} // namespace vorlane::demo
