// TMasterDataLinkVo: resolving the master fields and reporting master changes to the detail.
#include "memtable/MasterDataLinkVo.h"

#include "platform/db/DataSet.h"

namespace vorlane {

void TMasterDataLinkVo::SetFieldNames(const QString& Value)
{
    if (FFieldNames == Value)
        return;
    FFieldNames = Value;
    ActiveChanged();
}

bool TMasterDataLinkVo::DetailListens() const
{
    return FDataSet && FDataSet->Active() && !FDataSet->ComponentState().Contains(csDestroying);
}

void TMasterDataLinkVo::ActiveChanged()
{
    // Emptied before anything else, so an inactive master leaves no old field pointers behind.
    FFields.clear();
    if (Active()) {
        try {
            FFields = DataSet()->GetFieldList(FFieldNames);
        } catch (...) {
            FFields.clear();
            throw;
        }
    }
    // The fields are resolved even for a closed detail; only the reports below are held back.
    if (!DetailListens())
        return;
    if (Active()) {
        if (OnMasterChange)
            OnMasterChange(this);
    } else if (OnMasterDisable) {
        OnMasterDisable(this);
    }
}

void TMasterDataLinkVo::CheckBrowseMode()
{
    if (FDataSet && FDataSet->Active())
        FDataSet->CheckBrowseMode();
}

void TMasterDataLinkVo::RecordChanged(TField* Field)
{
    // In dsSetKey the master's fields hold search values being typed, not a record the detail
    // could follow.
    if (!DataSource() || DataSource()->State() == dsSetKey || !DetailListens())
        return;
    // A null Field means the whole record may differ and is reported. With master fields A and B,
    // a change of C is ignored.
    if ((!Field || FFields.contains(Field)) && OnMasterChange)
        OnMasterChange(this);
}

} // namespace vorlane
