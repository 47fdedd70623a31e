#pragma once
// A vertical grid over a small memory table of people, and helpers to read the card back:
// the grid rows' captions in order (categories as "[caption]") and a row by field name.
//   Id  Name  Age   Notes      Flag   Pic  Joined      Key (auto-increment)
//   1   Ann   30    "note"     True   -    2020-01-02  1
//   2   Bob   Null  Null       False  -    Null        2
//   3   Cid   41    "x"        Null   -    2021-05-06  3
#include "memtable/MemTableVo.h"
#include "platform/core/DateTimeUtils.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"
#include "vertgrid/DBVertGridsVo.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace vorlane::test {

class TPeopleCard
{
public:
    TPeopleCard()
    {
        TFieldDefs* defs = Table.FieldDefs();
        defs->Add(QStringLiteral("Id"), ftInteger);
        defs->Add(QStringLiteral("Name"), ftWideString, 20);
        defs->Add(QStringLiteral("Age"), ftInteger);
        defs->Add(QStringLiteral("Notes"), ftWideMemo);
        defs->Add(QStringLiteral("Flag"), ftBoolean);
        defs->Add(QStringLiteral("Pic"), ftGraphic);
        defs->Add(QStringLiteral("Joined"), ftDate);
        defs->Add(QStringLiteral("Key"), ftAutoInc);
        Table.CreateDataSet();
        const Variant n = Null();
        Table.AppendRecord({Variant(1), Variant("Ann"), Variant(30), Variant("note"), Variant(true), n,
                            Variant::FromDateTime(EncodeDate(2020, 1, 2)), n});
        Table.AppendRecord({Variant(2), Variant("Bob"), n, n, Variant(false), n, n, n});
        Table.AppendRecord({Variant(3), Variant("Cid"), Variant(41), Variant("x"), n, n,
                            Variant::FromDateTime(EncodeDate(2021, 5, 6)), n});
        Table.First();
        Source.SetDataSet(&Table);
    }

    //! Puts a picture of that size into the current record's Pic.
    void SetPicture(int Width, int Height)
    {
        QImage image(Width, Height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        Table.Edit();
        Table.FieldByName(QStringLiteral("Pic"))->SetAsBytes(bytes);
        Table.Post();
    }

    TMemTableVo Table;
    TDataSource Source;
};

class VertGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Grid = std::make_unique<TDBVertGridVo>();
        Grid->resize(320, 480);
        Grid->SetDataSource(&Data.Source);
    }
    void TearDown() override { Grid.reset(); }

    TFieldRowVo* Row(const char* FieldName) const
    {
        return static_cast<TFieldRowVo*>(Grid->FindFieldColumn(QString::fromLatin1(FieldName)));
    }
    //! The grid rows in order: a field row's caption, a category's as "[caption]" with "-" when
    //! collapsed.
    QStringList Card() const
    {
        QStringList out;
        for (int r = Grid->FirstDataRow(); r < Grid->FirstDataRow() + Grid->CardRowCount(); ++r) {
            if (TDBVertGridCategoryTreeNodeVo* node = Grid->CategoryNodeAt(r))
                out.append(QStringLiteral("[%1]%2").arg(node->DisplayText(), node->Expanded() ? "" : "-"));
            else if (TFieldRowVo* row = Grid->FieldRowAt(r))
                out.append(row->RowLabel()->Caption());
        }
        return out;
    }
    //! Customized rows (one per field) with categories by name.
    void UseCategories(TCategoryGroupingTypeVo Grouping)
    {
        Grid->Rows()->AddAllRows(true);
        Grid->RowCategories()->SetCategoryGroupingType(Grouping);
        Grid->RowCategories()->SetActive(true);
    }

    TPeopleCard Data;
    std::unique_ptr<TDBVertGridVo> Grid;
};

} // namespace vorlane::test
