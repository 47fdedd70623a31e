// The dataset text exporter frame.
#include "FrameDataSetTextExporter.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "DemoDataNames.h"
#include "FrameData.h"
#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"

namespace vorlane::demo {

// Loads the country table, maps its fields and writes it to a text file the user picks. The table
// is loaded before ResetFieldsMap because the map is derived from the fields of an open table;
// when the stored file is missing the map stays empty. A click goes through RunClicked to
// ExportToFile, which can also be called directly with a file name.
TfrDataSetExporter::TfrDataSetExporter(TForm1* Form, QWidget* Parent)
    : TDataSetTextFrameVo(Form, QStringLiteral("DataSet Text Exporter"), QStringLiteral("Export..."), Parent)
{
    LoadStoredTable(MemTableVo1(), QString::fromLatin1(demodata::CountryTableFile));
    FExporter = new TDataSetTextExporterVo(this);
    FExporter->setObjectName(QStringLiteral("DataSetTextExporterVo1"));
    FExporter->SetDataSet(MemTableVo1());
    ResetFieldsMap();
}

TfrDataSetExporter::~TfrDataSetExporter() = default;

void TfrDataSetExporter::ExportToFile(const QString& FileName)
{
    // The map and settings are copied on each export, so edits made in the frame since the last
    // run count.
    CopyFieldsMap(FExporter->FieldsMap());
    FExporter->SetValueSeparationStyle(SeparationStyle());
    FExporter->SetEncoding(Encoding());
    MemTableVo1()->First();
    FExporter->ExportToFile(FileName);
}

void TfrDataSetExporter::RunClicked()
{
    const QString name = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("countries.txt"),
                                                      QStringLiteral("Text file (*.txt);;Csv file (*.csv)"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // An exception from here skips the question below and is reported by the click handler in
    // TDataSetTextFrameVo.
    ExportToFile(name);
    const QString question = QStringLiteral("File is saved.\rDo you want to open file \"") + name
                             + QStringLiteral("\" ?");
    if (QMessageBox::question(this, windowTitle(), DisplayedMessage(question)) == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

} // namespace vorlane::demo
