#pragma once
/*
 * TfrLiveRestructure: a memory table that gets a new string field while it is open and holds
 * records; the records keep their values and the new column starts empty.
 */
#include "DemoFrame.h"

namespace vorlane {
class TDBGridVo;
class TMemTableVo;
} // namespace vorlane

namespace vorlane::demo {

class TfrLiveRestructure : public TDemoFrameVo
{
    Q_OBJECT

public:
    TfrLiveRestructure(TForm1* Form, QWidget* Parent);

    TMemTableVo* MemTableVo1() const { return FMemTableVo1; }
    TDBGridVo* DBGridVo1() const { return FDBGridVo1; }
    //! "StringField" + the first number from 1 that no field has.
    QString NewFieldName() const;
    //! "Add New Field": restructures the open table; answers the new field's name.
    QString AddNewField();

private:
    void FillStoredData();

    TMemTableVo* FMemTableVo1;
    TDBGridVo* FDBGridVo1;
};

} // namespace vorlane::demo
