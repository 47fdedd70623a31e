/*
 * The export and import page; see DemoGridExport.h. Each button names its format's class,
 * file filter and extension; a failed export or import is reported and changes nothing.
 */
#include "DemoGridExport.h"

#include "dbgrid/DBGridVo.h"
#include "dbgridimpexp/DBGridVoImpExp.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace vorlane::demo {
namespace {

// Builds a page whose buttons write a data grid to a file or read a text file into it. MakeTable
// fills a memory table, a data source links it to the grid, and the constructor turns a list of
// formats into buttons. A click hands its format to Export, or an importer class to Import. Both
// ask for a file name first, then read the "Save all" box as it stands at that moment and turn a
// thrown Exception into a message box.
struct TExportFormat
{
    const char* Caption;
    const char* Filter;
    // Written without the dot, because it is appended to "grid.": "csv" proposes grid.csv.
    const char* Extension;
    TDBGridVoExportClass Class;
};

TMemTableVo* MakeTable(QObject* Owner)
{
    auto* table = new TMemTableVo(Owner);
    TFieldDefs* defs = table->FieldDefs();
    defs->Add(QStringLiteral("Name"), ftWideString, 40);
    defs->Add(QStringLiteral("City"), ftWideString, 30);
    defs->Add(QStringLiteral("Price"), ftFloat);
    defs->Add(QStringLiteral("Qty"), ftInteger);
    table->CreateDataSet();
    // The names hold quotes, a semicolon, angle brackets, braces, a backslash and a non-ASCII
    // letter. CSV, HTML or RTF treat such characters specially, so a writer that stops escaping
    // them shows it with this data.
    const char* const names[] = {"Anna \"the first\"", "Bob; Co", "Cäcilie", "Dan <b>", "Eve {x}", "Frank\\Ltd"};
    const char* const cities[] = {"Oslo", "Zürich", "Rome", "Lyon"};
    table->DisableControls();
    // The values must follow the order of the field definitions above. For i = 30 the record gets
    // the first name with " 31" added, Rome, 1110 % 1000 / 4 = 27.5 and 30 % 13 = 4.
    for (int i = 0; i < 200; ++i)
        table->AppendRecord({Variant(QString::fromUtf8(names[i % 6]) + QStringLiteral(" %1").arg(i + 1)),
                             Variant(QString::fromUtf8(cities[i % 4])), Variant(double((i * 37) % 1000) / 4.0),
                             Variant(i % 13)});
    table->EnableControls();
    table->First();
    return table;
}

class TGridExportPage : public QWidget
{
public:
    explicit TGridExportPage(QWidget* Parent) : QWidget(Parent)
    {
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QHBoxLayout;
        FSaveAll = new QCheckBox(QStringLiteral("Save all"), this);
        FSaveAll->setChecked(true);
        bar->addWidget(FSaveAll);
        const TExportFormat formats[] = {
            {"Text", "Text file (*.txt)", "txt", ExportClass<TDBGridVoExportAsText>()},
            {"Unicode text", "Text file (*.txt)", "txt", ExportClass<TDBGridVoExportAsUnicodeText>()},
            {"CSV", "Csv file (*.csv)", "csv", ExportClass<TDBGridVoExportAsCSV>()},
            {"HTML", "Html file (*.html)", "html", ExportClass<TDBGridVoExportAsHTML>()},
            {"RTF", "Rtf file (*.rtf)", "rtf", ExportClass<TDBGridVoExportAsRTF>()},
        };
        for (const TExportFormat& format : formats) {
            auto* button = new QPushButton(QStringLiteral("Export to %1").arg(QLatin1String(format.Caption)), this);
            // The lambda holds a copy of format, since the array is local to the constructor and
            // gone by the time of a click. The copied text pointers stay valid because they point
            // to string literals.
            connect(button, &QPushButton::clicked, this, [this, format] { Export(format); });
            bar->addWidget(button);
        }
        auto* importText = new QPushButton(QStringLiteral("Import text"), this);
        connect(importText, &QPushButton::clicked, this, [this] { Import(ImportClass<TDBGridVoImportAsText>()); });
        auto* importUnicode = new QPushButton(QStringLiteral("Import Unicode text"), this);
        connect(importUnicode, &QPushButton::clicked, this,
                [this] { Import(ImportClass<TDBGridVoImportAsUnicodeText>()); });
        bar->addWidget(importText);
        bar->addWidget(importUnicode);
        bar->addStretch();
        layout->addLayout(bar);

        // The grid comes first among the children, so it goes before its source and table.
        FGrid = new TDBGridVo(this);
        FTable = MakeTable(this);
        FSource = new TDataSource(this);
        FSource->SetDataSet(FTable);
        FGrid->setObjectName(QStringLiteral("ExportGrid"));
        FGrid->SetDataSource(FSource);
        layout->addWidget(FGrid, 1);
    }

private:
    void Export(const TExportFormat& Format)
    {
        // Both text formats propose the same name, grid.txt; the dialog itself asks before an
        // existing file is chosen for overwriting.
        const QString fileName = QFileDialog::getSaveFileName(
            this, QString(), QStringLiteral("grid.") + QLatin1String(Format.Extension), QLatin1String(Format.Filter));
        if (fileName.isEmpty())
            return;
        try {
            ExportGridToFile(Format.Class, FGrid, fileName, FSaveAll->isChecked());
        } catch (const Exception& E) {
            QMessageBox::critical(this, QString(), E.Message());
            // Leaves before the question below, which would otherwise claim that the file is
            // saved.
            return;
        }
        const QString question = QStringLiteral("File is saved.\nDo you want to open file \"") + fileName
                                 + QStringLiteral("\" ?");
        // The path goes through fromLocalFile so that characters such as # stay part of the file
        // name instead of being read as URL syntax.
        if (QMessageBox::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    }

    void Import(const TDBGridVoImportClass& Class)
    {
        const QString fileName = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                              QStringLiteral("Text file (*.txt)"));
        if (fileName.isEmpty())
            return;
        // An EAbort ends the import without a message. Its handler has to stay ahead of the one
        // for Exception, because handlers are tried in order.
        try {
            ImportGridFromFile(Class, FGrid, fileName, FSaveAll->isChecked());
        } catch (const EAbort&) {
        } catch (const Exception& E) {
            QMessageBox::critical(this, QString(), E.Message());
        }
    }

    // Passed on by Import as well as by Export.
    QCheckBox* FSaveAll = nullptr;
    TMemTableVo* FTable = nullptr;
    TDataSource* FSource = nullptr;
    TDBGridVo* FGrid = nullptr;
};

} // namespace

// With a null parent the caller has to delete the page.
QWidget* CreateGridExportDemo(QWidget* parent)
{
    return new TGridExportPage(parent);
}

} // namespace vorlane::demo
