/*
 * Serves rows of variants from a vector to the dataset layer by overriding the record-buffer
 * methods of TDataSet. GetRecord moves FCursor and copies a row into a buffer, fields read and
 * write that copy, and InternalPost stores it in FRows. Inserts and deletes shift row indexes, so
 * a row is found again from its bookmark through IdOf and IndexOfId. The column list, the field
 * numbers and the values of each row share one order.
 */
#pragma once
// TArrayDataSet: a small dataset over an in-memory array of rows, written only against the
// record-buffer protocol of TDataSet. Tests use it to drive the dataset layer without any
// other dataset implementation. Rows carry a stable id that serves as the bookmark; the
// cursor is a row index (-1 before the first row, the row count after the last).
#include <QByteArray>
#include <QtEndian>
#include <vector>

#include "platform/db/DBConsts.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Fields.h"
#include "platform/db/RecordBuffer.h"

namespace vorlane::test {

struct TArrayColumn
{
    QString Name;
    TFieldType Type;
    int Size = 0;
    bool Required = false;
};

class TArrayDataSet : public TDataSet
{
public:
    explicit TArrayDataSet(std::vector<TArrayColumn> Columns, QObject* Owner = nullptr)
        : TDataSet(Owner), FColumns(std::move(Columns))
    {
    }
    // Closing must happen here, because in the base destructor virtual calls no longer reach the
    // overrides of this class.
    ~TArrayDataSet() override { Close(); }

