#pragma once
// TBlobStream: a memory stream over one blob field of a dataset's active record. It starts
// with the field's value (empty in bmWrite mode) and, when written to, stores the new content
// back into the field when it is destroyed. Writing modes need a modifiable field and a
// dataset in edit or insert state; both are checked when the stream is created.
// Qt code reads it as a QIODevice through TStreamIODevice (platform/core/Streams.h).
#include <QPointer>

#include "platform/core/Streams.h"
#include "platform/db/DB.h"

namespace vorlane {

class TField;

class TBlobStream : public TMemoryStream
{
public:
    TBlobStream(TField* Field, TBlobStreamMode Mode);
    ~TBlobStream() override;

    qint64 Write(const void* Buffer, qint64 Count) override;
    void SetSize(qint64 NewSize) override;
    //! Clears the content (and marks the stream modified).
    void Truncate();
    bool Modified() const { return FModified; }
    //! Stores the content into the field now; the destructor does it otherwise.
    void Commit();

private:
    QPointer<TField> FField;
    TBlobStreamMode FMode;
    bool FModified = false;
};

} // namespace vorlane
