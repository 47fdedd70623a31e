#pragma once
// TMTAggregatesVo / TMTAggregateVo: the aggregate values of a records view (the values of the
// dataset's aggregate fields), each an expression such as "SUM(Qty * Price) / COUNT(*)"
// evaluated over the view's accountable records.
// Invariants:
//  - an aggregate is in use only while its dataset is open, it is Active, its expression is not
//    empty and its collection is Active; an aggregate not in use has the value Null;
//  - the expression is parsed once, when the aggregate is reset; evaluating never parses;
//  - after a change of the view the values are marked obsolete and computed again on the next
//    read, so a run of changes costs one evaluation, not one per change.
#include <QString>
#include <memory>

#include "memtable/DataSetExprParserVo.h"
#include "platform/core/Collection.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TAggregateField;
class TDataSet;
class TField;
class TMTAggregatesVo;
class TRecordsViewVo;

class TMTAggregateVo : public TCollectionItem
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Expression READ Expression WRITE SetExpression)

public:
    explicit TMTAggregateVo(TCollection* Collection = nullptr);
    ~TMTAggregateVo() override;

    //! Recalculates; when that fails the flag returns to False and the error propagates.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    //! Resets and recalculates.
    const QString& Expression() const { return FExpression; }
    void SetExpression(const QString& Value);

    //! The current value (computed now when obsolete); Null when not in use.
    Variant Value() const;
    bool InUse() const { return FInUse; }
    //! ftFloat once in use, ftUnknown before.
    TFieldType DataType() const { return FDataType; }
    TDataSet* DataSet() const;
    //! The aggregate field this aggregate was assigned from, or nullptr.
    TAggregateField* Field() const { return FField; }

    //! Puts the aggregate in use (parsing its expression) or out of use.
    void Reset();
    //! Evaluates the expression over the view now (Null when not in use).
    void Recalc();
    //! The next read evaluates again.
    void MarkObsolete() { FObsolete = true; }

    //! From another aggregate, or from an aggregate field (its active flag and expression).
    void Assign(const TPersistent* Source) override;
    void AssignFromField(TAggregateField* Field);
    QString DisplayName() const override;

private:
    TMTAggregatesVo* Aggregates() const;
    //! The collection lets values be computed (dataset open, not loading, not updating).
    bool CanCalc() const;
    Variant Calculate() const;

    bool FActive = false;
    std::unique_ptr<TDataSetExprParserVo> FAggrExpr;
    TFieldType FDataType = ftUnknown;
    QString FExpression;
    bool FInUse = false;
    mutable Variant FValue = Variant::Null();
    mutable bool FObsolete = true;
    TAggregateField* FField = nullptr;
};

class TMTAggregatesVo : public TCollection
{
    Q_OBJECT

public:
    explicit TMTAggregatesVo(TRecordsViewVo* Owner);
    ~TMTAggregatesVo() override;

    TMTAggregateVo* Add() { return static_cast<TMTAggregateVo*>(TCollection::Add()); }
    TMTAggregateVo* Items(int Index) const { return ItemsAs<TMTAggregateVo>(Index); }
    TRecordsViewVo* View() const { return FOwner; }
    TDataSet* DataSet() const;

    //! Changing it resets every aggregate.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    //! Recalculates every aggregate; all are Null while the dataset is closed or loading, or the
    //! collection is updating.
    void Recalc();
    //! Every value is computed again on its next read.
    void MarkObsolete();
    //! With a dataset: one aggregate per aggregate field of the dataset, assigned from it; then
    //! every aggregate is reset.
    void Reset();
    //! The aggregate assigned from Field, or nullptr.
    TMTAggregateVo* AggregateForField(const TField* Field) const;

    //! The fields expressions see when the view has no dataset: the columns of the view's
    //! store, column i being field number i + 1.
    const IDataSetExprHostVo* StoreExprHost() const { return FStoreHost.get(); }

private:
    friend class TMTAggregateVo;
    bool CanCalc() const;

    bool FActive = false;
    TRecordsViewVo* FOwner;
    std::unique_ptr<IDataSetExprHostVo> FStoreHost;
};

} // namespace vorlane
