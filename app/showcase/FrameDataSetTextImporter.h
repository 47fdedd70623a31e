#pragma once
/*
 * TfrDataSetImporter: a text file read into a memory table of the countries' structure (its
 * definitions stored with the table) by the dataset text importer, through the field map.
 */
#include "DataSetTextFrame.h"

namespace vorlane {
class TDataSetTextImporterVo;
}

namespace vorlane::demo {

class TfrDataSetImporter : public TDataSetTextFrameVo
{
    Q_OBJECT

public:
    TfrDataSetImporter(TForm1* Form, QWidget* Parent);
    ~TfrDataSetImporter() override;

    TDataSetTextImporterVo* Importer() const { return FImporter; }
    //! Appends one record per line of the file, with the frame's settings and field map.
    void ImportFromFile(const QString& FileName);

protected:
    void RunClicked() override;

private:
    TDataSetTextImporterVo* FImporter;
};

} // namespace vorlane::demo
