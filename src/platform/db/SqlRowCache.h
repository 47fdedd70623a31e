#pragma once
// TSQLRowCache: the client-side rows of a query. Rows arrive from a forward-only reader as the
// dataset asks for them and stay cached, so the dataset moves both ways and takes bookmarks;
// each row has a stable id (its bookmark) that survives inserts and deletes around it.
// Invariants: rows keep the order they were read in, with inserted rows where the dataset put
// them; a reader still holding rows is registered with the connection, which drains it before
// anything is written; an id once handed out never names another row; a row handed over by
// HandOver is read once and not kept.
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/db/DB.h"
#include "platform/db/SqlConnection.h"

class QSqlQuery;

namespace vorlane {

class TSQLRowCache final : public ISQLPendingReader
{
public:
    using TValues = std::vector<Variant>;

    //! Values of column i are converted to ColumnTypes[i].
    TSQLRowCache(TSQLConnection* Connection, std::vector<TFieldType> ColumnTypes);
    TSQLRowCache(const TSQLRowCache&) = delete;
    TSQLRowCache& operator=(const TSQLRowCache&) = delete;
    ~TSQLRowCache();

    //! Takes over an executed query standing before its first row.
    void Attach(QSqlQuery&& Reader);
    int Count() const { return int(FRows.size()); }
    bool FetchedAll() const { return !FReader; }
    //! Reads on until row Index is cached; false when the result has fewer rows.
    bool EnsureRow(int Index);
    void FetchAll();
    void FinishPendingRead() override { FetchAll(); }
    //! Hands the cached rows from From on (copies), then every row still on the reader (not
    //! kept), to Sink; the reader is done afterwards. Answers the number of rows handed over.
    int HandOver(int From, const std::function<void(TValues& Values)>& Sink);

    const TValues& Values(int Index) const { return FRows[size_t(Index)].Values; }
    qint32 Id(int Index) const { return FRows[size_t(Index)].Id; }
    //! -1 for an id that is not (or no longer) in the cache.
    int IndexOfId(qint32 Id) const;

    //! Adds a row before position At (Count() appends) and answers its id.
    qint32 Insert(int At, TValues Values);
    void Update(int Index, TValues Values) { FRows[size_t(Index)].Values = std::move(Values); }
    void Remove(int Index);

private:
    struct TRow
    {
        qint32 Id;
        TValues Values;
    };

    bool FetchOne();
    //! Reads the next row into Values; false (reader released) at the end.
    bool ReadRow(TValues& Values);
    void ReleaseReader();

    TSQLConnection* FConnection;
    std::vector<TFieldType> FTypes;
    std::unique_ptr<QSqlQuery> FReader;
    std::vector<TRow> FRows;
    mutable QHash<qint32, int> FIndexOfId;
    mutable bool FIndexValid = true;
    qint32 FNextId = 1;
};

} // namespace vorlane
