#pragma once
// TMasterDataLinkVo: the link of a detail memory table to its master data source. It resolves
// the master fields named by MasterFields and tells the detail when the master's values of those
// fields may have changed (OnMasterChange) or the master went inactive (OnMasterDisable).
// Invariants: Fields() holds the master's fields of FieldNames while the master is active (empty
// otherwise, and after a lookup error); nothing is reported to a detail that is closed or being
// destroyed.
#include <QList>
#include <QString>
#include <functional>

#include "platform/db/DataSource.h"

namespace vorlane {

class TField;

class TMasterDataLinkVo : public TDetailDataLink
{
public:
    explicit TMasterDataLinkVo(TDataSet* DataSet) : FDataSet(DataSet) { }

    TDataSet* DetailDataSet() const override { return FDataSet; }
    //! ';'-separated master field names; a change resolves them again.
    const QString& FieldNames() const { return FFieldNames; }
    void SetFieldNames(const QString& Value);
    const QList<TField*>& Fields() const { return FFields; }

    std::function<void(TMasterDataLinkVo* Sender)> OnMasterChange;
    std::function<void(TMasterDataLinkVo* Sender)> OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override { ActiveChanged(); }
    void RecordChanged(TField* Field) override;

private:
    bool DetailListens() const;

    TDataSet* FDataSet;
    QString FFieldNames;
    QList<TField*> FFields;
};

} // namespace vorlane
