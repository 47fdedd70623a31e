// TSQLRowCache: lazy reading and the id → position index (rebuilt only after a row moved).
#include "platform/db/SqlRowCache.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "platform/db/SqlError.h"
#include "platform/db/SqlValues.h"

namespace vorlane {

TSQLRowCache::TSQLRowCache(TSQLConnection* Connection, std::vector<TFieldType> ColumnTypes)
    : FConnection(Connection), FTypes(std::move(ColumnTypes))
{
}

// Releasing the reader also unregisters it, so the connection keeps no pointer to a destroyed
// cache.
TSQLRowCache::~TSQLRowCache()
{
    ReleaseReader();
}

// Drops an earlier reader but keeps the cached rows and the id counter. Only dialects that stream
// results need the registration.
void TSQLRowCache::Attach(QSqlQuery&& Reader)
{
    ReleaseReader();
    FReader = std::make_unique<QSqlQuery>(std::move(Reader));
    if (FConnection && FConnection->Dialect().StreamsResults())
        FConnection->RegisterPendingReader(this);
}

void TSQLRowCache::ReleaseReader()
{
    if (!FReader)
        return;
    FReader.reset();
    if (FConnection)
        FConnection->UnregisterPendingReader(this);
}

bool TSQLRowCache::ReadRow(TValues& Values)
{
    if (!FReader)
        return false;
    if (!FReader->next()) {
        // next() answers false both at the end and on failure. The error is copied out first,
        // because releasing the reader destroys the query that holds it.
        const QSqlError error = FReader->lastError();
        ReleaseReader();
        if (error.isValid())
            RaiseSqlError(error);
        return false;
    }
    Values.resize(FTypes.size());
    for (size_t i = 0; i < FTypes.size(); ++i)
        Values[i] = SqlValueToVariant(FReader->value(int(i)), FTypes[i]);
    return true;
}

bool TSQLRowCache::FetchOne()
{
    TValues values;
    if (!ReadRow(values))
        return false;
    const qint32 id = FNextId++;
    // The new row goes at the end, so its position is the current size and a valid index can
    // simply grow.
    if (FIndexValid)
        FIndexOfId.insert(id, int(FRows.size()));
    FRows.push_back({id, std::move(values)});
    return true;
}

// Answers false for a negative Index without reading anything.
bool TSQLRowCache::EnsureRow(int Index)
{
    while (Index >= Count())
        if (!FetchOne())
            return false;
    return Index >= 0;
}

void TSQLRowCache::FetchAll()
{
    while (FetchOne()) {
    }
}

int TSQLRowCache::HandOver(int From, const std::function<void(TValues& Values)>& Sink)
{
    // Sink may run a write that drains the reader into the cache: the rows it appends are
    // handed over from there, so each row still goes exactly once.
    int handed = 0;
    size_t row = size_t(std::max(From, 0));
    TValues values;
    for (;;) {
        // The size is checked anew on each pass because Sink may have made FRows grow. The row is
        // copied, so Sink can change or move from it without touching the cache.
        if (row < FRows.size())
            values = FRows[row++].Values;
        else if (!ReadRow(values))
            break;
        Sink(values);
        ++handed;
    }
    return handed;
}

int TSQLRowCache::IndexOfId(qint32 Id) const
{
    if (!FIndexValid) {
        FIndexOfId.clear();
        FIndexOfId.reserve(qsizetype(FRows.size()));
        for (size_t i = 0; i < FRows.size(); ++i)
            FIndexOfId.insert(FRows[i].Id, int(i));
        FIndexValid = true;
    }
    return FIndexOfId.value(Id, -1);
}

qint32 TSQLRowCache::Insert(int At, TValues Values)
{
    const qint32 id = FNextId++;
    At = std::clamp(At, 0, Count());
    // Appending moves no row and keeps the index: with 3 rows, At 3 leaves it valid, while At 1
    // shifts two rows and forces a rebuild at the next IndexOfId.
    FIndexValid = FIndexValid && At == Count();
    if (FIndexValid)
        FIndexOfId.insert(id, At);
    FRows.insert(FRows.begin() + At, {id, std::move(Values)});
    return id;
}

// Index must name a cached row. The removed id is not reused, since FNextId only grows, so an old
// bookmark finds -1 after the rebuild.
void TSQLRowCache::Remove(int Index)
{
    FRows.erase(FRows.begin() + Index);
    FIndexValid = false;
}

} // namespace vorlane
