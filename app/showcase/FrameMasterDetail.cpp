// The master–detail frame.
#include "FrameMasterDetail.h"

#include <QSplitter>
#include <QVBoxLayout>

#include "FrameData.h"
#include "Unit1.h"
#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"

namespace vorlane::demo {

TfrMasterDetail::TfrMasterDetail(TForm1* Form, QWidget* Parent)
    : TDemoFrameVo(Form, QStringLiteral("Master/Detail relation"), Parent)
{
    TADOConnectionProviderVo* provider = Form->ADOConnectionProviderVo1();
    FmtTable1 = NewProviderTable(this, provider, QStringLiteral("select * from orders"));
    FmtTable1->setObjectName(QStringLiteral("mtTable1"));
    FmtTable2 = NewProviderTable(this, provider, QStringLiteral("select * from items"));
    FmtTable2->setObjectName(QStringLiteral("mtTable2"));

    auto* splitter = new QSplitter(Qt::Vertical, ClientArea());
    FDBGridVo1 = NewDataGrid(splitter, FmtTable1);
    FDBGridVo1->setObjectName(QStringLiteral("DBGridVo1"));
    FDBGridVo2 = NewDataGrid(splitter, FmtTable2);
    FDBGridVo2->setObjectName(QStringLiteral("DBGridVo2"));
    splitter->addWidget(FDBGridVo1);
    splitter->addWidget(FDBGridVo2);
    ClientLayout()->addWidget(splitter, 1);

    FmtTable2->SetMasterSource(FDBGridVo1->DataSource());
    FmtTable2->SetMasterFields(QStringLiteral("OrderNo"));
    FmtTable2->SetDetailFields(QStringLiteral("OrderNo"));
    OpenProviderTable(FmtTable1, provider);
    OpenProviderTable(FmtTable2, provider);
}

} // namespace vorlane::demo
