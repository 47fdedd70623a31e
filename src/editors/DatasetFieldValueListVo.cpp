/*
 * The distinct values of a field; see DatasetFieldValueListVo.h.
 */
#include "editors/DatasetFieldValueListVo.h"

#include "common/LocaleSortKeysVo.h"
#include "memtable/IMemTableVo.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"

#include <algorithm>

namespace vorlane {

//! Tells the list when what it read goes out of date.
class TDatasetFieldValueListVo::TLinkVo : public TDataLink
{
public:
    explicit TLinkVo(TDatasetFieldValueListVo* List) : FList(List) { }

protected:
    void ActiveChanged() override { FList->DataObsoleted(); }
    void DataEvent(TDataEvent Event, TDataEventInfo Info) override
    {
        switch (Event) {
        case deDataSetChange:
        case dePropertyChange:
        case deFieldListChange:
        case deLayoutChange: FList->DataObsoleted(); break;
        default: break;
        }
        TDataLink::DataEvent(Event, Info);
    }

private:
    TDatasetFieldValueListVo* FList;
};

TDatasetFieldValueListVo::TDatasetFieldValueListVo(QObject* Parent)
    : QObject(Parent), FDataLink(std::make_unique<TLinkVo>(this))
{
}

TDatasetFieldValueListVo::~TDatasetFieldValueListVo()
{
    FDataLink->SetDataSource(nullptr);
}

TDataSet* TDatasetFieldValueListVo::DataSet() const
{
    return FDataLink->DataSet();
}

void TDatasetFieldValueListVo::SetDataSet(TDataSet* Value)
{
    if (!Value) {
        SetDataSource(nullptr);
        return;
    }
    if (!FInternalSource)
        FInternalSource = std::make_unique<TDataSource>();
    FInternalSource->SetDataSet(Value);
    FDataLink->SetDataSource(FInternalSource.get());
    DataObsoleted();
}

TDataSource* TDatasetFieldValueListVo::DataSource() const
{
    TDataSource* S = FDataLink->DataSource();
    return S == FInternalSource.get() ? nullptr : S;
}

void TDatasetFieldValueListVo::SetDataSource(TDataSource* Value)
{
    if (Value && Value == FDataLink->DataSource())
        return;
    FDataLink->SetDataSource(Value);
    if (Value != FInternalSource.get())
        FInternalSource.reset();
    DataObsoleted();
}

void TDatasetFieldValueListVo::SetFieldName(const QString& Value)
{
    if (FFieldName == Value)
        return;
    FFieldName = Value;
    DataObsoleted();
}

void TDatasetFieldValueListVo::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    DataObsoleted();
}

namespace {

//! Reads Field of every record by moving the cursor, with the controls disabled and the
//! position put back on every path.
template <typename F>
void ScanByCursor(TDataSet* Data, TField* Field, F&& Take)
{
    Data->DisableControls();
    const TBookmark Position = Data->GetBookmark();
    auto Restore = [&] {
        if (!Position.isEmpty() && Data->BookmarkValid(Position))
            Data->GotoBookmark(Position);
        Data->EnableControls();
    };
    try {
        for (Data->First(); !Data->Eof(); Data->Next())
            Take(Field->DisplayText());
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

} // namespace

const QStringList& TDatasetFieldValueListVo::Values()
{
    if (FDataObsoleted)
        Rebuild();
    return FValues;
}

void TDatasetFieldValueListVo::Rebuild()
{
    FValues.clear();
    FDataObsoleted = false;
    TDataSet* Data = DataSet();
    if (!Data || !Data->Active() || FFieldName.isEmpty())
        return;
    TField* Field = Data->FieldByName(FFieldName);

    // One scan; the distinct texts are sorted at the end, the first spelling of each kept.
    QStringList Texts;
    auto Take = [&](QString Text) { Texts.append(std::move(Text)); };
    if (auto* Mem = dynamic_cast<IMemTableVo*>(Data)) {
        // A memory table reads its rows where they are, whatever state the cursor is in.
        for (int Row = 0; Row < Mem->InstantReadRowCount(); ++Row) {
            Mem->InstantReadEnter(Row);
            QString Text;
            try {
                Text = Field->DisplayText();
            } catch (...) {
                Mem->InstantReadLeave();
                throw;
            }
            Mem->InstantReadLeave();
            Take(std::move(Text));
        }
    } else {
        // Walking the records would post a pending edit: wait until the record is saved.
        if (IsEditMode(Data->State())) {
            FDataObsoleted = true;
            return;
        }
        ScanByCursor(Data, Field, Take);
        // Moving the cursor reported a data change; what was read is current.
        FDataObsoleted = false;
    }

    FValues = SortedDistinctTextsVo(Texts, !FCaseSensitive);
}

} // namespace vorlane
