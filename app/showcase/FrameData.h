#pragma once
/*
 * What the frames share: memory tables filled by a data driver over one of the
 * form's connection providers (cached updates, every row fetched on open), stored tables read
 * from the demo-data folder, and data grids over a table. Opening reports its errors in the
 * application's error box and leaves the table closed; a provider without its database file
 * (no demo data beside the program) leaves its tables closed and says nothing. Long reads show
 * the wait cursor.
 */
#include <QString>

class QObject;

class QWidget;

namespace vorlane {
class TADOConnectionProviderVo;
class TDBGridVo;
class TDataSet;
class TMemTableVo;
} // namespace vorlane

namespace vorlane::demo {

//! A closed memory table, owned by Owner, whose driver runs SelectSQL through Provider.
TMemTableVo* NewProviderTable(QObject* Owner, TADOConnectionProviderVo* Provider, const QString& SelectSQL);
//! Opens Table when its provider is connected; answers whether it is open.
bool OpenProviderTable(TMemTableVo* Table, TADOConnectionProviderVo* Provider);
//! Reads a stored table of the demo-data folder (component text form) into Table; false when
//! the file is missing, the error reported when it cannot be read.
bool LoadStoredTable(TMemTableVo* Table, const QString& FileName);
//! A data grid in Parent over DataSet (through a data source the grid owns).
TDBGridVo* NewDataGrid(QWidget* Parent, TDataSet* DataSet);
//! The wait cursor for the lifetime of the object (frames that read many rows show it).
class TWaitCursorVo
{
public:
    TWaitCursorVo();
    ~TWaitCursorVo();
    TWaitCursorVo(const TWaitCursorVo&) = delete;
    TWaitCursorVo& operator=(const TWaitCursorVo&) = delete;
};

//! A message as a box shows it: the "\r" line breaks of the texts become "\n".
QString DisplayedMessage(QString Text);
//! "N ms" for an elapsed time.
QString ElapsedText(qint64 Milliseconds);

} // namespace vorlane::demo
