// Data helpers of the frames.
#include "FrameData.h"

#include <QApplication>

#include "DemoDataFiles.h"
#include "dbgrid/DBGridVo.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DataSource.h"

namespace vorlane::demo {

// Builds the tables and grids the frames show, and offers small helpers for the wait cursor and
// message texts. NewProviderTable only wires a table to its driver and query; the rows are fetched
// later, by OpenProviderTable. It and LoadStoredTable hand an Exception to HandleException and
// answer with a bool. The driver is a child of its table and the data source a child of its grid,
// so each is deleted with its parent.
TMemTableVo* NewProviderTable(QObject* Owner, TADOConnectionProviderVo* Provider, const QString& SelectSQL)
{
    auto* table = new TMemTableVo(Owner);
    auto* driver = new TADODataDriverVo(table);
    driver->SetConnectionProvider(Provider);
    driver->SetSelectSQL(SelectSQL);
    table->SetDataDriver(driver);
    table->SetCachedUpdates(true);
    table->SetFetchAllOnOpen(true);
    return table;
}

bool OpenProviderTable(TMemTableVo* Table, TADOConnectionProviderVo* Provider)
{
    if (!Provider->InlineConnection()->Connected())
        return false;
    try {
        Table->Open();
    } catch (const Exception&) {
        HandleException();
    }
    return Table->Active();
}

bool LoadStoredTable(TMemTableVo* Table, const QString& FileName)
{
    const QString path = FindDemoDataFile(FileName);
    if (path.isEmpty())
        return false;
    try {
        Table->LoadFromFile(path);
        // Loading may already leave the table open; Open is called only when it has not.
        if (!Table->Active())
            Table->Open();
    } catch (const Exception&) {
        HandleException();
        return false;
    }
    return true;
}

TDBGridVo* NewDataGrid(QWidget* Parent, TDataSet* DataSet)
{
    auto* grid = new TDBGridVo(Parent);
    auto* source = new TDataSource(grid);
    source->SetDataSet(DataSet);
    grid->SetDataSource(source);
    return grid;
}

TWaitCursorVo::TWaitCursorVo()
{
    // Qt keeps override cursors on a stack, so nested objects work as long as each one is undone
    // by its own destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursorVo::~TWaitCursorVo()
{
    QApplication::restoreOverrideCursor();
}

// Each "\r" is replaced on its own: "a\rb" becomes "a\nb", and a "\r\n" pair would become two line
// breaks.
QString DisplayedMessage(QString Text)
{
    return Text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString ElapsedText(qint64 Milliseconds)
{
    return QString::number(Milliseconds) + QStringLiteral(" ms");
}

} // namespace vorlane::demo
