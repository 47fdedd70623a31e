#pragma once
/*
 * TfrWorkingWithHugeData: a memory table over the cities database — the small table of ten
 * thousand rows or the big one of a million — read whole through the data driver, with the
 * time each step took: opening, sorting the records by "asciiname", and the grid's own sorting
 * when a column title is clicked. The table name reaches the statement through the macro
 * %Table_name%, a grid filter through %Filter%.
 */
#include "DemoFrame.h"

class QLabel;

namespace vorlane {
class TADOConnectionProviderVo;
class TADODataDriverVo;
class TDBGridVo;
class TMemTableVo;
class TSQLConnection;
} // namespace vorlane

namespace vorlane::demo {

class TfrWorkingWithHugeData : public TDemoFrameVo
{
    Q_OBJECT

public:
    TfrWorkingWithHugeData(TForm1* Form, QWidget* Parent);

    TMemTableVo* MemTableVo1() const { return FMemTableVo1; }
    TADODataDriverVo* DataDriver() const { return FDataDriver; }
    TDBGridVo* DBGridVo1() const { return FDBGridVo1; }
    //! The last timing shown ("1234 ms").
    QString TimingText() const;

    //! Reopens the table on TableName ("Cities1000Small" or "Cities1000"); answers the
    //! milliseconds it took, -1 when the data file is missing.
    qint64 OpenTable(const QString& TableName);
    //! Sorts the records physically by "asciiname"; answers the milliseconds.
    qint64 SortByAsciiName();

private:
    void OpenClicked(const QString& TableName);
    void ShowTiming(qint64 Milliseconds);

    TADOConnectionProviderVo* FConnectionProvider;
    TADODataDriverVo* FDataDriver;
    TMemTableVo* FMemTableVo1;
    TDBGridVo* FDBGridVo1;
    QLabel* FTiming;
};

} // namespace vorlane::demo
