#pragma once
/*
 * TfrMemTableSaveLoad: a memory table of countries (stored with the showcase) saved to and
 * loaded from a file in the component text form, and emptied in between.
 */
#include "DemoFrame.h"

namespace vorlane {
class TDBGridVo;
class TMemTableVo;
} // namespace vorlane

namespace vorlane::demo {

class TfrMemTableSaveLoad : public TDemoFrameVo
{
    Q_OBJECT

public:
    TfrMemTableSaveLoad(TForm1* Form, QWidget* Parent);

    TMemTableVo* MemTableVo1() const { return FMemTableVo1; }
    TDBGridVo* DBGridVo1() const { return FDBGridVo1; }

    //! The buttons' work without their dialogs.
    void SaveToFile(const QString& FileName);
    void ClearTable();
    void LoadFromFile(const QString& FileName);

private:
    void SaveClicked();
    void LoadClicked();

    TMemTableVo* FMemTableVo1;
    TDBGridVo* FDBGridVo1;
};

} // namespace vorlane::demo
