#pragma once
// A small memory table and a data grid over it for the data grid's tests, and helpers to render
// the grid into an image and find where the layout put things.
#include "dbgrid/DBGridVo.h"
#include "memtable/MemTableVo.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace vorlane::test {

//! People: Id (integer), Name (text), City (text), Price (float), Pic (blob).
class TPeopleTable
{
public:
    explicit TPeopleTable(const QList<QList<Variant>>& Rows = DefaultRows())
    {
        Table = std::make_unique<TMemTableVo>();
        TFieldDefs* defs = Table->FieldDefs();
        defs->Add(QStringLiteral("Id"), ftInteger);
        defs->Add(QStringLiteral("Name"), ftWideString, 20);
        defs->Add(QStringLiteral("City"), ftWideString, 20);
        defs->Add(QStringLiteral("Price"), ftFloat);
        defs->Add(QStringLiteral("Pic"), ftBlob);
        Table->CreateDataSet();
        for (const QList<Variant>& row : Rows)
            Table->AppendRecord(row);
        Table->First();
        Source = std::make_unique<TDataSource>();
        Source->SetDataSet(Table.get());
    }
    ~TPeopleTable()
    {
        Source.reset();
        Table.reset();
    }

    static QList<QList<Variant>> DefaultRows()
    {
        const Variant n = Null();
        return {{Variant(1), Variant("Cid"), Variant("Oslo"), Variant(3.5), n},
                {Variant(2), Variant("Ann"), Variant("Oslo"), Variant(1.5), n},
                {Variant(3), Variant("Bob"), Variant("Rome"), Variant(2.5), n}};
    }

    std::unique_ptr<TMemTableVo> Table;
    std::unique_ptr<TDataSource> Source;
};

//! A grid of 400 × 200 over the people table.
class DBGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Data = std::make_unique<TPeopleTable>();
        Grid = std::make_unique<TDBGridVo>();
        Grid->resize(400, 200);
        Grid->SetDataSource(Data->Source.get());
    }
    void TearDown() override
    {
        Grid.reset();
        Data.reset();
    }
    TColumnVo* Column(const char* FieldName) const
    {
        return static_cast<TColumnVo*>(Grid->FindFieldColumn(QString::fromLatin1(FieldName)));
    }
    QImage Render() const
    {
        QImage image(Grid->size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        Grid->render(&image);
        return image;
    }
    //! Name of every record in dataset order.
    QStringList Names() const
    {
        QStringList names;
        TMemTableVo* t = Data->Table.get();
        const TBookmark bm = t->GetBookmark();
        for (t->First(); !t->Eof(); t->Next())
            names << t->FieldByName(QStringLiteral("Name"))->AsString();
        t->GotoBookmark(bm);
        return names;
    }

    std::unique_ptr<TPeopleTable> Data;
    std::unique_ptr<TDBGridVo> Grid;
};

} // namespace vorlane::test
