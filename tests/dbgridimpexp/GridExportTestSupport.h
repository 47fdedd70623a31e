/*
 * Builds a small table, data source and grid for each test and runs an exporter over them into
 * memory, so that a test can compare bytes. Rows go from Build into the table, through the data
 * source to the grid's columns, and Export attaches a fresh exporter to that grid, applies the
 * test's source and settings and returns the stream's content. The three objects are linked by raw
 * pointers, so they are made table first and released grid first. TScriptedSourceVo answers the
 * exporter from plain fields, which lets a test state a selection or footers without driving the
 * grid.
 */
#pragma once
// A memory table of text columns A, B and an integer N under a data grid whose columns are
// titled T1, T2, T3, and a scripted selection/footer source for the export walk.
#include "dbgrid/DBGridVo.h"
#include "dbgridimpexp/DBGridVoImpExp.h"
#include "memtable/MemTableVo.h"
#include "platform/core/Streams.h"
#include "platform/db/DataSource.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace vorlane::test {

class GridExportFixture : public ::testing::Test
{
protected:
    // A test that needs other rows calls Build again, which replaces these two.
    void SetUp() override { Build({{"a", "b", 1}, {"c", "d", 2}}); }
    void TearDown() override
    {
        Grid.reset();
        Source.reset();
        Table.reset();
    }

    // The members stand in column order, so a row can be written as {"a", "b", 1}.
    struct TRow
    {
        QString A, B;
        int N;
    };

    // May be called repeatedly in one test. The old grid and source go before the table is
    // replaced, since they would otherwise point to a destroyed table. Column pointers and
    // bookmarks taken earlier belong to the old objects.
    void Build(const QList<TRow>& Rows)
    {
        Grid.reset();
        Source.reset();
        Table = std::make_unique<TMemTableVo>();
        Table->FieldDefs()->Add(QStringLiteral("A"), ftWideString, 20);
        Table->FieldDefs()->Add(QStringLiteral("B"), ftWideString, 20);
        Table->FieldDefs()->Add(QStringLiteral("N"), ftInteger);
        Table->CreateDataSet();
        for (const TRow& row : Rows)
            Table->AppendRecord({Variant(row.A), Variant(row.B), Variant(row.N)});
        // Appending moves the cursor, so it is put back on the first record, where the tests
        // expect to start.
        Table->First();
        Source = std::make_unique<TDataSource>();
        Source->SetDataSet(Table.get());
        Grid = std::make_unique<TDBGridVo>();
        Grid->resize(400, 200);
        const char* names[] = {"A", "B", "N"};
        for (int i = 0; i < 3; ++i) {
            TColumnVo* column = Grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(names[i]));
            column->Title()->SetCaption(QStringLiteral("T%1").arg(i + 1));
        }
        Grid->SetDataSource(Source.get());
        // The default export thus has T1 and T2 only; a test that wants N makes this column
        // visible again.
        Column(2)->SetVisible(false);
    }
    // The index counts hidden columns too, so Column(2) is N whether it is shown or not.
    TColumnVo* Column(int Index) const { return static_cast<TColumnVo*>(Grid->Columns()->Items(Index)); }

    // Setup runs last before the export, so it can override what the grid or source has set. Src
    // passes into the exporter's ownership, so a test must finish filling it before the call. All
    // = false exports the selection instead of the whole grid.
    template <typename T>
    QByteArray Export(bool All = true, const std::function<void(T&)>& Setup = {},
                      std::unique_ptr<IDBGridVoExportSourceVo> Src = {})
    {
        T exporter;
        exporter.SetDBGridVo(Grid.get());
        if (Src)
            exporter.SetSource(std::move(Src));
        if (Setup)
            Setup(exporter);
        TBytesStream out;
        exporter.ExportToStream(&out, All);
        return out.Bytes();
    }

    // Members are destroyed in reverse order of declaration, so this order also releases the grid
    // before the source and the source before the table.
    std::unique_ptr<TMemTableVo> Table;
    std::unique_ptr<TDataSource> Source;
    std::unique_ptr<TDBGridVo> Grid;
};

//! A selection and footers given by the test.
class TScriptedSourceVo : public IDBGridVoExportSourceVo
{
public:
    TDBGridVoSelectionType Kind = gstAll;
    QList<TBookmark> Rows;
    TBookmark Top, Bottom;
    int Left = 0, Right = 0;
    QList<TColumnVo*> Columns;
    int FooterRows = 0;
    // Keyed by column and footer row; a pair without an entry is a cell without a footer.
    std::map<std::pair<TColumnVo*, int>, TDBGridVoExportFooterVo> Footers;
    QString GridFooterText = QStringLiteral("grid");

    TDBGridVoSelectionType SelectionType() const override { return Kind; }
    QList<TBookmark> SelectedRows() const override { return Rows; }
    // Rows are bounded by bookmarks and columns by indexes, with both ends included: Left 1 and
    // Right 2 export T2 and T3.
    void SelectionRect(TBookmark& T, TBookmark& B, int& L, int& R) const override
    {
        T = Top;
        B = Bottom;
        L = Left;
        R = Right;
    }
    QList<TColumnVo*> SelectedColumns() const override { return Columns; }
    // Only the kind changes; the rows, rectangle and columns stay as the test set them.
    void ClearSelection() override { Kind = gstNon; }
    int FooterRowCount() const override { return FooterRows; }
    // Footer is written only when true is returned.
    bool UsedFooter(TColumnVo* Column, int Row, TDBGridVoExportFooterVo& Footer) const override
    {
        auto it = Footers.find({Column, Row});
        if (it == Footers.end())
            return false;
        Footer = it->second;
        return true;
    }
    // The same text for every cell, so "grid" in an output shows where the exporter asked the
    // source for the value instead of calculating it.
    QString GetFooterValue(int, TColumnVo*) const override { return GridFooterText; }
};

// The size counts UTF-16 units of two bytes each, so a character outside the basic plane takes
// four bytes. No byte-order mark is added; a test that needs one puts it in front.
inline QByteArray Utf16Le(const QString& Text)
{
    return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
}

} // namespace vorlane::test