    //! Adds a row while closed or open (tests fill the data first).
    void AddRow(std::vector<Variant> Values)
    {
        // Missing values become null and surplus ones are dropped, so each row has exactly one
        // value per column.
        Values.resize(FColumns.size(), Variant::Null());
        FRows.push_back({FNextId++, std::move(Values)});
    }
    int RowCount() const { return int(FRows.size()); }
    const Variant& RowValue(int Row, int Column) const { return FRows[size_t(Row)].Values[size_t(Column)]; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool IsSequenced() const override { return !Filtered(); }
    bool BookmarkValid(const TBookmark& Bookmark) override { return IndexOfId(IdOf(Bookmark)) >= 0; }
    int CompareBookmarks(const TBookmark& A, const TBookmark& B) override
    {
        if (A.isEmpty() || B.isEmpty())
            return TDataSet::CompareBookmarks(A, B);
        // Compares present positions and not ids, since an inserted row has a higher id than the
        // rows after it. A bookmark whose row is gone gets -1 and sorts first.
        const int a = IndexOfId(IdOf(A));
        const int b = IndexOfId(IdOf(B));
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    void SetFiltered(bool Value) override
    {
        TDataSet::SetFiltered(Value);
        if (Active())
            First();
    }
    void SetRecNo(int Value) override
    {
        CheckBrowseMode();
        // Numbers start at 1 and count all stored rows, filtered or not. One out of range is
        // ignored without any scroll event.
        if (Value < 1 || Value > RowCount())
            return;
        DoBeforeScroll();
        FCursor = Value - 1;
        // The cursor must be set before this call, which refills the window around it.
        Resync({rmCenter});
        DoAfterScroll();
    }
    // The window as the protocol keeps it, for white-box checks.
    using TDataSet::ActiveRecord;
    using TDataSet::BufferCount;
    using TDataSet::BufferedRecordCount;

protected:
    struct TArrayBuffer : TRecordBuffer
    {
        std::vector<Variant> Values;
    };
    struct TRow
    {
        qint32 Id;
        std::vector<Variant> Values;
    };

    TRecordBuffer* AllocRecordBuffer() override { return new TArrayBuffer; }
    void InternalInitRecord(TRecordBuffer* Buffer) override
    {
        static_cast<TArrayBuffer*>(Buffer)->Values.assign(FColumns.size(), Variant::Null());
    }
    TGetResult GetRecord(TRecordBuffer* Buffer, TGetMode GetMode, bool DoCheck) override
    {
        const int count = RowCount();
        // Repeats until a row passes the filter or an end is reached. With three rows, the cursor
        // on 0 and a filter that accepts just the last row, gmNext loads row 1, rejects it, and
        // returns row 2.
        for (;;) {
            switch (GetMode) {
            case gmCurrent:
                if (FCursor < 0 || FCursor >= count) {
                    if (DoCheck)
                        DatabaseError(QString::fromLatin1(DBConsts::SNoDataFound), this);
                    return grError;
                }
                break;
            case gmNext:
                // Also covers an empty set: the cursor is -1 and count - 1 is -1, so the result is
                // grEOF. Parking the cursor at count lets a following gmPrior return the last row.
                if (FCursor >= count - 1) {
                    FCursor = count;
                    return grEOF;
                }
                ++FCursor;
                break;
            case gmPrior:
                if (FCursor <= 0) {
                    FCursor = -1;
                    return grBOF;
                }
                --FCursor;
                break;
            }
            // The row is loaded first because the filter judges the contents of the buffer.
            Load(Buffer, FCursor);
            if (!Filtered() || FilterAccepts(Buffer))
                break;
            // gmCurrent has no direction to move in, so without this return a rejected row would
            // be loaded forever.
            if (GetMode == gmCurrent)
                return grError;
        }
        GetCalcFields(Buffer);
        return grOK;
    }
    void InternalFirst() override { FCursor = -1; }
    void InternalLast() override { FCursor = RowCount(); }
    void InternalGotoBookmark(const TBookmark& Bookmark) override
    {
        const int index = IndexOfId(IdOf(Bookmark));
        if (index < 0)
            DatabaseError(QString::fromLatin1(DBConsts::SRecordNotFound), this);
        FCursor = index;
    }
    void InternalAddRecord(TRecordBuffer* Buffer, bool Append) override
    {
        TRow row{FNextId++, static_cast<TArrayBuffer*>(Buffer)->Values};
        // A row is inserted before the cursor row. The clamp turns the position before the first
        // row (-1) into 0 and allows the one after the last.
        const int at = Append ? RowCount() : std::clamp(FCursor, 0, RowCount());
        FRows.insert(FRows.begin() + at, std::move(row));
        FCursor = at;
    }
    void InternalPost() override
    {
        TDataSet::InternalPost();
        TRecordBuffer* buffer = ActiveBuffer();
        // The buffer's flag tells an append from an insert. An edit replaces the values at
        // FCursor, which must stand on the active record; the row keeps its id, so its bookmarks
        // stay valid.
        if (State() == dsInsert)
            InternalAddRecord(buffer, GetBookmarkFlag(buffer) == bfEOF);
        else
            FRows[size_t(FCursor)].Values = static_cast<TArrayBuffer*>(buffer)->Values;
    }
    // The cursor must be on a row. It keeps its index and so ends up on the following row, or at
    // the row count if the last one was deleted.
    void InternalDelete() override { FRows.erase(FRows.begin() + FCursor); }
    void InternalOpen() override
    {
        // The definitions must exist before fields are created from them, and the fields before
        // they are bound.
        InternalInitFieldDefs();
        if (DefaultFields())
            CreateFields();
        BindFields(true);
        FCursor = -1;
        FOpen = true;
    }
    void InternalClose() override { FOpen = false; }
    void InternalInitFieldDefs() override
    {
        // Without this, opening again would add each column a second time.
        FieldDefs()->Clear();
        for (const TArrayColumn& column : FColumns)
            FieldDefs()->Add(column.Name, column.Type, column.Size, column.Required);
    }
    bool IsCursorOpen() const override { return FOpen; }
    int GetRecordCount() const override { return RowCount(); }
    int GetRecNo() const override
    {
        TRecordBuffer* buffer = ActiveBuffer();
        if (!buffer || IsEmpty() || State() == dsInsert)
            return -1;
        // Worked out from the active record's bookmark, because FCursor moves whenever other
        // records are fetched. A row that is no longer stored gives 0.
        return IndexOfId(IdOf(GetBookmarkData(buffer))) + 1;
    }
    bool GetCanModify() const override { return !FReadOnly; }
    Variant GetFieldData(TField* Field, TRecordBuffer* Buffer) override
    {
        // Field numbers start at 1, so field 1 reads Values[0].
        return static_cast<TArrayBuffer*>(Buffer)->Values[size_t(Field->FieldNo() - 1)];
    }
    void InternalSetFieldData(TField* Field, TRecordBuffer* Buffer, const Variant& Value) override
    {
        static_cast<TArrayBuffer*>(Buffer)->Values[size_t(Field->FieldNo() - 1)] = Value;
    }
    TRecordBuffer* GetActiveRecordBuffer() override
    {
        if (State() != dsOldValue && State() != dsCurValue)
            return TDataSet::GetActiveRecordBuffer();
        // The stored row behind the active record is both its old and its current value.
        TRecordBuffer* active = ActiveBuffer();
        const int index = active ? IndexOfId(IdOf(GetBookmarkData(active))) : -1;
        // A record still being inserted has no stored row, so it has no old value to offer.
        if (index < 0 || GetBookmarkFlag(active) != bfCurrent)
            return nullptr;
        // There is one such buffer, and the next call overwrites it. The dataset owns it, so
        // callers must not free it.
        Load(&FOldBuffer, index);
        return &FOldBuffer;
    }

private:
    static qint32 IdOf(const TBookmark& Bookmark)
    {
        // A bookmark of any other length gives -1, which matches no row because ids start at 1.
        return Bookmark.size() == 4 ? qFromLittleEndian<qint32>(Bookmark.constData()) : -1;
    }
    int IndexOfId(qint32 Id) const
    {
        for (size_t i = 0; i < FRows.size(); ++i)
            if (FRows[i].Id == Id)
                return int(i);
        return -1;
    }
    void Load(TRecordBuffer* Buffer, int Row)
    {
        auto* buffer = static_cast<TArrayBuffer*>(Buffer);
        // This is a copy, so changes in the buffer do not reach the stored row until InternalPost.
        buffer->Values = FRows[size_t(Row)].Values;
        QByteArray bookmark(4, '\0');
        // IdOf reads the same byte order back: id 258 is stored as the bytes 2, 1, 0, 0.
        qToLittleEndian<qint32>(FRows[size_t(Row)].Id, bookmark.data());
        buffer->Bookmark = bookmark;
        buffer->BookmarkFlag = bfCurrent;
    }

    std::vector<TArrayColumn> FColumns;
    std::vector<TRow> FRows;
    TArrayBuffer FOldBuffer;
    // Only ever counts up, so the bookmark of a deleted row cannot come to mean a newer one.
    qint32 FNextId = 1;
    int FCursor = -1;
    bool FOpen = false;
    bool FReadOnly = false;
};

} // namespace vorlane::test
