// The live-restructure frame.
#include "FrameLiveRestructure.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "FrameData.h"
#include "dbgrid/DBGridVo.h"
#include "memtable/MTDataStructVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/MemTableVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/db/FieldDefs.h"

namespace vorlane::demo {

TfrLiveRestructure::TfrLiveRestructure(TForm1* Form, QWidget* Parent)
    : TDemoFrameVo(Form, QStringLiteral("Main Grid"), Parent)
{
    FMemTableVo1 = new TMemTableVo(this);
    FMemTableVo1->setObjectName(QStringLiteral("MemTableVo1"));
    FillStoredData();

    QWidget* row = AddToolRow();
    auto* add = new QPushButton(QStringLiteral("Add New Field"), row);
    add->setObjectName(QStringLiteral("bAddNewField"));
    connect(add, &QPushButton::clicked, this, [this] { AddNewField(); });
    row->layout()->addWidget(add);
    static_cast<QHBoxLayout*>(row->layout())->addStretch(1);
    FDBGridVo1 = NewDataGrid(ClientArea(), FMemTableVo1);
    FDBGridVo1->setObjectName(QStringLiteral("DBGridVo1"));
    ClientLayout()->addWidget(FDBGridVo1, 1);
}

void TfrLiveRestructure::FillStoredData()
{
    FMemTableVo1->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    FMemTableVo1->FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 30);
    FMemTableVo1->FieldDefs()->Add(QStringLiteral("Amount"), ftFloat);
    FMemTableVo1->FieldDefs()->Add(QStringLiteral("Started"), ftDate);
    FMemTableVo1->FieldDefs()->Add(QStringLiteral("StringField1"), ftWideString, 20);
    FMemTableVo1->CreateDataSet();
    const char* const names[] = {"Anchor", "Buoy", "Compass", "Dinghy", "Engine", "Flag", "Galley", "Hull"};
    int id = 1;
    for (const char* name : names) {
        FMemTableVo1->AppendRecord({Variant(id), Variant(QString::fromLatin1(name)), Variant(id * 125.5),
                                    Variant::FromDateTime(EncodeDate(2015, 1, id)),
                                    Variant(QStringLiteral("Text ") + QString::number(id))});
        ++id;
    }
    FMemTableVo1->First();
}

QString TfrLiveRestructure::NewFieldName() const
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("StringField") + QString::number(n);
        if (!FMemTableVo1->FindField(name))
            return name;
    }
}

QString TfrLiveRestructure::AddNewField()
{
    const QString name = NewFieldName();
    TMTDataStructVo* structure = FMemTableVo1->MemTableData()->DataStruct();
    std::unique_ptr<TMTDataStructVo> copy = structure->BeginRestructure();
    copy->BuildDataFieldForDef(name, ftWideString, 0, 20);
    structure->EndRestructure(std::move(copy), true);
    return name;
}

} // namespace vorlane::demo
