// The main-grid frame.
#include "FrameMainGrid.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "AppLangConsts.h"
#include "FrameData.h"
#include "Unit1.h"
#include "dbgrid/DBGridVo.h"
#include "drivers/ADODataDriverVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqlQuery.h"

namespace vorlane::demo {

namespace {

const char* const PartsSql = "select v.VendorNo as VNo, v.VendorName as VName, p.PartNo as PNo,\n"
                             "  p.Description as PDescription, p.Cost as PCost,\n"
                             "  (select sum(i.Qty) from items i where i.PartNo = p.PartNo) as IQty,\n"
                             "  v.Preferred as VPreferred\n"
                             "from parts p join vendors v on v.VendorNo = p.VendorNo\n"
                             "order by v.VendorName, p.PartNo";

template <typename F>
F* AddField(TDataSet* DataSet, const char* Name)
{
    auto* field = new F(DataSet);
    field->SetFieldName(QString::fromLatin1(Name));
    field->setObjectName(DataSet->objectName() + QString::fromLatin1(Name));
    field->SetDataSet(DataSet);
    return field;
}

} // namespace

TfrMainGrid::TfrMainGrid(TForm1* Form, QWidget* Parent) : TDemoFrameVo(Form, QStringLiteral("Main Grid"), Parent)
{
    FqrVendors = new TSQLQuery(this);
    FqrVendors->setObjectName(QStringLiteral("qrVendors"));
    FqrVendors->SetSQL(QStringLiteral("select * from Vendors\norder by VendorName"));
    FqrVendors->SetConnection(Form->ADOConnectionProviderVo1()->InlineConnection()->Connection());

    FmtQuery1 = NewProviderTable(this, Form->ADOConnectionProviderVo1(), QString::fromLatin1(PartsSql));
    FmtQuery1->setObjectName(QStringLiteral("mtQuery1"));
    CreateFields();
    FmtQuery1->SetFiltered(true);

    FDBGridVo1 = NewDataGrid(ClientArea(), FmtQuery1);
    FDBGridVo1->setObjectName(QStringLiteral("DBGridVo1"));
    FDBGridVo1->SetOptionsVo(FDBGridVo1->OptionsVo() + TDBGridVoOptions{dghAutoSortMarking, dghMultiSortMarking});
    FDBGridVo1->TitleParams()->SetMultiTitle(true);
    for (const char* name : {"VNo", "VName", "PNo", "PDescription", "PCost", "IQty", "VName1", "VPreferred"})
        FDBGridVo1->Columns()->Add()->SetFieldName(QString::fromLatin1(name));
    ClientLayout()->addWidget(FDBGridVo1, 1);

    if (Form->ADOConnectionProviderVo1()->InlineConnection()->Connected())
        FqrVendors->Open();
    OpenProviderTable(FmtQuery1, Form->ADOConnectionProviderVo1());
    ApplyLanguageTexts();
}

void TfrMainGrid::CreateFields()
{
    AddField<TIntegerField>(FmtQuery1, "VNo")->SetDisplayFormat(QStringLiteral("VN 0000"));
    AddField<TWideStringField>(FmtQuery1, "VName")->SetSize(30);
    AddField<TIntegerField>(FmtQuery1, "PNo")->SetDisplayFormat(QStringLiteral("PN-00000"));
    AddField<TWideStringField>(FmtQuery1, "PDescription")->SetSize(30);
    AddField<TCurrencyField>(FmtQuery1, "PCost")->SetDisplayFormat(QStringLiteral("#,##0.0000"));
    AddField<TLargeintField>(FmtQuery1, "IQty");
    auto* lookup = AddField<TWideStringField>(FmtQuery1, "VName1");
    lookup->SetSize(30);
    lookup->SetFieldKind(fkLookup);
    lookup->SetKeyFields(QStringLiteral("VNo"));
    lookup->SetLookupDataSet(FqrVendors);
    lookup->SetLookupKeyFields(QStringLiteral("VendorNo"));
    lookup->SetLookupResultField(QStringLiteral("VendorName"));
    AddField<TBooleanField>(FmtQuery1, "VPreferred");
}

void TfrMainGrid::ApplyLanguageTexts()
{
    const TApplicationLanguageConsts& texts = *ApplicationTexts();
    TitleLabel()->setText(texts.VertMenuMainGrid());
    const QString captions[] = {texts.DBGridVo1VendorNumber(), texts.DBGridVo1VendorName(), texts.DBGridVo1PartNo(),
                                texts.DBGridVo1PartDesc(),     texts.DBGridVo1PartCost(),   texts.DBGridVo1PartQty(),
                                texts.DBGridVo1VendorName(),   texts.DBGridVo1Preferred()};
    for (int i = 0; i < FDBGridVo1->Columns()->Count() && i < int(std::size(captions)); ++i)
        FDBGridVo1->Columns()->Items(i)->Title()->SetCaption(captions[i]);
}

void TfrMainGrid::changeEvent(QEvent* Event)
{
    TDemoFrameVo::changeEvent(Event);
    if (Event->type() == QEvent::LanguageChange)
        ApplyLanguageTexts();
}

} // namespace vorlane::demo
