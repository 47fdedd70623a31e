// TMTOrderByList: names resolve to the dataset's fields.
#include "memtable/MTOrderByListVo.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

namespace vorlane {

TField* TMTOrderByList::ItemField(const TOrderByItemVo* Item) const
{
    // Without a dataset, or with FieldIndex outside 0 to Count() - 1, the answer is nullptr, so
    // callers test it as HasNonDataFields does.
    if (!FDataSet || Item->FieldIndex < 0 || Item->FieldIndex >= FDataSet->Fields()->Count())
        return nullptr;
    return FDataSet->Fields()->Fields(Item->FieldIndex);
}

bool TMTOrderByList::HasNonDataFields() const
{
    for (const TOrderByItemVo* Item : *this) {
        const TField* Field = ItemField(Item);
        if (Field && Field->FieldKind() != fkData)
            return true;
    }
    return false;
}

int TMTOrderByList::GetFieldIndex(const QString& FieldName) const
{
    if (!FDataSet)
        return -1;
    TField* Field = FDataSet->FindField(FieldName);
    return Field ? Field->Index() : -1;
}

void TMTOrderByList::InitItem(TOrderByItemVo& Item, int FieldIndex) const
{
    // FieldIndex has to be a found position, not the -1 of GetFieldIndex: neither the dataset nor
    // the range is tested here.
    Item.FieldIndex = FieldIndex;
    const TField* Field = FDataSet->Fields()->Fields(FieldIndex);
    Item.DataType = Field->DataType();
    // Field numbers start at 1 and store columns at 0, so a data field numbered 3 gets column 2. A
    // calculated or lookup field, or a data field numbered 0, gets -1.
    Item.MTFieldIndex = Field->FieldKind() == fkData && Field->FieldNo() > 0 ? Field->FieldNo() - 1 : -1;
}

} // namespace vorlane
