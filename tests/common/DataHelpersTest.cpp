// Bookmark helpers and the dataset behind a data-source property.
#include "common/VorlaneVCL.h"
#include "platform/db/DataSource.h"
#include "support/ArrayDataSet.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using namespace vorlane;
using vorlane::test::TArrayDataSet;

namespace {

// Gives an open dataset with one integer column whose values run from 1 to Rows, so MakeNumbers(3)
// holds 1, 2 and 3. The caller owns it and must keep it alive while fields or data sources refer
// to it.
std::unique_ptr<TArrayDataSet> MakeNumbers(int Rows)
{
    auto data = std::make_unique<TArrayDataSet>(std::vector<test::TArrayColumn>{{"Id", ftInteger}});
    for (int i = 1; i <= Rows; ++i)
        data->AddRow({Variant(i)});
    data->Open();
    return data;
}

} // namespace

TEST(VorlaneVCLData, BookmarksAskTheDataSet)
{
    auto data = MakeNumbers(3);
    // Taken without moving first: the test relies on Open leaving the cursor on the first record.
    const TBookmark first = data->GetBookmark();
    data->Last();
    const TBookmark last = data->GetBookmark();

    EXPECT_EQ(DataSetCompareBookmarksVo(data.get(), first, last), -1);
    EXPECT_EQ(DataSetCompareBookmarksVo(data.get(), last, first), 1);
    EXPECT_EQ(DataSetCompareBookmarksVo(data.get(), last, last), 0);
    // An empty bookmark is accepted by the comparison and sorts before a real one, although the
    // validity check below refuses it.
    EXPECT_EQ(DataSetCompareBookmarksVo(data.get(), TBookmark(), last), -1);

    EXPECT_TRUE(DataSetBookmarkValidVo(data.get(), first));
    EXPECT_FALSE(DataSetBookmarkValidVo(data.get(), TBookmark()));
    EXPECT_FALSE(DataSetBookmarkValidVo(data.get(), QByteArray("junk")));
    EXPECT_FALSE(DataSetBookmarkValidVo(nullptr, first));
    // Delete acts on the current record, so this relies on the checks above having left the cursor
    // where Last() put it. Only the deleted record's bookmark turns invalid; the other one
    // survives the change.
    data->Delete(); // the last record
    EXPECT_FALSE(DataSetBookmarkValidVo(data.get(), last));
    EXPECT_TRUE(DataSetBookmarkValidVo(data.get(), first));
}

namespace {

//! A component with properties of every kind the data-source lookup must tell apart.
class TBoundComponent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vorlane::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(vorlane::TDataSource* ListSource READ ListSource)
    Q_PROPERTY(QObject* Other READ Other)
    Q_PROPERTY(int Number READ Number)
    Q_PROPERTY(vorlane::TDataSource* Broken READ Broken)

public:
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value) { FDataSource = Value; }
    TDataSource* ListSource() const { return FListSource; }
    QObject* Other() const { return FOther; }
    int Number() const { return 7; }
    // The lookup reads properties through their getters, so this exception is raised inside it.
    // The "Broken" case expects a null dataset, not an exception reaching the caller.
    [[noreturn]] TDataSource* Broken() const { throw Exception(QStringLiteral("cannot read")); }

    QPointer<TDataSource> FDataSource;
    // The ListSource property has no WRITE accessor, so the test sets this member directly.
    QPointer<TDataSource> FListSource;
    QObject* FOther = nullptr;
};

} // namespace

TEST(VorlaneVCLData, DataSetBehindDataSourceProperty)
{
    auto data = MakeNumbers(1);
    TDataSource source;
    source.SetDataSet(data.get());
    TDataSource unbound;
    QObject plain;
    TBoundComponent component;
    component.SetDataSource(&source);
    component.FListSource = &unbound;
    component.FOther = &plain;

    struct Case
    {
        const char* prop;
        TDataSet* expected;
    } cases[] = {
        {"DataSource", data.get()}, {"datasource", data.get()}, // property names ignore case
        {"ListSource", nullptr},                                // a source without a dataset
        {"Other", nullptr},                                     // an object that is no data source
        {"Number", nullptr},                                    // not of a class type
        {"Broken", nullptr},                                    // the getter fails
        {"Missing", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDataSetFromDataSourcePropVo(&component, QString::fromLatin1(c.prop)), c.expected) << c.prop;

    // Without a property name the lookup uses DataSource. ListSource is bound to a source without
    // a dataset, so it could not give this result.
    EXPECT_EQ(GetDataSetFromDataSourcePropVo(&component), data.get());
    component.SetDataSource(nullptr);
    EXPECT_EQ(GetDataSetFromDataSourcePropVo(&component), nullptr);
    EXPECT_EQ(GetDataSetFromDataSourcePropVo(nullptr), nullptr);
}

TEST(VorlaneVCLLists, FieldListDoesNotOwnFields)
{
    auto data = MakeNumbers(1);
    TField* id = data->FieldByName(QStringLiteral("Id"));
    // A QPointer turns null when its object is destroyed, which is how the last check would notice
    // a list that deleted its fields.
    QPointer<TField> watch(id);
    {
        TFieldListVo fields;
        fields.Add(id);
        // The same field is listed twice, so both ways of leaving the list are covered: Delete(0)
        // removes one entry, and the other is still there when the list goes out of scope.
        fields.Add(id);
        EXPECT_EQ(fields.IndexOf(id), 0);
        fields.Delete(0);
        EXPECT_EQ(fields.Count(), 1);
    }
    EXPECT_FALSE(watch.isNull());
}

#include "DataHelpersTest.moc"
