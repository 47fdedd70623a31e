#pragma once
// TMemTableDataFieldValueListVo: the distinct texts of one column of a store, sorted — what a
// column filter's drop-down lists. It listens to the store and rebuilds its list on demand after
// any change; an optional filter text limits the records it looks at. Attached to a records view
// instead, it lists the texts of the view's rows.
// Invariants: the list is sorted and free of duplicates under the same comparison; it is never
// older than the last store change once Values() has been asked.
#include <QString>
#include <QStringList>
#include <memory>

#include "memtable/IMemTableVo.h"
#include "memtable/RecordsListNotificatorVo.h"

namespace vorlane {

class TCustomMemTableVo;
class TDataSet;
class TDataSetExprParserVo;
class TField;
class TRecordsViewVo;

class TMemTableDataFieldValueListVo : public TRecordsListNotificatorVo, public IMemTableDataFieldValueListVo
{
    Q_OBJECT

public:
    //! Listens to MemTable's store; its filter texts parse against MemTable's fields.
    explicit TMemTableDataFieldValueListVo(TCustomMemTableVo* MemTable, const QString& FieldName = QString());
    ~TMemTableDataFieldValueListVo() override;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& Value);
    const QString& Filter() const { return FFilter; }
    //! Parsed at once in filter mode (its errors propagate; the old filter stays then).
    void SetFilter(const QString& Value) override;
    //! Lists the rows of View instead of the store's records (nullptr: back to the store).
    void SetRecordsView(TRecordsViewVo* View);

    //! The sorted, duplicate-free texts.
    const QStringList& Values() override;

protected:
    void DataEvent(TMemoryRecordVo* MemRec, int Index, TRecordsListNotification Action) override;
    void RecordMoved(TMemoryRecordVo* MemRec, int OldIndex, int NewIndex) override;
    void StructChanged() override;

private:
    void Rebuild();
    void CollectTexts(int Column);
    void CollectByIndex(int Column);
    void CollectViewTexts(int Column);
    bool Passes(TMemoryRecordVo* Rec) const;
    //! Sorts Texts and drops duplicates.
    void SortUnique(QStringList& Texts) const;
    bool IgnoreCase() const;

    TCustomMemTableVo* FMemTable;
    QString FFieldName;
    QString FFilter;
    std::unique_ptr<TDataSetExprParserVo> FFilterExpr;
    TRecordsViewVo* FRecordsView = nullptr;
    QStringList FValues;
    bool FObsolete = true;
};

//! The value list of a field: a store column's list, or, for a lookup field, the list of the
//! lookup dataset's result field (a memory table's store list, or a walk over another dataset).
//! nullptr for a field that is neither.
std::unique_ptr<IMemTableDataFieldValueListVo> CreateFieldValueListVo(TCustomMemTableVo* MemTable, TField* Field);

} // namespace vorlane
