// The huge-data frame.
#include "FrameWorkingWithHugeData.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "DemoDataFiles.h"
#include "DemoDataNames.h"
#include "FrameData.h"
#include "dbgrid/DBGridVo.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/db/SqlConnection.h"

namespace vorlane::demo {

namespace {

const QString TableNameMacro = QStringLiteral("%Table_name%");

//! Runs Work under the wait cursor and answers how long it took.
template <typename F>
qint64 Timed(F&& Work)
{
    const TWaitCursorVo wait;
    QElapsedTimer timer;
    timer.start();
    Work();
    return timer.elapsed();
}

} // namespace

TfrWorkingWithHugeData::TfrWorkingWithHugeData(TForm1* Form, QWidget* Parent)
    : TDemoFrameVo(Form, QStringLiteral("Working with huge data"), Parent)
{
    FConnectionProvider = new TADOConnectionProviderVo(this);
    FConnectionProvider->setObjectName(QStringLiteral("ADOConnectionProviderVo1"));
    FConnectionProvider->InlineConnection()->SetConnectionString(
        DesktopDatabaseConnectionString(QStringLiteral("%DataBasePath%")));
    // The database is the one found beside the program; its path is one value of the string.
    FConnectionProvider->InlineConnectionBeforeConnect = [](TADOConnectionProviderVo*, TSQLConnection* Connection) {
        Connection->SetConnectionString(
            DesktopDatabaseConnectionString(FindDemoDataFile(QString::fromLatin1(demodata::CitiesFile))));
    };

    FMemTableVo1 = NewProviderTable(this, FConnectionProvider,
                                    QStringLiteral("select\n*\nfrom\n  %Table_name%\nwhere\n 1=1 %Filter%"));
    FMemTableVo1->setObjectName(QStringLiteral("MemTableVo1"));
    FDataDriver = static_cast<TADODataDriverVo*>(FMemTableVo1->DataDriver());
    FDataDriver->MacroVars()->SetSpecMacrosUsages(
        {smuUseFilterMacroVo, smuFilterWithANDPrecedingVo, smuSortOrderAsOrderByClauseVo});
    FDataDriver->MacroVars()->Macros()->CreateDynVar(TableNameMacro,
                                                     Variant(QString::fromLatin1(demodata::SmallCitiesTable)));

    QWidget* row = AddToolRow();
    auto* hint = new QLabel(
        QStringLiteral("To make measuring actual, Run Application in \"Run Without Debuging\" mode"), row);
    const struct
    {
        const char* Caption;
        const char* Table;
    } opens[] = {{"Open Small Table", demodata::SmallCitiesTable}, {"Open Big Table", demodata::BigCitiesTable}};
    for (const auto& o : opens) {
        auto* button = new QPushButton(QString::fromLatin1(o.Caption), row);
        const QString table = QString::fromLatin1(o.Table);
        connect(button, &QPushButton::clicked, this, [this, table] { OpenClicked(table); });
        row->layout()->addWidget(button);
    }
    auto* sort = new QPushButton(QStringLiteral("Sort by [asciiname]"), row);
    connect(sort, &QPushButton::clicked, this, [this] { ShowTiming(SortByAsciiName()); });
    row->layout()->addWidget(sort);
    FTiming = new QLabel(row);
    FTiming->setObjectName(QStringLiteral("lTiming"));
    row->layout()->addWidget(FTiming);
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
    ClientLayout()->addWidget(hint);

    FDBGridVo1 = NewDataGrid(ClientArea(), FMemTableVo1);
    FDBGridVo1->setObjectName(QStringLiteral("DBGridVo1"));
    FDBGridVo1->SetOptionsVo(FDBGridVo1->OptionsVo() + TDBGridVoOptions{dghAutoSortMarking, dghMultiSortMarking});
    FDBGridVo1->OnSortMarkingChanged = [this](TCustomDBGridVo* Grid) {
        ShowTiming(Timed([Grid, this] { Grid->Center()->DefaultApplySorting(Grid, FMemTableVo1, false); }));
    };
    ClientLayout()->addWidget(FDBGridVo1, 1);
}

QString TfrWorkingWithHugeData::TimingText() const
{
    return FTiming->text();
}

qint64 TfrWorkingWithHugeData::OpenTable(const QString& TableName)
{
    if (FindDemoDataFile(QString::fromLatin1(demodata::CitiesFile)).isEmpty())
        return -1;
    FDataDriver->MacroVars()->Macros()->SetVarValue(TableNameMacro, TableName);
    return Timed([this] {
        FMemTableVo1->Close();
        FMemTableVo1->Open();
    });
}

qint64 TfrWorkingWithHugeData::SortByAsciiName()
{
    return Timed([this] { FMemTableVo1->SortByFields(QStringLiteral("asciiname")); });
}

void TfrWorkingWithHugeData::OpenClicked(const QString& TableName)
{
    const qint64 elapsed = OpenTable(TableName);
    if (elapsed < 0) {
        // The file is built with the showcase; there is nothing to download.
        const QString path = DemoDataCandidates(QString::fromLatin1(demodata::CitiesFile)).value(1);
        QMessageBox::warning(
            this, windowTitle(),
            DisplayedMessage(QStringLiteral("Data file: ") + path + QStringLiteral("\r does not exist.")));
        return;
    }
    ShowTiming(elapsed);
}

void TfrWorkingWithHugeData::ShowTiming(qint64 Milliseconds)
{
    FTiming->setText(ElapsedText(Milliseconds));
}

} // namespace vorlane::demo
