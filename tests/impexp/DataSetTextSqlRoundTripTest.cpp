// One round trip through the SQL query dataset on a SQLite file: a table exported to text and
// imported into an empty copy of it, whose rows the server then holds exactly as the original.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ImpExpTestSupport.h"
#include "platform/db/Params.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"

namespace vorlane::test {
namespace {

// Builds two tables of the same shape in a SQLite file, fills one with parameterised inserts, and
// carries its rows as text bytes through the exporter and the importer into the other. SetUp opens
// the one connection that AddRow, Query and Rows share, so it has to succeed before they can be
// used. The final comparison runs new queries on both tables, so it looks at what the database
// returns and not at what the exporting and importing datasets still hold.
class DataSetTextSqlRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test body be skipped, so no database is opened on a
        // path without a directory.
        ASSERT_TRUE(FDir.isValid());
        FConnection.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + FDir.filePath("goods.db"));
        FConnection.Open();
        // One statement text makes both tables, so a difference between their rows cannot come
        // from differing column types.
        for (const char* table : {"goods", "copy"})
            FConnection.Execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, name VARCHAR(40), "
                                               "amount NUMERIC(10,2), born DATE, notes TEXT)")
                                    .arg(QLatin1String(table)));
    }

    void AddRow(int Id, const QString& Name, double Amount, TDateTime Born, const QString& Notes)
    {
        // Bound by name to the placeholders below, so quotes, semicolons and line breaks in the
        // values need no escaping in the SQL.
        TParams params;
        params.CreateParam(ftInteger, QStringLiteral("id"), ptInput)->SetAsInteger(Id);
        params.CreateParam(ftString, QStringLiteral("name"), ptInput)->SetAsString(Name);
        params.CreateParam(ftFloat, QStringLiteral("amount"), ptInput)->SetAsFloat(Amount);
        params.CreateParam(ftDate, QStringLiteral("born"), ptInput)->SetAsDate(Born);
        params.CreateParam(ftString, QStringLiteral("notes"), ptInput)->SetAsString(Notes);
        FConnection.Execute(QStringLiteral("INSERT INTO goods (id, name, amount, born, notes) "
                                           "VALUES (:id, :name, :amount, :born, :notes)"),
                            &params);
    }

    // The caller owns the query, which borrows FConnection and so must be gone before the fixture
    // is. ORDER BY id lets row lists be compared by position.
    std::unique_ptr<TSQLQuery> Query(const QString& Table)
    {
        auto query = std::make_unique<TSQLQuery>();
        query->SetConnection(&FConnection);
        query->SetSQL(QStringLiteral("SELECT id, name, amount, born, notes FROM %1 ORDER BY id").arg(Table));
        query->Open();
        return query;
    }

    //! Every row as one text, the way the server gives it back.
    QStringList Rows(const QString& Table)
    {
        auto query = Query(Table);
        QStringList rows;
        for (; !query->Eof(); query->Next()) {
            // A Null gets its own marker, so a Null that came back as an empty text would count as
            // a difference.
            QStringList values;
            for (TField* field : *query->Fields())
                values << (field->IsNull() ? QStringLiteral("<null>") : field->AsString());
            rows << values.join(u'|');
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the connection goes before the directory that
    // holds its database file.
    QTemporaryDir FDir;
    TSQLConnection FConnection;
};

TEST_F(DataSetTextSqlRoundTrip, ExportedRowsImportIntoAnEmptyCopy)
{
    AddRow(1, QStringLiteral("plain"), 2.5, EncodeDate(2021, 3, 2), QStringLiteral("one line"));
    // Quotes, a semicolon and a line break inside values are what a text format could mistake for
    // its own structure.
    AddRow(2, QStringLiteral("say \"hi\"; now"), -10.25, EncodeDate(1999, 12, 31), QStringLiteral("two\r\nlines"));
    AddRow(3, QStringLiteral("caf\u00E9 \u20AC"), 0, EncodeDate(2000, 2, 29), QString());

    auto source = Query(QStringLiteral("goods"));
    TDataSetTextExporterVo exporter;
    exporter.SetDataSet(source.get());
    exporter.SetEncoding(eieUTF8Vo);
    const QByteArray text = Export(exporter);

    auto target = Query(QStringLiteral("copy"));
    TDataSetTextImporterVo importer;
    importer.SetDataSet(target.get());
    Import(importer, text);

    EXPECT_EQ(Rows(QStringLiteral("copy")), Rows(QStringLiteral("goods")));
    // Two empty lists would also be equal, so the count proves that rows really arrived.
    EXPECT_EQ(Rows(QStringLiteral("copy")).size(), 3);
}

} // namespace
} // namespace vorlane::test
