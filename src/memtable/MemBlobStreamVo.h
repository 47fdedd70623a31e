#pragma once
// TMemBlobStreamVo: a memory stream over one blob field of a memory table's active record.
// It starts with the field's value (nothing in bmWrite mode) and, once written to, stores its
// content back into the field on Commit: memo-like text columns as single-byte text, wide memo
// and fixed wide columns as UTF-16 text, everything else as a byte array.
// Invariants: the destructor never throws — it commits a modified stream only as a fallback and
// reports a failure through the application's exception handler; callers that want errors to
// reach them call Commit() themselves.
#include <QPointer>

#include "platform/core/Streams.h"
#include "platform/core/Variant.h"
#include "platform/db/DB.h"

namespace vorlane {

class TField;
class TDataSet;

class TMemBlobStreamVo : public TMemoryStream
{
public:
    //! Write modes raise "Field '%s' cannot be modified" for a read-only field and "Dataset not
    //! in edit or insert mode" outside edit and insert.
    TMemBlobStreamVo(TField* Field, TBlobStreamMode Mode);
    ~TMemBlobStreamVo() override;

    qint64 Write(const void* Buffer, qint64 Count) override;
    void SetSize(qint64 NewSize) override;
    //! Cuts the content at the position.
    void Truncate();
    bool Modified() const { return FModified; }
    //! Stores the content into the field (with the field's modified flag and a field-change
    //! event) when the stream was modified; errors propagate.
    void Commit();

    //! The bytes a stream shows for a stored value of a field of type FieldType.
    static QByteArray ValueToBytes(const Variant& Value, TFieldType FieldType);
    //! The value a field of type FieldType stores for stream content Bytes.
    static Variant BytesToValue(const QByteArray& Bytes, TFieldType FieldType);

private:
    QPointer<TField> FField;
    QPointer<TDataSet> FDataSet;
    Variant FFieldData;
    TBlobStreamMode FMode;
    bool FModified = false;
};

} // namespace vorlane
