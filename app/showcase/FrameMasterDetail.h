#pragma once
/*
 * TfrMasterDetail: the orders and, below them, the items of the current order — a detail
 * memory table bound to its master through MasterSource and the "OrderNo" fields.
 */
#include "DemoFrame.h"

namespace vorlane {
class TDataSource;
class TDBGridVo;
class TMemTableVo;
} // namespace vorlane

namespace vorlane::demo {

class TfrMasterDetail : public TDemoFrameVo
{
    Q_OBJECT

public:
    TfrMasterDetail(TForm1* Form, QWidget* Parent);

    TMemTableVo* mtTable1() const { return FmtTable1; }
    TMemTableVo* mtTable2() const { return FmtTable2; }
    TDBGridVo* DBGridVo1() const { return FDBGridVo1; }
    TDBGridVo* DBGridVo2() const { return FDBGridVo2; }

private:
    TMemTableVo* FmtTable1;
    TMemTableVo* FmtTable2;
    TDBGridVo* FDBGridVo1;
    TDBGridVo* FDBGridVo2;
};

} // namespace vorlane::demo
