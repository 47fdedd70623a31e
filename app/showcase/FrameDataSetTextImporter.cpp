// The dataset text importer frame.
#include "FrameDataSetTextImporter.h"

#include <QFileDialog>

#include "DemoDataNames.h"
#include "FrameData.h"
#include "impexp/DataSetImpExpVo.h"
#include "memtable/MemTableVo.h"

namespace vorlane::demo {

TfrDataSetImporter::TfrDataSetImporter(TForm1* Form, QWidget* Parent)
    : TDataSetTextFrameVo(Form, QStringLiteral("DataSet Text Importer"), QStringLiteral("Import..."), Parent)
{
    // The countries' structure, without their records.
    TMemTableVo* table = MemTableVo1();
    if (LoadStoredTable(table, QString::fromLatin1(demodata::CountryTableFile)))
        table->EmptyTable();
    table->SetStoreDefs(true);
    FImporter = new TDataSetTextImporterVo(this);
    FImporter->setObjectName(QStringLiteral("DataSetTextImporterVo1"));
    FImporter->SetDataSet(table);
    ResetFieldsMap();
}

TfrDataSetImporter::~TfrDataSetImporter() = default;

void TfrDataSetImporter::ImportFromFile(const QString& FileName)
{
    CopyFieldsMap(FImporter->FieldsMap());
    FImporter->SetValueSeparationStyle(SeparationStyle());
    FImporter->SetEncoding(Encoding());
    FImporter->ImportFromFile(FileName);
}

void TfrDataSetImporter::RunClicked()
{
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("Text file (*.txt);;Csv file (*.csv)"));
    if (!name.isEmpty())
        ImportFromFile(name);
}

} // namespace vorlane::demo
