// Aggregates of a records view: when an aggregate is in use, its value over the visible rows,
// and that value staying current through inserts, edits, deletes and filter changes.
#include <gtest/gtest.h>

#include "memtable/MTAggregatesVo.h"
#include "memtable/MemTableDataVo.h"
#include "memtable/RecordsViewVo.h"
#include "platform/core/Exceptions.h"
#include "support/TestSupport.h"

using namespace vorlane;

namespace {

// The fixture wires a view to a store, fills three rows and switches the aggregate collection on,
// so a test just adds expressions and reads values back. The second row has Null in both Qty and
// Price, which is what separates the counting rules from the summing ones. Data is declared before
// View, so the view is destroyed first, while the store it is bound to still exists.
class MTAggregatesTest : public ::testing::Test
{
protected:
    enum Col { cId, cQty, cPrice };

    MTAggregatesTest()
    {
        TMTDataStructVo* S = Data.DataStruct();
        S->BuildDataFieldForDef(QStringLiteral("Id"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Qty"), ftInteger, 0, 0);
        S->BuildDataFieldForDef(QStringLiteral("Price"), ftFloat, 0, 0);
        View.SetDataObject(&Data);
        Add(1, Variant(2), Variant(3.0));
        Add(2, Variant::Null(), Variant::Null());
        Add(3, Variant(1), Variant(6.0));
        View.Aggregates()->SetActive(true);
    }

    TRecordsListVo* List() const { return Data.RecordsList(); }
    TMemoryRecordVo* Add(int Id, const Variant& Qty, const Variant& Price)
    {
        TMemoryRecordVo* Rec = List()->NewRecord();
        Rec->SetDataValue(cId, dvvValueVo, Variant(Id));
        Rec->SetDataValue(cQty, dvvValueVo, Qty);
        Rec->SetDataValue(cPrice, dvvValueVo, Price);
        List()->AddRecord(Rec);
        return Rec;
    }
    // The expression goes in before activation because activating is the step that checks it: an
    // unknown field name raises there. The aggregate stays in the view's collection, and the tests
    // do not delete it.
    TMTAggregateVo* Aggregate(const QString& Expression)
    {
        TMTAggregateVo* A = View.Aggregates()->Add();
        A->SetExpression(Expression);
        A->SetActive(true);
        return A;
    }
    static double D(const Variant& V) { return V.AsDouble(); }

    TMemTableDataVo Data;
    TRecordsViewVo View;
};

TEST_F(MTAggregatesTest, ExpressionsOverTheVisibleRows)
{
    // The prices are 3, Null and 6. SUM gives 9 and COUNT(Price) skips the Null, but AVG divides
    // by the three rows, so it is 3 and not 4.5. Qty * Price adds 2*3 and 1*6, the Null row adding
    // nothing.
    const struct
    {
        const char* Expr;
        double Expected;
    } Cases[] = {
        {"SUM(Price)", 9}, {"AVG(Price)", 3}, {"COUNT(*)", 3},          {"COUNT(Price)", 2},
        {"MIN(Price)", 3}, {"MAX(Price)", 6}, {"SUM(Qty * Price)", 12}, {"SUM(Price) / COUNT(*)", 3},
    };
    for (const auto& Case : Cases) {
        TMTAggregateVo* A = Aggregate(QString::fromUtf8(Case.Expr));
        EXPECT_TRUE(A->InUse());
        EXPECT_EQ(A->DataType(), ftFloat);
        EXPECT_DOUBLE_EQ(D(A->Value()), Case.Expected) << Case.Expr;
        EXPECT_EQ(A->DisplayName(), QString::fromUtf8(Case.Expr));
    }
}

TEST_F(MTAggregatesTest, ValuesStayCurrentThroughChanges)
{
    TMTAggregateVo* Sum = Aggregate(QStringLiteral("SUM(Qty * Price)"));
    TMTAggregateVo* Count = Aggregate(QStringLiteral("COUNT(*)"));
    TMTAggregateVo* Max = Aggregate(QStringLiteral("MAX(Price)"));
    EXPECT_DOUBLE_EQ(D(Sum->Value()), 12);

    // The new row adds 10 * 1.5 = 15, so 12 becomes 27.
    Add(4, Variant(10), Variant(1.5));
    EXPECT_DOUBLE_EQ(D(Sum->Value()), 27);
    EXPECT_DOUBLE_EQ(D(Count->Value()), 4);

    // Position 2 holds Id 3 with Qty 1. Its product goes from 6 to 20, so the sum moves from 27 to
    // 41.
    TMemoryRecordVo* Rec = List()->Rec(2);
    Rec->Edit();
    Rec->SetDataValue(cPrice, dvvValueVo, Variant(20.0));
    Rec->Post();
    EXPECT_DOUBLE_EQ(D(Sum->Value()), 41);
    EXPECT_DOUBLE_EQ(D(Max->Value()), 20);

    // Deleting the row that holds the maximum makes MAX fall back to 3, the largest price left
    // among 3, Null and 1.5.
    List()->DeleteRecord(2);
    EXPECT_DOUBLE_EQ(D(Sum->Value()), 21);
    EXPECT_DOUBLE_EQ(D(Max->Value()), 3);

    // Only visible rows count.
    View.OnFilterRecord = [](TMemoryRecordVo* R, int) { return R->GetDataValue(cId, dvvValueVo).AsInteger() != 4; };
    // With Id 4 filtered out, Ids 1 and 2 remain: the sum is 6, and COUNT(*) still counts the Null
    // row.
    View.RefreshFilteredRecsList(true);
    EXPECT_DOUBLE_EQ(D(Sum->Value()), 6);
    EXPECT_DOUBLE_EQ(D(Count->Value()), 2);
}

TEST_F(MTAggregatesTest, NotInUseIsNull)
{
    TMTAggregateVo* A = View.Aggregates()->Add();
    A->SetExpression(QStringLiteral("SUM(Price)"));
    EXPECT_FALSE(A->InUse()); // not active
    EXPECT_TRUE(A->Value().IsNull());
    A->SetActive(true);
    EXPECT_DOUBLE_EQ(D(A->Value()), 9);

    View.Aggregates()->SetActive(false);
    EXPECT_FALSE(A->InUse());
    EXPECT_TRUE(A->Value().IsNull());
    View.Aggregates()->SetActive(true);
    EXPECT_DOUBLE_EQ(D(A->Value()), 9);

    // Clearing the expression takes the aggregate out of use without another activation being
    // needed later: the new expression below works straight away.
    A->SetExpression(QString());
    EXPECT_FALSE(A->InUse());
    EXPECT_TRUE(A->Value().IsNull());

    // While the collection is updating every value reads as Null.
    A->SetExpression(QStringLiteral("MIN(Price)"));
    View.Aggregates()->BeginUpdate();
    EXPECT_TRUE(A->Value().IsNull());
    View.Aggregates()->EndUpdate();
    EXPECT_DOUBLE_EQ(D(A->Value()), 3);
}

TEST_F(MTAggregatesTest, BadExpressionLeavesTheAggregateInactive)
{
    TMTAggregateVo* A = View.Aggregates()->Add();
    // The unknown name is accepted while the aggregate is inactive, and raises on activation.
    A->SetExpression(QStringLiteral("SUM(Nope)"));
    EXPECT_THROW(A->SetActive(true), EDatabaseError);
    EXPECT_FALSE(A->Active());
    EXPECT_FALSE(A->InUse());
    EXPECT_TRUE(A->Value().IsNull());

    TMTAggregateVo* Copy = View.Aggregates()->Add();
    TMTAggregateVo* Good = Aggregate(QStringLiteral("COUNT(Qty)"));
    // Assign carries over both the expression and the active state, so the copy is in use at once.
    Copy->Assign(Good);
    EXPECT_TRUE(Copy->InUse());
    EXPECT_DOUBLE_EQ(D(Copy->Value()), 2);
}

} // namespace
